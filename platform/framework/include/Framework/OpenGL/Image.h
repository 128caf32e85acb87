// A picture in memory: raw pixels, or after compress() an encoded picture
// (JPEG) that QImage::loadFromData() reads.
//
// Raw layouts (rows packed, width * channels bytes each, no padding):
// - Gray8: 1 byte per pixel.
// - RGB888: bytes red, green, blue.
// - RGBA8888: bytes red, green, blue, alpha. Renderer::readBuffer() makes
//   these, bottom row first (OpenGL's order); flip() makes it top first.
// - ARGB32: 32-bit words 0xAARRGGBB in host order (QImage::Format_ARGB32).
// Row order is whatever the maker filled in; compress() encodes the rows top
// to bottom in storage order.
#pragma once

#include "Framework/FrameworkExport.h"

#include <cstddef>
#include <vector>

namespace OpenGL {

class FRAMEWORK_EXPORT Image {
public:
    enum Format { Gray8, RGB888, RGBA8888, ARGB32 };

    Image();
    ~Image();
    Image(const Image&);
    Image& operator=(const Image&);

    // A picture of width x height pixels in `format`, copied from `pixels`
    // (packed rows) or zero-filled when null. False (and an empty image) for
    // a size that is not positive or larger than 32768 on a side.
    bool create(int width, int height, Format format, const void* pixels = nullptr);
    // The same with a channel count: 1 Gray8, 3 RGB888, 4 ARGB32 (the layout
    // Qt images hand over); anything else fails.
    bool create(int width, int height, int channels, const void* pixels);

    bool isEmpty() const;
    int width() const { return m_width; }
    int height() const { return m_height; }
    int numChannels() const;
    Format format() const { return m_format; }

    // Raw pixels (null when empty); after compress(), the encoded bytes.
    unsigned char* pixels();
    const unsigned char* pixels() const;
    // Bytes held: width * height * channels, or the encoded length.
    size_t byteCount() const { return m_bytes.size(); }

    // Reverses the row order of raw pixels. False when empty or compressed.
    bool flip();

    // Replaces the raw pixels by a JPEG of that quality (1..100, clamped).
    // Width, height and format stay as they were; isCompressed() turns true.
    // False, and nothing changed, when empty, already compressed or the
    // encoder fails.
    bool compress(int quality);
    bool isCompressed() const { return m_compressed; }

private:
    int m_width = 0;
    int m_height = 0;
    Format m_format = RGBA8888;
    bool m_compressed = false;
    std::vector<unsigned char> m_bytes;
};

}  // namespace OpenGL
