#pragma once
// The radargram view of one channel: distance along the swath to the right,
// depth downwards, one page of the channel's traces drawn as an image by a
// BScanGL. Fixed strips around the data area hold the distance axis (top),
// the depth axis (right) and the scroll bar (bottom); the scene keeps the
// position range shown, asks the engine's channel data for a page that
// fills the data area at the current zoom, pans the image when it is larger
// than the area, and draws the selected depth band, the cart's position,
// a cross-hair, the readouts, the collected markers and the targets on top.
// A released click shows a tooltip with the distance and depth under the
// pointer or, in target mode, collects, removes or modifies a marker.
//
// Coordinates: the scene draws in OpenGL viewport pixels (origin bottom
// left, y up); W and H are the scene rectangle's width and height truncated.
// Layout (boxes of pixels, z = 0):
//   data area            x 0 .. W - 48, y 18 .. H - 40 (its bottom moves up
//                        to the image's bottom when the image is shorter)
//   data image           x 0 .. Q * zoom, y (H - 40) - floor(P * zoom) .. H - 40,
//                        before panning; empty without data (P samples of Q
//                        traces in the page)
//   empty zone           x 0 .. area right, y 18 .. image bottom, only when
//                        the image is shorter than the area
//   scroll-bar strip     x 0 .. area right, y 0 .. 18
//   distance-axis strip  x 0 .. W - 48, y H - 40 .. H
//   depth-axis strip     x W - 48 .. W, y 18 .. H - 40
// Zoom is the renderer's zoom (pixels per trace and per sample). Positions
// and depths are metres; the scene rounds the positions and depths it reads
// off pixels to centimetres (halves away from zero). Positions map to pixels
// at the spacing of the page's traces: a range holding more sweeps than a
// page comes thinned from the engine.
//
// The scroll bar is the first item of type Scrollbar the window adds; its
// rangeChanged(double, double) goes to onRangeChanged. Without one the
// range still follows the data.
//
// Threads: updatePositionRange, updateData, loadData and the paint may run
// on different threads; each public operation that reads or writes what the
// paint draws holds the scene lock for its whole run (never nested), and
// signals go out after the lock is released. Qt items (scroll bar,
// tooltips, touch buttons) belong to the GUI thread: an operation called
// from another thread must be on a scene without them.
//
// The scene owns its BScanGL and MarkerManagerBScan (made in
// postInitialization; the manager is made again for a project set later)
// and the marker manager places markers through the scene's conversions.

#include <CoreRT/Scene.h>
#include <CoreRT/CoreExport.h>

#include <GlmBox/box3.h>

#include <QString>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

#include <memory>

namespace AppSteward {
class ChannelData;
}

namespace CoreRT {

class Marker;
class MarkerManagerBScan;
class Scrollbar;
class Tooltip;

class CORE_EXPORT SceneBScan : public Scene {
    Q_OBJECT
public:
    // Layout figures in pixels.
    static constexpr int kScrollbarHeight = 18;
    static constexpr int kDistanceAxisHeight = 40;
    static constexpr int kDepthAxisWidth = 48;
    // A press and a release closer than this show a tooltip.
    static constexpr double kTooltipMoveLimit = 16.0;

    explicit SceneBScan(QtFwk::GLGraphicsView* view);
    ~SceneBScan() override;

    SceneType getType() const override { return BScan; }

    // The base's, no item index, the black font on the axes, then the
    // renderer and marker manager.
    void postInitialization() override;
    // The axes along the strips, graduated in the locale's units.
    void updateDrawables() override;

    void onMouseMoved() override;
    // The base's, then the tooltip location is the pointer pixel.
    void onMousePressed() override;
    // Left button: tooltip, collect, remove or modify by target mode.
    void onMouseReleased() override;
    // The wheel does not zoom this scene.
    void onMouseWheel() override;
    void onMouseDoubleClick() override;
    void resizeScene(int width, int height) override;

    // Pans the image by the pointer's move, within the data.
    void translateScene() override;
    void onBeginAcquisition() override;
    void onEndAcquisition() override;
    // The base's, then hides (shows) the touch buttons.
    void beginTargetMode(unsigned int mode) override;
    void endTargetMode() override;

    void drawData() override;
    void drawMarkers() override;
    void drawTargets() override;
    // The pointer's point as a collected marker; true when one was made.
    bool collectMarker() override;
    // Announce the target marker under the pointer (markerRemoved /
    // markerModified); the window removes or changes it.
    bool removeMarker() override;
    virtual bool modifyMarker();

    // Review: opens the channel's recorded data on the range kept in the
    // project data, else on its first page.
    void loadData() override;
    // The display tick, after updatePositionRange: the newest page (full)
    // or the page of the range shown.
    void updateData(bool full) override;
    // The display tick: the range to show; (0, 0) follows the newest data.
    void updatePositionRange(double start, double end) override;

    // The first scroll bar among the scene's items, or null.
    Scrollbar* scrollbar() const;

signals:
    void markerCollected();
    void markerCollectionFailed();
    void markerRemoved(CoreRT::Marker* marker);
    void markerModified(CoreRT::Marker* marker);

public slots:
    // Zoom by 1.25 (0.8) about the data area's centre; reset to 1. When the
    // call comes from a graphics item's signal (the zoom buttons) the
    // notify signal tells the other views.
    void onZoomSceneIn() override;
    void onZoomSceneOut() override;
    void onZoomReset() override;
    // From the scroll bar: show that range.
    void onRangeChanged(double rMin, double rMax) override;

protected:
    void drawBackground(QPainter* painter, const QRectF& rect) override;
    // The wireframe grid, every 10 pixels up to 990.
    void drawGrid() override;

    // Layout and state, for the scene's own drawing and for probes.
    const glm::box3& dataArea() const { return _dataArea; }
    const glm::box3& dataImage() const { return _dataImage; }
    const glm::box3& emptyZone() const { return _emptyZone; }
    const glm::box3& scrollbarStrip() const { return _scrollbarStrip; }
    const glm::box3& distanceAxisStrip() const { return _distanceAxisStrip; }
    const glm::box3& depthAxisStrip() const { return _depthAxisStrip; }
    double dataStart() const { return _dataStart; }
    double dataEnd() const { return _dataEnd; }
    double rangeStart() const { return _rangeStart; }
    double rangeEnd() const { return _rangeEnd; }
    bool isWider() const { return _wider; }
    bool isTaller() const { return _taller; }
    glm::dvec2 pan() const { return glm::dvec2(_panX, _panY); }
    glm::dvec2 tooltipLocation() const { return _tooltipLocation; }

    // Conversions between positions (m) or depths (m) and pixels; 0 without
    // data (pixelsToMeters: without a renderer or a trace spacing). Results
    // read off pixels are rounded to centimetres.
    int metersToPixels(double meters) const;
    double pixelsToMeters(int pixels) const;
    int depthToPixels(double depth) const;
    double pixelsToDepth(int pixels) const;

private:
    class MarkerPlacement;

    // These run with the scene lock held.
    void adjustRects();
    void adjustScrollbar(double start, double end, bool force);
    // The length the data area shows at one recorded trace a pixel: a
    // thinned page must not count as showing the whole swath.
    double visibleLength() const;
    void adjustPanPoint();
    void requestZoomedData();
    void resetRange();
    void positionRange(double start, double end);
    void refreshData(bool full);
    void refreshDrawables();
    // After the renderer's zoom changed: the image scaled about the data
    // area's centre and the page for the new zoom.
    void rescaleAfterZoom();
    glm::dmat4 modelMatrix() const;
    glm::dmat4 viewMatrix() const;
    void drawDrawables();
    void drawCursor();
    void queueReadouts();
    Marker* markerUnderPointer() const;
    void prepareTooltip();
    void createTooltip(const QString& text);
    void updateTooltip(Tooltip* tooltip);
    void addToolTip(Tooltip* tooltip);
    void setTooltipLocation(const glm::dvec2& location) { _tooltipLocation = location; }
    void clearTooltipLocation() { _tooltipLocation = glm::dvec2(-1.0, -1.0); }

    // GUI thread.
    bool zoomCameFromItem() const;
    void showTouchButtons(bool visible);
    // The manager for the current project (made again when it changed).
    MarkerManagerBScan* markerManager();

    bool hasData() const;
    bool pointerInDataArea() const;
    // The engine's data of the scene's channel; null without one.
    AppSteward::ChannelData* channelData() const;

    glm::box3 _emptyZone;
    glm::box3 _dataArea;
    glm::box3 _dataImage;
    glm::box3 _scrollbarStrip;
    glm::box3 _distanceAxisStrip;
    glm::box3 _depthAxisStrip;
    double _dataStart = 0.0;
    double _dataEnd = 0.0;
    double _rangeStart = 0.0;
    double _rangeEnd = 0.0;
    bool _wider = false;
    bool _taller = false;
    double _panX = 0.0;
    double _panY = 0.0;
    glm::dvec2 _tooltipLocation{0.0, 0.0};
    std::unique_ptr<MarkerPlacement> _placement;
};

}  // namespace CoreRT
