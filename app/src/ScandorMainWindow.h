#pragma once
// The start screen: five touch buttons (new project, new assisted project,
// open project, settings, exit), the edition's logo and a menu bar with the
// same commands. Created by main and owned by the application object; the
// windows it opens hide it while they run.
//
// The constructor names the window after the program and its version,
// installs the program-wide style sheet, restores the geometry stored under
// "UserInterface/MainWindow/rect" and ".../state" and applies the edition's
// branding. closeEvent stores the geometry again.
//
// New projects are built by createAcquisitionProject from the radar
// configuration "Config/Arcada.xml" of the application folder; a missing or
// unreadable file is reported in a message box and the window stays usable
// (recorded surveys need no such file).
//
// GUI thread only.

#include <QMainWindow>
#include <QString>
#include <QStringList>

#include <memory>

class QCloseEvent;
class QDir;

namespace Ui {
class ScandorMainWindow;
}

namespace CoreRT {
class ProjectAcquisition;
}

namespace RadarSetup {
class RadarConfiguration;
}

namespace Scandor {

class ScandorMainWindow : public QMainWindow {
    Q_OBJECT
public:
    ScandorMainWindow(QWidget* parent, Qt::WindowFlags flags);
    ~ScandorMainWindow() override;

    // A project ready for the radar, owned by the caller; null when the
    // radar configuration file cannot be loaded (no message here).
    CoreRT::ProjectAcquisition* createAcquisitionProject();
    // Wraps the configuration in a custom one when a "Custom" setting is
    // greater than 0, and applies those overrides.
    void applyCustomOverrides(std::shared_ptr<RadarSetup::RadarConfiguration>& configuration) const;
    // "Survey_yyyy.MM.dd_NNN" (today), with the first counter from 001 up
    // whose folder does not exist in `savingFolder`.
    QString defaultProjectName(const QDir& savingFolder) const;

    // The name the next new project gets; empty: a generated one.
    QString projectName() const { return _projectName; }

protected:
    void closeEvent(QCloseEvent* event) override;

private slots:
    void onSwathLoaded(int swathID);

public slots:
    void newProject();
    void newAssistedProject();
    void openProject();
    void settings();
    void exit();
    void about();

private:
    void installStyleSheet();
    void restoreWindow();
    void applyEditionBranding();
    // The saving folder, or the default one when it is empty or missing.
    QString savingFolderPath() const;
    // What a new project's slot does once the project stands: its "Data"
    // folder and the configuration's copy; false (reported) when the folder
    // cannot be made.
    bool prepareProjectFolder(CoreRT::ProjectAcquisition* project);
    // Hands the project (ownership included) to a new acquisition window,
    // shows it and hides this window until it closes.
    void showAcquisitionWindow(CoreRT::ProjectAcquisition* project);
    // The folders prepareProjectFolder made whose projects' programming was
    // cancelled and that nothing used since: removed as the window goes, so
    // that no empty survey takes up a name.
    void discardUnusedProjectFolders();

    std::unique_ptr<Ui::ScandorMainWindow> _ui;
    QString _projectName;
    // The project folders prepareProjectFolder made (they did not exist
    // before).
    QStringList _preparedFolders;
};

}  // namespace Scandor
