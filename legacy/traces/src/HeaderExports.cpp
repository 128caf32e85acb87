// Exports that name the trace file and hand out its header.
#include <algorithm>
#include <cstring>

#include "Guarded.h"
#include "HeaderReader.h"
#include "SharedState.h"
#include "TraceMath/TraceMath.h"

using namespace TraceMath;

namespace {

// Reads the header into a record that the caller's bytes were copied to, so
// that an unaligned caller's record is never addressed as a struct.
void readHeaderInto(void* out)
{
    HeaderRecord rec;
    std::memcpy(&rec, out, sizeof rec);
    ReadHeader(rec);
    std::memcpy(out, &rec, sizeof rec);
}

}  // namespace

extern "C" {

void SetFileName(const char* name, int32_t length)
{
    guarded([&] { SetCurrentFile(name, length); });
}

void ConnectToFile(const char* name, int32_t length)
{
    guarded([&] {
        SetCurrentFile(name, length);
        ReadHeader(state().CONN_HEADER);
    });
}

void GetHeader(void* rec)
{
    guarded([&] { readHeaderInto(rec); });
}

void GetHeader1(void* rec)
{
    guarded([&] {
        HeaderRecord copy {};
        ReadHeader(copy);
        HeaderRecord out;
        std::memcpy(&out, rec, sizeof out);
        const int32_t oneWay = out.ONE_WAY;
        const std::size_t from = offsetof(HeaderRecord, D_BISTATIC);
        const std::size_t to = offsetof(HeaderRecord, MARKER_STEP);
        std::memcpy(reinterpret_cast<char*>(&out) + from, reinterpret_cast<const char*>(&copy) + from, to - from);
        out.ONE_WAY = oneWay;
        std::memcpy(rec, &out, sizeof out);
    });
}

void GetPath(int32_t* idScan, int32_t* nSweeps, int32_t* nSamples, float* xCell, float* yCell, float* yTimeCell,
             float* tSoilSample, float* alongTrack, float* crossTrack)
{
    guarded([&] {
        HeaderRecord copy {};
        ReadHeader(copy);
        const SharedState& s = state();
        *idScan = copy.ID_SCAN;
        *nSweeps = copy.N_SWEEPS;
        *nSamples = copy.N_SAMPLES;
        *xCell = copy.X_CELL;
        *yCell = copy.Y_CELL;
        *yTimeCell = copy.Y_TIME_CELL;
        *tSoilSample = copy.T_SOIL_SAMPLE;
        *alongTrack = (s.ANT_TX_C2 + s.ANT_RX_C2) / 2.0f;
        *crossTrack = (s.ANT_TX_C1 + s.ANT_RX_C1) / 2.0f;
    });
}

void GetHeaderData(float* value, const char* key, int32_t length)
{
    guarded([&] {
        const HeaderRecord& h = state().CONN_HEADER;
        const struct {
            const char* keyword;
            float value;
        } table[] = {
            {"X_CELL", h.X_CELL},
            {"Y_CELL", h.Y_CELL},
            {"Y_TIME_CELL", h.Y_TIME_CELL},
            {"D_BISTATIC", h.D_BISTATIC},
            {"T_SOIL_SAMPLE", h.T_SOIL_SAMPLE},
            {"N_SWEEPS", static_cast<float>(h.N_SWEEPS)},
            {"N_SAMPLES", static_cast<float>(h.N_SAMPLES)},
            {"ID_TX", static_cast<float>(h.ID_TX)},
            {"ID_RX", static_cast<float>(h.ID_RX)},
            {"FREQ_TX", h.FREQ_TX},
            {"FREQ_RX", h.FREQ_RX},
        };
        for (const auto& entry : table) {
            const std::size_t n = std::strlen(entry.keyword);
            if (key && length >= 0 && static_cast<std::size_t>(length) >= n && std::memcmp(key, entry.keyword, n) == 0) {
                *value = entry.value;
                return;
            }
        }
    });
}

void GetComment(char* line, int32_t length)
{
    guarded([&] {
        SharedState& s = state();
        if (length < 0)
            return;
        s.commentCounter += 1;
        const std::size_t n = static_cast<std::size_t>(length);
        std::memset(line, ' ', n);
        if (s.commentCounter > s.N_COMMENTS || s.commentCounter > kMaxComments) {
            std::memcpy(line, "END", std::min<std::size_t>(3, n));
            s.commentCounter = 0;
            return;
        }
        std::memcpy(line, s.COMMENT[s.commentCounter], std::min<std::size_t>(kCommentLength, n));
    });
}

int32_t Marker2Sweep(const int32_t* k)
{
    return guarded(0, [&] {
        const SharedState& s = state();
        if (*k == 0)
            return s.N_SMARK;
        if (*k >= 1 && *k <= s.N_SMARK)
            return s.SMARK_SWEEP[*k];
        return 0;
    });
}

int32_t Marker2SweepKey(const int32_t* k, int32_t* key)
{
    return guarded(0, [&] {
        const SharedState& s = state();
        *key = 0;
        if (*k == 0)
            return s.N_SMARK;
        if (*k >= 1 && *k <= s.N_SMARK) {
            *key = s.SMARK_KEY[*k];
            return s.SMARK_SWEEP[*k];
        }
        return 0;
    });
}

int32_t PolarizationId()
{
    const char* codes[] = {"HH", "VV", "HV", "VH", "CP", "DL"};
    const SharedState& s = state();
    for (int32_t i = 0; i < 6; ++i)
        if (std::memcmp(s.POLARIZATION, codes[i], 2) == 0)
            return i + 1;
    return 0;
}

int32_t PathInverted()
{
    return state().PATH_INVERTED ? 1 : 0;
}

}  // extern "C"
