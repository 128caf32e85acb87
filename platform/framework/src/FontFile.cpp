/*
 * Stores a font as one flat little-endian block: a header, fixed-size glyph records, then one byte
 * per atlas pixel. writeFile validates, serializes and writes; readFile loads the bytes and gives
 * them to parse, which checks the header, decodes the records and validates the result. serialize
 * does no checking of its own, so its input should have passed validate. The checks report failure
 * by returning false, with a reason if the caller passed an error string.
 */
#include "FontFile.h"

#include <cstring>
#include <fstream>
#include <iterator>

namespace OpenGL {
namespace fontfile {

namespace {

// Four signature bytes and eight 32-bit fields: 4 + 8 * 4.
constexpr size_t kHeaderSize = 36;
// The code, four 16-bit cell values, left and top, and the advance: 4 + 8 + 4 + 4. A change to the
// record has to be made here, in serialize and in parse together.
constexpr size_t kGlyphSize = 20;

void put32(std::vector<uint8_t>& out, uint32_t v)
{
    // Shifting fixes the byte order whatever the machine: 0x01020304 goes out as 04 03 02 01.
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void put16(std::vector<uint8_t>& out, uint16_t v)
{
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

uint32_t get32(const uint8_t* p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

uint16_t get16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

// Returns false so a check can report and leave in one statement.
bool fail(std::string* error, const char* text)
{
    if (error)
        *error = text;
    return false;
}

}  // namespace

bool validate(const Data& d, std::string* error)
{
    if (d.pixelSize == 0)
        return fail(error, "pixel size is 0");
    if (d.lineHeight <= 0)
        return fail(error, "line height is not positive");
    if (d.width == 0 || d.height == 0 || d.width > kMaxAtlasSide || d.height > kMaxAtlasSide)
        return fail(error, "atlas size out of range");
    if (d.glyphs.empty() || d.glyphs.size() > kMaxGlyphs)
        return fail(error, "glyph count out of range");
    if (d.atlas.size() != size_t(d.width) * d.height)
        return fail(error, "atlas size does not match its dimensions");
    for (size_t i = 0; i < d.glyphs.size(); ++i) {
        const Glyph& g = d.glyphs[i];
        // Strict order also rules out duplicate codes.
        if (i > 0 && g.code <= d.glyphs[i - 1].code)
            return fail(error, "code points not strictly ascending");
        // A cell may end exactly at the edge: x = 250 with w = 6 fits a width of 256.
        if (uint32_t(g.x) + g.w > d.width || uint32_t(g.y) + g.h > d.height)
            return fail(error, "glyph cell outside the atlas");
        // The negated form also rejects NaN, which fails both comparisons.
        if (!(g.advance >= 0.0f && g.advance < 65536.0f))
            return fail(error, "glyph advance out of range");
    }
    return true;
}

std::vector<uint8_t> serialize(const Data& d)
{
    std::vector<uint8_t> out;
    out.reserve(kHeaderSize + kGlyphSize * d.glyphs.size() + d.atlas.size());
    for (char c : {'G', 'F', 'N', 'T'})
        out.push_back(static_cast<uint8_t>(c));
    put32(out, kVersion);
    put32(out, d.pixelSize);
    // Signed values are written as their 32-bit pattern and cast back in parse, so a descent of -3
    // survives the trip.
    put32(out, static_cast<uint32_t>(d.ascent));
    put32(out, static_cast<uint32_t>(d.descent));
    put32(out, static_cast<uint32_t>(d.lineHeight));
    put32(out, d.width);
    put32(out, d.height);
    put32(out, static_cast<uint32_t>(d.glyphs.size()));
    for (const Glyph& g : d.glyphs) {
        put32(out, g.code);
        put16(out, g.x);
        put16(out, g.y);
        put16(out, g.w);
        put16(out, g.h);
        put16(out, static_cast<uint16_t>(g.left));
        put16(out, static_cast<uint16_t>(g.top));
        uint32_t bits = 0;
        // Copies the bits of the float, so the advance is read back exactly as it was.
        std::memcpy(&bits, &g.advance, 4);
        put32(out, bits);
    }
    out.insert(out.end(), d.atlas.begin(), d.atlas.end());
    return out;
}

// Decodes into a local object and moves it to d only after validation, so d is unchanged when the
// answer is false.
bool parse(const std::vector<uint8_t>& bytes, Data& d, std::string* error)
{
    if (bytes.size() < kHeaderSize)
        return fail(error, "file too short");
    const uint8_t* p = bytes.data();
    if (std::memcmp(p, "GFNT", 4) != 0)
        return fail(error, "not a font file");
    if (get32(p + 4) != kVersion)
        return fail(error, "unsupported font file version");
    Data r;
    r.pixelSize = get32(p + 8);
    r.ascent = static_cast<int32_t>(get32(p + 12));
    r.descent = static_cast<int32_t>(get32(p + 16));
    r.lineHeight = static_cast<int32_t>(get32(p + 20));
    r.width = get32(p + 24);
    r.height = get32(p + 28);
    const uint32_t count = get32(p + 32);
    // The count and the sides are bounded before they enter the size below, and so before memory
    // is set aside for them.
    if (count == 0 || count > kMaxGlyphs)
        return fail(error, "glyph count out of range");
    if (r.width == 0 || r.height == 0 || r.width > kMaxAtlasSide || r.height > kMaxAtlasSide)
        return fail(error, "atlas size out of range");
    // Two glyphs and a 16 by 8 atlas need 36 + 40 + 128 = 204 bytes. Demanding the exact length
    // keeps the reads below inside the buffer and turns down files with bytes left over.
    const size_t expected = kHeaderSize + kGlyphSize * size_t(count) + size_t(r.width) * r.height;
    if (bytes.size() != expected)
        return fail(error, "file length does not match its header");
    r.glyphs.resize(count);
    const uint8_t* q = p + kHeaderSize;
    for (uint32_t i = 0; i < count; ++i, q += kGlyphSize) {
        Glyph& g = r.glyphs[i];
        g.code = get32(q);
        g.x = get16(q + 4);
        g.y = get16(q + 6);
        g.w = get16(q + 8);
        g.h = get16(q + 10);
        g.left = static_cast<int16_t>(get16(q + 12));
        g.top = static_cast<int16_t>(get16(q + 14));
        const uint32_t bits = get32(q + 16);
        std::memcpy(&g.advance, &bits, 4);
    }
    // The loop has left q just past the last glyph record, where the atlas starts.
    r.atlas.assign(q, q + size_t(r.width) * r.height);
    if (!validate(r, error))
        return false;
    d = std::move(r);
    return true;
}

bool writeFile(const std::string& path, const Data& d, std::string* error)
{
    // Comes before opening, because opening empties an existing file.
    if (!validate(d, error))
        return false;
    const std::vector<uint8_t> bytes = serialize(d);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out)
        return fail(error, "cannot open the file for writing");
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing writes out what is still buffered, so the stream is tested afterwards to catch a
    // failure at that point, such as a full disk.
    out.close();
    if (!out)
        return fail(error, "cannot write the file");
    return true;
}

bool readFile(const std::string& path, Data& d, std::string* error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return fail(error, "cannot open the file");
    in.seekg(0, std::ios::end);
    // A failed seek or tell yields -1, which the negative check below catches.
    const std::streamoff size = in.tellg();
    // No font of ours comes near this; a larger file is not one.
    if (size < 0 || size > std::streamoff(64) * 1024 * 1024)
        return fail(error, "file too large");
    in.seekg(0, std::ios::beg);
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    // An empty file skips the read and is then refused by parse as too short.
    if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), size))
        return fail(error, "cannot read the file");
    return parse(bytes, d, error);
}

}  // namespace fontfile
}  // namespace OpenGL
