/*
 * Models a line in the plane as an origin and a unit direction, unbounded both ways. Azimuths are
 * in degrees, clockwise from the positive y axis, and are turned into a direction on construction
 * and derived again on request. Because the direction has length 1, dot and cross products with it
 * are distances, which lets the parameter, side and containment tests compare them directly with
 * tolerance.
 */
#include <ShapeKernel/LineEuclidean2D.h>

#include <ShapeKernel/BoxEuclidean2D.h>
#include <ShapeKernel/GeometricException.h>
#include <ShapeKernel/MathHelpers.h>
#include <ShapeKernel/PlanarPrimitives.h>
#include <ShapeKernel/Settings.h>
#include <ShapeKernel/WholeTurns.h>

#include <cmath>

namespace QRN {
namespace ShapeKernel {

namespace {

QRNReal2D lineEucUnit(const QRNReal2D& v)
{
  const double n = v.norm();
  if (n > 1e-16)
    return QRNReal2D(v.x / n, v.y / n);
  // A vector too short to normalise, or one with NaN in it, becomes the zero vector, which the
  // constructor detects.
  return QRNReal2D(0.0, 0.0);
}

QRNReal2D lineEucTurn(const QRNReal2D& u, double angle)
{
  // The sign is flipped because the formula turns counterclockwise while azimuths grow clockwise:
  // (0,1) turned by 90 becomes (1,0).
  const double theta = -angle * M_PI / 180.0;
  return QRNReal2D(std::cos(theta) * u.x - std::sin(theta) * u.y, std::sin(theta) * u.x + std::cos(theta) * u.y);
}

double lineEucDot(const QRNReal2D& a, const QRNReal2D& b)
{
  return a.x * b.x + a.y * b.y;
}

}  // namespace

// The default line starts at (0,0) with azimuth 0.
LineEuclidean2D::LineEuclidean2D() : m_origin(0.0, 0.0), m_direction(0.0, 1.0) {}

LineEuclidean2D::LineEuclidean2D(const PointEuclidean2D& a, const PointEuclidean2D& b)
  : LineEuclidean2D(a, b.coord() - a.coord())
{
}

LineEuclidean2D::LineEuclidean2D(const PointEuclidean2D& origin, double azimuth)
  : m_origin(origin),
    m_direction(std::sin(azimuth * M_PI / 180.0), std::cos(azimuth * M_PI / 180.0))
{
}

LineEuclidean2D::LineEuclidean2D(const PointEuclidean2D& origin, const QRNReal2D& direction)
  : m_origin(origin), m_direction(lineEucUnit(direction))
{
  // The squared length is either about 1 or exactly 0 here, so 0.5 separates the two without
  // depending on rounding. Two coincident points end up here too.
  if (m_direction.x * m_direction.x + m_direction.y * m_direction.y < 0.5)
    throw QRN::EXCEPTION::DegenerateGeometry();
}

double LineEuclidean2D::azimuth() const
{
  // Converts from counterclockwise off the x axis to clockwise off the y axis: direction (-1,0)
  // has polar angle 180, giving -90 and, after the loop, 270.
  double az = 90.0 - polarAngle(m_direction.x, m_direction.y) * 180.0 / M_PI;
  az = dropWholeTurns(az, 360.0);
  while (az >= 360.0)
    az -= 360.0;
  while (az < 0.0)
    az += 360.0;
  // Adding 360 to a tiny negative value can round to exactly 360; it is reset so the result stays
  // below 360.
  if (az == 360.0)
    az = 0.0;
  return az;
}

double LineEuclidean2D::parameterAt(const PointEuclidean2D& p) const
{
  // Signed distance along the line from the origin, negative behind it: with azimuth 90 from
  // (0,0), the point (3,4) gives 3.
  return lineEucDot(p.coord() - m_origin.coord(), m_direction);
}

LineEuclidean2D LineEuclidean2D::move(double s) const
{
  LineEuclidean2D moved(*this);
  moved.m_origin = pointFromOrigin(s);
  return moved;
}

LineEuclidean2D LineEuclidean2D::moveTo(const PointEuclidean2D& p) const
{
  LineEuclidean2D moved(*this);
  // The direction is copied untouched, so the result is exactly parallel to this line.
  moved.m_origin = p;
  return moved;
}

PointEuclidean2D LineEuclidean2D::pointFromOrigin(double s) const
{
  return PointEuclidean2D(m_origin.coord() + m_direction * s);
}

LineEuclidean2D LineEuclidean2D::rotate(double angle) const
{
  // Passing through the constructor normalises the direction again, so rounding does not build up
  // over repeated turns.
  return LineEuclidean2D(m_origin, lineEucTurn(m_direction, angle));
}

LineEuclidean2D LineEuclidean2D::rotate(const PointEuclidean2D& centre, double angle) const
{
  return LineEuclidean2D(m_origin.rotate(centre, angle), lineEucTurn(m_direction, angle));
}

bool LineEuclidean2D::contains(const PointEuclidean2D& p) const
{
  const QRNReal2D u = lineEucUnit(m_direction);
  const QRNReal2D w = p.coord() - m_origin.coord();
  // The cross product with a unit vector is the perpendicular distance from p to the line.
  return std::fabs(w.x * u.y - w.y * u.x) <= tolerance;
}

int LineEuclidean2D::getPointSide(const PointEuclidean2D& p) const
{
  // Positive on the left of the direction: for a line heading north from (0,0), the point (-2,5)
  // gives 2, so the side is 1.
  const double s = m_direction.x * (p.y() - m_origin.y()) - m_direction.y * (p.x() - m_origin.x());
  if (std::fabs(s) < tolerance)
    return 0;
  return s > 0.0 ? 1 : -1;
}

std::vector<PointEuclidean2D> LineEuclidean2D::intersect(const LineEuclidean2D& other) const
{
  double alongThis = 0.0;
  double alongOther = 0.0;
  PointEuclidean2D meeting;
  if (intersectLinesEuclidean(*this, other, alongThis, alongOther, meeting) == 0)
    return {};
  return {meeting};
}

bool LineEuclidean2D::intersect(const BoxEuclidean2D& box) const
{
  int seen = 0;
  for (int k = 0; k < 4; ++k) {
    const int side = getPointSide(box.corner(k));
    if (side == 0)
      return true;
    // With corners on the line already handled, a change of side from the previous corner shows
    // that the line crosses the box.
    if (seen != 0 && side != seen)
      return true;
    seen = side;
  }
  return false;
}

PointEuclidean2D LineEuclidean2D::projectPoint(const PointEuclidean2D& p) const
{
  return pointFromOrigin(parameterAt(p));
}

double LineEuclidean2D::angleBetween(const LineEuclidean2D& other) const
{
  double d = polarAngle(m_direction.x, m_direction.y) - polarAngle(other.m_direction.x, other.m_direction.y);
  d = dropWholeTurns(d, 2.0 * M_PI);
  // Brings the difference into the range above -180 up to and including 180 degrees; it is
  // positive when the other line points clockwise of this one.
  while (d > M_PI)
    d -= 2.0 * M_PI;
  while (d <= -M_PI)
    d += 2.0 * M_PI;
  return d * 180.0 / M_PI;
}

LineEuclidean2D LineEuclidean2D::translate(const LineEuclidean2D& along, double s) const
{
  LineEuclidean2D moved(*this);
  // Only the direction of along matters, not its origin; a negative s shifts the other way.
  moved.m_origin = PointEuclidean2D(m_origin.coord() + along.m_direction * s);
  return moved;
}

bool LineEuclidean2D::isForward(const PointEuclidean2D& p) const
{
  // Points within tolerance of the origin, measured along the line, are both forward and backward.
  return parameterAt(p) > -tolerance;
}

bool LineEuclidean2D::isBackward(const PointEuclidean2D& p) const
{
  return parameterAt(p) < tolerance;
}

LineEuclidean2D makeLine(const PointEuclidean2D& a, const PointEuclidean2D& b)
{
  return LineEuclidean2D(a, b);
}

LineEuclidean2D makeLine(const PointEuclidean2D& p, double azimuth)
{
  return LineEuclidean2D(p, azimuth);
}

}  // namespace ShapeKernel
}  // namespace QRN
