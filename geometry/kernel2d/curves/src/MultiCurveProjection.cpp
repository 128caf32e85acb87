// Projections of points, curves and shapes onto a path of curves.

#include <ShapeKernel/MultiCurve2D.h>

#include <ShapeKernel/Arc2D.h>
#include <ShapeKernel/GeometricException.h>
#include <ShapeKernel/Line2D.h>
#include <ShapeKernel/Settings.h>
#include <ShapeKernel/Shape2D.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

namespace QRN {
namespace ShapeKernel {

namespace ex = QRN::EXCEPTION;

using MultiCurveRange = std::pair<MultiCurveNearestPoint, MultiCurveNearestPoint>;

// A unique nearest point fills both ends of the range. Otherwise the range runs from the lowest to
// the highest ambiguous member: indices 1, 2 and 4 give a record on member 1 and one on member 4.
// If P is the centre of a single arc, both indices are equal and the range covers that whole arc.
std::pair<MultiCurveNearestPoint, MultiCurveNearestPoint> MultiCurve2D::projectPoint(const Point2D& P) const
{
  try {
    const MultiCurveNearestPoint n = findNearest(P);
    return MultiCurveRange(n, n);
  } catch (const ex::MultiCurveNearestPointException& e) {
    const int i = *e.m_indices.begin();
    const int j = *e.m_indices.rbegin();
    // One end of the ambiguity: an arc about P gives its start (first) or end (last).
    const auto located = [&](int k, bool atEnd) {
      const Curve2D& member = m_curves[k];
      // The arc has to be handled before nearestPoint is called, since at its centre that call has
      // no single answer and can throw.
      if (member.isArc() && member.toArc().centerPoint() == P) {
        const Arc2D arc = member.toArc();
        return MultiCurveNearestPoint(atEnd ? member.endPoint() : member.startPoint(), arc.radius(),
                                      m_cumulative_lengths[atEnd ? k + 1 : k], k);
      }
      double t = 0.0;
      const Point2D q = member.nearestPoint(P, t);
      return MultiCurveNearestPoint(q, P.distance(q),
                                    m_cumulative_lengths[k] + (m_cumulative_lengths[k + 1] - m_cumulative_lengths[k]) * t,
                                    k);
    };
    return MultiCurveRange(located(i, false), located(j, true));
  }
}

// Tells whether C reaches the sector about the arc's centre in which projecting only the ends of C
// is not enough. The sector is bounded by one half of each line through the centre and an arc end.
// Its place depends on whether the sweep exceeds 180 degrees, so the size of the arc selects which
// half counts.
bool MultiCurve2D::isCurveToSampleEvaluatingProjectionOnArc(const Curve2D& C, const Arc2D& arc) const
{
  const double eps = ellipsoid.tol;
  const Point2D K = arc.centerPoint();
  const bool big = std::fabs(arc.sweepAngle()) > 180.0;
  const Line2D toStart = makeLine(arc.startPoint(), K).moveTo(K);
  const Line2D toEnd = makeLine(arc.endPoint(), K).moveTo(K);
  for (const Line2D* line : {&toStart, &toEnd}) {
    for (const Point2D& X : line->intersect(C)) {
      const double e = line->parameterAt(X);
      // The tolerance makes a crossing near parameter 0 count for either arc size. Farther out, a
      // large arc takes only negative parameters and a small one only positive.
      if (big && e < eps)
        return true;
      if (!big && e > -eps)
        return true;
    }
  }
  // Without a crossing of the bounding halves, C lies wholly inside or wholly outside the sector,
  // so one point of it decides. The turning direction of the arc swaps the expected sides.
  const Point2D P0 = C.startPoint();
  const int sideStart = toStart.getPointSide(P0);
  const int sideEnd = toEnd.getPointSide(P0);
  if (arc.clockWise())
    return sideStart < 0 && sideEnd > 0;
  return sideStart > 0 && sideEnd < 0;
}

void MultiCurve2D::sampleCurveForProjection(const Curve2D& C, const Arc2D& arc,
                                            std::vector<MultiCurveProjectionPoint>& list) const
{
  // The shorter of the two lengths sets the spacing: an arc of 20 and a curve of 50 give a step of
  // 2. The step is stored with each point because the later refinement derives its own from it.
  const double step = 0.1 * std::min(arc.length(), C.length());
  for (const Point2D& p : C.approxByPointsGivenStep(step))
    list.push_back(MultiCurveProjectionPoint(p, step));
}

// Gathers candidate points of C for every member, projects each onto the whole path and keeps the
// smallest and largest arc lengths. first and last receive the points on C, not their projections,
// together with the step that tells the callers whether to refine.
std::pair<MultiCurveNearestPoint, MultiCurveNearestPoint> MultiCurve2D::projectCurve(
  const Curve2D& C, MultiCurveProjectionPoint& first, MultiCurveProjectionPoint& last) const
{
  if (m_curves.empty())
    throw ex::InvalidGeometry();
  std::vector<MultiCurveProjectionPoint> list;
  Point2D p;
  Point2D q;
  for (const Curve2D& member : m_curves) {
    if (member.isArc() && isCurveToSampleEvaluatingProjectionOnArc(C, member.toArc())) {
      sampleCurveForProjection(C, member.toArc(), list);
    } else {
      member.projectCurve(C, p, q);
      // The negative step marks a point that came from the member's own projection and is not
      // refined.
      list.push_back(MultiCurveProjectionPoint(p, -1.0));
      list.push_back(MultiCurveProjectionPoint(q, -1.0));
    }
  }
  MultiCurveRange result;
  double smallest = std::numeric_limits<double>::max();
  double largest = -std::numeric_limits<double>::max();
  result.first.arcLength = smallest;
  result.second.arcLength = largest;
  for (const MultiCurveProjectionPoint& entry : list) {
    const MultiCurveRange pr = projectPoint(entry.point);
    // The strict comparison keeps the earliest candidate on a tie.
    if (pr.first.arcLength < smallest) {
      smallest = pr.first.arcLength;
      result.first = pr.first;
      first = entry;
    }
    if (pr.second.arcLength > largest) {
      largest = pr.second.arcLength;
      result.second = pr.second;
      last = entry;
    }
  }
  return result;
}

MultiCurveNearestPoint MultiCurve2D::findMostPenalizingPoint(MultiCurveProjectionPoint& m, const Curve2D& C,
                                                             bool towardsEnd) const
{
  const double h = m.step / 8.0;
  Point2D X = m.point;
  MultiCurveNearestPoint best = findNearest(X);
  const auto beyond = [towardsEnd](double s, double reference) {
    return towardsEnd ? s > reference : s < reference;
  };
  const auto walk = [&](double d) {
    bool moved = false;
    try {
      Point2D Y = C.driftTo(X, d);
      while (C.contains(Y)) {
        const MultiCurveNearestPoint n = findNearest(Y);
        if (!beyond(n.arcLength, best.arcLength))
          break;
        X = Y;
        best = n;
        moved = true;
        Y = C.driftTo(Y, d);
      }
    } catch (const std::exception&) {
      // The walk ends with the points reached so far.
    }
    return moved;
  };
  // The other direction is tried only if the first step forward gained nothing.
  if (!walk(h))
    walk(-h);
  // m is written last, so if findNearest throws at the outset the caller still has the sampled
  // point that matches its record.
  m.point = X;
  m.step = h;
  return best;
}

std::pair<MultiCurveNearestPoint, MultiCurveNearestPoint> MultiCurve2D::projectCurve(const Curve2D& C, Point2D& p,
                                                                                     Point2D& q) const
{
  if (m_curves.empty())
    throw ex::InvalidGeometry();
  MultiCurveProjectionPoint first;
  MultiCurveProjectionPoint last;
  MultiCurveRange result = projectCurve(C, first, last);
  if (first.step > 0) {
    try {
      result.first = findMostPenalizingPoint(first, C, false);
    } catch (const std::exception&) {
      // The unrefined record stays.
    }
  }
  if (last.step > 0) {
    try {
      result.second = findMostPenalizingPoint(last, C, true);
    } catch (const std::exception&) {
    }
  }
  p = first.point;
  q = last.point;
  return result;
}

std::pair<MultiCurveNearestPoint, MultiCurveNearestPoint> MultiCurve2D::projectCurve(
  const std::vector<Curve2D>& curves, Point2D& p, Point2D& q) const
{
  if (m_curves.empty())
    throw ex::InvalidGeometry();
  MultiCurveRange result;
  result.first.arcLength = std::numeric_limits<double>::max();
  result.second.arcLength = -std::numeric_limits<double>::max();
  MultiCurveProjectionPoint keptFirst;
  MultiCurveProjectionPoint keptLast;
  std::size_t firstCurve = 0;
  std::size_t lastCurve = 0;
  // The curves are compared by their unrefined records, and the index of each winner is kept
  // because the walk needs the curve its point lies on.
  for (std::size_t k = 0; k < curves.size(); ++k) {
    MultiCurveProjectionPoint a;
    MultiCurveProjectionPoint b;
    const MultiCurveRange pr = projectCurve(curves[k], a, b);
    if (pr.first.arcLength < result.first.arcLength) {
      result.first = pr.first;
      firstCurve = k;
      keptFirst = a;
    }
    if (pr.second.arcLength > result.second.arcLength) {
      result.second = pr.second;
      lastCurve = k;
      keptLast = b;
    }
  }
  // With no curves there is nothing to refine, and the result keeps its starting arc lengths, the
  // first at the largest double and the second at its negative.
  if (!curves.empty()) {
    if (keptFirst.step > 0) {
      try {
        result.first = findMostPenalizingPoint(keptFirst, curves[firstCurve], false);
      } catch (const std::exception&) {
      }
    }
    if (keptLast.step > 0) {
      try {
        result.second = findMostPenalizingPoint(keptLast, curves[lastCurve], true);
      } catch (const std::exception&) {
      }
    }
  }
  p = keptFirst.point;
  q = keptLast.point;
  return result;
}

std::pair<MultiCurveNearestPoint, MultiCurveNearestPoint> MultiCurve2D::projectShape(const IShape2D& S, Point2D& p,
                                                                                     Point2D& q) const
{
  if (m_curves.empty())
    throw ex::InvalidGeometry();
  const Point2D start = startPoint();
  const Point2D end = endPoint();
  const bool startIn = S.contains(start);
  const bool endIn = S.contains(end);
  const int lastIndex = static_cast<int>(m_curves.size()) - 1;
  const MultiCurveNearestPoint atStart(start, 0.0, 0.0, 0);
  const MultiCurveNearestPoint atEnd(end, 0.0, length(), lastIndex);
  // With both path ends inside the shape the range is the whole path, and the boundary need not be
  // projected.
  if (startIn && endIn) {
    p = start;
    q = end;
    return MultiCurveRange(atStart, atEnd);
  }
  MultiCurveRange result = projectCurve(S.getBoundary(), p, q);
  // A path end inside the shape overrides what the boundary gave for that side. On a path of
  // length 10, a boundary range of 2 to 6 becomes 0 to 6 when the start is inside.
  if (startIn) {
    p = start;
    result.first = atStart;
  }
  if (endIn) {
    q = end;
    result.second = atEnd;
  }
  return result;
}

}  // namespace ShapeKernel
}  // namespace QRN
