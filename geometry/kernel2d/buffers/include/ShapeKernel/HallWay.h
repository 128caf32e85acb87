#pragma once
// The bands and sectors makeHallWay unites. Internal to the library; exported for
// its tests.

#include <ShapeKernel/ShapeKernelExport.h>

#include <ShapeKernel/Curve2D.h>
#include <ShapeKernel/Point2D.h>
#include <ShapeKernel/Shape2D.h>

#include <vector>

namespace QRN {
namespace ShapeKernel {
namespace details {

// The band of one curve: its area and the end points of its parallels at
// -semi_width (minus, left) and +semi_width (plus, right). The empty element has
// an invalid curve, an empty shape and invalid points.
struct SHAPEKERNEL_EXPORT HallWayElement
{
  Curve2D curve;
  Shape2D shape;
  Point2D startMinus;
  Point2D startPlus;
  Point2D endMinus;
  Point2D endPlus;
};

// The band's boundary: plus, two half caps through the end point, minus reversed,
// two half caps through the start point.
SHAPEKERNEL_EXPORT std::vector<Curve2D> hallWayBoundary(const HallWayElement& element, const Curve2D& minus,
                                                        const Curve2D& plus);
SHAPEKERNEL_EXPORT HallWayElement buildHallWayElement(const Curve2D& curve, double semi_width);
// The sectors (minus side first) that fill the outer wedge where the previous
// band's end meets the current band's start.
SHAPEKERNEL_EXPORT std::vector<Shape2D> jointSectors(const HallWayElement& previous, const HallWayElement& current);
// The sector about the centre from a counter-clockwise to b; empty on failure.
SHAPEKERNEL_EXPORT Shape2D makeSector(const Point2D& centre, const Point2D& a, const Point2D& b);
// Appends the sectors of the joint with the previous element and the new band.
SHAPEKERNEL_EXPORT HallWayElement addHallWayElement(std::vector<Shape2D>& shapes, double semi_width,
                                                    const Curve2D& curve, const HallWayElement& previous);

}  // namespace details
}  // namespace ShapeKernel
}  // namespace QRN
