// Queries of a built manager: locate the point in the pieces, then read the
// distance or follow the apex's parents to the track.
#include <ShapeKernel/MinTrackManager.h>

#include "VertexMath.h"

#include <ShapeKernel/MathHelpers.h>
#include <ShapeKernel/PointEuclidean2D.h>

#include <SurfKit/PolygonHelpers2D.h>

#include <cmath>
#include <limits>

namespace QRN {
namespace ShapeKernel {

namespace {

using namespace trackmath;

// Infinity stands for "no piece holds the point": each finite distance compares below it, and the
// list queries further down turn it into -1.
const double kUnreached = std::numeric_limits<double>::infinity();


}  // namespace

// Returns the rectangle that holds q, with the closest point of the track in foot. On null foot
// stays as it was, and with a single leg distance does too, so callers preset distance to
// kUnreached.
const Rettangolo* MinTrackManager::FindRectangle(Vertex& q, Vertex& foot, double& distance) const
{
  // With one leg the first rectangle that holds q settles the query, and its own foot edge is the
  // line to project on.
  if (legCount == 1)
  {
    for (const Rettangolo& r : rectangles)
      if (q.belongsToRectangle(r))
      {
        foot = projectOnSegment(r.footA, r.footB, q);
        distance = dist(q, foot);
        return &r;
      }
    return nullptr;
  }
  distance = kUnreached;
  const Rettangolo* result = nullptr;
  // A split can leave fewer leg points than legs: read only those present.
  const int legs = std::min(legCount, m_legSlots - 1);
  // Containing rectangles can overlap here, so each one is measured and the smallest distance
  // wins; on a tie the earlier one stays.
  for (const Rettangolo& r : rectangles)
  {
    if (!q.belongsToRectangle(r))
      continue;
    // Measures against the whole leg i, not the rectangle's foot edge. An index outside the
    // present legs is ignored, so a containing rectangle can still leave the result null.
    auto consider = [&](int i) {
      if (i < 0 || i >= legs)
        return;
      const Vertex cand = projectOnSegment(*legPoints[i], *legPoints[i + 1], q);
      const double d = dist(q, cand);
      if (d < distance)
      {
        distance = d;
        foot = cand;
        result = &r;
      }
    };
    // A rectangle marked -1 is tied to no single leg, so every present leg is tried.
    if (r.leg == -1)
      for (int i = 0; i < legs; ++i)
        consider(i);
    else
      consider(r.leg);
  }
  return result;
}

// The distance of a triangle is the straight line to its apex plus the value D() stored there;
// with |q - apex| = 2 and D() = 3 it is 5.
const Vertex* MinTrackManager::FindTriangle(Vertex& q, double& distance) const
{
  if (!wasSplit && legCount == 1)
  {
    for (const Triangolo& t : triangles)
      if (q.belongsToTriangle(t))
      {
        distance = dist(q, *t.apex) + t.apex->D();
        return t.apex;
      }
    return nullptr;
  }
  distance = kUnreached;
  const Vertex* result = nullptr;
  for (const Triangolo& t : triangles)
  {
    const double cand = dist(q, *t.apex) + t.apex->D();
    // The cheap comparison runs first, so the containment test is spent only on triangles that
    // would improve the result.
    if (cand < distance && q.belongsToTriangle(t))
    {
      distance = cand;
      result = t.apex;
    }
  }
  return result;
}

// Takes the smaller of the rectangle and triangle distances, or -1 when no piece holds p. With
// useBoundary such a point is replaced by its boundary projection, and the result is then measured
// from there, without the gap to p.
double MinTrackManager::ComputeMinDist(const QRNReal2D& p, bool useBoundary) const
{
  Vertex q(p);
  Vertex foot;
  double dR = kUnreached;
  const Rettangolo* r = FindRectangle(q, foot, dR);
  if (r && legCount == 1)
    return dR;
  double dT = kUnreached;
  const Vertex* a = FindTriangle(q, dT);
  if (r || a)
    return dR < dT ? dR : dT;
  // Passing false limits the fallback to one projection, so the recursion ends even if the
  // projected point lies in no piece either.
  if (useBoundary)
    return ComputeMinDist(ProjectOnBoundary(p), false);
  return -1.0;
}

double MinTrackManager::ComputeMinDist(const Point2D& q, bool useBoundary) const
{
  return ComputeMinDist(q.coord(), useBoundary);
}

std::vector<double> MinTrackManager::GetMinDistance(const std::vector<QRNReal2D>& points, bool useBoundary) const
{
  std::vector<double> out;
  out.reserve(points.size());
  for (const QRNReal2D& p : points)
  {
    const double d = ComputeMinDist(p, useBoundary);
    out.push_back(std::isinf(d) ? -1.0 : d);
  }
  return out;
}

std::vector<double> MinTrackManager::GetMinDistance(const std::vector<Point2D>& points, bool useBoundary) const
{
  std::vector<double> out;
  out.reserve(points.size());
  for (const Point2D& p : points)
  {
    const double d = ComputeMinDist(p, useBoundary);
    out.push_back(std::isinf(d) ? -1.0 : d);
  }
  return out;
}

// Writes exactly one value per point, so distances needs room for count entries. The return value
// is 1 whatever the points give; a point without a distance shows only as -1 in its slot.
int MinTrackManager::GetMinDistanceMany(int count, const Point2D* points, double* distances, bool useBoundary) const
{
  for (int i = 0; i < count; ++i)
  {
    const double d = ComputeMinDist(points[i], useBoundary);
    distances[i] = std::isinf(d) ? -1.0 : d;
  }
  return 1;
}

// The track starts at p and ends at the foot, or runs through the apex and its parents. It is
// empty when no piece holds p and no fallback is allowed; after a fallback it starts at the
// projected point instead of p.
std::vector<QRNReal2D> MinTrackManager::RetrieveTrack(const QRNReal2D& p, bool useBoundary) const
{
  Vertex q(p);
  Vertex foot;
  double dR = kUnreached, dT = kUnreached;
  const Rettangolo* r = FindRectangle(q, foot, dR);
  const Vertex* a = nullptr;
  if (!(r && legCount == 1))
    a = FindTriangle(q, dT);
  std::vector<QRNReal2D> track;
  // Holds only when a rectangle wins outright: a missing rectangle leaves dR infinite, and a
  // skipped triangle search leaves dT infinite. An exact tie goes to the triangle.
  if (dT > dR)
    track = {p, foot.coord()};
  else if (a)
  {
    track.push_back(p);
    const Vertex* v = a;
    track.push_back(v->coord());
    // depth(A) further points; a broken chain stops early rather than crash.
    for (int k = 0; k < a->depth && v->parent; ++k)
    {
      v = v->parent;
      track.push_back(v->coord());
    }
  }
  else if (useBoundary)
    track = RetrieveTrack(ProjectOnBoundary(p), false);
  return track;
}

std::vector<std::vector<QRNReal2D>> MinTrackManager::RetrieveTrack(const std::vector<QRNReal2D>& points,
                                                                   bool useBoundary) const
{
  std::vector<std::vector<QRNReal2D>> out;
  out.reserve(points.size());
  for (const QRNReal2D& p : points)
    out.push_back(RetrieveTrack(p, useBoundary));
  return out;
}

std::vector<Point2D> MinTrackManager::RetrieveTrack(const Point2D& q, bool useBoundary) const
{
  std::vector<Point2D> out;
  for (const QRNReal2D& p : RetrieveTrack(q.coord(), useBoundary))
    out.emplace_back(PointEuclidean2D(p));
  return out;
}

// Counts the points RetrieveTrack would give without building them. There is no boundary fallback
// here, so a point in no piece yields -1.
int MinTrackManager::CalcMinTrackMany(const Point2D* p) const
{
  Vertex q(p->coord());
  Vertex foot;
  double dR = kUnreached, dT = kUnreached;
  const Rettangolo* r = FindRectangle(q, foot, dR);
  if (r && legCount == 1)
    return 2;
  const Vertex* a = FindTriangle(q, dT);
  if (!r && !a)
    return -1;
  if (dT > dR)
    return 2;
  // The apex is not null here: without one dT is infinite and exceeds the finite dR of the
  // rectangle. The two extra points are p and the apex, so depth 2 gives 4.
  return a->depth + 2;
}

// Copies the track into the caller's array, which must have room for all its points. On -1 the
// array is untouched.
int MinTrackManager::RetrieveTrackMany(const Point2D* q, Point2D* track, bool useBoundary) const
{
  const std::vector<Point2D> t = RetrieveTrack(*q, useBoundary);
  if (t.empty())
    return -1;
  for (std::size_t i = 0; i < t.size(); ++i)
    track[i] = t[i];
  return 0;
}

// Finds the point of the obstacle polyline nearest to the track by clipping each segment against
// each piece, then returns the track from that point. An empty obstacle runs no loop and gives an
// empty track.
std::vector<QRNReal2D> MinTrackManager::RetrieveExtendedObstacleTrack(const std::vector<QRNReal2D>& obstacle) const
{
  if (obstacle.size() == 1)
    return RetrieveTrack(obstacle.front(), false);
  const double largest = std::numeric_limits<double>::max();
  double best = largest;
  QRNReal2D nearestPoint;
  for (std::size_t k = 0; k + 1 < obstacle.size(); ++k)
  {
    const QRNReal2D segment[2] = {obstacle[k], obstacle[k + 1]};
    QRNReal2D clipped[2];
    for (const Rettangolo& r : rectangles)
    {
      // The clipper works on triangles, so the rectangle is cut along the diagonal from footA to
      // cornerB.
      const QRNReal2D halves[2][3] = {{r.footA.coord(), r.cornerA.coord(), r.cornerB.coord()},
                                      {r.footA.coord(), r.cornerB.coord(), r.footB.coord()}};
      for (const auto& half : halves)
      {
        // Only a clip with two end points leaves a segment to measure; any other result skips this
        // half.
        if (::clipSegmentToTriangle2D(half, segment, clipped) != 2)
          continue;
        QRNReal2D onS;
        const double d =
            distanceSegmentToSegment(clipped[0], clipped[1], r.footA.coord(), r.footB.coord(), &onS, nullptr);
        if (d < best)
        {
          best = d;
          nearestPoint = onS;
        }
      }
    }
    for (const Triangolo& t : triangles)
    {
      const QRNReal2D tri[3] = {t.apex->coord(), t.cornerB.coord(), t.cornerC.coord()};
      if (::clipSegmentToTriangle2D(tri, segment, clipped) != 2)
        continue;
      QRNReal2D onS;
      // D() is added so that triangle candidates compare with rectangle ones as full distances to
      // the track.
      const double d = distancePointToSegment(t.apex->coord(), clipped[0], clipped[1], &onS) + t.apex->D();
      if (d < best)
      {
        best = d;
        nearestPoint = onS;
      }
    }
  }
  if (best == largest)
    return {};
  return RetrieveTrack(nearestPoint, false);
}

}  // namespace ShapeKernel
}  // namespace QRN
