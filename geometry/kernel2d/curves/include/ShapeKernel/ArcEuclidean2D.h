#pragma once
// The planar circular arc, or a whole circle. Inside, angles are polar radians
// counter-clockwise from +x and the stored sweep is counter-clockwise positive;
// at the interface, azimuths and sweeps are degrees clockwise from north
// (sweepAngle() = -sweep in degrees). The parameter t runs linearly in angle from
// the start (0) to the end (1). An immutable value: box and length are computed
// by the constructors. Comparisons use `tolerance`.

#include <ShapeKernel/ShapeKernelExport.h>

#include <ShapeKernel/BoxEuclidean2D.h>
#include <ShapeKernel/CurveDefaults.h>
#include <ShapeKernel/LineEuclidean2D.h>
#include <ShapeKernel/PointEuclidean2D.h>
#include <ShapeKernel/SegmentEuclidean2D.h>

#include <optional>
#include <utility>
#include <vector>

namespace QRN {
namespace ShapeKernel {

class SHAPEKERNEL_EXPORT ArcEuclidean2D : public details::ArcDefaults<ArcEuclidean2D>
{
public:
  using Point = PointEuclidean2D;
  static const wchar_t* className() { return L"ArcEuclidean2D"; }

  // The upper half of the unit circle about (0, 0), counter-clockwise.
  ArcEuclidean2D();
  // Centre at the line's origin, start point in the line's direction; sweep in
  // degrees, clockwise positive, within [-360, 360] and not 0.
  ArcEuclidean2D(const LineEuclidean2D& line, double radius, double sweepDegrees);
  // Between two points; a positive radius puts the centre right of p1 -> p2.
  ArcEuclidean2D(const PointEuclidean2D& p1, const PointEuclidean2D& p2, double signedRadius, bool clockWise);
  // About a centre from start to end; the end must lie on the circle.
  ArcEuclidean2D(const PointEuclidean2D& centre, const PointEuclidean2D& start, const PointEuclidean2D& end,
                 bool clockWise);
  // Through three points, in their order.
  ArcEuclidean2D(const PointEuclidean2D& start, const PointEuclidean2D& middle, const PointEuclidean2D& end);
  // The circle starting due north of the centre.
  ArcEuclidean2D(const PointEuclidean2D& centre, double radius, bool clockWise);
  // The circle about the line's origin starting in the line's direction.
  ArcEuclidean2D(double radius, bool clockWise, const LineEuclidean2D& line);

  PointEuclidean2D centerPoint() const { return m_center; }
  double radius() const { return m_radius; }
  double length() const { return m_length; }
  bool isCircle() const { return m_isCircle; }
  bool clockWise() const { return m_sweepRad <= 0.0; }
  // Degrees, clockwise positive.
  double sweepAngle() const;
  // The start point's azimuth from the centre, degrees in [0, 360).
  double startAngle() const;
  // From the centre towards the start point.
  LineEuclidean2D centerDir() const;
  BoxEuclidean2D getBoundingBox() const { return m_box; }
  PointEuclidean2D startPoint() const { return m_start; }
  PointEuclidean2D midPoint() const { return evaluateAt(0.5); }
  PointEuclidean2D endPoint() const { return m_end; }
  double curvatureAt(double) const { return 1.0 / m_radius; }
  // The stored angles, radians counter-clockwise.
  double startRad() const { return m_startRad; }
  double sweepRad() const { return m_sweepRad; }

  // Not clamped.
  PointEuclidean2D evaluateAt(double t) const;
  // The angle from the start in the arc's sense over the sweep, not clamped;
  // InvalidGeometry for the centre.
  double parameterAt(const PointEuclidean2D& p) const;
  bool contains(const PointEuclidean2D& p) const;
  bool isLyingOn(const LineEuclidean2D& line) const;
  // Lines with the direction of travel; DegenerateGeometry for the centre.
  LineEuclidean2D tangent(const double& t) const;
  LineEuclidean2D tangent(const PointEuclidean2D& p) const;
  // The radial projection on the full circle; DegenerateGeometry for the centre.
  PointEuclidean2D projectPoint(const PointEuclidean2D& p, double& t) const;
  // The radial projection, or the end nearer to it outside the arc.
  PointEuclidean2D nearestPoint(const PointEuclidean2D& p, double& t) const;
  // p's angular position moved by the arc length d, clockwise for positive d.
  PointEuclidean2D driftTo(const PointEuclidean2D& p, double d) const;
  PointEuclidean2D angleDriftTo(const PointEuclidean2D& p, double angleDegrees) const;
  std::vector<PointEuclidean2D> specialPoints() const;
  std::vector<PointEuclidean2D> specialPointsOnCurve() const;

  ArcEuclidean2D inverse() const;
  // Clockwise by the angle in degrees; a full turn stays a circle.
  ArcEuclidean2D rotate(const PointEuclidean2D& centre, double angle) const;
  ArcEuclidean2D translate(const LineEuclidean2D& line, double distance) const;
  // InvalidGeometry for a point off the arc; a circle is opened at the first point.
  std::vector<ArcEuclidean2D> split(const std::vector<PointEuclidean2D>& points) const;
  // The concentric arc offset by d to the right of travel (circles too).
  Curve2D parallel(double d) const;
  Shape2D bufferize(double d) const;
  std::vector<QRNReal2D> approxBySegment(double maxDistance) const;
  std::vector<SegmentEuclidean2D> segmentize(double maxDistance) const;
  double getChordApproximationError(int chords) const;
  // The arc ArcEuclidean2D(p1, p2, signedRadius, clockWise), or nothing and its
  // segmentize(maxError) in segments where its chord error over `chords` chords
  // is below maxError: only an arc kept gets its box. Throws as that
  // constructor does.
  static std::optional<ArcEuclidean2D> unlessFlattened(const PointEuclidean2D& p1, const PointEuclidean2D& p2,
                                                       double signedRadius, bool clockWise, int chords,
                                                       double maxError, std::vector<SegmentEuclidean2D>& segments);

  // Points of the infinite line on the arc, along the line.
  std::vector<PointEuclidean2D> intersectLine(const LineEuclidean2D& line) const;
  // Crossings of the half line; a touch counts twice.
  int intersectRay(const LineEuclidean2D& ray) const;
  std::vector<PointEuclidean2D> intersectSegment(const SegmentEuclidean2D& other, bool flag) const;
  // Superposition for overlapping arcs of one circle.
  std::vector<PointEuclidean2D> intersectArc(const ArcEuclidean2D& other, bool flag) const;
  std::vector<PointEuclidean2D> intersectSegLocus(const SegLocusEuclidean2D& locus, bool flag) const;
  std::vector<PointEuclidean2D> intersectWindSpiral(const WindSpiralEuclidean2D& other, bool flag) const;
  std::vector<PointEuclidean2D> intersectArcLocus(const ArcLocusEuclidean2D& other, bool flag) const;
  std::vector<PointEuclidean2D> intersectMovingSpiral(const MovingSpiralEuclidean2D& other, bool flag) const;
  std::vector<PointEuclidean2D> intersectPolyLine(const PolyLineEuclidean2D& other, bool flag) const;
  std::vector<PointEuclidean2D> intersectRhumbLine(const RhumbLineEuclidean2D& other, bool flag) const;
  std::vector<PointEuclidean2D> intersectBufferCurve(const BufferCurveEuclidean2D& other, bool flag) const;

  // The point of this arc nearest to the other curve; out gets the other's point.
  PointEuclidean2D nearestPointSegment(const SegmentEuclidean2D& other, PointEuclidean2D& out) const;
  PointEuclidean2D nearestPointArc(const ArcEuclidean2D& other, PointEuclidean2D& out) const;
  PointEuclidean2D nearestPointWindSpiral(const WindSpiralEuclidean2D& other, PointEuclidean2D& out) const;
  PointEuclidean2D nearestPointSegLocus(const SegLocusEuclidean2D& other, PointEuclidean2D& out) const;
  PointEuclidean2D nearestPointArcLocus(const ArcLocusEuclidean2D& other, PointEuclidean2D& out) const;
  PointEuclidean2D nearestPointMovingSpiral(const MovingSpiralEuclidean2D& other, PointEuclidean2D& out) const;
  PointEuclidean2D nearestPointPolyLine(const PolyLineEuclidean2D& other, PointEuclidean2D& out) const;
  PointEuclidean2D nearestPointRhumbLine(const RhumbLineEuclidean2D& other, PointEuclidean2D& out) const;
  PointEuclidean2D nearestPointBufferCurve(const BufferCurveEuclidean2D& other, PointEuclidean2D& out) const;

  // The segment's ends projected on this arc, in this arc's order; out1 and out2
  // get the matching segment ends.
  std::pair<PointEuclidean2D, PointEuclidean2D> projectSegment(const SegmentEuclidean2D& other, PointEuclidean2D& out1,
                                                               PointEuclidean2D& out2) const;
  std::pair<PointEuclidean2D, PointEuclidean2D> projectOnSegment(const SegmentEuclidean2D& other,
                                                                 PointEuclidean2D& out1, PointEuclidean2D& out2) const;

  // Tangencies, on the full circle. Each list comes in a fixed order that
  // callers index into.
  // [where travel points at p, where the backward tangent passes p]; [p] on the
  // circle; empty inside.
  std::vector<PointEuclidean2D> tangentTowardsPoint(const PointEuclidean2D& p) const;
  // [travel along the line, travel against it].
  std::vector<PointEuclidean2D> tangencyPointsOfParallel(const LineEuclidean2D& line) const;
  LineEuclidean2D tangencyLineOfParallel(const LineEuclidean2D& line) const;
  SegmentEuclidean2D tangencySegmentAtFixedAngle(const LineEuclidean2D& line, double angleDegrees) const;
  // [this circle -> other, other -> this circle], duplicates removed.
  std::vector<SegmentEuclidean2D> tangencySegmentsTowardsArc(const ArcEuclidean2D& other) const;
  // [clockwise, counter-clockwise] per centre, the centre left of C1 -> C2 first.
  std::vector<ArcEuclidean2D> tangencyArcsTowardsArc(const ArcEuclidean2D& other, double radius) const;
  std::vector<ArcEuclidean2D> externalArcsTowardsArc(const ArcEuclidean2D& other, double radius) const;
  std::vector<PointEuclidean2D> arcTangentTowardsPoint(const PointEuclidean2D& p, double radius) const;

  // The circle point at m_startRad + a.
  PointEuclidean2D evaluateAtSweepRad(double a) const;
  // The signed angle from the start, in the window centred on the arc's middle.
  double parameterAtSweepRad(const PointEuclidean2D& p) const;
  bool containsPointAtAngleRad(double angle, double tol) const;

private:
  // Centre, radius, start azimuth and sweep in degrees.
  ArcEuclidean2D(const PointEuclidean2D& centre, double radius, double startAzimuth, double sweepDegrees);
  // Radius, start and sweep in radians, centre; the sweep is not range checked.
  ArcEuclidean2D(double radius, double startRad, double sweepRad, const PointEuclidean2D& centre);

  struct Unfinished
  {
  };
  // Without centre, sweep, box or ends: the caller sets them and finishes.
  explicit ArcEuclidean2D(Unfinished) {}
  // Centre, radius, start and sweep of the arc between two points (the public
  // constructor's), no box.
  void setBetween(const PointEuclidean2D& p1, const PointEuclidean2D& p2, double signedRadius, bool clockWise);
  void finish();
  // f(point) for each point of approxBySegment, in order, without the list.
  template <class F>
  void visitApproximation(double maxDistance, const F& f) const;
  // segmentize into a list of the caller's, which it replaces.
  void segmentizeInto(double maxDistance, std::vector<SegmentEuclidean2D>& pieces) const;
  bool isUnderDist(double a0, double a1, double maxDistance) const;
  void breakArc(double a0, double a1, double maxDistance, std::vector<double>& list, int level) const;

  PointEuclidean2D m_center;
  double m_radius = 1.0;
  double m_startRad = 0.0;
  double m_sweepRad = 0.0;
  BoxEuclidean2D m_box;
  double m_length = 0.0;
  bool m_isCircle = false;
  // evaluateAt(0) and evaluateAt(1), asked far more often than the arc is made.
  PointEuclidean2D m_start, m_end;
};

// [0, 2pi).
SHAPEKERNEL_EXPORT double normalizeAngle(double x);
// v turned counter-clockwise by a radians.
SHAPEKERNEL_EXPORT QRNReal2D rotateVector(const QRNReal2D& v, double a);

// Removes, in place, every segment equal to an earlier one; the order stays.
SHAPEKERNEL_EXPORT void removeDuplicateSegments(std::vector<SegmentEuclidean2D>& segments);
SHAPEKERNEL_EXPORT void removeDuplicateSegments(std::vector<SegmentEllipsoidic2D>& segments);

SHAPEKERNEL_EXPORT ArcEuclidean2D makeArc(const LineEuclidean2D& line, double radius, double sweepDegrees);
SHAPEKERNEL_EXPORT ArcEuclidean2D makeArc(const PointEuclidean2D& start, const PointEuclidean2D& middle,
                                          const PointEuclidean2D& end);
SHAPEKERNEL_EXPORT ArcEuclidean2D makeArc(const PointEuclidean2D& center, const PointEuclidean2D& start,
                                          const PointEuclidean2D& end, bool clockWise);
SHAPEKERNEL_EXPORT ArcEuclidean2D makeArc(const PointEuclidean2D& p1, const PointEuclidean2D& p2, double signedRadius,
                                          bool clockWise);
SHAPEKERNEL_EXPORT ArcEuclidean2D makeCircle(const PointEuclidean2D& center, double radius, bool clockWise);
SHAPEKERNEL_EXPORT ArcEuclidean2D makeCircle(const LineEuclidean2D& line, double radius, bool clockWise);
SHAPEKERNEL_EXPORT ArcEuclidean2D makeArc(const PointEuclidean2D& center, const PointEuclidean2D& start,
                                          double sweepDegrees);
// A positive length turns clockwise.
SHAPEKERNEL_EXPORT ArcEuclidean2D makeArcByLength(const PointEuclidean2D& center, const PointEuclidean2D& start,
                                                  const double& length);
// Leaves the line's origin along the line, turning to the side of the sweep.
SHAPEKERNEL_EXPORT ArcEuclidean2D makeArcAtTangent(const LineEuclidean2D& line, double radius, double sweepDegrees);
// Leaves the line's origin along the line and ends at the point.
SHAPEKERNEL_EXPORT ArcEuclidean2D makeArc(const LineEuclidean2D& line, const PointEuclidean2D& end);
// The fillet from l1 to l2.
SHAPEKERNEL_EXPORT ArcEuclidean2D makeArc(const LineEuclidean2D& l1, const LineEuclidean2D& l2, double radius,
                                          bool clockWise);
// The fillet between the lines through each locus's end points.
SHAPEKERNEL_EXPORT ArcEuclidean2D makeArc(const SegLocusEuclidean2D& s1, const SegLocusEuclidean2D& s2, double radius,
                                          bool clockWise);
// About the centre from its foot on l1 to its foot on l2.
SHAPEKERNEL_EXPORT ArcEuclidean2D makeArc(const LineEuclidean2D& l1, const LineEuclidean2D& l2,
                                          const PointEuclidean2D& center);
SHAPEKERNEL_EXPORT ArcEuclidean2D makeArcFromFirstOrigin(const LineEuclidean2D& l1, const LineEuclidean2D& l2);
SHAPEKERNEL_EXPORT ArcEuclidean2D makeArcToSecondOrigin(const LineEuclidean2D& l1, const LineEuclidean2D& l2);
// About the centre from the start to where travel takes the line's direction.
SHAPEKERNEL_EXPORT ArcEuclidean2D makeArc(const PointEuclidean2D& center, const PointEuclidean2D& start,
                                          bool clockWise, const LineEuclidean2D& direction);
// Radius |d|, ending tangentially on the line, meeting the circle of radius |a|
// about p at right angles.
SHAPEKERNEL_EXPORT ArcEuclidean2D makeArc(const LineEuclidean2D& line, const PointEuclidean2D& p, double a, double d,
                                          bool clockWise);

}  // namespace ShapeKernel
}  // namespace QRN
