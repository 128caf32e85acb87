// Mesh references made from another skin, kept unique by their own name
// keys, removed and re-placed; and the group renumbering before referencing.

#include <SkinForge/QRNEdge.h>
#include <SkinForge/QRNGroup.h>
#include <SkinForge/QRNMesh1D.h>
#include <SkinForge/QRNMesh2D.h>
#include <SkinForge/QRNMeshRef.h>
#include <SkinForge/QRNMeshWire.h>
#include <SkinForge/QRNNode.h>
#include <SkinForge/QRNPatch.h>
#include <SkinForge/QRNSkin.h>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

using P = QRNReal3D;

namespace {

// A skin of one meshed square patch in group 1, two edges in group 1 that
// share one wire mesh, and a meshed edge without a group.
class Referenced : public ::testing::Test
{
protected:
  void SetUp() override
  {
    patch = other.insPolygon({P(0, 0, 0), P(1, 0, 0), P(1, 1, 0), P(0, 1, 0)}, 1);
    const P a[3] = {P(0, 0, 0), P(1, 0, 0), P(1, 1, 0)};
    patch->mesh->addTri(a, other.getGlobalMesh());
    QRNNode* n0 = other.insNode(P(0, 0, 5));
    QRNNode* n1 = other.insNode(P(1, 0, 5));
    QRNNode* n2 = other.insNode(P(2, 0, 5));
    first = other.insEdge(n0, n1);
    second = other.insEdge(n1, n2);
    loose = other.insEdge(n0, n2);
    for (QRNEdge* e : {first, loose})
      e->mesh->insWire(e->mesh->insVert(e->firstNode->getCoord(), false), e->mesh->insVert(e->lastNode->getCoord(), false));
    first->group = second->group = 1;
    loose->group = -1;
    // The second edge shares the first edge's mesh.
    delete second->mesh;
    second->mesh = first->mesh;
    first->mesh->edges.push_back(second);
    other.insertNewEntitiesWithoutComputation();
    host.insGroup(5);
  }
  void TearDown() override
  {
    // The shared mesh goes once, with its first edge.
    first->mesh->edges.pop_back();
    second->mesh = nullptr;
  }
  QRNMeshRef* reference(bool antenna, const char* name)
  {
    std::map<int, QRNMeshElem*> elements;
    std::map<int, QRNMeshWire*> wires;
    QRNMeshRef* r = host.createMeshRef(&other, {{1, 5}}, elements, wires, antenna);
    if (name)
      r->attributeSet().setAttribute(antenna ? "ANTENNA_NAME" : "EQUIPMENT_UNIQUEID", name);
    return r;
  }
  int count()
  {
    return static_cast<int>(host.getMeshRefList().size());
  }

  QRNSkin other;
  QRNSkin host;
  QRNPatch* patch = nullptr;
  QRNEdge* first = nullptr;
  QRNEdge* second = nullptr;
  QRNEdge* loose = nullptr;
};

TEST_F(Referenced, CopiesSharedMeshesOnceAndRenumbersWedges)
{
  QRNMeshWedge wedge(&other);
  wedge.group = 1;
  wedge.adjacentGroup = 9;
  other.getWedges().push_back(wedge);
  other.getBoundaryEdges().push_back(wedge);

  std::unique_ptr<QRNMeshRef> antenna(reference(true, "a"));
  EXPECT_EQ(antenna->edgeMeshes.size(), 1u);
  EXPECT_EQ(antenna->patchMeshes.size(), 1u);
  EXPECT_TRUE(antenna->antenna);
  EXPECT_TRUE(antenna->wedges[0].empty());
  EXPECT_TRUE(antenna->wedges[1].empty());
  EXPECT_EQ(antenna->getOrigin().norm(), 0.0);

  std::unique_ptr<QRNMeshRef> equipment(reference(false, "e"));
  EXPECT_FALSE(equipment->antenna);
  for (const std::vector<QRNMeshWedge>& list : equipment->wedges) {
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].group, 5);
    EXPECT_EQ(list[0].adjacentGroup, 0);
  }
  EXPECT_EQ(equipment->groupMap, (std::map<int, int>{{1, 5}, {9, 0}}));
}

TEST_F(Referenced, NamesReplaceDeleteAndUpdate)
{
  host.insMeshRef(reference(true, "ant"));
  host.insMeshRef(reference(true, "ant"));
  EXPECT_EQ(count(), 1);
  // Compared by each existing reference's own key: equipment without an
  // identifier replaces equipment without one.
  host.insMeshRef(reference(false, nullptr));
  host.insMeshRef(reference(false, nullptr));
  EXPECT_EQ(count(), 2);

  // Two references of one name: only the first in list order goes.
  host.getMeshRefList().pushBack(reference(false, "ant"));
  EXPECT_EQ(count(), 3);
  EXPECT_TRUE(host.deleteMeshRef("ant"));
  EXPECT_EQ(count(), 2);
  auto* left = dynamic_cast<QRNMeshRef*>(host.getMeshRefList().back());
  ASSERT_NE(left, nullptr);
  EXPECT_FALSE(left->antenna);
  EXPECT_FALSE(host.deleteMeshRef("none"));

  left->setRotationMatrix(10, 20, 30);
  const std::size_t meshes = left->patchMeshes.size();
  ASSERT_TRUE(host.updateMeshRef("ant", P(1, 2, 3), 0, 0, 0, P(4, 5, 6)));
  EXPECT_TRUE(left->getOrigin() == P(1, 2, 3));
  EXPECT_TRUE(left->secondPoint == P(4, 5, 6));
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      EXPECT_EQ(left->rotation[i][j], i == j ? 1.0 : 0.0);
  EXPECT_EQ(left->patchMeshes.size(), meshes);
  EXPECT_EQ(left->groupMap, (std::map<int, int>{{1, 5}}));
  EXPECT_FALSE(host.updateMeshRef("none", P(), 0, 0, 0, P()));
}

TEST_F(Referenced, RenumberingStopsAtMarks)
{
  host.insGroup(2);
  host.insGroup(3);
  other.changeGroupEquipment(1, 2, &host);
  EXPECT_EQ(patch->getGroup(), 2);
  EXPECT_EQ(first->group, 2);
  EXPECT_EQ(loose->group, -1);
  other.changeGroupEquipment(2, 3, &host);
  // Meshed, so marked by the first call: they stay in group 2.
  EXPECT_EQ(patch->getGroup(), 2);
  EXPECT_EQ(first->group, 2);
  // Group -1 edges move only when -1 is the old group.
  other.changeGroupEquipment(-1, 3, &host);
  EXPECT_EQ(loose->group, 3);

  QRNSkin antenna;
  QRNEdge* e = antenna.insSegment(P(0, 0, 0), P(1, 0, 0), 4);
  antenna.insertNewEntitiesWithoutComputation();
  antenna.changeGroupAntenna(3, &host);
  EXPECT_EQ(e->group, 3);
}

TEST(CompatibleGroups, ByExactMaterial)
{
  QRNSkin skin;
  skin.insGroup(1)->material = "PEC";
  skin.insGroup(2)->material = "pec";
  skin.insGroup(3)->material = "PEC";
  EXPECT_EQ(skin.searchCompatibleGroups("PEC"), (std::vector<int>{1, 3}));
  EXPECT_TRUE(skin.searchCompatibleGroups("glass").empty());
}

}  // namespace
