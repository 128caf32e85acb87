/*
 * Models a geodesic on the ellipsoid as an origin and the azimuth the geodesic has there. Azimuths
 * and coordinates are kept in degrees while the engine works in radians, so values are converted
 * on the way in and out of each engine call. The azimuth changes along a geodesic, so it means
 * nothing without its origin: methods that compare or shift lines first bring them to a common
 * point with moveTo. Side and parameter queries rest on projectPoint and pass on its exception.
 */
#include <ShapeKernel/LineEllipsoidic2D.h>

#include <ShapeKernel/BoxEllipsoidic2D.h>
#include <ShapeKernel/EllipsoidicEngine.h>
#include <ShapeKernel/GeometricException.h>
#include <ShapeKernel/Settings.h>
#include <ShapeKernel/WholeTurns.h>

#include <cmath>

namespace QRN {
namespace ShapeKernel {

namespace engine = EllipsoidicEngine;

namespace {

const double lineEllDegree = M_PI / 180.0;

engine::LLPoint lineEllRad(const PointEllipsoidic2D& p)
{
  return engine::LLPoint(p.coord());
}

// Degrees, longitude wrapped and latitude checked.
PointEllipsoidic2D lineEllDeg(const engine::LLPoint& p)
{
  const double latitude = engine::checkLatitude(p.lat / lineEllDegree);
  return PointEllipsoidic2D(engine::wrapToRange(p.lon / lineEllDegree, -180.0, 180.0), latitude);
}

}  // namespace

LineEllipsoidic2D::LineEllipsoidic2D() : m_origin(), m_azimuth(0.0) {}

LineEllipsoidic2D::LineEllipsoidic2D(const PointEllipsoidic2D& origin, double azimuth)
  : m_origin(origin), m_azimuth(engine::wrapToRange(azimuth, 0.0, 360.0))
{
}

LineEllipsoidic2D::LineEllipsoidic2D(const PointEllipsoidic2D& a, const PointEllipsoidic2D& b) : m_origin(a)
{
  double s = 0.0, a1 = 0.0, a2 = 0.0;
  engine::Inverse(lineEllRad(a), lineEllRad(b), s, a1, a2);
  // Points this close together fix no direction, so the line is refused.
  if (s < 0.1 * ellipsoid.tol)
    throw QRN::EXCEPTION::DegenerateGeometry();
  m_azimuth = a1 / lineEllDegree;
}

double LineEllipsoidic2D::parameterAt(const PointEllipsoidic2D& p) const
{
  const PointEllipsoidic2D foot = projectPoint(p);
  // The distance has no sign, so it is recovered by travelling s forward: if that lands on the
  // foot, p lies ahead, otherwise behind. A foot at the origin gives the non-negative s.
  const double s = m_origin.distance(foot);
  const PointEllipsoidic2D ahead = pointFromOrigin(s);
  return foot.equals(ahead) ? s : -s;
}

LineEllipsoidic2D LineEllipsoidic2D::move(double s) const
{
  engine::LLPoint end;
  double az = 0.0;
  engine::Direct(lineEllRad(m_origin), s, m_azimuth * lineEllDegree, end, az);
  // Uses the azimuth at the end point, not m_azimuth, so that the moved line still follows the
  // same geodesic.
  return LineEllipsoidic2D(lineEllDeg(end), az / lineEllDegree);
}

LineEllipsoidic2D LineEllipsoidic2D::moveTo(const PointEllipsoidic2D& p) const
{
  double s = 0.0, a1 = 0.0, a2 = 0.0;
  engine::Inverse(lineEllRad(m_origin), lineEllRad(p), s, a1, a2);
  // Over such a short distance a1 and a2 are not meaningful, so the line is returned as it is,
  // with its old origin rather than p.
  if (s < ellipsoid.tol)
    return *this;
  // Keeps the angle between the line and the geodesic joining the origin to p. With a1 = 90, a2 =
  // 92 and an azimuth of 10 degrees, the line at p has azimuth 12.
  const double az = engine::wrapTo2Pi(a2 - a1 + m_azimuth * lineEllDegree);
  LineEllipsoidic2D moved(p, az / lineEllDegree);
  if (moved.m_azimuth >= 360.0)
    moved.m_azimuth -= 360.0;
  return moved;
}

PointEllipsoidic2D LineEllipsoidic2D::pointFromOrigin(double s) const
{
  engine::LLPoint end;
  double az = 0.0;
  engine::Direct(lineEllRad(m_origin), s, m_azimuth * lineEllDegree, end, az);
  return lineEllDeg(end);
}

LineEllipsoidic2D LineEllipsoidic2D::rotate(double angle) const
{
  LineEllipsoidic2D turned(*this);
  double az = m_azimuth + angle;
  // Whole turns go first, so the loops only settle the rest into 0 up to but excluding 360: 350
  // turned by 30 gives 380, then 20.
  az = dropWholeTurns(az, 360.0);
  while (az >= 360.0)
    az -= 360.0;
  while (az < 0.0)
    az += 360.0;
  turned.m_azimuth = az;
  return turned;
}

LineEllipsoidic2D LineEllipsoidic2D::rotate(const PointEllipsoidic2D& centre, double angle) const
{
  // An origin at the centre stays put and only the direction turns.
  if (m_origin.distance(centre) < ellipsoid.tol)
    return rotate(angle);
  return moveTo(m_origin.rotate(centre, angle)).rotate(angle);
}

bool LineEllipsoidic2D::contains(const PointEllipsoidic2D& p) const
{
  return engine::PtIsOnGeodesic(lineEllRad(m_origin), m_azimuth * lineEllDegree, lineEllRad(p), 2,
                                engine::engineEllipsoid.tol);
}

int LineEllipsoidic2D::getPointSide(const PointEllipsoidic2D& p) const
{
  const PointEllipsoidic2D foot = projectPoint(p);
  if (foot.equals(p))
    return 0;
  // The foot lies on the line, so this gives the line's own azimuth at that place, which can be
  // compared with the azimuth from the foot to p.
  const LineEllipsoidic2D atFoot = moveTo(foot);
  double s = 0.0, alpha = 0.0, a2 = 0.0;
  engine::Inverse(lineEllRad(foot), lineEllRad(p), s, alpha, a2);
  const double A = (90.0 - atFoot.m_azimuth) * lineEllDegree;
  const double B = M_PI / 2.0 - alpha;
  // Equals the sine of the line's azimuth minus alpha, positive on the left. For a line heading
  // north and a point due west, alpha is 270 degrees and the sine is 1, so the result is 1.
  const double v = std::sin(B - A);
  if (std::fabs(v) < ellipsoid.tol3)
    return 0;
  return v > 0.0 ? 1 : -1;
}

std::vector<PointEllipsoidic2D> LineEllipsoidic2D::intersect(const LineEllipsoidic2D& other) const
{
  engine::LLPoint x;
  double azA = 0.0, dA = 0.0, azB = 0.0, dB = 0.0;
  if (!engine::GeodesicIntersectionPoint(lineEllRad(m_origin), m_azimuth * lineEllDegree,
                                         lineEllRad(other.m_origin), other.m_azimuth * lineEllDegree, x, azA, dA,
                                         azB, dB))
    return {};
  return {lineEllDeg(x)};
}

bool LineEllipsoidic2D::intersect(const BoxEllipsoidic2D& box) const
{
  int seen = 0;
  for (int k = 0; k < 4; ++k) {
    const int side = getPointSide(box.corner(k));
    if (side == 0)
      return true;
    // A corner on the line has already returned, so seen is 0 only before the first corner; two
    // corners on opposite sides mean that the line passes between them.
    if (seen != 0 && side != seen)
      return true;
    seen = side;
  }
  return false;
}

PointEllipsoidic2D LineEllipsoidic2D::projectPoint(const PointEllipsoidic2D& p) const
{
  engine::LLPoint foot;
  double azimuthAtQ = 0.0, distance = 0.0;
  if (!engine::ProjPointOnGeodesic(lineEllRad(m_origin), m_azimuth * lineEllDegree, lineEllRad(p), foot, azimuthAtQ,
                                   distance))
    throw QRN::EXCEPTION::GreaterThanDistMax();
  return lineEllDeg(foot);
}

double LineEllipsoidic2D::angleBetween(const LineEllipsoidic2D& other) const
{
  const LineEllipsoidic2D moved = other.moveTo(m_origin);
  // Positive when the other line points clockwise of this one: from 350 to 10 degrees the
  // difference -340 wraps to 20.
  return engine::wrapToRange((moved.m_azimuth - m_azimuth) * lineEllDegree, -M_PI, M_PI) / lineEllDegree;
}

LineEllipsoidic2D LineEllipsoidic2D::translate(const LineEllipsoidic2D& along, double s) const
{
  // The direction of along is carried to this origin first, since its azimuth holds only at its
  // own origin.
  const PointEllipsoidic2D q = along.moveTo(m_origin).pointFromOrigin(s);
  return moveTo(q);
}

bool LineEllipsoidic2D::isForward(const PointEllipsoidic2D& p) const
{
  // The tolerance makes a point at the origin count as both forward and backward.
  return parameterAt(p) > -ellipsoid.tol;
}

bool LineEllipsoidic2D::isBackward(const PointEllipsoidic2D& p) const
{
  return parameterAt(p) < ellipsoid.tol;
}

LineEllipsoidic2D makeLine(const PointEllipsoidic2D& a, const PointEllipsoidic2D& b)
{
  return LineEllipsoidic2D(a, b);
}

LineEllipsoidic2D makeLine(const PointEllipsoidic2D& p, double azimuth)
{
  return LineEllipsoidic2D(p, azimuth);
}

}  // namespace ShapeKernel
}  // namespace QRN
