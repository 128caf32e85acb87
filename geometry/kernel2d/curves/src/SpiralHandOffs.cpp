// What the spiral classes answer before their own computations exist: the pairs a
// partner computes, with the roles exchanged back, and the planar moving spiral's
// constructions on its extension.

#include <ShapeKernel/BufferCurveEllipsoidic2D.h>
#include <ShapeKernel/BufferCurveEuclidean2D.h>
#include <ShapeKernel/GeometricException.h>
#include <ShapeKernel/MovingSpiralEllipsoidic2D.h>
#include <ShapeKernel/MovingSpiralEuclidean2D.h>
#include <ShapeKernel/PolyLineEllipsoidic2D.h>
#include <ShapeKernel/PolyLineEuclidean2D.h>
#include <ShapeKernel/RhumbLineEuclidean2D.h>
#include <ShapeKernel/SegmentEuclidean2D.h>
#include <ShapeKernel/WindSpiralEuclidean2D.h>

namespace QRN {
namespace ShapeKernel {

namespace {

// The partner's nearest point to the spiral: the spiral's point comes back in the
// partner's out-point, the partner's point as its result.
template <class P, class PartnerCall>
P exchangedNearest(P& out, PartnerCall&& partnerCall)
{
  P mine(0.0, 0.0);
  out = details::resultAs<P>(partnerCall(mine));
  return mine;
}

template <class P, class R>
std::vector<P> crossingsAs(const R& found)
{
  return details::resultAs<std::vector<P>>(found);
}

}  // namespace

PointEuclidean2D WindSpiralEuclidean2D::nearestPointMovingSpiral(const MovingSpiralEuclidean2D& other,
                                                                 PointEuclidean2D& out) const
{
  return exchangedNearest(out, [&](PointEuclidean2D& m) { return other.nearestPointWindSpiral(*this, m); });
}
PointEuclidean2D WindSpiralEuclidean2D::nearestPointPolyLine(const PolyLineEuclidean2D& other,
                                                             PointEuclidean2D& out) const
{
  return exchangedNearest(out, [&](PointEuclidean2D& m) { return other.nearestPointWindSpiral(*this, m); });
}
PointEuclidean2D WindSpiralEuclidean2D::nearestPointBufferCurve(const BufferCurveEuclidean2D& other,
                                                                PointEuclidean2D& out) const
{
  return exchangedNearest(out, [&](PointEuclidean2D& m) { return other.nearestPointWindSpiral(*this, m); });
}
PointEuclidean2D WindSpiralEuclidean2D::nearestPointRhumbLine(const RhumbLineEuclidean2D& other,
                                                              PointEuclidean2D& out) const
{
  return details::resultAs<PointEuclidean2D>(nearestPointSegment(other.segment(), out));
}
std::vector<PointEuclidean2D> WindSpiralEuclidean2D::intersectMovingSpiral(const MovingSpiralEuclidean2D& other,
                                                                           bool flag) const
{
  return crossingsAs<PointEuclidean2D>(other.intersectWindSpiral(*this, flag));
}
MovingSpiralEuclidean2D makeExtendedMovingSpiral(const MovingSpiralEuclidean2D&)
{
  throw QRN::EXCEPTION::NotImplemented(std::wstring(L"Not implemented: makeExtendedMovingSpiral Euclidean"));
}
MovingSpiralEuclidean2D MovingSpiralEuclidean2D::extend() const
{
  return makeExtendedMovingSpiral(*this);
}
// Both constructions work on the extended spiral.
std::vector<PointEuclidean2D> MovingSpiralEuclidean2D::tangentTowardsPoint(const PointEuclidean2D&) const
{
  makeExtendedMovingSpiral(*this);
  details::throwNeverReturned();
}
std::vector<SegmentEuclidean2D>
MovingSpiralEuclidean2D::tangencySegmentsTowardsMovingSpiral(const MovingSpiralEuclidean2D&) const
{
  makeExtendedMovingSpiral(*this);
  details::throwNeverReturned();
}
PointEuclidean2D MovingSpiralEuclidean2D::nearestPointPolyLine(const PolyLineEuclidean2D& other,
                                                               PointEuclidean2D& out) const
{
  return exchangedNearest(out, [&](PointEuclidean2D& m) { return other.nearestPointMovingSpiral(*this, m); });
}
PointEuclidean2D MovingSpiralEuclidean2D::nearestPointBufferCurve(const BufferCurveEuclidean2D& other,
                                                                  PointEuclidean2D& out) const
{
  return exchangedNearest(out, [&](PointEuclidean2D& m) { return other.nearestPointMovingSpiral(*this, m); });
}
PointEuclidean2D MovingSpiralEuclidean2D::nearestPointRhumbLine(const RhumbLineEuclidean2D& other,
                                                                PointEuclidean2D& out) const
{
  return details::resultAs<PointEuclidean2D>(nearestPointSegment(other.segment(), out));
}
std::vector<PointEuclidean2D> MovingSpiralEuclidean2D::intersectPolyLine(const PolyLineEuclidean2D& other,
                                                                         bool flag) const
{
  return crossingsAs<PointEuclidean2D>(other.intersectMovingSpiral(*this, flag));
}
std::vector<PointEuclidean2D> MovingSpiralEuclidean2D::intersectRhumbLine(const RhumbLineEuclidean2D& other,
                                                                          bool flag) const
{
  return crossingsAs<PointEuclidean2D>(other.intersectMovingSpiral(*this, flag));
}
std::vector<PointEuclidean2D> MovingSpiralEuclidean2D::intersectBufferCurve(const BufferCurveEuclidean2D& other,
                                                                            bool flag) const
{
  return crossingsAs<PointEuclidean2D>(other.intersectMovingSpiral(*this, flag));
}

std::vector<PointEllipsoidic2D> MovingSpiralEllipsoidic2D::intersectPolyLine(const PolyLineEllipsoidic2D& other,
                                                                             bool flag) const
{
  return crossingsAs<PointEllipsoidic2D>(other.intersectMovingSpiral(*this, flag));
}
std::vector<PointEllipsoidic2D>
MovingSpiralEllipsoidic2D::intersectBufferCurve(const BufferCurveEllipsoidic2D& other, bool flag) const
{
  return crossingsAs<PointEllipsoidic2D>(other.intersectMovingSpiral(*this, flag));
}

}  // namespace ShapeKernel
}  // namespace QRN
