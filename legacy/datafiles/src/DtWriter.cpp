// DT record files as this library writes them, and their companion image.
#include "DtWriter.h"

#include <cmath>
#include <vector>

#include "DataMill/DataMill.h"
#include "DataState.h"
#include "LegacyShared/FreeFormat.h"
#include "LegacyShared/SampleCoding.h"
#include "RecordBuilder.h"

using namespace DataMill;
namespace FF = Legacy::FreeFormat;
using Legacy::UnitFile;

namespace {

constexpr int32_t kOk = 0;
constexpr int32_t kFailed = 1;

DtHeaderValues values(const int32_t* nTraces, const int32_t* nSamples, const float* txC1, const float* txC2,
                      const float* rxC1, const float* rxC2, const float* frequency, const float* txAngle,
                      const float* rxAngle, const float* tCoord, const float* lCoord, const float* xOffset,
                      const float* soilTime, const int32_t* swath, const int32_t* scan, const int32_t* antenna,
                      const float* propVel, const float* spacing, const float* timeCell, const float* adOffset)
{
    return DtHeaderValues {*nTraces, *nSamples, *txC1, *txC2, *rxC1, *rxC2, *frequency, *txAngle, *rxAngle,
                           *tCoord, *lCoord, *xOffset, *soilTime, *swath, *scan, *antenna, *propVel, *spacing,
                           *timeCell, *adOffset};
}

// A DT file's samples per trace must be even (whole 4-byte units), leave the
// main header's text room (102) and fit the trace buffer (8192); its name
// must give a direction letter.
bool acceptable(const DtHeaderValues& v, const std::string& name)
{
    return v.nSamples >= 102 && v.nSamples <= kMaxSamples && v.nSamples % 2 == 0 && v.nTraces >= 0
        && !BaseName(name).empty();
}

std::vector<RecordBuilder> headerRecords(const DtHeaderValues& v, char direction)
{
    const std::size_t rl = 4 + 2 * static_cast<std::size_t>(v.nSamples);
    std::vector<RecordBuilder> records;
    RecordBuilder version(rl, "V0", 0);
    version.put<int32_t>(4, static_cast<int32_t>(rl));
    records.push_back(version);
    const auto text = [rl](const char* tag, const std::string& body) {
        RecordBuilder r(rl, tag, ' ');
        r.text(4, body);
        return r;
    };
    records.push_back(text("FX", FF::real(v.xOffset)));
    records.push_back(text("FC", FF::real(static_cast<float>(Q))));
    records.push_back(text("FT", FF::real(v.soilTime)));
    records.push_back(text("GI", FF::integer(v.swath)));
    std::string system = "FLUVIO";
    system.resize(32, ' ');
    records.push_back(text("AA", system));
    RecordBuilder ac(rl, "AC1", 0);
    const int32_t words[5] = {1, v.antenna, 1, v.antenna, v.scan};
    for (int i = 0; i < 5; ++i)
        ac.put<int32_t>(4 + 4 * static_cast<std::size_t>(i), words[i]);
    records.push_back(ac);
    RecordBuilder am(rl, "AM0", ' ');
    am.text(4, std::string(1, direction));
    am.text(5, FF::real(v.lCoord) + FF::real(v.tCoord));
    records.push_back(am);
    const int32_t frequency = static_cast<int32_t>(std::clamp(std::trunc(static_cast<double>(v.frequency)), -99999.0, 99999.0));
    records.push_back(text("ATR", FF::fixedReal16(v.txC1) + FF::fixedReal16(v.txC2) + FF::fixedReal16(v.txAngle)
                                      + FF::fixedInteger5(frequency) + FF::fixedReal16(v.rxC1)
                                      + FF::fixedReal16(v.rxC2) + FF::fixedReal16(v.rxAngle)
                                      + FF::fixedInteger5(frequency)));
    RecordBuilder main(rl, "H00", ' ');
    const int32_t mainWords[10] = {static_cast<int32_t>(rl), v.nTraces, v.nSamples, v.nTraces, v.nSamples, -1, 1, 1, -1, -1};
    for (int i = 0; i < 10; ++i)
        main.put<int32_t>(4 + 4 * static_cast<std::size_t>(i), mainWords[i]);
    main.put<float>(44, v.adOffset);
    const float range = static_cast<float>(v.nSamples) * v.timeCell;
    const float depth = v.timeCell * v.propVel * 0.5f;
    const float reals[10] = {v.frequency, v.propVel, range, range, v.frequency, range, v.spacing, v.spacing, v.spacing, depth};
    std::string realText;
    for (float r : reals)
        realText += FF::fixedReal16(r);
    main.text(48, realText);
    records.push_back(main);
    return records;
}

void codeTrace(const float* volts, int32_t n, double offset, int16_t* codes)
{
    for (int32_t i = 0; i < n; ++i)
        codes[i] = Legacy::SampleCoding::toCode(volts[i], Q, offset);
}

RecordBuilder traceRecord(const float* volts, int32_t n, double offset, unsigned char marker)
{
    RecordBuilder r(4 + 2 * static_cast<std::size_t>(n), "R", 0);
    r.bytes()[1] = marker;
    r.bytes()[2] = '0';
    std::vector<int16_t> codes(static_cast<std::size_t>(n));
    codeTrace(volts, n, offset, codes.data());
    r.putBytes(4, codes.data(), codes.size() * 2);
    return r;
}

// The companion image: the name with the character after its last "."
// made "V"; traces shifted to the soil sample.
void writeCompanion(const DtHeaderValues& v, const std::string& name, const float* samples)
{
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot + 1 >= name.size())
        return;
    std::string companion = name;
    companion[dot + 1] = 'V';
    DataState& s = state();
    const int32_t half = v.nSamples / 2;
    UnitFile* file = s.channels.open(kShared, companion, half, UnitFile::Mode::CreateTruncate);
    if (!file)
        return;
    std::vector<int32_t> first(static_cast<std::size_t>(half), 0);
    first[0] = 1;
    if (half > 1)
        first[1] = v.nTraces;
    if (half > 2)
        first[2] = v.nSamples;
    first[static_cast<std::size_t>(half - 1)] = static_cast<int32_t>(static_cast<int64_t>(v.nTraces) * v.nSamples);
    bool ok = file->write(1, first.data(), first.size() * 4);
    const double ratio = std::trunc(static_cast<double>(v.soilTime) / v.timeCell);
    const int32_t S = std::isfinite(ratio) ? static_cast<int32_t>(std::clamp(ratio, 1.0, static_cast<double>(v.nSamples))) : 1;
    const int16_t fill = static_cast<int16_t>(static_cast<uint16_t>(
        static_cast<int64_t>(std::clamp(std::trunc(static_cast<double>(v.adOffset)), -1.0e9, 1.0e9)) & 0xFFFF));
    std::vector<int16_t> c(static_cast<std::size_t>(v.nSamples));
    for (int32_t t = 1; ok && t <= v.nTraces; ++t) {
        codeTrace(samples + static_cast<std::size_t>(t - 1) * v.nSamples, v.nSamples, v.adOffset, c.data());
        for (int32_t i = 1; i <= v.nSamples - S + 1; ++i)
            c[static_cast<std::size_t>(i - 1)] = c[static_cast<std::size_t>(i + S - 2)];
        for (int32_t i = v.nSamples - S + 2; i <= v.nSamples; ++i)
            c[static_cast<std::size_t>(i - 1)] = fill;
        ok = file->write(t + 1, c.data(), c.size() * 2);
    }
    s.channels.close(kShared);
}

void writeWholeFile(const DtHeaderValues& v, const unsigned char* markers, const float* samples)
{
    DataState& s = state();
    const std::string name = DataName();
    if (!acceptable(v, name))
        return;
    const std::string base = BaseName(name);
    const int64_t rl = 4 + 2 * static_cast<int64_t>(v.nSamples);
    UnitFile* file = s.channels.open(kDtOutput, name, rl / 4, UnitFile::Mode::CreateTruncate);
    bool ok = file != nullptr;
    int64_t record = 0;
    if (ok)
        for (const RecordBuilder& r : headerRecords(v, base[0]))
            if (ok)
                ok = file->write(++record, r.data(), r.size());
    for (int32_t t = 1; ok && t <= v.nTraces; ++t) {
        const RecordBuilder r = traceRecord(samples + static_cast<std::size_t>(t - 1) * v.nSamples, v.nSamples,
                                            v.adOffset, markers ? markers[t - 1] : '0');
        ok = file->write(10 + t, r.data(), r.size());
    }
    s.channels.close(kDtOutput);
    writeCompanion(v, name, samples);
}

}  // namespace

extern "C" {

void SetName(const char* name, int32_t length)
{
    DataState& s = state();
    const int32_t n = std::clamp(name ? length : 0, 0, kNameLength);
    if (n > 0)
        std::memcpy(s.DATA_NAME, name, static_cast<std::size_t>(n));
    std::memset(s.DATA_NAME + n, ' ', static_cast<std::size_t>(kNameLength - n));
}

#define DT_VALUE_PARAMS DATAMILL_DT_VALUES
#define DT_VALUE_ARGS                                                                                           \
    nTraces, nSamples, txC1, txC2, rxC1, rxC2, frequencyMHz, txAngle, rxAngle, tCoord, lCoord, xOffset, soilTime, \
        swath, scan, antenna, propVel, spacing, timeCell, adOffset

int32_t OpenDTinOutput(DT_VALUE_PARAMS)
{
    try {
        DataState& s = state();
        const DtHeaderValues v = values(DT_VALUE_ARGS);
        const std::string name = DataName();
        if (!acceptable(v, name))
            return kFailed;
        s.OUT_SAMPLES = v.nSamples;
        s.setOutAdOffset(v.adOffset);
        s.OUT_CHANNEL = kDtOutput;
        const int64_t rl = 4 + 2 * static_cast<int64_t>(v.nSamples);
        UnitFile* file = s.channels.open(kDtOutput, name, rl / 4, UnitFile::Mode::CreateTruncate);
        if (!file)
            return kFailed;
        s.OUT_RECORD = 0;
        for (const RecordBuilder& r : headerRecords(v, BaseName(name)[0])) {
            s.OUT_RECORD += 1;
            if (!file->write(s.OUT_RECORD, r.data(), r.size()))
                return kFailed;
        }
        return kOk;
    } catch (...) {
        return kFailed;
    }
}

void WriteRecordDT(const float* samples)
{
    try {
        DataState& s = state();
        UnitFile* file = s.channels.get(kDtOutput);
        if (!file || s.OUT_SAMPLES < 1 || s.OUT_SAMPLES > kMaxSamples)
            return;
        const RecordBuilder r = traceRecord(samples, s.OUT_SAMPLES, s.outAdOffset(), '0');
        s.OUT_RECORD += 1;
        file->write(s.OUT_RECORD, r.data(), r.size());
    } catch (...) {
    }
}

void CloseDT()
{
    state().channels.close(kDtOutput);
}

void WriteFileDT(DT_VALUE_PARAMS, const float* samples)
{
    try {
        writeWholeFile(values(DT_VALUE_ARGS), nullptr, samples);
    } catch (...) {
    }
}

void WriteFileDTMkrs(DT_VALUE_PARAMS, const unsigned char* markers, const float* samples)
{
    try {
        writeWholeFile(values(DT_VALUE_ARGS), markers, samples);
    } catch (...) {
    }
}

}  // extern "C"
