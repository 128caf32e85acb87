#pragma once
// CGeoPixImage: a tiled pixel image that knows where it lies: a projection,
// a pixel-to-map transform (a CLinearTransform for the editing operations,
// possibly the head of a chain), the raster type (1 pixel is area, 2 pixel
// is point) and its bounds in map units, kept up to date whenever the
// transform changes through this class.
//
// Pixels: x to the right, y downwards; for area images pixel (i, j) covers
// (i, j)-(i + 1, j + 1), for point images it is the point (i, j). Map
// coordinates are those of the projection, y northwards. Map-derived pixel
// coordinates are rounded to the nearest integer, halves away from zero.
//
// Ownership: the image owns its projection and transform; the setters take
// ownership and delete what they replace. Results are pxs::EPxsError
// numbers (0 success; 14 no projection or transform; 53 a conversion that
// failed; 37 rectangle conversions and editing; 35 bounds in another
// projection; 10 a georeference that is not one linear transform). No
// locks: an image is used by one thread at a time.

#include <MapImage/MapImageExport.h>
#include <Mercaton/GeoRect.h>
#include <PixStore/PixImage.h>

#include <map>
#include <string>

struct _IplImage;
typedef struct _IplImage IplImage;
class CGeoDriverObj;
class CTileBuffer;
class CPixCoordTransform;

namespace mrc {
class CProjection;
}

namespace pxs {
enum ERasterPixType : int { eRasterTypeUnset = 0, eRasterPixelIsArea = 1, eRasterPixelIsPoint = 2 };
// How a copy-compose combines: 0 alpha composition (the only one).
enum EComposeMethod : int { eComposeAlpha = 0 };
constexpr EPxsError ePxsProjectionFailed = static_cast<EPxsError>(35);
constexpr EPxsError ePxsGeoreferenceFailed = static_cast<EPxsError>(37);
constexpr EPxsError ePxsNoGeoreference = static_cast<EPxsError>(29);
}  // namespace pxs

class MAPIMAGE_EXPORT CGeoPixImage : public CPixImage {
    // The library factory builds images without tile structure.
    friend class CMapImage;

public:
    // How a copy into another image goes: by a whole-pixel offset, by a
    // remap through both georeferences, or by resampling in one projection.
    enum ECopyOperation : int { eCopyByOffset = 0, eCopyUnused = 1, eCopyRemap = 2, eCopyResample = 3 };

    // A tiled image of the reference's pixel type and default pixel; the
    // raster type is the reference's when it is a CGeoPixImage. The
    // reference's georeference is not copied.
    CGeoPixImage(const TmplRect<int>& rect, const CPixImage* reference, int tileWidth, int tileHeight);
    // An image over the caller's memory (one tile): blockBytes is the size of
    // the block, which must outlive the image.
    CGeoPixImage(const TmplRect<int>& rect, pxs::ERasterPixType type, pxs::EPixelChannelDepth depth, int channels,
                 pxs::EColorModel model, void* data, int blockBytes);
    CGeoPixImage(const CGeoPixImage&) = delete;
    CGeoPixImage& operator=(const CGeoPixImage&) = delete;
    ~CGeoPixImage() override;

    // 2: saves the pixels, then the georeference through the driver object.
    pxs::EPxsError SaveToDisk(const TmplRect<int>* rect, pxs::ProgressCallback progress) override;
    // 9: the value at a map point: the pixel that holds the point, its
    // first channel as a float; the most negative float outside the image.
    virtual float GetPixel32F(double x, double y);

    // Loads a raster with its georeference; the caller's projection (copied)
    // stands in when the raster has none. Null on failure, the code in *error.
    static CGeoPixImage* LoadGeoImage(const char* fileName, pxs::EPxsError* error, const mrc::CProjection* projection,
                                      pxs::ProgressCallback progress);

    const mrc::CProjection* GetProjection() const { return m_projection; }
    const CPixCoordTransform* GetTransform() const { return m_transform; }
    const GeoRect& GetBounds() const { return m_bounds; }
    pxs::ERasterPixType GetRasterType() const { return m_rasterType; }
    void SetRasterType(pxs::ERasterPixType type) { m_rasterType = type; }
    // The projection as WKT (filled once from its definition record).
    const std::string& GetProjectionString();

    void SetTransform(CPixCoordTransform* transform);
    void SetProjection(mrc::CProjection* projection);

    pxs::EPxsError BitmapToProj(int n, double* x, double* y, int step) const;
    pxs::EPxsError BitmapToProj(int n, double* xy, int step) const;
    pxs::EPxsError ProjToBitmap(int n, double* x, double* y, int step) const;
    pxs::EPxsError ProjToBitmap(int n, double* xy, int step) const;
    pxs::EPxsError BitmapToProj(const TmplRect<int>& rect, GeoRect& out) const;
    pxs::EPxsError ProjToBitmap(const GeoRect& in, TmplRect<int>& out) const;
    pxs::EPxsError ProjToProj(const CGeoPixImage* other, int n, double* x, double* y, int step) const;
    // The rectangle's outline sampled at 512 points an edge, converted, and
    // bounded; an identical projection leaves it as it is.
    pxs::EPxsError ProjToProj(const CGeoPixImage* other, GeoRect& rect) const;
    pxs::EPxsError ProjToProj(const mrc::CProjection* target, GeoRect& rect) const;
    pxs::EPxsError PixelToPixel(const CGeoPixImage* other, int n, double* x, double* y, int step) const;
    pxs::EPxsError PixelToPixel(const CGeoPixImage* other, const TmplRect<int>& in, TmplRect<int>& out) const;
    pxs::EPxsError PixelToPixel(const CGeoPixImage* other, const TmplRect<int>& in, TmplRect<double>& out) const;
    bool SameProjection(const CGeoPixImage* other) const;

    bool GetScale(double* scale) const;
    bool GetScale(double* sx, double* sy) const;
    bool GetTiePoints(double* mapTie, double* pixelTie) const;
    pxs::EPxsError SetPixelScale(double sx, double sy);
    pxs::EPxsError SetTiePoint(double x, double y);
    pxs::EPxsError SetBitmapTiePoint(int i, int j);
    pxs::EPxsError ShiftImage(double dx, double dy);
    bool PixelAreaToPoint();
    bool PixelPointToArea();

    void AlignToPixel(TmplPoint<double>& point) const;
    void AlignToPixel(GeoRect& rect) const;
    bool IsOneToOne(const CGeoPixImage* other) const;
    // A copy into other would move whole pixels (same projection and scale).
    bool IsCopyOneToOne(const CGeoPixImage* other) const;
    // Pixels of other per pixel of this image, along a pixel diagonal.
    double CalcApproxResizeFactor(const CGeoPixImage* other, const TmplRect<int>* rect) const;
    pxs::EPxsError UpdateBounds();

    // Copies this image into the destination within rect (null: all of
    // it); both images are used in the pixel-is-point convention meanwhile
    // and get their own back. The companions follow the main pair.
    pxs::EPxsError CopyByPixel(CGeoPixImage* destination, const TmplRect<int>* rect, pxs::EInterpolation interpolation,
                               double tolerance, const CGeoPixImage* companionSource,
                               CGeoPixImage* companionDestination, pxs::ProgressCallback progress) const;

    // Interval copy: only source values in [low, high] (the raster
    // library's interval form) are written; grids that do not line up go
    // through the tile-array remap, in one projection as well.
    pxs::EPxsError CopyByPixelInterval(CGeoPixImage* destination, void* low, void* high, const TmplRect<int>* rect,
                                       pxs::EInterpolation interpolation, double tolerance,
                                       pxs::ProgressCallback progress) const;

    // Composes this image into the destination tile by tile: without
    // alpha it replaces, with alpha (into 8-bit or float destinations)
    // source x alpha + destination x (1 - alpha). 17 for another method.
    pxs::EPxsError CopyCompose(CGeoPixImage* destination, const TmplRect<int>* rect, pxs::EComposeMethod method,
                               const CGeoPixImage* alpha, pxs::EInterpolation interpolation, double tolerance,
                               pxs::ProgressCallback progress) const;

    // Resampling by two between 32-bit float images of one projection:
    // doubling (source scale twice the destination's), optionally only
    // where the mask (on the destination's grid) is set; halving keeping
    // maxima. Point grids (both images pixel-is-point) share their samples;
    // area grids are resampled at the fine pixels' centres, a halved pixel
    // being the largest of the four it covers. 36 other projections, 32
    // scales or a mask that do not match.
    pxs::EPxsError UpSample2Bilinear(CGeoPixImage* destination, const TmplRect<int>& rect,
                                     const CGeoPixImage* mask) const;
    pxs::EPxsError DwSample2PreserveMax32F(CGeoPixImage* destination, const TmplRect<int>& rect) const;

    // The transform chain: t goes in front of the image's transform (the
    // image owns it; bounds are not recomputed); the head comes off again,
    // owned by the caller (null without a transform).
    void PrependTransform(CPixCoordTransform* t);
    CPixCoordTransform* DetachFirstTransform();
    // Warps this image into the destination so that the source control
    // points (this image's pixels) land on the destination's (its pixels;
    // converted in place into this image's pixels): a shift for one pair,
    // a similarity for two, a triangle interpolation for more. False for no
    // pairs, pairs that repeat, or a conversion or copy that failed (the
    // destination keeps what was written); this image's georeference is
    // the same afterwards either way.
    bool PerformTransformImg(CGeoPixImage& destination, const TmplRect<int>& rect, const double* sx,
                             const double* sy, double* dx, double* dy, int n, int step);
    // The same with map coordinates of both images; the arrays stay as they are.
    bool PerformTransformWrld(CGeoPixImage& destination, const TmplRect<int>& rect, const double* sx,
                              const double* sy, const double* dx, const double* dy, int n, int step);

    // How the tile-array remap finds positions: 0 bilinear from a tile's
    // four corners, any other value every pixel exactly.
    enum ERemapMode : int { eRemapApproxCorners = 0, eRemapExact = 1 };
    // Tile positions ordered by row, then column.
    struct TileOrder {
        bool operator()(const TmplPoint<long>& a, const TmplPoint<long>& b) const
        {
            return a.y != b.y ? a.y < b.y : a.x < b.x;
        }
    };
    using NeededTiles = std::map<TmplPoint<long>, unsigned char, TileOrder>;

protected:
    // The reprojecting remap, block by block through drawing windows; the
    // written destination pixels go to outRect. Answers 0 or the first
    // failed source read or remap primitive (blocks that do not convert are
    // skipped).
    pxs::EPxsError DoCopyRemap(CGeoPixImage* destination, const TmplRect<int>* rect, pxs::EInterpolation interpolation,
                               const CGeoPixImage* companionSource, CGeoPixImage* companionDestination,
                               TmplRect<int>* outRect, pxs::ProgressCallback progress) const;
    // Source positions of every pixel of rect of target, relative by (dx, dy);
    // cells without one get the largest float.
    static pxs::EPxsError CalcRemapTransform(const CGeoPixImage* source, const CGeoPixImage* target,
                                             const TmplRect<int>& rect, IplImage* xMap, IplImage* yMap,
                                             TmplRect<double>& bounds, TmplRect<int>* outRect,
                                             TmplPoint<double>* points, double dx, double dy);
    // True when any input cell holds a position.
    static bool OffsetTransformImage(const IplImage* xIn, const IplImage* yIn, const TmplPoint<double>& offset,
                                     IplImage* xOut, IplImage* yOut, const TmplRect<double>* limits);

    // The tile-array remap over the destination's own tiles.
    pxs::EPxsError CopyRemap(CGeoPixImage* destination, const TmplRect<int>* rect, pxs::EInterpolation interpolation,
                             ERemapMode mode, const CGeoPixImage* companionSource, CGeoPixImage* companionDestination,
                             pxs::ProgressCallback progress) const;
    pxs::EPxsError CopyRemapInterval(CGeoPixImage* destination, const TmplRect<int>* rect, void* low, void* high,
                                     pxs::EInterpolation interpolation, ERemapMode mode,
                                     pxs::ProgressCallback progress) const;
    pxs::EPxsError TileRemapWalk(CGeoPixImage* destination, const TmplRect<int>* rect,
                                 pxs::EInterpolation interpolation, ERemapMode mode,
                                 const CGeoPixImage* companionSource, CGeoPixImage* companionDestination, void* low,
                                 void* high) const;
    static pxs::EPxsError ComputeTransformation(const CGeoPixImage* source, const CGeoPixImage* destination,
                                                const TmplRect<int>& tileRect, CPixImage* xMap, CPixImage* yMap,
                                                double* xs, double* ys, int stride, NeededTiles& needed,
                                                ERemapMode mode);
    static pxs::EPxsError TileArrayRemap(const CGeoPixImage* source, CPixImage* xMap, CPixImage* yMap,
                                         CPixImage* xShifted, CPixImage* yShifted, CPixImage* margin,
                                         CTileBuffer* tile, const TmplRect<int>& tileRect, const NeededTiles& needed,
                                         pxs::EInterpolation interpolation, void* low, void* high);

    // Tolerance in source pixels; -1 asks for the remap.
    static ECopyOperation ChooseCopyOperation(const CGeoPixImage* source, const CGeoPixImage* destination,
                                              const TmplRect<int>* rect, double tolerance);
    CGeoPixImage(const TmplRect<int>& rect, pxs::ERasterPixType type, pxs::EPixelChannelDepth depth, int channels,
                 pxs::EColorModel model);
    void InitCommon();
    void Release();
    CGeoDriverObj* GetGeoDriverObj() const;
    void CreateDefaultLinearTransform();

    mrc::CProjection* m_projection = nullptr;
    CPixCoordTransform* m_transform = nullptr;
    pxs::ERasterPixType m_rasterType = pxs::eRasterTypeUnset;
    GeoRect m_bounds;
    std::string* m_projectionString = nullptr;
};

// A grid of fixed-size map cells over a region of an image.
class MAPIMAGE_EXPORT CGeoImageRectizer {
public:
    CGeoImageRectizer() = default;
    CGeoImageRectizer(const CGeoPixImage* image, const GeoRect* region, double cellWidth, double cellHeight);
    // A cell size of 0 takes the image's tile size; false without an image.
    bool Init(const CGeoPixImage* image, const GeoRect* region, double cellWidth, double cellHeight);

    GeoRect m_full;
    GeoRect m_work;
    GeoRect m_cells;
    int m_column = 0;
    int m_row = 0;
    double m_cellWidth = 0;
    double m_cellHeight = 0;
};

// Rounding of map-derived pixel coordinates: halves away from zero.
MAPIMAGE_EXPORT int GeoRoundHalfAway(double v);
