/*
 * Lets threads wait for a signal that one successful wait consumes. The flag remembers a release
 * made before the wait, and repeated releases before a wait count as one.
 */
#include <Basics/Event.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace QRN {
namespace Threads {

struct Event::Impl
{
  std::mutex mutex;
  std::condition_variable signalled;
  bool set = false;
};

Event::Event() : impl(new Impl) {}

Event::~Event()
{
  delete impl;
}

void Event::release()
{
  {
    std::lock_guard<std::mutex> guard(impl->mutex);
    impl->set = true;
  }
  impl->signalled.notify_one();
}

void Event::wait()
{
  std::unique_lock<std::mutex> guard(impl->mutex);
  // The predicate guards against spurious wake-ups and returns at once if the flag is already set.
  impl->signalled.wait(guard, [this] { return impl->set; });
  impl->set = false;
}

bool Event::wait(unsigned long milliseconds)
{
  if (milliseconds >= InfiniteTimeout) {
    wait();
    return true;
  }
  std::unique_lock<std::mutex> guard(impl->mutex);
  // On a timeout the flag is still unset, so there is nothing to consume.
  if (!impl->signalled.wait_for(guard, std::chrono::milliseconds(milliseconds),
                                [this] { return impl->set; }))
    return false;
  impl->set = false;
  return true;
}

void Event::reset()
{
  std::lock_guard<std::mutex> guard(impl->mutex);
  impl->set = false;
}

}  // namespace Threads
}  // namespace QRN
