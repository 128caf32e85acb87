/*
 * Shows a recorded survey in three scenes, a map and two B-scans, and lets the operator edit its
 * swaths and targets. The constructor builds the widgets, init() then gives the scenes the
 * project, and loadSwaths() can fill the map from a loading thread. Toolbar actions travel by
 * object name through one signal mapper to onActivateTool(). The project's current track and
 * current array are shared state: loading, rebuilding and reporting change them and put them back.
 * Edits raise _modified, which makes closeEvent() write the project file; the window owns the
 * project and deletes it at the end.
 */
#include "ReviewWindow.h"

#include "ui_ReviewWindow.h"

#include "AcquisitionWindow.h"
#include "AssistedTrajectoryEditor.h"
#include "ClosedWindowMemory.h"
#include "CreateReportDialog.h"
#include "CreateTargetDialog.h"
#include "ExportDialog.h"
#include "LayersWidget.h"
#include "ModalBlocking.h"
#include "RadarProgrammingDialog.h"
#include "SceneOverlays.h"
#include "ScandorProjectWriter.h"
#include "SettingsWindow.h"
#include "ViewControlWidget.h"

#include <CoreRT/Application.h>
#include <CoreRT/AssistedTrajectory.h>
#include <CoreRT/BScanGL.h>
#include <CoreRT/Compass.h>
#include <CoreRT/GraphicResources.h>
#include <CoreRT/Marker.h>
#include <CoreRT/MarkerManager.h>
#include <CoreRT/Projection.h>
#include <CoreRT/ProjectAcquisition.h>
#include <CoreRT/ProjectData.h>
#include <CoreRT/ProjectReview.h>
#include <CoreRT/ProjectSettings.h>
#include <CoreRT/PropagationVelocity.h>
#include <CoreRT/SceneBScan.h>
#include <CoreRT/SpatialReferenceSystem.h>
#include <CoreRT/SceneTomography.h>
#include <CoreRT/Scrollbar.h>
#include <CoreRT/Swath.h>
#include <CoreRT/Target.h>
#include <CoreRT/TargetManager.h>
#include <CoreRT/ToolBarLabels.h>
#include <CoreRT/ToggleButtonWidget.h>
#include <CoreRT/Track.h>
#include <CoreRT/TrackManager.h>

#include <AppSteward/ChannelData.h>
#include <AppSteward/GridLine.h>
#include <AppSteward/PositioningSystem.h>
#include <LayerPort/Workspace.h>
#include <LayerPort/Writer.h>
#include <Framework/Cad/CadEngine.h>
#include <Framework/Cad/CadToolSelect.h>
#include <Framework/Objects/VObjectManager.h>
#include <Framework/QtFwk/GLGraphicsView.h>
#include <SerialCommunication/SerialDeviceManager.h>

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QShowEvent>
#include <QSignalMapper>
#include <QThread>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <functional>
#include <iomanip>
#include <list>
#include <iostream>
#include <mutex>
#include <sstream>
#include <vector>

namespace Scandor {

namespace {

// saveWindowGeometry() writes under these keys and restoreWindowGeometry() reads them; with a
// changed key the stored layout would no longer be found.
const char reviewRectKey[] = "UserInterface/ReviewWindow/rect";
const char reviewStateKey[] = "UserInterface/ReviewWindow/state";

// Looks a text up in the context that tr() uses inside the class, so both kinds of text share one
// set of translations.
QString reviewText(const char* text) { return QCoreApplication::translate("Scandor::ReviewWindow", text); }

// Runs `work` in the window's thread: directly there, otherwise the calling
// (loading) thread waits until the GUI thread has run it. The GUI thread
// processes events while it waits for the loading thread. The hand-over
// goes through a mutex of our own, so that what either side wrote before
// is seen by the other (Qt's queue alone gives no such order to the tools
// that check it).
void inReviewGuiThread(QObject* window, const std::function<void()>& work)
{
    // Posting to the own thread would block for good: the thread would sleep in wait() and never
    // reach the queued call.
    if (QThread::currentThread() == window->thread()) {
        work();
        return;
    }
    std::mutex mutex;
    std::condition_variable condition;
    bool finished = false;
    std::exception_ptr failure;
    // Locked before the call is posted. The posted code needs the same mutex, so it cannot finish
    // and notify before wait() has released the lock.
    std::unique_lock<std::mutex> lock(mutex);
    QMetaObject::invokeMethod(
        window,
        [&] {
            std::lock_guard<std::mutex> guard(mutex);
            try {
                work();
            } catch (...) {
                // An exception must not leave through Qt's event handling. It is kept here and
                // thrown again in the calling thread, where the caller of `work` expects it.
                failure = std::current_exception();
            }
            finished = true;
            // Notified while the mutex is still held: the condition lives on the waiting thread's
            // stack, and that thread cannot return and destroy it before the guard lets go.
            condition.notify_one();
        },
        Qt::QueuedConnection);
    // The test of `finished` covers a wake-up without a notification and the captured references:
    // this function must not return while the posted code may still use them.
    condition.wait(lock, [&] { return finished; });
    if (failure)
        std::rethrow_exception(failure);
}

}  // namespace

// Parent and flags are ignored: this is a top-level window that ends itself through deleteLater()
// in closeEvent() or resumeSurvey(). It takes ownership of the project, which may be null.
ReviewWindow::ReviewWindow(CoreRT::ProjectReview* project, QWidget*, Qt::WindowFlags)
    : QMainWindow(nullptr, Qt::WindowFlags()), _form(std::make_unique<Ui::ReviewWindow>()), _project(project)
{
    _form->setupUi(this);

    QFont bigFont = font();
    bigFont.setPointSize(12);

    _signalMapper = new QSignalMapper(this);
    _swathSelector = new QComboBox(this);
    _swathSelector->setObjectName(QStringLiteral("comboBoxSwathSelector"));
    // A default QSizePolicy is fixed in both directions, so the toolbar does not stretch the
    // selector; its width is capped at 100 pixels.
    _swathSelector->setSizePolicy(QSizePolicy());
    _swathSelector->setMinimumHeight(_form->toolBar->iconSize().height());
    _swathSelector->setMaximumWidth(100);
    _swathSelector->setFont(bigFont);
    _swathSelector->setToolTip(reviewText("Current swath"));

    // The order counts: createViewToggles() walks the views made by createViews(), setupActions()
    // needs the signal mapper and the selector from above, and the saved layout is restored when
    // the toolbar is complete.
    createViews();
    createViewToggles();
    setupActions();
    createLayersPanel();
    restoreWindowGeometry();
    updateWindowTitle();

    _refreshTimer = new QTimer(this);
    // Redraws the scenes ten times a second. createReport() pauses this timer while its dialog is
    // open.
    _refreshTimer->setInterval(100);
    connect(_refreshTimer, &QTimer::timeout, this, &ReviewWindow::refreshScenes);
    _refreshTimer->start();
}

ReviewWindow::~ReviewWindow()
{
    // Stopped first, and the tables are emptied next, because their entries hold plain pointers to
    // the widgets that are deleted below.
    _refreshTimer->stop();
    _views.clear();
    _toggles.clear();
    // The scenes point at the project: the views go before it.
    for (QGroupBox* box : {_form->frameTomography, _form->frameAux1Curr, _form->frameAux2Curr})
        qDeleteAll(box->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
    // This also holds after resumeSurvey(): the next window received the acquisition project,
    // while the review project still belongs to this one.
    delete _project;
}

// Views

void ReviewWindow::createViews()
{
    _views.clear();
    const ViewEntry rows[] = {
        ViewEntry(CoreRT::Scene::Tomography, _form->frameTomography, tr("Map")),
        ViewEntry(CoreRT::Scene::BScan, _form->frameAux1Curr, tr("Shallow")),
        ViewEntry(CoreRT::Scene::BScan, _form->frameAux2Curr, tr("Deep")),
    };
    // Works on a copy of the table row; the scene id and the control are filled in on the way, and
    // the finished entry is stored at the end of the loop.
    for (ViewEntry entry : rows) {
        entry.groupBox->setTitle(entry.name);
        auto* glView = new QtFwk::GLGraphicsView(entry.groupBox, true);
        CoreRT::Scene* scene = nullptr;
        if (entry.type == CoreRT::Scene::Tomography)
            scene = new CoreRT::SceneTomography(glView);
        else
            scene = new CoreRT::SceneBScan(glView);
        // The scene's own id becomes the key in _views, so a walk through the views follows these
        // ids. createViewToggles() and init() rely on that walk: the first B-scan they meet gets
        // the "Shallow" icons and channel 1.
        entry.id = static_cast<int>(scene->getID());
        glView->setScene(scene);

        addSceneTouchButton(scene, "ResetZoom", ":/Icons/Pie_Reset.png", ":/Icons/Pie_Reset.png",
                             ":/Icons/Pie_Reset.png", SLOT(resetZoom(double)));
        addSceneTouchButton(scene, "ZoomButton", ":/Icons/Pie_Zoom0.png", ":/Icons/Pie_Zoom_Plus.png",
                             ":/Icons/Pie_Zoom_Minus.png", SLOT(updateZoom(double)));

        auto* control = new ViewControlWidget(scene, entry.groupBox, Qt::WindowFlags());
        embedSceneView(control, glView);
        entry.viewControl = control;

        if (entry.type == CoreRT::Scene::Tomography) {
            scene->addGraphicsItem("Compass", new CoreRT::Compass(80, 80.0));
            // The map does without these three tools. A tool that the control does not have is
            // passed over.
            for (const char* name : {"toolButtonGrid", "toolButtonFullScreen", "toolButtonNavigator"})
                if (QWidget* tool = control->findChild<QWidget*>(QString::fromLatin1(name)))
                    tool->hide();
        } else {
            addSceneTouchButton(scene, "ContrastButton", ":/Icons/Pie_Contrast0.png",
                                 ":/Icons/Pie_Contrast_Plus.png", ":/Icons/Pie_Contrast_Minus.png",
                                 SLOT(updateContrast(double)));
            scene->addGraphicsItem("Scrollbar", new CoreRT::Scrollbar());
            // The cast holds because this branch is reached only for entries whose scene was
            // created as a SceneBScan above. The marker signals are connected for both B-scans and
            // not for the map.
            auto* bscan = static_cast<CoreRT::SceneBScan*>(scene);
            connect(bscan, &CoreRT::SceneBScan::markerCollected, this, &ReviewWindow::onMarkerAdded);
            connect(bscan, &CoreRT::SceneBScan::markerRemoved, this, &ReviewWindow::onMarkerDeleted);
            connect(bscan, &CoreRT::SceneBScan::markerModified, this, &ReviewWindow::onMarkerModified);
            connect(bscan, &CoreRT::SceneBScan::markerCollectionFailed, this, &ReviewWindow::onMarkerFailed);
        }

        auto* outer = new QVBoxLayout(entry.groupBox);
        outer->setContentsMargins(0, 0, 0, 0);
        outer->addWidget(control);
        _views[static_cast<unsigned int>(entry.id)] = entry;
    }

    // The two B-scans scroll and zoom together; the map follows either.
    CoreRT::SceneBScan* first = nullptr;
    CoreRT::SceneBScan* second = nullptr;
    CoreRT::Scene* map = nullptr;
    for (const auto& view : _views) {
        CoreRT::Scene* scene = sceneOf(view.second);
        if (scene->getType() == CoreRT::Scene::Tomography)
            map = scene;
        else if (!first)
            first = static_cast<CoreRT::SceneBScan*>(scene);
        else if (!second)
            second = static_cast<CoreRT::SceneBScan*>(scene);
    }
    // The coupling below needs all three scenes; with one missing, the views work on their own.
    if (!first || !second || !map)
        return;
    for (CoreRT::SceneBScan* from : {first, second}) {
        // Each scrollbar drives its own scene as well as the other one, so both B-scans receive
        // the same range whichever bar was moved.
        CoreRT::Scrollbar* bar = from->scrollbar();
        connect(bar, &CoreRT::Scrollbar::rangeChanged, first, &CoreRT::Scene::onRangeChanged);
        connect(bar, &CoreRT::Scrollbar::rangeChanged, second, &CoreRT::Scene::onRangeChanged);
    }
    for (CoreRT::SceneBScan* from : {first, second})
        connect(from->scrollbar(), &CoreRT::Scrollbar::rangeChanged, map, &CoreRT::Scene::onRangeChanged);
    // Zooming is coupled crosswise between the two B-scans: what one reports, the other carries
    // out. The map takes part in the range but not in the zoom.
    connect(first, &CoreRT::Scene::notifyZoomIn, second, &CoreRT::Scene::onZoomSceneIn);
    connect(first, &CoreRT::Scene::notifyZoomOut, second, &CoreRT::Scene::onZoomSceneOut);
    connect(first, &CoreRT::Scene::notifyZoomReset, second, &CoreRT::Scene::onZoomReset);
    connect(second, &CoreRT::Scene::notifyZoomIn, first, &CoreRT::Scene::onZoomSceneIn);
    connect(second, &CoreRT::Scene::notifyZoomOut, first, &CoreRT::Scene::onZoomSceneOut);
    connect(second, &CoreRT::Scene::notifyZoomReset, first, &CoreRT::Scene::onZoomReset);
}

void ReviewWindow::createViewToggles()
{
    QLayout* layout = _form->frameStatus->layout();
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    // Turns false at the first B-scan, so that one gets the "Shallow" icons and the next one the
    // "Deep" icons.
    bool firstBScan = true;
    for (const auto& view : _views) {
        auto* toggle = new ToggleButtonWidget(_form->frameStatus);
        toggle->setFixedSize(48, 48);
        toggle->setCheckable(true);
        QString idle, pressed;
        if (view.second.type == CoreRT::Scene::BScan) {
            idle = firstBScan ? QStringLiteral(":/Icons/Shallow_off.png") : QStringLiteral(":/Icons/Deep_off.png");
            pressed = firstBScan ? QStringLiteral(":/Icons/Shallow_on.png") : QStringLiteral(":/Icons/Deep_on.png");
            firstBScan = false;
        } else {
            idle = QStringLiteral(":/Icons/map_off.png");
            pressed = QStringLiteral(":/Icons/map_on.png");
        }
        toggle->setIdleIcon(QPixmap(idle));
        toggle->setPressedIcon(QPixmap(pressed));
        toggle->setToolTip(tr("Toggle %1 channel").arg(view.second.name));
        toggle->setChecked(true);
        layout->addWidget(toggle);
        // Bound to clicked, which setChecked() does not emit, so checking a button by code leaves
        // its view as it is.
        connect(toggle, &QToolButton::clicked, this, &ReviewWindow::onToggleView);
        _toggles[view.first] = toggle;
    }
}

CoreRT::Scene* ReviewWindow::sceneOf(const ViewEntry& entry) const
{
    // Null for an entry without a control. createViews() gives each entry a control before storing
    // it, which is why the loops over _views use the result without a test.
    return entry.viewControl ? entry.viewControl->scene : nullptr;
}

// Null when no map view exists; loadSwaths() and rebuildSwath() then give up before they change
// anything.
CoreRT::SceneTomography* ReviewWindow::tomographyScene() const
{
    for (const auto& view : _views)
        if (view.second.type == CoreRT::Scene::Tomography)
            return dynamic_cast<CoreRT::SceneTomography*>(sceneOf(view.second));
    return nullptr;
}

void ReviewWindow::setViewChannel(unsigned int id, int channel)
{
    // The id must come from _views, since operator[] would add an empty entry for an unknown one.
    // The same holds for setViewDataType() and setViewArray().
    ViewEntry& entry = _views[id];
    // Channels count from 1, so the channel count itself is still valid. In a survey with one
    // channel, the call of init() for channel 2 returns here and the second B-scan keeps its
    // setting.
    if (!_project || !entry.viewControl || channel > _project->data()->getChannelCount())
        return;
    entry.viewControl->setChannel(channel);
    if (AppSteward::ChannelData* data = _project->data()->getChannel(channel))
        data->clear();
}

void ReviewWindow::setViewDataType(unsigned int id, int type)
{
    ViewEntry& entry = _views[id];
    if (entry.viewControl)
        entry.viewControl->setDataType(static_cast<DataManager::DataType>(type));
}

void ReviewWindow::setViewArray(unsigned int id, int array)
{
    if (CoreRT::Scene* scene = sceneOf(_views[id]))
        scene->setArray(array);
}

// Actions

void ReviewWindow::setupActions()
{
    QToolBar* bar = _form->toolBar;
    // The selector is inserted before the action with this object name. If the toolbar has no such
    // action, the selector is not placed in it.
    for (QAction* action : bar->actions())
        if (action->objectName() == QLatin1String("actionSelect_Swath")) {
            bar->insertWidget(action, _swathSelector);
            break;
        }
    for (QAction* action : bar->actions()) {
        // Separators and actions without an object name get no mapping; that includes the action
        // Qt made for the selector, which is a widget and not a command.
        if (action->isSeparator() || action->objectName().isEmpty())
            continue;
        connect(action, &QAction::triggered, _signalMapper, qOverload<>(&QSignalMapper::map));
        // The object name is the command: onActivateTool() compares it with fixed strings, so an
        // action renamed in the form must be renamed there too.
        _signalMapper->setMapping(action, action->objectName());
    }
    // Reports and deletion need at least one saved swath, editing coordinates needs an enabled
    // assisted trajectory. A missing project makes both conditions false.
    const bool hasTracks = _project && !_project->savedTrackIDs().empty();
    const bool assisted =
        _project && _project->isAssisted() && _project->assistedTrajectory()->isEnabled();
    _form->actionCreate_Report->setEnabled(hasTracks);
    _form->actionErase->setEnabled(hasTracks);
    _form->actionEdit_Coordinates->setEnabled(assisted);
    for (QAction* action : {_form->actionSelect_Swath, _form->actionToggle_Grid, _form->actionSettings,
                            _form->actionExit})
        action->setEnabled(true);
    CoreRT::showTextWhereIconIsMissing(bar);
    connect(_signalMapper, &QSignalMapper::mappedString, this, &ReviewWindow::onActivateTool);
    connect(_swathSelector, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &ReviewWindow::comboBoxSwathSelector_currentIndexChanged);
}

void ReviewWindow::onActivateTool(const QString& name)
{
    // The mapper delivers a name only, but the checkable tools need the action's state, so the
    // action is looked up again. A name that is not on the toolbar does nothing.
    QAction* action = nullptr;
    for (QAction* candidate : _form->toolBar->actions())
        if (candidate->objectName() == name)
            action = candidate;
    if (!action)
        return;
    // "actionSave" exports the targets; the project file itself is written when the window closes.
    if (name == QLatin1String("actionResume"))
        resumeSurvey();
    else if (name == QLatin1String("actionSave"))
        exportTargets();
    else if (name == QLatin1String("actionSelect_Swath"))
        setSwathSelectionMode(action->isChecked());
    else if (name == QLatin1String("actionToggle_Grid"))
        setGridVisible(action->isChecked());
    else if (name == QLatin1String("actionEdit_Coordinates"))
        editCoordinates();
    else if (name == QLatin1String("actionErase"))
        deleteSwath();
    else if (name == QLatin1String("actionSettings"))
        showSettings();
    else if (name == QLatin1String("actionCreate_Report"))
        createReport();
    else if (name == QLatin1String("actionExit"))
        close();
}

void ReviewWindow::createLayersPanel()
{
    if (!_project)
        return;
    // The panel is built for a survey with a projection or with a positioning system of type 1 or
    // 2. For other surveys its frame stays empty and no layer signals are connected.
    const AppSteward::PositioningSystem* positioning = _project->getPositioningSystem();
    const bool wanted = _project->getSRS().hasProjection() ||
                        (positioning && (positioning->type() == 1 || positioning->type() == 2));
    if (!wanted)
        return;
    auto* layout = new QVBoxLayout(_form->frameLayers);
    layout->setContentsMargins(0, 0, 0, 0);
    _layersPanel = new LayersWidget(_form->frameLayers, _project);
    connect(_layersPanel, &LayersWidget::layerAdded, this, &ReviewWindow::onLayerAdded);
    connect(_layersPanel, &LayersWidget::layerRemoved, this, &ReviewWindow::onLayerRemoved);
    layout->addWidget(_layersPanel);
}

// Second step after the constructor, and the order inside counts: the resources are taken,
// prepareScenes() gives the scenes their project, and then array, channels and data types are set
// on them. The selector is filled last and selects no swath by itself.
bool ReviewWindow::init()
{
    _graphicResources.take((QCoreApplication::applicationDirPath() + QStringLiteral("/Resources/")).toStdString());
    prepareScenes();
    if (_project)
        _project->trackManager()->setCurrentArray(1);
    // Counts the B-scans alone: the first one met gets channel 1, the second channel 2, both with
    // data type 2, while the map gets array 1 and data type 3.
    int channel = 1;
    for (auto& view : _views) {
        if (view.second.type == CoreRT::Scene::Tomography) {
            setViewArray(view.first, 1);
            setViewDataType(view.first, 3);
            if (CoreRT::Scene* scene = sceneOf(view.second))
                scene->setRadarVisible(false);
        } else {
            setViewChannel(view.first, channel);
            setViewDataType(view.first, 2);
            ++channel;
        }
    }
    fillSwathSelector();
    return true;
}

void ReviewWindow::prepareScenes()
{
    for (const auto& view : _views) {
        CoreRT::Scene* scene = sceneOf(view.second);
        // The project is set before postInitialization(), so the scene already has it when that
        // call runs.
        scene->setProject(_project);
        scene->postInitialization();
        if (scene->getType() == CoreRT::Scene::Tomography) {
            // setSwathSelectionMode() later looks this tool up in the engine. Without it,
            // selecting swaths on the map would find no tool to activate.
            if (CadEngine* engine = scene->getCadEngine())
                engine->addTool(new CadToolSelect());
            scene->setRadarVisible(false);
            scene->setSubsamplingFactor(10);
        }
    }
    applyColorMap();
}

void ReviewWindow::fitScenes()
{
    for (const auto& view : _views)
        sceneOf(view.second)->fitToContents();
}

void ReviewWindow::refreshScenes()
{
    for (const auto& view : _views) {
        CoreRT::Scene* scene = sceneOf(view.second);
        scene->updateDrawables();
        // An empty rectangle stands for the whole scene, so all layers of the scene are redrawn.
        scene->invalidate(QRectF(), QGraphicsScene::AllLayers);
    }
}

void ReviewWindow::applyColorMap()
{
    // Without an application object the scenes keep their colours and are merely redrawn.
    CoreRT::Application* application = CoreRT::Application::_sharedThis;
    for (const auto& view : _views) {
        CoreRT::Scene* scene = sceneOf(view.second);
        if (application)
            scene->setColorMap(application->graphicsSettings().channelPalette);
        scene->updateDrawables();
        scene->invalidate(QRectF(), QGraphicsScene::AllLayers);
    }
}

void ReviewWindow::onToggleView()
{
    // One slot serves all the toggles: the sender is searched in _toggles, whose keys are the ids
    // of the views. Any other sender ends the search with -1, and nothing changes.
    auto* button = qobject_cast<QToolButton*>(sender());
    if (!button)
        return;
    int toggled = -1;
    for (const auto& toggle : _toggles)
        if (toggle.second == button)
            toggled = static_cast<int>(toggle.first);
    if (toggled < 0)
        return;
    _form->splitterV->setVisible(true);
    int visibleBScans = 0;
    for (const auto& view : _views) {
        QGroupBox* box = view.second.groupBox;
        if (static_cast<int>(view.first) == toggled)
            box->setVisible(box->isHidden());
        // isHidden() tells whether the box itself was switched off, while isVisible() would also
        // be false because of a hidden parent. With both B-scans on, switching one off leaves a
        // count of 1 and the splitter stays; switching off the second gives 0 and hides it. The
        // map's box is not counted.
        if (view.second.type == CoreRT::Scene::BScan && !box->isHidden())
            ++visibleBScans;
    }
    _form->splitterV->setVisible(visibleBScans > 0);
}

void ReviewWindow::setGridVisible(bool on)
{
    for (const auto& view : _views) {
        if (view.second.type == CoreRT::Scene::Tomography)
            continue;
        CoreRT::Scene* scene = sceneOf(view.second);
        scene->setGridVisible(on);
        scene->invalidate(QRectF(), QGraphicsScene::AllLayers);
    }
}

void ReviewWindow::onLayerAdded(bool)
{
    // The new layer is shown at once instead of at the next timer tick. Raising _modified makes
    // closeEvent() write the project; removing a layer does the same.
    refreshScenes();
    _modified = true;
}

void ReviewWindow::onLayerRemoved()
{
    refreshScenes();
    _modified = true;
}

void ReviewWindow::showSettings()
{
    SettingsWindow settings(this, _project, true);
    if (settings.exec() == QDialog::Accepted) {
        // Both are taken afresh after an acceptance: the title shows the project's name, and the
        // colours come from the application's graphics settings.
        updateWindowTitle();
        applyColorMap();
    }
}

void ReviewWindow::createReport()
{
    const int current = _project ? _project->currentTrackID() : 0;
    // The dialog runs its own event loop in which the timer would go on firing, so the redrawing
    // is paused until the dialog is gone.
    _refreshTimer->stop();
    // Swath 0 means none: the project gets no current track while the report is made, and the
    // scenes are not reloaded. The remembered swath is selected again at the end.
    selectSwath(0);
    {
        // The inner block destroys the dialog before releaseClosedWindowMemory() is called, so its
        // memory is already free by then.
        CreateReportDialog dialog(_project, this);
        dialog.exec();
    }
    releaseClosedWindowMemory();
    _refreshTimer->start();
    selectSwath(current);
}

void ReviewWindow::editCoordinates()
{
    if (!_project || !_project->assistedTrajectory())
        return;
    const int id = _project->currentTrackID();
    CoreRT::AssistedTrajectory* trajectory = _project->assistedTrajectory();
    const std::shared_ptr<CoreRT::Track> track = _project->trackManager()->track(id);
    if (!track)
        return;
    // The editor works on the current grid line: a reopened survey has none
    // until the swath's own line is made current.
    if (track->type() != CoreRT::Track::GPS && track->gridIndex() >= 0)
        trajectory->setCurrentTrajectory(track->type() == CoreRT::Track::Transversal,
                                         static_cast<unsigned int>(track->gridIndex()));
    AssistedTrajectoryEditor editor(trajectory, AssistedTrajectoryEditor::RecordedSwath, this);
    // A swath never rebuilt has no original index yet: its line is the one it
    // was recorded on.
    const int originalIndex = track->originalGridIndex() >= 0 ? track->originalGridIndex() : track->gridIndex();
    editor.setTrack(track->originalType() == CoreRT::Track::Transversal,
                    static_cast<unsigned int>(std::max(originalIndex, 0)));
    if (editor.exec() == QDialog::Rejected)
        return;
    // Without a current grid line there is no edited swath to rebuild.
    const AppSteward::GridLine* line = trajectory->currentTrajectory();
    if (!line)
        return;
    const int gridIndex = static_cast<int>(line->index());
    bool typeFlag = false;
    bool directionFlag = false;
    bool modified = false;
    glm::dvec3 start(0.0, 0.0, 0.0);
    // The result of the editing is read from the trajectory, not from the editor: the current line
    // gives the grid index, this call the two flags. `start` and `modified` have to be passed but
    // are not used afterwards.
    trajectory->getCurrentSwathParameters(false, typeFlag, directionFlag, start, modified);
    // After a rebuild the views are loaded again, and the coordinates of the targets on this swath
    // are updated to match its new place. A failed rebuild skips both steps.
    if (rebuildSwath(id, typeFlag, directionFlag, gridIndex)) {
        selectSwath(id);
        CoreRT::TargetManager::updateXYCoordinates(id);
    }
}

void ReviewWindow::restoreWindowGeometry()
{
    QSettings settings;
    // At the first run no value is stored. Qt rejects the empty arrays, and the window keeps the
    // size and toolbars of the form.
    restoreGeometry(settings.value(QLatin1String(reviewRectKey), QVariant()).toByteArray());
    // The version 0 must equal the one passed to saveState(), otherwise Qt refuses the stored
    // state.
    restoreState(settings.value(QLatin1String(reviewStateKey), QVariant()).toByteArray(), 0);
}

void ReviewWindow::saveWindowGeometry()
{
    QSettings settings;
    settings.setValue(QLatin1String(reviewRectKey), saveGeometry());
    settings.setValue(QLatin1String(reviewStateKey), saveState(0));
}

void ReviewWindow::updateWindowTitle()
{
    setWindowTitle(QCoreApplication::applicationName() + QStringLiteral(" - ") +
                   (_project ? QString::fromStdWString(_project->name()) : QString()));
}

// Swaths

void ReviewWindow::loadSwaths()
{
    // May be called from a loading thread. The map's own loading then runs there, while reads and
    // changes of the manager, the project and the tracks go through inReviewGuiThread(). The GUI
    // thread has to keep processing events meanwhile, or the first hand-over would never return.
    CoreRT::SceneTomography* map = tomographyScene();
    if (!map || !_project)
        return;
    CoreRT::TrackManager* manager = _project->trackManager();
    // The track list itself is not changed while loading, only the tracks'
    // swaths (in the GUI thread), so the ids can be taken once.
    std::vector<std::shared_ptr<CoreRT::Track>> tracks;
    std::vector<unsigned int> arrays;
    int rememberedArray = -1;
    int rememberedTrack = 0;
    int sceneArray = 1;
    inReviewGuiThread(this, [&] {
        sceneArray = map->getArray();
        for (const auto& track : manager->tracks())
            tracks.push_back(track.second);
        for (const auto& array : manager->arrays())
            arrays.push_back(array.first);
        // The array and the track in use are remembered, because the loops below switch both for
        // each swath. Without a current array object, the manager's bare id is kept instead.
        const std::shared_ptr<CoreRT::Array> current = manager->currentArray();
        rememberedArray = current ? static_cast<int>(current->id()) : manager->currentArrayId();
        rememberedTrack = _project->currentTrackID();
    });
    // Swaths from an earlier load leave the map first, so calling this method again does not show
    // them twice.
    for (const auto& track : tracks)
        map->removeSwath(track->id());
    if (tracks.empty()) {
        inReviewGuiThread(this, [&] {
            manager->setCurrentArray(rememberedArray);
            _project->setCurrentTrack(rememberedTrack);
        });
        return;
    }
    int count = 0;
    for (const auto& track : tracks) {
        // The current track and array select what the map loads next, so both must be set before
        // loadData(). Five tracks and two arrays make ten loads, but the map ends up showing five
        // swaths, one for each track.
        inReviewGuiThread(this, [&] { _project->setCurrentTrack(track->id()); });
        for (unsigned int array : arrays) {
            inReviewGuiThread(this, [&] { manager->setCurrentArray(static_cast<int>(array)); });
            // The scene reads the tomography of its own array, not the
            // manager's: without this every swath would hold the first one.
            map->setArray(static_cast<int>(array));
            map->loadData();
            std::shared_ptr<CoreRT::Swath> swath = map->createSwath();
            inReviewGuiThread(this, [&] {
                swath->enableSelection(true);
                track->addSwath(swath);
            });
        }
        std::shared_ptr<CoreRT::Swath> shown;
        // Each track keeps a swath for every array, but the map receives only the one of the array
        // that was current at the start.
        inReviewGuiThread(this, [&] { shown = track->swath(static_cast<unsigned int>(rememberedArray)); });
        map->addSwath(shown);
        // A running count for showing progress: three tracks send 1, 2 and 3, whatever their ids
        // are.
        emit swathLoaded(++count);
    }
    // The scene's array and the manager's array are two separate states, and both have been
    // switched in the loop, so both are put back.
    map->setArray(sceneArray);
    inReviewGuiThread(this, [&] {
        manager->setCurrentArray(rememberedArray);
        _project->setCurrentTrack(rememberedTrack);
    });
}

void ReviewWindow::fillSwathSelector()
{
    // The first item added to an empty selector becomes current and would signal it, which would
    // load a swath while the list is still being filled.
    const QSignalBlocker blocker(_swathSelector);
    if (!_project)
        return;
    _project->trackManager()->setCurrentArray(1);
    for (const auto& track : _project->trackManager()->tracks())
        _swathSelector->addItem(tr("Swath") + QStringLiteral(" %1").arg(track.first), QVariant(track.first));
}

void ReviewWindow::selectSwath(int id)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // An id of 0 stops here: the project has no current swath then, and the views keep what they
    // show.
    _project->setCurrentTrack(id);
    if (id != 0) {
        CoreRT::Scene* map = nullptr;
        for (const auto& view : _views) {
            CoreRT::Scene* scene = sceneOf(view.second);
            // Loaded after the current track was set, as each scene reads its data for that track.
            // The map gets the position range only after this loop, when the data of the new swath
            // is in place.
            scene->loadData();
            if (scene->getType() == CoreRT::Scene::Tomography)
                map = scene;
        }
        if (map)
            map->onRangeChanged(_project->data()->minPosition(), _project->data()->maxPosition());
        // If this changes the entry, the selector's signal calls selectSwath() a second time with
        // the same id; that inner call finds the entry already current and causes no further
        // signal. An unknown id gives the index -1, which the slot ignores.
        _swathSelector->setCurrentIndex(
            _swathSelector->findData(QVariant(static_cast<unsigned int>(id)), Qt::UserRole,
                                     Qt::MatchExactly | Qt::MatchCaseSensitive));
    }
    // Override cursors form a stack, so each call has to take back its own, also when the
    // selector's signal nests one call in another.
    QApplication::restoreOverrideCursor();
}

void ReviewWindow::comboBoxSwathSelector_currentIndexChanged(int index)
{
    if (index < 0)
        return;
    // Clears the range kept from the earlier swath before the new one is loaded, whose range
    // selectSwath() then passes to the map.
    _project->data()->setPositionRange(0.0, 0.0);
    selectSwath(_swathSelector->itemData(index, Qt::UserRole).toInt());
}

void ReviewWindow::setSwathSelectionMode(bool selecting)
{
    // Coordinates cannot be edited while a swath is being picked. When picking ends, the action
    // returns only if the survey has an enabled assisted trajectory.
    const bool assisted = _project->isAssisted() && _project->assistedTrajectory()->isEnabled();
    _form->actionEdit_Coordinates->setEnabled(!selecting && assisted);
    // Leaving the mode makes the picked swath the current one. This has to happen before the loop
    // below clears the selection on the map. If several are picked, the first in track order wins.
    if (!selecting)
        for (const auto& track : _project->trackManager()->tracks())
            if (track.second->isSelected()) {
                selectSwath(static_cast<int>(track.first));
                break;
            }
    for (const auto& view : _views) {
        if (view.second.type != CoreRT::Scene::Tomography)
            continue;
        CoreRT::Scene* scene = sceneOf(view.second);
        CadEngine* engine = scene->getCadEngine();
        VObjectManager* objects = scene->getObjectManager();
        if (!engine || !objects)
            continue;
        if (selecting) {
            // Found only because prepareScenes() added the tool to the map's engine.
            if (CadToolSelect* tool = engine->findTool<CadToolSelect>())
                engine->activateTool(static_cast<int>(tool->id()));
            objects->setSelectionPolicy(1);
        } else {
            for (const auto& object : objects->getSelectedObjects())
                objects->unselectObject(object->id());
            engine->activateTool(-1);
            objects->setSelectionPolicy(2);
        }
    }
}

// Replaces a recorded track by a new one with the same id but another type, direction and grid
// line, and builds its swath again for each array. It returns false before any change if the map,
// the project or the track is missing. It uses the manager directly, without a hand-over, so it
// belongs in the GUI thread.
bool ReviewWindow::rebuildSwath(int id, bool typeFlag, bool directionFlag, int gridIndex)
{
    CoreRT::SceneTomography* map = tomographyScene();
    if (!map || !_project)
        return false;
    CoreRT::TrackManager* manager = _project->trackManager();
    const std::shared_ptr<CoreRT::Track> old = manager->track(static_cast<unsigned int>(id));
    if (!old)
        return false;
    const int rememberedTrack = _project->currentTrackID();
    const std::shared_ptr<CoreRT::Array> current = manager->currentArray();
    const int rememberedArray = current ? static_cast<int>(current->id()) : manager->currentArrayId();
    const int oldGridIndex = old->gridIndex();
    const int oldOriginalGridIndex = old->originalGridIndex();
    const CoreRT::Track::Type oldOriginalType = old->originalType();

    map->removeSwath(id);
    const std::shared_ptr<CoreRT::Track> track = CoreRT::Track::New(
        static_cast<unsigned int>(id), typeFlag ? CoreRT::Track::Transversal : CoreRT::Track::Longitudinal,
        directionFlag ? CoreRT::Track::Pull : CoreRT::Track::Push, gridIndex);
    track->setOriginalType(oldOriginalType, oldOriginalGridIndex < 0 ? oldGridIndex : oldOriginalGridIndex);
    manager->addTrack(track);

    // Made current before the loop, since the map loads the data of the project's current track.
    _project->setCurrentTrack(id);
    std::vector<unsigned int> arrays;
    for (const auto& array : manager->arrays())
        arrays.push_back(array.first);
    const int sceneArray = map->getArray();
    for (unsigned int array : arrays) {
        manager->setCurrentArray(static_cast<int>(array));
        // Set on the scene as well as on the manager, because the scene loads the data of its own
        // array.
        map->setArray(static_cast<int>(array));
        map->loadData();
        std::shared_ptr<CoreRT::Swath> swath = map->createSwath();
        swath->enableSelection(true);
        track->addSwath(swath);
    }
    map->setArray(sceneArray);
    // As after a full load, the map shows the swath of the array that was current before; the
    // others stay with the track.
    map->addSwath(track->swath(static_cast<unsigned int>(rememberedArray)));
    manager->setCurrentArray(rememberedArray);
    emit swathLoaded(id);
    _project->setCurrentTrack(rememberedTrack);
    _modified = true;
    return true;
}

// Markers

void ReviewWindow::setMarkerMode(unsigned int mode, bool checked)
{
    // Ordered by mode, which runs from 1 to 3 while the table starts at 0. With mode 2 on, the
    // delete button at position 1 stays enabled so that it can end the mode, and the other two are
    // disabled.
    QToolButton* buttons[] = {_form->toolButtonMarker, _form->toolButtonDeleteMarker, _form->toolButtonEditMarker};
    for (const auto& view : _views) {
        CoreRT::Scene* scene = sceneOf(view.second);
        if (checked)
            scene->beginTargetMode(mode);
        else
            scene->endTargetMode();
    }
    for (unsigned int m = 1; m <= 3; ++m)
        if (m != mode)
            buttons[m - 1]->setEnabled(!checked);
}

void ReviewWindow::on_toolButtonMarker_toggled(bool checked) { setMarkerMode(1, checked); }
void ReviewWindow::on_toolButtonDeleteMarker_toggled(bool checked) { setMarkerMode(2, checked); }
void ReviewWindow::on_toolButtonEditMarker_toggled(bool checked) { setMarkerMode(3, checked); }

const ReviewWindow::ViewEntry* ReviewWindow::markerView(int channel) const
{
    if (_views.empty())
        return nullptr;
    // Takes the first view that shows the marker's channel. If none does, the last view serves
    // instead, so the result is null only when there are no views.
    for (const auto& view : _views)
        if (sceneOf(view.second)->getChannel() == channel)
            return &view.second;
    return &_views.rbegin()->second;
}

int ReviewWindow::runTargetDialog(CoreRT::Scan* scan, double& velocity, CoreRT::Target*& target)
{
    CreateTargetDialog dialog(_project, this);
    // The cast gives null when the data is not a BScanGL, and the dialog then gets no scan.
    dialog.setScan(dynamic_cast<CoreRT::BScanGL*>(scan));
    const int result = dialog.exec();
    // Velocity and target are written only after an acceptance; on any other result the caller's
    // values stay as they were.
    if (result == QDialog::Accepted) {
        velocity = dialog.propagationVelocity().asM_S();
        target = dialog.target();
    }
    return result;
}

bool ReviewWindow::runTargetDialogForLastMarker(CoreRT::Target*& target)
{
    target = nullptr;
    const std::list<CoreRT::Marker>& markers = CoreRT::MarkerManager::markers();
    // The newest marker decides in which view's scan the target is placed. Without collected
    // markers, channel 0 is looked for.
    const ViewEntry* view = markerView(markers.empty() ? 0 : markers.back().channel());
    double velocity = 0.0;
    if (!view || runTargetDialog(sceneOf(*view)->getData(), velocity, target) == QDialog::Rejected)
        return false;
    // The velocity chosen in the dialog becomes that of the project data, so both B-scans are
    // loaded again to be drawn with it. The map is left as it is.
    _project->data()->setPropagationVelocity(CoreRT::PropagationVelocity(velocity));
    for (const auto& entry : _views)
        if (entry.second.type == CoreRT::Scene::BScan)
            sceneOf(entry.second)->loadData();
    return true;
}

void ReviewWindow::onMarkerAdded()
{
    CoreRT::Target* target = nullptr;
    const bool accepted = runTargetDialogForLastMarker(target);
    if (accepted)
        CoreRT::TargetManager::addTarget(target);
    // The collected markers serve a single dialog. They are cleared after a refusal too, or the
    // next target would start with leftovers.
    CoreRT::MarkerManager::clearMarkers();
    // Releasing the button runs on_toolButtonMarker_toggled(), which ends the marker mode in all
    // scenes and enables the other two buttons again.
    _form->toolButtonMarker->toggle();
    if (accepted)
        _modified = true;
}

void ReviewWindow::onMarkerModified(CoreRT::Marker* marker)
{
    // Collected again so that it becomes the last marker, from which
    // runTargetDialogForLastMarker() finds the view.
    CoreRT::MarkerManager::collect(*marker);
    CoreRT::Target* target = nullptr;
    const bool accepted = runTargetDialogForLastMarker(target);
    if (accepted) {
        CoreRT::Target* owner = marker->target();
        if (owner) {
            // The id is read before the marker is taken away, as it is needed to remove a target
            // that has lost its last marker.
            const uint32_t ownerId = owner->id();
            owner->removeMarker(marker);
            if (owner->markers().empty())
                CoreRT::TargetManager::removeTarget(ownerId);
        }
        // A marker that stays with its owner needs no new registration; a different target chosen
        // in the dialog is added.
        if (target != owner)
            CoreRT::TargetManager::addTarget(target);
    }
    CoreRT::MarkerManager::clearMarkers();
    _form->toolButtonEditMarker->toggle();
    if (accepted)
        _modified = true;
}

void ReviewWindow::onMarkerDeleted(CoreRT::Marker* marker)
{
    // A marker without a target, or the answer "No", changes nothing, but the delete mode ends in
    // either case.
    CoreRT::Target* target = marker ? marker->target() : nullptr;
    if (target &&
        QMessageBox::information(this, tr("Confirm"),
                                 tr("Do you want to remove marker from target ('%1').")
                                     .arg(QString::fromStdWString(target->name())),
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton) == QMessageBox::Yes) {
        const uint32_t id = target->id();
        target->removeMarker(marker);
        // A target does not outlive its last marker: with two markers it stays, with one it goes
        // too.
        if (target->markers().empty())
            CoreRT::TargetManager::removeTarget(id);
        _modified = true;
    }
    _form->toolButtonDeleteMarker->toggle();
}

void ReviewWindow::onMarkerFailed()
{
    QMessageBox::critical(this, tr("Add marker failed"),
                          tr("Insufficient data to compute geographical marker coordinates.\n"
                             "Please acquire more data and retry."),
                          QMessageBox::Ok);
}

// Resume, delete, close

void ReviewWindow::resumeSurvey()
{
    if (QMessageBox::warning(this, tr("Confirm"), tr("Resume survey?"), QMessageBox::Yes | QMessageBox::No,
                             QMessageBox::NoButton) != QMessageBox::Yes)
        return;
    // Held by a unique_ptr, so each early return frees the acquisition project, until release()
    // passes it to the next window.
    std::unique_ptr<CoreRT::ProjectAcquisition> acquisition(_project->toProjectAcquisition());
    if (!acquisition)
        return;
    if (const CoreRT::ProjectSettings* settings = acquisition->settings())
        SerialCommunication::SerialDeviceManager::getInstance()->connectSerialPort(
            settings->serialPort(), settings->serialBaudRate(), 8, 0, 1, 0, false);
    auto programming = std::make_unique<RadarProgrammingDialog>(acquisition.get(), this);
    if (programming->exec() != QDialog::Accepted) {
        // The dialog goes before the project it points to. Afterwards the targets are registered
        // with the review project again, which remains the one in use.
        programming.reset();
        acquisition.reset();
        _project->registerWithTargets();
        return;
    }
    // Starts without a current track. Processing, projection and grid are prepared before the new
    // window receives the project.
    acquisition->setCurrentTrack(0);
    acquisition->initProcessing();
    acquisition->updateCartographyProjection();
    if (acquisition->isAssisted())
        acquisition->assistedTrajectory()->updateGrid();

    auto* window = new AcquisitionWindow(nullptr, Qt::WindowFlags());
    window->setWindowModality(Qt::ApplicationModal);
    // The duty to show the previous window again moves to the acquisition window; clearing it here
    // leaves a single owner of that task.
    window->setProperty("PrevWin", property("PrevWin"));
    setProperty("PrevWin", QVariant::fromValue(static_cast<void*>(nullptr)));
    saveWindowGeometry();
    // Takes effect only after control has returned to the event loop, so the calls below may still
    // use this window.
    deleteLater();
    window->setProject(acquisition.release());
    window->init();
    window->show();
    // Hidden, not closed: closeEvent() would set the project of TargetManager to null although the
    // new window has just started working.
    hide();
}

void ReviewWindow::deleteSwath()
{
    if (_project->savedTrackIDs().empty()) {
        QMessageBox::information(this, tr("Information"), tr("No swaths to be deleted"), QMessageBox::Ok);
        return;
    }
    const int index = _swathSelector->currentIndex();
    if (index < 0)
        return;
    // The swath's id is kept in the item's data. The index is only a position in the list and
    // differs from the id once entries have been removed.
    const int id = _swathSelector->itemData(index, Qt::UserRole).toInt();

    QMessageBox box(QMessageBox::Warning, tr("Warning"),
                    tr("All data from swath [%1] and related markers will be deleted permanently.\n"
                       "Are you sure to proceed?")
                        .arg(id),
                    QMessageBox::NoButton, this);
    QPushButton* erase = box.addButton(tr("Delete"), QMessageBox::AcceptRole);
    box.addButton(tr("No"), QMessageBox::RejectRole);
    box.setDefaultButton(erase);
    box.exec();
    // "No", Escape and the title bar's close button all end here, since just the click on "Delete"
    // goes on.
    if (box.clickedButton() != erase)
        return;

    // The scenes let go of the swath before the project erases its track: the map drops this one
    // swath, the B-scans clear their data.
    for (const auto& view : _views) {
        CoreRT::Scene* scene = sceneOf(view.second);
        if (scene->getType() == CoreRT::Scene::Tomography)
            scene->removeSwath(id);
        else
            scene->clearData();
    }
    CoreRT::TrackManager* manager = _project->trackManager();
    if (!_project->eraseTrack(id)) {
        // The engine kept the swath and the project its track: the map shows
        // it again, the B-scans reload it, the entry and `modified` stay. (A
        // swath the engine never held has lost its track all the same.)
        if (const std::shared_ptr<CoreRT::Track> track = manager->track(static_cast<unsigned int>(id))) {
            if (CoreRT::SceneTomography* map = tomographyScene()) {
                // Without a current array, the swath of array 1 is shown, the array that init()
                // starts with.
                const std::shared_ptr<CoreRT::Array> current = manager->currentArray();
                map->addSwath(track->swath(current ? static_cast<unsigned int>(current->id()) : 1u));
            }
            selectSwath(id);
            QMessageBox::critical(this, tr("Error"), tr("Unable to delete swath [%1].").arg(id), QMessageBox::Ok);
            return;
        }
    }
    // Removing the current entry makes the selector signal its new index. The slot then loads that
    // swath, or does nothing for -1 when no entry is current.
    _swathSelector->removeItem(index);
    _form->actionErase->setEnabled(!_project->savedTrackIDs().empty());
    _modified = true;
}

bool ReviewWindow::saveProject(QString& error) const
{
    // The file carries the project's name inside its own folder: a project "Site" is written to
    // "Site.svy" there. `error` is filled only when writing fails.
    const std::wstring path = _project->folder() + L"/" + _project->name() + L".svy";
    ScandorProjectWriter writer;
    if (writer.write(_project, path))
        return true;
    error = QString::fromStdWString(writer.lastError());
    return false;
}

void ReviewWindow::showEvent(QShowEvent* event)
{
    // The views were built behind the loading dialog.
    refreshModalBlocking();
    QMainWindow::showEvent(event);
}

void ReviewWindow::closeEvent(QCloseEvent* event)
{
    // Goes round again only on "Retry". A successful save or "Close without saving" leaves the
    // loop and closes the window, while "Cancel", which also stands for Escape, keeps it open with
    // its changes. Without changes the loop is skipped.
    while (_modified && _project) {
        QString error;
        if (saveProject(error))
            break;
        // Nothing is lost unless the operator says so.
        QMessageBox box(QMessageBox::Critical, tr("Error"),
                        tr("Unable to save the project file.\n%1").arg(error), QMessageBox::NoButton, this);
        QPushButton* retry = box.addButton(QMessageBox::Retry);
        QPushButton* discard = box.addButton(tr("Close without saving"), QMessageBox::DestructiveRole);
        QPushButton* cancel = box.addButton(QMessageBox::Cancel);
        box.setDefaultButton(retry);
        box.setEscapeButton(cancel);
        box.exec();
        if (box.clickedButton() == retry)
            continue;
        if (box.clickedButton() == discard)
            break;
        event->ignore();
        return;
    }
    saveWindowGeometry();
    // The targets are managed outside this window and must not keep pointing at a project that the
    // destructor is about to delete.
    CoreRT::TargetManager::setProject(nullptr);
    deleteLater();
    // The property holds a plain pointer as void*, so it has to be stored from a QWidget pointer
    // for this cast to be valid. It is null when resumeSurvey() has passed it on.
    if (auto* previous = static_cast<QWidget*>(property("PrevWin").value<void*>()))
        previous->setVisible(true);
    QMainWindow::closeEvent(event);
}

// Turns the targets into drawing entities and converts them if another coordinate system is
// wanted. The caller owns the result. Null means that the conversion failed; a workspace without
// targets is still a result.
LayerPort::Workspace* ReviewWindow::buildTargetsWorkspace(int32_t sourceEpsg, int32_t targetEpsg)
{
    auto* workspace = new LayerPort::Workspace;
    // 0 (no projection) is refused and leaves the workspace without a code.
    workspace->setEpsg(sourceEpsg);
    for (const auto& entry : CoreRT::TargetManager::targets()) {
        const CoreRT::Target* target = entry.second;
        if (!target)
            continue;
        const std::list<CoreRT::Marker*>& markers = target->markers();
        // Two or more markers make a line through them, a single one makes a point.
        LayerPort::Entity* entity =
            workspace->addEntity(markers.size() > 1 ? LayerPort::Entity::Line : LayerPort::Entity::Point);
        std::wostringstream color;
        color << std::hex << std::setfill(L'0');
        // Two hex digits for each component: 255, 128 and 0 become "ff8000". The width is set
        // again each time because the stream forgets it after one output, and the cast makes sure
        // that a number is written and not a character.
        for (int i = 0; i < 3; ++i)
            color << std::setw(2) << static_cast<unsigned>(target->color()[i]);
        entity->attributes["Color"] = color.str();
        // Heights point upwards, so a marker 1.5 deep gets the height -1.5.
        for (const CoreRT::Marker* marker : markers)
            entity->points.push_back(LayerPort::Point3d{marker->x(), marker->y(), -marker->depth()});
    }
    // Without a target code, or with the code the data already has, the first workspace is
    // returned as it is.
    if (targetEpsg <= 0 || targetEpsg == sourceEpsg)
        return workspace;
    auto* converted = new LayerPort::Workspace;
    int discarded = 0;
    const LayerPort::ErrorCode result = workspace->convert2DTo(targetEpsg, *converted, &discarded);
    std::cout << "Workspace Converted - EPSG:" << sourceEpsg << " -> EPSG:" << targetEpsg
              << (result == LayerPort::Success ? "Successful" : "Failed") << " [ " << discarded
              << " features discarded ]" << std::endl;
    // The source workspace is no longer needed whether or not the conversion worked; of the two,
    // at most the converted one reaches the caller.
    delete workspace;
    if (result == LayerPort::Success)
        return converted;
    delete converted;
    return nullptr;
}

void ReviewWindow::exportTargets()
{
    // Returns 0 for a survey without a projection. It reads the project when called, not here, so
    // defining it before the null check below does no harm.
    const auto sourceEpsg = [this]() -> int32_t {
        const CoreRT::SpatialReferenceSystem& srs = _project->getSRS();
        return srs.hasProjection() ? static_cast<int32_t>(srs.projection()->EPSGCode()) : 0;
    };
    if (!_project)
        return;
    // Declared first, so that it runs when the dialog is gone, whichever way
    // the export ends.
    struct ReleaseAfterDialog {
        ~ReleaseAfterDialog() { releaseClosedWindowMemory(); }
    } release;
    ExportDialog dialog(this);
    dialog.setFormatEnabled(0, true);
    dialog.setFormatEnabled(2, true);
    dialog.setFormatEnabled(1, true);
    // KML is the one format here that depends on the survey: without a projection it is disabled
    // and the text gives the reason.
    dialog.setFormatEnabled(3, _project->getSRS().hasProjection(),
                            reviewText("KML needs the survey's coordinate system: this survey has no projection."));
    dialog.setSourceEpsg(sourceEpsg());
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QString fileName = dialog.fileName();
    const int format = dialog.format();
    const int32_t targetEpsg = dialog.targetEpsg();
    const int32_t source = sourceEpsg();

    // Returns nothing, so that "return fail(...)" shows the message and leaves the export in one
    // step.
    const auto fail = [this](const QString& text) {
        QMessageBox::critical(this, tr("Error"), text, QMessageBox::Ok);
    };
    // The dialog refuses such names; a caller could still hand one over.
    if (!ExportDialog::isPlainFileName(fileName))
        return fail(tr("Unable to create file '%1'").arg(fileName));
    const QString folder = QStringLiteral("%1/Exports").arg(QString::fromStdWString(_project->folder()));
    // mkpath() also succeeds when the folder already exists, so only a folder that cannot be made
    // ends the export.
    if (!QDir().mkpath(folder))
        return fail(tr("Unable to create exports folder."));
    const QString path = folder + QLatin1Char('/') + fileName;

    if (format == 0) {
        // The whole text is built in memory first, so its full length is known and can be compared
        // with what was written.
        std::ostringstream buffer;
        CoreRT::TargetManager::saveToQrnPlotwell(buffer);
        const std::string text = buffer.str();
        // QFile takes the path as it is, whatever characters the project
        // folder holds; a short write or a failed flush is a failure too.
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
            return fail(tr("Unable to create file '%1'").arg(path));
        const bool written = file.write(text.data(), static_cast<qint64>(text.size())) ==
                                 static_cast<qint64>(text.size()) &&
                             file.flush();
        file.close();
        if (!written || file.error() != QFileDevice::NoError)
            return fail(tr("Unable to create file '%1'").arg(path));
    } else if (format >= 1 && format <= 3) {
        // Formats 1 to 3 share this way and differ only in the name given to the writer: 1 is
        // Shapefile, 2 is DXF, 3 is KML. Null here means that the targets could not be converted
        // to the chosen system.
        std::unique_ptr<LayerPort::Workspace> workspace(buildTargetsWorkspace(source, targetEpsg));
        if (!workspace)
            return fail(tr("Targets cannot be exported using the selected Coordinate Reference System"));
        const std::string& writerFormat = format == 1   ? LayerPort::Writer::FmtShapefile
                                          : format == 2 ? LayerPort::Writer::FmtDXF
                                                        : LayerPort::Writer::FmtKML;
        const LayerPort::ErrorCode result =
            LayerPort::Writer::writeFile(path.toStdWString(), *workspace, writerFormat, true);
        workspace.reset();
        if (result != LayerPort::Success)
            return fail((format == 2 ? tr("Unable to export targets into '%1'.\nError Code: %2")
                                     : tr("Unable to export targets into '%1'. Error Code: %2"))
                            .arg(path)
                            .arg(static_cast<int>(result)));
    } else {
        // An unknown format ends without a message and without a file, so the success notice below
        // is not reached.
        return;
    }
    QMessageBox::information(this, tr("Success"),
                             tr("All targets have been successfully exported into file '%1'").arg(path),
                             QMessageBox::Ok);
}

}  // namespace Scandor
