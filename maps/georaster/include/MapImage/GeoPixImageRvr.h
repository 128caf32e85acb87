#pragma once
// CGeoPixImageRvr: a level of a multi-resolution raster of which only some
// tiles exist in its file. A tile is enabled when its file holds it (the
// driver object's DoesTileExist). A copy out of the image is complete: each
// tile that is not enabled is taken from the coarser levels of its
// multi-resolution raster (CGeoRasterSourceRvr), tile by tile.

#include <MapImage/GeoPixImage.h>

class CGeoRasterSourceRvr;

class MAPIMAGE_EXPORT CGeoPixImageRvr : public CGeoPixImage {
    friend class CMapImage;

public:
    CGeoPixImageRvr(const TmplRect<int>& rect, const CPixImage* model, int tileWidth, int tileHeight);
    ~CGeoPixImageRvr() override;

    // 4: writes every tile of the rectangle to the file; the first failing tile's code.
    pxs::EPxsError Enable(const TmplRect<int>& rect, pxs::ProgressCallback progress) override;
    // 5: true also for a rectangle without tiles.
    bool IsFullyEnabled(const TmplRect<int>& rect) const override;
    // 6: false for a rectangle without tiles.
    bool HasSomethingEnabled(const TmplRect<int>& rect) const override;
    // 7: 14 unless the image belongs to a multi-resolution raster; every
    // piece is copied, the first failure is answered.
    pxs::EPxsError Copy(const TmplRect<int>* rect, CPixImage* destination, const TmplPoint<long>* position,
                        pxs::ProgressCallback progress) const override;
    // 8: the rectangle is required (17 without one).
    pxs::EPxsError CopyInterval(const TmplRect<int>* rect, CPixImage* destination, void* low, void* high,
                                const TmplPoint<long>* position, pxs::ProgressCallback progress) const override;
    // 10: the bounding box of the parts of rect in enabled tiles; false
    // (bounds untouched) when there is none.
    virtual bool GetEnabledBounds(const TmplRect<int>& rect, TmplRect<int>& bounds) const;

protected:
    CGeoPixImageRvr(const TmplRect<int>& rect, pxs::ERasterPixType type, pxs::EPixelChannelDepth depth, int channels,
                    pxs::EColorModel model);

    bool IsTileEnabled(const TmplPoint<long>& tile) const;
    CGeoRasterSourceRvr* GetRvrSource() const;
};
