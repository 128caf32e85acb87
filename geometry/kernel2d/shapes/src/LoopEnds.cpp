#include "LoopEnds.h"

#include <ShapeKernel/Settings.h>

namespace QRN {
namespace ShapeKernel {
namespace details {

void LoopEnds::reserve(std::size_t n)
{
  m_curves.reserve(n);
  m_starts.reserve(n);
  m_ends.reserve(n);
  m_planeEnds.reserve(2 * n);
  m_buckets.reserve(2 * n);
}

void LoopEnds::add(const Curve2D& c, const Point2D& start, const Point2D& end)
{
  const std::uint32_t id = static_cast<std::uint32_t>(2 * m_curves.size());
  m_curves.push_back(c);
  m_starts.push_back(start);
  m_ends.push_back(end);
  m_planar = m_planar && start.isEuclidean() && end.isEuclidean();
  if (!m_planar)
    return;
  m_planeEnds.push_back(start.toEuclidean());
  m_planeEnds.push_back(end.toEuclidean());
  m_buckets.add(id, m_planeEnds[id]);
  m_buckets.add(id + 1, m_planeEnds[id + 1]);
}

void LoopEnds::near(const PointEuclidean2D& p, std::vector<std::uint32_t>& out) const
{
  out.clear();
  m_buckets.within(p, 2.0 * tolerance, out);
}

std::vector<char> LoopEnds::plainJoints() const
{
  std::vector<char> plain(m_curves.size(), 0);
  if (!m_planar)
    return plain;
  std::vector<std::uint32_t> found;
  for (std::size_t k = 0; k + 1 < m_curves.size(); ++k) {
    const PointEuclidean2D& e = m_planeEnds[2 * k + 1];
    if (!e.equals(m_planeEnds[2 * k + 2]))
      continue;
    // Every end within two tolerances of the next start lies within three of e.
    found.clear();
    m_buckets.within(e, 3.0 * tolerance, found);
    plain[k] = found.size() == 2;
  }
  return plain;
}

}  // namespace details
}  // namespace ShapeKernel
}  // namespace QRN
