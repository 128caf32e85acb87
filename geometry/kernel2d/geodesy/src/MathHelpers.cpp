#include <ShapeKernel/MathHelpers.h>

#include <SurfKit/QRNMath.h>

#include <cmath>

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

// The segment distances are the surface kit's, one implementation for both
// libraries.
double distancePointToSegment(const QRNReal2D& p, const QRNReal2D& a, const QRNReal2D& b, QRNReal2D* nearest)
{
  return ::QRNMath::pointSegmentDistance2D(p, a, b, nearest);
}

double distanceSegmentToSegment(const QRNReal2D& p0, const QRNReal2D& p1, const QRNReal2D& q0,
                                const QRNReal2D& q1, QRNReal2D* onP, QRNReal2D* onQ)
{
  return ::QRNMath::segmentSegmentDistance2D(p0, p1, q0, q1, onP, onQ);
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

}  // namespace

// One binomial table in the library: this view is on the storage of the surface
// kit's table linked in with it, which is allocated zero-filled at load before
// any ordinary static object (so before the view and the object below) and
// released at unload.
QRNMatrix QRNMath::m_binomial = {&::QRNMath::m_binomial(0, 0), kBinomialSize, kBinomialSize};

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
