#pragma once
// The plan view ("Map" in the acquisition window): a top view, in plan (UTM
// or local) coordinates, of everything the survey has produced. From bottom
// to top: the map background, the vector layers, the merged tracks, the
// assisted trajectory, the swaths (drawing objects of the object manager),
// the live depth slice of the acquisition (a CScanGL), the recorded
// trajectory points (wireframe mode only), the alarm map, the stretch the
// B-scans show, and the radar as a rectangle; then the status texts and, in
// target mode, a veil.
//
// View modes: 0 head-up (the view follows the radar and turns with its
// heading), 1 north-up (the whole survey, or following the radar once the
// user panned or zoomed), 2 full-screen (a screen-filling strip of the
// latest rows of the depth slice).
//
// Units: world coordinates in metres of the plan (easting, northing, height);
// distances along a swath and lateral offsets in metres; the heading in
// degrees clockwise from north (the engine gives radians); texts and the
// full-screen strip in viewport pixels (origin bottom left).
//
// Swaths: createSwath() freezes the live slice into a swath (the slice is
// cleared). Swaths made here get layer depths of their own,
// z = -0.001 * (n + 1) for the n-th swath since the track manager was last
// empty, so no two of them share a plane.
//
// Singular cases: without a project the data operations do nothing (a
// swath made then is empty); without postInitialization there is no
// renderer and nothing is drawn or made. An alarm-map anomaly without a plan
// position is not drawn. Full screen: a single channel fills the width; a
// zero span between the rows shown puts the cart's line at the newest.
//
// Threads: the scene lives in the GUI thread; its paint holds the scene
// lock. updateData, loadData, updateAlarmMap, createSwath, addSwath,
// removeSwath, onEndAcquisition and the operations that replace what the
// paint draws (array, data type, contrast and colour map, subsampling,
// position range, depth range, fit, the zoom steps) take it too, so a
// loading thread (loadData, createSwath, addSwath) or the closing thread
// (onEndAcquisition) never overlaps a paint. The part of onEndAcquisition
// that touches Qt (the base's repaint) runs in the GUI thread.

#include <CoreRT/Scene.h>
#include <CoreRT/CoreExport.h>

#include <glm/vec3.hpp>

#include <map>
#include <memory>
#include <vector>

namespace AppSteward {
class AlarmMap;
class Tomography;
class Trajectory;
}  // namespace AppSteward

namespace CoreRT {

class CScanGL;
class Compass;
class Swath;

class CORE_EXPORT SceneTomography : public Scene {
    Q_OBJECT
public:
    // View mode north-up, radar visible.
    explicit SceneTomography(QtFwk::GLGraphicsView* view);
    ~SceneTomography() override;

    // Creates the plan-view renderer, adds the swaths of every track to the
    // object manager, sizes the radar, prepares the swath merger and places
    // the camera at (0, 0, 4) looking down.
    void postInitialization() override;
    void updateDrawables() override;
    // Anchors the "Compass" at the top right; touch buttons in a column 100
    // pixels wide.
    void resizeScene(int width, int height) override;
    // The slice of the array: the renderer is cleared and the engine's slice
    // rebuilt.
    void setArray(int array) override;
    void setSubsamplingFactor(unsigned int factor) override;
    // The base's pan and wheel zoom; the view then no longer refits itself.
    void translateScene() override;
    void zoomScene() override;
    // Head-up: the radar, framed by its own diagonal. North-up: the whole
    // survey enlarged by 5 %, unrotated. Full-screen: nothing.
    void fitToContents() override;
    // Refits; full-screen starts at zoom 2 (64 rows).
    void setViewMode(ViewMode mode) override;
    void setContrastRange(double minimum, double maximum) override;
    void setColorMap(const ColorMap& colorMap) override;
    void setDataType(DataManager::DataType type) override;
    // Turns the live slice of every antenna array into the swaths of a new
    // track (the project's current one; none for id 0). The array shown
    // takes the engine's slice as it is; each other array's is built whole
    // apart from it (or taken from prepareEndOfAcquisition), so the engine's
    // slice stays built for the next tick.
    void onEndAcquisition() override;
    // From any thread once the radar has stopped (the acquisition window's
    // closing thread): builds the slices of the arrays not shown, without
    // the scene lock, for the next onEndAcquisition to take. A slice whose
    // array shown, type or depth band changed since is built again there.
    void prepareEndOfAcquisition();
    void drawData() override;
    void drawTargets() override;
    // Review: the trajectory and the slice of the recorded swath from the
    // engine (the renderer takes it at createSwath).
    void loadData() override;
    // Takes the drawing objects of the track's swaths out of the view.
    void removeSwath(int id) override;
    // The display tick of an acquisition: new slice and trajectory data, the
    // radar's position and heading, the view following.
    void updateData(bool full) override;
    SceneType getType() const override { return Tomography; }

    // The live slice as a new swath (empty when the slice is); the renderer
    // is then cleared. Needs postInitialization (otherwise an empty swath).
    std::shared_ptr<Swath> createSwath();
    // Shows a swath: its drawing object joins the object manager.
    void addSwath(const std::shared_ptr<Swath>& swath);

    CScanGL* scanRenderer() const;
    // The engine's objects as last fetched (not owned; may be null).
    AppSteward::Trajectory* trajectory() const { return _trajectory; }
    AppSteward::AlarmMap* alarmMap() const { return _alarmMap; }
    bool isMovedByHand() const { return _movedByHand; }
    // The corners (z = 0) of the stretch the B-scans show, and that stretch
    // in metres along the swath.
    const std::vector<glm::dvec3>& rangeOutline() const { return _rangeOutline; }
    double rangeStart() const { return _rangeStart; }
    double rangeEnd() const { return _rangeEnd; }
    // The last trajectory position, and where the radar is drawn.
    glm::dvec3 trajectoryPosition() const { return _trajectoryPosition; }
    glm::dvec3 radarPosition() const { return _radarPosition; }

signals:
    void depthRangeChanged();

public slots:
    void onRangeChanged(double rMin, double rMax) override;
    void onZoomSceneIn() override;
    void onZoomSceneOut() override;
    void onZoomReset() override;
    // The engine's alarm map of the current swath, refreshed.
    virtual void updateAlarmMap();
    virtual void setViewModeHeadUp(bool headUp);

protected slots:
    // The base's, then the tracks take the new contrast range.
    void updateContrast(double v) override;

private slots:
    void onDepthRangeChanged(double minValue, double maxValue);
    void onSingleDepthValue(bool singleValue);

private:
    // Callers hold the scene lock.
    void updateTrajectory();
    glm::box3 computeSceneBox() const;
    void fitToContentsLocked();
    void setArrayLocked(int array);
    // The swath count starts again at 0 when the track manager is empty.
    void restartSwathCount();
    // Of `slice` when the renderer is empty (nothing when it is null).
    std::shared_ptr<Swath> createSwathLocked(AppSteward::Tomography* slice);
    // The prepared slice of the array if it still fits what is shown.
    std::unique_ptr<AppSteward::Tomography> takeEndSlice(int array);
    void resetRange();
    void zoomAboutPivot(double factor);
    DataManager::DataType dataType() const;
    Compass* compass() const;
    double compassAngle() const;
    // The radar rectangle (x across from -w/2 to w/2, y along from 0 to the
    // length) turned to the compass and moved to `at`.
    std::vector<glm::dvec3> radarCorners(const glm::dvec3& at) const;

    // The drawing; called inside the paint.
    void drawFullScreen();
    void drawTrajectory(bool show);
    void drawAlarmMap();
    void drawPositionRange();
    void drawRadar();

    AppSteward::Trajectory* _trajectory = nullptr;
    AppSteward::AlarmMap* _alarmMap = nullptr;
    bool _movedByHand = false;
    std::vector<glm::dvec3> _rangeOutline;
    double _rangeStart = 0.0;
    double _rangeEnd = 0.0;
    glm::dvec3 _radarPosition{0.0};
    glm::dvec3 _trajectoryPosition{0.0};
    // The other arrays' slices made by prepareEndOfAcquisition, with the
    // array shown then.
    std::map<int, std::unique_ptr<AppSteward::Tomography>> _endSlices;
    int _endSlicesShown = -1;
};

}  // namespace CoreRT
