#pragma once
// A stand-in surface whose external boundary is a closed polygon of 3D
// corners, one segment a tract: what LayerPort's writer hands a VecSurface.
// Nothing but the outline is used.

#include <SurfKit/QRNSegment.h>
#include <SurfKit/QRNSurface.h>

#include <vector>

namespace StoreTest {

class OutlineSurface : public QRNSurface
{
public:
  OutlineSurface(QRNSkinParameters* parameters, std::vector<QRNReal3D> corners)
      : QRNSurface(parameters), corners(std::move(corners))
  {
  }

  int getNumExternalBoundaryTracts() override { return static_cast<int>(corners.size()); }
  QRNLine* getExternalBoundaryTract(int i) override
  {
    auto* tract = new QRNSegment(parameters, corners[i], corners[(i + 1) % corners.size()]);
    tract->init(false);
    return tract;
  }

  QRNSurface* copy() const override { return new OutlineSurface(*this); }
  bool saveGeometry(std::FILE*) const override { return false; }
  void computeBoundingBox() override {}
  bool init(bool) override { return true; }
  bool equals(QRNSurface&, double, bool) override { return false; }
  bool isPlanar(double) override { return true; }
  QRNReal3D evaluateAt(double, double) override { return {}; }
  QRNReal3D uDerivativeAt(double, double) override { return {}; }
  QRNReal3D vDerivativeAt(double, double) override { return {}; }
  bool firstDerivativesAt(double, double, QRNReal3D&, QRNReal3D&, QRNReal3D&) override { return false; }
  bool derivativesAt(double, double, QRNReal3D&, QRNReal3D&, QRNReal3D&, QRNReal3D&, QRNReal3D&, QRNReal3D&) override
  {
    return false;
  }
  bool parametersAt(const QRNReal3D&, double&, double&) override { return false; }
  int pointInversionAt(const QRNReal3D&, std::vector<QRNReal2D>&, double) override { return 0; }
  void addCanonicalHorizontalBoundaryIntersections(double, std::vector<double>&) override {}
  int contains(double, double, double) override { return 0; }
  int computeXYShadow(double*&, bool) override { return 0; }
  void move(const QRNReal3D&) override {}
  void rotate(const QRNMatrix3D&) override {}
  void scale(double) override {}
  int intersectsStraightLine(const QRNReal3D&, const QRNReal3D&, double&, double&, double&, double) override
  {
    return 0;
  }
  bool coarseSegmentIntersection(QRNSegment&, double&, double&) override { return false; }

private:
  std::vector<QRNReal3D> corners;
};

}  // namespace StoreTest
