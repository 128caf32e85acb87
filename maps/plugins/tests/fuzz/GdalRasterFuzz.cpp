// Fuzz target of the GDAL raster driver's open path: any bytes as a raster
// file of one of the formats a map background comes in (byte 0 picks the
// name's extension), described, its pyramid levels listed, and its first
// tiles read through the driver object at the tile size the file names (held
// to a small window) at full resolution and at its first overview, with the
// georeference and the raster type read as the map stack reads them.
//
// Only file formats are registered: a virtual raster or a network driver
// would read other files or hosts than the input.
#include "GdalLink.h"

#include <Mercaton/ProjDefn.h>
#include <TestSupport/TempFolder.h>

#include <cpl_conv.h>
#include <gdal_priv.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

namespace {

const char* const kExtensions[] = {".tif", ".png", ".jpg", ".gif", ".bmp", ".asc", ".pgm"};
constexpr int kFormats = sizeof kExtensions / sizeof kExtensions[0];
constexpr int kLargestTile = 64;

const TestSupport::TempFolder& folder()
{
    static const TestSupport::TempFolder folder("gdal-raster-fuzz");
    return folder;
}

CGdalLink& driver()
{
    static CGdalLink driver;
    return driver;
}

// The first tiles of what the object has open, each at most 64 x 64 pixels.
void readTiles(CGdalLinkObj& obj)
{
    pxs::SImageInfo info;
    int tileWidth = 0, tileHeight = 0;
    if (obj.GetImageInfo(&info, &tileWidth, &tileHeight) != pxs::ePxsOk)
        return;
    const int w = std::clamp(tileWidth, 1, kLargestTile), h = std::clamp(tileHeight, 1, kLargestTile);
    const int stride = 4 * w;  // four bytes a pixel at most: RGBA, an expanded palette, a float
    std::vector<unsigned char> buffer(static_cast<std::size_t>(stride) * h);
    for (int k = 0; k < 4; ++k) {
        const TmplRect<int> rect((k % 2) * w, (k / 2) * h, (k % 2 + 1) * w, (k / 2 + 1) * h);
        obj.ReadTile(&rect, buffer.data(), stride);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    GDALAllRegister();
    const std::set<std::string> formats = {"GTiff", "PNG", "JPEG", "GIF", "BMP", "AAIGrid", "PNM"};
    GDALDriverManager* manager = GetGDALDriverManager();
    for (int i = manager->GetDriverCount() - 1; i >= 0; --i) {
        GDALDriver* d = manager->GetDriver(i);
        if (!formats.count(d->GetDescription())) {
            manager->DeregisterDriver(d);
            delete d;
        }
    }
    CPLSetConfigOption("GDAL_DISABLE_READDIR_ON_OPEN", "EMPTY_DIR");
    CPLSetConfigOption("CPL_LOG", "/dev/null");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const std::string name = std::string("raster") + kExtensions[data[0] % kFormats];
    const std::string file = folder().file(name);
    folder().write(name, std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
    CGdalLink& gdal = driver();
    if (gdal.CanOpen(file.c_str())) {
        pxs::SImageInfo info;
        int tileWidth = 0, tileHeight = 0, levels = 0;
        gdal.GetImageInfo(file.c_str(), &info, &tileWidth, &tileHeight);
        gdal.GetPyramidCount(file.c_str(), &levels);
        for (int level = 0; level < std::min(levels, 4); ++level) {
            double factor = 0;
            TmplRect<int> rect;
            gdal.GetPyramidLevelInfo(file.c_str(), level, &factor, &rect, &tileWidth, &tileHeight);
        }
        CGdalLinkObj obj(&gdal, nullptr);
        obj.Open(file.c_str());
        readTiles(obj);
        mrc::SProjDefn projection;
        obj.ReadProjDefn(projection);
        double mapTie[3], pixelTie[3], scale[3];
        obj.GetTiePoint(mapTie, pixelTie, scale);
        int type = 0;
        obj.GetRasterType(&type);
        if (levels > 0) {
            CGdalLinkObj level(&gdal, nullptr);
            level.OpenPyramidLevel(file.c_str(), 0, 2.0);
            readTiles(level);
            level.GetLevelTiePoint(0, mapTie, pixelTie, scale);
        }
    }
    std::remove(file.c_str());
    return 0;
}
