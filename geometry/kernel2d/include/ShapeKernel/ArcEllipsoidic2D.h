#pragma once
// The arc on the ellipsoid: the points at one geodesic distance (metres) from a
// centre, from a start azimuth through a signed sweep. Azimuths are radians
// clockwise from north inside and degrees at the interface; a positive sweep
// turns clockwise. The parameter t runs linearly in azimuth from the start (0)
// to the end (1). An immutable value: length and box are computed by the
// constructors. Operations not built yet throw NotImplemented
// "ArcEllipsoidic2D::<operation>".

#include <ShapeKernel/ShapeKernelExport.h>

#include <ShapeKernel/BoundaryEllipsoidic.h>
#include <ShapeKernel/BoxEllipsoidic2D.h>
#include <ShapeKernel/CurveDefaults.h>
#include <ShapeKernel/LineEllipsoidic2D.h>
#include <ShapeKernel/PointEllipsoidic2D.h>
#include <ShapeKernel/SegmentEllipsoidic2D.h>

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
