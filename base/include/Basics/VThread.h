#pragma once
// An abstract thread over POSIX threads. Subclasses implement run.
//
// The object is detached until start and again after a completed wait. Copies
// refer to the same thread through handles of their own: waiting through one copy
// does not detach the other. The destructor neither waits for nor stops the
// thread; the owner makes sure run has returned first.
//
// Linux cannot suspend or resume another thread: suspend and resume do nothing.

#include <Basics/BasicsExport.h>
#include <Basics/CriticalSection.h>

#include <memory>

namespace QRN {
namespace Threads {

class BASICS_EXPORT VThread
{
public:
  VThread();
  VThread(const VThread& other);
  VThread& operator=(const VThread& other);
  virtual ~VThread();

  // Starts a thread running run(). False, and nothing started, when a thread is
  // attached already or cannot be created (logged as "CreateThread Failed.").
  bool start();
  // Waits at most `milliseconds` (InfiniteTimeout of Basics/Event.h waits without
  // limit). True when no thread is attached or it ended, which detaches this
  // object; false on time-out (still attached).
  bool wait(unsigned long milliseconds);
  // No effect on Linux (threads cannot be suspended from outside).
  void suspend();
  void resume();
  // Names the attached thread for debuggers and tools (at most 15 bytes are
  // kept); no effect when no thread is attached. The text is not kept.
  void setThreadName(const char* name);
  bool isRunning() const;
  bool isFinished() const;

protected:
  // Ends the calling thread quietly when called inside run.
  static void exit();
  virtual void run() = 0;

private:
  struct Handle;
  friend struct Handle;
  std::shared_ptr<Handle> handle;
  mutable CriticalSection guard;  // held while copying or assigning the handle
};

}  // namespace Threads
}  // namespace QRN

// Number of logical processors the system reports; exported unmangled.
extern "C" BASICS_EXPORT int getNumberOfCores();

namespace QRN {
namespace Threads {
using ::getNumberOfCores;
}
}  // namespace QRN
