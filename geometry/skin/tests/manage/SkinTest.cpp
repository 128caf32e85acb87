/*
 * Follows entities through a skin: they are created into temporary lists, merged into the main
 * lists, and then found again by the mesh queries. Group tests show that material and radius are
 * set through the owning skin by group number, and how copying a group differs from assigning one.
 * Other tests cover cell nodes merged by distance, lists of validation categories, and the message
 * and progress callbacks, which are process-wide and therefore reset after use.
 */
#include <SkinForge/QRNEdge.h>
#include <SkinForge/QRNGroup.h>
#include <SkinForge/QRNMesh1D.h>
#include <SkinForge/QRNMesh2D.h>
#include <SkinForge/QRNMeshElem.h>
#include <SkinForge/QRNMeshVert.h>
#include <SkinForge/QRNNode.h>
#include <SkinForge/QRNPatch.h>
#include <SkinForge/QRNSkin.h>

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace {

// Copies a list into a vector in list order, so that a comparison checks the order as well as the
// contents.
template <typename T>
std::vector<T> items(const ListImpl<T>& list)
{
  std::vector<T> out;
  list.forEach([&](T item) { out.push_back(item); });
  return out;
}

TEST(GroupTest, NewGroupCopiesAndAssignment)
{
  QRNSkin skin;
  // Set before the group is built, because the constructor takes its wire radius and its settings
  // length from the skin's mesh tolerance at that moment.
  skin.meshTolerance = 2e-5;
  QRNGroup group(&skin, 12);
  EXPECT_EQ(group.getType(), 300000000);
  EXPECT_STREQ(group.getName(), "Group 12");
  EXPECT_STREQ(group.getMaterial(), "Conductor");
  EXPECT_STREQ(group.getMaterialType(), "CONDUCTOR");
  EXPECT_EQ(group.elementType, 'M');
  EXPECT_EQ(group.getWireRadius(), 2e-5);
  EXPECT_EQ(group.settings.kind, 4);
  EXPECT_EQ(group.settings.length, 2e-5);
  EXPECT_EQ(group.getMesh1D()->getType(), 300000002);
  EXPECT_EQ(dynamic_cast<QRNMesh*>(group.getMesh2D())->getGroup(), 12);

  group.getAttributes().setAttribute("KEY", 1);
  group.state[0] = true;
  group.further[0] = group.further[1] = true;
  group.setName("Hull");
  // The copy constructor carries the number, the name, the state and the first of the further
  // flags, but neither the second one nor the attributes. It also builds new meshes, and the wire
  // mesh points back to the copy and not to the original.
  const QRNGroup copy(group);
  EXPECT_EQ(copy.getId(), 12);
  EXPECT_STREQ(copy.getName(), "Hull");
  EXPECT_TRUE(copy.state[0]);
  EXPECT_TRUE(copy.further[0]);
  EXPECT_FALSE(copy.further[1]);
  // getAttributes() is not a const method, so the const copy needs the cast for this read.
  EXPECT_FALSE(const_cast<QRNGroup&>(copy).getAttributes().hasAttribute("KEY"));
  EXPECT_NE(copy.getWireMesh(), group.getWireMesh());
  EXPECT_NE(copy.getSurfaceMesh(), group.getSurfaceMesh());
  EXPECT_EQ(copy.getWireMesh()->group, &copy);

  // Each group keeps its own meshes: both are freed once (ASan).
  QRNGroup target(&skin, 3);
  QRNMesh1D* ownWires = target.getWireMesh();
  // Assignment differs from copying in one point checked here: the attribute KEY does come along.
  // The target takes number 12 and the name but keeps the mesh object it already had.
  target = group;
  EXPECT_EQ(target.getId(), 12);
  EXPECT_STREQ(target.getName(), "Hull");
  EXPECT_TRUE(target.getAttributes().hasAttribute("KEY"));
  EXPECT_EQ(target.getWireMesh(), ownWires);
}

TEST(GroupTest, MaterialAndRadiusGoThroughTheSkin)
{
  QRNSkin skin;
  QRNGroup* held = skin.insGroup(7);
  QRNGroup* other = skin.insGroup(8);
  ASSERT_NE(held, nullptr);
  // Valid group numbers run from 1 to 127; 0 and 128 give null. Asking for a number already in use
  // returns the existing group, so two groups never share number 7 here.
  EXPECT_EQ(skin.insGroup(7), held);
  EXPECT_EQ(skin.insGroup(0), nullptr);
  EXPECT_EQ(skin.insGroup(128), nullptr);
  EXPECT_EQ(skin.getGroup(7), held);
  EXPECT_EQ(skin.getGroupById(8), other);
  EXPECT_EQ(skin.getGroup(9), nullptr);

  // Goes through the mesher's interface type, so the calls must reach the same group as calls made
  // on the skin's own class.
  QRN::CompGeom::Mesher::Group* face = held;
  face->setMaterial("Copper", "DIELECTRIC");
  EXPECT_STREQ(held->getMaterial(), "Copper");
  EXPECT_STREQ(held->getMaterialType(), "DIELECTRIC");
  EXPECT_STREQ(other->getMaterial(), "Conductor");
  face->setWireRadius(0.25);
  EXPECT_EQ(held->getWireRadius(), 0.25);
  EXPECT_NE(other->getWireRadius(), 0.25);

  // A group the skin does not hold under its number keeps its texts.
  QRNGroup stray(*held);
  stray.name = "stray";
  // The skin looks the group up by its number, and the copy still has number 7. The new text
  // therefore lands in the group the skin holds, while the copy keeps the "Copper" it was made
  // with.
  stray.setMaterial("Iron", "CONDUCTOR");
  EXPECT_STREQ(stray.getMaterial(), "Copper");
  EXPECT_STREQ(held->getMaterial(), "Iron");

  skin.setCADskin(true);
  EXPECT_TRUE(skin.isCADskin());

  // Group 0 cannot be created, so here the number stands for no single group: the material reaches
  // group 8 as well.
  skin.setGroupMaterial(0, "Gold", "CONDUCTOR");
  EXPECT_STREQ(other->getMaterial(), "Gold");
  // Without a skin there is nothing to pass the material to, and the call leaves the default
  // "Conductor" unchanged.
  QRNGroup orphan(nullptr, 1);
  orphan.setMaterial("Lead", "X");
  EXPECT_STREQ(orphan.getMaterial(), "Conductor");
}

TEST(SkinTest, TemporaryListsAndTheirMerge)
{
  QRNSkin skin;
  EXPECT_TRUE(skin.insertNewEntitiesWithoutComputation());  // nothing waiting
  skin.clearTempList();
  EXPECT_TRUE(skin.getNodeList().isEmpty());

  QRNNode* n1 = skin.insNode(QRNReal3D(0, 0, 0));
  QRNNode* n2 = skin.insNode(QRNReal3D(1, 2, 3));
  QRNEdge* e = skin.insEdge(n1, n2);
  QRNPatch* p = skin.insPatch();
  // New nodes go to the front, so the second one comes first. The merge below keeps that order.
  EXPECT_EQ(items(skin.getTempNodeList()), (std::vector<QRN::CompGeom::Mesher::Node*>{n2, n1}));
  ListIteratorImpl<QRNEdge*> walker;
  walker.first(skin.getTempEdgeList());
  EXPECT_EQ(walker.list(), &skin.getTempEdgeList());
  // Merging empties the temporary lists and detaches iterators still standing on them: the
  // walker's list becomes null instead of pointing at a list whose items have moved.
  EXPECT_TRUE(skin.insertNewEntitiesWithoutComputation());
  EXPECT_EQ(walker.list(), nullptr);
  EXPECT_EQ(items(skin.getNodeList()), (std::vector<QRN::CompGeom::Mesher::Node*>{n2, n1}));
  EXPECT_EQ(items(skin.getEdgeList()), std::vector<QRNEdge*>{e});
  EXPECT_EQ(items(skin.getPatchList()), std::vector<QRNPatch*>{p});
  EXPECT_TRUE(skin.getTempNodeList().isEmpty());
  EXPECT_EQ(skin.getBox().max.z, 3.0);

  // Cleared temporary entities are in no list, and still alive.
  QRNNode* loose = skin.insNode(QRNReal3D(5, 5, 5));
  ListIteratorImpl<QRN::CompGeom::Mesher::Node*> it;
  ASSERT_TRUE(it.first(skin.getTempNodeList()));
  skin.clearTempList();
  EXPECT_EQ(it.list(), nullptr);
  EXPECT_FALSE(skin.getNodeList().contains(loose));
  EXPECT_EQ(loose->getCoord().x, 5.0);
  // Clearing the temporary list drops the entry but not the node. As no list of the skin holds it
  // any more, the test has to delete it.
  delete loose;
}

TEST(SkinTest, CellNodesWithinTheTolerance)
{
  QRNSkin skin;
  skin.tolerance = 0.01;
  QRNNode* a = skin.insCellNode(QRNReal3D(1, 1, 1));
  // The offsets 0.005, 0 and 0.005 give a distance of about 0.0071, below the tolerance 0.01, so
  // the existing node is returned. The next point is off by 0.01 on two axes, about 0.0141 away,
  // and gets a node of its own.
  EXPECT_EQ(skin.insCellNode(1.005, 1.0, 0.995), a);
  // Each coordinate within the tolerance but the distance not below it.
  QRNNode* b = skin.insCellNode(QRNReal3D(1.01, 1.01, 1.0));
  EXPECT_NE(b, a);
  EXPECT_EQ(skin.getCellNodeList().front(), b);
  EXPECT_EQ(skin.getCellNodeList().size(), 2u);
  // Cell nodes live in a separate list and do not appear among the skin's nodes, yet they do
  // extend its box. The upper x is exactly 1.01, without a margin.
  EXPECT_TRUE(skin.getNodeList().isEmpty());
  EXPECT_EQ(skin.getBox().max.x, 1.01);
}

// A list of categories leaves the sets as one call a category does, whatever
// the list's order and whatever the sets held.
TEST(SkinTest, CheckListsInvalidateAsSingleCategories)
{
  struct Case
  {
    std::vector<int> passed, toRun;
    std::initializer_list<int> listed;
  };
  // In the third case 2 and 14 leave the passed set, 6 and 17 stay, and the set to run grows from
  // 1, 3, 5 to 1 to 5, 8 and 10 to 14. The fourth lists categories out of order with 12 twice, and
  // the last has an empty list, which must change nothing.
  const std::vector<Case> cases = {
      {{}, {}, {1, 2, 4, 5, 8, 10, 11, 12, 13, 14}},
      {{}, {3, 7, 9, 18}, {1, 2, 4, 5, 6, 8, 10, 11, 12, 13, 14}},
      {{2, 6, 14, 17}, {1, 3, 5}, {1, 2, 4, 5, 8, 10, 11, 12, 13, 14}},
      {{4, 12}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18}, {14, 4, 12, 1, 12}},
      {{1}, {18}, {}},
  };
  for (const Case& c : cases) {
    QRNSkin merged, single;
    // Both skins get the same starting sets by the same calls, so a difference afterwards can only
    // come from the way the list was invalidated.
    for (QRNSkin* skin : {&merged, &single}) {
      for (int category : c.toRun)
        skin->invalidateCheck(category);
      for (int category : c.passed)
        skin->markCheckPassed(category);
    }
    merged.invalidateChecks(c.listed);
    for (int category : c.listed)
      single.invalidateCheck(category);
    EXPECT_EQ(merged.getChecksToRun(), single.getChecksToRun());
    EXPECT_EQ(merged.getChecksPassed(), single.getChecksPassed());
  }
}

TEST(SkinTest, MeshQueriesChecksAndCallbacks)
{
  QRNSkin skin;
  EXPECT_EQ(skin.getGlobalMesh()->getType(), 300000001);
  EXPECT_EQ(skin.getGlobalMesh()->getParameters(), &skin);
  QRNGroup* group = skin.insGroup(2);
  QRNPatch* patch = skin.insPatch();
  patch->setGroup(2);
  QRNNode* n = skin.insNode(QRNReal3D());
  QRNEdge* edge = skin.insEdge(n, n);
  skin.insertNewEntitiesWithoutComputation();

  QRNMesh2D* surface = patch->mesh;
  QRNMeshVert* v[3];
  for (int i = 0; i < 3; ++i)
    v[i] = surface->insVert(QRNReal3D(i, i % 2, 0), false);
  QRNMeshElem* onPatch = surface->insTri(v[0], v[1], v[2]);
  QRNMesh2D* free2D = group->getSurfaceMesh();
  QRNMeshVert* w[3];
  for (int i = 0; i < 3; ++i)
    w[i] = free2D->insVert(QRNReal3D(i, 0, i % 2), false);
  QRNMeshElem* loose = free2D->insTri(w[0], w[1], w[2]);
  QRNMeshVert* a = edge->mesh->insVert(QRNReal3D(), false);
  QRNMeshVert* b = edge->mesh->insVert(QRNReal3D(1, 0, 0), false);
  edge->mesh->insWire(a, b);

  // Group 0 asks for elements of all groups: one triangle on the patch and one in the group's free
  // mesh.
  EXPECT_EQ(skin.getMeshElements(0).size(), 2u);
  // The patch mesh takes the patch's group, the free mesh its group's; a
  // group's own elements come first within its letter.
  EXPECT_EQ(skin.getMeshElements(2), (std::vector<QRNMeshElem*>{loose, onPatch}));
  // The patch's elements follow its group at query time: the same triangle is now found under 3
  // without being meshed again.
  patch->setGroup(3);
  EXPECT_EQ(skin.getMeshElements(3), std::vector<QRNMeshElem*>{onPatch});
  EXPECT_EQ(skin.getMeshWires(0).size(), 1u);
  EXPECT_TRUE(skin.getMeshWires(2).empty());

  skin.markCheckPassed(10);
  skin.invalidateCheck(10);
  EXPECT_EQ(skin.getChecksToRun().count(10), 1u);
  EXPECT_EQ(skin.getChecksPassed().count(10), 0u);

  // With no callback set, the message call returns true. Once one is set, its own return value is
  // passed on, as the false further down shows.
  EXPECT_TRUE(QRNSkin::Message("no host", QRNSkin::MESSAGE_ERROR));
  // Static, because the callback is a plain function pointer: a lambda can only convert to one if
  // it captures nothing.
  static std::string heard;
  QRNSkin::setMessageCB([](const char* text, QRNSkin::MessageType type) {
    heard = std::string(text) + "/" + std::to_string(type);
    return false;
  });
  EXPECT_FALSE(QRNSkin::Message("Invalid curve bounding box.", QRNSkin::MESSAGE_WARNING));
  EXPECT_EQ(heard, "Invalid curve bounding box./5");
  // Callbacks belong to the class and not to a skin, so one left in place would still be called by
  // later tests in this process.
  QRNSkin::setMessageCB(nullptr);

  QRNSkin::showProgress(50);  // a no-op until set
  static int last = -1;
  QRNSkin::setProgressCB([](int percent) { last = percent; });
  QRNSkin::showProgress(90);
  EXPECT_EQ(last, 90);
  QRNSkin::setProgressCB(nullptr);
  QRNSkin::showProgress(10);
  EXPECT_EQ(last, 90);
}

}  // namespace
