/*
 * Exercises a skin through two views, the concrete QRNSkin and a Skin reference bound to the same
 * object, and checks that both reach the same data. Global operator new and delete are replaced,
 * so allocationsOf can count the allocations made by a callable and show which requests create
 * objects. The other tests store values, look them up with known, foreign and null arguments, and
 * compare file operations with the call the reader recorded or the code the writer returned. Each
 * test builds its own skins.
 */
#include "HostRecorder.h"

#include <SkinForge/QRNEdge.h>
#include <SkinForge/QRNGroup.h>
#include <SkinForge/QRNMesh.h>
#include <SkinForge/QRNNetwork.h>
#include <SkinForge/QRNNode.h>
#include <SkinForge/QRNPatch.h>
#include <SkinForge/QRNSkin.h>
#include <SkinForge/QRNSkinReader.h>
#include <TestSupport/TempFolder.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <new>
#include <string>

// Counts the allocations made while `counting` is set, to tell how many
// objects a first request makes.
namespace {
// Switched on just around the measured call, so allocations made by the test framework between
// measurements stay out of the count.
bool counting = false;
// Holds the count of the latest measurement, because allocationsOf resets it before each run.
int allocations = 0;
}  // namespace

// Replaces the global operator for the whole test program, which is how allocations made inside
// the library are seen too. malloc(0) may return null, which would look like a failure here, so a
// request for 0 bytes becomes 1.
void* operator new(std::size_t size)
{
  if (counting)
    ++allocations;
  if (void* p = std::malloc(size ? size : 1))
    return p;
  throw std::bad_alloc();
}

// The library's temporary buffers (std::stable_sort) come from here and go
// back through the delete below.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
  // Counted like the throwing form, so a temporary buffer taken during a measured call shows up in
  // the total.
  if (counting)
    ++allocations;
  // Failure is reported as null here, since this form must not throw.
  return std::malloc(size ? size : 1);
}

// Must stay paired with malloc: both forms of new above hand out malloc memory.
void operator delete(void* p) noexcept
{
  std::free(p);
}

// The compiler may choose this form when it knows the size; it has to release memory the same way,
// and free needs no size.
void operator delete(void* p, std::size_t) noexcept
{
  std::free(p);
}

namespace {

using QRN::CompGeom::Mesher::Skin;

// Runs f once and returns how many allocations it made. Calls must not be nested, because an inner
// call would reset the count and switch counting off for the rest of the outer one.
template <typename F>
int allocationsOf(F f)
{
  allocations = 0;
  counting = true;
  f();
  counting = false;
  return allocations;
}

TEST(InterfaceTest, EachObjectIsMadeOnceAndOnlyWhenAsked)
{
  QRNSkin skin;
  Skin& host = skin;
  QRN::CompGeom::Mesher::Skin_Settings* settings = nullptr;
  // The settings object must cost exactly one allocation, so creating it may not bring any of the
  // other objects along.
  EXPECT_EQ(allocationsOf([&] { settings = host.settings(); }), 1);
  // The inner check runs while counting is on; a passing comparison allocates nothing, so 0 means
  // the second request returned the stored object.
  EXPECT_EQ(allocationsOf([&] { EXPECT_EQ(host.settings(), settings); }), 0);
  // Every other object is made by its own first request.
  const std::function<void*()> requests[] = {
      [&] { return static_cast<void*>(host.geometry()); },
      [&] { return static_cast<void*>(host.topology()); },
      [&] { return static_cast<void*>(host.mesh()); },
      [&] { return static_cast<void*>(host.antenna()); },
      [&] { return static_cast<void*>(host.getTerminalList()); },
      [&] { return static_cast<void*>(host.getLinkManager()); },
  };
  for (const auto& request : requests) {
    void* first = nullptr;
    // At least one, not exactly one: these objects may allocate members of their own. The requests
    // array was built before counting began, so its storage is not included.
    EXPECT_GE(allocationsOf([&] { first = request(); }), 1);
    EXPECT_NE(first, nullptr);
    EXPECT_EQ(allocationsOf([&] { EXPECT_EQ(request(), first); }), 0);
  }
  // The downcast relies on the host getting a Skin_Settings_Impl behind the interface pointer; the
  // same goes for AntennaImpl below.
  EXPECT_EQ(static_cast<Skin_Settings_Impl*>(settings)->getSkin(), &skin);
  // A copy holds the same skin.
  const Skin_Settings_Impl copy(*static_cast<Skin_Settings_Impl*>(settings));
  EXPECT_EQ(copy.getSkin(), &skin);
  EXPECT_EQ(static_cast<QRN::CompGeom::Mesher::AntennaImpl*>(host.antenna())->getSkin(), &skin);
}

TEST(InterfaceTest, TheSettingsAndMeshObjectsForward)
{
  SkinHost::Recorder host;
  QRNSkin skin;
  QRN::CompGeom::Mesher::Skin_Settings* settings = skin.settings();
  // A skin that has not been configured starts with a tolerance of 0.001.
  EXPECT_EQ(settings->getTolerance(), 0.001);
  EXPECT_TRUE(settings->setTolerance(0.002));
  EXPECT_EQ(skin.getTolerance(), 0.002);
  // A tolerance of 1e-9 is refused with false, and the recorder then holds one message for the
  // accepted and the refused call together.
  EXPECT_FALSE(settings->setTolerance(1e-9));
  EXPECT_EQ(host.messages().size(), 1u);
  EXPECT_TRUE(settings->setMeshTolerance(2e-5));
  EXPECT_EQ(settings->getMeshTolerance(), 2e-5);
  settings->setCADskin(true, false);
  // The flag is read from the skin and again through the settings, to show that both look at one
  // value.
  EXPECT_TRUE(skin.isCADskin());
  EXPECT_TRUE(settings->isCADskin());
  skin.mesh()->setAutosmoothing(true);
  EXPECT_TRUE(skin.autosmoothing);
}

TEST(InterfaceTest, ListsCountsAndIdentifiers)
{
  QRNSkin skin;
  QRNSkin other;
  EXPECT_TRUE(skin.isEmpty());
  QRNNode* a = skin.insNode(QRNReal3D(0, 0, 0));
  // Still in the newly inserted list: the skin is not empty any more.
  EXPECT_FALSE(skin.isEmpty());
  // insNode only queues the node: it counts against emptiness at once, but the node count stays 0
  // until the queue is taken over below.
  EXPECT_EQ(skin.getNNodes(), 0);
  EXPECT_EQ(skin.getNodeId(a), 0);
  QRNNode* b = skin.insNode(QRNReal3D(1, 0, 0));
  QRNEdge* e = skin.insEdge(a, b);
  QRNPatch* p = skin.insPatch();
  QRNPatch* foreign = other.insPatch();
  // Takes the queued nodes, edge and patch into the counted lists; the counts below are 2, 1 and 1
  // only after this call.
  skin.insertNewEntitiesWithoutComputation();
  other.insertNewEntitiesWithoutComputation();
  a->id = 7;
  e->id = 8;
  p->fileIndex = 9;
  // Gives the other skin's patch the same index 9 on purpose. Getting 0 for it below then proves
  // that getPatchId checks membership and does not just return the index.
  foreign->fileIndex = 9;
  EXPECT_EQ(skin.getNNodes(), 2);
  EXPECT_EQ(skin.getNEdges(), 1);
  EXPECT_EQ(skin.getNPatches(123), 1);
  EXPECT_EQ(skin.getNCanonicalObjs(), 0);
  EXPECT_EQ(skin.getNMeshRefList(), 0);
  EXPECT_EQ(skin.getNBodies(), 0);
  EXPECT_EQ(skin.getBody(0), nullptr);
  EXPECT_EQ(skin.getNodeId(a), 7);
  EXPECT_EQ(skin.getEdgeId(e), 8);
  EXPECT_EQ(skin.getPatchId(p), 9);
  EXPECT_EQ(skin.getPatchId(foreign), 0);
  EXPECT_EQ(skin.getPatchId(nullptr), 0);
  EXPECT_EQ(skin.getEdgeId(nullptr), 0);
  EXPECT_EQ(skin.getNodeId(nullptr), 0);
  EXPECT_EQ(skin.getEdgeTopologicalType(e), e->getTopologicalType());

  // Through the host's interface: the same lists.
  Skin& host = skin;
  EXPECT_EQ(&host.getPatchList(), &skin.getPatchList());
  EXPECT_EQ(host.getEdgeList().size(), 1u);
  EXPECT_TRUE(host.getSolidList().isEmpty());
  // Id 0 is refused with null and adds no group, which is why the list holds one group after id 4
  // is inserted.
  EXPECT_EQ(host.insertGroup(0), nullptr);
  QRN::CompGeom::Mesher::Group* g = host.insertGroup(4);
  EXPECT_EQ(host.getGroupById(4), g);
  EXPECT_EQ(host.getGroupList().size(), 1u);
  // The skin model file: no such file, no such folder.
  EXPECT_FALSE(host.loadSkinModel("no-such-folder/model.skn"));
  EXPECT_FALSE(host.saveSkinModel("no-such-folder/model.skn", true));

  QRNSkin empty;
  // One mesh vertex is enough to make a skin non-empty, even without nodes, edges or patches.
  empty.getGlobalMesh()->insVert(QRNReal3D(), false);
  EXPECT_FALSE(empty.isEmpty());
}

TEST(InterfaceTest, GroupValuesWithoutTheGroup)
{
  QRNSkin skin;
  // An unusual value, so that the step and wire radius read for the absent group 9 can be traced
  // to the mesh tolerance they fall back to.
  skin.meshTolerance = 3e-5;
  EXPECT_EQ(skin.getGroupType(9), ' ');
  EXPECT_EQ(skin.getGroupStep(9), 3e-5);
  EXPECT_EQ(skin.getGroupWireRadius(9), 3e-5);
  skin.insGroup(9);
  skin.setGroupType(9, 'P');
  skin.setGroupStep(9, 0.25);
  skin.setGroupWireRadius(9, 0.5);
  EXPECT_EQ(skin.getGroupType(9), 'P');
  EXPECT_EQ(skin.getGroupStep(9), 0.25);
  EXPECT_EQ(skin.getGroupWireRadius(9), 0.5);
}

TEST(InterfaceTest, HarnessesByExactName)
{
  QRNSkin skin;
  skin.getHarnessList().push_back(new QRNHarness("Loom"));
  // Two harnesses share a name, so the lookup has to settle on the first in the list. The match is
  // case-sensitive, and a null name finds nothing.
  skin.getHarnessList().push_back(new QRNHarness("Loom"));
  Skin& host = skin;
  EXPECT_EQ(host.getHarness("Loom"), skin.getHarnessList().front());
  EXPECT_EQ(skin.getHarness(std::string("Loom")), skin.getHarnessList().front());
  EXPECT_EQ(host.getHarness("loom"), nullptr);
  EXPECT_EQ(host.getHarness(nullptr), nullptr);
}

// Each file operation makes one reader call with the arguments the skin adds;
// without files or a mesh each refuses.
TEST(InterfaceTest, FileOperationsForwardToOneReaderCall)
{
  QRNSkin skin;
  Skin& face = skin;
  std::map<int, QRNMeshElem*> elements;
  std::map<int, QRNMeshWire*> wires;
  struct Case
  {
    // The expected text is the reader function's name followed by its arguments, separated by
    // bars. For saveMeshSRF the caller gives a name and 'M'; the empty field, 1 and 0 after them
    // are added by the skin.
    std::function<bool()> call;
    const char* expected;
  };
  const Case cases[] = {
      {[&] { return skin.loadMeshSRF("m.srf", 'G', elements, wires, true, false); }, "loadMeshSRF|m.srf|G|1|0"},
      {[&] { return face.loadMeshSRF("m.srf", 'S', false, true); }, "loadMeshSRF|m.srf|S|0|1"},
      {[&] { return skin.loadMeshSGM("m.sgm", wires, true); }, "loadMeshSGM|m.sgm|1"},
      {[&] { return face.loadMeshSGM("m.sgm", false); }, "loadMeshSGM|m.sgm|0"},
      {[&] { return face.saveMeshSRF("m.srf", 'M'); }, "saveMeshSRF|m.srf|M||1|0"},
      {[&] { return face.saveMeshSGM("m.sgm"); }, "saveMeshSGM|m.sgm||1|0"},
      {[&] { return skin.loadOldModel("old.skn"); }, "loadOldModel|old.skn"},
  };
  for (const Case& c : cases) {
    // A new recorder for each case, so the message check sees what this one call produced.
    SkinHost::Recorder host(true);
    EXPECT_FALSE(c.call()) << c.expected;
    EXPECT_EQ(QRNSkinReader::lastCall(), c.expected);
    // Missing files and an empty skin are refused without a message.
    EXPECT_EQ(host.messages(), std::vector<std::string>{}) << c.expected;
  }
}

// saveNTWFile is true only for a written file (code 0); without networks
// the file is left empty (code -2), and one that cannot be made gives -1.
TEST(InterfaceTest, NetworksFileResult)
{
  SkinHost::Recorder host;
  const TestSupport::TempFolder folder("skin-ntw");
  // Stops here when the folder could not be made, since the file checks below would otherwise work
  // on a meaningless path.
  ASSERT_FALSE(folder.path().empty());
  const std::filesystem::path path = folder.file("networks.ntw");
  QRNSkin skin;
  // makeNTWfile is called directly to see the code, then saveNTWFile to see the same outcome
  // reduced to true or false.
  EXPECT_EQ(QRNNetwork::makeNTWfile(path.c_str(), &skin), -2);
  EXPECT_FALSE(skin.saveNTWFile(path.c_str()));
  EXPECT_TRUE(std::filesystem::exists(path));
  EXPECT_EQ(std::filesystem::file_size(path), 0u);

  // One default-made network is enough to turn the result from -2 into 0.
  skin.getNetworkList().emplace_back();
  EXPECT_EQ(QRNNetwork::makeNTWfile(path.c_str(), &skin), 0);
  EXPECT_TRUE(skin.saveNTWFile(path.c_str()));
  // A file that cannot be created: nothing written, reported as a failure.
  const std::filesystem::path missing = folder.file("no-such-folder/networks.ntw");
  EXPECT_EQ(QRNNetwork::makeNTWfile(missing.c_str(), &skin), -1);
  EXPECT_FALSE(skin.saveNTWFile(missing.c_str()));
  EXPECT_FALSE(std::filesystem::exists(missing));
}

TEST(InterfaceTest, PatchesDetailSums)
{
  QRNMeshComputationPatchesDetail a;
  QRNMeshComputationPatchesDetail b;
  for (int i = 0; i < 6; ++i) {
    // Each slot gets its own value, so mixed-up slots would show: slot 3 holds 3 and 30 and must
    // give 33.
    a.counters[i] = i;
    b.counters[i] = 10 * i;
  }
  // Has to come before the += below, which changes a; b must keep its values through both.
  const QRNMeshComputationPatchesDetail sum = a + b;
  a += b;
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(sum.counters[i], 11 * i);
    EXPECT_EQ(a.counters[i], 11 * i);
    EXPECT_EQ(b.counters[i], 10 * i);
  }
}

}  // namespace
