// The WindSpiralEllipsoidic2D's nearest points towards every kind, its projections of and onto
// segments and arcs, its parallel, segments and characteristic points: the
// ellipsoidal spirals' shared operations (SpiralNearest.h).

#include <ShapeKernel/WindSpiralEllipsoidic2D.h>

#include "SpiralNearest.h"

namespace QRN {
namespace ShapeKernel {

// Defines one nearestPoint member for a curve kind by pasting its name into both the method and
// the parameter type: Segment would give nearestPointSegment taking a SegmentEllipsoidic2D. The
// stored polyline goes along as the approximation, so close() must have run.
#define SK_SPIRAL_NEAREST(K)                                                                                    \
  PointEllipsoidic2D WindSpiralEllipsoidic2D::nearestPoint##K(const K##Ellipsoidic2D& other, PointEllipsoidic2D& onOther) \
    const                                                                                                       \
  {                                                                                                             \
    return details::spiralNearest(*this, *m_polyline, other, onOther);                                          \
  }
// Expands the macro over the list of kinds; a kind added there needs a matching declaration in the
// class.
SK_CURVE_KINDS(SK_SPIRAL_NEAREST)
#undef SK_SPIRAL_NEAREST

WindSpiralEllipsoidic2D::PointPair WindSpiralEllipsoidic2D::projectSegment(const SegmentEllipsoidic2D& segment, PointEllipsoidic2D& a,
                                                     PointEllipsoidic2D& b) const
{
  return details::spiralProjectSegment(*this, segment, a, b);
}

WindSpiralEllipsoidic2D::PointPair WindSpiralEllipsoidic2D::projectOnArc(const ArcEllipsoidic2D& arc, PointEllipsoidic2D& a,
                                                   PointEllipsoidic2D& b) const
{
  // Shares its helper with projectOnSegment; the generic function passed last is what adapts it to
  // the arc.
  return details::spiralProjectOn(*this, arc, a, b, projectOnArcGeneric);
}

WindSpiralEllipsoidic2D::PointPair WindSpiralEllipsoidic2D::projectOnSegment(const SegmentEllipsoidic2D& segment, PointEllipsoidic2D& a,
                                                       PointEllipsoidic2D& b) const
{
  return details::spiralProjectOn(*this, segment, a, b, projectOnSegmentGeneric);
}

Curve2D WindSpiralEllipsoidic2D::parallel(double distance) const
{
  return details::spiralParallel(*this, distance);
}

std::vector<SegmentEllipsoidic2D> WindSpiralEllipsoidic2D::segmentize(double maxError) const
{
  // Cuts anew for the caller's maxError instead of handing out m_polyline, whose error was fixed
  // in close().
  return details::spiralSegmentize(*this, maxError);
}

std::vector<PointEllipsoidic2D> WindSpiralEllipsoidic2D::specialPointsOnCurve() const
{
  return {startPoint(), midPoint(), endPoint()};
}

std::vector<PointEllipsoidic2D> WindSpiralEllipsoidic2D::specialPoints() const
{
  // The centre is listed here and not in specialPointsOnCurve because it does not lie on the
  // spiral.
  return {startPoint(), midPoint(), endPoint(), m_center};
}

}  // namespace ShapeKernel
}  // namespace QRN
