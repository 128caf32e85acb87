#include <PixStore/ImageSupport.h>

#include <PixStore/ImageTilizer.h>
#include <PixStore/PixImage.h>
#include <PixStore/TileBuffer.h>

#include "ToolkitTiles.h"

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#include <immintrin.h>
#define GPR_COPY_AVX2 1
#endif

#include <cstdint>
#include <cstring>

namespace {

#ifdef GPR_COPY_AVX2
__attribute__((target("avx2"))) void imageCopyAvx2(char* to, const char* from, std::size_t bytes)
{
    // Tile buffers start 16 bytes past a 32-byte boundary: every other
    // 32-byte store would split a cache line. The first 32 bytes go
    // unaligned, the rest from the destination's next boundary on.
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(to), _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from)));
    std::size_t i = 32 - (reinterpret_cast<std::uintptr_t>(to) & 31);
    for (; i + 128 <= bytes; i += 128) {
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + i));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + i + 32));
        const __m256i c = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + i + 64));
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + i + 96));
        _mm256_store_si256(reinterpret_cast<__m256i*>(to + i), a);
        _mm256_store_si256(reinterpret_cast<__m256i*>(to + i + 32), b);
        _mm256_store_si256(reinterpret_cast<__m256i*>(to + i + 64), c);
        _mm256_store_si256(reinterpret_cast<__m256i*>(to + i + 96), d);
    }
    std::memcpy(to + i, from + i, bytes - i);
}

bool imageCopyHaveAvx2()
{
    static const bool have = __builtin_cpu_supports("avx2");
    return have;
}
#endif

// A run of bytes. From a kilobyte on, the C library's copy takes its
// string-move path, measured two to three times slower than vector moves on
// the machines this runs on; shorter runs are its own vector moves.
void imageCopyRow(char* to, const char* from, std::size_t bytes)
{
#ifdef GPR_COPY_AVX2
    if (bytes >= 1024 && imageCopyHaveAvx2()) {
        imageCopyAvx2(to, from, bytes);
        return;
    }
#endif
    std::memcpy(to, from, bytes);
}

// The source tile holding all of from when it lies inside the image and
// inside one tile (the usual case when both images share a tile grid).
bool imageCopyOneTile(const CPixImage* src, const TmplRect<int>& from, int tw, int th, TmplPoint<long>& tile)
{
    const TmplRect<int>& image = src->GetImageRect();
    if (from.x0 >= from.x1 || from.y0 >= from.y1 || from.x0 < image.x0 || from.y0 < image.y0 ||
        from.x1 > image.x1 || from.y1 > image.y1)
        return false;
    const int column = toolkit::FloorDiv(from.x0, tw);
    const int row = toolkit::FloorDiv(from.y0, th);
    if (from.x1 > (column + 1) * tw || from.y1 > (row + 1) * th)
        return false;
    tile = TmplPoint<long>(column, row);
    return true;
}

// The part r of one source tile into the destination, where at holds
// source pixel (from.x0, from.y0).
pxs::EPxsError imageCopyTile(const CPixImage* src, TmplPoint<long>& tile, const TmplRect<int>& r,
                             const TmplRect<int>& from, char* at, int stride)
{
    const int pixel = src->GetPixelByteSize();
    toolkit::TileHold hold;
    const pxs::EPxsError error = hold.Take(src, tile, eGetTileRead);
    if (error != pxs::ePxsOk)
        return error;
    const CTileBuffer* buffer = hold.Buffer();
    const char* in =
        toolkit::PixelAt(buffer->GetData(), buffer->GetStride(), r.x0 - hold.OriginX(), r.y0 - hold.OriginY(), pixel);
    char* out = toolkit::PixelAt(at, stride, r.x0 - from.x0, r.y0 - from.y0, pixel);
    const std::size_t bytes = static_cast<std::size_t>(r.GetWidth()) * pixel;
    if (static_cast<std::size_t>(buffer->GetStride()) == bytes && static_cast<std::size_t>(stride) == bytes) {
        // Whole rows on both sides: one run.
        imageCopyRow(out, in, bytes * static_cast<std::size_t>(r.GetHeight()));
    } else {
        for (int y = r.y0; y < r.y1; ++y) {
            imageCopyRow(out, in, bytes);
            in += buffer->GetStride();
            out += stride;
        }
    }
    return pxs::ePxsOk;
}

// The source pixels of one destination tile's part, read tile by tile into
// it as the buffer read does (same layout, no interval).
pxs::EPxsError imageCopyTiles(const CPixImage* src, const TmplRect<int>& from, char* at, int stride)
{
    const int tw = src->GetTileWidth();
    const int th = src->GetTileHeight();
    if (tw <= 0 || th <= 0)
        return pxs::ePxsNotInitialised;
    TmplPoint<long> tile;
    if (imageCopyOneTile(src, from, tw, th, tile))
        return imageCopyTile(src, tile, from, from, at, stride);
    CImageTilizer tiles(src, &from);
    TmplRect<int> r;
    while (tiles.GetNextTile(tile, r)) {
        const pxs::EPxsError error = imageCopyTile(src, tile, r, from, at, stride);
        if (error != pxs::ePxsOk)
            return error;
    }
    return pxs::ePxsOk;
}

}  // namespace

pxs::EPxsError SImageSupport::ImageCopy(const CPixImage* src, const TmplRect<int>* srcRect, CPixImage* dst,
                                        const TmplPoint<long>* dstPos, void* low, void* high,
                                        pxs::ProgressCallback progress)
{
    if (!src || !dst)
        return pxs::ePxsBadParameter;
    const TmplRect<int> s = srcRect ? *srcRect : src->GetImageRect();
    const long px = dstPos ? dstPos->x : dst->GetImageRect().x0;
    const long py = dstPos ? dstPos->y : dst->GetImageRect().y0;
    const int dx = static_cast<int>(px - s.x0);
    const int dy = static_cast<int>(py - s.y0);
    TmplRect<int> region = s;
    region.x0 += dx;
    region.x1 += dx;
    region.y0 += dy;
    region.y1 += dy;

    CImageTilizer tiles(nullptr, nullptr);
    if (!tiles.Init(dst, &region))
        return pxs::ePxsNoTileIteration;
    const int pixel = dst->GetPixelByteSize();
    const bool sameLayout = !low && !high && src->GetChannelNum() == dst->GetChannelNum() &&
                            src->GetDepth() == dst->GetDepth() && src->GetPixelByteSize() == pixel;
    TmplPoint<long> tile;
    TmplRect<int> r;
    while (tiles.GetNextTile(tile, r)) {
        if (dst->HasSomethingEnabled(r)) {
            toolkit::TileHold hold;
            pxs::EPxsError error = hold.Take(dst, tile, eGetTileWrite);
            if (error != pxs::ePxsOk)
                return error;
            CTileBuffer* buffer = hold.Buffer();
            const TmplRect<int> from(r.x0 - dx, r.y0 - dy, r.x1 - dx, r.y1 - dy);
            char* at = toolkit::PixelAt(buffer->GetData(), buffer->GetStride(), r.x0 - hold.OriginX(),
                                        r.y0 - hold.OriginY(), pixel);
            error = sameLayout ? imageCopyTiles(src, from, at, buffer->GetStride())
                               : ImageDataConvertExchange(src, &from, at, buffer->GetStride(), dst->GetChannelNum(),
                                                          dst->GetDepth(), eDataRead, low, high, nullptr);
            hold.Release();
            if (error != pxs::ePxsOk)
                return error;
        }
        if (progress && !progress("Copying...", tiles.GetProgress()))
            return pxs::ePxsCancelled;
    }
    return pxs::ePxsOk;
}
