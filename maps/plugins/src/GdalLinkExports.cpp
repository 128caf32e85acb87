// The GdalLink plug-in's entry points. The driver joins only the
// georeferenced raster library: under the plain raster library the plug-in
// registers nothing.
#include "GdalLink.h"

#include <MapImage/MapImage.h>
#include <PixStore/DriverMgr.h>
#include <PixStore/PluginEntries.h>

#include <cpl_conv.h>
#include <gdal.h>

namespace {

void* g_gdalModule = nullptr;

CGdalLink& gdalDriver()
{
    static CGdalLink driver;
    return driver;
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) int KxSdkDriverRegisterPlugin(void* module)
{
    g_gdalModule = module;
    GDALAllRegister();
    if (dynamic_cast<CMapImage*>(gPixStoreInstance) == nullptr)
        return 0;
    CDriverMgr* registry = CDriverMgr::GetInstance();
    registry->RegisterDriver(module, &gdalDriver());
    if (const char* folder = registry->GetProperty("ProjectionDataDir"))
        CPLSetConfigOption("GDAL_DATA", folder);
    return 0;
}

__attribute__((visibility("default"))) int KxSdkDriverUnregisterPlugin(void*)
{
    CDriverMgr::GetInstance()->ForgetModule(g_gdalModule);
    return 0;
}

__attribute__((visibility("default"))) int KxSdkMapImageDriverPlugin() { return 0; }

}  // extern "C"
