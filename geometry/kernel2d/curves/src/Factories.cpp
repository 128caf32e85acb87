/*
 * Builds curves, points, lines and shapes from points, lines, numbers or existing curves. A
 * typical factory picks one argument, takes a point from it (the point itself, a line's origin, a
 * curve's start) and calls the like-named member on that point's implementation, so this argument
 * governs how the result is built. Overloads that take a segment or an arc with two numbers first
 * break it into end points, or into centre line, radius and sweep, and reuse the point or line
 * overload. Overloads that take QRNReal2D pairs check the metric first, turn the pairs into points
 * and then call the handle overloads.
 */
#include <ShapeKernel/Factories.h>

#include <ShapeKernel/ArcLocusEllipsoidic2D.h>
#include <ShapeKernel/ArcLocusEuclidean2D.h>
#include <ShapeKernel/Interface_Point2D.h>
#include <ShapeKernel/PointEllipsoidic2D.h>
#include <ShapeKernel/PointEuclidean2D.h>

#include "HandleSupport.h"

namespace QRN {
namespace ShapeKernel {

namespace {

// Use the returned reference only inside the calling expression, as the factories here do: p may
// be a temporary, such as a point returned by value, and a temporary lives only until that
// expression ends.
const Interface_Point2D& factoryDispatch(const Point2D& p)
{
  return p.implementation();
}

}  // namespace

// The first point receives the call and b is passed as an argument, so swapping a and b changes
// which implementation does the work as well as the direction.
Segment2D makeSegment(const Point2D& a, const Point2D& b) { return factoryDispatch(a).makeSegment(b); }
Segment2D makeSegmentByLength(const Line2D& line, const double& length)
{
  return factoryDispatch(line.origin()).makeSegmentByLength(line, length);
}
// The length stays first in the member call too; only a leaves the argument list, because it
// becomes the receiver.
Segment2D makeSegmentByLength(double length, const Point2D& a, const Point2D& b)
{
  return factoryDispatch(a).makeSegmentByLength(length, b);
}
// A line has no factory members used here, so its origin point stands in as the receiver and the
// whole line is still passed along.
Arc2D makeArc(const Line2D& line, double radius, double sweep) { return factoryDispatch(line.origin()).makeArc(line, radius, sweep); }
Arc2D makeArc(const Point2D& a, const Point2D& b, const Point2D& c) { return factoryDispatch(a).makeArc(b, c); }
Arc2D makeArc(const Point2D& a, const Point2D& b, double value, bool flag) { return factoryDispatch(a).makeArc(b, value, flag); }
Arc2D makeArc(const Point2D& a, const Point2D& b, const Point2D& c, bool flag) { return factoryDispatch(a).makeArc(b, c, flag); }
Arc2D makeArc(const Point2D& a, const Point2D& b, double value) { return factoryDispatch(a).makeArc(b, value); }
// Here the point receives the call although it is the second parameter; the line is only an
// argument and its origin is not consulted for the dispatch.
Arc2D makeArc(const Line2D& line, const Point2D& p) { return factoryDispatch(p).makeArc(line); }
Arc2D makeCircle(const Line2D& line, double radius, bool flag)
{
  return factoryDispatch(line.origin()).makeCircle(line, radius, flag);
}
Arc2D makeCircle(const Point2D& centre, double radius, bool flag) { return factoryDispatch(centre).makeCircle(radius, flag); }
Arc2D makeArc(const Line2D& l1, const Line2D& l2, double radius, bool flag)
{
  return factoryDispatch(l1.origin()).makeArc(l1, l2, radius, flag);
}
// For two loci the start point of the first one selects the implementation; s2 has no part in that
// choice.
Arc2D makeArc(const SegLocus2D& s1, const SegLocus2D& s2, double radius, bool flag)
{
  return factoryDispatch(s1.startPoint()).makeArc(s1, s2, radius, flag);
}
// The receiver is p, not l1.origin() as in the overload with a radius, so p need not be passed
// again.
Arc2D makeArc(const Line2D& l1, const Line2D& l2, const Point2D& p) { return factoryDispatch(p).makeArc(l1, l2); }
Arc2D makeArcFromFirstOrigin(const Line2D& l1, const Line2D& l2)
{
  return factoryDispatch(l1.origin()).makeArcFromFirstOrigin(l1, l2);
}
Arc2D makeArcToSecondOrigin(const Line2D& l1, const Line2D& l2)
{
  return factoryDispatch(l1.origin()).makeArcToSecondOrigin(l1, l2);
}
Arc2D makeArcAtTangent(const Line2D& line, double d1, double d2)
{
  return factoryDispatch(line.origin()).makeArcAtTangent(line, d1, d2);
}
// The flag stands before the line, in this signature and in the member call, which keeps the
// overload apart from those ending in a flag.
Arc2D makeArc(const Point2D& a, const Point2D& b, bool flag, const Line2D& line)
{
  return factoryDispatch(a).makeArc(b, flag, line);
}
Arc2D makeArc(const Line2D& line, const Point2D& p, double d1, double d2, bool flag)
{
  return factoryDispatch(p).makeArc(line, d1, d2, flag);
}
Arc2D makeArcByLength(const Point2D& a, const Point2D& b, const double& length)
{
  return factoryDispatch(a).makeArcByLength(b, length);
}
WindSpiral2D makeWindSpiral(const Point2D& a, const Point2D& b, const Line2D& line, double d, bool flag)
{
  return factoryDispatch(a).makeWindSpiral(b, line, d, flag);
}
WindSpiral2D makeWindSpiral(const Line2D& line, double d1, double d2, double d3, double d4)
{
  return factoryDispatch(line.origin()).makeWindSpiral(line, d1, d2, d3, d4);
}
WindSpiral2D makeWindSpiral(const Point2D& a, const Point2D& b, double d1, double d2, double d3)
{
  return factoryDispatch(a).makeWindSpiral(b, d1, d2, d3);
}
SegLocus2D makeSegLocus(const Point2D& a, const Point2D& b, double d0, double d1)
{
  return factoryDispatch(a).makeSegLocus(b, d0, d1);
}
SegLocus2D makeSegLocusBySplay(const Point2D& a, const Point2D& b, double d0, double d1)
{
  return factoryDispatch(a).makeSegLocusBySplay(b, d0, d1);
}
// The two numbers belong between b and the extra points c and e; the next overload drops them and
// passes the four points alone.
SegLocus2D makeSegLocus(const Point2D& a, const Point2D& b, double d0, double d1, const Point2D& c,
                        const Point2D& e)
{
  return factoryDispatch(a).makeSegLocus(b, d0, d1, c, e);
}
SegLocus2D makeSegLocus(const Point2D& a, const Point2D& b, const Point2D& c, const Point2D& e)
{
  return factoryDispatch(a).makeSegLocus(b, c, e);
}
// The point in the middle of the list becomes the receiver, so d2 moves up to directly follow d1
// in the member call.
SegLocus2D makeSegLocus(const Line2D& line, double d0, double d1, const Point2D& p, double d2)
{
  return factoryDispatch(p).makeSegLocus(line, d0, d1, d2);
}
SegLocus2D makeSegLocusWithoutNominal(const Point2D& a, const Point2D& b, const double& d0, const double& d1)
{
  return factoryDispatch(a).makeSegLocusWithoutNominal(b, d0, d1);
}
// The receiver is a, not an end of the segment, which is handed over whole.
SegLocus2D makeSegLocus(const Segment2D& s, const Point2D& a, const Point2D& b) { return factoryDispatch(a).makeSegLocus(s, b); }
// Reduces the segment to its end points and reuses the point overload, so the segment's start
// point ends up as the receiver. Swapping the ends would reverse the direction and also change the
// receiver.
SegLocus2D makeSegLocus(const Segment2D& s, double d0, double d1)
{
  return makeSegLocus(s.startPoint(), s.endPoint(), d0, d1);
}
SegLocus2D makeSegLocusBySplay(const Segment2D& s, double d0, double splay)
{
  return makeSegLocusBySplay(s.startPoint(), s.endPoint(), d0, splay);
}
SegLocus2D makeSegLocus(const Segment2D& s, double d0, double d1, const Point2D& a, const Point2D& b)
{
  return makeSegLocus(s.startPoint(), s.endPoint(), d0, d1, a, b);
}
ArcLocus2D makeArcLocus(const Line2D& line, double d1, double d2, double d3, double d4)
{
  return factoryDispatch(line.origin()).makeArcLocus(line, d1, d2, d3, d4);
}
ArcLocus2D makeArcLocusBySplay(const Line2D& line, double d1, double d2, double d3, double d4)
{
  return factoryDispatch(line.origin()).makeArcLocusBySplay(line, d1, d2, d3, d4);
}
ArcLocus2D makeArcLocus(const Line2D& line, double d1, double d2, const Point2D& a, const Point2D& b)
{
  return factoryDispatch(line.origin()).makeArcLocus(line, d1, d2, a, b);
}
ArcLocus2D makeSpiral(const Line2D& line, double d1, double d2, double d3, double d4)
{
  return factoryDispatch(line.origin()).makeSpiral(line, d1, d2, d3, d4);
}
// Unlike the overload with two distances, this one passes the arc whole, and a rather than the
// arc's centre line selects the implementation.
ArcLocus2D makeArcLocus(const Arc2D& arc, const Point2D& a, const Point2D& b) { return factoryDispatch(a).makeArcLocus(arc, b); }
// Unpacks the arc in the order the line overload expects: centre line, radius, sweep, then the two
// distances. An arc of radius 10 and sweep 90 with distances 1 and 2 becomes makeArcLocus(line,
// 10, 90, 1, 2). Four of these are plain doubles, so the compiler would not notice a swapped pair.
ArcLocus2D makeArcLocus(const Arc2D& arc, double distStart, double distEnd)
{
  return makeArcLocus(arc.centerDir(), arc.radius(), arc.sweepAngle(), distStart, distEnd);
}
ArcLocus2D makeArcLocusBySplay(const Arc2D& arc, double distStart, double splay)
{
  return makeArcLocusBySplay(arc.centerDir(), arc.radius(), arc.sweepAngle(), distStart, splay);
}
// No point is needed for the dispatch, since the existing locus does the work itself.
ArcLocus2D makeExtendedArcLocus(const ArcLocus2D& locus) { return locus.makeExtendedArcLocus(); }
ArcLocus2D makeArcLocusWithoutNominal(const Point2D& start, const Point2D& end, const double& distStart,
                                      const double& distEnd, const double& radius, bool clockWise)
{
  // This test must precede the metric choice: whatever is not ellipsoidic is converted as
  // Euclidean below, so an invalid start has to be turned away first.
  if (!start.isValid())
    details::throwInvalidGeometry();
  // Picks the metric itself instead of using factoryDispatch. The start point decides for both
  // ends, and end is converted to the same metric; the concrete result is then wrapped in the
  // handle class.
  if (start.isEllipsoidic())
    return ArcLocus2D(
      makeArcLocusWithoutNominal(start.toEllipsoidic(), end.toEllipsoidic(), distStart, distEnd, radius, clockWise));
  return ArcLocus2D(
    makeArcLocusWithoutNominal(start.toEuclidean(), end.toEuclidean(), distStart, distEnd, radius, clockWise));
}
MovingSpiral2D makeMovingSpiral(const Line2D& line, double d1, double d2, double d3, double d4)
{
  return factoryDispatch(line.origin()).makeMovingSpiral(line, d1, d2, d3, d4);
}
MovingSpiral2D makeMovingSpiral(const Point2D& a, const Point2D& b, double d1, double d2, double d3)
{
  return factoryDispatch(a).makeMovingSpiral(b, d1, d2, d3);
}
// Differs from the overload with four doubles only in the type of the last argument. Pass a real
// bool or double there: an int such as 0 converts equally well to both, which makes the call
// ambiguous.
MovingSpiral2D makeMovingSpiral(const Line2D& line, double d1, double d2, double d3, bool flag)
{
  return factoryDispatch(line.origin()).makeMovingSpiral(line, d1, d2, d3, flag);
}
MovingSpiral2D makeMovingSpiral(const Point2D& a, const Point2D& b, double d1, double d2, bool flag)
{
  return factoryDispatch(a).makeMovingSpiral(b, d1, d2, flag);
}
PolyLine2D makePolyLine(const std::vector<Point2D>& points)
{
  // Must come before back(), which is undefined on an empty vector.
  if (points.empty())
    details::throwInvalidGeometry();
  // The last point selects the implementation, not the first as in the two-point factories.
  return factoryDispatch(points.back()).makePolyLine(points);
}
PolyLine2D makePolyLine(const std::vector<Segment2D>& segments, bool flag)
{
  // As for points, the emptiness test guards back(); the start of the last segment then receives
  // the call.
  if (segments.empty())
    details::throwInvalidGeometry();
  return factoryDispatch(segments.back().startPoint()).makePolyLine(segments, flag);
}
BufferCurve2D makeBufferCurve(const Curve2D& curve, const double& d)
{
  return factoryDispatch(curve.startPoint()).makeBufferCurve(curve, d);
}
RhumbLine2D makeRhumbLine(const Point2D& a, const Point2D& b) { return factoryDispatch(a).makeRhumbLine(b); }
RhumbLine2D makeRhumbLine(const Point2D& a, double d1, double d2) { return factoryDispatch(a).makeRhumbLine(d1, d2); }
Curve2D makeDegenerateCurve(const Point2D& p) { return factoryDispatch(p).makeDegenerateCurve(); }

namespace {

// Metric 0 or 1 (and 2 where `line` is given), else InvalidGeometry.
void factoryCheckMetric(MetricType m, bool lineGiven)
{
  // METRIC_OF_LINE counts only when the caller has a line to follow: makePoint(p, METRIC_OF_LINE)
  // throws, while makeArc(line, p, METRIC_OF_LINE) passes.
  if (m == METRIC_EUCLIDEAN || m == METRIC_ELLIPSOIDIC || (lineGiven && m == METRIC_OF_LINE))
    return;
  details::throwInvalidGeometry();
}

// A pair as a point of metric m; metric 2 follows the line (an invalid line leaves
// the invalid point, which the factory then rejects).
Point2D factoryPoint(const QRNReal2D& p, MetricType m, const Line2D* line = nullptr)
{
  // Without a line this branch is skipped and METRIC_OF_LINE would end up in the ellipsoidic
  // return below, so callers that pass no line call factoryCheckMetric with false.
  if (m == METRIC_OF_LINE && line) {
    if (line->isEuclidean())
      return Point2D(PointEuclidean2D(p.x, p.y));
    if (line->isEllipsoidic())
      return Point2D(PointEllipsoidic2D(p.x, p.y));
    return Point2D();
  }
  if (m == METRIC_EUCLIDEAN)
    return Point2D(PointEuclidean2D(p.x, p.y));
  // Takes whatever is not METRIC_EUCLIDEAN, so an unchecked value would silently give an
  // ellipsoidic point. That is why factoryCheckMetric runs before this function in the callers.
  return Point2D(PointEllipsoidic2D(p.x, p.y));
}

}  // namespace

Point2D makePoint(const QRNReal2D& p, MetricType m)
{
  factoryCheckMetric(m, false);
  return factoryPoint(p, m);
}

Segment2D makeSegment(const QRNReal2D& a, const QRNReal2D& b, MetricType m)
{
  factoryCheckMetric(m, false);
  const Point2D A = factoryPoint(a, m);
  const Point2D B = factoryPoint(b, m);
  // A and B are handles and no metric is passed, so this resolves to the two-point overload near
  // the top and does not call itself.
  return makeSegment(A, B);
}

Line2D makeLine(const QRNReal2D& a, const QRNReal2D& b, MetricType m)
{
  factoryCheckMetric(m, false);
  const Point2D A = factoryPoint(a, m);
  const Point2D B = factoryPoint(b, m);
  return makeLine(A, B);
}

Arc2D makeArc(const QRNReal2D& p, double d1, double d2, double d3, MetricType m)
{
  factoryCheckMetric(m, false);
  // The second number goes into the line together with p, while the first and third become radius
  // and sweep. For example, makeArc(p, 10, 90, 45, m) makes a line from p and 90, then an arc on
  // it with radius 10 and sweep 45.
  return makeArc(makeLine(factoryPoint(p, m), d2), d1, d3);
}

Arc2D makeArc(const QRNReal2D& a, const QRNReal2D& b, const QRNReal2D& c, MetricType m)
{
  factoryCheckMetric(m, false);
  const Point2D A = factoryPoint(a, m);
  const Point2D B = factoryPoint(b, m);
  const Point2D C = factoryPoint(c, m);
  return makeArc(A, B, C);
}

Arc2D makeArc(const QRNReal2D& a, const QRNReal2D& b, const QRNReal2D& c, bool flag, MetricType m)
{
  factoryCheckMetric(m, false);
  const Point2D A = factoryPoint(a, m);
  const Point2D B = factoryPoint(b, m);
  const Point2D C = factoryPoint(c, m);
  return makeArc(A, B, C, flag);
}

Arc2D makeArc(const QRNReal2D& a, const QRNReal2D& b, double value, MetricType m)
{
  factoryCheckMetric(m, false);
  const Point2D A = factoryPoint(a, m);
  const Point2D B = factoryPoint(b, m);
  return makeArc(A, B, value);
}

Arc2D makeArc(const QRNReal2D& a, const QRNReal2D& b, double value, bool flag, MetricType m)
{
  factoryCheckMetric(m, false);
  const Point2D A = factoryPoint(a, m);
  const Point2D B = factoryPoint(b, m);
  return makeArc(A, B, value, flag);
}

Arc2D makeArc(const QRNReal2D& a, const QRNReal2D& b, bool flag, const Line2D& line, MetricType m)
{
  // A line is present, so METRIC_OF_LINE is allowed. With it the points copy the line's metric;
  // with one of the other two values they are built in that metric whatever the line has.
  factoryCheckMetric(m, true);
  const Point2D A = factoryPoint(a, m, &line);
  const Point2D B = factoryPoint(b, m, &line);
  return makeArc(A, B, flag, line);
}

Arc2D makeArc(const Line2D& line, const QRNReal2D& p, MetricType m)
{
  factoryCheckMetric(m, true);
  // With METRIC_OF_LINE and a line of neither metric, factoryPoint yields a default Point2D, and
  // that point is the one the call is then dispatched on.
  return makeArc(line, factoryPoint(p, m, &line));
}

Arc2D makeCircle(const QRNReal2D& centre, double radius, bool flag, MetricType m)
{
  factoryCheckMetric(m, false);
  return makeCircle(factoryPoint(centre, m), radius, flag);
}

RhumbLine2D makeRhumbLine(const QRNReal2D& a, const QRNReal2D& b, MetricType m)
{
  factoryCheckMetric(m, false);
  const Point2D A = factoryPoint(a, m);
  const Point2D B = factoryPoint(b, m);
  return makeRhumbLine(A, B);
}

WindSpiral2D makeWindSpiral(const QRNReal2D& a, const QRNReal2D& b, double d1, double d2, double d3, MetricType m)
{
  factoryCheckMetric(m, false);
  const Point2D A = factoryPoint(a, m);
  const Point2D B = factoryPoint(b, m);
  return makeWindSpiral(A, B, d1, d2, d3);
}

MovingSpiral2D makeMovingSpiral(const QRNReal2D& a, const QRNReal2D& b, double d1, double d2, double d3,
                                MetricType m)
{
  factoryCheckMetric(m, false);
  const Point2D A = factoryPoint(a, m);
  const Point2D B = factoryPoint(b, m);
  return makeMovingSpiral(A, B, d1, d2, d3);
}

MovingSpiral2D makeMovingSpiral(const QRNReal2D& a, const QRNReal2D& b, double d1, double d2, bool flag,
                                MetricType m)
{
  factoryCheckMetric(m, false);
  const Point2D A = factoryPoint(a, m);
  const Point2D B = factoryPoint(b, m);
  return makeMovingSpiral(A, B, d1, d2, flag);
}

Shape2D makeShape(const std::vector<QRNReal2D>& points, MetricType m)
{
  factoryCheckMetric(m, false);
  std::vector<Point2D> list;
  for (const QRNReal2D& p : points)
    list.push_back(factoryPoint(p, m));
  // The points keep their input order. An empty input is not rejected here and reaches the Shape2D
  // constructor as an empty list.
  return Shape2D(list, true, true);
}

}  // namespace ShapeKernel
}  // namespace QRN
