// Construction and destruction of a skin: both constructors build the same
// skin, a destroyed skin releases all it owns (the sanitizer runs see a leak
// or a stale access), and an exception met on the way is reported once.

#include "HostRecorder.h"
#include "SkinFixture.h"

#include <SkinForge/QRNGroup.h>
#include <SkinForge/QRNHarness.h>
#include <SkinForge/QRNLink.h>
#include <SkinForge/QRNLinkManager.h>
#include <SkinForge/QRNMesh.h>
#include <SkinForge/QRNPatchUse.h>
#include <SkinForge/QRNTerminal.h>

#include <gtest/gtest.h>

#include <functional>
#include <list>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Both skins are read through the same table, so a default set by one constructor and not by the
// other fails under the name of its row.
TEST(LifecycleTest, BothConstructorsBuildTheSameSkin)
{
  int ignored = 0;
  QRNSkin plain;
  QRNSkin withArguments(7, &ignored);
  // Every value is read as a double, so flags, counts and lengths fit one table: true reads as 1
  // and an empty list as 0. The comparison is exact, so a default such as 0.2 has to be the very
  // double the literal gives.
  struct Field
  {
    const char* name;
    std::function<double(QRNSkin&)> read;
    double expected;
  };
  const Field fields[] = {
      {"tolerance", [](QRNSkin& s) { return s.getTolerance(); }, 0.001},
      {"mesh tolerance", [](QRNSkin& s) { return s.getMeshTolerance(); }, 1e-5},
      {"elements per patch", [](QRNSkin& s) { return s.maxNumTriPerPatch; }, 100000},
      {"auto-smoothing", [](QRNSkin& s) { return s.autosmoothing; }, 0},
      {"CAD skin", [](QRNSkin& s) { return s.isCADskin(); }, 0},
      {"patch-patch", [](QRNSkin& s) { return s.getPPIntersectionsMode(); }, 1},
      {"patch-edge", [](QRNSkin& s) { return s.getPEIntersectionsMode(); }, 1},
      {"edge-edge", [](QRNSkin& s) { return s.getEEIntersectionsMode(); }, 1},
      {"short edges", [](QRNSkin& s) { return s.getShortEdgeFactor(); }, 0.2},
      {"long edges", [](QRNSkin& s) { return s.getLongEdgeFactor(); }, 1.08},
      {"smoothing", [](QRNSkin& s) { return s.getCleanUpFactor(); }, 1.1},
      {"side smoothing", [](QRNSkin& s) { return s.getSideSmoothing(); }, 0},
      {"ground plane", [](QRNSkin& s) { return s.getGroundFlag(); }, 1},
      {"ground height", [](QRNSkin& s) { return s.getGroundHeight(); }, 0},
      {"nodes", [](QRNSkin& s) { return s.getNodeList().size() + s.getTempNodeList().size(); }, 0},
      {"edges", [](QRNSkin& s) { return s.getEdgeList().size() + s.getTempEdgeList().size(); }, 0},
      {"patches", [](QRNSkin& s) { return s.getPatchList().size() + s.getTempPatchList().size(); }, 0},
      {"groups", [](QRNSkin& s) { return s.getGroupList().size(); }, 0},
      {"antenna", [](QRNSkin& s) { return s.getPortList().size() + s.getLoadList().size(); }, 0},
      {"shells", [](QRNSkin& s) { return s.getShells().size() + s.getNBodies(); }, 0},
      {"checks", [](QRNSkin& s) { return s.getChecksPassed().size() + s.getChecksToRun().size(); }, 0},
      {"grid cells", [](QRNSkin& s) { return s.getCellGrid().cells.size() + s.getBucketGrid().cells.size(); }, 0},
  };
  for (const Field& f : fields) {
    EXPECT_EQ(f.read(plain), f.expected) << f.name;
    EXPECT_EQ(f.read(withArguments), f.expected) << f.name;
  }
  for (QRNSkin* skin : {&plain, &withArguments}) {
    const QRNBox& box = skin->getBox();
    // The empty box is inverted on all three axes, so no point lies in it.
    EXPECT_TRUE(box.min.x > box.max.x && box.min.y > box.max.y && box.min.z > box.max.z);
    QRNMesh* global = skin->getGlobalMesh();
    // Stops the test here on null, as the lines below dereference the mesh.
    ASSERT_NE(global, nullptr);
    EXPECT_EQ(global->getType(), 300000001);
    EXPECT_EQ(global->getGroup(), 0);
    EXPECT_EQ(global->getGroupPointer(), nullptr);
    // The mesh points back to its skin. That is why the last test of this file clears the
    // parameters before it deletes a global mesh by hand.
    EXPECT_EQ(global->getParameters(), skin);
  }
  // A global mesh shared by two skins would be released by both destructors.
  EXPECT_NE(plain.getGlobalMesh(), withArguments.getGlobalMesh());
}

// Sewn and new entities, a meshed patch, a group, shells and bodies, a
// harness, a link, a terminal and every interface object.
TEST(LifecycleTest, AFullSkinGoesWithoutAWord)
{
  // Declared before any skin, so it outlives them all and hears what their destructors report. The
  // inner block destroys a skin that was never filled.
  SkinHost::Recorder host;
  {
    QRNSkin bare;
  }
  // Held by pointer so that the skin can be destroyed in the middle of the test, while the
  // recorder can still be read.
  auto f = std::make_unique<SkinFixture>();
  QRNSkin& skin = f->skin;
  QRNNode* a = f->node(0);
  QRNNode* b = f->node(1);
  QRNNode* c = f->node(1, 1);
  QRNEdge* ab = f->edge(a, b);
  QRNEdge* bc = f->edge(b, c);
  QRNEdge* ca = f->edge(c, a);
  QRNPatch* p = f->square(3, 1.0);
  f->bound(p, {ab, bc, ca});
  skin.insGroup(3);
  const QRNReal3D triangle[3] = {QRNReal3D(0, 0, 0), QRNReal3D(1, 0, 0), QRNReal3D(1, 1, 0)};
  ASSERT_TRUE(skin.addMeshTriangle(p, triangle));
  f->commit();
  // A solid's patches are in no patch list: the skin still frees them.
  std::vector<QRNPatch*> faces;
  for (int k = 0; k < 2; ++k)
    faces.push_back(skin.insPolygon({QRNReal3D(k, 3, 0), QRNReal3D(k + 1, 3, 0), QRNReal3D(k + 1, 4, 0)}, 3));
  ASSERT_NE(skin.insComplexSolid(faces, 3), nullptr);
  // Left waiting for the next sewing.
  QRNEdge* loose = f->edge(f->node(5), f->node(6));
  f->square(4, 2.0);
  skin.insCellNode(QRNReal3D(0.5, 0.5, 0));

  // The two shells start from the two sides of the same patch. The tree is merged before the
  // bodies are rebuilt, and the assertion makes sure that there is a body to release; without one
  // the test would pass without trying that case.
  skin.createShell(p->GetPatchUse(true));
  skin.createShell(p->GetPatchUse(false));
  skin.mergeIntoShellTree();
  skin.rebuildBodys();
  ASSERT_GT(skin.getNBodies(), 0);

  ab->attributeSet().setAttribute(QRNHarness::HARNESS, "1");
  std::list<QRNHarnessTube> tubes;
  // The tube runs along edge ab from node a to node b, so the harness still refers to the skin's
  // topology when the skin goes.
  tubes.emplace_back("tube", nullptr, std::list<QRNTubePart>{QRNTubePart{ab, 0u}}, a, b);
  skin.insHarness(new QRNHarness("cable", tubes));
  QRN::CompGeom::Mesher::Link* link = skin.getLinkManager()->createLink();
  // The link holds one sewn edge and one that still waits, so its release meets both kinds.
  link->addEdge(bc);
  link->addEdge(loose);
  QRN::CompGeom::Mesher::TerminalSet* set = skin.getTerminalList()->addTerminalSet("S", 1);
  set->getTerminal(0u)->add(static_cast<QRN::CompGeom::Mesher::Patch*>(p));
  skin.settings();
  skin.geometry();
  skin.topology();
  skin.mesh();
  skin.antenna();
  // Rules out a faulty set-up as the cause of a message during destruction.
  ASSERT_TRUE(checkTopology(skin));

  f.reset();
  // The recorder has listened since the start, so a message from the set-up fails this as well.
  EXPECT_TRUE(host.messages().empty());
}

// Throws when a terminal tells of a change: clearing the whole mesh, the
// destructor's second step, resets every terminal.
struct ThrowsOnChange : QRN::CompGeom::Mesher::TerminalEventHandler
{
  void handleEvent(Type type) override
  {
    // Other event types return normally; only a change throws.
    if (type == TerminalChanged)
      throw std::runtime_error("stale terminal");
  }
};

TEST(LifecycleTest, AnExceptionOnTheWayIsReportedOnce)
{
  SkinHost::Recorder host;
  ThrowsOnChange handler;
  auto* skin = new QRNSkin;
  QRNTerminalList* list = skin->getTerminalList();
  list->addTerminalSet("S", 2);
  // Attached after the set is added, so the insertion cannot reach the handler and the throw has
  // to come from the destruction.
  list->addEventHandler(&handler);
  // Fetched while the skin lives: the clean-up below needs both pointers after it is gone.
  QRNMesh* global = skin->getGlobalMesh();
  // A destructor is noexcept by default, so an exception that left it would end the whole program.
  // It has to be caught inside and turned into a message.
  EXPECT_NO_THROW(delete skin);
  EXPECT_EQ(host.messages(), std::vector<std::string>{"2:Bad pointers detected while deallocating!"});
  // The releasing ended there: the terminal list and the global mesh are left.
  list->removeEventHandler(&handler);
  list->skin = nullptr;
  delete list;
  global->setParameters(nullptr);
  delete global;
}

}  // namespace
