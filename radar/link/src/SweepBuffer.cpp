/*
 * A bounded queue that hands sweeps from producers to consumers, and keeps a shared copy of the
 * newest one for readers who take nothing out. One mutex guards all state; the queue owns its raw
 * pointers until a pop passes them on. Consumers sleep on counted wake-ups, not on the queue's
 * content, so batches can be queued silently and announced later. The newest sweep is copied
 * lazily, when someone asks for it or just before it leaves the queue.
 */
#include <RadarLink/SweepBuffer.h>

#include <thread>

namespace GPR {

namespace {

std::shared_ptr<const Sweep> emptySweep() { return std::make_shared<const Sweep>(); }

}  // namespace

// A negative capacity becomes 0, and such a buffer refuses every sweep. The newest sweep starts as
// an empty one, so it is never null.
SweepBuffer::SweepBuffer(int capacity) : _newest(emptySweep()), _capacity(capacity < 0 ? 0 : capacity) {}

// Wakes nobody: consumers must have left before the buffer is destroyed.
SweepBuffer::~SweepBuffer()
{
    for (Sweep* sweep : _queue)
        delete sweep;
}

// Call with the mutex held, and notify the condition only if it returns true.
bool SweepBuffer::wakeOne()
{
    // At most one pending wake-up per waiting consumer, as with an event
    // that nobody waits for.
    if (_wakeups >= _waiting)
        return false;
    ++_wakeups;
    return true;
}

// On true the buffer owns the sweep; on false the caller keeps it. A null sweep is not queued but
// still wakes a consumer, unless the buffer is full.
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
            _newestQueued = sweep;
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

// Accepted entries become null in the vector; those that did not fit stay with the caller. Null
// entries are skipped.
int SweepBuffer::pushBatch(std::vector<std::unique_ptr<Sweep>>& sweeps, bool wake)
{
    if (sweeps.empty())
        return 0;
    int taken = 0;
    bool notify = false;
    {
        std::lock_guard<std::mutex> guard(_mutex);
        for (std::unique_ptr<Sweep>& sweep : sweeps) {
            if (!sweep)
                continue;
            if (static_cast<int>(_queue.size()) >= _capacity)
                break;
            _newestQueued = sweep.get();
            _queue.push_back(sweep.release());
            ++taken;
        }
        // Sweeps queued silently add up over several calls. With a capacity of 10, the fifth one
        // forces the wake-up even if wake is false.
        _unannounced += taken;
        if (_unannounced > 0 &&
            (wake || _unannounced >= kMostUnannounced || 2 * _unannounced >= _capacity)) {
            notify = wakeOne();
            _unannounced = 0;
        }
    }
    if (notify)
        _condition.notify_one();
    return taken;
}

// Wakes a consumer for sweeps that pushBatch left unannounced.
void SweepBuffer::announce()
{
    bool notify = false;
    {
        std::lock_guard<std::mutex> guard(_mutex);
        if (_unannounced == 0)
            return;
        notify = wakeOne();
        _unannounced = 0;
    }
    if (notify)
        _condition.notify_one();
}

// Call with the mutex held. Returns the replaced sweep so that the caller can let it be destroyed
// after unlocking.
std::shared_ptr<const Sweep> SweepBuffer::settleNewest() const
{
    if (!_newestQueued)
        return nullptr;
    std::shared_ptr<const Sweep> copy = std::make_shared<const Sweep>(*_newestQueued);
    // Cleared only after the copy succeeded; if copying throws, the sweep is still marked as
    // newest.
    _newestQueued = nullptr;
    copy.swap(_newest);
    return copy;
}

// Tests the queue before the closed flag, so a closed buffer can still be emptied. False can also
// mean a bare wake-up, or that another consumer was faster.
bool SweepBuffer::waitForSweeps(std::unique_lock<std::mutex>& lock)
{
    if (!_queue.empty())
        return true;
    if (_closed)
        return false;
    ++_waiting;
    _condition.wait(lock, [this] { return _wakeups > 0 || _closed; });
    if (_wakeups > 0)
        --_wakeups;
    --_waiting;
    return !_queue.empty();
}

// The caller owns the result. Null does not prove that the buffer is closed, as a bare wake-up
// gives it too.
Sweep* SweepBuffer::pop()
{
    // Declared before the lock, so it is destroyed after the lock is released.
    std::shared_ptr<const Sweep> replaced;
    std::unique_lock<std::mutex> lock(_mutex);
    if (!waitForSweeps(lock))
        return nullptr;
    Sweep* sweep = _queue.front();
    // The caller may change the sweep it owns: the newest copy is made
    // before it leaves.
    if (sweep == _newestQueued)
        replaced = settleNewest();
    _queue.pop_front();
    lock.unlock();
    return sweep;
}

int SweepBuffer::popAll(std::vector<std::unique_ptr<Sweep>>& out, int gather, std::chrono::microseconds pause)
{
    std::shared_ptr<const Sweep> replaced;
    std::unique_lock<std::mutex> lock(_mutex);
    if (!waitForSweeps(lock))
        return 0;
    // A short queue is given one pause to fill, with the mutex free for producers. Another
    // consumer may empty it meanwhile, so the result can be 0.
    if (static_cast<int>(_queue.size()) < gather && pause.count() > 0 && !_closed) {
        lock.unlock();
        std::this_thread::sleep_for(pause);
        lock.lock();
    }
    // The newest copy is made before its sweep leaves (see pop).
    if (_newestQueued)
        replaced = settleNewest();
    const int taken = static_cast<int>(_queue.size());
    // With the room reserved, no allocation can fail halfway and leave a sweep with two owners.
    out.reserve(out.size() + _queue.size());
    for (Sweep* sweep : _queue)
        out.emplace_back(sweep);
    _queue.clear();
    lock.unlock();
    return taken;
}

// Empties the buffer, resets the newest sweep and reopens a closed buffer. The sweeps are deleted
// after the unlock to keep the mutex free.
void SweepBuffer::clear()
{
    std::deque<Sweep*> dropped;
    std::shared_ptr<const Sweep> empty = emptySweep();
    bool wake = false;
    {
        std::lock_guard<std::mutex> guard(_mutex);
        wake = wakeOne();
        dropped.swap(_queue);
        _newestQueued = nullptr;
        _unannounced = 0;
        empty.swap(_newest);
        _closed = false;
    }
    if (wake)
        _condition.notify_one();
    for (Sweep* sweep : dropped)
        delete sweep;
}

// Wakes all waiting consumers; queued sweeps stay available.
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
        _newestQueued = nullptr;
        empty.swap(_newest);
    }
    if (wake)
        _condition.notify_one();
}

// The returned sweep stays valid and unchanged after a newer one replaces it.
std::shared_ptr<const Sweep> SweepBuffer::newest() const
{
    std::shared_ptr<const Sweep> replaced;
    std::lock_guard<std::mutex> guard(_mutex);
    replaced = settleNewest();
    return _newest;
}

// The shared pointer keeps the sweep alive, so the copying needs no lock.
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

// Leaves out consumers that have been granted a wake-up but have not yet run.
int SweepBuffer::waitingReaders() const
{
    std::lock_guard<std::mutex> guard(_mutex);
    return _waiting - _wakeups;
}

}  // namespace GPR
