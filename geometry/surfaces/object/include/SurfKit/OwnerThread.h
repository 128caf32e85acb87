#pragma once
// State that a library gives to one thread at a time names that thread here.
// Debug builds check it: the first claim makes the calling thread the owner
// until it lets go, and a claim or a check from another thread meanwhile
// prints what was used and aborts. Release builds keep no owner and check
// nothing.

#include <SurfKit/SurfKitExport.h>

#include <atomic>
#include <thread>

class SURFKIT_EXPORT OwnerThread
{
public:
#ifdef NDEBUG
  static constexpr bool checked = false;
#else
  static constexpr bool checked = true;
#endif

  // `what` names the state in the failure message; it outlives the owner.
  explicit OwnerThread(const char* what) noexcept : what(what) {}
  OwnerThread(const OwnerThread&) = delete;
  OwnerThread& operator=(const OwnerThread&) = delete;

  // Inline, so that release builds pay nothing on hot paths (list nodes).
  // This thread owns the state from now on (again, when it already does).
  void claim() noexcept
  {
    if constexpr (checked)
      claimHere();
  }
  // Nobody owns the state; the next claim may come from any thread.
  void release() noexcept
  {
    if constexpr (checked)
      owner.store(std::thread::id(), std::memory_order_release);
  }
  // The state is unowned or owned by this thread.
  void check() const noexcept
  {
    if constexpr (checked)
      checkHere();
  }

private:
  void claimHere() noexcept;
  void checkHere() const noexcept;
  [[noreturn]] void fail() const noexcept;

  const char* what;
  std::atomic<std::thread::id> owner{};
};
