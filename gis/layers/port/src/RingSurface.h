#pragma once
// The planar surface of an exported area: its external boundary is the
// closed ring of the area's 3D corners, one straight tract per edge. Only
// the outline is ever asked of it (LayerStore samples the tracts when it
// writes the polygon); the other operations of a surface answer nothing.

#include <SurfKit/QRNSurface.h>

#include <vector>

namespace LayerPort {
namespace detail {

class RingSurface : public QRNSurface {
public:
    RingSurface(QRNSkinParameters* parameters, std::vector<QRNReal3D> corners);

    // With `check`: false unless the corners are finite and span an area
    // larger than the tolerance allows.
    bool init(bool check) override;

    int getNumExternalBoundaryTracts() override;
    QRNLine* getExternalBoundaryTract(int i) override;

    QRNSurface* copy() const override;
    bool saveGeometry(std::FILE*) const override { return false; }
    void computeBoundingBox() override {}
    bool equals(QRNSurface&, double, bool) override { return false; }
    bool isPlanar(double) override { return true; }
    QRNReal3D evaluateAt(double, double) override { return {}; }
    QRNReal3D uDerivativeAt(double, double) override { return {}; }
    QRNReal3D vDerivativeAt(double, double) override { return {}; }
    bool firstDerivativesAt(double, double, QRNReal3D&, QRNReal3D&, QRNReal3D&) override { return false; }
    bool derivativesAt(double, double, QRNReal3D&, QRNReal3D&, QRNReal3D&, QRNReal3D&, QRNReal3D&,
                       QRNReal3D&) override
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
    std::vector<QRNReal3D> _corners;
};

}  // namespace detail
}  // namespace LayerPort
