// The planar primitives that the planar lines, segments, arcs, loci and spirals
// share.

#include <ShapeKernel/PlanarPrimitives.h>

#include <ShapeKernel/GeometricException.h>
#include <ShapeKernel/LineEuclidean2D.h>
#include <ShapeKernel/MathHelpers.h>
#include <ShapeKernel/PointEuclidean2D.h>
#include <ShapeKernel/Settings.h>

#include <cfloat>
#include <cmath>

namespace QRN {
namespace ShapeKernel {

namespace {

// The sign depends on the order: positive when b lies counter-clockwise of a, so callers may not
// swap the arguments.
double crossOfPairs(const QRNReal2D& a, const QRNReal2D& b)
{
  return a.x * b.y - a.y * b.x;
}

}  // namespace

// Normalising the direction first makes the cross product the distance of p from the line, so
// tolerance is compared with a length. s, the signed distance along the direction, is written only
// on success.
bool isOnLineEuclidean(const QRNReal2D& p, const QRNReal2D& origin, const QRNReal2D& direction, double& s)
{
  const QRNReal2D d = p - origin;
  const QRNReal2D u = normalized(direction);
  if (std::fabs(d.x * u.y - d.y * u.x) > tolerance)
    return false;
  s = d.x * u.x + d.y * u.y;
  return true;
}

bool isOnLineEuclidean(const LineEuclidean2D& line, const PointEuclidean2D& p, double& s)
{
  return isOnLineEuclidean(p.coord(), line.origin().coord(), line.direction(), s);
}

// Solves originX + tX directionX = originY + tY directionY by crossing both sides with one
// direction at a time. The outputs are written only once both parameters are known to be finite.
int intersectLinesEuclidean(const QRNReal2D& originX, const QRNReal2D& directionX, const QRNReal2D& originY,
                            const QRNReal2D& directionY, double& tX, double& tY, QRNReal2D& point)
{
  const double det = crossOfPairs(directionY, directionX);
  // For unit directions det is the sine of the angle between them, so nearly parallel lines count
  // as not meeting, coincident ones included.
  if (std::fabs(det) < 1e-12)
    return 0;
  const QRNReal2D w = originY - originX;
  const double onX = crossOfPairs(directionY, w) / det;
  if (!std::isfinite(onX))
    return 0;
  const double onY = crossOfPairs(directionX, w) / det;
  if (!std::isfinite(onY))
    return 0;
  tX = onX;
  tY = onY;
  point = (originX + directionX * onX + originY + directionY * onY) * 0.5;
  return 1;
}

int intersectLinesEuclidean(const LineEuclidean2D& x, const LineEuclidean2D& y, double& tX, double& tY,
                            PointEuclidean2D& point)
{
  QRNReal2D found;
  const int n =
    intersectLinesEuclidean(x.origin().coord(), x.direction(), y.origin().coord(), y.direction(), tX, tY, found);
  if (n == 1)
    point = PointEuclidean2D(found);
  return n;
}

// The projection t is not divided by the direction's squared length, so the direction must be a
// unit vector. With the line along x from (0, 0), centre (5, 3) and radius 5, t is 5, h is 3 and u
// is 4: parameters 1 and 9. A touching line fills only the first slot of each array.
int intersectLineCircleEuclidean(const LineEuclidean2D& line, const PointEuclidean2D& centre, double radius,
                                 double parameters[2], double angles[2])
{
  const QRNReal2D o = line.origin().coord();
  const QRNReal2D d = line.direction();
  const QRNReal2D c = centre.coord();
  const QRNReal2D oc = c - o;
  const double t = oc.x * d.x + oc.y * d.y;
  const QRNReal2D foot = o + d * t;
  const double h = norm(foot - c);
  if (h > radius + tolerance)
    return 0;
  if (h >= radius || std::fabs(h - radius) < tolerance) {
    parameters[0] = t;
    angles[0] = polarAngleOf(foot - c);
    return 1;
  }
  const double u = std::sqrt((radius - h) * (radius + h));
  parameters[0] = t - u;
  parameters[1] = t + u;
  for (int i = 0; i < 2; ++i)
    angles[i] = polarAngleOf(o + d * parameters[i] - c);
  return 2;
}

int intersectCirclesEuclidean(const PointEuclidean2D& centre1, double r1, const PointEuclidean2D& centre2, double r2,
                              double angles1[2], double angles2[2])
{
  const QRNReal2D c1 = centre1.coord();
  const QRNReal2D c2 = centre2.coord();
  const QRNReal2D delta = c2 - c1;
  const double d = norm(delta);
  const QRNReal2D u = d > 1e-16 ? delta / d : QRNReal2D(0.0, 0.0);
  if (d > r1 + r2 + tolerance)
    return 0;
  if (d < std::fabs(r1 - r2) - tolerance)
    return 0;
  const double s = (d + r1 + r2) / 2.0;
  // Heron's product for the triangle of both centres and a crossing, whose height over the centre
  // line is half the common chord. Radii 3 and 4 with d 5 give s 6, area 36 and t 2.4. For d 0 the
  // product is not positive, so nothing is divided by zero.
  const double area = s * (s - d) * (s - r1) * (s - r2);
  const double t = area > 0.0 ? 2.0 * std::sqrt(area) / d : 0.0;
  if (t < tolerance) {
    if (r1 < d && r2 < d) {
      angles1[0] = polarAngleOf(delta);
      angles2[0] = angles1[0] - M_PI;
      if (angles2[0] < 0.0)
        angles2[0] += 2.0 * M_PI;
      return 1;
    }
    if (std::fabs(r1 - r2) < tolerance)
      throw QRN::EXCEPTION::Superposition();
    const double inner = r1 > r2 ? polarAngleOf(delta) : polarAngleOf(delta * -1.0);
    angles1[0] = inner;
    angles2[0] = inner;
    return 1;
  }
  const double a2 = r1 * r1 - t * t;
  const double b2 = r2 * r2 - t * t;
  const double a = a2 > 0.0 ? std::sqrt(a2) : 0.0;
  const double b = b2 > 0.0 ? std::sqrt(b2) : 0.0;
  // A foot lies behind its centre when the chord falls outside the stretch between the centres:
  // with d 2 and radii 2 and 3, a is 0.25 and b is 2.25, so foot1 is c1 - u * 0.25.
  const QRNReal2D foot1 = (d < b && a < b) ? c1 - u * a : c1 + u * a;
  const QRNReal2D foot2 = (a > d && a > b) ? c2 + u * b : c2 - u * b;
  const QRNReal2D n(-u.y, u.x);
  angles1[0] = polarAngleOf(foot1 + n * t - c1);
  angles1[1] = polarAngleOf(foot1 - n * t - c1);
  angles2[0] = polarAngleOf(foot2 + n * t - c2);
  angles2[1] = polarAngleOf(foot2 - n * t - c2);
  return 2;
}

double norm(const QRNReal2D& v)
{
  return std::sqrt(v.x * v.x + v.y * v.y);
}

QRNReal2D normalized(const QRNReal2D& v)
{
  const double n = norm(v);
  // A NaN norm fails this comparison too and gives the zero vector.
  return n > 1e-16 ? QRNReal2D(v.x / n, v.y / n) : QRNReal2D(0.0, 0.0);
}

QRNReal2D& scale(QRNReal2D& destination, double k, const QRNReal2D& source)
{
  // Both products are formed before the assignment, so source may be destination itself.
  destination = QRNReal2D(k * source.x, k * source.y);
  return destination;
}

}  // namespace ShapeKernel
}  // namespace QRN
