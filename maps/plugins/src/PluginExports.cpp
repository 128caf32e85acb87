// The plug-in's entry points, found by name when the raster library loads it.
#include "TileDriver.h"

#include <PixStore/DriverMgr.h>

namespace {

void* g_gbrModule = nullptr;

CTileDriver& gbrPlainDriver()
{
    static CTileDriver driver;
    return driver;
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) int KxSdkDriverRegisterPlugin(void* module)
{
    g_gbrModule = module;
    // The georeferenced drivers join under the georeferenced library; the
    // plain driver serves every instance (it is also the disk cache's).
    CDriverMgr::GetInstance()->RegisterDriver(module, &gbrPlainDriver());
    return 0;
}

__attribute__((visibility("default"))) int KxSdkDriverUnregisterPlugin()
{
    CDriverMgr::GetInstance()->ForgetModule(g_gbrModule);
    return 0;
}

__attribute__((visibility("default"))) int KxSdkMapImageDriverPlugin() { return 0; }

}  // extern "C"
