// Shapes out of loose boundary curves: the loops they close and the nesting of
// those loops into shapes with holes.
#include <ShapeKernel/ComplexShape2D.h>
#include <ShapeKernel/MultiShape2D.h>
#include <ShapeKernel/Shape2D.h>

#include "CurveChains.h"
#include "HandleSupport.h"
#include "LoopNesting.h"
#include "PlanarCurves.h"
#include "ResultLoops.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace QRN {
namespace ShapeKernel {

namespace {

struct Candidate
{
  Curve2D curve;
  std::size_t index;
  // Taken as it runs (not turned round).
  bool forward;
};

// How a plane curve turns where it starts (or, at its end, where it ends):
// its signed curvature, left turns positive, and the rounding of its tangent's
// angle there in degrees, a few units in the last place of the coordinates
// over the straight or curved stretch the tangent comes from. None for the
// other kinds.
struct Turning
{
  bool known = false;
  double rate = 0.0, rounding = 0.0;
};

Turning turningOf(const Curve2D& c, bool atEnd, double magnitude)
{
  const details::PlanarCurve view = details::planarCurveOf(c);
  double stretch = 0.0, rate = 0.0;
  if (view.segment) {
    stretch = view.segment->length();
  } else if (view.polyline) {
    const std::vector<PointEuclidean2D>& v = view.polyline->vertices();
    stretch = atEnd ? v[v.size() - 2].distance(v.back()) : v[0].distance(v[1]);
  } else if (view.arc) {
    stretch = std::min(view.arc->length(), view.arc->radius());
    rate = (view.arc->sweepRad() > 0.0 ? 1.0 : -1.0) / view.arc->radius();
  } else {
    return {};
  }
  if (!(stretch > 0.0))
    return {};
  return {true, rate, 4.0 * std::numeric_limits<double>::epsilon() * magnitude / stretch * 180.0 / M_PI};
}

// The leftmost turn from the path's end, so that loops sharing a vertex each
// close on themselves; ties keep the earlier candidate. Where plane curves
// leave the end tangent to each other, or turn back along the last one,
// their angles differ by no more than the rounding: the one curving further
// left is the more left turn, and a turn back is to the left where it runs
// on the left of the last curve.
Candidate chooseCandidate(const std::vector<Candidate>& candidates, const Curve2D& last)
{
  if (candidates.empty())
    details::throwInvalidGeometry();
  if (candidates.size() == 1)
    return candidates.front();
  const Line2D t = last.tangent(1.0);
  const details::PlanarCurve lastView = details::planarCurveOf(last);
  const QRNReal2D e = lastView.planar ? details::planarEnd(last, lastView) : QRNReal2D{0.0, 0.0};
  const double magnitude = std::max({std::fabs(e.x), std::fabs(e.y), 1.0});
  const Turning lastTurning = turningOf(last, true, magnitude);
  std::size_t best = 0;
  double bestAngle = 0.0;
  Turning bestTurning;
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    double a = t.angleBetween(candidates[i].curve.tangent(0.0));
    const Turning turning = lastTurning.known ? turningOf(candidates[i].curve, false, magnitude) : Turning();
    if (turning.known && 180.0 - std::fabs(a) <= turning.rounding + lastTurning.rounding &&
        turning.rate + lastTurning.rate != 0.0)
      a = turning.rate + lastTurning.rate < 0.0 ? -180.0 : 180.0;
    const bool tangent = turning.known && bestTurning.known && turning.rate != bestTurning.rate &&
                         std::fabs(a - bestAngle) <= turning.rounding + bestTurning.rounding;
    if (i == 0 || (tangent ? turning.rate > bestTurning.rate : a < bestAngle)) {
      best = i;
      bestAngle = a;
      bestTurning = turning;
    }
  }
  return candidates[best];
}

// A curve's ends as handles, or for a curve of the plane as the plane points
// its own object gives (the handles' coordinates).
struct HandleEnds
{
  using Point = Point2D;
  static Point2D start(const Curve2D& c) { return c.startPoint(); }
  static Point2D end(const Curve2D& c) { return c.endPoint(); }
};

struct PlaneEnds
{
  using Point = PointEuclidean2D;
  static PointEuclidean2D start(const Curve2D& c)
  {
    return PointEuclidean2D(details::planarStart(c, details::planarCurveOf(c)));
  }
  static PointEuclidean2D end(const Curve2D& c)
  {
    return PointEuclidean2D(details::planarEnd(c, details::planarCurveOf(c)));
  }
};

// Whether two ends are the same plane point to the bit (as numbers compare).
bool samePlanePoint(const PointEuclidean2D& a, const PointEuclidean2D& b)
{
  return a.x() == b.x() && a.y() == b.y();
}
bool samePlanePoint(const Point2D& a, const Point2D& b)
{
  return a.isEuclidean() && b.isEuclidean() && samePlanePoint(a.toEuclidean(), b.toEuclidean());
}

// The loops of the curves: the path grows by the leftmost curve meeting its
// end and gives up a loop where its new end meets an earlier start.
template <class Ends>
std::vector<std::vector<Curve2D>> extractLoopsWith(const std::vector<Curve2D>& curves)
{
  using P = typename Ends::Point;
  details::OpenCurvesOf<P> pool;
  pool.reserve(curves.size());
  for (const Curve2D& c : curves)
    pool.add(c, Ends::start(c), Ends::end(c));
  std::vector<std::vector<Curve2D>> loops;
  details::CurveChainOf<P> path;
  path.reserve(curves.size());
  // The end of each curve of the path, beside it; a curve taken as it runs
  // keeps the ends the pool read from it.
  std::vector<P> pathEnds;
  pathEnds.reserve(curves.size());
  std::vector<std::pair<std::size_t, bool>> meeting;
  std::vector<std::size_t> closing;
  std::vector<Candidate> candidates;
  // The pool's curves with an end equal to the path's end, asked once there:
  // they answer which curves go on from it and, for the starts the pool
  // holds, which curves of the path start at it.
  std::vector<std::uint32_t> ends;
  bool endsFresh = false;
  while (!pool.empty()) {
    Candidate chosen;
    if (path.empty()) {
      const std::size_t i = pool.first();
      chosen = {pool.curve(i), i, true};
    } else {
      if (endsFresh)
        pool.meetingAmong(ends, pathEnds.back(), true, meeting);
      else
        pool.meeting(pathEnds.back(), true, meeting);
      candidates.clear();
      for (const auto& m : meeting)
        candidates.push_back({m.second ? pool.curve(m.first) : pool.curve(m.first).inverse(), m.first, m.second});
      chosen = chooseCandidate(candidates, path.back());
    }
    const Curve2D& c = chosen.curve;
    const std::uint32_t index = static_cast<std::uint32_t>(chosen.index);
    if (chosen.forward) {
      path.pushHeld(c, pool.start(chosen.index), index);
      pathEnds.push_back(pool.end(chosen.index));
    } else {
      // A turned curve's ends as it gives them, held where they are the
      // pool's to the bit.
      const P start = Ends::start(c);
      if (samePlanePoint(start, pool.end(chosen.index)))
        path.pushHeld(c, start, index);
      else
        path.push(c, start);
      pathEnds.push_back(Ends::end(c));
    }
    pool.take(chosen.index);
    endsFresh = pool.endsAt(pathEnds.back(), ends);
    path.startingAt(pathEnds.back(), closing, endsFresh ? &ends : nullptr);
    if (!closing.empty()) {
      loops.push_back(path.from(closing.front()));
      path.cut(closing.front());
      pathEnds.resize(closing.front());
      endsFresh = false;
    }
  }
  if (!path.empty())
    details::throwInvalidGeometry();
  return loops;
}

// Curves all of the plane kinds whose objects give their ends (segments,
// polylines, arcs) walk with plane points; any other list with handles.
std::vector<std::vector<Curve2D>> extractLoops(const std::vector<Curve2D>& curves)
{
  for (const Curve2D& c : curves) {
    const details::PlanarCurve view = details::planarCurveOf(c);
    if (!view.segment && !view.polyline && !view.arc)
      return extractLoopsWith<HandleEnds>(curves);
  }
  return extractLoopsWith<PlaneEnds>(curves);
}

struct Node
{
  std::size_t shape;
  std::vector<Node> children;
};

void insert(std::size_t s, std::vector<Node>& nodes, const details::LoopContains& contains)
{
  Node n{s, {}};
  bool placed = false;
  for (std::size_t i = 0; i < nodes.size();) {
    if (contains(nodes[i].shape, s)) {
      if (placed || !n.children.empty())
        details::throwInvalidGeometry();
      insert(s, nodes[i].children, contains);
      placed = true;
    }
    if (contains(s, nodes[i].shape)) {
      if (placed)
        details::throwInvalidGeometry();
      n.children.push_back(std::move(nodes[i]));
      nodes.erase(nodes.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    ++i;
  }
  if (!placed)
    nodes.push_back(std::move(n));
}

void emit(const Node& n, const std::vector<Shape2D>& shapes, std::vector<ComplexShape2D>& result)
{
  std::vector<Shape2D> holes;
  for (const Node& hole : n.children) {
    holes.push_back(shapes[hole.shape]);
    for (const Node& island : hole.children)
      emit(island, shapes, result);
  }
  result.emplace_back(shapes[n.shape], holes);
}

}  // namespace

Shape2D IShape2D::makeShape(const std::vector<Curve2D>& curves)
{
  return Shape2D(curves, false, false);
}

ComplexShape2D IShape2D::makeShape(const Shape2D& outer, const std::vector<Shape2D>& holes)
{
  return ComplexShape2D::makeShape(outer, holes);
}

MultiShape2D IShape2D::makeShape(const std::vector<ComplexShape2D>& components)
{
  return MultiShape2D::makeShape(components);
}

std::vector<Shape2D> IShape2D::buildShapesFromLoops(const std::vector<Curve2D>& curves)
{
  std::vector<Shape2D> shapes;
  for (const std::vector<Curve2D>& loop : extractLoops(curves))
    shapes.emplace_back(loop, true, true);
  return shapes;
}

std::vector<Shape2D> details::resultShapesFromLoops(const std::vector<Curve2D>& curves)
{
  std::vector<Shape2D> shapes;
  for (std::vector<Curve2D>& loop : extractLoops(curves)) {
    CheckedLoop checked(std::move(loop));
    if (std::optional<Shape2D> shape = resultShape(checked))
      shapes.push_back(std::move(*shape));
  }
  return shapes;
}

std::vector<ComplexShape2D> IShape2D::findConnectedComponents(const std::vector<Shape2D>& shapes)
{
  // Most loops are asked a point or two (a box they share, a first point
  // outside): a loop's first point question reads its boundary; asked again,
  // it is prepared (the same answers).
  const std::unique_ptr<bool[]> asked = std::make_unique<bool[]>(shapes.size());
  return details::nestLoops(shapes, [&](std::size_t a, std::size_t b) {
    return details::containsOnce(shapes[a], shapes[b], asked[a]);
  });
}

std::vector<ComplexShape2D> details::nestLoops(const std::vector<Shape2D>& shapes, const LoopContains& contains)
{
  std::vector<Node> forest;
  for (std::size_t s = 0; s < shapes.size(); ++s)
    insert(s, forest, contains);
  std::vector<ComplexShape2D> result;
  for (const Node& n : forest)
    emit(n, shapes, result);
  return result;
}

MultiShape2D SimpleShape2D::toMultiShape2D() const
{
  return ComplexShape2D(shape()).toMultiShape2D();
}

}  // namespace ShapeKernel
}  // namespace QRN
