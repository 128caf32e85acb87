#pragma once
// A frustum between a lower rectangle (lowerBaseLength along local x,
// lowerBaseWidth along local y) centred on lowerBaseCenter at z = 0 and an
// upper rectangle at z = height, both centred on the local z axis. The base
// flags as for the prism.

#include <SurfKit/QRNSolid.h>

#include <ostream>

class SURFKIT_EXPORT QRNPyramid : public QRNSolid
{
public:
  // The placement at the origin, the identity orientation, no dimensions, both bases closed.
  explicit QRNPyramid(QRNSkinParameters* parameters);
  QRNPyramid(QRNSkinParameters* parameters, double upperBaseLength, double upperBaseWidth, double lowerBaseLength,
             double lowerBaseWidth, double height, const QRNReal3D& lowerBaseCenter, const QRNMatrix3D& orientation,
             bool upperBaseClosed, bool lowerBaseClosed);
  QRNPyramid(const QRNPyramid& other);
  QRNPyramid& operator=(const QRNPyramid& other);
  ~QRNPyramid() override;

  std::ostream& getHTMLInfo(std::ostream& out) const override;
  QRNPyramid* copy() const override;
  bool saveGeometry(std::FILE* file) const override;
  // The box of the eight corners of both rectangles.
  void computeBoundingBox() override;
  void move(const QRNReal3D& offset) override;
  void rotate(const QRNMatrix3D& rotation) override;
  void scale(double factor) override;

  static QRNPyramid* readGeometry(std::FILE* file, QRNSkinParameters* parameters);

  double upperBaseLength = 0.0;
  double upperBaseWidth = 0.0;
  double lowerBaseLength = 0.0;
  double lowerBaseWidth = 0.0;
  double height = 0.0;
  QRNReal3D lowerBaseCenter;
  QRNMatrix3D orientation;
  bool upperBaseClosed = true;
  bool lowerBaseClosed = true;
};
