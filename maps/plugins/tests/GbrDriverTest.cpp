/*
 * Checks the plain GBR driver through what it leaves on disk. Rasters are made in a temporary
 * folder by naming an object with Open and then calling Create, and the results are looked at from
 * outside that object: with tiffdump, with a second object, with the driver's calls by file name,
 * and with the file system. The rules that need no raster, such as accepted names, pyramid
 * arithmetic and error codes, are checked on bare objects. The plug-in test works on the
 * process-wide driver manager instead, so it compares driver counts before and after and undoes
 * its registration.
 */
#include "CsvHook.h"
#include "GbrTestSupport.h"

#include <PixStore/DriverMgr.h>
#include <PixStore/PluginEntries.h>

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

using namespace gbrtest;

namespace {

// tiffdump's tags: number to its printed values.
std::map<int, std::string> tiffdumpTags(const std::string& file)
{
    // Using a separate program means a mistake shared by the driver's writing and reading code
    // cannot cancel itself out.
    const auto run = TestSupport::RunTool({"tiffdump", file});
    std::map<int, std::string> tags;
    std::istringstream lines(run.out);
    std::string line;
    while (std::getline(lines, line)) {
        // "ImageWidth (256) SHORT (3) 1<5>" or "65129 (0xfe69) LONG (4) 1<5000>"
        const auto open = line.find(" (");
        const auto close = line.find(')', open);
        // The last ">" is taken, so a value that itself contains ">" stays whole.
        const auto lt = line.find('<'), gt = line.rfind('>');
        // Lines without both a bracketed number and a value part, such as the file and directory
        // headings, are passed over.
        if (open == std::string::npos || close == std::string::npos || lt == std::string::npos || gt < lt)
            continue;
        const std::string number = line.substr(open + 2, close - open - 2);
        // Tags tiffdump knows by name carry a decimal number in the brackets, the others a
        // hexadecimal one: "256" gives 256 and "0xfe69" gives 65129.
        const int tag = number.rfind("0x", 0) == 0 ? std::stoi(number, nullptr, 16) : std::atoi(number.c_str());
        tags[tag] = line.substr(lt + 1, gt - lt - 1);
    }
    return tags;
}

}  // namespace

TEST(GbrDriver, HeaderAsTiffdumpReadsIt)
{
    TestSupport::TempFolder temp;
    CTileDriver driver;
    // TIFF sample formats in the order of the depths below: unsigned, signed, floating point. The
    // index i must therefore advance once per depth.
    const std::uint16_t sampleFormats[] = {1, 2, 3};
    int i = 0;
    for (const auto depth : {pxs::ePixelDepth8, pxs::ePixelDepth16, pxs::ePixelDepth32F}) {
        const Layout layout{"grey", depth, 1, pxs::eColorGrey, GDT_Byte};
        const std::string name = temp.path() + "/map" + std::to_string(i) + ".gbr";
        auto obj = std::make_unique<CTileDriverObj>(&driver, nullptr);
        ASSERT_EQ(obj->Open(name.c_str()), pxs::ePxsOk);
        pxs::DefaultPixel fill;
        fill.i = 77;
        // Create gets a null fill below, so the 77 found in the header can come only from this
        // call, which has to precede it.
        obj->SetDefaultPixelValue(fill);
        const pxs::SImageInfo info = InfoOf(layout, 5000, 3000);
        ASSERT_EQ(obj->Create(&info, nullptr, nullptr, nullptr), pxs::ePxsOk);
        // The writing object is still alive here, so Create must have finished the header on disk
        // by the time it returns.
        const auto tags = tiffdumpTags(name);
        // The header's own image has the size of the tile grid: 5000 / 1024 rounds up to 5 and
        // 3000 / 1024 to 3. The raster's real size is in the private tags.
        EXPECT_EQ(tags.at(256), "5");
        EXPECT_EQ(tags.at(257), "3");
        // The depth enumerators used here count bytes, so times 8 they give the bits per sample.
        EXPECT_EQ(tags.at(258), std::to_string(8 * static_cast<int>(depth)));
        EXPECT_EQ(tags.at(339), std::to_string(sampleFormats[i]));
        EXPECT_EQ(tags.at(259), "5");
        EXPECT_EQ(tags.at(277), "1");
        EXPECT_EQ(tags.at(262), "1");
        const std::map<int, std::string> gbr = {{65129, "5000"}, {65130, "3000"}, {65131, "1024"}, {65132, "1024"},
                                                {65133, "100"},  {65134, "0"},    {65138, "77"}};
        for (const auto& [tag, value] : gbr)
            EXPECT_EQ(tags.at(tag), value) << "tag " << tag;
        for (int declared : {65135, 65136, 65137})
            EXPECT_EQ(tags.count(declared), 0u);

        // Read back by a new object.
        CTileDriverObj reader(&driver, nullptr);
        ASSERT_EQ(reader.Open(name.c_str()), pxs::ePxsOk);
        pxs::SImageInfo back;
        int tw = 0, th = 0;
        ASSERT_EQ(reader.GetImageInfo(&back, &tw, &th), pxs::ePxsOk);
        EXPECT_EQ(back, info);
        EXPECT_EQ(tw, 1024);
        EXPECT_EQ(th, 1024);
        EXPECT_EQ(reader.DefaultPixelValue().i, 77);
        ++i;
    }
}

TEST(GbrDriver, Tables)
{
    CTileDriver driver;
    const struct {
        // Only a dot in the file part counts: one in a folder name does not, nor does a bare "gbr"
        // without a dot.
        const char* name;
        bool open;
    } names[] = {{"a/b/MAP.GBR", true}, {"a/b.gbr/map", false}, {"map.gbr.bak", false}, {"map.gbr", true}, {"gbr", false}};
    for (const auto& n : names)
        EXPECT_EQ(driver.CanOpen(n.name), n.open) << n.name;
    EXPECT_STREQ(driver.GetType(), "gbr");
    EXPECT_FALSE(driver.IsGeoDriver());

    CTileDriverObj obj(&driver, nullptr);
    obj.SetTileSize(256, 256);
    const struct {
        TmplRect<int> rect;
        int count;
    } pyramids[] = {{{0, 0, 300, 200}, 1}, {{0, 0, 256, 256}, 0}, {{0, 0, 1025, 10}, 2}, {{0, 0, 1030, 10}, 3}};
    for (const auto& p : pyramids) {
        int count = -1;
        EXPECT_EQ(obj.GetPyramidCount(&p.rect, &count), pxs::ePxsOk);
        EXPECT_EQ(count, p.count) << p.rect.x1 << " x " << p.rect.y1;
    }
    const TmplRect<int> big(0, 0, 1001, 501);
    TmplRect<int> level;
    double factor = 0;
    // Level indexes start at 0 with factor 2, so index 1 has factor 4: 1001 / 4 and 501 / 4 round
    // down to 250 and 125. Index 2 is refused because 250 already fits a 256 tile.
    EXPECT_EQ(obj.GetPyramidLevelGeometry(&big, 1, &factor, &level, nullptr, nullptr), pxs::ePxsOk);
    EXPECT_EQ(level, TmplRect<int>(0, 0, 250, 125));
    EXPECT_EQ(factor, 4);
    EXPECT_EQ(obj.GetPyramidLevelGeometry(&big, 2, &factor, &level, nullptr, nullptr), pxs::ePxsLevelOutOfRange);

    // Unnamed and unloaded objects.
    CTileDriverObj unnamed(&driver, nullptr);
    EXPECT_EQ(unnamed.CheckFileExists(), pxs::ePxsNoFile);
    EXPECT_EQ(unnamed.Open(nullptr), pxs::ePxsNullText);
    std::vector<std::string> list;
    EXPECT_EQ(unnamed.GetFileList(&list), pxs::ePxsNoFile);
    TestSupport::TempFolder temp;
    const std::string missing = temp.path() + "/missing.gbr";
    // Open just binds the name and succeeds for an absent file; the calls that need the file
    // report it.
    EXPECT_EQ(unnamed.Open(missing.c_str()), pxs::ePxsOk);
    EXPECT_EQ(unnamed.CheckFileExists(), pxs::ePxsFileMissing);
    pxs::SImageInfo info;
    EXPECT_EQ(unnamed.GetImageInfo(&info, nullptr, nullptr), pxs::ePxsFileMissing);
    EXPECT_EQ(unnamed.GetTileRange(&big, &level), pxs::ePxsNotInitialised);
}

TEST(GbrDriver, FoldersLevelsCopiesAndDeletion)
{
    TestSupport::TempFolder temp;
    CTileDriver driver;
    const Layout& grey = Layouts()[0];
    const std::string name = temp.path() + "/data/map.gbr";
    auto obj = MakeRaster(driver, name, grey, 600, 400, 256);
    ASSERT_NE(obj, nullptr);
    EXPECT_EQ(obj->GetTileFolder(), temp.path() + "/data/map_Data/");
    EXPECT_EQ(obj->GetPyramidFolder(), temp.path() + "/data/map_FILES/");

    // Levels 1 and 3 stored, 2 missing: one level counts.
    const std::string pyr = temp.path() + "/data/map_FILES";
    for (const char* level : {"image_pyr_1.tif", "image_pyr_3.tif"}) {
        auto levelObj = MakeRaster(driver, pyr + "/" + level, grey, 300, 200, 256);
        ASSERT_NE(levelObj, nullptr) << level;
    }
    int count = -1;
    EXPECT_EQ(obj->GetStoredPyramidCount(&count, nullptr), pxs::ePxsOk);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(driver.GetPyramidCount(name.c_str(), &count), pxs::ePxsOk);
    EXPECT_EQ(count, 1);
    double factor = 0;
    TmplRect<int> rect;
    int tw = 0;
    // Index 0 is the file image_pyr_1.tif. Index 1 is out of range although image_pyr_3.tif
    // exists, since the stored levels end at the first gap.
    EXPECT_EQ(driver.GetPyramidLevelInfo(name.c_str(), 0, &factor, &rect, &tw, nullptr), pxs::ePxsOk);
    EXPECT_EQ(factor, 2);
    EXPECT_EQ(rect, TmplRect<int>(0, 0, 300, 200));
    EXPECT_EQ(driver.GetPyramidLevelInfo(name.c_str(), 1, &factor, &rect, &tw, nullptr), pxs::ePxsLevelOutOfRange);

    // The copy check needs a real tile file, and a tile of nothing but the default pixel would not
    // be stored.
    const auto pixels = Pixels(grey, 256, 256, 1);
    const TmplRect<int> tile(0, 0, 256, 256);
    ASSERT_EQ(obj->WriteTile(&tile, pixels.data(), 256), pxs::ePxsOk);

    // A destination of another extension: 18, nothing copied.
    const std::string other = temp.path() + "/copy/map.tif";
    EXPECT_EQ(driver.CopyFiles(name.c_str(), other.c_str(), nullptr), pxs::ePxsIncompatible);
    // Not even the destination folder may appear, so the extension has to be compared before
    // anything is created.
    EXPECT_FALSE(std::filesystem::exists(temp.path() + "/copy"));

    const std::string copy = temp.path() + "/copy/map.gbr";
    EXPECT_EQ(driver.CopyFiles(name.c_str(), copy.c_str(), nullptr), pxs::ePxsOk);
    // Level 3 must arrive too: copying takes the pyramid folder's files even beyond the gap that
    // ends the level count.
    for (const char* f : {"/copy/map.gbr", "/copy/map_Data/imgTile_0_0/imgTile_0_0.tif",
                          "/copy/map_FILES/image_pyr_1.tif", "/copy/map_FILES/image_pyr_3.tif"})
        EXPECT_TRUE(std::filesystem::exists(temp.path() + f)) << f;
    std::vector<std::string> list;
    EXPECT_EQ(driver.GetFileList(copy.c_str(), &list), pxs::ePxsOk);
    EXPECT_EQ(list, (std::vector<std::string>{copy, temp.path() + "/copy/map_Data/", temp.path() + "/copy/map_FILES/"}));

    EXPECT_EQ(driver.DestroyFiles(copy.c_str(), nullptr), pxs::ePxsOk);
    // The enclosing folder itself stays, as is_empty would throw if it were gone.
    EXPECT_TRUE(std::filesystem::is_empty(temp.path() + "/copy"));
    // A raster without tiles or levels.
    auto bare = MakeRaster(driver, temp.path() + "/bare.gbr", grey, 10, 10, 256);
    EXPECT_EQ(bare->RemoveFiles(), pxs::ePxsOk);
    EXPECT_FALSE(std::filesystem::exists(temp.path() + "/bare.gbr"));
    EXPECT_EQ(obj->RemoveFiles(), pxs::ePxsOk);
    EXPECT_TRUE(std::filesystem::is_empty(temp.path() + "/data"));
}

TEST(GbrDriver, CreateOverALoadedHeaderReloads)
{
    TestSupport::TempFolder temp;
    CTileDriver driver;
    const std::string name = temp.path() + "/map.gbr";
    auto obj = MakeRaster(driver, name, Layouts()[0], 100, 100, 64);
    pxs::SImageInfo info;
    // This makes sure the grey header is loaded before the second Create. Without it, the later
    // query could read the new file for the first time and prove nothing about stale values.
    ASSERT_EQ(obj->GetImageInfo(&info, nullptr, nullptr), pxs::ePxsOk);
    const pxs::SImageInfo rgb = InfoOf(Layouts()[3], 300, 200);
    ASSERT_EQ(obj->Create(&rgb, nullptr, nullptr, nullptr), pxs::ePxsOk);
    ASSERT_EQ(obj->GetImageInfo(&info, nullptr, nullptr), pxs::ePxsOk);
    EXPECT_EQ(info, rgb);
}

TEST(GbrDriver, PluginAndTableHook)
{
    // The built plug-in, loaded by path, exports the three entries; the
    // test program's library instance is not a CMapImage.
    const std::string plugin = std::string(GPR_TEST_BINARY_DIR) + "/../../../bin/drivers/GeoTileDriver.so";
    // RTLD_NOW makes an unresolved symbol fail here instead of at a later call, and RTLD_LOCAL
    // keeps the plug-in's symbols from serving other modules.
    void* module = ::dlopen(plugin.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(module, nullptr) << ::dlerror();
    auto reg = reinterpret_cast<pxs::PluginRegisterEntry>(::dlsym(module, "KxSdkDriverRegisterPlugin"));
    auto unreg = reinterpret_cast<pxs::PluginUnregisterEntry>(::dlsym(module, "KxSdkDriverUnregisterPlugin"));
    ASSERT_NE(reg, nullptr);
    ASSERT_NE(unreg, nullptr);
    EXPECT_NE(::dlsym(module, "KxSdkMapImageDriverPlugin"), nullptr);
    const int before = CDriverMgr::GetInstance()->GetDriverCount();
    EXPECT_EQ(reg(module), 0);
    // Without the georeferenced library only the plain driver joins.
    EXPECT_EQ(CDriverMgr::GetInstance()->GetDriverCount(), before + 1);
    EXPECT_EQ(CDriverMgr::GetInstance()->GetDriverByType("geogbr"), nullptr);
    CDriver* gbr = CDriverMgr::GetInstance()->GetDriverByType("gbr");
    ASSERT_NE(gbr, nullptr);
    EXPECT_TRUE(gbr->CanOpen("x.gbr"));
    // Unregistering has to come before dlclose: the driver's code lives in the module, and the
    // manager would otherwise keep pointers into unmapped memory.
    EXPECT_EQ(unreg(module), 0);
    EXPECT_EQ(CDriverMgr::GetInstance()->GetDriverCount(), before);
    ::dlclose(module);

    // The table file-name hook: any length, no shared buffer.
    EXPECT_STREQ(GbrCsvFileName("gcs.csv"), "gcs.csv");
    const std::string folder(2000, 'd');
    CDriverMgr::GetInstance()->SetProperty("ProjectionDataDir", folder.c_str());
    EXPECT_EQ(std::string(GbrCsvFileName("pcs.csv")), folder + "/pcs.csv");
    // The manager is one instance for the whole process, so a folder left set would reach tests
    // that run later.
    CDriverMgr::GetInstance()->SetProperty("ProjectionDataDir", nullptr);
}
