// The rigid moves of a simple shape and its buffers.
#include <ShapeKernel/Shape2D.h>

#include <ShapeKernel/Arc2D.h>
#include <ShapeKernel/BufferCurve2D.h>
#include <ShapeKernel/Factories.h>
#include <ShapeKernel/GeometricException.h>
#include <ShapeKernel/ShapeFactories.h>
#include <ShapeKernel/ShapeFunctions.h>

#include "BufferHooks.h"
#include "HandleSupport.h"
#include "Shape2DImpl.h"

#include <algorithm>
#include <cmath>

namespace QRN {
namespace ShapeKernel {

// Moves the curves one by one in boundary order and builds a new shape from them; this one keeps
// its record.
Shape2D Shape2D::translate(const Line2D& direction, double distance) const
{
  std::vector<Curve2D> moved;
  for (const Curve2D& c : record().boundary())
    moved.push_back(c.translate(direction, distance));
  return makeEasilySatisfiedShape(moved);
}

Shape2D Shape2D::rotate(const Point2D& centre, double angle) const
{
  std::vector<Curve2D> moved;
  for (const Curve2D& c : record().boundary())
    moved.push_back(c.rotate(centre, angle));
  return makeEasilySatisfiedShape(moved);
}

Shape2D Shape2D::bufferize(double distance) const
{
  return bufferizeToShape(record().boundary(), distance);
}

// Splits the boundary where it crosses the circle, offsets each part by the distance for its side,
// joins the offsets into one outline and unites that with a disc at each crossing.
Shape2D Shape2D::bufferizeWithCircle(double dInside, double dOutside, const Arc2D& circle) const
{
  // The negated comparisons also turn away NaN, which a plain "less than zero" test would let
  // through.
  if (!isValid() || !(dInside >= 0.0) || !(dOutside >= 0.0) || !std::isfinite(dInside) || !std::isfinite(dOutside))
    details::throwInvalidGeometry();
  // The side with the larger distance gets mark 1. For 5 inside and 2 outside the marks are 1 and
  // 0 and the discs have radius 5; for equal distances inside gets 0, so the marks still differ.
  const std::int32_t insideMark = std::fabs(dInside) > std::fabs(dOutside) ? 1 : 0;
  const std::int32_t outsideMark = 1 - insideMark;
  std::vector<Curve2D> curves = details::explodePolyLines(record().boundary());
  const double discRadius = std::max(dInside, dOutside);
  const Curve2D circleCurve(circle);
  std::vector<Shape2D> discs;
  for (std::size_t c = 0; c < curves.size(); ++c) {
    const std::vector<Point2D> points = curves[c].intersect(circleCurve, false);
    if (points.empty())
      continue;
    const std::vector<Curve2D> pieces = curves[c].split(points);
    curves.erase(curves.begin() + static_cast<std::ptrdiff_t>(c));
    curves.insert(curves.begin() + static_cast<std::ptrdiff_t>(c), pieces.begin(), pieces.end());
    // Steps over the new pieces, which already end on the circle and would be met again. Three
    // pieces put in at 2 fill 2 to 4; c becomes 4 and the loop goes on at 5.
    c += pieces.size() - 1;
    for (const Point2D& x : points)
      discs.emplace_back(std::vector<Curve2D>{Curve2D(makeCircle(x, discRadius, false))}, true, true);
  }
  const Point2D centre = circle.centerPoint();
  const double radius = circle.radius();
  const auto offset = [&](std::size_t k) -> std::pair<std::int32_t, Curve2D> {
    // After the split the midpoint stands for the whole piece. One exactly on the circle counts as
    // outside.
    if (radius > centre.distance(curves[k].midPoint()))
      return {insideMark, curves[k].parallel(dInside)};
    return {outsideMark, curves[k].parallel(dOutside)};
  };
  MarkedCurves pieces{offset(0)};
  for (std::size_t index = 0; index < curves.size(); ++index) {
    // The last entry is always the offset of curves[index], as joins go in before the next offset.
    // On the final turn n stays 0, so the last offset is joined to the front of the list and the
    // loop closes.
    const std::size_t p = pieces.size() - 1;
    std::size_t n = 0;
    if (index + 1 < curves.size()) {
      pieces.push_back(offset(index + 1));
      n = pieces.size() - 1;
    }
    const Point2D pEnd = pieces[p].second.endPoint();
    const Point2D nStart = pieces[n].second.startPoint();
    if (pieces[p].first == pieces[n].first) {
      std::vector<Point2D> meeting;
      try {
        meeting = intersectNoEx(pieces[p].second, pieces[n].second);
      } catch (const QRN::EXCEPTION::GeometricException&) {
        // Offsets that cannot be intersected count as not meeting.
        meeting.clear();
      }
      if (!meeting.empty()) {
        // The offsets overlap at this corner: the first keeps its part before the meeting, the
        // next its part after it.
        pieces[p].second = pieces[p].second.split(meeting).front();
        pieces[n].second = pieces[n].second.split(meeting).back();
      } else if (!pEnd.equals(nStart)) {
        // Equal marks mean equal distances, so both ends lie equally far from the original corner
        // and an arc about it closes the gap.
        const Curve2D join(makeArc(curves[index].endPoint(), pEnd, nStart, false));
        pieces.insert(pieces.begin() + static_cast<std::ptrdiff_t>(n), {pieces[n].first, join});
      }
    } else {
      // The distances differ here, so no arc about the crossing fits both ends. Where the boundary
      // runs on smoothly, offsets of 5 and 2 are bridged by a segment 3 long.
      const Curve2D bridge(makeSegment(pEnd, nStart));
      pieces.insert(pieces.begin() + static_cast<std::ptrdiff_t>(n), {pieces[n].first, bridge});
    }
  }
  selectStartingCurveExt(pieces);
  std::vector<Curve2D> outline = reduce(pieces);
  simplify(outline);
  const Shape2D shape(outline, false, true);
  if (discs.empty())
    return shape;
  std::vector<Shape2D> all{shape};
  all.insert(all.end(), discs.begin(), discs.end());
  return unionInSingleShape(all);
}

// Turns the list so that it starts just after the point reaching farthest along the first piece's
// starting tangent. The list must not be empty.
void Shape2D::selectStartingCurveExt(MarkedCurves& pieces) const
{
  if (!isValid())
    details::throwInvalidGeometry();
  const Curve2D& first = pieces.front().second;
  const Line2D L = first.tangent(first.startPoint());
  // Only points ahead of the first start count. If none is, bestIndex stays 0 and the second piece
  // comes first.
  double best = 0.0;
  std::size_t bestIndex = 0;
  bool split = false;
  Point2D splitPoint;
  for (std::size_t k = 0; k < pieces.size(); ++k) {
    const Curve2D& c = pieces[k].second;
    const double v = L.parameterAt(c.endPoint());
    if (v > best) {
      best = v;
      bestIndex = k;
      split = false;
    }
    // An arc can reach farther than its ends, namely where its tangent is square to L. Ends are
    // tried first and the comparison is strict, so an extreme that is already an end causes no
    // split.
    if (c.isArc())
      for (const Point2D& x : c.toArc().tangencyPointsOfParallel(L.rotate(90.0))) {
        if (!c.contains(x))
          continue;
        const double w = L.parameterAt(x);
        if (w > best) {
          best = w;
          bestIndex = k;
          split = true;
          splitPoint = x;
        }
      }
  }
  if (split) {
    // Mark and parts are taken before the erase, which removes the piece they come from.
    const std::int32_t mark = pieces[bestIndex].first;
    const std::vector<Curve2D> parts = pieces[bestIndex].second.split({splitPoint});
    pieces.erase(pieces.begin() + static_cast<std::ptrdiff_t>(bestIndex));
    for (std::size_t i = 0; i < parts.size(); ++i)
      pieces.insert(pieces.begin() + static_cast<std::ptrdiff_t>(bestIndex + i), {mark, parts[i]});
  }
  // The split's second part sits at bestIndex + 1 and so comes first. The remainder handles a best
  // piece at the end: with four pieces and index 3 the shift is 0.
  std::rotate(pieces.begin(), pieces.begin() + static_cast<std::ptrdiff_t>((bestIndex + 1) % pieces.size()),
              pieces.end());
}

// Drops the marks and keeps the order; no curve is merged or left out.
std::vector<Curve2D> Shape2D::reduce(const MarkedCurves& pieces)
{
  std::vector<Curve2D> curves;
  for (const auto& piece : pieces)
    curves.push_back(piece.second);
  return curves;
}

}  // namespace ShapeKernel
}  // namespace QRN
