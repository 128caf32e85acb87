// The tagged text header of a DT file ("<VERSION>", "<NAME>", ...).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "DataMill/DataMill.h"
#include "DataState.h"
#include "DtReader.h"
#include "LegacyShared/FreeFormat.h"
#include "LegacyShared/SampleCoding.h"

using namespace DataMill;
namespace FF = Legacy::FreeFormat;
using Legacy::UnitFile;

namespace {

constexpr int kMaxProcessTexts = 128;
constexpr int kMaxMarkerEntries = 10000;

struct HeaderReadError {};

struct Antenna {
    float c1 = 0, c2 = 0, angle = 0, frequency = 0;
};

struct Gathered {
    std::string base;
    char direction = ' ';
    int32_t nTraces = 0, nSamples = 0;
    float spacing = 0, timeCell = 0, propVel = 0, soilTime = 0;
    int32_t swath = 0, channel = 0, scan = 0;
    int32_t nTx = 0, tx = 0, nRx = 0, rx = 0;
    Antenna txAnt, rxAnt;
    float xOffset = 0, lCoord = 0, tCoord = 0;
    int32_t nRecData = 0;
    float adOffset = 0;
    std::vector<std::string> process;
    std::vector<std::pair<int32_t, int32_t>> markers;
};

int32_t wordAt(const std::vector<unsigned char>& r, std::size_t offset)
{
    if (offset + 4 > r.size())
        throw HeaderReadError();
    int32_t v;
    std::memcpy(&v, r.data() + offset, 4);
    return v;
}

std::string_view textAt(const std::vector<unsigned char>& r, std::size_t offset, std::size_t n = std::string::npos)
{
    if (offset > r.size())
        throw HeaderReadError();
    return std::string_view(reinterpret_cast<const char*>(r.data()) + offset, std::min(n, r.size() - offset));
}

float fixedRealAt(const std::vector<unsigned char>& r, std::size_t offset)
{
    if (offset + 16 > r.size())
        throw HeaderReadError();
    float v = 0;
    if (!FF::fixedReal(textAt(r, offset, 16), v))
        throw HeaderReadError();
    return v;
}

Antenna group(const std::vector<unsigned char>& r, std::size_t offset)
{
    Antenna a;
    a.c1 = fixedRealAt(r, offset);
    a.c2 = fixedRealAt(r, offset + 16);
    a.angle = fixedRealAt(r, offset + 32);
    if (offset + 53 > r.size())
        throw HeaderReadError();
    int32_t f = 0;
    if (!FF::fixedInteger(textAt(r, offset + 48, 5), f))
        throw HeaderReadError();
    a.frequency = static_cast<float>(f);
    return a;
}

int32_t integerIn(const std::string& base, std::size_t from, std::size_t count, bool& ok)
{
    int32_t v = 0;
    ok = base.size() >= from + count && FF::fixedInteger(std::string_view(base).substr(from, count), v);
    return ok ? v : 0;
}

bool tagStartsWith(const std::vector<unsigned char>& r, const char* prefix)
{
    for (std::size_t i = 0; prefix[i]; ++i)
        if (i >= r.size() || r[i] != static_cast<unsigned char>(prefix[i]))
            return false;
    return true;
}

void scan(const std::string& name, Gathered& g)
{
    DataState& s = state();
    int32_t rl = 0;
    ProbeRecordLength(name, rl);
    const int64_t units = rl / 4;
    UnitFile* file = (units >= 1 && units * 4 <= 65536)
        ? s.channels.open(kDtInput, name, units, UnitFile::Mode::ReadExisting)
        : nullptr;
    if (!file)
        return;
    std::vector<unsigned char> r(static_cast<std::size_t>(file->recordLength()));
    int32_t H = 0;
    try {
        for (int32_t n = 1; file->read(n, r.data(), r.size()); ++n) {
            if (r[0] == 'V' && r[2] == 'R') {
                continue;
            } else if (H > 0 && (r[1] == 7 || r[1] == 8 || r[1] == 9)) {
                const int32_t p = n - H;
                if ((g.markers.empty() || p - g.markers.back().first > 2)
                    && g.markers.size() < kMaxMarkerEntries)
                    g.markers.emplace_back(p, r[1]);
            } else if (r[0] == 'H') {
                H = n;
                g.nRecData = H;
                g.nTraces = wordAt(r, 16);
                g.nSamples = wordAt(r, 20);
                (void)wordAt(r, 44);
                g.adOffset = Legacy::SampleCoding::adOffsetValue(r.data() + 44);
                float reals[10] = {};
                FF::readReals(textAt(r, 48), reals, 10);
                g.spacing = reals[8];
                g.propVel = reals[1];
                if (g.nTraces == 0) {
                    std::vector<unsigned char> t(r.size());
                    while (file->read(static_cast<int64_t>(H) + g.nTraces + 1, t.data(), t.size()))
                        ++g.nTraces;
                }
                g.timeCell = reals[2] / static_cast<float>(g.nSamples);
                if (g.txAnt.frequency <= 0.1f)
                    g.txAnt.frequency = g.rxAnt.frequency = reals[0] / 1000000.0f;
            } else if (tagStartsWith(r, "GI")) {
                FF::readIntegers(textAt(r, 4), &g.swath, 1);
            } else if (tagStartsWith(r, "FX")) {
                FF::readReals(textAt(r, 4), &g.xOffset, 1);
            } else if (tagStartsWith(r, "FT")) {
                FF::readReals(textAt(r, 4), &g.soilTime, 1);
            } else if (tagStartsWith(r, "FW")) {
                for (std::size_t o = 4; o <= 16; o += 4)
                    (void)wordAt(r, o);
            } else if (tagStartsWith(r, "AC1")) {
                g.nTx = wordAt(r, 4);
                g.tx = wordAt(r, 8);
                g.nRx = wordAt(r, 12);
                g.rx = wordAt(r, 16);
                (void)wordAt(r, 20);
            } else if (tagStartsWith(r, "AC")) {
                g.nTx = wordAt(r, 4);
                g.tx = wordAt(r, 8);
                g.nRx = wordAt(r, 12);
                g.rx = wordAt(r, 16);
            } else if (tagStartsWith(r, "AM")) {
                if (r.size() < 5)
                    throw HeaderReadError();
                g.direction = static_cast<char>(r[4]);
                float c[2] = {g.lCoord, g.tCoord};
                FF::readReals(textAt(r, 5, 63), c, 2);
                g.lCoord = c[0];
                g.tCoord = c[1];
            } else if (tagStartsWith(r, "ATR")) {
                g.txAnt = group(r, 4);
                g.rxAnt = group(r, 4 + 53);
            } else if (tagStartsWith(r, "ATX")) {
                for (int32_t k = 1; k <= std::min(g.nTx, 64); ++k) {
                    const Antenna a = group(r, 4 + 53 * static_cast<std::size_t>(k - 1));
                    if (k == g.tx)
                        g.txAnt = a;
                }
            } else if (tagStartsWith(r, "ARX")) {
                for (int32_t k = 1; k <= std::min(g.nRx, 64); ++k) {
                    const Antenna a = group(r, 4 + 53 * static_cast<std::size_t>(k - 1));
                    if (k == g.rx)
                        g.rxAnt = a;
                }
            } else if (tagStartsWith(r, "FO")) {
                std::string text(textAt(r, 4, 80));
                while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
                    text.pop_back();
                const std::size_t lead = text.find_first_not_of(' ');
                text = lead == std::string::npos ? std::string() : text.substr(lead);
                text.resize(80, ' ');
                if (g.process.size() < kMaxProcessTexts)
                    g.process.push_back(text);
            }
        }
    } catch (const HeaderReadError&) {
    }
    s.channels.close(kDtInput);
}

}  // namespace

extern "C" void WriteHeaderDT(const char* name, int32_t length)
{
    try {
        const std::string path = PathOf(name, length);
        const std::size_t L = path.size();
        const bool dt = L >= 3 && path[L - 3] == '.'
            && ((path[L - 2] == 'D' && path[L - 1] == 'T') || (path[L - 2] == 'd' && path[L - 1] == 't'));
        Gathered g;
        g.base = BaseName(path);
        // A name without its eight characters before the extension names no header.
        if (g.base.empty() || L < 4)
            return;
        g.direction = g.base[0];
        scan(path, g);
        bool ok = false;
        g.scan = integerIn(g.base, 4, 4, ok);
        if (g.swath == 0)
            g.swath = g.scan;
        g.channel = integerIn(g.base, 2, 2, ok);
        if (!ok)
            g.channel = integerIn(g.base, 3, 1, ok);

        const std::string out = path.substr(0, L - (dt ? 3 : 4)) + ".HDR_" + path.substr(L - 2);
        std::ofstream file(out, std::ios::binary | std::ios::trunc);
        if (!file)
            return;
        const auto line = [&file](const std::string& text) { file << text << '\n'; };
        line("<VERSION>");
        line(FF::integer(1));
        line("<NAME>");
        line(g.base);
        line("<DITRECT>");
        line(std::string(1, g.direction));
        line("<CAMP>");
        line(FF::integer(g.nTraces) + FF::integer(g.nSamples));
        line("<X_CELL>");
        line(FF::real(g.spacing));
        line("<Y_TIME_CELL>");
        line(FF::real(g.timeCell));
        line("<PROP_VEL>");
        line(FF::real(g.propVel));
        line("<T_SOIL_SAMPLE>");
        line(FF::real(g.soilTime));
        line("<ID_SWAT>");
        line(FF::integer(g.swath));
        line("<ID_CHANNEL>");
        line(FF::integer(g.channel));
        line("<ID_SCAN>");
        line(FF::integer(g.scan));
        line("<TX>");
        line(FF::integer(g.tx) + FF::real(g.txAnt.c2) + FF::real(g.txAnt.c1) + FF::real(g.txAnt.angle)
             + FF::real(g.txAnt.frequency));
        line("<RX>");
        line(FF::integer(g.rx) + FF::real(g.rxAnt.c2) + FF::real(g.rxAnt.c1) + FF::real(g.rxAnt.angle)
             + FF::real(g.rxAnt.frequency));
        line("<X_OFFSET>");
        line(FF::real(g.xOffset));
        line("<REF_COORD>");
        line(FF::real(g.direction == 'T' ? g.tCoord : g.lCoord));
        line("<N_REC_DATA>");
        line(FF::integer(g.nRecData));
        line("<AD_OFFSET>");
        line(FF::real(g.adOffset));
        for (const std::string& text : g.process) {
            line("<PROCESS>");
            line(text);
        }
        for (const auto& [trace, code] : g.markers) {
            char buffer[32];
            std::snprintf(buffer, sizeof buffer, "%7d %2d", trace, code);
            line("<MARKER>");
            line(buffer);
        }
    } catch (...) {
    }
}
