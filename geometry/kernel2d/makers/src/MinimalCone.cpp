/*
 * Finds the two points that bound a set of curves, seen either from an apex or along a line. The
 * apex form sorts the curve end points by azimuth, looks for an angular gap whose bisecting ray
 * misses the curves, and returns the points on either side of it. The line form returns the
 * extreme end points measured across the line. Both return an empty vector when there is nothing
 * to bound.
 */
#include <ShapeKernel/MinimalCone.h>

#include <ShapeKernel/Curve2D.h>
#include <ShapeKernel/Factories.h>
#include <ShapeKernel/Line2D.h>
#include <ShapeKernel/Point2D.h>
#include <ShapeKernel/Segment2D.h>

#include "HandleSupport.h"

#include <algorithm>
#include <map>
#include <utility>

namespace QRN {
namespace ShapeKernel {

namespace {

// The kinds with tangency points (arcs, arc loci, spirals) and polylines carry
// points of their own; their handles come with those kinds.
bool coneHasOwnPoints(const Curve2D& curve)
{
  return curve.isArc() || curve.isArcLocus() || curve.isWindSpiral() || curve.isMovingSpiral() || curve.isPolyLine();
}

[[noreturn]] void coneOwnPointsNotBuilt()
{
  details::throwNotImplemented(L"minimalCone", L"tangency points");
}

using ConeCandidate = std::pair<double, Point2D>;

}  // namespace

std::vector<Point2D> minimalCone(const std::vector<Curve2D>& curves, const Point2D& apex)
{
  std::vector<ConeCandidate> candidates;
  double longest = 0.0;
  try {
    for (const Curve2D& curve : curves)
      longest = std::max(longest, curve.length());
    for (const Curve2D& curve : curves) {
      for (const Point2D& q : {curve.startPoint(), curve.endPoint()})
        candidates.emplace_back(apex.lineTo(q).azimuth(), q);
      if (coneHasOwnPoints(curve))
        coneOwnPointsNotBuilt();
    }
  } catch (const QRN::EXCEPTION::GeometricException&) {
    // One failing curve voids the whole result, not just its own points.
    return {};
  }
  double reach = 0.0;
  for (const ConeCandidate& c : candidates)
    reach = std::max(reach, c.second.distance(apex));
  // No curve point lies farther from its start than the curve's length, so this sum passes them
  // all: farthest end point 10, longest curve 4, reach 14.
  reach += longest;

  std::sort(candidates.begin(), candidates.end(),
            [](const ConeCandidate& a, const ConeCandidate& b) { return a.first < b.first; });
  // Drop points hidden behind one another as seen from the apex.
  for (std::size_t i = 0; i + 1 < candidates.size();) {
    // After an erase, i stays put so the survivor is tested against its new neighbour.
    if (makeSegment(apex, candidates[i].second).contains(candidates[i + 1].second))
      candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(i) + 1);
    else if (makeSegment(apex, candidates[i + 1].second).contains(candidates[i].second))
      candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(i));
    else
      ++i;
  }
  if (candidates.empty())
    return {};
  // Repeating the first point a full turn later closes the circle: azimuths 10, 100, 350 gain 370,
  // giving gaps 90, 250 and 20.
  candidates.emplace_back(candidates.front().first + 360.0, candidates.front().second);
  const std::size_t n = candidates.size();

  std::size_t gapIndex = 0;
  double widest = 0.0;
  for (std::size_t i = 0; i + 1 < n; ++i) {
    const double gap = candidates[i + 1].first - candidates[i].first;
    if (gap > widest) {
      widest = gap;
      gapIndex = i;
    }
  }
  for (std::size_t k = 0; k < n; ++k) {
    // Starts at the widest gap and wraps round; n is at least 2 here, so the modulus is never
    // zero.
    const std::size_t j = (gapIndex + k) % (n - 1);
    const double bisector = (candidates[j].first + candidates[j + 1].first) / 2.0;
    const Segment2D probe = makeSegmentByLength(makeLine(apex, bisector), reach);
    bool free = true;
    for (const Curve2D& curve : curves) {
      try {
        if (!probe.intersect(curve, false).empty())
          free = false;
      } catch (const QRN::EXCEPTION::GeometricException&) {
        // An intersection that cannot be computed counts as blocked.
        free = false;
      }
      if (!free)
        break;
    }
    // With the azimuths above, the ray at 225 is tried first and, if free, yields the points at
    // 350 and 100.
    if (free)
      return {candidates[j + 1].second, candidates[j].second};
  }
  return {};
}

std::vector<Point2D> minimalCone(const std::vector<Curve2D>& curves, const Line2D& line)
{
  const Line2D across = line.rotate(-90.0);
  // Ordered by position across the line; of two end points with equal parameters the later one
  // replaces the earlier.
  std::map<double, Point2D> points;
  for (const Curve2D& curve : curves) {
    try {
      if (coneHasOwnPoints(curve))
        coneOwnPointsNotBuilt();
    } catch (const QRN::EXCEPTION::GeometricException&) {
      // The curve then gives no tangency points.
    }
    for (const Point2D& q : {curve.startPoint(), curve.endPoint()})
      points[across.parameterAt(q)] = q;
  }
  if (points.empty())
    return {};
  return {points.begin()->second, points.rbegin()->second};
}

}  // namespace ShapeKernel
}  // namespace QRN
