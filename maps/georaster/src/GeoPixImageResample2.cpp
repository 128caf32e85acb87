// Resampling by two between float images of one projection, cell by cell
// through drawing windows placed over the same map rectangle.
#include <MapImage/GeoImgBuffer.h>
#include <MapImage/GeoPixImage.h>

#include <Mercaton/Projection.h>
#include <PixStore/ImageSupport.h>
#include <PixStore/ImageTilizer.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <memory>

namespace {

constexpr pxs::EPxsError kResampleScaleMismatch = static_cast<pxs::EPxsError>(32);
constexpr pxs::EPxsError kResampleOtherProjection = static_cast<pxs::EPxsError>(36);
constexpr int kResampleMaxWindow = 1028;

int resampleWindowSide(int side) { return std::min(side + 4, kResampleMaxWindow); }

// The walk's cell: the image's tile, kept inside the largest window.
int resampleCellSide(int tile) { return tile > 0 ? std::min(tile, kResampleMaxWindow - 4) : kResampleMaxWindow - 4; }

// A cell of the walk cut to rect, one pixel more at its right and bottom
// for the kernel's neighbour, inside the image.
TmplRect<int> resampleCell(const TmplRect<int>& cell, const TmplRect<int>& rect, const TmplRect<int>& image)
{
    TmplRect<int> r = cell.Intersect(rect);
    if (r.IsEmpty())
        return TmplRect<int>();
    r.x1 += 1;
    r.y1 += 1;
    return r.Intersect(image);
}

bool resampleMaskIsEmpty(const IplImage* mask)
{
    if (!mask || !mask->imageData)
        return true;
    const int rowBytes = mask->width * mask->nChannels * ((mask->depth & 255) / 8);
    for (int y = 0; y < mask->height; ++y) {
        const char* row = mask->imageData + static_cast<std::size_t>(y) * mask->widthStep;
        if (std::any_of(row, row + rowBytes, [](char c) { return c != 0; }))
            return false;
    }
    return true;
}

bool resampleSameBounds(const GeoRect& a, const GeoRect& b)
{
    return a.x0 == b.x0 && a.y0 == b.y0 && a.x1 == b.x1 && a.y1 == b.y1;
}

// The library's samplers work on point grids, whose windows over one map
// rectangle hold n and 2n - 1 samples. Area grids hold n and 2n pixels, the
// finer pixel centres a quarter of a coarse pixel off the coarse ones; they
// are resampled here.
bool resampleIsPointGrid(const CGeoPixImage& a, const CGeoPixImage& b)
{
    return a.GetRasterType() == pxs::eRasterPixelIsPoint && b.GetRasterType() == pxs::eRasterPixelIsPoint;
}

float& resampleAt(const IplImage* image, int x, int y)
{
    return reinterpret_cast<float*>(image->imageData + static_cast<std::ptrdiff_t>(y) * image->widthStep)[x];
}

bool resampleMaskSet(const IplImage* mask, int x, int y)
{
    return !mask || reinterpret_cast<const unsigned char*>(mask->imageData +
                                                           static_cast<std::ptrdiff_t>(y) * mask->widthStep)[x] != 0;
}

// Area doubling: fine pixel k of the window lies at coarse position
// (k + 0.5) / 2 - 0.5, bilinear between its two coarse neighbours (the
// window's edge pixel repeated past it). Only the fine pixels of the coarse
// columns and rows [first, last) of the window are written, and only where
// the mask is set.
void resampleUpArea(const IplImage* coarse, const IplImage* fine, const IplImage* mask, int firstX, int lastX,
                    int firstY, int lastY)
{
    const int cw = coarse->width, ch = coarse->height;
    for (int l = 2 * firstY; l < std::min(2 * lastY, fine->height); ++l) {
        const double v = (l + 0.5) / 2 - 0.5;
        const int j0 = static_cast<int>(std::floor(v));
        const double fy = v - j0;
        const int ja = std::clamp(j0, 0, ch - 1), jb = std::clamp(j0 + 1, 0, ch - 1);
        for (int k = 2 * firstX; k < std::min(2 * lastX, fine->width); ++k) {
            if (!resampleMaskSet(mask, k, l))
                continue;
            const double u = (k + 0.5) / 2 - 0.5;
            const int i0 = static_cast<int>(std::floor(u));
            const double fx = u - i0;
            const int ia = std::clamp(i0, 0, cw - 1), ib = std::clamp(i0 + 1, 0, cw - 1);
            const double top = (1 - fx) * resampleAt(coarse, ia, ja) + fx * resampleAt(coarse, ib, ja);
            const double bottom = (1 - fx) * resampleAt(coarse, ia, jb) + fx * resampleAt(coarse, ib, jb);
            resampleAt(fine, k, l) = static_cast<float>((1 - fy) * top + fy * bottom);
        }
    }
}

// Area halving keeping maxima: each coarse pixel is the largest of the four
// fine pixels it covers (those inside the window).
void resampleDownArea(const IplImage* fine, const IplImage* coarse)
{
    for (int j = 0; j < coarse->height; ++j)
        for (int i = 0; i < coarse->width; ++i) {
            float best = -FLT_MAX;
            bool any = false;
            for (int y = 2 * j; y < std::min(2 * j + 2, fine->height); ++y)
                for (int x = 2 * i; x < std::min(2 * i + 2, fine->width); ++x) {
                    best = any ? std::max(best, resampleAt(fine, x, y)) : resampleAt(fine, x, y);
                    any = true;
                }
            if (any)
                resampleAt(coarse, i, j) = best;
        }
}

}  // namespace

pxs::EPxsError CGeoPixImage::UpSample2Bilinear(CGeoPixImage* destination, const TmplRect<int>& rect,
                                               const CGeoPixImage* mask) const
{
    if (!destination || !m_projection || !m_projection->IsTheSame(destination->m_projection))
        return kResampleOtherProjection;
    double sx = 0, sy = 0, dx = 0, dy = 0;
    if (!GetScale(&sx, &sy) || !destination->GetScale(&dx, &dy) || sx != 2 * dx || sy != 2 * dy)
        return kResampleScaleMismatch;
    if (mask) {
        double mx = 0, my = 0;
        if (!mask->GetScale(&mx, &my) || mx != dx || my != dy ||
            !resampleSameBounds(mask->GetBounds(), destination->GetBounds()))
            return kResampleScaleMismatch;
    }
    const int bw = resampleWindowSide(rect.GetWidth()), bh = resampleWindowSide(rect.GetHeight());
    auto* self = const_cast<CGeoPixImage*>(this);
    CGeoImgBuffer sourceWindow(self, bw, bh, false);
    CGeoImgBuffer destinationWindow(destination, 2 * bw, 2 * bh, false);
    std::unique_ptr<CGeoImgBuffer> maskWindow;
    if (mask)
        maskWindow = std::make_unique<CGeoImgBuffer>(const_cast<CGeoPixImage*>(mask), 2 * bw, 2 * bh, false);
    sourceWindow.SetUpdRectAction(CGeoImgBuffer::eUpdCopyFromRef);
    destinationWindow.SetUpdRectAction(CGeoImgBuffer::eUpdCopyFromRef);
    if (maskWindow)
        maskWindow->SetUpdRectAction(CGeoImgBuffer::eUpdCopyFromRef);

    const bool points = resampleIsPointGrid(*this, *destination);
    CImageRectizer cells(this, &rect, resampleCellSide(GetTileWidth()), resampleCellSide(GetTileHeight()));
    TmplPoint<long> position;
    TmplRect<int> cell;
    while (cells.GetNextTile(position, cell)) {
        // Area grids: the window has one more coarse pixel on every side, so
        // that the fine pixels of the cell's own (written) have both their
        // neighbours in it.
        TmplRect<int> r, own;
        if (points) {
            r = resampleCell(cell, rect, GetImageRect());
        } else {
            own = cell.Intersect(rect).Intersect(GetImageRect());
            if (!own.IsEmpty())
                r = TmplRect<int>(own.x0 - 1, own.y0 - 1, own.x1 + 1, own.y1 + 1).Intersect(GetImageRect());
        }
        if (r.IsEmpty())
            continue;
        GeoRect map;
        if (BitmapToProj(r, map) != pxs::ePxsOk)
            continue;
        if (maskWindow) {
            maskWindow->SetRect(map, true);
            if (resampleMaskIsEmpty(maskWindow->GetImage()))
                continue;
        }
        sourceWindow.SetRect(map, true);
        destinationWindow.SetRect(map, true);
        const IplImage* maskImage = maskWindow ? maskWindow->GetImage() : nullptr;
        if (points) {
            SImageSupport::UpSample2Bilinear32F(const_cast<IplImage*>(sourceWindow.GetImage()),
                                                const_cast<IplImage*>(destinationWindow.GetImage()),
                                                const_cast<IplImage*>(maskImage));
        } else {
            resampleUpArea(sourceWindow.GetImage(), destinationWindow.GetImage(), maskImage, own.x0 - r.x0,
                           own.x1 - r.x0, own.y0 - r.y0, own.y1 - r.y0);
        }
        if (CGeoPixImage* image = destinationWindow.GetGeoImage())
            image->CopyByPixel(destination, nullptr, pxs::eInterNearest, 1.0, nullptr, nullptr, nullptr);
    }
    return pxs::ePxsOk;
}

pxs::EPxsError CGeoPixImage::DwSample2PreserveMax32F(CGeoPixImage* destination, const TmplRect<int>& rect) const
{
    if (!destination || !m_projection || !m_projection->IsTheSame(destination->m_projection))
        return kResampleOtherProjection;
    double sx = 0, sy = 0, dx = 0, dy = 0;
    if (!GetScale(&sx, &sy) || !destination->GetScale(&dx, &dy) || dx != 2 * sx || dy != 2 * sy)
        return kResampleScaleMismatch;
    const int bw = resampleWindowSide(rect.GetWidth()), bh = resampleWindowSide(rect.GetHeight());
    CGeoImgBuffer sourceWindow(const_cast<CGeoPixImage*>(this), bw, bh, false);
    CGeoImgBuffer destinationWindow(destination, std::max(1, bw / 2), std::max(1, bh / 2), false);
    sourceWindow.SetUpdRectAction(CGeoImgBuffer::eUpdCopyFromRef);
    destinationWindow.SetUpdRectAction(CGeoImgBuffer::eUpdCopyFromRef);

    CImageRectizer cells(destination, &rect, resampleCellSide(destination->GetTileWidth()),
                         resampleCellSide(destination->GetTileHeight()));
    TmplPoint<long> position;
    TmplRect<int> cell;
    while (cells.GetNextTile(position, cell)) {
        const TmplRect<int> r = resampleCell(cell, rect, destination->GetImageRect());
        if (r.IsEmpty())
            continue;
        GeoRect map;
        if (destination->BitmapToProj(r, map) != pxs::ePxsOk)
            continue;
        sourceWindow.SetRect(map, true);
        destinationWindow.SetRect(map, true);
        if (resampleIsPointGrid(*this, *destination))
            SImageSupport::DwSample2PreserveMax32F(const_cast<IplImage*>(sourceWindow.GetImage()),
                                                   const_cast<IplImage*>(destinationWindow.GetImage()), nullptr);
        else
            resampleDownArea(sourceWindow.GetImage(), destinationWindow.GetImage());
        if (CGeoPixImage* image = destinationWindow.GetGeoImage())
            image->CopyByPixel(destination, nullptr, pxs::eInterNearest, 1.0, nullptr, nullptr, nullptr);
    }
    return pxs::ePxsOk;
}
