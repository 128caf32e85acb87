/*
 * Keeps a chain of geodesic sides on the ellipsoid as three pieces of data that must agree: the
 * vertices, the running length up to each vertex, and an index with one box per side. Side i runs
 * from vertex i to vertex i + 1 and covers the stretch between running lengths i and i + 1. The
 * constructors fill all three, and the queries rely on it. Questions about a point go through
 * findNearest, which projects on the sides the index proposes. Questions about a line go through
 * lineCandidates and then cut the proposed sides. Transforms build a new chain from moved
 * vertices, so lengths and boxes are measured afresh.
 */
#include <ShapeKernel/PolyLineEllipsoidic2D.h>

#include <ShapeKernel/ArcEllipsoidic2D.h>
#include <ShapeKernel/ArcLocusEllipsoidic2D.h>
#include <ShapeKernel/BufferCurve2D.h>
#include <ShapeKernel/BufferCurveEllipsoidic2D.h>
#include <ShapeKernel/Curve2D.h>
#include <ShapeKernel/EllipsoidicEngine.h>
#include <ShapeKernel/Factories.h>
#include <ShapeKernel/GeometricException.h>
#include <ShapeKernel/MovingSpiralEllipsoidic2D.h>
#include <ShapeKernel/Point2D.h>
#include <ShapeKernel/RhumbLineEllipsoidic2D.h>
#include <ShapeKernel/SegLocusEllipsoidic2D.h>
#include <ShapeKernel/Settings.h>
#include <ShapeKernel/Shape2D.h>
#include <ShapeKernel/WindSpiralEllipsoidic2D.h>

#include "CurveSupport.h"
#include "GeodesicPoints.h"
#include "PolyLineChain.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace QRN {
namespace ShapeKernel {

namespace {

namespace ellPolyEngine = EllipsoidicEngine;

// Radians per degree: lines hold their azimuth in degrees while the engine is given radians, so an
// azimuth of 90 is passed on as about 1.5708.
const double ellPolyDegree = M_PI / 180.0;

}  // namespace

// Starts with one default segment rather than an empty chain, so even a default object has two
// vertices and one side, as code reading m_vertices.size() - 1 or segmentAt(0) needs.
PolyLineEllipsoidic2D::PolyLineEllipsoidic2D()
  : PolyLineEllipsoidic2D(std::vector<SegmentEllipsoidic2D>{SegmentEllipsoidic2D()}, false)
{
}

// Each side is built once as a segment, which yields both its length and its box. Sides of 100 and
// 50 give the running lengths 0, 100, 150.
PolyLineEllipsoidic2D::PolyLineEllipsoidic2D(const std::vector<PointEllipsoidic2D>& points) : m_vertices(points)
{
  // One side needs two points. The check also keeps the unsigned points.size() - 1 further down
  // from wrapping round on an empty list.
  if (points.size() < 2)
    details::throwInvalidGeometry();
  // As long as the vertex list, with entry 0 left at zero, so that the length of side i is
  // m_lengths[i + 1] - m_lengths[i].
  m_lengths.assign(points.size(), 0.0);
  std::vector<BoxEllipsoidic2D> boxes;
  boxes.reserve(points.size() - 1);
  for (std::size_t i = 0; i + 1 < points.size(); ++i) {
    // DegenerateGeometry for equal consecutive points.
    const SegmentEllipsoidic2D s(points[i], points[i + 1]);
    m_lengths[i + 1] = m_lengths[i] + s.length();
    boxes.push_back(s.getBoundingBox());
  }
  build(boxes);
}

// Stores the first segment's start and then the end of each segment, so a start that differs from
// the previous end is not kept. With trusted false such a gap throws; with trusted true it is
// bridged. A throw leaves no half-built chain, since the constructor never completes.
PolyLineEllipsoidic2D::PolyLineEllipsoidic2D(const std::vector<SegmentEllipsoidic2D>& segments, bool trusted)
{
  // Must come before front(), which is undefined on an empty vector.
  if (segments.empty())
    details::throwInvalidGeometry();
  m_vertices.push_back(segments.front().startPoint());
  m_lengths.push_back(0.0);
  std::vector<BoxEllipsoidic2D> boxes;
  boxes.reserve(segments.size());
  for (const SegmentEllipsoidic2D& s : segments) {
    // Compares with the last stored vertex, that is the end of the segment before. The first
    // segment is compared with its own start.
    const bool joins = s.startPoint().equals(m_vertices.back());
    if (!trusted && !joins)
      details::throwInvalidGeometry();
    if (joins) {
      m_lengths.push_back(m_lengths.back() + s.length());
      boxes.push_back(s.getBoundingBox());
    } else {
      // A trusted segment that does not join: the chain runs from the last vertex
      // to this segment's end, so length and box are those of that geodesic.
      const SegmentEllipsoidic2D bridge(m_vertices.back(), s.endPoint());
      // Example: segments A-B and C-D, with C apart from B, give the vertices A, B, D. The second
      // side is then B-D, not C-D, and the length of C-D would not match what segmentAt(1)
      // returns.
      m_lengths.push_back(m_lengths.back() + bridge.length());
      boxes.push_back(bridge.getBoundingBox());
    }
    m_vertices.push_back(s.endPoint());
  }
  build(boxes);
}

PolyLineEllipsoidic2D::PolyLineEllipsoidic2D(const PolyLineEllipsoidic2D& other) = default;
PolyLineEllipsoidic2D::PolyLineEllipsoidic2D(PolyLineEllipsoidic2D&& other) noexcept = default;
PolyLineEllipsoidic2D& PolyLineEllipsoidic2D::operator=(const PolyLineEllipsoidic2D& other) = default;

// Both constructors call this last. The place of a box in the vector is the number the index later
// returns for it, so boxes[i] has to be the box of side i.
void PolyLineEllipsoidic2D::build(const std::vector<BoxEllipsoidic2D>& boxes)
{
  // Assignment installs the items under the index's own lock; the tree is built
  // on the first query.
  m_index = Tree2D<BoxEllipsoidic2D, PointEllipsoidic2D>(boxes);
}

// Taken from the sides' boxes, not from the vertices: a geodesic can reach past its own ends. Two
// points on one northern parallel, for instance, are joined by a geodesic that runs north of that
// parallel.
BoxEllipsoidic2D PolyLineEllipsoidic2D::getBoundingBox() const { return m_index.getBoundingBox(); }

// Makes the segment anew from the vertices on each call. A negative i turns into a huge unsigned
// value, so it fails in at() with std::out_of_range, just as the number of the last vertex does
// through k + 1.
SegmentEllipsoidic2D PolyLineEllipsoidic2D::segmentAt(int i) const
{
  const std::size_t k = static_cast<std::size_t>(i);
  return SegmentEllipsoidic2D(m_vertices.at(k), m_vertices.at(k + 1));
}

// The same side as a line starting at vertex i. Distances along it count from that vertex, so a
// position s on the chain becomes s - m_lengths[i] on this line.
LineEllipsoidic2D PolyLineEllipsoidic2D::lineAt(std::size_t i) const
{
  return LineEllipsoidic2D(m_vertices.at(i), m_vertices.at(i + 1));
}

std::vector<SegmentEllipsoidic2D> PolyLineEllipsoidic2D::getSegments() const
{
  std::vector<SegmentEllipsoidic2D> out;
  out.reserve(m_vertices.size() - 1);
  for (int i = 0; i + 1 < getPointCount(); ++i)
    out.push_back(segmentAt(i));
  return out;
}

// Sides are numbered from 0 to getPointCount() - 2: with 4 vertices, 0 to 2 are accepted and 3
// throws.
SegmentEllipsoidic2D PolyLineEllipsoidic2D::getSegmentFromIndex(int i) const
{
  if (i < 0 || i > getPointCount() - 2)
    throw std::out_of_range("PolyLineEllipsoidic2D::getSegmentFromIndex");
  return segmentAt(i);
}

SegmentEllipsoidic2D PolyLineEllipsoidic2D::getSegmentFromParam(double t) const
{
  return segmentAt(details::ChainAlgorithms<PolyLineEllipsoidic2D>::segmentIndexFromParam(*this, t));
}

// Takes a length along the chain, not a parameter from 0 to 1; callers holding a parameter
// multiply it by length() first.
int PolyLineEllipsoidic2D::getSegmentIndex(double s) const { return details::ChainAlgorithms<PolyLineEllipsoidic2D>::segmentIndex(*this, s); }

// The argument is unnamed because it changes nothing: the chain is already made of sides, so its
// vertices are the answer whatever precision is asked.
std::vector<QRNReal2D> PolyLineEllipsoidic2D::approxBySegment(double) const
{
  std::vector<QRNReal2D> out;
  out.reserve(m_vertices.size());
  for (const PointEllipsoidic2D& v : m_vertices)
    out.push_back(v.coord());
  return out;
}

// The vertices come first and the middles of the sides after them, so the list is not in order
// along the chain: three vertices give v0, v1, v2, then the middles of sides 0 and 1.
std::vector<PointEllipsoidic2D> PolyLineEllipsoidic2D::specialPointsOnCurve() const
{
  std::vector<PointEllipsoidic2D> out = m_vertices;
  // The middle is reached by going half the geodesic distance along the line from one vertex to
  // the next. Averaging the coordinates would not in general give a point halfway along the
  // geodesic.
  for (std::size_t i = 0; i + 1 < m_vertices.size(); ++i)
    out.push_back(m_vertices[i].lineTo(m_vertices[i + 1]).move(0.5 * details::geodesicDistance(m_vertices[i], m_vertices[i + 1])).origin());
  return out;
}

// Reads t as a fraction of the whole length. With running lengths 0, 100, 300 and t = 0.5, s is
// 150, which falls on side 1, and the point lies 50 past vertex 1.
PointEllipsoidic2D PolyLineEllipsoidic2D::evaluateAt(double t) const
{
  const double s = length() * t;
  // The tolerance admits a t that rounding has pushed slightly below 0 or above 1. Such an s is
  // not clamped but goes on to the line as it is.
  if (s < -ellipsoid.tol || s > length() + ellipsoid.tol)
    details::throwInvalidGeometry();
  const std::size_t i = static_cast<std::size_t>(getSegmentIndex(s));
  return lineAt(i).pointFromOrigin(s - m_lengths.at(i));
}

// The common base of parameterAt, nearestPoint, contains and the tangent at a point. The index
// proposes sides, those that cannot win are dropped by the distances to their ends, and p is
// projected on the rest. The result holds the foot, its distance, its length along the chain and
// the number of its side.
PolyLineEllNearestPoint PolyLineEllipsoidic2D::findNearest(const PointEllipsoidic2D& p) const
{
  PolyLineEllNearestPoint r;
  r.distance = DBL_MAX;
  const std::vector<int> candidates = m_index.nearestSearch(p, false);
  // The candidates' ends bound the least distance from above, each side's from
  // below (an end's distance less the side's length): a side whose bound lies
  // past the nearest end cannot be nearest, nor tie, and is not projected on.
  std::vector<double> toVertex;
  double nearestEnd = DBL_MAX;
  // With a single candidate there is nothing to rule out. toVertex then stays empty, which
  // switches off the skipping test in the loop below.
  if (candidates.size() > 1) {
    // A value of -1 marks a distance not yet worked out, as no real distance is negative.
    // Neighbouring sides share a vertex, so candidates 4 and 5 cost three geodesic distances, not
    // four.
    toVertex.assign(m_vertices.size(), -1.0);
    const auto vertexDistance = [&](std::size_t v) {
      if (toVertex[v] < 0.0)
        toVertex[v] = details::geodesicDistance(p, m_vertices[v]);
      return toVertex[v];
    };
    for (const int i : candidates)
      for (const std::size_t v : {static_cast<std::size_t>(i), static_cast<std::size_t>(i) + 1})
        nearestEnd = std::min(nearestEnd, vertexDistance(v));
  }
  // Far above the projections' own error.
  const double slack = 1e-3 + 1e3 * ellipsoid.tol;
  for (const int i : candidates) {
    const std::size_t k = static_cast<std::size_t>(i);
    const double len = m_lengths[k + 1] - m_lengths[k];
    // Example: a side 10 long with its ends 50 and 45 away from p comes no closer than 50 - 10 =
    // 40. If some candidate's end is only 30 away, this side is skipped.
    if (!toVertex.empty() && std::max(toVertex[k], toVertex[k + 1]) - len > nearestEnd + slack)
      continue;
    const LineEllipsoidic2D line = lineAt(k);
    double u = 0.0;
    try {
      // The clamp holds the foot on the side: a foot before the side's start becomes 0 and one
      // past its end becomes len. Without it, p would be measured against the endless line.
      u = std::min(std::max(line.parameterAt(p), 0.0), len);
    } catch (const QRN::EXCEPTION::GreaterThanDistMax&) {
      // No foot on the geodesic (p nearly antipodal): the nearer end stands in.
      u = details::geodesicDistance(p, m_vertices[k]) <= details::geodesicDistance(p, m_vertices[k + 1]) ? 0.0 : len;
    }
    // At the far end the stored vertex itself is used, so the foot has exactly the vertex's
    // coordinates with no rounding from the line. The exact comparison works because the clamp
    // hands back len itself.
    const PointEllipsoidic2D foot = u == len ? m_vertices[k + 1] : line.pointFromOrigin(u);
    const double d = details::geodesicDistance(p, foot);
    // The comparison is strict, so among equally near sides the one the index lists first is kept.
    // This decides which side is reported when the nearest point is a shared vertex.
    if (d < r.distance) {
      r.longitude = foot.longitude();
      r.latitude = foot.latitude();
      r.distance = d;
      // A length from the start of the chain, not a fraction; the callers divide it by length().
      r.position = m_lengths[k] + u;
      r.segment = i;
    }
  }
  return r;
}

// Also answers for a point off the chain, giving the parameter of its nearest point. A caller that
// needs p to lie on the chain has to ask contains as well.
double PolyLineEllipsoidic2D::parameterAt(const PointEllipsoidic2D& p) const
{
  return findNearest(p).position / length();
}

PointEllipsoidic2D PolyLineEllipsoidic2D::nearestPoint(const PointEllipsoidic2D& p, double& t) const
{
  const PolyLineEllNearestPoint r = findNearest(p);
  t = r.position / length();
  return PointEllipsoidic2D(r.longitude, r.latitude);
}

// Runs the same search as nearestPoint but reports the distance and the side's number in place of
// the parameter.
PointEllipsoidic2D PolyLineEllipsoidic2D::nearestPointAndTract(const PointEllipsoidic2D& p, double& distance,
                                                               int& segment) const
{
  const PolyLineEllNearestPoint r = findNearest(p);
  distance = r.distance;
  segment = r.segment;
  return PointEllipsoidic2D(r.longitude, r.latitude);
}

// Lying on the chain means strictly less than the tolerance away from the nearest side, ends
// included.
bool PolyLineEllipsoidic2D::contains(const PointEllipsoidic2D& p) const
{
  return findNearest(p).distance < ellipsoid.tol;
}

bool PolyLineEllipsoidic2D::isVertexPoint(const PointEllipsoidic2D& p, int& index) const
{
  return details::ChainAlgorithms<PolyLineEllipsoidic2D>::isVertexPoint(*this, p, index);
}

// Asks about the vertices alone, since the sides are the geodesics between them. The first vertex
// off the line settles the answer.
bool PolyLineEllipsoidic2D::isLyingOn(const LineEllipsoidic2D& line) const
{
  // Converted once ahead of the loop, because the engine takes its points and azimuth in radians.
  const ellPolyEngine::LLPoint origin = details::geodesicRadians(line.origin());
  const double azimuth = line.azimuth() * ellPolyDegree;
  for (const PointEllipsoidic2D& v : m_vertices)
    if (!ellPolyEngine::PtIsOnGeodesic(origin, azimuth, details::geodesicRadians(v), 2, ellPolyEngine::engineEllipsoid.tol))
      return false;
  return true;
}

PointEllipsoidic2D PolyLineEllipsoidic2D::driftTo(const PointEllipsoidic2D& p, double distance) const
{
  return details::ChainAlgorithms<PolyLineEllipsoidic2D>::driftTo(*this, p, distance);
}

// p need not lie on the chain: the nearest side's line is moved to the foot of p. At a corner the
// direction is that of whichever side findNearest reports.
LineEllipsoidic2D PolyLineEllipsoidic2D::tangent(const PointEllipsoidic2D& p) const
{
  const PolyLineEllNearestPoint r = findNearest(p);
  return lineAt(static_cast<std::size_t>(r.segment)).moveTo(PointEllipsoidic2D(r.longitude, r.latitude));
}

// Accepts the same range of t as evaluateAt. The line is moved along itself to the place asked
// for, since the azimuth of a geodesic changes along its way and the one at the vertex would not
// do.
LineEllipsoidic2D PolyLineEllipsoidic2D::tangent(const double& t) const
{
  const double s = length() * t;
  if (s < -ellipsoid.tol || s > length() + ellipsoid.tol)
    details::throwInvalidGeometry();
  const std::size_t i = static_cast<std::size_t>(getSegmentIndex(s));
  return lineAt(i).move(s - m_lengths.at(i));
}

// Gives the line at the start of side i, under the same numbering and bounds as
// getSegmentFromIndex.
LineEllipsoidic2D PolyLineEllipsoidic2D::tractTangent(const int& i) const
{
  if (i < 0 || i > getPointCount() - 2)
    throw std::out_of_range("PolyLineEllipsoidic2D::tractTangent");
  return lineAt(static_cast<std::size_t>(i));
}

// The sides are picked by their boxes alone, so one that is returned need not itself touch the
// given box.
std::vector<SegmentEllipsoidic2D> PolyLineEllipsoidic2D::getInterestingSegments(const BoxEllipsoidic2D& box) const
{
  std::vector<SegmentEllipsoidic2D> out;
  for (const int i : m_index.search(box))
    out.push_back(segmentAt(i));
  return out;
}

std::vector<SegmentEllipsoidic2D> PolyLineEllipsoidic2D::getInterestingSegments(const PointEllipsoidic2D& p) const
{
  // Brings the point into the usual range before the lookup: a longitude of 190 is searched as
  // -170.
  const double longitude = ellPolyEngine::wrapToRange(p.longitude(), -180.0, 180.0);
  return getInterestingSegments(BoxEllipsoidic2D(PointEllipsoidic2D(longitude, ellPolyEngine::checkLatitude(p.latitude()))));
}

// These are the sides worth testing against the line, not the ones it is known to cut;
// intersectLine does the cutting.
std::vector<SegmentEllipsoidic2D> PolyLineEllipsoidic2D::getInterestingSegments(const LineEllipsoidic2D& line) const
{
  std::vector<SegmentEllipsoidic2D> out;
  for (const int i : lineCandidates(line))
    out.push_back(segmentAt(i));
  return out;
}

std::vector<SegmentEllipsoidic2D> PolyLineEllipsoidic2D::getNearestSegments(const BoxEllipsoidic2D& box) const
{
  std::vector<SegmentEllipsoidic2D> out;
  for (const int i : m_index.nearestSearch(box, false))
    out.push_back(segmentAt(i));
  return out;
}

// Returns the numbers of the sides that the line may cut. An endless line has no useful box, so a
// finite chord of it, placed where the chain lies, stands in, and the sides whose boxes meet the
// chord's box are listed.
std::vector<int> PolyLineEllipsoidic2D::lineCandidates(const LineEllipsoidic2D& line) const
{
  // The stretch of the line around the foot of the box centre, as long as the
  // box is wide (with a margin), but no longer than the geodesic model allows.
  const BoxEllipsoidic2D b = getBoundingBox();
  // Round a pole, or with a side whose box takes every longitude, the centre
  // and corners say nothing of where the chain lies: every side is asked.
  if (b.getSweeps().x >= 90.0) {
    // Lists every side number: four vertices give 0, 1, 2.
    std::vector<int> all(m_vertices.size() - 1);
    for (std::size_t i = 0; i < all.size(); ++i)
      all[i] = static_cast<int>(i);
    return all;
  }
  const PointEllipsoidic2D m = b.center();
  // Takes the distance from the centre to the farthest corner. If that is 100, the chord reaches
  // 150 to each side of the foot, 300 in all.
  double radius = 0.0;
  for (int c = 0; c < 4; ++c)
    radius = std::max(radius, details::geodesicDistance(m, b.corner(c)));
  // The radius is used on both sides of the foot, so capping it at half of DIST_MAX keeps the
  // whole chord within DIST_MAX.
  radius = std::min(1.5 * radius, 0.5 * ellPolyEngine::DIST_MAX());
  // Keeps the two ends of the chord apart for a tiny box; a segment with equal ends is refused.
  radius = std::max(radius, ellipsoid.tol);
  double u = 0.0;
  try {
    u = line.parameterAt(m);
  } catch (const QRN::EXCEPTION::GreaterThanDistMax&) {
    // No foot: the line passes nowhere near the box.
    return {};
  }
  const SegmentEllipsoidic2D chord(line.pointFromOrigin(u - radius), line.pointFromOrigin(u + radius));
  return m_index.search(chord.getBoundingBox());
}

// Cuts each candidate side with the line. A side lying along the line has no single cut point and
// is announced by a Superposition exception; it is represented by its middle instead.
std::vector<PointEllipsoidic2D> PolyLineEllipsoidic2D::intersectLine(const LineEllipsoidic2D& line) const
{
  std::vector<PointEllipsoidic2D> out;
  std::vector<int> setAside;
  for (const int i : lineCandidates(line)) {
    try {
      // The points found so far are passed along because two neighbouring sides both report the
      // vertex they share when the line goes through it.
      details::appendNewChainPoints(out, segmentAt(i).intersectLine(line));
    } catch (const QRN::EXCEPTION::Superposition&) {
      setAside.push_back(i);
    }
  }
  // Done after all the other sides, so that each middle is compared with the complete list of true
  // cuts and added only where no point is there yet.
  for (const int i : setAside) {
    const PointEllipsoidic2D mid = segmentAt(i).midPoint();
    if (!details::chainHasPoint(out, mid))
      out.push_back(mid);
  }
  return out;
}

// Counts the cuts of the full line that lie ahead of the ray's origin. A cut at -5 along the ray
// is left out, while one at the origin counts even if rounding puts it slightly behind.
int PolyLineEllipsoidic2D::intersectRay(const LineEllipsoidic2D& ray) const
{
  int count = 0;
  for (const PointEllipsoidic2D& p : intersectLine(ray))
    if (ray.parameterAt(p) > -ellipsoid.tol)
      ++count;
  return count;
}

std::vector<PointEllipsoidic2D> PolyLineEllipsoidic2D::intersectSegment(const SegmentEllipsoidic2D& other, bool flag) const
{
  return details::ChainAlgorithms<PolyLineEllipsoidic2D>::intersectSegment(*this, other, flag);
}

std::vector<PointEllipsoidic2D> PolyLineEllipsoidic2D::intersectPolyLine(const PolyLineEllipsoidic2D& other, bool flag) const
{
  return details::ChainAlgorithms<PolyLineEllipsoidic2D>::intersectPolyLine(*this, other, flag);
}

// Arcs, wind spirals, moving spirals, arc loci and buffer curves all go through intersectCurve, so
// a change there reaches all five methods.
std::vector<PointEllipsoidic2D> PolyLineEllipsoidic2D::intersectArc(const ArcEllipsoidic2D& other, bool flag) const
{
  return details::ChainAlgorithms<PolyLineEllipsoidic2D>::intersectCurve(*this, other, flag);
}

std::vector<PointEllipsoidic2D> PolyLineEllipsoidic2D::intersectWindSpiral(const WindSpiralEllipsoidic2D& other, bool flag) const
{
  return details::ChainAlgorithms<PolyLineEllipsoidic2D>::intersectCurve(*this, other, flag);
}

std::vector<PointEllipsoidic2D> PolyLineEllipsoidic2D::intersectMovingSpiral(const MovingSpiralEllipsoidic2D& other, bool flag) const
{
  return details::ChainAlgorithms<PolyLineEllipsoidic2D>::intersectCurve(*this, other, flag);
}

std::vector<PointEllipsoidic2D> PolyLineEllipsoidic2D::intersectArcLocus(const ArcLocusEllipsoidic2D& other, bool flag) const
{
  return details::ChainAlgorithms<PolyLineEllipsoidic2D>::intersectCurve(*this, other, flag);
}


std::vector<PointEllipsoidic2D> PolyLineEllipsoidic2D::intersectBufferCurve(const BufferCurveEllipsoidic2D& other, bool flag) const
{
  return details::ChainAlgorithms<PolyLineEllipsoidic2D>::intersectCurve(*this, other, flag);
}

PointEllipsoidic2D PolyLineEllipsoidic2D::nearestPointBufferCurve(const BufferCurveEllipsoidic2D& other, PointEllipsoidic2D& out) const
{
  PointEllipsoidic2D onSegment(0.0, 0.0);
  const PointEllipsoidic2D theirs = other.nearestPointSegment(segmentAt(0), onSegment);
  out = theirs;
  return onSegment;
}

// Arc loci and both kinds of spiral share nearestPointCurve, while segments and polylines have
// routines of their own in ChainAlgorithms.
PointEllipsoidic2D PolyLineEllipsoidic2D::nearestPointArcLocus(const ArcLocusEllipsoidic2D& other, PointEllipsoidic2D& out) const
{
  return details::ChainAlgorithms<PolyLineEllipsoidic2D>::nearestPointCurve(*this, other, out);
}

PointEllipsoidic2D PolyLineEllipsoidic2D::nearestPointWindSpiral(const WindSpiralEllipsoidic2D& other, PointEllipsoidic2D& out) const
{
  return details::ChainAlgorithms<PolyLineEllipsoidic2D>::nearestPointCurve(*this, other, out);
}

PointEllipsoidic2D PolyLineEllipsoidic2D::nearestPointMovingSpiral(const MovingSpiralEllipsoidic2D& other, PointEllipsoidic2D& out) const
{
  return details::ChainAlgorithms<PolyLineEllipsoidic2D>::nearestPointCurve(*this, other, out);
}

PointEllipsoidic2D PolyLineEllipsoidic2D::nearestPointSegment(const SegmentEllipsoidic2D& other, PointEllipsoidic2D& out) const
{
  return details::ChainAlgorithms<PolyLineEllipsoidic2D>::nearestPointSegment(*this, other, out);
}

PointEllipsoidic2D PolyLineEllipsoidic2D::nearestPointPolyLine(const PolyLineEllipsoidic2D& other, PointEllipsoidic2D& out) const
{
  return details::ChainAlgorithms<PolyLineEllipsoidic2D>::nearestPointPolyLine(*this, other, out);
}

// Goes through the constructor from points, so the running lengths are measured again from the
// other end: 0, 100, 300 becomes 0, 200, 300.
PolyLineEllipsoidic2D PolyLineEllipsoidic2D::inverse() const
{
  return PolyLineEllipsoidic2D(std::vector<PointEllipsoidic2D>(m_vertices.rbegin(), m_vertices.rend()));
}

// Only the vertices are rotated; the new sides are the geodesics between them, with their lengths
// and boxes measured again.
PolyLineEllipsoidic2D PolyLineEllipsoidic2D::rotate(const PointEllipsoidic2D& centre, double angle) const
{
  std::vector<PointEllipsoidic2D> points;
  points.reserve(m_vertices.size());
  for (const PointEllipsoidic2D& v : m_vertices)
    points.push_back(v.rotate(centre, angle));
  return makePolyLine(points);
}

// Each vertex is moved on its own. On an ellipsoid this need not keep the distances between them,
// so the old running lengths could not be reused.
PolyLineEllipsoidic2D PolyLineEllipsoidic2D::translate(const LineEllipsoidic2D& line, double distance) const
{
  std::vector<PointEllipsoidic2D> points;
  points.reserve(m_vertices.size());
  for (const PointEllipsoidic2D& v : m_vertices)
    points.push_back(v.translate(line, distance));
  return makePolyLine(points);
}

std::vector<PolyLineEllipsoidic2D> PolyLineEllipsoidic2D::split(const std::vector<PointEllipsoidic2D>& points) const
{
  return details::ChainAlgorithms<PolyLineEllipsoidic2D>::split(*this, points);
}

std::vector<PolyLineEllipsoidic2D> PolyLineEllipsoidic2D::selfSplit() const { return details::ChainAlgorithms<PolyLineEllipsoidic2D>::selfSplit(*this); }

PolyLineEllipsoidic2D PolyLineEllipsoidic2D::polylineBetweenPoints(const PointEllipsoidic2D& a, const PointEllipsoidic2D& b) const
{
  return details::ChainAlgorithms<PolyLineEllipsoidic2D>::polylineBetweenPoints(*this, a, b);
}

// The chain algorithm is shared with the plane polyline, so the comparison of two sides is handed
// in. The lambda picks the curvesEqual overload for these segments.
bool PolyLineEllipsoidic2D::IsSuperposeTo(const PolyLineEllipsoidic2D& other) const
{
  return details::ChainAlgorithms<PolyLineEllipsoidic2D>::isSuperposeTo(*this, other, [](const SegmentEllipsoidic2D& a, const SegmentEllipsoidic2D& b) { return details::curvesEqual(a, b); });
}


double PolyLineEllipsoidic2D::minimumDistance(const PolyLineEllipsoidic2D& other, PointEllipsoidic2D& p1, PointEllipsoidic2D& p2) const
{
  return details::ChainAlgorithms<PolyLineEllipsoidic2D>::minimumDistance(*this, other, p1, p2);
}

// Samples the chain, steps d sideways from each sample along the tangent turned by 90 degrees, and
// joins the results. The outcome is thus a polyline through offset points, and the sign of d
// chooses the side.
Curve2D PolyLineEllipsoidic2D::parallel(double d) const
{
  std::vector<Point2D> offsets;
  for (const Point2D& q : Curve2D(*this).approxByPoints(1.0))
    offsets.push_back(Point2D(tangent(q.toEllipsoidic()).rotate(90.0).pointFromOrigin(d)));
  return Curve2D(makePolyLine(offsets));
}

Shape2D PolyLineEllipsoidic2D::bufferize(double d) const
{
  return bufferizeCurveToShape(Curve2D(*this), Curve2D(inverse()), d);
}

// Runs the call on each side and keeps the nearer result for each of the two points separately. If
// side 0 gives distances 5 and 9 and side 1 gives 7 and 2, the first point comes from side 0 and
// the second from side 1.
template <class Call>
PolyLineEllipsoidic2D::PointPair PolyLineEllipsoidic2D::projectOther(const Call& call, PointEllipsoidic2D& q1,
                                                                     PointEllipsoidic2D& q2) const
{
  PointPair result{PointEllipsoidic2D(0.0, 0.0), PointEllipsoidic2D(0.0, 0.0)};
  double best1 = std::numeric_limits<double>::infinity();
  double best2 = best1;
  for (const SegmentEllipsoidic2D& g : getSegments()) {
    PointEllipsoidic2D a1(0.0, 0.0), a2(0.0, 0.0);
    const PointPair r = call(g, a1, a2);
    const double d1 = details::geodesicDistance(a1, r.first);
    // Strict, so on equal distances the earlier side stays. projectOnOther settles its ties the
    // other way.
    if (d1 < best1) {
      q1 = a1;
      result.first = r.first;
      best1 = d1;
    }
    const double d2 = details::geodesicDistance(a2, r.second);
    if (d2 < best2) {
      q2 = a2;
      result.second = r.second;
      best2 = d2;
    }
  }
  return result;
}

// Keeps the outermost results over all sides: the first point with the least key and the second
// with the greatest. Keys (0.2, 0.4), (0.4, 0.7) and (0.1, 0.3) take the first point from the
// third side and the second from the second side.
template <class Call, class Key>
PolyLineEllipsoidic2D::PointPair PolyLineEllipsoidic2D::projectOnOther(const Call& call, const Key& otherKey,
                                                                       PointEllipsoidic2D& m1,
                                                                       PointEllipsoidic2D& m2) const
{
  PointPair result{PointEllipsoidic2D(0.0, 0.0), PointEllipsoidic2D(0.0, 0.0)};
  // Starting from the infinities lets any finite key of the first side be taken.
  double least = std::numeric_limits<double>::infinity();
  double greatest = -least;
  for (const SegmentEllipsoidic2D& g : getSegments()) {
    PointEllipsoidic2D a1(0.0, 0.0), a2(0.0, 0.0);
    const PointPair r = call(g, a1, a2);
    // Keys along the other curve where it has a parameter, else along this polyline.
    double k1 = 0.0, k2 = 0.0;
    if (!otherKey(a1, a2, k1, k2)) {
      k1 = findNearest(r.first).position / length();
      k2 = findNearest(r.second).position / length();
    }
    // On equal keys the later segment wins.
    if (k1 <= least) {
      result.first = r.first;
      m1 = a1;
      least = k1;
    }
    if (k2 >= greatest) {
      result.second = r.second;
      m2 = a2;
      greatest = k2;
    }
  }
  return result;
}

namespace {

// No key of the other curve: the keys are positions along this polyline.
struct EllPolyOwnKeys
{
  // Returning false leaves both keys unset and tells projectOnOther to work them out from this
  // polyline.
  bool operator()(const PointEllipsoidic2D&, const PointEllipsoidic2D&, double&, double&) const { return false; }
};

// Orders the results by the other curve's own parameter. It holds that curve by reference, so it
// must not outlive the call it is made for.
template <class Other>
struct EllPolyOtherKeys
{
  const Other& other;
  bool operator()(const PointEllipsoidic2D& a, const PointEllipsoidic2D& b, double& k1, double& k2) const
  {
    k1 = details::resultAs<double>(other.parameterAt(a));
    k2 = details::resultAs<double>(other.parameterAt(b));
    return true;
  }
};

}  // namespace

// Writes the pair of methods for one kind of curve: K = Arc gives projectArc and projectOnArc,
// each handing the segment method of the same name to the shared loop. KEYS matters for the second
// method only. It is pasted in as text, so it may name the parameter o, but a comma inside its
// braces would split it into two macro arguments.
#define SK_ELL_POLYLINE_PROJECT(K, KEYS)                                                                   \
  PolyLineEllipsoidic2D::PointPair PolyLineEllipsoidic2D::project##K(const K##Ellipsoidic2D& o,            \
                                                                     PointEllipsoidic2D& a,                \
                                                                     PointEllipsoidic2D& b) const          \
  {                                                                                                        \
    return projectOther(                                                                                   \
      [&o](const SegmentEllipsoidic2D& g, PointEllipsoidic2D& x, PointEllipsoidic2D& y) {                  \
        return details::resultAs<PointPair>(g.project##K(o, x, y));                                        \
      },                                                                                                   \
      a, b);                                                                                               \
  }                                                                                                        \
  PolyLineEllipsoidic2D::PointPair PolyLineEllipsoidic2D::projectOn##K(const K##Ellipsoidic2D& o,          \
                                                                       PointEllipsoidic2D& a,              \
                                                                       PointEllipsoidic2D& b) const        \
  {                                                                                                        \
    (void)o;                                                                                               \
    return projectOnOther(                                                                                 \
      [&o](const SegmentEllipsoidic2D& g, PointEllipsoidic2D& x, PointEllipsoidic2D& y) {                  \
        return details::resultAs<PointPair>(g.projectOn##K(o, x, y));                                      \
      },                                                                                                   \
      KEYS, a, b);                                                                                         \
  }
// Arcs and segments are ordered by their own parameter; the other kinds fall back on the position
// along this polyline.
SK_ELL_POLYLINE_PROJECT(Arc, EllPolyOtherKeys<ArcEllipsoidic2D>{o})
SK_ELL_POLYLINE_PROJECT(Segment, EllPolyOtherKeys<SegmentEllipsoidic2D>{o})
SK_ELL_POLYLINE_PROJECT(WindSpiral, EllPolyOwnKeys{})
SK_ELL_POLYLINE_PROJECT(SegLocus, EllPolyOwnKeys{})
SK_ELL_POLYLINE_PROJECT(ArcLocus, EllPolyOwnKeys{})
SK_ELL_POLYLINE_PROJECT(PolyLine, EllPolyOwnKeys{})
SK_ELL_POLYLINE_PROJECT(RhumbLine, EllPolyOwnKeys{})
SK_ELL_POLYLINE_PROJECT(BufferCurve, EllPolyOwnKeys{})
SK_ELL_POLYLINE_PROJECT(MovingSpiral, EllPolyOwnKeys{})
#undef SK_ELL_POLYLINE_PROJECT

PolyLineEllipsoidic2D makePolyLine(const std::vector<PointEllipsoidic2D>& points)
{
  // The constructor's rules hold here too: fewer than two points, or equal neighbours, throw.
  return PolyLineEllipsoidic2D(points);
}

PolyLineEllipsoidic2D makePolyLine(const std::vector<SegmentEllipsoidic2D>& segments, bool trusted)
{
  return PolyLineEllipsoidic2D(segments, trusted);
}

namespace details {

// The shared comparison serves both geometries, so the ellipsoid's tolerance is passed in
// explicitly.
bool polylineEqualsCurve(const PolyLineEllipsoidic2D& polyline, const Curve2D& curve)
{
  return chainEqualsCurve<Ellipsoidic>(polyline, curve, ellipsoid.tol);
}

bool curvesEqual(const PolyLineEllipsoidic2D& a, const PolyLineEllipsoidic2D& b)
{
  return chainsEqual(a, b, ellipsoid.tol);
}

}  // namespace details

}  // namespace ShapeKernel
}  // namespace QRN
