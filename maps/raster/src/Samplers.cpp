#include <PixStore/ImageSupport.h>

#include <opencv2/core/types_c.h>

#include <cstdint>

namespace {

bool samplerFloatImage(const IplImage* image)
{
    return image && image->imageData && image->depth == IPL_DEPTH_32F && image->nChannels == 1;
}

// A mask, when given, must be an 8-bit image of w x h.
bool samplerMaskFits(const IplImage* mask, int w, int h)
{
    return !mask || (mask->imageData && mask->depth == IPL_DEPTH_8U && mask->nChannels == 1 && mask->width == w &&
                     mask->height == h);
}

float& samplerAt(IplImage* image, int x, int y)
{
    return reinterpret_cast<float*>(image->imageData + static_cast<std::ptrdiff_t>(y) * image->widthStep)[x];
}

// Steps 2 and 3 of the extreme-preserving halving: samples between
// destination pixels that are peaks (and pits, when asked) replace one of
// the pixels around them.
void samplerPreserve(IplImage* src, IplImage* dst, bool pits)
{
    const int w = dst->width;
    const int h = dst->height;
    auto between = [&](float sample, float& cur, float& next) {
        if (sample > cur && sample > next) {
            (cur < next ? next : cur) = sample;
        } else if (pits && sample < cur && sample < next) {
            (cur > next ? next : cur) = sample;
        }
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float& cur = samplerAt(dst, x, y);
            if (x + 1 < w)
                between(samplerAt(src, 2 * x + 1, 2 * y), cur, samplerAt(dst, x + 1, y));
            if (y + 1 < h)
                between(samplerAt(src, 2 * x, 2 * y + 1), cur, samplerAt(dst, x, y + 1));
        }
    for (int y = 0; y + 1 < h; ++y)
        for (int x = 0; x + 1 < w; ++x) {
            const float c = samplerAt(src, 2 * x + 1, 2 * y + 1);
            float* group[4] = {&samplerAt(dst, x, y), &samplerAt(dst, x + 1, y), &samplerAt(dst, x, y + 1),
                               &samplerAt(dst, x + 1, y + 1)};
            const bool peak = c > *group[0] && c > *group[1] && c > *group[2] && c > *group[3];
            const bool pit = pits && c < *group[0] && c < *group[1] && c < *group[2] && c < *group[3];
            if (!peak && !pit)
                continue;
            // The first pixel beyond all three others (above them for a
            // peak, below for a pit), else the last.
            int chosen = 3;
            for (int i = 0; i < 3; ++i) {
                bool beyond = true;
                for (int j = 0; j < 4; ++j)
                    if (j != i && !(peak ? *group[i] > *group[j] : *group[i] < *group[j]))
                        beyond = false;
                if (beyond) {
                    chosen = i;
                    break;
                }
            }
            *group[chosen] = c;
        }
}

bool samplerHalvingSizes(const IplImage* src, const IplImage* dst, const IplImage* mask)
{
    return samplerFloatImage(src) && samplerFloatImage(dst) && src->width == 2 * dst->width - 1 &&
           src->height == 2 * dst->height - 1 && samplerMaskFits(mask, dst->width, dst->height);
}

}  // namespace

bool SImageSupport::UpSample2Bilinear32F(IplImage* src, IplImage* dst, IplImage* mask)
{
    if (!samplerFloatImage(src) || !samplerFloatImage(dst) || dst->width != 2 * src->width - 1 ||
        dst->height != 2 * src->height - 1 || !samplerMaskFits(mask, dst->width, dst->height))
        return false;
    const int w = src->width;
    const int h = src->height;
    auto put = [&](int x, int y, float v) {
        if (mask && !reinterpret_cast<const std::uint8_t*>(mask->imageData +
                                                           static_cast<std::ptrdiff_t>(y) * mask->widthStep)[x])
            return;
        samplerAt(dst, x, y) = v;
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float p = samplerAt(src, x, y);
            put(2 * x, 2 * y, p);
            if (x + 1 < w)
                put(2 * x + 1, 2 * y, (p + samplerAt(src, x + 1, y)) / 2);
            if (y + 1 < h)
                put(2 * x, 2 * y + 1, (p + samplerAt(src, x, y + 1)) / 2);
            if (x + 1 < w && y + 1 < h)
                put(2 * x + 1, 2 * y + 1,
                    (p + samplerAt(src, x + 1, y) + samplerAt(src, x, y + 1) + samplerAt(src, x + 1, y + 1)) / 4);
        }
    return true;
}

bool SImageSupport::DwSample2PreserveExtremes32F(IplImage* src, IplImage* dst, IplImage* mask)
{
    if (!samplerHalvingSizes(src, dst, mask))
        return false;
    for (int y = 0; y < dst->height; ++y)
        for (int x = 0; x < dst->width; ++x)
            samplerAt(dst, x, y) = samplerAt(src, 2 * x, 2 * y);
    samplerPreserve(src, dst, true);
    return true;
}

bool SImageSupport::DwSample2PreserveMax32F(IplImage* src, IplImage* dst, IplImage* mask)
{
    if (!samplerHalvingSizes(src, dst, mask))
        return false;
    samplerPreserve(src, dst, false);
    return true;
}
