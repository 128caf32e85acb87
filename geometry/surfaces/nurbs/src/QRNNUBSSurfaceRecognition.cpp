// Recognition of nets that close on themselves, half turns and sphere-like
// corner pairings, which the skin library splits before inserting a patch.
#include <SurfKit/QRNNUBSSurface.h>
#include <SurfKit/QRNSkinParameters.h>

#include <algorithm>
#include <cmath>

namespace {

// Inclusive per coordinate, strict on the squared distance.
bool meetStrict(const QRNReal3D& a, const QRNReal3D& b, double t)
{
  const QRNReal3D d = a - b;
  return std::fabs(d.x) <= t && std::fabs(d.y) <= t && std::fabs(d.z) <= t && d.squaredNorm() < t * t;
}

// Points exactly t apart meet here but not in meetStrict; with t = 0 equal points still meet.
bool meetInclusive(const QRNReal3D& a, const QRNReal3D& b, double t)
{
  const QRNReal3D d = a - b;
  return std::fabs(d.x) <= t && std::fabs(d.y) <= t && std::fabs(d.z) <= t && d.squaredNorm() <= t * t;
}

bool shorterThan(const QRNReal3D& d, double t)
{
  return std::fabs(d.x) < t && std::fabs(d.y) < t && std::fabs(d.z) < t && d.squaredNorm() < t * t;
}

// Not the negation of shorterThan: a vector along an axis with length exactly t is neither shorter
// nor longer.
bool longerThan(const QRNReal3D& d, double t)
{
  return std::fabs(d.x) > t || std::fabs(d.y) > t || std::fabs(d.z) > t || d.squaredNorm() > t * t;
}

}  // namespace

int QRNNUBSSurface::checkIfClosed(const QRNTensor<QRNReal3D, 2>& net, double tol)
{
  const int n = net.size(0), m = net.size(1);
  if (n < 1 || m < 1)
    return 0;
  // The test compares the first and last rows and columns of the control net point by point,
  // without evaluating a surface.
  bool closedU = true, closedV = true;
  for (int j = 0; j < m && closedU; ++j)
    closedU = meetStrict(net(0, j), net(n - 1, j), tol);
  for (int i = 0; i < n && closedV; ++i)
    closedV = meetStrict(net(i, 0), net(i, m - 1), tol);
  // A net folded onto its first row closes nothing.
  if (closedU)
  {
    // A net of two rows has no inner row, so this stays true and the net does not count as closed
    // in u. The v test treats two columns the same way.
    bool collapsed = true;
    for (int j = 0; j < m && collapsed; ++j)
      for (int i = 1; i <= n - 2 && collapsed; ++i)
        collapsed = meetStrict(net(i, j), net(0, j), tol);
    if (collapsed)
      closedU = false;
  }
  if (closedV)
  {
    bool collapsed = true;
    for (int i = 0; i < n && collapsed; ++i)
      for (int j = 1; j <= m - 2 && collapsed; ++j)
        collapsed = meetStrict(net(i, j), net(i, 0), tol);
    if (collapsed)
      closedV = false;
  }
  // The results add up as bits: 1 for u, 2 for v, 3 for both.
  return (closedU ? 1 : 0) + (closedV ? 2 : 0);
}

int QRNNUBSSurface::checkIfHalf()
{
  const double t = parameters->tolerance;
  const QRNReal3D s00 = evaluateAt(0.0, 0.0), s01 = evaluateAt(0.0, 1.0), s10 = evaluateAt(1.0, 0.0),
                  s11 = evaluateAt(1.0, 1.0);
  // Every iso-line at a knot of `knots` runs from end(tk, 0) to end(tk, 1).
  auto halfTurns = [&](const QRNReal3D& a, const std::vector<double>& knots, int degree, int count, bool alongV)
  {
    const double length = a.norm();
    const QRNReal3D n = length > 1e-16 ? (1.0 / length) * a : QRNReal3D();
    // Opposite edges whose corner midpoints coincide leave n zero and give no axis to test
    // against.
    if (!(n.squaredNorm() > 0.5))
      return false;
    // These indices span the valid domain and skip the outer repeats: with degree 3 and 8 knots, k
    // is 3 and 4.
    for (int k = degree; k < count - degree; ++k)
    {
      const double tk = knots[static_cast<std::size_t>(k)];
      const double u0 = alongV ? tk : 0.0, v0 = alongV ? 0.0 : tk;
      const double u1 = alongV ? tk : 1.0, v1 = alongV ? 1.0 : tk;
      const QRNReal3D A = evaluateAt(u0, v0), B = evaluateAt(u1, v1);
      // Both ends have to lie at the same height along n, so the chord is perpendicular to the
      // axis.
      if (std::fabs((A - B).dot(n)) > t)
        return false;
      // An iso-line whose ends meet, as at a pole, has no turn to measure and does not spoil the
      // result.
      if (meetInclusive(A, B, t))
        continue;
      // A half turn about n reverses the part of the normal perpendicular to n, so the two
      // products cancel. With n along z, normals (1, 0, 0) and (-1, 0, 0) give (0, 1, 0) and (0,
      // -1, 0). A product near zero means a normal parallel to n, which shows no turn.
      const QRNReal3D c1 = n.cross(normalAt(u0, v0)), c2 = n.cross(normalAt(u1, v1));
      if (shorterThan(c1, t) || shorterThan(c2, t) || longerThan(c1 + c2, t))
        return false;
    }
    return true;
  };
  int code = 0;
  if (halfTurns(0.5 * (s00 + s01) - 0.5 * (s10 + s11), uKnots, uDegree, numUKnots, true))
    code += 2;
  if (halfTurns(0.5 * (s00 + s10) - 0.5 * (s01 + s11), vKnots, vDegree, numVKnots, false))
    code += 1;
  return code;
}

int QRNNUBSSurface::checkIfSphere()
{
  const double t = parameters->tolerance;
  const QRNReal3D s00 = evaluateAt(0.0, 0.0), s01 = evaluateAt(0.0, 1.0), s10 = evaluateAt(1.0, 0.0),
                  s11 = evaluateAt(1.0, 1.0);
  // Just the four corners are compared, so a tube closed in v also yields 1. When both pairings
  // hold, this one wins.
  if (meetStrict(s00, s01, t) && meetStrict(s10, s11, t))
    return 1;
  if (meetStrict(s00, s10, t) && meetStrict(s01, s11, t))
    return 2;
  return 0;
}

void QRNNUBSSurface::getTriad(QRNReal3D& point, QRNReal3D& du, QRNReal3D& dv, QRNReal3D& normal)
{
  firstDerivativesAt(0.15, 0.15, point, du, dv);
  const QRNReal3D c = du.cross(dv);
  const double length = c.norm();
  normal = length > 1e-16 ? (1.0 / length) * c : QRNReal3D();
  const QRNReal3D size = boundingBox.max - boundingBox.min;
  // With a box of 2 by 4 by 10, l is 1.5. A nonzero normal gets that length, while du and dv keep
  // their derivative lengths times l.
  const double l = 0.15 * std::max({size.x, size.y, size.z});
  du = l * du;
  dv = l * dv;
  normal = l * normal;
}
