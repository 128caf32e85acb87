/*
 * Reads a plane point by index, turns it about a centre and compares it through equals.
 */
#include <ShapeKernel/PointEuclidean2D.h>

#include <ShapeKernel/GeometricException.h>
#include <ShapeKernel/Settings.h>

#include <cmath>

namespace QRN {
namespace ShapeKernel {

double PointEuclidean2D::coord(int i) const
{
  if (i == 0)
    return m_coord.x;
  if (i == 1)
    return m_coord.y;
  throw QRN::EXCEPTION::InvalidGeometry();
}

// The angle is in degrees and positive turns clockwise with y upwards, hence the negated theta:
// (1, 0) about the origin by 90 gives (0, -1).
PointEuclidean2D PointEuclidean2D::rotate(const PointEuclidean2D& centre, double angle) const
{
  // A point equal to the centre is returned exactly as it is, without rounding from the
  // trigonometry.
  if (equals(centre))
    return *this;
  const double theta = -angle * M_PI / 180.0;
  const double dx = m_coord.x - centre.m_coord.x;
  const double dy = m_coord.y - centre.m_coord.y;
  return PointEuclidean2D(centre.m_coord.x + std::cos(theta) * dx - std::sin(theta) * dy,
                          centre.m_coord.y + std::sin(theta) * dx + std::cos(theta) * dy);
}

bool operator==(const PointEuclidean2D& a, const PointEuclidean2D& b)
{
  return a.equals(b);
}

bool operator!=(const PointEuclidean2D& a, const PointEuclidean2D& b)
{
  return !a.equals(b);
}

}  // namespace ShapeKernel
}  // namespace QRN
