// A test plug-in built three ways: with the MapImage marker and two
// georeferenced drivers (types "geogbr" and "gdal", offered only under a
// CMapImage), as a plain driver "gbr" without marker (the disk cache's), and
// as a georeferenced driver "nomark" without marker.
#include <MapImage/MapImage.h>
#include <PixStore/Driver.h>
#include <PixStore/DriverMgr.h>
#include <PixStore/PluginEntries.h>

#include <string>

namespace {

// Keeps the handle given at registration, because the unregister entry leaves its own argument
// unnamed and removes the drivers by this one. Both calls then use the same key.
void* g_entryTestModule = nullptr;

// A driver that exists to be registered and picked: it reports a type and a georeferencing flag
// and recognises files by name. It creates no driver object, and its file operations answer
// ePxsNotSupported without touching their output arguments.
class EntryTestDriver : public CDriver {
public:
    EntryTestDriver(const char* type, bool geo) : m_type(type), m_geo(geo) {}
    CDriverObj* CreateDriverObj(CPixImage*, int) override { return nullptr; }
    void DestroyDriverObj(CDriverObj*) override {}
    const char* GetType() const override { return m_type; }
    bool CanOpen(const char* file) override
    {
        // A null name becomes an empty string, since building a std::string from null is
        // undefined. The size test keeps the subtraction below from wrapping and also refuses a
        // bare ".ent"; "a.ent" passes and "a.ENT" does not.
        const std::string name = file ? file : "";
        return name.size() > 4 && name.compare(name.size() - 4, 4, ".ent") == 0;
    }
    bool IsGeoDriver() const override { return m_geo; }
    pxs::EPxsError GetImageInfo(const char*, pxs::SImageInfo*, int*, int*) override { return pxs::ePxsNotSupported; }
    pxs::EPxsError GetPyramidCount(const char*, int*) override { return pxs::ePxsNotSupported; }
    pxs::EPxsError GetPyramidLevelInfo(const char*, int, double*, TmplRect<int>*, int*, int*) override
    {
        return pxs::ePxsNotSupported;
    }
    pxs::EPxsError CopyFiles(const char*, const char*, pxs::ProgressCallback) override { return pxs::ePxsNotSupported; }
    pxs::EPxsError GetFileList(const char*, std::vector<std::string>*) override { return pxs::ePxsNotSupported; }
    pxs::EPxsError DestroyFiles(const char*, pxs::ProgressCallback) override { return pxs::ePxsNotSupported; }

private:
    // Held as a pointer, not a copy, so the text must outlive the driver. The string literals used
    // here do.
    const char* m_type;
    bool m_geo;
};

}  // namespace

extern "C" {

__attribute__((visibility("default"))) int KxSdkDriverRegisterPlugin(void* module)
{
    g_entryTestModule = module;
    CDriverMgr* registry = CDriverMgr::GetInstance();
#if defined(ENTRY_TEST_MARKED)
    // Static, because the registry is handed addresses that are still needed after this function
    // returns.
    static EntryTestDriver geogbr("geogbr", true);
    static EntryTestDriver gdal("gdal", true);
    // The cast gives null for an instance of another class, and also for a null instance; in both
    // cases neither driver is registered, yet the entry still returns 0.
    if (dynamic_cast<CMapImage*>(gPixStoreInstance)) {
        registry->RegisterDriver(module, &geogbr);
        registry->RegisterDriver(module, &gdal);
    }
#elif defined(ENTRY_TEST_PLAIN)
    static EntryTestDriver gbr("gbr", false);
    registry->RegisterDriver(module, &gbr);
#else
    static EntryTestDriver nomark("nomark", true);
    registry->RegisterDriver(module, &nomark);
#endif
    return 0;
}

__attribute__((visibility("default"))) int KxSdkDriverUnregisterPlugin(void*)
{
    CDriverMgr::GetInstance()->ForgetModule(g_entryTestModule);
    return 0;
}

#if defined(ENTRY_TEST_MARKED)
// Looked up by MapImage, never called.
__attribute__((visibility("default"))) int KxSdkMapImageDriverPlugin() { return 0; }
#endif

}  // extern "C"
