// The B-scan scene's data, layout, paging, scrolling, zoom and pan. The
// overlays, pointer hooks, markers and tooltips are in
// SceneBScanOverlays.cpp.
#include <CoreRT/SceneBScan.h>

#include <CoreRT/BScanGL.h>
#include <CoreRT/CartesianAxes.h>
#include <CoreRT/GraphicResources.h>
#include <CoreRT/MarkerManagerBScan.h>
#include <CoreRT/Project.h>
#include <CoreRT/ProjectAcquisition.h>
#include <CoreRT/ProjectData.h>
#include <CoreRT/Scrollbar.h>

#include "SceneBScanSupport.h"

#include <AppSteward/ChannelData.h>

#include <Framework/OpenGL/Renderer.h>


#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <limits>

namespace CoreRT {

using bscan::boxHeight;
using bscan::pixelBox;
using bscan::roundCentimetres;
using bscan::toPixel;
using bscan::boxWidth;

namespace {

// The page of the sweeps from `start` to `end`. A range the length of a
// page's n traces holds n + 1 sweep positions counting both ends, which the
// engine would thin to every second one: the sweep at its end (which falls
// on the area's right edge) is left out then.
bool requestRangePage(AppSteward::ChannelData* c, DataManager::DataType type, double start, double end)
{
    const double spacing = c->sweepSize();
    if (spacing > 0.0 && (end - start) / spacing + 1.0 > c->pageSize() + 0.5)
        end = std::max(start, end - spacing / 2.0);
    return c->updateData(type, static_cast<float>(start), static_cast<float>(end));
}

}  // namespace

// The scene's conversions, as the marker manager places and picks with
// them. Called while the scene holds its lock (paint, pointer hooks).
class SceneBScan::MarkerPlacement : public MarkerManagerBScan::Placement {
public:
    explicit MarkerPlacement(const SceneBScan& scene) : _scene(scene) {}

    bool toView(double t, double depth, glm::dvec3& point) const override
    {
        if (!_scene.hasData())
            return false;
        point = glm::dvec3(_scene.metersToPixels(t), _scene.depthToPixels(depth), 0.0);
        return true;
    }
    bool fromView(const glm::dvec3& point, double& t, double& depth) const override
    {
        if (!_scene.hasData())
            return false;
        t = _scene.pixelsToMeters(static_cast<int>(point.x));
        depth = _scene.pixelsToDepth(static_cast<int>(point.y));
        return true;
    }
    glm::box3 viewBox() const override { return _scene._dataImage; }
    // As large as the targets' circles.
    double markerRadius() const override { return 4.0 * _scene.renderer()->zoom(); }

private:
    const SceneBScan& _scene;
};

SceneBScan::SceneBScan(QtFwk::GLGraphicsView* view) : Scene(view), _placement(new MarkerPlacement(*this)) {}

SceneBScan::~SceneBScan()
{
    // The texture goes with the view's context.
    makeCurrent();
    delete _markerManager;
    _markerManager = nullptr;
    delete _data;
    _data = nullptr;
}

void SceneBScan::postInitialization()
{
    Scene::postInitialization();
    setItemIndexMethod(QGraphicsScene::NoIndex);
    axes()->setFonts(&GraphicResources::blackfonts, 12.0f);
    makeCurrent();
    // The scene draws in viewport pixels; pointer positions convert so
    // between paints too.
    renderer()->setScreenSpaceProjection();
    renderer()->setModelView(glm::dmat4(1.0));
    Locker locker(_lock);
    if (!_data)
        _data = new BScanGL;
    if (!_markerManager)
        _markerManager = new MarkerManagerBScan(_project, _placement.get());
}

MarkerManagerBScan* SceneBScan::markerManager()
{
    if (_markerManager && _markerManager->project() != _project) {
        // A new manager resets the shared marker colour; a project set after
        // initialisation should not.
        const MarkerManager::Color colour = MarkerManager::markersColor();
        delete _markerManager;
        _markerManager = new MarkerManagerBScan(_project, _placement.get());
        MarkerManager::setMarkersColor(colour.red, colour.green, colour.blue);
    }
    return static_cast<MarkerManagerBScan*>(_markerManager);
}

Scrollbar* SceneBScan::scrollbar() const
{
    for (QGraphicsItem* item : items())
        if (item->type() == ScrollbarItemType)
            return static_cast<Scrollbar*>(item);
    return nullptr;
}

AppSteward::ChannelData* SceneBScan::channelData() const
{
    return _project && _project->data() ? _project->data()->getChannel(_channel) : nullptr;
}

bool SceneBScan::hasData() const { return _data && !_data->isEmpty(); }

// --------------------------------------------------------------- conversions

int SceneBScan::metersToPixels(double meters) const
{
    const double dx = _data ? _data->sweepXSize() : 0.0;
    if (!hasData() || !(dx > 0.0))
        return 0;
    return toPixel((meters - _rangeStart) * renderer()->zoom() / dx + _panX);
}

double SceneBScan::pixelsToMeters(int pixels) const
{
    const double dx = _data ? _data->sweepXSize() : 0.0;
    if (!_data || !(dx > 0.0))
        return 0.0;
    return roundCentimetres(_rangeStart + (pixels - _panX) * dx / renderer()->zoom());
}

int SceneBScan::depthToPixels(double depth) const
{
    const double D = _data ? _data->sweepZSize() : 0.0;
    if (!hasData() || !(D > 0.0))
        return 0;
    return toPixel((_dataImage.max.y + _panY) - boxHeight(_dataImage) * depth / D);
}

double SceneBScan::pixelsToDepth(int pixels) const
{
    const double h = boxHeight(_dataImage);
    if (!hasData() || !(h > 0.0))
        return 0.0;
    return roundCentimetres((_dataArea.max.y + _panY - pixels) * _data->sweepZSize() / h);
}

// -------------------------------------------------------------------- layout

void SceneBScan::adjustRects()
{
    const QRectF scene = sceneRect();
    const int W = static_cast<int>(scene.width());
    const int H = static_cast<int>(scene.height());
    const double top = H - kDistanceAxisHeight;
    _distanceAxisStrip = pixelBox(0.0, top, W - kDepthAxisWidth, H);
    _depthAxisStrip = pixelBox(W - kDepthAxisWidth, kScrollbarHeight, W, top);
    _dataArea = pixelBox(0.0, kScrollbarHeight, W - kDepthAxisWidth, top);
    _scrollbarStrip = pixelBox(0.0, 0.0, _dataArea.max.x, kScrollbarHeight);

    _dataImage = glm::box3();
    _wider = false;
    _taller = false;
    if (hasData()) {
        const Scan::Field* grid = _data->data();
        const double zoom = renderer()->zoom();
        const double imageWidth = static_cast<float>(grid->secondSize() * zoom);
        _dataImage = pixelBox(0.0, top - std::floor(grid->firstSize() * zoom), imageWidth, top);
        _wider = imageWidth - boxWidth(_dataArea) > 1e-5;
        _taller = boxHeight(_dataImage) - boxHeight(_dataArea) > 1e-5;
    }

    _emptyZone = glm::box3();
    if (!_dataImage.isEmpty() && boxHeight(_dataArea) > boxHeight(_dataImage)) {
        _emptyZone = pixelBox(0.0, kScrollbarHeight, _dataArea.max.x, _dataImage.min.y);
        _dataArea.min.y = _dataImage.min.y;
    }

    if (Scrollbar* bar = scrollbar())
        bar->setRect(QRectF(_scrollbarStrip.min.x, scene.height() - _scrollbarStrip.max.y, boxWidth(_scrollbarStrip),
                            boxHeight(_scrollbarStrip)));
}

void SceneBScan::adjustPanPoint()
{
    if (_wider) {
        if (_panX + boxWidth(_dataImage) < _dataArea.max.x)
            _panX = _dataArea.max.x - boxWidth(_dataImage);
        _panX = std::min(_panX, 0.0);
    } else {
        _panX = 0.0;
    }
    if (_taller) {
        if (_dataImage.min.y + _panY > _dataArea.min.y)
            _panY = _dataArea.min.y - _dataImage.min.y;
        _panY = std::max(_panY, 0.0);
    } else {
        _panY = 0.0;
    }
}

glm::dmat4 SceneBScan::viewMatrix() const { return glm::translate(glm::dmat4(1.0), glm::dvec3(_panX, _panY, 0.0)); }

glm::dmat4 SceneBScan::modelMatrix() const
{
    const double w = boxWidth(_dataImage);
    const double h = boxHeight(_dataImage);
    const glm::dmat4 at = glm::translate(glm::dmat4(1.0), glm::dvec3(_dataArea.min.x, _dataArea.max.y - h, 0.0));
    return glm::scale(at, glm::dvec3(w, h, 1.0));
}

void SceneBScan::resizeScene(int, int height)
{
    if (!_data)
        return;
    QRectF buttons;
    {
        Locker locker(_lock);
        renderer()->setScreenSpaceProjection();
        adjustRects();
        adjustPanPoint();
        requestZoomedData();
        updateTooltip(nullptr);
        buttons = QRectF(_dataArea.min.x, height - _dataArea.max.y, 100.0,
                         bscan::boxHeight(_dataArea) + bscan::boxHeight(_emptyZone));
    }
    // One column of touch buttons along the left edge.
    adjustWidgets(buttons);
}

// ------------------------------------------------------------ range and data

void SceneBScan::resetRange()
{
    _dataStart = _rangeStart = std::numeric_limits<double>::infinity();
    _dataEnd = _rangeEnd = -std::numeric_limits<double>::infinity();
    if (Scrollbar* bar = scrollbar())
        bar->reset();
}

void SceneBScan::updatePositionRange(double start, double end)
{
    if (!_project || !_data)
        return;
    Locker locker(_lock);
    positionRange(start, end);
}

void SceneBScan::positionRange(double start, double end)
{
    AppSteward::ChannelData* c = channelData();
    if (!c)
        return;
    c->updateInfo(_data->getDataType());
    if (c->sweepCount() > 0) {
        _dataStart = roundCentimetres(c->tMin());
        _dataEnd = roundCentimetres(c->tMax());
    } else {
        _dataStart = 0.0;
        _dataEnd = 0.0;
    }
    if (c->data()->isEmpty()) {
        _rangeStart = _dataStart;
        _rangeEnd = _dataEnd;
    } else if (start == 0.0 && end == 0.0) {
        // Follow the newest data: the last page, or all while less came.
        const int n = c->pageSize();
        if (c->sweepCount() < n) {
            start = _dataStart;
            end = _dataEnd;
        } else {
            const float last = c->tMax();
            const float first = last - c->sweepSize() * static_cast<float>(n);
            end = roundCentimetres(last);
            start = roundCentimetres(first);
        }
    }
    adjustScrollbar(start, end, false);
    adjustRects();
    updateTooltip(nullptr);
}

void SceneBScan::adjustScrollbar(double start, double end, bool force)
{
    if (Scrollbar* bar = scrollbar()) {
        // Whether the user moved away from the end is what the bar said
        // before the range grew: a range that grows by more than the bar's
        // end margin in one tick must not count as a move of the user's.
        const bool held = bar->isManualPosition() || bar->isDragging();
        const AppSteward::ChannelData* c = channelData();
        const double span = c ? static_cast<double>(c->tMax()) - c->tMin() : 0.0;
        const double visible = visibleLength();
        bar->enable(visible > 0.0 && visible < span);
        bar->setRange(_dataStart, _dataEnd);
        if (!force && held)
            return;
    }
    _rangeStart = start;
    _rangeEnd = end;
    if (_project && _project->data())
        _project->data()->setPositionRange(start, end);
    if (Scrollbar* bar = scrollbar())
        bar->setCurrentRange(start, end);
}

double SceneBScan::visibleLength() const
{
    const AppSteward::ChannelData* c = channelData();
    const double dx = c ? static_cast<double>(c->sweepSize()) : 0.0;
    // Nothing shown yet: the renderer has no trace spacing.
    if (!_data || !(_data->sweepXSize() > 0.0) || !(dx > 0.0))
        return 0.0;
    const int pixels = static_cast<int>(_dataArea.max.x) - static_cast<int>(_dataArea.min.x);
    return roundCentimetres(pixels * dx / renderer()->zoom());
}

void SceneBScan::updateData(bool full)
{
    if (!_project || !_data)
        return;
    Locker locker(_lock);
    refreshData(full);
}

void SceneBScan::refreshData(bool full)
{
    AppSteward::ChannelData* c = channelData();
    if (!c)
        return;
    const DataManager::DataType type = _data->getDataType();
    const double zoom = renderer()->zoom();
    int n = _dataArea.isEmpty() ? 0 : static_cast<int>(boxWidth(_dataArea));
    if (zoom < 1.0)
        n = static_cast<int>(n / zoom);
    if (n > 0 && n != c->pageSize()) {
        c->setPageSize(n);
        full = false;
    }
    if (ProjectAcquisition* acquisition = dynamic_cast<ProjectAcquisition*>(_project))
        _data->setMarkerPosition(acquisition->getCursorValue());

    // A view that shows older data than the newest keeps its page: the
    // newest page would replace the grid the picture and the conversions
    // are made of.
    if (full && hasData() && _dataEnd > _rangeEnd) {
        refreshDrawables();
        return;
    }
    // The newest page tells how far it moved on with its older columns
    // kept: the renderer then colours only the new ones.
    BScanGL* bscan = static_cast<BScanGL*>(_data);
    bool unchanged = false;
    if (full) {
        // A background that stepped on by less than a step of the colours
        // leaves the page's columns as they are.
        c->setBackgroundTolerance(bscan->colourStep());
        if (c->updateData(type, true))
            bscan->setPageShift(c->pageShift());
        else
            unchanged = bscan->data() == c->data();
    } else {
        requestRangePage(c, type, _rangeStart, _rangeEnd);
    }

    // The spacing of the page's traces: the engine thins a range that holds
    // more sweeps than a page.
    _data->setSweepSize(c->sweepSize() * std::max(1, c->pageStep()), c->depth());
    const int areaWidth = static_cast<int>(boxWidth(_dataArea));
    const int subsampling = areaWidth > 0 ? c->pageSize() / areaWidth : 1;
    unchanged = unchanged && std::max(1, subsampling) == bscan->subsampling();
    bscan->setSubsampling(subsampling);
    // Nothing new in the page: the picture stays as it is.
    if (!unchanged)
        _data->update(c->data());
    adjustRects();
    refreshDrawables();
}

void SceneBScan::loadData()
{
    ProjectData* projectData = _project ? _project->data() : nullptr;
    if (!projectData || !_data)
        return;
    // One hold of the lock for the whole load: the page and the renderer
    // change in every step.
    Locker locker(_lock);
    resetRange();
    // The renderer forgets its data without an OpenGL call: a loading
    // thread may run this. The next paint uploads the new picture.
    _data->update(nullptr);
    AppSteward::ChannelData* c = channelData();
    if (!c) {
        adjustRects();
        return;
    }
    const DataManager::DataType type = _data->getDataType();
    c->updateInfo(type);
    const double zoom = renderer()->zoom();
    int n = _dataArea.isEmpty() ? 0 : static_cast<int>(boxWidth(_dataArea));
    if (zoom < 1.0)
        n = static_cast<int>(n / zoom);
    if (n > 0 && n != c->pageSize())
        c->setPageSize(n);

    const double first = c->tMin() + static_cast<double>(c->sweepSize()) * std::min(c->sweepCount(), c->pageSize());
    _dataStart = c->tMin();
    _dataEnd = c->tMax();
    double start = c->tMin();
    double end = first;
    if (projectData->minPosition() < projectData->maxPosition()) {
        start = projectData->minPosition();
        end = projectData->maxPosition();
    }
    _rangeStart = start;
    _rangeEnd = end;
    requestRangePage(c, type, start, end);
    projectData->setPositionRange(start, end);
    refreshData(false);
    adjustScrollbar(start, end, true);
    positionRange(start, end);
    refreshData(false);
    adjustPanPoint();
    refreshDrawables();
}

void SceneBScan::onRangeChanged(double rMin, double rMax)
{
    ProjectData* projectData = _project ? _project->data() : nullptr;
    if (!projectData || !_data)
        return;
    {
        Locker locker(_lock);
        _rangeStart = rMin;
        _rangeEnd = rMax;
        projectData->setPositionRange(rMin, rMax);
        adjustScrollbar(rMin, rMax, true);
        refreshData(false);
    }
    invalidateAll();
}

void SceneBScan::requestZoomedData()
{
    if (!_project || !hasData())
        return;
    const AppSteward::ChannelData* c = channelData();
    if (!c)
        return;
    if (renderer()->zoom() <= 1.0) {
        const double visible = visibleLength();
        const Scrollbar* bar = scrollbar();
        const double centre = bar && bar->isManualPosition() ? bar->rangePosition() : 0.0;
        const double tMin = c->tMin();
        const double tMax = c->tMax();
        double start = 0.0;
        double end = 0.0;
        if (visible >= tMax - tMin) {
            start = tMin;
            end = tMax;
        } else if (centre == 0.0) {
            start = tMax - visible;
            end = tMax;
        } else {
            start = centre - visible / 2.0;
            end = centre + visible / 2.0;
        }
        if (start < tMin) {
            end = std::min(tMax, end + (tMin - start));
            start = tMin;
        } else if (end > tMax) {
            start = std::max(tMin, start - (end - tMax));
            end = tMax;
        }
        adjustScrollbar(start, end, true);
        positionRange(start, end);
    }
    refreshData(false);
    adjustPanPoint();
}

void SceneBScan::onBeginAcquisition()
{
    Scene::onBeginAcquisition();
    Locker locker(_lock);
    resetRange();
}

void SceneBScan::onEndAcquisition()
{
    Scene::onEndAcquisition();
    updateDrawables();
}

// ---------------------------------------------------------------- zoom, pan

bool SceneBScan::zoomCameFromItem() const
{
    const QObject* from = sender();
    return from && from->inherits("QGraphicsItem");
}

void SceneBScan::rescaleAfterZoom()
{
    const double before = boxWidth(_dataImage);
    adjustRects();
    const double after = boxWidth(_dataImage);
    const double e = before > 0.0 ? after / before : 1.0;
    const glm::dvec3 centre = _dataArea.center();
    _panX = centre.x + (_panX - centre.x) * e;
    _panY = e * (centre.y + _panY) - centre.y;
    adjustPanPoint();
    requestZoomedData();
    updateTooltip(nullptr);
}

void SceneBScan::onZoomSceneIn()
{
    if (!_project)
        return;
    Scene::onZoomSceneIn();
    {
        Locker locker(_lock);
        rescaleAfterZoom();
    }
    if (zoomCameFromItem())
        emit notifyZoomIn();
}

void SceneBScan::onZoomSceneOut()
{
    if (!_project)
        return;
    Scene::onZoomSceneOut();
    {
        Locker locker(_lock);
        rescaleAfterZoom();
    }
    if (zoomCameFromItem())
        emit notifyZoomOut();
}

void SceneBScan::onZoomReset()
{
    renderer()->setZoom(1.0);
    {
        Locker locker(_lock);
        adjustRects();
        adjustPanPoint();
        requestZoomedData();
        updateTooltip(nullptr);
    }
    if (zoomCameFromItem())
        emit notifyZoomReset();
}

void SceneBScan::translateScene()
{
    const QtFwk::PointerStatus& status = pointerStatus();
    const glm::dvec2 current = windowToWorld(QPointF(status.windowPosition.x, status.windowPosition.y));
    const glm::dvec2 previous =
        windowToWorld(QPointF(status.previousWindowPosition.x, status.previousWindowPosition.y));
    Locker locker(_lock);
    _panX += current.x - previous.x;
    _panY += current.y - previous.y;
    adjustPanPoint();
    updateTooltip(nullptr);
    refreshDrawables();
}

}  // namespace CoreRT
