#pragma once
// A worker of a VectorThreadUtility.

#include <Basics/BasicsExport.h>
#include <Basics/VThread.h>

#include <atomic>
#include <memory>

class QRNComputation;

namespace QRN {
namespace Threads {

class VectorThreadUtility;

class BASICS_EXPORT VectorThread : public VThread
{
public:
  // `ownProgress` gives the worker a progress object of its own, which
  // computeIndex receives and terminate cancels.
  VectorThread(VectorThreadUtility* utility, bool ownProgress);
  // A copy shares the progress object of its source.
  VectorThread(const VectorThread& other);
  VectorThread& operator=(const VectorThread& other);
  ~VectorThread() override;

  // Asks the worker to take no further range; cancels its progress object.
  virtual void terminate();
  // 1 - fraction of the progress object while the thread runs, else 0.
  double getProgressToEnd();

protected:
  void run() override;

private:
  VectorThreadUtility* utility;
  std::shared_ptr<QRNComputation> progress;
  std::atomic<bool> stop;
};

}  // namespace Threads
}  // namespace QRN
