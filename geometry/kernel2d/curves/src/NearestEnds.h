#pragma once
// Steps shared by the curve handle, the segment classes and the arc on the
// ellipsoid: the nearest pair of two curves from their four end points, the
// exchange of a partner's answer, and the parts of a segment-segment computation
// that only read end points and containment.

#include <ShapeKernel/CurveDefaults.h>

#include <cfloat>
#include <utility>
#include <vector>

namespace QRN {
namespace ShapeKernel {
namespace details {

// Candidates c0 = this start, c1 = other start, c2 = this end, c3 = other end;
// those of this curve are projected on the other (onOther), the other's on this
// (onThis). The strictly smallest distance wins, ties keeping the earlier
// candidate; the answer lies on this curve, `out` on the other.
template <class P, class OnOther, class OnThis, class Distance>
P nearestOfFourEnds(const P (&candidates)[4], OnOther onOther, OnThis onThis, Distance distance, P& out)
{
  P feet[4];
  int chosen = 0;
  double bound = DBL_MAX;
  for (int i = 0; i < 4; ++i) {
    feet[i] = (i % 2 == 0) ? onOther(candidates[i]) : onThis(candidates[i]);
    const double d = distance(feet[i], candidates[i]);
    if (d < bound) {
      bound = d;
      chosen = i;
    }
  }
  if (chosen % 2 == 0) {
    out = feet[chosen];
    return candidates[chosen];
  }
  out = candidates[chosen];
  return feet[chosen];
}

// A segment's nearest point to another segment: the last crossing, else the
// nearest of the four end points.
template <class S, class P, class Distance>
P segmentNearestToSegment(const S& self, const S& other, P& out, Distance distance)
{
  const std::vector<P> crossings = self.intersectSegment(other, false);
  if (!crossings.empty()) {
    out = crossings.back();
    return crossings.back();
  }
  const P candidates[4] = {self.startPoint(), other.startPoint(), self.endPoint(), other.endPoint()};
  double t = 0.0;
  return nearestOfFourEnds(
    candidates, [&](const P& p) { return other.nearestPoint(p, t); }, [&](const P& p) { return self.nearestPoint(p, t); },
    distance, out);
}

// A partner's nearest point to this curve, exchanged back: call(mine) answers
// the partner's point and writes this curve's into mine.
template <class P, class Call>
P exchangedNearest(Call call, P& out)
{
  P mine;
  out = resultAs<P>(call(mine));
  return mine;
}

// A partner's projection with this curve, exchanged back: call(mine1, mine2)
// answers the partner's pair and writes this curve's points.
template <class P, class Call>
std::pair<P, P> exchangedProjection(Call call, P& out1, P& out2)
{
  P mine1, mine2;
  const std::pair<P, P> theirs = resultAs<std::pair<P, P>>(call(mine1, mine2));
  out1 = theirs.first;
  out2 = theirs.second;
  return {mine1, mine2};
}

// The other segment's ends projected on this curve (a segment or an arc), in
// this curve's order; out1 and out2 get the matching ends of the other.
template <class S, class O, class P>
std::pair<P, P> segmentProjectionOfSegment(const S& self, const O& other, P& out1, P& out2)
{
  double a = 0.0;
  double b = 0.0;
  const P f0 = self.nearestPoint(other.startPoint(), a);
  const P f1 = self.nearestPoint(other.endPoint(), b);
  if (b < a) {
    out1 = other.endPoint();
    out2 = other.startPoint();
    return {f1, f0};
  }
  out1 = other.startPoint();
  out2 = other.endPoint();
  return {f0, f1};
}

// The shared end points of two segments, completed by one contained end when
// only one is shared; true when that decides the full intersection.
template <class S, class P>
bool segmentSharedEnds(const S& self, const S& other, std::vector<P>& points)
{
  for (const P& mine : {self.startPoint(), self.endPoint()})
    if (mine.equals(other.startPoint()) || mine.equals(other.endPoint()))
      points.push_back(mine);
  if (points.size() == 2)
    return true;
  if (points.size() == 1) {
    const P shared = points.front();
    const P c = shared.equals(self.startPoint()) ? self.endPoint() : self.startPoint();
    const P e = shared.equals(other.startPoint()) ? other.endPoint() : other.startPoint();
    if (self.contains(e))
      points.push_back(e);
    else if (other.contains(c))
      points.push_back(c);
    return true;
  }
  return false;
}

// Without a shared end: this segment's ends the other contains, then the other's
// ends this one contains, up to two points.
template <class S, class P>
void segmentContainedEnds(const S& self, const S& other, std::vector<P>& points)
{
  if (other.contains(self.startPoint()))
    points.push_back(self.startPoint());
  if (other.contains(self.endPoint()))
    points.push_back(self.endPoint());
  if (points.size() < 2 && self.contains(other.startPoint()))
    points.push_back(other.startPoint());
  if (points.size() < 2 && self.contains(other.endPoint()))
    points.push_back(other.endPoint());
}

}  // namespace details
}  // namespace ShapeKernel
}  // namespace QRN
