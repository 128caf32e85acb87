#pragma once
// The dialog base that programs the radar off the GUI thread.
//
// start() runs a worker thread (Task) that calls the programming function:
// by default programRadar(project), the project's radar initialisation,
// which hands the acquisition engine the three free callbacks below. The
// engine calls them while it programs, in the worker thread (or one of its
// own, but only inside that call); they relay its progress, messages and
// status as the signals progressChanged(), textChanged() and statusChanged()
// of the dialog. A programming function that throws has failed. When the
// worker has ended (it sleeps 800 ms after the call), the virtual stop() runs
// once in the GUI thread; the program's derived dialog overrides start() and
// stop() and adds the window (form, LED, progress bar, buttons). start() may
// be called again (a retry) once stop() has run.
//
// Threads and lifetime:
// - The signals are emitted from the worker thread. Receivers connect with
//   queued connections (Qt::AutoConnection does so across threads), so their
//   slots run in the GUI thread, and since every report is posted before the
//   worker ends, stop() finds the last one delivered.
// - The callbacks reach the dialog through a registration made in the GUI
//   thread when the worker starts, never by walking the application's widget
//   lists from the worker; with no registered dialog they do nothing (and
//   the progress callback answers "go on").
// - Closing the dialog (the window's close button, Escape, done()) while the
//   worker runs sets the aborted flag, which the next progress callback
//   answers with "stop", and waits for the worker before the dialog ends.
//   While it waits, the GUI thread still delivers the calls queued to the
//   dialog itself, so even a blocking queued connection of the derived dialog
//   to its own slots cannot deadlock against the close (other receivers use
//   plain queued connections). stop() then follows from the event loop.
//   Destroying the dialog also aborts and waits first, dropping its
//   connections: the worker never outlives what it uses (the dialog, its
//   signals, the task).
// - The project is not owned; it must outlive the worker, which the waits
//   above guarantee as long as it outlives the dialog's exec().

#include <CoreRT/CoreExport.h>

#include <QDialog>
#include <QThread>

#include <atomic>
#include <functional>
#include <string>

namespace CoreRT {

class ProjectAcquisition;

class CORE_EXPORT RadarProgrammingDialog : public QDialog {
    Q_OBJECT
public:
    // 3 is not used.
    enum Status { Idle = 0, Succeeded = 1, Warning = 2, Failed = 4 };

    // What the worker runs: programs the project's radar, true on success.
    using Programming = std::function<bool(ProjectAcquisition* project)>;

    // The worker thread. failed is false while it runs; afterwards true when
    // the programming failed.
    class CORE_EXPORT Task : public QThread {
    public:
        Task(ProjectAcquisition* project, QObject* parent);
        ~Task() override;

        std::atomic<bool> failed{false};

    protected:
        void run() override;

    private:
        friend class RadarProgrammingDialog;

        ProjectAcquisition* _project;
        RadarProgrammingDialog* _dialog;
        Programming _programming;
        // Set as the body's last step: from then on the thread only exits.
        std::atomic<bool> _done{false};
    };

    // Object name "RadarProgrammingDialog"; a fixed-size dialog whose title
    // bar offers only a close button. The project is not owned.
    RadarProgrammingDialog(ProjectAcquisition* project, QWidget* parent);
    ~RadarProgrammingDialog() override;

    // Replaces the programming function for the workers started from now on
    // (a test engine, or another binding); an empty function restores the
    // default.
    void setProgramming(Programming programming);

    bool isAborted() const { return _aborted; }

    // Each emits the matching signal; nothing is stored.
    void setStatus(Status s) { emit statusChanged(s); }
    void setMessage(const QString& text) { emit textChanged(text); }
    void setProgress(int value) { emit progressChanged(value); }

    // Leaving the dialog while the worker runs aborts and waits first.
    void done(int result) override;

public slots:
    // Starts a worker for the project (nothing while one still runs).
    virtual void start();
    // Called in the GUI thread once per worker, after it ended. The base does
    // nothing; derived dialogs present the outcome here (task->failed,
    // isAborted()).
    virtual void stop();

signals:
    void progressChanged(int value);
    void textChanged(const QString& text);
    void statusChanged(int s);

protected:
    // Sets the aborted flag, waits for a started worker, then closes.
    void closeEvent(QCloseEvent* e) override;

    // Whether a worker has been started and its body has not yet ended.
    bool isProgramming() const;

    Task* _task = nullptr;
    ProjectAcquisition* _project;
    std::atomic<bool> _aborted{false};
    // The last status the derived dialog showed; the base never writes it.
    int _status = Idle;

private slots:
    void finished();

private:
    void waitForTask();

    Programming _programming;
    bool _waiting = false;
    bool _finishPending = false;
};

// The default programming function: the project's radar initialisation
// (false for a null project).
CORE_EXPORT bool programRadar(ProjectAcquisition* project);

// The engine's programming callbacks (texts are Latin-1). They act on the
// dialog whose worker runs and do nothing without one.
// Progress: emits progressChanged(value) and textChanged(text); false once
// the dialog has been aborted (the engine then stops), true otherwise.
CORE_EXPORT bool radarProgressCallback(int value, const std::string& text);
// Message: emits textChanged(text); the two integers are ignored.
CORE_EXPORT void radarMessageCallback(int, int, const std::string& text);
// Status: emits statusChanged(Succeeded) for code 0, Failed for a negative
// code, Warning for a positive one, then textChanged(text).
CORE_EXPORT void radarStatusCallback(int code, const std::string& text);

}  // namespace CoreRT
