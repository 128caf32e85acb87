/*
 * The solid described by a centre and a radius alone, with no orientation to keep in step; both
 * fields are public, so writing one directly leaves the inherited box as it was until
 * computeBoundingBox runs.
 */
#pragma once
// A full sphere of radius about center.

#include <SurfKit/QRNSolid.h>

#include <ostream>

class SURFKIT_EXPORT QRNSolidSphere : public QRNSolid
{
public:
  // The centre at the origin, radius 0.
  explicit QRNSolidSphere(QRNSkinParameters* parameters);
  // Stores what it is given, so a negative radius is not refused here.
  QRNSolidSphere(QRNSkinParameters* parameters, const QRNReal3D& center, double radius);
  QRNSolidSphere(const QRNSolidSphere& other);
  QRNSolidSphere& operator=(const QRNSolidSphere& other);
  ~QRNSolidSphere() override;

  std::ostream& getHTMLInfo(std::ostream& out) const override;
  QRNSolidSphere* copy() const override;
  bool saveGeometry(std::FILE* file) const override;
  void computeBoundingBox() override;
  void move(const QRNReal3D& offset) override;
  // Turns the centre only.
  void rotate(const QRNMatrix3D& rotation) override;
  void scale(double factor) override;

  static QRNSolidSphere* readGeometry(std::FILE* file, QRNSkinParameters* parameters);

  QRNReal3D center;
  double radius = 0.0;
};
