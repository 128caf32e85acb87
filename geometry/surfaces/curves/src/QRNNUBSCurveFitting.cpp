// Curves from points: interpolation parameters, global interpolation, least
// squares with fixed ends, and the helix and spirals through their samples.
#include <SurfKit/QRNNUBSCurve.h>

#include <SurfKit/QRNSkinParameters.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

namespace {

// An empty list passes; interpolate and approximate turn it away by their count checks.
bool allFinite(const std::vector<QRNReal3D>& points)
{
  return std::all_of(points.begin(), points.end(), [](const QRNReal3D& p) { return p.isFinite(); });
}

// N(basis, t) from the power-basis table on span r.
double basisAt(const QRNTensor<double, 3>& table, int basis, int r, double t)
{
  // Coefficient l belongs to t to the power l, with t taken as it is and not measured from the
  // start of the span: coefficients 1, -2, 1 at t = 0.5 give 0.25.
  double sum = 0.0;
  double power = 1.0;
  for (int l = 0; l < table.size(1); ++l) {
    sum += table(basis, l, r) * power;
    power *= t;
  }
  return sum;
}

// Takes ownership at once, so a curve that init refuses is freed and callers can return the result
// of new directly.
QRNNUBSCurve* initialised(QRNNUBSCurve* curve)
{
  std::unique_ptr<QRNNUBSCurve> owned(curve);
  if (!owned->init(true))
    return nullptr;
  return owned.release();
}

// Shared last step of the helix and both spirals: rotates and shifts the local samples, then
// interpolates them at degree 3. The record must not be null, since that overload reads its
// tolerance.
QRNNUBSCurve* placedSamples(const std::vector<QRNReal3D>& local, const QRNReal3D& origin,
                            const QRNMatrix3D& orientation, QRNSkinParameters* record)
{
  std::vector<QRNReal3D> points;
  points.reserve(local.size());
  for (const QRNReal3D& p : local)
    points.push_back(origin + orientation * p);
  // Non-finite samples would make a curve that evaluates to nothing usable.
  if (!allFinite(points))
    return nullptr;
  return QRNNUBSCurve::interpolate(points, 3, record);
}

// The sweep is in degrees. The two branches meet at 1200 / 30 = 40; a sweep of 1500 gives 50
// segments of 30 degrees.
int spiralSegments(double sweep)
{
  return sweep > 1200.0 ? static_cast<int>(std::floor(sweep / 30.0)) : 40;
}

}  // namespace

std::vector<double> QRNNUBSCurve::chooseParametersForInterpolation(const std::vector<QRNReal3D>& points,
                                                                   double exponent)
{
  const std::size_t n = points.size();
  std::vector<double> result(n, 0.0);
  if (n == 0)
    return result;
  // The increments are held in the result until the running sums replace them.
  double sum = 0.0;
  for (std::size_t i = 1; i < n; ++i) {
    // Half the exponent on the squared length is the full exponent on the chord. With 0.5, chords
    // of 1 and 4 give increments 1 and 2, hence parameters 0, 0.333 and 1.
    result[i] = std::pow((points[i] - points[i - 1]).squaredNorm(), exponent / 2.0);
    sum += result[i];
  }
  if (n > 1 && sum != 0.0) {
    // Has to run upwards: result[j - 1] is already a running sum while result[j] still holds its
    // increment.
    for (std::size_t j = 1; j + 1 < n; ++j)
      result[j] = result[j - 1] + result[j] / sum;
    // Set outright so that rounding in the sums cannot leave the end short of 1.
    result[n - 1] = 1.0;
    return result;
  }
  // The increments add up to zero, or there is a single point, so nothing can be divided by the
  // sum and the index supplies the parameters.
  for (std::size_t i = 1; i + 1 < n; ++i)
    result[i] = static_cast<double>(i) / static_cast<double>(n);
  result[n - 1] = 1.0;
  return result;
}

QRNNUBSCurve* QRNNUBSCurve::interpolate(const std::vector<QRNReal3D>& points, const std::vector<double>& params,
                                        int degree, QRNSkinParameters* record)
{
  const int n = static_cast<int>(points.size());
  const int p = degree;
  if (p < 1 || n < p + 1 || params.size() != points.size())
    return nullptr;
  if (!allFinite(points) || !std::all_of(params.begin(), params.end(), [](double v) { return std::isfinite(v); }))
    return nullptr;
  // The first p + 1 knots stay 0, the last p + 1 become 1, and each inner knot is the mean of p
  // consecutive parameters. At degree 3, parameters 0, 0.2, 0.5, 0.8, 1 give the one inner knot
  // (0.2 + 0.5 + 0.8) / 3 = 0.5.
  std::vector<double> k(n + p + 1, 0.0);
  for (int j = p + 1; j <= n - 1; ++j) {
    double sum = 0.0;
    for (int i = j - p; i <= j - 1; ++i)
      sum += params[i];
    k[j] = sum / p;
  }
  for (int j = n; j < n + p + 1; ++j)
    k[j] = 1.0;
  // With p = 1 each mean is a single parameter, k[j] = params[j - 1]; the end knots are fixed at 0
  // and 1, so the end parameters have to match them.
  if (p == 1 && params.front() == 0.0 && params.back() == 1.0 &&
      std::adjacent_find(params.begin(), params.end(), std::greater_equal<double>()) == params.end()) {
    // Degree 1 at strictly increasing parameters from 0 to 1 is collocated at
    // its own knots: the matrix is the identity and the points are the control
    // points. The power-basis table and the n x n matrix would grow with the
    // square of the point count, and trimming loops run to thousands.
    return initialised(new QRNNUBSCurve(record, std::move(k), points, NUBS_CURVE));
  }
  const QRNTensor<double, 3> table = computeBlending(k, n);
  const int spans = table.size(2);
  QRNMatrix a(n, n);
  // r is kept from row to row and only moves forward, so the parameters must not decrease. A
  // parameter equal to a knot stays in the span to its left, and the bound on spans keeps r inside
  // the table.
  int r = 0;
  for (int j = 0; j < n; ++j) {
    while (r < spans - 1 && params[j] > k[r + p + 1])
      ++r;
    for (int b = 0; b < n; ++b)
      a(j, b) = basisAt(table, b, r, params[j]);
  }
  QRNMatrix inverse(n, n);
  // Two equal parameters give two equal rows, which leaves no inverse.
  if (!a.invert(inverse))
    return nullptr;
  std::vector<QRNReal3D> control(n);
  for (int i = 0; i < n; ++i) {
    QRNReal3D c;
    for (int j = 0; j < n; ++j)
      c += points[j] * inverse(i, j);
    control[i] = c;
  }
  return initialised(new QRNNUBSCurve(record, std::move(k), std::move(control), NUBS_CURVE));
}

QRNNUBSCurve* QRNNUBSCurve::interpolate(const std::vector<QRNReal3D>& points, int degree, QRNSkinParameters* record)
{
  if (degree <= 0 || points.empty())
    return nullptr;
  // Each point is compared with the last one kept, not with its predecessor, so a run of tiny
  // steps still adds a point once it has drifted beyond the tolerance. Dropping near repeats
  // avoids equal parameters, which would make the matrix singular.
  const double tol = record->tolerance;
  std::vector<QRNReal3D> kept{points.front()};
  for (std::size_t i = 1; i < points.size(); ++i)
    if (!points[i].isEqual(kept.back(), tol))
      kept.push_back(points[i]);
  const int m = static_cast<int>(kept.size());
  if (m <= 1)
    return nullptr;
  // Degree p needs p + 1 points: three remaining points lower a requested 3 to 2.
  degree = std::min(degree, m - 1);
  return interpolate(kept, chooseParametersForInterpolation(kept, 0.5), degree, record);
}

// Least-squares fit with numControlPoints control points, the first and last of which are the end
// points of the data. The count must be at least degree + 1 and no more than the number of points.
QRNNUBSCurve* QRNNUBSCurve::approximate(std::vector<QRNReal3D> points, int degree, int numControlPoints,
                                        QRNSkinParameters* record)
{
  const int m = static_cast<int>(points.size());
  const int p = degree;
  const int n = numControlPoints;
  if (p <= 0 || n < p + 1 || m < n || !allFinite(points))
    return nullptr;
  std::vector<double> u(m, 0.0);
  double total = 0.0;
  for (int i = 1; i < m; ++i)
    total += (points[i] - points[i - 1]).squaredNorm();
  // Coincident points give no parameters.
  if (!(total > 0.0))
    return nullptr;
  // The parameters grow with the squared chords: chords of 1 and 2 give 0, 0.2 and 1.
  double run = 0.0;
  for (int k = 1; k < m; ++k) {
    run += (points[k] - points[k - 1]).squaredNorm();
    u[k] = run / total;
  }
  u[m - 1] = 1.0;
  std::vector<double> knots(n + p + 1, 0.0);
  // Inner knots are spaced evenly whatever the data: 6 control points at degree 3 give 1/3 and
  // 2/3.
  for (int j = p + 1; j <= n - 1; ++j)
    knots[j] = static_cast<double>(j - p) / (n - p);
  for (int j = n; j < n + p + 1; ++j)
    knots[j] = 1.0;
  const QRNTensor<double, 3> table = computeBlending(knots, n);
  QRNMatrix basis(m, n);
  for (int k = 0; k < m; ++k) {
    // The span is the number of inner knots strictly below u[k], so a parameter on a knot belongs
    // to the span on its left.
    int r = 0;
    for (int j = p + 1; j <= n - 1; ++j)
      if (knots[j] < u[k])
        ++r;
    for (int i = 0; i < n; ++i)
      basis(k, i) = basisAt(table, i, r, u[k]);
  }
  std::vector<QRNReal3D> control(n);
  control.front() = points.front();
  control.back() = points.back();
  const int inner = n - 2;
  // With two control points the fixed ends already are the whole curve, and there is no system to
  // solve.
  if (inner > 0) {
    const int rows = m - 2;
    QRNMatrix f(rows, inner);
    std::vector<QRNReal3D> residual(rows);
    for (int k = 1; k <= m - 2; ++k) {
      // The fixed ends contribute a known amount at each sample; it is moved to the right-hand
      // side so that only the inner points remain unknown.
      residual[k - 1] = points[k] - points.front() * basis(k, 0) - points.back() * basis(k, n - 1);
      for (int i = 1; i <= n - 2; ++i)
        f(k - 1, i - 1) = basis(k, i);
    }
    // Normal equations, one row per inner control point. They have no inverse when the samples do
    // not determine each of those points, and the fit is then refused.
    const QRNMatrix normal = QRNMatrix::transposed(f) * f;
    QRNMatrix inverse(inner, inner);
    if (!normal.invert(inverse))
      return nullptr;
    std::vector<QRNReal3D> rhs(inner);
    for (int i = 0; i < inner; ++i)
      for (int k = 0; k < rows; ++k)
        rhs[i] += residual[k] * f(k, i);
    for (int i = 0; i < inner; ++i) {
      QRNReal3D c;
      for (int j = 0; j < inner; ++j)
        c += rhs[j] * inverse(i, j);
      // Shifted by one because control[0] is the fixed start.
      control[i + 1] = c;
    }
  }
  return initialised(new QRNNUBSCurve(record, std::move(knots), std::move(control), NUBS_CURVE));
}

// The end radius comes before the start radius, the reverse of the two spirals. Angles are in
// degrees, and pitch is the rise per turn.
QRNNUBSCurve* QRNNUBSCurve::createHelix(double radiusAtEnd, double radiusAtStart, double turns, double pitch,
                                        double startAngle, QRNReal3D& origin, QRNMatrix3D& orientation,
                                        QRNSkinParameters* record)
{
  if (!std::isfinite(radiusAtEnd) || !std::isfinite(radiusAtStart) || !std::isfinite(turns) ||
      !std::isfinite(pitch) || !std::isfinite(startAngle))
    return nullptr;
  // Twelve segments a turn, but at least 40, which also keeps the divisions by s valid: 5 turns
  // give 60 segments of 30 degrees, 2 turns give 40 of 18.
  const int s = 12.0 * turns > 40.0 ? static_cast<int>(std::floor(12.0 * turns)) : 40;
  const double angleStep = 360.0 * turns / s;
  const double radiusStep = (radiusAtEnd - radiusAtStart) / s;
  const double heightStep = turns * pitch / s;
  std::vector<QRNReal3D> local;
  local.reserve(s + 1);
  double angle = startAngle;
  double radius = radiusAtStart;
  double height = 0.0;
  for (int i = 0; i <= s; ++i) {
    const double a = angle * M_PI / 180.0;
    local.emplace_back(radius * std::cos(a), radius * std::sin(a), height);
    angle += angleStep;
    radius += radiusStep;
    height += heightStep;
  }
  return placedSamples(local, origin, orientation, record);
}

QRNNUBSCurve* QRNNUBSCurve::createArchimedesSpiral(double radiusAtStart, double radiusAtEnd, double startAngle,
                                                   double endAngle, QRNReal3D& origin, QRNMatrix3D& orientation,
                                                   QRNSkinParameters* record)
{
  const double sweep = endAngle - startAngle;
  // A zero sweep has no radius slope.
  if (!std::isfinite(radiusAtStart) || !std::isfinite(radiusAtEnd) || !std::isfinite(sweep) || sweep == 0.0)
    return nullptr;
  const int s = spiralSegments(sweep);
  // The radius is linear in the angle, in degrees, with offset chosen to meet radiusAtStart at
  // startAngle. Radii 1 to 3 over 90 to 450 degrees give k = 1/180 and offset 0.5, so r is 3 at
  // 450.
  const double k = (radiusAtEnd - radiusAtStart) / sweep;
  const double offset = radiusAtStart - k * startAngle;
  const double step = sweep / s;
  std::vector<QRNReal3D> local;
  local.reserve(s + 1);
  double theta = startAngle;
  for (int i = 0; i <= s; ++i) {
    const double r = k * theta + offset;
    const double a = theta * M_PI / 180.0;
    local.emplace_back(r * std::cos(a), r * std::sin(a), 0.0);
    theta += step;
  }
  return placedSamples(local, origin, orientation, record);
}

QRNNUBSCurve* QRNNUBSCurve::createLogarithmicSpiral(double radiusAtStart, double radiusAtEnd, double startAngle,
                                                    double endAngle, QRNReal3D& origin, QRNMatrix3D& orientation,
                                                    QRNSkinParameters* record)
{
  // A zero start radius would leave the logarithm below without a finite ratio; the negated test
  // refuses NaN as well.
  if (!(radiusAtStart >= 1e-8))
    return nullptr;
  const double sweep = endAngle - startAngle;
  // The growth rate needs a positive radius ratio and a sweep.
  if (!(radiusAtEnd > 0.0) || !std::isfinite(radiusAtStart) || !std::isfinite(radiusAtEnd) ||
      !std::isfinite(sweep) || sweep == 0.0)
    return nullptr;
  const int s = spiralSegments(sweep);
  const double theta0 = startAngle * M_PI / 180.0;
  const double whole = sweep * M_PI / 180.0;
  const double step = whole / s;
  const double e = 2.718281828459045;
  // Here the angles are in radians, and a is scaled so that r equals radiusAtStart at theta0.
  // Radii 1 to 4 over 0 to 360 degrees pass through 2 at 180, since equal angles multiply the
  // radius by equal factors.
  const double k = std::log(radiusAtEnd / radiusAtStart) / whole;
  const double a = radiusAtStart / std::pow(e, k * theta0);
  std::vector<QRNReal3D> local;
  local.reserve(s + 1);
  for (int i = 0; i <= s; ++i) {
    // Computed from i instead of by repeated addition, so rounding does not build up along the
    // spiral.
    const double theta = theta0 + i * step;
    const double r = a * std::pow(e, k * theta);
    local.emplace_back(r * std::cos(theta), r * std::sin(theta), 0.0);
  }
  return placedSamples(local, origin, orientation, record);
}
