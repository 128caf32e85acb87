/*
 * Turns orientation frames and grows boxes point by point for the solids.
 */
#include "SolidHelpers.h"

#include <SurfKit/RecordGrammar.h>
#include <SurfKit/Rotations.h>

#include <algorithm>

namespace SolidHelpers {

void turnFrame(QRNMatrix3D& frame, const QRNMatrix3D& rotation)
{
  frame = rotation * frame;
  // A reflection would make a right-handed frame left-handed. Negating column 1 restores it and
  // leaves column 2, the solids' axis, as turned.
  if (rotation.determinant() < 0.0)
    frame.setColumn(1, -frame.column(1));
}

void extend(QRNBox& box, const QRNReal3D& point)
{
  for (int axis = 0; axis < 3; ++axis) {
    box.min[axis] = std::min(box.min[axis], point[axis]);
    box.max[axis] = std::max(box.max[axis], point[axis]);
  }
}

QRNBox boxOf(std::initializer_list<QRNReal3D> points)
{
  QRNBox box;
  for (const QRNReal3D& p : points)
    extend(box, p);
  return box;
}

}  // namespace SolidHelpers
