// The acquisition window's tools over a scripted radar: the marker tools
// with the target dialog, the marker spray, erasing swaths, the processing
// calibration question, the tool bar and its enabled states, the view
// toggles and the grid, the status details, the settings and report
// dialogs, the layers panel condition; and the starting-point editor form.
// The views draw with OpenGL, so the window cases need an X display.
#include "AcquisitionTestSupport.h"
#include "AssistedTrajectoryEditor.h"
#include "CreateReportDialog.h"
#include "CustomGUIFlag.h"
#include "LayersModel.h"
#include "LayersWidget.h"
#include "RadarProgrammingDialog.h"
#include "SettingsWindow.h"
#include "StatusDetailsDialog.h"
#include "TargetDialogAnswer.h"
#include "ViewControlWidget.h"

#include "ui_AssistedTrajectoryEditor.h"

#include <CoreRT/ApplicationFlag.h>
#include <CoreRT/BatteryButtonWidget.h>
#include <CoreRT/CartesianAxes.h>
#include <CoreRT/Distance.h>
#include <CoreRT/LayerStore.h>
#include <CoreRT/LocaleSettings.h>
#include <CoreRT/Marker.h>
#include <CoreRT/MarkerManager.h>
#include <CoreRT/Scan.h>
#include <CoreRT/SceneBScan.h>
#include <CoreRT/StatusButtonWidget.h>
#include <CoreRT/Target.h>
#include <CoreRT/TargetManager.h>
#include <CoreRT/UtmProjection.h>

#include <RadarSimulator/SimulatedUnit.h>

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QDoubleSpinBox>
#include <QGraphicsView>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSplitter>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>

using namespace AcquisitionTest;

namespace {

QToolButton* tool(Scandor::AcquisitionWindow& w, const char* name)
{
    return w.findChild<QToolButton*>(QString::fromLatin1(name));
}

QAction* action(Scandor::AcquisitionWindow& w, const char* name)
{
    return w.findChild<QAction*>(QString::fromLatin1(name));
}

CoreRT::SceneBScan* bscanOfChannel(Scandor::AcquisitionWindow& w, int channel)
{
    for (const auto& entry : w.viewControls())
        if (entry.second->scene->getType() == CoreRT::Scene::BScan && entry.second->scene->getChannel() == channel)
            return static_cast<CoreRT::SceneBScan*>(entry.second->scene);
    return nullptr;
}

std::vector<unsigned int> targetModes(Scandor::AcquisitionWindow& w)
{
    std::vector<unsigned int> modes;
    for (const auto& entry : w.viewControls())
        modes.push_back(entry.second->scene->getTargetMode());
    return modes;
}

// A marker picked on channel 1.
CoreRT::Marker pickedMarker(double t)
{
    CoreRT::Marker marker{CoreRT::PropagationVelocity(1e8)};
    marker.setChannel(1);
    marker.setCoords(t, 0.0, 0.5);
    return marker;
}

// Answers the target dialog: Ok with the name (and velocity in cm/ns), or
// Cancel when the name is empty.
std::function<bool(QDialog*)> targetAnswer(const QString& name, double velocity = 10.0)
{
    return [name, velocity](QDialog* dialog) { return answerTargetDialog(dialog, name, velocity); };
}

// The status button's own tool button, as the operator clicks it.
void clickStatus(CoreRT::StatusButtonWidget* button)
{
    button->findChild<QToolButton*>(QStringLiteral("toolButtonIcon"))->click();
}

CoreRT::Target* targetNamed(const std::wstring& name)
{
    for (const auto& entry : CoreRT::TargetManager::targets())
        if (entry.second->name() == name)
            return entry.second;
    return nullptr;
}

// Places a marker through the place tool and the dialog.
void placeMarker(ScriptedSurvey& s, double t, const QString& name)
{
    s.boxes.dialog = targetAnswer(name);
    tool(*s.window, "toolButtonMarker")->setChecked(true);
    CoreRT::MarkerManager::collect(pickedMarker(t));
    emit bscanOfChannel(*s.window, 1)->markerCollected();
}

}  // namespace

// Place, fail, delete and edit markers through the tools, with the target
// dialog answered by the test.
TEST(AcquisitionTools, MarkersThroughTheToolsAndTheTargetDialog)
{
    skipWithoutDisplay();
    if (IsSkipped())
        return;
    CoreRT::TargetManager::reset();
    ScriptedSurvey s;
    Scandor::AcquisitionWindow& w = *s.window;
    QToolButton* place = tool(w, "toolButtonMarker");
    QToolButton* edit = tool(w, "toolButtonEditMarker");
    QToolButton* remove = tool(w, "toolButtonDeleteMarker");
    // Stopped: the marker tools are off.
    EXPECT_FALSE(place->isEnabled() || edit->isEnabled() || remove->isEnabled());
    s.start();
    ASSERT_TRUE(s.project->isAcquisitionRunning());
    EXPECT_TRUE(place->isEnabled() && edit->isEnabled() && remove->isEnabled());

    // The place tool puts every scene in mode 1 and locks the other tools.
    place->setChecked(true);
    EXPECT_EQ(targetModes(w), (std::vector<unsigned int>{1, 1, 1}));
    EXPECT_FALSE(edit->isEnabled() || remove->isEnabled());
    place->setChecked(false);
    EXPECT_EQ(targetModes(w), (std::vector<unsigned int>{0, 0, 0}));
    EXPECT_TRUE(edit->isEnabled() && remove->isEnabled());

    // Cancelled: no target, the list emptied, the tool off.
    placeMarker(s, 1.0, QString());
    EXPECT_TRUE(CoreRT::TargetManager::isEmpty());
    EXPECT_TRUE(CoreRT::MarkerManager::markers().empty());
    EXPECT_FALSE(place->isChecked());
    EXPECT_TRUE(edit->isEnabled() && remove->isEnabled());
    EXPECT_EQ(s.boxes.dialogs, QStringList{QStringLiteral("Place Target")});

    // A new name: one target, after the project took the velocity.
    placeMarker(s, 1.0, QStringLiteral("Pipe A"));
    ASSERT_EQ(CoreRT::TargetManager::targets().size(), 1u);
    CoreRT::Target* a = targetNamed(L"Pipe A");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->markers().size(), 1u);
    EXPECT_DOUBLE_EQ(s.project->data()->propagationVelocity().asM_S(), 1e8);
    EXPECT_TRUE(CoreRT::MarkerManager::markers().empty());
    EXPECT_FALSE(place->isChecked());
    // The name of an existing target: the marker goes there, no new target.
    placeMarker(s, 2.0, QStringLiteral("Pipe A"));
    EXPECT_EQ(CoreRT::TargetManager::targets().size(), 1u);
    EXPECT_EQ(a->markers().size(), 2u);
    placeMarker(s, 3.0, QStringLiteral("Pipe B"));
    ASSERT_EQ(CoreRT::TargetManager::targets().size(), 2u);
    CoreRT::Target* b = targetNamed(L"Pipe B");

    // A point without coordinates: the box, the place tool stays on.
    place->setChecked(true);
    emit bscanOfChannel(w, 1)->markerCollectionFailed();
    EXPECT_EQ(s.boxes.take().join(QLatin1Char('\n')).toStdString(),
              "Add marker failed|Insufficient data to compute geographical marker coordinates.\n"
              "Please acquire more data and retry.");
    EXPECT_TRUE(place->isChecked());
    place->setChecked(false);

    // Delete: No keeps the marker and ends the mode; Yes on one of two
    // keeps the target; Yes on the last removes it.
    const auto deleteMarker = [&](CoreRT::Marker* marker, bool yes) {
        remove->setChecked(true);
        s.boxes.answerNo = !yes;
        emit bscanOfChannel(w, 1)->markerRemoved(marker);
        s.boxes.answerNo = false;
    };
    deleteMarker(a->markers().front(), false);
    EXPECT_EQ(a->markers().size(), 2u);
    EXPECT_FALSE(remove->isChecked());
    EXPECT_EQ(targetModes(w), (std::vector<unsigned int>{0, 0, 0}));
    EXPECT_EQ(s.boxes.take().join(QLatin1Char('\n')).toStdString(),
              "Confirm|Do you want to remove marker from target ('Pipe A').");
    deleteMarker(a->markers().front(), true);
    EXPECT_EQ(a->markers().size(), 1u);
    EXPECT_EQ(targetNamed(L"Pipe A"), a);
    s.boxes.take();

    // Edit: kept on its own target, the target stays whatever its markers;
    // the only marker of A onto B removes A; B's marker onto a new name
    // adds that target and keeps B (which has another marker).
    const auto editMarker = [&](CoreRT::Marker* marker, const QString& name) {
        edit->setChecked(true);
        s.boxes.dialog = targetAnswer(name);
        emit bscanOfChannel(w, 1)->markerModified(marker);
    };
    editMarker(b->markers().front(), QStringLiteral("Pipe B"));
    EXPECT_EQ(targetNamed(L"Pipe B"), b);
    EXPECT_EQ(b->markers().size(), 1u);
    EXPECT_FALSE(edit->isChecked());
    EXPECT_TRUE(CoreRT::MarkerManager::markers().empty());
    editMarker(a->markers().front(), QStringLiteral("Pipe B"));
    EXPECT_EQ(targetNamed(L"Pipe A"), nullptr);
    EXPECT_EQ(b->markers().size(), 2u);
    editMarker(b->markers().front(), QStringLiteral("Pipe C"));
    ASSERT_NE(targetNamed(L"Pipe C"), nullptr);
    EXPECT_EQ(targetNamed(L"Pipe C")->markers().size(), 1u);
    EXPECT_EQ(b->markers().size(), 1u);
    EXPECT_EQ(CoreRT::TargetManager::targets().size(), 2u);

    // Stopping with the edit tool on leaves all three off and disabled.
    edit->setChecked(true);
    startStop(w)->click();
    EXPECT_FALSE(place->isChecked() || edit->isChecked() || remove->isChecked());
    EXPECT_FALSE(place->isEnabled() || edit->isEnabled() || remove->isEnabled());
    EXPECT_EQ(targetModes(w), (std::vector<unsigned int>{0, 0, 0}));
    CoreRT::TargetManager::reset();
}

// The spray button follows the running state and the spray's connection;
// No fires nothing, Yes one pulse of 100.
TEST(AcquisitionTools, MarkerSpray)
{
    skipWithoutDisplay();
    if (IsSkipped())
        return;
    ScriptedSurvey s;
    Scandor::AcquisitionWindow& w = *s.window;
    QToolButton* spray = tool(w, "toolButtonMarkerSpray");
    s.start();
    EXPECT_FALSE(spray->isEnabled()) << "no spray connected";
    startStop(w)->click();
    s.radar->sprayConnected = true;
    EXPECT_FALSE(spray->isEnabled()) << "stopped";
    s.start();
    ASSERT_TRUE(spray->isEnabled());
    s.boxes.answerNo = true;
    spray->click();
    EXPECT_EQ(s.radar->sprayPulses, 0);
    EXPECT_EQ(s.boxes.take(), QStringList{QStringLiteral("Marker spray|Do you want to mark on ground?")});
    s.boxes.answerNo = false;
    spray->click();
    EXPECT_EQ(s.radar->sprayPulses, 1);
    EXPECT_EQ(s.radar->lastSpray, 100u);
}

// Swaths saved by two stops are erased last first, after the question;
// with none left the erase and report tools are off.
TEST(AcquisitionTools, EraseTheLastSwath)
{
    skipWithoutDisplay();
    if (IsSkipped())
        return;
    ScriptedSurvey s;
    Scandor::AcquisitionWindow& w = *s.window;
    QAction* erase = action(w, "actionErase");
    QAction* report = action(w, "actionCreate_Report");
    // Nothing saved yet: both off even while stopped.
    EXPECT_FALSE(erase->isEnabled() || report->isEnabled());
    w.deleteLastSwath();
    EXPECT_EQ(s.boxes.take(), QStringList{QStringLiteral("Information|No swaths to be deleted")});

    for (int swath = 0; swath < 2; ++swath) {
        s.start();
        s.advanceTo(4000);
        EXPECT_FALSE(erase->isEnabled() || report->isEnabled()) << "running";
        startStop(w)->click();
        spin(50);
    }
    std::vector<int> saved = s.project->savedTrackIDs();
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_TRUE(erase->isEnabled() && report->isEnabled());

    const QString question = QStringLiteral(
        "Warning|All data from swath [%1] and related markers will be deleted permanently.\nAre you sure to proceed?");
    s.boxes.buttonText = QStringLiteral("No");
    erase->trigger();
    EXPECT_EQ(s.boxes.take(), QStringList{question.arg(saved.back())});
    EXPECT_EQ(s.project->savedTrackIDs(), saved);

    s.boxes.buttonText = QStringLiteral("Delete");
    erase->trigger();
    EXPECT_EQ(s.boxes.take(), QStringList{question.arg(saved.back())});
    EXPECT_EQ(s.project->savedTrackIDs(), std::vector<int>{saved.front()});
    // Both B-scans are emptied.
    for (const auto& entry : w.viewControls())
        if (entry.second->scene->getType() == CoreRT::Scene::BScan)
            EXPECT_TRUE(!entry.second->scene->getData() || entry.second->scene->getData()->isEmpty());
    EXPECT_TRUE(erase->isEnabled());
    erase->trigger();
    EXPECT_EQ(s.boxes.take(), QStringList{question.arg(saved.front())});
    EXPECT_TRUE(s.project->savedTrackIDs().empty());
    EXPECT_FALSE(erase->isEnabled() || report->isEnabled());
}

// The question names the last 128 traces' length in the user's unit:
// stack x step x 128, the number touching the symbol.
TEST(AcquisitionTools, CalibrationLengthInTheQuestion)
{
    skipWithoutDisplay();
    if (IsSkipped())
        return;
    CoreRT::LocaleSettings& locale = CoreRT::Application::_sharedThis->localeSettings();
    const CoreRT::Distance unit = locale.distanceUnits();
    struct Case {
        int stack;
        double step;
        CoreRT::Distance unit;
        const char* length;
    };
    const Case cases[] = {
        {1, 0.1, CoreRT::Distance::meters(), "12.80m"},
        // 12.8 / 0.3048 = 41.995
        {1, 0.1, CoreRT::Distance::feet(), "41.99ft"},
        // 2 x 0.01 x 128 = 2.56
        {2, 0.01, CoreRT::Distance::meters(), "2.56m"},
    };
    for (const Case& c : cases) {
        locale.setDistanceUnits(c.unit);
        SurveyOptions options;
        options.stack = c.stack;
        options.step = c.step;
        ScriptedSurvey s(false, options);
        QToolButton* calibration = tool(*s.window, "toolButtonResetCalibration");
        EXPECT_FALSE(calibration->isEnabled());
        s.start();
        ASSERT_TRUE(calibration->isEnabled());
        s.boxes.answerNo = true;
        calibration->click();
        EXPECT_EQ(s.boxes.take().join(QLatin1Char('\n')).toStdString(),
                  std::string("Refresh processing calibration|Last ") + c.length +
                      " will be used for processing calibration. Refreshed processing will be applied to new data. "
                      "Do you want to proceed?");
        EXPECT_TRUE(s.project->isAcquisitionRunning());
    }
    locale.setDistanceUnits(unit);
}

// The tool bar's order, with and without the swath type box, and what the
// actions do.
TEST(AcquisitionTools, ToolBarAndItsActions)
{
    skipWithoutDisplay();
    if (IsSkipped())
        return;
    const auto layout = [](Scandor::AcquisitionWindow& w) {
        std::vector<std::string> names;
        for (QAction* a : w.findChild<QToolBar*>(QStringLiteral("toolBar"))->actions()) {
            if (a->isSeparator())
                names.push_back("|");
            else if (QWidget* widget = w.findChild<QToolBar*>(QStringLiteral("toolBar"))->widgetForAction(a);
                     widget && a->objectName().isEmpty())
                names.push_back(widget->objectName().toStdString());
            else
                names.push_back(a->objectName().toStdString());
        }
        return names;
    };
    {
        SurveyOptions gps;
        gps.positioningType = 1;
        ScriptedSurvey s(false, gps);
        EXPECT_EQ(layout(*s.window),
                  (std::vector<std::string>{"actionCreate_Report", "|", "labelCurrentSwath", "|", "comboBoxSwathType",
                                            "actionSelect_Swath", "actionToggle_Grid", "actionEdit_Coordinates",
                                            "actionErase", "|", "actionSettings", "|", "actionExit"}));
        EXPECT_TRUE(s.window->findChild<QComboBox*>(QStringLiteral("comboBoxSwathType"))->isEnabled());
    }
    ScriptedSurvey s(true);
    Scandor::AcquisitionWindow& w = *s.window;
    const std::vector<std::string> internal = layout(w);
    EXPECT_EQ(internal, (std::vector<std::string>{"actionCreate_Report", "|", "labelCurrentSwath", "|",
                                                  "actionSelect_Swath", "actionToggle_Grid", "actionEdit_Coordinates",
                                                  "actionErase", "|", "actionSettings", "|", "actionExit"}));
    EXPECT_FALSE(w.findChild<QToolBar*>(QStringLiteral("toolBar"))->isFloatable());
    // A free survey: no swath selection, no starting point.
    EXPECT_FALSE(action(w, "actionSelect_Swath")->isEnabled());
    EXPECT_FALSE(action(w, "actionEdit_Coordinates")->isEnabled());

    // Starting: push/pull off, calibration and marker tools on; the grid,
    // settings and exit stay on.
    s.start();
    EXPECT_FALSE(w.findChild<QWidget*>(QStringLiteral("toggleButtonPushPull"))->isEnabled());
    for (const char* name : {"actionToggle_Grid", "actionSettings", "actionExit"})
        EXPECT_TRUE(action(w, name)->isEnabled()) << name;
    startStop(w)->click();
    EXPECT_TRUE(w.findChild<QWidget*>(QStringLiteral("toggleButtonPushPull"))->isEnabled());

    // The grid goes on the B-scans only.
    action(w, "actionToggle_Grid")->trigger();
    for (const auto& entry : w.viewControls())
        EXPECT_EQ(entry.second->scene->axes()->isGridXYEnabled(),
                  entry.second->scene->getType() == CoreRT::Scene::BScan);
    action(w, "actionToggle_Grid")->trigger();
    for (const auto& entry : w.viewControls())
        EXPECT_FALSE(entry.second->scene->axes()->isGridXYEnabled());

    // Settings: OK sets the title again, Cancel leaves it.
    s.project->setName(L"Renamed");
    s.boxes.dialog = [](QDialog* d) {
        if (!qobject_cast<Scandor::SettingsWindow*>(d))
            return false;
        d->done(QDialog::Rejected);
        return true;
    };
    action(w, "actionSettings")->trigger();
    EXPECT_EQ(s.boxes.dialogs.size(), 1);
    EXPECT_TRUE(w.windowTitle().startsWith(QStringLiteral("Survey_A - ")));
    s.boxes.dialog = [](QDialog* d) {
        if (!qobject_cast<Scandor::SettingsWindow*>(d))
            return false;
        d->done(QDialog::Accepted);
        return true;
    };
    action(w, "actionSettings")->trigger();
    EXPECT_TRUE(w.windowTitle().startsWith(QStringLiteral("Renamed - ")));

    // The report dialog: no data refresh while it is open, again after.
    QTimer* dataTimer = nullptr;
    for (QTimer* timer : w.findChildren<QTimer*>(QString(), Qt::FindDirectChildrenOnly))
        if (timer->interval() == 100)
            dataTimer = timer;
    ASSERT_NE(dataTimer, nullptr);
    bool refreshedDuringReport = true;
    s.boxes.dialog = [&](QDialog* d) {
        if (!qobject_cast<Scandor::CreateReportDialog*>(d))
            return false;
        refreshedDuringReport = dataTimer->isActive();
        d->done(QDialog::Rejected);
        return true;
    };
    action(w, "actionCreate_Report")->setEnabled(true);
    action(w, "actionCreate_Report")->trigger();
    EXPECT_FALSE(refreshedDuringReport);
    EXPECT_TRUE(dataTimer->isActive());

    // Exit closes the window.
    action(w, "actionExit")->trigger();
    spin(100);
    EXPECT_TRUE(s.window.isNull());
}

// The view toggles and "splitterV"; the status details dialog.
TEST(AcquisitionTools, ViewTogglesAndStatusDetails)
{
    skipWithoutDisplay();
    if (IsSkipped())
        return;
    ScriptedSurvey s(true);
    Scandor::AcquisitionWindow& w = *s.window;
    auto toggles = w.findChild<QFrame*>(QStringLiteral("frameStatus"))->findChildren<ToggleButtonWidget*>();
    ASSERT_EQ(toggles.size(), 3);
    QWidget* splitterV = w.findChild<QSplitter*>(QStringLiteral("splitterV"));
    toggles[1]->click();
    EXPECT_TRUE(splitterV->isVisible());
    toggles[2]->click();
    EXPECT_FALSE(splitterV->isVisible());
    EXPECT_TRUE(w.findChild<QGroupBox*>(QStringLiteral("frameTomography"))->isVisible());
    toggles[2]->click();
    EXPECT_TRUE(splitterV->isVisible());
    EXPECT_TRUE(w.findChild<QGroupBox*>(QStringLiteral("frameAux2Curr"))->isVisible());
    EXPECT_FALSE(w.findChild<QGroupBox*>(QStringLiteral("frameAux1Curr"))->isVisible());
    EXPECT_EQ(toggles[1]->isChecked(), false);

    // Splitter coupling: moving Shallow's moves Deep's.
    toggles[1]->click();
    auto* shallow = w.findChild<QSplitter*>(QStringLiteral("splitterHShallow"));
    auto* deep = w.findChild<QSplitter*>(QStringLiteral("splitterHDeep"));
    w.moveDeepSplitter(0, 0);
    EXPECT_EQ(shallow->sizes(), deep->sizes());

    Scandor::StatusDetailsDialog* details = w.statusDetailsDialog();
    auto* radar = w.findChild<CoreRT::StatusButtonWidget*>(QStringLiteral("statusButtonRadar"));
    auto* battery = w.findChild<CoreRT::BatteryButtonWidget*>(QStringLiteral("statusButtonBattery"));
    auto* positioning = w.findChild<CoreRT::StatusButtonWidget*>(QStringLiteral("statusButtonPositioning"));
    ASSERT_NE(details, nullptr);
    EXPECT_FALSE(details->isVisible());
    clickStatus(radar);
    clickStatus(battery);
    EXPECT_TRUE(details->isVisible());
    const auto shown = [details](const char* section) {
        return !details->findChild<QGroupBox*>(QString::fromLatin1(section))->isHidden();
    };
    EXPECT_TRUE(shown("groupBoxRadar"));
    EXPECT_TRUE(shown("groupBoxBattery"));
    EXPECT_FALSE(shown("groupBoxPositioning"));
    clickStatus(radar);
    EXPECT_TRUE(details->isVisible());
    EXPECT_FALSE(shown("groupBoxRadar"));
    clickStatus(battery);
    EXPECT_FALSE(details->isVisible());
    // Closing the dialog unchecks every status button.
    clickStatus(radar);
    clickStatus(battery);
    details->close();
    EXPECT_FALSE(details->isVisible());
    EXPECT_FALSE(radar->isChecked() || battery->isChecked() || positioning->isChecked());
}

// The layers panel condition: a projection, or positioning type 1 or 2.
// A wanted panel sits in "frameSide" and works on the survey's layers.
// (The views repaint on their own, so a redraw signal proves nothing here.)
TEST(AcquisitionTools, LayersPanelCondition)
{
    skipWithoutDisplay();
    if (IsSkipped())
        return;
    struct Case {
        bool projected;
        int positioning;
        bool wanted;
    };
    const Case cases[] = {{true, 0, true},   {true, 3, true},  {false, 0, false},
                          {false, 3, false}, {false, 1, true}, {false, 2, true}};
    for (const Case& c : cases) {
        SurveyOptions options;
        options.positioningType = c.positioning;
        options.prepare = [c](CoreRT::ProjectAcquisition* p) {
            if (c.projected)
                p->setUTMZone(new CoreRT::UtmProjection(32, true));
            p->layerStore()->addLayer(std::make_shared<CoreRT::VectorLayer>(L"/data/roads.shp", 0));
        };
        ScriptedSurvey s(false, options);
        EXPECT_EQ(s.window->wantsLayersPanel(), c.wanted) << c.projected << " " << c.positioning;
        auto* side = s.window->findChild<QFrame*>(QStringLiteral("frameSide"));
        auto* panel = side->findChild<Scandor::LayersWidget*>(QString(), Qt::FindDirectChildrenOnly);
        EXPECT_EQ(panel != nullptr, c.wanted) << c.projected << " " << c.positioning;
        if (!panel)
            continue;
        auto* tree = panel->findChild<QTreeView*>(QStringLiteral("treeView"));
        tree->selectionModel()->select(panel->model()->index(0, 1),
                                       QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        QMetaObject::invokeMethod(panel, "on_treeView_clicked", Q_ARG(QModelIndex, panel->model()->index(0, 1)));
        panel->findChild<QToolButton*>(QStringLiteral("toolButtonRemove"))->click();
        EXPECT_TRUE(s.window->project()->layerStore()->layers().empty());
    }
}

// A layer added or removed in the panel redraws every view of the window;
// its timers are stopped first, so nothing else asks for a paint.
TEST(AcquisitionTools, ALayerChangeRedrawsTheViews)
{
    skipWithoutDisplay();
    if (IsSkipped())
        return;
    SurveyOptions options;
    options.prepare = [](CoreRT::ProjectAcquisition* p) { p->setUTMZone(new CoreRT::UtmProjection(32, true)); };
    ScriptedSurvey s(true, options);
    auto* panel = s.window->findChild<Scandor::LayersWidget*>();
    ASSERT_NE(panel, nullptr);
    for (QTimer* timer : s.window->findChildren<QTimer*>())
        timer->stop();

    struct PaintCounter : QObject {
        std::map<QObject*, int> paints;
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::Paint)
                ++paints[watched];
            return false;
        }
    } counter;
    std::vector<QWidget*> viewports;
    for (const auto& entry : s.window->viewControls())
        for (QGraphicsView* view : entry.second->scene->views())
            if (view->isVisible()) {
                view->viewport()->installEventFilter(&counter);
                viewports.push_back(view->viewport());
            }
    ASSERT_FALSE(viewports.empty());
    spin(300);

    const std::function<void()> changes[] = {[&] { emit panel->layerAdded(true); },
                                            [&] { emit panel->layerRemoved(); }};
    for (const auto& change : changes) {
        counter.paints.clear();
        spin(100);
        EXPECT_TRUE(counter.paints.empty()) << "a paint without a change";
        change();
        spin(200);
        for (QWidget* viewport : viewports)
            EXPECT_GT(counter.paints[viewport], 0) << viewport->parentWidget()->objectName().toStdString();
    }
}

// The starting-point editor's form: its opening state, the button groups,
// the arrow steps and the tab order.
TEST(AcquisitionTools, StartingPointEditorForm)
{
    {
        QDialog bare;
        Ui::AssistedTrajectoryEditor form;
        form.setupUi(&bare);
        EXPECT_EQ(bare.windowTitle().toStdString(), "Starting Point Editor");
        EXPECT_TRUE(form.radioButtonLongitudinal->isChecked());
        EXPECT_TRUE(form.radioButtonForward->isChecked());
        for (QDoubleSpinBox* box : {form.doubleSpinBoxTValue, form.doubleSpinBoxLValue, form.doubleSpinBoxOffsetInline,
                                    form.doubleSpinBoxOffsetLateral})
            EXPECT_EQ(box->text().toStdString(), "2.00 m") << box->objectName().toStdString();
        form.radioButtonBackward->setChecked(true);
        form.radioButtonTransversal->setChecked(true);
        EXPECT_FALSE(form.radioButtonLongitudinal->isChecked());
        EXPECT_TRUE(form.radioButtonBackward->isChecked());
        EXPECT_EQ(form.doubleSpinBoxOffsetLateral->toolTip().toStdString(), "Set  longitudinal coordinate displacement");
        EXPECT_EQ(form.pushButtonRestore->toolTip().toStdString(), "Restore original trajectory");
        // Tab: L value, in-line, lateral.
        const auto nextTabStop = [](QWidget* from) {
            // A spin box's own line edit follows it in the chain.
            QWidget* next = from->nextInFocusChain();
            while (from->isAncestorOf(next))
                next = next->nextInFocusChain();
            return next;
        };
        EXPECT_EQ(nextTabStop(form.doubleSpinBoxLValue), form.doubleSpinBoxOffsetInline);
        EXPECT_EQ(nextTabStop(form.doubleSpinBoxOffsetInline), form.doubleSpinBoxOffsetLateral);
    }
    Scandor::AssistedTrajectoryEditor editor(nullptr, Scandor::AssistedTrajectoryEditor::NextSwath, nullptr);
    auto* lateral = editor.findChild<QDoubleSpinBox*>(QStringLiteral("doubleSpinBoxOffsetLateral"));
    auto* inLine = editor.findChild<QDoubleSpinBox*>(QStringLiteral("doubleSpinBoxOffsetInline"));
    const double lateralBefore = lateral->value();
    const double inLineBefore = inLine->value();
    for (int i = 0; i < 3; ++i)
        editor.findChild<QToolButton*>(QStringLiteral("toolButtonRight"))->click();
    editor.findChild<QToolButton*>(QStringLiteral("toolButtonRear"))->click();
    EXPECT_NEAR(lateral->value() - lateralBefore, 0.3, 1e-9);
    EXPECT_NEAR(inLine->value() - inLineBefore, -0.1, 1e-9);
    // Displacements may go below zero (left of the line, behind it).
    editor.findChild<QToolButton*>(QStringLiteral("toolButtonRear"))->click();
    EXPECT_LT(inLine->value(), 0.0);
}

// The spray over real UDP: a third-generation unit whose multiplexer
// reports the spray, so the button is on while running, and Yes sends the
// valve pulse of 100 ms to the unit.
TEST(AcquisitionTools, SprayPulseReachesTheSimulatedUnit)
{
    skipWithoutDisplay();
    if (IsSkipped())
        return;
    ProgramFolders folders;
    LinkRadarScope link;
    GPRSim::UnitSettings settings;
    settings.generation = 3;
    settings.traceRate = 20;
    GPRSim::SimulatedUnit unit(settings);
    // The shipped configuration on a third-generation unit.
    QTemporaryDir config;
    QDir().mkpath(config.path() + QStringLiteral("/Config/Antennas"));
    const auto copyChanged = [](const QString& from, const QString& to, const QString& old, const QString& now) {
        QFile source(from);
        QFile target(to);
        if (!source.open(QIODevice::ReadOnly) || !target.open(QIODevice::WriteOnly))
            return false;
        QString text = QString::fromUtf8(source.readAll());
        if (!text.contains(old))
            return false;
        text.replace(old, now);
        return target.write(text.toUtf8()) > 0;
    };
    // The antenna on a third-generation multiplexer.
    ASSERT_TRUE(copyChanged(QStringLiteral(GPR_APP_FOLDER "/Config/Antennas/Arcada600.xml"),
                            config.path() + QStringLiteral("/Config/Antennas/Arcada600.xml"),
                            QStringLiteral("MUXType=\"1\""), QStringLiteral("MUXType=\"3\"")));
    const QString path = config.path() + QStringLiteral("/Config/Arcada.xml");
    ASSERT_TRUE(copyChanged(QStringLiteral(GPR_APP_FOLDER "/Config/Arcada.xml"), path,
                            QStringLiteral("<ACU Id=\"1\" Type=\"2\""),
                            QStringLiteral("<ACU Id=\"1\" Type=\"3\" ShortUDWait=\"10\"")));
    std::shared_ptr<RadarSetup::RadarConfiguration> configuration;
    CoreRT::Application::_sharedThis->loadRadarConfiguration(path.toStdWString(), configuration);
    ASSERT_NE(configuration, nullptr);
    RadarSetup::RadarConfigurationEditor(*configuration).overrideACUIPAddress(1, "127.0.0.1", unit.port());
    QTemporaryDir surveys;
    CoreRT::ProjectAcquisition* project = newProject(configuration, surveys.path() + QStringLiteral("/Survey_A"));
    ASSERT_TRUE(programRadar(project, 10000)) << project->errorMessage();
    auto* window = new Scandor::AcquisitionWindow(nullptr, Qt::WindowFlags());
    QPointer<Scandor::AcquisitionWindow> alive(window);
    window->setProject(project);
    window->init();
    window->show();
    BoxAnswers boxes;
    QToolButton* spray = tool(*window, "toolButtonMarkerSpray");
    EXPECT_FALSE(spray->isEnabled());
    startStop(*window)->click();
    ASSERT_TRUE(project->isAcquisitionRunning());
    EXPECT_TRUE(spray->isEnabled());
    // One pulse of 100 ms: the duration byte counts tenths of a second (the
    // spray's status query is the same frame with 0).
    const std::string pulse = std::string("TX,\x01\x01\x01M\x01", 8) + static_cast<char>(0x01 ^ 'M' ^ 0x01) + "\x03";
    const auto pulses = [&] {
        int count = 0;
        for (const std::string& command : unit.commands())
            if (command == pulse)
                ++count;
        return count;
    };
    boxes.answerNo = true;
    spray->click();
    spin(300);
    EXPECT_EQ(pulses(), 0);
    boxes.answerNo = false;
    spray->click();
    EXPECT_TRUE(waitWithEvents([&] { return pulses() == 1; }, 5000)) << pulses() << " pulses";
    EXPECT_EQ(boxes.take(), (QStringList{QStringLiteral("Marker spray|Do you want to mark on ground?"),
                                         QStringLiteral("Marker spray|Do you want to mark on ground?")}));
    window->close();
    spin(200);
    EXPECT_FALSE(alive);
}

// The Pellmar edition has no spray button; the others show it.
TEST(AcquisitionTools, PellmarEditionHidesTheSpray)
{
    skipWithoutDisplay();
    if (IsSkipped())
        return;
    CoreRT::Application& application = *CoreRT::Application::_sharedThis;
    CoreRT::ApplicationFlag* gui = application.flag(3);
    if (!gui) {
        ASSERT_TRUE(application.activateFlag(new Scandor::CustomGUIFlag("$pellmar")));
        gui = application.flag(3);
    }
    // An active flag stays active: the options are put back at the end, and
    // an empty list is the default edition.
    const std::vector<std::string> options = gui->options();
    gui->activate();
    gui->setOptions({"$pellmar"});
    {
        ScriptedSurvey s(true);
        EXPECT_FALSE(tool(*s.window, "toolButtonMarkerSpray")->isVisible());
    }
    gui->setOptions({"corvane"});
    {
        ScriptedSurvey s(true);
        EXPECT_TRUE(tool(*s.window, "toolButtonMarkerSpray")->isVisible());
    }
    gui->setOptions(options);
}
