// Joining two B-spline surfaces along a shared side.
#include <SurfKit/QRNMatrix.h>
#include <SurfKit/QRNNUBSSurface.h>
#include <SurfKit/QRNNURBSSurface.h>

#include <algorithm>
#include <cmath>

namespace {

// Strict bounds: with t = 0 even identical points do not meet here, while closedMeet accepts them.
bool strictlyMeet(const QRNReal3D& a, const QRNReal3D& b, double t)
{
  const QRNReal3D d = a - b;
  return std::fabs(d.x) < t && std::fabs(d.y) < t && std::fabs(d.z) < t && d.squaredNorm() < t * t;
}

bool closedMeet(const QRNReal3D& a, const QRNReal3D& b, double t)
{
  const QRNReal3D d = a - b;
  return std::fabs(d.x) <= t && std::fabs(d.y) <= t && std::fabs(d.z) <= t && d.squaredNorm() <= t * t;
}

const double kCorners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};

// Corner indices go round the square, so consecutive ones share a side; 3 and 0 do too, since (3 +
// 1) % 4 = 0.
bool neighbours(int i, int j) { return (i + 1) % 4 == j || (j + 1) % 4 == i; }

// A plain surface counts as rational with unit weights, which lets stickWith fill one weight
// matrix from mixed inputs.
double weightAt(QRNNUBSSurface* s, int i, int j)
{
  if (s->getType() == QRNGeometricalObject::NURBS_SURFACE)
    return static_cast<QRNNURBSSurface*>(s)->getWeights()(i, j);
  return 1.0;
}

}  // namespace

// The result is a new surface owned by the caller, or null. Once a shared side is found, a and b
// themselves are turned, elevated and refined, and they stay that way.
QRNNUBSSurface* QRNNUBSSurface::stickSurfaces(QRNNUBSSurface* a, QRNNUBSSurface* b, double tol)
{
  if (!a || !b)
    return nullptr;
  // The plain join would drop the weights and change a rational shape.
  const bool rational = a->getType() == NURBS_SURFACE || b->getType() == NURBS_SURFACE;
  return stickWith(a, b, tol, rational);
}

QRNNURBSSurface* QRNNURBSSurface::stickSurfaces(QRNNURBSSurface* a, QRNNURBSSurface* b, double tol)
{
  if (!a || !b)
    return nullptr;
  // The cast holds because stickWith builds a rational surface when its last argument is true.
  return static_cast<QRNNURBSSurface*>(stickWith(a, b, tol, true));
}

QRNNUBSSurface* QRNNUBSSurface::stickWith(QRNNUBSSurface* a, QRNNUBSSurface* b, double tol, bool rational)
{
  QRNReal3D ca[4], cb[4];
  for (int k = 0; k < 4; ++k)
  {
    ca[k] = a->evaluateAt(kCorners[k][0], kCorners[k][1]);
    cb[k] = b->evaluateAt(kCorners[k][0], kCorners[k][1]);
  }
  int matches = 0, aIndex[2] = {0, 0}, bIndex[2] = {0, 0};
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      if (strictlyMeet(ca[i], cb[j], tol))
      {
        // A third coincidence, as with a collapsed side, leaves the shared side ambiguous.
        if (matches == 2)
          return nullptr;
        aIndex[matches] = i;
        bIndex[matches] = j;
        ++matches;
      }
  // Two pairs that are not one side on each surface share no side.
  if (matches != 2 || !neighbours(aIndex[0], aIndex[1]) || !neighbours(bIndex[0], bIndex[1]))
    return nullptr;
  const QRNReal3D m0 = ca[aIndex[0]], m1 = ca[aIndex[1]];

  // Brings the shared side to u = 1 of a, with m0 at v = 0 and m1 at v = 1. Turning alone may
  // leave m1 at (0, 0); the extra turn moves m0 to (0, 0) and m1 to (0, 1), and the mirror in u
  // then puts both in place.
  for (int turn = 0; turn < 4 && !closedMeet(a->evaluateAt(1.0, 0.0), m0, tol); ++turn)
    a->rotateParametrization();
  if (strictlyMeet(a->evaluateAt(0.0, 0.0), m1, tol))
  {
    a->rotateParametrization();
    a->reverseParametrization('u');
  }
  // Likewise puts the side at u = 0 of b with m0 at (0, 0) and m1 at (0, 1), so both run the same
  // way along v.
  for (int turn = 0; turn < 4 && !closedMeet(b->evaluateAt(0.0, 0.0), m0, tol); ++turn)
    b->rotateParametrization();
  if (strictlyMeet(b->evaluateAt(1.0, 0.0), m1, tol))
  {
    b->rotateParametrization();
    b->reverseParametrization('v');
  }

  // One net can have only one degree per direction, so the lower one is raised. This comes before
  // the knot comparison because elevation changes multiplicities.
  if (a->uDegree > b->uDegree)
    b->degreeElevation('u', a->uDegree);
  else if (a->uDegree < b->uDegree)
    a->degreeElevation('u', b->uDegree);
  if (a->vDegree > b->vDegree)
    b->degreeElevation('v', a->vDegree);
  else if (a->vDegree < b->vDegree)
    a->degreeElevation('v', b->vDegree);

  // Knots each side lacks, listed before either is refined.
  auto missing = [](QRNNUBSSurface* from, QRNNUBSSurface* other)
  {
    std::vector<double> out;
    for (int k = 0; k < from->numVKnots;)
    {
      const double knot = from->vKnots[static_cast<std::size_t>(k)];
      const int mine = from->vMultiplicity(knot), theirs = other->vMultiplicity(knot);
      // If a holds 0.5 twice and b once, b is given one more 0.5.
      for (int r = theirs; r < mine; ++r)
        out.push_back(knot);
      // Skips the whole run of equal knots, and moves on by at least one even if the multiplicity
      // is reported as zero.
      k += std::max(1, mine);
    }
    return out;
  };
  const std::vector<double> forB = missing(a, b), forA = missing(b, a);
  for (double knot : forA)
    a->insertKnot('v', knot);
  for (double knot : forB)
    b->insertKnot('v', knot);

  // a is squeezed into u = 0..0.5 and b into 0.5..1, dropping b's first degree + 1 knots. For
  // degree 1 and {0, 0, 1, 1} twice this gives {0, 0, 0.5, 0.5, 1, 1}: six knots for 2 + 2 rows,
  // so both seam rows stay in the net.
  std::vector<double> uKnots;
  for (double k : a->uKnots)
    uKnots.push_back(0.5 * k);
  for (std::size_t k = static_cast<std::size_t>(b->uDegree + 1); k < b->uKnots.size(); ++k)
    uKnots.push_back(0.5 * b->uKnots[k] + 0.5);

  const int na = a->numUControlPoints, nb = b->numUControlPoints, m = a->numVControlPoints;
  QRNTensor<QRNReal3D, 2> net(na + nb, m);
  QRNMatrix weights(na + nb, m);
  for (int j = 0; j < m; ++j)
  {
    for (int i = 0; i < na; ++i)
    {
      net(i, j) = a->controlPoints(i, j);
      weights(i, j) = weightAt(a, i, j);
    }
    for (int i = 0; i < nb; ++i)
    {
      net(na + i, j) = j < b->numVControlPoints ? b->controlPoints(i, j) : b->controlPoints(i, b->numVControlPoints - 1);
      weights(na + i, j) = j < b->numVControlPoints ? weightAt(b, i, j) : 1.0;
    }
    const QRNReal3D A = net(na - 1, j), B = net(na, j);
    // Seam points further apart than tol are both moved to their midpoint, and their weights
    // averaged, to close the gap; closer pairs keep their own positions.
    if (!closedMeet(A, B, tol))
    {
      net(na - 1, j) = net(na, j) = 0.5 * (A + B);
      weights(na - 1, j) = weights(na, j) = 0.5 * (weights(na - 1, j) + weights(na, j));
    }
  }
  if (rational)
    return new QRNNURBSSurface(a->parameters, uKnots, a->vKnots, net, weights);
  return new QRNNUBSSurface(a->parameters, uKnots, a->vKnots, net, NUBS_SURFACE);
}
