#pragma once
// Runs computeIndex for the indices 0 to size-1 on several worker threads. The
// workers take consecutive ranges of `range size` indices from a shared cursor;
// the calling thread polls them, reports progress to the computation object and
// stops them when it reports a cancel (each worker finishes its current range
// and takes no further one).

#include <Basics/BasicsExport.h>
#include <Basics/CriticalSection.h>

class QRNComputation;

namespace QRN {
namespace Threads {

class VectorThread;

class BASICS_EXPORT VectorThreadUtility
{
public:
  VectorThreadUtility();
  virtual ~VectorThreadUtility();
  VectorThreadUtility(const VectorThreadUtility&) = delete;
  VectorThreadUtility& operator=(const VectorThreadUtility&) = delete;

  void setSize(unsigned int size);
  // A range size of 0 counts as 1.
  void setRangeSize(unsigned int rangeSize);
  // The next three are read by runComputation and set before it.
  void setNumThreads(unsigned int count);
  void setComputation(QRNComputation* computation);  // not owned; may be null
  // Called with 50 on every poll pass; the place where the caller waits (for
  // example 50 ms) or processes events. Without it the poll loop only yields.
  void setSleepCallback(void (*callback)(unsigned int));

  // The next range [first, end); empty (first == end) once the cursor reached
  // the size. The cursor never goes back.
  void getRange(unsigned int& first, unsigned int& end);

  // Processes the indices not handed out yet and returns when every worker
  // ended. With fewer indices than threads the thread count is reduced for good.
  virtual void runComputation();

protected:
  // One worker; the default has no progress object of its own.
  virtual VectorThread* createThread();
  // Runs concurrently on all workers with distinct indices; shared state it
  // touches is guarded by the subclass. `progress` is the worker's own progress
  // object or null.
  virtual void computeIndex(unsigned int index, QRNComputation* progress, VectorThread* thread) = 0;

private:
  friend class VectorThread;

  CriticalSection section;  // size, range size and cursor
  unsigned int size;
  unsigned int rangeSize;
  unsigned int cursor;
  unsigned int threadCount;
  QRNComputation* computation;
  void (*sleepCallback)(unsigned int);
};

}  // namespace Threads
}  // namespace QRN
