// A test plug-in: the raw-tile format with an ENVI header per file,
// registered as "gbr" for files "*.gbr", with pyramid levels in files of
// their own ("<name>.L<level>" and its header). Built as a module and
// loaded by InitPixStore at run time.
#include <PixStoreTesting/FakeTileDriver.h>

#include <PixStore/DriverMgr.h>
#include <PixStore/PluginEntries.h>

#include <map>
#include <string>

namespace {

// Kept from registration, because the unregister entry ignores its argument and hands this handle
// to ForgetModule.
void* g_rawPluginModule = nullptr;

// Level 0 of "a.gbr" is "a.gbr.L0", which is the first reduction and not the base.
std::string rawLevelName(const std::string& base, int level) { return base + ".L" + std::to_string(level); }

class GbrRawDriverObj : public pxs_test::FakeTileDriverObj {
public:
    using FakeTileDriverObj::FakeTileDriverObj;

    // A file whose owner may not write it is read-only (the mode bits, which
    // hold for root too).
    bool IsWritable() override
    {
        struct stat st;
        // A raster without a name, or whose file does not exist yet, counts as writable; otherwise
        // a new file could not be created.
        return m_name.empty() || ::stat(m_name.c_str(), &st) != 0 || (st.st_mode & S_IWUSR) != 0;
    }

    pxs::EPxsError SetOption(const char* key, const char* value) override
    {
        if (!key)
            return pxs::ePxsNullText;
        // A null value is stored as empty text, so GetOption can tell an option that was set
        // without a value from one that was not set.
        m_options[key] = value ? value : "";
        // The text is rebuilt from the map on each change, one "key=value" a line in key order. A
        // pointer got earlier from GetOptions must not be used after this.
        m_optionText.clear();
        for (const auto& o : m_options)
            m_optionText += (m_optionText.empty() ? "" : "\n") + o.first + "=" + o.second;
        return pxs::ePxsOk;
    }
    const char* GetOptions() const override { return m_optionText.empty() ? nullptr : m_optionText.c_str(); }
    const char* GetOption(const char* key) override
    {
        const auto it = key ? m_options.find(key) : m_options.end();
        return it == m_options.end() ? nullptr : it->second.c_str();
    }
    // Levels while the longer side stays at 64 or more, or "levels=n".
    pxs::EPxsError GetPyramidCount(const TmplRect<int>* rect, int* count) override
    {
        if (!rect || !count)
            return pxs::ePxsBadParameter;
        // The option wins over the size rule. atoi turns text that is not a number into 0 levels.
        if (const char* levels = GetOption("levels")) {
            *count = std::atoi(levels);
            return pxs::ePxsOk;
        }
        // For 1001 x 667 the shifts give 500, 250 and 125, then 62 stops the loop at three levels.
        const int side = std::max(rect->GetWidth(), rect->GetHeight());
        int n = 0;
        while ((side >> (n + 1)) >= 64)
            ++n;
        *count = n;
        return pxs::ePxsOk;
    }
    pxs::EPxsError GetPyramidLevelGeometry(const TmplRect<int>* rect, int level, double* factor,
                                           TmplRect<int>* levelRect, int* tw, int* th) override
    {
        if (!rect || level < 0)
            return pxs::ePxsLevelOutOfRange;
        // Level 0 has factor 2, level 1 has 4. Sides round up, so 1001 at level 2 gives (1001 + 7)
        // / 8 = 126.
        const int f = 2 << level;
        *factor = f;
        *levelRect = TmplRect<int>(0, 0, (rect->GetWidth() + f - 1) / f, (rect->GetHeight() + f - 1) / f);
        *tw = 256;
        *th = 256;
        return pxs::ePxsOk;
    }
    pxs::EPxsError OpenPyramidLevel(const char* base, int level, double) override
    {
        if (!base)
            return pxs::ePxsNullText;
        // From here on the object stands for the level's own file. The header's result is not
        // checked, so a level that has not been written yet opens too.
        m_name = rawLevelName(base, level);
        pxs_test::ReadEnviHeader(m_name, m_info);
        return pxs::ePxsOk;
    }
    pxs::EPxsError GetStoredPyramidCount(int* levels, int*) override
    {
        int n = 0;
        struct stat st;
        // The headers decide, counted from 0 up to the first gap; a level behind a missing one is
        // not found.
        while (!m_name.empty() && ::stat((rawLevelName(m_name, n) + ".hdr").c_str(), &st) == 0)
            ++n;
        *levels = n;
        return pxs::ePxsOk;
    }
    pxs::EPxsError GetStoredPyramidLevelInfo(int level, double* factor, TmplRect<int>* rect, int* tw,
                                             int* th) override
    {
        pxs::SImageInfo info;
        if (level < 0 || !pxs_test::ReadEnviHeader(rawLevelName(m_name, level), info))
            return pxs::ePxsLevelOutOfRange;
        *factor = 2 << level;
        *rect = info.rect;
        *tw = 0;
        *th = 0;
        return pxs::ePxsOk;
    }
    pxs::EPxsError RemoveFiles() override
    {
        // The levels must be counted before anything is deleted, since the count rests on the
        // headers that the loop removes.
        int levels = 0;
        GetStoredPyramidCount(&levels, nullptr);
        for (int i = 0; i < levels; ++i) {
            ::unlink(rawLevelName(m_name, i).c_str());
            ::unlink((rawLevelName(m_name, i) + ".hdr").c_str());
        }
        return FakeTileDriverObj::RemoveFiles();
    }

private:
    std::map<std::string, std::string> m_options;
    std::string m_optionText;
};

pxs_test::FakeTileFormat gbrRawFormat()
{
    // Everything but the type and the extension is taken over from the raw tile format.
    pxs_test::FakeTileFormat format = pxs_test::rawTileFormat();
    format.type = "gbr";
    format.extensions = {".gbr"};
    return format;
}

class GbrRawDriver : public pxs_test::FakeTileDriver {
public:
    GbrRawDriver() : FakeTileDriver(gbrRawFormat()) {}
    CDriverObj* CreateDriverObj(CPixImage* image, int) override { return new GbrRawDriverObj(this, image); }
};

// The registry holds a pointer to this object, so the module has to stay loaded while the driver
// is registered.
GbrRawDriver g_gbrRawDriver;

}  // namespace

// C linkage keeps the name unmangled and default visibility keeps it exported, so that it can be
// looked up by name in the loaded module.
extern "C" __attribute__((visibility("default"))) int KxSdkDriverRegisterPlugin(void* module)
{
    g_rawPluginModule = module;
    CDriverMgr::GetInstance()->RegisterDriver(module, &g_gbrRawDriver);
    return 0;
}

extern "C" __attribute__((visibility("default"))) int KxSdkDriverUnregisterPlugin(void*)
{
    CDriverMgr::GetInstance()->ForgetModule(g_rawPluginModule);
    return 0;
}
