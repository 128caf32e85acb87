// Reading and writing of the bitmap font files (".fnt") of the font textures.
//
// Layout, all integers little-endian, no padding:
//
//   offset  size  content
//   0       4     magic "GFNT"
//   4       4     uint32 version, 1
//   8       4     uint32 pixel size the glyphs were rendered at
//   12      4     int32 ascent: pixels from the baseline up to the top of the line
//   16      4     int32 descent: pixels from the baseline down to the bottom of the line
//   20      4     int32 line height: baseline to baseline, pixels (> 0)
//   24      4     uint32 atlas width W (1..4096)
//   28      4     uint32 atlas height H (1..4096)
//   32      4     uint32 glyph count N (1..65536)
//   36      20*N  glyph records, code points strictly ascending:
//                   uint32 code point (Unicode)
//                   uint16 x, uint16 y: top-left corner of the glyph's cell in the atlas
//                   uint16 w, uint16 h: cell size (0 for blanks); the cell lies inside W x H
//                   int16 left: cell's left edge relative to the pen position
//                   int16 top: cell's top edge above the baseline
//                   float32 advance: pen advance, pixels (IEEE 754)
//   36+20N  W*H   atlas: 8-bit coverage (0 transparent, 255 opaque), rows from the top
//
// The file is exactly that long; anything else is rejected.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace OpenGL {
namespace fontfile {

struct Glyph {
    uint32_t code = 0;
    uint16_t x = 0;
    uint16_t y = 0;
    uint16_t w = 0;
    uint16_t h = 0;
    int16_t left = 0;
    int16_t top = 0;
    float advance = 0.0f;
};

struct Data {
    uint32_t pixelSize = 0;
    int32_t ascent = 0;
    int32_t descent = 0;
    int32_t lineHeight = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<Glyph> glyphs;
    std::vector<uint8_t> atlas;
};

constexpr uint32_t kVersion = 1;
constexpr uint32_t kMaxAtlasSide = 4096;
constexpr uint32_t kMaxGlyphs = 65536;

// Checks `data` against the rules above; on failure `error` says why.
bool validate(const Data& data, std::string* error);

std::vector<uint8_t> serialize(const Data& data);
bool parse(const std::vector<uint8_t>& bytes, Data& data, std::string* error);

bool writeFile(const std::string& path, const Data& data, std::string* error);
bool readFile(const std::string& path, Data& data, std::string* error);

}  // namespace fontfile
}  // namespace OpenGL
