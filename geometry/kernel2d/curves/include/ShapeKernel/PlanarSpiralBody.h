#pragma once
// What the planar wind and moving spirals share: the stored turn (radians,
// counter-clockwise from the centre direction u), the point law
// P(t) = C + R rot(u, th) + k |th| rot(u, th + phi), th = th0 + (th1 - th0) t, the
// cached polyline every search starts from, and the operations that only read
// them. One body for both classes, without virtual members; the classes add their
// constructors and what they build of their own kind. Public angles are degrees,
// clockwise positive. Defined in the spirals area and instantiated there.

#include <ShapeKernel/ShapeKernelExport.h>

#include <ShapeKernel/BoxEuclidean2D.h>
#include <ShapeKernel/CurveDefaults.h>
#include <ShapeKernel/LineEuclidean2D.h>
#include <ShapeKernel/PointEuclidean2D.h>
#include <ShapeKernel/PolyLineEuclidean2D.h>
#include <ShapeKernel/QRNReal2D.h>
#include <ShapeKernel/SegmentEuclidean2D.h>

#include <vector>

namespace QRN {
namespace ShapeKernel {
namespace details {

template <class Defaults>
class SHAPEKERNEL_EXPORT PlanarSpiralBody : public Defaults
{
public:
  double theta0() const;
  double theta1() const;
  PointEuclidean2D centerPoint() const { return m_center; }
  LineEuclidean2D centerDir() const;
  double radius() const { return m_radius; }
  double windEffectRatio() const { return m_wind_effect_ratio; }
  double delayAngle() const;
  PointEuclidean2D touchPoint() const { return m_touch_point; }
  double length() const { return m_length; }
  BoxEuclidean2D getBoundingBox() const { return m_box; }
  // The stored angles, radians counter-clockwise.
  double storedTheta0() const { return m_theta0; }
  double storedTheta1() const { return m_theta1; }

  // Not clamped: outside 0..1 the law extrapolates (the turn never crosses u).
  PointEuclidean2D evaluateAt(double t) const;
  PointEuclidean2D startPoint() const { return evaluateAt(0.0); }
  PointEuclidean2D midPoint() const { return evaluateAt(0.5); }
  PointEuclidean2D endPoint() const { return evaluateAt(1.0); }
  // At a stored angle, brought near the turn by whole turns.
  PointEuclidean2D evaluateAtSweepAngle(double angle) const;
  double curvatureAt(double t) const;
  double getChordApproximationError(int n) const;
  std::vector<QRNReal2D> approxBySegment(double maxError) const;
  std::vector<SegmentEuclidean2D> segmentize(double maxError) const;
  PolyLineEuclidean2D getApproximation() const { return m_polyline; }
  PolyLineEuclidean2D approximation() const { return m_polyline; }
  std::vector<PointEuclidean2D> specialPointsOnCurve() const;
  std::vector<PointEuclidean2D> specialPoints() const;

  // InvalidGeometry for the centre and for a point off the spiral.
  double parameterAt(const PointEuclidean2D& p) const;
  bool contains(const PointEuclidean2D& p) const;
  bool isLyingOn(const LineEuclidean2D&) const { return false; }
  LineEuclidean2D tangent(const PointEuclidean2D& p) const;
  LineEuclidean2D tangent(const double& t) const;

  // The spiral point seen from the centre towards p (t may leave 0..1);
  // DegenerateGeometry for the centre.
  PointEuclidean2D projectPoint(const PointEuclidean2D& p, double& t) const;
  // The projection, or an end when it falls outside.
  PointEuclidean2D nearestPoint(const PointEuclidean2D& p, double& t) const;
  std::vector<PointEuclidean2D> tangencyPointsOfParallel(const LineEuclidean2D& line) const;
  LineEuclidean2D tangencyLineOfParallel(const LineEuclidean2D& line) const;
  SegmentEuclidean2D tangencySegmentAtFixedAngle(const LineEuclidean2D& line, double angle) const;

  // The angle that the drift law gives to a point's direction, and the distance
  // to the spiral, negative on its right; DegenerateGeometry at the centre.
  double nominalAngle(const PointEuclidean2D& x) const;
  double signedDistance(const PointEuclidean2D& x) const;

  // Derivatives of the point with respect to the stored angle.
  QRNReal2D derivativeAtTime(double theta) const;
  QRNReal2D secondDerivativeAtTime(double theta) const;

protected:
  PlanarSpiralBody();
  // The default spiral: a 15 degree counter-clockwise turn about (0, 0) from
  // (-1, 0), with a delay of +15 degrees.
  void initDefault();
  // Main construction from public degrees; throws on bad input.
  void initMain(const LineEuclidean2D& line, double theta0, double theta1, double radius, double delay);
  void initAzimuths(const LineEuclidean2D& line, double startAzimuth, double endAzimuth, double radius,
                    double delay, bool clockWise);
  void initCentreTouchAngles(const PointEuclidean2D& centre, const PointEuclidean2D& touch, double theta0,
                             double theta1, double delay);
  void initFinalLine(const PointEuclidean2D& centre, const PointEuclidean2D& touch, const LineEuclidean2D& finalLine,
                     double delay, bool clockWise);
  void initEndPoint(const PointEuclidean2D& centre, const PointEuclidean2D& touch, const PointEuclidean2D& end,
                    double delay, bool clockWise);
  // The cached polyline, its length and box from the current parameters.
  void buildPolyline();

  double sign() const;
  double sense() const { return m_theta1 - m_theta0 < 0.0 ? -1.0 : 1.0; }
  double angleOf(double t) const { return m_theta0 + (m_theta1 - m_theta0) * t; }
  double parameterOfAngle(double a) const { return (a - m_theta0) / (m_theta1 - m_theta0); }
  // The main constructor's public arguments of the piece between two parameters.
  double publicAngleOf(double t) const;

  double m_theta0 = 0.0;
  double m_theta1 = 0.0;
  PointEuclidean2D m_center;
  QRNReal2D m_center_dir;
  double m_radius = 0.0;
  double m_wind_effect_ratio = 0.0;
  double m_delay = 0.0;
  PointEuclidean2D m_touch_point;
  double m_length = 0.0;
  BoxEuclidean2D m_box;
  PolyLineEuclidean2D m_polyline;

private:
  void clear();
  bool isUnderDist(double a, double b, double maxError) const;
  void breakSpiral(double a, double b, double maxError, std::vector<double>& out, int depth) const;
  std::vector<double> breakInSegment(double maxError) const;
  std::vector<double> breakInSegment(double from, double to, double maxError) const;
  std::vector<PointEuclidean2D> approxBySegmentPoint(double from, double to, double maxError) const;
  void computeLength();
};

}  // namespace details
}  // namespace ShapeKernel
}  // namespace QRN
