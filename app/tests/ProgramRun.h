#pragma once
// Runs the program (Scandor::programMain) in the test's process and drives
// it from inside its event loop: `step` is called every 20 ms in the GUI
// thread from the moment the Qt application exists until it returns true.
// When the time runs out the step is dropped, every dialog and window is
// closed so that programMain returns, and timedOut() says so.
//
// Settings, documents and the single-instance lock go to folders of the
// test's own (ProgramFolders), so that tests running at once never meet.

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace Scandor {
class ScandorMainWindow;
}

namespace ScandorTest {

// A home of its own: HOME (documents, and the single-instance lock and
// socket in ~/.local/state/QRN/), XDG_CONFIG_HOME (settings) and TMPDIR,
// set in this process and handed to children.
class ProgramFolders {
public:
    ProgramFolders();
    ~ProgramFolders();
    ProgramFolders(const ProgramFolders&) = delete;
    ProgramFolders& operator=(const ProgramFolders&) = delete;

    QString home() const { return _root.path() + QStringLiteral("/home"); }
    QString config() const { return _root.path() + QStringLiteral("/config"); }
    QString temp() const { return _root.path() + QStringLiteral("/tmp"); }
    // The program's settings file.
    QString settingsFile() const { return config() + QStringLiteral("/QRN/7310FX.conf"); }

private:
    QTemporaryDir _root;
    std::vector<std::pair<std::string, std::string>> _saved;
};

struct RunResult {
    int exitCode = -1;
    bool timedOut = false;
};

RunResult runProgram(const std::vector<std::string>& arguments, const std::function<bool()>& step,
                     int timeoutMs = 20000);

// Runs the program and calls the main window's slots of `entries` one after
// the other. Each slot is expected to open a modal widget (a message box or
// a dialog); `answer` is handed each with the number of slots called so far
// and must close it, and the next slot follows once no modal widget is open.
// After the last one `atEnd` runs and the window is closed.
RunResult runMainWindowEntries(const std::vector<const char*>& entries,
                               const std::function<void(QWidget* modal, int called)>& answer,
                               const std::function<void(Scandor::ScandorMainWindow* window)>& atEnd);

// The program's main window once it is shown; null before.
Scandor::ScandorMainWindow* shownMainWindow();
// The modal dialog on top (a message box or the about dialog); null when none.
QWidget* modalWidget();

// Copies the shipped radar configuration (with its antenna file) into the
// folder "Config" of an application folder.
void copyShippedConfiguration(const QString& applicationFolder);

// Copies this test program into the application folder as "7310FX" (the
// application folder is the executable's), runs the named disabled case
// there as a child and returns the lines of its standard output that begin
// with one of the prefixes. The child's failures fail the calling test.
QStringList runChildCase(const QString& applicationFolder, const QString& testName, const QStringList& prefixes);

// The named child widget of that type; a failure of the test when there is
// none.
template <typename T>
T* namedChild(const QWidget& parent, const char* name)
{
    T* found = parent.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// Runs the event loop until `condition` holds or `ms` have passed; whether
// it held.
bool waitWithEvents(const std::function<bool()>& condition, int ms);

// Whether `object` went within `ms`: deleteLater from inside nested dialogs
// is not run by processEvents alone.
template <typename T>
bool deletedLater(const QPointer<T>& object, int ms = 2000)
{
    return waitWithEvents(
        [&] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return object.isNull();
        },
        ms);
}

}  // namespace ScandorTest
