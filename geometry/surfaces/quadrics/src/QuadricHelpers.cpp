#include "QuadricHelpers.h"

#include <SurfKit/QRNArc.h>

#include <cmath>
#include <memory>

namespace QuadricHelpers
{

bool isDegenerateBox(const QRNBox& box, double tol)
{
  const QRNReal3D extent = box.max - box.min;
  for (int axis = 0; axis < 3; ++axis)
    if (!(std::fabs(extent[axis]) < tol))
      return false;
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
  if (initialise && !arc->init(true))
    return nullptr;
  return arc.release();
}

int handOver(QRNLine* curve, QRNLine**& curves)
{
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

}  // namespace QuadricHelpers
