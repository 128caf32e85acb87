// The acquisition window: built over a project, refreshed by its timers,
// started and stopped against the simulated acquisition unit over UDP, and
// its status row, alarms and limit stops driven by a scripted radar. The
// views draw with OpenGL, so the cases need an X display (xvfb-run).
#include "AcquisitionTestSupport.h"
#include "AcquisitionWindow.h"
#include "AdvancedProcessingFlag.h"
#include "ProgramRun.h"
#include <CoreTesting/ProjectSupport.h>
#include "RadarProgrammingDialog.h"
#include "ScandorProjectReader.h"
#include "ViewControlWidget.h"

#include <CoreRT/Application.h>
#include <CoreRT/BatteryButtonWidget.h>
#include <CoreRT/GPSStatusButtonWidget.h>
#include <CoreRT/GraphicResources.h>
#include <CoreRT/ProgressButtonWidget.h>
#include <CoreRT/ProjectAcquisition.h>
#include <CoreRT/ProjectData.h>
#include <CoreRT/ProjectReview.h>
#include <CoreRT/ProjectSettings.h>
#include <CoreRT/SceneBScan.h>
#include <CoreRT/StatusButtonWidget.h>
#include <CoreRT/ToggleButtonWidget.h>
#include <CoreRT/Swath.h>
#include <CoreRT/TargetManager.h>
#include <CoreRT/Track.h>
#include <CoreRT/TrackManager.h>

#include <AppSteward/ChannelData.h>
#include <AppSteward/PositioningSystem.h>
#include <AppSteward/RadarDriver.h>
#include <Framework/Objects/VObject.h>
#include <Framework/Objects/VObjectManager.h>
#include <Framework/QtFwk/GLGraphicsView.h>
#include <RadarSetup/RadarConfigurationEditor.h>
#include <RadarSimulator/SimulatedUnit.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QGLWidget>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QSplitter>
#include <QTemporaryDir>
#include <QPointer>
#include <QTimer>
#include <QtTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>

using namespace ScandorTest;
using namespace AcquisitionTest;


// A new survey as the operator runs it: programming against the simulated
// unit, the window, a few seconds of live data, stop, the project file.
TEST(AcquisitionWindow, LiveSurveyAgainstTheSimulatedUnit)
{
    skipWithoutDisplay();
    if (IsSkipped())
        return;
    ProgramFolders folders;
    LinkRadarScope link;
    GPRSim::UnitSettings settings;
    // A walking pace: faster traces move the cart past the speed limit.
    settings.traceRate = 20;
    auto unit = std::make_unique<GPRSim::SimulatedUnit>(settings);
    CoreRT::Application& application = *CoreRT::Application::_sharedThis;
    auto configuration = shippedConfiguration(application, unit->port());
    ASSERT_NE(configuration, nullptr);
    QTemporaryDir surveys;
    const QString folder = surveys.path() + QStringLiteral("/Survey_A");
    CoreRT::ProjectAcquisition* project = newProject(configuration, folder);

    ASSERT_TRUE(programRadar(project, 20000)) << project->errorMessage();

    const int fontUsers = CoreRT::GraphicResources::initialized;
    QWidget previous;
    previous.show();
    auto* window = new Scandor::AcquisitionWindow(nullptr, Qt::WindowFlags());
    QPointer<Scandor::AcquisitionWindow> alive(window);
    window->setWindowModality(Qt::ApplicationModal);
    window->setProperty("PrevWin", QVariant::fromValue(static_cast<void*>(&previous)));
    window->setProject(project);
    EXPECT_TRUE(window->init());
    EXPECT_EQ(CoreRT::GraphicResources::initialized, fontUsers + 1) << "the window's share of the views' fonts";
    window->resize(1200, 900);
    window->show();
    previous.hide();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));

    EXPECT_EQ(window->windowTitle().toStdString(), "Survey_A - " + QCoreApplication::applicationName().toStdString());
    auto* button = startStop(*window);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->toolTip().toStdString(), "Start acquisition");
    BoxAnswers boxes;
    button->click();
    EXPECT_TRUE(project->isAcquisitionRunning());
    EXPECT_FALSE(window->isStopped());
    EXPECT_EQ(button->toolTip().toStdString(), "Stop acquisition");
    EXPECT_EQ(window->findChild<QLabel*>(QStringLiteral("labelCurrentSwath"))->text().toStdString(),
              "Current Swath: " + std::to_string(project->currentTrackID()));
    EXPECT_NE(project->startAcquisitionDate(), 0);

    // Live data reach the Shallow view's channel and the views repaint.
    CoreRT::ProjectData* data = project->data();
    const auto travelled = [&] {
        float x = 0, y = 0, d = -1;
        project->getCurrentX(DataManager::RawData, x, y, d);
        return d;
    };
    ASSERT_TRUE(waitWithEvents([&] { return data->getChannel(1) && data->getChannel(1)->sweepCount() > 20; }, 10000))
        << "travelled " << travelled() << " m, " << unit->tracesSent() << " traces sent, sweeps "
        << (data->getChannel(1) ? data->getChannel(1)->sweepCount() : -1) << ", running "
        << project->isAcquisitionRunning() << ", " << project->getAcquisitionError() << " boxes "
        << boxes.seen.join(QLatin1Char('\n')).toStdString();
    spin(1500);

    const QString shot = qEnvironmentVariable("ACQUISITION_SCREENSHOT");
    if (!shot.isEmpty())
        window->screen()->grabWindow(0).save(shot);

    // The Shallow B-scan shows more than one colour.
    QGLWidget* shallowView = nullptr;
    for (const auto& view : window->views())
        if (view.title == QLatin1String("Shallow"))
            shallowView = view.frame->findChild<QtFwk::GLGraphicsView*>()->glWidget();
    ASSERT_NE(shallowView, nullptr);
    const QImage picture = shallowView->grabFrameBuffer();
    std::set<QRgb> colours;
    for (int y = 0; y < picture.height(); y += 4)
        for (int x = 0; x < picture.width(); x += 4)
            colours.insert(picture.pixel(x, y));
    EXPECT_GT(colours.size(), 20u);

    const long long started = project->startAcquisitionDate();
    button->click();
    EXPECT_TRUE(window->isStopped());
    EXPECT_FALSE(project->isAcquisitionRunning());
    EXPECT_GE(project->endAcquisitionDate(), started);
    EXPECT_TRUE(boxes.take().isEmpty());
    EXPECT_EQ(project->savedTrackIDs().size(), 1u);
    {
        // The file written at the stop already holds the end time.
        QFile svy(QString::fromStdWString(project->folder() + L"/" + project->name() + L".svy"));
        ASSERT_TRUE(svy.open(QIODevice::ReadOnly));
        EXPECT_TRUE(svy.readAll().contains(
            QStringLiteral("EndTime=\"%1\"").arg(project->endAcquisitionDate()).toUtf8()));
    }

    // The map view gets the recorded swaths back from the tracks: one per
    // track that holds one, an empty track adds nothing.
    CoreRT::Scene* map = nullptr;
    for (const auto& entry : window->viewControls())
        if (entry.second->scene->getType() == CoreRT::Scene::Tomography)
            map = entry.second->scene;
    ASSERT_NE(map, nullptr);
    project->trackManager()->addTrack(CoreRT::Track::New(99, CoreRT::Track::GPS, CoreRT::Track::Push, -1));
    map->getObjectManager()->removeAllObjects();
    window->showRecordedSwaths();
    std::size_t recorded = 0;
    for (const auto& entry : project->trackManager()->tracks()) {
        if (entry.second->isEmpty())
            continue;
        ++recorded;
        const auto geometry = entry.second->swath(1)->getGeometry();
        ASSERT_NE(geometry, nullptr);
        EXPECT_NE(map->getObjectManager()->getObject(geometry->id()), nullptr) << entry.first;
    }
    EXPECT_EQ(recorded, 1u);
    EXPECT_EQ(map->getObjectManager()->objectCount(), recorded);
    project->trackManager()->removeTrack(99);

    // The project file stands and reads back.
    const QString svy = folder + QStringLiteral("/Survey_A.svy");
    ASSERT_TRUE(QFileInfo(svy).isFile());
    {
        QFile file(svy);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        EXPECT_TRUE(text.contains(QStringLiteral("StartTime=\"%1\"").arg(started))) << text.toStdString();
    }

    // A second start keeps the start time.
    button->click();
    spin(600);
    EXPECT_EQ(project->startAcquisitionDate(), started);
    // Closing while running asks; No leaves everything running.
    boxes.answerNo = true;
    window->close();
    spin(100);
    EXPECT_TRUE(alive);
    EXPECT_TRUE(project->isAcquisitionRunning());
    EXPECT_EQ(boxes.take().join(QLatin1Char('\n')).toStdString(),
              "Confirm|Acquisition is still running, all data collected so far will be saved automatically.\n"
              "Do you want to end survey?");
    boxes.answerNo = false;
    window->close();
    spin(200);
    EXPECT_FALSE(alive) << "deleted once closed";
    EXPECT_EQ(CoreRT::GraphicResources::initialized, fontUsers) << "given back with the window";
    EXPECT_TRUE(previous.isVisible());
    EXPECT_EQ(boxes.take().size(), 1);
}


TEST(AcquisitionWindow, LayoutOfTheViewsAndTheStatusRow)
{
    skipWithoutDisplay();
    if (IsSkipped())
        return;
    ScriptedSurvey s(true);
    Scandor::AcquisitionWindow& w = *s.window;
    // Titles and the hidden previous-scan boxes.
    const std::pair<const char*, const char*> frames[] = {
        {"frameTomography", "Map"}, {"frameAux1Curr", "Shallow"}, {"frameAux2Curr", "Deep"}};
    for (const auto& f : frames) {
        auto* box = w.findChild<QGroupBox*>(QString::fromLatin1(f.first));
        ASSERT_NE(box, nullptr) << f.first;
        EXPECT_EQ(box->title().toStdString(), f.second);
        EXPECT_TRUE(box->isVisible()) << f.first;
    }
    EXPECT_FALSE(w.findChild<QGroupBox*>(QStringLiteral("frameAux1Prev"))->isVisible());
    EXPECT_FALSE(w.findChild<QGroupBox*>(QStringLiteral("frameAux2Prev"))->isVisible());
    // The map gets 40 % of the form's width at construction.
    ASSERT_EQ(w.views().size(), 3u);
    EXPECT_EQ(w.views()[0].key, static_cast<int>(w.views()[0].frame->findChild<Scandor::ViewControlWidget*>()->scene->getID()));

    // Status row: radar, positioning, battery, then the three view toggles,
    // all checked; the two gauges hidden.
    std::vector<std::string> row;
    for (QWidget* child : w.findChild<QFrame*>(QStringLiteral("frameStatus"))->findChildren<QWidget*>(
             QString(), Qt::FindDirectChildrenOnly))
        if (child->isVisible())
            row.push_back(child->toolTip().toStdString());
    EXPECT_EQ(row, (std::vector<std::string>{"Radar", "GPS", "Battery", "Toggle Map channel", "Toggle Shallow channel",
                                             "Toggle Deep channel"}));
    for (auto* toggle : w.findChild<QFrame*>(QStringLiteral("frameStatus"))->findChildren<ToggleButtonWidget*>())
        EXPECT_TRUE(toggle->isChecked());
    EXPECT_FALSE(statusButton<CoreRT::ProgressButtonWidget>(w, "progressButtonSwathLength")->isVisible());
    // Internal positioning: the positioning button is off and disabled.
    EXPECT_FALSE(statusButton<CoreRT::GPSStatusButtonWidget>(w, "statusButtonPositioning")->isEnabled());
    EXPECT_EQ(statusButton<CoreRT::GPSStatusButtonWidget>(w, "statusButtonPositioning")->status(),
              CoreRT::StatusButtonWidget::Off);

    // Shallow shows channel 1 and Deep channel 2.
    std::vector<int> channels;
    for (const auto& view : w.views())
        if (view.type == CoreRT::Scene::BScan)
            channels.push_back(w.viewControls().at(static_cast<unsigned int>(view.key))->scene->getChannel());
    EXPECT_EQ(channels, (std::vector<int>{1, 2}));

    // Toggling the Deep view hides it.
    auto toggles = w.findChild<QFrame*>(QStringLiteral("frameStatus"))->findChildren<ToggleButtonWidget*>();
    ASSERT_EQ(toggles.size(), 3);
    toggles[2]->click();
    EXPECT_FALSE(w.findChild<QGroupBox*>(QStringLiteral("frameAux2Curr"))->isVisible());

    // Push/pull tool tips.
    auto* pushPull = w.findChild<ToggleButtonWidget*>(QStringLiteral("toggleButtonPushPull"));
    EXPECT_EQ(pushPull->toolTip().toStdString(), "Push radar");
    pushPull->click();
    EXPECT_EQ(pushPull->toolTip().toStdString(), "Pull radar");
}

// Status ticks over scripted engine states: the buttons' states and the
// boxes they raise, one box per kind per start.
TEST(AcquisitionWindow, StatusTicksRaiseAlarmsAndStops)
{
    skipWithoutDisplay();
    if (IsSkipped())
        return;
    ScriptedSurvey s;
    Scandor::AcquisitionWindow& w = *s.window;
    auto* radar = statusButton<CoreRT::StatusButtonWidget>(w, "statusButtonRadar");
    auto* battery = statusButton<CoreRT::BatteryButtonWidget>(w, "statusButtonBattery");

    // Battery: 10.5 V empty, 12.0 V full.
    const std::pair<float, float> batteries[] = {{10.5f, 0.0f}, {10.7f, 13.0f}, {11.0f, 33.0f}, {12.0f, 100.0f},
                                                 {13.0f, 100.0f}};
    for (const auto& row : batteries) {
        s.setStatus(row.first);
        s.tick();
        EXPECT_EQ(battery->level(), row.second) << row.first;
    }
    EXPECT_EQ(radar->status(), CoreRT::StatusButtonWidget::Ok);
    EXPECT_TRUE(s.boxes.take().isEmpty());

    // Speed: at the maximum nothing; above it one stop and one box, and the
    // next start is possible.
    s.start();
    ASSERT_TRUE(s.project->isAcquisitionRunning());
    s.radar->speed = 2.0f;
    s.tick();
    EXPECT_TRUE(s.project->isAcquisitionRunning());
    s.radar->speed = 2.5f;
    s.tick();
    s.tick();
    EXPECT_FALSE(s.project->isAcquisitionRunning());
    EXPECT_TRUE(w.isStopped());
    EXPECT_FALSE(startStop(w)->isChecked());
    EXPECT_TRUE(startStop(w)->isEnabled());
    EXPECT_EQ(s.boxes.take().join(QLatin1Char('\n')).toStdString(), (QStringLiteral("Project error|Acquisition speed limit exceeded!") + stopTail).toStdString());
    const long long end = s.project->endAcquisitionDate();
    EXPECT_NE(end, 0);
    s.radar->speed = 0.5f;

    // Swath length: 90 % warns once, 100 % stops.
    s.start();
    s.advanceTo(720000);  // 1800 m: 90 %
    EXPECT_EQ(s.project->getCurrentProgress(), 90);
    s.tick();
    s.tick();
    EXPECT_TRUE(s.project->isAcquisitionRunning());
    EXPECT_EQ(s.boxes.take().join(QLatin1Char('\n')).toStdString(),
              "Project warning|90% of the maximum swath length has just been reached!");
    s.advanceTo(800000);
    s.tick();
    EXPECT_FALSE(s.project->isAcquisitionRunning());
    EXPECT_EQ(s.boxes.take().join(QLatin1Char('\n')).toStdString(), (QStringLiteral("Project error|Single swath length limit exceeded!") + stopTail).toStdString());

    // A failed unit: radar failure, stop, start locked in its checked look.
    s.start();
    s.setStatus(12.0f, {{1, false}});
    // The engine refreshes the radar status twice a second while it runs.
    spin(700);
    s.tick();
    EXPECT_EQ(radar->status(), CoreRT::StatusButtonWidget::Failure);
    EXPECT_FALSE(s.project->isAcquisitionRunning());
    EXPECT_FALSE(startStop(w)->isEnabled());
    EXPECT_TRUE(startStop(w)->isChecked());
    EXPECT_EQ(s.boxes.take().join(QLatin1Char('\n')).toStdString(), (QStringLiteral("Radar error|Failure on ACU # 1: please check LAN cables and battery cable.") + stopTail).toStdString());
    // Further failure ticks: no box, and no end time set again while
    // nothing runs.
    const long long failedAt = s.project->endAcquisitionDate();
    QThread::sleep(1);
    s.tick();
    EXPECT_TRUE(s.boxes.take().isEmpty());
    EXPECT_EQ(s.project->endAcquisitionDate(), failedAt);
    // Start says why it does nothing.
    EXPECT_EQ(startStop(w)->toolTip().toStdString(), "Failure on ACU # 1: please check LAN cables and battery cable.");

    // The unit answers again: Start is free, and a start records.
    s.setStatus(12.0f, {{1, true}});
    spin(700);
    s.tick();
    EXPECT_NE(radar->status(), CoreRT::StatusButtonWidget::Failure);
    EXPECT_TRUE(startStop(w)->isEnabled());
    EXPECT_FALSE(startStop(w)->isChecked());
    EXPECT_EQ(startStop(w)->toolTip().toStdString(), "Start acquisition");
    s.start();
    EXPECT_TRUE(s.project->isAcquisitionRunning());
    startStop(w)->click();
    spin(50);
    EXPECT_FALSE(s.project->isAcquisitionRunning());

    // The unit goes away while nothing runs: the operator is told, without
    // a stop that did not happen, and Start is locked again.
    s.setStatus(12.0f, {{1, false}});
    spin(700);
    s.tick();
    EXPECT_FALSE(startStop(w)->isEnabled());
    EXPECT_EQ(s.boxes.take().join(QLatin1Char('\n')).toStdString(),
              "Radar error|Failure on ACU # 1: please check LAN cables and battery cable.");
}

// Project size: 45 % warns, 50 % stops and locks the start.
TEST(AcquisitionWindow, ProjectSizeLimit)
{
    skipWithoutDisplay();
    if (IsSkipped())
        return;
    ScriptedSurvey s;
    auto recorded = [](int values) {
        auto swath = std::make_shared<CoreRT::Swath>();
        swath->setValues(std::vector<float>(static_cast<std::size_t>(values), 0.5f));
        return swath;
    };
    auto track = CoreRT::Track::New(1, CoreRT::Track::GPS, CoreRT::Track::Push, -1);
    track->addSwath(recorded(3150000));
    s.project->trackManager()->addTrack(track);
    s.tick();
    EXPECT_EQ(s.boxes.take().join(QLatin1Char('\n')).toStdString(),
              "Project warning|90% of the project size has just been reached!");
    EXPECT_EQ(statusButton<CoreRT::ProgressButtonWidget>(*s.window, "progressButtonProjectSize")->progress(), 90.0f);
    track->addSwath(recorded(350000));
    s.tick();
    EXPECT_EQ(s.boxes.take().join(QLatin1Char('\n')).toStdString(), (QStringLiteral("Project error|Project size limit exceeded!") + stopTail).toStdString());
    EXPECT_FALSE(startStop(*s.window)->isEnabled());
    // Nothing ran: no end time.
    EXPECT_EQ(s.project->endAcquisitionDate(), 0);
}

// A project file that cannot be written at close (a folder in its place):
// the error box, and the window stays with its survey; once the way is free
// the close goes through and writes the file.
TEST(AcquisitionWindow, AFailedSaveAtCloseKeepsTheWindow)
{
    skipWithoutDisplay();
    if (IsSkipped())
        return;
    ScriptedSurvey s(true);
    const QString svy = QString::fromStdWString(s.project->folder() + L"/" + s.project->name() + L".svy");
    QFile::remove(svy);
    ASSERT_TRUE(QDir().mkpath(svy));
    s.window->close();
    spin(100);
    EXPECT_EQ(s.boxes.take().join(QLatin1Char('\n')).toStdString(),
              "Error|Unable to save the project file.\nThe survey window stays open.");
    ASSERT_FALSE(s.window.isNull());
    EXPECT_TRUE(s.window->isVisible());
    EXPECT_EQ(CoreRT::TargetManager::project(), s.project);

    ASSERT_TRUE(QDir(svy).removeRecursively());
    const QPointer<Scandor::AcquisitionWindow> window = s.window;
    window->close();
    EXPECT_TRUE(deletedLater(window));
    EXPECT_TRUE(s.boxes.take().isEmpty());
    EXPECT_TRUE(QFileInfo(svy).isFile());
}

// A GPS receiver on a serial port that is not open: the positioning row
// fails with the port text, and a start is refused with that text under
// the "GPS error" prefix. (Before the "qrn" case: that flag, once active,
// lets the start go on.)
TEST(AcquisitionWindow, PositioningFailureRefusesTheStart)
{
    skipWithoutDisplay();
    if (IsSkipped())
        return;
    SurveyOptions gps;
    gps.positioningType = 1;
    ScriptedSurvey s(false, gps);
    Scandor::AcquisitionWindow& w = *s.window;
    s.tick();
    auto* positioning = statusButton<CoreRT::GPSStatusButtonWidget>(w, "statusButtonPositioning");
    const QString portText = QStringLiteral(
        "Unable to connect to serial port: please check serial port settings.\n"
        "In this working condition radar data won't be stored.");
    EXPECT_TRUE(positioning->isEnabled());
    EXPECT_EQ(positioning->status(), CoreRT::StatusButtonWidget::Failure);
    EXPECT_EQ(positioning->message().toStdString(), portText.toStdString());
    EXPECT_EQ(w.lastPositioningMessage().toStdString(), ("GPS error :" + portText).toStdString());
    s.boxes.take();

    startStop(w)->click();
    spin(50);
    EXPECT_FALSE(s.project->isAcquisitionRunning());
    EXPECT_FALSE(startStop(w)->isChecked());
    EXPECT_EQ(s.boxes.take().join(QLatin1Char('\n')).toStdString(),
              ("Acquisition error|GPS error :" + portText +
               "\nThe acquisition is stopped until the connection will be restored.")
                  .toStdString());
}

// With the "qrn" flag the swath and project limits only warn; speed still
// stops.
TEST(AcquisitionWindow, QrnFlagLiftsTheSwathAndProjectLimits)
{
    skipWithoutDisplay();
    if (IsSkipped())
        return;
    ASSERT_TRUE(CoreRT::Application::_sharedThis->activateFlag(new Scandor::AdvancedProcessingFlag));
    ScriptedSurvey s;
    s.start();
    s.advanceTo(800000);
    s.tick();
    EXPECT_TRUE(s.project->isAcquisitionRunning());
    EXPECT_EQ(s.boxes.take().join(QLatin1Char('\n')).toStdString(),
              "Project warning|90% of the maximum swath length has just been reached!");
    auto track = CoreRT::Track::New(1, CoreRT::Track::GPS, CoreRT::Track::Push, -1);
    auto swath = std::make_shared<CoreRT::Swath>();
    swath->setValues(std::vector<float>(3600000, 0.5f));
    track->addSwath(swath);
    s.project->trackManager()->addTrack(track);
    s.tick();
    EXPECT_TRUE(s.project->isAcquisitionRunning());
    EXPECT_TRUE(s.boxes.take().isEmpty()) << "one warning per start";
    s.radar->speed = 3.0f;
    s.tick();
    EXPECT_FALSE(s.project->isAcquisitionRunning());
    EXPECT_EQ(s.boxes.take().join(QLatin1Char('\n')).toStdString(), (QStringLiteral("Project error|Acquisition speed limit exceeded!") + stopTail).toStdString());
}

