// The WindSpiralEllipsoidic2D's nearest points towards every kind, its projections of and onto
// segments and arcs, its parallel, segments and characteristic points.

#include <ShapeKernel/WindSpiralEllipsoidic2D.h>

#include <ShapeKernel/ArcEllipsoidic2D.h>
#include <ShapeKernel/ArcLocusEllipsoidic2D.h>
#include <ShapeKernel/BufferCurveEllipsoidic2D.h>
#include <ShapeKernel/Curve2D.h>
#include <ShapeKernel/GenericCurveAlgorithms.h>
#include <ShapeKernel/GeometricException.h>
#include <ShapeKernel/MovingSpiralEllipsoidic2D.h>
#include <ShapeKernel/PolyLineEllipsoidic2D.h>
#include <ShapeKernel/RhumbLineEllipsoidic2D.h>
#include <ShapeKernel/SegLocusEllipsoidic2D.h>
#include <ShapeKernel/SegmentEllipsoidic2D.h>
#include <ShapeKernel/WindSpiralEllipsoidic2D.h>

#include "SpiralNearest.h"

namespace QRN {
namespace ShapeKernel {

PointEllipsoidic2D WindSpiralEllipsoidic2D::nearestPointArc(const ArcEllipsoidic2D& other, PointEllipsoidic2D& onOther) const
{
  return details::spiralNearest(*this, other, intersectArc(other, false), [&] {
    PointEllipsoidic2D unused;
    return details::resultAs<PointEllipsoidic2D>(m_polyline->nearestPointArc(other, unused));
  }, onOther);
}

PointEllipsoidic2D WindSpiralEllipsoidic2D::nearestPointSegment(const SegmentEllipsoidic2D& other, PointEllipsoidic2D& onOther) const
{
  return details::spiralNearest(*this, other, intersectSegment(other, false), [&] {
    PointEllipsoidic2D unused;
    return details::resultAs<PointEllipsoidic2D>(m_polyline->nearestPointSegment(other, unused));
  }, onOther);
}

PointEllipsoidic2D WindSpiralEllipsoidic2D::nearestPointWindSpiral(const WindSpiralEllipsoidic2D& other, PointEllipsoidic2D& onOther) const
{
  return details::spiralNearest(*this, other, intersectWindSpiral(other, false), [&] {
    PointEllipsoidic2D unused;
    return details::resultAs<PointEllipsoidic2D>(m_polyline->nearestPointPolyLine(other.getApproximation(), unused));
  }, onOther);
}

PointEllipsoidic2D WindSpiralEllipsoidic2D::nearestPointMovingSpiral(const MovingSpiralEllipsoidic2D& other, PointEllipsoidic2D& onOther) const
{
  return details::spiralNearest(*this, other, intersectMovingSpiral(other, false), [&] {
    PointEllipsoidic2D unused;
    return details::resultAs<PointEllipsoidic2D>(m_polyline->nearestPointMovingSpiral(other, unused));
  }, onOther);
}

PointEllipsoidic2D WindSpiralEllipsoidic2D::nearestPointSegLocus(const SegLocusEllipsoidic2D& other, PointEllipsoidic2D& onOther) const
{
  return details::spiralNearest(*this, other, intersectSegLocus(other, false), [&] {
    PointEllipsoidic2D unused;
    return details::resultAs<PointEllipsoidic2D>(m_polyline->nearestPointSegLocus(other, unused));
  }, onOther);
}

PointEllipsoidic2D WindSpiralEllipsoidic2D::nearestPointArcLocus(const ArcLocusEllipsoidic2D& other, PointEllipsoidic2D& onOther) const
{
  return details::spiralNearest(*this, other, intersectArcLocus(other, false), [&] {
    PointEllipsoidic2D unused;
    return details::resultAs<PointEllipsoidic2D>(m_polyline->nearestPointArcLocus(other, unused));
  }, onOther);
}

PointEllipsoidic2D WindSpiralEllipsoidic2D::nearestPointPolyLine(const PolyLineEllipsoidic2D& other, PointEllipsoidic2D& onOther) const
{
  return details::spiralNearest(*this, other, intersectPolyLine(other, false), [&] {
    PointEllipsoidic2D unused;
    return details::resultAs<PointEllipsoidic2D>(m_polyline->nearestPointPolyLine(other, unused));
  }, onOther);
}

PointEllipsoidic2D WindSpiralEllipsoidic2D::nearestPointRhumbLine(const RhumbLineEllipsoidic2D& other, PointEllipsoidic2D& onOther) const
{
  return details::spiralNearest(*this, other, intersectRhumbLine(other, false), [&] {
    PointEllipsoidic2D unused;
    return details::resultAs<PointEllipsoidic2D>(m_polyline->nearestPointRhumbLine(other, unused));
  }, onOther);
}

PointEllipsoidic2D WindSpiralEllipsoidic2D::nearestPointBufferCurve(const BufferCurveEllipsoidic2D& other, PointEllipsoidic2D& onOther) const
{
  return details::spiralNearest(*this, other, intersectBufferCurve(other, false), [&] {
    PointEllipsoidic2D unused;
    return details::resultAs<PointEllipsoidic2D>(m_polyline->nearestPointBufferCurve(other, unused));
  }, onOther);
}

WindSpiralEllipsoidic2D::PointPair WindSpiralEllipsoidic2D::projectSegment(const SegmentEllipsoidic2D& segment, PointEllipsoidic2D& a,
                                                     PointEllipsoidic2D& b) const
{
  double tStart = 0.0;
  double tEnd = 0.0;
  const PointEllipsoidic2D first = nearestPoint(segment.startPoint(), tStart);
  const PointEllipsoidic2D second = nearestPoint(segment.endPoint(), tEnd);
  if (tEnd < tStart) {
    a = segment.endPoint();
    b = segment.startPoint();
    return {second, first};
  }
  a = segment.startPoint();
  b = segment.endPoint();
  return {first, second};
}

WindSpiralEllipsoidic2D::PointPair WindSpiralEllipsoidic2D::projectOnArc(const ArcEllipsoidic2D& arc, PointEllipsoidic2D& a,
                                                   PointEllipsoidic2D& b) const
{
  Point2D pa(a);
  Point2D pb(b);
  Point2D first;
  Point2D second;
  projectOnArcGeneric(Curve2D(*this), Curve2D(arc), pa, pb, first, second);
  a = details::spiralNormalised(pa);
  b = details::spiralNormalised(pb);
  return {details::spiralNormalised(first), details::spiralNormalised(second)};
}

WindSpiralEllipsoidic2D::PointPair WindSpiralEllipsoidic2D::projectOnSegment(const SegmentEllipsoidic2D& segment, PointEllipsoidic2D& a,
                                                       PointEllipsoidic2D& b) const
{
  Point2D pa(a);
  Point2D pb(b);
  Point2D first;
  Point2D second;
  projectOnSegmentGeneric(Curve2D(*this), Curve2D(segment), pa, pb, first, second);
  a = details::spiralNormalised(pa);
  b = details::spiralNormalised(pb);
  return {details::spiralNormalised(first), details::spiralNormalised(second)};
}

Curve2D WindSpiralEllipsoidic2D::parallel(double distance) const
{
  std::vector<PointEllipsoidic2D> offset;
  for (const Point2D& p : Curve2D(*this).approxByPoints(getChordApproximationError(100))) {
    if (!p.isEllipsoidic())
      throw QRN::EXCEPTION::IncompatibleGeometry();
    offset.push_back(tangent(p.toEllipsoidic()).rotate(90.0).pointFromOrigin(distance));
  }
  return Curve2D(PolyLineEllipsoidic2D(offset));
}

std::vector<SegmentEllipsoidic2D> WindSpiralEllipsoidic2D::segmentize(double maxError) const
{
  const std::vector<QRNReal2D> points = approxBySegment(maxError);
  std::vector<SegmentEllipsoidic2D> out;
  for (std::size_t i = 1; i < points.size(); ++i)
    out.emplace_back(PointEllipsoidic2D(points[i - 1]), PointEllipsoidic2D(points[i]));
  return out;
}

std::vector<PointEllipsoidic2D> WindSpiralEllipsoidic2D::specialPointsOnCurve() const
{
  return {startPoint(), midPoint(), endPoint()};
}

std::vector<PointEllipsoidic2D> WindSpiralEllipsoidic2D::specialPoints() const
{
  return {startPoint(), midPoint(), endPoint(), m_center};
}

}  // namespace ShapeKernel
}  // namespace QRN
