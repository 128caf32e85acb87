#pragma once

#include <Basics/BasicsExport.h>
#include <Basics/EventQueue.h>

namespace QRN {
namespace Lumeno {

// Base of objects that own an event queue; subclasses may override both
// operations, which by default forward to the queue.
class BASICS_EXPORT EventHandlerBase
{
public:
  EventHandlerBase();
  virtual ~EventHandlerBase();
  EventHandlerBase(const EventHandlerBase&) = delete;
  EventHandlerBase& operator=(const EventHandlerBase&) = delete;

  virtual void processEvents();
  virtual void addEvent(EventBase* event);

private:
  EventQueue queue;
};

}  // namespace Lumeno
}  // namespace QRN
