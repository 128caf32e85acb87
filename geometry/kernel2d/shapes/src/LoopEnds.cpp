#include "LoopEnds.h"

#include <ShapeKernel/Settings.h>

#include "PlanarCurves.h"

namespace QRN {
namespace ShapeKernel {
namespace details {

void LoopEnds::reserve(std::size_t n)
{
  m_curves.reserve(n);
  m_planeEnds.reserve(2 * n);
  m_buckets.reserve(2 * n);
}

bool LoopEnds::add(const Curve2D& c)
{
  const PlanarCurve view = m_planar ? planarCurveOf(c) : PlanarCurve();
  if (m_planar && view.planar) {
    const PointEuclidean2D s(planarStart(c, view)), e(planarEnd(c, view));
    if (s.equals(e))
      return false;
    m_curves.push_back(&c);
    m_planeEnds.push_back(s);
    m_planeEnds.push_back(e);
    return true;
  }
  const Point2D s = c.startPoint(), e = c.endPoint();
  if (s.equals(e))
    return false;
  if (m_planar) {
    // The first curve off the plane: the ends so far become handles.
    m_planar = false;
    for (std::size_t i = 0; i < m_curves.size(); ++i) {
      m_starts.emplace_back(m_planeEnds[2 * i]);
      m_ends.emplace_back(m_planeEnds[2 * i + 1]);
    }
    m_planeEnds.clear();
  }
  m_curves.push_back(&c);
  m_starts.push_back(s);
  m_ends.push_back(e);
  return true;
}

void LoopEnds::finish()
{
  // Ids are the ends' places: 2 i and 2 i + 1 for curve i.
  if (m_planar)
    m_buckets.addAll(m_planeEnds, m_cells);
}

bool LoopEnds::startsAt(std::size_t i, const Point2D& p) const
{
  return m_planar ? m_planeEnds[2 * i].equals(p.toEuclidean()) : m_starts[i].equals(p);
}

bool LoopEnds::endsAt(std::size_t i, const Point2D& p) const
{
  return m_planar ? m_planeEnds[2 * i + 1].equals(p.toEuclidean()) : m_ends[i].equals(p);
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
    // Where the buckets would look in e's cell alone and it holds these two
    // ends only, they are what the question would find.
    const std::uint32_t cell = m_cells[2 * k + 1];
    if (m_cells[2 * k + 2] == cell && m_buckets.cellSize(cell) == 2 && m_buckets.withinOwnCell(e, 3.0 * tolerance)) {
      plain[k] = 1;
      continue;
    }
    found.clear();
    m_buckets.within(e, 3.0 * tolerance, found);
    plain[k] = found.size() == 2;
  }
  return plain;
}

}  // namespace details
}  // namespace ShapeKernel
}  // namespace QRN
