/*
 * Opens the current trace file by fixed-length records, locates its H record and decodes single
 * traces into volts. OpenTraceFile leaves the record index, the counts and the A/D offset in the
 * shared state, and the readers depend on these, so an open has to come first. ReadTrace reads the
 * file on each call for a trace in range, while ReadTraceValue goes through a cache of one trace.
 * LoadTraceFile and OpenFileSteps store the file name and read the header before they open the
 * file for traces.
 */
#include "TraceAccess.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "HeaderReader.h"
#include "LegacyShared/Permutation.h"
#include "LegacyShared/SampleCoding.h"
#include "SharedState.h"
#include "Text.h"

namespace TraceMath {

using Legacy::UnitFile;

namespace {

// True when samples are stored as 32-bit reals, false for 16-bit codes. It decides the byte size
// of a sample, so the version flag and the extension must be set before a record is read.
bool realSamples()
{
    const SharedState& s = state();
    return s.FILE_VERSIONED || s.FILE_EXT[0] == 'X';
}

// Reads the prefix and `count` samples of a record into prefix/out (volts);
// false when the record or the count is out of reach.
bool readRecord(int64_t record, int32_t count, unsigned char* prefix, float* out)
{
    const SharedState& s = state();
    const UnitFile* file = s.units.get(s.FILE_UNIT);
    if (!file || count < 0 || count > kMaxSamples)
        return false;
    const bool reals = realSamples();
    // A record is a 4-byte prefix followed by the samples: 512 samples take 2052 bytes as reals
    // and 1028 as codes.
    const std::size_t bytes = 4 + static_cast<std::size_t>(count) * (reals ? 4 : 2);
    std::vector<unsigned char> raw(bytes);
    if (!file->read(record, raw.data(), bytes))
        return false;
    std::memcpy(prefix, raw.data(), 4);
    if (reals) {
        if (count > 0)
            std::memcpy(out, raw.data() + 4, static_cast<std::size_t>(count) * 4);
    } else {
        for (int32_t j = 0; j < count; ++j) {
            int16_t code;
            std::memcpy(&code, raw.data() + 4 + 2 * j, 2);
            out[j] = Legacy::SampleCoding::toVolts(code, s.AD_OFFSET);
        }
    }
    return true;
}

// The header's count is held within 0..kMaxSamples, so arrays of that size cannot be overrun by
// it.
int32_t samplesPerTrace()
{
    return std::clamp(state().HEADER.N_SAMPLES, 0, kMaxSamples);
}

}  // namespace

// The state is zeroed at the first call. CACHED_TRACE = 0 then means an empty cache, since traces
// count from 1.
TraceAccessState& traceAccess()
{
    static TraceAccessState access {};
    return access;
}

void OpenTraceFile(const std::string& name)
{
    SharedState& s = state();
    HeaderRecord& h = s.HEADER;
    s.FILE_UNIT = kHeaderUnit;
    s.units.close(kHeaderUnit);
    // The record length of the file being opened, which need not be FILE_NAME.
    FindRecordLength(name);
    // The record length is handed on in 4-byte units: a REC_LEN of 2052 gives 513.
    const int64_t units = h.REC_LEN / 4;
    if (units < 1 || units * 4 > kMaxRecordLength)
        return;
    UnitFile* file = s.units.open(kHeaderUnit, name, units, UnitFile::Mode::ReadExisting);
    if (!file)
        return;
    std::vector<unsigned char> record(static_cast<std::size_t>(file->recordLength()));
    // Walks the records from the first until one starts with 'H', leaving REC_INDEX on it. A file
    // without such a record ends the loop through the failed read.
    s.REC_INDEX = 0;
    for (;;) {
        s.REC_INDEX += 1;
        if (!file->read(s.REC_INDEX, record.data(), record.size())) {
            s.units.close(kHeaderUnit);
            return;
        }
        if (record[0] == 'H')
            break;
    }
    // The fields below reach up to byte 47.
    if (record.size() < 48) {
        s.units.close(kHeaderUnit);
        return;
    }
    std::memcpy(&s.N_REC_SAMPLES, record.data() + 12, 4);
    std::memcpy(&h.N_SWEEPS, record.data() + 16, 4);
    std::memcpy(&h.N_SAMPLES, record.data() + 20, 4);
    s.AD_OFFSET = Legacy::SampleCoding::adOffsetFromWord(record.data() + 44);
    // A header without a sweep count has its traces counted, by reading full records until one
    // fails. REC_INDEX serves as the cursor and must be put back, because trace i is looked up at
    // REC_INDEX + i.
    if (h.N_SWEEPS == 0) {
        const int32_t header = s.REC_INDEX;
        std::vector<unsigned char> trace(record.size());
        while (file->read(static_cast<int64_t>(s.REC_INDEX) + 1, trace.data(), trace.size())) {
            s.REC_INDEX += 1;
            h.N_SWEEPS += 1;
        }
        s.REC_INDEX = header;
    }
    // A trace must fit its record, or its samples would be read from the next.
    const int64_t sampleBytes = realSamples() ? 4 : 2;
    const int64_t length = file->recordLength();
    // 512 real samples need 4 + 2048 = 2052 bytes. N_REC_SAMPLES is checked for 16-bit files only,
    // where ReadTraceValue decodes that many values.
    const bool fits = h.N_SAMPLES >= 0 && h.N_SAMPLES <= kMaxSamples && 4 + h.N_SAMPLES * sampleBytes <= length
        && (realSamples()
            || (s.N_REC_SAMPLES >= 0 && s.N_REC_SAMPLES <= kMaxSamples && 4 + s.N_REC_SAMPLES * 2 <= length));
    if (!fits || h.N_SWEEPS < 0) {
        s.units.close(kHeaderUnit);
        return;
    }
    // Without this, a trace number cached from the previous file would return that file's samples.
    traceAccess().CACHED_TRACE = 0;
}

void ReadTrace(int32_t i, float* buffer)
{
    SharedState& s = state();
    const int32_t n = samplesPerTrace();
    std::fill(buffer, buffer + n, 0.0f);
    if (i < 1 || i > s.HEADER.N_SWEEPS)
        return;
    unsigned char prefix[4];
    if (!readRecord(static_cast<int64_t>(s.REC_INDEX) + i, n, prefix, buffer)) {
        std::fill(buffer, buffer + n, 0.0f);
        return;
    }
    // A non-zero fourth prefix byte says the samples are stored permuted and selects the
    // permutation; zero means natural order.
    if (prefix[3] != 0) {
        s.SCRAMBLED = true;
        Legacy::UnscrambleTrace(prefix[3], n, buffer);
    }
}

// Returns one sample, both numbers counted from 1, and 0 when either is out of range. Reading
// along one trace costs a single file read, while alternating between traces reads the file each
// time.
float ReadTraceValue(int32_t trace, int32_t traceLimit, int32_t sample)
{
    SharedState& s = state();
    TraceAccessState& a = traceAccess();
    const int32_t n = samplesPerTrace();
    if (sample < 1 || sample > s.HEADER.N_SAMPLES || sample > kMaxSamples || trace < 1 || trace > traceLimit)
        return 0.0f;
    // The range test above has to come first: it keeps sample within the cache and rules out trace
    // 0, which marks an empty cache.
    if (trace == a.CACHED_TRACE)
        return a.cache[sample];
    // Integer records are decoded over N_REC_SAMPLES values; places past
    // them hold zeros, never an older trace's samples.
    const int32_t count = realSamples() ? n : std::clamp(s.N_REC_SAMPLES, 0, kMaxSamples);
    float decoded[kMaxSamples] = {};
    unsigned char prefix[4];
    if (!readRecord(static_cast<int64_t>(s.REC_INDEX) + trace, count, prefix, decoded))
        return 0.0f;
    // The cache is replaced only after a successful read, so a failure leaves the earlier trace
    // and its number together.
    std::memcpy(a.cachePrefix, prefix, 4);
    std::copy(decoded, decoded + kMaxSamples, a.cache + 1);
    a.CACHED_TRACE = trace;
    if (prefix[3] != 0) {
        s.SCRAMBLED = true;
        Legacy::UnscrambleTrace(prefix[3], n, a.cache + 1);
    }
    return a.cache[sample];
}

void CloseTraceFile()
{
    SharedState& s = state();
    s.units.close(s.FILE_UNIT);
}

// Interpolates the shift linearly between table entries and cuts it toward zero. With entries (10,
// 4) and (20, 9), t = 15 gives 6.5 and returns 6. Before the first sweep the shift is 0, and from
// the last one on it is the last entry's. A table of fewer than two entries shifts nothing.
int32_t AltitudeShift(int32_t t)
{
    const TraceAccessState& a = traceAccess();
    const int32_t N = a.ALT_COUNT;
    if (N < 2)
        return 0;
    int32_t shift = 0;
    for (int32_t k = 1; k <= N - 1; ++k) {
        if (a.ALT_SWEEP[k] <= t && t < a.ALT_SWEEP[k + 1]) {
            const double x = (static_cast<double>(t) - a.ALT_SWEEP[k]) / (static_cast<double>(a.ALT_SWEEP[k + 1]) - a.ALT_SWEEP[k]);
            shift = static_cast<int32_t>(std::trunc((1.0 - x) * a.ALT_SHIFT[k] + x * a.ALT_SHIFT[k + 1]));
        } else if (t >= a.ALT_SWEEP[N]) {
            shift = a.ALT_SHIFT[N];
        }
    }
    return shift;
}

void OpenFileSteps(const char* name, int32_t length)
{
    SharedState& s = state();
    s.units.close(s.FILE_UNIT);
    StoreText(s.FILE_NAME, kNameLength, name, length);
    const int32_t L = TrimmedLength(s.FILE_NAME, kNameLength);
    // The length test keeps the comparison from starting before the field. The match is
    // case-sensitive.
    s.FILE_IS_DT = L >= 3 && std::memcmp(s.FILE_NAME + L - 3, ".DT", 3) == 0;
    HeaderRecord scratch {};
    ReadHeader(scratch);
    s.units.close(s.FILE_UNIT);
    OpenTraceFile(CurrentFileName());
}

// Opens the file, copies its traces from the soil sample on, and closes it again.
void LoadTraceFile(const std::string& name, int32_t& nSweeps, int32_t& nSamples, float& xOffset, float& lCoord,
                   int32_t& soilSample, float* data, int64_t capacity)
{
    SharedState& s = state();
    s.units.close(s.FILE_UNIT);
    StoreText(s.FILE_NAME, kNameLength, name.data(), static_cast<int32_t>(name.size()));
    const int32_t L = TrimmedLength(s.FILE_NAME, kNameLength);
    s.FILE_IS_DT = L >= 3 && std::memcmp(s.FILE_NAME + L - 3, ".DT", 3) == 0;
    HeaderRecord rec {};
    ReadHeader(rec);
    s.units.close(s.FILE_UNIT);
    OpenTraceFile(CurrentFileName());
    if (!s.units.get(s.FILE_UNIT))
        return;
    const HeaderRecord& h = s.HEADER;
    nSweeps = h.N_SWEEPS;
    nSamples = h.N_SAMPLES;
    xOffset = rec.X_OFFSET;
    lCoord = rec.L_COORD;
    // At least sample 1: sample 0 lies before the trace.
    const double ratio = static_cast<double>(h.T_SOIL_SAMPLE) / h.Y_TIME_CELL;
    // Rounded, so 12.0 / 0.5 gives 24. A zero time cell makes the ratio infinite or NaN, which
    // falls back to 1.
    soilSample = std::isfinite(ratio) ? static_cast<int32_t>(std::clamp(std::round(ratio), 1.0, 1.0e9)) : 1;
    const int32_t n = samplesPerTrace();
    std::vector<float> v(static_cast<std::size_t>(n) + 1);
    for (int32_t i = 1; i <= h.N_SWEEPS; ++i) {
        ReadTrace(i, v.data() + 1);
        // Moves the soil sample to the start of the trace's row of n values. With n = 512 and
        // soilSample = 24, 489 values are written and the last 23 places of the row keep what the
        // caller had there.
        for (int32_t k = 1; k <= n - soilSample + 1; ++k) {
            const int64_t index = static_cast<int64_t>(i - 1) * n + (k - 1);
            if (index < capacity)
                data[index] = v[static_cast<std::size_t>(soilSample + k - 1)];
        }
    }
    CloseTraceFile();
}

}  // namespace TraceMath
