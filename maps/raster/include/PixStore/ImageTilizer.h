#pragma once
// CImageTilizer walks the tiles of a tiled image that meet a region, row by
// row; CImageRectizer holds the same walk over cells of a chosen size, and
// its users step it through its members. Neither locks anything.

#include <PixStore/PixStoreExport.h>
#include <PixStore/TmplPoint.h>
#include <PixStore/TmplRect.h>

class CPixImage;

class PIXSTORE_EXPORT CImageTilizer {
public:
    // region null: the whole image.
    CImageTilizer(const CPixImage* image, const TmplRect<int>* region);
    // False (and an empty walk) without image or tile size.
    bool Init(const CPixImage* image, const TmplRect<int>* region);
    // The next tile's column and row and its pixels inside the region.
    bool GetNextTile(TmplPoint<long>& position, TmplRect<int>& rect);
    // Percentage of the tiles handed out so far.
    double GetProgress() const;

    TmplRect<int> m_imageRect;
    TmplRect<int> m_region;
    TmplRect<int> m_tiles;  // first column and row, one past the last
    TmplPoint<long> m_current;
    std::int32_t m_tileWidth = 0;
    std::int32_t m_tileHeight = 0;

protected:
    CImageTilizer() = default;
    bool InitCells(const CPixImage* image, const TmplRect<int>* region, int cellWidth, int cellHeight);
};

class PIXSTORE_EXPORT CImageRectizer : public CImageTilizer {
public:
    // A cell size of 0 takes the image's tile size.
    CImageRectizer(const CPixImage* image, const TmplRect<int>* region, int cellWidth, int cellHeight);
    bool Init(const CPixImage* image, const TmplRect<int>* region, int cellWidth, int cellHeight);
};
