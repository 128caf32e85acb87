// The skin manager's list and cursor, the whole-skin mesher's result codes,
// the helix insert beside the analytic helix (NumPy) and the disk insert's
// sewing.

#include "MeshingFixture.h"

#include <SkinForge/QRNEdge.h>
#include <SkinForge/QRNMesh1D.h>
#include <SkinForge/QRNMeshSettings.h>
#include <SkinForge/QRNPort.h>
#include <SkinForge/QRNSkinManager.h>

#include <Basics/QRNComputation.h>
#include <TestSupport/RunTool.h>

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace QM = QRN::CompGeom::Mesher;

TEST(FacadeTest, ManagerListAndCursor)
{
  QM::QRNSkinManager manager;
  // Without a preceding getFirstSkin there is no cursor, and the answer is null, both for an empty
  // manager and for one holding three skins.
  EXPECT_EQ(manager.getNextSkin(), nullptr);
  QM::Skin* a = manager.newSkin();
  QM::Skin* b = manager.newSkin(0, nullptr);
  QM::Skin* c = manager.newSkin();
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(manager.getNumSkins(), 3);
  // No cursor yet.
  EXPECT_EQ(manager.getNextSkin(), nullptr);
  EXPECT_EQ(manager.getFirstSkin(), a);
  EXPECT_EQ(manager.getNextSkin(), b);
  // Deleting the skin under the cursor: the walk goes on with the next one.
  manager.deleteSkin(b);
  // b is already deleted here and serves only as an address to look for.
  EXPECT_FALSE(manager.containsSkin(b));
  EXPECT_EQ(manager.getNextSkin(), c);
  EXPECT_EQ(manager.getNextSkin(), nullptr);
  // Once past the end, the walk stays there: a further call gives null again and does not start
  // over.
  EXPECT_EQ(manager.getNextSkin(), nullptr);
  // The first skin under the cursor.
  EXPECT_EQ(manager.getFirstSkin(), a);
  manager.deleteSkin(a);
  EXPECT_EQ(manager.getNextSkin(), c);
  // A skin the manager does not hold changes nothing, cursor included.
  QRNSkin stranger;
  // The stranger lives on the stack, so the manager must find a skin in its own list before it
  // deletes it.
  manager.deleteSkin(&stranger);
  EXPECT_EQ(manager.getNumSkins(), 1);
  EXPECT_EQ(manager.getNextSkin(), nullptr);
  EXPECT_TRUE(manager.containsSkin(c));
  manager.deleteAllSkins();
  EXPECT_EQ(manager.getNumSkins(), 0);
  EXPECT_EQ(manager.getFirstSkin(), nullptr);
  EXPECT_EQ(manager.getNextSkin(), nullptr);
  // Deleting from an already empty manager has to be harmless.
  manager.deleteAllSkins();
}

TEST(FacadeTest, ExportedManagerIsOneObject)
{
  QM::SkinManager* first = getSkinManager();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(getSkinManager(), first);
  QM::Skin* skin = first->newSkin();
  EXPECT_TRUE(first->containsSkin(skin));
  // The object is shared by the whole process, so the skin is removed again. The count of 0 also
  // requires that nothing else has left a skin in it.
  first->deleteSkin(skin);
  EXPECT_EQ(first->getNumSkins(), 0);
}

TEST(FacadeTest, WholeSkinMeshResultCodes)
{
  struct Case
  {
    // The refused rows each go wrong in one respect and name the code for it. Solver names are
    // case-sensitive, and a null name is refused like an unknown one. In the rows below tolerance
    // the radius 1e-7 stays under the length 1e-6, so the length is not also shorter than the
    // wire. A length equal to the radius, 0.001 for both, already gives -9. Group 0 stands for the
    // whole skin.
    const char* name;
    int group;
    const char* solver;
    int type;
    double first, second, radius;
    int code;
  };
  const Case cases[] = {
      {"lower-case solver", 0, "mom", 0, 0.5, 0, 0.01, -2},
      {"no solver", 0, nullptr, 0, 0.5, 0, 0.01, -2},
      {"radius 0", 0, "MoM", 0, 0.5, 0, 0.0, -3},
      {"paver 0", 0, "MoM", 0, 0.0, 0, 0.01, -4},
      {"paver below tolerance", 0, "MoM", 0, 1e-6, 0, 1e-7, -5},
      {"adaptive second 0", 0, "PO", 1, 0.5, 0.0, 0.01, -6},
      {"adaptive below tolerance", 0, "PO", 1, 1e-6, 1.0, 1e-7, -7},
      {"type 3", 0, "GTD", 3, 0.5, 0.1, 0.01, -8},
      {"shorter than the wire", 0, "MoM", 0, 0.001, 0, 0.001, -9},
      {"no such group", 7, "MoM", 0, 0.5, 0, 0.01, -10},
      {"MoM_SMW paver", 0, "MoM_SMW", 0, 0.5, 0, 0.01, 0},
      {"canonical, no length checks", 1, "SBR", 2, 0.0, -1.0, 1.0, 0},
  };
  for (const Case& c : cases) {
    QRNSkin skin;
    MeshingFixture::squareGrid(skin, 1, 1);
    // A port at an end of one of the square's edges, laid on the new mesh.
    QRNPort port;
    port.name = "feed";
    port.kind = 0;
    port.defined = port.connected = true;
    // The port sits on a boundary edge of the patch and has no mesh data yet, so hasMeshData later
    // tells whether the mesher reached the ports.
    port.topologicalObject = skin.getPatch(0)->getBoundary().front();
    port.endSelector = 0;
    port.endValue = 1;
    skin.getPortList().push_back(port);
    // Starting at -1 shows that the mesher writes both counts itself, even when it refuses the
    // call.
    int meshed = -1, failed = -1;
    EXPECT_EQ(skin.mesh()->mesh(c.group, c.solver, c.type, c.first, c.second, c.radius, meshed, failed), c.code)
        << c.name;
    // A refusal must come before anything is changed: the group keeps its element type and the
    // port stays without mesh data.
    if (c.code != 0) {
      EXPECT_EQ(meshed, 0) << c.name;
      EXPECT_EQ(failed, 0) << c.name;
      EXPECT_EQ(skin.getGroup(1)->elementType, 'M') << c.name;
      EXPECT_FALSE(skin.getPortList()[0].hasMeshData) << c.name;
      continue;
    }
    const QRNGroup* g = skin.getGroup(1);
    EXPECT_EQ(g->wireRadius, c.radius) << c.name;
    if (c.type == 0) {
      EXPECT_EQ(g->elementType, 'M') << c.name;
      EXPECT_EQ(meshed, 1) << c.name;
      EXPECT_EQ(failed, 0) << c.name;
      EXPECT_GT(skin.getNumMeshTriangles(0), 0) << c.name;
      EXPECT_TRUE(skin.getPortList()[0].hasMeshData) << c.name;
    } else {
      // Type 2 switches the group to 'S' with canonical settings. Its lengths 0.0 and -1.0 would
      // be refused for the other types but are not looked at here.
      EXPECT_EQ(g->elementType, 'S') << c.name;
      EXPECT_EQ(g->settings.kind, QRNMesh2DSettings::CANONICAL) << c.name;
    }
  }
  // A skin without groups.
  QRNSkin empty;
  EXPECT_EQ(empty.mesh()->getVolumeList(), &empty.getVolumeTable());
  int meshed = -1, failed = -1;
  // With no groups at all, even group 0 finds nothing to mesh and gives the code of a missing
  // group.
  EXPECT_EQ(empty.mesh()->mesh(0, "MoM", 0, 0.5, 0, 0.01, meshed, failed), -10);
  EXPECT_EQ(meshed, 0);
  EXPECT_EQ(failed, 0);
}

TEST(FacadeTest, ThinHelixFollowsTheAnalyticHelix)
{
  const double r = 0.5, pitch = 0.2, turns = 3.0, start = 30.0;
  QRNSkin skin;
  QM::Edge* edge = nullptr;
  // A wire radius of a tenth of the tolerance is too thin for a tube, so the helix comes back as
  // an edge.
  ASSERT_TRUE(skin.geometry()->insertHelix(r, r, turns, pitch, start, 0.1 * skin.getTolerance(), QRNReal3D(),
                                           QRNMatrix3D(), 1, &edge));
  auto* e = dynamic_cast<QRNEdge*>(edge);
  ASSERT_NE(e, nullptr);
  QRNComputation computation;
  // 90 wires over 3 turns are 30 a turn. The curve is open, so it has one vertex more than wires,
  // 91.
  ASSERT_EQ(skin.computeMesh(e, QRNMesh1DSettings().wireNumber(90), computation), 1);
  std::ostringstream input;
  input.precision(17);
  // The script gets the helix on the first line and then one mesh vertex per line.
  input << r << ' ' << pitch << ' ' << start << '\n';
  int points = 0;
  e->meshVertices.forEach([&](QRNMeshVert* v) {
    input << v->coord().x << ' ' << v->coord().y << ' ' << v->coord().z << '\n';
    ++points;
  });
  EXPECT_EQ(points, 91);
  const TestSupport::ToolResult result =
      TestSupport::RunTool({GPR_PYTHON3, std::string(MESHEDIT_TEST_DIR) + "/python/helix_deviation.py"}, input.str());
  ASSERT_EQ(result.status, 0);
  std::istringstream out(result.out);
  // Both start above their limits, which are 0.005 * 0.5 = 0.0025 radially and 0.005 * 0.2 * 3 =
  // 0.003 axially, so a script that prints nothing fails the test.
  double radial = 1.0, axial = 1.0;
  out >> radial >> axial;
  // The curve interpolates about 13 samples a turn.
  EXPECT_LT(radial, 5e-3 * r);
  EXPECT_LT(axial, 5e-3 * pitch * turns);

  // A wire radius equal to the tolerance builds the tube.
  QRNSkin tube;
  // Any non-null address will do and it is never dereferenced: it shows that insertHelix sets the
  // edge to null when it builds a tube.
  QM::Edge* none = reinterpret_cast<QM::Edge*>(&tube);
  ASSERT_TRUE(tube.geometry()->insertHelix(r, r, turns, pitch, start, tube.getTolerance(), QRNReal3D(),
                                           QRNMatrix3D(), 1, &none));
  EXPECT_EQ(none, nullptr);
  EXPECT_GT(tube.getTempPatchList().size(), 0u);
}

namespace {

// Counts the calls and still hands them on to QRNSkin, so the insert runs as it would on a plain
// skin.
struct SewingCounter : QRNSkin
{
  bool sewNewEntities(QRNComputation& progress) override
  {
    ++sewings;
    return QRNSkin::sewNewEntities(progress);
  }
  int sewings = 0;
};

}  // namespace

TEST(FacadeTest, CircleIsSewnEvenWhenTheDiskFails)
{
  for (const double radius : {0.0, 1.0}) {
    SewingCounter skin;
    QM::Patch* disk = skin.geometry()->insCircle(radius, radius, QRNReal3D(), QRNMatrix3D(), 1);
    // Radius 0 gives no disk, yet the sewing has to run exactly once, as it does for radius 1.
    EXPECT_EQ(skin.sewings, 1) << radius;
    EXPECT_EQ(disk != nullptr, radius > 0) << radius;
    if (disk)
      EXPECT_TRUE(skin.getPatchList().contains(dynamic_cast<QRNPatch*>(disk)));
  }
}

// The geometry interface's tilted cone is the skin's own, every argument
// handed on: the same faces as the skin's call, none for a null height.
TEST(FacadeTest, TiltedConeIsTheSkinsOwn)
{
  const QRNMatrix3D identity(1, 0, 0, 0, 1, 0, 0, 0, 1);
  for (const double height : {2.0, 0.0}) {
    QRNSkin direct;
    // The skin's own call sets the expectation, so no number of faces is fixed here. Two separate
    // skins keep one insert from influencing the other; what is compared is the result and the
    // number of new faces.
    const bool expected =
        direct.insTiltedCone(1.0, 0.6, 0.5, 0.3, QRNReal3D(), height, identity, 0.0, 0.2, true, false, 3, false);
    QRNSkin skin;
    EXPECT_EQ(skin.geometry()->insTiltedCone(1.0, 0.6, 0.5, 0.3, QRNReal3D(), height, identity, 0.0, 0.2, true,
                                             false, 3, false),
              expected)
        << height;
    EXPECT_EQ(skin.getTempPatchList().size(), direct.getTempPatchList().size()) << height;
  }
}
