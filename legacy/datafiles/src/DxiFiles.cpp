// DXI files: a matrix of real32, one record per trace, on channel 717.
#include <algorithm>
#include <vector>

#include "DataMill/DataMill.h"
#include "DataState.h"

using namespace DataMill;
using Legacy::UnitFile;

namespace {

UnitFile* dxi()
{
    const DataState& s = state();
    return s.DXI_SAMPLES >= 1 && s.DXI_SAMPLES <= kMaxDxiSamples ? s.channels.get(kShared) : nullptr;
}

bool readDxiRecord(UnitFile& file, int32_t r, std::vector<float>& values)
{
    values.resize(static_cast<std::size_t>(state().DXI_SAMPLES));
    return file.read(r, values.data(), values.size() * 4);
}

// Mean of value(j) (or its square) over records first .. last; the outputs
// are left as they are for an empty range.
void mean(int32_t first, int32_t last, float* out, bool squares)
{
    UnitFile* file = dxi();
    if (!file || last < first)
        return;
    const std::size_t n = static_cast<std::size_t>(state().DXI_SAMPLES);
    std::vector<float> sum(n, 0.0f);
    std::vector<float> values;
    for (int32_t r = first; r <= last; ++r) {
        if (!readDxiRecord(*file, r, values))
            continue;
        for (std::size_t j = 0; j < n; ++j)
            sum[j] += squares ? values[j] * values[j] : values[j];
    }
    const float w = 1.0f / static_cast<float>(static_cast<int64_t>(last) - first + 1);
    for (std::size_t j = 0; j < n; ++j)
        out[j] = sum[j] * w;
}

}  // namespace

extern "C" {

void DXIOpen(const int32_t* n, const char* name, int32_t length)
{
    try {
        DataState& s = state();
        // More values than a record may hold: refused, nothing opened.
        if (*n < 1 || *n > kMaxDxiSamples)
            return;
        s.DXI_SAMPLES = *n;
        s.channels.open(kShared, PathOf(name, length), *n, UnitFile::Mode::CreateOrUpdate);
    } catch (...) {
    }
}

void DXIClose()
{
    state().channels.close(kShared);
}

void DXIRead(const int32_t* r, float* values)
{
    try {
        UnitFile* file = dxi();
        std::vector<float> record;
        if (file && readDxiRecord(*file, *r, record))
            std::copy(record.begin(), record.end(), values);
    } catch (...) {
    }
}

void DXIWrite(const int32_t* r, const float* values)
{
    try {
        if (UnitFile* file = dxi())
            file->write(*r, values, static_cast<std::size_t>(state().DXI_SAMPLES) * 4);
    } catch (...) {
    }
}

void DXIGetLayer(const int32_t* first, const int32_t* last, const int32_t* j1, const int32_t* j2, float* layer)
{
    try {
        UnitFile* file = dxi();
        const int32_t n = state().DXI_SAMPLES;
        if (!file || *last < *first || *j2 < *j1 || *j1 < 1 || *j2 > n)
            return;
        const float w = 1.0f / static_cast<float>(*j2 - *j1 + 1);
        std::vector<float> values;
        for (int32_t r = *first; r <= *last; ++r) {
            if (!readDxiRecord(*file, r, values))
                continue;
            float sum = 0.0f;
            for (int32_t j = *j1; j <= *j2; ++j)
                sum += w * values[static_cast<std::size_t>(j - 1)];
            layer[static_cast<int64_t>(r) - *first] = sum;
        }
    } catch (...) {
    }
}

void DXISetLayer(const int32_t* first, const int32_t* last, const int32_t* j, const float* layer)
{
    try {
        UnitFile* file = dxi();
        if (!file || *j < 1 || *j > state().DXI_SAMPLES || *first < 1)
            return;
        std::vector<float> values;
        for (int32_t r = *first; r <= *last; ++r) {
            if (!readDxiRecord(*file, r, values))
                continue;
            values[static_cast<std::size_t>(*j - 1)] = layer[r - 1];
            file->write(r, values.data(), values.size() * 4);
        }
    } catch (...) {
    }
}

void DXIMeanSweep(const int32_t* first, const int32_t* last, float* out)
{
    try {
        mean(*first, *last, out, false);
    } catch (...) {
    }
}

void DXIMeanPower(const int32_t* first, const int32_t* last, float* out)
{
    try {
        mean(*first, *last, out, true);
    } catch (...) {
    }
}

}  // extern "C"
