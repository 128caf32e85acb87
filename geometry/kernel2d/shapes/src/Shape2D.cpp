// Shape2D's construction and its loop check (checkBoundary; CheckedLoop for the Booleans' loops).
#include <ShapeKernel/Shape2D.h>

#include <ShapeKernel/Arc2D.h>
#include <ShapeKernel/Factories.h>
#include <ShapeKernel/GeometricException.h>
#include <ShapeKernel/Interface_Point2D.h>
#include <ShapeKernel/KernelLog.h>
#include <ShapeKernel/PolyLine2D.h>
#include <ShapeKernel/Settings.h>
#include <ShapeKernel/ShapeFunctions.h>
#include <ShapeKernel/BoxEllipsoidic2D.h>
#include <ShapeKernel/BoxEuclidean2D.h>
#include <ShapeKernel/PointEllipsoidic2D.h>
#include <ShapeKernel/PointEuclidean2D.h>
#include <ShapeKernel/Tree2D.h>

#include <ShapeKernel/ArcEuclidean2D.h>
#include <ShapeKernel/PolyLineEuclidean2D.h>
#include <ShapeKernel/SegmentEuclidean2D.h>

#include "BoundaryRepairs.h"
#include "BoxSweep.h"
#include "PlanarCurves.h"
#include "BufferHooks.h"
#include "HandleSupport.h"
#include "GeodesicLoops.h"
#include "Shape2DImpl.h"
#include "SideTests.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <type_traits>

namespace QRN {
namespace ShapeKernel {

namespace {

// For each curve, the curves whose boxes the metric's own index finds for its box
// (the concrete boxes: the handles' allocations would dominate a long loop).
template <class Box, class Point>
std::vector<std::vector<int>> overlappingBoxes(const std::vector<Curve2D>& curves)
{
  std::vector<Box> boxes;
  for (const Curve2D& c : curves) {
    const Box2D box = c.getBoundingBox();
    if constexpr (std::is_same<Box, BoxEuclidean2D>::value)
      boxes.push_back(box.toEuclidean());
    else
      boxes.push_back(box.toEllipsoidic());
  }
  Tree2D<Box, Point> index(boxes);
  std::vector<std::vector<int>> found;
  for (const Box& b : boxes)
    found.push_back(index.search(b));
  return found;
}

// Whether first's crossings with second (second.intersectSegment(first), or the
// other way) can hold nothing but their joint: first ends where second starts,
// at the very same point J, and they turn there by enough that neither lies on
// the other's line (no overlap to refuse) and that the crossing of their lines,
// which both pass through J, is computed within a fraction of the tolerance
// of J (a point equal to the joint, which the loop allows).
bool segmentsMeetOnlyAtJoint(const SegmentEuclidean2D& first, const SegmentEuclidean2D& second)
{
  const QRNReal2D j = first.endPoint().coord();
  if (!(j.x == second.startPoint().x() && j.y == second.startPoint().y()))
    return false;
  const QRNReal2D u = j - first.startPoint().coord();
  const QRNReal2D v = second.endPoint().coord() - j;
  // The lengths as the segments keep them: the same sums.
  const double lu = first.length(), lv = second.length();
  const double cross = std::fabs(u.x * v.y - u.y * v.x);
  // The far end of each off the other's line: min(lu, lv) sin(turn) > 4 tol.
  if (!(cross > 4.0 * tolerance * std::max(lu, lv)))
    return false;
  // The rounding of the lines' directions and of their crossing, as a bound.
  const double scale = std::max(std::fabs(j.x), std::fabs(j.y)) + lu + lv;
  const double eps = std::numeric_limits<double>::epsilon();
  return 64.0 * eps * scale * (1.0 + lu * lv / cross) < 0.5 * tolerance;
}

// Widens [lo, hi] to hold (x, y).
void extendBounds(QRNReal2D& lo, QRNReal2D& hi, double x, double y)
{
  if (x < lo.x)
    lo.x = x;
  if (x > hi.x)
    hi.x = x;
  if (y < lo.y)
    lo.y = y;
  if (y > hi.y)
    hi.y = y;
}

}  // namespace

namespace details {

// What the passes over a ring's sides would find, gathered from its points
// while the sides are made (one visit of each point instead of three of each
// side): the sides' signed area summed as PlaneLoop::straightArea sums it, and
// for finite coordinates the box of all points, which is the box of the
// sides' boxes; and whether each side can meet the one before only at their
// joint (entry 0: the first side after the last), asked while both are at hand.
struct RingSums
{
  // A side from a to b made after the others.
  void add(const std::vector<SegmentEuclidean2D>& sides, const QRNReal2D& a, const QRNReal2D& b)
  {
    joints.push_back(sides.size() >= 2 && segmentsMeetOnlyAtJoint(sides[sides.size() - 2], sides.back()));
    finite = finite && std::isfinite(a.x) && std::isfinite(a.y);
    lo.x = a.x < lo.x ? a.x : lo.x;
    hi.x = a.x > hi.x ? a.x : hi.x;
    lo.y = a.y < lo.y ? a.y : lo.y;
    hi.y = a.y > hi.y ? a.y : hi.y;
    twiceArea += a.x * b.y - a.y * b.x;
  }

  bool finite = true;
  QRNReal2D lo{std::numeric_limits<double>::max(), std::numeric_limits<double>::max()};
  QRNReal2D hi{-std::numeric_limits<double>::max(), -std::numeric_limits<double>::max()};
  double twiceArea = 0.0;
  std::vector<std::uint8_t> joints;
};

// A loop's curves with their ends and plane boxes, read from their concrete
// objects on the plane: no handle per end.
class PlaneLoop
{
public:
  explicit PlaneLoop(std::vector<Curve2D>& curves) : m_curves(&curves), m_const(&curves) { read(); }
  explicit PlaneLoop(const std::vector<Curve2D>& curves) : m_curves(nullptr), m_const(&curves) { read(); }
  // Plane segments held by value: ends and boxes read from them, no views.
  // With the sums of their ring of finite points, the box, the area and the
  // finite test come from those.
  explicit PlaneLoop(std::vector<SegmentEuclidean2D>& segments, const RingSums* sums = nullptr)
    : m_curves(nullptr), m_const(nullptr), m_segments(&segments), m_sums(sums && sums->finite ? sums : nullptr)
  {
  }

  std::size_t size() const { return m_segments ? m_segments->size() : m_views.size(); }
  const std::vector<Curve2D>* curves() const { return m_const; }
  // A curve's handle; not for a loop of segments held by value.
  const Curve2D& curve(std::size_t i) const { return (*m_const)[i]; }

  bool planar() const { return m_planar; }
  // Every curve a plane segment or polyline.
  bool straight() const { return m_planar && m_straight; }
  // Not for a loop of segments held by value.
  const std::vector<details::PlanarCurve>& views() const { return m_views; }

  // The signed area of a straight loop, summed as PreparedLoop::signedAreaOf
  // sums it (the same edges in the same order): one vertex per joint, each
  // curve's start.
  double straightArea() const
  {
    if (m_sums)
      return 0.5 * m_sums->twiceArea;
    if (m_segments)
      return 0.5 * segmentSums().twiceArea;
    const std::size_t n = size();
    double twiceArea = 0.0;
    const auto add = [&](const QRNReal2D& a, const QRNReal2D& b) { twiceArea += a.x * b.y - a.y * b.x; };
    for (std::size_t i = 0; i < n; ++i) {
      const QRNReal2D a = planeEnd(i, true).coord();
      const QRNReal2D b = planeEnd((i + 1) % n, true).coord();
      details::straightEdges(m_views[i], a, b, add);
    }
    return 0.5 * twiceArea;
  }
  const SegmentEuclidean2D* segment(std::size_t i) const { return m_segments ? &(*m_segments)[i] : m_views[i].segment; }
  const PolyLineEuclidean2D* polyline(std::size_t i) const { return m_segments ? nullptr : m_views[i].polyline; }
  // Sides made from one ring of finite points, with their sums.
  bool finiteRing() const { return m_sums != nullptr; }
  // Plane segments held by value, three or more, each ending exactly where the
  // next starts, no side's ends passing for equal, with a tolerance whose
  // square is above zero (so that a point equals itself). Kept until a side
  // is turned round.
  bool exactSegmentRing() const
  {
    if (m_exactRing < 0)
      m_exactRing = readExactSegmentRing() ? 1 : 0;
    return m_exactRing != 0;
  }
  // Whether exactSegmentRing() was asked and answered true.
  bool foundExactSegmentRing() const { return m_exactRing > 0; }
  // Whether neighbouring segments meet only at their joint, second after first.
  bool plainJoint(std::size_t first, std::size_t second) const
  {
    return m_sums ? m_sums->joints[second] != 0 : segmentsMeetOnlyAtJoint(*segment(first), *segment(second));
  }
  // A plane curve's box (a segment's own, as planeBoxOf reads it).
  details::PlaneBox planeBox(std::size_t i) const
  {
    if (!m_segments)
      return m_boxes[i];
    const BoxEuclidean2D b = (*m_segments)[i].getBoundingBox();
    return {b.m_min.x, b.m_min.y, b.m_max.x, b.m_max.y};
  }

  // Ends: `start` false is the end point.
  bool same(std::size_t i, bool iStart, std::size_t j, bool jStart) const
  {
    if (m_planar)
      return planeEnd(i, iStart).equals(planeEnd(j, jStart));
    return (iStart ? m_starts : m_ends)[i].equals((jStart ? m_starts : m_ends)[j]);
  }
  template <class P>
  bool at(std::size_t i, bool start, const P& p) const
  {
    if constexpr (std::is_same<P, PointEuclidean2D>::value)
      return planeEnd(i, start).equals(p);
    else
      return m_planar ? p.isEuclidean() && planeEnd(i, start).equals(p.toEuclidean())
                      : (start ? m_starts : m_ends)[i].equals(p);
  }

  bool finite() const
  {
    if (!m_planar || m_sums)
      return true;
    if (!m_segments)
      return m_finite;
    return segmentSums().finite;
  }

  // The box extended by both corners of every curve's box, as
  // BoxEuclidean2D::extend does, in plain doubles.
  Box2D box() const
  {
    if (m_sums)
      return Box2D(BoxEuclidean2D(m_sums->lo, m_sums->hi));
    if (!m_segments && m_planar && size() > 0)
      return Box2D(BoxEuclidean2D(m_lo, m_hi));
    if (m_segments && size() > 0)
      return Box2D(BoxEuclidean2D(segmentSums().lo, segmentSums().hi));
    const double big = std::numeric_limits<double>::max();
    QRNReal2D lo(big, big), hi(-big, -big);
    const std::size_t n = m_planar ? size() : 0;
    for (std::size_t i = 0; i < n; ++i) {
      const details::PlaneBox b = planeBox(i);
      extendBounds(lo, hi, b.x0, b.y0);
      extendBounds(lo, hi, b.x1, b.y1);
    }
    if (n == 0)
      return Box2D(BoxEuclidean2D());
    return Box2D(BoxEuclidean2D(lo, hi));
  }

  void reverse(std::size_t i)
  {
    // The sums are of the sides as made.
    m_sums = nullptr;
    if (m_segments) {
      (*m_segments)[i] = (*m_segments)[i].inverse();
      m_segmentSums.reset();
      m_exactRing = -1;
      return;
    }
    Curve2D& c = (*m_curves)[i];
    c = c.inverse();
    m_views[i] = details::planarCurveOf(c);
    if (m_planar && !m_planeStarts.empty())
      std::swap(m_planeStarts[i], m_planeEnds[i]);
    else if (!m_planar)
      std::swap(m_starts[i], m_ends[i]);
  }

private:
  // For plane segments held by value without a ring's sums: what finite(),
  // box() and straightArea() answer, from one pass over the segments as they
  // are when first asked (each answer as its own pass would give it).
  struct SegmentSums
  {
    bool finite = true;
    QRNReal2D lo{std::numeric_limits<double>::max(), std::numeric_limits<double>::max()};
    QRNReal2D hi{-std::numeric_limits<double>::max(), -std::numeric_limits<double>::max()};
    double twiceArea = 0.0;
  };
  bool readExactSegmentRing() const
  {
    const double t = tolerance;
    if (!m_segments || m_segments->size() < 3 || !(t > 0.0 && t * t > 0.0))
      return false;
    const std::vector<SegmentEuclidean2D>& sides = *m_segments;
    const std::size_t n = sides.size();
    for (std::size_t i = 0; i < n; ++i) {
      const PointEuclidean2D e = sides[i].endPoint(), next = sides[(i + 1) % n].startPoint();
      if (!(e.x() == next.x() && e.y() == next.y()) || sides[i].startPoint().equals(e))
        return false;
    }
    return true;
  }

  const SegmentSums& segmentSums() const
  {
    if (m_segmentSums)
      return *m_segmentSums;
    SegmentSums sums;
    const std::vector<SegmentEuclidean2D>& sides = *m_segments;
    const std::size_t n = sides.size();
    for (std::size_t i = 0; i < n; ++i) {
      const details::PlaneBox b = planeBox(i);
      sums.finite = sums.finite && std::isfinite(b.x0) && std::isfinite(b.y0) && std::isfinite(b.x1) && std::isfinite(b.y1);
      extendBounds(sums.lo, sums.hi, b.x0, b.y0);
      extendBounds(sums.lo, sums.hi, b.x1, b.y1);
      const QRNReal2D a = sides[i].startPoint().coord(), c = sides[(i + 1) % n].startPoint().coord();
      sums.twiceArea += a.x * c.y - a.y * c.x;
    }
    m_segmentSums = sums;
    return *m_segmentSums;
  }

  // A plane curve's start or end.
  PointEuclidean2D planeEnd(std::size_t i, bool start) const
  {
    if (!m_planeStarts.empty())
      return (start ? m_planeStarts : m_planeEnds)[i];
    if (m_segments)
      return start ? (*m_segments)[i].startPoint() : (*m_segments)[i].endPoint();
    const details::PlanarCurve& v = m_views[i];
    if (v.segment)
      return start ? v.segment->startPoint() : v.segment->endPoint();
    return start ? v.polyline->vertices().front() : v.polyline->vertices().back();
  }

  void read()
  {
    // One pass over the curves (each one's object read once); the plane's boxes
    // dropped again for a loop that turns out not all of the plane. The ends of
    // segments and polylines are read from their objects when asked: only a loop
    // holding another plane curve (an arc's ends are computed) keeps copies.
    const std::size_t n = m_const->size();
    m_views.reserve(n);
    m_boxes.reserve(n);
    for (const Curve2D& c : *m_const) {
      m_views.push_back(details::planarCurveOf(c));
      const details::PlanarCurve& view = m_views.back();
      m_planar = m_planar && view.planar;
      m_straight = m_straight && view.straight();
      if (!m_planar)
        continue;
      m_boxes.push_back(details::planeBoxOf(c, view));
      // Read with the box: whether it is finite, and the loop's box as box()
      // extends it, corner by corner in the same order.
      const details::PlaneBox& b = m_boxes.back();
      m_finite = m_finite && std::isfinite(b.x0) && std::isfinite(b.y0) && std::isfinite(b.x1) && std::isfinite(b.y1);
      extendBounds(m_lo, m_hi, b.x0, b.y0);
      extendBounds(m_lo, m_hi, b.x1, b.y1);
    }
    if (m_planar) {
      if (m_straight)
        return;
      m_planeStarts.reserve(n);
      m_planeEnds.reserve(n);
      for (std::size_t i = 0; i < n; ++i) {
        m_planeStarts.emplace_back(details::planarStart((*m_const)[i], m_views[i]));
        m_planeEnds.emplace_back(details::planarEnd((*m_const)[i], m_views[i]));
      }
      return;
    }
    m_boxes.clear();
    for (const Curve2D& c : *m_const) {
      m_starts.push_back(c.startPoint());
      m_ends.push_back(c.endPoint());
    }
  }

  std::vector<Curve2D>* m_curves;
  const std::vector<Curve2D>* m_const;
  std::vector<SegmentEuclidean2D>* m_segments = nullptr;
  const RingSums* m_sums = nullptr;
  mutable std::optional<SegmentSums> m_segmentSums;
  // exactSegmentRing's answer: -1 not asked yet, else 0 or 1.
  mutable signed char m_exactRing = -1;
  std::vector<details::PlanarCurve> m_views;
  std::vector<PointEuclidean2D> m_planeStarts, m_planeEnds;
  std::vector<Point2D> m_starts, m_ends;
  std::vector<details::PlaneBox> m_boxes;
  bool m_planar = true;
  bool m_straight = true;
  // Of the curves' boxes, as read (curves only).
  bool m_finite = true;
  QRNReal2D m_lo{std::numeric_limits<double>::max(), std::numeric_limits<double>::max()};
  QRNReal2D m_hi{-std::numeric_limits<double>::max(), -std::numeric_limits<double>::max()};
};

}  // namespace details

namespace {

using details::PlaneLoop;

std::shared_ptr<const Shape2DImpl> shapeOfPlaneSides(std::vector<SegmentEuclidean2D>& sides,
                                                     const details::RingSums& sums, bool orient, int repairLimit);

}  // namespace

Shape2D::Shape2D() = default;
Shape2D::Shape2D(const Shape2D& other) = default;
Shape2D& Shape2D::operator=(const Shape2D& other) = default;
Shape2D::~Shape2D() = default;

Shape2D::Shape2D(const std::vector<Point2D>& points, bool orient, bool repair)
{
  std::size_t n = points.size();
  if (n > 0 && points.front().equals(points.back()))
    --n;
  if (n < 3)
    throw QRN::EXCEPTION::DegenerateGeometry();
  // The same segments makeSegment would make (and the same refusal of equal
  // points), kept by value; each point asked once for its plane form. A side
  // is made only when both its ends are plane, so a refusal here is the one
  // the mixed path below would give at the same side.
  if (const PointEuclidean2D* first = points[0].implementation().isEuclidean()) {
    std::vector<SegmentEuclidean2D> segments;
    segments.reserve(n);
    details::RingSums sums;
    sums.joints.reserve(n);
    const PointEuclidean2D* a = first;
    for (std::size_t i = 0; a && i < n; ++i) {
      const PointEuclidean2D* b = i + 1 < n ? points[i + 1].implementation().isEuclidean() : first;
      if (b) {
        segments.emplace_back(*a, *b);
        sums.add(segments, a->coord(), b->coord());
      }
      a = b;
    }
    if (segments.size() == n) {
      sums.joints[0] = segmentsMeetOnlyAtJoint(segments.back(), segments.front());
      m_impl = shapeOfPlaneSides(segments, sums, orient, repair ? 5 : 1);
      return;
    }
  }
  std::vector<Curve2D> sides;
  sides.reserve(n);
  // Sides of the plane made straight from their concrete segments: the same
  // objects makeSegment makes, without a segment handle per side on the way.
  for (std::size_t i = 0; i < n; ++i) {
    const Point2D& a = points[i];
    const Point2D& b = points[(i + 1) % n];
    if (a.isEuclidean() && b.isEuclidean())
      sides.emplace_back(SegmentEuclidean2D(a.toEuclidean(), b.toEuclidean()));
    else
      sides.emplace_back(makeSegment(a, b));
  }
  initialize(sides, orient, repair ? 5 : 1, true);
}

Shape2D::Shape2D(const std::vector<Curve2D>& curves, bool orient, bool repair)
{
  std::vector<Curve2D> copy = curves;
  initialize(copy, orient, repair ? 5 : 1, true);
}

const Shape2DImpl& Shape2D::record() const
{
  if (!m_impl)
    details::throwInvalidGeometry();
  return *m_impl;
}

bool Shape2D::isValid() const
{
  return m_impl != nullptr;
}

bool Shape2D::isEuclidean() const
{
  return m_impl && m_impl->isEuclidean();
}

bool Shape2D::isEllipsoidic() const
{
  return m_impl && !m_impl->isEuclidean() && m_impl->boundary().front().isEllipsoidic();
}

bool Shape2D::isCircle() const
{
  return m_impl && (m_impl->circleCentre.isEuclidean() || m_impl->circleCentre.isEllipsoidic());
}

std::vector<Curve2D> Shape2D::getBoundary() const
{
  return record().boundary();
}

Box2D Shape2D::getBoundingBox() const
{
  return record().boundingBox;
}

std::vector<Point2D> Shape2D::specialPoints() const
{
  std::vector<Point2D> points;
  if (!m_impl)
    return points;
  for (const Curve2D& c : m_impl->boundary())
    for (const Point2D& p : c.specialPoints()) {
      bool seen = false;
      for (const Point2D& q : points)
        seen = seen || q.equals(p);
      if (!seen)
        points.push_back(p);
    }
  return points;
}

const Shape2D& Shape2D::shape() const
{
  return *this;
}

namespace {

// The walk of ends of checkBoundary: each curve starting where the one before
// ends, a curve that runs the other way turned round.
bool chainLoop(PlaneLoop& plane)
{
  // Each joint then passes as it stands and no side is turned.
  if (plane.exactSegmentRing())
    return true;
  const std::size_t n = plane.size();
  if (n >= 2) {
    if (!plane.same(0, false, 1, true) && !plane.same(0, false, 1, false)) {
      if (plane.same(0, true, 1, true) || plane.same(0, true, 1, false))
        plane.reverse(0);
      else
        return false;
    }
  }
  for (std::size_t i = 1; i < n; ++i) {
    if (plane.same(i - 1, false, i, false))
      plane.reverse(i);
    else if (!plane.same(i - 1, false, i, true))
      return false;
  }
  return plane.same(n - 1, false, 0, true);
}

// The crossings of a polyline with a straight curve of the loop as the
// handles' intersect finds them (c's curve answers b's question), without a
// handle per point; none for a pair of segments or a pair holding another kind.
std::optional<std::vector<PointEuclidean2D>> straightCrossings(const PlaneLoop& plane, std::size_t b, std::size_t c)
{
  const SegmentEuclidean2D* sb = plane.segment(b);
  const SegmentEuclidean2D* sc = plane.segment(c);
  const PolyLineEuclidean2D* pb = plane.polyline(b);
  const PolyLineEuclidean2D* pc = plane.polyline(c);
  if (pc && pb)
    return pc->intersectPolyLine(*pb, false);
  if (pc && sb)
    return pc->intersectSegment(*sb, false);
  if (sc && pb)
    return sc->intersectPolyLine(*pb, false);
  return std::nullopt;
}

// Whether two neighbouring plane arcs that the arc routine takes for one
// circle (it throws on them as overlying) meet about their joint alone: one
// runs on from the other there (their middles on either side of the line
// from the centre through the joint; arcs that fold back lie on one side) and
// neither holds the other's far end. Arcs of boundaries a tolerance apart that
// follow each other so overlap by about a tolerance at most; a longer overlap
// along one circle reaches a far end.
bool oneCircleNeighboursMeetAtJoint(const ArcEuclidean2D& x, const ArcEuclidean2D& y)
{
  const PointEuclidean2D xs = x.startPoint(), xe = x.endPoint(), ys = y.startPoint(), ye = y.endPoint();
  const PointEuclidean2D* xFar = nullptr;
  const PointEuclidean2D* yFar = nullptr;
  if (xe.equals(ys) || xe.equals(ye)) {
    xFar = &xs;
    yFar = xe.equals(ys) ? &ye : &ys;
  } else if (xs.equals(ys) || xs.equals(ye)) {
    xFar = &xe;
    yFar = xs.equals(ys) ? &ye : &ys;
  } else {
    return false;
  }
  if (xFar->equals(*yFar) || y.contains(*xFar) || x.contains(*yFar))
    return false;
  const QRNReal2D o = x.centerPoint().coord();
  const QRNReal2D j = (xFar == &xs ? xe : xs).coord() - o;
  const QRNReal2D mx = x.midPoint().coord() - o, my = y.midPoint().coord() - o;
  const double sx = j.x * mx.y - j.y * mx.x, sy = j.x * my.y - j.y * my.x;
  return (sx > 0.0 && sy < 0.0) || (sx < 0.0 && sy > 0.0);
}

// segmentOrArcCrossings of curves b and c of a loop of n; none found (an
// empty list) for neighbouring arcs that meet about their joint alone, which
// the arc routine throws on as overlying.
std::optional<std::vector<PointEuclidean2D>> loopCrossings(const details::PlanarCurve& vb, const details::PlanarCurve& vc,
                                                           std::size_t b, std::size_t c, std::size_t n)
{
  try {
    return details::segmentOrArcCrossings(vb, vc);
  } catch (const QRN::EXCEPTION::Superposition&) {
    if ((c == b + 1 || (b == 0 && c == n - 1)) && vb.arc && vc.arc && oneCircleNeighboursMeetAtJoint(*vb.arc, *vc.arc))
      return std::vector<PointEuclidean2D>();
    throw;
  }
}

// checkBoundary over a loop already read (the reversals go through it).
// Sides made from one ring of finite points end each at the very point where
// the next starts, none with equal ends (the segments refuse them): with a
// tolerance above zero the walk passes them unturned. A point that is not a
// number equals nothing, itself included: the walk refuses it.
bool checkLoop(bool selfIntersectionCheck, PlaneLoop& plane, const details::LoopOrigins* origins = nullptr)
{
  const std::size_t n = plane.size();
  if (n == 0)
    return false;
  if (!(plane.finiteRing() && tolerance > 0.0) && !chainLoop(plane))
    return false;
  if (!selfIntersectionCheck)
    return true;
  // Coordinates that are not numbers are refused before any index is built.
  if (!plane.finite())
    return false;
  // A point of two curves is allowed at the joint of neighbours only.
  const auto allowed = [&](std::size_t b, std::size_t c, const auto& p) {
    const bool nextJoint = c == b + 1 && (plane.at(b, false, p) || plane.at(c, true, p));
    const bool closingJoint = b == 0 && c == n - 1 && (plane.at(c, false, p) || plane.at(0, true, p));
    return nextJoint || closingJoint;
  };
  if (plane.planar()) {
    const auto boxOf = [&](std::size_t i) { return plane.planeBox(i); };
    const auto visit = [&](std::size_t b, std::size_t c) {
      if (const SegmentEuclidean2D* sc = plane.segment(c); sc && plane.segment(b)) {
        const SegmentEuclidean2D* sb = plane.segment(b);
        if ((c == b + 1 && plane.plainJoint(b, c)) || (b == 0 && c == n - 1 && plane.plainJoint(c, b)))
          return true;
        // The handles' own path: c's segment answers b's question, its one
        // crossing read without a list; an overlap throws as intersectSegment
        // throws it.
        bool overlapping = false;
        PointEuclidean2D p;
        const int crossings = sc->crossingOrOverlap(*sb, overlapping, p);
        if (overlapping)
          (void)sc->intersectSegment(*sb, false);
        return crossings == 0 || allowed(b, c, p);
      }
      // Two polylines whose every crossing is allowed, told without their trees.
      if (plane.polyline(b) && plane.polyline(c) &&
          details::everyChainCrossingPasses(*plane.polyline(c), *plane.polyline(b),
                                            [&](const PointEuclidean2D& p) { return allowed(b, c, p); }))
        return true;
      if (const auto points = straightCrossings(plane, b, c)) {
        for (const PointEuclidean2D& p : *points)
          if (!allowed(b, c, p))
            return false;
        return true;
      }
      if (const auto points = loopCrossings(plane.views()[b], plane.views()[c], b, c, n)) {
        for (const PointEuclidean2D& p : *points)
          if (!allowed(b, c, p))
            return false;
        return true;
      }
      for (const Point2D& p : intersectNoEx(plane.curve(b), plane.curve(c)))
        if (!allowed(b, c, p))
          return false;
      return true;
    };
    // A loop whose every pair passes, the pairs found through runs of
    // neighbours, passes the sweep; else the pairs in the sweep's order, the
    // first refused one (or the first that throws) ending it.
    return details::everyNearPairPasses(n, boxOf, 2.0 * tolerance, visit, origins) ||
           details::visitOverlappingPairs(n, boxOf, 2.0 * tolerance, visit);
  }
  const std::vector<Curve2D>& curves = *plane.curves();
  const std::vector<std::vector<int>> candidates =
    curves[0].isEuclidean() ? overlappingBoxes<BoxEuclidean2D, PointEuclidean2D>(curves)
                            : overlappingBoxes<BoxEllipsoidic2D, PointEllipsoidic2D>(curves);
  for (std::size_t b = 0; b < n; ++b)
    for (const int found : candidates[b]) {
      const std::size_t c = static_cast<std::size_t>(found);
      if (c <= b)
        continue;
      // Neighbours on the ellipsoid that can meet only at their joint.
      if ((c == b + 1 && details::meetOnlyAtJoint(curves[b], curves[c])) ||
          (b == 0 && c == n - 1 && details::meetOnlyAtJoint(curves[c], curves[b])))
        continue;
      for (const Point2D& p : intersectNoEx(curves[b], curves[c]))
        if (!allowed(b, c, p))
          return false;
    }
  return true;
}

std::vector<Curve2D> handlesOf(const std::vector<SegmentEuclidean2D>& segments)
{
  std::vector<Curve2D> curves;
  curves.reserve(segments.size());
  for (const SegmentEuclidean2D& s : segments)
    curves.emplace_back(s);
  return curves;
}

// The one closed polyline merged from a loop of sides each starting exactly
// where the one before ends, as PolyLineEuclidean2D(sides, true) would make it:
// the sides' ends, the lengths the sides hold, the sides' boxes made by the
// first query. The sides are released before it is made.
PolyLineEuclidean2D mergedSides(std::vector<SegmentEuclidean2D>& sides)
{
  std::vector<PointEuclidean2D> vertices;
  std::vector<double> lengths;
  vertices.reserve(sides.size() + 1);
  lengths.reserve(sides.size() + 1);
  vertices.push_back(sides.front().startPoint());
  lengths.push_back(0.0);
  for (const SegmentEuclidean2D& s : sides) {
    vertices.push_back(s.endPoint());
    lengths.push_back(lengths.back() + s.length());
  }
  std::vector<SegmentEuclidean2D>().swap(sides);
  return PolyLineEuclidean2D(std::move(vertices), std::move(lengths));
}

// A loop of plane segments checked, oriented and repaired as initialize does
// with their handles, and kept as the segments: the record makes the handles
// when its boundary is first asked for.
std::shared_ptr<const Shape2DImpl> shapeOfPlaneSides(std::vector<SegmentEuclidean2D>& sides,
                                                     const details::RingSums& sums, bool orient, int repairLimit)
{
  PlaneLoop plane(sides, &sums);
  if (!checkLoop(true, plane)) {
    Log::debug("Shape2D creation failed with the following boundary:", handlesOf(sides));
    details::throwInvalidGeometry();
  }
  auto impl = std::make_shared<Shape2DImpl>();
  impl->boundingBox = plane.box();
  bool reversed = false;
  if (orient) {
    const double area = plane.straightArea();
    reversed = !(area != 0.0 ? area > 0.0 : counterClockWiseOrientation(handlesOf(sides)));
    if (reversed) {
      std::vector<SegmentEuclidean2D> back;
      back.reserve(sides.size());
      for (auto it = sides.rbegin(); it != sides.rend(); ++it)
        back.push_back(it->inverse());
      sides.swap(back);
    }
  }
  // No pole on the plane.
  impl->boundingBox = details::boxReachingPole(impl->boundingBox, 0);
  // A joint that folds back is refused here; the corners are classified when
  // first asked for.
  details::checkPlaneJoints(sides);
  const std::size_t n = sides.size();
  if (repairLimit >= 2 && n >= static_cast<std::size_t>(repairLimit)) {
    // As repairStraightRuns merges a run of segments whose crossings were
    // checked: the whole loop, one polyline through the sides' ends (the same
    // vertices and boxes, the lengths the sides hold), made once the sides are
    // released; the turns from the polyline's sides.
    // Moved into its handle: Curve2D of the concrete polyline would copy it.
    impl->setBoundary({Curve2D(PolyLine2D(mergedSides(sides)))});
    impl->setTurnsFromMergedSides();
  } else {
    // Kept as checked: the same sides in the same order, none turned round.
    impl->sidesChecked = !reversed;
    impl->setSegments(std::move(sides));
    impl->setTurnsFromBoundary();
  }
  return impl;
}

}  // namespace

bool Shape2D::checkBoundary(std::vector<Curve2D>& curves, bool selfIntersectionCheck)
{
  if (curves.empty())
    return false;
  // The ends of each curve, through its concrete object on the plane: the chain
  // is walked without a point handle per end.
  PlaneLoop plane(curves);
  return checkLoop(selfIntersectionCheck, plane);
}

details::CheckedLoop::CheckedLoop(std::vector<Curve2D> loop) : m_loop(std::move(loop)) {}

details::CheckedLoop::CheckedLoop(std::vector<Curve2D> loop, std::unique_ptr<const LoopOrigins> origins)
  : m_loop(std::move(loop)), m_origins(std::move(origins))
{
}

details::CheckedLoop::CheckedLoop(std::vector<SegmentEuclidean2D> segments,
                                  std::unique_ptr<const LoopOrigins> origins)
  : m_segments(std::move(segments)), m_origins(std::move(origins))
{
}

details::CheckedLoop::~CheckedLoop() = default;

std::vector<Curve2D> details::CheckedLoop::curves() const
{
  return m_segments.empty() ? m_loop : handlesOf(m_segments);
}

bool details::CheckedLoop::check()
{
  if (!m_segments.empty()) {
    m_plane = std::make_unique<PlaneLoop>(m_segments);
    return checkLoop(true, *m_plane, m_origins.get());
  }
  if (m_loop.empty())
    return false;
  m_plane = std::make_unique<PlaneLoop>(m_loop);
  return checkLoop(true, *m_plane, m_origins.get());
}

Shape2D details::CheckedLoop::shape()
{
  Shape2D shape;
  if (m_segments.empty()) {
    shape.initializeRead(m_loop, *m_plane, true, 5, true);
    return shape;
  }
  // What initializeRead(handles, plane, true, 5, true) makes of a loop of plane
  // segments that runs counter-clockwise with exact joints: the box, no pole,
  // the joints' fold-back test, and the whole loop merged into one polyline
  // whose sides give the turns. Any other loop goes through the handles of
  // these very segments.
  const std::size_t n = m_segments.size();
  if (n >= 5 && m_plane->straightArea() > 0.0) {
    auto impl = std::make_shared<Shape2DImpl>();
    impl->boundingBox = details::boxReachingPole(m_plane->box(), 0);
    // The joints' fold-back test (views made only where a joint may fold
    // back); whether each side ends exactly where the next starts and its
    // ends do not pass for equal.
    details::checkPlaneJoints(m_segments);
    // A ring the check found exact has exact joints; else each joint is read.
    const bool ring = m_plane->foundExactSegmentRing();
    bool exactJoints = true;
    for (std::size_t i = 0; i < n && exactJoints && !ring; ++i) {
      const SegmentEuclidean2D& side = m_segments[i];
      const QRNReal2D e = side.endPoint().coord(), next = m_segments[(i + 1) % n].startPoint().coord();
      exactJoints = (i + 1 == n || (e.x == next.x && e.y == next.y)) && !side.startPoint().equals(side.endPoint());
    }
    if (exactJoints) {
      impl->setTurnsFromMergedSides();
      // Moved into its handle: Curve2D of the concrete polyline would copy it.
      impl->setBoundary({Curve2D(PolyLine2D(mergedSides(m_segments)))});
      shape.m_impl = std::move(impl);
      return shape;
    }
  }
  std::vector<Curve2D> curves = handlesOf(m_segments);
  const PlaneLoop plane(curves);
  shape.initializeRead(curves, plane, true, 5, true);
  return shape;
}

void Shape2D::initialize(std::vector<Curve2D>& curves, bool orient, int repairLimit, bool selfIntersectionCheck)
{
  PlaneLoop plane(curves);
  if (!checkLoop(selfIntersectionCheck, plane)) {
    Log::debug("Shape2D creation failed with the following boundary:", curves);
    details::throwInvalidGeometry();
  }
  initializeRead(curves, plane, orient, repairLimit, selfIntersectionCheck);
}

void Shape2D::initializeRead(std::vector<Curve2D>& curves, const PlaneLoop& plane, bool orient, int repairLimit,
                             bool selfIntersectionCheck)
{
  auto impl = std::make_shared<Shape2DImpl>();
  // Whether the curves were turned round: the plane's views are then of the old ones.
  bool reversed = false;
  if (plane.planar() && plane.finite()) {
    impl->boundingBox = plane.box();
  } else {
    impl->boundingBox = curves[0].getBoundingBox();
    for (std::size_t i = 1; i < curves.size(); ++i)
      impl->boundingBox.extend(curves[i].getBoundingBox());
  }
  if (orient) {
    // A straight loop's area from the ends already read; the same sum as
    // counterClockWiseOrientation's, which answers a loop of no area.
    const double area = plane.straight() ? plane.straightArea() : 0.0;
    const bool counterClockWise = area != 0.0 ? area > 0.0 : counterClockWiseOrientation(curves);
    reversed = !counterClockWise;
    if (!counterClockWise) {
      std::vector<Curve2D> reversed;
      reversed.reserve(curves.size());
      for (auto it = curves.rbegin(); it != curves.rend(); ++it)
        reversed.push_back(it->inverse());
      curves = reversed;
    }
  }
  // A loop round a pole holds it: the curves' boxes do not reach it.
  impl->boundingBox = details::boxReachingPole(impl->boundingBox, details::poleOnLeft(curves));
  // A loop of segments as read keeps its views: the replacement passes
  // segments over, and the curves were not turned round.
  bool segments = !reversed && plane.straight();
  for (std::size_t i = 0; segments && i < plane.views().size(); ++i)
    segments = plane.views()[i].segment != nullptr;
  if (plane.straight()) {
    // The corners of segments and polylines are classified when first asked
    // for, from the curves as they are now; only a joint that folds back,
    // which the classification refuses, is looked at here.
    bool exactJoints = false;
    if (reversed)
      details::checkPlaneJoints(curves);
    else
      details::checkPlaneJoints(&curves, plane.views(), exactJoints);
    // Segments each starting where the one before ends, checked, become one
    // polyline through their ends below: its sides are these segments, and the
    // turns are read from it (no handle kept per segment).
    if (repairLimit >= 2 && segments && exactJoints && selfIntersectionCheck &&
        curves.size() >= static_cast<std::size_t>(repairLimit))
      impl->setTurnsFromMergedSides();
    // Unrepaired, the boundary is these curves: its turns are read from it.
    else if (repairLimit >= 2)
      impl->setTurnCurves(curves);
    else
      impl->setTurnsFromBoundary();
  } else if (plane.planar()) {
    // With arcs too the turns are read when first asked for, from the curves
    // as they are now; only the joints the classification may refuse are
    // turned here.
    if (reversed)
      details::checkPlaneJoints(curves);
    else
      details::checkPlaneJoints(curves, plane.views());
    if (repairLimit >= 2)
      impl->setTurnCurves(curves);
    else
      impl->setTurnsFromBoundary();
  } else {
    TolerantPointSet concave, convex;
    classifyBoundaryVertices(curves, concave, convex);
    impl->setVertexSets(std::move(concave), std::move(convex));
  }
  if (repairLimit >= 2) {
    // Segments have nothing to replace.
    if (!segments)
      replaceBoundaryCurves(curves);
    // With the intersection test passed, runs of segments meet only at their
    // joints: merged into a polyline they have no self-intersection to split.
    details::repairStraightRuns(curves, repairLimit, selfIntersectionCheck, segments ? &plane.views() : nullptr);
  }
  initializeCircle(curves, impl->circleCentre, impl->circleRadius);
  if (curves.empty())
    details::throwInvalidGeometry();
  impl->setBoundary(std::move(curves));
  m_impl = std::move(impl);
}

void Shape2D::initializeCircle(const std::vector<Curve2D>& curves, Point2D& centre, double& radius)
{
  if (curves.size() == 1 && curves.front().isArc()) {
    const Arc2D arc = curves.front().toArc();
    centre = arc.centerPoint();
    radius = arc.radius();
    return;
  }
  centre = Point2D();
  radius = -1.0;
}

void Shape2D::replaceBoundaryCurves(std::vector<Curve2D>& curves)
{
  for (Curve2D& c : curves) {
    // A segment has nothing to replace: one look at its object.
    if (details::planarCurveOf(c).segment)
      continue;
    try {
      if (c.isArcLocus() || c.isSegLocus() || c.isWindSpiral() || c.isMovingSpiral()) {
        const double t = 0.01 * details::metricTolerance(c);
        const Curve2D chord(makeSegment(c.startPoint(), c.endPoint()));
        if (std::fabs(chord.length() - c.length()) < t) {
          const Point2D m = c.midPoint();
          double parameter = 0.0;
          chord.projectPoint(m, parameter);
          if (chord.evaluateAt(parameter).distance(m) < t)
            c = chord;
        }
      } else if (c.isPolyLine() && c.toPolyLine().getPointCount() == 2) {
        c = Curve2D(makeSegment(c.startPoint(), c.endPoint()));
      }
    } catch (...) {
      // A curve that cannot be measured stays as it was.
    }
  }
}

void Shape2D::simplify(std::vector<Curve2D>& curves)
{
  details::simplifyCurvesForBuffer(curves, 0.0);
  const std::vector<std::vector<Curve2D>> loops = details::simplifyBoundary(curves);
  if (loops.empty())
    return;
  std::size_t best = 0;
  double bestLength = -1.0;
  for (std::size_t i = 0; i < loops.size(); ++i) {
    double length = 0.0;
    for (const Curve2D& c : loops[i])
      length += c.length();
    if (length > bestLength) {
      bestLength = length;
      best = i;
    }
  }
  curves = loops[best];
}

}  // namespace ShapeKernel
}  // namespace QRN
