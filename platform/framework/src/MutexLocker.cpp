/*
 * Holds a mutex for a scope; unlock() may release it early, and nulling m_mutex prevents a second
 * release.
 */
#include "Framework/Threads/MutexLocker.h"

MutexLocker::MutexLocker(Mutex& mutex) : m_mutex(&mutex)
{
    m_mutex->lock();
}

MutexLocker::MutexLocker(Mutex* mutex) : m_mutex(mutex)
{
    if (m_mutex)
        m_mutex->lock();
}

MutexLocker::~MutexLocker()
{
    unlock();
}

void MutexLocker::unlock()
{
    if (m_mutex) {
        m_mutex->unlock();
        m_mutex = nullptr;
    }
}
