#pragma once
// What the mesh importers' fuzz targets check after every input: each
// element made stands on vertices of the skin's global mesh.

#include <SkinForge/QRNMesh.h>
#include <SkinForge/QRNMeshElem.h>
#include <SkinForge/QRNMeshVert.h>
#include <SkinForge/QRNSkin.h>
#include <TestSupport/FuzzCheck.h>

#include <set>

inline void checkElementsOnGlobalVertices(QRNSkin& skin)
{
  std::set<QRNMeshVert*> vertices;
  for (QRNMeshVert* v = skin.getGlobalMesh()->getFirstVertex(); v; v = v->next)
    vertices.insert(v);
  for (QRNMeshElem* e : skin.getMeshElements(0))
    for (int k = 0; k < e->numVerts; ++k)
      GPR_FUZZ_CHECK(vertices.count(e->verts[k]) == 1);
}
