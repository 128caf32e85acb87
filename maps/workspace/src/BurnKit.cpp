// The library's start and end: checks of the folders and cache sizes the
// display passes, then the raster stack's own start.
#include <BurnKit/Workspace.h>

#include <PathKit/PathKit.h>
#include <MapImage/MapImage.h>

#include <string>
#include <sys/stat.h>
#include <vector>

namespace brn {

namespace {

bool BurnKitIsDirectory(const char* path)
{
    struct stat st{};
    return path && *path && ::stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

// Plug-ins here are shared objects: at least one name ending in ".so".
bool BurnKitHasPlugin(const char* folder)
{
    std::vector<std::string> names;
    if (!PathKit::ListFolderNames(folder, names))
        return false;
    for (const std::string& name : names)
        if (name.size() > 3 && name.compare(name.size() - 3, 3, ".so") == 0)
            return true;
    return false;
}

}  // namespace

EErrorCode InitBurnKit(const char* projectionFolder, const char* cacheFolder, int cacheSize1, int cacheSize2,
                       const char** driverFolders)
{
    if (!BurnKitIsDirectory(projectionFolder))
        return eInitNadFolder;
    if (cacheSize1 < 512 && cacheSize2 < 256)
        return eInitCacheSize;
    if (!driverFolders || !driverFolders[0] || !BurnKitIsDirectory(driverFolders[0]) ||
        !BurnKitHasPlugin(driverFolders[0]))
        return eInitDriversFolder;
    // The georeferenced raster library starts the projections, the raster
    // library and the driver plug-ins of every listed folder.
    return FromRasterResult(
        CMapImage::InitMapImage(projectionFolder, cacheFolder, cacheSize1, cacheSize2, nullptr, driverFolders));
}

EErrorCode ShutdownBurnKit() { return FromRasterResult(CMapImage::ShutdownMapImage()); }

}  // namespace brn
