#pragma once
// CRlMutex: the raster library's mutex (one pthread mutex, optionally
// recursive), also used by the driver plug-ins and the georeferenced
// library; SAutoLock holds one for a scope.

#include <PixStore/PixStoreExport.h>

#include <pthread.h>

class PIXSTORE_EXPORT CRlMutex {
public:
    explicit CRlMutex(bool recursive = false);
    ~CRlMutex();
    CRlMutex(const CRlMutex&) = delete;
    CRlMutex& operator=(const CRlMutex&) = delete;

    void Lock();
    void Unlock();
    bool TryLock();

private:
    pthread_mutex_t m_mutex;
};

struct PIXSTORE_EXPORT SAutoLock {
    explicit SAutoLock(CRlMutex& mutex) : m_mutex(mutex) { m_mutex.Lock(); }
    ~SAutoLock() { m_mutex.Unlock(); }
    SAutoLock(const SAutoLock&) = delete;
    SAutoLock& operator=(const SAutoLock&) = delete;

    CRlMutex& m_mutex;
};
