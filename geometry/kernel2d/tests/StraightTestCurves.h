#pragma once
// Planar straight curves for the tests of code that reads a curve's end points,
// length and kind: a segment, or a rhumb line (not built yet) that answers only
// those behind its kind adapter.

#include <ShapeKernel/Curve2D.h>
#include <ShapeKernel/PointEuclidean2D.h>
#include <ShapeKernel/RhumbLineEuclidean2D.h>
#include <ShapeKernel/SegmentEuclidean2D.h>

#include "KindAdapters.h"

#include <memory>

namespace StraightTestCurves {

using namespace QRN::ShapeKernel;

template <class Kind>
struct Straight : Kind
{
  Straight(PointEuclidean2D a, PointEuclidean2D b) : first(a), last(b) {}
  PointEuclidean2D startPoint() const { return first; }
  PointEuclidean2D endPoint() const { return last; }
  double length() const { return first.distance(last); }
  PointEuclidean2D first;
  PointEuclidean2D last;
};

inline Curve2D straight(double x0, double y0, double x1, double y1, bool rhumb = false)
{
  const PointEuclidean2D a(x0, y0);
  const PointEuclidean2D b(x1, y1);
  if (rhumb)
    return Curve2D(std::make_shared<const Adapter_RhumbLine2D<Euclidean, Straight<RhumbLineEuclidean2D>>>(
      Straight<RhumbLineEuclidean2D>(a, b)));
  return Curve2D(SegmentEuclidean2D(a, b));
}

}  // namespace StraightTestCurves
