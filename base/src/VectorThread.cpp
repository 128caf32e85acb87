#include <Basics/QRNComputation.h>
#include <Basics/VectorThread.h>
#include <Basics/VectorThreadUtility.h>

namespace QRN {
namespace Threads {

VectorThread::VectorThread(VectorThreadUtility* owner, bool ownProgress)
  : utility(owner), progress(ownProgress ? std::make_shared<QRNComputation>() : nullptr), stop(false)
{
}

VectorThread::VectorThread(const VectorThread& other)
  : VThread(other), utility(other.utility), progress(other.progress), stop(other.stop.load())
{
}

VectorThread& VectorThread::operator=(const VectorThread& other)
{
  if (this != &other) {
    VThread::operator=(other);
    utility = other.utility;
    progress = other.progress;
    stop = other.stop.load();
  }
  return *this;
}

VectorThread::~VectorThread() = default;

void VectorThread::terminate()
{
  stop = true;
  if (progress)
    progress->cancel();
}

double VectorThread::getProgressToEnd()
{
  if (progress && isRunning())
    return 1.0 - progress->fraction();
  return 0.0;
}

void VectorThread::run()
{
  while (!stop) {
    unsigned int first = 0;
    unsigned int end = 0;
    utility->getRange(first, end);
    if (first == end)
      return;
    for (unsigned int index = first; index < end; ++index)
      utility->computeIndex(index, progress.get(), this);
  }
}

}  // namespace Threads
}  // namespace QRN
