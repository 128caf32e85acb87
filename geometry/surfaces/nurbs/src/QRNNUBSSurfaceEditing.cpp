// Knot insertion, degree elevation, reparametrisation, iso-parametric curves
// and interpolation of the B-spline surface. The rational surface runs the
// same steps with its weights beside the net.
#include <SurfKit/QRNNUBSSurface.h>

#include <SurfKit/QRNNUBSCurve.h>

#include <memory>
#include <utility>

namespace {

// Needed because the callers treat whatever is not 'u' as v once past this check.
bool isDirection(char direction)
{
  return direction == 'u' || direction == 'v';
}

}  // namespace

// Swaps in knots and net together and derives the four counts from them, so they cannot disagree.
// It does not call init; the caller must do so afterwards.
void QRNNUBSSurface::replaceNet(std::vector<double> newUKnots, std::vector<double> newVKnots,
                                QRNTensor<QRNReal3D, 2> net)
{
  uKnots = std::move(newUKnots);
  vKnots = std::move(newVKnots);
  controlPoints = std::move(net);
  numUKnots = static_cast<int>(uKnots.size());
  numVKnots = static_cast<int>(vKnots.size());
  numUControlPoints = controlPoints.size(0);
  numVControlPoints = controlPoints.size(1);
}

// Moves trimming loops along with a change of parameters, so they stay on the same place of the
// surface. 'u' and 'v' mirror one coordinate; other values mean the quarter turn of
// rotateParametrizationWith, which takes (0.25, 0) to (0, 0.75) and keeps the loop's sense.
void QRNNUBSSurface::mapLoops(char map)
{
  for (QRNBoundaryLoop& loop : boundaryLoops) {
    for (QRNReal2D& p : loop.points) {
      if (map == 'u')
        p.x = 1.0 - p.x;
      else if (map == 'v')
        p.y = 1.0 - p.y;
      else
        p = QRNReal2D(p.y, 1.0 - p.x);
    }
    // A mirror turns the loop's sense; reversing it keeps outer loops
    // counter-clockwise and holes clockwise.
    if (map == 'u' || map == 'v')
      loop.reverse();
  }
}

bool QRNNUBSSurface::insertKnot(char direction, double knot)
{
  return insertKnotWith(direction, knot, nullptr);
}

bool QRNNUBSSurface::insertKnotWith(char direction, double knot, QRNMatrix* weights)
{
  // Written as a negated range test so that a NaN knot is refused as well.
  if (!isDirection(direction) || !(knot >= 0.0 && knot <= 1.0))
    return false;
  const bool alongU = direction == 'u';
  std::vector<double>& knots = alongU ? uKnots : vKnots;
  // Knots, net and optional weights are refined together in place, so the counts below must be
  // read again before init uses them.
  if (!SurfaceBasis::insertKnot(knots, alongU ? uDegree : vDegree, alongU, knot, controlPoints, weights))
    return false;
  numUKnots = static_cast<int>(uKnots.size());
  numVKnots = static_cast<int>(vKnots.size());
  numUControlPoints = controlPoints.size(0);
  numVControlPoints = controlPoints.size(1);
  return init(true);
}

bool QRNNUBSSurface::degreeElevation(char direction, int degree)
{
  return degreeElevationWith(direction, degree, nullptr);
}

// Raises the degree by splitting the surface into separate polynomial segments and elevating each
// of them. A degree not above the current one returns false and changes nothing. A failure further
// on can leave the inserted knots in place.
bool QRNNUBSSurface::degreeElevationWith(char direction, int degree, QRNMatrix* weights)
{
  if (!isDirection(direction))
    return false;
  const bool alongU = direction == 'u';
  const int p = alongU ? uDegree : vDegree;
  if (degree <= p)
    return false;
  // Every distinct knot to multiplicity p + 1, re-reading the knots after
  // each insertion; no run needs more insertions than it has places.
  const std::vector<double>& knots = alongU ? uKnots : vKnots;
  int budget = static_cast<int>(knots.size()) * (p + 1);
  // Each block of p + 1 places must hold one value. With p = 1 and {0, 0, 0.5, 1, 1}, the block at
  // k = 2 reads 0.5, 1, so 0.5 is inserted once, giving {0, 0, 0.5, 0.5, 1, 1}; the block at k = 4
  // then already matches.
  for (std::size_t k = 0; k + p < knots.size(); k += p + 1)
    while (knots[k + p] > knots[k]) {
      if (--budget < 0 || !insertKnot(direction, knots[k]))
        return false;
    }
  // Elevation works on a copy, so the member knot vector keeps its refined state if it fails.
  std::vector<double> elevated = knots;
  if (!SurfaceBasis::elevateSegments(elevated, p, degree, alongU, controlPoints, weights))
    return false;
  (alongU ? uKnots : vKnots) = std::move(elevated);
  numUKnots = static_cast<int>(uKnots.size());
  numVKnots = static_cast<int>(vKnots.size());
  numUControlPoints = controlPoints.size(0);
  numVControlPoints = controlPoints.size(1);
  return init(true);
}

bool QRNNUBSSurface::reverseParametrization(char direction)
{
  return reverseParametrizationWith(direction, nullptr);
}

// Replaces t by 1 - t in one direction: the knots are mirrored, the net and weights reversed along
// that direction, and the loops follow. The shape in space stays the same while the parametric
// sense flips.
bool QRNNUBSSurface::reverseParametrizationWith(char direction, QRNMatrix* weights)
{
  if (!isDirection(direction))
    return false;
  const bool alongU = direction == 'u';
  std::vector<double>& knots = alongU ? uKnots : vKnots;
  // The vector is overwritten from the front while being read from the back, so an untouched copy
  // is needed; the net and the weights are copied for the same reason.
  const std::vector<double> old = knots;
  const int k = static_cast<int>(old.size());
  for (int i = 0; i < k; ++i)
    knots[i] = 1.0 - old[k - 1 - i];
  const int nu = controlPoints.size(0), nv = controlPoints.size(1);
  const QRNTensor<QRNReal3D, 2> net = controlPoints;
  for (int i = 0; i < nu; ++i)
    for (int j = 0; j < nv; ++j)
      controlPoints(i, j) = alongU ? net(nu - 1 - i, j) : net(i, nv - 1 - j);
  // Weights whose size does not match the net are left alone, which avoids reading outside the
  // matrix.
  if (weights && weights->getRowCount() == nu && weights->getColumnCount() == nv) {
    const QRNMatrix w = *weights;
    for (int i = 0; i < nu; ++i)
      for (int j = 0; j < nv; ++j)
        (*weights)(i, j) = alongU ? w(nu - 1 - i, j) : w(i, nv - 1 - j);
  }
  mapLoops(direction);
  init(true);
  return true;
}

bool QRNNUBSSurface::rotateParametrization()
{
  return rotateParametrizationWith(nullptr);
}

// Quarter turn of the parameters: the point at old (u, v) is found at new (v, 1 - u), so old
// corner (1, 0) becomes (0, 0). Four turns restore the start, which stickWith relies on when it
// looks for a corner.
bool QRNNUBSSurface::rotateParametrizationWith(QRNMatrix* weights)
{
  const int k = static_cast<int>(uKnots.size());
  std::vector<double> newV(static_cast<std::size_t>(k));
  // The new v runs against the old u, hence the mirrored u knots; the new u is the old v, whose
  // knots are taken over unchanged.
  for (int i = 0; i < k; ++i)
    newV[i] = 1.0 - uKnots[k - 1 - i];
  const int nu = controlPoints.size(0), nv = controlPoints.size(1);
  QRNTensor<QRNReal3D, 2> net(nv, nu);
  for (int i = 0; i < nv; ++i)
    for (int j = 0; j < nu; ++j)
      net(i, j) = controlPoints(nu - 1 - j, i);
  if (weights && weights->getRowCount() == nu && weights->getColumnCount() == nv) {
    QRNMatrix w(nv, nu);
    for (int i = 0; i < nv; ++i)
      for (int j = 0; j < nu; ++j)
        w(i, j) = (*weights)(nu - 1 - j, i);
    *weights = w;
  }
  std::vector<double> newU = vKnots;
  replaceNet(std::move(newU), std::move(newV), std::move(net));
  mapLoops('r');
  init(true);
  return true;
}

// Curve along v at fixed u, owned by the caller, or null when u is outside 0..1, NaN, or init
// fails. The unique_ptr frees the curve in the failing case.
QRNNUBSCurve* QRNNUBSSurface::extractIsoParametricCurveAtU(double u, bool check)
{
  if (!(u >= 0.0 && u <= 1.0))
    return nullptr;
  std::vector<QRNReal3D> points(static_cast<std::size_t>(numVControlPoints));
  isoPoints(true, u, points, nullptr, nullptr);
  std::unique_ptr<QRNNUBSCurve> curve(new QRNNUBSCurve(parameters, vKnots, std::move(points), NUBS_CURVE));
  return curve->init(check) ? curve.release() : nullptr;
}

QRNNUBSCurve* QRNNUBSSurface::extractIsoParametricCurveAtV(double v, bool check)
{
  if (!(v >= 0.0 && v <= 1.0))
    return nullptr;
  std::vector<QRNReal3D> points(static_cast<std::size_t>(numUControlPoints));
  isoPoints(false, v, points, nullptr, nullptr);
  std::unique_ptr<QRNNUBSCurve> curve(new QRNNUBSCurve(parameters, uKnots, std::move(points), NUBS_CURVE));
  return curve->init(check) ? curve.release() : nullptr;
}

// Computes the control points of an iso curve by blending the net across the fixed direction.
// points must already have one entry per control point along the curve, since it is written by
// index. The two lambdas swap indices so that i always runs across and j along.
void QRNNUBSSurface::isoPoints(bool atU, double t, std::vector<QRNReal3D>& points, const QRNMatrix* weights,
                               std::vector<double>* isoWeights)
{
  const int across = atU ? numUControlPoints : numVControlPoints;
  const int along = atU ? numVControlPoints : numUControlPoints;
  const int p = atU ? uDegree : vDegree;
  auto net = [&](int i, int j) -> const QRNReal3D& { return atU ? controlPoints(i, j) : controlPoints(j, i); };
  auto weight = [&](int i, int j) { return atU ? (*weights)(i, j) : (*weights)(j, i); };
  if (isoWeights)
    isoWeights->assign(static_cast<std::size_t>(along), 1.0);
  // At the ends the boundary line itself, so no basis sum blurs it.
  int row = -1;
  if (t < 1e-8)
    row = 0;
  else if (t > 1.0 - 1e-8)
    row = across - 1;
  int s = 0;
  if (row < 0) {
    s = atU ? uTract(t) : vTract(t);
    if (atU)
      computeuBlending(t, s);
    else
      computevBlending(t, s);
  }
  const QRNTensor<double, 2>& B = atU ? uBlending : vBlending;
  for (int j = 0; j < along; ++j) {
    if (row >= 0) {
      points[j] = net(row, j);
      if (isoWeights)
        (*isoWeights)[j] = weight(row, j);
      continue;
    }
    QRNReal3D sum(0.0, 0.0, 0.0);
    double w = 0.0;
    // Only the p + 1 rows from s - p to s have a non-zero basis function at t: for p = 2 and s = 4
    // these are rows 2, 3 and 4.
    for (int i = s - p; i <= s; ++i) {
      const double b = B(i, p) * (weights ? weight(i, j) : 1.0);
      sum += b * net(i, j);
      w += b;
    }
    // The sum is weighted, so dividing by w gives the projected point, and w becomes its weight.
    // With basis values 0.5, 0.5 and weights 1, 2, w = 1.5 and the two points count 1/3 and 2/3.
    if (isoWeights) {
      (*isoWeights)[j] = w;
      sum *= 1.0 / w;
    }
    points[j] = sum;
  }
}

// Solves for a net whose surface passes through the given points and returns a new surface owned
// by the caller, or null when the net cannot be found or init fails.
QRNNUBSSurface* QRNNUBSSurface::interpolate(QRNTensor<QRNReal3D, 2> points, int uDegree, int vDegree,
                                            QRNSkinParameters* parameters)
{
  // The knot averaging divides by the degree.
  if (uDegree < 1 || vDegree < 1)
    return nullptr;
  std::vector<double> u, v;
  QRNTensor<QRNReal3D, 2> net;
  if (!SurfaceBasis::interpolateNet(points, uDegree, vDegree, parameters, u, v, net))
    return nullptr;
  std::unique_ptr<QRNNUBSSurface> surface(new QRNNUBSSurface(parameters, u, v, net, NUBS_SURFACE));
  return surface->init(true) ? surface.release() : nullptr;
}
