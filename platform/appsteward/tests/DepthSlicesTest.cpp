// The depth slice built on sweep by sweep against the slice built whole
// from the same sweeps (the whole build as it stood before the slice was
// built on, kept here as the reference).
#include "DepthSlices.h"
#include "Parts.h"
#include "SignalProcessing.h"

#include <cmath>
#include <random>

using namespace AppStewardTest;
using AppSteward::DepthSlices;
using AppSteward::SwathView;
using AppSteward::Tomography;

namespace {

// Every cell from the first sweep on.
Tomography::Grid wholeSlice(const SwathView& v, int arrayId, int type, float minDepth, float maxDepth)
{
    using namespace AppSteward;
    Tomography::Grid grid;
    std::vector<const ChannelRecord*> records;
    for (int id : v.arrayChannels(arrayId)) {
        const ChannelRecord* r = v.record(id);
        if (!r) return grid;
        records.push_back(r);
    }
    if (records.empty()) return grid;
    int q = records[0]->count();
    for (const ChannelRecord* r : records) q = std::min(q, r->count());
    const int p = static_cast<int>(records.size());
    const bool single = maxDepth - minDepth < 1e-5;
    const bool rawBand = !single && type != 2 && type != 3 && type != 4;
    grid.resize(p, q);
    std::vector<int16_t> window;
    for (int i = 0; i < p; ++i) {
        const ChannelRecord& r = *records[i];
        const Background bg = backgroundOf(r, v.mask);
        const Background ground = rawBand ? backgroundOf(r, 2u) : Background();
        int k0 = v.sampleAt(r, single ? maxDepth : minDepth);
        int k1 = single ? k0 : std::max(k0, v.sampleAt(r, maxDepth));
        window.resize(k1 - k0 + 1);
        SweepReader reader = r.reader();
        for (int j = 0; j < q; ++j) {
            sweepWindowOfType(r, reader.trace(j), type, v.mask, bg, k0, k1, window.data());
            int value = 0;
            if (single) {
                value = window[0];
            } else {
                for (std::size_t w = 0; w < window.size(); ++w) {
                    const double off = ground.active ? ground.mean[k0 + w] : 0.0;
                    value = std::max(value, static_cast<int>(std::lround(std::fabs(window[w] - off))));
                }
                value = std::min(value, 32767);
            }
            double x = 0.0, y = 0.0;
            v.swath->planPoint(r.position(j), r.lateral, x, y);
            grid.cell(i, j).position = DataManager::Position<double>(x, y, 0.0);
            grid.cell(i, j).value = static_cast<short>(value);
        }
    }
    return grid;
}

// The largest difference of two slices' values; positions are the same.
int largestDifference(const Tomography::Grid& built, const Tomography::Grid& whole)
{
    EXPECT_EQ(built.firstSize(), whole.firstSize());
    EXPECT_EQ(built.secondSize(), whole.secondSize());
    if (built.elementCount() != whole.elementCount()) return 1 << 20;
    int largest = 0;
    for (std::size_t n = 0; n < whole.elementCount(); ++n) {
        const auto& a = built.elements()[n];
        const auto& b = whole.elements()[n];
        EXPECT_EQ(a.position.x, b.position.x) << "cell " << n;
        EXPECT_EQ(a.position.y, b.position.y) << "cell " << n;
        largest = std::max(largest, std::abs(a.value - b.value));
    }
    return largest;
}

class DepthSlicesTest : public LibraryTest {
protected:
    DepthSlices slices{library};
};

}  // namespace

// Random runs of new sweeps (channels not always in step), band, type, mask
// and tolerance changes while recording, then the end of the swath (the
// background of every sweep): after every update the slice equals the whole
// build, within the tolerance where values depend on the background; and
// sweeps that change nothing else are added, not rebuilt.
TEST_F(DepthSlicesTest, BuiltOnItEqualsTheSliceBuiltWhole)
{
    const Scene scene(configuration, {{0.6, 0.0, 0.7, 9000}, {1.7, 0.2, 1.1, 6000}, {2.4, -0.2, 0.4, 12000}});
    ASSERT_TRUE(begin());
    std::mt19937 random(154);
    std::vector<int> fed{0, 0, 0};
    int type = 1;
    float minDepth = 0.f, maxDepth = 2.f;
    int tolerance = 0;
    int keptRuns = 0, differingRuns = 0;
    for (int step = 0; step < 160; ++step) {
        const int previousColumns = slices.tomographyObject()->data()->secondSize();
        bool onlySweeps = true;
        switch (random() % 8) {
        case 0:
            minDepth = std::uniform_real_distribution<float>(0.f, 1.5f)(random);
            maxDepth = random() % 3 == 0 ? minDepth : minDepth + std::uniform_real_distribution<float>(0.f, 0.6f)(random);
            onlySweeps = false;
            break;
        case 1:
            type = 1 + static_cast<int>(random() % 4);
            onlySweeps = false;
            break;
        case 2:
            // Gain, background and DC switched on and off.
            library.update([&](AppSteward::SwathState& s) {
                const unsigned mask = static_cast<unsigned>(random() % 8);
                if (mask != s.mask) ++s.generation;
                s.mask = mask;
                return false;
            });
            onlySweeps = false;
            break;
        case 3:
            // A display whose contrast changed: another colour step.
            tolerance = std::vector<int>{0, 8, 40, 300}[random() % 4];
            slices.tomographyObject()->setBackgroundTolerance(tolerance);
            onlySweeps = false;
            break;
        default: {
            // Now and then the ground changes (the samples shift): the
            // background moves by more than any tolerance.
            const int ground = random() % 4 == 0 ? static_cast<int>(random() % 4000) - 1000 : 0;
            for (int c = 0; c < 3; ++c) {
                const int more = static_cast<int>(random() % 12);
                for (int k = fed[c]; k < fed[c] + more; ++k) {
                    AppSteward::RadarSweep sweep = scene.sweep(c + 1, k);
                    for (int16_t& sample : sweep.samples)
                        sample = static_cast<int16_t>(std::max(-32768, std::min(32767, sample + ground)));
                    library.addSweep(std::move(sweep));
                }
                fed[c] += more;
            }
        }
        }
        if (step == 150) {
            library.endSwath();
            onlySweeps = false;
        }
        slices.tomography(1, type, minDepth, maxDepth);
        const SwathView v = library.view();
        const int difference = largestDifference(*slices.tomographyObject()->data(),
                                                 wholeSlice(v, 1, type, minDepth, maxDepth));
        ASSERT_LE(difference, tolerance) << "step " << step << ", type " << type;
        if (difference > 0) ++differingRuns;
        // Values of gained data and of a single raw depth hang on no
        // background: new sweeps leave the others alone.
        const bool single = maxDepth - minDepth < 1e-5;
        if (onlySweeps && (type == 3 || (type == 1 && single)) && previousColumns > 0) {
            EXPECT_EQ(slices.tomographyObject()->keptColumns(), previousColumns) << "step " << step;
            ++keptRuns;
        }
    }
    EXPECT_GT(keptRuns, 5);
    // The tolerance was used: some slices kept a background that moved on.
    EXPECT_GT(differingRuns, 0);
}

// A raw band takes the ground's mean sweep off: with a tolerance the cells
// keep the mean they were built with while it moves by less, and are built
// again (once) when it moved by more.
TEST_F(DepthSlicesTest, ARawBandIsBuiltAgainOnlyWhenItsGroundMovedBeyondTheTolerance)
{
    Scene quiet(configuration, {});
    ASSERT_TRUE(begin());
    slices.tomographyObject()->setBackgroundTolerance(300);
    feed(quiet, 0, 400);
    ASSERT_TRUE(slices.tomography(1, 1, 0.f, 2.f));
    // Noise alone hardly moves the mean of 400 sweeps.
    feed(quiet, 400, 460);
    slices.tomography(1, 1, 0.f, 2.f);
    EXPECT_EQ(slices.tomographyObject()->keptColumns(), 400);
    // Other ground, 3000 units higher, for the next 340 sweeps moves it far.
    for (int k = 460; k < 800; ++k)
        for (int id : {1, 2, 3}) {
            AppSteward::RadarSweep sweep = quiet.sweep(id, k);
            for (int16_t& sample : sweep.samples) sample = static_cast<int16_t>(std::min(32767, sample + 3000));
            library.addSweep(std::move(sweep));
        }
    slices.tomography(1, 1, 0.f, 2.f);
    EXPECT_EQ(slices.tomographyObject()->keptColumns(), 0);
    EXPECT_LE(largestDifference(*slices.tomographyObject()->data(), wholeSlice(library.view(), 1, 1, 0.f, 2.f)), 300);
}
