#pragma once
// The 8-bit Gaussian of a strip of destination tiles computed straight from
// the source tiles, for images on one tile grid: the row pass reads each
// source tile in place, with 32-byte groups stitched across tile edges,
// into one tile's worth of row sums; the column pass then writes the
// destination tile. Source tiles are handed back before the destination
// tile is taken, so no two images' tiles are held together. Same bytes as
// the passes over a copied window. Internal to the library.

#include "FixedGaussian.h"

#include <PixStore/PxsTypes.h>
#include <PixStore/TmplRect.h>

#include <cstdint>
#include <vector>

class CPixImage;

class CGaussianFromTiles {
public:
    explicit CGaussianFromTiles(const CFixedGaussian8u& gauss) : m_gauss(gauss) {}

    // Whether the strip block (destination coordinates; the source pixel of
    // destination (x, y) is (x - dx, y - dy)) can go this way.
    bool Fits(const CPixImage* src, const CPixImage* dst, const TmplRect<int>& block, int dx, int dy) const;
    // The strip's output into the destination tiles. Call only where Fits.
    pxs::EPxsError Run(const CPixImage* src, CPixImage* dst, const TmplRect<int>& block, int dx, int dy);

private:
    // One part of the strip (source columns x0 .. x1, one tile's width at most).
    struct Part {
        int x0 = 0;
        int x1 = 0;
        std::vector<std::uint16_t> sums;  // row sums, window row by window row
        std::vector<std::uint8_t> right;  // per window row: the part's last bytes, then the right halo
    };

    // The part's row sums but for the right group; the part before gets
    // its right halo from this part's first columns.
    pxs::EPxsError RowSums(const CPixImage* src, Part& part, Part* before);
    // The right group, then the column pass into the destination tile.
    pxs::EPxsError Finish(CPixImage* dst, Part& part, int dx, int dy);

    const CFixedGaussian8u& m_gauss;
    int m_cn = 1;
    TmplRect<int> m_from;  // the strip in source coordinates
    int m_ya = 0;          // the window rows inside the image
    int m_yb = 0;
    Part m_parts[2];
    std::vector<std::uint8_t> m_left;  // per window row: the left halo, then the part's first bytes
};
