#pragma once
// The planar segment from a start point (t = 0) to an end point (t = 1), linear in
// length. An immutable value: box and length are computed by the constructors.
// Comparisons use `tolerance`. Operations that need the direction of a
// zero-length segment throw DegenerateGeometry. Pairs with other kinds that have
// no computation here are handed to the partner with the roles exchanged, or
// throw NotImplemented "SegmentEuclidean2D::<operation>".

#include <ShapeKernel/ShapeKernelExport.h>

#include <ShapeKernel/BoxEuclidean2D.h>
#include <ShapeKernel/CurveDefaults.h>
#include <ShapeKernel/PointEuclidean2D.h>

#include <utility>
#include <vector>

namespace QRN {
namespace ShapeKernel {

class SHAPEKERNEL_EXPORT SegmentEuclidean2D : public details::SegmentDefaults<SegmentEuclidean2D>
{
public:
  using Point = PointEuclidean2D;
  static const wchar_t* className() { return L"SegmentEuclidean2D"; }

  // (0, 0) to (1, 0).
  SegmentEuclidean2D();
  // DegenerateGeometry when a equals b.
  SegmentEuclidean2D(const PointEuclidean2D& a, const PointEuclidean2D& b);
  // From the line's origin over |length| along it (against it for a negative length).
  SegmentEuclidean2D(const LineEuclidean2D& line, const double& length);
  // From a over length towards b; a zero length gives the zero-length segment at a.
  SegmentEuclidean2D(const PointEuclidean2D& a, const double& length, const PointEuclidean2D& b);
  // The zero-length segment at p.
  static SegmentEuclidean2D zeroLength(const PointEuclidean2D& p);

  PointEuclidean2D startPoint() const { return m_start; }
  PointEuclidean2D endPoint() const { return m_end; }
  PointEuclidean2D midPoint() const;
  double length() const { return m_length; }
  BoxEuclidean2D getBoundingBox() const { return m_box; }
  double curvatureAt(double) const { return 0.0; }
  double getChordApproximationError(int) const { return 1.0; }

  PointEuclidean2D evaluateAt(double t) const;
  // Snapped: 0 within tolerance of the start (and before it), 1 near the end.
  double parameterAt(const PointEuclidean2D& p) const;
  bool contains(const PointEuclidean2D& p) const;
  // contains(p), and where it holds parameterAt(p) in t: the same measures from
  // one unit direction.
  bool containsAt(const PointEuclidean2D& p, double& t) const;
  bool isLyingOn(const LineEuclidean2D& line) const;
  // The unclamped foot and its parameter.
  PointEuclidean2D projectPoint(const PointEuclidean2D& p, double& t) const;
  // The nearest point, snapped to the ends within the tolerance.
  PointEuclidean2D nearestPoint(const PointEuclidean2D& p, double& t) const;
  // The same given the carrier's unit direction u, as LineEuclidean2D from the
  // start to the end makes it: for many points of one segment.
  PointEuclidean2D nearestPointAlong(const QRNReal2D& u, const PointEuclidean2D& p, double& t) const;
  // The same of the segment from start to end, of that length (start.distance(end)),
  // without making it: for many chords of one point list.
  static PointEuclidean2D nearestPointAlong(const PointEuclidean2D& start, const PointEuclidean2D& end, double length,
                                            const QRNReal2D& u, const PointEuclidean2D& p, double& t);
  PointEuclidean2D driftTo(const PointEuclidean2D& p, double distance) const;
  LineEuclidean2D tangent(const double& t) const;
  LineEuclidean2D tangent(const PointEuclidean2D& p) const;
  std::vector<PointEuclidean2D> specialPoints() const;
  std::vector<PointEuclidean2D> specialPointsOnCurve() const { return specialPoints(); }

  SegmentEuclidean2D inverse() const;
  SegmentEuclidean2D rotate(const PointEuclidean2D& centre, double angle) const;
  SegmentEuclidean2D translate(const LineEuclidean2D& line, double distance) const;
  // InvalidGeometry for a point off the segment.
  std::vector<SegmentEuclidean2D> split(const std::vector<PointEuclidean2D>& points) const;
  std::vector<QRNReal2D> approxBySegment(double) const;
  // GeometricException "Feature Not Request."
  std::vector<SegmentEuclidean2D> segmentize(double) const;
  // Offset by d, positive to the right of the direction of travel.
  Curve2D parallel(double d) const;
  // The segment that parallel wraps in its handle.
  SegmentEuclidean2D parallelSegment(double d) const;
  Shape2D bufferize(double d) const;

  // 1 when the half line crosses the segment, else 0.
  int intersectRay(const LineEuclidean2D& ray) const;
  // Superposition when the segment lies on the line.
  std::vector<PointEuclidean2D> intersectLine(const LineEuclidean2D& line) const;
  // Superposition for overlying segments (equal, or collinear and overlapping).
  std::vector<PointEuclidean2D> intersectSegment(const SegmentEuclidean2D& other, bool flag) const;
  // intersectSegment with the overlap reported in `overlapping` (no points
  // then) instead of thrown.
  std::vector<PointEuclidean2D> crossingsOrOverlap(const SegmentEuclidean2D& other, bool& overlapping) const;
  // The same without a list: the number of points (0 or 1), the point in `point`.
  int crossingOrOverlap(const SegmentEuclidean2D& other, bool& overlapping, PointEuclidean2D& point) const;
  // As intersectSegment, but a collinear overlap gives its two end points.
  std::vector<PointEuclidean2D> getFullIntersection(const SegmentEuclidean2D& other, bool flag) const;
  std::vector<PointEuclidean2D> intersectSegLocus(const SegLocusEuclidean2D& locus, bool flag) const;
  std::vector<PointEuclidean2D> intersectArc(const ArcEuclidean2D& other, bool flag) const;
  std::vector<PointEuclidean2D> intersectWindSpiral(const WindSpiralEuclidean2D& other, bool flag) const;
  std::vector<PointEuclidean2D> intersectArcLocus(const ArcLocusEuclidean2D& other, bool flag) const;
  std::vector<PointEuclidean2D> intersectMovingSpiral(const MovingSpiralEuclidean2D& other, bool flag) const;
  std::vector<PointEuclidean2D> intersectPolyLine(const PolyLineEuclidean2D& other, bool flag) const;
  std::vector<PointEuclidean2D> intersectRhumbLine(const RhumbLineEuclidean2D& other, bool flag) const;
  std::vector<PointEuclidean2D> intersectBufferCurve(const BufferCurveEuclidean2D& other, bool flag) const;

  // The point of this segment nearest to the other curve; out gets the other's point.
  PointEuclidean2D nearestPointSegment(const SegmentEuclidean2D& other, PointEuclidean2D& out) const;
  PointEuclidean2D nearestPointArc(const ArcEuclidean2D& other, PointEuclidean2D& out) const;
  PointEuclidean2D nearestPointWindSpiral(const WindSpiralEuclidean2D& other, PointEuclidean2D& out) const;
  PointEuclidean2D nearestPointSegLocus(const SegLocusEuclidean2D& other, PointEuclidean2D& out) const;
  PointEuclidean2D nearestPointArcLocus(const ArcLocusEuclidean2D& other, PointEuclidean2D& out) const;
  PointEuclidean2D nearestPointMovingSpiral(const MovingSpiralEuclidean2D& other, PointEuclidean2D& out) const;
  PointEuclidean2D nearestPointPolyLine(const PolyLineEuclidean2D& other, PointEuclidean2D& out) const;
  PointEuclidean2D nearestPointRhumbLine(const RhumbLineEuclidean2D& other, PointEuclidean2D& out) const;
  PointEuclidean2D nearestPointBufferCurve(const BufferCurveEuclidean2D& other, PointEuclidean2D& out) const;

  // The other segment's ends projected on this one, in this segment's order; out1
  // and out2 get the matching ends of the other.
  std::pair<PointEuclidean2D, PointEuclidean2D> projectSegment(const SegmentEuclidean2D& other, PointEuclidean2D& out1,
                                                               PointEuclidean2D& out2) const;

private:
  SegmentEuclidean2D(const PointEuclidean2D& a, const PointEuclidean2D& b, bool checked);

  PointEuclidean2D m_start;
  PointEuclidean2D m_end;
  BoxEuclidean2D m_box;
  double m_length = 0.0;
};

// DegenerateGeometry when length < tolerance, then when a equals b.
SHAPEKERNEL_EXPORT SegmentEuclidean2D makeSegment(const PointEuclidean2D& a, const PointEuclidean2D& b);
SHAPEKERNEL_EXPORT SegmentEuclidean2D makeSegmentByLength(double length, const PointEuclidean2D& a,
                                                          const PointEuclidean2D& b);
SHAPEKERNEL_EXPORT SegmentEuclidean2D makeSegmentByLength(const LineEuclidean2D& line, const double& length);

}  // namespace ShapeKernel
}  // namespace QRN
