/*
 * Runs queued events in the order added and owns them from addEvent on, so they must be allocated
 * with new. Those never run are deleted with the queue.
 */
#include <Basics/EventQueue.h>
#include <Basics/Lock.h>

#include <memory>

namespace QRN {
namespace Lumeno {

EventBase::EventBase() = default;
EventBase::EventBase(const EventBase&) = default;
EventBase& EventBase::operator=(const EventBase&) = default;
EventBase::~EventBase() = default;

EventQueue::EventQueue() = default;

EventQueue::~EventQueue()
{
  for (EventBase* event : events)
    delete event;
}

void EventQueue::addEvent(EventBase* event)
{
  Threads::Lock lock(section);
  events.push_back(event);
}

void EventQueue::processEvents()
{
  for (;;) {
    std::unique_ptr<EventBase> event;
    {
      Threads::Lock lock(section);
      if (events.empty())
        return;
      event.reset(events.front());
      events.pop_front();
    }
    // Runs outside the lock, so other threads can add events meanwhile; those are handled before
    // this call returns.
    if (event)
      event->execute();
  }
}

}  // namespace Lumeno
}  // namespace QRN
