#pragma once
// The vertices that QRNMesh::insVert made while a reader builds a mesh, by
// their exact position, so that a corner given again with the same
// coordinates (a shared vertex, repeated in each polygon of a file) is found
// without searching the vertex grid's cells.
//
// Why it is the vertex the search would give: a vertex v made at p was made
// because no vertex in p's cells coincided with p, and it was filed in all
// of them. A vertex made later that coincides with p and lies in one of p's
// cells would have found v in that cell (v coincides with it as well), so
// none is made: v stays the only one, for as long as vertices are only added
// by searching insertions and none moves, goes or changes mesh. An insertion
// without the search, a mesh with observers, a vertex deleted or moved to
// another mesh, the grid switched off or a change of tolerance stops the
// index; a reader keeps it only while it adds vertices and nothing else
// moves them or rebuilds the grid.
//
// The table lives in pages mapped for it, not on the heap: the grid's cells
// hold their vertices in address order, so an allocation between two
// vertices could change which of two coinciding ones a search meets first.

#include <SkinForge/QRNMesh.h>
#include <SkinForge/QRNMeshVert.h>
#include <SkinForge/QRNUSSGrid.h>
#include <SurfKit/QRNReal3D.h>

#include <sys/mman.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

class ExactPositionIndex
{
public:
  // Serves `vertexMesh`, whose searches go through `grid`, unless another
  // index does.
  ExactPositionIndex(QRNMesh& vertexMesh, const QRNUSSGrid& grid) : grid(&grid)
  {
    if (vertexMesh.positionIndex || !(slots = mapped(kFirstSize)))
      return;
    size = kFirstSize;
    mesh = &vertexMesh;
    mesh->positionIndex = this;
    tolerance = mesh->meshTolerance();
  }
  ExactPositionIndex(const ExactPositionIndex&) = delete;
  ExactPositionIndex& operator=(const ExactPositionIndex&) = delete;
  ~ExactPositionIndex() { stop(); }

  void stop()
  {
    if (!mesh)
      return;
    mesh->positionIndex = nullptr;
    mesh = nullptr;
    unmap(slots, size);
    slots = nullptr;
    size = 0;
    used = 0;
  }

  // The vertex made at exactly p, or null (also when the index stops here).
  QRNMeshVert* find(const QRNReal3D& p)
  {
    if (!mesh || grid->wrapCount == 0 || mesh->meshTolerance() != tolerance) {
      stop();
      return nullptr;
    }
    const std::uint64_t h = hashOf(p);
    for (std::size_t s = h & (size - 1);; s = (s + 1) & (size - 1)) {
      const Slot& slot = slots[s];
      if (!slot.vertex)
        return nullptr;
      if (slot.hash == h && sameBits(slot.vertex->position, p))
        return slot.vertex->mesh == mesh ? slot.vertex : nullptr;
    }
  }

  // Files a vertex just made at p and filed in p's cells. A position that
  // nothing coincides with (not finite, or a tolerance of 0) is left out:
  // every insertion there makes a vertex of its own.
  void file(const QRNReal3D& p, QRNMeshVert* vertex)
  {
    if (!mesh || !std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z) || !(tolerance * tolerance > 0) ||
        !sameBits(vertex->position, p))
      return;
    if (2 * (used + 1) > size && !grow())
      return;
    place({hashOf(p), vertex});
    ++used;
  }

private:
  struct Slot
  {
    std::uint64_t hash;
    QRNMeshVert* vertex;  // null in a free slot
  };
  static constexpr std::size_t kFirstSize = 1024;

  static bool sameBits(const QRNReal3D& a, const QRNReal3D& b)
  {
    return std::memcmp(&a.x, &b.x, sizeof a.x) == 0 && std::memcmp(&a.y, &b.y, sizeof a.y) == 0 &&
           std::memcmp(&a.z, &b.z, sizeof a.z) == 0;
  }
  static std::uint64_t hashOf(const QRNReal3D& p)
  {
    std::uint64_t x, y, z;
    std::memcpy(&x, &p.x, sizeof x);
    std::memcpy(&y, &p.y, sizeof y);
    std::memcpy(&z, &p.z, sizeof z);
    std::uint64_t h = x * 0x9E3779B97F4A7C15ull;
    h = (h ^ (h >> 31) ^ y) * 0xC2B2AE3D27D4EB4Full;
    h = (h ^ (h >> 29) ^ z) * 0x165667B19E3779F9ull;
    return h ^ (h >> 32);
  }
  void place(const Slot& slot)
  {
    std::size_t s = slot.hash & (size - 1);
    while (slots[s].vertex)
      s = (s + 1) & (size - 1);
    slots[s] = slot;
  }
  // Zeroed slots, or null when no pages could be had.
  static Slot* mapped(std::size_t count)
  {
    void* pages = ::mmap(nullptr, count * sizeof(Slot), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return pages == MAP_FAILED ? nullptr : static_cast<Slot*>(pages);
  }
  static void unmap(Slot* table, std::size_t count)
  {
    if (table)
      ::munmap(table, count * sizeof(Slot));
  }
  // False (and the index stopped) when the larger table cannot be had.
  bool grow()
  {
    Slot* larger = mapped(2 * size);
    if (!larger) {
      stop();
      return false;
    }
    Slot* old = slots;
    const std::size_t oldSize = size;
    slots = larger;
    size = 2 * size;
    for (std::size_t k = 0; k < oldSize; ++k)
      if (old[k].vertex)
        place(old[k]);
    unmap(old, oldSize);
    return true;
  }

  const QRNUSSGrid* grid;
  QRNMesh* mesh = nullptr;
  double tolerance = 0;
  Slot* slots = nullptr;
  std::size_t size = 0;
  std::size_t used = 0;
};
