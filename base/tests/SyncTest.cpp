/*
 * Exercises the recursive lock and the auto-reset event with real threads. Atomic flags and
 * counters show how far the other threads have got, and short sleeps give a wrongly released
 * thread time to show itself. Each test joins its threads before it reads the final values.
 */
#include <Basics/CriticalSection.h>
#include <Basics/Event.h>
#include <Basics/Lock.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

using namespace QRN::Threads;

TEST(CriticalSection, ReentryMustBeLeftAsOftenAsEntered)
{
  CriticalSection section;
  // Set only while the second thread holds the section, so it stays false as long as that thread
  // is blocked.
  std::atomic<bool> otherIn{false};
  std::thread other;
  {
    Lock outer(section);
    {
      Lock inner(section);  // same thread: no deadlock
      other = std::thread([&] {
        Lock lock(section);
        otherIn = true;
      });
    }
    // One of two entries is left: the other thread must still wait.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(otherIn.load());
  }
  other.join();
  EXPECT_TRUE(otherIn.load());
}

TEST(CriticalSection, GuardsConcurrentIncrements)
{
  CriticalSection section;
  // A plain long on purpose: only the section protects it. Four threads times 20000 rounds must
  // give exactly 80000; an unprotected increment could lose updates.
  long counter = 0;
  std::thread workers[4];
  for (auto& w : workers)
    w = std::thread([&] {
      for (int i = 0; i < 20000; ++i) {
        section.enter();
        ++counter;
        section.leave();
      }
    });
  for (auto& w : workers)
    w.join();
  EXPECT_EQ(counter, 80000);
}

TEST(Event, AutoResetConsumesOneRelease)
{
  Event event;
  EXPECT_FALSE(event.wait(10));  // not signalled at construction
  event.release();
  event.release();  // a second release before a wait is not counted
  EXPECT_TRUE(event.wait(10));
  EXPECT_FALSE(event.wait(10));

  event.release();
  event.reset();
  EXPECT_FALSE(event.wait(10));
}

TEST(Event, WakesAWaiterOnAnotherThread)
{
  Event event;
  std::atomic<int> woken{0};
  std::thread waiter([&] {
    event.wait();
    ++woken;
    EXPECT_TRUE(event.wait(InfiniteTimeout));
    ++woken;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(woken.load(), 0);
  event.release();
  // Releases are not counted, so the second one must come after the first has been consumed;
  // otherwise the two could merge and the waiter would stay in its second wait.
  while (woken.load() < 1)
    std::this_thread::yield();
  event.release();
  waiter.join();
  EXPECT_EQ(woken.load(), 2);
}

TEST(Event, EachReleaseWakesAtMostOneWaiter)
{
  Event event;
  std::atomic<int> woken{0};
  std::thread waiters[2];
  for (auto& w : waiters)
    w = std::thread([&] {
      // The timeout bounds the test: a waiter that is never woken gives up after two seconds and
      // the join still returns.
      if (event.wait(2000))
        ++woken;
    });
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  event.release();
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(woken.load(), 1);
  event.release();
  for (auto& w : waiters)
    w.join();
  EXPECT_EQ(woken.load(), 2);
}
