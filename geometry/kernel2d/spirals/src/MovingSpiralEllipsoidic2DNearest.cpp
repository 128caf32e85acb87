// The MovingSpiralEllipsoidic2D's nearest points towards every kind, its projections of and onto
// segments and arcs, its parallel, segments and characteristic points: the
// ellipsoidal spirals' shared operations (SpiralNearest.h).

#include <ShapeKernel/MovingSpiralEllipsoidic2D.h>

#include "SpiralNearest.h"

namespace QRN {
namespace ShapeKernel {

// Defines one nearestPoint method for each kind that SK_CURVE_KINDS lists. K is pasted into both
// the method name and the parameter type, so a kind Arc gives nearestPointArc taking an
// ArcEllipsoidic2D. The body dereferences m_polyline, which must therefore be set before any of
// these methods is called.
#define SK_SPIRAL_NEAREST(K)                                                                                    \
  PointEllipsoidic2D MovingSpiralEllipsoidic2D::nearestPoint##K(const K##Ellipsoidic2D& other, PointEllipsoidic2D& onOther) \
    const                                                                                                       \
  {                                                                                                             \
    return details::spiralNearest(*this, *m_polyline, other, onOther);                                          \
  }
SK_CURVE_KINDS(SK_SPIRAL_NEAREST)
#undef SK_SPIRAL_NEAREST

MovingSpiralEllipsoidic2D::PointPair MovingSpiralEllipsoidic2D::projectSegment(const SegmentEllipsoidic2D& segment, PointEllipsoidic2D& a,
                                                     PointEllipsoidic2D& b) const
{
  return details::spiralProjectSegment(*this, segment, a, b);
}

MovingSpiralEllipsoidic2D::PointPair MovingSpiralEllipsoidic2D::projectOnArc(const ArcEllipsoidic2D& arc, PointEllipsoidic2D& a,
                                                   PointEllipsoidic2D& b) const
{
  // The generic projection is handed over as an argument, which lets the same shared template
  // serve arcs here and segments in projectOnSegment's sibling below.
  return details::spiralProjectOn(*this, arc, a, b, projectOnArcGeneric);
}

MovingSpiralEllipsoidic2D::PointPair MovingSpiralEllipsoidic2D::projectOnSegment(const SegmentEllipsoidic2D& segment, PointEllipsoidic2D& a,
                                                       PointEllipsoidic2D& b) const
{
  return details::spiralProjectOn(*this, segment, a, b, projectOnSegmentGeneric);
}

Curve2D MovingSpiralEllipsoidic2D::parallel(double distance) const
{
  return details::spiralParallel(*this, distance);
}

std::vector<SegmentEllipsoidic2D> MovingSpiralEllipsoidic2D::segmentize(double maxError) const
{
  return details::spiralSegmentize(*this, maxError);
}

// The centre is left out because it does not lie on the curve; callers that need points of the
// spiral itself must use this list.
std::vector<PointEllipsoidic2D> MovingSpiralEllipsoidic2D::specialPointsOnCurve() const
{
  return {startPoint(), midPoint(), endPoint()};
}

// Adds the centre to the three points on the curve, so the last entry must not be treated as a
// point of the spiral.
std::vector<PointEllipsoidic2D> MovingSpiralEllipsoidic2D::specialPoints() const
{
  return {startPoint(), midPoint(), endPoint(), m_center};
}

}  // namespace ShapeKernel
}  // namespace QRN
