/*
 * Evaluates B-spline surfaces, with or without weights, over parameters from 0 to 1, and refines
 * or fits their control nets. An evaluation clamps its parameters, finds the knot span in both
 * directions, fills the tables held in the caller's two Direction objects and sums the net over
 * the points active there. Those tables are scratch space overwritten by the next evaluation, so
 * two threads must not share a Direction. Knot insertion and degree elevation build their result
 * aside from homogeneous points and replace the caller's data last. Interpolation fits curves
 * along u, then along v through their control points.
 */
#include <SurfKit/QRNNUBSCurve.h>
#include <SurfKit/SurfaceBasis.h>

#include "KnotRefinement.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

namespace SurfaceBasis {

namespace {

// One tolerance for three things: distances between parameters, lengths of knot spans and the size
// of a weight. It is absolute, which suits knots that run from 0 to 1.
constexpr double kZero = 1e-8;

// a / den, or 0 over a zero-length span.
inline double ratio(double a, double den)
{
  // A repeated knot makes a zero denominator; the term then counts as 0, the usual convention for
  // B-splines, instead of giving an infinity or NaN.
  return den > kZero ? a / den : 0.0;
}

// Derivatives of the degree-k functions j = s - k .. s from column k - 1 of the
// table into out[j]; k >= 1.
void firstDerivatives(const std::vector<double>& U, const QRNTensor<double, 2>& B, int k, int s,
                      std::vector<double>& out)
{
  // The two end functions have one term only: column k - 1 is filled for rows s - k + 1 to s, and
  // the missing neighbour on either side is zero there. Reading it from the table would pick up a
  // value left by an earlier span.
  out[s - k] = -k * ratio(B(s - k + 1, k - 1), U[s + 1] - U[s - k + 1]);
  for (int j = s - k + 1; j < s; ++j)
    out[j] = k * ratio(B(j, k - 1), U[j + k] - U[j]) - k * ratio(B(j + 1, k - 1), U[j + k + 1] - U[j + 1]);
  out[s] = k * ratio(B(s, k - 1), U[s + k] - U[s]);
}

}  // namespace

double clampParameter(double t)
{
  // Values within 1e-8 of an end snap to it, so 0.999999995 becomes exactly 1. A NaN fails both
  // comparisons and is returned as it is.
  if (t < kZero)
    return 0.0;
  if (t > 1.0 - kZero)
    return 1.0;
  return t;
}

// Finds the span s with U[s] <= t < U[s + 1] by bisection, for knots in ascending order. With
// knots 0 0 0 0.5 1 1 1, n = 4 and t = 0.5, the middle knots tried are U[2] and U[3], and the
// result is 3.
int tract(const std::vector<double>& U, int n, double t)
{
  // The end of the range belongs to the last span, as no span begins there for the half-open rule
  // to find.
  if (1.0 - t < kZero)
    return n - 1;
  int lo = 0, hi = n;
  while (hi - lo > 1) {
    const int mid = (lo + hi) / 2;
    if (t < U[mid])
      hi = mid;
    else
      lo = mid;
  }
  // Steps over spans shorter than the tolerance, on which the ratios would drop to 0 and the basis
  // functions would no longer sum to 1.
  while (lo < n - 1 && U[lo + 1] - U[lo] < kZero)
    ++lo;
  return lo < 0 ? 0 : lo;
}

int multiplicity(const std::vector<double>& U, double t)
{
  int count = 0;
  // Compares with the tolerance and scans the whole vector, so knots that differ by rounding count
  // as one value. For 0 0 0 0.5 1 1 1 and t = 0 the result is 3.
  for (double k : U)
    if (std::fabs(t - k) < kZero)
      ++count;
  return count;
}

// Builds the functions degree by degree with the Cox-de Boor recurrence; B(j, d) is function j of
// degree d. Only rows s - d to s of column d are written and other rows keep old values, so
// readers must stay within s - degree to s. For knots 0 0 0 1 1 1, t = 0.25 and s = 2, column 1
// holds 0.75 and 0.25, and column 2 holds 0.5625, 0.375 and 0.0625, which sum to 1.
void computeBlending(Direction& dir, double t, int s)
{
  const std::vector<double>& U = dir.knots;
  QRNTensor<double, 2>& B = dir.blending;
  B(s, 0) = 1.0;
  for (int d = 1; d <= dir.degree; ++d) {
    // The first and last rows of a column take one term, since their other parent function is zero
    // on this span.
    B(s - d, d) = ratio(U[s + 1] - t, U[s + 1] - U[s - d + 1]) * B(s - d + 1, d - 1);
    for (int j = s - d + 1; j < s; ++j)
      B(j, d) = ratio(t - U[j], U[j + d] - U[j]) * B(j, d - 1) +
                ratio(U[j + d + 1] - t, U[j + d + 1] - U[j + 1]) * B(j + 1, d - 1);
    B(s, d) = ratio(t - U[s], U[s + d] - U[s]) * B(s, d - 1);
  }
}

void computeBlendingPrime(Direction& dir, double t, int s)
{
  // The table comes first, because the derivatives are built from its column degree - 1. Degree 0
  // has no such column and is constant, hence the separate case.
  computeBlending(dir, t, s);
  if (dir.degree == 0)
    dir.prime[s] = 0.0;
  else
    firstDerivatives(dir.knots, dir.blending, dir.degree, s, dir.prime);
}

// Applies the derivative formula twice: first to get the slopes of the degree p - 1 functions,
// then to those slopes in place of function values.
void computeBlendingSecond(Direction& dir, double t, int s)
{
  computeBlending(dir, t, s);
  const int p = dir.degree;
  const std::vector<double>& U = dir.knots;
  if (p == 0) {
    dir.prime[s] = 0.0;
    dir.second[s] = 0.0;
    return;
  }
  // E: derivatives of the degree p - 1 functions (zero for degree 0).
  std::vector<double>& E = dir.prime;
  // Degree 0 functions are constant, so a degree 1 basis ends up with second derivatives of 0
  // through the same formulas below.
  if (p == 1)
    E[s] = 0.0;
  else
    firstDerivatives(U, dir.blending, p - 1, s, E);
  std::vector<double>& D2 = dir.second;
  D2[s - p] = -p * ratio(E[s - p + 1], U[s + 1] - U[s - p + 1]);
  for (int j = s - p + 1; j < s; ++j)
    D2[j] = p * ratio(E[j], U[j + p] - U[j]) - p * ratio(E[j + 1], U[j + p + 1] - U[j + 1]);
  D2[s] = p * ratio(E[s], U[s + p] - U[s]);
  // Has to come last: until here prime holds the lower-degree slopes that the second derivatives
  // read, and this call overwrites them with the real first derivatives.
  firstDerivatives(U, dir.blending, p, s, dir.prime);
}

int sampleIntervals(int n, int numKnots, int degree)
{
  // With numKnots = n + degree + 1 this is n - degree, the number of spans when no interior knot
  // repeats. Four points, seven knots and degree 2 give 2 spans, then 2 * 3 = 6 intervals.
  int count = 2 * n - numKnots + 1;
  if (count <= 10)
    count *= degree + 1;
  return count > 30 ? 30 : count;
}

// Sums the net with one factor per direction. The strides let a factor come from a column of a
// row-major table or from a flat array, and both are indexed by the absolute point number, so uf
// and vf must point at the entry for point 0.
QRNReal3D combine(const QRNTensor<QRNReal3D, 2>& net, int su, int p, const double* uf, int uStride, int sv, int q,
                  const double* vf, int vStride)
{
  QRNReal3D sum(0.0, 0.0, 0.0);
  for (int i = su - p; i <= su; ++i) {
    const double a = uf[i * uStride];
    for (int j = sv - q; j <= sv; ++j) {
      const double c = vf[j * vStride] * a;
      const QRNReal3D& P = net(i, j);
      sum.x += c * P.x;
      sum.y += c * P.y;
      sum.z += c * P.z;
    }
  }
  return sum;
}

namespace {

// Clamps (s, t) and fills both directions' tables at their spans.
std::pair<int, int> blendAt(Direction& u, Direction& v, double& s, double& t, void (*blend)(Direction&, double, int))
{
  // The span search and the tables must see the same clamped value. The references also update the
  // caller's variables, which are by-value parameters in the functions below.
  s = clampParameter(s);
  t = clampParameter(t);
  const int su = tract(u.knots, u.numControlPoints, s);
  const int sv = tract(v.knots, v.numControlPoints, t);
  blend(u, s, su);
  blend(v, t, sv);
  return {su, sv};
}

// Net index of point i of line j along the refined direction.
std::pair<int, int> netIndex(bool alongU, int i, int j)
{
  return alongU ? std::make_pair(i, j) : std::make_pair(j, i);
}

// Without weights, or with one weight per point of the net.
bool weightsFit(const QRNMatrix* weights, const QRNTensor<QRNReal3D, 2>& net)
{
  return !weights || (weights->getRowCount() == net.size(0) && weights->getColumnCount() == net.size(1));
}

// The net (and weights) a refinement along one direction grows, filled from
// homogeneous points and moved over the old ones at the end.
class GrownNet
{
public:
  // count runs along the refined direction and other across it, so the net is count by other when
  // alongU holds and other by count when not. Without weights the matrix stays empty.
  GrownNet(bool alongU, int count, int other, bool weighted)
      : alongU(alongU), weighted(weighted),
        net(alongU ? QRNTensor<QRNReal3D, 2>(count, other) : QRNTensor<QRNReal3D, 2>(other, count)),
        weights(weighted ? (alongU ? QRNMatrix(count, other) : QRNMatrix(other, count)) : QRNMatrix(0, 0))
  {
  }

  // Point i of line j from its homogeneous form, back in space unless its
  // weight is too small.
  void set(int i, int j, QRNReal3D q, double w)
  {
    const auto [a, b] = netIndex(alongU, i, j);
    if (weighted) {
      weights(a, b) = w;
      // Dividing by a weight near zero would blow the point up, so such a point keeps its
      // homogeneous coordinates.
      if (std::fabs(w) > kZero)
        q *= 1.0 / w;
    }
    net(a, b) = q;
  }

  void moveInto(std::vector<double>& U, std::vector<double> knots, QRNTensor<QRNReal3D, 2>& oldNet,
                QRNMatrix* oldWeights)
  {
    // The caller's data changes only here, after all points are computed; a refinement that
    // returns false has therefore left knots, net and weights as they were. Call it once, as it
    // gives the members away.
    U = std::move(knots);
    oldNet = std::move(net);
    if (oldWeights)
      *oldWeights = weights;
  }

private:
  bool alongU;
  bool weighted;
  QRNTensor<QRNReal3D, 2> net;
  QRNMatrix weights;
};

// Control points of the interpolating curve through one line of points, or
// the points themselves where no curve fits.
void fitLine(std::vector<QRNReal3D>& line, const std::vector<double>& parameters, int degree,
             QRNSkinParameters* record)
{
  // The unique_ptr deletes the curve on return. The size check keeps the line's length unchanged,
  // which interpolateNet relies on when it copies the line back by index.
  const std::unique_ptr<QRNNUBSCurve> curve(QRNNUBSCurve::interpolate(line, parameters, degree, record));
  if (curve && curve->getControlPoints().size() == line.size())
    line = curve->getControlPoints();
}

}  // namespace

// The six results share one pair of tables and differ only in which factor goes to each direction:
// the function values, their first derivatives or their second ones.
void derivatives(const QRNTensor<QRNReal3D, 2>& net, Direction& u, Direction& v, double s, double t, QRNReal3D& S,
                 QRNReal3D& Su, QRNReal3D& Sv, QRNReal3D& Suu, QRNReal3D& Svv, QRNReal3D& Suv)
{
  const auto [su, sv] = blendAt(u, v, s, t, computeBlendingSecond);
  const int p = u.degree, q = v.degree;
  const double* bu = u.blending.data() + p;  // column p, row stride p + 1
  const double* bv = v.blending.data() + q;
  S = combine(net, su, p, bu, p + 1, sv, q, bv, q + 1);
  Su = combine(net, su, p, u.prime.data(), 1, sv, q, bv, q + 1);
  Sv = combine(net, su, p, bu, p + 1, sv, q, v.prime.data(), 1);
  Suu = combine(net, su, p, u.second.data(), 1, sv, q, bv, q + 1);
  Svv = combine(net, su, p, bu, p + 1, sv, q, v.second.data(), 1);
  Suv = combine(net, su, p, u.prime.data(), 1, sv, q, v.prime.data(), 1);
}

QRNReal3D point(const QRNTensor<QRNReal3D, 2>& net, Direction& u, Direction& v, double s, double t)
{
  // Fills only the function values; prime and second keep whatever an earlier call put there.
  const auto [su, sv] = blendAt(u, v, s, t, computeBlending);
  return combine(net, su, u.degree, u.blending.data() + u.degree, u.degree + 1, sv, v.degree,
                 v.blending.data() + v.degree, v.degree + 1);
}

QRNReal3D rationalPoint(const QRNTensor<QRNReal3D, 2>& net, const QRNMatrix& weights, Direction& u, Direction& v,
                        double s, double t)
{
  const auto [su, sv] = blendAt(u, v, s, t, computeBlending);
  const int p = u.degree, q = v.degree;
  const QRNMatrix& w = weights;
  QRNReal3D A(0.0, 0.0, 0.0);
  double W = 0.0;
  for (int i = su - p; i <= su; ++i)
    for (int j = sv - q; j <= sv; ++j) {
      const double c = u.blending(i, p) * v.blending(j, q) * w(i, j);
      A += c * net(i, j);
      W += c;
    }
  // Projects back from homogeneous form. The active weights must not sum to zero against the basis
  // values, as W is not tested.
  return (1.0 / W) * A;
}

void rationalDerivatives(const QRNTensor<QRNReal3D, 2>& net, const QRNMatrix& weights, Direction& u, Direction& v,
                         double s, double t, QRNReal3D& S, QRNReal3D& Su, QRNReal3D& Sv, QRNReal3D& Suu,
                         QRNReal3D& Svv, QRNReal3D& Suv)
{
  const auto [su, sv] = blendAt(u, v, s, t, computeBlendingSecond);
  const int p = u.degree, q = v.degree;
  const QRNMatrix& w = weights;
  const QRNReal3D zero(0.0, 0.0, 0.0);
  QRNReal3D A = zero, Au = zero, Av = zero, Auu = zero, Avv = zero, Auv = zero;
  double W = 0.0, Wu = 0.0, Wv = 0.0, Wuu = 0.0, Wvv = 0.0, Wuv = 0.0;
  for (int i = su - p; i <= su; ++i) {
    const double n = u.blending(i, p), n1 = u.prime[i], n2 = u.second[i];
    for (int j = sv - q; j <= sv; ++j) {
      const double m = v.blending(j, q), m1 = v.prime[j], m2 = v.second[j];
      const double wij = w(i, j);
      const QRNReal3D& P = net(i, j);
      // Weights go into the derivative factors as well, so the sums are the derivatives of the
      // weighted numerator A and of the denominator W.
      const double c = n * m * wij, cu = n1 * m * wij, cv = n * m1 * wij;
      const double cuu = n2 * m * wij, cvv = n * m2 * wij, cuv = n1 * m1 * wij;
      A += c * P;
      W += c;
      Au += cu * P;
      Wu += cu;
      Av += cv * P;
      Wv += cv;
      Auu += cuu * P;
      Wuu += cuu;
      Avv += cvv * P;
      Wvv += cvv;
      Auv += cuv * P;
      Wuv += cuv;
    }
  }
  // The surface is A / W, so the derivatives below follow from the quotient rule, brought over W
  // squared or W cubed. With constant weights of 2, Wu and Wuu vanish and Suu reduces to Auu / 2.
  const double r = 1.0 / W, r2 = r * r, r3 = r2 * r;
  S = r * A;
  Su = r2 * (W * Au - Wu * A);
  Sv = r2 * (W * Av - Wv * A);
  Suu = r3 * (W * W * Auu - 2.0 * W * Wu * Au - W * Wuu * A + 2.0 * Wu * Wu * A);
  Svv = r3 * (W * W * Avv - 2.0 * W * Wv * Av - W * Wvv * A + 2.0 * Wv * Wv * A);
  Suv = r3 * (W * W * Auv - W * Wu * Av - W * Wv * Au - W * Wuv * A + 2.0 * Wu * Wv * A);
}

// Adds one knot without changing the shape, so the net gains one row or column. For knots 0 0 0 1
// 1 1, degree 2 and t = 0.5, the span is 2 and points P0 P1 P2 become P0, (P0 + P1) / 2, (P1 + P2)
// / 2, P2.
bool insertKnot(std::vector<double>& U, int p, bool alongU, double t, QRNTensor<QRNReal3D, 2>& net,
                QRNMatrix* weights)
{
  // Written as a negated range test so that a NaN is refused too.
  if (!(t >= 0.0 && t <= 1.0) || p < 0)
    return false;
  const int n = net.size(alongU ? 0 : 1), other = net.size(alongU ? 1 : 0);
  if (n < 1 || static_cast<int>(U.size()) != n + p + 1)
    return false;
  if (!weightsFit(weights, net))
    return false;
  const int s = tract(U, n, t);
  std::vector<double> knots;
  knots.reserve(U.size() + 1);
  int k = 0;
  for (; k <= p; ++k)
    knots.push_back(U[k]);
  // The new knot goes after any equal ones. Copying the first p + 1 knots regardless and stopping
  // at n keeps it between the end groups, even for t = 0 or t = 1.
  for (; k < n && U[k] <= t; ++k)
    knots.push_back(U[k]);
  knots.push_back(t);
  knots.insert(knots.end(), U.begin() + k, U.end());

  // Per new point i: the old point it copies (source >= 0) or the blend of
  // old points i and i - 1; the same for every line.
  constexpr int kOnStack = 128;
  double blendStack[kOnStack];
  int sourceStack[kOnStack];
  std::vector<double> blendHeap;
  std::vector<int> sourceHeap;
  if (n + 1 > kOnStack) {
    blendHeap.resize(static_cast<std::size_t>(n) + 1);
    sourceHeap.resize(static_cast<std::size_t>(n) + 1);
  }
  // Nets with up to 128 new points along the direction need no heap memory for these two arrays.
  double* blend = n + 1 > kOnStack ? blendHeap.data() : blendStack;
  int* source = n + 1 > kOnStack ? sourceHeap.data() : sourceStack;
  std::fill(blend, blend + n + 1, 0.0);
  std::fill(source, source + n + 1, -1);
  for (int i = 0; i <= n; ++i) {
    // Points up to s - p lie before the influence of the new knot and keep their index; those
    // after s shift by one. In between, a zero-length support would divide by zero, so the earlier
    // point is copied.
    if (i <= s - p)
      source[i] = i;
    else if (i > s || U[i + p] - U[i] < kZero)
      source[i] = i - 1;
    else
      blend[i] = (t - U[i]) / (U[i + p] - U[i]);
  }
  GrownNet grown(alongU, n + 1, other, weights != nullptr);
  const QRNReal3D* points = net.data();
  const long long columns = net.size(1);
  for (int j = 0; j < other; ++j) {
    // Homogeneous old point i of this line.
    auto old = [&](int i, double& w) {
      // Assumes the net is stored row by row, with columns entries per row.
      const int a = alongU ? i : j, b = alongU ? j : i;
      w = weights ? (*weights)(a, b) : 1.0;
      return points[a * columns + b] * w;
    };
    for (int i = 0; i <= n; ++i) {
      double w = 1.0, w0 = 1.0;
      QRNReal3D q;
      const double a = blend[i];
      if (source[i] >= 0) {
        q = old(source[i], w);
      } else {
        const QRNReal3D q1 = old(i, w), q0 = old(i - 1, w0);
        // Blending is linear only in homogeneous form, so point and weight are mixed alike. With a
        // = 0.5, weights 3 and 1 and x values 1 and 0, this gives x = 1.5 and w = 2, which set
        // turns into 0.75.
        q = a * q1 + (1.0 - a) * q0;
        w = a * w + (1.0 - a) * w0;
      }
      grown.set(i, j, q, w);
    }
  }
  grown.moveInto(U, std::move(knots), net, weights);
  return true;
}

// Raises the degree from p to r for a net already split into Bezier segments that do not share end
// points. Knots 0 0 0 0.5 0.5 0.5 1 1 1 with p = 2 and r = 3 mean 2 segments, 6 points growing to
// 8, and 12 knots.
bool elevateSegments(std::vector<double>& U, int p, int r, bool alongU, QRNTensor<QRNReal3D, 2>& net,
                     QRNMatrix* weights)
{
  if (p < 0 || r <= p)
    return false;
  const int numKnots = static_cast<int>(U.size());
  const int n = net.size(alongU ? 0 : 1), other = net.size(alongU ? 1 : 0);
  if (numKnots % (p + 1) != 0 || numKnots < 2 * (p + 1) || n != numKnots - p - 1)
    return false;
  if (!weightsFit(weights, net))
    return false;
  // Every group of p + 1 knots must be exactly equal, with no tolerance; otherwise the segments
  // could not be treated independently.
  for (int k = 0; k < numKnots; k += p + 1)
    for (int i = 1; i <= p; ++i)
      if (U[k + i] != U[k])
        return false;
  const int t = r - p;
  const int m = numKnots / (p + 1) - 1;
  const int count = m * (r + 1);
  // The elevation coefficients, one (f, i) pair each, once for every segment and line.
  std::vector<double> coefficients(static_cast<std::size_t>(r + 1) * static_cast<std::size_t>(p + 1), 0.0);
  // Row f holds the shares of the old points in new point f. From degree 1 to 2, row 1 is 0.5 and
  // 0.5, the midpoint of the line; the end rows copy the end points.
  for (int f = 0; f <= r; ++f)
    for (int i = std::max(0, f - t); i <= std::min(p, f); ++i)
      coefficients[static_cast<std::size_t>(f) * static_cast<std::size_t>(p + 1) + static_cast<std::size_t>(i)] =
          binomial(p, i) * binomial(t, f - i) / binomial(p + t, f);
  GrownNet grown(alongU, count, other, weights != nullptr);
  for (int c = 0; c < m; ++c)
    for (int j = 0; j < other; ++j)
      for (int f = 0; f <= r; ++f) {
        QRNReal3D q(0.0, 0.0, 0.0);
        double w = 0.0;
        for (int i = std::max(0, f - t); i <= std::min(p, f); ++i) {
          const double coefficient =
              coefficients[static_cast<std::size_t>(f) * static_cast<std::size_t>(p + 1) + static_cast<std::size_t>(i)];
          const auto [a, b] = netIndex(alongU, c * (p + 1) + i, j);
          const double wi = weights ? (*weights)(a, b) : 1.0;
          q += (coefficient * wi) * net(a, b);
          w += coefficient * wi;
        }
        grown.set(c * (r + 1) + f, j, q, w);
      }
  std::vector<double> knots;
  knots.reserve(static_cast<size_t>(m + 1) * (r + 1));
  for (int k = 0; k < numKnots; k += p + 1)
    knots.insert(knots.end(), r + 1, U[k]);
  grown.moveInto(U, std::move(knots), net, weights);
  return true;
}

// Interior knots average the degree uniform parameters before them; the ends repeat degree + 1
// times. Five points of degree 2 have parameters 0, 0.25, 0.5, 0.75, 1 and get 0 0 0 0.375 0.625 1
// 1 1. Needs a degree of at least 1 and two points or more.
std::vector<double> averagedKnots(int count, int degree)
{
  std::vector<double> knots(static_cast<size_t>(count + degree + 1), 0.0);
  for (int i = degree + 1; i <= count - 1; ++i) {
    double sum = 0.0;
    for (int k = i - degree; k <= i - 1; ++k)
      sum += static_cast<double>(k) / (count - 1);
    knots[i] = sum / degree;
  }
  for (int i = count; i < count + degree + 1; ++i)
    knots[i] = 1.0;
  return knots;
}

bool interpolateNet(const QRNTensor<QRNReal3D, 2>& grid, int p, int q, QRNSkinParameters* record,
                    std::vector<double>& uKnots, std::vector<double>& vKnots, QRNTensor<QRNReal3D, 2>& net)
{
  const int m = grid.size(0), n = grid.size(1);
  // A degree below 1 would divide by zero in the averaging.
  if (p < 1 || q < 1 || p > m - 1 || q > n - 1)
    return false;
  std::vector<double> ubar(m), vbar(n);
  for (int i = 0; i < m; ++i)
    ubar[i] = static_cast<double>(i) / (m - 1);
  for (int j = 0; j < n; ++j)
    vbar[j] = static_cast<double>(j) / (n - 1);
  QRNTensor<QRNReal3D, 2> R(m, n), P(m, n);
  std::vector<QRNReal3D> line;
  // The first pass fits along u through the grid points, and the second fits along v through the
  // results R, not through the grid. This works because all lines of a direction share parameters
  // and degree.
  for (int j = 0; j < n; ++j) {
    line.clear();
    for (int i = 0; i < m; ++i)
      line.push_back(grid(i, j));
    fitLine(line, ubar, p, record);
    for (int i = 0; i < m; ++i)
      R(i, j) = line[i];
  }
  for (int i = 0; i < m; ++i) {
    line.clear();
    for (int j = 0; j < n; ++j)
      line.push_back(R(i, j));
    fitLine(line, vbar, q, record);
    for (int j = 0; j < n; ++j)
      P(i, j) = line[j];
  }
  // The knots depend on counts and degrees alone. They have to agree with the ones the line fits
  // were solved on, or the surface will miss the grid points.
  uKnots = averagedKnots(m, p);
  vKnots = averagedKnots(n, q);
  net = P;
  return true;
}

// The curves' one, exact in 64 bits while the coefficient fits them.
double binomial(int n, int k) { return KnotRefinement::binomial(n, k); }

}  // namespace SurfaceBasis
