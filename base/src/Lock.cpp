#include <Basics/Lock.h>

namespace QRN {
namespace Threads {

Lock::Lock(CriticalSection& s) : section(s)
{
  section.enter();
}

Lock::~Lock()
{
  section.leave();
}

}  // namespace Threads
}  // namespace QRN
