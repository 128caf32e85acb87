/*
 * Supplies the tolerance tests, ray hit test, bounding box, closed curve and result-array pieces
 * that quadric surface code builds on. The functions share no state: each works from its arguments
 * and reports through its return value or an output reference. The curve helpers pass ownership
 * outwards, so an array from handOver must be released with delete[].
 */
#include "QuadricHelpers.h"

#include <SurfKit/QRNArc.h>
#include <SurfKit/QRNMath.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace QuadricHelpers
{

bool isDegenerateBox(const QRNBox& box, double tol)
{
  const QRNReal3D extent = box.max - box.min;
  // The negated comparison also rejects a NaN extent, which would slip through a plain >= test.
  for (int axis = 0; axis < 3; ++axis)
    if (!(std::fabs(extent[axis]) < tol))
      return false;
  // Stricter than the axis tests: with tol 1, extents of 0.8 each pass the loop, but 1.92 is not
  // below 1.
  return extent.squaredNorm() < tol * tol;
}

bool isZeroDirection(const QRNReal3D& d)
{
  return std::fabs(d.x) < 1e-8 && std::fabs(d.y) < 1e-8 && std::fabs(d.z) < 1e-8 && d.squaredNorm() < 1e-16;
}

void mirrorLoops(std::list<QRNBoundaryLoop>& loops, const std::function<QRNReal2D(const QRNReal2D&)>& map)
{
  for (QRNBoundaryLoop& loop : loops)
  {
    for (QRNReal2D& p : loop.points)
      p = map(p);
    loop.reverse();
  }
}

bool coaxial(const QRNReal3D& n, const QRNReal3D& otherAxis, const QRNReal3D& centreOffset)
{
  const auto zero = [](const QRNReal3D& v)
  {
    return std::fabs(v.x) <= 1e-8 && std::fabs(v.y) <= 1e-8 && std::fabs(v.z) <= 1e-8 && v.squaredNorm() <= 1e-16;
  };
  return zero(n.cross(otherAxis)) && zero(centreOffset.cross(n));
}

QRNArc* closedArc(QRNSkinParameters* parameters, double a, double b, const QRNReal3D& centre,
                  const QRNMatrix3D& frame, bool initialise)
{
  std::unique_ptr<QRNArc> arc(new QRNArc(parameters, a, b, 0.0, fullTurn, centre, frame));
  // On a failed init the unique_ptr destroys the arc; otherwise release() leaves it to the caller.
  if (initialise && !arc->init(true))
    return nullptr;
  return arc.release();
}

int handOver(QRNLine* curve, QRNLine**& curves)
{
  // curves stays untouched here, so callers must go by the count before reading it.
  if (!curve)
    return 0;
  curves = new QRNLine*[1];
  curves[0] = curve;
  return 1;
}

int handOver(const std::vector<QRNLine*>& list, QRNLine**& curves)
{
  if (list.empty())
    return 0;
  curves = new QRNLine*[list.size()];
  for (std::size_t i = 0; i < list.size(); ++i)
    curves[i] = list[i];
  return static_cast<int>(list.size());
}

int sideRayHit(const QRNReal3D& origin, const QRNReal3D& d, double a2, double half1, double delta,
               const QRNReal3D& baseCenter, const QRNReal3D& n, double height, double tol, QRNReal3D& hit)
{
  // Taking the sign of a2 makes t1 the smaller root whichever way the parabola opens: a2 = 1,
  // half1 = -3, delta = 4 gives 1 then 5, and so does a2 = -1, half1 = 3.
  const double e = sign(a2);
  const auto classify = [&](double t) -> int
  {
    hit = origin + t * d;
    const double z = (hit - baseCenter).dot(n);
    if (tol < z && z < height - tol)
      return 1;
    if (std::fabs(z) < tol || std::fabs(height - z) < tol)
      return 2;
    return 0;
  };
  int result = 0;
  const double t1 = (-half1 - e * std::sqrt(delta)) / a2;
  if (t1 >= 0.0)
    result = classify(t1);
  // The far root counts only when the near one lies behind the origin or off the side; a rim hit
  // (2) already ends the search.
  if (result == 0)
  {
    if (std::fabs(a2) < 1e-16)
      return 0;
    const double t2 = (e * std::sqrt(delta) - half1) / a2;
    if (t2 < 0.0)
      return 0;
    result = classify(t2);
  }
  return result;
}

QRNBox axialBox(const QRNReal3D& base, const QRNReal3D& top, double r)
{
  // The margin applies along the axis too, so the box may exceed the solid: base z = 0, top z = 5,
  // r = 2 spans z from -2 to 7.
  const QRNReal3D widen(r, r, r);
  QRNBox box;
  box.min = QRNReal3D(std::min(base.x, top.x), std::min(base.y, top.y), std::min(base.z, top.z)) - widen;
  box.max = QRNReal3D(std::max(base.x, top.x), std::max(base.y, top.y), std::max(base.z, top.z)) + widen;
  return box;
}

}  // namespace QuadricHelpers
