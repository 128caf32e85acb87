/*
 * Turns three callables, the position and its first and second derivative over t in [0, 1], into a
 * QRNLine. A stored linear map and offset are applied to what the callables return, so move,
 * rotate and scale change those two members and leave the functions alone. The box, the length,
 * the samples and the point lookup are computed from the transformed evaluation. A transform
 * leaves the stored box and length as they were; init renews the box and resets the length.
 */
#pragma once
// A curve given by a function and its two derivatives, of the general type:
// it exercises QRNLine's own algorithms (not a segment's or an arc's). The
// nearest-point search is a dense scan refined by Newton steps.

#include <SurfKit/QRNLine.h>
#include <SurfKit/QRNSkinParameters.h>

#include <algorithm>
#include <cmath>
#include <functional>

class FunctionCurve : public QRNLine
{
public:
  using Fn = std::function<QRNReal3D(double)>;

  FunctionCurve(QRNSkinParameters* p, Fn f, Fn d1, Fn d2, int steps = 10)
      : QRNLine(p), m_f(std::move(f)), m_d1(std::move(d1)), m_d2(std::move(d2)), m_steps(steps)
  {
  }

  // The circle of radius r about c in the xy plane, angle phi t.
  static FunctionCurve* arc(QRNSkinParameters* p, const QRNReal3D& c, double r, double phi, double from = 0)
  {
    // The chain rule brings one factor phi into the first derivative and phi squared into the
    // second. With r = 2, phi = pi/2 and from = 0, t = 1 gives c + (0, 2, 0) and the first
    // derivative at t = 0 is (0, pi, 0). The lambdas capture by value, so they outlive this call;
    // the caller owns the curve.
    return new FunctionCurve(
        p, [=](double t) { return c + QRNReal3D(std::cos(from + phi * t), std::sin(from + phi * t), 0) * r; },
        [=](double t) { return QRNReal3D(-std::sin(from + phi * t), std::cos(from + phi * t), 0) * (r * phi); },
        [=](double t) { return QRNReal3D(-std::cos(from + phi * t), -std::sin(from + phi * t), 0) * (r * phi * phi); });
  }
  // a + b t + c t^2.
  static FunctionCurve* quadratic(QRNSkinParameters* p, const QRNReal3D& a, const QRNReal3D& b, const QRNReal3D& c,
                                  int steps = 10)
  {
    return new FunctionCurve(
        p, [=](double t) { return a + b * t + c * (t * t); }, [=](double t) { return b + c * (2 * t); },
        [=](double) { return c * 2.0; }, steps);
  }

  // Counts computeLength runs, so a test can tell a stored length from a new computation. copy()
  // carries the count over, inverse() starts again at 0.
  int lengthComputations = 0;

  FunctionCurve* copy() const override { return new FunctionCurve(*this); }
  bool saveGeometry(std::FILE*) const override { return true; }
  void computeBoundingBox() override
  {
    // A fresh box drops the extents of an earlier position, as the loop can only widen it.
    boundingBox = QRNBox();
    for (int i = 0; i <= 200; ++i) {
      const QRNReal3D p = evaluateAt(i / 200.0);
      for (int k = 0; k < 3; ++k) {
        boundingBox.min[k] = std::min(boundingBox.min[k], p[k]);
        boundingBox.max[k] = std::max(boundingBox.max[k], p[k]);
      }
    }
  }
  void computeLength() override
  {
    ++lengthComputations;
    // A sum of 4000 chords, so it approaches the true length from below.
    double sum = 0;
    for (int i = 0; i < 4000; ++i)
      sum += (evaluateAt((i + 1) / 4000.0) - evaluateAt(i / 4000.0)).norm();
    length = sum;
  }
  bool init(bool check) override
  {
    // The reset comes before getLength, so a length from before a transform can't pass the check.
    length = -1;
    computeBoundingBox();
    return !check || getLength() >= parameters->tolerance;
  }
  QRNLine* inverse() const override
  {
    // Local copies keep the lambdas from capturing this, so the reversed curve stays valid after
    // this one is deleted. The transform is baked into them, and the new curve's own map starts as
    // the identity. Reversal flips the sign of the first derivative but not of the second, where
    // the factor -1 enters twice.
    const Fn f = m_f, d1 = m_d1, d2 = m_d2;
    const QRNMatrix3D lin = m_linear;
    const QRNReal3D off = m_offset;
    auto* c = new FunctionCurve(
        parameters, [=](double t) { return lin * f(1 - t) + off; }, [=](double t) { return -(lin * d1(1 - t)); },
        [=](double t) { return lin * d2(1 - t); }, m_steps);
    return c;
  }
  std::vector<QRNReal3D> sample(double step, double) override
  {
    // Rounds up, so the mean spacing doesn't exceed step: length 1 and step 0.3 give 4 intervals
    // and 5 points.
    return sample(static_cast<int>(std::ceil(getLength() / step)));
  }
  std::vector<QRNReal3D> sample(int n) override
  {
    n = std::max(n, 1);
    std::vector<QRNReal3D> out;
    for (int i = 0; i <= n; ++i)
      out.push_back(evaluateAt(static_cast<double>(i) / n));
    return out;
  }
  std::vector<QRNReal3D> minSample(double, double) override { return sample(100); }
  QRNReal3D evaluateAt(double t) override
  {
    // Also clamps: t = -0.2 is evaluated at 0 and t = 1.5 at 1.
    if (t < 1e-8)
      t = 0;
    else if (1 - t < 1e-8)
      t = 1;
    return m_linear * m_f(t) + m_offset;
  }
  QRNReal3D derivativeAt(double t) override { return m_linear * m_d1(t); }
  bool derivativesAt(double t, QRNReal3D& p, QRNReal3D& first, QRNReal3D& second) override
  {
    p = m_linear * m_f(t) + m_offset;
    first = m_linear * m_d1(t);
    second = m_linear * m_d2(t);
    return true;
  }
  double parameterAt(const QRNReal3D& p) override
  {
    // The scan picks the valley for Newton to start in; on a tie the smaller parameter wins.
    double best = 0, bestDistance = 1e300;
    for (int i = 0; i <= 400; ++i) {
      const double d = (evaluateAt(i / 400.0) - p).squaredNorm();
      if (d < bestDistance) {
        bestDistance = d;
        best = i / 400.0;
      }
    }
    for (int k = 0; k < 30; ++k) {
      QRNReal3D c, d1, d2;
      derivativesAt(best, c, d1, d2);
      // g and h are the first and second derivatives of half the squared distance. Where h is not
      // positive a Newton step would head for a maximum or divide by zero, so the best value so
      // far stands.
      const double g = (c - p).dot(d1), h = d1.dot(d1) + (c - p).dot(d2);
      if (h <= 0)
        break;
      best = std::clamp(best - g / h, 0.0, 1.0);
    }
    return best;
  }
  bool contains(const QRNReal3D& p, double& t, double tol) override
  {
    const double s = parameterAt(p);
    if (!evaluateAt(s).isEqual(p, tol))
      return false;
    // t is written on success only.
    t = s;
    return true;
  }
  bool liesOnPlaneOrthogonalTo(const QRNReal3D&, double) override { return false; }
  bool isLinear() override { return false; }
  bool projectOnPlane(const QRNReal3D&, const QRNReal3D&) override { return false; }
  bool splitCurve(const std::vector<double>&, std::vector<QRNLine*>&) override { return false; }
  bool splitCurve(double, QRNLine*&, QRNLine*&, bool) override { return false; }
  int computeOptimalNumSteps() override { return m_steps; }
  int move(const QRNReal3D& v) override
  {
    m_offset += v;
    return 0;
  }
  int rotate(const QRNMatrix3D& m) override
  {
    m_linear = m * m_linear;
    // Points are m_linear * f + m_offset, so the offset has to turn along with the map; scale
    // treats both alike for the same reason.
    m_offset = m * m_offset;
    return 0;
  }
  int scale(double s) override
  {
    for (double& v : m_linear.m)
      v *= s;
    m_offset *= s;
    return 0;
  }
  int computeXYShadow(double*&) override { return 0; }
  QRNNUBSCurve* toNURBS() override { return nullptr; }
  QRNOrientedBox getOrientedBox() override { return QRNOrientedBox(sample(20)); }

private:
  Fn m_f, m_d1, m_d2;
  int m_steps;
  QRNMatrix3D m_linear;
  QRNReal3D m_offset;
};
