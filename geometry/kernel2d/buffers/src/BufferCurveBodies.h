/*
 * Generates the member functions of a buffer curve for one metric, each working through a shared
 * pointer to a const implementation object. A call first passes through impl(), which throws
 * InvalidGeometry when that pointer is null; then the arguments are wrapped, the implementation
 * does the geometry and the answer is converted on the way out. Curves that come back from the
 * implementation are rebuilt from base curve and distance alone, so they start without an
 * approximation polyline and fill their own on first use. Out-parameters are written last, after
 * the conversions that can throw, so a failed call leaves the caller's variables as they were.
 */
#pragma once
// The bodies of the two buffer-curve classes, for M = Euclidean or Ellipsoidic:
// arguments wrapped in handles, the shared implementation asked, its answers
// converted to the class's metric (another metric or the invalid point throws
// IncompatibleGeometry, and no partial list is returned).

#include <ShapeKernel/Arc2D.h>
#include <ShapeKernel/ArcLocus2D.h>
#include <ShapeKernel/BufferCurve2D.h>
#include <ShapeKernel/GeometricException.h>
#include <ShapeKernel/MovingSpiral2D.h>
#include <ShapeKernel/PolyLine2D.h>
#include <ShapeKernel/RhumbLine2D.h>
#include <ShapeKernel/SegLocus2D.h>
#include <ShapeKernel/Segment2D.h>
#include <ShapeKernel/WindSpiral2D.h>

#include <ShapeKernel/ArcEllipsoidic2D.h>
#include <ShapeKernel/ArcEuclidean2D.h>
#include <ShapeKernel/ArcLocusEllipsoidic2D.h>
#include <ShapeKernel/ArcLocusEuclidean2D.h>
#include <ShapeKernel/BufferCurveEllipsoidic2D.h>
#include <ShapeKernel/BufferCurveEuclidean2D.h>
#include <ShapeKernel/MovingSpiralEllipsoidic2D.h>
#include <ShapeKernel/MovingSpiralEuclidean2D.h>
#include <ShapeKernel/PolyLineEllipsoidic2D.h>
#include <ShapeKernel/PolyLineEuclidean2D.h>
#include <ShapeKernel/RhumbLineEllipsoidic2D.h>
#include <ShapeKernel/RhumbLineEuclidean2D.h>
#include <ShapeKernel/SegLocusEllipsoidic2D.h>
#include <ShapeKernel/SegLocusEuclidean2D.h>
#include <ShapeKernel/SegmentEllipsoidic2D.h>
#include <ShapeKernel/SegmentEuclidean2D.h>
#include <ShapeKernel/WindSpiralEllipsoidic2D.h>
#include <ShapeKernel/WindSpiralEuclidean2D.h>

#include "Abs_BufferCurve.h"

#include <vector>

// Each of these names the member function that turns a generic handle into its typed form for one
// metric. The same name is called on points, lines and the bounding box, so those three handle
// types must all offer it. The suffix after the last underscore has to match the macro argument M
// letter for letter, because it is found by token pasting.
#define SK_BUFFER_TO_METRIC_Euclidean toEuclidean
// The ellipsoidic counterpart. A further metric would need a line of this form, plus a
// segmentVertex overload for its point type, before the class macro below could be expanded for
// it.
#define SK_BUFFER_TO_METRIC_Ellipsoidic toEllipsoidic
// Picks the conversion by pasting M onto the prefix: with M = Euclidean,
// p.SK_BUFFER_TO_METRIC(M)() becomes p.SK_BUFFER_TO_METRIC_Euclidean() and, on the rescan,
// p.toEuclidean(). An operand of ## is not macro-expanded first, so M must arrive here as the
// plain word Euclidean or Ellipsoidic. That holds inside the macros below, since their own M has
// already been replaced by the time this one is expanded. The trailing () in the callers is the
// call itself and is not part of the macro.
#define SK_BUFFER_TO_METRIC(M) SK_BUFFER_TO_METRIC_##M

// Defines the four operations between a buffer curve and one other kind K. For K = Arc and M =
// Euclidean, intersectArc takes an ArcEuclidean2D, wraps it as Arc2D and returns PointEuclidean2D
// values; an empty answer gives an empty list. In the nearest-point body the result is converted
// before onOther is assigned, and the two projections leave that ordering to toPair. It matters
// because the implementation answers these three with default, invalid points: the conversion
// throws, and onOther, a and b keep their old values. The block relies on toPoints and toPair for
// the same M, so it belongs after them.
#define SK_DEFINE_BUFFER_CURVE_PAIR(K, M)                                                                  \
  std::vector<Point##M##2D> BufferCurve##M##2D::intersect##K(const K##M##2D& other, bool flag) const       \
  {                                                                                                        \
    return toPoints##M(impl().intersect##K(K##2D(other), flag));                                              \
  }                                                                                                        \
  Point##M##2D BufferCurve##M##2D::nearestPoint##K(const K##M##2D& other, Point##M##2D& onOther) const     \
  {                                                                                                        \
    Point2D out(onOther);                                                                                  \
    const Point2D answer = impl().nearestPoint##K(K##2D(other), out);                                      \
    const Point##M##2D result = answer.SK_BUFFER_TO_METRIC(M)();                                           \
    onOther = out.SK_BUFFER_TO_METRIC(M)();                                                                \
    return result;                                                                                         \
  }                                                                                                        \
  BufferCurve##M##2D::PointPair BufferCurve##M##2D::project##K(const K##M##2D& other, Point##M##2D& a,     \
                                                               Point##M##2D& b) const                      \
  {                                                                                                        \
    Point2D outA;                                                                                          \
    Point2D outB;                                                                                          \
    const auto pair = impl().project##K(K##2D(other), outA, outB);                                              \
    return toPair##M(pair, outA, outB, a, b);                                                                                   \
  }                                                                                                        \
  BufferCurve##M##2D::PointPair BufferCurve##M##2D::projectOn##K(const K##M##2D& other, Point##M##2D& a,   \
                                                                 Point##M##2D& b) const                    \
  {                                                                                                        \
    Point2D outA;                                                                                          \
    Point2D outB;                                                                                          \
    const auto pair = impl().projectOn##K(K##2D(other), outA, outB);                                              \
    return toPair##M(pair, outA, outB, a, b);                                                                                   \
  }

namespace QRN {
namespace ShapeKernel {
namespace {

// The segmentation's vertices: planar coordinates as they are, ellipsoidic ones
// with the longitude wrapped.
inline PointEuclidean2D segmentVertex(const QRNReal2D& c, PointEuclidean2D*)
{
  // The second parameter is an unnamed null pointer that is never read; its type alone selects the
  // overload. Both metrics start from the same QRNReal2D, and C++ cannot overload on the return
  // type, so segmentize passes static_cast<PointEuclidean2D*>(nullptr) to land here. Passing a
  // bare nullptr would be ambiguous between the two overloads.
  return PointEuclidean2D(c.x, c.y);
}
// Chosen when segmentize is generated for the ellipsoidic metric. Both overloads are defined ahead
// of the class macro because the generated bodies are ordinary functions, not templates, and need
// the names declared before the point where they are used.
inline PointEllipsoidic2D segmentVertex(const QRNReal2D& c, PointEllipsoidic2D*)
{
  // The whole coordinate pair goes to the point's constructor instead of x and y separately, which
  // is where this overload differs from the planar one. Neighbouring segments receive their common
  // vertex from the same list entry through this same call, so the end of one and the start of the
  // next are built from identical coordinates.
  return PointEllipsoidic2D(c);
}

}  // namespace
}  // namespace ShapeKernel
}  // namespace QRN

// Expand once per metric in the whole program, at ShapeKernel scope: the members are not inline,
// and makeBufferCurve lands in whatever namespace surrounds the expansion. Helper names end in M
// so both metrics can share a source file. A bare impl(); is there for its null check: without it
// tangentTowardsPoint would answer an empty curve with an empty list instead of throwing. parallel
// nests instead of adding distances: parallel(200) on a curve with buffer 300 has buffer 200 and
// that curve as its base. segmentize starts at index 1, so four vertices give three segments, and
// none or one give an empty list.
#define SK_DEFINE_BUFFER_CURVE(M)                                                                              \
  namespace {                                                                                                  \
  \
  std::vector<Point##M##2D> toPoints##M(const std::vector<Point2D>& points)                                       \
  {                                                                                                            \
    std::vector<Point##M##2D> out;                                                                             \
    out.reserve(points.size());                                                                                \
    for (const Point2D& p : points)                                                                            \
      out.push_back(p.SK_BUFFER_TO_METRIC(M)());                                                               \
    return out;                                                                                                \
  }                                                                                                            \
  /* Every conversion before any out-parameter is written. */                                                  \
  std::pair<Point##M##2D, Point##M##2D> toPair##M(const std::pair<Point2D, Point2D>& pair, const Point2D& outA,   \
                                               const Point2D& outB, Point##M##2D& a, Point##M##2D& b)          \
  {                                                                                                            \
    const Point##M##2D newA = outA.SK_BUFFER_TO_METRIC(M)();                                                   \
    const Point##M##2D newB = outB.SK_BUFFER_TO_METRIC(M)();                                                   \
    const std::pair<Point##M##2D, Point##M##2D> result(pair.first.SK_BUFFER_TO_METRIC(M)(),                    \
                                                       pair.second.SK_BUFFER_TO_METRIC(M)());                  \
    a = newA;                                                                                                  \
    b = newB;                                                                                                  \
    return result;                                                                                             \
  }                                                                                                            \
  BufferCurve##M##2D rebuilt##M(const Abs_BufferCurve& c)                                                         \
  {                                                                                                            \
    return BufferCurve##M##2D(c.getCurve(), c.getBuffer());                                                    \
  }                                                                                                            \
  }                                                                                                            \
                                                                                                               \
  BufferCurve##M##2D::BufferCurve##M##2D(const Curve2D& base, const double& distance)                          \
    : m_impl(std::make_shared<const Abs_BufferCurve>(base, distance))                                          \
  {                                                                                                            \
  }                                                                                                            \
  BufferCurve##M##2D makeBufferCurve##M(const Curve2D& base, const double& distance)                           \
  {                                                                                                            \
    return BufferCurve##M##2D(base, distance);                                                                 \
  }                                                                                                            \
  const Abs_BufferCurve& BufferCurve##M##2D::impl() const                                                      \
  {                                                                                                            \
    if (!m_impl)                                                                                               \
      throw QRN::EXCEPTION::InvalidGeometry();                                                                 \
    return *m_impl;                                                                                            \
  }                                                                                                            \
  Curve2D BufferCurve##M##2D::getCurve() const                                                                 \
  {                                                                                                            \
    return impl().getCurve();                                                                                  \
  }                                                                                                            \
  double BufferCurve##M##2D::getBuffer() const                                                                 \
  {                                                                                                            \
    return impl().getBuffer();                                                                                 \
  }                                                                                                            \
  Point##M##2D BufferCurve##M##2D::startPoint() const                                                          \
  {                                                                                                            \
    return impl().startPoint().SK_BUFFER_TO_METRIC(M)();                                                       \
  }                                                                                                            \
  Point##M##2D BufferCurve##M##2D::midPoint() const                                                            \
  {                                                                                                            \
    return impl().midPoint().SK_BUFFER_TO_METRIC(M)();                                                         \
  }                                                                                                            \
  Point##M##2D BufferCurve##M##2D::endPoint() const                                                            \
  {                                                                                                            \
    return impl().endPoint().SK_BUFFER_TO_METRIC(M)();                                                         \
  }                                                                                                            \
  Point##M##2D BufferCurve##M##2D::evaluateAt(double t) const                                                  \
  {                                                                                                            \
    return impl().evaluateAt(t).SK_BUFFER_TO_METRIC(M)();                                                      \
  }                                                                                                            \
  double BufferCurve##M##2D::parameterAt(const Point##M##2D& p) const                                          \
  {                                                                                                            \
    return impl().parameterAt(Point2D(p));                                                                     \
  }                                                                                                            \
  double BufferCurve##M##2D::curvatureAt(double t) const                                                       \
  {                                                                                                            \
    return impl().curvatureAt(t);                                                                              \
  }                                                                                                            \
  double BufferCurve##M##2D::length() const                                                                    \
  {                                                                                                            \
    return impl().length();                                                                                    \
  }                                                                                                            \
  Box##M##2D BufferCurve##M##2D::getBoundingBox() const                                                        \
  {                                                                                                            \
    return impl().getBoundingBox().SK_BUFFER_TO_METRIC(M)();                                                   \
  }                                                                                                            \
  std::vector<BufferCurve##M##2D> BufferCurve##M##2D::split(const std::vector<Point##M##2D>& points) const     \
  {                                                                                                            \
    std::vector<BufferCurve##M##2D> out;                                                                       \
    for (const Abs_BufferCurve& piece : impl().split(points))                                                  \
      out.push_back(rebuilt##M(piece));                                                                           \
    return out;                                                                                                \
  }                                                                                                            \
  BufferCurve##M##2D BufferCurve##M##2D::inverse() const                                                       \
  {                                                                                                            \
    return rebuilt##M(impl().inverse());                                                                          \
  }                                                                                                            \
  bool BufferCurve##M##2D::contains(const Point##M##2D& p) const                                               \
  {                                                                                                            \
    return impl().contains(Point2D(p));                                                                        \
  }                                                                                                            \
  bool BufferCurve##M##2D::isLyingOn(const Line##M##2D& line) const                                            \
  {                                                                                                            \
    return impl().isLyingOn(Line2D(line));                                                                     \
  }                                                                                                            \
  Line##M##2D BufferCurve##M##2D::tangent(const Point##M##2D& p) const                                         \
  {                                                                                                            \
    return impl().tangent(Point2D(p)).SK_BUFFER_TO_METRIC(M)();                                                \
  }                                                                                                            \
  Line##M##2D BufferCurve##M##2D::tangent(const double& t) const                                               \
  {                                                                                                            \
    return impl().tangent(t).SK_BUFFER_TO_METRIC(M)();                                                         \
  }                                                                                                            \
  std::vector<Point##M##2D> BufferCurve##M##2D::tangentTowardsPoint(const Point##M##2D&) const                 \
  {                                                                                                            \
    impl();                                                                                                    \
    return {};                                                                                                 \
  }                                                                                                            \
  Point##M##2D BufferCurve##M##2D::projectPoint(const Point##M##2D& p, double& t) const                        \
  {                                                                                                            \
    double s = t;                                                                                              \
    const Point##M##2D q = impl().projectPoint(Point2D(p), s).SK_BUFFER_TO_METRIC(M)();                        \
    t = s;                                                                                                     \
    return q;                                                                                                  \
  }                                                                                                            \
  Point##M##2D BufferCurve##M##2D::nearestPoint(const Point##M##2D& p, double& t) const                        \
  {                                                                                                            \
    double s = t;                                                                                              \
    const Point##M##2D q = impl().nearestPoint(Point2D(p), s).SK_BUFFER_TO_METRIC(M)();                        \
    t = s;                                                                                                     \
    return q;                                                                                                  \
  }                                                                                                            \
  Point##M##2D BufferCurve##M##2D::driftTo(const Point##M##2D& p, double distance) const                       \
  {                                                                                                            \
    return impl().driftTo(Point2D(p), distance).SK_BUFFER_TO_METRIC(M)();                                     \
  }                                                                                                            \
  int BufferCurve##M##2D::intersectRay(const Line##M##2D& line) const                                          \
  {                                                                                                            \
    return impl().intersectRay(Line2D(line));                                                                  \
  }                                                                                                            \
  std::vector<Point##M##2D> BufferCurve##M##2D::intersectLine(const Line##M##2D& line) const                   \
  {                                                                                                            \
    return toPoints##M(impl().intersectLine(Line2D(line)));                                                       \
  }                                                                                                            \
  SK_DEFINE_BUFFER_CURVE_PAIR(Arc, M)                                                                          \
  SK_DEFINE_BUFFER_CURVE_PAIR(Segment, M)                                                                      \
  SK_DEFINE_BUFFER_CURVE_PAIR(WindSpiral, M)                                                                   \
  SK_DEFINE_BUFFER_CURVE_PAIR(SegLocus, M)                                                                     \
  SK_DEFINE_BUFFER_CURVE_PAIR(ArcLocus, M)                                                                     \
  SK_DEFINE_BUFFER_CURVE_PAIR(MovingSpiral, M)                                                                 \
  SK_DEFINE_BUFFER_CURVE_PAIR(PolyLine, M)                                                                     \
  SK_DEFINE_BUFFER_CURVE_PAIR(RhumbLine, M)                                                                    \
  SK_DEFINE_BUFFER_CURVE_PAIR(BufferCurve, M)                                                                  \
  std::vector<QRNReal2D> BufferCurve##M##2D::approxBySegment(double maxDist) const                             \
  {                                                                                                            \
    return impl().approxBySegment(maxDist);                                                                    \
  }                                                                                                            \
  std::vector<Segment##M##2D> BufferCurve##M##2D::segmentize(double maxDist) const                             \
  {                                                                                                            \
    const std::vector<QRNReal2D> points = approxBySegment(maxDist);                                            \
    std::vector<Segment##M##2D> out;                                                                           \
    for (std::size_t i = 1; i < points.size(); ++i)                                                            \
      out.emplace_back(segmentVertex(points[i - 1], static_cast<Point##M##2D*>(nullptr)),                      \
                       segmentVertex(points[i], static_cast<Point##M##2D*>(nullptr)));                         \
    return out;                                                                                                \
  }                                                                                                            \
  BufferCurve##M##2D BufferCurve##M##2D::rotate(const Point##M##2D& centre, double angle) const                \
  {                                                                                                            \
    return rebuilt##M(impl().rotate(Point2D(centre), angle));                                                     \
  }                                                                                                            \
  BufferCurve##M##2D BufferCurve##M##2D::translate(const Line##M##2D& direction, double distance) const        \
  {                                                                                                            \
    return rebuilt##M(impl().translate(Line2D(direction), distance));                                             \
  }                                                                                                            \
  Shape2D BufferCurve##M##2D::bufferize(double distance) const                                                 \
  {                                                                                                            \
    impl();                                                                                                    \
    return bufferizeCurveToShape(Curve2D(*this), Curve2D(inverse()), distance);                                \
  }                                                                                                            \
  Curve2D BufferCurve##M##2D::parallel(double distance) const                                                  \
  {                                                                                                            \
    impl();                                                                                                    \
    return Curve2D(BufferCurve##M##2D(Curve2D(*this), distance));                                              \
  }                                                                                                            \
  std::vector<Point##M##2D> BufferCurve##M##2D::specialPoints() const                                          \
  {                                                                                                            \
    return {startPoint(), midPoint(), endPoint()};                                                             \
  }                                                                                                            \
  std::vector<Point##M##2D> BufferCurve##M##2D::specialPointsOnCurve() const                                   \
  {                                                                                                            \
    return specialPoints();                                                                                    \
  }                                                                                                            \
  double BufferCurve##M##2D::getChordApproximationError(int chords) const                                      \
  {                                                                                                            \
    return impl().getChordApproximationError(chords);                                                          \
  }
