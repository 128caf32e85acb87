// Joints of short sides in the kept pieces of a Boolean result.
#include "ShortSideJoints.h"

#include <ShapeKernel/Settings.h>

#include "PlanarCurves.h"
#include "PlaneSweep.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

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

// Each kept piece's ends by x, for the pieces meeting at a point.
class SegmentEnds
{
public:
  explicit SegmentEnds(const std::vector<Curve2D>& kept)
  {
    for (std::size_t i = 0; i < kept.size(); ++i) {
      const auto index = static_cast<std::uint32_t>(i);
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

  // The one piece starting (start) or ending at p where exactly one starts
  // and one ends there; none otherwise.
  std::uint32_t only(const PointEuclidean2D& p, bool start) const
  {
    std::uint32_t found = kNone;
    int starts = 0, ends = 0;
    const double x = p.coord().x;
    auto it = std::lower_bound(m_ends.begin(), m_ends.end(), x - 2.0 * tolerance,
                               [](const End& e, double v) { return e.x < v; });
    for (; it != m_ends.end() && it->x <= x + 2.0 * tolerance; ++it)
      if (it->point.equals(p)) {
        ++(it->start ? starts : ends);
        if (it->start == start)
          found = it->index;
      }
    return starts == 1 && ends == 1 ? found : kNone;
  }

private:
  struct End
  {
    double x;
    std::uint32_t index;
    bool start;
    PointEuclidean2D point;
  };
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

// A joined piece is no longer an operand's own side.
void forget(LoopOrigins& origins, std::size_t i)
{
  origins.code[i] = 0;
  origins.apart[i] = 0;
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
      done = overlie(sa, sm) && joined(sa.startPoint(), j0, j1, kept[a]);
      if (done && origins)
        forget(*origins, a);
    }
  if (!done && ends.only(j1, false) == m)
    if (const std::uint32_t c = ends.only(j1, true); c != kNone && c != m && segmentOf(kept[c])) {
      const SegmentEuclidean2D sc = *segmentOf(kept[c]);
      done = overlie(sm, sc) && joined(j0, j1, sc.endPoint(), kept[c]);
      if (done && origins)
        forget(*origins, c);
    }
  if (done) {
    kept.erase(kept.begin() + static_cast<std::ptrdiff_t>(m));
    if (origins) {
      origins->code.erase(origins->code.begin() + static_cast<std::ptrdiff_t>(m));
      origins->apart.erase(origins->apart.begin() + static_cast<std::ptrdiff_t>(m));
    }
  }
  return done;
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

void dropPointArcs(std::vector<Curve2D>& kept, LoopOrigins* origins)
{
  std::size_t to = 0;
  for (std::size_t i = 0; i < kept.size(); ++i) {
    if ((!origins || origins->code[i] == 0) && pointArc(planarCurveOf(kept[i]).arc))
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

}  // namespace

void joinShortSides(std::vector<Curve2D>& kept, LoopOrigins* origins)
{
  const double shortSide = kShortSide * tolerance;
  // An operand's own side, uncut (a code), is asked as a neighbour only: the
  // walk reads it from the operand, and most pieces of large operands are such.
  const auto isShort = [&](std::size_t i) {
    if (origins && origins->code[i] != 0)
      return false;
    const SegmentEuclidean2D* s = segmentOf(kept[i]);
    return s && s->length() <= shortSide;
  };
  // One look at each piece: a short side, or an arc piece whose ends are one
  // point (it goes where other pieces are left).
  bool any = false, points = false;
  for (std::size_t i = 0; i < kept.size(); ++i) {
    if (origins && origins->code[i] != 0)
      continue;
    const PlanarCurve view = planarCurveOf(kept[i]);
    if (view.segment)
      any = any || view.segment->length() <= shortSide;
    else
      points = points || pointArc(view.arc);
  }
  if (points && kept.size() > 1) {
    dropPointArcs(kept, origins);
    for (std::size_t i = 0; i < kept.size() && !any; ++i)
      any = isShort(i);
  }
  if (!any)
    return;
  // One mend at a time, the ends read again after it: each drops a piece.
  for (bool mended = true; mended;) {
    mended = false;
    const SegmentEnds ends(kept);
    if (!ends.planar())
      return;
    for (std::size_t m = 0; m < kept.size() && !mended; ++m)
      mended = isShort(m) && mendAt(kept, origins, ends, m);
  }
}

}  // namespace details
}  // namespace ShapeKernel
}  // namespace QRN
