#include "BScanGeneration.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "LegacyShared/FreeFormat.h"
#include "LegacyShared/SampleCoding.h"
#include "SharedState.h"
#include "StepSupport.h"
#include "Text.h"

namespace TraceMath {

namespace FF = Legacy::FreeFormat;
using Legacy::UnitFile;

namespace {

constexpr int32_t kBScanUnit = 117;
constexpr const char* kScratchName = "TARVO_SCRATCH.DAT";
constexpr std::size_t kCountedColumns = 72;
// Volts per count of the generated 16-bit traces (10 / 32768).
constexpr double kGenerateVoltsPerCount = 3.0517578E-04;

// One record of R bytes: a tag of three characters and a zero byte, then a
// body; what does not fit the record is cut.
class Record {
public:
    Record(int32_t length, const char* tag, unsigned char fill = ' ')
        : bytes_(static_cast<std::size_t>(std::max(length, 4)), fill)
    {
        std::memset(bytes_.data(), 0, 4);
        const std::size_t n = std::strlen(tag);
        std::memcpy(bytes_.data(), tag, std::min<std::size_t>(n, 3));
        if (n == 2)
            bytes_[2] = ' ';
    }
    void put(std::size_t offset, const void* data, std::size_t n)
    {
        if (offset >= bytes_.size())
            return;
        std::memcpy(bytes_.data() + offset, data, std::min(n, bytes_.size() - offset));
    }
    void text(std::size_t offset, const std::string& s) { put(offset, s.data(), s.size()); }
    void int32At(std::size_t offset, int32_t v) { put(offset, &v, 4); }
    const unsigned char* data() const { return bytes_.data(); }
    std::size_t size() const { return bytes_.size(); }
    unsigned char* raw() { return bytes_.data(); }

private:
    std::vector<unsigned char> bytes_;
};

Record zeroRecord(int32_t length, const char* tag)
{
    return Record(length, tag, 0);
}

std::string antennaText(float c1, float c2, float angle, float freq)
{
    return FF::fixedReal16(c1) + FF::fixedReal16(c2) + FF::fixedReal16(angle) + FF::fixedInteger5(Nint(freq));
}

// The main header: eleven words, then ten reals of 16 columns cut to the record.
Record mainHeader(int32_t R, int32_t nsw, int32_t ns, const float reals[10])
{
    Record r(R, "H00");
    const int32_t words[11] = {R, nsw, ns, nsw, ns, 0, 1, 1, 0, 0, 0};
    for (int k = 0; k < 11; ++k)
        r.int32At(4 + 4 * static_cast<std::size_t>(k), words[k]);
    std::string text;
    for (int k = 0; k < 10; ++k)
        text += FF::fixedReal16(reals[k]);
    r.text(48, text);
    return r;
}

// Writes records in order from record 1 on; false after the first failure.
class RecordFile {
public:
    RecordFile(const std::string& name, int32_t R)
        : file_(name.empty() ? nullptr
                             : state().units.open(kBScanUnit, name, R / 4, UnitFile::Mode::CreateTruncate))
    {
    }
    ~RecordFile() { state().units.close(kBScanUnit); }
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;

    bool isOpen() const { return file_ != nullptr; }
    bool write(const Record& r)
    {
        if (!ok_ || !file_ || !file_->write(next_, r.data(), r.size()))
            return ok_ = false;
        state().REC_INDEX = static_cast<int32_t>(next_);
        ++next_;
        return true;
    }

private:
    UnitFile* file_;
    int64_t next_ = 1;
    bool ok_ = true;
};

struct ScratchTags {
    std::string file;
    char direction = ' ';
    float xCell = 0, yTimeCell = 0, tCoord = 0, lCoord = 0, propVel = 0;
    float tx[4] = {}, rx[4] = {};
    int32_t nSweeps = 0, nSamples = 0;
};

bool tagAt(const std::string& line, const char* tag)
{
    return line.compare(0, std::strlen(tag), tag) == 0;
}

void readReal(const std::string& line, float& out)
{
    FF::readReals(line, &out, 1);
}

// The traces of "<DATA>" into the file the tags name.
void writeScratchTraces(const ScratchTags& t, std::istream& in)
{
    const int32_t ns = t.nSamples;
    const int32_t nsw = t.nSweeps;
    if (ns < 1 || ns > kMaxSamples || nsw < 0)
        return;
    const int32_t R = 4 + 4 * ns;
    RecordFile out(t.file, R);
    if (!out.isOpen())
        return;
    Record version = zeroRecord(R, "V0R");
    std::memset(version.raw() + 4, ' ', version.size() - 4);
    version.int32At(4, R);
    Record fx(R, "FX");
    fx.text(4, FF::real(t.direction == 'T' ? t.lCoord : t.tCoord));
    Record fq(R, "FQ");
    fq.text(4, FF::real(10.0f));
    Record fc(R, "FC");
    fc.text(4, FF::real(3.0517578E-04f));
    Record aa(R, "AA");
    aa.text(4, "SIMULATED_ARRAY");
    Record ac = zeroRecord(R, "AC1");
    for (int k = 0; k < 5; ++k)
        ac.int32At(4 + 4 * static_cast<std::size_t>(k), 1);
    Record am(R, "AM0");
    am.text(4, std::string(1, t.direction) + FF::real(t.lCoord) + FF::real(t.tCoord));
    Record atx(R, "ATX");
    atx.text(4, antennaText(t.tx[0], t.tx[1], t.tx[2], t.tx[3]));
    Record arx(R, "ARX");
    arx.text(4, antennaText(t.rx[0], t.rx[1], t.rx[2], t.rx[3]));
    const float range = static_cast<float>(ns) * t.yTimeCell;
    const float reals[10] = {t.tx[3] * 1.0e6f, t.propVel, range, range, 124.0f, 0.0077f,
                             t.xCell, t.xCell, t.xCell, t.yTimeCell * t.propVel * 0.5f};
    for (const Record* r : {&version, &fx, &fq, &fc, &aa, &ac, &am, &atx, &arx})
        if (!out.write(*r))
            return;
    if (!out.write(mainHeader(R, nsw, ns, reals)))
        return;
    std::string line;
    for (int32_t k = 1; k <= nsw; ++k) {
        Record trace = zeroRecord(R, "R");
        for (int32_t j = 0; j < ns; ++j) {
            if (!std::getline(in, line))
                return;
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            float v = 0.0f;
            readReal(line.substr(0, kCountedColumns), v);
            trace.put(4 + 4 * static_cast<std::size_t>(j), &v, 4);
        }
        if (!out.write(trace))
            return;
    }
}

}  // namespace

void GenerateBScanFSteps()
{
    std::ifstream in(kScratchName, std::ios::binary);
    if (!in)
        return;
    ScratchTags t;
    std::string line;
    const auto value = [&in, &line]() {
        if (!std::getline(in, line))
            line.clear();
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        line = line.substr(0, kCountedColumns);
        return line;
    };
    while (std::getline(in, line)) {
        line = line.substr(0, kCountedColumns);
        if (tagAt(line, "<VERSION>") || tagAt(line, "<ID_SCAN>") || tagAt(line, "<T_SOIL_SAMPLE>")) {
            value();
        } else if (tagAt(line, "<FILE>")) {
            // The name as the line gives it, trailing blanks dropped.
            std::string name = value();
            while (!name.empty() && (name.back() == ' ' || name.back() == '\t'))
                name.pop_back();
            t.file = name.substr(0, kNameLength);
        } else if (tagAt(line, "<DIRECTION>")) {
            const std::string v = value();
            t.direction = v.empty() ? ' ' : v[0];
        } else if (tagAt(line, "<X_CELL>")) {
            readReal(value(), t.xCell);
        } else if (tagAt(line, "<Y_TIME_CELL>")) {
            readReal(value(), t.yTimeCell);
        } else if (tagAt(line, "<T_COORD>")) {
            readReal(value(), t.tCoord);
        } else if (tagAt(line, "<L_COORD>")) {
            readReal(value(), t.lCoord);
        } else if (tagAt(line, "<PROP_VEL>")) {
            readReal(value(), t.propVel);
        } else if (tagAt(line, "<ANTENNA_TX>")) {
            FF::readReals(value(), t.tx, 4);
        } else if (tagAt(line, "<ANTENNA_RX>")) {
            FF::readReals(value(), t.rx, 4);
        } else if (tagAt(line, "<NUM_SWEEPS>")) {
            FF::readIntegers(value(), &t.nSweeps, 1);
        } else if (tagAt(line, "<NUM_SAMPLERS>")) {
            FF::readIntegers(value(), &t.nSamples, 1);
        } else if (tagAt(line, "<DATA>")) {
            writeScratchTraces(t, in);
        }
    }
}

void GenerateBScanSteps(const BScanInput& in)
{
    SharedState& s = state();
    const int32_t ns = in.nSamples;
    if (ns < 2 || ns > kMaxSamples || ns % 2 != 0 || in.nSweeps < 0)
        return;
    const std::string name = CurrentFileName();
    // The direction letter: the eighth character before the extension's dot.
    const int64_t L = static_cast<int64_t>(name.size());
    const int64_t letterAt = (L >= 2 && name[static_cast<std::size_t>(L - 3)] == '.') ? L - 10 : L - 11;
    if (L < 3 || letterAt < 1)
        return;
    const char direction = name[static_cast<std::size_t>(letterAt - 1)];
    const int32_t R = 2 * ns + 4;
    RecordFile out(name, R);
    if (!out.isOpen())
        return;
    Record version = zeroRecord(R, "V0");
    std::memset(version.raw() + 4, ' ', version.size() - 4);
    version.int32At(4, R);
    Record gi(R, "GI");
    gi.text(4, FF::integer(in.idSwat));
    Record fx(R, "FX");
    fx.text(4, FF::real(in.xStart));
    Record ft(R, "FT");
    ft.text(4, FF::real(in.tSoilSample));
    Record fq(R, "FQ");
    fq.text(4, FF::real(10.0f));
    // Record 6 stays all zero bytes.
    Record none = zeroRecord(R, "");
    Record aa(R, "AA");
    aa.text(4, "SIMULATED_ARRAY");
    Record ac = zeroRecord(R, "AC1");
    for (int k = 0; k < 5; ++k)
        ac.int32At(4 + 4 * static_cast<std::size_t>(k), 1);
    Record am(R, "AM0");
    am.text(4, std::string(1, direction) + FF::real(in.lCoord) + FF::real(in.tCoord));
    Record atx(R, "ATX");
    atx.text(4, antennaText(0.0f, 0.0f, 0.0f, in.freqMHz));
    Record arx(R, "ARX");
    arx.text(4, antennaText(0.0f, 0.0f, 0.0f, in.freqMHz));
    for (const Record* r : {&version, &gi, &fx, &ft, &fq, &none, &aa, &ac, &am, &atx, &arx})
        if (!out.write(*r))
            return;
    const int32_t comments = std::clamp(s.N_COMMENTS, 0, kMaxComments);
    for (int32_t k = 1; k <= comments + 1; ++k) {
        Record fo(R, "FOX");
        fo.text(4, k <= comments ? " " + std::string(s.COMMENT[k], kCommentLength)
                                 : std::string(in.kind == 1 ? " Synthetic data: fusion" : " Synthetic data: cross-gen."));
        if (!out.write(fo))
            return;
    }
    const float range = static_cast<float>(ns) * in.yTimeCell;
    const float reals[10] = {in.freqMHz * 1.0e6f, in.propVel, range, range, 124.0f, 0.0077f,
                             in.xCell, in.xCell, in.xCell, in.yTimeCell * in.propVel * 0.5f};
    if (!out.write(mainHeader(R, in.nSweeps, ns, reals)))
        return;
    std::vector<int16_t> codes(static_cast<std::size_t>(ns));
    for (int32_t k = 0; k < in.nSweeps; ++k) {
        const float* v = in.data + static_cast<std::size_t>(k) * static_cast<std::size_t>(ns);
        for (int32_t j = 0; j < ns; ++j)
            codes[static_cast<std::size_t>(j)] = Legacy::SampleCoding::toCode(v[j], kGenerateVoltsPerCount, 0.0);
        Record trace = zeroRecord(R, "R");
        trace.put(4, codes.data(), codes.size() * 2);
        if (!out.write(trace))
            return;
    }
}

namespace {

struct SweepStore {
    int32_t SWEEP_LAST;
    int32_t SWEEP_NS;
    float SWEEP_POS[kMaxStoredSweeps + 1];
    float SWEEP_DATA[kMaxStoredSweeps + 1][kMaxSamples];
    int32_t INTERP_LOW;
    int32_t INTERP_HIGH;
    float INTERP_W_LOW;
    float INTERP_W_HIGH;
};

SweepStore& sweeps()
{
    static SweepStore store {};
    return store;
}

}  // namespace

void SetSweepSteps(int32_t index, float position, int32_t n, const float* samples)
{
    if (index < 1 || index > kMaxStoredSweeps || n < 0 || n > kMaxSamples)
        return;
    SweepStore& st = sweeps();
    st.SWEEP_LAST = index;
    st.SWEEP_POS[index] = position;
    st.SWEEP_NS = n;
    std::copy(samples, samples + n, st.SWEEP_DATA[index]);
}

void InterpolateBScanSteps(float dx, int32_t m, int32_t n, float* out)
{
    SweepStore& st = sweeps();
    const int32_t K = std::clamp(st.SWEEP_LAST, 1, kMaxStoredSweeps);
    const float* P = st.SWEEP_POS;
    const int64_t count = std::max(n, 0);
    for (int32_t e = 0; e < m; ++e) {
        const float g = P[1] + dx * static_cast<float>(e);
        if (K < 2) {
            // One trace: every position is that trace.
            st.INTERP_LOW = st.INTERP_HIGH = 1;
            st.INTERP_W_LOW = 1.0f;
            st.INTERP_W_HIGH = 0.0f;
        } else if (g <= P[1]) {
            st.INTERP_LOW = 1;
            st.INTERP_HIGH = 2;
            st.INTERP_W_LOW = 1.0f;
            st.INTERP_W_HIGH = 0.0f;
        } else if (g >= P[K]) {
            st.INTERP_LOW = K - 1;
            st.INTERP_HIGH = K;
            st.INTERP_W_LOW = 0.0f;
            st.INTERP_W_HIGH = 1.0f;
        } else {
            for (int32_t j = 2; j <= K; ++j) {
                if (P[j - 1] < g && g <= P[j]) {
                    st.INTERP_LOW = j - 1;
                    st.INTERP_HIGH = j;
                    st.INTERP_W_LOW = (P[j] - g) / (P[j] - P[j - 1]);
                    st.INTERP_W_HIGH = 1.0f - st.INTERP_W_LOW;
                }
            }
        }
        const int32_t lo = std::clamp(st.INTERP_LOW, 1, kMaxStoredSweeps);
        const int32_t hi = std::clamp(st.INTERP_HIGH, 1, kMaxStoredSweeps);
        float* trace = out + static_cast<int64_t>(e) * count;
        for (int64_t k = 0; k < count; ++k)
            trace[k] = k < kMaxSamples ? st.INTERP_W_HIGH * st.SWEEP_DATA[hi][k] + st.INTERP_W_LOW * st.SWEEP_DATA[lo][k]
                                       : 0.0f;
    }
}

}  // namespace TraceMath
