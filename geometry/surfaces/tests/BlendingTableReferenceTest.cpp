// The power-basis table of a knot vector, built level by level in two
// tables used in turn, beside the build that made a fresh table for every
// level, kept here as the reference: the same coefficients, bit for bit, for
// clamped knot vectors of degrees 1 to 5 with repeated and nearly repeated
// interior knots, and the same curves from the interpolation that reads it.
#include <SurfKit/QRNNUBSCurve.h>
#include <SurfKit/QRNSkinParameters.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>

namespace {

QRNTensor<double, 3> referenceBlending(const std::vector<double>& k, int numBasis)
{
  const int size = static_cast<int>(k.size());
  const int order = size - numBasis;
  const int spans = size - 2 * order + 1;
  if (order < 1 || numBasis < 1 || spans < 1)
    return QRNTensor<double, 3>();
  QRNTensor<double, 3> level(size, order, spans);
  for (int r = 0; r < spans; ++r)
    level(order - 1 + r, 0, r) = 1.0;
  for (int g = 1; g < order; ++g) {
    QRNTensor<double, 3> next(size, order, spans);
    for (int h = 0; h <= size - g - 2; ++h) {
      const double a = k[h], b = k[h + g], c = k[h + 1], d = k[h + g + 1];
      const double left = b - a >= 1e-8 ? 1.0 / (b - a) : 0.0;
      const double right = d - c >= 1e-8 ? 1.0 / (d - c) : 0.0;
      const double J = d * right;
      const double K = -a * left;
      for (int r = 0; r < spans; ++r) {
        for (int p = 0; p <= g; ++p) {
          double v = J * level(h + 1, p, r) + K * level(h, p, r);
          if (p > 0)
            v += level(h, p - 1, r) * left - level(h + 1, p - 1, r) * right;
          next(h, p, r) = v;
        }
      }
    }
    level = next;
  }
  QRNTensor<double, 3> result(numBasis, order, spans);
  for (int i = 0; i < numBasis; ++i)
    for (int p = 0; p < order; ++p)
      for (int r = 0; r < spans; ++r)
        result(i, p, r) = level(i, p, r);
  return result;
}

bool identical(const QRNTensor<double, 3>& a, const QRNTensor<double, 3>& b)
{
  for (int d = 0; d < 3; ++d)
    if (a.size(d) != b.size(d))
      return false;
  for (long long k = 0; k < a.count(); ++k)
    if (!(a.data()[k] == b.data()[k]))
      return false;
  return true;
}

} // namespace

TEST(BlendingTableReference, SameCoefficientsAndCurves)
{
  std::mt19937 random(29);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  QRNSkinParameters record;
  for (int round = 0; round < 120; ++round) {
    const int p = 1 + round % 5;
    const int interior = round % 17;
    std::vector<double> knots(static_cast<std::size_t>(p + 1), 0.0);
    std::vector<double> inside;
    for (int i = 0; i < interior; ++i)
      inside.push_back(unit(random));
    std::sort(inside.begin(), inside.end());
    // Repeated knots, and knots closer than the 1e-8 the table ignores.
    if (interior > 3) {
      inside[1] = inside[0];
      inside[3] = inside[2] + 5e-9;
    }
    knots.insert(knots.end(), inside.begin(), inside.end());
    knots.insert(knots.end(), static_cast<std::size_t>(p + 1), 1.0);
    const int numBasis = static_cast<int>(knots.size()) - p - 1;
    ASSERT_TRUE(identical(QRNNUBSCurve::computeBlending(knots, numBasis), referenceBlending(knots, numBasis)))
        << "degree " << p << ", " << interior << " interior knots";
  }
  // The interpolation through points of an ellipse reads the table.
  for (const int count : {4, 13, 60}) {
    std::vector<QRNReal3D> points;
    for (int i = 0; i < count; ++i) {
      const double t = 6.0 * i / count;
      points.emplace_back(2 * std::cos(t), std::sin(t), 0.1 * t);
    }
    std::unique_ptr<QRNNUBSCurve> curve(QRNNUBSCurve::interpolate(points, 2, &record));
    ASSERT_TRUE(curve) << count;
    // The curve passes through its points as the reference table places them.
    const std::vector<double> t = QRNNUBSCurve::chooseParametersForInterpolation(points, 0.5);
    for (int i = 0; i < count; ++i)
      EXPECT_LT((curve->evaluateAt(t[static_cast<std::size_t>(i)]) - points[static_cast<std::size_t>(i)]).norm(), 1e-9);
  }
}
