/*
 * Turns calls from the recording side into queued records, which one background thread writes in
 * passes. A sweep's place in the file is worked out when it is queued, before a byte is written,
 * so queue order has to equal file order. One mutex guards the queue and its flags, while the file
 * writer belongs to the thread once it runs. Ending sets a flag, and the loop leaves only with the
 * queue empty.
 */
#include "SwathRecorder.h"

#include <exception>
#include <iostream>
#include <pthread.h>

namespace AppSteward {

SwathRecorder::SwathRecorder(std::unique_ptr<SwathFileWriter> writer)
    : _writer(std::move(writer)), _written(_writer->written()), _queuedEnd(_writer->size())
{
    // Started last, once every member that run() uses is built.
    _thread = std::thread(&SwathRecorder::run, this);
}

SwathRecorder::~SwathRecorder()
{
    finish();
}

uint64_t SwathRecorder::enqueue(Record record, std::size_t bytes)
{
    bool idle;
    uint64_t at;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        // The queue's end is this record's place: with the file at 1000 bytes and a record of 300,
        // this one gets 1000 and the next 1300.
        at = _queuedEnd;
        if (_ending) return at;
        _queue.push_back(std::move(record));
        _queuedEnd += bytes;
        // _idle turns true only under the lock, just before the wait checks the queue, so a record
        // added while it is false is found without a wake-up.
        idle = _idle;
    }
    // A writer at work takes the queue at the end of its pass: only one
    // that waits needs the wake-up (a system call per sweep otherwise).
    if (idle) _wake.notify_one();
    return at;
}

uint64_t SwathRecorder::writeSweep(int channelId, float along, uint16_t wheel, uint32_t timestamp, int32_t code,
                                   std::vector<int16_t> samples)
{
    const std::size_t bytes = sweepRecordBytes(static_cast<int>(samples.size()));
    Record r;
    r.kind = Record::Sweep;
    r.channelId = channelId;
    r.along = along;
    r.wheel = wheel;
    r.timestamp = timestamp;
    r.code = code;
    r.samples = std::move(samples);
    return enqueue(std::move(r), bytes) + sweepSamplesAt;
}

void SwathRecorder::writeFix(const Fix& fix)
{
    Record r;
    r.kind = Record::FixRecord;
    r.fix = fix;
    enqueue(std::move(r), fixRecordBytes);
}

void SwathRecorder::flush()
{
    Record r;
    r.kind = Record::Flush;
    // Zero bytes: a flush takes its turn in the queue without moving later offsets.
    enqueue(std::move(r), 0);
}

bool SwathRecorder::finish()
{
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _ending = true;
    }
    _wake.notify_one();
    // The destructor comes here again after an explicit finish(), when there is nothing left to
    // join.
    if (_thread.joinable()) _thread.join();
    return good();
}

bool SwathRecorder::good() const
{
    std::lock_guard<std::mutex> lock(_mutex);
    return _good;
}

std::size_t SwathRecorder::pending() const
{
    std::lock_guard<std::mutex> lock(_mutex);
    return _queue.size();
}

void SwathRecorder::write(const Record& r)
{
    bool ok = true;
    switch (r.kind) {
    case Record::Sweep:
        ok = _writer->writeSweep(r.channelId, r.along, r.wheel, r.timestamp, r.code, r.samples.data(),
                                 static_cast<int>(r.samples.size()));
        break;
    case Record::FixRecord:
        ok = _writer->writeFix(r.fix);
        break;
    case Record::Flush:
        _writer->flush();
        ok = _writer->good();
        break;
    }
    if (!ok) {
        std::lock_guard<std::mutex> lock(_mutex);
        _good = false;
    }
}

void SwathRecorder::run()
{
    pthread_setname_np(pthread_self(), "SwathRecorder");
    // Nothing may leave the thread: a failure marks the file bad and the
    // queue is dropped so that ingest never piles up behind a dead writer.
    bool failed = false;
    try {
        std::deque<Record> batch;
        for (;;) {
            {
                std::unique_lock<std::mutex> lock(_mutex);
                _idle = true;
                _wake.wait(lock, [this] { return _ending || !_queue.empty(); });
                _idle = false;
                if (_queue.empty()) break;  // ending, everything written
                // batch is empty here, so the swap empties the queue and the writing goes on
                // without the lock.
                batch.swap(_queue);
                if (!_good) {
                    batch.clear();
                    continue;
                }
            }
            // One pass of the disk for everything queued meanwhile.
            if (_beforeWrite) _beforeWrite();
            for (const Record& r : batch) write(r);
            batch.clear();
        }
        _writer->flush();
        failed = !_writer->good();
    } catch (const std::exception& e) {
        std::cerr << "Swath writer failed: " << e.what() << std::endl;
        failed = true;
    } catch (...) {
        std::cerr << "Swath writer failed" << std::endl;
        failed = true;
    }
    std::lock_guard<std::mutex> lock(_mutex);
    if (failed) {
        _good = false;
        // With no thread left to take records, enqueue() now turns them away.
        _ending = true;
        _queue.clear();
    }
}

}  // namespace AppSteward
