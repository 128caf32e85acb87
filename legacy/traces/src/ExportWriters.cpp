/*
 * Exports the stored 16-bit sample codes of the current file as text, one value per line, in four
 * layouts. The writers turn away files with real samples, open a TextFile, write their describing
 * lines and then go through the traces with storedTrace. WriteGSWorkSteps writes bare codes from
 * the soil sample down; the others write all samples as volts through writeVolts. Header, file
 * unit and record index come from SharedState, so the input must be open and its header read
 * beforehand. The data end at the first trace that cannot be read.
 */
#include "ExportWriters.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "LegacyShared/FreeFormat.h"
#include "LegacyShared/Permutation.h"
#include "SharedState.h"

namespace TraceMath {

namespace FF = Legacy::FreeFormat;

namespace {

// Volts per count of the text exports (10 / 32768).
constexpr double kExportVoltsPerCount = 0.00030517578;

// One text file of an export (the family's unit 11), written from its start.
class TextFile {
public:
    // An empty name is treated like a file that cannot be created: file_ stays null, isOpen is
    // false and line does nothing.
    explicit TextFile(const std::string& name) : file_(name.empty() ? nullptr : std::fopen(name.c_str(), "w")) {}
    ~TextFile()
    {
        if (file_)
            std::fclose(file_);
    }
    // The object owns its file and closes it in the destructor; a copy would close the same file a
    // second time.
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;

    bool isOpen() const { return file_ != nullptr; }
    void line(const std::string& text)
    {
        if (file_) {
            std::fwrite(text.data(), 1, text.size(), file_);
            std::fputc('\n', file_);
        }
    }
    // Key and value go on separate lines.
    void keyword(const char* key, const std::string& value)
    {
        line(key);
        line(value);
    }

private:
    std::FILE* file_;
};

// Such files do not hold the 16-bit codes that storedTrace decodes, so the exports write nothing
// for them.
bool realSamples()
{
    const SharedState& s = state();
    return s.FILE_VERSIONED || s.FILE_EXT[0] == 'X';
}

// The stored codes of trace i (record REC_INDEX + i), `count` values, in
// their natural order; false when the record cannot be read.
bool storedTrace(int32_t i, int32_t count, std::vector<int16_t>& codes)
{
    const SharedState& s = state();
    const Legacy::UnitFile* file = s.units.get(s.FILE_UNIT);
    // Sized and zeroed before anything can fail, so the caller gets a vector of the clamped length
    // even when the result is false.
    codes.assign(static_cast<std::size_t>(std::clamp(count, 0, kMaxSamples)), 0);
    if (!file)
        return false;
    // A record has 4 leading bytes and then 2 bytes per sample.
    std::vector<unsigned char> raw(4 + 2 * codes.size());
    if (!file->read(static_cast<int64_t>(s.REC_INDEX) + i, raw.data(), raw.size()))
        return false;
    if (!codes.empty())
        std::memcpy(codes.data(), raw.data() + 4, 2 * codes.size());
    // The fourth leading byte is the key of the sample permutation; 0 means the samples are
    // already in natural order.
    const int32_t key = raw[3];
    if (key != 0) {
        // Only the first N_SAMPLES codes are permuted; codes beyond them stay where they are.
        const int32_t n = std::clamp(s.HEADER.N_SAMPLES, 0, static_cast<int32_t>(codes.size()));
        // UnscrambleTrace works on floats. A float holds every 16-bit integer exactly, so the way
        // there and back changes no value.
        std::vector<float> v(codes.begin(), codes.begin() + n);
        Legacy::UnscrambleTrace(key, n, v.data());
        for (int32_t k = 0; k < n; ++k)
            codes[static_cast<std::size_t>(k)] = static_cast<int16_t>(v[static_cast<std::size_t>(k)]);
    }
    return true;
}

int32_t soilSample()
{
    const HeaderRecord& h = state().HEADER;
    const double ratio = static_cast<double>(h.T_SOIL_SAMPLE) / h.Y_TIME_CELL;
    // A zero Y_TIME_CELL gives an infinity or NaN, which must not reach the integer conversion.
    if (!std::isfinite(ratio))
        return 1;
    // Cuts off the fraction, where the background steps round: a ratio of 10.7 gives sample 10.
    // The result is 1-based, and the upper limit of 1e9 fits 32 bits.
    return static_cast<int32_t>(std::clamp(std::trunc(ratio), 1.0, 1.0e9));
}

struct ScanOrigin {
    float t0;
    float l0;
};

ScanOrigin scanOrigin()
{
    const SharedState& s = state();
    const HeaderRecord& h = s.HEADER;
    // With ANT_FROM_ATR set, entry 1 of each antenna list is used in place of the header's id.
    const Antenna& tx = antennaAt(s.TX_ANT, s.ANT_FROM_ATR ? 1 : h.ID_TX);
    const Antenna& rx = antennaAt(s.RX_ANT, s.ANT_FROM_ATR ? 1 : h.ID_RX);
    // The midpoint between the two antennas: C1 values of 0.1 and 0.3 give 0.2.
    const float c = (tx.C1 + rx.C1) * 0.5f;
    // The coordinate along the scan starts at X_OFFSET, and the one across it is shifted by the
    // midpoint, with opposite signs: for c = 0.2, L_COORD 5 becomes 5.2 on an 'L' scan, and
    // T_COORD 5 becomes 4.8 on any other.
    if (s.DIRECTION == 'L')
        return {h.X_OFFSET, h.L_COORD + c};
    return {h.T_COORD - c, h.X_OFFSET};
}

std::string direction()
{
    // An unset direction is a zero byte, which is replaced by a blank to keep it out of the text.
    return std::string(" ") + (state().DIRECTION ? state().DIRECTION : ' ');
}

std::string width(int32_t value, int columns)
{
    char text[32];
    std::snprintf(text, sizeof text, "%*d", columns, value);
    return text;
}

// Samples 1..N_SAMPLES of every trace as volts of the stored codes.
void writeVolts(TextFile& out)
{
    const HeaderRecord& h = state().HEADER;
    const int32_t n = std::clamp(h.N_SAMPLES, 0, kMaxSamples);
    std::vector<int16_t> codes;
    for (int32_t i = 1; i <= h.N_SWEEPS; ++i) {
        if (!storedTrace(i, n, codes))
            return;
        // Samples run fastest, trace after trace; the dimension lines of the exports rely on this
        // order. A code of 16384 becomes about 5 volts.
        for (int32_t j = 0; j < n; ++j)
            out.line(FF::real(static_cast<float>(codes[static_cast<std::size_t>(j)] * kExportVoltsPerCount)));
    }
}

}  // namespace

void WriteGSWorkSteps(const std::string& name)
{
    if (realSamples())
        return;
    const SharedState& s = state();
    const HeaderRecord& h = s.HEADER;
    TextFile out(name);
    if (!out.isOpen())
        return;
    const int32_t soil = soilSample();
    out.keyword("scanstep", FF::real(h.X_CELL));
    out.keyword("samplingtime", FF::real(h.Y_TIME_CELL));
    // The header's value is multiplied by a million, so 400 is written as 4e8.
    out.keyword("frequency", FF::real(h.FREQ_TX * 1000000.0f));
    out.keyword("coilaperture", "7.85398163397448e-001");
    out.keyword("nominalpropagationvelocity", FF::real(h.PROP_VEL));
    out.keyword("scanoffset", FF::real(h.X_OFFSET));
    out.keyword("bscanoffset", FF::real(0.0f));
    // The first size counts the samples from the soil sample to the end, both included: 512
    // samples with the soil at 40 give 473. The data loop below must write the same number per
    // trace.
    out.line("shape");
    // In 64 bits: a header's sample count may be anything, and the soil sample up to 1e9.
    out.line(FF::integer(static_cast<int32_t>(std::clamp<int64_t>(static_cast<int64_t>(h.N_SAMPLES) - soil + 1,
                                                                   INT32_MIN, INT32_MAX))));
    out.line(FF::integer(h.N_SWEEPS));
    out.line("data");
    const int32_t n = std::clamp(h.N_SAMPLES, 0, kMaxSamples);
    // At least n, so index j - 1 stays inside codes for every j the loop reaches. A soil sample
    // beyond n leaves the loop empty.
    const int32_t count = std::clamp(std::max(s.N_REC_SAMPLES, n), 0, kMaxSamples);
    std::vector<int16_t> codes;
    for (int32_t i = 1; i <= h.N_SWEEPS; ++i) {
        if (!storedTrace(i, count, codes))
            return;
        for (int32_t j = soil; j <= n; ++j)
            out.line(FF::integer(codes[static_cast<std::size_t>(j - 1)]));
    }
}

void WriteASCIISteps(const std::string& name)
{
    if (realSamples())
        return;
    const SharedState& s = state();
    const HeaderRecord& h = s.HEADER;
    TextFile out(name);
    if (!out.isOpen())
        return;
    const ScanOrigin origin = scanOrigin();
    out.line("#QRN Georadar ASCII Data Version 1.0");
    out.keyword("SCAN_DIRECTION", direction());
    out.keyword("T_COORD_0", FF::real(origin.t0));
    out.keyword("L_COORD_0", FF::real(origin.l0));
    out.keyword("RANGE", FF::real(h.RANGE));
    out.keyword("ID_Y_OFFSET", FF::integer(soilSample()));
    out.keyword("DATA_TYPE", "float");
    out.keyword("DATA_SIZE", "32");
    out.keyword("N_ACQ_SAMPLE", FF::integer(h.N_SAMPLES));
    out.keyword("N_ACQ_SWEEP", FF::integer(h.N_SWEEPS));
    out.line("DATA");
    writeVolts(out);
}

void WriteHDF5Steps(const std::string& headerName, const std::string& descriptionName, const std::string& dataName)
{
    if (realSamples())
        return;
    const HeaderRecord& h = state().HEADER;
    {
        // The inner blocks close each file before the next one is opened. If the header or the
        // description cannot be created, the files after it are not written.
        TextFile out(headerName);
        if (!out.isOpen())
            return;
        const ScanOrigin origin = scanOrigin();
        out.keyword("SCAN_DIRECTION", direction());
        out.keyword("T_COORD_0", FF::real(origin.t0));
        out.keyword("L_COORD_0", FF::real(origin.l0));
        out.keyword("SCAN_STEP", FF::real(h.X_CELL));
        out.keyword("SAMPLING_TIME", FF::real(h.Y_TIME_CELL));
        out.keyword("FREQUENCY", FF::real(h.FREQ_TX * 1000000.0f));
        out.keyword("PROPAGATION_VELOCITY", FF::real(h.PROP_VEL));
        out.keyword("RANGE", FF::real(h.RANGE));
        out.keyword("ID_Y_OFFSET", FF::integer(soilSample()));
        out.keyword("DATA_TYPE", "float");
        out.keyword("DATA_SIZE", "32");
        out.keyword("N_ACQ_SAMPLE", FF::integer(h.N_SAMPLES));
        out.keyword("N_ACQ_SWEEP", FF::integer(h.N_SWEEPS));
    }
    {
        TextFile out(descriptionName);
        if (!out.isOpen())
            return;
        out.line("PATH data");
        out.line("INPUT-CLASS TEXTFP");
        out.line("RANK 2");
        // Traces come before samples because the last dimension is the one that runs fastest in
        // the data file.
        out.line("DIMENSION-SIZES " + width(h.N_SWEEPS, 5) + width(h.N_SAMPLES, 5));
        out.line("OUTPUT-SIZE 32");
    }
    TextFile out(dataName);
    if (out.isOpen())
        writeVolts(out);
}

void WriteVTKSteps(const std::string& name)
{
    if (realSamples())
        return;
    const HeaderRecord& h = state().HEADER;
    TextFile out(name);
    if (!out.isOpen())
        return;
    out.line("# vtk DataFile Version 3.0");
    out.line("prova");
    out.line("ASCII");
    out.line("DATASET STRUCTURED_POINTS");
    // Samples come first here, the reverse of the HDF5 description: VTK lets the first dimension
    // run fastest, and writeVolts gives the same order of values to both.
    out.line("DIMENSIONS " + width(h.N_SAMPLES, 5) + width(h.N_SWEEPS, 5) + " 1");
    out.line("ASPECT_RATIO 1.0 1.0 1.0");
    out.line("ORIGIN 0 0 0");
    out.line("SPACING 1 1 1");
    // Multiplied in 64 bits, since the product of two 32-bit counts may not fit in 32.
    const int64_t points = static_cast<int64_t>(h.N_SAMPLES) * h.N_SWEEPS;
    char count[40];
    std::snprintf(count, sizeof count, "%8lld", static_cast<long long>(points));
    out.line(std::string("POINT_DATA ") + count);
    out.line("SCALARS scalars float");
    out.line("LOOKUP_TABLE default");
    writeVolts(out);
}

}  // namespace TraceMath
