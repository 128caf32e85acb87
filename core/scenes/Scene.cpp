/*
 * Draws an OpenGL view as the background of a Qt graphics scene and turns pointer, zoom and
 * acquisition events into camera moves, data resets and repaints. A paint runs drawBackground,
 * which holds _lock, sets projection and camera and calls the hooks for grid, data, markers and
 * targets; these are empty here and filled in by derived scenes such as SceneBScan. Pointer
 * handlers feed the CAD engine while it is enabled and otherwise the camera, then ask for a
 * repaint. The _data object is not created here and can be null, so it is tested before use.
 */
#include <CoreRT/Scene.h>

#include <CoreRT/CartesianAxes.h>
#include <CoreRT/ColorMap.h>
#include <CoreRT/GraphicResources.h>
#include <CoreRT/MarkerManager.h>
#include <CoreRT/Scan.h>
#include <CoreRT/TouchButton.h>

#include <Framework/Cad/CadEngine.h>
#include <Framework/Objects/VObjectManager.h>
#include <Framework/OpenGL/Camera.h>
#include <Framework/OpenGL/Color.h>
#include <Framework/OpenGL/Renderer.h>
#include <Framework/QtFwk/GraphicsItem.h>
#include <Framework/QtFwk/UIMCommand.h>

#include <QPainter>
#include <QThread>

#include <GL/gl.h>

#include <algorithm>
#include <vector>

namespace CoreRT {

// The constructor takes the current value and counts up, so the first scene gets 0 and the number
// of a destroyed scene is not handed out again.
unsigned int Scene::idPool = 0;

namespace {

OpenGL::Color backgroundTop() { return OpenGL::Color::fromBytes(195, 205, 239, 255); }
OpenGL::Color backgroundBottom() { return OpenGL::Color::fromBytes(111, 142, 215, 255); }

}  // namespace

// Members are built in the order the class declares them, not in the order of this list. The CAD
// engine is given the object manager's pointer, so the manager has to be declared before it.
Scene::Scene(QtFwk::GLGraphicsView* view)
    : QtFwk::GLGraphicsScene(view),
      _id(idPool++),
      _objectManager(new VObjectManager(renderer())),
      _cadEngine(new CadEngine(_objectManager.get())),
      _axes(new CartesianAxes),
      _camera(new OpenGL::Camera)
{
}

Scene::~Scene()
{
    // Deleting an item takes it out of the Qt scene too.
    for (auto& entry : _items)
        delete entry.second;
    _items.clear();
    _camera.reset();
    _axes.reset();
    // The engine holds on to objects of the manager it was built with, so it goes first.
    _cadEngine.reset();
    _objectManager.reset();
}

// The scene owns an item registered here: the destructor deletes it, so nobody else may delete it
// while it is listed. A null item changes nothing.
void Scene::addGraphicsItem(const std::string& name, QtFwk::GraphicsItem* item)
{
    if (!item)
        return;
    _items[name] = item;
    // Qt warns when an item is added to the scene it is already in.
    if (item->scene() != this)
        addItem(item);
}

QtFwk::GraphicsItem* Scene::graphicsItem(const std::string& name) const
{
    const auto it = _items.find(name);
    return it == _items.end() ? nullptr : it->second;
}

void Scene::postInitialization()
{
    QtFwk::GLGraphicsScene::postInitialization();
    makeCurrent();
    QtFwk::UserInteractionManager* commands = userInteractionManager();
    commands->registerKeyboardCommand(QtFwk::UIMCommand("FitView", "Space", this, &Scene::fitToContents));
    commands->registerKeyboardCommand(QtFwk::UIMCommand("WireFrame", "W", this, &Scene::setWireframeRendering));
    // drawBackground sets the same two colours again at each paint, so a change made only here
    // does not show.
    renderer()->setClearColor(backgroundTop(), backgroundBottom());
    renderer()->setFont(&GraphicResources::fonts);
    _axes->setFonts(&GraphicResources::fonts, 12.0f);
}

void Scene::updateDrawables() {}

void Scene::drawBackground(QPainter* painter, const QRectF&)
{
    // Held for the whole paint, because the acquisition handlers change the data under the same
    // lock, possibly from another thread.
    Locker locker(_lock);
    makeCurrent();
    painter->beginNativePainting();

    OpenGL::Renderer* r = renderer();
    r->setClearColor(OpenGL::Color(195.0f / 255.0f, 205.0f / 255.0f, 239.0f / 255.0f, 1.0f),
                     OpenGL::Color(111.0f / 255.0f, 142.0f / 255.0f, 215.0f / 255.0f, 1.0f));
    r->clearBackground();
    r->setOrthographicProjection();
    r->setModelView(_camera->matrix());

    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(1.0f, 1.0f, 1.0f, 0.2f);
    drawGrid();

    if (_wireframe)
        glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    drawData();
    drawMarkers();
    drawTargets();
    // Back to filled polygons before the text and the CAD overlay, which wireframe mode leaves
    // alone.
    if (_wireframe)
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);

    r->drawText();
    _cadEngine->draw(r);

    painter->endNativePainting();
}

void Scene::invalidateAll()
{
    // A QGraphicsScene may only be touched from its own thread. Any other thread posts the call to
    // the scene's event loop and returns at once; Qt drops the posted call if the scene is
    // destroyed first. The null rectangle stands for the whole scene.
    if (QThread::currentThread() == thread())
        invalidate(QRectF(), QGraphicsScene::AllLayers);
    else
        QMetaObject::invokeMethod(
            this, [this] { invalidate(QRectF(), QGraphicsScene::AllLayers); }, Qt::QueuedConnection);
}

glm::dvec2 Scene::windowToWorld(const QPointF& window) const
{
    return renderer()->convertWindowTo2D(static_cast<int>(window.x()), static_cast<int>(window.y()), true);
}

void Scene::onMousePressed()
{
    const QtFwk::PointerStatus& status = pointerStatus();
    if (_cadEngine->isEnabled() && (status.pressedButtons & Qt::LeftButton))
        _cadEngine->startRubberBand(glm::dvec3(pointerWorldPosition(), 0.0));
    invalidateAll();
}

void Scene::onMouseReleased()
{
    const QtFwk::PointerStatus& status = pointerStatus();
    if (_cadEngine->isEnabled() && (status.releasedButtons & Qt::LeftButton)) {
        _cadEngine->endRubberBand(glm::dvec3(pointerWorldPosition(), 0.0));
        _cadEngine->executeCommands();
    }
    invalidateAll();
}

void Scene::onMouseMoved()
{
    const QtFwk::PointerStatus& status = pointerStatus();
    // An enabled CAD engine takes over the pointer: a drag then stretches its rubber band and does
    // not pan.
    if (_cadEngine->isEnabled())
        _cadEngine->setCurrentPoint(glm::dvec3(pointerWorldPosition(), 0.0));
    else if (status.pressedButtons & Qt::LeftButton)
        translateScene();
    invalidateAll();
}

void Scene::onMouseWheel()
{
    if (_cadEngine->isEnabled())
        _cadEngine->setCurrentPoint(glm::dvec3(pointerWorldPosition(), 0.0));
    zoomScene();
    invalidateAll();
}

void Scene::onMouseDoubleClick() {}

void Scene::resizeScene(int, int) { adjustWidgets(QRectF()); }

// Lays the touch buttons out row by row, in the scene's stacking order. An empty rectangle, as
// resizeScene passes, stands for the whole scene.
void Scene::adjustWidgets(const QRectF& rect)
{
    const QRectF area = rect.width() > 0.0 && rect.height() > 0.0 ? rect : sceneRect();

    std::vector<TouchButton*> buttons;
    for (QGraphicsItem* item : items(Qt::AscendingOrder))
        if (item->type() == TouchButtonItemType)
            buttons.push_back(static_cast<TouchButton*>(item));
    const int n = static_cast<int>(buttons.size());
    if (n == 0)
        return;

    int size = 96;
    const int height = static_cast<int>(area.height());
    const int needed = static_cast<int>(area.y() + 96.0 * n + 4.0);
    // Shrinks the buttons when a single column of them would not fit in height. With 8 buttons
    // from y = 0, needed is 772; a height of 600 gives 74, and a height of 500 gives 62, raised to
    // 64. Testing needed also keeps a negative area.y() from causing a division by zero.
    if (height < needed && needed > 0)
        size = std::clamp(static_cast<int>(static_cast<double>(height) / needed * 96.0), 64, 96);

    const int width = static_cast<int>(area.width());
    int columns = n;
    // Eight buttons of size 74 take 78 pixels each, so a width of 400 holds 5 columns and they
    // fill two rows. The count stops at 1, which keeps the modulo below valid in an area narrower
    // than a button.
    while (columns > 1 && columns * (size + 4) > width)
        --columns;

    for (int i = 0; i < n; ++i) {
        const int column = i % columns;
        const int row = i / columns;
        buttons[i]->setPos((size + 4) * column, area.y() + (size + 4) * row);
        buttons[i]->setSize(size);
    }
}

void Scene::drawGrid() {}

void Scene::setChannel(int channel)
{
    // What is loaded belongs to the old channel, so it is dropped; neither a reload nor a repaint
    // is asked for here.
    _channel = channel;
    clearData();
}

void Scene::setArray(int array)
{
    _array = array;
    clearData();
}

void Scene::setSubsamplingFactor(unsigned int) {}

void Scene::translateScene()
{
    const QtFwk::PointerStatus& status = pointerStatus();
    const glm::dvec2 current =
        windowToWorld(QPointF(status.windowPosition.x, status.windowPosition.y));
    const glm::dvec2 previous =
        windowToWorld(QPointF(status.previousWindowPosition.x, status.previousWindowPosition.y));
    const glm::dvec2 d = current - previous;
    const glm::dvec3 target = _camera->target();
    // The target moves against the drag, so the contents follow the pointer: a drag from x = 10 to
    // 13 takes a target at 50 to 47.
    _camera->lookAt(glm::dvec3(target.x - d.x, target.y - d.y, target.z));
}

void Scene::zoomScene()
{
    const double f = pointerStatus().zoomFactor;
    // Written as a negation so that NaN is turned away along with zero and negative factors; f is
    // a divisor below.
    if (!(f > 0.0))
        return;
    renderer()->zoomInOut(f);
    const glm::dvec3 t = _camera->target();
    const glm::dvec3 p(pointerWorldPosition(), 0.0);
    // Divides the target's distance from p by f: with t = 10, p = 4 and f = 2 the new target is 7.
    _camera->lookAt(p + (t - p) / f);
}

void Scene::fitToContents() {}

void Scene::fitToBox(const glm::box3& box)
{
    const glm::dvec3 centre = box.center();
    renderer()->fitView(box);
    _camera->lookAt(centre);
    updateDrawables();
}

void Scene::setViewMode(ViewMode mode) { _viewMode = mode; }

void Scene::setGridVisible(bool visible) { _axes->enableGridXY(visible); }

void Scene::setContrastRange(double minimum, double maximum)
{
    if (_data)
        _data->setContrastRange(minimum, maximum);
}

void Scene::setColorMap(const ColorMap& colorMap)
{
    if (_data)
        _data->setColorMap(colorMap);
    invalidateAll();
}

void Scene::setDataType(DataManager::DataType type)
{
    if (_data) {
        _data->setDataType(type);
        // A type without an entry gets the default ViewParameters; find, unlike operator[], adds
        // nothing to the shared map.
        const auto it = GraphicResources::viewParameters.find(type);
        const ViewParameters range = it != GraphicResources::viewParameters.end() ? it->second : ViewParameters();
        _data->setContrastRange(range.minimum, range.maximum);
    }
    clearData();
}

void Scene::onBeginAcquisition()
{
    {
        Locker locker(_lock);
        if (_data) {
            _data->clear();
            _acquiring = true;
        }
    }
    // Called after the lock is released, because an override such as SceneBScan's takes the lock
    // itself.
    updateDrawables();
    invalidateAll();
}

// The closing thread ends the acquisition while the GUI thread may paint.
void Scene::onEndAcquisition()
{
    Locker locker(_lock);
    if (_data) {
        _acquiring = false;
        invalidateAll();
    }
}

void Scene::beginTargetMode(unsigned int mode) { _targetMode = mode; }

void Scene::endTargetMode() { _targetMode = 0; }

void Scene::drawData() {}

void Scene::drawMarkers() {}

void Scene::drawTargets() {}

bool Scene::collectMarker() { return false; }

bool Scene::removeMarker() { return false; }

bool Scene::findMarker() { return false; }

void Scene::loadData() {}

void Scene::clearData()
{
    if (_data)
        _data->clear();
}

void Scene::removeSwath(int)
{
    // Drops all data, whichever swath is named.
    if (_data)
        _data->clear();
}

void Scene::updateData(bool) {}

void Scene::updatePositionRange(double, double) {}

// Moves on to the newest data, then repaints if the view is shown; a hidden view still keeps its
// data up to date. It invalidates directly, so unlike invalidateAll it belongs in the scene's own
// thread.
void Scene::refreshLive(bool shown)
{
    // SceneBScan reads the pair 0, 0 as a request to follow the newest page, not as a range.
    updatePositionRange(0.0, 0.0);
    updateData(true);
    if (shown)
        invalidate(QRectF(), QGraphicsScene::AllLayers);
}

glm::box3 Scene::worldBox() const
{
    const glm::ivec4 viewport = renderer()->viewport();
    const double x = viewport[0];
    const double y = viewport[1];
    const double w = viewport[2];
    const double h = viewport[3];
    glm::box3 box;
    // All four corners are converted, because a projection that flips or turns an axis can put any
    // of them at the minimum or maximum.
    for (const glm::dvec2& corner : {glm::dvec2(x, y), glm::dvec2(x + w, y), glm::dvec2(x, y + h),
                                     glm::dvec2(x + w, y + h)})
        box.extend(glm::dvec3(renderer()->convertWindowTo2D(corner.x, corner.y, false), 0.0));
    return box;
}

void Scene::onRangeChanged(double, double) {}

// 1.25 and the 0.8 of onZoomSceneOut are reciprocal, so a step in followed by a step out
// multiplies by 1.
void Scene::onZoomSceneIn() { renderer()->zoomInOut(1.25); }

void Scene::onZoomSceneOut() { renderer()->zoomInOut(0.8); }

void Scene::onZoomReset() {}

void Scene::updateZoom(double v)
{
    makeCurrent();
    // Only the sign of v counts, not its size; zero zooms out.
    if (v > 0.0)
        onZoomSceneIn();
    else
        onZoomSceneOut();
    invalidateAll();
}

void Scene::resetZoom(double)
{
    onZoomReset();
    invalidateAll();
}

void Scene::updateContrast(double v)
{
    if (_data)
        _data->setContrast(v > 0.0 ? 0.8f : 1.25f);
    invalidateAll();
}

}  // namespace CoreRT
