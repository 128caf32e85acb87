#pragma once
// The chunk tree of a 3D Studio file, checked before lib3ds reads it: lib3ds
// steps through a container by each chunk's length (a length below the
// six-byte header never ends), trusts the counts inside the point, face
// and key chunks, and indexes the point list by the face corners.

#include <cstddef>
#include <string>

namespace ThreeDSChunks {

struct Fault
{
  std::string what;        // empty when the tree is sound
  std::size_t offset = 0;  // of the chunk at fault
};

// The whole file as a main chunk (0x4D4D) whose chunks nest inside their
// parents, each at least its header long, and whose meshes name only the
// points and faces they hold.
Fault check(const std::string& bytes);

}  // namespace ThreeDSChunks
