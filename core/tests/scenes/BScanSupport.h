// The B-scan tests' world: a survey acquired over the radar link from the
// simulated acquisition unit on 127.0.0.1, and B-scan scenes on real views
// with probes into their layout.
#pragma once

#include <CoreTesting/ProjectSupport.h>
#include "ViewTest.h"

#include <CoreRT/RadarProgrammingDialog.h>
#include <CoreRT/GraphicResources.h>
#include <CoreRT/ProjectAcquisition.h>
#include <CoreRT/ProjectData.h>
#include <CoreRT/SceneBScan.h>

#include <AppSteward/ChannelData.h>
#include <AppSteward/RadarDriver.h>

#include <Framework/QtFwk/GLGraphicsView.h>

#include <RadarSimulator/SimulatedUnit.h>

#include <QApplication>
#include <QGLWidget>
#include <QImage>
#include <QMouseEvent>
#include <QtTest/QTest>

#include <memory>

namespace bscan {


// Channel 1 (500 MHz; with `deep` also channel 2, 200 MHz, an array of its
// own) of 256 samples over 40 ns, a sweep every centimetre, acquired from
// the simulated unit at `traceRate` traces a second of each channel,
// `limit` traces in all (0: no limit).
class LiveSurvey {
public:
    static constexpr int kChannel = 1;
    static constexpr int kDeepChannel = 2;
    static constexpr int kSamples = 256;

    bool start(double traceRate, uint64_t limit, bool deep = false)
    {
        GPRSim::UnitSettings settings;
        settings.generation = 2;
        settings.port = 0;
        settings.windowNs = 40.0;
        settings.traceRate = traceRate;
        settings.traceLimit = limit;
        unit.reset(new GPRSim::SimulatedUnit(settings));
        project.reset(new CoreRT::ProjectAcquisition);
        project->setName(L"Survey");
        project->setFolder(folder.wide());
        std::vector<ProjectTest::ArraySpec> arrays{{500, 1, 1}};
        if (deep)
            arrays.push_back({200, 1, 1});
        configuration = ProjectTest::makeConfiguration(folder.path() + "/config", arrays, 0.01, kSamples, unit->port());
        if (!configuration)
            return false;
        project->setRadarConfiguration(configuration);
        if (!project->initRadarAcquisition(&CoreRT::radarProgressCallback, &CoreRT::radarMessageCallback, &CoreRT::radarStatusCallback) || !project->initProcessing())
            return false;
        return project->startRadarAcquisition(CoreRT::ProjectAcquisition::DefaultMode,
                                              CoreRT::ProjectAcquisition::Push, false, 1000);
    }
    void stop()
    {
        if (project && project->isAcquisitionRunning())
            project->stopRadarAcquisition();
    }
    ~LiveSurvey() { stop(); }

    AppSteward::ChannelData* channel() const { return project->data()->getChannel(kChannel); }
    int sweeps() const
    {
        AppSteward::ChannelData* c = channel();
        c->updateInfo(DataManager::ProcessedData);
        return c->sweepCount();
    }
    bool waitForSweeps(int n, int ms = 30000) const
    {
        return ProjectTest::waitFor([&] { return sweeps() >= n; }, ms);
    }

    ProjectTest::RadarLinkScope link;
    ProjectTest::TempFolder folder;
    std::unique_ptr<GPRSim::SimulatedUnit> unit;
    std::unique_ptr<CoreRT::ProjectAcquisition> project;
    std::shared_ptr<RadarSetup::RadarConfiguration> configuration;
};

// The scene with its layout, range and conversions open to the tests.
class ProbeScene : public CoreRT::SceneBScan {
public:
    using SceneBScan::SceneBScan;
    using SceneBScan::dataArea;
    using SceneBScan::dataEnd;
    using SceneBScan::dataImage;
    using SceneBScan::dataStart;
    using SceneBScan::depthAxisStrip;
    using SceneBScan::depthToPixels;
    using SceneBScan::distanceAxisStrip;
    using SceneBScan::emptyZone;
    using SceneBScan::isTaller;
    using SceneBScan::isWider;
    using SceneBScan::metersToPixels;
    using SceneBScan::pan;
    using SceneBScan::pixelsToDepth;
    using SceneBScan::pixelsToMeters;
    using SceneBScan::rangeEnd;
    using SceneBScan::rangeStart;
    using SceneBScan::scrollbarStrip;
    using SceneBScan::tooltipLocation;
};

// A view showing a probe scene of the project's channel, W x H pixels.
class BScanView {
public:
    BScanView(CoreRT::Project* project, int width, int height, int channel = LiveSurvey::kChannel)
        : scene(&view), _height(height)
    {
        scene.setProject(project);
        scene.setChannel(channel);
        view.resize(width, height);
        view.setScene(&scene);
    }

    // Shown, initialised, focused.
    bool show()
    {
        view.show();
        if (!QTest::qWaitForWindowExposed(&view))
            return false;
        for (int i = 0; i < 200 && !scene.getData(); ++i)
            QTest::qWait(10);
        // Activation comes from the X server: under load it may take longer
        // than a fixed pause, and the scene draws its cross-hair only with focus.
        view.activateWindow();
        view.setFocus();
        QTest::qWaitForWindowActive(&view, 2000);
        for (int i = 0; i < 200 && !scene.hasFocus(); ++i)
            QTest::qWait(10);
        return scene.getData() != nullptr;
    }

    // The picture as it is painted now (Qt rows, top first).
    QImage grab()
    {
        view.viewport()->repaint();
        return view.glWidget()->grabFrameBuffer();
    }
    // The colour at a viewport pixel (origin bottom left).
    QColor at(const QImage& image, int x, int y) const { return QColor(image.pixel(x, _height - 1 - y)); }

    // Pointer events at viewport pixels (origin bottom left).
    QPoint window(int x, int y) const { return QPoint(x, _height - y); }
    void press(int x, int y) { send(QEvent::MouseButtonPress, window(x, y), Qt::LeftButton, Qt::LeftButton); }
    void move(int x, int y, Qt::MouseButtons held = Qt::NoButton)
    {
        send(QEvent::MouseMove, window(x, y), Qt::NoButton, held);
    }
    void release(int x, int y) { send(QEvent::MouseButtonRelease, window(x, y), Qt::LeftButton, Qt::NoButton); }
    void click(int x, int y)
    {
        move(x, y);
        press(x, y);
        release(x, y);
    }

    // The display tick of the acquisition window.
    void tick()
    {
        scene.updatePositionRange(0.0, 0.0);
        scene.updateData(true);
    }

    QtFwk::GLGraphicsView view;
    ProbeScene scene;

private:
    void send(QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        QWidget* target = view.viewport();
        QMouseEvent event(type, pos, target->mapToGlobal(pos), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    }

    int _height;
};

using ::ViewTest;

// Tests over one survey of 600 traces (channel 1, 256 samples, 1 cm apart),
// recorded from the simulated unit on first use and stopped; a suite's end
// lets it go.
class RecordedTest : public ViewTest {
protected:
    static void TearDownTestSuite() { _survey.reset(); }

    LiveSurvey& recorded()
    {
        if (!_survey) {
            _survey.reset(new LiveSurvey);
            _ready = _survey->start(3000.0, 600) && _survey->waitForSweeps(600);
            _survey->stop();
        }
        EXPECT_TRUE(_ready) << "the simulated unit's survey";
        return *_survey;
    }

    static inline std::unique_ptr<LiveSurvey> _survey;
    static inline bool _ready = false;
};

}  // namespace bscan
