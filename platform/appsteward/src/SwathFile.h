#pragma once
// The swath file: "swath_<id>.gsw" in the survey's data folder, one per
// swath, little-endian, floats in IEEE-754.
//
//   head, 180 bytes
//     0  8   "GPRSWATH"
//     8  u32 format version, 1
//    12  i32 swath id
//    16  f64 encoder step (m)
//    24  f32 propagation velocity (m/s) while recorded
//    28  u8  flags: bit 0 pulled, bit 1 transversal swath, bit 2 laterals mirrored
//    29  3   zero
//    32  u32 channel count n
//    36  4   zero
//    40  placement, 136 bytes: u8 kind (0 local, 1 positioning fixes,
//        2 grid line), u8 on a T line, u8 backward, u8 originally backward,
//        i32 grid trajectory id, i32 grid line index, 4 zero, then f64:
//        start x, start y, heading (rad), grid origin x, grid origin y,
//        grid heading, line origin x, line origin y (grid frame), start
//        offset x, offset y, original offset x, original offset y, GPS
//        antenna x, y, z on the cart
//   176  u32 CRC-32 of bytes 0-175 (the placement is rewritten in place
//        when the operator moves a recorded swath, with its CRC)
//   channel table, n x 24 bytes: i32 channel id, i32 array id, i32 samples,
//        f32 range (ns), f32 cross-track offset (m), f32 nominal sweep
//        spacing (m); then u32 CRC-32 of the table
//   records until the end: u8 kind, u32 payload length, payload, u32 CRC-32
//        of kind, length and payload
//     kind 1 sweep: i32 channel id, f32 position along the swath (m), u16
//        wheel counter, u32 time stamp, i32 code, u32 sample count m,
//        m x i16 samples
//     kind 2 fix: f32 position along the swath, f64 easting, f64 northing,
//        f64 height, i32 UTM zone, u8 northern hemisphere, u8 GGA quality,
//        u16 satellites, f32 HDOP, f64 UTC seconds of the day
//
// A record cut short or failing its CRC ends the swath there: what came
// before it loads.

#include "SwathStore.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace AppSteward {

// Where a sweep record of `samples` samples ends up: its length, and where
// its samples start in it.
std::size_t sweepRecordBytes(int samples);
const std::size_t sweepSamplesAt = 27;
const std::size_t fixRecordBytes = 57;

class SwathFileWriter {
public:
    // Creates (replaces) the file and writes the head and channel table.
    static std::unique_ptr<SwathFileWriter> create(const std::string& path, const SwathStore& swath,
                                                   std::string& error);
    // Writes what is buffered and closes the file.
    ~SwathFileWriter();

    bool writeSweep(int channelId, float along, uint16_t wheel, uint32_t timestamp, int32_t code,
                    const int16_t* samples, int count);
    bool writeFix(const Fix& fix);
    // Hands what is buffered to the system.
    void flush();
    bool good() const { return _good; }
    // The file's length once everything given is written.
    uint64_t size() const { return _size; }
    // The bytes handed to the system so far, readable from any thread.
    std::shared_ptr<const std::atomic<uint64_t>> written() const { return _written; }

    SwathFileWriter(const SwathFileWriter&) = delete;
    SwathFileWriter& operator=(const SwathFileWriter&) = delete;

private:
    SwathFileWriter() = default;
    // Room for a record of n bytes at the end of the buffer.
    char* reserve(std::size_t n);
    // The record laid out at p (n bytes, its last 4 for the CRC) is done.
    bool commit(char* p, std::size_t n);
    bool drain();

    int _fd = -1;
    std::vector<char> _buffer;  // records not yet handed to the system
    std::size_t _used = 0;
    uint64_t _size = 0;
    std::shared_ptr<std::atomic<uint64_t>> _written = std::make_shared<std::atomic<uint64_t>>(0);
    bool _good = true;
};

enum class SwathReadResult { Complete, Truncated, Damaged };

// The id that the file's head declares, 0 for a file that is not a swath
// file; reads 16 bytes.
int readSwathId(const std::string& path);
// Reads the head only (placement, flags, channels without sweeps).
SwathReadResult readSwathHead(const std::string& path, SwathStore& swath, std::string& error);
// Reads the whole swath, its samples left in the file behind a cache of
// `cacheBytes`; Truncated still fills what was complete.
SwathReadResult readSwath(const std::string& path, SwathStore& swath, std::string& error, std::size_t cacheBytes);
// Writes the placement (and the head's CRC) into an existing file.
bool rewritePlacement(const std::string& path, const SwathStore& swath, std::string& error);

std::string swathFileName(int id);
// The id of a file name of the form "swath_<id>.gsw", or 0.
int swathIdFromFileName(const std::string& name);

}  // namespace AppSteward
