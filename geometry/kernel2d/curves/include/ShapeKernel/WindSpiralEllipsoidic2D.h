#pragma once
// The ellipsoidal wind spiral: the point of turn angle theta on the nominal circle
// about the centre, pushed k |theta| metres in the delay direction off the
// circle's forward azimuth, k = R sin|delay|. Public angles are degrees, clockwise
// positive, from the centre line; stored as radians of the same sign. The delay is
// stored against the sense of the turn. The engine computes every point
// (EllipsoidicSpirals.h). The polyline approximation is built once and shared by
// copies. Operations not built yet throw NotImplemented
// "WindSpiralEllipsoidic2D::<operation>". Defined in the spirals area.

#include <ShapeKernel/ShapeKernelExport.h>

#include <ShapeKernel/BoundaryEllipsoidic.h>
#include <ShapeKernel/BoxEllipsoidic2D.h>
#include <ShapeKernel/CurveDefaults.h>
#include <ShapeKernel/LineEllipsoidic2D.h>
#include <ShapeKernel/PointEllipsoidic2D.h>
#include <ShapeKernel/QRNReal2D.h>

#include <memory>
#include <utility>
#include <vector>

namespace QRN {
namespace ShapeKernel {

namespace EllipsoidicEngine {
struct WindSpiral;
}

class SHAPEKERNEL_EXPORT WindSpiralEllipsoidic2D : public details::WindSpiralDefaults<WindSpiralEllipsoidic2D>,
                                                   public BoundaryEllipsoidic
{
public:
  using Point = PointEllipsoidic2D;
  static const wchar_t* className() { return L"WindSpiralEllipsoidic2D"; }

  // Centre (0, 0), centre line azimuth 180, radius 10 m, angles 0 to 15 degrees and
  // a delay of +15 degrees (the one spiral whose delay has the sign of its angles).
  WindSpiralEllipsoidic2D();
  WindSpiralEllipsoidic2D(const LineEllipsoidic2D& centreLine, double theta0, double theta1, double radius,
                          double delay);
  WindSpiralEllipsoidic2D(const PointEllipsoidic2D& centre, const PointEllipsoidic2D& touch, double theta0,
                          double theta1, double delay);
  // Start and end as azimuths from the centre; counterClockWise turns towards
  // decreasing azimuths. A turn that passes the centre azimuth is refused.
  WindSpiralEllipsoidic2D(const LineEllipsoidic2D& centreLine, double startAzimuth, double endAzimuth, double radius,
                          double delay, bool counterClockWise);
  // Throws NotImplemented "WindSpiralEllipsoidic2D::WindSpiralEllipsoidic2D outDir".
  WindSpiralEllipsoidic2D(const PointEllipsoidic2D& centre, const PointEllipsoidic2D& touch,
                          const LineEllipsoidic2D& finalLine, double delay, bool clockWise);

  double theta0() const;
  double theta1() const;
  double delayAngle() const;
  PointEllipsoidic2D centerPoint() const { return m_center; }
  LineEllipsoidic2D centerDir() const;
  double radius() const { return m_radius; }
  // Metres per radian of turn.
  double windEffectRatio() const { return m_wind_effect_ratio; }
  PointEllipsoidic2D touchPoint() const { return m_touch_point; }
  double length() const { return m_length; }
  BoxEllipsoidic2D getBoundingBox() const { return m_box; }
  PolyLineEllipsoidic2D getApproximation() const;
  PolyLineEllipsoidic2D approximation() const;
  bool clockWise() const { return m_theta0 < m_theta1; }

  // Not clamped: outside 0..1 the law extrapolates.
  PointEllipsoidic2D evaluateAt(double t) const;
  PointEllipsoidic2D startPoint() const { return evaluateAt(0.0); }
  PointEllipsoidic2D midPoint() const { return evaluateAt(0.5); }
  PointEllipsoidic2D endPoint() const { return evaluateAt(1.0); }
  // May leave 0..1; InvalidGeometry for the centre.
  double parameterAt(const PointEllipsoidic2D& p) const;
  bool contains(const PointEllipsoidic2D& p) const;
  bool isLyingOn(const LineEllipsoidic2D&) const { return false; }
  LineEllipsoidic2D tangent(const double& t) const;
  LineEllipsoidic2D tangent(const PointEllipsoidic2D& p) const;
  PointEllipsoidic2D projectPoint(const PointEllipsoidic2D& p, double& t) const;
  // The projection, or an end when it falls outside.
  PointEllipsoidic2D nearestPoint(const PointEllipsoidic2D& p, double& t) const;
  [[noreturn]] double curvatureAt(double t) const;
  double getChordApproximationError(int n) const;
  std::vector<QRNReal2D> approxBySegment(double maxDistance) const;

  std::vector<WindSpiralEllipsoidic2D> split(const std::vector<PointEllipsoidic2D>& points) const;
  WindSpiralEllipsoidic2D inverse() const;
  WindSpiralEllipsoidic2D rotate(const PointEllipsoidic2D& pivot, double angle) const;
  WindSpiralEllipsoidic2D translate(const LineEllipsoidic2D& direction, double distance) const;
  WindSpiralEllipsoidic2D extend() const;
  [[noreturn]] PointEllipsoidic2D driftTo(const PointEllipsoidic2D& p, double distance) const;

  // The point of this spiral nearest to the other curve; onOther gets the other's.
  PointEllipsoidic2D nearestPointArc(const ArcEllipsoidic2D& other, PointEllipsoidic2D& onOther) const;
  PointEllipsoidic2D nearestPointSegment(const SegmentEllipsoidic2D& other, PointEllipsoidic2D& onOther) const;
  PointEllipsoidic2D nearestPointWindSpiral(const WindSpiralEllipsoidic2D& other, PointEllipsoidic2D& onOther) const;
  PointEllipsoidic2D nearestPointMovingSpiral(const MovingSpiralEllipsoidic2D& other, PointEllipsoidic2D& onOther) const;
  PointEllipsoidic2D nearestPointSegLocus(const SegLocusEllipsoidic2D& other, PointEllipsoidic2D& onOther) const;
  PointEllipsoidic2D nearestPointArcLocus(const ArcLocusEllipsoidic2D& other, PointEllipsoidic2D& onOther) const;
  PointEllipsoidic2D nearestPointPolyLine(const PolyLineEllipsoidic2D& other, PointEllipsoidic2D& onOther) const;
  PointEllipsoidic2D nearestPointRhumbLine(const RhumbLineEllipsoidic2D& other, PointEllipsoidic2D& onOther) const;
  PointEllipsoidic2D nearestPointBufferCurve(const BufferCurveEllipsoidic2D& other, PointEllipsoidic2D& onOther) const;
  using PointPair = std::pair<PointEllipsoidic2D, PointEllipsoidic2D>;
  // The projections of the segment's ends, in the spiral's order; a and b get the
  // segment ends that project onto the first and the second.
  PointPair projectSegment(const SegmentEllipsoidic2D& segment, PointEllipsoidic2D& a, PointEllipsoidic2D& b) const;
  PointPair projectOnArc(const ArcEllipsoidic2D& arc, PointEllipsoidic2D& a, PointEllipsoidic2D& b) const;
  PointPair projectOnSegment(const SegmentEllipsoidic2D& segment, PointEllipsoidic2D& a,
                             PointEllipsoidic2D& b) const;
  // Positive distances to the right of the direction of travel.
  Curve2D parallel(double distance) const;
  std::vector<SegmentEllipsoidic2D> segmentize(double maxError) const;
  std::vector<PointEllipsoidic2D> specialPointsOnCurve() const;
  // Start, middle, end and the centre.
  std::vector<PointEllipsoidic2D> specialPoints() const;

  // Points of the full turn whose tangents pass through p; the one from which p
  // lies ahead comes first.
  std::vector<PointEllipsoidic2D> tangentTowardsPoint(const PointEllipsoidic2D& p) const;
  std::vector<PointEllipsoidic2D> tangencyPointsOfParallel(const LineEllipsoidic2D& line) const;
  // The parallel tangent running within 15 degrees of the line's direction;
  // InvalidGeometry when there is none.
  LineEllipsoidic2D tangencyLineOfParallel(const LineEllipsoidic2D& line) const;
  // From the spiral, leaving it in its direction of travel, to the line, meeting
  // it at `angle` degrees; InvalidGeometry when there is none.
  SegmentEllipsoidic2D tangencySegmentAtFixedAngle(const LineEllipsoidic2D& line, double angle) const;

  // The boundary's operations, forwarded to the members of the same name.
  PointEllipsoidic2D BoundaryEllipsoidic_centerPoint() const override { return centerPoint(); }
  double BoundaryEllipsoidic_radius() const override { return radius(); }
  std::vector<PointEllipsoidic2D> BoundaryEllipsoidic_tangencyPointsOfParallel(
    const LineEllipsoidic2D& line) const override;
  std::vector<PointEllipsoidic2D> BoundaryEllipsoidic_tangentTowardsPoint(const PointEllipsoidic2D& p) const override;
  std::vector<PointEllipsoidic2D> BoundaryEllipsoidic_intersectLine(const LineEllipsoidic2D& line) const override;
  LineEllipsoidic2D BoundaryEllipsoidic_tangent(const PointEllipsoidic2D& p) const override;
  // At most two segments tangent to both spirals, inside both turns.
  std::vector<SegmentEllipsoidic2D> tangencySegmentsTowardsWindSpiral(const WindSpiralEllipsoidic2D& other) const;

  // Points on both bounded curves, in the engine's order; the flag is only passed
  // on to the partners that compute the pair.
  std::vector<PointEllipsoidic2D> intersectSegment(const SegmentEllipsoidic2D& other, bool flag) const;
  std::vector<PointEllipsoidic2D> intersectArc(const ArcEllipsoidic2D& other, bool flag) const;
  // Superposition for spirals that coincide over part of their turns.
  std::vector<PointEllipsoidic2D> intersectWindSpiral(const WindSpiralEllipsoidic2D& other, bool flag) const;
  std::vector<PointEllipsoidic2D> intersectSegLocus(const SegLocusEllipsoidic2D& other, bool flag) const;
  std::vector<PointEllipsoidic2D> intersectArcLocus(const ArcLocusEllipsoidic2D& other, bool flag) const;
  std::vector<PointEllipsoidic2D> intersectRhumbLine(const RhumbLineEllipsoidic2D& other, bool flag) const;
  std::vector<PointEllipsoidic2D> intersectPolyLine(const PolyLineEllipsoidic2D& other, bool flag) const;
  std::vector<PointEllipsoidic2D> intersectBufferCurve(const BufferCurveEllipsoidic2D& other, bool flag) const;
  std::vector<PointEllipsoidic2D> intersectMovingSpiral(const MovingSpiralEllipsoidic2D& other, bool flag) const;
  // The spiral's points on the whole geodesic, and the count of those at or ahead
  // of the ray's origin.
  std::vector<PointEllipsoidic2D> intersectLine(const LineEllipsoidic2D& line) const;
  int intersectRay(const LineEllipsoidic2D& ray) const;

  // The engine's record; mode 0 limits containment to the turn. With the flag the
  // record carries a copy of the polyline. InvalidGeometry for a mode other than
  // 0, 1 or 2.
  void fm_fillStructure(EllipsoidicEngine::WindSpiral* record, int mode, bool withPolyline) const;
  // Radians, clockwise positive.
  double storedTheta0() const { return m_theta0; }
  double storedTheta1() const { return m_theta1; }
  double storedDelay() const { return m_delay; }

private:
  void close();
  void fm_createPolyline(double maxDistance);
  void fm_computeLength();
  void computeBoundingBox(double distance);
  std::vector<double> fm_breakInSegment(double maxDistance) const;
  std::vector<double> fm_breakInSegment(double a, double b, double maxDistance) const;
  void fm_breakSpiral(double a, double b, double maxDistance, std::vector<double>& out, int depth) const;
  bool fm_isUnderDist(double a, double b, double maxDistance) const;
  PointEllipsoidic2D pointAtAngle(double a) const;

  double m_theta0 = 0.0;
  double m_theta1 = 0.0;
  PointEllipsoidic2D m_center;
  double m_center_azimuth = 0.0;
  double m_radius = 0.0;
  double m_wind_effect_ratio = 0.0;
  double m_delay = 0.0;
  PointEllipsoidic2D m_touch_point;
  double m_length = 0.0;
  BoxEllipsoidic2D m_box;
  // Shared between copies: built once, never changed.
  std::shared_ptr<const PolyLineEllipsoidic2D> m_polyline;
};

SHAPEKERNEL_EXPORT WindSpiralEllipsoidic2D makeWindSpiral(const LineEllipsoidic2D& centreLine, double theta0,
                                                          double theta1, double radius, double delay);
SHAPEKERNEL_EXPORT WindSpiralEllipsoidic2D makeWindSpiral(const PointEllipsoidic2D& centre,
                                                          const PointEllipsoidic2D& touch, double theta0,
                                                          double theta1, double delay);
// Throws NotImplemented "WindSpiralEllipsoidic2D::WindSpiralEllipsoidic2D outDir".
SHAPEKERNEL_EXPORT WindSpiralEllipsoidic2D makeWindSpiral(const PointEllipsoidic2D& centre,
                                                          const PointEllipsoidic2D& touch,
                                                          const LineEllipsoidic2D& finalLine, double delay,
                                                          bool clockWise);
// The full turn from the centre line in the sense of the spiral; a spiral that
// already turns fully comes back as it is.
SHAPEKERNEL_EXPORT WindSpiralEllipsoidic2D makeExtendedWindSpiral(const WindSpiralEllipsoidic2D& spiral);

}  // namespace ShapeKernel
}  // namespace QRN
