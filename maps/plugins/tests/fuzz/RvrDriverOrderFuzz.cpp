// Fuzz target of the multi-resolution raster's header and the driver
// registry's outside texts: byte 0 picks a "drvOrder.list" (0), a ".rvr"
// header TIFF (1) or a raster name as callers hand it to the registry
// ("type=<type>;<file>" or a file, 2). A reordering keeps every driver once;
// a header that opens answers its levels without reading past them.
//
// GBR_FUZZ_SEEDS=<folder> also writes the ".rvr" seed there.
#include "GeoTileDriverRvr.h"
#include "TileDriver.h"

#include <PixStore/DriverMgr.h>

#include <TestSupport/FuzzCheck.h>
#include <TestSupport/TempFolder.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

TestSupport::TempFolder& folder()
{
    // Built on the first call and shared by the initializer and each input, so the raster written
    // at start is still there when an input runs.
    static TestSupport::TempFolder folder("rvr-fuzz");
    return folder;
}

// The registry keeps bare pointers and never deletes them, so the drivers are globals that outlive
// each lookup. Only the address of g_module matters: it is the key they are registered under.
CTileDriver g_gbr;
CGeoTileDriver g_geo;
CGeoTileDriverRvr g_rvr;
int g_module;

std::vector<CDriver*> drivers()
{
    std::vector<CDriver*> out;
    CDriverMgr* registry = CDriverMgr::GetInstance();
    for (int i = 0; i < registry->GetDriverCount(); ++i)
        out.push_back(registry->GetDriverByIdx(i));
    return out;
}

// A float raster with one high-resolution level.
void makeRvr(const std::string& name)
{
    pxs::SImageInfo info;
    info.rect = TmplRect<int>(0, 0, 100, 70);
    info.depth = pxs::ePixelDepth32F;
    info.channels = 1;
    info.colorModel = pxs::eColorGrey;
    // With 64-pixel tiles the 100 x 70 raster needs 2 x 2 tiles, and those at the right and bottom
    // edges are only partly covered.
    const int tile = 64;
    CGeoTileDriverRvrObj base(&g_rvr, nullptr);
    base.Open(name.c_str());
    base.Create(&info, nullptr, &tile, &tile);
    CGeoTileDriverRvrObj level(&g_rvr, nullptr);
    // High-resolution levels have negative indexes, counting down from -1; the level loop of case
    // 1 relies on the same numbering.
    level.OpenPyramidLevel(name.c_str(), -1, 0.5);
    level.Create(&info, nullptr, &tile, &tile);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    CDriverMgr* registry = CDriverMgr::GetInstance();
    registry->RegisterDriver(&g_module, &g_gbr);
    registry->RegisterDriver(&g_module, &g_geo);
    registry->RegisterDriver(&g_module, &g_rvr);
    makeRvr(folder().file("map.rvr"));
    if (const char* seeds = std::getenv("GBR_FUZZ_SEEDS")) {
        // The leading byte 1 selects case 1 (1 % 3 == 1), so the seed replays as a complete header
        // input.
        folder().write("seed", std::string(1, '\x01') + TestSupport::readAll(folder().file("map.rvr")));
        std::filesystem::copy_file(folder().dir() / "seed", std::filesystem::path(seeds) / "rvr-float.bin",
                                   std::filesystem::copy_options::overwrite_existing);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    CDriverMgr* registry = CDriverMgr::GetInstance();
    switch (data[0] % 3) {
    case 0: {
        // A reordering may change the order but not the membership, so both snapshots are sorted
        // before they are compared. As vectors they also show a driver that was lost or listed
        // twice.
        std::vector<CDriver*> before = drivers();
        registry->ReorderByListFile(folder().write("drvOrder.list", text).c_str());
        std::vector<CDriver*> after = drivers();
        std::sort(before.begin(), before.end());
        std::sort(after.begin(), after.end());
        GPR_FUZZ_CHECK(before == after);
        break;
    }
    case 1: {
        // The input overwrites the raster made at start, so its bytes are held here and written
        // back below for the next input.
        const std::string kept = TestSupport::readAll(folder().file("map.rvr"));
        folder().write("map.rvr", text);
        {
            // The inner block destroys the object before the kept bytes go back under the same
            // name.
            CGeoTileDriverRvrObj obj(&g_rvr, nullptr);
            if (obj.Open(folder().file("map.rvr").c_str()) == pxs::ePxsOk) {
                pxs::SImageInfo info;
                int tileWidth = 0, tileHeight = 0;
                obj.GetImageInfo(&info, &tileWidth, &tileHeight);
                int levels = 0, highRes = 0;
                if (obj.GetStoredPyramidCount(&levels, &highRes) == pxs::ePxsOk) {
                    GPR_FUZZ_CHECK(levels >= 0 && highRes >= 0);
                    // At most four levels each way, which bounds the work whatever counts the
                    // header claims: highRes 6 and levels 2 give -4 to 1.
                    for (int level = -std::min(highRes, 4); level < std::min(levels, 4); ++level) {
                        double factor = 0;
                        TmplRect<int> rect;
                        int w = 0, h = 0;
                        obj.GetStoredPyramidLevelInfo(level, &factor, &rect, &w, &h);
                    }
                }
                obj.GetOption("rvr");
                mrc::SProjDefn defn;
                obj.ReadProjDefn(defn);
                double mapTie[3] = {0, 0, 0}, pixelTie[3] = {0, 0, 0}, scale[3] = {0, 0, 0};
                obj.GetTiePoint(mapTie, pixelTie, scale);
                int type = 0;
                obj.GetRasterType(&type);
            }
        }
        folder().write("map.rvr", kept);
        break;
    }
    default: {
        // The name ends at the first zero byte of the input, so the range check uses strlen and
        // not the size of text.
        const char* name = text.c_str();
        const char* const start = name;
        registry->GetDriverByFile(name);
        // "type=gbr;a.rvr" moves name on by 9. The end itself is allowed, since "type=" leaves
        // name on the terminator.
        GPR_FUZZ_CHECK(name >= start && name <= start + std::strlen(start));
        break;
    }
    }
    return 0;
}
