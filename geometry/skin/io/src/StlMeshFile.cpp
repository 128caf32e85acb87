// STL in both forms: triangles into a group's free mesh with coincident
// corners merged; every element out as binary records.

#include "ExchangeFiles.h"
#include "ReadBudget.h"

#include <SkinForge/QRNGroup.h>
#include <SkinForge/QRNMesh.h>
#include <SkinForge/QRNMesh2D.h>
#include <SkinForge/QRNMeshElem.h>
#include <SkinForge/QRNMeshVert.h>
#include <SkinForge/QRNSkin.h>
#include <SkinForge/QRNSkinReader.h>
#include <SurfKit/TextHelpers.h>

#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

// The triangle count takes the four bytes after the header, so record i begins at 84 + 50 * i: the
// third record is at offset 184.
constexpr long kHeader = 80;
constexpr long kRecord = 50;

using ExchangeFiles::InputFile;

using Triangle = std::array<QRNReal3D, 3>;

// Sum of the squares of the three sides, the last one closing from corner 2 back to corner 0. A
// 3-4-5 triangle gives 9 + 16 + 25 = 50. Callers add these up to choose the merger's cell size.
double squaredSides(const Triangle& t)
{
  double sum = 0.0;
  for (int i = 0; i < 3; ++i) {
    const QRNReal3D d = t[(i + 1) % 3] - t[i];
    sum += d.x * d.x + d.y * d.y + d.z * d.z;
  }
  return sum;
}

// The bits are put together byte by byte, lowest first, so the result does not depend on the
// host's byte order, and memcpy moves them into the float without an aliasing or alignment
// problem.
float readFloat(const unsigned char* p)
{
  const std::uint32_t bits = std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
                             std::uint32_t(p[3]) << 24;
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// The inverse of readFloat: the lowest byte goes first whatever the host's order.
void putFloat(unsigned char* p, float value)
{
  std::uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  for (int i = 0; i < 4; ++i)
    p[i] = static_cast<unsigned char>(bits >> (8 * i));
}

void putCount(unsigned char* p, std::uint32_t count)
{
  for (int i = 0; i < 4; ++i)
    p[i] = static_cast<unsigned char>(count >> (8 * i));
}

// The file's size and the count a binary file would hold at offset 80;
// false when either cannot be read.
bool binaryLayout(const char* path, long long& size, std::uint32_t& count)
{
  InputFile file(std::fopen(path, "rb"));
  if (!file || std::fseek(file.get(), 0, SEEK_END) != 0)
    return false;
  size = std::ftell(file.get());
  unsigned char bytes[4];
  // The size test comes first, so a failed ftell (-1) and a file too short for a count both end
  // here. By then size has been set but count has not, so count may be used only after a true
  // result.
  if (size < kHeader + 4 || std::fseek(file.get(), kHeader, SEEK_SET) != 0 || std::fread(bytes, 1, 4, file.get()) != 4)
    return false;
  count = std::uint32_t(bytes[0]) | std::uint32_t(bytes[1]) << 8 | std::uint32_t(bytes[2]) << 16 |
          std::uint32_t(bytes[3]) << 24;
  return true;
}

// Corners merged within the mesh tolerance through a hash of cells about
// the size of a side: one look-up per corner, whatever the mesh's extent.
// The vertices already in the global mesh take part.
class CornerMerger
{
public:
  // The cell size must be above zero, since index divides by it; insertTriangles passes at least
  // four tolerances. The reserve is a guess only: 12 triangles bring 36 corners and reserve 6
  // cells, plus one for each vertex already there.
  CornerMerger(QRNMesh* global, double tolerance, double size, std::size_t corners)
      : global(global), tolerance(tolerance), size(size)
  {
    // A closed mesh has about half as many vertices as triangles.
    cells.reserve(corners / 6 + static_cast<std::size_t>(global->getNumVertices()));
    for (QRNMeshVert* v = global->getFirstVertex(); v; v = v->next)
      cells[key(cellOf(v->position))].push_back(v);
  }

  // Returns the first vertex found within tolerance, not the nearest one, and inserts a new vertex
  // when there is none. The result can therefore depend on the order in which corners arrive.
  QRNMeshVert* vertexAt(const QRNReal3D& p)
  {
    // A vertex within tolerance may lie across a cell border, so the whole box p ± tolerance is
    // searched. With cells of at least four tolerances the box meets one or two cells an axis,
    // eight at most. For size 4, tolerance 1 and x = 4.5, the range 3.5 to 5.5 covers cells 0 and
    // 1.
    std::array<long long, 3> low, high;
    for (int axis = 0; axis < 3; ++axis) {
      low[axis] = index(p[axis] - tolerance);
      high[axis] = index(p[axis] + tolerance);
    }
    for (long long i = low[0]; i <= high[0]; ++i)
      for (long long j = low[1]; j <= high[1]; ++j)
        for (long long k = low[2]; k <= high[2]; ++k) {
          const auto found = cells.find(key({i, j, k}));
          if (found == cells.end())
            continue;
          for (QRNMeshVert* v : found->second)
            if (close(v->position, p))
              return v;
        }
    QRNMeshVert* made = global->insVert(p, false, false);
    // The new vertex is filed at once so that later corners of the same file find it.
    cells[key(cellOf(p))].push_back(made);
    return made;
  }

private:
  long long index(double x) const
  {
    const double cell = std::floor(x / size);
    // Far-out or non-finite coordinates share the outermost cells.
    if (!(cell > -1e15))
      return -1000000000000000LL;
    if (!(cell < 1e15))
      return 1000000000000000LL;
    return static_cast<long long>(cell);
  }
  std::array<long long, 3> cellOf(const QRNReal3D& p) const { return {index(p.x), index(p.y), index(p.z)}; }
  // Unsigned arithmetic wraps by definition, so negative indices and overflow are harmless here.
  // Two cells may still share a key, which is why vertexAt tests the distance of every candidate.
  static std::uint64_t key(const std::array<long long, 3>& c)
  {
    std::uint64_t h = 1469598103934665603ull;
    for (long long v : c)
      h = (h ^ static_cast<std::uint64_t>(v)) * 1099511628211ull;
    return h;
  }
  // The test on each axis rejects far vertices before the squares are taken. A NaN difference
  // fails it, so a corner with a non-finite coordinate never merges and gets a vertex of its own.
  bool close(const QRNReal3D& a, const QRNReal3D& b) const
  {
    const QRNReal3D d = a - b;
    return std::fabs(d.x) <= tolerance && std::fabs(d.y) <= tolerance && std::fabs(d.z) <= tolerance &&
           d.x * d.x + d.y * d.y + d.z * d.z < tolerance * tolerance;
  }

  QRNMesh* global;
  double tolerance;
  double size;
  // Keyed by a hash of the cell: a shared bucket only costs a few more tests.
  std::unordered_map<std::uint64_t, std::vector<QRNMeshVert*>> cells;
};

bool insertTriangles(QRNSkin* skin, QRNMesh2D* target, const std::vector<Triangle>& triangles, double sides)
{
  const double tolerance = skin->getMeshTolerance();
  // The root mean square side: 100 triangles of sides 3, 4 and 5 sum to 5000, and the root of 5000
  // / 301 is about 4.1. The added 1 keeps an empty list from dividing by zero.
  double size = std::sqrt(sides / (3.0 * triangles.size() + 1.0));
  // Tiny sides, no triangles, or an overflowed or NaN sum fall back to four tolerances, which
  // keeps the search in vertexAt to a few cells.
  if (!(size > 4.0 * tolerance) || !std::isfinite(size))
    size = 4.0 * tolerance;
  const std::optional<QRNReal3D>& offset = skin->getImportOffset();
  CornerMerger merger(skin->getGlobalMesh(), tolerance, size, 3 * triangles.size());
  for (const Triangle& t : triangles) {
    QRNMeshVert* corners[3];
    // The import offset is added before the look-up, because corners are compared with vertices
    // already in the global mesh. Moving every corner alike leaves the side lengths, and so the
    // cell size, valid.
    for (int i = 0; i < 3; ++i)
      corners[i] = merger.vertexAt(offset ? t[i] + *offset : t[i]);
    target->insTri(corners[0], corners[1], corners[2], false, false);
  }
  return true;
}

void splitTokens(const std::string& line, std::vector<std::string>& tokens)
{
  split(line, " \t\r\n\f\v", tokens);
}

}  // namespace

// Returns 0 when the file cannot be opened, 1 for ASCII, 2 for binary and 3 when the file ends
// before its first word is closed by white space. loadMeshStl relies on these numbers.
int QRNSkinReader::detectStlKind(const char* path)
{
  if (!path)
    return 0;
  InputFile file(std::fopen(path, "rb"));
  if (!file)
    return 0;
  std::string word;
  int c = 0;
  while ((c = std::fgetc(file.get())) != EOF && std::isspace(c))
    ;
  for (; c != EOF; c = std::fgetc(file.get())) {
    if (std::isspace(c))
      break;
    if (!std::isprint(c))
      return 2;
    word += static_cast<char>(c);
  }
  if (c == EOF)
    return 3;
  if (word != "solid")
    return 2;
  // CAD exporters often begin a binary header with "solid ": a size that is
  // exactly that of the count's records makes it binary.
  long long size = 0;
  std::uint32_t count = 0;
  // 12 triangles make 80 + 4 + 600 = 684 bytes. In real ASCII text the four bytes at offset 80 are
  // characters, and four spaces would already count 538976288 records, so a chance match is very
  // unlikely.
  if (binaryLayout(path, size, count) && size == kHeader + 4 + kRecord * static_cast<long long>(count))
    return 2;
  return 1;
}

bool QRNSkinReader::readBinaryStl(QRNMesh2D* target, const char* path)
{
  long long size = 0;
  std::uint32_t count = 0;
  if (!binaryLayout(path, size, count))
    return false;
  // The count is the file's word: the bytes must be there before we size anything.
  if (size < kHeader + 4 + kRecord * static_cast<long long>(count)) {
    ReadBudget::report("STL", std::to_string(count) + " triangles need " +
                                  std::to_string(kHeader + 4 + kRecord * static_cast<long long>(count)) +
                                  " bytes, the file has " + std::to_string(size),
                       "offset 80", path);
    return false;
  }
  InputFile file(std::fopen(path, "rb"));
  if (!file || std::fseek(file.get(), kHeader + 4, SEEK_SET) != 0)
    return false;
  // All records are gathered before any is inserted: a read that fails half-way leaves the mesh
  // untouched, and the cell size needs the sum of all sides first.
  std::vector<Triangle> triangles;
  triangles.reserve(count);
  double sides = 0.0;
  unsigned char record[kRecord];
  for (std::uint32_t i = 0; i < count; ++i) {
    if (std::fread(record, 1, kRecord, file.get()) != static_cast<std::size_t>(kRecord)) {
      ReadBudget::report("STL", "the triangle record cannot be read",
                         "offset " + std::to_string(kHeader + 4 + kRecord * static_cast<long long>(i)), path);
      return false;
    }
    // Bytes 48 and 49 count attribute bytes in the format's first form;
    // the common writers (Blender among them) keep a colour there and the
    // record stays 50 bytes, so they are passed over.
    Triangle t;
    for (int k = 0; k < 3; ++k) {
      // The first 12 bytes are the facet normal, which is not used; corners 0, 1 and 2 begin at
      // bytes 12, 24 and 36.
      const unsigned char* p = record + 12 + 12 * k;
      t[k] = QRNReal3D(readFloat(p), readFloat(p + 4), readFloat(p + 8));
    }
    sides += squaredSides(t);
    triangles.push_back(t);
  }
  return insertTriangles(skin, target, triangles, sides);
}

bool QRNSkinReader::readAsciiStl(QRNMesh2D* target, const char* path)
{
  InputFile file(std::fopen(path, "r"));
  if (!file)
    return false;
  std::vector<Triangle> triangles;
  std::vector<QRNReal3D> pending;
  std::vector<std::string> tokens;
  double sides = 0.0;
  long number = 0;
  // Captures the line number by reference, so the report names the line being read, and returns
  // false so that callers can return its result directly.
  const auto refuse = [&](const char* what) {
    ReadBudget::report("STL", what, "line " + std::to_string(number), path);
    return false;
  };
  for (std::string line = readLine(file.get()); !line.empty(); line = readLine(file.get())) {
    ++number;
    splitTokens(line, tokens);
    if (tokens.empty())
      continue;
    if (tokens[0] == "facet") {
      // An open facet is known by its pending vertices, so this catches a facet line that follows
      // a vertex with no endfacet between them.
      if (!pending.empty())
        return refuse("a facet begins inside another");
    } else if (tokens[0] == "vertex") {
      if (tokens.size() < 4)
        return refuse("a vertex of fewer than three coordinates");
      pending.emplace_back(textToDouble(tokens[1]), textToDouble(tokens[2]), textToDouble(tokens[3]));
    } else if (tokens[0] == "endfacet") {
      // A facet with any other number of vertices adds no triangle, and the list is cleared either
      // way so that nothing carries over into the next facet. Lines with other keywords are passed
      // over.
      if (pending.size() == 3) {
        const Triangle t = {pending[0], pending[1], pending[2]};
        sides += squaredSides(t);
        triangles.push_back(t);
      }
      pending.clear();
    }
  }
  // Text that never holds a facet is no STL file.
  if (triangles.empty()) {
    ReadBudget::report("STL", "no facet of three vertices", "", path);
    return false;
  }
  return insertTriangles(skin, target, triangles, sides);
}

bool QRNSkinReader::loadMeshStl(const char* path, int groupId)
{
  const int kind = detectStlKind(path);
  if (!skin)
    return false;
  if (kind != 1 && kind != 2) {
    ReadBudget::report("STL", kind == 0 ? "the file cannot be opened" : "the file ends before its first word", "",
                       path);
    return false;
  }
  // Asked before importGroup, after which a group made for this import could not be told from one
  // that was already there.
  const bool existed = skin->getGroup(groupId) != nullptr;
  QRNGroup* group = ExchangeFiles::importGroup(skin, groupId, "Imported STL Mesh");
  if (!group)
    return false;
  const bool read =
      kind == 1 ? readAsciiStl(group->getSurfaceMesh(), path) : readBinaryStl(group->getSurfaceMesh(), path);
  // A refused file leaves the skin as it was: no group of its own.
  if (!read && !existed)
    skin->deleteGroup(groupId);
  return read;
}

bool QRNSkinReader::saveMeshStl(const char* path)
{
  if (!skin || !path)
    return false;
  ExchangeFiles::OutputFile out(path, "wb");
  if (!out)
    return false;
  unsigned char head[kHeader + 4];
  // The header is all spaces, so it cannot begin with "solid". For 12 triangles detectStlKind
  // skips the spaces and the count's first byte, a form feed, then meets a zero byte and answers
  // binary. The count is a placeholder until the records are written.
  std::memset(head, ' ', kHeader);
  putCount(head + kHeader, 0);
  out.write(head, sizeof head);
  std::uint64_t records = 0;
  auto record = [&](const QRNReal3D& normal, QRNMeshVert* a, QRNMeshVert* b, QRNMeshVert* c) {
    // Zeroed first, so the two attribute bytes at the end of the record stay 0.
    unsigned char bytes[kRecord] = {};
    const QRNReal3D* points[4] = {&normal, &a->position, &b->position, &c->position};
    for (int k = 0; k < 4; ++k)
      for (int axis = 0; axis < 3; ++axis)
        putFloat(bytes + 12 * k + 4 * axis, static_cast<float>((*points[k])[axis]));
    out.write(bytes, sizeof bytes);
    ++records;
  };
  for (QRNMeshElem* e : skin->getMeshElements(0)) {
    if (!e->verts[0] || !e->verts[1] || !e->verts[2] || (e->numVerts == 4 && !e->verts[3]))
      continue;
    const QRNReal3D normal = e->getNormal();
    record(normal, e->verts[0], e->verts[1], e->verts[2]);
    // The quad is cut along the diagonal from corner 0 to corner 2. Taking 2, 3, 0 keeps the
    // turning direction of 0, 1, 2, and both halves carry the normal of the whole element.
    if (e->numVerts == 4)
      record(normal, e->verts[2], e->verts[3], e->verts[0]);
  }
  // The counter has 64 bits so that this test can see a total the 32-bit field would wrap.
  if (records > 0xffffffffu) {
    QRNSkin::Message("The mesh has more triangles than a binary STL file can count.", QRNSkin::Error);
    return false;
  }
  // Here head is only a four-byte buffer: the count goes to its start and is then written over the
  // placeholder at offset 80, which has to happen before commit.
  putCount(head, static_cast<std::uint32_t>(records));
  if (std::fseek(out.get(), kHeader, SEEK_SET) != 0)
    out.fail();
  out.write(head, 4);
  return out.commit();
}
