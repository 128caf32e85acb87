// The complex shape's plane-based crossings: curves through its plane, rays
// reflected on it, and the double dispatch that sends its plane to the other
// surface; an arc inside the region.
#include <SurfKit/QRNComplexShape.h>

#include <Basics/QRNComputation.h>
#include <SurfKit/QRNArc.h>
#include <SurfKit/QRNMath.h>
#include <SurfKit/QRNSegment.h>
#include <SurfKit/Rotations.h>

#include <algorithm>
#include <cmath>
#include <memory>

// The curve is cut with the shape's whole plane first, and contains then sorts out the points of
// the region. Its code is matched bitwise with mask, so mask 3 keeps codes 1 and 2, while a point
// with code 0 is dropped under every mask. The kept points go into a new array that the caller
// must free with delete[]; when the result is 0, points is left untouched.
int QRNComplexShape::intersects(QRNLine* curve, double tol, QRNReal3D*& points, int mask)
{
  if (!curve)
    return 0;
  QRNReal3D* all = nullptr;
  const int count = curve->intersectsPlane(origin, normalVersor, tol, all);
  const std::unique_ptr<QRNReal3D[]> owned(count > 0 ? all : nullptr);
  std::vector<QRNReal3D> kept;
  for (int i = 0; i < count; ++i)
    if ((contains(all[i], tol) & mask) != 0)
      kept.push_back(all[i]);
  if (kept.empty())
    return 0;
  points = new QRNReal3D[kept.size()];
  std::copy(kept.begin(), kept.end(), points);
  return static_cast<int>(kept.size());
}

int QRNComplexShape::computeReflectedRay(const QRNReal3D& start, const QRNReal3D& direction, QRNReal3D& hit,
                                         QRNReal3D& reflected, double tol)
{
  if (std::fabs(direction.x) < 1e-8 && std::fabs(direction.y) < 1e-8 && std::fabs(direction.z) < 1e-8 &&
      direction.squaredNorm() < 1e-16)
    return 0;
  const QRNReal3D d = direction.versor();
  const double l = normalVersor.dot(d);
  if (std::fabs(l) < 1e-8)
    return 0;
  // Solves N . (start + g d - origin) = 0. With the plane z = 0, a start at height 5 and d
  // pointing straight down, l is -1 and g is -5 / -1 = 5. As d has unit length, g is a distance,
  // and a negative one puts the plane behind the start.
  const double g = normalVersor.dot(origin - start) / l;
  if (g < 0.0)
    return 0;
  const QRNReal3D point = start + g * d;
  const int r = contains(point, tol);
  if (r == 0)
    return 0;
  hit = point;
  reflected = reflectAcrossPlane(d, QRNReal3D(), normalVersor);
  return r;
}

// Looks for the curve's crossing with the plane near t, narrowing the step tenfold per round for
// depth + 1 rounds. t is moved even when the search fails; u and v are written only on success.
bool QRNComplexShape::refineSearchForCurveIntersection(QRNLine* curve, double& u, double& v, double& t, double step,
                                                       double tol, int depth)
{
  if (!curve)
    return false;
  for (; depth >= 0; --depth)
  {
    // The ten samples sit at the middles of ten cells around t. With t = 0.5 and step = 0.2, h is
    // 0.02 and they run from 0.41 to 0.59; if i = 7 is nearest, t becomes 0.55 and the next round
    // covers 0.541 to 0.559.
    const double h = step * 0.1;
    int m = 0;
    double best = 0.0;
    for (int i = 0; i < 10; ++i)
    {
      const double d = std::fabs(normalVersor.dot(origin - curve->evaluateAt(t + (i - 4.5) * h)));
      if (i == 0 || d < best)
      {
        best = d;
        m = i;
      }
    }
    t += (m - 4.5) * h;
    if (best < tol)
    {
      const QRNReal3D X = curve->evaluateAt(t);
      if (contains(X, tol) == 0)
        return false;
      parametersAt(X, u, v);
      return true;
    }
    step = h;
  }
  return false;
}

int QRNComplexShape::intersects(QRNSurface* other, double tol, QRNLine**& curves,
                                const std::vector<QRNReal3D>& seeds, QRNComputation& computation)
{
  if (!other)
    return 0;
  return genericIntersection(other, tol, curves, seeds, computation);
}

int QRNComplexShape::genericIntersection(QRNSurface* other, double tol, QRNLine**& curves,
                                         const std::vector<QRNReal3D>& seeds, QRNComputation& computation)
{
  return dispatchPlaneIntersection(other, origin, normalVersor, this, tol, curves, seeds, computation);
}

// Receiving half of the dispatch: point and normal belong to other, so each surface is passed on
// beside its own plane.
int QRNComplexShape::planeIntersection(const QRNReal3D& point, const QRNReal3D& normal, QRNSurface* other,
                                       double tol, QRNLine**& curves, const std::vector<QRNReal3D>&,
                                       QRNComputation&)
{
  return planarSurfaceIntersection(point, normal, other, origin, normalVersor, this, tol, curves);
}

int QRNComplexShape::contains(QRNArc* arc, double tol)
{
  if (!arc)
    return 0;
  const QRNReal3D& N = normalVersor;
  // The absolute value accepts an arc that turns either way about N. Once the planes are parallel,
  // testing the single point S settles whether the arc lies in this one.
  if (std::fabs(N.dot(arc->getOrientation().column(2))) < 1.0 - 1e-8)
    return 0;
  const QRNReal3D S = arc->evaluateAt(0.0), E = arc->evaluateAt(1.0);
  if (std::fabs(N.dot(S - origin)) > tol)
    return 0;
  const auto differs = [](const QRNReal3D& a, const QRNReal3D& b)
  { return std::fabs(a.x - b.x) > 1e-8 || std::fabs(a.y - b.y) > 1e-8 || std::fabs(a.z - b.z) > 1e-8; };
  for (QRNLine* c : boundaryCurves)
  {
    const QRNReal3D E0 = c->evaluateAt(0.0), E1 = c->evaluateAt(1.0);
    QRNReal3D* points = nullptr;
    QRNComputation computation;
    const int count = c->intersects(arc, tol, points, computation);
    const std::unique_ptr<QRNReal3D[]> owned(count > 0 ? points : nullptr);
    for (int k = 0; k < count; ++k)
    {
      const QRNReal3D& X = points[k];
      if (differs(X, E0) && differs(X, E1) && differs(X, S) && differs(X, E))
        return 0;
    }
  }
  // An arc that never properly crosses the boundary may still lie wholly outside or in a hole, so
  // inner points are tested too.
  for (int i = 1; i <= 4; ++i)
    if (contains(arc->evaluateAt(0.2 * i), tol) == 0)
      return 0;
  return 1;
}
