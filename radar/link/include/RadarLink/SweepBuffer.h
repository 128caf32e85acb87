#pragma once
// The bounded first-in first-out queue of sweeps between the receiving thread
// (the one producer) and the host's consumers, plus a copy of the newest
// sweep pushed.
//
// Wake-ups: every push (also a refused null one), clear and resetNewest wakes
// one consumer waiting in pop; a wake-up that finds the queue still empty
// makes pop return null. Wake-ups given while nobody waits are not kept. A
// full queue refuses the sweep and wakes nobody.
//
// Ownership: the buffer owns its queued sweeps and the newest copy; push
// takes a sweep only when it returns true; pop hands the sweep to the caller.

#include <RadarLink/RadarLinkExport.h>
#include <RadarLink/Sweep.h>

#include <condition_variable>
#include <deque>
#include <mutex>

namespace GPR {

class RADARLINK_EXPORT SweepBuffer {
public:
    // capacity: the most sweeps queued at once (at least 0).
    explicit SweepBuffer(int capacity);
    virtual ~SweepBuffer();

    SweepBuffer(const SweepBuffer&) = delete;
    SweepBuffer& operator=(const SweepBuffer&) = delete;

    // Appends the sweep and copies it into the newest one; false, keeping
    // nothing, for a null sweep or a full queue.
    bool push(Sweep* sweep);
    // The oldest sweep, waiting without limit while the queue is empty; null
    // when a wake-up leaves it empty.
    Sweep* pop();
    // Deletes the queued sweeps; the newest copy becomes an empty sweep.
    void clear();
    // The newest copy becomes an empty sweep; the queue stays.
    void resetNewest();

    // The buffer's copy of the newest sweep pushed (an empty sweep before the
    // first push). The object is rewritten by every push: read it only while
    // nothing is pushed, or take newestCopy().
    Sweep* newest();
    Sweep newestCopy() const;

    bool isEmpty() const;
    bool isFull() const;
    int size() const;
    int capacity() const { return _capacity; }
    // Consumers waiting in pop.
    int waitingReaders() const;

private:
    // Under the mutex: whether a waiting consumer is to be woken (notify
    // after the unlock).
    bool wakeOne();

    mutable std::mutex _mutex;
    std::condition_variable _condition;
    Sweep* _newest;
    std::deque<Sweep*> _queue;
    int _capacity;
    int _waiting = 0;
    int _wakeups = 0;
};

}  // namespace GPR
