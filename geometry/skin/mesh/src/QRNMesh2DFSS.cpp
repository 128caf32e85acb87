// A patch's frequency-selective surface handed down to the elements of its
// mesh: each laid-out cell centre goes to the one element it lies on, found
// through the cell tree; or every element lays out cells of its own.

#include <SkinForge/QRNMesh2D.h>

#include <Basics/QRNComputation.h>
#include <SkinForge/QRNFSS.h>
#include <SkinForge/QRNMesh2DCell.h>
#include <SkinForge/QRNMeshElem.h>
#include <SkinForge/QRNMeshVert.h>
#include <SkinForge/QRNPatch.h>
#include <SurfKit/QRNMath.h>
#include <SurfKit/QRNSurface.h>

#include <cmath>
#include <iterator>

namespace {

constexpr double kFssTolerance = 1e-8;

bool insideBox(const QRNBox& box, const QRNReal3D& p, double grow)
{
  for (int axis = 0; axis < 3; ++axis)
    if (p[axis] < box.min[axis] - grow || p[axis] > box.max[axis] + grow)
      return false;
  return true;
}

// The element's new record with the patch record's material and layout.
void replaceFSS(QRNMeshElem* e, const QRNFSS& source, QRNSkinParameters* parameters)
{
  e->deleteFSS();
  e->fss = new QRNFSS(parameters, source.material);
  e->fss->element = e;
  e->fss->method = source.method;
  e->fss->orientation = source.orientation;
  e->fss->cellWidth = source.cellWidth;
  e->fss->cellHeight = source.cellHeight;
}

// The leaf (or the split cell whose two children both hold p) for p; null
// when p lies outside both children somewhere on the way.
QRNMesh2DCell* cellHolding(QRNMesh2DCell* cell, const QRNReal3D& p)
{
  while (cell && !cell->isLeaf()) {
    const bool low = insideBox(cell->low->extentBox, p, 0.0);
    const bool high = insideBox(cell->high->extentBox, p, 0.0);
    if (low && high)
      break;
    if (!low && !high)
      return nullptr;
    cell = low ? cell->low : cell->high;
  }
  return cell;
}

// p projected onto the element's plane, when that point lies within the
// tolerance of the element (a quadrilateral as triangles 0-1-2 and 2-3-0).
bool projectOnto(const QRNMeshElem* e, const QRNReal3D& p, QRNReal3D& projected)
{
  if (!insideBox(e->getBoundingBox(), p, kFssTolerance))
    return false;
  const QRNReal3D n = e->getNormal();
  const QRNReal3D& origin = e->verts[0]->coord();
  projected = p - n * (p - origin).dot(n);
  const QRNReal3D first[3] = {e->verts[0]->coord(), e->verts[1]->coord(), e->verts[2]->coord()};
  if (QRNMath::pointTriangleDistance(projected, first, nullptr) <= kFssTolerance)
    return true;
  if (e->numVerts == 4 && e->verts[3]) {
    const QRNReal3D second[3] = {e->verts[2]->coord(), e->verts[3]->coord(), e->verts[0]->coord()};
    return QRNMath::pointTriangleDistance(projected, second, nullptr) <= kFssTolerance;
  }
  return false;
}

bool sameLayout(const QRNFSS& f, int method, const QRNReal3D& orientation, double width, double height)
{
  const QRNReal3D d = f.orientation - orientation;
  return f.method == method && std::fabs(d.x) <= kFssTolerance && std::fabs(d.y) <= kFssTolerance &&
         std::fabs(d.z) <= kFssTolerance && d.squaredNorm() <= kFssTolerance * kFssTolerance &&
         std::fabs(f.cellWidth - width) <= kFssTolerance && std::fabs(f.cellHeight - height) <= kFssTolerance;
}

}  // namespace

bool QRNMesh2D::getFSSfromPatch(QRNPatch* patch, QRNComputation& computation)
{
  if (!patch || !patch->fss)
    return false;
  if (!cellRoot)
    createCells();
  if (!cellRoot)
    return false;
  const QRNFSS& source = *patch->fss;
  if (source.isEmpty()) {
    computation.setTotal(getNumElements());
    for (QRNMeshElem* e = firstElement; e; e = e->next) {
      if (computation.addProgress(1))
        return false;
      replaceFSS(e, source, parameters);
      QRNComputation own;
      e->fss->compute(own);
    }
    return true;
  }
  for (QRNMeshElem* e = firstElement; e; e = e->next) {
    replaceFSS(e, source, parameters);
    if (!source.orientations.empty())
      e->setFSSorientation(source.orientations.front());
  }
  computation.setTotal(static_cast<double>(source.parameterPositions.size()));
  auto orientation = source.orientations.begin();
  for (const QRNReal2D& uv : source.parameterPositions) {
    const QRNReal3D direction = orientation != source.orientations.end() ? *orientation : source.orientation;
    if (orientation != source.orientations.end())
      ++orientation;
    if (computation.addProgress(1))
      return false;
    if (!patch->surface)
      continue;
    const QRNReal3D p = patch->surface->evaluateAt(uv);
    QRNMesh2DCell* cell = cellHolding(cellRoot, p);
    if (!cell || !cell->first)
      continue;
    // One element per cell centre: the first of the run it lies on.
    for (QRNMeshElem* e = cell->first; e; e = e->next) {
      QRNReal3D projected;
      if (e->fss && projectOnto(e, p, projected)) {
        e->fss->positions.push_back(projected);
        e->fss->orientations.push_back(direction);
        e->setFSSorientation(direction);
        break;
      }
      if (e == cell->last)
        break;
    }
  }
  return true;
}

bool QRNMesh2D::computeFSS(int method, QRNReal3D orientation, double width, double height,
                           QRNComputation& computation)
{
  bool matched = false;
  for (QRNPatch* patch : patches) {
    if (patch && patch->fss && sameLayout(*patch->fss, method, orientation, width, height)) {
      getFSSfromPatch(patch, computation);
      matched = true;
    }
  }
  if (matched) {
    if (cellRoot && cellRoot->caching)
      cellRoot->caching->refresh(false);
    return true;
  }
  computation.setTotal(getNumElements());
  for (QRNMeshElem* e = firstElement; e; e = e->next) {
    if (computation.addProgress(1))
      return false;
    QRNReal3D direction = orientation;
    e->computeFSS(method, direction, width, height);
  }
  return true;
}
