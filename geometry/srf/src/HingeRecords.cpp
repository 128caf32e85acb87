// Hinges 'H': append-only setters on the record, getters on the fields
// decoded from the last 'H' record read.
#include "FileContext.h"

#include <FacetFile/SrfNameRecords.h>

#include <algorithm>
#include <utility>

using namespace FacetFile;

namespace {

constexpr std::size_t kHingePointValues = 10;

// Appends a length cell and the padded text.
bool appendText(Record& r, const char* text)
{
    const std::size_t n = r.size();
    const std::size_t padded = paddedLength(text);
    if (padded > INT32_MAX || !r.resize(n + 1 + padded / 4))
        return false;
    r.setInteger(n, static_cast<std::int32_t>(padded));
    storeText(r.bytes() + 4 * (n + 1), text, padded);
    return true;
}

// Appends a count cell and `cells` values; the caller fills them.
bool appendCount(Record& r, int count, std::size_t cells, std::size_t& first)
{
    const std::size_t n = r.size();
    if (!r.resize(n + 1 + cells))
        return false;
    r.setInteger(n, count);
    first = n + 1;
    return true;
}

// A text of `length` bytes at byte `offset` of the values, when they hold it.
bool textAt(const Record& r, std::size_t cell, std::int32_t length, std::string& out)
{
    if (length < 0 || cell > r.size() || std::size_t(length) > 4 * (r.size() - cell))
        return false;
    out.assign(r.bytes() + 4 * cell, std::size_t(length));
    return true;
}

int giveHingeText(SRF_File* f, const std::string HingeFields::*text, char* out, long size)
{
    if (f->record.letter != 'H' || !f->hinge.valid)
        return 0;
    const std::string& t = f->hinge.*text;
    return copyText(t.data(), t.size(), out, size) ? 1 : 0;
}

bool hingeReadable(const SRF_File* f)
{
    return f->record.letter == 'H' && f->hinge.valid;
}

}  // namespace

namespace FacetFile {

void decodeHinge(SRF_File& f)
{
    const Record& r = f.record;
    HingeFields h;
    h.valid = false;
    bool ok = r.has(0, 1) && textAt(r, 1, r.integer(0), h.name);
    std::size_t q = 0, rr = 0, s = 0;
    if (ok) {
        q = std::size_t(r.integer(0)) / 4 + 1;
        ok = r.has(q, 1) && textAt(r, q + 1, r.integer(q), h.type);
    }
    if (ok) {
        rr = q + 1 + std::size_t(r.integer(q)) / 4;
        ok = r.has(rr, 1) && r.integer(rr) >= 0;
    }
    if (ok) {
        const std::size_t values = kHingePointValues * std::size_t(r.integer(rr));
        ok = r.has(rr + 1, values);
        if (ok) {
            h.data.resize(values);
            copyOut(r, rr + 1, values, h.data.data());
            s = rr + 1 + values;
        }
    }
    if (ok) {
        ok = r.has(s, 1) && r.integer(s) >= 0 && r.has(s + 1, std::size_t(r.integer(s)));
        if (ok) {
            h.groups.resize(std::size_t(r.integer(s)));
            copyOut(r, s + 1, h.groups.size(), h.groups.data());
        }
    }
    if (ok) {
        h.valid = true;
        f.hinge = std::move(h);
    } else {
        f.hinge = HingeFields();
        f.hinge.valid = false;
    }
}

}  // namespace FacetFile

extern "C" {

int SRF_SetHingeName(SRF_File* file, const char* name)
{
    return guarded([&] {
        Record& r = file->record;
        if (r.letter != 0)
            return false;
        r.values.clear();
        if (!appendText(r, name))
            return false;
        r.letter = 'H';
        r.group2 = 1;
        return true;
    });
}

int SRF_SetHingeType(SRF_File* file, const char* type)
{
    return guarded([&] { return file->record.letter == 'H' && appendText(file->record, type); });
}

int SRF_SetHingePointsData(SRF_File* file, int count, const float* values)
{
    return guarded([&] {
        Record& r = file->record;
        std::size_t first = 0;
        const std::size_t cells = kHingePointValues * std::size_t(count);
        if (r.letter != 'H' || count < 0 || !appendCount(r, count, cells, first))
            return false;
        copyIn(r, first, cells, values);
        return true;
    });
}

int SRF_SetHingePoints(SRF_File* file, int count, const float* values)
{
    return guarded([&] {
        Record& r = file->record;
        std::size_t first = 0;
        const std::size_t cells = kHingePointValues * std::size_t(count);
        if (r.letter != 'H' || count < 0 || !appendCount(r, count, cells, first))
            return false;
        copyIn(r, first, cells, values);
        // Each point's ninth and tenth values change places.
        for (std::size_t p = 0; p < std::size_t(count); ++p)
            std::swap(r.values[first + 10 * p + 8], r.values[first + 10 * p + 9]);
        return true;
    });
}

int SRF_SetHingeGroups(SRF_File* file, int count, const int* groups)
{
    return guarded([&] {
        Record& r = file->record;
        std::size_t first = 0;
        if (r.letter != 'H' || count < 0 || !appendCount(r, count, std::size_t(count), first))
            return false;
        copyIn(r, first, std::size_t(count), groups);
        return true;
    });
}

int SRF_GetHingeName(SRF_File* file, char* name) { return giveHingeText(file, &HingeFields::name, name, -1); }
int SRF_GetHingeNameN(SRF_File* file, char* name, int size)
{
    return size < 1 ? 0 : giveHingeText(file, &HingeFields::name, name, size);
}
int SRF_GetHingeType(SRF_File* file, char* type) { return giveHingeText(file, &HingeFields::type, type, -1); }
int SRF_GetHingeTypeN(SRF_File* file, char* type, int size)
{
    return size < 1 ? 0 : giveHingeText(file, &HingeFields::type, type, size);
}

int SRF_GetHingeNumPoints(SRF_File* file, int* count)
{
    if (!hingeReadable(file))
        return 0;
    *count = static_cast<int>(file->hinge.data.size());
    return 1;
}

int SRF_GetHingePoints(SRF_File* file, float* values)
{
    if (!hingeReadable(file))
        return 0;
    std::copy(file->hinge.data.begin(), file->hinge.data.end(), values);
    return 1;
}

int SRF_GetHingePointsData(SRF_File* file, float* values)
{
    return SRF_GetHingePoints(file, values);
}

int SRF_GetHingePoint(SRF_File* file, int i, float* values)
{
    if (!hingeReadable(file) || i < 0 || std::size_t(i) >= file->hinge.data.size() / kHingePointValues)
        return 0;
    const auto from = file->hinge.data.begin() + std::ptrdiff_t(kHingePointValues * std::size_t(i));
    std::copy(from, from + std::ptrdiff_t(kHingePointValues), values);
    return 1;
}

int SRF_GetHingeNumGroups(SRF_File* file, int* count)
{
    if (!hingeReadable(file))
        return 0;
    *count = static_cast<int>(file->hinge.groups.size());
    return 1;
}

int SRF_GetHingeGroups(SRF_File* file, int* groups)
{
    if (!hingeReadable(file))
        return 0;
    std::copy(file->hinge.groups.begin(), file->hinge.groups.end(), groups);
    return 1;
}

}  // extern "C"
