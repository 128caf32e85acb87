#pragma once
// Scoped holder of a CriticalSection: enters on construction, leaves on destruction.

#include <Basics/BasicsExport.h>
#include <Basics/CriticalSection.h>

namespace QRN {
namespace Threads {

class BASICS_EXPORT Lock
{
public:
  explicit Lock(CriticalSection& section);
  ~Lock();
  Lock(const Lock&) = delete;
  Lock& operator=(const Lock&) = delete;

private:
  CriticalSection& section;
};

}  // namespace Threads
}  // namespace QRN
