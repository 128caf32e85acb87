#pragma once
// Planar polygons for the shape tests, as kernel curves and as Boost.Geometry
// polygons (the independent answer of the side and distance tests).

#include <ShapeKernel/Curve2D.h>
#include <ShapeKernel/Factories.h>
#include <ShapeKernel/Point2D.h>
#include <ShapeKernel/PointEuclidean2D.h>
#include <ShapeKernel/Segment2D.h>

#include <boost/geometry.hpp>

#include <utility>
#include <vector>

namespace ShapeTestSupport {

using namespace QRN::ShapeKernel;
namespace bg = boost::geometry;
using BgPoint = bg::model::d2::point_xy<double>;
using BgPolygon = bg::model::polygon<BgPoint>;

using XY = std::pair<double, double>;

inline Point2D pt(double x, double y)
{
  return Point2D(PointEuclidean2D(x, y));
}

inline Curve2D seg(double x0, double y0, double x1, double y1)
{
  return Curve2D(makeSegment(pt(x0, y0), pt(x1, y1)));
}

// The sides of the closed polygon through the corners, in the given order.
inline std::vector<Curve2D> sides(const std::vector<XY>& corners)
{
  std::vector<Curve2D> out;
  for (std::size_t i = 0; i < corners.size(); ++i) {
    const XY a = corners[i], b = corners[(i + 1) % corners.size()];
    out.push_back(seg(a.first, a.second, b.first, b.second));
  }
  return out;
}

inline std::vector<Point2D> points(const std::vector<XY>& corners)
{
  std::vector<Point2D> out;
  for (const XY& c : corners)
    out.push_back(pt(c.first, c.second));
  return out;
}

inline BgPolygon bgPolygon(const std::vector<XY>& corners)
{
  BgPolygon polygon;
  for (const XY& c : corners)
    bg::append(polygon.outer(), BgPoint(c.first, c.second));
  bg::correct(polygon);
  return polygon;
}

inline std::vector<XY> square(double x, double y, double size)
{
  return {{x, y}, {x + size, y}, {x + size, y + size}, {x, y + size}};
}

}  // namespace ShapeTestSupport
