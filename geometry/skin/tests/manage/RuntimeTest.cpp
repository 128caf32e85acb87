// The skin library's process-wide state: its classes' drawing hooks forward
// to its own runtime object, apart from the surface kit's; skins pass from
// thread to thread once the first thread's skins are gone; debug builds hold
// the library to the thread of its live skins.

#include <GeometryTestSupport/HostRecorder.h>
#include <GeometryTestSupport/SkinFixture.h>

#include <SkinForge/ListImpl.h>
#include <SkinForge/QRNEdge.h>
#include <SkinForge/QRNMesh1D.h>
#include <SkinForge/QRNMeshRef.h>
#include <SkinForge/QRNNode.h>
#include <SkinForge/QRNPatch.h>
#include <SkinForge/SkinForgeRuntime.h>
#include <SurfKit/QRNSegment.h>
#include <SurfKit/SurfKitRuntime.h>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

struct NullPainter : QRNPainter
{
  void draw(QRNPaintSetting*) override {}
  void basicDraw(QRNPaintSetting*) override {}
};

// Nodes, edges and a bounded square patch, committed; what the skin holds
// and the names it gave.
std::vector<std::size_t> buildSkin()
{
  SkinFixture f;
  QRNNode* a = f.node(0);
  QRNNode* b = f.node(1);
  QRNNode* c = f.node(1, 1);
  QRNNode* d = f.node(0, 1);
  QRNPatch* p = f.square(0, 1.0);
  f.bound(p, {f.edge(a, b), f.edge(b, c), f.edge(c, d), f.edge(d, a)});
  f.commit();
  EXPECT_TRUE(checkTopology(f.skin));
  return {listItems(f.skin.getEdgeList()).size(), listItems(f.skin.getPatchList()).size()};
}

}  // namespace

TEST(SkinForgeRuntime, EachClassHookIsOneSlotOfTheSkinsRuntime)
{
  NullPainter painter;
  struct Case
  {
    const char* name;
    PainterHook& hook;
    SkinForgeRuntime::Hook slot;
  };
  const Case cases[] = {
      {"node", QRNNode::painter, SkinForgeRuntime::Node},
      {"edge", QRNEdge::painter, SkinForgeRuntime::Edge},
      {"patch", QRNPatch::painter, SkinForgeRuntime::Patch},
      {"edge mesh", QRNMesh1D::painter, SkinForgeRuntime::Mesh1D},
      {"mesh reference", QRNMeshRef::painter, SkinForgeRuntime::MeshRef},
  };
  PainterHooks& hooks = skinForgeRuntime().painters();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.hook = &painter;
    EXPECT_EQ(hooks.get(c.slot), &painter);
    EXPECT_EQ(static_cast<QRNPainter*>(QRNSegment::painter), nullptr) << "the surface kit's hooks are its own";
    EXPECT_EQ(surfKitRuntime().painters().get(c.slot), nullptr);
    c.hook = nullptr;
    EXPECT_EQ(hooks.get(c.slot), nullptr);
  }
}

TEST(SkinForgeRuntime, SkinsPassFromThreadToThreadOneAfterTheOther)
{
  // Run under ThreadSanitizer too: the pools, the name and junction
  // registries and the host's callbacks meet the second thread only after
  // the first thread's skins are gone.
  SkinHost::Recorder host;
  const std::vector<std::size_t> here = buildSkin();
  std::vector<std::size_t> there;
  std::thread other([&] { there = buildSkin(); });
  other.join();
  EXPECT_EQ(there, here);
  EXPECT_EQ(buildSkin(), here);
  EXPECT_EQ(here, (std::vector<std::size_t>{4, 1}));
}

TEST(SkinForgeRuntimeDeathTest, DebugBuildsHoldTheLibraryToTheThreadOfItsLiveSkins)
{
  if (!OwnerThread::checked)
    GTEST_SKIP() << "the owner check is compiled into debug builds only";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  QRNSkin skin;
  const char* const refused = "SkinForge's skins and pools: used on a second thread";
  EXPECT_DEATH(std::thread([] { QRNSkin second; }).join(), refused);
  EXPECT_DEATH(std::thread([] {
                 ListImpl<int> list;
                 list.pushBack(1);
               }).join(),
               refused);
  ListImpl<int> mine;
  mine.pushBack(1);
  EXPECT_FALSE(mine.isEmpty());
}
