#include <Basics/ThreadExitException.h>

namespace QRN {
namespace Threads {

ThreadExitException::ThreadExitException() = default;

ThreadExitException::~ThreadExitException() = default;

}  // namespace Threads
}  // namespace QRN
