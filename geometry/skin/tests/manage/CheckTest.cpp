/*
 * Runs the skin's consistency check on an empty skin, on a small sound one, and on copies of that
 * one with a single broken link each. A table gives, for each defect, the change, the expected
 * message and object, the last progress step and, where possible, the repair. The recording host
 * supplies the progress steps, which show the phase that stopped the check. The last test compares
 * the set of visited addresses used by the check with std::set.
 */
#include "HostRecorder.h"

#include <SkinForge/QRNEdge.h>
#include <SkinForge/QRNGroup.h>
#include <SkinForge/QRNLoop.h>
#include <SkinForge/QRNMesh.h>
#include <SkinForge/QRNMesh1D.h>
#include <SkinForge/QRNMesh2D.h>
#include <SkinForge/QRNMeshElem.h>
#include <SkinForge/QRNMeshVert.h>
#include <SkinForge/QRNMeshWire.h>
#include <SkinForge/QRNNode.h>
#include <SkinForge/QRNPatch.h>
#include <SkinForge/QRNSkin.h>
#include <SkinForge/QRNTract.h>

#include "AddressSet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

// A unit square patch of group 1 meshed by two triangles over the global
// mesh, with a wire on each of its boundary edges and a free edge of group 3.
struct CheckedSkin
{
  QRNSkin skin;
  QRNPatch* patch = nullptr;
  QRNEdge* free = nullptr;

  CheckedSkin()
  {
    patch = skin.insPolygon({QRNReal3D(0, 0, 0), QRNReal3D(1, 0, 0), QRNReal3D(1, 1, 0), QRNReal3D(0, 1, 0)}, 1);
    // The two triangles share the diagonal from (0,0,0) to (1,1,0) and run the same way round, so
    // together they cover the square once.
    const QRNReal3D a[3] = {QRNReal3D(0, 0, 0), QRNReal3D(1, 0, 0), QRNReal3D(1, 1, 0)};
    const QRNReal3D b[3] = {QRNReal3D(0, 0, 0), QRNReal3D(1, 1, 0), QRNReal3D(0, 1, 0)};
    patch->mesh->addTri(a, skin.getGlobalMesh());
    patch->mesh->addTri(b, skin.getGlobalMesh());
    // The edge lies at z = 2, clear of the patch, so its group or node can be spoiled without
    // touching the patch.
    free = skin.insSegment(QRNReal3D(0, 0, 2), QRNReal3D(1, 0, 2), 3);
    // Some cases push into the temporary lists and repair by clearing them. That works only if the
    // patch and edge built here no longer sit in those lists.
    skin.insertNewEntitiesWithoutComputation();
  }
};

struct Outcome
{
  bool result;
  std::string message;
  QRNObject* object;
};

// A marker the check must leave where a row reports no object.
QRNObject* unchanged()
{
  // Only the address counts. It belongs to no skin object and is never read through.
  static int marker;
  return reinterpret_cast<QRNObject*>(&marker);
}

// The object starts as the caller's value, so a result the check left alone can be told from one
// it set to null. An empty message stands for a check that wrote none.
Outcome run(QRNSkin& skin, QRNObject* before = nullptr)
{
  const char* message = "";
  QRNObject* object = before;
  const bool result = skin.check(&message, &object);
  return {result, message, object};
}

TEST(CheckTest, EmptySkinPassesWithEveryProgressStep)
{
  SkinHost::Recorder host;
  QRNSkin skin;
  const Outcome o = run(skin);
  EXPECT_TRUE(o.result) << o.message;
  // The steps go by tens up to 80 and then straight to 100, which appears only when the whole
  // check has run.
  EXPECT_EQ(SkinHost::heard().progress, (std::vector<int>{0, 10, 20, 30, 40, 50, 60, 70, 80, 100}));
}

TEST(CheckTest, MeshedSkinPasses)
{
  CheckedSkin s;
  const Outcome o = run(s.skin);
  EXPECT_TRUE(o.result) << o.message;
}

// One broken link per family; each names its message and object, and the
// progress stops at the phase that failed.
TEST(CheckTest, EachDefectIsReportedWithItsObject)
{
  struct Case
  {
    const char* name;
    std::function<QRNObject*(CheckedSkin&)> breakIt;  // the object expected
    // An empty function means the case has no repair, and the second check is skipped.
    std::function<void(CheckedSkin&)> repair;
    std::string message;
    int lastProgress;
  };
  const std::vector<Case> cases{
      {"duplicate patch",
       [](CheckedSkin& s) {
         s.skin.getTempPatchList().pushBack(s.patch);
         return static_cast<QRNObject*>(s.patch);
       },
       [](CheckedSkin& s) { s.skin.getTempPatchList().clear(); }, "Duplicate patch pointer.", 20},
      {"null edge",
       [](CheckedSkin& s) {
         // The expected object is null while the run starts from the marker, so the check must
         // really write null here.
         s.skin.getTempEdgeList().pushBack(nullptr);
         return static_cast<QRNObject*>(nullptr);
       },
       [](CheckedSkin& s) { s.skin.getTempEdgeList().clear(); }, "Null edge detected.", 10},
      {"node coordinates",
       [](CheckedSkin& s) {
         QRNNode* n = s.free->firstNode;
         // NaN compares unequal to everything, itself included, so the check needs an explicit
         // test for it.
         n->coord.x = std::numeric_limits<double>::quiet_NaN();
         return static_cast<QRNObject*>(n);
       },
       nullptr, "Invalid node coordinates.", 40},
      {"isolated edge",
       [](CheckedSkin& s) {
         // Group -1 means no group at all and has its own message. The next case uses 90, a number
         // no group of this skin has, and gets a different one.
         s.free->group = -1;
         return static_cast<QRNObject*>(s.free);
       },
       nullptr, "Isolated edge without group.", 50},
      {"edge of no group",
       [](CheckedSkin& s) {
         s.free->group = 90;
         return static_cast<QRNObject*>(s.free);
       },
       nullptr, "Bad edge group.", 50},
      {"patch of no group",
       [](CheckedSkin& s) {
         s.patch->group = 77;
         return static_cast<QRNObject*>(s.patch);
       },
       nullptr, "Bad patch group.", 60},
      {"near vertex count",
       [](CheckedSkin& s) {
         // The check reports this defect without an object, so the marker must come back
         // unchanged.
         s.skin.getGlobalMesh()->getFirstVertex()->numNearVertices += 1;
         return unchanged();
       },
       [](CheckedSkin& s) { s.skin.getGlobalMesh()->getFirstVertex()->numNearVertices -= 1; },
       "Near vertex count is wrong.", 70},
      {"vertex count",
       [](CheckedSkin& s) {
         // The global mesh is counted at step 70, whereas the patch's own mesh in the next case is
         // reached at step 80.
         s.skin.getGlobalMesh()->numVertices += 1;
         return static_cast<QRNObject*>(s.skin.getGlobalMesh());
       },
       [](CheckedSkin& s) { s.skin.getGlobalMesh()->numVertices -= 1; }, "Mesh vertex count is wrong.", 70},
      {"triangle count",
       [](CheckedSkin& s) {
         s.patch->mesh->numTriangles += 1;
         return static_cast<QRNObject*>(s.patch->mesh);
       },
       [](CheckedSkin& s) { s.patch->mesh->numTriangles -= 1; }, "Mesh triangle count is wrong.", 80},
      {"element chain",
       [](CheckedSkin& s) {
         // The first element's next no longer links back to it.
         s.patch->mesh->firstElement->next->previous = nullptr;
         return static_cast<QRNObject*>(s.patch->mesh->firstElement);
       },
       [](CheckedSkin& s) { s.patch->mesh->firstElement->next->previous = s.patch->mesh->firstElement; },
       "Inconsistent mesh element list.", 80},
      {"residual constraint",
       [](CheckedSkin& s) {
         // A null entry is enough, because the check objects to the list not being empty.
         s.patch->mesh->constraints.push_back(nullptr);
         return static_cast<QRNObject*>(s.patch->mesh);
       },
       [](CheckedSkin& s) { s.patch->mesh->constraints.clear(); }, "Residual mesh constraint found.", 80},
      {"patch boundary loop",
       [](CheckedSkin& s) {
         // Both fields are changed so that the patch's only loop passes for an inner one. It fails
         // at step 60, the same phase as a bad patch group.
         s.patch->loops.front()->boundaryLoop = nullptr;
         s.patch->loops.front()->outer = 0;
         return static_cast<QRNObject*>(s.patch);
       },
       nullptr, "Internal loop associated with the canonical boundary.", 60},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case builds a new skin, since those without a repair leave it broken.
    CheckedSkin s;
    SkinHost::Recorder host;
    QRNObject* expected = c.breakIt(s);
    const Outcome o = run(s.skin, unchanged());
    EXPECT_FALSE(o.result);
    EXPECT_EQ(o.message, c.message);
    EXPECT_EQ(o.object, expected);
    ASSERT_FALSE(SkinHost::heard().progress.empty());
    EXPECT_EQ(SkinHost::heard().progress.back(), c.lastProgress);
    if (c.repair) {
      c.repair(s);
      // Passing after the repair shows that the reported defect was the only one. The extra run
      // for the message takes place only on failure, when gtest evaluates the streamed text.
      EXPECT_TRUE(run(s.skin).result) << run(s.skin).message;
    }
  }
}

TEST(CheckTest, NullPointersStoreNothing)
{
  CheckedSkin s;
  s.patch->mesh->numTriangles += 1;
  // Both outputs are optional, and the failing check is the one that would write through them.
  EXPECT_FALSE(s.skin.check(nullptr, nullptr));
  s.patch->mesh->numTriangles -= 1;
  EXPECT_TRUE(s.skin.check(nullptr, nullptr));
}

}  // namespace

// The check's set of visited objects answers as an exact set of pointers:
// neighbours 8 bytes apart, either side of a page of bits, off the 8-byte
// grid, far apart in the address space, and null.
TEST(CheckTest, AddressSetIsAnExactSetOfPointers)
{
  const std::uintptr_t page = std::uintptr_t(1) << 20;
  std::vector<std::uintptr_t> addresses;
  // The second base is one page after the first, so the first base plus page - 8 and the second
  // base are neighbours across the boundary. Three bases with eight offsets give 24 different
  // addresses.
  for (std::uintptr_t base : {std::uintptr_t(0x10000000), 0x10000000 + page, std::uintptr_t(0x7f0000000000)})
    for (std::uintptr_t offset : {std::uintptr_t(0), std::uintptr_t(8), std::uintptr_t(4), std::uintptr_t(9),
                                  page - 8, page - 1, std::uintptr_t(16), std::uintptr_t(24)})
      addresses.push_back(base + offset);
  addresses.push_back(0);
  // The fixed seed repeats the same order in each run, so a failure can be reproduced.
  std::mt19937 random(5);
  std::shuffle(addresses.begin(), addresses.end(), random);
  AddressSet set;
  std::set<std::uintptr_t> reference;
  for (std::size_t i = 0; i < addresses.size(); ++i) {
    // Each address twice, the second time refused.
    for (int again = 0; again < 2; ++again) {
      const void* p = reinterpret_cast<const void*>(addresses[i]);
      // For null the && stops before the reference set is touched. Null is thus refused both times
      // and never counted, leaving 24 entries at the end.
      EXPECT_EQ(set.insert(p), p && reference.insert(addresses[i]).second) << addresses[i];
    }
    // Asking for all addresses after each insertion also covers those not yet inserted, so a bit
    // set for the wrong address shows at once.
    for (std::uintptr_t a : addresses)
      EXPECT_EQ(set.contains(reinterpret_cast<const void*>(a)), reference.count(a) == 1 && a) << a;
  }
  EXPECT_EQ(set.size(), reference.size());
}
