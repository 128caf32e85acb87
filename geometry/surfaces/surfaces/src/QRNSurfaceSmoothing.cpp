/*
 * Derives one position from a set of surrounding points: the centre with the least sum of eighth
 * powers of distance, a weighted mean, or a damped pull toward the neighbours. Each result can
 * then be put on the surface by finding its parameters and evaluating there; u and v are written
 * only in that case. A further method gives angle shares for a ring of points instead of a
 * position.
 */
#include <SurfKit/QRNSurface.h>

#include <SurfKit/QRNMath.h>
#include <SurfKit/QRNSkinParameters.h>

#include <cmath>

namespace
{
double objective(const std::vector<QRNReal3D>& points, const QRNReal3D& x)
{
  double sum = 0.0;
  for (const QRNReal3D& p : points)
  {
    const double d2 = (x - p).squaredNorm();
    // The eighth power of the distance lets the farthest points dominate, so the minimum tends
    // toward the place whose largest distance is smallest.
    sum += d2 * d2 * d2 * d2;
  }
  return sum;
}

QRNReal3D gradient(const std::vector<QRNReal3D>& points, const QRNReal3D& x)
{
  QRNReal3D g;
  for (const QRNReal3D& p : points)
  {
    const double d2 = (x - p).squaredNorm();
    g += (8.0 * d2 * d2 * d2) * (x - p);
  }
  return g;
}

// The diagonal of the stand-in second-derivative matrix.
double curvature(const std::vector<QRNReal3D>& points, const QRNReal3D& x)
{
  double h = 0.0;
  for (const QRNReal3D& p : points)
  {
    const double d2 = (x - p).squaredNorm();
    // 56 d^6 is the second derivative of d^8 along the line to p and its largest value in any
    // direction, so g / h in lineSearch does not exceed the true Newton step.
    h += 56.0 * d2 * d2 * d2;
  }
  return h;
}

QRNReal3D lineSearch(const std::vector<QRNReal3D>& points, const QRNReal3D& x, const QRNReal3D& direction, double tau)
{
  const double length = direction.norm();
  const QRNReal3D d = length > 1e-16 ? direction * (1.0 / length) : QRNReal3D();
  double t = 0.0;
  for (int i = 0; i < 1000; ++i)
  {
    const QRNReal3D y = x + t * d;
    const double g = gradient(points, y).dot(d);
    const double h = curvature(points, y) * d.squaredNorm();
    // Stops once the step g / h would be no longer than tau. Multiplied out, the test also ends
    // cleanly on 0 > 0 for a zero direction. Because g is signed, the search goes downhill
    // whichever way d points.
    if (!(g * g > h * h * tau * tau))
      break;
    t -= g / h;
  }
  return x + t * d;
}
}

bool QRNSurface::equidistantPoint(std::vector<QRNReal3D> points, QRNReal3D& out, double& u, double& v, double,
                                  bool project)
{
  if (points.empty())
    return false;
  QRNReal3D x0;
  for (const QRNReal3D& p : points)
    x0 += p;
  x0 *= 1.0 / static_cast<double>(points.size());
  const double tau = 100.0 * parameters->meshTolerance;

  QRNReal3D s = gradient(points, x0);
  QRNReal3D previousDirection = s;
  QRNReal3D previous = x0;
  QRNReal3D x = lineSearch(points, x0, previousDirection, tau);
  for (int k = 1; k <= 1000; ++k)
  {
    if (!((x - previous).squaredNorm() > tau * tau))
      break;
    const QRNReal3D r = -gradient(points, x);
    const double ss = s.squaredNorm();
    const double beta = ss > 0.0 ? (r - s).dot(r) / ss : 0.0;
    const QRNReal3D d = r + beta * previousDirection;
    previous = x;
    x = lineSearch(points, x, d, tau);
    s = r;
    previousDirection = d;
  }
  // The mean stays unless the search strictly improved on it, which also covers a NaN result. For
  // points at 0, 0 and 3 on a line, the mean is 1 and the minimum lies near 1.43.
  out = objective(points, x) < objective(points, x0) ? x : x0;
  if (project)
  {
    parametersAt(out, u, v);
    out = evaluateAt(u, v);
  }
  return true;
}

bool QRNSurface::ponderatePoint(std::vector<QRNReal3D> points, std::vector<double> weights, QRNReal3D& out, double& u,
                                double& v, double, bool project)
{
  if (points.empty() || weights.size() < points.size())
    return false;
  QRNReal3D sum;
  double total = 0.0;
  for (std::size_t i = 0; i < points.size(); ++i)
  {
    sum += weights[i] * points[i];
    total += weights[i];
  }
  // Weights may be negative, so they can cancel to a zero total that cannot be divided by; out is
  // then left untouched.
  if (!(total != 0.0) || !std::isfinite(total))
    return false;
  out = sum * (1.0 / total);
  if (project)
  {
    parametersAt(out, u, v);
    out = evaluateAt(u, v);
  }
  return true;
}

bool QRNSurface::laplacianPoint(std::vector<QRNReal3D> neighbours, QRNReal3D centre, QRNReal3D& out, double& u,
                                double& v, double, double, bool project)
{
  std::vector<double> weights;
  weights.reserve(neighbours.size());
  double total = 0.0;
  for (const QRNReal3D& p : neighbours)
  {
    const double t = (centre - p).squaredNorm();
    // The weight d^2 whichever side of the target length the neighbour lies.
    const double w = std::fabs(t) < 1e-16 ? 1.0 : t;
    weights.push_back(w);
    total += std::fabs(w);
  }
  out = centre;
  if (total > 0.0)
  {
    QRNReal3D shift;
    for (std::size_t i = 0; i < neighbours.size(); ++i)
      shift += (weights[i] / total) * (neighbours[i] - centre);
    // Only a fifth of the weighted shift is applied. Neighbours at offsets 1 and -2 weigh 1 and 4,
    // so the shift is 0.2 - 1.6 = -1.4 and the centre moves by -0.28.
    out = centre + 0.2 * shift;
  }
  if (project)
  {
    parametersAt(out, u, v);
    out = evaluateAt(u, v);
  }
  return true;
}

bool QRNSurface::hopePoint(std::vector<QRNReal3D> ring, QRNReal3D centre, double, std::vector<QRNReal3D>&,
                           std::vector<double>& shares,
                           std::vector<std::pair<QRNReal3D, std::pair<QRNReal3D, QRNReal3D>>>&, bool, bool)
{
  const std::size_t n = ring.size();
  if (n == 0)
    return true;
  double sum = 0.0;
  for (std::size_t i = 0; i < n; ++i)
  {
    // Each point's share is the sum of the angles to its two ring neighbours as seen from the
    // centre. Four points in a square get 180 degrees each out of 720, a share of 0.25. The
    // division below runs over the whole of shares, so the vector must arrive empty.
    const QRNReal3D spoke = ring[i] - centre;
    const double a = angleBetween(ring[(i + n - 1) % n] - centre, spoke) + angleBetween(ring[(i + 1) % n] - centre, spoke);
    shares.push_back(a);
    sum += a;
  }
  for (double& share : shares)
    share /= sum;
  return true;
}
