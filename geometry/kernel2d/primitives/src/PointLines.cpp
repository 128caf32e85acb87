// The concrete points' operations with lines: the points reach lines only from
// here.

#include <ShapeKernel/EllipsoidicEngine.h>
#include <ShapeKernel/GeometricException.h>
#include <ShapeKernel/LineEllipsoidic2D.h>
#include <ShapeKernel/LineEuclidean2D.h>
#include <ShapeKernel/PointEllipsoidic2D.h>
#include <ShapeKernel/PointEuclidean2D.h>
#include <ShapeKernel/Settings.h>

#include <cmath>

namespace QRN {
namespace ShapeKernel {

namespace engine = EllipsoidicEngine;

namespace {
// The classes here keep azimuths and angles in degrees, while the engine takes and returns
// radians: multiply on the way in, divide on the way out.
const double pointLineDegree = M_PI / 180.0;
}

LineEuclidean2D PointEuclidean2D::lineTo(const PointEuclidean2D& other) const
{
  return LineEuclidean2D(*this, other);
}

// Only the line's direction matters, not where it lies; d is a distance as long as that direction
// is a unit vector.
PointEuclidean2D PointEuclidean2D::translate(const LineEuclidean2D& line, double d) const
{
  const QRNReal2D& u = line.direction();
  return PointEuclidean2D(m_coord.x + d * u.x, m_coord.y + d * u.y);
}

PointEuclidean2D PointEuclidean2D::incidentPointAtFixedAngle(const LineEuclidean2D& line, double angle) const
{
  const LineEuclidean2D through = line.moveTo(*this);
  const LineEuclidean2D turned = through.rotate(angle);
  // A turned line that stays parallel to the given one has no crossing, so the angle has no
  // incident point and the call throws.
  const std::vector<PointEuclidean2D> points = turned.intersect(line);
  if (points.size() != 1)
    throw QRN::EXCEPTION::InvalidGeometry();
  return points.front();
}

LineEllipsoidic2D PointEllipsoidic2D::lineTo(const PointEllipsoidic2D& other) const
{
  // Two equal points fix no azimuth, so this is refused before the inverse problem is solved.
  if (equals(other))
    throw QRN::EXCEPTION::DegenerateGeometry();
  double s = 0.0, a1 = 0.0, a2 = 0.0;
  engine::Inverse(engine::LLPoint(coord()), engine::LLPoint(other.coord()), s, a1, a2);
  // Only the azimuth at the start is used. It is brought into one turn: -90 degrees becomes 270.
  return LineEllipsoidic2D(*this, engine::wrapToRange(a1 / pointLineDegree, 0.0, 360.0));
}

PointEllipsoidic2D PointEllipsoidic2D::rotate(const PointEllipsoidic2D& centre, double angle) const
{
  // Has to come before lineTo, which throws for equal points.
  if (equals(centre))
    return *this;
  // The geodesic from the centre keeps its length and only its azimuth turns, so the distance to
  // the centre is preserved.
  const LineEllipsoidic2D turned = centre.lineTo(*this).rotate(angle);
  return turned.pointFromOrigin(centre.distance(*this));
}

PointEllipsoidic2D PointEllipsoidic2D::translate(const LineEllipsoidic2D& line, double d) const
{
  return line.moveTo(*this).pointFromOrigin(d);
}

PointEllipsoidic2D PointEllipsoidic2D::incidentPointAtFixedAngle(const LineEllipsoidic2D& line, double angle) const
{
  const double tol3 = ellipsoid.tol3;
  const std::vector<engine::LLPoint> candidates = engine::PointsToGeodesicAtFixedAngle(
    engine::LLPoint(line.origin().coord()), line.azimuth() * pointLineDegree, engine::LLPoint(coord()),
    angle * pointLineDegree);
  // Each candidate of the engine is measured again at its own position, since a geodesic's azimuth
  // changes along its way.
  for (const engine::LLPoint& c : candidates) {
    const PointEllipsoidic2D candidate(engine::wrapToRange(c.lon / pointLineDegree, -180.0, 180.0),
                                       engine::checkLatitude(c.lat / pointLineDegree));
    const double alpha = line.moveTo(candidate).azimuth() * pointLineDegree;
    const LineEllipsoidic2D towards = LineEllipsoidic2D(candidate, *this).moveTo(candidate);
    const double beta = towards.azimuth() * pointLineDegree;
    const double delta = engine::wrapToRange(beta - alpha, -M_PI, M_PI) / pointLineDegree;
    // The deviation is folded into 0 to 180 degrees: delta -10 against angle 350 gives 360, then
    // 0. One near 180 passes as well, as the point then lies on the same line in the opposite
    // direction.
    double j = engine::wrapToRange(std::fabs(delta - angle), 0.0, 360.0);
    if (j > 180.0)
      j = 360.0 - j;
    if (j < tol3 || std::fabs(j - 180.0) < tol3)
      return candidate;
  }
  throw QRN::EXCEPTION::InvalidGeometry();
}

}  // namespace ShapeKernel
}  // namespace QRN
