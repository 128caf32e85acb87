/*
 * Feeds the tile tests from one table of pixel layouts, which drives raster creation through the
 * driver, seeded pixel data and an independent read of a tile file by GDAL. Sharing the layout
 * keeps buffer sizes, channel counts and GDAL types the same on the writing and the comparing
 * side. Failures come back as a null pointer or an empty vector, which the calling test has to
 * check.
 */
#pragma once
// What the GBR driver tests share: a raster made through the plain driver,
// deterministic pixels, and GDAL's view of a tile file.

#include <TestSupport/RunTool.h>
#include <TestSupport/TempFolder.h>
#include "TileDriver.h"

#include <gdal_priv.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <vector>

namespace gbrtest {

struct Layout {
    const char* name;
    pxs::EPixelChannelDepth depth;
    int channels;
    pxs::EColorModel model;
    // ReadWithGdal asks RasterIO for this type, so its size in bytes must equal the value of
    // depth.
    GDALDataType gdalType;
};

// Tests also pick entries by position (0 grey 8-bit, 3 RGB, 4 RGBA), so a new layout belongs at
// the end.
inline const std::vector<Layout>& Layouts()
{
    static const std::vector<Layout> layouts = {
        {"grey 8-bit", pxs::ePixelDepth8, 1, pxs::eColorGrey, GDT_Byte},
        {"grey 16-bit", pxs::ePixelDepth16, 1, pxs::eColorGrey, GDT_Int16},
        {"grey float", pxs::ePixelDepth32F, 1, pxs::eColorGrey, GDT_Float32},
        {"RGB", pxs::ePixelDepth8, 3, pxs::eColorRGB, GDT_Byte},
        {"RGBA", pxs::ePixelDepth8, 4, pxs::eColorRGBA, GDT_Byte},
    };
    return layouts;
}

inline pxs::SImageInfo InfoOf(const Layout& l, int width, int height)
{
    pxs::SImageInfo info;
    info.rect = TmplRect<int>(0, 0, width, height);
    info.depth = l.depth;
    info.channels = l.channels;
    info.colorModel = l.model;
    return info;
}

// A driver object bound to a new raster of the layout.
inline std::unique_ptr<CTileDriverObj> MakeRaster(CTileDriver& driver, const std::string& name, const Layout& l,
                                                  int width, int height, int tile, int format = 0)
{
    auto obj = std::make_unique<CTileDriverObj>(&driver, nullptr);
    if (obj->Open(name.c_str()) != pxs::ePxsOk)
        return nullptr;
    obj->SetTileFormat(format);
    const pxs::SImageInfo info = InfoOf(l, width, height);
    if (obj->Create(&info, nullptr, &tile, &tile) != pxs::ePxsOk)
        return nullptr;
    return obj;
}

// Pixels that no two tiles share, floats kept finite.
inline std::vector<std::uint8_t> Pixels(const Layout& l, int width, int height, unsigned seed)
{
    // The value of depth counts bytes per channel: a 16 x 16 RGB tile takes 16 * 16 * 3 * 1 = 768.
    const std::size_t bytes = static_cast<std::size_t>(width) * height * l.channels * static_cast<int>(l.depth);
    std::vector<std::uint8_t> data(bytes);
    std::mt19937 random(seed);
    if (l.depth == pxs::ePixelDepth32F) {
        std::uniform_real_distribution<float> value(-1000, 1000);
        for (std::size_t i = 0; i < bytes; i += 4) {
            const float f = value(random);
            std::memcpy(&data[i], &f, 4);
        }
    } else {
        for (auto& b : data)
            b = static_cast<std::uint8_t>(random());
    }
    return data;
}

// The pixels of a tile file as GDAL reads them, interleaved.
inline std::vector<std::uint8_t> ReadWithGdal(const std::string& path, const Layout& l, int& bands)
{
    static std::once_flag once;
    std::call_once(once, [] { GDALAllRegister(); });
    std::unique_ptr<GDALDataset> ds(static_cast<GDALDataset*>(GDALOpen(path.c_str(), GA_ReadOnly)));
    // Cleared before the open is checked, so a file GDAL cannot open reports 0 bands.
    bands = 0;
    if (!ds)
        return {};
    bands = ds->GetRasterCount();
    const int w = ds->GetRasterXSize(), h = ds->GetRasterYSize();
    const int size = static_cast<int>(l.depth);
    std::vector<std::uint8_t> data(static_cast<std::size_t>(w) * h * bands * size);
    // The spacings interleave the bands: for RGB bytes a pixel step of 3 and a band step of 1.
    if (ds->RasterIO(GF_Read, 0, 0, w, h, data.data(), w, h, l.gdalType, bands, nullptr, bands * size,
                     static_cast<GSpacing>(w) * bands * size, size) != CE_None)
        return {};
    return data;
}

}  // namespace gbrtest
