#include "CurveChains.h"

#include <algorithm>

namespace QRN {
namespace ShapeKernel {
namespace details {

void OpenCurves::reserve(std::size_t n)
{
  m_curves.reserve(n);
  m_starts.reserve(n);
  m_ends.reserve(n);
  m_alive.reserve(n);
  m_startBuckets.reserve(n);
  m_endBuckets.reserve(n);
}

void OpenCurves::add(const Curve2D& c, const Point2D& start, const Point2D& end)
{
  const std::uint32_t id = static_cast<std::uint32_t>(m_curves.size());
  m_curves.push_back(c);
  m_starts.push_back(start);
  m_ends.push_back(end);
  m_alive.push_back(1);
  ++m_left;
  const bool plane = start.isEuclidean() && end.isEuclidean();
  m_planar = m_planar && plane;
  if (plane) {
    m_startBuckets.add(id, start.toEuclidean());
    m_endBuckets.add(id, end.toEuclidean());
  }
}

std::size_t OpenCurves::first()
{
  while (!m_alive[m_first])
    ++m_first;
  return m_first;
}

void OpenCurves::take(std::size_t i)
{
  m_alive[i] = 0;
  --m_left;
}

void OpenCurves::meeting(const Point2D& E, bool both, std::vector<std::pair<std::size_t, bool>>& out)
{
  out.clear();
  if (m_planar && E.isEuclidean()) {
    m_found.clear();
    m_startBuckets.equalTo(E.toEuclidean(), m_found);
    m_endBuckets.equalTo(E.toEuclidean(), m_found);
    std::sort(m_found.begin(), m_found.end());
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

void OpenCurves::offer(std::size_t i, const Point2D& E, bool both, std::vector<std::pair<std::size_t, bool>>& out) const
{
  const bool starts = m_starts[i].equals(E);
  if (starts)
    out.emplace_back(i, true);
  if ((both || !starts) && m_ends[i].equals(E))
    out.emplace_back(i, false);
}

void CurveChain::reserve(std::size_t n)
{
  m_curves.reserve(n);
  m_starts.reserve(n);
  m_serials.reserve(n);
  m_positionOf.reserve(n);
  m_buckets.reserve(n);
}

void CurveChain::push(const Curve2D& c, const Point2D& start)
{
  const std::uint32_t serial = m_serial++;
  m_curves.push_back(c);
  m_starts.push_back(start);
  m_serials.push_back(serial);
  m_positionOf.push_back(static_cast<std::uint32_t>(m_curves.size() - 1));
  if (start.isEuclidean())
    m_buckets.add(serial, start.toEuclidean());
  else
    m_planar = false;
}

void CurveChain::cut(std::size_t h)
{
  m_curves.resize(h);
  m_starts.resize(h);
  m_serials.resize(h);
}

std::vector<Curve2D> CurveChain::from(std::size_t h) const
{
  return std::vector<Curve2D>(m_curves.begin() + static_cast<std::ptrdiff_t>(h), m_curves.end());
}

void CurveChain::startingAt(const Point2D& E, std::vector<std::size_t>& out)
{
  out.clear();
  if (m_planar && E.isEuclidean()) {
    m_found.clear();
    m_buckets.equalTo(E.toEuclidean(), m_found);
    for (const std::uint32_t serial : m_found) {
      const std::size_t at = m_positionOf[serial];
      if (at < m_curves.size() && m_serials[at] == serial)
        out.push_back(at);
    }
    std::sort(out.rbegin(), out.rend());
    return;
  }
  for (std::size_t h = m_curves.size(); h-- > 0;)
    if (m_starts[h].equals(E))
      out.push_back(h);
}

}  // namespace details
}  // namespace ShapeKernel
}  // namespace QRN
