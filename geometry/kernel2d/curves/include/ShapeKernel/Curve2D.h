#pragma once
// The curve value handle: a shared pointer (atomic counts) to the implementation
// of a curve of one of the nine kinds in one metric. Copies share the curve; the
// last handle destroys it; every operation that yields a changed curve returns a
// new handle. The default handle refers to the process-wide null curve: not
// valid, of no kind and no metric, and every other operation on it throws
// InvalidGeometry "Invalid geometric object". Operations between curves, points
// or lines of different metrics throw IncompatibleGeometry "Incompatible geometry".
// Curve parameters run from 0 at the start point to 1 at the end point.

#include <ShapeKernel/ShapeKernelExport.h>

#include <ShapeKernel/Forward.h>
#include <ShapeKernel/QRNReal2D.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace QRN {
namespace ShapeKernel {

class SHAPEKERNEL_EXPORT Curve2D
{
public:
  Curve2D();
  // Shares ownership of an implementation; null gives the default curve.
  explicit Curve2D(std::shared_ptr<const Interface_Curve2D> implementation);
  // A new adapter holding a copy of the concrete curve.
  Curve2D(const SegmentEuclidean2D& c);
  Curve2D(const SegmentEllipsoidic2D& c);
  Curve2D(const ArcEuclidean2D& c);
  Curve2D(const ArcEllipsoidic2D& c);
  Curve2D(const WindSpiralEuclidean2D& c);
  Curve2D(const WindSpiralEllipsoidic2D& c);
  Curve2D(const SegLocusEuclidean2D& c);
  Curve2D(const SegLocusEllipsoidic2D& c);
  Curve2D(const ArcLocusEuclidean2D& c);
  Curve2D(const ArcLocusEllipsoidic2D& c);
  Curve2D(const MovingSpiralEuclidean2D& c);
  Curve2D(const MovingSpiralEllipsoidic2D& c);
  Curve2D(const PolyLineEuclidean2D& c);
  Curve2D(const PolyLineEllipsoidic2D& c);
  Curve2D(const RhumbLineEuclidean2D& c);
  Curve2D(const RhumbLineEllipsoidic2D& c);
  Curve2D(const BufferCurveEuclidean2D& c);
  Curve2D(const BufferCurveEllipsoidic2D& c);
  // Shares the kind handle's object (a default kind handle gives a curve over
  // that kind's null object).
  Curve2D(const Segment2D& k);
  Curve2D(const Arc2D& k);
  Curve2D(const WindSpiral2D& k);
  Curve2D(const SegLocus2D& k);
  Curve2D(const ArcLocus2D& k);
  Curve2D(const MovingSpiral2D& k);
  Curve2D(const PolyLine2D& k);
  Curve2D(const RhumbLine2D& k);
  Curve2D(const BufferCurve2D& k);
  Curve2D(const Curve2D& other);
  Curve2D& operator=(const Curve2D& other);
  ~Curve2D();

  // Kind tests, and the kind handles over the same object (IncompatibleGeometry
  // for another kind and for the default curve).
  bool isSegment() const;
  bool isArc() const;
  bool isWindSpiral() const;
  bool isSegLocus() const;
  bool isArcLocus() const;
  bool isMovingSpiral() const;
  bool isPolyLine() const;
  bool isRhumbLine() const;
  bool isBufferCurve() const;
  Segment2D toSegment() const;
  Arc2D toArc() const;
  WindSpiral2D toWindSpiral() const;
  SegLocus2D toSegLocus() const;
  ArcLocus2D toArcLocus() const;
  MovingSpiral2D toMovingSpiral() const;
  PolyLine2D toPolyLine() const;
  RhumbLine2D toRhumbLine() const;
  BufferCurve2D toBufferCurve() const;

  // Neither throws; both false for the default curve and for a kind's null object.
  bool isEuclidean() const;
  bool isEllipsoidic() const;
  // True when the curve is of a metric: false for the default curve and for a
  // curve over a kind's null object, on which every operation throws.
  bool isValid() const;

  Point2D startPoint() const;
  Point2D midPoint() const;
  Point2D endPoint() const;
  Point2D evaluateAt(double t) const;
  double parameterAt(const Point2D& a) const;
  double curvatureAt(double t) const;
  Curve2D inverse() const;
  bool contains(const Point2D& a) const;
  bool isLyingOn(const Line2D& line) const;
  std::vector<Curve2D> split(const std::vector<Point2D>& points) const;
  Line2D tangent(const double& t) const;
  Line2D tangent(const Point2D& a) const;
  std::vector<Point2D> tangentTowardsPoint(const Point2D& a) const;
  // The foot of a (not clamped) and its parameter.
  Point2D projectPoint(const Point2D& a, double& t) const;
  Point2D projectPoint(const Point2D& a) const;
  // The nearest curve point (snapped to the ends) and its parameter.
  Point2D nearestPoint(const Point2D& a, double& t) const;
  Point2D nearestPoint(const Point2D& a) const;
  // The point of this curve nearest to `other`; q gets the point on `other`.
  Point2D nearestPoint(const Curve2D& other, Point2D& q) const;
  // The points of this curve bounding the projection of `other` onto it; p and q
  // get the matching points of `other`.
  std::pair<Point2D, Point2D> projectCurve(const Curve2D& other, Point2D& p, Point2D& q) const;
  // The points of this curve whose projections bound its projection onto
  // `other`; p and q get those projections.
  std::pair<Point2D, Point2D> projectOnCurve(const Curve2D& other, Point2D& p, Point2D& q) const;
  std::pair<Point2D, Point2D> projectShape(const IShape2D& shape, Point2D& p, Point2D& q) const;
  std::vector<Point2D> intersect(const Curve2D& other, bool flag) const;
  std::vector<Point2D> intersect(const Line2D& line) const;
  Box2D getBoundingBox() const;
  // Plane units, or metres on the ellipsoid.
  double length() const;
  std::vector<QRNReal2D> approxBySegment(double chordError) const;
  double getChordApproximationError(int chords) const;
  Curve2D parallel(double d) const;
  std::vector<Segment2D> segmentize(double chordError) const;
  Curve2D rotate(const Point2D& centre, double angle) const;
  Curve2D translate(const Line2D& direction, double d) const;
  Point2D driftTo(const Point2D& a, double d) const;
  Shape2D bufferize(double d) const;
  std::vector<Point2D> specialPoints() const;
  std::vector<Point2D> specialPointsOnCurve() const;

  // True at once for two handles of one (valid) object, otherwise the pairwise
  // equality of the two kinds.
  bool equals(const Curve2D& other) const;
  // Every special point of each curve within d of the other (d itself passes).
  bool quasiEquals(const Curve2D& other, double d) const;
  // The piece between two parameters or two points; the default curve when no
  // piece runs from P to Q (also when Q comes before P).
  Curve2D subCurve(double t0, double t1) const;
  Curve2D subCurve(const Point2D& P, const Point2D& Q) const;
  // The intersection with the line nearest to its origin (earliest on ties).
  std::pair<bool, Point2D> nearestIntersect(const Line2D& line) const;
  // Points at most `step` apart along each piece of the curve.
  std::vector<Point2D> approxByPointsGivenStep(double step) const;
  // The chord approximation's vertices as points of the curve's metric.
  std::vector<Point2D> approxByPoints(double chordError) const;
  // n = floor(length / step) evenly spaced points, then the end point.
  std::vector<Point2D> approxByPointsDumb(double step) const;
  double distance(const Point2D& p, Point2D& q) const;
  // A degenerate curve (no nearest point) gives the nearer end point's distance.
  double distance(const Point2D& p) const;
  // p on this curve, q on the other.
  double distance(const Curve2D& other, Point2D& p, Point2D& q) const;
  double distance(const Shape2D& shape, Point2D& p, Point2D& q) const;
  // A first nearest pair from the intersections or the four end points.
  Point2D nearestExtremalPoint(const Curve2D& other, Point2D& q) const;
  // Secant search moving P along this curve until P's segment to the other curve
  // is perpendicular to it; false when it does not settle.
  bool refineNearestPoint(Point2D& P, const Curve2D& other) const;
  // Improves the pair (p0, q0) from candidate points of this curve.
  Point2D nearestPoint(const Point2D& p0, const Point2D& q0, const std::vector<Point2D>& candidates,
                       const Curve2D& other, Point2D& q) const;

  // Writes the curve in the kernel's exchange format.
  void printOnFile(const wchar_t* path) const;
  void printOnFile(const char* path) const;

  // The shared implementation, for the kernel.
  const std::shared_ptr<const Interface_Curve2D>& implementation() const { return m_impl; }

private:
  std::shared_ptr<const Interface_Curve2D> m_impl;
};

}  // namespace ShapeKernel
}  // namespace QRN
