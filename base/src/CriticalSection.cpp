#include <Basics/CriticalSection.h>

#include <mutex>

namespace QRN {
namespace Threads {

struct CriticalSection::Impl
{
  std::recursive_mutex mutex;
};

CriticalSection::CriticalSection() : impl(new Impl) {}

CriticalSection::~CriticalSection()
{
  delete impl;
}

void CriticalSection::enter()
{
  impl->mutex.lock();
}

void CriticalSection::leave()
{
  impl->mutex.unlock();
}

}  // namespace Threads
}  // namespace QRN
