// Holds a Mutex for its own lifetime. A null pointer holds nothing.
#pragma once

#include "Framework/FrameworkExport.h"
#include "Framework/Threads/Mutex.h"

class FRAMEWORK_EXPORT MutexLocker {
public:
    explicit MutexLocker(Mutex& mutex);
    explicit MutexLocker(Mutex* mutex);
    ~MutexLocker();
    MutexLocker(const MutexLocker&) = delete;
    MutexLocker& operator=(const MutexLocker&) = delete;

    // Lets go early; the destructor then does nothing.
    void unlock();

private:
    Mutex* m_mutex;
};
