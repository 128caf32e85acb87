// New mesh vertices on a B-spline surface at given distances from a front
// edge: Newton in parameter space from a geometric guess, sampling searches
// when the guess does not converge.
#include <SurfKit/QRNNUBSSurface.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace {

using Cost = std::function<double(const QRNReal3D&)>;

// The bounds themselves are refused, and a NaN coordinate fails its comparisons, so a point that
// is not a number counts as outside.
bool inOpenRange(const QRNReal2D& w, double low, double high)
{
  return w.x > low && w.x < high && w.y > low && w.y < high;
}

double dot2(const QRNReal2D& a, const QRNReal2D& b) { return a.x * b.x + a.y * b.y; }

}  // namespace

// Newton on two equations in (u, v): the surface point must lie at squared distance a from A and b
// from B. u and v bring the start in and take the last iterate out, on failure too, so callers
// pass a working copy. tol bounds half a difference of squares: with a = 4, a point at squared
// distance 4.1 gives f1 = 0.05.
bool QRNNUBSSurface::spheresIntersection(const QRNReal3D& A, const QRNReal3D& B, double a, double b, double& u,
                                         double& v, double tol, int n)
{
  // With n = 20 there are up to 21 evaluations, since the round for n = 0 still runs; the step
  // taken in that last round is not tested.
  for (; n >= 0; --n)
  {
    QRNReal3D s, su, sv;
    firstDerivativesAt(u, v, s, su, sv);
    const double f1 = 0.5 * ((s - A).squaredNorm() - a), f2 = 0.5 * ((s - B).squaredNorm() - b);
    if (std::fabs(f1) < tol && std::fabs(f2) < tol)
      return true;
    // The factor 0.5 in f1 and f2 cancels the 2 from differentiating a square, so the Jacobian
    // entries are plain dot products of offsets and partials.
    const double j11 = (s - A).dot(su), j12 = (s - A).dot(sv), j21 = (s - B).dot(su), j22 = (s - B).dot(sv);
    const double det = j11 * j22 - j12 * j21;
    // A nearly singular Jacobian would throw the step far off. The negated form also stops on a
    // NaN determinant.
    if (!(std::fabs(det) >= 1e-8))
      return false;
    const double nu = u + (j12 * f2 - j22 * f1) / det, nv = v + (j21 * f1 - j11 * f2) / det;
    u = std::clamp(nu, 0.0, 1.0);
    v = std::clamp(nv, 0.0, 1.0);
  }
  return false;
}

namespace {

// Stages of shrinking windows around w; false when a stage finds no sample
// on the allowed side.
template <class Surface>
bool sampleSearch(Surface& surface, const QRNReal2D& origin, const QRNReal2D& direction, QRNReal2D& w, double du,
                  double dv, double tol, const Cost& cost)
{
  for (;;)
  {
    // Starting at du = 1, the first stage steps by 0.01 within 0.55 of w, which from (0.5, 0.5)
    // covers the unit square. Later stages divide the step by ten and look 5.5 steps around the
    // last winner. du alone picks the factors for both directions.
    const double s = du > 0.5 ? 0.01 : 0.1, f = du > 0.5 ? 10.0 : 1.0;
    du *= s;
    // Once the step is this small the last winner is accepted, even though its cost did not get
    // below tol.
    if (du <= 1e-8)
      return true;
    dv *= s;
    if (dv <= 1e-8)
      return true;
    // The bounds are fixed before the loops, so overwriting w inside them does not shift the
    // window. The extra half step keeps rounding from losing the last sample.
    const double u0 = std::max(0.0, w.x - 5.5 * f * du), u1 = std::min(1.0, w.x + 5.5 * f * du) + 0.5 * du;
    const double v0 = std::max(0.0, w.y - 5.5 * f * dv), v1 = std::min(1.0, w.y + 5.5 * f * dv) + 0.5 * dv;
    double best = std::numeric_limits<double>::max();
    for (double u = u0; u < u1; u += du)
      for (double v = v0; v < v1; v += dv)
      {
        const QRNReal2D c(u, v);
        if (direction.x * (c.x - origin.x) + direction.y * (c.y - origin.y) < 0.0)
          continue;
        const double value = cost(surface.evaluateAt(u, v));
        if (value < best)
        {
          best = value;
          w = c;
        }
      }
    // No sample qualified in this stage, or the best one is hopelessly far off.
    if (best > 1e10)
      return false;
    if (best < tol)
      return true;
  }
}

}  // namespace

// The cost is zero at the apex of an isosceles triangle of height h over P1P2. For P1 = (0,0,0),
// P2 = (2,0,0) and h = 1, the point (1,1,0) costs 0 and (1,2,0) costs 1. tol is compared with this
// sum of squares, not with a length.
bool QRNNUBSSurface::thirdVertexByBruteForce(const QRNReal3D& P1, const QRNReal3D& P2, const QRNReal2D& origin,
                                             const QRNReal2D& direction, QRNReal2D& w, double h, double du,
                                             double dv, double tol)
{
  const QRNReal3D m = 0.5 * (P1 + P2);
  const Cost cost = [&](const QRNReal3D& q)
  {
    const double a = (q - P1).norm() - (q - P2).norm(), b = (q - m).norm() - h;
    return a * a + b * b;
  };
  return sampleSearch(*this, origin, direction, w, du, dv, tol, cost);
}

// Zero cost means that q - P1 is perpendicular to the edge and h long, so the corner is sought at
// P1; swapping the two points seeks it at the other end.
bool QRNNUBSSurface::orthogonalVertexByBruteForce(const QRNReal3D& P1, const QRNReal3D& P2, const QRNReal2D& origin,
                                                  const QRNReal2D& direction, QRNReal2D& w, double h, double du,
                                                  double dv, double tol)
{
  const double length = (P2 - P1).norm();
  const QRNReal3D t = length > 1e-16 ? (1.0 / length) * (P2 - P1) : QRNReal3D();
  const Cost cost = [&](const QRNReal3D& q)
  {
    const double a = (q - P1).dot(t), b = (q - P1).norm() - h;
    return a * a + b * b;
  };
  return sampleSearch(*this, origin, direction, w, du, dv, tol, cost);
}

bool QRNNUBSSurface::thirdVertex(const QRNReal3D& P1, const QRNReal2D& w1, const QRNReal3D& P2, const QRNReal2D& w2,
                                 QRNReal3D& P3, QRNReal2D& w3, double h)
{
  const QRNReal3D M = 0.5 * (P1 + P2);
  const QRNReal2D m(0.5 * (w1.x + w2.x), 0.5 * (w1.y + w2.y));
  const QRNReal3D q = normalAt(m.x, m.y).cross(P1 - P2);
  const double length = q.norm();
  const QRNReal3D guess = length > 1e-16 ? M + (h / length) * q : M;
  QRNReal2D w = parametricPointAt(guess);
  // By Pythagoras, the squared distance from the apex to either end: an edge of length 2 with h =
  // 1 gives 1 + 1 = 2. Equal radii around both ends keep the triangle isosceles.
  const double r2 = 0.25 * (P1 - P2).squaredNorm() + h * h;
  if (inOpenRange(w, 0.0, 1.0) && spheresIntersection(P1, P2, r2, r2, w.x, w.y, 0.01 * r2, 20))
  {
    w3 = w;
    P3 = evaluateAt(w3.x, w3.y);
    return true;
  }
  const QRNReal2D D(w1.x - w2.x, w1.y - w2.y);
  w3 = QRNReal2D(0.5, 0.5);
  // Nothing sampled on the wanted side leaves no vertex to offer.
  if (!thirdVertexByBruteForce(P1, P2, m, QRNReal2D(-D.y, D.x), w3, h, 1.0, 1.0, 0.01 * h))
    return false;
  // Newton polishes a copy, because a failed run leaves its arguments moved and the sampled w3
  // must survive as the answer.
  w = w3;
  if (spheresIntersection(P1, P2, r2, r2, w.x, w.y, 0.01 * r2, 20))
    w3 = w;
  P3 = evaluateAt(w3.x, w3.y);
  return true;
}

// P3 belongs to P2 and P4 to P1, so the quad runs P1, P2, P3, P4. With L = 3 and h = 4 the sides
// are 4 and the squared diagonal 25; with square set they shrink to 3 and 18. P3 and P4 are
// written once both corners are found, while w3 and w4 may change on failure.
bool QRNNUBSSurface::verticesForQuad(const QRNReal2D& w1, const QRNReal2D& w2, const QRNReal3D& P1,
                                     const QRNReal3D& P2, bool square, double h, QRNReal3D& P3, QRNReal3D& P4,
                                     QRNReal2D& w3, QRNReal2D& w4)
{
  const double L = (P2 - P1).norm();
  const double side = square && h >= L ? L : h;
  const double diag2 = square && h >= L ? 2.0 * L * L : L * L + h * h;
  const QRNReal2D D(w1.x - w2.x, w1.y - w2.y);
  QRNReal2D k, K;
  // side times the unit direction orthogonal to the edge in space, at w;
  // k and the side vector K follow the last one computed.
  auto step = [&](const QRNReal2D& w)
  {
    QRNReal3D s, su, sv;
    firstDerivativesAt(w.x, w.y, s, su, sv);
    const double E = su.squaredNorm(), F = su.dot(sv), G = sv.squaredNorm();
    // This d is orthogonal to D under the metric E, F, G, not in the parameter plane. With E = G =
    // 1 and F = 0 it reduces to (D.y, -D.x).
    QRNReal2D d(D.y * G + D.x * F, -(D.x * E + D.y * F));
    const double lambda = E * d.x * d.x + 2.0 * F * d.x * d.y + G * d.y * d.y;
    if (lambda > 1e-8)
    {
      const double r = 1.0 / std::sqrt(lambda);
      d = QRNReal2D(d.x * r, d.y * r);
    }
    k = QRNReal2D(side * d.x, side * d.y);
    K = QRNReal2D(E * k.x + F * k.y, F * k.x + G * k.y);
    return k;
  };
  auto plus = [](const QRNReal2D& a, const QRNReal2D& b) { return QRNReal2D(a.x + b.x, a.y + b.y); };
  auto minus = [](const QRNReal2D& a, const QRNReal2D& b) { return QRNReal2D(a.x - b.x, a.y - b.y); };
  // The order of these step calls matters: both corners later use the k and K left by the last
  // call. A guess in range is refined once, by taking the direction at the guessed corner and
  // applying it again from the edge end.
  QRNReal2D guess4 = plus(w1, step(w1));
  QRNReal2D guess3 = plus(w2, step(w2));
  const bool range3 = inOpenRange(guess3, -0.1, 1.1);
  if (range3)
    guess3 = plus(w2, step(guess3));
  const bool range4 = inOpenRange(guess4, -0.1, 1.1);
  if (range4)
    guess4 = plus(w1, step(guess4));
  const QRNReal2D m(0.5 * (w1.x + w2.x), 0.5 * (w1.y + w2.y));
  const QRNReal2D outward(D.y, -D.x);

  // One corner: solve from the guess, mirror once when it lands on the
  // wrong side, else sample.
  auto corner = [&](bool inRange, QRNReal2D guess, double a, double b, const QRNReal2D& firstBase,
                    const QRNReal2D& secondBase, const QRNReal3D& from, const QRNReal3D& to, QRNReal2D& w)
  {
    if (inRange)
    {
      w = guess;
      if (spheresIntersection(P1, P2, a, b, w.x, w.y, 0.01 * diag2, 20))
      {
        // The two distances are also met on the far side of the edge. The product with K is an
        // inner product in space, so its sign tells the sides apart.
        if (dot2(minus(w, firstBase), K) > 0.0)
          return true;
        w = QRNReal2D(w.x - 2.0 * k.x, w.y - 2.0 * k.y);
        if (spheresIntersection(P1, P2, a, b, w.x, w.y, 0.01 * diag2, 20) && dot2(minus(w, secondBase), K) > 0.0)
          return true;
      }
    }
    w = QRNReal2D(0.5, 0.5);
    return orthogonalVertexByBruteForce(from, to, m, outward, w, side, 1.0, 1.0, 0.05 * side);
  };
  if (!corner(range3, guess3, diag2, side * side, m, w2, P2, P1, w3))
    return false;
  if (!corner(range4, guess4, side * side, diag2, w1, w1, P1, P2, w4))
    return false;
  P3 = evaluateAt(w3.x, w3.y);
  P4 = evaluateAt(w4.x, w4.y);
  return true;
}
