#include <ShapeKernel/MathHelpers.h>

#include <cmath>
#include <memory>

namespace QRN {
namespace ShapeKernel {

double polarAngle(double x, double y)
{
  double theta = std::atan2(y, x);
  if (theta < 0.0)
    theta += 2.0 * M_PI;
  return theta;
}

double polarAngleOf(const QRNReal2D& v)
{
  return polarAngle(v.x, v.y);
}

double signedAngleBetween(const QRNReal2D& u, const QRNReal2D& v)
{
  double d = polarAngleOf(v) - polarAngleOf(u);
  if (d <= -M_PI)
    d += 2.0 * M_PI;
  if (d > M_PI)
    d -= 2.0 * M_PI;
  return d;
}

int sign(double x)
{
  if (x > 0.0)
    return 1;
  if (x == 0.0)
    return 0;
  return -1;
}

namespace {

double mathDot(const QRNReal2D& a, const QRNReal2D& b)
{
  return a.x * b.x + a.y * b.y;
}

double mathCross(const QRNReal2D& a, const QRNReal2D& b)
{
  return a.x * b.y - a.y * b.x;
}

}  // namespace

double distancePointToSegment(const QRNReal2D& p, const QRNReal2D& a, const QRNReal2D& b, QRNReal2D* nearest)
{
  const QRNReal2D d = b - a;
  const QRNReal2D w = p - a;
  const double t = mathDot(d, w);
  if (t < 0.0) {
    if (nearest)
      *nearest = a;
    return (p - a).norm();
  }
  const double length2 = mathDot(d, d);
  if (length2 > t) {
    if (nearest)
      *nearest = a + d * (t / length2);
    return std::fabs(w.x * d.y - d.x * w.y) / std::sqrt(length2);
  }
  if (nearest)
    *nearest = b;
  return (p - b).norm();
}

double distanceSegmentToSegment(const QRNReal2D& p0, const QRNReal2D& p1, const QRNReal2D& q0,
                                const QRNReal2D& q1, QRNReal2D* onP, QRNReal2D* onQ)
{
  const QRNReal2D dP = p1 - p0;
  const QRNReal2D dQ = q1 - q0;
  if (mathCross(dP, q0 - p0) * mathCross(dP, q1 - p0) < 0.0 && mathCross(dQ, p0 - q0) * mathCross(dQ, p1 - q0) < 0.0) {
    const double c1 = mathCross(p0, p1);
    const double c2 = mathCross(q0, q1);
    const double D = dQ.y * dP.x - dP.y * dQ.x;
    const QRNReal2D x((c2 * dP.x - c1 * dQ.x) / D, (c2 * dP.y - c1 * dQ.y) / D);
    if (onP)
      *onP = x;
    if (onQ)
      *onQ = x;
    return 0.0;
  }
  QRNReal2D nearest;
  double best = distancePointToSegment(p0, q0, q1, &nearest);
  QRNReal2D bestP = p0, bestQ = nearest;
  double d = distancePointToSegment(p1, q0, q1, &nearest);
  if (d < best) {
    best = d;
    bestP = p1;
    bestQ = nearest;
  }
  d = distancePointToSegment(q0, p0, p1, &nearest);
  if (d < best) {
    best = d;
    bestP = nearest;
    bestQ = q0;
  }
  d = distancePointToSegment(q1, p0, p1, &nearest);
  if (d < best) {
    best = d;
    bestP = nearest;
    bestQ = q1;
  }
  if (onP)
    *onP = bestP;
  if (onQ)
    *onQ = bestQ;
  return best;
}

bool isFinite(double x)
{
  return std::isfinite(x);
}

double cosDeg(double angle)
{
  return std::cos(angle * (M_PI / 180.0));
}

namespace {

const int kBinomialSize = 20;

// The table's storage: allocated zero-filled at load before the static QRNMath
// object, released at unload.
struct BinomialStorage
{
  std::unique_ptr<double[]> values{new double[kBinomialSize * kBinomialSize]()};
};

BinomialStorage binomialStorage;

}  // namespace

QRNMatrix QRNMath::m_binomial = {binomialStorage.values.get(), kBinomialSize, kBinomialSize};

QRNMath::QRNMath()
{
  for (int n = 1; n < kBinomialSize; ++n) {
    m_binomial.at(n, 0) = 1.0;
    for (int k = 1; k < n; ++k)
      m_binomial.at(n, k) = m_binomial.at(n - 1, k - 1) + m_binomial.at(n - 1, k);
  }
}

QRNMath::~QRNMath() = default;

namespace {
QRNMath binomialTableFiller;
}

}  // namespace ShapeKernel
}  // namespace QRN
