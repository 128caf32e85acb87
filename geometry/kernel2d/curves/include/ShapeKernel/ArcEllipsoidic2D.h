#pragma once
// The arc on the ellipsoid: the points at one geodesic distance (metres) from a
// centre, from a start azimuth through a signed sweep. Azimuths are radians
// clockwise from north inside and degrees at the interface; a positive sweep
// turns clockwise. The parameter t runs linearly in azimuth from the start (0)
// to the end (1). An immutable value: length and box are computed by the
// constructors. The rhumb-line nearest point and projections throw
// NotImplemented "ArcEllipsoidic2D::<operation>".

#include <ShapeKernel/ShapeKernelExport.h>

#include <ShapeKernel/BoundaryEllipsoidic.h>
#include <ShapeKernel/BoxEllipsoidic2D.h>
#include <ShapeKernel/CurveDefaults.h>
#include <ShapeKernel/LineEllipsoidic2D.h>
#include <ShapeKernel/PointEllipsoidic2D.h>
#include <ShapeKernel/SegmentEllipsoidic2D.h>

#include <utility>
#include <vector>

namespace QRN {
namespace ShapeKernel {

class SHAPEKERNEL_EXPORT ArcEllipsoidic2D : public details::ArcDefaults<ArcEllipsoidic2D>, public BoundaryEllipsoidic
{
public:
  using Point = PointEllipsoidic2D;
  static const wchar_t* className() { return L"ArcEllipsoidic2D"; }

  // Centre (0, 0), radius 1 m, start 0, sweep pi.
  ArcEllipsoidic2D();
  ArcEllipsoidic2D(const ArcEllipsoidic2D&) = default;
  ArcEllipsoidic2D& operator=(const ArcEllipsoidic2D&) = default;
  // Centre at the line's origin, starting at its azimuth; sweep in degrees,
  // clockwise positive, brought into [-360, 0) or (0, 360].
  ArcEllipsoidic2D(const LineEllipsoidic2D& centreDir, double radius, double sweepDegrees);
  // About a centre from start to end; the end must lie at the start's distance.
  ArcEllipsoidic2D(const PointEllipsoidic2D& centre, const PointEllipsoidic2D& start, const PointEllipsoidic2D& end,
                   bool clockWise);
  // From p1 through p2 to p3.
  ArcEllipsoidic2D(const PointEllipsoidic2D& p1, const PointEllipsoidic2D& p2, const PointEllipsoidic2D& p3);
  // Between two points; a positive radius puts the centre right of start -> end.
  ArcEllipsoidic2D(const PointEllipsoidic2D& start, const PointEllipsoidic2D& end, double radius, bool clockWise);
  // The circle starting due east of the centre.
  ArcEllipsoidic2D(const PointEllipsoidic2D& centre, double radius, bool clockWise);
  // The circle about the line's origin starting at its azimuth.
  ArcEllipsoidic2D(double radius, bool clockWise, const LineEllipsoidic2D& centreDir);

  PointEllipsoidic2D centerPoint() const { return m_center; }
  double radius() const { return m_radius; }
  // Degrees, not wrapped.
  double startAngle() const;
  double sweepAngle() const;
  double length() const { return m_length; }
  BoxEllipsoidic2D getBoundingBox() const { return m_boundingBox; }
  bool isCircle() const { return m_isCircle; }
  bool clockWise() const { return m_sweepAngle >= 0.0; }
  LineEllipsoidic2D centerDir() const;
  double curvatureAt(double) const { return 1.0 / m_radius; }
  // The stored angles, radians.
  double startRad() const { return m_startAngle; }
  double sweepRad() const { return m_sweepAngle; }

  // Not clamped.
  PointEllipsoidic2D evaluateAt(double t) const;
  PointEllipsoidic2D startPoint() const { return evaluateAt(0.0); }
  PointEllipsoidic2D midPoint() const { return evaluateAt(0.5); }
  PointEllipsoidic2D endPoint() const { return evaluateAt(1.0); }
  std::vector<PointEllipsoidic2D> specialPointsOnCurve() const;
  std::vector<PointEllipsoidic2D> specialPoints() const;
  // The turned angle from the start over the sweep, not clamped; InvalidGeometry
  // for the centre.
  double parameterAt(const PointEllipsoidic2D& p) const;
  bool contains(const PointEllipsoidic2D& p) const;
  bool isLyingOn(const LineEllipsoidic2D& line) const;
  // Lines with the direction of travel; DegenerateGeometry for the centre.
  LineEllipsoidic2D tangent(const PointEllipsoidic2D& p) const;
  LineEllipsoidic2D tangent(const double& t) const;
  // The foot on the full circle.
  PointEllipsoidic2D projectPoint(const PointEllipsoidic2D& p, double& t) const;
  // The foot, or the end nearer to it outside the arc.
  PointEllipsoidic2D nearestPoint(const PointEllipsoidic2D& p, double& t) const;
  // InvalidGeometry for a point off the arc; a positive angle turns clockwise.
  PointEllipsoidic2D angleDriftTo(const PointEllipsoidic2D& p, double angleDegrees) const;
  PointEllipsoidic2D driftTo(const PointEllipsoidic2D& p, double distance) const;

  ArcEllipsoidic2D inverse() const;
  // Clockwise by the angle in degrees about the point.
  ArcEllipsoidic2D rotate(const PointEllipsoidic2D& centre, double angle) const;
  // Every point carried by the distance along the line transported to it.
  ArcEllipsoidic2D translate(const LineEllipsoidic2D& line, double distance) const;
  // The arc about the same centre offset by d to the right of travel (circles too).
  Curve2D parallel(double d) const;
  Shape2D bufferize(double d) const;
  std::vector<QRNReal2D> approxBySegment(double maxDeviation) const;
  std::vector<SegmentEllipsoidic2D> segmentize(double maxDeviation) const;
  double getChordApproximationError(int pieces) const;
  // InvalidGeometry for a point off the arc; a circle is reopened at the first point.
  std::vector<ArcEllipsoidic2D> split(const std::vector<PointEllipsoidic2D>& points) const;

  // Points of the whole geodesic on the arc, in the engine's order.
  std::vector<PointEllipsoidic2D> intersectLine(const LineEllipsoidic2D& line) const;
  // Crossings of the half geodesic from the line's origin.
  int intersectRay(const LineEllipsoidic2D& ray) const;
  std::vector<PointEllipsoidic2D> intersectArc(const ArcEllipsoidic2D& other, bool flag) const;
  std::vector<PointEllipsoidic2D> intersectSegment(const SegmentEllipsoidic2D& other, bool flag) const;
  std::vector<PointEllipsoidic2D> intersectWindSpiral(const WindSpiralEllipsoidic2D& other, bool flag) const;
  std::vector<PointEllipsoidic2D> intersectSegLocus(const SegLocusEllipsoidic2D& other, bool flag) const;
  std::vector<PointEllipsoidic2D> intersectArcLocus(const ArcLocusEllipsoidic2D& other, bool flag) const;
  std::vector<PointEllipsoidic2D> intersectPolyLine(const PolyLineEllipsoidic2D& other, bool flag) const;
  std::vector<PointEllipsoidic2D> intersectRhumbLine(const RhumbLineEllipsoidic2D& other, bool flag) const;
  std::vector<PointEllipsoidic2D> intersectBufferCurve(const BufferCurveEllipsoidic2D& other, bool flag) const;
  std::vector<PointEllipsoidic2D> intersectMovingSpiral(const MovingSpiralEllipsoidic2D& other, bool flag) const;

  // The point of this arc nearest to the other curve; out gets the other's
  // point. A crossing answers its last point for both. DegenerateGeometry when
  // the radial refinement starts from a point at the centre.
  // nearestPointRhumbLine stays NotImplemented "ArcEllipsoidic2D::nearestPointRhumbLine".
  PointEllipsoidic2D nearestPointSegment(const SegmentEllipsoidic2D& other, PointEllipsoidic2D& out) const;
  PointEllipsoidic2D nearestPointArc(const ArcEllipsoidic2D& other, PointEllipsoidic2D& out) const;
  PointEllipsoidic2D nearestPointWindSpiral(const WindSpiralEllipsoidic2D& other, PointEllipsoidic2D& out) const;
  PointEllipsoidic2D nearestPointSegLocus(const SegLocusEllipsoidic2D& other, PointEllipsoidic2D& out) const;
  PointEllipsoidic2D nearestPointArcLocus(const ArcLocusEllipsoidic2D& other, PointEllipsoidic2D& out) const;
  PointEllipsoidic2D nearestPointMovingSpiral(const MovingSpiralEllipsoidic2D& other, PointEllipsoidic2D& out) const;
  PointEllipsoidic2D nearestPointPolyLine(const PolyLineEllipsoidic2D& other, PointEllipsoidic2D& out) const;
  PointEllipsoidic2D nearestPointBufferCurve(const BufferCurveEllipsoidic2D& other, PointEllipsoidic2D& out) const;

  // project<Kind>: the other curve projected onto this arc; projectOn<Kind>: this
  // arc projected onto the other curve. Both answer this arc's two bounding
  // points in this arc's order and put the matching points of the other curve
  // into out1 and out2. Both rhumb-line forms stay NotImplemented
  // ("ArcEllipsoidic2D::projectRhumbLine", "ArcEllipsoidic2D::projectOnRhumbLine"):
  // neither the arc nor the rhumb line computes that pair.
  using PointPair = std::pair<PointEllipsoidic2D, PointEllipsoidic2D>;
  PointPair projectSegment(const SegmentEllipsoidic2D& other, PointEllipsoidic2D& out1, PointEllipsoidic2D& out2) const;
  // Bounded where the geodesics through this centre touch the other circle; with
  // this centre inside it, by the generic projection (feet on the full circle).
  PointPair projectArc(const ArcEllipsoidic2D& other, PointEllipsoidic2D& out1, PointEllipsoidic2D& out2) const;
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
  PointPair projectOnBufferCurve(const BufferCurveEllipsoidic2D& o, PointEllipsoidic2D& a, PointEllipsoidic2D& b) const;

  // Tangencies, on the full circle unless said otherwise. The orders are fixed:
  // the arc loci index into them.
  // Where the geodesics through p touch the circle, in the engine's order, the
  // two swapped for a clockwise arc; [p] on the circle, empty inside.
  std::vector<PointEllipsoidic2D> tangentTowardsPoint(const PointEllipsoidic2D& p) const;
  // Where the circle's tangents run along the line's azimuth, in the engine's order.
  std::vector<PointEllipsoidic2D> tangencyPointsOfParallel(const LineEllipsoidic2D& line) const;
  // The tangent running within 15 degrees of the line's direction;
  // InvalidGeometry when none does.
  LineEllipsoidic2D tangencyLineOfParallel(const LineEllipsoidic2D& line) const;
  // From the circle, leaving it forwards, to the line, meeting it under
  // angleDegrees; DegenerateGeometry when no tangent does.
  SegmentEllipsoidic2D tangencySegmentAtFixedAngle(const LineEllipsoidic2D& line, double angleDegrees) const;
  // The tangents running with both arcs' directions: [this -> other (reverse
  // engine order), other -> this (engine order)], repeats removed.
  std::vector<SegmentEllipsoidic2D> tangencySegmentsTowardsArc(const ArcEllipsoidic2D& other) const;
  // Arcs of |radius| touching both circles: [clockwise, counter-clockwise] per
  // centre, the centre left of this centre -> other centre first.
  std::vector<ArcEllipsoidic2D> tangencyArcsTowardsArc(const ArcEllipsoidic2D& other, double radius) const;
  // Arcs of the radius enclosing and touching both circles, paired as above;
  // GeometricException "ArcEllipsoidic2D::externalArcsTowardsArc failed" when a
  // touch point is missing.
  std::vector<ArcEllipsoidic2D> externalArcsTowardsArc(const ArcEllipsoidic2D& other, double radius) const;
  // Where an arc of the radius through p touches the circle: one entry per
  // engine solution, placed by where p lies seen from the touching arc's centre:
  // entry 1 when p is turned from the touch point in this arc's own sense
  // (clockwise for a clockwise arc), entry 0 otherwise; entries no solution
  // reaches stay (0, 0).
  std::vector<PointEllipsoidic2D> arcTangentTowardsPoint(const PointEllipsoidic2D& p, double radius) const;

  PointEllipsoidic2D BoundaryEllipsoidic_centerPoint() const override { return m_center; }
  double BoundaryEllipsoidic_radius() const override { return m_radius; }
  std::vector<PointEllipsoidic2D> BoundaryEllipsoidic_tangencyPointsOfParallel(
    const LineEllipsoidic2D& line) const override;
  std::vector<PointEllipsoidic2D> BoundaryEllipsoidic_tangentTowardsPoint(const PointEllipsoidic2D& p) const override;
  std::vector<PointEllipsoidic2D> BoundaryEllipsoidic_intersectLine(const LineEllipsoidic2D& line) const override;
  LineEllipsoidic2D BoundaryEllipsoidic_tangent(const PointEllipsoidic2D& p) const override { return tangent(p); }

private:
  // Degrees: start wrapped into [0, 360], sweep brought into range.
  ArcEllipsoidic2D(const PointEllipsoidic2D& centre, double radius, double startDegrees, double sweepDegrees);
  // Radians, stored unchanged; DegenerateGeometry for a zero sweep.
  ArcEllipsoidic2D(double radius, double startRad, double sweepRad, const PointEllipsoidic2D& centre);

  // -1 for a clockwise (positive) sweep, +1 otherwise: the engine's turning code.
  int turning() const { return m_sweepAngle > 0.0 ? -1 : 1; }
  PointEllipsoidic2D pointAtAzimuth(double azimuth) const;
  double azimuthOf(const PointEllipsoidic2D& p) const;
  void finish();
  bool isUnderDist(double t0, double t1, double maxDeviation) const;
  void breakArc(double t0, double t1, double maxDeviation, std::vector<double>& params, int depth) const;

  PointEllipsoidic2D m_center;
  double m_radius = 1.0;
  double m_startAngle = 0.0;
  double m_sweepAngle = 0.0;
  BoxEllipsoidic2D m_boundingBox;
  double m_length = 0.0;
  bool m_isCircle = false;
};

}  // namespace ShapeKernel
}  // namespace QRN

namespace QRN {
namespace ShapeKernel {

SHAPEKERNEL_EXPORT ArcEllipsoidic2D makeArc(const LineEllipsoidic2D& centreDir, double radius, double sweepDegrees);
SHAPEKERNEL_EXPORT ArcEllipsoidic2D makeArc(const PointEllipsoidic2D& p1, const PointEllipsoidic2D& p2,
                                            const PointEllipsoidic2D& p3);
SHAPEKERNEL_EXPORT ArcEllipsoidic2D makeArc(const PointEllipsoidic2D& centre, const PointEllipsoidic2D& start,
                                            const PointEllipsoidic2D& end, bool clockWise);
SHAPEKERNEL_EXPORT ArcEllipsoidic2D makeArc(const PointEllipsoidic2D& start, const PointEllipsoidic2D& end,
                                            double radius, bool clockWise);
SHAPEKERNEL_EXPORT ArcEllipsoidic2D makeCircle(const PointEllipsoidic2D& centre, double radius, bool clockWise);
SHAPEKERNEL_EXPORT ArcEllipsoidic2D makeCircle(const LineEllipsoidic2D& centreDir, double radius, bool clockWise);
// The sweep in degrees is brought into [-360, 0) or (0, 360].
SHAPEKERNEL_EXPORT ArcEllipsoidic2D makeArc(const PointEllipsoidic2D& centre, const PointEllipsoidic2D& start,
                                            double sweepDegrees);
// Leaves the line's origin along the line and ends at the point.
SHAPEKERNEL_EXPORT ArcEllipsoidic2D makeArc(const LineEllipsoidic2D& tangent, const PointEllipsoidic2D& end);
// The fillet from the first geodesic to the second, its centre right of the
// first for a clockwise arc; InvalidGeometry when the engine finds none.
SHAPEKERNEL_EXPORT ArcEllipsoidic2D makeArc(const LineEllipsoidic2D& first, const LineEllipsoidic2D& second,
                                            double radius, bool clockWise);
// About the centre from its foot on the first line to its foot on the second,
// counter-clockwise when the second foot lies left of the first line;
// InvalidGeometry when it lies on it.
SHAPEKERNEL_EXPORT ArcEllipsoidic2D makeArc(const LineEllipsoidic2D& first, const LineEllipsoidic2D& second,
                                            const PointEllipsoidic2D& centre);
// Touching the first line at its origin and the second line (or, for
// ToSecondOrigin, the first line and ending at the second's origin);
// InvalidGeometry when the engine finds no centre.
SHAPEKERNEL_EXPORT ArcEllipsoidic2D makeArcFromFirstOrigin(const LineEllipsoidic2D& first,
                                                           const LineEllipsoidic2D& second);
SHAPEKERNEL_EXPORT ArcEllipsoidic2D makeArcToSecondOrigin(const LineEllipsoidic2D& first,
                                                          const LineEllipsoidic2D& second);
// About the centre from the start until travel runs along the line's direction;
// InvalidGeometry for a start at the centre or no such tangent.
SHAPEKERNEL_EXPORT ArcEllipsoidic2D makeArc(const PointEllipsoidic2D& centre, const PointEllipsoidic2D& start,
                                            bool clockWise, const LineEllipsoidic2D& parallel);
// Radius |radius|: leaves tangentially the end of a geodesic of |distance| from
// the point and ends touching the line, its centre left of the line for a
// positive radius (a negative distance turns the line round and exchanges the
// side).
SHAPEKERNEL_EXPORT ArcEllipsoidic2D makeArc(const LineEllipsoidic2D& line, const PointEllipsoidic2D& point,
                                            double distance, double radius, bool clockWise);
// Leaves the line's origin along the line, turning to the side of the sweep.
SHAPEKERNEL_EXPORT ArcEllipsoidic2D makeArcAtTangent(const LineEllipsoidic2D& tangent, double radius,
                                                     double sweepDegrees);
// The fillet of the radius touching both loci, from its point on the first to
// its point on the second; InvalidGeometry when the engine finds none.
SHAPEKERNEL_EXPORT ArcEllipsoidic2D makeArc(const SegLocusEllipsoidic2D& first, const SegLocusEllipsoidic2D& second,
                                            double radius, bool clockWise);
// The arc of the given length from the start: clockwise for a positive length,
// counter-clockwise for a negative one, as in the plane.
SHAPEKERNEL_EXPORT ArcEllipsoidic2D makeArcByLength(const PointEllipsoidic2D& centre, const PointEllipsoidic2D& start,
                                                    const double& length);

}  // namespace ShapeKernel
}  // namespace QRN
