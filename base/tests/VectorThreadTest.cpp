/*
 * Tests how VectorThreadUtility deals out indices to worker threads and how QRNComputation reports
 * progress and cancellation. Two subclasses override createThread and computeIndex: one counts the
 * hits on each index, the other cancels in the middle of a run. Workers write to atomics, and the
 * tests read them after runComputation has returned. The file-wide sleepCalls is shared by the
 * tests that install countSleep, so they reset it before the run.
 */
#include "TestSupport.h"

#include <Basics/Exception.h>
#include <Basics/Log.h>
#include <Basics/LogSettings.h>
#include <Basics/QRNComputation.h>
#include <Basics/VectorThread.h>
#include <Basics/VectorThreadUtility.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

using QRN::Threads::VectorThread;
using QRN::Threads::VectorThreadUtility;

namespace {

std::atomic<int> sleepCalls{0};

// Sleeps 1 ms instead of the 50 it is asked for, which keeps the runs short.
void countSleep(unsigned int milliseconds)
{
  EXPECT_EQ(milliseconds, 50u);
  ++sleepCalls;
  std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// Counts how often each index is processed.
class Counting : public VectorThreadUtility
{
public:
  // Atomics can be neither copied nor moved, so the vector gets its full size here and cannot grow
  // later.
  explicit Counting(unsigned int size) : hits(size) {}

  std::vector<std::atomic<int>> hits;
  std::atomic<int> workersMade{0};
  // -1 matches no index used here, so nothing throws unless a test sets it.
  int throwAt = -1;

protected:
  VectorThread* createThread() override
  {
    ++workersMade;
    return VectorThreadUtility::createThread();
  }
  void computeIndex(unsigned int index, QRNComputation*, VectorThread*) override
  {
    if (static_cast<int>(index) == throwAt)
      throw QRN::EXCEPTION::Exception(std::string("index failed"));
    ++hits.at(index);
  }
};

}  // namespace

TEST(VectorThreadUtility, RangesComeFromOneCursor)
{
  Counting utility(5);
  utility.setSize(5);
  utility.setRangeSize(2);
  std::vector<std::pair<unsigned, unsigned>> ranges;
  for (int i = 0; i < 5; ++i) {
    // 99 is in no expected range, so a value that getRange leaves unwritten shows up.
    unsigned first = 99, end = 99;
    utility.getRange(first, end);
    ranges.emplace_back(first, end);
  }
  // The end is exclusive. The third range is cut to the size, 4 to 5 instead of 4 to 6, and a
  // used-up cursor keeps giving the empty range 5 to 5.
  EXPECT_EQ(ranges, (std::vector<std::pair<unsigned, unsigned>>{{0, 2}, {2, 4}, {4, 5}, {5, 5}, {5, 5}}));
}

TEST(VectorThreadUtility, EveryIndexExactlyOnce)
{
  // Among the edge cases are a range larger than the whole size, more threads than indices, and a
  // range size of 0, which must still reach all indices.
  struct Case
  {
    unsigned size, rangeSize, threads;
  } cases[] = {{5, 2, 3}, {1000, 1, 4}, {1000, 7, 8}, {10, 100, 3}, {1, 1, 2}, {3, 0, 2}};
  for (const Case& c : cases) {
    Counting utility(c.size);
    QRNComputation computation;
    utility.setSize(c.size);
    utility.setRangeSize(c.rangeSize);
    utility.setNumThreads(c.threads);
    utility.setComputation(&computation);
    sleepCalls = 0;
    utility.setSleepCallback(&countSleep);
    utility.runComputation();
    for (unsigned i = 0; i < c.size; ++i)
      ASSERT_EQ(utility.hits[i].load(), 1) << "index " << i << " of size " << c.size;
    // The number of ranges does not matter: size 10 with range size 100 still makes 3 workers,
    // while size 1 with 2 threads makes one.
    EXPECT_EQ(utility.workersMade.load(), static_cast<int>(std::min(c.size, c.threads)));
    EXPECT_GE(sleepCalls.load(), 1);
    EXPECT_DOUBLE_EQ(computation.fraction(), 1.0);
  }
}

TEST(VectorThreadUtility, NothingToDo)
{
  Counting utility(0);
  QRNComputation computation;
  // The old progress must be reset by the run: 0.7 over a total of 0 would be infinite, and only 0
  // over 0 gives NaN.
  computation.setProgress(0.7);
  utility.setComputation(&computation);
  sleepCalls = 0;
  utility.setSleepCallback(&countSleep);
  utility.runComputation();
  EXPECT_EQ(utility.workersMade.load(), 0);
  EXPECT_EQ(sleepCalls.load(), 1);
  EXPECT_TRUE(std::isnan(computation.fraction()));  // total 0, progress 0
}

TEST(VectorThreadUtility, ASecondRunTakesOnlyNewIndices)
{
  Counting utility(8);
  utility.setSize(4);
  utility.runComputation();
  // The cursor stays at 4 after the first run, so this run finds nothing, and the one after
  // setSize(8) takes 4 to 7.
  utility.runComputation();
  utility.setSize(8);
  utility.runComputation();
  for (unsigned i = 0; i < 8; ++i)
    EXPECT_EQ(utility.hits[i].load(), 1) << i;
}

TEST(VectorThreadUtility, AFailingIndexEndsOnlyItsWorker)
{
  basics_test::TempFolder folder;
  QRN::Lumeno::LogSettings s;
  s.setHtmlFormat(false);
  QRN::Lumeno::Log::init(folder.path());
  QRN::Lumeno::LogSettings::setSettings(s);
  QRN::Lumeno::Log::getInstance();

  Counting utility(200);
  utility.setSize(200);
  utility.setNumThreads(2);
  utility.throwAt = 10;
  utility.runComputation();
  // The throw comes before the increment, so index 10 stays at 0. The other 199 must still be
  // counted, whichever worker is left.
  for (unsigned i = 0; i < 200; ++i)
    EXPECT_EQ(utility.hits[i].load(), i == 10 ? 0 : 1) << i;
  EXPECT_EQ(basics_test::readFile(folder.file("Lumenolog.txt")), "ERROR - index failed\\<br\\>\n");
}

namespace {

// Cancels the computation at one index; from then on every index waits until
// all workers were told to stop, so no worker can race ahead.
class Cancelling : public VectorThreadUtility
{
public:
  class Worker : public VectorThread
  {
  public:
    Worker(Cancelling* owner) : VectorThread(owner, true), owner(owner) {}
    void terminate() override
    {
      // The exchange counts a worker once, even if terminate is called on it repeatedly.
      if (!terminated.exchange(true))
        ++owner->terminatedWorkers;
      VectorThread::terminate();
    }
    Cancelling* owner;
    std::atomic<bool> terminated{false};
  };

  Cancelling() : hits(10000) {}

  QRNComputation computation;
  std::vector<std::atomic<int>> hits;
  std::atomic<int> terminatedWorkers{0};
  // Starts true and is cleared by an index that, after the cancel, has no progress object or one
  // that is not cancelled.
  std::atomic<bool> ownProgressCancelled{true};
  unsigned cancelAt = 20;

protected:
  VectorThread* createThread() override { return new Worker(this); }
  void computeIndex(unsigned int index, QRNComputation* progress, VectorThread*) override
  {
    ++hits[index];
    if (index == cancelAt)
      computation.cancel();
    if (computation.isCancelled()) {
      // The time limit turns a missing terminate into a failed check instead of a test that hangs.
      // The 2 below matches setNumThreads(2).
      const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
      while (terminatedWorkers.load() < 2 && std::chrono::steady_clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      if (progress == nullptr || !progress->isCancelled())
        ownProgressCancelled = false;
    }
  }
};

void shortSleep(unsigned int)
{
  std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

}  // namespace

TEST(VectorThreadUtility, CancelStopsNewRanges)
{
  Cancelling utility;
  utility.setSize(10000);
  utility.setNumThreads(2);
  utility.setComputation(&utility.computation);
  utility.setSleepCallback(&shortSleep);
  utility.runComputation();

  EXPECT_EQ(utility.terminatedWorkers.load(), 2);
  EXPECT_TRUE(utility.ownProgressCancelled.load());
  unsigned handedOut = 0, end = 0;
  utility.getRange(handedOut, end);  // the cursor: first index never handed out
  // How many ranges go out before the cancel is seen depends on scheduling;
  // that the rest never go out does not.
  EXPECT_LT(handedOut, 10000u);
  // Index 20 must have been handed out to trigger the cancel, so the cursor is at least 21.
  EXPECT_GT(handedOut, utility.cancelAt);
  // A range that was handed out is finished despite the cancel, so the hits change from 1 to 0
  // exactly at the cursor.
  for (unsigned i = 0; i < 10000; ++i)
    ASSERT_EQ(utility.hits[i].load(), i < handedOut ? 1 : 0) << i;
}

TEST(QRNComputation, ProgressFractionsAndCancel)
{
  QRNComputation c;
  EXPECT_DOUBLE_EQ(c.fraction(), 0.0);
  EXPECT_DOUBLE_EQ(c.rootFraction(), 0.0);
  EXPECT_FALSE(c.setProgress(0.5));
  EXPECT_DOUBLE_EQ(c.fraction(), 0.5);
  c.setTotal(4.0);
  EXPECT_FALSE(c.addProgress(1.5));
  // The total rose to 4 and the progress to 0.5 + 1.5 = 2, which is again one half.
  EXPECT_DOUBLE_EQ(c.fraction(), 0.5);

  QRNComputation child;
  child.setRoot(&c);
  EXPECT_DOUBLE_EQ(child.rootFraction(), 0.5);

  // setProgress answers through the virtual isCancelled.
  struct AlwaysCancelled : QRNComputation
  {
    bool isCancelled() const override { return true; }
  } cancelled;
  EXPECT_TRUE(cancelled.setProgress(0.1));
  EXPECT_TRUE(cancelled.addProgress(0.1));
  c.cancel();
  EXPECT_TRUE(c.isCancelled());
  // Adding 0 leaves the progress alone and still reports the cancel.
  EXPECT_TRUE(c.addProgress(0.0));
}
