/*
 * Splits a box into equal cells, turns coordinates into cell indices, and files mesh vertices by
 * cell. Vertex sets live in the grid rather than in the cells and are made when first needed, so
 * empty cells cost little. allocate builds the cell records as well; layOutVertexCells alone sets
 * up a grid that files vertices but has no records, for which cellAt gives null and cellRange is
 * empty.
 */
#include <SkinForge/QRNUSSGrid.h>

#include <SkinForge/QRNMeshVert.h>

#include <cmath>
#include <functional>
#include <stdexcept>

void QRNUSSGrid::allocate(const QRNReal3D& corner, const std::int32_t counts[3], const double sizes[3])
{
  for (int axis = 0; axis < 3; ++axis) {
    // Each axis gets at least one cell: a count of 0 or -3 becomes 1.
    count[axis] = counts[axis] < 1 ? 1 : counts[axis];
    size[axis] = sizes[axis];
  }
  buildCells(corner);
}

void QRNUSSGrid::layOutVertexCells(const QRNReal3D& corner)
{
  origin = corner;
  for (int axis = 0; axis < 3; ++axis)
    cellCount[axis] = count[axis] < 0 ? 0 : count[axis];
  // Swapping with an empty vector gives the memory back, which clear would not do.
  std::vector<QRNUSSCell>().swap(cells);
  dropMeshVertSets();
}

void QRNUSSGrid::buildCells(const QRNReal3D& corner)
{
  layOutVertexCells(corner);
  // Made in place rather than copied from an empty one: a grid has tens of
  // thousands of cells.
  cells.resize(cellTotal());
  // In index order, (i * ny + j) * nz + k.
  QRNUSSCell* next = cells.data();
  // k has to run fastest, since next steps through the records linearly and must agree with
  // indexAt.
  for (int i = 0; i < cellCount[0]; ++i) {
    for (int j = 0; j < cellCount[1]; ++j) {
      for (int k = 0; k < cellCount[2]; ++k) {
        const QRNReal3D min(origin.x + i * size[0], origin.y + j * size[1], origin.z + k * size[2]);
        const QRNReal3D max(min.x + size[0], min.y + size[1], min.z + size[2]);
        (next++)->init(min, max);
      }
    }
  }
}

void QRNUSSGrid::freeCells()
{
  std::vector<QRNUSSCell>().swap(cells);
  dropMeshVertSets();
  // With zero counts indexAt rejects every triple; count and size keep their values.
  cellCount[0] = cellCount[1] = cellCount[2] = 0;
}

// Both vectors go together, because the entries of setOfCell are positions in vertexSets.
void QRNUSSGrid::dropMeshVertSets()
{
  std::vector<std::uint32_t>().swap(setOfCell);
  std::vector<MeshVertSet>().swap(vertexSets);
}

// An entry of 0 means no set yet, and other values are positions plus one: the first cell used
// stores 1 and gets vertexSets[0]. Making another set may move the vector, so the returned
// reference must not be kept across calls.
QRNUSSGrid::MeshVertSet& QRNUSSGrid::meshVertSet(std::size_t index)
{
  if (index >= cellTotal())
    throw std::out_of_range("QRNUSSGrid::meshVertSet: no such cell");
  if (setOfCell.size() < cellTotal())
    setOfCell.resize(cellTotal());
  std::uint32_t& set = setOfCell[index];
  if (set == 0) {
    vertexSets.emplace_back();
    set = static_cast<std::uint32_t>(vertexSets.size());
  }
  return vertexSets[set - 1];
}

// Returns false for a null or already filed vertex; an index beyond the grid throws from
// meshVertSet.
bool QRNUSSGrid::insMeshVert(std::size_t index, QRNMeshVert* vertex)
{
  if (!vertex)
    return false;
  MeshVertSet& set = meshVertSet(index);
  // Vertices made one after another mostly come at rising addresses: one
  // compare with the last finds the end, without a search.
  if (set.empty() || std::less<QRNMeshVert*>()(set.rbegin()->first, vertex)) {
    set.emplace_hint(set.end(), vertex, vertex->coord());
    return true;
  }
  return set.emplace(vertex, vertex->coord()).second;
}

std::vector<QRNMeshVert*> QRNUSSGrid::meshVertsAt(std::size_t index) const
{
  std::vector<QRNMeshVert*> out;
  if (const MeshVertSet* set = findMeshVertSet(index)) {
    out.reserve(set->size());
    for (const auto& filed : *set)
      out.push_back(filed.first);
  }
  return out;
}

std::vector<QRNMeshVert*> QRNUSSGrid::getMeshVerts(const QRNUSSCell& cell) const
{
  return meshVertsAt(indexOf(cell));
}

std::vector<QRNMeshVert*> QRNUSSGrid::getMeshVerts(int i, int j, int k) const
{
  return meshVertsAt(indexAt(i, j, k));
}

// Empties the sets but keeps each cell's link to its own, so refilling the grid reuses them.
void QRNUSSGrid::clearMeshVerts()
{
  for (MeshVertSet& set : vertexSets)
    set.clear();
}

std::size_t QRNUSSGrid::indexAt(int i, int j, int k) const
{
  if (i < 0 || j < 0 || k < 0 || i >= cellCount[0] || j >= cellCount[1] || k >= cellCount[2])
    return cellTotal();
  // In a 2 by 3 by 4 grid, (1, 2, 3) gives (1 * 3 + 2) * 4 + 3 = 23, the last of 24 cells. A
  // triple outside gets cellTotal(), one past the last index.
  return (static_cast<std::size_t>(i) * cellCount[1] + j) * cellCount[2] + static_cast<std::size_t>(k);
}

QRNUSSCell* QRNUSSGrid::cellAt(int i, int j, int k)
{
  // None on a grid laid out without its cell records.
  const std::size_t at = indexAt(i, j, k);
  return at < cells.size() ? &cells[at] : nullptr;
}

// Clamps to the grid: with origin 0, size 2 and 5 cells, 7.3 falls in cell 3, 100 in cell 4 and -1
// in cell 0.
int QRNUSSGrid::index(double coordinate, int axis) const
{
  if (count[axis] < 1)
    return 0;
  const double step = (coordinate - origin[axis]) / size[axis];
  // A zero size or a NaN coordinate puts everything in the first cell.
  if (!(size[axis] > 0.0) || std::isnan(step) || step <= 0.0)
    return 0;
  // Compared as a double before the cast, since converting a value too large for int is undefined.
  if (step >= count[axis] - 1)
    return count[axis] - 1;
  return static_cast<int>(step);
}

// Lists the cells touched by the cube around p, not by the sphere. With origin 0, size 2 and 5
// cells, p at 5 and radius 1.5 span 3.5 to 6.5, hence cells 1 to 3 on that axis. Clamping means a
// point outside still gets border cells.
std::vector<std::array<int, 3>> QRNUSSGrid::cellRange(const QRNReal3D& p, double radius) const
{
  std::vector<std::array<int, 3>> out;
  if (cells.empty())
    return out;
  int low[3], high[3];
  for (int axis = 0; axis < 3; ++axis) {
    low[axis] = index(p[axis] - radius, axis);
    high[axis] = index(p[axis] + radius, axis);
  }
  for (int i = low[0]; i <= high[0]; ++i) {
    for (int j = low[1]; j <= high[1]; ++j) {
      for (int k = low[2]; k <= high[2]; ++k)
        out.push_back({i, j, k});
    }
  }
  return out;
}
