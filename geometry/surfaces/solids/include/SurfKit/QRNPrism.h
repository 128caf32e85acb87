#pragma once
// A right prism over a regular polygon of numberOfSides sides of length
// sideLength, its lower base centred on lowerBaseCenter in the local plane
// z = 0, extending height along the local z axis. The first corner lies on
// the local +x axis. The base flags choose which base faces the fast
// modeller adds (upper first).

#include <SurfKit/QRNSolid.h>

#include <ostream>

class SURFKIT_EXPORT QRNPrism : public QRNSolid
{
public:
  // The placement at the origin, the identity orientation, no dimensions,
  // both bases closed (records carry no flags: a read prism is closed).
  explicit QRNPrism(QRNSkinParameters* parameters);
  QRNPrism(QRNSkinParameters* parameters, double sideLength, int numberOfSides, double height,
           const QRNReal3D& lowerBaseCenter, const QRNMatrix3D& orientation, bool upperBaseClosed,
           bool lowerBaseClosed);
  QRNPrism(const QRNPrism& other);
  QRNPrism& operator=(const QRNPrism& other);
  ~QRNPrism() override;

  std::ostream& getHTMLInfo(std::ostream& out) const override;
  QRNPrism* copy() const override;
  bool saveGeometry(std::FILE* file) const override;
  // The box of every rim corner of both bases; the axis segment alone for
  // fewer than three sides.
  void computeBoundingBox() override;
  void move(const QRNReal3D& offset) override;
  void rotate(const QRNMatrix3D& rotation) override;
  void scale(double factor) override;

  // Null for a record of more sides than maxRecordSides: the box and the
  // faces take a corner per side, and a record names its count in 10 bytes.
  static QRNPrism* readGeometry(std::FILE* file, QRNSkinParameters* parameters);
  static constexpr int maxRecordSides = 10000;

  double sideLength = 0.0;
  int numberOfSides = 0;
  double height = 0.0;
  QRNReal3D lowerBaseCenter;
  QRNMatrix3D orientation;
  bool upperBaseClosed = true;
  bool lowerBaseClosed = true;
};
