#pragma once

#include <SurfKit/QRNBox.h>

namespace QRN {
namespace ShapeBridge {

// Corner k (0..7) of a box: bits 0, 1, 2 pick the highest x, y, z.
inline QRNReal3D boxCorner(const QRNBox& box, int k)
{
  return QRNReal3D((k & 1) ? box.max.x : box.min.x, (k & 2) ? box.max.y : box.min.y,
                   (k & 4) ? box.max.z : box.min.z);
}

}  // namespace ShapeBridge
}  // namespace QRN
