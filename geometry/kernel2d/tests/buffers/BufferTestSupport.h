/*
 * Turns curve loops and shapes with holes into sampled polygons, buffers the same input
 * independently, and reduces the comparison to one area. A test passes the results of bgShape and
 * bgBuffer to symmetricDifference and checks the area against a small bound, since both outlines
 * are polygons standing in for arcs.
 */
#pragma once
// Kernel outlines as Boost.Geometry polygons, and Boost.Geometry's round and flat
// buffers (360 points a circle) as the independent answer.

#include "RegionTestSupport.h"

#include <vector>

namespace BufferTestSupport {

using namespace RegionTestSupport;
using BgLine = bg::model::linestring<BgPoint>;
using BgMultiLine = bg::model::multi_linestring<BgLine>;

inline BgPolygon bgLoop(const std::vector<Curve2D>& loop)
{
  BgPolygon polygon;
  for (const Curve2D& c : loop) {
    const std::vector<Point2D> p = c.approxByPoints(1e-5);
    // Later curves skip their first sample, which repeats the previous curve's end.
    for (std::size_t i = polygon.outer().empty() ? 0 : 1; i < p.size(); ++i)
      bg::append(polygon.outer(), BgPoint(p[i].coord(0), p[i].coord(1)));
  }
  bg::correct(polygon);
  return polygon;
}

inline BgMulti bgShape(const MultiShape2D& m)
{
  BgMulti out;
  for (const ComplexShape2D& c : m.getComponents()) {
    BgPolygon p = bgLoop(c.getExternalBoundary().getBoundary());
    for (const Shape2D& hole : c.getInternalBoundaries())
      p.inners().push_back(bgLoop(hole.getBoundary()).outer());
    // bgLoop orients every loop as an outer ring, so the holes must be reversed here before areas
    // and set operations count them as holes.
    bg::correct(p);
    out.push_back(p);
  }
  return out;
}

inline BgLine bgLine(const std::vector<XY>& points)
{
  BgLine line;
  for (const XY& p : points)
    bg::append(line, BgPoint(p.first, p.second));
  return line;
}

// Round joins, and round or flat ends, of that many points a circle.
template <class Geometry>
BgMulti bgBuffer(const Geometry& g, double d, bool flatEnds, int points = 360)
{
  // At 360 points a chord strays from its circle by d * (1 - cos 0.5°), about 0.00004 d.
  BgMulti out;
  const bg::strategy::buffer::distance_symmetric<double> distance(d);
  const bg::strategy::buffer::join_round join(points);
  const bg::strategy::buffer::point_circle circle(points);
  const bg::strategy::buffer::side_straight side;
  if (flatEnds)
    bg::buffer(g, out, distance, side, join, bg::strategy::buffer::end_flat(), circle);
  else
    bg::buffer(g, out, distance, side, join, bg::strategy::buffer::end_round(points), circle);
  return out;
}

template <class A, class B>
double symmetricDifference(const A& a, const B& b)
{
  BgMulti out;
  bg::sym_difference(a, b, out);
  return bg::area(out);
}

}  // namespace BufferTestSupport
