/*
 * Reads DT files: finds the record length, walks the leading records up to the header, then turns
 * trace records into volts. The exported loaders all start with OpenAndScan, which takes the path
 * from the shared data name, and then find trace t at record H + t. On success the file stays open
 * on kDtInput, and the loader closes it after its loop.
 */
#include "DtReader.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>
#include <vector>

#include "DataMill/DataMill.h"
#include "DataState.h"
#include "LegacyShared/FreeFormat.h"
#include "LegacyShared/Permutation.h"
#include "LegacyShared/SampleCoding.h"

using Legacy::UnitFile;

namespace DataMill {

// Sets rl in bytes, and leaves it alone when the file cannot be opened or its first word read.
// After a leading V the length is the second 4-byte word; otherwise it is inferred from the data.
void ProbeRecordLength(const std::string& name, int32_t& rl)
{
    DataState& s = state();
    UnitFile* probe = s.channels.open(kProbe, name, 1, UnitFile::Mode::ReadExisting);
    unsigned char first[8] = {};
    if (!probe || !probe->read(1, first, 4)) {
        s.channels.close(kProbe);
        return;
    }
    if (first[0] == 'V') {
        if (probe->read(2, first + 4, 4))
            std::memcpy(&rl, first + 4, 4);
        s.channels.close(kProbe);
        return;
    }
    probe = s.channels.open(kProbe, name, 512, UnitFile::Mode::ReadExisting);
    if (!probe)
        return;
    unsigned char b[2048] = {};
    const std::size_t got = probe->readUpTo(b, sizeof b);
    s.channels.close(kProbe);
    rl = 0;
    // The first 4-byte step whose last two bytes are zero is taken as the start of the second
    // record: a hit at offset 1028 gives 1028. Without a hit rl stays 0, which OpenAndScan
    // refuses.
    for (std::size_t off = 4; off <= 2044 && off + 3 < got; off += 4) {
        if (b[off + 2] == 0 && b[off + 3] == 0) {
            rl = static_cast<int32_t>(off);
            break;
        }
    }
}

UnitFile* OpenAndScan(DtHeader& header)
{
    DataState& s = state();
    const std::string name = DataName();
    int32_t rl = 0;
    ProbeRecordLength(name, rl);
    // Records are opened in 4-byte units, so 1028 bytes make 257.
    const int64_t units = rl / 4;
    if (units < 1 || units * 4 > 65536) {
        s.channels.close(kDtInput);
        return nullptr;
    }
    UnitFile* file = s.channels.open(kDtInput, name, units, UnitFile::Mode::ReadExisting);
    if (!file)
        return nullptr;
    std::vector<unsigned char> record(static_cast<std::size_t>(file->recordLength()));
    const auto body = [&record](std::size_t offset) {
        return std::string_view(reinterpret_cast<const char*>(record.data()) + offset, record.size() - offset);
    };
    // Ends at the H record or at the first failed read, so a file without H gives null. An FT
    // record counts only when it comes before H.
    for (int32_t r = 1;; ++r) {
        if (!file->read(r, record.data(), record.size())) {
            s.channels.close(kDtInput);
            return nullptr;
        }
        if (record[0] == 'F' && record[1] == 'T') {
            Legacy::FreeFormat::readReals(body(4), &header.soilTime, 1);
        } else if (record[0] == 'H') {
            // The fixed fields end at byte 47 and the text starts at 48; a shorter record would be
            // read past its end.
            if (record.size() < 48) {
                s.channels.close(kDtInput);
                return nullptr;
            }
            header.H = r;
            std::memcpy(&header.nTraces, record.data() + 16, 4);
            std::memcpy(&header.nSamples, record.data() + 20, 4);
            header.adOffset = Legacy::SampleCoding::adOffsetValue(record.data() + 44);
            Legacy::FreeFormat::readReals(body(48), header.reals, 10);
            return file;
        }
    }
}

// Leaves out untouched when it returns false. A record is a 4-byte tag, then n 16-bit codes: with
// an offset of 0, code 16384 becomes 5 V. A nonzero fourth tag byte is passed on, as signed, to
// reorder the volts in place.
bool LoadTrace(const UnitFile& file, const DtHeader& header, int32_t t, float* out)
{
    const int32_t n = header.nSamples;
    if (n < 0 || n > kMaxSamples || t < 1)
        return false;
    std::vector<unsigned char> raw(4 + 2 * static_cast<std::size_t>(n));
    if (!file.read(static_cast<int64_t>(header.H) + t, raw.data(), raw.size()))
        return false;
    for (int32_t i = 0; i < n; ++i) {
        int16_t c;
        std::memcpy(&c, raw.data() + 4 + 2 * i, 2);
        out[i] = static_cast<float>((static_cast<double>(c) - header.adOffset) * Q);
    }
    if (raw[3] != 0)
        Legacy::UnscrambleTrace(static_cast<signed char>(raw[3]), n, out);
    return true;
}

}  // namespace DataMill

using namespace DataMill;

extern "C" {

void LoadMarkersFromDT(char* markers, int32_t length)
{
    try {
        DtHeader header;
        UnitFile* file = OpenAndScan(header);
        if (!file)
            return;
        unsigned char tag[4];
        const int32_t n = std::min(header.nTraces, length);
        for (int32_t i = 1; i <= n; ++i) {
            if (!file->read(static_cast<int64_t>(header.H) + i, tag, 4))
                break;
            markers[i - 1] = static_cast<char>(tag[1]);
        }
        state().channels.close(kDtInput);
    } catch (...) {
    }
}

void LoadDataFromDT(const int32_t* first, const int32_t* last, float* samples)
{
    try {
        DtHeader header;
        UnitFile* file = OpenAndScan(header);
        if (!file)
            return;
        const int64_t n = header.nSamples;
        // Traces land at their absolute positions, so samples must reach last x n values even when
        // first is large. Starting below 1 would index before the array.
        for (int32_t t = std::max(*first, 1); t <= *last; ++t)
            LoadTrace(*file, header, t, samples + (t - 1) * n);
        state().channels.close(kDtInput);
    } catch (...) {
    }
}

void LoadDataDTFromZero(const int32_t* first, const int32_t* last, float* samples)
{
    try {
        DtHeader header;
        UnitFile* file = OpenAndScan(header);
        if (!file)
            return;
        const int32_t n = header.nSamples;
        if (n < 0 || n > kMaxSamples || *first < 1) {
            state().channels.close(kDtInput);
            return;
        }
        const double cell = static_cast<double>(header.reals[2]) / n;
        // With n = 512, reals[2] = 256 and a soil time of 10, cell is 0.5 and start is 21: w[20]
        // moves to block[0] and the last 20 positions become zero.
        const double start = std::trunc(header.soilTime / cell + 1.0);
        // A soil sample outside the trace keeps the trace unshifted or empty.
        const int32_t s = std::isfinite(start) ? static_cast<int32_t>(std::clamp(start, 1.0, n + 1.0)) : 1;
        std::vector<float> w(static_cast<std::size_t>(n));
        for (int32_t t = *first; t <= *last; ++t) {
            // A trace that cannot be read gives zeros, never the one before.
            if (!LoadTrace(*file, header, t, w.data()))
                std::fill(w.begin(), w.end(), 0.0f);
            float* block = samples + static_cast<int64_t>(t - *first) * n;
            for (int32_t j = 1; j <= n - s + 1; ++j)
                block[j - 1] = w[static_cast<std::size_t>(j + s - 2)];
            for (int32_t j = n - s + 2; j <= n; ++j)
                block[j - 1] = 0.0f;
        }
        state().channels.close(kDtInput);
    } catch (...) {
    }
}

}  // extern "C"
