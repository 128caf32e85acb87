/*
 * Passes events to a queue member and runs them when processEvents is called, in the calling
 * thread.
 */
#include <Basics/EventHandlerBase.h>

namespace QRN {
namespace Lumeno {

EventHandlerBase::EventHandlerBase() = default;

EventHandlerBase::~EventHandlerBase() = default;

void EventHandlerBase::processEvents()
{
  queue.processEvents();
}

void EventHandlerBase::addEvent(EventBase* event)
{
  queue.addEvent(event);
}

}  // namespace Lumeno
}  // namespace QRN
