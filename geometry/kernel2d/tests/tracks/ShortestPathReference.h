#pragma once
// An independent shortest path inside a polygon to a chain of legs: a
// visibility graph (Boost.Geometry: no part of a hop outside the polygon) over the query
// point, the polygon's vertices and the leg ends, searched with Boost.Graph's
// Dijkstra. The exit is a leg end (cost 0) or a perpendicular foot whose hop is
// covered.

#include <boost/geometry.hpp>
#include <boost/geometry/geometries/linestring.hpp>
#include <boost/geometry/geometries/multi_linestring.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>
#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/dijkstra_shortest_paths.hpp>

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace trackref {

namespace bg = boost::geometry;
using BPoint = bg::model::d2::point_xy<double>;
using BPolygon = bg::model::polygon<BPoint, false>;  // counter-clockwise
using BLine = bg::model::linestring<BPoint>;

struct Leg
{
  BPoint a;
  BPoint b;
};

class Reference
{
public:
  // `ring` open, counter-clockwise; `track` the leg points in order.
  Reference(const std::vector<std::pair<double, double>>& ring, const std::vector<std::pair<double, double>>& track)
  {
    for (const auto& p : ring)
      m_polygon.outer().emplace_back(p.first, p.second);
    m_polygon.outer().push_back(m_polygon.outer().front());
    bg::correct(m_polygon);
    for (const auto& p : ring)
      m_nodes.emplace_back(p.first, p.second);
    for (const auto& p : track)
      m_nodes.emplace_back(p.first, p.second);
    for (std::size_t i = 0; i + 1 < track.size(); ++i)
      m_legs.push_back({BPoint(track[i].first, track[i].second), BPoint(track[i + 1].first, track[i + 1].second)});
    m_trackEnds = track.size();
    const std::size_t n = m_nodes.size();
    m_visible.assign(n * n, 0);
    for (std::size_t i = 0; i < n; ++i)
      for (std::size_t j = i + 1; j < n; ++j)
        m_visible[i * n + j] = m_visible[j * n + i] = covered(m_nodes[i], m_nodes[j]);
    m_exit.resize(n);
    for (std::size_t i = 0; i < n; ++i)
      m_exit[i] = exitCost(m_nodes[i], i >= n - m_trackEnds);
  }

  bool covered(const BPoint& a, const BPoint& b) const
  {
    if (bg::distance(a, b) < 1e-12)
      return bg::covered_by(a, m_polygon);
    // The part of the hop outside the polygon (covered_by on a linestring
    // misjudges hops that end on a reflex vertex).
    BLine line{a, b};
    bg::model::multi_linestring<BLine> outside;
    bg::difference(line, m_polygon, outside);
    return bg::length(outside) < 1e-9;
  }

  // Shortest distance from q to the track inside the polygon; +inf when none.
  double distance(double qx, double qy) const
  {
    using Graph = boost::adjacency_list<boost::vecS, boost::vecS, boost::undirectedS, boost::no_property,
                                        boost::property<boost::edge_weight_t, double>>;
    const std::size_t n = m_nodes.size();
    const std::size_t q = n;
    const std::size_t sink = n + 1;
    Graph g(n + 2);
    const BPoint qp(qx, qy);
    for (std::size_t i = 0; i < n; ++i)
    {
      for (std::size_t j = i + 1; j < n; ++j)
        if (m_visible[i * n + j])
          boost::add_edge(i, j, bg::distance(m_nodes[i], m_nodes[j]), g);
      if (covered(qp, m_nodes[i]))
        boost::add_edge(q, i, bg::distance(qp, m_nodes[i]), g);
      if (std::isfinite(m_exit[i]))
        boost::add_edge(i, sink, m_exit[i], g);
    }
    const double own = exitCost(qp, false);
    if (std::isfinite(own))
      boost::add_edge(q, sink, own, g);
    std::vector<double> d(n + 2);
    boost::dijkstra_shortest_paths(g, q, boost::distance_map(d.data()));
    return d[sink];
  }

private:
  double exitCost(const BPoint& p, bool onTrack) const
  {
    if (onTrack)
      return 0.0;
    double best = std::numeric_limits<double>::infinity();
    for (const Leg& leg : m_legs)
    {
      const double dx = leg.b.x() - leg.a.x(), dy = leg.b.y() - leg.a.y();
      const double len2 = dx * dx + dy * dy;
      double t = len2 > 0 ? ((p.x() - leg.a.x()) * dx + (p.y() - leg.a.y()) * dy) / len2 : 0.0;
      t = std::max(0.0, std::min(1.0, t));
      const BPoint f(leg.a.x() + t * dx, leg.a.y() + t * dy);
      const double d = bg::distance(p, f);
      if (d < best && covered(p, f))
        best = d;
    }
    return best;
  }

  BPolygon m_polygon;
  std::vector<BPoint> m_nodes;
  std::vector<Leg> m_legs;
  std::size_t m_trackEnds = 0;
  std::vector<char> m_visible;
  std::vector<double> m_exit;
};

}  // namespace trackref
