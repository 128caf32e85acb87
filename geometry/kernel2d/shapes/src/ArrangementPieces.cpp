#include "ArrangementPieces.h"

#include <ShapeKernel/BoxEuclidean2D.h>
#include <ShapeKernel/GeometricException.h>
#include <ShapeKernel/PlanarPrimitives.h>
#include <ShapeKernel/PolyLine2D.h>
#include <ShapeKernel/PolyLineEuclidean2D.h>
#include <ShapeKernel/SegmentEuclidean2D.h>
#include <ShapeKernel/Settings.h>
#include <ShapeKernel/ShapeFunctions.h>

#include "BoxGrid.h"
#include "BoxSweep.h"
#include "PlanarCurves.h"
#include "PreparedLoop.h"
#include "RegionLocator.h"
#include "RepeatedPoints.h"
#include "Shape2DImpl.h"
#include "SideTests.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <unordered_set>

namespace QRN {
namespace ShapeKernel {
namespace details {

namespace {

// Boxes farther apart than this cannot hold curves that meet, touch an end of
// the other or are (quasi) equal: far wider than any tolerance those tests apply.
double pairMargin()
{
  return 2000.0 * tolerance;
}

// The straight sides of a segment or polyline, for the side-by-side meetings.
std::vector<SegmentEuclidean2D> sidesOf(const PlanarCurve& view)
{
  if (view.segment)
    return {*view.segment};
  return view.polyline->getSegments();
}

// Whether an end of one segment lies on the other near an end of that one
// without being equal to it (the other then takes it for its end).
bool endNearAnEnd(const SegmentEuclidean2D& s, const PointEuclidean2D* ends, int count)
{
  const double t = tolerance, reach = 2.25 * t;
  const QRNReal2D a = s.startPoint().coord(), b = s.endPoint().coord();
  for (int k = 0; k < count; ++k)
    for (const QRNReal2D& q : {a, b}) {
      const QRNReal2D& p = ends[k].coord();
      const double dx = std::fabs(p.x - q.x), dy = std::fabs(p.y - q.y);
      // Near, and not equal as PointEuclidean2D::equals has it.
      if (dx <= reach && dy <= reach && !(dx <= t && dy <= t && dx * dx + dy * dy < t * t))
        return true;
    }
  return false;
}

// SegmentEuclidean2D::contains with the segment's direction made unit once
// (the same numbers: isOnLineEuclidean's test of each end).
class SegmentHolds
{
public:
  explicit SegmentHolds(const SegmentEuclidean2D& s)
    : m_start(s.startPoint().coord()), m_unit(normalized(s.endPoint().coord() - m_start)), m_length(s.length())
  {
  }
  bool operator()(const PointEuclidean2D& p) const
  {
    if (across(p.coord()) > tolerance)
      return false;
    const QRNReal2D d = p.coord() - m_start;
    const double along = d.x * m_unit.x + d.y * m_unit.y;
    return along >= -tolerance && along <= m_length + tolerance;
  }

  // How far p lies off the segment's line.
  double across(const QRNReal2D& p) const
  {
    const QRNReal2D d = p - m_start;
    return std::fabs(d.x * m_unit.y - d.y * m_unit.x);
  }

  const QRNReal2D& unit() const { return m_unit; }

private:
  QRNReal2D m_start, m_unit;
  double m_length;
};

// Whether two sides can meet only at a crossing of theirs (no end lies on the
// other side) that lies within three tolerances of both: their lines cross at
// an angle wide enough for the crossing's rounding against the size of the
// coordinates.
// Whether the lines of two sides cross at an angle wide enough for the
// crossing's rounding against the size of the coordinates: it then lies within
// a small part of the tolerance of where the lines cross.
bool clearAngle(const SegmentEuclidean2D& s, const SegmentEuclidean2D& t, const SegmentHolds& onS,
                const SegmentHolds& onT)
{
  const double sine = std::fabs(onS.unit().x * onT.unit().y - onS.unit().y * onT.unit().x);
  double largest = 0.0;
  for (const SegmentEuclidean2D* side : {&s, &t})
    for (const PointEuclidean2D& p : {side->startPoint(), side->endPoint()})
      largest = std::max({largest, std::fabs(p.coord().x), std::fabs(p.coord().y)});
  return largest * 1e-13 <= tolerance * sine;
}

bool onlyAClearCrossing(const SegmentEuclidean2D& s, const SegmentEuclidean2D& t)
{
  const SegmentHolds onS(s), onT(t);
  if (onS(t.startPoint()) || onS(t.endPoint()) || onT(s.startPoint()) || onT(s.endPoint()))
    return false;
  return clearAngle(s, t, onS, onT);
}

// Whether two sides that end at the very same point meet only there: the other
// end of each lies more than twice the tolerance off the other's line, at a
// clear angle. Their lines cross at that end exactly, so the crossing computed
// lies well within the tolerance of it and is that end found again (or none).
bool onlyTheSharedEnd(const SegmentEuclidean2D& s, const SegmentEuclidean2D& t, const SegmentHolds& onS,
                      const SegmentHolds& onT)
{
  const QRNReal2D s0 = s.startPoint().coord(), s1 = s.endPoint().coord();
  const QRNReal2D t0 = t.startPoint().coord(), t1 = t.endPoint().coord();
  const bool atS0 = samePlanePoint(s0, t0) || samePlanePoint(s0, t1);
  if (!atS0 && !samePlanePoint(s1, t0) && !samePlanePoint(s1, t1))
    return false;
  const QRNReal2D& sFar = atS0 ? s1 : s0;
  const QRNReal2D& tFar = samePlanePoint(atS0 ? s0 : s1, t0) ? t1 : t0;
  const double reach = 2.0 * tolerance;
  return onT.across(sFar) > reach && onS.across(tFar) > reach && clearAngle(s, t, onS, onT);
}

// Where a meeting point cuts the segment from a along the unit u: its position
// as a fraction of the length; 0 where it lies too far beside or beyond the
// segment, or within the tolerance of an end. Inline: asked of every meeting
// point of every segment.
__attribute__((always_inline)) inline double cutPosition(const QRNReal2D& p, const QRNReal2D& a, const QRNReal2D& u,
                                                         double length)
{
  const QRNReal2D w = p - a;
  const double along = w.x * u.x + w.y * u.y, across = std::fabs(w.x * u.y - w.y * u.x);
  if (across > 2.0 * tolerance || along < -tolerance || along > length + tolerance)
    return 0.0;
  return along > tolerance && along < length - tolerance ? along / length : 0.0;
}

// Whether a crossing of two sides near an end of own that holder holds is a
// meeting of its own, not that end's found again: along holder it lies more
// than the tolerance from where the end falls, and an end of holder beside it
// lies on own's right, more than the tolerance off own's line (outside own's
// shape, for a side of an outer loop). Holder then comes through own from
// beyond the tolerance just there; the end alone would leave holder's short
// stretch across own uncut, and each side's piece there judged inside the
// other's shape. From own's left the end alone counts: the crossing kept there
// left overlying sides.
bool crossingOfItsOwn(const SegmentEuclidean2D& holder, const SegmentEuclidean2D& own, const PointEuclidean2D& crossing,
                      const PointEuclidean2D& end)
{
  const double t = tolerance, reach = 2.25 * t;
  const QRNReal2D x = crossing.coord();
  const QRNReal2D h = normalized(holder.endPoint().coord() - holder.startPoint().coord());
  const QRNReal2D w = x - end.coord();
  if (std::fabs(w.x * h.x + w.y * h.y) < t)
    return false;
  const QRNReal2D a = own.startPoint().coord(), u = normalized(own.endPoint().coord() - a);
  for (const PointEuclidean2D& f : {holder.startPoint(), holder.endPoint()}) {
    const QRNReal2D d = f.coord() - a;
    if (f.distance(crossing) < reach && d.x * u.y - d.y * u.x > t)
      return true;
  }
  return false;
}

// Where two straight sides meet: their crossing (the handles' own path: t
// answers s's question), and each one's ends lying on the other. nearEnd, when
// given, is set where an end lies on the other side near an end it does not
// equal. bridges, when given, gets the crossings left out that join an end of
// each side (below). ownCrossings keeps a crossing that crossingOfItsOwn tells
// from the end beside it.
template <class Point>
void sideMeetings(const SegmentEuclidean2D& s, const SegmentEuclidean2D& t, std::vector<Point>& points,
                  bool* nearEnd = nullptr, std::vector<QRNReal2D>* bridges = nullptr, bool ownCrossings = false)
{
  const SegmentHolds sHolds(s), tHolds(t);
  PointEuclidean2D ends[4];
  int endCount = 0;
  for (const PointEuclidean2D& p : {t.startPoint(), t.endPoint()})
    if (sHolds(p))
      ends[endCount++] = p;
  const int onS = endCount;
  for (const PointEuclidean2D& p : {s.startPoint(), s.endPoint()})
    if (tHolds(p))
      ends[endCount++] = p;
  // An overlap (told without the throw) or no answer gives no crossing: the
  // ends below. Nor does a shared end alone: the crossing there would be left
  // out beside it, and joins no two ends that differ.
  // The one crossing crossingsOrOverlap would list, without the list.
  PointEuclidean2D crossing;
  int crossings = 0;
  if (endCount != 2 || !onlyTheSharedEnd(s, t, sHolds, tHolds))
    try {
      bool overlapping = false;
      crossings = t.crossingOrOverlap(s, overlapping, crossing);
    } catch (const QRN::EXCEPTION::Exception&) {
      crossings = 0;
    }
  const PointEuclidean2D* found = crossings > 0 ? &crossing : nullptr;
  if (nearEnd && endCount > 0 && !*nearEnd)
    *nearEnd = endNearAnEnd(s, ends, onS) || endNearAnEnd(t, ends + onS, endCount - onS);
  // A crossing next to an end that the other side holds is that end's meeting
  // found again, within the tolerance on one side and maybe just beyond it on
  // the other: the end alone counts, so that both curves are cut at one point.
  // Whether the other side holds the end decides, not where the crossing fell.
  const double near = 2.0 * tolerance;
  const auto duplicate = [&](const PointEuclidean2D& x) {
    for (int k = 0; k < endCount; ++k)
      if (x.distance(ends[k]) < near && !(ownCrossings && (k < onS ? crossingOfItsOwn(s, t, x, ends[k])
                                                                     : crossingOfItsOwn(t, s, x, ends[k]))))
        return true;
    return false;
  };
  const bool keepCrossing = found && !duplicate(*found);
  // Such a crossing that passes for an end of each side where the two do not
  // pass for each other, the sides running on from it in opposite ways (at a
  // hair's angle, each ending on the other just past it), leaves the curves
  // cut at both ends, with a piece between them whose neighbours meet beyond
  // their ends: the chains join both ends through it.
  if (bridges && found && !keepCrossing) {
    const QRNReal2D x = found->coord();
    const auto far = [&](const SegmentEuclidean2D& side, const PointEuclidean2D& end) {
      const QRNReal2D e = end.coord(), a = side.startPoint().coord();
      return (e.x == a.x && e.y == a.y ? side.endPoint().coord() : a) - x;
    };
    // The end lies within the side, a tolerance or more from its ends.
    const auto cuts = [](const SegmentEuclidean2D& side, const PointEuclidean2D& end) {
      const QRNReal2D a = side.startPoint().coord(), b = side.endPoint().coord();
      return cutPosition(end.coord(), a, (b - a).normalized(), side.length()) > 0.0;
    };
    bool bridging = false;
    for (int k = 0; k < onS && !bridging; ++k)
      for (int m = onS; m < endCount && !bridging; ++m)
        if (!ends[k].equals(ends[m]) && found->equals(ends[k]) && found->equals(ends[m])) {
          const QRNReal2D ft = far(t, ends[k]), fs = far(s, ends[m]);
          bridging = ft.x * fs.x + ft.y * fs.y < 0.0 && cuts(s, ends[k]) && cuts(t, ends[m]);
        }
    if (bridging)
      bridges->push_back(x);
  }
  const std::size_t count = static_cast<std::size_t>(endCount) + (keepCrossing ? 1 : 0);
  // The list grown once for this pair's points.
  if (points.size() + count > points.capacity())
    points.reserve(std::max(points.size() + count, 2 * points.capacity()));
  if (keepCrossing)
    points.emplace_back(*found);
  for (int k = 0; k < endCount; ++k)
    points.emplace_back(ends[k]);
}

// Where two straight curves meet, side by side: the crossings of their sides,
// every vertex of one lying on the other and the ends; a shared stretch is
// then cut at every vertex either curve has on it. The sides meet in the
// order of c's sides, then of d's.
template <class Point = Point2D>
std::vector<Point> straightMeetings(const std::vector<SegmentEuclidean2D>& sc, const std::vector<SegmentEuclidean2D>& sd)
{
  std::vector<Point> points;
  if (sc.size() * sd.size() <= 64) {
    for (const SegmentEuclidean2D& s : sc)
      for (const SegmentEuclidean2D& t : sd)
        if (s.getBoundingBox().overlaps(t.getBoundingBox(), -1.0))
          sideMeetings(s, t, points);
    return points;
  }
  std::vector<PlaneBox> boxes;
  std::vector<std::uint32_t> groups;
  for (const auto* list : {&sc, &sd})
    for (const SegmentEuclidean2D& s : *list) {
      const BoxEuclidean2D b = s.getBoundingBox();
      boxes.push_back({b.minCoord().x(), b.minCoord().y(), b.maxCoord().x(), b.maxCoord().y()});
      groups.push_back(list == &sc ? 0u : 1u);
    }
  std::vector<std::pair<std::uint32_t, std::uint32_t>> pairs = overlappingPairs(boxes, 2.0 * tolerance, &groups);
  for (auto& pair : pairs)
    pair.second -= static_cast<std::uint32_t>(sc.size());
  std::sort(pairs.begin(), pairs.end());
  for (const auto& pair : pairs)
    sideMeetings(sc[pair.first], sd[pair.second], points);
  return points;
}

// The same of two straight curves; two segments meet without lists of sides.
// The points as handles, or as plane points (the same coordinates).
template <class Point = Point2D>
std::vector<Point> straightMeetings(const PlanarCurve& pc, const PlanarCurve& pd, bool* nearEnd = nullptr)
{
  if (!pc.segment || !pd.segment)
    return straightMeetings<Point>(sidesOf(pc), sidesOf(pd));
  std::vector<Point> points;
  if (pc.segment->getBoundingBox().overlaps(pd.segment->getBoundingBox(), -1.0))
    sideMeetings(*pc.segment, *pd.segment, points, nearEnd);
  return points;
}

// Two plane arcs the arc routine takes for one circle (centres and radii
// within the tolerance) may lie up to twice the tolerance apart: an end of
// one off the other by more than the tolerance still ends a stretch of that
// circle. The other is cut at its own point there, radially, where that falls
// inside it; the point is off the first arc, which is not cut at it. A whole
// circle's ends are no corner: they cut nothing. Reach: how far off c's circle
// an end may lie.
void oneCircleEnds(const ArcEuclidean2D& c, const ArcEuclidean2D& d, std::vector<Point2D>& points,
                   double reach = HUGE_VAL)
{
  if (d.isCircle())
    return;
  for (const PointEuclidean2D& p : {d.startPoint(), d.endPoint()}) {
    if (c.contains(p) || p.equals(c.centerPoint()) || std::fabs(p.distance(c.centerPoint()) - c.radius()) > reach)
      continue;
    double t = 0.0;
    const PointEuclidean2D q = c.projectPoint(p, t);
    if (t > 0.0 && t < 1.0 && !q.equals(c.startPoint()) && !q.equals(c.endPoint()))
      points.emplace_back(q);
  }
}

// Where two plane arcs the arc routine takes for one circle cross: their
// circles, a tolerance or so apart, meet where the one's offset from the
// other turns sign. Inside both arcs, away from their ends, that point is
// where each passes to the other's far side: both are cut there.
void oneCircleCrossings(const ArcEuclidean2D& c, const ArcEuclidean2D& d, std::vector<Point2D>& points)
{
  // p(t) = centre of c + r u(t) lies on d's circle where (centre of c - centre
  // of d) . u = ((rd - rc)(rd + rc) - |centres apart|^2) / (2 rc).
  const QRNReal2D delta = c.centerPoint().coord() - d.centerPoint().coord();
  const double apart = std::hypot(delta.x, delta.y), rc = c.radius(), rd = d.radius();
  if (apart == 0.0)
    return;
  const double k = ((rd - rc) * (rd + rc) - apart * apart) / (2.0 * rc);
  if (std::fabs(k) >= apart)
    return;
  const double along = std::atan2(delta.y, delta.x), turn = std::acos(k / apart);
  for (const double t : {along + turn, along - turn}) {
    const PointEuclidean2D p(c.centerPoint().coord() + QRNReal2D(std::cos(t), std::sin(t)) * rc);
    if (!c.contains(p) || !d.contains(p))
      continue;
    bool atEnd = false;
    for (const PointEuclidean2D& e : {c.startPoint(), c.endPoint(), d.startPoint(), d.endPoint()})
      atEnd = atEnd || p.equals(e);
    if (!atEnd)
      points.emplace_back(p);
  }
}

// Two plane arcs whose circles lie within twice the tolerance of each other.
bool nearCircles(const ArcEuclidean2D& c, const ArcEuclidean2D& d)
{
  return c.centerPoint().distance(d.centerPoint()) <= 2.0 * tolerance &&
         std::fabs(c.radius() - d.radius()) <= 2.0 * tolerance;
}

// Two plane arcs the arc routine takes for one circle.
bool oneCircle(const ArcEuclidean2D& c, const ArcEuclidean2D& d)
{
  return c.centerPoint().equals(d.centerPoint()) && std::fabs(c.radius() - d.radius()) < tolerance;
}

// A whole circle and an arc of a nearby circle that met: the circle is cut at
// the feet of the arc's ends within twice the tolerance of it, from where the
// two may run within the tolerance of each other to where they met, loose
// twins.
void circleAtNearArcEnds(const ArcEuclidean2D& c, const ArcEuclidean2D& d, std::vector<Point2D>& points)
{
  if (c.isCircle() && !oneCircle(c, d) && nearCircles(c, d))
    oneCircleEnds(c, d, points, 2.0 * tolerance);
}

// Where c meets d: their intersection, or on an overlap the vertices of a
// polyline d lying on c; then d's ends lying on c; with both, c's ends lying on
// d too, so that d is cut where c ends on it (a T-touch, a shared stretch).
// With both, two arcs of one circle are cut where the other ends (oneCircleEnds)
// and where they cross (oneCircleCrossings).
// Segments and polylines meet side by side (straightMeetings).
// nearEnd: as straightMeetings sets it.
std::vector<Point2D> meetingPoints(const Curve2D& c, const Curve2D& d, bool both, bool* nearEnd = nullptr)
{
  std::vector<Point2D> points;
  const PlanarCurve pc = planarCurveOf(c), pd = planarCurveOf(d);
  if (pc.straight() && pd.straight())
    return straightMeetings(pc, pd, nearEnd);
  try {
    points = intersectNoEx(c, d);
  } catch (const QRN::EXCEPTION::Superposition&) {
    if (d.isPolyLine())
      for (const Point2D& v : d.toPolyLine().getPoints())
        if (c.contains(v))
          points.push_back(v);
    if (both && c.isPolyLine())
      for (const Point2D& v : c.toPolyLine().getPoints())
        if (d.contains(v))
          points.push_back(v);
    if (both && pc.arc && pd.arc) {
      oneCircleEnds(*pc.arc, *pd.arc, points);
      oneCircleEnds(*pd.arc, *pc.arc, points);
      oneCircleCrossings(*pc.arc, *pd.arc, points);
    }
  } catch (const QRN::EXCEPTION::Exception&) {
    // No meeting points for this pair; the others still count.
  }
  const Point2D s = d.startPoint(), e = d.endPoint();
  if (c.contains(s))
    points.push_back(s);
  if (c.contains(e))
    points.push_back(e);
  if (both) {
    const Point2D cs = c.startPoint(), ce = c.endPoint();
    if (d.contains(cs))
      points.push_back(cs);
    if (d.contains(ce))
      points.push_back(ce);
  }
  if (both && pc.arc && pd.arc && !points.empty())
    circleAtNearArcEnds(*pc.arc, *pd.arc, points);
  return points;
}

bool sameObject(const Curve2D& a, const Curve2D& b)
{
  return a.implementation() == b.implementation() && a.isValid();
}

// Whether two plane points may pass for one: a box around the tolerance,
// wider than it, so that it rules out only points that are not equal.
bool nearPoint(const QRNReal2D& p, const QRNReal2D& q)
{
  return std::abs(p.x - q.x) <= 2.0 * tolerance && std::abs(p.y - q.y) <= 2.0 * tolerance;
}

bool lengthsClose(const Curve2D& existing, const Curve2D& piece)
{
  const double ratio = existing.length() / piece.length();
  return ratio > 0.95 && ratio < 1.05;
}

// A plane box, or none for an ellipsoidic curve.
struct MaybeBox
{
  bool plane;
  PlaneBox box;
};

MaybeBox maybeBoxOf(const Curve2D& c, const PlanarCurve& view)
{
  if (!view.planar)
    return {false, {0.0, 0.0, 0.0, 0.0}};
  return {true, planeBoxOf(c, view)};
}

MaybeBox maybeBoxOf(const Curve2D& c)
{
  return maybeBoxOf(c, planarCurveOf(c));
}

// The corners of a curve's box: the plane box's where there is one (the same
// numbers as its Box2D's), else the Box2D's.
std::pair<QRNReal2D, QRNReal2D> cornersOf(const Curve2D& c, const MaybeBox& box)
{
  if (box.plane)
    return {QRNReal2D(box.box.x0, box.box.y0), QRNReal2D(box.box.x1, box.box.y1)};
  const Box2D b = c.getBoundingBox();
  return {b.minCoord().coord(), b.maxCoord().coord()};
}

bool planarBoxesApart(const MaybeBox& a, const MaybeBox& b)
{
  const double e = pairMargin();
  return a.plane && b.plane &&
         !(a.box.x0 - e <= b.box.x1 && b.box.x0 <= a.box.x1 + e && a.box.y0 - e <= b.box.y1 &&
           b.box.y0 <= a.box.y1 + e);
}

// Whether two boxes may be those of curves whose ends pair off within e: plane
// boxes with every side within e of the other's (others cannot be told apart).
bool boxesAlike(const MaybeBox& a, const MaybeBox& b, double e)
{
  return !a.plane || !b.plane ||
         (std::fabs(a.box.x0 - b.box.x0) <= e && std::fabs(a.box.x1 - b.box.x1) <= e &&
          std::fabs(a.box.y0 - b.box.y0) <= e && std::fabs(a.box.y1 - b.box.y1) <= e);
}

// Plane boxes within e of each other (a Box2D's overlaps at tolerance e / 2).
bool planeBoxesMeet(const PlaneBox& a, const PlaneBox& b, double e)
{
  return a.x0 - e <= b.x1 && b.x0 <= a.x1 + e && a.y0 - e <= b.y1 && b.y0 <= a.y1 + e;
}

// A box grown to hold p.
void growTo(PlaneBox& box, const QRNReal2D& p)
{
  box.x0 = std::min(box.x0, p.x);
  box.y0 = std::min(box.y0, p.y);
  box.x1 = std::max(box.x1, p.x);
  box.y1 = std::max(box.y1, p.y);
}

// Two plane points as PointEuclidean2D::equals sees them.
bool planePointsEqual(const QRNReal2D& p, const QRNReal2D& q)
{
  const double t = tolerance;
  const double dx = p.x - q.x, dy = p.y - q.y;
  if (std::fabs(dx) > t || std::fabs(dy) > t)
    return false;
  return dx * dx + dy * dy < t * t;
}

template <class Indices>
Indices ascending(Indices v)
{
  // Most lists come strictly ascending already: one look tells.
  if (std::adjacent_find(v.begin(), v.end(), std::greater_equal<int>()) == v.end())
    return v;
  if (!std::is_sorted(v.begin(), v.end()))
    std::sort(v.begin(), v.end());
  v.erase(std::unique(v.begin(), v.end()), v.end());
  return v;
}

// The curves of several lists (shapes) with their boxes: the pairs of curves of
// different lists whose boxes come near, each pair (earlier list first) once,
// through one sweep over the plane boxes; every pair where a box is not of the
// plane.
class CurveLists
{
public:
  // The lists are held by reference: they outlive this. segments, where given,
  // per list the plane segments its curves are made of (or null).
  explicit CurveLists(std::vector<const std::vector<Curve2D>*> lists,
                      const std::vector<const std::vector<SegmentEuclidean2D>*>& segments = {})
    : m_lists(std::move(lists))
  {
    init(segments);
  }
  explicit CurveLists(const std::vector<std::vector<Curve2D>>& lists)
  {
    for (const std::vector<Curve2D>& list : lists)
      m_lists.push_back(&list);
    init({});
  }

  std::size_t size() const { return m_lists.size(); }
  const std::vector<Curve2D>& list(std::size_t l) const { return *m_lists[l]; }
  // Every curve of the plane: the extent of their boxes, as the piece index
  // would find it.
  bool planar() const { return m_planar; }
  PlaneBox extent() const
  {
    PlaneBox e{std::numeric_limits<double>::max(), std::numeric_limits<double>::max(),
               -std::numeric_limits<double>::max(), -std::numeric_limits<double>::max()};
    for (const PlaneBox& b : m_boxes) {
      e.x0 = std::min(e.x0, b.x0);
      e.y0 = std::min(e.y0, b.y0);
      e.x1 = std::max(e.x1, b.x1);
      e.y1 = std::max(e.y1, b.y1);
    }
    return e;
  }
  // The curves' boxes, list after list (where planar), handed over: no pair
  // is asked for afterwards.
  std::vector<PlaneBox> takeBoxes() { return std::move(m_boxes); }

  // For every curve (list, index), the curves of other lists near it, sorted by
  // (list, index); later: only those of later lists.
  std::vector<std::vector<std::vector<std::pair<int, int>>>> partners(bool laterOnly) const
  {
    std::vector<std::vector<std::vector<std::pair<int, int>>>> out(m_lists.size());
    for (std::size_t l = 0; l < m_lists.size(); ++l)
      out[l].resize(m_lists[l]->size());
    const auto add = [&](int l0, int i0, int l1, int i1) {
      out[static_cast<std::size_t>(l0)][static_cast<std::size_t>(i0)].emplace_back(l1, i1);
      if (!laterOnly)
        out[static_cast<std::size_t>(l1)][static_cast<std::size_t>(i1)].emplace_back(l0, i0);
    };
    forEachPair(add);
    for (auto& list : out)
      for (auto& p : list)
        std::sort(p.begin(), p.end());
    return out;
  }

  // Every pair of near curves of different lists as (earlier list, later list,
  // its curve, the other's curve), sorted: partners(true) walked in order.
  // margin: how near the plane boxes come (pairMargin(): as partners finds them).
  std::vector<std::tuple<int, int, int, int>> laterPairs(double margin = pairMargin()) const
  {
    std::vector<std::tuple<int, int, int, int>> pairs;
    // Sorted as one number a pair where the four fit in 64 bits (the same order:
    // every pair is another number), else as tuples.
    std::size_t longest = 1;
    for (const std::vector<Curve2D>* list : m_lists)
      longest = std::max(longest, list->size());
    const double span = static_cast<double>(m_lists.size()) * static_cast<double>(longest);
    if (span * span < 1.8e19) {
      const std::uint64_t n = m_lists.size(), m = longest;
      std::vector<std::uint64_t> keys;
      forEachPair(
        [&](int l0, int i0, int l1, int i1) {
          keys.push_back(((static_cast<std::uint64_t>(l0) * n + static_cast<std::uint64_t>(l1)) * m +
                          static_cast<std::uint64_t>(i0)) * m + static_cast<std::uint64_t>(i1));
        },
        margin);
      sortDistinctKeys(keys, n * n * m * m);
      pairs.reserve(keys.size());
      for (std::uint64_t k : keys) {
        const int i1 = static_cast<int>(k % m);
        k /= m;
        const int i0 = static_cast<int>(k % m);
        k /= m;
        pairs.emplace_back(static_cast<int>(k / n), static_cast<int>(k % n), i0, i1);
      }
      return pairs;
    }
    forEachPair([&](int l0, int i0, int l1, int i1) { pairs.emplace_back(l0, l1, i0, i1); }, margin);
    std::sort(pairs.begin(), pairs.end());
    return pairs;
  }

private:
  // f(list, index, later list, index) for every pair of near curves of
  // different lists: through one sweep over the plane boxes, else every pair.
  template <class F>
  void forEachPair(const F& f, double margin = pairMargin()) const
  {
    if (m_planar) {
      // Two lists: each swept against the other alone.
      const auto pairs = m_lists.size() == 2 ? crossPairs(m_boxes, m_first[1], margin)
                                             : overlappingPairs(m_boxes, margin, &m_groups);
      for (const auto& pair : pairs) {
        const std::pair<int, int> a = locate(pair.first), b = locate(pair.second);
        f(a.first, a.second, b.first, b.second);
      }
      return;
    }
    for (std::size_t l0 = 0; l0 < m_lists.size(); ++l0)
      for (std::size_t i0 = 0; i0 < m_lists[l0]->size(); ++i0)
        for (std::size_t l1 = l0 + 1; l1 < m_lists.size(); ++l1)
          for (std::size_t i1 = 0; i1 < m_lists[l1]->size(); ++i1)
            f(static_cast<int>(l0), static_cast<int>(i0), static_cast<int>(l1), static_cast<int>(i1));
  }

  void init(const std::vector<const std::vector<SegmentEuclidean2D>*>& segments)
  {
    std::uint32_t flat = 0;
    for (const std::vector<Curve2D>* list : m_lists) {
      m_first.push_back(flat);
      flat += static_cast<std::uint32_t>(list->size());
      m_listOf.insert(m_listOf.end(), list->size(), static_cast<std::uint32_t>(m_first.size() - 1));
    }
    m_first.push_back(flat);
    // One look at each curve's object: its view is of the plane exactly where
    // the curve is; the boxes are dropped at the first that is not.
    m_boxes.reserve(flat);
    m_groups.reserve(flat);
    for (std::size_t l = 0; l < m_lists.size() && m_planar; ++l) {
      // Segments of the plane: their boxes as planeBoxOf reads them, no view asked.
      if (l < segments.size() && segments[l] && segments[l]->size() == m_lists[l]->size()) {
        for (const SegmentEuclidean2D& s : *segments[l]) {
          const BoxEuclidean2D b = s.getBoundingBox();
          m_boxes.push_back({b.m_min.x, b.m_min.y, b.m_max.x, b.m_max.y});
        }
        m_groups.insert(m_groups.end(), segments[l]->size(), static_cast<std::uint32_t>(l));
        continue;
      }
      for (const Curve2D& c : *m_lists[l]) {
        const PlanarCurve view = planarCurveOf(c);
        if (!view.planar) {
          m_planar = false;
          break;
        }
        m_boxes.push_back(planeBoxOf(c, view));
        m_groups.push_back(static_cast<std::uint32_t>(l));
      }
    }
    if (!m_planar) {
      std::vector<PlaneBox>().swap(m_boxes);
      std::vector<std::uint32_t>().swap(m_groups);
    }
  }

  std::pair<int, int> locate(std::uint32_t flat) const
  {
    const std::uint32_t list = m_listOf[flat];
    return {static_cast<int>(list), static_cast<int>(flat - m_first[list])};
  }

  std::vector<const std::vector<Curve2D>*> m_lists;
  std::vector<std::uint32_t> m_first;
  // The list of each curve, by its place in all the lists.
  std::vector<std::uint32_t> m_listOf;
  bool m_planar = true;
  // Where planar: the curves' boxes and lists, list by list.
  std::vector<PlaneBox> m_boxes;
  std::vector<std::uint32_t> m_groups;
};

// Earlier pieces near a new one, in the order they were produced: a grid over
// the plane boxes of the pieces (all pieces where they are not of the plane).
class PieceIndex
{
public:
  PieceIndex(const std::vector<std::vector<Curve2D>>& lists, std::size_t expected)
  {
    std::vector<const std::vector<Curve2D>*> held;
    for (const std::vector<Curve2D>& list : lists)
      held.push_back(&list);
    init(held, expected);
  }
  // The same of lists held elsewhere (not copied).
  PieceIndex(std::initializer_list<const std::vector<Curve2D>*> lists, std::size_t expected)
  {
    init(std::vector<const std::vector<Curve2D>*>(lists), expected);
  }
  // The same where the first lists are known to be of the plane, their boxes
  // spanning `extent`.
  PieceIndex(const PlaneBox& extent, std::size_t known, std::initializer_list<const std::vector<Curve2D>*> lists,
             std::size_t expected)
  {
    init(std::vector<const std::vector<Curve2D>*>(lists), expected, known, &extent);
  }

  // A piece no later one is compared with: its id is taken, its box not held.
  void skip() { ++m_count; }

  void add(const MaybeBox& box)
  {
    const std::uint32_t index = static_cast<std::uint32_t>(m_count++);
    if (m_grid && box.plane)
      m_grid->add(index, QRNReal2D(box.box.x0, box.box.y0), QRNReal2D(box.box.x1, box.box.y1));
    else
      m_loose.push_back(index);
  }

  // The same pieces as near, once each but in no order: for a search that
  // takes the least index passing its test.
  const std::vector<std::uint32_t>& nearOnce(const MaybeBox& box)
  {
    if (!m_grid || !box.plane)
      return near(box);
    m_found.clear();
    const double e = pairMargin();
    m_grid->collect(QRNReal2D(box.box.x0 - e, box.box.y0 - e), QRNReal2D(box.box.x1 + e, box.box.y1 + e), m_found);
    m_found.insert(m_found.end(), m_loose.begin(), m_loose.end());
    m_stamps.resize(m_count, 0);
    ++m_stamp;
    std::size_t kept = 0;
    for (const std::uint32_t k : m_found)
      if (m_stamps[k] != m_stamp) {
        m_stamps[k] = m_stamp;
        m_found[kept++] = k;
      }
    m_found.resize(kept);
    return m_found;
  }

  // Earlier pieces whose boxes may come near, ascending.
  const std::vector<std::uint32_t>& near(const MaybeBox& box)
  {
    m_found.clear();
    if (m_grid && box.plane) {
      const double e = pairMargin();
      m_grid->collect(QRNReal2D(box.box.x0 - e, box.box.y0 - e), QRNReal2D(box.box.x1 + e, box.box.y1 + e), m_found);
      m_found.insert(m_found.end(), m_loose.begin(), m_loose.end());
      std::sort(m_found.begin(), m_found.end());
      m_found.erase(std::unique(m_found.begin(), m_found.end()), m_found.end());
    } else {
      for (std::size_t i = 0; i < m_count; ++i)
        m_found.push_back(static_cast<std::uint32_t>(i));
    }
    return m_found;
  }

private:
  void init(const std::vector<const std::vector<Curve2D>*>& lists, std::size_t expected, std::size_t known = 0,
            const PlaneBox* extent = nullptr)
  {
    bool planar = true;
    double lo[2] = {std::numeric_limits<double>::max(), std::numeric_limits<double>::max()};
    double hi[2] = {-std::numeric_limits<double>::max(), -std::numeric_limits<double>::max()};
    if (extent) {
      lo[0] = extent->x0;
      lo[1] = extent->y0;
      hi[0] = extent->x1;
      hi[1] = extent->y1;
    }
    for (std::size_t l = known; l < lists.size(); ++l)
      for (const Curve2D& c : *lists[l]) {
        if (!c.isEuclidean()) {
          planar = false;
          break;
        }
        const PlaneBox b = planeBoxOf(c);
        lo[0] = std::min(lo[0], b.x0);
        lo[1] = std::min(lo[1], b.y0);
        hi[0] = std::max(hi[0], b.x1);
        hi[1] = std::max(hi[1], b.y1);
      }
    if (planar && lo[0] <= hi[0])
      m_grid = std::make_unique<BoxGrid>(QRNReal2D(lo[0], lo[1]), QRNReal2D(hi[0], hi[1]), std::max<std::size_t>(1, expected));
  }

  std::unique_ptr<BoxGrid> m_grid;
  std::size_t m_count = 0;
  std::vector<std::uint32_t> m_loose;
  std::vector<std::uint32_t> m_found;
  std::vector<std::uint32_t> m_stamps;
  std::uint32_t m_stamp = 0;
};

// Earlier pieces by their start points, for lists whose curves are all plane
// segments, polylines and arcs: a twin of such a piece has its ends on the
// piece's ends, so its start lies within the tolerance of one of them. Cells a
// few tolerances wide, hashed into a table of chains of links in one pool: the
// starts lie along the boundaries, and the cells of a grid over the whole box
// held a stretch of boundary each, many starts to look through for every piece.
// Cells that share a chain only bring more starts to test.
class EndIndex
{
public:
  EndIndex(const std::vector<std::vector<PlaneBox>>& boxes, std::size_t expected)
  {
    double lo[2] = {std::numeric_limits<double>::max(), std::numeric_limits<double>::max()};
    double hi[2] = {-std::numeric_limits<double>::max(), -std::numeric_limits<double>::max()};
    for (const auto& list : boxes)
      for (const PlaneBox& b : list) {
        lo[0] = std::min(lo[0], b.x0);
        lo[1] = std::min(lo[1], b.y0);
        hi[0] = std::max(hi[0], b.x1);
        hi[1] = std::max(hi[1], b.y1);
      }
    if (!(lo[0] <= hi[0]))
      return;
    m_x0 = lo[0];
    m_y0 = lo[1];
    // The reach of a search (twice the tolerance each way) spans one cell or
    // two along each axis.
    const double side = 64.0 * tolerance;
    m_inverse = side > 0.0 && std::isfinite(side) ? 1.0 / side : 0.0;
    // Two chains a start at least.
    std::size_t chains = 16;
    while (chains < 2 * expected && chains < (std::size_t(1) << 20))
      chains *= 2;
    m_mask = chains - 1;
    m_heads.assign(chains, kNone);
    m_links.reserve(expected);
    m_starts.reserve(expected);
  }

  // byEnds: the piece is told by the coordinates of its ends (see near).
  void add(std::uint32_t index, const QRNReal2D& start, bool byEnds)
  {
    if (m_heads.empty())
      return;
    std::uint32_t& head = m_heads[chainOf(along(start.x, m_x0), along(start.y, m_y0))];
    m_links.push_back({index | (byEnds ? kByEnds : 0u), head});
    m_starts.push_back(start);
    head = static_cast<std::uint32_t>(m_links.size() - 1);
  }

  // The pieces whose start may lie within the tolerance of a or b, some twice.
  // byEnds: the asker is told by the coordinates of its ends, a to b; a piece
  // told so too is its twin only with its start within the tolerance of a or
  // b in both coordinates (the asker's own test), and is left out otherwise.
  const std::vector<std::uint32_t>& near(const QRNReal2D& a, const QRNReal2D& b, bool byEnds)
  {
    m_found.clear();
    if (m_heads.empty())
      return m_found;
    const auto close = [](const QRNReal2D& p, const QRNReal2D& q) {
      return std::fabs(p.x - q.x) <= tolerance && std::fabs(p.y - q.y) <= tolerance;
    };
    const auto walk = [&](std::uint64_t x, std::uint64_t y) {
      for (std::uint32_t l = m_heads[chainOf(x, y)]; l != kNone; l = m_links[l].next) {
        const std::uint32_t id = m_links[l].id;
        if (byEnds && (id & kByEnds) && !close(m_starts[l], a) && !close(m_starts[l], b))
          continue;
        m_found.push_back(id & ~kByEnds);
      }
    };
    const double t = 2.0 * tolerance;
    for (const QRNReal2D& p : {a, b}) {
      // A piece's end is the next one's start: its cells are taken again.
      if (!(m_reached && p.x == m_last.x && p.y == m_last.y)) {
        m_last = p;
        m_reach = {along(p.x - t, m_x0), along(p.x + t, m_x0), along(p.y - t, m_y0), along(p.y + t, m_y0)};
        m_reached = true;
      }
      const auto [x0, x1, y0, y1] = m_reach;
      // The reach spans a sixteenth of a cell: one cell, or two along an axis
      // where it crosses a cell's side.
      if (x1 - x0 <= 1 && y1 - y0 <= 1) {
        walk(x0, y0);
        if (x1 != x0)
          walk(x1, y0);
        if (y1 != y0) {
          walk(x0, y1);
          if (x1 != x0)
            walk(x1, y1);
        }
        continue;
      }
      for (std::uint64_t y = y0; y <= y1; ++y)
        for (std::uint64_t x = x0; x <= x1; ++x)
          walk(x, y);
    }
    return m_found;
  }

private:
  static constexpr std::uint32_t kNone = 0xffffffffu;
  // Set in a link's id for a piece told by its ends.
  static constexpr std::uint32_t kByEnds = 1u << 31;
  struct Link
  {
    std::uint32_t id;
    std::uint32_t next;
  };
  // Scaled by the cells' inverse side and cut down, not divided and floored:
  // filling and searching share the one monotone mapping, so a start within
  // the tolerance of a point lies in the cells of the point's reach. Through
  // the signed conversion, one instruction where the unsigned one branches.
  std::uint64_t along(double v, double origin) const
  {
    const double c = (v - origin) * m_inverse;
    if (!(c > 0.0))
      return 0;
    return static_cast<std::uint64_t>(c >= 0x1p52 ? std::int64_t(1) << 52 : static_cast<std::int64_t>(c));
  }
  std::size_t chainOf(std::uint64_t x, std::uint64_t y) const
  {
    const std::uint64_t h = x * 0x9e3779b97f4a7c15ull + y * 0xc2b2ae3d27d4eb4full;
    return static_cast<std::size_t>(h ^ (h >> 32)) & m_mask;
  }

  double m_x0 = 0.0, m_y0 = 0.0;
  double m_inverse = 0.0;
  std::size_t m_mask = 0;
  std::vector<std::uint32_t> m_heads;  // a chain's last link, kNone when empty
  std::vector<Link> m_links;
  // Each link's start.
  std::vector<QRNReal2D> m_starts;
  std::vector<std::uint32_t> m_found;
  // The last point asked and the cells within its reach (x0, x1, y0, y1).
  QRNReal2D m_last;
  std::array<std::uint64_t, 4> m_reach{};
  bool m_reached = false;
};

// Labels from the prepared inside test of the other shape where it can place the
// piece; the side ray tests otherwise.
std::pair<int, int> sideLabels(const RegionLocator& other, const IShape2D& otherShape, const Curve2D& piece,
                               const PlanarCurve& view, bool second)
{
  RegionLocator::Status left = RegionLocator::Undecided, right = RegionLocator::Undecided;
  if (other.pieceSides(piece, view, left, right))
    return {left == RegionLocator::Inside ? 3 : (second ? 2 : 1),
            right == RegionLocator::Inside ? (second ? 1 : 2) : 0};
  return pieceSideLabels(otherShape, piece, second);
}

// Whether two coincident pieces run the same way: by their ends, or for closed
// ones by their quarter points.
bool runSameWay(const Curve2D& a, const Curve2D& b, bool sameWay, bool otherWay)
{
  if (sameWay != otherWay)
    return sameWay;
  const Point2D q = a.evaluateAt(0.25);
  return q.distance(b.evaluateAt(0.25)) <= q.distance(b.evaluateAt(0.75));
}

// A whole closed curve (a circle uncut): its ends are one point of no corner,
// chosen where the curve was made, so two such pieces along each other are
// twins by their points alone, wherever each starts. A piece no longer than
// two tolerances whose ends are one point is a point, not a loop.
bool closedPiece(const Curve2D& c)
{
  return c.startPoint().equals(c.endPoint()) && c.length() > 2.0 * metricTolerance(c);
}

// Whether two closed pieces run the same way, wherever each starts: two plane
// arcs (circles) by the signs of their sweeps.
bool closedSameWay(const Curve2D& a, const Curve2D& b)
{
  const ArcEuclidean2D* x = planarCurveOf(a).arc;
  const ArcEuclidean2D* y = planarCurveOf(b).arc;
  if (x && y)
    return (x->sweepRad() < 0.0) == (y->sweepRad() < 0.0);
  return runSameWay(a, b, true, true);
}

// The ray tests of both sides of a piece against one shape, where the prepared
// test could not place the piece.
template <class Indices>
void raySides(const Curve2D& piece, const IShape2D& shape, int k, Indices& left, Indices& right)
{
  const double tol = metricTolerance(piece);
  // Neither side of a piece away from the shape's box lies inside the shape.
  if (!shape.getBoundingBox().overlaps(piece.getBoundingBox(), -1.0))
    return;
  const std::pair<Point2D, bool> test = sideTestPoint(piece, shape, tol);
  const Line2D T = piece.tangent(test.first);
  const Line2D N = T.rotate(90.0);
  const std::vector<Curve2D> boundary = shape.getBoundary();
  if (isSideInside(boundary, N, T, piece, test.second, tol))
    right.push_back(k);
  if (isSideInside(boundary, N.rotate(180.0), T, piece, test.second, tol))
    left.push_back(k);
}

// A shape's side not asked yet for the piece (beside the located statuses).
constexpr signed char kNotAsked = -2;

// The valid shapes whose box may meet a piece's box, ascending and once each:
// a grid over the boxes of the plane shapes; shapes off the plane always come.
class ShapeCandidates
{
public:
  // Columns and rows (x0, y0, x1, y1) of the cells a box meets.
  using Cells = std::array<int, 4>;

  ShapeCandidates(const IShape2DList& shapes, const std::vector<RegionLocator>& locators)
  {
    std::vector<std::pair<QRNReal2D, QRNReal2D>> boxes(shapes.size());
    std::vector<char> placed(shapes.size(), 0);
    QRNReal2D lo(std::numeric_limits<double>::max(), std::numeric_limits<double>::max());
    QRNReal2D hi(-std::numeric_limits<double>::max(), -std::numeric_limits<double>::max());
    for (std::uint32_t k = 0; k < shapes.size(); ++k) {
      if (!shapes.at(k).isValid())
        continue;
      if (!locators[k].reach(boxes[k].first, boxes[k].second)) {
        m_always.push_back(k);
        continue;
      }
      if (boxes[k].first.x > boxes[k].second.x || boxes[k].first.y > boxes[k].second.y)
        continue;
      placed[k] = 1;
      lo = QRNReal2D(std::min(lo.x, boxes[k].first.x), std::min(lo.y, boxes[k].first.y));
      hi = QRNReal2D(std::max(hi.x, boxes[k].second.x), std::max(hi.y, boxes[k].second.y));
    }
    if (lo.x > hi.x)
      return;
    m_grid = std::make_unique<BoxGrid>(lo, hi, shapes.size());
    m_cells.assign(shapes.size(), {1, 1, 0, 0});
    m_placed = placed;
    for (std::uint32_t k = 0; k < shapes.size(); ++k)
      if (placed[k]) {
        m_grid->add(k, boxes[k].first, boxes[k].second);
        const Cells& c = m_cells[k] = cellsOf(boxes[k].first, boxes[k].second);
        m_entries += static_cast<double>(c[2] - c[0] + 1) * (c[3] - c[1] + 1);
      }
  }

  const std::vector<std::uint32_t>& near(const QRNReal2D& lo, const QRNReal2D& hi)
  {
    m_found = m_always;
    if (!m_grid)
      return m_found;
    // Where the cells of the box hold more entries than there are shapes (shapes
    // that overlap each other widely), the shapes' cell ranges are asked one by
    // one: the same answer, ascending, without the collection.
    const Cells c = cellsOf(lo, hi);
    const double cells = static_cast<double>(c[2] - c[0] + 1) * (c[3] - c[1] + 1);
    if (cells * m_entries / m_grid->cellCount() > static_cast<double>(m_cells.size())) {
      m_scan.clear();
      for (std::uint32_t k = 0; k < m_cells.size(); ++k) {
        const Cells& r = m_cells[k];
        if (m_placed[k] && r[0] <= c[2] && c[0] <= r[2] && r[1] <= c[3] && c[1] <= r[3])
          m_scan.push_back(k);
      }
      m_found.clear();
      std::merge(m_always.begin(), m_always.end(), m_scan.begin(), m_scan.end(), std::back_inserter(m_found));
      return m_found;
    }
    m_grid->collect(lo, hi, m_found);
    std::sort(m_found.begin(), m_found.end());
    m_found.erase(std::unique(m_found.begin(), m_found.end()), m_found.end());
    return m_found;
  }

  // The shapes near a curve (its box widened by `margin`), from which the
  // pieces of the curve take theirs. Inline: asked at every curve, most often
  // to find the cells of the one before.
  __attribute__((always_inline)) void startCurve(const QRNReal2D& lo, const QRNReal2D& hi, double margin)
  {
    const QRNReal2D l(lo.x - margin, lo.y - margin), h(hi.x + margin, hi.y + margin);
    if (m_grid) {
      // near's answer depends on the cells of the box alone: a curve in the
      // cells of the one before keeps its shapes.
      const Cells c = cellsOf(l, h);
      if (m_curveKnown && c == m_curveCells)
        return;
      m_curveCells = c;
    }
    m_curve = near(l, h);
    m_curveKnown = true;
  }

  // f(k, near) in ascending order for the shapes of near(lo, hi) of a piece of
  // the current curve (near true), and for the curve's other shapes (near false:
  // they share no cell with the piece's box), while f returns true; false when
  // f stopped the walk. The curve's shapes stand for the grid's own answer,
  // without its collection and sort, unless the piece leaves the curve's cells.
  // With `from`, the curve's shapes are walked from the first above it, round to
  // the start: a walk that stops at any shape that leaves the piece out gives
  // the same answer in any order, and the shapes past the last one that did are
  // the likelier to do so again.
  // c: the piece's cells (cellsNear(lo, hi)).
  template <class F>
  bool forEachNear(const QRNReal2D& lo, const QRNReal2D& hi, const Cells& c, const F& f, int from = -1)
  {
    const Cells& w = m_curveCells;
    if (!m_grid || c[0] < w[0] || c[1] < w[1] || c[2] > w[2] || c[3] > w[3]) {
      for (const std::uint32_t k : near(lo, hi))
        if (!f(k, true))
          return false;
      return true;
    }
    const std::size_t n = m_curve.size();
    const std::size_t first =
      from < 0 ? 0
               : static_cast<std::size_t>(std::upper_bound(m_curve.begin(), m_curve.end(), static_cast<std::uint32_t>(from)) -
                                          m_curve.begin());
    for (std::size_t step = 0; step < n; ++step) {
      const std::uint32_t k = m_curve[first + step < n ? first + step : first + step - n];
      const Cells& s = m_cells[k];
      // Shapes off the plane have no cells and always come.
      const bool near = !m_placed[k] || (s[0] <= c[2] && c[0] <= s[2] && s[1] <= c[3] && c[1] <= s[3]);
      if (!f(k, near))
        return false;
    }
    return true;
  }

  // Room the side walks reuse from piece to piece.
  std::vector<int>& insideScratch() { return m_inside; }
  std::vector<int>& openScratch() { return m_open; }

  // Whether shape k is among near(lo, hi), c the box's cells (cellsNear).
  bool isNear(std::uint32_t k, const Cells& c) const
  {
    if (std::binary_search(m_always.begin(), m_always.end(), k))
      return true;
    if (!m_grid || !m_placed[k])
      return false;
    const Cells& s = m_cells[k];
    return s[0] <= c[2] && c[0] <= s[2] && s[1] <= c[3] && c[1] <= s[3];
  }

  // The cells of a piece's box, found once for isNear and forEachNear (none
  // without a grid).
  Cells cellsNear(const QRNReal2D& lo, const QRNReal2D& hi) const
  {
    return m_grid ? cellsOf(lo, hi) : Cells{0, 0, -1, -1};
  }

private:
  Cells cellsOf(const QRNReal2D& lo, const QRNReal2D& hi) const
  {
    return {m_grid->column(lo.x), m_grid->row(lo.y), m_grid->column(hi.x), m_grid->row(hi.y)};
  }

  std::unique_ptr<BoxGrid> m_grid;
  std::vector<std::uint32_t> m_always, m_found, m_curve, m_scan;
  double m_entries = 0.0;  // the grid's entries, one a shape and cell
  std::vector<int> m_inside, m_open;
  std::vector<Cells> m_cells;
  std::vector<char> m_placed;
  Cells m_curveCells = {0, 0, -1, -1};
  bool m_curveKnown = false;
};

// The shapes on the piece's two sides where the prepared tests place it; the
// shapes they cannot place (the piece runs along their boundary) go to
// `undecided` for a later word. `carried` holds per shape the status known from
// the curve's previous piece (kNotAsked where it must be asked); with `keep` the
// statuses found are kept there for the next piece.
//
// With a question other than Sets the walk stops once the answer is known to
// leave the piece out (returning false): for the union at the first other shape
// holding both sides, for the intersection at the first shape holding neither
// (or when some shape's box is away from the piece). Only a later twin settling
// a shape on the piece can change that answer.
bool sideShapes(const Curve2D& piece, const PlanarCurve& view, const QRNReal2D& lo, const QRNReal2D& hi,
                ShapeCandidates& candidates,
                const std::vector<RegionLocator>& locators, int ownIndex, bool outer, SideQuestion question,
                std::vector<signed char>& carried, bool keep, std::vector<std::uint32_t>& kept, ShapeIndices& left,
                ShapeIndices& right, std::vector<int>& undecided, int& witness, int hint)
{
  // The intersection asks a piece it keeps of every shape: the piece's middle
  // is found once for all of them.
  const std::optional<QRNReal2D> middle =
    question == SideQuestion::Intersection && view.planar ? std::optional<QRNReal2D>(planarPointAt(piece, view, 0.5))
                                                          : std::nullopt;
  const auto statusOf = [&](std::uint32_t k) {
    signed char s = carried[k];
    if (s == kNotAsked) {
      s = static_cast<signed char>(!locators[k].mayMeet(lo, hi) ? RegionLocator::Outside
                                   : middle                     ? locators[k].pieceStatus(piece, view, *middle)
                                                                : locators[k].pieceStatus(piece, view));
      if (keep && s != RegionLocator::Undecided) {
        carried[k] = s;
        kept.push_back(k);
      }
    }
    return s;
  };
  // The piece's grid cells, for the witness and the walk alike.
  const ShapeCandidates::Cells cells = candidates.cellsNear(lo, hi);
  // Whether shape w alone leaves the piece out.
  const auto stops = [&](int w) {
    if (w < 0 || w == ownIndex)
      return false;
    const bool near = candidates.isNear(static_cast<std::uint32_t>(w), cells);
    if (question == SideQuestion::Intersection && !near)
      return true;
    return near && statusOf(static_cast<std::uint32_t>(w)) ==
                     (question == SideQuestion::Union ? RegionLocator::Inside : RegionLocator::Outside);
  };
  // The shape that stopped the last walk stops this one too, most often: it is
  // asked first (any shape that stops the walk gives the same answer). For the
  // intersection, where the curve met that shape since (its status is asked
  // afresh and has likely turned, the curve entering it), the shape met at the
  // piece's end, which the curve has yet to enter, goes first.
  if (question != SideQuestion::Sets) {
    const bool turned = question == SideQuestion::Intersection && witness >= 0 &&
                        carried[static_cast<std::size_t>(witness)] == kNotAsked;
    if (turned && hint != witness && stops(hint)) {
      witness = hint;
      return false;
    }
    if (stops(witness))
      return false;
  }
  // Shapes of the list other than the own one that the walk met near the piece:
  // every shape away from it lies outside, so that fewer than all of them
  // leave the intersection without a side holding the whole list.
  std::size_t met = 0;
  // The shapes holding both sides and those left open, kept aside until the
  // walk is whole: a walk that stops leaves the piece's lists empty.
  std::vector<int>& inside = candidates.insideScratch();
  std::vector<int>& open = candidates.openScratch();
  inside.clear();
  open.clear();
  const bool walked = candidates.forEachNear(lo, hi, cells, [&](std::uint32_t k, bool near) {
    if (!near) {
      if (question != SideQuestion::Intersection)
        return true;
      witness = static_cast<int>(k);
      return false;
    }
    if (static_cast<int>(k) == ownIndex)
      return true;
    ++met;
    const signed char s = statusOf(k);
    if (s == RegionLocator::Inside) {
      if (question == SideQuestion::Union) {
        witness = static_cast<int>(k);
        return false;
      }
      inside.push_back(static_cast<int>(k));
    } else if (s == RegionLocator::Undecided) {
      open.push_back(static_cast<int>(k));
    } else if (question == SideQuestion::Intersection) {
      witness = static_cast<int>(k);
      return false;
    }
    return true;
  }, question == SideQuestion::Sets ? -1 : witness);
  if (!walked || (question == SideQuestion::Intersection && met + 1 < locators.size()))
    return false;
  // The own side takes the shapes holding both sides and the own one: its
  // room for both at once.
  ShapeIndices& own = outer ? left : right;
  own.reserve(own.size() + inside.size() + 1);
  // The walk went round from a shape: its shapes in ascending order again, the
  // own one in its place (ascending then has nothing to sort). Most pieces lie
  // in no other shape: nothing to insert.
  if (!inside.empty()) {
    std::rotate(inside.begin(), std::is_sorted_until(inside.begin(), inside.end()), inside.end());
    left.insert(left.end(), inside.data(), inside.data() + inside.size());
    right.insert(right.end(), inside.data(), inside.data() + inside.size());
  }
  if (!open.empty())
    undecided.insert(undecided.end(), open.begin(), open.end());
  if (own.empty() || own.back() < ownIndex)
    own.push_back(ownIndex);
  else
    own.insert(std::upper_bound(own.begin(), own.end(), ownIndex), ownIndex);
  return true;
}

// Along a segment the side of a shape changes only where the segment meets that
// shape's boundary: a piece takes the statuses of the segment's previous asked
// piece, except for the shapes met between the two (with room for merged
// meeting points), which are asked again. Other curve kinds ask every piece.
// Where every boundary is made of segments, the same holds over a joint, from
// one segment of a loop to the next starting at its very end: a boundary that
// comes within the tolerance of either meets it there, at a crossing or at an
// end lying on the other, which both segments' lists hold.
class CarriedSides
{
public:
  // hints: whether to find the shape met at each piece's end (endHint).
  CarriedSides(std::size_t shapeCount, bool hints) : m_status(shapeCount, kNotAsked), m_hints(hints) {}

  // A new curve (its plane view), with its meeting points and the shape each
  // came from. joins: a segment starting at the end of the last curve, a
  // segment too, among boundaries of segments only.
  template <class Point>
  void start(const PlanarCurve& view, const std::vector<Point>& points, const std::vector<int>& metBy, bool joins)
  {
    const bool goesOn = joins && m_carry;
    if (goesOn) {
      // The shapes met on the last segment since its last asked piece's start
      // (all of it where none was asked) are asked again; those met on this
      // one before its first asked piece's end, then (forPiece).
      const double lo = m_asked ? m_lastStart - carryReach() : -std::numeric_limits<double>::infinity();
      forMetWithin(lo, std::numeric_limits<double>::infinity(),
                   [this](int shape) { m_status[static_cast<std::size_t>(shape)] = kNotAsked; });
    } else {
      // Only the statuses the last curve kept are reset: a curve meets few shapes.
      for (const std::uint32_t k : m_kept)
        m_status[k] = kNotAsked;
      m_kept.clear();
    }
    m_joined = goesOn;
    m_met.clear();
    m_asked = false;
    m_carry = view.segment != nullptr;
    // Positions along a segment are asked only of its meetings.
    if (!m_carry || points.empty())
      return;
    m_origin = view.segment->startPoint().coord();
    m_direction = (view.segment->endPoint().coord() - m_origin).normalized();
    for (std::size_t p = 0; p < points.size(); ++p)
      m_met.emplace_back(along(points[p].coord()), metBy[p]);
    // Most segments meet a handful of curves: those lists are scanned, not sorted.
    m_sorted = m_met.size() > kScanned;
    if (m_sorted)
      std::sort(m_met.begin(), m_met.end());
  }

  // The shapes whose statuses a piece kept (sideShapes adds them).
  std::vector<std::uint32_t>& kept() { return m_kept; }
  // A shape met at the end of the last piece given to forPiece, or -1.
  int endHint() const { return m_hint; }

  // The statuses for the next asked piece, and whether to keep what it finds.
  // view: the piece's plane view.
  std::vector<signed char>& forPiece(const Curve2D& piece, const PlanarCurve& view, bool& keep)
  {
    keep = m_carry;
    m_hint = -1;
    if (!m_carry)
      return m_status;
    // A segment that met nothing has no status to ask again, and no hint.
    if (m_met.empty()) {
      m_asked = true;
      return m_status;
    }
    // The pieces of a segment are segments: their ends without end points.
    const double end = along(planarEnd(piece, view));
    if (m_hints) {
      const std::pair<double, int>* at = firstMetFrom(end - 100.0 * tolerance);
      if (at && at->first <= end + 100.0 * tolerance)
        m_hint = at->second;
    }
    if (m_asked || m_joined) {
      const double reach = carryReach();
      const double lo = m_asked ? m_lastStart - reach : -std::numeric_limits<double>::infinity();
      forMetWithin(lo, end + reach, [this](int shape) { m_status[static_cast<std::size_t>(shape)] = kNotAsked; });
    }
    m_lastStart = along(planarStart(piece, view));
    m_asked = true;
    return m_status;
  }

private:
  double along(const QRNReal2D& p) const
  {
    const QRNReal2D w = p - m_origin;
    return w.x * m_direction.x + w.y * m_direction.y;
  }

  // The shape of each meeting from lo to hi along the segment.
  template <class Visit>
  void forMetWithin(double lo, double hi, const Visit& visit) const
  {
    if (!m_sorted) {
      for (const std::pair<double, int>& m : m_met)
        if (m.first >= lo && m.first <= hi)
          visit(m.second);
      return;
    }
    for (auto it = std::lower_bound(m_met.begin(), m_met.end(), std::make_pair(lo, INT_MIN));
         it != m_met.end() && it->first <= hi; ++it)
      visit(it->second);
  }

  // The first meeting from lo on in the order of (position, shape), or none.
  const std::pair<double, int>* firstMetFrom(double lo) const
  {
    if (m_sorted) {
      const auto at = std::lower_bound(m_met.begin(), m_met.end(), std::make_pair(lo, INT_MIN));
      return at == m_met.end() ? nullptr : &*at;
    }
    const std::pair<double, int>* first = nullptr;
    for (const std::pair<double, int>& m : m_met)
      if (m.first >= lo && (!first || m < *first))
        first = &m;
    return first;
  }

  std::vector<signed char> m_status;
  std::vector<std::uint32_t> m_kept;  // the shapes whose status may not be kNotAsked
  std::vector<std::pair<double, int>> m_met;
  QRNReal2D m_origin, m_direction;
  double m_lastStart = 0.0;
  // The room for merged meeting points about a stretch's ends.
  static double carryReach() { return 100.0 * tolerance; }
  static constexpr std::size_t kScanned = 16;
  bool m_sorted = false;
  bool m_carry = false;
  bool m_asked = false;
  bool m_joined = false;  // the statuses came over the joint from the last segment
  bool m_hints = false;
  int m_hint = -1;
};

// Whether a point lies outside some shape of the list other than the one whose
// boundary holds it, by more than the widest nearness the prepared tests
// answer: a piece ending there meets no boundary before its other end, so it
// lies outside that shape on both sides and the list's intersection keeps none
// of its pieces there. First the box all the shapes' boxes share, then the
// shapes from the one that placed the last point outside. A point it does not
// place outside is only made a piece end of as before: the side walks decide.
class OutsideAShape
{
public:
  OutsideAShape(const IShape2DList& shapes, const std::vector<RegionLocator>& locators)
    : m_locators(locators), m_far(16.0 * tolerance)
  {
    for (std::uint32_t k = 0; k < shapes.size(); ++k) {
      QRNReal2D lo, hi;
      if (!shapes.at(k).isValid() || !locators[k].reach(lo, hi))
        continue;
      m_shapes.push_back(k);
      m_lo = QRNReal2D(std::max(m_lo.x, lo.x), std::max(m_lo.y, lo.y));
      m_hi = QRNReal2D(std::min(m_hi.x, hi.x), std::min(m_hi.y, hi.y));
    }
  }

  // The shapes whose boundaries the next points lie on (-1: none).
  void setOwn(int own, int other)
  {
    m_own = own;
    m_other = other;
  }

  // The box of the part of a segment within farReach() of the shared box,
  // widened by twice the tolerance (for the rounding of the cut); none where no
  // part is.
  std::optional<PlaneBox> nearPart(const SegmentEuclidean2D& segment) const
  {
    const double reach = farReach();
    const QRNReal2D a = segment.startPoint().coord(), d = segment.endPoint().coord() - a;
    double t0 = 0.0, t1 = 1.0;
    // Where the segment stays on the inner side of each of the four sides.
    const double sides[4][2] = {{-d.x, a.x - (m_lo.x - reach)},
                                {d.x, (m_hi.x + reach) - a.x},
                                {-d.y, a.y - (m_lo.y - reach)},
                                {d.y, (m_hi.y + reach) - a.y}};
    for (const auto& side : sides) {
      if (side[0] == 0.0) {
        if (!(side[1] >= 0.0))
          return std::nullopt;
      } else if (side[0] < 0.0) {
        t0 = std::max(t0, side[1] / side[0]);
      } else {
        t1 = std::min(t1, side[1] / side[0]);
      }
    }
    if (!(t0 <= t1))
      return std::nullopt;
    const QRNReal2D p = a + d * t0, q = a + d * t1;
    const double w = 2.0 * tolerance;
    return PlaneBox{std::min(p.x, q.x) - w, std::min(p.y, q.y) - w, std::max(p.x, q.x) + w, std::max(p.y, q.y) + w};
  }
  // Whether every point two segments could meet at (within three tolerances
  // of both) lies beyond the shared box by more than m_far + 128 tolerances,
  // told from their nearParts: their nearest points to such a point would lie
  // in both parts, within six tolerances of each other. Not for a segment
  // wholly beyond: its crossings tell whether it is cut at all.
  static bool meetFarOut(const std::optional<PlaneBox>& a, const std::optional<PlaneBox>& b)
  {
    return a && b && !planeBoxesMeet(*a, *b, 8.0 * tolerance);
  }

  bool operator()(const QRNReal2D& p)
  {
    if (farOut(p))
      return true;
    // A point left in is asked about again by the side walks of its pieces: the
    // witness, then the shapes past it up to a budget (a point inside every
    // shape is not asked about them all twice).
    const std::size_t n = m_shapes.size();
    for (std::size_t step = 0, asked = 0; step < n && asked < kBudget; ++step) {
      const std::size_t at = m_at + step < n ? m_at + step : m_at + step - n;
      const int k = static_cast<int>(m_shapes[at]);
      if (k == m_own || k == m_other)
        continue;
      ++asked;
      if (outside(m_shapes[at], p)) {
        m_at = at;
        return true;
      }
    }
    return false;
  }

  // The same of a curve's end. The segments of a boundary ask their shared ends
  // one after the other: the last answer is kept with the shape the walk then
  // starts from, from which it would give that answer again.
  bool endOutside(const QRNReal2D& p)
  {
    if (farOut(p))
      return true;
    if (m_endAt == m_at && m_endOwn == m_own && m_endOther == m_other && std::memcmp(&p, &m_end, sizeof p) == 0)
      return m_endAnswer;
    m_endAnswer = (*this)(p);
    m_end = p;
    m_endAt = m_at;
    m_endOwn = m_own;
    m_endOther = m_other;
    return m_endAnswer;
  }

private:
  bool farOut(const QRNReal2D& p) const
  {
    return p.x < m_lo.x - m_far || p.x > m_hi.x + m_far || p.y < m_lo.y - m_far || p.y > m_hi.y + m_far;
  }
  // How far beyond the shared box nearPart reaches: past m_far + 128
  // tolerances by more than the three that a meeting point may lie off each
  // segment.
  double farReach() const { return m_far + 160.0 * tolerance; }

  bool outside(std::uint32_t k, const QRNReal2D& p) const
  {
    return m_locators[k].status(p, m_far) == RegionLocator::Outside;
  }

  const std::vector<RegionLocator>& m_locators;
  const double m_far;
  std::vector<std::uint32_t> m_shapes;  // the shapes of the plane, valid
  QRNReal2D m_lo{-std::numeric_limits<double>::max(), -std::numeric_limits<double>::max()};
  QRNReal2D m_hi{std::numeric_limits<double>::max(), std::numeric_limits<double>::max()};
  int m_own = -1, m_other = -1;
  std::size_t m_at = 0;  // where in m_shapes the last point was placed outside
  static constexpr std::size_t kBudget = 16;
  // The last end asked, its answer, and the state after it (none at first).
  QRNReal2D m_end;
  bool m_endAnswer = false;
  std::size_t m_endAt = std::numeric_limits<std::size_t>::max();
  int m_endOwn = -1, m_endOther = -1;
};

}  // namespace

// A segment cut at meeting points, its pieces ending at the points themselves
// (as a polyline's do) rather than at their feet on the segment: the other curve
// of each meeting is cut at the same point, and the two pieces then meet exactly.
// Points within twice the tolerance of the segment count (a crossing moved onto
// an end of the other curve), equal neighbours merge, the ends stay.
namespace {

std::vector<Curve2D> segmentPiecesOfHandles(const Curve2D& curve, const SegmentEuclidean2D& segment,
                                             const std::vector<Point2D>& cuts)
{
  const PointEuclidean2D a = segment.startPoint(), b = segment.endPoint();
  const QRNReal2D u = (b.coord() - a.coord()).normalized();
  const double length = segment.length();
  std::vector<SplitPosition> items;
  for (const Point2D& p : cuts) {
    const double t = cutPosition(p.coord(), a.coord(), u, length);
    if (t > 0.0)
      items.push_back({t, p});
  }
  if (items.empty())
    return {curve};
  items.push_back({0.0, Point2D(a)});
  items.push_back({1.0, Point2D(b)});
  sortAndMergeNeighbours(items);
  if (items.size() <= 2)
    return {curve};
  std::vector<Curve2D> pieces;
  for (std::size_t i = 0; i + 1 < items.size(); ++i)
    if (!items[i].point.equals(items[i + 1].point))
      pieces.emplace_back(SegmentEuclidean2D(items[i].point.toEuclidean(), items[i + 1].point.toEuclidean()));
  return pieces;
}

// Meeting points and segment ends chained by equality within the tolerance
// without all being equal to each other (p equals q and q equals r, but not p
// and r), or joined by a point a segment takes for its end without being equal
// to it, or by two cuts of a segment under a tolerance apart along it, or
// through a crossing of two sides that passes for an end of each: every
// point of such a chain ends its pieces at one of them, so that pieces running
// along each other whose ends are equal by the chain end at the very same
// points and pass for twins. Equality alone pairs them only where it
// holds between their own ends, and both pieces would be kept. Points of no
// chain keep their coordinates. A chain wider than two tolerances ends at one
// point only where one of its points is equal to, or taken for, every other
// one (taken by a segment it lies between the ends of): no point then moves to
// one that the equality and on-segment tests do not already take it for.
class ChainedPoints
{
public:
  bool empty() const { return m_of.empty(); }
  // Whether a chain is wider than two tolerances.
  bool anyWide() const { return !m_wide.empty(); }
  // Whether p is a point of such a chain.
  bool inWide(const QRNReal2D& p) const { return !m_wide.empty() && m_wide.count(keyOf(p)) != 0; }
  // The point p's pieces end at.
  const PointEuclidean2D& of(const PointEuclidean2D& p) const
  {
    if (m_of.empty())
      return p;
    const auto it = m_of.find(keyOf(p.coord()));
    return it == m_of.end() ? p : it->second;
  }

  // The chains among the segments' ends and meeting points; none where a curve
  // is neither a segment nor an arc. Among arcs, everywhere where a crossing
  // joins two ends (bridges) or meetings were shared among arcs (alongArcs);
  // else only among the sides one of which takes a point of the other for its
  // end without being equal to it and the curves near them (nearSides), and
  // nowhere without such.
  // An arc keeps its ends and is cut at its own meeting points: a chain
  // holding one of them keeps its coordinates.
  // bridges: crossings of sides that cut them at no point of their own
  // (sideMeetings), in the chains as points of none of the curves.
  // nearSides: per curve, whether it is such a side or near one; without
  // their chain, the piece ending at the end and the piece starting at the
  // point taken for it are both kept with a gap between them (two bands a
  // tolerance or two wide meeting at a joint), wherever the list's arcs lie.
  static ChainedPoints among(const std::vector<std::vector<PlanarCurve>>& views,
                             const std::vector<std::vector<std::vector<PointEuclidean2D>>>& points,
                             const std::vector<QRNReal2D>& bridges = {}, bool alongArcs = false,
                             const std::vector<std::vector<char>>* nearSides = nullptr)
  {
    ChainedPoints out;
    bool anyArc = false;
    for (const std::vector<PlanarCurve>& list : views)
      for (const PlanarCurve& view : list) {
        if (!view.segment && !view.arc)
          return out;
        anyArc = anyArc || view.arc;
      }
    const bool local = anyArc && bridges.empty() && !alongArcs;
    if (local && !nearSides)
      return out;
    std::vector<QRNReal2D> all(bridges);
    // The arcs' ends and meeting points, each arc's as one stretch, with its box.
    std::vector<QRNReal2D> fixed;
    std::vector<std::pair<std::size_t, std::size_t>> arcPoints;
    std::vector<PlaneBox> arcBoxes;
    // Points a segment takes for one of its ends without being equal to it,
    // and whether each lies between the segment's ends (not beyond one).
    std::vector<std::pair<QRNReal2D, QRNReal2D>> takenFor;
    std::vector<char> between;
    // A segment's cuts within it, by position along it.
    std::vector<std::pair<double, QRNReal2D>> inner;
    for (std::size_t i = 0; i < views.size(); ++i)
      for (std::size_t a = 0; a < views[i].size(); ++a) {
        if (local && !(*nearSides)[i][a])
          continue;
        const SegmentEuclidean2D* s = views[i][a].segment;
        if (!s) {
          const ArcEuclidean2D* arc = views[i][a].arc;
          const std::size_t first = fixed.size();
          fixed.push_back(arc->startPoint().coord());
          fixed.push_back(arc->endPoint().coord());
          for (const PointEuclidean2D& p : points[i][a])
            fixed.push_back(p.coord());
          arcPoints.emplace_back(first, fixed.size());
          const BoxEuclidean2D b = arc->getBoundingBox();
          arcBoxes.push_back({b.minCoord().x(), b.minCoord().y(), b.maxCoord().x(), b.maxCoord().y()});
          continue;
        }
        const QRNReal2D s0 = s->startPoint().coord(), s1 = s->endPoint().coord();
        all.push_back(s0);
        all.push_back(s1);
        const QRNReal2D u = (s1 - s0).normalized();
        const double length = s->length();
        inner.clear();
        for (const PointEuclidean2D& p : points[i][a]) {
          all.push_back(p.coord());
          const QRNReal2D w = p.coord() - s0;
          const double along = w.x * u.x + w.y * u.y, across = std::fabs(w.x * u.y - w.y * u.x);
          if (across > 2.0 * tolerance || along < -tolerance || along > length + tolerance)
            continue;
          if (along > tolerance && along < length - tolerance) {
            inner.emplace_back(along, p.coord());
            continue;
          }
          const QRNReal2D& end = along <= tolerance ? s0 : s1;
          if (!planePointsEqual(end, p.coord())) {
            takenFor.emplace_back(p.coord(), end);
            between.push_back(along >= 0.0 && along <= length ? 1 : 0);
          }
        }
        // Cuts not a tolerance apart along the segment that do not pass for
        // equal (one lies off the segment's line, shared from a boundary beside
        // it): the piece between them would be shorter along the segment than
        // the tolerance, and its neighbours take its far end for a point of
        // their own, which the loop check refuses as an overlap. Each is just
        // beyond the end of the other's piece.
        if (inner.size() < 2)
          continue;
        std::sort(inner.begin(), inner.end(), [](const auto& x, const auto& y) {
          return x.first < y.first || (x.first == y.first && (x.second.x < y.second.x ||
                                                              (x.second.x == y.second.x && x.second.y < y.second.y)));
        });
        for (std::size_t k = 0; k + 1 < inner.size(); ++k)
          if (inner[k + 1].first - inner[k].first <= tolerance && !planePointsEqual(inner[k].second, inner[k + 1].second)) {
            takenFor.emplace_back(inner[k + 1].second, inner[k].second);
            between.push_back(0);
          }
      }
    // Columns a tolerance wide, by y within each: a point's equals lie in its
    // column and the next ones.
    const double t = tolerance;
    struct Entry
    {
      double column;
      QRNReal2D p;
    };
    std::vector<Entry> entries;
    entries.reserve(all.size() + fixed.size());
    for (const auto* list : {&all, &fixed})
      for (const QRNReal2D& p : *list)
        if (std::isfinite(p.x) && std::isfinite(p.y))
          entries.push_back({std::floor(p.x / t), p});
    const auto before = [](const Entry& u, const Entry& v) {
      return u.column < v.column ||
             (u.column == v.column && (u.p.y < v.p.y || (u.p.y == v.p.y && u.p.x < v.p.x)));
    };
    std::sort(entries.begin(), entries.end(), before);
    entries.erase(std::unique(entries.begin(), entries.end(),
                              [](const Entry& u, const Entry& v) { return u.p.x == v.p.x && u.p.y == v.p.y; }),
                  entries.end());
    // Clusters of equal points; a cluster is a chain where fewer pairs are
    // equal than all of them.
    std::vector<std::uint32_t> parent(entries.size());
    for (std::uint32_t k = 0; k < parent.size(); ++k)
      parent[k] = k;
    const auto root = [&](std::uint32_t k) {
      while (parent[k] != k)
        k = parent[k] = parent[parent[k]];
      return k;
    };
    std::vector<std::pair<std::uint32_t, std::uint32_t>> equalPairs;
    std::size_t next = 0;
    for (std::size_t k = 0; k < entries.size(); ++k) {
      const Entry& e = entries[k];
      for (std::size_t m = k + 1; m < entries.size() && entries[m].column == e.column && entries[m].p.y - e.p.y <= t; ++m)
        if (planePointsEqual(e.p, entries[m].p))
          equalPairs.emplace_back(static_cast<std::uint32_t>(k), static_cast<std::uint32_t>(m));
      // The next column's stretch within t of e in y.
      while (next < entries.size() && entries[next].column <= e.column)
        ++next;
      if (next == entries.size() || entries[next].column != e.column + 1.0)
        continue;
      Entry from{e.column + 1.0, {-std::numeric_limits<double>::infinity(), e.p.y - t}};
      for (auto it = std::lower_bound(entries.begin() + static_cast<std::ptrdiff_t>(next), entries.end(), from, before);
           it != entries.end() && it->column == from.column && it->p.y - e.p.y <= t; ++it)
        if (planePointsEqual(e.p, it->p))
          equalPairs.emplace_back(static_cast<std::uint32_t>(k), static_cast<std::uint32_t>(it - entries.begin()));
    }
    std::vector<std::pair<std::uint32_t, std::uint32_t>> takenPairs;
    std::vector<char> takenBetween;
    const auto indexOf = [&](const QRNReal2D& p) {
      const Entry e{std::floor(p.x / t), p};
      return static_cast<std::uint32_t>(std::lower_bound(entries.begin(), entries.end(), e, before) - entries.begin());
    };
    for (std::size_t z = 0; z < takenFor.size(); ++z) {
      const auto& q = takenFor[z];
      if (std::isfinite(q.first.x) && std::isfinite(q.first.y) && std::isfinite(q.second.x) && std::isfinite(q.second.y)) {
        takenPairs.emplace_back(indexOf(q.first), indexOf(q.second));
        takenBetween.push_back(between[z]);
      }
    }
    if (equalPairs.empty() && takenPairs.empty())
      return out;
    for (const auto* list : {&equalPairs, &takenPairs})
      for (const auto& q : *list) {
        const std::uint32_t x = root(q.first), y = root(q.second);
        if (x != y)
          parent[std::max(x, y)] = std::min(x, y);
      }
    // A cluster is a chain where a point is taken for one it does not equal, or
    // fewer pairs are equal than all of them.
    std::vector<std::uint64_t> members(entries.size(), 0), pairs(entries.size(), 0);
    for (std::uint32_t k = 0; k < entries.size(); ++k)
      ++members[root(k)];
    for (const auto& q : equalPairs)
      ++pairs[root(q.first)];
    std::vector<char> taken(entries.size(), 0);
    for (const auto& q : takenPairs)
      taken[root(q.first)] = 1;
    // Each chain's box. A chain whose box is wider than two tolerances across
    // ends at one point only where a point of it is linked to every other one:
    // otherwise points would move by more than the tolerance to points they do
    // not pass for, and a band as narrow as the tolerance allows could close.
    // A point just beyond a segment's end is not linked to it for this (the
    // half caps of a band the tolerance wide lie so at each other's ends).
    const double inf = std::numeric_limits<double>::infinity();
    std::vector<PlaneBox> extent(entries.size(), PlaneBox{inf, inf, -inf, -inf});
    for (std::uint32_t k = 0; k < entries.size(); ++k) {
      PlaneBox& b = extent[root(k)];
      const QRNReal2D& p = entries[k].p;
      b.x0 = std::min(b.x0, p.x);
      b.y0 = std::min(b.y0, p.y);
      b.x1 = std::max(b.x1, p.x);
      b.y1 = std::max(b.y1, p.y);
    }
    // A chain keeps its coordinates where it holds a point of an arc that is
    // not wholly in it: the arc is cut at its own points. An arc wholly in a
    // chain (its points in it, its box within the chain's) ends at the chain's
    // one point on both ends and is left out, as a segment whose ends stand for
    // one point is.
    std::vector<char> pinned(entries.size(), 0);
    for (std::size_t z = 0; z < arcPoints.size(); ++z) {
      const auto [first, last] = arcPoints[z];
      std::uint32_t r = std::numeric_limits<std::uint32_t>::max();
      bool whole = true;
      for (std::size_t f = first; f < last && whole; ++f) {
        const QRNReal2D& p = fixed[f];
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
          whole = false;
          break;
        }
        const std::uint32_t q = root(indexOf(p));
        whole = r == std::numeric_limits<std::uint32_t>::max() || q == r;
        r = q;
      }
      if (whole) {
        const PlaneBox& c = extent[r];
        const PlaneBox& b = arcBoxes[z];
        whole = b.x0 >= c.x0 - t && b.y0 >= c.y0 - t && b.x1 <= c.x1 + t && b.y1 <= c.y1 + t;
      }
      if (whole)
        continue;
      for (std::size_t f = first; f < last; ++f)
        if (std::isfinite(fixed[f].x) && std::isfinite(fixed[f].y))
          pinned[root(indexOf(fixed[f]))] = 1;
    }
    std::vector<std::uint64_t> linked(entries.size(), 0);
    {
      std::vector<std::pair<std::uint32_t, std::uint32_t>> links;
      for (const auto* list : {&equalPairs, &takenPairs})
        for (std::size_t z = 0; z < list->size(); ++z) {
          const auto& q = (*list)[z];
          if (q.first != q.second && (list == &equalPairs || takenBetween[z]))
            links.emplace_back(std::min(q.first, q.second), std::max(q.first, q.second));
        }
      std::sort(links.begin(), links.end());
      links.erase(std::unique(links.begin(), links.end()), links.end());
      for (const auto& q : links) {
        ++linked[q.first];
        ++linked[q.second];
      }
    }
    // The point of each chain nearest its box's centre (of a wide chain: among
    // the points linked to every other one), the least in (x, y) order among
    // equally near ones: the same whatever the order of the list.
    std::vector<std::uint32_t> chosen(entries.size(), std::numeric_limits<std::uint32_t>::max());
    for (std::uint32_t k = 0; k < entries.size(); ++k) {
      const std::uint32_t r = root(k);
      if (pinned[r] || (!taken[r] && pairs[r] == members[r] * (members[r] - 1) / 2))
        continue;
      const PlaneBox& b = extent[r];
      if (std::hypot(b.x1 - b.x0, b.y1 - b.y0) > 2.0 * t) {
        out.m_wide.insert(keyOf(entries[k].p));
        if (linked[k] + 1 != members[r])
          continue;
      }
      std::uint32_t& l = chosen[r];
      const QRNReal2D& p = entries[k].p;
      const double cx = 0.5 * (b.x0 + b.x1), cy = 0.5 * (b.y0 + b.y1);
      const auto d2 = [&](const QRNReal2D& q) { return (q.x - cx) * (q.x - cx) + (q.y - cy) * (q.y - cy); };
      if (l == std::numeric_limits<std::uint32_t>::max() || d2(p) < d2(entries[l].p) ||
          (d2(p) == d2(entries[l].p) && (p.x < entries[l].p.x || (p.x == entries[l].p.x && p.y < entries[l].p.y))))
        l = k;
    }
    for (std::uint32_t k = 0; k < entries.size(); ++k) {
      const std::uint32_t l = chosen[root(k)];
      if (l != std::numeric_limits<std::uint32_t>::max() && l != k)
        out.m_of.emplace(keyOf(entries[k].p), PointEuclidean2D(entries[l].p));
    }
    return out;
  }

private:
  using Key = std::pair<std::uint64_t, std::uint64_t>;
  struct KeyHash
  {
    std::size_t operator()(const Key& k) const { return std::hash<std::uint64_t>()(k.first * 0x9E3779B97F4A7C15ull ^ k.second); }
  };
  static Key keyOf(const QRNReal2D& p)
  {
    Key k;
    std::memcpy(&k.first, &p.x, sizeof(double));
    std::memcpy(&k.second, &p.y, sizeof(double));
    return k;
  }

  std::unordered_map<Key, PointEuclidean2D, KeyHash> m_of;
  std::unordered_set<Key, KeyHash> m_wide;
};

// Meeting points as handles or as plane points.
const PointEuclidean2D& planePoint(const Point2D& p)
{
  return p.toEuclidean();
}
const PointEuclidean2D& planePoint(const PointEuclidean2D& p)
{
  return p;
}

// The ends the intersection leaves out: per meeting point whether it lies
// outside a shape (OutsideAShape), the curve's own ends asked there.
struct OutsideEnds
{
  const std::vector<char>* cuts;
  OutsideAShape* test;  // none: every piece is made
  // Whether meetings far outside were left out of the cuts; then shortOfCuts
  // is set where the cuts left make the segment's pieces otherwise than all
  // of them would (too few cuts stay for pieces to be cut at all).
  bool trimmed = false;
  bool* shortOfCuts = nullptr;
};

// The lists segmentPieces works in (and the cuts an arc holds), kept from one
// curve to the next so that a boundary's curves are cut without allocating for
// each.
struct SegmentCuts
{
  // A cut by its position, then the order it came in.
  struct Cut
  {
    double t;
    std::uint32_t order;
  };
  std::vector<Cut> items;
  std::vector<PointEuclidean2D> at;
  std::vector<std::uint32_t> from, kept;
  std::vector<char> out;
  std::vector<PointEuclidean2D> held;
  // Set where a cut merged into a neighbour is equal to neither kept cut
  // beside it.
  bool mergedApart = false;
};

// The segment's pieces into `pieces`, which it replaces.
template <class Point>
void segmentPiecesInto(const Curve2D& curve, const SegmentEuclidean2D& segment, const std::vector<Point>& cuts,
                       const OutsideEnds* away, const ChainedPoints* chains, SegmentCuts& work,
                       std::vector<Curve2D>& pieces)
{
  pieces.clear();
  const PointEuclidean2D a = segment.startPoint(), b = segment.endPoint();
  // The segment itself, or where an end lies in a chain, the segment between
  // the points its ends stand for (none when both stand for one).
  const auto whole = [&] {
    if (!chains) {
      pieces.push_back(curve);
      return;
    }
    const PointEuclidean2D& a1 = chains->of(a);
    const PointEuclidean2D& b1 = chains->of(b);
    if (&a1 == &a && &b1 == &b)
      pieces.push_back(curve);
    else if (!a1.equals(b1))
      pieces.emplace_back(SegmentEuclidean2D(a1, b1));
  };
  const QRNReal2D u = (b.coord() - a.coord()).normalized();
  const double length = segment.length();
  // The cuts on the segment by position, then in the order they came (as a
  // stable sort by position leaves them), the ends last in that order.
  using Cut = SegmentCuts::Cut;
  std::vector<Cut>& items = work.items;
  std::vector<PointEuclidean2D>& at = work.at;
  // Where each of `at` came from in cuts (the ends: none).
  std::vector<std::uint32_t>& from = work.from;
  items.clear();
  at.clear();
  from.clear();
  items.reserve(cuts.size() + 2);
  at.reserve(cuts.size() + 2);
  if (away)
    from.reserve(cuts.size());
  for (std::size_t c = 0; c < cuts.size(); ++c) {
    const Point& p = cuts[c];
    const double t = cutPosition(p.coord(), a.coord(), u, length);
    if (t > 0.0) {
      // A point of another metric compares as its own kind does: the handles' path.
      if constexpr (std::is_same_v<Point, Point2D>)
        if (!p.isEuclidean()) {
          pieces = segmentPiecesOfHandles(curve, segment, cuts);
          return;
        }
      items.push_back({t, static_cast<std::uint32_t>(at.size())});
      at.push_back(planePoint(p));
      if (away)
        from.push_back(static_cast<std::uint32_t>(c));
    }
  }
  // A segment whose far meetings were left out keeps its pieces only where it
  // is still cut: else (its own whole) all its cuts would have given others.
  const auto tooFew = [&] { *away->shortOfCuts = true; };
  if (items.empty()) {
    if (away && away->trimmed)
      tooFew();
    else
      whole();
    return;
  }
  items.push_back({0.0, static_cast<std::uint32_t>(at.size())});
  at.push_back(a);
  items.push_back({1.0, static_cast<std::uint32_t>(at.size())});
  at.push_back(b);
  std::sort(items.begin(), items.end(),
            [](const Cut& x, const Cut& y) { return x.t < y.t || (x.t == y.t && x.order < y.order); });
  // Equal neighbours merged as sortAndMergeNeighbours merges them: the first
  // point stays against its equal followers, elsewhere the later one; a list
  // down to two is left alone.
  std::vector<std::uint32_t>& kept = work.kept;
  kept.clear();
  kept.reserve(items.size());
  for (std::size_t k = 0; k < items.size(); ++k) {
    const std::uint32_t x = items[k].order;
    if (!kept.empty() && kept.size() + (items.size() - k) >= 3 && at[kept.back()].equals(at[x])) {
      if (kept.size() > 1)
        kept.back() = x;
      continue;
    }
    kept.push_back(x);
  }
  // A run of cuts each equal to the next merges into its last, which its
  // first need not equal: such a cut, equal to neither cut kept beside it,
  // ends pieces of the sides that cut there where no piece of this one ends.
  if (kept.size() < items.size())
    for (std::size_t k = 0, j = 0; k < items.size() && j < kept.size() && !work.mergedApart; ++k) {
      const std::uint32_t x = items[k].order;
      if (x == kept[j])
        ++j;
      else if (j > 0 && !at[x].equals(at[kept[j - 1]]) && !at[x].equals(at[kept[j]]))
        work.mergedApart = true;
    }
  if (kept.size() <= 2) {
    if (away && away->trimmed)
      tooFew();
    else
      whole();
    return;
  }
  // The cuts the test leaves out, each asked once.
  std::vector<char>& out = work.out;
  out.clear();
  if (away) {
    out.reserve(kept.size());
    for (const std::uint32_t x : kept)
      out.push_back(x < from.size() ? (*away->cuts)[from[x]] : away->test->endOutside(at[x].coord()) ? 1 : 0);
  }
  pieces.reserve(kept.size() - 1);
  for (std::size_t i = 0; i + 1 < kept.size(); ++i) {
    const PointEuclidean2D& p = chains ? chains->of(at[kept[i]]) : at[kept[i]];
    const PointEuclidean2D& q = chains ? chains->of(at[kept[i + 1]]) : at[kept[i + 1]];
    if (!p.equals(q) && (!away || !(out[i] || out[i + 1])))
      pieces.emplace_back(SegmentEuclidean2D(p, q));
  }
}

template <class Point>
std::vector<Curve2D> segmentPieces(const Curve2D& curve, const SegmentEuclidean2D& segment,
                                   const std::vector<Point>& cuts, const OutsideEnds* away = nullptr,
                                   const ChainedPoints* chains = nullptr)
{
  SegmentCuts work;
  std::vector<Curve2D> pieces;
  segmentPiecesInto(curve, segment, cuts, away, chains, work, pieces);
  return pieces;
}

}  // namespace

namespace {

// The cut points a curve (a handle or a plane curve) holds, in their order.
template <class Curve, class Point>
std::vector<Point> pointsHeldBy(const Curve& curve, const std::vector<Point>& cuts)
{
  std::vector<Point> held;
  held.reserve(cuts.size());
  for (const Point& p : cuts)
    if (curve.contains(p))
      held.push_back(p);
  return held;
}

// pointsHeldBy of an arc into `out` (replaced), each point the same to the bit
// as one before answered as it was.
void pointsHeldByArc(const ArcEuclidean2D& arc, const std::vector<PointEuclidean2D>& cuts,
                     std::vector<PointEuclidean2D>& out)
{
  RepeatedPoints<bool> held;
  out.clear();
  out.reserve(cuts.size());
  for (const PointEuclidean2D& p : cuts)
    if (held(p.coord(), [&] { return arc.contains(p); }))
      out.push_back(p);
}

// Whether two arcs hold the same numbers to the bit.
bool sameArcBits(const ArcEuclidean2D& a, const ArcEuclidean2D& b)
{
  const auto numbers = [](const ArcEuclidean2D& c) {
    const QRNReal2D o = c.centerPoint().coord(), s = c.startPoint().coord(), e = c.endPoint().coord();
    const BoxEuclidean2D box = c.getBoundingBox();
    return std::array<double, 14>{o.x, o.y, c.radius(), c.startRad(), c.sweepRad(), c.length(), s.x, s.y, e.x, e.y,
                                  box.m_min.x, box.m_min.y, box.m_max.x, box.m_max.y};
  };
  const std::array<double, 14> x = numbers(a), y = numbers(b);
  return a.isCircle() == b.isCircle() && std::memcmp(x.data(), y.data(), sizeof x) == 0;
}

// The arc's pieces at the cuts it holds; none where it holds none. held: room
// for those cuts.
std::vector<ArcEuclidean2D> arcSplitAtMeetings(const ArcEuclidean2D& arc, const std::vector<PointEuclidean2D>& cuts,
                                               std::vector<PointEuclidean2D>& held)
{
  pointsHeldByArc(arc, cuts, held);
  if (held.empty())
    return {};
  return arc.split(held);
}

}  // namespace

// The pieces of a curve at its meeting points: the curve itself when nothing
// cuts it. A point the curve does not hold is not cut at: a crossing found
// just beyond the curve's end (the pair's tolerances meet there, not exactly
// on both) is that end, which the other curve holds as a point of its own.
std::vector<Curve2D> piecesAtMeetings(const Curve2D& curve, const std::vector<Point2D>& cuts)
{
  if (cuts.empty())
    return {curve};
  const PlanarCurve view = planarCurveOf(curve);
  if (view.segment)
    return segmentPieces(curve, *view.segment, cuts);
  const std::vector<Point2D> held = pointsHeldBy(curve, cuts);
  if (held.empty())
    return {curve};
  return curve.split(held);
}

// piecesAtMeetings of a plane arc (its handle: curve) asked of the arc: no
// handle for a cut point or the split.
std::vector<Curve2D> arcPiecesAtMeetings(const Curve2D& curve, const ArcEuclidean2D& arc,
                                         const std::vector<PointEuclidean2D>& cuts)
{
  std::vector<PointEuclidean2D> held;
  const std::vector<ArcEuclidean2D> arcs = arcSplitAtMeetings(arc, cuts, held);
  if (arcs.empty())
    return {curve};
  return std::vector<Curve2D>(arcs.begin(), arcs.end());
}

namespace {

// piecesAtMeetings of meeting points as handles, or as plane points: a segment
// cut on them, any other curve at their handles. With a test of the ends (plane
// points only), without the pieces with an end it leaves out: a segment's
// pieces are not made then. The pieces go into out (its room kept from one
// curve to the next).
void meetingPieces(const Curve2D& curve, const PlanarCurve&, const std::vector<Point2D>& cuts, OutsideEnds,
                   const ChainedPoints*, SegmentCuts&, std::vector<Curve2D>& out)
{
  out = piecesAtMeetings(curve, cuts);
}

// arcPiecesAtMeetings without the pieces that stand for one point. Two cuts
// that are not equal as points may land on the arc within the tolerance of
// each other (they lie off it on either side): the piece between them is
// shorter than the tolerance with equal ends, as a segment's between cuts that
// stand for one point is. Kept, it passes for no other boundary's piece, and
// its side sets, asked within the tolerance of every boundary there, keep it
// for a loop it cannot close. Several such pieces in a row whose run's ends
// are not equal stand for that run.
//
// The pieces go into `pieces` (replaced), the cuts the arc holds into `held`:
// both keep their room from one curve to the next.
void arcPiecesWithLength(const Curve2D& curve, const ArcEuclidean2D& arc, const std::vector<PointEuclidean2D>& cuts,
                         std::vector<PointEuclidean2D>& held, std::vector<Curve2D>& pieces)
{
  pieces.clear();
  const std::vector<ArcEuclidean2D> arcs = arcSplitAtMeetings(arc, cuts, held);
  // Cut nowhere (most arcs only meet others at their ends, the split gives the
  // arc back): the curve itself, no handle made for its copy.
  if (arcs.empty() || (arcs.size() == 1 && sameArcBits(arcs.front(), arc))) {
    pieces.push_back(curve);
    return;
  }
  const auto onePoint = [&arcs](const ArcEuclidean2D& piece) {
    return arcs.size() > 1 && piece.length() < tolerance &&
           planePointsEqual(piece.startPoint().coord(), piece.endPoint().coord());
  };
  pieces.reserve(arcs.size());
  for (std::size_t k = 0; k < arcs.size();) {
    if (!onePoint(arcs[k])) {
      pieces.emplace_back(arcs[k++]);
      continue;
    }
    // Cuts one beside the next, each within the tolerance of the next, may
    // reach over more than the tolerance: their run is one piece then, or the
    // pieces on either side would not meet.
    std::size_t end = k + 1;
    while (end < arcs.size() && onePoint(arcs[end]))
      ++end;
    const PointEuclidean2D from = arcs[k].startPoint(), to = arcs[end - 1].endPoint();
    if (end - k > 1 && !planePointsEqual(from.coord(), to.coord()))
      for (const ArcEuclidean2D& run : arc.split({from, to}))
        if (run.length() < tolerance * static_cast<double>(end - k) &&
            planePointsEqual(run.startPoint().coord(), from.coord()) &&
            planePointsEqual(run.endPoint().coord(), to.coord()))
          pieces.emplace_back(run);
    k = end;
  }
}

// view: the curve's plane view. chains: where given, every curve is a segment
// or an arc; an arc keeps its ends, or is left out where both stand for one point.
void meetingPieces(const Curve2D& curve, const PlanarCurve& view, const std::vector<PointEuclidean2D>& cuts,
                   OutsideEnds away, const ChainedPoints* chains, SegmentCuts& work, std::vector<Curve2D>& out)
{
  out.clear();
  if (away.trimmed && cuts.empty()) {
    *away.shortOfCuts = true;
    return;
  }
  if (view.segment && (!cuts.empty() || chains)) {
    segmentPiecesInto(curve, *view.segment, cuts, away.test ? &away : nullptr, chains, work, out);
    return;
  }
  if (view.arc && chains) {
    const PointEuclidean2D a = view.arc->startPoint(), b = view.arc->endPoint();
    const PointEuclidean2D& a1 = chains->of(a);
    const PointEuclidean2D& b1 = chains->of(b);
    if ((&a1 != &a || &b1 != &b) && a1.equals(b1))
      return;
  }
  // Uncut, the curve itself (as piecesAtMeetings gives it).
  if (cuts.empty())
    out.push_back(curve);
  else if (view.arc)
    arcPiecesWithLength(curve, *view.arc, cuts, work.held, out);
  else
    out = piecesAtMeetings(curve, std::vector<Point2D>(cuts.begin(), cuts.end()));
  if (away.test)
    out.erase(std::remove_if(out.begin(), out.end(),
                             [&](const Curve2D& piece) {
                               const PlanarCurve v = planarCurveOf(piece);
                               return v.planar &&
                                      (away.test->endOutside(planarStart(piece, v)) || away.test->endOutside(planarEnd(piece, v)));
                             }),
              out.end());
}

// Meeting points found as handles, in the arrangement's kind.
template <class Point>
std::vector<Point> pointsAs(std::vector<Point2D>&& points)
{
  if constexpr (std::is_same_v<Point, Point2D>) {
    return std::move(points);
  } else {
    std::vector<Point> plane;
    plane.reserve(points.size());
    for (const Point2D& p : points)
      plane.push_back(p.toEuclidean());
    return plane;
  }
}

// Meeting points found as handles put after those of `out`, in the
// arrangement's kind: the list's room kept.
template <class Point>
void appendAs(const std::vector<Point2D>& points, std::vector<Point>& out)
{
  if (out.size() + points.size() > out.capacity())
    out.reserve(std::max(out.size() + points.size(), 2 * out.capacity()));
  for (const Point2D& p : points)
    if constexpr (std::is_same_v<Point, Point2D>)
      out.push_back(p);
    else
      out.push_back(p.toEuclidean());
}

// A shape's boundary: a plain Shape2D's as its record holds it (no handle
// copied), any other's copied into `copy`.
const std::vector<Curve2D>& boundaryOf(const IShape2D& shape, std::vector<Curve2D>& copy)
{
  if (typeid(shape) == typeid(Shape2D)) {
    if (const Shape2DImpl* record = static_cast<const Shape2D&>(shape).implementation())
      return record->boundary();
  }
  copy = shape.getBoundary();
  return copy;
}

// The plane segments a plain Shape2D's boundary handles are made of, where its
// record keeps them; else null.
const std::vector<SegmentEuclidean2D>* segmentsOf(const IShape2D& shape)
{
  if (typeid(shape) != typeid(Shape2D))
    return nullptr;
  const Shape2DImpl* record = static_cast<const Shape2D&>(shape).implementation();
  return record && !record->segments().empty() ? &record->segments() : nullptr;
}

// Where every curve of the boundaries is of the plane: their boxes, boundary
// after boundary, and the extent of them all.
struct BoundaryBoxes
{
  PlaneBox extent;
  std::vector<PlaneBox> boxes;
};

// Two near curves, each marked 1 where it is a side of a pair one of which
// takes a point of the other for its end: the other joins such a side (2).
void joinNearSide(char& x, char& y)
{
  if (x == 1 && y == 0)
    y = 2;
  else if (y == 1 && x == 0)
    x = 2;
}

// The meetings of the boundaries; boxes, when given and every curve is of the
// plane, takes their boxes (else it is left alone); nearEnd, when given, is set
// where an end of a segment lies on another near an end it does not equal.
// meetingOnly: records only for the curves that meet another (else one for
// every curve). nearSides, when given and a boundary is not all plane
// segments, marks per curve the sides of such pairs (1) and the curves near
// them (2), as the lists' arrangement marks them; left empty where none is.
std::vector<CurveMeetings> meetingsOf(const std::vector<const IShape2D*>& shapes, std::vector<std::vector<char>>* near,
                                      std::optional<BoundaryBoxes>* boxes, bool* nearEnd = nullptr,
                                      bool meetingOnly = false, std::vector<std::vector<char>>* nearSides = nullptr)
{
  std::vector<std::vector<Curve2D>> copies(shapes.size());
  std::vector<const std::vector<Curve2D>*> boundaries;
  std::vector<const std::vector<SegmentEuclidean2D>*> segments;
  for (std::size_t s = 0; s < shapes.size(); ++s) {
    boundaries.push_back(&boundaryOf(*shapes[s], copies[s]));
    segments.push_back(segmentsOf(*shapes[s]));
  }
  // Among arcs the sides are told pair by pair: chains are looked for at theirs.
  bool bySide = false;
  for (std::size_t s = 0; s < shapes.size() && nearEnd && nearSides; ++s)
    bySide = bySide || !segments[s] || segments[s]->size() != boundaries[s]->size();
  CurveLists lists(std::move(boundaries), segments);
  const auto partners = lists.partners(true);
  if (boxes && lists.planar())
    *boxes = BoundaryBoxes{lists.extent(), lists.takeBoxes()};
  if (near) {
    near->assign(partners.size(), {});
    for (std::size_t r = 0; r < partners.size(); ++r)
      (*near)[r].assign(partners[r].size(), 0);
    for (std::size_t r = 0; r < partners.size(); ++r)
      for (std::size_t ci = 0; ci < partners[r].size(); ++ci)
        for (const std::pair<int, int>& key : partners[r][ci]) {
          (*near)[r][ci] = 1;
          (*near)[static_cast<std::size_t>(key.first)][static_cast<std::size_t>(key.second)] = 1;
        }
  }
  std::vector<CurveMeetings> records;
  std::size_t total = 0;
  for (std::size_t r = 0; r < lists.size(); ++r)
    for (const auto& p : partners[r])
      total += !meetingOnly || !p.empty() ? 1 : 0;
  records.reserve(total);
  for (std::size_t r = 0; r < lists.size(); ++r)
    for (std::size_t ci = 0; ci < lists.list(r).size(); ++ci) {
      if (meetingOnly && partners[r][ci].empty())
        continue;
      CurveMeetings record{static_cast<int>(r), static_cast<int>(ci), {}, {}, {}};
      for (const std::pair<int, int>& key : partners[r][ci]) {
        const Curve2D& d = lists.list(static_cast<std::size_t>(key.first))[static_cast<std::size_t>(key.second)];
        bool pairNearEnd = false;
        const std::vector<Point2D> points = meetingPoints(lists.list(r)[ci], d, true, bySide ? &pairNearEnd : nearEnd);
        if (pairNearEnd) {
          *nearEnd = true;
          if (nearSides->empty()) {
            nearSides->resize(lists.size());
            for (std::size_t k = 0; k < lists.size(); ++k)
              (*nearSides)[k].assign(lists.list(k).size(), 0);
          }
          (*nearSides)[r][ci] = 1;
          (*nearSides)[static_cast<std::size_t>(key.first)][static_cast<std::size_t>(key.second)] = 1;
        }
        if (points.empty())
          continue;
        record.partners.push_back(key);
        record.partnerPoints.push_back(points);
        record.points.insert(record.points.end(), points.begin(), points.end());
      }
      if (!meetingOnly || !record.partners.empty())
        records.push_back(std::move(record));
    }
  // The curves near such sides join them.
  if (bySide && !nearSides->empty())
    for (std::size_t r = 0; r < partners.size(); ++r)
      for (std::size_t ci = 0; ci < partners[r].size(); ++ci)
        for (const std::pair<int, int>& key : partners[r][ci])
          joinNearSide((*nearSides)[r][ci],
                       (*nearSides)[static_cast<std::size_t>(key.first)][static_cast<std::size_t>(key.second)]);
  return records;
}

}  // namespace

std::vector<CurveMeetings> boundaryMeetings(const std::vector<const IShape2D*>& shapes,
                                             std::vector<std::vector<char>>* near)
{
  return meetingsOf(shapes, near, nullptr);
}

namespace {

// The split points of every curve: its own record's points and what the
// earlier records found under its key, the records walked once.
std::vector<std::vector<std::vector<Point2D>>> allSplitPoints(const std::vector<CurveMeetings>& records,
                                                              const std::vector<std::size_t>& sizes)
{
  std::vector<std::vector<std::vector<Point2D>>> out(sizes.size());
  for (std::size_t s = 0; s < sizes.size(); ++s)
    out[s].resize(sizes[s]);
  // Records are in shape-major order: a curve's own record comes after every
  // record of an earlier shape, and the partners of a record are later shapes.
  for (const CurveMeetings& r : records) {
    // Most curves meet nothing: no insertion asked for them.
    if (r.points.empty() && r.partners.empty())
      continue;
    std::vector<Point2D>& own = out[static_cast<std::size_t>(r.shape)][static_cast<std::size_t>(r.curve)];
    own.insert(own.end(), r.points.begin(), r.points.end());
    for (std::size_t k = 0; k < r.partners.size(); ++k) {
      std::vector<Point2D>& theirs =
        out[static_cast<std::size_t>(r.partners[k].first)][static_cast<std::size_t>(r.partners[k].second)];
      theirs.insert(theirs.end(), r.partnerPoints[k].begin(), r.partnerPoints[k].end());
    }
  }
  return out;
}

}  // namespace

namespace {

// Whether a chain moves an end of a segment cut within the quasi bound of it
// (and more than the tolerance along it) at a point of a segment of the other
// boundary that leaves where the end goes, where the first arrives there (or
// the other way round): the piece left between the cut and the end runs out
// and back along that one's, a turned-round twin, and the pieces beside them,
// their side labels unable to tell at that width which bounds what, are both
// kept. The lists' arrangement settles such pieces afterwards
// (balanceShortPieces); the two shapes' walk cannot.
bool movesAShortPiece(const std::vector<std::vector<PlanarCurve>>& views,
                      const std::vector<std::vector<std::vector<PointEuclidean2D>>>& points, const ChainedPoints& chains)
{
  const double reach = 10.0 * tolerance;
  const auto samePoint = [](const PointEuclidean2D& p, const PointEuclidean2D& q) {
    return samePlanePoint(p.coord(), q.coord());
  };
  // Whether a segment of boundary r leaves (or arrives at) where `to` goes,
  // holding p.
  const auto turnsBack = [&](std::size_t r, const PointEuclidean2D& to, bool leaving, const PointEuclidean2D& p) {
    for (const PlanarCurve& view : views[r]) {
      const SegmentEuclidean2D* t = view.segment;
      if (!t)
        continue;
      const PointEuclidean2D e = leaving ? t->startPoint() : t->endPoint();
      if (samePoint(chains.of(e), chains.of(to)) && SegmentHolds(*t)(p))
        return true;
    }
    return false;
  };
  for (std::size_t r = 0; r < views.size(); ++r)
    for (std::size_t ci = 0; ci < views[r].size(); ++ci) {
      const SegmentEuclidean2D* s = views[r][ci].segment;
      if (!s || points[r][ci].empty())
        continue;
      const PointEuclidean2D a = s->startPoint(), b = s->endPoint();
      const bool movesA = &chains.of(a) != &a, movesB = &chains.of(b) != &b;
      if (!movesA && !movesB)
        continue;
      const QRNReal2D u = (b.coord() - a.coord()).normalized();
      const double length = s->length();
      for (const PointEuclidean2D& p : points[r][ci]) {
        const double t = cutPosition(p.coord(), a.coord(), u, length);
        if (t <= 0.0)
          continue;
        if ((movesA && t * length <= reach && turnsBack(1 - r, a, false, p)) ||
            (movesB && (1.0 - t) * length <= reach && turnsBack(1 - r, b, true, p)))
          return true;
      }
    }
  return false;
}

// The chains among two boundaries of segments and arcs and their split
// points; none where a curve is neither or a point not of the plane, or no
// chain is found. Among arcs, only at the sides nearSides marks.
std::optional<ChainedPoints> chainsOfSegments(std::initializer_list<const std::vector<Curve2D>*> boundaries,
                                              const std::vector<std::vector<std::vector<Point2D>>>& splits,
                                              const std::vector<std::vector<char>>& nearSides)
{
  std::vector<std::vector<PlanarCurve>> views;
  std::vector<std::vector<std::vector<PointEuclidean2D>>> points;
  std::size_t r = 0;
  for (const std::vector<Curve2D>* boundary : boundaries) {
    views.emplace_back();
    points.emplace_back();
    for (std::size_t ci = 0; ci < boundary->size(); ++ci) {
      views.back().push_back(planarCurveOf((*boundary)[ci]));
      if (!views.back().back().segment && (!views.back().back().arc || nearSides.empty()))
        return std::nullopt;
      points.back().emplace_back();
      for (const Point2D& p : splits[r][ci]) {
        if (!p.isEuclidean())
          return std::nullopt;
        points.back().back().push_back(p.toEuclidean());
      }
    }
    ++r;
  }
  ChainedPoints chains = ChainedPoints::among(views, points, {}, false, nearSides.empty() ? nullptr : &nearSides);
  if (chains.empty())
    return std::nullopt;
  if (!nearSides.empty() && movesAShortPiece(views, points, chains))
    return std::nullopt;
  return chains;
}

// A boundary curve's pieces where chains are found: a segment's between the
// points its ends and cuts stand for; an arc's at its cuts, none where both
// its ends stand for one point (as the lists' pieces are made).
std::vector<Curve2D> chainedPieces(const Curve2D& curve, const std::vector<Point2D>& cuts, const ChainedPoints& chains)
{
  const PlanarCurve view = planarCurveOf(curve);
  if (view.segment)
    return segmentPieces(curve, *view.segment, cuts, nullptr, &chains);
  const PointEuclidean2D a = view.arc->startPoint(), b = view.arc->endPoint();
  const PointEuclidean2D& a1 = chains.of(a);
  const PointEuclidean2D& b1 = chains.of(b);
  if ((&a1 != &a || &b1 != &b) && a1.equals(b1))
    return {};
  return piecesAtMeetings(curve, cuts);
}

bool planeSegment(const Curve2D& c)
{
  return planarCurveOf(c).segment != nullptr;
}

// Whether an existing piece with one pair of ends passing for one point
// (starts, ends, or the piece's end on the existing start) may be the loose
// twin of a piece: the other pair within twice the tolerance, two corners a
// tolerance either side of the one both stand for. A piece no longer than the
// quasi bound has no way to compare.
bool looseEnds(const Curve2D& existing, const Curve2D& piece, bool startsMeet, bool endsMeet)
{
  const double off = startsMeet ? piece.endPoint().distance(existing.endPoint())
                     : endsMeet ? piece.startPoint().distance(existing.startPoint())
                                : piece.startPoint().distance(existing.endPoint());
  return off <= 2.0 * tolerance && piece.length() > 10.0 * tolerance;
}

// Whether `loose` goes as the loose twin of `twin`, one pair of their ends
// passing for one point (the starts where startsMeet, else the ends) and the
// other a tolerance or two apart, or both pairs meeting.
bool goesAsLooseTwin(const Curve2D& twin, const Curve2D& loose, bool startsMeet, bool endsMeet, double quasi)
{
  return lengthsClose(twin, loose) && ((startsMeet && endsMeet) || looseEnds(twin, loose, startsMeet, endsMeet)) &&
         twin.quasiEquals(loose, quasi);
}

// Whether a plane segment cut at `cuts`, its start moved onto `to`, goes as
// the loose twin (looseEnds) of `twin`, which ends at `twinEnd`: its first
// piece, up to its first cut past the start or to its end, ends there.
template <class P>
bool movedGoesLoose(const SegmentEuclidean2D& segment, const std::vector<P>& cuts, const QRNReal2D& to,
                    const Curve2D& twin, const QRNReal2D& twinEnd)
{
  const QRNReal2D start = segment.startPoint().coord();
  QRNReal2D firstEnd = segment.endPoint().coord();
  double nearest = segment.length();
  for (const P& q : cuts) {
    const double d = std::hypot(q.coord().x - start.x, q.coord().y - start.y);
    if (d < nearest && !planePointsEqual(q.coord(), start)) {
      nearest = d;
      firstEnd = q.coord();
    }
  }
  if (!planePointsEqual(firstEnd, twinEnd))
    return false;
  const Curve2D moved{SegmentEuclidean2D(PointEuclidean2D(to), PointEuclidean2D(twinEnd))};
  return goesAsLooseTwin(twin, moved, false, true, 10.0 * tolerance);
}

// Whether a loose twin's end a tolerance or two from its twin's may stand as
// it is: the piece an arc whose circle goes on past it in a piece of its own
// (not the last of its curve's `count`), where no other boundary's piece ends
// or starts there (`heldElsewhere`, asked last). The circle goes on from its
// own end and the twin's boundary from the twin's; nothing moves.
template <class Held>
bool runsOnPastEnd(const Curve2D& piece, std::size_t pi, std::size_t count, const Held& heldElsewhere)
{
  return pi + 1 < count && planarCurveOf(piece).arc && !heldElsewhere();
}

// Whether `next`, a piece of a loose twin's boundary from the twin's end, is
// the twin's own arc going on, cut again where another boundary meets it:
// that boundary turns no corner there, and a piece of the other's moved onto
// the twin's end lies along the same circle as it lay along the twin.
bool twinArcGoesOn(const Curve2D& twin, const Curve2D& next)
{
  const ArcEuclidean2D* const a = planarCurveOf(twin).arc;
  const ArcEuclidean2D* const b = planarCurveOf(next).arc;
  return a && b && oneCircle(*a, *b);
}

// The ends a bridge must join where one pair of a loose twin's ends passes
// for one point (the starts where startsMeet, else the ends) and looseEnds
// refuses the other: the twin's end to the piece's, or the piece's start to
// the twin's, the way the twin's boundary runs.
template <class P>
std::pair<P, P> bridgeSpan(const P& pieceStart, const P& pieceEnd, const P& twinStart, const P& twinEnd,
                           bool startsMeet)
{
  return startsMeet ? std::pair<P, P>{twinEnd, pieceEnd} : std::pair<P, P>{pieceStart, twinStart};
}

// Whether two plane segments lie on each other within the tolerance somewhere:
// an end of one that close to the other, or a crossing.
bool segmentsMeet(const SegmentEuclidean2D& a, const SegmentEuclidean2D& b)
{
  if (a.contains(b.startPoint()) || a.contains(b.endPoint()) || b.contains(a.startPoint()) ||
      b.contains(a.endPoint()))
    return true;
  const auto side = [](const SegmentEuclidean2D& s, const PointEuclidean2D& p) {
    const QRNReal2D d = s.endPoint().coord() - s.startPoint().coord(), w = p.coord() - s.startPoint().coord();
    return d.x * w.y - d.y * w.x;
  };
  return side(a, b.startPoint()) * side(a, b.endPoint()) < 0.0 && side(b, a.startPoint()) * side(b, a.endPoint()) < 0.0;
}

// A piece no longer than the quasi bound: short enough to stand for a point
// where near twins end.
bool isQuasiShort(const Curve2D& c)
{
  return c.length() <= 10.0 * tolerance;
}

// Whether an existing piece with no pair of ends passing for one point may be
// the loose twin of a piece, both plane segments or neither: both pairs within
// twice the tolerance, the corners at both ends a tolerance or so either side
// of the ones both stand for (neither cut there, the crossings beside them
// fall on the ends). Sides a tolerance or more apart all along bound a strip
// of their own. Along: start beside start; otherwise the piece runs back
// along it.
bool looseAtBothEnds(const Curve2D& existing, const Curve2D& piece, bool& along)
{
  const SegmentEuclidean2D* const a = planarCurveOf(existing).segment;
  const SegmentEuclidean2D* const b = planarCurveOf(piece).segment;
  if (isQuasiShort(piece) || (a == nullptr) != (b == nullptr))
    return false;
  const auto near = [](const Point2D& p, const Point2D& q) { return p.distance(q) <= 2.0 * tolerance; };
  const Point2D s = piece.startPoint(), e = piece.endPoint();
  along = near(s, existing.startPoint()) && near(e, existing.endPoint());
  return (along || (near(s, existing.endPoint()) && near(e, existing.startPoint()))) && (!a || segmentsMeet(*a, *b));
}

// Whether `existing` may be the loose twin of `piece` running its way where
// neither pair of ends passes for one point: one pair joined by a short piece
// of the existing one's boundary (`bridgedAtStart`, from the piece's start to
// the existing start; `bridgedAtEnd`, from the existing end to the piece's),
// the other within twice the tolerance. Two arcs of one circle whose offset
// turns along them end so, an end of one a tolerance or so inside the
// other's, cut at its foot there.
template <class AtStart, class AtEnd>
bool bridgedAlong(const Curve2D& existing, const Curve2D& piece, const AtStart& bridgedAtStart,
                  const AtEnd& bridgedAtEnd)
{
  if (isQuasiShort(piece))
    return false;
  return (piece.endPoint().distance(existing.endPoint()) <= 2.0 * tolerance && bridgedAtStart()) ||
         (piece.startPoint().distance(existing.startPoint()) <= 2.0 * tolerance && bridgedAtEnd());
}

// Whether the piece kept just before a loose twin's piece lets the twin go:
// it must end where the piece starts and be long (stand for more than a
// corner), unless the piece's start is held, the twin's start or joined to it
// by a short piece of the twin's boundary. There the pieces between went as
// twins up to that point and nothing moves, so the one kept before need not
// reach it (if it does, it must still be long, or, where the start is held,
// be the same curve's piece before the cut: no corner lies there). The
// two-shape walk asks that last only of plane segments: a short arc it so
// leaves beside the twin's start can close a loop the check refuses.
bool keptBeforeAllows(bool endsAtStart, bool startHeld, bool longEnough, bool sameCurve)
{
  return endsAtStart ? longEnough || (sameCurve && startHeld) : startHeld;
}

// Whether the piece kept just before a loose twin's arc piece stands for no
// corner however short it is: it is the piece before on the same arc
// (`runsOn`), ending at the start the twin's start passes for. The arc runs
// on through that point, cut there only because the other boundary's corner
// lies on it.
bool runsOnThroughStart(bool runsOn, const Point2D& twinStart, const Point2D& start)
{
  return runsOn && twinStart.equals(start);
}

// A piece from `from` to `to` no longer than the quasi bound: where the two
// are ends of near twins, it stands for the point they pass for.
bool isStub(const Curve2D& c, const Point2D& from, const Point2D& to)
{
  return c.startPoint().equals(from) && c.endPoint().equals(to) && isQuasiShort(c);
}

// Whether a loose twin's arc whose circle runs on past its end (`end`) goes
// on there by a stub of its own (`next`), the twin run its way: the twin's
// boundary's short piece from the twin's end to the stub's end stands for the
// same stretch, a twin too, and the stub goes.
bool runsOnByStub(bool along, const Curve2D* next, const Point2D& end)
{
  return along && next && !planeSegment(*next) && isStub(*next, end, next->endPoint());
}

// Whether the piece kept just before a curve's first piece is the end of the
// side before, cut a tolerance or few short of the corner where the other
// shape's corner lies on it: a plane segment no longer than the quasi bound,
// ending at the piece's start. It stands for that corner no more than a stub
// does, and goes or moves with the twin's start.
bool sideEndBefore(const Curve2D& kept, bool firstOfCurve, const Point2D& start)
{
  return firstOfCurve && planeSegment(kept) && isStub(kept, kept.startPoint(), start);
}

// Whether piece `pi` of `curve` cut at `cuts` (the first where the curve
// is the next one) is a stub from `from` to `to`. Asked only where a twin is
// in view: the pieces are made again here.
bool nextIsStub(const Curve2D& curve, const std::vector<Point2D>& cuts, std::size_t pi, const Point2D& from,
                const Point2D& to)
{
  if (cuts.empty())
    return pi == 0 && isStub(curve, from, to);
  const std::vector<Curve2D> pieces = piecesAtMeetings(curve, cuts);
  return pi < pieces.size() && isStub(pieces[pi], from, to);
}

// Whether the last piece of `curve` cut at `cuts` is a stub from `from` to
// `to`: nextIsStub for the piece before a boundary's first one.
bool lastIsStub(const Curve2D& curve, const std::vector<Point2D>& cuts, const Point2D& from, const Point2D& to)
{
  if (cuts.empty())
    return isStub(curve, from, to);
  const std::vector<Curve2D> pieces = piecesAtMeetings(curve, cuts);
  return !pieces.empty() && isStub(pieces.back(), from, to);
}

// The pieces of a boundary after piece `pi` of `count` of its curve `ci`, as
// the pass makes them (curves cut at `cuts`, with `chains` where there are
// any), one by one up to its last curve; each with the curve and the index
// it has there. Asked only where a twin is in view.
class PiecesAfter
{
public:
  PiecesAfter(const std::vector<Curve2D>& boundary, const std::vector<std::vector<Point2D>>& cuts,
              const std::optional<ChainedPoints>& chains, std::size_t ci, std::size_t pi, std::size_t count)
    : boundary_(boundary), cuts_(cuts), chains_(chains), ci_(ci), at_(pi + 1), count_(count)
  {
  }

  // The next piece, or null past the boundary's last curve.
  const Curve2D* next()
  {
    while (at_ >= (loaded_ ? pieces_.size() : count_)) {
      if (ci_ + 1 == boundary_.size())
        return nullptr;
      load(++ci_);
      at_ = 0;
    }
    if (!loaded_)
      load(ci_);
    return &pieces_[at_++];
  }
  std::size_t curve() const { return ci_; }
  std::size_t index() const { return at_ - 1; }

private:
  void load(std::size_t c)
  {
    const Curve2D& curve = boundary_[c];
    pieces_ = chains_ ? chainedPieces(curve, cuts_[c], *chains_)
              : cuts_[c].empty() ? std::vector<Curve2D>{curve}
                                 : piecesAtMeetings(curve, cuts_[c]);
    loaded_ = true;
  }

  const std::vector<Curve2D>& boundary_;
  const std::vector<std::vector<Point2D>>& cuts_;
  const std::optional<ChainedPoints>& chains_;
  std::size_t ci_, at_, count_;
  std::vector<Curve2D> pieces_;
  bool loaded_ = false;
};

}  // namespace

void classifyBoundaryPieces(const IShape2D& a, const IShape2D& b, std::vector<Curve2D>& pieces, PieceLabels& labels)
{
  std::vector<std::pair<int, int>> sides;
  classifyBoundaryPieces(a, b, pieces, sides);
  // A piece handed in keeps the label it had unless a twin of it settled one.
  for (std::size_t i = 0; i < sides.size(); ++i)
    if (sides[i].first >= 0)
      labels.insert_or_assign(static_cast<int>(i), sides[i]);
}

namespace {

// Whether a shape's boundary, as boundaryOf reads it, is the loop its check passed.
bool sidesChecked(const IShape2D& shape)
{
  if (typeid(shape) != typeid(Shape2D))
    return false;
  const Shape2DImpl* record = static_cast<const Shape2D&>(shape).implementation();
  return record && record->sidesChecked;
}

}  // namespace

void classifyBoundaryPieces(const IShape2D& a, const IShape2D& b, std::vector<Curve2D>& pieces,
                            std::vector<std::pair<int, int>>& labels, LoopOrigins* origins)
{
  std::vector<std::vector<char>> near;
  std::optional<BoundaryBoxes> known;
  bool nearEnd = false;
  std::vector<std::vector<char>> nearSides;
  // The split points need only the records of curves that meet another.
  const std::vector<CurveMeetings> records = meetingsOf({&a, &b}, &near, &known, &nearEnd, true, &nearSides);
  std::vector<Curve2D> copyA, copyB;
  const std::vector<Curve2D>& boundaryA = boundaryOf(a, copyA);
  const std::vector<Curve2D>& boundaryB = boundaryOf(b, copyB);
  const auto splits = allSplitPoints(records, {boundaryA.size(), boundaryB.size()});
  const std::optional<ChainedPoints> chains = nearEnd ? chainsOfSegments({&boundaryA, &boundaryB}, splits, nearSides) : std::nullopt;
  const RegionLocator locatorA(a), locatorB(b);
  const double quasi = 10.0 * tolerance;
  const std::size_t expected0 = boundaryA.size() + boundaryB.size() + pieces.size();
  PieceIndex index = known ? PieceIndex(known->extent, 2, {&boundaryA, &boundaryB, &pieces}, expected0)
                            : PieceIndex({&boundaryA, &boundaryB, &pieces}, expected0);
  // The boxes of pieces, which the caller may hand in already holding some.
  const bool fresh = pieces.empty();
  std::vector<MaybeBox> pieceBoxes;
  // Each cut adds a piece at most: room for all, so that the list never moves
  // (a move copies every handle).
  std::size_t expected = pieces.size() + boundaryA.size() + boundaryB.size();
  for (const auto& boundarySplits : splits)
    for (const std::vector<Point2D>& cuts : boundarySplits)
      expected += cuts.size();
  pieces.reserve(expected);
  pieceBoxes.reserve(expected);
  labels.assign(pieces.size(), {-1, -1});
  labels.reserve(expected);
  const bool checkedSides[2] = {origins && sidesChecked(a) && boundaryA.size() < LoopOrigins::kIndex,
                                 origins && sidesChecked(b) && boundaryB.size() < LoopOrigins::kIndex};
  // Room for every piece, cut to size at the end.
  std::uint32_t* code = nullptr;
  if (origins) {
    origins->code.assign(expected, 0);
    origins->sizes = {0, static_cast<std::uint32_t>(boundaryA.size()), static_cast<std::uint32_t>(boundaryB.size())};
    // A checked plain shape's boundary, as boundaryOf reads it, and its segments
    // are its record's own: they outlive the operation.
    if (checkedSides[0] && segmentsOf(a)) {
      origins->handles[1] = &boundaryA;
      origins->segments[1] = segmentsOf(a);
      origins->separation[1] = static_cast<const Shape2D&>(a).implementation()->vertexSeparation();
    }
    if (checkedSides[1] && segmentsOf(b)) {
      origins->handles[2] = &boundaryB;
      origins->segments[2] = segmentsOf(b);
      origins->separation[2] = static_cast<const Shape2D&>(b).implementation()->vertexSeparation();
    }
    origins->apart.assign(expected, 0);
    code = origins->code.data();
  }
  for (const Curve2D& existing : pieces) {
    pieceBoxes.push_back(maybeBoxOf(existing));
    index.add(pieceBoxes.back());
  }
  // Where every piece is made here, the index is asked by the second
  // boundary's pieces alone; one of them never finds a twin in its own
  // boundary when that boundary passed a plain shape's check (two pieces of it
  // with equal ends would be stretches of it within the tolerance of each
  // other): its pieces are not indexed.
  const bool secondChecked = fresh && typeid(b) == typeid(Shape2D);
  // Where a boundary is a record's plane segments, an uncut curve's view is
  // its segment there (the curve's own object holds the same one).
  const std::vector<SegmentEuclidean2D>* ownSegments[2] = {segmentsOf(a), segmentsOf(b)};
  for (int s = 0; s < 2; ++s)
    if (ownSegments[s] && ownSegments[s]->size() != (s ? boundaryB : boundaryA).size())
      ownSegments[s] = nullptr;
  // Pieces of one boundary that run out and back along each other at a narrow
  // corner (the second a turned-round twin of the first): a loop can keep
  // neither once, so both go; marked here, taken out at the end.
  std::vector<char> spike;
  const auto inSpike = [&spike](std::size_t i) { return !spike.empty() && spike[i] != 0; };
  const auto turnedRound = [quasi](const Curve2D& first, const Curve2D& second) {
    return second.endPoint().equals(first.startPoint()) && second.startPoint().equals(first.endPoint()) &&
           lengthsClose(first, second) && first.quasiEquals(second, quasi);
  };
  // The first of the pieces made here (the caller's come before).
  const std::size_t ownStart = pieces.size();
  constexpr std::size_t kNoPiece = static_cast<std::size_t>(-1);
  // The first of the second boundary's pieces, once its pass begins.
  std::size_t secondStart = pieces.size();
  // Per first-boundary piece, the ends of the second's piece that went as its
  // twin running its way (made at the first such twin).
  std::vector<std::optional<std::pair<Point2D, Point2D>>> twinEnds;
  const auto twinnedBy = [&](std::size_t i, const Curve2D& piece) {
    twinEnds.resize(expected);
    twinEnds[i].emplace(piece.startPoint(), piece.endPoint());
  };
  // A kept plane segment of the second boundary moved to end or start at
  // `to`: no longer a curve of its boundary itself; its box grows to hold both.
  const auto moveTo = [&](std::size_t k, const Point2D& to, bool end) {
    const Curve2D& old = pieces[k];
    // Moved onto its other end, the segment stands for a point: it goes.
    if (to.equals(end ? old.startPoint() : old.endPoint())) {
      spike.resize(expected, 0);
      spike[k] = 1;
      return;
    }
    const PointEuclidean2D p = to.toEuclidean();
    pieces[k] = end ? Curve2D(SegmentEuclidean2D(old.startPoint().toEuclidean(), p))
                    : Curve2D(SegmentEuclidean2D(p, old.endPoint().toEuclidean()));
    growTo(pieceBoxes[k].box, p.coord());
    if (code) {
      code[k] = 0;
      origins->apart[k] = 0;
    }
    // Moved onto a piece of the first boundary, it is that piece's twin.
    const Curve2D& now = pieces[k];
    for (const std::uint32_t i : index.near(pieceBoxes[k])) {
      if (i < ownStart || i >= secondStart || inSpike(i) || !lengthsClose(pieces[i], now))
        continue;
      const bool along = now.startPoint().equals(pieces[i].startPoint()) && now.endPoint().equals(pieces[i].endPoint());
      const bool back = now.startPoint().equals(pieces[i].endPoint()) && now.endPoint().equals(pieces[i].startPoint());
      if ((along || back) && pieces[i].quasiEquals(now, quasi)) {
        labels[i] = runSameWay(pieces[i], now, along, back) ? std::pair<int, int>{3, 0} : std::pair<int, int>{1, 2};
        spike.resize(expected, 0);
        spike[k] = 1;
        return;
      }
    }
  };
  // Where a piece went as a twin whose ends lie only near its twin's, the
  // piece kept next starts at the twin's end instead: the index it takes, the
  // end it was to start at, the twin's. Moved at the pass's end, once it is
  // known; the pass's first piece where none is kept after the twin.
  struct NextStart
  {
    std::size_t at;
    Point2D from, to;
  };
  // Where a loose twin went ending a tolerance or two from its twin's end
  // (`to`), the point `at` the second boundary goes on from: its end, or the
  // end of a short arc piece that stands for the point; the piece there is
  // piece `pi` of curve `ci`.
  struct LooseJoint
  {
    Point2D at, to;
    std::size_t ci, pi;
  };
  // The last such joint of the second boundary's pass.
  std::optional<LooseJoint> joint;
  // The first of the first boundary's pieces (kept before passStart, not
  // `except`) near p that passes `test`.
  const auto firstPieceNear = [&](const Point2D& p, std::size_t passStart, std::size_t except, const auto& test) {
    const QRNReal2D c = p.coord();
    const double t = tolerance;
    for (const std::uint32_t i : index.near(MaybeBox{true, {c.x - t, c.y - t, c.x + t, c.y + t}}))
      if (i >= ownStart && i < passStart && i != except && !inSpike(i) && test(pieces[i]))
        return static_cast<std::size_t>(i);
    return kNoPiece;
  };
  // Whether `existing`, of the first boundary, is bridgedAlong `piece`, its
  // bridges short pieces of the first boundary.
  const auto bridgedTwinOf = [&](std::size_t existing, const Curve2D& piece, std::size_t passStart) {
    const Curve2D& twin = pieces[existing];
    const auto bridged = [&](const Point2D& from, const Point2D& to) {
      return firstPieceNear(from, passStart, existing, [&](const Curve2D& c) { return isStub(c, from, to); }) !=
             kNoPiece;
    };
    return bridgedAlong(
      twin, piece, [&] { return bridged(piece.startPoint(), twin.startPoint()); },
      [&] { return bridged(twin.endPoint(), piece.endPoint()); });
  };
  // Whether the first boundary has a short piece of its own (before
  // passStart, not `except`) from `corner` or to it whose other end lies
  // within twice the tolerance of `end`: its corner and the second
  // boundary's there a tolerance or so apart.
  const auto cornerStubAt = [&](const Point2D& corner, const Point2D& end, std::size_t except, std::size_t passStart) {
    return firstPieceNear(corner, passStart, except, [&](const Curve2D& c) {
             return isQuasiShort(c) &&
                    ((c.startPoint().equals(corner) && c.endPoint().distance(end) <= 2.0 * tolerance) ||
                     (c.endPoint().equals(corner) && c.startPoint().distance(end) <= 2.0 * tolerance));
           }) != kNoPiece;
  };
  // Whether `existing`, of the first boundary, with one pair of ends passing
  // for one point, may be the loose twin of `piece` running its way where the
  // other pair is farther apart than looseEnds allows: a short piece of the
  // first boundary joins them (a bridge). A third curve crossing near a
  // corner the two stand for cuts one of them there, a tolerance or two from
  // the corner. The bridge may be the second boundary's own piece beside
  // this one (`ownStubTo`, asked with the twin): the corner cut lies on the
  // second boundary.
  const auto bridgedEnds = [&](std::size_t existing, const Curve2D& piece, bool startsMeet, std::size_t passStart,
                               const auto& ownStubTo) {
    if (isQuasiShort(piece))
      return false;
    const Curve2D& twin = pieces[existing];
    const auto [from, to] =
      bridgeSpan(piece.startPoint(), piece.endPoint(), twin.startPoint(), twin.endPoint(), startsMeet);
    return firstPieceNear(from, passStart, existing, [&](const Curve2D& c) { return isStub(c, from, to); }) !=
             kNoPiece ||
           ownStubTo(existing, startsMeet, from, to);
  };
  // The first piece of the first boundary that is bridgedTwinOf an arc
  // piece with no twin by its ends; kNoPiece where none is.
  const auto bridgedTwin = [&](const Curve2D& piece, const MaybeBox& box, std::size_t passStart) {
    std::vector<std::uint32_t> near;
    for (const std::uint32_t i : index.near(box))
      if (i >= ownStart && i < passStart && !inSpike(i) && !planarBoxesApart(pieceBoxes[i], box) &&
          lengthsClose(pieces[i], piece))
        near.push_back(i);
    // The index is asked again below: its answer is copied.
    for (const std::uint32_t i : near) {
      const Curve2D& existing = pieces[i];
      if (!piece.startPoint().equals(existing.startPoint()) && !piece.endPoint().equals(existing.endPoint()) &&
          !piece.endPoint().equals(existing.startPoint()) && bridgedTwinOf(i, piece, passStart))
        return static_cast<std::size_t>(i);
    }
    return kNoPiece;
  };
  // A piece's candidates for bridgedEnds (each with whether the starts meet),
  // and the bridges loose twins took (each with the way the second boundary ran).
  std::vector<std::pair<std::size_t, bool>> bridgeable;
  std::vector<std::pair<std::size_t, bool>> bridges;
  // A piece of the first boundary that a piece of the second went as the twin
  // of (by their ends, or as a loose twin's bridge): which, whether the two
  // ran one way, and the second's piece.
  struct TwinTaken
  {
    std::size_t twin;
    bool sameWay;
    std::size_t ci, pi;
  };
  std::vector<TwinTaken> twinsTaken;
  // The bridge at the end of the last loose twin that had one there.
  TwinTaken endBridgeTaken{kNoPiece, false, 0, 0};
  // Whether the second boundary's piece (ci, pi) of `count` goes as the loose
  // twin of `loose`. The neighbours of the piece on its boundary must reach
  // the twin's ends, as a plane segment does moved there, unless the ends
  // pass for one point already or a short piece of the first boundary joins
  // them (a bridge, a twin too); the one kept before moves now, the one after
  // once the pass ends. Where the piece just before went as a loose twin
  // ending at `joint->at`, its twin at `joint->to`, and this one runs on
  // from there beside the twin's next piece, the two ends stand for one
  // point: nothing moves. `joint` tells the next piece where this one ends so.
  const auto takeLooseTwin = [&](std::size_t loose, bool along, const Curve2D& piece,
                                 const std::vector<Curve2D>& boundary, std::size_t ci, std::size_t pi,
                                 std::size_t count, std::size_t passStart, std::vector<NextStart>& nextStarts,
                                 std::optional<std::pair<Point2D, Point2D>>& lastEnd, bool runsOn) {
    const Curve2D& twin = pieces[loose];
    const Point2D to0 = along ? twin.startPoint() : twin.endPoint();
    const Point2D to1 = along ? twin.endPoint() : twin.startPoint();
    const Point2D start = piece.startPoint(), end = piece.endPoint();
    const std::size_t n = boundary.size();
    const Curve2D& before = pi > 0 ? boundary[ci] : boundary[(ci + n - 1) % n];
    const Curve2D& after = pi + 1 < count ? boundary[ci] : boundary[(ci + 1) % n];
    const auto firstPieceAt = [&](const Point2D& p, const auto& test) {
      return firstPieceNear(p, passStart, loose, test);
    };
    // Where the first boundary has a piece ending at this one's end itself,
    // that end is a point of both and the twin's stands for no other.
    const auto heldByFirst = [&](const Point2D& p) {
      return firstPieceAt(p, [&p](const Curve2D& c) { return c.startPoint().equals(p) || c.endPoint().equals(p); }) !=
             kNoPiece;
    };
    // A short piece of the first boundary from `from` to `to`, its own way:
    // where it joins this piece's end to the twin's, the second boundary runs
    // along it as it runs along the twin (the piece is held by both), and
    // nothing need move.
    const auto bridge = [&](const Point2D& from, const Point2D& to) {
      return firstPieceAt(from, [&](const Curve2D& c) { return isStub(c, from, to); });
    };
    const std::size_t startBridge =
      to0.equals(start) ? kNoPiece : along ? bridge(start, to0) : bridge(to0, start);
    const std::size_t endBridge = to1.equals(end) ? kNoPiece : along ? bridge(to1, end) : bridge(end, to1);
    // Between the last twin's end and this one's start, the first boundary
    // may have a short piece of its own (its corner cut a tolerance or so
    // before its end): it stands for the same point, a twin too.
    const std::optional<LooseJoint> joined =
      joint && joint->ci == ci && joint->pi == pi ? std::move(joint) : std::nullopt;
    joint.reset();
    const std::size_t jointBridge = !joined || !joined->at.equals(start) || joined->to.equals(to0) ? kNoPiece
                                    : along ? bridge(joined->to, to0)
                                            : bridge(to0, joined->to);
    const bool joinedBefore = joined && joined->at.equals(start) && (joined->to.equals(to0) || jointBridge != kNoPiece);
    // Past the pass's first pieces, the piece kept just before this one is
    // asked as keptBeforeAllows says: after a dropped piece or one that passes
    // for a point near the corner, the corners of both boundaries are a
    // tolerance or two apart in pieces the twin cannot stand for. A bridge at
    // the start stands for that corner.
    const std::size_t k = pieces.size() - 1;
    const bool keptBefore = pieces.size() > passStart;
    // A short piece of an arc beside this one, from the twin's end to this
    // one's, stands for a point: with the twin taken it goes, as a plane
    // segment does that is moved onto its other end.
    const bool stubBefore = !to0.equals(start) && startBridge == kNoPiece && !joinedBefore && keptBefore &&
                            !inSpike(k) && !planeSegment(before) && isStub(pieces[k], to0, start) &&
                            !heldByFirst(start);
    // The end of the side before, cut where the first boundary's corner lies
    // on it: both its ends pass for the twin's start, which this one's does,
    // and it stands for that point as a stub does.
    const bool sideStubBefore = to0.equals(start) && keptBefore && !inSpike(k) &&
                                sideEndBefore(pieces[k], pi == 0, start) && pieces[k].startPoint().equals(to0);
    // The piece kept before, from the last twin's end to its twin's (this
    // one's start), a plane segment or a stub: it goes once the pass ends,
    // moved onto its other end, and stands for the corner no more than a
    // stub beside this one does.
    const bool goesBefore = keptBefore && (to0.equals(start) || joinedBefore) && !inSpike(k) && !nextStarts.empty() &&
                            nextStarts.back().at == k && nextStarts.back().to.equals(start) &&
                            (planeSegment(pieces[k]) ? pieces[k].startPoint().equals(nextStarts.back().from) &&
                                                         pieces[k].endPoint().equals(start)
                                                     : isStub(pieces[k], nextStarts.back().from, start));
    // The piece kept before, as short, from where a short piece of the first
    // boundary starts that runs to the twin's start (each boundary's corner
    // cut a tolerance or two before its twin starts): the two stand for one
    // piece, the first's a twin too (a bridge); the kept one goes.
    const std::size_t keptBridge =
      along && keptBefore && !to0.equals(start) && startBridge == kNoPiece && !joinedBefore && !inSpike(k) &&
          pieces[k].length() <= quasi && pieces[k].endPoint().equals(start) && !pieces[k].startPoint().equals(to0)
        ? bridge(pieces[k].startPoint(), to0)
        : kNoPiece;
    const bool longEnough = pieces[k].length() > quasi || startBridge != kNoPiece || stubBefore || sideStubBefore ||
                            goesBefore || keptBridge != kNoPiece || runsOnThroughStart(runsOn, to0, start);
    // Held as the list forms hold it: the twin's start, a bridge to it, or
    // the last twin's joint.
    const bool startHeld = to0.equals(start) || startBridge != kNoPiece || joinedBefore;
    if (keptBefore && (inSpike(k) || !keptBeforeAllows(pieces[k].endPoint().equals(start), startHeld, longEnough,
                                                                                pi > 0 && planeSegment(before))))
      return false;
    // At the pass's first piece, the stub is the pass's last piece, which goes
    // once the pass ends.
    const bool stubAtEnd = !keptBefore && ci == 0 && pi == 0 && !to0.equals(start) && startBridge == kNoPiece &&
                           !planeSegment(before) && !heldByFirst(start) &&
                           lastIsStub(before, splits[1][n - 1], to0, start);
    // At the pass's first piece, the boundary's last piece, an arc ending at
    // this one's start, that goes as the loose twin of the first boundary's
    // piece ending at the twin's start (their starts one point): the joint
    // the pass sets between the two elsewhere, here before that piece comes.
    const auto lastGoesLoose = [&]() {
      if (keptBefore || ci != 0 || pi != 0 || !along || to0.equals(start) || startBridge != kNoPiece ||
          planeSegment(before) || heldByFirst(start))
        return false;
      const std::vector<Point2D>& lastCuts = splits[1][n - 1];
      const std::vector<Curve2D> lastPieces = chains           ? chainedPieces(before, lastCuts, *chains)
                                              : lastCuts.empty() ? std::vector<Curve2D>{before}
                                                                 : piecesAtMeetings(before, lastCuts);
      if (lastPieces.empty())
        return false;
      const Curve2D& last = lastPieces.back();
      return last.endPoint().equals(start) &&
             firstPieceAt(to0, [&](const Curve2D& t) {
               return t.endPoint().equals(to0) && t.startPoint().equals(last.startPoint()) &&
                      goesAsLooseTwin(t, last, true, false, quasi);
             }) != kNoPiece;
    };
    const bool startMeets = to0.equals(start) || startBridge != kNoPiece || keptBridge != kNoPiece || joinedBefore ||
                            stubBefore || stubAtEnd || (planeSegment(before) && !heldByFirst(start)) ||
                            lastGoesLoose();
    const bool endMeets = to1.equals(end) || endBridge != kNoPiece || (planeSegment(after) && !heldByFirst(end)) ||
                          (!planeSegment(after) && !heldByFirst(end) &&
                           (pi + 1 < count ? nextIsStub(after, splits[1][ci], pi + 1, end, to1)
                                           : nextIsStub(after, splits[1][(ci + 1) % n], 0, end, to1)));
    // An arc from this one's end, or one after a short arc piece from there
    // (`stubEnd` its end), that goes as the loose twin of the first
    // boundary's next piece from the twin's end (their other ends one point):
    // neither boundary has a piece there to move; the short one goes. The
    // arc is piece `nextPi` of curve `nextCi`.
    std::optional<Point2D> stubEnd;
    std::size_t nextCi = 0, nextPi = 0;
    const auto nextGoesLoose = [&]() {
      if (planeSegment(after) || heldByFirst(end))
        return false;
      PiecesAfter rest(boundary, splits[1], chains, ci, pi, count);
      const Curve2D* following = rest.next();
      if (!following || !following->startPoint().equals(end))
        return false;
      if (following->length() <= quasi) {
        if (planeSegment(*following))
          return false;
        stubEnd = following->endPoint();
        if (heldByFirst(*stubEnd))
          return false;
        following = rest.next();
        if (!following || !following->startPoint().equals(*stubEnd))
          return false;
      }
      const Curve2D& loose = *following;
      const Point2D far = loose.endPoint();
      nextCi = rest.curve();
      nextPi = rest.index();
      const auto goesLooseFrom = [&](const Point2D& from) {
        return firstPieceAt(from, [&](const Curve2D& t) {
                 return (along ? t.startPoint().equals(from) && t.endPoint().equals(far)
                               : t.endPoint().equals(from) && t.startPoint().equals(far)) &&
                        goesAsLooseTwin(t, loose, false, along, quasi);
               }) != kNoPiece;
      };
      if (goesLooseFrom(to1))
        return true;
      // Or the twin of the first boundary's piece after a short one from the
      // twin's end: the next piece takes that short one as its joint's bridge.
      if (!along || stubEnd)
        return false;
      const std::size_t shortNext = firstPieceAt(
        to1, [&](const Curve2D& c) { return c.startPoint().equals(to1) && c.length() <= quasi; });
      return shortNext != kNoPiece && goesLooseFrom(pieces[shortNext].endPoint());
    };
    const bool endJoined = !endMeets && nextGoesLoose();
    // Where the circle runs on past this end, as the list forms take it, by a
    // stub to the end of the first boundary's short piece from the twin's end:
    // the two stand for one piece, the first's (`pastTwin`) a twin too; the
    // stub goes.
    std::size_t pastTwin = kNoPiece;
    Point2D pastStubEnd = end;
    const auto stubPastEnd = [&]() {
      PiecesAfter rest(boundary, splits[1], chains, ci, pi, count);
      const Curve2D* stub = rest.next();
      if (!runsOnByStub(along, stub, end))
        return false;
      pastStubEnd = stub->endPoint();
      pastTwin = firstPieceAt(to1, [&](const Curve2D& c) { return isStub(c, to1, pastStubEnd); });
      return pastTwin != kNoPiece;
    };
    const bool pastEnd = !endMeets && !endJoined &&
                         runsOnPastEnd(piece, pi, count, [&] { return heldByFirst(end); }) && stubPastEnd();
    if (!startMeets || !(endMeets || endJoined || pastEnd) || !twin.quasiEquals(piece, quasi))
      return false;
    const std::pair<int, int> twinLabels = along ? std::pair<int, int>{3, 0} : std::pair<int, int>{1, 2};
    labels[loose] = twinLabels;
    if (along)
      twinnedBy(loose, piece);
    for (const std::size_t b : {startBridge, endBridge, jointBridge, keptBridge})
      if (b != kNoPiece) {
        labels[b] = twinLabels;
        // Run the other way before, where the second boundary turned (not
        // straight on along one curve into this piece): out and back, as below.
        for (const TwinTaken& t : twinsTaken)
          if (t.twin == b && t.sameWay != along && !(t.ci == ci && t.pi + 1 == pi))
            labels[b] = {1, 0};
        bridges.emplace_back(b, along);
      }
    if (endBridge != kNoPiece)
      endBridgeTaken = {endBridge, along, ci, pi};
    if (stubBefore || sideStubBefore || keptBridge != kNoPiece) {
      spike.resize(expected, 0);
      spike[k] = 1;
    } else if (joinedBefore) {
      // The piece after the last twin was to start at this one's twin: it goes.
      if (!nextStarts.empty() && nextStarts.back().at == pieces.size() && nextStarts.back().from.equals(start))
        nextStarts.pop_back();
    } else if (!to0.equals(start) && startBridge == kNoPiece) {
      if (keptBefore && planeSegment(pieces[k]))
        moveTo(k, to0, true);
      else if (ci == 0 && pi == 0)
        lastEnd.emplace(start, to0);
    }
    if (pastEnd) {
      labels[pastTwin] = twinLabels;
      nextStarts.push_back({pieces.size(), end, pastStubEnd});
    } else if (endJoined) {
      joint = LooseJoint{stubEnd ? *stubEnd : end, to1, nextCi, nextPi};
      // The short piece is kept next: moved onto its end once the pass ends.
      if (stubEnd)
        nextStarts.push_back({pieces.size(), end, *stubEnd});
    } else if (!to1.equals(end) && endBridge == kNoPiece) {
      joint = LooseJoint{end, to1, pi + 1 < count ? ci : ci + 1, pi + 1 < count ? pi + 1 : 0};
      nextStarts.push_back({pieces.size(), end, to1});
    }
    return true;
  };
  for (const bool second : {false, true}) {
    const std::size_t passStart = pieces.size();
    secondStart = passStart;
    std::vector<NextStart> nextStarts;
    // Where the twin is the pass's first piece, its last piece's end moves (a
    // stub there goes).
    std::optional<std::pair<Point2D, Point2D>> lastEnd;
    // The piece kept last: 0 none or a far curve's, 1 a plane curve's with
    // its start, 2 another.
    int previousKind = 0;
    QRNReal2D previousStart{0.0, 0.0};
    const IShape2D& other = second ? a : b;
    const RegionLocator& otherLocator = second ? locatorA : locatorB;
    const std::vector<Curve2D>& boundary = second ? boundaryB : boundaryA;
    // A run of curves that no curve of the other boundary comes near lies on
    // one side of it: the run's first piece is placed, the others take its labels.
    bool inRun = false;
    std::pair<int, int> runLabels;
    PointEuclidean2D runEnd;
    for (std::size_t ci = 0; ci < boundary.size(); ++ci) {
      const std::vector<Point2D>& cuts = splits[second ? 1 : 0][ci];
      const bool alone = !near[second ? 1 : 0][ci];
      // An uncut curve is its own piece (no list made for it); with chains,
      // every segment is cut at the points its ends and cuts stand for.
      const bool uncut = cuts.empty() && !chains;
      std::vector<Curve2D> cutPieces;
      if (chains)
        cutPieces = chainedPieces(boundary[ci], cuts, *chains);
      else if (!cuts.empty())
        cutPieces = piecesAtMeetings(boundary[ci], cuts);
      const Curve2D* const first = uncut ? &boundary[ci] : cutPieces.data();
      const std::size_t count = uncut ? 1 : cutPieces.size();
      for (std::size_t pi = 0; pi < count; ++pi) {
        const Curve2D& piece = first[pi];
        const std::vector<SegmentEuclidean2D>* own = uncut ? ownSegments[second ? 1 : 0] : nullptr;
        const PlanarCurve view = own ? PlanarCurve{&(*own)[ci], nullptr, nullptr, true} : planarCurveOf(piece);
        bool dropped = false;
        // Only the piece this one follows is asked: the twin of a spike's
        // second piece is the one kept just before it.
        // Both pieces of a spike lie at a point of the other boundary: a
        // piece of a far curve is none. Plane ends are compared as they are.
        if (!alone && pieces.size() > passStart &&
            (inSpike(pieces.size() - 1) || previousKind == 2 ||
             (previousKind == 1 && (!view.planar || nearPoint(planarEnd(piece, view), previousStart))))) {
          std::size_t before = pieces.size() - 1;
          while (inSpike(before) && before > passStart)
            --before;
          const Curve2D& previous = pieces[before];
          if (!inSpike(before) && turnedRound(previous, piece)) {
            spike.resize(expected, 0);
            spike[before] = 1;
            inRun = false;
            continue;
          }
        }
        // A piece of a far curve of the first boundary is never asked for its box.
        const bool unindexed = fresh && alone && !second;
        // An uncut curve's box is the one the pair search made of it.
        const MaybeBox pieceBox = unindexed                 ? MaybeBox{false, {0.0, 0.0, 0.0, 0.0}}
                                  : known && uncut ? MaybeBox{true, known->boxes[(second ? boundaryA.size() : 0) + ci]}
                                                          : maybeBoxOf(piece, view);
        // A piece of a curve far from the other boundary has no twin there (and
        // a valid boundary none of its own).
        if (second && !(fresh && alone)) {
          // A piece of the first boundary with one end of this one's and the
          // other within twice the tolerance of its counterpart: two corners a
          // tolerance either side of the one both stand for, a twin its ends
          // do not show. Taken only where no twin is found by its ends.
          std::size_t loose = kNoPiece;
          bool looseAlong = false;
          // Pieces with one pair of ends meeting whose other pair looseEnds
          // refuses: asked for a bridge once the index's answer is read.
          bridgeable.clear();
          std::size_t jointTwin = kNoPiece;
          for (const std::uint32_t i : index.near(pieceBox)) {
            const Curve2D& existing = pieces[i];
            if (planarBoxesApart(pieceBoxes[i], pieceBox) || inSpike(i))
              continue;
            if (const bool same = sameObject(existing, piece); same || existing.equals(piece)) {
              // Equal within the tolerance only, the existing piece's side
              // labels are arbitrary where the other boundary runs that close:
              // a twin's, by the way the two run. The same object: a piece of
              // the first boundary that the second one runs along has the
              // second shape on one side of it, and where its own side tests,
              // a tolerance or so from that boundary, found the shape on both
              // sides or on neither, the twin says which.
              const bool twinSays =
                !same || (i >= ownStart && i < passStart && ((labels[i].first & 2) != 0) == ((labels[i].second & 2) != 0));
              if (twinSays) {
                const bool along =
                  piece.startPoint().equals(existing.startPoint()) && piece.endPoint().equals(existing.endPoint());
                const bool back =
                  piece.startPoint().equals(existing.endPoint()) && piece.endPoint().equals(existing.startPoint());
                const bool sameWay = runSameWay(existing, piece, along, back);
                labels[i] = sameWay ? std::pair<int, int>{3, 0} : std::pair<int, int>{1, 2};
                if (sameWay && i >= ownStart && i < passStart)
                  twinnedBy(i, piece);
                // A bridge the second boundary ran the other way: out and
                // back along it, that boundary bounds nothing there.
                for (const auto& [b, bridgeAlong] : bridges)
                  if (b == i && bridgeAlong != sameWay)
                    labels[i] = {1, 0};
                // Straight on from the end of the twin just before, past the
                // corner the bridge cut short, the piece is the second
                // boundary's own: the bridge stays that twin's end, and the
                // tip the two make is cut back once they are kept.
                const TwinTaken& e = endBridgeTaken;
                if (e.twin == i && e.sameWay != sameWay && e.ci == ci && e.pi + 1 == pi) {
                  labels[i] = e.sameWay ? std::pair<int, int>{3, 0} : std::pair<int, int>{1, 2};
                  continue;
                }
                twinsTaken.push_back({i, sameWay, ci, pi});
              }
              dropped = true;
            } else if (lengthsClose(existing, piece)) {
              const bool startsMeet = piece.startPoint().equals(existing.startPoint());
              const bool endsMeet = piece.endPoint().equals(existing.endPoint());
              if (startsMeet && endsMeet) {
                if (existing.quasiEquals(piece, quasi)) {
                  labels[i] = {3, 0};
                  if (i >= ownStart && i < passStart)
                    twinnedBy(i, piece);
                  dropped = true;
                }
              } else if (const bool endStart = piece.endPoint().equals(existing.startPoint());
                         endStart && piece.startPoint().equals(existing.endPoint()) &&
                         existing.quasiEquals(piece, quasi)) {
                labels[i] = {1, 2};
                dropped = true;
              } else if (!view.segment && closedPiece(piece) && closedPiece(existing) &&
                         existing.quasiEquals(piece, quasi)) {
                labels[i] = closedSameWay(existing, piece) ? std::pair<int, int>{3, 0} : std::pair<int, int>{1, 2};
                dropped = true;
              } else if (loose == kNoPiece && (startsMeet || endsMeet || endStart) && i >= ownStart &&
                         i < passStart && view.planar) {
                if (looseEnds(existing, piece, startsMeet, endsMeet)) {
                  // The other half of a circle has the same ends and length:
                  // only a piece lying along this one is its twin.
                  if (existing.quasiEquals(piece, quasi)) {
                    loose = i;
                    looseAlong = startsMeet || endsMeet;
                  }
                } else if (startsMeet != endsMeet) {
                  bridgeable.push_back({i, startsMeet});
                }
              } else if (loose == kNoPiece && !(startsMeet || endsMeet || endStart) && i >= ownStart &&
                         i < passStart && view.segment && boxesAlike(pieceBoxes[i], pieceBox, 2.0 * tolerance) &&
                         looseAtBothEnds(existing, piece, looseAlong)) {
                loose = i;
              } else if (loose == kNoPiece && !(startsMeet || endsMeet || endStart) && i >= ownStart &&
                         i < passStart && view.planar && joint && joint->ci == ci && joint->pi == pi &&
                         joint->at.equals(piece.startPoint()) && joint->to.equals(existing.startPoint())) {
                // The last loose twin's joint makes the starts one point.
                bridgeable.push_back({i, true});
                jointTwin = i;
              }
            }
            if (dropped)
              break;
          }
          if (!bridgeable.empty()) {
            // The second boundary's own stub joining this piece's far end
            // (`own`) to the twin's (`far`), the bridge's span (`from`, `to`):
            // where the starts meet, the piece after this one (past the last
            // curve, the pass's first piece kept); where the ends meet, the one
            // kept just before (at the pass's first piece, the boundary's last).
            // Asked of a twin whose start the joint holds, or where the first
            // boundary's own stub at the twin's far end ends within twice the
            // tolerance of this one's (cornerStubAt): the two stubs stand for
            // one corner. Elsewhere bridges stay the first boundary's (the
            // second's own would only move the corner of outputs that are right).
            const auto ownStubTo = [&](std::size_t twin, bool startsMeet, const Point2D& from, const Point2D& to) {
              const Point2D& own = startsMeet ? to : from;
              const Point2D& far = startsMeet ? from : to;
              // No stub is shorter than the gap it spans (plane ends, as a
              // bridgeable twin's are).
              const QRNReal2D a = own.coord(), b = far.coord();
              if (std::hypot(a.x - b.x, a.y - b.y) > 10.0 * tolerance)
                return false;
              if (!(startsMeet && twin == jointTwin) && !cornerStubAt(far, own, twin, passStart))
                return false;
              if (!startsMeet) {
                if (pieces.size() > passStart)
                  return !inSpike(pieces.size() - 1) && isStub(pieces.back(), far, own);
                const std::size_t n = boundary.size();
                return ci == 0 && pi == 0 && lastIsStub(boundary[n - 1], splits[1][n - 1], far, own);
              }
              PiecesAfter rest(boundary, splits[1], chains, ci, pi, count);
              const Curve2D* const following = rest.next();
              return following ? isStub(*following, own, far)
                               : pieces.size() > passStart && !inSpike(passStart) &&
                                   isStub(pieces[passStart], own, far);
            };
            for (std::size_t b = 0; b < bridgeable.size() && !dropped && loose == kNoPiece; ++b)
              if (bridgedEnds(bridgeable[b].first, piece, bridgeable[b].second, passStart, ownStubTo)) {
                loose = bridgeable[b].first;
                looseAlong = true;
              }
          }
          if (!dropped && loose == kNoPiece && view.arc) {
            loose = bridgedTwin(piece, pieceBox, passStart);
            looseAlong = true;
          }
          if (!dropped && loose != kNoPiece)
            dropped = takeLooseTwin(loose, looseAlong, piece, boundary, ci, pi, count, passStart, nextStarts, lastEnd,
                                    view.arc && pi > 0 && pieces.size() > passStart &&
                                      sameObject(pieces.back(), first[pi - 1]));
        }
        if (dropped) {
          inRun = false;
          continue;
        }
        std::pair<int, int> pieceLabels;
        if (alone && view.planar && inRun && runEnd.equals(PointEuclidean2D(planarStart(piece, view)))) {
          pieceLabels = runLabels;
        } else {
          pieceLabels = sideLabels(otherLocator, other, piece, view, second);
          inRun = alone && view.planar;
          runLabels = pieceLabels;
        }
        if (inRun)
          runEnd = PointEuclidean2D(planarEnd(piece, view));
        labels.push_back(pieceLabels);
        previousKind = alone ? 0 : view.planar ? 1 : 2;
        if (previousKind == 1)
          previousStart = planarStart(piece, view);
        if (code && cuts.empty() && checkedSides[second ? 1 : 0]) {
          code[pieces.size()] = LoopOrigins::codeOf(second ? 2u : 1u, static_cast<std::uint32_t>(ci));
          origins->apart[pieces.size()] = alone ? 1 : 0;
        }
        pieces.push_back(piece);
        pieceBoxes.push_back(pieceBox);
        if (unindexed || (second && secondChecked))
          index.skip();
        else
          index.add(pieceBox);
      }
    }
    // The pieces kept after loose twins are known now: each starts at its
    // twin's end (the pass's first piece after a twin at the pass's end); a
    // twin at the pass's start moves its last piece's end, or drops it where
    // it is a stub.
    for (const NextStart& move : nextStarts) {
      const std::size_t k = move.at < pieces.size() ? move.at : passStart;
      if (k >= pieces.size() || inSpike(k) || !pieces[k].startPoint().equals(move.from))
        continue;
      if (planeSegment(pieces[k])) {
        moveTo(k, move.to, false);
      } else if (isStub(pieces[k], move.from, move.to)) {
        spike.resize(expected, 0);
        spike[k] = 1;
      }
    }
    if (lastEnd && pieces.size() > passStart && !inSpike(pieces.size() - 1) &&
        pieces.back().endPoint().equals(lastEnd->first)) {
      if (planeSegment(pieces.back())) {
        moveTo(pieces.size() - 1, lastEnd->second, true);
      } else if (isStub(pieces.back(), lastEnd->second, lastEnd->first)) {
        spike.resize(expected, 0);
        spike[pieces.size() - 1] = 1;
      }
    }
    // A spike at the loop's start: its first and last pieces are the pair.
    if (pieces.size() > passStart + 1) {
      std::size_t front = passStart, back = pieces.size() - 1;
      while (true) {
        while (front < back && inSpike(front))
          ++front;
        while (back > front && inSpike(back))
          --back;
        if (front >= back || !turnedRound(pieces[back], pieces[front]))
          break;
        spike.resize(expected, 0);
        spike[front] = spike[back] = 1;
      }
    }
  }
  // A short first-boundary piece between two that went as twins running
  // their way, both its ends within the tolerance of the point where those
  // twins meet: the first boundary's corner cut twice a tolerance or so from
  // the second's, the piece stands for that one point. Its side tests there
  // are arbitrary; it takes the twins' labels. The boundary is one loop: its
  // first piece comes after its last.
  if (!twinEnds.empty() && secondStart >= ownStart + 3)
    for (std::size_t i = ownStart; i < secondStart; ++i) {
      const std::size_t previous = i > ownStart ? i - 1 : secondStart - 1;
      const std::size_t next = i + 1 < secondStart ? i + 1 : ownStart;
      const auto& before = twinEnds[previous];
      const auto& after = twinEnds[next];
      if (!before || !after || twinEnds[i] || inSpike(i) || pieces[i].length() > quasi ||
          !before->second.equals(after->first))
        continue;
      const Point2D& corner = before->second;
      if (pieces[i].startPoint().equals(corner) && pieces[i].endPoint().equals(corner) &&
          pieces[previous].endPoint().equals(pieces[i].startPoint()) &&
          pieces[next].startPoint().equals(pieces[i].endPoint()))
        labels[i] = {3, 0};
    }
  // Such a short piece of the second boundary, kept between the twins of two
  // first-boundary pieces meeting at the point both its ends pass for: the
  // second's corner cut a tolerance or so from the first's, it stands for that
  // point and goes.
  if (!twinEnds.empty())
    for (std::size_t k = secondStart; k < pieces.size(); ++k) {
      const Curve2D& stub = pieces[k];
      if (inSpike(k) || stub.length() > quasi)
        continue;
      const Point2D from = stub.startPoint(), to = stub.endPoint();
      const auto between = [&](const Curve2D& c) {
        const std::size_t i = static_cast<std::size_t>(&c - pieces.data());
        const std::size_t next = i + 1 < secondStart ? i + 1 : ownStart;
        const auto& before = twinEnds[i];
        const auto& after = twinEnds[next];
        return before && after && before->second.equals(from) && after->first.equals(to) &&
               c.endPoint().equals(from) && c.endPoint().equals(to) && pieces[next].startPoint().equals(c.endPoint());
      };
      if (firstPieceNear(from, secondStart, kNoPiece, between) != kNoPiece) {
        spike.resize(expected, 0);
        spike[k] = 1;
      }
    }
  if (origins) {
    origins->code.resize(pieces.size());
    origins->apart.resize(pieces.size());
  }
  if (!spike.empty()) {
    // A dropped piece's label, origin code and flag go with it.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      if (spike[i])
        continue;
      if (kept != i) {
        pieces[kept] = std::move(pieces[i]);
        labels[kept] = labels[i];
        if (origins) {
          origins->code[kept] = origins->code[i];
          origins->apart[kept] = origins->apart[i];
        }
      }
      ++kept;
    }
    pieces.erase(pieces.begin() + static_cast<std::ptrdiff_t>(kept), pieces.end());
    labels.resize(kept);
    if (origins) {
      origins->code.resize(kept);
      origins->apart.resize(kept);
    }
  }
}

std::pair<std::vector<int>, std::vector<int>> pieceSideShapes(const Curve2D& piece, const IShape2DList& shapes,
                                                              int ownIndex, bool outer)
{
  std::vector<int> left, right;
  for (std::uint32_t k = 0; k < shapes.size(); ++k)
    if (static_cast<int>(k) != ownIndex && shapes.at(k).isValid())
      raySides(piece, shapes.at(k), static_cast<int>(k), left, right);
  (outer ? left : right).push_back(ownIndex);
  return {ascending(left), ascending(right)};
}

namespace {

template <class Point>
std::optional<std::vector<ArrangementPiece>> arrangementOf(const IShape2DList& shapes, SideQuestion question,
                                                           bool onlyInside, bool skipFar, bool chainCuts,
                                                           const std::vector<std::vector<Curve2D>>& lists,
                                                           const std::vector<std::vector<char>>& outer,
                                                           const std::vector<RegionLocator>& locators,
                                                           const CurveLists& curves, std::size_t total);

// onlyInside (the intersection): without the pieces ending outside a shape.
std::vector<ArrangementPiece> arrangement(const IShape2DList& shapes, SideQuestion question, bool onlyInside)
{
  std::vector<std::vector<Curve2D>> lists(shapes.size());
  std::vector<std::vector<char>> outer(shapes.size());
  std::vector<RegionLocator> locators;
  locators.reserve(shapes.size());
  for (std::uint32_t i = 0; i < shapes.size(); ++i) {
    locators.emplace_back(shapes.at(i));
    // A plain shape's one loop, its boundary as getBoundaryLoops gives it,
    // read without the list of components.
    if (typeid(shapes.at(i)) == typeid(Shape2D)) {
      const Shape2D& simple = static_cast<const Shape2D&>(shapes.at(i));
      if (simple.isValid()) {
        lists[i] = simple.getBoundary();
        outer[i].assign(lists[i].size(), 1);
      }
      continue;
    }
    std::vector<BoundaryComponent2D> components = getBoundaryLoops(shapes.at(i));
    std::size_t size = 0;
    for (const BoundaryComponent2D& component : components) {
      size += component.external.size();
      for (const std::vector<Curve2D>& hole : component.internals)
        size += hole.size();
    }
    // One loop: its list taken over whole, no handle copied.
    if (components.size() == 1 && components.front().internals.empty()) {
      lists[i] = std::move(components.front().external);
      outer[i].assign(lists[i].size(), 1);
      continue;
    }
    lists[i].reserve(size);
    outer[i].reserve(size);
    for (const BoundaryComponent2D& component : components) {
      for (const Curve2D& c : component.external) {
        lists[i].push_back(c);
        outer[i].push_back(1);
      }
      for (const std::vector<Curve2D>& hole : component.internals)
        for (const Curve2D& c : hole) {
          lists[i].push_back(c);
          outer[i].push_back(0);
        }
    }
  }
  std::size_t total = 0;
  for (const auto& l : lists)
    total += l.size();
  const CurveLists curves(lists);
  // Every curve of the plane: the meeting points kept as plane points, without
  // a handle each.
  if (curves.planar()) {
    // The intersection first without the crossings far outside the shapes'
    // shared box; where that could change a piece, with all of them.
    if (onlyInside)
      if (auto pieces =
            arrangementOf<PointEuclidean2D>(shapes, question, true, true, false, lists, outer, locators, curves, total))
        return std::move(*pieces);
    // Where a side's cuts merged into one that is not equal to them all, with
    // the chains of every meeting point.
    if (auto pieces = arrangementOf<PointEuclidean2D>(shapes, question, onlyInside, false, false, lists, outer, locators,
                                                      curves, total))
      return std::move(*pieces);
    return *arrangementOf<PointEuclidean2D>(shapes, question, onlyInside, false, true, lists, outer, locators, curves,
                                            total);
  }
  return *arrangementOf<Point2D>(shapes, question, false, false, false, lists, outer, locators, curves, total);
}

// A meeting point shared onto curve a of shape i, with the shape it came from.
template <class Point>
struct SharedMeeting
{
  std::size_t i, a;
  Point p;
  int by;
  char out;
};

// Whether curve (j, b) holds p already, among its points or those this round
// shares onto it.
template <class Point, class Same>
bool holdsAlready(const std::vector<std::vector<std::vector<Point>>>& points,
                  const std::vector<SharedMeeting<Point>>& shared, std::size_t j, std::size_t b, const Point& p,
                  const Same& same)
{
  for (std::size_t y = 0; y < points[j][b].size(); ++y)
    if (same(points[j][b][y].coord(), p.coord()))
      return true;
  for (std::size_t y = 0; y < shared.size(); ++y)
    if (shared[y].i == j && shared[y].a == b && same(shared[y].p.coord(), p.coord()))
      return true;
  return false;
}

// p shared onto curve (j, b): it meets there both the curve it came from and
// the one that met that curve at p.
template <class Point>
void shareOnto(std::vector<SharedMeeting<Point>>& shared, std::size_t j, std::size_t b, const Point& p, int from,
               int by, char out)
{
  shared.push_back({j, b, p, from, out});
  shared.push_back({j, b, p, by, out});
}

// The shared points added to the curves' lists.
template <class Point>
void addShared(const std::vector<SharedMeeting<Point>>& shared, std::vector<std::vector<std::vector<Point>>>& points,
               std::vector<std::vector<std::vector<int>>>& metBy, std::vector<std::vector<std::vector<char>>>* cutsOut)
{
  for (const SharedMeeting<Point>& s : shared) {
    points[s.i][s.a].push_back(s.p);
    metBy[s.i][s.a].push_back(s.by);
    if (cutsOut)
      (*cutsOut)[s.i][s.a].push_back(s.out);
  }
}

// A meeting point of two segments that lies within the tolerance of a third
// segment, which met neither there: the third is cut there too (when it holds
// no point equal to it), so that the stretches of boundaries running within the
// tolerance of each other end at the same points and pass for twins, as a
// shared stretch does. Otherwise a piece ending at such a point and the third
// segment's piece beside it both take the other's boundary for their own and
// both are kept. A segment's points within the tolerance of another lie near
// where the two meet: each pair that met looks only at the stretch of either
// segment within the tolerance of the other's line. wide, where given: the
// points of chains too wide to end at one point are shared on every segment
// that does not hold the very point, equal ones or not, so that the segments
// along each other hold the same points and cut at them alike.
template <class Point>
bool shareNearMeetings(const std::vector<std::vector<PlanarCurve>>& views,
                       const std::vector<std::array<std::size_t, 4>>& metPairs,
                       std::vector<std::vector<std::vector<Point>>>& points,
                       std::vector<std::vector<std::vector<int>>>& metBy,
                       std::vector<std::vector<std::vector<char>>>* cutsOut, const ChainedPoints* wide = nullptr)
{
  if (metPairs.empty())
    return false;
  // Each segment's points by their position along it, and its direction, made
  // when first asked.
  // One flat list of each over every curve of every shape: curve a of shape i
  // at base[i] + a.
  std::vector<std::size_t> base(points.size() + 1, 0);
  std::size_t held = 0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    base[i + 1] = base[i] + points[i].size();
    for (const std::vector<Point>& list : points[i])
      held += list.size();
  }
  // The lists one after the other in one buffer, each at its start and with its
  // length; a list made again after a round is put at the end. A list of a few
  // points is scanned as it stands, a longer one sorted and searched.
  using Along = std::pair<double, std::uint32_t>;
  constexpr std::size_t kScanned = 16;
  std::vector<Along> lists;
  lists.reserve(held);
  std::vector<std::size_t> firstOf(base.back(), 0), sizeOf(base.back(), 0);
  // Whether a segment's list is up to date (its points change as others
  // are shared on it).
  std::vector<char> made(base.back(), 0);
  std::vector<std::optional<QRNReal2D>> units(base.back());
  const auto unitOf = [&](std::size_t i, std::size_t a) -> const QRNReal2D& {
    std::optional<QRNReal2D>& u = units[base[i] + a];
    if (!u) {
      const SegmentEuclidean2D& s = *views[i][a].segment;
      u = (s.endPoint().coord() - s.startPoint().coord()).normalized();
    }
    return *u;
  };
  // The list of a segment as [begin, end); valid until the next list is made.
  const auto alongOf = [&](std::size_t i, std::size_t a) -> std::pair<const Along*, const Along*> {
    const std::size_t at = base[i] + a;
    if (!made[at]) {
      made[at] = 1;
      firstOf[at] = lists.size();
      const QRNReal2D o = views[i][a].segment->startPoint().coord(), u = unitOf(i, a);
      const std::vector<Point>& own = points[i][a];
      for (std::size_t k = 0; k < own.size(); ++k) {
        // Not a point the intersection places outside a shape: the pieces
        // ending there are left out, and the third segment's piece through it,
        // which crosses no boundary of that shape, lies outside it as well.
        if (cutsOut && (*cutsOut)[i][a][k])
          continue;
        const QRNReal2D w = own[k].coord() - o;
        lists.emplace_back(w.x * u.x + w.y * u.y, static_cast<std::uint32_t>(k));
      }
      sizeOf[at] = lists.size() - firstOf[at];
      if (sizeOf[at] > kScanned)
        std::sort(lists.begin() + static_cast<std::ptrdiff_t>(firstOf[at]), lists.end());
    }
    const Along* first = lists.data() + firstOf[at];
    return {first, first + sizeOf[at]};
  };
  using Shared = SharedMeeting<Point>;
  std::vector<Shared> shared;
  // A turn's points near e that e does not hold as they stand, by their
  // position along c: only these ask what this round shares.
  std::vector<Along> near;
  bool any = false;
  // A point shared on lies within the tolerance of the segments it reaches from
  // there too: rounds until none is left to share.
  for (bool more = true; more;) {
    shared.clear();
    for (const auto& pair : metPairs)
      for (const bool turn : {false, true}) {
        const std::size_t i = turn ? pair[1] : pair[0], a = turn ? pair[3] : pair[2];
        const std::size_t j = turn ? pair[0] : pair[1], b = turn ? pair[2] : pair[3];
        const auto [listBegin, listEnd] = alongOf(i, a);
        if (listBegin == listEnd)
          continue;
        const SegmentEuclidean2D& c = *views[i][a].segment;
        const SegmentEuclidean2D& e = *views[j][b].segment;
        // Along c from its start: the distance to e's line is d0 + t k.
        const QRNReal2D o = c.startPoint().coord(), u = unitOf(i, a);
        const QRNReal2D e0 = e.startPoint().coord(), v = unitOf(j, b);
        const double d0 = (o.x - e0.x) * v.y - (o.y - e0.y) * v.x, k = u.x * v.y - u.y * v.x;
        const double reach = 2.0 * tolerance;
        double lo = -std::numeric_limits<double>::max(), hi = std::numeric_limits<double>::max();
        if (std::fabs(k) > 1e-300) {
          lo = std::min((-reach - d0) / k, (reach - d0) / k);
          hi = std::max((-reach - d0) / k, (reach - d0) / k);
        } else if (std::fabs(d0) > reach) {
          continue;
        }
        // Neither list changes before the round's shares are added.
        const std::vector<int>& by = metBy[i][a];
        const std::vector<Point>& own = points[i][a];
        const auto consider = [&](const Along& m) {
          const std::size_t x = m.second;
          // A meeting with e's own shape lies at one of e's joints, which e holds.
          if (by[x] == static_cast<int>(j))
            return;
          const QRNReal2D p = own[x].coord();
          // Well off e's line, or at one of e's ends, which e holds (cheap looks
          // before e's own test: where many curves end at one joint, most points
          // are such ends).
          const QRNReal2D w = p - e0;
          if (std::fabs(w.x * v.y - w.y * v.x) > 1.5 * tolerance || planePointsEqual(e.startPoint().coord(), p) ||
              planePointsEqual(e.endPoint().coord(), p) || !e.contains(planePoint(own[x])))
            return;
          near.push_back(m);
        };
        near.clear();
        if (static_cast<std::size_t>(listEnd - listBegin) > kScanned) {
          for (const Along* it = std::lower_bound(listBegin, listEnd, std::make_pair(lo, 0u));
               it != listEnd && it->first <= hi; ++it)
            consider(*it);
        } else {
          for (const Along* it = listBegin; it != listEnd; ++it)
            if (it->first >= lo && it->first <= hi)
              consider(*it);
          std::sort(near.begin(), near.end());
        }
        for (const Along& m : near) {
          const std::size_t x = m.second;
          const Point& p = own[x];
          const bool exact = wide && wide->inWide(p.coord());
          const auto same = [exact](const QRNReal2D& x, const QRNReal2D& y) {
            return exact ? samePlanePoint(x, y) : planePointsEqual(x, y);
          };
          if (holdsAlready(points, shared, j, b, p, same))
            continue;
          shareOnto(shared, j, b, p, static_cast<int>(i), by[x], cutsOut ? (*cutsOut)[i][a][x] : char(0));
        }
      }
    addShared(shared, points, metBy, cutsOut);
    for (const Shared& s : shared)
      made[base[s.i] + s.a] = 0;
    more = !shared.empty();
    any = any || more;
  }
  return any;
}

// Whether an arc met a curve away from its ends: where arcs and segments meet
// only at ends (a sector's arc at its radii), nothing runs along the arc.
template <class Point>
bool crossesWithin(const ArcEuclidean2D& arc, const std::vector<Point>& met)
{
  const QRNReal2D s = arc.startPoint().coord(), t = arc.endPoint().coord();
  return std::any_of(met.begin(), met.end(), [&](const Point& p) {
    return !planePointsEqual(s, p.coord()) && !planePointsEqual(t, p.coord());
  });
}

// shareNearMeetings among arcs: a meeting point of one arc of a pair that met
// (or of one circle) which lies within the tolerance of the other, which does
// not hold it, is shared onto it. Near-coincident circles otherwise end their
// pieces at the crossings each makes with third circles, and no piece of one
// passes for the twin of the other's. A point farther off the other arc is shared as its
// foot on its own arc, where that arc's pieces end, when the other arc holds
// the foot away from its own cuts and ends: a third circle touching the one
// arc beyond the other's reach cuts both alike.
// ontoArcsOnly: the pairs are a segment and an arc (segment first), and the
// segment's points are shared onto the arc alone: a crossing of two segments
// that an arc runs along within the tolerance otherwise ends their pieces where
// the arc's piece runs on, and the arc's piece and theirs join the same two
// points without passing for twins.
template <class Point>
bool shareAlongArcs(const std::vector<std::vector<PlanarCurve>>& views,
                    const std::vector<std::vector<MaybeBox>>& boxes,
                    const std::vector<std::array<std::size_t, 4>>& arcPairs,
                    std::vector<std::vector<std::vector<Point>>>& points,
                    std::vector<std::vector<std::vector<int>>>& metBy,
                    std::vector<std::vector<std::vector<char>>>* cutsOut, bool ontoArcsOnly = false)
{
  using Shared = SharedMeeting<Point>;
  std::vector<Shared> shared;
  bool any = false;
  for (bool more = true; more;) {
    shared.clear();
    for (const auto& pair : arcPairs)
      for (const bool turn : {false, true}) {
        if (turn && ontoArcsOnly)
          continue;
        const std::size_t i = turn ? pair[1] : pair[0], a = turn ? pair[3] : pair[2];
        const std::size_t j = turn ? pair[0] : pair[1], b = turn ? pair[2] : pair[3];
        const ArcEuclidean2D& e = *views[j][b].arc;
        const QRNReal2D s = e.startPoint().coord(), t = e.endPoint().coord();
        // A point the arc holds lies within the tolerance of it, so within two
        // of its box: the cheap look first.
        const PlaneBox& near = boxes[j][b].box;
        const double m = 2.0 * tolerance;
        for (std::size_t x = 0; x < points[i][a].size(); ++x) {
          const Point& p = points[i][a][x];
          const QRNReal2D& q = p.coord();
          if (q.x < near.x0 - m || q.x > near.x1 + m || q.y < near.y0 - m || q.y > near.y1 + m)
            continue;
          if (metBy[i][a][x] == static_cast<int>(j) || (cutsOut && (*cutsOut)[i][a][x]))
            continue;
          if (planePointsEqual(s, q) || planePointsEqual(t, q))
            continue;
          // A point off e that the own arc holds: that arc's piece ends at the
          // point's foot, which e may hold where the point it stands for lies
          // beyond e's reach.
          Point onto = p;
          if (!e.contains(planePoint(p))) {
            if (!views[i][a].arc)
              continue;
            const ArcEuclidean2D& c = *views[i][a].arc;
            if (!c.contains(planePoint(p)))
              continue;
            double at = 0.0;
            onto = Point(c.projectPoint(planePoint(p), at));
            if (!e.contains(planePoint(onto)))
              continue;
            // Where e would be cut: not beside a cut or an end of its own.
            const QRNReal2D g = e.projectPoint(planePoint(onto), at).coord();
            if (planePointsEqual(s, g) || planePointsEqual(t, g))
              continue;
            bool beside = false;
            for (std::size_t y = 0; !beside && y < points[j][b].size(); ++y)
              beside = planePointsEqual(e.projectPoint(planePoint(points[j][b][y]), at).coord(), g);
            if (beside)
              continue;
          }
          const auto equal = [](const QRNReal2D& u, const QRNReal2D& v) { return planePointsEqual(u, v); };
          if (holdsAlready(points, shared, j, b, onto, equal))
            continue;
          shareOnto(shared, j, b, onto, static_cast<int>(i), metBy[i][a][x], cutsOut ? (*cutsOut)[i][a][x] : char(0));
        }
      }
    addShared(shared, points, metBy, cutsOut);
    more = !shared.empty();
    any = any || more;
  }
  return any;
}

// Where two segments that met both hold the same two points, their stretches
// between them lie within two tolerances of each other; one of them may be cut
// in between at points the other's test does not take for its own (a crossing
// of third shapes shared onto the one segment only). The uncut piece and the
// cut ones then join the same two points without passing for twins, both are
// kept, and the loop walk finds two ways on. The uncut segment is cut at the
// other's points between the two that were shared onto it, within the reach
// of a cut. met: per segment, how many points it held before the sharing.
bool cutBetweenSharedPoints(const std::vector<std::vector<PlanarCurve>>& views,
                            const std::vector<std::array<std::size_t, 4>>& metPairs,
                            std::vector<std::vector<std::vector<PointEuclidean2D>>>& points,
                            std::vector<std::vector<std::vector<int>>>& metBy,
                            std::vector<std::vector<std::vector<char>>>* cutsOut,
                            const std::vector<std::vector<std::size_t>>& met)
{
  std::vector<SharedMeeting<PointEuclidean2D>> shared;
  // The points already shared onto each segment (its place in `shared`), so
  // that asking whether a segment holds a point does not scan every point
  // shared so far.
  std::unordered_map<std::uint64_t, std::vector<std::size_t>> sharedOn;
  const auto key = [](std::size_t i, std::size_t a) { return (static_cast<std::uint64_t>(i) << 32) | a; };
  std::vector<QRNReal2D> common;
  for (const auto& pair : metPairs)
    for (const bool turn : {false, true}) {
      const std::size_t i = turn ? pair[1] : pair[0], a = turn ? pair[3] : pair[2];
      const std::size_t j = turn ? pair[0] : pair[1], b = turn ? pair[2] : pair[3];
      const auto& from = points[i][a];
      const auto& held = points[j][b];
      if (from.size() <= met[i][a] || held.empty())
        continue;
      const SegmentEuclidean2D& e = *views[j][b].segment;
      const SegmentEuclidean2D& f = *views[i][a].segment;
      // The points both segments hold, their ends counted.
      common.clear();
      const auto heldByF = [&](const QRNReal2D& q) {
        if (samePlanePoint(q, f.startPoint().coord()) || samePlanePoint(q, f.endPoint().coord()))
          return true;
        for (const PointEuclidean2D& r : from)
          if (samePlanePoint(q, r.coord()))
            return true;
        return false;
      };
      for (const QRNReal2D& q : {e.startPoint().coord(), e.endPoint().coord()})
        if (heldByF(q))
          common.push_back(q);
      for (const PointEuclidean2D& r : held)
        if (heldByF(r.coord()))
          common.push_back(r.coord());
      std::sort(common.begin(), common.end(),
                [](const QRNReal2D& x, const QRNReal2D& y) { return x.x < y.x || (x.x == y.x && x.y < y.y); });
      common.erase(std::unique(common.begin(), common.end(), samePlanePoint), common.end());
      if (common.size() < 2)
        continue;
      const PointEuclidean2D e0 = e.startPoint(), e1 = e.endPoint();
      const QRNReal2D u = (e1.coord() - e0.coord()).normalized();
      const double length = e.length();
      const auto isCommon = [&](const QRNReal2D& q) {
        return std::binary_search(common.begin(), common.end(), q, [](const QRNReal2D& x, const QRNReal2D& y) {
          return x.x < y.x || (x.x == y.x && x.y < y.y);
        });
      };
      for (std::size_t x = met[i][a]; x < from.size(); ++x) {
        if (metBy[i][a][x] == static_cast<int>(j) || (cutsOut && (*cutsOut)[i][a][x]))
          continue;
        const PointEuclidean2D& p = from[x];
        const double t = cutPosition(p.coord(), e0.coord(), u, length);
        if (t <= 0.0 || planePointsEqual(e0.coord(), p.coord()) || planePointsEqual(e1.coord(), p.coord()))
          continue;
        // e's cuts on either side of p, and whether e holds p already.
        QRNReal2D lo = e0.coord(), hi = e1.coord();
        double tl = 0.0, th = 1.0;
        bool has = false;
        for (std::size_t y = 0; !has && y < held.size(); ++y) {
          has = planePointsEqual(held[y].coord(), p.coord());
          const double ty = cutPosition(held[y].coord(), e0.coord(), u, length);
          if (ty <= 0.0)
            continue;
          if (ty <= t && ty >= tl) {
            tl = ty;
            lo = held[y].coord();
          }
          if (ty >= t && ty <= th) {
            th = ty;
            hi = held[y].coord();
          }
        }
        if (!has)
          if (const auto on = sharedOn.find(key(j, b)); on != sharedOn.end())
            for (const std::size_t y : on->second)
              if ((has = planePointsEqual(shared[y].p.coord(), p.coord())))
                break;
        if (has || !isCommon(lo) || !isCommon(hi))
          continue;
        const char out = cutsOut ? (*cutsOut)[i][a][x] : 0;
        std::vector<std::size_t>& onThis = sharedOn[key(j, b)];
        onThis.push_back(shared.size());
        shared.push_back({j, b, p, static_cast<int>(i), out});
        onThis.push_back(shared.size());
        shared.push_back({j, b, p, metBy[i][a][x], out});
      }
    }
  addShared(shared, points, metBy, cutsOut);
  return !shared.empty();
}

// A segment whose end its chain moves runs, as its pieces do, on a line up to
// the chain's width off its own. Where that line passes a corner of a segment it
// met on the other side than the segment itself does, well off the segment
// (no meeting there) yet within the tolerance of the moved line, the uncut
// piece takes its side of the other shape from the moved line and the corner's
// side beside it from the segment's own: their labels disagree and both are
// left out. The segment is cut at the corner, as a meeting there would cut it,
// and the two pass for twins.
bool cutAtCornersNearMovedSides(const std::vector<std::vector<PlanarCurve>>& views,
                                const std::vector<std::array<std::size_t, 4>>& metPairs,
                                std::vector<std::vector<std::vector<PointEuclidean2D>>>& points,
                                std::vector<std::vector<std::vector<int>>>& metBy,
                                std::vector<std::vector<std::vector<char>>>* cutsOut, const ChainedPoints& chains)
{
  std::vector<SharedMeeting<PointEuclidean2D>> shared;
  const auto equal = [](const QRNReal2D& u, const QRNReal2D& v) { return planePointsEqual(u, v); };
  const auto leftOf = [](const QRNReal2D& o, const QRNReal2D& q, const QRNReal2D& p) {
    const QRNReal2D u = q - o, w = p - o;
    return u.x * w.y - u.y * w.x > 0.0;
  };
  for (const auto& pair : metPairs)
    for (const bool turn : {false, true}) {
      const std::size_t i = turn ? pair[1] : pair[0], a = turn ? pair[3] : pair[2];
      const std::size_t j = turn ? pair[0] : pair[1], b = turn ? pair[2] : pair[3];
      const SegmentEuclidean2D& e = *views[j][b].segment;
      const PointEuclidean2D start = e.startPoint(), end = e.endPoint();
      const PointEuclidean2D from = chains.of(start), to = chains.of(end);
      if (samePlanePoint(from.coord(), start.coord()) && samePlanePoint(to.coord(), end.coord()))
        continue;
      const SegmentEuclidean2D moved(from, to);
      const SegmentEuclidean2D& c = *views[i][a].segment;
      for (const PointEuclidean2D& corner : {c.startPoint(), c.endPoint()}) {
        const PointEuclidean2D p = chains.of(corner);
        if (leftOf(start.coord(), end.coord(), p.coord()) == leftOf(from.coord(), to.coord(), p.coord()) ||
            planePointsEqual(p.coord(), from.coord()) || planePointsEqual(p.coord(), to.coord()) || e.contains(p) ||
            !moved.contains(p) || holdsAlready(points, shared, j, b, p, equal))
          continue;
        shared.push_back({j, b, p, static_cast<int>(i), char(0)});
      }
    }
  addShared(shared, points, metBy, cutsOut);
  return !shared.empty();
}

// The room a curve's lists of meeting points get when the first ones come.
constexpr std::size_t kFirstMeetings = 8;

// Pairs of curves from which on far crossings are left out.
constexpr std::size_t kFarSkipPairs = 1024;

// skipFar (the intersection of plane curves): without the crossings of pairs
// of segments that lie farther outside the shapes' shared box than any piece
// end the intersection makes (OutsideAShape would place them outside by that
// box alone, nothing asked); none where that could change a piece: near
// meetings shared or chained, or a segment left with too few cuts.
// chainCuts: the chains looked for among all the meeting points, as where near
// meetings were shared; without, none where a segment's cuts merged into one
// that is not equal to all of them.
template <class Point>
std::optional<std::vector<ArrangementPiece>> arrangementOf(const IShape2DList& shapes, SideQuestion question,
                                                           bool onlyInside, bool skipFar, bool chainCuts,
                                                           const std::vector<std::vector<Curve2D>>& lists,
                                                           const std::vector<std::vector<char>>& outer,
                                                           const std::vector<RegionLocator>& locators,
                                                           const CurveLists& curves, std::size_t total)
{
  // The pairs in the order of the shapes, then of the first shape's curves, then
  // of the second's: the order in which their points join the curves' lists.
  // The plane boxes twice as near as the test below asks: the same pairs pass
  // it, fewer are walked.
  const std::vector<std::tuple<int, int, int, int>> pairs = curves.laterPairs(4.0 * tolerance);
  std::vector<std::vector<MaybeBox>> curveBoxes(lists.size());
  std::vector<std::vector<PlanarCurve>> views(lists.size());
  for (std::size_t i = 0; i < lists.size(); ++i) {
    curveBoxes[i].reserve(lists[i].size());
    views[i].reserve(lists[i].size());
    for (const Curve2D& c : lists[i]) {
      curveBoxes[i].push_back(maybeBoxOf(c));
      views[i].push_back(planarCurveOf(c));
    }
  }
  std::vector<std::vector<std::vector<Point>>> points(lists.size());
  // The shape each meeting point came from.
  std::vector<std::vector<std::vector<int>>> metBy(lists.size());
  // How many pairs each curve is in (curve a of shape i at curveBase[i] + a): most
  // pairs that pass the box test below meet once, so a curve's lists get that
  // much room with their first points (a side crossed by many others is not
  // moved again and again).
  std::vector<std::size_t> curveBase(lists.size() + 1, 0);
  for (std::size_t i = 0; i < lists.size(); ++i) {
    points[i].resize(lists[i].size());
    metBy[i].resize(lists[i].size());
    curveBase[i + 1] = curveBase[i] + lists[i].size();
  }
  std::vector<std::uint32_t> pairCount(curveBase.back(), 0);
  for (const auto& pair : pairs) {
    ++pairCount[curveBase[static_cast<std::size_t>(std::get<0>(pair))] + static_cast<std::size_t>(std::get<2>(pair))];
    ++pairCount[curveBase[static_cast<std::size_t>(std::get<1>(pair))] + static_cast<std::size_t>(std::get<3>(pair))];
  }
  const auto roomFor = [&](std::size_t k, std::size_t c, std::size_t found) {
    return std::max<std::size_t>({found, kFirstMeetings, pairCount[curveBase[k] + c]});
  };
  // For the intersection: whether each meeting point lies outside a shape.
  std::optional<OutsideAShape> outside;
  std::vector<std::vector<std::vector<char>>> cutsOut;
  // Where far crossings are left out: each segment's part near the shared
  // box, and whether a crossing of the segment was left out.
  std::vector<std::vector<std::optional<PlaneBox>>> nearParts;
  std::vector<std::vector<char>> trimmed;
  bool skipped = false;
  if constexpr (std::is_same_v<Point, PointEuclidean2D>)
    if (onlyInside) {
      outside.emplace(shapes, locators);
      cutsOut.resize(lists.size());
      for (std::size_t i = 0; i < lists.size(); ++i)
        cutsOut[i].resize(lists[i].size());
      // Worth it among many pairs only: where it cannot be, the call is made
      // again with every crossing.
      skipFar = skipFar && pairs.size() >= kFarSkipPairs;
      if (skipFar) {
        nearParts.resize(lists.size());
        trimmed.resize(lists.size());
        for (std::size_t i = 0; i < lists.size(); ++i) {
          trimmed[i].assign(lists[i].size(), 0);
          for (const PlanarCurve& view : views[i])
            nearParts[i].push_back(view.segment ? outside->nearPart(*view.segment) : std::nullopt);
        }
      }
    }
  // The pairs of segments, of arcs, and of a segment and an arc crossing away
  // from the arc's ends that met, and whether an end of one lay on the other
  // near an end it does not equal.
  std::vector<std::array<std::size_t, 4>> metPairs, arcPairs, segmentArcPairs;
  // At most one a pair: where many meet, not moved again and again.
  metPairs.reserve(pairs.size());
  bool nearEnd = false;
  // Crossings left out that join two ends in a chain.
  std::vector<QRNReal2D> bridges;
  // In lists with arcs, per curve: 1 where it is a side of a pair one of which
  // takes a point of the other for its end, 2 where it comes near such a side.
  std::vector<std::vector<char>> nearSides;
  bool withArcs = false;
  for (const std::vector<PlanarCurve>& list : views)
    for (const PlanarCurve& view : list)
      withArcs = withArcs || view.arc;
  // One buffer for every pair's points.
  std::vector<Point> found;
  // Whether two arcs of one circle met: only then may any piece pass for a
  // loose twin. Where arcs of circles a few tolerances apart met (arcPairs),
  // they run within the tolerance of each other between their crossings, and
  // an arc piece from a crossing to a corner of its own may pass for the other
  // arc's piece there, as in the two-shape classification.
  bool oneCircleArcs = false;
  for (const auto& pair : pairs) {
    const std::size_t i = static_cast<std::size_t>(std::get<0>(pair)), j = static_cast<std::size_t>(std::get<1>(pair));
    const std::size_t a = static_cast<std::size_t>(std::get<2>(pair)), b = static_cast<std::size_t>(std::get<3>(pair));
    const Curve2D& ca = lists[i][a];
    const Curve2D& cb = lists[j][b];
    const MaybeBox& ba = curveBoxes[i][a];
    const MaybeBox& bb = curveBoxes[j][b];
    if (ba.plane && bb.plane ? !planeBoxesMeet(ba.box, bb.box, 2.0 * tolerance)
                             : !ca.getBoundingBox().overlaps(cb.getBoundingBox(), -1.0))
      continue;
    const PlanarCurve& pa = views[i][a];
    const PlanarCurve& pb = views[j][b];
    found.clear();
    if (pa.segment && pb.segment) {
      if (!pa.segment->getBoundingBox().overlaps(pb.segment->getBoundingBox(), -1.0))
        continue;
      if constexpr (std::is_same_v<Point, PointEuclidean2D>)
        if (skipFar && !nearEnd && OutsideAShape::meetFarOut(nearParts[i][a], nearParts[j][b]) &&
            onlyAClearCrossing(*pa.segment, *pb.segment)) {
          trimmed[i][a] = trimmed[j][b] = 1;
          skipped = true;
          continue;
        }
      // Among arcs, each pair's own answer: its sides are where chains are
      // looked for. A crossing beside a held corner is kept only where no arc
      // is in the list: among arcs that has turned right results into throws.
      bool pairNearEnd = false;
      sideMeetings(*pa.segment, *pb.segment, found, withArcs ? &pairNearEnd : &nearEnd, &bridges, !withArcs);
      if (pairNearEnd) {
        nearEnd = true;
        if (nearSides.empty()) {
          nearSides.resize(views.size());
          for (std::size_t k = 0; k < views.size(); ++k)
            nearSides[k].assign(views[k].size(), 0);
        }
        nearSides[i][a] = nearSides[j][b] = 1;
      }
      // Chains will be looked for among all the meeting points.
      if (skipped && nearEnd)
        return std::nullopt;
    } else if (pa.straight() && pb.straight()) {
      found = straightMeetings<Point>(pa, pb, &nearEnd);
    } else if (std::is_same_v<Point, PointEuclidean2D> && (pa.segment || pa.arc) && (pb.segment || pb.arc)) {
      appendAs(curveIntersectionPoints(ca, cb), found);
      planeEndsLyingOn(pb, pa, found);
      planeEndsLyingOn(pa, pb, found);
    } else {
      std::vector<Point2D> met = curveIntersectionPoints(ca, cb);
      for (const Point2D& p : {cb.startPoint(), cb.endPoint()})
        if (ca.contains(p))
          met.push_back(p);
      for (const Point2D& p : {ca.startPoint(), ca.endPoint()})
        if (cb.contains(p))
          met.push_back(p);
      found = pointsAs<Point>(std::move(met));
    }
    if constexpr (std::is_same_v<Point, PointEuclidean2D>)
      if (outside) {
        // Each meeting point asked once, for both curves.
        outside->setOwn(static_cast<int>(i), static_cast<int>(j));
        if (!found.empty())
          for (const auto& [k, c] : {std::pair(i, a), std::pair(j, b)})
            if (cutsOut[k][c].empty())
              cutsOut[k][c].reserve(roomFor(k, c, found.size()));
        for (const Point& p : found) {
          const char out = (*outside)(p.coord()) ? 1 : 0;
          cutsOut[i][a].push_back(out);
          cutsOut[j][b].push_back(out);
        }
      }
    // A curve meets a few others: room for a few points at once, not one
    // reallocation for each pair that adds some.
    if (!found.empty())
      for (const auto& [k, c] : {std::pair(i, a), std::pair(j, b)}) {
        const std::size_t room = roomFor(k, c, found.size());
        if (points[k][c].empty())
          points[k][c].reserve(room);
        if (metBy[k][c].empty())
          metBy[k][c].reserve(room);
      }
    // Two curves of a pair are two lists: each gets the points in their order.
    for (const Point& p : found) {
      points[i][a].push_back(p);
      points[j][b].push_back(p);
      metBy[i][a].push_back(static_cast<int>(j));
      metBy[j][b].push_back(static_cast<int>(i));
    }
    if constexpr (std::is_same_v<Point, PointEuclidean2D>)
      if (pa.arc && pb.arc && (oneCircle(*pa.arc, *pb.arc) || (!found.empty() && nearCircles(*pa.arc, *pb.arc)))) {
        // Each arc cut where the other ends off it (oneCircleEnds): the foot
        // lies on its own arc alone. Where each ends off the other, no end of
        // one meets the other's and their pieces pass for no twins: both are
        // also cut where they cross (oneCircleCrossings), where they meet.
        // Where an end lies on the other arc, the pieces from there are loose
        // twins, which a cut between would part. A whole circle and an arc of
        // a nearby one that met: circleAtNearArcEnds.
        const bool one = oneCircle(*pa.arc, *pb.arc);
        oneCircleArcs = oneCircleArcs || one;
        std::vector<Point2D> feet[2];
        if (one) {
          oneCircleEnds(*pa.arc, *pb.arc, feet[0]);
          oneCircleEnds(*pb.arc, *pa.arc, feet[1]);
        } else {
          circleAtNearArcEnds(*pa.arc, *pb.arc, feet[0]);
          circleAtNearArcEnds(*pb.arc, *pa.arc, feet[1]);
        }
        if (one && !feet[0].empty() && !feet[1].empty()) {
          std::vector<Point2D> crossings;
          oneCircleCrossings(*pa.arc, *pb.arc, crossings);
          for (std::vector<Point2D>& own : feet)
            own.insert(own.end(), crossings.begin(), crossings.end());
        }
        for (const auto& [k, c, own, by] : {std::tuple(i, a, &feet[0], j), std::tuple(j, b, &feet[1], i)})
          for (const Point2D& f : *own) {
            points[k][c].push_back(f.toEuclidean());
            metBy[k][c].push_back(static_cast<int>(by));
            if (outside)
              cutsOut[k][c].push_back((*outside)(f.coord()) ? 1 : 0);
          }
      }
    if constexpr (std::is_same_v<Point, PointEuclidean2D>) {
      if (!found.empty() && pa.segment && pb.segment)
        metPairs.push_back({i, j, a, b});
      // Arcs of one circle pair up even where they met nowhere (overlying
      // arcs meet only where an end lies on the other): a third circle's
      // crossing on one lies within the tolerance of the other too.
      else if (pa.arc && pb.arc && (!found.empty() || oneCircle(*pa.arc, *pb.arc)))
        arcPairs.push_back({i, j, a, b});
      else if (pa.segment && pb.arc && crossesWithin(*pb.arc, found))
        segmentArcPairs.push_back({i, j, a, b});
      else if (pa.arc && pb.segment && crossesWithin(*pa.arc, found))
        segmentArcPairs.push_back({j, i, b, a});
    }
  }
  // A segment that lost crossings and holds no cut of its own is left whole
  // by its cuts, where all of them would have cut it.
  if constexpr (std::is_same_v<Point, PointEuclidean2D>)
    if (skipped)
      for (std::size_t i = 0; i < lists.size(); ++i)
        for (std::size_t a = 0; a < lists[i].size(); ++a) {
          if (!trimmed[i][a])
            continue;
          const SegmentEuclidean2D& segment = *views[i][a].segment;
          const QRNReal2D start = segment.startPoint().coord();
          const QRNReal2D u = (segment.endPoint().coord() - start).normalized();
          if (std::none_of(points[i][a].begin(), points[i][a].end(), [&](const Point& p) {
                return cutPosition(p.coord(), start, u, segment.length()) > 0.0;
              }))
            return std::nullopt;
        }
  // Chains arise where boundaries run within the tolerance of each other: near
  // meetings are shared there, or an end lies near an end it does not equal.
  std::optional<ChainedPoints> chains;
  if constexpr (std::is_same_v<Point, PointEuclidean2D>) {
    // How many points each segment held before the sharing.
    std::vector<std::vector<std::size_t>> met;
    if (!metPairs.empty()) {
      met.resize(points.size());
      for (std::size_t i = 0; i < points.size(); ++i) {
        met[i].reserve(points[i].size());
        for (const auto& list : points[i])
          met[i].push_back(list.size());
      }
    }
    const bool amongArcs = shareAlongArcs(views, curveBoxes, arcPairs, points, metBy, outside ? &cutsOut : nullptr);
    const bool alongArcs =
      shareAlongArcs(views, curveBoxes, segmentArcPairs, points, metBy, outside ? &cutsOut : nullptr, true) || amongArcs;
    if (shareNearMeetings(views, metPairs, points, metBy, outside ? &cutsOut : nullptr) || nearEnd || alongArcs ||
        chainCuts) {
      // Chains are found among all the meeting points.
      if (skipped)
        return std::nullopt;
      // The curves near such sides join them.
      if (!nearSides.empty())
        for (const auto& pair : pairs) {
          joinNearSide(nearSides[static_cast<std::size_t>(std::get<0>(pair))][static_cast<std::size_t>(std::get<2>(pair))],
                       nearSides[static_cast<std::size_t>(std::get<1>(pair))][static_cast<std::size_t>(std::get<3>(pair))]);
        }
      const std::vector<std::vector<char>>* near = nearSides.empty() ? nullptr : &nearSides;
      chains = ChainedPoints::among(views, points, bridges, alongArcs, near);
      if (chains->anyWide() && shareNearMeetings(views, metPairs, points, metBy, outside ? &cutsOut : nullptr, &*chains))
        chains = ChainedPoints::among(views, points, bridges, alongArcs, near);
      if (!met.empty() && cutBetweenSharedPoints(views, metPairs, points, metBy, outside ? &cutsOut : nullptr, met))
        chains = ChainedPoints::among(views, points, bridges, alongArcs, near);
      if (!chains->empty() && cutAtCornersNearMovedSides(views, metPairs, points, metBy, outside ? &cutsOut : nullptr, *chains))
        chains = ChainedPoints::among(views, points, bridges, alongArcs, near);
      if (chains->empty())
        chains.reset();
    }
  }
  const double quasi = 10.0 * tolerance;
  CarriedSides carried(shapes.size(), question == SideQuestion::Intersection);
  // Statuses go on over joints among boundaries of segments only, where no
  // crossing was left out (the intersection's far ones).
  bool carryOverJoints = question != SideQuestion::Intersection;
  for (std::size_t i = 0; i < views.size() && carryOverJoints; ++i)
    for (const PlanarCurve& view : views[i])
      carryOverJoints = carryOverJoints && view.segment != nullptr;
  ShapeCandidates candidates(shapes, locators);
  std::vector<ArrangementPiece> result;
  std::vector<MaybeBox> boxes;
  // Box2D handles only for pieces off the plane (a default Box2D costs a heap
  // block): the others stand for the one empty box.
  const Box2D noBox;
  std::vector<std::optional<Box2D>> handleBoxes;
  std::vector<std::pair<QRNReal2D, QRNReal2D>> pieceCorners;
  // Per piece, the shapes whose side the prepared tests left open, and those
  // its coincident twins settled.
  std::vector<std::vector<int>> undecided, settled;
  std::vector<int> origins;
  // The ends of the pieces: coordinates for those of the plane kinds (endAt
  // -1), else the end points in `ends` at endAt.
  std::vector<std::pair<Point2D, Point2D>> ends;
  std::vector<std::pair<QRNReal2D, QRNReal2D>> endXY;
  std::vector<int> endAt;
  // About one cell a piece: the curves and their meeting points.
  std::size_t expected = total;
  for (const auto& list : points)
    for (const auto& cuts : list)
      expected += cuts.size();
  // Lists of plane segments, polylines and arcs only find twins by their ends.
  bool byEndsOnly = true;
  for (std::size_t i = 0; i < lists.size(); ++i)
    for (std::size_t a = 0; a < lists[i].size(); ++a)
      byEndsOnly = byEndsOnly && curveBoxes[i][a].plane && (views[i][a].straight() || views[i][a].arc);
  const std::vector<std::vector<Curve2D>> noLists;
  PieceIndex index(byEndsOnly ? noLists : lists, expected);
  std::vector<std::vector<PlaneBox>> planeBoxes;
  if (byEndsOnly) {
    planeBoxes.reserve(curveBoxes.size());
    for (const auto& list : curveBoxes) {
      planeBoxes.emplace_back();
      planeBoxes.back().reserve(list.size());
      for (const MaybeBox& b : list)
        planeBoxes.back().push_back(b.box);
    }
  }
  EndIndex endIndex(planeBoxes, expected);
  result.reserve(expected);
  boxes.reserve(expected);
  handleBoxes.reserve(expected);
  pieceCorners.reserve(expected);
  undecided.reserve(expected);
  settled.reserve(expected);
  origins.reserve(expected);
  endXY.reserve(expected);
  endAt.reserve(expected);
  // Per piece, whether its sets are whole; the twins' word on pieces whose
  // walk stopped short, in the order it came (piece, shape, on the left).
  std::vector<char> whole;
  whole.reserve(expected);
  std::vector<std::tuple<std::size_t, int, bool>> later;
  std::vector<char> outerOf;
  outerOf.reserve(expected);
  int witness = -1;
  const auto settle = [&](std::size_t k, int shape, bool onLeft) {
    if (!whole[k]) {
      later.emplace_back(k, shape, onLeft);
      return;
    }
    ArrangementPiece& e = result[k];
    for (ShapeIndices* side : {&e.leftShapes, &e.rightShapes})
      side->erase(std::remove(side->begin(), side->end(), shape), side->end());
    (onLeft ? e.leftShapes : e.rightShapes).push_back(shape);
    settled[k].push_back(shape);
  };
  // A twin from the piece's own shape that finds the shape on the other side
  // of it: the two sides of a corner narrower than the tolerance, both cut at
  // one point beside them, run back and forth between that point and the
  // corner. The shape lies on both sides, the others' side tests there lie a
  // tolerance or so from their boundaries and may differ across it, and the
  // one piece stands for two that a loop would have to run out and back: its
  // sides become one set, and no Boolean keeps it.
  std::vector<std::size_t> spikes;
  // Each curve's pieces in turn.
  std::vector<Curve2D> curvePieces;
  SegmentCuts segmentCuts;
  const auto markSpike = [&](std::size_t k, int shape, bool onLeft) {
    const ShapeIndices& side = onLeft ? result[k].leftShapes : result[k].rightShapes;
    if (std::find(side.begin(), side.end(), shape) == side.end())
      spikes.push_back(k);
  };
  constexpr std::uint32_t kNoTwin = std::numeric_limits<std::uint32_t>::max();
  // Where a loose twin went, the shape's next piece starts at the twin's end
  // instead: the end it was to start at, the twin's.
  std::optional<std::pair<QRNReal2D, QRNReal2D>> nextStart;
  // Where a loose twin's circle ran on past its end by a stub the twin's
  // shape's short piece stands for (runsOnByStub), the next piece is that
  // stub, moved onto its own end (nextStart): it goes.
  bool stubGoes = false;
  // The pieces kept before loose twins, with the ends they move to once their
  // sides are known: the side tests ask the segment as it lay among the shapes.
  struct MovedEnd
  {
    std::size_t k;
    QRNReal2D to;
    bool end;
  };
  std::vector<MovedEnd> movedEnds;
  // The arcs cut short of their loose twin's start (cutShort in looseTwin):
  // the twin, the arc's shape and its start.
  struct CutShortStart
  {
    std::uint32_t twin;
    std::size_t shape;
    QRNReal2D at;
  };
  std::vector<CutShortStart> cutShortStarts;
  // The piece of twin k's shape from `from` to `to`, its own way, that `fits`;
  // kNoTwin where there is none.
  const auto pieceOfTwinShape = [&](std::uint32_t k, const QRNReal2D& from, const QRNReal2D& to, const auto& fits) {
    for (const std::uint32_t m : endIndex.near(from, from, false))
      if (m != k && origins[m] == origins[k] && whole[m] && planePointsEqual(endXY[m].first, from) &&
          planePointsEqual(endXY[m].second, to) && fits(result[m].piece))
        return m;
    return kNoTwin;
  };
  // The short piece of twin k's shape from `from` to `to`, its own way.
  const auto bridgeOf = [&](std::uint32_t k, const QRNReal2D& from, const QRNReal2D& to) {
    return pieceOfTwinShape(k, from, to, isQuasiShort);
  };
  // The earlier piece of another shape that piece (pi of count of curve a of
  // shape i, ends s0 to s1) is the loose twin of (looseEnds), as in the
  // two-shape classification: its neighbours on its loop must reach the
  // twin's ends, as plane segments do moved there, unless the ends pass for
  // one point already. The piece kept just before moves now, the next one
  // when it comes. Refused where a neighbour is not known to be a plane
  // segment (or, before it, the same arc cut short), where another shape's
  // piece starts or ends at the piece's own end, where the piece kept before
  // is refused (keptBeforeAllows) or would pass for another.
  // A plane segment or arc with no pair of ends meeting may pass for the twin
  // of another by both ends (looseAtBothEnds) where the twin's shape joins this
  // one's on at both: the piece before went as the twin of the one ending at
  // the twin's start (`previous`), and the twin's shape goes on from a point
  // both the twin's end and the piece's pass for. Nothing moves there.
  // Where `bridgedStart`, only a twin whose end is the piece's and whose start
  // a bridge joins to the piece's start may pass.
  const auto looseTwin = [&](std::size_t i, std::size_t a, std::size_t pi, std::size_t count, const Curve2D& piece,
                             const PlanarCurve& pieceView, const MaybeBox& pieceBox, std::uint32_t previous,
                             const QRNReal2D& s0, const QRNReal2D& s1, bool& along, std::uint32_t (&bridges)[2],
                             bool bridgedStart) {
    std::uint32_t found = kNoTwin;
    // Pieces with one pair of ends passing for one point whose other pair
    // looseEnds refuses (each with whether the starts meet): asked for a
    // bridge once the index's answer is read, where no loose twin is.
    std::vector<std::pair<std::uint32_t, bool>> bridgeable;
    // Pieces an arc with no pair of ends passing for one point may still be
    // the twin of (bridgedAlong, or looseAtBothEnds where no bridge is): asked
    // once the index's answer is read too.
    std::vector<std::uint32_t> apartArcs;
    bool byBothEnds = false;
    // Not a piece whose walk stopped short: the operation leaves it out, and
    // neighbours moved onto its ends would miss the pieces kept beside it.
    for (const std::uint32_t k : endIndex.near(s0, s1, false)) {
      if (k >= found || origins[k] == static_cast<int>(i) || !whole[k])
        continue;
      const QRNReal2D& e0 = endXY[k].first;
      const QRNReal2D& e1 = endXY[k].second;
      const bool startsMeet = planePointsEqual(s0, e0), endsMeet = planePointsEqual(s1, e1);
      const bool oneMeets = startsMeet || endsMeet || planePointsEqual(s1, e0);
      if (!oneMeets && pieceView.arc) {
        if (lengthsClose(result[k].piece, piece))
          apartArcs.push_back(k);
        continue;
      }
      if ((startsMeet && endsMeet) ||
          (!oneMeets && !(pieceView.segment && boxesAlike(boxes[k], pieceBox, 2.0 * tolerance))))
        continue;
      const Curve2D& existing = result[k].piece;
      if (!lengthsClose(existing, piece))
        continue;
      bool looseAlong = startsMeet || endsMeet;
      if (bridgedStart && !(endsMeet && !startsMeet))
        continue;
      if (!bridgedStart &&
          (oneMeets ? looseEnds(existing, piece, startsMeet, endsMeet) : looseAtBothEnds(existing, piece, looseAlong))) {
        if (existing.quasiEquals(piece, quasi)) {
          found = k;
          along = looseAlong;
          byBothEnds = !oneMeets;
        }
      } else if (startsMeet != endsMeet && piece.length() > 10.0 * tolerance &&
                 existing.quasiEquals(piece, quasi)) {
        bridgeable.emplace_back(k, startsMeet);
      }
    }
    for (const auto& [k, startsMeet] : bridgeable) {
      const auto [from, to] = bridgeSpan(s0, s1, endXY[k].first, endXY[k].second, startsMeet);
      if (found == kNoTwin && bridgeOf(k, from, to) != kNoTwin) {
        found = k;
        along = true;
      }
    }
    for (const std::uint32_t k : apartArcs) {
      const Curve2D& existing = result[k].piece;
      if (found == kNoTwin &&
          bridgedAlong(
            existing, piece, [&] { return bridgeOf(k, s0, endXY[k].first) != kNoTwin; },
            [&] { return bridgeOf(k, endXY[k].second, s1) != kNoTwin; }) &&
          existing.quasiEquals(piece, quasi)) {
        found = k;
        along = true;
      }
    }
    // Else arcs of one circle offset by a tolerance or so, both pairs of ends
    // that far apart, running one way: twins as such segments are, where the
    // twin's shape turns onto a plane segment at its end, as the piece's next
    // one moved there does. Where the twin's circle goes on instead (a disc's
    // round a sector's arc), the loops left a hole or a notch by corners within
    // the tolerance of the circle: both arcs stay.
    const auto turnsAtEnd = [&](std::uint32_t k) {
      return k + 1 < result.size() && origins[k + 1] == origins[k] &&
             planePointsEqual(endXY[k + 1].first, endXY[k].second) && planeSegment(result[k + 1].piece);
    };
    for (const std::uint32_t k : apartArcs) {
      const Curve2D& existing = result[k].piece;
      bool looseAlong = false;
      if (found == kNoTwin && planarCurveOf(existing).arc && looseAtBothEnds(existing, piece, looseAlong) &&
          looseAlong && turnsAtEnd(k) && existing.quasiEquals(piece, quasi)) {
        found = k;
        along = true;
        byBothEnds = true;
      }
    }
    if (found == kNoTwin)
      return kNoTwin;
    const QRNReal2D to0 = along ? endXY[found].first : endXY[found].second;
    const QRNReal2D to1 = along ? endXY[found].second : endXY[found].first;
    const std::vector<Curve2D>& list = lists[i];
    const Curve2D* before = pi > 0 ? &list[a]
                            : a > 0 && list[a - 1].endPoint().equals(list[a].startPoint()) ? &list[a - 1]
                                                                                          : nullptr;
    // The loop's last piece is followed by its first, kept already: that one
    // moves instead of the next.
    const bool lastOfLoop =
      pi + 1 == count && (a + 1 == list.size() || !list[a + 1].startPoint().equals(list[a].endPoint()));
    std::size_t loopStart = a;
    while (lastOfLoop && loopStart > 0 && list[loopStart - 1].endPoint().equals(list[loopStart].startPoint()))
      --loopStart;
    const bool closesLoop = lastOfLoop && list[loopStart].startPoint().equals(list[a].endPoint());
    const Curve2D* after = pi + 1 < count ? &list[a]
                           : a + 1 < list.size() && list[a + 1].startPoint().equals(list[a].endPoint()) ? &list[a + 1]
                           : closesLoop ? &list[loopStart]
                                        : nullptr;
    const std::size_t afterCurve = !after || pi + 1 < count              ? list.size()
                                   : a + 1 < list.size() && after == &list[a + 1] ? a + 1
                                                                                  : loopStart;
    // Whether this shape's next curve is cut at a point that `at`.
    const auto nextCutWhere = [&](const auto& at) {
      return afterCurve < list.size() &&
             std::any_of(points[i][afterCurve].begin(), points[i][afterCurve].end(),
                         [&](const auto& q) { return at(q.coord()); });
    };
    // This shape's next curve is cut at a point both the piece's end and p
    // pass for.
    const auto nextCutAt = [&](const QRNReal2D& p) {
      return nextCutWhere([&](const QRNReal2D& q) { return planePointsEqual(q, s1) && planePointsEqual(q, p); });
    };
    // Another shape's piece at the piece's own end: that end is a point of
    // both. A piece ending there is followed on its loop by one starting there.
    const auto heldByOthers = [&](const QRNReal2D& p) {
      for (const std::uint32_t m : endIndex.near(p, p, false))
        if (m != found && origins[m] != static_cast<int>(i) &&
            (planePointsEqual(endXY[m].first, p) || planePointsEqual(endXY[m].second, p)))
          return true;
      return false;
    };
    // Where a bridge joins the piece's end to the twin's, the piece runs
    // along it as along the twin, and nothing need move.
    const auto bridge = [&](const QRNReal2D& from, const QRNReal2D& to) { return bridgeOf(found, from, to); };
    bridges[0] = planePointsEqual(to0, s0) ? kNoTwin : along ? bridge(s0, to0) : bridge(to0, s0);
    bridges[1] = planePointsEqual(to1, s1) ? kNoTwin : along ? bridge(to1, s1) : bridge(s1, to1);
    const std::size_t k = result.size() - 1;
    const bool keptBefore = !result.empty() && origins[k] == static_cast<int>(i);
    const bool endsAtStart = keptBefore && planePointsEqual(endXY[k].second, s0);
    // An arc cut a tolerance or two short of the twin's start (at that start's
    // foot on it), its piece up to the cut kept just before: the circle goes
    // on along the twin from there, nothing moves, and the two ends are
    // settled among the kept pieces as other ends that near are. A third
    // shape's arc starting where such an arc did goes as the same twin so: the
    // piece it would have paired with there went as that twin already.
    bool followsCutShort = false;
    for (const CutShortStart& c : cutShortStarts)
      followsCutShort =
        followsCutShort || (c.shape != i && c.twin == found && planePointsEqual(c.at, s0));
    const bool cutShort =
      planarCurveOf(piece).arc && ((pi > 0 && endsAtStart && !heldByOthers(s0)) || followsCutShort);
    // A side starting where its own arc ends, its twin where an arc of a
    // nearby circle ends a tolerance or two away: both arcs run on to their
    // corners, no segment before can move, and the kept pieces settle the two
    // ends as they do cutShort's. Of two shapes only.
    const auto arcEndsBeside = [&]() {
      const ArcEuclidean2D* own = before && pi == 0 && along ? planarCurveOf(*before).arc : nullptr;
      if (lists.size() != 2 || !own || !endsAtStart || !pieceView.segment || found == 0)
        return false;
      // The twin's shape's piece just before it.
      const std::uint32_t m = found - 1;
      const ArcEuclidean2D* twinArc = planarCurveOf(result[m].piece).arc;
      return origins[m] == origins[found] && planePointsEqual(endXY[m].second, to0) && twinArc &&
             nearCircles(*own, *twinArc);
    };
    const bool arcBeside = !planePointsEqual(to0, s0) && arcEndsBeside();
    // In lists of three or more shapes, an arc whose end lies a tolerance or
    // two from its twin's, where the twin's shape comes into the twin's start
    // (in the piece before it on its loop, or in the loop's last where the
    // twin is its first) at a point both starts pass for, or where some other
    // piece starts at a point both ends pass for (the twin's shape going on,
    // or another shape met there): the loops run through that point, and
    // nothing moves.
    const auto twinJoinsAt = [&](const QRNReal2D& p, bool atStart) {
      const QRNReal2D& to = atStart ? to0 : to1;
      if (lists.size() < 3 || !pieceView.arc || planePointsEqual(to, p) || bridges[atStart ? 0 : 1] != kNoTwin)
        return false;
      const auto joint = [&](std::uint32_t m, const QRNReal2D& q) {
        return m != found && whole[m] && planePointsEqual(q, to) && planePointsEqual(q, p);
      };
      if (atStart) {
        const bool afterOwn = found > 0 && origins[found - 1] == origins[found];
        if (afterOwn && joint(found - 1, endXY[found - 1].second))
          return true;
        if (afterOwn && planePointsEqual(endXY[found - 1].second, endXY[found].first))
          return false;
        // The twin starts its loop: that loop's last piece, kept, comes in.
        std::uint32_t m = found;
        while (m + 1 < result.size() && origins[m + 1] == origins[found] &&
               planePointsEqual(endXY[m + 1].first, endXY[m].second))
          ++m;
        return joint(m, endXY[m].second);
      }
      for (const std::uint32_t m : endIndex.near(p, p, false))
        if (joint(m, endXY[m].first))
          return true;
      return false;
    };
    // In lists of three or more shapes, the twin's shape goes on from the
    // twin's end in a short piece that passes within the tolerance of the
    // arc's own end: the loops run on along that piece through the end, and
    // nothing moves.
    const auto shortGoesOnThrough = [&]() {
      if (lists.size() < 3 || !pieceView.arc || planePointsEqual(to1, s1))
        return false;
      const PointEuclidean2D end(s1);
      for (const std::uint32_t m : endIndex.near(to1, to1, false)) {
        if (m == found || !whole[m] || origins[m] != origins[found] || !planePointsEqual(endXY[m].first, to1) ||
            !isQuasiShort(result[m].piece))
          continue;
        const PlanarCurve v = planarCurveOf(result[m].piece);
        if ((v.arc && v.arc->contains(end)) || (v.segment && v.segment->contains(end)))
          return true;
      }
      return false;
    };
    const bool startJoint = twinJoinsAt(s0, true), endJoint = twinJoinsAt(s1, false) || shortGoesOnThrough();
    // The two ends are settled among the kept pieces as the cut-short
    // start's are.
    const bool pastEnd = runsOnPastEnd(piece, pi, count, [&] { return heldByOthers(s1); });
    // So past the end by a stub of its own: the twin's shape's short piece
    // from the twin's end to the stub's end is a twin too, as at a bridge.
    const std::uint32_t pastTwin =
      pastEnd && bridges[1] == kNoTwin && runsOnByStub(along, &curvePieces[pi + 1], piece.endPoint())
        ? bridgeOf(found, to1, curvePieces[pi + 1].endPoint().coord())
        : kNoTwin;
    if (pastTwin != kNoTwin)
      bridges[1] = pastTwin;
    // The side before's cut end, the twin run this way: it moves onto the
    // twin's start. A third shape's arc starting here goes as the same twin,
    // as at a cut-short start.
    const bool sideEnd = along && endsAtStart && sideEndBefore(result[k].piece, pi == 0, piece.startPoint());
    const auto took = [&] {
      if (cutShort || sideEnd)
        cutShortStarts.push_back({found, i, s0});
      if (pastTwin != kNoTwin) {
        nextStart.emplace(s1, endXY[pastTwin].second);
        stubGoes = true;
      }
      return found;
    };
    // The piece just before went as the twin of the twin's shape's piece
    // ending at the twin's start: neither shape keeps a piece at this start.
    const bool previousEndsAtStart = along && previous != kNoTwin && origins[previous] == origins[found] &&
                                     planePointsEqual(endXY[previous].second, to0);
    const bool joinedAtStart = byBothEnds && previousEndsAtStart;
    const bool joinedBefore = before && previousEndsAtStart;
    // The twin's shape goes on from a point the twin's end passes for, and
    // the piece's end too, or this shape's next curve is cut at such a point.
    const auto twinGoesOnFrom = [&](const QRNReal2D& p) {
      for (const std::uint32_t m : endIndex.near(p, p, false))
        if (m != found && origins[m] == origins[found] && whole[m] && planePointsEqual(endXY[m].first, p) &&
            planePointsEqual(endXY[m].first, to1))
          return true;
      return false;
    };
    const bool joinedAtEnd =
      joinedAtStart && (twinGoesOnFrom(s1) || (twinGoesOnFrom(to1) && nextCutAt(to1)));
    if (joinedAtStart && joinedAtEnd)
      return took();
    // The next curve, an arc, goes as the twin of the twin's shape's piece
    // from the twin's end: whole as its loose twin, cut at a point both ends
    // pass for; or cut at that piece's end, where that piece starts at a
    // point both ends pass for or the curve is cut at one. The arc's start is
    // held by this twin's end (joinedBefore); neither shape keeps a piece at
    // this end.
    const auto nextGoesLoose = [&]() {
      if (!along || afterCurve == list.size() || planeSegment(*after))
        return false;
      const QRNReal2D afterEnd = planarEnd(*after, planarCurveOf(*after));
      for (const std::uint32_t m : endIndex.near(to1, to1, false)) {
        if (m == found || origins[m] != origins[found] || !whole[m] || !planePointsEqual(endXY[m].first, to1))
          continue;
        if (!heldByOthers(s1) && nextCutAt(to1) &&
            goesAsLooseTwin(result[m].piece, *after, true, planePointsEqual(endXY[m].second, afterEnd), quasi))
          return true;
        if ((planePointsEqual(endXY[m].first, s1) || nextCutAt(to1)) &&
            nextCutWhere([&](const QRNReal2D& q) { return planePointsEqual(q, endXY[m].second); }))
          return true;
      }
      return false;
    };
    const bool startMeets = planePointsEqual(to0, s0) || bridges[0] != kNoTwin || cutShort || arcBeside ||
                            startJoint || joinedBefore || (before && planeSegment(*before) && !heldByOthers(s0));
    const bool endMeets = planePointsEqual(to1, s1) || bridges[1] != kNoTwin || pastEnd || endJoint ||
                          (after && planeSegment(*after) && !heldByOthers(s1)) || nextGoesLoose();
    if (!startMeets || !endMeets)
      return kNoTwin;
    const bool startHeld = planePointsEqual(to0, s0) || bridges[0] != kNoTwin || cutShort || arcBeside || startJoint ||
                           joinedBefore;
    const bool longEnough = result[k].piece.length() > quasi || bridges[0] != kNoTwin || sideEnd;
    if (keptBefore && !keptBeforeAllows(endsAtStart, startHeld, longEnough, pi > 0))
      return kNoTwin;
    // Moved to run from p to q, a segment would pass for another shape's piece.
    const auto passesForOthers = [&](const QRNReal2D& p, const QRNReal2D& q) {
      for (const std::uint32_t m : endIndex.near(p, q, false))
        if (origins[m] != static_cast<int>(i) &&
            ((planePointsEqual(endXY[m].first, p) && planePointsEqual(endXY[m].second, q)) ||
             (planePointsEqual(endXY[m].first, q) && planePointsEqual(endXY[m].second, p))))
          return true;
      return false;
    };
    // The loop's first piece, where it is kept and starts at the piece's end.
    std::size_t f = kNoTwin;
    if (closesLoop)
      for (const std::uint32_t m : endIndex.near(s1, s1, false))
        if (origins[m] == static_cast<int>(i) && planePointsEqual(endXY[m].first, s1))
          f = m;
    const bool firstKept = f != kNoTwin && whole[f] && planeSegment(result[f].piece);
    // A plane segment of this shape moved to run from p to q, onto a twin's
    // end, would lie on the twin's shape's piece between the two, run the
    // twin's way (a plane segment or a short piece): that one stands for both,
    // settled as a bridge is, and the segment goes.
    const auto liesOn = [&](const Curve2D& c) { return planeSegment(c) || isQuasiShort(c); };
    const auto twinShapeUnder = [&](const QRNReal2D& p, const QRNReal2D& q) {
      return planePointsEqual(p, q) ? kNoTwin
             : along                ? pieceOfTwinShape(found, p, q, liesOn)
                                    : pieceOfTwinShape(found, q, p, liesOn);
    };
    // So the loop's first piece, moved onto the twin's end.
    const std::uint32_t firstTwin = !closesLoop || !firstKept || endJoint || planePointsEqual(to1, s1) ||
                                        bridges[1] != kNoTwin
                                      ? kNoTwin
                                      : twinShapeUnder(to1, endXY[f].second);
    if (firstTwin != kNoTwin)
      bridges[1] = firstTwin;
    if (closesLoop && !planePointsEqual(to1, s1) && bridges[1] == kNoTwin && !endJoint &&
        (!firstKept || (!planePointsEqual(endXY[f].second, to1) && passesForOthers(to1, endXY[f].second))))
      return kNoTwin;
    // Past pieces that went as twins, where the twin's shape goes on from its
    // end in a short piece, the piece moved there would run along that one
    // and the next, a twin of neither, its sides asked where both boundaries
    // pass within the tolerance. In lists of three or more shapes, not where
    // the piece's own next piece ends where that short one does: moved, it
    // runs along that one alone. Nor where the next curve is a plane segment
    // whose piece from there is the loose twin of the twin's shape's piece
    // after the short one (looseEnds, their ends meeting at a cut of the
    // curve or its end): the short piece is that twin's bridge, as the
    // two-shape walk's joint takes it. Nor, in lists of three or more, where
    // the short piece is the twin's arc going on (twinArcGoesOn): the
    // boundary turns no corner there.
    const auto nextEndsAt = [&](const QRNReal2D& p) {
      if (lists.size() < 3)
        return false;
      if (pi + 1 < count)
        return planePointsEqual(curvePieces[pi + 1].endPoint().coord(), p);
      return nextCutWhere([&](const QRNReal2D& q) { return planePointsEqual(q, p); });
    };
    const auto bridgesOn = [&](std::uint32_t m) {
      const SegmentEuclidean2D* const next = afterCurve < list.size() ? planarCurveOf(*after).segment : nullptr;
      if (!next)
        return false;
      const QRNReal2D from = endXY[m].second;
      std::vector<std::uint32_t> on;
      for (const std::uint32_t n : endIndex.near(from, from, false))
        if (n != m && origins[n] == origins[found] && whole[n] && planePointsEqual(endXY[n].first, from) &&
            planeSegment(result[n].piece))
          on.push_back(n);
      for (const std::uint32_t n : on)
        if (movedGoesLoose(*next, points[i][afterCurve], to1, result[n].piece, endXY[n].second))
          return true;
      return false;
    };
    if (keptBefore && !endsAtStart && !planePointsEqual(to1, s1) && bridges[1] == kNoTwin && !endJoint) {
      std::vector<std::uint32_t> shortOn;
      for (const std::uint32_t m : endIndex.near(to1, to1, false))
        if (m != found && origins[m] == origins[found] && planePointsEqual(endXY[m].first, to1) &&
            isQuasiShort(result[m].piece) && !nextEndsAt(endXY[m].second) &&
            !(lists.size() > 2 && twinArcGoesOn(result[found].piece, result[m].piece)))
          shortOn.push_back(m);
      for (const std::uint32_t m : shortOn)
        if (!bridgesOn(m))
          return kNoTwin;
    }
    // And the piece kept before, moved onto the twin's start.
    std::uint32_t beforeTwin = kNoTwin;
    if (!planePointsEqual(to0, s0) && bridges[0] == kNoTwin && !cutShort && !arcBeside && !startJoint && !joinedBefore) {
      if (keptBefore && planeSegment(result[k].piece))
        beforeTwin = twinShapeUnder(endXY[k].first, to0);
      if (beforeTwin != kNoTwin) {
        bridges[0] = beforeTwin;
      } else if (!keptBefore || !planeSegment(result[k].piece) || planePointsEqual(endXY[k].first, to0) ||
                 passesForOthers(endXY[k].first, to0)) {
        return kNoTwin;
      } else {
        endXY[k].second = to0;
        growTo(boxes[k].box, to0);
        movedEnds.push_back({k, to0, true});
      }
    }
    if (beforeTwin != kNoTwin)
      spikes.push_back(k);
    if (firstTwin != kNoTwin)
      spikes.push_back(f);
    if (planePointsEqual(to1, s1) || bridges[1] != kNoTwin || pastEnd || endJoint)
      return took();
    if (!closesLoop) {
      nextStart.emplace(s1, to1);
    } else if (planePointsEqual(endXY[f].second, to1)) {
      // Moved onto its other end, the segment stands for a point: it goes.
      spikes.push_back(f);
    } else {
      endXY[f].first = to1;
      growTo(boxes[f].box, to1);
      endIndex.add(static_cast<std::uint32_t>(f), to1, true);
      movedEnds.push_back({f, to1, false});
    }
    return took();
  };
  // Where the corners of two shapes lie a tolerance or so apart, a short
  // piece of the second may be left between its twins, from where the piece
  // before's twin (k) ends to where that twin's shape goes on, the two a
  // tolerance apart: that shape's corner passes within the tolerance of both
  // its ends, so the piece stands for that corner; kept, it is a second way
  // on from there. Of two shapes only.
  const auto standsForCorner = [&](std::uint32_t k, const Curve2D& piece, const QRNReal2D& from, const QRNReal2D& to) {
    if (lists.size() != 2 || !byEndsOnly || piece.length() > quasi || !planePointsEqual(endXY[k].second, from))
      return false;
    for (const std::uint32_t m : endIndex.near(to, to, false))
      if (m != k && origins[m] == origins[k] && planePointsEqual(endXY[m].first, to) &&
          planePointsEqual(endXY[m].first, endXY[k].second))
        return true;
    return false;
  };
  // The curve's cut just before was kept: the last piece made is the shape's
  // and ends where this cut starts (the cuts share their points).
  const auto keptJustBefore = [&](std::size_t shape, const QRNReal2D& start) {
    return !result.empty() && origins.back() == static_cast<int>(shape) && endAt.back() < 0 &&
           samePlanePoint(endXY.back().second, start);
  };
  // A curve cut twice within the tolerance of another shape's piece's start
  // (a corner a tolerance or so off both cuts): the short segment between the
  // cuts, kept before this curve's exact twin of that piece, stands for the
  // twin's start; kept, it is a third end meeting there.
  const auto standsForTwinStart = [&](std::size_t k, const QRNReal2D& twinStart) {
    return endAt[k] < 0 && planeSegment(result[k].piece) && planePointsEqual(endXY[k].first, twinStart) &&
           planePointsEqual(endXY[k].second, twinStart);
  };
  // Whether another shape than `shape` has a short piece from p: a bridge a
  // side starting at p may run along to its loose twin's start.
  const auto stubFrom = [&](int shape, const QRNReal2D& p) {
    for (const std::uint32_t m : endIndex.near(p, p, false))
      if (origins[m] != shape && whole[m] && planePointsEqual(endXY[m].first, p) && isQuasiShort(result[m].piece))
        return true;
    return false;
  };
  for (std::size_t i = 0; i < lists.size(); ++i) {
    if (outside)
      outside->setOwn(static_cast<int>(i), -1);
    // The twin, of another shape and running the same way, of the shape's
    // piece just before (none where that piece was kept); the shape's first
    // piece where it was kept.
    std::uint32_t previousTwin = kNoTwin;
    bool first = true;
    std::size_t firstKept = kNoTwin;
    for (std::size_t a = 0; a < lists[i].size(); ++a) {
      bool joins = carryOverJoints && a > 0;
      if (joins) {
        const QRNReal2D e = views[i][a - 1].segment->endPoint().coord(), b = views[i][a].segment->startPoint().coord();
        joins = e.x == b.x && e.y == b.y;
      }
      carried.start(views[i][a], points[i][a], metBy[i][a], joins);
      const auto curveCorners = cornersOf(lists[i][a], curveBoxes[i][a]);
      candidates.startCurve(curveCorners.first, curveCorners.second, 100.0 * tolerance);
      bool shortOfCuts = false;
      const OutsideEnds away{outside ? &cutsOut[i][a] : nullptr, outside ? &*outside : nullptr,
                             skipped && trimmed[i][a] != 0, &shortOfCuts};
      meetingPieces(lists[i][a], views[i][a], points[i][a], away, chains ? &*chains : nullptr, segmentCuts,
                    curvePieces);
      if (shortOfCuts)
        return std::nullopt;
      if constexpr (std::is_same_v<Point, PointEuclidean2D>)
        if (segmentCuts.mergedApart && !chains && !chainCuts)
          return std::nullopt;
      for (Curve2D& cut : curvePieces) {
        if (nextStart) {
          const QRNReal2D to = nextStart->second;
          const SegmentEuclidean2D* segment = planarCurveOf(cut).segment;
          const bool moves = segment && planePointsEqual(segment->startPoint().coord(), nextStart->first);
          nextStart.reset();
          if (stubGoes) {
            stubGoes = false;
            continue;
          }
          // Moved onto its other end, the segment stands for a point: it goes.
          if (moves && planePointsEqual(segment->endPoint().coord(), to))
            continue;
          if (moves)
            cut = Curve2D(SegmentEuclidean2D(PointEuclidean2D(to), segment->endPoint()));
        }
        const Curve2D& piece = cut;
        // An uncut curve is its own piece: its view and box are known.
        const bool uncut = piece.implementation() == lists[i][a].implementation();
        const PlanarCurve pieceView = uncut ? views[i][a] : planarCurveOf(piece);
        const MaybeBox box = uncut ? curveBoxes[i][a] : maybeBoxOf(piece, pieceView);
        const auto corners = uncut ? curveCorners : cornersOf(piece, box);
        // Only pieces off the plane need their Box2D.
        std::optional<Box2D> ownBox;
        if (!box.plane)
          ownBox = piece.getBoundingBox();
        const Box2D& pieceBox = ownBox ? *ownBox : noBox;
        bool known = false;
        // The earliest twin: the least index that passes.
        std::uint32_t twin = std::numeric_limits<std::uint32_t>::max();
        bool twinSameWay = false, twinOtherWay = false;
        // Short pieces of a loose twin's shape joining its ends to this one's.
        std::uint32_t bridges[2] = {kNoTwin, kNoTwin};
        // Pieces of the plane kinds (segments, polylines, arcs) keep the
        // coordinates of their ends, which answer as their points would; the
        // others their end points.
        const bool endsTell = box.plane && (views[i][a].straight() || views[i][a].arc);
        const QRNReal2D s0 = endsTell ? planarStart(piece, pieceView) : QRNReal2D();
        const QRNReal2D s1 = endsTell ? planarEnd(piece, pieceView) : QRNReal2D();
        std::unique_ptr<std::pair<Point2D, Point2D>> points;
        const auto pointsOf = [&]() -> const std::pair<Point2D, Point2D>& {
          if (!points)
            points = std::make_unique<std::pair<Point2D, Point2D>>(piece.startPoint(), piece.endPoint());
          return *points;
        };
        for (const std::uint32_t k : byEndsOnly ? endIndex.near(s0, s1, endsTell) : index.nearOnce(box)) {
          if (k >= twin)
            continue;
          const bool byCoordinates = endsTell && endAt[k] < 0;
          // Pieces of the plane kinds equal (or pass for twins) only with their
          // ends on each other's ends, in one order or the other.
          if (byCoordinates) {
            const auto close = [](const QRNReal2D& p, const QRNReal2D& q) {
              return std::fabs(p.x - q.x) <= tolerance && std::fabs(p.y - q.y) <= tolerance;
            };
            const QRNReal2D& e0 = endXY[k].first;
            const QRNReal2D& e1 = endXY[k].second;
            if (!((close(e0, s0) && close(e1, s1)) || (close(e0, s1) && close(e1, s0))))
              continue;
          }
          const ArrangementPiece& e = result[k];
          if (boxes[k].plane && box.plane ? !planeBoxesMeet(boxes[k].box, box.box, 2.0 * tolerance)
                                          : planarBoxesApart(boxes[k], box) ||
                                              !(handleBoxes[k] ? *handleBoxes[k] : noBox).overlaps(pieceBox, -1.0))
            continue;
          bool same = sameObject(e.piece, piece) || e.piece.equals(piece);
          bool sameWay = false, otherWay = false;
          if (same || lengthsClose(e.piece, piece)) {
            if (byCoordinates) {
              const QRNReal2D& e0 = endXY[k].first;
              const QRNReal2D& e1 = endXY[k].second;
              sameWay = planePointsEqual(e0, s0) && planePointsEqual(e1, s1);
              otherWay = planePointsEqual(e0, s1) && planePointsEqual(e1, s0);
            } else {
              const std::pair<Point2D, Point2D> theirs =
                endAt[k] >= 0 ? ends[static_cast<std::size_t>(endAt[k])]
                              : std::make_pair(e.piece.startPoint(), e.piece.endPoint());
              const std::pair<Point2D, Point2D>& mine = pointsOf();
              sameWay = theirs.first.equals(mine.first) && theirs.second.equals(mine.second);
              otherWay = theirs.first.equals(mine.second) && theirs.second.equals(mine.first);
            }
            same = same || ((sameWay || otherWay) && e.piece.quasiEquals(piece, quasi));
          }
          if (same) {
            twin = k;
            twinSameWay = sameWay;
            twinOtherWay = otherWay;
          }
        }
        if (twin != kNoTwin && endsTell && &cut != curvePieces.data() && origins[twin] != static_cast<int>(i) &&
            keptJustBefore(i, s0) &&
            standsForTwinStart(result.size() - 1, twinSameWay ? endXY[twin].first : endXY[twin].second))
          spikes.push_back(result.size() - 1);
        // A whole closed curve (closedPiece) may have a twin starting anywhere
        // along it: asked of the earlier closed pieces of other shapes alone.
        if (twin == std::numeric_limits<std::uint32_t>::max() && !pieceView.segment &&
            (endsTell ? planePointsEqual(s0, s1) : pointsOf().first.equals(pointsOf().second)) && closedPiece(piece))
          for (std::uint32_t k = 0; k < result.size(); ++k) {
            const bool closed = endAt[k] < 0 ? planePointsEqual(endXY[k].first, endXY[k].second)
                                             : ends[static_cast<std::size_t>(endAt[k])].first.equals(
                                                 ends[static_cast<std::size_t>(endAt[k])].second);
            if (closed && origins[k] != static_cast<int>(i) && closedPiece(result[k].piece) &&
                lengthsClose(result[k].piece, piece) && result[k].piece.quasiEquals(piece, quasi)) {
              twin = k;
              twinSameWay = closedSameWay(result[k].piece, piece);
              twinOtherWay = !twinSameWay;
              break;
            }
          }
        // Where arcs of nearby circles met, an arc piece, or a side running on
        // from its own arc: its twin may run on from the other arc
        // (arcEndsBeside). A side starting where another shape's short piece
        // starts may have a twin from that piece's other end (a bridge) to its
        // own end.
        if (twin == kNoTwin && (oneCircleArcs || !arcPairs.empty()) && byEndsOnly && endsTell) {
          const bool arcTwin =
            oneCircleArcs ||
            pieceView.arc || (pieceView.segment && &cut == curvePieces.data() && a > 0 && views[i][a - 1].arc);
          if (arcTwin || (pieceView.segment && stubFrom(static_cast<int>(i), s0))) {
            const auto pi = static_cast<std::size_t>(&cut - curvePieces.data());
            twin = looseTwin(i, a, pi, curvePieces.size(), piece, pieceView, box, previousTwin, s0, s1, twinSameWay,
                             bridges, !arcTwin);
            twinOtherWay = !twinSameWay;
          }
        }
        if (twin == kNoTwin && previousTwin != kNoTwin && standsForCorner(previousTwin, piece, s0, s1))
          continue;
        previousTwin = twin != kNoTwin && twinSameWay && origins[twin] != static_cast<int>(i) ? twin : kNoTwin;
        if (first && twin == kNoTwin)
          firstKept = result.size();
        first = false;
        if (twin != std::numeric_limits<std::uint32_t>::max()) {
          // A stretch of this shape's boundary: its inside lies on the side of the
          // piece it lies on for this shape's loop (left of an outer loop).
          const auto onLeft = [&] {
            return (outer[i][a] != 0) == runSameWay(result[twin].piece, piece, twinSameWay, twinOtherWay);
          };
          if (origins[twin] != static_cast<int>(i)) {
            settle(twin, static_cast<int>(i), onLeft());
            for (const std::uint32_t b : bridges)
              if (b != kNoTwin)
                settle(b, static_cast<int>(i), onLeft());
          } else if (whole[twin])
            markSpike(twin, static_cast<int>(i), onLeft());
          known = true;
        }
        if (known)
          continue;
        ArrangementPiece record{piece, {}, {}};
        undecided.emplace_back();
        settled.emplace_back();
        bool keep = false;
        std::vector<signed char>& statuses = carried.forPiece(piece, pieceView, keep);
        whole.push_back(sideShapes(piece, pieceView, corners.first, corners.second, candidates, locators, static_cast<int>(i), outer[i][a] != 0,
                                   question, statuses, keep, carried.kept(), record.leftShapes, record.rightShapes,
                                   undecided.back(), witness, carried.endHint()));
        outerOf.push_back(outer[i][a]);
        result.push_back(std::move(record));
        origins.push_back(static_cast<int>(i));
        endXY.emplace_back(s0, s1);
        endAt.push_back(endsTell ? -1 : static_cast<int>(ends.size()));
        if (!endsTell)
          ends.push_back(pointsOf());
        boxes.push_back(box);
        handleBoxes.push_back(std::move(ownBox));
        pieceCorners.push_back(corners);
        if (byEndsOnly)
          endIndex.add(static_cast<std::uint32_t>(result.size() - 1), s0, endsTell);
        else
          index.add(box);
      }
    }
    // The same at the loop's first piece, where its last went as a twin: the
    // first piece, made already, goes as a spike does.
    if (previousTwin != kNoTwin && firstKept < result.size() && origins[firstKept] == static_cast<int>(i) &&
        lists[i].back().endPoint().equals(lists[i].front().startPoint()) &&
        standsForCorner(previousTwin, result[firstKept].piece, endXY[firstKept].first, endXY[firstKept].second))
      spikes.push_back(firstKept);
  }
  // A piece whose walk stopped short and that a twin then spoke for is walked
  // whole, each shape asked afresh, and takes the twins' word in its order.
  std::stable_sort(later.begin(), later.end(),
                   [](const auto& x, const auto& y) { return std::get<0>(x) < std::get<0>(y); });
  std::vector<signed char> fresh(shapes.size(), kNotAsked);
  std::vector<std::uint32_t> unused;
  auto next = later.begin();
  for (std::size_t k = 0; k < result.size(); ++k) {
    if (!whole[k]) {
      if (next == later.end() || std::get<0>(*next) != k)
        continue;
      ArrangementPiece& e = result[k];
      e.leftShapes.clear();
      e.rightShapes.clear();
      undecided[k].clear();
      candidates.startCurve(pieceCorners[k].first, pieceCorners[k].second, 0.0);
      sideShapes(e.piece, planarCurveOf(e.piece), pieceCorners[k].first, pieceCorners[k].second, candidates, locators, origins[k], outerOf[k] != 0, SideQuestion::Sets, fresh,
                 false, unused, e.leftShapes, e.rightShapes, undecided[k], witness, -1);
      whole[k] = 1;
      for (; next != later.end() && std::get<0>(*next) == k; ++next)
        settle(k, std::get<1>(*next), std::get<2>(*next));
    }
    for (const int shape : undecided[k]) {
      if (std::find(settled[k].begin(), settled[k].end(), shape) != settled[k].end())
        continue;
      RegionLocator::Status left = RegionLocator::Undecided, right = RegionLocator::Undecided;
      if (locators[static_cast<std::size_t>(shape)].pieceSides(result[k].piece, left, right)) {
        if (left == RegionLocator::Inside)
          result[k].leftShapes.push_back(shape);
        if (right == RegionLocator::Inside)
          result[k].rightShapes.push_back(shape);
        continue;
      }
      raySides(result[k].piece, shapes.at(static_cast<std::uint32_t>(shape)), shape, result[k].leftShapes,
               result[k].rightShapes);
    }
    // A list of one shape or none is ascending as it stands.
    for (ShapeIndices* side : {&result[k].leftShapes, &result[k].rightShapes})
      if (side->size() > 1)
        *side = ascending(std::move(*side));
  }
  for (const MovedEnd& m : movedEnds) {
    const SegmentEuclidean2D& segment = *planarCurveOf(result[m.k].piece).segment;
    result[m.k].piece = m.end ? Curve2D(SegmentEuclidean2D(segment.startPoint(), PointEuclidean2D(m.to)))
                              : Curve2D(SegmentEuclidean2D(PointEuclidean2D(m.to), segment.endPoint()));
  }
  for (const std::size_t k : spikes) {
    ShapeIndices& left = result[k].leftShapes;
    ShapeIndices& right = result[k].rightShapes;
    left.insert(left.end(), right.begin(), right.end());
    left = ascending(std::move(left));
    right = left;
  }
  // Every walk whole: the pieces as they stand, no handle copied.
  if (question == SideQuestion::Sets || std::find(whole.begin(), whole.end(), 0) == whole.end())
    return result;
  std::vector<ArrangementPiece> decided;
  decided.reserve(static_cast<std::size_t>(std::count(whole.begin(), whole.end(), 1)));
  for (std::size_t k = 0; k < result.size(); ++k)
    if (whole[k])
      decided.push_back(std::move(result[k]));
  return decided;
}

}  // namespace

std::vector<ArrangementPiece> boundaryArrangement(const IShape2DList& shapes)
{
  return arrangement(shapes, SideQuestion::Sets, false);
}

std::vector<ArrangementPiece> decidedArrangement(const IShape2DList& shapes, SideQuestion question)
{
  return arrangement(shapes, question, false);
}

std::vector<ArrangementPiece> intersectionArrangement(const IShape2DList& shapes)
{
  return arrangement(shapes, SideQuestion::Intersection, true);
}


void unionPieces(const std::vector<Shape2D>& shapes, std::vector<Curve2D>& pieces, PieceLabels& labels)
{
  std::vector<std::vector<Curve2D>> boundaries;
  std::vector<RegionLocator> locators;
  std::vector<double> areas;
  for (const Shape2D& s : shapes) {
    boundaries.push_back(s.getBoundary());
    locators.emplace_back(s);
    areas.push_back(s.isValid() && s.implementation()->preparedLoop()
                      ? s.implementation()->preparedLoop()->signedArea()
                      : 0.0);
  }
  std::size_t total = 0;
  for (const auto& b : boundaries)
    total += b.size();
  const CurveLists curves(boundaries);
  const auto partners = curves.partners(false);
  PieceIndex index(boundaries, total);
  std::vector<MaybeBox> boxes;
  for (std::size_t i = 0; i < boundaries.size(); ++i)
    for (std::size_t ci = 0; ci < boundaries[i].size(); ++ci) {
      const Curve2D& c = boundaries[i][ci];
      std::vector<Point2D> cuts;
      for (const std::pair<int, int>& p : partners[i][ci]) {
        const std::vector<Point2D> found =
          meetingPoints(c, boundaries[static_cast<std::size_t>(p.first)][static_cast<std::size_t>(p.second)], false);
        cuts.insert(cuts.end(), found.begin(), found.end());
      }
      for (const Curve2D& piece : piecesAtMeetings(c, cuts)) {
        const MaybeBox box = maybeBoxOf(piece);
        bool known = false;
        for (const std::uint32_t k : index.near(box))
          if (!planarBoxesApart(boxes[k], box) && (sameObject(pieces[k], piece) || pieces[k].equals(piece))) {
            known = true;
            break;
          }
        if (known)
          continue;
        // The own shape holds the right side of its boundary only when its loop
        // runs clockwise; the others where the prepared test places the piece.
        int count = 0;
        bool decided = areas[i] != 0.0;
        if (decided)
          count += areas[i] < 0.0 ? 1 : 0;
        const Box2D pieceBox = piece.getBoundingBox();
        const QRNReal2D lo = pieceBox.minCoord().coord(), hi = pieceBox.maxCoord().coord();
        for (std::size_t k = 0; decided && k < shapes.size(); ++k) {
          if (k == i || !locators[k].mayMeet(lo, hi))
            continue;
          const RegionLocator::Status s = locators[k].pieceStatus(piece);
          if (s == RegionLocator::Undecided)
            decided = false;
          else
            count += s == RegionLocator::Inside ? 1 : 0;
        }
        labels[static_cast<int>(pieces.size())] = {-1, decided ? count : rightSideCount(piece, shapes)};
        pieces.push_back(piece);
        boxes.push_back(box);
        index.add(box);
      }
    }
}

int rightSideCount(const Curve2D& piece, const std::vector<Shape2D>& shapes)
{
  const double tol = metricTolerance(piece);
  const Point2D middle = piece.midPoint();
  Point2D p = middle;
  int count = 0;
  for (const Shape2D& shape : shapes) {
    const std::vector<Curve2D> boundary = shape.getBoundary();
    if (piece.length() < 100.0 * tol) {
      // Off the other boundaries if possible: the end, else the start, else the middle.
      int stage = 0;
      for (std::size_t k = 0; k < boundary.size();) {
        if (!boundary[k].contains(p)) {
          ++k;
          continue;
        }
        ++stage;
        if (stage == 3) {
          p = middle;
          break;
        }
        p = stage == 1 ? piece.endPoint() : piece.startPoint();
        k = 0;
      }
    }
    const Line2D T = piece.tangent(p);
    const Line2D N = T.rotate(90.0);
    if (isSideInside(boundary, N, T, piece, false, tol))
      ++count;
  }
  return count;
}

}  // namespace details
}  // namespace ShapeKernel
}  // namespace QRN
