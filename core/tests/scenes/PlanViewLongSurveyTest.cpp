// A long survey's plan view within a memory limit: 1,000,000 sweeps of 16
// channels of 64 samples recorded through the acquisition engine while the
// plan view (a 1024 x 768 view) takes its ticks, then the whole survey seen
// at once and views zoomed in on single cells at its start, middle and end.
// The engine keeps the samples in the swath file; the plan view keeps the
// engine's depth slice and, of its mesh, only what it draws and a bounded
// cache. A mesh of every sweep (vertices, colours and quads in memory and
// again in the OpenGL buffers) does not fit in the limit: it took 3.6 GiB of
// address space more than the survey had before, where this takes 1.5 GiB.
#include <CoreTesting/ProjectSupport.h>
#include "ViewTest.h"

#include <CoreRT/CScanGL.h>
#include <CoreRT/ProjectAcquisition.h>
#include <CoreRT/RadarProgrammingDialog.h>
#include <CoreRT/SceneTomography.h>

#include <Framework/OpenGL/Renderer.h>
#include <Framework/QtFwk/GLGraphicsView.h>

#include <QCoreApplication>
#include <QtTest/QTest>

#include <sys/resource.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>

namespace {

const int kChannels = 16;
const int kSamples = 64;
const int kSweeps = 1000000;
// The plan view's ticks during the recording (a tick every 5,000 sweeps).
const int kSweepsPerTick = 5000;
// Room for the engine's depth slice (32 bytes a cell, 512 MiB, and its
// growth), its bounded cache and the plan view's pieces, over the address
// space the process held before the survey.
const std::size_t kRoom = std::size_t(2560) << 20;
// What the plan view may hold of its mesh.
const std::size_t kHeldLimit = std::size_t(64) << 20;

long statusKiB(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::size_t length = std::strlen(field);
    while (std::getline(status, line))
        if (line.compare(0, length, field) == 0)
            return std::atol(line.c_str() + length);
    return -1;
}

// The process's address space limited while it lives (the soft limit, given
// back at the end).
class AddressSpaceLimit {
public:
    explicit AddressSpaceLimit(std::size_t bytes)
    {
        ::getrlimit(RLIMIT_AS, &_saved);
        struct rlimit limit = _saved;
        limit.rlim_cur = std::min<rlim_t>(bytes, _saved.rlim_max);
        _set = ::setrlimit(RLIMIT_AS, &limit) == 0;
    }
    ~AddressSpaceLimit() { ::setrlimit(RLIMIT_AS, &_saved); }
    AddressSpaceLimit(const AddressSpaceLimit&) = delete;
    AddressSpaceLimit& operator=(const AddressSpaceLimit&) = delete;
    bool isSet() const { return _set; }

private:
    struct rlimit _saved {};
    bool _set = false;
};

class PlanViewLongSurvey : public ViewTest {};

}  // namespace

TEST_F(PlanViewLongSurvey, AMillionSweepsOfSixteenChannelsStayWithinAMemoryLimit)
{
    ProjectTest::TempFolder folder;
    ASSERT_FALSE(folder.path().empty());
    ProjectTest::FakeRadarScope radars;
    CoreRT::ProjectAcquisition project;
    project.setName(L"Long");
    project.setFolder(folder.wide());
    project.setRadarConfiguration(ProjectTest::makeConfiguration(folder.path() + "/config", {{600, kChannels, 1}},
                                                                 0.01, kSamples));
    ASSERT_TRUE(project.initRadarAcquisition(&CoreRT::radarProgressCallback, &CoreRT::radarMessageCallback,
                                             &CoreRT::radarStatusCallback));
    ASSERT_TRUE(project.startRadarAcquisition(CoreRT::ProjectAcquisition::DefaultMode,
                                              CoreRT::ProjectAcquisition::Push, false, 1000));
    ProjectTest::FakeRadar* radar = radars.last();
    ASSERT_NE(radar, nullptr);

    QtFwk::GLGraphicsView view;
    CoreRT::SceneTomography scene(&view);
    scene.setProject(&project);
    view.resize(1024, 768);
    view.setScene(&scene);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    ASSERT_TRUE(QTest::qWaitFor([&] { return scene.getData() != nullptr; }, 2000));
    scene.setArray(1);
    scene.onBeginAcquisition();
    view.viewport()->repaint();

    const long before = statusKiB("VmSize:");
    ASSERT_GT(before, 0);
    AddressSpaceLimit limit(static_cast<std::size_t>(before) * 1024 + kRoom);
    ASSERT_TRUE(limit.isSet());

    // The samples of channel c at sweep k, as the engine's own long test
    // sends them.
    std::vector<int16_t> trace(kSamples);
    std::string swathFile;
    const std::uintmax_t backlog = 64u << 20;
    auto filed = [&](int sweeps) {
        const float newest = static_cast<float>((sweeps - 1) * 0.01);
        return radar->drained() && project.getCurrentX(1) >= newest - 1e-3f;
    };
    for (int k = 0; k < kSweeps; ++k) {
        for (int c = 1; c <= kChannels; ++c) {
            for (int i = 0; i < kSamples; ++i)
                trace[i] = static_cast<int16_t>(((i * 37 + k * 11 + c * 101) % 4001) - 2000);
            radar->queue(c, static_cast<uint16_t>((4 * k) & 0xFFFF), trace);
        }
        // Below half the wheel counter between the engine's looks, and no
        // faster than the disk (sweeps the file does not hold yet are a
        // backlog in memory that this test does not measure).
        if (k % 1000 == 999) {
            if (swathFile.empty()) {
                std::error_code ec;
                for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.path(), ec))
                    if (entry.path().extension() == ".gsw")
                        swathFile = entry.path().string();
            }
            const std::uintmax_t sent = std::uintmax_t(k + 1) * kChannels * (31 + 2 * kSamples);
            for (;;) {
                std::error_code ec;
                const std::uintmax_t onDisk = swathFile.empty() ? 0 : std::filesystem::file_size(swathFile, ec);
                if (radar->pendingSweeps() <= 4000 && onDisk + backlog >= sent)
                    break;
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
        if ((k + 1) % kSweepsPerTick == 0) {
            ASSERT_TRUE(ProjectTest::waitFor([&] { return filed(k + 1); }, 30000)) << "sweep " << k;
            scene.updateData(false);
            view.viewport()->repaint();
            QCoreApplication::processEvents();
        }
    }
    auto* scan = static_cast<CoreRT::CScanGL*>(scene.getData());
    ASSERT_NE(scan, nullptr);
    ASSERT_NE(scan->data(), nullptr);
    ASSERT_EQ(scan->data()->firstSize(), kChannels);
    EXPECT_EQ(scan->data()->secondSize(), kSweeps);
    // The view follows the whole survey: about 1,000 sweeps a pixel.
    scene.fitToContents();
    view.viewport()->repaint();
    EXPECT_LT(scan->heldBytes(), kHeldLimit);

    // Zoomed in on single cells (a copy of the renderer over the engine's
    // slice, on the test's target): each shows its cell's grey, made again
    // from the slice, and what is held stays bounded.
    CoreRT::CScanGL zoomed = *scan;
    zoomed.enableBorders(false);
    OpenGL::Renderer renderer;
    renderer.setModelView(glm::dmat4(1.0));
    const int W = 65, H = 65;
    TestSupport::Target target(renderer, W, H);
    ASSERT_TRUE(target.isReady());
    const CoreRT::Scan::Field& slice = *scan->data();
    for (const int j : {0, 1, kSweeps / 2 + 17, kSweeps - 2}) {
        // A quarter of the way from cell (7, j) to cell (8, j + 1): the
        // grey between theirs.
        const auto& a = slice.cell(7, j).position;
        const auto& b = slice.cell(8, j + 1).position;
        const double x = a.x + 0.25 * (b.x - a.x), y = a.y + 0.25 * (b.y - a.y);
        renderer.setOrthographicProjection(x - 0.001, x + 0.001, y - 0.001, y + 0.001, -10.0, 10.0);
        target.clear(0, 0, 0, 1);
        zoomed.draw(&renderer);
        target.grab();
        const int grey = target.at(W / 2, H / 2)[0];
        const int lo = static_cast<int>(std::floor(255.0 * std::min({zoomed.cellGrey(7, j), zoomed.cellGrey(8, j),
                                                                      zoomed.cellGrey(7, j + 1),
                                                                      zoomed.cellGrey(8, j + 1)}))) - 1;
        const int hi = static_cast<int>(std::ceil(255.0 * std::max({zoomed.cellGrey(7, j), zoomed.cellGrey(8, j),
                                                                     zoomed.cellGrey(7, j + 1),
                                                                     zoomed.cellGrey(8, j + 1)}))) + 1;
        EXPECT_GE(grey, lo) << "sweep " << j;
        EXPECT_LE(grey, hi) << "sweep " << j;
        EXPECT_LT(zoomed.heldBytes(), kHeldLimit) << "sweep " << j;
    }
    std::cout << "plan view held " << (scan->heldBytes() >> 10) << " KiB; process peak address space "
              << statusKiB("VmPeak:") / 1024 << " MiB (" << before / 1024 << " MiB before the survey), peak resident "
              << statusKiB("VmHWM:") / 1024 << " MiB" << std::endl;
    project.stopRadarAcquisition();
}
