#pragma once
// The header of a PLY file as the format defines it, checked before assimp
// reads the file: "ply", one format line, then comment, obj_info, element
// and property lines up to "end_header", each line ended by LF or CR LF.
// assimp takes a damaged header line ("element face 1end_header") for a
// shorter one and never returns; the counts are checked against the body,
// and the body is walked as the header lays it out.

#include <cstddef>
#include <string>

namespace PlyHeader {

struct Fault
{
  std::string what;  // empty when the header is sound and the body can hold its counts
  int line = 0;      // of the file, from 1 (for a binary body, the header's last)
};

Fault check(const std::string& bytes);

}  // namespace PlyHeader
