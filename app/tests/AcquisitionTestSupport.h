#pragma once
// What the acquisition window's tests share: an answerer of the modal
// dialogs, projects over the shipped configuration or a generated one, and
// a window over a scripted radar (ScriptedSurvey).
#include "AcquisitionWindow.h"
#include "ProgramRun.h"
#include <CoreTesting/ProjectSupport.h>
#include "RadarProgrammingDialog.h"

#include <CoreRT/Application.h>
#include <CoreRT/ProjectAcquisition.h>
#include <CoreRT/ProjectData.h>
#include <CoreRT/ProjectSettings.h>
#include <CoreRT/RadarProgrammingDialog.h>
#include <CoreRT/ToggleButtonWidget.h>

#include <AppSteward/PositioningSystem.h>
#include <AppSteward/RadarDriver.h>
#include <RadarSetup/RadarConfigurationEditor.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <map>
#include <memory>

namespace AcquisitionTest {

using namespace ScandorTest;

inline void spin(int ms)
{
    waitWithEvents([] { return false; }, ms);
}

// Answers the modal widget on top, polled every 10 ms from inside its
// event loop and answered there and then (never queued: a queued answer
// may reach the next dialog). A message box gets a click on "No" when
// answerNo is set (else "Yes", else "Ok"), or on the button whose text is
// `buttonText` when that is set; its "title|text" is kept. Any other modal
// dialog goes to `dialog`, which closes it (done/accept/reject) and says
// true, or leaves it (a wait dialog closes itself) and says false.
class BoxAnswers {
public:
    BoxAnswers()
    {
        _timer.setInterval(10);
        QObject::connect(&_timer, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            // Marked on the widget: a later one may reuse an address.
            if (!modal || !modal->isVisible() || modal->property("answeredByTest").toBool())
                return;
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                modal->setProperty("answeredByTest", true);
                seen.push_back(box->windowTitle() + QLatin1Char('|') + box->text());
                QAbstractButton* button = nullptr;
                if (!buttonText.isEmpty()) {
                    for (QAbstractButton* candidate : box->buttons())
                        if (candidate->text() == buttonText)
                            button = candidate;
                } else {
                    button = box->button(answerNo ? QMessageBox::No : QMessageBox::Yes);
                    if (!button)
                        button = box->button(QMessageBox::Ok);
                }
                if (button)
                    button->click();
            } else if (qobject_cast<QDialog*>(modal) && dialog) {
                const QString title = modal->windowTitle();
                QPointer<QWidget> guard(modal);
                if (dialog(static_cast<QDialog*>(modal))) {
                    if (guard)
                        guard->setProperty("answeredByTest", true);
                    dialogs.push_back(title);
                }
            }
        });
        _timer.start();
    }
    QStringList take()
    {
        const QStringList result = seen;
        seen.clear();
        return result;
    }

    QStringList seen;
    QStringList dialogs;
    bool answerNo = false;
    QString buttonText;
    std::function<bool(QDialog*)> dialog;

private:
    QTimer _timer;
};

inline void skipWithoutDisplay()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "the views draw with OpenGL: run under xvfb-run";
}

const QString stopTail =
    QStringLiteral("\nThe acquisition has been stopped. All collected data so far have been saved.");

// The shipped configuration aimed at a simulated unit.
inline std::shared_ptr<RadarSetup::RadarConfiguration> shippedConfiguration(CoreRT::Application& application,
                                                                     uint16_t port)
{
    std::shared_ptr<RadarSetup::RadarConfiguration> configuration;
    application.loadRadarConfiguration(QStringLiteral(GPR_APP_FOLDER "/Config/Arcada.xml").toStdWString(),
                                       configuration);
    if (configuration)
        RadarSetup::RadarConfigurationEditor(*configuration).overrideACUIPAddress(1, "127.0.0.1", port);
    return configuration;
}

inline CoreRT::ProjectAcquisition* newProject(const std::shared_ptr<RadarSetup::RadarConfiguration>& configuration,
                                       const QString& folder)
{
    auto* project = new CoreRT::ProjectAcquisition;
    project->setName(L"Survey_A");
    project->setFolder(folder.toStdWString());
    project->setRadarConfiguration(configuration);
    project->setPositioningSystem(AppSteward::PositioningSystem::createByType(0));
    project->setProjectSettings(CoreRT::ProjectSettings::defaultSettings());
    QDir().mkpath(folder + QStringLiteral("/Data"));
    return project;
}

// Projects made in scope talk to real (simulated) units over UDP.
class LinkRadarScope {
public:
    LinkRadarScope()
    {
        AppSteward::RadarDriver::setDefaultFactory([] { return AppSteward::RadarDriver::createRadarLink(0); });
    }
    ~LinkRadarScope() { AppSteward::RadarDriver::setDefaultFactory(nullptr); }
};

// Programs the project's radar in the programming dialog (given up after
// `ms`), then initialises processing; whether the programming succeeded.
inline bool programRadar(CoreRT::ProjectAcquisition* project, int ms)
{
    Scandor::RadarProgrammingDialog programming(project, nullptr);
    QTimer::singleShot(ms, &programming, &QDialog::reject);
    if (programming.exec() != QDialog::Accepted)
        return false;
    project->initProcessing();
    return true;
}

inline ToggleButtonWidget* startStop(Scandor::AcquisitionWindow& window)
{
    return window.findChild<ToggleButtonWidget*>(QStringLiteral("toggleButtonStartStop"));
}

template <typename T>
T* statusButton(Scandor::AcquisitionWindow& window, const char* name)
{
    return window.findChild<T*>(QString::fromLatin1(name));
}


// A radar whose status and speeds a case sets.
class ScriptedRadar : public ProjectTest::FakeRadar {
public:
    std::atomic<float> speed{0.5f};
    float currentSpeed() override { return speed; }
    float maxSpeed() override { return 2.0f; }
    // The ground marker spray: whether it reports connected, and the
    // pulses asked of it.
    std::atomic<bool> sprayConnected{false};
    std::atomic<int> sprayPulses{0};
    std::atomic<unsigned> lastSpray{0};
    bool isMarkerSprayConnected() override { return sprayConnected; }
    bool activateMarkerSpray(unsigned value) override
    {
        ++sprayPulses;
        lastSpray = value;
        return sprayConnected;
    }
};

class ScriptedRadarScope {
public:
    ScriptedRadarScope()
    {
        AppSteward::RadarDriver::setDefaultFactory([this] {
            auto radar = std::make_unique<ScriptedRadar>();
            last = radar.get();
            return std::unique_ptr<AppSteward::RadarDriver>(std::move(radar));
        });
    }
    ~ScriptedRadarScope() { AppSteward::RadarDriver::setDefaultFactory(nullptr); }
    ScriptedRadar* last = nullptr;
};

// How a ScriptedSurvey's project is made.
struct SurveyOptions {
    // Encoder steps per trace and metres per step.
    int stack = 2;
    double step = 0.01;
    int positioningType = 0;
    // Called on the project before the window takes it.
    std::function<void(CoreRT::ProjectAcquisition*)> prepare;
};

// One window over a one-array survey (3 channels, by default every 2 steps
// of 0.01 m) on a scripted radar.
class ScriptedSurvey {
public:
    // Shown: the views paint (slow with software OpenGL over long swaths).
    explicit ScriptedSurvey(bool shown = false, const SurveyOptions& options = SurveyOptions())
    {
        const QString path = folder.path() + QStringLiteral("/Survey_A");
        QDir().mkpath(path + QStringLiteral("/config"));
        auto configuration = ProjectTest::makeConfiguration((path + QStringLiteral("/config")).toStdString(),
                                                            {{500, 3, options.stack}}, options.step);
        project = newProject(configuration, path);
        if (options.positioningType != 0)
            project->setPositioningSystem(AppSteward::PositioningSystem::createByType(options.positioningType));
        if (options.prepare)
            options.prepare(project);
        radar = radars.last;
        project->initRadarAcquisition(&CoreRT::radarProgressCallback, &CoreRT::radarMessageCallback,
                                      &CoreRT::radarStatusCallback);
        window = new Scandor::AcquisitionWindow(nullptr, Qt::WindowFlags());
        window->setProject(project);
        window->init();
        if (shown) {
            window->show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
        }
        setStatus(12.0f);
    }
    ~ScriptedSurvey()
    {
        if (window) {
            boxes.answerNo = false;
            window->close();
            spin(50);
        }
    }

    void setStatus(float battery, std::map<int, bool> acus = {{1, true}}, std::map<int, int> antennas = {{1, 0}})
    {
        AppSteward::RadarStatus status;
        status.battery = battery;
        status.acus = std::move(acus);
        status.antennas = std::move(antennas);
        radar->setStatus(status);
    }
    void tick()
    {
        QMetaObject::invokeMethod(window, "onRefreshStatus", Qt::DirectConnection);
        spin(60);
    }
    // Moves channel 1 on to `counts` wheel counts (4 a step) and waits for
    // the engine to take them.
    void advanceTo(uint32_t counts)
    {
        while (_counts < counts || !_started) {
            if (_started)
                _counts = std::min(counts, _counts + 30000);
            _started = true;
            radar->queue(1, static_cast<uint16_t>(_counts & 0xFFFF), std::vector<int16_t>(64, 100));
        }
        const float expected = static_cast<float>(_counts * 0.25 * 0.01);
        ASSERT_TRUE(waitWithEvents(
            [&] {
                float x = 0, y = 0, d = -1;
                project->getCurrentX(DataManager::RawData, x, y, d);
                return d == expected;
            },
            5000));
    }
    void start()
    {
        _counts = 0;
        _started = false;
        startStop(*window)->click();
        spin(50);
    }

    ProgramFolders folders;
    ScriptedRadarScope radars;
    QTemporaryDir folder;
    BoxAnswers boxes;
    CoreRT::ProjectAcquisition* project = nullptr;
    ScriptedRadar* radar = nullptr;
    QPointer<Scandor::AcquisitionWindow> window;

private:
    uint32_t _counts = 0;
    bool _started = false;
};


}  // namespace AcquisitionTest
