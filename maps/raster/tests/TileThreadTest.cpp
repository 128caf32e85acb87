// Tiles of one image from several threads under a few-tile budget: every
// pixel checked, and a writer that waits for a tile another thread hands
// back. A watchdog fails a deadlock instead of hanging the run.
#include <PixStoreTesting/FakeTileDriver.h>

#include <PixStore/BufferMemoryMgr.h>
#include <PixStore/PixImage.h>
#include <PixStore/TileBuffer.h>
#include <PixStore/TileBufferMgr.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using pxs_test::FakeTileDriver;
using namespace std::chrono_literals;

// Runs the work on a thread of its own; a run past the limit is a deadlock,
// which nothing can undo, so the program ends.
void runWithWatchdog(const std::function<void()>& work, std::chrono::seconds limit)
{
    std::mutex m;
    std::condition_variable done;
    bool finished = false;
    std::thread worker([&] {
        work();
        std::lock_guard<std::mutex> hold(m);
        finished = true;
        done.notify_all();
    });
    std::unique_lock<std::mutex> wait(m);
    if (!done.wait_for(wait, limit, [&] { return finished; })) {
        std::fprintf(stderr, "watchdog: the tile threads did not finish within %lld s: deadlock\n",
                     static_cast<long long>(limit.count()));
        std::fflush(stderr);
        std::_Exit(3);
    }
    wait.unlock();
    worker.join();
}

struct ThreadedImage {
    static constexpr int kTile = 512;  // 256 KiB a tile: four fit one MiB
    FakeTileDriver driver{"mem", ".m"};
    CPixImage image{TmplRect<int>(0, 0, 8 * kTile, 4 * kTile), pxs::ePixelDepth8, 1, pxs::eColorGrey};
    CTileBufferMgr* tiles;

    ThreadedImage()
    {
        tiles = new CTileBufferMgr(&image, kTile, kTile);
        image.SetTileManager(tiles);
        CDriverObj* obj = driver.CreateDriverObj(&image, 0);
        obj->Open("threads.m");
        const pxs::SImageInfo info = image.GetImageInfo();
        obj->Create(&info, nullptr, nullptr, nullptr);
        image.SetDriverObj(obj);
    }

    // No room is an answer, not a fault: every tile may be held for a moment.
    CTileBuffer* take(int c, int r, EGetTileMode mode)
    {
        for (;;) {
            int error = 0;
            if (CTileBuffer* b = tiles->GetTile(c, r, mode, &error))
                return b;
            EXPECT_EQ(pxs::ePxsNoMemory, error);
            std::this_thread::yield();
        }
    }
};

unsigned char valueOf(int thread, int tile, int round) { return static_cast<unsigned char>(thread * 31 + tile * 7 + round + 1); }

TEST(TileThreads, EightThreadsWriteReadAndShareUnderAFewTileBudget)
{
    CBufferMemoryMgr* memory = CBufferMemoryMgr::Instance();
    ASSERT_EQ(2u, memory->SetMemorySize(2));  // eight tiles for 32
    ThreadedImage t;
    constexpr int kThreads = 8;
    constexpr int kRounds = 3;
    constexpr int kColumns = 8;
    constexpr int kTiles = 32;
    std::atomic<int> wrongPixels{0};
    // Tile 31 is read by everybody and written by nobody.
    {
        CTileBuffer* shared = t.take(7, 3, eGetTileWrite);
        std::memset(shared->GetData(), 200, shared->GetSize());
        t.tiles->ReleaseTile(shared);
    }
    runWithWatchdog(
        [&] {
            std::vector<std::thread> threads;
            for (int id = 0; id < kThreads; ++id)
                threads.emplace_back([&, id] {
                    for (int round = 0; round < kRounds; ++round)
                        for (int tile = id; tile < kTiles - 1; tile += kThreads) {
                            const int c = tile % kColumns, r = tile / kColumns;
                            CTileBuffer* b = t.take(c, r, eGetTileWrite);
                            std::memset(b->GetData(), valueOf(id, tile, round), b->GetSize());
                            t.tiles->ReleaseTile(b);
                            // Read back (possibly after a trip to the file).
                            b = t.take(c, r, eGetTileRead);
                            for (unsigned i = 0; i < b->GetSize(); ++i)
                                if (static_cast<unsigned char>(b->GetData()[i]) != valueOf(id, tile, round)) {
                                    ++wrongPixels;
                                    break;
                                }
                            t.tiles->ReleaseTile(b);
                            CTileBuffer* s = t.take(7, 3, eGetTileRead);
                            if (static_cast<unsigned char>(s->GetData()[s->GetSize() / 2]) != 200)
                                ++wrongPixels;
                            t.tiles->ReleaseTile(s);
                        }
                });
            for (std::thread& th : threads)
                th.join();
        },
        120s);
    EXPECT_EQ(0, wrongPixels.load());
    // Every pixel of every tile holds its last value.
    for (int tile = 0; tile < kTiles; ++tile) {
        CTileBuffer* b = t.take(tile % kColumns, tile / kColumns, eGetTileRead);
        const unsigned char want = tile == kTiles - 1 ? 200 : valueOf(tile % kThreads, tile, kRounds - 1);
        unsigned wrong = 0;
        for (unsigned i = 0; i < b->GetSize(); ++i)
            wrong += static_cast<unsigned char>(b->GetData()[i]) != want;
        EXPECT_EQ(0u, wrong) << "tile " << tile;
        t.tiles->ReleaseTile(b);
    }
    EXPECT_GT(t.driver.calls.writes, 0) << "the budget pushed modified tiles to the file";
    memory->SetMemorySize(64);
}

TEST(TileThreads, AWriterWaitsWhileTheHolderHandsTheTileBack)
{
    ThreadedImage t;
    std::atomic<bool> holding{false};
    std::atomic<bool> writerAsked{false};
    std::atomic<bool> handedBack{false};
    unsigned wrong = 0;
    runWithWatchdog(
        [&] {
            std::thread holder([&] {
                CTileBuffer* b = t.take(2, 1, eGetTileWrite);
                holding = true;
                while (!writerAsked)
                    std::this_thread::yield();
                std::this_thread::sleep_for(100ms);  // the writer is waiting by now
                std::memset(b->GetData(), 11, b->GetSize());
                handedBack = true;
                t.tiles->ReleaseTile(b);  // needs the tile's lock the writer must not keep
            });
            std::thread writer([&] {
                while (!holding)
                    std::this_thread::yield();
                writerAsked = true;
                CTileBuffer* b = t.take(2, 1, eGetTileWrite);
                EXPECT_TRUE(handedBack.load());
                for (unsigned i = 0; i < b->GetSize(); ++i)
                    wrong += static_cast<unsigned char>(b->GetData()[i]) != 11;
                std::memset(b->GetData(), 12, b->GetSize());
                t.tiles->ReleaseTile(b);
            });
            // Readers of another tile never wait for either.
            std::thread reader([&] {
                for (int i = 0; i < 50; ++i)
                    t.tiles->ReleaseTile(t.take(0, 0, eGetTileRead));
            });
            holder.join();
            writer.join();
            reader.join();
        },
        60s);
    EXPECT_EQ(0u, wrong);
    CTileBuffer* b = t.take(2, 1, eGetTileRead);
    EXPECT_EQ(12, b->GetData()[0]);
    t.tiles->ReleaseTile(b);
}

}  // namespace
