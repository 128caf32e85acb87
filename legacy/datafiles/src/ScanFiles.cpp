// Scan files (1040-byte records; the caller owns the output's channel and
// record counter) and the byte records of "P.DAT".
#include <algorithm>
#include <cstring>
#include <vector>

#include "Conversions.h"
#include "DataMill/DataMill.h"
#include "DataState.h"
#include "LegacyShared/SampleCoding.h"
#include "RecordBuilder.h"

using namespace DataMill;
using Legacy::UnitFile;

namespace {

constexpr int64_t kScanUnits = 260;  // 1040 bytes
// Record length in 4-byte units, so a record is 4144 bytes; WriteBytes fills the first 1036 of
// them and leaves the rest zero.
constexpr int64_t kByteUnits = 1036;
constexpr std::size_t kByteCount = 1036;

// Length of the triple header in 4-byte words, the 16 + 2n bytes of a line record rounded down to
// whole words: n = 512 gives 260 words (1040 bytes), n = 9 gives 8 words (32 bytes, where a line
// takes 34).
int32_t scanHeaderWords(int32_t n)
{
    return n / 2 + 4;
}

// The lower bound keeps n - 2, the length of each byte run in a processed line, from going
// negative.
bool scanSamplesOk(int32_t n)
{
    return n >= 2 && n <= kMaxLineSamples;
}

// Reads line *record of the open input into raw, resized to 16 + 2n bytes. On a refused count, a
// missing file or a failed read it sets *record to 0, the only sign of failure the callers of the
// line readers get; their other outputs then stay as they were.
bool readScanLine(int32_t* record, std::vector<unsigned char>& raw)
{
    DataState& s = state();
    const UnitFile* file = s.channels.get(kScanInput);
    const int32_t n = s.SCAN_IN_SAMPLES;
    // A negative count is raised to 0 before the cast, since the buffer is sized ahead of the
    // range check.
    raw.assign(16 + 2 * static_cast<std::size_t>(std::max(n, 0)), 0);
    if (!file || !scanSamplesOk(n) || !file->read(*record, raw.data(), raw.size())) {
        *record = 0;
        return false;
    }
    return true;
}

// Copies bytes, so the offset needs no alignment. The caller must have read at least offset +
// sizeof(T) bytes; a successful readScanLine guarantees the 16 header bytes.
template <typename T>
void take(const std::vector<unsigned char>& raw, std::size_t offset, T* out)
{
    std::memcpy(out, raw.data() + offset, sizeof(T));
}

}  // namespace

extern "C" {

// Creates the file with its two leading records and leaves *counter at 2. The line writers
// increment before writing, so the first line lands in record 3. Returns 0 on success, 1 on any
// failure.
int32_t OpenOutFileScan(const int32_t* channel, const int32_t* n, int32_t* counter, const char* name, int32_t length)
{
    try {
        DataState& s = state();
        if (!scanSamplesOk(*n))
            return 1;
        UnitFile* file = s.channels.open(*channel, PathOf(name, length), kScanUnits, UnitFile::Mode::CreateTruncate);
        if (!file)
            return 1;
        std::vector<int32_t> words(static_cast<std::size_t>(scanHeaderWords(*n)), 0);
        words[0] = 100;
        words[1] = 1;
        *counter = 1;
        if (!file->write(1, words.data(), words.size() * 4))
            return 1;
        // Record 2 starts as an empty header: until WriteHeaderScan replaces it, ReadHeaderScan
        // finds a count of 0.
        std::fill(words.begin(), words.end(), 0);
        *counter = 2;
        return file->write(2, words.data(), words.size() * 4) ? 0 : 1;
    } catch (...) {
        return 1;
    }
}

// Rewrites record 2 in place without touching the line counter, so it may be called before or
// after the lines are written.
void WriteHeaderScan(const int32_t* channel, const int32_t* n, const void* /*unused*/, const int32_t* k,
                     const int32_t* a, const int32_t* b, const int32_t* c)
{
    try {
        UnitFile* file = state().channels.get(*channel);
        if (!file || !scanSamplesOk(*n))
            return;
        const int32_t w = scanHeaderWords(*n);
        std::vector<int32_t> words(static_cast<std::size_t>(w), 0);
        words[0] = *k;
        // One word holds the count and each triple takes three: n = 512 gives 260 words and room
        // for 86 triples, n = 2 gives 5 words and room for one. The count itself is stored
        // unclamped.
        const int32_t fit = std::clamp(*k, 0, (w - 1) / 3);
        for (int32_t i = 0; i < fit; ++i) {
            words[static_cast<std::size_t>(1 + 3 * i)] = a[i];
            words[static_cast<std::size_t>(2 + 3 * i)] = b[i];
            words[static_cast<std::size_t>(3 + 3 * i)] = c[i];
        }
        file->write(2, words.data(), words.size() * 4);
    } catch (...) {
    }
}

void WriteRawLineScan(const int32_t* channel, const int32_t* n, int32_t* counter, const int32_t* w1,
                      const int32_t* w2, const float* r3, const int32_t* w4, const float* samples)
{
    try {
        UnitFile* file = state().channels.get(*channel);
        if (!file || !scanSamplesOk(*n))
            return;
        // The empty tag leaves the first four bytes zero until the first word is put there.
        RecordBuilder r(16 + 2 * static_cast<std::size_t>(*n), "", 0);
        r.put<int32_t>(0, *w1);
        r.put<int32_t>(4, *w2);
        r.put<float>(8, *r3);
        r.put<int32_t>(12, *w4);
        for (int32_t i = 0; i < *n; ++i)
            r.put<int16_t>(16 + 2 * static_cast<std::size_t>(i), Legacy::SampleCoding::toCode(samples[i], Q, 0.0));
        *counter += 1;
        file->write(*counter, r.data(), r.size());
    } catch (...) {
    }
}

void WritePrcLineScan(const int32_t* channel, const int32_t* n, int32_t* counter, const int32_t* w1, int32_t* flag,
                      const float* r3, const int32_t* w4, const float* lo1, const float* hi1, const float* values1,
                      const float* lo2, const float* hi2, const float* values2, const float* values3)
{
    try {
        UnitFile* file = state().channels.get(*channel);
        if (!file || !scanSamplesOk(*n))
            return;
        // Two runs of m bytes and four closing bytes fill the space of n 16-bit codes, as 2(n - 2)
        // + 4 = 2n. For n = 512 the runs start at bytes 16 and 526 and the last four bytes at
        // 1036.
        const std::size_t m = static_cast<std::size_t>(*n - 2);
        RecordBuilder r(16 + 2 * static_cast<std::size_t>(*n), "", 0);
        r.put<int32_t>(0, *w1);
        r.put<int32_t>(4, 0);
        r.put<float>(8, *r3);
        r.put<int32_t>(12, *w4);
        for (std::size_t i = 0; i < m; ++i) {
            // bytes() has no bounds check, unlike put, so these offsets rely on m and the record
            // length coming from the same n.
            r.bytes()[16 + i] = ByteOf(values1[i], 0, *lo1, *hi1);
            r.bytes()[16 + m + i] = ByteOf(values2[i], 1, *lo2, *hi2);
        }
        for (std::size_t i = 0; i < 4; ++i)
            r.bytes()[16 + 2 * m + i] = ByteOf(values3[i], 0, 0.0f, 1.0f);
        *counter += 1;
        *flag = 0;
        file->write(*counter, r.data(), r.size());
    } catch (...) {
    }
}

void CloseOutFileScan(const int32_t* channel)
{
    state().channels.close(*channel);
}

int32_t OpenInFileScan(const int32_t* n, const char* name, int32_t length)
{
    try {
        DataState& s = state();
        // Stored even when refused below: the readers size their buffers from this value and check
        // it again, so a bad count makes them refuse too.
        s.SCAN_IN_SAMPLES = *n;
        if (!scanSamplesOk(*n))
            return 1;
        return s.channels.open(kScanInput, PathOf(name, length), kScanUnits, UnitFile::Mode::ReadExisting) ? 0 : 1;
    } catch (...) {
        return 1;
    }
}

// On failure every output keeps the caller's value. *k is the stored count and can exceed the
// triples copied, which stop at what the record holds.
void ReadHeaderScan(int32_t* k, int32_t* a, int32_t* b, int32_t* c)
{
    try {
        DataState& s = state();
        const UnitFile* file = s.channels.get(kScanInput);
        if (!file || !scanSamplesOk(s.SCAN_IN_SAMPLES))
            return;
        const int32_t w = scanHeaderWords(s.SCAN_IN_SAMPLES);
        std::vector<int32_t> words(static_cast<std::size_t>(w));
        if (!file->read(2, words.data(), words.size() * 4))
            return;
        *k = words[0];
        // Only the triples the record holds.
        const int32_t fit = std::clamp(words[0], 0, (w - 1) / 3);
        for (int32_t i = 1; i <= fit; ++i) {
            a[i - 1] = words[static_cast<std::size_t>(3 * i - 2)];
            b[i - 1] = words[static_cast<std::size_t>(3 * i - 1)];
            c[i - 1] = words[static_cast<std::size_t>(3 * i)];
        }
    } catch (...) {
    }
}

// Hands out the n codes unscaled; the word at byte 12 is not returned.
void ReadLineScan(int32_t* record, int32_t* w1, float* r3, int32_t* w2, int16_t* codes)
{
    try {
        std::vector<unsigned char> raw;
        if (!readScanLine(record, raw))
            return;
        take(raw, 0, w1);
        take(raw, 4, w2);
        take(raw, 8, r3);
        std::memcpy(codes, raw.data() + 16, raw.size() - 16);
    } catch (...) {
    }
}

void ReadAndCovertLineScan(int32_t* record, int32_t* w1, int32_t* w2, float* r3, int32_t* w4, float* samples)
{
    try {
        std::vector<unsigned char> raw;
        if (!readScanLine(record, raw))
            return;
        take(raw, 0, w1);
        take(raw, 4, w2);
        take(raw, 8, r3);
        take(raw, 12, w4);
        // The bound yields exactly n samples, because raw is 16 + 2n bytes long.
        for (std::size_t i = 0; 16 + 2 * i < raw.size(); ++i) {
            int16_t code;
            std::memcpy(&code, raw.data() + 16 + 2 * i, 2);
            samples[i] = static_cast<float>(code * Q);
        }
    } catch (...) {
    }
}

void ReadPrcLineScan(int32_t* record, int32_t* w1, int32_t* w2, float* r3, int32_t* w4, unsigned char* A,
                     unsigned char* B, unsigned char* C)
{
    try {
        std::vector<unsigned char> raw;
        if (!readScanLine(record, raw))
            return;
        take(raw, 0, w1);
        take(raw, 4, w2);
        take(raw, 8, r3);
        take(raw, 12, w4);
        // A successful readScanLine has already ensured a count of at least 2, so this cannot
        // wrap; A and B each need room for n - 2 bytes and C for 4.
        const std::size_t m = static_cast<std::size_t>(state().SCAN_IN_SAMPLES - 2);
        std::memcpy(A, raw.data() + 16, m);
        std::memcpy(B, raw.data() + 16 + m, m);
        std::memcpy(C, raw.data() + 16 + 2 * m, 4);
    } catch (...) {
    }
}

void CloseInFileScan()
{
    state().channels.close(kScanInput);
}

// Takes exactly 1036 bytes from the caller and appends them as one record. If opening fails the
// record count stays 0, so the next call tries to create the file again.
void WriteBytes(const unsigned char* bytes)
{
    try {
        DataState& s = state();
        // The process writes the file from its first record: an older file is emptied.
        if (s.BYTES_RECORD == 0
            && !s.channels.open(kByteRecords, "P.DAT", kByteUnits, UnitFile::Mode::CreateTruncate))
            return;
        UnitFile* file = s.channels.get(kByteRecords);
        if (!file)
            return;
        std::vector<unsigned char> record(static_cast<std::size_t>(kByteUnits * 4), 0);
        std::memcpy(record.data(), bytes, kByteCount);
        s.BYTES_RECORD += 1;
        file->write(s.BYTES_RECORD, record.data(), record.size());
    } catch (...) {
    }
}

}  // extern "C"
