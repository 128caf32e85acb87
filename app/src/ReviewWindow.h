#pragma once
// The window in which a recorded survey is gone through: a plan view
// ("Map") of every swath and two B-scans ("Shallow", "Deep") of the current
// one, a tool bar with a swath selector, and a dock with the three marker
// tools.
//
// Life: the main window reads the project file into a ProjectReview,
// constructs this window over it (the window owns the project from then
// on), makes it application-modal, stores itself in the property "PrevWin"
// (a void* in a QVariant), calls init(), runs loadSwaths() on its loading
// thread, shows the window, selects the lowest swath and fits the scenes.
// Closing writes the project description file when something changed,
// shows "PrevWin" again and deletes the window later; resuming hands the
// survey and "PrevWin" to a new acquisition window.
//
// Threads: everything runs in the GUI thread except loadSwaths, which the
// loading thread runs while the 100 ms refresh keeps painting. loadSwaths
// touches the tomography scene only through its locked operations
// (loadData, createSwath, addSwath, removeSwath) and never reads the scene
// while the GUI thread could change it; the track manager and the project's
// current track and array are written by that thread alone until it ends,
// because the GUI thread only paints (the paint holds the scene lock and
// reads the tracks under it).
//
// `modified` is set by rebuildSwath, a created or edited target, a
// confirmed marker removal, a layer added or removed and a deleted swath.

#include <CoreRT/GraphicResources.h>

#include <QMainWindow>
#include <QString>

#include <cstdint>
#include <map>
#include <memory>

class QCloseEvent;
class QShowEvent;
class QComboBox;
class QGroupBox;
class QSignalMapper;
class QTimer;
class ToggleButtonWidget;

namespace Ui {
class ReviewWindow;
}

namespace CoreRT {
class Marker;
class ProjectReview;
class Scan;
class Scene;
class SceneTomography;
class Target;
}

namespace LayerPort {
class Workspace;
}

namespace Scandor {

class LayersWidget;

class ViewControlWidget;

class ReviewWindow : public QMainWindow {
    Q_OBJECT
public:
    struct ViewEntry {
        ViewEntry() = default;
        ViewEntry(unsigned int type, QGroupBox* groupBox, const QString& name)
            : type(type), groupBox(groupBox), name(name)
        {
        }
        int id = -1;
        unsigned int type = 0;
        QGroupBox* groupBox = nullptr;
        QString name;
        ViewControlWidget* viewControl = nullptr;
    };

    // The parent and flags are not used: the window is a top-level window.
    ReviewWindow(CoreRT::ProjectReview* project, QWidget* parent, Qt::WindowFlags flags);
    ~ReviewWindow() override;

    bool init();
    void fitScenes();

    // Loading thread: one swath per track and array on the map.
    void loadSwaths();
    // 0 only clears the current track.
    void selectSwath(int id);
    bool rebuildSwath(int id, bool typeFlag, bool directionFlag, int gridIndex);
    void setSwathSelectionMode(bool selecting);
    void setGridVisible(bool on);
    void resumeSurvey();
    void deleteSwath();
    // Edits the current assisted swath's starting point and rebuilds it.
    void editCoordinates();

    void restoreWindowGeometry();
    void saveWindowGeometry();
    void updateWindowTitle();
    void applyColorMap();

    // The process-wide targets as one entity each (a line through two or
    // more markers, else a point), in sourceEpsg, converted in 2D when
    // targetEpsg is positive and differs; the caller owns the result. Null
    // when the conversion failed. Prints one line about the conversion.
    static LayerPort::Workspace* buildTargetsWorkspace(int32_t sourceEpsg, int32_t targetEpsg);
    // "Save Targets": the export dialog, then one file in "<project>/Exports".
    void exportTargets();

    CoreRT::ProjectReview* project() const { return _project; }
    bool isModified() const { return _modified; }
    const std::map<unsigned int, ViewEntry>& views() const { return _views; }
    const std::map<unsigned int, ToggleButtonWidget*>& toggles() const { return _toggles; }
    QComboBox* swathSelector() const { return _swathSelector; }
    QTimer* refreshTimer() const { return _refreshTimer; }
    // Null unless the project is georeferenced or has GPS or PPS positioning.
    LayersWidget* layersPanel() const { return _layersPanel; }

signals:
    void swathLoaded(int swathID);

private slots:
    void on_toolButtonMarker_toggled(bool checked);
    void on_toolButtonDeleteMarker_toggled(bool checked);
    void on_toolButtonEditMarker_toggled(bool checked);
    void onActivateTool(const QString& name);
    void comboBoxSwathSelector_currentIndexChanged(int index);

public slots:
    void onLayerAdded(bool isFirstLayer);
    void onLayerRemoved();
    void refreshScenes();
    void onMarkerAdded();
    void onMarkerDeleted(CoreRT::Marker* marker);
    void onMarkerModified(CoreRT::Marker* marker);
    void onMarkerFailed();
    void onToggleView();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

    // Runs the create-target dialog over the scan: the accepted velocity
    // (m/s) and the new target (null when the markers joined an existing
    // one) come back; the result is QDialog's.
    virtual int runTargetDialog(CoreRT::Scan* scan, double& velocity, CoreRT::Target*& target);

private:
    void createViews();
    void createViewToggles();
    void setupActions();
    void createLayersPanel();
    void prepareScenes();
    void fillSwathSelector();
    void setViewChannel(unsigned int id, int channel);
    void setViewDataType(unsigned int id, int type);
    void setViewArray(unsigned int id, int array);
    void showSettings();
    void createReport();
    CoreRT::SceneTomography* tomographyScene() const;
    CoreRT::Scene* sceneOf(const ViewEntry& entry) const;
    // The view whose scene shows the channel, else the last view.
    const ViewEntry* markerView(int channel) const;
    // The dialog over the last collected marker's view; true when accepted
    // (the velocity is then the project's and the B-scans are reloaded).
    bool runTargetDialogForLastMarker(CoreRT::Target*& target);
    void setMarkerMode(unsigned int mode, bool checked);
    // The project description file; false with the writer's error.
    bool saveProject(QString& error) const;

    std::unique_ptr<Ui::ReviewWindow> _form;
    // The views' fonts, held while the window lives.
    CoreRT::GraphicResources::User _graphicResources;
    CoreRT::ProjectReview* _project = nullptr;
    std::map<unsigned int, ViewEntry> _views;
    std::map<unsigned int, ToggleButtonWidget*> _toggles;
    QComboBox* _swathSelector = nullptr;
    QSignalMapper* _signalMapper = nullptr;
    QTimer* _refreshTimer = nullptr;
    LayersWidget* _layersPanel = nullptr;
    bool _modified = false;
};

}  // namespace Scandor
