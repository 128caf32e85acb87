/*
 * Turns the line drawn with the polyline tool into the reference line of the assisted trajectory,
 * then has the trajectory build the grid from the four size boxes. Lengths are computed in metres
 * and converted to the display unit only at the boxes. In line mode syncTimer copies the tool's
 * selected vertex into the distance and angle controls, and their slots write edits back to the
 * tool. takeReferenceLine reads the last object of the scene's manager, so whatever adds objects
 * must leave the reference line at the end. Closing goes through closeEvent, which decides what is
 * saved.
 */
#include "AssistedProjectWindow.h"

#include "ui_AssistedProjectWindow.h"

#include "LayersWidget.h"
#include "RadarProgrammingDialog.h"
#include "ScandorProjectWriter.h"
#include "WaitCursor.h"

#include <CoreRT/Application.h>
#include <CoreRT/AssistedTrajectory.h>
#include <CoreRT/CartographyManager.h>
#include <CoreRT/Distance.h>
#include <CoreRT/GraphicResources.h>
#include <CoreRT/LayerStore.h>
#include <CoreRT/LocaleSettings.h>
#include <CoreRT/ProjectAcquisition.h>
#include <CoreRT/SceneTomography.h>
#include <CoreRT/ToolBarLabels.h>
#include <CoreRT/TouchButton.h>

#include <Framework/Cad/CadEngine.h>
#include <Framework/Cad/CadToolPolyLine.h>
#include <Framework/Objects/VObjectManager.h>
#include <Framework/Objects/VPolyLine.h>
#include <Framework/QtFwk/GLGraphicsView.h>

#include <QActionGroup>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QShowEvent>
#include <QTimer>
#include <QCoreApplication>
#include <QDir>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QToolBar>
#include <QVBoxLayout>

#include <cmath>
#include <iostream>
#include <limits>

namespace {

const char assistedRectKey[] = "UserInterface/AssistedProjectWindow/rect";
constexpr double assistedPi = 3.141592653589793;

// Falls back to metres when no Application exists, so the conversions below work without one.
CoreRT::Distance assistedDisplayUnit()
{
    CoreRT::Application* application = CoreRT::Application::_sharedThis;
    return application ? application->localeSettings().distanceUnits() : CoreRT::Distance::meters();
}

double assistedToMetres(double value) { return assistedDisplayUnit().asBaseUnits(value); }
// Divides by the size of one display unit: with feet, 3.048 m / 0.3048 gives 10.
double assistedFromMetres(double metres) { return metres / assistedDisplayUnit().asBaseUnits(1.0); }

// Counter-clockwise from +x, degrees, within [-180, 180].
double assistedHeading(const glm::dvec3& v) { return std::atan2(v.y, v.x) * 180.0 / assistedPi; }

// Turn from a to b in degrees, positive counter-clockwise, seen in the xy plane; z is ignored.
double assistedSignedAngle(const glm::dvec3& a, const glm::dvec3& b)
{
    double angle = (std::atan2(b.y, b.x) - std::atan2(a.y, a.x));
    // Two atan2 results differ by less than a full turn either way or by exactly one, so a single
    // correction is enough. From heading 170 to heading -170 the raw difference is -340, which
    // becomes a turn of +20.
    if (angle > assistedPi)
        angle -= 2.0 * assistedPi;
    else if (angle < -assistedPi)
        angle += 2.0 * assistedPi;
    return angle * 180.0 / assistedPi;
}

void assistedAddTouchButton(CoreRT::Scene* scene, const char* name, const char* idle, const char* plus,
                            const char* minus)
{
    auto* button = new CoreRT::TouchButton(96, true, 0.2);
    button->setIdleImage(QImage(QString::fromLatin1(idle)));
    button->setPlusImage(QImage(QString::fromLatin1(plus)));
    button->setMinusImage(QImage(QString::fromLatin1(minus)));
    scene->addGraphicsItem(name, button);
    // Compared as std::string because == on two char pointers would compare addresses. These
    // connects are resolved by name at run time: renaming a signal or slot still compiles but
    // leaves the button without effect.
    if (std::string(name) == "ResetZoom")
        QObject::connect(button, SIGNAL(clicked()), scene, SLOT(onZoomReset()));
    else
        QObject::connect(button, SIGNAL(valueChanged(double)), scene, SLOT(updateZoom(double)));
}

const OpenGL::Color assistedReferenceRed(1.0f, 0.0f, 0.0f, 1.0f);

}  // namespace

AssistedProjectWindow::AssistedProjectWindow(CoreRT::ProjectAcquisition* project_, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowMaximizeButtonHint), project(project_),
      _form(std::make_unique<Ui::AssistedProjectWindow>())
{
    // setupUi also connects the on_<object>_<signal> slots by name, so from here on a change to a
    // form widget can already call them, although scene and trajectory are still null.
    _form->setupUi(this);
    setWindowModality(Qt::ApplicationModal);
    _form->splitter->setStretchFactor(0, 1);

    createLayersPanel();

    refreshTimer = new QTimer(this);
    // The timer can fire only once an event loop runs, so starting it before the scene exists does
    // no harm as long as the constructor opens no dialog before createMapView.
    connect(refreshTimer, &QTimer::timeout, this, &AssistedProjectWindow::refresh);
    refreshTimer->start(200);

    initGridDefaults();
    applyGridDefaults();

    // Created before createToolBar, which connects it.
    syncTimer = new QTimer(this);

    // The tool bar makes one button per CAD tool of the scene's engine, so the map view and its
    // tools must come first.
    createMapView();
    createToolBar();

    _graphicResources.take(
        (QCoreApplication::applicationDirPath() + QStringLiteral("/Resources/")).toStdString());
    scene->postInitialization();
    scene->setRadarVisible(false);

    trajectory = project->enableAssistedTrajectoryManager();
    trajectory->setObjectManager(scene->getObjectManager());

    restoreWindowGeometry();
    showDrawPrompt();
    // The line has to be in the object manager before the button is toggled: switching to grid
    // mode takes it from there, measures it and builds the first grid from it.
    createDefaultReferenceLine();
    _form->toolButtonDone->toggle();
    // The slots restart this timer with a plain start(), which reuses the interval set here.
    syncTimer->setInterval(100);
}

// Defined here, where Ui::AssistedProjectWindow is a complete type; the unique_ptr to it could not
// be destroyed from the header.
AssistedProjectWindow::~AssistedProjectWindow() = default;

void AssistedProjectWindow::initGridDefaults()
{
    // Values are in the unit itself, not in metres: yards share the metre numbers, feet get
    // rounder ones. A unit that matches none of the three gets no entry.
    for (const CoreRT::Distance& unit : CoreRT::Distance::all()) {
        if (unit.equals(CoreRT::Distance::meters()) || unit.equals(CoreRT::Distance::yards()))
            gridDefaults[unit.symbol()] = GridDefaults{100.0, 10.0, 5.0};
        else if (unit.equals(CoreRT::Distance::feet()))
            gridDefaults[unit.symbol()] = GridDefaults{500.0, 50.0, 10.0};
    }
}

void AssistedProjectWindow::applyGridDefaults()
{
    const CoreRT::Distance unit = assistedDisplayUnit();
    // operator[] yields an all-zero entry for a unit without defaults; setBox then raises each
    // value to the box's minimum.
    const GridDefaults defaults = gridDefaults[unit.symbol()];
    const QString suffix = QStringLiteral(" ") + QString::fromStdString(unit.symbol());
    const double infinity = std::numeric_limits<double>::infinity();

    _form->doubleSpinBoxDistance->setRange(0.0, infinity);
    _form->doubleSpinBoxDistance->setSuffix(suffix);

    const auto setBox = [&](QDoubleSpinBox* box, double minimum, double value) {
        // Without the blocker, setRange or setValue could emit valueChanged and run rebuildGrid,
        // which needs the trajectory and scene that the constructor creates later.
        const QSignalBlocker blocker(box);
        box->setRange(minimum, infinity);
        box->setSuffix(suffix);
        box->setValue(value);
    };
    setBox(_form->doubleSpinBoxLength, 1.0, defaults.length);
    setBox(_form->doubleSpinBoxWidth, 1.0, defaults.width);
    // The steps start above zero because rebuildGrid divides by them.
    setBox(_form->doubleSpinBoxTStep, 0.01, defaults.step);
    setBox(_form->doubleSpinBoxLStep, 0.01, defaults.step);
}

void AssistedProjectWindow::createLayersPanel()
{
    auto* layout = new QVBoxLayout(_form->frameLayers);
    layout->setContentsMargins(0, 0, 0, 0);
    layersWidget = new Scandor::LayersWidget(_form->frameLayers, project);
    layout->addWidget(layersWidget);
    connect(layersWidget, &Scandor::LayersWidget::layerAdded, this, &AssistedProjectWindow::onLayerAdded);
}

void AssistedProjectWindow::createMapView()
{
    auto* view = new QtFwk::GLGraphicsView(_form->frameGraphicsView, true);
    scene = new CoreRT::SceneTomography(view);
    view->setScene(scene);
    assistedAddTouchButton(scene, "ResetZoom", ":/Icons/Pie_Reset.png", ":/Icons/Pie_Reset.png",
                           ":/Icons/Pie_Reset.png");
    assistedAddTouchButton(scene, "ZoomButton", ":/Icons/Pie_Zoom0.png", ":/Icons/Pie_Zoom_Plus.png",
                           ":/Icons/Pie_Zoom_Minus.png");
    auto* layout = new QVBoxLayout(_form->frameGraphicsView);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view);
    // After the view's own resize handling has given the renderer its new
    // size, hence queued.
    refitTimer = new QTimer(this);
    // Restarting a pending single-shot timer replaces its timeout, so a burst of resizes ends in
    // one fit.
    refitTimer->setSingleShot(true);
    refitTimer->setInterval(0);
    connect(refitTimer, &QTimer::timeout, this, [this] {
        if (scene->isMovedByHand())
            return;
        scene->fitToContents();
        redrawScene();
    });
    // Resizes arrive at the viewport, not at this dialog; eventFilter turns them into a start of
    // refitTimer.
    view->viewport()->installEventFilter(this);

    CadEngine* engine = scene->getCadEngine();
    engine->setDefaultSettings();
    engine->addTool(new CadToolPolyLine());
    scene->setProject(project);
}

void AssistedProjectWindow::createToolBar()
{
    auto* layout = new QVBoxLayout(_form->frameToolbar);
    toolBar = new QToolBar(_form->frameToolbar);
    // The group is exclusive: checking one tool unchecks the others, Pan included.
    auto* group = new QActionGroup(toolBar);

    QAction* pan = new QAction(QIcon(QStringLiteral(":/Icons/CAD_Pointer.png")), tr("Pan"), toolBar);
    // -1 stands for "no tool". onSelectCadTool passes it to the engine as the id, and onLayerAdded
    // finds Pan by it.
    pan->setData(-1);
    pan->setCheckable(true);
    pan->setChecked(true);
    // Pan must stay the first action: enterGridMode picks it by index 0.
    toolBar->addAction(pan);
    toolBar->addSeparator();
    group->addAction(pan);

    for (const auto& entry : scene->getCadEngine()->tools()) {
        const QString name = QString::fromStdString(entry.second->name());
        QAction* action = new QAction(QIcon(QStringLiteral(":/Icons/CAD_%1.png").arg(name)), name, toolBar);
        // The engine's tool id travels in the action's data; polyLineAction and onSelectCadTool
        // match on it.
        action->setData(static_cast<int>(entry.first));
        action->setCheckable(entry.second->canCollectPoints());
        toolBar->addAction(action);
        group->addAction(action);
    }

    CoreRT::showTextWhereIconIsMissing(toolBar);
    // actionTriggered follows trigger() or a click but not setChecked(), so code that changes
    // tools must call trigger() to reach the engine.
    connect(toolBar, &QToolBar::actionTriggered, this, &AssistedProjectWindow::onSelectCadTool);
    connect(syncTimer, &QTimer::timeout, this, &AssistedProjectWindow::sync);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(toolBar);
    _form->frameReferenceLine->setEnabled(false);
}

void AssistedProjectWindow::restoreWindowGeometry()
{
    const QVariant rect = QSettings().value(QLatin1String(assistedRectKey));
    // Without a stored geometry the size from the form stays.
    if (rect.isValid())
        restoreGeometry(rect.toByteArray());
}

void AssistedProjectWindow::saveWindowGeometry()
{
    QSettings().setValue(QLatin1String(assistedRectKey), saveGeometry());
}

void AssistedProjectWindow::showDrawPrompt()
{
    _form->splitter->setStretchFactor(0, 1);
    _form->labelScanCountValue->setText(QStringLiteral("0"));
    _form->labelMessage->setText(tr("Draw the Reference Line"));
}

CadToolPolyLine* AssistedProjectWindow::polyLineTool() const
{
    // May be null, so callers test it before use.
    return scene->getCadEngine()->findTool<CadToolPolyLine>();
}

QAction* AssistedProjectWindow::polyLineAction() const
{
    const CadToolPolyLine* tool = polyLineTool();
    if (!tool)
        return nullptr;
    // A separator has no data and reads as 0, so without the separator test it could pass for a
    // tool with id 0.
    for (QAction* action : toolBar->actions())
        if (!action->isSeparator() && action->data().toInt() == static_cast<int>(tool->id()))
            return action;
    return nullptr;
}

bool AssistedProjectWindow::projectHasMapLayers() const
{
    const CoreRT::CartographyManager* cartography = project->cartographyManager();
    const CoreRT::LayerStore* store = project->layerStore();
    return (cartography && !cartography->layers().empty()) || (store && !store->layers().empty());
}

void AssistedProjectWindow::redrawScene() { scene->invalidate(QRectF(), QGraphicsScene::AllLayers); }

// ---------------------------------------------------------------------------
// Modes, start and close

void AssistedProjectWindow::on_toolButtonDone_toggled(bool on)
{
    // The sync timer runs only while the line can be edited. Stopped first, it cannot overwrite
    // the button states that grid mode sets.
    if (on) {
        syncTimer->stop();
        // On refusal enterGridMode has already unchecked the button, which ran this slot again
        // with false and set up line mode. Going on would put the grid texts over it.
        if (!enterGridMode())
            return;
        _form->labelMessage->setText(tr("Set values for the Reference Grid"));
        _form->toolButtonDone->setIcon(QIcon(QStringLiteral(":/Icons/edit_line.png")));
        _form->toolButtonDone->setToolTip(tr("Edit reference line"));
    } else {
        syncTimer->start();
        enterLineMode();
        _form->labelMessage->setText(tr("Draw the Reference Line"));
        _form->toolButtonDone->setIcon(QIcon(QStringLiteral(":/Icons/edit_grid.png")));
        _form->toolButtonDone->setToolTip(tr("Edit grid"));
    }
}

bool AssistedProjectWindow::writeDescriptionFile()
{
    const std::wstring path = project->folder() + L"/" + project->name() + L".svy";
    Scandor::ScandorProjectWriter writer;
    // False means that the user has already been told; both callers then leave the window open.
    if (writer.write(project, path))
        return true;
    QMessageBox::critical(this, QString(),
                          tr("An error occurred saving project description file.\n%1")
                              .arg(QString::fromStdWString(writer.lastError())));
    return false;
}

void AssistedProjectWindow::on_toolButtonOk_clicked()
{
    // The file is written before the radar is programmed. If the programming dialog is cancelled,
    // the file remains and this window stays open, so the grid can be changed and the button
    // pressed again.
    if (!writeDescriptionFile())
        return;
    Scandor::RadarProgrammingDialog programming(project, this);
    if (programming.exec() != QDialog::Accepted)
        return;
    saveWindowGeometry();
    accept();
}

// Goes through close() rather than reject(), so that closeEvent can ask its questions.
void AssistedProjectWindow::on_toolButtonCancel_clicked() { close(); }

void AssistedProjectWindow::closeEvent(QCloseEvent* event)
{
    // An empty trajectory leaves nothing to save, so the choice is only to leave or to stay.
    // Ignoring the event keeps the window open.
    if (trajectory->isEmpty()) {
        const auto answer = QMessageBox::warning(
            this, tr("Confirm"),
            tr("The assisted project has no reference line and could not be saved.\nDo you want to leave?"),
            QMessageBox::Yes | QMessageBox::No);
        if (answer != QMessageBox::Yes) {
            event->ignore();
            return;
        }
        saveWindowGeometry();
        reject();
        return;
    }

    QMessageBox box(QMessageBox::Warning, tr("Confirm"),
                    tr("Do you want to save the changes you made to survey '%1'?")
                        .arg(QString::fromStdWString(project->name())),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, this);
    box.button(QMessageBox::Discard)->setText(tr("Don't save"));
    const int answer = box.exec();
    if (answer == QMessageBox::Cancel || (answer != QMessageBox::Save && answer != QMessageBox::Discard)) {
        event->ignore();
        return;
    }
    if (answer == QMessageBox::Discard) {
        saveWindowGeometry();
        reject();
        return;
    }

    const QString folder = QString::fromStdWString(project->folder());
    // A failed save keeps the window open with its grid, so that nothing
    // prepared is lost.
    if (!QDir().mkpath(folder + QStringLiteral("/Data"))) {
        QMessageBox::critical(this, tr("Error"), tr("Unable to create working folder."), QMessageBox::Ok);
        event->ignore();
        return;
    }
    CoreRT::Application* application = CoreRT::Application::_sharedThis;
    // A radar configuration that cannot be saved is reported on the console only and does not hold
    // up the close, unlike the working folder and the description file.
    if (!application ||
        !application->saveRadarConfiguration((folder + QStringLiteral("/Data/")).toStdWString(),
                                             project->getRadarConfiguration(), true))
        std::cout << "Error saving config file" << std::endl;
    if (!writeDescriptionFile()) {
        event->ignore();
        return;
    }
    saveWindowGeometry();
    // Rejected even after a successful save: Accepted is kept for a survey whose radar has been
    // programmed.
    reject();
}

// Spontaneous shows come from the window system, such as restoring a minimised window; fitting
// then would undo the user's zoom.
void AssistedProjectWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The grid was fitted while the map view had no size yet: fit it again
    // once the view has its own.
    if (!event->spontaneous())
        QTimer::singleShot(0, this, [this] {
            scene->fitToContents();
            redrawScene();
        });
}

bool AssistedProjectWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Resizes before the window is visible are left to the fit in showEvent. The event is only
    // observed here and goes on to the view.
    if (event->type() == QEvent::Resize && refitTimer && isVisible())
        refitTimer->start();
    return QDialog::eventFilter(watched, event);
}

void AssistedProjectWindow::keyPressEvent(QKeyEvent* event)
{
    // Escape asks the closing questions too instead of dropping the grid.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        close();
        return;
    }
    QDialog::keyPressEvent(event);
}

// ---------------------------------------------------------------------------
// Map and tools

void AssistedProjectWindow::onSelectCadTool(QAction* action)
{
    CadEngine* engine = scene->getCadEngine();
    if (!engine)
        return;
    // The timer restarts only if the polyline tool was chosen. The single sync() before the switch
    // brings selectedVertex and the controls up to date for the case where no further tick
    // follows.
    syncTimer->stop();
    sync();
    const int id = action->data().toInt();
    CadToolPolyLine* tool = polyLineTool();
    if (tool && id == static_cast<int>(tool->id()))
        syncTimer->start();
    // Overrides what sync() has just set from the tool's point count: an existing reference line
    // is enough to go to the grid, even if the tool holds no points. While the polyline tool is
    // active, the next tick applies the point count again.
    _form->toolButtonDone->setEnabled(referenceLine != nullptr);
    _form->frameReferenceLine->setEnabled(false);
    engine->activateTool(id);
    // Pan's id of -1 selects no tool, which also disables the clear button.
    const CadTool* chosen = id >= 0 ? engine->getTool(id) : nullptr;
    _form->toolButtonClearLine->setEnabled(chosen && tool && tool->pointCount() > 0);
    redrawScene();
}

void AssistedProjectWindow::onLayerAdded(bool firstLayer)
{
    CadToolPolyLine* tool = polyLineTool();
    // The first layer discards the line and the grid, and no default line replaces them. Later
    // layers keep what has been drawn.
    if (firstLayer) {
        if (tool)
            tool->reset();
        scene->getObjectManager()->removeAllObjects();
        trajectory->reset();
        referenceLine.reset();
        scene->fitToContents();
    }
    if (QAction* action = polyLineAction())
        action->setEnabled(true);
    // Triggering Pan runs onSelectCadTool, which stops the sync timer. Drawing resumes when the
    // user picks the polyline tool, enabled just above.
    for (QAction* action : toolBar->actions())
        if (!action->isSeparator() && action->data().toInt() == -1) {
            action->trigger();
            break;
        }
    _form->groupBoxGridSettings->setEnabled(false);
    _form->toolButtonOk->setEnabled(false);
    {
        // Unblocked, unchecking would call enterLineMode and activate the polyline tool in place
        // of the Pan just selected.
        const QSignalBlocker blocker(_form->toolButtonDone);
        _form->toolButtonDone->setChecked(false);
    }
    _form->labelMessage->setText(tr("Draw the Reference Line"));
    redrawScene();
}

void AssistedProjectWindow::refresh()
{
    // Runs on each tick of refreshTimer, five times a second, in both modes.
    project->updateSRS();
    redrawScene();
}

// ---------------------------------------------------------------------------
// Reference line

void AssistedProjectWindow::createDefaultReferenceLine()
{
    // The line starts at the origin and runs along +x for the length in the box: 500 ft gives the
    // end point (152.4, 0, 0) in metres. The flip is left off here; takeReferenceLine applies the
    // check box on entry to grid mode.
    const double length = assistedToMetres(_form->doubleSpinBoxLength->value());
    referenceLine = VPolyLine::New({glm::dvec3(0.0), glm::dvec3(length, 0.0, 0.0)});
    referenceLine->setColor(assistedReferenceRed);
    scene->getObjectManager()->addObject(referenceLine);
    scene->fitToContents();
    trajectory->setReferenceLine(referenceLine, false);
}

void AssistedProjectWindow::enterLineMode()
{
    VObjectManager* manager = scene->getObjectManager();
    // Clears the grid lines along with the reference line, which survives through the shared
    // pointer and is put back alone, selected and set as the tool's target.
    manager->removeAllObjects();
    if (referenceLine) {
        manager->addObject(referenceLine);
        manager->selectObject(referenceLine->id());
    }
    trajectory->reset();
    CadToolPolyLine* tool = polyLineTool();
    if (tool && referenceLine)
        tool->setTarget(static_cast<int>(referenceLine->id()));
    if (QAction* action = polyLineAction()) {
        action->setEnabled(true);
        // setChecked only updates the button. trigger() then reaches onSelectCadTool, which
        // activates the tool and starts the sync timer; an already checked action of an exclusive
        // group stays checked.
        action->setChecked(true);
        action->trigger();
    }
    _form->groupBoxGridSettings->setEnabled(false);
    _form->toolButtonOk->setEnabled(false);
    redrawScene();
}

void AssistedProjectWindow::takeReferenceLine()
{
    // The last object counts as the reference line: in line mode the line stands there, and
    // rebuildGrid moves it behind the grid lines for the same reason. With no objects, the
    // previous line and the trajectory are left as they are.
    const auto& objects = scene->getObjectManager()->getObjects();
    if (objects.empty())
        return;
    referenceLine = objects.back();
    referenceLine->setColor(assistedReferenceRed);
    trajectory->setReferenceLine(referenceLine, _form->checkBoxFlipped->isChecked());
}

void AssistedProjectWindow::updateLengthFromLine()
{
    if (!referenceLine)
        return;
    const std::vector<glm::dvec3> points = referenceLine->getPoints();
    // Sums the segments, not the distance between the ends: (0,0), (30,40), (30,100) gives 50 + 60
    // = 110 m.
    double metres = 0.0;
    for (size_t i = 1; i < points.size(); ++i) {
        const glm::dvec3 d = points[i] - points[i - 1];
        metres += std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    }
    // Blocked because the box's slot would rebuild the grid at once, ahead of enterGridMode's own
    // call. The box rounds to its decimals and does not go below its minimum, and rebuildGrid
    // reads the length back from it.
    const QSignalBlocker blocker(_form->doubleSpinBoxLength);
    _form->doubleSpinBoxLength->setValue(assistedFromMetres(metres));
}

void AssistedProjectWindow::sync()
{
    const CadToolPolyLine* tool = polyLineTool();
    selectedVertex = tool ? tool->selectedIndex() : -1;
    _form->frameReferenceLine->setEnabled(selectedVertex >= 0);
    // Distance and angle describe the segment that ends at the selected vertex. Vertex 0 has none,
    // so these controls stay disabled for it.
    const bool segment = selectedVertex > 0;
    for (QWidget* widget : std::initializer_list<QWidget*>{_form->labelDistance, _form->doubleSpinBoxDistance,
                                                            _form->labelAngle, _form->dialAngle,
                                                            _form->doubleSpinBoxAngle})
        widget->setEnabled(segment);
    const bool hasPoints = tool && tool->pointCount() > 0;
    _form->toolButtonDone->setEnabled(hasPoints);
    _form->toolButtonClearLine->setEnabled(hasPoints);
    updateDistanceBox();
    updateDirectionControls();
}

void AssistedProjectWindow::updateDistanceBox()
{
    const CadToolPolyLine* tool = polyLineTool();
    double value = 0.0;
    if (tool && selectedVertex > 0 && selectedVertex < tool->pointCount()) {
        const glm::dvec3 d = tool->points()[selectedVertex] - tool->points()[selectedVertex - 1];
        value = assistedFromMetres(std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z));
    }
    // Blocked so that showing a value does not count as typing one: the slot would move the vertex
    // to the rounded distance at each tick.
    const QSignalBlocker blocker(_form->doubleSpinBoxDistance);
    _form->doubleSpinBoxDistance->setValue(value);
}

void AssistedProjectWindow::updateDirectionControls()
{
    const CadToolPolyLine* tool = polyLineTool();
    const int k = selectedVertex;
    double turn = 0.0;
    if (tool && k >= 1 && k < tool->pointCount()) {
        const std::vector<glm::dvec3>& p = tool->points();
        // The first segment shows its heading from +x, later ones their turn relative to the
        // segment before, so 0 means straight on.
        if (k == 1)
            turn = assistedHeading(p[1] - p[0]);
        else
            turn = assistedSignedAngle(p[k - 1] - p[k - 2], p[k] - p[k - 1]);
    }
    const QSignalBlocker dialBlocker(_form->dialAngle);
    const QSignalBlocker boxBlocker(_form->doubleSpinBoxAngle);
    // The dial runs against the angle, with 0 degrees at 270: a turn of 90 gives 180, and -90
    // gives 360, which wraps to 0. The box shows the same turn from 0 up to 360, so -90 reads 270.
    _form->dialAngle->setValue(static_cast<int>(std::fmod(270.0 - turn, 360.0)));
    _form->doubleSpinBoxAngle->setValue(std::fmod(360.0 + turn, 360.0));
}

void AssistedProjectWindow::on_doubleSpinBoxDistance_valueChanged(double v)
{
    // Stopping and restarting the timer gives the edit a full interval before sync() reads the
    // tool back into the controls.
    syncTimer->stop();
    CadToolPolyLine* tool = polyLineTool();
    const int k = selectedVertex;
    // A distance of 0 is ignored, since it would collapse the segment and lose its direction.
    if (tool && k > 0 && k < tool->pointCount() && v > 0.0) {
        const glm::dvec3 q = tool->points()[k - 1];
        const glm::dvec3 d = tool->selectedPoint() - q;
        const double length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        // Keeps the direction and changes the length. From (0,0) with the vertex at (30,40), 100 m
        // gives the unit vector (0.6, 0.8) and the point (60,80). Coinciding points have no
        // direction, so the vertex stays on its predecessor.
        const glm::dvec3 u = length > 0.0 ? d / length : glm::dvec3(0.0);
        tool->setPoint(k, q + u * assistedToMetres(v));
    }
    redrawScene();
    syncTimer->start();
}

void AssistedProjectWindow::on_dialAngle_sliderMoved(int value)
{
    syncTimer->stop();
    CadToolPolyLine* tool = polyLineTool();
    const int k = selectedVertex;
    if (tool && k >= 1 && k < tool->pointCount()) {
        const std::vector<glm::dvec3> p = tool->points();
        const glm::dvec3 s = tool->selectedPoint();
        const auto norm = [](const glm::dvec3& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); };
        if (k == 1) {
            const double len = norm(s - p[0]);
            if (len > 0.0) {
                // Inverse of the dial formula in updateDirectionControls: dial 180 is 90 degrees,
                // which puts the vertex at len along +y from the first point.
                const double a = (270.0 - value) * assistedPi / 180.0;
                tool->setPoint(1, p[0] + len * glm::dvec3(std::cos(a), std::sin(a), 0.0));
            }
        } else {
            const double len = norm(p[k - 1] - s);
            const glm::dvec3 w = p[k - 1] - p[k - 2];
            if (len > 0.0 && norm(w) > 0.0) {
                // The dial holds a turn, so the previous segment's heading is added: after a
                // segment heading 90, dial 270 means turn 0 and the new heading is 90 again. A
                // previous segment of zero length has no heading and is skipped.
                const double a = ((270.0 - value) + assistedHeading(w)) * assistedPi / 180.0;
                // The z offset is 0, so the vertex takes its predecessor's height while the full
                // length is kept.
                tool->setPoint(k, p[k - 1] + len * glm::dvec3(std::cos(a), std::sin(a), 0.0));
            }
        }
    }
    {
        const QSignalBlocker blocker(_form->doubleSpinBoxAngle);
        // 630 is 270 + 360, which gives the same angle as updateDirectionControls: dial 270 shows
        // 0, dial 300 shows 330. Blocked because the box's slot would call this one again.
        _form->doubleSpinBoxAngle->setValue(((630 - value) % 360 + 360) % 360);
    }
    redrawScene();
    syncTimer->start();
}

void AssistedProjectWindow::on_doubleSpinBoxAngle_valueChanged(double value)
{
    const int angle = static_cast<int>(value);
    // Drops the fraction, then converts to the dial scale: 45.7 becomes 45, dial 225, which the
    // slot reads back as 270 - 225 = 45. The dial itself moves at the next sync().
    on_dialAngle_sliderMoved(((630 - angle) % 360 + 360) % 360);
}

void AssistedProjectWindow::on_toolButtonClearLine_clicked()
{
    syncTimer->stop();
    // Only the tool is emptied; referenceLine is not cleared here. Once the tool has no points,
    // the next sync() disables the Done button.
    if (CadToolPolyLine* tool = polyLineTool())
        tool->reset();
    redrawScene();
    syncTimer->start();
}

// ---------------------------------------------------------------------------
// Grid

bool AssistedProjectWindow::rebuildGrid()
{
    const double length = assistedToMetres(_form->doubleSpinBoxLength->value());
    const double width = assistedToMetres(_form->doubleSpinBoxWidth->value());
    const double tStep = assistedToMetres(_form->doubleSpinBoxTStep->value());
    const double lStep = assistedToMetres(_form->doubleSpinBoxLStep->value());
    // An estimate for the warning only; the label shows the count that updateGrid returns. The
    // metre defaults give 100/5 + 10/5 = 22. Exactly 300 passes without a question.
    const double expected = std::trunc(length / tStep) + std::trunc(width / lStep);
    if (expected > scanWarningLimit) {
        QMessageBox box(QMessageBox::Warning, tr("Warning"),
                        tr("Current grid settings would lead to more than %1 scans. It is highly discouraged to "
                           "proceed.")
                            .arg(QString::number(expected, 'f', 0)),
                        QMessageBox::NoButton, this);
        QPushButton* proceed = box.addButton(tr("Proceed"), QMessageBox::AcceptRole);
        box.addButton(tr("Cancel"), QMessageBox::RejectRole);
        box.setDefaultButton(proceed);
        box.exec();
        // Anything but Proceed is a refusal, closing the box included. The trajectory keeps its
        // earlier grid and the boxes keep their values; only enterGridMode acts on the false.
        if (box.clickedButton() != proceed)
            return false;
    }
    int count = 0;
    {
        // The scope ends the wait cursor as soon as the grid is built, before the label and the
        // view are updated.
        const Scandor::WaitCursor wait;
        count = trajectory->updateGrid(width, length, tStep, lStep);
        // The trajectory puts the reference line first and the manager keeps
        // one copy of a figure: move it behind the grid lines, where the
        // flip's takeReferenceLine looks for it.
        if (referenceLine) {
            VObjectManager* manager = scene->getObjectManager();
            manager->removeObject(referenceLine->id());
            manager->addObject(referenceLine);
        }
    }
    _form->labelScanCountValue->setText(QString::number(count));
    scene->fitToContents();
    redrawScene();
    return true;
}

bool AssistedProjectWindow::enterGridMode()
{
    CadEngine* engine = scene->getCadEngine();
    CadToolPolyLine* tool = polyLineTool();
    const bool polyLineActive = tool && engine->tool() == tool;
    // Confirming comes before takeReferenceLine, so that a line still being edited is finished
    // when it is read.
    if (polyLineActive)
        tool->confirm();
    takeReferenceLine();
    updateLengthFromLine();
    if (!rebuildGrid()) {
        // Unchecking the button runs on_toolButtonDone_toggled(false), which restores line mode
        // before this returns.
        _form->toolButtonDone->toggle();
        return false;
    }
    _form->groupBoxGridSettings->setEnabled(true);
    _form->toolButtonOk->setEnabled(true);
    // In grid mode the line is not editable: its tool is disabled, and Pan takes over if the
    // polyline tool was active.
    if (QAction* action = polyLineAction())
        action->setEnabled(false);
    if (polyLineActive) {
        QAction* pan = toolBar->actions().value(0);
        if (pan) {
            pan->setChecked(true);
            pan->trigger();
        }
    }
    _form->toolButtonClearLine->setEnabled(false);
    return true;
}

void AssistedProjectWindow::on_doubleSpinBoxLength_valueChanged(double) { rebuildGrid(); }
void AssistedProjectWindow::on_doubleSpinBoxWidth_valueChanged(double) { rebuildGrid(); }
void AssistedProjectWindow::on_doubleSpinBoxTStep_valueChanged(double) { rebuildGrid(); }
void AssistedProjectWindow::on_doubleSpinBoxLStep_valueChanged(double) { rebuildGrid(); }

void AssistedProjectWindow::on_checkBoxFlipped_toggled(bool)
{
    // Hands the line to the trajectory again with the new flip state; the rebuild alone would not
    // pass it on.
    takeReferenceLine();
    rebuildGrid();
}

void AssistedProjectWindow::on_toolButtonEditReset_clicked()
{
    trajectory->reset();
    scene->getObjectManager()->removeAllObjects();
    scene->getCadEngine()->clear();
    referenceLine.reset();
    redrawScene();
    syncTimer->stop();

    _form->groupBoxGridSettings->setEnabled(false);
    _form->toolButtonOk->setEnabled(false);
    if (QAction* action = polyLineAction())
        action->setEnabled(true);
    _form->labelScanCountValue->setText(QStringLiteral("0"));
    {
        // Blocked so that unchecking does not enter line mode here; that is decided below, after
        // the prompt is reset.
        const QSignalBlocker blocker(_form->toolButtonDone);
        _form->toolButtonDone->setChecked(false);
        _form->toolButtonDone->setEnabled(false);
    }
    showDrawPrompt();
    // Without map layers the default line comes back and line mode restarts the sync timer. With
    // layers the map stays empty until the user picks the polyline tool, and sync() enables Done
    // once there are points.
    if (!projectHasMapLayers()) {
        createDefaultReferenceLine();
        enterLineMode();
    }
}
