// Paraboloids, half ellipsoids, hyperboloids (round and elliptic) over a
// quadratic meridian and a clockwise rational circle, and elliptical cones
// ruled between two end ellipses.
#include "CanonicalNets.h"

#include <SurfKit/QRNMath.h>
#include <SurfKit/QRNNURBSCurve.h>
#include <SurfKit/QRNNURBSSurface.h>
#include <SurfKit/Rotations.h>

#include <cmath>
#include <functional>
#include <memory>

using namespace CanonicalNets;

namespace {

bool wholeRange(double from, double to, double bottom)
{
  return from < 1e-4 && to > kTwoPi - 1e-4 && std::fabs(bottom) < 1e-6;
}

// The v of the rim point at polar angle t on an ellipse of semi-axes p, q:
// its eccentric angle over 2 pi. `top` > 0 selects the elliptic
// paraboloid's form of the half width.
double eccentric(double t, double p, double q, double a = 0.0, double b = 0.0, double top = 0.0)
{
  double x = 0.0, y = 0.0;
  if (t == 1.5707963267948966) {
    y = q;
  } else if (t == 1.5707963267948966 * 3.0) {
    y = -q;
  } else {
    const double T = std::tan(t);
    const double X = top > 0.0 ? a * b * top / std::sqrt(top * (b * b + a * a * T * T))
                               : p * q / std::sqrt(q * q + p * p * T * T);
    const bool back = t > 1.5707963267948966 && t < 1.5707963267948966 * 3.0;
    x = back ? -X : X;
    y = back ? -X * T : X * T;
  }
  return polarAngle(x / p, y / q) / kTwoPi;
}

// Three rows over the meridian (row i: the reversed elliptic square of the
// semi-axes radii[i].x, radii[i].y at height radii[i].z), row weights wu.
// init, then (unless whole) the loop whose u bounds `bounds` finds on the
// local surface, then placement and init again; null on any refusal.
QRNNURBSSurface* quadric(const QRNReal3D radii[3], const double wu[3], bool whole,
                         const std::function<bool(QRNNURBSSurface*, double&, double&, double&, double&)>& bounds,
                         const QRNMatrix3D& orientation, const QRNReal3D& origin, QRNSkinParameters* parameters)
{
  std::vector<std::vector<QRNReal3D>> rows;
  for (int i = 0; i < 3; ++i)
    rows.push_back(circlePoints(radii[i].x, radii[i].y, radii[i].z, true));
  QRNNURBSSurface* surface = initOrDrop(fromRows(rows, std::vector<double>(wu, wu + 3), circleWeights(),
                                                 quadraticKnots(), circleKnots(), parameters));
  if (!surface)
    return nullptr;
  if (!whole) {
    double u0 = 0.0, u1 = 1.0, v0 = 0.0, v1 = 1.0;
    if (!bounds(surface, u0, u1, v0, v1) || !trimToRectangle(surface, u0, u1, v0, v1)) {
      delete surface;
      return nullptr;
    }
  }
  surface->rotate(orientation);
  surface->move(origin);
  return initOrDrop(surface);
}

// The inverted u of a local meridian point; 0 at or below the apex.
double uOf(QRNNURBSSurface* surface, double radius, double height)
{
  if (!(height > 0.0))
    return 0.0;
  double u = 0.0, v = 0.0;
  surface->parametersAt(QRNReal3D(radius, 0.0, height), u, v);
  return u;
}

// The columns run clockwise: the sector from `from` to `to` lies between
// 1 - to and 1 - from (angles over 2 pi).
void mirroredSector(double from, double to, double& v0, double& v1)
{
  v0 = 1.0 - to / kTwoPi;
  v1 = 1.0 - from / kTwoPi;
}

void mirroredEccentric(double from, double to, double p, double q, double& v0, double& v1, double a = 0.0,
                       double b = 0.0, double top = 0.0)
{
  double e1 = eccentric(to, p, q, a, b, top);
  if (e1 == 0.0 && to > kPi)
    e1 = 1.0;  // the full turn wraps to 0
  v0 = 1.0 - e1;
  v1 = 1.0 - eccentric(from, p, q, a, b, top);
}

}  // namespace

QRNNURBSSurface* QRNNURBSSurface::createParaboloid(const QRNReal3D& apex, double focalDistance, double topHeight,
                                                   double angleFrom, double angleTo, double bottomHeight,
                                                   const QRNMatrix3D& orientation, QRNSkinParameters* parameters)
{
  if (!finite(apex) || !finite(orientation) || !finite({focalDistance, topHeight, angleFrom, angleTo, bottomHeight}))
    return nullptr;
  // A focal distance or top not above 0 takes roots of negatives.
  if (angleFrom >= angleTo || bottomHeight >= topHeight || !(focalDistance > 0.0) || !(topHeight > 0.0))
    return nullptr;
  const double k = 1.0 / (focalDistance * 4.0), rho = std::sqrt(topHeight / k);
  const QRNReal3D radii[3] = {QRNReal3D(0, 0, 0), QRNReal3D(rho * 0.5, rho * 0.5, 0.0), QRNReal3D(rho, rho, topHeight)};
  const double wu[3] = {1.0, 1.0, 1.0};
  return quadric(
      radii, wu, wholeRange(angleFrom, angleTo, bottomHeight),
      [&](QRNNURBSSurface* s, double& u0, double&, double& v0, double& v1) {
        u0 = uOf(s, std::sqrt(std::max(0.0, bottomHeight) / k), bottomHeight);
        mirroredSector(angleFrom, angleTo, v0, v1);
        return true;
      },
      orientation, apex, parameters);
}

QRNNURBSSurface* QRNNURBSSurface::createParaboloid(const QRNReal3D& apex, double focalDistance, double topHeight,
                                                   double angleFrom, double angleTo, double bottomHeight, double yaw,
                                                   double pitch, double roll, QRNSkinParameters* parameters)
{
  return createParaboloid(apex, focalDistance, topHeight, angleFrom, angleTo, bottomHeight,
                          rotationMatrix(yaw, pitch, roll), parameters);
}

QRNNURBSSurface* QRNNURBSSurface::createEllParaboloid(const QRNReal3D& apex, double a, double b, double topHeight,
                                                      double angleFrom, double angleTo, double bottomHeight,
                                                      const QRNMatrix3D& orientation, QRNSkinParameters* parameters)
{
  if (!finite(apex) || !finite(orientation) || !finite({a, b, topHeight, angleFrom, angleTo, bottomHeight}))
    return nullptr;
  if (angleFrom >= angleTo || bottomHeight >= topHeight || !(topHeight > 0.0))
    return nullptr;
  const double root = std::sqrt(topHeight);
  const QRNReal3D radii[3] = {QRNReal3D(0, 0, 0), QRNReal3D(a * root * 0.5, b * root * 0.5, 0.0),
                              QRNReal3D(a * root, b * root, topHeight)};
  const double wu[3] = {1.0, 1.0, 1.0};
  return quadric(
      radii, wu, wholeRange(angleFrom, angleTo, bottomHeight),
      [&](QRNNURBSSurface* s, double& u0, double&, double& v0, double& v1) {
        u0 = uOf(s, a * std::sqrt(std::max(0.0, bottomHeight)), bottomHeight);
        mirroredEccentric(angleFrom, angleTo, a * root, b * root, v0, v1, a, b, topHeight);
        return true;
      },
      orientation, apex, parameters);
}

QRNNURBSSurface* QRNNURBSSurface::createEllParaboloid(const QRNReal3D& apex, double a, double b, double topHeight,
                                                      double angleFrom, double angleTo, double bottomHeight,
                                                      double yaw, double pitch, double roll,
                                                      QRNSkinParameters* parameters)
{
  return createEllParaboloid(apex, a, b, topHeight, angleFrom, angleTo, bottomHeight,
                             rotationMatrix(yaw, pitch, roll), parameters);
}

QRNNURBSSurface* QRNNURBSSurface::createEllipsoid(const QRNReal3D& bottomPole, double a, double b, double c,
                                                  double angleFrom, double angleTo, double upperHeight,
                                                  double lowerHeight, const QRNMatrix3D& orientation,
                                                  QRNSkinParameters* parameters)
{
  if (!finite(bottomPole) || !finite(orientation) ||
      !finite({a, b, c, angleFrom, angleTo, upperHeight, lowerHeight}))
    return nullptr;
  if (lowerHeight >= upperHeight || upperHeight > c || angleFrom >= angleTo)
    return nullptr;
  const QRNReal3D radii[3] = {QRNReal3D(0, 0, 0), QRNReal3D(a, b, 0.0), QRNReal3D(a, b, c)};
  const double wu[3] = {1.0, s(), 1.0};
  const bool whole = angleFrom < 1e-4 && angleTo > kTwoPi - 1e-4 && std::fabs(c - upperHeight) < 1e-4 &&
                     std::fabs(lowerHeight) < 1e-4;
  const auto meridianRadius = [&](double z) { return a * std::sqrt(1.0 - (z - c) * (z - c) / (c * c)); };
  return quadric(
      radii, wu, whole,
      [&](QRNNURBSSurface* s, double& u0, double& u1, double& v0, double& v1) {
        u0 = uOf(s, meridianRadius(lowerHeight), lowerHeight);
        u1 = upperHeight > 0.0 ? uOf(s, meridianRadius(upperHeight), upperHeight) : 0.0;
        mirroredEccentric(angleFrom, angleTo, a, b, v0, v1);
        return true;
      },
      orientation, bottomPole, parameters);
}

QRNNURBSSurface* QRNNURBSSurface::createEllipsoid(const QRNReal3D& bottomPole, double a, double b, double c,
                                                  double angleFrom, double angleTo, double upperHeight,
                                                  double lowerHeight, double yaw, double pitch, double roll,
                                                  QRNSkinParameters* parameters)
{
  return createEllipsoid(bottomPole, a, b, c, angleFrom, angleTo, upperHeight, lowerHeight,
                         rotationMatrix(yaw, pitch, roll), parameters);
}

QRNNURBSSurface* QRNNURBSSurface::createHyperboloid(const QRNReal3D& vertex, double focalSpan, double vertexSemiAxis,
                                                    double topHeight, double angleFrom, double angleTo,
                                                    double bottomHeight, const QRNMatrix3D& orientation,
                                                    QRNSkinParameters* parameters)
{
  const double F = focalSpan, A = vertexSemiAxis, H = topHeight;
  if (!finite(vertex) || !finite(orientation) || !finite({F, A, H, angleFrom, angleTo, bottomHeight}))
    return nullptr;
  if (F == 0.0 || A > F / 2.0 || A <= 0.0 || angleFrom >= angleTo || bottomHeight >= H || !(H > 0.0))
    return nullptr;
  const double beta = std::sqrt(F * 0.25 * F - A * A), S = std::sqrt(A * 2.0 * H + H * H);
  const double r1 = beta * H / S, r2 = S * beta / A;
  const QRNReal3D radii[3] = {QRNReal3D(0, 0, 0), QRNReal3D(r1, r1, 0.0), QRNReal3D(r2, r2, H)};
  const double wu[3] = {1.0, 1.0, 1.0};
  return quadric(
      radii, wu, wholeRange(angleFrom, angleTo, bottomHeight),
      [&](QRNNURBSSurface* s, double& u0, double&, double& v0, double& v1) {
        const double q = (A + bottomHeight) / A;
        u0 = uOf(s, beta * std::sqrt(std::max(0.0, q * q - 1.0)), bottomHeight);
        mirroredSector(angleFrom, angleTo, v0, v1);
        return true;
      },
      orientation, vertex, parameters);
}

QRNNURBSSurface* QRNNURBSSurface::createHyperboloid(const QRNReal3D& vertex, double focalSpan, double vertexSemiAxis,
                                                    double topHeight, double angleFrom, double angleTo,
                                                    double bottomHeight, double yaw, double pitch, double roll,
                                                    QRNSkinParameters* parameters)
{
  return createHyperboloid(vertex, focalSpan, vertexSemiAxis, topHeight, angleFrom, angleTo, bottomHeight,
                           rotationMatrix(yaw, pitch, roll), parameters);
}

QRNNURBSSurface* QRNNURBSSurface::createEllipticalHyperboloid(const QRNReal3D& vertex, double xSemiAxis,
                                                              double ySemiAxis, double vertexSemiAxis,
                                                              double topHeight, double angleFrom, double angleTo,
                                                              double bottomHeight, const QRNMatrix3D& orientation,
                                                              QRNSkinParameters* parameters)
{
  const double bx = xSemiAxis, by = ySemiAxis, A = vertexSemiAxis, H = topHeight;
  if (!finite(vertex) || !finite(orientation) || !finite({bx, by, A, H, angleFrom, angleTo, bottomHeight}))
    return nullptr;
  if (bx <= 0.0 || by <= 0.0 || A <= 0.0 || angleFrom >= angleTo || bottomHeight >= H || !(H > 0.0))
    return nullptr;
  const double S = std::sqrt(A * 2.0 * H + H * H);
  const double x1 = bx * H / S, x2 = S * bx / A;
  const QRNReal3D radii[3] = {QRNReal3D(0, 0, 0), QRNReal3D(x1, x1 * by / bx, 0.0), QRNReal3D(x2, x2 * by / bx, H)};
  const double wu[3] = {1.0, 1.0, 1.0};
  return quadric(
      radii, wu, wholeRange(angleFrom, angleTo, bottomHeight),
      [&](QRNNURBSSurface* s, double& u0, double&, double& v0, double& v1) {
        const double q = (A + bottomHeight) / A;
        u0 = uOf(s, bx * std::sqrt(std::max(0.0, q * q - 1.0)), bottomHeight);
        mirroredSector(angleFrom, angleTo, v0, v1);
        return true;
      },
      orientation, vertex, parameters);
}

QRNNURBSSurface* QRNNURBSSurface::createEllipticalHyperboloid(const QRNReal3D& vertex, double xSemiAxis,
                                                              double ySemiAxis, double vertexSemiAxis,
                                                              double topHeight, double angleFrom, double angleTo,
                                                              double bottomHeight, double yaw, double pitch,
                                                              double roll, QRNSkinParameters* parameters)
{
  return createEllipticalHyperboloid(vertex, xSemiAxis, ySemiAxis, vertexSemiAxis, topHeight, angleFrom, angleTo,
                                     bottomHeight, rotationMatrix(yaw, pitch, roll), parameters);
}

namespace {

// Rt(t): the turn about the local y axis that tilts an end section.
QRNMatrix3D tilt(double t)
{
  return QRNMatrix3D(std::cos(t), 0.0, -std::sin(t), 0.0, 1.0, 0.0, std::sin(t), 0.0, std::cos(t));
}

// The point of the line p + t d nearest to the line q + s e, within 0.1.
bool meet(const QRNReal3D& p, const QRNReal3D& d, const QRNReal3D& q, const QRNReal3D& e, QRNReal3D& out)
{
  double t = 0.0, s = 0.0;
  if (!intersectLines(p, d, q, e, t, s, 0.1))
    return false;
  out = p + t * d;
  return true;
}

// A tilted end section of the cone: centre and both semi-axes.
struct Section
{
  QRNReal3D centre;
  double a = 0.0;
  double b = 0.0;
};

bool tiltedSection(const QRNReal3D& through, double tiltAngle, double axisRatio, const QRNReal3D& X,
                   const QRNReal3D& Z, const QRNReal3D& rightStart, const QRNReal3D& right,
                   const QRNReal3D& leftStart, const QRNReal3D& left, Section& out)
{
  const QRNReal3D trace = (std::cos(tiltAngle) * X + std::sin(tiltAngle) * Z).versor();
  QRNReal3D R1, L1, R2, L2;
  if (!meet(through, trace, rightStart, right, R1) || !meet(through, trace, leftStart, left, L1))
    return false;
  out.centre = (R1 + L1) * 0.5;
  out.a = (R1 - L1).norm() / 2.0;
  // The horizontal section through the centre gives the half width across.
  if (!meet(out.centre, X, rightStart, right, R2) || !meet(out.centre, X, leftStart, left, L2))
    return false;
  const double R = (R2 - L2).norm() / 2.0;
  const double K = R * axisRatio;
  const double o = std::fabs((through - out.centre).dot(X));
  out.b = std::fabs(R) < 1e-8 ? 0.0 : K * std::sqrt(1.0 - o * o / (R * R));
  return true;
}

}  // namespace

QRNNURBSSurface* QRNNURBSSurface::createEllipticalCone(const QRNReal3D& baseCenter, const QRNMatrix3D& orientation,
                                                       double height, double a0, double b0, double a1, double b1,
                                                       double topTilt, double baseTilt, double angleFrom,
                                                       double angleTo, QRNSkinParameters* parameters)
{
  if (!finite(baseCenter) || !finite(orientation) ||
      !finite({height, a0, b0, a1, b1, topTilt, baseTilt, angleFrom, angleTo}))
    return nullptr;
  if (a0 < 0.0 || b0 < 0.0 || a1 < 0.0 || b1 < 0.0 || std::fabs(baseTilt) >= kPi / 2.0 ||
      std::fabs(topTilt) >= kPi / 2.0)
    return nullptr;
  if (a0 > 0.0 && std::fabs(b1 - a1 * b0 / a0) > 1e-5)
    b1 = a1 * b0 / a0;  // the top made similar to the base
  const QRNReal3D X = orientation.column(0), Y = orientation.column(1), Z = orientation.column(2);
  const QRNReal3D& c = baseCenter;
  const QRNReal3D T = c + height * Z;
  const bool untilted = std::fabs(baseTilt) <= 1e-8 && std::fabs(topTilt) <= 1e-8;
  Section base{c, a0, b0}, top{T, a1, b1};
  if (!untilted) {
    if (std::fabs(a0 - a1) < 1e-8) {
      base.a = a0 / std::cos(baseTilt);
      top.a = a1 / std::cos(topTilt);
    } else {
      const QRNReal3D rightStart = c + a0 * X, leftStart = c - a0 * X;
      const QRNReal3D right = (T + a1 * X - rightStart).versor(), left = (T - a1 * X - leftStart).versor();
      QRNReal3D apex;
      if (!meet(rightStart, right, leftStart, left, apex))
        return nullptr;
      const double baseRatio = std::fabs(a0) < 1e-8 ? 0.0 : b0 / a0;
      const double topRatio = std::fabs(a1) < 1e-8 ? 0.0 : b1 / a1;
      if (!tiltedSection(c, baseTilt, baseRatio, X, Z, rightStart, right, leftStart, left, base) ||
          !tiltedSection(T, topTilt, topRatio, X, Z, rightStart, right, leftStart, left, top))
        return nullptr;
    }
  }
  std::unique_ptr<QRNNURBSCurve> baseCurve(QRNNURBSCurve::createEllipticalNURBS(
      base.centre, base.a, base.b, orientation * tilt(baseTilt), parameters));
  std::unique_ptr<QRNNURBSCurve> topCurve(
      QRNNURBSCurve::createEllipticalNURBS(top.centre, top.a, top.b, orientation * tilt(topTilt), parameters));
  QRNNURBSSurface* cone = buildRuledSurface(baseCurve.get(), topCurve.get());
  if (!cone)
    return nullptr;
  if (std::fabs(baseTilt) < 1e-8 && std::fabs(topTilt) < 1e-8 && (angleFrom > 0.0 || angleTo < kTwoPi) &&
      angleTo > angleFrom) {
    double v[2];
    const double angles[2] = {angleFrom, angleTo};
    for (int k = 0; k < 2; ++k) {
      const double t = angles[k];
      const double st = std::sin(t), ct = std::cos(t);
      const double rho = a0 * b0 / std::sqrt(a0 * a0 * st * st + b0 * b0 * ct * ct);
      double u = 0.0;
      v[k] = 0.0;
      cone->parametersAt(c + rho * (ct * X + st * Y), u, v[k]);
    }
    // An end on the seam inverts to either side of it.
    if (v[1] <= v[0] && v[1] < 0.5)
      v[1] = 1.0;
    if (v[1] <= v[0] && v[0] > 0.5)
      v[0] = 0.0;
    if (!trimToRectangle(cone, 0.0, 1.0, v[0], v[1])) {
      delete cone;
      return nullptr;
    }
  }
  return cone;
}

QRNNURBSSurface* QRNNURBSSurface::createHalfEllipticalCone(const QRNReal3D& baseCenter, const QRNReal3D& topCenter,
                                                           const QRNMatrix3D& orientation, double a0, double b0,
                                                           double a1, double b1, bool positiveHalf,
                                                           QRNSkinParameters* parameters)
{
  if (!finite(baseCenter) || !finite(topCenter) || !finite(orientation) || !finite({a0, b0, a1, b1}))
    return nullptr;
  if (a0 < 0.0 || b0 < 0.0 || a1 < 0.0 || b1 < 0.0)
    return nullptr;
  if (a0 > 0.0 && std::fabs(b1 - a1 * b0 / a0) > 1e-5)
    b1 = a1 * b0 / a0;
  std::unique_ptr<QRNNURBSCurve> baseCurve(
      QRNNURBSCurve::createHalfEllipseNURBS(baseCenter, a0, b0, orientation, positiveHalf, parameters));
  std::unique_ptr<QRNNURBSCurve> topCurve(
      QRNNURBSCurve::createHalfEllipseNURBS(topCenter, a1, b1, orientation, positiveHalf, parameters));
  return buildRuledSurface(baseCurve.get(), topCurve.get());
}
