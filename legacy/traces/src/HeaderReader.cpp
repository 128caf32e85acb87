#include "HeaderReader.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>
#include <vector>

#include "LegacyShared/FreeFormat.h"
#include "LegacyShared/SampleCoding.h"
#include "SharedState.h"
#include "Text.h"

namespace TraceMath {

namespace FF = Legacy::FreeFormat;
using Legacy::UnitFile;

namespace {

// A record's bytes; a field outside it is a read error.
struct ReadError {};

class Record {
public:
    explicit Record(const std::vector<unsigned char>& bytes) : bytes_(bytes) {}

    int32_t int32At(std::size_t offset) const
    {
        if (offset + 4 > bytes_.size())
            throw ReadError();
        int32_t v;
        std::memcpy(&v, bytes_.data() + offset, 4);
        return v;
    }
    // Text from `offset` on, at most `length` characters (to the end when negative).
    std::string_view text(std::size_t offset, long length = -1) const
    {
        if (offset > bytes_.size())
            throw ReadError();
        std::size_t n = bytes_.size() - offset;
        if (length >= 0)
            n = std::min(n, static_cast<std::size_t>(length));
        return std::string_view(reinterpret_cast<const char*>(bytes_.data()) + offset, n);
    }
    // A fixed field that must lie wholly inside the record.
    std::string_view field(std::size_t offset, std::size_t width) const
    {
        if (offset + width > bytes_.size())
            throw ReadError();
        return text(offset, static_cast<long>(width));
    }
    char at(std::size_t offset) const { return offset < bytes_.size() ? static_cast<char>(bytes_[offset]) : ' '; }

private:
    const std::vector<unsigned char>& bytes_;
};

float fixedReal(const Record& r, std::size_t offset)
{
    float v = 0.0f;
    if (!FF::fixedReal(r.field(offset, 16), v))
        throw ReadError();
    return v;
}

int32_t fixedInteger(const Record& r, std::size_t offset)
{
    int32_t v = 0;
    if (!FF::fixedInteger(r.field(offset, 5), v))
        throw ReadError();
    return v;
}

// One group of an antenna table: C1, C2, ANGLE in 16 columns each, FREQ in 5.
Antenna antennaGroup(const Record& r, std::size_t offset, bool withFrequency)
{
    Antenna a {};
    a.C1 = fixedReal(r, offset);
    a.C2 = fixedReal(r, offset + 16);
    a.ANGLE = fixedReal(r, offset + 32);
    if (withFrequency)
        a.FREQ = fixedInteger(r, offset + 48);
    return a;
}

void readTable(const Record& r, Antenna* table, int32_t count, bool withFrequency)
{
    const int32_t n = std::clamp(count, 0, kMaxAntennas);
    const std::size_t width = withFrequency ? 53 : 48;
    for (int32_t k = 1; k <= n; ++k) {
        const Antenna a = antennaGroup(r, 4 + (k - 1) * width, withFrequency);
        table[k].C1 = a.C1;
        table[k].C2 = a.C2;
        table[k].ANGLE = a.ANGLE;
        if (withFrequency)
            table[k].FREQ = a.FREQ;
    }
}

bool startsWith(const unsigned char* tag, const char* prefix)
{
    for (std::size_t i = 0; prefix[i]; ++i)
        if (static_cast<char>(tag[i]) != prefix[i])
            return false;
    return true;
}

float roundToStep(float p, float step)
{
    if (!(step != 0.0f) || !std::isfinite(step))
        return p;
    return static_cast<float>(std::round(static_cast<double>(p) / step) * step);
}

// The record length of the file's records in bytes, as the family opens
// them (whole 4-byte units), or 0 when it cannot be used.
int64_t usableRecordLength(int32_t recLen)
{
    const int64_t units = recLen / 4;
    if (units < 1 || units * 4 > kMaxRecordLength)
        return 0;
    return units * 4;
}

bool readWholeRecord(const UnitFile& file, int64_t record, std::vector<unsigned char>& buffer)
{
    return file.read(record, buffer.data(), buffer.size());
}

int32_t scanIdFromName()
{
    const SharedState& s = state();
    const int32_t L = TrimmedLength(s.FILE_NAME, kNameLength);
    if (L < 7)
        return 0;
    int32_t id = 0;
    if (!FF::fixedInteger(std::string_view(s.FILE_NAME + (L - 7), 4), id))
        return 0;
    return id;
}

}  // namespace

void SetCurrentFile(const char* name, int32_t length)
{
    SharedState& s = state();
    StoreText(s.FILE_NAME, kNameLength, name, length);
    const int32_t L = TrimmedLength(s.FILE_NAME, kNameLength);
    char ext[3] = {' ', ' ', ' '};
    for (int i = 0; i < 3; ++i) {
        const int32_t pos = L - 3 + i;
        if (pos >= 0)
            ext[i] = s.FILE_NAME[pos];
    }
    if (ext[0] == '.' && ext[1] == 'D' && ext[2] == 'T') {
        std::memcpy(s.FILE_EXT, "DT ", 3);
        s.FILE_IS_DT = true;
    } else {
        if (ext[0] == 'd')
            ext[0] = 'D';
        std::memcpy(s.FILE_EXT, ext, 3);
        s.FILE_IS_DT = false;
    }
}

void FindRecordLength()
{
    FindRecordLength(CurrentFileName());
}

void FindRecordLength(const std::string& path)
{
    SharedState& s = state();
    UnitFile* probe = s.units.open(kProbeUnit, path, 1, UnitFile::Mode::ReadExisting);
    if (!probe)
        return;
    unsigned char first[8] = {};
    if (!probe->read(1, first, 4)) {
        s.units.close(kProbeUnit);
        return;
    }
    bool versioned = s.FILE_VERSIONED;
    if (first[0] == 'V') {
        if (!probe->read(2, first + 4, 4)) {
            s.units.close(kProbeUnit);
            return;
        }
        versioned = first[2] == 'R';
        std::memcpy(&s.HEADER.REC_LEN, first + 4, 4);
        s.FILE_VERSIONED = versioned;
        s.units.close(kProbeUnit);
    } else {
        // The first 4-byte word whose two high bytes are zero ends record 1;
        // a file shorter than 2048 bytes is searched as far as it goes.
        probe = s.units.open(kProbeUnit, path, 512, UnitFile::Mode::ReadExisting);
        if (!probe)
            return;
        unsigned char bytes[2048] = {};
        const std::size_t got = probe->readUpTo(bytes, sizeof bytes);
        s.units.close(kProbeUnit);
        int32_t found = 0;
        for (std::size_t k = 4; k + 3 < got && k <= 2044; k += 4) {
            if (bytes[k + 2] == 0 && bytes[k + 3] == 0) {
                found = static_cast<int32_t>(k);
                break;
            }
        }
        s.HEADER.REC_LEN = found;
    }
    const int32_t recLen = s.HEADER.REC_LEN;
    if (s.OUT_EXT[0] == 'X' && s.FILE_EXT[0] == 'D' && !versioned)
        s.OUT_REC_LEN = 2 * recLen - 4;
    else if (s.FILE_EXT[0] == 'X' && s.OUT_EXT[0] == 'D' && !versioned)
        s.OUT_REC_LEN = (recLen - 4) / 2 + 4;
    else
        s.OUT_REC_LEN = recLen;
}

void ScanDtMarkers()
{
    SharedState& s = state();
    HeaderRecord& h = s.HEADER;
    UnitFile* file = s.units.get(s.FILE_UNIT);
    h.N_MARKERS = 0;
    s.N_SMARK = 0;
    if (!file)
        return;
    std::vector<unsigned char> buffer(static_cast<std::size_t>(file->recordLength()));
    int32_t previous = 0;
    int32_t sweep = 1;
    for (;; ++sweep) {
        s.REC_INDEX += 1;
        if (!readWholeRecord(*file, s.REC_INDEX, buffer))
            break;
        int32_t kind = buffer[1];
        // Writers of the family that mark nothing store the character "0".
        if (kind == '0')
            kind = 0;
        if (kind == 8 && previous == 0 && sweep != h.MARKER_SWEEP[h.N_MARKERS] && h.N_MARKERS < kMaxMarkers) {
            const int32_t m = h.N_MARKERS + 1;
            float position;
            if (buffer[2] == 1 && buffer.size() >= 8) {
                std::memcpy(&position, buffer.data() + 4, 4);
            } else {
                const float p = static_cast<float>(sweep - h.MARKER_SWEEP[m - 1]) * h.X_CELL + h.MARKER_POS[m - 1];
                position = roundToStep(p, h.MARKER_STEP);
            }
            h.N_MARKERS = m;
            h.MARKER_SWEEP[m] = sweep;
            h.MARKER_POS[m] = position;
        } else if (kind == 9 && previous == 0 && s.N_SMARK < kMaxMarkers) {
            s.N_SMARK += 1;
            s.SMARK_SWEEP[s.N_SMARK] = sweep;
            s.SMARK_KEY[s.N_SMARK] = static_cast<signed char>(buffer[2]);
        }
        previous = kind;
    }
    if (h.N_MARKERS > 0 && std::abs(sweep - h.MARKER_SWEEP[h.N_MARKERS] - 1) <= 2)
        h.N_MARKERS -= 1;
}

void ReadHeader(HeaderRecord& rec)
{
    SharedState& s = state();
    HeaderRecord& h = s.HEADER;
    s.ANT_FROM_ATR = false;
    s.SCRAMBLED = false;
    s.units.close(s.FILE_UNIT);
    FindRecordLength();
    s.FILE_UNIT = kHeaderUnit;
    const int64_t recordLength = usableRecordLength(h.REC_LEN);
    UnitFile* file = recordLength > 0
        ? s.units.open(kHeaderUnit, CurrentFileName(), recordLength / 4, UnitFile::Mode::ReadExisting)
        : nullptr;
    if (!file) {
        s.units.close(kHeaderUnit);
        return;
    }

    h.N_MARKERS = 0;
    h.MARKER_STEP = 5.0f;
    h.T_SOIL_SAMPLE = 0.0f;
    h.ID_SWAT = 0;
    s.N_COMMENTS = 0;
    s.N_SMARK = 0;
    s.REC_INDEX = 0;
    s.FILE_VERSIONED = false;
    s.PATH_INVERTED = false;
    // A file without an FX record starts at 0, not at the previous file's offset.
    h.X_OFFSET = 0.0f;
    h.MARKER_POS[0] = 0.0f;
    h.MARKER_SWEEP[0] = 1;
    {
        const int32_t L = TrimmedLength(s.FILE_NAME, kNameLength);
        s.FILE_IS_DT = L >= 3 && s.FILE_NAME[L - 3] == '.'
            && ((s.FILE_NAME[L - 2] == 'd' && s.FILE_NAME[L - 1] == 't')
                || (s.FILE_NAME[L - 2] == 'D' && s.FILE_NAME[L - 1] == 'T'));
    }

    std::vector<unsigned char> buffer(static_cast<std::size_t>(recordLength));
    const Record r(buffer);
    const unsigned char* tag = buffer.data();
    bool mainHeader = false;
    try {
        while (!mainHeader) {
            s.REC_INDEX += 1;
            if (!readWholeRecord(*file, s.REC_INDEX, buffer))
                return;
            if (tag[0] == 'V' && tag[2] == 'R') {
                s.FILE_VERSIONED = true;
            } else if (tag[0] == 'H') {
                mainHeader = true;
            } else if (startsWith(tag, "GI")) {
                FF::readIntegers(r.text(4), &h.ID_SWAT, 1);
            } else if (startsWith(tag, "FI")) {
                s.PATH_INVERTED = true;
            } else if (startsWith(tag, "FX")) {
                FF::readReals(r.text(4), &h.X_OFFSET, 1);
                h.MARKER_POS[0] = h.X_OFFSET;
                h.MARKER_SWEEP[0] = 1;
                h.N_MARKERS = 0;
            } else if (startsWith(tag, "FM")) {
                if (!s.FILE_IS_DT && h.N_MARKERS < kMaxMarkers) {
                    const int32_t m = h.N_MARKERS + 1;
                    h.MARKER_SWEEP[m] = r.int32At(4);
                    FF::readReals(r.text(8), &h.MARKER_POS[m], 1);
                    if (h.MARKER_SWEEP[m] > 1)
                        h.N_MARKERS = m;
                }
            } else if (startsWith(tag, "FS")) {
                if (!s.FILE_IS_DT && s.N_SMARK < kMaxMarkers) {
                    const int32_t m = s.N_SMARK + 1;
                    s.SMARK_SWEEP[m] = r.int32At(4);
                    if (s.SMARK_SWEEP[m] > 1)
                        s.N_SMARK = m;
                }
            } else if (startsWith(tag, "FT")) {
                FF::readReals(r.text(4), &h.T_SOIL_SAMPLE, 1);
            } else if (startsWith(tag, "FQ")) {
                FF::readReals(r.text(4), &h.MARKER_STEP, 1);
            } else if (startsWith(tag, "FO")) {
                if (s.N_COMMENTS < kMaxComments) {
                    s.N_COMMENTS += 1;
                    std::string_view body = r.text(4, kCommentLength);
                    while (!body.empty() && body.front() == ' ')
                        body.remove_prefix(1);
                    StoreText(s.COMMENT[s.N_COMMENTS], kCommentLength, body.data(), static_cast<int32_t>(body.size()));
                }
            } else if (startsWith(tag, "FW")) {
                for (std::size_t offset = 4; offset <= 16; offset += 4)
                    (void)r.int32At(offset);
            } else if (startsWith(tag, "AC1") || startsWith(tag, "AC2")) {
                s.N_TX = r.int32At(4);
                h.ID_TX = r.int32At(8);
                s.N_RX = r.int32At(12);
                h.ID_RX = r.int32At(16);
                s.ID_SCAN = r.int32At(20);
                s.ID_TX_COPY = h.ID_TX;
                s.ID_RX_COPY = h.ID_RX;
            } else if (startsWith(tag, "AC")) {
                s.N_TX = r.int32At(4);
                h.ID_TX = r.int32At(8);
                s.N_RX = r.int32At(12);
                h.ID_RX = r.int32At(16);
                s.ID_TX_COPY = h.ID_TX;
                s.ID_RX_COPY = h.ID_RX;
            } else if (startsWith(tag, "AM")) {
                s.DIRECTION = r.at(4);
                h.TRANSVERSAL = (s.DIRECTION == 'T' || s.DIRECTION == 't') ? -1 : 0;
                float coords[2] = {h.L_COORD, h.T_COORD};
                FF::readReals(r.text(5, 63), coords, 2);
                h.L_COORD = coords[0];
                h.T_COORD = coords[1];
                s.L_COORD_COPY = h.L_COORD;
                s.T_COORD_COPY = h.T_COORD;
            } else if (startsWith(tag, "ATR")) {
                const Antenna tx = antennaGroup(r, 4, true);
                const Antenna rx = antennaGroup(r, 4 + 53, true);
                s.ANT_TX_C1 = tx.C1;
                s.ANT_TX_C2 = tx.C2;
                s.ANT_TX_ANGLE = tx.ANGLE;
                s.ANT_RX_C1 = rx.C1;
                s.ANT_RX_C2 = rx.C2;
                s.ANT_RX_ANGLE = rx.ANGLE;
                h.FREQ_TX = static_cast<float>(tx.FREQ);
                h.FREQ_RX = static_cast<float>(rx.FREQ);
                s.TX_ANT[1] = tx;
                s.RX_ANT[1] = rx;
                s.ANT_FROM_ATR = true;
            } else if (startsWith(tag, "ATX") || startsWith(tag, "AT")) {
                const bool withFrequency = startsWith(tag, "ATX");
                readTable(r, s.TX_ANT, s.N_TX, withFrequency);
                const Antenna& a = antennaAt(s.TX_ANT, h.ID_TX);
                s.ANT_TX_C1 = a.C1;
                s.ANT_TX_C2 = a.C2;
                s.ANT_TX_ANGLE = a.ANGLE;
                h.FREQ_TX = withFrequency ? static_cast<float>(a.FREQ) : 500.0f;
            } else if (startsWith(tag, "ARX") || startsWith(tag, "AR")) {
                const bool withFrequency = startsWith(tag, "ARX");
                readTable(r, s.RX_ANT, s.N_RX, withFrequency);
                const Antenna& a = antennaAt(s.RX_ANT, h.ID_RX);
                s.ANT_RX_C1 = a.C1;
                s.ANT_RX_C2 = a.C2;
                s.ANT_RX_ANGLE = a.ANGLE;
                h.FREQ_RX = withFrequency ? static_cast<float>(a.FREQ) : 500.0f;
            }
        }

        // The main header record.
        const int32_t recordNumber = s.REC_INDEX;
        s.N_REC_SAMPLES = r.int32At(12);
        h.N_SWEEPS = r.int32At(16);
        h.N_SAMPLES = r.int32At(20);
        (void)r.int32At(44);
        s.AD_OFFSET = Legacy::SampleCoding::adOffsetFromWord(buffer.data() + 44);
        float reals[10] = {0.0f, h.PROP_VEL, h.RANGE, s.HREAL4, s.HREAL5, s.HREAL6, 0.0f, 0.0f, h.X_CELL, h.Y_CELL};
        FF::readReals(r.text(48), reals, 10);
        const float frequencyHz = reals[0];
        h.PROP_VEL = reals[1];
        h.RANGE = reals[2];
        s.HREAL4 = reals[3];
        s.HREAL5 = reals[4];
        s.HREAL6 = reals[5];
        h.X_CELL = reals[8];
        h.Y_CELL = reals[9];
        const bool oneWay = tag[1] == 'O';

        if (h.N_SWEEPS == 0) {
            int32_t count = 0;
            std::vector<unsigned char> trace(buffer.size());
            while (readWholeRecord(*file, static_cast<int64_t>(recordNumber) + count + 1, trace))
                ++count;
            h.N_SWEEPS = count;
            s.REC_INDEX = recordNumber;
        }
        h.Y_TIME_CELL = h.RANGE / static_cast<float>(h.N_SAMPLES);
        h.ONE_WAY = 0;
        if (h.FREQ_TX <= 0.1f)
            h.FREQ_TX = frequencyHz / 1000000.0f;
        if (oneWay) {
            h.ONE_WAY = 1;
            h.Y_CELL = h.PROP_VEL * h.Y_TIME_CELL;
        } else {
            h.Y_CELL = h.PROP_VEL * h.Y_TIME_CELL * 0.5f;
        }
        if (s.FILE_IS_DT && s.IGNORE_MARKER == 0)
            ScanDtMarkers();
        h.ID_SCAN = scanIdFromName();
        s.ID_SCAN = h.ID_SCAN;
        // Counts from the file may be anything: differences in 64 bits.
        const int32_t m = std::max(0, h.N_MARKERS);
        const auto span = [&h](int32_t from) {
            return static_cast<float>(static_cast<int64_t>(h.N_SWEEPS) - from) * h.X_CELL;
        };
        if (m <= h.N_SWEEPS)
            h.X_END = span(h.MARKER_SWEEP[m]) + h.MARKER_POS[m];
        else
            h.X_END = span(1) + h.X_OFFSET;
        if (s.IGNORE_MARKER == 1)
            h.X_END = span(1) + h.X_OFFSET;
        const float d = (s.ANT_TX_C2 + s.ANT_RX_C2) * 0.5f;
        for (int32_t k = 1; k <= h.N_MARKERS; ++k)
            h.MARKER_POS[k] += d;
        if (s.IGNORE_MARKER == 1)
            h.N_MARKERS = 0;
        h.X_OFFSET += d;
        h.X_END += d;
    } catch (const ReadError&) {
        return;
    }

    s.units.close(kHeaderUnit);
    const double dc1 = s.ANT_TX_C1 - s.ANT_RX_C1;
    const double dc2 = s.ANT_TX_C2 - s.ANT_RX_C2;
    h.D_BISTATIC = static_cast<float>(std::sqrt(dc1 * dc1 + dc2 * dc2));
    s.D_BISTATIC_COPY = h.D_BISTATIC;
    h.COORD_IN_ARRAY_XYZ[0] = (s.ANT_TX_C2 + s.ANT_RX_C2) / 2.0f;
    h.COORD_IN_ARRAY_XYZ[1] = (s.ANT_TX_C1 + s.ANT_RX_C1) / 2.0f;
    h.COORD_IN_ARRAY_XYZ[2] = 0.0f;

    std::memcpy(&rec, &h, offsetof(HeaderRecord, MARKER_POS));
    const float c = (s.ANT_TX_C1 + s.ANT_RX_C1) / 2.0f;
    rec.L_COORD = h.L_COORD + c;
    rec.T_COORD = h.T_COORD - c;

    const float a = s.ANT_TX_ANGLE;
    const float b = s.ANT_RX_ANGLE;
    const auto setPolarization = [&s](const char* code) { std::memcpy(s.POLARIZATION, code, 2); };
    if (std::fabs(a) <= 0.001f && std::fabs(b) <= 0.001f)
        setPolarization("HH");
    else if (std::fabs(a) >= 89.0f && std::fabs(b) >= 89.0f)
        setPolarization("VV");
    else if (std::fabs(a) >= 89.0f && std::fabs(b) <= 0.001f)
        setPolarization("VH");
    else if (std::fabs(a) <= 0.001f && std::fabs(b) >= 89.0f)
        setPolarization("HV");
    else if ((a <= -44.0f && b >= 44.0f) || (a >= 44.0f && b <= -44.0f))
        setPolarization("CP");
    else if ((a >= 44.0f && b >= 44.0f) || (a <= -44.0f && b <= -44.0f))
        setPolarization("DL");

    const int32_t n = std::clamp(h.N_MARKERS, 0, kMaxMarkers);
    for (int32_t k = 1; k <= n; ++k) {
        rec.MARKER_POS[k] = h.MARKER_POS[k];
        rec.MARKER_SWEEP[k] = h.MARKER_SWEEP[k];
    }
}

}  // namespace TraceMath
