// The region operations of simple shapes and the loop reconstruction they end in.
#include <ShapeKernel/ShapeFunctions.h>

#include <ShapeKernel/GeometricException.h>
#include <ShapeKernel/Line2D.h>
#include <ShapeKernel/SegmentEuclidean2D.h>
#include <ShapeKernel/Shape2D.h>
#include <ShapeKernel/WholeTurns.h>

#include "ArrangementPieces.h"
#include "LoopEnds.h"
#include "LoopWalk.h"
#include "PlaneSweep.h"
#include "ResultLoops.h"
#include "ShortSideJoints.h"
#include "SideTests.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>
#include <optional>

namespace QRN {
namespace ShapeKernel {

namespace {

// The pieces an operation keeps, with where each comes from (origins, beside
// them); keep(left, right) asked of each piece inline.
template <class Keep>
std::vector<Curve2D> keptPieces(const Shape2D& a, const Shape2D& b, const Keep& keep, details::LoopOrigins& origins)
{
  std::vector<Curve2D> pieces;
  std::vector<std::pair<int, int>> labels;
  details::classifyBoundaryPieces(a, b, pieces, labels, &origins);
  // The kept ones moved to the front, in their order.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < pieces.size(); ++i)
    if (labels[i].first >= 0 && keep(labels[i].first, labels[i].second)) {
      origins.code[kept] = origins.code[i];
      origins.apart[kept] = origins.apart[i];
      if (kept != i)
        pieces[kept] = std::move(pieces[i]);
      ++kept;
    }
  pieces.resize(kept);
  origins.code.resize(kept);
  origins.apart.resize(kept);
  details::mendJoints(pieces, origins);
  return pieces;
}

bool sameObject(const Curve2D& a, const Curve2D& b)
{
  return a.implementation() && a.implementation() == b.implementation();
}

// A point of the candidate just past the junction, to tell its side of travel.
Point2D candidateSamplePoint(const Curve2D& c, const Line2D& T, const Line2D& Tc, double tol)
{
  try {
    std::vector<std::pair<double, Point2D>> ahead;
    for (const Point2D& p : c.intersect(T)) {
      const double s = T.parameterAt(p);
      if (s >= -tol)
        ahead.emplace_back(s, p);
    }
    if (ahead.size() >= 2) {
      std::stable_sort(ahead.begin(), ahead.end(),
                       [](const auto& x, const auto& y) { return x.first < y.first; });
      const std::vector<Curve2D> pieces = c.split({ahead[0].second, ahead[1].second});
      return pieces.front().midPoint();
    }
    return c.midPoint();
  } catch (...) {
    return c.projectPoint(Tc.move(15.0 * tol).origin());
  }
}

}  // namespace

details::LoopCandidate details::chooseNextLoopCurve(const std::vector<details::LoopCandidate>& candidates,
                                                    const std::vector<Curve2D>& chain, double tol, bool leftmost)
{
  if (candidates.size() == 1)
    return candidates.front();
  const Curve2D& L = chain.back();
  const Point2D E = L.endPoint();
  const Line2D T = L.tangent(E);
  const double a0 = T.rotate(180.0).azimuth();
  struct Record
  {
    double angle;
    std::size_t k;
    int side;
    double dist;
  };
  std::vector<Record> records;
  for (std::size_t k = 0; k < candidates.size(); ++k) {
    const Curve2D& candidate = candidates[k].curve;
    if (sameObject(L, candidate) || L.equals(candidate))
      continue;
    const Curve2D c = candidates[k].forward ? candidate : candidate.inverse();
    const Line2D Tc = c.tangent(E);
    const Point2D s = candidateSamplePoint(c, T, Tc, tol);
    double angle = Tc.azimuth() - a0;
    angle = dropWholeTurns(angle, 360.0);
    while (angle < 0.0)
      angle += 360.0;
    while (angle >= 360.0)
      angle -= 360.0;
    records.push_back({angle, k, T.getPointSide(s), s.distance(T.projectPoint(s))});
  }
  if (records.empty())
    throw QRN::EXCEPTION::InvalidIntersection();
  std::stable_sort(records.begin(), records.end(), [leftmost](const Record& x, const Record& y) {
    if (x.side != y.side)
      return leftmost ? x.side > y.side : x.side < y.side;
    if (x.angle != y.angle)
      return leftmost ? x.angle < y.angle : x.angle > y.angle;
    return leftmost ? x.dist < y.dist : x.dist > y.dist;
  });
  return candidates[records.front().k];
}

namespace {

using details::LoopCandidate;

// A loop or a chain that would not become a shape.
struct LoopFailure
{
};

// The shape of a loop its check has just passed.
Shape2D shapeOfChecked(details::CheckedLoop& loop)
{
  try {
    return loop.shape();
  } catch (const QRN::EXCEPTION::Exception&) {
    throw LoopFailure();
  }
}

using details::LoopCheck;

// What Shape2D(curves, true, true) makes of a loop, the curves taken over
// instead of copied; none for a sliver.
std::optional<Shape2D> shapeOf(details::CheckedLoop& loop)
{
  try {
    return details::resultShape(loop);
  } catch (const QRN::EXCEPTION::Exception&) {
    throw LoopFailure();
  }
}

// The chain being walked: the open curve at each position, used forward or
// reversed, with its start; where a curve sits while it is there. No handle is
// held for an open curve used forward or for a straight one turned round: the
// loop closing there is given the open curve's own handle, its inverse, or, for
// plane segments alone, the segments by value.
class LoopChain
{
public:
  // origins: where each open curve comes from, or none.
  LoopChain(const details::LoopEnds& ends, const details::LoopOrigins* origins)
    : m_ends(ends), m_positionOf(ends.size(), 0), m_planar(ends.planar()), m_origins(origins)
  {
    reserve(ends.size());
  }

  std::size_t size() const { return m_ids.size(); }
  bool empty() const { return m_ids.empty(); }
  // The curve at position h as the chain runs.
  Curve2D curve(std::size_t h) const
  {
    if (m_turned[h] != kNone)
      return m_extra[m_turned[h]];
    const Curve2D& c = m_ends.curve(m_ids[h]);
    return m_forward[h] ? c : c.inverse();
  }
  Curve2D back() const { return curve(size() - 1); }
  std::uint32_t backId() const { return m_ids.back(); }
  bool backForward() const { return m_forward.back() != 0; }
  bool isForward(std::size_t h) const { return m_forward[h] != 0; }
  // Whether the curve at h starts at E, by the kernel's point equality.
  bool startsAt(std::size_t h, const Point2D& E) const
  {
    return m_planar ? m_planeStarts[h].equals(E.toEuclidean()) : m_starts[h].equals(E);
  }
  // Only where the chain is in the plane.
  bool startsAt(std::size_t h, const PointEuclidean2D& E) const { return m_planeStarts[h].equals(E); }

  // Open curve id, used forward or (a straight one) reversed, starting at
  // `start`, a point of the plane where the chain is.
  void push(std::uint32_t id, bool forward, const PointEuclidean2D& start)
  {
    m_planeStarts.push_back(start);
    place(id, forward, kNone);
  }
  void push(std::uint32_t id, bool forward, const Point2D& start)
  {
    if (m_planar)
      m_planeStarts.push_back(start.toEuclidean());
    else
      m_starts.push_back(start);
    place(id, forward, kNone);
  }
  // Open curve id turned round as `turned`.
  void pushTurned(std::uint32_t id, const Curve2D& turned, const Point2D& start)
  {
    m_extra.push_back(turned);
    if (m_planar)
      m_planeStarts.push_back(start.toEuclidean());
    else
      m_starts.push_back(start);
    place(id, false, static_cast<std::uint32_t>(m_extra.size() - 1));
  }
  // The position of open curve id, or size() when it is not in the chain.
  std::size_t positionOf(std::uint32_t id) const
  {
    const std::size_t h = m_positionOf[id];
    return h < m_ids.size() && m_ids[h] == id ? h : m_ids.size();
  }
  // Where the curves at positions h .. size() - 1 come from: none where no
  // open curve had an origin or the loop is too short to gain by them.
  std::unique_ptr<const details::LoopOrigins> loopOrigins(std::size_t h) const
  {
    if (!m_origins || m_ids.size() - h <= 2 * details::kSweepRun)
      return nullptr;
    auto o = std::make_unique<details::LoopOrigins>();
    o->sizes = m_origins->sizes;
    o->code.resize(m_ids.size() - h);
    // A curve taken reversed is not the one its loop's check passed.
    for (std::size_t k = h; k < m_ids.size(); ++k)
      o->code[k - h] = m_forward[k] ? m_origins->code[m_ids[k]] : 0u;
    return o;
  }
  // The loop of positions h .. size() - 1, with where its curves come from:
  // plane segments alone by value, else the curves.
  void loopFrom(std::size_t h, std::optional<details::CheckedLoop>& loop) const
  {
    std::unique_ptr<const details::LoopOrigins> origins = loopOrigins(h);
    if (segmentsFrom(h))
      loop.emplace(segments(h), std::move(origins));
    else
      loop.emplace(curves(h), std::move(origins));
  }
  // Positions h .. size() - 1 leave the chain.
  void cut(std::size_t h)
  {
    if (m_planar)
      m_planeStarts.resize(h);
    else
      m_starts.resize(h);
    m_ids.resize(h);
    m_forward.resize(h);
    m_turned.resize(h);
    if (h == 0)
      m_extra.clear();
  }

private:
  static constexpr std::uint32_t kNone = static_cast<std::uint32_t>(-1);

  bool segmentsFrom(std::size_t h) const
  {
    for (std::size_t k = h; k < m_ids.size(); ++k)
      if (!m_ends.segment(m_ids[k]))
        return false;
    return true;
  }
  std::vector<SegmentEuclidean2D> segments(std::size_t h) const
  {
    std::vector<SegmentEuclidean2D> loop;
    loop.reserve(m_ids.size() - h);
    for (std::size_t k = h; k < m_ids.size(); ++k) {
      const SegmentEuclidean2D& s = *m_ends.segment(m_ids[k]);
      if (m_forward[k])
        loop.push_back(s);
      else
        loop.push_back(s.inverse());
    }
    return loop;
  }
  std::vector<Curve2D> curves(std::size_t h) const
  {
    std::vector<Curve2D> loop;
    loop.reserve(m_ids.size() - h);
    for (std::size_t k = h; k < m_ids.size(); ++k)
      loop.push_back(curve(k));
    return loop;
  }
  void place(std::uint32_t id, bool forward, std::uint32_t turned)
  {
    m_positionOf[id] = static_cast<std::uint32_t>(m_ids.size());
    m_ids.push_back(id);
    m_forward.push_back(forward ? 1 : 0);
    m_turned.push_back(turned);
  }
  void reserve(std::size_t n)
  {
    if (m_planar)
      m_planeStarts.reserve(n);
    else
      m_starts.reserve(n);
    m_ids.reserve(n);
    m_forward.reserve(n);
    m_turned.reserve(n);
  }

  const details::LoopEnds& m_ends;
  std::vector<Point2D> m_starts;
  std::vector<PointEuclidean2D> m_planeStarts;
  std::vector<std::uint32_t> m_ids;
  std::vector<char> m_forward;
  // Per position, the index in m_extra of the turned handle, or kNone.
  std::vector<std::uint32_t> m_turned;
  std::vector<Curve2D> m_extra;
  std::vector<std::uint32_t> m_positionOf;
  bool m_planar;
  const details::LoopOrigins* m_origins;
};

// The plane segment open curve i is, read from the checked loop it comes from
// where it is that loop's own handle (its object not looked at); else null.
const SegmentEuclidean2D* ownSegment(const details::LoopOrigins& origins, std::size_t i, const Curve2D& c)
{
  const std::uint32_t code = origins.code[i], l = code >> details::LoopOrigins::kShift;
  if (l == 0 || !origins.segments[l])
    return nullptr;
  const std::uint32_t k = code & details::LoopOrigins::kIndex;
  return (*origins.handles[l])[k].implementation() == c.implementation() ? &(*origins.segments[l])[k] : nullptr;
}

// The loop walk over the open curves: at each chain end E, the loops closing
// there, then the curves meeting E. Where the chain's last curve was taken
// forward and ends at a plain joint (the next open curve starts there and no
// other end comes near), the only curve that can start or end at E is that next
// one: the walk goes on with it (or closes on it) without asking the table.
class LoopWalk
{
public:
  // origins, when given: where each input curve comes from.
  LoopWalk(const std::vector<Curve2D>& input, std::vector<Shape2D>& result, const details::LoopOrigins* origins)
    : m_result(result)
  {
    m_ends.reserve(input.size());
    // Per open curve: one of an operand's own sides, far from the other operand.
    std::vector<char> farOwn;
    if (origins) {
      m_origins.sizes = origins->sizes;
      m_origins.code.reserve(input.size());
      farOwn.reserve(input.size());
    }
    for (std::size_t i = 0; i < input.size(); ++i) {
      const Curve2D& c = input[i];
      const SegmentEuclidean2D* own = origins ? ownSegment(*origins, i, c) : nullptr;
      if (!(own ? m_ends.add(c, *own) : m_ends.add(c))) {
        result.push_back(Shape2D(std::vector<Curve2D>{c}, false, true));
      } else if (origins) {
        m_origins.code.push_back(origins->code[i]);
        farOwn.push_back(own && i < origins->apart.size() && origins->apart[i]);
      }
    }
    m_hasOrigins = origins != nullptr;
    if (origins)
      m_ends.finish(details::knownPlainJoints(m_ends, m_origins.code, farOwn, origins->separation));
    else
      m_ends.finish();
    m_alive.assign(m_ends.size(), 1);
    m_left = m_ends.size();
    m_plain = m_ends.plainJoints();
  }

  bool empty() const { return m_left == 0; }
  std::size_t size() const { return m_ends.size(); }

  void run(bool leftmost, bool strict);

private:
  std::size_t first()
  {
    while (!m_alive[m_first])
      ++m_first;
    return m_first;
  }
  void take(LoopChain& chain, std::size_t i, bool forward)
  {
    if (forward && m_ends.planar())
      chain.push(static_cast<std::uint32_t>(i), true, m_ends.planeStart(i));
    else
      takeOtherwise(chain, i, forward);
    m_alive[i] = 0;
    --m_left;
  }
  // Kept apart from take(), whose plane path stays inline where the walk goes on.
  __attribute__((noinline)) void takeOtherwise(LoopChain& chain, std::size_t i, bool forward)
  {
    if (forward) {
      chain.push(static_cast<std::uint32_t>(i), true, m_ends.start(i));
    } else if (m_ends.planar() && m_ends.straight(i)) {
      // A segment or polyline turned round starts at the very point it ended.
      chain.push(static_cast<std::uint32_t>(i), false, m_ends.planeEnd(i));
    } else {
      const Curve2D turned = m_ends.curve(i).inverse();
      chain.pushTurned(static_cast<std::uint32_t>(i), turned, turned.startPoint());
    }
  }
  // Whether E is exactly the joint after curve j, a plain one: both its ends
  // hold E's coordinates, so the ends near E are the ends near that joint,
  // those two alone.
  template <class P>
  bool atPlainJoint(const P& E, std::size_t j) const
  {
    if (!m_plain[j] || !isPlane(E))
      return false;
    const PointEuclidean2D e = planeOf(E);
    const PointEuclidean2D &end = m_ends.planeEnd(j), &next = m_ends.planeStart(j + 1);
    return e.x() == next.x() && e.y() == next.y() && end.x() == next.x() && end.y() == next.y();
  }
  // The ids of the ends near E: at a plain joint j (E exactly on it) the
  // joint's two ends, else the table's answer.
  template <class P>
  void endsNear(const P& E, std::size_t joint, std::vector<std::uint32_t>& out) const
  {
    if (joint == kNoJoint) {
      m_ends.near(planeOf(E), out);
      return;
    }
    out.assign({static_cast<std::uint32_t>(2 * joint + 1), static_cast<std::uint32_t>(2 * joint + 2)});
  }
  // The chain positions whose start equals E, from the last down.
  template <class P>
  void startingAt(const LoopChain& chain, const P& E, std::size_t joint, std::vector<std::size_t>& out)
  {
    out.clear();
    if (m_ends.planar() && isPlane(E)) {
      endsNear(E, joint, m_found);
      for (const std::uint32_t id : m_found) {
        const std::size_t h = chain.positionOf(id / 2);
        if (h < chain.size() && chain.startsAt(h, E))
          out.push_back(h);
      }
      std::sort(out.rbegin(), out.rend());
      out.erase(std::unique(out.begin(), out.end()), out.end());
      return;
    }
    for (std::size_t h = chain.size(); h-- > 0;)
      if (chain.startsAt(h, E))
        out.push_back(h);
  }
  // The open curves left meeting E in list order: (index, true) for one
  // starting at E, else (index, false) for one ending there.
  template <class P>
  void meeting(const P& E, std::size_t joint, std::vector<std::pair<std::size_t, bool>>& out)
  {
    out.clear();
    m_curvesFound.clear();
    if (m_ends.planar() && isPlane(E)) {
      endsNear(E, joint, m_found);
      for (const std::uint32_t id : m_found)
        m_curvesFound.push_back(id / 2);
      std::sort(m_curvesFound.begin(), m_curvesFound.end());
      m_curvesFound.erase(std::unique(m_curvesFound.begin(), m_curvesFound.end()), m_curvesFound.end());
    } else {
      for (std::size_t i = first(); i < m_ends.size(); ++i)
        m_curvesFound.push_back(static_cast<std::uint32_t>(i));
    }
    for (const std::uint32_t i : m_curvesFound) {
      if (!m_alive[i])
        continue;
      if (m_ends.startsAt(i, E))
        out.emplace_back(i, true);
      else if (m_ends.endsAt(i, E))
        out.emplace_back(i, false);
    }
  }

  static constexpr std::size_t kNoJoint = static_cast<std::size_t>(-1);

  // A chain end asked about: a handle, or a plane point where the ends are.
  static bool isPlane(const Point2D& p) { return p.isEuclidean(); }
  static bool isPlane(const PointEuclidean2D&) { return true; }
  static PointEuclidean2D planeOf(const Point2D& p) { return p.toEuclidean(); }
  static const PointEuclidean2D& planeOf(const PointEuclidean2D& p) { return p; }

  std::vector<Shape2D>& m_result;
  details::LoopEnds m_ends;
  std::vector<char> m_alive, m_plain;
  std::size_t m_first = 0, m_left = 0;
  std::vector<std::uint32_t> m_found, m_curvesFound;
  // Per open curve, where it comes from (where given).
  details::LoopOrigins m_origins;
  bool m_hasOrigins = false;
};

void LoopWalk::run(bool leftmost, bool strict)
{
  LoopChain chain(m_ends, m_hasOrigins ? &m_origins : nullptr);
  take(chain, first(), true);
  const double tol = details::metricTolerance(m_ends.curve(chain.backId()));
  std::vector<std::size_t> closing;
  std::vector<std::pair<std::size_t, bool>> meeting;
  while (m_left > 0) {
    // A plain joint: the chain ends where the next curve starts, at a point
    // no other end equals; a loop closes there only on that curve, forward.
    const std::size_t k = chain.backId();
    const bool plain = chain.backForward() && m_plain[k];
    // That curve still open: no loop closes here, the chain goes on with it.
    if (plain && m_alive[k + 1]) {
      take(chain, k + 1, true);
      continue;
    }
    // The chain's end point, made only where the joint is not plain (an empty
    // point handle costs as much as one); a segment's or polyline's end in the
    // plane is the one the ends table holds (a turned one's, its start): no
    // handle made.
    std::optional<Point2D> E;
    std::optional<PointEuclidean2D> planeE;
    if (!plain) {
      if (m_ends.planar() && m_ends.straight(k))
        planeE = chain.backForward() ? m_ends.planeEnd(k) : m_ends.planeStart(k);
      else
        E.emplace(chain.back().endPoint());
    }
    // Taken reversed, the chain ends at the start of curve k, perhaps exactly
    // on the plain joint after curve k - 1.
    const std::size_t joint =
      !plain && !chain.backForward() && k > 0 && (planeE ? atPlainJoint(*planeE, k - 1) : atPlainJoint(*E, k - 1))
        ? k - 1
        : kNoJoint;
    if (plain) {
      closing.clear();
      if (!m_alive[k + 1]) {
        const std::size_t h = chain.positionOf(static_cast<std::uint32_t>(k + 1));
        if (h < chain.size() && chain.isForward(h))
          closing.push_back(h);
      }
    } else if (planeE) {
      startingAt(chain, *planeE, joint, closing);
    } else {
      startingAt(chain, *E, joint, closing);
    }
    bool restarted = false;
    // Every loop that closes at E, the one started last first.
    for (const std::size_t h : closing) {
      if (h >= chain.size())
        continue;
      std::optional<details::CheckedLoop> loop;
      chain.loopFrom(h, loop);
      chain.cut(h);
      const LoopCheck check = details::checkResultLoop(*loop);
      if (check == LoopCheck::refused)
        throw QRN::EXCEPTION::InvalidGeometry();
      if (check == LoopCheck::passed) {
        try {
          m_result.push_back(shapeOfChecked(*loop));
        } catch (const LoopFailure&) {
          if (!leftmost || strict)
            throw;
        }
      }
      if (chain.empty()) {
        if (m_left == 0)
          return;
        take(chain, first(), true);
        restarted = true;
        break;
      }
    }
    if (restarted)
      continue;
    if (plain) {
      meeting.clear();
      if (m_alive[k + 1])
        meeting.emplace_back(k + 1, true);
    } else if (planeE) {
      this->meeting(*planeE, joint, meeting);
    } else {
      this->meeting(*E, joint, meeting);
    }
    if (!meeting.empty()) {
      if (meeting.size() == 1) {
        take(chain, meeting.front().first, meeting.front().second);
        continue;
      }
      std::vector<LoopCandidate> candidates;
      candidates.reserve(meeting.size());
      for (const auto& m : meeting)
        candidates.push_back({m_ends.curve(m.first), m.second});
      // The choice looks at the chain's last curve alone.
      const LoopCandidate chosen = details::chooseNextLoopCurve(candidates, {chain.back()}, tol, leftmost);
      // The first candidate holding the chosen curve object the same way.
      for (std::size_t c = 0; c < candidates.size(); ++c)
        if (sameObject(candidates[c].curve, chosen.curve) && candidates[c].forward == chosen.forward) {
          take(chain, meeting[c].first, chosen.forward);
          break;
        }
      continue;
    }
    if (strict)
      throw QRN::EXCEPTION::InvalidIntersection();
    chain.cut(0);
    if (m_left == 0)
      return;
    take(chain, first(), true);
  }
  try {
    std::optional<details::CheckedLoop> loop;
    chain.loopFrom(0, loop);
    if (std::optional<Shape2D> shape = shapeOf(*loop))
      m_result.push_back(std::move(*shape));
  } catch (const LoopFailure&) {
    if (!leftmost || strict)
      throw;
  }
}

std::vector<Shape2D> reconstruct(const std::vector<Curve2D>& input, bool leftmost, bool strict,
                                 const details::LoopOrigins* origins = nullptr)
{
  std::vector<Shape2D> result;
  LoopWalk walk(input, result, origins);
  if (!walk.empty())
    walk.run(leftmost, strict);
  return result;
}

// reconstructBoundaries2 of curves whose origins are known.
std::vector<Shape2D> reconstructKnown(const std::vector<Curve2D>& curves, bool leftmost, bool strict,
                                      const details::LoopOrigins* origins)
{
  if (curves.empty())
    return {};
  try {
    return reconstruct(curves, leftmost, strict, origins);
  } catch (const LoopFailure&) {
    if (!leftmost)
      return reconstructKnown(curves, true, strict, origins);
    throw QRN::EXCEPTION::InvalidGeometry();
  }
}

// reconstructBoundaries of the pieces an operation kept.
std::vector<Shape2D> reconstructKept(const std::vector<Curve2D>& kept, const details::LoopOrigins& origins,
                                     bool leftmost)
{
  return reconstructKnown(kept, leftmost, true, &origins);
}

}  // namespace

std::vector<Shape2D> reconstructBoundaries2(const std::vector<Curve2D>& curves, bool leftmost, bool strict)
{
  return reconstructKnown(curves, leftmost, strict, nullptr);
}

std::vector<Shape2D> reconstructBoundaries(const std::vector<Curve2D>& curves, bool leftmost)
{
  return reconstructBoundaries2(curves, leftmost, true);
}

std::vector<Shape2D> unionShapeNoEx(const Shape2D& a, const Shape2D& b)
{
  details::LoopOrigins origins;
  const std::vector<Curve2D> kept = keptPieces(a, b, [](int, int right) { return right == 0; }, origins);
  return kept.empty() ? std::vector<Shape2D>() : reconstructKept(kept, origins, false);
}

std::vector<Shape2D> intersectNoEx(const Shape2D& a, const Shape2D& b)
{
  details::LoopOrigins origins;
  const std::vector<Curve2D> kept =
    keptPieces(a, b, [](int left, int right) { return left == 3 || right == 3; }, origins);
  return kept.empty() ? std::vector<Shape2D>() : reconstructKept(kept, origins, true);
}

std::vector<Shape2D> differenceNoEx(const Shape2D& a, const Shape2D& b)
{
  details::LoopOrigins origins;
  const std::vector<Curve2D> kept =
    keptPieces(a, b, [](int left, int right) { return left == 1 || right == 1; }, origins);
  if (kept.empty())
    return {};
  const std::vector<Shape2D> loops = reconstructKept(kept, origins, true);
  if (loops.size() < 2)
    return loops;
  // A simple shape has no hole: a loop lying inside another result is left
  // out, so a minus a shape strictly inside it is a alone (complex shapes
  // keep holes). The others keep their order. A loop is inside another when
  // every vertex is, its polylines' vertices too: the loops come out of the
  // straight-run repair as one polyline, whose start point alone may lie on a
  // loop it only touches. Every curve's midpoint too: a loop of one arc has
  // a single vertex, which may lie on a loop it only touches.
  // A loop asked once reads its boundary for that question alone; asked
  // again, it is prepared (the same answers).
  std::vector<char> asked(loops.size(), 0);
  const auto contains = [&](std::size_t j, const Point2D& p) {
    if (asked[j])
      return loops[j].contains(p);
    asked[j] = 1;
    return details::containsOnce(loops[j], p);
  };
  std::vector<Shape2D> kept2;
  for (std::size_t i = 0; i < loops.size(); ++i) {
    bool nested = false;
    for (std::size_t j = 0; j < loops.size() && !nested; ++j) {
      if (i == j)
        continue;
      bool inside = true;
      for (const Curve2D& c : loops[i].getBoundary()) {
        inside = inside && contains(j, c.startPoint());
        if (inside && c.isPolyLine())
          for (const Point2D& v : c.toPolyLine().getPoints())
            inside = inside && contains(j, v);
        inside = inside && contains(j, c.midPoint());
      }
      nested = inside;
    }
    if (!nested)
      kept2.push_back(loops[i]);
  }
  return kept2;
}

Shape2D unionShape(const Shape2D& a, const Shape2D& b)
{
  const std::vector<Shape2D> r = unionShapeNoEx(a, b);
  if (r.size() != 1)
    throw QRN::EXCEPTION::InvalidGeometry();
  return r.front();
}

std::vector<Shape2D> intersect(const Shape2D& a, const Shape2D& b)
{
  std::vector<Shape2D> r = intersectNoEx(a, b);
  if (r.empty())
    throw QRN::EXCEPTION::EmptyIntersection();
  return r;
}

std::vector<Shape2D> difference(const Shape2D& a, const Shape2D& b)
{
  std::vector<Shape2D> r = differenceNoEx(a, b);
  if (r.empty())
    throw QRN::EXCEPTION::InvalidGeometry();
  return r;
}

std::vector<Shape2D> unionShape(const std::vector<Shape2D>& shapes)
{
  std::vector<Shape2D> v = shapes;
  if (v.size() <= 1)
    return v;
  for (std::size_t i = 0; i < v.size(); ++i) {
    for (std::size_t j = i + 1; j < v.size();) {
      const std::vector<Shape2D> r = unionShapeNoEx(v[i], v[j]);
      if (r.size() == 1) {
        v[i] = r.front();
        v.erase(v.begin() + static_cast<std::ptrdiff_t>(j));
        j = i + 1;
      } else {
        ++j;
      }
    }
  }
  return v;
}

Shape2D unionInSingleShape(const std::vector<Shape2D>& shapes)
{
  if (shapes.empty())
    return Shape2D();
  if (shapes.size() == 1)
    return shapes.front();
  std::vector<Curve2D> pieces;
  details::PieceLabels labels;
  details::unionPieces(shapes, pieces, labels);
  std::vector<Curve2D> kept;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const auto it = labels.find(static_cast<int>(i));
    if (it != labels.end() && it->second.second == 0)
      kept.push_back(pieces[i]);
  }
  if (kept.empty())
    return Shape2D();
  const std::vector<Shape2D> r = reconstructBoundaries(kept, false);
  if (r.size() != 1)
    throw QRN::EXCEPTION::InvalidGeometry();
  return r.front();
}

}  // namespace ShapeKernel
}  // namespace QRN
