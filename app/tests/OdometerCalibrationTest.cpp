// The odometer calibration against the simulated acquisition unit: the
// cart is pushed over a known number of wheel counts while the dialog
// counts, and the walked distance over the counted steps is the step the
// settings window then gives the project's radar.
#include "ProgramRun.h"

#include "SettingsWindow.h"
#include "WheelCalibrationDialog.h"

#include <CoreRT/Application.h>
#include <CoreRT/Distance.h>
#include <CoreRT/ProjectAcquisition.h>
#include <CoreRT/ProjectSettings.h>
#include <CoreRT/RadarProgrammingDialog.h>

#include <AppSteward/PositioningSystem.h>
#include <AppSteward/RadarDriver.h>
#include <RadarSetup/RadarConfigurationEditor.h>
#include <RadarSimulator/SimulatedUnit.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace ScandorTest;

namespace {

// The radar link on a port the system chooses, so that tests running at
// once never share the field port.
class OdometerRadarLink {
public:
    // The factory is handed to a static function, so it is a setting of the process and not of one
    // project. The lambda captures nothing and so keeps no reference to this object. The link must
    // be built before a project opens its radar connection, which the member order of the fixture
    // ensures.
    OdometerRadarLink()
    {
        AppSteward::RadarDriver::setDefaultFactory([] { return AppSteward::RadarDriver::createRadarLink(0); });
    }
    // Withdraws the factory with nullptr, so that a later test in the same process does not
    // inherit the port 0 link.
    ~OdometerRadarLink() { AppSteward::RadarDriver::setDefaultFactory(nullptr); }
    // Copying is off because the destructor changes a shared setting: a destroyed copy would
    // withdraw the factory while the other object still counts on it.
    OdometerRadarLink(const OdometerRadarLink&) = delete;
    OdometerRadarLink& operator=(const OdometerRadarLink&) = delete;
};

// The shipped radar aimed at a simulated unit whose cart is pushed over
// `counts` wheel counts (4 a step), 40 a trace; 0 counts: the cart stands.
class OdometerFixture {
public:
    // Builds the unit first, since the port it listens on must be known before the configuration
    // can be aimed at it; the project then gets the configuration, the positioning system, the
    // settings, the name and the folder. Nothing is programmed here: tests that need a programmed
    // radar call program() themselves.
    explicit OdometerFixture(uint32_t counts, bool silent = false)
        : application("7310FX", "1.4.0", "QRN", "qrn.example")
    {
        GPRSim::UnitSettings settings;
        settings.faults.silent = silent;
        settings.traceRate = 400;
        // At 40 counts a trace, 8000 counts are spread over 200 traces and 6000 over 150, so the
        // count grows gradually while the dialog watches. With 0 counts the push per trace is 0
        // too.
        settings.pushCountsPerTrace = counts > 0 ? 40 : 0;
        settings.pushCounts = counts;
        unit = std::make_unique<GPRSim::SimulatedUnit>(settings);

        std::shared_ptr<RadarSetup::RadarConfiguration> configuration;
        application.loadRadarConfiguration(QStringLiteral(GPR_APP_FOLDER "/Config/Arcada.xml").toStdWString(),
                                           configuration);
        // A fatal assertion cannot be used in a constructor, because it returns a value from the
        // function it stands in; hence the non-fatal form.
        EXPECT_NE(configuration, nullptr);
        // Edits the loaded configuration in memory: unit 1 gets the loopback address and the
        // simulated unit's own port, and the shipped XML file is left as it is.
        RadarSetup::RadarConfigurationEditor(*configuration).overrideACUIPAddress(1, "127.0.0.1", unit->port());
        project = std::make_unique<CoreRT::ProjectAcquisition>();
        project->setRadarConfiguration(configuration);
        project->setPositioningSystem(AppSteward::PositioningSystem::createByType(0));
        project->setProjectSettings(CoreRT::ProjectSettings::defaultSettings());
        project->setName(L"Survey_A");
        const QString folder = QString::fromStdWString(application.savingFolder()) + QStringLiteral("/Survey_A");
        // mkpath also succeeds when the folder is already there, and the folder exists before the
        // project is told of it.
        QDir().mkpath(folder);
        project->setFolder(folder.toStdWString());
    }

    // Programs the radar over the link and returns false when that fails; the callers then print
    // the project's errorMessage(). The silent-radar test and the settings window test leave this
    // call out on purpose.
    bool program()
    {
        return project->initRadarAcquisition(&CoreRT::radarProgressCallback, &CoreRT::radarMessageCallback,
                                             &CoreRT::radarStatusCallback);
    }

    // The order of these members matters. They are built from the top down, so folders and link
    // factory are in place before the application and the project; they are destroyed from the
    // bottom up, so the project goes first, while the unit, the application and the factory are
    // still there.
    ProgramFolders folders;
    OdometerRadarLink link;
    CoreRT::Application application;
    std::unique_ptr<GPRSim::SimulatedUnit> unit;
    std::unique_ptr<CoreRT::ProjectAcquisition> project;
};

QString labelOf(const QWidget& parent, const char* name) { return namedChild<QLabel>(parent, name)->text(); }

}  // namespace

TEST(OdometerCalibration, WalkedDistanceOverCountedSteps)
{
    // 8000 counts: 2000 steps.
    OdometerFixture f(8000);
    // The radar has to be programmed before the dialog can count; without this the start would end
    // in the connection error box shown in a later test.
    ASSERT_TRUE(f.program()) << f.project->errorMessage();
    Scandor::WheelCalibrationDialog dialog(nullptr, f.project.get());
    dialog.show();
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Metric Encoder Calibration");
    // Before a calibration the label shows the step in force, 0.01 m, which the finished count
    // below replaces.
    EXPECT_EQ(labelOf(dialog, "labelCurrentValue").toStdString(), "0.01000 m");
    auto* progress = namedChild<QProgressBar>(dialog, "progressBar");
    EXPECT_EQ(progress->format().toStdString(), "Ready");
    auto* distance = namedChild<QDoubleSpinBox>(dialog, "doubleSpinBoxDistance");
    EXPECT_FALSE(distance->isEnabled());
    EXPECT_EQ(distance->suffix().toStdString(), " m");
    // A negative step stands for "no calibration yet"; a caller must check the sign before using
    // the value.
    EXPECT_EQ(dialog.calibratedStep(), -1.0f);

    auto* startStop = namedChild<QToolButton>(dialog, "toolButtonStartStop");
    startStop->click();
    EXPECT_TRUE(startStop->isChecked());
    // While counting, the button frame is disabled and the value is blanked, so no half-counted
    // result can be accepted.
    EXPECT_FALSE(namedChild<QWidget>(dialog, "frameButtons")->isEnabled());
    EXPECT_EQ(labelOf(dialog, "labelCurrentValue").toStdString(), "--");
    // The cart stops after its travel; the count settles there.
    ASSERT_TRUE(waitWithEvents([&] { return f.project->computeWheelStep(10.f) == 10.f / 2000.f; }, 30000))
        << f.project->computeWheelStep(10.f);
    // The condition is false at all times, so this simply turns the event loop for 250 ms and lets
    // the dialog refresh its message and progress bar. The returned false carries no news and is
    // dropped.
    waitWithEvents([] { return false; }, 250);
    // Maker's edition (no gui flag): the Arcada radar.
    EXPECT_EQ(labelOf(dialog, "labelMessage").toStdString(), "Push or Pull the Arcada Radar");
    EXPECT_GT(progress->value(), 0);
    // A close while counting is refused.
    dialog.close();
    EXPECT_TRUE(dialog.isVisible());

    // The same button stops the count; the second click evaluates it and enables the distance box
    // and the buttons again.
    startStop->click();
    EXPECT_FALSE(startStop->isChecked());
    EXPECT_EQ(progress->format().toStdString(), "Done");
    EXPECT_TRUE(distance->isEnabled());
    EXPECT_TRUE(namedChild<QWidget>(dialog, "frameButtons")->isEnabled());
    // The distance box stands at 10 m here: 10 m over 2000 steps is 0.005 m.
    EXPECT_FLOAT_EQ(dialog.calibratedStep(), 0.005f);
    EXPECT_EQ(labelOf(dialog, "labelCurrentValue").toStdString(), "0.00500 m");
    // A new distance is evaluated at once, without a new count.
    distance->setValue(8.0);
    // The count of 2000 steps is kept after the stop, so 8 m gives 8 / 2000 = 0.004 m.
    EXPECT_FLOAT_EQ(dialog.calibratedStep(), 0.004f);
    EXPECT_EQ(labelOf(dialog, "labelCurrentValue").toStdString(), "0.00400 m");
    namedChild<QPushButton>(dialog, "pushButtonOk")->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST(OdometerCalibration, AStandingWheelIsReportedAndKeepsNoStep)
{
    OdometerFixture f(0);
    ASSERT_TRUE(f.program()) << f.project->errorMessage();
    Scandor::WheelCalibrationDialog dialog(nullptr, f.project.get());
    dialog.show();
    auto* startStop = namedChild<QToolButton>(dialog, "toolButtonStartStop");
    startStop->click();
    ASSERT_TRUE(startStop->isChecked());
    // Half a second with the event loop turning gives any count time to arrive before the stop, so
    // that "No movement" is a finding and not just an early stop.
    waitWithEvents([] { return false; }, 500);
    startStop->click();
    // With zero steps there is nothing to divide the distance by, so the step keeps its negative
    // "none" value and OK stays disabled.
    EXPECT_LT(dialog.calibratedStep(), 0.f);
    EXPECT_EQ(labelOf(dialog, "labelCurrentValue").toStdString(), "--");
    EXPECT_EQ(namedChild<QProgressBar>(dialog, "progressBar")->format().toStdString(), "No movement");
    EXPECT_EQ(labelOf(dialog, "labelMessage").toStdString(),
              "No wheel movement was detected: move the radar along the path and start a new calibration");
    EXPECT_FALSE(namedChild<QPushButton>(dialog, "pushButtonOk")->isEnabled());
    // Another distance changes nothing without a count.
    namedChild<QDoubleSpinBox>(dialog, "doubleSpinBoxDistance")->setValue(5.0);
    EXPECT_FALSE(namedChild<QPushButton>(dialog, "pushButtonOk")->isEnabled());
}

TEST(OdometerCalibration, FeetAreTypedAndShown)
{
    OdometerFixture f(8000);
    ASSERT_TRUE(f.program()) << f.project->errorMessage();
    // The unit is set before the dialog is built, so that its very first label is already in feet.
    f.application.localeSettings().setDistanceUnits(CoreRT::Distance::feet());
    Scandor::WheelCalibrationDialog dialog(nullptr, f.project.get());
    dialog.show();
    // 0.01 m divided by 0.3048 m per foot is 0.0328084, shown with five decimals.
    EXPECT_EQ(labelOf(dialog, "labelCurrentValue").toStdString(), "0.03281 ft");
    auto* startStop = namedChild<QToolButton>(dialog, "toolButtonStartStop");
    startStop->click();
    // The project itself goes on in metres: the wait compares 10 m over 2000 steps, although the
    // dialog shows feet. Exact equality is met just when the count is 2000; 1999 steps would give
    // a slightly larger quotient.
    ASSERT_TRUE(waitWithEvents([&] { return f.project->computeWheelStep(10.f) == 10.f / 2000.f; }, 30000));
    startStop->click();
    // 10 ft = 3.048 m over 2000 steps: 1.524 mm, 0.005 ft.
    EXPECT_FLOAT_EQ(dialog.calibratedStep(), 3.048f / 2000.f);
    EXPECT_EQ(labelOf(dialog, "labelCurrentValue").toStdString(), "0.00500 ft");
}

TEST(OdometerCalibration, AStartThatFailsGoesBackToReady)
{
    // A radar that does not answer: the engine cannot count.
    OdometerFixture f(8000, true);
    Scandor::WheelCalibrationDialog dialog(nullptr, f.project.get());
    dialog.show();
    QStringList boxes;
    QTimer answer;
    // click() below does not return while the message box is open, because the box runs its own
    // event loop. The answer therefore comes from a timer that is started beforehand.
    QObject::connect(&answer, &QTimer::timeout, [&]() {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            // Title and text are collected for each box, so a second, unexpected box would add a
            // line and fail the comparison.
            boxes << box->windowTitle() + QLatin1Char('|') + box->text();
            box->button(QMessageBox::Ok)->click();
        }
    });
    answer.start(10);
    auto* startStop = namedChild<QToolButton>(dialog, "toolButtonStartStop");
    startStop->click();
    EXPECT_EQ(boxes.join(QLatin1Char('\n')).toStdString(),
              "Connection Error|Please ensure the radar is powered on in order to proceed with the encoder "
              "calibration");
    EXPECT_FALSE(startStop->isChecked());
    EXPECT_EQ(namedChild<QProgressBar>(dialog, "progressBar")->format().toStdString(), "Ready");
    EXPECT_EQ(labelOf(dialog, "labelMessage").toStdString(), "Press START to begin calibration");
    EXPECT_EQ(labelOf(dialog, "labelCurrentValue").toStdString(), "0.01000 m");
    EXPECT_FALSE(namedChild<QDoubleSpinBox>(dialog, "doubleSpinBoxDistance")->isEnabled());
    EXPECT_TRUE(namedChild<QWidget>(dialog, "frameButtons")->isEnabled());
    // Not counting: a close rejects.
    dialog.close();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

TEST(OdometerCalibration, TheSettingsWindowGivesTheProjectTheCalibratedStep)
{
    // 6000 counts: 1500 steps; 10 m walked gives 6.667 mm. As from the main
    // window: the radar has not been programmed yet.
    OdometerFixture f(6000);
    Scandor::SettingsWindow window(nullptr, f.project.get(), false);
    QStringList seen;
    // 0: the calibration has not been started; 1: the count is running; 2: the count was stopped
    // and OK is being clicked.
    int stage = 0;
    // A count that never settles ends the dialog instead of hanging the test.
    const QDeadlineTimer deadline(30000);
    QTimer driver;
    // The settings window, the question box and the calibration dialog each block in an event loop
    // of their own. This timer fires inside whichever loop is running and plays the operator
    // according to the modal widget on top.
    QObject::connect(&driver, &QTimer::timeout, [&]() {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            seen << box->windowTitle();
            for (QAbstractButton* button : box->buttons())
                if (button->text() == QLatin1String("Proceed"))
                    button->click();
            return;
        }
        auto* dialog = qobject_cast<Scandor::WheelCalibrationDialog*>(modal);
        if (!dialog)
            return;
        auto* startStop = namedChild<QToolButton>(*dialog, "toolButtonStartStop");
        // On expiry a running count is stopped first, since Cancel sits in a frame that is
        // disabled while counting. The stage then stays below 2 and the check after exec() fails.
        if (deadline.hasExpired() && stage != 2) {
            if (startStop->isChecked())
                startStop->click();
            namedChild<QPushButton>(*dialog, "pushButtonCancel")->click();
            return;
        }
        if (stage == 0) {
            startStop->click();
            stage = 1;
        } else if (stage == 1 && f.project->computeWheelStep(10.f) == 10.f / 1500.f) {
            startStop->click();
            // The stage is set before OK is clicked, so the expiry branch can no longer cancel a
            // dialog that is being accepted.
            stage = 2;
            namedChild<QPushButton>(*dialog, "pushButtonOk")->click();
        }
    });
    driver.start(20);
    // Runs once exec() has its event loop going. The click returns after the calibration dialog is
    // closed, and close() then ends exec().
    QTimer::singleShot(0, &window, [&]() {
        namedChild<QToolButton>(window, "toolButtonCalibrate")->click();
        window.close();
    });
    window.exec();
    EXPECT_EQ(seen.join(QLatin1Char(',')).toStdString(), "Odometer Calibration");
    EXPECT_EQ(stage, 2);
    const auto configuration = f.project->getRadarConfiguration();
    // Taking over a calibrated step turns the shipped configuration into a custom one.
    EXPECT_TRUE(configuration->isCustom());
    EXPECT_FLOAT_EQ(configuration->encoder().step(), 10.f / 1500.f);
    EXPECT_EQ(labelOf(window, "labelCalibrationStatus").toStdString(), "0.00667 m");
    // The scan step follows: 2 steps a trace.
    EXPECT_EQ(labelOf(window, "labelSamplingResolutionValue").toStdString(), "0.0133");
}
