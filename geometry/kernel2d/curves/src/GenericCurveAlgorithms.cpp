/*
 * Provides curve algorithms that work through the Curve2D handle whatever kind of curve it holds.
 * Splitting wraps concrete points as handles and leaves the work to one shared routine. Projection
 * samples the curve, projects the samples on the target, orders them by the parameter of their
 * foot and refines the lowest and the highest one. A separate step snaps intersection points to
 * ends that a segment shares with another curve.
 */
#include <ShapeKernel/GenericCurveAlgorithms.h>

#include <ShapeKernel/Arc2D.h>
#include <ShapeKernel/ArcLocus2D.h>
#include <ShapeKernel/GeometricException.h>
#include <ShapeKernel/MovingSpiral2D.h>
#include <ShapeKernel/Point2D.h>
#include <ShapeKernel/PointEllipsoidic2D.h>
#include <ShapeKernel/PointEuclidean2D.h>
#include <ShapeKernel/WindSpiral2D.h>

#include <cmath>
#include <list>
#include <stdexcept>

namespace QRN {
namespace ShapeKernel {

namespace {

// One template serves both point classes, because Point2D can be constructed from either; the two
// public split functions differ only in the type they pass.
template <class Point>
std::vector<SplitPosition> splitPositionsOf(const Curve2D& curve, const std::vector<Point>& points)
{
  std::vector<Point2D> handles;
  handles.reserve(points.size());
  for (const Point& p : points)
    handles.emplace_back(p);
  return details::itemsFromPoints(handles, curve);
}

// Parts by the curve's turning: about one per 60 degrees of arc, 40 of spiral.
int projectionParts(const Curve2D& curve)
{
  // The sweep's sign is dropped, as only the amount of turning counts. A sweep of -90 gives
  // ceil(1.5) + 1 = 3 and a full 360 gives 7.
  if (curve.isArc())
    return static_cast<int>(std::ceil(std::fabs(curve.toArc().sweepAngle()) / 60.0)) + 1;
  if (curve.isArcLocus())
    return static_cast<int>(std::ceil(std::fabs(curve.toArcLocus().nominalSweepAngle()) / 60.0)) + 1;
  if (curve.isMovingSpiral()) {
    const MovingSpiral2D s = curve.toMovingSpiral();
    // A turn of 100 degrees gives ceil(2.5) + 1 = 4.
    return static_cast<int>(std::ceil(std::fabs(s.theta0() - s.theta1()) / 40.0)) + 1;
  }
  if (curve.isWindSpiral()) {
    const WindSpiral2D s = curve.toWindSpiral();
    return static_cast<int>(std::ceil(std::fabs(s.theta0() - s.theta1()) / 40.0)) + 1;
  }
  return 2;
}

// Improves an outermost sample s1 by searching the stretch of curve between it and its neighbour
// s2. Both points must lie on the curve, since it is cut there.
details::ExtremePoint refinedEnd(const Curve2D& curve, const Curve2D& target, const details::ExtremePoint& s1,
                                 const details::ExtremePoint& s2, bool largest)
{
  const std::vector<Curve2D> pieces = curve.split(std::vector<Point2D>{s1.point, s2.point});
  const Point2D start = curve.startPoint();
  // If one sample is the curve's start, the first piece already runs between the two samples.
  // Otherwise piece 0 is the stretch before them and piece 1 is the wanted one.
  const std::size_t index = (s1.point.equals(start) || s2.point.equals(start)) ? 0 : 1;
  if (index >= pieces.size())
    throw std::out_of_range("projection: no bracketing piece");
  // Starts from the outermost sample, which the refinement then receives by reference together
  // with the direction of the search.
  details::ExtremePoint record = s1;
  details::refineExtremePoint(target, pieces[index], largest, record);
  return record;
}

void projectOnGeneric(const Curve2D& curve, const Curve2D& target, Point2D& a, Point2D& b, Point2D& first,
                      Point2D& second)
{
  const int n = projectionParts(curve);
  const double total = curve.length();
  // Written as a negation so that a NaN length is rejected along with zero and negative ones.
  if (!(total > 0.0))
    throw QRN::EXCEPTION::InvalidGeometry();
  std::list<details::ExtremePoint> samples;
  // The length is always n - 0.5 steps, so the last step is half a step short and rounding cannot
  // change how many whole steps fit. With length 100 and n = 3 the step is 40: two whole steps and
  // a rest of 20.
  for (const Point2D& p : curve.approxByPointsGivenStep(total / (n - 0.5))) {
    double u = 0.0;
    const Point2D foot = target.projectPoint(p, u);
    auto at = samples.begin();
    // Insertion keeps the list ascending by foot parameter; a sample with an equal parameter goes
    // behind those already there.
    while (at != samples.end() && at->parameter <= u)
      ++at;
    samples.insert(at, details::ExtremePoint{p, foot, u});
  }
  // refinedEnd needs an outermost sample and a neighbour, so with fewer than two the std::next
  // calls below would have nothing to refer to.
  if (samples.size() < 2)
    throw QRN::EXCEPTION::InvalidGeometry();
  const details::ExtremePoint low = refinedEnd(curve, target, *samples.begin(), *std::next(samples.begin()), false);
  first = low.point;
  a = low.foot;
  // Reverse iterators give the last sample and the one before it, mirroring the low end.
  const details::ExtremePoint high = refinedEnd(curve, target, *samples.rbegin(), *std::next(samples.rbegin()), true);
  second = high.point;
  b = high.foot;
}

}  // namespace

std::vector<SplitPosition> splitAtPointsEuclidean(const Curve2D& curve, const std::vector<PointEuclidean2D>& points)
{
  return splitPositionsOf(curve, points);
}

std::vector<SplitPosition> splitAtPointsEllipsoidic(const Curve2D& curve, const std::vector<PointEllipsoidic2D>& points)
{
  return splitPositionsOf(curve, points);
}

// On return a and b are the feet on the segment for the lowest and highest parameter, and first
// and second are the curve points that belong to them.
void projectOnSegmentGeneric(const Curve2D& curve, const Curve2D& segment, Point2D& a, Point2D& b, Point2D& first,
                             Point2D& second)
{
  projectOnGeneric(curve, segment, a, b, first, second);
}

void projectOnArcGeneric(const Curve2D& curve, const Curve2D& arc, Point2D& a, Point2D& b, Point2D& first,
                         Point2D& second)
{
  projectOnGeneric(curve, arc, a, b, first, second);
}

// The end-point snapping of a segment (a) and another curve (b): where their ends
// coincide, a point equal to only one of the two is made exactly that end.
void intersectWithSegmentEuclidean(std::vector<Point2D>& points, const Curve2D& a, const Curve2D& b)
{
  // The end of a is always in the first slot, and that slot supplies the snapped value, so the
  // segment must be passed as a.
  const Point2D pairs[4][2] = {{a.startPoint(), b.startPoint()},
                               {a.endPoint(), b.startPoint()},
                               {a.startPoint(), b.endPoint()},
                               {a.endPoint(), b.endPoint()}};
  for (const auto& pair : pairs) {
    if (!(pair[0] == pair[1]))
      continue;
    // Points are overwritten in place; none is added or removed, so snapping can leave equal
    // points in the list.
    for (Point2D& p : points) {
      const bool first = p == pair[0];
      const bool second = p == pair[1];
      // Ends that meet within the tolerance: the segment's end stands for both.
      if (first || second)
        p = pair[0];
    }
  }
}


}  // namespace ShapeKernel
}  // namespace QRN
