/*
 * Builds geometry for a point handle: the stored point's metric M decides which concrete class
 * comes out, and the result is wrapped in the metric-free value handle. Handle arguments go
 * through Traits, which turns points and lines into the concrete classes of that metric and checks
 * curves, before a ShapeKernel free function or a concrete constructor does the work. An argument
 * of the other metric therefore throws ahead of construction; makeBufferCurve differs, since it
 * follows the metric of its curve. In many line-based factories the stored point only selects the
 * metric and its coordinates play no part. The methods are const and leave the stored point
 * unchanged.
 */
#include "Adapter_Point2D.h"

#include <ShapeKernel/Arc2D.h>
#include <ShapeKernel/ArcEllipsoidic2D.h>
#include <ShapeKernel/ArcEuclidean2D.h>
#include <ShapeKernel/ArcLocus2D.h>
#include <ShapeKernel/ArcLocusEllipsoidic2D.h>
#include <ShapeKernel/ArcLocusEuclidean2D.h>
#include <ShapeKernel/BufferCurve2D.h>
#include <ShapeKernel/BufferCurveEllipsoidic2D.h>
#include <ShapeKernel/BufferCurveEuclidean2D.h>
#include <ShapeKernel/Curve2D.h>
#include <ShapeKernel/Factories.h>
#include <ShapeKernel/GeometricException.h>
#include <ShapeKernel/MovingSpiral2D.h>
#include <ShapeKernel/MovingSpiralEllipsoidic2D.h>
#include <ShapeKernel/PolyLine2D.h>
#include <ShapeKernel/PolyLineEllipsoidic2D.h>
#include <ShapeKernel/PolyLineEuclidean2D.h>
#include <ShapeKernel/RhumbLine2D.h>
#include <ShapeKernel/RhumbLineEllipsoidic2D.h>
#include <ShapeKernel/RhumbLineEuclidean2D.h>
#include <ShapeKernel/SegLocus2D.h>
#include <ShapeKernel/SegLocusEllipsoidic2D.h>
#include <ShapeKernel/SegLocusEuclidean2D.h>
#include <ShapeKernel/Segment2D.h>
#include <ShapeKernel/SegmentEllipsoidic2D.h>
#include <ShapeKernel/SegmentEuclidean2D.h>
#include <ShapeKernel/Shape2D.h>
#include <ShapeKernel/WindSpiral2D.h>
#include <ShapeKernel/WindSpiralEllipsoidic2D.h>
#include <ShapeKernel/WindSpiralEuclidean2D.h>

#include <algorithm>
#include <type_traits>
#include <utility>

namespace QRN {
namespace ShapeKernel {

template <class M>
Shape2D Adapter_Point2D<M>::bufferize(double d) const
{
  makeCircle(d, false);
  return Shape2D();
}

template <class M>
Segment2D Adapter_Point2D<M>::makeSegment(const Point2D& b) const
{
  // The ShapeKernel:: qualifier is needed: inside the class the unqualified name finds the member
  // makeSegment, which hides the free function that works on concrete points. The same holds for
  // the other qualified calls below.
  return Segment2D(ShapeKernel::makeSegment(m_point, Traits::point(b)));
}

// The segment depends on the line and the length alone; the stored point serves only to pick the
// metric the line must have.
template <class M>
Segment2D Adapter_Point2D<M>::makeSegmentByLength(const Line2D& line, const double& length) const
{
  return Segment2D(ShapeKernel::makeSegmentByLength(Traits::line(line), length));
}

template <class M>
Segment2D Adapter_Point2D<M>::makeSegmentByLength(double length, const Point2D& b) const
{
  return Segment2D(ShapeKernel::makeSegmentByLength(length, m_point, Traits::point(b)));
}

// The arc factories: every argument is converted to this point's metric first,
// so an argument of the other metric fails before anything is built.
#define SK_ARC_OF_EITHER_METRIC(name, ...) return Arc2D(ShapeKernel::name(__VA_ARGS__));

template <class M>
Arc2D Adapter_Point2D<M>::makeArc(const Line2D& line, double radius, double sweep) const
{
  // A named reference works whether the trait returns an object or a reference, since binding to
  // const auto& keeps a temporary alive until the function returns.
  const auto& l = Traits::line(line);
  // The macro expands to the whole return statement with its semicolon, so none follows here. The
  // name is pasted behind ShapeKernel::, which selects the free function and not this member. The
  // stored point is not passed on.
  SK_ARC_OF_EITHER_METRIC(makeArc, l, radius, sweep)
}

template <class M>
Arc2D Adapter_Point2D<M>::makeArc(const Point2D& b, const Point2D& c) const
{
  // Separate statements fix the order of the checks, b before c. Inside one argument list the
  // order of evaluation would be unspecified, and so would the exception seen when both arguments
  // are bad.
  const auto& pb = Traits::point(b);
  const auto& pc = Traits::point(c);
  SK_ARC_OF_EITHER_METRIC(makeArc, m_point, pb, pc)
}

template <class M>
Arc2D Adapter_Point2D<M>::makeArc(const Point2D& b, double value, bool flag) const
{
  const auto& pb = Traits::point(b);
  SK_ARC_OF_EITHER_METRIC(makeArc, m_point, pb, value, flag)
}

template <class M>
Arc2D Adapter_Point2D<M>::makeArc(const Point2D& b, const Point2D& c, bool flag) const
{
  const auto& pb = Traits::point(b);
  const auto& pc = Traits::point(c);
  SK_ARC_OF_EITHER_METRIC(makeArc, m_point, pb, pc, flag)
}

template <class M>
Arc2D Adapter_Point2D<M>::makeArc(const Point2D& b, double value) const
{
  const auto& pb = Traits::point(b);
  SK_ARC_OF_EITHER_METRIC(makeArc, m_point, pb, value)
}

template <class M>
Arc2D Adapter_Point2D<M>::makeArc(const Line2D& line) const
{
  const auto& l = Traits::line(line);
  // The line goes first and the stored point second, the reverse of the point-to-point overloads,
  // where the stored point leads.
  SK_ARC_OF_EITHER_METRIC(makeArc, l, m_point)
}

template <class M>
Arc2D Adapter_Point2D<M>::makeCircle(const Line2D& line, double radius, bool flag) const
{
  const auto& l = Traits::line(line);
  SK_ARC_OF_EITHER_METRIC(makeCircle, l, radius, flag)
}

template <class M>
Arc2D Adapter_Point2D<M>::makeCircle(double radius, bool flag) const
{
  SK_ARC_OF_EITHER_METRIC(makeCircle, m_point, radius, flag)
}

// The two lines, the radius and the flag define the arc; the stored point only fixes the metric.
template <class M>
Arc2D Adapter_Point2D<M>::makeArc(const Line2D& l1, const Line2D& l2, double radius, bool flag) const
{
  const auto& a = Traits::line(l1);
  const auto& b = Traits::line(l2);
  SK_ARC_OF_EITHER_METRIC(makeArc, a, b, radius, flag)
}

template <class M>
Arc2D Adapter_Point2D<M>::makeArc(const SegLocus2D& s1, const SegLocus2D& s2, double radius, bool flag) const
{
  // Both loci are checked before either is converted, so a mismatch in s2 is found before s1 is
  // unwrapped.
  Traits::checkCurve(s1);
  Traits::checkCurve(s2);
  // The two conversions belong to different metrics, and if constexpr compiles only the one that
  // matches M, so each instantiation calls the factory overload of its own concrete class.
  if constexpr (Traits::euclidean)
    return Arc2D(ShapeKernel::makeArc(s1.toEuclidean(), s2.toEuclidean(), radius, flag));
  else
    return Arc2D(ShapeKernel::makeArc(s1.toEllipsoidic(), s2.toEllipsoidic(), radius, flag));
}

template <class M>
Arc2D Adapter_Point2D<M>::makeArc(const Line2D& l1, const Line2D& l2) const
{
  const auto& a = Traits::line(l1);
  const auto& b = Traits::line(l2);
  // With no radius given, the stored point takes part in the construction, as the last argument
  // after the two lines.
  SK_ARC_OF_EITHER_METRIC(makeArc, a, b, m_point)
}

// The origins meant here belong to the lines: the stored point is not handed to the factory.
// makeArcToSecondOrigin works the same way.
template <class M>
Arc2D Adapter_Point2D<M>::makeArcFromFirstOrigin(const Line2D& l1, const Line2D& l2) const
{
  const auto& a = Traits::line(l1);
  const auto& b = Traits::line(l2);
  SK_ARC_OF_EITHER_METRIC(makeArcFromFirstOrigin, a, b)
}

template <class M>
Arc2D Adapter_Point2D<M>::makeArcToSecondOrigin(const Line2D& l1, const Line2D& l2) const
{
  const auto& a = Traits::line(l1);
  const auto& b = Traits::line(l2);
  SK_ARC_OF_EITHER_METRIC(makeArcToSecondOrigin, a, b)
}

template <class M>
Arc2D Adapter_Point2D<M>::makeArcAtTangent(const Line2D& line, double d1, double d2) const
{
  const auto& l = Traits::line(line);
  SK_ARC_OF_EITHER_METRIC(makeArcAtTangent, l, d1, d2)
}

template <class M>
Arc2D Adapter_Point2D<M>::makeArc(const Point2D& b, bool flag, const Line2D& line) const
{
  const auto& pb = Traits::point(b);
  const auto& l = Traits::line(line);
  SK_ARC_OF_EITHER_METRIC(makeArc, m_point, pb, flag, l)
}

template <class M>
Arc2D Adapter_Point2D<M>::makeArc(const Line2D& line, double d1, double d2, bool flag) const
{
  const auto& l = Traits::line(line);
  // Here the stored point is used, between the line and the two distances; makeArcAtTangent takes
  // a similar argument list but leaves the point out.
  SK_ARC_OF_EITHER_METRIC(makeArc, l, m_point, d1, d2, flag)
}

template <class M>
Arc2D Adapter_Point2D<M>::makeArcByLength(const Point2D& b, const double& length) const
{
  const auto& pb = Traits::point(b);
  SK_ARC_OF_EITHER_METRIC(makeArcByLength, m_point, pb, length)
}

#undef SK_ARC_OF_EITHER_METRIC

template <class M>
WindSpiral2D Adapter_Point2D<M>::makeWindSpiral(const Point2D& b, const Line2D& line, double delay,
                                                bool clockWise) const
{
  // Both arguments are converted before the metric branch, so on the ellipsoid a planar argument
  // is reported as incompatible geometry and not as NotImplemented.
  const auto& touch = Traits::point(b);
  const auto& finalLine = Traits::line(line);
  // This form, which ends on a given line, is built in the plane only; the ellipsoidal
  // instantiation throws once its arguments have passed the checks.
  if constexpr (Traits::euclidean)
    return WindSpiral2D(ShapeKernel::makeWindSpiral(m_point, touch, finalLine, delay, clockWise));
  else
    throw QRN::EXCEPTION::NotImplemented(std::wstring(L"WindSpiralEllipsoidic2D::WindSpiralEllipsoidic2D outDir"));
}

template <class M>
WindSpiral2D Adapter_Point2D<M>::makeWindSpiral(const Line2D& line, double theta0, double theta1, double radius,
                                                double delay) const
{
  // The spiral is described by its centre line, angles and radius, so the stored point contributes
  // only the metric. The overload below takes the stored point and a touch point and needs no
  // radius.
  const auto& centreLine = Traits::line(line);
  if constexpr (Traits::euclidean)
    return WindSpiral2D(ShapeKernel::makeWindSpiral(centreLine, theta0, theta1, radius, delay));
  else
    return WindSpiral2D(ShapeKernel::makeWindSpiral(centreLine, theta0, theta1, radius, delay));
}

template <class M>
WindSpiral2D Adapter_Point2D<M>::makeWindSpiral(const Point2D& b, double theta0, double theta1, double delay) const
{
  const auto& touch = Traits::point(b);
  if constexpr (Traits::euclidean)
    return WindSpiral2D(ShapeKernel::makeWindSpiral(m_point, touch, theta0, theta1, delay));
  else
    return WindSpiral2D(ShapeKernel::makeWindSpiral(m_point, touch, theta0, theta1, delay));
}

// The segment-locus factories: every argument in this point's metric first.
template <class M>
SegLocus2D Adapter_Point2D<M>::makeSegLocus(const Point2D& b, double d0, double d1) const
{
  return SegLocus2D(ShapeKernel::makeSegLocus(m_point, Traits::point(b), d0, d1));
}

template <class M>
SegLocus2D Adapter_Point2D<M>::makeSegLocusBySplay(const Point2D& b, double d0, double splay) const
{
  return SegLocus2D(ShapeKernel::makeSegLocusBySplay(m_point, Traits::point(b), d0, splay));
}

template <class M>
SegLocus2D Adapter_Point2D<M>::makeSegLocus(const Point2D& b, double d0, double d1, const Point2D& c,
                                            const Point2D& e) const
{
  // The points are converted in parameter order, then regrouped by role: the stored point and b
  // come first, the two distances next, and c and e last as the from and to points.
  const auto& q = Traits::point(b);
  const auto& from = Traits::point(c);
  const auto& to = Traits::point(e);
  return SegLocus2D(ShapeKernel::makeSegLocus(m_point, q, d0, d1, from, to));
}

template <class M>
SegLocus2D Adapter_Point2D<M>::makeSegLocus(const Point2D& b, const Point2D& c, const Point2D& e) const
{
  // In this overload c and e are the start and end of the locus itself, so no distances are
  // passed.
  const auto& q = Traits::point(b);
  const auto& locusStart = Traits::point(c);
  const auto& locusEnd = Traits::point(e);
  return SegLocus2D(ShapeKernel::makeSegLocus(m_point, q, locusStart, locusEnd));
}

template <class M>
SegLocus2D Adapter_Point2D<M>::makeSegLocus(const Line2D& line, double d0, double splay, double d1) const
{
  // The stored point is inserted between splay and d1, not placed first. A call with (line, 1, 15,
  // 2) reaches the free function as (line, 1, 15, stored point, 2).
  return SegLocus2D(ShapeKernel::makeSegLocus(Traits::line(line), d0, splay, m_point, d1));
}

template <class M>
SegLocus2D Adapter_Point2D<M>::makeSegLocusWithoutNominal(const Point2D& b, const double& d0, const double& d1) const
{
  return SegLocus2D(ShapeKernel::makeSegLocusWithoutNominal(m_point, Traits::point(b), d0, d1));
}

template <class M>
SegLocus2D Adapter_Point2D<M>::makeSegLocus(const Segment2D& s, const Point2D& b) const
{
  // The segment's metric is checked first, then that of b, and only then is the segment converted
  // to its concrete class.
  Traits::checkCurve(s);
  const auto& q = Traits::point(b);
  if constexpr (Traits::euclidean)
    return SegLocus2D(ShapeKernel::makeSegLocus(s.toEuclidean(), m_point, q));
  else
    return SegLocus2D(ShapeKernel::makeSegLocus(s.toEllipsoidic(), m_point, q));
}

// The arc-locus factories, every argument converted to this point's metric first.
#define SK_ARC_LOCUS_OF(...) return ArcLocus2D(ShapeKernel::__VA_ARGS__);

template <class M>
ArcLocus2D Adapter_Point2D<M>::makeArcLocus(const Line2D& line, double radius, double sweep, double d0,
                                            double d1) const
{
  // As in the other arc-locus factories that start from a line, the stored point is not an input;
  // it only decides which metric the line must have.
  const auto& l = Traits::line(line);
  SK_ARC_LOCUS_OF(makeArcLocus(l, radius, sweep, d0, d1))
}

template <class M>
ArcLocus2D Adapter_Point2D<M>::makeArcLocusBySplay(const Line2D& line, double radius, double sweep, double d0,
                                                   double splay) const
{
  const auto& l = Traits::line(line);
  SK_ARC_LOCUS_OF(makeArcLocusBySplay(l, radius, sweep, d0, splay))
}

template <class M>
ArcLocus2D Adapter_Point2D<M>::makeArcLocus(const Line2D& line, double radius, double sweep, double d0, double d1,
                                            const Point2D& a, const Point2D& b) const
{
  const auto& l = Traits::line(line);
  const auto& p = Traits::point(a);
  const auto& q = Traits::point(b);
  SK_ARC_LOCUS_OF(makeArcLocus(l, radius, sweep, d0, d1, p, q))
}

template <class M>
ArcLocus2D Adapter_Point2D<M>::makeArcLocus(const Line2D& line, double radius, double sweep, const Point2D& a,
                                            const Point2D& b) const
{
  const auto& l = Traits::line(line);
  const auto& p = Traits::point(a);
  const auto& q = Traits::point(b);
  SK_ARC_LOCUS_OF(makeArcLocus(l, radius, sweep, p, q))
}

template <class M>
ArcLocus2D Adapter_Point2D<M>::makeSpiral(const Line2D& line, double angleStart, double angleEnd, double radius,
                                          double rate) const
{
  const auto& l = Traits::line(line);
  // A spiral has no handle of its own here: it comes back as an ArcLocus2D, so callers treat it
  // like any other arc locus.
  SK_ARC_LOCUS_OF(makeSpiral(l, angleStart, angleEnd, radius, rate))
}

template <class M>
ArcLocus2D Adapter_Point2D<M>::makeArcLocus(const Arc2D& arc, const Point2D& b) const
{
  // Unlike the line-based forms, this one uses the stored point: it is passed with b after the
  // converted arc.
  Traits::checkCurve(arc);
  const auto& q = Traits::point(b);
  if constexpr (Traits::euclidean)
    return ArcLocus2D(ShapeKernel::makeArcLocus(arc.toEuclidean(), m_point, q));
  else
    return ArcLocus2D(ShapeKernel::makeArcLocus(arc.toEllipsoidic(), m_point, q));
}
#undef SK_ARC_LOCUS_OF

namespace {

// Moving spirals exist only on the ellipsoid.
template <class Traits>
void pointAdapterPlanarMovingSpiral()
{
  // An ordinary if is enough because both outcomes compile in either metric. For planar traits the
  // call does not return; for ellipsoidal traits it does nothing.
  if (Traits::euclidean)
    throw QRN::EXCEPTION::NotImplemented(std::wstring(L"Not implemented: makeMovingSpiral Euclidean"));
}

}  // namespace

template <class M>
MovingSpiral2D Adapter_Point2D<M>::makeMovingSpiral(const Line2D& line, double radius, double ratio, double theta0,
                                                    double theta1) const
{
  const auto& centreLine = Traits::line(line);
  // This comes after the argument conversion, so a planar point given an ellipsoidal line reports
  // the metric mismatch, and only a planar line leads to NotImplemented. The other
  // makeMovingSpiral overloads keep the same order.
  pointAdapterPlanarMovingSpiral<Traits>();
  // if constexpr keeps the ellipsoidal factory call out of the planar instantiation, where the
  // converted line has the planar type. At run time a planar point has already left through the
  // throw above.
  if constexpr (Traits::euclidean)
    throw notBuilt(L"makeMovingSpiral");
  else
    return MovingSpiral2D(ShapeKernel::makeMovingSpiral(centreLine, radius, ratio, theta0, theta1));
}

template <class M>
MovingSpiral2D Adapter_Point2D<M>::makeMovingSpiral(const Point2D& b, double ratio, double theta0,
                                                    double theta1) const
{
  const auto& touch = Traits::point(b);
  pointAdapterPlanarMovingSpiral<Traits>();
  if constexpr (Traits::euclidean)
    throw notBuilt(L"makeMovingSpiral");
  else
    return MovingSpiral2D(ShapeKernel::makeMovingSpiral(m_point, touch, ratio, theta0, theta1));
}

template <class M>
MovingSpiral2D Adapter_Point2D<M>::makeMovingSpiral(const Line2D& line, double radius, double ratio, double sweep,
                                                    bool clockWise) const
{
  const auto& centreLine = Traits::line(line);
  pointAdapterPlanarMovingSpiral<Traits>();
  if constexpr (Traits::euclidean)
    throw notBuilt(L"makeMovingSpiral");
  else
    return MovingSpiral2D(ShapeKernel::makeMovingSpiral(centreLine, radius, ratio, sweep, clockWise));
}

template <class M>
MovingSpiral2D Adapter_Point2D<M>::makeMovingSpiral(const Point2D& b, double ratio, double sweep, bool clockWise) const
{
  const auto& touch = Traits::point(b);
  pointAdapterPlanarMovingSpiral<Traits>();
  if constexpr (Traits::euclidean)
    throw notBuilt(L"makeMovingSpiral");
  else
    return MovingSpiral2D(ShapeKernel::makeMovingSpiral(m_point, touch, ratio, sweep, clockWise));
}

template <class M>
Line2D Adapter_Point2D<M>::makeLine(double azimuth) const
{
  return Line2D(Line(m_point, azimuth));
}

template <class M>
Line2D Adapter_Point2D<M>::makeLine(const Arc2D& arc, const Line2D& line) const
{
  // Both arguments are checked although neither is used further, so a wrong metric is reported
  // ahead of the not-built exception.
  Traits::checkCurve(arc);
  Traits::line(line);
  throw notBuilt(L"makeLine");
}

namespace {

// GIS point lists often repeat a vertex: the repeats are dropped, since a
// polyline rejects equal consecutive vertices. Points that all coincide make
// no polyline; one point alone is invalid.
template <class P>
void dropRepeatedVertices(std::vector<P>& vertices)
{
  // The count is taken before erasing, because the test below must tell a list that collapsed from
  // one that was short to begin with.
  const std::size_t given = vertices.size();
  // Only neighbours are compared, so a closed ring keeps its closing vertex: A, A, B, A becomes A,
  // B, A. std::unique moves the kept vertices to the front and erase cuts off the leftover tail.
  vertices.erase(std::unique(vertices.begin(), vertices.end(),
                             [](const P& kept, const P& next) { return kept.equals(next); }),
                 vertices.end());
  // A, A shrinks from two to one and throws DegenerateGeometry. An empty list or a single point
  // passes through unchanged and is left for the polyline constructor to judge.
  if (given >= 2 && vertices.size() < 2)
    throw QRN::EXCEPTION::DegenerateGeometry();
}

}  // namespace

template <class M>
PolyLine2D Adapter_Point2D<M>::makePolyLine(const std::vector<Point2D>& points) const
{
  // The stored point is not added as a vertex; only the listed points are, in their given order.
  // The first point of the other metric ends the loop with an exception.
  std::vector<typename Traits::Point> vertices;
  vertices.reserve(points.size());
  for (const Point2D& p : points)
    vertices.push_back(Traits::point(p));
  dropRepeatedVertices(vertices);
  if constexpr (Traits::euclidean)
    return PolyLine2D(PolyLineEuclidean2D(std::move(vertices)));
  else
    return PolyLine2D(PolyLineEllipsoidic2D(vertices));
}

// Entry for callers that already hold concrete planar points, so no metric check is needed. The
// list is taken by value: repeats are removed from the local copy, and a caller may move its
// vector in.
PolyLine2D makePlanarPolyLine(std::vector<PointEuclidean2D> vertices)
{
  dropRepeatedVertices(vertices);
  return PolyLine2D(PolyLineEuclidean2D(std::move(vertices)));
}

template <class M>
PolyLine2D Adapter_Point2D<M>::makePolyLine(const std::vector<Segment2D>& segments, bool flag) const
{
  // A full pass over the segments comes first, so a mismatch in the last one throws before any
  // list is built. Unlike the point overload, nothing is dropped here: repeats, order and an empty
  // list reach the constructor as given.
  for (const Segment2D& s : segments)
    Traits::checkCurve(s);
  if constexpr (Traits::euclidean) {
    std::vector<SegmentEuclidean2D> planar;
    planar.reserve(segments.size());
    for (const Segment2D& s : segments)
      planar.push_back(s.toEuclidean());
    return PolyLine2D(PolyLineEuclidean2D(planar, flag));
  } else {
    std::vector<SegmentEllipsoidic2D> geodesic;
    geodesic.reserve(segments.size());
    for (const Segment2D& s : segments)
      geodesic.push_back(s.toEllipsoidic());
    return PolyLine2D(PolyLineEllipsoidic2D(geodesic, flag));
  }
}

template <class M>
Box2D Adapter_Point2D<M>::makeBoundingBox() const
{
  // Box handles share their box and change it in place, so a new Box is made on each call;
  // extending the result leaves earlier boxes alone.
  return Box2D(Box(m_point));
}

template <class M>
Box2D Adapter_Point2D<M>::makeBoundingBox(const Point2D& b) const
{
  return Box2D(Box(m_point, Traits::point(b)));
}

template <class M>
BufferCurve2D Adapter_Point2D<M>::makeBufferCurve(const Curve2D& curve, const double& d) const
{
  // The curve alone decides the metric of a buffer curve.
  if (curve.isEllipsoidic())
    return BufferCurve2D(makeBufferCurveEllipsoidic(curve, d));
  // The invalid curve answers false to both metric queries, so it passes both tests and ends in
  // the incompatible-geometry throw. The stored point's metric is not consulted.
  if (curve.isEuclidean())
    return BufferCurve2D(makeBufferCurveEuclidean(curve, d));
  details::throwIncompatibleGeometry();
}

template <class M>
RhumbLine2D Adapter_Point2D<M>::makeRhumbLine(const Point2D& b) const
{
  return RhumbLine2D(ShapeKernel::makeRhumbLine(m_point, Traits::point(b)));
}

// The azimuth is handed on without conversion, so the caller must know the metric: due east is 90
// for a planar point but pi/2 for an ellipsoidal one.
template <class M>
RhumbLine2D Adapter_Point2D<M>::makeRhumbLine(double azimuth, double length) const
{
  // Planar azimuth in degrees, ellipsoidal in radians.
  return RhumbLine2D(ShapeKernel::makeRhumbLine(m_point, azimuth, length));
}

// Gives a curve that is just the stored point, as a zero-length segment of the point's metric
// wrapped in the general curve handle.
template <class M>
Curve2D Adapter_Point2D<M>::makeDegenerateCurve() const
{
  if constexpr (std::is_same<M, Euclidean>::value)
    return Curve2D(SegmentEuclidean2D::zeroLength(m_point));
  else
    return Curve2D(SegmentEllipsoidic2D::zeroLength(m_point));
}

// Serves as both test and access: a non-null result says the point is planar and gives the
// concrete point. The pointer refers to the member, so it must not outlive this adapter.
// isEllipsoidic mirrors it.
template <class M>
const PointEuclidean2D* Adapter_Point2D<M>::isEuclidean() const
{
  // The choice has to be made at compile time, since in the ellipsoidal instantiation the address
  // of m_point has another type and would not convert to the return type.
  if constexpr (std::is_same<M, Euclidean>::value)
    return &m_point;
  else
    return nullptr;
}

template <class M>
const PointEllipsoidic2D* Adapter_Point2D<M>::isEllipsoidic() const
{
  if constexpr (std::is_same<M, Ellipsoidic>::value)
    return &m_point;
  else
    return nullptr;
}

// The member templates are defined in this source file, so other translation units rely on these
// two instantiations to link. They must stay below the definitions, and a further metric would
// need its own line.
template class Adapter_Point2D<Euclidean>;
template class Adapter_Point2D<Ellipsoidic>;

}  // namespace ShapeKernel
}  // namespace QRN
