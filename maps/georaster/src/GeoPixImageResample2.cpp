// Resampling by two between float images of one projection, cell by cell
// through drawing windows placed over the same map rectangle.
#include <MapImage/GeoImgBuffer.h>
#include <MapImage/GeoPixImage.h>

#include <Mercaton/Projection.h>
#include <PixStore/ImageSupport.h>
#include <PixStore/ImageTilizer.h>

#include <algorithm>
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

    CImageRectizer cells(this, &rect, resampleCellSide(GetTileWidth()), resampleCellSide(GetTileHeight()));
    TmplPoint<long> position;
    TmplRect<int> cell;
    while (cells.GetNextTile(position, cell)) {
        const TmplRect<int> r = resampleCell(cell, rect, GetImageRect());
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
        SImageSupport::UpSample2Bilinear32F(const_cast<IplImage*>(sourceWindow.GetImage()),
                                            const_cast<IplImage*>(destinationWindow.GetImage()),
                                            maskWindow ? const_cast<IplImage*>(maskWindow->GetImage()) : nullptr);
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
        SImageSupport::DwSample2PreserveMax32F(const_cast<IplImage*>(sourceWindow.GetImage()),
                                               const_cast<IplImage*>(destinationWindow.GetImage()), nullptr);
        if (CGeoPixImage* image = destinationWindow.GetGeoImage())
            image->CopyByPixel(destination, nullptr, pxs::eInterNearest, 1.0, nullptr, nullptr, nullptr);
    }
    return pxs::ePxsOk;
}
