#pragma once
// A ring about the local z axis through center, in the local plane z = 0: a
// tube of radius sectionRadius whose inner rim lies innerRadius from the axis
// (major radius innerRadius + sectionRadius, outer rim at innerRadius +
// 2 sectionRadius).

#include <SurfKit/QRNSolid.h>

#include <ostream>

class SURFKIT_EXPORT QRNTorus : public QRNSolid
{
public:
  // The centre at the origin, the identity orientation, radii 0.
  explicit QRNTorus(QRNSkinParameters* parameters);
  QRNTorus(QRNSkinParameters* parameters, const QRNReal3D& center, double innerRadius, double sectionRadius,
           const QRNMatrix3D& orientation);
  QRNTorus(const QRNTorus& other);
  QRNTorus& operator=(const QRNTorus& other);
  ~QRNTorus() override;

  std::ostream& getHTMLInfo(std::ostream& out) const override;
  QRNTorus* copy() const override;
  bool saveGeometry(std::FILE* file) const override;
  // The tight box: per global axis i, the major radius times
  // sqrt(1 - n_i^2) (n the unit axis) plus the section radius.
  void computeBoundingBox() override;
  void move(const QRNReal3D& offset) override;
  void rotate(const QRNMatrix3D& rotation) override;
  void scale(double factor) override;

  static QRNTorus* readGeometry(std::FILE* file, QRNSkinParameters* parameters);

  QRNReal3D center;
  double innerRadius = 0.0;
  double sectionRadius = 0.0;
  QRNMatrix3D orientation;
};
