// HD3 line files (1056-byte records) and HD3 data files (DATA_NAME).
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "DataMill/DataMill.h"
#include "DataState.h"
#include "LegacyShared/SampleCoding.h"
#include "RecordBuilder.h"

using namespace DataMill;
using Legacy::UnitFile;

namespace {

constexpr int64_t kLineUnits = 264;  // 1056 bytes
constexpr std::size_t kLineBytes = 1056;

int32_t hd3HeaderWords(int32_t n)
{
    return n / 2 + 8;
}

bool lineSamplesOk(int32_t n)
{
    return n >= 0 && n <= kMaxLineSamples;
}

// Trunc(v / Q), limited to -32767 .. 32767 (beyond +-10 V a code would wrap).
int16_t truncatedCode(float v)
{
    const double c = std::trunc(static_cast<double>(v) / Q);
    if (!(c > -32767.0))
        return std::isnan(c) ? 0 : -32767;
    return static_cast<int16_t>(std::min(c, 32767.0));
}

bool readLine(int32_t* record, int32_t words[8], std::vector<int16_t>& codes)
{
    DataState& s = state();
    const UnitFile* file = s.channels.get(kHd3LineInput);
    const int32_t n = s.HD3_IN_SAMPLES;
    unsigned char raw[kLineBytes];
    if (!file || !lineSamplesOk(n) || !file->read(*record, raw, 32 + 2 * static_cast<std::size_t>(n))) {
        *record = 0;
        return false;
    }
    std::memcpy(words, raw, 32);
    codes.resize(static_cast<std::size_t>(n));
    if (n > 0)  // an empty vector's data() may be null, which memcpy may not take
        std::memcpy(codes.data(), raw + 32, codes.size() * 2);
    return true;
}

void lineOutputs(const int32_t w[8], int32_t* w2, int32_t* w3, int32_t* w4, int32_t* w6, float* r7, float* r8)
{
    *w2 = w[1];
    *w3 = w[2];
    *w4 = w[3];
    *w6 = w[5];
    std::memcpy(r7, &w[6], 4);
    std::memcpy(r8, &w[7], 4);
}

int32_t openLineOutput(const int32_t* n, const char* name, int32_t length, bool withHeader)
{
    DataState& s = state();
    if (!lineSamplesOk(*n))
        return 1;
    s.setHd3LineSamples(*n);
    s.OUT_CHANNEL = kHd3LineOutput;
    s.OUT_RECORD = 0;
    UnitFile* file = s.channels.open(kHd3LineOutput, PathOf(name, length), kLineUnits, UnitFile::Mode::CreateTruncate);
    if (!file)
        return 1;
    if (!withHeader)
        return 0;
    std::vector<int32_t> words(static_cast<std::size_t>(hd3HeaderWords(*n)), 0);
    words[0] = 100;
    words[1] = 1;
    s.OUT_RECORD = 1;
    if (!file->write(1, words.data(), words.size() * 4))
        return 1;
    std::fill(words.begin(), words.end(), 0);
    s.OUT_RECORD = 2;
    return file->write(2, words.data(), words.size() * 4) ? 0 : 1;
}

}  // namespace

extern "C" {

int32_t OpenFileHD3(const int32_t* n, const char* name, int32_t length)
{
    try {
        return openLineOutput(n, name, length, true);
    } catch (...) {
        return 1;
    }
}

int32_t OpenFileHD3Old(const int32_t* n, const char* name, int32_t length)
{
    try {
        return openLineOutput(n, name, length, false);
    } catch (...) {
        return 1;
    }
}

void WriteHeaderHD3(const int32_t* k, const int32_t* a, const int32_t* b, const int32_t* c)
{
    try {
        DataState& s = state();
        UnitFile* file = s.channels.get(kHd3LineOutput);
        const int32_t w = hd3HeaderWords(s.hd3LineSamples());
        if (!file || !lineSamplesOk(s.hd3LineSamples()))
            return;
        std::vector<int32_t> words(static_cast<std::size_t>(w), 0);
        words[0] = *k;
        // Only the triples that fit the record are taken.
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

void WriteLineHD3(const int32_t* w1, const int32_t* w2, const int32_t* w3, const int32_t* w4, const int32_t* w5,
                  const int32_t* w6, const float* r7, const float* r8, const float* samples)
{
    try {
        DataState& s = state();
        UnitFile* file = s.channels.get(kHd3LineOutput);
        const int32_t n = s.hd3LineSamples();
        if (!file || !lineSamplesOk(n))
            return;
        s.OUT_RECORD += 1;
        RecordBuilder r(32 + 2 * static_cast<std::size_t>(n), "", 0);
        const int32_t words[6] = {*w1, *w2, *w3, *w4, *w5, *w6};
        r.putBytes(0, words, 24);
        r.put<float>(24, *r7);
        r.put<float>(28, *r8);
        for (int32_t i = 0; i < n; ++i)
            r.put<int16_t>(32 + 2 * static_cast<std::size_t>(i), Legacy::SampleCoding::toCode(samples[i], Q, 0.0));
        file->write(s.OUT_RECORD, r.data(), r.size());
    } catch (...) {
    }
}

void CloseFileHD3()
{
    state().channels.close(kHd3LineOutput);
}

int32_t OpenInFileHD3(const int32_t* n, const char* name, int32_t length)
{
    try {
        DataState& s = state();
        s.HD3_IN_SAMPLES = *n;
        if (!lineSamplesOk(*n))
            return 1;
        return s.channels.open(kHd3LineInput, PathOf(name, length), kLineUnits, UnitFile::Mode::ReadExisting) ? 0 : 1;
    } catch (...) {
        return 1;
    }
}

void ReadHeaderHD3(int32_t* version, int32_t* count, int32_t* words)
{
    try {
        DataState& s = state();
        const UnitFile* file = s.channels.get(kHd3LineInput);
        const int32_t n = s.HD3_IN_SAMPLES;
        const int32_t w = hd3HeaderWords(n);
        std::vector<int32_t> record(static_cast<std::size_t>(std::max(w, 2)));
        if (!file || !lineSamplesOk(n) || !file->read(1, record.data(), record.size() * 4)) {
            *count = 0;
            return;
        }
        *version = record[0];
        *count = record[1];
        std::copy(record.begin() + 2, record.end(), words);
        if (*version < 100) {
            *count = 0;
            return;
        }
        for (int32_t j = 1; j <= *count; ++j) {
            if (!file->read(1 + j, record.data(), static_cast<std::size_t>(w) * 4)) {
                *count = 0;
                return;
            }
            std::copy(record.begin(), record.begin() + w, words + static_cast<int64_t>(j - 1) * w);
        }
    } catch (...) {
    }
}

void ReadLineHD3(int32_t* record, int32_t* w2, int32_t* w3, int32_t* w4, int32_t* w6, float* r7, float* r8,
                 float* samples)
{
    try {
        int32_t w[8];
        std::vector<int16_t> codes;
        if (!readLine(record, w, codes))
            return;
        lineOutputs(w, w2, w3, w4, w6, r7, r8);
        for (std::size_t i = 0; i < codes.size(); ++i)
            samples[i] = static_cast<float>(codes[i] * Q);
    } catch (...) {
    }
}

void ReadRecordHD3(int32_t* record, int32_t* w2, int32_t* w3, int32_t* w4, int32_t* w6, float* r7, float* r8,
                   int16_t* codes)
{
    try {
        int32_t w[8];
        std::vector<int16_t> line;
        if (!readLine(record, w, line))
            return;
        lineOutputs(w, w2, w3, w4, w6, r7, r8);
        std::copy(line.begin(), line.end(), codes);
    } catch (...) {
    }
}

void CloseInFileHD3()
{
    state().channels.close(kHd3LineInput);
}

void WriteDataHD3File(const int32_t* nTraces, const int32_t* nSamples, const float* samples)
{
    try {
        DataState& s = state();
        const int32_t n = *nSamples;
        if (n < 2 || n > kMaxSamples || n % 2 != 0 || *nTraces < 0)
            return;
        const int32_t half = n / 2;
        UnitFile* file = s.channels.open(kShared, DataName(), half, UnitFile::Mode::CreateTruncate);
        if (!file)
            return;
        std::vector<int32_t> first(static_cast<std::size_t>(half), 0);
        first[0] = 1;
        if (half > 1)
            first[1] = *nTraces;
        if (half > 2)
            first[2] = n;
        first[static_cast<std::size_t>(half - 1)] = static_cast<int32_t>(static_cast<int64_t>(*nTraces) * n);
        bool ok = file->write(1, first.data(), first.size() * 4);
        std::vector<int16_t> codes(static_cast<std::size_t>(n));
        for (int32_t t = 1; ok && t <= *nTraces; ++t) {
            for (int32_t i = 0; i < n; ++i)
                codes[static_cast<std::size_t>(i)] = truncatedCode(samples[static_cast<int64_t>(t - 1) * n + i]);
            ok = file->write(t + 1, codes.data(), codes.size() * 2);
        }
        s.channels.close(kShared);
    } catch (...) {
    }
}

void LoadFromHD3File(const int32_t* nTraces, const int32_t* nSamples, float* samples)
{
    try {
        DataState& s = state();
        const int32_t n = *nSamples;
        if (n < 2 || n > kMaxSamples)
            return;
        UnitFile* file = s.channels.open(kShared, DataName(), n / 2, UnitFile::Mode::ReadExisting);
        if (!file)
            return;
        std::vector<int16_t> codes(static_cast<std::size_t>(n));
        for (int32_t t = 1; t <= *nTraces; ++t) {
            if (!file->read(t + 1, codes.data(), codes.size() * 2))
                break;
            for (int32_t i = 0; i < n; ++i)
                samples[static_cast<int64_t>(t - 1) * n + i] = static_cast<float>(codes[static_cast<std::size_t>(i)] * Q);
        }
        s.channels.close(kShared);
    } catch (...) {
    }
}

}  // extern "C"
