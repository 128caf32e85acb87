// The skin's two uniform cell grids: the vertex grid (mode 0) and the
// topology grid (mode 2), and the coordinate-to-cell mapping that folds
// every coordinate onto the grid.

#include <SkinForge/QRNSkin.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kVertexBoundaryTolerance = 1e-8;

// k mod n for k >= 0, n - 1 - ((-k) mod n) below; k is a whole number.
int wrapIndex(double k, int n)
{
  if (k >= 0.0)
    return static_cast<int>(std::fmod(k, n));
  return n - 1 - static_cast<int>(std::fmod(-k, n));
}

}  // namespace

void QRNSkin::initUSSStepAndUSSN(int, int mode)
{
  if (mode == 2) {
    const std::int32_t counts[3] = {40, 40, 40};
    const double sizes[3] = {1.0, 1.0, 1.0};
    for (int axis = 0; axis < 3; ++axis) {
      bucketGrid.count[axis] = counts[axis];
      bucketGrid.size[axis] = sizes[axis];
    }
    bucketGrid.wrapCount = 40;
    bucketGrid.wrapStep = 1.0;
    initUSSCelles(2);
    return;
  }
  if (mode != 0)
    return;
  const bool hasBox = !box.isEmpty();
  double extent[3];
  double largest = 0.0;
  for (int axis = 0; axis < 3; ++axis) {
    extent[axis] = hasBox ? box.max[axis] - box.min[axis] : 0.0;
    largest = std::max(largest, extent[axis]);
  }
  // About one cell per entity, shared out along the axes by their extents.
  const double entities = std::max(1u, nodeList.size() + cellNodeList.size() + edgeList.size() + patchList.size());
  const double perAxis = std::cbrt(entities);
  std::int32_t most = 1;
  double widest = 0.0;
  for (int axis = 0; axis < 3; ++axis) {
    const double share = largest > 0.0 ? perAxis * extent[axis] / largest : 1.0;
    cellGrid.count[axis] = static_cast<std::int32_t>(std::clamp(std::ceil(share), 1.0, 100.0));
    cellGrid.size[axis] = extent[axis] / cellGrid.count[axis];
    most = std::max(most, cellGrid.count[axis]);
    widest = std::max(widest, cellGrid.size[axis]);
  }
  cellGrid.wrapCount = most;
  cellGrid.wrapStep = widest;
  initUSSCelles(0);
}

int QRNSkin::initUSSCelles(int type)
{
  switch (type) {
  case 0:
    // An empty box has no minimum to start from: the origin stands in.
    cellGrid.buildCells(box.isEmpty() ? QRNReal3D() : box.min);
    break;
  case 1:
    cellGrid.buildCells(QRNReal3D());
    break;
  case 2:
    bucketGrid.buildCells(QRNReal3D());
    break;
  default:
    break;
  }
  return 0;
}

void QRNSkin::clearUSSCelles()
{
  for (QRNUSSCell& cell : cellGrid.cells)
    cell.clear();
}

void QRNSkin::clearUSSCellesMeshVerts()
{
  for (QRNUSSCell& cell : cellGrid.cells)
    cell.clearMeshVerts();
}

int QRNSkin::deleteUSSCelles(int type)
{
  if (type == 0 || type == 1) {
    cellGrid.freeCells();
    cellGrid.wrapCount = 0;
  }
  if (type == 0 || type == 2)
    bucketGrid.freeCells();
  return 0;
}

int QRNSkin::reduce(double x, int mode) const
{
  if (mode != 0 && mode != 2)
    return 0;
  const QRNUSSGrid& grid = mode == 2 ? bucketGrid : cellGrid;
  const int n = grid.wrapCount;
  const double w = grid.wrapStep;
  // A grid not sized (or freed) has nothing to fold onto.
  if (n < 1 || !(w > 0.0))
    return 0;
  const double k = std::trunc(x / w);
  if (!std::isfinite(k))
    return 0;
  return wrapIndex(k, n);
}

bool QRNSkin::reduceOnBoundary(double x, int& index, int mode) const
{
  if (mode != 0 && mode != 2)
    return false;
  const QRNUSSGrid& grid = mode == 2 ? bucketGrid : cellGrid;
  const int n = grid.wrapCount;
  const double w = grid.wrapStep;
  if (n < 1 || !(w > 0.0))
    return false;
  const double q = x / w;
  const double k = std::trunc(q);
  if (!std::isfinite(k))
    return false;
  const double tolerance = mode == 2 ? 0.5 * w : kVertexBoundaryTolerance;
  if (!(std::fabs(q - k) < tolerance))
    return false;
  index = wrapIndex(k - 1.0, n);
  return true;
}
