#pragma once
// Planar straight curves for the tests of code that reads a curve's end points,
// length and kind: a segment or a rhumb line.

#include <ShapeKernel/Curve2D.h>
#include <ShapeKernel/PointEuclidean2D.h>
#include <ShapeKernel/RhumbLineEuclidean2D.h>
#include <ShapeKernel/SegmentEuclidean2D.h>

namespace StraightTestCurves {

using namespace QRN::ShapeKernel;

inline Curve2D straight(double x0, double y0, double x1, double y1, bool rhumb = false)
{
  const PointEuclidean2D a(x0, y0);
  const PointEuclidean2D b(x1, y1);
  if (rhumb)
    return Curve2D(RhumbLineEuclidean2D(a, b));
  return Curve2D(SegmentEuclidean2D(a, b));
}

}  // namespace StraightTestCurves
