#include "Framework/Threads/Event.h"
#include "Framework/Threads/Mutex.h"
#include "Framework/Threads/MutexLocker.h"
#include "Framework/Threads/Thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>

namespace {

class CountingThread : public Thread {
public:
    ~CountingThread() override { wait(); }
    std::atomic<int> runs{0};
    Event go;

protected:
    void run() override
    {
        ++runs;
        go.wait();
    }
};

}  // namespace

TEST(Event, AReleaseBeforeTheWaitIsKeptAndConsumed)
{
    Event e;
    EXPECT_FALSE(e.wait(0ul));
    e.release();
    EXPECT_TRUE(e.wait(0ul));
    // Consumed by the successful wait.
    EXPECT_FALSE(e.wait(10ul));
    e.release();
    e.reset();
    EXPECT_FALSE(e.wait(0ul));
}

TEST(Event, WakesAWaitingThread)
{
    Event ready;
    Event done;
    struct Waiter : Thread {
        Event* ready;
        Event* done;
        ~Waiter() override { wait(); }
        void run() override
        {
            ready->wait();
            done->release();
        }
    } waiter;
    waiter.ready = &ready;
    waiter.done = &done;
    ASSERT_TRUE(waiter.start());
    Thread::sleep(20);
    ready.release();
    EXPECT_TRUE(done.wait(5000ul));
    waiter.wait();
    EXPECT_FALSE(waiter.isRunning());
}

TEST(Thread, StartingARunningThreadDoesNothing)
{
    CountingThread t;
    ASSERT_TRUE(t.start());
    EXPECT_TRUE(t.start());
    t.go.release();
    t.wait();
    EXPECT_EQ(t.runs.load(), 1);
    // Once it has ended it can run again.
    ASSERT_TRUE(t.start());
    t.go.release();
    t.wait();
    EXPECT_EQ(t.runs.load(), 2);
}

TEST(Mutex, IsReentrantAndLockersNest)
{
    Mutex m;
    {
        MutexLocker outer(m);
        MutexLocker inner(&m);
        EXPECT_TRUE(m.tryLock());
        m.unlock();
    }
    MutexLocker none(static_cast<Mutex*>(nullptr));
    none.unlock();

    // Another thread can take it once every lock is gone.
    struct Taker : Thread {
        Mutex* m;
        std::atomic<bool> took{false};
        ~Taker() override { wait(); }
        void run() override { took = m->tryLock(); if (took) m->unlock(); }
    } taker;
    taker.m = &m;
    taker.start();
    taker.wait();
    EXPECT_TRUE(taker.took.load());
}
