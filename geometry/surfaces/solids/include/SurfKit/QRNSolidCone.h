#pragma once
// A frustum of an elliptic cone: semi-axes (lowerBaseAxisX, lowerBaseAxisY)
// at the lower base and (upperBaseAxisX, upperBaseAxisY) at the upper base,
// height apart along the local z axis; each base tilted by its angle
// (radians) about the local y axis. The skin library builds the surfaces
// from these values and chooses the base faces by the two flags.

#include <SurfKit/QRNSolid.h>

#include <ostream>

class SURFKIT_EXPORT QRNSolidCone : public QRNSolid
{
public:
  // The placement at the origin, the identity orientation, no dimensions, both flags set.
  explicit QRNSolidCone(QRNSkinParameters* parameters);
  QRNSolidCone(QRNSkinParameters* parameters, double lowerBaseAxisX, double lowerBaseAxisY, double upperBaseAxisX,
               double upperBaseAxisY, const QRNReal3D& lowerBaseCenter, double height,
               const QRNMatrix3D& orientation, double lowerBaseTilt, double upperBaseTilt, bool firstBaseFlag,
               bool secondBaseFlag);
  QRNSolidCone(const QRNSolidCone& other);
  QRNSolidCone& operator=(const QRNSolidCone& other);
  ~QRNSolidCone() override;

  std::ostream& getHTMLInfo(std::ostream& out) const override;
  QRNSolidCone* copy() const override;
  bool saveGeometry(std::FILE* file) const override;
  // The box of the corners of both bases' axis rectangles, each tilted.
  void computeBoundingBox() override;
  void move(const QRNReal3D& offset) override;
  void rotate(const QRNMatrix3D& rotation) override;
  void scale(double factor) override;

  static QRNSolidCone* readGeometry(std::FILE* file, QRNSkinParameters* parameters);

  double lowerBaseAxisX = 0.0;
  double lowerBaseAxisY = 0.0;
  double upperBaseAxisX = 0.0;
  double upperBaseAxisY = 0.0;
  QRNReal3D lowerBaseCenter;
  double height = 0.0;
  QRNMatrix3D orientation;
  double lowerBaseTilt = 0.0;
  double upperBaseTilt = 0.0;
  bool firstBaseFlag = true;
  bool secondBaseFlag = true;
};
