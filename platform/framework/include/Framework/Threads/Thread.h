// A worker thread: derive, override run(), start().
//
// start() on a running thread does nothing. wait() blocks until run() has
// returned (without time limit). A derived class must make its run() return
// and call wait() in its own destructor: by the time this base destructor
// runs, the derived part is gone (it still joins as a last resort).
#pragma once

#include "Framework/FrameworkExport.h"

#include <atomic>
#include <mutex>
#include <thread>

class FRAMEWORK_EXPORT Thread {
public:
    Thread();
    virtual ~Thread();
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    // False when the thread could not be started (it was already running:
    // then nothing happens and the answer is true).
    bool start();
    void wait();
    // Between start() and the return of run().
    bool isRunning() const { return m_running.load(); }

    // The calling thread sleeps / gives up the rest of its time slice.
    static void sleep(unsigned long milliseconds);
    static void yield();

protected:
    virtual void run() = 0;

private:
    std::thread m_thread;
    std::mutex m_control;
    std::atomic<bool> m_running{false};
};
