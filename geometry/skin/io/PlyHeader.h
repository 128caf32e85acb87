#pragma once
// The header of a PLY file as the format defines it, checked before assimp
// reads the file: "ply", one format line, then comment, obj_info, element
// and property lines up to "end_header", each line ended by LF or CR LF.
// assimp takes a damaged header line ("element face 1end_header") for a
// shorter one and never returns; the counts are checked against the body.

#include <cstddef>
#include <string>

namespace PlyHeader {

struct Fault
{
  std::string what;  // empty when the header is sound and the body can hold its counts
  int line = 0;      // of the header, from 1
};

Fault check(const std::string& bytes);

}  // namespace PlyHeader
