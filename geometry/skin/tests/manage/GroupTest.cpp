/*
 * Creates, deletes, changes and queries the numbered groups of a skin, and checks what each call
 * returns and which checks it puts back on the skin's list. Patches, edges, canonical objects and
 * solids only carry a group number, so whether a group is empty is found by searching for that
 * number, and in the group's own wire mesh. Patches and edges have to be committed before that
 * search sees them. The selections go further: they also reach edges and nodes through the patches
 * they bound.
 */
#include "SkinFixture.h"

#include <SkinForge/QRNGroup.h>
#include <SkinForge/QRNMesh1D.h>
#include <SkinForge/QRNMesh2D.h>
#include <SkinForge/QRNMeshCanonicalSphere.h>
#include <SkinForge/QRNMeshVert.h>
#include <SkinForge/QRNSkin.h>
#include <SkinForge/QRNSkinSolid.h>

#include <gtest/gtest.h>

#include <functional>

#include <set>
#include <vector>

namespace {

// Reads the ids in list order without sorting, so comparing the result tests the order as well as
// the membership.
std::vector<int> numbers(QRNSkin& skin)
{
  std::vector<int> out;
  for (QRNGroup* g : listItems(skin.getGroupList()))
    out.push_back(g->getId());
  return out;
}

TEST(GroupTest, InsertionKeepsTheListInNumberOrder)
{
  QRNSkin skin;
  // Numbers outside 1 to 127 are refused here, not folded into the range as they are for patches.
  for (int outside : {0, 128, -1})
    EXPECT_EQ(skin.insGroup(outside), nullptr) << outside;
  EXPECT_TRUE(skin.getGroupList().isEmpty());
  QRNGroup* five = skin.insGroup(5);
  skin.insGroup(3);
  EXPECT_EQ(numbers(skin), (std::vector<int>{3, 5}));
  EXPECT_EQ(skin.insGroup(5), five);
  skin.insGroup(4);
  skin.insGroup(127);
  skin.insGroup(1);
  EXPECT_EQ(numbers(skin), (std::vector<int>{1, 3, 4, 5, 127}));
  EXPECT_EQ(skin.getGroup(5), five);
  EXPECT_EQ(skin.getGroup(2), nullptr);
  EXPECT_EQ(skin.insertGroup(4), skin.getGroupById(4));
  EXPECT_EQ(skin.insertGroup(200), nullptr);
  EXPECT_EQ(five->getWireRadius(), skin.getMeshTolerance());
}

TEST(GroupTest, DeletingOnlyAnEmptyGroup)
{
  SkinFixture f;
  QRNSkin& skin = f.skin;
  QRNGroup* three = skin.insGroup(3);
  skin.insGroup(4);
  QRNPatch* p = f.patch(3);
  // Newly inserted entities are not searched.
  EXPECT_TRUE(skin.groupIsEmpty(3));
  f.commit();
  EXPECT_FALSE(skin.groupIsEmpty(3));
  EXPECT_FALSE(skin.deleteGroup(3));
  EXPECT_EQ(skin.getGroup(3), three);
  EXPECT_TRUE(skin.getChecksToRun().empty());

  // Unlinked before it is freed, so that the next emptiness search does not read a freed patch.
  skin.getPatchList().remove(p);
  delete p;
  EXPECT_TRUE(skin.deleteGroup(3));
  EXPECT_EQ(skin.getGroup(3), nullptr);
  EXPECT_EQ(numbers(skin), std::vector<int>{4});
  EXPECT_EQ(skin.getChecksToRun(), std::set<int>{1});
  // The new group under the old number starts from the defaults and takes its place before 4.
  QRNGroup* fresh = skin.insGroup(3);
  EXPECT_EQ(fresh->getMaterialType(), std::string("CONDUCTOR"));
  EXPECT_EQ(numbers(skin), (std::vector<int>{3, 4}));

  // A group that does not exist, or number 0, is not deleted.
  EXPECT_FALSE(skin.deleteGroup(9));
  EXPECT_FALSE(skin.deleteGroup(0));

  // A free edge of the group, or a wire of its own mesh, keeps it.
  QRNEdge* e = f.edge(f.node(0), f.node(1));
  e->group = 4;
  f.commit();
  EXPECT_FALSE(skin.deleteGroup(4));
  e->group = 0;
  EXPECT_TRUE(skin.groupIsEmpty(4));
  QRNMesh1D* wires = skin.getGroup(4)->getWireMesh();
  QRNMeshVert* a = wires->insVert(QRNReal3D(0, 0, 0), false);
  QRNMeshVert* b = wires->insVert(QRNReal3D(1, 0, 0), false);
  wires->insWire(a, b);
  EXPECT_FALSE(skin.groupIsEmpty(4));
  // A number without a group counts as empty, although deleteGroup(9) gave false above: empty does
  // not mean there was something to delete.
  EXPECT_TRUE(skin.groupIsEmpty(-2));

  // A canonical object or a skin solid of the group keeps it too.
  skin.insGroup(5);
  skin.insGroup(6);
  auto* sphere = new QRNMeshCanonicalSphere(&skin);
  sphere->setGroup(5);
  skin.addMeshCanonicalObject(sphere);
  EXPECT_FALSE(skin.deleteGroup(5));
  auto* solid = new QRNSkinSolid(&skin);
  solid->setGroup(6);
  skin.getSolidList().pushBack(solid);
  EXPECT_FALSE(skin.deleteGroup(6));
  // Both objects stay in the skin; the new number alone releases groups 5 and 6.
  sphere->setGroup(7);
  solid->setGroup(7);
  EXPECT_TRUE(skin.deleteGroup(5));
  EXPECT_TRUE(skin.deleteGroup(6));
}

TEST(GroupTest, SettersActOnMatchingGroupsOnly)
{
  QRNSkin skin;
  QRNGroup* two = skin.insGroup(2);
  QRNGroup* six = skin.insGroup(6);

  // Number 0 is every group and gives null.
  EXPECT_EQ(skin.setGroupType(0, 'x'), nullptr);
  EXPECT_EQ(two->elementType, 'x');
  EXPECT_EQ(six->elementType, 'x');
  EXPECT_EQ(skin.getChecksToRun(), (std::set<int>{1, 8, 15}));

  struct Case
  {
    const char* name;
    // Called inside the loop, after the checks are marked passed, so each row acts on the state
    // the rows before it left.
    std::function<QRNGroup*()> set;
    std::set<int> invalidated;
  };
  // Type and radius are compared with the old value, and setting the same one invalidates nothing.
  // The material setter puts back checks 1 and 7 even when nothing changes. The first row needs
  // the 'x' set above.
  const Case cases[] = {
      {"same type", [&] { return skin.setGroupType(6, 'x'); }, {}},
      {"new type", [&] { return skin.setGroupType(6, 'P'); }, {1, 8, 15}},
      {"same radius", [&] { return skin.setGroupWireRadius(6, six->wireRadius); }, {}},
      {"new radius", [&] { return skin.setGroupWireRadius(6, 0.01); }, {9}},
      {"unchanged material", [&] { return skin.setGroupMaterial(6, "Conductor", "CONDUCTOR"); }, {1, 7}},
      {"step", [&] { return skin.setGroupStep(6, 0.2); }, {}},
      {"name", [&] { return skin.setGroupName(6, "Mast"); }, {}},
  };
  for (const Case& c : cases) {
    // With all 18 checks marked passed, whatever is on the list afterwards comes from this one
    // setter.
    skin.invalidateAllChecks();
    for (int n = 1; n <= 18; ++n)
      skin.markCheckPassed(n);
    EXPECT_EQ(c.set(), six) << c.name;
    EXPECT_EQ(skin.getChecksToRun(), c.invalidated) << c.name;
  }
  EXPECT_EQ(six->elementType, 'P');
  EXPECT_EQ(six->wireRadius, 0.01);
  EXPECT_EQ(six->settings.length, 0.2);
  EXPECT_EQ(six->name, "Mast");
  EXPECT_EQ(two->elementType, 'x');
  EXPECT_EQ(two->name, "Group 2");

  // A number no group has: nothing changes, nothing is made.
  EXPECT_EQ(skin.setGroupType(9, 'G'), nullptr);
  EXPECT_EQ(skin.setGroupMaterial(9, "Iron", "CONDUCTOR"), nullptr);
  EXPECT_EQ(skin.setGroupWireRadius(9, 1.0), nullptr);
  EXPECT_EQ(skin.setGroupName(9, "None"), nullptr);
  EXPECT_EQ(skin.setGroupStep(9, 1.0), nullptr);
  EXPECT_EQ(numbers(skin), (std::vector<int>{2, 6}));

  // A quadrilateral in group 2's mesh and one in a patch's mesh: cut only when asked.
  SkinFixture f;
  QRNGroup* three = f.skin.insGroup(3);
  QRNPatch* patch = f.square(3, 1.0);
  f.commit();
  for (QRNMesh2D* mesh : {three->getSurfaceMesh(), patch->mesh}) {
    ASSERT_NE(mesh, nullptr);
    mesh->insQuad(mesh->insVert(QRNReal3D(0, 0, 0), false), mesh->insVert(QRNReal3D(1, 0, 0), false),
                  mesh->insVert(QRNReal3D(1, 1, 0), false), mesh->insVert(QRNReal3D(0, 1, 0), false));
  }
  // The order matters: the quadrilaterals must outlive the first pass to be cut in the second.
  // Each then turns into two triangles, so the counts go from 1 and 0 to 0 and 2.
  for (const bool split : {false, true}) {
    f.skin.setAllGroupTypes(split ? 'P' : 'S', split);
    EXPECT_EQ(three->elementType, split ? 'P' : 'S');
    for (QRNMesh2D* mesh : {three->getSurfaceMesh(), patch->mesh}) {
      EXPECT_EQ(mesh->numQuadrilaterals, split ? 0 : 1) << split;
      EXPECT_EQ(mesh->numTriangles, split ? 2 : 0) << split;
    }
  }

  skin.setAllGroupTypes('G', false);
  EXPECT_EQ(two->elementType, 'G');
  EXPECT_EQ(six->elementType, 'G');
  // Number 0 again means every group, and a null type reads back as an empty string, not as the
  // earlier CONDUCTOR.
  skin.setGroupMaterial(0, "Gold", nullptr);
  EXPECT_STREQ(two->getMaterial(), "Gold");
  EXPECT_STREQ(six->getMaterialType(), "");
}

// Patches p3 (group 3) and p5; a boundary edge of p3; free edges of groups
// 3 and 0.
struct SelectionFixture : SkinFixture
{
  // Members are initialised in this order, so the nodes exist before the edges that join them.
  QRNPatch* p3 = patch(3);
  QRNPatch* p5 = patch(5);
  QRNNode* n[6] = {node(0), node(1), node(2), node(3), node(4), node(5)};
  QRNEdge* boundary = edge(n[0], n[1]);
  QRNEdge* free3 = edge(n[2], n[3]);
  QRNEdge* free0 = edge(n[4], n[5]);
  SelectionFixture()
  {
    // With -1 the edge has no group of its own and can be selected by number only through p3.
    boundary->group = -1;
    boundary->insIncPatch(p3);
    n[0]->insIncPatch(p3);
    n[1]->insIncPatch(p3);
    free3->group = 3;
    free0->group = 0;
    commit();
  }
};

TEST(GroupTest, SelectionsByGroup)
{
  SelectionFixture f;
  QRNSkin& skin = f.skin;
  // An empty selection means everything, while {0} is a real selection that no patch matches.
  EXPECT_EQ(skin.getPatchesOfGroup({}), listItems(skin.getPatchList()));
  EXPECT_EQ(skin.getPatchesOfGroup({3}), std::vector<QRNPatch*>{f.p3});
  EXPECT_EQ(skin.getPatchesOfGroup({0}), std::vector<QRNPatch*>{});
  EXPECT_EQ(skin.getPatchesOfGroup({5, 3}).size(), 2u);

  EXPECT_EQ(skin.getEdgesOfGroup({}), listItems(skin.getEdgeList()));
  // boundary comes in through p3 despite its own -1, free3 through its own number. The set
  // compares without regard to order, and the size then rules out duplicates.
  const std::vector<QRNEdge*> edges3 = skin.getEdgesOfGroup({3});
  EXPECT_EQ(std::set<QRNEdge*>(edges3.begin(), edges3.end()), (std::set<QRNEdge*>{f.boundary, f.free3}));
  EXPECT_EQ(edges3.size(), 2u);
  EXPECT_EQ(skin.getEdgesOfGroup({5}), std::vector<QRNEdge*>{});

  // No patch has group 0: the nodes of the free edges of group 0.
  const std::vector<QRNNode*> nodes0 = skin.getNodesOfGroup({0});
  EXPECT_EQ(std::set<QRNNode*>(nodes0.begin(), nodes0.end()), (std::set<QRNNode*>{f.n[4], f.n[5]}));
  const std::vector<QRNNode*> nodes3 = skin.getNodesOfGroup({3});
  EXPECT_EQ(std::set<QRNNode*>(nodes3.begin(), nodes3.end()),
            (std::set<QRNNode*>{f.n[0], f.n[1], f.n[2], f.n[3]}));
  EXPECT_EQ(nodes3.size(), 4u);
  EXPECT_EQ(skin.getNodesOfGroup({}).size(), 6u);
}

TEST(GroupTest, IncidenceRelationsOfANode)
{
  SelectionFixture f;
  std::vector<QRNEdge*> edges{f.free0};
  std::vector<QRNPatch*> patches;
  EXPECT_EQ(f.skin.getIncidenceRelations(static_cast<QRNNode*>(nullptr), edges, patches), 0);
  EXPECT_EQ(edges, std::vector<QRNEdge*>{f.free0});
  QRNEdge* second = f.edge(f.n[0], f.n[2]);
  // The result counts what this call appended, two edges and one patch, not the free0 that was
  // there before. second is found although it was never committed.
  EXPECT_EQ(f.skin.getIncidenceRelations(f.n[0], edges, patches), 3);
  EXPECT_EQ(edges.size(), 3u);
  EXPECT_EQ(edges.front(), f.free0);  // appended, not cleared
  EXPECT_EQ(std::set<QRNEdge*>(edges.begin() + 1, edges.end()), (std::set<QRNEdge*>{f.boundary, second}));
  EXPECT_EQ(patches, std::vector<QRNPatch*>{f.p3});
}

}  // namespace
