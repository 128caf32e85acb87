// Point inversion: the nearest interior sample refined by a Newton phase on
// the tangent frame alternated with a shrinking pattern search, and the list
// of every parameter pair of a point (borders, corners, seams, poles).
#include <SurfKit/QRNNUBSCurve.h>
#include <SurfKit/QRNNUBSSurface.h>
#include <SurfKit/QRNSkinParameters.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <memory>

namespace {

constexpr int kNewtonIterations = 20;
// Far above what the Newton and pattern limits need on any sane patch; it
// only stops a pattern that keeps doubling its step on a pathological one.
constexpr int kEvaluationBudget = 5000;

// A NaN compares false inside std::max and comes out as 0, so the result is always a usable
// parameter.
double clamp01(double t)
{
  return std::min(1.0, std::max(0.0, t));
}

}  // namespace

// Writes the closest parameters found into u and v in every case; the return value only tells
// whether the surface there lies within tolerance of the point. Grids with fewer than three
// samples in a direction start from the middle.
bool QRNNUBSSurface::parametersAt(const QRNReal3D& point, double& u, double& v)
{
  u = 0.5;
  v = 0.5;
  const int rows = samples.size(0), columns = samples.size(1);
  if (rows >= 3 && columns >= 3) {
    const int nu = rows - 1, nv = columns - 1;
    double best = DBL_MAX;
    // The border samples are skipped, so the start is strictly inside the patch. Sample i of 11
    // rows stands for u = i / 10.
    for (int i = 1; i < nu; ++i)
      for (int j = 1; j < nv; ++j) {
        const double d = (samples(i, j) - point).squaredNorm();
        if (d < best) {
          best = d;
          u = static_cast<double>(i) / nu;
          v = static_cast<double>(j) / nv;
        }
      }
  }
  parametersAtNew(point, u, v);
  const QRNReal3D r = evaluateAt(u, v) - point;
  const double t = parameters->tolerance;
  return std::fabs(r.x) <= t && std::fabs(r.y) <= t && std::fabs(r.z) <= t && r.squaredNorm() <= t * t;
}

// Refines u and v, which must hold a valid start on entry. They change only to a better point or
// to the accepted foot point, so running out of budget still leaves the best pair seen so far.
void QRNNUBSSurface::parametersAtNew(const QRNReal3D& point, double& u, double& v)
{
  int budget = kEvaluationBudget;
  double h = 0.65;
  // The first foot point may be a far or merely local one, so it only leads to a pattern search.
  // The flag is never cleared: the next foot point reached ends the search.
  bool foot = false;
  double best = (point - evaluateAt(u, v)).squaredNorm();
  --budget;
  QRNReal3D S, Su, Sv;
  for (;;) {
    // Newton phase from the best point.
    double cu = u, cv = v, previous = best;
    for (int k = 0;;) {
      if (--budget < 0)
        return;
      firstDerivativesAt(cu, cv, S, Su, Sv);
      const QRNReal3D r = point - S;
      const double d = r.squaredNorm();
      // Squared distance: this stops at a distance below 1e-8.
      if (d < 1e-16) {
        u = cu;
        v = cv;
        return;
      }
      if (d < best) {
        u = cu;
        v = cv;
        best = d;
      }
      const QRNReal3D N = Su.cross(Sv);
      // With parallel or vanishing tangents, as at a pole, there is no tangent plane to step in;
      // the pattern phase can go on because it compares distances alone.
      if (N.squaredNorm() < 1e-16)
        break;
      const QRNReal3D n = N / N.norm();
      if (r.versor().cross(n).squaredNorm() < 1e-8) {
        // The residual is normal to the surface: a foot point.
        if (foot) {
          u = cu;
          v = cv;
          return;
        }
        foot = true;
        break;
      }
      // An interior step must at least halve the distance, a border step reduce it.
      const double c = cu * (cu - 1.0) * cv * (cv - 1.0) == 0.0 ? 1.0 : 2.0;
      if (k > 0 && c * d >= previous)
        break;
      // Solves r = du Su + dv Sv + a normal part by Cramer's rule. det equals the length of N,
      // which was found non-zero above. For Su = (2, 0, 0), Sv = (0, 1, 0) and r = (1, 1, 0), det
      // = 2, du = 0.5 and dv = 1.
      const double det = Su.dot(Sv.cross(n));
      const double du = r.dot(Sv.cross(n)) / det;
      const double dv = Su.dot(r.cross(n)) / det;
      // A parameter is blocked when it sits on a border and the step would leave the square. If
      // the other is blocked too or hardly moves, this is a minimum along the border and counts as
      // a foot point.
      const bool uBlocked = (cu == 0.0 && du <= 0.0) || (cu == 1.0 && du >= 0.0);
      const bool vBlocked = (cv == 0.0 && dv <= 0.0) || (cv == 1.0 && dv >= 0.0);
      if ((uBlocked && vBlocked) || (uBlocked && std::fabs(dv) < 1e-8) || (vBlocked && std::fabs(du) < 1e-8)) {
        if (foot) {
          u = cu;
          v = cv;
          return;
        }
        foot = true;
        break;
      }
      // Clamping lands on exactly 0.0 or 1.0, which the equality tests for borders above depend
      // on.
      cu = clamp01(cu + du);
      cv = clamp01(cv + dv);
      previous = d;
      if (++k >= kNewtonIterations)
        break;
    }

    // Pattern phase around the best point; the step carries over between phases.
    if (--budget < 0)
      return;
    firstDerivativesAt(u, v, S, Su, Sv);
    const double a = Su.squaredNorm(), b = Sv.squaredNorm();
    // Scales the steps so both directions cover about the same length in space: with |Su| = 4 and
    // |Sv| = 2, fu = 1 and fv = 2. The small addend avoids dividing by zero.
    const double fu = a > b ? 1.0 : std::sqrt(b / (a + 1e-16));
    const double fv = a > b ? std::sqrt(a / (b + 1e-16)) : 1.0;
    for (;;) {
      h *= 0.5;
      if (h < 1e-16)
        return;
      const double hu = std::min(fu * h, 0.413159), hv = std::min(fv * h, 0.413159);
      int bi = 0, bj = 0;
      for (int i = -2; i <= 2; ++i)
        for (int j = -2; j <= 2; ++j) {
          const double pu = u + i * hu, pv = v + j * hv;
          // Positions outside the square are skipped rather than clamped, so no border point is
          // tried twice.
          if ((i == 0 && j == 0) || pu < 0.0 || pu > 1.0 || pv < 0.0 || pv > 1.0)
            continue;
          if (--budget < 0)
            return;
          const double d = (point - evaluateAt(pu, pv)).squaredNorm();
          if (d < best) {
            best = d;
            bi = i;
            bj = j;
          }
        }
      // Nothing better at this size: halve the step and search again without a Newton phase in
      // between.
      if (bi == 0 && bj == 0)
        continue;
      // With h = 0.1, a hit on the outer ring makes the next phase start at 0.1 again, while a hit
      // on the inner ring makes it start at 0.05.
      if (std::abs(bi) == 2 || std::abs(bj) == 2)
        h *= 2.0;  // the next phase halves it first: same step again
      u += bi * hu;
      v += bj * hv;
      break;
    }
  }
}

// Two uses: a non-empty list has only its first entry refined as a start value, with no tolerance
// check afterwards; an empty list is filled with corners, then side points, then one interior
// solution. Returns the size of the list.
int QRNNUBSSurface::pointInversionAt(const QRNReal3D& point, std::vector<QRNReal2D>& solutions, double tol)
{
  if (!solutions.empty()) {
    parametersAtNew(point, solutions.front().x, solutions.front().y);
    return static_cast<int>(solutions.size());
  }
  static const QRNReal2D corners[4] = {QRNReal2D(0.0, 0.0), QRNReal2D(1.0, 0.0), QRNReal2D(1.0, 1.0),
                                       QRNReal2D(0.0, 1.0)};
  for (const QRNReal2D& c : corners)
    if (evaluateAt(c.x, c.y).isEqual(point, tol))
      solutions.push_back(c);

  for (int side = 0; side < 4; ++side) {
    // Sides 0 and 1 are u = 0 and u = 1, sides 2 and 3 are v = 0 and v = 1; this differs from the
    // numbering of canonicalSide.
    std::unique_ptr<QRNNUBSCurve> curve(side < 2 ? extractIsoParametricCurveAtU(side == 0 ? 0.0 : 1.0, false)
                                                 : extractIsoParametricCurveAtV(side == 2 ? 0.0 : 1.0, false));
    double s = 0.0;
    // The ends of a side are corners, which were tested above.
    if (!curve || !curve->contains(point, s, tol) || s == 0.0 || s == 1.0)
      continue;
    switch (side) {
    case 0: solutions.emplace_back(0.0, s); break;
    case 1: solutions.emplace_back(1.0, s); break;
    case 2: solutions.emplace_back(s, 0.0); break;
    default: solutions.emplace_back(s, 1.0); break;
    }
  }

  double u = 0.0, v = 0.0;
  parametersAt(point, u, v);
  // parametersAt judges by the tolerance in the parameters, so its result is ignored and the point
  // is tested against tol. Border results are left to the side search.
  if (u != 0.0 && u != 1.0 && v != 0.0 && v != 1.0 && evaluateAt(u, v).isEqual(point, tol))
    solutions.emplace_back(u, v);

  for (std::size_t i = 0; i < solutions.size(); ++i)
    for (std::size_t j = i + 1; j < solutions.size();) {
      const double du = solutions[j].x - solutions[i].x, dv = solutions[j].y - solutions[i].y;
      // The earlier of two equal pairs is kept, and j stays put because erase moves the next pair
      // into its place. Seam pairs such as (0, v) and (1, v) differ by 1 and both survive.
      if (std::fabs(du) <= 1e-8 && std::fabs(dv) <= 1e-8 && du * du + dv * dv < 1e-16)
        solutions.erase(solutions.begin() + static_cast<std::ptrdiff_t>(j));
      else
        ++j;
    }
  return static_cast<int>(solutions.size());
}

// Newton's method on the squared distance using second derivatives. True means either within tol
// or at a foot point, which may be far away, so a caller needing contact must check the distance.
// The loop makes iterations + 1 passes at most.
bool QRNNUBSSurface::parameterAtNewtonIteration(const QRNReal3D& point, double& u, double& v, int k, double tol,
                                                int iterations)
{
  for (; iterations >= 0; --iterations) {
    QRNReal3D S, Su, Sv, Suu, Svv, Suv;
    derivativesAt(u, v, S, Su, Sv, Suu, Svv, Suv);
    const QRNReal3D r = S - point;
    const double length = r.norm();
    if (length < tol)
      return true;
    const QRNReal3D N = Su.cross(Sv).versor();
    if (std::fabs(N.dot(r)) > 0.9999 * length)
      return true;  // a foot point
    const double J11 = Su.squaredNorm() + r.dot(Suu);
    const double J22 = Sv.squaredNorm() + r.dot(Svv);
    const double J12 = Su.dot(Sv) + r.dot(Suv);
    // k divides the step, as the determinant is the divisor below: k = 2 takes half a Newton step.
    const double det = (J11 * J22 - J12 * J12) * k;
    if (std::fabs(det) < 1e-16)
      return false;
    const double ru = r.dot(Su), rv = r.dot(Sv);
    const double nu = clamp01(u + (J12 * rv - J22 * ru) / det);
    const double nv = clamp01(v + (J12 * ru - J11 * rv) / det);
    // Compares the length of the move in space, not in parameters, with tol.
    if (std::fabs(nu - u) * Su.norm() + std::fabs(nv - v) * Sv.norm() < tol / 16.0)
      return false;  // stagnation
    u = nu;
    v = nv;
  }
  return false;
}

// Grid search that refines tenfold around the best point of the previous round; du and dv are the
// initial cell sizes. True means within tol or at a foot point, false that the cells shrank to
// 1e-16.
bool QRNNUBSSurface::parameterAtByBruteForce(const QRNReal3D& point, double& u, double& v, double du, double dv,
                                             double tol)
{
  for (;;) {
    du /= 10.0;
    dv /= 10.0;
    if (du <= 1e-16 || dv <= 1e-16)
      return false;
    // Spans 5.5 steps either way, so at most 12 values per direction. The extra half step keeps
    // rounding from dropping the last one, and clamp01 catches any overshoot.
    const double u0 = std::max(0.0, u - 5.5 * du), u1 = std::min(1.0, u + 5.5 * du) + 0.5 * du;
    const double v0 = std::max(0.0, v - 5.5 * dv), v1 = std::min(1.0, v + 5.5 * dv) + 0.5 * dv;
    double best = DBL_MAX;
    for (double su = u0; su < u1; su += du)
      for (double sv = v0; sv < v1; sv += dv) {
        const double pu = clamp01(su), pv = clamp01(sv);
        const double d = (evaluateAt(pu, pv) - point).squaredNorm();
        if (d < best) {
          best = d;
          u = pu;
          v = pv;
          if (d < tol * tol)
            return true;
        }
      }
    QRNReal3D S, Su, Sv;
    firstDerivativesAt(u, v, S, Su, Sv);
    const QRNReal3D r = S - point;
    const QRNReal3D N = Su.cross(Sv);
    const double nr = N.dot(r);
    // Squared cosine test without normalising. A zero N gives 0 > 0, which is false, so a
    // degenerate point does not pass as a foot point.
    if (nr * nr > 0.9998 * r.squaredNorm() * N.squaredNorm())
      return true;
  }
}
