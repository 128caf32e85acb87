// Canonical rational nets: sphere, half-sphere parametrisation, cones, tori,
// ruled and revolved surfaces.
#include "CanonicalNets.h"

#include <SurfKit/QRNNURBSCurve.h>
#include <SurfKit/QRNNURBSSurface.h>
#include <SurfKit/Rotations.h>

#include <cmath>
#include <memory>

using namespace CanonicalNets;

// The five rows climb from the lower pole to the upper one, a half circle in u swept round a full
// circle in v. Each pole is a row of nine coincident points. The negated radius test refuses zero
// and negative values.
QRNNURBSSurface* QRNNURBSSurface::createSphere(const QRNReal3D& center, double radius,
                                               QRNSkinParameters* parameters)
{
  if (!finite(center) || !std::isfinite(radius) || !(radius > 0.0))
    return nullptr;
  const double r = radius;
  std::vector<std::vector<QRNReal3D>> rows;
  rows.emplace_back(9, QRNReal3D(0.0, 0.0, 0.0));
  rows.push_back(circlePoints(r, r, 0.0, false));
  rows.push_back(circlePoints(r, r, r, false));
  rows.push_back(circlePoints(r, r, 2.0 * r, false));
  rows.emplace_back(9, QRNReal3D(0.0, 0.0, 2.0 * r));
  QRNNURBSSurface* sphere = fromRows(rows, halfWeights(), circleWeights(), halfKnots(), circleKnots(), parameters);
  // The net is built with its lower pole at height 0, hence the shift by z - r: with r = 2 and
  // center.z = 5, heights 0 to 4 become 3 to 7.
  sphere->move(QRNReal3D(center.x, center.y, center.z - r));
  return initOrDrop(sphere);
}

// Starts from a unit sphere at the origin, whose poles lie on the z axis, and carries them to (sin
// a, 0, cos a) and (-sin a, 0, cos a). For a = pi/3 that is (0.866, 0, 0.5) and its mirror in x.
// Center and radius are applied at the end, because the map holds for the unit sphere.
QRNNURBSSurface* QRNNURBSSurface::createHalfSphere(const QRNReal3D& center, double radius, bool half,
                                                   QRNSkinParameters* parameters, double poleAngle)
{
  // sin a = 0 divides by zero and a beyond pi turns weights negative.
  if (!finite(center) || !finite({radius, poleAngle}) || !(poleAngle > 0.0 && poleAngle < kPi))
    return nullptr;
  std::unique_ptr<QRNNURBSSurface> sphere(createSphere(QRNReal3D(0.0, 0.0, 0.0), 1.0, parameters));
  if (!sphere)
    return nullptr;
  // A and B satisfy A * A - B * B = 1, which is what keeps mapped points on the unit sphere. At a
  // = pi/2 they are 1 and 0, and the map just swaps x and z.
  const double A = 1.0 / std::sin(poleAngle);
  const double B = std::cos(poleAngle) * A;
  for (int i = 0; i < sphere->numUControlPoints; ++i)
    for (int j = 0; j < sphere->numVControlPoints; ++j) {
      const QRNReal3D q = sphere->controlPoints(i, j);
      const double w = sphere->weights(i, j);
      // The projective map of the unit sphere onto itself that moves its poles.
      const double X = q.z, Y = q.y, Z = q.x;
      // Equals w * (1 + Z * cos a) / sin a, so it stays positive for Z within -1 and 1 and a
      // strictly between 0 and pi.
      const double W = Z * w * B + w * A;
      // The net stores points without their weight, so the mapped homogeneous coordinates are
      // divided by the new weight.
      QRNReal3D p(X * w / W, Y * w / W, (Z * w * A + w * B) / W);
      if (half)
        p.z = -p.z;
      sphere->controlPoints(i, j) = center + radius * p;
      // Scaling all weights by the same factor leaves the surface unchanged, since it cancels
      // between numerator and denominator.
      sphere->weights(i, j) = W / 3.0;
    }
  return initOrDrop(sphere.release());
}

namespace {

// The two end curves of a cone: rational circles (or halves) of the base and
// top sizes, the top one moved up by the height.
void coneEnds(bool halfCircle, double baseSize, double topSize, double height, QRNSkinParameters* parameters,
              std::unique_ptr<QRNNURBSCurve>& base, std::unique_ptr<QRNNURBSCurve>& top)
{
  // Nine points for a full circle, five for a half; the callers size their nets to match.
  const std::vector<double> knots = halfCircle ? halfKnots() : circleKnots();
  const std::vector<double> weights = halfCircle ? halfWeights() : circleWeights();
  base.reset(new QRNNURBSCurve(parameters, knots, weights,
                               halfCircle ? halfPoints(baseSize, 0.0) : circlePoints(baseSize, baseSize, 0.0, false)));
  top.reset(new QRNNURBSCurve(parameters, knots, weights,
                              halfCircle ? halfPoints(topSize, 0.0) : circlePoints(topSize, topSize, 0.0, false)));
  top->move(QRNReal3D(0.0, 0.0, height));
  base->init(true);
  top->init(true);
}

}  // namespace

// u runs round the circle and v along the height. Equal radii give a cylinder, and a zero
// topRadius makes the nine top points coincide in an apex.
QRNNURBSSurface* QRNNURBSSurface::createCone(const QRNReal3D& baseCenter, const QRNMatrix3D& orientation,
                                             double height, double baseRadius, double topRadius,
                                             QRNSkinParameters* parameters)
{
  if (!finite(baseCenter) || !finite(orientation) || !finite({height, baseRadius, topRadius}))
    return nullptr;
  std::unique_ptr<QRNNURBSCurve> base, top;
  coneEnds(false, baseRadius, topRadius, height, parameters, base, top);
  QRNTensor<QRNReal3D, 2> net(9, 2);
  QRNMatrix weights(9, 2);
  for (int i = 0; i < 9; ++i) {
    net(i, 0) = base->getControlPoints()[i];
    net(i, 1) = top->getControlPoints()[i];
    weights(i, 0) = base->getWeights()[i];
    weights(i, 1) = top->getWeights()[i];
  }
  QRNNURBSSurface* cone = new QRNNURBSSurface(parameters, circleKnots(), lineKnots(), net, weights);
  // Rotation comes while the base centre is still at the origin; the move then carries it to
  // baseCenter.
  cone->rotate(orientation);
  cone->move(baseCenter);
  return initOrDrop(cone);
}

// The directions are swapped against createCone: u is the straight line between the ends and v the
// half circle, hence a 2 by 5 net.
QRNNURBSSurface* QRNNURBSSurface::createHalfCone(const QRNReal3D& baseCenter, const QRNMatrix3D& orientation,
                                                 double height, double baseRadius, double topRadius,
                                                 bool positiveHalf, QRNSkinParameters* parameters)
{
  if (!finite(baseCenter) || !finite(orientation) || !finite({height, baseRadius, topRadius}))
    return nullptr;
  // The other half comes from negated sizes, so a base radius of 2 is passed on as -2.
  const double e = positiveHalf ? 1.0 : -1.0;
  std::unique_ptr<QRNNURBSCurve> base, top;
  coneEnds(true, e * baseRadius, e * topRadius, height, parameters, base, top);
  QRNTensor<QRNReal3D, 2> net(2, 5);
  QRNMatrix weights(2, 5);
  for (int j = 0; j < 5; ++j) {
    net(0, j) = base->getControlPoints()[j];
    net(1, j) = top->getControlPoints()[j];
    weights(0, j) = base->getWeights()[j];
    weights(1, j) = top->getWeights()[j];
  }
  QRNNURBSSurface* cone = new QRNNURBSSurface(parameters, lineKnots(), halfKnots(), net, weights);
  cone->rotate(orientation);
  cone->move(baseCenter);
  return initOrDrop(cone);
}

namespace {

// The first `count` rows of the torus: tube squares of size rho at height z,
// from the inner equator over the top to the outer one and back under.
std::vector<std::vector<QRNReal3D>> torusRows(double R, double t, int count)
{
  // Each pair is a circle size and a height around a tube centred at distance R + t. With R = 3
  // and t = 1 the first five rows have sizes 3, 3, 4, 5, 5 and heights 0, 1, 1, 1, 0, the upper
  // half; nine rows close the tube, the last repeating the first.
  const double profile[9][2] = {{R, 0},         {R, t},          {R + t, t},  {R + 2 * t, t}, {R + 2 * t, 0},
                                {R + 2 * t, -t}, {R + t, -t},    {R, -t},     {R, 0}};
  std::vector<std::vector<QRNReal3D>> rows;
  for (int i = 0; i < count; ++i)
    rows.push_back(circlePoints(profile[i][0], profile[i][0], profile[i][1], false));
  return rows;
}

}  // namespace

QRNNURBSSurface* QRNNURBSSurface::createWholeTorus(const QRNReal3D& center, double innerRadius,
                                                   double tubeRadius, double theta, double phi, double psi,
                                                   QRNSkinParameters* parameters)
{
  if (!finite({theta, phi, psi}))
    return nullptr;
  return createWholeTorus(center, innerRadius, tubeRadius, QRNMatrix3D::rotationFromAngles(theta, phi, psi),
                          parameters);
}

QRNNURBSSurface* QRNNURBSSurface::createWholeTorus(const QRNReal3D& center, double innerRadius,
                                                   double tubeRadius, QRNMatrix3D orientation,
                                                   QRNSkinParameters* parameters)
{
  // A zero tube radius would collapse all rows onto one circle.
  if (!finite(center) || !finite(orientation) || !finite({innerRadius, tubeRadius}) || tubeRadius == 0.0)
    return nullptr;
  QRNNURBSSurface* torus = fromRows(torusRows(innerRadius, tubeRadius, 9), circleWeights(), circleWeights(),
                                    circleKnots(), circleKnots(), parameters);
  torus->rotate(orientation);
  torus->move(center);
  return initOrDrop(torus);
}

// Builds the upper half of the tube, so tube angles are measured against pi and angles round the
// axis against two pi. The surface is initialised before trimming and again after the rotation and
// move have changed its net.
QRNNURBSSurface* QRNNURBSSurface::createTorus(const QRNReal3D& center, double innerRadius, double tubeRadius,
                                              double vAngleFrom, double vAngleTo, double tubeAngleFrom,
                                              double tubeAngleTo, double yaw, double pitch, double roll,
                                              QRNSkinParameters* parameters)
{
  if (!finite(center) ||
      !finite({innerRadius, tubeRadius, vAngleFrom, vAngleTo, tubeAngleFrom, tubeAngleTo, yaw, pitch, roll}))
    return nullptr;
  if (vAngleFrom >= vAngleTo || tubeAngleFrom >= tubeAngleTo || tubeRadius == 0.0)
    return nullptr;
  QRNNURBSSurface* torus = initOrDrop(fromRows(torusRows(innerRadius, tubeRadius, 5), halfWeights(),
                                               circleWeights(), halfKnots(), circleKnots(), parameters));
  if (!torus)
    return nullptr;
  // Ranges within 1e-4 of the full extent count as whole and get no trim.
  const bool whole = vAngleFrom < 1e-4 && vAngleTo > kTwoPi - 1e-4 && tubeAngleFrom < 1e-4 &&
                     tubeAngleTo > kPi - 1e-4;
  // Angles scale linearly to parameters: pi/2 to pi round the axis becomes 0.25 to 0.5, and 0 to
  // pi/2 on the tube becomes 0 to 0.5.
  if (!whole && !trimToRectangle(torus, tubeAngleFrom / kPi, tubeAngleTo / kPi, vAngleFrom / kTwoPi,
                                 vAngleTo / kTwoPi)) {
    delete torus;
    return nullptr;
  }
  torus->rotate(rotationMatrix(yaw, pitch, roll));
  torus->move(center);
  return initOrDrop(torus);
}

// Joins the curves by straight lines in u, pairing control points by index. Both curves are just
// read, and the surface takes the knots and parameters of the first.
QRNNURBSSurface* QRNNURBSSurface::buildRuledSurface(QRNNURBSCurve* first, QRNNURBSCurve* second)
{
  if (!first || !second)
    return nullptr;
  const std::vector<double>& k1 = first->getKnots();
  const std::vector<double>& k2 = second->getKnots();
  const std::vector<QRNReal3D>& p1 = first->getControlPoints();
  const std::vector<QRNReal3D>& p2 = second->getControlPoints();
  const std::vector<double>& w1 = first->getWeights();
  const std::vector<double>& w2 = second->getWeights();
  // Equal knot and point counts imply equal degrees, and the weight counts are checked because the
  // loop below indexes them by point.
  if (k1.size() != k2.size() || p1.size() != p2.size() || p1.empty() || w1.size() != p1.size() ||
      w2.size() != p2.size())
    return nullptr;
  for (std::size_t k = 0; k < k1.size(); ++k)
    if (!(std::fabs(k1[k] - k2[k]) <= 1e-8))
      return nullptr;
  const int n = static_cast<int>(p1.size());
  QRNTensor<QRNReal3D, 2> net(2, n);
  QRNMatrix weights(2, n);
  for (int j = 0; j < n; ++j) {
    net(0, j) = p1[j];
    net(1, j) = p2[j];
    weights(0, j) = w1[j];
    weights(1, j) = w2[j];
  }
  return initOrDrop(new QRNNURBSSurface(first->getParameters(), lineKnots(), k1, net, weights));
}

// Builds the full turn in v with the profile along u, then trims it to the angles asked for. The
// profile must be planar and the axis parallel to its plane.
QRNNURBSSurface* QRNNURBSSurface::createRevolutionSurface(const QRNNURBSCurve* profile, const QRNReal3D& axisPoint,
                                                          const QRNReal3D& axisDirection, double angleFrom,
                                                          double angleTo, QRNSkinParameters* parameters)
{
  if (!profile || !finite(axisPoint) || !finite(axisDirection) || std::isnan(angleFrom) || std::isnan(angleTo))
    return nullptr;
  // Out-of-range angles fall back to the ends of the full turn, so -1 to 7 means 0 to two pi.
  // Infinities are caught here too, which is why just NaN is refused above.
  if (angleFrom < 0.0 || angleFrom > kTwoPi)
    angleFrom = 0.0;
  if (angleTo < 0.0 || angleTo > kTwoPi)
    angleTo = kTwoPi;
  if (angleFrom >= angleTo)
    return nullptr;
  const std::vector<QRNReal3D>& P = profile->getControlPoints();
  const int n = static_cast<int>(P.size());
  if (n == 0)
    return nullptr;
  for (const QRNReal3D& p : P)
    if (!finite(p))
      return nullptr;
  QRNReal3D N;
  if (n >= 4) {
    // The first three points fix the plane normal; each later segment may leave that plane by at
    // most 1e-4.
    N = (P[1] - P[0]).cross(P[2] - P[1]).versor();
    for (int k = 3; k < n; ++k)
      if (std::fabs((P[k] - P[k - 1]).dot(N)) > 1e-4)
        return nullptr;
  }
  if (std::fabs(N.dot(axisDirection)) > 1e-4)
    return nullptr;
  // A zero direction has no axis to turn about.
  const QRNReal3D d = axisDirection.versor();
  if (d.squaredNorm() == 0.0)
    return nullptr;
  // Projects a point onto the axis, which needs d to have unit length. For the z axis through the
  // origin, (3, 0, 5) projects to (0, 0, 5).
  const auto foot = [&](const QRNReal3D& p) { return axisPoint + (p - axisPoint).dot(d) * d; };
  QRNReal3D e1;
  bool offAxis = false;
  for (const QRNReal3D& p : P) {
    const QRNReal3D r = foot(p) - p;
    // A point on the axis gives no radial direction, so the first point clear of it sets e1. A
    // profile lying wholly on the axis sweeps no surface and is refused.
    if (std::fabs(r.x) <= 1e-5 && std::fabs(r.y) <= 1e-5 && std::fabs(r.z) <= 1e-5 &&
        r.squaredNorm() <= 1.0000000000000002e-10)
      continue;
    e1 = r.versor();
    offAxis = true;
    break;
  }
  if (!offAxis)
    return nullptr;
  const QRNReal3D e2 = d.cross(e1);
  // Sides and corners of the square around the unit circle: corner directions have length sqrt(2),
  // and the ninth repeats the first to close the ring.
  const QRNReal3D dirs[9] = {e1, e1 + e2, e2, e2 - e1, -e1, -e1 - e2, -e2, e1 - e2, e1};
  QRNTensor<QRNReal3D, 2> net(n, 9);
  QRNMatrix weights(n, 9);
  const std::vector<double> wv = circleWeights();
  for (int i = 0; i < n; ++i) {
    const QRNReal3D F = foot(P[i]);
    // A profile point on the axis has rho = 0, so its nine net points coincide there.
    const double rho = (P[i] - F).norm();
    for (int j = 0; j < 9; ++j) {
      net(i, j) = F + rho * dirs[j];
      weights(i, j) = wv[j];
    }
  }
  QRNNURBSSurface* surface =
      initOrDrop(new QRNNURBSSurface(parameters, profile->getKnots(), circleKnots(), net, weights));
  if (!surface)
    return nullptr;
  // A full turn needs no trim. Otherwise u keeps its whole range and just v is cut: pi/2 to pi
  // becomes 0.25 to 0.5.
  if ((angleFrom > 0.0 || angleTo < kTwoPi) &&
      !trimToRectangle(surface, 0.0, 1.0, angleFrom / kTwoPi, angleTo / kTwoPi)) {
    // The surface is still owned here when trimming fails, so it is deleted before returning null.
    delete surface;
    return nullptr;
  }
  return surface;
}
