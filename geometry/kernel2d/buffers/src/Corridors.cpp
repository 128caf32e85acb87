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

#include <cmath>
#include <optional>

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

// The band of a plane segment whose parallels are plane segments and whose six
// corners follow one another without two passing for one point: the polygon
// through the corners, whose sides are the very segments of hallWayBoundary
// (plus, the half caps, minus reversed), checked and oriented as those curves
// would be, without a handle a side. Empty where it does not apply.
std::optional<std::vector<Point2D>> segmentBandCorners(const Curve2D& curve, const Curve2D& minus,
                                                       const Curve2D& plus, const HallWayElement& e)
{
  if (!planarCurveOf(curve).segment || !planarCurveOf(minus).segment || !planarCurveOf(plus).segment)
    return std::nullopt;
  std::vector<Point2D> corners = {e.startPlus, e.endPlus, curve.endPoint(), e.endMinus, e.startMinus,
                                  curve.startPoint()};
  for (std::size_t i = 0; i < corners.size(); ++i)
    if (corners[i].equals(corners[(i + 1) % corners.size()]))
      return std::nullopt;
  return corners;
}

}  // namespace

HallWayElement buildHallWayElement(const Curve2D& curve, double w)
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
  // With corners, no half cap is degenerate: the curves are made only for the
  // fallbacks.
  const std::optional<std::vector<Point2D>> corners = segmentBandCorners(curve, minus, plus, e);
  std::vector<Curve2D> boundary;
  try {
    if (!corners)
      boundary = hallWayBoundary(e, minus, plus);
  } catch (const QRN::EXCEPTION::DegenerateGeometry&) {
    e.shape = wholeCapBand(e, minus, plus);
    return e;
  }
  try {
    e.shape = corners ? Shape2D(*corners, true, false) : Shape2D(boundary, true, false);
    return e;
  } catch (const QRN::EXCEPTION::GeometricException&) {
    // Tried again as a multi-shape's first outer shape.
  }
  if (corners)
    boundary = hallWayBoundary(e, minus, plus);
  try {
    e.shape = MultiShape2D(boundary).getFirstExternalShape();
    return e;
  } catch (const QRN::EXCEPTION::GeometricException&) {
    // Tried again by the repair factory.
  }
  try {
    e.shape = makeEasilySatisfiedShape(boundary);
    return e;
  } catch (const QRN::EXCEPTION::GeometricException&) {
    // Tried again with whole caps.
  }
  e.shape = wholeCapBand(e, minus, plus);
  return e;
}

Shape2D makeSector(const Point2D& centre, const Point2D& a, const Point2D& b)
{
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
double angleAt(const Point2D& c, const Point2D& a, const Point2D& b)
{
  if (c.isEuclidean() && a.isEuclidean() && b.isEuclidean()) {
    const PointEuclidean2D& o = c.toEuclidean();
    return o.lineTo(a.toEuclidean()).angleBetween(o.lineTo(b.toEuclidean()));
  }
  return c.lineTo(a).angleBetween(c.lineTo(b));
}

}  // namespace

std::vector<Shape2D> jointSectors(const HallWayElement& p, const HallWayElement& e)
{
  std::vector<Shape2D> sectors;
  if (!p.curve.isValid() || !e.curve.isValid())
    return sectors;
  const Point2D c = p.curve.endPoint();
  if (!c.equals(e.curve.startPoint()))
    return sectors;
  const auto add = [&](const Shape2D& s) {
    if (s.isValid())
      sectors.push_back(s);
  };
  if (!p.endMinus.equals(e.startMinus) && angleAt(c, p.endMinus, e.startMinus) > 0.0)
    add(makeSector(c, e.startMinus, p.endMinus));
  if (!p.endPlus.equals(e.startPlus) && angleAt(c, p.endPlus, e.startPlus) < 0.0)
    add(makeSector(c, p.endPlus, e.startPlus));
  return sectors;
}

HallWayElement addHallWayElement(std::vector<Shape2D>& shapes, double w, const Curve2D& curve,
                                 const HallWayElement& previous)
{
  HallWayElement e = buildHallWayElement(curve, w);
  const std::vector<Shape2D> sectors = jointSectors(previous, e);
  shapes.insert(shapes.end(), sectors.begin(), sectors.end());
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
      for (const Segment2D& s : c.toPolyLine().getSegments())
        add(Curve2D(s));
    } else {
      add(c);
    }
  }
  // Where the last curve meets the first (a closed chain) the joint is rounded like
  // every other; jointSectors gives nothing where they do not meet.
  if (bands > 1) {
    const std::vector<Shape2D> closing = details::jointSectors(prev, first);
    shapes.insert(shapes.end(), closing.begin(), closing.end());
  }
  // Every curve has a band of positive width: a corridor without one was not built.
  const MultiShape2D corridor = shapes.empty() ? MultiShape2D() : makeUnion(IShape2DList(shapes));
  if (!corridor.isValid())
    throw QRN::EXCEPTION::InvalidGeometry();
  return CompatibleShape2D(corridor);
}

}  // namespace ShapeKernel
}  // namespace QRN
