#pragma once
// A re-entrant mutual-exclusion object: the thread that holds it may enter again
// and must leave as often as it entered.

#include <Basics/BasicsExport.h>

namespace QRN {
namespace Threads {

class BASICS_EXPORT CriticalSection
{
public:
  CriticalSection();
  ~CriticalSection();
  CriticalSection(const CriticalSection&) = delete;
  CriticalSection& operator=(const CriticalSection&) = delete;

  void enter();
  void leave();

private:
  struct Impl;
  Impl* impl;
};

}  // namespace Threads
}  // namespace QRN
