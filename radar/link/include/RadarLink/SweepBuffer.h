#pragma once
// The bounded first-in first-out queue of sweeps between the receiving thread
// (the one producer) and the host's consumers, plus the newest sweep pushed.
//
// Wake-ups: every push (also a refused null one), every batch, clear and
// resetNewest wakes one consumer waiting in pop; a wake-up that finds the
// queue still empty makes pop return null. Wake-ups given while nobody waits
// are not kept. A full queue refuses the sweep and wakes nobody. A producer
// that knows more sweeps follow at once may hold a batch's wake-up back
// (pushBatch with wake false) until a later batch, announce(), or until
// half the capacity (at most kMostUnannounced sweeps) waits unannounced.
//
// A consumer that takes what is queued all at once (popAll) pays one lock a
// take instead of one a sweep; when few sweeps wait it may first pause
// (not waiting, so the producer gives it no wake-up) and take what the pause
// brought: while sweeps flow, such a consumer is woken by no one.
//
// Ownership: the buffer owns its queued sweeps; push takes a sweep only when
// it returns true; pop and popAll hand the sweeps to the caller. The newest sweep is an
// immutable copy shared with its readers: it is made when it is first read
// or when the sweep leaves the queue (so the producer never copies), and a
// later push replaces the pointer, never a sweep that a reader holds.

#include <RadarLink/RadarLinkExport.h>
#include <RadarLink/Sweep.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

namespace GPR {

class RADARLINK_EXPORT SweepBuffer {
public:
    // capacity: the most sweeps queued at once (at least 0).
    explicit SweepBuffer(int capacity);
    virtual ~SweepBuffer();

    SweepBuffer(const SweepBuffer&) = delete;
    SweepBuffer& operator=(const SweepBuffer&) = delete;

    // Appends the sweep and makes a copy of it the newest one; false,
    // keeping nothing, for a null sweep or a full queue.
    bool push(Sweep* sweep);
    // Appends the sweeps in order until the queue is full, taking each one
    // appended (its pointer becomes null); the last one taken becomes the
    // newest. Wakes one consumer for the whole batch, or with wake false
    // holds that back (see above). Returns the number taken; the caller
    // keeps the refused ones.
    int pushBatch(std::vector<std::unique_ptr<Sweep>>& sweeps, bool wake = true);
    // Gives the wake-up that batches held back, if any.
    void announce();
    // The oldest sweep, waiting without limit while the queue is empty; null
    // when a wake-up leaves it empty.
    Sweep* pop();
    // Every queued sweep, oldest first, appended to `out`; waits as pop does
    // while none is queued (0 when a wake-up leaves the queue empty). When
    // fewer than `gather` are queued, first pauses for `pause` and then
    // takes what is queued. Returns the number taken.
    int popAll(std::vector<std::unique_ptr<Sweep>>& out, int gather = 0,
               std::chrono::microseconds pause = std::chrono::microseconds(0));
    // Deletes the queued sweeps; the newest copy becomes an empty sweep; a
    // closed buffer opens again.
    void clear();
    // For a producer that has ended for good: wakes every waiting consumer,
    // and from now on pop answers null at once on an empty queue (queued
    // sweeps are still handed out) until the next clear.
    void close();
    // The newest copy becomes an empty sweep; the queue stays.
    void resetNewest();

    // The newest sweep pushed (an empty sweep before the first push). The
    // object never changes; a later push replaces the buffer's pointer.
    std::shared_ptr<const Sweep> newest() const;
    Sweep newestCopy() const;

    bool isEmpty() const;
    bool isFull() const;
    int size() const;
    int capacity() const { return _capacity; }
    // Consumers waiting in pop.
    int waitingReaders() const;

    // Sweeps that a producer may push without waking a consumer.
    static constexpr int kMostUnannounced = 256;
    // The radar system's takes (GPRSystem::getSweeps): with fewer sweeps
    // queued than kGatherSweeps, what kGatherPause brings comes too.
    static constexpr int kGatherSweeps = 64;
    static constexpr std::chrono::microseconds kGatherPause{1000};

private:
    // Under the mutex: whether a waiting consumer is to be woken (notify
    // after the unlock).
    bool wakeOne();
    // Under the mutex: waits while the queue is empty and open, until a
    // wake-up; whether sweeps are queued then.
    bool waitForSweeps(std::unique_lock<std::mutex>& lock);
    // Under the mutex: the copy of the newest sweep while it is queued
    // becomes the newest; returns the replaced one, to be freed after the
    // unlock.
    std::shared_ptr<const Sweep> settleNewest() const;

    mutable std::mutex _mutex;
    std::condition_variable _condition;
    mutable std::shared_ptr<const Sweep> _newest;
    // The newest sweep while it is queued and not yet copied; null once the
    // copy is _newest.
    mutable const Sweep* _newestQueued = nullptr;
    std::deque<Sweep*> _queue;
    int _unannounced = 0;
    int _capacity;
    int _waiting = 0;
    int _wakeups = 0;
    bool _closed = false;
};

}  // namespace GPR
