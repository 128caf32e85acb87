/*
 * Implements the event as a flag under a mutex, with a condition variable to wake a waiter, which
 * clears the flag before it returns.
 */
#include "Framework/Threads/Event.h"

#include <chrono>

Event::Event() = default;
Event::~Event() = default;

void Event::release()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_released = true;
    }
    // Notifying after the lock is dropped spares the woken thread a wait for the mutex.
    m_condition.notify_one();
}

void Event::wait()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // The predicate handles both an earlier release and a spurious wakeup.
    m_condition.wait(lock, [this] { return m_released; });
    m_released = false;
}

bool Event::wait(unsigned long milliseconds)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    if (!m_condition.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return m_released; }))
        return false;
    m_released = false;
    return true;
}

void Event::reset()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_released = false;
}
