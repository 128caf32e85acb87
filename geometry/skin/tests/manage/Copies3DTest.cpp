#include <SkinForge/QRNEdge.h>
#include <SkinForge/QRNGroup.h>
#include <SkinForge/QRNMesh.h>
#include <SkinForge/QRNMesh1D.h>
#include <SkinForge/QRNMesh2D.h>
#include <SkinForge/QRNMeshElem.h>
#include <SkinForge/QRNMeshVert.h>
#include <SkinForge/QRNMeshWire.h>
#include <SkinForge/QRNPatch.h>
#include <SkinForge/QRNSkin.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// A patch of group 1 over the unit square meshed by two triangles whose
// vertices live in the global mesh, and two free edges with one wire each:
// one of group 3, one on a patch boundary (group -1).
struct MeshedSkin
{
  QRNSkin skin;
  QRNPatch* patch = nullptr;
  std::vector<QRNMeshElem*> elements;
  QRNEdge* free = nullptr;
  QRNEdge* boundary = nullptr;

  MeshedSkin()
  {
    patch = skin.insPolygon({QRNReal3D(0, 0, 0), QRNReal3D(1, 0, 0), QRNReal3D(1, 1, 0), QRNReal3D(0, 1, 0)}, 1);
    const QRNReal3D a[3] = {QRNReal3D(0, 0, 0), QRNReal3D(1, 0, 0), QRNReal3D(1, 1, 0)};
    const QRNReal3D b[3] = {QRNReal3D(0, 0, 0), QRNReal3D(1, 1, 0), QRNReal3D(0, 1, 0)};
    elements.push_back(patch->mesh->addTri(a, skin.getGlobalMesh()));
    elements.push_back(patch->mesh->addTri(b, skin.getGlobalMesh()));
    free = skin.insSegment(QRNReal3D(0, 0, 2), QRNReal3D(1, 0, 2), 3);
    boundary = patch->loops.front()->head->edge;
    for (QRNEdge* e : {free, boundary}) {
      QRNMeshVert* p = skin.getGlobalMesh()->insVert(e->firstNode->coord, true);
      QRNMeshVert* q = skin.getGlobalMesh()->insVert(e->lastNode->coord, true);
      e->mesh->insWire(p, q);
    }
    skin.insertNewEntitiesWithoutComputation();
  }
  QRNMesh2D* freeSurface(int g) { return skin.getGroup(g)->getSurfaceMesh(); }
  QRNMesh1D* freeWires(int g) { return skin.getGroup(g)->getWireMesh(); }
};

TEST(Copies3DTest, IdentityCopyReusesTheVerticesInPlace)
{
  MeshedSkin m;
  const int before = m.skin.getGlobalMesh()->getNumVertices();
  EXPECT_TRUE(m.skin.copyMeshElements_for3D(m.elements, QRNReal3D(), QRNMatrix3D(), QRNReal3D(), 1.0));
  QRNMesh2D* copies = m.freeSurface(1);
  ASSERT_EQ(copies->getNumElements(), 2);
  EXPECT_EQ(m.skin.getGlobalMesh()->getNumVertices(), before);
  std::vector<QRNMeshVert*> used, original;
  for (QRNMeshElem* e = copies->firstElement; e; e = e->next)
    used.insert(used.end(), e->verts, e->verts + e->numVerts);
  for (QRNMeshElem* e : m.elements)
    original.insert(original.end(), e->verts, e->verts + e->numVerts);
  std::sort(used.begin(), used.end());
  std::sort(original.begin(), original.end());
  EXPECT_EQ(used, original);
}

TEST(Copies3DTest, ScaleAboutTheCentreThenTranslate)
{
  MeshedSkin m;
  const QRNReal3D C(1, 1, 0), T(0, 0, 3);
  // The vertex at C + (-1, -1, 0) lands at C + 2 (-1, -1, 0) + T.
  m.skin.copyMeshElements_for3D({m.elements[0], nullptr}, T, QRNMatrix3D(), C, 2.0);
  QRNMesh2D* copies = m.freeSurface(1);
  ASSERT_EQ(copies->getNumElements(), 1);
  bool found = false;
  for (int i = 0; i < copies->firstElement->numVerts; ++i) {
    const QRNReal3D p = copies->firstElement->verts[i]->getPosition();
    found = found || (std::fabs(p.x + 1) < 1e-12 && std::fabs(p.y + 1) < 1e-12 && std::fabs(p.z - 3) < 1e-12);
  }
  EXPECT_TRUE(found);
}

TEST(Copies3DTest, MovesKeepTheSourcesTheyCouldNotPlace)
{
  MeshedSkin m;
  EXPECT_TRUE(m.skin.moveMeshElements_for3D(m.elements, QRNReal3D(0, 0, 1), QRNMatrix3D(), QRNReal3D(), 1.0));
  EXPECT_EQ(m.patch->mesh->getNumElements(), 0);
  EXPECT_EQ(m.freeSurface(1)->getNumElements(), 2);

  std::vector<QRNMeshWire*> wires{m.free->mesh->firstWire, m.boundary->mesh->firstWire};
  EXPECT_TRUE(m.skin.moveMeshWires_for3D(wires, QRNReal3D(0, 1, 0), QRNMatrix3D(), QRNReal3D(), 1.0));
  // The free edge's wire went to group 3's wire mesh; the boundary wire
  // (group -1, no free mesh) stayed on its edge.
  EXPECT_EQ(m.free->mesh->numWires, 0);
  ASSERT_EQ(m.freeWires(3)->numWires, 1);
  EXPECT_NEAR(m.freeWires(3)->firstWire->verts[0]->getPosition().y, 1.0, 1e-12);
  EXPECT_EQ(m.boundary->mesh->numWires, 1);

  // A copy of the boundary wire goes to its patch's group.
  m.skin.copyMeshWires_for3D({m.boundary->mesh->firstWire}, QRNReal3D(0, 0, 5), QRNMatrix3D(), QRNReal3D(), 1.0);
  EXPECT_EQ(m.freeWires(1)->numWires, 1);
  EXPECT_EQ(m.boundary->mesh->numWires, 1);
}

}  // namespace
