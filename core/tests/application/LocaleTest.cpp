/*
 * Tests which languages the program offers, how locale choices are saved and loaded, and what
 * applying a language does to Qt's translations. LanguagesFolder compiles small translation files
 * with lrelease, and the fixture points Language at that folder before each test. Settings pass
 * through QSettings into the temporary folder of ApplicationTest, so a test can write raw values
 * and let LocaleSettings read them, or the reverse. The languages path and the default QLocale
 * belong to the whole process and outlive a single test, so they have to be set again or put back.
 */
#include "TestApplication.h"

#include <CoreRT/Language.h>
#include <CoreRT/LocaleSettings.h>
#include <CoreRT/Translator.h>

#include <QCoreApplication>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using CoreRT::Distance;
using CoreRT::Language;
using CoreRT::LocaleSettings;

namespace {

// A languages folder made once per process: the program's own files for
// German, Italian and Brazilian Portuguese, Qt's file for Italian, and a file
// that is no translation.
class LanguagesFolder {
public:
    // The function-local static is built on the first call, so lrelease runs once however many
    // tests use the folder; QTemporaryDir deletes it when the process ends.
    static const LanguagesFolder& get()
    {
        static const LanguagesFolder folder;
        return folder;
    }
    QString path() const { return _folder.path() + "/"; }
    // Empty when every file was made. A constructor cannot use the ASSERT macros, so it stores the
    // first failure here and SetUp turns it into a failed test.
    std::string error() const { return _error; }

private:
    LanguagesFolder()
    {
        struct File {
            const char* name;
            const char* language;
            const char* source;
            const char* translation;
        };
        const File files[] = {
            {"scandor_de", "de", "Hello", "Hallo"},
            {"scandor_it", "it", "Hello", "Ciao"},
            {"qt_it", "it", "Cancel", "Annulla"},
            {"scandor_pt_BR", "pt_BR", "Hello", "Olá"},
        };
        for (const File& file : files) {
            const QString ts = _folder.filePath(QString(file.name) + ".ts");
            QFile out(ts);
            if (!out.open(QIODevice::WriteOnly)) {
                _error = "cannot write " + ts.toStdString();
                return;
            }
            // The context name Probe and the source text together form the lookup key, so the
            // translate() calls in the tests must use the same pair. The translation is decoded
            // from UTF-8 and written as UTF-8 again, which keeps the accent of "Olá".
            out.write(QString("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE TS>\n"
                              "<TS version=\"2.1\" language=\"%1\"><context><name>Probe</name>"
                              "<message><source>%2</source><translation>%3</translation></message>"
                              "</context></TS>\n")
                          .arg(file.language, file.source, QString::fromUtf8(file.translation))
                          .toUtf8());
            // Closing flushes the text to disk before lrelease, a separate process, reads it.
            out.close();
            QProcess lrelease;
            lrelease.start(CORE_LRELEASE, {"-silent", ts, "-qm", _folder.filePath(QString(file.name) + ".qm")});
            // waitForFinished also returns false when the tool cannot be started, so a missing
            // lrelease ends up in the error text too.
            if (!lrelease.waitForFinished(60000) || lrelease.exitCode() != 0) {
                _error = "lrelease failed for " + ts.toStdString() + ": " + lrelease.readAllStandardError().toStdString();
                return;
            }
            QFile::remove(ts);
        }
        QFile notes(_folder.filePath("notes.txt"));
        notes.open(QIODevice::WriteOnly);
    }

    QTemporaryDir _folder;
    std::string _error;
};

class LocaleTest : public ApplicationTest {
protected:
    void SetUp() override
    {
        // The base class goes first, since it redirects QSettings and creates the application. The
        // languages path is set for each test because one of them points it at a folder that does
        // not exist.
        ApplicationTest::SetUp();
        const LanguagesFolder& folder = LanguagesFolder::get();
        ASSERT_EQ(folder.error(), "");
        Language::setPath(folder.path().toStdWString());
    }

    // Finds a language that has translation files by its full code, such as it_IT. Without a match
    // it returns the unknown language, whose code is "unk", so a caller's later checks fail
    // visibly.
    static Language supported(const std::wstring& codeName)
    {
        for (const Language& language : LocaleSettings::supportedLanguages())
            if (language.codeName() == codeName)
                return language;
        return Language();
    }

    static std::string narrow(const std::wstring& text) { return QString::fromStdWString(text).toStdString(); }
};

TEST_F(LocaleTest, SupportedLanguagesComeFromTheTranslationFiles)
{
    const std::vector<Language> languages = LocaleSettings::supportedLanguages();
    struct Row {
        const char* name;
        const wchar_t* codeName;
        QLocale::Language id;
        std::vector<std::string> files;
    };
    // Sorted by name; the two Italian files make one language.
    const Row expected[] = {
        {"German (Deutsch)", L"de_DE", QLocale::German, {"scandor_de.qm"}},
        {"Italian (italiano)", L"it_IT", QLocale::Italian, {"qt_it.qm", "scandor_it.qm"}},
        {"Portuguese (português)", L"pt_BR", QLocale::Portuguese, {"scandor_pt_BR.qm"}},
    };
    // Must stop the test on a mismatch, because the loop indexes expected with positions taken
    // from languages.
    ASSERT_EQ(languages.size(), std::size(expected));
    for (std::size_t i = 0; i < languages.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(narrow(languages[i].name()), expected[i].name);
        EXPECT_EQ(languages[i].codeName(), expected[i].codeName);
        EXPECT_EQ(languages[i].id(), static_cast<int>(expected[i].id));
        std::vector<std::string> files = languages[i].fileNames();
        // The order of the file names within a language is left open, so a sorted copy is
        // compared: "qt_it.qm" comes before "scandor_it.qm".
        std::sort(files.begin(), files.end());
        EXPECT_EQ(files, expected[i].files);
    }
}

TEST_F(LocaleTest, LanguagesWithoutFilesAndTheUnknownLanguage)
{
    const Language french = Language::create("fr");
    EXPECT_EQ(narrow(french.name()), "French (français)");
    EXPECT_EQ(french.codeName(), L"fr_FR");
    EXPECT_EQ(french.id(), static_cast<int>(QLocale::French));
    EXPECT_TRUE(french.fileNames().empty());

    Language::setPath(L"/nonexistent/languages/");
    // Italian has two files in the shared folder, so an empty list here shows that create() looks
    // in the path set last.
    EXPECT_TRUE(Language::create("it").fileNames().empty());

    const Language unknown;
    EXPECT_EQ(unknown.name(), L"Unknown");
    EXPECT_EQ(unknown.codeName(), L"unk");
    EXPECT_EQ(unknown.id(), -1);
    EXPECT_TRUE(unknown.fileNames().empty());
}

TEST_F(LocaleTest, LanguageById)
{
    LocaleSettings settings;
    settings.setLanguage(Language::create("fr"));
    // A negative id is the current language, supported or not.
    EXPECT_EQ(settings.language(-1).codeName(), L"fr_FR");
    EXPECT_EQ(settings.language(QLocale::Italian).codeName(), L"it_IT");
    // Any id that is not negative is looked up among the languages with files. French has none, so
    // its own id gives the unknown language although French is the current one.
    EXPECT_EQ(settings.language(QLocale::French).id(), -1);
    EXPECT_EQ(settings.language(0).id(), -1);
}

TEST_F(LocaleTest, SavedChoiceReadsBack)
{
    LocaleSettings chosen;
    chosen.setLanguage(supported(L"it_IT"));
    chosen.setDistanceUnits(Distance::feet());
    chosen.setDepthUnits(Distance::inches());
    chosen.setTimeUnits(CoreRT::Time::milliseconds());
    chosen.setSpeedUnits(CoreRT::Speed::kilometersPerHours());
    EXPECT_TRUE(chosen.save());

    QSettings store;
    // The language is stored as its numeric QLocale id and a unit as the text of its name(). Both
    // are part of the settings format: a renamed unit would no longer be recognised in settings
    // saved earlier.
    EXPECT_EQ(store.value("Settings/Locale/Language").toInt(), static_cast<int>(QLocale::Italian));
    EXPECT_EQ(store.value("Settings/Locale/SpeedUnits").toString(), "KilometersPerSeconds");

    LocaleSettings read;
    EXPECT_TRUE(read.load());
    EXPECT_EQ(read.language(-1).codeName(), L"it_IT");
    EXPECT_EQ(read.distanceUnits().name(), "Feet");
    EXPECT_EQ(read.depthUnits().name(), "Inches");
    EXPECT_EQ(read.timeUnits().name(), "Milliseconds");
    EXPECT_EQ(read.speedUnits().name(), "KilometersPerSeconds");
}

TEST_F(LocaleTest, LoadWithoutLocaleGroupChangesNothing)
{
    QSettings().setValue("Settings/General/SavingFolder", "/somewhere");
    QSettings().setValue("Settings/locale/DistanceUnits", "Feet");  // another group: case counts
    LocaleSettings settings;
    // Miles differs from the Meters that an unusable stored value would give, so the check below
    // can tell untouched from reset.
    settings.setDistanceUnits(Distance::miles());
    EXPECT_FALSE(settings.load());
    EXPECT_EQ(settings.distanceUnits().name(), "Miles");
}

TEST_F(LocaleTest, UnusableStoredValuesFallBack)
{
    QSettings store;
    store.setValue("Settings/Locale/Language", static_cast<int>(QLocale::French));  // no French files
    store.setValue("Settings/Locale/DistanceUnits", "Seconds");
    store.setValue("Settings/Locale/DepthUnits", "feet");
    store.setValue("Settings/Locale/TimeUnits", "Meters");
    store.setValue("Settings/Locale/SpeedUnits", "km/h");
    store.sync();

    LocaleSettings settings;
    // Set before loading to show that an unusable stored text does not keep the earlier unit:
    // "feet" fails on its case and the result is Meters, not Inches. load() still returns true,
    // because the group exists.
    settings.setDepthUnits(Distance::inches());
    EXPECT_TRUE(settings.load());
    EXPECT_EQ(settings.language(-1).codeName(), L"en_US");
    EXPECT_EQ(settings.distanceUnits().name(), "Meters");
    EXPECT_EQ(settings.depthUnits().name(), "Meters");
    EXPECT_EQ(settings.timeUnits().name(), "Seconds");
    EXPECT_EQ(settings.speedUnits().name(), "MetersPerSeconds");
}

TEST_F(LocaleTest, ApplyInstallsTheLanguagesFiles)
{
    // translate() returns the source text when no installed file has an entry, so "Hello" or
    // "Cancel" coming back means untranslated.
    const auto hello = []() { return QCoreApplication::translate("Probe", "Hello").toStdString(); };
    const auto cancel = []() { return QCoreApplication::translate("Probe", "Cancel").toStdString(); };

    LocaleSettings settings;
    settings.setLanguage(supported(L"it_IT"));
    settings.apply();
    EXPECT_EQ(QLocale().name(), "it_IT");
    EXPECT_EQ(hello(), "Ciao");
    EXPECT_EQ(cancel(), "Annulla");

    // A language without files changes only the default locale.
    settings.setLanguage(Language::create("fr"));
    settings.apply();
    EXPECT_EQ(QLocale().name(), "fr_FR");
    EXPECT_EQ(hello(), "Ciao");

    // Another language with files replaces the earlier translations.
    CoreRT::Translator::translateTo(supported(L"de_DE"));
    EXPECT_EQ(QLocale().name(), "de_DE");
    EXPECT_EQ(hello(), "Hallo");
    // Only the Italian files translate "Cancel", so the English text shows that they were removed
    // and not merely covered by the German one.
    EXPECT_EQ(cancel(), "Cancel");

    CoreRT::Translator::translateTo(supported(L"pt_BR"));
    EXPECT_EQ(QCoreApplication::translate("Probe", "Hello").toUtf8().toStdString(), "Olá");
    // The default locale is global to the process; putting back the C locale keeps Portuguese from
    // reaching later tests.
    QLocale::setDefault(QLocale::c());
}

TEST_F(LocaleTest, LoadSettingsAppliesAStoredLanguage)
{
    QSettings().setValue("Settings/Locale/Language", static_cast<int>(QLocale::German));
    // The stored id has to be written after SetUp, which redirects QSettings, and before this
    // call, which both reads the language and installs its files.
    application->loadSettings();
    EXPECT_EQ(application->localeSettings().language(-1).codeName(), L"de_DE");
    EXPECT_EQ(QCoreApplication::translate("Probe", "Hello").toStdString(), "Hallo");
    QLocale::setDefault(QLocale::c());
}

}  // namespace
