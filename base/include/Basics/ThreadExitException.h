#pragma once

#include <Basics/BasicsExport.h>
#include <Basics/Exception.h>

namespace QRN {
namespace Threads {

// Thrown by VThread::exit to end a thread quietly from inside run.
class BASICS_EXPORT ThreadExitException : public EXCEPTION::Exception
{
public:
  ThreadExitException();
  ~ThreadExitException() override;
};

}  // namespace Threads
}  // namespace QRN
