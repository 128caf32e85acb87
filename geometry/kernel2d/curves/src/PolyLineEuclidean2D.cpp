/*
 * Keeps a plane chain of straight sides as vertices and running lengths, with a box index of the
 * sides that may be filled only at the first query. Queries therefore reach the index through
 * index(), not through the member itself. Questions about a point search the index and project on
 * the sides found, with a cheaper first try in nearSides for points expected on the chain.
 * Questions about a line narrow the sides in lineCandidates and cut them in intersectCandidates.
 * Splitting first decides whether the chain cuts itself, and an uncut chain carries that answer
 * with it so that later splits need not ask again.
 */
#include <ShapeKernel/PolyLineEuclidean2D.h>

#include <ShapeKernel/ArcEuclidean2D.h>
#include <ShapeKernel/ArcLocusEuclidean2D.h>
#include <ShapeKernel/MovingSpiralEuclidean2D.h>
#include <ShapeKernel/WindSpiralEuclidean2D.h>
#include <ShapeKernel/BufferCurve2D.h>
#include <ShapeKernel/BufferCurveEuclidean2D.h>
#include <ShapeKernel/Curve2D.h>
#include <ShapeKernel/Factories.h>
#include <ShapeKernel/Point2D.h>
#include <ShapeKernel/CurveFunctions.h>
#include <ShapeKernel/GeometricException.h>
#include <ShapeKernel/Settings.h>
#include <ShapeKernel/Shape2D.h>

#include "CurveSupport.h"
#include "PlaneSweep.h"
#include "PolyLineChain.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <utility>

namespace QRN {
namespace ShapeKernel {

// A unit side from (0, 0) to (1, 0): even a default chain has a side and a length other than zero,
// which the divisions by length() need.
PolyLineEuclidean2D::PolyLineEuclidean2D()
  : PolyLineEuclidean2D(std::vector<PointEuclidean2D>{PointEuclidean2D(0, 0), PointEuclidean2D(1, 0)})
{
}

// Copies the points and passes the copy to the constructor below, so the checks stand in one
// place.
PolyLineEuclidean2D::PolyLineEuclidean2D(const std::vector<PointEuclidean2D>& points)
  : PolyLineEuclidean2D(std::vector<PointEuclidean2D>(points))
{
}

PolyLineEuclidean2D::PolyLineEuclidean2D(std::vector<PointEuclidean2D>&& points) : m_vertices(std::move(points))
{
  // From here on the points are read from the member, because the parameter has been moved from.
  const std::vector<PointEuclidean2D>& v = m_vertices;
  if (v.size() < 2)
    details::throwInvalidGeometry();
  // Equal consecutive vertices would fail late, in every segment built on them.
  for (std::size_t i = 1; i < v.size(); ++i)
    if (v[i].equals(v[i - 1]))
      throw QRN::EXCEPTION::DegenerateGeometry();
  // Running lengths: (0, 0), (3, 4), (3, 10) give 0, 5, 11.
  m_lengths.assign(v.size(), 0.0);
  for (std::size_t i = 1; i < v.size(); ++i)
    m_lengths[i] = m_lengths[i - 1] + v[i - 1].distance(v[i]);
  // The sides' boxes are made by the first query.
  m_index.deferItems();
}

// Gathers the parts of a chain while its sides are added one after another. A chain of n sides has
// n + 1 vertices and running lengths but n boxes, hence the differing reserves.
PolyLineEuclidean2D::Joiner::Joiner(const PointEuclidean2D& start, std::size_t sides)
{
  m_vertices.reserve(sides + 1);
  m_vertices.push_back(start);
  m_lengths.reserve(sides + 1);
  m_lengths.push_back(0.0);
  m_boxes.reserve(sides);
}

// Takes over the three vectors as they are, without the checks made on a list of points. They must
// already agree: one more vertex and length than boxes, in the same order.
PolyLineEuclidean2D::PolyLineEuclidean2D(Joiner&& joined)
  : m_vertices(std::move(joined.m_vertices)), m_lengths(std::move(joined.m_lengths))
{
  m_index.setItems(std::move(joined.m_boxes));
}

// One body for lists of segments and lists of pointers, with get turning an item into a segment
// reference. The members are assigned only once all segments are in, so a throw half way does not
// touch them.
template <class Segments, class Get>
void PolyLineEuclidean2D::join(const Segments& segments, const Get& get, bool trusted)
{
  // Must stand ahead of front(), which is undefined on an empty list.
  if (segments.empty())
    details::throwInvalidGeometry();
  Joiner chain(get(segments.front()).startPoint(), segments.size());
  // In the test below, chain.add comes before trusted on purpose of order: it also does the
  // adding, so it has to run for every segment. With the operands swapped, a trusted list would
  // add nothing.
  for (const auto& item : segments) {
    const SegmentEuclidean2D& s = get(item);
    // Trusted segments need not join.
    if (!chain.add(s.startPoint(), s.endPoint(), s.getBoundingBox(), s.length()) && !trusted)
      details::throwInvalidGeometry();
  }
  m_vertices = std::move(chain.m_vertices);
  m_lengths = std::move(chain.m_lengths);
  m_index.setItems(std::move(chain.m_boxes));
}

PolyLineEuclidean2D::PolyLineEuclidean2D(const std::vector<SegmentEuclidean2D>& segments, bool trusted)
{
  join(segments, [](const SegmentEuclidean2D& s) -> const SegmentEuclidean2D& { return s; }, trusted);
}

// The pointers are followed without a check, so none may be null. The segments are read only while
// the chain is being built.
PolyLineEuclidean2D::PolyLineEuclidean2D(const std::vector<const SegmentEuclidean2D*>& segments, bool trusted)
{
  join(segments, [](const SegmentEuclidean2D* s) -> const SegmentEuclidean2D& { return *s; }, trusted);
}

// Accepts lengths worked out elsewhere and checks nothing. The caller must supply one length per
// vertex, starting at 0 and rising by the length of each side.
PolyLineEuclidean2D::PolyLineEuclidean2D(std::vector<PointEuclidean2D>&& vertices, std::vector<double>&& lengths)
  : m_vertices(std::move(vertices)), m_lengths(std::move(lengths))
{
  // The sides' boxes are made by the first query.
  m_index.deferItems();
}

// Fills in any boxes put off by deferItems and then hands out the index. Box i belongs to side i,
// so the numbers a search returns can be used directly as side numbers.
Tree2D<BoxEuclidean2D, PointEuclidean2D>& PolyLineEuclidean2D::index() const
{
  m_index.makeDeferredItems([this](std::vector<BoxEuclidean2D>& boxes) {
    // Each side's box as BoxEuclidean2D(a, b) makes it, inline.
    boxes.resize(m_vertices.empty() ? 0 : m_vertices.size() - 1);
    for (std::size_t i = 0; i < boxes.size(); ++i) {
      BoxEuclidean2D& box = boxes[i];
      // Starts as a single point and is then stretched to the other end, so the direction of the
      // side doesn't matter: (3, 1) to (0, 5) gives the corners (0, 1) and (3, 5).
      box.m_min = box.m_max = m_vertices[i].coord();
      box.extend(m_vertices[i + 1].coord());
    }
  });
  return m_index;
}

// Copies take m_whole along with the vertices. That is correct, since the same vertices cut
// themselves in the same places.
PolyLineEuclidean2D::PolyLineEuclidean2D(const PolyLineEuclidean2D& other) = default;
PolyLineEuclidean2D::PolyLineEuclidean2D(PolyLineEuclidean2D&& other) noexcept = default;
PolyLineEuclidean2D& PolyLineEuclidean2D::operator=(const PolyLineEuclidean2D& other) = default;

BoxEuclidean2D PolyLineEuclidean2D::getBoundingBox() const { return index().getBoundingBox(); }

// No bounds are checked here, so i must lie between 0 and getPointCount() - 2. Callers from
// outside go through getSegmentFromIndex, which throws instead.
SegmentEuclidean2D PolyLineEuclidean2D::segmentAt(int i) const
{
  return SegmentEuclidean2D(m_vertices[static_cast<std::size_t>(i)], m_vertices[static_cast<std::size_t>(i) + 1]);
}

// Works from the two vertices alone and so does not cause the index to be filled.
BoxEuclidean2D PolyLineEuclidean2D::segmentBox(int i) const
{
  return BoxEuclidean2D(m_vertices[static_cast<std::size_t>(i)], m_vertices[static_cast<std::size_t>(i) + 1]);
}

std::vector<SegmentEuclidean2D> PolyLineEuclidean2D::getSegments() const
{
  std::vector<SegmentEuclidean2D> out;
  out.reserve(m_vertices.size() - 1);
  for (int i = 0; i + 1 < getPointCount(); ++i)
    out.push_back(segmentAt(i));
  return out;
}

SegmentEuclidean2D PolyLineEuclidean2D::getSegmentFromIndex(int i) const
{
  // With three vertices, 0 and 1 are accepted and 2 throws: the last vertex starts no side.
  if (i < 0 || i > getPointCount() - 2)
    throw std::out_of_range("PolyLineEuclidean2D::getSegmentFromIndex");
  return segmentAt(i);
}

SegmentEuclidean2D PolyLineEuclidean2D::getSegmentFromParam(double t) const
{
  return segmentAt(details::ChainAlgorithms<PolyLineEuclidean2D>::segmentIndexFromParam(*this, t));
}

int PolyLineEuclidean2D::getSegmentIndex(double s) const { return details::ChainAlgorithms<PolyLineEuclidean2D>::segmentIndex(*this, s); }

// The argument has no effect, because the vertices describe straight sides exactly at any
// precision.
std::vector<QRNReal2D> PolyLineEuclidean2D::approxBySegment(double) const
{
  std::vector<QRNReal2D> out;
  out.reserve(m_vertices.size());
  for (const PointEuclidean2D& v : m_vertices)
    out.push_back(v.coord());
  return out;
}

// Lists the vertices and then the middles of the sides: (0, 0), (4, 0), (4, 2) is followed by (2,
// 0) and (4, 1).
std::vector<PointEuclidean2D> PolyLineEuclidean2D::specialPoints() const
{
  std::vector<PointEuclidean2D> out = m_vertices;
  for (int i = 0; i + 1 < getPointCount(); ++i) {
    const std::size_t k = static_cast<std::size_t>(i);
    // Half the side's length comes from the running lengths, so no distance is measured again.
    out.push_back(LineEuclidean2D(m_vertices[k], m_vertices[k + 1]).move((m_lengths[k + 1] - m_lengths[k]) * 0.5).origin());
  }
  return out;
}

// Turns the fraction t into a length s and finds its side. The tolerance at both ends accepts a t
// that rounding has carried slightly out of 0 to 1.
PointEuclidean2D PolyLineEuclidean2D::evaluateAt(double t) const
{
  const double s = length() * t;
  if (s < -tolerance || s > length() + tolerance)
    details::throwInvalidGeometry();
  return pointOnSide(static_cast<std::size_t>(getSegmentIndex(s)), s);
}

// Made for a run of calls with t never falling. The caller starts with at = 0 and passes the same
// variable each time; the walk then resumes where the last call stopped, and a whole run goes
// along the lengths only once. A smaller t than before would be placed on too late a side.
PointEuclidean2D PolyLineEuclidean2D::evaluateAtRising(double t, std::size_t& at) const
{
  const double s = length() * t;
  if (s < -tolerance || s > length() + tolerance)
    details::throwInvalidGeometry();
  // The first running length not below s, as evaluateAt's search finds it: the
  // lengths never fall and neither does s. The first call searches.
  const std::size_t n = m_lengths.size();
  // Zero stands for no search done yet. A call that ends at 0 simply leads to another search next
  // time.
  std::size_t j = at;
  if (j == 0)
    j = static_cast<std::size_t>(std::lower_bound(m_lengths.begin(), m_lengths.end(), s) - m_lengths.begin());
  while (j < n && m_lengths[j] < s)
    ++j;
  at = j;
  // j is the first vertex at or past s, so the side is the one before it. With lengths 0, 5, 11, s
  // = 7 gives j = 2 and side 1, and s = 5 gives j = 1 and the end of side 0. An s past the end
  // takes the last side and an s at or below 0 the first.
  return pointOnSide(j == n ? n - 2 : j == 0 ? 0 : j - 1, s);
}

// Weighs the two ends by the lengths on either side of s. For a side from x = 0 to x = 10 covering
// lengths 5 to 15, s = 8 gives (3 * 10 + 7 * 0) / 10 = 3. An s slightly outside the side continues
// the same straight line. The divisor is the side's length, which must not be zero.
PointEuclidean2D PolyLineEuclidean2D::pointOnSide(std::size_t i, double s) const
{
  const QRNReal2D& a = m_vertices[i].coord();
  const QRNReal2D& b = m_vertices[i + 1].coord();
  const double c0 = m_lengths[i];
  const double c1 = m_lengths[i + 1];
  return PointEuclidean2D(((s - c0) * b.x + (c1 - s) * a.x) / (c1 - c0), ((s - c0) * b.y + (c1 - s) * a.y) / (c1 - c0));
}

// Projects p on one side by a dot product with the line's direction and clamps the foot to the
// side. For the side (0, 0) to (10, 0) and p = (12, 3), u is 12, is cut to 10, and the foot (10,
// 0) lies about 3.6 away.
PolyLineEucNearestPoint PolyLineEuclidean2D::sideFoot(int i, const PointEuclidean2D& p) const
{
  const std::size_t k = static_cast<std::size_t>(i);
  const LineEuclidean2D line(m_vertices[k], m_vertices[k + 1]);
  const QRNReal2D& d = line.direction();
  const QRNReal2D& v = m_vertices[k].coord();
  double u = (p.x() - v.x) * d.x + (p.y() - v.y) * d.y;
  const double len = m_lengths[k + 1] - m_lengths[k];
  u = std::min(std::max(u, 0.0), len);
  PolyLineEucNearestPoint r;
  r.x = v.x + u * d.x;
  r.y = v.y + u * d.y;
  r.distance = std::hypot(p.x() - r.x, p.y() - r.y);
  r.position = m_lengths[k] + u;
  r.segment = i;
  return r;
}

// Projects on each side the index proposes and keeps the nearest. The strict comparison lets the
// first of equally near sides win, so the order of the index's answer decides which side is
// reported at a shared vertex.
PolyLineEucNearestPoint PolyLineEuclidean2D::findNearest(const PointEuclidean2D& p) const
{
  PolyLineEucNearestPoint r;
  r.distance = DBL_MAX;
  for (const int i : index().nearestSearch(p, true)) {
    const PolyLineEucNearestPoint foot = sideFoot(i, p);
    if (foot.distance < r.distance)
      r = foot;
  }
  return r;
}

// For a point off the chain this is the parameter of its nearest point, not an error.
double PolyLineEuclidean2D::parameterAt(const PointEuclidean2D& p) const { return findNearest(p).position / length(); }

PointEuclidean2D PolyLineEuclidean2D::nearestPoint(const PointEuclidean2D& p, double& t) const
{
  const PolyLineEucNearestPoint r = findNearest(p);
  t = r.position / length();
  return PointEuclidean2D(r.x, r.y);
}

// Gives the foot as the result, and its distance and side number through the arguments.
PointEuclidean2D PolyLineEuclidean2D::nearestPointAndTract(const PointEuclidean2D& p, double& distance,
                                                           int& segment) const
{
  const PolyLineEucNearestPoint r = findNearest(p);
  distance = r.distance;
  segment = r.segment;
  return PointEuclidean2D(r.x, r.y);
}

// Always runs the full nearest search. containsAt answers the same question, usually by asking
// only the sides near p.
bool PolyLineEuclidean2D::contains(const PointEuclidean2D& p) const { return findNearest(p).distance < tolerance; }

// A cheap look at the sides close to p. Off means p is not on the chain; Nearest means r is what
// findNearest would return; Unknown means the full search has to decide. The caller may use r only
// after Nearest.
PolyLineEuclidean2D::NearSides PolyLineEuclidean2D::nearSides(const PointEuclidean2D& p,
                                                               PolyLineEucNearestPoint& r) const
{
  const std::vector<int> near = index().search(BoxEuclidean2D(p.coord()).fatten(2.0 * tolerance));
  if (near.empty())
    return NearSides::Off;
  // The sides left out lie more than four tolerances away. A side's measured
  // distance errs by the rounding of its foot (within 64 epsilons of the
  // coordinates) and of its length's end (of the running lengths): where that
  // stays below a tolerance, the nearest side is one of these or measures a
  // tolerance or more, so with none of these nearer the nearest search says no.
  const BoxEuclidean2D box = index().getBoundingBox();
  const double far = std::max({std::fabs(p.x()), std::fabs(p.y()), std::fabs(box.m_min.x), std::fabs(box.m_min.y),
                               std::fabs(box.m_max.x), std::fabs(box.m_max.y)});
  // Example: coordinates up to 1e6 with 100 vertices and a length of 1e5 give 64 * 2.2e-16 *
  // 1.1e7, about 1.6e-7. That figure has to stay below the tolerance for the shortcut to be used.
  const double rounding = 64.0 * DBL_EPSILON * (far + static_cast<double>(m_vertices.size()) * length());
  // Written as a negated comparison so that a NaN also ends in Unknown.
  if (!(rounding < tolerance))
    return NearSides::Unknown;
  if (near.size() == 1) {
    // One side alone, measuring below the tolerance, is the nearest search's
    // answer: no node of the tree is nearer at its far corner than this side's
    // box at its near one (every other box lies more than four tolerances
    // off), so the search keeps the side, and each other side it keeps
    // measures a tolerance or more.
    r = sideFoot(near.front(), p);
    return r.distance < tolerance ? NearSides::Nearest : NearSides::Off;
  }
  // With several sides close by, only a no can be given here: if none is within the tolerance, p
  // is off the chain. If one is, which side wins depends on the full search and its order.
  if (std::none_of(near.begin(), near.end(), [&](int i) { return sideFoot(i, p).distance < tolerance; }))
    return NearSides::Off;
  return NearSides::Unknown;
}

// Gives the same answer as findNearest, at less cost when p lies on one side of the chain. Off
// goes to the full search too, since the caller wants the nearest point however far away it is.
PolyLineEucNearestPoint PolyLineEuclidean2D::findNearestOnLine(const PointEuclidean2D& p) const
{
  PolyLineEucNearestPoint r;
  return nearSides(p, r) == NearSides::Nearest ? r : findNearest(p);
}

// Writes t only when the answer is true; otherwise the caller's value stays as it was.
bool PolyLineEuclidean2D::containsAt(const PointEuclidean2D& p, double& t) const
{
  PolyLineEucNearestPoint r;
  switch (nearSides(p, r)) {
  case NearSides::Off:
    return false;
  case NearSides::Unknown:
    r = findNearest(p);
    break;
  case NearSides::Nearest:
    break;
  }
  // Needed for the result of the full search, which may be any distance away. After Nearest the
  // test has already been passed.
  if (!(r.distance < tolerance))
    return false;
  t = r.position / length();
  return true;
}

bool PolyLineEuclidean2D::isVertexPoint(const PointEuclidean2D& p, int& index) const
{
  return details::ChainAlgorithms<PolyLineEuclidean2D>::isVertexPoint(*this, p, index);
}

// The sides are straight, so the vertices settle the matter for them as well. The position that
// isOnLineEuclidean writes to along is not needed.
bool PolyLineEuclidean2D::isLyingOn(const LineEuclidean2D& line) const
{
  double along = 0.0;
  for (const PointEuclidean2D& v : m_vertices)
    if (!isOnLineEuclidean(line, v, along))
      return false;
  return true;
}

PointEuclidean2D PolyLineEuclidean2D::driftTo(const PointEuclidean2D& p, double distance) const
{
  return details::ChainAlgorithms<PolyLineEuclidean2D>::driftTo(*this, p, distance);
}

// Takes the direction of the nearest side and puts its origin at the foot of p, which itself may
// lie off the chain. At a corner the side reported by findNearest sets the direction.
LineEuclidean2D PolyLineEuclidean2D::tangent(const PointEuclidean2D& p) const
{
  const PolyLineEucNearestPoint r = findNearest(p);
  const std::size_t k = static_cast<std::size_t>(r.segment);
  const LineEuclidean2D along(m_vertices[k], m_vertices[k + 1]);
  return along.moveTo(PointEuclidean2D(r.x, r.y));
}

LineEuclidean2D PolyLineEuclidean2D::tangent(const double& t) const
{
  // Comes first because evaluateAt throws for a t out of range, before the side is looked up.
  const PointEuclidean2D at = evaluateAt(t);
  const std::size_t k = static_cast<std::size_t>(getSegmentIndex(length() * t));
  return LineEuclidean2D(m_vertices[k], m_vertices[k + 1]).moveTo(at);
}

LineEuclidean2D PolyLineEuclidean2D::tractTangent(const int& i) const
{
  if (i < 0 || i > getPointCount() - 2)
    throw std::out_of_range("PolyLineEuclidean2D::tractTangent");
  const std::size_t k = static_cast<std::size_t>(i);
  return LineEuclidean2D(m_vertices[k], m_vertices[k + 1]);
}

// The index compares boxes only: a slanting side can be returned although it passes by the given
// box.
std::vector<SegmentEuclidean2D> PolyLineEuclidean2D::getInterestingSegments(const BoxEuclidean2D& box) const
{
  std::vector<SegmentEuclidean2D> out;
  for (const int i : index().search(box))
    out.push_back(segmentAt(i));
  return out;
}

std::vector<SegmentEuclidean2D> PolyLineEuclidean2D::getInterestingSegments(const PointEuclidean2D& p) const
{
  return getInterestingSegments(BoxEuclidean2D(p, p));
}

// Returns the sides that may meet the line; whether they do is left to the caller.
std::vector<SegmentEuclidean2D> PolyLineEuclidean2D::getInterestingSegments(const LineEuclidean2D& line) const
{
  std::vector<SegmentEuclidean2D> out;
  for (const int i : lineCandidates(line))
    out.push_back(segmentAt(i));
  return out;
}

// Asks the index for the sides that could be nearest to the box, which may be more than one.
std::vector<SegmentEuclidean2D> PolyLineEuclidean2D::getNearestSegments(const BoxEuclidean2D& box) const
{
  std::vector<SegmentEuclidean2D> out;
  for (const int i : index().nearestSearch(box, false))
    out.push_back(segmentAt(i));
  return out;
}

// The chain lies inside its overall box, so the line can meet it only on the stretch within that
// box. The box of that stretch is what the index is searched with. This helps most with level or
// upright lines; a line along the diagonal has the whole box as its stretch and rules out little.
std::vector<int> PolyLineEuclidean2D::lineCandidates(const LineEuclidean2D& line) const
{
  const BoxEuclidean2D b = getBoundingBox();
  if (!line.intersect(b))
    return {};
  // The chord of the line through the overall box. A box of a straight horizontal
  // or vertical polyline has coinciding corners: that edge is skipped, its corner
  // counted when the line passes through it.
  static const int edges[4][2] = {{0, 1}, {1, 3}, {2, 0}, {3, 2}};
  std::vector<PointEuclidean2D> taken;
  for (const auto& e : edges) {
    const PointEuclidean2D c0 = b.corner(e[0]);
    const PointEuclidean2D c1 = b.corner(e[1]);
    // An edge without length can't be made into a segment, hence the direct test of its corner.
    if (c0.equals(c1)) {
      double along = 0.0;
      if (isOnLineEuclidean(line, c0, along))
        taken.push_back(c0);
      continue;
    }
    try {
      // A line through a corner is reported by both edges meeting there. The repeat does no harm,
      // as only the least and greatest coordinates are used.
      const std::vector<PointEuclidean2D> points = SegmentEuclidean2D(c0, c1).intersectLine(line);
      taken.insert(taken.end(), points.begin(), points.end());
    } catch (const QRN::EXCEPTION::Superposition&) {
      // The line runs along this edge, so the stretch is the entire edge.
      taken.push_back(c0);
      taken.push_back(c1);
    }
  }
  if (taken.empty())
    return {};
  // For a box from (0, 0) to (10, 10) and the level line y = 4, the points (0, 4) and (10, 4)
  // leave a flat strip, and only sides reaching y = 4 are searched.
  double x0 = taken.front().x(), x1 = x0, y0 = taken.front().y(), y1 = y0;
  for (const PointEuclidean2D& p : taken) {
    x0 = std::min(x0, p.x());
    x1 = std::max(x1, p.x());
    y0 = std::min(y0, p.y());
    y1 = std::max(y1, p.y());
  }
  // A level or upright stretch has a box without height or width. The tolerance gives it some, so
  // that sides which only just touch the line are still found.
  return index().search(BoxEuclidean2D(PointEuclidean2D(x0 - tolerance, y0 - tolerance),
                                       PointEuclidean2D(x1 + tolerance, y1 + tolerance)));
}

// Kept apart from the choice of candidates, so the sides can come from any list of valid side
// numbers. The order of that list sets the order of the points.
std::vector<PointEuclidean2D> PolyLineEuclidean2D::intersectCandidates(const std::vector<int>& candidates,
                                                                       const LineEuclidean2D& line) const
{
  std::vector<PointEuclidean2D> out;
  std::vector<int> setAside;
  for (const int i : candidates) {
    try {
      // Sees the points already found, since a line through a vertex is reported by both sides
      // that share it.
      details::appendNewChainPoints(out, segmentAt(i).intersectLine(line));
    } catch (const QRN::EXCEPTION::Superposition&) {
      // A side lying along the line has no single cut point and throws, so it waits until the real
      // cuts are known.
      setAside.push_back(i);
    }
  }
  // Each such side is stood for by its middle, unless a point has already been found there.
  for (const int i : setAside) {
    const PointEuclidean2D mid = segmentAt(i).midPoint();
    if (!details::chainHasPoint(out, mid))
      out.push_back(mid);
  }
  return out;
}

std::vector<PointEuclidean2D> PolyLineEuclidean2D::intersectLine(const LineEuclidean2D& line) const
{
  return intersectCandidates(lineCandidates(line), line);
}

// Cuts the full line through the ray and drops what lies behind the origin. The tolerance keeps a
// cut at the origin itself, even if it comes out slightly negative.
int PolyLineEuclidean2D::intersectRay(const LineEuclidean2D& ray) const
{
  int count = 0;
  for (const PointEuclidean2D& p : intersectLine(ray))
    if (ray.parameterAt(p) > -tolerance)
      ++count;
  return count;
}

std::vector<PointEuclidean2D> PolyLineEuclidean2D::intersectSegment(const SegmentEuclidean2D& other, bool flag) const
{
  return details::ChainAlgorithms<PolyLineEuclidean2D>::intersectSegment(*this, other, flag);
}

std::vector<PointEuclidean2D> PolyLineEuclidean2D::intersectPolyLine(const PolyLineEuclidean2D& other, bool flag) const
{
  return details::ChainAlgorithms<PolyLineEuclidean2D>::intersectPolyLine(*this, other, flag);
}

// Arcs, both kinds of spiral, arc loci and buffer curves share the one intersectCurve routine and
// differ only in the type passed.
std::vector<PointEuclidean2D> PolyLineEuclidean2D::intersectArc(const ArcEuclidean2D& other, bool flag) const
{
  return details::ChainAlgorithms<PolyLineEuclidean2D>::intersectCurve(*this, other, flag);
}

std::vector<PointEuclidean2D> PolyLineEuclidean2D::intersectWindSpiral(const WindSpiralEuclidean2D& other, bool flag) const
{
  return details::ChainAlgorithms<PolyLineEuclidean2D>::intersectCurve(*this, other, flag);
}

std::vector<PointEuclidean2D> PolyLineEuclidean2D::intersectMovingSpiral(const MovingSpiralEuclidean2D& other, bool flag) const
{
  return details::ChainAlgorithms<PolyLineEuclidean2D>::intersectCurve(*this, other, flag);
}

std::vector<PointEuclidean2D> PolyLineEuclidean2D::intersectArcLocus(const ArcLocusEuclidean2D& other, bool flag) const
{
  return details::ChainAlgorithms<PolyLineEuclidean2D>::intersectCurve(*this, other, flag);
}


std::vector<PointEuclidean2D> PolyLineEuclidean2D::intersectBufferCurve(const BufferCurveEuclidean2D& other, bool flag) const
{
  return details::ChainAlgorithms<PolyLineEuclidean2D>::intersectCurve(*this, other, flag);
}

PointEuclidean2D PolyLineEuclidean2D::nearestPointBufferCurve(const BufferCurveEuclidean2D& other, PointEuclidean2D& out) const
{
  PointEuclidean2D onSegment(0.0, 0.0);
  const PointEuclidean2D theirs = other.nearestPointSegment(segmentAt(0), onSegment);
  out = theirs;
  return onSegment;
}

PointEuclidean2D PolyLineEuclidean2D::nearestPointArcLocus(const ArcLocusEuclidean2D& other, PointEuclidean2D& out) const
{
  return details::ChainAlgorithms<PolyLineEuclidean2D>::nearestPointCurve(*this, other, out);
}

PointEuclidean2D PolyLineEuclidean2D::nearestPointWindSpiral(const WindSpiralEuclidean2D& other, PointEuclidean2D& out) const
{
  return details::ChainAlgorithms<PolyLineEuclidean2D>::nearestPointCurve(*this, other, out);
}

PointEuclidean2D PolyLineEuclidean2D::nearestPointMovingSpiral(const MovingSpiralEuclidean2D& other, PointEuclidean2D& out) const
{
  return details::ChainAlgorithms<PolyLineEuclidean2D>::nearestPointCurve(*this, other, out);
}

PointEuclidean2D PolyLineEuclidean2D::nearestPointSegment(const SegmentEuclidean2D& other, PointEuclidean2D& out) const
{
  return details::ChainAlgorithms<PolyLineEuclidean2D>::nearestPointSegment(*this, other, out);
}

PointEuclidean2D PolyLineEuclidean2D::nearestPointPolyLine(const PolyLineEuclidean2D& other, PointEuclidean2D& out) const
{
  return details::ChainAlgorithms<PolyLineEuclidean2D>::nearestPointPolyLine(*this, other, out);
}

// The reversed points go through the constructor that checks and measures, so lengths 0, 5, 11
// become 0, 6, 11. The new chain starts without a remembered answer about cutting itself.
PolyLineEuclidean2D PolyLineEuclidean2D::inverse() const
{
  return PolyLineEuclidean2D(std::vector<PointEuclidean2D>(m_vertices.rbegin(), m_vertices.rend()));
}

// The rotated points are rounded anew, so lengths are measured again and nothing remembered about
// the old chain is carried over. If rounding makes two neighbours equal, the constructor throws.
PolyLineEuclidean2D PolyLineEuclidean2D::rotate(const PointEuclidean2D& centre, double angle) const
{
  std::vector<PointEuclidean2D> points;
  points.reserve(m_vertices.size());
  for (const PointEuclidean2D& v : m_vertices)
    points.push_back(v.rotate(centre, angle));
  return PolyLineEuclidean2D(points);
}

PolyLineEuclidean2D PolyLineEuclidean2D::translate(const LineEuclidean2D& line, double distance) const
{
  std::vector<PointEuclidean2D> points;
  points.reserve(m_vertices.size());
  for (const PointEuclidean2D& v : m_vertices)
    points.push_back(v.translate(line, distance));
  return PolyLineEuclidean2D(points);
}

std::vector<PolyLineEuclidean2D> PolyLineEuclidean2D::split(const std::vector<PointEuclidean2D>& points) const
{
  return details::ChainAlgorithms<PolyLineEuclidean2D>::split(*this, points);
}

PolyLineEuclidean2D PolyLineEuclidean2D::splitPart(const PointEuclidean2D& p0, const PointEuclidean2D& p1) const
{
  return details::ChainAlgorithms<PolyLineEuclidean2D>::splitPart(*this, p0, p1);
}

namespace {

// Neighbouring sides a -> b -> c that share their vertex b alone, by the rules
// of selfSplit: each far end lies farther than four tolerances from the other
// side's line (so neither holds it and the two far ends differ), with room for
// the rounding of coordinates this far out.
bool sharesOnlyVertex(const QRNReal2D& a, const QRNReal2D& b, const QRNReal2D& c)
{
  // The cross product of u and v, divided by the length of one side, is the distance of the other
  // side's far end from that side's line. For (0, 0), (10, 0), (10, 2) it is 20: the last point
  // lies 20 / 10 = 2 from the first side's line, the first point 20 / 2 = 10 from the second's.
  const QRNReal2D u = b - a, v = c - b;
  const double lu = std::sqrt(u.x * u.x + u.y * u.y), lv = std::sqrt(v.x * v.x + v.y * v.y);
  // No coordinate of the three points exceeds this sum, so it bounds the rounding.
  const double scale = std::max(std::fabs(b.x), std::fabs(b.y)) + lu + lv;
  // Dividing by the longer side gives the smaller of the two distances, so one comparison covers
  // both far ends.
  return std::fabs(u.x * v.y - u.y * v.x) > 4.0 * tolerance * std::max(lu, lv) &&
         64.0 * DBL_EPSILON * scale < tolerance;
}

}  // namespace

namespace {

using SidePairs = std::vector<std::pair<std::uint32_t, std::uint32_t>>;

// Whether sides i < j of the chain through v (running lengths lengths) cut
// each other as cutsItself asks it; ends (where given) gets the pair where
// they meet only where the chain starts or ends.
inline bool sidesCut(const std::vector<PointEuclidean2D>& v, const std::vector<double>& lengths, std::uint32_t i,
                     std::uint32_t j, SidePairs* ends)
{
  // Settles the common case of a plain corner without building segments.
  if (j == i + 1 && sharesOnlyVertex(v[i].coord(), v[j].coord(), v[j + 1].coord()))
    return false;
  // Each asked both ways round as selfSplit asks it; a cut counts where its
  // position lies strictly inside the chain.
  const double total = lengths.back();
  bool atEnds = false;
  // Looks for cuts of side s0 with side s1 and places them along s1. Being asked both ways round,
  // it measures a meeting point once along each side.
  const auto cuts = [&](std::uint32_t s0, std::uint32_t s1) {
    const SegmentEuclidean2D s(v[s0], v[s0 + 1]);
    const SegmentEuclidean2D other(v[s1], v[s1 + 1]);
    for (const PointEuclidean2D& q : other.getFullIntersection(s, false)) {
      // Here s1 comes just before s0 and they share v[s0], which is no cut. It becomes one if s1
      // also holds the far end of s0, because the chain then folds back on itself.
      if (s1 + 1 == s0 && q.equals(v[s0]) && !other.contains(v[s0 + 1]))
        continue;
      // The mirror case: s1 follows s0, and the shared vertex is v[s1].
      if (s1 == s0 + 1 && q.equals(v[s1]) && !other.contains(v[s0]))
        continue;
      // Example: a closed triangle with lengths 0, 3, 7, 12 has its first and last sides meeting
      // at position 0 or 12. Neither lies strictly inside, so a closed ring does not count as cut;
      // the pair is only noted as meeting at the ends.
      const double position = lengths[s1] + q.distance(v[s1]);
      if (position > 0.0 && position < total)
        return true;
      atEnds = true;
    }
    return false;
  };
  if (cuts(i, j) || cuts(j, i))
    return true;
  // Noted only once both ways round have shown no cut.
  if (atEnds && ends)
    ends->emplace_back(i, j);
  return false;
}

}  // namespace

bool PolyLineEuclidean2D::cutsItself(SidePairs* ends) const
{
  // The pairs first through runs of neighbouring sides, cheaper than the sweep
  // along a chain: where every one passes (no cut, no throw, every box in
  // order) the chain does not cut itself, and the pairs meeting at its ends are
  // the sweep's in another order (selfSplit asks them again as a set).
  // Otherwise the sweep's order decides, as below.
  const std::size_t sides = m_vertices.size() > 1 ? m_vertices.size() - 1 : 0;
  // Collected apart from ends, so that an attempt which does not pass leaves no pairs behind for
  // the sweep to repeat.
  SidePairs found;
  // The callback returns true for a pair that does not cut, so passing here means that no near
  // pair cuts.
  if (details::everyNearPairPasses(
        sides, [&](std::size_t i) { return details::sideBox(m_vertices[i].coord(), m_vertices[i + 1].coord()); },
        2.5 * tolerance, [&](std::size_t i, std::size_t j) {
          return !sidesCut(m_vertices, m_lengths, static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(j), &found);
        })) {
    if (ends)
      ends->insert(ends->end(), found.begin(), found.end());
    return false;
  }
  // The pairs of sides whose boxes come near (a margin over the index's own).
  const int m = getPointCount();
  std::vector<details::PlaneBox> boxes;
  boxes.reserve(static_cast<std::size_t>(m));
  for (int i = 0; i + 1 < m; ++i) {
    const QRNReal2D a = m_vertices[static_cast<std::size_t>(i)].coord();
    const QRNReal2D b = m_vertices[static_cast<std::size_t>(i) + 1].coord();
    boxes.push_back(details::sideBox(a, b));
  }
  // Stops at the first cut. The pairs gathered in ends are then incomplete, which does not matter,
  // as piecesOf ignores them for a chain that is cut.
  for (const auto& pair : details::overlappingPairs(boxes, 2.5 * tolerance))
    if (sidesCut(m_vertices, m_lengths, pair.first, pair.second, ends))
      return true;
  return false;
}

// Marks a copy and leaves this chain unmarked.
PolyLineEuclidean2D PolyLineEuclidean2D::whole(SidePairs ends) const&
{
  return PolyLineEuclidean2D(*this).whole(std::move(ends));
}

// Stores the finding that the chain does not cut itself, together with the pairs of sides that
// meet at its ends, and moves the chain out. This object is not to be used afterwards.
PolyLineEuclidean2D PolyLineEuclidean2D::whole(SidePairs ends) &&
{
  // Held as a shared constant, so copies of the chain can refer to one list of pairs.
  m_whole = std::make_shared<const Whole>(Whole{tolerance, std::move(ends)});
  return std::move(*this);
}

// Returns null when nothing is known or the tolerance has since changed, in which case the
// question must be asked again. The pointer is good only while some chain still holds the finding.
const PolyLineEuclidean2D::Whole* PolyLineEuclidean2D::knownWhole() const
{
  // The answer holds at the tolerance it was found with only.
  return m_whole && m_whole->tolerance == tolerance ? m_whole.get() : nullptr;
}

// A chain that meets itself nowhere comes back whole without its index built.
PolyLineEuclidean2D::SplitAnswer PolyLineEuclidean2D::splitAnswer(SidePairs& ends) const
{
  // A remembered answer spares the search, and ends is left empty since the chain already holds
  // its pairs.
  if (knownWhole())
    return SplitAnswer::Known;
  return cutsItself(&ends) ? SplitAnswer::Cut : SplitAnswer::Whole;
}

// Turns the answer into the result. Self carries whether the chain may be emptied: a lasting chain
// is copied into the result, a temporary one is moved.
template <class Self>
std::vector<PolyLineEuclidean2D> PolyLineEuclidean2D::piecesOf(Self&& self, SplitAnswer answer, SidePairs&& ends)
{
  // Only a chain that does cut itself pays for the full splitting.
  if (answer == SplitAnswer::Cut)
    return details::ChainAlgorithms<PolyLineEuclidean2D>::selfSplit(self);
  std::vector<PolyLineEuclidean2D> out;
  // The finding travels with the chain here; a newly found one is attached below.
  if (answer == SplitAnswer::Known)
    out.push_back(std::forward<Self>(self));
  else
    out.push_back(std::forward<Self>(self).whole(std::move(ends)));
  return out;
}

std::vector<PolyLineEuclidean2D> PolyLineEuclidean2D::selfSplit() const&
{
  SidePairs ends;
  const SplitAnswer answer = splitAnswer(ends);
  return piecesOf(*this, answer, std::move(ends));
}

// For a chain no longer needed. The answer is worked out before the chain is moved, as the search
// reads its vertices.
std::vector<PolyLineEuclidean2D> PolyLineEuclidean2D::selfSplit() &&
{
  SidePairs ends;
  const SplitAnswer answer = splitAnswer(ends);
  return piecesOf(std::move(*this), answer, std::move(ends));
}

namespace {

// Stricter than equals: the coordinates must match bit for bit, so 0.0 and -0.0 count as
// different. A finding about one chain can be carried over to another only if the sides are
// exactly the same.
bool sameBits(const PointEuclidean2D& a, const PointEuclidean2D& b)
{
  const QRNReal2D p = a.coord(), q = b.coord();
  return std::memcmp(&p.x, &q.x, sizeof p.x) == 0 && std::memcmp(&p.y, &q.y, sizeof p.y) == 0;
}

}  // namespace

// For a chain put together from polylines that may already be known not to cut themselves. The
// parts only save work; the pieces returned are those of the plain version.
std::vector<PolyLineEuclidean2D> PolyLineEuclidean2D::selfSplit(const std::vector<Part>& parts) const&
{
  SidePairs ends;
  const SplitAnswer answer = splitAnswer(parts, ends);
  return piecesOf(*this, answer, std::move(ends));
}

std::vector<PolyLineEuclidean2D> PolyLineEuclidean2D::selfSplit(const std::vector<Part>& parts) &&
{
  SidePairs ends;
  const SplitAnswer answer = splitAnswer(parts, ends);
  return piecesOf(std::move(*this), answer, std::move(ends));
}

// Marks the sides that come unchanged from a part known to be uncut, then asks only about pairs
// not inside one such part. Whatever does not pass is handed to the plain splitAnswer.
PolyLineEuclidean2D::SplitAnswer PolyLineEuclidean2D::splitAnswer(const std::vector<Part>& parts, SidePairs& ends) const
{
  if (knownWhole())
    return SplitAnswer::Known;
  // owner[s]: 1 + the part whose pairs of sides are known, for side s of it.
  const std::size_t n = m_vertices.size() - 1;
  // Example: in a chain of 6 sides, accepted parts with 3 sides from side 0 and 2 sides from side
  // 4 give 1, 1, 1, 0, 2, 2. Zero means that nothing is known of the side.
  std::vector<std::uint32_t> owner(n, 0);
  std::size_t next = 0;
  for (std::size_t k = 0; k < parts.size(); ++k) {
    const PolyLineEuclidean2D& p = *parts[k].polyline;
    const std::size_t from = parts[k].firstSide, count = p.m_vertices.size() - 1;
    // Skips a part that isn't known to be uncut, starts before the end of the last accepted one,
    // or runs past the chain. Skipping costs only time, because its pairs are then asked like the
    // rest. Parts should be listed in rising order to be of use.
    if (!p.knownWhole() || from < next || from + count > n)
      continue;
    bool same = true;
    // A part of count sides has count + 1 vertices, hence the test with <=.
    for (std::size_t t = 0; same && t <= count; ++t)
      same = sameBits(m_vertices[from + t], p.m_vertices[t]);
    if (!same)
      continue;
    std::fill(owner.begin() + static_cast<std::ptrdiff_t>(from), owner.begin() + static_cast<std::ptrdiff_t>(from + count),
              static_cast<std::uint32_t>(k + 1));
    next = from + count;
  }
  // With nothing known the one sweep costs less than the runs.
  if (next == 0)
    return splitAnswer(ends);
  // A pair of one known part is the same pair there (the same two sides, their
  // neighbours the same): it cuts nowhere, and meets at the part's ends only
  // where it is listed. Every other pair is asked; a cut, a throw or a box
  // out of order leaves the answer to the whole sweep, in its order.
  const auto boxOf = [&](std::size_t i) { return details::sideBox(m_vertices[i].coord(), m_vertices[i + 1].coord()); };
  // True lets a pair pass: either both sides belong to one known part, or they have been tested
  // and do not cut.
  const auto visit = [&](std::size_t i, std::size_t j) {
    return (owner[i] != 0 && owner[i] == owner[j]) ||
           !sidesCut(m_vertices, m_lengths, static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(j), &ends);
  };
  // The part that owns a whole run of sides, or 0. Looking at the first and last side is enough,
  // because each part owns one unbroken stretch.
  const auto runOwner = [&](std::size_t r) {
    const std::size_t from = r * details::kSweepRun, to = std::min(n, from + details::kSweepRun);
    return owner[from] != 0 && owner[from] == owner[to - 1] ? owner[from] : 0;
  };
  // Two runs inside the same part hold no pair that needs asking, so they can be passed over
  // together.
  const auto known = [&](std::size_t p, std::size_t q) { return runOwner(p) != 0 && runOwner(p) == runOwner(q); };
  bool passes = false;
  try {
    passes = details::everyNearPairPassesBut(n, boxOf, 2.5 * tolerance, visit, known);
    // Pairs that met only at a part's ends must be asked again, as those ends may now lie inside
    // the longer chain. A closed loop of sides 0 to 3 is whole by itself, but with a further side
    // added, sides 0 and 3 meet inside the chain, and that is a cut.
    for (std::size_t k = 0; passes && k < parts.size(); ++k) {
      const std::size_t from = parts[k].firstSide;
      // Passes over parts that were not accepted above; their pairs have already been asked.
      if (from >= n || owner[from] != k + 1)
        continue;
      for (const auto& [i, j] : parts[k].polyline->knownWhole()->ends)
        if (sidesCut(m_vertices, m_lengths, static_cast<std::uint32_t>(from + i), static_cast<std::uint32_t>(from + j),
                     &ends)) {
          passes = false;
          break;
        }
    }
  } catch (...) {
    // An exception is not passed on from here. The whole sweep runs next and meets the same sides
    // in its own order, so what it throws or returns is what the caller sees.
    passes = false;
  }
  if (!passes) {
    // The whole sweep's answer, with its own pairs.
    ends.clear();
    return splitAnswer(ends);
  }
  return SplitAnswer::Whole;
}

PolyLineEuclidean2D PolyLineEuclidean2D::polylineBetweenPoints(const PointEuclidean2D& a, const PointEuclidean2D& b) const
{
  return details::ChainAlgorithms<PolyLineEuclidean2D>::polylineBetweenPoints(*this, a, b);
}

bool PolyLineEuclidean2D::IsSuperposeTo(const PolyLineEuclidean2D& other) const
{
  // The side comparison is handed in because the chain algorithm also serves the ellipsoidal
  // polyline.
  return details::ChainAlgorithms<PolyLineEuclidean2D>::isSuperposeTo(*this, other, [](const SegmentEuclidean2D& a, const SegmentEuclidean2D& b) { return details::curvesEqual(a, b); });
}


double PolyLineEuclidean2D::minimumDistance(const PolyLineEuclidean2D& other, PointEuclidean2D& p1, PointEuclidean2D& p2) const
{
  return details::ChainAlgorithms<PolyLineEuclidean2D>::minimumDistance(*this, other, p1, p2);
}

// Joins points set off by d from samples of the chain, each along the tangent there turned by 90
// degrees. A negative d goes to the opposite side.
Curve2D PolyLineEuclidean2D::parallel(double d) const
{
  std::vector<Point2D> offsets;
  for (const Point2D& q : Curve2D(*this).approxByPoints(1.0))
    offsets.push_back(Point2D(tangent(q.toEuclidean()).rotate(90.0).pointFromOrigin(d)));
  return Curve2D(makePolyLine(offsets));
}

Shape2D PolyLineEuclidean2D::bufferize(double d) const
{
  // The buffer is built from the chain in both directions, so the reversed chain is made here as
  // well.
  return bufferizeCurveToShape(Curve2D(*this), Curve2D(inverse()), d);
}

namespace details {

// Passes the plane tolerance to the comparison shared by both geometries.
bool polylineEqualsCurve(const PolyLineEuclidean2D& polyline, const Curve2D& curve)
{
  return chainEqualsCurve<Euclidean>(polyline, curve, tolerance);
}

bool curvesEqual(const PolyLineEuclidean2D& a, const PolyLineEuclidean2D& b) { return chainsEqual(a, b, tolerance); }

}  // namespace details

}  // namespace ShapeKernel
}  // namespace QRN
