#include "OutputFile.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "LegacyShared/FreeFormat.h"
#include "LegacyShared/Permutation.h"
#include "LegacyShared/SampleCoding.h"
#include "RunSettings.h"
#include "SharedState.h"
#include "TraceAccess.h"

namespace TraceMath {

namespace FF = Legacy::FreeFormat;
using Legacy::UnitFile;

namespace {

// Status of a failed open or write.
constexpr int32_t kFailed = 1;
// Volts per count as the writer scales samples.
constexpr double kWriteVoltsPerCount = 0.000305176;

// One header record under construction: tag, binary words and text, then
// written whole. Content that would run past the record fails the write.
class OutRecord {
public:
    explicit OutRecord(int32_t length, const char* tag, char fill = ' ')
        : bytes_(static_cast<std::size_t>(std::max(length, 0)), static_cast<unsigned char>(fill))
    {
        if (bytes_.size() < 4) {
            fits_ = false;
            return;
        }
        std::memset(bytes_.data(), 0, 4);
        std::memcpy(bytes_.data(), tag, std::min<std::size_t>(std::strlen(tag), 4));
    }
    void int32At(std::size_t offset, int32_t value) { put(offset, &value, 4); }
    void text(std::size_t offset, const std::string& s) { put(offset, s.data(), s.size()); }
    bool fits() const { return fits_; }
    const unsigned char* data() const { return bytes_.data(); }
    std::size_t size() const { return bytes_.size(); }

private:
    void put(std::size_t offset, const void* data, std::size_t n)
    {
        if (offset + n > bytes_.size()) {
            fits_ = false;
            return;
        }
        std::memcpy(bytes_.data() + offset, data, n);
    }
    std::vector<unsigned char> bytes_;
    bool fits_ = true;
};

int32_t factor(int32_t& f)
{
    // 0 (and a negative factor) compresses nothing.
    if (f < 1)
        f = 1;
    return f;
}

}  // namespace

float AntennaMidpoint()
{
    const SharedState& s = state();
    const bool atr = s.ANT_FROM_ATR;
    const Antenna& tx = antennaAt(s.TX_ANT, atr ? 1 : s.HEADER.ID_TX);
    const Antenna& rx = antennaAt(s.RX_ANT, atr ? 1 : s.HEADER.ID_RX);
    return (tx.C2 + rx.C2) * 0.5f;
}

namespace {

std::string antennaGroups(const Antenna* table, int32_t first, int32_t count)
{
    std::string text;
    for (int32_t k = first; k < first + count; ++k) {
        const Antenna& a = antennaAt(table, k);
        text += FF::fixedReal16(a.C1) + FF::fixedReal16(a.C2) + FF::fixedReal16(a.ANGLE) + FF::fixedInteger5(a.FREQ);
    }
    return text;
}

OutRecord mainHeader(int32_t nTraces, int32_t nSamples)
{
    const SharedState& s = state();
    const HeaderRecord& h = s.HEADER;
    const RunSettings& r = runSettings();
    OutRecord rec(s.OUT_REC_LEN / 4 * 4, "H00");
    const int32_t words[11] = {s.OUT_REC_LEN, nTraces, nSamples, nTraces, nSamples, -1, 1, 1, -1, -1, s.AD_OFFSET};
    for (int i = 0; i < 11; ++i)
        rec.int32At(4 + 4 * static_cast<std::size_t>(i), words[i]);
    // The reader takes the first real as a frequency in Hz.
    const float reals[10] = {h.FREQ_TX * 1.0e6f, h.PROP_VEL, h.RANGE, s.HREAL4, s.HREAL5, s.HREAL6,
                             static_cast<float>(r.COMPRESS_X) * h.X_CELL, static_cast<float>(r.COMPRESS_X) * h.X_CELL,
                             static_cast<float>(r.COMPRESS_X) * h.X_CELL, static_cast<float>(r.COMPRESS_Y) * h.Y_CELL};
    std::string text;
    for (float v : reals)
        text += FF::fixedReal16(v);
    rec.text(48, text);
    return rec;
}

OutRecord positionRecord(float xOffset)
{
    OutRecord rec(state().OUT_REC_LEN / 4 * 4, "FX");
    rec.text(4, FF::real(xOffset));
    return rec;
}

// The output's records in bytes: OUT_REC_LEN in whole 4-byte units, as
// the file is opened.
int32_t recordBytes()
{
    return state().OUT_REC_LEN / 4 * 4;
}

UnitFile* outputFile()
{
    return state().units.get(output().OUT_UNIT);
}

bool writeRecord(int64_t number, const OutRecord& rec)
{
    UnitFile* file = outputFile();
    return file && rec.fits() && file->write(number, rec.data(), rec.size());
}

}  // namespace

OutputState& output()
{
    static OutputState out {};
    return out;
}

int32_t CreateOutputFile(const std::string& name)
{
    SharedState& s = state();
    const HeaderRecord& h = s.HEADER;
    RunSettings& r = runSettings();
    OutputState& o = output();
    o.OUT_UNIT = kOutputUnit;
    o.name = name;
    factor(r.COMPRESS_X);
    factor(r.COMPRESS_Y);
    if (r.COMPRESS_Y > 1)
        s.OUT_REC_LEN = static_cast<int32_t>(4LL * h.N_SAMPLES / r.COMPRESS_Y + 4);
    const int64_t units = s.OUT_REC_LEN / 4;
    if (units < 1 || units * 4 > kMaxRecordLength
        || !s.units.open(kOutputUnit, name, units, UnitFile::Mode::CreateTruncate))
        return kFailed;

    o.OUT_REC_INDEX = 0;
    const auto emit = [&o](const OutRecord& rec) {
        o.OUT_REC_INDEX += 1;
        return writeRecord(o.OUT_REC_INDEX, rec);
    };
    const float mid = AntennaMidpoint();
    const int32_t len = recordBytes();

    OutRecord version(len, "V0", '\0');
    version.int32At(4, s.OUT_REC_LEN);
    if (!emit(version) || !emit(positionRecord(h.X_OFFSET - mid)))
        return kFailed;
    for (int32_t m = 1; m <= std::min(h.N_MARKERS, kMaxMarkers); ++m) {
        OutRecord rec(len, "FM");
        rec.int32At(4, h.MARKER_SWEEP[m]);
        rec.text(8, FF::real(h.MARKER_POS[m] - mid));
        if (!emit(rec))
            return kFailed;
    }
    for (int32_t k = 1; k <= std::min(s.N_SMARK, kMaxMarkers); ++k) {
        OutRecord rec(len, "FS");
        rec.int32At(4, s.SMARK_SWEEP[k]);
        if (!emit(rec))
            return kFailed;
    }
    const auto textRecord = [len](const char* tag, const std::string& text) {
        OutRecord rec(len, tag);
        rec.text(4, text);
        return rec;
    };
    if (!emit(textRecord("FQ", FF::real(h.MARKER_STEP))) || !emit(textRecord("FC", FF::real(0.000305176f)))
        || !emit(textRecord("FT", FF::real(h.T_SOIL_SAMPLE))))
        return kFailed;
    for (int32_t k = 1; k <= std::min(s.N_COMMENTS, kMaxComments); ++k)
        if (!emit(textRecord("FO", " " + std::string(s.COMMENT[k], kCommentLength))))
            return kFailed;
    if (!emit(textRecord("GI", FF::integer(h.ID_SWAT))) || !emit(OutRecord(len, "AA")))
        return kFailed;
    OutRecord ac(len, "AC1");
    const int32_t acWords[5] = {s.N_TX, s.ID_TX_COPY, s.N_RX, s.ID_RX_COPY, s.ID_SCAN};
    for (int i = 0; i < 5; ++i)
        ac.int32At(4 + 4 * static_cast<std::size_t>(i), acWords[i]);
    if (!emit(ac))
        return kFailed;
    OutRecord am(len, "AM0");
    am.text(4, std::string(1, s.DIRECTION ? s.DIRECTION : ' '));
    am.text(5, FF::real(s.L_COORD_COPY) + FF::real(s.T_COORD_COPY));
    if (!emit(am))
        return kFailed;
    if (s.ANT_FROM_ATR) {
        if (!emit(textRecord("ATR", antennaGroups(s.TX_ANT, 1, 1) + antennaGroups(s.RX_ANT, 1, 1))))
            return kFailed;
    } else {
        if (!emit(textRecord("ATX", antennaGroups(s.TX_ANT, 1, std::clamp(s.N_TX, 0, kMaxAntennas))))
            || !emit(textRecord("ARX", antennaGroups(s.RX_ANT, 1, std::clamp(s.N_RX, 0, kMaxAntennas)))))
            return kFailed;
    }
    OutRecord knee(len, "FN");
    knee.int32At(4, r.GAIN_KNEE);
    if (!emit(knee) || !emit(mainHeader(h.N_SWEEPS / r.COMPRESS_X, h.N_SAMPLES / r.COMPRESS_Y)))
        return kFailed;
    return 0;
}

int32_t RecreateOutputFile()
{
    state().units.close(kOutputUnit);
    const std::string name = output().name;
    return name.empty() ? kFailed : CreateOutputFile(name);
}

void WriteTrace(int32_t i, float* samples)
{
    SharedState& s = state();
    RunSettings& r = runSettings();
    const OutputState& o = output();
    factor(r.COMPRESS_X);
    factor(r.COMPRESS_Y);
    const int32_t n = std::clamp(s.HEADER.N_SAMPLES / r.COMPRESS_Y, 0, kMaxSamples);
    unsigned char prefix[4] = {'R', 0, 0, 0};
    if (s.SCRAMBLED) {
        int32_t key = 0;
        Legacy::ScrambleTrace(key, n, samples);
        prefix[3] = static_cast<unsigned char>(key);
    }
    const bool integers = !s.FILE_VERSIONED && s.OUT_EXT[0] != 'X';
    // The whole record is written (zeros past the samples), so the file
    // ends on a record boundary and counting its records finds every trace.
    const std::size_t used = 4 + static_cast<std::size_t>(n) * (integers ? 2 : 4);
    UnitFile* file = outputFile();
    if (!file || i < 1 || used > static_cast<std::size_t>(file->recordLength()))
        return;
    std::vector<unsigned char> record(static_cast<std::size_t>(file->recordLength()), 0);
    std::memcpy(record.data(), prefix, 4);
    for (int32_t j = 0; j < n; ++j) {
        if (integers) {
            const int16_t code = Legacy::SampleCoding::toCode(samples[j], kWriteVoltsPerCount, s.AD_OFFSET);
            std::memcpy(record.data() + 4 + 2 * j, &code, 2);
        } else {
            std::memcpy(record.data() + 4 + 4 * j, &samples[j], 4);
        }
    }
    file->write(static_cast<int64_t>(o.OUT_REC_INDEX) + i, record.data(), record.size());
}

bool RewritePosition(float xOffset)
{
    // The position record is always the second.
    return writeRecord(2, positionRecord(xOffset));
}

bool RewriteMainHeader(int32_t nTraces, int32_t nSamples)
{
    return writeRecord(output().OUT_REC_INDEX, mainHeader(nTraces, nSamples));
}

namespace {

int32_t soilIndex()
{
    const HeaderRecord& h = state().HEADER;
    const double ratio = static_cast<double>(h.T_SOIL_SAMPLE) / h.Y_TIME_CELL;
    const double nearest = std::isfinite(ratio) ? std::round(ratio) : 1.0;
    return static_cast<int32_t>(std::clamp(nearest, 1.0, 2.0e9));
}

float directionCoordinate()
{
    const SharedState& s = state();
    return s.DIRECTION == 'L' ? s.L_COORD_COPY : s.T_COORD_COPY;
}

template <typename T>
void append(std::vector<unsigned char>& out, T value)
{
    const std::size_t at = out.size();
    out.resize(at + 4);
    std::memcpy(out.data() + at, &value, 4);
}

void appendCode(std::vector<unsigned char>& out, const char* code)
{
    out.insert(out.end(), code, code + 4);
}

void writeGrid(const std::string& name, const std::vector<unsigned char>& bytes)
{
    SharedState& s = state();
    UnitFile* file = s.units.open(kGridUnit, name, 1, UnitFile::Mode::CreateTruncate);
    if (file)
        file->writeSpan(1, bytes.data(), bytes.size());
    s.units.close(kGridUnit);
}

}  // namespace

void WriteTomo2D(const std::string& name)
{
    SharedState& s = state();
    const HeaderRecord& h = s.HEADER;
    const int32_t nSweeps = std::max(h.N_SWEEPS, 0);
    const int32_t nSamples = std::clamp(h.N_SAMPLES, 0, kMaxSamples);
    std::vector<float> grid(static_cast<std::size_t>(nSamples) * nSweeps);
    for (int32_t i = 1; i <= nSweeps; ++i)
        for (int32_t j = 1; j <= nSamples; ++j)
            grid[static_cast<std::size_t>(i - 1) * nSamples + (j - 1)] = ReadTraceValue(i, h.N_SWEEPS, j);
    s.INDEX_Y_OFFSET = soilIndex();
    std::vector<unsigned char> bytes;
    bytes.reserve(28 + grid.size() * 4);
    append(bytes, directionCoordinate());
    append(bytes, h.N_SWEEPS);
    append(bytes, h.X_OFFSET);
    append(bytes, h.X_CELL);
    append(bytes, h.N_SAMPLES);
    append(bytes, h.Y_TIME_CELL);
    append(bytes, s.INDEX_Y_OFFSET);
    for (int32_t j = 1; j <= nSamples; ++j)
        for (int32_t i = 1; i <= nSweeps; ++i)
            append(bytes, grid[static_cast<std::size_t>(i - 1) * nSamples + (j - 1)]);
    writeGrid(name, bytes);
}

void WriteGrid3D(const std::string& name)
{
    SharedState& s = state();
    const HeaderRecord& h = s.HEADER;
    s.INDEX_Y_OFFSET = soilIndex();
    const int32_t nSweeps = std::max(h.N_SWEEPS, 0);
    const int32_t nSamples = std::clamp(h.N_SAMPLES, 0, kMaxSamples);
    std::vector<unsigned char> bytes;
    bytes.reserve(64 + static_cast<std::size_t>(nSweeps) * nSamples * 4);
    appendCode(bytes, "C001");
    appendCode(bytes, "HDIR");
    append(bytes, directionCoordinate());
    appendCode(bytes, "HNCX");
    append(bytes, h.N_SWEEPS);
    appendCode(bytes, "HXOF");
    append(bytes, h.X_OFFSET);
    appendCode(bytes, "HXCL");
    append(bytes, h.X_CELL);
    appendCode(bytes, "HNCY");
    append(bytes, h.N_SAMPLES);
    appendCode(bytes, "HYTC");
    append(bytes, h.Y_TIME_CELL);
    appendCode(bytes, "HIYO");
    append(bytes, s.INDEX_Y_OFFSET);
    appendCode(bytes, "D2XY");
    std::vector<float> trace(static_cast<std::size_t>(nSamples));
    for (int32_t i = 1; i <= nSweeps; ++i) {
        ReadTrace(i, trace.data());
        for (float v : trace)
            append(bytes, v);
    }
    writeGrid(name, bytes);
}

}  // namespace TraceMath
