#pragma once
// The writer of the swath being recorded: ingest hands it sweeps and fixes
// through a queue, and its own thread writes them to the swath file, so
// that ingest never waits on the disk. Records are written in the order
// queued. A write that fails (or a failure of the thread) makes good()
// false; the records after it are dropped, never the ones in memory.

#include "SwathFile.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace AppSteward {

class SwathRecorder {
public:
    // Starts the writer thread on a file whose head is written.
    explicit SwathRecorder(std::unique_ptr<SwathFileWriter> writer);
    // Writes what is queued, then ends the thread (as finish()).
    ~SwathRecorder();

    SwathRecorder(const SwathRecorder&) = delete;
    SwathRecorder& operator=(const SwathRecorder&) = delete;

    // Never waits on the writer. Gives where the file will hold the
    // sweep's samples.
    uint64_t writeSweep(int channelId, float along, uint16_t wheel, uint32_t timestamp, int32_t code,
                        std::vector<int16_t> samples);
    void writeFix(const Fix& fix);
    // Asks the thread to flush the file once the queue before it is written.
    void flush();
    // Writes every queued record, flushes and ends the thread; false when
    // any write failed.
    bool finish();
    bool good() const;
    // Records queued and not yet written.
    std::size_t pending() const;
    // The file's bytes handed to the system so far (see SwathFileWriter).
    std::shared_ptr<const std::atomic<uint64_t>> written() const { return _written; }

    // Called by the writer thread before each pass over the queued records
    // (tests slow the disk down with it). Set before the first record.
    void setBeforeWrite(std::function<void()> hook) { _beforeWrite = std::move(hook); }

private:
    struct Record {
        enum Kind { Sweep, FixRecord, Flush } kind = Sweep;
        int channelId = 0;
        float along = 0.f;
        uint16_t wheel = 0;
        uint32_t timestamp = 0;
        int32_t code = 0;
        std::vector<int16_t> samples;
        Fix fix;
    };

    void run();
    void write(const Record& record);
    // The record's offset in the file.
    uint64_t enqueue(Record record, std::size_t bytes);

    std::unique_ptr<SwathFileWriter> _writer;
    const std::shared_ptr<const std::atomic<uint64_t>> _written;
    std::function<void()> _beforeWrite;
    mutable std::mutex _mutex;
    std::condition_variable _wake;
    std::deque<Record> _queue;
    bool _ending = false;
    bool _idle = false;  // the writer waits for records
    bool _good = true;
    uint64_t _queuedEnd = 0;  // the file's length once the queue is written
    std::thread _thread;
};

}  // namespace AppSteward
