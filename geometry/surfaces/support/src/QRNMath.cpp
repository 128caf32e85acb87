/*
 * Provides scalar and small-vector helpers for angles, decimal rounding, quadratic roots, loop
 * area, box overlap and nearest points, plus one shared table of binomial coefficients. The table
 * is static storage that the QRNMath constructor fills, and a file-local instance runs that
 * constructor during static initialisation. The helpers shown here do not read the table or any
 * other shared state, so they can be called in any order.
 */
#include <SurfKit/QRNMath.h>

#include <cmath>
#include <limits>

namespace {

const double kPi = 3.141592653589793;
const double kTwoPi = 6.283185307179586;
const int kBinomialSize = 20;

}  // namespace

// Defined before the instance below, so the table exists (zero-filled) when
// the instance's constructor fills it; and before every ordinary static object
// of the library that links this one, so that a library may keep its own view
// of the table on this storage (the kernel's QRN::ShapeKernel::QRNMath does).
__attribute__((init_priority(200))) QRNMatrix QRNMath::m_binomial(kBinomialSize, kBinomialSize);

QRNMath::QRNMath()
{
  // Row r holds the coefficients of degree r - 1, and row 0 stays zero: row 3 is 1 2 1 and row 4
  // is 1 3 3 1. The last coefficient of a row comes from adding the untouched zero on the diagonal
  // of the row above. A further instance writes the same values again.
  for (int r = 1; r < kBinomialSize; ++r) {
    m_binomial(r, 0) = 1.0;
    for (int k = 1; k < r; ++k)
      m_binomial(r, k) = m_binomial(r - 1, k - 1) + m_binomial(r - 1, k);
  }
}

QRNMath::~QRNMath() = default;

namespace {
QRNMath binomialTableFiller;
}

double polarAngle(double x, double y)
{
  // atan2 gives -pi to pi, so negative results move up a full turn: (0, -1) gives -pi/2 and
  // returns 3*pi/2.
  double angle = std::atan2(y, x);
  if (angle < 0.0)
    angle += kTwoPi;
  return angle;
}

double polarAngle(const QRNReal2D& v)
{
  return polarAngle(v.x, v.y);
}

int factorial(int n)
{
  // 12! = 479001600 is the largest factorial a 32-bit int can hold, so 0 marks overflow. Any n
  // below 2, negatives included, gives 1.
  if (n > 12)
    return 0;
  int result = 1;
  for (int i = 2; i <= n; ++i)
    result *= i;
  return result;
}

int sign(double x)
{
  if (x > 0.0)
    return 1;
  if (x == 0.0)
    return 0;
  return -1;
}

// Scales the magnitude into [0.1, 1), shifts the wanted digits before the decimal point, rounds,
// then undoes the shift. With x = 1234, digits = 2 and mode = 0, c goes 0.1234, 12.34, 12 and the
// result is 1200.
double QRNMath::roundToSignificant(double x, int digits, int mode)
{
  // The scaling loops below need a finite value other than zero to end.
  if (x == 0.0 || !std::isfinite(x))
    return x;
  double c = std::fabs(x);
  int n = 0;
  while (c >= 1.0) {
    c *= 0.1;
    ++n;
  }
  while (c < 0.1) {
    c *= 10.0;
    --n;
  }
  for (int i = 0; i < digits; ++i)
    c *= 10.0;
  n -= digits;
  // The rounding works on the magnitude, so the mode is negated for negative x. That keeps mode 1
  // rounding towards plus infinity and mode -1 towards minus infinity for both signs.
  const int effective = x < 0.0 ? -mode : mode;
  if (effective == 0)
    c = std::floor(c + 0.5);
  else if (effective == 1)
    c = std::ceil(c);
  else
    c = std::floor(c);
  for (; n > 0; --n)
    c *= 10.0;
  for (; n < 0; ++n)
    c *= 0.1;
  return x < 0.0 ? -c : c;
}

int solveQuadratic(const double& a, const double& b, const double& c, double& x1, double& x2)
{
  const double epsilon = std::numeric_limits<double>::epsilon();
  // q compares 4ac with b*b, so the discriminant's sign shows as q below or above 1. When b is 0,
  // q is infinite or NaN and the code below the block solves a*x*x + c = 0 instead. A return of 0
  // leaves x1 and x2 untouched.
  const double q = 4.0 * a * c / (b * b);
  if (std::isfinite(q)) {
    if (std::fabs(q - 1.0) <= epsilon) {
      x1 = x2 = -b / (2.0 * a);
      return 1;
    }
    if (q > 1.0)
      return 0;
    // s is at least 1, so neither root subtracts nearly equal numbers. For x*x - 3x + 2, q = 8/9
    // and s = 4/3, giving x1 = 1 and x2 = 2.
    const double s = 1.0 + std::sqrt(1.0 - q);
    x1 = -2.0 * c / (b * s);
    x2 = -(b * s) / (2.0 * a);
    return 2;
  }
  const double e = -c / a;
  if (e > 0.0) {
    x1 = std::sqrt(e);
    x2 = -std::sqrt(e);
    return 2;
  }
  if (std::fabs(c / a) <= epsilon) {
    x1 = x2 = 0.0;
    return 1;
  }
  return 0;
}

double angleBetween(const QRNReal3D& u, const QRNReal3D& v)
{
  const double f = std::sqrt(u.squaredNorm() * v.squaredNorm());
  if (f < 1e-16)
    return 0.0;
  const double c = u.dot(v) / f;
  // Rounding can push the cosine slightly past 1 or -1, where acos would return NaN.
  if (c >= 1.0)
    return 0.0;
  if (c <= -1.0)
    return kPi;
  return std::acos(c);
}

double QRNMath::signedAngle2D(const QRNReal2D& from, const QRNReal2D& to)
{
  // The raw difference can approach two pi either way, and one correction brings it into (-pi,
  // pi]. From 170 to -170 degrees, -340 becomes 20.
  double d = std::atan2(to.y, to.x) - std::atan2(from.y, from.x);
  if (d <= -kPi)
    d += kTwoPi;
  if (d > kPi)
    d -= kTwoPi;
  return d;
}

double QRNMath::interiorAngle(const QRNReal3D& axis, const QRNReal3D& incoming, const QRNReal3D& outgoing)
{
  const double theta = angleBetween(incoming, outgoing);
  // A turn that is counter-clockwise about the axis is convex and gives less than pi: a square's
  // corner gives pi/2, or 3*pi/2 when walked the other way. Collinear edges in the same direction
  // give pi.
  if (axis.dot(incoming.cross(outgoing)) > 0.0)
    return kPi - theta;
  return kPi + theta;
}

double QRNMath::signedArea2D(const std::vector<QRNReal2D>& loop)
{
  const std::size_t n = loop.size();
  double sum = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    const QRNReal2D& a = loop[i];
    // The modulo joins the last point to the first, so the loop must not rely on a repeated start
    // point. Counter-clockwise loops give a positive area, and an empty loop gives 0.
    const QRNReal2D& b = loop[(i + 1) % n];
    sum += a.x * b.y - a.y * b.x;
  }
  return sum * 0.5;
}

int QRNMath::expandFromCentroid(int count, const QRNReal2D* points, double distance, double angle,
                                QRNReal2D*& result)
{
  // Written as a negation so that NaN is rejected too. On this return, result is left unassigned.
  if (!(angle >= 0.0 && angle < 1.5707963267948966))
    return 0;
  QRNReal2D g;
  for (int i = 0; i < count; ++i)
    g += points[i];
  g = g * (1.0 / count);
  // The caller receives this array and must release it with delete[], even when count is 0.
  QRNReal2D* moved = new QRNReal2D[count > 0 ? count : 0]();
  const double growth = distance * std::sin(angle) / std::cos(angle);
  for (int i = 0; i < count; ++i) {
    const QRNReal2D d = points[i] - g;
    const double length = d.norm();
    // A point lying on the centroid has no direction to move in, so it stays there. Others move
    // outwards by distance * tan(angle): with distance 2 and 45 degrees, a point 3 away ends 5
    // away.
    const QRNReal2D direction = length > 1e-16 ? d / length : QRNReal2D();
    moved[i] = g + direction * (length + growth);
  }
  result = moved;
  return count;
}

bool QRNMath::boxesOverlap3D(const double min1[3], const double max1[3], const double min2[3], const double max2[3])
{
  for (int i = 0; i < 3; ++i)
    if (min2[i] > max1[i] || min1[i] > max2[i])
      return false;
  return true;
}

bool QRNMath::boxesOverlap2D(const double min1[2], const double max1[2], const double min2[2], const double max2[2])
{
  for (int i = 0; i < 2; ++i)
    if (min2[i] > max1[i] || min1[i] > max2[i])
      return false;
  return true;
}

QRNReal3D QRNMath::nearestPointOfList(const QRNReal3D& p, const std::vector<QRNReal3D>& points)
{
  if (points.empty())
    return QRNReal3D();
  std::size_t best = 0;
  double bestDistance = (points[0] - p).squaredNorm();
  for (std::size_t i = 1; i < points.size(); ++i) {
    const double d = (points[i] - p).squaredNorm();
    // The strict comparison keeps the earliest point when distances tie.
    if (d < bestDistance) {
      bestDistance = d;
      best = i;
    }
  }
  return points[best];
}

long double QRNMath::asinHelper(double x)
{
  // The result is in degrees, and input outside [-1, 1] is clamped to 90 or -90 rather than giving
  // NaN.
  if (x >= 1.0)
    return 90.0L;
  if (x <= -1.0)
    return -90.0L;
  return static_cast<long double>(std::asin(x)) * (180.0L / static_cast<long double>(3.141592653589793));
}

long double QRNMath::radiansToDegrees(double x)
{
  return static_cast<long double>(x) * (180.0L / static_cast<long double>(3.141592653589793));
}
