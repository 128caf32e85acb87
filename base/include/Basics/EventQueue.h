#pragma once
// A thread-safe first-in, first-out queue of events: any thread posts with
// addEvent, one thread drains it with processEvents.

#include <Basics/BasicsExport.h>
#include <Basics/CriticalSection.h>
#include <Basics/EventBase.h>

#include <deque>

namespace QRN {
namespace Lumeno {

class BASICS_EXPORT EventQueue
{
public:
  EventQueue();
  // Deletes the events still queued without running them.
  ~EventQueue();
  EventQueue(const EventQueue&) = delete;
  EventQueue& operator=(const EventQueue&) = delete;

  // Takes ownership of `event` (null is accepted and skipped later); never runs it.
  void addEvent(EventBase* event);

  // Runs and deletes the queued events in posting order, including those posted
  // while it runs, until the queue is empty. The lock is never held while an
  // event runs. When an action throws, that event is deleted, the exception
  // passes on and the events behind it stay queued.
  void processEvents();

private:
  Threads::CriticalSection section;
  std::deque<EventBase*> events;
};

}  // namespace Lumeno
}  // namespace QRN
