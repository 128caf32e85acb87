#include <Basics/Event.h>
#include <Basics/Lock.h>
#include <Basics/QRNComputation.h>
#include <Basics/VectorThread.h>
#include <Basics/VectorThreadUtility.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

namespace QRN {
namespace Threads {

VectorThreadUtility::VectorThreadUtility()
  : size(0), rangeSize(1), cursor(0), threadCount(2), computation(nullptr), sleepCallback(nullptr)
{
}

VectorThreadUtility::~VectorThreadUtility() = default;

void VectorThreadUtility::setSize(unsigned int value)
{
  Lock lock(section);
  size = value;
}

void VectorThreadUtility::setRangeSize(unsigned int value)
{
  Lock lock(section);
  // An empty range would end every worker before any index was processed.
  rangeSize = value == 0 ? 1 : value;
}

void VectorThreadUtility::setNumThreads(unsigned int count)
{
  threadCount = count;
}

void VectorThreadUtility::setComputation(QRNComputation* value)
{
  computation = value;
}

void VectorThreadUtility::setSleepCallback(void (*callback)(unsigned int))
{
  sleepCallback = callback;
}

void VectorThreadUtility::getRange(unsigned int& first, unsigned int& end)
{
  Lock lock(section);
  first = std::min(cursor, size);
  const std::uint64_t next = static_cast<std::uint64_t>(first) + rangeSize;
  end = static_cast<unsigned int>(std::min<std::uint64_t>(size, next));
  cursor = std::max(cursor, end);
}

VectorThread* VectorThreadUtility::createThread()
{
  return new VectorThread(this, false);
}

void VectorThreadUtility::runComputation()
{
  unsigned int count;
  unsigned int ranges;
  {
    Lock lock(section);
    count = size;
    ranges = rangeSize;
  }
  if (computation != nullptr)
    computation->setTotal(static_cast<double>(count));
  if (count < threadCount)
    threadCount = count;

  std::vector<std::unique_ptr<VectorThread>> workers;
  workers.reserve(threadCount);
  for (unsigned int i = 0; i < threadCount; ++i) {
    workers.emplace_back(createThread());
    workers.back()->start();
  }

  for (;;) {
    if (sleepCallback != nullptr)
      sleepCallback(50);
    else
      std::this_thread::yield();
    const bool final = std::none_of(workers.begin(), workers.end(),
                                    [](const std::unique_ptr<VectorThread>& w) { return w->isRunning(); });
    if (computation != nullptr) {
      double done;
      {
        Lock lock(section);
        done = static_cast<double>(cursor);
      }
      for (const auto& worker : workers)
        done -= worker->getProgressToEnd() * ranges;
      if (computation->setProgress(done))
        for (const auto& worker : workers)
          worker->terminate();
    }
    if (final)
      break;
  }
  // Every worker has left run; the handles are released with the objects.
  for (auto& worker : workers)
    worker->wait(InfiniteTimeout);
}

}  // namespace Threads
}  // namespace QRN
