/*
 * Writes an uncompressed 8-bit BMP: headers and palette are built in memory and written at once,
 * then the picture follows row by row. WriteBitmapFile turns the fixed-length names into C strings
 * and passes on to WriteBmp. The palette is read and the size checked before the output is opened,
 * so a refused picture leaves an existing file of that name as it was.
 */
#include "BitmapWriter.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "SharedState.h"
#include "Text.h"

namespace TraceMath {

namespace {

constexpr int kMaxPaletteEntries = 256;

// The decimal integer prefix of a token (0 without one), in its low 8 bits.
unsigned char decimalPrefix(const std::string& token)
{
    std::size_t i = 0;
    bool negative = false;
    if (i < token.size() && (token[i] == '+' || token[i] == '-'))
        negative = token[i++] == '-';
    // Unsigned arithmetic wraps for long numbers, which leaves the low 8 bits correct: "300" gives
    // 44, "-1" gives 255 and "12.7" gives 12.
    uint32_t value = 0;
    for (; i < token.size() && std::isdigit(static_cast<unsigned char>(token[i])); ++i)
        value = value * 10 + static_cast<uint32_t>(token[i] - '0');
    return static_cast<unsigned char>(negative ? 0u - value : value);
}

bool readPalette(const char* scaleName, std::vector<unsigned char>& palette)
{
    std::ifstream in(scaleName, std::ios::binary);
    if (!in)
        return false;
    std::string token;
    unsigned char rgb[3];
    int have = 0;
    // Stops at 1024 bytes, four for each of 256 entries. Numbers left over after the last full
    // group of three are dropped, and an empty file is a valid palette without entries.
    while (in >> token && palette.size() < 4 * kMaxPaletteEntries) {
        rgb[have++] = decimalPrefix(token);
        if (have == 3) {
            // BMP stores palette entries as blue, green, red and a zero byte, the reverse of the
            // text file's order.
            palette.insert(palette.end(), {rgb[2], rgb[1], rgb[0], 0});
            have = 0;
        }
    }
    return true;
}

// Low byte first, as BMP requires, whatever the byte order of the machine.
void put16(std::vector<unsigned char>& out, uint32_t v)
{
    out.push_back(static_cast<unsigned char>(v));
    out.push_back(static_cast<unsigned char>(v >> 8));
}

void put32(std::vector<unsigned char>& out, uint32_t v)
{
    put16(out, v & 0xffff);
    put16(out, v >> 16);
}

}  // namespace

void WriteBmp(int32_t width, int32_t height, const unsigned char* pixels, const char* fileName,
              const char* scaleName, uint32_t xFactor, uint32_t yFactor, uint32_t mode)
{
    std::vector<unsigned char> palette;
    if (!readPalette(scaleName, palette))
        return;
    if (mode != 1)
        xFactor = yFactor = 1;
    // The product is formed in 64 bits, so large factors cannot wrap round and slip under the size
    // limit.
    const int64_t W = static_cast<int64_t>(width) * xFactor;
    const int64_t H = static_cast<int64_t>(height) * yFactor;
    if (width < 0 || height < 0 || W > kMaxBitmapSide || H > kMaxBitmapSide)
        return;
    std::FILE* out = std::fopen(fileName, "wb");
    if (!out) {
        std::printf("I can't write file :->%s<-: BMP\n", fileName);
        std::fflush(stdout);
        return;
    }
    const uint32_t entries = static_cast<uint32_t>(palette.size() / 4);
    // BMP rows are padded to a multiple of four bytes: 10 pixels take 12. With both sides at most
    // 32768 the image size is at most 2^30 and fits 32 bits.
    const int64_t rowLength = (W + 3) / 4 * 4;
    const uint32_t imageSize = static_cast<uint32_t>(rowLength * H);
    // The pixels start after the 14-byte file header, the 40-byte info header and the palette.
    const uint32_t start = 54 + 4 * entries;
    std::vector<unsigned char> header;
    header.push_back('B');
    header.push_back('M');
    put32(header, start + imageSize);
    put16(header, 0);
    put16(header, 0);
    put32(header, start);
    put32(header, 40);
    put32(header, static_cast<uint32_t>(W));
    // A positive height tells readers that the rows are stored from the bottom up.
    put32(header, static_cast<uint32_t>(H));
    put16(header, 1);
    put16(header, 8);
    put32(header, 0);
    put32(header, imageSize);
    put32(header, 0);
    put32(header, 0);
    // The entries used: 0 would tell readers 256.
    put32(header, entries);
    put32(header, 0);
    header.insert(header.end(), palette.begin(), palette.end());
    std::fwrite(header.data(), 1, header.size(), out);
    // Only the first W bytes are overwritten for each row, so the padding stays zero.
    std::vector<unsigned char> row(static_cast<std::size_t>(rowLength), 0);
    for (int32_t r = 0; r < height; ++r) {
        const unsigned char* source = pixels + static_cast<std::size_t>(r) * static_cast<std::size_t>(width);
        // With xFactor 3, columns 0 to 2 take source pixel 0 and columns 3 to 5 pixel 1. A factor
        // of 0 makes W zero, so the division is not reached.
        for (int64_t c = 0; c < W; ++c)
            row[static_cast<std::size_t>(c)] = source[c / xFactor];
        for (uint32_t k = 0; k < yFactor; ++k)
            std::fwrite(row.data(), 1, row.size(), out);
    }
    std::fflush(out);
    std::fclose(out);
}

void WriteBitmapFile(int32_t nx, int32_t ny, const unsigned char* picture, const char* name, const char* scaleName,
                     uint32_t a, uint32_t b, uint32_t c)
{
    const std::string file = FieldText(name, kNameLength);
    const std::string scale = FieldText(scaleName, kNameLength);
    WriteBmp(nx, ny, picture, file.c_str(), scale.c_str(), a, b, c);
}

}  // namespace TraceMath
