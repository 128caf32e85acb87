/*
 * Holds an image as one block of tightly packed bytes, either raw pixels or, after compress(), a
 * JPEG stream. create() replaces whatever was there, while flip() and compress() work on raw
 * pixels only. m_compressed tells the two states apart. Width, height and format keep describing
 * the raw picture after compression.
 */
#include "Framework/OpenGL/Image.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>

#include <algorithm>
#include <cstring>

namespace OpenGL {

namespace {

int channelsOf(Image::Format f)
{
    switch (f) {
    case Image::Gray8:
        return 1;
    case Image::RGB888:
        return 3;
    case Image::RGBA8888:
    case Image::ARGB32:
        return 4;
    }
    return 4;
}

QImage::Format qtFormat(Image::Format f)
{
    switch (f) {
    case Image::Gray8:
        return QImage::Format_Grayscale8;
    case Image::RGB888:
        return QImage::Format_RGB888;
    case Image::RGBA8888:
        return QImage::Format_RGBA8888;
    case Image::ARGB32:
        return QImage::Format_ARGB32;
    }
    return QImage::Format_RGBA8888;
}

}  // namespace

Image::Image() = default;
Image::~Image() = default;
Image::Image(const Image&) = default;
Image& Image::operator=(const Image&) = default;

// Returns false and leaves the image empty when a side is outside 1 to 32768. Otherwise the pixels
// are copied from the given block, which must hold width * height * channels bytes without row
// padding, or zeroed when it is null. For example, 10 x 4 in RGB888 needs 120 bytes.
bool Image::create(int width, int height, Format format, const void* pixels)
{
    m_bytes.clear();
    m_width = m_height = 0;
    m_compressed = false;
    m_format = format;
    if (width <= 0 || height <= 0 || width > 32768 || height > 32768)
        return false;
    // Widening each factor first avoids int overflow: 32768 * 32768 * 4 is already 2^32.
    const size_t size = size_t(width) * size_t(height) * size_t(channelsOf(format));
    m_bytes.assign(size, 0);
    if (pixels)
        std::memcpy(m_bytes.data(), pixels, size);
    m_width = width;
    m_height = height;
    return true;
}

bool Image::create(int width, int height, int channels, const void* pixels)
{
    switch (channels) {
    case 1:
        return create(width, height, Gray8, pixels);
    case 3:
        return create(width, height, RGB888, pixels);
    case 4:
        return create(width, height, ARGB32, pixels);
    default:
        // Zero sizes make the other overload empty the image, so an unsupported count does not
        // leave old pixels behind.
        create(0, 0, RGBA8888, nullptr);
        return false;
    }
}

bool Image::isEmpty() const
{
    return m_bytes.empty();
}

int Image::numChannels() const
{
    return channelsOf(m_format);
}

unsigned char* Image::pixels()
{
    return m_bytes.empty() ? nullptr : m_bytes.data();
}

const unsigned char* Image::pixels() const
{
    return m_bytes.empty() ? nullptr : m_bytes.data();
}

bool Image::flip()
{
    if (m_bytes.empty() || m_compressed)
        return false;
    const size_t row = size_t(m_width) * size_t(numChannels());
    std::vector<unsigned char> tmp(row);
    // With an odd height the middle row stays where it is: for 5 rows, 0 swaps with 4 and 1 with
    // 3.
    for (int top = 0, bottom = m_height - 1; top < bottom; ++top, --bottom) {
        unsigned char* a = m_bytes.data() + size_t(top) * row;
        unsigned char* b = m_bytes.data() + size_t(bottom) * row;
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
    return true;
}

bool Image::compress(int quality)
{
    if (m_bytes.empty() || m_compressed)
        return false;
    const int bytesPerLine = m_width * numChannels();
    const QImage view(m_bytes.data(), m_width, m_height, bytesPerLine, qtFormat(m_format));
    // JPEG has no alpha: flatten onto white, as a printed page would show it.
    QImage opaque(m_width, m_height, QImage::Format_RGB32);
    opaque.fill(Qt::white);
    {
        QImage source = view.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < m_height; ++y) {
            const QRgb* in = reinterpret_cast<const QRgb*>(source.constScanLine(y));
            QRgb* out = reinterpret_cast<QRgb*>(opaque.scanLine(y));
            for (int x = 0; x < m_width; ++x) {
                const int a = qAlpha(in[x]);
                const int inv = 255 - a;
                // Premultiplied colour over white needs only the uncovered share added: black at
                // alpha 128 gives 0 + 127 = 127 per channel. A premultiplied channel does not
                // exceed its alpha, so the sum stays within 255.
                out[x] = qRgb(qRed(in[x]) + inv, qGreen(in[x]) + inv, qBlue(in[x]) + inv);
            }
        }
    }
    QByteArray encoded;
    QBuffer buffer(&encoded);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "JPEG");
    writer.setQuality(std::min(100, std::max(1, quality)));
    // A failed write leaves the raw pixels and m_compressed unchanged.
    if (!writer.write(opaque) || encoded.isEmpty())
        return false;
    m_bytes.assign(encoded.constData(), encoded.constData() + encoded.size());
    m_compressed = true;
    return true;
}

}  // namespace OpenGL
