#pragma once
// CPixStore: the raster library's front. Static operations start and end
// the library, load the raster driver plug-ins and open, create, copy,
// close and destroy raster sources by file name. The library object
// (gPixStoreInstance) carries four factories; a derived library puts its own
// object there before InitPixStore and so makes every image and source
// opened or created here one of its kind.
//
// Plug-ins: in the plug-in folder, files whose name contains "Driver" and
// ends in ".so" (case-sensitive), in name order, loaded with dlopen by
// absolute path; only from a folder and files owned by the user or root and
// writable by nobody else. A module already loaded and registered is not
// registered again. Shutdown unregisters; modules stay loaded.

#include <PixStore/PixStoreExport.h>
#include <PixStore/PxsTypes.h>

#include <string>
#include <vector>

class CDriver;
class CPixImage;
class CRasterSource;

class PIXSTORE_EXPORT CPixStore {
    friend class CRasterSource;

public:
    using ErrorCallback = void (*)(const char* text);

    CPixStore() = default;
    CPixStore(const CPixStore&) = delete;
    CPixStore& operator=(const CPixStore&) = delete;

    // 24 when the cache folder could not be set up (the rest is done anyway).
    static pxs::EPxsError InitPixStore(const char* cacheFolder, int diskCacheMiB, int memoryMiB, void* unused,
                                       const char* pluginFolder);
    static pxs::EPxsError ShutdownPixStore();
    static std::string GetCacheDirectory();
    static unsigned GetNumCores();
    static void SetNumThreads(unsigned threads);

    // Null removes the callback; returns the previous one. Messages may come
    // from any thread.
    static ErrorCallback SetErrorCallback(ErrorCallback callback);
    static void RaiseError(const char* text);

    // The driver whose objects keep the scratch files of images pushed out
    // of memory; null means images get no scratch file. Chosen by InitPixStore.
    static void SetCacheDriver(CDriver* driver);
    static CDriver* GetCacheDriver();

    // Images through factory slots 1 and 0.
    static CPixImage* CreateImage(const TmplRect<int>& rect, pxs::EPixelChannelDepth depth, int channels,
                                  pxs::EColorModel model, const char* options);
    static CPixImage* CreateImage(const TmplRect<int>& rect, const CPixImage* model, const char* options,
                                  int tileWidth, int tileHeight);

    // Sources belong to the caller, who ends them with RasterClose or
    // RasterDestroy. Codes are stored through error when it is not null.
    static CRasterSource* RasterOpen(const char* name, pxs::EPxsError* error, pxs::ProgressCallback progress);
    // Tile size 0 means 1024; a null or empty file name answers 17.
    static CRasterSource* RasterCreate(TmplRect<int> rect, pxs::EPixelChannelDepth depth, int channels,
                                       pxs::EColorModel model, int tileSize, const char* fileName,
                                       const char* options, pxs::EPxsError* error);
    static CRasterSource* RasterCreate(TmplRect<int> rect, pxs::EPixelType type, int tileSize, const char* fileName,
                                       const char* options, pxs::EPxsError* error);
    // The model's pixel type; tile size 0 takes the model's tile width.
    static CRasterSource* RasterCreate(const CRasterSource* model, TmplRect<int> rect, const char* fileName,
                                       const char* options, int tileSize, pxs::EPxsError* error);
    // A new raster like the source with all its pixels and a rebuilt
    // pyramid; returned also when the copy failed (the code tells).
    static CRasterSource* RasterCopyCreate(const CRasterSource* source, const char* fileName, const char* options,
                                           pxs::EPxsError* error, pxs::ProgressCallback progress, int tileSize);
    // Does not save: modified tiles are dropped (the error callback is told
    // how many); call CRasterSource::Save first to keep them.
    static pxs::EPxsError RasterClose(CRasterSource* source, pxs::ProgressCallback progress);
    static pxs::EPxsError RasterDestroy(CRasterSource* source, bool deleteFiles);

    static pxs::EPxsError RasterCopyFile(const char* source, const char* destination, pxs::ProgressCallback progress);
    static pxs::EPxsError DestroyRasterFiles(const char* file, pxs::ProgressCallback progress);
    static pxs::EPxsError GetFileList(const char* file, std::vector<std::string>& list);

protected:
    // 0: CPixImage(rect, model, tile width, tile height).
    virtual CPixImage* PrivateCreateImage(const TmplRect<int>& rect, const CPixImage* model, const char* options,
                                          int tileWidth, int tileHeight);
    // 1: CPixImage(rect, depth, channels, colour model), no tile structure.
    virtual CPixImage* PrivateCreateImage(const TmplRect<int>& rect, pxs::EPixelChannelDepth depth, int channels,
                                          pxs::EColorModel model, const char* options);
    // 2: a CRasterSource around the image, its back pointer set.
    virtual CRasterSource* PrivateCreateRasterSource(CPixImage* image);
    // 3: CPixImage::LoadPixImage.
    virtual CPixImage* PrivateLoadPixImage(const char* name, pxs::EPxsError* error, pxs::ProgressCallback progress);

    static CRasterSource* PrivateRasterOpen(const char* name, pxs::EPxsError* error, pxs::ProgressCallback progress);

private:
    // The library object, or a plain one before initialisation.
    static CPixStore* Library();
    static void LoadPlugins(const char* folder);

public:
    // After the factories, so that they keep their slots; virtual, so that a
    // derived library object ended at shutdown ends whole.
    virtual ~CPixStore();
};

// The library object; null until InitPixStore or a derived library sets it.
extern PIXSTORE_EXPORT CPixStore* gPixStoreInstance;

// A module's exports "KxSdkDriverRegisterPlugin" and
// "KxSdkDriverUnregisterPlugin" called with its handle; 41 when missing.
PIXSTORE_EXPORT int CallRegisterMethod(void* module);
PIXSTORE_EXPORT int CallUnregisterMethod(void* module);
// Unregisters when the export exists; the module stays loaded.
PIXSTORE_EXPORT void Unload(void* module);
// The plug-in rule shared by every loader: a name containing "Driver" and
// ending in ".so"; a path (folder or regular file, not followed through a
// last link) owned by the user or root and writable by nobody else.
PIXSTORE_EXPORT bool IsPluginFileName(const std::string& name);
PIXSTORE_EXPORT bool IsTrustedPluginPath(const char* path, bool folder);
