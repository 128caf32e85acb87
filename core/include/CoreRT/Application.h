#pragma once
// The one process-wide application object of the field program.
//
// It gives the process its identity (name, version, organisation name and
// domain, which also select the per-user settings store), owns the Qt
// application with the program's only event loop and the single-instance
// check, keeps the active command-line flags and the current and default
// locale settings, loads and saves the general settings, knows the program's
// folders, and loads and saves radar configuration files. Any code reaches it
// through Application::_sharedThis, valid from construction to destruction.
//
// Folders (wide strings, "/" separated):
//   applicationPath()      the folder of the running executable; languages
//                          are read from applicationPath() + "/languages/"
//   cachePath()            the per-application cache location + "/"
//   defaultSavingFolder()  the documents location + "/" + name()
//   savingFolder()         where surveys are saved: "Settings/General/
//                          SavingFolder", or the default when empty
//
// Settings: Qt's settings under the organisation and application names
// (INI files below the user's configuration folder). loadSettings and
// saveSettings never fail.
//
// Threads: every operation is called from the GUI thread; _sharedThis and
// localeSettings() are read without a lock. Not copyable.

#include <CoreRT/ApplicationFlag.h>
#include <CoreRT/GraphicsSettings.h>
#include <CoreRT/LocaleSettings.h>
#include <CoreRT/CoreExport.h>

#include <RadarSetup/RadarConfiguration.h>

#include <QPointer>

#include <memory>
#include <string>
#include <vector>

class QApplication;
class QWidget;

namespace CoreRT {

class SingleInstance;

class CORE_EXPORT Application {
public:
    // Sets Qt's organisation name, organisation domain, application name and
    // version, creates the Qt application (widgets enabled, no arguments:
    // the command line belongs to parseCommandLine alone) and the
    // single-instance check, and sets _sharedThis.
    Application(const std::string& name, const std::string& version, const std::string& organizationName,
                const std::string& organizationDomain);
    // Deletes the main window, the Qt application and the flags; resets
    // _sharedThis.
    virtual ~Application();

    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Reads a radar configuration file. A bare file name (no "\" and no "/")
    // is taken from the application folder, any other path as given
    // (relative to the working directory). A file that cannot be opened
    // prints "File <path> not found" on standard output and leaves
    // `configuration` untouched; reader failures return false with
    // RadarSetup::RadarConfigurationReader::lastError() telling why.
    virtual bool loadRadarConfiguration(const std::wstring& path,
                                        std::shared_ptr<RadarSetup::RadarConfiguration>& configuration) const;
    // Writes folder + the configuration's name + ".xml" (folder must end with
    // "/"), with the antenna types when exportAntennas is set; false with
    // RadarSetup::RadarConfigurationWriter::lastError() on failure.
    virtual bool saveRadarConfiguration(const std::wstring& folder,
                                        const std::shared_ptr<RadarSetup::RadarConfiguration>& configuration,
                                        bool exportAntennas) const;

    // Takes ownership of the window, shows it when not null and runs the Qt
    // event loop; returns its exit code.
    int run(QWidget* mainWindow);

    // Sends "Hello?" to a running instance of the program (5000 ms at most);
    // true when one received it. False at once when none is running.
    bool isAlreadyRunning() const;

    // Saving folder from "Settings/General/SavingFolder" (empty: the
    // default), then the graphics settings, then the locale settings: the
    // defaults, overlaid by what the store holds; a stored choice is applied
    // (its translations installed).
    bool loadSettings();
    // Writes the saving folder, the graphics settings and the current locale
    // settings.
    bool saveSettings();
    // The defaults the next loadSettings starts from.
    void setDefaultSettings(const LocaleSettings& settings);
    LocaleSettings& localeSettings() { return _localeSettings; }
    // The channel palette and the other graphics choices.
    GraphicsSettings& graphicsSettings() { return _graphicsSettings; }

    std::string name() const { return _name; }
    std::string version() const { return _version; }
    // "[SDK " + the date the core library was built ("Apr 29 2016") + "]".
    std::string versionDetails() const;
    // Renames the application (Qt's name too) and resets the saving folder
    // to the new default. The cache path and the single-instance identity
    // stay as built.
    void setApplicationName(const std::string& name);

    std::wstring applicationPath() const { return _applicationPath; }
    std::wstring cachePath() const { return _cachePath; }
    std::wstring savingFolder() const { return _savingFolder; }
    std::wstring defaultSavingFolder() const { return _defaultSavingFolder; }
    void setSavingFolder(const std::wstring& folder) { _savingFolder = folder; }

    // The first active flag of that type in the order added; the shared
    // inactive UnusedFlag for -1 and when none matches. Never null.
    ApplicationFlag* flag(int type) const;
    // Activates the flag; when it is then active the application keeps (and
    // owns) it and the result is true. Otherwise it stays the caller's.
    bool activateFlag(ApplicationFlag* flag);
    // Parses the command line (printing the parser's errors on standard
    // output) and activates every flag whose key names an option, with the
    // option's values; the first occurrence of an option wins and flags that
    // are already active stay as they are. Takes every flag of the list: the
    // ones kept become the application's, the others are deleted. True.
    bool parseCommandLine(int argc, char** const argv, const std::vector<ApplicationFlag*>& flags);

    static Application* _sharedThis;

private:
    // Qt keeps a reference to the argument count: it lives as long as the
    // Qt application.
    int _argc = 0;
    std::string _name;
    std::string _version;
    std::wstring _applicationPath;
    std::wstring _cachePath;
    std::wstring _savingFolder;
    std::wstring _defaultSavingFolder;
    std::vector<std::unique_ptr<ApplicationFlag>> _flags;
    LocaleSettings _localeSettings;
    LocaleSettings _defaultLocaleSettings;
    GraphicsSettings _graphicsSettings;
    QPointer<QWidget> _mainWindow;
    std::unique_ptr<QApplication> _application;
    std::unique_ptr<SingleInstance> _singleInstance;
};

}  // namespace CoreRT
