// Shape2D's inside tests, equality, projections and distances.
#include <ShapeKernel/Shape2D.h>

#include <ShapeKernel/Factories.h>
#include <ShapeKernel/GeometricException.h>
#include <ShapeKernel/PolyLine2D.h>
#include <ShapeKernel/Segment2D.h>
#include <ShapeKernel/Settings.h>
#include <ShapeKernel/ShapeFunctions.h>
#include <ShapeKernel/BoxEllipsoidic2D.h>
#include <ShapeKernel/BoxEuclidean2D.h>
#include <ShapeKernel/PointEllipsoidic2D.h>
#include <ShapeKernel/PointEuclidean2D.h>
#include <ShapeKernel/Tree2D.h>

#include "BrokenShape2D.h"
#include "HandleSupport.h"
#include "Shape2DImpl.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>

namespace QRN {
namespace ShapeKernel {

namespace {

// The curve indices the metric's own index offers as nearest to the query box.
template <class Box, class Point>
std::vector<int> nearestCurves(const std::vector<Curve2D>& curves, const Box2D& query, bool planar)
{
  // One box is pushed per curve, in order, so an index the search returns is also an index into
  // `curves`. Filtering or reordering here would make nearestPoint look up the wrong curve.
  std::vector<Box> boxes;
  for (const Curve2D& c : curves) {
    const Box2D box = c.getBoundingBox();
    if constexpr (std::is_same<Box, BoxEuclidean2D>::value)
      boxes.push_back(box.toEuclidean());
    else
      boxes.push_back(box.toEllipsoidic());
  }
  Tree2D<Box, Point> index(boxes);
  if constexpr (std::is_same<Box, BoxEuclidean2D>::value)
    return index.nearestSearch(query.toEuclidean(), planar);
  else
    return index.nearestSearch(query.toEllipsoidic(), planar);
}

// The points equalsForTest compares: the ends, and the midpoints of round curves.
std::vector<Point2D> samplePoints(const std::vector<Curve2D>& boundary)
{
  std::vector<Point2D> points;
  for (const Curve2D& c : boundary) {
    points.push_back(c.startPoint());
    // Ends alone can't tell apart two round curves that join the same points but bulge
    // differently; the midpoint does.
    if (c.isArc() || c.isArcLocus() || c.isWindSpiral() || c.isMovingSpiral())
      points.push_back(c.midPoint());
    points.push_back(c.endPoint());
  }
  return points;
}

// This tests one direction and ignores how often a point occurs, so {A, B} is found in {A, B, C}.
// equalsForTest calls it both ways round to rule out extra points on either side.
bool everyPointFound(const std::vector<Point2D>& from, const std::vector<Point2D>& in)
{
  for (const Point2D& p : from) {
    bool found = false;
    for (const Point2D& q : in)
      if (q.equals(p)) {
        found = true;
        break;
      }
    if (!found)
      return false;
  }
  return true;
}

// Appends the points not yet in the list.
void appendNew(std::vector<Point2D>& to, const std::vector<Point2D>& points)
{
  // `to` grows during the loop, so repeats within `points` are dropped too, not just those already
  // listed. The first of several equal points stays, and the order of arrival is kept.
  for (const Point2D& p : points) {
    bool seen = false;
    for (const Point2D& q : to)
      seen = seen || q.equals(p);
    if (!seen)
      to.push_back(p);
  }
}

// Whether the box of `outer` meets that of `inner` and every start point and
// midpoint of inner's curves, and of its polylines' sides, passes inside(p).
template <class Inside>
bool holdsBoundary(const Shape2DImpl& outer, const Shape2DImpl& inner, const Inside& inside)
{
  // Boxes that don't meet settle the answer before any of the costlier inside tests is run.
  if (!outer.boundingBox.overlaps(inner.boundingBox, -1.0))
    return false;
  // End points aren't asked: on a closed loop the end of one curve is the start of the next, and
  // the same holds from side to side of a polyline. The test samples points, so it doesn't look at
  // what a curve does between its start and its midpoint.
  for (const Curve2D& c : inner.boundary()) {
    if (!inside(c.startPoint()) || !inside(c.midPoint()))
      return false;
    if (c.isPolyLine())
      for (const Segment2D& s : c.toPolyLine().getSegments())
        if (!inside(s.startPoint()) || !inside(s.midPoint()))
          return false;
  }
  return true;
}

}  // namespace

// Attaching a polygon changes how later queries run: contains then skips both prepared loops, and
// insideTest asks the polygon first.
void Shape2D::breakShape(double tolerance)
{
  // A polygon made with practically the same tolerance is kept, so repeated calls cost nothing.
  if (m_broken && std::fabs(m_broken->tolerance() - tolerance) <= 1e-8)
    return;
  // The pointer is replaced and the old polygon left unaltered, so another holder of the old one
  // can go on using it.
  m_broken = std::make_shared<const BrokenShape2D>(*this, tolerance);
}

// The tests run from cheap to costly: box, circle, prepared loop of the point's metric, then
// insideTest. The first that can decide returns; an Unknown place falls through to the next.
bool Shape2D::contains(const Point2D& p) const
{
  const Shape2DImpl& impl = record();
  if (!impl.boundingBox.contains(p, -1.0))
    return false;
  if (isCircle())
    return circleContains(p);
  // The prepared boundary answers what the nearest-point test would: within the
  // tolerance the boundary point itself, farther off the side of the boundary,
  // which for a loop run clockwise (made with orient false) is its outside.
  // With a broken shape attached the polygon decides, as before.
  if (!m_broken && p.isEuclidean())
    if (const details::PreparedLoop* loop = impl.preparedLoop(); loop && tolerance <= loop->margin()) {
      switch (loop->locate(p.coord(), tolerance)) {
      case details::PreparedLoop::Place::Near:
        return true;
      case details::PreparedLoop::Place::Enclosed:
        return loop->signedArea() > 0.0;
      case details::PreparedLoop::Place::Outside:
        return loop->signedArea() < 0.0;
      case details::PreparedLoop::Place::Unknown:
        break;
      }
    }
  // On the ellipsoid the same far from the boundary: the left side of the loop.
  if (!m_broken && p.isEllipsoidic())
    if (const details::PreparedGeodesicLoop* loop = impl.preparedGeodesicLoop()) {
      const details::PreparedGeodesicLoop::Place place = loop->locate(p.toEllipsoidic(), 16.0 * ellipsoid.tol);
      if (place != details::PreparedGeodesicLoop::Place::Unknown)
        return place == details::PreparedGeodesicLoop::Place::Left;
    }
  // insideTest also reports the nearest point, its distance and its curve. Here they are needed
  // just to make the call and are dropped.
  Point2D nearest;
  double distance = 0.0;
  int index = 0;
  return insideTest(p, nearest, distance, index);
}

// The answer for a shape that is asked a single time: locateOnce reads the boundary directly,
// where contains would go through the shape's prepared loop. The two must agree, so the signs of
// the area are read as in contains, and whatever this can't settle goes to contains.
bool details::containsOnce(const Shape2D& shape, const Point2D& p)
{
  const Shape2DImpl& impl = shape.record();
  // Where contains would not ask the plane loop, it answers itself.
  if (!impl.boundingBox.contains(p, -1.0) || shape.isCircle() || shape.m_broken || !p.isEuclidean())
    return shape.contains(p);
  details::PreparedLoop::Place place = details::PreparedLoop::Place::Unknown;
  double area = 0.0;
  // A false return means the boundary couldn't be read this way, so `place` and `area` are not
  // used.
  if (!details::PreparedLoop::locateOnce(impl.boundary(), p.coord(), tolerance, place, area))
    return shape.contains(p);
  switch (place) {
  case details::PreparedLoop::Place::Near:
    return true;
  case details::PreparedLoop::Place::Enclosed:
    return area > 0.0;
  case details::PreparedLoop::Place::Outside:
    return area < 0.0;
  case details::PreparedLoop::Place::Unknown:
    break;
  }
  return shape.contains(p);
}

// The tolerance widens the disc: with radius 10 and tolerance t, a point at distance 10 gives 0 <
// t and is inside, while one at 10 + t is not, as the comparison is strict.
bool Shape2D::circleContains(const Point2D& p) const
{
  const Shape2DImpl& impl = record();
  const double d = impl.circleCentre.distance(p);
  const double t = p.isEllipsoidic() ? ellipsoid.tol : tolerance;
  return d - impl.circleRadius < t;
}

// Finds the nearest boundary point and then asks on which side of the boundary p lies there. What
// the outputs hold depends on the path taken: when the polygon decides, `nearest` and `distance`
// belong to the polygon and `index` is not set here; otherwise `nearest` lies on the exact curve.
// projectPoint relies on this difference.
bool Shape2D::insideTest(const Point2D& p, Point2D& nearest, double& distance, int& index) const
{
  record();
  double parameter = 0.0;
  if (m_broken) {
    bool byCurve = false;
    try {
      int segment = 0;
      nearest = m_broken->projectPointOnBoundary(p, distance, segment);
      // Far from the boundary the polygon decides.
      if (m_broken->tolerance() < distance)
        return m_broken->contains(p, nearest, segment);
      // Close to the boundary the polygon may be on the wrong side of the true curve, so it just
      // names the curve to ask. The exact nearest point and its parameter are then taken from that
      // curve, while `distance` remains the one to the polygon.
      index = m_broken->getOriginalIndex(segment);
      nearest = record().boundary().at(static_cast<std::size_t>(index)).nearestPoint(p, parameter);
      byCurve = true;
    } catch (...) {
      // The polygon could not answer: the exact projection below decides.
    }
    // The side test stands outside the try block, so an exception it raises reaches the caller and
    // doesn't set off the exact projection.
    if (byCurve)
      return p.equals(nearest) || sideTest(p, nearest, index, parameter);
  }
  // This also runs after a failed polygon query, and overwrites whatever that query had left in
  // the outputs.
  nearest = projectPointOnBoundary(p, distance, index, parameter);
  if (p.equals(nearest))
    return true;
  return sideTest(p, nearest, index, parameter);
}

// p is inside when it lies left of, or on, the tangent at q, its nearest boundary point. At a
// corner one tangent is not enough, since the two sides meeting there can disagree about p, so
// corners are treated first. `index` and `parameter` must describe q on the boundary.
bool Shape2D::sideTest(const Point2D& p, const Point2D& q, int index, double parameter) const
{
  const Shape2DImpl& impl = record();
  const Curve2D& curve = impl.boundary().at(static_cast<std::size_t>(index));
  // As on a broken shape's polygon, a corner decides only where it is p's
  // nearest point: a polyline's vertex with p's foot on its side beyond the
  // vertex, or a joint with p beyond both curves' ends. The curves' nearest
  // points take a foot within the tolerance of an end for the end.
  const bool concave = holdsEqual(impl.concaveVertices(), q);
  const bool corner = concave || holdsEqual(impl.convexVertices(), q);
  // A polyline is one boundary curve with many sides, so its corners are settled within it, from
  // the side nearest to p.
  if (corner && curve.isPolyLine()) {
    const PolyLine2D polyline = curve.toPolyLine();
    double distance = 0.0;
    int segment = 0;
    polyline.nearestPointAndTract(p, distance, segment);
    return details::insideBySegment(polyline, segment, impl.concaveVertices(), impl.convexVertices(), p, q);
  }
  const Line2D tangent = curve.tangent(parameter);
  if (corner && (parameter <= 0.0 || parameter >= 1.0)) {
    // q the joint with the neighbouring curve: p's nearest point is the foot
    // on either curve's tangent there that falls on its curve, the nearer of
    // the two, or else the corner.
    const std::size_t n = impl.boundary().size();
    // The neighbour is the previous curve at parameter 0 and the next one at 1, wrapping round the
    // loop: with four curves, curve 0 at its start looks at curve 3, and curve 3 at its end looks
    // at curve 0. A loop of one curve is its own neighbour.
    const bool atStart = parameter <= 0.0;
    const std::size_t k = static_cast<std::size_t>(index);
    const Curve2D& neighbour = impl.boundary()[atStart ? (k + n - 1) % n : (k + 1) % n];
    const Line2D other = neighbour.tangent(atStart ? 1.0 : 0.0);
    const double along = tangent.parameterAt(p), alongOther = other.parameterAt(p);
    // At its start a curve runs ahead along its tangent, so a foot falls on the curve for a
    // positive parameter; at its end the curve lies behind, so the parameter must be negative. The
    // neighbour meets the corner with its opposite end, hence the swapped signs.
    const bool onThis = atStart ? along > 0.0 : along < 0.0;
    const bool onOther = atStart ? alongOther < 0.0 : alongOther > 0.0;
    // With p beyond both curves, the corner itself is nearest. Such points lie inside the shape at
    // a concave corner and outside at a convex one.
    if (!onThis && !onOther)
      return concave;
    // The neighbour's tangent decides when its foot alone counts, or when both count and its foot
    // is nearer. In the remaining case this curve's own tangent is used below.
    if (!onThis || (onOther && p.distance(other.projectPoint(p)) < p.distance(tangent.projectPoint(p))))
      return other.getPointSide(p) >= 0;
  }
  return tangent.getPointSide(p) >= 0;
}

// A slower inside test by ray casting, which uses neither the prepared loops nor the polygon. It
// finds the nearest crossing of a line from p and looks at which side of the boundary p is there.
bool Shape2D::containsDumb(const Point2D& p) const
{
  const Shape2DImpl& impl = record();
  if (!impl.boundingBox.contains(p, -1.0))
    return false;
  // Points on the boundary are inside. Settling them first also means that p differs from the
  // vertex the line below is aimed at.
  for (const Curve2D& c : impl.boundary())
    if (p.equals(c.startPoint()) || p.equals(c.endPoint()) || c.contains(p))
      return true;
  Line2D ray = makeLine(p, impl.boundary().back().startPoint());
  for (int attempts = 1;; ++attempts) {
    bool turn = false;
    // A line through a joint could hit either of two curves, whose tangents may put p on different
    // sides, so such a line is turned and tried again.
    for (const Curve2D& c : impl.boundary())
      if (ray.contains(c.startPoint()) || ray.contains(c.endPoint())) {
        turn = true;
        break;
      }
    if (!turn) {
      bool hit = false;
      std::size_t hitCurve = 0;
      Point2D hitPoint;
      for (std::size_t i = 0; i < impl.boundary().size(); ++i) {
        const std::pair<bool, Point2D> h = nearestIntersectNoEx(impl.boundary()[i], ray);
        if (!h.first)
          continue;
        // Only the crossing nearest to p counts, because nothing of the boundary lies between it
        // and p.
        if (!hit || h.second.distance(p) < hitPoint.distance(p)) {
          hit = true;
          hitCurve = i;
          hitPoint = h.second;
        }
      }
      if (!hit)
        return false;
      // Side 0 means p lies on the tangent at the crossing, which says nothing about inside or
      // outside, so the loop goes on with a turned line.
      const int side = impl.boundary()[hitCurve].tangent(hitPoint).getPointSide(p);
      if (side < 0)
        return false;
      if (side > 0)
        return true;
    }
    // The tenth undecided line throws, so the line is turned nine times at most.
    if (attempts >= 10)
      throw QRN::EXCEPTION::InvalidIntersection();
    // The turn is one radian in degrees, about 57.3. It doesn't divide a full circle, so the
    // directions tried don't repeat.
    ray = ray.rotate(180.0 / M_PI);
  }
}

bool Shape2D::contains(const Shape2D& other) const
{
  return holdsBoundary(record(), other.record(), [this](const Point2D& p) { return contains(p); });
}

// `asked` belongs to the caller and lives across calls: the first point ever put to `shape` is
// answered by the one-time reading, and later ones by contains, where preparing the boundary pays
// off. Points are not asked at all if the boxes don't meet, and `asked` then stays as it was.
bool details::containsOnce(const Shape2D& shape, const Shape2D& other, bool& asked)
{
  return holdsBoundary(shape.record(), other.record(), [&](const Point2D& p) {
    if (asked)
      return shape.contains(p);
    asked = true;
    return containsOnce(shape, p);
  });
}

// Compares the boundaries as unordered collections, so the curve a loop starts with doesn't
// matter. Both lists are copies because matched curves are struck off.
bool Shape2D::equals(const Shape2D& other) const
{
  std::vector<Curve2D> a = record().boundary();
  std::vector<Curve2D> b = other.record().boundary();
  if (a.size() != b.size())
    return false;
  while (!a.empty()) {
    const Curve2D& first = a.front();
    auto match = b.end();
    for (auto it = b.begin(); it != b.end(); ++it) {
      // Two handles to the same object are equal without comparing geometry. The null check keeps
      // two empty handles from passing as the same object.
      const bool same = first.implementation() && first.implementation() == it->implementation();
      if (same || first.equals(*it)) {
        match = it;
        break;
      }
    }
    if (match == b.end())
      return false;
    // A matched curve is used up, so repeats must occur equally often: {A, A, B} against {A, B, B}
    // fails at the second A. `first` refers into `a`, so it must not be used after the erase that
    // follows.
    b.erase(match);
    a.erase(a.begin());
  }
  return b.empty();
}

bool Shape2D::equalsForTest(const Shape2D& other) const
{
  const std::vector<Point2D> mine = samplePoints(record().boundary());
  const std::vector<Point2D> theirs = samplePoints(other.record().boundary());
  return everyPointFound(mine, theirs) && everyPointFound(theirs, mine);
}

Point2D Shape2D::projectPointOnBoundary(const Point2D& p, double& distance, int& index, double& parameter) const
{
  // The qualified name is needed: inside the class the member of the same name hides the free
  // function.
  const PointOnShapeBoundary r = ShapeKernel::projectPointOnBoundary(*this, p);
  distance = r.distance;
  index = r.curveIndex;
  parameter = r.parameter;
  return r.point;
}

// A point of the shape projects to itself at distance 0, even if it lies within the tolerance of
// the boundary.
Point2D Shape2D::projectPoint(const Point2D& p, double& distance) const
{
  Point2D q;
  int index = 0;
  if (insideTest(p, q, distance, index)) {
    distance = 0.0;
    return p;
  }
  // Here the polygon decided in insideTest, so q and the distance are those of the polygon; they
  // are replaced by the exact ones. Closer in, q is already on the exact curve.
  if (m_broken && m_broken->tolerance() < distance) {
    double parameter = 0.0;
    q = projectPointOnBoundary(p, distance, index, parameter);
  }
  return q;
}

double Shape2D::distance(const Point2D& p, Point2D& nearest) const
{
  if (contains(p)) {
    nearest = p;
    return 0.0;
  }
  double d = 0.0, parameter = 0.0;
  int index = 0;
  nearest = projectPointOnBoundary(p, d, index, parameter);
  return d;
}

// Both output points coincide whenever the distance is 0. If there are several crossings, the last
// one found is reported.
double Shape2D::distance(const Curve2D& curve, Point2D& onShape, Point2D& onCurve) const
{
  const std::vector<Point2D> points = intersect(curve);
  if (!points.empty()) {
    onShape = onCurve = points.back();
    return 0.0;
  }
  const Point2D start = curve.startPoint();
  // Without a crossing the curve is wholly inside or wholly outside, so one of its points, the
  // start, settles which.
  if (contains(start)) {
    onShape = onCurve = start;
    return 0.0;
  }
  onShape = nearestPoint(curve, onCurve);
  return onShape.distance(onCurve);
}

// The box index narrows the boundary to a few candidates, and the exact curve distance is computed
// for those alone. If no candidate has a distance below the starting maximum, `onCurve` is left
// untouched and a default point is returned.
Point2D Shape2D::nearestPoint(const Curve2D& curve, Point2D& onCurve) const
{
  const Shape2DImpl& impl = record();
  const bool planar = curve.isEuclidean();
  const std::vector<int> candidates =
    impl.boundary().front().isEuclidean()
      ? nearestCurves<BoxEuclidean2D, PointEuclidean2D>(impl.boundary(), curve.getBoundingBox(), planar)
      : nearestCurves<BoxEllipsoidic2D, PointEllipsoidic2D>(impl.boundary(), curve.getBoundingBox(), planar);
  double best = std::numeric_limits<double>::max();
  Point2D result;
  for (const int k : candidates) {
    Point2D r;
    const Point2D q = impl.boundary().at(static_cast<std::size_t>(k)).nearestPoint(curve, r);
    const double d = q.distance(r);
    // The comparison is strict, so among equally near curves the first candidate wins.
    if (d < best) {
      best = d;
      onCurve = r;
      result = q;
    }
  }
  return result;
}

// Takes the least distance from this shape's curves to the other's boundary. It measures boundary
// to boundary without an inside test, so for a shape lying strictly within the other the result is
// the gap between the boundaries, not 0.
double Shape2D::distance(const Shape2D& other, Point2D& onThis, Point2D& onOther) const
{
  const Shape2DImpl& impl = record();
  double best = std::numeric_limits<double>::max();
  for (const Curve2D& c : impl.boundary()) {
    Point2D p;
    const Point2D q = other.nearestPoint(c, p);
    const double d = q.distance(p);
    if (d < best) {
      onThis = p;
      onOther = q;
      best = d;
    }
  }
  return best;
}

std::vector<Point2D> Shape2D::intersect(const Line2D& line) const
{
  const Shape2DImpl& impl = record();
  std::vector<Point2D> result;
  for (std::size_t i = 0; i < impl.boundary().size(); ++i) {
    std::vector<Point2D> points;
    try {
      points = impl.boundary()[i].intersect(line);
    } catch (const QRN::EXCEPTION::Superposition&) {
      // The exception is raised again to carry the index of the boundary curve that runs along the
      // line. The points gathered so far are lost with it.
      throw QRN::EXCEPTION::Superposition(QRN::EXCEPTION::kSuperpositionMessage, static_cast<int>(i));
    }
    // A line through a joint meets both curves there; the point is listed once.
    appendNew(result, points);
  }
  return result;
}

// The points keep their boundary order and are not sorted along the line.
std::vector<Point2D> Shape2D::rayIntersect(const Line2D& line) const
{
  std::vector<Point2D> result;
  for (const Point2D& p : intersect(line))
    if (line.isForward(p))
      result.push_back(p);
  return result;
}

std::vector<Point2D> Shape2D::intersect(const Curve2D& curve) const
{
  const Shape2DImpl& impl = record();
  std::vector<Point2D> result;
  if (!impl.boundingBox.overlaps(curve.getBoundingBox(), -1.0))
    return result;
  for (const Curve2D& c : impl.boundary())
    appendNew(result, c.intersect(curve, false));
  return result;
}

// Cuts the boundary where it meets the line, adds the stretches of the line that run inside the
// shape, and lets the loop reconstruction join everything into closed shapes.
std::vector<Shape2D> Shape2D::split(const Line2D& line) const
{
  std::vector<Curve2D> edges;
  // Polylines are taken apart so that each side can be cut, or found to lie on the line, by
  // itself.
  for (const Curve2D& c : record().boundary())
    if (c.isPolyLine())
      for (const Segment2D& s : c.toPolyLine().getSegments())
        edges.emplace_back(s);
    else
      edges.push_back(c);
  std::vector<Curve2D> onLine, pieces;
  std::vector<Point2D> met;
  std::vector<double> parameters;
  for (const Curve2D& e : edges) {
    // A side on the line has no single crossing points. It is kept whole, and remembered so that
    // no chord is laid over it.
    if (e.isLyingOn(line)) {
      onLine.push_back(e);
      pieces.push_back(e);
      continue;
    }
    std::vector<Point2D> cuts;
    // A crossing at a vertex is found by both edges there. The first edge records it, so its
    // parameter is listed once and the second edge isn't cut at its own end.
    for (const Point2D& p : e.intersect(line)) {
      bool seen = false;
      for (const Point2D& q : met)
        seen = seen || q.equals(p);
      if (seen)
        continue;
      met.push_back(p);
      parameters.push_back(line.parameterAt(p));
      cuts.push_back(p);
    }
    if (cuts.empty()) {
      pieces.push_back(e);
    } else {
      for (const Curve2D& piece : e.split(cuts))
        pieces.push_back(piece);
    }
  }
  std::sort(parameters.begin(), parameters.end());
  parameters.erase(std::unique(parameters.begin(), parameters.end()), parameters.end());
  std::vector<Curve2D> chords;
  // Neighbouring crossings bound the possible chords. Writing i + 1 < size, not i < size - 1,
  // keeps the unsigned size from wrapping when there are no crossings.
  for (std::size_t i = 0; i + 1 < parameters.size(); ++i) {
    const Curve2D chord(makeSegment(line.pointFromOrigin(parameters[i]), line.pointFromOrigin(parameters[i + 1])));
    const Point2D middle = chord.midPoint();
    bool onBoundary = false;
    for (const Curve2D& c : onLine)
      if ((c.implementation() && c.implementation() == chord.implementation()) || c.equals(chord) ||
          c.contains(middle)) {
        onBoundary = true;
        break;
      }
    // One copy for the shape on each side of it.
    if (!onBoundary && contains(middle)) {
      // The midpoint decides because a chord between neighbouring crossings doesn't cross the
      // boundary. For a U cut through both arms at 0, 1, 3 and 4, the chords 0 to 1 and 3 to 4 are
      // kept, and 1 to 3 is dropped as its midpoint 2 lies in the gap. Both copies run the same
      // way; the reconstruction may take a curve reversed, which lets one copy serve each side.
      chords.push_back(chord);
      chords.push_back(chord);
    }
  }
  pieces.insert(pieces.end(), chords.begin(), chords.end());
  return reconstructBoundaries(pieces, true);
}

std::vector<Shape2D> Shape2D::trim(const Line2D& line, bool keepRight) const
{
  record();
  std::vector<Shape2D> kept;
  for (const Shape2D& piece : split(line)) {
    // Side 1 is left of the line and -1 right of it. A piece whose centre point gives 0 is kept
    // whichever side is asked for.
    const int side = line.getPointSide(piece.centerPoint());
    if ((!keepRight && side == -1) || (keepRight && side == 1))
      continue;
    kept.push_back(piece);
  }
  return kept;
}

// Asks the start of each boundary curve, so a polyline adds at most one to the count, whatever its
// number of vertices. Points within the tolerance of the boundary are not out.
int Shape2D::numberOfOutCorners(const Shape2D& other) const
{
  record();
  int count = 0;
  for (const Curve2D& c : other.record().boundary())
    if (!contains(c.startPoint()))
      ++count;
  return count;
}

bool Shape2D::furthestIntersectionPoint(const Line2D& line, std::pair<Point2D, Point2D>& ends) const
{
  std::vector<Point2D> points;
  for (const Curve2D& c : record().boundary()) {
    try {
      const std::vector<Point2D> found = c.intersect(line);
      points.insert(points.end(), found.begin(), found.end());
    } catch (const QRN::EXCEPTION::Superposition&) {
      // A curve running along the line has no separate crossings, so its ends and midpoint stand
      // in for them, as far as they lie on the line.
      for (const Point2D& p : {c.startPoint(), c.endPoint(), c.midPoint()})
        if (line.contains(p))
          points.push_back(p);
    }
  }
  double lo = std::numeric_limits<double>::infinity(), hi = -lo;
  // The first point sets both extremes and counts two; a third improvement needs a point with
  // another parameter. Parameters 5 and 8 give 2 + 1 = 3 and true, while 5 and 5 stay at 2 and
  // give false. With no points `ends` is left as it was.
  int improvements = 0;
  for (const Point2D& x : points) {
    const double t = line.parameterAt(x);
    if (t < lo) {
      lo = t;
      ends.first = x;
      ++improvements;
    }
    if (t > hi) {
      hi = t;
      ends.second = x;
      ++improvements;
    }
  }
  return improvements > 2;
}

// From the boundary point nearest to p, follows the boundary's direction forward and backward
// along a straight line, and returns the farthest vertex found on each.
std::pair<Point2D, Point2D> Shape2D::getFarestPointsAlongSingleDirectionFromGivenPoint(const Point2D& p) const
{
  const std::vector<Curve2D>& boundary = record().boundary();
  double distance = 0.0, parameter = 0.0;
  int k = 0;
  const Point2D q = projectPointOnBoundary(p, distance, k, parameter);
  const int n = static_cast<int>(boundary.size());
  const Curve2D& curve = boundary[static_cast<std::size_t>(k)];
  Line2D forward, backward;
  // At a joint the two directions belong to different curves: forward follows the curve leaving
  // it, backward the reversed curve arriving there. Adding n before the modulo keeps the index
  // from going negative when k is 0.
  if (q.equals(curve.startPoint())) {
    forward = curve.tangent(0.0);
    backward = boundary[static_cast<std::size_t>((k - 1 + n) % n)].inverse().tangent(0.0);
  } else if (q.equals(curve.endPoint())) {
    forward = boundary[static_cast<std::size_t>((k + 1) % n)].tangent(0.0);
    backward = curve.inverse().tangent(0.0);
  } else {
    forward = curve.tangent(parameter);
    // The reversed curve is asked by point, since `parameter` was measured along the curve in its
    // own direction.
    backward = curve.inverse().tangent(q);
  }
  // q itself is a candidate, so a direction without a farther vertex gives q back.
  std::vector<Point2D> candidates = {q};
  for (const Curve2D& c : boundary) {
    if (c.isPolyLine()) {
      const std::vector<Point2D> vertices = c.toPolyLine().getPoints();
      candidates.insert(candidates.end(), vertices.begin(), vertices.end());
    } else {
      candidates.push_back(c.startPoint());
      candidates.push_back(c.endPoint());
    }
  }
  const auto farthest = [&](const Line2D& line) {
    double best = -std::numeric_limits<double>::infinity();
    Point2D found;
    for (const Point2D& x : candidates)
      if (line.contains(x)) {
        const double t = line.parameterAt(x);
        if (t > best) {
          best = t;
          found = x;
        }
      }
    return found;
  };
  return {farthest(forward), farthest(backward)};
}

// Finds the extent of the shape's projection on the curve, as its lowest and highest points by the
// curve's parameter. `a` and `b` receive the points that belong to them, and may come from
// different boundary curves.
std::pair<Point2D, Point2D> Shape2D::projectOnCurve(const Curve2D& curve, Point2D& a, Point2D& b) const
{
  const Shape2DImpl& impl = record();
  double lowest = std::numeric_limits<double>::max();
  double highest = -lowest;
  Point2D low, high;
  for (const Curve2D& k : impl.boundary()) {
    Point2D s, t;
    std::pair<Point2D, Point2D> xy;
    try {
      xy = curve.projectCurve(k, s, t);
    } catch (...) {
      // A curve without a projection is projected as its polyline, or skipped.
      try {
        xy = curve.projectCurve(Curve2D(makePolyLine(k.approxByPoints(1.0))), s, t);
      } catch (...) {
        // A curve that fails both ways leaves the extent unchanged. If all fail, default points
        // are returned, and `a` and `b` are not assigned here.
        continue;
      }
    }
    const double u = curve.parameterAt(xy.first);
    if (u < lowest) {
      lowest = u;
      low = xy.first;
      a = s;
    }
    const double v = curve.parameterAt(xy.second);
    if (v > highest) {
      highest = v;
      high = xy.second;
      b = t;
    }
  }
  return {low, high};
}

}  // namespace ShapeKernel
}  // namespace QRN
