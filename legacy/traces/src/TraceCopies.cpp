/*
 * Writes 16-bit copies of the open trace file under its own name with a V put into the extension.
 * ConvertToVTKSteps writes one continuous run of 4-byte words, while ConvToVTKSteps writes one
 * fixed-length record per trace and, for a .DT input, a tagged text header beside it. Both need
 * the trace file already open on FILE_UNIT, since they take the counts, the A/D offset and the
 * record index from the shared state. Both start the traces at the soil sample and leave the shift
 * they used in INDEX_Y_OFFSET.
 */
#include "TraceCopies.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "LegacyShared/FreeFormat.h"
#include "LegacyShared/Permutation.h"
#include "LegacyShared/SampleCoding.h"
#include "SharedState.h"
#include "Text.h"
#include "TraceAccess.h"

namespace TraceMath {

namespace FF = Legacy::FreeFormat;
using Legacy::UnitFile;

namespace {

// Differs from the unit of the trace file, so the input stays open while the copy is written.
constexpr int32_t kCopyUnit = 717;
constexpr int32_t kCompanionCloseUnit = 17;
// Volts per count of the copies.
constexpr double kCopyVoltsPerCount = 0.000305176;

// Must agree with the test of the same name in TraceAccess.cpp: one copy reads through ReadTrace
// and the other decodes records here.
bool realSamples()
{
    const SharedState& s = state();
    return s.FILE_VERSIONED || s.FILE_EXT[0] == 'X';
}

// Uses the scale of the copies but the A/D offset of the input file.
int16_t code(float volts)
{
    return Legacy::SampleCoding::toCode(volts, kCopyVoltsPerCount, state().AD_OFFSET);
}

// The samples of trace i as 16-bit codes in their natural order: the stored
// codes of a 16-bit file, the coded volts of a real32 one.
bool traceCodes(int32_t i, int32_t ns, std::vector<int16_t>& out)
{
    const SharedState& s = state();
    const UnitFile* file = s.units.get(s.FILE_UNIT);
    // Zeroed before the first test, so out holds ns values even when the function returns false.
    out.assign(static_cast<std::size_t>(ns), 0);
    if (!file)
        return false;
    const bool reals = realSamples();
    std::vector<unsigned char> raw(4 + static_cast<std::size_t>(ns) * (reals ? 4 : 2));
    if (!file->read(static_cast<int64_t>(s.REC_INDEX) + i, raw.data(), raw.size()))
        return false;
    std::vector<float> v(static_cast<std::size_t>(ns));
    for (int32_t k = 0; k < ns; ++k) {
        if (reals) {
            std::memcpy(&v[static_cast<std::size_t>(k)], raw.data() + 4 + 4 * k, 4);
        } else {
            int16_t c;
            std::memcpy(&c, raw.data() + 4 + 2 * k, 2);
            // Codes pass through float because UnscrambleTrace works on floats. A float holds each
            // 16-bit integer exactly, so the cast back below loses nothing.
            v[static_cast<std::size_t>(k)] = c;
        }
    }
    if (raw[3] != 0)
        Legacy::UnscrambleTrace(raw[3], ns, v.data());
    for (int32_t k = 0; k < ns; ++k)
        out[static_cast<std::size_t>(k)] = reals ? code(v[static_cast<std::size_t>(k)])
                                                 : static_cast<int16_t>(v[static_cast<std::size_t>(k)]);
    return true;
}

// The soil position in samples, cut toward zero: 31 / 4 gives 7. A negative ratio gives 0, and so
// does a non-finite one from a zero time cell.
int32_t soilRatio()
{
    const HeaderRecord& h = state().HEADER;
    const double ratio = static_cast<double>(h.T_SOIL_SAMPLE) / h.Y_TIME_CELL;
    if (!std::isfinite(ratio))
        return 0;
    return static_cast<int32_t>(std::clamp(std::trunc(ratio), 0.0, 1.0e9));
}

// Adds the bytes of value in the machine's own order. T fixes how many are written, so the header
// calls name int32_t explicitly.
template <typename T>
void append(std::vector<unsigned char>& out, T value)
{
    const auto* p = reinterpret_cast<const unsigned char*>(&value);
    out.insert(out.end(), p, p + sizeof value);
}

// Writes each entry as an opening tag, its value and a closing tag on separate lines. If the file
// cannot be created, nothing is reported.
void writeTaggedHeader(const std::string& name)
{
    const SharedState& s = state();
    const HeaderRecord& h = s.HEADER;
    std::FILE* out = std::fopen(name.c_str(), "w");
    if (!out)
        return;
    const auto entry = [out](const char* tag, const std::string& value) {
        std::fprintf(out, "<%s>\n%s\n</%s>\n", tag, value.c_str(), tag);
    };
    entry("VERSION", FF::integer(1));
    // An unset character is zero and would end the text early in the %s output, so a blank is
    // written instead.
    entry("DIRECTION", std::string(1, s.DIRECTION ? s.DIRECTION : ' '));
    entry("POLARIZATION", std::string(s.POLARIZATION[0] ? s.POLARIZATION : "  ", 2));
    entry("CAMP_X", FF::integer(h.N_SWEEPS));
    entry("ID_CHANNEL", FF::integer(0));
    entry("ID_SCAN", FF::integer(s.ID_SCAN));
    entry("ID_SWAT", FF::integer(h.ID_SWAT));
    entry("CAMP_Y", FF::integer(h.N_SAMPLES));
    entry("X_CELL", FF::real(h.X_CELL));
    entry("Y_TIME_CELL", FF::real(h.Y_TIME_CELL));
    entry("Y_CELL", FF::real(h.Y_CELL));
    entry("PROP_VEL", FF::real(h.PROP_VEL));
    entry("T_SOIL_SAMPLE", FF::real(h.T_SOIL_SAMPLE));
    entry("FREQ_TX_RX", FF::real(h.FREQ_TX) + FF::real(h.FREQ_RX));
    entry("T_COORD", FF::real(h.T_COORD));
    entry("L_COORD", FF::real(h.L_COORD));
    entry("ID_TX_RX", FF::integer(h.ID_TX) + FF::integer(h.ID_RX));
    entry("COORD_IN_ARRAY_XYZ",
          FF::real(h.COORD_IN_ARRAY_XYZ[0]) + FF::real(h.COORD_IN_ARRAY_XYZ[1]) + FF::real(h.COORD_IN_ARRAY_XYZ[2]));
    entry("X_OFFSET", FF::real(h.X_OFFSET));
    entry("CONV_INT_VOLTS", FF::real(0.000305176f));
    std::fclose(out);
}

}  // namespace

void ConvertToVTKSteps()
{
    SharedState& s = state();
    const HeaderRecord& h = s.HEADER;
    const std::string input = CurrentFileName();
    const std::size_t L = input.size();
    // The third character from the end becomes V, so LINE.ABC is copied to LINE.VBC. A name that
    // has V there already is refused, because the copy would truncate its own input.
    if (L < 3 || input[L - 3] == 'V' || !s.units.get(s.FILE_UNIT))
        return;
    std::string name = input;
    name[L - 3] = 'V';
    const int32_t ns = std::clamp(h.N_SAMPLES, 0, kMaxSamples);
    const int32_t nsw = std::max(h.N_SWEEPS, 0);
    const int32_t shift = soilRatio();
    s.INDEX_Y_OFFSET = shift;
    // Records of one 4-byte word let flush append blocks of different sizes: the four header words
    // fill records 1 to 4, and the first trace starts at 5.
    UnitFile* out = s.units.open(kCopyUnit, name, 1, UnitFile::Mode::CreateTruncate);
    if (!out)
        return;
    std::vector<unsigned char> bytes;
    append<int32_t>(bytes, 1);
    append<int32_t>(bytes, h.N_SWEEPS);
    append<int32_t>(bytes, h.N_SAMPLES);
    // Multiplied in 64 bits, as a 32-bit signed product could overflow, which is undefined.
    append<int32_t>(bytes, static_cast<int32_t>(static_cast<int64_t>(h.N_SWEEPS) * h.N_SAMPLES));
    int64_t record = 1;
    const auto flush = [&] {
        const bool ok = out->writeSpan(record, bytes.data(), bytes.size());
        // The bytes are added in multiples of four, so the division leaves no remainder.
        record += static_cast<int64_t>(bytes.size() / 4);
        bytes.clear();
        return ok;
    };
    const UnitFile* in = s.units.get(s.FILE_UNIT);
    std::vector<float> v(static_cast<std::size_t>(ns) + 1);
    bool ok = flush();
    for (int32_t i = 1; ok && i <= nsw; ++i) {
        unsigned char prefix[4];
        // The copy ends where the traces of the file end.
        if (!in->read(static_cast<int64_t>(s.REC_INDEX) + i, prefix, 4))
            break;
        // ReadTrace reads the file's own sample type and unscrambles.
        ReadTrace(i, v.data() + 1);
        // Samples go out in pairs that fill a word; with an odd ns the last one is dropped, so 511
        // samples give 255 pairs.
        for (int64_t j = 1; j + 1 <= ns; j += 2) {
            // Places whose shifted sample would lie past the trace take the sample at their own
            // position. With ns = 512 and a shift of 24, place 1 takes sample 25 and place 489
            // takes sample 489.
            const int64_t a = j + shift <= ns ? j + shift : j;
            const int64_t b = j + shift + 1 <= ns ? j + shift + 1 : j + 1;
            append(bytes, code(v[static_cast<std::size_t>(a)]));
            append(bytes, code(v[static_cast<std::size_t>(b)]));
        }
        ok = flush();
    }
    s.units.close(kCopyUnit);
}

void ConvToVTKSteps()
{
    SharedState& s = state();
    const HeaderRecord& h = s.HEADER;
    const std::string input = CurrentFileName();
    const std::size_t dot = input.rfind('.');
    // The copy replaces the character after the last dot by V: refused when
    // there is none, or when it is V already and the copy would be the input.
    if (dot == std::string::npos || dot + 1 >= input.size() || input[dot + 1] == 'V' || !s.units.get(s.FILE_UNIT))
        return;
    const int32_t ns = std::clamp(h.N_SAMPLES, 0, kMaxSamples);
    // A record holds two 16-bit samples per word, so an odd last sample is not copied.
    const int32_t words = ns / 2;
    if (words < 1)
        return;
    std::string name = input;
    name[dot + 1] = 'V';
    UnitFile* out = s.units.open(kCopyUnit, name, words, UnitFile::Mode::CreateTruncate);
    if (!out)
        return;
    // Called on each way out once the copy is open, so no exit leaves its unit connected.
    const auto finish = [&s] {
        s.units.close(kCopyUnit);
        s.units.close(kCompanionCloseUnit);
    };
    // Record 1 is a header padded with zeros to the trace length: version, sweeps and samples at
    // the front and their product in the last word. The product is written last, so in a record of
    // three words or fewer it replaces the value already there.
    std::vector<int32_t> first(static_cast<std::size_t>(words), 0);
    first[0] = 1;
    if (words > 1)
        first[1] = h.N_SWEEPS;
    if (words > 2)
        first[2] = h.N_SAMPLES;
    first[static_cast<std::size_t>(words - 1)] = static_cast<int32_t>(static_cast<int64_t>(h.N_SWEEPS) * h.N_SAMPLES);
    if (!out->write(1, first.data(), first.size() * 4))
        return finish();
    // A shift of 1 leaves the trace as it is. One beyond half the trace falls back to 1: with ns =
    // 512 a soil sample of 300 is ignored.
    int32_t shift = std::max(1, soilRatio());
    if (shift > ns / 2)
        shift = 1;
    s.INDEX_Y_OFFSET = shift;
    std::vector<int16_t> u;
    for (int32_t i = 1; i <= h.N_SWEEPS; ++i) {
        if (!traceCodes(i, ns, u))
            return finish();
        // Moves the samples forward in place. Going upward reads each source before it is
        // overwritten. With ns = 512 and a shift of 24, u[0] takes u[23] and 489 samples move.
        for (int32_t k = 1; k <= ns - shift + 1; ++k)
            u[static_cast<std::size_t>(k - 1)] = u[static_cast<std::size_t>(k + shift - 2)];
        // The places freed at the end, 23 in that example, take the A/D offset instead of
        // repeating old samples.
        for (int32_t k = ns - shift + 2; k <= ns; ++k)
            u[static_cast<std::size_t>(k - 1)] = static_cast<int16_t>(s.AD_OFFSET);
        // Trace i goes to record i + 1, as the header occupies the first.
        if (!out->write(static_cast<int64_t>(i) + 1, u.data(), static_cast<std::size_t>(words) * 4))
            return finish();
    }
    finish();
    // Reached only when all traces were written. LINE.DT gets its header as LINE.GHD.
    if (input.compare(dot, std::string::npos, ".DT") == 0)
        writeTaggedHeader(input.substr(0, dot + 1) + "GHD");
}

}  // namespace TraceMath
