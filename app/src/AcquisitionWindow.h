#pragma once
// The window of a live survey: a plan view ("Map") and two B-scans
// ("Shallow", "Deep") in OpenGL views, the start/stop and push/pull
// buttons, and a status row (radar, positioning, battery, the two hidden
// limit gauges, one toggle per view).
//
// Life: construct without parent, make application-modal, set the property
// "PrevWin" (a void* in a QVariant) to the window to show again on close,
// setProject (takes ownership; builds the contents), init (binds the scenes,
// starts the 100 ms data and 500 ms status timers), show. Closing saves the
// project description file, shows "PrevWin" again and deletes the window
// later; the window deletes the project.
//
// Stopping: the scenes end their acquisition in the GUI thread (they paint
// there), then a ClosingThread stops the radar while a wait dialog runs with
// both timers' signals blocked; the project file is written afterwards.
// The steps that belong to a finished swath (its type, the end time) run
// only when a swath was running.
//
// Status: every tick turns the project's status into the buttons' states and
// alarms and emits radarError, stopAcq, stopProject (direct: the slot runs,
// box included, inside the tick) or warningMessage (queued). Each kind of box
// opens at most once per start.
//
// GUI thread only, except ClosingThread::run.

#include <CoreRT/GraphicResources.h>

#include <QMainWindow>
#include <QString>

#include <map>
#include <memory>
#include <vector>

class QComboBox;
class QShowEvent;
class QGroupBox;
class QLabel;
class QSignalMapper;
class QTimer;

namespace Ui {
class AcquisitionWindow;
}

namespace CoreRT {
class BatteryButtonWidget;
class Marker;
class Target;
class GPSStatusButtonWidget;
class ProgressButtonWidget;
class ProjectAcquisition;
class StatusButtonWidget;
}

class ToggleButtonWidget;

namespace Scandor {

class StatusDetailsDialog;
class ViewControlWidget;

class AcquisitionWindow : public QMainWindow {
    Q_OBJECT
public:
    struct ViewDescriptor {
        int type;
        QGroupBox* frame;
        QString title;
        bool visible;
        int pairedKey;
        int key;
    };

    AcquisitionWindow(QWidget* parent, Qt::WindowFlags flags);
    ~AcquisitionWindow() override;

    void setProject(CoreRT::ProjectAcquisition* project);
    CoreRT::ProjectAcquisition* project() const { return _project; }
    bool init();

    void saveWindowState();
    void restoreWindowState();
    void setMapSelection(bool on);

    // Swaths (after a stop; the erase and starting-point tools).
    void showRecordedSwaths();
    void deleteLastSwath();
    void editStartingPoint();
    // Tools of the tool bar.
    void setGridVisible(bool on);
    void openSettings();
    void applyColorMap();
    // Whether this project would get the map layers panel.
    bool wantsLayersPanel() const;
    StatusDetailsDialog* statusDetailsDialog() const { return _statusDialog; }

    bool isStopped() const { return _stopped; }
    const std::vector<ViewDescriptor>& views() const { return _views; }
    const std::map<unsigned int, ViewControlWidget*>& viewControls() const { return _viewControls; }

    // The last positioning message kept by the status refresh.
    QString lastPositioningMessage() const { return _lastPositioningMessage; }

    // Process-wide one-message flags (both true at program start).
    static bool warningAllowed();
    static bool stopMessageAllowed();

signals:
    void radarError(QString text);
    void stopAcq(QString text);
    void stopProject(QString text);
    void warningMessage(QString text);

public slots:
    void onActivateTool(const QString& toolName);
    void moveShallowSplitter(int pos, int index);
    void moveDeepSplitter(int pos, int index);
    void onMarkerAdded();
    void onMarkerFailed();
    void onMarkerDeleted(CoreRT::Marker* marker);
    void onMarkerModified(CoreRT::Marker* marker);
    void onLayerAdded();
    void onLayerRemoved();
    void onTogglePrevScan();
    void onShowRadarStatus();
    void onShowGPSStatus();
    void onShowBatteryStatus();
    void onHideStatusDialog();
    void collapseView(ViewControlWidget* control);
    void onRefreshStatus();
    void onRefreshData();
    void onToggleView();
    void onChannelChange(ViewControlWidget* control);
    void onRadarError(QString text);
    void onStopAcquisition(QString text);
    void onStopProject(QString text);
    void onWarningMessage(QString text);

private slots:
    void on_toggleButtonStartStop_toggled(bool checked);
    void on_toggleButtonPushPull_toggled(bool checked);
    void on_toolButtonResetCalibration_clicked();
    void on_toolButtonMarker_toggled(bool checked);
    void on_toolButtonDeleteMarker_toggled(bool checked);
    void on_toolButtonEditMarker_toggled(bool checked);
    void on_toolButtonMarkerSpray_clicked();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void setupWindow();
    void createViews();
    void createStatusRow();
    void connectToolActions();
    void setupToolBar();
    void createLayersPanel();
    void updateWindowTitle();
    void updateButtonTips();
    void updateActions();
    // The units answer again after a radar failure: Start unlocked.
    void radarRecovered();
    void prepareScenes();
    void adaptToEdition();
    // One marker tool: its mode on every scene, the other two tools off
    // while it is checked.
    void setMarkerTool(unsigned int mode, bool checked, QWidget* other1, QWidget* other2);
    // The first B-scan showing that channel, or null.
    ViewControlWidget* bscanOfChannel(int channel) const;
    // Runs the target dialog over the shared marker list for the B-scan of
    // that channel; whether it was accepted (the velocity is then applied).
    // The new target, if any, in *created.
    bool runTargetDialog(int channel, CoreRT::Target** created);
    void invalidateViews();
    // A status button's click: its panel in the details dialog, or out.
    void toggleStatusPanel(int kind, CoreRT::StatusButtonWidget* button);
    void setCurrentSwathLabel(const QString& separator, int firstShown);
    void startAcquisition(bool pull);
    void stopAcquisition();
    bool saveProject();
    void silenceAlarms();
    // The "qrn" flag: starts despite a positioning failure, runs past the
    // swath-length and project-size limits.
    static bool qrnFlagActive();

    std::unique_ptr<Ui::AcquisitionWindow> _form;
    // The views' fonts, held while the window lives.
    CoreRT::GraphicResources::User _graphicResources;
    CoreRT::ProjectAcquisition* _project = nullptr;
    CoreRT::StatusButtonWidget* _radarButton = nullptr;
    CoreRT::GPSStatusButtonWidget* _positioningButton = nullptr;
    CoreRT::BatteryButtonWidget* _batteryButton = nullptr;
    CoreRT::ProgressButtonWidget* _swathLengthButton = nullptr;
    CoreRT::ProgressButtonWidget* _projectSizeButton = nullptr;
    int _lastPositioningStatus = -1;
    std::map<unsigned int, ToggleButtonWidget*> _channelButtons;
    std::map<unsigned int, ViewControlWidget*> _viewControls;
    std::vector<ViewDescriptor> _views;
    bool _previousScanShown = false;
    bool _stopped = false;
    bool _positioningError = false;
    // Start is locked by a radar failure until the units answer again.
    bool _radarDown = false;
    // The views were refreshed once since the acquisition stopped.
    bool _idleRefreshed = false;
    QString _lastPositioningMessage;
    QTimer* _statusTimer = nullptr;
    QTimer* _dataTimer = nullptr;
    QSignalMapper* _toolMapper = nullptr;
    QLabel* _currentSwathLabel = nullptr;
    QComboBox* _swathTypeBox = nullptr;
    StatusDetailsDialog* _statusDialog = nullptr;
    bool _built = false;
};

}  // namespace Scandor
