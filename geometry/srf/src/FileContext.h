#pragma once
// The context behind an SRF_File handle: the open file, the one record being
// read or built, and the fields decoded from the last 'E', 'F', 'N' and 'H'
// records read. Everything read from a file is untrusted: callers of Record
// check positions against size() before they touch a cell.

#include <FacetFile/FacetFile.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__,
              "frames are read and written straight from the cells: little-endian hosts only");

namespace FacetFile {

// A frame's L = 4 + 4·n must fit a signed 32-bit field.
constexpr std::size_t kMaxValues = (INT32_MAX - 4) / 4;

// The current record: letter (0 = empty), group bytes and 32-bit cells that
// hold floats or integers as the letter defines. The cells keep their storage
// between records.
struct Record {
    std::uint8_t letter = 0;
    std::int8_t group = 0;
    std::uint8_t group2 = 0;
    std::vector<std::uint32_t> values;

    std::size_t size() const { return values.size(); }
    bool has(std::size_t first, std::size_t count) const { return first + count <= values.size(); }
    // Grows with zero cells or cuts; false (nothing changed) beyond a frame's reach.
    bool resize(std::size_t count)
    {
        if (count > kMaxValues)
            return false;
        values.resize(count);
        return true;
    }
    float real(std::size_t i) const
    {
        float f;
        std::memcpy(&f, &values[i], 4);
        return f;
    }
    void setReal(std::size_t i, float f) { std::memcpy(&values[i], &f, 4); }
    std::int32_t integer(std::size_t i) const { return static_cast<std::int32_t>(values[i]); }
    void setInteger(std::size_t i, std::int32_t v) { values[i] = static_cast<std::uint32_t>(v); }
    char* bytes() { return reinterpret_cast<char*>(values.data()); }
    const char* bytes() const { return reinterpret_cast<const char*>(values.data()); }
    void clear()
    {
        letter = 0;
        group = 0;
        group2 = 0;
        values.clear();
    }
};

struct CylinderFields {
    float centre[3] = {};
    float lowerCentre[3] = {};
    float upperCentre[3] = {};
    float height = 0;
    float x[3] = {};
    float y[3] = {};
    float z[3] = {};
    float xSemiAxis = 0;
    float ySemiAxis = 0;
    float lowerTilt = 0;
    float upperTilt = 0;
};

struct ConeFields {
    float lowerCentre[3] = {};
    float upperCentre[3] = {};
    float height = 0;
    float x[3] = {};
    float y[3] = {};
    float z[3] = {};
    float lowerXSemiAxis = 0;
    float lowerYSemiAxis = 0;
    float upperXSemiAxis = 0;
    float upperYSemiAxis = 0;
    float lowerTilt = 0;
    float upperTilt = 0;
};

// The surface of an 'N' record. Kept in step: knots nu and nv long, grid and
// weights cu·cv, dimensions nb, boundary values 2·np.
struct NurbsArrays {
    std::int32_t nu = 0, nv = 0, cu = 0, cv = 0, nb = 0, np = 0, holeOrigin = 0;
    std::vector<float> uKnots, vKnots;
    std::vector<double> points;  // 3 per control point, row-major
    std::vector<float> weights;
    std::vector<std::int32_t> dimensions;
    std::vector<float> boundaryPoints;
};

// Bytes of the file read ahead of the frames, in pages mapped for them: a
// frame then costs no call into stdio, and the reader's heap is left as it
// would be without them.
class ReadAhead {
public:
    ReadAhead() = default;
    ReadAhead(const ReadAhead&) = delete;
    ReadAhead& operator=(const ReadAhead&) = delete;
    ~ReadAhead();
    // Up to `count` bytes of the file, as many as one fread would give.
    std::size_t read(std::FILE* file, void* into, std::size_t count)
    {
        if (count == 0 || count > end - at)
            return readOn(file, into, count);
        std::memcpy(into, bytes + at, count);
        at += count;
        return count;
    }

    // The next `count` bytes where they lie, or null when fewer are at hand;
    // `skip` then moves past them.
    const unsigned char* peek(std::size_t count) const { return count <= end - at ? bytes + at : nullptr; }
    void skip(std::size_t count) { at += count; }

private:
    std::size_t readOn(std::FILE* file, void* into, std::size_t count);

    static constexpr std::size_t kSize = std::size_t(64) << 10;
    unsigned char* bytes = nullptr;
    std::size_t at = 0, end = 0;
};

// The fields of the last 'H' record read; `valid` is false when that record's
// lengths reached past its values (the getters then refuse).
struct HingeFields {
    bool valid = true;
    std::string name, type;
    std::vector<float> data;
    std::vector<std::int32_t> groups;
};

}  // namespace FacetFile

struct SRF_File {
    std::FILE* file = nullptr;
    bool open = false;
    bool readFailed = false;  // sticky: no reading after a damaged frame
    bool cleanEnd = false;    // reading stopped at the end of the file
    FacetFile::ReadAhead ahead;
    FacetFile::Record record;
    bool malformed = false;
    bool quad = false;
    int orientation = 0;
    FacetFile::CylinderFields cylinder;
    FacetFile::ConeFields cone;
    FacetFile::NurbsArrays nurbs;
    FacetFile::HingeFields hinge;
};

namespace FacetFile {

// Runs `body` and turns any exception (an allocation that failed) into 0:
// nothing may cross the C interface.
template <class Body>
int guarded(Body&& body) noexcept
{
    try {
        return body() ? 1 : 0;
    } catch (...) {
        return 0;
    }
}

// Copies `count` cells from `first` to `out` (floats or integers bit for bit);
// false when the record does not hold them.
inline bool copyOut(const Record& record, std::size_t first, std::size_t count, void* out)
{
    if (!record.has(first, count))
        return false;
    if (count)
        std::memcpy(out, record.values.data() + first, 4 * count);
    return true;
}

// Copies `count` cells into the record from `first`; the record must hold them.
inline void copyIn(Record& record, std::size_t first, std::size_t count, const void* in)
{
    if (count)
        std::memcpy(record.values.data() + first, in, 4 * count);
}

// The setters' common start: an empty record becomes `letter` with `count`
// zero cells; a record of `letter` too short for `count` (one read from a
// file) is grown so the setter stays inside it. False for another letter.
bool takeRecord(SRF_File& file, char letter, std::size_t count);

// True when the record has one of `letters` (an empty record has none).
inline bool isLetter(const Record& r, const char* letters)
{
    // Asked several times for every polygon read: a loop over a few
    // letters, not a library call.
    const char letter = static_cast<char>(r.letter);
    if (letter == 0)
        return false;
    for (const char* c = letters; *c; ++c)
        if (*c == letter)
            return true;
    return false;
}

// A part setter: an empty record becomes `letter` with `count` zero cells, a
// record of one of `accepts` keeps its letter; then `n` cells from `first`.
int setCells(SRF_File* f, char letter, std::size_t count, std::size_t first, std::size_t n, const void* in,
             const char* accepts);
// A whole-record setter: the record is `letter` with exactly `count` cells.
int setRecord(SRF_File* f, char letter, std::size_t count, const void* in);
// A getter of `n` cells from `first` for a record of one of `letters`.
int getCells(SRF_File* f, const char* letters, std::size_t first, std::size_t n, void* out);

// Texts: bytes padded with blanks to a multiple of 4.
std::size_t paddedLength(const char* text);
void storeText(char* cells, const char* text, std::size_t padded);
// Copies `length` bytes of `text` up to the first zero byte into `out` of
// `size` bytes (size < 0: unbounded) and terminates it; false for size < 1
// or a text that did not fit.
bool copyText(const char* text, std::size_t length, char* out, long size);

// Reading and writing (FileContext.cpp).
bool readFrame(SRF_File& file);
bool writeFrame(SRF_File& file);
void classifyPolygon(SRF_File& file);

// Decoders run by SRF_GetRecord after a frame was read.
void decodeCylinder(SRF_File& file);
void decodeCone(SRF_File& file);
bool unpackNurbs(SRF_File& file);  // false: malformed, arrays unchanged
bool packNurbs(SRF_File& file);    // false: the record would not fit a frame
void decodeHinge(SRF_File& file);

}  // namespace FacetFile
