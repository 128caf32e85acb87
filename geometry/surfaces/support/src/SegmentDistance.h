#pragma once
// The part of a segment/segment distance that is the same in the plane and in
// space: where the segments do not cross inside, the nearest pair has an end
// of one segment, so the answer is the least of the four end/segment distances.

namespace SegmentDistance
{

// `pointToSegment(p, a, b, nearest)` is the point/segment distance of the
// points' space; the outputs (when not null) get the nearest points.
template <class Point, class PointToSegment>
double nearestOverEnds(const Point& a0, const Point& a1, const Point& b0, const Point& b1,
                       PointToSegment pointToSegment, Point* nearestA, Point* nearestB)
{
  Point onOther;
  double best = pointToSegment(a0, b0, b1, &onOther);
  Point bestA = a0, bestB = onOther;
  double d = pointToSegment(a1, b0, b1, &onOther);
  if (d < best) {
    best = d;
    bestA = a1;
    bestB = onOther;
  }
  d = pointToSegment(b0, a0, a1, &onOther);
  if (d < best) {
    best = d;
    bestA = onOther;
    bestB = b0;
  }
  d = pointToSegment(b1, a0, a1, &onOther);
  if (d < best) {
    best = d;
    bestA = onOther;
    bestB = b1;
  }
  if (nearestA)
    *nearestA = bestA;
  if (nearestB)
    *nearestB = bestB;
  return best;
}

}  // namespace SegmentDistance
