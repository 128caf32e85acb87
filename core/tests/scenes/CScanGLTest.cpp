// The plan-view renderer's mesh, outline, colours and thinning.
#include "PlanViewSupport.h"

#include <CoreRT/CScanGL.h>

#include <gtest/gtest.h>

using CoreRT::CScanGL;
using glm::dvec3;

namespace {

// Builds the index list the tests expect from CScanGL for P channels by Q sweeps, in the exact
// order that the comparisons demand. With one channel or one sweep there is no quad and the list
// is empty.
std::vector<unsigned int> expectedIndices(unsigned int P, unsigned int Q)
{
    // Two triangles per quad of neighbouring channels and sweeps.
    std::vector<unsigned int> indices;
    // The counts are unsigned, so the bound is written j + 1 < Q: with Q at 0, Q - 1 would wrap to
    // a huge number.
    for (unsigned int j = 0; j + 1 < Q; ++j)
        for (unsigned int i = 0; i + 1 < P; ++i) {
            // Channels run fastest, so k + 1 is the next channel of the same sweep and k + P the
            // same channel one sweep on. For P = 4, i = 1, j = 1, k is 5 and the triangles are 5,
            // 6, 9 and 9, 6, 10.
            const unsigned int k = i + j * P;
            indices.insert(indices.end(), {k, k + 1, k + P, k + P, k + 1, k + P + 1});
        }
    return indices;
}

}  // namespace

TEST(CScanGL, MeshIndicesCoverEveryQuadOfTheGrid)
{
    // The 2 x 1 row is the edge case of a single sweep: two vertices and no triangle. One-channel
    // grids are left out because they are indexed as a line, not as quads.
    const struct {
        unsigned int P, Q;
    } table[] = {{4, 3}, {2, 2}, {3, 5}, {2, 1}, {5, 2}};
    for (const auto& row : table) {
        auto field = scenes::planGrid(row.P, row.Q, 0, 1, 0, 1, [](int, int) { return 0.1; });
        CScanGL scan;
        ASSERT_TRUE(scan.update(&field));
        EXPECT_EQ(scan.vertices().size(), row.P * row.Q);
        EXPECT_EQ(scan.indices(), expectedIndices(row.P, row.Q)) << row.P << " x " << row.Q;
        for (unsigned int index : scan.indices())
            EXPECT_LT(index, scan.vertices().size());
    }

    auto field = scenes::planGrid(4, 3, 0, 1, 0, 1, [](int, int) { return 0.1; });
    CScanGL scan;
    scan.update(&field);
    EXPECT_EQ(scan.indices().size(), 36u);  // 12 triangles
    EXPECT_EQ(std::vector<unsigned int>(scan.indices().begin(), scan.indices().begin() + 6),
              (std::vector<unsigned int>{0, 1, 4, 4, 1, 5}));
    // Vertex 5 is 1 + 1 * 4. A vertex holds the sweep position in x and the channel position in y,
    // the reverse of the (channel, sweep) order used for cells.
    EXPECT_EQ(scan.vertices()[5], dvec3(1, 1, 0.5));  // channel 1 of sweep 1
}

TEST(CScanGL, OutlineRunsRoundTheStrip)
{
    auto field = scenes::planGrid(4, 3, 0, 1, 0, 1, [](int, int) { return 0.1; });
    CScanGL scan;
    scan.update(&field);
    // (channel, sweep): along channel 0, across the last sweep, back along
    // the last channel, across the first sweep.
    const int order[][2] = {{0, 0}, {0, 1}, {0, 2}, {1, 2}, {2, 2}, {3, 2}, {3, 1}, {3, 0},
                            {3, 0}, {2, 0}, {1, 0}, {0, 0}};
    // A 4 x 3 grid has 10 border cells. The list has 12 points because corner (3, 0) ends one side
    // and starts the next, and (0, 0) comes again at the end to close the line.
    ASSERT_EQ(scan.borders().size(), 12u);
    for (size_t n = 0; n < 12; ++n)
        EXPECT_EQ(scan.borders()[n], dvec3(order[n][1], order[n][0], 0.5)) << n;
    EXPECT_EQ(scan.getBoundingBox().min, dvec3(0, 0, 0.5));
    EXPECT_EQ(scan.getBoundingBox().max, dvec3(2, 3, 0.5));
}

TEST(CScanGL, ASingleChannelIsALineWithoutOutline)
{
    auto field = scenes::planGrid(1, 4, 0, 1, 0, 1, [](int, int) { return 0.1; });
    CScanGL scan;
    scan.update(&field);
    // The indices simply count the sweeps here; the quad rule would give an empty list for one
    // channel.
    EXPECT_EQ(scan.indices(), (std::vector<unsigned int>{0, 1, 2, 3}));
    EXPECT_TRUE(scan.borders().empty());
    EXPECT_EQ(scan.channelCount(), 1);
}

TEST(CScanGL, SubsamplingKeepsEveryFactorthSweepAndAllChannels)
{
    auto field = scenes::planGrid(2, 10, 0, 1, 0, 1, [](int, int) { return 0.1; });
    CScanGL scan;
    scan.setSubsamplingFactor(3);
    scan.update(&field);
    const auto thinned = scan.subSampledData();
    ASSERT_EQ(thinned.firstSize(), 2);
    // Sweeps 0, 3, 6 and 9 of the 10 remain, so the count is 10 / 3 rounded up.
    ASSERT_EQ(thinned.secondSize(), 4);
    for (int n = 0; n < 4; ++n)
        EXPECT_EQ(thinned.cellAt(1, n).position, (DataManager::Position<double>(3.0 * n, 1, 0.5))) << n;
    EXPECT_EQ(scan.vertices().size(), 8u);
    EXPECT_EQ(scan.colors().size(), 8u);
    EXPECT_EQ(scan.indices(), expectedIndices(2, 4));

    // Factors 0 and 1 both mean no thinning. No update() follows the setter, so the new factor has
    // to show in subSampledData() by itself.
    for (unsigned int factor : {0u, 1u}) {
        scan.setSubsamplingFactor(factor);
        EXPECT_EQ(scan.subSampledData().secondSize(), 10) << factor;
    }
}

TEST(CScanGL, ColoursAreThePlaceInTheContrastRange)
{
    const double amplitudes[] = {0.1, -0.3, 0.45, 0.3};
    auto field = scenes::planGrid(2, 2, 0, 1, 0, 1, [&](int i, int j) { return amplitudes[i + 2 * j]; });
    CScanGL scan;
    scan.setContrastRange(0.0, 0.4);
    scan.update(&field);
    // Each value is amplitude / 0.4, held within 0 to 1: 0.1 gives 0.25, -0.3 falls below the
    // range and gives 0, 0.45 lies above it and gives 1, 0.3 gives 0.75.
    const float expected[] = {0.25f, 0.0f, 1.0f, 0.75f};
    ASSERT_EQ(scan.colors().size(), 4u);
    for (int n = 0; n < 4; ++n) {
        EXPECT_NEAR(scan.colors()[n].r, expected[n], 1e-4) << n;
        EXPECT_EQ(scan.colors()[n].r, scan.colors()[n].g);
    }
    // A range of zero width leaves nothing to divide by; the colours must then be 0. They are read
    // without another update(), so the setter's effect has to reach colours already made.
    scan.setContrastRange(1.0, 1.0);
    for (const auto& colour : scan.colors())
        EXPECT_EQ(colour.r, 0.0f);

    scan.clear();
    EXPECT_TRUE(scan.isEmpty());
    EXPECT_TRUE(scan.vertices().empty() && scan.indices().empty() && scan.borders().empty() &&
                scan.colors().empty());
    EXPECT_TRUE(scan.getBoundingBox().isEmpty());
}

// A grid that kept its first sweeps and grew keeps their mesh and makes only
// the rest: the same lists and box as a whole build, thinned or not; a
// contrast change in between makes everything anew.
TEST(CScanGL, AGrownGridKeepsTheMeshOfItsKeptSweeps)
{
    // The amplitude depends on channel and sweep alone, so the smaller and the larger grid agree
    // on the sweeps they share. Without that, claiming sweeps as kept would be untrue.
    const auto amplitude = [](int i, int j) { return 0.01 * ((i * 7 + j * 13) % 90) - 0.45; };
    // The rows cover all old sweeps kept, some of them remade (22 of 30), kept counts off the
    // thinning step (9 with factor 4 covers sweeps 0, 4 and 8), and a grid that did not grow.
    const struct {
        int P, before, after, kept;
        unsigned int factor;
        bool contrastChanged;
    } table[] = {
        {4, 30, 50, 30, 1, false}, {4, 30, 50, 22, 1, false}, {3, 31, 57, 31, 4, false},
        {3, 31, 57, 9, 4, false},  {5, 10, 10, 10, 1, false}, {4, 30, 50, 30, 1, true},
    };
    for (const auto& row : table) {
        auto before = scenes::planGrid(row.P, row.before, 0, 0.1, 0, 0.2, amplitude);
        auto after = scenes::planGrid(row.P, row.after, 0, 0.1, 0, 0.2, amplitude);
        CScanGL growing;
        growing.setSubsamplingFactor(row.factor);
        ASSERT_TRUE(growing.update(&before));
        if (row.contrastChanged)
            growing.setContrastRange(-0.2, 0.3);
        // The kept count is given before the update it applies to, and in sweeps of the full grid:
        // 31 with factor 4 stands for only 8 thinned ones.
        growing.setKeptSweeps(row.kept);
        ASSERT_TRUE(growing.update(&after));

        // The reference gets the same factor and contrast but no kept count, so its single update
        // has nothing to reuse.
        CScanGL whole;
        whole.setSubsamplingFactor(row.factor);
        if (row.contrastChanged)
            whole.setContrastRange(-0.2, 0.3);
        ASSERT_TRUE(whole.update(&after));
        const std::string name = std::to_string(row.before) + " -> " + std::to_string(row.after) + " keeping " +
                                 std::to_string(row.kept) + " / " + std::to_string(row.factor);
        // The lists are compared exactly, without a tolerance: reused sweeps must equal freshly
        // built ones to the last bit.
        EXPECT_EQ(growing.vertices(), whole.vertices()) << name;
        EXPECT_EQ(growing.colors(), whole.colors()) << name;
        EXPECT_EQ(growing.indices(), whole.indices()) << name;
        EXPECT_EQ(growing.borders(), whole.borders()) << name;
        EXPECT_EQ(growing.getBoundingBox().min, whole.getBoundingBox().min) << name;
        EXPECT_EQ(growing.getBoundingBox().max, whole.getBoundingBox().max) << name;
    }
}
