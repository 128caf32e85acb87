#include <Basics/Event.h>
#include <Basics/Lock.h>
#include <Basics/Log.h>
#include <Basics/ThreadExitException.h>
#include <Basics/VThread.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>

#include <cxxabi.h>
#include <pthread.h>
#include <unistd.h>

namespace QRN {
namespace Threads {

// One operating-system thread. Every attached VThread and the thread itself hold
// a shared reference, so the pthread_t stays valid (joinable, not yet joined)
// while anyone can still name or wait for it.
struct VThread::Handle
{
  pthread_t id{};
  bool created = false;
  std::mutex mutex;
  std::condition_variable ended;
  bool finished = false;

  ~Handle()
  {
    if (!created)
      return;
    if (pthread_equal(pthread_self(), id))
      pthread_detach(id);
    else
      pthread_join(id, nullptr);  // the thread has finished run already
  }

  void markFinished()
  {
    {
      std::lock_guard<std::mutex> guard(mutex);
      finished = true;
    }
    ended.notify_all();
  }

  bool hasFinished()
  {
    std::lock_guard<std::mutex> guard(mutex);
    return finished;
  }

  struct StartBlock
  {
    std::shared_ptr<Handle> handle;
    VThread* object;
  };

  static void* entry(void* argument)
  {
    std::unique_ptr<StartBlock> block(static_cast<StartBlock*>(argument));
    const std::shared_ptr<Handle> self = std::move(block->handle);
    VThread* object = block->object;
    block.reset();
    // Also when the thread is cancelled or calls pthread_exit inside run.
    struct Finisher
    {
      Handle& handle;
      ~Finisher() { handle.markFinished(); }
    } finisher{*self};
    runGuarded(object);
    return nullptr;
  }

  static void runGuarded(VThread* object)
  {
    try {
      object->run();
    } catch (const ThreadExitException&) {
    } catch (const EXCEPTION::Exception& exception) {
      Lumeno::Log::getInstance().error("Basics", exception);
    } catch (const abi::__forced_unwind&) {
      throw;  // thread cancellation must go on unwinding
    } catch (...) {
      Lumeno::Log::getInstance().error("Basics", "Unhandled Exception in thread.");
    }
  }
};

VThread::VThread() = default;

VThread::VThread(const VThread& other)
{
  Lock lock(other.guard);
  handle = other.handle;
}

VThread& VThread::operator=(const VThread& other)
{
  if (this == &other)
    return *this;
  Lock own(guard);
  handle.reset();
  Lock source(other.guard);
  handle = other.handle;
  return *this;
}

VThread::~VThread() = default;

bool VThread::start()
{
  if (handle)
    return false;
  handle = std::make_shared<Handle>();
  auto* block = new Handle::StartBlock{handle, this};
  if (pthread_create(&handle->id, nullptr, &Handle::entry, block) != 0) {
    delete block;
    handle.reset();
    Lumeno::Log::getInstance().error("Basics", "CreateThread Failed.");
    return false;
  }
  handle->created = true;
  return true;
}

bool VThread::wait(unsigned long milliseconds)
{
  if (!handle)
    return true;
  {
    std::unique_lock<std::mutex> lock(handle->mutex);
    Handle& h = *handle;
    if (milliseconds >= InfiniteTimeout)
      h.ended.wait(lock, [&h] { return h.finished; });
    else if (!h.ended.wait_for(lock, std::chrono::milliseconds(milliseconds),
                               [&h] { return h.finished; }))
      return false;
  }
  handle.reset();
  return true;
}

void VThread::suspend() {}

void VThread::resume() {}

void VThread::setThreadName(const char* name)
{
  if (!handle || name == nullptr)
    return;
  // The kernel keeps 15 bytes; do not cut a UTF-8 sequence in two.
  std::string text(name);
  if (text.size() > 15) {
    std::size_t cut = 15;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
      --cut;
    text.resize(cut);
  }
  pthread_setname_np(handle->id, text.c_str());
}

bool VThread::isRunning() const
{
  return handle && !handle->hasFinished();
}

bool VThread::isFinished() const
{
  return !isRunning();
}

void VThread::exit()
{
  throw ThreadExitException();
}

}  // namespace Threads
}  // namespace QRN

int getNumberOfCores()
{
  const long count = sysconf(_SC_NPROCESSORS_ONLN);
  return count > 0 ? static_cast<int>(count) : 1;
}
