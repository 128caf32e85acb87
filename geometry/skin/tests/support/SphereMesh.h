#pragma once
// A UV sphere of triangles wound outward, built into a patch mesh through
// its own vertex list (a free surface mesh when the mesh has no patch).

#include <SkinForge/QRNMesh2D.h>
#include <SkinForge/QRNMeshVert.h>

#include <cmath>
#include <vector>

inline void buildSphere(QRNMesh2D& m, int rings, int sectors, double radius = 1.0)
{
  std::vector<QRNMeshVert*> v;
  QRNMeshVert* north = m.insVert(QRNReal3D(0, 0, radius), false);
  for (int i = 1; i < rings; ++i)
    for (int j = 0; j < sectors; ++j) {
      const double t = M_PI * i / rings, p = 2 * M_PI * j / sectors;
      v.push_back(m.insVert(
          QRNReal3D(radius * std::sin(t) * std::cos(p), radius * std::sin(t) * std::sin(p), radius * std::cos(t)),
          false));
    }
  QRNMeshVert* south = m.insVert(QRNReal3D(0, 0, -radius), false);
  auto at = [&](int i, int j) { return v[(i - 1) * sectors + (j % sectors)]; };
  for (int j = 0; j < sectors; ++j) {
    m.insTri(north, at(1, j), at(1, j + 1));
    m.insTri(south, at(rings - 1, j + 1), at(rings - 1, j));
  }
  for (int i = 1; i + 1 < rings; ++i)
    for (int j = 0; j < sectors; ++j) {
      m.insTri(at(i, j), at(i + 1, j), at(i + 1, j + 1));
      m.insTri(at(i, j), at(i + 1, j + 1), at(i, j + 1));
    }
}
