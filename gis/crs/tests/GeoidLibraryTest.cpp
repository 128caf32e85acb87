// The EGM geoid grid library in a process of its own: loading with every file
// missing, then EGM2008 full and area-of-interest grids generated here, their
// bilinear and spline heights against an independent computation.
#include "ErrorCode.h"
#include "SplineReference.h"
#include "ToolRunner.h"

#include <GeoFrame/DataFolder.h>
#include <GeoFrame/GeoFrameException.h>
#include <GeoFrame/GeoidLibrary.h>
#include <GeoFrame/InitGeoFrame.h>
#include <GeoFrame/SpatialReferenceSystem.h>
#include <GeoFrame/VerticalDatum.h>
#include <TestSupport/TempFolder.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

using namespace QRN::GeoFrame;
namespace fs = std::filesystem;

namespace {

const double kRad = M_PI / 180.0;
// The generated EGM2008 grid: 0.25 degrees, ten padding nodes.
const int kPad = 10, kBaseRows = 721, kBaseColumns = 1440;
const double kStep = 0.25;
const int kRows = kBaseRows + 2 * kPad, kColumns = kBaseColumns + 2 * kPad + 1;

double egm2008Surface(double lat, double lon)
{
  return 20.0 * std::sin(3.0 * lat * kRad) * std::cos(2.0 * lon * kRad) + 5.0 * std::cos(7.0 * lon * kRad);
}

// Node (row from the south, column) as the file stores it.
float egm2008Node(int row, int column)
{
  return static_cast<float>(egm2008Surface(-90.0 + (row - kPad) * kStep, (column - kPad) * kStep));
}

// A fresh folder per process: a folder named after the process id could be
// one a finished run left behind, grids and all, under a recycled id.
fs::path libraryRoot()
{
  static const TestSupport::TempFolder root("geoframe_egm");
  return root.dir();
}

template <class T>
void appendBigEndian(std::string& out, T value)
{
  unsigned char bytes[sizeof(T)];
  std::memcpy(bytes, &value, sizeof value);
  std::reverse(bytes, bytes + sizeof bytes);
  out.append(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

void writeEgm2008Grid(const fs::path& folder)
{
  std::string data;
  for (std::int32_t v : {kPad, kBaseRows, kBaseColumns})
    appendBigEndian(data, v);
  appendBigEndian(data, kStep);
  appendBigEndian(data, kStep);
  for (int row = kRows - 1; row >= 0; --row)  // northernmost row first
    for (int column = 0; column < kColumns; ++column)
      appendBigEndian(data, egm2008Node(row, column));
  fs::create_directories(folder);
  std::ofstream(folder / "Und_min2.5x2.5_egm2008_WGS84_TideFree_reformatted", std::ios::binary) << data;
}

std::string messageOf(const std::function<void()>& f)
{
  try {
    f();
  } catch (const MSP::CCS::CoordinateConversionException& e) {
    return e.getMessage();
  }
  return std::string();
}

// Bilinear height in the cell below and west of the point.
double expectedBilinear(double lat, double lon)
{
  const double qy = (lat + 90.0) / kStep, qx = lon / kStep;
  const int r = static_cast<int>(qy), c = static_cast<int>(qx);
  const double fy = qy - r, fx = qx - c;
  const int row = r + kPad, column = c + kPad;
  return (1 - fx) * (1 - fy) * egm2008Node(row, column) + fx * (1 - fy) * egm2008Node(row, column + 1) +
         (1 - fx) * fy * egm2008Node(row + 1, column) + fx * fy * egm2008Node(row + 1, column + 1);
}

// Spline over the w x w window: odd sizes centred on the nearest node, even
// sizes with the point in the middle cell.
double expectedSpline(int w, double lat, double lon)
{
  const double row = (lat + 90.0) / kStep + kPad, column = lon / kStep + kPad;
  const int first = w % 2 ? static_cast<int>(std::floor(row + 0.5)) - w / 2 : static_cast<int>(std::floor(row)) - (w / 2 - 1);
  const int firstColumn =
      w % 2 ? static_cast<int>(std::floor(column + 0.5)) - w / 2 : static_cast<int>(std::floor(column)) - (w / 2 - 1);
  std::vector<std::vector<double>> window(w);
  for (int k = 0; k < w; ++k)
    for (int m = 0; m < w; ++m)
      window[k].push_back(egm2008Node(first + k, firstColumn + m));
  return GeoFrameTest::referenceBicubic(window, row - first, column - firstColumn);
}

// The definition tables in the test's data folder, and the initialisation
// parameters over it (GDAL and PROJ keep the system's own data).
InitParam tablesAndParam(bool strict)
{
  GeoFrameTest::shutdownAtExit();
  for (const char* table : {"epsg2aixm.dat", "vertical.dat"})
    fs::copy_file(fs::path(GEOFRAME_TEST_TABLES) / table, libraryRoot() / table, fs::copy_options::overwrite_existing);
  InitParam param;
  param.dataFolder = libraryRoot().wstring();
  param.folders[GdalData] = L"/usr/share/gdal";
  param.folders[ProjData] = L"/usr/share/proj";
  param.strict = strict;
  return param;
}

}  // namespace

// Each test runs in a process of its own, so the instance starts unmade.
TEST(GeoidLibraryTest, AllGridsMissing)
{
  const fs::path grids = libraryRoot() / "geotrans";
  fs::create_directories(grids);
  ::setenv("MSPCCS_DATA", grids.c_str(), 1);
  EXPECT_EQ(messageOf([] { MSP::CCS::GeoidLibrary::getInstance(); }),
            "Error: GeoidLibrary::LoadGeoids: All geoid height buffer initialization failed.");
  EXPECT_EQ(messageOf([] { MSP::Egm2008FullGrid grid; }), "Error: Egm2008GeoidGrid: constructor failed.");
  EXPECT_EQ(messageOf([] { MSP::Egm2008AoiGrid grid; }), "Error: Egm2008AoiGrid: constructor failed.");

  // Strict initialisation fails with 6.
  EXPECT_EQ(GeoFrameTest::errorCodeOf([] { initGeoFrame(tablesAndParam(true)); }), 6);
  EXPECT_FALSE(isGeoFrameInitialised());
}

// A header naming more nodes than the file holds: neither kind is made, and
// the full grid asks for no memory first (2e8 nodes would be 800 MB).
TEST(GeoidLibraryTest, Egm2008HeaderBeyondTheFileIsRefused)
{
  const fs::path grids = libraryRoot() / "short";
  fs::create_directories(grids);
  ::setenv("MSPCCS_DATA", grids.c_str(), 1);
  for (const std::int32_t baseRows : {3, 20000}) {
    std::string data;
    for (std::int32_t v : {std::int32_t(0), baseRows, std::int32_t(10000)})
      appendBigEndian(data, v);
    appendBigEndian(data, 0.01);
    appendBigEndian(data, 0.01);
    data.append(4 * 10, '\0');  // ten nodes of the 3 x 10001 or 20000 x 10001 named
    std::ofstream(grids / "Und_min2.5x2.5_egm2008_WGS84_TideFree_reformatted", std::ios::binary) << data;
    EXPECT_EQ(messageOf([] { MSP::Egm2008FullGrid grid; }), "Error: Egm2008GeoidGrid: constructor failed.") << baseRows;
    EXPECT_EQ(messageOf([] { MSP::Egm2008AoiGrid grid; }), "Error: Egm2008AoiGrid: constructor failed.") << baseRows;
  }
}

TEST(GeoidLibraryTest, Egm2008GridsInterpolate)
{
  writeEgm2008Grid(libraryRoot() / "geotrans");
  ::setenv("MSPCCS_DATA", (libraryRoot() / "geotrans").c_str(), 1);
  ::setenv("EGM2008_GRID_USAGE", "full", 1);  // only "FULL" holds the whole grid
  MSP::CCS::GeoidLibrary* library = MSP::CCS::GeoidLibrary::getInstance();
  ASSERT_TRUE(library);
  EXPECT_TRUE(dynamic_cast<MSP::Egm2008AoiGrid*>(library->egm2008()));
  EXPECT_FALSE(library->hasEGM96());
  EXPECT_FALSE(library->hasEGM84ThirtyMinute());
  EXPECT_EQ(messageOf([library] { library->egm84ThirtyMinuteBilinearHeight(0.0, 0.0, 0.0); }),
            "Error: EGM84 Geoid height buffer is NULL");

  MSP::Egm2008FullGrid full;
  MSP::Egm2008AoiGrid aoi;
  EXPECT_EQ(full.getRows(), kRows);
  EXPECT_EQ(full.getColumns(), kColumns);
  // 1 + int(277800 / (0.25 degrees in radians x 6378137)) = 10, raised to 25,
  // below 1440 / 40.
  EXPECT_EQ(aoi.getWindowSize(), 25);

  struct Case
  {
    const char* name;
    double lat, lon;
  };
  const Case cases[] = {
      {"mid latitudes", 47.26, 11.13},        {"just west of 360", -33.3, 359.9},
      {"just east of 0: padding columns", 0.1, 0.05}, {"near the north pole: padding rows", 89.95, 45.0},
      {"60 north", 60.01, 200.07},            {"negative longitude", -12.34, -45.67},
  };
  for (const Case& c : cases) {
    const double lon360 = c.lon < 0 ? c.lon + 360.0 : c.lon;
    for (MSP::Egm2008GeoidGrid* grid : {static_cast<MSP::Egm2008GeoidGrid*>(&full), static_cast<MSP::Egm2008GeoidGrid*>(&aoi)}) {
      const char* kind = grid == &full ? "full" : "area of interest";
      double h = 0.0;
      ASSERT_EQ(grid->geoidHeight(c.lat * kRad, c.lon * kRad, h), 0) << c.name << " " << kind;
      EXPECT_NEAR(h, expectedBilinear(c.lat, lon360), 1e-9) << c.name << " " << kind;
      for (int w : {5, 6, 20}) {
        ASSERT_EQ(grid->geoidHeight(w, c.lat * kRad, c.lon * kRad, h), 0) << c.name << " " << kind << " " << w;
        EXPECT_NEAR(h, expectedSpline(w, c.lat, lon360), 1e-9) << c.name << " " << kind << " " << w;
      }
      ASSERT_EQ(grid->geoidHeight(2, c.lat * kRad, c.lon * kRad, h), 0);
      EXPECT_NEAR(h, expectedBilinear(c.lat, lon360), 1e-9) << c.name << " " << kind;
    }
  }
  // The spline is closer to the surface than the bilinear cell.
  double spline = 0.0, bilinear = 0.0;
  full.geoidHeight(6, 47.26 * kRad, 11.13 * kRad, spline);
  full.geoidHeight(47.26 * kRad, 11.13 * kRad, bilinear);
  EXPECT_LT(std::fabs(spline - egm2008Surface(47.26, 11.13)), std::fabs(bilinear - egm2008Surface(47.26, 11.13)));

  // The area-of-interest window about a node at 60 N: 24 rows and
  // 25 / (cos(phi) N / a) columns, both even.
  double h = 0.0;
  ASSERT_EQ(aoi.geoidHeight(6, 60.01 * kRad, 100.0 * kRad, h), 0);
  const double phi = (-90.0 + (std::floor((60.01 + 90.0) / kStep + 0.5))* kStep) * kRad;
  const double ratio = std::cos(phi) / std::sqrt(1.0 - 0.0066943799901413165 * std::sin(phi) * std::sin(phi));
  const int columns = static_cast<int>(25 / ratio);
  EXPECT_EQ(aoi.getWindowRows(), 24);
  EXPECT_EQ(aoi.getWindowColumns(), columns - columns % 2);

  // Outside the latitudes.
  EXPECT_EQ(full.geoidHeight(M_PI / 2 + 1e-9, 0.0, h), 1);
  EXPECT_EQ(aoi.geoidHeight(6, -M_PI / 2 - 1e-9, 0.0, h), 1);

  ::setenv("EGM2008_GRID_USAGE", "FULL", 1);
  // (The instance holds its grid for the process; a fresh full grid is
  // what "FULL" asks for.)
  EXPECT_NO_THROW(MSP::Egm2008FullGrid());
  ::unsetenv("EGM2008_GRID_USAGE");
}

TEST(GeoidLibraryTest, ModelsWithoutTheirGrids)
{
  writeEgm2008Grid(libraryRoot() / "geotrans");
  // Lenient initialisation without the library's own EGM files.
  ASSERT_EQ(GeoFrameTest::errorCodeOf([] { initGeoFrame(tablesAndParam(false)); }), 0);
  // EGM84 is made (the grid library has a grid) but has no 30-minute grid.
  const auto egm84 = VerticalDatum::FromVerticalDatumEnumerator(VD_EGM84_30);
  ASSERT_TRUE(egm84);
  EXPECT_EQ(GeoFrameTest::errorCodeOf([&] { egm84->getOndulationNoDefault(builtinWGS84System.get(), 10.0, 10.0); }), 4);
  // Vertcon finds no grid in its folder: NGVD29 cannot be made.
  EXPECT_FALSE(VerticalDatum::FromVerticalDatumEnumerator(VD_NGS_VERTCON));
  // An NGS model without files answers from the default chain only.
  const auto ngs = VerticalDatum::FromVerticalDatumEnumerator(VD_NGS_FIRST);
  ASSERT_TRUE(ngs);
  EXPECT_EQ(GeoFrameTest::errorCodeOf([&] { ngs->getOndulationNoDefault(builtinNAD83System.get(), -100.0, 40.0); }), 4);
}
