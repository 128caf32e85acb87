// The kit's process-wide state: the classes' drawing hooks forward to one
// slot each of the runtime object, debug builds hold the hooks to the thread
// that set them, and the node pools hand blocks back and forth between threads.

#include <SurfKit/NodePools.h>
#include <SurfKit/QRNArc.h>
#include <SurfKit/QRNLine.h>
#include <SurfKit/QRNNURBSSurface.h>
#include <SurfKit/QRNNUBSSurface.h>
#include <SurfKit/QRNSegment.h>
#include <SurfKit/QRNSkinParameters.h>
#include <SurfKit/SurfKitRuntime.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <thread>
#include <vector>

namespace
{

// Counts calls and nothing else: draw and basicDraw go to separate counters, so a test can tell
// which of the two was forwarded. The setting pointer is ignored, so any drawn object will do.
struct RuntimeCountingPainter : QRNPainter
{
  int drawn = 0;
  int basic = 0;
  void draw(QRNPaintSetting*) override { ++drawn; }
  void basicDraw(QRNPaintSetting*) override { ++basic; }
};

// Clears the hooks it set even when an expectation fails.
struct RuntimeHookScope
{
  // Inside the body "hook" is the parameter, which shadows the member, but both refer to the same
  // class hook. The destructor writes null rather than the earlier value, so two scopes on one
  // hook must not be nested.
  explicit RuntimeHookScope(PainterHook& hook, QRNPainter* painter) : hook(hook) { hook = painter; }
  ~RuntimeHookScope() { hook = nullptr; }
  PainterHook& hook;
};

} // namespace

TEST(SurfKitRuntime, EachClassHookIsOneSlotOfTheRuntime)
{
  RuntimeCountingPainter painter;
  struct Case
  {
    const char* name;
    PainterHook& hook;
    SurfKitRuntime::Hook slot;
  };
  const Case cases[] = {
      {"line", QRNLine::painter, SurfKitRuntime::Line},
      {"segment", QRNSegment::painter, SurfKitRuntime::Segment},
      {"arc", QRNArc::painter, SurfKitRuntime::Arc},
      {"B-spline surface", QRNNUBSSurface::painter, SurfKitRuntime::NUBSSurface},
      {"rational surface", QRNNURBSSurface::painter, SurfKitRuntime::NURBSSurface},
  };
  PainterHooks& hooks = surfKitRuntime().painters();
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.name);
    {
      // The inner braces end this scope before the check after them, which needs the slot to read
      // null again.
      RuntimeHookScope scope(c.hook, &painter);
      EXPECT_EQ(hooks.get(c.slot), &painter);
      // Setting one hook must leave the other four null; two classes sharing a slot would show up
      // here.
      for (const Case& other : cases)
        if (&other != &c)
          EXPECT_EQ(static_cast<QRNPainter*>(other.hook), nullptr) << other.name;
    }
    EXPECT_EQ(hooks.get(c.slot), nullptr);
  }
  EXPECT_THROW(hooks.set(SurfKitRuntime::HookCount, &painter), std::out_of_range);
}

TEST(SurfKitRuntime, ASegmentDrawsThroughItsOwnClassHookOnly)
{
  QRNSkinParameters record;
  QRNSegment segment(&record, QRNReal3D(0, 0, 0), QRNReal3D(1, 0, 0));
  RuntimeCountingPainter lines, segments;
  // Only the base class's hook is set for the first draw, so that draw must reach no painter at
  // all.
  RuntimeHookScope line(QRNLine::painter, &lines);
  segment.draw();
  EXPECT_EQ(lines.drawn, 0) << "no fall back on the base class's hook";
  RuntimeHookScope own(QRNSegment::painter, &segments);
  segment.draw();
  segment.basicDraw();
  EXPECT_EQ(segments.drawn, 1);
  EXPECT_EQ(segments.basic, 1);
}

TEST(SurfKitRuntime, HooksMoveToAnotherThreadOnceAllAreCleared)
{
  // Checked in every build: a thread may take the hooks over once the first
  // has cleared them, and drawing with no hook set is allowed anywhere.
  RuntimeCountingPainter painter;
  QRNSkinParameters record;
  QRNSegment segment(&record, QRNReal3D(0, 0, 0), QRNReal3D(1, 0, 0));
  {
    // The scope closes before the second thread starts, so the hook is cleared on the thread that
    // set it. That clearing is what frees the hooks for the other thread.
    RuntimeHookScope scope(QRNSegment::painter, &painter);
    segment.draw();
  }
  std::thread other([&] {
    // Finds no hook and counts nothing. The total of 2 is one draw on the first thread and one
    // after the scope below is set.
    segment.draw();
    RuntimeHookScope scope(QRNSegment::painter, &painter);
    segment.draw();
  });
  // The counter is a plain int written by the other thread, so it may be read only after the join.
  other.join();
  EXPECT_EQ(painter.drawn, 2);
}

TEST(SurfKitRuntimeDeathTest, DebugBuildsHoldTheHooksToTheThreadThatSetThem)
{
  if (!OwnerThread::checked)
    GTEST_SKIP() << "the owner check is compiled into debug builds only";
  // In this style the child process runs the test again from its start up to the death statement,
  // instead of carrying on from a fork of a threaded process.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  RuntimeCountingPainter painter;
  QRNSkinParameters record;
  QRNSegment segment(&record, QRNReal3D(0, 0, 0), QRNReal3D(1, 0, 0));
  RuntimeHookScope scope(QRNSegment::painter, &painter);
  // The arc hook was never set here, yet writing it fails: ownership covers the hooks together,
  // not one slot at a time.
  EXPECT_DEATH(std::thread([&] { QRNArc::painter = &painter; }).join(), "SurfKit's drawing hooks: used on a second thread");
  EXPECT_DEATH(std::thread([&] { segment.draw(); }).join(), "SurfKit's drawing hooks: used on a second thread");
  EXPECT_DEATH(std::thread([&] { QRNSegment::painter = nullptr; }).join(), "used on a second thread");
  // The deaths happened in child processes, so this process still has its hook set and its counter
  // at 0.
  segment.draw();
  EXPECT_EQ(painter.drawn, 1);
}

TEST(NodePools, BlocksAreAlignedReusedAndLargeOnesComeFromTheHeap)
{
  NodePools pools;
  // The sizes include the largest pooled one and the one a byte above it, so both sides of the
  // switch to the heap are run.
  for (std::size_t bytes : {std::size_t(1), std::size_t(8), std::size_t(24), std::size_t(100), NodePools::largestPooled,
                            NodePools::largestPooled + 1, std::size_t(4096)})
  {
    SCOPED_TRACE(bytes);
    std::vector<void*> blocks;
    for (int i = 0; i < 100; ++i)
    {
      void* block = pools.allocate(bytes);
      ASSERT_NE(block, nullptr);
      EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % 8, 0u);
      blocks.push_back(block);
    }
    // The freed block leaves the list at once, or the loop at the end would give it back twice.
    // Above the pooled limit nothing is expected of the new address.
    void* const last = blocks.back();
    pools.deallocate(last, bytes);
    blocks.pop_back();
    if (bytes <= NodePools::largestPooled)
      EXPECT_EQ(pools.allocate(bytes), last) << "a freed node is the next one handed out";
    else
      blocks.push_back(pools.allocate(bytes));
    for (void* block : blocks)
      pools.deallocate(block, bytes);
  }
}

TEST(NodePools, TwoThreadsTakeAndGiveNodesAtOnce)
{
  // Run under ThreadSanitizer too: one lock guards the pools.
  NodePools pools;
  // Both threads ask for 24 bytes, so they compete for the same nodes: 200 rounds of 50 blocks
  // each.
  auto churn = [&pools](std::size_t bytes) {
    std::vector<void*> blocks;
    for (int round = 0; round < 200; ++round)
    {
      for (int i = 0; i < 50; ++i)
        blocks.push_back(pools.allocate(bytes));
      // A block handed to both threads at once would be written by both, which ThreadSanitizer
      // reports as a race on this byte.
      for (void* block : blocks)
        *static_cast<unsigned char*>(block) = 1;
      for (void* block : blocks)
        pools.deallocate(block, bytes);
      // Without this the next round would free the previous round's pointers a second time.
      blocks.clear();
    }
  };
  // The thread gets its own copy of the lambda, but the captured reference still means the local
  // pools, so the join must come before they go out of scope.
  std::thread other(churn, 24);
  churn(24);
  other.join();
}
