#include "SolidHelpers.h"

#include <SurfKit/RecordGrammar.h>
#include <SurfKit/Rotations.h>

#include <algorithm>

namespace SolidHelpers {

void turnFrame(QRNMatrix3D& frame, const QRNMatrix3D& rotation)
{
  frame = rotation * frame;
  if (rotation.determinant() < 0.0)
    frame.setColumn(1, -frame.column(1));
}

void writeFrame(std::FILE* file, const QRNMatrix3D& frame)
{
  for (int r = 0; r < 3; ++r)
    RecordGrammar::writeTriple(file, QRNReal3D(frame(r, 0), frame(r, 1), frame(r, 2)));
}

bool readFrame(std::FILE* file, QRNMatrix3D& frame)
{
  QRNMatrix3D read;
  for (int r = 0; r < 3; ++r) {
    QRNReal3D row;
    if (!RecordGrammar::readTriple(file, row))
      return false;
    for (int c = 0; c < 3; ++c)
      read(r, c) = row[c];
  }
  orthonormalize(read);
  frame = read;
  return true;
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
