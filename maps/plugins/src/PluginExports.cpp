// The plug-in's entry points, found by name when the raster library loads it.
#include "CsvHook.h"
#include "GeoTileDriver.h"
#include "GeoTileDriverRvr.h"
#include "TileDriver.h"

#include <MapImage/MapImage.h>
#include <PixStore/DriverMgr.h>
#include <PixStore/PluginEntries.h>

namespace {

void* g_gbrModule = nullptr;

CTileDriver& gbrPlainDriver()
{
    static CTileDriver driver;
    return driver;
}

CGeoTileDriver& gbrGeoDriver()
{
    static CGeoTileDriver driver;
    return driver;
}

CGeoTileDriverRvr& gbrRvrDriver()
{
    static CGeoTileDriverRvr driver;
    return driver;
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) int KxSdkDriverRegisterPlugin(void* module)
{
    g_gbrModule = module;
    // The georeferenced drivers join only the georeferenced library; the
    // plain driver serves every instance (it is also the disk cache's). The
    // registry asks drivers in this order, so "geogbr" comes before "gbr";
    // the multi-resolution driver (".rvr") follows them.
    const bool underMapImage = dynamic_cast<CMapImage*>(gPixStoreInstance) != nullptr;
    CDriverMgr* registry = CDriverMgr::GetInstance();
    if (underMapImage) {
        registry->RegisterDriver(module, &gbrGeoDriver());
        GbrInstallCsvHook();
    }
    registry->RegisterDriver(module, &gbrPlainDriver());
    if (underMapImage)
        registry->RegisterDriver(module, &gbrRvrDriver());
    return 0;
}

__attribute__((visibility("default"))) int KxSdkDriverUnregisterPlugin(void*)
{
    CDriverMgr::GetInstance()->ForgetModule(g_gbrModule);
    return 0;
}

__attribute__((visibility("default"))) int KxSdkMapImageDriverPlugin() { return 0; }

}  // extern "C"
