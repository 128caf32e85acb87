#pragma once
// The ellipsoidal moving spiral: a turn about a centre that slides backwards along
// the centre line while the radius grows, both by the wind effect ratio per angle
// turned. Public angles are degrees, clockwise positive, from the centre line;
// they are stored as radians of the same sign. The engine computes every point
// (EllipsoidicSpirals.h). The polyline approximation is built once and shared by
// copies. Operations not built yet throw NotImplemented
// "MovingSpiralEllipsoidic2D::<operation>". Defined in the spirals area.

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
struct MovingSpiral;
}

class SHAPEKERNEL_EXPORT MovingSpiralEllipsoidic2D : public details::MovingSpiralDefaults<MovingSpiralEllipsoidic2D>,
                                                   public BoundaryEllipsoidic
{
public:
  using Point = PointEllipsoidic2D;
  static const wchar_t* className() { return L"MovingSpiralEllipsoidic2D"; }

  // From (0, 0), centre line azimuth 90, radius 1 m, ratio 0.1 m per degree, angles
  // 0 to 6.283185307179586 degrees.
  MovingSpiralEllipsoidic2D();
  MovingSpiralEllipsoidic2D(const LineEllipsoidic2D& centreLine, double radius, double ratio, double theta0,
                            double theta1);
  MovingSpiralEllipsoidic2D(const PointEllipsoidic2D& centre, const PointEllipsoidic2D& touch, double ratio,
                            double theta0, double theta1);
  MovingSpiralEllipsoidic2D(const LineEllipsoidic2D& centreLine, double radius, double ratio, double sweep,
                            bool clockWise);
  MovingSpiralEllipsoidic2D(const PointEllipsoidic2D& centre, const PointEllipsoidic2D& touch, double ratio,
                            double sweep, bool clockWise);

  double theta0() const;
  double theta1() const;
  PointEllipsoidic2D centerPoint() const { return m_center; }
  LineEllipsoidic2D centerDir() const;
  double radius() const { return m_radius; }
  // Metres per degree of turn.
  double windEffectRatio() const;
  PointEllipsoidic2D touchPoint() const { return m_touch_point; }
  double length() const { return m_length; }
  BoxEllipsoidic2D getBoundingBox() const { return m_box; }
  PolyLineEllipsoidic2D getApproximation() const;
  PolyLineEllipsoidic2D approximation() const;
  // Run clockwise; the radius grows while turning clockwise.
  bool clockWise() const { return m_theta0 < m_theta1; }
  bool clockWiseExpansion() const { return m_theta0 + m_theta1 > 0.0; }

  // Not clamped: outside 0..1 the turn extrapolates within one turn.
  PointEllipsoidic2D evaluateAt(double t) const;
  PointEllipsoidic2D startPoint() const { return evaluateAt(0.0); }
  PointEllipsoidic2D midPoint() const { return evaluateAt(0.5); }
  PointEllipsoidic2D endPoint() const { return evaluateAt(1.0); }
  double parameterAt(const PointEllipsoidic2D& p) const;
  // The foot and its parameter, which may leave 0..1.
  PointEllipsoidic2D projectPoint(const PointEllipsoidic2D& p, double& t) const;
  // The foot, or an end when it falls outside.
  PointEllipsoidic2D nearestPoint(const PointEllipsoidic2D& p, double& t) const;
  bool contains(const PointEllipsoidic2D& p) const;
  bool isLyingOn(const LineEllipsoidic2D&) const { return false; }
  LineEllipsoidic2D tangent(const double& t) const;
  LineEllipsoidic2D tangent(const PointEllipsoidic2D& p) const;
  [[noreturn]] double curvatureAt(double t) const;
  double getChordApproximationError(int n) const;
  std::vector<QRNReal2D> approxBySegment(double maxError) const;

  std::vector<MovingSpiralEllipsoidic2D> split(const std::vector<PointEllipsoidic2D>& points) const;
  MovingSpiralEllipsoidic2D inverse() const;
  MovingSpiralEllipsoidic2D rotate(const PointEllipsoidic2D& center, double angle) const;
  MovingSpiralEllipsoidic2D translate(const LineEllipsoidic2D& direction, double distance) const;
  MovingSpiralEllipsoidic2D extend() const;
  PointEllipsoidic2D driftTo(const PointEllipsoidic2D& p, double distance) const;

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
  std::vector<SegmentEllipsoidic2D> tangencySegmentsTowardsMovingSpiral(const MovingSpiralEllipsoidic2D& other) const;

  // The engine's record of this spiral; mode 0 limits containment to the turn.
  // InvalidGeometry for a mode other than 0, 1 or 2. The record points into the
  // object.
  void fm_fillStructure(EllipsoidicEngine::MovingSpiral* record, int mode) const;
  // Radians, clockwise positive.
  double storedTheta0() const { return m_theta0; }
  double storedTheta1() const { return m_theta1; }
  const std::vector<double>& polylineAngles() const { return *m_polyline_angles; }

  // Points on both bounded curves, in the engine's order; the flag is only passed
  // on to the polyline and the buffer curve.
  std::vector<PointEllipsoidic2D> intersectSegment(const SegmentEllipsoidic2D& other, bool flag) const;
  std::vector<PointEllipsoidic2D> intersectArc(const ArcEllipsoidic2D& other, bool flag) const;
  std::vector<PointEllipsoidic2D> intersectWindSpiral(const WindSpiralEllipsoidic2D& other, bool flag) const;
  // Superposition for spirals that coincide over part of their turns.
  std::vector<PointEllipsoidic2D> intersectMovingSpiral(const MovingSpiralEllipsoidic2D& other, bool flag) const;
  std::vector<PointEllipsoidic2D> intersectSegLocus(const SegLocusEllipsoidic2D& other, bool flag) const;
  std::vector<PointEllipsoidic2D> intersectArcLocus(const ArcLocusEllipsoidic2D& other, bool flag) const;
  std::vector<PointEllipsoidic2D> intersectRhumbLine(const RhumbLineEllipsoidic2D& other, bool flag) const;
  // The spiral's points on the whole geodesic, and the count of those at or ahead
  // of the ray's origin.
  std::vector<PointEllipsoidic2D> intersectLine(const LineEllipsoidic2D& line) const;
  int intersectRay(const LineEllipsoidic2D& ray) const;
  std::vector<PointEllipsoidic2D> intersectPolyLine(const PolyLineEllipsoidic2D& other, bool flag) const;
  std::vector<PointEllipsoidic2D> intersectBufferCurve(const BufferCurveEllipsoidic2D& other, bool flag) const;

private:
  // Parameters of the polyline vertices where the tangent's angle against the
  // line towards p (or against the line moved there) changes sign.
  std::vector<double> approxTangentPointBetweenMovingSpiralAndPoint(const PointEllipsoidic2D& p) const;
  std::vector<double> approxTangentPointBetweenMovingSpiralAndLine(const LineEllipsoidic2D& line) const;
  template <class LineAt>
  std::vector<double> signChangeCandidates(const LineAt& lineAt) const;

  void fm_init(const LineEllipsoidic2D& line, double radius, double ratio, double theta0, double theta1);
  void fm_createPolyline(double tol);
  void fm_computeLength();
  void computeBoundingBox(double tol);
  std::vector<double> fm_breakInSegment(double tol) const;
  void fm_breakSpiral(double a, double b, double tol, std::vector<double>& out, int depth) const;
  bool fm_isUnderDist(double a, double b, double tol) const;
  double parameterOfAngle(double a) const { return (a - m_theta0) / (m_theta1 - m_theta0); }
  PointEllipsoidic2D pointAtAngle(double a) const;

  double m_theta0 = 0.0;
  double m_theta1 = 0.0;
  PointEllipsoidic2D m_center;
  double m_center_azimuth = 0.0;
  double m_radius = 0.0;
  double m_wind_effect_ratio = 0.0;
  PointEllipsoidic2D m_touch_point;
  double m_length = 0.0;
  BoxEllipsoidic2D m_box;
  // Shared between copies: built once, never changed.
  std::shared_ptr<const PolyLineEllipsoidic2D> m_polyline;
  std::shared_ptr<const std::vector<double>> m_polyline_angles;
};

SHAPEKERNEL_EXPORT MovingSpiralEllipsoidic2D makeMovingSpiral(const LineEllipsoidic2D& centreLine, double radius,
                                                              double ratio, double theta0, double theta1);
SHAPEKERNEL_EXPORT MovingSpiralEllipsoidic2D makeMovingSpiral(const PointEllipsoidic2D& centre,
                                                              const PointEllipsoidic2D& touch, double ratio,
                                                              double theta0, double theta1);
SHAPEKERNEL_EXPORT MovingSpiralEllipsoidic2D makeMovingSpiral(const LineEllipsoidic2D& centreLine, double radius,
                                                              double ratio, double sweep, bool clockWise);
SHAPEKERNEL_EXPORT MovingSpiralEllipsoidic2D makeMovingSpiral(const PointEllipsoidic2D& centre,
                                                              const PointEllipsoidic2D& touch, double ratio,
                                                              double sweep, bool clockWise);
// The full turn of the spiral, run in the same direction.
SHAPEKERNEL_EXPORT MovingSpiralEllipsoidic2D makeExtendedMovingSpiral(const MovingSpiralEllipsoidic2D& spiral);

}  // namespace ShapeKernel
}  // namespace QRN
