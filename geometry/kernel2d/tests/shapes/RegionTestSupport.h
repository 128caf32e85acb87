/*
 * Builds test regions from corner lists and measures results independently of the kernel's own
 * area code. A Region turns the same corners into a kernel shape and a Boost.Geometry polygon, so
 * an operation can be run on both and compared. Areas add up from loops to components to
 * multi-shapes, with holes subtracted, and hole counts exist for both libraries.
 */
#pragma once
// Regions with holes for the multi-shape tests: kernel multi-shapes measured
// from their boundary loops, and the same regions as Boost.Geometry multi-polygons.

#include <ShapeKernel/ComplexShape2D.h>
#include <ShapeKernel/MultiShape2D.h>

#include "ShapeTestSupport.h"

#include <cmath>
#include <vector>

namespace RegionTestSupport {

using namespace ShapeTestSupport;
using BgMulti = bg::model::multi_polygon<BgPolygon>;

inline Shape2D polygon(const std::vector<XY>& corners)
{
  return Shape2D(points(corners), true, false);
}

// Shoelace area of one loop over a dense approximation, unsigned.
inline double loopArea(const std::vector<Curve2D>& loop)
{
  double twice = 0.0;
  for (const Curve2D& c : loop) {
    const std::vector<Point2D> p = c.approxByPoints(1e-4);
    // Written as i + 1 < size so that an empty list does not wrap the unsigned count. No closing
    // edge is added: the loop's curves must join end to start.
    for (std::size_t i = 0; i + 1 < p.size(); ++i) {
      const QRNReal2D a = p[i].coord(), b = p[i + 1].coord();
      twice += a.x * b.y - b.x * a.y;
    }
  }
  // The absolute value makes the result independent of the loop's direction, so holes can be
  // subtracted whichever way they run.
  return std::fabs(0.5 * twice);
}

inline double area(const ComplexShape2D& c)
{
  double a = loopArea(c.getExternalBoundary().getBoundary());
  for (const Shape2D& hole : c.getInternalBoundaries())
    a -= loopArea(hole.getBoundary());
  return a;
}

inline double area(const MultiShape2D& m)
{
  double a = 0.0;
  for (const ComplexShape2D& c : m.getComponents())
    a += area(c);
  return a;
}

inline std::size_t holeCount(const MultiShape2D& m)
{
  std::size_t n = 0;
  for (const ComplexShape2D& c : m.getComponents())
    n += c.getInternalBoundaries().size();
  return n;
}

// A polygon with square holes, in both forms.
struct Region
{
  std::vector<XY> outer;
  std::vector<std::vector<XY>> holes;

  ComplexShape2D kernel() const
  {
    std::vector<Shape2D> h;
    for (const std::vector<XY>& hole : holes)
      h.push_back(polygon(hole));
    return ComplexShape2D(polygon(outer), h);
  }

  BgPolygon reference() const
  {
    BgPolygon p = bgPolygon(outer);
    for (const std::vector<XY>& hole : holes) {
      p.inners().emplace_back();
      for (const XY& c : hole)
        bg::append(p.inners().back(), BgPoint(c.first, c.second));
    }
    // The holes were appended as given; this closes the rings and sets the directions Boost
    // expects.
    bg::correct(p);
    return p;
  }
};

inline std::size_t holeCount(const BgMulti& m)
{
  std::size_t n = 0;
  for (const BgPolygon& p : m)
    n += p.inners().size();
  return n;
}

}  // namespace RegionTestSupport
