#include <RadarLink/SweepBuffer.h>

namespace GPR {

SweepBuffer::SweepBuffer(int capacity) : _newest(new Sweep()), _capacity(capacity < 0 ? 0 : capacity) {}

SweepBuffer::~SweepBuffer()
{
    for (Sweep* sweep : _queue)
        delete sweep;
    delete _newest;
}

bool SweepBuffer::wakeOne()
{
    // At most one pending wake-up per waiting consumer, as with an event
    // that nobody waits for.
    if (_wakeups >= _waiting)
        return false;
    ++_wakeups;
    return true;
}

bool SweepBuffer::push(Sweep* sweep)
{
    bool taken = false;
    bool wake = false;
    {
        std::lock_guard<std::mutex> guard(_mutex);
        if (static_cast<int>(_queue.size()) >= _capacity)
            return false;
        if (sweep) {
            _queue.push_back(sweep);
            *_newest = *sweep;
            taken = true;
        }
        wake = wakeOne();
    }
    // Notified after the unlock: the consumer does not wake into a held
    // mutex.
    if (wake)
        _condition.notify_one();
    return taken;
}

Sweep* SweepBuffer::pop()
{
    std::unique_lock<std::mutex> lock(_mutex);
    if (_queue.empty()) {
        ++_waiting;
        _condition.wait(lock, [this] { return _wakeups > 0; });
        --_wakeups;
        --_waiting;
        if (_queue.empty())
            return nullptr;
    }
    Sweep* sweep = _queue.front();
    _queue.pop_front();
    return sweep;
}

void SweepBuffer::clear()
{
    bool wake = false;
    {
        std::lock_guard<std::mutex> guard(_mutex);
        wake = wakeOne();
        for (Sweep* sweep : _queue)
            delete sweep;
        _queue.clear();
        *_newest = Sweep();
    }
    if (wake)
        _condition.notify_one();
}

void SweepBuffer::resetNewest()
{
    bool wake = false;
    {
        std::lock_guard<std::mutex> guard(_mutex);
        wake = wakeOne();
        *_newest = Sweep();
    }
    if (wake)
        _condition.notify_one();
}

Sweep* SweepBuffer::newest()
{
    std::lock_guard<std::mutex> guard(_mutex);
    return _newest;
}

Sweep SweepBuffer::newestCopy() const
{
    std::lock_guard<std::mutex> guard(_mutex);
    return *_newest;
}

bool SweepBuffer::isEmpty() const
{
    std::lock_guard<std::mutex> guard(_mutex);
    return _queue.empty();
}

bool SweepBuffer::isFull() const
{
    std::lock_guard<std::mutex> guard(_mutex);
    return static_cast<int>(_queue.size()) >= _capacity;
}

int SweepBuffer::size() const
{
    std::lock_guard<std::mutex> guard(_mutex);
    return static_cast<int>(_queue.size());
}

int SweepBuffer::waitingReaders() const
{
    std::lock_guard<std::mutex> guard(_mutex);
    return _waiting - _wakeups;
}

}  // namespace GPR
