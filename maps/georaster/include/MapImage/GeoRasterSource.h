#pragma once
// CGeoRasterSource: a raster source whose base image and pyramid levels are
// georeferenced images. Every level keeps its own copy of the base
// projection, a copy of the base linear transform with the pixel scale
// multiplied by the level's reduction factor, and the base raster type.
//
// Level indices: 0 the base image, 1, 2, ... the pyramid levels in
// ascending reduction factor; negative indices belong to multi-resolution
// rasters and are refused here (17).
//
// Sources are made by CMapImage's factory and ended by CMapImage::RasterClose
// or RasterDestroy. Results are pxs::EPxsError numbers. No locks of its own.

#include <MapImage/GeoPixImage.h>
#include <MapImage/MapImageExport.h>
#include <Mercaton/GeoRect.h>
#include <PixStore/RasterSource.h>

class CMapImage;
class CPixCoordTransform;

namespace mrc {
class CProjection;
}

namespace pxs {
constexpr EPxsError ePxsMissingParameter = static_cast<EPxsError>(15);  // a command or argument missing
constexpr EPxsError ePxsProjectionInit = static_cast<EPxsError>(34);    // the projection library did not start
constexpr EPxsError ePxsStillInUse = static_cast<EPxsError>(52);        // starts remain open
}  // namespace pxs

class MAPIMAGE_EXPORT CGeoRasterSource : public CRasterSource {
    friend class CMapImage;

public:
    CGeoRasterSource(const CGeoRasterSource& other);
    CGeoRasterSource& operator=(const CGeoRasterSource& other);

protected:
    explicit CGeoRasterSource(CPixImage* image);
    ~CGeoRasterSource() override;

public:
    using CRasterSource::Copy;
    using CRasterSource::UpdatePyramid;

    // 10: the stored levels, then their georeference.
    pxs::EPxsError _LoadPyramid(const char* options) override;
    // 15: moves base and levels by (dx, dy) map units.
    virtual pxs::EPxsError ShiftRaster(double dx, double dy);
    // 16: 37 when the base image has no linear scale.
    virtual pxs::EPxsError GetBasePixelScale(double* sx, double* sy) const;
    // 17
    virtual pxs::EPxsError SetRasterType(pxs::ERasterPixType type);
    // 18: the pyramid over the base pixels of a map area (null: all).
    virtual pxs::EPxsError UpdatePyramid(const GeoRect* area, pxs::ProgressCallback progress);
    // 20: the finest level index (0: the base image).
    virtual int GetBestLevelIndex() const;
    // 21: this raster into the destination's base image (at the level that
    // suits the destination's resolution), the destination's hook, then the
    // destination's pyramid over the changed area and the companion
    // destination's over the same area in its pixels.
    virtual pxs::EPxsError Copy(CGeoRasterSource* destination, const GeoRect* area, pxs::EInterpolation interpolation,
                                const CGeoRasterSource* companionSource, CGeoRasterSource* companionDestination,
                                pxs::ProgressCallback progress) const;
    // 22: the same for source values in [low, high] (the raster library's
    // interval form); one-projection copies that would resample answer 10.
    virtual pxs::EPxsError CopyInterval(CGeoRasterSource* destination, void* low, void* high, const GeoRect* area,
                                        pxs::EInterpolation interpolation, pxs::ProgressCallback progress) const;
    // 23: this raster composed into the destination's base image through
    // the alpha raster's level of the same factor (CGeoPixImage::CopyCompose).
    virtual pxs::EPxsError CopyCompose(CGeoRasterSource* destination, const GeoRect* area, pxs::EComposeMethod method,
                                       const CGeoRasterSource* alpha, pxs::EInterpolation interpolation,
                                       double tolerance, pxs::ProgressCallback progress) const;
    // 24: the base image's pixel at a map position; scale gets the mean pixel scale.
    virtual pxs::EPxsError GetPixel(double x, double y, void* pixel, double* scale) const;
    // 25, 26: take ownership; every level gets a copy (the transform scaled).
    virtual pxs::EPxsError _SetProjection(mrc::CProjection* projection);
    virtual pxs::EPxsError _SetMapTransform(CPixCoordTransform* transform);
    // 27
    virtual CGeoPixImage* GetPyramidImageByIndex(int index, pxs::EPxsError* error) const;
    // 28: the level whose pixel suits an elevation step; clamped to the pyramid.
    virtual pxs::EPxsError GetTargetLevelByDemStep(double step, int& level, int& clampedLevel) const;
    // 29: 31 without transform, 30 without projection (levels set up all the same).
    virtual pxs::EPxsError SetupPyramidGeoRef();
    // 30: run on the destination after its base image was copied into.
    virtual pxs::EPxsError _PostCopy(const CGeoRasterSource* source, const GeoRect* area,
                                     pxs::EInterpolation interpolation, const CGeoRasterSource* companionSource,
                                     CGeoRasterSource* companionDestination, pxs::ProgressCallback progress);
    // 31, 32: the same after an interval copy and a composition.
    virtual pxs::EPxsError _PostCopyInterval(const CGeoRasterSource* source, void* low, void* high,
                                             const GeoRect* area, pxs::EInterpolation interpolation,
                                             pxs::ProgressCallback progress);
    virtual pxs::EPxsError _PostCopyCompose(const CGeoRasterSource* source, const GeoRect* area,
                                            pxs::EComposeMethod method, const CGeoRasterSource* alpha,
                                            pxs::EInterpolation interpolation, double tolerance,
                                            pxs::ProgressCallback progress);

    // The level-choosing copies into one image.
    pxs::EPxsError _Copy(CGeoPixImage* destination, const GeoRect* area, pxs::EInterpolation interpolation,
                         const CGeoRasterSource* companionSource, CGeoPixImage* companionDestination,
                         pxs::ProgressCallback progress) const;
    pxs::EPxsError _CopyInterval(CGeoPixImage* destination, void* low, void* high, const GeoRect* area,
                                 pxs::EInterpolation interpolation, pxs::ProgressCallback progress) const;
    // 17 without an alpha raster level where one was given.
    pxs::EPxsError _CopyCompose(CGeoPixImage* destination, const GeoRect* area, pxs::EComposeMethod method,
                                const CGeoRasterSource* alpha, pxs::EInterpolation interpolation, double tolerance,
                                pxs::ProgressCallback progress) const;

    CGeoPixImage* GetGeoImage() const;
    const GeoRect& GetBounds() const;
    pxs::ERasterPixType GetRasterType() const;
    const mrc::CProjection* _GetProjection() const;
    const CPixCoordTransform* _GetMapTransform() const;
    // 30 without projection, 10 when it has no EPSG code kind.
    pxs::EPxsError GetProjectionCode(int& code) const;
    // 31 without transform, 10 when it is not linear.
    pxs::EPxsError GetMapTransform(double* nine) const;
    // 10 when the code gives no valid projection.
    pxs::EPxsError SetProjectionCode(int epsgCode);
    pxs::EPxsError SetMapTransform(const double* nine);

    pxs::EPxsError BitmapToProj(int count, double* x, double* y) const;
    pxs::EPxsError ProjToBitmap(int count, double* x, double* y) const;
    pxs::EPxsError BitmapToProj(const TmplRect<int>& rect, GeoRect& out) const;
    pxs::EPxsError ProjToBitmap(const GeoRect& in, TmplRect<int>& out) const;
    pxs::EPxsError PixelToPixel(const CGeoRasterSource* other, int count, double* x, double* y) const;
    pxs::EPxsError PixelToPixel(const CGeoRasterSource* other, const TmplRect<int>& in, TmplRect<int>& out) const;
    pxs::EPxsError ProjToProj(const CGeoRasterSource* other, int count, double* x, double* y) const;
    pxs::EPxsError ProjToProj(const CGeoRasterSource* other, GeoRect& rect) const;

    CGeoPixImage* GetSuitableImage(double factor) const;
    double CalcApproxResizeFactor(const CGeoPixImage* destination, const TmplRect<int>* rect) const;
    bool IsOneToOne(const CGeoRasterSource* other) const;

protected:
    // A copy from one image into another (rect in the destination's
    // pixels): by whole pixels when the grids agree; two grids of one
    // projection under linear georeferences are resampled through them.
    static pxs::EPxsError CopyBetweenGrids(const CGeoPixImage* from, CGeoPixImage* to, const TmplRect<int>* rect,
                                           pxs::EInterpolation interpolation, double tolerance);
    // The reduction factor a copy into the destination's rect wants.
    double WantedCopyFactor(const CGeoPixImage* destination, const TmplRect<int>* rect) const;
    // What a level-choosing copy into the destination over area needs: the
    // destination's pixel rectangle (where null: all of it), the wanted
    // reduction factor and the level that suits it.
    struct LevelCopy {
        TmplRect<int> rect;
        const TmplRect<int>* where = nullptr;
        double wanted = 1;
        const CGeoPixImage* level = nullptr;
    };
    // Fills copy (which must stay where it is: where points into it); 0 or the copy's answer.
    pxs::EPxsError PrepareLevelCopy(const CGeoPixImage* destination, const GeoRect* area, LevelCopy& copy) const;
    // After a copy into the destination over area: its pyramid over the
    // changed pixels unless locked; false in changed when none changed.
    pxs::EPxsError RefreshAfterCopy(CGeoRasterSource* destination, const GeoRect* area, TmplRect<int>& rect,
                                    bool& changed, pxs::ProgressCallback progress) const;
    // The levels of a list get a copy of the projection; a copy of the
    // transform scaled by their factor; the raster type; all three from the
    // base image. 14 for a level that is not georeferenced, 10 for a
    // transform that is not linear.
    static pxs::EPxsError ProjectLevels(CPyrImageList& list, const mrc::CProjection* projection);
    static pxs::EPxsError TransformLevels(CPyrImageList& list, const CPixCoordTransform* transform);
    static void TypeLevels(CPyrImageList& list, pxs::ERasterPixType type);
    static pxs::EPxsError GeoRefLevels(CPyrImageList& list, const CGeoPixImage& base);
    // A copy of the transform for a level of the factor; null when not linear.
    static CPixCoordTransform* ScaledTransformCopy(const CPixCoordTransform* base, double factor);
    // The pixels of the destination image that a copy of this raster over
    // area changed; false when they are none.
    bool ChangedRect(const CGeoPixImage* destination, const GeoRect* area, TmplRect<int>& rect) const;
};
