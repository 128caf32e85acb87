#pragma once
// Skins for the meshing driver tests and benchmark: unit squares inserted
// as polygons (sharing their edges through the insertion's equality
// search), moved into the sewn lists, and the meshes' triangles.

#include <SkinForge/QRNGroup.h>
#include <SkinForge/QRNMesh2D.h>
#include <SkinForge/QRNMeshElem.h>
#include <SkinForge/QRNMeshVert.h>
#include <SkinForge/QRNPatch.h>
#include <SkinForge/QRNSkin.h>

#include <array>
#include <vector>

namespace MeshingFixture {

// An nx x ny grid of squares of side `side` in group 1 (letter 'M').
inline std::vector<QRNPatch*> squareGrid(QRNSkin& skin, int nx, int ny, double side = 1.0)
{
  skin.insGroup(1);
  std::vector<QRNPatch*> patches;
  for (int j = 0; j < ny; ++j)
    for (int i = 0; i < nx; ++i) {
      const double x = i * side, y = j * side;
      patches.push_back(skin.insPolygon(
          {QRNReal3D(x, y, 0), QRNReal3D(x + side, y, 0), QRNReal3D(x + side, y + side, 0), QRNReal3D(x, y + side, 0)},
          1));
    }
  skin.insertNewEntitiesWithoutComputation();
  return patches;
}

// Every element of the mesh as its corner positions.
inline std::vector<std::vector<QRNReal3D>> elementsOf(const QRNMesh2D& mesh)
{
  std::vector<std::vector<QRNReal3D>> out;
  for (const QRNMeshElem* e = mesh.firstElement; e; e = e->next) {
    std::vector<QRNReal3D> corners;
    for (int k = 0; k < e->numVerts; ++k)
      corners.push_back(e->verts[k]->coord());
    out.push_back(corners);
  }
  return out;
}

}  // namespace MeshingFixture
