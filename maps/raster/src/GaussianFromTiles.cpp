#include "GaussianFromTiles.h"

#include "ToolkitTiles.h"

#include <PixStore/PixImage.h>

#include <algorithm>
#include <cstring>

namespace {

// Bytes of a row-pass group: the vector passes run 32 at a time.
constexpr int kGroup = 32;

int gridRest(int a, int b) { return a - toolkit::FloorDiv(a, b) * b; }

// Stitch rows: kLead spare bytes in front (the halo copies reach back a
// group less the halo), then the halo, two groups and one more group's room,
// so that every copy into them has a fixed size.
constexpr int kLead = kGroup;
constexpr int kStitch = kLead + kGroup + 3 * kGroup;

// A source tile taken for reading, its pixels addressed in image coordinates.
class HeldRows {
public:
    HeldRows(const CPixImage* image, TmplPoint<long> tile, int pixel) : m_pixel(pixel)
    {
        m_error = m_hold.Take(image, tile, eGetTileRead);
        if (m_error == pxs::ePxsOk) {
            const CTileBuffer* buffer = m_hold.Buffer();
            m_data = buffer->GetData();
            m_stride = buffer->GetStride();
            m_x0 = m_hold.OriginX();
            m_y0 = m_hold.OriginY();
        }
    }
    pxs::EPxsError Error() const { return m_error; }
    int Stride() const { return m_stride; }
    const std::uint8_t* At(int x, int y) const
    {
        return reinterpret_cast<const std::uint8_t*>(toolkit::PixelAt(m_data, m_stride, x - m_x0, y - m_y0, m_pixel));
    }

private:
    toolkit::TileHold m_hold;
    pxs::EPxsError m_error = pxs::ePxsOk;
    char* m_data = nullptr;
    int m_stride = 0;
    int m_x0 = 0;
    int m_y0 = 0;
    int m_pixel = 1;
};

// fn(trow, y0, n) for each row of tiles that rows ya .. yb - 1 cross, with
// its share of them, rows y0 .. y0 + n - 1; stops at the first error.
template <class Fn>
pxs::EPxsError forEachTileRow(int ya, int yb, int th, Fn&& fn)
{
    for (int trow = toolkit::FloorDiv(ya, th); trow * th < yb; ++trow) {
        const int y0 = std::max(ya, trow * th);
        const pxs::EPxsError error = fn(trow, y0, std::min(yb, (trow + 1) * th) - y0);
        if (error != pxs::ePxsOk)
            return error;
    }
    return pxs::ePxsOk;
}

}  // namespace

bool CGaussianFromTiles::Fits(const CPixImage* src, const CPixImage* dst, const TmplRect<int>& block, int dx,
                              int dy) const
{
    const int tw = src->GetTileWidth();
    const int th = src->GetTileHeight();
    if (tw <= 0 || th <= 0 || dst->GetTileWidth() != tw || dst->GetTileHeight() != th)
        return false;
    const int r = m_gauss.Radius();
    const int pixel = src->GetPixelByteSize();
    if (r * pixel > kGroup)
        return false;
    if (gridRest(dx, tw) != 0 || gridRest(dy, th) != 0 || gridRest(block.x0, tw) != 0 || gridRest(block.y0, th) != 0)
        return false;
    const TmplRect<int> from(block.x0 - dx, block.y0 - dy, block.x1 - dx, block.y1 - dy);
    const TmplRect<int>& s = src->GetImageRect();
    if (from.x0 >= from.x1 || from.y0 >= from.y1 || from.x0 < s.x0 || from.y0 < s.y0 || from.x1 > s.x1 ||
        from.y1 > s.y1 || from.GetHeight() > th)
        return false;
    // The reach on each side lies wholly inside the image or wholly outside.
    if ((from.x0 != s.x0 && from.x0 - r < s.x0) || (from.y0 != s.y0 && from.y0 - r < s.y0))
        return false;
    if (from.x1 != s.x1 && (gridRest(from.x1, tw) != 0 || from.x1 + r > s.x1))
        return false;
    if (from.y1 != s.y1 && (gridRest(from.y1, th) != 0 || from.y1 + r > s.y1))
        return false;
    // Every part two groups wide at least: one at each end.
    const int last = toolkit::FloorDiv(from.x1 - 1, tw) * tw;
    return std::min(tw, from.GetWidth()) * pixel >= 2 * kGroup && (from.x1 - last) * pixel >= 2 * kGroup;
}

pxs::EPxsError CGaussianFromTiles::Run(const CPixImage* src, CPixImage* dst, const TmplRect<int>& block, int dx,
                                       int dy)
{
    const int tw = src->GetTileWidth();
    const int th = src->GetTileHeight();
    const int r = m_gauss.Radius();
    m_cn = src->GetPixelByteSize();
    m_from = TmplRect<int>(block.x0 - dx, block.y0 - dy, block.x1 - dx, block.y1 - dy);
    const TmplRect<int>& s = src->GetImageRect();
    m_ya = std::max(m_from.y0 - r, s.y0);
    m_yb = std::min(m_from.y1 + r, s.y1);
    const size_t rows = static_cast<size_t>(m_from.GetHeight() + 2 * r);
    const size_t widest = static_cast<size_t>(std::min(tw, m_from.GetWidth()) * m_cn);
    for (Part& part : m_parts) {
        part.sums.resize(rows * widest);
        part.right.resize(rows * kStitch);
    }
    // The left halo of the strip: zero at the image's edge, else the last
    // columns of the tiles before it.
    m_left.assign(rows * kStitch, 0);
    const int halo = r * m_cn;
    if (m_from.x0 > s.x0) {
        const pxs::EPxsError error = forEachTileRow(m_ya, m_yb, th, [&](int trow, int y0, int n) {
            const HeldRows held(src, TmplPoint<long>(toolkit::FloorDiv(m_from.x0, tw) - 1, trow), m_cn);
            for (int y = y0; held.Error() == pxs::ePxsOk && y < y0 + n; ++y)
                std::memcpy(m_left.data() + static_cast<size_t>(y - (m_from.y0 - r)) * kStitch + kLead,
                            held.At(m_from.x0 - r, y), halo);
            return held.Error();
        });
        if (error != pxs::ePxsOk)
            return error;
    }
    // Each part's right halo is the next part's first columns, read with
    // it: a part is finished one part later.
    Part* before = nullptr;
    for (int px0 = m_from.x0, k = 0; px0 < m_from.x1; px0 += tw, ++k) {
        Part& part = m_parts[k & 1];
        part.x0 = px0;
        part.x1 = std::min(px0 + tw, m_from.x1);
        pxs::EPxsError error = RowSums(src, part, before);
        if (error == pxs::ePxsOk && before)
            error = Finish(dst, *before, dx, dy);
        if (error != pxs::ePxsOk)
            return error;
        before = &part;
    }
    // The last part's right halo: zero at the image's edge, else the first
    // columns of the tiles after the strip.
    Part& last = *before;
    const pxs::EPxsError error = forEachTileRow(m_ya, m_yb, th, [&](int trow, int y0, int n) {
        std::uint8_t* right = last.right.data() + static_cast<size_t>(y0 - (m_from.y0 - r)) * kStitch + kLead;
        if (last.x1 >= s.x1) {
            for (int k = 0; k < n; ++k)
                std::memset(right + k * kStitch + kGroup + halo, 0, kGroup);
            return pxs::ePxsOk;
        }
        const HeldRows held(src, TmplPoint<long>(toolkit::FloorDiv(last.x1, tw), trow), m_cn);
        for (int k = 0; held.Error() == pxs::ePxsOk && k < n; ++k)
            std::memcpy(right + k * kStitch + kGroup + halo, held.At(last.x1, y0 + k), kGroup);
        return held.Error();
    });
    return error != pxs::ePxsOk ? error : Finish(dst, last, dx, dy);
}

pxs::EPxsError CGaussianFromTiles::RowSums(const CPixImage* src, Part& part, Part* before)
{
    const int r = m_gauss.Radius();
    const int tw = src->GetTileWidth();
    const int th = src->GetTileHeight();
    const int halo = r * m_cn;
    const int bytes = (part.x1 - part.x0) * m_cn;
    const int sy0 = m_from.y0 - r;
    const size_t rows = static_cast<size_t>(m_from.GetHeight() + 2 * r);
    // Rows outside the image sum to zero.
    std::fill(part.sums.begin(), part.sums.begin() + static_cast<std::ptrdiff_t>(m_ya - sy0) * bytes, 0);
    std::fill(part.sums.begin() + static_cast<std::ptrdiff_t>(m_yb - sy0) * bytes,
              part.sums.begin() + static_cast<std::ptrdiff_t>(rows) * bytes, 0);
    const int sc = toolkit::FloorDiv(part.x0, tw);
    return forEachTileRow(m_ya, m_yb, th, [&](int trow, int y0, int n) {
        const size_t j0 = static_cast<size_t>(y0 - sy0);
        std::uint8_t* left = m_left.data() + j0 * kStitch + kLead;
        std::uint8_t* right = part.right.data() + j0 * kStitch + kLead;
        std::uint8_t* previous = before ? before->right.data() + j0 * kStitch + kLead : nullptr;
        std::uint16_t* sums = part.sums.data() + j0 * bytes;
        const HeldRows held(src, TmplPoint<long>(sc, trow), m_cn);
        if (held.Error() != pxs::ePxsOk)
            return held.Error();
        const std::uint8_t* first = held.At(part.x0, y0);
        const int stride = held.Stride();
        // Each row's first bytes after the left halo (and as the part
        // before's right halo), its last bytes before its own right halo;
        // the middle straight from the tile.
        for (int k = 0; k < n; ++k) {
            const std::uint8_t* row = first + static_cast<std::ptrdiff_t>(k) * stride;
            std::memcpy(left + k * kStitch + halo, row, 2 * kGroup);
            if (previous)
                std::memcpy(previous + k * kStitch + kGroup + halo, row, kGroup);
            std::memcpy(right + k * kStitch + kGroup + halo - 2 * kGroup, row + bytes - 2 * kGroup, 2 * kGroup);
        }
        m_gauss.Rows(left, kStitch, kGroup, n, m_cn, sums, bytes);
        if (bytes > 2 * kGroup)
            m_gauss.Rows(first + kGroup - halo, stride, bytes - 2 * kGroup, n, m_cn, sums + kGroup, bytes);
        // The next part's left halo (there is one only after a whole tile).
        for (int k = 0; k < n; ++k)
            std::memcpy(left + k * kStitch + halo - kGroup,
                        first + static_cast<std::ptrdiff_t>(k) * stride + bytes - kGroup, kGroup);
        return pxs::ePxsOk;
    });
}

pxs::EPxsError CGaussianFromTiles::Finish(CPixImage* dst, Part& part, int dx, int dy)
{
    const int r = m_gauss.Radius();
    const int bytes = (part.x1 - part.x0) * m_cn;
    const int sy0 = m_from.y0 - r;
    const size_t j0 = static_cast<size_t>(m_ya - sy0);
    m_gauss.Rows(part.right.data() + j0 * kStitch + kLead, kStitch, kGroup, m_yb - m_ya, m_cn,
                 part.sums.data() + j0 * bytes + bytes - kGroup, bytes);
    // No source tile is held here: only now the destination tile.
    toolkit::TileHold out;
    const TmplPoint<long> tile(toolkit::FloorDiv(part.x0 + dx, dst->GetTileWidth()),
                               toolkit::FloorDiv(m_from.y0 + dy, dst->GetTileHeight()));
    const pxs::EPxsError error = out.Take(dst, tile, eGetTileWrite);
    if (error != pxs::ePxsOk)
        return error;
    const ImagePrims::DstView view = out.Dst();
    std::uint8_t* row = reinterpret_cast<std::uint8_t*>(toolkit::PixelAt(
        static_cast<char*>(view.data), view.step, part.x0 + dx - out.OriginX(), m_from.y0 + dy - out.OriginY(), m_cn));
    m_gauss.Columns(part.sums.data(), bytes, bytes, m_from.GetHeight(), row, view.step);
    return pxs::ePxsOk;
}
