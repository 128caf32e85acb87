#include "Recording.h"

#include <AppSteward/ApplicationInterface.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>

using namespace AppStewardTest;
using AppSteward::ApplicationInterface;
using DataManager::ProcessedData;
using DataManager::RawData;

namespace {

const Reflector buriedPipe{1.0, 0.0, 0.8, 8000};
const Reflector cable{2.2, 0.2, 0.5, 6000};

std::atomic<int> progressCalls{0}, messageCalls{0}, statusCalls{0};
bool onProgress(int, const std::string&) { ++progressCalls; return true; }
void onMessage(int, int, const std::string&) { ++messageCalls; }
void onStatus(int, const std::string&) { ++statusCalls; }
bool cancel(int, const std::string&) { return false; }

void expectSameGrid(const AppSteward::ChannelData::Grid& a, const AppSteward::ChannelData::Grid& b)
{
    ASSERT_EQ(a.firstSize(), b.firstSize());
    ASSERT_EQ(a.secondSize(), b.secondSize());
    for (std::size_t n = 0; n < a.elementCount(); ++n) {
        ASSERT_EQ(a.elements()[n].value, b.elements()[n].value) << n;
        ASSERT_EQ(a.elements()[n].position, b.elements()[n].position) << n;
    }
}

// Keeps the page as it stands in `moved` and builds it whole in its place.
bool rebuildWhole(AppSteward::ChannelData& c, DataManager::DataType type, AppSteward::ChannelData::Grid& moved)
{
    moved = *c.data();
    c.clear();
    return c.updateData(type, false);
}

// Sends sweeps sent .. sent + count - 1 of every channel and waits until
// channel c has taken them; `sent` moves on.
void feedAndWait(FakeDriver& driver, const Scene& scene, AppSteward::ChannelData& c, int& sent, int count)
{
    for (int k = sent; k < sent + count; ++k)
        for (int id : {1, 2, 3}) driver.queue(scene.sweep(id, k));
    sent += count;
    for (int i = 0; i < 2000; ++i) {
        c.updateInfo(RawData);
        if (c.sweepCount() >= sent) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    FAIL() << "the engine took " << c.sweepCount() << " of " << sent << " sweeps";
}

}  // namespace

// The whole path: program, record across the wheel counter's wrap, stop;
// the pages hold exactly the sent samples at their wheel positions, the
// echoes lie on the scene's hyperbolas, and a review interface reading the
// "Data" folder shows the same pages.
TEST_F(Recording, RecordsWhatTheRadarSentAndReviewShowsTheSame)
{
    acquisition.reset();  // program again with callbacks
    driver = new FakeDriver;
    acquisition.reset(new AppSteward::AcquisitionInterface(std::unique_ptr<AppSteward::RadarDriver>(driver)));
    acquisition->setRadarConfiguration(configuration);
    ASSERT_TRUE(acquisition->processing_init(folder.wide(), L"Survey", L"Data"));
    ASSERT_TRUE(acquisition->system_initRadar(onProgress, onMessage, onStatus));
    EXPECT_GT(progressCalls, 0);
    EXPECT_GT(messageCalls, 0);
    EXPECT_GT(statusCalls, 0);

    Scene scene(configuration, {buriedPipe, cable}, 65000);
    const int count = 150;
    record(scene, count);
    EXPECT_FALSE(acquisition->isRunning());
    EXPECT_EQ(acquisition->processing_getSavedSwathIDs(), std::vector<int>({1}));
    EXPECT_EQ(acquisition->processing_getCurrentSwath(), 1);
    EXPECT_TRUE(std::filesystem::exists(folder.data() + "/swath_1.gsw"));

    AppSteward::ChannelData* c = acquisition->getChannel(2);
    ASSERT_NE(c, nullptr);
    c->updateInfo(RawData);
    EXPECT_EQ(c->sweepCount(), count);
    EXPECT_FLOAT_EQ(c->tMin(), 0.f);
    EXPECT_NEAR(c->tMax(), (count - 1) * 0.02, 1e-4);
    EXPECT_NEAR(c->sweepSize(), 0.02, 1e-6);
    EXPECT_NEAR(c->depth(), 2.0, 1e-6);

    c->setPageSize(1000);
    ASSERT_TRUE(c->updateData(RawData, 0.f, 10.f));
    const AppSteward::ChannelData::Grid& live = *c->data();
    ASSERT_EQ(live.firstSize(), 256);
    ASSERT_EQ(live.secondSize(), count);
    for (int j = 0; j < count; ++j) {
        AppSteward::RadarSweep sent = scene.sweep(2, j);
        for (int i = 0; i < 256; ++i) ASSERT_EQ(live.cellAt(i, j).value, sent.samples[i]) << i << "," << j;
        EXPECT_NEAR(live.cellAt(0, j).position.x, j * 0.02, 1e-5);
        EXPECT_NEAR(live.cellAt(128, j).position.z, 1.0, 1e-9);
        // Both echoes where the hyperbolas put them (where they do not overlap).
        if (std::fabs(scene.echoSample(2, j, buriedPipe) - scene.echoSample(2, j, cable)) < 12) continue;
        for (const Reflector& r : {buriedPipe, cable}) {
            int s = static_cast<int>(std::lround(scene.echoSample(2, j, r)));
            if (s < 0 || s >= 256) continue;
            EXPECT_GT(live.cellAt(s, j).value - Scene::dc, 0.6 * r.amplitude) << "sweep " << j;
        }
    }

    ApplicationInterface review;
    review.setRadarConfiguration(configuration);
    ASSERT_TRUE(review.processing_init(folder.wide(), L"Survey", "Data")) << review.getLastError();
    EXPECT_EQ(review.processing_getSavedSwathIDs(), std::vector<int>({1}));
    ASSERT_TRUE(review.processing_setCurrentSwath(1, false));
    for (int id : {1, 2, 3}) {
        AppSteward::ChannelData* liveChannel = acquisition->getChannel(id);
        AppSteward::ChannelData* reviewed = review.getChannel(id);
        for (AppSteward::ChannelData* x : {liveChannel, reviewed}) {
            x->setPageSize(1000);
            x->updateInfo(ProcessedData);
            ASSERT_TRUE(x->updateData(ProcessedData, 0.f, 10.f));
        }
        EXPECT_EQ(reviewed->sweepCount(), count);
        EXPECT_EQ(reviewed->tMax(), liveChannel->tMax());
        expectSameGrid(*liveChannel->data(), *reviewed->data());
    }
    double minPosition = -1, maxPosition = -1;
    ASSERT_TRUE(review.processing_loadChannelData(3, RawData, minPosition, maxPosition));
    EXPECT_DOUBLE_EQ(minPosition, 0.0);
    EXPECT_NEAR(maxPosition, (count - 1) * 0.02, 1e-4);
}

TEST_F(Recording, ProcessingRemovesTheDirectWaveAndTheAlarmMapFindsTheReflectors)
{
    Scene scene(configuration, {buriedPipe, cable});
    record(scene, 150);
    AppSteward::ChannelData* c = acquisition->getChannel(2);
    c->setPageSize(1000);
    ASSERT_TRUE(c->updateData(ProcessedData, 0.f, 10.f));
    int apex = static_cast<int>(std::lround(buriedPipe.along / 0.02));
    int echo = static_cast<int>(std::lround(scene.echoSample(2, apex, buriedPipe)));
    int tail = static_cast<int>(std::lround(scene.echoSample(2, 100, buriedPipe)));
    EXPECT_LT(std::abs(c->data()->cellAt(4, apex).value), 300);  // the coupling is gone
    EXPECT_GT(std::abs(c->data()->cellAt(echo, apex).value), 4000);
    EXPECT_LT(std::abs(c->data()->cellAt(echo, 100).value), std::abs(c->data()->cellAt(tail, 100).value));

    // The envelope: the mean magnitude of the processed data over five
    // samples (fewer at the ends), a 1024th of it; the processed page is
    // rounded, hence the step either way.
    const AppSteward::ChannelData::Grid processed = *c->data();
    ASSERT_TRUE(c->updateData(DataManager::EnvelopeData, 0.f, 10.f));
    const AppSteward::ChannelData::Grid& envelope = *c->data();
    ASSERT_EQ(envelope.firstSize(), processed.firstSize());
    ASSERT_EQ(envelope.secondSize(), processed.secondSize());
    const int n = processed.firstSize();
    int strong = 0;
    for (int j = 0; j < processed.secondSize(); ++j)
        for (int i = 0; i < n; ++i) {
            double sum = 0.0;
            int count = 0;
            for (int d = std::max(0, i - 2); d <= std::min(n - 1, i + 2); ++d, ++count)
                sum += std::abs(processed.cellAt(d, j).value);
            const double expected = sum / count / 1024.0;
            ASSERT_NEAR(envelope.cellAt(i, j).value, expected, 1.0) << "sample " << i << " of sweep " << j;
            strong += expected > 3.0;
        }
    EXPECT_GT(strong, 0);

    ASSERT_TRUE(acquisition->processing_updateAlarmMap());
    std::vector<AppSteward::AlarmPoint> points = acquisition->getAlarmMap()->getPoints();
    ASSERT_EQ(points.size(), 2u);
    for (const Reflector& r : {buriedPipe, cable}) {
        bool found = false;
        for (const AppSteward::AlarmPoint& p : points)
            if (std::fabs(p.along - r.along) < 0.06 && std::fabs(p.depth - r.depth) < 0.03 &&
                std::fabs(p.lateral - r.lateral) < 0.11) {
                found = true;
                EXPECT_GT(p.probability, 50);
            }
        EXPECT_TRUE(found) << "reflector at " << r.along;
    }
    EXPECT_FALSE(acquisition->processing_updateAlarmMap());  // nothing new
}

TEST_F(Recording, PagesFollowTheNewestSweepsAndThinLongRanges)
{
    Scene scene(configuration, {buriedPipe});
    record(scene, 150);
    AppSteward::ChannelData* c = acquisition->getChannel(1);
    c->setPageSize(40);
    ASSERT_TRUE(c->updateData(RawData, true));
    EXPECT_EQ(c->data()->secondSize(), 40);
    EXPECT_EQ(c->pageFirstSweep(), 110);
    EXPECT_EQ(c->data()->cellAt(7, 39).value, scene.sweep(1, 149).samples[7]);
    EXPECT_FALSE(c->updateData(RawData, true));      // nothing new came
    EXPECT_TRUE(c->updateData(RawData, false));      // asked to refill
    EXPECT_TRUE(c->updateData(ProcessedData, true)); // another kind

    c->setPageSize(50);
    ASSERT_TRUE(c->updateData(RawData, 0.f, 3.f));  // 150 sweeps in range
    EXPECT_EQ(c->pageStep(), 3);
    EXPECT_EQ(c->data()->secondSize(), 50);
    EXPECT_EQ(c->data()->cellAt(100, 10).value, scene.sweep(1, 30).samples[100]);
    EXPECT_FALSE(c->updateData(RawData, 50.f, 60.f));  // nothing there: the page stays
    EXPECT_EQ(c->data()->secondSize(), 50);

    c->clear();
    EXPECT_TRUE(c->data()->isEmpty());
    c->updateInfo(RawData);
    EXPECT_EQ(c->sweepCount(), 150);  // the recording stays

    DataManager::Sweep newest = acquisition->processing_getSweep(3, RawData);
    ASSERT_TRUE(newest.isValid());
    EXPECT_EQ(newest.idChannel(), 3);
    EXPECT_EQ(newest.sampleVector(), scene.sweep(3, 149).samples);
    EXPECT_FALSE(acquisition->processing_getSweep(9, RawData).isValid());
}

TEST_F(Recording, ARangeOfOnePageLengthIsNotThinned)
{
    Scene scene(configuration, {buriedPipe});
    record(scene, 150);
    AppSteward::ChannelData* c = acquisition->getChannel(1);
    c->updateInfo(RawData);
    c->setPageSize(50);
    // From the first sweep to 50 spacings on: 51 sweeps lie on the closed
    // range; the page keeps every one of its 50 and the next page begins
    // with the 51st.
    const float t = c->tMin();
    ASSERT_TRUE(c->updateData(RawData, t, t + c->sweepSize() * 50));
    EXPECT_EQ(c->pageStep(), 1);
    EXPECT_EQ(c->data()->secondSize(), 50);
    EXPECT_EQ(c->data()->cellAt(100, 49).value, scene.sweep(1, 49).samples[100]);
    // One sweep more still thins.
    ASSERT_TRUE(c->updateData(RawData, t, t + c->sweepSize() * 51));
    EXPECT_EQ(c->pageStep(), 2);
}

TEST_F(Recording, ChannelStatusFlagsWrongSizesFlatAndSaturatedSweeps)
{
    Scene scene(configuration, {buriedPipe});
    ASSERT_TRUE(acquisition->system_startAcquisition(false, 1000));
    AppSteward::RadarSweep wrong = scene.sweep(1, 0);
    wrong.samples.resize(100);
    driver->queue(wrong);
    AppSteward::RadarSweep flat = scene.sweep(2, 0);
    std::fill(flat.samples.begin(), flat.samples.end(), 7);
    driver->queue(flat);
    AppSteward::RadarSweep clipped = scene.sweep(3, 0);
    std::fill(clipped.samples.begin(), clipped.samples.begin() + 30, 32767);
    driver->queue(clipped);
    acquisition->system_stopAcquisition();

    acquisition->processing_updateChannelsStatus();
    EXPECT_EQ(acquisition->getChannel(1)->status(), 4);
    EXPECT_EQ(acquisition->getChannel(2)->status(), 2);
    EXPECT_EQ(acquisition->getChannel(3)->status(), 3);
    acquisition->getChannel(1)->updateInfo(RawData);
    EXPECT_EQ(acquisition->getChannel(1)->sweepCount(), 0);  // the wrong sweep was not kept
}

TEST_F(Recording, EverySwathGetsTheNextIdAndAFailedStartLeavesNone)
{
    Scene scene(configuration, {});
    record(scene, 10);
    record(scene, 10, true);
    EXPECT_EQ(acquisition->processing_getSavedSwathIDs(), std::vector<int>({1, 2}));
    EXPECT_TRUE(acquisition->processing_isRadarDirectionInverted());

    driver->failStart = true;
    EXPECT_FALSE(acquisition->system_startAcquisition(false, 1000));
    EXPECT_EQ(acquisition->getLastError(), "GPR System UDP connection not opened");
    EXPECT_EQ(acquisition->processing_getSavedSwathIDs(), std::vector<int>({1, 2}));
    EXPECT_FALSE(std::filesystem::exists(folder.data() + "/swath_3.gsw"));
    EXPECT_FALSE(acquisition->isRunning());

    // A new survey continues the numbering of the folder it opens.
    AppSteward::AcquisitionInterface resumed(std::unique_ptr<AppSteward::RadarDriver>(new FakeDriver));
    resumed.setRadarConfiguration(configuration);
    ASSERT_TRUE(resumed.processing_init(folder.wide(), L"Survey", "Data"));
    ASSERT_TRUE(resumed.system_initRadar(nullptr, nullptr, nullptr));
    ASSERT_TRUE(resumed.system_startAcquisition(false, 1000));
    EXPECT_EQ(resumed.processing_getCurrentSwath(), 3);
    resumed.system_stopAcquisition();
}

TEST(Acquisition, RefusesToStartBeforeItIsReadyAndForwardsCancellation)
{
    auto configuration = loadLine3();
    ASSERT_TRUE(configuration);
    FakeDriver* driver = new FakeDriver;
    AppSteward::AcquisitionInterface acquisition{std::unique_ptr<AppSteward::RadarDriver>(driver)};
    EXPECT_FALSE(acquisition.system_initRadar(nullptr, nullptr, nullptr));
    EXPECT_EQ(acquisition.getLastError(), "Radar configuration not set");
    acquisition.setRadarConfiguration(configuration);
    EXPECT_FALSE(acquisition.system_initRadar(cancel, nullptr, nullptr));
    EXPECT_EQ(acquisition.getLastError(), "Programming cancelled");
    ASSERT_TRUE(acquisition.system_initRadar(nullptr, nullptr, nullptr));
    EXPECT_FALSE(acquisition.system_startAcquisition(false, 1000));
    EXPECT_EQ(acquisition.getLastError(), "Processing not initialized");
}

TEST(Acquisition, TheDefaultRadarCanBeReplacedAndOnlyRealtimeLoads)
{
    AppSteward::RadarDriver::setDefaultFactory([] {
        return std::unique_ptr<AppSteward::RadarDriver>(new FakeDriver);
    });
    {
        AppSteward::AcquisitionInterface faked;
        faked.setRadarConfiguration(loadLine3());
        EXPECT_TRUE(faked.system_initRadar(nullptr, nullptr, nullptr));
    }
    AppSteward::RadarDriver::setDefaultFactory(nullptr);
    EXPECT_TRUE(ApplicationInterface::loadProcessingModule("Realtime"));
    EXPECT_FALSE(ApplicationInterface::loadProcessingModule("Other"));
}

// While recording, the newest page that new sweeps moved on keeps the
// columns it still shows and builds only the new ones: the same grid as a
// page built whole. Where the background (a mean over the sweeps) enters
// each value, it is built whole when the background stepped on since: at
// every sweep of a short swath, every 64th of its sweeps in a long one.
TEST_F(Recording, TheNewestPageMovesOnLikeAWholeRebuild)
{
    Scene scene(configuration, {buriedPipe, cable});
    ASSERT_TRUE(acquisition->system_startAcquisition(false, 1000)) << acquisition->getLastError();
    AppSteward::ChannelData* c = acquisition->getChannel(1);
    c->setPageSize(50);
    int sent = 0;
    auto feed = [&](int count) { feedAndWait(*driver, scene, *c, sent, count); };
    const struct {
        DataManager::DataType type;
        unsigned mask;
        bool kept;
    } table[] = {
        {RawData, 2, true},
        {ProcessedData, 1 | 4, true},  // DC and gain: each sweep on its own
        {ProcessedData, 2, false},     // the background: built whole
    };
    for (const auto& row : table) {
        acquisition->processing_setProcessingMask(row.mask);
        feed(70);
        ASSERT_TRUE(c->updateData(row.type, true));
        feed(13);
        ASSERT_TRUE(c->updateData(row.type, true));
        EXPECT_EQ(c->pageShift(), row.kept ? 13 : 0) << "type " << row.type << " mask " << row.mask;
        EXPECT_EQ(c->pageFirstSweep(), sent - 50);
        AppSteward::ChannelData::Grid moved;
        ASSERT_TRUE(rebuildWhole(*c, row.type, moved));
        EXPECT_EQ(c->pageShift(), 0);
        expectSameGrid(moved, *c->data());
    }
    acquisition->processing_setProcessingMask(7);
    feed(1200);
    ASSERT_TRUE(c->updateData(ProcessedData, true));
    int kept = 0;
    for (int n = 0; n < 5; ++n) {  // 25 sweeps, at most two steps of 20
        feed(5);
        ASSERT_TRUE(c->updateData(ProcessedData, true));
        kept += c->pageShift() == 5;
        AppSteward::ChannelData::Grid moved;
        ASSERT_TRUE(rebuildWhole(*c, ProcessedData, moved));
        expectSameGrid(moved, *c->data());
    }
    EXPECT_GE(kept, 3);
    acquisition->system_stopAcquisition();
}

// With a tolerance, the newest page whose background stepped on keeps its
// columns (and builds the new ones with the same background) while none of
// its values can be further than the tolerance from a page built whole; no
// tolerance builds it whole at every step, and one no drift reaches keeps
// it. The short swath steps its background at every sweep.
TEST_F(Recording, TheNewestPageKeepsItsColumnsWhileTheBackgroundMovesWithinTheTolerance)
{
    Scene scene(configuration, {buriedPipe, cable});
    ASSERT_TRUE(acquisition->system_startAcquisition(false, 1000)) << acquisition->getLastError();
    AppSteward::ChannelData* c = acquisition->getChannel(1);
    c->setPageSize(50);
    int sent = 0;
    auto feed = [&](int count) { feedAndWait(*driver, scene, *c, sent, count); };
    const struct {
        int tolerance;
        int shift;  // -1: kept or built whole, whichever the drift asks
    } table[] = {{0, 0}, {32767, 13}, {40, -1}, {400, -1}};
    for (const auto& row : table) {
        c->setBackgroundTolerance(row.tolerance);
        c->clear();
        feed(70);
        ASSERT_TRUE(c->updateData(ProcessedData, true));
        feed(13);
        ASSERT_TRUE(c->updateData(ProcessedData, true));
        const int shift = c->pageShift();
        if (row.shift >= 0)
            EXPECT_EQ(shift, row.shift) << "tolerance " << row.tolerance;
        AppSteward::ChannelData::Grid moved;
        ASSERT_TRUE(rebuildWhole(*c, ProcessedData, moved));
        const AppSteward::ChannelData::Grid& whole = *c->data();
        ASSERT_EQ(moved.firstSize(), whole.firstSize());
        ASSERT_EQ(moved.secondSize(), whole.secondSize());
        int most = 0;
        for (int j = 0; j < whole.secondSize(); ++j)
            for (int i = 0; i < whole.firstSize(); ++i) {
                EXPECT_EQ(moved.cellAt(i, j).position.x, whole.cellAt(i, j).position.x);
                most = std::max(most, std::abs(moved.cellAt(i, j).value - whole.cellAt(i, j).value));
            }
        EXPECT_LE(most, row.tolerance) << "kept " << shift;
        if (shift == 0)
            EXPECT_EQ(most, 0) << "tolerance " << row.tolerance;
    }
    acquisition->system_stopAcquisition();
}
