// Mesh references: the placement beside SciPy's rotations, the skin-file
// record, the port and load lists, the visibility helpers and the release
// of what the reference owns.

#include "MemoryFile.h"
#include "MeshRefProbe.h"
#include "MessageRecorder.h"

#include <SkinForge/QRNGroup.h>
#include <SkinForge/QRNMesh1D.h>
#include <SkinForge/QRNMesh2D.h>
#include <SkinForge/QRNMesh2DCell.h>
#include <SkinForge/QRNMeshCanonicalSphere.h>
#include <SkinForge/QRNMeshElem.h>
#include <SkinForge/QRNMeshVert.h>
#include <SkinForge/QRNMeshWire.h>
#include <SkinForge/QRNSkin.h>
#include <TestSupport/RunTool.h>

#include <gtest/gtest.h>

#include <random>
#include <sstream>

namespace {

TEST(MeshRefTest, RotationAndAxisAnglesMatchSciPy)
{
  QRNSkinParameters record;
  TestMeshRef ref(&record);
  // A fixed seed gives the same twelve cases in each run.
  std::mt19937 random(127);
  std::uniform_real_distribution<double> angle(-180.0, 180.0);
  std::vector<std::array<double, 3>> cases;
  std::ostringstream input;
  for (int k = 0; k < 12; ++k) {
    // The second angle is halved to stay within -90 and 90. A braced list is evaluated left to
    // right, so the draws reach the three angles in a fixed order.
    cases.push_back({angle(random), angle(random) / 2.0, angle(random)});
    // The stream writes six significant digits: 123.456789 goes out as 123.457. The rounding is
    // far above the 1e-14 allowed below, which is why the cases are replaced by what the text
    // says.
    input << cases.back()[0] << ' ' << cases.back()[1] << ' ' << cases.back()[2] << '\n';
  }
  // The same text the script reads, so both sides start from equal angles.
  std::istringstream echo(input.str());
  for (auto& c : cases)
    echo >> c[0] >> c[1] >> c[2];
  const TestSupport::ToolResult scipy =
      TestSupport::RunTool({GPR_PYTHON3, std::string(SKIN_TEST_DIR) + "/python/antenna_rotation.py"}, input.str());
  ASSERT_EQ(scipy.status, 0);
  std::istringstream out(scipy.out);
  // The script's output is read strictly in sequence: nine matrix entries row by row, then four
  // angles, so 13 numbers for each case. Reading one too few would shift all later cases.
  for (const auto& c : cases) {
    ref.setRotationMatrix(c[0], c[1], c[2]);
    // The angles must come back exactly as given, neither rounded nor brought into another range.
    EXPECT_EQ(ref.getAngles()[0], c[0]);
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) {
        // If the output ends early the extraction leaves 0 here, and the comparison is made
        // against that.
        double expected = 0;
        out >> expected;
        EXPECT_NEAR(ref.rotation[i][j], expected, 1e-14) << c[0] << ' ' << c[1] << ' ' << c[2];
      }
    double t[4];
    ref.rotAntennaFromMatrix(t[0], t[1], t[2], t[3]);
    for (double v : t) {
      double expected = 0;
      out >> expected;
      EXPECT_NEAR(v, expected, 1e-9);
    }
  }
}

TEST(MeshRefTest, PlacementCases)
{
  QRNSkinParameters record;
  struct Case
  {
    double a, b, c;
    QRNReal3D model, placed;
  };
  const QRNReal3D origin(1, 2, 3);
  const Case cases[] = {
      {0, 0, 0, {4, 5, 6}, {5, 7, 9}},   // identity: only the origin is added
      {90, 0, 0, {1, 0, 0}, {1, 1, 3}},  // x -> (0, -1, 0)
      {0, 0, 90, {0, 1, 0}, {1, 2, 4}},  // y -> (0, 0, 1)
      {0, 90, 0, {1, 0, 0}, {1, 2, 4}},  // about y by -90: x -> (0, 0, 1)
  };
  // Each expected point is the rotated model point plus the origin: in the second row (0, -1, 0) +
  // (1, 2, 3) = (1, 1, 3).
  for (const Case& c : cases) {
    TestMeshRef ref(&record, origin, c.a, c.b, c.c);
    const QRNReal3D p = ref.transformModelPointToSpace(c.model);
    // The cosine of 90 degrees comes out near 6e-17 in doubles, not 0, hence a small tolerance in
    // place of equality.
    EXPECT_NEAR((p - c.placed).norm(), 0.0, 1e-15) << c.a << ' ' << c.b << ' ' << c.c;
  }
  // Without a rotation the local z axis points up, so theta is 0, and the local x axis lies at
  // theta 90, phi 0. At the pole phi has no meaning of its own; the test pins it to 0.
  TestMeshRef ref(&record);
  double thetaZ, phiZ, thetaX, phiX;
  ref.rotAntennaFromMatrix(thetaZ, phiZ, thetaX, phiX);
  EXPECT_EQ(thetaZ, 0.0);
  EXPECT_EQ(phiZ, 0.0);
  EXPECT_EQ(thetaX, 90.0);
  EXPECT_EQ(phiX, 0.0);
}

TEST(MeshRefTest, RecordWithGroupMapAndAttributes)
{
  QRNSkinParameters record;
  TestMeshRef ref(&record, QRNReal3D(0.1, -2, 3), 30, 0, -45);
  // Coordinates carry 30 significant digits, so 0.1 appears as the double nearest to it and can be
  // read back without loss. An empty group map is still written, as the count 0.
  EXPECT_EQ(writtenBy([&](std::FILE* f) { ref.saveMeshRef(f); }),
            "M: (0.100000000000000005551115123126,-2,3),(30,0,-45)\n\t0\n A:\n");
  // The pairs are given with 7 first but written with 2 first: the record orders them by their
  // first number, after a line with the count.
  ref.groupMap = {{7, 1}, {2, 5}};
  ref.getAttributes().setAttribute("NAME", "dipole");
  EXPECT_EQ(writtenBy([&](std::FILE* f) { ref.saveMeshRef(f); }),
            "M: (0.100000000000000005551115123126,-2,3),(30,0,-45)\n\t2\n\t2,5\n\t7,1\n A:\"NAME\"=\"dipole\"\n");
}

TEST(MeshRefTest, PortAndLoadNamesAreUnique)
{
  SkinMessages::Recorder messages;
  QRNSkinParameters record;
  TestMeshRef ref(&record);
  QRNPort feed;
  feed.name = "feed";
  feed.value = 1;
  ref.addPort(feed);
  feed.value = 2;
  // Same name, other value: the port is refused and the first one stays, which the value 1 read
  // back below confirms.
  ref.addPort(feed);
  QRNPort other;
  other.name = "Feed";
  // Names are compared with case, so "Feed" is accepted beside "feed" and the list ends with two
  // ports.
  ref.addPort(other);
  QRNLoad load;
  load.name = "R1";
  ref.addLoad(load);
  ref.addLoad(load);
  ASSERT_EQ(ref.getPortList().size(), 2u);
  EXPECT_EQ(ref.getPort("feed").value, 1);
  EXPECT_EQ(ref.getLoadList().size(), 1u);
  EXPECT_EQ(messages.texts(), (std::vector<std::string>{"2:A port with the same name already exist in this antenna",
                                                        "2:A load with the same name already exist in this antenna"}));
  // Unknown names give new records.
  EXPECT_TRUE(ref.getPort("nope").name.empty());
  // The -1 marks a record that stands for no stored port, so callers can tell a miss without a
  // null pointer.
  EXPECT_EQ(ref.getPort("nope").kind, -1);
  EXPECT_EQ(ref.getLoad("nope").valueType, -1);
}

// Two wire meshes (groups 5 and 4), one patch mesh without a group, a canonical sphere.
class MeshRefContents : public testing::Test
{
protected:
  void SetUp() override
  {
    // Held by a raw pointer because one test deletes the reference itself to watch what it
    // releases.
    ref = new TestMeshRef(&skin);
    for (int g : {5, 4}) {
      groups.push_back(std::make_unique<QRNGroup>(&skin, g));
      auto* wires = new QRNMesh1D(groups.back().get(), &skin);
      QRNMeshVert* a = wires->insVert(QRNReal3D(g, 0, 0), false);
      QRNMeshVert* b = wires->insVert(QRNReal3D(g, 1, 0), false);
      // wire[0] belongs to group 5 and wire[1] to group 4, following the order of the loop.
      wire[g == 5 ? 0 : 1] = wires->insWire(a, b);
      ref->edgeMeshes.pushBack(wires);
    }
    auto* surface = new QRNMesh2D(static_cast<QRNGroup*>(nullptr), &skin);
    QRNMeshVert* p = surface->insVert(QRNReal3D(0, 0, 0), false);
    QRNMeshVert* q = surface->insVert(QRNReal3D(1, 0, 0), false);
    QRNMeshVert* r = surface->insVert(QRNReal3D(0, 1, 0), false);
    element = surface->insTri(p, q, r);
    ref->patchMeshes.pushBack(surface);
    sphere = new QRNMeshCanonicalSphere(&skin, 1.0, QRNReal3D(0, 0, 5), 0, false, 0.5);
    ref->canonicalObjects.pushBack(sphere);
  }
  void TearDown() override
  {
    // The meshes were built with pointers to the groups, so the reference that holds them goes
    // first. A test that has already deleted it sets ref to null, and deleting null does nothing.
    delete ref;
    groups.clear();
  }

  // Declared first, so it is destroyed last, after the members that were built with its address.
  QRNSkin skin;
  std::vector<std::unique_ptr<QRNGroup>> groups;
  TestMeshRef* ref = nullptr;
  QRNMeshWire* wire[2] = {nullptr, nullptr};
  QRNMeshElem* element = nullptr;
  QRNMeshCanonicalSphere* sphere = nullptr;
};

TEST_F(MeshRefContents, AddToVectorTakesTheGroupAndTheUngrouped)
{
  std::vector<QRNMeshWire*> wires;
  std::vector<QRNMeshElem*> elements;
  EXPECT_EQ(ref->addToVector(5, wires, elements), 1);
  EXPECT_EQ(wires, std::vector<QRNMeshWire*>{wire[0]});
  EXPECT_EQ(elements, std::vector<QRNMeshElem*>{element});
  // The vectors are appended to, not cleared. The patch mesh has no group and is taken on both
  // calls, so its one element is listed twice at the end.
  ref->addToVector(4, wires, elements);
  EXPECT_EQ(wires, (std::vector<QRNMeshWire*>{wire[0], wire[1]}));
  EXPECT_EQ(elements.size(), 2u);
}

// Counts the refreshes of a cell's drawing cache.
struct RefreshTally : QRNMesh2DCellCaching
{
  explicit RefreshTally(int* counter) : count(counter) {}
  // The weights make one number tell both facts: a refresh with true adds 1, one with false adds
  // 100.
  void refresh(bool flag) override { *count += flag ? 1 : 100; }
  int* count;
};

TEST_F(MeshRefContents, VisibilityAndSelection)
{
  QRNMesh2D* surface = element->mesh;
  // The cells have to exist first, since the tally is hung on the root cell.
  ASSERT_TRUE(surface->createCells());
  int refreshed = 0;
  surface->cellRoot->caching = new RefreshTally(&refreshed);
  EXPECT_TRUE(ref->setVisible(false));
  EXPECT_EQ(refreshed, 1);
  EXPECT_FALSE(wire[0]->isVisible());
  EXPECT_FALSE(wire[1]->isVisible());
  EXPECT_FALSE(element->isVisible());
  EXPECT_FALSE(sphere->isVisible());
  ref->allVisible();
  EXPECT_TRUE(wire[1]->isVisible() && element->isVisible() && sphere->isVisible());

  // The list holds the objects whose selection flag is set, so it is empty while nothing is
  // selected.
  EXPECT_TRUE(ref->unSelected().empty());
  sphere->setSelected(true);
  wire[1]->setSelected(true);
  element->setSelected(true);
  // Patch meshes first, then edge meshes, then canonical objects; flags kept.
  EXPECT_EQ(ref->unSelected(), (std::list<QRNObject*>{element, wire[1], sphere}));
  EXPECT_TRUE(element->isSelected());
  // Since the check for 1 there was exactly one more refresh, again with true; one with false
  // would have brought the tally to 101.
  EXPECT_EQ(refreshed, 2);
}

TEST_F(MeshRefContents, AForeignEntryIsReportedAndTheRestReleased)
{
  SkinMessages::Recorder messages;
  // This object lives on the stack, so the reference must leave it alone when it finds that the
  // entry is not a mesh; deleting it would be undefined behaviour.
  QRNMeshWedge notAMesh(&skin);
  ref->edgeMeshes.pushBack(&notAMesh);
  delete ref;
  // Keeps TearDown from deleting the reference a second time.
  ref = nullptr;
  // The meshes and the sphere went (the sanitizer runs see any leak).
  EXPECT_EQ(messages.texts(), std::vector<std::string>{"2:Bad pointers detected while deallocating!"});
}

TEST(MeshRefTest, SkinRegistersReferences)
{
  QRNSkin skin;
  skin.insMeshRef(new TestMeshRef(&skin));
  // A null reference is ignored and adds no entry, so the count stays at 1.
  skin.insMeshRef(nullptr);
  EXPECT_EQ(skin.getNMeshRefList(), 1);
}

}  // namespace
