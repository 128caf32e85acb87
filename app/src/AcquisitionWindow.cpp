/*
 * Runs a radar survey in one window: a map and two B-scans, a status row, and the controls that
 * start and stop swaths. The first setProject() builds the widgets, then init() ties the scenes to
 * the project and starts two timers, one polling radar, positioning and limits, the other
 * redrawing the views. Trouble found by the status poll travels as signals to handlers that stop
 * the swath and tell the operator. Each way of stopping ends in stopAcquisition(), which waits for
 * the radar, lets the scenes finish and saves. The window owns its project and deletes itself
 * after an accepted close.
 */
#include "AcquisitionWindow.h"

#include "ui_AcquisitionWindow.h"

#include "ClosedWindowMemory.h"
#include "CreateReportDialog.h"
#include "Edition.h"
#include "LayersWidget.h"
#include "ModalBlocking.h"
#include "SceneOverlays.h"
#include "SettingsWindow.h"
#include "StatusDetailsDialog.h"
#include "ScandorProjectWriter.h"
#include "ViewControlWidget.h"
#include "WaitDialog.h"

#include <CoreRT/Application.h>
#include <CoreRT/ApplicationFlag.h>
#include <CoreRT/BatteryButtonWidget.h>
#include <CoreRT/AssistedTrajectory.h>
#include <CoreRT/Compass.h>
#include <CoreRT/GPSStatusButtonWidget.h>
#include <CoreRT/GraphicResources.h>
#include <CoreRT/ProgressButtonWidget.h>
#include <CoreRT/ProjectAcquisition.h>
#include <CoreRT/ProjectData.h>
#include <CoreRT/SceneBScan.h>
#include <CoreRT/SceneTomography.h>
#include <CoreRT/Scrollbar.h>
#include <CoreRT/StatusButtonWidget.h>
#include <CoreRT/ToolBarLabels.h>
#include <CoreRT/TargetManager.h>
#include <CoreRT/ToggleButtonWidget.h>
#include <CoreRT/TouchButton.h>
#include <CoreRT/Track.h>
#include <CoreRT/TrackManager.h>

#include <AppSteward/ChannelData.h>
#include <AppSteward/PositioningSystem.h>
#include <Framework/Cad/CadEngine.h>
#include <Framework/Cad/CadToolSelect.h>
#include <Framework/Objects/VObjectManager.h>
#include <Framework/QtFwk/GLGraphicsView.h>
#include <SerialCommunication/SerialDeviceManager.h>

#include <QCloseEvent>
#include <QShowEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QSettings>
#include <QSignalMapper>
#include <QSpacerItem>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <iostream>

namespace Scandor {

namespace {

const char acquisitionRectKey[] = "UserInterface/AcquisitionWindow/rect";
const char acquisitionStateKey[] = "UserInterface/AcquisitionWindow/state";

// Shared by every acquisition window of the run.
bool acquisitionWarningAllowed = true;
// Cleared when a stop message is shown, so that a condition found again at each status tick opens
// one box, not a row of them. A new start, a recovered radar or a closed window sets it again.
bool acquisitionStopMessageAllowed = true;

// Stops the radar off the GUI thread while the window waits in its dialog.
class ClosingThread : public QThread {
public:
    ClosingThread(CoreRT::ProjectAcquisition* project, QObject* parent) : QThread(parent), _project(project) {}
    // Destroying a QThread that still runs aborts the program, so the destructor waits for run()
    // to end.
    ~ClosingThread() override { wait(); }

protected:
    void run() override
    {
        // An exception that left run() would terminate the program. Caught here, it is only
        // logged, and the window goes on to close the swath and save.
        try {
            if (_project)
                _project->stopRadarAcquisition();
        } catch (const std::exception& e) {
            std::cerr << "Stopping the acquisition failed: " << e.what() << std::endl;
        } catch (...) {
            std::cerr << "Stopping the acquisition failed" << std::endl;
        }
    }

private:
    // Borrowed from the window, which must keep the project alive until the thread has ended.
    CoreRT::ProjectAcquisition* _project;
};

long long acquisitionNowSeconds() { return QDateTime::currentDateTimeUtc().toSecsSinceEpoch(); }

}  // namespace

bool AcquisitionWindow::warningAllowed() { return acquisitionWarningAllowed; }
bool AcquisitionWindow::stopMessageAllowed() { return acquisitionStopMessageAllowed; }

// Only the form object exists after this. Timers, buttons and views come with the first
// setProject(), so init() must not be called before it.
AcquisitionWindow::AcquisitionWindow(QWidget* parent, Qt::WindowFlags flags)
    : QMainWindow(parent, flags), _form(std::make_unique<Ui::AcquisitionWindow>())
{
}

AcquisitionWindow::~AcquisitionWindow()
{
    // The timers go first: no tick may reach a half-destroyed window.
    if (_statusTimer)
        _statusTimer->stop();
    // Both timers are still null if the window never received a project.
    if (_dataTimer)
        _dataTimer->stop();
    // The two maps hold plain pointers to child widgets, so they are emptied before the widgets
    // are deleted below.
    _channelButtons.clear();
    _viewControls.clear();
    // The views (children) hold scenes that point at the project: they go
    // before it.
    for (ViewDescriptor& view : _views)
        if (view.frame)
            qDeleteAll(view.frame->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
    delete _project;
}

// Takes ownership of the project. A different one replaces and deletes the old, while passing the
// same pointer again leaves it alive. The widgets are built on the first call only, after _project
// is set, because the toolbar and the layers panel are shaped by what the project offers.
void AcquisitionWindow::setProject(CoreRT::ProjectAcquisition* project)
{
    if (_project && _project != project)
        delete _project;
    _project = project;
    if (!_built) {
        setupWindow();
        _built = true;
    }
    updateWindowTitle();
}

void AcquisitionWindow::updateWindowTitle()
{
    const QString name = _project ? QString::fromStdWString(_project->name()) : QString();
    // A project called "Field3" gives "Field3 - " and the application's name; without a project
    // the title starts at the dash.
    setWindowTitle(name + QStringLiteral(" - ") + QCoreApplication::applicationName());
}

// The order matters: tool actions are wired before the toolbar gets its extra widgets, the views
// exist before the status row makes a button for each, and the saved layout is restored once all
// the parts are in place.
void AcquisitionWindow::setupWindow()
{
    // Besides creating the widgets, setupUi() connects slots by name. That is how
    // on_toggleButtonStartStop_toggled() and its push/pull sibling are reached, so renaming a slot
    // or its button breaks the link without a compile error.
    _form->setupUi(this);
    // The connections cross over: moving the shallow splitter calls the slot that adjusts the deep
    // one, and the reverse. The two B-scan rows thus keep the same column widths.
    connect(_form->splitterHShallow, &QSplitter::splitterMoved, this, &AcquisitionWindow::moveDeepSplitter);
    connect(_form->splitterHDeep, &QSplitter::splitterMoved, this, &AcquisitionWindow::moveShallowSplitter);

    QFont bigFont = font();
    bigFont.setPointSize(12);

    _toolMapper = new QSignalMapper(this);

    _currentSwathLabel = new QLabel(tr("Current Swath") + QStringLiteral(": --"), this);
    _currentSwathLabel->setObjectName(QStringLiteral("labelCurrentSwath"));
    _currentSwathLabel->setToolTip(tr("Current Swath"));
    _currentSwathLabel->setFont(bigFont);

    _swathTypeBox = new QComboBox(this);
    _swathTypeBox->setObjectName(QStringLiteral("comboBoxSwathType"));
    _swathTypeBox->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    _swathTypeBox->setMinimumHeight(_form->toolBar->iconSize().height());
    _swathTypeBox->setFont(bigFont);
    // The item data, not the row, is what counts later: startAcquisition() tests it for 1, and
    // stopAcquisition() casts it to a track type. Adding or sorting rows is harmless as long as
    // these values stay.
    _swathTypeBox->addItem(tr("Transversal"), 1);
    _swathTypeBox->addItem(tr("Longitudinal"), 2);
    // Row 1 is Longitudinal, with data 2. The tool tip is set by hand because the box's change
    // signal is connected later, in setupToolBar().
    _swathTypeBox->setCurrentIndex(1);
    _swathTypeBox->setToolTip(tr("Swath Type: %1").arg(_swathTypeBox->currentText()));

    _previousScanShown = false;
    _statusTimer = new QTimer(this);
    _statusTimer->setInterval(500);
    _dataTimer = new QTimer(this);
    _dataTimer->setInterval(CoreRT::Scene::liveRefreshInterval);

    // Must precede setupToolBar(): it maps each non-separator action it finds, and the label and
    // combo box added afterwards are not tools.
    connectToolActions();
    createViews();
    createStatusRow();
    setupToolBar();
    createLayersPanel();
    updateButtonTips();
    updateActions();
    _stopped = true;
    restoreWindowState();
    adaptToEdition();
}

// Builds one scene, view and control per descriptor and puts the control into the descriptor's
// group box. The order in _views carries meaning: the first B-scan is the shallow one, the second
// the deep one, and init() hands out channels in the same order.
void AcquisitionWindow::createViews()
{
    _views.clear();
    // The key starts as -1 and is filled in below from the scene's ID. A negative pairedKey means
    // that the view has no partner box.
    _views.push_back({CoreRT::Scene::Tomography, _form->frameTomography, tr("Map"), true, -1, -1});
    _views.push_back({CoreRT::Scene::BScan, _form->frameAux1Curr, tr("Shallow"), true, -1, -1});
    _views.push_back({CoreRT::Scene::BScan, _form->frameAux2Curr, tr("Deep"), true, -1, -1});

    std::vector<CoreRT::SceneBScan*> bscans;
    for (ViewDescriptor& view : _views) {
        view.frame->setTitle(view.title);
        auto* glView = new QtFwk::GLGraphicsView(view.frame, true);
        CoreRT::Scene* scene = nullptr;
        if (view.type == CoreRT::Scene::Tomography)
            scene = new CoreRT::SceneTomography(glView);
        else
            scene = new CoreRT::SceneBScan(glView);
        glView->setScene(scene);

        // The group box is the control's parent, and that is relied on elsewhere: collapseView()
        // and onToggleView() find the box to hide or show through parentWidget().
        auto* control = new ViewControlWidget(scene, view.frame, Qt::WindowFlags());
        embedSceneView(control, glView);
        auto* outer = new QVBoxLayout(view.frame);
        outer->setContentsMargins(0, 0, 0, 0);
        outer->addWidget(control);

        // The scene's ID becomes the common key of the descriptor, _viewControls and
        // _channelButtons, so a pressed button can be traced to its view.
        view.key = static_cast<int>(scene->getID());

        // SLOT() turns the signature into text, so the compiler does not notice when one of these
        // scene slots is renamed.
        addSceneTouchButton(scene, "ResetZoom", ":/Icons/Pie_Reset.png", ":/Icons/Pie_Reset.png", ":/Icons/Pie_Reset.png",
                       SLOT(resetZoom(double)));
        addSceneTouchButton(scene, "ZoomButton", ":/Icons/Pie_Zoom0.png", ":/Icons/Pie_Zoom_Plus.png",
                       ":/Icons/Pie_Zoom_Minus.png", SLOT(updateZoom(double)));
        addSceneTouchButton(scene, "ContrastButton", ":/Icons/Pie_Contrast0.png", ":/Icons/Pie_Contrast_Plus.png",
                       ":/Icons/Pie_Contrast_Minus.png", SLOT(updateContrast(double)));

        // Tools are looked up by object name, and a name the control does not have is simply
        // passed over.
        const auto hideTool = [control](const char* name) {
            if (QWidget* tool = control->findChild<QWidget*>(QString::fromLatin1(name)))
                tool->hide();
        };
        if (view.type == CoreRT::Scene::BScan) {
            hideTool("toolButtonCollapse");
            hideTool("toolButtonGrid");
            hideTool("toolButtonFullScreen");
            auto* bscan = static_cast<CoreRT::SceneBScan*>(scene);
            connect(bscan, &CoreRT::SceneBScan::markerCollected, this, &AcquisitionWindow::onMarkerAdded);
            connect(bscan, &CoreRT::SceneBScan::markerRemoved, this, &AcquisitionWindow::onMarkerDeleted);
            connect(bscan, &CoreRT::SceneBScan::markerModified, this, &AcquisitionWindow::onMarkerModified);
            connect(bscan, &CoreRT::SceneBScan::markerCollectionFailed, this, &AcquisitionWindow::onMarkerFailed);
            scene->addGraphicsItem("Scrollbar", new CoreRT::Scrollbar());
            bscans.push_back(bscan);
        } else {
            scene->addGraphicsItem("Compass", new CoreRT::Compass(80, 80.0));
            hideTool("toolButtonGrid");
            hideTool("toolButtonCollapse");
            hideTool("toolButtonFullScreen");
            hideTool("toolButtonNavigator");
            // The contrast button was added to each scene above; on the map it is hidden again.
            if (QtFwk::GraphicsItem* contrast = scene->graphicsItem("ContrastButton"))
                contrast->hide();
        }
        connect(control, &ViewControlWidget::collapseMe, this, &AcquisitionWindow::collapseView);
        _viewControls[static_cast<unsigned int>(view.key)] = control;
    }

    // Scrolling or zooming either B-scan moves both.
    if (bscans.size() >= 2) {
        CoreRT::SceneBScan* shallow = bscans[0];
        CoreRT::SceneBScan* deep = bscans[1];
        for (CoreRT::SceneBScan* from : {shallow, deep}) {
            CoreRT::Scrollbar* bar = from->scrollbar();
            if (!bar)
                continue;
            // Each bar drives both scenes, its own included, which makes four connections for two
            // bars. The zoom signals below need only the cross links, from one scene to the other.
            connect(bar, &CoreRT::Scrollbar::rangeChanged, shallow, &CoreRT::Scene::onRangeChanged);
            connect(bar, &CoreRT::Scrollbar::rangeChanged, deep, &CoreRT::Scene::onRangeChanged);
        }
        connect(shallow, &CoreRT::Scene::notifyZoomIn, deep, &CoreRT::Scene::onZoomSceneIn);
        connect(shallow, &CoreRT::Scene::notifyZoomOut, deep, &CoreRT::Scene::onZoomSceneOut);
        connect(shallow, &CoreRT::Scene::notifyZoomReset, deep, &CoreRT::Scene::onZoomReset);
        connect(deep, &CoreRT::Scene::notifyZoomIn, shallow, &CoreRT::Scene::onZoomSceneIn);
        connect(deep, &CoreRT::Scene::notifyZoomOut, shallow, &CoreRT::Scene::onZoomSceneOut);
        connect(deep, &CoreRT::Scene::notifyZoomReset, shallow, &CoreRT::Scene::onZoomReset);
    }

    // Boxes that received a view have children by now, so only those still empty are hidden and
    // take no room in the splitters.
    for (QGroupBox* box : {_form->frameTomography, _form->frameAux1Curr, _form->frameAux1Prev, _form->frameAux2Curr,
                           _form->frameAux2Prev})
        if (box->children().isEmpty())
            box->hide();

    const int w = width();
    // Four tenths go to the first pane: a window 1000 pixels wide is split into 400 and 600.
    _form->splitter->setSizes({static_cast<int>(w * 0.4f), static_cast<int>(w * 0.6f)});
}

// Needs createViews() to have run, since the channel buttons are made from _views and filed under
// the keys set there.
void AcquisitionWindow::createStatusRow()
{
    auto* row = new QHBoxLayout(_form->frameStatus);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);

    _radarButton = new CoreRT::StatusButtonWidget(_form->frameStatus);
    _radarButton->setObjectName(QStringLiteral("statusButtonRadar"));
    _radarButton->setSize(QSize(48, 48));
    _radarButton->setIconOk(QPixmap(QStringLiteral(":/Icons/radar_ok.png")));
    _radarButton->setIconWarning(QPixmap(QStringLiteral(":/Icons/radar_warn.png")));
    _radarButton->setIconFailure(QPixmap(QStringLiteral(":/Icons/radar_err.png")));
    _radarButton->setToolTip(tr("Radar"));
    _radarButton->setCheckable(true);

    _positioningButton = new CoreRT::GPSStatusButtonWidget(_form->frameStatus);
    _positioningButton->setObjectName(QStringLiteral("statusButtonPositioning"));
    _positioningButton->setSize(QSize(48, 48));
    _positioningButton->setToolTip(tr("GPS"));
    _positioningButton->setCheckable(true);

    _batteryButton = new CoreRT::BatteryButtonWidget(_form->frameStatus);
    _batteryButton->setObjectName(QStringLiteral("statusButtonBattery"));
    _batteryButton->setSize(QSize(48, 48));
    _batteryButton->setToolTip(tr("Battery"));
    _batteryButton->setCheckable(true);

    _swathLengthButton = new CoreRT::ProgressButtonWidget(_form->frameStatus);
    _swathLengthButton->setObjectName(QStringLiteral("progressButtonSwathLength"));
    _swathLengthButton->setSize(QSize(24, 48));
    _swathLengthButton->setToolTip(tr("Current swath length limit"));
    _swathLengthButton->setCheckable(true);
    // Both gauges start hidden, yet they are in use: onRefreshStatus() feeds them and takes its
    // warning thresholds from their failure limits.
    _swathLengthButton->hide();

    _projectSizeButton = new CoreRT::ProgressButtonWidget(_form->frameStatus);
    _projectSizeButton->setObjectName(QStringLiteral("progressButtonProjectSize"));
    _projectSizeButton->setSize(QSize(24, 48));
    _projectSizeButton->setToolTip(tr("Project size limit"));
    _projectSizeButton->setCheckable(true);
    _projectSizeButton->hide();

    for (QWidget* button : std::initializer_list<QWidget*>{_radarButton, _positioningButton, _batteryButton,
                                                           _swathLengthButton, _projectSizeButton})
        row->addWidget(button);
    row->addItem(new QSpacerItem(40, 10, QSizePolicy::Expanding, QSizePolicy::Minimum));

    _statusDialog = new StatusDetailsDialog(this);
    _statusDialog->hide();

    int bscans = 0;
    for (const ViewDescriptor& view : _views) {
        if (!view.visible)
            continue;
        auto* toggle = new ToggleButtonWidget(_form->frameStatus);
        toggle->setFixedSize(48, 48);
        toggle->setCheckable(true);
        if (view.type == CoreRT::Scene::Tomography) {
            toggle->setIdleIcon(QPixmap(QStringLiteral(":/Icons/map_off.png")));
            // The next branch is tried only for views other than the map, so bscans counts B-scans
            // alone: 0 picks the shallow icons, later values the deep ones.
            toggle->setPressedIcon(QPixmap(QStringLiteral(":/Icons/map_on.png")));
        } else if (bscans++ == 0) {
            toggle->setIdleIcon(QPixmap(QStringLiteral(":/Icons/Shallow_off.png")));
            toggle->setPressedIcon(QPixmap(QStringLiteral(":/Icons/Shallow_on.png")));
        } else {
            toggle->setIdleIcon(QPixmap(QStringLiteral(":/Icons/Deep_off.png")));
            toggle->setPressedIcon(QPixmap(QStringLiteral(":/Icons/Deep_on.png")));
        }
        toggle->setToolTip(tr("Toggle %1 channel").arg(view.title));
        // Checked from the start, because the views are open. It is set before clicked is
        // connected, and setChecked() does not emit clicked anyway.
        toggle->setChecked(true);
        connect(toggle, &QToolButton::clicked, this, &AcquisitionWindow::onToggleView);
        row->addWidget(toggle);
        _channelButtons[static_cast<unsigned int>(view.key)] = toggle;
    }

    connect(_radarButton, &CoreRT::StatusButtonWidget::clicked, this, &AcquisitionWindow::onShowRadarStatus);
    connect(_positioningButton, &CoreRT::StatusButtonWidget::clicked, this, &AcquisitionWindow::onShowGPSStatus);
    connect(_batteryButton, &CoreRT::StatusButtonWidget::clicked, this, &AcquisitionWindow::onShowBatteryStatus);
    connect(_statusDialog, &StatusDetailsDialog::closed, this, &AcquisitionWindow::onHideStatusDialog);
    // These signals stay within one thread, so radarError, stopAcq and stopProject run their slots
    // at once, inside onRefreshStatus(). The swath is already stopped when the emit returns.
    connect(this, &AcquisitionWindow::radarError, this, &AcquisitionWindow::onRadarError);
    connect(this, &AcquisitionWindow::stopAcq, this, &AcquisitionWindow::onStopAcquisition);
    connect(this, &AcquisitionWindow::stopProject, this, &AcquisitionWindow::onStopProject);
    // Queued, unlike the ones above: the warning box opens only after the status refresh has
    // finished, so the rest of that refresh is not held up until the operator answers.
    connect(this, &AcquisitionWindow::warningMessage, this, &AcquisitionWindow::onWarningMessage,
            Qt::QueuedConnection);
}

// Places the swath label, a separator and, where offered, the type box in front of the select
// action. If that action is not in the toolbar, select stays null and Qt appends them at the end.
void AcquisitionWindow::setupToolBar()
{
    QAction* select = nullptr;
    for (QAction* action : _form->toolBar->actions())
        if (action->objectName() == QLatin1String("actionSelect_Swath"))
            select = action;
    _form->toolBar->insertWidget(select, _currentSwathLabel);
    _form->toolBar->insertSeparator(select);
    // The swath type is the operator's choice only in a free survey with a
    // positioning system; elsewhere the track's own type holds.
    const AppSteward::PositioningSystem* positioning = _project ? _project->getPositioningSystem() : nullptr;
    const bool chooseType = _project && !_project->isAssisted() && positioning && positioning->type() != 0;
    // The hidden state doubles as the record of this decision: starting and stopping both test
    // isHidden() to learn whether the operator's type applies.
    _swathTypeBox->setVisible(chooseType);
    if (chooseType)
        _form->toolBar->insertWidget(select, _swathTypeBox);
    connect(_swathTypeBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this] { _swathTypeBox->setToolTip(tr("Swath Type: %1").arg(_swathTypeBox->currentText())); });
}

void AcquisitionWindow::connectToolActions()
{
    _form->toolBar->setFloatable(false);
    for (QAction* action : _form->toolBar->actions()) {
        if (action->isSeparator())
            continue;
        connect(action, &QAction::triggered, _toolMapper, QOverload<>::of(&QSignalMapper::map));
        // The object name is the tool's identity. onActivateTool() compares against the same
        // names, so an action renamed in the form no longer does anything.
        _toolMapper->setMapping(action, action->objectName());
    }
    CoreRT::showTextWhereIconIsMissing(_form->toolBar);
    connect(_toolMapper, &QSignalMapper::mappedString, this, &AcquisitionWindow::onActivateTool);
}

// The mapper passes on only the name, so the action is looked up again to learn whether it is
// checked. An unknown name counts as unchecked and matches no branch.
void AcquisitionWindow::onActivateTool(const QString& toolName)
{
    QAction* found = nullptr;
    for (QAction* action : _form->toolBar->actions())
        if (action->objectName() == toolName)
            found = action;
    const bool checked = found && found->isChecked();
    // The inner braces end the dialog's life before releaseClosedWindowMemory() runs, so that its
    // memory can be part of what is released.
    if (toolName == QLatin1String("actionCreate_Report")) {
        {
            CreateReportDialog dialog(_project, this);
            // The views pull no data while the report reads the project.
            _dataTimer->stop();
            dialog.exec();
            _dataTimer->start();
        }
        releaseClosedWindowMemory();
    } else if (toolName == QLatin1String("actionSelect_Swath")) {
        setMapSelection(checked);
    } else if (toolName == QLatin1String("actionToggle_Grid")) {
        setGridVisible(checked);
    } else if (toolName == QLatin1String("actionEdit_Coordinates")) {
        editStartingPoint();
    } else if (toolName == QLatin1String("actionErase")) {
        deleteLastSwath();
    } else if (toolName == QLatin1String("actionSettings")) {
        openSettings();
    } else if (toolName == QLatin1String("actionExit")) {
        // Goes through closeEvent(), so the operator is asked there and may still stay.
        close();
    }
}

void AcquisitionWindow::setGridVisible(bool on)
{
    for (const auto& entry : _viewControls) {
        CoreRT::Scene* scene = entry.second->scene;
        // The grid belongs to the B-scans here; the map is left alone.
        if (scene->getType() != CoreRT::Scene::BScan)
            continue;
        scene->setGridVisible(on);
        // An empty rectangle means the whole scene to Qt, and AllLayers includes the cached
        // background and foreground.
        scene->invalidate(QRectF(), QGraphicsScene::AllLayers);
    }
}

void AcquisitionWindow::openSettings()
{
    SettingsWindow settings(this, _project, true);
    // An accepted dialog may have changed the project's name or the palette, so both are read
    // again. A cancelled one changes nothing here.
    if (settings.exec() == QDialog::Accepted) {
        updateWindowTitle();
        applyColorMap();
    }
}

// The drawables are updated after the new palette is set and before the repaint is asked for.
// Without an application object the scenes keep the colours they have.
void AcquisitionWindow::applyColorMap()
{
    CoreRT::Application* application = CoreRT::Application::_sharedThis;
    if (!application)
        return;
    const CoreRT::ColorMap& palette = application->graphicsSettings().channelPalette;
    for (const auto& entry : _viewControls) {
        CoreRT::Scene* scene = entry.second->scene;
        scene->setColorMap(palette);
        scene->updateDrawables();
        scene->invalidate(QRectF(), QGraphicsScene::AllLayers);
    }
}

// Map layers

bool AcquisitionWindow::wantsLayersPanel() const
{
    if (!_project)
        return false;
    if (_project->getSRS().hasProjection())
        return true;
    const AppSteward::PositioningSystem* positioning = _project->getPositioningSystem();
    return positioning && (positioning->type() == 1 || positioning->type() == 2);
}

void AcquisitionWindow::createLayersPanel()
{
    if (!wantsLayersPanel())
        return;
    QWidget* side = _form->frameSide;
    auto* layout = new QVBoxLayout(side);
    layout->setContentsMargins(0, 0, 0, 0);
    // A child of "frameSide": the frame owns it, the window keeps no member.
    auto* panel = new LayersWidget(side, _project);
    connect(panel, &LayersWidget::layerAdded, this, &AcquisitionWindow::onLayerAdded);
    connect(panel, &LayersWidget::layerRemoved, this, &AcquisitionWindow::onLayerRemoved);
    layout->addWidget(panel);
}

void AcquisitionWindow::onLayerAdded() { invalidateViews(); }

void AcquisitionWindow::onLayerRemoved() { invalidateViews(); }

void AcquisitionWindow::invalidateViews()
{
    for (const auto& entry : _viewControls)
        entry.second->scene->invalidate(QRectF(), QGraphicsScene::AllLayers);
}

void AcquisitionWindow::adaptToEdition()
{
    if (currentEdition() == Edition::Pellmar)
        _form->toolButtonMarkerSpray->hide();
}

void AcquisitionWindow::updateButtonTips()
{
    // This tip names what the next press will do, so a checked button says "Stop". The push/pull
    // tip below names the mode in force instead: checked means pull, as passed to
    // startAcquisition().
    _form->toggleButtonStartStop->setToolTip(_form->toggleButtonStartStop->isChecked() ? tr("Stop acquisition")
                                                                                    : tr("Start acquisition"));
    _form->toggleButtonPushPull->setToolTip(_form->toggleButtonPushPull->isChecked() ? tr("Pull radar")
                                                                                  : tr("Push radar"));
}

// Derives the enabled state of the tools from the project, so it is called after each change of
// that state. Reports and erasing need a saved swath and a stopped radar; selecting a swath and
// editing coordinates need an enabled assisted trajectory.
void AcquisitionWindow::updateActions()
{
    const bool running = _project && _project->isAcquisitionRunning();
    const bool saved = _project && !_project->savedTrackIDs().empty();
    // The trajectory is asked for only after isAssisted() has said yes.
    const bool assisted = _project && _project->isAssisted() && _project->assistedTrajectory()->isEnabled();
    _form->actionCreate_Report->setEnabled(!running && saved);
    _form->actionErase->setEnabled(!running && saved);
    _form->actionSelect_Swath->setEnabled(!running && assisted);
    _form->actionEdit_Coordinates->setEnabled(!running && assisted);
    _form->actionToggle_Grid->setEnabled(true);
    _form->actionSettings->setEnabled(true);
    _form->actionExit->setEnabled(true);

    QToolButton* markerTools[] = {_form->toolButtonMarker, _form->toolButtonDeleteMarker, _form->toolButtonEditMarker};
    for (QToolButton* tool : markerTools)
        tool->setEnabled(running);
    _form->toolButtonResetCalibration->setEnabled(running);
    _form->toggleButtonPushPull->setEnabled(!running);
    // running is false without a project, so the second test never follows a null pointer.
    _form->toolButtonMarkerSpray->setEnabled(running && _project->isMarkerSprayConnected());
    _swathTypeBox->setEnabled(!running);

    if (!running) {
        // Unchecking one tool enables the other two: all three go off after.
        for (QToolButton* tool : markerTools)
            if (tool->isChecked())
                tool->setChecked(false);
        for (QToolButton* tool : markerTools)
            tool->setEnabled(false);
    }
}

void AcquisitionWindow::saveWindowState()
{
    QSettings settings;
    settings.setValue(QLatin1String(acquisitionRectKey), saveGeometry());
    // The version number, 0, must equal the one given to restoreState(), or Qt refuses the saved
    // layout.
    settings.setValue(QLatin1String(acquisitionStateKey), saveState(0));
}

void AcquisitionWindow::restoreWindowState()
{
    QSettings settings;
    // On a first run the settings hold nothing; Qt rejects the empty arrays and the form's own
    // layout remains.
    restoreGeometry(settings.value(QLatin1String(acquisitionRectKey)).toByteArray());
    restoreState(settings.value(QLatin1String(acquisitionStateKey)).toByteArray(), 0);
}

void AcquisitionWindow::moveShallowSplitter(int, int)
{
    const QList<int> sizes = _form->splitterHDeep->sizes();
    // Setting sizes only when they differ spares a needless layout pass. The sizes are copied from
    // the deep splitter, which is the one being dragged.
    if (_form->splitterHShallow->sizes() != sizes)
        _form->splitterHShallow->setSizes(sizes);
}

void AcquisitionWindow::moveDeepSplitter(int, int)
{
    const QList<int> sizes = _form->splitterHShallow->sizes();
    if (_form->splitterHDeep->sizes() != sizes)
        _form->splitterHDeep->setSizes(sizes);
}

void AcquisitionWindow::collapseView(ViewControlWidget* control)
{
    if (control && control->parentWidget())
        control->parentWidget()->hide();
}

// Flips the box of the view whose button was clicked, then decides whether the B-scan area stays
// open. It relies on sender(), so it works only as a slot; a direct call returns early.
void AcquisitionWindow::onToggleView()
{
    auto* button = qobject_cast<QToolButton*>(sender());
    if (!button)
        return;
    int clicked = -1;
    for (const auto& entry : _channelButtons)
        if (entry.second == button)
            clicked = static_cast<int>(entry.first);
    if (clicked < 0)
        return;
    // Opened first so that a box shown below can appear at all; the last line closes it again if
    // no B-scan is left.
    _form->splitterV->show();
    int shownBScans = 0;
    for (const ViewDescriptor& view : _views) {
        const auto control = _viewControls.find(static_cast<unsigned int>(view.key));
        if (!view.visible || control == _viewControls.end() || !control->second->parentWidget())
            continue;
        QWidget* box = control->second->parentWidget();
        if (view.key == clicked) {
            // isHidden() tells whether this box itself was hidden, whereas isVisible() would also
            // be false because a parent is. A partner box follows only when previous scans are on.
            box->setVisible(box->isHidden());
            const auto paired = _viewControls.find(static_cast<unsigned int>(view.pairedKey));
            if (view.pairedKey >= 0 && paired != _viewControls.end() && paired->second->parentWidget())
                paired->second->parentWidget()->setVisible(_previousScanShown && !box->isHidden());
        }
        if (view.type == CoreRT::Scene::BScan && !box->isHidden())
            ++shownBScans;
    }
    // With both B-scans open, hiding the shallow one leaves a count of 1 and the area stays;
    // hiding the deep one too gives 0 and the area goes. Toggling the map does not alter the
    // count.
    _form->splitterV->setVisible(shownBScans >= 1);
}

// Works on the views that are not visible by default and have a partner. Such a box appears only
// while previous scans are on and its partner's box is open.
void AcquisitionWindow::onTogglePrevScan()
{
    _previousScanShown = !_previousScanShown;
    for (const ViewDescriptor& view : _views) {
        if (view.visible || view.pairedKey < 0)
            continue;
        const auto own = _viewControls.find(static_cast<unsigned int>(view.key));
        const auto paired = _viewControls.find(static_cast<unsigned int>(view.pairedKey));
        if (own == _viewControls.end() || paired == _viewControls.end() || !own->second->parentWidget() ||
            !paired->second->parentWidget())
            continue;
        own->second->parentWidget()->setVisible(_previousScanShown && !paired->second->parentWidget()->isHidden());
    }
}

void AcquisitionWindow::onChannelChange(ViewControlWidget* control)
{
    if (control && control->scene)
        control->scene->updateData(false);
}

// Live refresh

void AcquisitionWindow::prepareScenes()
{
    _graphicResources.take((QCoreApplication::applicationDirPath() + QStringLiteral("/Resources/")).toStdString());
    for (const auto& entry : _viewControls) {
        CoreRT::Scene* scene = entry.second->scene;
        scene->setProject(_project);
        scene->postInitialization();
        if (scene->getType() == CoreRT::Scene::Tomography)
            scene->setSubsamplingFactor(10);
    }
    applyColorMap();
}

// Call it after setProject(), which creates the timers and buttons used here. Without a project it
// only prepares the scenes, sets the actions and leaves the timers idle. Both paths return true.
bool AcquisitionWindow::init()
{
    prepareScenes();
    if (!_project) {
        updateActions();
        return true;
    }
    // UniqueConnection keeps a second call of init() from making each tick run the refresh twice.
    connect(_statusTimer, &QTimer::timeout, this, &AcquisitionWindow::onRefreshStatus, Qt::UniqueConnection);
    connect(_dataTimer, &QTimer::timeout, this, &AcquisitionWindow::onRefreshData, Qt::UniqueConnection);

    const QString radarSound = QStringLiteral("Resources/Sounds/radar.wav");
    const QString overrun = QStringLiteral("Resources/Sounds/overrun.wav");
    _radarButton->enableAlarm(true);
    _radarButton->setAlarmSound(radarSound);
    _positioningButton->enableAlarm(true);
    _positioningButton->setAlarmSound(QStringLiteral("Resources/Sounds/gps.wav"));
    _batteryButton->enableAlarm(true);
    _batteryButton->setAlarmSound(radarSound);
    for (CoreRT::ProgressButtonWidget* gauge : {_swathLengthButton, _projectSizeButton}) {
        // The gauges stay silent, and radarRecovered() does not switch them on either. Their
        // limits are percentages: 70 warns, 90 is the failure limit that onRefreshStatus() uses.
        gauge->enableAlarm(false);
        gauge->setAlarmSound(overrun);
        gauge->setWarningLimit(70.0f);
        gauge->setFailureLimit(90.0f);
    }

    // Called once by hand so that the status row is filled now, not half a second later at the
    // first tick.
    onRefreshStatus();
    _statusTimer->start();
    _dataTimer->start();

    if (CoreRT::TrackManager* tracks = _project->trackManager())
        tracks->setCurrentArray(1);

    CoreRT::ProjectData* data = _project->data();
    // Channels count from 1: the shallow view gets 1 and the deep view 2. If the project has only
    // one channel, the deep view is given none. What the channel's buffer held is cleared before
    // live data arrives.
    unsigned int channel = 1;
    for (const ViewDescriptor& view : _views) {
        const auto control = _viewControls.find(static_cast<unsigned int>(view.key));
        if (control == _viewControls.end())
            continue;
        if (view.type == CoreRT::Scene::Tomography) {
            control->second->setDataType(DataManager::RawData);
            control->second->scene->setArray(1);
        } else {
            if (data && channel <= static_cast<unsigned int>(data->getChannelCount())) {
                control->second->setChannel(static_cast<int>(channel));
                if (AppSteward::ChannelData* buffer = data->getChannel(static_cast<int>(channel)))
                    buffer->clear();
            }
            control->second->setDataType(DataManager::ProcessedData);
            if (view.visible)
                ++channel;
        }
    }

    for (const auto& entry : _viewControls) {
        CoreRT::Scene* scene = entry.second->scene;
        // setMapSelection() looks for this tool later and passes over a scene that has no CAD
        // engine or no such tool.
        if (scene->getType() == CoreRT::Scene::Tomography && scene->getCadEngine())
            scene->getCadEngine()->addTool(new CadToolSelect());
    }

    // Before the first start a track ID of 0 shows as "--", since 1 is the lowest one accepted.
    // The start slot passes 0 instead, so the same ID then shows as "0".
    setCurrentSwathLabel(QStringLiteral(" "), 1);
    updateActions();
    return true;
}

void AcquisitionWindow::setCurrentSwathLabel(const QString& separator, int firstShown)
{
    // Without a project the ID is -1, below both lower bounds in use, so the label shows dashes.
    const int id = _project ? _project->currentTrackID() : -1;
    _currentSwathLabel->setText(tr("Current Swath") + separator +
                                (id >= firstShown ? QString::number(id) : QStringLiteral("--")));
}

void AcquisitionWindow::setMapSelection(bool on)
{
    for (const auto& entry : _viewControls) {
        CoreRT::Scene* scene = entry.second->scene;
        if (scene->getType() != CoreRT::Scene::Tomography || !scene->getCadEngine())
            continue;
        CadToolSelect* select = scene->getCadEngine()->findTool<CadToolSelect>();
        if (!select)
            continue;
        // An ID of -1 leaves no tool active. The selection policy is changed along with the tool
        // so that the two agree.
        scene->getCadEngine()->activateTool(on ? static_cast<int>(select->id()) : -1);
        if (scene->getObjectManager())
            scene->getObjectManager()->setSelectionPolicy(on ? 17 : 2);
    }
}

void AcquisitionWindow::onRefreshData()
{
    // Stopped, the views have nothing new after the first tick: they are
    // not rebuilt and redrawn ten times a second for nothing.
    const bool running = _project && _project->isAcquisitionRunning();
    // While running, each tick refreshes. After a stop the flag is false once more, so one further
    // tick draws the final state and sets it; later ticks return here until the next start.
    if (!running && _idleRefreshed)
        return;
    _idleRefreshed = !running;
    for (const auto& entry : _viewControls)
        entry.second->scene->refreshLive(entry.second->isVisible());
}

// An active flag lifts the stops for swath length and project size and lets a swath start despite
// a positioning error. The speed limit does not ask for it. A null application or flag counts as
// inactive.
bool AcquisitionWindow::qrnFlagActive()
{
    const CoreRT::Application* application = CoreRT::Application::_sharedThis;
    const CoreRT::ApplicationFlag* flag = application ? application->flag(1) : nullptr;
    return flag && flag->isActive();
}

// Runs at each status tick: it updates the row and raises the signals that stop or warn. The same
// condition is signalled again at every tick while it lasts, so the handlers are the ones that
// must not repeat their messages.
void AcquisitionWindow::onRefreshStatus()
{
    if (!_project)
        return;
    const CoreRT::ProjectAcquisition::AcquisitionStatus status = _project->getAcquisitionStatus();
    const QString radarMessage = QString::fromStdString(status.message);

    // Recovery comes first, so that a warning or a good state after a failure has the alarms back
    // on before the button is updated.
    if (status.status != CoreRT::StatusButtonWidget::Failure && _radarDown)
        radarRecovered();
    if (status.status == CoreRT::StatusButtonWidget::Failure) {
        _radarButton->updateStatus(CoreRT::StatusButtonWidget::Failure, radarMessage);
        // The handler runs here, message box included, so the code below continues only after the
        // operator has closed it.
        emit radarError(radarMessage);
    } else if (status.status == CoreRT::StatusButtonWidget::Warning) {
        _radarButton->updateStatus(CoreRT::StatusButtonWidget::Warning, radarMessage);
    } else {
        _radarButton->updateStatus(static_cast<CoreRT::StatusButtonWidget::Status>(status.status), tr("Ok"));
    }

    if (status.positioningType != 0) {
        AppSteward::PositioningSystem* positioning = _project->getPositioningSystem();
        const SerialCommunication::SerialDeviceManager* serial =
            SerialCommunication::SerialDeviceManager::getInstance();
        QString message;
        // The first cause that applies gives the message: no port, then a silent port, then what
        // the positioning system itself reports. Its refresh() comes before its flags are read, so
        // that they are current.
        if (!serial || !serial->isPortConnected()) {
            message = tr("Unable to connect to serial port: please check serial port settings.\n"
                         "In this working condition radar data won't be stored.");
        } else if (serial->isPortTimedOut()) {
            message = tr("No Data: please check serial cable connection.\n"
                         "In this working condition radar data won't be stored.");
        } else if (positioning) {
            positioning->refresh();
            if (positioning->invalidString)
                message = tr("Invalid positioning string");
            else if (positioning->invalidData)
                message = tr("Invalid positioning data");
            else
                message = QString::fromStdString(positioning->statusText());
        }
        _positioningButton->setEnabled(true);
        _positioningButton->updateStatus(static_cast<CoreRT::StatusButtonWidget::Status>(status.positioningStatus),
                                         positioning ? positioning->signalBars() : 0, status.positioningValid,
                                         message);
        if (status.positioningStatus == CoreRT::StatusButtonWidget::Failure) {
            _positioningError = true;
            // The prefix is added after the button took its text, so the button shows the plain
            // message and only the box at Start says "GPS error".
            message = tr("GPS error") + QStringLiteral(" :") + message;
        } else {
            _positioningError = false;
        }
        _lastPositioningMessage = message;
        _lastPositioningStatus = status.positioningStatus;
    } else {
        _positioningButton->setEnabled(false);
        _positioningButton->updateStatus(CoreRT::StatusButtonWidget::Off, 0, false, QString());
    }

    _batteryButton->updateLevel(status.batteryLevel, 10.5f, 12.0f);

    // The first signal unchecks the start button and so stops the swath. Repeats find it unchecked
    // and the message already given.
    if (status.speed > _project->getMaxAcquisitionSpeed())
        emit stopAcq(tr("Acquisition speed limit exceeded!"));

    const bool qrn = qrnFlagActive();
    const int swath = _project->getCurrentProgress();
    _swathLengthButton->updateProgress(static_cast<float>(swath));
    // The progress is a percentage: 90 to 99 warns, 100 stops. With the flag active the first test
    // fails at 100 as well, and the warning branch takes over.
    if (swath >= 100 && !qrn)
        emit stopAcq(tr("Single swath length limit exceeded!"));
    else if (swath >= _swathLengthButton->failureLimit())
        emit warningMessage(tr("%1% of the maximum swath length has just been reached!")
                                .arg(QString::number(_swathLengthButton->failureLimit())));

    const int total = _project->getTotalProgress();
    // This count is full at 50, so it is doubled for the gauge. A total of 45 shows as 90 and
    // meets the warning threshold, 90 / 2 = 45; a total of 50 stops the project.
    _projectSizeButton->updateProgress(static_cast<float>(2 * total));
    if (total >= 50 && !qrn)
        emit stopProject(tr("Project size limit exceeded!"));
    else if (total >= _projectSizeButton->failureLimit() / 2.0f)
        emit warningMessage(tr("%1% of the project size has just been reached!")
                                .arg(QString::number(_projectSizeButton->failureLimit())));
}

// Starting, stopping, closing

void AcquisitionWindow::on_toggleButtonStartStop_toggled(bool checked)
{
    if (!checked) {
        stopAcquisition();
        updateButtonTips();
        return;
    }
    if (_positioningError) {
        QMessageBox::critical(this, tr("Acquisition error"),
                              _lastPositioningMessage +
                                  tr("\nThe acquisition is stopped until the connection will be restored."),
                              QMessageBox::Ok);
        if (!qrnFlagActive()) {
            // Unchecking calls this slot again with false. Nothing was started, so
            // stopAcquisition() skips the saving and only refreshes the window.
            _form->toggleButtonStartStop->setChecked(false);
            return;
        }
    }
    // Swath selection ends before recording. It is switched off directly because setChecked() on
    // the action does not emit triggered, the signal the tool mapper listens to.
    setMapSelection(false);
    for (QAction* action : findChildren<QAction*>(QStringLiteral("actionSelect_Swath")))
        action->setChecked(false);
    startAcquisition(_form->toggleButtonPushPull->isChecked());
    // Read after the start, so that the label can show the swath now being recorded.
    setCurrentSwathLabel(QStringLiteral(": "), 0);
    acquisitionWarningAllowed = true;
    acquisitionStopMessageAllowed = true;
    updateButtonTips();
}

void AcquisitionWindow::on_toggleButtonPushPull_toggled(bool) { updateButtonTips(); }


// Needs a project. The scenes are told first, then the radar starts, so that they are ready for
// its first sweeps.
void AcquisitionWindow::startAcquisition(bool pull)
{
    _idleRefreshed = false;
    for (const auto& entry : _viewControls)
        entry.second->scene->onBeginAcquisition();
    _stopped = false;
    _lastPositioningStatus = -1;
    // Zero means not yet dated: only the first swath of a survey sets the date, and later ones
    // keep it.
    if (_project->startAcquisitionDate() == 0)
        _project->setStartAcquisitionDate(acquisitionNowSeconds());

    CoreRT::ProjectData* data = _project->data();
    // The depth range is read before the radar starts and written back afterwards, so the start
    // cannot leave the views with another range.
    const double minDepth = data ? data->minDepth() : 0.0;
    const double maxDepth = data ? data->maxDepth() : 0.0;
    // A hidden box means the operator had no choice, and the swath then counts as not transversal.
    const bool transversal = !_swathTypeBox->isHidden() && _swathTypeBox->currentData(Qt::UserRole).toInt() == 1;
    _project->startRadarAcquisition(CoreRT::ProjectAcquisition::DefaultMode,
                                    pull ? CoreRT::ProjectAcquisition::Pull : CoreRT::ProjectAcquisition::Push,
                                    transversal, 1000);
    if (data)
        data->setDepthRange(minDepth, maxDepth);
    updateActions();
}

// Ends a swath in a fixed order: stop the radar, let the scenes finish, date and save the project,
// refresh the window. Called with nothing running, it skips to the refresh, so the slots may call
// it repeatedly.
void AcquisitionWindow::stopAcquisition()
{
    // The wait dialog below runs its own event loop. With the timers' signals blocked, no status
    // or data tick can enter while the radar is being stopped.
    _dataTimer->blockSignals(true);
    _statusTimer->blockSignals(true);
    const bool wasRunning = !_stopped;
    if (wasRunning) {
        WaitDialog dialog(this);
        dialog.setMessage(tr("Saving..."));
        // Declared after the dialog and so destroyed before it: the thread has ended before the
        // dialog that its signal closes is gone.
        ClosingThread thread(_project, nullptr);
        connect(&thread, &QThread::finished, &dialog, &QDialog::close, Qt::QueuedConnection);
        thread.start(QThread::InheritPriority);
        // Showing a splash window outside the application's own loop (a
        // close at quit, a test) delivers the queued events at once: the
        // thread's end may close the dialog right here. Inside exec() that
        // close would come before the modal loop and be lost, so the loop
        // runs only for a thread still running once the dialog is up.
        dialog.show();
        if (!thread.isFinished())
            dialog.exec();
        // The dialog may also be closed before the radar has stopped. This wait makes sure the
        // scenes below are touched only after that.
        thread.wait();
        dialog.hide();
        // The scenes paint in this thread: they end their acquisition here,
        // so that no other thread touches them while a paint runs; only
        // once the radar is stopped, after taking its last sweeps, so that
        // the swath they make holds all that the file holds.
        for (const auto& entry : _viewControls) {
            entry.second->scene->updatePositionRange(0.0, 0.0);
            entry.second->scene->updateData(false);
            entry.second->scene->onEndAcquisition();
        }
        // The file on disk says when the survey ended whenever the program
        // stops from here on.
        _project->setEndAcquisitionDate(acquisitionNowSeconds());
        // A failure is only logged here. closeEvent() writes the file again and is the one that
        // tells the operator.
        if (!saveProject())
            std::cerr << "Error saving the project description file" << std::endl;
        _stopped = true;
    }
    // What belongs to a finished swath happens only after one.
    if (wasRunning) {
        CoreRT::TrackManager* tracks = _project->trackManager();
        if (!_swathTypeBox->isHidden() && tracks && !tracks->tracks().empty()) {
            const int type = _swathTypeBox->currentData(Qt::UserRole).toInt();
            // The tracks are ordered by key, so the last entry is the one with the highest key,
            // the swath just ended.
            tracks->tracks().rbegin()->second->setType(static_cast<CoreRT::Track::Type>(type), -1);
        }
    }
    showRecordedSwaths();
    updateActions();
    // Lets the next data tick redraw the views once, though the radar is now stopped.
    _idleRefreshed = false;
    _dataTimer->blockSignals(false);
    _statusTimer->blockSignals(false);
}

bool AcquisitionWindow::saveProject()
{
    if (!_project)
        return false;
    // The file lies in the project's folder and carries its name: folder "C:/Jobs" and name "A1"
    // give "C:/Jobs/A1.svy".
    const std::wstring path = _project->folder() + L"/" + _project->name() + L".svy";
    ScandorProjectWriter writer;
    return writer.write(_project, path);
}

void AcquisitionWindow::silenceAlarms()
{
    for (CoreRT::StatusButtonWidget* button : std::initializer_list<CoreRT::StatusButtonWidget*>{
             _radarButton, _positioningButton, _batteryButton, _swathLengthButton, _projectSizeButton})
        button->enableAlarm(false);
}

namespace {
QString acquisitionStoppedText(const QString& text)
{
    return text + QCoreApplication::translate("Scandor::AcquisitionWindow",
                                              "\nThe acquisition has been stopped. All collected data so far have "
                                              "been saved.");
}
}  // namespace

void AcquisitionWindow::onStopAcquisition(QString text)
{
    // This does the stopping, through the button's slot, so the swath is saved before the message
    // below says so.
    _form->toggleButtonStartStop->setChecked(false);
    if (acquisitionStopMessageAllowed) {
        acquisitionStopMessageAllowed = false;
        QMessageBox::critical(this, tr("Project error"), acquisitionStoppedText(text), QMessageBox::Ok);
    }
}

void AcquisitionWindow::onStopProject(QString text)
{
    // Stops directly and then locks the start button, since a project at its limit takes no
    // further swath.
    stopAcquisition();
    _form->toggleButtonStartStop->setEnabled(false);
    _form->toolButtonResetCalibration->setEnabled(false);
    if (acquisitionStopMessageAllowed) {
        acquisitionStopMessageAllowed = false;
        QMessageBox::critical(this, tr("Project error"), acquisitionStoppedText(text), QMessageBox::Ok);
    }
    silenceAlarms();
}

void AcquisitionWindow::onRadarError(QString text)
{
    // Taken before stopAcquisition() changes it: only a swath that was running may be reported as
    // stopped and saved.
    const bool wasRunning = !_stopped;
    stopAcquisition();
    _form->toggleButtonStartStop->setEnabled(false);
    // Why Start does nothing, for as long as it does not.
    _form->toggleButtonStartStop->setToolTip(text);
    updateActions();
    // A failing radar is signalled at each tick, also while the box below is open. The flag is set
    // before the box, so those calls end here and a single failure gives a single message.
    if (_radarDown)
        return;
    _radarDown = true;
    if (acquisitionStopMessageAllowed) {
        acquisitionStopMessageAllowed = false;
        QMessageBox::critical(this, tr("Radar error"), wasRunning ? acquisitionStoppedText(text) : text,
                              QMessageBox::Ok);
    }
    silenceAlarms();
}

void AcquisitionWindow::radarRecovered()
{
    // The units answer again: a new start is possible, and a new failure
    // is told again.
    _radarDown = false;
    {
        // The signal is blocked because the swath already ended in onRadarError(); unchecking the
        // button must not run the stop again.
        const QSignalBlocker blocker(_form->toggleButtonStartStop);
        _form->toggleButtonStartStop->setChecked(false);
    }
    _form->toggleButtonStartStop->setEnabled(true);
    // Also replaces the failure text that onRadarError() left as the start button's tool tip.
    updateButtonTips();
    acquisitionStopMessageAllowed = true;
    _radarButton->enableAlarm(true);
    _positioningButton->enableAlarm(true);
    _batteryButton->enableAlarm(true);
    updateActions();
}

void AcquisitionWindow::onWarningMessage(QString text)
{
    if (!acquisitionWarningAllowed)
        return;
    // Cleared before the box opens, because the status timer keeps ticking behind it and would
    // queue the same warning again. Swath length and project size share this one permission until
    // the next start.
    acquisitionWarningAllowed = false;
    QMessageBox::warning(this, tr("Project warning"), text, QMessageBox::Ok);
}

void AcquisitionWindow::showEvent(QShowEvent* event)
{
    // A resumed survey's views were built behind the review window.
    refreshModalBlocking();
    QMainWindow::showEvent(event);
}

// Asks, stops, saves, and only then lets the window go. Each refusal must call ignore(), since the
// event is accepted at the top. A survey with neither a running swath nor a saved one closes
// without a question.
void AcquisitionWindow::closeEvent(QCloseEvent* event)
{
    event->accept();
    if (_project && _project->isAcquisitionRunning()) {
        if (QMessageBox::warning(this, tr("Confirm"),
                                 tr("Acquisition is still running, all data collected so far will be saved "
                                    "automatically.\nDo you want to end survey?"),
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes) {
            event->ignore();
            return;
        }
    } else if (_project && !_project->savedTrackIDs().empty()) {
        if (QMessageBox::warning(this, tr("Confirm"),
                                 tr("All data collected so far have been saved.\nDo you want to end survey?"),
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes) {
            event->ignore();
            return;
        }
    }
    // A running swath ends through the button, so that it shows stopped.
    if (!_stopped) {
        // With the signal blocked the slot does not stop the swath; the call below does. The tool
        // tip is updated by hand for the same reason.
        const QSignalBlocker blocker(_form->toggleButtonStartStop);
        _form->toggleButtonStartStop->setChecked(false);
        updateButtonTips();
    }
    stopAcquisition();
    // Stopped after stopAcquisition(), which unblocks their signals, so no tick follows while the
    // window closes. A failed save starts them again.
    _dataTimer->stop();
    _statusTimer->stop();
    saveWindowState();
    if (!saveProject()) {
        // Nothing is lost yet: the window stays, so the operator can retry.
        QMessageBox::critical(this, tr("Error"),
                              tr("Unable to save the project file.\nThe survey window stays open."),
                              QMessageBox::Ok);
        _dataTimer->start();
        _statusTimer->start();
        event->ignore();
        return;
    }
    // The flag outlives this window, so it is set again for the next one.
    acquisitionStopMessageAllowed = true;
    // The target manager is reached through a static call and outlives the window. It lets go of
    // the project before the destructor deletes it.
    CoreRT::TargetManager::setProject(nullptr);
    // Deletion waits for the event loop, so the lines below still work on a living window. The
    // window must therefore be created with new.
    deleteLater();
    // The property holds the window to return to as a plain pointer. Without the property the cast
    // gives null and nothing is shown.
    if (auto* previous = static_cast<QWidget*>(property("PrevWin").value<void*>()))
        previous->show();
    QMainWindow::closeEvent(event);
}

}  // namespace Scandor
