/*
 * Builds planar wind spirals from several kinds of input and derives new spirals from existing
 * ones. Each constructor hands its arguments to one init method, while the operations that return
 * a spiral leave the object untouched and construct a new one from centre line, two angles, radius
 * and delay. Projection, buffering and parallels go to helpers shared by planar spirals. The
 * extension to a whole turn is a free function, which the member extend calls.
 */
#include <ShapeKernel/WindSpiralEuclidean2D.h>

#include <ShapeKernel/ArcEuclidean2D.h>
#include <ShapeKernel/SegmentEuclidean2D.h>

#include "PlanarSpiralBody.hpp"
#include "PlanarSpiralPairs.h"

namespace QRN {
namespace ShapeKernel {

// The member definitions of this template come from PlanarSpiralBody.hpp, and this explicit
// instantiation generates them here for the wind spiral. It has to stay in a source that includes
// that header.
template class details::PlanarSpiralBody<details::WindSpiralDefaults<WindSpiralEuclidean2D>>;

WindSpiralEuclidean2D::WindSpiralEuclidean2D()
{
  initDefault();
}

WindSpiralEuclidean2D::WindSpiralEuclidean2D(const LineEuclidean2D& centreLine, double theta0, double theta1,
                                             double radius, double delay)
{
  initMain(centreLine, theta0, theta1, radius, delay);
}

WindSpiralEuclidean2D::WindSpiralEuclidean2D(const LineEuclidean2D& centreLine, double startAzimuth,
                                             double endAzimuth, double radius, double delay, bool clockWise)
{
  initAzimuths(centreLine, startAzimuth, endAzimuth, radius, delay, clockWise);
}

WindSpiralEuclidean2D::WindSpiralEuclidean2D(const PointEuclidean2D& centre, const PointEuclidean2D& touch,
                                             double theta0, double theta1, double delay)
{
  initCentreTouchAngles(centre, touch, theta0, theta1, delay);
}

WindSpiralEuclidean2D::WindSpiralEuclidean2D(const PointEuclidean2D& centre, const PointEuclidean2D& touch,
                                             const LineEuclidean2D& finalLine, double delay, bool clockWise)
{
  initFinalLine(centre, touch, finalLine, delay, clockWise);
}

WindSpiralEuclidean2D::WindSpiralEuclidean2D(const PointEuclidean2D& centre, const PointEuclidean2D& touch,
                                             const PointEuclidean2D& end, double delay, bool clockWise)
{
  initEndPoint(centre, touch, end, delay, clockWise);
}

// Each piece keeps this spiral's centre line, radius and delay, so it lies on the same underlying
// curve. The ends ta and tb pass through publicAngleOf because the constructor expects angles in
// the form theta0 and theta1 have.
std::vector<WindSpiralEuclidean2D> WindSpiralEuclidean2D::split(const std::vector<PointEuclidean2D>& points) const
{
  return details::planarSpiralPieces(*this, points, [this](double ta, double tb) {
    return WindSpiralEuclidean2D(centerDir(), publicAngleOf(ta), publicAngleOf(tb), m_radius, delayAngle());
  });
}

// Exchanging the two angles reverses the direction of travel; the delay keeps its sign.
WindSpiralEuclidean2D WindSpiralEuclidean2D::inverse() const
{
  return WindSpiralEuclidean2D(centerDir(), theta1(), theta0(), m_radius, delayAngle());
}

// Only the centre line turns. The angles are measured from it, so they stay as they are and the
// whole spiral follows.
WindSpiralEuclidean2D WindSpiralEuclidean2D::rotate(const PointEuclidean2D& centre, double angle) const
{
  return WindSpiralEuclidean2D(centerDir().rotate(centre, angle), theta0(), theta1(), m_radius, delayAngle());
}

WindSpiralEuclidean2D WindSpiralEuclidean2D::translate(const LineEuclidean2D& direction, double distance) const
{
  // The centre moves by distance along the direction, and the centre line is rebuilt there with
  // its old azimuth, so the spiral does not turn.
  const PointEuclidean2D origin(m_center.coord() + direction.direction() * distance);
  return WindSpiralEuclidean2D(LineEuclidean2D(origin, centerDir().azimuth()), theta0(), theta1(), m_radius,
                               delayAngle());
}

WindSpiralEuclidean2D WindSpiralEuclidean2D::extend() const
{
  return makeExtendedWindSpiral(*this);
}

WindSpiralEuclidean2D::PointPair WindSpiralEuclidean2D::projectOnArc(const ArcEuclidean2D& arc, PointEuclidean2D& a,
                                                                     PointEuclidean2D& b) const
{
  return details::planarSpiralProjectOn(*this, arc, a, b, projectOnArcGeneric);
}

WindSpiralEuclidean2D::PointPair WindSpiralEuclidean2D::projectOnSegment(const SegmentEuclidean2D& segment,
                                                                         PointEuclidean2D& a,
                                                                         PointEuclidean2D& b) const
{
  return details::planarSpiralProjectOn(*this, segment, a, b, projectOnSegmentGeneric);
}

Shape2D WindSpiralEuclidean2D::bufferize(double d) const
{
  return details::planarSpiralBufferize(*this, d);
}

Curve2D WindSpiralEuclidean2D::parallel(double d) const
{
  return details::planarSpiralParallel(*this, d);
}

WindSpiralEuclidean2D makeWindSpiral(const LineEuclidean2D& centreLine, double theta0, double theta1, double radius,
                                     double delay)
{
  return WindSpiralEuclidean2D(centreLine, theta0, theta1, radius, delay);
}

// The radius is not given but measured from centre to touch, and the centre line runs through
// both. Centre (0, 0) and touch (3, 4) give a radius of 5.
WindSpiralEuclidean2D makeWindSpiral(const PointEuclidean2D& centre, const PointEuclidean2D& touch, double theta0,
                                     double theta1, double delay)
{
  return WindSpiralEuclidean2D(LineEuclidean2D(centre, touch), theta0, theta1, centre.distance(touch), delay);
}

WindSpiralEuclidean2D makeWindSpiral(const PointEuclidean2D& centre, const PointEuclidean2D& touch,
                                     const LineEuclidean2D& finalLine, double delay, bool clockWise)
{
  return WindSpiralEuclidean2D(centre, touch, finalLine, delay, clockWise);
}

// Stretches a spiral to a full turn starting at angle 0, with the sign of theta1 choosing the
// side: 30 to 120 becomes 0 to 360, and -30 to -120 becomes 0 to -360. A spiral that already spans
// a turn within the tolerance is returned as it is, with its own start angle.
WindSpiralEuclidean2D makeExtendedWindSpiral(const WindSpiralEuclidean2D& spiral)
{
  if (std::fabs(spiral.theta0() - spiral.theta1()) > 360.0 - tolerance)
    return spiral;
  const double t1 = spiral.theta1();
  const double s = t1 > 0.0 ? 1.0 : (t1 < 0.0 ? -1.0 : 0.0);
  return WindSpiralEuclidean2D(spiral.centerDir(), 0.0, 360.0 * s, spiral.radius(), spiral.delayAngle());
}

}  // namespace ShapeKernel
}  // namespace QRN
