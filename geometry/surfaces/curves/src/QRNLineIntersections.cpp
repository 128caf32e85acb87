// Curve with curve, line and plane: a coarse scan in computeOptimalNumSteps()
// spans, a numerical refinement of each candidate, then filtering against the
// ends and the points already found.
#include <SurfKit/QRNLine.h>

#include <cmath>

namespace {

bool parallel(const QRNReal3D& c)
{
  return std::fabs(c.x) < 1e-8 && std::fabs(c.y) < 1e-8 && std::fabs(c.z) < 1e-8 && c.squaredNorm() < 1e-16;
}

// Shuts out 0 but lets t run up to 1e-8 past 1; intersects then drops points near either end by
// distance.
bool inUnitRange(double t)
{
  return t >= 1e-8 && t <= 1.00000001;
}

}  // namespace

// Reports isolated crossings away from the ends of both curves. Curves that overlap give 0, and
// whenever this method returns 0 by itself, points is left unset.
int QRNLine::intersects(QRNLine* other, double tol, QRNReal3D*& points, QRNComputation& computation)
{
  if (!other)
    return 0;
  if (other->getType() == SEGMENT)
    return other->intersects(this, tol, points, computation);
  QRNReal3D from, to;
  if (isSuperposedTo(*other, tol, from, to))
    return 0;
  const int na = std::max(1, computeOptimalNumSteps());
  const int nb = std::max(1, other->computeOptimalNumSteps());
  const double ha = 1.0 / na, hb = 1.0 / nb;
  // The midpoints are evaluated once here, so the na x nb pair test below costs no evaluations.
  std::vector<QRNReal3D> mi(na), nj(nb);
  for (int i = 0; i < na; ++i)
    mi[i] = evaluateAt((i + 0.5) * ha);
  for (int j = 0; j < nb; ++j)
    nj[j] = other->evaluateAt((j + 0.5) * hb);
  const QRNReal3D a0 = evaluateAt(0), a1 = evaluateAt(1);
  const QRNReal3D b0 = other->evaluateAt(0), b1 = other->evaluateAt(1);
  // A generous reach that only filters pairs. Lengths 10 and 6 with 8 and 4 steps give 2 * 16 / 4
  // = 8.
  const double radius = 2 * (getLength() + other->getLength()) / std::min(na, nb);
  std::vector<QRNReal3D> found;
  for (int j = 0; j < nb; ++j) {
    for (int i = 0; i < na; ++i) {
      const QRNReal3D d = mi[i] - nj[j];
      if (!(std::fabs(d.x) < radius && std::fabs(d.y) < radius && std::fabs(d.z) < radius &&
            d.squaredNorm() < radius * radius))
        continue;
      double t = (i + 0.5) * ha, s = (j + 0.5) * hb;
      // The window reaches a full step to each side of the midpoint, so neighbouring pairs overlap
      // and can end on the same crossing; the search through found removes the repeats.
      if (!curveIntersectionJacobiIteration(other, t, t - ha, t + ha, s, s - hb, s + hb, 0.3 * tol, 20))
        continue;
      if (!inUnitRange(t) || !inUnitRange(s))
        continue;
      const QRNReal3D p = evaluateAt(t);
      if (p.isEqual(a0, tol) || p.isEqual(a1, tol) || p.isEqual(b0, tol) || p.isEqual(b1, tol))
        continue;
      bool known = false;
      for (const QRNReal3D& q : found)
        known = known || p.isEqual(q, tol);
      if (!known)
        found.push_back(p);
    }
  }
  return handOut(found, points);
}

// The results are signed distances along the line from origin, in units of length whatever the
// length of direction; they aren't curve parameters. Unlike intersects, this one reports the ends
// of the curve too. The order follows the curve, not the line.
int QRNLine::intersectsStraightLine(const QRNReal3D& origin, const QRNReal3D& direction, double tol,
                                    std::vector<double>& parameters)
{
  parameters.clear();
  if (direction.norm() < 1e-16)
    return 0;
  const QRNReal3D u = direction / direction.norm();
  const int n = std::max(1, computeOptimalNumSteps());
  const double h = 1.0 / n;
  const QRNReal3D c0 = evaluateAt(0), c1 = evaluateAt(1);
  const auto known = [&parameters](double s) {
    for (const double p : parameters)
      if (std::fabs(p - s) < 1e-8)
        return true;
    return false;
  };
  QRNReal3D w = c0 - origin;
  // u has unit length, so |w x u| is the distance of the end from the line and w.u its place along
  // it.
  if (w.cross(u).isShorterThan(tol))
    parameters.push_back(w.dot(u));
  const double curveLength = getLength();
  for (int i = 0; i < n; ++i) {
    const QRNReal3D mid = evaluateAt((i + 0.5) * h);
    double s = (mid - origin).dot(u);
    const QRNReal3D d = mid - (origin + u * s);
    // No point of the curve is further from mid than the curve is long, so a line beyond that
    // distance can't be met.
    if (!d.isShorterThan(curveLength))
      continue;
    double t = (i + 0.5) * h;
    if (!refineSearchForStraightLineIntersection(origin, u, s, t, t - h / 2, t + h / 2, 0.3 * tol, 20))
      continue;
    const QRNReal3D p = evaluateAt(t);
    // Both ends have their own distance tests, before and after this loop, so solutions next to
    // them are left out here.
    if (!p.isEqual(c0, tol) && !p.isEqual(c1, tol) && !known(s))
      parameters.push_back(s);
  }
  w = c1 - origin;
  if (w.cross(u).isShorterThan(tol) && !known(w.dot(u)))
    parameters.push_back(w.dot(u));
  return static_cast<int>(parameters.size());
}

int QRNLine::intersectsPlane(const QRNReal3D& point, const QRNReal3D& normal, double tol, QRNReal3D*& points)
{
  const QRNReal3D unit = normal.versor();
  const int n = std::max(1, computeOptimalNumSteps());
  const double h = 1.0 / n;
  std::vector<QRNReal3D> found;
  std::vector<double> at;
  for (int k = 0; k < n; ++k) {
    double a = k * h, b = (k + 1) * h;
    QRNReal3D dA = evaluateAt(a) - point;
    const QRNReal3D dB = evaluateAt(b) - point;
    const double sA = dA.dot(unit), sB = dB.dot(unit);
    // A span answers for its start only, since its end is the start of the next one.
    if (std::fabs(sA) < tol) {
      found.push_back(evaluateAt(a));
      at.push_back(a);
    } else if (sA * sB < 0) {
      double m = (k + 0.5) * h;
      QRNReal3D d = evaluateAt(m) - point;
      // Bisection ends on distance or on width: a span of 1/8 needs at most 24 halvings to get
      // down to 1e-8.
      while (std::fabs(d.dot(unit)) > tol && b - a > 1e-8) {
        if (dA.dot(unit) * d.dot(unit) < 0) {
          b = m;
        } else {
          a = m;
          // dA must follow a, because the side of the plane at a decides which half holds the
          // crossing.
          dA = d;
        }
        m = (a + b) / 2;
        d = evaluateAt(m) - point;
      }
      found.push_back(evaluateAt(m));
      at.push_back(m);
    }
  }
  const QRNReal3D c0 = evaluateAt(0), c1 = evaluateAt(1);
  if (std::fabs((c1 - point).dot(unit)) < tol && (found.empty() || !found.back().isEqual(c1, tol))) {
    found.push_back(c1);
    at.push_back(1.0);
  }
  std::vector<QRNReal3D> kept;
  for (std::size_t i = 0; i < found.size(); ++i) {
    if (found[i].isEqual(c0, tol) || found[i].isEqual(c1, tol))
      continue;
    // A tangential touch is no crossing.
    if (std::fabs(derivativeAt(at[i]).versor().dot(normal)) >= 1e-4)
      kept.push_back(found[i]);
  }
  return handOut(kept, points);
}

// Newton's method for C(t) = origin + direction s, with at most n + 1 rounds. s and t are changed
// in place, also when the answer is false.
bool QRNLine::refineSearchForStraightLineIntersection(const QRNReal3D& origin, const QRNReal3D& direction, double& s,
                                                      double& t, double tMin, double tMax, double tol, int n)
{
  while (n >= 0) {
    --n;
    const QRNReal3D diff = evaluateAt(t) - origin - direction * s;
    if (diff.isShorterThan(tol))
      return true;
    const QRNReal3D g = derivativeAt(t);
    const QRNReal3D c = direction.cross(g);
    if (parallel(c))
      return false;
    // G dt - D ds = -diff on the two equations other than c's largest axis.
    const double ax = std::fabs(c.x), ay = std::fabs(c.y), az = std::fabs(c.z);
    int i = -1, j = -1;
    if (ax > ay && ax > az) {
      i = 1;
      j = 2;
    } else if (ay > ax && ay > az) {
      i = 0;
      j = 2;
    } else if (az > ax && az > ay) {
      i = 0;
      j = 1;
    }
    if (i >= 0) {
      // det equals the largest component of c up to sign, so it can't vanish once the parallel
      // test is past. For direction (1, 0, 0), g (0, 20, 0) and diff (-1, -4, 0) it is 20, which
      // gives dt 4 / 20 = 0.2 and ds -20 / 20 = -1.
      const double det = -g[i] * direction[j] + direction[i] * g[j];
      const double ri = -diff[i], rj = -diff[j];
      const double dt = (-ri * direction[j] + direction[i] * rj) / det;
      const double ds = (g[i] * rj - g[j] * ri) / det;
      t += dt;
      s += ds;
    }
    if (t < tMin || t > tMax)
      return false;
  }
  return false;
}

// Solves for the steps in t and s together, from the tangents of both curves. Both parameters are
// changed in place, also on failure.
bool QRNLine::curveIntersectionJacobiIteration(QRNLine* other, double& t, double tMin, double tMax, double& s,
                                               double sMin, double sMax, double tol, int n)
{
  const int start = n;
  while (n >= 0) {
    --n;
    const QRNReal3D diff = evaluateAt(t) - other->evaluateAt(s);
    if (diff.isShorterThan(tol))
      return true;
    const QRNReal3D g = derivativeAt(t);
    // The minus sign turns the difference of the curves into a sum, G dt + H ds, for the equations
    // below.
    const QRNReal3D h = -other->derivativeAt(s);
    const QRNReal3D c = g.cross(h);
    if (parallel(c))
      return false;
    const double ax = std::fabs(c.x), ay = std::fabs(c.y), az = std::fabs(c.z);
    int i, j;
    if (ax >= ay && ax >= az) {
      i = 1;
      j = 2;
    } else if (ay >= ax && ay >= az) {
      i = 0;
      j = 2;
    } else {
      i = 0;
      j = 1;
    }
    // G dt + H ds = -diff by Cramer's rule.
    const double det = g[i] * h[j] - g[j] * h[i];
    const double ri = -diff[i], rj = -diff[j];
    t += (ri * h[j] - rj * h[i]) / det;
    s += (g[i] * rj - g[j] * ri) / det;
    // The first three steps may leave the window and come back; from the fourth on, leaving it
    // ends the search.
    if (start - n > 3 && (t < tMin || t > tMax || s < sMin || s > sMax))
      return false;
  }
  return false;
}

// Needs no derivatives: each round cuts both windows into ten cells and keeps the closest of the
// 100 pairs of cell centres. With t 0.5 and dt 0.2 the samples run from 0.41 to 0.59, and sample 6
// moves t to 0.53.
bool QRNLine::refineSearchForCurveIntersection(QRNLine* other, double& t, double dt, double& s, double ds, double tol,
                                               int n, double maxSquaredDistance)
{
  while (n >= 0) {
    --n;
    dt /= 10;
    ds /= 10;
    QRNReal3D p[10], q[10];
    for (int i = 0; i < 10; ++i) {
      p[i] = evaluateAt(t + (i - 4.5) * dt);
      q[i] = other->evaluateAt(s + (i - 4.5) * ds);
    }
    int bi = 0, bk = 0;
    double best = (p[0] - q[0]).squaredNorm();
    for (int i = 0; i < 10; ++i)
      for (int k = 0; k < 10; ++k) {
        const double d = (p[i] - q[k]).squaredNorm();
        if (d < best) {
          best = d;
          bi = i;
          bk = k;
        }
      }
    t += (bi - 4.5) * dt;
    s += (bk - 4.5) * ds;
    if (best < tol * tol)
      return true;
    if (best > maxSquaredDistance)
      return false;
    // The closest pair has to keep pace with the shrinking windows, or the candidate is given up.
    maxSquaredDistance /= 10;
  }
  return false;
}
