// Grid files of 4-byte records (written by WriteGrid3D): the header reader
// GetHeaderG3D and the block reader GetDataFromFileG3D. Tag records are
// compared as whole words; a tag that is not known has no value record.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "Guarded.h"
#include "HeaderRecord.h"
#include "SharedState.h"
#include "Text.h"
#include "TraceMath/TraceMath.h"

using namespace TraceMath;
using Legacy::UnitFile;

namespace {

constexpr int32_t kGridHeaderUnit = 141;
constexpr int32_t kGridDataUnit = 150;

// G3D_FILE_NAME: the grid file of GetDataFromFileG3D, blank at load.
char* gridFileName()
{
    static char name[kNameLength] = {};
    static bool blank = [] {
        std::memset(name, ' ', kNameLength);
        return true;
    }();
    (void)blank;
    return name;
}

enum class GridTag { Real, Integer, None };

GridTag gridTagKind(const char* tag)
{
    static const char* reals[] = {"HDIR", "HXOF", "HXCL", "HYTC"};
    static const char* integers[] = {"HNCX", "HNCY", "HIYO"};
    for (const char* t : reals)
        if (std::memcmp(tag, t, 4) == 0)
            return GridTag::Real;
    for (const char* t : integers)
        if (std::memcmp(tag, t, 4) == 0)
            return GridTag::Integer;
    return GridTag::None;
}

}  // namespace

extern "C" {

void GetHeaderG3D(void* out)
{
    guarded([&] {
        SharedState& s = state();
        HeaderRecord rec;
        std::memcpy(&rec, out, sizeof rec);
        s.FILE_UNIT = kGridHeaderUnit;
        UnitFile* file = s.units.open(kGridHeaderUnit, CurrentFileName(), 1, UnitFile::Mode::ReadExisting);
        if (!file)
            return;
        s.REC_INDEX = 0;
        char tag[4] = {' ', ' ', ' ', ' '};
        bool complete = false;
        while (true) {
            s.REC_INDEX += 1;
            if (!file->read(s.REC_INDEX, tag, 4))
                break;
            if (tag[0] == 'D') {
                complete = true;
                break;
            }
            if (gridTagKind(tag) == GridTag::None)
                continue;
            s.REC_INDEX += 1;
            unsigned char value[4];
            if (!file->read(s.REC_INDEX, value, 4))
                break;
            float real;
            int32_t integer;
            std::memcpy(&real, value, 4);
            std::memcpy(&integer, value, 4);
            if (std::memcmp(tag, "HDIR", 4) == 0)
                rec.L_COORD = real;
            else if (std::memcmp(tag, "HNCX", 4) == 0)
                rec.N_SWEEPS = integer;
            else if (std::memcmp(tag, "HXOF", 4) == 0)
                rec.X_OFFSET = real;
            else if (std::memcmp(tag, "HXCL", 4) == 0)
                rec.X_CELL = real;
            else if (std::memcmp(tag, "HNCY", 4) == 0)
                rec.N_SAMPLES = integer;
            else if (std::memcmp(tag, "HYTC", 4) == 0)
                rec.Y_TIME_CELL = real;
            else if (std::memcmp(tag, "HIYO", 4) == 0) {
                s.INDEX_Y_OFFSET = integer;
                rec.T_SOIL_SAMPLE = static_cast<float>(integer) * rec.Y_TIME_CELL;
            }
        }
        if (complete) {
            s.REC_INDEX = 0;
            s.units.close(kGridHeaderUnit);
        }
        std::memcpy(out, &rec, sizeof rec);
    });
}

void SetFileNameG3D(const char* name, int32_t length)
{
    guarded([&] { StoreText(gridFileName(), kNameLength, name, length); });
}

void GetDataFromFileG3D(const int32_t* /*firstTrace*/, const int32_t* traceCount, const int32_t* /*traceStep*/,
                        const int32_t* /*firstSample*/, const int32_t* sampleCount, const int32_t* /*sampleStep*/,
                        float* rms, const int32_t* n, float* data)
{
    guarded([&] {
        SharedState& s = state();
        UnitFile* file = s.units.open(kGridDataUnit, FieldText(gridFileName(), kNameLength), 1, UnitFile::Mode::ReadExisting);
        if (!file)
            return;
        const auto done = [&s] { s.units.close(kGridDataUnit); };
        int64_t record = 0;
        int32_t ncy = 0;
        char tag[4];
        while (true) {
            record += 1;
            if (!file->read(record, tag, 4))
                return done();
            if (tag[0] == 'D')
                break;
            if (gridTagKind(tag) == GridTag::None)
                continue;
            record += 1;
            int32_t value;
            if (!file->read(record, &value, 4))
                return done();
            if (std::memcmp(tag, "HNCY", 4) == 0)
                ncy = value;
        }
        const int64_t D = record;
        const int64_t count = std::max(*n, 0);
        std::fill(data, data + count, 0.0f);
        double sum = 0.0;
        *rms = 0.0f;
        const int64_t traces = std::max(*traceCount, 0);
        const int64_t samples = std::max(*sampleCount, 0);
        // Positions past n are neither read nor stored, only counted.
        int64_t k = 1;
        for (int64_t t = 1; t <= traces && k <= count; ++t) {
            for (int64_t j = 1; j <= samples && k <= count; ++j, ++k) {
                float v;
                if (!file->read(D + (t - 1) * ncy + j, &v, 4)) {
                    *rms = static_cast<float>(sum);
                    return done();
                }
                data[k - 1] = v;
                sum += static_cast<double>(v) * v;
            }
        }
        const double visited = static_cast<double>(traces) * static_cast<double>(samples);
        *rms = static_cast<float>(std::sqrt(sum / std::max(visited, 1.0)));
        done();
    });
}

}  // extern "C"
