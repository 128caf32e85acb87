/*
 * Stores a swath on disk while it is recorded and loads it back later. The writer puts the head
 * and channel table out first, then gathers sweep and fix records in one buffer, closes each with
 * a CRC and drains the buffer to the file descriptor. Reading mirrors this: parseHead checks the
 * head and table, then readRecords walks the records and passes each sweep to its channel with the
 * file position of its samples. A bad head or table rejects the file, while a bad record ends the
 * swath at the last good one. Field order must match on both sides.
 */
#include "SwathFile.h"

#include <fcntl.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>

namespace AppSteward {
namespace {

const char magic[8] = {'G', 'P', 'R', 'S', 'W', 'A', 'T', 'H'};
const uint32_t formatVersion = 1;
// 40 bytes of id and settings, 136 of placement and a 4-byte CRC make 180. The CRC position and
// the start of the channel table both follow from this number.
const std::size_t headSize = 180;
const std::size_t placementOffset = 40;
const std::size_t placementSize = 136;
const std::size_t channelEntrySize = 24;
// Limits the length a reader believes, so a damaged length field cannot make the buffer grow
// towards 4 GiB. The largest sweep parseHead permits needs 22 + 2 x 65536 = 131094 bytes, well
// below it.
const uint32_t maxPayload = 4u * 1024u * 1024u;
const uint32_t maxChannels = 4096;

// Builds a byte string low byte first whatever the host's order is: u16(0x0102) appends 02, then
// 01.
class Writer {
public:
    void u8(uint8_t v) { _s.push_back(static_cast<char>(v)); }
    void u16(uint16_t v) { raw(v, 2); }
    void u32(uint32_t v) { raw(v, 4); }
    void i32(int32_t v) { raw(static_cast<uint32_t>(v), 4); }
    void f32(float v)
    {
        uint32_t b;
        // Copying the bits keeps the float's exact pattern; a cast to an integer would round the
        // value instead.
        std::memcpy(&b, &v, 4);
        raw(b, 4);
    }
    void f64(double v)
    {
        uint64_t b;
        std::memcpy(&b, &v, 8);
        raw(b, 8);
    }
    void zeros(std::size_t n) { _s.append(n, '\0'); }
    void bytes(const char* p, std::size_t n) { _s.append(p, n); }
    const std::string& str() const { return _s; }

private:
    void raw(uint64_t v, int n)
    {
        for (int i = 0; i < n; ++i) _s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    }
    std::string _s;
};

// A cursor over bytes it does not own, so the buffer must stay in place while it is used. A read
// past the end returns 0, leaves the cursor where it was and clears _ok for good. Callers can
// therefore read a run of fields and test ok() once at the end.
class Reader {
public:
    Reader(const char* p, std::size_t n) : _p(p), _n(n) {}
    bool ok() const { return _ok; }
    uint8_t u8() { return static_cast<uint8_t>(raw(1)); }
    uint16_t u16() { return static_cast<uint16_t>(raw(2)); }
    uint32_t u32() { return static_cast<uint32_t>(raw(4)); }
    int32_t i32() { return static_cast<int32_t>(static_cast<uint32_t>(raw(4))); }
    float f32()
    {
        uint32_t b = static_cast<uint32_t>(raw(4));
        float v;
        std::memcpy(&v, &b, 4);
        return v;
    }
    double f64()
    {
        uint64_t b = raw(8);
        double v;
        std::memcpy(&v, &b, 8);
        return v;
    }
    void skip(std::size_t n)
    {
        if (_i + n > _n) _ok = false;
        else _i += n;
    }
    const char* here() const { return _p + _i; }
    std::size_t left() const { return _n - _i; }

private:
    uint64_t raw(int n)
    {
        if (_i + n > _n) {
            _ok = false;
            return 0;
        }
        uint64_t v = 0;
        // Without the cast to unsigned char, a byte of 0x80 or more could be sign-extended and set
        // all the higher bits of v.
        for (int i = 0; i < n; ++i) v |= uint64_t(static_cast<unsigned char>(_p[_i + i])) << (8 * i);
        _i += n;
        return v;
    }
    const char* _p;
    std::size_t _n;
    std::size_t _i = 0;
    bool _ok = true;
};

// The CRC-32 of the file format (zlib's is the same polynomial, reflected,
// with the same start and final xor).
uint32_t crc32(const char* p, std::size_t n)
{
    uLong crc = ::crc32(0L, Z_NULL, 0);
    while (n > 0) {
        // zlib takes the length as a uInt, which can be narrower than size_t. Passing the running
        // value back in gives the same CRC as one call over the whole range.
        const uInt chunk = static_cast<uInt>(std::min<std::size_t>(n, 1u << 30));
        crc = ::crc32(crc, reinterpret_cast<const Bytef*>(p), chunk);
        p += chunk;
        n -= chunk;
    }
    return static_cast<uint32_t>(crc);
}

// Little-endian stores into a record being laid out.
char* storeLittle(char* p, uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i) p[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    return p + bytes;
}

char* storeFloat(char* p, float v)
{
    uint32_t b;
    std::memcpy(&b, &v, 4);
    return storeLittle(p, b, 4);
}

const std::size_t recordFrame = 5 + 4;  // kind and length before, CRC after
// 4 + 4 + 2 + 4 + 4 + 4 = 22. With the 5 frame bytes in front, the samples start at byte 27, which
// is sweepSamplesAt.
const std::size_t sweepFields = 22;     // channel, along, wheel, timestamp, code, count

// The order here is the file format and must stay the same as in readPlacement: 4 flag bytes, two
// i32, 4 zero bytes and 15 doubles make 136 bytes.
void writePlacement(Writer& w, const Placement& p)
{
    w.u8(p.kind);
    w.u8(p.isT ? 1 : 0);
    w.u8(p.backward ? 1 : 0);
    w.u8(p.originalBackward ? 1 : 0);
    w.i32(p.trajectoryId);
    w.i32(p.gridIndex);
    w.zeros(4);
    for (double v : {p.startX, p.startY, p.heading, p.gridOriginX, p.gridOriginY, p.gridHeading, p.lineX, p.lineY,
                     p.offsetX, p.offsetY, p.originalOffsetX, p.originalOffsetY, p.antennaX, p.antennaY,
                     p.antennaZ})
        w.f64(v);
}

bool readPlacement(Reader& r, Placement& p)
{
    uint8_t kind = r.u8();
    // Tested before the cast so that p.kind never holds a value outside the enum. A read past the
    // end gives 0 and passes here; the ok() at the end catches it.
    if (kind > Placement::Grid) return false;
    p.kind = static_cast<Placement::Kind>(kind);
    p.isT = r.u8() != 0;
    p.backward = r.u8() != 0;
    p.originalBackward = r.u8() != 0;
    p.trajectoryId = r.i32();
    p.gridIndex = r.i32();
    r.skip(4);
    double* fields[] = {&p.startX,      &p.startY,      &p.heading,         &p.gridOriginX,    &p.gridOriginY,
                        &p.gridHeading, &p.lineX,       &p.lineY,           &p.offsetX,        &p.offsetY,
                        &p.originalOffsetX, &p.originalOffsetY, &p.antennaX, &p.antennaY, &p.antennaZ};
    for (double* f : fields) *f = r.f64();
    return r.ok();
}

std::string headBytes(const SwathStore& s)
{
    Writer w;
    w.bytes(magic, 8);
    w.u32(formatVersion);
    w.i32(s.id);
    w.f64(s.encoderStep);
    w.f32(s.velocity);
    // One bit per flag: an inverted and mirrored swath that is not transversal stores 1 | 4 = 5.
    w.u8((s.inverted ? 1 : 0) | (s.transversal ? 2 : 0) | (s.mirrored ? 4 : 0));
    w.zeros(3);
    w.u32(static_cast<uint32_t>(s.channels.size()));
    w.zeros(4);
    writePlacement(w, s.placement);
    std::string head = w.str();
    Writer c;
    // The CRC covers the 176 bytes before it, so it is computed once they are complete and then
    // appended.
    c.u32(crc32(head.data(), head.size()));
    return head + c.str();
}

// The entries follow the iteration order of s.channels, and their number must equal the count
// headBytes stores. With no channels the table is only its CRC.
std::string tableBytes(const SwathStore& s)
{
    Writer w;
    for (const auto& entry : s.channels) {
        const ChannelRecord& ch = entry.second;
        w.i32(ch.id);
        w.i32(ch.arrayId);
        w.i32(ch.samples);
        w.f32(ch.rangeNs);
        w.f32(ch.lateral);
        w.f32(ch.nominalSpacing);
    }
    std::string table = w.str();
    Writer c;
    c.u32(crc32(table.data(), table.size()));
    return table + c.str();
}

// The head and channel table at the start of `content`; `end` is set to
// where the records start.
SwathReadResult parseHead(const std::string& path, const std::string& content, SwathStore& swath, std::size_t& end,
                          std::string& error)
{
    // This has to come first: the comparison with magic and both CRC accesses below read fixed
    // positions without checking the length.
    if (content.size() < headSize) {
        error = "Swath file " + path + " is damaged: head incomplete";
        return SwathReadResult::Damaged;
    }
    Reader r(content.data(), content.size());
    if (std::memcmp(content.data(), magic, 8) != 0) {
        error = "Swath file " + path + " is damaged: not a swath file";
        return SwathReadResult::Damaged;
    }
    r.skip(8);
    Reader crcReader(content.data() + headSize - 4, 4);
    if (crcReader.u32() != crc32(content.data(), headSize - 4)) {
        error = "Swath file " + path + " is damaged: head checksum";
        return SwathReadResult::Damaged;
    }
    // Tested after the CRC, so an unknown version is reported only for a head that is intact.
    if (r.u32() != formatVersion) {
        error = "Swath file " + path + ": unknown format version";
        return SwathReadResult::Damaged;
    }
    // Filled locally and moved out at the very end, so a file that is rejected leaves the caller's
    // swath as it was.
    SwathStore s;
    s.id = r.i32();
    s.encoderStep = r.f64();
    s.velocity = r.f32();
    uint8_t flags = r.u8();
    s.inverted = flags & 1;
    s.transversal = flags & 2;
    s.mirrored = flags & 4;
    r.skip(3);
    uint32_t n = r.u32();
    r.skip(4);
    // The limit on n must hold before n sizes the table below: at most 4096 x 24 = 98304 bytes.
    if (!readPlacement(r, s.placement) || n > maxChannels || s.id <= 0) {
        error = "Swath file " + path + " is damaged: head fields";
        return SwathReadResult::Damaged;
    }
    r.skip(4);  // head CRC, checked above
    std::size_t tableSize = n * channelEntrySize;
    if (r.left() < tableSize + 4) {
        error = "Swath file " + path + " is damaged: channel table incomplete";
        return SwathReadResult::Damaged;
    }
    // Computed before the loop because reading the entries moves here() past them.
    uint32_t tableCrc = crc32(r.here(), tableSize);
    for (uint32_t i = 0; i < n; ++i) {
        ChannelRecord ch;
        ch.id = r.i32();
        ch.arrayId = r.i32();
        ch.samples = r.i32();
        ch.rangeNs = r.f32();
        ch.lateral = r.f32();
        ch.nominalSpacing = r.f32();
        if (ch.samples < 0 || ch.samples > 65536) {
            error = "Swath file " + path + " is damaged: channel table";
            return SwathReadResult::Damaged;
        }
        // Per-sample state comes with the first sweep: a head alone never
        // costs more than its table.
        s.channels[ch.id] = ch;
    }
    // The size test finds duplicate ids, which overwrite each other in the map: entries 1, 2, 2
    // leave two channels where n is 3.
    if (r.u32() != tableCrc || s.channels.size() != n) {
        error = "Swath file " + path + " is damaged: channel table checksum";
        return SwathReadResult::Damaged;
    }
    // With two channels the records start at 180 + 48 + 4 = 232.
    end = headSize + tableSize + 4;
    swath = std::move(s);
    return SwathReadResult::Complete;
}

// The head and table: at most this long, and never longer than the file.
std::string headContent(std::istream& in)
{
    in.seekg(0, std::ios::end);
    const std::streamoff fileSize = in.tellg();
    in.seekg(0, std::ios::beg);
    const std::size_t most = headSize + maxChannels * channelEntrySize + 4;
    std::string content(fileSize > 0 ? std::min<std::size_t>(most, static_cast<std::size_t>(fileSize)) : 0, '\0');
    in.read(&content[0], static_cast<std::streamsize>(content.size()));
    // Cut to what was really read, so that a short read shows up in parseHead as incomplete and
    // not as zeros.
    content.resize(static_cast<std::size_t>(in.gcount()));
    return content;
}

// Reads a file forward in large blocks, a record at a time.
class BlockReader {
public:
    BlockReader(std::istream& in, uint64_t start) : _in(in), _base(start)
    {
        // Reading the head can leave the stream in an end-of-file or failed state, and a seek on a
        // failed stream does nothing.
        _in.clear();
        _in.seekg(static_cast<std::streamoff>(start));
        _buffer.resize(4u << 20);
    }
    // Makes n bytes from the current place available; false at the end of
    // the file.
    bool want(std::size_t n)
    {
        if (_end - _begin >= n) return true;
        std::memmove(_buffer.data(), _buffer.data() + _begin, _end - _begin);
        // Moves the base along with the data so that offset() keeps its value: base 232 with begin
        // 1000 becomes base 1232 with begin 0.
        _base += _begin;
        _end -= _begin;
        _begin = 0;
        // The largest record, 4 MiB of payload plus 9 bytes, is slightly longer than the initial
        // buffer.
        if (_buffer.size() < n) _buffer.resize(n);
        while (_end < n && _in) {
            _in.read(_buffer.data() + _end, static_cast<std::streamsize>(_buffer.size() - _end));
            // The last read of a file usually comes up short and fails the stream, but its bytes
            // still count, so the final records are served.
            _end += static_cast<std::size_t>(_in.gcount());
        }
        return _end >= n;
    }
    const char* here() const { return _buffer.data() + _begin; }
    uint64_t offset() const { return _base + _begin; }
    // Only for bytes that want() has already made available; nothing is checked here.
    void skip(std::size_t n) { _begin += n; }

private:
    std::istream& _in;
    std::vector<char> _buffer;
    std::size_t _begin = 0, _end = 0;
    uint64_t _base;  // file offset of _buffer[0]
};

// Needs s.cache to be set and the channels to be filled from the table. Each record passes its
// length, CRC and field checks before it reaches the swath, so the first failure leaves only whole
// records behind.
SwathReadResult readRecords(std::istream& in, uint64_t start, SwathStore& s)
{
    SampleCache& cache = *s.cache;
    BlockReader r(in, start);
    SwathReadResult result = SwathReadResult::Complete;
    // A file that ends exactly between two records is Complete; 1 to 4 leftover bytes fail the
    // next test and make it Truncated.
    while (r.want(1)) {
        if (!r.want(5)) {
            result = SwathReadResult::Truncated;
            break;
        }
        Reader frame(r.here(), 5);
        const uint8_t kind = frame.u8();
        const uint32_t length = frame.u32();
        // The length is tested before want(), which would otherwise size its buffer from it.
        if (length > maxPayload || !r.want(recordFrame + length)) {
            result = SwathReadResult::Truncated;
            break;
        }
        // Taken only now, since the want() above may have moved the record.
        const char* record = r.here();
        Reader tail(record + 5 + length, 4);
        if (tail.u32() != crc32(record, 5 + length)) {
            result = SwathReadResult::Truncated;
            break;
        }
        Reader payload(record + 5, length);
        if (kind == 1) {
            int32_t id = payload.i32();
            float along = payload.f32();
            uint16_t wheel = payload.u16();
            uint32_t timestamp = payload.u32();
            int32_t code = payload.i32();
            uint32_t m = payload.u32();
            auto it = s.channels.find(id);
            // The sample count must agree with the channel table and with the bytes that are left,
            // so the samples can be taken straight from the buffer.
            if (!payload.ok() || it == s.channels.end() || m != uint32_t(it->second.samples) ||
                payload.left() != std::size_t(m) * 2) {
                result = SwathReadResult::Truncated;
                break;
            }
            // The position passed on is where the samples lie in the file: a record at 232 has
            // them at 232 + 27 = 259. The pointer is good only until the next want().
            it->second.appendStored(cache, along, wheel, timestamp, code, payload.here(),
                                    r.offset() + sweepSamplesAt);
        } else if (kind == 2) {
            Fix f;
            f.along = payload.f32();
            f.easting = payload.f64();
            f.northing = payload.f64();
            f.height = payload.f64();
            f.zone = payload.i32();
            f.north = payload.u8() != 0;
            f.quality = payload.u8();
            f.satellites = payload.u16();
            f.hdop = payload.f32();
            f.utcSeconds = payload.f64();
            // Only a payload that is too short is refused; bytes after the known fields are
            // ignored.
            if (!payload.ok()) {
                result = SwathReadResult::Truncated;
                break;
            }
            s.addFix(f);
        }
        // Records of other kinds come from a newer writer: skipped.
        r.skip(recordFrame + length);
    }
    // Done after a truncated end as well, so the channels are finished with the sweeps that did
    // load.
    for (auto& entry : s.channels) entry.second.finishStored(cache);
    return result;
}

}  // namespace

// For 512 samples 9 + 22 + 1024 = 1055 bytes. A negative count is taken as 0, as in writeSweep.
std::size_t sweepRecordBytes(int samples)
{
    return recordFrame + sweepFields + 2 * static_cast<std::size_t>(std::max(0, samples));
}

std::unique_ptr<SwathFileWriter> SwathFileWriter::create(const std::string& path, const SwathStore& swath,
                                                         std::string& error)
{
    std::unique_ptr<SwathFileWriter> w(new SwathFileWriter);
    // O_TRUNC empties a file that already has this name, and O_CLOEXEC keeps the descriptor out of
    // programs the process starts.
    w->_fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (w->_fd < 0) {
        error = "Cannot create swath file " + path;
        return nullptr;
    }
    // Records go to the disk in large writes, not a system call every few.
    w->_buffer.resize(1u << 20);
    const std::string head = headBytes(swath) + tableBytes(swath);
    std::memcpy(w->reserve(head.size()), head.data(), head.size());
    w->_used += head.size();
    w->_size += head.size();
    // Drained at once so that a head that cannot be written fails here, before any record is
    // accepted. The early return destroys w, which closes the descriptor.
    if (!w->drain()) {
        error = "Cannot write swath file " + path;
        return nullptr;
    }
    return w;
}

SwathFileWriter::~SwathFileWriter()
{
    // A failure here is seen by nobody. A caller that needs to know calls flush() and then good()
    // before letting go of the writer.
    drain();
    if (_fd >= 0) ::close(_fd);
}

// Makes room but does not count it: _used moves only in commit. The pointer is valid until the
// next reserve, so each record is laid out and committed before another begins.
char* SwathFileWriter::reserve(std::size_t n)
{
    if (_used + n > _buffer.size()) drain();
    if (n > _buffer.size()) _buffer.resize(n);
    return _buffer.data() + _used;
}

// The CRC goes over everything before its own 4 bytes. True means that no write has failed so far,
// not that this record has left the buffer.
bool SwathFileWriter::commit(char* p, std::size_t n)
{
    const std::size_t body = n - 4;
    storeLittle(p + body, crc32(p, body), 4);
    _used += n;
    _size += n;
    return _good;
}

bool SwathFileWriter::drain()
{
    // After a failed write nothing more goes to the file: what follows
    // would not be where readers expect it.
    std::size_t done = 0;
    while (_good && done < _used) {
        const ssize_t n = ::write(_fd, _buffer.data() + done, _used - done);
        // A signal interrupted the call before anything was written, so the same bytes are tried
        // again.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            _good = false;
            break;
        }
        // A write may take only part of the buffer; the loop continues from there.
        done += static_cast<std::size_t>(n);
        // Counted only after the system took the bytes. Release order lets a thread that loads the
        // count with acquire rely on that.
        _written->fetch_add(static_cast<uint64_t>(n), std::memory_order_release);
    }
    // Emptied after a failure too: the unsent bytes are dropped and the buffer stays reusable
    // while _good remains false.
    _used = 0;
    return _good;
}

bool SwathFileWriter::writeSweep(int channelId, float along, uint16_t wheel, uint32_t timestamp, int32_t code,
                                 const int16_t* samples, int count)
{
    // The record is laid out once, in the buffer the disk is written from.
    const std::size_t n = count > 0 ? static_cast<std::size_t>(count) : 0;
    const std::size_t payload = sweepFields + 2 * n;
    char* const record = reserve(recordFrame + payload);
    // The stores must give the same fields in the same order as the kind 1 branch of readRecords.
    char* p = storeLittle(record, 1, 1);
    p = storeLittle(p, static_cast<uint32_t>(payload), 4);
    p = storeLittle(p, static_cast<uint32_t>(channelId), 4);
    p = storeFloat(p, along);
    p = storeLittle(p, wheel, 2);
    p = storeLittle(p, timestamp, 4);
    p = storeLittle(p, static_cast<uint32_t>(code), 4);
    p = storeLittle(p, static_cast<uint32_t>(n), 4);
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    // On a little-endian host the samples already have the file's byte order, so one copy replaces
    // the loop below.
    if (n > 0) std::memcpy(p, samples, 2 * n);
#else
    for (std::size_t i = 0; i < n; ++i) p = storeLittle(p, static_cast<uint16_t>(samples[i]), 2);
#endif
    return commit(record, recordFrame + payload);
}

// The payload is always 48 bytes, which with the frame gives the 57 of fixRecordBytes. Quality is
// narrowed to 8 bits and satellites to 16.
bool SwathFileWriter::writeFix(const Fix& f)
{
    Writer w;
    w.f32(f.along);
    w.f64(f.easting);
    w.f64(f.northing);
    w.f64(f.height);
    w.i32(f.zone);
    w.u8(f.north ? 1 : 0);
    w.u8(static_cast<uint8_t>(f.quality));
    w.u16(static_cast<uint16_t>(f.satellites));
    w.f32(f.hdop);
    w.f64(f.utcSeconds);
    const std::string& payload = w.str();
    char* const record = reserve(recordFrame + payload.size());
    char* p = storeLittle(record, 2, 1);
    p = storeLittle(p, static_cast<uint32_t>(payload.size()), 4);
    std::memcpy(p, payload.data(), payload.size());
    return commit(record, recordFrame + payload.size());
}

void SwathFileWriter::flush()
{
    // The result is not returned; good() tells whether it worked.
    drain();
}

SwathReadResult readSwathHead(const std::string& path, SwathStore& swath, std::string& error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "Cannot open swath file " + path;
        return SwathReadResult::Damaged;
    }
    std::size_t end = 0;
    return parseHead(path, headContent(in), swath, end, error);
}

// Checks only the leading magic, no CRC, so the id is what the file claims and may even be
// negative. A file shorter than 16 bytes gives 0.
int readSwathId(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    char head[16];
    if (!in.read(head, sizeof head) || std::memcmp(head, magic, 8) != 0) return 0;
    Reader r(head + 12, 4);
    return r.i32();
}

SwathReadResult readSwath(const std::string& path, SwathStore& swath, std::string& error, std::size_t cacheBytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "Cannot open swath file " + path;
        return SwathReadResult::Damaged;
    }
    // Read into a local swath, so a damaged file leaves the caller's untouched, while a truncated
    // one replaces it and also sets `error`.
    SwathStore s;
    std::size_t end = 0;
    SwathReadResult result = parseHead(path, headContent(in), s, end, error);
    if (result == SwathReadResult::Damaged) return result;
    // Has to exist before readRecords, which uses it for each sweep.
    s.cache = SampleCache::create(path, nullptr, cacheBytes);
    result = readRecords(in, end, s);
    if (result == SwathReadResult::Truncated) error = "Swath file " + path + " ends with an incomplete record";
    swath = std::move(s);
    return result;
}

// Replaces all 180 head bytes, not just the placement, so id, flags, velocity and channel count
// also come from `swath`. The count must match the table already in the file, which is not
// rewritten.
bool rewritePlacement(const std::string& path, const SwathStore& swath, std::string& error)
{
    // Opening for both reading and writing keeps the contents and fails if the file does not
    // exist.
    std::fstream f(path, std::ios::binary | std::ios::in | std::ios::out);
    if (!f) {
        error = "Cannot open swath file " + path;
        return false;
    }
    std::string head = headBytes(swath);
    f.seekp(0);
    f.write(head.data(), head.size());
    // Pushes the bytes out before the test below, so that a failed write is noticed here and not
    // on closing.
    f.flush();
    if (!f) {
        error = "Cannot write swath file " + path;
        return false;
    }
    return true;
}

std::string swathFileName(int id)
{
    return "swath_" + std::to_string(id) + ".gsw";
}

// "swath_12.gsw" gives 1, then 1 x 10 + 2 = 12, while "swath_012.gsw" and "swath_.gsw" give 0.
int swathIdFromFileName(const std::string& name)
{
    const std::string prefix = "swath_", suffix = ".gsw";
    if (name.size() <= prefix.size() + suffix.size() || name.compare(0, prefix.size(), prefix) != 0 ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
        return 0;
    std::string digits = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    // Nine digits at most keep the id within an int, and refusing a leading zero leaves a single
    // name for each id.
    if (digits.empty() || digits.size() > 9 || digits[0] == '0') return 0;
    int id = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return 0;
        id = id * 10 + (c - '0');
    }
    return id;
}

}  // namespace AppSteward
