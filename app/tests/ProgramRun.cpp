/*
 * Runs Scandor::programMain in the calling process and steers it from a timer. runProgram leaves a
 * start function in pendingStart(), a Qt pre-routine takes it when the application is constructed,
 * and the timer it creates calls the step from whichever event loop is running, a modal dialog's
 * included. runMainWindowEntries builds its sequence of slots on such a step. ProgramFolders must
 * be alive around a run for the run to use folders of its own, and child processes inherit them
 * through the environment.
 */
#include "ProgramRun.h"

#include "ProgramMain.h"
#include "ScandorMainWindow.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTimer>
#include <QWidget>

#include <CoreRT/Win32.h>

#include <cstdlib>
#include <memory>

namespace ScandorTest {

namespace {

// A pre-routine takes no arguments, so the start travels through this function's static variable.
std::function<void()>& pendingStart()
{
    static std::function<void()> start;
    return start;
}

// Called from every QCoreApplication constructor once registered; runs the
// start the next runProgram left, once.
void startWhenTheApplicationExists()
{
    std::function<void()> start;
    // Swapping empties the pending start before it is used, so a further application object does
    // not start a second timer.
    start.swap(pendingStart());
    if (start)
        QTimer::singleShot(0, start);
}

void closeEverything()
{
    // Closing one modal widget can uncover another below it. The limit of 20 ends the loop when a
    // widget refuses to close.
    for (int n = 0; n < 20; ++n) {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            break;
        modal->close();
    }
    QApplication::closeAllWindows();
}

const char* const folderVariables[] = {"HOME", "XDG_CONFIG_HOME", "TMPDIR"};

}  // namespace

ProgramFolders::ProgramFolders()
{
    const QString paths[] = {home(), config(), temp()};
    for (int n = 0; n < 3; ++n) {
        QDir().mkpath(paths[n]);
        const char* old = std::getenv(folderVariables[n]);
        // The old value is copied into a string before setenv, which may invalidate the pointer
        // from getenv.
        _saved.emplace_back(folderVariables[n], old ? old : "");
        ::setenv(folderVariables[n], paths[n].toLocal8Bit().constData(), 1);
    }
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, config());
}

ProgramFolders::~ProgramFolders()
{
    for (const auto& variable : _saved) {
        if (variable.second.empty())
            ::unsetenv(variable.first.c_str());
        else
            ::setenv(variable.first.c_str(), variable.second.c_str(), 1);
    }
}

RunResult runProgram(const std::vector<std::string>& arguments, const std::function<bool()>& step, int timeoutMs)
{
    // The static initializer runs once per process, so repeated runs do not add the routine again.
    static const bool registered = (qAddPreRoutine(&startWhenTheApplicationExists), true);
    (void)registered;

    // Shared with the timer's lambda, which keeps its own reference for as long as the timer
    // exists.
    auto result = std::make_shared<RunResult>();
    pendingStart() = [step, timeoutMs, result]() {
        // As a child of qApp the timer goes with the application, and no step is called after
        // programMain has destroyed it.
        auto* timer = new QTimer(qApp);
        // The time counts from the first pass of the event loop, not from the call of runProgram.
        const QDeadlineTimer deadline(timeoutMs);
        QObject::connect(timer, &QTimer::timeout, timer, [timer, step, deadline, result]() {
            if (deadline.hasExpired()) {
                result->timedOut = true;
                timer->stop();
                closeEverything();
                return;
            }
            // A step may open a modal dialog: the timer must not call it
            // again from inside that dialog's loop.
            timer->stop();
            if (!step())
                timer->start();
        });
        timer->start(20);
    };

    // The first text is argv[0], the program name; the caller's arguments follow it.
    std::vector<std::string> texts = {"7310FX"};
    texts.insert(texts.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& text : texts)
        argv.push_back(&text[0]);
    argv.push_back(nullptr);

    RunResult run;
    run.exitCode = Scandor::programMain(static_cast<int>(texts.size()), argv.data());
    // If programMain returned without making an application, the start is still pending and would
    // run in the next one.
    pendingStart() = nullptr;
    run.timedOut = result->timedOut;
    return run;
}

RunResult runMainWindowEntries(const std::vector<const char*>& entries,
                               const std::function<void(QWidget* modal, int called)>& answer,
                               const std::function<void(Scandor::ScandorMainWindow* window)>& atEnd)
{
    // With two entries, next goes 0, 1, 2: the first slot is queued and answered with called = 1,
    // the second with called = 2, and the following tick finds next == 2 and closes the window.
    size_t next = 0;
    bool waiting = false;
    return runProgram({}, [&]() {
        Scandor::ScandorMainWindow* window = shownMainWindow();
        if (!window)
            return false;
        if (QWidget* modal = modalWidget()) {
            answer(modal, static_cast<int>(next));
            waiting = false;
            return false;
        }
        // A queued slot may not have opened its widget yet; waiting holds back the next slot until
        // a modal widget has been answered.
        if (waiting)
            return false;
        if (next == entries.size()) {
            if (atEnd)
                atEnd(window);
            window->close();
            return true;
        }
        // Queued, so that the step returns and the timer restarts before the slot opens its
        // dialog. A direct call would block inside the dialog with the timer stopped, and nobody
        // would answer it.
        QMetaObject::invokeMethod(window, entries[next], Qt::QueuedConnection);
        ++next;
        waiting = true;
        return false;
    });
}

Scandor::ScandorMainWindow* shownMainWindow()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<Scandor::ScandorMainWindow*>(widget))
            if (window->isVisible())
                return window;
    return nullptr;
}

QWidget* modalWidget() { return QApplication::activeModalWidget(); }

void copyShippedConfiguration(const QString& applicationFolder)
{
    const QString config = applicationFolder + QStringLiteral("/Config");
    QDir().mkpath(config + QStringLiteral("/Antennas"));
    // QFile::copy does not overwrite, so the target folder must not hold these files yet.
    EXPECT_TRUE(QFile::copy(QStringLiteral(GPR_APP_FOLDER "/Config/Arcada.xml"), config + QStringLiteral("/Arcada.xml")));
    EXPECT_TRUE(QFile::copy(QStringLiteral(GPR_APP_FOLDER "/Config/Antennas/Arcada600.xml"),
                            config + QStringLiteral("/Antennas/Arcada600.xml")));
}

QStringList runChildCase(const QString& applicationFolder, const QString& testName, const QStringList& prefixes)
{
    const QString program = applicationFolder + QStringLiteral("/7310FX");
    // QFile::copy takes the permissions along, which keeps the copy executable.
    EXPECT_TRUE(QFile::copy(QString::fromStdString(Win32::executableFileName()), program));
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(program, {QStringLiteral("--gtest_filter=") + testName, QStringLiteral("--gtest_also_run_disabled_tests")});
    EXPECT_TRUE(child.waitForFinished(60000));
    EXPECT_EQ(child.exitCode(), 0);
    QStringList lines;
    for (const QByteArray& line : child.readAllStandardOutput().split('\n')) {
        const QString text = QString::fromUtf8(line);
        for (const QString& prefix : prefixes)
            if (text.startsWith(prefix)) {
                lines << text;
                // A line that matches several prefixes is listed once.
                break;
            }
    }
    return lines;
}

bool waitWithEvents(const std::function<bool()>& condition, int ms)
{
    const QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) {
        if (condition())
            return true;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    // One last look after the deadline: the final round of events may have fulfilled the
    // condition, and with ms = 0 it is still checked once.
    return condition();
}

}  // namespace ScandorTest
