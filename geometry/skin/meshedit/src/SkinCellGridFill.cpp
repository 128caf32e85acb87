// Setting up the skin's two cell grids and filing the mesh or the topology
// into their cells.

#include "SkinCellGridFill.h"

#include <SkinForge/QRNSkin.h>
#include <SkinForge/QRNSkinDetails.h>

#include <SkinForge/QRNEdge.h>
#include <SkinForge/QRNGroup.h>
#include <SkinForge/QRNMeshElem.h>
#include <SkinForge/QRNMeshVert.h>
#include <SkinForge/QRNMeshWire.h>
#include <SkinForge/QRNNode.h>
#include <SkinForge/QRNUSSCell.h>

#include "BucketWalk.h"

#include <Basics/QRNComputation.h>

#include <algorithm>
#include <array>
#include <functional>
#include <utility>

namespace {

// The type initUSSCelles and deleteUSSCelles take for the grid a set-up kind builds.
int cellType(int kind)
{
  return kind == 2 ? 2 : (kind == 0 || kind == 1 || kind == 3 ? 1 : kind);
}

template <typename Insert>
void fileInto(QRNUSSGrid& grid, const std::vector<int>& cells, Insert insert)
{
  for (std::size_t n = 0; n + 2 < cells.size(); n += 3)
    if (QRNUSSCell* cell = grid.cellAt(cells[n], cells[n + 1], cells[n + 2]))
      insert(*cell);
}

// The triples QRNNode::getCelles lists for a node of this skin (the 3 x 3 x 3
// buckets around the one its coordinates fold onto), written into the node's
// cells; the axis indices, wrapped, in `axes`.
void nodeCelles(const QRNSkin& skin, const QRNUSSGrid& grid, QRNNode& node, int axes[3][3])
{
  const QRNReal3D& p = node.coord;
  const int b[3] = {skin.reduce(p.x, 2), skin.reduce(p.y, 2), skin.reduce(p.z, 2)};
  for (int axis = 0; axis < 3; ++axis)
    for (int m = 0; m < 3; ++m)
      axes[axis][m] = SkinBuckets::wrap(b[axis] + m - 1, grid.count[axis]);
  node.celles.resize(81);
  std::int32_t* c = node.celles.data();
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      for (int k = 0; k < 3; ++k) {
        *c++ = axes[0][i];
        *c++ = axes[1][j];
        *c++ = axes[2][k];
      }
}

// The distinct buckets of a node's cells: those of each axis's distinct indices.
template <typename Act>
void eachDistinctBucket(const QRNUSSGrid& grid, const int axes[3][3], Act act)
{
  int distinct[3][3], counts[3] = {0, 0, 0};
  for (int axis = 0; axis < 3; ++axis)
    for (int m = 0; m < 3; ++m)
      if (std::find(distinct[axis], distinct[axis] + counts[axis], axes[axis][m]) == distinct[axis] + counts[axis])
        distinct[axis][counts[axis]++] = axes[axis][m];
  const std::size_t ny = static_cast<std::size_t>(grid.count[1]), nz = static_cast<std::size_t>(grid.count[2]);
  for (int a = 0; a < counts[0]; ++a)
    for (int b = 0; b < counts[1]; ++b) {
      const std::size_t row = (static_cast<std::size_t>(distinct[0][a]) * ny + static_cast<std::size_t>(distinct[1][b])) * nz;
      for (int k = 0; k < counts[2]; ++k)
        act(row + static_cast<std::size_t>(distinct[2][k]));
    }
}

// Files each node of this skin in the distinct buckets of the cells
// getCelles gives it (setting them as getCelles does); every bucket's vector
// stays sorted by address without duplicates, as insNode keeps it. Nodes go
// in the order of their addresses, each bucket's new entries counted first
// so that its vector grows once; a bucket that held nodes already merges
// its new run in.
void fileNodesInBulk(const QRNSkin& skin, QRNUSSGrid& grid, std::vector<QRNNode*> nodes)
{
  const std::less<QRNNode*> byAddress;
  if (!std::is_sorted(nodes.begin(), nodes.end(), byAddress))
    std::sort(nodes.begin(), nodes.end(), byAddress);
  // Each node's wrapped axis indices, nine to a node.
  std::vector<std::array<std::array<int, 3>, 3>> axes(nodes.size());
  std::vector<std::uint32_t> added(grid.cells.size(), 0);
  for (std::size_t n = 0; n < nodes.size(); ++n) {
    int a[3][3];
    nodeCelles(skin, grid, *nodes[n], a);
    for (int axis = 0; axis < 3; ++axis)
      for (int m = 0; m < 3; ++m)
        axes[n][axis][m] = a[axis][m];
    eachDistinctBucket(grid, a, [&](std::size_t b) { ++added[b]; });
  }
  std::vector<QRNNode**> next(grid.cells.size(), nullptr);
  std::vector<std::size_t> kept(grid.cells.size(), 0);
  for (std::size_t b = 0; b < grid.cells.size(); ++b) {
    if (added[b] == 0)
      continue;
    std::vector<QRNNode*>& v = grid.cells[b].nodes;
    kept[b] = v.size();
    v.resize(kept[b] + added[b]);
    next[b] = v.data() + kept[b];
  }
  for (std::size_t n = 0; n < nodes.size(); ++n) {
    int a[3][3];
    for (int axis = 0; axis < 3; ++axis)
      for (int m = 0; m < 3; ++m)
        a[axis][m] = axes[n][axis][m];
    QRNNode* node = nodes[n];
    eachDistinctBucket(grid, a, [&](std::size_t b) { *next[b]++ = node; });
  }
  for (std::size_t b = 0; b < grid.cells.size(); ++b) {
    if (added[b] == 0 || kept[b] == 0)
      continue;
    std::vector<QRNNode*>& v = grid.cells[b].nodes;
    std::inplace_merge(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(kept[b]), v.end(), byAddress);
    v.erase(std::unique(v.begin(), v.end()), v.end());
  }
}

}  // namespace

SkinCellGridFill::SkinCellGridFill(QRNSkin& s) : skin(s) {}

int SkinCellGridFill::fillUSSCelles(QRNComputation& progress, int kind, int group)
{
  using D = QRNSkin::details;
  const double t = skin.getMeshTolerance();
  QRNUSSGrid& cellGrid = skin.getCellGrid();
  if (kind == 0) {
    const std::vector<QRNMeshWire*> wires = skin.getMeshWires(group);
    const std::vector<QRNMeshElem*> elements = skin.getMeshElements(group);
    progress.setTotal(static_cast<double>(wires.size() + elements.size()));
    std::vector<int> cells;
    for (QRNMeshWire* w : wires) {
      if (progress.addProgress(1.0))
        return 2;
      if (!w->verts[0] || !w->verts[1])
        continue;
      cells.clear();
      D::ussCellPointsBetween(cellGrid, cells, w->verts[0]->coord(), w->verts[1]->coord(), t);
      fileInto(cellGrid, cells, [w](QRNUSSCell& c) { c.insMeshWire(w); });
    }
    for (QRNMeshElem* e : elements) {
      if (progress.addProgress(1.0))
        return 2;
      if (e->numVerts != 3 && e->numVerts != 4)
        return 0;
      bool complete = true;
      for (int i = 0; i < e->numVerts; ++i)
        complete = complete && e->verts[i];
      if (!complete)
        continue;
      cells.clear();
      const QRNReal3D& a = e->verts[0]->coord();
      const QRNReal3D& b = e->verts[1]->coord();
      const QRNReal3D& c = e->verts[2]->coord();
      if (e->numVerts == 3)
        D::ussCellPointsInElement(cellGrid, cells, a, b, c, t, true);
      else
        D::ussCellPointsInPatch(cellGrid, cells, a, b, c, e->verts[3]->coord(), t);
      fileInto(cellGrid, cells, [e](QRNUSSCell& cell) { cell.insMeshElem(e); });
    }
    return 0;
  }
  if (kind == 1) {
    const std::vector<QRNMeshVert*> vertices = skin.getMeshVertices(0);
    progress.setTotal(static_cast<double>(vertices.size()));
    std::vector<int> cells;
    for (QRNMeshVert* v : vertices) {
      if (progress.addProgress(1.0))
        return 2;
      D::ussCellPoints(cellGrid, cells, v->coord(), t);
      fileInto(cellGrid, cells, [&cellGrid, v](QRNUSSCell& c) { cellGrid.insMeshVert(c, v); });
    }
    return 0;
  }
  if (kind == 2) {
    progress.setTotal(static_cast<double>(skin.getEdgeList().size() + skin.getNodeList().size()));
    bool cancelled = false;
    // Each node into the buckets insertIntoCelles would file it in; each
    // bucket's new nodes sorted in once at the end, not one by one.
    std::vector<QRNNode*> filed;
    QRNUSSGrid* grid = SkinBuckets::bucketGrid(&skin);
    // Bucket numbers fit 32 bits for any grid held in memory; beyond, one by one.
    if (grid && grid->cells.size() >= 0xFFFFFFFFu)
      grid = nullptr;
    if (grid)
      filed.reserve(skin.getNodeList().size());
    skin.getNodeList().forEach([&](QRN::CompGeom::Mesher::Node* n) {
      if (cancelled || (cancelled = progress.addProgress(1.0)))
        return;
      auto* node = dynamic_cast<QRNNode*>(n);
      if (!node)
        return;
      // A node of another skin's parameters folds by that skin's grid.
      if (!grid || node->getParameters() != static_cast<QRNSkinParameters*>(&skin)) {
        node->insertIntoCelles(false);
        return;
      }
      filed.push_back(node);
    });
    if (grid)
      fileNodesInBulk(skin, *grid, std::move(filed));
    skin.getEdgeList().forEach([&](QRNEdge* e) {
      if (cancelled || (cancelled = progress.addProgress(1.0)))
        return;
      if (e)
        e->insertIntoCelles(false);
    });
    return cancelled ? 2 : 0;
  }
  return 0;
}

namespace {

// Set-up of the kind, then `fill` files what it must; the common ending.
int setUpAndFill(QRNSkin& skin, QRNComputation& progress, int kind, double& step, QRNUSSGrid& grid,
                 const std::function<void(int fillKind)>& fill)
{
  try {
    switch (kind) {
    case 0:
    case 3:
      // Sizing builds the cells too.
      skin.initUSSStepAndUSSN(2, 0);
      fill(kind == 0 ? 0 : 1);
      break;
    case 1:
      for (int axis = 0; axis < 3; ++axis) {
        grid.count[axis] = grid.wrapCount;
        grid.size[axis] = skin.getUSSCellSize();
      }
      // The vertex store folds coordinates by this step: without it every
      // vertex lands in one cell and reuse turns into a linear search.
      grid.wrapStep = skin.getUSSCellSize();
      // Only vertices go into this grid: their sets, without cell records.
      grid.layOutVertexCells(QRNReal3D());
      break;
    case 2:
      skin.initUSSStepAndUSSN(2, 2);
      fill(2);
      break;
    default:
      break;
    }
  } catch (...) {
    skin.deleteUSSCelles(cellType(kind));
    step = 0.0;
    return 1;
  }
  if (progress.isCancelled()) {
    skin.deleteUSSCelles(cellType(kind));
    step = 0.0;
    return 2;
  }
  return 0;
}

}  // namespace

int SkinCellGridFill::initUSS(QRNComputation& progress, int kind, int group)
{
  return setUpAndFill(skin, progress, kind, skin.ussStep, skin.getCellGrid(),
                      [&](int fillKind) { skin.fillUSSCelles(progress, fillKind, group); });
}

int SkinCellGridFill::initUSS(QRNComputation& progress, int kind, std::set<QRNGroup*> groups)
{
  return setUpAndFill(skin, progress, kind, skin.ussStep, skin.getCellGrid(), [&](int fillKind) {
    for (QRNGroup* g : groups)
      if (g)
        skin.fillUSSCelles(progress, fillKind, g->id);
  });
}

int QRNSkin::initUSS(QRNComputation& progress, int kind, int group)
{
  return SkinCellGridFill(*this).initUSS(progress, kind, group);
}

int QRNSkin::initUSS(QRNComputation& progress, int kind, std::set<QRNGroup*> groups)
{
  return SkinCellGridFill(*this).initUSS(progress, kind, std::move(groups));
}

int QRNSkin::fillUSSCelles(QRNComputation& progress, int kind, int group)
{
  return SkinCellGridFill(*this).fillUSSCelles(progress, kind, group);
}
