#include <CoreRT/RadarProgrammingDialog.h>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QString>

#include <mutex>

namespace CoreRT {

namespace {

constexpr unsigned long afterProgrammingSleepMs = 800;
// How long the GUI thread waits for the worker between deliveries of the
// calls queued to the dialog.
constexpr unsigned long waitSliceMs = 10;

// The dialog whose worker runs, registered from the GUI thread when the
// worker starts. The engine's callbacks carry no context of their own: this
// is how they find the dialog without walking widget lists from the worker.
std::mutex registryMutex;
RadarProgrammingDialog* runningDialog = nullptr;

void registerDialog(RadarProgrammingDialog* dialog)
{
    std::lock_guard<std::mutex> lock(registryMutex);
    runningDialog = dialog;
}

void unregisterDialog(RadarProgrammingDialog* dialog)
{
    std::lock_guard<std::mutex> lock(registryMutex);
    if (runningDialog == dialog)
        runningDialog = nullptr;
}

// Valid while its worker runs: the dialog waits for the worker before it
// ends, and the engine calls back only from inside the programming call.
RadarProgrammingDialog* registeredDialog()
{
    std::lock_guard<std::mutex> lock(registryMutex);
    return runningDialog;
}

QString fromLatin1(const std::string& text) { return QString::fromLatin1(text.data(), int(text.size())); }

}  // namespace

// Task

RadarProgrammingDialog::Task::Task(ProjectAcquisition* project, QObject* parent)
    : QThread(parent), _project(project), _dialog(qobject_cast<RadarProgrammingDialog*>(parent))
{
}

RadarProgrammingDialog::Task::~Task() = default;

void RadarProgrammingDialog::Task::run()
{
    failed = false;
    bool succeeded = false;
    try {
        succeeded = _programming && _programming(_project);
    } catch (...) {
        // Nothing may leave the thread; an exception is a failed programming.
        succeeded = false;
    }
    failed = !succeeded;
    unregisterDialog(_dialog);
    QThread::msleep(afterProgrammingSleepMs);
    _done = true;
}

// Dialog

RadarProgrammingDialog::RadarProgrammingDialog(ProjectAcquisition* project, QWidget* parent)
    : QDialog(parent,
              Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint),
      _project(project),
      _programming(programRadar)
{
    _aborted = false;
    setObjectName(QStringLiteral("RadarProgrammingDialog"));
}

RadarProgrammingDialog::~RadarProgrammingDialog()
{
    if (_task && _task->isRunning()) {
        if (isProgramming())
            _aborted = true;
        // No receiver may hold the worker any more: the connections go, and
        // dropping the calls already queued releases a blocked emission.
        disconnect(this, &RadarProgrammingDialog::progressChanged, nullptr, nullptr);
        disconnect(this, &RadarProgrammingDialog::textChanged, nullptr, nullptr);
        disconnect(this, &RadarProgrammingDialog::statusChanged, nullptr, nullptr);
        while (!_task->wait(waitSliceMs))
            QCoreApplication::removePostedEvents(this, QEvent::MetaCall);
    }
    unregisterDialog(this);
}

void RadarProgrammingDialog::setProgramming(Programming programming)
{
    _programming = programming ? std::move(programming) : Programming(programRadar);
}

bool RadarProgrammingDialog::isProgramming() const { return _task && !_task->_done; }

void RadarProgrammingDialog::start()
{
    if (isProgramming())
        return;
    // A previous worker has ended its body; its thread may still be exiting.
    if (_task)
        _task->wait();
    _task = new Task(_project, this);
    _task->_programming = _programming;
    connect(_task, &QThread::finished, this, &RadarProgrammingDialog::finished);
    registerDialog(this);
    _task->start(QThread::InheritPriority);
}

void RadarProgrammingDialog::stop() {}

void RadarProgrammingDialog::finished()
{
    // Not inside a wait of closeEvent or done(): stop() runs once that is over.
    if (_waiting) {
        _finishPending = true;
        return;
    }
    // The worker's body is over and its thread exits: let it, so that stop()
    // sees a worker that no longer runs. (A later worker is not waited for.)
    if (_task && _task->_done)
        _task->wait();
    stop();
}

void RadarProgrammingDialog::waitForTask()
{
    if (!_task)
        return;
    // A slot delivered here may itself close the dialog: only the outermost
    // wait hands on a finish that arrived meanwhile.
    const bool outer = !_waiting;
    _waiting = true;
    // A receiver connected with a blocking queued connection holds the worker
    // until its call is delivered: deliver the calls queued to the dialog.
    while (!_task->wait(waitSliceMs))
        QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    if (!outer)
        return;
    _waiting = false;
    if (_finishPending) {
        _finishPending = false;
        QMetaObject::invokeMethod(this, &RadarProgrammingDialog::finished, Qt::QueuedConnection);
    }
}

void RadarProgrammingDialog::closeEvent(QCloseEvent* e)
{
    _aborted = true;
    waitForTask();
    QDialog::closeEvent(e);
}

void RadarProgrammingDialog::done(int result)
{
    if (isProgramming()) {
        _aborted = true;
        waitForTask();
    }
    QDialog::done(result);
}

// Callbacks

bool radarProgressCallback(int value, const std::string& text)
{
    RadarProgrammingDialog* dialog = registeredDialog();
    if (!dialog)
        return true;
    emit dialog->progressChanged(value);
    emit dialog->textChanged(fromLatin1(text));
    return !dialog->isAborted();
}

void radarMessageCallback(int, int, const std::string& text)
{
    if (RadarProgrammingDialog* dialog = registeredDialog())
        emit dialog->textChanged(fromLatin1(text));
}

void radarStatusCallback(int code, const std::string& text)
{
    RadarProgrammingDialog* dialog = registeredDialog();
    if (!dialog)
        return;
    const int status = code == 0 ? RadarProgrammingDialog::Succeeded
                       : code < 0 ? RadarProgrammingDialog::Failed
                                  : RadarProgrammingDialog::Warning;
    emit dialog->statusChanged(status);
    emit dialog->textChanged(fromLatin1(text));
}

}  // namespace CoreRT
