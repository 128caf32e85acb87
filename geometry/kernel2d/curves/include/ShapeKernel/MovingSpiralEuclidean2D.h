#pragma once
// The planar moving spiral: the wind spiral's fields and point law
// (PlanarSpiralBody.h) with two senses, of travel and of widening. Its factories
// and the constructions on its extension are refused ("Not implemented:
// makeMovingSpiral Euclidean", "Not implemented: makeExtendedMovingSpiral
// Euclidean"), and so are its intersections and most pairs, which throw
// NotImplemented "MovingSpiralEuclidean2D::<operation>"; the pairs a partner
// computes are handed to it. Defined in the spirals area.

#include <ShapeKernel/ShapeKernelExport.h>

#include <ShapeKernel/CurveDefaults.h>
#include <ShapeKernel/PlanarSpiralBody.h>
#include <ShapeKernel/PointEuclidean2D.h>

#include <utility>
#include <vector>

namespace QRN {
namespace ShapeKernel {

class MovingSpiralEuclidean2D;
extern template class SHAPEKERNEL_EXPORT
  details::PlanarSpiralBody<details::MovingSpiralDefaults<MovingSpiralEuclidean2D>>;

class SHAPEKERNEL_EXPORT MovingSpiralEuclidean2D
  : public details::PlanarSpiralBody<details::MovingSpiralDefaults<MovingSpiralEuclidean2D>>
{
public:
  using Point = PointEuclidean2D;
  using PointPair = std::pair<PointEuclidean2D, PointEuclidean2D>;
  static const wchar_t* className() { return L"MovingSpiralEuclidean2D"; }

  MovingSpiralEuclidean2D();
  MovingSpiralEuclidean2D(const LineEuclidean2D& centreLine, double theta0, double theta1, double radius,
                          double delay);
  MovingSpiralEuclidean2D(const LineEuclidean2D& centreLine, double startAzimuth, double endAzimuth, double radius,
                          double delay, bool clockWise);
  MovingSpiralEuclidean2D(const PointEuclidean2D& centre, const PointEuclidean2D& touch,
                          const LineEuclidean2D& finalLine, double delay, bool clockWise);
  MovingSpiralEuclidean2D(const PointEuclidean2D& centre, const PointEuclidean2D& touch, double theta0, double theta1,
                          double delay);
  MovingSpiralEuclidean2D(const PointEuclidean2D& centre, const PointEuclidean2D& touch, const PointEuclidean2D& end,
                          double delay, bool clockWise);

  // Travel: the stored angle decreases. Widening: both stored angles negative.
  bool clockWise() const { return m_theta0 > m_theta1; }
  bool clockWiseExpansion() const { return m_theta0 + m_theta1 < 0.0; }

  std::vector<MovingSpiralEuclidean2D> split(const std::vector<PointEuclidean2D>& points) const;
  MovingSpiralEuclidean2D inverse() const;
  MovingSpiralEuclidean2D rotate(const PointEuclidean2D& centre, double angle) const;
  MovingSpiralEuclidean2D translate(const LineEuclidean2D& direction, double distance) const;

  MovingSpiralEuclidean2D extend() const;
  std::vector<PointEuclidean2D> tangentTowardsPoint(const PointEuclidean2D& a) const;
  std::vector<SegmentEuclidean2D> tangencySegmentsTowardsMovingSpiral(const MovingSpiralEuclidean2D& other) const;

  // Pairs the partner computes, roles exchanged back; a rhumb line is its segment.
  PointEuclidean2D nearestPointPolyLine(const PolyLineEuclidean2D& other, PointEuclidean2D& out) const;
  PointEuclidean2D nearestPointRhumbLine(const RhumbLineEuclidean2D& other, PointEuclidean2D& out) const;
  PointEuclidean2D nearestPointBufferCurve(const BufferCurveEuclidean2D& other, PointEuclidean2D& out) const;
  std::vector<PointEuclidean2D> intersectPolyLine(const PolyLineEuclidean2D& other, bool flag) const;
  std::vector<PointEuclidean2D> intersectRhumbLine(const RhumbLineEuclidean2D& other, bool flag) const;
  std::vector<PointEuclidean2D> intersectBufferCurve(const BufferCurveEuclidean2D& other, bool flag) const;
  PointPair projectOnArc(const ArcEuclidean2D& arc, PointEuclidean2D& a, PointEuclidean2D& b) const;
  PointPair projectOnSegment(const SegmentEuclidean2D& segment, PointEuclidean2D& a, PointEuclidean2D& b) const;

  Shape2D bufferize(double d) const;
  Curve2D parallel(double d) const;
};

// The planar factories are refused: NotImplemented "Not implemented:
// makeMovingSpiral Euclidean".
SHAPEKERNEL_EXPORT MovingSpiralEuclidean2D makeMovingSpiral(const LineEuclidean2D& centreLine, double radius,
                                                            double ratio, double theta0, double theta1);
SHAPEKERNEL_EXPORT MovingSpiralEuclidean2D makeMovingSpiral(const LineEuclidean2D& centreLine, double radius,
                                                            double ratio, double sweep, bool clockWise);
SHAPEKERNEL_EXPORT MovingSpiralEuclidean2D makeMovingSpiral(const PointEuclidean2D& centre,
                                                            const PointEuclidean2D& touch, double ratio,
                                                            double theta0, double theta1);
SHAPEKERNEL_EXPORT MovingSpiralEuclidean2D makeMovingSpiral(const PointEuclidean2D& centre,
                                                            const PointEuclidean2D& touch, double ratio, double sweep,
                                                            bool clockWise);
// Throws NotImplemented "Not implemented: makeExtendedMovingSpiral Euclidean".
SHAPEKERNEL_EXPORT MovingSpiralEuclidean2D makeExtendedMovingSpiral(const MovingSpiralEuclidean2D& spiral);

}  // namespace ShapeKernel
}  // namespace QRN
