#pragma once
// A skin's uniform grid: origin, count and cell size per axis, and the
// cells, cell (i, j, k) at index (i * ny + j) * nz + k. The cell array keeps
// its own dimensions (zero once freed, while the counts stay), and the wrap
// count and step fold coordinates onto the grid (QRNSkin::reduce). The
// vertices each cell holds are kept here, apart from the cell records.

#include <SkinForge/QRNUSSCell.h>
#include <SkinForge/SkinForgeExport.h>
#include <SurfKit/QRNReal3D.h>

#include <boost/container/flat_map.hpp>

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

class QRNMeshVert;

class SKINFORGE_EXPORT QRNUSSGrid
{
public:
  // A cell's vertices in address order, each beside the position it was
  // filed at: a look-up compares positions side by side instead of reaching
  // into every vertex. The vertex grid lives while a reader places vertices,
  // which moves none.
  using MeshVertSet = boost::container::flat_map<QRNMeshVert*, QRNReal3D>;

  // Sets the layout and builds the cells with their boxes (counts below 1 count as 1).
  void allocate(const QRNReal3D& origin, const std::int32_t counts[3], const double sizes[3]);
  QRNUSSCell& cell(int i, int j, int k) { return cells[(i * count[1] + j) * count[2] + k]; }
  // Builds the cells from the counts and sizes, with boxes from `corner`.
  void buildCells(const QRNReal3D& corner);
  // The layout of buildCells without the cell records: a grid that only
  // ever holds vertices (a reader's vertex store) files them by index and
  // needs no record of tens of thousands of empty cells. `cellAt` gives
  // null on it; the vertex sets work as on a built grid.
  void layOutVertexCells(const QRNReal3D& corner);
  // How many cells the counts lay out (the records' count once built).
  std::size_t cellTotal() const
  {
    return static_cast<std::size_t>(cellCount[0]) * static_cast<std::size_t>(cellCount[1]) *
           static_cast<std::size_t>(cellCount[2]);
  }
  // The vertices of cell (i, j, k), as getMeshVerts; empty outside the grid.
  std::vector<QRNMeshVert*> getMeshVerts(int i, int j, int k) const;
  // Frees the cells (with their vertices) and zeroes the array's dimensions.
  void freeCells();
  // The index of one of `cells`.
  std::size_t indexOf(const QRNUSSCell& cell) const { return static_cast<std::size_t>(&cell - cells.data()); }

  // The vertices of cell `index` (of `cells`), kept by the grid apart from
  // the cell records: the search every vertex a reader places makes reads
  // a 4-byte entry of the cell and the cell's set. A set is made when first
  // asked for (a reference to a set lasts until the next set is made);
  // `findMeshVertSet` is null for a cell that has none (or outside the
  // cells). Out of range throws.
  MeshVertSet& meshVertSet(std::size_t index);
  MeshVertSet& meshVertSet(const QRNUSSCell& cell) { return meshVertSet(indexOf(cell)); }
  const MeshVertSet* findMeshVertSet(std::size_t index) const
  {
    if (index >= setOfCell.size() || setOfCell[index] == 0)
      return nullptr;
    return &vertexSets[setOfCell[index] - 1];
  }
  // False when the vertex is null or already filed there.
  bool insMeshVert(std::size_t index, QRNMeshVert* vertex);
  bool insMeshVert(const QRNUSSCell& cell, QRNMeshVert* vertex) { return insMeshVert(indexOf(cell), vertex); }
  // In address order.
  std::vector<QRNMeshVert*> getMeshVerts(const QRNUSSCell& cell) const;
  // Empties every cell's vertices; the cells stay.
  void clearMeshVerts();
  // Null outside the cell array (and on a grid laid out without records).
  QRNUSSCell* cellAt(int i, int j, int k);
  // Every (i, j, k) whose cell meets the cube of half side `radius` around p:
  // per axis trunc((p -/+ radius - origin) / size), limited to 0..count - 1.
  std::vector<std::array<int, 3>> cellRange(const QRNReal3D& p, double radius) const;

  // One coordinate folded by the wrap count and step: its cell and, when it
  // lies less than `boundary` steps above a cell boundary, the cell below
  // too (QRNSkin::reduce and reduceOnBoundary). Cell 0 when nothing folds.
  struct Fold
  {
    int cell = 0;
    int below = 0;
    bool onBoundary = false;
  };
  // Inline: every vertex a reader places asks for three or six.
  Fold fold(double x, double boundary) const;
  // The vertex grid's boundary band, in steps.
  static constexpr double kVertexBoundary = 1e-8;

  QRNReal3D origin;
  std::int32_t count[3] = {0, 0, 0};
  double size[3] = {0.0, 0.0, 0.0};
  std::vector<QRNUSSCell> cells;
  // Index as `cells`, empty until a set is made: 0 for a cell without a
  // set, else one past its set's place in `vertexSets`. Most cells of a
  // reader's vertex grid stay empty, and a table of this size is cheaper
  // to lay out and drop than one of sets.
  std::vector<std::uint32_t> setOfCell;
  // The sets made, in the order made.
  std::vector<MeshVertSet> vertexSets;
  std::int32_t cellCount[3] = {0, 0, 0};
  std::int32_t wrapCount = 0;
  double wrapStep = 0.0;

private:
  int index(double coordinate, int axis) const;
  // The index of cell (i, j, k); cellTotal() outside the grid.
  std::size_t indexAt(int i, int j, int k) const;
  // A copy of the vertices filed in cell `index`, in address order.
  std::vector<QRNMeshVert*> meshVertsAt(std::size_t index) const;
  void dropMeshVertSets();
  // k mod n for k >= 0, n - 1 - ((-k) mod n) below; k is a whole number.
  static int wrapIndex(double k, int n);
};

inline int QRNUSSGrid::wrapIndex(double k, int n)
{
  // k is whole: below 2^53 its remainder is the integer one, without fmod;
  // below 2^32 in 32 bits, the quicker division.
  constexpr double kExact = 9007199254740992.0;
  if (k >= 0.0 && k < 4294967296.0) {
    const auto whole = static_cast<std::uint32_t>(k);
    // The readers' 40 cells by a constant, which needs no division.
    return static_cast<int>(n == 40 ? whole % 40u : whole % static_cast<std::uint32_t>(n));
  }
  if (k > -kExact && k < kExact) {
    const long long whole = static_cast<long long>(k);
    return whole >= 0 ? static_cast<int>(whole % n) : n - 1 - static_cast<int>(-whole % n);
  }
  if (k >= 0.0)
    return static_cast<int>(std::fmod(k, n));
  return n - 1 - static_cast<int>(std::fmod(-k, n));
}

inline QRNUSSGrid::Fold QRNUSSGrid::fold(double x, double boundary) const
{
  Fold out;
  const int n = wrapCount;
  const double w = wrapStep;
  // A grid not sized (or freed) has nothing to fold onto.
  if (n < 1 || !(w > 0.0))
    return out;
  const double q = x / w;
  const double k = std::trunc(q);
  if (!std::isfinite(k))
    return out;
  out.cell = wrapIndex(k, n);
  if (std::fabs(q - k) < boundary) {
    out.onBoundary = true;
    // Whole k - 1 wraps to the cell before k's, but for k = 0, where the
    // side below zero starts (and far out, where k - 1 may not be exact).
    constexpr double kExact = 9007199254740992.0;
    if (k != 0.0 && k > -kExact && k < kExact)
      out.below = out.cell == 0 ? n - 1 : out.cell - 1;
    else
      out.below = wrapIndex(k - 1.0, n);
  }
  return out;
}
