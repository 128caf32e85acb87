/*
 * Owns the Qt application object and the state around it: identity, folders, settings, main window
 * and command-line flags. The constructor creates QApplication and the defaults, loadSettings
 * replaces defaults with stored values, and run shows the window and enters the event loop. Flags
 * that become active move into a list owned by this object, where flag() looks them up by type.
 * The destructor takes things down in a fixed order, with the window first.
 */
#include <CoreRT/Application.h>

#include <CoreRT/CommandLineParser.h>
#include <CoreRT/UnusedFlag.h>

#include "SingleInstance.h"

#include <RadarSetup/RadarConfigurationReader.h>
#include <RadarSetup/RadarConfigurationWriter.h>

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <QString>
#include <QWidget>

#include <algorithm>
#include <clocale>
#include <fstream>
#include <iostream>

namespace CoreRT {

Application* Application::_sharedThis = nullptr;

namespace {

std::string toUtf8(const std::wstring& text) { return QString::fromStdWString(text).toStdString(); }

std::wstring toWide(const QString& text) { return text.toStdWString(); }

const QString savingFolderKey = QStringLiteral("Settings/General/SavingFolder");

// The time-out of the single-instance greeting.
const int helloTimeoutMs = 5000;

}  // namespace

Application::Application(const std::string& name, const std::string& version, const std::string& organizationName,
                         const std::string& organizationDomain)
{
    // The names are set first because QStandardPaths and a default-constructed QSettings derive
    // their locations from them.
    QCoreApplication::setOrganizationName(QString::fromStdString(organizationName));
    QCoreApplication::setOrganizationDomain(QString::fromStdString(organizationDomain));
    QCoreApplication::setApplicationName(QString::fromStdString(name));
    QCoreApplication::setApplicationVersion(QString::fromStdString(version));

    // QApplication keeps a reference to the argument count, so a member is passed rather than a
    // local variable.
    _application = std::make_unique<QApplication>(_argc, nullptr);
    // Qt takes the user's locale for everything on Unix; numbers in files
    // and protocols are read and written in the C locale.
    std::setlocale(LC_NUMERIC, "C");
    _singleInstance = std::make_unique<SingleInstance>();

    _sharedThis = this;

    _applicationPath = toWide(QDir(QCoreApplication::applicationDirPath()).absolutePath());
    _name = name;
    _version = version;
    _cachePath = toWide(QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QLatin1Char('/'));
    _defaultSavingFolder = toWide(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) +
                                  QLatin1Char('/') + QString::fromStdString(_name));
    _savingFolder = _defaultSavingFolder;

    _defaultLocaleSettings.setLanguage(Language::create("en"));
    _defaultLocaleSettings.setDepthUnits(Distance::meters());
    _defaultLocaleSettings.setDistanceUnits(Distance::meters());
    _defaultLocaleSettings.setSpeedUnits(Speed::metersPerSeconds());
    _defaultLocaleSettings.setTimeUnits(Time::seconds());

    // Needs _applicationPath, which is set above.
    Language::setPath(_applicationPath + L"/languages/");
}

Application::~Application()
{
    // Widgets must be destroyed while QApplication still exists, so the window goes first. The
    // flags go after it, so their destructors cannot count on a Qt application object.
    delete _mainWindow.data();
    _singleInstance.reset();
    _application.reset();
    _flags.clear();
    _sharedThis = nullptr;
}

// Takes ownership of the window: a different earlier one is deleted here, and the last one in the
// destructor. With null the event loop still runs, without a window.
int Application::run(QWidget* mainWindow)
{
    if (_mainWindow && _mainWindow.data() != mainWindow)
        delete _mainWindow.data();
    _mainWindow = mainWindow;
    if (mainWindow)
        mainWindow->show();
    return _application->exec();
}

bool Application::isAlreadyRunning() const
{
    return _singleInstance->sendMessage(QByteArrayLiteral("Hello?"), helloTimeoutMs);
}

// Settings

bool Application::loadSettings()
{
    QSettings settings;
    _savingFolder = toWide(settings.value(savingFolderKey, QString()).toString());
    // A missing key reads as an empty string, so a first start and an emptied setting both end up
    // with the default folder.
    if (_savingFolder.empty())
        _savingFolder = _defaultSavingFolder;

    _graphicsSettings.load();

    // The defaults are copied here, so setDefaultSettings has to be called before loadSettings to
    // have an effect on it.
    _localeSettings = _defaultLocaleSettings;
    if (_localeSettings.load())
        _localeSettings.apply();
    return true;
}

bool Application::saveSettings()
{
    {
        // The inner scope destroys this QSettings, which writes out its pending changes, before
        // the other settings are saved.
        QSettings settings;
        settings.setValue(savingFolderKey, QString::fromStdWString(_savingFolder));
    }
    _graphicsSettings.save();
    _localeSettings.save();
    return true;
}

void Application::setDefaultSettings(const LocaleSettings& settings) { _defaultLocaleSettings = settings; }

// Identity

std::string Application::versionDetails() const { return std::string("[SDK ") + __DATE__ + "]"; }

// Also resets the saving folder, including one read by loadSettings. QSettings objects created
// afterwards use the new name, so call this before loading settings.
void Application::setApplicationName(const std::string& name)
{
    QCoreApplication::setApplicationName(QString::fromStdString(name));
    _name = name;
    _defaultSavingFolder = toWide(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) +
                                  QLatin1Char('/') + QString::fromStdString(_name));
    _savingFolder = _defaultSavingFolder;
}

// Radar configuration files

bool Application::loadRadarConfiguration(const std::wstring& path,
                                         std::shared_ptr<RadarSetup::RadarConfiguration>& configuration) const
{
    std::wstring resolved = path;
    // A bare file name is looked up in the application folder; a path containing either kind of
    // slash is used unchanged.
    if (path.find(L'\\') == std::wstring::npos && path.find(L'/') == std::wstring::npos)
        resolved = toWide(QDir(QString::fromStdWString(_applicationPath)).absolutePath()) + L"/" + path;

    // Opening the file only tests that it can be read; on failure the configuration argument is
    // left untouched.
    if (!std::ifstream(toUtf8(resolved), std::ios::in | std::ios::binary)) {
        // Narrow output: standard output carries UTF-8 text only, so a wide
        // write here would silence it (and the line) for good.
        std::cout << "File " << toUtf8(resolved) << " not found" << std::endl;
        return false;
    }
    return RadarSetup::RadarConfigurationReader::read(resolved, configuration);
}

bool Application::saveRadarConfiguration(const std::wstring& folder,
                                         const std::shared_ptr<RadarSetup::RadarConfiguration>& configuration,
                                         bool exportAntennas) const
{
    return RadarSetup::RadarConfigurationWriter::write(folder, configuration, exportAntennas);
}

// Flags

ApplicationFlag* Application::flag(int type) const
{
    // Never returns null: -1, or a type no kept flag has, yields the shared UnusedFlag. If several
    // kept flags share a type, the first one added wins.
    if (type != -1)
        for (const std::unique_ptr<ApplicationFlag>& candidate : _flags)
            if (candidate->type() == type)
                return candidate.get();
    return UnusedFlag::shared();
}

// Ownership passes to this object only when true is returned; after false the flag still belongs
// to the caller.
bool Application::activateFlag(ApplicationFlag* flag)
{
    if (!flag)
        return false;
    flag->activate();
    if (!flag->isActive())
        return false;
    _flags.emplace_back(flag);
    return true;
}

// Takes over the flags passed in: each is either kept in _flags or deleted before returning,
// except one that was already active and not kept, which stays with the caller. For example,
// "-ipaddr" without an address leaves its flag inactive, so it is deleted. Callers must not use
// their pointers afterwards without checking flag().
bool Application::parseCommandLine(int argc, char** const argv, const std::vector<ApplicationFlag*>& flags)
{
    const CommandLineParser parser(argc, argv);
    // A parser error is printed but does not stop the call; options that were parsed are still
    // applied.
    if (!parser.lastError().empty())
        std::cout << parser.lastError() << std::endl;

    const auto isKept = [this](const ApplicationFlag* flag) {
        return std::any_of(_flags.begin(), _flags.end(),
                           [flag](const std::unique_ptr<ApplicationFlag>& kept) { return kept.get() == flag; });
    };
    const auto keyIsKept = [this](const std::string& key) {
        return std::any_of(_flags.begin(), _flags.end(),
                           [&key](const std::unique_ptr<ApplicationFlag>& kept) { return kept->key() == key; });
    };

    // Flags switched on by this parse; the ones not kept are handed back to
    // deletion below instead of being lost.
    std::vector<ApplicationFlag*> activatedHere;
    for (const CommandLineOption& option : parser.options()) {
        for (ApplicationFlag* flag : flags) {
            // Skipping active flags means a repeated option does not overwrite the parameters of
            // its first use.
            if (!flag || flag->key() != option.name() || flag->isActive())
                continue;
            // Parameters go in before activation, because activate() may check them and refuse, as
            // OverrideIPAddressFlag does.
            flag->setOptions(option.parameters());
            flag->activate();
            if (!flag->isActive())
                continue;
            // One flag is kept per key. A second flag with the same key does become active, but is
            // put aside for deletion.
            if (!keyIsKept(flag->key()))
                _flags.emplace_back(flag);
            else
                activatedHere.push_back(flag);
        }
    }

    // Deletion waits until the whole list has been examined. The same pointer may occur twice, and
    // isActive() on the second occurrence would otherwise read a deleted object; the search in
    // doomed also prevents a double delete.
    std::vector<ApplicationFlag*> doomed;
    for (ApplicationFlag* flag : flags) {
        if (!flag || isKept(flag))
            continue;
        const bool leftOver = std::find(activatedHere.begin(), activatedHere.end(), flag) != activatedHere.end();
        if ((!flag->isActive() || leftOver) && std::find(doomed.begin(), doomed.end(), flag) == doomed.end())
            doomed.push_back(flag);
    }
    for (ApplicationFlag* flag : doomed)
        delete flag;
    return true;
}

}  // namespace CoreRT
