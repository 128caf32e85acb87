#pragma once
// What both planar spiral classes do alike with other curves: the projections
// onto an arc or a segment through the generic bodies, the offset polyline, the
// buffer of the chain out and back, and the pieces between cut positions.

#include <ShapeKernel/BufferCurve2D.h>
#include <ShapeKernel/Curve2D.h>
#include <ShapeKernel/Factories.h>
#include <ShapeKernel/GenericCurveAlgorithms.h>
#include <ShapeKernel/GeometricException.h>
#include <ShapeKernel/Point2D.h>
#include <ShapeKernel/PointEuclidean2D.h>
#include <ShapeKernel/Shape2D.h>

#include <utility>
#include <vector>

namespace QRN {
namespace ShapeKernel {
namespace details {

template <class Spiral, class Other, class Generic>
std::pair<PointEuclidean2D, PointEuclidean2D> planarSpiralProjectOn(const Spiral& spiral, const Other& other,
                                                                     PointEuclidean2D& a, PointEuclidean2D& b,
                                                                     const Generic& generic)
{
  Point2D onOther1, onOther2, mine1, mine2;
  generic(Curve2D(spiral), Curve2D(other), onOther1, onOther2, mine1, mine2);
  a = mine1.toEuclidean();
  b = mine2.toEuclidean();
  return {onOther1.toEuclidean(), onOther2.toEuclidean()};
}

// Each approximation point moved by d along the right-hand normal of travel.
template <class Spiral>
Curve2D planarSpiralParallel(const Spiral& spiral, double d)
{
  std::vector<Point2D> offsets;
  for (const Point2D& q : Curve2D(spiral).approxByPoints(spiral.getChordApproximationError(100)))
    offsets.push_back(Point2D(spiral.tangent(q.toEuclidean()).rotate(90.0).pointFromOrigin(d)));
  return Curve2D(makePolyLine(offsets));
}

template <class Spiral>
Shape2D planarSpiralBufferize(const Spiral& spiral, double d)
{
  return bufferizeToShape({Curve2D(spiral), Curve2D(spiral.inverse())}, d);
}

// The pieces between consecutive cut positions; a piece without turn (two cuts at
// one parameter) is left out.
template <class Spiral, class MakePiece>
std::vector<Spiral> planarSpiralPieces(const Spiral& spiral, const std::vector<PointEuclidean2D>& points,
                                       const MakePiece& makePiece)
{
  const std::vector<SplitPosition> cuts = splitAtPointsEuclidean(Curve2D(spiral), points);
  if (cuts.size() < 3)
    return {spiral};
  std::vector<Spiral> pieces;
  for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
    try {
      pieces.push_back(makePiece(cuts[i].t, cuts[i + 1].t));
    } catch (const QRN::EXCEPTION::DegenerateGeometry&) {
    }
  }
  return pieces;
}

}  // namespace details
}  // namespace ShapeKernel
}  // namespace QRN
