// Frames: reading with its checks, writing, the polygon classification, and
// the helpers every record kind shares.
#include "FileContext.h"

#include <sys/mman.h>

#include <algorithm>

namespace FacetFile {

namespace {

// Frames up to this many value bytes are read at once; longer ones grow the
// cells as their bytes arrive, so a length field far beyond the file's end
// fails before it allocates more than about twice what the file holds.
constexpr std::size_t kDirectBytes = std::size_t(1) << 20;

std::int32_t littleEndian32(const unsigned char* bytes)
{
    std::uint32_t v;
    std::memcpy(&v, bytes, 4);
    return static_cast<std::int32_t>(v);
}

bool readExactly(SRF_File& f, void* into, std::size_t count)
{
    return count == 0 || f.ahead.read(f.file, into, count) == count;
}

// Cells for `bytes` value bytes, the last one zeroed where they end in it.
void sizeCells(Record& record, std::size_t bytes)
{
    record.values.resize((bytes + 3) / 4);
    if (bytes % 4)
        record.values.back() = 0;
}

// The letter and the groups of a frame's head.
void takeHead(Record& record, const unsigned char* head)
{
    record.letter = head[4];
    record.group = static_cast<std::int8_t>(head[6]);
    record.group2 = head[7];
}

// Reads `bytes` value bytes into the record's cells, zero-padding the last
// cell, and the frame's closing length after them into `tail`.
bool readCells(SRF_File& f, Record& record, std::size_t bytes, unsigned char* tail)
{
    const std::size_t reach = std::max(record.values.capacity() * 4, kDirectBytes);
    if (bytes <= reach) {
        sizeCells(record, bytes);
        return readExactly(f, record.bytes(), bytes) && readExactly(f, tail, 4);
    }
    std::size_t have = 0;
    while (have < bytes) {
        const std::size_t next = std::min(bytes, std::max(have * 2, kDirectBytes));
        sizeCells(record, next);
        if (!readExactly(f, record.bytes() + have, next - have))
            return false;
        have = next;
    }
    return readExactly(f, tail, 4);
}

// A frame whose bytes are all at hand, taken where they lie: what
// readFrameBody reads for it, with one copy. False when it is not at hand.
bool takeWholeFrame(SRF_File& f, bool& ok)
{
    const unsigned char* head = f.ahead.peek(8);
    if (!head)
        return false;
    const std::int32_t length = littleEndian32(head);
    if (length < 4)
        return false;
    const std::size_t bytes = static_cast<std::size_t>(length) - 4;
    const unsigned char* frame = f.ahead.peek(8 + bytes + 4);
    if (!frame)
        return false;
    Record& record = f.record;
    takeHead(record, head);
    sizeCells(record, bytes);
    if (bytes)
        std::memcpy(record.bytes(), frame + 8, bytes);
    f.ahead.skip(8 + bytes + 4);
    ok = littleEndian32(frame + 8 + bytes) == length;
    return true;
}

bool readFrameBody(SRF_File& f)
{
    bool whole = false;
    if (takeWholeFrame(f, whole))
        return whole;
    unsigned char head[8];
    const std::size_t got = f.ahead.read(f.file, head, sizeof head);
    // No byte before a frame is the file's end, not a damaged frame.
    if (got == 0) {
        f.cleanEnd = !ferror_unlocked(f.file);
        return false;
    }
    if (got != sizeof head)
        return false;
    Record& record = f.record;
    takeHead(record, head);
    const std::int32_t length = littleEndian32(head);
    if (length < 4)
        return false;
    unsigned char tail[4];
    return readCells(f, record, static_cast<std::size_t>(length) - 4, tail) && littleEndian32(tail) == length;
}

}  // namespace

ReadAhead::~ReadAhead()
{
    if (bytes)
        ::munmap(bytes, kSize);
}

std::size_t ReadAhead::readOn(std::FILE* file, void* into, std::size_t count)
{
    auto* out = static_cast<unsigned char*>(into);
    std::size_t got = 0;
    while (got < count) {
        if (at == end) {
            const std::size_t wanted = count - got;
            if (!bytes && wanted < kSize) {
                void* pages = ::mmap(nullptr, kSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
                bytes = pages == MAP_FAILED ? nullptr : static_cast<unsigned char*>(pages);
            }
            // A long run, or no pages: straight from the file.
            if (!bytes || wanted >= kSize)
                return got + fread_unlocked(out + got, 1, wanted, file);
            at = 0;
            end = fread_unlocked(bytes, 1, kSize, file);
            if (end == 0)
                return got;
        }
        const std::size_t n = std::min(count - got, end - at);
        std::memcpy(out + got, bytes + at, n);
        at += n;
        got += n;
    }
    return got;
}

bool readFrame(SRF_File& f)
{
    bool ok = false;
    if (!f.readFailed && f.file) {
        try {
            ok = readFrameBody(f);
        } catch (...) {
            ok = false;
        }
    }
    if (!ok) {
        f.record.values.clear();
        f.readFailed = true;
    }
    return ok;
}

bool writeFrame(SRF_File& f)
{
    Record& record = f.record;
    const std::size_t n = record.size();
    if (n > kMaxValues)
        return false;
    const std::int32_t length = static_cast<std::int32_t>(4 + 4 * n);
    unsigned char head[8];
    std::memcpy(head, &length, 4);
    head[4] = record.letter;
    head[5] = static_cast<unsigned char>(n > 255 ? 255 : n);
    head[6] = static_cast<unsigned char>(record.group);
    head[7] = record.group2;
    std::FILE* file = f.file;
    bool ok = fwrite_unlocked(head, 1, sizeof head, file) == sizeof head;
    ok = ok && (n == 0 || fwrite_unlocked(record.values.data(), 4, n, file) == n);
    ok = ok && fwrite_unlocked(head, 1, 4, file) == 4;
    return ok && !ferror_unlocked(file);
}

void classifyPolygon(SRF_File& f)
{
    const Record& r = f.record;
    const std::size_t n = r.size();
    const unsigned layout = r.group2;
    const bool attributes = r.letter == 'A';
    const bool triangle = (r.letter == 'P' && n == 9) || (r.letter == 'p' && n == 11) ||
                          (attributes && ((n == 12 && layout == 0) || layout == 1 || layout == 3));
    const bool quad = !triangle && ((r.letter == 'P' && n == 12) || (r.letter == 'p' && n == 14) ||
                                    (attributes && ((n == 15 && layout == 0) || layout == 2 || layout == 4)));
    if (!triangle && !quad) {
        f.malformed = true;
        return;
    }
    f.malformed = false;
    f.quad = quad;
    f.orientation = attributes && (layout == 0 || layout == 3 || layout == 4);
}

bool takeRecord(SRF_File& f, char letter, std::size_t count)
{
    Record& r = f.record;
    if (r.letter == 0) {
        if (!r.resize(0) || !r.resize(count))
            return false;
        r.letter = static_cast<std::uint8_t>(letter);
        return true;
    }
    if (r.letter != static_cast<std::uint8_t>(letter))
        return false;
    if (r.size() < count)
        return r.resize(count);
    return true;
}

int setCells(SRF_File* f, char letter, std::size_t count, std::size_t first, std::size_t n, const void* in,
             const char* accepts)
{
    return guarded([&] {
        Record& r = f->record;
        if (r.letter != 0 && !isLetter(r, accepts))
            return false;
        if (r.letter == 0 && !takeRecord(*f, letter, count))
            return false;
        if (!r.has(first, n) && !r.resize(first + n))
            return false;
        copyIn(r, first, n, in);
        return true;
    });
}

int setRecord(SRF_File* f, char letter, std::size_t count, const void* in)
{
    return guarded([&] {
        Record& r = f->record;
        if (!takeRecord(*f, letter, count) || !r.resize(count))
            return false;
        copyIn(r, 0, count, in);
        return true;
    });
}

int getCells(SRF_File* f, const char* letters, std::size_t first, std::size_t n, void* out)
{
    if (!isLetter(f->record, letters))
        return 0;
    return copyOut(f->record, first, n, out) ? 1 : 0;
}

std::size_t paddedLength(const char* text)
{
    const std::size_t length = text ? std::strlen(text) : 0;
    return (length + 3) / 4 * 4;
}

void storeText(char* cells, const char* text, std::size_t padded)
{
    const std::size_t length = text ? std::strlen(text) : 0;
    if (length)
        std::memcpy(cells, text, length);
    if (padded > length)
        std::memset(cells + length, ' ', padded - length);
}

bool copyText(const char* text, std::size_t length, char* out, long size)
{
    if (!out || size == 0 || size < -1)
        return false;
    const char* zero = static_cast<const char*>(length ? std::memchr(text, 0, length) : nullptr);
    std::size_t take = zero ? static_cast<std::size_t>(zero - text) : length;
    bool whole = true;
    if (size > 0 && take > static_cast<std::size_t>(size - 1)) {
        take = static_cast<std::size_t>(size - 1);
        whole = false;
    }
    if (take)
        std::memcpy(out, text, take);
    out[take] = '\0';
    return whole;
}

}  // namespace FacetFile
