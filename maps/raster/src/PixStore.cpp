#include <PixStore/PixStore.h>

#include <PixStore/BufferMemoryMgr.h>
#include <PixStore/Driver.h>
#include <PixStore/DriverMgr.h>
#include <PixStore/DriverObj.h>
#include <PixStore/ImageSupport.h>
#include <PixStore/PixImage.h>
#include <PixStore/RasterSource.h>
#include <PixStore/TileBufferMgr.h>

#include <ImagePrims/Threads.h>

#include <atomic>
#include <memory>
#include <new>
#include <strings.h>

CPixStore* gPixStoreInstance = nullptr;

namespace {
std::atomic<CPixStore::ErrorCallback> g_pixStoreErrorCallback{nullptr};
std::atomic<CDriver*> g_pixStoreCacheDriver{nullptr};

void storeError(pxs::EPxsError* error, pxs::EPxsError code)
{
    if (error)
        *error = code;
}

// Modified tiles an image still holds (in memory or in its scratch file).
int frontModifiedTiles(const CPixImage* image)
{
    const CTileBufferMgr* tiles = image ? image->GetTileMgr() : nullptr;
    return tiles ? tiles->ModifiedTileCount() : 0;
}

}  // namespace

CPixStore::~CPixStore() = default;

CPixStore::ErrorCallback CPixStore::SetErrorCallback(ErrorCallback callback)
{
    return g_pixStoreErrorCallback.exchange(callback);
}

void CPixStore::RaiseError(const char* text)
{
    if (const ErrorCallback callback = g_pixStoreErrorCallback.load())
        callback(text);
}

void CPixStore::SetCacheDriver(CDriver* driver) { g_pixStoreCacheDriver = driver; }

CDriver* CPixStore::GetCacheDriver() { return g_pixStoreCacheDriver.load(); }

CPixStore* CPixStore::Library()
{
    static CPixStore plain;
    return gPixStoreInstance ? gPixStoreInstance : &plain;
}

std::string CPixStore::GetCacheDirectory() { return CBufferMemoryMgr::Instance()->GetCacheFolder(); }

unsigned CPixStore::GetNumCores() { return static_cast<unsigned>(ImagePrims::getNumCores()); }

void CPixStore::SetNumThreads(unsigned threads) { ImagePrims::setNumThreads(static_cast<int>(threads)); }

pxs::EPxsError CPixStore::InitPixStore(const char* cacheFolder, int diskCacheMiB, int memoryMiB, void*,
                                       const char* pluginFolder)
{
    if (!gPixStoreInstance)
        gPixStoreInstance = new CPixStore;
    LoadPlugins(pluginFolder);
    CDriverMgr* registry = CDriverMgr::GetInstance();
    CDriver* cache = nullptr;
    for (const char* type : {"gbr", "geogbr"}) {
        for (int i = 0; !cache && i < registry->GetDriverCount(); ++i) {
            CDriver* d = registry->GetDriverByIdx(i);
            if (d && d->GetType() && strcasecmp(d->GetType(), type) == 0)
                cache = d;
        }
    }
    SetCacheDriver(cache);
    (void)ImagePrims::getNumCores();
    ImagePrims::setNumThreads(1);
    CBufferMemoryMgr* memory = CBufferMemoryMgr::Instance();
    pxs::EPxsError result = pxs::ePxsOk;
    if (!cacheFolder || !memory->SetCacheFolder(cacheFolder))
        result = pxs::ePxsCacheFolder;
    const std::uint64_t disk = static_cast<std::uint64_t>(diskCacheMiB > 0 ? diskCacheMiB : 0) * CBufferMemoryMgr::kMiB;
    if (memory->GetDiskCacheBudget() / CBufferMemoryMgr::kMiB != static_cast<std::uint64_t>(diskCacheMiB))
        memory->SetDiskCacheBudget(disk);
    memory->SetMemorySize(static_cast<std::uint64_t>(memoryMiB > 0 ? memoryMiB : 0));
    return result;
}

pxs::EPxsError CPixStore::ShutdownPixStore()
{
    CBufferMemoryMgr* memory = CBufferMemoryMgr::Instance();
    if (memory->GetUsedBytes() > 0)
        memory->MakeRoom(memory->GetMemoryBudget(), nullptr);
    memory->ClearFreePool();
    CDriverMgr::GetInstance()->PerformOnModules(&Unload);
    delete gPixStoreInstance;
    gPixStoreInstance = nullptr;
    SetCacheDriver(nullptr);
    CBufferMemoryMgr::Destroy();
    return pxs::ePxsOk;
}

// --- factories -------------------------------------------------------------

CPixImage* CPixStore::PrivateCreateImage(const TmplRect<int>& rect, const CPixImage* model, const char*, int tileWidth,
                                         int tileHeight)
{
    return new (std::nothrow) CPixImage(rect, model, tileWidth, tileHeight);
}

CPixImage* CPixStore::PrivateCreateImage(const TmplRect<int>& rect, pxs::EPixelChannelDepth depth, int channels,
                                         pxs::EColorModel model, const char*)
{
    return new (std::nothrow) CPixImage(rect, depth, channels, model);
}

CRasterSource* CPixStore::PrivateCreateRasterSource(CPixImage* image)
{
    CRasterSource* source = new (std::nothrow) CRasterSource(image);
    if (image)
        image->SetRasterSource(source);
    return source;
}

CPixImage* CPixStore::PrivateLoadPixImage(const char* name, pxs::EPxsError* error, pxs::ProgressCallback progress)
{
    return CPixImage::LoadPixImage(name, error, progress);
}

CPixImage* CPixStore::CreateImage(const TmplRect<int>& rect, pxs::EPixelChannelDepth depth, int channels,
                                  pxs::EColorModel model, const char* options)
{
    return Library()->PrivateCreateImage(rect, depth, channels, model, options);
}

CPixImage* CPixStore::CreateImage(const TmplRect<int>& rect, const CPixImage* model, const char* options,
                                  int tileWidth, int tileHeight)
{
    return Library()->PrivateCreateImage(rect, model, options, tileWidth, tileHeight);
}

// --- raster sources --------------------------------------------------------

CRasterSource* CPixStore::RasterOpen(const char* name, pxs::EPxsError* error, pxs::ProgressCallback progress)
{
    if (!name) {
        storeError(error, pxs::ePxsBadParameter);
        return nullptr;
    }
    return PrivateRasterOpen(name, error, progress);
}

CRasterSource* CPixStore::PrivateRasterOpen(const char* name, pxs::EPxsError* error, pxs::ProgressCallback progress)
{
    const char* file = name;
    CDriver* driver = CDriverMgr::GetInstance()->GetDriverByFile(file);
    if (!driver) {
        storeError(error, pxs::ePxsNoDriver);
        return nullptr;
    }
    pxs::SImageInfo info;
    if (driver->GetImageInfo(file, &info, nullptr, nullptr) != pxs::ePxsOk) {
        storeError(error, pxs::ePxsBadImageInfo);
        return nullptr;
    }
    pxs::EPxsError code = pxs::ePxsOk;
    CPixImage* image = Library()->PrivateLoadPixImage(name, &code, progress);
    if (!image) {
        storeError(error, code != pxs::ePxsOk ? code : pxs::ePxsNotFound);
        return nullptr;
    }
    image->SetCache(CBufferMemoryMgr::Instance()->GetCacheFolder().c_str());
    CRasterSource* source = Library()->PrivateCreateRasterSource(image);
    if (!source) {
        delete image;
        storeError(error, pxs::ePxsNotFound);
        return nullptr;
    }
    CDriverObj* obj = image->GetDriverObj();
    // Read-only rasters open locked.
    if (obj && !obj->IsWritable())
        source->LockRasterSource();
    const char* options = obj ? obj->GetOptions() : nullptr;
    code = source->_LoadPyramid(options);
    if (code != pxs::ePxsOk && code != pxs::ePxsNoProjection) {
        source->ReleasePyramid(false);
        code = source->_CreatePyramid(options);
        if (code == pxs::ePxsOk)
            code = source->UpdatePyramid(nullptr, nullptr);
    }
    storeError(error, code);
    if (code == pxs::ePxsOk || code == pxs::ePxsNoProjection)
        return source;
    delete source;
    return nullptr;
}

CRasterSource* CPixStore::RasterCreate(TmplRect<int> rect, pxs::EPixelChannelDepth depth, int channels,
                                       pxs::EColorModel model, int tileSize, const char* fileName,
                                       const char* options, pxs::EPxsError* error)
{
    // A raster is a file; an image without one is made with CreateImage.
    if (!fileName || !*fileName) {
        storeError(error, pxs::ePxsBadParameter);
        return nullptr;
    }
    const char* file = fileName;
    CDriver* driver = CDriverMgr::GetInstance()->GetDriverByFile(file);
    if (!driver) {
        storeError(error, pxs::ePxsNoDriver);
        return nullptr;
    }
    const int tile = tileSize > 0 ? tileSize : 1024;
    CPixImage* image = Library()->PrivateCreateImage(rect, depth, channels, model, options);
    if (!image) {
        storeError(error, pxs::ePxsNotFound);
        return nullptr;
    }
    pxs::EPxsError code = CRasterSource::SetupImageStructure(image, driver, file, tile, tile, options);
    CRasterSource* source = nullptr;
    if (code == pxs::ePxsOk) {
        source = Library()->PrivateCreateRasterSource(image);
        if (!source) {
            code = pxs::ePxsNotFound;
        } else {
            CDriverObj* obj = image->GetDriverObj();
            if (obj && !obj->IsWritable())
                source->m_locked = true;
            code = source->_CreatePyramid(options);
        }
    }
    storeError(error, code);
    if (code == pxs::ePxsOk || code == pxs::ePxsNoProjection || code == pxs::ePxsNoMapTransform)
        return source;
    if (source)
        delete source;
    else
        delete image;
    return nullptr;
}

CRasterSource* CPixStore::RasterCreate(TmplRect<int> rect, pxs::EPixelType type, int tileSize, const char* fileName,
                                       const char* options, pxs::EPxsError* error)
{
    switch (type) {
    case pxs::ePixelGrey8:
        return RasterCreate(rect, pxs::ePixelDepth8, 1, pxs::eColorGrey, tileSize, fileName, options, error);
    case pxs::ePixelGrey32F:
        return RasterCreate(rect, pxs::ePixelDepth32F, 1, pxs::eColorGrey, tileSize, fileName, options, error);
    case pxs::ePixelRGB8:
        return RasterCreate(rect, pxs::ePixelDepth8, 3, pxs::eColorRGB, tileSize, fileName, options, error);
    case pxs::ePixelRGBA8:
        return RasterCreate(rect, pxs::ePixelDepth8, 4, pxs::eColorRGBA, tileSize, fileName, options, error);
    }
    storeError(error, pxs::ePxsBadParameter);
    return nullptr;
}

CRasterSource* CPixStore::RasterCreate(const CRasterSource* model, TmplRect<int> rect, const char* fileName,
                                       const char* options, int tileSize, pxs::EPxsError* error)
{
    const CPixImage* base = model ? model->GetConstImage() : nullptr;
    if (!base) {
        storeError(error, pxs::ePxsBadParameter);
        return nullptr;
    }
    return RasterCreate(rect, base->GetDepth(), base->GetChannelNum(), base->GetColorModel(),
                        tileSize > 0 ? tileSize : base->GetTileWidth(), fileName, options, error);
}

CRasterSource* CPixStore::RasterCopyCreate(const CRasterSource* source, const char* fileName, const char* options,
                                           pxs::EPxsError* error, pxs::ProgressCallback progress, int tileSize)
{
    if (!source || !source->GetImageRect()) {
        storeError(error, pxs::ePxsBadParameter);
        return nullptr;
    }
    pxs::EPxsError code = pxs::ePxsOk;
    CRasterSource* copy = RasterCreate(source, *source->GetImageRect(), fileName, options, tileSize, &code);
    if (!copy) {
        storeError(error, code);
        return nullptr;
    }
    code = source->_Copy(copy->_GetImage(), nullptr, nullptr, pxs::eInterNearest, nullptr, nullptr, nullptr);
    if (code == pxs::ePxsOk && !copy->IsPyramidLocked())
        code = copy->UpdatePyramid(nullptr, progress);
    storeError(error, code);
    return copy;
}

pxs::EPxsError CPixStore::RasterClose(CRasterSource* source, pxs::ProgressCallback)
{
    if (!source)
        return pxs::ePxsOk;
    int dropped = frontModifiedTiles(source->GetConstImage());
    for (int i = 0; i < source->_GetPyrCount(false); ++i)
        dropped += frontModifiedTiles(source->_GetPyramidImage(i, nullptr, nullptr));
    if (dropped > 0) {
        const char* url = source->GetUrl();
        const std::string text = "RasterClose: " + std::to_string(dropped) + " modified tile(s) of " +
                                 (url ? url : "a raster without file") + " dropped without being saved.";
        RaiseError(text.c_str());
    }
    source->Release(false);
    delete source;
    return pxs::ePxsOk;
}

pxs::EPxsError CPixStore::RasterDestroy(CRasterSource* source, bool deleteFiles)
{
    if (!source)
        return pxs::ePxsOk;
    source->Release(deleteFiles);
    delete source;
    return pxs::ePxsOk;
}

pxs::EPxsError CPixStore::RasterCopyFile(const char* source, const char* destination, pxs::ProgressCallback progress)
{
    const char* file = source;
    CDriver* driver = file ? CDriverMgr::GetInstance()->GetDriverByFile(file) : nullptr;
    return driver ? driver->CopyFiles(file, destination, progress) : pxs::ePxsNoDriver;
}

pxs::EPxsError CPixStore::DestroyRasterFiles(const char* name, pxs::ProgressCallback progress)
{
    const char* file = name;
    CDriver* driver = file ? CDriverMgr::GetInstance()->GetDriverByFile(file) : nullptr;
    return driver ? driver->DestroyFiles(file, progress) : pxs::ePxsNoDriver;
}

pxs::EPxsError CPixStore::GetFileList(const char* name, std::vector<std::string>& list)
{
    const char* file = name;
    CDriver* driver = file ? CDriverMgr::GetInstance()->GetDriverByFile(file) : nullptr;
    return driver ? driver->GetFileList(file, &list) : pxs::ePxsNoDriver;
}
