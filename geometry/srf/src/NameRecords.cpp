// Material names 'M' and 'm', junction group names 'Z', macro groups 'U' and
// junctions 'O'.
#include "FileContext.h"

#include <FacetFile/SrfNameRecords.h>

using namespace FacetFile;

namespace {

// The space character, written to group2 of new 'Z' and 'O' records.
constexpr std::uint8_t kBlank = 0x20;

// A whole-record text: the values are exactly the padded text.
int setTextRecord(SRF_File* f, char letter, const char* text, bool blankGroup2)
{
    return guarded([&] {
        Record& r = f->record;
        if (r.letter != 0 && r.letter != static_cast<std::uint8_t>(letter))
            return false;
        const std::size_t padded = paddedLength(text);
        // The padded length is in bytes and a cell takes four, so 8 padded bytes need 2 cells. The
        // resize must come before r.bytes() is asked for, as the text is written straight into the
        // cells, and before the letter changes, so that a failure does not relabel the record.
        if (!r.resize(padded / 4))
            return false;
        storeText(r.bytes(), text, padded);
        r.letter = static_cast<std::uint8_t>(letter);
        if (blankGroup2)
            r.group2 = kBlank;
        return true;
    });
}

int getTextRecord(SRF_File* f, const char* letters, char* out, long size)
{
    if (!isLetter(f->record, letters))
        return 0;
    // The getters without a size pass -1 here. Their N forms refuse any size below 1 first, so a
    // caller's own number does not arrive as that value.
    return copyText(f->record.bytes(), 4 * f->record.size(), out, size) ? 1 : 0;
}

// The macro group's name: b bytes from position k + 2, when the record holds them.
bool macroName(const Record& r, const char*& text, std::size_t& length)
{
    if (r.letter != 'U' || !r.has(0, 1))
        return false;
    // Cell 0 holds the group count k, cells 1 to k the groups, cell k + 1 the byte length b, and
    // the text follows. With k = 2, b is in cell 3 and the text starts at cell 4, which is byte
    // 16.
    const std::int32_t k = r.integer(0);
    // The sign is tested before the conversion; a negative k would otherwise become a huge
    // position.
    if (k < 0 || !r.has(std::size_t(k) + 1, 1))
        return false;
    const std::int32_t b = r.integer(std::size_t(k) + 1);
    const std::size_t at = std::size_t(k) + 2;
    // Cell k + 1 is known to exist, so `at` is at most the record's size and the subtraction
    // cannot wrap. A length running past the last cell is refused.
    if (b < 0 || std::size_t(b) > 4 * (r.size() - at))
        return false;
    text = r.bytes() + 4 * at;
    length = std::size_t(b);
    return true;
}

int getMacroName(SRF_File* f, char* out, long size)
{
    const char* text = nullptr;
    std::size_t length = 0;
    if (!macroName(f->record, text, length))
        return 0;
    return copyText(text, length, out, size) ? 1 : 0;
}

int setJunctionCells(SRF_File* f, std::size_t first, std::size_t n, const float* in)
{
    // Must be read before setCells, which gives an empty record its letter. Only a junction
    // created here gets the blank group2; changing part of an existing one leaves that field
    // alone.
    const bool wasEmpty = f->record.letter == 0;
    const int ok = setCells(f, 'O', 9, first, n, in, "O");
    if (ok && wasEmpty)
        f->record.group2 = kBlank;
    return ok;
}

}  // namespace

extern "C" {

int SRF_SetGroupMaterialName(SRF_File* file, const char* name) { return setTextRecord(file, 'M', name, false); }
int SRF_SetVolumeMaterialName(SRF_File* file, const char* name) { return setTextRecord(file, 'm', name, false); }
int SRF_GetMaterialName(SRF_File* file, char* name) { return getTextRecord(file, "Mm", name, -1); }
int SRF_GetMaterialNameN(SRF_File* file, char* name, int size)
{
    return size < 1 ? 0 : getTextRecord(file, "Mm", name, size);
}

int SRF_SetJunctionGroupName(SRF_File* file, const char* name) { return setTextRecord(file, 'Z', name, true); }
int SRF_GetJunctionGroupName(SRF_File* file, char* name) { return getTextRecord(file, "Z", name, -1); }
int SRF_GetJunctionGroupNameN(SRF_File* file, char* name, int size)
{
    return size < 1 ? 0 : getTextRecord(file, "Z", name, size);
}

int SRF_SetMacroGroupGroups(SRF_File* file, int count, const int* groups)
{
    return guarded([&] {
        Record& r = file->record;
        if (count < 0 || (r.letter != 0 && r.letter != 'U'))
            return false;
        const std::size_t k = std::size_t(count);
        // The cells of an empty record do not count as content, so n is 0 and they are cleared
        // before the resize.
        const std::size_t n = r.letter == 0 ? 0 : r.size();
        if (r.letter == 0)
            r.values.clear();
        if (!r.resize(k + n + 1))
            return false;
        // A length cell and two text cells with k = 2 grow from 3 to 6 cells: cells 2 and 1 move
        // to 5 and 4, and cell 0 to 3. That leaves cell 0 for the count and 1 to 2 for the groups.
        // Going from the back avoids overwriting cells not yet moved, and cell 0 is moved apart so
        // that the unsigned index need not pass below 0.
        if (n > 0) {
            // A name stored first (b and its text) moves behind the groups.
            for (std::size_t i = n - 1; i >= 1; --i)
                r.values[i + k + 1] = r.values[i];
            r.values[k + 1] = r.values[0];
        }
        r.letter = 'U';
        r.setInteger(0, count);
        copyIn(r, 1, k, groups);
        return true;
    });
}

// Appends the length and text at the end of what is there. After two groups (n = 3) the length
// goes to cell 3; in an empty record it goes to cell 0, from where SRF_SetMacroGroupGroups moves
// it behind the groups.
int SRF_SetMacroGroupName(SRF_File* file, const char* name)
{
    return guarded([&] {
        Record& r = file->record;
        if (r.letter != 0 && r.letter != 'U')
            return false;
        const std::size_t n = r.letter == 0 ? 0 : r.size();
        const std::size_t padded = paddedLength(name);
        // The length is kept in a 32-bit signed cell, so a longer text cannot be recorded.
        if (padded > INT32_MAX)
            return false;
        if (r.letter == 0)
            r.values.clear();
        if (!r.resize(n + 1 + padded / 4))
            return false;
        r.letter = 'U';
        // The stored length is the padded one, so the text always fills whole cells and macroName
        // finds it within the record.
        r.setInteger(n, static_cast<std::int32_t>(padded));
        storeText(r.bytes() + 4 * (n + 1), name, padded);
        return true;
    });
}

int SRF_GetMacroGroupNumGroups(SRF_File* file, int* count) { return getCells(file, "U", 0, 1, count); }

int SRF_GetMacroGroupGroups(SRF_File* file, int* groups)
{
    const Record& r = file->record;
    if (r.letter != 'U' || !r.has(0, 1))
        return 0;
    const std::int32_t k = r.integer(0);
    // A group count below 1 is a success that leaves the caller's array untouched, and the test
    // keeps a negative count from being converted to a size.
    if (k < 1)
        return 1;
    return copyOut(r, 1, std::size_t(k), groups) ? 1 : 0;
}

int SRF_GetMacroGroupName(SRF_File* file, char* name) { return getMacroName(file, name, -1); }
int SRF_GetMacroGroupNameN(SRF_File* file, char* name, int size)
{
    return size < 1 ? 0 : getMacroName(file, name, size);
}

int SRF_SetJunction(SRF_File* file, const float* values)
{
    const int ok = setRecord(file, 'O', 9, values);
    // Replacing the whole junction resets group2 each time, unlike the partial setters, which do
    // so only for a new record.
    if (ok)
        file->record.group2 = kBlank;
    return ok;
}

int SRF_SetJunctionVertices(SRF_File* file, const float* vertices) { return setJunctionCells(file, 0, 6, vertices); }

int SRF_SetJunctionVertex(SRF_File* file, int i, const float* vertex)
{
    const unsigned index = static_cast<unsigned>(i);
    if (index > 1)
        return 0;
    return setJunctionCells(file, 3 * index, 3, vertex);
}

int SRF_SetJunctionNormal(SRF_File* file, const float* normal) { return setJunctionCells(file, 6, 3, normal); }
int SRF_GetJunction(SRF_File* file, float* values) { return getCells(file, "O", 0, 9, values); }
int SRF_GetJunctionVertices(SRF_File* file, float* vertices) { return getCells(file, "O", 0, 6, vertices); }

int SRF_GetJunctionVertex(SRF_File* file, int i, float* vertex)
{
    // A negative i wraps to a large value, so this compare accepts only vertices 0 and 1, at cells
    // 0 to 2 and 3 to 5.
    const unsigned index = static_cast<unsigned>(i);
    if (index > 1)
        return 0;
    return getCells(file, "O", 3 * index, 3, vertex);
}

int SRF_GetJunctionNormal(SRF_File* file, float* normal) { return getCells(file, "O", 6, 3, normal); }

}  // extern "C"
