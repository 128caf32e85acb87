// Strong handles: lifetime of the object behind them, full-width values.

#include <Managed/GCHandle.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>

using Managed::GCHandle;

namespace {

struct Probe : Managed::Object {};
// Unrelated to Probe, so a Probe handle asked for as this type must give null.
struct Other : Managed::Object {};

}  // namespace

TEST(GCHandle, KeepsItsObjectAliveUntilFreed)
{
    // The count covers the whole process, so the test compares against a starting value instead of
    // zero.
    const std::size_t before = GCHandle::Count();
    auto object = std::make_shared<Probe>();
    std::weak_ptr<Probe> watch = object;
    const intptr_t handle = GCHandle::Alloc(object);
    // From here the handle holds the only strong reference, so the weak pointer shows whether the
    // table keeps the object alive.
    object.reset();

    ASSERT_NE(handle, 0);
    EXPECT_EQ(GCHandle::Count(), before + 1);
    EXPECT_FALSE(watch.expired());
    EXPECT_EQ(GCHandle::TargetAs<Probe>(handle), watch.lock());
    EXPECT_EQ(GCHandle::TargetAs<Other>(handle), nullptr);

    EXPECT_TRUE(GCHandle::Free(handle));
    // Expiry right after Free shows that the table kept no reference behind.
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(GCHandle::Count(), before);
    EXPECT_EQ(GCHandle::Target(handle), nullptr);
    EXPECT_FALSE(GCHandle::Free(handle));
}

TEST(GCHandle, NullAndUnknownHandles)
{
    EXPECT_EQ(GCHandle::Alloc(nullptr), 0);
    EXPECT_EQ(GCHandle::Target(0), nullptr);
    EXPECT_FALSE(GCHandle::Free(0));
    // Below the first handle value and not a multiple of 16 away from it, so Alloc cannot have
    // issued it.
    EXPECT_FALSE(GCHandle::Free(12345));
}

TEST(GCHandle, ValuesDoNotSurviveA32BitCut)
{
    if (sizeof(intptr_t) < 8)
        GTEST_SKIP() << "32-bit process";
    Managed::ScopedHandle a(GCHandle::Alloc(std::make_shared<Probe>()));
    Managed::ScopedHandle b(GCHandle::Alloc(std::make_shared<Probe>()));
    EXPECT_NE(a.get(), b.get());
    for (intptr_t h : {a.get(), b.get()}) {
        EXPECT_GT(h, std::numeric_limits<int32_t>::max());
        // The cut value is widened again for the lookup, but its high bits are gone and it matches
        // no entry.
        EXPECT_EQ(GCHandle::Target(static_cast<int32_t>(h)), nullptr);
    }
}

TEST(ScopedHandle, FreesOnExitUnlessReleased)
{
    auto object = std::make_shared<Probe>();
    std::weak_ptr<Probe> watch = object;
    intptr_t kept = 0;
    {
        Managed::ScopedHandle scoped(GCHandle::Alloc(object));
        // A second handle to the same object; each one holds its own reference.
        Managed::ScopedHandle released(GCHandle::Alloc(object));
        // Leaving the block frees only the first handle, since this one has been given up.
        kept = released.release();
    }
    object.reset();
    EXPECT_FALSE(watch.expired());  // `kept` still holds it
    EXPECT_TRUE(GCHandle::Free(kept));
    EXPECT_TRUE(watch.expired());
}
