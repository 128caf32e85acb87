// The sample storage's allocator: what the cache lets go goes back to the
// system at once, whichever thread made it.
#include "SweepAllocator.h"

#include <TestSupport/ResidentMemory.h>

#include <gtest/gtest.h>

#include <malloc.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using TestSupport::anonymousKiB;

// Ingest's thread fills a chunk's block (256 sweeps of 256 samples, 128 KiB)
// after the chunk's positions, which live on; the cache later evicts the
// blocks. Taken from the thread's arena, the freed blocks were holes
// between the positions and stayed resident, and a rebuild reading the
// swath back on the GUI thread took the cache's budget again from its own
// arena (the stop of a 2000 m swath: +330 MiB).
TEST(SweepAllocator, BlocksLetGoGiveTheirPagesBackWhileTheirNeighboursLive)
{
    // The program's allocator settings (ClosedWindowMemory).
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
    mallopt(M_TRIM_THRESHOLD, 1 << 18);
    typedef std::vector<int16_t, AppSteward::SweepAllocator<int16_t>> Samples;
    const int blocks = 256;  // 32 MiB
    const std::size_t samples = 256 * 256;
    std::vector<std::unique_ptr<Samples>> made;
    std::vector<std::unique_ptr<char[]>> neighbours;
    long filled = 0, letGo = 0;
    std::thread ingest([&] {
        for (int b = 0; b < blocks; ++b) {
            neighbours.emplace_back(new char[3072]());
            made.emplace_back(new Samples(samples, int16_t(b)));
        }
        filled = anonymousKiB();
        made.clear();
        letGo = anonymousKiB();
    });
    ingest.join();
    ASSERT_GT(filled, 0);
    const long blockKiB = long(samples * sizeof(int16_t) >> 10) * blocks;
    EXPECT_GE(filled - letGo, blockKiB * 9 / 10) << "filled " << filled << " KiB, let go " << letGo << " KiB";
}

// Blocks on either side of the page and huge-page bounds hold every sample.
TEST(SweepAllocator, BlocksOfEverySizeHoldTheirSamples)
{
    typedef std::vector<int16_t, AppSteward::SweepAllocator<int16_t>> Samples;
    for (const std::size_t n : {std::size_t(1), std::size_t(2047), std::size_t(2048), std::size_t(65536),
                                std::size_t(1 << 20) - 1, std::size_t(1 << 20), std::size_t(3 << 20)}) {
        Samples s(n);
        for (std::size_t i = 0; i < n; ++i)
            s[i] = static_cast<int16_t>(i * 7);
        Samples copy = s;
        ASSERT_EQ(copy.size(), n);
        EXPECT_TRUE(std::equal(copy.begin(), copy.end(), s.begin())) << n;
        EXPECT_EQ(copy[n - 1], static_cast<int16_t>((n - 1) * 7)) << n;
    }
}
