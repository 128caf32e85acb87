#pragma once
// An auto-reset event: not signalled at construction; a successful wait consumes
// the signal, and each release wakes at most one waiter.

#include <Basics/BasicsExport.h>

namespace QRN {
namespace Threads {

// A time-out of this many milliseconds (or more) waits without limit.
constexpr unsigned long InfiniteTimeout = 0xFFFFFFFFul;

class BASICS_EXPORT Event
{
public:
  Event();
  ~Event();
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  void release();
  void wait();
  // True when the event was signalled within `milliseconds`, false on time-out.
  bool wait(unsigned long milliseconds);
  void reset();

private:
  struct Impl;
  Impl* impl;
};

}  // namespace Threads
}  // namespace QRN
