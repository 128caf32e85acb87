/*
 * Converts an image to one of two 8-bit pixel layouts and copies it row by row into a buffer
 * without padding.
 */
#include "ReportPicture.h"

#include <CoreRT/Report/ImageElement.h>

#include <QImage>

#include <cstring>
#include <vector>

namespace Scandor {

CoreRT::Report::ImageElement* reportPicture(const QImage& source)
{
    if (source.isNull())
        return new CoreRT::Report::ImageElement(0, 0, 3, nullptr, glm::box3());
    const bool alpha = source.hasAlphaChannel();
    const QImage image = source.convertToFormat(alpha ? QImage::Format_ARGB32 : QImage::Format_RGB888);
    const int channels = alpha ? 4 : 3;
    const size_t row = static_cast<size_t>(image.width()) * channels;
    std::vector<unsigned char> pixels(row * image.height());
    for (int y = 0; y < image.height(); ++y)
        std::memcpy(pixels.data() + row * y, image.constScanLine(y), row);
    return new CoreRT::Report::ImageElement(image.width(), image.height(), channels, pixels.data(), glm::box3());
}

}  // namespace Scandor
