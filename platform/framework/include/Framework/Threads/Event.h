// An auto-reset event between threads. release() wakes one waiter; when no
// thread waits, the release is kept and the next wait() returns at once, so a
// release that happens before the wait is never lost. A successful wait
// consumes the release.
#pragma once

#include "Framework/FrameworkExport.h"

#include <condition_variable>
#include <mutex>

class FRAMEWORK_EXPORT Event {
public:
    Event();
    ~Event();
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    void release();
    // Blocks until released.
    void wait();
    // Waits at most `milliseconds` (0: only looks); true when released.
    bool wait(unsigned long milliseconds);
    // Forgets a kept release.
    void reset();

private:
    std::mutex m_mutex;
    std::condition_variable m_condition;
    bool m_released = false;
};
