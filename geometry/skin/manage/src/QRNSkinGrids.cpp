// The skin's two uniform cell grids: the vertex grid (mode 0) and the
// topology grid (mode 2), and the coordinate-to-cell mapping that folds
// every coordinate onto the grid.

#include <SkinForge/QRNSkin.h>

#include <SkinForge/QRNEdge.h>
#include <SkinForge/QRNGroup.h>
#include <SkinForge/QRNMesh1D.h>
#include <SkinForge/QRNMesh2D.h>
#include <SkinForge/QRNMeshElem.h>
#include <SkinForge/QRNMeshVert.h>
#include <SkinForge/QRNMeshWire.h>
#include <SkinForge/QRNPatch.h>

#include "MeshWalks.h"

#include <algorithm>
#include <cmath>

void QRNSkin::initUSSStepAndUSSN(int density, int mode)
{
  const QRNReal3D corner = box.isEmpty() ? QRNReal3D() : box.min;
  if (mode == 2) {
    for (int axis = 0; axis < 3; ++axis) {
      bucketGrid.count[axis] = 40;
      bucketGrid.size[axis] = 1.0;
    }
    bucketGrid.wrapCount = 40;
    bucketGrid.wrapStep = 1.0;
    bucketGrid.buildCells(corner);
    return;
  }
  if (mode != 0)
    return;
  // Wires, triangles and quadrilaterals of every mesh once, with the sum of
  // their squared side lengths.
  double nW = 0.0, nT = 0.0, nQ = 0.0, squares = 0.0;
  auto wires = [&](const QRNMesh1D* mesh) {
    if (!mesh)
      return;
    nW += mesh->numWires;
    for (const QRNMeshWire* w = mesh->firstWire; w; w = w->next)
      if (w->verts[0] && w->verts[1])
        squares += (w->verts[1]->coord() - w->verts[0]->coord()).squaredNorm();
  };
  auto elements = [&](const QRNMesh2D* mesh) {
    if (!mesh)
      return;
    nT += mesh->numTriangles;
    nQ += mesh->numQuadrilaterals;
    for (const QRNMeshElem* e = mesh->firstElement; e; e = e->next) {
      const int n = std::clamp(static_cast<int>(e->numVerts), 0, 4);
      for (int i = 0; i < n; ++i) {
        const QRNMeshVert* a = e->verts[i];
        const QRNMeshVert* b = e->verts[(i + 1) % n];
        if (a && b)
          squares += (b->coord() - a->coord()).squaredNorm();
      }
    }
  };
  groupList.forEach([&](QRNGroup* g) {
    if (g) {
      wires(g->getWireMesh());
      elements(g->getSurfaceMesh());
    }
  });
  auto any = [](const auto*) { return true; };
  SkinMeshWalks::eachMeshOnce(edgeList, any, [&](QRNEdge* e) {
    wires(e->mesh);
    return true;
  });
  SkinMeshWalks::eachMeshOnce(patchList, any, [&](QRNPatch* p) {
    elements(p->mesh);
    return true;
  });
  const double n = nW + 3.0 * nT + 4.0 * nQ;
  ussStep = std::sqrt(squares / (n + 1.0));
  if (!(ussStep > 0.0))
    ussStep = 1.0;

  // Axes thinner than twice the tolerance take the tolerance as their size
  // and stay out of the reference length.
  const double t = tolerance;
  double extent[3];
  double product = 1.0;
  int counted = 0;
  for (int axis = 0; axis < 3; ++axis) {
    const double lo = box.isEmpty() ? 0.0 : box.min[axis];
    const double hi = box.isEmpty() ? 0.0 : box.max[axis];
    extent[axis] = std::fabs(hi + t - lo);
    if (2.0 * t > extent[axis]) {
      extent[axis] = t;
    } else {
      product *= extent[axis];
      ++counted;
    }
  }
  const double reference = counted > 0 ? std::pow(product, 1.0 / counted) : 1.0;
  const double k = std::cbrt(density * n);
  std::int32_t most = 1;
  double widest = 0.0;
  for (int axis = 0; axis < 3; ++axis) {
    // Clamped as a double: a NaN or huge count never reaches the cast.
    double cells = std::trunc(std::pow(extent[axis] / reference, 1.5) * k);
    if (!(cells > 0.0))
      cells = 1.0;
    cellGrid.count[axis] = static_cast<std::int32_t>(std::min(cells, 100.0));
    cellGrid.size[axis] = extent[axis] / cellGrid.count[axis];
    most = std::max(most, cellGrid.count[axis]);
    widest = std::max(widest, cellGrid.size[axis]);
  }
  // The vertex store folds coordinates with these (QRNSkin::reduce).
  cellGrid.wrapCount = most;
  cellGrid.wrapStep = widest;
  cellGrid.buildCells(corner);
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
  cellGrid.clearMeshVerts();
}

void QRNSkin::clearUSSCellesMeshVerts()
{
  cellGrid.clearMeshVerts();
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
  return (mode == 2 ? bucketGrid : cellGrid).fold(x, 0.0).cell;
}

bool QRNSkin::reduceOnBoundary(double x, int& index, int mode) const
{
  if (mode != 0 && mode != 2)
    return false;
  const QRNUSSGrid& grid = mode == 2 ? bucketGrid : cellGrid;
  const QRNUSSGrid::Fold fold = grid.fold(x, mode == 2 ? 0.5 * grid.wrapStep : QRNUSSGrid::kVertexBoundary);
  if (!fold.onBoundary)
    return false;
  index = fold.below;
  return true;
}
