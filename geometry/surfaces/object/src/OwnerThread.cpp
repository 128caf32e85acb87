/*
 * Binds an object to one thread and aborts the process when another thread claims or checks it;
 * without an owner a check passes on any thread.
 */
#include <SurfKit/OwnerThread.h>

#include <cstdio>
#include <cstdlib>

void OwnerThread::claimHere() noexcept
{
  std::thread::id none;
  const std::thread::id self = std::this_thread::get_id();
  // A failed exchange writes the present owner into none, so a repeated claim by the owner passes.
  if (!owner.compare_exchange_strong(none, self, std::memory_order_acq_rel) && none != self)
    fail();
}

void OwnerThread::checkHere() const noexcept
{
  const std::thread::id current = owner.load(std::memory_order_acquire);
  if (current != std::thread::id() && current != std::this_thread::get_id())
    fail();
}

void OwnerThread::fail() const noexcept
{
  std::fprintf(stderr, "%s: used on a second thread while another thread owns it\n", what);
  std::fflush(stderr);
  std::abort();
}
