/*
 * Checks the Application object the fixture creates: its identity and folders, the settings it
 * stores through QSettings, its event loop and window, the search for another instance, and the
 * loading and saving of radar configurations. Several tests destroy the object with
 * application.reset(), either to see what its destructor releases or to play a second run of the
 * program against the same store. The radar file tests work in a temporary current directory,
 * because the form of a path decides which folder it is looked up in.
 */
#include "TestApplication.h"

#include <CoreRT/Language.h>

#include <RadarSetup/RadarConfigurationReader.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QStandardPaths>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <string>

using CoreRT::Application;
using CoreRT::Distance;

namespace {

std::wstring wide(const QString& text) { return text.toStdWString(); }

TEST_F(ApplicationTest, IdentityAndFolders)
{
    EXPECT_EQ(Application::_sharedThis, application.get());
    EXPECT_EQ(application->name(), name);
    EXPECT_EQ(application->version(), "1.2.3");
    EXPECT_EQ(QCoreApplication::organizationName(), "QRN");
    EXPECT_EQ(QCoreApplication::organizationDomain(), "qrn.example");
    EXPECT_EQ(QCoreApplication::applicationName().toStdString(), name);
    EXPECT_EQ(QCoreApplication::applicationVersion(), "1.2.3");
    // The widget tests below need a full QApplication; a plain QCoreApplication could not show
    // windows.
    ASSERT_TRUE(qobject_cast<QApplication*>(QCoreApplication::instance()));

    // The application folder is the executable's: the data folders sit beside it.
    EXPECT_EQ(application->applicationPath(), wide(QCoreApplication::applicationDirPath()));
    EXPECT_EQ(CoreRT::Language::path(), application->applicationPath() + L"/languages/");

    const std::wstring cache = application->cachePath();
    ASSERT_FALSE(cache.empty());
    // The cache path ends in a slash, so a file name can be appended directly. The saving folder
    // below has none.
    EXPECT_EQ(cache.back(), L'/');
    EXPECT_NE(cache.find(wide(QString::fromStdString(name))), std::wstring::npos);

    const std::wstring documents = wide(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    EXPECT_EQ(application->defaultSavingFolder(), documents + L"/" + wide(QString::fromStdString(name)));
    EXPECT_EQ(application->savingFolder(), application->defaultSavingFolder());

    const std::string details = application->versionDetails();
    // A search from the end that starts at position 0 can match only there, so this is a "starts
    // with" check.
    EXPECT_EQ(details.rfind("[SDK ", 0), 0u);
    EXPECT_EQ(details.back(), ']');
    EXPECT_EQ(details, std::string("[SDK ") + __DATE__ + "]");

    // The destructor has to clear the static pointer, or it would go on pointing at the destroyed
    // object.
    application.reset();
    EXPECT_EQ(Application::_sharedThis, nullptr);
}

TEST_F(ApplicationTest, RenamingResetsTheSavingFolder)
{
    // Taken before the renaming, because the last check expects the cache path to keep the name
    // the application started with, unlike the saving folder.
    const std::wstring cache = application->cachePath();
    // A folder other than the default shows that renaming drops even a chosen folder.
    application->setSavingFolder(L"/data/surveys");
    application->setApplicationName("Renamed");
    EXPECT_EQ(application->name(), "Renamed");
    EXPECT_EQ(QCoreApplication::applicationName(), "Renamed");
    const std::wstring documents = wide(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    EXPECT_EQ(application->defaultSavingFolder(), documents + L"/Renamed");
    EXPECT_EQ(application->savingFolder(), documents + L"/Renamed");
    EXPECT_EQ(application->cachePath(), cache);
}

TEST_F(ApplicationTest, SettingsAreWrittenAndReadBack)
{
    // The accented letters also exercise the conversion between wide strings and the stored text,
    // in both directions.
    application->setSavingFolder(L"/data/surveys/été");
    CoreRT::LocaleSettings& locale = application->localeSettings();
    locale.setDistanceUnits(Distance::feet());
    locale.setDepthUnits(Distance::inches());
    locale.setTimeUnits(CoreRT::Time::nanoseconds());
    locale.setSpeedUnits(CoreRT::Speed::milesPerHours());
    EXPECT_TRUE(application->saveSettings());

    {
        // A default QSettings takes the organization and application names from QCoreApplication,
        // which is how it opens the store Application wrote. The block closes it before the
        // application is replaced.
        QSettings store;
        // Guards the test's isolation: the store must lie in the fixture's folder and not among
        // the user's own settings.
        EXPECT_EQ(store.fileName().startsWith(settingsFolder.path()), true) << store.fileName().toStdString();
        EXPECT_EQ(store.value("Settings/General/SavingFolder").toString(), QString::fromUtf8("/data/surveys/été"));
        EXPECT_EQ(store.value("Settings/Locale/DistanceUnits").toString(), "Feet");
        EXPECT_EQ(store.value("Settings/Locale/DepthUnits").toString(), "Inches");
        EXPECT_EQ(store.value("Settings/Locale/TimeUnits").toString(), "Nanoseconds");
        // The stored text is the unit's name(), which need not match the function that made it:
        // milesPerHours() is stored as MilesPerHour.
        EXPECT_EQ(store.value("Settings/Locale/SpeedUnits").toString(), "MilesPerHour");
        EXPECT_TRUE(store.contains("Settings/Locale/Language"));
    }

    // A later run of the program reads them back.
    application.reset();
    // The old object is reset first, since a plain assignment would construct the new Application
    // while the old one still existed, and both use the one static pointer.
    application = std::make_unique<Application>(name, "1.2.3", "QRN", "qrn.example");
    EXPECT_TRUE(application->loadSettings());
    EXPECT_EQ(application->savingFolder(), L"/data/surveys/été");
    EXPECT_EQ(application->localeSettings().distanceUnits().name(), "Feet");
    EXPECT_EQ(application->localeSettings().depthUnits().name(), "Inches");
    EXPECT_EQ(application->localeSettings().timeUnits().name(), "Nanoseconds");
    EXPECT_EQ(application->localeSettings().speedUnits().name(), "MilesPerHour");
}

TEST_F(ApplicationTest, MissingOrEmptySavingFolderGivesTheDefault)
{
    // The order matters: the value written in the second pass stays in the store, so the pass
    // without a key has to come first.
    for (const bool stored : {false, true}) {
        SCOPED_TRACE(stored ? "empty value" : "no key");
        if (stored)
            QSettings().setValue("Settings/General/SavingFolder", QString());
        // Starts from a different folder, so that the default can only have come from
        // loadSettings.
        application->setSavingFolder(L"/elsewhere");
        EXPECT_TRUE(application->loadSettings());
        EXPECT_EQ(application->savingFolder(), application->defaultSavingFolder());
    }
}

TEST_F(ApplicationTest, DefaultSettingsApplyWhenTheStoreHasNoLocale)
{
    CoreRT::LocaleSettings edition;
    edition.setDistanceUnits(Distance::feet());
    edition.setDepthUnits(Distance::inches());
    application->setDefaultSettings(edition);
    // Kilometers differ from the edition's feet, so the check fails if loading leaves the current
    // units alone.
    application->localeSettings().setDistanceUnits(Distance::kilometers());

    application->loadSettings();
    EXPECT_EQ(application->localeSettings().distanceUnits().name(), "Feet");
    EXPECT_EQ(application->localeSettings().depthUnits().name(), "Inches");

    // A stored choice overrides the defaults.
    QSettings().setValue("Settings/Locale/DistanceUnits", "Yards");
    application->loadSettings();
    EXPECT_EQ(application->localeSettings().distanceUnits().name(), "Yards");
}

TEST_F(ApplicationTest, RunWithoutWindowRunsTheEventLoop)
{
    // A zero timer fires only once the loop is running. Calling exit(7) directly before run would
    // have no effect, and the loop would not end.
    QTimer::singleShot(0, []() { QCoreApplication::exit(7); });
    EXPECT_EQ(application->run(nullptr), 7);
}

TEST_F(ApplicationTest, RunShowsAndOwnsTheWindow)
{
    auto* window = new QWidget;
    // QPointer turns null when the widget is deleted, which lets the test follow ownership without
    // touching a dead pointer.
    QPointer<QWidget> watch(window);
    bool shown = false;
    // Visibility is sampled inside the loop, so the window must have been shown by the time the
    // first timer fires.
    QTimer::singleShot(0, [&]() {
        shown = window->isVisible();
        QCoreApplication::exit(0);
    });
    EXPECT_EQ(application->run(window), 0);
    EXPECT_TRUE(shown);
    // The window outlives run; it is the destruction of the application that deletes it.
    EXPECT_FALSE(watch.isNull());
    application.reset();
    EXPECT_TRUE(watch.isNull());
}

TEST_F(ApplicationTest, WindowDeletedDuringTheRunIsNotDeletedAgain)
{
    auto* window = new QWidget;
    // With this attribute Qt deletes the widget itself after close(), so the application has to
    // notice that its window is gone.
    window->setAttribute(Qt::WA_DeleteOnClose);
    QTimer::singleShot(0, [window]() { window->close(); });
    // Comes later than the close at 0 ms, leaving the loop time to carry out the deletion.
    QTimer::singleShot(50, []() { QCoreApplication::exit(0); });
    EXPECT_EQ(application->run(window), 0);
    application.reset();  // must not touch the deleted window
}

TEST_F(ApplicationTest, NoOtherInstanceAnswersAtOnce)
{
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(application->isAlreadyRunning());
    // The limit catches a search that waits out a long timeout when nobody answers.
    EXPECT_LT(clock.elapsed(), 1000);
}

// Radar configuration files

class RadarFilesTest : public ApplicationTest {
protected:
    // The current directory belongs to the whole process, so it is remembered before the change
    // and put back in TearDown, before the temporary folder is removed.
    void SetUp() override
    {
        ApplicationTest::SetUp();
        ASSERT_TRUE(work.isValid());
        previousFolder = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(work.path()));
    }
    void TearDown() override
    {
        QDir::setCurrent(previousFolder);
        ApplicationTest::TearDown();
    }

    // GPR_TEST_SOURCE_DIR has to be an absolute path, because the tests use it after SetUp has
    // changed the current directory.
    static QString fixture() { return QStringLiteral(GPR_TEST_SOURCE_DIR "/fixtures/MiniRadar.xml"); }

    QTemporaryDir work;
    QString previousFolder;
};

TEST_F(RadarFilesTest, PathsResolveAgainstTheApplicationFolderOrTheWorkingDirectory)
{
    // The build puts CoreAppMiniRadar.xml beside the test program.
    ASSERT_TRUE(QDir().mkpath("sub"));
    ASSERT_TRUE(QFile::copy(fixture(), "sub/MiniRadar.xml"));
    // This copy is a decoy: the row with the bare name must fail although the file exists in the
    // working directory.
    ASSERT_TRUE(QFile::copy(fixture(), "MiniRadar.xml"));
    const std::wstring appFolder = application->applicationPath();
    const std::wstring here = wide(QDir::currentPath());

    struct Row {
        std::wstring path;
        bool found;
        std::wstring resolved;  // for the "not found" line
    };
    // A bare name is looked up beside the executable, a relative path with a slash in the working
    // directory, and an absolute path as it stands. The message names the path tried:
    // "MiniRadar.xml" is printed with the application folder in front, "nothing/MiniRadar.xml"
    // just as given.
    const Row rows[] = {
        {L"CoreAppMiniRadar.xml", true, L""},
        {L"sub/MiniRadar.xml", true, L""},
        {L"./MiniRadar.xml", true, L""},
        {here + L"/sub/MiniRadar.xml", true, L""},
        // A bare name never looks in the working directory.
        {L"MiniRadar.xml", false, appFolder + L"/MiniRadar.xml"},
        {L"nothing/MiniRadar.xml", false, L"nothing/MiniRadar.xml"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(QString::fromStdWString(row.path).toStdString());
        // A known object serves as a marker: success must replace the pointer, failure must leave
        // this very object in place.
        auto untouched = std::make_shared<RadarSetup::RadarConfiguration>();
        std::shared_ptr<RadarSetup::RadarConfiguration> configuration = untouched;
        testing::internal::CaptureStdout();
        const bool loaded = application->loadRadarConfiguration(row.path, configuration);
        const std::string printed = testing::internal::GetCapturedStdout();
        EXPECT_EQ(loaded, row.found) << RadarSetup::RadarConfigurationReader::lastError();
        if (row.found) {
            ASSERT_TRUE(configuration);
            EXPECT_NE(configuration, untouched);
            EXPECT_EQ(configuration->name(), "MiniRadar");
            EXPECT_EQ(printed, "");
        } else {
            EXPECT_EQ(configuration, untouched);
            EXPECT_EQ(printed, "File " + QString::fromStdWString(row.resolved).toStdString() + " not found\n");
        }
    }
}

TEST_F(RadarFilesTest, ReaderFailureKeepsThePointerAndTheReasonIsKept)
{
    QFile file("Broken.xml");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Well-formed XML with an unsupported version, so the failure comes from the version check and
    // not from parsing.
    file.write("<RadarConfiguration Name=\"Broken\" Version=\"3\"/>");
    file.close();

    std::shared_ptr<RadarSetup::RadarConfiguration> configuration;
    // The "./" sends the search to the working directory. A bare name would end in "not found"
    // before the reader saw the file.
    EXPECT_FALSE(application->loadRadarConfiguration(L"./Broken.xml", configuration));
    EXPECT_FALSE(configuration);
    EXPECT_EQ(RadarSetup::RadarConfigurationReader::lastError(), "File version not supported");
}

TEST_F(RadarFilesTest, SavedConfigurationReadsBack)
{
    std::shared_ptr<RadarSetup::RadarConfiguration> configuration;
    ASSERT_TRUE(application->loadRadarConfiguration(wide(fixture()), configuration));

    // The slash is needed because the load below appends the file name directly.
    const std::wstring folder = wide(work.path()) + L"/";
    EXPECT_TRUE(application->saveRadarConfiguration(folder, configuration, true));
    ASSERT_TRUE(QFile::exists(work.filePath("MiniRadar.xml")));

    std::shared_ptr<RadarSetup::RadarConfiguration> again;
    ASSERT_TRUE(application->loadRadarConfiguration(folder + L"MiniRadar.xml", again));
    EXPECT_EQ(again->name(), "MiniRadar");
    EXPECT_EQ(again->channels().size(), 1u);

    // A missing folder is not created, and a null configuration is refused; both are reported by
    // the return value.
    EXPECT_FALSE(application->saveRadarConfiguration(folder + L"missing/folder/", configuration, true));
    EXPECT_FALSE(application->saveRadarConfiguration(folder, nullptr, true));
}

}  // namespace
