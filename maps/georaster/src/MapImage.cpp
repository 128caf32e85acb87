/*
 * Adds georeferencing to the PixStore raster library: CMapImage supplies the factories that make
 * geo images and geo sources, and wraps open, create and copy so that raster type, projection and
 * map transform are set on the result. InitMapImage must come first; it starts projections,
 * installs the CMapImage instance, loads plug-ins and then starts PixStore, and a shared counter
 * pairs it with ShutdownMapImage. The create overloads narrow down step by step: pixel types
 * become depth, channels and colour model, map bounds become a pixel rectangle, and the rectangle
 * versions do the work. Options travel as lines of key=value text, which the factories parse
 * again.
 */
#include <MapImage/MapImage.h>

#include <MapImage/GeoPixImageRvr.h>
#include <MapImage/GeoRasterSource.h>
#include <MapImage/GeoRasterSourceRvr.h>
#include <MapImage/LinearTransform.h>
#include <Mercaton/ProjectionImpl.h>
#include <PathKit/PathKit.h>
#include <PixStore/Driver.h>
#include <PixStore/DriverMgr.h>
#include <PixStore/DriverObj.h>

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <memory>
#include <strings.h>

namespace {

// Starts that are open; a failed start is not one.
int g_mapImageInitCount = 0;

// Only the presence of this symbol counts: UnloadIfNotGeoPlugin looks it up with dlsym and keeps a
// module that has it.
constexpr const char* kMapImageMarkerExport = "KxSdkMapImageDriverPlugin";
constexpr const char* kDriverOrderFile = "drvOrder.list";

// The error pointer is optional for callers, so codes are stored through this helper.
void mapImageStore(pxs::EPxsError* error, pxs::EPxsError code)
{
    if (error)
        *error = code;
}

std::string mapImageWorkingFolder()
{
    char buffer[PATH_MAX];
    if (!::getcwd(buffer, sizeof buffer))
        return "/";
    std::string folder = buffer;
    // The root folder already ends in a slash; other folders get one, so that a relative path can
    // be appended directly.
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    return folder;
}

// 17 through error for a type outside 0 to 3.
bool mapImagePixelFormat(pxs::EPixelType type, pxs::EPixelChannelDepth& depth, int& channels,
                         pxs::EColorModel& model, pxs::EPxsError* error)
{
    // There is no default branch: an unlisted value falls out of the switch to the error below,
    // and the three outputs stay unset.
    switch (type) {
    case pxs::ePixelGrey8:
        depth = pxs::ePixelDepth8, channels = 1, model = pxs::eColorGrey;
        return true;
    case pxs::ePixelGrey32F:
        depth = pxs::ePixelDepth32F, channels = 1, model = pxs::eColorGrey;
        return true;
    case pxs::ePixelRGB8:
        depth = pxs::ePixelDepth8, channels = 3, model = pxs::eColorRGB;
        return true;
    case pxs::ePixelRGBA8:
        depth = pxs::ePixelDepth8, channels = 4, model = pxs::eColorRGBA;
        return true;
    }
    mapImageStore(error, pxs::ePxsBadParameter);
    return false;
}

// The key must match exactly, while the value is compared without regard to case.
bool mapImageRvrEnabled(const std::map<std::string, std::string>& options)
{
    const auto it = options.find("rvr");
    return it != options.end() && strcasecmp(it->second.c_str(), "enabled") == 0;
}

}  // namespace

int CMapImage::GetInitCount() { return g_mapImageInitCount; }

// --- option text -----------------------------------------------------------

std::map<std::string, std::string> CMapImage::ReadOptions(const char* options)
{
    // Splits at line feeds and then at the first "=", so "a=b=c" gives key "a" with value "b=c". A
    // repeated key keeps its last value. Nothing is trimmed, so blanks and carriage returns stay
    // part of the text.
    std::map<std::string, std::string> map;
    if (!options)
        return map;
    const std::string text = options;
    size_t start = 0;
    // With "<=" a text that ends in a line feed yields one last empty line, which has no "=" and
    // is dropped.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(start, end - start);
        const size_t eq = line.find('=');
        // A line without "=", or whose only "=" ends it, says nothing.
        if (eq != std::string::npos && !(eq + 1 == line.size() && line.find('=', eq + 1) == std::string::npos))
            map[line.substr(0, eq)] = line.substr(eq + 1);
        start = end + 1;
    }
    return map;
}

// A missing key gives the unset type, which lets a caller fall back on a model image. A key with
// some other value than ePixelIsArea counts as point.
pxs::ERasterPixType CMapImage::RasterTypeOf(const std::map<std::string, std::string>& options)
{
    const auto it = options.find("rasterType");
    if (it == options.end())
        return pxs::eRasterTypeUnset;
    return strcasecmp(it->second.c_str(), "ePixelIsArea") == 0 ? pxs::eRasterPixelIsArea : pxs::eRasterPixelIsPoint;
}

// The line goes in front of the caller's options. Since ReadOptions keeps the last value of a
// repeated key, a rasterType line in those options overrides this one when the text is parsed. An
// unset type is written as point.
std::string CMapImage::RasterTypeOptionText(pxs::ERasterPixType type, const char* options)
{
    std::string text = "rasterType=";
    text += type == pxs::eRasterPixelIsArea ? "ePixelIsArea" : "ePixelIsPoint";
    text += "\n";
    if (options)
        text += options;
    return text;
}

// Converts two opposite corners of the bounds to pixels. With map tie (100, 500), pixel tie (0, 0)
// and scale 10, bounds of X 100 to 200 and Y 400 to 500 give the corners (0, 0) and (10, 10). The
// rectangle is 0, 0, 10, 10 for area pixels and 0, 0, 11, 11 for point pixels. On failure rect is
// left untouched.
bool CMapImage::PixelRectOfBounds(const GeoRect& bounds, const double* mapTransform, pxs::ERasterPixType type,
                                  TmplRect<int>& rect)
{
    // mapTransform holds nine doubles: map tie point, pixel tie point and scale, three each.
    const CLinearTransform transform =
        mapTransform ? CLinearTransform(mapTransform, mapTransform + 3, mapTransform + 6) : CLinearTransform();
    const double maxY = std::max(bounds.y0, bounds.y1);
    const double minY = std::min(bounds.y0, bounds.y1);
    double p[4] = {bounds.x0, maxY, bounds.x1, minY};
    if (!transform.InverseTransform(2, p, 2))
        return false;
    // The test is negated so that NaN fails as well. The limit of half INT_MAX also keeps the
    // width and height of the rectangle, plus the extra pixel added below, within int.
    for (double v : p)
        if (!(std::fabs(v) < INT_MAX / 2))
            return false;
    const int ax = GeoRoundHalfAway(p[0]), ay = GeoRoundHalfAway(p[1]);
    const int bx = GeoRoundHalfAway(p[2]), by = GeoRoundHalfAway(p[3]);
    // A negative scale can swap the corners, so they are sorted again in pixel space.
    rect = TmplRect<int>(std::min(ax, bx), std::min(ay, by), std::max(ax, bx), std::max(ay, by));
    // Point pixels sit on the grid positions themselves, so the end position needs a column and a
    // row of its own.
    if (type == pxs::eRasterPixelIsPoint) {
        ++rect.x1;
        ++rect.y1;
    }
    return true;
}

// --- factories -------------------------------------------------------------

CPixImage* CMapImage::PrivateCreateImage(const TmplRect<int>& rect, pxs::EPixelChannelDepth depth, int channels,
                                         pxs::EColorModel model, const char* options)
{
    // The result is null when the image object cannot be allocated, because of the nothrow new.
    const auto map = ReadOptions(options);
    const pxs::ERasterPixType type = RasterTypeOf(map);
    if (mapImageRvrEnabled(map))
        return new (std::nothrow) CGeoPixImageRvr(rect, type, depth, channels, model);
    return new (std::nothrow) CGeoPixImage(rect, type, depth, channels, model);
}

CPixImage* CMapImage::PrivateCreateImage(const TmplRect<int>& rect, const CPixImage* model, const char* options,
                                         int tileWidth, int tileHeight)
{
    const auto map = ReadOptions(options);
    pxs::ERasterPixType type = RasterTypeOf(map);
    // A type named in the options wins; otherwise a geo model passes its own on. If neither gives
    // one, the image keeps what its constructor set.
    if (type == pxs::eRasterTypeUnset)
        if (const auto* geo = dynamic_cast<const CGeoPixImage*>(model))
            type = geo->GetRasterType();
    CGeoPixImage* image = mapImageRvrEnabled(map)
                              ? new (std::nothrow) CGeoPixImageRvr(rect, model, tileWidth, tileHeight)
                              : new (std::nothrow) CGeoPixImage(rect, model, tileWidth, tileHeight);
    if (image && type != pxs::eRasterTypeUnset)
        image->SetRasterType(type);
    return image;
}

CRasterSource* CMapImage::PrivateCreateRasterSource(CPixImage* image)
{
    if (!image)
        return nullptr;
    std::string extension;
    const char* name = image->GetFileName();
    if (name)
        PathKit::SplitExtension(name, nullptr, &extension);
    CDriverObj* obj = image->GetDriverObj();
    // Either sign is enough: the extension of the file name, or the rvr option on the driver
    // object, which covers images whose name says nothing.
    const bool rvr = extension == ".rvr" || (obj && obj->GetOption("rvr"));
    CRasterSource* source = rvr ? static_cast<CRasterSource*>(new (std::nothrow) CGeoRasterSourceRvr(image))
                                : new (std::nothrow) CGeoRasterSource(image);
    // Links the image back to its new source; this is skipped when the allocation failed.
    if (source)
        image->SetRasterSource(source);
    return source;
}

CPixImage* CMapImage::PrivateLoadPixImage(const char* file, pxs::EPxsError* error, pxs::ProgressCallback progress)
{
    return CGeoPixImage::LoadGeoImage(file, error, nullptr, progress);
}

// --- start and shut-down ---------------------------------------------------

void CMapImage::LoadMapPlugins(const char** folders, std::string& orderFile)
{
    // The folder list ends with a null pointer and may itself be null. A folder or file that
    // cannot be used is skipped, so one bad entry does not stop the others from loading.
    CDriverMgr* registry = CDriverMgr::GetInstance();
    for (const char** folder = folders; folder && *folder; ++folder) {
        // By absolute path and without changing the working folder, so that
        // no module is looked for anywhere but here.
        std::string path = *folder;
        if (!PathKit::MakeAbsolutePath(mapImageWorkingFolder(), path))
            continue;
        // Symbolic links are resolved before the ownership check, so that the check and the later
        // dlopen work on the same folder path. A folder that does not exist fails here and is
        // skipped.
        char resolved[PATH_MAX];
        if (!::realpath(path.c_str(), resolved))
            continue;
        std::string dir = resolved;
        if (!IsTrustedPluginPath(dir.c_str(), true)) {
            std::fprintf(stderr, "MapImage: plugin folder not loaded (owned by another user or writable by others) : %s\n",
                         dir.c_str());
            continue;
        }
        if (dir.back() != '/')
            dir += '/';
        // The first folder that passes the check supplies the order file, even if it holds no
        // plug-ins. Later folders do not replace it.
        if (orderFile.empty())
            orderFile = dir + kDriverOrderFile;
        std::vector<std::string> names;
        if (!PathKit::ListFolderNames(dir, names))
            continue;
        for (const std::string& name : names) {
            if (!IsPluginFileName(name))
                continue;
            const std::string file = dir + name;
            if (!IsTrustedPluginPath(file.c_str(), false)) {
                std::fprintf(stderr,
                             "MapImage: plugin not loaded (not a regular file of the user or root, or writable by "
                             "others) : %s\n",
                             name.c_str());
                continue;
            }
            // RTLD_NOLOAD returns a handle only for a module that is already in the process, but
            // still raises its reference count, hence the dlclose. A module that is loaded but
            // unknown to the registry goes on to be registered below.
            if (void* loaded = ::dlopen(file.c_str(), RTLD_NOW | RTLD_NOLOAD)) {
                // Loaded already: registered once only.
                const bool known = registry->HasModule(loaded);
                ::dlclose(loaded);
                if (known)
                    continue;
            }
            // RTLD_NOW makes a plug-in with unresolved symbols fail here instead of at a later
            // call, and RTLD_LOCAL keeps its symbols from being used to resolve those of other
            // modules.
            void* module = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
            if (!module) {
                std::fprintf(stderr, "MapImage: Error loading plugin : %s\n", name.c_str());
                continue;
            }
            // Anything but 0 means that registration failed. The registry has to forget the module
            // before dlclose, which may unmap the code that its entries refer to.
            if (CallRegisterMethod(module) != 0) {
                registry->ForgetModule(module);
                ::dlclose(module);
            }
        }
    }
}

// Run on the registered modules at the end of a start. A module stays if it exports the marker or
// if the cache driver comes from it, because that driver is still needed after the plain drivers
// are gone.
void CMapImage::UnloadIfNotGeoPlugin(void* module)
{
    if (!module || ::dlsym(module, kMapImageMarkerExport))
        return;
    if (CDriverMgr::GetInstance()->IsComingFrom(module, GetCacheDriver()))
        return;
    Unload(module);
    // A module without an unregistering export leaves no driver behind either.
    CDriverMgr::GetInstance()->ForgetModule(module);
}

pxs::EPxsError CMapImage::InitMapImage(const char* projectionFolder, const char* cacheFolder, int cacheSize1,
                                       int cacheSize2, void* reserved, const char** pluginFolders)
{
    // Only the first start does any work. A nested start just raises the count, and its arguments
    // are ignored.
    if (++g_mapImageInitCount > 1)
        return pxs::ePxsOk;
    // Read before anything is started, so a relative projection folder is resolved against the
    // folder that was current on entry.
    const std::string workingFolder = mapImageWorkingFolder();
    if (!mrc::CProjectionImpl::Init(projectionFolder)) {
        --g_mapImageInitCount;
        return pxs::ePxsProjectionInit;
    }
    std::string absolute = projectionFolder ? projectionFolder : "";
    // If no absolute path can be made, the folder is registered as the caller gave it.
    if (!PathKit::MakeAbsolutePath(workingFolder, absolute))
        absolute = projectionFolder ? projectionFolder : "";
    CDriverMgr* registry = CDriverMgr::GetInstance();
    // The folder of this start holds, not one of an earlier start.
    registry->SetProperty("ProjectionDataDir", nullptr);
    registry->SetProperty("ProjectionDataDir", absolute.c_str());
    // Before any plug-in: plug-ins offer their georeferenced drivers only
    // to this library.
    if (!gPixStoreInstance)
        gPixStoreInstance = new CMapImage;
    std::string orderFile;
    LoadMapPlugins(pluginFolders, orderFile);
    const pxs::EPxsError result = InitPixStore(cacheFolder, cacheSize1, cacheSize2, reserved, nullptr);
    // The drivers are collected first and removed afterwards, since removing one while walking by
    // index would shift those behind it and skip some.
    std::vector<CDriver*> plain;
    for (int i = 0; CDriver* driver = registry->GetDriverByIdx(i); ++i)
        if (!driver->IsGeoDriver())
            plain.push_back(driver);
    for (CDriver* driver : plain)
        registry->RemoveDriver(driver);
    // This comes after the plain drivers have been removed; the order file is applied last, to the
    // drivers that remain.
    registry->PerformOnModules(&UnloadIfNotGeoPlugin);
    registry->ReorderByListFile(orderFile.c_str());
    if (result != pxs::ePxsOk) {
        // A failed start leaves nothing started, so that a later start runs.
        ShutdownPixStore();
        mrc::CProjectionImpl::Shutdown();
        --g_mapImageInitCount;
    }
    return result;
}

// Each successful start needs its own shut-down. After two starts the first call returns
// ePxsStillInUse and leaves everything running, and the second one does the work. Without a start
// the count is not touched, so it cannot fall below zero.
pxs::EPxsError CMapImage::ShutdownMapImage()
{
    if (g_mapImageInitCount <= 0)
        return pxs::ePxsNotInitialised;
    if (--g_mapImageInitCount != 0)
        return pxs::ePxsStillInUse;
    mrc::CProjectionImpl::Shutdown();
    return ShutdownPixStore();
}

// --- open and create -------------------------------------------------------

CGeoRasterSource* CMapImage::RasterOpen(const char* file, const int* defaultEpsgCode, pxs::EPxsError* error,
                                        pxs::ProgressCallback progress)
{
    pxs::EPxsError code = pxs::ePxsOk;
    CRasterSource* opened = CPixStore::RasterOpen(file, &code, progress);
    mapImageStore(error, code);
    // A missing projection is tolerated at this point, because the default EPSG code may still
    // supply one.
    if (code != pxs::ePxsOk && code != pxs::ePxsNoProjection) {
        if (opened)
            CPixStore::RasterDestroy(opened, false);
        return nullptr;
    }
    // PrivateCreateRasterSource of this class makes geo sources only, so a source of another type
    // did not come from it. That is reported as not initialised.
    auto* source = dynamic_cast<CGeoRasterSource*>(opened);
    if (!source) {
        // The flag is false on the failure paths of an open, so that the caller's existing files
        // stay on disk. The create functions pass true, as the files there are new.
        CPixStore::RasterDestroy(opened, false);
        mapImageStore(error, pxs::ePxsNotInitialised);
        return nullptr;
    }
    const CGeoPixImage* base = source->GetGeoImage();
    if (!base || !base->GetProjection()) {
        if (defaultEpsgCode) {
            // The unique_ptr frees the projection if the code turns out to be invalid; release
            // hands it to the source otherwise. A default code is used only when the image has no
            // projection of its own.
            auto projection = std::make_unique<mrc::CProjectionImpl>(*defaultEpsgCode, nullptr);
            if (projection->IsValid()) {
                source->_SetProjection(projection.release());
                code = pxs::ePxsOk;
            } else {
                code = pxs::ePxsNotApplicable;
            }
        } else {
            code = pxs::ePxsNoProjection;
        }
    }
    // Replaces the code stored after opening, so a tolerated ePxsNoProjection becomes ePxsOk once
    // the default has been applied.
    mapImageStore(error, code);
    if (code != pxs::ePxsOk) {
        CPixStore::RasterDestroy(source, false);
        return nullptr;
    }
    return source;
}

CGeoRasterSource* CMapImage::RasterCreate(const TmplRect<int>& rect, pxs::EPixelChannelDepth depth, int channels,
                                          pxs::EColorModel model, pxs::ERasterPixType rasterType, const int* epsgCode,
                                          const double* mapTransform, int tileSize, const char* file,
                                          const char* options, pxs::EPxsError* error)
{
    // The transform is required here, unlike in the overloads that take a model and can copy its
    // transform.
    if (!mapTransform) {
        mapImageStore(error, pxs::ePxsBadParameter);
        return nullptr;
    }
    const std::string text = RasterTypeOptionText(rasterType, options);
    pxs::EPxsError code = pxs::ePxsOk;
    CRasterSource* created =
        CPixStore::RasterCreate(rect, depth, channels, model, tileSize, file, text.c_str(), &code);
    auto* source = dynamic_cast<CGeoRasterSource*>(created);
    if (created && !source) {
        CPixStore::RasterDestroy(created, true);
        mapImageStore(error, pxs::ePxsNotInitialised);
        return nullptr;
    }
    // The steps stop at the first failure, and the pyramid is georeferenced only after transform
    // and projection have been accepted. The source is returned even when a step fails, so a
    // caller must look at the error code as well as the pointer, and still has to close or destroy
    // it.
    if (source && code == pxs::ePxsOk) {
        source->SetRasterType(rasterType);
        code = source->SetMapTransform(mapTransform);
        if (epsgCode && code == pxs::ePxsOk)
            code = source->SetProjectionCode(*epsgCode);
        if (code == pxs::ePxsOk)
            source->SetupPyramidGeoRef();
    }
    mapImageStore(error, code);
    return source;
}

CGeoRasterSource* CMapImage::RasterCreate(const TmplRect<int>& rect, pxs::EPixelType type,
                                          pxs::ERasterPixType rasterType, const int* epsgCode,
                                          const double* mapTransform, int tileSize, const char* file,
                                          const char* options, pxs::EPxsError* error)
{
    pxs::EPixelChannelDepth depth;
    int channels;
    pxs::EColorModel model;
    // The three values are set only on success, so they must not be used before this check.
    if (!mapImagePixelFormat(type, depth, channels, model, error))
        return nullptr;
    return RasterCreate(rect, depth, channels, model, rasterType, epsgCode, mapTransform, tileSize, file, options,
                        error);
}

CGeoRasterSource* CMapImage::RasterCreate(const GeoRect& bounds, pxs::EPixelChannelDepth depth, int channels,
                                          pxs::EColorModel model, pxs::ERasterPixType rasterType, const int* epsgCode,
                                          const double* mapTransform, int tileSize, const char* file,
                                          const char* options, pxs::EPxsError* error)
{
    TmplRect<int> rect;
    // A null mapTransform can pass this conversion, which then uses the default transform, but the
    // rectangle overload called below refuses it with ePxsBadParameter.
    if (!PixelRectOfBounds(bounds, mapTransform, rasterType, rect)) {
        mapImageStore(error, pxs::ePxsGeoreferenceFailed);
        return nullptr;
    }
    return RasterCreate(rect, depth, channels, model, rasterType, epsgCode, mapTransform, tileSize, file, options,
                        error);
}

CGeoRasterSource* CMapImage::RasterCreate(const GeoRect& bounds, pxs::EPixelType type, pxs::ERasterPixType rasterType,
                                          const int* epsgCode, const double* mapTransform, int tileSize,
                                          const char* file, const char* options, pxs::EPxsError* error)
{
    pxs::EPixelChannelDepth depth;
    int channels;
    pxs::EColorModel model;
    if (!mapImagePixelFormat(type, depth, channels, model, error))
        return nullptr;
    return RasterCreate(bounds, depth, channels, model, rasterType, epsgCode, mapTransform, tileSize, file, options,
                        error);
}

CGeoRasterSource* CMapImage::RasterCreate(const CGeoRasterSource* model, const TmplRect<int>& rect,
                                          const int* epsgCode, const double* mapTransform, int tileSize,
                                          const char* file, const char* options, pxs::EPxsError* error)
{
    if (!model) {
        mapImageStore(error, pxs::ePxsBadParameter);
        return nullptr;
    }
    // The raster type cannot be chosen in this overload; it is taken from the model and set again
    // on the new source after creation.
    const pxs::ERasterPixType rasterType = model->GetRasterType();
    const std::string text = RasterTypeOptionText(rasterType, options);
    pxs::EPxsError code = pxs::ePxsOk;
    CRasterSource* created = CPixStore::RasterCreate(model, rect, file, text.c_str(), tileSize, &code);
    auto* source = dynamic_cast<CGeoRasterSource*>(created);
    if (created && !source) {
        CPixStore::RasterDestroy(created, true);
        mapImageStore(error, pxs::ePxsNotInitialised);
        return nullptr;
    }
    if (source) {
        source->SetRasterType(rasterType);
        // An EPSG code or transform given by the caller replaces the model's. Otherwise the
        // model's object is copied, so the two sources never share one and either can be closed
        // first. A model without one passes on null.
        if (epsgCode) {
            code = source->SetProjectionCode(*epsgCode);
        } else {
            const mrc::CProjection* projection = model->_GetProjection();
            code = source->_SetProjection(projection ? projection->CreateCopy() : nullptr);
        }
        if (code == pxs::ePxsOk) {
            if (mapTransform) {
                code = source->SetMapTransform(mapTransform);
            } else {
                const CPixCoordTransform* transform = model->_GetMapTransform();
                code = source->_SetMapTransform(transform ? transform->CreateCopy() : nullptr);
            }
        }
    }
    mapImageStore(error, code);
    return source;
}

CGeoRasterSource* CMapImage::RasterCreate(const CGeoRasterSource* model, const GeoRect& bounds, const int* epsgCode,
                                          const double* mapTransform, int tileSize, const char* file,
                                          const char* options, pxs::EPxsError* error)
{
    if (!model) {
        mapImageStore(error, pxs::ePxsBadParameter);
        return nullptr;
    }
    // Room for the nine numbers of the model's own transform, which converts the bounds when the
    // caller gives none.
    double own[9];
    const double* transform = mapTransform;
    if (!transform && model->GetMapTransform(own) == pxs::ePxsOk)
        transform = own;
    TmplRect<int> rect;
    if (!PixelRectOfBounds(bounds, transform, model->GetRasterType(), rect)) {
        mapImageStore(error, pxs::ePxsGeoreferenceFailed);
        return nullptr;
    }
    // Passes the caller's mapTransform and not the local one: if it is null, the called overload
    // copies the model's transform object itself instead of rebuilding it from nine numbers.
    return RasterCreate(model, rect, epsgCode, mapTransform, tileSize, file, options, error);
}

CGeoRasterSource* CMapImage::RasterCreateRvr(const GeoRect& bounds, pxs::EPixelChannelDepth depth, int channels,
                                             pxs::EColorModel model, pxs::ERasterPixType rasterType,
                                             const int* epsgCode, const double* mapTransform, const char* file,
                                             int tileSize, pxs::EPxsError* error)
{
    // The other create functions hand a null file on to PixStore; here a name is required, because
    // its extension selects the format.
    if (!file) {
        mapImageStore(error, pxs::ePxsMissingParameter);
        return nullptr;
    }
    TmplRect<int> rect;
    if (!PixelRectOfBounds(bounds, mapTransform, rasterType, rect)) {
        mapImageStore(error, pxs::ePxsGeoreferenceFailed);
        return nullptr;
    }
    std::string name = file;
    // PrivateCreateRasterSource recognises the format by this extension, and no options are passed
    // on that could name it otherwise.
    if (!PathKit::EnsureExtension(name, ".rvr")) {
        mapImageStore(error, pxs::ePxsBadParameter);
        return nullptr;
    }
    return RasterCreate(rect, depth, channels, model, rasterType, epsgCode, mapTransform, tileSize, name.c_str(),
                        nullptr, error);
}

CGeoRasterSource* CMapImage::RasterCopyCreate(const CGeoRasterSource* source, const char* file, const char* options,
                                              pxs::EPxsError* error, pxs::ProgressCallback progress, int tileSize)
{
    if (!source) {
        mapImageStore(error, pxs::ePxsBadParameter);
        return nullptr;
    }
    // The raster type reaches the copy through the option text only; it is not set again
    // afterwards as in the create functions.
    const std::string text = RasterTypeOptionText(source->GetRasterType(), options);
    pxs::EPxsError code = pxs::ePxsOk;
    CRasterSource* created = CPixStore::RasterCopyCreate(source, file, text.c_str(), &code, progress, tileSize);
    auto* copy = dynamic_cast<CGeoRasterSource*>(created);
    if (created && !copy) {
        CPixStore::RasterDestroy(created, true);
        mapImageStore(error, pxs::ePxsNotInitialised);
        return nullptr;
    }
    // The georeference is added only to a copy that succeeded, as separate objects, so the copy
    // does not depend on the lifetime of the source.
    if (copy && code == pxs::ePxsOk) {
        const mrc::CProjection* projection = source->_GetProjection();
        copy->_SetProjection(projection ? projection->CreateCopy() : nullptr);
        const CPixCoordTransform* transform = source->_GetMapTransform();
        copy->_SetMapTransform(transform ? transform->CreateCopy() : nullptr);
    }
    mapImageStore(error, code);
    return copy;
}

// --- close, destroy and files ----------------------------------------------

pxs::EPxsError CMapImage::RasterClose(CGeoRasterSource* source, pxs::ProgressCallback progress)
{
    // This class keeps no record of open sources, so closing and destroying need no work here
    // beyond the base class call.
    return CPixStore::RasterClose(source, progress);
}

pxs::EPxsError CMapImage::RasterDestroy(CGeoRasterSource* source, bool deleteFiles)
{
    return CPixStore::RasterDestroy(source, deleteFiles);
}

pxs::EPxsError CMapImage::RasterCopyFile(const char* from, const char* to, pxs::ProgressCallback progress)
{
    return CPixStore::RasterCopyFile(from, to, progress);
}

pxs::EPxsError CMapImage::GetFileList(const char* file, std::vector<std::string>& files)
{
    return CPixStore::GetFileList(file, files);
}

pxs::EPxsError CMapImage::DestroyRasterFiles(const char* file, pxs::ProgressCallback progress)
{
    return CPixStore::DestroyRasterFiles(file, progress);
}
