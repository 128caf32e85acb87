#pragma once
// The geodesic segment of the kernel ellipsoid between two points (degrees),
// parameter t from 0 at the start to 1 at the end in proportion to geodesic
// length. Holds the azimuths at both ends (radians, [0, 2pi)), the length in
// metres and a box of the whole geodesic arc. Immutable. Geodesy by the
// EllipsoidicEngine; distances compare with ellipsoid.tol, parameters with tol2.

#include <ShapeKernel/ShapeKernelExport.h>

#include <ShapeKernel/BoxEllipsoidic2D.h>
#include <ShapeKernel/CurveDefaults.h>
#include <ShapeKernel/LineEllipsoidic2D.h>
#include <ShapeKernel/PointEllipsoidic2D.h>

#include <utility>
#include <vector>

namespace QRN {
namespace ShapeKernel {

class SHAPEKERNEL_EXPORT SegmentEllipsoidic2D : public details::SegmentDefaults<SegmentEllipsoidic2D>
{
public:
  using Point = PointEllipsoidic2D;
  static const wchar_t* className() { return L"SegmentEllipsoidic2D"; }

  // (0, 0) to (0, 0.0009): 99.51684823951692 m north.
  SegmentEllipsoidic2D();
  // DegenerateGeometry when a equals b.
  SegmentEllipsoidic2D(const PointEllipsoidic2D& a, const PointEllipsoidic2D& b);
  // From the line's origin over |length| metres along it (against it for a
  // negative length); DegenerateGeometry when the ends coincide.
  SegmentEllipsoidic2D(const LineEllipsoidic2D& line, double length);
  // The zero-length segment at p (azimuths of the geodesic towards (0, 0), or
  // (1, 1) from (0, 0)).
  static SegmentEllipsoidic2D zeroLength(const PointEllipsoidic2D& p);

  PointEllipsoidic2D startPoint() const { return m_start; }
  PointEllipsoidic2D endPoint() const { return m_end; }
  PointEllipsoidic2D midPoint() const { return evaluateAt(0.5); }
  double length() const { return m_length; }
  // Radians, [0, 2pi): the start direction and the forward direction at the end.
  double startAzimuth() const { return m_startAzimuth; }
  double endAzimuth() const { return m_endAzimuth; }
  BoxEllipsoidic2D getBoundingBox() const { return m_box; }
  double curvatureAt(double) const { return 0.0; }
  double getChordApproximationError(int) const { return 1.0; }

  // The carrying geodesic, anchored away from a pole; `originParameter` gets the
  // parameter of its origin (0 at the start, 1 at the end).
  LineEllipsoidic2D getLine(double& originParameter) const;
  PointEllipsoidic2D evaluateAt(double t) const;
  // Not snapped; negative behind the start. GreaterThanDistMax without a foot.
  double parameterAt(const PointEllipsoidic2D& p) const;
  bool contains(const PointEllipsoidic2D& p) const;
  bool isLyingOn(const LineEllipsoidic2D& line) const;
  PointEllipsoidic2D projectPoint(const PointEllipsoidic2D& p, double& t) const;
  PointEllipsoidic2D nearestPoint(const PointEllipsoidic2D& p, double& t) const;
  // InvalidGeometry for a point off the segment.
  PointEllipsoidic2D driftTo(const PointEllipsoidic2D& p, double distance) const;
  LineEllipsoidic2D tangent(const double& t) const;
  LineEllipsoidic2D tangent(const PointEllipsoidic2D& p) const;
  std::vector<PointEllipsoidic2D> specialPoints() const;
  std::vector<PointEllipsoidic2D> specialPointsOnCurve() const { return specialPoints(); }

  SegmentEllipsoidic2D inverse() const;
  SegmentEllipsoidic2D rotate(const PointEllipsoidic2D& centre, double angle) const;
  SegmentEllipsoidic2D translate(const LineEllipsoidic2D& line, double distance) const;
  std::vector<SegmentEllipsoidic2D> split(const std::vector<PointEllipsoidic2D>& points) const;
  std::vector<QRNReal2D> approxBySegment(double) const;
  std::vector<SegmentEllipsoidic2D> segmentize(double) const { return {*this}; }
  // A copy below the tolerance, otherwise the segment locus at d on both ends.
  Curve2D parallel(double d) const;
  Shape2D bufferize(double d) const;

  int intersectRay(const LineEllipsoidic2D& ray) const;
  // Superposition when the segment lies on the line.
  std::vector<PointEllipsoidic2D> intersectLine(const LineEllipsoidic2D& line) const;
  // Superposition for overlying segments.
  std::vector<PointEllipsoidic2D> intersectSegment(const SegmentEllipsoidic2D& other, bool flag) const;
  // Shared ends and contained ends first; with flag true a collinear overlap
  // reaches intersectSegment's Superposition.
  std::vector<PointEllipsoidic2D> getFullIntersection(const SegmentEllipsoidic2D& other, bool flag) const;
  std::vector<PointEllipsoidic2D> intersectArc(const ArcEllipsoidic2D& arc, bool flag) const;
  std::vector<PointEllipsoidic2D> intersectSegLocus(const SegLocusEllipsoidic2D& locus, bool flag) const;
  std::vector<PointEllipsoidic2D> intersectWindSpiral(const WindSpiralEllipsoidic2D& other, bool flag) const;
  std::vector<PointEllipsoidic2D> intersectArcLocus(const ArcLocusEllipsoidic2D& other, bool flag) const;
  std::vector<PointEllipsoidic2D> intersectMovingSpiral(const MovingSpiralEllipsoidic2D& other, bool flag) const;
  std::vector<PointEllipsoidic2D> intersectPolyLine(const PolyLineEllipsoidic2D& other, bool flag) const;
  std::vector<PointEllipsoidic2D> intersectRhumbLine(const RhumbLineEllipsoidic2D& other, bool flag) const;
  std::vector<PointEllipsoidic2D> intersectBufferCurve(const BufferCurveEllipsoidic2D& other, bool flag) const;

  PointEllipsoidic2D nearestPointSegment(const SegmentEllipsoidic2D& other, PointEllipsoidic2D& out) const;
  PointEllipsoidic2D nearestPointArc(const ArcEllipsoidic2D& other, PointEllipsoidic2D& out) const;
  PointEllipsoidic2D nearestPointWindSpiral(const WindSpiralEllipsoidic2D& other, PointEllipsoidic2D& out) const;
  PointEllipsoidic2D nearestPointSegLocus(const SegLocusEllipsoidic2D& other, PointEllipsoidic2D& out) const;
  PointEllipsoidic2D nearestPointArcLocus(const ArcLocusEllipsoidic2D& other, PointEllipsoidic2D& out) const;
  PointEllipsoidic2D nearestPointMovingSpiral(const MovingSpiralEllipsoidic2D& other, PointEllipsoidic2D& out) const;
  PointEllipsoidic2D nearestPointPolyLine(const PolyLineEllipsoidic2D& other, PointEllipsoidic2D& out) const;
  PointEllipsoidic2D nearestPointRhumbLine(const RhumbLineEllipsoidic2D& other, PointEllipsoidic2D& out) const;
  PointEllipsoidic2D nearestPointBufferCurve(const BufferCurveEllipsoidic2D& other, PointEllipsoidic2D& out) const;

  using PointPair = std::pair<PointEllipsoidic2D, PointEllipsoidic2D>;
  PointPair projectSegment(const SegmentEllipsoidic2D& other, PointEllipsoidic2D& out1, PointEllipsoidic2D& out2) const;
  // GeometricException "SegmentEllipsoidic2D::projectArc::Failed." without exactly
  // two bounding records.
  PointPair projectArc(const ArcEllipsoidic2D& arc, PointEllipsoidic2D& out1, PointEllipsoidic2D& out2) const;
  PointPair projectWindSpiral(const WindSpiralEllipsoidic2D& o, PointEllipsoidic2D& a, PointEllipsoidic2D& b) const;
  PointPair projectSegLocus(const SegLocusEllipsoidic2D& o, PointEllipsoidic2D& a, PointEllipsoidic2D& b) const;
  PointPair projectArcLocus(const ArcLocusEllipsoidic2D& o, PointEllipsoidic2D& a, PointEllipsoidic2D& b) const;
  PointPair projectMovingSpiral(const MovingSpiralEllipsoidic2D& o, PointEllipsoidic2D& a, PointEllipsoidic2D& b) const;
  PointPair projectPolyLine(const PolyLineEllipsoidic2D& o, PointEllipsoidic2D& a, PointEllipsoidic2D& b) const;
  PointPair projectBufferCurve(const BufferCurveEllipsoidic2D& o, PointEllipsoidic2D& a, PointEllipsoidic2D& b) const;
  PointPair projectOnArc(const ArcEllipsoidic2D& o, PointEllipsoidic2D& a, PointEllipsoidic2D& b) const;
  PointPair projectOnSegment(const SegmentEllipsoidic2D& o, PointEllipsoidic2D& a, PointEllipsoidic2D& b) const;
  PointPair projectOnWindSpiral(const WindSpiralEllipsoidic2D& o, PointEllipsoidic2D& a, PointEllipsoidic2D& b) const;
  PointPair projectOnSegLocus(const SegLocusEllipsoidic2D& o, PointEllipsoidic2D& a, PointEllipsoidic2D& b) const;
  PointPair projectOnArcLocus(const ArcLocusEllipsoidic2D& o, PointEllipsoidic2D& a, PointEllipsoidic2D& b) const;
  PointPair projectOnMovingSpiral(const MovingSpiralEllipsoidic2D& o, PointEllipsoidic2D& a,
                                  PointEllipsoidic2D& b) const;
  PointPair projectOnPolyLine(const PolyLineEllipsoidic2D& o, PointEllipsoidic2D& a, PointEllipsoidic2D& b) const;
  PointPair projectOnRhumbLine(const RhumbLineEllipsoidic2D& o, PointEllipsoidic2D& a, PointEllipsoidic2D& b) const;
  PointPair projectOnBufferCurve(const BufferCurveEllipsoidic2D& o, PointEllipsoidic2D& a, PointEllipsoidic2D& b) const;
  // projectRhumbLine keeps the default NotImplemented "SegmentEllipsoidic2D::projectRhumbLine":
  // the rhumb line hands that projection to the segment, so one side has to end it.

private:
  void computeBoundingBox();
  std::vector<PointEllipsoidic2D> intersectSegmentOnce(const SegmentEllipsoidic2D& other, bool reversed) const;

  PointEllipsoidic2D m_start;
  double m_startAzimuth = 0.0;
  double m_length = 0.0;
  double m_endAzimuth = 0.0;
  PointEllipsoidic2D m_end;
  BoxEllipsoidic2D m_box;
};

SHAPEKERNEL_EXPORT SegmentEllipsoidic2D makeSegment(const PointEllipsoidic2D& a, const PointEllipsoidic2D& b);
// DegenerateGeometry when length < ellipsoid.tol, then when a equals b.
SHAPEKERNEL_EXPORT SegmentEllipsoidic2D makeSegmentByLength(double length, const PointEllipsoidic2D& a,
                                                            const PointEllipsoidic2D& b);
SHAPEKERNEL_EXPORT SegmentEllipsoidic2D makeSegmentByLength(const LineEllipsoidic2D& line, const double& length);

}  // namespace ShapeKernel
}  // namespace QRN
