// The one-sided offset line and the hall way of a chain.
#include <ShapeKernel/Corridors.h>
#include <ShapeKernel/HallWay.h>

#include <ShapeKernel/CurveBuffering.h>
#include <ShapeKernel/Factories.h>
#include <ShapeKernel/GeometricException.h>
#include <ShapeKernel/Line2D.h>
#include <ShapeKernel/LineEuclidean2D.h>
#include <ShapeKernel/PieceGraph.h>
#include <ShapeKernel/PointEuclidean2D.h>
#include <ShapeKernel/SetOperations.h>
#include <ShapeKernel/Settings.h>
#include <ShapeKernel/ShapeFactories.h>

#include "BufferSteps.h"
#include "PlanarCurves.h"

#include <algorithm>
#include <cmath>

namespace QRN {
namespace ShapeKernel {

namespace details {

std::vector<Curve2D> hallWayBoundary(const HallWayElement& e, const Curve2D& minus, const Curve2D& plus)
{
  const Point2D start = e.curve.startPoint();
  const Point2D end = e.curve.endPoint();
  std::vector<Curve2D> boundary;
  boundary.reserve(6);
  if (!e.startPlus.equals(e.endPlus))
    boundary.push_back(plus);
  boundary.emplace_back(makeSegment(e.endPlus, end));
  boundary.emplace_back(makeSegment(end, e.endMinus));
  if (!e.startMinus.equals(e.endMinus))
    boundary.push_back(minus.inverse());
  boundary.emplace_back(makeSegment(e.startMinus, start));
  boundary.emplace_back(makeSegment(start, e.startPlus));
  return boundary;
}

namespace {

// The band bounded by the parallels and one cap at each end; empty when it cannot
// be made.
Shape2D wholeCapBand(const HallWayElement& e, const Curve2D& minus, const Curve2D& plus)
{
  try {
    std::vector<Curve2D> whole;
    if (!e.startPlus.equals(e.endPlus))
      whole.push_back(plus);
    whole.emplace_back(makeSegment(e.endPlus, e.endMinus));
    if (!e.startMinus.equals(e.endMinus))
      whole.push_back(minus.inverse());
    whole.emplace_back(makeSegment(e.startMinus, e.startPlus));
    return Shape2D(whole, true, false);
  } catch (const QRN::EXCEPTION::GeometricException&) {
    // Left out of the union.
    return Shape2D();
  }
}

// What the fallbacks make of the band's boundary list once the first
// try has failed: the first outer shape of a multi-shape, the repair factory,
// whole caps.
Shape2D bandAfterFirstTry(const HallWayElement& e, const Curve2D& minus, const Curve2D& plus,
                          const std::vector<Curve2D>& boundary)
{
  try {
    return MultiShape2D(boundary).getFirstExternalShape();
  } catch (const QRN::EXCEPTION::GeometricException&) {
    // Tried again by the repair factory.
  }
  try {
    return makeEasilySatisfiedShape(boundary);
  } catch (const QRN::EXCEPTION::GeometricException&) {
    // Tried again with whole caps.
  }
  return wholeCapBand(e, minus, plus);
}

// The band's shape from the polygon through its six corners (plus start, plus
// end, the end, minus end, minus start, the start); where that fails, the
// fallbacks over the boundary list the parallels' curves make.
Shape2D cornerBandShape(const Curve2D& curve, const std::vector<Point2D>& corners, const PlanarCurveValue& minus,
                        const PlanarCurveValue& plus)
{
  try {
    return Shape2D(corners, true, false);
  } catch (const QRN::EXCEPTION::GeometricException&) {
    // Tried again as a multi-shape's first outer shape.
  }
  const HallWayElement e{curve, Shape2D(), corners[4], corners[0], corners[3], corners[1]};
  const Curve2D minusCurve = minus.toCurve();
  const Curve2D plusCurve = plus.toCurve();
  return bandAfterFirstTry(e, minusCurve, plusCurve, hallWayBoundary(e, minusCurve, plusCurve));
}

// The band over the curves' handles.
HallWayElement handleBand(const Curve2D& curve, double w)
{
  HallWayElement e;
  e.curve = curve;
  const Curve2D minus = safeParallel(curve, -w);
  const Curve2D plus = safeParallel(curve, w);
  e.startMinus = minus.startPoint();
  e.endMinus = minus.endPoint();
  e.startPlus = plus.startPoint();
  e.endPlus = plus.endPoint();
  // Half caps within the tolerance of their length (a half-width at its minimum)
  // are no segments, or reach over the neighbouring half cap within the
  // tolerance: whole caps bound the same band.
  std::vector<Curve2D> boundary;
  try {
    boundary = hallWayBoundary(e, minus, plus);
  } catch (const QRN::EXCEPTION::DegenerateGeometry&) {
    e.shape = wholeCapBand(e, minus, plus);
    return e;
  }
  try {
    e.shape = Shape2D(boundary, true, false);
    return e;
  } catch (const QRN::EXCEPTION::GeometricException&) {
    // Tried again as a multi-shape's first outer shape.
  }
  e.shape = bandAfterFirstTry(e, minus, plus, boundary);
  return e;
}

}  // namespace

HallWayElement buildHallWayElement(const Curve2D& curve, double w)
{
  // A plane segment whose parallels are plane segments and whose six corners
  // follow one another without two passing for one point: the polygon through
  // the corners, whose sides are the very segments of hallWayBoundary (plus,
  // the half caps, minus reversed), checked and oriented as those curves would
  // be, without a handle a side. The parallels are taken by value, as
  // safeParallel takes them for the handles; their curves are made only for
  // the fallbacks.
  if (const SegmentEuclidean2D* segment = planarCurveOf(curve).segment) {
    const PlanarCurveValue base(*segment);
    const PlanarCurveValue minus = steps::safeParallel(base, -w);
    const PlanarCurveValue plus = steps::safeParallel(base, w);
    if (minus.isSegment() && plus.isSegment()) {
      const PointEuclidean2D ends[6] = {plus.toSegment().startPoint(),  plus.toSegment().endPoint(),
                                        segment->endPoint(),            minus.toSegment().endPoint(),
                                        minus.toSegment().startPoint(), segment->startPoint()};
      bool apart = true;
      for (std::size_t i = 0; i < 6 && apart; ++i)
        apart = !ends[i].equals(ends[(i + 1) % 6]);
      if (apart) {
        std::vector<Point2D> corners;
        corners.reserve(6);
        for (const PointEuclidean2D& p : ends)
          corners.emplace_back(p);
        return HallWayElement{curve, cornerBandShape(curve, corners, minus, plus), corners[4], corners[0],
                              corners[3], corners[1]};
      }
    }
  }
  return handleBand(curve, w);
}

namespace {

// The sector about c from a counter-clockwise to b on the plane: the curves
// the handles below make, without a handle a point.
Shape2D planeSector(const PointEuclidean2D& c, const PointEuclidean2D& a, const PointEuclidean2D& b)
{
  try {
    return Shape2D({Curve2D(makeArc(c, a, b, false)), Curve2D(SegmentEuclidean2D(b, c)),
                    Curve2D(SegmentEuclidean2D(c, a))},
                   true, false);
  } catch (const QRN::EXCEPTION::GeometricException&) {
    return Shape2D();
  }
}

}  // namespace

Shape2D makeSector(const Point2D& centre, const Point2D& a, const Point2D& b)
{
  if (centre.isEuclidean() && a.isEuclidean() && b.isEuclidean())
    return planeSector(centre.toEuclidean(), a.toEuclidean(), b.toEuclidean());
  try {
    return Shape2D({Curve2D(makeArc(centre, a, b, false)), Curve2D(makeSegment(b, centre)),
                    Curve2D(makeSegment(centre, a))},
                   true, false);
  } catch (const QRN::EXCEPTION::GeometricException&) {
    return Shape2D();
  }
}

namespace {

// c.lineTo(a).angleBetween(c.lineTo(b)); on the plane without a handle a line.
double angleAt(const PointEuclidean2D& c, const PointEuclidean2D& a, const PointEuclidean2D& b)
{
  return c.lineTo(a).angleBetween(c.lineTo(b));
}

double angleAt(const Point2D& c, const Point2D& a, const Point2D& b)
{
  if (c.isEuclidean() && a.isEuclidean() && b.isEuclidean())
    return angleAt(c.toEuclidean(), a.toEuclidean(), b.toEuclidean());
  return c.lineTo(a).angleBetween(c.lineTo(b));
}

// The sectors of a joint about c appended to sectors, minus side first: from the
// current band's start to the previous band's end where that end lies
// counter-clockwise of it, and the mirror on the plus side; each made by sector.
template <class P, class Sector>
void appendSectorsAt(std::vector<Shape2D>& sectors, const P& c, const P& previousMinus, const P& currentMinus,
                     const P& previousPlus, const P& currentPlus, Sector sector)
{
  const auto add = [&](const Shape2D& s) {
    if (s.isValid())
      sectors.push_back(s);
  };
  if (!previousMinus.equals(currentMinus) && angleAt(c, previousMinus, currentMinus) > 0.0)
    add(sector(c, currentMinus, previousMinus));
  if (!previousPlus.equals(currentPlus) && angleAt(c, previousPlus, currentPlus) < 0.0)
    add(sector(c, previousPlus, currentPlus));
}

// jointSectors of p and e appended to sectors. Between two plane segments'
// bands with plane ends, on the points themselves, without a handle a point.
void appendJointSectors(std::vector<Shape2D>& sectors, const HallWayElement& p, const HallWayElement& e)
{
  if (!p.curve.isValid() || !e.curve.isValid())
    return;
  const SegmentEuclidean2D* previous = planarCurveOf(p.curve).segment;
  const SegmentEuclidean2D* current = planarCurveOf(e.curve).segment;
  if (previous && current && p.endMinus.isEuclidean() && e.startMinus.isEuclidean() && p.endPlus.isEuclidean() &&
      e.startPlus.isEuclidean()) {
    const PointEuclidean2D c = previous->endPoint();
    if (c.equals(current->startPoint()))
      appendSectorsAt(sectors, c, p.endMinus.toEuclidean(), e.startMinus.toEuclidean(), p.endPlus.toEuclidean(),
                      e.startPlus.toEuclidean(), planeSector);
    return;
  }
  const Point2D c = p.curve.endPoint();
  if (c.equals(e.curve.startPoint()))
    appendSectorsAt(sectors, c, p.endMinus, e.startMinus, p.endPlus, e.startPlus, makeSector);
}

}  // namespace

std::vector<Shape2D> jointSectors(const HallWayElement& p, const HallWayElement& e)
{
  std::vector<Shape2D> sectors;
  appendJointSectors(sectors, p, e);
  return sectors;
}

HallWayElement addHallWayElement(std::vector<Shape2D>& shapes, double w, const Curve2D& curve,
                                 const HallWayElement& previous)
{
  HallWayElement e = buildHallWayElement(curve, w);
  appendJointSectors(shapes, previous, e);
  if (e.shape.isValid())
    shapes.push_back(e.shape);
  return e;
}

}  // namespace details

std::vector<Curve2D> details::offsetLineOverHandles(const std::vector<Curve2D>& curves, double distance)
{
  refuseNonFinite(curves, distance);
  if (curves.empty())
    return {};
  return steps::offsetLine(curves, distance);
}

std::vector<Curve2D> bufferizeCurves(const std::vector<Curve2D>& curves, double distance)
{
  details::refuseNonFinite(curves, distance);
  if (curves.empty())
    return {};
  return details::steps::overPlanarCurves(curves,
                                          [&](const auto& c) { return details::steps::offsetLine(c, distance); });
}

CompatibleShape2D makeHallWay(const std::vector<Curve2D>& curves, double w)
{
  if (curves.empty())
    throw QRN::EXCEPTION::DegenerateGeometry();
  details::refuseNonFinite(curves, w);
  const double tol = curves.front().isEuclidean() ? tolerance : ellipsoid.tol;
  if (std::fabs(w) < tol)
    throw QRN::EXCEPTION::DegenerateGeometry(L"Error in makeHallWay: semi_width must not be zero");
  if (w < 0.0)
    throw QRN::EXCEPTION::DegenerateGeometry(L"Error in makeHallWay: semi_width must not be negative");
  std::vector<Shape2D> shapes;
  details::HallWayElement prev;
  details::HallWayElement first;
  std::size_t bands = 0;
  const auto add = [&](const Curve2D& c) {
    prev = details::addHallWayElement(shapes, w, c, prev);
    if (bands++ == 0)
      first = prev;
  };
  for (const Curve2D& c : curves) {
    if (c.isPolyLine()) {
      const std::vector<Segment2D> segments = c.toPolyLine().getSegments();
      // A band and at most two sectors a segment; grown by at least half, so
      // that many short polylines do not reallocate at each.
      const std::size_t needed = shapes.size() + 3 * segments.size();
      if (needed > shapes.capacity())
        shapes.reserve(std::max(needed, shapes.capacity() + shapes.capacity() / 2));
      for (const Segment2D& s : segments)
        add(Curve2D(s));
    } else {
      add(c);
    }
  }
  // Where the last curve meets the first (a closed chain) the joint is rounded like
  // every other; jointSectors gives nothing where they do not meet.
  if (bands > 1) {
    details::appendJointSectors(shapes, prev, first);
  }
  // Every curve has a band of positive width: a corridor without one was not built.
  const MultiShape2D corridor = shapes.empty() ? MultiShape2D() : makeUnion(IShape2DList(shapes));
  if (!corridor.isValid())
    throw QRN::EXCEPTION::InvalidGeometry();
  return CompatibleShape2D(corridor);
}

}  // namespace ShapeKernel
}  // namespace QRN
