/*
 * Keeps a position as longitude and latitude in degrees and answers distance, direction and
 * construction queries on the ellipsoid. The geodesy engine works in radians, so angles are
 * converted on the way in and back on the way out, then wrapped or checked again. Rotation and
 * translation are built from a line through the right point followed by a walk along it, so they
 * inherit the line's rules. Equality is a matter of tolerance, and other methods use it to catch
 * coincident points before a direction is needed.
 */
#include <ShapeKernel/PointEllipsoidic2D.h>

#include <ShapeKernel/Curve2D.h>
#include <ShapeKernel/EllipsoidicEngine.h>
#include <ShapeKernel/GeometricException.h>
#include <ShapeKernel/LineEllipsoidic2D.h>
#include <ShapeKernel/Point2D.h>
#include <ShapeKernel/Settings.h>
#include <ShapeKernel/Shape2D.h>

#include <cmath>

namespace QRN {
namespace ShapeKernel {

namespace engine = EllipsoidicEngine;

namespace {
const double pointEllDegree = M_PI / 180.0;
}

// Longitude is wrapped, so 190 is stored as -170, while latitude goes through checkLatitude
// instead because it does not wrap around.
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

// Cheap tests come first and the geodesic is solved only for points that are already close.
// Because of the tolerance, equality is not transitive: a may equal b and b equal c while a and c
// differ.
bool PointEllipsoidic2D::equals(const PointEllipsoidic2D& other) const
{
  if (m_longitude == other.m_longitude && m_latitude == other.m_latitude)
    return true;
  const engine::EllipsoidParameters& e = engine::engineEllipsoid;
  // The rough limits are ten times wider than the final one, so the error of the spherical
  // estimate does not reject points that the geodesic distance would accept.
  const double limit = 10.0 * e.tol;
  if (std::fabs(m_latitude - other.m_latitude) * pointEllDegree * e.r > limit)
    return false;
  // Wrapping the difference keeps neighbours on both sides of the 180 degree meridian close: 179.9
  // and -179.9 differ by 0.2, not 359.8.
  const double dLon = engine::wrapToRange(m_longitude - other.m_longitude, -180.0, 180.0);
  if (std::cos(other.m_latitude * pointEllDegree) * std::fabs(dLon) * pointEllDegree * e.r > limit)
    return false;
  return distance(other) < e.tol;
}

// The result is in squared degrees, not metres, and longitude is not scaled by latitude. At
// latitude 60 one degree of longitude counts as much as one of latitude although it is about half
// as long.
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

double PointEllipsoidic2D::distance(const Curve2D& curve, PointEllipsoidic2D& nearest) const
{
  Point2D out;
  const double d = curve.distance(Point2D(*this), out);
  nearest = out.toEllipsoidic();
  return d;
}

double PointEllipsoidic2D::distance(const IShape2D& shape, PointEllipsoidic2D& nearest) const
{
  // The result is held in a local until the distance is known, so nearest may be this very point
  // without spoiling the calculation.
  const PointEllipsoidic2D found = shape.nearestPoint(Point2D(*this)).toEllipsoidic();
  const double d = distance(found);
  nearest = found;
  return d;
}

LineEllipsoidic2D PointEllipsoidic2D::lineTo(const PointEllipsoidic2D& other) const
{
  // Coincident points have no direction between them, so callers that can meet this case have to
  // test for it first, as rotate does.
  if (equals(other))
    throw QRN::EXCEPTION::DegenerateGeometry();
  double s = 0.0, a1 = 0.0, a2 = 0.0;
  engine::Inverse(engine::LLPoint(coord()), engine::LLPoint(other.coord()), s, a1, a2);
  // a1 is the azimuth at this point; the one at the far end differs in general and is not used.
  return LineEllipsoidic2D(*this, engine::wrapToRange(a1 / pointEllDegree, 0.0, 360.0));
}

PointEllipsoidic2D PointEllipsoidic2D::rotate(const PointEllipsoidic2D& centre, double angle) const
{
  if (equals(centre))
    return *this;
  const LineEllipsoidic2D turned = centre.lineTo(*this).rotate(angle);
  return turned.pointFromOrigin(centre.distance(*this));
}

PointEllipsoidic2D PointEllipsoidic2D::translate(const LineEllipsoidic2D& line, double d) const
{
  // The line is first moved to this point, so it contributes its direction and not its position.
  return line.moveTo(*this).pointFromOrigin(d);
}

PointEllipsoidic2D PointEllipsoidic2D::incidentPointAtFixedAngle(const LineEllipsoidic2D& line, double angle) const
{
  const double tol3 = ellipsoid.tol3;
  const std::vector<engine::LLPoint> candidates = engine::PointsToGeodesicAtFixedAngle(
    engine::LLPoint(line.origin().coord()), line.azimuth() * pointEllDegree, engine::LLPoint(coord()),
    angle * pointEllDegree);
  // Each candidate is checked against the requested angle, using the line's azimuth at the
  // candidate itself because azimuths vary along a geodesic. The first one that fits is returned.
  for (const engine::LLPoint& c : candidates) {
    const PointEllipsoidic2D candidate(engine::wrapToRange(c.lon / pointEllDegree, -180.0, 180.0),
                                       engine::checkLatitude(c.lat / pointEllDegree));
    const double alpha = line.moveTo(candidate).azimuth() * pointEllDegree;
    const LineEllipsoidic2D towards = LineEllipsoidic2D(candidate, *this).moveTo(candidate);
    const double beta = towards.azimuth() * pointEllDegree;
    const double delta = engine::wrapToRange(beta - alpha, -M_PI, M_PI) / pointEllDegree;
    // The deviation is folded into 0 to 180. Values near 180 also pass, because the point may lie
    // on the opposite ray of the same line: for angle 30 and delta -150 the deviation is 180 and
    // fits, while angle 170 and delta -170 give 340, folded to 20, and fail.
    double j = engine::wrapToRange(std::fabs(delta - angle), 0.0, 360.0);
    if (j > 180.0)
      j = 360.0 - j;
    if (j < tol3 || std::fabs(j - 180.0) < tol3)
      return candidate;
  }
  throw QRN::EXCEPTION::InvalidGeometry();
}

Shape2D PointEllipsoidic2D::bufferize(double d) const
{
  return Point2D(*this).bufferize(d);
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
