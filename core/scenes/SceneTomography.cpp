/*
 * Shows the tomography slice of a survey along with the trajectory, the recorded swaths and the
 * radar's position, and moves the camera as the radar moves. On each update, updateData refreshes
 * the project's data, updateTrajectory derives positions, compass angle and camera from it, and
 * the CScanGL in _data receives the slice. At the end of an acquisition, prepareEndOfAcquisition
 * builds the other arrays' slices ahead and onEndAcquisition turns all slices into the swaths of
 * one new track. Methods named Locked, and updateTrajectory, are called here with _lock already
 * held.
 */
#include <CoreRT/SceneTomography.h>

#include <CoreRT/AssistedTrajectory.h>
#include <CoreRT/CScanGL.h>
#include <CoreRT/Compass.h>
#include <CoreRT/CoordinateConverter.h>
#include <CoreRT/GraphicResources.h>
#include <CoreRT/LayerStore.h>
#include <CoreRT/ProjectAcquisition.h>
#include <CoreRT/ProjectData.h>
#include <CoreRT/Swath.h>
#include <CoreRT/Track.h>
#include <CoreRT/TrackManager.h>

#include <AppSteward/ChannelData.h>
#include <AppSteward/GridLine.h>
#include <AppSteward/Tomography.h>
#include <AppSteward/Trajectory.h>

#include <Framework/Objects/VObjectManager.h>
#include <Framework/OpenGL/Camera.h>
#include <Framework/OpenGL/Renderer.h>

#include <QMetaObject>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>


namespace CoreRT {

namespace {

const double kDegreesPerRadian = 57.29577951308232;
const glm::dvec3 kUp(0.0, 0.0, 1.0);

// Numbers the swaths that the tomography scenes create; back to 0 whenever
// the track manager is empty. Loading threads of several scenes may count.
std::atomic<int> swathCounter{0};

// A band's contrast runs from 0 to twice the type's display maximum, but
// never beyond half the largest amplitude a cell can hold: the raw range
// (up to 10) against cells of at most 0.5 left the whole slice black.
double bandContrastMaximum(double viewMaximum)
{
    // With a display maximum of 10 and a largest amplitude of 0.5, this gives min(20, 0.25) =
    // 0.25.
    return std::min(2.0 * viewMaximum, 0.5 * Scan::amplitude(32767));
}

glm::dvec3 toVector(const DataManager::Position<double>& p) { return glm::dvec3(p.x, p.y, p.z); }

// (x, y) turned counter-clockwise by `degrees` about z.
glm::dvec3 turned(const glm::dvec3& v, double degrees)
{
    // As a check of the direction, (1, 0) turned by 90 becomes (0, 1).
    const double a = degrees / kDegreesPerRadian;
    const double c = std::cos(a);
    const double s = std::sin(a);
    return glm::dvec3(v.x * c - v.y * s, v.x * s + v.y * c, v.z);
}

// The turn about z (degrees, counter-clockwise) of a camera rotation that
// turns about z only.
double turnAboutZ(const glm::dmat3& rotation) { return std::atan2(rotation[0][1], rotation[0][0]) * kDegreesPerRadian; }

}  // namespace

SceneTomography::SceneTomography(QtFwk::GLGraphicsView* view) : Scene(view)
{
    _viewMode = NorthUp;
    _radarVisible = true;
}

SceneTomography::~SceneTomography()
{
    delete _data;
    _data = nullptr;
    _rangeOutline.clear();
}

// The cast is unchecked: _data must hold the CScanGL that postInitialization creates. The result
// is null before that, and callers test for it.
CScanGL* SceneTomography::scanRenderer() const { return static_cast<CScanGL*>(_data); }

DataManager::DataType SceneTomography::dataType() const
{
    return _data ? _data->getDataType() : DataManager::ProcessedData;
}

// Null when there is no item of that name or it is not a Compass, so callers test the result.
Compass* SceneTomography::compass() const { return dynamic_cast<Compass*>(graphicsItem("Compass")); }

double SceneTomography::compassAngle() const
{
    const Compass* c = compass();
    return c ? c->angle() : 0.0;
}

// The corners go round the rectangle, starting at the left end of the rear edge, whose middle lies
// on `at`; the radar extends forward from there. Indices 0 and 2 are therefore opposite corners,
// which computeSceneBox relies on. Without a renderer all four fall on `at`.
std::vector<glm::dvec3> SceneTomography::radarCorners(const glm::dvec3& at) const
{
    const CScanGL* scan = scanRenderer();
    const double w = scan ? scan->width() : 0.0;
    const double length = scan ? scan->height() : 0.0;
    // The compass holds a clockwise heading while turned() counts counter-clockwise, hence the
    // sign. At heading 90 the forward direction (0, 1) becomes (1, 0), which is east.
    const double angle = -compassAngle();
    std::vector<glm::dvec3> corners{{-w / 2.0, 0.0, 0.0}, {w / 2.0, 0.0, 0.0}, {w / 2.0, length, 0.0},
                                    {-w / 2.0, length, 0.0}};
    for (glm::dvec3& corner : corners)
        corner = turned(corner, angle) + at;
    return corners;
}

void SceneTomography::postInitialization()
{
    Scene::postInitialization();
    Locker locker(_lock);
    if (!_data)
        _data = new CScanGL;
    CScanGL* scan = scanRenderer();
    if (_project) {
        TrackManager* tracks = _project->trackManager();
        // Tracks already in the project bring finished swaths; their geometry has to be registered
        // with this scene's object manager to be part of it. Swaths made later come in through
        // addSwath.
        for (const auto& entry : tracks->tracks())
            for (const std::shared_ptr<Swath>& swath : entry.second->swaths())
                if (swath && swath->getGeometry())
                    getObjectManager()->addObject(swath->getGeometry());
        // The radar's size feeds radarCorners and the HeadUp frame, both of which read it back
        // from the renderer.
        if (const auto configuration = _project->getRadarConfiguration()) {
            float width = 0.0f;
            float length = 0.0f;
            configuration->size(width, length);
            scan->setRadarSize(width, length);
        }
        scan->setColor(OpenGL::Color::yellow());
        if (AssistedTrajectory* assisted = _project->assistedTrajectory()) {
            assisted->setObjectManager(getObjectManager());
            if (assisted->isEnabled())
                assisted->refreshSelection(false);
        }
        tracks->init();
    }
    // The camera starts above the origin looking straight down, with north (+y) up, which is the
    // orientation NorthUp keeps.
    camera()->lookAt(glm::dvec3(0.0, 0.0, 4.0), glm::dvec3(0.0), glm::dvec3(0.0, 1.0, 0.0));
    renderer()->enableFloatingOrigin(true);
}

void SceneTomography::updateDrawables() {}

void SceneTomography::resizeScene(int width, int height)
{
    if (Compass* c = compass())
        c->setAnchorPoint(width - 4, 4);
    adjustWidgets(QRectF(0.0, 0.0, 100.0, height));
}

void SceneTomography::setArray(int array)
{
    Locker locker(_lock);
    setArrayLocked(array);
}

// For callers that hold _lock. The base scene, the renderer and the project's tomography data each
// keep an array of their own, and all three must change together or a slice would be drawn for the
// wrong array.
void SceneTomography::setArrayLocked(int array)
{
    Scene::setArray(array);
    if (CScanGL* scan = scanRenderer())
        scan->setArray(static_cast<unsigned int>(array));
    if (_project && _project->data())
        _project->data()->resetTomographyData(array, dataType());
}

void SceneTomography::setSubsamplingFactor(unsigned int factor)
{
    Locker locker(_lock);
    if (CScanGL* scan = scanRenderer())
        scan->setSubsamplingFactor(factor);
}

// A move by hand stops NorthUp from refitting the view on each update; from then on the view only
// follows the radar. The flag is cleared by the next fit in NorthUp, for instance through
// onZoomReset.
void SceneTomography::translateScene()
{
    Scene::translateScene();
    _movedByHand = true;
}

void SceneTomography::zoomScene()
{
    Scene::zoomScene();
    _movedByHand = true;
}

// Takes the latest trajectory point and heading, derives the radar's position from them, and moves
// the camera and compass as the view mode asks. With no trajectory or an empty one it returns
// early, leaving position, compass and camera as they were. Both callers here hold _lock.
void SceneTomography::updateTrajectory()
{
    if (!_project || !_project->data())
        return;
    _trajectory = _project->data()->getTrajectory();
    if (!_trajectory || _trajectory->isEmpty())
        return;
    _project->updateSRS();

    // The old position is saved before it is overwritten, because the camera is shifted by the
    // difference.
    const glm::dvec3 previous = _trajectoryPosition;
    _trajectoryPosition = toVector(_trajectory->lastPosition().pos());
    // The heading comes in radians and is used in degrees below. For d = 0 an offset of (1, 0) is
    // turned by 90 to (0, 1), north; for d = 90 it is not turned and points east.
    const double d = _trajectory->heading() * kDegreesPerRadian;
    // The offset is in the radar's frame (x forward, y left); forward is the
    // heading, d degrees clockwise from north.
    _radarPosition = _trajectoryPosition - turned(toVector(_trajectory->offset()), 90.0 - d);

    OpenGL::Camera* cam = camera();
    const glm::dvec3 delta = _trajectoryPosition - previous;
    Compass* c = compass();
    switch (_viewMode) {
    case HeadUp:
        // The target moves along with the radar first, then the view turns about the radar's new
        // position, so the radar keeps its place on the screen. At heading 90 with the camera at
        // -80, the turn is -90 + 80 = -10 degrees.
        cam->lookAt(cam->target() + delta);
        // The camera's turns add up: turn it to -d, not by -d on every tick.
        cam->rotate(-d - turnAboutZ(cam->rotation()), kUp, _trajectoryPosition);
        if (c)
            c->setAngle(d);
        break;
    case NorthUp:
        if (c)
            c->setAngle(d);
        // After a move by hand the view keeps its scale and shifts by the radar's step; otherwise
        // the whole scene is fitted again, so that it stays in view as the survey grows.
        if (_movedByHand)
            cam->lookAt(cam->target() + delta);
        else
            fitToBox(computeSceneBox().scaled(1.05));
        // This sets an absolute angle, so a turn left over from HeadUp is removed.
        cam->setRotation(0.0, kUp);
        break;
    case FullScreen:
        if (c)
            c->setAngle(d);
        break;
    }
}

// Joins the extents of the live slice, the scene's objects, the trajectory, the tracks, the radar
// and the layers. The project's bounds serve only when all of these are empty, so they do not
// enlarge a view that has contents. The result can still be empty if the bounds are too.
glm::box3 SceneTomography::computeSceneBox() const
{
    glm::box3 box;
    const CScanGL* scan = scanRenderer();
    if (scan && !scan->isEmpty())
        box.extend(scan->getBoundingBox());
    box.extend(getObjectManager()->boundingBox());
    const bool hasTrajectory = _trajectory && !_trajectory->isEmpty();
    if (_trajectory)
        for (const DataManager::Position<double>& p : _trajectory->points())
            box.extend(toVector(p));
    if (_project)
        box.extend(_project->trackManager()->boundingBox());
    // The trajectory's last point alone would leave out the radar's own size, so two opposite
    // corners are added while it is shown.
    if (hasTrajectory && _radarVisible) {
        const std::vector<glm::dvec3> corners = radarCorners(_trajectoryPosition);
        box.extend(corners[0]);
        box.extend(corners[2]);
    }
    if (_project)
        box.extend(_project->layerStore()->boundingBox());
    if (box.isEmpty() && _project) {
        const Project::Bounds bounds = _project->bounds();
        glm::box3 area;
        area.min = glm::dvec3(bounds.left, bounds.bottom, 0.0);
        area.max = glm::dvec3(bounds.right, bounds.top, 0.0);
        if (!area.isEmpty())
            box = area;
    }
    return box;
}

void SceneTomography::fitToContents()
{
    Locker locker(_lock);
    fitToContentsLocked();
}

// Expects _lock to be held. updateTrajectory runs first because the frames below depend on the
// current position and compass angle, not on those of the last update.
void SceneTomography::fitToContentsLocked()
{
    makeCurrent();
    updateTrajectory();
    switch (_viewMode) {
    case HeadUp: {
        const CScanGL* scan = scanRenderer();
        const double w = scan ? scan->width() : 0.0;
        const double length = scan ? scan->height() : 0.0;
        // The radar centred on the origin, enlarged by its own diagonal.
        glm::box3 frame(glm::dvec3(-w / 2.0, -length / 2.0, 0.0), glm::dvec3(w / 2.0, length / 2.0, 0.0));
        frame.scale(std::sqrt(w * w + length * length));
        frame.min += _trajectoryPosition;
        frame.max += _trajectoryPosition;
        fitToBox(frame);
        break;
    }
    case NorthUp:
        fitToBox(computeSceneBox().scaled(1.05));
        camera()->setRotation(0.0, kUp);
        // Clearing the flag lets updateTrajectory fit the scene again on the following updates.
        _movedByHand = false;
        break;
    case FullScreen:
        break;
    }
}

// The zoom is set after the fit because the fit leaves FullScreen's scale alone; without it the
// view would keep the previous mode's zoom.
void SceneTomography::setViewMode(ViewMode mode)
{
    Scene::setViewMode(mode);
    fitToContents();
    if (mode == FullScreen)
        renderer()->setZoom(2.0);
}

void SceneTomography::setViewModeHeadUp(bool headUp) { setViewMode(headUp ? HeadUp : NorthUp); }

// Scales the view while one point stays fixed on the screen: the radar if it is shown, the centre
// of the view if it is not, and the camera target if there is no trajectory. The target's distance
// from that pivot is divided by the factor: with the pivot at x = 10, the target at 20 and a
// factor of 1.25, the new target is 10 + 10 / 1.25 = 18.
void SceneTomography::zoomAboutPivot(double factor)
{
    OpenGL::Camera* cam = camera();
    const glm::dvec3 target = cam->target();
    glm::dvec3 pivot = target;
    if (_trajectory && !_trajectory->isEmpty()) {
        if (!_radarVisible) {
            const QPointF centre = sceneRect().center();
            // The window centre is converted before the zoom changes, since the conversion depends
            // on the current view.
            pivot = glm::dvec3(renderer()->convertWindowTo2D(centre.x(), centre.y(), true), target.z);
        } else {
            pivot = _trajectoryPosition;
        }
    }
    renderer()->zoomInOut(factor);
    cam->lookAt(glm::dvec3(pivot.x + (target.x - pivot.x) / factor, pivot.y + (target.y - pivot.y) / factor,
                           target.z));
}

void SceneTomography::onZoomSceneIn()
{
    Locker locker(_lock);
    makeCurrent();
    if (_viewMode == FullScreen) {
        // The limit is tested before the step, so a zoom of exactly 2.0, the value setViewMode
        // sets, still takes one more step.
        if (renderer()->zoom() > 2.0)
            return;
        renderer()->zoomInOut(1.25);
    } else {
        zoomAboutPivot(1.25);
    }
    _movedByHand = true;
}

void SceneTomography::onZoomSceneOut()
{
    Locker locker(_lock);
    makeCurrent();
    if (_viewMode == FullScreen) {
        if (renderer()->zoom() < 0.25)
            return;
        // 0.8 is the inverse of the 1.25 used for zooming in, so a step out undoes a step in.
        renderer()->zoomInOut(0.8);
    } else {
        zoomAboutPivot(0.8);
    }
    _movedByHand = true;
}

void SceneTomography::onZoomReset() { fitToContents(); }

void SceneTomography::setContrastRange(double minimum, double maximum)
{
    Locker locker(_lock);
    Scene::setContrastRange(minimum, maximum);
}

void SceneTomography::setColorMap(const ColorMap& colorMap)
{
    Locker locker(_lock);
    Scene::setColorMap(colorMap);
}

// A depth band of at least 1e-5 gets a contrast that starts at 0; for a single depth the contrast
// is left as the base scene set it. The tomography data is reset last, with the type that the
// renderer then reports.
void SceneTomography::setDataType(DataManager::DataType type)
{
    Locker locker(_lock);
    Scene::setDataType(type);
    ProjectData* data = _project ? _project->data() : nullptr;
    if (!data)
        return;
    if (data->maxDepth() - data->minDepth() >= 1e-5 && _data) {
        const auto it = GraphicResources::viewParameters.find(type);
        const ViewParameters range = it != GraphicResources::viewParameters.end() ? it->second : ViewParameters();
        _data->setContrastRange(0.0, bandContrastMaximum(range.maximum));
    }
    data->resetTomographyData(_array, dataType());
}

// Chooses the contrast for a single depth or a band. A single depth uses the type's own display
// range, whose minimum need not be 0, while a band starts at 0. A type without an entry falls back
// to default ViewParameters.
void SceneTomography::onSingleDepthValue(bool singleValue)
{
    Locker locker(_lock);
    if (!_data)
        return;
    const auto it = GraphicResources::viewParameters.find(dataType());
    const ViewParameters range = it != GraphicResources::viewParameters.end() ? it->second : ViewParameters();
    if (singleValue)
        _data->setContrastRange(range.minimum, range.maximum);
    else
        _data->setContrastRange(0.0, bandContrastMaximum(range.maximum));
}

void SceneTomography::onDepthRangeChanged(double minValue, double maxValue)
{
    {
        Locker locker(_lock);
        if (!_project || !_project->data())
            return;
        _project->data()->setDepthRange(minValue, maxValue);
    }
    // The signal is sent once the lock is released, so a directly connected slot may call back
    // into methods that take it. Without project data nothing changes and no signal goes out.
    emit depthRangeChanged();
}

void SceneTomography::updateContrast(double v)
{
    Locker locker(_lock);
    Scene::updateContrast(v);
    // The base call comes first because the range is read back from _data; the recorded tracks
    // then receive the same contrast as the live slice.
    if (_project && _data)
        _project->trackManager()->updateContrastRange(_data->minContrast(), _data->maxContrast());
}

// Turns a range along the track into an outline in UTM coordinates, across the width between the
// slice's first and last channels. The old outline is cleared before any check, so a range that
// cannot be converted leaves none behind.
void SceneTomography::onRangeChanged(double rMin, double rMax)
{
    Locker locker(_lock);
    _rangeStart = rMin;
    _rangeEnd = rMax;
    _rangeOutline.clear();
    ProjectData* data = _project ? _project->data() : nullptr;
    const AppSteward::Tomography* tomography = data ? data->getTomography() : nullptr;
    const CoordinateConverter* converter = _project ? _project->coordinateConverter() : nullptr;
    if (!tomography || !converter || tomography->channels().empty() || tomography->data()->isEmpty())
        return;
    const double y1 = data->getChannelYPosition(tomography->channels().front());
    const double y2 = data->getChannelYPosition(tomography->channels().back());
    double e1 = 0.0, n1 = 0.0, e2 = 0.0, n2 = 0.0;
    const bool first = converter->getUTMCoords(rMin, y1, e1, n1);
    const bool second = converter->getUTMCoords(rMin, y2, e2, n2);
    if (!first || !second)
        return;
    // The points go round the rectangle: start at y1, start at y2, end at y2, end at y1. Swapping
    // the last two would make the outline cross itself. Both start points are required, while an
    // end point that cannot be converted is left out, so the outline may have two or three points.
    _rangeOutline.emplace_back(e1, n1, 0.0);
    _rangeOutline.emplace_back(e2, n2, 0.0);
    double e = 0.0, n = 0.0;
    if (converter->getUTMCoords(rMax, y2, e, n))
        _rangeOutline.emplace_back(e, n, 0.0);
    if (converter->getUTMCoords(rMax, y1, e, n))
        _rangeOutline.emplace_back(e, n, 0.0);
}

// A start above the end stands for no range; with infinities, the first real value compared by
// minimum and maximum replaces them.
void SceneTomography::resetRange()
{
    _rangeStart = std::numeric_limits<double>::infinity();
    _rangeEnd = -std::numeric_limits<double>::infinity();
}

// One update of the live view. The project's data is refreshed first, then the camera and compass
// follow the new trajectory, and the renderer gets its sweep size and position before the slice
// itself.
void SceneTomography::updateData(bool full)
{
    Locker locker(_lock);
    CScanGL* scan = scanRenderer();
    ProjectData* data = _project ? _project->data() : nullptr;
    if (!data || !scan)
        return;
    // A value that depends on the background may keep an older one while
    // it stays within a step of the slice's colours.
    if (AppSteward::Tomography* tomography = data->getTomography())
        tomography->setBackgroundTolerance(scan->colourStep());
    data->updateTomographyData(_array, scan->getDataType(), full);
    data->updateTrajectoryData(0.3);
    // Only a project that is recording has a current position and cursor. For other projects the
    // cast gives null, the position is 0 and the marker stays where it was.
    const ProjectAcquisition* acquisition = dynamic_cast<const ProjectAcquisition*>(_project);
    const float x = acquisition ? acquisition->getCurrentX(_array) : 0.0f;
    const AppSteward::ChannelData* channel = data->getChannel(1);
    updateTrajectory();
    if (channel)
        scan->setSweepSize(channel->sweepSize(), channel->depth());
    scan->setPosition(x);
    if (acquisition)
        scan->setMarkerPosition(acquisition->getCursorValue());
    if (AppSteward::Tomography* tomography = data->getTomography()) {
        // The sweeps the engine left as they were keep their mesh (the
        // engine builds a full slice on what it has, too).
        scan->setKeptSweeps(tomography->keptColumns());
        scan->update(tomography->data());
    }
}

// The selected range is dropped before the new data is loaded, since it refers to positions in the
// old data.
void SceneTomography::loadData()
{
    Locker locker(_lock);
    resetRange();
    ProjectData* data = _project ? _project->data() : nullptr;
    if (!data)
        return;
    data->loadTrajectoryData(0.0);
    data->loadTomographyData(_array, dataType(), false);
}

void SceneTomography::updateAlarmMap()
{
    Locker locker(_lock);
    if (!_project || !_project->data())
        return;
    _project->data()->updateAlarmMap();
    _alarmMap = _project->data()->getAlarmMap();
}

// While the track manager is empty, each call starts counting again, so the swath gets number 0.
std::shared_ptr<Swath> SceneTomography::createSwath()
{
    Locker locker(_lock);
    restartSwathCount();
    ProjectData* data = _project ? _project->data() : nullptr;
    return createSwathLocked(data ? data->getTomography() : nullptr);
}

// Call this once per track, before its first swath. The manager stays empty until the track is
// added, so calling it between two swaths of the first track would give both number 0.
void SceneTomography::restartSwathCount()
{
    if (_project && _project->trackManager()->isEmpty())
        swathCounter = 0;
}

// Builds a swath from the renderer's mesh and then empties the renderer. The slice is only a
// fallback, used when the renderer holds nothing, so whatever was on display goes into the swath
// first. The caller must hold _lock. The swath returned is never null, but it is left uncreated
// when there is no renderer or no data.
std::shared_ptr<Swath> SceneTomography::createSwathLocked(AppSteward::Tomography* slice)
{
    auto swath = std::make_shared<Swath>();
    CScanGL* scan = scanRenderer();
    if (!scan)
        return swath;
    if (scan->isEmpty() && slice)
        scan->update(slice->data());
    // The number is used up even when there is no data to create from, so numbers can have gaps
    // but do not repeat within a count.
    const int n = swathCounter++;
    if (scan->data()) {
        swath->create(static_cast<unsigned int>(n), scan, TrackManager::trackBaseColor());
    }
    // Clearing is what makes the next call load its own slice; otherwise each further array would
    // get a copy of this mesh.
    scan->clear();
    return swath;
}

void SceneTomography::addSwath(const std::shared_ptr<Swath>& swath)
{
    Locker locker(_lock);
    if (swath && swath->getGeometry())
        getObjectManager()->addObject(swath->getGeometry());
}

// The id is a track's, not a swath's: the geometry of all its swaths leaves the scene. The track
// is looked up in the manager, so this must run before the track is removed from there. The track
// itself is not changed.
void SceneTomography::removeSwath(int id)
{
    Locker locker(_lock);
    if (!_project || id < 0)
        return;
    const std::shared_ptr<Track> track = _project->trackManager()->track(static_cast<unsigned int>(id));
    if (!track)
        return;
    for (const std::shared_ptr<Swath>& swath : track->swaths())
        if (swath && swath->getGeometry())
            getObjectManager()->removeObject(swath->getGeometry()->id());
}

// Turns the finished acquisition into a track with one swath per array that has data, starting
// with the array shown. With no current track, an id of 0 or less, only the prepared slices are
// dropped. The base handler runs after the lock is released.
void SceneTomography::onEndAcquisition()
{
    {
        Locker locker(_lock);
        const int id = _project ? _project->currentTrackID() : 0;
        if (id > 0) {
            const int first = _array;
            const bool inverted = _project->isRadarDirectionInverted();
            Track::Type kind = Track::GPS;
            int index = -1;
            if (_project->isAssisted()) {
                // An assisted survey without a current grid line records like
                // an unassisted one.
                if (const AppSteward::GridLine* line = _project->assistedTrajectory()->currentTrajectory()) {
                    kind = line->isT() ? Track::Transversal : Track::Longitudinal;
                    index = static_cast<int>(line->index());
                }
            }
            const std::shared_ptr<Track> track =
                Track::New(static_cast<unsigned int>(id), kind, inverted ? Track::Pull : Track::Push, index);
            // Arrays that recorded nothing yield empty swaths, which are not added to the track.
            auto keep = [&track](const std::shared_ptr<Swath>& swath) {
                if (swath && !swath->isEmpty())
                    track->addSwath(swath);
            };
            // The track joins the manager only at the end: count from 0 at
            // most once, so its swaths do not share a plane either.
            restartSwathCount();
            ProjectData* data = _project->data();
            // The array shown comes first because the renderer may still hold its live mesh. Any
            // other array handled before it would take that mesh as its own.
            keep(createSwathLocked(data ? data->getTomography() : nullptr));
            // The other arrays' slices are built apart: the engine's slice
            // of the array shown stays built for the ticks that follow.
            CScanGL* scan = scanRenderer();
            if (const auto configuration = _project->getRadarConfiguration()) {
                for (const auto& entry : configuration->arrays()) {
                    if (static_cast<int>(entry.first) == first)
                        continue;
                    // A prepared slice is used if it still matches the current settings; otherwise
                    // the slice is built now, under the lock.
                    std::unique_ptr<AppSteward::Tomography> slice = takeEndSlice(static_cast<int>(entry.first));
                    if (!slice && data)
                        slice = data->tomographyOfArray(static_cast<int>(entry.first), dataType());
                    // The renderer must know the array before the swath is built from it. _array
                    // stays unchanged in this loop, because takeEndSlice compares against it.
                    if (scan)
                        scan->setArray(entry.first);
                    keep(createSwathLocked(slice.get()));
                }
            }
            if (scan)
                scan->setArray(static_cast<unsigned int>(first));
            // The track is added once its swaths are complete, so the manager does not hold a
            // half-filled track.
            _project->trackManager()->addTrack(track);
        }
        // Slices that were not used belong to this acquisition and must not reach the next one.
        _endSlices.clear();
    }
    Scene::onEndAcquisition();
}

// Works in three steps: copy what is needed under the lock, build the slices without it, then
// store them under the lock. onEndAcquisition then finds them ready and holds the lock for less
// time. If this has not run, or finds no current track, onEndAcquisition builds the slices itself.
void SceneTomography::prepareEndOfAcquisition()
{
    ProjectData* data = nullptr;
    std::shared_ptr<RadarSetup::RadarConfiguration> configuration;
    int shown = -1;
    DataManager::DataType type = DataManager::ProcessedData;
    {
        Locker locker(_lock);
        _endSlices.clear();
        if (!_project || _project->currentTrackID() <= 0 || !_project->data())
            return;
        // These copies are what the unlocked part works with, since _array and the data type may
        // change meanwhile. takeEndSlice later checks whether they did.
        data = _project->data();
        configuration = _project->getRadarConfiguration();
        shown = _array;
        type = dataType();
    }
    if (!configuration)
        return;
    // Built without the scene lock: the paints go on meanwhile.
    std::map<int, std::unique_ptr<AppSteward::Tomography>> slices;
    // The array shown is left out, as its slice comes from the renderer or from the engine.
    for (const auto& entry : configuration->arrays())
        if (static_cast<int>(entry.first) != shown)
            slices[static_cast<int>(entry.first)] = data->tomographyOfArray(static_cast<int>(entry.first), type);
    Locker locker(_lock);
    _endSlices = std::move(slices);
    // Remembers which array was left out. If another one is shown by the end, the prepared set no
    // longer covers the right arrays.
    _endSlicesShown = shown;
}

// Hands over the prepared slice of an array, or null if there is none or it no longer matches the
// array shown, the data type or the depth band. Ownership passes to the caller.
std::unique_ptr<AppSteward::Tomography> SceneTomography::takeEndSlice(int array)
{
    const auto it = _endSlices.find(array);
    if (it == _endSlices.end() || !it->second || _endSlicesShown != _array)
        return nullptr;
    // The entry leaves the map before the checks, so a slice that turns out to be outdated is
    // destroyed on return and not offered again.
    std::unique_ptr<AppSteward::Tomography> slice = std::move(it->second);
    _endSlices.erase(it);
    const ProjectData* data = _project ? _project->data() : nullptr;
    // The band is kept in single precision, as the engine takes it.
    if (!data || slice->dataType() != dataType() || slice->minDepth() != static_cast<float>(data->minDepth()) ||
        slice->maxDepth() != static_cast<float>(data->maxDepth()))
        return nullptr;
    return slice;
}

}  // namespace CoreRT
