#include <SkinForge/BoxChecks.h>

#include <cmath>

bool isFinite(const QRNBox& box)
{
  for (int axis = 0; axis < 3; ++axis) {
    if (!std::isfinite(box.min[axis]) || !std::isfinite(box.max[axis]))
      return false;
  }
  return true;
}

bool isEmpty(const QRNBox& box)
{
  for (int axis = 0; axis < 3; ++axis) {
    if (box.min[axis] > box.max[axis])
      return true;
  }
  return false;
}

bool isFinite(const QRNReal2D& point)
{
  return std::isfinite(point.x) && std::isfinite(point.y);
}
