#pragma once
// CMapImage: the entry of the georeferenced raster library. Its object
// replaces the raster library's instance, so that every image and source
// made from then on is georeferenced (CGeoPixImage, CGeoPixImageRvr,
// CGeoRasterSource, CGeoRasterSourceRvr); its static operations start and
// end the raster stack and open, create, copy, close and destroy rasters.
//
// Start-up loads the driver plug-ins of the plug-in folders (names
// containing "Driver" and ending in ".so", in byte order, by absolute path,
// only from folders and files owned by the user or root and writable by
// nobody else), keeps only the georeferenced drivers and orders them by the
// first folder's "drvOrder.list". Start and shut-down nest by a count; a
// failed start leaves nothing started and does not count.
//
// Option text: lines "key=value" separated by "\n"; "rasterType" (value
// "ePixelIsArea" in any case: area, any other value: point) and "rvr"
// ("enabled": a partly enabled image). Results are pxs::EPxsError numbers.

#include <MapImage/GeoPixImage.h>
#include <MapImage/GeoRasterSource.h>
#include <MapImage/MapImageExport.h>
#include <Mercaton/GeoRect.h>
#include <PixStore/PixStore.h>

#include <map>
#include <string>
#include <vector>

class CGeoRasterSource;

class MAPIMAGE_EXPORT CMapImage : public CPixStore {
public:
    CMapImage() = default;

    // pluginFolders: a null-terminated array of folders, or null.
    static pxs::EPxsError InitMapImage(const char* projectionFolder, const char* cacheFolder, int cacheSize1,
                                       int cacheSize2, void* reserved, const char** pluginFolders);
    // 52 while nested starts remain; 14 when nothing was started.
    static pxs::EPxsError ShutdownMapImage();

    // A raster without projection opens only with a default EPSG code (30
    // without one, 10 for a code that gives no valid projection).
    static CGeoRasterSource* RasterOpen(const char* file, const int* defaultEpsgCode, pxs::EPxsError* error,
                                        pxs::ProgressCallback progress);

    // The create operations return the new source even when setting its
    // georeference failed (the code tells); map transforms are nine values.
    static CGeoRasterSource* RasterCreate(const GeoRect& bounds, pxs::EPixelType type, pxs::ERasterPixType rasterType,
                                          const int* epsgCode, const double* mapTransform, int tileSize,
                                          const char* file, const char* options, pxs::EPxsError* error);
    static CGeoRasterSource* RasterCreate(const GeoRect& bounds, pxs::EPixelChannelDepth depth, int channels,
                                          pxs::EColorModel model, pxs::ERasterPixType rasterType, const int* epsgCode,
                                          const double* mapTransform, int tileSize, const char* file,
                                          const char* options, pxs::EPxsError* error);
    static CGeoRasterSource* RasterCreate(const CGeoRasterSource* model, const GeoRect& bounds, const int* epsgCode,
                                          const double* mapTransform, int tileSize, const char* file,
                                          const char* options, pxs::EPxsError* error);
    static CGeoRasterSource* RasterCreate(const TmplRect<int>& rect, pxs::EPixelType type,
                                          pxs::ERasterPixType rasterType, const int* epsgCode,
                                          const double* mapTransform, int tileSize, const char* file,
                                          const char* options, pxs::EPxsError* error);
    static CGeoRasterSource* RasterCreate(const TmplRect<int>& rect, pxs::EPixelChannelDepth depth, int channels,
                                          pxs::EColorModel model, pxs::ERasterPixType rasterType, const int* epsgCode,
                                          const double* mapTransform, int tileSize, const char* file,
                                          const char* options, pxs::EPxsError* error);
    static CGeoRasterSource* RasterCreate(const CGeoRasterSource* model, const TmplRect<int>& rect,
                                          const int* epsgCode, const double* mapTransform, int tileSize,
                                          const char* file, const char* options, pxs::EPxsError* error);
    // A multi-resolution raster: the name gets the extension ".rvr".
    static CGeoRasterSource* RasterCreateRvr(const GeoRect& bounds, pxs::EPixelChannelDepth depth, int channels,
                                             pxs::EColorModel model, pxs::ERasterPixType rasterType,
                                             const int* epsgCode, const double* mapTransform, const char* file,
                                             int tileSize, pxs::EPxsError* error);
    static CGeoRasterSource* RasterCopyCreate(const CGeoRasterSource* source, const char* file, const char* options,
                                              pxs::EPxsError* error, pxs::ProgressCallback progress, int tileSize);

    static pxs::EPxsError RasterClose(CGeoRasterSource* source, pxs::ProgressCallback progress);
    static pxs::EPxsError RasterDestroy(CGeoRasterSource* source, bool deleteFiles);
    static pxs::EPxsError RasterCopyFile(const char* from, const char* to, pxs::ProgressCallback progress);
    static pxs::EPxsError GetFileList(const char* file, std::vector<std::string>& files);
    static pxs::EPxsError DestroyRasterFiles(const char* file, pxs::ProgressCallback progress);

    // The option text as a map (later keys replace earlier ones).
    static std::map<std::string, std::string> ReadOptions(const char* options);
    // 0 without the key, 1 for "ePixelIsArea" (any case), else 2.
    static pxs::ERasterPixType RasterTypeOf(const std::map<std::string, std::string>& options);
    // "rasterType=ePixelIsArea\n" (or ePixelIsPoint) followed by the options.
    static std::string RasterTypeOptionText(pxs::ERasterPixType type, const char* options);
    // The pixel rectangle of map bounds under a nine-value transform (null:
    // the identity); false when the transform cannot invert them.
    static bool PixelRectOfBounds(const GeoRect& bounds, const double* mapTransform, pxs::ERasterPixType type,
                                  TmplRect<int>& rect);
    // How many starts are open.
    static int GetInitCount();

protected:
    CPixImage* PrivateCreateImage(const TmplRect<int>& rect, const CPixImage* model, const char* options,
                                  int tileWidth, int tileHeight) override;
    CPixImage* PrivateCreateImage(const TmplRect<int>& rect, pxs::EPixelChannelDepth depth, int channels,
                                  pxs::EColorModel model, const char* options) override;
    CRasterSource* PrivateCreateRasterSource(CPixImage* image) override;
    CPixImage* PrivateLoadPixImage(const char* file, pxs::EPxsError* error, pxs::ProgressCallback progress) override;

private:
    static void LoadMapPlugins(const char** folders, std::string& orderFile);
    static void UnloadIfNotGeoPlugin(void* module);
};
