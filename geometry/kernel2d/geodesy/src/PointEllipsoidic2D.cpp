/*
 * Keeps a longitude and latitude in degrees and measures between such points through the ellipsoid
 * engine. Construction normalises first: the longitude is wrapped to the range -180 to 180 and the
 * latitude goes through the engine's check, so the comparisons work on prepared values. The
 * equality operators both defer to equals, which tries cheap bounds before the geodesic inverse.
 */
#include <ShapeKernel/PointEllipsoidic2D.h>

#include <ShapeKernel/EllipsoidicEngine.h>
#include <ShapeKernel/GeometricException.h>
#include <ShapeKernel/Settings.h>

#include <cmath>

namespace QRN {
namespace ShapeKernel {

namespace engine = EllipsoidicEngine;

namespace {
const double pointEllDegree = M_PI / 180.0;
}

PointEllipsoidic2D::PointEllipsoidic2D(double longitude, double latitude)
  : m_longitude(engine::wrapToRange(longitude, -180.0, 180.0)), m_latitude(engine::checkLatitude(latitude))
{
}

PointEllipsoidic2D::PointEllipsoidic2D(const QRNReal2D& coord) : PointEllipsoidic2D(coord.x, coord.y) {}

double PointEllipsoidic2D::coord(int i) const
{
  if (i == 0)
    return m_longitude;
  if (i == 1)
    return m_latitude;
  throw QRN::EXCEPTION::InvalidGeometry();
}

bool PointEllipsoidic2D::equals(const PointEllipsoidic2D& other) const
{
  if (m_longitude == other.m_longitude && m_latitude == other.m_latitude)
    return true;
  const engine::EllipsoidParameters& e = engine::engineEllipsoid;
  // Ten times tol leaves the spherical estimates room to differ from the geodesic. With tol 1e-6
  // the limit is 1e-5 m, about 9e-11 degrees of latitude.
  const double limit = 10.0 * e.tol;
  if (std::fabs(m_latitude - other.m_latitude) * pointEllDegree * e.r > limit)
    return false;
  // Wrapping the difference keeps neighbours across the antimeridian close: 179.9999 minus
  // -179.9999 is 359.9998, which becomes -0.0002.
  const double dLon = engine::wrapToRange(m_longitude - other.m_longitude, -180.0, 180.0);
  if (std::cos(other.m_latitude * pointEllDegree) * std::fabs(dLon) * pointEllDegree * e.r > limit)
    return false;
  return distance(other) < e.tol;
}

// The result is in squared degrees, not metres, and longitude is not scaled by the cosine of the
// latitude.
double PointEllipsoidic2D::approximatedDistance(const PointEllipsoidic2D& other) const
{
  const double dLon = engine::wrapToRange(m_longitude - other.m_longitude, -180.0, 180.0);
  const double dLat = m_latitude - other.m_latitude;
  return dLon * dLon + dLat * dLat;
}

double PointEllipsoidic2D::distance(const PointEllipsoidic2D& other) const
{
  double s = 0.0, a1 = 0.0, a2 = 0.0;
  engine::Inverse(engine::LLPoint(coord()), engine::LLPoint(other.coord()), s, a1, a2);
  return s;
}

double PointEllipsoidic2D::speedDistance(const PointEllipsoidic2D& other) const
{
  return engine::getDistanceOnSphereWithoutGeoLib(engine::LLPoint(coord()), engine::LLPoint(other.coord()));
}

bool operator==(const PointEllipsoidic2D& a, const PointEllipsoidic2D& b)
{
  return a.equals(b);
}

bool operator!=(const PointEllipsoidic2D& a, const PointEllipsoidic2D& b)
{
  return !a.equals(b);
}

}  // namespace ShapeKernel
}  // namespace QRN
