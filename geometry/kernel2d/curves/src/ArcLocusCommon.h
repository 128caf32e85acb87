#pragma once
// What the arc loci of both metrics do alike once their own geometry answers:
// chords by halving, pieces between cut positions, nearest points between
// curves, projections and the piece between two points of a locus.

#include <ShapeKernel/Curve2D.h>
#include <ShapeKernel/CurveDefaults.h>
#include <ShapeKernel/GenericCurveAlgorithms.h>
#include <ShapeKernel/GeometricException.h>
#include <ShapeKernel/Point2D.h>
#include <ShapeKernel/PointEllipsoidic2D.h>
#include <ShapeKernel/PointEuclidean2D.h>
#include <ShapeKernel/QRNReal2D.h>
#include <ShapeKernel/Shape2D.h>

#include "HandleSupport.h"

#include <algorithm>
#include <cmath>
#include <type_traits>
#include <utility>
#include <vector>

namespace QRN {
namespace ShapeKernel {
namespace details {

template <class P>
P locusPointOf(const Point2D& p)
{
  if constexpr (std::is_same_v<P, PointEuclidean2D>)
    return p.toEuclidean();
  else
    return p.toEllipsoidic();
}

// Halves [a, b] until each chord passes isUnder; deep halvings stop, so that a
// locus whose chords never pass still ends.
template <class IsUnder>
void locusBreak(const IsUnder& isUnder, double a, double b, double maxError, std::vector<double>& params, int depth)
{
  if (depth <= 18) {
    while (!isUnder(a, b, maxError)) {
      const double mid = (a + b) / 2.0;
      ++depth;
      locusBreak(isUnder, a, mid, maxError, params, depth);
      a = mid;
      if (depth > 18)
        break;
    }
  }
  params.push_back(b);
}

// The parameters of the chord ends, from 0 to 1; always at least two chords, so
// that a whole turn keeps its shape.
template <class IsUnder>
std::vector<double> locusChordParams(const IsUnder& isUnder, double maxError)
{
  std::vector<double> params{0.0};
  if (isUnder(0.0, 0.5, maxError) && isUnder(0.5, 1.0, maxError)) {
    params.push_back(0.5);
    params.push_back(1.0);
  } else {
    locusBreak(isUnder, 0.0, 0.5, maxError, params, 0);
    locusBreak(isUnder, 0.5, 1.0, maxError, params, 0);
  }
  return params;
}

// The locus points at the parameters, repeated points left out.
template <class Locus>
std::vector<QRNReal2D> locusChordPoints(const Locus& locus, const std::vector<double>& params)
{
  using P = typename Locus::Point;
  std::vector<QRNReal2D> out;
  P last;
  for (const double t : params) {
    const P p = locus.evaluateAt(t);
    if (!out.empty() && p.equals(last))
      continue;
    out.push_back(p.coord());
    last = p;
  }
  return out;
}

template <class Segment, class P>
std::vector<Segment> locusChordSegments(const std::vector<QRNReal2D>& v)
{
  std::vector<Segment> out;
  for (std::size_t i = 0; i + 1 < v.size(); ++i)
    out.emplace_back(P(v[i].x, v[i].y), P(v[i + 1].x, v[i + 1].y));
  return out;
}

template <class Locus>
std::vector<typename Locus::Point> locusSpecialPoints(const Locus& locus)
{
  std::vector<typename Locus::Point> out = locus.specialPointsOnCurve();
  const std::vector<typename Locus::Point> nominal = locus.nominalArc().specialPoints();
  out.insert(out.end(), nominal.begin(), nominal.end());
  return out;
}

template <class Locus>
std::vector<Locus> locusPieces(const Locus& locus, const std::vector<SplitPosition>& cuts)
{
  if (cuts.size() < 3)
    return {locus};
  std::vector<Locus> pieces;
  for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
    try {
      pieces.push_back(locus.piece(cuts[i].t, cuts[i + 1].t));
    } catch (const QRN::EXCEPTION::DegenerateGeometry&) {
      // A piece without sweep is left out.
    }
  }
  return pieces;
}

// The nominal arc's nearest point seeds the search; where the arc cannot answer
// yet, the locus sample nearest to the partner does instead.
template <class Locus, class Other, class NominalCall>
typename Locus::Point locusNearestSeed(const Locus& locus, const Other& other, const NominalCall& nominalCall)
{
  using P = typename Locus::Point;
  try {
    return nominalCall();
  } catch (const QRN::EXCEPTION::NotImplemented&) {
  }
  const Curve2D theirs(other);
  P best = locus.startPoint();
  double bestDistance = theirs.distance(Point2D(best));
  constexpr int kSeedSamples = 32;
  for (int i = 1; i <= kSeedSamples; ++i) {
    const P q = locus.evaluateAt(static_cast<double>(i) / kSeedSamples);
    const double d = theirs.distance(Point2D(q));
    if (d < bestDistance) {
      bestDistance = d;
      best = q;
    }
  }
  return best;
}

// The point of the locus nearest to the other curve (out: the other's): a
// crossing when there is one, else the refinement from the nearer ends and from
// the seed.
template <class Locus, class Other, class NominalCall>
typename Locus::Point locusNearest(const Locus& locus, const Other& other,
                                   const std::vector<typename Locus::Point>& crossings,
                                   const NominalCall& nominalCall, typename Locus::Point& out)
{
  using P = typename Locus::Point;
  if (!crossings.empty()) {
    out = crossings.back();
    return crossings.back();
  }
  const Curve2D mine(locus);
  const Curve2D theirs(other);
  Point2D partner;
  const Point2D first = mine.nearestExtremalPoint(theirs, partner);
  double t = 0.0;
  const Point2D guess(locus.nearestPoint(locusNearestSeed(locus, other, nominalCall), t));
  Point2D refinedPartner;
  const Point2D result = mine.nearestPoint(first, partner, {guess}, theirs, refinedPartner);
  out = locusPointOf<P>(refinedPartner);
  return locusPointOf<P>(result);
}

// The segment's ends projected, in the locus's order (a, b: the segment's ends
// in that order).
template <class Locus, class Segment>
std::pair<typename Locus::Point, typename Locus::Point> locusProjectSegment(const Locus& locus, const Segment& s,
                                                                            typename Locus::Point& a,
                                                                            typename Locus::Point& b)
{
  double ts = 0.0, te = 0.0;
  const auto ps = locus.nearestPoint(s.startPoint(), ts);
  const auto pe = locus.nearestPoint(s.endPoint(), te);
  if (te < ts) {
    a = s.endPoint();
    b = s.startPoint();
    return {pe, ps};
  }
  a = s.startPoint();
  b = s.endPoint();
  return {ps, pe};
}

// The locus projected on a segment or an arc by the generic projection.
template <class Locus, class Other, class Generic>
std::pair<typename Locus::Point, typename Locus::Point> locusProjectOn(const Locus& locus, const Other& other,
                                                                       typename Locus::Point& a,
                                                                       typename Locus::Point& b,
                                                                       const Generic& generic)
{
  using P = typename Locus::Point;
  Point2D onOther1, onOther2, mine1, mine2;
  generic(Curve2D(locus), Curve2D(other), onOther1, onOther2, mine1, mine2);
  a = locusPointOf<P>(mine1);
  b = locusPointOf<P>(mine2);
  return {locusPointOf<P>(onOther1), locusPointOf<P>(onOther2)};
}

// The piece of the whole locus from p to q, whichever way that runs along it;
// InvalidGeometry when either is off it.
template <class Locus>
Locus locusPieceBetween(const Locus& whole, const typename Locus::Point& p, const typename Locus::Point& q)
{
  if (!whole.contains(p) || !whole.contains(q))
    throwInvalidGeometry();
  const double tp = std::min(1.0, std::max(0.0, whole.parameterAt(p)));
  const double tq = std::min(1.0, std::max(0.0, whole.parameterAt(q)));
  return tp <= tq ? whole.piece(tp, tq) : whole.piece(tq, tp).inverse();
}

// The locus without a nominal arc: of the nominal arcs the tangency constructions
// offer, the preferred one unless its locus misses an end (by more than `slack`)
// and another's does not. `make` builds a candidate's locus and may throw; a
// candidate that cannot be built is passed over.
template <class Locus, class Candidate, class Make, class Distance>
Locus locusThroughEnds(const std::vector<Candidate>& candidates, std::size_t preferred,
                       const typename Locus::Point& start, const typename Locus::Point& end, double slack,
                       const Make& make, const Distance& distance)
{
  const auto throughEnds = [&](const Locus& locus) {
    return distance(locus.startPoint(), start) + distance(locus.endPoint(), end) <= slack;
  };
  const Locus first = make(candidates[preferred]);
  if (throughEnds(first))
    return first;
  for (const Candidate& c : candidates) {
    try {
      const Locus locus = make(c);
      if (throughEnds(locus))
        return locus;
    } catch (const QRN::EXCEPTION::GeometricException&) {
    }
  }
  return first;
}

// The locus from start to end with the offsets distStart and distEnd whose nominal
// arc has the radius (signed) and sense given. The nominal arc comes from the arc
// constructions: through both ends when both offsets are zero; touching the
// circle about the end off it when one is; touching both circles about the ends
// otherwise (the arcs between them or round them, by the sense and the offsets'
// signs). `circleOf(centre, radius, clockWise)` makes those circles, `locusOf`
// the locus of a nominal arc; `fail` throws when a construction gives a number
// of solutions other than the one needed.
template <class Locus, class Arc, class CircleOf, class LocusOf, class Distance, class Fail>
Locus locusWithoutNominal(const typename Locus::Point& start, const typename Locus::Point& end, double distStart,
                          double distEnd, double radius, bool clockWise, double tol, const CircleOf& circleOf,
                          const LocusOf& locusOf, const Distance& distance, const Fail& fail)
{
  using P = typename Locus::Point;
  const bool zeroStart = std::fabs(distStart) < tol;
  const bool zeroEnd = std::fabs(distEnd) < tol;
  const double slack = 100.0 * tol;
  if (zeroStart && zeroEnd)
    return locusOf(Arc(start, end, radius, clockWise));
  if (zeroStart || zeroEnd) {
    const P& onArc = zeroStart ? start : end;
    const P& off = zeroStart ? end : start;
    const double d = zeroStart ? distEnd : distStart;
    const std::vector<P> touch = circleOf(off, std::fabs(d), d > 0.0).arcTangentTowardsPoint(onArc, std::fabs(radius));
    if (touch.size() != 2)
      fail();
    return locusThroughEnds<Locus>(
      touch, zeroStart ? 1 : 0, start, end, slack,
      [&](const P& t) {
        return locusOf(zeroStart ? Arc(start, t, radius, clockWise) : Arc(t, end, radius, clockWise));
      },
      distance);
  }
  const Arc a = circleOf(start, std::fabs(distStart), distStart > 0.0);
  const Arc b = circleOf(end, std::fabs(distEnd), distEnd > 0.0);
  const bool between = clockWise == (distStart < 0.0 || distEnd < 0.0);
  // The list the sense asks for must hold its four arcs; the other only offers
  // candidates when the first one's locus misses an end.
  const auto arcsOf = [&](bool tangency, bool needed) {
    try {
      return tangency ? a.tangencyArcsTowardsArc(b, std::fabs(radius))
                      : a.externalArcsTowardsArc(b, std::fabs(radius));
    } catch (const QRN::EXCEPTION::GeometricException&) {
      if (needed)
        throw;
      return std::vector<Arc>();
    }
  };
  std::vector<Arc> candidates = arcsOf(between, true);
  if (candidates.size() != 4)
    fail();
  const std::vector<Arc> others = arcsOf(!between, false);
  candidates.insert(candidates.end(), others.begin(), others.end());
  return locusThroughEnds<Locus>(candidates, clockWise ? 0 : 3, start, end, slack, locusOf, distance);
}

}  // namespace details
}  // namespace ShapeKernel
}  // namespace QRN
