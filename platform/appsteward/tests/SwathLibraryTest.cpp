// The swath library on its own: ingest that never waits for a reader, and
// the word it gives when the current swath is replaced.
#include "Parts.h"

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

using namespace AppStewardTest;
using AppSteward::SwathState;

// While a reader holds the library's lock, sweeps wait in ingest's queue
// (the consumer goes on at once); the next view applies them.
TEST_F(LibraryTest, IngestGoesOnWhileAReaderHoldsTheLock)
{
    const Scene scene(configuration, {});
    ASSERT_TRUE(begin());
    std::promise<void> holding, release;
    std::shared_future<void> released = release.get_future().share();
    std::thread reader([&] {
        library.read([&](const SwathState&) {
            holding.set_value();
            released.wait();
            return 0;
        });
    });
    holding.get_future().wait();
    const auto start = std::chrono::steady_clock::now();
    feed(scene, 0, 50);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    release.set_value();
    reader.join();
    EXPECT_EQ(library.view().record(2)->count(), 50);
}

// Replacing the current swath (a new recording, another swath, the erased
// one, another folder) is told under the products lock; making the same
// swath current again is not a replacement.
TEST_F(LibraryTest, ReplacingTheCurrentSwathIsToldUnderTheProductsLock)
{
    int told = 0;
    bool productsHeld = true;
    library.setChangeListener([&] {
        ++told;
        std::unique_lock<std::mutex> products(library.productsMutex(), std::try_to_lock);
        productsHeld = productsHeld && !products.owns_lock();
    });
    const Scene scene(configuration, {});
    ASSERT_TRUE(begin());
    feed(scene, 0, 5);
    library.endSwath();
    EXPECT_EQ(told, 1);
    ASSERT_TRUE(begin());
    feed(scene, 0, 5);
    library.endSwath();
    EXPECT_EQ(told, 2);
    ASSERT_TRUE(library.setCurrentSwath(2, false));
    EXPECT_EQ(told, 2);
    ASSERT_TRUE(library.setCurrentSwath(1, false));
    EXPECT_EQ(told, 3);
    ASSERT_TRUE(library.eraseSwath(1));
    EXPECT_EQ(told, 4);
    EXPECT_EQ(library.currentSwathId(), 0);
    TempFolder other;
    ASSERT_TRUE(library.setCurrentSwath(2, false));
    ASSERT_TRUE(library.init(other.path(), "Other", "Data"));
    EXPECT_EQ(told, 6);
    EXPECT_TRUE(productsHeld);
}
