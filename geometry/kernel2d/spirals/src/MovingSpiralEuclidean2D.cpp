/*
 * Builds planar moving spirals from several kinds of input and derives new ones from an existing
 * spiral. The constructors hand their arguments to init methods, while the shared geometry sits in
 * a template body that is instantiated here for this class. Splitting, reversing, rotating and
 * translating leave the object untouched and construct a new spiral from the centre line, the
 * angles, the radius and the delay. Projections, buffers and parallels go to helpers shared by the
 * planar spirals. The free makeMovingSpiral functions refuse planar input by throwing.
 */
#include <ShapeKernel/MovingSpiralEuclidean2D.h>

#include <ShapeKernel/ArcEuclidean2D.h>
#include <ShapeKernel/SegmentEuclidean2D.h>

#include "PlanarSpiralBody.hpp"
#include "PlanarSpiralPairs.h"

#include <string>

namespace QRN {
namespace ShapeKernel {

// Explicit instantiation generates the body's members in this translation unit, so it has to
// follow the include of PlanarSpiralBody.hpp, which supplies the template.
template class details::PlanarSpiralBody<details::MovingSpiralDefaults<MovingSpiralEuclidean2D>>;

MovingSpiralEuclidean2D::MovingSpiralEuclidean2D()
{
  initDefault();
}

MovingSpiralEuclidean2D::MovingSpiralEuclidean2D(const LineEuclidean2D& centreLine, double theta0, double theta1,
                                                 double radius, double delay)
{
  initMain(centreLine, theta0, theta1, radius, delay);
}

// Two azimuths can be joined by turning either way, so this form needs clockWise, whereas the
// constructor above takes two angles and no flag. The trailing bool is also what tells the two
// overloads apart.
MovingSpiralEuclidean2D::MovingSpiralEuclidean2D(const LineEuclidean2D& centreLine, double startAzimuth,
                                                 double endAzimuth, double radius, double delay, bool clockWise)
{
  initAzimuths(centreLine, startAzimuth, endAzimuth, radius, delay, clockWise);
}

MovingSpiralEuclidean2D::MovingSpiralEuclidean2D(const PointEuclidean2D& centre, const PointEuclidean2D& touch,
                                                 const LineEuclidean2D& finalLine, double delay, bool clockWise)
{
  initFinalLine(centre, touch, finalLine, delay, clockWise);
}

MovingSpiralEuclidean2D::MovingSpiralEuclidean2D(const PointEuclidean2D& centre, const PointEuclidean2D& touch,
                                                 double theta0, double theta1, double delay)
{
  initCentreTouchAngles(centre, touch, theta0, theta1, delay);
}

MovingSpiralEuclidean2D::MovingSpiralEuclidean2D(const PointEuclidean2D& centre, const PointEuclidean2D& touch,
                                                 const PointEuclidean2D& end, double delay, bool clockWise)
{
  initEndPoint(centre, touch, end, delay, clockWise);
}

std::vector<MovingSpiralEuclidean2D> MovingSpiralEuclidean2D::split(const std::vector<PointEuclidean2D>& points) const
{
  // The helper supplies the parameters at which a piece begins and ends. They pass through
  // publicAngleOf because the constructor takes public angles. Centre line, radius and delay are
  // the same for each piece, which keeps the pieces on the original curve.
  return details::planarSpiralPieces(*this, points, [this](double ta, double tb) {
    return MovingSpiralEuclidean2D(centerDir(), publicAngleOf(ta), publicAngleOf(tb), m_radius, delayAngle());
  });
}

MovingSpiralEuclidean2D MovingSpiralEuclidean2D::inverse() const
{
  // Exchanging the two angles reverses the travel: a spiral from 0 to 90 becomes one from 90 to 0.
  // The radius and delay stay, as they describe the curve and not its direction.
  return MovingSpiralEuclidean2D(centerDir(), theta1(), theta0(), m_radius, delayAngle());
}

MovingSpiralEuclidean2D MovingSpiralEuclidean2D::rotate(const PointEuclidean2D& centre, double angle) const
{
  // Turning the centre line is enough, because theta0 and theta1 are passed on unchanged and are
  // measured from that line.
  return MovingSpiralEuclidean2D(centerDir().rotate(centre, angle), theta0(), theta1(), m_radius, delayAngle());
}

MovingSpiralEuclidean2D MovingSpiralEuclidean2D::translate(const LineEuclidean2D& direction, double distance) const
{
  // The centre alone is shifted. The azimuth comes from the old centre line, not from direction,
  // so the spiral moves without turning; a negative distance moves it the opposite way.
  const PointEuclidean2D origin(m_center.coord() + direction.direction() * distance);
  return MovingSpiralEuclidean2D(LineEuclidean2D(origin, centerDir().azimuth()), theta0(), theta1(), m_radius,
                                 delayAngle());
}

MovingSpiralEuclidean2D::PointPair MovingSpiralEuclidean2D::projectOnArc(const ArcEuclidean2D& arc,
                                                                         PointEuclidean2D& a,
                                                                         PointEuclidean2D& b) const
{
  return details::planarSpiralProjectOn(*this, arc, a, b, projectOnArcGeneric);
}

MovingSpiralEuclidean2D::PointPair MovingSpiralEuclidean2D::projectOnSegment(const SegmentEuclidean2D& segment,
                                                                             PointEuclidean2D& a,
                                                                             PointEuclidean2D& b) const
{
  return details::planarSpiralProjectOn(*this, segment, a, b, projectOnSegmentGeneric);
}

Shape2D MovingSpiralEuclidean2D::bufferize(double d) const
{
  return details::planarSpiralBufferize(*this, d);
}

Curve2D MovingSpiralEuclidean2D::parallel(double d) const
{
  return details::planarSpiralParallel(*this, d);
}

namespace {

// The noreturn attribute matters to the four functions below: they promise a spiral but contain no
// return statement, which is valid because this call does not come back.
[[noreturn]] void refusePlanarMovingSpiral()
{
  throw QRN::EXCEPTION::NotImplemented(std::wstring(L"Not implemented: makeMovingSpiral Euclidean"));
}

}  // namespace

// A call to any of these overloads compiles and then throws NotImplemented at run time, before an
// argument is looked at.
MovingSpiralEuclidean2D makeMovingSpiral(const LineEuclidean2D&, double, double, double, double)
{
  refusePlanarMovingSpiral();
}
MovingSpiralEuclidean2D makeMovingSpiral(const LineEuclidean2D&, double, double, double, bool)
{
  refusePlanarMovingSpiral();
}
MovingSpiralEuclidean2D makeMovingSpiral(const PointEuclidean2D&, const PointEuclidean2D&, double, double, double)
{
  refusePlanarMovingSpiral();
}
MovingSpiralEuclidean2D makeMovingSpiral(const PointEuclidean2D&, const PointEuclidean2D&, double, double, bool)
{
  refusePlanarMovingSpiral();
}

}  // namespace ShapeKernel
}  // namespace QRN
