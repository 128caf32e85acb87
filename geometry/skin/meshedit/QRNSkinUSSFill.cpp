// Setting up the skin's two cell grids and filing the mesh or the topology
// into their cells.

#include <SkinForge/QRNSkin.h>
#include <SkinForge/QRNSkinDetails.h>

#include <SkinForge/QRNEdge.h>
#include <SkinForge/QRNGroup.h>
#include <SkinForge/QRNMeshElem.h>
#include <SkinForge/QRNMeshVert.h>
#include <SkinForge/QRNMeshWire.h>
#include <SkinForge/QRNNode.h>
#include <SkinForge/QRNUSSCell.h>

#include "../model/BucketWalk.h"

#include <Basics/QRNComputation.h>

#include <algorithm>
#include <functional>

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

// Files each node in the distinct buckets of its cells; every bucket's
// vector stays sorted by address without duplicates, as insNode keeps it.
// The new entries are laid out bucket by bucket first (in the order of the
// nodes' addresses, so that each bucket's run comes out sorted), then each
// bucket takes its run at once.
void fileNodesInBulk(QRNUSSGrid& grid, std::vector<QRNNode*> nodes)
{
  const std::less<QRNNode*> byAddress;
  if (!std::is_sorted(nodes.begin(), nodes.end(), byAddress))
    std::sort(nodes.begin(), nodes.end(), byAddress);
  std::vector<std::uint32_t> buckets;
  std::vector<std::size_t> first;
  buckets.reserve(27 * nodes.size());
  first.reserve(nodes.size() + 1);
  for (QRNNode* node : nodes) {
    first.push_back(buckets.size());
    SkinBuckets::distinctBuckets(grid, node->celles, buckets);
  }
  first.push_back(buckets.size());
  std::vector<std::size_t> start(grid.cells.size() + 1, 0);
  for (std::uint32_t b : buckets)
    ++start[b + 1];
  for (std::size_t b = 0; b < grid.cells.size(); ++b)
    start[b + 1] += start[b];
  std::vector<QRNNode*> runs(buckets.size());
  std::vector<std::size_t> next(start.begin(), start.end() - 1);
  for (std::size_t k = 0; k < nodes.size(); ++k)
    for (std::size_t m = first[k]; m < first[k + 1]; ++m)
      runs[next[buckets[m]]++] = nodes[k];
  for (std::size_t b = 0; b < grid.cells.size(); ++b) {
    if (start[b] == start[b + 1])
      continue;
    std::vector<QRNNode*>& v = grid.cells[b].nodes;
    const std::size_t kept = v.size();
    v.insert(v.end(), runs.begin() + static_cast<std::ptrdiff_t>(start[b]),
             runs.begin() + static_cast<std::ptrdiff_t>(start[b + 1]));
    const auto middle = v.begin() + static_cast<std::ptrdiff_t>(kept);
    if (kept > 0)
      std::inplace_merge(v.begin(), middle, v.end(), byAddress);
    v.erase(std::unique(v.begin(), v.end()), v.end());
  }
}

}  // namespace

int QRNSkin::fillUSSCelles(QRNComputation& progress, int kind, int group)
{
  using D = details;
  const double t = meshTolerance;
  if (kind == 0) {
    const std::vector<QRNMeshWire*> wires = getMeshWires(group);
    const std::vector<QRNMeshElem*> elements = getMeshElements(group);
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
    const std::vector<QRNMeshVert*> vertices = getMeshVertices(0);
    progress.setTotal(static_cast<double>(vertices.size()));
    std::vector<int> cells;
    for (QRNMeshVert* v : vertices) {
      if (progress.addProgress(1.0))
        return 2;
      D::ussCellPoints(cellGrid, cells, v->coord(), t);
      fileInto(cellGrid, cells, [v](QRNUSSCell& c) { c.insMeshVert(v); });
    }
    return 0;
  }
  if (kind == 2) {
    progress.setTotal(static_cast<double>(edgeList.size() + nodeList.size()));
    bool cancelled = false;
    // Each node into the buckets insertIntoCelles would file it in; each
    // bucket's new nodes sorted in once at the end, not one by one.
    std::vector<QRNNode*> filed;
    QRNUSSGrid* grid = SkinBuckets::bucketGrid(this);
    // Bucket numbers fit 32 bits for any grid held in memory; beyond, one by one.
    if (grid && grid->cells.size() >= 0xFFFFFFFFu)
      grid = nullptr;
    if (grid)
      filed.reserve(nodeList.size());
    nodeList.forEach([&](QRN::CompGeom::Mesher::Node* n) {
      if (cancelled || (cancelled = progress.addProgress(1.0)))
        return;
      auto* node = dynamic_cast<QRNNode*>(n);
      if (!node)
        return;
      if (!grid) {
        node->insertIntoCelles(false);
        return;
      }
      node->getCelles();
      filed.push_back(node);
    });
    if (grid)
      fileNodesInBulk(*grid, std::move(filed));
    edgeList.forEach([&](QRNEdge* e) {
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
      skin.initUSSCelles(1);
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

int QRNSkin::initUSS(QRNComputation& progress, int kind, int group)
{
  return setUpAndFill(*this, progress, kind, ussStep, cellGrid,
                      [&](int fillKind) { fillUSSCelles(progress, fillKind, group); });
}

int QRNSkin::initUSS(QRNComputation& progress, int kind, std::set<QRNGroup*> groups)
{
  return setUpAndFill(*this, progress, kind, ussStep, cellGrid, [&](int fillKind) {
    for (QRNGroup* g : groups)
      if (g)
        fillUSSCelles(progress, fillKind, g->id);
  });
}
