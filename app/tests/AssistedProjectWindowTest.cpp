// The assisted project window over a project of the shipped configuration:
// grid defaults per display unit, the scan-count warning, the closing
// questions and the grid record in the saved description file.
#include "AcquisitionTestSupport.h"
#include "AssistedProjectWindow.h"
#include "AssistedTrajectoryEditor.h"
#include "LayersWidget.h"
#include "LoadingThread.h"
#include "NextModalAnswer.h"
#include "TestGeoTiff.h"
#include "ReviewWindow.h"
#include "ScandorProjectReader.h"

#include <CoreRT/ProjectReview.h>
#include <CoreRT/CartographyManager.h>
#include <CoreRT/LayerStore.h>
#include <CoreRT/Projection.h>
#include <CoreRT/Scene.h>
#include <CoreRT/SpatialReferenceSystem.h>
#include <TestSupport/FileDialogAnswer.h>

#include <RadarSimulator/SimulatedUnit.h>

#include <CoreRT/Swath.h>
#include <CoreRT/Track.h>
#include <CoreRT/TrackManager.h>

#include <AppSteward/GridLine.h>

#include <CoreRT/AssistedTrajectory.h>
#include <CoreRT/Distance.h>
#include <CoreRT/LocaleSettings.h>

#include <Framework/Cad/CadEngine.h>
#include <Framework/Cad/CadToolPolyLine.h>
#include <Framework/Objects/VObject.h>
#include <Framework/Objects/VObjectManager.h>

#include <CoreRT/SceneTomography.h>

#include <Framework/OpenGL/Camera.h>
#include <Framework/OpenGL/Renderer.h>
#include <Framework/QtFwk/GLGraphicsView.h>

#include <functional>

#include <QGLWidget>
#include <QScreen>
#include <QTest>
#include <QAction>
#include <QCheckBox>
#include <QDial>
#include <QDoubleSpinBox>
#include <QDomDocument>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QProcess>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>

#include <cstring>

using namespace AcquisitionTest;

namespace {

// The display unit for one test; the previous one comes back afterwards.
class DistanceUnitScope {
public:
    explicit DistanceUnitScope(const CoreRT::Distance& unit)
        : _locale(CoreRT::Application::_sharedThis->localeSettings()), _previous(_locale.distanceUnits())
    {
        _locale.setDistanceUnits(unit);
    }
    ~DistanceUnitScope() { _locale.setDistanceUnits(_previous); }

private:
    CoreRT::LocaleSettings& _locale;
    CoreRT::Distance _previous;
};

struct AssistedFixture {
    QTemporaryDir folder;
    std::unique_ptr<CoreRT::ProjectAcquisition> project;

    AssistedFixture()
    {
        project.reset(newProject(shippedConfiguration(*CoreRT::Application::_sharedThis, 5999),
                                 folder.path() + QStringLiteral("/Survey_A")));
    }
    QString svyPath() const { return folder.path() + QStringLiteral("/Survey_A/Survey_A.svy"); }
};

template <class T>
T* child(QWidget& window, const char* name)
{
    T* widget = window.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

QDoubleSpinBox* box(QWidget& window, const char* name) { return child<QDoubleSpinBox>(window, name); }

QString scanCount(QWidget& window) { return child<QLabel>(window, "labelScanCountValue")->text(); }

// The bytes of the Grid block of a description file.
QByteArray gridRecord(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    QDomDocument document;
    if (!document.setContent(&file))
        return QByteArray();
    const QDomElement grid = document.documentElement().elementsByTagName(QStringLiteral("Grid")).item(0).toElement();
    return QByteArray::fromBase64(grid.firstChildElement(QStringLiteral("Data")).text().toLatin1());
}

double recordDouble(const QByteArray& record, int offset)
{
    double value = 0.0;
    std::memcpy(&value, record.constData() + offset, sizeof value);
    return value;
}


// Answers each message box from inside its event loop with the next text of
// `buttons` ("OK" once they run out), keeping its "title|text".
class ScriptedBoxes {
public:
    ScriptedBoxes()
    {
        _timer.setInterval(10);
        QObject::connect(&_timer, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible() || box->property("answeredByTest").toBool())
                return;
            box->setProperty("answeredByTest", true);
            seen.push_back(box->windowTitle() + QLatin1Char('|') + box->text());
            const QString text = buttons.isEmpty() ? QStringLiteral("OK") : buttons.takeFirst();
            for (QAbstractButton* button : box->buttons())
                if (button->text().remove(QLatin1Char('&')) == text) {
                    button->click();
                    return;
                }
            ADD_FAILURE() << "no button " << text.toStdString() << " in " << box->text().toStdString();
            box->done(0);
        });
        _timer.start();
    }
    QStringList take()
    {
        const QStringList result = seen;
        seen.clear();
        return result;
    }

    QStringList buttons;
    QStringList seen;

private:
    QTimer _timer;
};

}  // namespace

TEST(AssistedProjectWindow, GridDefaultsPerDisplayUnit)
{
    skipWithoutDisplay();
    struct Case {
        CoreRT::Distance unit;
        double length, width, step, minimum;
        QString suffix;
    };
    // Centimetres have no defaults: the boxes end at their minimums.
    const std::vector<Case> cases = {
        {CoreRT::Distance::meters(), 100, 10, 5, 1, QStringLiteral(" m")},
        {CoreRT::Distance::yards(), 100, 10, 5, 1, QStringLiteral(" yd")},
        {CoreRT::Distance::feet(), 500, 50, 10, 1, QStringLiteral(" ft")},
        {CoreRT::Distance::centimeters(), 1, 1, 0.01, 1, QStringLiteral(" cm")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unit.symbol());
        const DistanceUnitScope unit(c.unit);
        AssistedFixture fixture;
        AssistedProjectWindow window(fixture.project.get(), nullptr);
        EXPECT_NEAR(box(window, "doubleSpinBoxLength")->value(), c.length, 1e-9);
        EXPECT_NEAR(box(window, "doubleSpinBoxWidth")->value(), c.width, 1e-9);
        EXPECT_NEAR(box(window, "doubleSpinBoxTStep")->value(), c.step, 1e-9);
        EXPECT_NEAR(box(window, "doubleSpinBoxLStep")->value(), c.step, 1e-9);
        EXPECT_EQ(box(window, "doubleSpinBoxLength")->suffix(), c.suffix);
        EXPECT_EQ(box(window, "doubleSpinBoxDistance")->suffix(), c.suffix);
        EXPECT_EQ(box(window, "doubleSpinBoxTStep")->minimum(), 0.01);
        EXPECT_EQ(box(window, "doubleSpinBoxWidth")->minimum(), c.minimum);

        // The fresh window is in grid mode on the default line, as long as
        // the default length.
        EXPECT_TRUE(child<QToolButton>(window, "toolButtonDone")->isChecked());
        EXPECT_TRUE(child<QToolButton>(window, "toolButtonOk")->isEnabled());
        EXPECT_EQ(child<QLabel>(window, "labelMessage")->text(), QStringLiteral("Set values for the Reference Grid"));
        ASSERT_TRUE(window.currentReferenceLine());
        const std::vector<glm::dvec3> points = window.currentReferenceLine()->getPoints();
        ASSERT_EQ(points.size(), 2u);
        EXPECT_NEAR(points[1].x, c.unit.asBaseUnits(c.length), 1e-9);
        EXPECT_NE(scanCount(window), QStringLiteral("0"));
        // The reference line is the manager's last figure after a rebuild.
        EXPECT_EQ(window.mapScene()->getObjectManager()->getObjects().back(), window.currentReferenceLine());
    }
}

TEST(AssistedProjectWindow, ScanCountWarningAboveThreeHundred)
{
    skipWithoutDisplay();
    const DistanceUnitScope unit(CoreRT::Distance::meters());
    AssistedFixture fixture;
    AssistedProjectWindow window(fixture.project.get(), nullptr);
    ScriptedBoxes answers;

    // 1490 / 5 + 10 / 5 = 300: no warning; 1500 gives 302.
    box(window, "doubleSpinBoxLength")->setValue(1490);
    EXPECT_TRUE(answers.take().isEmpty());
    const QString at300 = scanCount(window);

    answers.buttons = QStringList{QStringLiteral("Cancel")};
    box(window, "doubleSpinBoxLength")->setValue(1500);
    EXPECT_EQ(answers.take(), QStringList(QStringLiteral("Warning|Current grid settings would lead to more than 302 "
                                                         "scans. It is highly discouraged to proceed.")));
    // Refused: the box keeps its value, the grid and the count stay.
    EXPECT_EQ(box(window, "doubleSpinBoxLength")->value(), 1500);
    EXPECT_EQ(scanCount(window), at300);

    answers.buttons = QStringList{QStringLiteral("Proceed")};
    box(window, "doubleSpinBoxWidth")->setValue(11);
    EXPECT_EQ(answers.take().size(), 1);
    EXPECT_NE(scanCount(window), at300);
}

TEST(AssistedProjectWindow, RefusedGridOnEnteringGridModeGoesBackToLineMode)
{
    skipWithoutDisplay();
    const DistanceUnitScope unit(CoreRT::Distance::meters());
    AssistedFixture fixture;
    AssistedProjectWindow window(fixture.project.get(), nullptr);
    ScriptedBoxes answers;
    auto* done = child<QToolButton>(window, "toolButtonDone");

    done->toggle();  // line mode
    EXPECT_FALSE(child<QToolButton>(window, "toolButtonOk")->isEnabled());
    EXPECT_EQ(child<QLabel>(window, "labelMessage")->text(), QStringLiteral("Draw the Reference Line"));
    {
        const QSignalBlocker blocker(box(window, "doubleSpinBoxTStep"));
        box(window, "doubleSpinBoxTStep")->setValue(0.1);  // 100 m / 0.1 m: 1000 T scans
    }
    answers.buttons = QStringList{QStringLiteral("Cancel")};
    done->toggle();
    EXPECT_EQ(answers.take().size(), 1);
    EXPECT_FALSE(done->isChecked());
    EXPECT_FALSE(child<QToolButton>(window, "toolButtonOk")->isEnabled());
    EXPECT_FALSE(child<QWidget>(window, "groupBoxGridSettings")->isEnabled());
    EXPECT_TRUE(fixture.project->assistedTrajectory()->isEmpty());
}

TEST(AssistedProjectWindow, FlipKeepsTheReferenceLine)
{
    skipWithoutDisplay();
    const DistanceUnitScope unit(CoreRT::Distance::meters());
    AssistedFixture fixture;
    AssistedProjectWindow window(fixture.project.get(), nullptr);
    const std::shared_ptr<VObject> line = window.currentReferenceLine();
    child<QCheckBox>(window, "checkBoxFlipped")->setChecked(true);
    EXPECT_EQ(window.currentReferenceLine(), line);
    EXPECT_TRUE(fixture.project->assistedTrajectory()->isFlipped());
    EXPECT_EQ(fixture.project->assistedTrajectory()->referenceLine(), line);
}

TEST(AssistedProjectWindow, ClosingQuestionsAndTheSavedGridRecord)
{
    skipWithoutDisplay();
    const DistanceUnitScope unit(CoreRT::Distance::meters());

    {
        // A fresh window holds a grid: Cancel keeps it open, Save writes the
        // description file with the grid record of the default line.
        AssistedFixture fixture;
        AssistedProjectWindow window(fixture.project.get(), nullptr);
        window.show();
        ScriptedBoxes answers;
        answers.buttons = QStringList{QStringLiteral("Cancel")};
        child<QToolButton>(window, "toolButtonCancel")->click();
        EXPECT_EQ(answers.take(),
                  QStringList(QStringLiteral("Confirm|Do you want to save the changes you made to survey 'Survey_A'?")));
        EXPECT_TRUE(window.isVisible());
        EXPECT_FALSE(QFile::exists(fixture.svyPath()));

        answers.buttons = QStringList{QStringLiteral("Save")};
        child<QToolButton>(window, "toolButtonCancel")->click();
        EXPECT_EQ(answers.take().size(), 1);
        EXPECT_FALSE(window.isVisible());
        EXPECT_EQ(window.result(), QDialog::Rejected);

        const QByteArray record = gridRecord(fixture.svyPath());
        ASSERT_EQ(record.size(), 37 + 24 * 2);  // two-point default line
        EXPECT_EQ(recordDouble(record, 0), 5.0);
        EXPECT_EQ(recordDouble(record, 8), 5.0);
        EXPECT_EQ(recordDouble(record, 16), 10.0);
        EXPECT_EQ(recordDouble(record, 24), 100.0);
        EXPECT_EQ(record.at(32), 0);
        EXPECT_EQ(recordDouble(record, 37 + 24 + 0), 100.0);  // end point x
    }
    {
        // After "Reset grid" the trajectory is empty: the leave question;
        // No keeps the window, Yes ends it without writing anything.
        AssistedFixture fixture;
        AssistedProjectWindow window(fixture.project.get(), nullptr);
        window.show();
        child<QToolButton>(window, "toolButtonEditReset")->click();
        EXPECT_EQ(scanCount(window), QStringLiteral("0"));
        EXPECT_FALSE(child<QToolButton>(window, "toolButtonOk")->isEnabled());
        EXPECT_TRUE(window.currentReferenceLine());  // no map layers: the default line again

        ScriptedBoxes answers;
        answers.buttons = QStringList{QStringLiteral("No")};
        window.close();
        const QString leave = QStringLiteral("Confirm|The assisted project has no reference line and could not be "
                                             "saved.\nDo you want to leave?");
        EXPECT_EQ(answers.take(), QStringList(leave));
        EXPECT_TRUE(window.isVisible());
        answers.buttons = QStringList{QStringLiteral("Yes")};
        window.close();
        EXPECT_EQ(answers.take(), QStringList(leave));
        EXPECT_FALSE(window.isVisible());
        EXPECT_FALSE(QFile::exists(fixture.svyPath()));
    }
}

TEST(AssistedProjectWindow, ToolBarHoldsPanAndThePolyLineTool)
{
    skipWithoutDisplay();
    AssistedFixture fixture;
    AssistedProjectWindow window(fixture.project.get(), nullptr);
    QStringList texts;
    for (QAction* action : window.drawingToolBar()->actions())
        texts << (action->isSeparator() ? QStringLiteral("|") : action->text());
    EXPECT_EQ(texts, QStringList({QStringLiteral("Pan"), QStringLiteral("|"), QStringLiteral("PolyLine")}));
    // Grid mode: the polyline tool's action is off.
    EXPECT_FALSE(window.drawingToolBar()->actions().at(2)->isEnabled());
}

TEST(AssistedProjectWindow, ReferenceLineDistanceAndDirection)
{
    skipWithoutDisplay();
    const DistanceUnitScope unit(CoreRT::Distance::meters());
    AssistedFixture fixture;
    AssistedProjectWindow window(fixture.project.get(), nullptr);
    window.show();
    child<QToolButton>(window, "toolButtonDone")->toggle();  // line mode on the default line

    CadEngine* engine = window.mapScene()->getCadEngine();
    auto* tool = engine->findTool<CadToolPolyLine>();
    ASSERT_NE(tool, nullptr);
    ASSERT_EQ(engine->tool(), tool);
    ASSERT_EQ(tool->pointCount(), 2);
    const auto select = [&](const glm::dvec3& point) {
        engine->startRubberBand(point);
        engine->endRubberBand(point);
        engine->executeCommands();
        spin(250);  // the 100 ms sync reads the selection
    };
    auto* frame = child<QWidget>(window, "frameReferenceLine");
    auto* dial = child<QDial>(window, "dialAngle");
    auto* direction = box(window, "doubleSpinBoxAngle");
    auto* distance = box(window, "doubleSpinBoxDistance");

    // The sync runs from a timer: under load it may come later than 250 ms.
    select(glm::dvec3(0.0));
    EXPECT_TRUE(QTest::qWaitFor([&] { return frame->isEnabled(); }, 5000));
    EXPECT_FALSE(distance->isEnabled());  // vertex 0: no segment to edit

    select(glm::dvec3(100.0, 0.0, 0.0));
    EXPECT_TRUE(QTest::qWaitFor([&] { return distance->isEnabled(); }, 5000));
    EXPECT_EQ(dial->value(), 270);
    EXPECT_EQ(direction->value(), 0.0);
    EXPECT_NEAR(distance->value(), 100.0, 1e-9);

    struct Case {
        double typed;  // into the Direction box; < 0: the dial dragged to `dragged`
        int dragged;
        glm::dvec3 end;
        int dialAfterSync;
        double directionAfterSync;
    };
    const double r = 100.0;
    const double oneDegree = 3.141592653589793 / 180.0;
    const std::vector<Case> cases = {
        {-1, 180, {0.0, r, 0.0}, 180, 90},
        {-1, 270, {r, 0.0, 0.0}, 270, 0},
        {359.0, 0, {r * std::cos(-oneDegree), r * std::sin(-oneDegree), 0.0}, 271, 359},
        {360.0, 0, {r, 0.0, 0.0}, 270, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed >= 0 ? QString::number(c.typed).toStdString() : "dial " + std::to_string(c.dragged));
        if (c.typed >= 0) {
            direction->setValue(c.typed);
        } else {
            dial->setSliderDown(true);
            dial->setSliderPosition(c.dragged);
            dial->setSliderDown(false);
        }
        EXPECT_NEAR(tool->points()[1].x, c.end.x, 1e-9);
        EXPECT_NEAR(tool->points()[1].y, c.end.y, 1e-9);
        QTest::qWaitFor([&] { return dial->value() == c.dialAfterSync; }, 5000);
        EXPECT_EQ(dial->value(), c.dialAfterSync);
        EXPECT_NEAR(direction->value(), c.directionAfterSync, 1e-9);
    }

    // Distance moves the vertex along its segment; 0 moves nothing.
    distance->setValue(40.0);
    EXPECT_NEAR(tool->points()[1].x, 40.0, 1e-9);
    distance->setValue(0.0);
    EXPECT_NEAR(tool->points()[1].x, 40.0, 1e-9);
    // The edits reach the reference line itself.
    EXPECT_NEAR(window.currentReferenceLine()->getPoints()[1].x, 40.0, 1e-9);

    // Back to grid mode: the Length follows the line.
    child<QToolButton>(window, "toolButtonDone")->toggle();
    EXPECT_NEAR(box(window, "doubleSpinBoxLength")->value(), 40.0, 1e-9);
}

TEST(AssistedProjectWindow, FailedSavesKeepTheWindowAndItsGrid)
{
    skipWithoutDisplay();
    const DistanceUnitScope unit(CoreRT::Distance::meters());
    AssistedFixture fixture;
    // A folder below a plain file can be neither made nor written.
    QFile blocker(fixture.folder.path() + QStringLiteral("/blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    fixture.project->setFolder((blocker.fileName() + QStringLiteral("/Survey_A")).toStdWString());

    AssistedProjectWindow window(fixture.project.get(), nullptr);
    window.show();
    const QString count = scanCount(window);
    ScriptedBoxes answers;

    // "Start survey": the description file fails, the radar is not programmed.
    child<QToolButton>(window, "toolButtonOk")->click();
    QStringList seen = answers.take();
    ASSERT_EQ(seen.size(), 1);
    EXPECT_TRUE(seen[0].startsWith(QStringLiteral("|An error occurred saving project description file.\n"))) << seen[0].toStdString();
    EXPECT_TRUE(window.isVisible());

    // Save at close: the "Data" folder fails; the window and the grid stay.
    answers.buttons = QStringList{QStringLiteral("Save")};
    window.close();
    seen = answers.take();
    ASSERT_EQ(seen.size(), 2);
    EXPECT_EQ(seen[1], QStringLiteral("Error|Unable to create working folder."));
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(scanCount(window), count);
    EXPECT_FALSE(fixture.project->assistedTrajectory()->isEmpty());

    // Escape asks the same question; Cancel keeps the window.
    answers.buttons = QStringList{QStringLiteral("Cancel")};
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_EQ(answers.take().size(), 1);
    EXPECT_TRUE(window.isVisible());
}

// The layers panel sits in "frameLayers"; a first layer added there reaches
// the window, which drops the default line for one drawn over the map.
TEST(AssistedProjectWindow, LayersPanelReachesTheWindow)
{
    skipWithoutDisplay();
    const DistanceUnitScope unit(CoreRT::Distance::meters());
    AssistedFixture fixture;
    AssistedProjectWindow window(fixture.project.get(), nullptr);
    auto* frame = child<QFrame>(window, "frameLayers");
    auto* panel = frame->findChild<Scandor::LayersWidget*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(frame->layout()->indexOf(panel), 0);
    ASSERT_TRUE(window.currentReferenceLine());
    emit panel->layerAdded(false);
    EXPECT_TRUE(window.currentReferenceLine()) << "not the first layer: the line stays";
    emit panel->layerAdded(true);
    EXPECT_FALSE(window.currentReferenceLine());
}

// "Start survey" against the simulated unit: the description file, the
// radar programmed, the window accepted. Then, as the program goes on, the
// acquisition window over that project: the starting-point editor moves the
// next swath 1 m right of T line 3, and the swath recorded from the unit
// runs along that line. Last, that survey reopened in review, where
// "Edit Coordinates" moves the recorded swath.
TEST(AssistedProjectWindow, StartSurveyAGridSwathAndItsReview)
{
    skipWithoutDisplay();
    if (IsSkipped())
        return;
    const DistanceUnitScope unit(CoreRT::Distance::meters());
    ProgramFolders folders;
    LinkRadarScope link;
    GPRSim::UnitSettings settings;
    // A walking pace: faster traces move the cart past the speed limit.
    settings.traceRate = 20;
    GPRSim::SimulatedUnit simulated(settings);
    QTemporaryDir surveys;
    const QString folder = surveys.path() + QStringLiteral("/Survey_A");
    std::unique_ptr<CoreRT::ProjectAcquisition> project(
        newProject(shippedConfiguration(*CoreRT::Application::_sharedThis, simulated.port()), folder));
    project->initProcessing();
    {
        AssistedProjectWindow window(project.get(), nullptr);
        window.show();
        // A programming that does not end by itself fails the case.
        QTimer guard;
        QObject::connect(&guard, &QTimer::timeout, [] {
            if (auto* programming = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                if (programming->objectName() == QLatin1String("RadarProgrammingDialog"))
                    programming->reject();
        });
        guard.start(20000);
        child<QToolButton>(window, "toolButtonOk")->click();
        EXPECT_EQ(window.result(), QDialog::Accepted) << project->errorMessage();
        EXPECT_FALSE(window.isVisible());
        EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/Survey_A.svy")));
    }
    ASSERT_TRUE(simulated.received("TX VER"));
    // The folder as the main window prepares it for the acquisition.
    QDir().mkpath(folder + QStringLiteral("/Data"));
    ASSERT_TRUE(CoreRT::Application::_sharedThis->saveRadarConfiguration(
        (folder + QStringLiteral("/Data/")).toStdWString(), project->getRadarConfiguration(), true));

    // The acquisition, its answers and its survey end with this block.
    unsigned int id = 0;
    {
        auto* acquisition = new Scandor::AcquisitionWindow(nullptr, Qt::WindowFlags());
        QPointer<Scandor::AcquisitionWindow> alive(acquisition);
        CoreRT::ProjectAcquisition* survey = project.release();
        acquisition->setProject(survey);
        acquisition->init();
        acquisition->resize(1000, 700);
        acquisition->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(acquisition));
        BoxAnswers boxes;

        // The default grid: T lines every 5 m across the 100 m reference line
        // along x; T line 3 lies at x = 15 m.
        CoreRT::AssistedTrajectory* trajectory = survey->assistedTrajectory();
        ASSERT_NE(trajectory, nullptr);
        trajectory->setCurrentTrajectory(true, 3);
        boxes.dialog = [](QDialog* d) {
            if (!qobject_cast<Scandor::AssistedTrajectoryEditor*>(d))
                return false;
            d->findChild<QDoubleSpinBox*>(QStringLiteral("doubleSpinBoxOffsetLateral"))->setValue(1.0);
            d->findChild<QPushButton*>(QStringLiteral("pushButtonOk"))->click();
            return true;
        };
        QAction* edit = acquisition->findChild<QAction*>(QStringLiteral("actionEdit_Coordinates"));
        ASSERT_NE(edit, nullptr);
        ASSERT_TRUE(edit->isEnabled());
        edit->trigger();
        EXPECT_EQ(boxes.dialogs, QStringList{QStringLiteral("Starting Point Editor")});

        startStop(*acquisition)->click();
        ASSERT_TRUE(survey->isAcquisitionRunning());
        const auto travelled = [&] {
            float x = 0, y = 0, d = -1;
            survey->getCurrentX(DataManager::RawData, x, y, d);
            return d;
        };
        ASSERT_TRUE(waitWithEvents([&] { return travelled() > 0.5f; }, 15000))
            << "travelled " << travelled() << " m, " << simulated.tracesSent() << " traces sent";
        startStop(*acquisition)->click();
        EXPECT_FALSE(survey->isAcquisitionRunning());
        EXPECT_TRUE(boxes.take().isEmpty());

        const auto& tracks = survey->trackManager()->tracks();
        ASSERT_FALSE(tracks.empty());
        id = tracks.rbegin()->first;
        const std::shared_ptr<CoreRT::Track> track = tracks.rbegin()->second;
        EXPECT_EQ(track->type(), CoreRT::Track::Transversal);
        EXPECT_EQ(track->gridIndex(), 3);
        ASSERT_TRUE(track->swath(1));
        const std::shared_ptr<VObject> geometry = track->swath(1)->getGeometry();
        ASSERT_NE(geometry, nullptr);
        const std::vector<glm::dvec3> points = geometry->getPoints();
        ASSERT_GE(points.size(), 2u);
        // The swath's footprint spans the antenna's channels across the line,
        // centred on 15 m + the 1 m lateral shift; along it, it starts at the
        // line's origin and reaches the distance travelled.
        double minX = points.front().x, maxX = minX, minY = points.front().y, maxY = minY;
        for (const glm::dvec3& point : points) {
            minX = std::min(minX, point.x);
            maxX = std::max(maxX, point.x);
            minY = std::min(minY, point.y);
            maxY = std::max(maxY, point.y);
        }
        EXPECT_NEAR((minX + maxX) / 2.0, 16.0, 1e-6);
        EXPECT_LT(maxX - minX, 1.0);
        EXPECT_NEAR(minY, 0.0, 0.05);
        // The footprint grows with the map's refresh: the last traces may
        // not be in it yet.
        EXPECT_GT(maxY, 0.25);
        EXPECT_LT(maxY, travelled() + 0.05);

        // The window owns the survey: it goes with the window.
        acquisition->close();
        spin(200);
        EXPECT_FALSE(alive) << "deleted once closed";
    }

    // The recorded grid swath in review: "Edit Coordinates" moves it 2 m
    // right of its line, confirmed, and the swath is rebuilt there.
    Scandor::ScandorProjectReader reader;
    std::unique_ptr<CoreRT::Project> read(reader.read((folder + QStringLiteral("/Survey_A.svy")).toStdWString()));
    auto* reviewed = dynamic_cast<CoreRT::ProjectReview*>(read.get());
    ASSERT_NE(reviewed, nullptr) << QString::fromStdWString(reader.lastError()).toStdString();
    read.release();
    // As the main window's open flow does: the grid back to the engine.
    reviewed->initProcessing();
    ASSERT_TRUE(reviewed->isAssisted());
    auto* review = new Scandor::ReviewWindow(reviewed, nullptr, Qt::WindowFlags());
    QPointer<Scandor::ReviewWindow> reviewAlive(review);
    ASSERT_TRUE(review->init());
    ASSERT_GT(reviewed->assistedTrajectory()->updateGrid(), 0);
    reviewed->assistedTrajectory()->enableSelection(false);
    review->resize(1000, 700);
    review->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(review));
    {
        Scandor::LoadingThread loading(nullptr, review);
        loading.start();
        waitWithEvents([&] { return loading.isFinished(); }, 20000);
        loading.wait();
    }
    QCoreApplication::processEvents();
    review->selectSwath(static_cast<int>(id));
    ASSERT_TRUE(reviewed->trackManager()->track(id));
    EXPECT_EQ(reviewed->trackManager()->track(id)->gridIndex(), 3);

    BoxAnswers reviewBoxes;
    QString confirmation;
    reviewBoxes.dialog = [&confirmation](QDialog* d) {
        if (!qobject_cast<Scandor::AssistedTrajectoryEditor*>(d))
            return false;
        auto* lateral = d->findChild<QDoubleSpinBox*>(QStringLiteral("doubleSpinBoxOffsetLateral"));
        EXPECT_NEAR(lateral->value(), 1.0, 1e-9) << "opens on the swath as recorded";
        lateral->setValue(2.0);
        // The question opens inside this answer, where its timer cannot fire.
        AppTest::onNextModal([&confirmation](QWidget* shown) {
            if (auto* box = qobject_cast<QMessageBox*>(shown)) {
                confirmation = box->windowTitle() + QLatin1Char('|') + box->text();
                box->button(QMessageBox::Yes)->click();
            }
        });
        d->findChild<QPushButton*>(QStringLiteral("pushButtonOk"))->click();
        return true;
    };
    QAction* editReview = review->findChild<QAction*>(QStringLiteral("actionEdit_Coordinates"));
    ASSERT_NE(editReview, nullptr);
    ASSERT_TRUE(editReview->isEnabled());
    editReview->trigger();
    EXPECT_EQ(reviewBoxes.dialogs, QStringList{QStringLiteral("Starting Point Editor")});
    EXPECT_EQ(confirmation, QStringLiteral("Warning|Swath [%1] trajectory and related markers will be "
                                           "modified.\nAre you sure to proceed?")
                                .arg(id));
    const std::shared_ptr<CoreRT::Track> rebuilt = reviewed->trackManager()->track(id);
    ASSERT_TRUE(rebuilt && rebuilt->swath(1) && rebuilt->swath(1)->getGeometry());
    double left = 1e9, right = -1e9;
    for (const glm::dvec3& point : rebuilt->swath(1)->getGeometry()->getPoints()) {
        left = std::min(left, point.x);
        right = std::max(right, point.x);
    }
    EXPECT_NEAR((left + right) / 2.0, 17.0, 1e-6);
    EXPECT_EQ(rebuilt->gridIndex(), 3);
    EXPECT_TRUE(review->isModified());

    // The moved swath is written back at close.
    review->close();
    spin(200);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(reviewBoxes.take().isEmpty());
    delete reviewAlive.data();
}

// The window opens with its grid across the map view, not shrunk to the size
// the view had before it was shown.
TEST(AssistedProjectWindow, TheGridFillsTheMapViewWhenShown)
{
    skipWithoutDisplay();
    const DistanceUnitScope unit(CoreRT::Distance::meters());
    AssistedFixture fixture;
    AssistedProjectWindow window(fixture.project.get(), nullptr);
    window.resize(1200, 900);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    spin(300);
    auto* view = window.findChild<QtFwk::GLGraphicsView*>();
    ASSERT_NE(view, nullptr);
    view->viewport()->repaint();
    const QImage frame = view->glWidget()->grabFrameBuffer();
    if (qEnvironmentVariableIsSet("ASSISTED_SCREENSHOT"))
        window.screen()->grabWindow(0).save(qEnvironmentVariable("ASSISTED_SCREENSHOT"));
    // The grid's lines are dark blue over the light sky-blue background.
    int left = frame.width(), right = -1;
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x) {
            const QRgb c = frame.pixel(x, y);
            if (qBlue(c) > 90 && qRed(c) < 70 && qGreen(c) < 70) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    ASSERT_GE(right, left) << "no grid line drawn";
    EXPECT_GT(right - left, frame.width() * 6 / 10) << "grid from " << left << " to " << right << " of " << frame.width();
}

// Where the grid's dark blue lines lie across the map view's frame.
struct GridSpan {
    int left, right, width;
};

GridSpan gridSpanIn(AssistedProjectWindow& window)
{
    auto* view = window.findChild<QtFwk::GLGraphicsView*>();
    EXPECT_NE(view, nullptr);
    if (!view)
        return {0, -1, 0};
    view->viewport()->repaint();
    const QImage frame = view->glWidget()->grabFrameBuffer();
    GridSpan span{frame.width(), -1, frame.width()};
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x) {
            const QRgb c = frame.pixel(x, y);
            if (qBlue(c) > 90 && qRed(c) < 70 && qGreen(c) < 70) {
                span.left = std::min(span.left, x);
                span.right = std::max(span.right, x);
            }
        }
    return span;
}

// The map view changes size (the layers panel taking more room, the window
// made larger): the grid is fitted to the new size, whole and filling it, as
// when shown; once the user zoomed, the user's view stays.
TEST(AssistedProjectWindow, TheGridIsFittedAgainWhenTheMapViewChangesSize)
{
    skipWithoutDisplay();
    const DistanceUnitScope unit(CoreRT::Distance::meters());
    AssistedFixture fixture;
    AssistedProjectWindow window(fixture.project.get(), nullptr);
    window.resize(1000, 800);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    spin(300);
    auto* view = window.findChild<QtFwk::GLGraphicsView*>();
    ASSERT_NE(view, nullptr);
    auto* layers = child<QFrame>(window, "frameLayers");
    const int shownWidth = view->viewport()->width();

    const struct {
        const char* change;
        std::function<void()> apply;
    } changes[] = {
        {"layers panel wider", [&] { layers->setMinimumWidth(300); }},
        {"window larger", [&] { window.resize(1500, 1000); }},
        {"layers panel narrower", [&] { layers->setMinimumWidth(0); layers->setMaximumWidth(120); }},
    };
    int previousWidth = shownWidth;
    for (const auto& change : changes) {
        change.apply();
        spin(300);
        const int width = view->viewport()->width();
        EXPECT_NE(width, previousWidth) << change.change << ": the map view changed size";
        previousWidth = width;
        const GridSpan span = gridSpanIn(window);
        ASSERT_GE(span.right, span.left) << change.change << ": no grid line drawn";
        EXPECT_GT(span.left, 0) << change.change << ": the grid whole inside the view";
        EXPECT_LT(span.right, span.width - 1) << change.change << ": the grid whole inside the view";
        EXPECT_GT(span.right - span.left, span.width * 6 / 10)
            << change.change << ": grid from " << span.left << " to " << span.right << " of " << span.width;
    }
    if (qEnvironmentVariableIsSet("ASSISTED_SCREENSHOT"))
        window.screen()->grabWindow(0).save(qEnvironmentVariable("ASSISTED_SCREENSHOT"));

    // Zoomed by the user: a new size keeps the zoom and the centre.
    CoreRT::SceneTomography* scene = window.mapScene();
    scene->onZoomSceneIn();
    spin(100);
    ASSERT_TRUE(scene->isMovedByHand());
    const double zoom = scene->renderer()->zoom();
    const glm::dvec3 target = scene->camera()->target();
    layers->setMaximumWidth(300);
    layers->setMinimumWidth(300);
    spin(300);
    EXPECT_NE(view->viewport()->width(), previousWidth);
    EXPECT_DOUBLE_EQ(scene->renderer()->zoom(), zoom) << "the user's zoom kept";
    EXPECT_EQ(scene->camera()->target(), target) << "the user's centre kept";
}

// A real map layer as the operator adds it: a GeoTIFF (gdal_translate, UTM
// zone 32 N) chosen with the panel's raster button in the file chooser. The
// default line goes; the polyline tool draws a new one by two clicks on the
// map, Done takes it and lays the grid on it, and "Start survey" is enabled.
TEST(AssistedProjectWindow, ALineDrawnOverARasterAddedInThePanelStartsTheSurvey)
{
    skipWithoutDisplay();
    const DistanceUnitScope unit(CoreRT::Distance::meters());
    QTemporaryDir maps;
    const QString tif = writeTestGeoTiff(maps.path(), 500000, 5000400, 500400, 5000000);
    ASSERT_FALSE(tif.isEmpty());
    AssistedFixture fixture;
    CoreRT::ProjectAcquisition* project = fixture.project.get();
    const std::wstring nad = QStringLiteral(GPR_APP_FOLDER "/nad/").toStdWString();
    ASSERT_TRUE(project->cartographyManager()->init(QStringLiteral(GPR_APP_FOLDER).toStdWString(),
                                                    maps.filePath("cache").toStdWString()));
    ASSERT_TRUE(project->layerStore()->init(nad, nad, nad, nad));
    CoreRT::Projection::init(nad);

    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    AssistedProjectWindow window(project, nullptr);
    window.resize(1200, 900);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    spin(300);

    ScriptedBoxes boxes;
    AppTest::onNextModal([&](QWidget* modal) {
        auto* chooser = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(chooser, nullptr);
        chooser->setDirectory(maps.path());
        TestSupport::chooseInFileDialog(chooser, QStringLiteral("\"ortho.tif\""));
        QMetaObject::invokeMethod(chooser, "accept", Qt::QueuedConnection);
    });
    child<QToolButton>(window, "toolButtonAddRaster")->click();
    EXPECT_TRUE(boxes.take().isEmpty());
    ASSERT_EQ(project->cartographyManager()->layers().size(), 1u);
    ASSERT_TRUE(project->getSRS().hasProjection());
    EXPECT_EQ(project->getSRS().projection()->EPSGCode(), 32632u);
    EXPECT_FALSE(window.currentReferenceLine()) << "the default line went with the first layer";
    auto* ok = child<QToolButton>(window, "toolButtonOk");
    auto* done = child<QToolButton>(window, "toolButtonDone");
    EXPECT_FALSE(ok->isEnabled());
    EXPECT_EQ(child<QLabel>(window, "labelMessage")->text(), QStringLiteral("Draw the Reference Line"));

    // The polyline tool from the tool bar, then two clicks on the map.
    QToolBar* bar = window.drawingToolBar();
    QAction* polyLine = bar->actions().at(2);
    ASSERT_TRUE(polyLine->isEnabled());
    QTest::mouseClick(bar->widgetForAction(polyLine), Qt::LeftButton);
    ASSERT_TRUE(polyLine->isChecked());
    auto* view = window.findChild<QtFwk::GLGraphicsView*>();
    ASSERT_NE(view, nullptr);
    QWidget* viewport = view->viewport();
    const QPoint from(viewport->width() / 3, viewport->height() / 2);
    const QPoint to(viewport->width() * 2 / 3, viewport->height() / 2);
    auto* scene = dynamic_cast<CoreRT::Scene*>(view->scene());
    ASSERT_NE(scene, nullptr);
    std::vector<glm::dvec2> clicked;
    for (const QPoint& at : {from, to}) {
        QTest::mouseMove(viewport, at);
        QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, at);
        clicked.push_back(scene->pointerWorldPosition());
        QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, at);
        spin(50);
    }
    const glm::dvec2 first = clicked[0], second = clicked[1];
    // On the raster, which the first layer fitted into the view.
    for (const glm::dvec2& p : clicked) {
        EXPECT_GT(p.x, 500000.0 - 400.0);
        EXPECT_LT(p.x, 500400.0 + 400.0);
        EXPECT_GT(p.y, 5000000.0 - 400.0);
        EXPECT_LT(p.y, 5000400.0 + 400.0);
    }
    spin(250);  // the 100 ms sync enables Done once the tool holds points
    ASSERT_TRUE(done->isEnabled()) << "Done after drawing the line";
    done->click();
    EXPECT_TRUE(boxes.take().isEmpty());
    EXPECT_TRUE(done->isChecked());
    EXPECT_TRUE(ok->isEnabled()) << "Start survey after Done";
    EXPECT_TRUE(child<QGroupBox>(window, "groupBoxGridSettings")->isEnabled());
    EXPECT_GT(scanCount(window).toInt(), 0);

    // The line taken is the one drawn, at the clicked places on the map.
    ASSERT_TRUE(window.currentReferenceLine());
    const std::vector<glm::dvec3> points = window.currentReferenceLine()->getPoints();
    ASSERT_EQ(points.size(), 2u);
    EXPECT_NEAR(points[0].x, first.x, 1e-6);
    EXPECT_NEAR(points[0].y, first.y, 1e-6);
    EXPECT_NEAR(points[1].x, second.x, 1e-6);
    EXPECT_NEAR(points[1].y, second.y, 1e-6);
    EXPECT_NEAR(box(window, "doubleSpinBoxLength")->value(), std::hypot(second.x - first.x, second.y - first.y), 0.01);
    spin(300);
    if (qEnvironmentVariableIsSet("ASSISTED_SCREENSHOT"))
        window.screen()->grabWindow(0).save(
            qEnvironmentVariable("ASSISTED_SCREENSHOT").replace(QStringLiteral(".png"), QStringLiteral("-layer.png")));


    // A second layer keeps the line but shows line mode; Done lays the grid
    // on that line again.
    const std::shared_ptr<VObject> line = window.currentReferenceLine();
    ASSERT_TRUE(QFile::copy(tif, maps.filePath("roads.tif")));
    AppTest::onNextModal([&](QWidget* modal) {
        auto* chooser = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(chooser, nullptr);
        chooser->setDirectory(maps.path());
        TestSupport::chooseInFileDialog(chooser, QStringLiteral("\"roads.tif\""));
        QMetaObject::invokeMethod(chooser, "accept", Qt::QueuedConnection);
    });
    child<QToolButton>(window, "toolButtonAddRaster")->click();
    EXPECT_TRUE(boxes.take().isEmpty());
    ASSERT_EQ(project->cartographyManager()->layers().size(), 2u);
    EXPECT_EQ(window.currentReferenceLine(), line);
    EXPECT_FALSE(ok->isEnabled());
    EXPECT_FALSE(done->isChecked());
    ASSERT_TRUE(done->isEnabled());
    done->click();
    EXPECT_TRUE(boxes.take().isEmpty());
    EXPECT_TRUE(ok->isEnabled()) << "Start survey after Done on the kept line";
    EXPECT_EQ(window.currentReferenceLine(), line);

    boxes.buttons << QStringLiteral("Don't save");
    window.close();
}
