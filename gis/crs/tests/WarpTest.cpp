// Re-projection of a small GeoTIFF against gdalwarp, the unchanged copy and failures.
#include "ToolRunner.h"

#include <GeoFrame/GeoRefImageWarp.h>
#include <GeoFrame/SpatialReferenceSystem.h>

#include <gdal_priv.h>
#include <gtest/gtest.h>

#include <TestSupport/TempFolder.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

using namespace QRN::GeoFrame;
namespace fs = std::filesystem;

namespace {

// The static folder is made on the first call and shared by both tests in the process, so each
// file name used under it must be unique across them.
fs::path warpFixtureFolder()
{
  static const TestSupport::TempFolder folder("geoframe_warp");
  return folder.dir();
}

// A one-band Byte GeoTIFF with a pattern, in `wkt` (none when empty).
void writeWarpSource(const fs::path& path, int width, int height, const double* geoTransform, const std::string& wkt)
{
  GDALAllRegister();
  GDALDriver* driver = GetGDALDriverManager()->GetDriverByName("GTiff");
  GDALDataset* dataset = driver->Create(path.c_str(), width, height, 1, GDT_Byte, nullptr);
  // ASSERT_ macros need a function that returns void, and a failed one leaves this helper only:
  // the calling test carries on.
  ASSERT_TRUE(dataset);
  if (geoTransform)
    dataset->SetGeoTransform(const_cast<double*>(geoTransform));
  if (!wkt.empty())
    dataset->SetProjection(wkt.c_str());
  std::vector<GByte> pixels(static_cast<std::size_t>(width) * height);
  // Values run from 1 to 250 and never reach 0, so a 0 in a warped raster can only be a pixel that
  // no source pixel filled. For example, i = 3, j = 2 gives 1 + (21 + 26) % 250 = 48.
  for (int j = 0; j < height; ++j)
    for (int i = 0; i < width; ++i)
      pixels[static_cast<std::size_t>(j) * width + i] = static_cast<GByte>(1 + (i * 7 + j * 13) % 250);
  ASSERT_EQ(dataset->GetRasterBand(1)->RasterIO(GF_Write, 0, 0, width, height, pixels.data(), width, height, GDT_Byte,
                                                0, 0),
            CE_None);
  // Closing flushes the raster to disk; the tests open the file again by path, so it has to be
  // complete here.
  GDALClose(dataset);
}

struct WarpRaster
{
  int width = 0, height = 0;
  double geoTransform[6] = {};
  std::vector<GByte> pixels;
};

// A file that cannot be opened gives width 0 and no pixels; a failed pixel read keeps the sizes
// but empties the pixels.
WarpRaster readWarpRaster(const fs::path& path)
{
  WarpRaster raster;
  GDALDataset* dataset = static_cast<GDALDataset*>(GDALOpen(path.c_str(), GA_ReadOnly));
  if (!dataset)
    return raster;
  raster.width = dataset->GetRasterXSize();
  raster.height = dataset->GetRasterYSize();
  dataset->GetGeoTransform(raster.geoTransform);
  raster.pixels.resize(static_cast<std::size_t>(raster.width) * raster.height);
  if (dataset->GetRasterBand(1)->RasterIO(GF_Read, 0, 0, raster.width, raster.height, raster.pixels.data(),
                                          raster.width, raster.height, GDT_Byte, 0, 0) != CE_None)
    raster.pixels.clear();
  GDALClose(dataset);
  return raster;
}

std::string fileBytes(const fs::path& path)
{
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

// Expects the library's warp to give the same grid and the same bytes as the gdalwarp tool run on
// the same source and target system.
TEST(WarpTest, ReprojectionMatchesGdalwarp)
{
  GeoFrameTest::initTables();
  const fs::path source = warpFixtureFolder() / "utm.tif";
  // Upper left corner at easting 500000, northing 5300000, with 100 m pixels: 40 by 30 of them
  // cover 4 km by 3 km.
  const double utm[6] = {500000.0, 100.0, 0.0, 5300000.0, 0.0, -100.0};
  const SpatialReferenceSystem utm33(32633);
  writeWarpSource(source, 40, 30, utm, utm33.getHorizontalWKT());

  const SpatialReferenceSystem geographic(4326);
  const fs::path target = warpFixtureFolder() / "geographic.tif";
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  ASSERT_EQ(warpGeoRefImage(source.string(), target.string(), geographic, x1, y1, x2, y2), 0);

  const fs::path reference = warpFixtureFolder() / "gdalwarp.tif";
  // gdalwarp warps into an existing output file instead of creating one, which would keep the old
  // grid; removing a missing file is no error.
  fs::remove(reference);
  // Nearest neighbour copies source values without blending them, which makes an exact pixel
  // comparison meaningful.
  GeoFrameTest::runTool({"gdalwarp", "-q", "-order", "1", "-r", "near", "-t_srs", geographic.getHorizontalWKT(),
                         source.string(), reference.string()});
  const WarpRaster ours = readWarpRaster(target), theirs = readWarpRaster(reference);
  // Without this, two unreadable files would both have width 0 and compare equal below.
  ASSERT_GT(theirs.width, 0);
  EXPECT_EQ(ours.width, theirs.width);
  EXPECT_EQ(ours.height, theirs.height);
  for (int k = 0; k < 6; ++k)
    EXPECT_NEAR(ours.geoTransform[k], theirs.geoTransform[k], 1e-12) << k;
  EXPECT_EQ(ours.pixels, theirs.pixels);
  // Guards against two rasters that agree because both are blank or unread: more than half of the
  // pixels must come from the source.
  EXPECT_GT(std::count_if(ours.pixels.begin(), ours.pixels.end(), [](GByte v) { return v != 0; }),
            static_cast<long>(ours.pixels.size() / 2));
  const double* g = ours.geoTransform;
  // The returned box is the lower left corner (column 0, row height) and the upper right corner
  // (column width, row 0), each put through the geotransform.
  EXPECT_DOUBLE_EQ(x1, g[0] + ours.height * g[2]);
  EXPECT_DOUBLE_EQ(y1, g[3] + ours.height * g[5]);
  EXPECT_DOUBLE_EQ(x2, g[0] + ours.width * g[1]);
  EXPECT_DOUBLE_EQ(y2, g[3] + ours.width * g[4]);
  // Easting 500000 lies on the central meridian, so the left edge falls near 15 degrees.
  EXPECT_NEAR(x1, 15.0, 0.1);  // central meridian of zone 33
  EXPECT_NEAR(y2, 47.85, 0.1);
}

TEST(WarpTest, SameSystemCopiesAndFailuresLeaveNoFile)
{
  GeoFrameTest::initTables();
  const SpatialReferenceSystem utm33(32633);
  const fs::path source = warpFixtureFolder() / "same.tif";
  const double g[6] = {1000.0, 2.0, 0.0, 2000.0, 0.0, -2.0};
  writeWarpSource(source, 100, 50, g, utm33.getHorizontalWKT());
  const fs::path copy = warpFixtureFolder() / "copy.tif";
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  ASSERT_EQ(warpGeoRefImage(source.string(), copy.string(), utm33, x1, y1, x2, y2), 0);
  // Equal systems must give a byte for byte copy, not a raster encoded anew.
  EXPECT_EQ(fileBytes(copy), fileBytes(source));
  // 100 columns of 2 reach from 1000 to 1200, and 50 rows of -2 from 2000 down to 1900.
  EXPECT_DOUBLE_EQ(x1, 1000);
  EXPECT_DOUBLE_EQ(y1, 1900);
  EXPECT_DOUBLE_EQ(x2, 1200);
  EXPECT_DOUBLE_EQ(y2, 2000);

  const SpatialReferenceSystem geographic(4326);
  const fs::path missingTarget = warpFixtureFolder() / "from_missing.tif";
  EXPECT_EQ(warpGeoRefImage((warpFixtureFolder() / "missing.tif").string(), missingTarget.string(), geographic, x1,
                            y1, x2, y2),
            6);
  EXPECT_FALSE(fs::exists(missingTarget));

  const fs::path bare = warpFixtureFolder() / "bare.tif";
  writeWarpSource(bare, 10, 10, nullptr, "");
  const fs::path bareTarget = warpFixtureFolder() / "from_bare.tif";
  // A readable raster without geotransform or system ends in the same code 6 as a missing source.
  EXPECT_EQ(warpGeoRefImage(bare.string(), bareTarget.string(), geographic, x1, y1, x2, y2), 6);
  EXPECT_FALSE(fs::exists(bareTarget));
}
