/*
 * Gives solids a shared similarity transform, built from the scale, rotate and move of the
 * concrete solid.
 */
#include <SurfKit/QRNSolid.h>

QRNSolid::QRNSolid(QRNSkinParameters* parameters) : QRNGeometricalObject(parameters) {}

QRNSolid::QRNSolid(QRNSkinParameters* parameters, QRNGeometricalObject::Type type)
    : QRNGeometricalObject(parameters, type)
{
}

QRNSolid::QRNSolid(const QRNSolid& other) = default;

QRNSolid& QRNSolid::operator=(const QRNSolid& other)
{
  if (this != &other)
    QRNGeometricalObject::operator=(other);
  return *this;
}

QRNSolid::~QRNSolid() = default;

bool QRNSolid::transform(const QRNReal3D& fixedPoint, double factor, const QRNMatrix3D& matrix,
                         const QRNReal3D& translation)
{
  scale(factor);
  rotate(matrix);
  // scale and rotate act about the origin, so this offset brings the fixed point back: x = 1
  // doubled becomes 2, then moves by 1 - 2 = -1.
  move(fixedPoint + translation - factor * (matrix * fixedPoint));
  return true;
}

// The caller owns the result. Its box is recomputed here because transform leaves it unchanged.
QRNSolid* QRNSolid::copy_transform(const QRNReal3D& translation, const QRNMatrix3D& matrix,
                                   const QRNReal3D& fixedPoint, double factor) const
{
  QRNSolid* result = copy();
  result->transform(fixedPoint, factor, matrix, translation);
  result->computeBoundingBox();
  return result;
}
