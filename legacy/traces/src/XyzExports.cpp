// XYZ point files on unit 142: column files (4-byte or 12-byte records) and
// value files. A writer empties the file it creates, so no record of an
// older, longer file survives behind the new one.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "Guarded.h"
#include "SharedState.h"
#include "Text.h"
#include "TraceMath/TraceMath.h"

using namespace TraceMath;
using Legacy::UnitFile;

namespace {

constexpr int32_t kXyzUnit = 142;

// XYZ_FILE_NAME, blank at load.
char* xyzFileName()
{
    // One name serves the writers and the readers alike, so SetFileNameXYZ has to come before any
    // of them. The buffer is filled with blanks once, on the first call.
    static char name[kNameLength];
    static const bool blank = [] {
        std::memset(name, ' ', kNameLength);
        return true;
    }();
    (void)blank;
    return name;
}

// Collects the records and writes them in one go; a failed write ends it.
class RecordWriter {
public:
    // Opening creates or empties the file at once, before any record is put, so arguments have to
    // be checked before a writer is constructed.
    explicit RecordWriter(int64_t recordUnits)
        : file_(state().units.open(kXyzUnit, FieldText(xyzFileName(), kNameLength), recordUnits, UnitFile::Mode::CreateTruncate))
    {
    }
    // The records reach the file only here, when the writer goes out of scope. The unit is closed
    // even if the open failed or nothing was put.
    ~RecordWriter()
    {
        if (file_ && !bytes_.empty())
            file_->writeSpan(1, bytes_.data(), bytes_.size());
        state().units.close(kXyzUnit);
    }
    RecordWriter(const RecordWriter&) = delete;
    RecordWriter& operator=(const RecordWriter&) = delete;

    bool isOpen() const { return file_ != nullptr; }
    template <typename T>
    void put(T value)
    {
        // Appends the value's bytes as they lie in memory, without padding, so the type of the
        // argument alone decides how many bytes the file gets.
        const auto* p = reinterpret_cast<const unsigned char*>(&value);
        bytes_.insert(bytes_.end(), p, p + sizeof value);
    }

private:
    UnitFile* file_;
    std::vector<unsigned char> bytes_;
};

// Writes n columns of m points each, going down from z0 in steps of dz. Negative counts return
// before the file is touched; a count of zero leaves a file with the header alone.
void writeColumns(int32_t n, int32_t m, float dz, const float* x, const float* y, const float* z0, bool wide)
{
    if (n < 0 || m < 0)
        return;
    RecordWriter out(wide ? 3 : 1);
    if (!out.isOpen())
        return;
    // The leading 1 belongs to the 4-byte form only, whose points then start in record 5. In the
    // wide form the three counts below fill exactly one 12-byte record, and each point fills
    // another.
    if (!wide)
        out.put<int32_t>(1);
    out.put<int32_t>(n);
    out.put<int32_t>(m);
    // Counts values, not points: n = 2 and m = 4 give 24.
    out.put<int32_t>(static_cast<int32_t>(static_cast<int64_t>(3) * n * m));
    for (int32_t i = 0; i < n; ++i)
        for (int32_t k = 0; k < m; ++k) {
            out.put(x[i]);
            out.put(y[i]);
            // With z0 = 10 and dz = 0.5, the third point (k = 2) lies at 9.
            out.put(z0[i] - static_cast<float>(k) * dz);
        }
}

}  // namespace

extern "C" {

void SetFileNameXYZ(const char* name, int32_t length)
{
    guarded([&] { StoreText(xyzFileName(), kNameLength, name, length); });
}

void WriteFileXYZ(const int32_t* n, const int32_t* m, const float* dz, const float* x, const float* y,
                  const float* z0)
{
    guarded([&] { writeColumns(*n, *m, *dz, x, y, z0, false); });
}

void WriteFileXYZ1(const int32_t* n, const int32_t* m, const float* dz, const float* x, const float* y,
                   const float* z0)
{
    guarded([&] { writeColumns(*n, *m, *dz, x, y, z0, true); });
}

// Writes one point per index, with v as its third value. Six 4-byte header records come first, so
// the points start in record 7; m, a and b are only stored in the header.
void WriteFileVXYZ(const int32_t* n, const int32_t* m, const float* a, const float* b, const float* x,
                   const float* y, const float* v)
{
    guarded([&] {
        if (*n < 0)
            return;
        RecordWriter out(1);
        if (!out.isOpen())
            return;
        out.put<int32_t>(1);
        out.put<int32_t>(*n);
        out.put<int32_t>(*m);
        out.put(*a);
        out.put(*b);
        out.put<int32_t>(static_cast<int32_t>(static_cast<int64_t>(3) * *n));
        for (int32_t i = 0; i < *n; ++i) {
            out.put(x[i]);
            out.put(y[i]);
            out.put(v[i]);
        }
    });
}

void ReadHeaderXYZ(int32_t* n, int32_t* m)
{
    guarded([&] {
        SharedState& s = state();
        UnitFile* file = s.units.open(kXyzUnit, FieldText(xyzFileName(), kNameLength), 1, UnitFile::Mode::ReadExisting);
        int32_t words[3];
        // Both outputs keep the caller's values unless their records can be read. A file that ends
        // after record 2 still sets n and leaves m alone.
        if (file && file->read(1, &words[0], 4) && file->read(2, &words[1], 4)) {
            *n = words[1];
            if (file->read(3, &words[2], 4))
                *m = words[2];
        }
        s.units.close(kXyzUnit);
    });
}

// Reads the top point of each column. The incoming n is not looked at: the arrays must hold the
// count stored in the file, which ReadHeaderXYZ gives beforehand.
void ReadFileXYZ(int32_t* n, float* x, float* y, float* z)
{
    guarded([&] {
        SharedState& s = state();
        UnitFile* file = s.units.open(kXyzUnit, FieldText(xyzFileName(), kNameLength), 1, UnitFile::Mode::ReadExisting);
        int32_t count = 0;
        int32_t perColumn = 0;
        if (file && file->read(2, &count, 4)) {
            *n = count;
            if (file->read(3, &perColumn, 4)) {
                for (int64_t i = 1; i <= count; ++i) {
                    // A column takes 3 * perColumn records after the four header records: with 4
                    // points per column, column 1 starts at record 5 and column 2 at 17.
                    const int64_t r = 5 + 3 * static_cast<int64_t>(perColumn) * (i - 1);
                    // A negative perColumn takes r below 1 from the second column on, which ends
                    // the loop like a failed read. The points read so far stay, and n keeps the
                    // full count.
                    if (r < 1 || !file->read(r, &x[i - 1], 4) || !file->read(r + 1, &y[i - 1], 4)
                        || !file->read(r + 2, &z[i - 1], 4))
                        break;
                }
            }
        }
        s.units.close(kXyzUnit);
    });
}

}  // extern "C"
