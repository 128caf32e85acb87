// The library front: plug-ins loaded at run time from a folder (the name
// rule, a module without the export, folder and file rights, a second
// start), rasters opened and created through the test plug-in, saved,
// reopened and read back by GDAL, pyramid levels and their choice, and a
// derived library object.
#include "SpawnTool.h"

#include <PixStore/Driver.h>
#include <PixStore/DriverMgr.h>
#include <PixStore/DriverObj.h>
#include <PixStore/ImageSupport.h>
#include <PixStore/PixImage.h>
#include <PixStore/PixStore.h>
#include <PixStore/RasterSource.h>

#include <gdal_priv.h>
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The error callback receives nothing but the text, with no user pointer, so what it hears has to
// be kept at namespace scope. A test clears the vector right before a step whose messages it wants
// to judge.
std::vector<std::string> g_frontMessages;
// A null text is stored as an empty string, because building a std::string from null is undefined.
// The message still counts as one entry.
void collectFrontMessage(const char* text) { g_frontMessages.push_back(text ? text : ""); }

// The process id in the path keeps test runs that go on at the same time apart. Tests rely on the
// folder being empty: fs::copy_file without options fails when the target is already there.
fs::path freshFolder(const std::string& name)
{
    const fs::path dir = fs::temp_directory_path() / ("pxs-front-" + std::to_string(getpid())) / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    // The mode is set outright so that the umask does not decide it. Under umask 002 a new folder
    // would be group-writable, and such a plug-in folder is not loaded, as the rights cases below
    // show.
    fs::permissions(dir, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                             fs::perms::others_read | fs::perms::others_exec);
    return dir;
}

// Counts instead of asking whether the type is present, so that a driver registered twice shows up
// as 2. The comparison is case-sensitive: "GBR" does not count as "gbr".
int countType(const char* type)
{
    int n = 0;
    CDriverMgr* registry = CDriverMgr::GetInstance();
    for (int i = 0; i < registry->GetDriverCount(); ++i)
        if (std::string(registry->GetDriverByIdx(i)->GetType()) == type)
            ++n;
    return n;
}

// A plug-in folder holding the test module under the given names.
fs::path pluginFolder(const std::string& name, const std::vector<std::string>& copies, const std::string& noExportName)
{
    const fs::path dir = freshFolder(name);
    // Each copy is a file of its own, so one built module can stand under several names and show
    // which names the loader takes.
    for (const std::string& c : copies)
        fs::copy_file(PXS_TEST_PLUGIN, dir / c);
    // An empty name means that no module without the export is wanted in this folder.
    if (!noExportName.empty())
        fs::copy_file(PXS_TEST_NOEXPORT_PLUGIN, dir / noExportName);
    return dir;
}

// Gives each test a running library with the test plug-in loaded and an empty data folder. The
// tests that start and stop the library themselves use plain TEST, because a start made here would
// already have filled the driver registry.
class FrontTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_frontMessages.clear();
        // Set before the start, so that messages from InitPixStore are collected too.
        CPixStore::SetErrorCallback(collectFrontMessage);
        cache = freshFolder("cache");
        plugins = pluginFolder("plugins", {"libRawTestDriver.so"}, "");
        // A fatal failure in SetUp skips the test body, but TearDown still runs, so the library is
        // shut down and the folders go even after a failed start.
        ASSERT_EQ(CPixStore::InitPixStore(cache.c_str(), 64, 64, nullptr, plugins.c_str()), pxs::ePxsOk);
        ASSERT_EQ(countType("gbr"), 1);
        data = freshFolder("data");
    }
    // The library goes down before its cache and plug-in folders are removed, and the callback
    // stays until after that, so messages from the shutdown still land in the vector.
    void TearDown() override
    {
        CPixStore::ShutdownPixStore();
        CPixStore::SetErrorCallback(nullptr);
        // Removes the root of this process, and with it the cache, plug-in and data folders in one
        // go.
        fs::remove_all(fs::temp_directory_path() / ("pxs-front-" + std::to_string(getpid())));
    }
    std::string file(const std::string& name) const { return (data / name).string(); }

    fs::path cache;
    fs::path plugins;
    fs::path data;
};

// The modulus keeps values in 0 to 250, and the product term breaks the straight ramps, so a
// shifted or swapped tile does not look like its neighbour. For x = 40, y = 30: 280 + 390 + 1200 %
// 11 = 671, and 671 % 251 = 169.
std::uint8_t frontPattern(int x, int y) { return static_cast<std::uint8_t>((x * 7 + y * 13 + (x * y) % 11) % 251); }

std::vector<std::uint8_t> frontPixels(int w, int h)
{
    // Rows are packed with no padding, so the row step handed to WriteRect is w. The cast comes
    // before the product so that it is formed in size_t, not int.
    std::vector<std::uint8_t> p(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            p[static_cast<size_t>(y) * w + x] = frontPattern(x, y);
    return p;
}

// Good for one byte a pixel only, as both the buffer size and the row step are taken from the
// width. A failed read is reported as a non-fatal failure, because a gtest ASSERT cannot be used
// in a function that returns a value.
std::vector<std::uint8_t> readImage(const CPixImage* image)
{
    std::vector<std::uint8_t> p(static_cast<size_t>(image->GetWidth()) * image->GetHeight());
    EXPECT_EQ(image->ReadRect(image->GetImageRect(), p.data(), image->GetWidth(), nullptr), pxs::ePxsOk);
    return p;
}

// Reduction by two as the weighted 2 x 2 algorithm gives it, the last
// column and row repeated at odd sizes.
std::vector<std::uint8_t> reduceByTwo(const std::vector<std::uint8_t>& p, int w, int h, int& ow, int& oh)
{
    // Odd sizes round up, so 1001 x 667 becomes 501 x 334 and no source column or row is dropped.
    ow = (w + 1) / 2;
    oh = (h + 1) / 2;
    std::vector<std::uint8_t> out(static_cast<size_t>(ow) * oh);
    // Clamping repeats the edge: at width 1001 the last output column, 500, asks for source
    // columns 1000 and 1001 and gets column 1000 twice.
    auto at = [&](int x, int y) { return int(p[static_cast<size_t>(std::min(y, h - 1)) * w + std::min(x, w - 1)]); };
    // The weights 5, 1, 1, 1 add up to 8, and the 4 rounds to nearest. A block of 10, 20, 30, 40
    // gives (50 + 90 + 4) / 8 = 18; four times 255 gives 2044 / 8 = 255, so the result fits a
    // byte.
    for (int y = 0; y < oh; ++y)
        for (int x = 0; x < ow; ++x)
            out[static_cast<size_t>(y) * ow + x] = static_cast<std::uint8_t>(
                (5 * at(2 * x, 2 * y) + at(2 * x + 1, 2 * y) + at(2 * x, 2 * y + 1) + at(2 * x + 1, 2 * y + 1) + 4) / 8);
    return out;
}

TEST(PluginLoading, NameRuleExportRightsAndSecondStart)
{
    const fs::path cache = freshFolder("cache-plugins");
    // The name rule: "Driver" in that case and ".so" at the end; a module
    // without the export loads and registers nothing.
    const fs::path dir = pluginFolder("rule", {"libRawTestDriver.so", "libRawTestdriver.so", "libRawTestDriver.so.txt"},
                                      "libNoExportTestDriver.so");
    ASSERT_EQ(CPixStore::InitPixStore(cache.c_str(), 64, 64, nullptr, dir.c_str()), pxs::ePxsOk);
    EXPECT_EQ(countType("gbr"), 1);
    // One driver in all: the module without the export passes the name rule and is loaded, yet it
    // must add nothing to the registry.
    EXPECT_EQ(CDriverMgr::GetInstance()->GetDriverCount(), 1);
    ASSERT_NE(CPixStore::GetCacheDriver(), nullptr);
    EXPECT_STREQ(CPixStore::GetCacheDriver()->GetType(), "gbr");
    // RTLD_NOLOAD returns a handle only for a module that is already in the process, so a non-null
    // answer proves that the start loaded it. The call also takes a reference, which the dlclose
    // below gives back.
    void* noExport = ::dlopen((dir / "libNoExportTestDriver.so").c_str(), RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(noExport, nullptr);
    EXPECT_EQ(CallRegisterMethod(noExport), pxs::ePxsNoPluginExport);
    EXPECT_EQ(CallUnregisterMethod(noExport), pxs::ePxsNoPluginExport);
    ::dlclose(noExport);
    // The lower-case "driver" must keep the file from being loaded at all, not merely from being
    // registered.
    EXPECT_EQ(::dlopen((dir / "libRawTestdriver.so").c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr);

    // A second start registers nothing twice.
    ASSERT_EQ(CPixStore::InitPixStore(cache.c_str(), 64, 64, nullptr, dir.c_str()), pxs::ePxsOk);
    EXPECT_EQ(countType("gbr"), 1);

    // Shutdown unregisters and keeps the module; a new start registers again.
    ASSERT_EQ(CPixStore::ShutdownPixStore(), pxs::ePxsOk);
    // Shutdown must leave no trace in the three places a caller can look: the registry, the cache
    // driver and the global instance.
    EXPECT_EQ(countType("gbr"), 0);
    EXPECT_EQ(CPixStore::GetCacheDriver(), nullptr);
    EXPECT_EQ(gPixStoreInstance, nullptr);
    void* still = ::dlopen((dir / "libRawTestDriver.so").c_str(), RTLD_NOW | RTLD_NOLOAD);
    EXPECT_NE(still, nullptr);
    // The check above is an EXPECT, so the test goes on with a null handle, which must not reach
    // dlclose.
    if (still)
        ::dlclose(still);
    // The module is still in memory here, so its static constructors do not run again. The driver
    // can come back only because the start calls the module's register entry each time.
    ASSERT_EQ(CPixStore::InitPixStore(cache.c_str(), 64, 64, nullptr, dir.c_str()), pxs::ePxsOk);
    EXPECT_EQ(countType("gbr"), 1);
    CPixStore::ShutdownPixStore();

    // A folder or module others may write is not loaded.
    const fs::path open = pluginFolder("groupwritable", {"libOtherDriver.so"}, "");
    // Adds the one bit to the folder and leaves the module's own mode alone, so the folder's mode
    // is what gets the plug-in refused.
    fs::permissions(open, fs::perms::group_write, fs::perm_options::add);
    // A refused plug-in is not an error of the start, which still answers ePxsOk; the missing
    // driver is what shows it.
    ASSERT_EQ(CPixStore::InitPixStore(cache.c_str(), 64, 64, nullptr, open.c_str()), pxs::ePxsOk);
    EXPECT_EQ(countType("gbr"), 0);
    // Loading a module already runs its constructors, so the rights have to be checked before
    // dlopen. An unregistered but loaded module would fail here.
    EXPECT_EQ(::dlopen((open / "libOtherDriver.so").c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr);
    CPixStore::ShutdownPixStore();
    const fs::path loose = pluginFolder("loosefile", {"libLooseDriver.so"}, "");
    // The reverse case: the folder keeps the plain mode from freshFolder and the file alone is
    // writable by others.
    fs::permissions(loose / "libLooseDriver.so", fs::perms::others_write, fs::perm_options::add);
    ASSERT_EQ(CPixStore::InitPixStore(cache.c_str(), 64, 64, nullptr, loose.c_str()), pxs::ePxsOk);
    EXPECT_EQ(countType("gbr"), 0);
    CPixStore::ShutdownPixStore();

    // Missing folders, a null cache folder.
    EXPECT_EQ(CPixStore::InitPixStore(nullptr, 64, 64, nullptr, "/nonexistent/plugins"), pxs::ePxsCacheFolder);
    // The missing plug-in folder adds no driver, and the drivers of the earlier starts are gone
    // after their shutdowns.
    EXPECT_EQ(CDriverMgr::GetInstance()->GetDriverCount(), 0);
    CPixStore::ShutdownPixStore();
    fs::remove_all(fs::temp_directory_path() / ("pxs-front-" + std::to_string(getpid())));
}

// Drivers of a chosen type for the cache-driver rule.
class TypedDriver : public CDriver {
public:
    // Keeps the pointer and not a copy, so the text must outlive the driver. The test passes
    // string literals, which do.
    explicit TypedDriver(const char* type) : m_type(type) {}
    // Only the type matters to the rule under test, so the other methods refuse or return nothing.
    CDriverObj* CreateDriverObj(CPixImage*, int) override { return nullptr; }
    void DestroyDriverObj(CDriverObj*) override {}
    const char* GetType() const override { return m_type; }
    bool CanOpen(const char*) override { return false; }
    bool IsGeoDriver() const override { return false; }
    pxs::EPxsError GetImageInfo(const char*, pxs::SImageInfo*, int*, int*) override { return pxs::ePxsCannotRead; }
    pxs::EPxsError GetPyramidCount(const char*, int*) override { return pxs::ePxsNotSupported; }
    pxs::EPxsError GetPyramidLevelInfo(const char*, int, double*, TmplRect<int>*, int*, int*) override
    {
        return pxs::ePxsNotSupported;
    }
    pxs::EPxsError CopyFiles(const char*, const char*, pxs::ProgressCallback) override { return pxs::ePxsNotSupported; }
    pxs::EPxsError GetFileList(const char*, std::vector<std::string>*) override { return pxs::ePxsNotSupported; }
    pxs::EPxsError DestroyFiles(const char*, pxs::ProgressCallback) override { return pxs::ePxsNotSupported; }

private:
    const char* m_type;
};

TEST(PluginLoading, CacheDriverPrefersGbrOverGeoGbr)
{
    TypedDriver geo("geogbr");
    TypedDriver gbr("GBR");
    // A real module handle without exports, so shutdown's unregistering is a no-op.
    void* module = ::dlopen(PXS_TEST_NOEXPORT_PLUGIN, RTLD_NOW);
    ASSERT_NE(module, nullptr);
    // The less wanted type is registered first, so a rule that took the first match would fail.
    // The other is written "GBR" in capitals, so the match has to ignore case.
    CDriverMgr::GetInstance()->RegisterDriver(module, &geo);
    CDriverMgr::GetInstance()->RegisterDriver(module, &gbr);
    const fs::path cache = freshFolder("cache-gbr");
    CPixStore::InitPixStore(cache.c_str(), 64, 64, nullptr, nullptr);
    EXPECT_EQ(CPixStore::GetCacheDriver(), &gbr);
    CDriverMgr::GetInstance()->RemoveDriver(&gbr);
    // The cache driver is chosen during a start, so a second start is needed after the removal to
    // see the fallback.
    CPixStore::InitPixStore(cache.c_str(), 64, 64, nullptr, nullptr);
    EXPECT_EQ(CPixStore::GetCacheDriver(), &geo);
    // Both drivers live on this function's stack, and the module has no unregister export that
    // shutdown could call. The registry must therefore drop its pointer to geo here, before the
    // function returns.
    CDriverMgr::GetInstance()->ForgetModule(module);
    CPixStore::ShutdownPixStore();
    fs::remove_all(fs::temp_directory_path() / ("pxs-front-" + std::to_string(getpid())));
}

TEST_F(FrontTest, OpenAndCreateCases)
{
    pxs::EPxsError error = pxs::ePxsOk;
    EXPECT_EQ(CPixStore::RasterOpen(nullptr, &error, nullptr), nullptr);
    EXPECT_EQ(error, pxs::ePxsBadParameter);
    // The name picks the driver before the file is looked at: an unknown extension finds no
    // driver, while the missing "*.gbr" below finds one and then fails to get the image's data
    // from it.
    EXPECT_EQ(CPixStore::RasterOpen(file("x.unknown").c_str(), &error, nullptr), nullptr);
    EXPECT_EQ(error, pxs::ePxsNoDriver);
    EXPECT_EQ(CPixStore::RasterOpen(file("missing.gbr").c_str(), &error, nullptr), nullptr);
    EXPECT_EQ(error, pxs::ePxsBadImageInfo);
    const TmplRect<int> rect(0, 0, 300, 200);
    EXPECT_EQ(CPixStore::RasterCreate(rect, static_cast<pxs::EPixelType>(4), 0, file("t.gbr").c_str(), nullptr, &error),
              nullptr);
    EXPECT_EQ(error, pxs::ePxsBadParameter);
    // No file name: refused before anything is made.
    EXPECT_EQ(CPixStore::RasterCreate(rect, pxs::ePixelGrey8, 0, nullptr, nullptr, &error), nullptr);
    EXPECT_EQ(error, pxs::ePxsBadParameter);
    EXPECT_EQ(CPixStore::RasterCreate(rect, pxs::ePixelGrey8, 0, file("t.unknown").c_str(), nullptr, &error), nullptr);
    EXPECT_EQ(error, pxs::ePxsNoDriver);

    CRasterSource* f = CPixStore::RasterCreate(rect, pxs::ePixelGrey32F, 0, file("f.gbr").c_str(), nullptr, &error);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(error, pxs::ePxsOk);
    EXPECT_EQ(f->GetConstImage()->GetDepth(), pxs::ePixelDepth32F);
    EXPECT_EQ(f->GetConstImage()->GetChannelNum(), 1);
    // Tile size 0 asks for the default, which shows as 1024 x 1024 here although the raster is
    // only 300 x 200.
    EXPECT_EQ(f->GetConstImage()->GetTileWidth(), 1024);
    EXPECT_EQ(f->GetConstImage()->GetTileHeight(), 1024);
    EXPECT_EQ(f->GetConstImage()->GetRasterSource(), f);
    EXPECT_STREQ(f->GetUrl(), file("f.gbr").c_str());
    EXPECT_FALSE(f->IsRasterSourceLocked());
    // The lock does not nest: a second one is refused with a code of its own, and one unlock
    // follows the one that succeeded.
    EXPECT_EQ(f->LockRasterSource(), pxs::ePxsOk);
    EXPECT_EQ(f->LockRasterSource(), pxs::ePxsAlreadyLocked);
    EXPECT_EQ(f->UnLockRasterSource(), pxs::ePxsOk);
    CRasterSource* g = CPixStore::RasterCreate(rect, pxs::ePixelGrey8, 256, file("g.gbr").c_str(), nullptr, &error);
    ASSERT_NE(g, nullptr);
    // This overload takes a source as its model. The new raster has its own rectangle but g's tile
    // size, so 256 below, not the default of 1024, shows that the model was followed.
    CRasterSource* like = CPixStore::RasterCreate(g, TmplRect<int>(0, 0, 50, 40), file("like.gbr").c_str(), nullptr, 0,
                                                  &error);
    ASSERT_NE(like, nullptr);
    EXPECT_EQ(like->GetConstImage()->GetTileWidth(), 256);
    EXPECT_EQ(like->GetConstImage()->GetTileHeight(), 256);
    // A copy into a raster whose write fails still comes back, with the code.
    CRasterSource* copied = CPixStore::RasterCopyCreate(g, file("copy.gbr").c_str(), nullptr, &error, nullptr, 0);
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(error, pxs::ePxsOk);
    CRasterSource* badCopy = CPixStore::RasterCopyCreate(f, file("nowhere/copy.gbr").c_str(), nullptr, &error, nullptr, 0);
    EXPECT_EQ(CPixStore::RasterClose(nullptr, nullptr), pxs::ePxsOk);
    for (CRasterSource* s : {f, g, like, copied, badCopy})
        EXPECT_EQ(CPixStore::RasterDestroy(s, true), pxs::ePxsOk);
    // Destroying takes the files away as well, and the ENVI header lies beside the data file under
    // its own name.
    EXPECT_FALSE(fs::exists(file("g.gbr") + ".hdr"));
}

TEST_F(FrontTest, SavedReopenedEqualAndReadByGdal)
{
    // Neither side is a multiple of the 256 tile, nor even, so the partly filled edge tiles and
    // the repeated last column and row both come into play.
    const int w = 1001;
    const int h = 667;
    const std::vector<std::uint8_t> pixels = frontPixels(w, h);
    pxs::EPxsError error = pxs::ePxsOk;
    CRasterSource* s = CPixStore::RasterCreate(TmplRect<int>(0, 0, w, h), pxs::ePixelGrey8, 256, file("a.gbr").c_str(),
                                               nullptr, &error);
    ASSERT_NE(s, nullptr);
    // The test driver adds levels while the longer side stays at 64 or more: 1001 gives 500, 250
    // and 125, and the next would be 62, so there are three.
    ASSERT_EQ(s->_GetPyrCount(false), 3);
    ASSERT_EQ(s->WriteRect(TmplRect<int>(0, 0, w, h), const_cast<std::uint8_t*>(pixels.data()), w, nullptr), pxs::ePxsOk);
    // Writing to the base leaves the levels as they were, so they must be built here before they
    // are read and saved.
    ASSERT_EQ(s->UpdatePyramid(nullptr, nullptr), pxs::ePxsOk);
    // Copies of the level pixels, taken while the raster is open, because its images cannot be
    // read after RasterClose.
    std::vector<std::vector<std::uint8_t>> levels;
    for (int i = 0; i < 3; ++i)
        levels.push_back(readImage(s->_GetPyramidImage(i, nullptr, nullptr)));
    ASSERT_EQ(s->Save(nullptr), pxs::ePxsOk);
    // Cleared after the save, so that anything left in the vector comes from the close. Closing a
    // saved raster must be silent.
    g_frontMessages.clear();
    ASSERT_EQ(CPixStore::RasterClose(s, nullptr), pxs::ePxsOk);
    EXPECT_TRUE(g_frontMessages.empty());

    CRasterSource* again = CPixStore::RasterOpen(file("a.gbr").c_str(), &error, nullptr);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(error, pxs::ePxsOk);
    EXPECT_EQ(readImage(again->GetConstImage()), pixels);
    ASSERT_EQ(again->_GetPyrCount(false), 3);
    for (int i = 0; i < 3; ++i) {
        int factor = 0;
        const CPixImage* level = again->_GetPyramidImage(i, &factor, &error);
        ASSERT_NE(level, nullptr);
        // Level 0 is already the first reduction, so the factors run 2, 4, 8 and the base has no
        // index.
        EXPECT_EQ(factor, 2 << i);
        EXPECT_EQ(readImage(level), levels[static_cast<size_t>(i)]) << i;
    }
    // Modified and closed without saving: the callback hears how many tiles went.
    std::vector<std::uint8_t> zeros(10 * 10, 0);
    ASSERT_EQ(again->WriteRect(TmplRect<int>(300, 300, 310, 310), zeros.data(), 10, nullptr), pxs::ePxsOk);
    // From here on writes stay in the tiles in memory and do not go straight to the file, which
    // leaves something to lose at the close.
    ASSERT_TRUE(again->SetDirectToFile(false));
    ASSERT_EQ(again->WriteRect(TmplRect<int>(0, 0, 10, 10), zeros.data(), 10, nullptr), pxs::ePxsOk);
    g_frontMessages.clear();
    // Closing with unsaved tiles still answers ePxsOk, so the message is the only sign of the
    // loss.
    ASSERT_EQ(CPixStore::RasterClose(again, nullptr), pxs::ePxsOk);
    bool told = false;
    // Searching backwards from position 0 can match at the very start only, which makes this a
    // test for the prefix.
    for (const std::string& m : g_frontMessages)
        told = told || m.rfind("RasterClose: ", 0) == 0;
    EXPECT_TRUE(told);

    // A file that may not be written opens locked, and stays locked.
    fs::permissions(file("a.gbr"), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    CRasterSource* readOnly = CPixStore::RasterOpen(file("a.gbr").c_str(), &error, nullptr);
    ASSERT_NE(readOnly, nullptr);
    EXPECT_TRUE(readOnly->IsRasterSourceLocked());
    // Unlocking asks the driver whether the file can be written, so a lock that comes from the
    // file's mode cannot be lifted by the caller.
    EXPECT_EQ(readOnly->UnLockRasterSource(), pxs::ePxsNotWritable);
    EXPECT_TRUE(readOnly->IsRasterSourceLocked());
    CPixStore::RasterClose(readOnly, nullptr);
    fs::permissions(file("a.gbr"), fs::perms::owner_write, fs::perm_options::add);

    // The file helpers answer what the driver answers.
    std::vector<std::string> list;
    EXPECT_EQ(CPixStore::GetFileList(file("a.gbr").c_str(), list), pxs::ePxsNotSupported);
    EXPECT_EQ(CPixStore::RasterCopyFile(file("a.gbr").c_str(), file("b.gbr").c_str(), nullptr), pxs::ePxsNotSupported);
    EXPECT_EQ(CPixStore::DestroyRasterFiles(file("a.unknown").c_str(), nullptr), pxs::ePxsNoDriver);

    // GDAL reads the base file through its ENVI header.
    const std::string tif = file("a.tif");
    // The tool runs as a process of its own and sees nothing but the files on disk, so this checks
    // what was really written and the header that describes it.
    ASSERT_TRUE(pxs_test::runTool({"gdal_translate", "-q", "-of", "GTiff", file("a.gbr"), tif}));
    GDALAllRegister();
    std::unique_ptr<GDALDataset> ds(GDALDataset::Open(tif.c_str(), GDAL_OF_RASTER));
    ASSERT_NE(ds, nullptr);
    std::vector<std::uint8_t> gdal(pixels.size());
    // The buffer has the size of the window, so GDAL does not resample, and the two zeros at the
    // end ask for packed pixels and rows like those of frontPixels.
    ASSERT_EQ(ds->GetRasterBand(1)->RasterIO(GF_Read, 0, 0, w, h, gdal.data(), w, h, GDT_Byte, 0, 0), CE_None);
    EXPECT_EQ(gdal, pixels);
}

TEST_F(FrontTest, PyramidTable)
{
    // At one byte a pixel at least 16 blocks fit each budget: 64 MiB / 2048² = 16, 512 MiB / 4096²
    // = 32 and 1 MiB / 256² = 16.
    EXPECT_EQ(CRasterSource::PyramidBlockSize(64ull << 20, 1), 2048);
    EXPECT_EQ(CRasterSource::PyramidBlockSize(512ull << 20, 1), 4096);
    EXPECT_EQ(CRasterSource::PyramidBlockSize(1ull << 20, 1), 256);

    pxs::EPxsError error = pxs::ePxsOk;
    const int w = 1001;
    const int h = 667;
    CRasterSource* s = CPixStore::RasterCreate(TmplRect<int>(0, 0, w, h), pxs::ePixelGrey8, 128, file("p.gbr").c_str(),
                                               nullptr, &error);
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->_GetPyrCount(false), 3);
    int factor = 0;
    EXPECT_NE(s->_GetPyramidImage(0, &factor, &error), nullptr);
    EXPECT_EQ(factor, 2);
    // Indices run from 0 to count - 1, so with three levels index 3 is the first that fails.
    EXPECT_EQ(s->_GetPyramidImage(3, &factor, &error), nullptr);
    EXPECT_EQ(error, pxs::ePxsNotFound);

    // Each level a value of its own, to see which one a copy reads.
    auto fill = [](CPixImage* image, std::uint8_t v) {
        std::vector<std::uint8_t> p(static_cast<size_t>(image->GetWidth()) * image->GetHeight(), v);
        // A failed ASSERT leaves only the lambda, not the test, so the steps after it still run.
        ASSERT_EQ(image->WriteRect(image->GetImageRect(), p.data(), image->GetWidth(), nullptr), pxs::ePxsOk);
    };
    // The base holds 10 and the levels of factor 2, 4 and 8 hold 20, 40 and 60.
    fill(s->_GetImage(), 10);
    for (int i = 0; i < 3; ++i)
        fill(s->_GetPyramidImage(i, nullptr, nullptr), static_cast<std::uint8_t>(20 * (i + 1)));
    // factor is the number of base pixels per destination pixel, and seen is the constant value
    // that names the image the copy read from.
    struct Case {
        double factor;
        std::uint8_t seen;
    };
    // Factor 4: level 4 as it is; 3: resampled from level 2; 1.5, 0.5 and 1: the base.
    for (const Case& c : {Case{4, 40}, Case{3, 20}, Case{1.5, 10}, Case{0.5, 10}, Case{1, 10}, Case{8, 60}}) {
        SCOPED_TRACE(c.factor);
        // Each factor in the table divides 96 without a rest, for instance 96 / 1.5 = 64, so the
        // cast drops nothing and the scale is exactly the one named.
        const int dw = static_cast<int>(96 / c.factor);
        CPixImage dst(TmplRect<int>(0, 0, dw, dw), nullptr, 64, 64);
        // Given in base pixels whichever level is read. 96 and 192 are multiples of 8, so the
        // rectangle falls on whole pixels at each level.
        const TmplRect<double> from(96, 96, 192, 192);
        const TmplRect<int> to(0, 0, dw, dw);
        ASSERT_EQ(s->_Copy(&dst, &from, &to, pxs::eInterLinear, nullptr, nullptr, nullptr), pxs::ePxsOk);
        const std::vector<std::uint8_t> got = readImage(&dst);
        // Interpolating a constant gives the constant, so both corners must show the value of a
        // single image.
        EXPECT_EQ(got.front(), c.seen);
        EXPECT_EQ(got.back(), c.seen);
    }
    CPixImage none(TmplRect<int>(0, 0, 8, 8), nullptr, 64, 64);
    EXPECT_EQ(s->_Copy(nullptr, nullptr, nullptr, pxs::eInterLinear, nullptr, nullptr, nullptr), pxs::ePxsNoDestination);
    EXPECT_EQ(s->_Copy(&none, nullptr, nullptr, pxs::eInterLinear, s, nullptr, nullptr), pxs::ePxsNotSupported);

    // (3, 5, 10, 11) works on (2, 4, 10, 12) of the base and (1, 2, 5, 6) of level 2.
    fill(s->_GetImage(), 200);
    // Odd corners grow outwards to even ones, since a level pixel needs its whole 2 x 2 block.
    // Only this part turns 200; the rest of the level keeps its 20, which shows that the update
    // stayed inside.
    const TmplRect<int> small(3, 5, 10, 11);
    ASSERT_EQ(s->UpdatePyramid(&small, nullptr), pxs::ePxsOk);
    const std::vector<std::uint8_t> first = readImage(s->_GetPyramidImage(0, nullptr, nullptr));
    const int lw = s->_GetPyramidImage(0, nullptr, nullptr)->GetWidth();
    // The window is larger than the updated part on each side, so a pixel written too far out
    // would be seen.
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x)
            EXPECT_EQ(first[static_cast<size_t>(y) * lw + x], (x >= 1 && x < 5 && y >= 2 && y < 6) ? 200 : 20)
                << x << "," << y;

    // A progress callback that answers false stops after one block.
    static int calls;
    // Static locals can be used by a lambda without a capture, and such a lambda converts to the
    // plain function pointer that is expected. Being static, they need a reset on each run.
    calls = 0;
    EXPECT_EQ(s->UpdatePyramid(nullptr, [](const char*, double) { return ++calls, false; }), pxs::ePxsCancelled);
    EXPECT_EQ(calls, 1);
    ASSERT_EQ(s->LockPyramid(), pxs::ePxsOk);
    EXPECT_EQ(s->UpdatePyramid(nullptr, nullptr), pxs::ePxsPyramidLocked);
    ASSERT_EQ(s->UnLockPyramid(), pxs::ePxsOk);

    // Levels across blocks of 256 (a 1 MiB budget) against the weighted algorithm.
    const std::vector<std::uint8_t> pixels = frontPixels(w, h);
    ASSERT_EQ(s->WriteRect(TmplRect<int>(0, 0, w, h), const_cast<std::uint8_t*>(pixels.data()), w, nullptr), pxs::ePxsOk);
    static std::vector<double> steps;
    steps.clear();
    // A start on a running library takes the new budget and leaves open rasters usable. With 1 MiB
    // the block size drops to 256, so that blocks meet inside the levels.
    CPixStore::InitPixStore(cache.c_str(), 64, 1, nullptr, nullptr);
    ASSERT_EQ(s->UpdatePyramid(nullptr, [](const char* text, double p) {
        EXPECT_EQ(text, nullptr);
        steps.push_back(p);
        return true;
    }), pxs::ePxsOk);
    // The 12 calls agree with the 4 x 3 blocks of 256 that cover the 1001 x 667 base.
    EXPECT_EQ(steps.size(), 12u);
    std::vector<std::uint8_t> expected = pixels;
    int ew = w;
    int eh = h;
    for (int i = 0; i < 3; ++i) {
        int nw = 0;
        int nh = 0;
        // Each level is reduced from the one before and not from the base, so rounding adds up
        // just as it does in the pyramid: 501 x 334, 251 x 167, 126 x 84.
        expected = reduceByTwo(expected, ew, eh, nw, nh);
        ew = nw;
        eh = nh;
        const CPixImage* level = s->_GetPyramidImage(i, nullptr, nullptr);
        ASSERT_EQ(level->GetWidth(), ew);
        EXPECT_EQ(readImage(level), expected) << "level " << i;
    }
    CPixStore::InitPixStore(cache.c_str(), 64, 64, nullptr, nullptr);
    EXPECT_EQ(CPixStore::RasterDestroy(s, true), pxs::ePxsOk);
}

TEST_F(FrontTest, CopiesShareTheirParts)
{
    pxs::EPxsError error = pxs::ePxsOk;
    CRasterSource* s = CPixStore::RasterCreate(TmplRect<int>(0, 0, 300, 300), pxs::ePixelGrey8, 256,
                                               file("c.gbr").c_str(), nullptr, &error);
    ASSERT_NE(s, nullptr);
    auto* copy = new CRasterSource(*s);
    // Equal pointers, not equal pixels: copying a source makes no new base image and no new
    // levels.
    EXPECT_EQ(copy->GetConstImage(), s->GetConstImage());
    EXPECT_EQ(copy->_GetPyramidImage(0, nullptr, nullptr), s->_GetPyramidImage(0, nullptr, nullptr));
    // Either may end first; the parts end with the last.
    EXPECT_EQ(CPixStore::RasterClose(s, nullptr), pxs::ePxsOk);
    std::uint8_t v = 1;
    // Writes through the copy after the first owner has closed, which works only if the shared
    // image is still alive.
    EXPECT_EQ(copy->_GetImage()->SetPixel(3, 3, &v), pxs::ePxsOk);
    EXPECT_EQ(CPixStore::RasterClose(copy, nullptr), pxs::ePxsOk);
}

// A derived library: every image and source comes from its factories.
class CountingStore : public CPixStore {
public:
    // Static, so the counts can be read without reaching into the library's instance. They add up
    // over the whole test and are not reset between the create and the open.
    static int images;
    static int sources;

protected:
    // The factory has two overloads. Both count and then pass on to the base class, so an image is
    // counted whichever way the library asks for it.
    CPixImage* PrivateCreateImage(const TmplRect<int>& rect, const CPixImage* model, const char* options, int tw,
                                  int th) override
    {
        ++images;
        return CPixStore::PrivateCreateImage(rect, model, options, tw, th);
    }
    CPixImage* PrivateCreateImage(const TmplRect<int>& rect, pxs::EPixelChannelDepth depth, int channels,
                                  pxs::EColorModel model, const char* options) override
    {
        ++images;
        return CPixStore::PrivateCreateImage(rect, depth, channels, model, options);
    }
    CRasterSource* PrivateCreateRasterSource(CPixImage* image) override
    {
        ++sources;
        return CPixStore::PrivateCreateRasterSource(image);
    }
};
int CountingStore::images = 0;
int CountingStore::sources = 0;

TEST(DerivedLibrary, MakesEveryOpenAndCreate)
{
    const fs::path cache = freshFolder("cache-derived");
    const fs::path plugins = pluginFolder("plugins-derived", {"libRawTestDriver.so"}, "");
    const fs::path data = freshFolder("data-derived");
    // The instance must be in place before the start: InitPixStore keeps one that is already
    // there, and the cast below checks that it was not replaced.
    gPixStoreInstance = new CountingStore;
    ASSERT_EQ(CPixStore::InitPixStore(cache.c_str(), 64, 64, nullptr, plugins.c_str()), pxs::ePxsOk);
    ASSERT_NE(dynamic_cast<CountingStore*>(gPixStoreInstance), nullptr);
    pxs::EPxsError error = pxs::ePxsOk;
    const std::string name = (data / "d.gbr").string();
    CRasterSource* s = CPixStore::RasterCreate(TmplRect<int>(0, 0, 600, 400), pxs::ePixelGrey8, 256, name.c_str(),
                                               nullptr, &error);
    ASSERT_NE(s, nullptr);
    // Base image and its three levels, one source.
    EXPECT_EQ(CountingStore::images, 1 + s->_GetPyrCount(false));
    EXPECT_EQ(CountingStore::sources, 1);
    ASSERT_EQ(s->Save(nullptr), pxs::ePxsOk);
    CPixStore::RasterClose(s, nullptr);
    CRasterSource* again = CPixStore::RasterOpen(name.c_str(), &error, nullptr);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(CountingStore::sources, 2);
    // A lower bound of 2 + 2 * 3 - 1 = 7: four images from the create and at least three more from
    // the open. An open may make more than that, so the test does not ask for equality.
    EXPECT_GE(CountingStore::images, 2 + 2 * again->_GetPyrCount(false) - 1);
    CPixStore::RasterClose(again, nullptr);
    CPixStore::ShutdownPixStore();
    fs::remove_all(fs::temp_directory_path() / ("pxs-front-" + std::to_string(getpid())));
}

}  // namespace
