#pragma once
// The planar wind spiral: a turn about a centre whose points drift from the
// nominal circle by k |theta| in a direction that lags the radius by the delay
// (PlanarSpiralBody.h). An immutable value; every constructor builds the cached
// polyline that the intersections start from. The pairs with no computation here
// throw NotImplemented "WindSpiralEuclidean2D::<operation>". Defined in the
// spirals area.

#include <ShapeKernel/ShapeKernelExport.h>

#include <ShapeKernel/CurveDefaults.h>
#include <ShapeKernel/PlanarSpiralBody.h>
#include <ShapeKernel/PointEuclidean2D.h>
#include <ShapeKernel/QRNReal2D.h>

#include <utility>
#include <vector>

namespace QRN {
namespace ShapeKernel {

class WindSpiralEuclidean2D;
extern template class SHAPEKERNEL_EXPORT details::PlanarSpiralBody<details::WindSpiralDefaults<WindSpiralEuclidean2D>>;

class SHAPEKERNEL_EXPORT WindSpiralEuclidean2D
  : public details::PlanarSpiralBody<details::WindSpiralDefaults<WindSpiralEuclidean2D>>
{
public:
  using Point = PointEuclidean2D;
  using PointPair = std::pair<PointEuclidean2D, PointEuclidean2D>;
  static const wchar_t* className() { return L"WindSpiralEuclidean2D"; }

  // 15 degrees counter-clockwise about (0, 0) from (-1, 0), radius 1.
  WindSpiralEuclidean2D();
  // Centre line (origin C, direction u), public angles from u and the delay in
  // degrees. DegenerateGeometry for equal angles or a radius below the
  // tolerance; InvalidGeometry for an angle beyond a turn, a negative radius or
  // a turn through the centre direction.
  WindSpiralEuclidean2D(const LineEuclidean2D& centreLine, double theta0, double theta1, double radius, double delay);
  // Between two azimuths from the centre, in the given sense.
  WindSpiralEuclidean2D(const LineEuclidean2D& centreLine, double startAzimuth, double endAzimuth, double radius,
                        double delay, bool clockWise);
  WindSpiralEuclidean2D(const PointEuclidean2D& centre, const PointEuclidean2D& touch, double theta0, double theta1,
                        double delay);
  // From the touch point until the drift runs square to the final line;
  // DegenerateGeometry when that leaves no turn.
  WindSpiralEuclidean2D(const PointEuclidean2D& centre, const PointEuclidean2D& touch,
                        const LineEuclidean2D& finalLine, double delay, bool clockWise);
  // From the touch point towards the end point; DegenerateGeometry when either
  // lies at the centre.
  WindSpiralEuclidean2D(const PointEuclidean2D& centre, const PointEuclidean2D& touch, const PointEuclidean2D& end,
                        double delay, bool clockWise);

  bool clockWise() const { return m_theta1 - m_theta0 < 0.0; }

  std::vector<WindSpiralEuclidean2D> split(const std::vector<PointEuclidean2D>& points) const;
  WindSpiralEuclidean2D inverse() const;
  WindSpiralEuclidean2D rotate(const PointEuclidean2D& centre, double angle) const;
  WindSpiralEuclidean2D translate(const LineEuclidean2D& direction, double distance) const;
  // The same centre line, radius and delay through a whole turn.
  WindSpiralEuclidean2D extend() const;

  std::vector<PointEuclidean2D> tangentTowardsPoint(const PointEuclidean2D& p) const;
  std::vector<SegmentEuclidean2D> tangencySegmentsTowardsWindSpiral(const WindSpiralEuclidean2D& other) const;

  // Candidates from the cached polyline, each refined on the spiral.
  std::vector<PointEuclidean2D> intersectLine(const LineEuclidean2D& line) const;
  // The points on the half-line from the line's origin along its direction.
  int intersectRay(const LineEuclidean2D& ray) const;
  std::vector<PointEuclidean2D> intersectSegment(const SegmentEuclidean2D& other, bool flag) const;
  std::vector<PointEuclidean2D> intersectArc(const ArcEuclidean2D& other, bool flag) const;
  // Superposition when two polyline vertices in a row of the other lie on this one.
  std::vector<PointEuclidean2D> intersectWindSpiral(const WindSpiralEuclidean2D& other, bool flag) const;
  std::vector<PointEuclidean2D> intersectSegLocus(const SegLocusEuclidean2D& other, bool flag) const;
  std::vector<PointEuclidean2D> intersectArcLocus(const ArcLocusEuclidean2D& other, bool flag) const;
  std::vector<PointEuclidean2D> intersectPolyLine(const PolyLineEuclidean2D& other, bool flag) const;
  std::vector<PointEuclidean2D> intersectRhumbLine(const RhumbLineEuclidean2D& other, bool flag) const;
  std::vector<PointEuclidean2D> intersectBufferCurve(const BufferCurveEuclidean2D& other, bool flag) const;
  std::vector<PointEuclidean2D> intersectMovingSpiral(const MovingSpiralEuclidean2D& other, bool flag) const;

  // Pairs the partner computes, roles exchanged back; a rhumb line is its segment.
  PointEuclidean2D nearestPointMovingSpiral(const MovingSpiralEuclidean2D& other, PointEuclidean2D& out) const;
  PointEuclidean2D nearestPointPolyLine(const PolyLineEuclidean2D& other, PointEuclidean2D& out) const;
  PointEuclidean2D nearestPointRhumbLine(const RhumbLineEuclidean2D& other, PointEuclidean2D& out) const;
  PointEuclidean2D nearestPointBufferCurve(const BufferCurveEuclidean2D& other, PointEuclidean2D& out) const;
  // Through the generic projection bodies.
  PointPair projectOnArc(const ArcEuclidean2D& arc, PointEuclidean2D& a, PointEuclidean2D& b) const;
  PointPair projectOnSegment(const SegmentEuclidean2D& segment, PointEuclidean2D& a, PointEuclidean2D& b) const;

  // The buffer zone of (spiral, reversed spiral); the parallel's failures propagate.
  Shape2D bufferize(double d) const;
  // A polyline through the approximation's points moved by d to the right.
  Curve2D parallel(double d) const;

private:
  // Candidates refined along another curve, kept when both contain them.
  std::vector<PointEuclidean2D> refinedAlong(const Curve2D& along, const Curve2D& keep,
                                             const std::vector<PointEuclidean2D>& candidates) const;
  std::vector<PointEuclidean2D> lineIntersectionPoints(const LineEuclidean2D& line) const;
};

SHAPEKERNEL_EXPORT WindSpiralEuclidean2D makeWindSpiral(const LineEuclidean2D& centreLine, double theta0,
                                                        double theta1, double radius, double delay);
SHAPEKERNEL_EXPORT WindSpiralEuclidean2D makeWindSpiral(const PointEuclidean2D& centre, const PointEuclidean2D& touch,
                                                        double theta0, double theta1, double delay);
SHAPEKERNEL_EXPORT WindSpiralEuclidean2D makeWindSpiral(const PointEuclidean2D& centre, const PointEuclidean2D& touch,
                                                        const LineEuclidean2D& finalLine, double delay,
                                                        bool clockWise);
// A whole turn from the centre direction in the sense of theta1; a spiral of a
// whole turn comes back as it is.
SHAPEKERNEL_EXPORT WindSpiralEuclidean2D makeExtendedWindSpiral(const WindSpiralEuclidean2D& spiral);

}  // namespace ShapeKernel
}  // namespace QRN
