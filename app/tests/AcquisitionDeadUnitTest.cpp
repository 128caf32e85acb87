// A survey recorded against the simulated unit in a network namespace where
// nobody may send ICMP echoes: a unit that dies during the recording is
// reported ("Radar error", the unit's failure text) and the acquisition
// stops within 5 s, with every sweep received saved; a unit that stands for a
// moment, on cores busy with twice as many other threads, is not failed.
#include "AcquisitionTestSupport.h"
#include "ScandorProjectReader.h"

#include <CoreRT/ProjectReview.h>
#include <CoreRT/Track.h>
#include <CoreRT/TrackManager.h>

#include <TestSupport/NoPingNamespace.h>

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

using namespace AcquisitionTest;

namespace {

// Busy threads on the cores this thread may run on (the first two of
// them): twice as many threads as cores, until it goes. The threads the
// caller starts meanwhile share those cores.
class LoadOnTwoCores {
public:
    LoadOnTwoCores()
    {
        ::sched_getaffinity(0, sizeof _before, &_before);
        cpu_set_t two;
        CPU_ZERO(&two);
        int taken = 0;
        for (int cpu = 0; cpu < CPU_SETSIZE && taken < 2; ++cpu)
            if (CPU_ISSET(cpu, &_before)) {
                CPU_SET(cpu, &two);
                ++taken;
            }
        ::sched_setaffinity(0, sizeof two, &two);
        for (int n = 0; n < 2 * taken; ++n)
            _threads.emplace_back([this] {
                volatile unsigned long spin = 0;
                while (!_stop)
                    ++spin;
            });
    }
    ~LoadOnTwoCores()
    {
        _stop = true;
        for (std::thread& thread : _threads)
            thread.join();
        ::sched_setaffinity(0, sizeof _before, &_before);
    }
    LoadOnTwoCores(const LoadOnTwoCores&) = delete;
    LoadOnTwoCores& operator=(const LoadOnTwoCores&) = delete;

private:
    cpu_set_t _before;
    std::atomic<bool> _stop{false};
    std::vector<std::thread> _threads;
};

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

TEST(AcquisitionWindow, WithoutPingRightsADeadUnitIsReportedAndAPausedOneIsNot)
{
    skipWithoutDisplay();
    if (IsSkipped())
        return;
    TestSupport::NoPingNamespace noPing;
    if (!noPing.why().empty())
        GTEST_SKIP() << "ICMP echoes are allowed here and " << noPing.why();

    struct Case {
        const char* name;
        bool dies;
    };
    for (const Case c : {Case{"the unit stands 1.5 s under load", false}, Case{"the unit dies", true}}) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<LoadOnTwoCores> load;
        if (!c.dies)
            load = std::make_unique<LoadOnTwoCores>();
        ProgramFolders folders;
        LinkRadarScope link;
        GPRSim::UnitSettings settings;
        settings.traceRate = 20;
        auto unit = std::make_unique<GPRSim::SimulatedUnit>(settings);
        auto configuration = shippedConfiguration(*CoreRT::Application::_sharedThis, unit->port());
        ASSERT_NE(configuration, nullptr);
        QTemporaryDir surveys;
        CoreRT::ProjectAcquisition* project = newProject(configuration, surveys.path() + QStringLiteral("/Survey_A"));
        ASSERT_TRUE(programRadar(project, 20000)) << project->errorMessage();
        // The folder as the main window prepares it, so that the survey reopens.
        const QString dataFolder = QString::fromStdWString(project->folder()) + QStringLiteral("/Data/");
        QDir().mkpath(dataFolder);
        ASSERT_TRUE(CoreRT::Application::_sharedThis->saveRadarConfiguration(dataFolder.toStdWString(),
                                                                             project->getRadarConfiguration(), true));

        auto* window = new Scandor::AcquisitionWindow(nullptr, Qt::WindowFlags());
        QPointer<Scandor::AcquisitionWindow> alive(window);
        window->setProject(project);
        ASSERT_TRUE(window->init());
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        BoxAnswers boxes;
        startStop(*window)->click();
        ASSERT_TRUE(project->isAcquisitionRunning());
        CoreRT::ProjectData* data = project->data();
        const auto sweeps = [&] { return data->getChannel(1) ? data->getChannel(1)->sweepCount() : 0; };
        ASSERT_TRUE(waitWithEvents([&] { return sweeps() > 20; }, 10000));

        const auto lost = std::chrono::steady_clock::now();
        if (c.dies) {
            unit.reset();
            const QString told =
                QStringLiteral("Radar error|Failure on ACU # 1: please check LAN cables and battery cable.") + stopTail;
            EXPECT_TRUE(waitWithEvents([&] { return boxes.seen.contains(told) && !project->isAcquisitionRunning(); }, 8000))
                << boxes.seen.join(QLatin1Char('\n')).toStdString();
            EXPECT_LT(secondsSince(lost), 5.0);
            EXPECT_FALSE(startStop(*window)->isEnabled());
            // What came before the unit died is kept: the file written at
            // the stop holds the end time, and the survey reopens with every
            // sweep received.
            EXPECT_EQ(project->savedTrackIDs().size(), 1u);
            const int received = sweeps();
            const QString svy = QString::fromStdWString(project->folder() + L"/" + project->name() + L".svy");
            QFile file(svy);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_TRUE(file.readAll().contains(
                QStringLiteral("EndTime=\"%1\"").arg(project->endAcquisitionDate()).toUtf8()));
            Scandor::ScandorProjectReader reader;
            std::unique_ptr<CoreRT::Project> read(reader.read(svy.toStdWString()));
            auto* reopened = dynamic_cast<CoreRT::ProjectReview*>(read.get());
            ASSERT_NE(reopened, nullptr) << QString::fromStdWString(reader.lastError()).toStdString();
            ASSERT_TRUE(reopened->initProcessing()) << reopened->errorMessage();
            const auto& tracks = reopened->trackManager()->tracks();
            ASSERT_EQ(tracks.size(), 1u);
            reopened->setCurrentTrack(static_cast<int>(tracks.begin()->first));
            AppSteward::ChannelData* channel = reopened->data()->getChannel(1);
            ASSERT_NE(channel, nullptr);
            channel->updateInfo(DataManager::RawData);
            EXPECT_EQ(channel->sweepCount(), received);
        } else {
            const int before = sweeps();
            unit->stall(std::chrono::milliseconds(1500));
            spin(6000);
            EXPECT_TRUE(boxes.seen.isEmpty()) << boxes.seen.join(QLatin1Char('\n')).toStdString();
            EXPECT_TRUE(project->isAcquisitionRunning());
            EXPECT_GT(sweeps(), before + 20) << "the traces came back";
            startStop(*window)->click();
        }
        boxes.answerNo = false;
        window->close();
        EXPECT_TRUE(deletedLater(alive));
    }
}
