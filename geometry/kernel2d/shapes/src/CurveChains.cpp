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
  m_planar = m_planar && plane;
  if (plane) {
    m_buckets.add(id, chainPlaneEnd(start));
    m_buckets.add(id, chainPlaneEnd(end));
  }
}

template <class P>
std::size_t OpenCurvesOf<P>::first()
{
  while (!m_alive[m_first])
    ++m_first;
  return m_first;
}

template <class P>
void OpenCurvesOf<P>::take(std::size_t i)
{
  m_alive[i] = 0;
  --m_left;
}

template <class P>
void OpenCurvesOf<P>::meeting(const P& E, bool both, std::vector<std::pair<std::size_t, bool>>& out)
{
  out.clear();
  if (m_planar && chainEndIsPlane(E)) {
    m_found.clear();
    m_buckets.equalTo(chainPlaneEnd(E), m_found);
    // Mostly one curve, or two: no sort for those.
    if (m_found.size() == 2) {
      if (m_found[1] < m_found[0])
        std::swap(m_found[0], m_found[1]);
    } else if (m_found.size() > 2) {
      std::sort(m_found.begin(), m_found.end());
    }
    m_found.erase(std::unique(m_found.begin(), m_found.end()), m_found.end());
    for (const std::uint32_t i : m_found)
      if (m_alive[i])
        offer(i, E, both, out);
    return;
  }
  for (std::size_t i = m_curves.empty() ? 0 : first(); i < m_curves.size(); ++i)
    if (m_alive[i])
      offer(i, E, both, out);
}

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
  m_buckets.reserve(n);
}

template <class P>
void CurveChainOf<P>::push(const Curve2D& c, const P& start)
{
  const std::uint32_t serial = m_serial++;
  m_curves.push_back(c);
  m_starts.push_back(start);
  m_serials.push_back(serial);
  m_positionOf.push_back(static_cast<std::uint32_t>(m_curves.size() - 1));
  if (chainEndIsPlane(start))
    m_buckets.add(serial, chainPlaneEnd(start));
  else
    m_planar = false;
}

template <class P>
void CurveChainOf<P>::cut(std::size_t h)
{
  m_curves.resize(h);
  m_starts.resize(h);
  m_serials.resize(h);
}

template <class P>
std::vector<Curve2D> CurveChainOf<P>::from(std::size_t h) const
{
  return std::vector<Curve2D>(m_curves.begin() + static_cast<std::ptrdiff_t>(h), m_curves.end());
}

template <class P>
void CurveChainOf<P>::startingAt(const P& E, std::vector<std::size_t>& out)
{
  out.clear();
  if (m_planar && chainEndIsPlane(E)) {
    m_found.clear();
    m_buckets.equalTo(chainPlaneEnd(E), m_found);
    for (const std::uint32_t serial : m_found) {
      const std::size_t at = m_positionOf[serial];
      if (at < m_curves.size() && m_serials[at] == serial)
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

template class OpenCurvesOf<Point2D>;
template class OpenCurvesOf<PointEuclidean2D>;
template class CurveChainOf<Point2D>;
template class CurveChainOf<PointEuclidean2D>;

}  // namespace details
}  // namespace ShapeKernel
}  // namespace QRN
