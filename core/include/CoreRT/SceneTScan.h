#pragma once
// The T-scan view: the section across the scene's antenna array at one
// position of the current swath (TScanGL), with distance and depth axes,
// the tomography's depth window and, while markers are being picked, a
// cross-hair under the pointer.
//
// World coordinates are those of TScanGL: x = -(cross-track position),
// y = -depth, metres. The x axis runs along the top edge of the section and
// shows the cross-track positions, the y axis down its right edge from 0 to
// the project's depth boundary; both in the user's display units.
//
// Data: loadData() (review) and updateData() (the display tick) ask the
// project's data object for the array's transversal and hand its grid,
// position and array to the renderer, under the scene lock. The very first
// transversal shown in the process also fits the view to it.
//
// The renderer and the marker manager are made by postInitialization()
// (with the view's OpenGL context) and deleted by the destructor.

#include <CoreRT/Scene.h>
#include <CoreRT/CoreExport.h>

namespace CoreRT {

class TScanGL;

class CORE_EXPORT SceneTScan : public Scene {
    Q_OBJECT
public:
    explicit SceneTScan(QtFwk::GLGraphicsView* view);
    ~SceneTScan() override;

    // The base's, then the TScanGL and a MarkerManagerTScan for the
    // scene's project (once).
    void postInitialization() override;
    // Places the axes along the section's box; nothing while it is empty.
    void updateDrawables() override;
    // The base's, then fitToContents().
    void resizeScene(int width, int height) override;
    // Fits the view to the section drawn, with room for the axis labels
    // above and right of it; nothing while there is none.
    void fitToContents() override;

    // The section, the axes, the depth window, and in target mode with the
    // keyboard focus the cross-hair.
    void drawData() override;
    void drawMarkers() override;
    void drawTargets() override;

    void loadData() override;
    void updateData(bool full) override;
    SceneType getType() const override { return TScan; }

    // The scan renderer (null before postInitialization).
    TScanGL* tscan() const;

public slots:
    // Zooming by the buttons does not apply to the section.
    void onZoomSceneIn() override;
    void onZoomSceneOut() override;

private:
    enum class Fetch { Load, Update };
    // Asks for the transversal and hands it to the renderer; true when the
    // renderer got new data. The caller holds the lock.
    bool fetchTransversal(Fetch how);
    // fitToContents without the lock.
    void fitToSection();
    void drawDepthWindow();
    void drawCrossHair();
};

}  // namespace CoreRT
