// The 3DS chunk tree before lib3ds: every chunk is an identifier (16 bits)
// and a length (32 bits, its header included), little-endian. Containers
// hold chunks only, or a fixed prefix and then chunks; the check walks
// every container lib3ds walks, so no length it steps by is short or
// overruns its parent.

#include "ThreeDSChunks.h"

#include <cstdint>
#include <map>
#include <set>
#include <vector>

namespace {

using ThreeDSChunks::Fault;

constexpr std::size_t kHeader = 6;

std::uint32_t word16(const std::string& b, std::size_t at)
{
  return static_cast<std::uint8_t>(b[at]) | static_cast<std::uint32_t>(static_cast<std::uint8_t>(b[at + 1])) << 8;
}

std::uint32_t word32(const std::string& b, std::size_t at)
{
  return word16(b, at) | word16(b, at + 2) << 16;
}

// Bytes of fixed data before the chunks of a container; -1 for a leaf;
// -2 for a container that starts with a NUL-terminated name.
int prefixOf(std::uint32_t id)
{
  switch (id) {
  case 0x4D4D:  // main
  case 0x3D3D:  // editor
  case 0x4100:  // triangle mesh
  case 0xAFFF:  // material
  case 0xB000:  // keyframer
  case 0x3000:  // default view
  case 0x2100:  // ambient light
  case 0x1200:  // solid background
  case 0x2210:  // fog background
  case 0x2310:  // distance cue background
  case 0xA010: case 0xA020: case 0xA030: case 0xA040: case 0xA041: case 0xA050: case 0xA052: case 0xA053:
  case 0xA084:  // colours and percentages of a material
  case 0xA200: case 0xA204: case 0xA210: case 0xA220: case 0xA230: case 0xA33A: case 0xA33C: case 0xA33D:
  case 0xA33E: case 0xA340: case 0xA342: case 0xA344: case 0xA346: case 0xA348: case 0xA34A: case 0xA34C:
    return 0;  // texture maps and masks
  case 0x1300:  // gradient: midpoint
    return 4;
  case 0x2200:  // fog: planes and densities
  case 0x2300:  // distance cue
  case 0x2302:  // layer fog
    return 16;
  case 0x7001:  // viewport layout
    return 14;
  case 0x4600:  // light: position
    return 12;
  case 0x4610:  // spot light: target, hot spot, fall-off
    return 20;
  case 0x4700:  // camera: position, target, roll, lens
    return 32;
  case 0x4000:  // named object
    return -2;
  default:
    if (id >= 0xB001 && id <= 0xB007)  // keyframer nodes
      return 0;
    return -1;
  }
}

class Walk
{
public:
  explicit Walk(const std::string& bytes) : b(bytes) {}

  Fault run()
  {
    if (b.size() < kHeader || word16(b, 0) != 0x4D4D)
      return fail("no 3DS main chunk", 0);
    const std::uint32_t length = word32(b, 2);
    if (length < kHeader || length > b.size())
      return fail("main chunk length outside the file", 0);
    chunk(0, length, 0);
    return fault;
  }

private:
  Fault fail(const char* what, std::size_t at)
  {
    if (fault.what.empty()) {
      fault.what = what;
      fault.offset = at;
    }
    return fault;
  }

  // lib3ds reads a name into a buffer of `most` bytes and fails (leaving its
  // chunk-level state unbalanced for every later file) when the name and
  // its NUL do not fit; the byte after the name, or 0 when it runs out.
  std::size_t nameEnd(std::size_t from, std::size_t to, std::size_t most) const
  {
    for (std::size_t p = from; p < to && p - from < most; ++p)
      if (b[p] == '\0')
        return p + 1;
    return 0;
  }

  // The chunks in [from, to), children of a container of depth `depth`.
  void children(std::size_t from, std::size_t to, int depth)
  {
    while (from < to && fault.what.empty()) {
      if (to - from < kHeader) {
        fail("chunk header cut short", from);
        return;
      }
      const std::uint32_t length = word32(b, from + 2);
      if (length < kHeader) {
        fail("chunk shorter than its header", from);
        return;
      }
      if (length > to - from) {
        fail("chunk longer than its parent", from);
        return;
      }
      // lib3ds reads a chunk of id 0 as the end of its parent and skips the
      // rest (a node's header after it was never read: a node under itself).
      if (word16(b, from) == 0) {
        fail("chunk of id 0", from);
        return;
      }
      chunk(from, length, depth + 1);
      from += length;
    }
  }

  void chunk(std::size_t at, std::size_t length, int depth)
  {
    if (depth > 64) {
      fail("chunks nested too deep", at);
      return;
    }
    const std::uint32_t id = word16(b, at);
    const std::size_t data = at + kHeader, end = at + length;
    const std::size_t size = end - data;
    switch (id) {
    case 0x4100: {
      // One mesh: its corners must name its points, its groups its faces.
      const Mesh outer = mesh;
      mesh = Mesh{};
      children(data, end, depth);
      if (fault.what.empty() && mesh.largestCorner >= 0 && mesh.largestCorner >= static_cast<long>(mesh.points))
        fail("face names a point past the mesh's list", mesh.faceChunk);
      if (fault.what.empty() && mesh.largestFace >= 0 && mesh.largestFace >= static_cast<long>(mesh.faces))
        fail("material group names a face past the mesh's list", mesh.groupChunk);
      mesh = outer;
      return;
    }
    case 0x4110:  // points: a count and three floats each
    case 0x4111:  // point flags
    case 0x4140: {  // texture coordinates
      const std::size_t each = id == 0x4110 ? 12 : id == 0x4111 ? 2 : 8;
      if (size < 2 || (size - 2) / each < word16(b, data)) {
        fail("count beyond its chunk", at);
        return;
      }
      if (id == 0x4110)
        mesh.points = word16(b, data);
      return;
    }
    case 0x4120: {  // faces: a count, four words each, then chunks
      if (size < 2 || (size - 2) / 8 < word16(b, data)) {
        fail("face count beyond its chunk", at);
        return;
      }
      const std::uint32_t n = word16(b, data);
      mesh.faces = n;
      for (std::uint32_t f = 0; f < n; ++f)
        for (int k = 0; k < 3; ++k) {
          const long corner = word16(b, data + 2 + 8 * f + 2 * k);
          if (corner > mesh.largestCorner) {
            mesh.largestCorner = corner;
            mesh.faceChunk = at;
          }
        }
      children(data + 2 + 8 * static_cast<std::size_t>(n), end, depth);
      return;
    }
    case 0x4130: {  // material group: a name, a count, face numbers
      const std::size_t named = nameEnd(data, end, 64);
      const std::size_t p = named ? named - 1 : end;
      if (!named || end - p - 1 < 2 || (end - p - 3) / 2 < word16(b, p + 1)) {
        fail("material group beyond its chunk", at);
        return;
      }
      const std::uint32_t n = word16(b, p + 1);
      for (std::uint32_t k = 0; k < n; ++k) {
        const long face = word16(b, p + 3 + 2 * k);
        if (face > mesh.largestFace) {
          mesh.largestFace = face;
          mesh.groupChunk = at;
        }
      }
      return;
    }
    case 0xA000:  // material name
    case 0xA300:  // map file name
    case 0x1100:  // background bitmap
    case 0x4654:  // light exclusion
    case 0xB011:  // instance name
      if (!nameEnd(data, end, 64))
        fail("name runs past its chunk or 63 characters", at);
      return;
    case 0x4190: {  // box map: six names
      std::size_t p = data;
      for (int k = 0; k < 6 && p; ++k)
        p = nameEnd(p, end, 64);
      if (!p)
        fail("name runs past its chunk or 63 characters", at);
      return;
    }
    case 0xB00A: {  // key frame header: revision, file name of 12 at most, frames
      const std::size_t p = size >= 2 ? nameEnd(data + 2, end, 13) : 0;
      if (!p || end - p < 4)
        fail("key frame header runs past its chunk", at);
      return;
    }
    default:
      break;
    }
    if (id >= 0xB001 && id <= 0xB007) {
      node(at, data, end);
      if (!fault.what.empty())
        return;
    }
    if (id >= 0xB020 && id <= 0xB029) {
      // A track: flags, two words of its own, a key count; each key at
      // least a frame number and its flags.
      if (size < 14 || (size - 14) / 6 < word32(b, data + 10))
        fail("key count beyond its chunk", at);
      return;
    }
    const int prefix = prefixOf(id);
    if (prefix == -1)
      return;
    std::size_t first = data;
    if (prefix == -2) {
      first = nameEnd(data, end, 64);
      if (!first) {
        fail("object name runs past its chunk or 63 characters", at);
        return;
      }
    } else if (size < static_cast<std::size_t>(prefix)) {
      fail("chunk shorter than its data", at);
      return;
    } else {
      first += static_cast<std::size_t>(prefix);
    }
    children(first, end, depth);
  }

  // A key frame node names its parent by number: lib3ds hangs a node under
  // an earlier node of that number (at the top when there is none) and
  // then adopts the nodes hanging at the top that wait for its number. A
  // node waiting for its own number, or adopting a top node while it hangs
  // under one, makes a cycle lib3ds recurses round for ever. Without its
  // number chunk a node is numbered by its place among the nodes, and
  // without its header it hangs under number 0.
  void node(std::size_t at, std::size_t from, std::size_t to)
  {
    std::uint32_t number = nodesSeen++, parent = 0;
    for (std::size_t p = from; p + kHeader <= to;) {
      const std::uint32_t id = word16(b, p), length = word32(b, p + 2);
      if (length < kHeader || length > to - p)
        return;  // the walk of the children reports it
      const std::size_t body = p + kHeader, end = p + length;
      if (id == 0xB030 && end - body >= 2)
        number = word16(b, body);
      if (id == 0xB010) {
        // The name, then the header's numbers: all inside the chunk.
        const std::size_t q = nameEnd(body, end, 64);
        if (!q || end - q < 6) {
          fail("node name or header runs past its chunk", p);
          return;
        }
        parent = word16(b, q + 4);
      }
      p = end;
    }
    constexpr std::uint32_t none = 0xFFFF;
    const bool hung = parent != none && numbers.count(parent) > 0;
    const auto adopted = waiting.find(number);
    if (parent != none && !hung && parent == number) {
      fail("key frame node waits for its own number", at);
      return;
    }
    if (hung && adopted != waiting.end()) {
      fail("key frame node adopts a node above it", at);
      return;
    }
    if (adopted != waiting.end())
      waiting.erase(adopted);
    if (parent != none && !hung)
      ++waiting[parent];
    numbers.insert(number);
  }

  std::set<std::uint32_t> numbers;
  std::map<std::uint32_t, int> waiting;
  std::uint32_t nodesSeen = 0;

  struct Mesh
  {
    std::uint32_t points = 0, faces = 0;
    long largestCorner = -1, largestFace = -1;
    std::size_t faceChunk = 0, groupChunk = 0;
  };

  const std::string& b;
  Mesh mesh;
  Fault fault;
};

}  // namespace

namespace ThreeDSChunks {

Fault check(const std::string& bytes)
{
  return Walk(bytes).run();
}

}  // namespace ThreeDSChunks
