#pragma once
// The modal settings window over one survey project and the application's
// preferences. Four tabs: survey (name, saving folder, positioning), hardware
// (radar survey settings and odometer), graphics (channel palette) and
// international (units and language).
//
// Openers build it on their stack and run exec():
//   - the main window, on a throw-away acquisition project, readOnly false;
//   - the acquisition and review windows, on the project they show, readOnly
//     true: name, folder, positioning switch and radar stay as they are.
//
// What changes when:
//   - at once on the application: palette, distance and depth units;
//   - at once on the project: radar overrides, odometer step, positioning;
//   - on OK only: name and folder, working settings, saving folder, language,
//     and the stored keys "Settings/Acquisition/..." of the radar overrides
//     and the positioning.
// Cancel puts back the palette, the project settings and the positioning
// system; it leaves units and radar overrides. Closing by the title bar (or
// Escape) hides the window with exec() Rejected and none of OK's or Cancel's
// steps.
//
// Filling a tab never runs its change slots, so opening the window changes
// neither the project nor the application.
//
// GUI thread only. The project is not owned and must outlive the window.

#include <CoreRT/Language.h>

#include <QDialog>
#include <QModelIndex>
#include <QString>

#include <functional>
#include <memory>

class QCloseEvent;
class QRegExpValidator;

namespace Ui {
class SettingsWindow;
}

namespace AppSteward {
class PositioningSystem;
}

namespace CoreRT {
class Project;
class ProjectSettings;
}  // namespace CoreRT

namespace RadarSetup {
class CustomRadarConfiguration;
class RadarConfiguration;
}  // namespace RadarSetup

namespace Scandor {

class PelionConnectCheck;
class PositioningSwitch;

class SettingsWindow : public QDialog {
    Q_OBJECT
public:
    // project: not null, holding a positioning system (type 0 counts).
    SettingsWindow(QWidget* parent, CoreRT::Project* project, bool readOnly);
    ~SettingsWindow() override;

    // The validator of the project name field: refuses the characters a
    // folder name cannot hold (and the caret); "." and ".." never become
    // acceptable, since they name the saving folder or its parent.
    static QRegExpValidator* createProjectNameValidator(QObject* parent);

    // Lowest encoder stack the minus button allows, shared by every window:
    // ceil(0.01 m / encoder step), recomputed whenever a hardware tab is
    // filled; 1 until then.
    static int lowestEncoderStack();
    static constexpr int highestEncoderStack = 100;

protected:
    void closeEvent(QCloseEvent* event) override;

private slots:
    void onGPSCheck();
    void onSerialConnectionFailed();
    void on_listViewLanguages_activated(QModelIndex index);
    void on_listViewLanguages_clicked(QModelIndex index);
    void on_comboBoxDistance_currentIndexChanged(QString item);
    void on_comboBoxDepth_currentIndexChanged(QString item);
    void on_radioButtonMetric_toggled(bool checked);
    void on_toolButtonInternationalDefault_clicked();
    void on_toolButtonGraphicsDefault_clicked();
    void on_comboBoxPalette_currentIndexChanged(int index);
    void on_toolButtonSavingFolder_clicked();
    void on_lineEditSavingFolder_textChanged(QString);
    void on_toolButtonSurveyDefault_clicked();
    void on_toggleButtonGPS_toggled(bool checked);
    void on_pushButtonGPSAdvanced_clicked();
    void on_toolButtonPelionCheck_clicked();
    void on_comboBoxSamples_currentIndexChanged(int index);
    void on_toolButtonRadarDefault_clicked();
    void on_toolButtonCalibrate_clicked();
    void on_doubleSpinBoxDepthRange_valueChanged(double val);
    void on_toolButtonSamplingMinus_clicked();
    void on_toolButtonSamplingPlus_clicked();
    void setQualityValue(int value);
    void on_pushButtonOk_clicked();
    void on_pushButtonDiscard_clicked();

private:
    // Survey tab.
    void loadProjectTab();
    bool validateProjectTab();
    // Positioning: shows the switch as set from the project, applying
    // nothing.
    void showPositioningSwitchState();
    // Hardware tab.
    void loadRadarTab();
    void showRadarValues(const RadarSetup::RadarConfiguration& configuration);
    std::shared_ptr<RadarSetup::CustomRadarConfiguration> makeCustomConfiguration(
        const std::shared_ptr<RadarSetup::RadarConfiguration>& configuration) const;
    // Makes the override on the project's custom configuration, or on a new
    // one over the project's plain configuration, which the project gets.
    void applyOverride(const std::function<void(RadarSetup::CustomRadarConfiguration&)>& change);
    void updateHardwareStacking();
    void updateScanStep();
    // Graphics tab.
    void loadPaletteList();
    // International tab.
    void loadLocaleTab();
    void fillLanguageList();
    void fillUnitLists();
    // Selects the items named like the application's units, or item 0.
    void selectCurrentUnits();
    void applyEditionTabIcon();
    void widenToTabTitles();
    // Settings store.
    void saveRadarOverrides();
    void savePositioningSettings();
    // The working settings while the window owns them, else the project's.
    const CoreRT::ProjectSettings* currentWorkingSettings() const;

    CoreRT::Project* project;
    std::unique_ptr<CoreRT::ProjectSettings> backupSettings;
    std::unique_ptr<CoreRT::ProjectSettings> workingSettings;
    CoreRT::Language originalLanguage;
    CoreRT::Language selectedLanguage;
    int originalPalette = 0;
    std::unique_ptr<AppSteward::PositioningSystem> restorePositioning;
    // The receiver software check over workingSettings, kept so that its
    // results stay between checks.
    std::unique_ptr<PelionConnectCheck> pelionCheck;
    std::unique_ptr<Ui::SettingsWindow> ui;
    // The switch with the type it remembers, its status timer and leds;
    // made when the survey tab is filled, over workingSettings.
    std::unique_ptr<PositioningSwitch> positioningSwitch;
    bool readOnly;
};

}  // namespace Scandor
