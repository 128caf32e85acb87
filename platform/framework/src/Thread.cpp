/*
 * Runs run() on its own std::thread, which can be started again once it has ended. m_control makes
 * start() and wait() take turns on m_thread, and m_running tells whether run() is in progress.
 */
#include "Framework/Threads/Thread.h"

#include <chrono>
#include <cstdio>
#include <exception>
#include <system_error>

Thread::Thread() = default;

Thread::~Thread()
{
    wait();
}

bool Thread::start()
{
    std::lock_guard<std::mutex> lock(m_control);
    if (m_running.load())
        return true;
    // A finished thread stays joinable until joined, and assigning over a joinable std::thread
    // would end the process.
    if (m_thread.joinable())
        m_thread.join();
    // Set before the thread exists; setting it afterwards could overwrite the false stored by a
    // short run().
    m_running.store(true);
    try {
        m_thread = std::thread([this] {
            // An exception leaving a thread would end the process.
            try {
                run();
            } catch (const std::exception& e) {
                std::fprintf(stderr, "Thread: run() ended with an exception: %s\n", e.what());
            } catch (...) {
                std::fprintf(stderr, "Thread: run() ended with an exception\n");
            }
            m_running.store(false);
        });
    } catch (const std::system_error&) {
        m_running.store(false);
        return false;
    }
    return true;
}

void Thread::wait()
{
    std::lock_guard<std::mutex> lock(m_control);
    // A thread cannot join itself, so a call from inside run() skips the join.
    if (m_thread.joinable() && m_thread.get_id() != std::this_thread::get_id())
        m_thread.join();
}

void Thread::sleep(unsigned long milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void Thread::yield()
{
    std::this_thread::yield();
}
