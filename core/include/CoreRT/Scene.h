#pragma once
// The base of the three OpenGL views of radar data: the B-scan
// (SceneBScan), the plan view (SceneTomography) and the T-scan (SceneTScan).
// A QGraphicsScene of the graphics framework whose background is painted
// with OpenGL, with Qt items (touch buttons, tooltips, scroll bars, compass)
// floating on top.
//
// The base owns the camera, the object manager and CAD engine, the axes and
// the named overlay items, and keeps the current channel, antenna array and
// target mode. It paints in a fixed order (grid, data, markers, targets,
// queued texts, CAD overlay), sends pointer drags and the wheel either to
// the CAD engine or to panning and zooming, lays out the touch buttons, and
// binds "FitView" to Space and "WireFrame" to W.
//
// Coordinates: OpenGL draws in world units through the renderer and camera,
// or in viewport pixels (origin bottom left, y up); Qt items use the scene
// rectangle (origin top left, y down).
//
// Ownership: the project is not owned. The scan renderer and marker manager
// are made by the derived scene in postInitialization() and deleted by its
// destructor. Items given to addGraphicsItem are owned by the scene.
//
// Threads: scenes live in the GUI thread. The scene lock (not recursive) is
// held by drawBackground for the whole paint; derived scenes take it where
// they replace the data they draw, which loading and closing threads may
// call. Nothing that holds the lock calls anything that takes it again.

#include <CoreRT/CoreExport.h>

#include <DataManager/DataType.h>

#include <Framework/QtFwk/GLGraphicsScene.h>
#include <GlmBox/box3.h>


#include <map>
#include <mutex>
#include <memory>
#include <string>

class CadEngine;
class VObjectManager;

namespace OpenGL {
class Camera;
}

namespace QtFwk {
class GraphicsItem;
class GLGraphicsView;
}  // namespace QtFwk

namespace CoreRT {

class CartesianAxes;
class ColorMap;
class MarkerManager;
class Project;
class Scan;

class CORE_EXPORT Scene : public QtFwk::GLGraphicsScene {
    Q_OBJECT
public:
    enum SceneType { Tomography = 1, BScan = 2, TScan = 3 };
    // 0 head-up, 1 north-up, 2 full-screen strip (plan view).
    enum ViewMode { HeadUp = 0, NorthUp = 1, FullScreen = 2 };
    // 0 none, 1 collect a marker, 2 remove a marker, 3 modify a marker.
    enum TargetMode { NoTarget = 0, CollectMarker = 1, RemoveMarker = 2, ModifyMarker = 3 };

    // Qt item types the scenes look for among their items.
    static constexpr int TooltipItemType = 65540;
    static constexpr int TouchButtonItemType = 65541;
    static constexpr int ScrollbarItemType = 65543;

    explicit Scene(QtFwk::GLGraphicsView* view);
    ~Scene() override;

    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // Keeps the item under the name (an earlier item of that name is no
    // longer found by name but stays in the scene) and adds it to the scene,
    // which owns it from then on. A null item is ignored.
    void addGraphicsItem(const std::string& name, QtFwk::GraphicsItem* item);
    // The item of that name, or null.
    QtFwk::GraphicsItem* graphicsItem(const std::string& name) const;

    void setProject(Project* project) { _project = project; }
    Project* project() const { return _project; }

    // Registers "FitView" (Space) and "WireFrame" (W), sets the clear colours
    // and the fonts. Overrides call this first.
    void postInitialization() override;
    void updateDrawables() override;

    void onMouseMoved() override;
    void onMousePressed() override;
    void onMouseReleased() override;
    void onMouseWheel() override;
    void onMouseDoubleClick() override;
    // Lays out the touch buttons over the scene rectangle.
    void resizeScene(int width, int height) override;

    // channel = c, then clearData().
    void setChannel(int channel);
    int getChannel() const { return _channel; }
    // array = a, then clearData().
    virtual void setArray(int array);
    int getArray() const { return _array; }
    virtual void setSubsamplingFactor(unsigned int factor);

    // Pans by the pointer's last move (world units).
    virtual void translateScene();
    // Zooms by the wheel's factor about the pointer.
    virtual void zoomScene();
    virtual void fitToContents();
    // Fits the renderer to the box and looks at its centre (the origin for
    // an empty box).
    virtual void fitToBox(const glm::box3& box);
    virtual void setViewMode(ViewMode mode);
    ViewMode viewMode() const { return _viewMode; }
    virtual void setGridVisible(bool visible);
    virtual void setContrastRange(double minimum, double maximum);
    virtual void setColorMap(const ColorMap& colorMap);
    // The renderer's type and that type's contrast range, then clearData().
    virtual void setDataType(DataManager::DataType type);

    virtual void onBeginAcquisition();
    virtual void onEndAcquisition();
    bool isAcquiring() const { return _acquiring; }

    virtual void beginTargetMode(unsigned int mode);
    virtual void endTargetMode();
    unsigned int getTargetMode() const { return _targetMode; }

    virtual void drawData();
    virtual void drawMarkers();
    virtual void drawTargets();
    virtual bool collectMarker();
    virtual bool removeMarker();
    virtual bool findMarker();

    virtual void loadData();
    // The scan renderer forgets its data.
    virtual void clearData();
    virtual void removeSwath(int id);
    // The display tick: refresh the data drawn (full: the whole range).
    virtual void updateData(bool full);
    virtual void updatePositionRange(double start, double end);
    virtual SceneType getType() const = 0;

    // The live display's tick, every liveRefreshInterval ms of a survey
    // window: the scene takes what is new (updatePositionRange(0, 0), then
    // updateData(true)) and, when shown, is redrawn whole. The window and
    // the display benchmark both tick through here.
    static constexpr int liveRefreshInterval = 100;
    void refreshLive(bool shown);

    void setWireframeRendering() { _wireframe = !_wireframe; }
    bool isWireframe() const { return _wireframe; }
    void setRadarVisible(bool visible) { _radarVisible = visible; }
    bool isRadarVisible() const { return _radarVisible; }

    // The world box the viewport shows (plane z = 0).
    glm::box3 worldBox() const;

    unsigned int getID() const { return _id; }
    CadEngine* getCadEngine() { return _cadEngine.get(); }
    const CadEngine* getCadEngine() const { return _cadEngine.get(); }
    VObjectManager* getObjectManager() const { return _objectManager.get(); }
    MarkerManager* getMarkerManager() const { return _markerManager; }
    Scan* getData() const { return _data; }
    CartesianAxes* axes() const { return _axes.get(); }
    OpenGL::Camera* camera() const { return _camera.get(); }

    // The number the next scene will take.
    static unsigned int nextID() { return idPool; }

signals:
    void notifyZoomIn();
    void notifyZoomOut();
    void notifyZoomReset();

public slots:
    virtual void onRangeChanged(double rMin, double rMax);
    virtual void onZoomSceneIn();
    virtual void onZoomSceneOut();
    virtual void onZoomReset();

protected slots:
    // v > 0 zooms in, otherwise out.
    void updateZoom(double v);
    void resetZoom(double v);
    // v > 0 narrows the contrast range (0.8), otherwise widens it (1.25).
    virtual void updateContrast(double v);

protected:
    // The scene lock, held for a scope with std::lock_guard: the drawing of
    // the GUI thread and the engine's notifications share the scene's data.
    using Locker = std::lock_guard<std::mutex>;

    // Grid, data, markers, targets, queued texts and the CAD overlay, under
    // the scene lock.
    void drawBackground(QPainter* painter, const QRectF& rect) override;
    // Touch buttons in columns and rows within the rectangle (the scene
    // rectangle when it has no area), 64 to 96 pixels square.
    virtual void adjustWidgets(const QRectF& rect);
    virtual void drawGrid();
    // QGraphicsScene::invalidate of everything, so the view repaints whole.
    // From another thread it is posted to the scene's own thread.
    void invalidateAll();
    // The world point (z = 0) of a window position (Qt view pixels, origin
    // top left), truncated to whole pixels.
    glm::dvec2 windowToWorld(const QPointF& window) const;

    std::mutex _lock;
    Project* _project = nullptr;
    Scan* _data = nullptr;
    MarkerManager* _markerManager = nullptr;
    std::map<std::string, QtFwk::GraphicsItem*> _items;
    int _channel = 0;
    int _array = 0;
    unsigned int _targetMode = 0;
    bool _wireframe = false;
    bool _acquiring = false;
    bool _radarVisible = false;
    ViewMode _viewMode = HeadUp;

private:
    static unsigned int idPool;

    unsigned int _id;
    std::unique_ptr<VObjectManager> _objectManager;
    std::unique_ptr<CadEngine> _cadEngine;
    std::unique_ptr<CartesianAxes> _axes;
    std::unique_ptr<OpenGL::Camera> _camera;
};

}  // namespace CoreRT
