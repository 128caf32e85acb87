#include "ProgramRun.h"

#include "ProgramMain.h"
#include "ScandorMainWindow.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QSettings>
#include <QTimer>
#include <QWidget>

#include <cstdlib>
#include <memory>

namespace ScandorTest {

namespace {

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
    start.swap(pendingStart());
    if (start)
        QTimer::singleShot(0, start);
}

void closeEverything()
{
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
    static const bool registered = (qAddPreRoutine(&startWhenTheApplicationExists), true);
    (void)registered;

    auto result = std::make_shared<RunResult>();
    pendingStart() = [step, timeoutMs, result]() {
        auto* timer = new QTimer(qApp);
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

    std::vector<std::string> texts = {"7310FX"};
    texts.insert(texts.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& text : texts)
        argv.push_back(&text[0]);
    argv.push_back(nullptr);

    RunResult run;
    run.exitCode = Scandor::programMain(static_cast<int>(texts.size()), argv.data());
    pendingStart() = nullptr;
    run.timedOut = result->timedOut;
    return run;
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

}  // namespace ScandorTest
