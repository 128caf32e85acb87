#pragma once
// brn::SVectorStyle: how a vector layer draws, passed by value between the
// display and the workspace: 17 32-bit fields in this order. Drawing reads
// the separate colour components; the packed colours (0xFF000000 + red *
// 65536 + green * 256 + blue) are kept in step by the workspace's helpers.

#include <cstdint>

namespace brn {

struct SVectorStyle {
    std::int32_t lineWidth = 2;  // pixels; the renderer's margin is twice this
    std::int32_t lineRed = 200;
    std::int32_t lineGreen = 0;
    std::int32_t lineBlue = 0;
    std::int32_t lineColor = static_cast<std::int32_t>(0xFFC80000u);
    std::int32_t fill = 1;
    std::int32_t fillRed = 0;
    std::int32_t fillGreen = 200;
    std::int32_t fillBlue = 0;
    std::int32_t fillColor = static_cast<std::int32_t>(0xFF00C800u);
    std::int32_t pointDim = 4;  // kept for the display; drawing does not read it
    std::int32_t pointRed = 0;
    std::int32_t pointGreen = 200;
    std::int32_t pointBlue = 200;
    std::int32_t pointColor = static_cast<std::int32_t>(0xFF00C8C8u);
    std::int32_t showVertices = 0;
    std::int32_t pointSize = 3;  // radius in pixels of points and vertex circles
};

static_assert(sizeof(SVectorStyle) == 17 * 4, "the style is 17 32-bit fields");

}  // namespace brn
