// A re-entrant mutex: the thread that holds it may lock it again (each lock
// needs its unlock), as the map workspace's operations rely on.
#pragma once

#include "Framework/FrameworkExport.h"

#include <mutex>

class FRAMEWORK_EXPORT Mutex {
public:
    Mutex();
    ~Mutex();
    Mutex(const Mutex&) = delete;
    Mutex& operator=(const Mutex&) = delete;

    void lock();
    void unlock();
    // True when the lock was taken (also when this thread holds it already).
    bool tryLock();

private:
    std::recursive_mutex m_mutex;
};
