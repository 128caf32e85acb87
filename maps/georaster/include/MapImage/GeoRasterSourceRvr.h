#pragma once
// CGeoRasterSourceRvr: a multi-resolution raster: its georeferenced source
// part plus high-resolution levels -1, -2, ... (level -k enlarged 2^k
// times), kept by reduction factor (0.5, 0.25, ...) in a list of their own.
// The levels are partly enabled images (CGeoPixImageRvr): a tile exists
// only where detail was asked for. Readers fall back tile by tile to the
// next coarser level that holds the place; upgrades make missing levels and
// fill only the tiles of the area asked for; the tile map records how deep
// the detail goes.
//
// Commands (Execute): "UpgradeRaster minx miny maxx maxy level",
// "BuildTileMap file [minx miny maxx maxy]", "GetHiresLevel",
// "CanExecute name". A tile map is written only inside the raster's folder
// and only over a file that is a tile map already (one 4-byte grey channel).

#include <MapImage/GeoRasterSource.h>

#include <Mercaton/TmplPoint3d.h>

#include <memory>
#include <vector>

class CGeoPixImageRvr;

class MAPIMAGE_EXPORT CGeoRasterSourceRvr : public CGeoRasterSource {
    friend class CMapImage;
    friend class CGeoPixImageRvr;

public:
    CGeoRasterSourceRvr(const CGeoRasterSourceRvr& other);
    CGeoRasterSourceRvr& operator=(const CGeoRasterSourceRvr& other);

protected:
    explicit CGeoRasterSourceRvr(CPixImage* image);
    ~CGeoRasterSourceRvr() override;

public:
    using CGeoRasterSource::UpdatePyramid;

    pxs::EPxsError Execute(const char* command, int* result, pxs::ProgressCallback progress) override;
    pxs::EPxsError Save(pxs::ProgressCallback progress) override;
    void SetDefaultPixel(pxs::DefaultPixel value) override;
    bool SetDirectToFile(bool direct) override;
    pxs::EPxsError _LoadPyramid(const char* options) override;
    pxs::EPxsError ShiftRaster(double dx, double dy) override;
    pxs::EPxsError SetRasterType(pxs::ERasterPixType type) override;
    // Carries the finest detail of the area down level by level to the
    // base image, then refreshes the ordinary pyramid.
    pxs::EPxsError UpdatePyramid(const GeoRect* area, pxs::ProgressCallback progress) override;
    int GetBestLevelIndex() const override;
    pxs::EPxsError GetPixel(double x, double y, void* pixel, double* scale) const override;
    pxs::EPxsError _SetProjection(mrc::CProjection* projection) override;
    pxs::EPxsError _SetMapTransform(CPixCoordTransform* transform) override;
    // Negative indices: the high-resolution levels (25 beyond the finest).
    CGeoPixImage* GetPyramidImageByIndex(int index, pxs::EPxsError* error) const override;
    pxs::EPxsError SetupPyramidGeoRef() override;
    pxs::EPxsError _PostCopy(const CGeoRasterSource* source, const GeoRect* area, pxs::EInterpolation interpolation,
                             const CGeoRasterSource* companionSource, CGeoRasterSource* companionDestination,
                             pxs::ProgressCallback progress) override;
    pxs::EPxsError _PostCopyInterval(const CGeoRasterSource* source, void* low, void* high, const GeoRect* area,
                                     pxs::EInterpolation interpolation, pxs::ProgressCallback progress) override;
    pxs::EPxsError _PostCopyCompose(const CGeoRasterSource* source, const GeoRect* area, pxs::EComposeMethod method,
                                    const CGeoRasterSource* alpha, pxs::EInterpolation interpolation,
                                    double tolerance, pxs::ProgressCallback progress) override;

    CPyrImageList* GetHiresRvrImageList() const { return m_hires.get(); }
    int GetHiresCount() const { return m_hires->GetPyrCount(); }
    pxs::EPxsError GetBestLevelInRect(const GeoRect& area, int& level, int startLevel) const;
    CGeoPixImage* GetBestHiresImgInRect(const GeoRect& area, const double* startFactor) const;
    CGeoPixImage* GetHiresImgByFullRect(const GeoRect& area, int level) const;
    CGeoPixImage* GetHiresImgByFullRect(const GeoRect& area, const double* startFactor) const;
    pxs::EPxsError PixelScaleToLevelIdx(double pixelScale, int& level, double tolerance) const;
    bool IsLevelFullyEnabled(const GeoRect& area, int level) const;

    pxs::EPxsError UpgradeRaster(const GeoRect& area, int level, pxs::ProgressCallback progress);
    // The area is the polygon of the points (x, y, each point stride
    // doubles after the previous one); only tiles it overlaps with an area
    // are enabled. 15 for fewer than 3 points.
    pxs::EPxsError UpgradeRaster(const double* points, int count, int stride, int level,
                                 pxs::ProgressCallback progress);
    // The finest level with something enabled under the polygon (0: none).
    pxs::EPxsError GetBestLevelInPolygon(const double* points, int count, int stride, int& level,
                                         pxs::ProgressCallback progress) const;
    pxs::EPxsError _BuildTileMap(const char* file, const GeoRect* area, pxs::ProgressCallback progress) const;

    // The area in a level's pixels as an upgrade walks it: floors of the
    // north-west corner, ceilings of the south-east one, one more for point
    // rasters; the zero rectangle without transform.
    static TmplRect<int> UpgradeRect(const CGeoPixImage* level, const GeoRect& area);

    // The level choice a copy makes (exposed for callers that read levels).
    CPixImage* ChooseImageByFactor(double factor, double* chosen, pxs::EPxsError* error) const
    {
        return _ChooseImageByFactor(factor, chosen, error);
    }

protected:
    CPixImage* _ChooseImageByFactor(double factor, double* chosen, pxs::EPxsError* error) const override;
    void ReleasePyramid(bool deleteFiles) override;
    int UnloadPyramid() override;

    // Fills the destination (a piece placed at corner in the level's
    // pixels) from the level where it is enabled and from the coarser
    // levels elsewhere, tile by tile; the first failing tile's code.
    pxs::EPxsError CopyToImage(const CGeoPixImageRvr* level, const TmplPoint<long>* corner,
                               CGeoPixImage* destination) const;
    void Explode(int level, int column, int row, CPixImage& tileMap) const;
    // The level image of an upgrade (made when missing); null when none.
    CGeoPixImageRvr* SupplyLevel(double factor);
    // The first high-resolution level from the start factor on (fine to
    // coarse) with something, or everything, enabled over the area; else
    // the base image.
    CGeoPixImage* FirstHiresImg(const GeoRect& area, const double* startFactor, bool fully) const;
    // Whether a tile map may be written at the name: inside the raster's
    // folder, and over no file but a tile map.
    bool TileMapTargetAllowed(const char* file) const;
    // The upgrade's walk; with a ring, tiles the ring does not overlap with
    // an area are skipped.
    pxs::EPxsError UpgradeWalk(const GeoRect& area, const std::vector<TmplPoint3d<double>>* ring, int level,
                               pxs::ProgressCallback progress);

    // Runs fill on every high-resolution image, in ascending factor; the
    // first error ends the walk.
    template <class Fill>
    pxs::EPxsError FillHires(Fill&& fill);

    std::shared_ptr<CPyrImageList> m_hires;
};
