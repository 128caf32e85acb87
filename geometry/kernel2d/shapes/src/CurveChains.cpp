/*
 * Keeps the two sides of joining curves end to end: a pool of curves still open, and the chain
 * being built from them. Both look up points equal to a given end through buckets while all the
 * ends are of the plane, and fall back to a scan of the whole list once one is not. Buckets are
 * not emptied when a curve is taken or the chain is cut; stale entries are filtered out on reading
 * instead.
 */
#include "CurveChains.h"

#include <algorithm>

namespace QRN {
namespace ShapeKernel {
namespace details {

namespace {

// The ends as handles, or as the plane points they stand for.
bool chainEndIsPlane(const Point2D& p)
{
  return p.isEuclidean();
}
// Only to be called once chainEndIsPlane has answered true. It returns a reference, so p must
// outlive its use.
const PointEuclidean2D& chainPlaneEnd(const Point2D& p)
{
  return p.toEuclidean();
}
bool chainEndIsPlane(const PointEuclidean2D&)
{
  return true;
}
const PointEuclidean2D& chainPlaneEnd(const PointEuclidean2D& p)
{
  return p;
}

}  // namespace

template <class P>
void OpenCurvesOf<P>::reserve(std::size_t n)
{
  m_curves.reserve(n);
  m_starts.reserve(n);
  m_ends.reserve(n);
  m_alive.reserve(n);
  m_buckets.reserve(2 * n);
}

template <class P>
void OpenCurvesOf<P>::add(const Curve2D& c, const P& start, const P& end)
{
  const std::uint32_t id = static_cast<std::uint32_t>(m_curves.size());
  m_curves.push_back(c);
  m_starts.push_back(start);
  m_ends.push_back(end);
  m_alive.push_back(1);
  ++m_left;
  const bool plane = chainEndIsPlane(start) && chainEndIsPlane(end);
  // One end off the plane turns the buckets off for good, since they would no longer hold every
  // curve.
  m_planar = m_planar && plane;
  if (plane) {
    m_buckets.add(id, chainPlaneEnd(start));
    m_buckets.add(id, chainPlaneEnd(end));
  }
}

// Taken curves do not come back, so m_first only moves forward and the skipping is paid for once.
// At least one curve must be left, or the loop has nothing to stop it.
template <class P>
std::size_t OpenCurvesOf<P>::first()
{
  while (!m_alive[m_first])
    ++m_first;
  return m_first;
}

// The curve must still be open, or m_left would count it twice.
template <class P>
void OpenCurvesOf<P>::take(std::size_t i)
{
  m_alive[i] = 0;
  --m_left;
}

// The ids may include curves already taken; meetingAmong drops those. False means that the buckets
// cannot tell, not that nothing ends at E, and ids is then left as it was.
template <class P>
bool OpenCurvesOf<P>::endsAt(const P& E, std::vector<std::uint32_t>& ids) const
{
  if (!m_planar || !chainEndIsPlane(E))
    return false;
  ids.clear();
  m_buckets.equalTo(chainPlaneEnd(E), ids);
  // Mostly one curve, or two: no sort for those.
  if (ids.size() == 2) {
    if (ids[1] < ids[0])
      std::swap(ids[0], ids[1]);
  } else if (ids.size() > 2) {
    std::sort(ids.begin(), ids.end());
  }
  // A closed curve is in the buckets with both ends and can be found twice.
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
  return true;
}

template <class P>
void OpenCurvesOf<P>::meetingAmong(const std::vector<std::uint32_t>& ids, const P& E, bool both,
                                   std::vector<std::pair<std::size_t, bool>>& out) const
{
  out.clear();
  for (const std::uint32_t i : ids)
    if (m_alive[i])
      offer(i, E, both, out);
}

template <class P>
void OpenCurvesOf<P>::meeting(const P& E, bool both, std::vector<std::pair<std::size_t, bool>>& out)
{
  if (endsAt(E, m_found)) {
    meetingAmong(m_found, E, both, out);
    return;
  }
  out.clear();
  for (std::size_t i = m_curves.empty() ? 0 : first(); i < m_curves.size(); ++i)
    if (m_alive[i])
      offer(i, E, both, out);
}

// The flag is true where the curve starts at E and false where it ends there. A closed curve at E
// gives both entries if both is set, else just the one for its start.
template <class P>
void OpenCurvesOf<P>::offer(std::size_t i, const P& E, bool both, std::vector<std::pair<std::size_t, bool>>& out) const
{
  const bool starts = m_starts[i].equals(E);
  if (starts)
    out.emplace_back(i, true);
  if ((both || !starts) && m_ends[i].equals(E))
    out.emplace_back(i, false);
}

template <class P>
void CurveChainOf<P>::reserve(std::size_t n)
{
  m_curves.reserve(n);
  m_starts.reserve(n);
  m_serials.reserve(n);
  m_positionOf.reserve(n);
  m_heldAt.reserve(n);
}

// Each push takes a new serial, under which the buckets know its start, and m_positionOf maps that
// serial to its place in the chain.
template <class P>
void CurveChainOf<P>::push(const Curve2D& c, const P& start)
{
  const std::uint32_t serial = m_serial++;
  m_curves.push_back(c);
  m_starts.push_back(start);
  m_serials.push_back(serial);
  m_heldAt.push_back(kNotHeld);
  m_positionOf.push_back(static_cast<std::uint32_t>(m_curves.size() - 1));
  if (chainEndIsPlane(start)) {
    m_buckets.add(serial, chainPlaneEnd(start));
    m_anyInBuckets = true;
  } else {
    m_planar = false;
  }
}

// For a curve known by its id among the open curves: its start is found through that id, not the
// buckets. One position is kept per id, so an id must not be in the chain twice at once.
template <class P>
void CurveChainOf<P>::pushHeld(const Curve2D& c, const P& start, std::uint32_t held)
{
  const std::uint32_t position = static_cast<std::uint32_t>(m_curves.size());
  m_curves.push_back(c);
  m_starts.push_back(start);
  m_serials.push_back(m_serial);
  // The serial stays unused (no bucket holds it).
  m_positionOf.push_back(position);
  ++m_serial;
  m_heldAt.push_back(held);
  if (m_positionOfHeld.size() <= held)
    m_positionOfHeld.resize(std::max<std::size_t>(held + 1, 2 * m_positionOfHeld.size()), kNotHeld);
  m_positionOfHeld[held] = position;
  m_anyHeld = true;
  m_planar = m_planar && chainEndIsPlane(start);
}

// h must not be above the current length. Serials and the position tables stay as they are, which
// is why startingAt checks what it finds.
template <class P>
void CurveChainOf<P>::cut(std::size_t h)
{
  m_curves.resize(h);
  m_starts.resize(h);
  m_serials.resize(h);
  m_heldAt.resize(h);
}

template <class P>
std::vector<Curve2D> CurveChainOf<P>::from(std::size_t h) const
{
  return std::vector<Curve2D>(m_curves.begin() + static_cast<std::ptrdiff_t>(h), m_curves.end());
}

// Positions come out latest first on both paths. Once a held curve has been pushed, the quick path
// needs held, the ids endsAt gave for this same E; without it the whole chain is scanned.
template <class P>
void CurveChainOf<P>::startingAt(const P& E, std::vector<std::size_t>& out, const std::vector<std::uint32_t>* held)
{
  out.clear();
  if (m_planar && chainEndIsPlane(E) && (held || !m_anyHeld)) {
    m_found.clear();
    if (m_anyInBuckets)
      m_buckets.equalTo(chainPlaneEnd(E), m_found);
    for (const std::uint32_t serial : m_found) {
      const std::size_t at = m_positionOf[serial];
      // Rejects starts that were cut off. After three pushes, cut(1) and one more push, serial 1
      // still maps to position 1, but serial 3 stands there now.
      if (at < m_curves.size() && m_serials[at] == serial)
        out.push_back(at);
    }
    // A held start equal to E is one of its curve's ends, which the open
    // curves found equal to E.
    if (held)
      for (const std::uint32_t i : *held) {
        const std::size_t at = i < m_positionOfHeld.size() ? m_positionOfHeld[i] : kNotHeld;
        // The id may have been cut off and its place reused, and it may have been found by its
        // other end, so both the id and the start are tested.
        if (at < m_curves.size() && m_heldAt[at] == i && chainPlaneEnd(m_starts[at]).equals(chainPlaneEnd(E)))
          out.push_back(at);
      }
    if (out.size() > 1)
      std::sort(out.rbegin(), out.rend());
    return;
  }
  for (std::size_t h = m_curves.size(); h-- > 0;)
    if (m_starts[h].equals(E))
      out.push_back(h);
}

// The template bodies are in this source file, so each point type in use must be instantiated
// here.
template class OpenCurvesOf<Point2D>;
template class OpenCurvesOf<PointEuclidean2D>;
template class CurveChainOf<Point2D>;
template class CurveChainOf<PointEuclidean2D>;

}  // namespace details
}  // namespace ShapeKernel
}  // namespace QRN
