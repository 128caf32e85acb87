// The GdalLink plug-in's entry points. The driver joins only the
// georeferenced raster library, whose entry registers it: under the plain
// raster library the plug-in registers nothing.
#include "GdalLink.h"

#include <PixStore/DriverMgr.h>

#include <cpl_conv.h>
#include <gdal.h>

namespace {

void* g_gdalModule = nullptr;

}  // namespace

extern "C" {

__attribute__((visibility("default"))) int KxSdkDriverRegisterPlugin(void* module)
{
    g_gdalModule = module;
    GDALAllRegister();
    if (const char* folder = CDriverMgr::GetInstance()->GetProperty("ProjectionDataDir"))
        CPLSetConfigOption("GDAL_DATA", folder);
    return 0;
}

__attribute__((visibility("default"))) int KxSdkDriverUnregisterPlugin()
{
    CDriverMgr::GetInstance()->ForgetModule(g_gdalModule);
    return 0;
}

__attribute__((visibility("default"))) int KxSdkMapImageDriverPlugin() { return 0; }

}  // extern "C"
