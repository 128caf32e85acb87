#pragma once

#include <Basics/BasicsExport.h>

namespace QRN {
namespace Lumeno {

// An event of an EventQueue: its action runs once, then the queue deletes it.
class BASICS_EXPORT EventBase
{
public:
  EventBase();
  EventBase(const EventBase&);
  EventBase& operator=(const EventBase&);
  virtual ~EventBase();

  virtual void execute() = 0;
};

}  // namespace Lumeno
}  // namespace QRN
