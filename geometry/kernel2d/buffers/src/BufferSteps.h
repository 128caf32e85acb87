#pragma once
// The steps of the buffer outline over a curve type: Curve2D handles, or the
// planar curves of PlanarCurveValue.h, which answer as the handles do. One body
// serves both; CurveBuffering.h declares the handle forms.

#include <ShapeKernel/Factories.h>
#include <ShapeKernel/GeometricException.h>
#include <ShapeKernel/Line2D.h>
#include <ShapeKernel/Settings.h>

#include "PieceGraphSteps.h"
#include "PlanarCurveValue.h"
#include "SegmentCarrier.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <limits>
#include <type_traits>
#include <vector>

namespace QRN {
namespace ShapeKernel {
namespace details {
namespace steps {

// Chords of the polyline error, the flatness test and the extreme-point search.
constexpr int kPolyLineChords = 50;
constexpr int kFlatnessChords = 8;
constexpr int kExtremeChords = 30;
// Floor of an approximation tolerance, absolute.
constexpr double kApproximationFloor = 1e-6;
constexpr double kSpikeAngle = 150.0;
constexpr double kStraightAngle = 10.0;
const double kCosSpikeAngle = std::cos(kSpikeAngle * M_PI / 180.0);
const double kCosStraightAngle = std::cos(kStraightAngle * M_PI / 180.0);
constexpr std::size_t kShortestRun = 5;

template <class C>
double chainTolerance(const std::vector<C>& curves)
{
  return curves.front().isEuclidean() ? tolerance : ellipsoid.tol;
}

// The offset normal of the curve at u: the tangent turned to the right.
template <class C>
auto offsetNormal(const C& curve, double u)
{
  return curve.tangent(u).rotate(90.0);
}

template <class C, class P>
C segmentCurve(const P& a, const P& b)
{
  return C(makeSegment(a, b));
}

// The polyline through the points (repeats dropped), as the factory builds it.
inline Curve2D polyLineCurve(const std::vector<Point2D>& points)
{
  return Curve2D(makePolyLine(points));
}

// The same from the planar points, without a handle a point.
inline PlanarCurveValue polyLineCurve(const std::vector<PointEuclidean2D>& points)
{
  return PlanarCurveValue::of(Curve2D(makePlanarPolyLine(points)));
}

template <class C>
void flatten(std::vector<C>& pieces, double simpTol)
{
  // With nothing to replace (the joins flattened as they were made) the list
  // stays as it is, not copied into a list of its size.
  const auto replaced = [&](const C& c) {
    if (c.isSegment())
      return false;
    if (c.isPolyLine())
      return true;
    try {
      return c.getChordApproximationError(kFlatnessChords) < simpTol;
    } catch (const QRN::EXCEPTION::GeometricException&) {
      return false;
    }
  };
  if (std::none_of(pieces.begin(), pieces.end(), replaced))
    return;
  // Room for two segments an arc (most arcs flattened are the joins' short ones)
  // and every segment of the polylines, so that the list is not moved as it grows.
  std::size_t room = pieces.size();
  for (const C& c : pieces)
    if (c.isArc())
      ++room;
    else if (c.isPolyLine())
      room += static_cast<std::size_t>(c.toPolyLine().getPointCount());
  std::vector<C> out;
  out.reserve(room);
  for (C& c : pieces) {
    if (c.isSegment()) {
      out.push_back(std::move(c));
    } else if (c.isPolyLine()) {
      for (const auto& s : c.toPolyLine().getSegments())
        out.emplace_back(s);
    } else {
      try {
        if (c.getChordApproximationError(kFlatnessChords) < simpTol) {
          const auto segments = c.segmentize(simpTol);
          out.insert(out.end(), segments.begin(), segments.end());
          continue;
        }
      } catch (const QRN::EXCEPTION::GeometricException&) {
        // The curve stays as it is.
      }
      out.push_back(std::move(c));
    }
  }
  pieces.swap(out);
}

template <class C>
double turnAngle(const C& a, const C& b)
{
  return a.tangent(1.0).angleBetween(b.tangent(0.0));
}

// The cosine of the turn between two planar segments and the margin of its
// rounding; known is false where turnAngle alone decides (other curves, lengths
// whose squares overflow or vanish).
struct SegmentTurn
{
  bool known = false;
  double cosine = 0.0;
  double margin = 0.0;
};

template <class C>
SegmentTurn segmentTurn(const C& a, const C& b)
{
  if constexpr (std::is_same<C, PlanarCurveValue>::value) {
    if (a.isSegment() && b.isSegment()) {
      const SegmentEuclidean2D& s = a.toSegment();
      const SegmentEuclidean2D& u = b.toSegment();
      const QRNReal2D p0 = s.startPoint().coord(), p1 = s.endPoint().coord();
      const QRNReal2D q0 = u.startPoint().coord(), q1 = u.endPoint().coord();
      const double ax = p1.x - p0.x, ay = p1.y - p0.y, bx = q1.x - q0.x, by = q1.y - q0.y;
      // Square roots rather than hypot: the margin covers their rounding.
      const double la2 = ax * ax + ay * ay, lb2 = bx * bx + by * by;
      const double la = std::sqrt(la2), lb = std::sqrt(lb2);
      if (la2 > 0.0 && lb2 > 0.0 && la2 < 1e300 && lb2 < 1e300) {
        const double far = 1.0 + std::max({std::fabs(p1.x), std::fabs(p1.y), std::fabs(q0.x), std::fabs(q0.y)});
        return {true, (ax * bx + ay * by) / (la * lb), 1e-12 + 1e-14 * far * (1.0 / la + 1.0 / lb)};
      }
    }
  }
  return {};
}

// What a turn's cosine tells of abs(turnAngle) > limit (cosine given), where it
// lies farther from the limit's than the rounding of the tangents' directions
// could move it (they come from points far out on short segments).
enum class TurnAnswer : signed char
{
  Unknown = -1,
  AtMost = 0,
  More = 1
};

inline TurnAnswer turnAnswer(const SegmentTurn& turn, double cosLimit)
{
  if (!turn.known)
    return TurnAnswer::Unknown;
  if (turn.cosine > cosLimit + turn.margin)
    return TurnAnswer::AtMost;
  if (turn.cosine < cosLimit - turn.margin)
    return TurnAnswer::More;
  return TurnAnswer::Unknown;
}

// Whether abs(turnAngle(a, b)) > limit (degrees), the cosine's answer taken
// where it has one.
template <class C>
bool turnsMoreThan(const C& a, const C& b, TurnAnswer answer, double limit)
{
  if (answer != TurnAnswer::Unknown)
    return answer == TurnAnswer::More;
  return std::fabs(turnAngle(a, b)) > limit;
}

// Whether the segment c lies nearer than d to the point. Most points the spike
// test asks about (a join turning back lies along the side, away from it) are
// told off the planar side's line without its nearest point.
template <class C>
bool nearerThan(const C& c, const PointOf<C>& p, double d)
{
  if constexpr (std::is_same<C, PlanarCurveValue>::value) {
    if (surelyFartherThan(c.toSegment(), p.coord(), d))
      return false;
  }
  return c.distance(p) < d;
}

// The pass runs over the list with erasures and steps back; the list is kept in
// place as the b pieces before the index, at the front of v, and those from it
// on, in v from position k >= b on, so that every erasure and step moves one
// piece at most (a step back writes the piece before k, freed by the erasures
// before it).
//
// straight[j] of the list left is the straight-run answer for pieces j and j + 1
// (turning more than kStraightAngle), from the cosine the spike test worked out
// for them, Unknown where it made none or one of them changed since.
template <class C>
void removeTinySegmentsAndSpikes(std::vector<C>& v, double minLen, std::vector<TurnAnswer>& straight)
{
  straight.assign(v.size(), TurnAnswer::Unknown);
  std::size_t b = 0;
  std::size_t k = 0;
  // Piece j of the whole list.
  const auto at = [&](std::size_t j) -> C& { return j < b ? v[j] : v[k + (j - b)]; };
  const auto advance = [&](TurnAnswer answer) {
    if (b != k)
      v[b] = std::move(v[k]);
    straight[b] = answer;
    ++b;
    ++k;
  };
  while (k < v.size()) {
    const std::size_t i = b;
    const std::size_t n = i + (v.size() - k);
    C& piece = v[k];
    C* next = k + 1 < v.size() ? &v[k + 1] : nullptr;
    if (piece.isSegment() && piece.length() < minLen) {
      const bool prevSeg = i > 0 && v[b - 1].isSegment();
      const bool nextSeg = next && next->isSegment();
      if (prevSeg && nextSeg) {
        const auto j = piece.midPoint();
        v[b - 1] = segmentCurve<C>(v[b - 1].startPoint(), j);
        *next = segmentCurve<C>(j, next->endPoint());
      } else if (prevSeg) {
        v[b - 1] = segmentCurve<C>(v[b - 1].startPoint(), piece.endPoint());
      } else if (nextSeg) {
        *next = segmentCurve<C>(piece.startPoint(), next->endPoint());
      } else {
        advance(TurnAnswer::Unknown);
        continue;
      }
      // The piece before has a new neighbour, or is new itself.
      if (i > 0)
        straight[b - 1] = TurnAnswer::Unknown;
      if (prevSeg && i > 1)
        straight[b - 2] = TurnAnswer::Unknown;
      ++k;
      continue;
    }
    const bool segments = next && piece.isSegment() && next->isSegment();
    const SegmentTurn turn = segments ? segmentTurn(piece, *next) : SegmentTurn{};
    if (segments && turnsMoreThan(piece, *next, turnAnswer(turn, kCosSpikeAngle), kSpikeAngle) &&
        (nearerThan(piece, next->endPoint(), minLen) || nearerThan(*next, piece.startPoint(), minLen))) {
      const auto e = i == 0 ? at(n - 1).endPoint() : v[b - 1].endPoint();
      const auto s = at((i + 2) % n).startPoint();
      k += 2;
      if (!e.equals(s))
        v[--k] = segmentCurve<C>(e, s);
      if (i > 0) {
        // b - 1 < k - 1 here: the piece steps back to a place of its own.
        v[--k] = std::move(v[b - 1]);
        --b;
      }
      continue;
    }
    advance(turnAnswer(turn, kCosStraightAngle));
  }
  v.erase(v.begin() + static_cast<std::ptrdiff_t>(b), v.end());
}

// The points kept by the greedy reduction within the tolerance of the chords.
template <class C, class P>
std::vector<P> pointRun(const std::vector<P>& points, double tol)
{
  if (points.size() < 3)
    return points;
  std::vector<P> taken{points.front()};
  std::size_t s = 0;
  const std::size_t last = points.size() - 1;
  while (s < last) {
    std::size_t a = s + 2;
    for (; a <= last; ++a) {
      bool within = true;
      if (points[s].equals(points[a])) {
        for (std::size_t j = s + 1; j < a && within; ++j)
          within = points[j].distance(points[s]) <= tol;
      } else if constexpr (std::is_same<C, PlanarCurveValue>::value) {
        // The chord's distance as a planar curve measures it (its nearest
        // point), its length and carrier taken once for all its points, the
        // chord itself (its box) never made.
        const double length = points[s].distance(points[a]);
        const QRNReal2D u = LineEuclidean2D(points[s], points[a]).direction();
        double t = 0.0;
        for (std::size_t j = s + 1; j < a && within; ++j)
          within = SegmentEuclidean2D::nearestPointAlong(points[s], points[a], length, u, points[j], t)
                     .distance(points[j]) <= tol;
      } else {
        const C chord = segmentCurve<C>(points[s], points[a]);
        for (std::size_t j = s + 1; j < a && within; ++j)
          within = chord.distance(points[j]) <= tol;
      }
      if (!within)
        break;
    }
    s = a - 1;
    taken.push_back(points[s]);
  }
  return taken;
}

// straight as removeTinySegmentsAndSpikes leaves it for this list.
template <class C>
void joinStraightRuns(std::vector<C>& v, double simpTol, const std::vector<TurnAnswer>& straight)
{
  // In place: the pieces kept are written at w, never past the piece read at k
  // (a run replaced leaves the pieces after it where they were).
  std::size_t w = 0;
  std::size_t k = 0;
  const auto keep = [&](std::size_t from, std::size_t to) {
    if (w != from)
      std::move(v.begin() + static_cast<std::ptrdiff_t>(from), v.begin() + static_cast<std::ptrdiff_t>(to),
                v.begin() + static_cast<std::ptrdiff_t>(w));
    w += to - from;
  };
  while (v.size() >= k + kShortestRun) {
    if (!v[k].isSegment()) {
      keep(k, k + 1);
      ++k;
      continue;
    }
    std::size_t m = k + 1;
    while (m < v.size() && v[m].isSegment() && !turnsMoreThan(v[m - 1], v[m], straight[m - 1], kStraightAngle))
      ++m;
    if (m < k + kShortestRun) {
      keep(k, m);
      k = m;
      continue;
    }
    std::vector<PointOf<C>> points{v[k].startPoint()};
    for (std::size_t j = k; j < m; ++j)
      points.push_back(v[j].endPoint());
    v[w++] = polyLineCurve(pointRun<C>(points, simpTol));
    k = m;
  }
  keep(k, v.size());
  v.erase(v.begin() + static_cast<std::ptrdiff_t>(w), v.end());
}

// Twice the signed area of the loop's sampled polygon, positive counter-clockwise.
// f(p) for each point of the curve's approximation by points; a planar segment's
// are its ends.
template <class C, class F>
void forApproximationPoints(const C& c, double chordError, const F& f)
{
  if (c.isEuclidean() && c.isSegment()) {
    f(c.startPoint());
    f(c.endPoint());
    return;
  }
  for (const auto& p : c.approxByPoints(chordError))
    f(p);
}

template <class C>
double twiceSignedArea(const std::vector<C>& loop, double chordError)
{
  double twice = 0.0;
  for (const C& c : loop) {
    bool first = true;
    QRNReal2D a;
    forApproximationPoints(c, chordError, [&](const PointOf<C>& p) {
      const QRNReal2D b(p.coord(0), p.coord(1));
      if (!first)
        twice += a.x * b.y - b.x * a.y;
      a = b;
      first = false;
    });
  }
  return twice;
}

template <class C>
double loopLength(const std::vector<C>& loop)
{
  double length = 0.0;
  for (const C& c : loop) {
    const QRNReal2D size = c.getBoundingBox().size();
    length += std::fabs(size.x) + std::fabs(size.y);
  }
  return length;
}

template <class C>
int sense(const std::vector<C>& loop, double chordError)
{
  const double twice = twiceSignedArea(loop, chordError);
  const double size = loopLength(loop);
  if (std::fabs(twice) <= 1e-9 * size * size)
    return 0;
  return twice > 0.0 ? 1 : -1;
}

// f of every side of a chain of the graph in turn, from point to point: its
// vertices and, along other pieces than segments, points of the edge's curve
// (two a vertex along polylines).
template <class C, class F>
void forChainSides(const ChainRun<C>& chain, const F& f)
{
  constexpr int kCurveSamples = 16;
  for (const GraphPiece<C>* p : chain) {
    QRNReal2D a = p->start->xy;
    const C& curve = p->edge->curve;
    if (!curve.isSegment()) {
      int samples = kCurveSamples;
      if (curve.isPolyLine())
        samples =
          std::max(samples, static_cast<int>(std::ceil(2.0 * curve.toPolyLine().getPointCount() * (p->t1 - p->t0))));
      try {
        const auto sample = [&](const auto& evaluate) {
          for (int k = 1; k < samples; ++k) {
            const QRNReal2D b = evaluate(p->t0 + (p->t1 - p->t0) * k / samples).coord();
            f(a, b);
            a = b;
          }
        };
        bool done = false;
        if constexpr (std::is_same<C, PlanarCurveValue>::value) {
          if (curve.isPolyLine()) {
            // The samples rise along the polyline: each one's side is found
            // from the one before.
            std::size_t at = 0;
            const PolyLineEuclidean2D& polyline = curve.toPolyLine();
            sample([&](double t) { return polyline.evaluateAtRising(t, at); });
            done = true;
          }
        }
        if (!done)
          sample([&](double t) { return curve.evaluateAt(t); });
      } catch (const QRN::EXCEPTION::GeometricException&) {
        // The rest of the piece counts as its chord.
      }
    }
    f(a, p->end->xy);
  }
}

// The same over a chain of the graph, through its sides.
template <class C>
double twiceSignedArea(const ChainRun<C>& chain)
{
  double twice = 0.0;
  forChainSides(chain, [&](const QRNReal2D& a, const QRNReal2D& b) { twice += a.x * b.y - b.x * a.y; });
  return twice;
}

// Whether a closed chain of the graph encloses the point: the crossings of a ray
// from it with the chain's sides.
template <class C>
bool encloses(const ChainRun<C>& loop, const QRNReal2D& q)
{
  bool inside = false;
  forChainSides(loop, [&](const QRNReal2D& a, const QRNReal2D& b) {
    if ((a.y > q.y) != (b.y > q.y) && q.x < a.x + (b.x - a.x) * (q.y - a.y) / (b.y - a.y))
      inside = !inside;
  });
  return inside;
}

// The same from the chain's twiceSignedArea, already taken.
template <class C>
int senseOfArea(const ChainRun<C>& chain, double twice)
{
  QRNReal2D lo = chain.front()->start->xy, hi = lo;
  for (const GraphPiece<C>* p : chain) {
    const QRNReal2D b = p->end->xy;
    lo = {std::min(lo.x, b.x), std::min(lo.y, b.y)};
    hi = {std::max(hi.x, b.x), std::max(hi.y, b.y)};
  }
  const double size = (hi.x - lo.x) + (hi.y - lo.y);
  if (std::fabs(twice) <= 1e-9 * size * size)
    return 0;
  return twice > 0.0 ? 1 : -1;
}

// Where the clean-up flattens an arc: its chord error over kFlatnessChords
// chords is below this.
template <class C>
double flatteningTolerance(const std::vector<C>& pieces, double distance)
{
  return std::max(10.0 * chainTolerance(pieces), 0.001 * std::fabs(distance));
}

template <class C>
double chordOf(const GraphPiece<C>* p)
{
  return std::hypot(p->end->xy.x - p->start->xy.x, p->end->xy.y - p->start->xy.y);
}

// The piece of the chain with the longest chord, the first of equals.
template <class C>
const GraphPiece<C>* longestPiece(const ChainRun<C>& chain)
{
  const GraphPiece<C>* longest = chain.front();
  for (const GraphPiece<C>* p : chain)
    if (chordOf(p) > chordOf(longest))
      longest = p;
  return longest;
}

// Whether a curve of the chain comes nearer the point than the reach. A planar
// curve whose box lies farther than the reach cannot come nearer.
template <class C>
bool nearChain(const std::vector<C>& chain, const PointOf<C>& q, double reach)
{
  return std::any_of(chain.begin(), chain.end(), [&](const C& c) {
    if (c.isEuclidean()) {
      const auto box = c.getBoundingBox();
      const QRNReal2D lo = box.minCoord().coord(), hi = box.maxCoord().coord(), xy = q.coord();
      if (xy.x < lo.x - reach || xy.x > hi.x + reach || xy.y < lo.y - reach || xy.y > hi.y + reach)
        return false;
    }
    return c.distance(q) < reach;
  });
}

// How near the chain a loop may come and still keep the distance from it: the
// distance less twice the clean-up's tolerance, by which it may move an outline.
template <class C>
double keptReach(const std::vector<C>& chain, double distance)
{
  return distance - 2.0 * flatteningTolerance(chain, distance);
}

template <class C>
PointOf<C> pieceMiddle(const GraphPiece<C>* p)
{
  return p->edge->curve.evaluateAt(0.5 * (p->t0 + p->t1));
}

// Whether the loop lies the distance away from the chain, less the clean-up's
// tolerance: whether the middles of most of its three longest pieces do. Along a
// piece the distance from the chain can change only where another side's offset
// crosses it, at a vertex of the graph.
template <class C>
bool keepsDistance(const ChainRun<C>& loop, const std::vector<C>& chain, double distance)
{
  const double reach = keptReach(chain, distance);
  std::vector<const GraphPiece<C>*> longest(loop.begin(), loop.end());
  const std::size_t n = std::min<std::size_t>(3, longest.size());
  std::partial_sort(longest.begin(), longest.begin() + static_cast<std::ptrdiff_t>(n), longest.end(),
                    [](const GraphPiece<C>* a, const GraphPiece<C>* b) { return chordOf(a) > chordOf(b); });
  std::size_t kept = 0;
  for (std::size_t k = 0; k < n; ++k)
    if (!nearChain(chain, pieceMiddle(longest[k]), reach))
      ++kept;
  return 2 * kept > n;
}

// The same of every piece of the loop: a hole of a grown region keeps the
// distance all round. The loops the joins leave at an inner corner, which run
// the holes' way, come nearer along the two offsets that cross there.
template <class C>
bool keepsDistanceThroughout(const ChainRun<C>& loop, const std::vector<C>& chain, double distance)
{
  const double reach = keptReach(chain, distance);
  return std::none_of(loop.begin(), loop.end(),
                      [&](const GraphPiece<C>* p) { return nearChain(chain, pieceMiddle(p), reach); });
}

// The loops of an outline beyond its one boundary that a caller asks for: the
// further cores of a region shrunk, or the holes of one grown, these only where
// holeAt (where set) answers true of the middle of a hole's longest piece.
template <class C>
struct OtherLoops
{
  std::vector<std::vector<C>> loops;
  std::function<bool(const PointOf<C>&)> holeAt;
};

// The loops of the list from position from on, given by area (of their sense)
// and position, widest first, that are wider than the band the clean-up may move
// an outline by, keep the distance (keeps) and lie inside no loop kept before
// them (those kept already given): their curves go to others. A narrower loop
// cannot hold a wider one; a loop inside one kept is the same loop again, where
// the offsets wind round it more than once. Loops no wider than the band come of
// the clean-up beside a kept one.
template <class C, class Keeps>
void furtherLoops(const std::vector<C>& chain, const ChainList<C>& chains,
                  const std::vector<std::pair<double, std::size_t>>& loops, std::size_t from,
                  std::vector<std::size_t> kept, double distance, const Keeps& keeps,
                  std::vector<std::vector<C>>& others)
{
  const double band = 2.0 * flatteningTolerance(chain, distance);
  for (std::size_t j = from; j < loops.size(); ++j) {
    const auto& loop = loops[j];
    const ChainRun<C> c = chains[loop.second];
    double length = 0.0;
    for (const GraphPiece<C>* p : c)
      length += chordOf(p);
    if (0.5 * loop.first <= band * length || !keeps(c))
      continue;
    const QRNReal2D middle = pieceMiddle(longestPiece(c)).coord();
    if (std::none_of(kept.begin(), kept.end(), [&](std::size_t i) { return encloses(chains[i], middle); })) {
      kept.push_back(loop.second);
      others.push_back(steps::chainCurves(c));
    }
  }
}

// The outline of a region shrunk by the distance: its widest loop of the region's
// sense that keeps the distance from the region's boundary (the traced one where
// it is as wide as any); none when no loop does, the region shrunk away. Where
// offsets of a narrow part cross, they close loops of either sense inside
// another side's band, which come that close.
// traced: the position of the traced chain in the list, the list's size for none.
// others: where given, every further loop that keeps the distance, widest first:
// the other cores of a region that falls apart.
template <class C>
std::vector<C> shrunkOutline(const std::vector<C>& chain, const ChainList<C>& chains, std::size_t traced,
                             int expected, double distance, OtherLoops<C>* others = nullptr)
{
  std::vector<std::pair<double, std::size_t>> loops;
  for (std::size_t k = 0; k < chains.size(); ++k) {
    const ChainRun<C> c = chains[k];
    if (c.front()->start != c.back()->end)
      continue;
    const double twice = twiceSignedArea(c);
    if (senseOfArea(c, twice) == expected)
      loops.emplace_back(twice * expected, k);
  }
  std::stable_sort(loops.begin(), loops.end(), [&](const auto& a, const auto& b) {
    return a.first > b.first || (a.first == b.first && a.second == traced && b.second != traced);
  });
  std::size_t k = 0;
  while (k < loops.size() && !keepsDistance(chains[loops[k].second], chain, std::fabs(distance)))
    ++k;
  if (k == loops.size())
    return {};
  if (others) {
    // The cores are apart.
    furtherLoops(chain, chains, loops, k + 1, {loops[k].second}, std::fabs(distance),
                 [&](const ChainRun<C>& c) { return keepsDistance(c, chain, std::fabs(distance)); }, others->loops);
  }
  return steps::chainCurves(chains[loops[k].second]);
}

// The holes of a region grown, widest first: where the offsets of a mouth
// narrower than twice the distance cross, they close round the pocket behind it
// in a loop of the other sense that keeps the distance from the region's
// boundary all round. areas: twice the signed area of each loop of the list;
// outline: the position of the zone's boundary in it.
template <class C>
void grownHoles(const std::vector<C>& chain, const ChainList<C>& chains, const std::vector<double>& areas,
                std::size_t outline, int expected, double distance, OtherLoops<C>& holes)
{
  std::vector<std::pair<double, std::size_t>> loops;
  for (std::size_t k = 0; k < chains.size(); ++k) {
    const ChainRun<C> c = chains[k];
    if (k == outline || c.front()->start != c.back()->end)
      continue;
    const double twice = areas[k];
    if (senseOfArea(c, twice) == -expected)
      loops.emplace_back(-twice * expected, k);
  }
  if (loops.empty())
    return;
  std::stable_sort(loops.begin(), loops.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  furtherLoops(chain, chains, loops, 0, {}, std::fabs(distance), [&](const ChainRun<C>& c) {
    return (!holes.holeAt || holes.holeAt(pieceMiddle(longestPiece(c)))) &&
           keepsDistanceThroughout(c, chain, std::fabs(distance));
  }, holes.loops);
}

template <class C>
std::vector<C> closedOutline(const std::vector<C>& chain, const std::vector<C>& outline, unsigned index, double t,
                             double distance, OtherLoops<C>* others = nullptr)
{
  if (outline.empty())
    return {};
  // One graph serves the trace and the search among its loops.
  BasicPieceGraph<C> graph;
  const std::vector<GraphEdge<C>*> edges = steps::buildEdges(graph, outline, true);
  t = index < edges.size() ? std::min(1.0, std::max(0.0, t)) : 0.0;
  GraphPiece<C>* start = nullptr;
  for (GraphPiece<C>* p : edges[index < edges.size() ? index : 0]->pieces)
    if (p->t0 <= t && t <= p->t1) {
      start = p;
      break;
    }
  const ChainList<C> chains = steps::chainList(graph, start);
  const std::size_t none = chains.size();
  const std::size_t traced = start ? steps::chainHolding(chains, start) : none;
  // The offsets keep the chain's sense (a chain there and back: counter-clockwise
  // to the right), and so does the zone's boundary; the loops the joins leave at
  // corners run the other way. Not so at the corners of a lobe that runs against
  // the rest (a figure-eight): there they run the zone's way and may stick out
  // farthest and hold the start point. The boundary is so the widest loop of the
  // zone's sense, the traced one where it is as wide as any.
  // An open chain's outline (caps, the other side back) runs the distance's way.
  const bool closedChain = chain.front().startPoint().equals(chain.back().endPoint());
  const double chordError = std::max(kApproximationFloor, 0.01 * std::fabs(distance));
  const int chainSense = closedChain ? sense(chain, chordError) : 0;
  const int expected = chainSense != 0 ? chainSense : distance > 0.0 ? 1 : -1;
  if (chainSense != 0 && chainSense * distance < 0.0)
    return shrunkOutline(chain, chains, traced, expected, distance, others);
  std::size_t best = none;
  double widest = 0.0;
  // Where holes are asked for, every loop's twice signed area, for their search.
  std::vector<double> areas(others ? chains.size() : 0, 0.0);
  if (traced != none) {
    const double twice = twiceSignedArea(chains[traced]);
    if (others)
      areas[traced] = twice;
    if (senseOfArea(chains[traced], twice) == expected) {
      best = traced;
      widest = twice * expected;
    }
  }
  for (std::size_t k = 0; k < chains.size(); ++k) {
    const ChainRun<C> c = chains[k];
    if (k == traced || c.front()->start != c.back()->end)
      continue;
    const double raw = twiceSignedArea(c);
    if (others)
      areas[k] = raw;
    const double twice = raw * expected;
    if (twice > widest) {
      widest = twice;
      best = k;
    }
  }
  if (best == none)
    best = traced;
  if (best == none)
    return {};
  if (others)
    grownHoles(chain, chains, areas, best, expected, distance, *others);
  return steps::chainCurves(chains[best]);
}

template <class C>
std::vector<C> explodePolyLines(const std::vector<C>& chain)
{
  std::vector<C> out;
  for (const C& c : chain) {
    if (!c.isPolyLine()) {
      out.push_back(c);
      continue;
    }
    const double e = std::max(c.getChordApproximationError(kPolyLineChords), kApproximationFloor);
    for (const auto& s : c.segmentize(e))
      out.emplace_back(s);
  }
  return out;
}

template <class C>
C safeParallel(const C& curve, double distance)
{
  try {
    return curve.parallel(distance);
  } catch (const QRN::EXCEPTION::InvalidGeometry&) {
    // Replaced by the chord of the offset ends below.
  }
  const auto start = offsetNormal(curve, 0.0).pointFromOrigin(distance);
  try {
    const auto end = offsetNormal(curve, 1.0).pointFromOrigin(distance);
    return segmentCurve<C>(start, end);
  } catch (const QRN::EXCEPTION::GeometricException&) {
    return degenerateCurve(start);
  }
}

template <class C>
std::vector<C> buildOffsetOutline(const std::vector<C>& chain, bool withCaps, double distance)
{
  std::vector<C> out;
  out.reserve(withCaps ? 2 * chain.size() + 2 : chain.size());
  for (const C& c : chain)
    out.push_back(safeParallel(c, distance));
  if (!withCaps || chain.empty() || chain.front().startPoint().equals(chain.back().endPoint()))
    return out;
  const auto endNormal = offsetNormal(chain.back(), 1.0);
  out.push_back(segmentCurve<C>(endNormal.pointFromOrigin(distance), endNormal.pointFromOrigin(-distance)));
  for (std::size_t i = chain.size(); i-- > 0;)
    out.push_back(safeParallel(chain[i].inverse(), distance));
  const auto startNormal = offsetNormal(chain.front(), 0.0);
  out.push_back(segmentCurve<C>(startNormal.pointFromOrigin(-distance), startNormal.pointFromOrigin(distance)));
  return out;
}

// flattenBelow > 0 (planar curves only): a joining arc the clean-up would flatten
// at that tolerance is put in as its segments, as flatten makes them, without
// the arc's box.
template <class C>
void joinOffsetPieces(std::vector<C>& pieces, bool clockwise, unsigned skipLast, double radius,
                      double flattenBelow = 0.0)
{
  // Each piece but the skipped last is joined to the one after it (the last to
  // the first), into a new list rather than by insertions.
  const std::size_t n = pieces.size();
  if (n == 0)
    return;
  // The pieces move into the new list; the first one's start is kept for the last.
  const auto firstStart = skipLast == 0 ? pieces.front().startPoint() : PointOf<C>();
  std::vector<C> out;
  out.reserve(flattenBelow > 0.0 ? 3 * n : 2 * n);
  std::vector<SegmentEuclidean2D> flat;
  for (std::size_t c = 0; c < n; ++c) {
    out.push_back(std::move(pieces[c]));
    if (c + skipLast >= n)
      continue;
    const auto a = out.back().endPoint();
    const auto b = c + 1 < n ? pieces[c + 1].startPoint() : firstStart;
    if (a.equals(b))
      continue;
    try {
      if constexpr (std::is_same<C, PlanarCurveValue>::value) {
        if (flattenBelow > 0.0) {
          if (const auto arc = ArcEuclidean2D::unlessFlattened(a, b, clockwise ? radius : -radius, clockwise,
                                                               kFlatnessChords, flattenBelow, flat))
            out.push_back(C(*arc));
          else
            out.insert(out.end(), flat.begin(), flat.end());
          continue;
        }
      }
      out.push_back(C(makeArc(a, b, clockwise ? radius : -radius, clockwise)));
    } catch (const QRN::EXCEPTION::GeometricException&) {
      out.push_back(segmentCurve<C>(a, b));
    }
  }
  pieces.swap(out);
}

template <class C>
void removeZeroLengthSegments(std::vector<C>& pieces)
{
  pieces.erase(std::remove_if(pieces.begin(), pieces.end(),
                              [](const C& c) { return c.isSegment() && c.toSegment().length() == 0.0; }),
               pieces.end());
}

template <class C>
void simplifyCurvesForBuffer(std::vector<C>& pieces, double distance)
{
  if (pieces.empty())
    return;
  const double minLen = 10.0 * chainTolerance(pieces);
  const double simpTol = flatteningTolerance(pieces, distance);
  flatten(pieces, simpTol);
  std::vector<TurnAnswer> straight;
  removeTinySegmentsAndSpikes(pieces, minLen, straight);
  joinStraightRuns(pieces, simpTol, straight);
}

template <class C>
unsigned findExtremePoint(const std::vector<C>& pieces, double& parameter)
{
  parameter = 0.0;
  if (pieces.empty() || !pieces.front().startPoint().equals(pieces.back().endPoint()))
    return 0;
  const auto l = pieces.front().tangent(pieces.front().startPoint());
  double best = -std::numeric_limits<double>::infinity();
  PointOf<C> candidate;
  std::size_t found = pieces.size();
  const auto test = [&](const PointOf<C>& p, std::size_t b) {
    const double s = l.parameterAt(p);
    if (s > best) {
      best = s;
      candidate = p;
      found = b;
    }
  };
  for (std::size_t b = 0; b < pieces.size(); ++b) {
    const C& piece = pieces[b];
    const double e = std::max(piece.getChordApproximationError(kExtremeChords), kApproximationFloor);
    forApproximationPoints(piece, e, [&](const PointOf<C>& p) { test(p, b); });
    if (piece.isArc())
      for (const auto& p : piece.toArc().tangencyPointsOfParallel(l.rotate(90.0)))
        if (piece.contains(p))
          test(p, b);
  }
  if (found == pieces.size())
    return 0;
  parameter = pieces[found].parameterAt(candidate);
  return static_cast<unsigned>(found);
}

// The outline traced through the cleaned-up pieces from their extreme point: of
// a closed outline (of a closed chain) the loop closedOutline chooses, else the
// chain through that point. others: where given, of a region shrunk the further
// cores (shrunkOutline), else the holes (grownHoles).
template <class C>
std::vector<C> tracedOutline(const std::vector<C>& chain, const std::vector<C>& pieces, bool closed, double distance,
                             OtherLoops<C>* others = nullptr)
{
  if (pieces.empty())
    return {};
  double t = 0.0;
  const unsigned i = findExtremePoint(pieces, t);
  if (closed && pieces.front().startPoint().equals(pieces.back().endPoint()))
    return closedOutline(chain, pieces, i, t, distance, others);
  return steps::traceOuterChain(i, pieces, closed, t);
}

// The joins' flattening tolerance of a list of planar curves, 0 (none) for handles.
template <class C>
double planarFlattening(const std::vector<C>& pieces, double distance)
{
  if constexpr (std::is_same<C, PlanarCurveValue>::value)
    return pieces.empty() ? 0.0 : flatteningTolerance(pieces, distance);
  return 0.0;
}

// bufferizeCurveChain after its checks, on a chain that is not empty. others: as
// tracedOutline's.
template <class C>
std::vector<C> chainOutline(const std::vector<C>& chain, double distance, OtherLoops<C>* others = nullptr)
{
  std::vector<C> v = explodePolyLines(chain);
  v = buildOffsetOutline(v, true, distance);
  joinOffsetPieces(v, distance <= 0.0, 0, std::fabs(distance), planarFlattening(v, distance));
  removeZeroLengthSegments(v);
  simplifyCurvesForBuffer(v, distance);
  const bool closed = !v.empty() && v.front().startPoint().equals(v.back().endPoint());
  return tracedOutline(chain, v, closed, distance, others);
}

// bufferizeCurves after its checks, on a chain that is not empty.
template <class C>
std::vector<C> offsetLine(const std::vector<C>& curves, double distance)
{
  std::vector<C> v = explodePolyLines(curves);
  std::vector<C> r = buildOffsetOutline(v, false, distance);
  const bool closed = curves.front().startPoint().equals(curves.back().endPoint());
  joinOffsetPieces(r, distance <= 0.0, closed ? 0u : 1u, std::fabs(distance), planarFlattening(r, distance));
  removeZeroLengthSegments(r);
  simplifyCurvesForBuffer(r, distance);
  return tracedOutline(curves, r, closed, distance);
}

// f over the planar curves of a chain whose curves PlanarCurveValue takes, the curves
// coming back as handles; f over the handles where it does not, or where a step
// meets a curve it does not take.
template <class F>
std::vector<Curve2D> overPlanarCurves(const std::vector<Curve2D>& chain, const F& f)
{
  if (!std::all_of(chain.begin(), chain.end(), [](const Curve2D& c) { return PlanarCurveValue::takes(c); }))
    return f(chain);
  try {
    std::vector<PlanarCurveValue> planar;
    planar.reserve(chain.size());
    for (const Curve2D& c : chain)
      planar.push_back(PlanarCurveValue::of(c));
    const std::vector<PlanarCurveValue> result = f(planar);
    std::vector<Curve2D> curves;
    curves.reserve(result.size());
    for (const PlanarCurveValue& c : result)
      curves.push_back(c.toCurve());
    return curves;
  } catch (const NotPlanar&) {
    return f(chain);
  }
}

}  // namespace steps
}  // namespace details
}  // namespace ShapeKernel
}  // namespace QRN
