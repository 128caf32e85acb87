#pragma once
// The base of the kit's parametric solids: a closed body given by a few
// dimensions and a placement (a placement point and an orientation whose
// columns are the local x, y and z axes; the local z axis is the solid's
// axis), not by its surfaces. Only the complex solid holds surfaces, and it
// owns them.
//
// Constructors don't validate and don't compute the box: call
// computeBoundingBox before reading it (readGeometry and copy_transform do).
// move, rotate and scale act about the global origin. Solids are not drawn
// and have no NURBS representation of their own. Everything returned by
// pointer belongs to the caller. The tolerance record is borrowed.

#include <SurfKit/QRNGeometricalObject.h>
#include <SurfKit/QRNMatrix3D.h>
#include <SurfKit/QRNReal3D.h>
#include <SurfKit/SurfKitExport.h>

#include <cstdio>

class SURFKIT_EXPORT QRNSolid : public QRNGeometricalObject
{
public:
  explicit QRNSolid(QRNSkinParameters* parameters);
  QRNSolid(QRNSkinParameters* parameters, QRNGeometricalObject::Type type);
  QRNSolid(const QRNSolid& other);
  QRNSolid& operator=(const QRNSolid& other);
  ~QRNSolid() override;

  QRNSolid* copy() const override = 0;
  // The kind's text record, keyword line first; always true.
  bool saveGeometry(std::FILE* file) const override = 0;
  void computeBoundingBox() override = 0;
  virtual void move(const QRNReal3D& offset) = 0;
  // A reflection (negative determinant) is followed by negating the frame's
  // second column, so the orientation stays right-handed.
  virtual void rotate(const QRNMatrix3D& rotation) = 0;
  virtual void scale(double factor) = 0;

  // X -> factor . matrix . (X - fixedPoint) + fixedPoint + translation; the
  // box is not recomputed. Always true.
  bool transform(const QRNReal3D& fixedPoint, double factor, const QRNMatrix3D& matrix,
                 const QRNReal3D& translation);
  // A transformed copy with its box recomputed; this solid is untouched.
  // Note the argument order: translation first, fixed point third.
  QRNSolid* copy_transform(const QRNReal3D& translation, const QRNMatrix3D& matrix, const QRNReal3D& fixedPoint,
                           double factor) const;

  // The record after its keyword ("PRISM", "PYRAMID", "SOLID_CONE",
  // "SOLID_CYLINDER", "SOLID_SPHERE", "TORUS", "COMPLEX_SOLID", exact case),
  // with its box computed; null for another keyword (nothing read) or a
  // record that falls short.
  static QRNSolid* readGeometry(std::FILE* file, const char* keyword, QRNSkinParameters* parameters);
};
