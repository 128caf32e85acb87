/*
 * Tests the life of a thread object: start, wait, copy, assignment, naming, and what happens when
 * its body ends early or throws. Worker blocks on an event in the shared Control, so a test can
 * inspect the running thread for as long as it likes and then let it go. Control is declared
 * before its workers and must outlive their threads. Results are read after a wait has confirmed
 * the end of the thread.
 */
#include "TestSupport.h"

#include <Basics/Event.h>
#include <Basics/Exception.h>
#include <Basics/Log.h>
#include <Basics/LogSettings.h>
#include <Basics/VThread.h>

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>

#include <dlfcn.h>
#include <pthread.h>
#include <unistd.h>

using QRN::Lumeno::Log;
using QRN::Lumeno::LogSettings;
using QRN::Threads::Event;
using QRN::Threads::InfiniteTimeout;
using QRN::Threads::VThread;
using basics_test::TempFolder;

namespace {

// What a test worker's body shares with the test.
struct Control
{
  // Wakes one wait per release, so every run of a body needs a release of its own.
  Event go;
  std::atomic<int> runs{0};
  std::atomic<bool> afterExit{false};
  // A plain array, written by the worker and read by the test after the thread has ended.
  char name[32] = {};
};

// A thread whose body waits for `go` and then does what `action` says. Copies
// share the control block.
class Worker : public VThread
{
public:
  enum Action
  {
    Return,
    Exit,
    ThrowFamily,
    ThrowInt,
    ThrowStd
  };

  // Keeps a pointer only, which is why copies and the original count their runs in the same block.
  explicit Worker(Control& control, Action a = Return) : control(&control), action(a) {}

protected:
  void run() override
  {
    ++control->runs;
    control->go.wait();
    // Read after the wait, so a name given by the test before the release is already in place.
    pthread_getname_np(pthread_self(), control->name, sizeof control->name);
    switch (action) {
    case Return:
      return;
    case Exit:
      exit();
      // Reached only if exit() returns; the tests expect that it does not.
      control->afterExit = true;
      return;
    case ThrowFamily:
      throw QRN::EXCEPTION::Exception(std::wstring(L"worker failed"));
    case ThrowInt:
      throw 42;
    case ThrowStd:
      throw std::runtime_error("std failure");
    }
  }

private:
  Control* control;
  Action action;
};

// Sends the log to the given folder with HTML output turned off, so the file can be compared as
// text.
void logToText(const TempFolder& folder)
{
  LogSettings s;
  s.setHtmlFormat(false);
  Log::init(folder.path());
  LogSettings::setSettings(s);
  Log::getInstance();
}

}  // namespace

TEST(VThread, NeverStartedIsFinishedAndWaitsAtOnce)
{
  Control control;
  Worker w(control);
  EXPECT_TRUE(w.isFinished());
  EXPECT_FALSE(w.isRunning());
  EXPECT_TRUE(w.wait(0));
  w.suspend();  // no effect on Linux, and nothing to act on here
  w.resume();
  w.setThreadName("unused");
}

TEST(VThread, StartsOnceUntilWaitedFor)
{
  Control control;
  Worker w(control);
  ASSERT_TRUE(w.start());
  EXPECT_FALSE(w.start());  // attached: no second thread
  EXPECT_TRUE(w.isRunning());
  // A zero timeout only asks for the state. A failed wait leaves the object attached, so the next
  // start() is refused too.
  EXPECT_FALSE(w.wait(0));  // still running: stays attached
  EXPECT_FALSE(w.wait(20));
  EXPECT_FALSE(w.start());
  control.go.release();
  EXPECT_TRUE(w.wait(InfiniteTimeout));
  EXPECT_TRUE(w.isFinished());
  EXPECT_EQ(control.runs.load(), 1);

  // Detached again: the object can run a new thread.
  ASSERT_TRUE(w.start());
  control.go.release();
  EXPECT_TRUE(w.wait(5000));
  EXPECT_EQ(control.runs.load(), 2);
}

TEST(VThread, CopiesShareTheThreadThroughOwnHandles)
{
  Control control;
  Worker w(control);
  ASSERT_TRUE(w.start());
  Worker copy(w);
  EXPECT_TRUE(copy.isRunning());
  EXPECT_FALSE(copy.start());
  control.go.release();
  EXPECT_TRUE(copy.wait(InfiniteTimeout));
  EXPECT_TRUE(copy.isFinished());
  // Waiting through the copy left the original attached.
  EXPECT_FALSE(w.start());
  EXPECT_TRUE(w.isFinished());
  // The thread has ended, but only the original's own wait detaches it; after that start() works
  // again.
  EXPECT_TRUE(w.wait(0));
  EXPECT_TRUE(w.start());
  control.go.release();
  EXPECT_TRUE(w.wait(InfiniteTimeout));
}

TEST(VThread, AssignmentAndSelfAssignment)
{
  Control control;
  Worker a(control);
  Worker b(control);
  ASSERT_TRUE(a.start());
  // The reference makes the assignment go through VThread's own operator and keeps compilers from
  // warning about self-assignment.
  VThread& self = a;
  self = a;
  EXPECT_TRUE(a.isRunning());
  EXPECT_FALSE(a.start());

  b = a;  // b now refers to a's thread
  EXPECT_TRUE(b.isRunning());
  control.go.release();
  EXPECT_TRUE(b.wait(InfiniteTimeout));
  // Both objects are waited for, since each stays attached until its own wait succeeds.
  EXPECT_TRUE(a.wait(InfiniteTimeout));
}

TEST(VThread, NamesTheAttachedThread)
{
  Control control;
  Worker w(control);
  ASSERT_TRUE(w.start());
  w.setThreadName("GeoFrameWorker-with-a-long-name");
  control.go.release();
  ASSERT_TRUE(w.wait(InfiniteTimeout));
  // The buffer has 32 bytes, so the cut does not come from reading the name back.
  EXPECT_STREQ(control.name, "GeoFrameWorker-");  // the kernel keeps 15 bytes
}

TEST(VThread, EscapingExceptionsAreLoggedOnceExitIsQuiet)
{
  TempFolder folder;
  logToText(folder);
  struct Case
  {
    Worker::Action action;
    std::string logged;
  } cases[] = {
    {Worker::Return, ""},
    {Worker::Exit, ""},
    {Worker::ThrowFamily, "ERROR - worker failed\\<br\\>\n"},
    {Worker::ThrowInt, "ERROR - Unhandled Exception in thread.\n"},
    {Worker::ThrowStd, "ERROR - Unhandled Exception in thread.\n"},
  };
  for (const Case& c : cases) {
    // Emptied for each case so that the comparison sees only the lines of this worker. Comparing
    // the whole file also catches an exception logged twice.
    basics_test::writeFile(folder.file("Lumenolog.txt"), "");
    LogSettings::setSettings(LogSettings::getSettings());  // reopen the emptied file
    Control control;
    Worker w(control, c.action);
    ASSERT_TRUE(w.start());
    control.go.release();
    ASSERT_TRUE(w.wait(InfiniteTimeout));
    EXPECT_FALSE(control.afterExit.load());
    EXPECT_EQ(basics_test::readFile(folder.file("Lumenolog.txt")), c.logged) << "action " << c.action;
  }
}

TEST(VThread, NumberOfCoresIsExportedUnmangled)
{
  using Function = int (*)();
  // dlsym looks for the exact symbol name, so this finds the function only if it is exported with
  // C linkage. A C++ mangled name would give null.
  const auto function = reinterpret_cast<Function>(dlsym(RTLD_DEFAULT, "getNumberOfCores"));
  ASSERT_NE(function, nullptr);
  EXPECT_GE(function(), 1);
  EXPECT_EQ(function(), QRN::Threads::getNumberOfCores());
}
