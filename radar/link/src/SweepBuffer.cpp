#include <RadarLink/SweepBuffer.h>

namespace GPR {

namespace {

std::shared_ptr<const Sweep> emptySweep() { return std::make_shared<const Sweep>(); }

}  // namespace

SweepBuffer::SweepBuffer(int capacity) : _newest(emptySweep()), _capacity(capacity < 0 ? 0 : capacity) {}

SweepBuffer::~SweepBuffer()
{
    for (Sweep* sweep : _queue)
        delete sweep;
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
    // The copy is made before the lock: pop never waits for it.
    std::shared_ptr<const Sweep> newest = sweep ? std::make_shared<const Sweep>(*sweep) : nullptr;
    bool taken = false;
    bool wake = false;
    {
        std::lock_guard<std::mutex> guard(_mutex);
        if (static_cast<int>(_queue.size()) >= _capacity)
            return false;
        if (sweep) {
            _queue.push_back(sweep);
            newest.swap(_newest);
            taken = true;
        }
        wake = wakeOne();
    }
    // Notified after the unlock: the consumer does not wake into a held
    // mutex. The replaced newest sweep is freed here too.
    if (wake)
        _condition.notify_one();
    return taken;
}

int SweepBuffer::pushBatch(std::vector<std::unique_ptr<Sweep>>& sweeps)
{
    if (sweeps.empty())
        return 0;
    int taken = 0;
    bool wake = false;
    std::size_t room = 0;
    {
        std::lock_guard<std::mutex> guard(_mutex);
        const int free = _capacity - static_cast<int>(_queue.size());
        room = free > 0 ? static_cast<std::size_t>(free) : 0;
    }
    // Only the last sweep that fits becomes the newest; it is copied before
    // the lock. The producer is the only one that adds, so the room found
    // above only grows.
    std::size_t last = sweeps.size();
    for (std::size_t i = 0, fitting = 0; i < sweeps.size() && fitting < room; ++i)
        if (sweeps[i]) {
            last = i;
            ++fitting;
        }
    std::shared_ptr<const Sweep> newest = last < sweeps.size() ? std::make_shared<const Sweep>(*sweeps[last]) : nullptr;
    {
        std::lock_guard<std::mutex> guard(_mutex);
        for (std::unique_ptr<Sweep>& sweep : sweeps) {
            if (!sweep)
                continue;
            if (static_cast<int>(_queue.size()) >= _capacity)
                break;
            _queue.push_back(sweep.release());
            ++taken;
        }
        if (taken > 0) {
            if (newest)
                newest.swap(_newest);
            wake = wakeOne();
        }
    }
    if (wake)
        _condition.notify_one();
    return taken;
}

Sweep* SweepBuffer::pop()
{
    std::unique_lock<std::mutex> lock(_mutex);
    if (_queue.empty()) {
        if (_closed)
            return nullptr;
        ++_waiting;
        _condition.wait(lock, [this] { return _wakeups > 0 || _closed; });
        if (_wakeups > 0)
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
    std::deque<Sweep*> dropped;
    std::shared_ptr<const Sweep> empty = emptySweep();
    bool wake = false;
    {
        std::lock_guard<std::mutex> guard(_mutex);
        wake = wakeOne();
        dropped.swap(_queue);
        empty.swap(_newest);
        _closed = false;
    }
    if (wake)
        _condition.notify_one();
    for (Sweep* sweep : dropped)
        delete sweep;
}

void SweepBuffer::close()
{
    {
        std::lock_guard<std::mutex> guard(_mutex);
        _closed = true;
    }
    _condition.notify_all();
}

void SweepBuffer::resetNewest()
{
    std::shared_ptr<const Sweep> empty = emptySweep();
    bool wake = false;
    {
        std::lock_guard<std::mutex> guard(_mutex);
        wake = wakeOne();
        empty.swap(_newest);
    }
    if (wake)
        _condition.notify_one();
}

std::shared_ptr<const Sweep> SweepBuffer::newest() const
{
    std::lock_guard<std::mutex> guard(_mutex);
    return _newest;
}

Sweep SweepBuffer::newestCopy() const
{
    const std::shared_ptr<const Sweep> newest = SweepBuffer::newest();
    return *newest;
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
