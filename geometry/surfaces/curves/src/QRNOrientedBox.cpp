#include <SurfKit/QRNOrientedBox.h>

#include <algorithm>
#include <cmath>
#include <utility>

QRNOrientedBox::QRNOrientedBox(const std::vector<QRNReal3D>& points)
{
  set(points);
}

QRNOrientedBox::QRNOrientedBox(const QRNReal3D* points, int count)
{
  set(points, count);
}

void QRNOrientedBox::set(const std::vector<QRNReal3D>& points)
{
  set(points.data(), static_cast<int>(points.size()));
}

void QRNOrientedBox::set(const QRNReal3D* points, int count)
{
  center = QRNReal3D();
  axes = QRNMatrix3D();
  halfExtents = QRNReal3D();
  if (!points || count <= 0)
    return;
  QRNReal3D mean;
  for (int i = 0; i < count; ++i)
    mean += points[i];
  mean = mean / count;
  QRNMatrix3D cov(0, 0, 0, 0, 0, 0, 0, 0, 0);
  for (int i = 0; i < count; ++i) {
    const QRNReal3D d = points[i] - mean;
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c)
        cov(r, c) += d[r] * d[c] / count;
  }
  axes = cov.eigenVectors();
  const QRNReal3D a0 = axes.column(0), a1 = axes.column(1), a2 = axes.column(2);
  QRNReal3D lo(points[0].dot(a0), points[0].dot(a1), points[0].dot(a2));
  QRNReal3D hi = lo;
  for (int i = 1; i < count; ++i) {
    const QRNReal3D q(points[i].dot(a0), points[i].dot(a1), points[i].dot(a2));
    for (int k = 0; k < 3; ++k) {
      lo[k] = std::min(lo[k], q[k]);
      hi[k] = std::max(hi[k], q[k]);
    }
  }
  center = axes * ((lo + hi) * 0.5);
  halfExtents = (hi - lo) * 0.5;
  if (halfExtents.x < halfExtents.y)
    exchange(0, 1);
  if (halfExtents.z > halfExtents.y)
    exchange(1, 2);
  if (halfExtents.y > halfExtents.x)
    exchange(0, 1);
}

void QRNOrientedBox::setAxisAligned(const QRNReal3D& a, const QRNReal3D& b)
{
  center = (a + b) * 0.5;
  halfExtents = QRNReal3D(std::fabs(b.x - a.x) / 2, std::fabs(b.y - a.y) / 2, std::fabs(b.z - a.z) / 2);
  axes = QRNMatrix3D();
  sortAxes();
}

void QRNOrientedBox::exchange(int i, int j)
{
  std::swap(halfExtents[i], halfExtents[j]);
  const QRNReal3D ci = axes.column(i);
  axes.setColumn(i, axes.column(j));
  axes.setColumn(j, ci);
}

void QRNOrientedBox::sortAxes()
{
  if (halfExtents.y > halfExtents.x)
    exchange(0, 1);
  if (halfExtents.z > halfExtents.y)
    exchange(1, 2);
  if (halfExtents.y > halfExtents.x)
    exchange(0, 1);
}

bool QRNOrientedBox::contains(const QRNReal3D& p, double tol) const
{
  const QRNReal3D d = p - center;
  for (int k = 0; k < 3; ++k)
    if (std::fabs(d.dot(axes.column(k))) > halfExtents[k] + tol)
      return false;
  return true;
}

bool QRNOrientedBox::intersectsSegment(const QRNReal3D& a, const QRNReal3D& b, double tol) const
{
  double pa[3], pb[3];
  for (int k = 0; k < 3; ++k) {
    const QRNReal3D axis = axes.column(k);
    pa[k] = (a - center).dot(axis);
    pb[k] = (b - center).dot(axis);
    const double reach = halfExtents[k] + tol;
    if ((pa[k] > reach && pb[k] > reach) || (pa[k] < -reach && pb[k] < -reach))
      return false;
  }
  static const int pairs[3][2] = {{0, 1}, {0, 2}, {1, 2}};
  for (const auto& pair : pairs) {
    const int k = pair[0], m = pair[1];
    double nk = pb[m] - pa[m], nm = pa[k] - pb[k];
    const double length = std::sqrt(nk * nk + nm * nm);
    if (length > 1e-16) {
      nk /= length;
      nm /= length;
    } else {
      nk = nm = 0;
    }
    const double f = nk * pa[k] + nm * pa[m];
    const double ek = halfExtents[k], em = halfExtents[m];
    const double r = std::max(std::fabs(nk * ek - nm * em), std::fabs(nk * ek + nm * em));
    if (std::fabs(f) > tol && r < std::fabs(f) - tol)
      return false;
  }
  return true;
}

namespace {

// The largest |(f0 b0 ± f1 b1 ± f2 b2) . n|: the box's reach along n.
double reach(const QRNMatrix3D& axes, const QRNReal3D& e, const QRNReal3D& n)
{
  const QRNReal3D b0 = axes.column(0) * e.x, b1 = axes.column(1) * e.y, b2 = axes.column(2) * e.z;
  double best = 0;
  for (const double s1 : {-1.0, 1.0})
    for (const double s2 : {-1.0, 1.0})
      best = std::max(best, std::fabs((b0 + b1 * s1 + b2 * s2).dot(n)));
  return best;
}

double pairReach(const QRNReal3D& u, const QRNReal3D& v, const QRNReal3D& n)
{
  return std::max(std::fabs(n.dot(u + v)), std::fabs(n.dot(u - v)));
}

}  // namespace

bool QRNOrientedBox::intersects(const QRNOrientedBox& other, double tol) const
{
  const QRNReal3D d = other.center - center;
  for (int i = 0; i < 3; ++i) {
    const QRNReal3D axis = axes.column(i);
    const double g = std::fabs(d.dot(axis)) - halfExtents[i] - tol;
    if (g >= 0 && g >= reach(other.axes, other.halfExtents, axis))
      return false;
  }
  for (int j = 0; j < 3; ++j) {
    const QRNReal3D axis = other.axes.column(j);
    const double g = std::fabs(d.dot(axis)) - other.halfExtents[j] - tol;
    if (g >= 0 && g >= reach(axes, halfExtents, axis))
      return false;
  }
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      const QRNReal3D n = axes.column(i).cross(other.axes.column(j)).versor();
      const int i1 = (i + 1) % 3, i2 = (i + 2) % 3, j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      const double rA = pairReach(axes.column(i1) * halfExtents[i1], axes.column(i2) * halfExtents[i2], n);
      const double p = std::fabs(d.dot(n)) - tol - rA;
      const double rB =
          pairReach(other.axes.column(j1) * other.halfExtents[j1], other.axes.column(j2) * other.halfExtents[j2], n);
      if (p >= 0 && p > rB)
        return false;
    }
  }
  return true;
}

std::vector<QRNReal3D> QRNOrientedBox::getExtremes() const
{
  const QRNReal3D a0 = axes.column(0), a1 = axes.column(1), a2 = axes.column(2);
  const QRNReal3D p0 = center - (a0 * halfExtents.x + a1 * halfExtents.y + a2 * halfExtents.z);
  const QRNReal3D e0 = a0 * (2 * halfExtents.x), e1 = a1 * (2 * halfExtents.y), e2 = a2 * (2 * halfExtents.z);
  return {p0 + e0, p0 + e0 + e1, p0 + e0 + e1 + e2, p0 + e0 + e2, p0 + e2, p0 + e1 + e2, p0 + e1, p0};
}

void QRNOrientedBox::getBestFittingLine(QRNReal3D& point, QRNReal3D& direction) const
{
  point = center;
  direction = axes.column(0);
}

void QRNOrientedBox::getBestFittingPlane(QRNReal3D& point, QRNReal3D& normal) const
{
  point = center;
  normal = axes.column(2);
}
