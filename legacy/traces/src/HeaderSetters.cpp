#include "HeaderSetters.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

#include "HeaderReader.h"
#include "LegacyShared/FreeFormat.h"
#include "LegacyShared/SampleCoding.h"
#include "SharedState.h"
#include "Text.h"
#include "TraceAccess.h"

namespace TraceMath {

namespace FF = Legacy::FreeFormat;
using Legacy::UnitFile;

namespace {

using Bytes = std::vector<unsigned char>;

// What a setter does with the records it handles; each returns false when
// the record needs no write.
struct Handlers {
    std::function<bool(Bytes&)> mainHeader;
    std::function<bool(Bytes&)> gi;
    std::function<bool(Bytes&)> fx;
    std::function<bool(Bytes&)> fq;
    std::function<bool(Bytes&)> am;
    // Called after the main header was written, with the file still open.
    std::function<void(UnitFile&)> afterMainHeader;
};

bool tagIs(const Bytes& r, const char* prefix)
{
    return std::memcmp(r.data(), prefix, std::strlen(prefix)) == 0;
}

// Replaces the text from `offset` to the end of the record with `text`
// filled with blanks; a text longer than the field is cut.
void replaceText(Bytes& r, std::size_t offset, const std::string& text)
{
    if (offset >= r.size())
        return;
    std::fill(r.begin() + static_cast<std::ptrdiff_t>(offset), r.end(), static_cast<unsigned char>(' '));
    const std::size_t n = std::min(text.size(), r.size() - offset);
    std::memcpy(r.data() + offset, text.data(), n);
}

// The ten reals of the main header text; places the text lacks read as 0.
void mainHeaderItems(const Bytes& r, float items[10])
{
    std::fill(items, items + 10, 0.0f);
    if (r.size() > 48)
        FF::readReals(std::string_view(reinterpret_cast<const char*>(r.data()) + 48, r.size() - 48), items, 10);
}

void writeMainHeaderItems(Bytes& r, const float items[10])
{
    std::string text;
    for (int k = 0; k < 10; ++k)
        text += FF::real(items[k]);
    replaceText(r, 48, text);
}

// What reading the main header sets in HEADER, for SetHeader and NewSetHeader.
void storeMainHeader(const Bytes& r, const float items[10])
{
    if (r.size() < 48)
        return;
    SharedState& s = state();
    HeaderRecord& h = s.HEADER;
    std::memcpy(&s.N_REC_SAMPLES, r.data() + 12, 4);
    std::memcpy(&h.N_SWEEPS, r.data() + 16, 4);
    std::memcpy(&h.N_SAMPLES, r.data() + 20, 4);
    s.AD_OFFSET = Legacy::SampleCoding::adOffsetFromWord(r.data() + 44);
    h.PROP_VEL = items[1];
    h.RANGE = items[2];
    h.X_CELL = items[8];
    h.Y_CELL = items[9];
}

void setOneWay(Bytes& r, int32_t oneWay)
{
    r[1] = oneWay == 1 ? 'O' : ' ';
}

// The record loop shared by the setters: records 1, 2, ... by tag until the
// main header; a failed read or write ends it.
void rewriteRecords(const std::string& path, int32_t recLen, const Handlers& handlers)
{
    SharedState& s = state();
    s.FILE_UNIT = kHeaderUnit;
    const int64_t units = recLen / 4;
    if (units < 2 || units * 4 > kMaxRecordLength) {
        s.units.close(kHeaderUnit);
        return;
    }
    UnitFile* file = s.units.open(kHeaderUnit, path, units, UnitFile::Mode::UpdateExisting);
    if (!file)
        return;
    Bytes r(static_cast<std::size_t>(file->recordLength()));
    s.REC_INDEX = 0;
    for (;;) {
        s.REC_INDEX += 1;
        if (!file->read(s.REC_INDEX, r.data(), r.size()))
            break;
        const auto apply = [&](const std::function<bool(Bytes&)>& handler) {
            return !handler || !handler(r) || file->write(s.REC_INDEX, r.data(), r.size());
        };
        if (r[0] == 'H') {
            if (apply(handlers.mainHeader) && handlers.afterMainHeader)
                handlers.afterMainHeader(*file);
            break;
        }
        bool ok = true;
        if (tagIs(r, "GI"))
            ok = apply(handlers.gi);
        else if (tagIs(r, "FX"))
            ok = apply(handlers.fx);
        else if (tagIs(r, "FQ"))
            ok = apply(handlers.fq);
        else if (tagIs(r, "AM"))
            ok = apply(handlers.am);
        if (!ok)
            break;
    }
    s.units.close(kHeaderUnit);
}

// Marker traces after the main header (record REC_INDEX) that follow a
// trace without a marker get the caller's positions in order, flagged in
// prefix byte 3, as the header reader takes them.
void WriteMarkerPositions(UnitFile& file, const HeaderRecord& rec)
{
    SharedState& s = state();
    Bytes r(static_cast<std::size_t>(file.recordLength()));
    if (r.size() < 8)
        return;
    int32_t previous = 0;
    int32_t i = 0;
    for (int64_t record = static_cast<int64_t>(s.REC_INDEX) + 1; file.read(record, r.data(), r.size()); ++record) {
        int32_t kind = r[1];
        // Writers of the family that mark nothing store the character "0".
        if (kind == '0')
            kind = 0;
        if (kind == 8 && previous == 0 && i < kMaxMarkers) {
            i += 1;
            r[2] = 1;
            std::memcpy(r.data() + 4, &rec.MARKER_POS[i], 4);
            if (!file.write(record, r.data(), r.size()))
                return;
        }
        previous = kind;
    }
}

std::function<bool(Bytes&)> realBody(float value)
{
    return [value](Bytes& r) {
        replaceText(r, 4, FF::real(value));
        return true;
    };
}

// The AM record's coordinates as stored, into HEADER.
void readCoordinates(const Bytes& r)
{
    HeaderRecord& h = state().HEADER;
    if (r.size() <= 5)
        return;
    float c[2] = {h.L_COORD, h.T_COORD};
    FF::readReals(std::string_view(reinterpret_cast<const char*>(r.data()) + 5, r.size() - 5), c, 2);
    h.L_COORD = c[0];
    h.T_COORD = c[1];
}

}  // namespace

void SetHeaderSteps(const HeaderRecord& rec)
{
    SharedState& s = state();
    Handlers h;
    h.mainHeader = [&rec](Bytes& r) {
        float items[10];
        mainHeaderItems(r, items);
        storeMainHeader(r, items);
        // Written as given, as the reader reads them back.
        items[1] = rec.PROP_VEL;
        items[2] = rec.RANGE;
        items[6] = items[8];
        items[7] = items[8];
        items[8] = rec.X_CELL;
        writeMainHeaderItems(r, items);
        setOneWay(r, rec.ONE_WAY);
        return true;
    };
    h.fx = realBody(rec.X_OFFSET);
    h.fq = realBody(rec.MARKER_STEP);
    h.am = [&rec](Bytes& r) {
        readCoordinates(r);
        replaceText(r, 5, FF::real(rec.L_COORD) + FF::real(rec.T_COORD));
        return true;
    };
    if (rec.MARKER_STEP < 0.01f)
        h.afterMainHeader = [&rec](UnitFile& file) { WriteMarkerPositions(file, rec); };
    s.units.close(s.FILE_UNIT);
    rewriteRecords(CurrentFileName(), s.HEADER.REC_LEN, h);
}

void NewSetHeaderSteps(HeaderRecord& rec, const std::string& name)
{
    SharedState& s = state();
    Handlers h;
    h.mainHeader = [&rec](Bytes& r) {
        float items[10];
        mainHeaderItems(r, items);
        storeMainHeader(r, items);
        items[1] = rec.PROP_VEL;
        items[2] = rec.RANGE;
        items[6] = items[7] = items[8] = rec.X_CELL;
        writeMainHeaderItems(r, items);
        setOneWay(r, rec.ONE_WAY);
        return true;
    };
    h.gi = [&rec](Bytes& r) {
        replaceText(r, 4, FF::integer(rec.ID_SWAT));
        return true;
    };
    h.fx = realBody(rec.X_OFFSET);
    h.fq = realBody(rec.MARKER_STEP);
    h.am = [&rec, &s](Bytes& r) {
        // Undoes the reader's shift of the caller's copy.
        const float c = (s.ANT_TX_C1 + s.ANT_RX_C1) * 0.5f;
        rec.L_COORD -= c;
        rec.T_COORD += c;
        replaceText(r, 5, FF::real(rec.L_COORD) + FF::real(rec.T_COORD));
        return true;
    };
    if (rec.MARKER_STEP < 0.01f)
        h.afterMainHeader = [&rec](UnitFile& file) { WriteMarkerPositions(file, rec); };
    s.units.close(s.FILE_UNIT);
    rewriteRecords(name, s.HEADER.REC_LEN, h);
}

namespace {

// The record length of the file to change, found from its own first bytes.
int32_t recordLengthOf(const std::string& name)
{
    SharedState& s = state();
    s.units.close(s.FILE_UNIT);
    const int32_t before = s.HEADER.REC_LEN;
    s.HEADER.REC_LEN = 0;
    FindRecordLength(name);
    const int32_t found = s.HEADER.REC_LEN;
    if (found == 0)
        s.HEADER.REC_LEN = before;
    return found;
}

}  // namespace

void SetXStartSteps(float x, const std::string& name)
{
    Handlers h;
    h.fx = realBody(x);
    rewriteRecords(name, recordLengthOf(name), h);
}

void SetXCellSteps(float x, const std::string& name)
{
    Handlers h;
    h.mainHeader = [x](Bytes& r) {
        float items[10];
        mainHeaderItems(r, items);
        HeaderRecord& hd = state().HEADER;
        hd.PROP_VEL = items[1];
        hd.RANGE = items[2];
        hd.X_CELL = items[8];
        hd.Y_CELL = items[9];
        items[6] = items[7] = items[8] = x;
        writeMainHeaderItems(r, items);
        return true;
    };
    rewriteRecords(name, recordLengthOf(name), h);
}

void SetPropVelSteps(float v, const std::string& name)
{
    Handlers h;
    h.mainHeader = [v](Bytes& r) {
        float items[10];
        mainHeaderItems(r, items);
        items[1] = v;
        writeMainHeaderItems(r, items);
        return true;
    };
    rewriteRecords(name, recordLengthOf(name), h);
}

void MirrorSteps()
{
    SharedState& s = state();
    const UnitFile* open = s.units.get(s.FILE_UNIT);
    if (!open)
        return;
    // The trace unit is open for reading: the swaps go through a second
    // handle on the same file, whole records, whatever the sample type.
    auto file = UnitFile::open(CurrentFileName(), open->recordLength() / 4, UnitFile::Mode::UpdateExisting);
    if (!file)
        return;
    const int64_t n = std::max(s.HEADER.N_SWEEPS, 0) / 2;
    const int64_t H = s.REC_INDEX;
    const int64_t last = H + s.HEADER.N_SWEEPS + 1;
    Bytes a(static_cast<std::size_t>(file->recordLength()));
    Bytes b(a.size());
    for (int64_t k = 1; k <= n; ++k) {
        if (!file->read(H + k, a.data(), a.size()) || !file->read(last - k, b.data(), b.size()))
            break;
        if (!file->write(H + k, b.data(), b.size()) || !file->write(last - k, a.data(), a.size()))
            break;
    }
    traceAccess().CACHED_TRACE = 0;
}

}  // namespace TraceMath
