#pragma once
// Flat squares and the unit cube built from them, for the edit tests.

#include <SkinForge/QRNSkin.h>

#include <vector>

namespace SkinEditShapes {

// The corners origin, +u, +u+v, +v.
inline std::vector<QRNReal3D> square(const QRNReal3D& origin, const QRNReal3D& u, const QRNReal3D& v)
{
  return {origin, origin + u, origin + u + v, origin + v};
}

// The six faces of [0, 1]^3 inserted unsewn, each run so that its normal
// points out.
inline void insertCube(QRNSkin& skin, int group)
{
  const QRNReal3D o(0, 0, 0), x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
  for (const std::vector<QRNReal3D>& face : {square(o, y, x), square(z, x, y), square(o, x, z), square(y, z, x),
                                             square(o, z, y), square(x, y, z)})
    skin.insPolygon(face, group);
}

}  // namespace SkinEditShapes
