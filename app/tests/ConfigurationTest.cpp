// The radar configuration a new project is made with, "Config/Arcada.xml"
// of the application folder: missing, unreadable or broken, it is reported
// in a message box and the program stays usable; the shipped one gives a
// new survey its folder, "Data" and the configuration's copy.
//
// The application folder is the executable's, so each case runs a copy of
// this test program in a folder of its own, as a child process.
#include "ProgramRun.h"

#include "ScandorMainWindow.h"


#include <QAbstractButton>
#include <QApplication>
#include <QDate>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>

using namespace ScandorTest;

namespace {

void say(const QString& line)
{
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

}  // namespace

// In the child: new project, new assisted project, settings and about, one
// after the other, each message box reported as "box <title>|<text>" and
// answered; then the window is closed.
TEST(ConfigurationChild, DISABLED_TriesEveryEntry)
{
    const RunResult run = runMainWindowEntries(
        {"newProject", "newAssistedProject", "settings", "about"},
        [](QWidget* modal, int) {
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                say(QStringLiteral("box %1|%2").arg(box->windowTitle(), box->text()));
                box->button(QMessageBox::Ok)->click();
            } else {
                say(QStringLiteral("dialog %1").arg(modal->windowTitle()));
                // Closing the assisted window asks a question from inside
                // this answer, which would never be answered: end it directly.
                if (modal->windowTitle() == QLatin1String("Assisted Project Setup"))
                    static_cast<QDialog*>(modal)->reject();
                else
                    modal->close();
            }
        },
        [](Scandor::ScandorMainWindow* window) {
            // The first new survey's folder while the program runs.
            const QString first = QDir::homePath() + QStringLiteral("/Documents/7310FX/Survey_") +
                                  QDate::currentDate().toString(QStringLiteral("yyyy.MM.dd")) + QStringLiteral("_001");
            say(QStringLiteral("kept %1").arg(QFileInfo(first + QStringLiteral("/Data/Arcada.xml")).isFile() ? 1 : 0));
            say(QStringLiteral("usable %1").arg(window->isVisible() ? 1 : 0));
        });
    EXPECT_FALSE(run.timedOut);
}

namespace {

enum class ConfigurationState { Missing, Folder, Empty, NotXml, Shipped };

// Copies this test program into a new application folder with the radar
// configuration in the given state, runs the child case there and returns
// what it said.
QStringList runWithConfiguration(ConfigurationState state, const ProgramFolders& folders)
{
    QTemporaryDir applicationFolder;
    const QString config = applicationFolder.path() + QStringLiteral("/Config");
    QDir().mkpath(config + QStringLiteral("/Antennas"));
    const QString arcada = config + QStringLiteral("/Arcada.xml");
    switch (state) {
    case ConfigurationState::Missing:
        break;
    case ConfigurationState::Folder:
        // Cannot be opened as a file, whoever runs the test.
        QDir().mkpath(arcada);
        break;
    case ConfigurationState::Empty:
        QFile(arcada).open(QIODevice::WriteOnly);
        break;
    case ConfigurationState::NotXml: {
        QFile file(arcada);
        file.open(QIODevice::WriteOnly);
        file.write("<RadarConfiguration Version=\"2\" Name=\"Cut");
        break;
    }
    case ConfigurationState::Shipped:
        copyShippedConfiguration(applicationFolder.path());
        break;
    }
    (void)folders;
    return runChildCase(applicationFolder.path(), QStringLiteral("ConfigurationChild.DISABLED_TriesEveryEntry"),
                        {QStringLiteral("box "), QStringLiteral("dialog "), QStringLiteral("kept "), QStringLiteral("usable ")});
}

}  // namespace

TEST(Configuration, MissingOrUnreadableIsReportedAndTheProgramStaysUsable)
{
    const QStringList reported = {
        QStringLiteral("box Error|Unable to create new project."),
        QStringLiteral("box Error|Unable to create new project."),
        QStringLiteral("box Critical|Missing configuration file"),
        QStringLiteral("dialog About"),
        QStringLiteral("kept 0"),
        QStringLiteral("usable 1"),
    };
    const struct {
        const char* name;
        ConfigurationState state;
    } cases[] = {
        {"missing", ConfigurationState::Missing},
        {"a folder in its place", ConfigurationState::Folder},
        {"empty", ConfigurationState::Empty},
        {"cut short", ConfigurationState::NotXml},
    };
    for (const auto& c : cases) {
        ProgramFolders folders;
        EXPECT_EQ(runWithConfiguration(c.state, folders).join(QLatin1Char('\n')).toStdString(),
                  reported.join(QLatin1Char('\n')).toStdString())
            << c.name;
        // No survey folder was made.
        EXPECT_FALSE(QDir(folders.home() + QStringLiteral("/Documents/7310FX")).exists()) << c.name;
    }
}

TEST(Configuration, TheShippedOneGivesANewSurveyItsFolder)
{
    ProgramFolders folders;
    const QStringList lines = runWithConfiguration(ConfigurationState::Shipped, folders);
    ASSERT_EQ(lines.size(), 6) << lines.join(QLatin1Char('\n')).toStdString();
    // The new survey goes on to the radar programming, closed here; its
    // folder, with the configuration's copy named after the configuration,
    // stands while the program runs, for the next new survey.
    EXPECT_EQ(lines[0].toStdString(), "dialog Radar Programming");
    EXPECT_EQ(lines[1].toStdString(), "dialog Assisted Project Setup");
    EXPECT_EQ(lines[3].toStdString(), "dialog About");
    EXPECT_EQ(lines[4].toStdString(), "kept 1");
    EXPECT_EQ(lines[5].toStdString(), "usable 1");

    // Unused when the program ended: gone, so that its number is free.
    const QString name = QStringLiteral("Survey_%1_001").arg(QDate::currentDate().toString(QStringLiteral("yyyy.MM.dd")));
    const QString survey = folders.home() + QStringLiteral("/Documents/7310FX/") + name;
    EXPECT_FALSE(QFileInfo::exists(survey)) << survey.toStdString();
}
