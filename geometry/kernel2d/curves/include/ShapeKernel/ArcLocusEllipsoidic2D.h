#pragma once
// The arc locus on the ellipsoid: the point beside a nominal geodesic-circle arc
// (centre C, radius R, start azimuth s, signed sweep w, radians; a positive sweep
// turns clockwise) at an offset changing linearly with the turned angle,
// d(a) = d0 + (d1 - d0) a / w, positive to the right of travel: it lies at R - d
// from C for a positive sweep and at R + d otherwise. The parameter t is the
// fraction of the sweep. An immutable value: the constructors compute the end
// points, the nominal length and, from 51 points along the locus, its length and
// box. The geodesy is the engine's, over the record fillStructure writes.
// Operations not computed here throw NotImplemented "ArcLocusEllipsoidic2D::<operation>".

#include <ShapeKernel/ShapeKernelExport.h>

#include <ShapeKernel/ArcEllipsoidic2D.h>
#include <ShapeKernel/BoundaryEllipsoidic.h>
#include <ShapeKernel/BoxEllipsoidic2D.h>
#include <ShapeKernel/CurveDefaults.h>
#include <ShapeKernel/EllipsoidicEngine.h>
#include <ShapeKernel/LineEllipsoidic2D.h>
#include <ShapeKernel/PointEllipsoidic2D.h>
#include <ShapeKernel/SegmentEllipsoidic2D.h>

#include <utility>
#include <vector>

namespace QRN {
namespace ShapeKernel {

class SHAPEKERNEL_EXPORT ArcLocusEllipsoidic2D : public details::ArcLocusDefaults<ArcLocusEllipsoidic2D>,
                                                 public BoundaryEllipsoidic
{
public:
  using Point = PointEllipsoidic2D;
  using PointPair = std::pair<PointEllipsoidic2D, PointEllipsoidic2D>;
  static const wchar_t* className() { return L"ArcLocusEllipsoidic2D"; }

  // Centre (0, 0), radius 1 m, start 0, a clockwise quarter turn, offsets 1 and 1:
  // both ends at the centre.
  ArcLocusEllipsoidic2D();
  ArcLocusEllipsoidic2D(const ArcLocusEllipsoidic2D&) = default;
  ArcLocusEllipsoidic2D& operator=(const ArcLocusEllipsoidic2D&) = default;
  // Centre at the line's origin, starting at its azimuth; sweep in degrees.
  // DegenerateGeometry for a sweep under tol3; InvalidGeometry when the distance
  // from the centre at an end is negative.
  ArcLocusEllipsoidic2D(const LineEllipsoidic2D& centerDir, double radius, double sweepAngle, double distStart,
                        double distEnd);
  // The end distance from the splay (degrees; InvalidGeometry from 90 on).
  ArcLocusEllipsoidic2D(double radius, double sweepAngle, const LineEllipsoidic2D& centerDir, double distStart,
                        double splay);
  // About the circle of `nominal`, from `start` to `end` as given.
  ArcLocusEllipsoidic2D(const ArcEllipsoidic2D& nominal, const PointEllipsoidic2D& start,
                        const PointEllipsoidic2D& end);

  PointEllipsoidic2D nominalCenterPoint() const { return m_center; }
  double nominalRadius() const { return m_radius; }
  // Degrees, not wrapped.
  double nominalStartAngle() const;
  double nominalSweepAngle() const;
  bool clockWise() const { return m_sweep >= 0.0; }
  double nominalLength() const { return m_nominalLength; }
  ArcEllipsoidic2D nominalArc() const;
  PointEllipsoidic2D nominalStartPoint() const;
  PointEllipsoidic2D nominalEndPoint() const;
  double distStartPoint() const { return m_distStart; }
  double distEndPoint() const { return m_distEnd; }
  double splay() const;
  double length() const { return m_length; }
  BoxEllipsoidic2D getBoundingBox() const { return m_box; }
  // The stored angles, radians.
  double startRad() const { return m_startAngle; }
  double sweepRad() const { return m_sweep; }
  // Writes the engine's record; InvalidGeometry for a mode other than 0, 1, 2
  // (after writing the rest).
  void fillStructure(EllipsoidicEngine::ArcLocus* record, int mode) const;

  PointEllipsoidic2D startPoint() const { return m_start; }
  PointEllipsoidic2D endPoint() const { return m_end; }
  PointEllipsoidic2D midPoint() const { return evaluateAt(0.5); }
  // Not clamped.
  PointEllipsoidic2D evaluateAt(double t) const;
  // By direction from the centre only: the part of the turn the locus leaves out
  // is split at its middle between t < 0 and t > 1.
  double parameterAt(const PointEllipsoidic2D& p) const;
  // The locus point (offset included) at the turned angle t x sweep.
  PointEllipsoidic2D nominalEvaluateAt(double t) const;
  double nominalParameterAt(const PointEllipsoidic2D& p) const { return parameterAt(p); }
  bool contains(const PointEllipsoidic2D& p) const;
  bool isLyingOn(const LineEllipsoidic2D& line) const;
  LineEllipsoidic2D tangent(const double& t) const;
  LineEllipsoidic2D tangent(const PointEllipsoidic2D& p) const;
  PointEllipsoidic2D projectPoint(const PointEllipsoidic2D& p, double& t) const;
  // The foot when it lies on the locus and no end is nearer, else the nearer end.
  PointEllipsoidic2D nearestPoint(const PointEllipsoidic2D& p, double& t) const;
  PointEllipsoidic2D driftTo(const PointEllipsoidic2D& p, double distance) const;
  // Degrees, positive turning the azimuth upwards.
  PointEllipsoidic2D angleDriftTo(const PointEllipsoidic2D& p, double angle) const;
  std::vector<PointEllipsoidic2D> specialPointsOnCurve() const;
  std::vector<PointEllipsoidic2D> specialPoints() const;

  std::vector<ArcLocusEllipsoidic2D> split(const std::vector<PointEllipsoidic2D>& points) const;
  // The piece from the parameter ta to tb.
  ArcLocusEllipsoidic2D piece(double ta, double tb) const;
  ArcLocusEllipsoidic2D inverse() const;
  ArcLocusEllipsoidic2D rotate(const PointEllipsoidic2D& center, double angle) const;
  ArcLocusEllipsoidic2D translate(const LineEllipsoidic2D& dir, double distance) const;
  ArcLocusEllipsoidic2D makeExtendedArcLocus() const;
  Curve2D parallel(double distance) const;
  Shape2D bufferize(double distance) const;
  double getChordApproximationError(int n) const;
  std::vector<QRNReal2D> approxBySegment(double maxDist) const;
  std::vector<SegmentEllipsoidic2D> segmentize(double maxDist) const;

  // Tangencies, searched by refining parameters on the locus (tangentTowardsPoint
  // and the bitangents on the loci extended to a whole turn).
  std::vector<PointEllipsoidic2D> tangentTowardsPoint(const PointEllipsoidic2D& p) const;
  std::vector<PointEllipsoidic2D> tangencyPointsOfParallel(const LineEllipsoidic2D& line) const;
  // InvalidGeometry when no tangent lies within 15 degrees of the line.
  LineEllipsoidic2D tangencyLineOfParallel(const LineEllipsoidic2D& line) const;
  // InvalidGeometry when no candidate meets the line at the angle.
  SegmentEllipsoidic2D tangencySegmentAtFixedAngle(const LineEllipsoidic2D& line, double angle) const;
  // At most one segment from this locus to the other and one back.
  std::vector<SegmentEllipsoidic2D> tangencySegmentsTowardsArcLoci(const ArcLocusEllipsoidic2D& other) const;

  std::vector<PointEllipsoidic2D> intersectLine(const LineEllipsoidic2D& line) const;
  int intersectRay(const LineEllipsoidic2D& line) const;
  std::vector<PointEllipsoidic2D> intersectSegment(const SegmentEllipsoidic2D& segment, bool flag) const;
  std::vector<PointEllipsoidic2D> intersectArc(const ArcEllipsoidic2D& arc, bool flag) const;
  std::vector<PointEllipsoidic2D> intersectArcLocus(const ArcLocusEllipsoidic2D& other, bool flag) const;
  // Seeds from the rhumb line's chords, refined along the rhumb line.
  std::vector<PointEllipsoidic2D> intersectRhumbLine(const RhumbLineEllipsoidic2D& rhumb, bool flag) const;
  std::vector<PointEllipsoidic2D> intersectWindSpiral(const WindSpiralEllipsoidic2D& other, bool flag) const;
  std::vector<PointEllipsoidic2D> intersectMovingSpiral(const MovingSpiralEllipsoidic2D& other, bool flag) const;
  std::vector<PointEllipsoidic2D> intersectPolyLine(const PolyLineEllipsoidic2D& other, bool flag) const;
  std::vector<PointEllipsoidic2D> intersectBufferCurve(const BufferCurveEllipsoidic2D& other, bool flag) const;
  // The engine's crossings with the segment locus between its ends.
  std::vector<PointEllipsoidic2D> intersectSegLocus(const SegLocusEllipsoidic2D& other, bool flag) const;

  PointEllipsoidic2D nearestPointSegment(const SegmentEllipsoidic2D& other, PointEllipsoidic2D& out) const;
  PointEllipsoidic2D nearestPointArc(const ArcEllipsoidic2D& other, PointEllipsoidic2D& out) const;
  PointEllipsoidic2D nearestPointArcLocus(const ArcLocusEllipsoidic2D& other, PointEllipsoidic2D& out) const;
  PointEllipsoidic2D nearestPointPolyLine(const PolyLineEllipsoidic2D& other, PointEllipsoidic2D& out) const;
  PointEllipsoidic2D nearestPointWindSpiral(const WindSpiralEllipsoidic2D& other, PointEllipsoidic2D& out) const;
  PointEllipsoidic2D nearestPointMovingSpiral(const MovingSpiralEllipsoidic2D& other, PointEllipsoidic2D& out) const;
  PointEllipsoidic2D nearestPointBufferCurve(const BufferCurveEllipsoidic2D& other, PointEllipsoidic2D& out) const;
  PointEllipsoidic2D nearestPointSegLocus(const SegLocusEllipsoidic2D& other, PointEllipsoidic2D& out) const;

  PointPair projectSegment(const SegmentEllipsoidic2D& s, PointEllipsoidic2D& a, PointEllipsoidic2D& b) const;
  PointPair projectOnSegment(const SegmentEllipsoidic2D& s, PointEllipsoidic2D& a, PointEllipsoidic2D& b) const;
  PointPair projectOnArc(const ArcEllipsoidic2D& arc, PointEllipsoidic2D& a, PointEllipsoidic2D& b) const;

  PointEllipsoidic2D BoundaryEllipsoidic_centerPoint() const override { return m_center; }
  double BoundaryEllipsoidic_radius() const override { return m_radius; }
  std::vector<PointEllipsoidic2D> BoundaryEllipsoidic_tangencyPointsOfParallel(
    const LineEllipsoidic2D& line) const override
  {
    return tangencyPointsOfParallel(line);
  }
  std::vector<PointEllipsoidic2D> BoundaryEllipsoidic_tangentTowardsPoint(const PointEllipsoidic2D& p) const override
  {
    return tangentTowardsPoint(p);
  }
  std::vector<PointEllipsoidic2D> BoundaryEllipsoidic_intersectLine(const LineEllipsoidic2D& line) const override
  {
    return intersectLine(line);
  }
  LineEllipsoidic2D BoundaryEllipsoidic_tangent(const PointEllipsoidic2D& p) const override { return tangent(p); }

private:
  // Centre, radius, start azimuth and sweep in degrees.
  ArcLocusEllipsoidic2D(const PointEllipsoidic2D& center, double radius, double startAngle, double sweepAngle,
                        double distStart, double distEnd);

  double rho(double d) const { return m_sweep > 0.0 ? m_radius - d : m_radius + d; }
  EllipsoidicEngine::ArcLocus record(int mode) const;
  void setEnds();
  void computeLengthAndBoundingBox();
  bool isUnderDist(double a, double b, double maxDist) const;
  std::vector<double> breakInSegment(double maxDist) const;
  double wholeTurnAngle(const PointEllipsoidic2D& p, double a) const;

  PointEllipsoidic2D m_center;
  double m_radius = 1.0;
  double m_startAngle = 0.0;
  double m_sweep = 0.0;
  double m_nominalLength = 0.0;
  PointEllipsoidic2D m_start;
  PointEllipsoidic2D m_end;
  double m_distStart = 0.0;
  double m_distEnd = 0.0;
  BoxEllipsoidic2D m_box;
  double m_length = 0.0;
};

SHAPEKERNEL_EXPORT ArcLocusEllipsoidic2D makeArcLocus(const LineEllipsoidic2D& centerDir, double radius,
                                                      double sweepAngle, double distStart, double distEnd);
// The piece of that locus from p to q; InvalidGeometry when either is off it.
SHAPEKERNEL_EXPORT ArcLocusEllipsoidic2D makeArcLocus(const LineEllipsoidic2D& centerDir, double radius,
                                                      double sweepAngle, double distStart, double distEnd,
                                                      const PointEllipsoidic2D& p, const PointEllipsoidic2D& q);
SHAPEKERNEL_EXPORT ArcLocusEllipsoidic2D makeArcLocusBySplay(const LineEllipsoidic2D& centerDir, double radius,
                                                             double sweepAngle, double distStart, double splay);
// About the arc (centerDir, radius, sweepAngle), from start to end.
SHAPEKERNEL_EXPORT ArcLocusEllipsoidic2D makeArcLocus(const LineEllipsoidic2D& centerDir, double radius,
                                                      double sweepAngle, const PointEllipsoidic2D& start,
                                                      const PointEllipsoidic2D& end);
SHAPEKERNEL_EXPORT ArcLocusEllipsoidic2D makeArcLocus(const ArcEllipsoidic2D& nominal, double distStart,
                                                      double distEnd);
SHAPEKERNEL_EXPORT ArcLocusEllipsoidic2D makeArcLocus(const ArcEllipsoidic2D& nominal,
                                                      const PointEllipsoidic2D& start, const PointEllipsoidic2D& end);
// The chords of a spiral growing by `rate` metres per degree turned.
SHAPEKERNEL_EXPORT ArcLocusEllipsoidic2D makeSpiral(const LineEllipsoidic2D& centerDir, double angleStart,
                                                    double angleEnd, double radius, double rate);
SHAPEKERNEL_EXPORT ArcLocusEllipsoidic2D makeExtendedArcLocus(const ArcLocusEllipsoidic2D& locus);
// GeometricException "ArcLocusEllipsoidic2D: makeArcLocusWithoutNominal failed"
// when the nominal arc's construction does not give the solutions needed.
SHAPEKERNEL_EXPORT ArcLocusEllipsoidic2D makeArcLocusWithoutNominal(const PointEllipsoidic2D& start,
                                                                    const PointEllipsoidic2D& end,
                                                                    const double& distStart, const double& distEnd,
                                                                    const double& radius, bool clockWise);
// From the end points, distances, radius, start azimuth and sweep (degrees): the
// centre is the best-scoring meeting point of the two circles about the ends.
SHAPEKERNEL_EXPORT ArcLocusEllipsoidic2D makeArcLocusWithoutNominal_internal(const PointEllipsoidic2D& start,
                                                                             const PointEllipsoidic2D& end,
                                                                             double distStart, double distEnd,
                                                                             double radius, double startAngle,
                                                                             double sweepAngle);

}  // namespace ShapeKernel
}  // namespace QRN
