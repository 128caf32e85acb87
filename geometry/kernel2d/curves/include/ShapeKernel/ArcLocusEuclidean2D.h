#pragma once
// The planar arc locus: the point held beside a nominal arc (centre C, radius R,
// start direction s0, sweep w) at an offset changing linearly with the turned
// angle a, d(a) = d0 + (d1 - d0) a / w, positive to the right of travel; the
// point lies at R + sg d(a) from C (sg = -1 for a clockwise locus, w < 0).
// Inside, angles are polar radians counter-clockwise from +x and w is
// counter-clockwise positive; at the interface azimuths and sweeps are degrees,
// clockwise positive. The parameter t is the fraction of the sweep. An immutable
// value: the constructors compute the approximating polyline (chords of about a
// hundredth of the sweep), the box and the length, from which the intersections
// start before they refine on the exact curve. Comparisons use `tolerance`.
// Operations not computed here throw NotImplemented "ArcLocusEuclidean2D::<operation>".

#include <ShapeKernel/ShapeKernelExport.h>

#include <ShapeKernel/ArcEuclidean2D.h>
#include <ShapeKernel/BoxEuclidean2D.h>
#include <ShapeKernel/CurveDefaults.h>
#include <ShapeKernel/LineEuclidean2D.h>
#include <ShapeKernel/PointEuclidean2D.h>
#include <ShapeKernel/PolyLineEuclidean2D.h>
#include <ShapeKernel/SegmentEuclidean2D.h>

#include <functional>
#include <utility>
#include <vector>

namespace QRN {
namespace ShapeKernel {

class SHAPEKERNEL_EXPORT ArcLocusEuclidean2D : public details::ArcLocusDefaults<ArcLocusEuclidean2D>
{
public:
  using Point = PointEuclidean2D;
  using PointPair = std::pair<PointEuclidean2D, PointEuclidean2D>;
  static const wchar_t* className() { return L"ArcLocusEuclidean2D"; }

  // Centre (0, 0), radius 1.5, from direction +x a counter-clockwise quarter turn,
  // offsets 1 and 1: the quarter circle of radius 2.5.
  ArcLocusEuclidean2D();
  // Centre at the line's origin, start in the line's direction; sweep in degrees,
  // clockwise positive. InvalidGeometry when a distance from the centre at an end
  // is negative; DegenerateGeometry when the locus is shorter than the tolerance.
  ArcLocusEuclidean2D(const LineEuclidean2D& line, double radius, double sweep, double distStart, double distEnd);
  // The end distance from the splay (degrees; InvalidGeometry from 90 on).
  ArcLocusEuclidean2D(double radius, double sweep, const LineEuclidean2D& line, double distStart, double splay);
  // About the arc's centre, from `start` to `end` as given, the offsets their
  // distances from the arc's circle.
  ArcLocusEuclidean2D(const ArcEuclidean2D& arc, const PointEuclidean2D& start, const PointEuclidean2D& end);

  PointEuclidean2D nominalCenterPoint() const { return m_center; }
  double nominalRadius() const { return m_radius; }
  // Degrees in [0, 360).
  double nominalStartAngle() const;
  // Degrees, clockwise positive.
  double nominalSweepAngle() const;
  bool clockWise() const { return m_sweep <= 0.0; }
  double distStartPoint() const { return m_distStart; }
  double distEndPoint() const { return m_distEnd; }
  // Degrees; positive when the distance from the centre grows along the locus.
  double splay() const;
  double nominalLength() const;
  PointEuclidean2D nominalStartPoint() const;
  PointEuclidean2D nominalEndPoint() const;
  // The nominal arc's point (without the offset).
  PointEuclidean2D nominalEvaluateAt(double t) const;
  double nominalParameterAt(const PointEuclidean2D& p) const;
  ArcEuclidean2D nominalArc() const;
  // The stored sweep and start, radians counter-clockwise.
  double startRad() const { return m_startRad; }
  double sweepRad() const { return m_sweep; }
  const PolyLineEuclidean2D& approximation() const { return m_polyline; }

  PointEuclidean2D startPoint() const { return m_start; }
  PointEuclidean2D endPoint() const;
  PointEuclidean2D midPoint() const;
  // Not clamped: beyond the ends the offset law extrapolates.
  PointEuclidean2D evaluateAt(double t) const;
  double length() const { return m_length; }
  BoxEuclidean2D getBoundingBox() const { return m_box; }
  double curvatureAt(double t) const;
  // By direction from the centre only; beyond the sweep above 1. InvalidGeometry
  // for the centre.
  double parameterAt(const PointEuclidean2D& p) const;
  bool contains(const PointEuclidean2D& p) const;
  bool isLyingOn(const LineEuclidean2D& line) const;
  LineEuclidean2D tangent(const double& t) const;
  LineEuclidean2D tangent(const PointEuclidean2D& p) const;
  // The foot of the perpendicular (secant search; ConvergenceError when it does
  // not settle).
  PointEuclidean2D projectPoint(const PointEuclidean2D& p, double& t) const;
  // The foot, or the nearer end.
  PointEuclidean2D nearestPoint(const PointEuclidean2D& p, double& t) const;
  // p's direction turned by the angle (radians, counter-clockwise), on the locus.
  PointEuclidean2D angleDriftTo(const PointEuclidean2D& p, double angle) const;
  double getChordApproximationError(int n) const;
  std::vector<QRNReal2D> approxBySegment(double maxError) const;
  std::vector<SegmentEuclidean2D> segmentize(double maxError) const;
  std::vector<PointEuclidean2D> specialPointsOnCurve() const;
  std::vector<PointEuclidean2D> specialPoints() const;

  // InvalidGeometry for a point off the locus; degenerate pieces are left out.
  std::vector<ArcLocusEuclidean2D> split(const std::vector<PointEuclidean2D>& points) const;
  // The piece from the parameter ta to tb (tb > ta).
  ArcLocusEuclidean2D piece(double ta, double tb) const;
  ArcLocusEuclidean2D inverse() const;
  ArcLocusEuclidean2D rotate(const PointEuclidean2D& pivot, double angle) const;
  ArcLocusEuclidean2D translate(const LineEuclidean2D& line, double distance) const;
  ArcLocusEuclidean2D makeExtendedArcLocus() const;

  LineEuclidean2D tangencyLineOfParallel(const LineEuclidean2D& line) const;

  // Signed distance of p from the locus, positive on the left of travel.
  double computeErrorAtPoint(const PointEuclidean2D& p) const;

  std::vector<PointEuclidean2D> intersectLine(const LineEuclidean2D& line) const;
  int intersectRay(const LineEuclidean2D& ray) const;
  std::vector<PointEuclidean2D> intersectSegment(const SegmentEuclidean2D& segment, bool flag) const;
  std::vector<PointEuclidean2D> intersectArc(const ArcEuclidean2D& arc, bool flag) const;
  std::vector<PointEuclidean2D> intersectArcLocus(const ArcLocusEuclidean2D& other, bool flag) const;
  std::vector<PointEuclidean2D> intersectSegLocus(const SegLocusEuclidean2D& other, bool flag) const;
  std::vector<PointEuclidean2D> intersectBufferCurve(const BufferCurveEuclidean2D& other, bool flag) const;
  std::vector<PointEuclidean2D> intersectMovingSpiral(const MovingSpiralEuclidean2D& other, bool flag) const;
  std::vector<PointEuclidean2D> intersectWindSpiral(const WindSpiralEuclidean2D& other, bool flag) const;
  std::vector<PointEuclidean2D> intersectPolyLine(const PolyLineEuclidean2D& other, bool flag) const;
  std::vector<PointEuclidean2D> intersectRhumbLine(const RhumbLineEuclidean2D& other, bool flag) const;

  // The point of this locus nearest to the other curve; out gets the other's point.
  PointEuclidean2D nearestPointSegment(const SegmentEuclidean2D& other, PointEuclidean2D& out) const;
  PointEuclidean2D nearestPointArc(const ArcEuclidean2D& other, PointEuclidean2D& out) const;
  PointEuclidean2D nearestPointArcLocus(const ArcLocusEuclidean2D& other, PointEuclidean2D& out) const;
  PointEuclidean2D nearestPointSegLocus(const SegLocusEuclidean2D& other, PointEuclidean2D& out) const;
  PointEuclidean2D nearestPointPolyLine(const PolyLineEuclidean2D& other, PointEuclidean2D& out) const;
  PointEuclidean2D nearestPointBufferCurve(const BufferCurveEuclidean2D& other, PointEuclidean2D& out) const;
  PointEuclidean2D nearestPointRhumbLine(const RhumbLineEuclidean2D& other, PointEuclidean2D& out) const;
  PointEuclidean2D nearestPointWindSpiral(const WindSpiralEuclidean2D& other, PointEuclidean2D& out) const;
  PointEuclidean2D nearestPointMovingSpiral(const MovingSpiralEuclidean2D& other, PointEuclidean2D& out) const;

  PointPair projectSegment(const SegmentEuclidean2D& s, PointEuclidean2D& a, PointEuclidean2D& b) const;
  PointPair projectOnSegment(const SegmentEuclidean2D& s, PointEuclidean2D& a, PointEuclidean2D& b) const;
  PointPair projectOnArc(const ArcEuclidean2D& arc, PointEuclidean2D& a, PointEuclidean2D& b) const;

  // A polyline through the approximation's points moved by d to the right of travel.
  Curve2D parallel(double d) const;
  Shape2D bufferize(double d) const;

private:
  // Centre, radius, start azimuth (degrees) and sweep (degrees, clockwise positive).
  ArcLocusEuclidean2D(const PointEuclidean2D& centre, double radius, double startAzimuth, double sweep,
                      double distStart, double distEnd);

  void setEnds();
  void complete();
  double sense() const { return m_sweep < 0.0 ? -1.0 : 1.0; }
  double distToLocusAtAngle(double a) const;
  double distToLocusAtPoint(const PointEuclidean2D& p) const;
  PointEuclidean2D evaluateAtAngle(double a) const;
  PointEuclidean2D evaluateAtPoint(const PointEuclidean2D& p) const;
  double computeSweepAngleAtPoint(const PointEuclidean2D& p) const;
  double angleFromStart(double g) const;
  double turnedOf(const PointEuclidean2D& p) const;
  double sweepFraction() const;
  double chordStep() const;
  double LocusAzimuthAtPoint(const PointEuclidean2D& p) const;
  bool isUnderDist(double a, double b, double maxError) const;
  std::vector<double> breakInSegment(double maxError) const;

  bool refineLineArcLocusIntersectionPoint(const LineEuclidean2D& line, PointEuclidean2D& q) const;
  bool refineCurveArcLocusIntersectionPoint(const Curve2D& curve, PointEuclidean2D& q) const;
  std::vector<PointEuclidean2D> rootsAlongLocus(
    const std::function<double(const PointEuclidean2D&)>& side, const std::function<bool(const BoxEuclidean2D&)>& near,
    const std::function<bool(double, double, const PointEuclidean2D&, const PointEuclidean2D&)>& mayDip) const;
  std::vector<PointEuclidean2D> LineArcLocusIntersection(const LineEuclidean2D& line) const;
  std::vector<PointEuclidean2D> circleArcLocusIntersectionPoint(const PointEuclidean2D& centre, double radius) const;
  std::vector<PointEuclidean2D> refinedAlong(const Curve2D& other, const std::vector<PointEuclidean2D>& seeds) const;
  std::vector<PointEuclidean2D> ArcLociIntersectionPoint(const ArcLocusEuclidean2D& other) const;

  PointEuclidean2D m_center;
  double m_radius = 1.5;
  double m_startRad = 0.0;
  double m_sweep = 0.0;
  PointEuclidean2D m_start;
  PointEuclidean2D m_end;
  double m_distStart = 1.0;
  double m_distEnd = 1.0;
  BoxEuclidean2D m_box;
  double m_length = 0.0;
  PolyLineEuclidean2D m_polyline;
  // The parameters of the polyline's vertices.
  std::vector<double> m_vertexParams;
};

SHAPEKERNEL_EXPORT ArcLocusEuclidean2D makeArcLocus(const LineEuclidean2D& centreLine, double radius, double sweep,
                                                    double distStart, double distEnd);
// The piece of that locus from p to q; InvalidGeometry when either is off it.
SHAPEKERNEL_EXPORT ArcLocusEuclidean2D makeArcLocus(const LineEuclidean2D& centreLine, double radius, double sweep,
                                                    double distStart, double distEnd, const PointEuclidean2D& p,
                                                    const PointEuclidean2D& q);
// Throws NotImplemented "ArcLocusEuclidean2D makeArcLocus".
SHAPEKERNEL_EXPORT ArcLocusEuclidean2D makeArcLocus(const LineEuclidean2D& centreLine, double radius, double sweep,
                                                    const PointEuclidean2D& p, const PointEuclidean2D& q);
SHAPEKERNEL_EXPORT ArcLocusEuclidean2D makeArcLocusBySplay(const LineEuclidean2D& centreLine, double radius,
                                                           double sweep, double distStart, double splay);
// The locus whose nominal arc is the arc.
SHAPEKERNEL_EXPORT ArcLocusEuclidean2D makeArcLocus(const ArcEuclidean2D& arc, double distStart, double distEnd);
SHAPEKERNEL_EXPORT ArcLocusEuclidean2D makeArcLocus(const ArcEuclidean2D& arc, const PointEuclidean2D& start,
                                                    const PointEuclidean2D& end);
// The chords of a spiral growing by `rate` per degree between the azimuth offsets
// angleStart and angleEnd from the centre line.
SHAPEKERNEL_EXPORT ArcLocusEuclidean2D makeSpiral(const LineEuclidean2D& centreLine, double angleStart,
                                                  double angleEnd, double radius, double rate);
// GeometricException "ArcLocusEuclidean2D: makeArcLocusWithoutNominal failed"
// when the nominal arc's construction does not give the solutions needed.
SHAPEKERNEL_EXPORT ArcLocusEuclidean2D makeArcLocusWithoutNominal(const PointEuclidean2D& start,
                                                                  const PointEuclidean2D& end, const double& distStart,
                                                                  const double& distEnd, const double& radius,
                                                                  bool clockWise);
// The locus run through a whole turn; a locus of a whole turn comes back as it is.
SHAPEKERNEL_EXPORT ArcLocusEuclidean2D makeExtendedArcLocus(const ArcLocusEuclidean2D& locus);

}  // namespace ShapeKernel
}  // namespace QRN
