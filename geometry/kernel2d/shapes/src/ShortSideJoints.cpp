// Joints of short sides in the kept pieces of a Boolean result.
#include "ShortSideJoints.h"

#include <ShapeKernel/GeometricException.h>
#include <ShapeKernel/KernelFunctions.h>
#include <ShapeKernel/Line2D.h>
#include <ShapeKernel/PlanarPrimitives.h>
#include <ShapeKernel/Settings.h>

#include "PlanarCurves.h"
#include "PlaneSweep.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

namespace QRN {
namespace ShapeKernel {
namespace details {

namespace {

// In tolerances. Two neighbours overlie where the far end of one lies within
// the tolerance of the other: short of a turn back onto itself, one of them is
// then at most a tolerance or two long.
constexpr double kShortSide = 4.0;

constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();

// The plane segment behind a kept piece, or null.
const SegmentEuclidean2D* segmentOf(const Curve2D& c)
{
  return planarCurveOf(c).segment;
}

// A plane arc no longer than a short side: it lies within the tolerance of
// its chord, and a side run back over it would close a loop of no width.
bool isShortArc(const Curve2D& c)
{
  return planarCurveOf(c).arc && c.length() <= kShortSide * tolerance;
}

// Whether no kept piece but i has an end at p.
bool aloneAt(const std::vector<Curve2D>& kept, std::size_t i, const PointEuclidean2D& p)
{
  const Point2D q(p);
  for (std::size_t j = 0; j < kept.size(); ++j)
    if (j != i && (kept[j].startPoint().equals(q) || kept[j].endPoint().equals(q)))
      return false;
  return true;
}

// The one kept piece but m ending at p and the one starting at q; kNone for
// either where none or more than one does.
std::pair<std::uint32_t, std::uint32_t> soleWaysAt(const std::vector<Curve2D>& kept, std::size_t m, const Point2D& p,
                                                   const Point2D& q)
{
  std::uint32_t into = kNone, outOf = kNone;
  int ending = 0, starting = 0;
  for (std::size_t i = 0; i < kept.size(); ++i) {
    if (i == m)
      continue;
    if (kept[i].endPoint().equals(p)) {
      into = static_cast<std::uint32_t>(i);
      ++ending;
    }
    if (kept[i].startPoint().equals(q)) {
      outOf = static_cast<std::uint32_t>(i);
      ++starting;
    }
  }
  return {ending == 1 ? into : kNone, starting == 1 ? outOf : kNone};
}

}  // namespace

bool isShortSide(const Curve2D& c)
{
  const SegmentEuclidean2D* s = segmentOf(c);
  return s && s->length() <= kShortSide * tolerance;
}

namespace {

// Each kept piece's ends by x, for the pieces meeting at a point.
class SegmentEnds
{
public:
  // among, where given: only those pieces.
  explicit SegmentEnds(const std::vector<Curve2D>& kept, const std::vector<std::uint32_t>* among = nullptr)
  {
    const std::size_t n = among ? among->size() : kept.size();
    for (std::size_t k = 0; k < n; ++k) {
      const std::uint32_t index = among ? (*among)[k] : static_cast<std::uint32_t>(k);
      const std::size_t i = index;
      if (const SegmentEuclidean2D* s = segmentOf(kept[i])) {
        m_ends.push_back({s->startPoint().coord().x, index, true, s->startPoint()});
        m_ends.push_back({s->endPoint().coord().x, index, false, s->endPoint()});
        continue;
      }
      const Point2D a = kept[i].startPoint(), b = kept[i].endPoint();
      if (!a.isEuclidean() || !b.isEuclidean()) {
        m_planar = false;
        return;
      }
      m_ends.push_back({a.coord().x, index, true, a.toEuclidean()});
      m_ends.push_back({b.coord().x, index, false, b.toEuclidean()});
    }
    std::sort(m_ends.begin(), m_ends.end(), [](const End& a, const End& b) { return a.x < b.x; });
  }

  // Every piece's ends are of the plane.
  bool planar() const { return m_planar; }

  // Each pair of ends of two pieces that pass for one point without being the
  // same coordinates: f(piece, start, other piece, other start).
  template <class F>
  void forEachUnequalPair(F f) const
  {
    for (std::size_t k = 0; k < m_ends.size(); ++k)
      for (std::size_t m = k + 1; m < m_ends.size() && m_ends[m].x <= m_ends[k].x + 2.0 * tolerance; ++m) {
        const End &e = m_ends[k], &g = m_ends[m];
        const QRNReal2D a = e.point.coord(), b = g.point.coord();
        if (e.index != g.index && (a.x != b.x || a.y != b.y) && e.point.equals(g.point))
          f(e.index, e.start, g.index, g.start);
      }
  }

  // The one piece starting (start) or ending at p where exactly one starts
  // and one ends there; none otherwise.
  std::uint32_t only(const PointEuclidean2D& p, bool start) const
  {
    std::uint32_t found = kNone;
    int starts = 0, ends = 0;
    visitAt(p, [&](const End& e) {
      ++(e.start ? starts : ends);
      if (e.start == start)
        found = e.index;
    });
    return starts == 1 && ends == 1 ? found : kNone;
  }

  // The points where the starts and ends of the pieces do not match: each
  // once, with the starts less the ends there.
  void unmatched(std::vector<std::pair<PointEuclidean2D, int>>& out) const
  {
    out.clear();
    for (const End& e : m_ends) {
      int balance = 0;
      visitAt(e.point, [&](const End& f) { balance += f.start ? 1 : -1; });
      if (balance != 0 && std::none_of(out.begin(), out.end(), [&](const auto& u) { return u.first.equals(e.point); }))
        out.emplace_back(e.point, balance);
    }
  }

  // The pieces with an end passing for p, once for each such end.
  void piecesAt(const PointEuclidean2D& p, std::vector<std::uint32_t>& out) const
  {
    out.clear();
    visitAt(p, [&](const End& e) { out.push_back(e.index); });
  }

  // The pieces starting at p, where one more starts than ends there; none
  // otherwise.
  void surplusStarts(const PointEuclidean2D& p, std::vector<std::uint32_t>& out) const
  {
    out.clear();
    int ends = 0;
    visitAt(p, [&](const End& e) {
      if (e.start)
        out.push_back(e.index);
      else
        ++ends;
    });
    if (out.size() != static_cast<std::size_t>(ends) + 1)
      out.clear();
  }

  // f(piece, start, point) for every end whose x lies in [lo, hi].
  template <class F>
  void forEachEndInX(double lo, double hi, F f) const
  {
    auto it = std::lower_bound(m_ends.begin(), m_ends.end(), lo, [](const End& e, double v) { return e.x < v; });
    for (; it != m_ends.end() && it->x <= hi; ++it)
      f(it->index, it->start, it->point);
  }

private:
  struct End
  {
    double x;
    std::uint32_t index;
    bool start;
    PointEuclidean2D point;
  };

  // f(end) for every end that passes for p.
  template <class F>
  void visitAt(const PointEuclidean2D& p, F f) const
  {
    const double x = p.coord().x;
    auto it = std::lower_bound(m_ends.begin(), m_ends.end(), x - 2.0 * tolerance,
                               [](const End& e, double v) { return e.x < v; });
    for (; it != m_ends.end() && it->x <= x + 2.0 * tolerance; ++it)
      if (it->point.equals(p))
        f(*it);
  }

  std::vector<End> m_ends;
  bool m_planar = true;
};

// Whether the loop check refuses a and b as neighbours: b's segment, answering
// a's question, finds them overlapping.
bool overlie(const SegmentEuclidean2D& a, const SegmentEuclidean2D& b)
{
  bool overlapping = false;
  PointEuclidean2D p;
  b.crossingOrOverlap(a, overlapping, p);
  return overlapping;
}

// Whether p lies within the tolerance of s's line.
bool onLineOf(const SegmentEuclidean2D& s, const PointEuclidean2D& p)
{
  double along = 0.0;
  return isOnLineEuclidean(p.coord(), s.startPoint().coord(), s.endPoint().coord() - s.startPoint().coord(), along);
}

// from -> joint -> to as the one segment from -> to, where the joint lies on it.
bool joined(const PointEuclidean2D& from, const PointEuclidean2D& joint, const PointEuclidean2D& to, Curve2D& into)
{
  if (from.equals(to))
    return false;
  const SegmentEuclidean2D chord(from, to);
  if (!chord.contains(joint))
    return false;
  into = Curve2D(chord);
  return true;
}

// from -> joint -> to as the one segment from -> to, where the two sides at the
// joint are short and overlie each other: the loop runs out to the joint and
// back within the tolerance, a tip no wider than the tolerance that the loop
// check refuses, even where the joint lies a little off the chord. Or where
// one side is long and the short one runs back along it: the joint lies past
// the chord's end, within the tolerance of its line.
bool tipCut(const SegmentEuclidean2D& first, const SegmentEuclidean2D& second, Curve2D& into)
{
  const PointEuclidean2D from = first.startPoint(), to = second.endPoint();
  const bool shortFirst = first.length() <= kShortSide * tolerance;
  const bool shortSecond = second.length() <= kShortSide * tolerance;
  if (!(shortFirst || shortSecond) || from.equals(to))
    return false;
  if (!(shortFirst && shortSecond) && !onLineOf(SegmentEuclidean2D(from, to), first.endPoint()))
    return false;
  into = Curve2D(SegmentEuclidean2D(from, to));
  return true;
}

// How the loop check refuses a and c, the neighbours of a short side between
// them, which only neighbours may meet, and at their joint.
enum class Across
{
  Apart,
  // c's segment, answering a's question, meets a or overlaps it.
  Meet,
  // Merged into a run of the loop, either also meets the other where one
  // holds the other's end within the tolerance, a corner of the box that
  // end passes for: the crossing of their lines lies just outside them.
  Corner
};

Across meetAcross(const SegmentEuclidean2D& a, const SegmentEuclidean2D& c)
{
  bool overlapping = false;
  PointEuclidean2D p;
  const int crossings = c.crossingOrOverlap(a, overlapping, p);
  // Three pieces in all: a and c are neighbours through the loop's closing joint.
  if (!overlapping && crossings > 0 && (p.equals(a.startPoint()) && p.equals(c.endPoint())))
    return Across::Apart;
  if (overlapping || crossings > 0)
    return Across::Meet;
  return a.contains(c.startPoint()) || c.contains(a.endPoint()) ? Across::Corner : Across::Apart;
}

// meetAcross of a and c as the loop check will see them: where c's start only
// passes for the short side's end j1, the run merged through the joint keeps
// j1 for it, and c from there may hold a's end at a corner of its box where c
// as cut does not.
Across meetAcrossFrom(const SegmentEuclidean2D& a, const PointEuclidean2D& j1, const SegmentEuclidean2D& c)
{
  const Across across = meetAcross(a, c);
  const QRNReal2D s = c.startPoint().coord(), j = j1.coord();
  if (across != Across::Apart || (s.x == j.x && s.y == j.y) || j1.equals(c.endPoint()))
    return across;
  return meetAcross(a, SegmentEuclidean2D(j1, c.endPoint()));
}

// meetAcross where one of the two is a plane arc: a side running on from a
// tangent joint stays within the tolerance of the arc for a while, so the
// two meet across a short side that a cut near the joint left between them.
bool meetAcross(const PlanarCurve& a, const PlanarCurve& c)
{
  std::optional<std::vector<PointEuclidean2D>> crossings;
  try {
    crossings = segmentOrArcCrossings(a, c);
  } catch (const QRN::EXCEPTION::Superposition&) {
    return true;
  }
  if (!crossings)
    return false;
  const PointEuclidean2D start = a.segment ? a.segment->startPoint() : a.arc->startPoint();
  const PointEuclidean2D end = c.segment ? c.segment->endPoint() : c.arc->endPoint();
  return std::any_of(crossings->begin(), crossings->end(),
                     [&](const PointEuclidean2D& p) { return !(p.equals(start) && p.equals(end)); });
}

// A joined piece is no longer an operand's own side.
void forget(LoopOrigins& origins, std::size_t i)
{
  origins.code[i] = 0;
  origins.apart[i] = 0;
}

// Erases the kept pieces listed, highest index first, with their origins.
void erasePieces(std::vector<Curve2D>& kept, LoopOrigins* origins, std::initializer_list<std::uint32_t> descending)
{
  for (const std::uint32_t i : descending) {
    kept.erase(kept.begin() + static_cast<std::ptrdiff_t>(i));
    if (origins) {
      origins->code.erase(origins->code.begin() + static_cast<std::ptrdiff_t>(i));
      origins->apart.erase(origins->apart.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
}

// Whether the triangle a, b, c holds no disc of the tolerance's radius (twice
// its area over its perimeter below the tolerance).
bool sliverTriangle(const QRNReal2D& a, const QRNReal2D& b, const QRNReal2D& c)
{
  const QRNReal2D u = b - a, v = c - a, w = c - b;
  const double perimeter = std::hypot(u.x, u.y) + std::hypot(v.x, v.y) + std::hypot(w.x, w.y);
  return std::fabs(u.x * v.y - u.y * v.x) < tolerance * perimeter;
}

// Whether the short sides a and m, a tip round a sliver, are refused by the
// loop check though they do not overlie: a holds the start of next, the side
// after m, which passes for m's end without being it.
bool tipHoldsNext(const SegmentEuclidean2D& a, const SegmentEuclidean2D& m, const SegmentEuclidean2D* next)
{
  if (!next || a.length() > kShortSide * tolerance || m.length() > kShortSide * tolerance ||
      !sliverTriangle(a.startPoint().coord(), m.startPoint().coord(), m.endPoint().coord()))
    return false;
  const QRNReal2D s = next->startPoint().coord(), j = m.endPoint().coord();
  return (s.x != j.x || s.y != j.y) && a.contains(next->startPoint());
}

// The short side m joined with the neighbour it overlies (the one before it
// first), or false.
bool mendAt(std::vector<Curve2D>& kept, LoopOrigins* origins, const SegmentEnds& ends, std::size_t m)
{
  const SegmentEuclidean2D sm = *segmentOf(kept[m]);
  const PointEuclidean2D j0 = sm.startPoint(), j1 = sm.endPoint();
  bool done = false;
  if (ends.only(j0, true) == m)
    if (const std::uint32_t a = ends.only(j0, false); a != kNone && a != m && segmentOf(kept[a])) {
      const SegmentEuclidean2D sa = *segmentOf(kept[a]);
      const std::uint32_t c = ends.only(j1, false) == m ? ends.only(j1, true) : kNone;
      const bool overlying = overlie(sa, sm);
      done = (overlying && joined(sa.startPoint(), j0, j1, kept[a])) ||
             ((overlying || tipHoldsNext(sa, sm, c != kNone ? segmentOf(kept[c]) : nullptr)) &&
              tipCut(sa, sm, kept[a]));
      if (done && origins)
        forget(*origins, a);
    }
  if (!done && ends.only(j1, false) == m)
    if (const std::uint32_t c = ends.only(j1, true); c != kNone && c != m && segmentOf(kept[c])) {
      const SegmentEuclidean2D sc = *segmentOf(kept[c]);
      done = overlie(sm, sc) && (joined(j0, j1, sc.endPoint(), kept[c]) || tipCut(sm, sc, kept[c]));
      if (done && origins)
        forget(*origins, c);
    }
  // Neither neighbour overlies it, but they meet each other across it: the
  // short side goes into the one it runs on, so that they become neighbours.
  // One of them may be an arc.
  if (!done)
    if (const std::uint32_t a = ends.only(j0, false), c = ends.only(j1, true);
        a != kNone && c != kNone && a != m && c != m && a != c) {
      const PlanarCurve va = planarCurveOf(kept[a]), vc = planarCurveOf(kept[c]);
      // At a corner, only into a neighbour whose line the short side runs
      // on: one it turns off would cut across the corner's other sides.
      const Across across = va.segment && vc.segment ? meetAcrossFrom(*va.segment, j1, *vc.segment)
                            : (va.segment || vc.segment) && (va.segment || va.arc) && (vc.segment || vc.arc) &&
                                  meetAcross(va, vc)
                              ? Across::Meet
                              : Across::Apart;
      const bool corner = across == Across::Corner;
      const auto into = [&](std::uint32_t i) {
        done = true;
        if (origins)
          forget(*origins, i);
      };
      if (across != Across::Apart) {
        if (va.segment && (!corner || onLineOf(*va.segment, j1)) &&
            joined(va.segment->startPoint(), j0, j1, kept[a])) {
          into(a);
        } else if (vc.segment && (!corner || onLineOf(*vc.segment, j0)) &&
                   joined(j0, j1, vc.segment->endPoint(), kept[c])) {
          into(c);
        } else if (across == Across::Meet && va.segment && vc.segment) {
          // A neighbour's end only passes for the joint: its side cut m's line
          // short of it, where a cut a tolerance on took the joint. m runs
          // past that end and back, and the other goes straight to it.
          const PointEuclidean2D cs = vc.segment->startPoint(), ae = va.segment->endPoint();
          if (!samePlanePoint(cs.coord(), j1.coord()) && sm.contains(cs) &&
              joined(va.segment->startPoint(), j0, cs, kept[a]))
            into(a);
          else if (!samePlanePoint(ae.coord(), j0.coord()) && sm.contains(ae) &&
                   joined(ae, j1, vc.segment->endPoint(), kept[c]))
            into(c);
        }
      }
    }
  if (done)
    erasePieces(kept, origins, {static_cast<std::uint32_t>(m)});
  return done;
}

// A short piece of a plane arc, as isShortSide tells a segment.
const ArcEuclidean2D* shortArc(const Curve2D& c)
{
  const ArcEuclidean2D* arc = planarCurveOf(c).arc;
  return arc && arc->length() <= kShortSide * tolerance ? arc : nullptr;
}

// Whether a short arc and its neighbour, arcs of one circle within the
// tolerance, overlie past their joint: a loop holding both is refused (their
// crossing is asked of overlying curves), one arc in their place is not.
bool overlieAtJoint(const ArcEuclidean2D& arc, const ArcEuclidean2D& neighbour)
{
  try {
    (void)arc.intersectArc(neighbour, false);
  } catch (const QRN::EXCEPTION::Superposition&) {
    return true;
  }
  return false;
}

// The short arc piece m joined with a neighbour of its own circle, where the
// neighbours meet each other across it (mendAt's last case): a cut near a
// tangent joint leaves a piece of a tolerance or two between the arc and the
// side running on from it, which stay within the tolerance of each other. Or
// where the piece and that neighbour overlie past their joint: the stub of one
// shape's arc, cut at the foot of the other's corner, before the other's arc.
bool mendArcAt(std::vector<Curve2D>& kept, LoopOrigins* origins, const SegmentEnds& ends, std::size_t m)
{
  const ArcEuclidean2D am = *shortArc(kept[m]);
  const PointEuclidean2D j0 = am.startPoint(), j1 = am.endPoint();
  const std::uint32_t a = ends.only(j0, false), c = ends.only(j1, true);
  if (a == kNone || c == kNone || a == m || c == m || a == c)
    return false;
  const PlanarCurve va = planarCurveOf(kept[a]), vc = planarCurveOf(kept[c]);
  const auto sameCircle = [&am](const ArcEuclidean2D* n) {
    return n && n->clockWise() == am.clockWise() && n->centerPoint().equals(am.centerPoint()) &&
           std::fabs(n->radius() - am.radius()) < tolerance;
  };
  std::uint32_t into = kNone;
  if (sameCircle(va.arc))
    into = a;
  else if (sameCircle(vc.arc))
    into = c;
  if (into == kNone || !(va.segment || va.arc) || !(vc.segment || vc.arc))
    return false;
  const ArcEuclidean2D& n = into == a ? *va.arc : *vc.arc;
  if (!meetAcross(va, vc) && !overlieAtJoint(am, n))
    return false;
  const PointEuclidean2D from = into == a ? n.startPoint() : j0, to = into == a ? j1 : n.endPoint();
  // Both ends on one circle about the neighbour's centre, as the arc asks.
  const PointEuclidean2D centre = n.centerPoint();
  if (from.equals(to) || std::fabs(to.distance(centre) - from.distance(centre)) > tolerance)
    return false;
  kept[into] = Curve2D(ArcEuclidean2D(n.centerPoint(), from, to, n.clockWise()));
  if (origins)
    forget(*origins, into);
  erasePieces(kept, origins, {static_cast<std::uint32_t>(m)});
  return true;
}

// Whether the short side m takes the end of a kept piece other than m and its
// neighbours a and c (within the tolerance of its line, up to a tolerance past
// its ends) at a true distance above the tolerance from it, as the loop check
// finds it; nearStart: whether that end lies nearer m's start than its end.
bool takenPastEnd(const SegmentEnds& ends, const SegmentEuclidean2D& sm, std::size_t m, std::uint32_t a,
                  std::uint32_t c, bool& nearStart)
{
  const PointEuclidean2D j0 = sm.startPoint(), j1 = sm.endPoint();
  const double x0 = j0.coord().x, x1 = j1.coord().x;
  bool taken = false;
  ends.forEachEndInX(std::min(x0, x1) - 2.0 * tolerance, std::max(x0, x1) + 2.0 * tolerance,
                     [&](std::uint32_t k, bool, const PointEuclidean2D& e) {
                       double t = 0.0;
                       if (taken || k == m || k == a || k == c || !sm.contains(e) ||
                           sm.nearestPoint(e, t).distance(e) <= tolerance)
                         return;
                       taken = true;
                       nearStart = e.distance(j0) < e.distance(j1);
                     });
  return taken;
}

// Where a short side between a segment and an arc takes the end of a piece
// that is not its neighbour, past its own end at the segment and more than
// the tolerance from it (the inner corner of two bands, a tolerance or so
// beyond the short side that the corner of one, within the tolerance of the
// other's side, cut from that side before the sector), the loop check refuses
// the outline. The short side goes back into the segment where the joint lies
// within the tolerance of the one segment through both: the cut is gone, and
// with it the end past which it reached.
bool joinTakenPastEnd(std::vector<Curve2D>& kept, LoopOrigins* origins, const SegmentEnds& ends, std::size_t m)
{
  const SegmentEuclidean2D sm = *segmentOf(kept[m]);
  const PointEuclidean2D j0 = sm.startPoint(), j1 = sm.endPoint();
  const std::uint32_t a = ends.only(j0, true) == m ? ends.only(j0, false) : kNone;
  const std::uint32_t c = ends.only(j1, false) == m ? ends.only(j1, true) : kNone;
  const auto arc = [&](std::uint32_t i) { return i != kNone && i != m && planarCurveOf(kept[i]).arc != nullptr; };
  // Into a segment, the neighbour at the other end an arc.
  const SegmentEuclidean2D* sa = a != kNone && a != m && arc(c) ? segmentOf(kept[a]) : nullptr;
  const SegmentEuclidean2D* sc = c != kNone && c != m && arc(a) ? segmentOf(kept[c]) : nullptr;
  bool nearStart = false;
  if ((!sa && !sc) || !takenPastEnd(ends, sm, m, a, c, nearStart))
    return false;
  std::uint32_t into = kNone;
  if (nearStart && sa && joined(sa->startPoint(), j0, j1, kept[a]))
    into = a;
  else if (!nearStart && sc && joined(j0, j1, sc->endPoint(), kept[c]))
    into = c;
  if (into == kNone)
    return false;
  if (origins)
    forget(*origins, into);
  erasePieces(kept, origins, {static_cast<std::uint32_t>(m)});
  return true;
}

// Where the sides before and after the short sides m and n (m, then n) cross
// a short side's length or less from their ends there, the outline runs on
// past the crossing round a loop no wider than the tolerance (two slivers
// from the crossing), which the loop check refuses as sides that are not
// neighbours meeting: both are cut back to the crossing, and m and n go.
bool cutCrossedTip(std::vector<Curve2D>& kept, LoopOrigins* origins, const SegmentEnds& ends, std::size_t m)
{
  const SegmentEuclidean2D sm = *segmentOf(kept[m]);
  const PointEuclidean2D j0 = sm.startPoint(), j1 = sm.endPoint();
  const std::uint32_t a = ends.only(j0, true) == m ? ends.only(j0, false) : kNone;
  const std::uint32_t n = ends.only(j1, false) == m ? ends.only(j1, true) : kNone;
  if (a == kNone || n == kNone || a == m || n == m || a == n || !isShortSide(kept[n]) || !segmentOf(kept[a]))
    return false;
  const SegmentEuclidean2D sn = *segmentOf(kept[n]);
  const PointEuclidean2D j2 = sn.endPoint();
  const std::uint32_t c = ends.only(j2, false) == n ? ends.only(j2, true) : kNone;
  if (c == kNone || c == a || c == m || c == n || !segmentOf(kept[c]))
    return false;
  const SegmentEuclidean2D sa = *segmentOf(kept[a]), sc = *segmentOf(kept[c]);
  bool overlapping = false;
  PointEuclidean2D x;
  if (sc.crossingOrOverlap(sa, overlapping, x) != 1 || overlapping ||
      x.distance(j0) > kShortSide * tolerance || x.distance(j2) > kShortSide * tolerance ||
      x.equals(sa.startPoint()) || x.equals(sc.endPoint()))
    return false;
  const QRNReal2D p = x.coord(), q = j0.coord(), r = j1.coord(), t = j2.coord();
  if (!sliverTriangle(p, q, r) || !sliverTriangle(p, r, t))
    return false;
  kept[a] = Curve2D(SegmentEuclidean2D(sa.startPoint(), x));
  kept[c] = Curve2D(SegmentEuclidean2D(x, sc.endPoint()));
  if (origins) {
    forget(*origins, a);
    forget(*origins, c);
  }
  const auto first = static_cast<std::uint32_t>(m);
  erasePieces(kept, origins, {std::max(first, n), std::min(first, n)});
  return true;
}

// A short side m whose start passes for the start of another piece n that
// also starts at m's end (the three points a tolerance or so apart, their
// chain too wide to end them at one point): one more piece starts there than
// ends, and the loop walk is left with a way it cannot close. With m and n
// alone at m's end, the piece ending at m's start goes on into n: m goes.
// Mirrored, for a piece ending at both of m's ends.
bool dropShortcutAt(std::vector<Curve2D>& kept, LoopOrigins* origins, const SegmentEnds& ends, std::size_t m)
{
  const SegmentEuclidean2D sm = *segmentOf(kept[m]);
  std::vector<std::uint32_t> at;
  for (const bool fromStart : {true, false}) {
    const PointEuclidean2D surplus = fromStart ? sm.startPoint() : sm.endPoint();
    const PointEuclidean2D far = fromStart ? sm.endPoint() : sm.startPoint();
    // The pieces starting (ending) at the surplus point, m and one other n,
    // and the one piece a ending (starting) there.
    std::uint32_t n = kNone, a = kNone;
    int ways = 0, against = 0;
    ends.piecesAt(surplus, at);
    for (const std::uint32_t i : at) {
      const Point2D q = fromStart ? kept[i].startPoint() : kept[i].endPoint();
      if (!q.equals(Point2D(surplus))) {
        ++against;
        a = i;
        continue;
      }
      ++ways;
      if (i != m)
        n = i;
    }
    // A short a is the other half of a band's flat end, not a knot of
    // near-coincident sides: without m the band would lose its end.
    if (ways != 2 || against != 1 || n == kNone || a == n || a == m || isShortSide(kept[a]))
      continue;
    const Point2D nEnd = fromStart ? kept[n].startPoint() : kept[n].endPoint();
    const Point2D aEnd = fromStart ? kept[a].endPoint() : kept[a].startPoint();
    if (!nEnd.equals(Point2D(far)) || !nEnd.equals(aEnd))
      continue;
    ends.piecesAt(far, at);
    if (at.size() != 2 || std::find(at.begin(), at.end(), static_cast<std::uint32_t>(m)) == at.end() ||
        std::find(at.begin(), at.end(), n) == at.end())
      continue;
    erasePieces(kept, origins, {static_cast<std::uint32_t>(m)});
    return true;
  }
  return false;
}

// Two ways out of one point to another, the result on the left of both: the
// piece from -> to, and from -> joint -> to through the short side m and its
// neighbour. Near-coincident boundaries whose side tests disagree a tolerance
// from each other keep both where one boundary is cut at the joint and the
// other is not. One more piece then starts at from than ends there, and the
// loop walk is left with a path it cannot close. Where the three bound a
// sliver no wider than the tolerance they are one stretch of the outline: the
// single piece goes, unless the path turns back on itself at the joint (a tip
// past the piece's end, its two sides overlying) where the loop check would
// refuse it: then the path goes.
bool dropDoubledAt(std::vector<Curve2D>& kept, LoopOrigins* origins, const SegmentEnds& ends, std::size_t m)
{
  const SegmentEuclidean2D sm = *segmentOf(kept[m]);
  // The path's first piece and its second, m being one of them.
  std::uint32_t first = kNone, second = kNone;
  if (const std::uint32_t b = ends.only(sm.endPoint(), true); b != kNone && b != m && segmentOf(kept[b])) {
    first = static_cast<std::uint32_t>(m);
    second = b;
  } else if (const std::uint32_t a = ends.only(sm.startPoint(), false); a != kNone && a != m && segmentOf(kept[a])) {
    first = a;
    second = static_cast<std::uint32_t>(m);
  } else {
    return false;
  }
  const SegmentEuclidean2D s1 = *segmentOf(kept[first]), s2 = *segmentOf(kept[second]);
  const PointEuclidean2D from = s1.startPoint(), joint = s1.endPoint(), to = s2.endPoint();
  if (from.equals(to) || !sliverTriangle(from.coord(), joint.coord(), to.coord()))
    return false;
  std::vector<std::uint32_t> out;
  ends.surplusStarts(from, out);
  for (const std::uint32_t c : out) {
    const SegmentEuclidean2D* sc = segmentOf(kept[c]);
    if (c == first || c == second || !sc || !sc->endPoint().equals(to))
      continue;
    if (overlie(s1, s2))
      erasePieces(kept, origins, {std::max(first, second), std::min(first, second)});
    else
      erasePieces(kept, origins, {c});
    return true;
  }
  return false;
}

// A plane arc cut where the feet of two meeting points on it are equal (the
// points themselves up to a tolerance off it, and apart): its ends are one
// point, and as a loop of its own or a side it would make no region. Its
// neighbours' ends are equal then, so the loop closes without it.
bool pointArc(const ArcEuclidean2D* arc)
{
  return arc && arc->length() <= 2.0 * tolerance && std::fabs(arc->sweepRad()) < M_PI &&
         arc->startPoint().equals(arc->endPoint());
}

// Where the kept pieces ending at point arc m's start and starting at its end
// do not meet each other (each within the tolerance of one end, the two a
// little more apart), the plane segment among them takes the other's end, so
// that the loop closes without the arc.
void joinAcrossPointArc(std::vector<Curve2D>& kept, LoopOrigins* origins, std::size_t m)
{
  const auto [into, outOf] = soleWaysAt(kept, m, kept[m].startPoint(), kept[m].endPoint());
  if (into == kNone || outOf == kNone || into == outOf)
    return;
  const Point2D p = kept[into].endPoint(), q = kept[outOf].startPoint();
  if (p.equals(q) || !p.isEuclidean() || !q.isEuclidean())
    return;
  const SegmentEuclidean2D* after = segmentOf(kept[outOf]);
  const SegmentEuclidean2D* before = segmentOf(kept[into]);
  if (after && !p.equals(after->endPoint())) {
    kept[outOf] = Curve2D(SegmentEuclidean2D(p.toEuclidean(), after->endPoint()));
    if (origins)
      forget(*origins, outOf);
  } else if (before && !q.equals(before->startPoint())) {
    kept[into] = Curve2D(SegmentEuclidean2D(before->startPoint(), q.toEuclidean()));
    if (origins)
      forget(*origins, into);
  }
}

void dropPointArcs(std::vector<Curve2D>& kept, LoopOrigins* origins)
{
  const auto dropped = [&](std::size_t i) {
    return (!origins || origins->code[i] == 0) && pointArc(planarCurveOf(kept[i]).arc);
  };
  for (std::size_t i = 0; i < kept.size(); ++i)
    if (dropped(i))
      joinAcrossPointArc(kept, origins, i);
  std::size_t to = 0;
  for (std::size_t i = 0; i < kept.size(); ++i) {
    if (dropped(i))
      continue;
    if (to != i) {
      kept[to] = std::move(kept[i]);
      if (origins) {
        origins->code[to] = origins->code[i];
        origins->apart[to] = origins->apart[i];
      }
    }
    ++to;
  }
  kept.resize(to);
  if (origins) {
    origins->code.resize(to);
    origins->apart.resize(to);
  }
}

// The pieces without a code: an operand's own side, uncut, meets nothing of
// the other operand.
std::vector<std::uint32_t> uncoded(const std::vector<Curve2D>& kept, const LoopOrigins* origins)
{
  std::vector<std::uint32_t> out;
  for (std::size_t i = 0; i < kept.size(); ++i)
    if (!origins || origins->code[i] == 0)
      out.push_back(static_cast<std::uint32_t>(i));
  return out;
}

// One mend at a time, mend(ends) with the kept pieces' ends read again after
// each, until it finds none or an end is not of the plane: whether any was made.
template <class Mend>
bool mendOneByOne(const std::vector<Curve2D>& kept, Mend mend)
{
  bool any = false;
  for (bool mended = true; mended;) {
    const SegmentEnds ends(kept);
    if (!ends.planar())
      return any;
    mended = mend(ends);
    any = any || mended;
  }
  return any;
}

// Kept piece m as a short side without a code whose ends do not pass for one
// point, or null.
const SegmentEuclidean2D* shortSideApart(const std::vector<Curve2D>& kept, const LoopOrigins& origins, std::size_t m)
{
  if (origins.code[m] != 0 || !isShortSide(kept[m]))
    return nullptr;
  const SegmentEuclidean2D* s = segmentOf(kept[m]);
  return s->startPoint().equals(s->endPoint()) ? nullptr : s;
}

// The kept pieces of a two-shape operation run either way. Where its side
// tests took a side a few tolerances long for a stretch both boundaries share
// (the other shape on neither side of it, or on both), while they found the
// two sides of the tip beyond it, a tolerance wide, on the result's boundary,
// the two meet at a point no other piece reaches, and no other piece reaches
// their far ends either: no loop can take them. Where one is a short side,
// the other at most twice that, and the three points bound a sliver, the side
// across counts: both go. Whether any went.
bool dropLooseTips(std::vector<Curve2D>& kept, LoopOrigins& origins)
{
  std::vector<std::uint32_t> at;
  const auto other = [&](std::uint32_t i, const PointEuclidean2D& p) {
    const SegmentEuclidean2D& s = *segmentOf(kept[i]);
    return s.startPoint().equals(p) ? s.endPoint() : s.startPoint();
  };
  return mendOneByOne(kept, [&](const SegmentEnds& ends) {
    const auto alone = [&](const PointEuclidean2D& p) {
      ends.piecesAt(p, at);
      return at.size() == 1;
    };
    for (std::uint32_t m = 0; m < kept.size(); ++m) {
      const SegmentEuclidean2D* side = shortSideApart(kept, origins, m);
      if (!side)
        continue;
      const SegmentEuclidean2D sm = *side;
      for (const PointEuclidean2D& joint : {sm.startPoint(), sm.endPoint()}) {
        ends.piecesAt(joint, at);
        if (at.size() != 2)
          continue;
        // The tip's other side may be a little longer than a short side.
        const std::uint32_t n = at[0] == m ? at[1] : at[0];
        const SegmentEuclidean2D* sn = segmentOf(kept[n]);
        if (n == m || origins.code[n] != 0 || !sn || sn->length() > 2.0 * kShortSide * tolerance ||
            sn->startPoint().equals(joint) == sn->endPoint().equals(joint))
          continue;
        const PointEuclidean2D far0 = other(m, joint), far1 = other(n, joint);
        if (far0.equals(far1) || !alone(far0) || !alone(far1) ||
            !sliverTriangle(far0.coord(), joint.coord(), far1.coord()))
          continue;
        erasePieces(kept, &origins, {std::max(m, n), std::min(m, n)});
        return true;
      }
    }
    return false;
  });
}

// Whether n is one of m's two neighbours round a joint where more than two
// pieces meet (at: the pieces there, once per end), the pieces taken by their
// tangents leaving it. The loop walk turns from a piece to the one next round
// the joint, so no loop can take m and any other piece there in a row: each
// pair of neighbours bounds a loop's corner, or nothing.
bool nextRoundJoint(const std::vector<Curve2D>& kept, const std::vector<std::uint32_t>& at, std::uint32_t m,
                    std::uint32_t n, const PointEuclidean2D& joint)
{
  double first = 360.0, last = 0.0, ofN = -1.0, ofM = 0.0;
  std::vector<std::pair<std::uint32_t, double>> leaving;
  for (auto it = at.begin(); it != at.end(); ++it) {
    if (std::find(at.begin(), it, *it) != it)
      continue;
    const Curve2D& c = kept[*it];
    if (c.startPoint().toEuclidean().equals(joint))
      leaving.emplace_back(*it, c.tangent(c.startPoint()).azimuth());
    if (c.endPoint().toEuclidean().equals(joint)) {
      const Curve2D back = c.inverse();
      leaving.emplace_back(*it, back.tangent(back.startPoint()).azimuth());
    }
  }
  for (const auto& [i, azimuth] : leaving)
    if (i == m)
      ofM = azimuth;
  for (const auto& [i, azimuth] : leaving) {
    if (i == m)
      continue;
    double turn = std::fmod(azimuth - ofM, 360.0);
    if (turn < 0.0)
      turn += 360.0;
    first = std::min(first, turn);
    last = std::max(last, turn);
    if (i == n)
      ofN = turn;
  }
  return ofN == first || ofN == last;
}

// The kept pieces of a two-shape operation run either way. Where more than
// two pieces meet at a point (apexes of near-coincident sectors a tolerance or
// so apart: the operation's loops touch there), a short side with that point
// for one end and a plain joint at the other that overlies exactly one of the
// others there, one next to it round the point (the loop check refuses the
// two as neighbours, and the walk may pair them), goes into that piece, whose
// end there moves to the short side's far end, where the point lies within
// the tolerance of the piece so moved. The other pieces keep the point.
// Whether any went.
bool joinAtCrowdedJoints(std::vector<Curve2D>& kept, LoopOrigins& origins)
{
  std::vector<std::uint32_t> at;
  return mendOneByOne(kept, [&](const SegmentEnds& ends) {
    for (std::uint32_t m = 0; m < kept.size(); ++m) {
      const SegmentEuclidean2D* side = shortSideApart(kept, origins, m);
      if (!side)
        continue;
      const SegmentEuclidean2D sm = *side;
      for (const bool atEnd : {true, false}) {
        const PointEuclidean2D joint = atEnd ? sm.endPoint() : sm.startPoint();
        const PointEuclidean2D far = atEnd ? sm.startPoint() : sm.endPoint();
        ends.piecesAt(far, at);
        if (at.size() != 2)
          continue;
        ends.piecesAt(joint, at);
        if (at.size() <= 2)
          continue;
        std::uint32_t n = kNone;
        int overlying = 0;
        for (const std::uint32_t i : at) {
          const SegmentEuclidean2D* si = segmentOf(kept[i]);
          if (i != m && si && (overlie(sm, *si) || overlie(*si, sm))) {
            n = i;
            ++overlying;
          }
        }
        if (overlying != 1 || !nextRoundJoint(kept, at, m, n, joint))
          continue;
        const SegmentEuclidean2D sn = *segmentOf(kept[n]);
        const bool nStarts = sn.startPoint().equals(joint);
        if (nStarts == sn.endPoint().equals(joint))
          continue;
        const PointEuclidean2D other = nStarts ? sn.endPoint() : sn.startPoint();
        Curve2D into;
        if (!(nStarts ? joined(far, joint, other, into) : joined(other, joint, far, into)))
          continue;
        kept[n] = into;
        forget(origins, n);
        erasePieces(kept, &origins, {m});
        return true;
      }
    }
    return false;
  });
}

// joinShortSides once some piece is short: whether any was joined.
bool joinAll(std::vector<Curve2D>& kept, LoopOrigins* origins)
{
  const auto isShort = [&](std::size_t i) { return (!origins || origins->code[i] == 0) && isShortSide(kept[i]); };
  // Each drops a piece. The ways taken twice first: a join may make the two
  // one piece each, which no longer tells.
  return mendOneByOne(kept, [&](const SegmentEnds& ends) {
    for (const auto mend : {dropDoubledAt, mendAt, joinTakenPastEnd, cutCrossedTip, dropShortcutAt})
      for (std::size_t m = 0; m < kept.size(); ++m)
        if (isShort(m) && mend(kept, origins, ends, m))
          return true;
    for (std::size_t m = 0; m < kept.size(); ++m)
      if ((!origins || origins->code[m] == 0) && shortArc(kept[m]) && mendArcAt(kept, origins, ends, m))
        return true;
    return false;
  });
}

// trimCrossedJoints among the pieces listed.
void trimAmong(std::vector<Curve2D>& kept, LoopOrigins* origins, const std::vector<std::uint32_t>& among)
{
  const SegmentEnds ends(kept, &among);
  if (!ends.planar())
    return;
  struct Trim
  {
    std::uint32_t piece;
    bool start;
    PointEuclidean2D to;
  };
  std::vector<Trim> trims;
  ends.forEachUnequalPair([&](std::uint32_t i, bool iStart, std::uint32_t j, bool jStart) {
    const SegmentEuclidean2D* si = segmentOf(kept[i]);
    const SegmentEuclidean2D* sj = segmentOf(kept[j]);
    if (!si || !sj)
      return;
    bool overlapping = false;
    PointEuclidean2D x;
    if (sj->crossingOrOverlap(*si, overlapping, x) != 1 || overlapping)
      return;
    const PointEuclidean2D ei = iStart ? si->startPoint() : si->endPoint();
    const PointEuclidean2D ej = jStart ? sj->startPoint() : sj->endPoint();
    const PointEuclidean2D fi = iStart ? si->endPoint() : si->startPoint();
    const PointEuclidean2D fj = jStart ? sj->endPoint() : sj->startPoint();
    // The crossing passes for neither end, and leaves each piece longer than
    // the tolerance. Beyond it the two run out to ends that pass for one point:
    // a tip no wider than the tolerance, cut where its sides are short, as
    // tipCut cuts one.
    if (x.equals(ei) || x.equals(ej) || x.distance(ei) > kShortSide * tolerance ||
        x.distance(ej) > kShortSide * tolerance || x.equals(fi) || x.equals(fj))
      return;
    trims.push_back({i, iStart, x});
    trims.push_back({j, jStart, x});
  });
  if (trims.empty())
    return;
  // A piece cut twice at one end is left as it is, and so is its partner
  // there: cut alone, the partner's end would leave the point the other pieces
  // there still end at. A piece may be cut at both ends (a sliver between two
  // crossings), where it stays longer than the tolerance.
  std::vector<int> count(2 * kept.size(), 0);
  const auto end = [](const Trim& t) { return 2 * std::size_t(t.piece) + (t.start ? 1 : 0); };
  for (const Trim& t : trims)
    ++count[end(t)];
  // The end a cut leaves, as the piece now is.
  const auto other = [&](const Trim& t) {
    const SegmentEuclidean2D& s = *segmentOf(kept[t.piece]);
    return t.start ? s.endPoint() : s.startPoint();
  };
  for (std::size_t k = 0; k < trims.size(); k += 2) {
    const Trim &p = trims[k], &q = trims[k + 1];
    if (count[end(p)] != 1 || count[end(q)] != 1 || p.to.equals(other(p)) || q.to.equals(other(q)))
      continue;
    for (const Trim& t : {p, q}) {
      const PointEuclidean2D kept0 = other(t);
      kept[t.piece] = Curve2D(t.start ? SegmentEuclidean2D(t.to, kept0) : SegmentEuclidean2D(kept0, t.to));
    }
    if (origins) {
      forget(*origins, p.piece);
      forget(*origins, q.piece);
    }
  }
}

// The bits of a piece's start and end abscissas folded by an exclusive or:
// over pieces whose ends pair to the bit, the folds cancel.
std::uint64_t foldedEnds(double a, double b)
{
  std::uint64_t x = 0, y = 0;
  std::memcpy(&x, &a, sizeof x);
  std::memcpy(&y, &b, sizeof y);
  return x ^ y;
}

// joinShortSides: the pieces without a code afterwards. anyShort, endsPaired
// as there, where given.
std::vector<std::uint32_t> joinAmong(std::vector<Curve2D>& kept, LoopOrigins* origins, bool* anyShort = nullptr,
                                     bool* endsPaired = nullptr)
{
  // An operand's own side, uncut (a code), is asked as a neighbour only: the
  // walk reads it from the operand, and most pieces of large operands are such.
  std::vector<std::uint32_t> among = uncoded(kept, origins);
  // One look at each: a short side, or an arc piece whose ends are one point
  // (it goes first; dropping it leaves every segment as it was).
  bool any = false, points = false, arcs = false;
  std::uint64_t fold = 0;
  for (const std::uint32_t i : among) {
    const PlanarCurve view = planarCurveOf(kept[i]);
    if (view.segment) {
      any = any || view.segment->length() <= kShortSide * tolerance;
    } else {
      points = points || pointArc(view.arc);
      arcs = arcs || (view.arc && view.arc->length() <= kShortSide * tolerance);
    }
    if (endsPaired)
      fold ^= foldedEnds(planarStart(kept[i], view).x, planarEnd(kept[i], view).x);
  }
  if (points && kept.size() > 1) {
    dropPointArcs(kept, origins);
    among = uncoded(kept, origins);
  }
  if (anyShort)
    *anyShort = any;
  // Pieces dropped or joined change the ends: not told then.
  if (endsPaired)
    *endsPaired = fold == 0 && !any && !points && among.size() == kept.size();
  if ((any || arcs) && joinAll(kept, origins)) {
    among = uncoded(kept, origins);
    if (endsPaired)
      *endsPaired = false;
  }
  return among;
}

// The kept short side from `to` back to `from`, where more pieces end than
// start at `from` and more start than end at `to`, dropped: whether there was
// one. A short arc there goes too where nothing else has an end at `to`.
bool dropRunBack(std::vector<Curve2D>& kept, const PointEuclidean2D& from, const PointEuclidean2D& to)
{
  for (std::size_t i = 0; i < kept.size(); ++i)
    if ((isShortSide(kept[i]) || (isShortArc(kept[i]) && aloneAt(kept, i, to))) &&
        kept[i].startPoint().equals(Point2D(to)) && kept[i].endPoint().equals(Point2D(from))) {
      kept.erase(kept.begin() + static_cast<std::ptrdiff_t>(i));
      return true;
    }
  return false;
}

// The two kept short sides from `to` round to `from` through one point, where
// the three points bound a sliver, dropped: whether there were such. The side
// from `from` to `to` would close them into a loop no wider than the
// tolerance, a corner's tip past another boundary whose third side went as
// shared, and the sides beside it would meet across the tip.
bool dropTipAcross(std::vector<Curve2D>& kept, const PointEuclidean2D& from, const PointEuclidean2D& to)
{
  const Point2D f(from), t(to);
  for (std::size_t i = 0; i < kept.size(); ++i) {
    if (!isShortSide(kept[i]) || !kept[i].startPoint().equals(t))
      continue;
    const PointEuclidean2D z = kept[i].endPoint().toEuclidean();
    if (z.equals(from) || z.equals(to) || !sliverTriangle(from.coord(), to.coord(), z.coord()))
      continue;
    for (std::size_t j = 0; j < kept.size(); ++j)
      if (j != i && isShortSide(kept[j]) && kept[j].startPoint().equals(Point2D(z)) && kept[j].endPoint().equals(f)) {
        kept.erase(kept.begin() + static_cast<std::ptrdiff_t>(std::max(i, j)));
        kept.erase(kept.begin() + static_cast<std::ptrdiff_t>(std::min(i, j)));
        return true;
      }
  }
  return false;
}

// The kept piece from `to` to `from`, or the spare one between them, whichever
// mends the ends there: one more piece ends than starts at `from` and one more
// starts than ends at `to`. With neither, the side between the two: the
// pieces that ran there went as twins of pieces whose ends lie a tolerance
// off theirs, one such step at each end; but not round a sliver's tip
// (dropTipAcross).
bool bridge(std::vector<Curve2D>& kept, const std::vector<Curve2D>& spare, const PointEuclidean2D& from,
            const PointEuclidean2D& to)
{
  if (dropRunBack(kept, from, to))
    return true;
  for (const Curve2D& c : spare) {
    const bool forward = c.startPoint().equals(Point2D(from)) && c.endPoint().equals(Point2D(to));
    if (forward || (c.startPoint().equals(Point2D(to)) && c.endPoint().equals(Point2D(from)))) {
      kept.push_back(forward ? c : c.inverse());
      return true;
    }
  }
  if (!dropTipAcross(kept, from, to))
    kept.emplace_back(SegmentEuclidean2D(from, to));
  return true;
}

// Whether c runs between p and q, either way.
bool between(const Curve2D& c, const PointEuclidean2D& p, const PointEuclidean2D& q)
{
  const Point2D a(p), b(q);
  return (c.startPoint().equals(a) && c.endPoint().equals(b)) || (c.startPoint().equals(b) && c.endPoint().equals(a));
}

// c running from p.
Curve2D runningFrom(const Curve2D& c, const PointEuclidean2D& p)
{
  return c.startPoint().equals(Point2D(p)) ? c : c.inverse();
}

// One more piece ends than starts at `from` and one more starts than ends at
// `to`, farther apart than a short side: near-coincident sides were cut a
// tolerance or so apart at a corner, and the side tests of the pieces round
// the sliver between the cuts disagree. Where `from`, a point z and `to` bound
// a sliver, the side from `from` to z a spare short piece, the kept piece from
// `to` back to `from` goes where another kept piece runs from `to` through z
// (the outline took the sliver's stretch twice, once to a dead end); else the
// spare short pieces from -> z -> to are kept (it took neither way round).
// Pieces at most twice a short side only. Whether any was dropped or kept.
bool mendAcrossSliver(std::vector<Curve2D>& kept, const std::vector<Curve2D>& spare, const PointEuclidean2D& from,
                      const PointEuclidean2D& to)
{
  const double longest = 2.0 * kShortSide * tolerance;
  const Point2D f(from), t(to);
  for (std::size_t i = 0; i < kept.size(); ++i) {
    const SegmentEuclidean2D* back = segmentOf(kept[i]);
    if (!back || back->length() > longest || !kept[i].startPoint().equals(t) || !kept[i].endPoint().equals(f))
      continue;
    for (const Curve2D& c : spare) {
      if (!c.startPoint().equals(f) && !c.endPoint().equals(f))
        continue;
      const PointEuclidean2D z = runningFrom(c, from).endPoint().toEuclidean();
      if (z.equals(to) || !sliverTriangle(from.coord(), z.coord(), to.coord()))
        continue;
      for (std::size_t j = 0; j < kept.size(); ++j) {
        const SegmentEuclidean2D* side = segmentOf(kept[j]);
        if (j != i && side && side->length() <= longest && side->startPoint().equals(to) && side->contains(z)) {
          kept.erase(kept.begin() + static_cast<std::ptrdiff_t>(i));
          return true;
        }
      }
    }
  }
  for (const Curve2D& first : spare) {
    if (!first.startPoint().equals(f) && !first.endPoint().equals(f))
      continue;
    const Curve2D out = runningFrom(first, from);
    const PointEuclidean2D z = out.endPoint().toEuclidean();
    if (z.equals(to) || !sliverTriangle(from.coord(), z.coord(), to.coord()))
      continue;
    for (const Curve2D& second : spare)
      if (between(second, z, to)) {
        kept.push_back(out);
        kept.push_back(runningFrom(second, z));
        return true;
      }
  }
  return false;
}

// The kept piece from `to` to `from`, where more pieces end than start at
// `from` and more start than end at `to`, dropped where another kept plane
// segment runs the same way with one end on its end and the other within
// twice the tolerance of its other end: near-coincident sides whose corners
// lie just over a tolerance apart kept both twins, and the outline took the
// stretch twice. Pieces longer than ten tolerances only, as loose twins are
// matched. Whether one went.
bool dropLooseTwinRun(std::vector<Curve2D>& kept, const PointEuclidean2D& from, const PointEuclidean2D& to)
{
  const Point2D f(from), t(to);
  for (std::size_t i = 0; i < kept.size(); ++i) {
    const SegmentEuclidean2D* run = segmentOf(kept[i]);
    if (!run || run->length() <= 10.0 * tolerance || !kept[i].startPoint().equals(t) || !kept[i].endPoint().equals(f))
      continue;
    for (std::size_t j = 0; j < kept.size(); ++j) {
      const SegmentEuclidean2D* twin = segmentOf(kept[j]);
      if (j == i || !twin || twin->length() <= 10.0 * tolerance)
        continue;
      const bool endsMeet = twin->endPoint().equals(run->endPoint());
      const bool startsMeet = twin->startPoint().equals(run->startPoint());
      if (endsMeet == startsMeet)
        continue;
      const double off = endsMeet ? twin->startPoint().distance(run->startPoint())
                                  : twin->endPoint().distance(run->endPoint());
      if (off <= 2.0 * tolerance) {
        kept.erase(kept.begin() + static_cast<std::ptrdiff_t>(i));
        return true;
      }
    }
  }
  return false;
}

// One more piece ends than starts at `from` and one more starts than ends at
// `to`, more than a short side and at most twice that apart, and no other
// point unmatched: corners of three or more near-coincident boundaries
// cluster there, and the side tests of the segment between the two, cut
// across the cluster short of a crossing, found the other shapes on the wrong
// side. That segment, kept from `to` back to `from` with nothing else kept at
// one of its ends (a spur no loop can take), goes; else the two are bridged
// as two such points a short side apart are. Whether any piece went or came.
bool settleAcrossGap(std::vector<Curve2D>& kept, const std::vector<Curve2D>& spare, const PointEuclidean2D& from,
                     const PointEuclidean2D& to)
{
  for (std::size_t i = 0; i < kept.size(); ++i) {
    const SegmentEuclidean2D* spur = segmentOf(kept[i]);
    if (spur && spur->length() <= 2.0 * kShortSide * tolerance && kept[i].startPoint().equals(Point2D(to)) &&
        kept[i].endPoint().equals(Point2D(from)) && (aloneAt(kept, i, to) || aloneAt(kept, i, from))) {
      kept.erase(kept.begin() + static_cast<std::ptrdiff_t>(i));
      return true;
    }
  }
  return bridge(kept, spare, from, to);
}

// One more piece ends than starts at `at`, and no point near has one more
// starting: a kept piece's end there also passes for the start of a kept
// short side, a point that does not pass for `at`, from which that side and a
// second run round a sliver back to `at`. The end stands for both points, one
// of them twice; the two short sides are a corner's tip no wider than the
// tolerance, and go (dropTipAcross). Whether they went.
bool dropTipAtSharedEnd(std::vector<Curve2D>& kept, const PointEuclidean2D& at)
{
  const Point2D a(at);
  for (const Curve2D& c : kept) {
    if (!segmentOf(c) || !c.endPoint().equals(a))
      continue;
    for (const Curve2D& tip : kept)
      if (isShortSide(tip) && tip.startPoint().equals(c.endPoint()) && !tip.startPoint().equals(a) &&
          dropTipAcross(kept, at, tip.startPoint().toEuclidean()))
        return true;
  }
  return false;
}

// One more piece ends than starts at `at` (surplus -1), and no point near has
// one more starting: a kept piece's end there also passes for the start of a
// kept short side back to `at`, a point that does not pass for `at`. The end
// stands for both points and the side closes on nothing: it goes, but only
// where that balances every end, or bridge would put it back on the next round
// and the two would take turns for ever. With anyPlane, the same for one more
// start (surplus 1: a kept start passing for the end of a short piece from
// `at`) and for arcs, the short piece a short arc or side: where near circles
// are cut a tolerance apart, the arc of one ends between the two cuts of the
// other. Whether it went.
bool dropSideBackAtSharedEnd(std::vector<Curve2D>& kept, const PointEuclidean2D& at, int surplus, bool anyPlane)
{
  const Point2D a(at);
  const bool ends = surplus < 0;
  const auto near = [ends](const Curve2D& c) { return ends ? c.endPoint() : c.startPoint(); };
  const auto far = [ends](const Curve2D& c) { return ends ? c.startPoint() : c.endPoint(); };
  std::vector<std::pair<PointEuclidean2D, int>> left;
  for (std::size_t i = 0; i < kept.size(); ++i) {
    if (!(anyPlane || segmentOf(kept[i])) || !near(kept[i]).equals(a))
      continue;
    for (std::size_t j = 0; j < kept.size(); ++j) {
      if (j == i || !(isShortSide(kept[j]) || (anyPlane && isShortArc(kept[j]))) ||
          !far(kept[j]).equals(near(kept[i])) || far(kept[j]).equals(a) || !near(kept[j]).equals(a))
        continue;
      std::vector<Curve2D> without = kept;
      without.erase(without.begin() + static_cast<std::ptrdiff_t>(j));
      const SegmentEnds after(without);
      after.unmatched(left);
      if (after.planar() && left.empty()) {
        kept = std::move(without);
        return true;
      }
    }
  }
  return false;
}

}  // namespace

bool balanceShortPieces(std::vector<Curve2D>& kept, const std::vector<Curve2D>& spare)
{
  std::vector<std::pair<PointEuclidean2D, int>> points;
  const bool any = mendOneByOne(kept, [&](const SegmentEnds& ends) {
    ends.unmatched(points);
    for (const auto& [e, endsMore] : points)
      for (const auto& [t, startsMore] : points) {
        if (endsMore >= 0 || startsMore <= 0)
          continue;
        if (e.distance(t) > kShortSide * tolerance) {
          if (endsMore == -1 && startsMore == 1 && e.distance(t) <= 2.0 * kShortSide * tolerance &&
              mendAcrossSliver(kept, spare, e, t))
            return true;
          if (endsMore == -1 && startsMore == 1 && dropLooseTwinRun(kept, e, t))
            return true;
          if (endsMore == -1 && startsMore == 1 && points.size() == 2 &&
              e.distance(t) <= 2.0 * kShortSide * tolerance && settleAcrossGap(kept, spare, e, t))
            return true;
          continue;
        }
        // Two ways too many at a point, where a third point passes for both
        // ends of a short side run back: only dropping that one tells.
        if (endsMore == -1 && startsMore == 1 ? bridge(kept, spare, e, t) : dropRunBack(kept, e, t))
          return true;
      }
    if (points.size() == 1 && points.front().second == -1 &&
        (dropTipAtSharedEnd(kept, points.front().first) ||
         dropSideBackAtSharedEnd(kept, points.front().first, -1, false)))
      return true;
    if (points.size() == 1 && dropSideBackAtSharedEnd(kept, points.front().first, points.front().second, true))
      return true;
    return false;
  });
  // A piece kept now may overlie its neighbours as the short sides did.
  if (any)
    joinShortSides(kept);
  return any;
}

namespace {

// Plane segment or arc c run from `from` to `to` instead of its own ends (an
// arc about its centre, its own way round); none where an arc's circle does
// not pass within the tolerance of both.
std::optional<Curve2D> runBetween(const Curve2D& c, const PointEuclidean2D& from, const PointEuclidean2D& to)
{
  const PlanarCurve view = planarCurveOf(c);
  if (view.segment)
    return Curve2D(SegmentEuclidean2D(from, to));
  const PointEuclidean2D centre = view.arc->centerPoint();
  const double radius = view.arc->radius();
  if (std::fabs(from.distance(centre) - radius) > tolerance || std::fabs(to.distance(centre) - radius) > tolerance)
    return std::nullopt;
  return Curve2D(ArcEuclidean2D(centre, from, to, view.arc->clockWise()));
}

// A long plane segment or arc.
bool isLongSide(const Curve2D& c)
{
  const PlanarCurve view = planarCurveOf(c);
  return (view.segment || view.arc) && c.length() > kShortSide * tolerance;
}

}  // namespace

bool cutAcrossShortArcs(std::vector<Curve2D>& kept)
{
  bool any = false;
  for (std::size_t s = 0; s < kept.size();) {
    if (!isShortArc(kept[s])) {
      ++s;
      continue;
    }
    const Point2D p = kept[s].startPoint(), q = kept[s].endPoint();
    // The one piece ending where the arc starts and the one starting where it ends.
    const auto [x, y] = soleWaysAt(kept, s, p, q);
    std::optional<Point2D> cut;
    if (x != kNone && y != kNone && x != y && isLongSide(kept[x]) && isLongSide(kept[y])) {
      try {
        for (const Point2D& c : intersectNoEx(kept[x], kept[y]))
          if (c.equals(p) && c.equals(q))
            cut = c;
      } catch (const QRN::EXCEPTION::GeometricException&) {
        cut.reset();
      }
    }
    const std::optional<Curve2D> cx =
      cut ? runBetween(kept[x], kept[x].startPoint().toEuclidean(), cut->toEuclidean()) : std::nullopt;
    const std::optional<Curve2D> cy =
      cx ? runBetween(kept[y], cut->toEuclidean(), kept[y].endPoint().toEuclidean()) : std::nullopt;
    if (!cy) {
      ++s;
      continue;
    }
    kept[x] = *cx;
    kept[y] = *cy;
    kept.erase(kept.begin() + static_cast<std::ptrdiff_t>(s));
    any = true;
  }
  return any;
}

void trimCrossedJoints(std::vector<Curve2D>& kept, LoopOrigins* origins)
{
  trimAmong(kept, origins, uncoded(kept, origins));
}

bool joinShortSides(std::vector<Curve2D>& kept, LoopOrigins* origins, bool* endsPaired)
{
  bool any = false;
  joinAmong(kept, origins, &any, endsPaired);
  return any;
}

void mendJoints(std::vector<Curve2D>& kept, LoopOrigins& origins)
{
  // Both ask only the pieces without a code: one pass finds them.
  bool any = false;
  std::vector<std::uint32_t> among = joinAmong(kept, &origins, &any);
  if (any && joinAtCrowdedJoints(kept, origins))
    among = uncoded(kept, &origins);
  if (any && dropLooseTips(kept, origins))
    among = uncoded(kept, &origins);
  trimAmong(kept, &origins, among);
}

bool isSliverLoop(const std::vector<Curve2D>& loop)
{
  if (loop.empty())
    return false;
  double twiceArea = 0.0, perimeter = 0.0;
  QRNReal2D origin{};
  for (std::size_t i = 0; i < loop.size(); ++i) {
    const SegmentEuclidean2D* s = segmentOf(loop[i]);
    if (!s || s->length() > kShortSide * tolerance)
      return false;
    // About the first vertex: the area is a few square tolerances.
    if (i == 0)
      origin = s->startPoint().coord();
    const QRNReal2D a = s->startPoint().coord(), b = s->endPoint().coord();
    twiceArea += (a.x - origin.x) * (b.y - origin.y) - (b.x - origin.x) * (a.y - origin.y);
    perimeter += s->length();
  }
  return std::fabs(twiceArea) < tolerance * perimeter;
}

bool isArcSliverLoop(const std::vector<Curve2D>& loop)
{
  if (loop.size() < 2)
    return false;
  bool arcs = false;
  for (const Curve2D& c : loop) {
    const PlanarCurve view = planarCurveOf(c);
    if (view.arc)
      arcs = true;
    else if (!view.segment)
      return false;
  }
  if (!arcs)
    return false;
  // Samples inside each arc and each longer side: their ends are the loop's
  // joints. A rounded corner's side runs on from its arc as the arcs do.
  constexpr int kSamples = 8;
  for (std::size_t i = 0; i < loop.size(); ++i) {
    const PlanarCurve view = planarCurveOf(loop[i]);
    if (view.segment && view.segment->length() <= kShortSide * tolerance)
      continue;
    for (int k = 1; k < kSamples; ++k) {
      const Point2D p = loop[i].evaluateAt(static_cast<double>(k) / kSamples);
      bool near = false;
      for (std::size_t j = 0; j < loop.size() && !near; ++j)
        near = j != i && loop[j].contains(p);
      if (!near)
        return false;
    }
  }
  return true;
}

namespace {

// Distance from p to the segment from a to b.
double distanceToSide(const QRNReal2D& p, const QRNReal2D& a, const QRNReal2D& b)
{
  const QRNReal2D d = b - a, w = p - a;
  const double squared = d.x * d.x + d.y * d.y;
  const double t = squared > 0.0 ? std::clamp((w.x * d.x + w.y * d.y) / squared, 0.0, 1.0) : 0.0;
  return std::hypot(w.x - t * d.x, w.y - t * d.y);
}

// Distance from p to the arc as a curve: off its circle where p lies across
// the arc from the centre, else to the nearer end.
double distanceToArc(const QRNReal2D& p, const ArcEuclidean2D& arc)
{
  const QRNReal2D w = p - arc.centerPoint().coord();
  const double r = std::hypot(w.x, w.y);
  if (r > 0.0 && arc.parameterAt(PointEuclidean2D(p)) <= 1.0)
    return std::fabs(r - arc.radius());
  const QRNReal2D s = p - arc.startPoint().coord(), e = p - arc.endPoint().coord();
  return std::min(std::hypot(s.x, s.y), std::hypot(e.x, e.y));
}

}  // namespace

bool isTwinRunsLoop(const std::vector<Curve2D>& loop)
{
  // The loop's vertices, the sides between them straight or each along its arc.
  std::vector<QRNReal2D> v;
  std::vector<const ArcEuclidean2D*> arcOf;
  for (const Curve2D& c : loop) {
    const PlanarCurve view = planarCurveOf(c);
    if (view.segment) {
      v.push_back(view.segment->startPoint().coord());
      arcOf.push_back(nullptr);
    } else if (view.polyline) {
      const std::vector<PointEuclidean2D> points = view.polyline->getPoints();
      for (std::size_t k = 0; k + 1 < points.size(); ++k) {
        v.push_back(points[k].coord());
        arcOf.push_back(nullptr);
      }
    } else if (view.arc) {
      v.push_back(view.arc->startPoint().coord());
      arcOf.push_back(view.arc);
    } else {
      return false;
    }
  }
  const std::size_t n = v.size();
  if (n < 3)
    return false;
  // Length along the loop from vertex 0, to each vertex and round to it again.
  std::vector<double> at(n + 1, 0.0);
  for (std::size_t k = 0; k < n; ++k) {
    const QRNReal2D d = v[(k + 1) % n] - v[k];
    at[k + 1] = at[k] + (arcOf[k] ? arcOf[k]->length() : std::hypot(d.x, d.y));
  }
  const double perimeter = at[n], quasi = 10.0 * tolerance;
  const auto along = [&](std::size_t i, std::size_t m) {
    return i + m <= n ? at[i + m] - at[i] : perimeter - at[i] + at[i + m - n];
  };
  // Whether p lies within the quasi bound of the run of k sides from vertex b.
  const auto nearRun = [&](const QRNReal2D& p, std::size_t b, std::size_t k) {
    for (std::size_t t = 0; t < k; ++t) {
      const std::size_t side = (b + t) % n;
      if ((arcOf[side] ? distanceToArc(p, *arcOf[side]) : distanceToSide(p, v[side], v[(side + 1) % n])) <= quasi)
        return true;
    }
    return false;
  };
  // Whether every vertex of the run of m sides from vertex a, and every
  // sample inside its arcs (an arc bows away from its chord), lies within the
  // quasi bound of the run of k sides from vertex b.
  constexpr int kSamples = 8;
  const auto within = [&](std::size_t a, std::size_t m, std::size_t b, std::size_t k) {
    for (std::size_t s = 0; s <= m; ++s) {
      if (!nearRun(v[(a + s) % n], b, k))
        return false;
      const ArcEuclidean2D* arc = s < m ? arcOf[(a + s) % n] : nullptr;
      for (int j = 1; arc && j < kSamples; ++j)
        if (!nearRun(arc->evaluateAt(static_cast<double>(j) / kSamples).coord(), b, k))
          return false;
    }
    return true;
  };
  // Each vertex as one end, the other the vertex nearest half the loop on.
  for (std::size_t i = 0; i < n; ++i) {
    std::size_t m = 1;
    while (m + 1 < n && along(i, m) < 0.5 * perimeter)
      ++m;
    if (m > 1 && 0.5 * perimeter - along(i, m - 1) < along(i, m) - 0.5 * perimeter)
      --m;
    const double first = along(i, m), ratio = first / (perimeter - first);
    if (ratio > 0.95 && ratio < 1.05 && within(i, m, (i + m) % n, n - m) && within((i + m) % n, n - m, i, m))
      return true;
  }
  return false;
}

}  // namespace details
}  // namespace ShapeKernel
}  // namespace QRN
