#pragma once
// The positioning switch of the settings window's survey tab with its
// status led and text: on gives the project a positioning system of the
// type it had before it was switched off (a GPS receiver when it had none)
// and opens the working settings' serial port; off remembers the project's
// type and gives it no positioning. While on, a 100 ms timer shows the
// positioning state: black without positioning, red with "Unable to
// connect to serial port", "No data", "Invalid positioning string" or
// "Invalid positioning data" (translated in the context
// "Scandor::SettingsWindow"), else the led of the system's overall level
// and its own status text.
//
// The remembered system keeps the PPS values of the one it stands for, so
// that switching off and on again gives them back.
//
// The settings window holds one, made when it fills the survey tab, and
// calls setPositioning from its switch's toggled slot. The project, the
// settings and the labels are not owned and must outlive it. GUI thread.

#include <QObject>
#include <QPixmap>
#include <QTimer>

#include <memory>

class QLabel;

namespace AppSteward {
class PositioningSystem;
}

namespace CoreRT {
class Project;
class ProjectSettings;
}  // namespace CoreRT

namespace Scandor {

class PositioningSwitch : public QObject {
    Q_OBJECT
public:
    PositioningSwitch(CoreRT::Project* project, const CoreRT::ProjectSettings& workingSettings, QLabel* statusLed,
                      QLabel* statusText, QObject* parent = nullptr);
    ~PositioningSwitch() override;

    void setPositioning(bool on);
    // Shows a switch set without applying it: on gives the black led and
    // starts the status timer, off clears led and text.
    void showSwitchState(bool on);
    // The red led of a port that could not be opened.
    void showConnectionFailed();
    bool isChecking() const { return gpsCheckTimer.isActive(); }
    // The type the next switching on restores.
    int rememberedType() const;

    // A new positioning system of the same type with the same PPS values;
    // type 0 for none, or for a type that cannot be built.
    static AppSteward::PositioningSystem* freshCopy(const AppSteward::PositioningSystem* system);

public slots:
    void onGPSCheck();

private:
    CoreRT::Project* project;
    const CoreRT::ProjectSettings& workingSettings;
    QLabel* labelGPSStatus;
    QLabel* labelPositioningStatus;
    std::unique_ptr<AppSteward::PositioningSystem> rememberedPositioning;
    QTimer gpsCheckTimer;
    QPixmap ledGreen;
    QPixmap ledYellow;
    QPixmap ledRed;
    QPixmap ledBlack;
};

}  // namespace Scandor
