/*
 * Turns boundary curves into an immutable set of components and answers shape queries over that
 * set. Curves go through loopCurves, which cuts them where they cross and drops pairs of equal
 * pieces; the rest is walked into loops and grouped into components with holes. Queries go to each
 * component in turn and the answers are merged by nearest distance, extreme parameter or plain
 * concatenation. Split and the constructors from curves rebuild the loops, while translate and
 * rotate keep the component structure. The held data is const, so copies can share it.
 */
#include <ShapeKernel/MultiShape2D.h>

#include <ShapeKernel/BoxEllipsoidic2D.h>
#include <ShapeKernel/BoxEuclidean2D.h>
#include <ShapeKernel/Factories.h>
#include <ShapeKernel/GeometricException.h>
#include <ShapeKernel/KernelLog.h>
#include <ShapeKernel/SetOperations.h>
#include <ShapeKernel/ShapeFunctions.h>

#include "BoundaryRepairs.h"
#include "BoxSweep.h"
#include "HandleSupport.h"
#include "PlanarCurves.h"
#include "ResultLoops.h"

#include <algorithm>

namespace QRN {
namespace ShapeKernel {

namespace {

// A box of its own: extending the one a shape returns would change the shape's.
Box2D ownCopy(const Box2D& box)
{
  if (box.isEuclidean())
    return Box2D(BoxEuclidean2D(box.toEuclidean()));
  return Box2D(BoxEllipsoidic2D(box.toEllipsoidic()));
}

// Where a piece does not start at the chain's end, a straight segment bridges the gap. In split
// this happens where the loop has been on the other side of the line in between, so the bridge
// runs between the points where it left and came back.
void appendToChain(std::vector<Curve2D>& chain, const Curve2D& piece)
{
  if (!chain.empty() && !chain.back().endPoint().equals(piece.startPoint()))
    chain.emplace_back(makeSegment(chain.back().endPoint(), piece.startPoint()));
  chain.push_back(piece);
}

// Adds the closing segment if the ends differ, then hands the chain over to side. A single closed
// curve already ends at its own start and gets no segment.
void closeChain(std::vector<Curve2D>& chain, std::vector<Curve2D>& side)
{
  if (chain.empty())
    return;
  if (!chain.back().endPoint().equals(chain.front().startPoint()))
    chain.emplace_back(makeSegment(chain.back().endPoint(), chain.front().startPoint()));
  side.insert(side.end(), chain.begin(), chain.end());
}

// Runs of plane segments held last to first, each ending exactly where the one
// before starts (a boundary's pieces each turned round, in the boundary's
// order): put first to last, so that the straight runs join them into one
// polyline instead of leaving a curve a side for the cuts and the loops.
// Each run to turn comes back as [from, to), in the list's order.
std::vector<std::pair<std::size_t, std::size_t>> backwardRuns(const std::vector<Curve2D>& curves, std::size_t shortest)
{
  // Null for a curve that is not a plane segment, which ends a run. The pointers refer to objects
  // the handles in curves own, so they must not outlive the list.
  const auto segmentAt = [&](std::size_t i) { return details::planarCurveOf(curves[i]).segment; };
  const auto same = [](const PointEuclidean2D& p, const PointEuclidean2D& q) {
    return p.coord().x == q.coord().x && p.coord().y == q.coord().y;
  };
  // The next curve goes on backwards from the last, and not forwards too (a spike).
  const auto back = [&](const SegmentEuclidean2D* next, const SegmentEuclidean2D* last) {
    return next && last && same(next->endPoint(), last->startPoint()) && !next->startPoint().equals(last->endPoint());
  };
  // With seven segments, each ending where the one before starts, and shortest 5, the run has 7 >
  // 5 curves and comes back as [1, 7). Reversing that range gives the order 0, 6, 5, 4, 3, 2, 1,
  // in which 6 to 1 follow each other forwards. shortest must be at least 1: a run of one curve
  // may have a null first, which the length test keeps from being read.
  std::vector<std::pair<std::size_t, std::size_t>> runs;
  const std::size_t n = curves.size();
  // Each curve's view read once: the one that ends a run starts the next.
  const SegmentEuclidean2D* first = n > 0 ? segmentAt(0) : nullptr;
  std::size_t s = 0;
  while (s < n) {
    const SegmentEuclidean2D* last = first;
    const SegmentEuclidean2D* next = nullptr;
    std::size_t end = s + 1;
    for (; end < n; ++end) {
      next = segmentAt(end);
      if (!back(next, last))
        break;
      last = next;
    }
    // The run's first curve stays where it is: a loop found from it starts
    // there. A run that closes on it is left as it stands, the loop's own
    // joins being the ones it makes.
    if (end - s > shortest && !first->endPoint().equals(last->startPoint()))
      runs.emplace_back(s + 1, end);
    // next holds the view of the curve that broke the run, unless the list ended first; it opens
    // the following run without being looked up again.
    first = end < n ? next : nullptr;
    s = end;
  }
  return runs;
}

}  // namespace

// An empty shape still holds an implementation, with no components in it, so components() can
// dereference m_impl without a test.
MultiShape2D::MultiShape2D() : m_impl(std::make_shared<const MultiShape2DImpl>(std::vector<ComplexShape2D>())) {}

// For a MultiShape2D this shares the implementation, as its toMultiShape2D returns a copy of
// itself.
MultiShape2D::MultiShape2D(const IShape2D& shape) : m_impl(shape.toMultiShape2D().m_impl) {}

MultiShape2D::MultiShape2D(const std::vector<Curve2D>& curves)
{
  try {
    m_impl = std::make_shared<const MultiShape2DImpl>(buildShapes(curves));
  } catch (...) {
    Log::debug("MultiShape2D creation failed with the following boundary:", curves);
    throw;
  }
}

MultiShape2D::MultiShape2D(const std::vector<Curve2D>& curves, double tolerance)
  : m_impl(std::make_shared<const MultiShape2DImpl>(buildShapes(closeGapsInBoundaries(curves, tolerance))))
{
}

// Takes the components as they are, but throws InvalidGeometry if part of one's boundary lies
// inside another. Each pair is tested both ways: when one component lies wholly within another,
// only the inner one's boundary shows it.
MultiShape2D::MultiShape2D(const std::vector<ComplexShape2D>& components)
{
  for (std::size_t i = 0; i < components.size(); ++i)
    for (std::size_t j = 0; j < components.size(); ++j) {
      if (i == j)
        continue;
      // Cutting at the other shape first leaves pieces that do not pass from inside to outside, so
      // one midpoint can speak for a whole piece.
      for (const Curve2D& piece : details::splitCurvesAtShape(components[i].getBoundary(), components[j]))
        if (components[j].contains(piece.midPoint()))
          details::throwInvalidGeometry();
    }
  m_impl = std::make_shared<const MultiShape2DImpl>(components);
}

MultiShape2D::MultiShape2D(const MultiShape2D& other) = default;
MultiShape2D& MultiShape2D::operator=(const MultiShape2D& other) = default;
MultiShape2D::~MultiShape2D() = default;

CompatibleShape2D::~CompatibleShape2D() = default;

// Skips the overlap test of the public constructor, so the caller must pass components already
// known to be disjoint, such as those from findConnectedComponents or moved copies of a shape's
// own.
MultiShape2D MultiShape2D::makeShape(const std::vector<ComplexShape2D>& components)
{
  MultiShape2D shape;
  shape.m_impl = std::make_shared<const MultiShape2DImpl>(components);
  return shape;
}

namespace {

// The curves the loops are walked from: cut where they cross, the pieces two
// loops share cancelled.
std::vector<Curve2D> loopCurves(const std::vector<Curve2D>& curves)
{
  // The list is copied only to turn runs round: otherwise the repair reads it
  // as it stands.
  const std::vector<std::pair<std::size_t, std::size_t>> runs = backwardRuns(curves, 5);
  const bool turned = !runs.empty();
  std::vector<Curve2D> copy;
  if (turned) {
    copy = curves;
    for (const auto& [from, to] : runs)
      std::reverse(copy.begin() + static_cast<std::ptrdiff_t>(from), copy.begin() + static_cast<std::ptrdiff_t>(to));
    details::repairStraightRuns(copy, 4);
  } else {
    copy = details::repairedStraightRuns(curves, 4);
  }
  details::LaterNear near;
  std::vector<Curve2D> cut = details::splitAtMutualIntersections(copy, &near);
  // A curve was cut (no near pairs come back then): the pieces of a turned run
  // would not be those of its segments, so the list is cut in its own order.
  if (turned && near.start.empty()) {
    copy = details::repairedStraightRuns(curves, 4);
    near = details::LaterNear();
    cut = details::splitAtMutualIntersections(copy, &near);
  }
  copy = std::move(cut);
  // A piece two loops share (an edge between touching regions) goes with both
  // copies: each curve in turn with the first later one equal to it. Only
  // curves whose boxes come near can be equal.
  if (near.start.empty())
    near = details::laterNearCurves(copy);
  // Equal pieces cancel in twos, not as a group: of three equal curves the first takes the second
  // with it and the third stays. The break after a match and the test of gone[b] keep this count
  // right.
  std::vector<char> gone(copy.size(), 0);
  for (std::size_t a = 0; a < copy.size(); ++a) {
    if (gone[a])
      continue;
    // The later curves near a are items[start[a]] up to, but not including, items[start[a + 1]],
    // so start needs one entry more than there are curves, and its indices must refer to copy as
    // it stands now.
    for (std::uint32_t k = near.start[a]; k < near.start[a + 1]; ++k) {
      const std::uint32_t b = near.items[k];
      if (!gone[b] && (copy[a].implementation() == copy[b].implementation() || copy[a].equals(copy[b]))) {
        gone[a] = gone[b] = 1;
        break;
      }
    }
  }
  std::vector<Curve2D> kept;
  for (std::size_t a = 0; a < copy.size(); ++a)
    if (!gone[a])
      kept.push_back(copy[a]);
  return kept;
}

}  // namespace

std::vector<ComplexShape2D> MultiShape2D::buildShapes(const std::vector<Curve2D>& curves)
{
  return findConnectedComponents(buildShapesFromLoops(loopCurves(curves)));
}

// The same path as buildShapes, but with resultShapesFromLoops building the loops. The input
// curves are logged before the exception goes on to the caller.
MultiShape2D details::booleanResult(const std::vector<Curve2D>& curves)
{
  try {
    return MultiShape2D::makeShape(
      MultiShape2D::findConnectedComponents(details::resultShapesFromLoops(loopCurves(curves))));
  } catch (...) {
    Log::debug("MultiShape2D creation failed with the following boundary:", curves);
    throw;
  }
}

// Takes the first stored point that matches out of the list and returns it; without a match,
// stores the point and returns an invalid one, which callers test with isValid(). Points thus
// cancel in pairs, and one seen three times is left once. A positive tolerance is exclusive: at
// 0.1, a point 0.05 away matches and one exactly 0.1 away does not. Any other tolerance means the
// kernel's point equality.
Point2D details::takeMatchingEnd(const Point2D& point, std::vector<Point2D>& list, double tolerance)
{
  for (auto it = list.begin(); it != list.end(); ++it) {
    const bool match = tolerance > 0.0 ? it->distance(point) < tolerance : it->equals(point);
    if (match) {
      // Copied before the erase, which invalidates the iterator.
      const Point2D found = *it;
      list.erase(it);
      return found;
    }
  }
  list.push_back(point);
  return Point2D();
}

std::vector<Curve2D> MultiShape2D::closeGapsInBoundaries(const std::vector<Curve2D>& curves, double tolerance)
{
  std::vector<Curve2D> result = curves;
  std::vector<Point2D> openEnds;
  // At tolerance 0.0 an ordinary joint, one curve's end on the next one's start, cancels out, as
  // do both ends of a closed curve. Only ends met an odd number of times remain open.
  for (const Curve2D& c : curves) {
    details::takeMatchingEnd(c.startPoint(), openEnds, 0.0);
    details::takeMatchingEnd(c.endPoint(), openEnds, 0.0);
  }
  std::vector<Point2D> gaps;
  // Pairs the open ends in list order, each with the first stored one within the tolerance, which
  // need not be the closest. Each pair gets a joining segment.
  for (const Point2D& end : openEnds) {
    const Point2D match = details::takeMatchingEnd(end, gaps, tolerance);
    if (match.isValid())
      result.emplace_back(makeSegment(match, end));
  }
  // An end without a partner leaves the boundary open, so no shape can be built from it.
  if (!gaps.empty())
    details::throwInvalidGeometry();
  return result;
}

// The reference points into the shared implementation and lasts only as long as some shape holds
// it; getComponents gives a copy instead.
const std::vector<ComplexShape2D>& MultiShape2D::components() const
{
  return m_impl->components;
}

std::vector<ComplexShape2D> MultiShape2D::getComponents() const
{
  return components();
}

bool MultiShape2D::isValid() const
{
  return !components().empty();
}

// The first component decides for the whole shape. An empty shape is neither Euclidean nor
// ellipsoidic.
bool MultiShape2D::isEuclidean() const
{
  return isValid() && components().front().isEuclidean();
}

bool MultiShape2D::isEllipsoidic() const
{
  return isValid() && components().front().isEllipsoidic();
}

bool MultiShape2D::isConnected() const
{
  return components().size() == 1;
}

// isConnected() must come first: it is false for an empty shape, which has no front() to ask.
bool MultiShape2D::isSimple() const
{
  return isConnected() && components().front().isSimple();
}

bool MultiShape2D::isCircle() const
{
  return isSimple() && components().front().isCircle();
}

MultiShape2D MultiShape2D::toMultiShape2D() const
{
  return *this;
}

// Asks the component whose bounding box has the longest diagonal, not the first in the list. The
// key is the negated squared diagonal: a 3 by 4 box gives -25 and beats a 1 by 1 box with -2. On a
// tie the earlier component stays. An empty shape gives a default Shape2D instead of throwing.
Shape2D MultiShape2D::getFirstExternalShape() const
{
  const std::vector<ComplexShape2D>& all = components();
  if (all.empty())
    return Shape2D();
  std::size_t best = 0;
  double bestKey = 0.0;
  for (std::size_t i = 0; i < all.size(); ++i) {
    const QRNReal2D size = all[i].getBoundingBox().size();
    const double key = -(size.x * size.x + size.y * size.y);
    if (i == 0 || key < bestKey) {
      best = i;
      bestKey = key;
    }
  }
  return all[best].getFirstExternalShape();
}

std::vector<Curve2D> MultiShape2D::getBoundary() const
{
  if (!isValid())
    details::throwInvalidGeometry();
  std::vector<Curve2D> curves;
  for (const ComplexShape2D& c : components()) {
    const std::vector<Curve2D> b = c.getBoundary();
    curves.insert(curves.end(), b.begin(), b.end());
  }
  return curves;
}

std::vector<std::vector<Curve2D>> MultiShape2D::getBoundaryLoops() const
{
  if (!isValid())
    details::throwInvalidGeometry();
  std::vector<std::vector<Curve2D>> loops;
  for (const ComplexShape2D& c : components()) {
    const std::vector<std::vector<Curve2D>> l = c.getBoundaryLoops();
    loops.insert(loops.end(), l.begin(), l.end());
  }
  return loops;
}

Box2D MultiShape2D::getBoundingBox() const
{
  const std::vector<ComplexShape2D>& all = components();
  if (all.empty())
    throw QRN::EXCEPTION::InvalidGeometry(
      std::wstring(L"Invalid geometric object in MultiShape2D::getBoundingBox: the shape is empty"));
  // extend changes the box in place, so it has to work on a copy rather than on the first
  // component's box.
  Box2D box = ownCopy(all.front().getBoundingBox());
  for (std::size_t i = 1; i < all.size(); ++i)
    box.extend(all[i].getBoundingBox());
  return box;
}

std::vector<Point2D> MultiShape2D::specialPoints() const
{
  std::vector<Point2D> points;
  for (const ComplexShape2D& c : components()) {
    const std::vector<Point2D> p = c.specialPoints();
    points.insert(points.end(), p.begin(), p.end());
  }
  return points;
}

bool MultiShape2D::contains(const IShape2D& other) const
{
  if (components().size() == 1)
    return components().front().contains(other);
  // Asking the components one by one would miss a shape with parts spread over several of them. It
  // is contained if nothing of it is left after this shape is taken away.
  return !makeDifference(other, *this).isValid();
}

bool MultiShape2D::contains(const Point2D& p) const
{
  for (const ComplexShape2D& c : components())
    if (c.contains(p))
      return true;
  return false;
}

Point2D MultiShape2D::nearestPoint(const Point2D& p) const
{
  if (!isValid())
    details::throwInvalidGeometry();
  Point2D best;
  double bestDistance = 0.0;
  bool found = false;
  for (const ComplexShape2D& c : components()) {
    const Point2D q = c.nearestPoint(p);
    const double d = q.distance(p);
    if (!found || d < bestDistance) {
      found = true;
      best = q;
      bestDistance = d;
    }
  }
  return best;
}

namespace {

// Runs query on each component and keeps the pair of points with the smallest distance, the
// earlier one on a tie. Throws for an empty list, as there is no pair to give.
template <class Query>
std::pair<Point2D, Point2D> closestPair(const std::vector<ComplexShape2D>& all, Query query)
{
  if (all.empty())
    details::throwInvalidGeometry();
  std::pair<Point2D, Point2D> best;
  double bestDistance = 0.0;
  for (std::size_t i = 0; i < all.size(); ++i) {
    const std::pair<Point2D, Point2D> pair = query(all[i]);
    const double d = pair.first.distance(pair.second);
    if (i == 0 || d < bestDistance) {
      best = pair;
      bestDistance = d;
    }
  }
  return best;
}

// Joins the answers in component order, neither sorted along the curve nor freed of duplicates. An
// empty list gives no points and does not throw.
template <class Query>
std::vector<Point2D> concatenated(const std::vector<ComplexShape2D>& all, Query query)
{
  std::vector<Point2D> points;
  for (const ComplexShape2D& c : all) {
    const std::vector<Point2D> p = query(c);
    points.insert(points.end(), p.begin(), p.end());
  }
  return points;
}

}  // namespace

std::pair<Point2D, Point2D> MultiShape2D::nearestPoint(const Curve2D& curve) const
{
  return closestPair(components(), [&](const ComplexShape2D& c) { return c.nearestPoint(curve); });
}

std::pair<Point2D, Point2D> MultiShape2D::nearestPointOnBoundary(const Curve2D& curve) const
{
  return closestPair(components(), [&](const ComplexShape2D& c) { return c.nearestPointOnBoundary(curve); });
}

// Widens the range over all components: parameters 0.2 to 0.5 from one and 0.4 to 0.9 from another
// give the points at 0.2 and 0.9. The two ends may come from different components, and p and q are
// each taken from the component that set the matching end.
std::pair<Point2D, Point2D> MultiShape2D::projectOnCurve(const Curve2D& curve, Point2D& p, Point2D& q) const
{
  const std::vector<ComplexShape2D>& all = components();
  if (all.empty())
    details::throwInvalidGeometry();
  Point2D first, second;
  double lowest = 0.0, highest = 0.0;
  for (std::size_t i = 0; i < all.size(); ++i) {
    Point2D a, b;
    const std::pair<Point2D, Point2D> pair = all[i].projectOnCurve(curve, a, b);
    const double t0 = curve.parameterAt(pair.first);
    const double t1 = curve.parameterAt(pair.second);
    if (i == 0 || t0 < lowest) {
      lowest = t0;
      first = pair.first;
      p = a;
    }
    if (i == 0 || t1 > highest) {
      highest = t1;
      second = pair.second;
      q = b;
    }
  }
  return {first, second};
}

std::vector<Point2D> MultiShape2D::intersect(const Curve2D& curve) const
{
  return concatenated(components(), [&](const ComplexShape2D& c) { return c.intersect(curve); });
}

std::vector<Point2D> MultiShape2D::intersect(const Line2D& line) const
{
  return concatenated(components(), [&](const ComplexShape2D& c) { return c.intersect(line); });
}

std::vector<Point2D> MultiShape2D::rayIntersect(const Line2D& line) const
{
  return concatenated(components(), [&](const ComplexShape2D& c) { return c.rayIntersect(line); });
}

// Sorts the pieces of each loop by side of the line and closes them into one chain a side. For the
// unit square cut at x = 0.5, the left chain jumps from (0.5, 0) to (0.5, 1), and appendToChain
// fills in the cut edge. An empty shape throws in getBoundaryLoops.
std::pair<MultiShape2D, MultiShape2D> MultiShape2D::split(const Line2D& line) const
{
  std::vector<Curve2D> firstCurves, secondCurves;
  for (const std::vector<Curve2D>& loop : getBoundaryLoops()) {
    std::vector<Curve2D> first, second;
    for (const Curve2D& piece : details::splitLoopAtLine(loop, line)) {
      // This test comes before the side test, since a piece on the line belongs to neither side
      // but may bound both halves.
      if (piece.isLyingOn(line)) {
        appendToChain(first, piece);
        appendToChain(second, piece);
      } else if (line.getPointSide(piece.midPoint()) > 0) {
        appendToChain(first, piece);
      } else {
        appendToChain(second, piece);
      }
    }
    closeChain(first, firstCurves);
    closeChain(second, secondCurves);
  }
  // The chains are built into shapes from their curves, not through makeShape, because one chain
  // may hold several regions and equal pieces of two chains have to cancel.
  return {firstCurves.empty() ? MultiShape2D() : MultiShape2D(firstCurves),
          secondCurves.empty() ? MultiShape2D() : MultiShape2D(secondCurves)};
}

// Both halves are built and one is dropped; a caller that needs both should call split once.
MultiShape2D MultiShape2D::trim(const Line2D& line, bool second) const
{
  const std::pair<MultiShape2D, MultiShape2D> parts = split(line);
  return second ? parts.second : parts.first;
}

// All components move alike and so stay apart, which is why makeShape can do without the overlap
// test; the same holds for rotate.
MultiShape2D MultiShape2D::translate(const Line2D& direction, double distance) const
{
  std::vector<ComplexShape2D> moved;
  for (const ComplexShape2D& c : components())
    moved.push_back(c.translate(direction, distance));
  return makeShape(moved);
}

MultiShape2D MultiShape2D::rotate(const Point2D& centre, double angle) const
{
  std::vector<ComplexShape2D> moved;
  for (const ComplexShape2D& c : components())
    moved.push_back(c.rotate(centre, angle));
  return makeShape(moved);
}

}  // namespace ShapeKernel
}  // namespace QRN
