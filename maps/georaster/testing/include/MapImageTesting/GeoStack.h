#pragma once
// The started raster stack of the raster-source tests: MapImage's library
// object, the tiled test driver for ".gtr" and ".rvr" rasters and the raw
// ENVI test driver for ".raw" files (GDAL reads those), registered in
// process. Started once per test program.
#include <MapImageTesting/FakeGeoTileDriver.h>

#include <MapImage/GeoRasterSource.h>
#include <MapImage/MapImage.h>
#include <PixStore/DriverMgr.h>

#include <unistd.h>

#include <TestSupport/TempFolder.h>

#include <filesystem>
#include <string>

namespace maptest {

inline std::filesystem::path stackFolder(const std::string& name)
{
    static const TestSupport::TempFolder root("georaster");
    const auto dir = root.dir() / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

inline FakeGeoTileDriver& geoStack()
{
    static FakeGeoTileDriver* driver = [] {
        const std::string folder = stackFolder("stack").string();
        CMapImage::InitMapImage(folder.c_str(), folder.c_str(), 256, 64, nullptr, nullptr);
        auto* tiles = new FakeGeoTileDriver(geoTileFormat(), FakeGeoref::ByName);
        CDriverMgr::GetInstance()->RegisterDriver(nullptr, tiles);
        static FakeGeoTileDriver raw;
        CDriverMgr::GetInstance()->RegisterDriver(nullptr, &raw);
        // Scratch files of images pushed out of memory go through it too.
        CPixStore::SetCacheDriver(tiles);
        return tiles;
    }();
    return *driver;
}

// A north-up georeference: top-left corner (x, y), square pixels of s.
struct NineValues {
    double v[9];
    NineValues(double x, double y, double s) : v{x, y, 0, 0, 0, 0, s, s, 1} {}
};

struct SourceCloser {
    void operator()(CGeoRasterSource* s) const { CMapImage::RasterClose(s, nullptr); }
};
using SourcePtr = std::unique_ptr<CGeoRasterSource, SourceCloser>;

inline SourcePtr makeRaster(const std::string& file, int width, int height, double scale, const int* epsg,
                            pxs::EPxsError* error = nullptr, int tile = 64, double x = 1000, double y = 2000)
{
    geoStack();
    const NineValues nine(x, y, scale);
    pxs::EPxsError code = pxs::ePxsOk;
    CGeoRasterSource* source = CMapImage::RasterCreate(TmplRect<int>(0, 0, width, height), pxs::ePixelGrey8,
                                                       pxs::eRasterPixelIsArea, epsg, nine.v, tile, file.c_str(),
                                                       nullptr, &code);
    if (error)
        *error = code;
    return SourcePtr(source);
}

inline void fillImage(CPixImage* image, unsigned char value, const TmplRect<int>* rect = nullptr)
{
    const TmplRect<int> r = rect ? *rect : image->GetImageRect();
    std::vector<unsigned char> pixels(static_cast<size_t>(r.GetWidth()) * r.GetHeight() * image->GetPixelByteSize(),
                                      value);
    image->WriteRect(r, pixels.data(), r.GetWidth() * image->GetPixelByteSize(), nullptr);
}

inline int pixelAt(const CPixImage* image, int x, int y)
{
    unsigned char v[4] = {0, 0, 0, 0};
    if (image->GetPixel(x, y, v) != pxs::ePxsOk)
        return -1;
    return v[0];
}

}  // namespace maptest
