#pragma once
// A circular cylinder of radius and height, its lower base centred on
// lowerBaseCenter, its axis the local z axis. The two flags are stored and
// copied only.

#include <SurfKit/QRNSolid.h>

#include <ostream>

class SURFKIT_EXPORT QRNSolidCylinder : public QRNSolid
{
public:
  // The placement at the origin, the identity orientation, no dimensions, both flags set.
  explicit QRNSolidCylinder(QRNSkinParameters* parameters);
  QRNSolidCylinder(QRNSkinParameters* parameters, double radius, double height, const QRNReal3D& lowerBaseCenter,
                   const QRNMatrix3D& orientation, bool firstBaseFlag, bool secondBaseFlag);
  QRNSolidCylinder(const QRNSolidCylinder& other);
  QRNSolidCylinder& operator=(const QRNSolidCylinder& other);
  ~QRNSolidCylinder() override;

  std::ostream& getHTMLInfo(std::ostream& out) const override;
  QRNSolidCylinder* copy() const override;
  bool saveGeometry(std::FILE* file) const override;
  // The box of the axis segment widened by the radius on every side.
  void computeBoundingBox() override;
  void move(const QRNReal3D& offset) override;
  void rotate(const QRNMatrix3D& rotation) override;
  void scale(double factor) override;

  static QRNSolidCylinder* readGeometry(std::FILE* file, QRNSkinParameters* parameters);

  double radius = 0.0;
  double height = 0.0;
  QRNReal3D lowerBaseCenter;
  QRNMatrix3D orientation;
  bool firstBaseFlag = true;
  bool secondBaseFlag = true;
};
