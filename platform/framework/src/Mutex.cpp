/*
 * Passes lock, unlock and a non-blocking try straight through to m_mutex.
 */
#include "Framework/Threads/Mutex.h"

Mutex::Mutex() = default;
Mutex::~Mutex() = default;

void Mutex::lock()
{
    m_mutex.lock();
}

void Mutex::unlock()
{
    m_mutex.unlock();
}

bool Mutex::tryLock()
{
    return m_mutex.try_lock();
}
