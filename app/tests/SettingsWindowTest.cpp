// The settings window on an acquisition project of the shipped radar
// configuration, offscreen: what the settings store holds after OK, Cancel
// and a title-bar close; the project name check; the unit lists; the radar
// overrides and the hardware stacking; the odometer calibration against the
// simulated acquisition unit.
#include "ProgramRun.h"

#include "CustomGUIFlag.h"
#include "ScandorMainWindow.h"
#include "SettingsWindow.h"
#include "WheelCalibrationDialog.h"

#include <CoreRT/Application.h>
#include <CoreRT/ColorMap.h>
#include <CoreRT/Distance.h>
#include <CoreRT/LocaleSettings.h>
#include <CoreRT/ProjectAcquisition.h>
#include <CoreRT/ProjectSettings.h>

#include <AppSteward/PositioningSystem.h>
#include <AppSteward/RadarDriver.h>
#include <RadarSetup/CustomRadarConfiguration.h>
#include <RadarSetup/RadarConfigurationEditor.h>
#include <RadarSimulator/SimulatedUnit.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDeadlineTimer>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTabBar>
#include <QRadioButton>
#include <QRegExpValidator>
#include <QSettings>
#include <QSlider>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>

using namespace ScandorTest;

namespace {

// These keys serve twice in the override test: they are filled with leftover values before the
// window opens and read back after OK in this order. Each has three parts, since the test shows
// the part after the second slash.
const char* const overrideKeys[] = {
    "Settings/Acquisition/CustomDepthRange",   "Settings/Acquisition/CustomSamples",
    "Settings/Acquisition/CustomEncoderStacking", "Settings/Acquisition/CustomEncoderStep",
    "Settings/Acquisition/CustomHWStacking",
};

// The program's application object, its own home and settings, and a new
// survey's project on the shipped configuration, as the main window's
// settings entry makes it.
class SettingsFixture {
public:
    // Members not named in the initializer list are built too, in the order of their declaration,
    // before this body runs. The project made here has its name and folder only as values: no
    // survey folder is created on the disk, so a test that needs one makes it itself.
    explicit SettingsFixture(const std::string& edition = std::string())
        : application("7310FX", "1.4.0", "QRN", "qrn.example")
    {
        // An edition has to be active before a window is built, because the unit defaults and the
        // tab picture depend on it. With an empty string no flag is activated, and the tests take
        // that as the maker's own edition.
        if (!edition.empty())
            application.activateFlag(new Scandor::CustomGUIFlag(edition));
        // Kept as it was at the start, so that tests can still compare against it after a window
        // has had the chance to change the application's value. The folder is created because some
        // tests put plain files straight into it, and opening a file does not create its parent.
        savingFolder = QString::fromStdWString(application.savingFolder());
        QDir().mkpath(savingFolder);
        project = std::make_unique<CoreRT::ProjectAcquisition>();
        std::shared_ptr<RadarSetup::RadarConfiguration> configuration;
        // The configuration comes back through the second argument. The check on it below is an
        // EXPECT because googletest's ASSERT macros cannot be used in a constructor.
        application.loadRadarConfiguration(QStringLiteral(GPR_APP_FOLDER "/Config/Arcada.xml").toStdWString(),
                                           configuration);
        EXPECT_NE(configuration, nullptr);
        project->setRadarConfiguration(configuration);
        // Type 0 is the state in which the window shows its GPS switch off. Tests that need
        // another type replace the system before they build the window.
        project->setPositioningSystem(AppSteward::PositioningSystem::createByType(0));
        CoreRT::ProjectSettings* settings = CoreRT::ProjectSettings::defaultSettings();
        settings->setConfigurationFilename("Arcada.xml");
        project->setProjectSettings(settings);
        project->setName(L"Survey_A");
        // There is no slash at the end here, while OK writes the project folder with one. The two
        // forms let a test tell an untouched folder from one that OK has set again.
        project->setFolder((savingFolder + QStringLiteral("/Survey_A")).toStdWString());
    }

    // Every key of the settings file, read from the disk.
    QStringList storedKeys() const
    {
        // The keys come with their groups, as in "Settings/Acquisition/CustomSamples", so tests
        // can filter them by any part of that path.
        QSettings file(folders.settingsFile(), QSettings::IniFormat);
        return file.allKeys();
    }
    QString stored(const char* key) const
    {
        QSettings file(folders.settingsFile(), QSettings::IniFormat);
        // A key that is not in the file gives an empty string, so "nothing stored" can be checked
        // by comparing with "".
        return file.value(QLatin1String(key)).toString();
    }

    // The order of these members matters. They are built from the top down and destroyed from the
    // bottom up, so the folders exist before the application object and outlast it, and the
    // project is gone before the application is.
    ProgramFolders folders;
    CoreRT::Application application;
    QString savingFolder;
    std::unique_ptr<CoreRT::ProjectAcquisition> project;
};

// The names passed in are the object names of the window's widgets. They are plain strings that
// the compiler cannot check, so a widget renamed in the window has to be renamed in these tests as
// well.
template <typename T>
T* child(const QWidget& parent, const char* name)
{
    return namedChild<T>(parent, name);
}

// Qt marks a button's shortcut letter with an ampersand, so "&Yes" has to lose it to equal "Yes".
// text() returns a copy, and the button itself keeps its marker.
QString buttonText(const QAbstractButton* button) { return button->text().remove(QLatin1Char('&')); }

// Answers the message boxes that come up, in order, by the text of the
// button to press, and keeps "title|text" of each.
class BoxAnswers {
public:
    // A message box runs its own event loop and holds up the code that opened it, so the answer
    // has to come from a timer that fires inside that loop. The object must be alive while the
    // window runs, and must therefore be created before execWith is called.
    explicit BoxAnswers(QStringList answers) : _answers(std::move(answers))
    {
        QObject::connect(&_timer, &QTimer::timeout, [this]() {
            // While the settings window alone is modal the cast gives null, and this tick does
            // nothing.
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || box == _last)
                return;
            // A box that has been answered can still be the active one at the next tick;
            // remembering it prevents a second click and a second entry in the list. As a QPointer
            // the memory goes null when the box is deleted, so a later box at the same address
            // counts as a new one.
            _last = box;
            seen << box->windowTitle() + QLatin1Char('|') + box->text();
            // Once the answers run out, "OK" is used. An empty string in the list is different: it
            // is taken as an answer and normally matches no button, so a test that expects no box
            // fails if one appears.
            const QString answer = _answers.isEmpty() ? QStringLiteral("OK") : _answers.takeFirst();
            for (QAbstractButton* button : box->buttons())
                if (buttonText(button).compare(answer, Qt::CaseInsensitive) == 0) {
                    button->click();
                    return;
                }
            // With no matching button the box is still closed after the failure is noted.
            // Otherwise its loop would go on and the test would hang instead of failing.
            ADD_FAILURE() << "no button " << answer.toStdString() << " on " << seen.last().toStdString();
            box->close();
        });
        _timer.start(10);
    }
    QStringList seen;

private:
    QStringList _answers;
    QTimer _timer;
    QPointer<QMessageBox> _last;
};

// Runs the window's exec() with `actions` run inside its loop.
int execWith(QDialog& dialog, const std::function<void()>& actions)
{
    // The zero timer fires only when an event loop runs, which is the one started by exec() on the
    // next line. The actions have to end the dialog by a button, a key or close(), as exec()
    // returns only then. With the dialog as context, a call still waiting is dropped if the dialog
    // is destroyed.
    QTimer::singleShot(0, &dialog, actions);
    return dialog.exec();
}

// A plain copy of the configuration with the changes made.
std::shared_ptr<RadarSetup::RadarConfiguration> changedConfiguration(
    const std::shared_ptr<RadarSetup::RadarConfiguration>& configuration,
    const std::function<void(RadarSetup::CustomRadarConfiguration&)>& change)
{
    RadarSetup::CustomRadarConfiguration custom(configuration);
    change(custom);
    // Copying into the plain type makes the changed values count as the file's own. The window
    // then compares its edits with them, and a value set here does not show up as an override
    // after OK.
    return std::make_shared<RadarSetup::RadarConfiguration>(custom);
}

}  // namespace

// The window is built and destroyed inside the inner block, so the checks after it cover both.
// They compare the configuration and positioning pointers, not only values: even an equal
// replacement object would fail.
TEST(SettingsWindow, OpeningChangesNothing)
{
    SettingsFixture f;
    const auto configuration = f.project->getRadarConfiguration();
    const AppSteward::PositioningSystem* positioning = f.project->getPositioningSystem();
    // Kilometers is not in the metric list of the window. If the window wrote the unit it shows
    // back to the application on opening, this setting would turn into Meters and the check at the
    // end would notice.
    f.application.localeSettings().setDistanceUnits(CoreRT::Distance::kilometers());
    {
        Scandor::SettingsWindow window(nullptr, f.project.get(), false);
        EXPECT_EQ(window.windowTitle().toStdString(), "Settings");
        EXPECT_EQ(child<QTabWidget>(window, "tabWidget")->currentIndex(), 0);
        EXPECT_EQ(child<QLineEdit>(window, "lineEditProjectName")->text().toStdString(), "Survey_A");
        EXPECT_EQ(child<QLineEdit>(window, "lineEditSavingFolder")->text(), f.savingFolder);
        EXPECT_TRUE(child<QLineEdit>(window, "lineEditSavingFolder")->isReadOnly());
        // The shipped radar: 40 ns, 256 samples, stacking 4, 2 x 0.01 m.
        EXPECT_EQ(child<QDoubleSpinBox>(window, "doubleSpinBoxDepthRange")->value(), 40.0);
        EXPECT_EQ(child<QComboBox>(window, "comboBoxSamples")->currentText().toStdString(), "256");
        // The slider position is the power of two of the hardware stacking: 1, 2, 4, 8 and 16 are
        // the positions 0 to 4. The shipped stacking of 4 therefore gives 2.
        EXPECT_EQ(child<QSlider>(window, "horizontalSliderSpeedQuality")->value(), 2);
        // The scan step is 2 x 0.01 m = 0.02 m, which is 0.00002 km. With four decimals nothing of
        // it is left, so the zeros here come from the unit still being kilometers.
        EXPECT_EQ(child<QLabel>(window, "labelSamplingResolutionValue")->text().toStdString(), "0.0000");
        // Kilometers is not offered: the list shows its first item.
        EXPECT_EQ(child<QComboBox>(window, "comboBoxDistance")->currentText().toStdString(), "Meters");
        EXPECT_EQ(child<QComboBox>(window, "comboBoxPalette")->currentIndex(), 0);
    }
    EXPECT_EQ(f.project->getRadarConfiguration(), configuration);
    EXPECT_FALSE(configuration->isCustom());
    EXPECT_EQ(f.project->getPositioningSystem(), positioning);
    EXPECT_EQ(f.application.localeSettings().distanceUnits().name(), "Kilometers");
    EXPECT_TRUE(f.storedKeys().filter(QStringLiteral("Acquisition")).isEmpty());
}

TEST(SettingsWindow, OpensWithItsTabTitlesWhole)
{
    SettingsFixture f;
    Scandor::SettingsWindow window(nullptr, f.project.get(), false);
    window.show();
    // Pending layout events are handled first, so that the tab widths measured below are those of
    // the shown window.
    QApplication::processEvents();
    QTabBar* bar = child<QTabWidget>(window, "tabWidget")->tabBar();
    EXPECT_EQ(bar->elideMode(), Qt::ElideRight);
    for (int i = 0; i < bar->count(); ++i) {
        // The text and the icon side by side, without any margin, are the least width a whole
        // title can take. As the bar cuts long titles on the right, a narrower tab would show an
        // ellipsis.
        const int needed = bar->fontMetrics().horizontalAdvance(bar->tabText(i)) + bar->iconSize().width();
        EXPECT_GE(bar->tabRect(i).width(), needed) << bar->tabText(i).toStdString();
    }
    EXPECT_LE(window.width(), 1280);
}

// The same edits are made in every case, and only the way the window ends differs. Cancel, the
// title bar and Escape all return Rejected, but they are not the same: Cancel puts the palette
// back to GrayScale, while the other two leave the one just picked. The new project name is taken
// over by OK alone.
TEST(SettingsWindow, WhatOkCancelAndTheTitleBarCloseKeep)
{
    enum class End { Ok, Cancel, TitleBar, Escape };
    const struct {
        const char* name;
        End end;
        int result;
        bool stored;
        CoreRT::ColorMap::ColorMapName palette;
        const char* projectName;
    } cases[] = {
        {"OK", End::Ok, QDialog::Accepted, true, CoreRT::ColorMap::WBW, "Renamed"},
        {"Cancel", End::Cancel, QDialog::Rejected, false, CoreRT::ColorMap::GrayScale, "Survey_A"},
        {"title bar", End::TitleBar, QDialog::Rejected, false, CoreRT::ColorMap::WBW, "Survey_A"},
        {"Escape", End::Escape, QDialog::Rejected, false, CoreRT::ColorMap::WBW, "Survey_A"},
    };
    for (const auto& c : cases) {
        SettingsFixture f;
        const CoreRT::ProjectSettings* settingsBefore = f.project->settings();
        Scandor::SettingsWindow window(nullptr, f.project.get(), false);
        const int result = execWith(window, [&]() {
            // Setting a value from code sends the same change signals as a user's choice, so the
            // window's handlers run at this point and not only at OK.
            child<QComboBox>(window, "comboBoxSamples")->setCurrentIndex(1);  // 384
            child<QComboBox>(window, "comboBoxPalette")->setCurrentIndex(2);  // W-B-W
            child<QRadioButton>(window, "radioButtonImperial")->setChecked(true);
            child<QLineEdit>(window, "lineEditProjectName")->setText(QStringLiteral("Renamed"));
            switch (c.end) {
            case End::Ok:
                child<QPushButton>(window, "pushButtonOk")->click();
                break;
            case End::Cancel:
                child<QPushButton>(window, "pushButtonDiscard")->click();
                break;
            case End::TitleBar:
                window.close();
                break;
            // QDialog turns Escape into reject() by itself. The Cancel button is not clicked on
            // this path, which is why the picked palette stays.
            case End::Escape:
                QTest::keyClick(&window, Qt::Key_Escape);
                break;
            }
        });
        EXPECT_EQ(result, c.result) << c.name;
        EXPECT_FALSE(window.isVisible()) << c.name;

        const QStringList acquisition = f.storedKeys().filter(QStringLiteral("Settings/Acquisition/"));
        if (c.stored) {
            // More samples lower the shipped radar's survey speed, which
            // then allows a hardware stacking of 1 only.
            EXPECT_EQ(acquisition.join(QLatin1Char(' ')).toStdString(),
                      "Settings/Acquisition/Configuration Settings/Acquisition/CustomHWStacking "
                      "Settings/Acquisition/CustomSamples "
                      "Settings/Acquisition/PositioningType Settings/Acquisition/SerialBaudRate "
                      "Settings/Acquisition/SerialPort Settings/Acquisition/StringFilter");
            // The configuration is stored without its extension: "Arcada.xml" in the project's
            // settings becomes "Arcada" here.
            EXPECT_EQ(f.stored("Settings/Acquisition/Configuration").toStdString(), "Arcada");
            EXPECT_EQ(f.stored("Settings/Acquisition/CustomSamples").toStdString(), "384");
            EXPECT_EQ(f.stored("Settings/Acquisition/CustomHWStacking").toStdString(), "1");
            // The serial port values are written although the project has positioning type 0.
            EXPECT_EQ(f.stored("Settings/Acquisition/SerialPort").toStdString(), "COM1");
            EXPECT_EQ(f.stored("Settings/Acquisition/SerialBaudRate").toStdString(), "9600");
            EXPECT_EQ(f.stored("Settings/Acquisition/PositioningType").toStdString(), "0");
            // The project folder is put together from the saving folder and the new name, with a
            // slash at the end. The saving folder itself stays as it was.
            EXPECT_EQ(QString::fromStdWString(f.project->folder()), f.savingFolder + QStringLiteral("/Renamed/"));
            EXPECT_EQ(QString::fromStdWString(f.application.savingFolder()), f.savingFolder);
        } else {
            EXPECT_TRUE(acquisition.isEmpty()) << c.name << ": " << acquisition.join(QLatin1Char(' ')).toStdString();
            EXPECT_EQ(QString::fromStdWString(f.project->folder()), f.savingFolder + QStringLiteral("/Survey_A"));
        }
        EXPECT_EQ(QString::fromStdWString(f.project->name()).toStdString(), c.projectName) << c.name;
        // Cancel gives the project its settings as they were (a copy);
        // the other ends leave them or hand over the working copy.
        EXPECT_NE(f.project->settings(), nullptr) << c.name;
        if (c.end == End::TitleBar || c.end == End::Escape) {
            EXPECT_EQ(f.project->settings(), settingsBefore) << c.name;
        }
        EXPECT_EQ(f.application.graphicsSettings().channelPalette.name(), c.palette) << c.name;
        // Units and radar overrides stay, whatever the end.
        EXPECT_EQ(f.application.localeSettings().distanceUnits().name(), "Feet") << c.name;
        EXPECT_EQ(f.application.localeSettings().depthUnits().name(), "Inches") << c.name;
        EXPECT_EQ(f.project->getRadarConfiguration()->channel(1).samples(), 384) << c.name;
    }
}

// The third constructor argument makes the window read-only for the survey's own data. The radar
// tab is disabled as a whole, the project tab only field by field, and the palette and the unit
// settings stay open to change.
TEST(SettingsWindow, ReadOnlyFromAnOpenSurvey)
{
    SettingsFixture f;
    Scandor::SettingsWindow window(nullptr, f.project.get(), true);
    EXPECT_FALSE(child<QWidget>(window, "tabRadarSettings")->isEnabled());
    EXPECT_TRUE(child<QWidget>(window, "tabProjectSettings")->isEnabled());
    for (const char* name : {"lineEditProjectName", "lineEditSavingFolder", "toolButtonSavingFolder",
                             "toolButtonSurveyDefault", "toggleButtonGPS", "pushButtonGPSAdvanced"})
        EXPECT_FALSE(child<QWidget>(window, name)->isEnabled()) << name;
    EXPECT_TRUE(child<QWidget>(window, "tabLocaleSettings")->isEnabled());
    const int result = execWith(window, [&]() {
        child<QComboBox>(window, "comboBoxPalette")->setCurrentIndex(3);
        child<QPushButton>(window, "pushButtonOk")->click();
    });
    EXPECT_EQ(result, QDialog::Accepted);
    // OK is accepted here but leaves the survey alone: the folder still lacks the final slash that
    // a normal OK adds, and no acquisition key is written. The palette picked above is kept all
    // the same.
    EXPECT_EQ(QString::fromStdWString(f.project->folder()), f.savingFolder + QStringLiteral("/Survey_A"));
    EXPECT_TRUE(f.storedKeys().filter(QStringLiteral("Acquisition")).isEmpty());
    EXPECT_EQ(f.application.graphicsSettings().channelPalette.name(), CoreRT::ColorMap::BGP);
}

// The three states matter while typing: a line edit takes Intermediate text but refuses a key that
// leads to Invalid. "." and ".." must be Intermediate, since they are the way to the accepted
// names ".hidden" and "...". OK has to check the name again for that reason.
TEST(ProjectName, AcceptedAndRefusedNames)
{
    SettingsFixture f;
    QObject parent;
    QRegExpValidator* validator = Scandor::SettingsWindow::createProjectNameValidator(&parent);
    const struct {
        const char* name;
        QValidator::State state;
    } cases[] = {
        {"Survey_2016.05.12_001", QValidator::Acceptable},
        {"Via Roma, lato nord", QValidator::Acceptable},
        {"v1.2", QValidator::Acceptable},
        {".hidden", QValidator::Acceptable},
        {"...", QValidator::Acceptable},
        {"", QValidator::Acceptable},  // refused by OK instead
        // The saving folder itself and its parent.
        {".", QValidator::Intermediate},
        {"..", QValidator::Intermediate},
        {"a/b", QValidator::Invalid},
        {"a\\b", QValidator::Invalid},
        {"a:b", QValidator::Invalid},
        {"a*b", QValidator::Invalid},
        {"a?b", QValidator::Invalid},
        {"a\"b", QValidator::Invalid},
        {"a<b", QValidator::Invalid},
        {"a>b", QValidator::Invalid},
        {"a|b", QValidator::Invalid},
        {"a^b", QValidator::Invalid},
    };
    for (const auto& c : cases) {
        // validate() takes the text and the cursor position by reference and may change both, so
        // each case needs variables of its own.
        QString text = QString::fromUtf8(c.name);
        int pos = text.size();
        EXPECT_EQ(validator->validate(text, pos), c.state) << c.name;
    }
}

// An OK that is refused must show its message, leave the window open and store nothing. The window
// is closed afterwards by the test, which is where the Rejected result comes from.
TEST(ProjectName, OkRefusesEmptyAndDotNames)
{
    const struct {
        const char* name;
        const char* message;
    } cases[] = {
        {"", "Invalid project name|Please select a project name."},
        {"..", "Invalid project name|Please select a valid project name."},
        {".", "Invalid project name|Please select a valid project name."},
    };
    for (const auto& c : cases) {
        SettingsFixture f;
        Scandor::SettingsWindow window(nullptr, f.project.get(), false);
        BoxAnswers answers({QStringLiteral("OK")});
        bool stillOpen = false;
        const int result = execWith(window, [&]() {
            auto* name = child<QLineEdit>(window, "lineEditProjectName");
            name->clear();
            // The name is typed key by key because setText() does not ask the validator. The next
            // check then shows that the dots really do get through to OK.
            QTest::keyClicks(name, QString::fromLatin1(c.name));
            EXPECT_EQ(name->text().toStdString(), c.name);
            // The message box comes up during this click and is answered by the timer in
            // BoxAnswers, so the window's state can be read on the next line.
            child<QPushButton>(window, "pushButtonOk")->click();
            stillOpen = window.isVisible();
            window.close();
        });
        EXPECT_TRUE(stillOpen) << c.name;
        EXPECT_EQ(result, QDialog::Rejected);
        EXPECT_EQ(answers.seen.join(QLatin1Char('\n')).toStdString(), c.message) << c.name;
        EXPECT_EQ(f.project->name(), L"Survey_A");
        EXPECT_TRUE(f.storedKeys().filter(QStringLiteral("Acquisition")).isEmpty()) << c.name;
    }
}

// A result of -1 means that the window was still open after OK. The last column tells whether the
// folder of the survey was moved to the new name. Answering Yes to a name already taken accepts it
// without moving anything: both folders stay as they are.
TEST(ProjectName, ANameTakenOrRenamedInTheSavingFolder)
{
    enum class Taken { Nothing, Folder, File };
    const struct {
        const char* name;
        Taken taken;
        bool oldFolder;
        const char* answer;
        int result;
        bool renamed;
    } cases[] = {
        {"the survey's folder is renamed", Taken::Nothing, true, "", QDialog::Accepted, true},
        {"no folder yet: nothing to rename", Taken::Nothing, false, "", QDialog::Accepted, false},
        {"a folder of that name, No", Taken::Folder, true, "No", -1, false},
        {"a folder of that name, Yes", Taken::Folder, true, "Yes", QDialog::Accepted, false},
        {"a plain file of that name, No", Taken::File, false, "No", -1, false},
    };
    for (const auto& c : cases) {
        SettingsFixture f;
        const QString oldFolder = f.savingFolder + QStringLiteral("/Survey_A");
        const QString newFolder = f.savingFolder + QStringLiteral("/North");
        // The Data subfolder serves as a mark. It can be found under North only if Survey_A itself
        // was renamed, not if an empty North was created or was there before.
        if (c.oldFolder)
            QDir().mkpath(oldFolder + QStringLiteral("/Data"));
        if (c.taken == Taken::Folder)
            QDir().mkpath(newFolder);
        // Opening for writing creates an empty file, which the temporary object closes at the end
        // of the statement.
        if (c.taken == Taken::File)
            QFile(newFolder).open(QIODevice::WriteOnly);
        Scandor::SettingsWindow window(nullptr, f.project.get(), false);
        // The cases that expect no box pass an empty answer here, so an unexpected box is reported
        // as a failure and not silently confirmed.
        BoxAnswers answers({QString::fromLatin1(c.answer)});
        bool stillOpen = false;
        const int result = execWith(window, [&]() {
            child<QLineEdit>(window, "lineEditProjectName")->setText(QStringLiteral("North"));
            child<QPushButton>(window, "pushButtonOk")->click();
            stillOpen = window.isVisible();
            // After a refusal exec() is still running and needs this close() to return. Its result
            // is then Rejected, which the check below replaces by -1.
            if (stillOpen)
                window.close();
        });
        EXPECT_EQ(stillOpen ? -1 : result, c.result) << c.name;
        if (c.taken == Taken::Nothing)
            EXPECT_TRUE(answers.seen.isEmpty()) << c.name;
        else
            EXPECT_EQ(answers.seen.join(QLatin1Char('\n')).toStdString(),
                      "Warning|A project named 'North' already exists.\nPlease choose a different name")
                << c.name;
        EXPECT_EQ(QFileInfo(newFolder + QStringLiteral("/Data")).isDir(), c.renamed) << c.name;
        // The old folder remains only if there was one and it was not moved. With no old folder,
        // as in the second case, the expected value is false as well.
        EXPECT_EQ(QFileInfo(oldFolder).isDir(), c.oldFolder && !c.renamed) << c.name;
    }
}

TEST(ProjectName, SavingFolderKeptWithoutTrailingSeparator)
{
    SettingsFixture f;
    const QString chosen = f.savingFolder + QStringLiteral("/Elsewhere");
    QDir().mkpath(chosen);
    Scandor::SettingsWindow window(nullptr, f.project.get(), false);
    execWith(window, [&]() {
        // The field is read-only for the user, but setText() still works on it. A path ending in a
        // slash goes in, and it must come out without one in the application and with exactly one
        // slash before Survey_A in the project folder.
        child<QLineEdit>(window, "lineEditSavingFolder")->setText(chosen + QStringLiteral("/"));
        child<QPushButton>(window, "pushButtonOk")->click();
    });
    EXPECT_EQ(QString::fromStdWString(f.application.savingFolder()), chosen);
    EXPECT_EQ(QString::fromStdWString(f.project->folder()), chosen + QStringLiteral("/Survey_A/"));
}

// Number 001 is taken by a folder and 002 by a plain file, so the first free name ends in 003. A
// search that looked at folders only would stop at 002.
TEST(ProjectName, DefaultNameSkipsFoldersAndPlainFiles)
{
    SettingsFixture f;
    Scandor::ScandorMainWindow window(nullptr, Qt::WindowFlags());
    const QString date = QDate::currentDate().toString(QStringLiteral("yyyy.MM.dd"));
    QDir().mkpath(f.savingFolder + QStringLiteral("/Survey_%1_001").arg(date));
    QFile(f.savingFolder + QStringLiteral("/Survey_%1_002").arg(date)).open(QIODevice::WriteOnly);
    EXPECT_EQ(window.defaultProjectName(QDir(f.savingFolder)), QStringLiteral("Survey_%1_003").arg(date));
}

// Each case does one thing in the window and then reads the lists, the units in use and the scan
// step. No OK is pressed, so the units must change at once. The shipped scan step of 2 x 0.01 m
// reads 0.0200 m, or 0.02 / 0.3048 = 0.0656 ft. The default for metric depths is Meters, although
// Centimeters comes first in the list.
TEST(Units, ListsOfEachSystemAndTheDefaults)
{
    const struct {
        const char* name;
        std::string edition;
        const char* act;  // "imperial", "metric", "default", "centimeters"
        const char* distances;
        const char* depths;
        const char* distance;
        const char* depth;
        const char* scanStep;
    } cases[] = {
        {"metric to imperial", "", "imperial", "Feet,Yards", "Inches,Feet", "Feet", "Inches", "0.0656 ft"},
        {"imperial back to metric", "", "metric", "Meters", "Centimeters,Meters", "Meters", "Meters", "0.0200 m"},
        {"centimetres for depths", "", "centimeters", "Meters", "Centimeters,Meters", "Meters", "Centimeters",
         "0.0200 m"},
        {"defaults, maker's edition", "", "default", "Meters", "Centimeters,Meters", "Meters", "Meters", "0.0200 m"},
        {"defaults, Pellmar", "$pellmar", "default", "Feet,Yards", "Inches,Feet", "Feet", "Inches", "0.0656 ft"},
    };
    for (const auto& c : cases) {
        SettingsFixture f(c.edition);
        // Start from the other system for the metric case.
        if (std::string(c.act) == "metric") {
            // The units are set before the window is built so that it opens in the imperial
            // system. If it opened in metric, that button would already be checked, and checking
            // it again would send no signal.
            f.application.localeSettings().setDistanceUnits(CoreRT::Distance::feet());
            f.application.localeSettings().setDepthUnits(CoreRT::Distance::feet());
        }
        Scandor::SettingsWindow window(nullptr, f.project.get(), false);
        const std::string act = c.act;
        if (act == "imperial")
            child<QRadioButton>(window, "radioButtonImperial")->setChecked(true);
        else if (act == "metric")
            child<QRadioButton>(window, "radioButtonMetric")->setChecked(true);
        else if (act == "centimeters")
            child<QComboBox>(window, "comboBoxDepth")->setCurrentIndex(0);
        else
            child<QToolButton>(window, "toolButtonInternationalDefault")->click();

        auto items = [&](const char* name) {
            QStringList list;
            const auto* box = child<QComboBox>(window, name);
            for (int i = 0; i < box->count(); ++i)
                list << box->itemText(i);
            return list.join(QLatin1Char(',')).toStdString();
        };
        EXPECT_EQ(items("comboBoxDistance"), c.distances) << c.name;
        EXPECT_EQ(items("comboBoxDepth"), c.depths) << c.name;
        EXPECT_EQ(f.application.localeSettings().distanceUnits().name(), c.distance) << c.name;
        EXPECT_EQ(f.application.localeSettings().depthUnits().name(), c.depth) << c.name;
        // In these cases Feet is the distance unit exactly when the imperial system is chosen, so
        // the expected state of the button follows from the distance column.
        EXPECT_EQ(child<QRadioButton>(window, "radioButtonImperial")->isChecked(),
                  std::string(c.distance) == "Feet")
            << c.name;
        const QString scanStep = child<QLabel>(window, "labelSamplingResolutionValue")->text() + QLatin1Char(' ') +
                                 child<QLabel>(window, "labelSamplingResolutionUnits")->text();
        EXPECT_EQ(scanStep.toStdString(), c.scanStep) << c.name;
    }
}

TEST(Language, ListWithFlagsAndTheRestartNotice)
{
    SettingsFixture f;
    // Three languages: the shipped English file, and copies of it as an
    // Italian and a Brazilian Portuguese translation.
    QTemporaryDir languages;
    const QString shipped = QStringLiteral(GPR_APP_FOLDER "/languages/7310FX_en.qm");
    // The contents of the three files are the same; only the code in the file name tells the
    // languages apart.
    for (const char* code : {"en", "it", "pt_BR"})
        ASSERT_TRUE(QFile::copy(shipped, languages.path() + QStringLiteral("/7310FX_%1.qm").arg(QLatin1String(code))));
    CoreRT::Language::setPath((languages.path() + QLatin1Char('/')).toStdWString());
    // The rows are addressed by number from here on, so the test stops if there are not exactly
    // three languages.
    ASSERT_EQ(CoreRT::LocaleSettings::supportedLanguages().size(), 3u);

    // Rows 0, 1 and 2 are English, Italian and Portuguese. The notice depends on where the picks
    // end, not on whether something was clicked: going to Italian and back to English leaves
    // nothing to restart for, so no box appears.
    const struct {
        const char* name;
        std::vector<int> picks;  // rows clicked, in order
        const char* notice;
        QLocale::Language language;
    } cases[] = {
        {"nothing picked", {}, "", QLocale::English},
        {"Italian", {1}, "Information|Changes to the language settings will not take effect until the application is "
                         "restarted",
         QLocale::Italian},
        {"Italian, then English again", {1, 0}, "", QLocale::English},
    };
    for (const auto& c : cases) {
        // The cases share one fixture, and the Italian case leaves Italian recorded. Without this
        // reset the next window would open with row 1 as the current one.
        f.application.localeSettings().setLanguage(f.application.localeSettings().language(QLocale::English));
        Scandor::SettingsWindow window(nullptr, f.project.get(), false);
        const QAbstractItemModel* model = child<QListView>(window, "listViewLanguages")->model();
        ASSERT_NE(model, nullptr);
        ASSERT_EQ(model->rowCount(), 3);
        // The flag follows the country in the file's code and not the language alone: "pt_BR" is
        // listed as Portuguese with the flag of Brazil.
        const struct {
            const char* text;
            QLocale::Language id;
            const char* flag;
        } rows[] = {
            {"English (American English)", QLocale::English, ":/Languages/flags/US.png"},
            {"Italian (italiano)", QLocale::Italian, ":/Languages/flags/IT.png"},
            {"Portuguese (portugu\xc3\xaas)", QLocale::Portuguese, ":/Languages/flags/BR.png"},
        };
        for (int row = 0; row < 3; ++row) {
            const QModelIndex index = model->index(row, 0);
            EXPECT_EQ(index.data().toString().toStdString(), rows[row].text) << row;
            EXPECT_EQ(index.data(Qt::UserRole).toInt(), static_cast<int>(rows[row].id)) << row;
            const QIcon flag = index.data(Qt::DecorationRole).value<QIcon>();
            // QImage's comparison also fails on different pixel formats, so both pictures are
            // brought to the same one first. The sizes must agree too, so the icon has to deliver
            // the flag in the picture's own size.
            EXPECT_EQ(flag.pixmap(48, 30).toImage().convertToFormat(QImage::Format_ARGB32),
                      QPixmap(QString::fromLatin1(rows[row].flag)).toImage().convertToFormat(QImage::Format_ARGB32))
                << row;
        }
        EXPECT_EQ(child<QListView>(window, "listViewLanguages")->currentIndex().row(), 0) << c.name;
        BoxAnswers answers({});
        execWith(window, [&]() {
            // The handler is called by its name, which needs no shown window and no mouse
            // position. The name and the argument type are matched at run time, so a renamed slot
            // is not noticed when this is compiled.
            for (int row : c.picks)
                QMetaObject::invokeMethod(&window, "on_listViewLanguages_clicked", Q_ARG(QModelIndex, model->index(row, 0)));
            child<QPushButton>(window, "pushButtonOk")->click();
        });
        EXPECT_EQ(answers.seen.join(QLatin1Char('\n')).toStdString(), c.notice) << c.name;
        // Recorded for the next start; the translations in use stay.
        EXPECT_EQ(f.application.localeSettings().language(-1).id(), static_cast<int>(c.language)) << c.name;
    }
}

// The edits are judged against the configuration the window was opened with. One step of the plus
// button takes the shipped stack of 2 to 3, and slider position 1 is a hardware stacking of 2. The
// default button takes the edit back, so its case must end with no keys at all.
TEST(RadarSettings, OverrideKeysOnlyWhereTheyDifferFromTheFile)
{
    const struct {
        const char* name;
        std::function<void(QWidget&)> act;
        const char* keys;  // key=value, blank separated
    } cases[] = {
        {"nothing changed", [](QWidget&) {}, ""},
        {"samples", [](QWidget& w) { child<QComboBox>(w, "comboBoxSamples")->setCurrentIndex(1); },
         "CustomSamples=384"},
        {"depth range", [](QWidget& w) { child<QDoubleSpinBox>(w, "doubleSpinBoxDepthRange")->setValue(150); },
         "CustomDepthRange=150"},
        {"encoder stack", [](QWidget& w) { child<QToolButton>(w, "toolButtonSamplingPlus")->click(); },
         "CustomEncoderStacking=3"},
        {"hardware stacking", [](QWidget& w) { child<QSlider>(w, "horizontalSliderSpeedQuality")->setValue(1); },
         "CustomHWStacking=2"},
        {"changed and put back by the default button",
         [](QWidget& w) {
             child<QComboBox>(w, "comboBoxSamples")->setCurrentIndex(2);
             child<QToolButton>(w, "toolButtonRadarDefault")->click();
         },
         ""},
    };
    for (const auto& c : cases) {
        SettingsFixture f;
        // A radar fast enough (100 at a stacking of 4) that no change here
        // forces a lower hardware stacking.
        const auto shipped = f.project->getRadarConfiguration();
        // The survey speed grows in proportion to the encoder step, so multiplying the step by 100
        // / speed gives a speed of 100.
        const float step = shipped->encoder().step() * 100.f / shipped->maxDataSpeed();
        const auto fast = changedConfiguration(
            shipped, [&](RadarSetup::CustomRadarConfiguration& custom) { custom.overrideEncoderStep(step); });
        f.project->setRadarConfiguration(fast);
        {
            // Left by an earlier OK: a plain configuration removes them.
            QSettings settings;
            // The value 7 occurs in none of the expected results. A key that OK neither removes
            // nor writes again would show up as "=7" in the list below.
            for (const char* key : overrideKeys)
                settings.setValue(QLatin1String(key), QStringLiteral("7"));
        }
        Scandor::SettingsWindow window(nullptr, f.project.get(), false);
        execWith(window, [&]() {
            c.act(window);
            child<QPushButton>(window, "pushButtonOk")->click();
        });
        // Only the last part of each key is kept, so "Settings/Acquisition/CustomSamples" with 384
        // becomes "CustomSamples=384".
        QStringList stored;
        for (const char* key : overrideKeys)
            if (f.storedKeys().contains(QLatin1String(key)))
                stored << QString::fromLatin1(key).section(QLatin1Char('/'), 2) + QLatin1Char('=') + f.stored(key);
        EXPECT_EQ(stored.join(QLatin1Char(' ')).toStdString(), c.keys) << c.name;

        // What a new survey reads back gives the same radar.
        std::shared_ptr<RadarSetup::RadarConfiguration> fresh = std::make_shared<RadarSetup::RadarConfiguration>(*fast);
        Scandor::ScandorMainWindow mainWindow(nullptr, Qt::WindowFlags());
        // The overrides are read from the settings and applied to an unedited copy of the
        // configuration the window started from. Equal values afterwards show that the stored keys
        // are enough to rebuild the edited radar.
        mainWindow.applyCustomOverrides(fresh);
        const auto edited = f.project->getRadarConfiguration();
        EXPECT_EQ(fresh->channel(1).samples(), edited->channel(1).samples()) << c.name;
        EXPECT_EQ(fresh->channel(1).range(), edited->channel(1).range()) << c.name;
        EXPECT_EQ(fresh->channel(1).encoderStack(), edited->channel(1).encoderStack()) << c.name;
        EXPECT_EQ(fresh->acu(1).hwStacking(), edited->acu(1).hwStacking()) << c.name;
    }
}

// The two steps differ by 0.0000001, which is about a hundred float steps at this size. An exact
// comparison would find them different and write a key; the window has to take them as equal.
TEST(RadarSettings, NearlyEqualEncoderStepStoresNoOverride)
{
    SettingsFixture f;
    const auto base = changedConfiguration(f.project->getRadarConfiguration(),
                                           [](RadarSetup::CustomRadarConfiguration& c) { c.overrideEncoderStep(0.0120001f); });
    // This one stays a custom configuration on top of the base and is not copied to a plain one,
    // so the base's step and the overriding step are both there to be compared.
    auto custom = std::make_shared<RadarSetup::CustomRadarConfiguration>(base);
    custom->overrideEncoderStep(0.012f);
    f.project->setRadarConfiguration(custom);
    Scandor::SettingsWindow window(nullptr, f.project.get(), false);
    execWith(window, [&]() { child<QPushButton>(window, "pushButtonOk")->click(); });
    EXPECT_FALSE(f.storedKeys().contains(QStringLiteral("Settings/Acquisition/CustomEncoderStep")));
}

TEST(RadarSettings, TheTabShowsTheFileWithoutChangingIt)
{
    const struct {
        const char* name;
        int range, hwStacking, stack;
        float step;
        double shownRange;
        int slider;
        bool minusEnabled, plusEnabled;
    } cases[] = {
        {"a range above the box", 250, 3, 2, 0.01f, 200.0, 1, true, true},
        {"a range below the box", 20, 16, 1, 0.01f, 30.0, 4, false, true},
        {"encoder 2 mm: lowest stack 5", 40, 1, 5, 0.002f, 40.0, 0, false, true},
        {"encoder 2.4 mm: lowest stack 5", 40, 2, 6, 0.0024f, 40.0, 1, true, true},
        {"highest stack", 40, 4, 100, 0.01f, 40.0, 2, true, false},
    };
    for (const auto& c : cases) {
        SettingsFixture f;
        const auto configuration =
            changedConfiguration(f.project->getRadarConfiguration(), [&](RadarSetup::CustomRadarConfiguration& custom) {
                custom.overrideRange(c.range);
                custom.overrideHWStacking(static_cast<uint16_t>(c.hwStacking));
                custom.overrideEncoderStack(c.stack);
                custom.overrideEncoderStep(c.step);
            });
        f.project->setRadarConfiguration(configuration);
        Scandor::SettingsWindow window(nullptr, f.project.get(), false);
        EXPECT_EQ(child<QDoubleSpinBox>(window, "doubleSpinBoxDepthRange")->value(), c.shownRange) << c.name;
        EXPECT_EQ(child<QSlider>(window, "horizontalSliderSpeedQuality")->value(), c.slider) << c.name;
        EXPECT_EQ(child<QToolButton>(window, "toolButtonSamplingMinus")->isEnabled(), c.minusEnabled) << c.name;
        EXPECT_EQ(child<QToolButton>(window, "toolButtonSamplingPlus")->isEnabled(), c.plusEnabled) << c.name;
        // The same object must still be in the project, with its own values in it. Showing a
        // limited value must not send that value back to the radar.
        EXPECT_EQ(f.project->getRadarConfiguration(), configuration) << c.name;
        EXPECT_EQ(configuration->acu(1).hwStacking(), c.hwStacking) << c.name;
        EXPECT_EQ(configuration->channel(1).range(), c.range) << c.name;
    }
    // This value is static and belongs to no window object, so it can be read after the window is
    // gone. It has to follow the last configuration shown, where one step of 0.01 m is enough, and
    // must not stay at the 5 of the cases before.
    EXPECT_EQ(Scandor::SettingsWindow::lowestEncoderStack(), 1);
}

TEST(RadarSettings, ScanStepButtonsStopAtTheirLimits)
{
    SettingsFixture f;
    // The stack starts at 6, one above the lowest for a step of 0.002 m, so a single click reaches
    // the limit: 5 x 0.002 = 0.0100 m.
    f.project->setRadarConfiguration(changedConfiguration(
        f.project->getRadarConfiguration(), [](RadarSetup::CustomRadarConfiguration& c) {
            c.overrideEncoderStep(0.002f);
            c.overrideEncoderStack(6);
        }));
    Scandor::SettingsWindow window(nullptr, f.project.get(), false);
    auto* minus = child<QToolButton>(window, "toolButtonSamplingMinus");
    auto* plus = child<QToolButton>(window, "toolButtonSamplingPlus");
    EXPECT_EQ(Scandor::SettingsWindow::lowestEncoderStack(), 5);
    minus->click();
    EXPECT_EQ(f.project->getRadarConfiguration()->channel(1).encoderStack(), 5);
    EXPECT_FALSE(minus->isEnabled());
    EXPECT_EQ(child<QLabel>(window, "labelSamplingResolutionValue")->text().toStdString(), "0.0100");

    // These are 94 clicks, from 5 up to 99. A click on a disabled button does nothing, so the
    // button has to stay enabled all the way, and one more click then reaches the highest stack of
    // 100.
    for (int n = 5; n < 99; ++n)
        plus->click();
    EXPECT_TRUE(plus->isEnabled());
    plus->click();
    EXPECT_EQ(f.project->getRadarConfiguration()->channel(1).encoderStack(), 100);
    EXPECT_FALSE(plus->isEnabled());
    // Leaving the upper limit by one step must enable the plus button again.
    minus->click();
    EXPECT_EQ(f.project->getRadarConfiguration()->channel(1).encoderStack(), 99);
    EXPECT_TRUE(plus->isEnabled());
    EXPECT_TRUE(minus->isEnabled());
}

// A slider position p asks for a stacking of 2 to the power p. If that is more than the speed
// allows, the highest allowed power of two is used, and the slider itself jumps to the place of
// that value. At speed 1.0, position 4 asks for 16, gets 2 and ends at position 1.
TEST(RadarSettings, HardwareStackingKeepsTheSurveySpeed)
{
    // speed: the maximum survey speed wanted at a stacking of 4 (the encoder
    // step is scaled to give it); the slider is moved to `position`.
    const struct {
        const char* name;
        float speed;
        int position;
        int stacking;
        int slider;
    } cases[] = {
        // trunc(2.0 / 1.38 x 4) = 5, so at most 4.
        {"speed 2.0, 8 wanted", 2.0f, 3, 4, 2},
        {"speed 2.0, 2 wanted", 2.0f, 1, 2, 1},
        {"speed 2.0, 1 wanted", 2.0f, 0, 1, 0},
        {"fast: 16 allowed", 100.0f, 4, 16, 4},
        // trunc(1.0 / 1.38 x 4) = 2.
        {"speed 1.0, 16 wanted", 1.0f, 4, 2, 1},
        // No positive speed: the limit is held at 1.
        {"no speed at all", 0.0f, 3, 1, 0},
        {"negative speed", -1.0f, 3, 1, 0},
    };
    for (const auto& c : cases) {
        SettingsFixture f;
        const auto shipped = f.project->getRadarConfiguration();
        const float speed = shipped->maxDataSpeed();
        ASSERT_GT(speed, 0.f);
        // The limits in the table are worked out for a stacking of 4 in the starting
        // configuration; with another value the expected numbers would not hold.
        ASSERT_EQ(shipped->acu(1).hwStacking(), 4);
        // A wanted speed of zero or below gives an encoder step of zero or below, which is how the
        // last two cases are made.
        const float step = shipped->encoder().step() * c.speed / speed;
        f.project->setRadarConfiguration(changedConfiguration(
            shipped, [&](RadarSetup::CustomRadarConfiguration& custom) { custom.overrideEncoderStep(step); }));
        Scandor::SettingsWindow window(nullptr, f.project.get(), false);
        child<QSlider>(window, "horizontalSliderSpeedQuality")->setValue(c.position);
        EXPECT_EQ(f.project->getRadarConfiguration()->acu(1).hwStacking(), c.stacking) << c.name;
        EXPECT_EQ(child<QSlider>(window, "horizontalSliderSpeedQuality")->value(), c.slider) << c.name;
    }
}

// Each of the three changes is a real one, as the window opens in metric, and each fills the tab
// anew. The slider must still work afterwards as in a window just opened.
TEST(RadarSettings, UnitSystemChangesThenOneSliderMove)
{
    SettingsFixture f;
    Scandor::SettingsWindow window(nullptr, f.project.get(), false);
    for (const char* name : {"radioButtonImperial", "radioButtonMetric", "radioButtonImperial"})
        child<QRadioButton>(window, name)->setChecked(true);
    // This is the encoder step of 0.01 m in feet with five decimals: 0.01 / 0.3048 = 0.03281.
    EXPECT_EQ(child<QLabel>(window, "labelCalibrationStatus")->text().toStdString(), "0.03281 ft");
    // Refilling the tab made no override.
    EXPECT_FALSE(f.project->getRadarConfiguration()->isCustom());
    // The shipped radar's survey speed at a stacking of 4 allows 1 only.
    child<QSlider>(window, "horizontalSliderSpeedQuality")->setValue(3);
    EXPECT_EQ(f.project->getRadarConfiguration()->acu(1).hwStacking(), 1);
    // The move asked for position 3, a stacking of 8. The slider has to come back to 0 to show the
    // 1 that was really set.
    EXPECT_EQ(child<QSlider>(window, "horizontalSliderSpeedQuality")->value(), 0);
}

// The edition decides the picture on the second tab, but not every edition has its own: Corvane
// shows the same one as the maker's edition. QIcon has no comparison, so both icons are drawn at
// 32 x 32 and the images are compared.
TEST(SettingsWindow, HardwareTabPictureOfEachEdition)
{
    const struct {
        const char* name;
        std::string edition;
        const char* icon;
    } cases[] = {
        {"maker's own", "", ":/Icons/Scandor acq_256.png"},
        {"Pellmar", "$pellmar", ":/Pellmar/7210FX Render.png"},
        {"Corvane", "corvane", ":/Icons/Scandor acq_256.png"},
    };
    for (const auto& c : cases) {
        SettingsFixture f(c.edition);
        Scandor::SettingsWindow window(nullptr, f.project.get(), false);
        const QIcon icon = child<QTabWidget>(window, "tabWidget")->tabIcon(1);
        EXPECT_EQ(icon.pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32),
                  QIcon(QString::fromLatin1(c.icon)).pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32))
            << c.name;
    }
}

// The default button acts at once, without OK: the project has positioning type 0 before the
// window ends. The name goes back to that of the project, not to a newly generated one.
TEST(SettingsWindow, SurveyDefaultsPutBackFolderNameAndPositioning)
{
    SettingsFixture f;
    f.project->setPositioningSystem(AppSteward::PositioningSystem::createByType(1));
    Scandor::SettingsWindow window(nullptr, f.project.get(), false);
    EXPECT_TRUE(child<QToolButton>(window, "toggleButtonGPS")->isChecked());
    EXPECT_TRUE(child<QToolButton>(window, "toolButtonPelionCheck")->isEnabled());
    child<QLineEdit>(window, "lineEditSavingFolder")->setText(QStringLiteral("/elsewhere"));
    child<QLineEdit>(window, "lineEditProjectName")->setText(QStringLiteral("Other"));
    child<QToolButton>(window, "toolButtonSurveyDefault")->click();
    EXPECT_EQ(child<QLineEdit>(window, "lineEditSavingFolder")->text(), f.savingFolder);
    // The tool tip has to follow the text whenever the folder is set, and not keep the earlier
    // path.
    EXPECT_EQ(child<QLineEdit>(window, "lineEditSavingFolder")->toolTip(), f.savingFolder);
    EXPECT_EQ(child<QLineEdit>(window, "lineEditProjectName")->text().toStdString(), "Survey_A");
    EXPECT_FALSE(child<QToolButton>(window, "toggleButtonGPS")->isChecked());
    EXPECT_FALSE(child<QToolButton>(window, "toolButtonPelionCheck")->isEnabled());
    EXPECT_EQ(f.project->getPositioningSystem()->type(), 0);
}

// The PPS values belong to type 2 only. OK with that type writes all five, while OK with type 1
// must leave the stored ones alone, and Cancel writes nothing. Whatever the case, the positioning
// system in the project keeps its own values to the end.
TEST(Positioning, SwitchStoreAndCancelKeepThePPSValues)
{
    const struct {
        const char* name;
        int type;
        bool cancel;
        const char* ppsKeys;  // the five PPS values stored, or what was there before
    } cases[] = {
        {"PPS, OK: all five written", 2, false, "3 1 115200 2 1"},
        {"GPS, OK: the five keep their values", 1, false, "9 9 9 9 9"},
        {"PPS, off and on again, Cancel", 2, true, "9 9 9 9 9"},
    };
    // The expected strings follow the order of this list, signal level before type.
    // setPPSParameters takes the type first, so its 1 and 3 appear as "3 1".
    const char* const ppsKeys[] = {"Settings/Acquisition/PPSSignalLevel", "Settings/Acquisition/PPSType",
                                   "Settings/Acquisition/PPSBaudRate", "Settings/Acquisition/PPSParity",
                                   "Settings/Acquisition/PPSStopBits"};
    for (const auto& c : cases) {
        SettingsFixture f;
        {
            QSettings settings;
            // The number 9 is none of the values given to the positioning system, so a key that
            // still reads 9 was not written by the window.
            for (const char* key : ppsKeys)
                settings.setValue(QLatin1String(key), 9);
        }
        AppSteward::PositioningSystem* system = AppSteward::PositioningSystem::createByType(c.type);
        // PPS type 1, signal level 3, 115200 baud, parity 2, 1 stop bit.
        system->setPPSParameters(1, 3, 115200, 2, 1, false);
        f.project->setPositioningSystem(system);
        Scandor::SettingsWindow window(nullptr, f.project.get(), false);
        auto* toggle = child<QToolButton>(window, "toggleButtonGPS");
        execWith(window, [&]() {
            if (c.cancel) {
                // Switching off puts type 0 into the project at once. The window has to remember
                // the former type and its PPS values, or switching on again would lose them.
                toggle->setChecked(false);
                EXPECT_EQ(f.project->getPositioningSystem()->type(), 0) << c.name;
                toggle->setChecked(true);
                // Back to the type it had, with its values.
                EXPECT_EQ(f.project->getPositioningSystem()->type(), c.type) << c.name;
                EXPECT_EQ(f.project->getPositioningSystem()->ppsBaudRate(), 115200) << c.name;
                child<QPushButton>(window, "pushButtonDiscard")->click();
            } else {
                child<QPushButton>(window, "pushButtonOk")->click();
            }
        });
        QStringList stored;
        for (const char* key : ppsKeys)
            stored << f.stored(key);
        EXPECT_EQ(stored.join(QLatin1Char(' ')).toStdString(), c.ppsKeys) << c.name;
        EXPECT_EQ(f.stored("Settings/Acquisition/PositioningType").toStdString(),
                  c.cancel ? "" : std::to_string(c.type))
            << c.name;
        // The system is asked for again from the project and not read through the earlier pointer,
        // since the switch has changed in the meantime what the project holds.
        const AppSteward::PositioningSystem* after = f.project->getPositioningSystem();
        ASSERT_NE(after, nullptr) << c.name;
        EXPECT_EQ(after->type(), c.type) << c.name;
        EXPECT_EQ(after->ppsSignalLevel(), 3) << c.name;
        EXPECT_EQ(after->ppsBaudRate(), 115200) << c.name;
    }
}

TEST(RadarSettings, ADepthRangeIsStoredAsAWholeNumber)
{
    // Above a million a six-digit number would read "1e+06", an integer
    // reader's 0: no override at all.
    SettingsFixture f;
    Scandor::SettingsWindow window(nullptr, f.project.get(), false);
    execWith(window, [&]() {
        auto* range = child<QDoubleSpinBox>(window, "doubleSpinBoxDepthRange");
        // The box normally stops at 200 and would cut the value down to that, so its limit is
        // raised first.
        range->setMaximum(2e6);
        range->setValue(1234567);
        child<QPushButton>(window, "pushButtonOk")->click();
    });
    EXPECT_EQ(f.stored("Settings/Acquisition/CustomDepthRange").toStdString(), "1234567");
    std::shared_ptr<RadarSetup::RadarConfiguration> fresh;
    f.application.loadRadarConfiguration(QStringLiteral(GPR_APP_FOLDER "/Config/Arcada.xml").toStdWString(), fresh);
    Scandor::ScandorMainWindow mainWindow(nullptr, Qt::WindowFlags());
    // The stored range goes the whole way back, through the reader that a new survey uses, into a
    // configuration just loaded from the file.
    mainWindow.applyCustomOverrides(fresh);
    EXPECT_EQ(fresh->channel(1).range(), 1234567);
}

// In the child: the main window's settings entry, OK with a new name; a new
// survey; the settings entry again, Cancel; then the window is closed. Each
// settings window's name and each message box is reported.
TEST(SettingsEntryChild, DISABLED_NameChosenForTheNextSurvey)
{
    // The disabled prefix keeps this case out of a normal run; it is started in a process of its
    // own by the next test, which reads what it prints. The function given here is called for each
    // modal window that comes up, with the number of the entry being run.
    const RunResult run = runMainWindowEntries(
        {"settings", "newProject", "settings"},
        [](QWidget* modal, int called) {
            // Message boxes are handled first, then the settings window, and whatever else opens
            // is closed. That last branch ends the radar programming of the new project, so no
            // acquisition begins.
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                std::printf("box %s|%s\n", box->windowTitle().toUtf8().constData(), box->text().toUtf8().constData());
                box->button(QMessageBox::Ok)->click();
            } else if (auto* settings = qobject_cast<Scandor::SettingsWindow*>(modal)) {
                auto* name = settings->findChild<QLineEdit*>(QStringLiteral("lineEditProjectName"));
                std::printf("settings %s\n", name->text().toUtf8().constData());
                // In the first entry the new name is set and accepted. In the later one the name
                // is only reported and the window cancelled, so that what it shows comes from the
                // first entry.
                if (called == 1) {
                    name->setText(QStringLiteral("North"));
                    settings->findChild<QPushButton*>(QStringLiteral("pushButtonOk"))->click();
                } else {
                    // The folder made for the closed programming, while the
                    // program runs.
                    const QString saving = QString::fromStdWString(CoreRT::Application::_sharedThis->savingFolder());
                    std::printf("prepared %s\n",
                                QFileInfo(saving + QStringLiteral("/North/Data/Arcada.xml")).isFile() ? "yes" : "no");
                    settings->findChild<QPushButton*>(QStringLiteral("pushButtonDiscard"))->click();
                }
            } else {
                modal->close();
            }
        },
        nullptr);
    // Output to another process is buffered, so it is pushed out here and reaches the parent even
    // if the process ends badly later on.
    std::fflush(stdout);
    EXPECT_FALSE(run.timedOut);
}

TEST(SettingsEntry, TheNameChosenInTheSettingsNamesTheNextSurvey)
{
    // The surveys of the child are looked for below this home at the end, so the object has to
    // live until the last check.
    ProgramFolders folders;
    QTemporaryDir applicationFolder;
    copyShippedConfiguration(applicationFolder.path());
    // Only lines that begin with one of these words are wanted from the child's output. They must
    // match the beginnings of its printf texts, or the lines would be missing from the comparison.
    const QStringList lines =
        runChildCase(applicationFolder.path(), QStringLiteral("SettingsEntryChild.DISABLED_NameChosenForTheNextSurvey"),
                     {QStringLiteral("box "), QStringLiteral("settings "), QStringLiteral("prepared ")});
    // The home is new and holds no survey yet, so the generated name carries the number 001.
    const QString generated =
        QStringLiteral("Survey_%1_001").arg(QDate::currentDate().toString(QStringLiteral("yyyy.MM.dd")));
    // The whole sequence is compared, so a message box would fail the test too, as its "box" line
    // is not expected.
    EXPECT_EQ(lines.join(QLatin1Char('\n')).toStdString(),
              QStringList({QStringLiteral("settings ") + generated,
                           // The radar programming was closed: no acquisition
                           // started, so the name is still held.
                           QStringLiteral("settings North"), QStringLiteral("prepared yes")})
                  .join(QLatin1Char('\n'))
                  .toStdString());
    // No survey was recorded into it: the folder goes with the program.
    const QString surveys = folders.home() + QStringLiteral("/Documents/7310FX/");
    // The child has reported "prepared yes", so the folder was there while the program ran.
    // Finding none now means that it was removed and not that it was never made.
    EXPECT_FALSE(QFileInfo::exists(surveys + QStringLiteral("North")));
    EXPECT_FALSE(QFileInfo::exists(surveys + generated));
}
