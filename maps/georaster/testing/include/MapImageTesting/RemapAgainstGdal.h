#pragma once
// The reprojecting remap against GDAL's warper on the same pixels: a UTM
// 32N raster as a raw file and as a GeoTIFF tiled 256, GDALWarp of the
// GeoTIFF into EPSG:4326, and the comparison that allows for the edges.

#include <MapImage/GeoImageSupport.h>
#include <MapImage/GeoPixImage.h>
#include <MapImage/LinearTransform.h>
#include <Mercaton/Projection.h>

#include <TestSupport/RunTool.h>
#include <TestSupport/TempFolder.h>

#include <gtest/gtest.h>

#include <gdal_priv.h>
#include <gdal_utils.h>
#include <ogr_spatialref.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace remaptest {

// A ramp up and down (slope 1 across, 3 down) without jumps, so that
// bilinear values of two implementations stay within a level; 1 to 250.
inline std::uint8_t sourceValue(int x, int y)
{
    const int t = (x + 3 * y) % 500;
    return static_cast<std::uint8_t>(1 + (t < 250 ? t : 499 - t));
}

// A UTM 32N raster of w x h pixels of 30 m, its corner at (500000, 5400000),
// as a raw file for the test driver and as a GeoTIFF tiled 256 for GDAL.
struct UtmRaster {
    TestSupport::TempFolder temp;
    std::string raw, tiff;
    int w, h;
    std::vector<std::uint8_t> pixels;

    UtmRaster(int width, int height) : w(width), h(height), pixels(static_cast<std::size_t>(w) * h)
    {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                pixels[static_cast<std::size_t>(y) * w + x] = sourceValue(x, y);
        raw = temp.path() + "/utm.raw";
        tiff = temp.path() + "/utm.tif";
        std::ofstream(raw, std::ios::binary).write(reinterpret_cast<const char*>(pixels.data()),
                                                    static_cast<std::streamsize>(pixels.size()));
        std::ofstream(raw + ".hdr") << "ENVI\nsamples = " << w << "\nlines = " << h
                                    << "\nbands = 1\ndata type = 1\n";
        GDALAllRegister();
        const char* options[] = {"TILED=YES", "BLOCKXSIZE=256", "BLOCKYSIZE=256", nullptr};
        GDALDataset* ds = GetGDALDriverManager()->GetDriverByName("GTiff")->Create(
            tiff.c_str(), w, h, 1, GDT_Byte, const_cast<char**>(options));
        double gt[6] = {500000, 30, 0, 5400000, 0, -30};
        ds->SetGeoTransform(gt);
        OGRSpatialReference srs;
        srs.importFromEPSG(32632);
        ds->SetSpatialRef(&srs);
        if (ds->GetRasterBand(1)->RasterIO(GF_Write, 0, 0, w, h, pixels.data(), w, h, GDT_Byte, 0, 0) != CE_None)
            ADD_FAILURE() << "GeoTIFF not written";
        GDALClose(ds);
    }

    // GDAL's warp of the GeoTIFF into EPSG:4326 over (lon0, lat0)-(lon1, lat1), W x H pixels.
    std::vector<std::uint8_t> Warp(double lon0, double lat0, double lon1, double lat1, int W, int H,
                                   const char* resampling) const
    {
        const std::string te[4] = {std::to_string(lon0), std::to_string(lat0), std::to_string(lon1),
                                   std::to_string(lat1)};
        const std::string ts[2] = {std::to_string(W), std::to_string(H)};
        const char* argv[] = {"-t_srs", "EPSG:4326", "-te", te[0].c_str(), te[1].c_str(), te[2].c_str(),
                              te[3].c_str(), "-ts", ts[0].c_str(), ts[1].c_str(), "-r", resampling,
                              "-et", "0", "-of", "MEM", nullptr};
        GDALWarpAppOptions* options = GDALWarpAppOptionsNew(const_cast<char**>(argv), nullptr);
        GDALDatasetH in = GDALOpen(tiff.c_str(), GA_ReadOnly);
        int usageError = 0;
        GDALDatasetH out = GDALWarp("", nullptr, 1, &in, options, &usageError);
        GDALWarpAppOptionsFree(options);
        std::vector<std::uint8_t> result(static_cast<std::size_t>(W) * H);
        if (!out) {
            ADD_FAILURE() << "gdalwarp failed";
        } else if (GDALRasterIO(GDALGetRasterBand(out, 1), GF_Read, 0, 0, W, H, result.data(), W, H, GDT_Byte, 0,
                                0) != CE_None) {
            ADD_FAILURE() << "warped pixels not read";
        }
        if (out)
            GDALClose(out);
        GDALClose(in);
        return result;
    }
};

// A grey 8-bit support image in EPSG:4326 over (lon0, lat0)-(lon1, lat1), W x H.
inline CGeoPixImage* lonLatImage(double lon0, double lat0, double lon1, double lat1, int W, int H)
{
    const std::unique_ptr<mrc::CProjection> wgs(mrc::CProjection::CreateFromEpsgCode(4326));
    const double tie[9] = {lon0, lat1, 0, 0, 0, 0, (lon1 - lon0) / W, (lat1 - lat0) / H, 1};
    const CLinearTransform transform(tie, tie + 3, tie + 6);
    return SGeoImageSupport::CreateSupportGeoImage(W, H, pxs::ePixelDepth8, 1, pxs::eColorGrey,
                                                   pxs::eRasterPixelIsArea, *wgs, transform);
}

inline std::vector<std::uint8_t> readAll(const CGeoPixImage* image)
{
    std::vector<std::uint8_t> px(static_cast<std::size_t>(image->GetWidth()) * image->GetHeight());
    image->ReadRect(image->GetImageRect(), px.data(), image->GetWidth(), nullptr);
    return px;
}

// How a remapped picture agrees with GDAL's of the same size. Near the
// footprint's edge (a pixel within rim of one GDAL left empty, which holds
// the source's 2-pixel border) and on the picture's outer 2 pixels the two
// may differ; elsewhere every pixel is within 3 levels (float maps put a rare
// position a hair across a pixel border from GDAL's double one: then it is
// the neighbour) and all but one in 10^4 within tolerance. At least 99 % of
// all pixels are within tolerance, and the inside is over half the picture.
inline void ExpectAgreement(const std::vector<std::uint8_t>& ours, const std::vector<std::uint8_t>& gdal, int W,
                            int H, int rim, int tolerance)
{
    auto nearEdge = [&](int x, int y) {
        for (int j = std::max(0, y - rim); j <= std::min(H - 1, y + rim); ++j)
            for (int i = std::max(0, x - rim); i <= std::min(W - 1, x + rim); ++i)
                if (gdal[static_cast<std::size_t>(j) * W + i] == 0)
                    return true;
        return x < 2 || y < 2 || x >= W - 2 || y >= H - 2;
    };
    long equal = 0, inside = 0, badInside = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const int a = ours[static_cast<std::size_t>(y) * W + x], b = gdal[static_cast<std::size_t>(y) * W + x];
            equal += std::abs(a - b) <= tolerance;
            if (!nearEdge(x, y)) {
                ++inside;
                badInside += std::abs(a - b) > tolerance;
                EXPECT_LE(std::abs(a - b), 3) << x << " " << y;
            }
        }
    EXPECT_GE(equal, static_cast<long>(0.99 * W * H));
    EXPECT_GT(inside, static_cast<long>(W) * H / 2);
    EXPECT_LE(badInside, inside / 10000);
}

}  // namespace remaptest
