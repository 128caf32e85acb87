/*
 * Tests the dialog that runs a programming job on a worker thread and shows its reports. A
 * scripted engine stands in for the job: start() runs it on the worker, its calls to the global
 * callbacks arrive as the dialog's signals, and stop() follows in the dialog once the worker has
 * ended. The answer of the progress callback travels the other way and tells the engine whether to
 * go on. Data shared by both threads is atomic or guarded by the engine's mutex, and the engine
 * must outlive the dialog that runs it.
 */
#include "WidgetTestSupport.h"

#include <CoreRT/RadarProgrammingDialog.h>

#include <QSignalSpy>
#include <QStringList>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

using CoreRT::RadarProgrammingDialog;
using Clock = std::chrono::steady_clock;

namespace {

// What the acquisition engine does while it programs: calls the three
// callbacks from the worker thread, in script order. Shared with the test.
struct ScriptedEngine {
    // The way a run ends after its script: a true result, a false one, an exception, or endless
    // progress until the dialog says stop.
    enum class End { Succeed, Fail, Throw, UntilStopped };

    // Script and ending are not guarded, so a test sets them before start() and changes them only
    // after the previous worker has ended.
    std::vector<std::function<void()>> script;
    End end = End::Succeed;
    std::atomic<int> runs{0};
    std::atomic<bool> returned{false};
    std::atomic<bool> toldToStop{false};
    std::atomic<CoreRT::ProjectAcquisition*> project{nullptr};
    std::mutex mutex;
    std::vector<bool> progressAnswers;
    Clock::time_point returnedAt;

    // The function keeps a pointer to this engine, which is why the tests declare the engine ahead
    // of the dialog.
    RadarProgrammingDialog::Programming programming()
    {
        return [this](CoreRT::ProjectAcquisition* p) { return run(p); };
    }

    void progress(int value, const std::string& text)
    {
        // Called without the lock, since a receiver with a blocking connection can hold the worker
        // here for a while.
        const bool goOn = CoreRT::radarProgressCallback(value, text);
        std::lock_guard<std::mutex> lock(mutex);
        progressAnswers.push_back(goOn);
    }

    bool run(CoreRT::ProjectAcquisition* p)
    {
        ++runs;
        project = p;
        // The destructor runs on every way out of run(), the exception included. It stores the
        // time before it raises the flag, so whoever sees the flag finds the time set.
        struct Returning {
            ScriptedEngine& engine;
            ~Returning()
            {
                {
                    std::lock_guard<std::mutex> lock(engine.mutex);
                    engine.returnedAt = Clock::now();
                }
                engine.returned = true;
            }
        } returning{*this};
        for (const auto& step : script)
            step();
        switch (end) {
        case End::Succeed:
            return true;
        case End::Fail:
            return false;
        case End::Throw:
            throw std::runtime_error("engine failure");
        case End::UntilStopped:
            // Reports progress until the dialog answers "stop"; gives up
            // after a minute so that a broken abort fails instead of hanging.
            for (int i = 0; i < 12000; ++i) {
                // 12000 rounds of 5 ms make the minute. The percentage wraps from 99 to 0, because
                // the number of reports is open.
                if (!CoreRT::radarProgressCallback(i % 100, "Programming unit " + std::to_string(i))) {
                    toldToStop = true;
                    return false;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            return true;
        }
        return false;
    }
};

// The program's dialog as far as the base cares: queued receivers of the
// three signals, and stop() recording what it finds.
class RecordingDialog : public RadarProgrammingDialog {
public:
    // The connection type applies to texts and statuses; progress is always queued. With a
    // blocking one the worker waits inside its report until the dialog's thread has handled it,
    // the hard case when that thread is itself waiting for the worker.
    explicit RecordingDialog(Qt::ConnectionType textConnection = Qt::QueuedConnection)
        : RadarProgrammingDialog(nullptr, nullptr)
    {
        connect(this, &RadarProgrammingDialog::progressChanged, this, [this](int v) { progress.push_back(v); },
                Qt::QueuedConnection);
        connect(this, &RadarProgrammingDialog::textChanged, this, [this](const QString& t) { texts.append(t); },
                textConnection);
        connect(this, &RadarProgrammingDialog::statusChanged, this, [this](int s) { statuses.push_back(s); },
                textConnection);
    }

    // Copies the state at this moment, so the tests can tell what was already true or delivered at
    // the stop from what came later.
    void stop() override
    {
        ++stops;
        stoppedAt = Clock::now();
        abortedAtStop = isAborted();
        failedAtStop = _task && _task->failed;
        runningAtStop = _task && _task->isRunning();
        textsAtStop = texts;
    }

    // What the program's abort button does.
    void abort() { _aborted = true; }
    Task* task() const { return _task; }

    std::vector<int> progress;
    QStringList texts;
    std::vector<int> statuses;
    int stops = 0;
    Clock::time_point stoppedAt;
    bool abortedAtStop = false;
    bool failedAtStop = false;
    // Starts as true so that a stop() that never came cannot pass for one that found the worker
    // ended.
    bool runningAtStop = true;
    QStringList textsAtStop;
};

TEST(RadarProgrammingDialog, ReportsReachTheDialogInOrderBeforeStop)
{
    test::Watchdog watchdog(60);
    ScriptedEngine engine;
    engine.script = {
        [&] { engine.progress(10, "Unit 1"); },
        [] { CoreRT::radarMessageCallback(1, 2, "Profondeur \xe9tablie"); },  // Latin-1
        [] { CoreRT::radarStatusCallback(0, "Done"); },
        [] { CoreRT::radarStatusCallback(5, "Drift"); },
        [] { CoreRT::radarStatusCallback(-3, "Lost"); },
        [&] { engine.progress(100, "Finished"); },
    };
    RecordingDialog dialog;
    ASSERT_EQ(dialog.objectName(), QStringLiteral("RadarProgrammingDialog"));
    dialog.setProgramming(engine.programming());
    dialog.start();
    dialog.start();  // refused while the worker runs
    // Waiting keeps the event loop turning, without which the queued reports and the stop would
    // not arrive.
    ASSERT_TRUE(test::waitUntil([&] { return dialog.stops == 1; }));

    EXPECT_EQ(engine.runs, 1);
    EXPECT_EQ(dialog.progress, (std::vector<int>{10, 100}));
    // Progress, message and status calls feed one list of texts in the order of the calls. The
    // numbers 1 and 2 of the message do not appear, and the Latin-1 byte arrives as a proper
    // letter.
    EXPECT_EQ(dialog.textsAtStop, QStringList({"Unit 1", QString::fromUtf8("Profondeur \u00e9tablie"), "Done", "Drift",
                                               "Lost", "Finished"}));
    // The codes 0, 5 and -3 map to Succeeded, Warning and Failed: zero, positive and negative.
    EXPECT_EQ(dialog.statuses, (std::vector<int>{RadarProgrammingDialog::Succeeded, RadarProgrammingDialog::Warning,
                                                 RadarProgrammingDialog::Failed}));
    EXPECT_FALSE(dialog.failedAtStop);
    EXPECT_FALSE(dialog.abortedAtStop);
    EXPECT_FALSE(dialog.runningAtStop);
    {
        std::lock_guard<std::mutex> lock(engine.mutex);
        EXPECT_EQ(engine.progressAnswers, (std::vector<bool>{true, true}));
        // The dialog leaves at least 800 ms between the engine's return and stop(). The lock
        // covers the read of the time written by the worker.
        EXPECT_GE(dialog.stoppedAt - engine.returnedAt, std::chrono::milliseconds(800));
    }
    // Gives a wrongly repeated stop() time to show up.
    QTest::qWait(50);
    EXPECT_EQ(dialog.stops, 1);
}

TEST(RadarProgrammingDialog, TheWorkerHandsTheProjectToTheProgramming)
{
    test::Watchdog watchdog(60);
    ScriptedEngine engine;
    auto* project = reinterpret_cast<CoreRT::ProjectAcquisition*>(0x1000);  // opaque here: never dereferenced
    struct Dialog : RadarProgrammingDialog {
        explicit Dialog(CoreRT::ProjectAcquisition* p) : RadarProgrammingDialog(p, nullptr) {}
        void stop() override { ++stops; }
        int stops = 0;
    } dialog(project);
    dialog.setProgramming(engine.programming());
    dialog.start();
    ASSERT_TRUE(test::waitUntil([&] { return dialog.stops == 1; }));
    EXPECT_EQ(engine.project.load(), project);
}

TEST(RadarProgrammingDialog, FailuresSetTheTasksFlag)
{
    test::Watchdog watchdog(60);
    struct Case {
        const char* what;
        bool bound;
        ScriptedEngine::End end;
    };
    // A false result, an exception and a missing function must all look the same to stop():
    // failed, but not aborted. In the last case nothing is bound, so its ending plays no part.
    for (const Case& c : {Case{"engine fails", true, ScriptedEngine::End::Fail},
                          Case{"engine throws", true, ScriptedEngine::End::Throw},
                          Case{"no project to program", false, ScriptedEngine::End::Succeed}}) {
        ScriptedEngine engine;
        engine.end = c.end;
        RecordingDialog dialog;
        if (c.bound)
            dialog.setProgramming(engine.programming());
        dialog.start();
        ASSERT_TRUE(test::waitUntil([&] { return dialog.stops == 1; })) << c.what;
        EXPECT_TRUE(dialog.failedAtStop) << c.what;
        EXPECT_FALSE(dialog.abortedAtStop) << c.what;
    }
}

TEST(RadarProgrammingDialog, ARetryRunsANewWorkerWithItsOwnOutcome)
{
    test::Watchdog watchdog(60);
    ScriptedEngine engine;
    engine.end = ScriptedEngine::End::Fail;
    RecordingDialog dialog;
    dialog.setProgramming(engine.programming());
    dialog.start();
    ASSERT_TRUE(test::waitUntil([&] { return dialog.stops == 1; }));
    EXPECT_TRUE(dialog.failedAtStop);

    // The worker of the first run has ended by now, so the engine can be given a new ending and
    // script.
    engine.end = ScriptedEngine::End::Succeed;
    engine.script = {[&] { engine.progress(100, "Again"); }};
    dialog.start();
    ASSERT_TRUE(test::waitUntil([&] { return dialog.stops == 2; }));
    // The flag belongs to the new run; the failure before must not carry over. The first run had
    // no script, so the one text comes from the second.
    EXPECT_FALSE(dialog.failedAtStop);
    EXPECT_EQ(engine.runs, 2);
    EXPECT_EQ(dialog.texts, QStringList({"Again"}));
}

TEST(RadarProgrammingDialog, CallbacksWithoutARunningDialogDoNothing)
{
    // A dialog exists but has no worker: it is not the engine's.
    RecordingDialog idle;
    QSignalSpy progress(&idle, &RadarProgrammingDialog::progressChanged);
    QSignalSpy texts(&idle, &RadarProgrammingDialog::textChanged);
    QSignalSpy statuses(&idle, &RadarProgrammingDialog::statusChanged);
    // With nobody to ask, the answer is to go on, so an engine without a dialog is not halted.
    EXPECT_TRUE(CoreRT::radarProgressCallback(50, "orphan"));
    CoreRT::radarMessageCallback(0, 0, "orphan");
    CoreRT::radarStatusCallback(-1, "orphan");
    // Lets queued deliveries arrive before the spies are counted.
    QTest::qWait(10);
    EXPECT_EQ(progress.count() + texts.count() + statuses.count(), 0);

    // A dialog whose worker has ended is no longer reached either.
    ScriptedEngine engine;
    RecordingDialog finished;
    finished.setProgramming(engine.programming());
    finished.start();
    ASSERT_TRUE(test::waitUntil([&] { return finished.stops == 1; }));
    // Makes the answer telling: if the callback still reached this dialog, it would now get false.
    finished.abort();
    EXPECT_TRUE(CoreRT::radarProgressCallback(50, "late"));

    const Qt::WindowFlags flags = idle.windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::MSWindowsFixedSizeDialogHint));
    EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
}

TEST(RadarProgrammingDialog, AbortingMidWayStopsTheEngineAtItsNextReport)
{
    test::Watchdog watchdog(60);
    ScriptedEngine engine;
    engine.end = ScriptedEngine::End::UntilStopped;
    RecordingDialog dialog;
    dialog.setProgramming(engine.programming());
    dialog.start();
    // Three reports prove that the engine is in the middle of its run when the abort comes.
    ASSERT_TRUE(test::waitUntil([&] { return dialog.progress.size() >= 3; }));
    dialog.abort();
    ASSERT_TRUE(test::waitUntil([&] { return dialog.stops == 1; }));
    EXPECT_TRUE(engine.toldToStop);
    EXPECT_TRUE(dialog.abortedAtStop);
    // An aborted run counts as failed too, because the engine returns false when told to stop, so
    // stop() has to look at the abort to tell them apart.
    EXPECT_TRUE(dialog.failedAtStop);
}

// Closing, leaving or destroying the dialog while the engine programs: each
// must abort, wait for the worker, and return, whatever the receivers'
// connections.
class ClosingMidWay : public ::testing::TestWithParam<Qt::ConnectionType> {
protected:
    ClosingMidWay() { engine.end = ScriptedEngine::End::UntilStopped; }

    // A failed assertion here leaves only this helper; the calling test goes on with its own
    // checks.
    void startAndWaitForReports(RecordingDialog& dialog)
    {
        dialog.setProgramming(engine.programming());
        dialog.show();
        dialog.start();
        ASSERT_TRUE(test::waitUntil([&] { return dialog.progress.size() >= 3; }));
    }

    test::Watchdog watchdog{60};
    ScriptedEngine engine;
};

TEST_P(ClosingMidWay, TheCloseButtonAbortsAndWaits)
{
    RecordingDialog dialog(GetParam());
    startAndWaitForReports(dialog);
    // The checks after close() process no events first, so the worker must have ended inside the
    // call.
    EXPECT_TRUE(dialog.close());
    EXPECT_TRUE(engine.returned) << "close() returned while the engine was programming";
    EXPECT_TRUE(engine.toldToStop);
    EXPECT_TRUE(dialog.isAborted());
    EXPECT_TRUE(dialog.task()->isFinished());
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    // stop() follows once, with the abort visible.
    ASSERT_TRUE(test::waitUntil([&] { return dialog.stops == 1; }));
    EXPECT_TRUE(dialog.abortedAtStop);
    QTest::qWait(50);
    EXPECT_EQ(dialog.stops, 1);
}

TEST_P(ClosingMidWay, LeavingTheModalLoopWaitsForTheWorker)
{
    RecordingDialog dialog(GetParam());
    dialog.setProgramming(engine.programming());
    bool returnedWhenLeft = false;
    test::whenShown<RadarProgrammingDialog>([&](RadarProgrammingDialog* found) {
        // The only dialog on show is the test's own, which makes the downcast valid.
        auto* shown = static_cast<RecordingDialog*>(found);
        shown->start();
        ASSERT_TRUE(test::waitUntil([&] { return shown->progress.size() >= 3; }));
        // Rejecting must itself wait for the worker. The flag is read on the next line, before
        // exec() returns, so a wait placed after the modal loop would not pass.
        shown->reject();  // as Escape does
        returnedWhenLeft = engine.returned;
    });
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    EXPECT_TRUE(returnedWhenLeft);
    EXPECT_TRUE(engine.toldToStop);
}

TEST_P(ClosingMidWay, DestroyingTheDialogWaitsForTheWorker)
{
    auto* dialog = new RecordingDialog(GetParam());
    startAndWaitForReports(*dialog);
    // The destructor has to abort and wait as well, or the worker would go on reporting to a
    // deleted dialog.
    delete dialog;
    EXPECT_TRUE(engine.returned);
    EXPECT_TRUE(engine.toldToStop);
    // Nothing of the dialog is reached any more.
    EXPECT_TRUE(CoreRT::radarProgressCallback(1, "after"));
    // Leftover events get their turn here, so a late call into the dialog would show within this
    // test.
    QTest::qWait(20);
}

// Runs each of the three tests once per connection type; the blocking run would hang if the dialog
// waited without serving the worker's calls.
INSTANTIATE_TEST_SUITE_P(Receivers, ClosingMidWay,
                         ::testing::Values(Qt::QueuedConnection, Qt::BlockingQueuedConnection),
                         [](const ::testing::TestParamInfo<Qt::ConnectionType>& info) {
                             return info.param == Qt::QueuedConnection ? "Queued" : "BlockingQueued";
                         });

}  // namespace
