// The reprojecting remap copy: the destination walked block by block, float
// maps of source positions per block, and only the source cells a block
// reads, each with a rim for the interpolation kernel.
#include <MapImage/GeoImgBuffer.h>
#include <MapImage/GeoPixImage.h>

#include "RemapInterpolation.h"

#include <PixStore/ImageSupport.h>
#include <PixStore/ImageTilizer.h>
#include <PixStore/IppImage.h>

#include <algorithm>
#include <cfloat>
#include <chrono>
#include <cmath>
#include <new>
#include <vector>

namespace {

// Marks a map cell without a source position. It is tested by exact equality, so it has to be
// stored unchanged and never shifted.
constexpr float kRemapNoSource = FLT_MAX;  // 3.4028235e38
// Distance in pixels by which a position may miss the first or last source pixel and still be
// moved onto it.
constexpr double kRemapSnap = 0.2;
// The rim is added around each source tile and the interior is how far positions must stay inside
// the enlarged cell. A tile over columns 256 to 512 is read as 252 to 516 and serves positions 254
// to 513; its right neighbour serves 510 to 769. The overlap leaves no gap between tiles, and the
// kernel has two pixels on each side.
constexpr int kRemapRim = 4;
constexpr int kRemapInterior = 2;
// Positions per band of a wide single-tile block (a 256-pixel tile's worth).
constexpr int kRemapBandPoints = 65536;

// True for bounds that received no position, but also when each position is exactly (0, 0).
// Callers that must tell the two apart look at the valid rectangle as well.
bool remapSameCorner(const TmplRect<double>& r) { return r.x0 == 0 && r.y0 == 0 && r.x1 == 0 && r.y1 == 0; }

}  // namespace

// Writes the source position of each target pixel in rect into the two float maps. The offset (dx,
// dy) goes into the maps only; bounds stays in absolute source pixels. outRect counts map cells
// from the corner of rect. When no pixel has a position, bounds is left as it came, so the caller
// must reset it.
pxs::EPxsError CGeoPixImage::CalcRemapTransform(const CGeoPixImage* source, const CGeoPixImage* target,
                                                const TmplRect<int>& rect, IplImage* xMap, IplImage* yMap,
                                                TmplRect<double>& bounds, TmplRect<int>* outRect,
                                                TmplPoint<double>* points, double dx, double dy)
{
    const int w = rect.GetWidth(), h = rect.GetHeight();
    if (!source || !target || !xMap || !yMap || w <= 0 || h <= 0) {
        if (outRect)
            *outRect = TmplRect<int>();
        return pxs::ePxsOk;
    }
    std::vector<TmplPoint<double>> own;
    // A caller's buffer must hold at least w * h points. Without one, a buffer is made for this
    // call.
    if (!points) {
        own.resize(static_cast<std::size_t>(w) * h);
        points = own.data();
    }
    const int ry0 = std::min(rect.y0, rect.y1);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            points[static_cast<std::size_t>(j) * w + i] = TmplPoint<double>(rect.x0 + i, ry0 + j);
    // Points the transforms cannot convert come back without a finite value.
    double* xy = &points[0].x;
    // Converts in place with a stride of two doubles, which relies on x and y lying next to each
    // other in the point type. The result is not checked, because failed points are recognised one
    // by one below.
    target->PixelToPixel(source, w * h, xy, xy + 1, 2);

    const TmplRect<int>& s = source->GetImageRect();
    // The limits are the first and last pixel positions, not the edges of the rectangle: a source
    // of columns 0 to 100 has limits 0 and 99.
    const double sx0 = s.x0, sy0 = std::min(s.y0, s.y1);
    const double sx1 = s.x1 - 1, sy1 = std::max(s.y0, s.y1) - 1;
    bool first = true;
    int c0 = 0, c1 = 0, r0 = 0, r1 = 0;
    for (int j = 0; j < h; ++j) {
        // widthStep counts bytes, so the row address is formed on the char pointer before the cast
        // to float.
        float* xr = reinterpret_cast<float*>(xMap->imageData + static_cast<std::size_t>(j) * xMap->widthStep);
        float* yr = reinterpret_cast<float*>(yMap->imageData + static_cast<std::size_t>(j) * yMap->widthStep);
        for (int i = 0; i < w; ++i) {
            double x = points[static_cast<std::size_t>(j) * w + i].x;
            double y = points[static_cast<std::size_t>(j) * w + i].y;
            if (!std::isfinite(x) || !std::isfinite(y)) {
                xr[i] = yr[i] = kRemapNoSource;
                continue;
            }
            // For a source of 100 columns, -0.15 becomes 0 and 99.1 becomes 99, so rounding in the
            // projection does not lose the border pixels. A position at 99.3 is left alone and
            // falls to the limits applied later.
            if (x > sx0 - kRemapSnap && x < sx0)
                x = sx0;
            else if (x > sx1 && x < sx1 + kRemapSnap)
                x = sx1;
            if (y > sy0 - kRemapSnap && y < sy0)
                y = sy0;
            else if (y > sy1 && y < sy1 + kRemapSnap)
                y = sy1;
            // The offset is added in double precision before narrowing. Near 1000000 a float
            // resolves only 1/16 of a pixel, while a position relative to its block stays small
            // and keeps its fraction.
            xr[i] = static_cast<float>(x + dx);
            yr[i] = static_cast<float>(y + dy);
            if (first) {
                // The first position sets the bounds instead of widening them, since the caller's
                // values may be stale or zero.
                bounds = TmplRect<double>(x, y, x, y);
                c0 = c1 = i;
                r0 = r1 = j;
                first = false;
            } else {
                bounds.x0 = std::min(bounds.x0, x);
                bounds.y0 = std::min(bounds.y0, y);
                bounds.x1 = std::max(bounds.x1, x);
                bounds.y1 = std::max(bounds.y1, y);
                c0 = std::min(c0, i);
                c1 = std::max(c1, i);
                r0 = std::min(r0, j);
                r1 = std::max(r1, j);
            }
        }
    }
    // The right and bottom ends are exclusive: positions in columns 3 to 7 give 3 to 8.
    if (outRect)
        *outRect = first ? TmplRect<int>() : TmplRect<int>(c0, r0, c1 + 1, r1 + 1);
    return pxs::ePxsOk;
}

namespace {

// The maps moved by the offset, positions outside the limits dropped; the
// cells that kept a position are bounded by kept (empty when none). True
// when any input cell holds a position. With scan only the map cells in it
// are read and written.
bool remapShiftMaps(const IplImage* xIn, const IplImage* yIn, const TmplPoint<double>& offset, IplImage* xOut,
                    IplImage* yOut, const TmplRect<double>* limits, TmplRect<int>& kept,
                    const TmplRect<int>* scan = nullptr)
{
    bool any = false, first = true;
    kept = TmplRect<int>();
    // Output cells outside the scanned area keep whatever they held, so later steps must read
    // within kept.
    const TmplRect<int> area = scan ? *scan : TmplRect<int>(0, 0, xIn->width, xIn->height);
    for (int j = area.y0; j < area.y1; ++j) {
        const auto* xr = reinterpret_cast<const float*>(xIn->imageData + static_cast<std::size_t>(j) * xIn->widthStep);
        const auto* yr = reinterpret_cast<const float*>(yIn->imageData + static_cast<std::size_t>(j) * yIn->widthStep);
        auto* xo = reinterpret_cast<float*>(xOut->imageData + static_cast<std::size_t>(j) * xOut->widthStep);
        auto* yo = reinterpret_cast<float*>(yOut->imageData + static_cast<std::size_t>(j) * yOut->widthStep);
        for (int i = area.x0; i < area.x1; ++i) {
            if (xr[i] == kRemapNoSource || yr[i] == kRemapNoSource) {
                xo[i] = yo[i] = kRemapNoSource;
                continue;
            }
            any = true;
            // The limits are tested on the narrowed value, the same one the remap primitive will
            // read, so rounding cannot carry a position past them afterwards.
            const float x = static_cast<float>(xr[i] + offset.x);
            const float y = static_cast<float>(yr[i] + offset.y);
            // Both ends are inclusive, and the negated form also drops NaN: limits of 0 and 99
            // keep 99.0 and drop 99.01.
            if (limits && !(x >= limits->x0 && x <= limits->x1 && y >= limits->y0 && y <= limits->y1)) {
                xo[i] = yo[i] = kRemapNoSource;
                continue;
            }
            xo[i] = x;
            yo[i] = y;
            if (first) {
                kept = TmplRect<int>(i, j, i + 1, j + 1);
                first = false;
            } else {
                // Columns can widen to either side, but rows are walked in rising order, so the
                // top stays as first set and the bottom is the current row.
                kept.x0 = std::min(kept.x0, i);
                kept.x1 = std::max(kept.x1, i + 1);
                kept.y1 = j + 1;
            }
        }
    }
    return any;
}

}  // namespace

// Returns whether the input held a position at all, so the answer is true even when the limits
// dropped each of them. A missing map gives false. Each cell is read before it is written, so
// input and output may be the same maps.
bool CGeoPixImage::OffsetTransformImage(const IplImage* xIn, const IplImage* yIn, const TmplPoint<double>& offset,
                                        IplImage* xOut, IplImage* yOut, const TmplRect<double>* limits)
{
    if (!xIn || !yIn || !xOut || !yOut)
        return false;
    TmplRect<int> kept;
    return remapShiftMaps(xIn, yIn, offset, xOut, yOut, limits, kept);
}

namespace {

// A float map of w x h cells with an OpenCV header over it. Its cells are
// whatever they were: every user writes the cells it reads first.
struct RemapMap {
    std::vector<float> cells;
    IplImage header{};

    void Bind(int w, int h)
    {
        // Grown only: blocks differ a little in size, and filling a grown
        // vector is wasted work.
        if (cells.size() < static_cast<std::size_t>(w) * h)
            cells.resize(static_cast<std::size_t>(w) * h);
        // The header points into the vector, so it is rebuilt on each call: growing may have moved
        // the cells. For the same reason a copied RemapMap would still point at the original's
        // cells.
        header = IplImage{};
        header.nSize = sizeof(IplImage);
        header.nChannels = 1;
        header.depth = IPL_DEPTH_32F;
        header.width = w;
        header.height = h;
        // Rows are packed without padding, so a map 264 cells wide has a step of 1056 bytes.
        header.widthStep = w * static_cast<int>(sizeof(float));
        header.imageSize = header.widthStep * h;
        header.imageData = reinterpret_cast<char*>(cells.data());
    }
    char* Data() { return header.imageData; }
};

// The remap over the window cells that kept a position only.
IppStatus remapKept(const CPixImage* source, char* src, int srcStride, const TmplPoint<long>& size,
                    const TmplRect<int>& roi, char* dst, int dstStride, const TmplRect<int>& kept, RemapMap& xShift,
                    RemapMap& yShift, int code)
{
    // The map pointers start at the first kept cell, while the destination pointer stays at the
    // window's corner and kept says where to write. In a map 264 cells wide, kept starting at (10,
    // 3) gives 3 * 1056 + 40 = 3208 bytes.
    const std::size_t at = static_cast<std::size_t>(kept.y0) * xShift.header.widthStep + kept.x0 * sizeof(float);
    return IppImageRemap(src, srcStride, source->GetChannelCount(), source->GetDepth(), size, &roi, dst, dstStride,
                         &kept,
                         xShift.Data() + at, xShift.header.widthStep, yShift.Data() + at, yShift.header.widthStep,
                         code);
}

// The source cells a block's maps read, each with its rim (C) and the box
// of map cells whose positions its interior may take: one pass over the
// maps instead of one per cell.
struct RemapCells {
    struct Cell {
        TmplRect<int> C;
        TmplRect<int> box;
        // The box means nothing until this is set; Take then starts it from the first position
        // instead of widening an empty rectangle.
        bool any = false;
    };
    std::vector<Cell> cells;
    std::vector<int> byTile;  // index into cells by tile column and row, -1 for none
    TmplRect<int> tiles;
    int tileW = 1, tileH = 1;

    // Lists the source tiles that meet need and clears the boxes of the previous block. It has to
    // run before Bucket, which looks the cells up through byTile.
    void Collect(const CPixImage& source, const TmplRect<int>& need, const TmplRect<int>& own)
    {
        cells.clear();
        CImageRectizer walk(&source, &need, 0, 0);
        tiles = walk.m_tiles;
        // At least 1, because Take divides by the tile size.
        tileW = std::max(1, static_cast<int>(walk.m_tileWidth));
        tileH = std::max(1, static_cast<int>(walk.m_tileHeight));
        // Tiles that are skipped below keep -1, which Take reads as no cell.
        byTile.assign(static_cast<std::size_t>(std::max(0, tiles.GetWidth())) * std::max(0, tiles.GetHeight()), -1);
        TmplPoint<long> at;
        TmplRect<int> part;
        while (walk.GetNextTile(at, part)) {
            if (part.IsEmpty())
                continue;
            // The rim reaches into the neighbouring tiles but is cut at the source image, so cells
            // at the border are smaller.
            const TmplRect<int> C = TmplRect<int>(part.x0 - kRemapRim, part.y0 - kRemapRim, part.x1 + kRemapRim,
                                                  part.y1 + kRemapRim)
                                        .Intersect(own);
            if (C.GetWidth() <= 0 || C.GetHeight() <= 0)
                continue;
            // The walk numbers tiles over the whole image; the table starts at the first tile of
            // the walked range.
            const long column = at.x - tiles.x0, row = at.y - tiles.y0;
            if (column < 0 || row < 0 || column >= tiles.GetWidth() || row >= tiles.GetHeight())
                continue;
            // The index is stored before the cell is appended, when the current size is the index
            // the new cell will get.
            byTile[static_cast<std::size_t>(row) * tiles.GetWidth() + column] = static_cast<int>(cells.size());
            cells.push_back({C, TmplRect<int>(), false});
        }
    }

    // Widens the boxes of the cells whose interior (a hair wider, the exact
    // test follows per cell) holds the absolute source position (x, y).
    void Take(double x, double y, int i, int j)
    {
        // Rounded down rather than towards zero, so a position of -1 belongs to tile -1 and not to
        // tile 0.
        const int cx = static_cast<int>(std::floor(x / tileW)), cy = static_cast<int>(std::floor(y / tileH));
        // The rim lets a cell serve positions beyond its own tile, so the neighbours are tried
        // too. With 256-pixel tiles, 254.6 lies in tile 0, but tile 1 serves from 254 and takes it
        // as well.
        for (int row = cy - 1; row <= cy + 1; ++row)
            for (int column = cx - 1; column <= cx + 1; ++column) {
                if (column < tiles.x0 || row < tiles.y0 || column >= tiles.x1 || row >= tiles.y1)
                    continue;
                const int k = byTile[static_cast<std::size_t>(row - tiles.y0) * tiles.GetWidth() + (column - tiles.x0)];
                if (k < 0)
                    continue;
                Cell& c = cells[static_cast<std::size_t>(k)];
                constexpr double hair = 0.01;
                // The same limits as the exact test in DoCopyRemap, in absolute pixels and widened
                // by 0.01. Positions here are rebuilt from floats, and a cell must not miss one
                // that the exact test would keep.
                if (x < c.C.x0 + kRemapInterior - hair || x > c.C.x1 - 1 - kRemapInterior + hair ||
                    y < c.C.y0 + kRemapInterior - hair || y > c.C.y1 - 1 - kRemapInterior + hair)
                    continue;
                if (!c.any) {
                    c.box = TmplRect<int>(i, j, i + 1, j + 1);
                    c.any = true;
                } else {
                    c.box.x0 = std::min(c.box.x0, i);
                    c.box.y0 = std::min(c.box.y0, j);
                    c.box.x1 = std::max(c.box.x1, i + 1);
                    c.box.y1 = std::max(c.box.y1, j + 1);
                }
            }
    }

    // One pass over the maps, whose positions are relative to (ox, oy).
    void Bucket(const IplImage* xMap, const IplImage* yMap, double ox, double oy)
    {
        // Each cell with a position is handed to Take once, with the block's offset added back to
        // make it absolute again.
        for (int j = 0; j < xMap->height; ++j) {
            const auto* xr = reinterpret_cast<const float*>(xMap->imageData + static_cast<std::size_t>(j) * xMap->widthStep);
            const auto* yr = reinterpret_cast<const float*>(yMap->imageData + static_cast<std::size_t>(j) * yMap->widthStep);
            for (int i = 0; i < xMap->width; ++i)
                if (xr[i] != kRemapNoSource && yr[i] != kRemapNoSource)
                    Take(xr[i] + ox, yr[i] + oy, i, j);
        }
    }
};

// Frees a support image on every way out.
struct RemapSupport {
    CPixImage* image = nullptr;
    ~RemapSupport() { SImageSupport::DestroySupportImage(image); }
};

}  // namespace

// Each destination block gets a window on the destination's grid. The maps give a source position
// for each window pixel, the primitive draws the window from the source, and the window is copied
// back. Buffers are kept from block to block. outRect receives the box around the positions found,
// which can be larger than the pixels drawn, since positions outside the source count too.
pxs::EPxsError CGeoPixImage::DoCopyRemap(CGeoPixImage* destination, const TmplRect<int>* rect,
                                         pxs::EInterpolation interpolation, const CGeoPixImage* /*companionSource*/,
                                         CGeoPixImage* /*companionDestination*/, TmplRect<int>* outRect,
                                         pxs::ProgressCallback progress) const
{
    if (!destination)
        return pxs::ePxsOk;
    const TmplRect<int> region = rect ? *rect : destination->GetImageRect();
    // The product is formed in 64 bits, since the area of a large region can exceed an int.
    if (static_cast<long long>(region.GetWidth()) * region.GetHeight() <= 0)
        return pxs::ePxsOk;

    // The first failed source read or remap primitive, told once every
    // other block is drawn; conversions that fail only skip their block.
    pxs::EPxsError firstError = pxs::ePxsOk;
    bool anyWritten = false;
    TmplRect<int> written;
    try {
        const int tileW = destination->GetTileWidth() > 0 ? destination->GetTileWidth() : destination->GetWidth();
        const int tileH = destination->GetTileHeight() > 0 ? destination->GetTileHeight() : destination->GetHeight();
        const int bw = std::min(destination->GetWidth(), tileW);
        const int bh = std::min(destination->GetHeight(), tileH);
        const int code = RemapInterpolationCode(interpolation);

        CGeoImgBuffer window(destination, bw + 8, bh + 8, false);
        window.SetUpdRectAction(CGeoImgBuffer::eUpdCopyFromRef);
        if (!window.GetGeoImage())
            return pxs::ePxsOk;
        RemapMap xMap, yMap, xShift, yShift;
        std::vector<TmplPoint<double>> points;
        RemapSupport cell;
        RemapCells cellList;
        // A source held in one tile is read in place through its row pointer. Any other source is
        // copied cell by cell into a support image.
        const bool singleTile = IsSingleTile();
        if (!singleTile) {
            cell.image = SImageSupport::CreateSupportImage(this, kRemapRim, nullptr);
            if (!cell.image)
                return pxs::ePxsOk;
        }
        const TmplRect<int>& own = GetImageRect();
        auto lastReport = std::chrono::steady_clock::now();

        CImageRectizer blocks(destination, &region, 0, 0);
        TmplPoint<long> position;
        TmplRect<int> block;
        while (blocks.GetNextTile(position, block)) {
            if (block.IsEmpty())
                continue;
            GeoRect blockMap;
            if (destination->BitmapToProj(block, blockMap) != pxs::ePxsOk)
                continue;
            GeoRect inSource = blockMap;
            // This is only a shortcut for blocks that miss the source. If the conversion fails,
            // the block goes on and its pixels are judged one by one.
            if (destination->ProjToProj(this, inSource) == pxs::ePxsOk) {
                const GeoRect& b = m_bounds;
                const bool overlap = std::max(inSource.x0, b.x0) < std::min(inSource.x1, b.x1) &&
                                     std::max(inSource.y0, b.y0) < std::min(inSource.y1, b.y1);
                if (!overlap)
                    continue;
            }
            if (window.SetRect(blockMap, true) != CGeoImgBuffer::eNoError)
                continue;
            CGeoPixImage* windowImage = window.GetGeoImage();
            const TmplRect<int> windowRect = windowImage->GetImageRect();
            const int ww = windowRect.GetWidth(), wh = windowRect.GetHeight();
            if (ww <= 0 || wh <= 0)
                continue;
            // The block in source pixels. Its corner is the origin of the maps for a tiled source,
            // which keeps the stored floats small.
            TmplRect<double> P;
            if (destination->PixelToPixel(this, block, P) != pxs::ePxsOk)
                continue;
            // A single-tile source takes absolute positions straight away: the
            // float round trip through P could move a snapped edge position
            // off the source.
            const double ox = singleTile ? -own.x0 : -P.x0;
            const double oy = singleTile ? -std::min(own.y0, own.y1) : -P.y0;
            const int windowTop = std::min(windowRect.y0, windowRect.y1);
            int windowStride = 0;
            SImageSupport::GetImageBufferSize(windowImage, &windowStride);
            char* windowData = SImageSupport::GetImageBufferPtr(windowImage);
            IppStatus status = 0;

            // The maps of window rows [first, first + rows), bound to them.
            auto mapRows = [&](int first, int rows, TmplRect<double>& bounds, TmplRect<int>& valid) {
                // Grown only, like the maps. CalcRemapTransform fills the first ww * rows points
                // before it reads them.
                if (points.size() < static_cast<std::size_t>(ww) * rows)
                    points.resize(static_cast<std::size_t>(ww) * rows);
                xMap.Bind(ww, rows);
                yMap.Bind(ww, rows);
                xShift.Bind(ww, rows);
                yShift.Bind(ww, rows);
                // Has to be cleared for each band, because CalcRemapTransform leaves bounds alone
                // when it finds no position, and remapSameCorner relies on the zeros.
                bounds = TmplRect<double>();
                CalcRemapTransform(this, windowImage,
                                   TmplRect<int>(windowRect.x0, windowTop + first, windowRect.x1, windowTop + first + rows),
                                   &xMap.header, &yMap.header, bounds, &valid, points.data(), ox, oy);
            };
            // A single-tile source: absolute source positions, the primitive
            // taking none outside the source's pixels, into those window rows.
            auto remapSingle = [&](int first) {
                // The last usable position is the last pixel, so a source 100 wide takes 0 to 99
                // inclusive.
                const TmplRect<double> limits(0, 0, own.GetWidth() - 1, own.GetHeight() - 1);
                TmplRect<int> kept;
                // The maps already count from the source's first pixel, so the shift is zero. The
                // pass is made for the limits and for kept.
                if (remapShiftMaps(&xMap.header, &yMap.header, TmplPoint<double>(0, 0), &xShift.header,
                                   &yShift.header, &limits, kept) &&
                    !kept.IsEmpty()) {
                    int stride = 0;
                    char* data = GetRowDataPtr(&stride);
                    const TmplPoint<long> size(own.GetWidth(), own.GetHeight());
                    const TmplRect<int> roi(0, 0, own.GetWidth(), own.GetHeight());
                    // The maps and kept count rows from the top of the band, so the window pointer
                    // is moved down by the band's first row.
                    const IppStatus bandStatus =
                        remapKept(this, data, stride, size, roi, windowData + static_cast<std::ptrdiff_t>(first) * windowStride,
                                  windowStride, kept, xShift, yShift, code);
                    // A failure outranks the primitive's notice (1).
                    if (bandStatus != 0 && (status == 0 || status == 1))
                        status = bandStatus;
                }
            };

            // For a banded block valid is joined over the bands, but bounds keeps the value of the
            // first one. That is enough because bounds is read later only for tiled sources, which
            // are never banded.
            TmplRect<double> bounds;
            TmplRect<int> valid;
            // A wide single-tile block goes in bands of rows: every position,
            // and so every pixel, is its own whatever the band, and the maps
            // stay small enough to be reused from cache instead of asking for
            // fresh pages per block. A band whose only positions are exactly
            // (0, 0) would be skipped where the whole block is not: that
            // block is redone whole. Super-sampling takes its footprint from
            // the neighbouring positions, so its blocks stay whole.
            const int bandRows = std::max(1, kRemapBandPoints / ww);
            // A window 2048 wide gets bands of 65536 / 2048 = 32 rows. Above 65536 columns the
            // division gives 0, and the minimum of 1 keeps the band loop advancing.
            bool banded = singleTile && interpolation != pxs::eInterSuper && wh > bandRows;
            if (banded) {
                bool anyBand = false;
                for (int first = 0; first < wh && banded; first += bandRows) {
                    // The last band takes what is left: 100 rows in bands of 32 go as 32, 32, 32
                    // and 4.
                    const int rows = std::min(bandRows, wh - first);
                    TmplRect<double> bandBounds;
                    TmplRect<int> bandValid;
                    mapRows(first, rows, bandBounds, bandValid);
                    if (remapSameCorner(bandBounds)) {
                        // No valid cell means that the band is empty and the loop goes on. Valid
                        // cells with zero bounds all sit at (0, 0), so banding is given up, which
                        // ends the loop and has the block redone below.
                        banded = bandValid.IsEmpty();
                        continue;
                    }
                    // Band rows become window rows, so that the bands can be joined.
                    const TmplRect<int> rowsValid(bandValid.x0, bandValid.y0 + first, bandValid.x1, bandValid.y1 + first);
                    if (!anyBand) {
                        valid = rowsValid;
                        bounds = bandBounds;
                        anyBand = true;
                    } else {
                        valid.x0 = std::min(valid.x0, rowsValid.x0);
                        valid.y0 = std::min(valid.y0, rowsValid.y0);
                        valid.x1 = std::max(valid.x1, rowsValid.x1);
                        valid.y1 = std::max(valid.y1, rowsValid.y1);
                    }
                    remapSingle(first);
                }
                // No band found a position, so the block is left before it can widen the written
                // box.
                if (banded && !anyBand)
                    continue;
            }
            // Reached by blocks that were never banded and by those that gave it up; the maps then
            // cover the whole window.
            if (!banded) {
                mapRows(0, wh, bounds, valid);
                if (remapSameCorner(bounds))
                    continue;
            }

            // Written pixels in destination coordinates: the window's corner
            // is where the block map rectangle put it.
            TmplRect<int> windowInDestination;
            if (windowImage->PixelToPixel(destination, windowRect, windowInDestination) != pxs::ePxsOk)
                windowInDestination = block;
            // The valid cells count from the window's corner. With that corner at (252, 508),
            // valid columns 3 to 260 become 255 to 512.
            const TmplRect<int> moved(valid.x0 + windowInDestination.x0, valid.y0 + windowInDestination.y0,
                                      valid.x1 + windowInDestination.x0, valid.y1 + windowInDestination.y0);
            if (!anyWritten) {
                written = moved;
                anyWritten = true;
            } else {
                written.x0 = std::min(written.x0, moved.x0);
                written.y0 = std::min(written.y0, moved.y0);
                written.x1 = std::max(written.x1, moved.x1);
                written.y1 = std::max(written.y1, moved.y1);
            }

            if (singleTile) {
                if (!banded)
                    remapSingle(0);
            } else {
                // The last position is cut to its pixel and 1 added for the exclusive end:
                // positions from 300.7 to 510.2 need pixels 300 to 511. The kernel's extra pixels
                // come from the rim.
                const TmplRect<int> need(static_cast<int>(bounds.x0), static_cast<int>(bounds.y0),
                                         static_cast<int>(bounds.x1) + 1, static_cast<int>(bounds.y1) + 1);
                cellList.Collect(*this, need, own);
                // The maps are relative to P, so its corner is passed to turn them back into
                // absolute positions.
                cellList.Bucket(&xMap.header, &yMap.header, P.x0, P.y0);
                for (const RemapCells::Cell& sourceCell : cellList.cells) {
                    // Positions that every cell's interior rule drops read nothing.
                    if (!sourceCell.any)
                        continue;
                    const TmplRect<int>& C = sourceCell.C;
                    const int w = C.GetWidth(), h = C.GetHeight();
                    // Counted from the cell's own corner: a cell 264 wide takes positions 2 to
                    // 261.
                    const TmplRect<double> limits(kRemapInterior, kRemapInterior, w - 1 - kRemapInterior,
                                                  h - 1 - kRemapInterior);
                    TmplRect<int> kept;
                    // Moves positions from the block's origin to the cell's. With P at 300 and the
                    // cell at 252, a stored 10.5 becomes 58.5. Only the box found by Bucket is
                    // scanned, so a block over many cells does not walk its full maps for each.
                    remapShiftMaps(&xMap.header, &yMap.header, TmplPoint<double>(P.x0 - C.x0, P.y0 - C.y0),
                                   &xShift.header, &yShift.header, &limits, kept, &sourceCell.box);
                    // The box was gathered with slightly wider limits, so the exact test can still
                    // leave nothing.
                    if (kept.IsEmpty())
                        continue;
                    int stride = 0;
                    // One support image serves all cells, so its size and stride are set anew
                    // before each read.
                    if (SImageSupport::ResizeSupportImage(cell.image, w, h, &stride) != pxs::ePxsOk)
                        continue;
                    const TmplPoint<long> origin(0, 0);
                    const pxs::EPxsError read = Copy(&C, cell.image, &origin, nullptr);
                    // A failed read loses this cell only. The first error is kept for the return
                    // value and the other cells are still drawn.
                    if (read != pxs::ePxsOk) {
                        if (firstError == pxs::ePxsOk)
                            firstError = read;
                        continue;
                    }
                    const TmplPoint<long> size(w, h);
                    const TmplRect<int> roi(0, 0, w, h);
                    const IppStatus cellStatus = remapKept(this, SImageSupport::GetImageBufferPtr(cell.image), stride, size,
                                                           roi, windowData, windowStride, kept, xShift, yShift, code);
                    if (cellStatus != 0 && status == 0)
                        status = cellStatus;
                }
            }
            // An earlier error is not replaced, and the window is copied back even after a
            // failure, with whatever was drawn.
            if (status != 0 && status != 1 && firstError == pxs::ePxsOk)
                firstError = pxs::ePxsPrimitiveFailed;

            // The whole window goes back, including pixels the remap did not touch, which is why
            // it was set to copy from its reference. A tolerance of 1.0 accepts any fractional
            // shift, so on an equal grid this is a plain offset copy.
            windowImage->CopyByPixel(destination, nullptr, pxs::eInterNearest, 1.0, nullptr, nullptr, nullptr);

            if (progress) {
                const auto now = std::chrono::steady_clock::now();
                // Reports are at least half a second apart, so many small blocks do not flood the
                // callback.
                if (now - lastReport > std::chrono::milliseconds(500)) {
                    lastReport = now;
                    const long columns = blocks.m_tiles.x1 - blocks.m_tiles.x0;
                    const long rows = blocks.m_tiles.y1 - blocks.m_tiles.y0;
                    // Counts the tiles before the current one, row by row. In a walk of 4 columns
                    // and 3 rows, column 1 of row 2 gives 2 * 4 + 1 = 9 of 12, or 75 percent.
                    const double done = static_cast<double>((position.y - blocks.m_tiles.y0) * columns +
                                                            (position.x - blocks.m_tiles.x0));
                    progress(nullptr, done * 100.0 / static_cast<double>(columns * rows));
                }
            }
        }
    } catch (const std::bad_alloc&) {
        // Running out of memory ends the walk, but an earlier error is still the one returned.
        // Blocks already copied stay in the destination.
        if (firstError == pxs::ePxsOk)
            firstError = pxs::ePxsNoMemory;
    }
    if (outRect)
        *outRect = anyWritten ? written : TmplRect<int>();
    // The closing call passes 0.0, not 100, and is made after a failed copy too.
    if (progress)
        progress(nullptr, 0.0);
    return firstError;
}
