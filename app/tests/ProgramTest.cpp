// The program run in the test's process, offscreen: its window, title and
// edition, the flags after the command line, the geometry kept between runs,
// and a second instance that ends with "is already running".
#include "ProgramRun.h"

#include "Edition.h"
#include "ScandorMainWindow.h"

#include <CoreRT/Application.h>
#include <CoreRT/Win32.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QProcess>
#include <QSettings>

#include <gtest/gtest.h>

#include <poll.h>
#include <unistd.h>

#include <cstdio>

using namespace ScandorTest;

namespace {

// The version the program shows: the file version less its last part.
std::string expectedVersion()
{
    const std::string version = Win32::fileVersion(Win32::executableFileName());
    return version.substr(0, version.find_last_of('.'));
}

}  // namespace

TEST(Program, ShowsItsWindowNamedAfterTheProgramInTheBuiltEdition)
{
    ProgramFolders folders;
    QString title;
    QSize logo;
    // Starts as an edition other than the expected one, so the check below fails if the step never
    // reached the window.
    Scandor::Edition edition = Scandor::Edition::Maker;
    const RunResult run = runProgram({}, [&]() {
        Scandor::ScandorMainWindow* window = shownMainWindow();
        if (!window)
            return false;
        // Everything is copied out while the window exists; after runProgram returns there may be
        // no window to ask.
        title = window->windowTitle();
        logo = window->findChild<QWidget*>(QStringLiteral("labelLogo"))->size();
        edition = Scandor::currentEdition();
        window->close();
        return true;
    });
    EXPECT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(title.toStdString(), "7310FX " + expectedVersion());
    // The delivered build is the Pellmar edition.
    EXPECT_EQ(edition, Scandor::Edition::Pellmar);
    EXPECT_EQ(logo, QSize(150, 30));
}

TEST(Program, FlagsAfterTheCommandLine)
{
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        bool qrn, test, ipaddr;
        std::string address;
    };
    // Each row holds the arguments, then the expected state of flags 1, 2 and 8192, then the
    // expected address. In the row "-ipaddr -qrn" the second word counts as a flag of its own and
    // not as the address, so only qrn is true.
    const Case cases[] = {
        {"none", {}, false, false, false, ""},
        {"qrn and test", {"-qrn", "-test"}, true, true, false, ""},
        {"an address", {"-ipaddr", "10.1.2.3", "-console"}, false, false, true, "10.1.2.3"},
        // Refused: no address to read.
        {"ipaddr without a value", {"-ipaddr"}, false, false, false, ""},
        {"ipaddr without a value before another flag", {"-ipaddr", "-qrn"}, true, false, false, ""},
        // The edition stays the build's.
        {"another edition asked", {"-gui", "corvane"}, false, false, false, ""},
        {"unknown flags", {"-bogus", "-qrnx"}, false, false, false, ""},
    };
    for (const Case& c : cases) {
        // New folders for each case, so no settings saved by one run reach the next.
        ProgramFolders folders;
        bool qrn = false, test = false, ipaddr = false;
        std::string address;
        Scandor::Edition edition = Scandor::Edition::Maker;
        const RunResult run = runProgram(c.arguments, [&]() {
            Scandor::ScandorMainWindow* window = shownMainWindow();
            if (!window)
                return false;
            // The flags are read inside the step, while the application is running.
            const CoreRT::Application* application = CoreRT::Application::_sharedThis;
            qrn = application->flag(1)->isActive();
            test = application->flag(2)->isActive();
            ipaddr = application->flag(8192)->isActive();
            // front() needs a non-empty list, so the options are read only when the flag is
            // active; otherwise address stays empty, as the table expects.
            if (ipaddr)
                address = application->flag(8192)->options().front();
            edition = Scandor::currentEdition();
            window->close();
            return true;
        });
        // The case name is added to each message because all rows share these lines.
        EXPECT_FALSE(run.timedOut) << c.name;
        EXPECT_EQ(qrn, c.qrn) << c.name;
        EXPECT_EQ(test, c.test) << c.name;
        EXPECT_EQ(ipaddr, c.ipaddr) << c.name;
        EXPECT_EQ(address, c.address) << c.name;
        EXPECT_EQ(edition, Scandor::Edition::Pellmar) << c.name;
    }
}

TEST(Program, KeepsItsGeometryBetweenRuns)
{
    // Both runs use this one object: the second must find the settings file that the first one
    // wrote.
    ProgramFolders folders;
    QSize firstSize;
    RunResult run = runProgram({}, [&]() {
        Scandor::ScandorMainWindow* window = shownMainWindow();
        if (!window)
            return false;
        // First start: the form's size.
        firstSize = window->size();
        // Values unlike the form's own size, so that the second run can only show them by
        // restoring them.
        window->setGeometry(140, 160, 610, 530);
        // Exit closes the window as its close button does.
        QMetaObject::invokeMethod(window, "exit", Qt::QueuedConnection);
        return true;
    });
    ASSERT_FALSE(run.timedOut);
    // First start: the form's size, or what the layout needs beyond it.
    EXPECT_GE(firstSize.width(), 459);
    // Lower bounds only, because the layout's needs can differ with fonts and style.
    EXPECT_GE(firstSize.height(), 495);

    {
        // The block ends this QSettings object before the second run opens the same file.
        QSettings stored(folders.settingsFile(), QSettings::IniFormat);
        EXPECT_FALSE(stored.value(QStringLiteral("UserInterface/MainWindow/rect")).toByteArray().isEmpty());
        EXPECT_FALSE(stored.value(QStringLiteral("UserInterface/MainWindow/state")).toByteArray().isEmpty());
        // The application's own settings were saved at the end as well.
        EXPECT_TRUE(stored.contains(QStringLiteral("Settings/General/SavingFolder")));
    }

    QRect restored;
    run = runProgram({}, [&]() {
        Scandor::ScandorMainWindow* window = shownMainWindow();
        if (!window)
            return false;
        // Read at the first tick that finds the window visible, so the geometry must have been
        // restored by then. geometry() leaves out the window frame, as setGeometry() did in the
        // first run.
        restored = window->geometry();
        window->close();
        return true;
    });
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(restored.size(), QSize(610, 530));
    EXPECT_EQ(restored.topLeft(), QPoint(140, 160));
}

// The first instance for the test below, in a process of its own: runs the
// program until its standard input closes.
TEST(ProgramInstance, DISABLED_RunsUntilInputCloses)
{
    // The step runs again and again, but the parent should get its signal once, and only after the
    // window is visible.
    bool announced = false;
    const RunResult run = runProgram(
        {},
        [&]() {
            Scandor::ScandorMainWindow* window = shownMainWindow();
            if (!window)
                return false;
            if (!announced) {
                std::printf("ready\n");
                // Standard output is a pipe here and so fully buffered; without the flush the
                // parent would wait for "ready" in vain.
                std::fflush(stdout);
                announced = true;
            }
            // Never block: the event loop answers the second instance.
            pollfd input = {STDIN_FILENO, POLLIN, 0};
            char buffer[64];
            // poll with timeout 0 returns at once. When the parent closes its end, read returns 0
            // and the window closes; bytes that do arrive are read and dropped, and the program
            // runs on.
            if (::poll(&input, 1, 0) > 0 && ::read(STDIN_FILENO, buffer, sizeof(buffer)) <= 0) {
                window->close();
                return true;
            }
            return false;
        },
        60000);
    EXPECT_FALSE(run.timedOut);
}

TEST(Program, ASecondInstanceEndsWithIsAlreadyRunning)
{
    // Must come before the child starts: the child inherits these variables, so both instances
    // look for the same lock.
    ProgramFolders folders;
    QProcess first;
    first.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    first.start(QString::fromStdString(Win32::executableFileName()),
                {QStringLiteral("--gtest_filter=ProgramInstance.DISABLED_RunsUntilInputCloses"),
                 QStringLiteral("--gtest_also_run_disabled_tests")});
    ASSERT_TRUE(first.waitForStarted(10000));
    QByteArray said;
    // The word may arrive in pieces, so the output is collected until it is complete. The loop
    // also ends when nothing comes for 20 seconds or the child has gone.
    while (!said.contains("ready\n") && first.waitForReadyRead(20000))
        said += first.readAllStandardOutput();
    ASSERT_TRUE(said.contains("ready\n")) << said.toStdString();

    QString title, text;
    bool windowShown = false;
    const RunResult run = runProgram({}, [&]() {
        // Checked on every tick before the message box is looked for, so a main window that shows
        // up ahead of the box is noticed too.
        if (shownMainWindow())
            windowShown = true;
        auto* box = qobject_cast<QMessageBox*>(modalWidget());
        if (!box)
            return false;
        title = box->windowTitle();
        text = box->text();
        // The step runs inside the box's own event loop; the click ends that loop and lets
        // programMain go on to return.
        box->button(QMessageBox::Ok)->click();
        return true;
    });
    // End of input is the first instance's sign to close its window. It is given only now, because
    // the lock had to be held throughout the second run.
    first.closeWriteChannel();
    EXPECT_TRUE(first.waitForFinished(20000));
    EXPECT_EQ(first.exitCode(), 0);

    EXPECT_FALSE(run.timedOut);
    // Being refused as a second instance still counts as a normal end, with exit code 0.
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_FALSE(windowShown);
    EXPECT_EQ(title.toStdString(), "Error");
    EXPECT_EQ(text.toStdString(), "7310FX is already running");
}
