/*
 * Paints a grid of float heights as a shaded relief: a colour ramp turns each height into a
 * colour, and a grey shading of the same grid darkens it. SetHeightMap fills the ramp and the
 * reciprocals that interpolation uses, and SetData points at the heights and takes their pixel
 * size. Renderer needs both; it shades the whole grid first, then writes the part inside the
 * margin into the picture pixel by pixel. A ramp position is carried from pixel to pixel to
 * shorten the colour search.
 */
#include <BurnKit/DemRenderer.h>

#include <MapImage/GeoImgBuffer.h>
#include <PixStore/ImageSupport.h>
#include <PixStore/PixImage.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

namespace brn {

namespace {

constexpr float kDemNoData = -32767.0f;

// Halves go away from zero (2.5 gives 3, -2.5 gives -3); a bare cast would cut falling colour
// channels towards zero.
int DemRound(float v) { return v > 0 ? static_cast<int>(v + 0.5f) : static_cast<int>(v - 0.5f); }

// Red sits in the lowest byte, the order in which Height2Color takes the ramp colours apart.
constexpr int DemRgb(int r, int g, int b) { return r + 256 * g + 65536 * b; }

struct DemSupportImageDeleter {
    void operator()(CPixImage* image) const { SImageSupport::DestroySupportImage(image); }
};
using DemSupportImage = std::unique_ptr<CPixImage, DemSupportImageDeleter>;

}  // namespace

CDemRenderer::CDemRenderer() { InitCommon(); }

void CDemRenderer::InitCommon()
{
    static const float heights[12] = {-200, -100, -10, 0, 0.5f, 50, 250, 600, 1250, 2000, 2400, 3000};
    static const int colours[12] = {DemRgb(0, 0, 0),       DemRgb(0, 0, 50),      DemRgb(0, 0, 100),
                                    DemRgb(0, 0, 150),     DemRgb(149, 230, 171), DemRgb(0, 200, 100),
                                    DemRgb(0, 151, 0),     DemRgb(255, 255, 155), DemRgb(204, 102, 0),
                                    DemRgb(117, 58, 0),    DemRgb(224, 224, 224), DemRgb(240, 253, 255)};
    SetHeightMap(heights, colours, 12);
    // Starting over also forgets the heights, so SetData must come again before Renderer.
    m_heights = nullptr;
}

// Heights must rise strictly: the colour search relies on their order and each step divides by a
// difference of neighbours. A count of 0 is accepted and leaves an empty ramp, which colours
// everything black.
EErrorCode CDemRenderer::SetHeightMap(const float* heights, const int* colours, int count)
{
    if (count < 0 || (count > 0 && (!heights || !colours)))
        return eOutOfRange;
    try {
        m_rampHeights.assign(heights, heights + count);
        m_rampColours.assign(colours, colours + count);
        m_steps.clear();
        // Entry i - 1 belongs to the interval between heights i - 1 and i, so there is one step
        // fewer than heights.
        for (int i = 1; i < count; ++i)
            m_steps.push_back(1.0f / (heights[i] - heights[i - 1]));
    } catch (const std::bad_alloc&) {
        return eOutOfRange;
    }
    return eNoError;
}

EErrorCode CDemRenderer::SetData(CGeoImgBuffer* heights)
{
    // Only the pointer is kept, so the buffer must live until Renderer is done.
    m_heights = heights;
    if (heights && heights->GetGeoImage()) {
        double sx = 0, sy = 0;
        heights->GetGeoImage()->GetScale(&sx, &sy);
        m_pixelSize = std::max(sx, sy);
    }
    return eNoError;
}

int CDemRenderer::GetNullPixel(int channels) const
{
    // Four channels give white with alpha 0; fewer have no alpha, so the gap shows as grey 85.
    return channels == 4 ? 0x00FFFFFF : 0x555555;
}

// Finds the first ramp height not below h and blends from the entry before it. With the default
// ramp, h = 100 stops at index 6 (250): t = (100 - 50) / 200 = 0.25, so (0, 200, 100) towards (0,
// 151, 0) gives (0, 188, 75). Heights beyond either end take the end colour.
int CDemRenderer::Height2Color(int& hint, float h, int& red, int& green, int& blue, int& channels) const
{
    const int n = static_cast<int>(m_rampHeights.size());
    if (n == 0) {
        red = green = blue = 0;
        return channels == 4 ? static_cast<int>(0xFF000000u) : 0;
    }
    hint = std::clamp(hint, 0, n - 1);
    int i = 0;
    if (m_rampHeights[hint] <= h) {
        i = hint;
        while (i < n && m_rampHeights[i] < h)
            ++i;
    } else if (hint >= 2 && m_rampHeights[hint - 1] < h) {
        // h lies between the entries hint - 1 and hint, so the previous answer still holds.
        i = hint;
    } else {
        i = 0;
        while (i < n && m_rampHeights[i] < h)
            ++i;
    }
    hint = i;
    int colour = 0;
    if (i == n) {
        colour = m_rampColours[n - 1];
        // Keeps the hint a valid index, as n is one past the last entry.
        hint = n - 1;
    } else if (i == 0) {
        colour = m_rampColours[0];
    }
    if (i == n || i == 0) {
        red = colour & 0xFF;
        green = (colour >> 8) & 0xFF;
        blue = (colour >> 16) & 0xFF;
    } else {
        const float t = (h - m_rampHeights[i - 1]) * m_steps[i - 1];
        const int lo = m_rampColours[i - 1];
        const int hi = m_rampColours[i];
        const auto mix = [t](int a, int b) { return a + DemRound(t * static_cast<float>(b - a)); };
        red = mix(lo & 0xFF, hi & 0xFF);
        green = mix((lo >> 8) & 0xFF, (hi >> 8) & 0xFF);
        blue = mix((lo >> 16) & 0xFF, (hi >> 16) & 0xFF);
    }
    const unsigned packed = static_cast<unsigned>(red) + 256u * static_cast<unsigned>(green) +
                            65536u * static_cast<unsigned>(blue) + (channels == 4 ? 0xFF000000u : 0u);
    return static_cast<int>(packed);
}

EErrorCode CDemRenderer::Renderer(CGeoImgBuffer& picture)
{
    if (!m_heights || !m_heights->GetGeoImage())
        return eMissingData;
    const CPixImage* H = m_heights->GetGeoImage();
    const int wH = H->GetWidth();
    const int hH = H->GetHeight();
    DemSupportImage scratch(SImageSupport::CreateSupportImage(H, wH, hH, nullptr));
    DemSupportImage shade(SImageSupport::CreateSupportImage(wH, hH, pxs::ePixelGrey8, nullptr));
    if (!scratch || !shade)
        return eOutOfMemory;
    if (!SImageSupport::Shading(H, m_pixelSize, 80, 0.8, shade.get(), scratch.get()))
        return FromRasterResult(pxs::ePxsPrimitiveFailed);

    CPixImage* P = picture.GetGeoImage();
    const int wP = P->GetWidth();
    const int hP = P->GetHeight();
    const int channels = P->GetChannelCount();
    // The margin on each side, taken from the widths alone and used for rows as well: 260 columns
    // of heights for a 256 column picture give 2.
    const int b = static_cast<int>((wH - wP) * 0.5);
    int hStride = 0, sStride = 0, pStride = 0;
    const char* hRows = H->GetRowDataPtr(&hStride);
    const char* sRows = shade->GetRowDataPtr(&sStride);
    char* pRows = P->GetRowDataPtr(&pStride);
    if (!hRows || !sRows || !pRows || b < 0 || channels < 1 || channels > 4)
        return eMissingData;
    const int nullPixel = GetNullPixel(channels);
    int hint = 0;
    int channelCount = channels;
    for (int y = b; y < hH - b; ++y) {
        if (y - b >= hP)
            break;
        const auto* hRow = reinterpret_cast<const float*>(hRows + static_cast<std::ptrdiff_t>(y) * hStride);
        const auto* sRow = reinterpret_cast<const std::uint8_t*>(sRows + static_cast<std::ptrdiff_t>(y) * sStride);
        auto* pRow = reinterpret_cast<std::uint8_t*>(pRows + static_cast<std::ptrdiff_t>(y - b) * pStride);
        for (int x = b; x < wH - b && x - b < wP; ++x) {
            const float h = hRow[x];
            std::uint8_t px[4];
            // Gaps keep the null pixel unshaded.
            if (h <= kDemNoData) {
                std::memcpy(px, &nullPixel, 4);
            } else {
                const int s = sRow[x];
                int r = 0, g = 0, bl = 0;
                Height2Color(hint, h, r, g, bl, channelCount);
                // Shade 255 keeps the colour and 0 makes it black; red 200 at shade 128 becomes
                // 100.
                px[0] = static_cast<std::uint8_t>(r * s / 255);
                px[1] = static_cast<std::uint8_t>(g * s / 255);
                px[2] = static_cast<std::uint8_t>(bl * s / 255);
                px[3] = 255;
            }
            // Copies just the picture's own channels, so alpha is dropped for three.
            std::memcpy(pRow + static_cast<std::ptrdiff_t>(x - b) * channels, px, static_cast<std::size_t>(channels));
        }
    }
    return eNoError;
}

}  // namespace brn
