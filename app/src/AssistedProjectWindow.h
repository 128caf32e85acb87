#pragma once
// The dialog in which an assisted (grid) survey is prepared before anything
// is recorded: a reference line drawn or typed on the map, the grid of T and
// L scans laid on it, then "Start survey" (description file written, radar
// programmed, Accepted) or "Exit" (offers to save, Rejected).
//
// Two modes, shown by toolButtonDone: line mode (unchecked; the polyline
// tool edits the reference line, the grid group and "Start survey" are
// off) and grid mode (checked; the grid is rebuilt on every change of the
// four boxes or the flip). The project is not owned and must outlive the
// dialog; its assisted trajectory holds the line and the grid.
#include <CoreRT/GraphicResources.h>

#include <QDialog>
#include <QTimer>

#include <map>
#include <memory>
#include <string>

class QAction;
class QToolBar;
class VObject;
class CadToolPolyLine;

namespace CoreRT {
class AssistedTrajectory;
class ProjectAcquisition;
class SceneTomography;
}  // namespace CoreRT

namespace Scandor {
class LayersWidget;
}

namespace Ui {
class AssistedProjectWindow;
}

class AssistedProjectWindow : public QDialog {
    Q_OBJECT
public:
    // Default grid values in display units; one step serves T and L.
    struct GridDefaults {
        double length = 0.0;
        double width = 0.0;
        double step = 0.0;
    };

    // The scan-count warning appears above this many expected scans.
    static constexpr int scanWarningLimit = 300;

    AssistedProjectWindow(CoreRT::ProjectAcquisition* project, QWidget* parent);
    ~AssistedProjectWindow() override;

    // For the tests: the map scene and the drawing tool bar.
    CoreRT::SceneTomography* mapScene() const { return scene; }
    QToolBar* drawingToolBar() const { return toolBar; }
    const std::shared_ptr<VObject>& currentReferenceLine() const { return referenceLine; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // The map view's resizes (see refitTimer).
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void sync();
    void onLayerAdded(bool firstLayer);
    void refresh();
    void on_doubleSpinBoxDistance_valueChanged(double v);
    void on_dialAngle_sliderMoved(int value);
    void on_doubleSpinBoxAngle_valueChanged(double value);
    void on_doubleSpinBoxLength_valueChanged(double v);
    void on_doubleSpinBoxWidth_valueChanged(double v);
    void on_doubleSpinBoxTStep_valueChanged(double v);
    void on_doubleSpinBoxLStep_valueChanged(double v);
    void on_checkBoxFlipped_toggled(bool checked);
    void onSelectCadTool(QAction* action);
    void on_toolButtonDone_toggled(bool on);
    void on_toolButtonClearLine_clicked();
    void on_toolButtonCancel_clicked();
    void on_toolButtonOk_clicked();
    void on_toolButtonEditReset_clicked();

private:
    void initGridDefaults();
    void applyGridDefaults();
    void createLayersPanel();
    void createMapView();
    void createToolBar();
    void restoreWindowGeometry();
    void saveWindowGeometry();
    void showDrawPrompt();

    // Reference line.
    void createDefaultReferenceLine();
    void enterLineMode();
    void takeReferenceLine();
    void updateLengthFromLine();
    void updateDistanceBox();
    void updateDirectionControls();

    // Grid.
    bool rebuildGrid();
    bool enterGridMode();

    CadToolPolyLine* polyLineTool() const;
    QAction* polyLineAction() const;
    bool projectHasMapLayers() const;
    bool writeDescriptionFile();
    void redrawScene();

    std::map<std::string, GridDefaults> gridDefaults;
    Scandor::LayersWidget* layersWidget = nullptr;
    CoreRT::ProjectAcquisition* project;
    CoreRT::SceneTomography* scene = nullptr;
    CoreRT::AssistedTrajectory* trajectory = nullptr;
    int selectedVertex = -1;
    QTimer* syncTimer = nullptr;
    QTimer* refreshTimer = nullptr;
    // Fits the map again once the map view has taken a new size, unless the
    // user zoomed or panned since the last fit.
    QTimer* refitTimer = nullptr;
    QToolBar* toolBar = nullptr;
    std::unique_ptr<Ui::AssistedProjectWindow> _form;
    // The view's fonts, held while the window lives.
    CoreRT::GraphicResources::User _graphicResources;
    std::shared_ptr<VObject> referenceLine;
};
