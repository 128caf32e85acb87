#include "RegionLocator.h"

#include <ShapeKernel/ComplexShape2D.h>
#include <ShapeKernel/MultiShape2D.h>
#include <ShapeKernel/Line2D.h>
#include <ShapeKernel/PointEuclidean2D.h>
#include <ShapeKernel/Settings.h>
#include <ShapeKernel/ShapeFunctions.h>

#include <ShapeKernel/PolyLineEuclidean2D.h>
#include <ShapeKernel/SegmentEuclidean2D.h>

#include "PlanarCurves.h"
#include "GeodesicLoops.h"
#include "PreparedLoop.h"
#include "Shape2DImpl.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <typeinfo>

namespace QRN {
namespace ShapeKernel {
namespace details {

namespace {

const PreparedLoop* preparedOf(const Shape2D& s)
{
  const Shape2DImpl* record = s.implementation();
  return record ? record->preparedLoop() : nullptr;
}

// A geodesic loop whose enclosed side is known.
const PreparedGeodesicLoop* preparedGeodesicOf(const Shape2D& s)
{
  const Shape2DImpl* record = s.implementation();
  const PreparedGeodesicLoop* loop = record ? record->preparedGeodesicLoop() : nullptr;
  return loop && loop->enclosed() != PreparedGeodesicLoop::Place::Unknown ? loop : nullptr;
}

// Far above the tolerance: what the side ray test counts as off the boundary.
double geodesicNear()
{
  return 16.0 * ellipsoid.tol;
}

bool inBox(const double* box, const QRNReal2D& p, double m)
{
  return p.x >= box[0] - m && p.x <= box[2] + m && p.y >= box[1] - m && p.y <= box[3] + m;
}

}  // namespace

const std::array<int, 20>& RegionLocator::samplesFromTheMiddle()
{
  static const std::array<int, 20> order = {10, 11, 9, 12, 8, 13, 7, 14, 6, 15, 5, 16, 4, 17, 3, 18, 2, 19, 1, 20};
  return order;
}

RegionLocator::RegionLocator(const IShape2D& shape)
{
  if (shape.isValid() && shape.isEllipsoidic()) {
    for (const ComplexShape2D& c : shape.toMultiShape2D().getComponents()) {
      GeodesicComponent component{c.getExternalBoundary(), c.getInternalBoundaries()};
      if (!preparedGeodesicOf(component.outer))
        return;
      for (const Shape2D& h : component.holes)
        if (!preparedGeodesicOf(h))
          return;
      m_geodesic.push_back(std::move(component));
    }
    m_onEllipsoid = true;
    return;
  }
  if (!shape.isValid() || !shape.isEuclidean())
    return;
  // A plain Shape2D is the one component of its multi-shape, its own outer
  // loop: taken as it is, without the multi-shape made to find it.
  if (typeid(shape) == typeid(Shape2D)) {
    const Shape2D& simple = static_cast<const Shape2D&>(shape);
    Component component;
    component.outer = {simple, preparedOf(simple), false};
    if (!component.outer.prepared)
      return;
    std::copy(component.outer.prepared->box(), component.outer.prepared->box() + 4, component.box);
    std::copy(component.box, component.box + 4, m_box);
    m_components.push_back(std::move(component));
    m_usable = true;
    return;
  }
  m_box[0] = m_box[1] = std::numeric_limits<double>::max();
  m_box[2] = m_box[3] = -std::numeric_limits<double>::max();
  for (const ComplexShape2D& c : shape.toMultiShape2D().getComponents()) {
    Component component;
    component.outer = {c.getExternalBoundary(), nullptr, false};
    component.outer.prepared = preparedOf(component.outer.shape);
    if (!component.outer.prepared)
      return;
    for (const Shape2D& h : c.getInternalBoundaries()) {
      component.holes.push_back({h, preparedOf(h), true});
      if (!component.holes.back().prepared)
        return;
    }
    std::copy(component.outer.prepared->box(), component.outer.prepared->box() + 4, component.box);
    m_box[0] = std::min(m_box[0], component.box[0]);
    m_box[1] = std::min(m_box[1], component.box[1]);
    m_box[2] = std::max(m_box[2], component.box[2]);
    m_box[3] = std::max(m_box[3], component.box[3]);
    m_components.push_back(std::move(component));
  }
  m_usable = true;
}

RegionLocator::Status RegionLocator::status(const QRNReal2D& p) const
{
  return status(p, tolerance);
}

RegionLocator::Status RegionLocator::status(const QRNReal2D& p, double near) const
{
  if (!m_usable)
    return Undecided;
  Status result = Outside;
  for (const Component& c : m_components) {
    if (!inBox(c.box, p, near))
      continue;
    if (near > c.outer.prepared->margin())
      return Undecided;
    // The component's box is the loop's own: p was just found within it.
    const PreparedLoop::Place outer = c.outer.prepared->locateInBox(p, near);
    if (outer == PreparedLoop::Place::Near || outer == PreparedLoop::Place::Unknown)
      return Undecided;
    if (outer == PreparedLoop::Place::Outside)
      continue;
    Status here = Inside;
    for (const Loop& h : c.holes) {
      const PreparedLoop::Place hole = h.prepared->locate(p, near);
      if (hole == PreparedLoop::Place::Near || hole == PreparedLoop::Place::Unknown)
        return Undecided;
      if (hole == PreparedLoop::Place::Enclosed)
        here = Outside;
    }
    if (here == Inside)
      result = Inside;
  }
  return result;
}

RegionLocator::Status RegionLocator::geodesicStatus(const Point2D& p) const
{
  if (!m_onEllipsoid || !p.isEllipsoidic())
    return Undecided;
  // Enclosed by a loop: on its smaller side, where a side ray finds it inside.
  const auto enclosedBy = [&](const Shape2D& loop, bool& known) {
    if (!loop.getBoundingBox().contains(p, geodesicNear()))
      return false;
    const PreparedGeodesicLoop* prepared = preparedGeodesicOf(loop);
    const PreparedGeodesicLoop::Place place = prepared->locate(p.toEllipsoidic(), geodesicNear());
    known = known && place != PreparedGeodesicLoop::Place::Unknown;
    return place == prepared->enclosed();
  };
  Status result = Outside;
  for (const GeodesicComponent& c : m_geodesic) {
    bool known = true;
    bool inside = enclosedBy(c.outer, known);
    for (const Shape2D& h : c.holes)
      inside = inside && !enclosedBy(h, known);
    if (!known)
      return Undecided;
    if (inside)
      result = Inside;
  }
  return result;
}

RegionLocator::Status RegionLocator::geodesicPieceStatus(const Curve2D& piece) const
{
  const Status middle = geodesicStatus(piece.midPoint());
  if (middle != Undecided)
    return middle;
  for (const int i : samplesFromTheMiddle()) {
    const Status s = geodesicStatus(piece.evaluateAt(i / 21.0));
    if (s != Undecided)
      return s;
  }
  return Undecided;
}

RegionLocator::Status RegionLocator::middleStatus(const Curve2D& piece, const PlanarCurve& view, double near) const
{
  if (m_onEllipsoid)
    return geodesicStatus(piece.midPoint());
  if (!m_usable)
    return Undecided;
  if (!view.planar)
    return Undecided;
  return status(planarPointAt(piece, view, 0.5), near);
}

RegionLocator::Status RegionLocator::pieceStatus(const Curve2D& piece) const
{
  return pieceStatus(piece, planarCurveOf(piece));
}

RegionLocator::Status RegionLocator::pieceStatus(const Curve2D& piece, const PlanarCurve& view) const
{
  if (m_onEllipsoid)
    return geodesicPieceStatus(piece);
  if (!m_usable)
    return Undecided;
  const auto at = [&](double t) { return planarPointAt(piece, view, t); };
  // A piece off the plane has no middle to place; its twentieths are asked.
  if (!view.planar)
    return samplesStatus(at);
  const Status s = status(at(0.5), tolerance);
  return s != Undecided ? s : besideTheMiddle(piece, view);
}

RegionLocator::Status RegionLocator::pieceStatus(const Curve2D& piece, const PlanarCurve& view,
                                                 const QRNReal2D& middle) const
{
  if (m_onEllipsoid || !m_usable || !view.planar)
    return pieceStatus(piece, view);
  const Status s = status(middle, tolerance);
  return s != Undecided ? s : besideTheMiddle(piece, view);
}

RegionLocator::Status RegionLocator::besideTheMiddle(const Curve2D& piece, const PlanarCurve& view) const
{
  // A stretch shared with this boundary (a twin's) leaves every twentieth on it.
  if (alongOuterSide(view))
    return Undecided;
  const auto at = [&](double t) { return planarPointAt(piece, view, t); };
  if (!view.segment)
    return samplesStatus(at);
  double t = 0.0;
  const Status s = samplesStatus(at, &t);
  const double length = view.segment->length();
  if (s == Undecided || (t * length >= tolerance && (1.0 - t) * length >= tolerance))
    return s;
  // Within the tolerance of an end a twentieth tells where that end lies. An
  // end merged with a meeting nearby may lie past the band of the boundary it
  // was cut at, and a piece across that boundary's corner then takes the end's
  // stray side: the middle, more than half the tolerance inside the band on its
  // side, tells.
  const Status middle = status(at(0.5), 0.5 * tolerance);
  return middle != Undecided ? middle : s;
}

bool RegionLocator::alongOuterSide(const PlanarCurve& view) const
{
  if (!view.segment)
    return false;
  // Half the tolerance: the twentieths, rounded, stay well within it (up to
  // coordinates whose rounding nears it).
  const QRNReal2D a = view.segment->startPoint().coord(), b = view.segment->endPoint().coord();
  if (std::max({std::fabs(a.x), std::fabs(a.y), std::fabs(b.x), std::fabs(b.y)}) > 1e8)
    return false;
  return std::any_of(m_components.begin(), m_components.end(), [&](const Component& c) {
    return c.outer.prepared->straightEdgeAlong(a, b, 0.5 * tolerance);
  });
}

bool RegionLocator::sidesAlong(const Curve2D& piece, const PlanarCurve& view, Status& left, Status& right,
                               bool* atCorner) const
{
  if (!m_usable)
    return false;
  if (!view.planar)
    return false;
  const Point2D middle{PointEuclidean2D(planarPointAt(piece, view, 0.5))};
  const Loop* nearest = nullptr;
  PointOnShapeBoundary best;
  const auto offer = [&](const Loop& loop) {
    const PointOnShapeBoundary r = projectPointOnBoundary(loop.shape, middle);
    if (!nearest || r.distance < best.distance) {
      nearest = &loop;
      best = r;
    }
  };
  for (const Component& c : m_components) {
    offer(c.outer);
    for (const Loop& h : c.holes)
      offer(h);
  }
  if (!nearest)
    return false;
  // Along the boundary: both ends of the piece on the same straight side (or
  // curve) as its middle. A short piece across a narrow spike meets two sides.
  const PlanarCurve side = planarCurveOf(best.curve);
  const PointEuclidean2D ends[2] = {PointEuclidean2D(planarStart(piece, view)), PointEuclidean2D(planarEnd(piece, view))};
  std::array<QRNReal2D, 2> corners;
  if (side.polyline) {
    double d = 0.0;
    int tract = 0;
    side.polyline->nearestPointAndTract(middle.toEuclidean(), d, tract);
    const SegmentEuclidean2D s = side.polyline->getSegmentFromIndex(tract);
    if (!s.contains(ends[0]) || !s.contains(ends[1]))
      return false;
    corners = {s.startPoint().coord(), s.endPoint().coord()};
  } else if (!best.curve.contains(Point2D(ends[0])) || !best.curve.contains(Point2D(ends[1]))) {
    return false;
  } else if (atCorner) {
    corners = {best.curve.startPoint().coord(), best.curve.endPoint().coord()};
  }
  if (atCorner) {
    const QRNReal2D m = middle.coord();
    *atCorner = std::any_of(corners.begin(), corners.end(),
                            [&](const QRNReal2D& c) { return (c - m).norm() <= 2.0 * tolerance; });
  }
  const Line2D along = best.curve.tangent(best.parameter);
  const Line2D mine = piece.tangent(0.5);
  const QRNReal2D a = along.pointFromOrigin(1.0).coord() - along.origin().coord();
  const QRNReal2D b = mine.pointFromOrigin(1.0).coord() - mine.origin().coord();
  const double cosine = (a.x * b.x + a.y * b.y) / (a.norm() * b.norm());
  if (!(std::fabs(cosine) > std::sqrt(0.5)))
    return false;
  // The region lies left of a loop run counter-clockwise, right of a hole's.
  const bool regionLeftOfLoop = (nearest->prepared->signedArea() > 0.0) != nearest->hole;
  const bool leftInside = (cosine > 0.0) == regionLeftOfLoop;
  left = leftInside ? Inside : Outside;
  right = leftInside ? Outside : Inside;
  return true;
}

RegionLocator::Status RegionLocator::pieceStatusExactly(const Curve2D& piece, const PlanarCurve& view) const
{
  // The auxiliary sphere places nothing within the geodesics' lag of a side.
  if (m_onEllipsoid)
    return Undecided;
  // A thousandth of the tolerance: off the boundary by more than rounding.
  return middleStatus(piece, view, 1e-3 * tolerance);
}

bool RegionLocator::pieceSides(const Curve2D& piece, Status& left, Status& right) const
{
  return pieceSides(piece, planarCurveOf(piece), left, right);
}

bool RegionLocator::pieceSides(const Curve2D& piece, const PlanarCurve& view, Status& left, Status& right) const
{
  Status s = pieceStatus(piece, view);
  bool atCorner = false;
  if (s == Undecided && sidesAlong(piece, view, left, right, &atCorner)) {
    // Beside a corner the band of one side holds points of the other's region
    // too (a short piece cut across the corner a tolerance off its tip): the
    // middle's own winding tells where it can.
    if (atCorner) {
      const Status exact = pieceStatusExactly(piece, view);
      if (exact != Undecided)
        left = right = exact;
    }
    return true;
  }
  if (s == Undecided)
    s = pieceStatusExactly(piece, view);
  left = right = s;
  return s != Undecided;
}

bool RegionLocator::mayMeet(const Curve2D& piece) const
{
  if (!m_usable)
    return true;
  const Box2D box = piece.getBoundingBox();
  return mayMeet(box.minCoord().coord(), box.maxCoord().coord());
}

bool RegionLocator::mayMeet(const QRNReal2D& lo, const QRNReal2D& hi) const
{
  if (!m_usable)
    return true;
  const double t = 2.0 * tolerance;
  return !(hi.x < m_box[0] - t || lo.x > m_box[2] + t || hi.y < m_box[1] - t || lo.y > m_box[3] + t);
}

bool RegionLocator::reach(QRNReal2D& lo, QRNReal2D& hi) const
{
  if (!m_usable)
    return false;
  const double t = 2.0 * tolerance;
  lo = QRNReal2D(m_box[0] - t, m_box[1] - t);
  hi = QRNReal2D(m_box[2] + t, m_box[3] + t);
  return true;
}

}  // namespace details
}  // namespace ShapeKernel
}  // namespace QRN
