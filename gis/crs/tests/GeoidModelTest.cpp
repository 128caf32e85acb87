// Geoid models over grids generated here: the national models against an
// independent bilinear computation, the GeographicLib models against GeoidEval
// on the same file, the factory and the library initialisation.
#include "ErrorCode.h"
#include "GeoidFixture.h"
#include "ToolRunner.h"

#include <GeoFrame/DataFolder.h>
#include <GeoFrame/GeoFrameException.h>
#include <GeoFrame/GeoTransGeoid.h>
#include <GeoFrame/GeoidLibrary.h>
#include <GeoFrame/GeographicLibGeoid.h>
#include <GeoFrame/IGMGeoid.h>
#include <GeoFrame/InitGeoFrame.h>
#include <GeoFrame/Datum.h>
#include <GeoFrame/NationalGeoids.h>
#include <GeoFrame/ProjectionKinds.h>
#include <GeoFrame/SpatialReferenceSystem.h>
#include <GeoFrame/VerticalDatum.h>

#include <cpl_conv.h>
#include <cpl_string.h>
#include <gtest/gtest.h>
#include <ogr_srs_api.h>

#include <TestSupport/TempFolder.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>
#include <unistd.h>

using namespace QRN::GeoFrame;
using QRN::EXCEPTION::GeoFrameException;
namespace fs = std::filesystem;

namespace {

const double kDegree = M_PI / 180.0;

// The analytic surfaces of the generated grids.
double nationalSurface(double a, double b) { return 30.0 + 5.0 * std::sin(0.7 * a) + 3.0 * std::cos(1.3 * b) + 0.1 * a * b; }
double metricSurface(double e, double n) { return 50.0 + 1e-5 * (e - 300000.0) - 2e-10 * (n - 400000.0) * (e - 300000.0); }
double geoTransSurface(double lat, double lon) { return -5.0 + 30.0 * std::cos(lat * kDegree) * std::sin(2 * lon * kDegree); }
double egm84Surface(double lat, double lon) { return 2.0 + 12.0 * std::sin(2 * lat * kDegree) * std::cos(lon * kDegree); }
double globalSurface(double lat, double lon) { return 10.0 + 20.0 * std::sin(lat * kDegree) * std::cos(lon * kDegree); }

// Bilinear interpolation written out for a regular grid of `f`.
double expectedBilinear(const std::function<double(double, double)>& f, double x0, double dx, double y0, double dy,
                        double x, double y)
{
  const double qx = (x - x0) / dx, qy = (y - y0) / dy;
  const double i = std::floor(qx), j = std::floor(qy);
  const double fx = qx - i, fy = qy - j;
  const double xa = x0 + i * dx, xb = xa + dx, ya = y0 + j * dy, yb = ya + dy;
  return f(xa, ya) * (1 - fx) * (1 - fy) + f(xb, ya) * fx * (1 - fy) + f(xa, yb) * (1 - fx) * fy + f(xb, yb) * fx * fy;
}

std::string number(double value)
{
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.10g", value);
  return buffer;
}

void writeText(const fs::path& path, const std::string& text)
{
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// A global 1-degree model in GeographicLib's PGM layout (big-endian 16 bits).
void writeGlobalModel(const fs::path& path)
{
  const int width = 360, height = 181;
  const double offset = -108.0, scale = 0.003;
  std::ostringstream out;
  out << "P5\n# Description generated test model\n# Offset " << offset << "\n# Scale " << scale
      << "\n# DateTime 2026-01-01 00:00:00\n"
      << width << " " << height << "\n65535\n";
  std::string data = out.str();
  for (int row = 0; row < height; ++row)
    for (int column = 0; column < width; ++column) {
      const long raw = std::lround((globalSurface(90.0 - row, column) - offset) / scale);
      data.push_back(static_cast<char>((raw >> 8) & 0xff));
      data.push_back(static_cast<char>(raw & 0xff));
    }
  writeText(path, data);
}

void appendBigEndianFloat(std::string& data, float value)
{
  unsigned char bytes[4];
  std::memcpy(bytes, &value, 4);
  for (int k = 3; k >= 0; --k)
    data.push_back(static_cast<char>(bytes[k]));
}

// The library's own EGM grids: egm96.grd (header, 721 x 1441 floats from 90N)
// and egm84.grd (703 floats), big-endian.
void writeGeoTransGrids(const fs::path& folder)
{
  std::string egm96;
  for (float h : {-90.0f, 90.0f, 0.0f, 360.0f, 0.25f, 0.25f})
    appendBigEndianFloat(egm96, h);
  for (int row = 0; row < 721; ++row)
    for (int column = 0; column < 1441; ++column)
      appendBigEndianFloat(egm96, static_cast<float>(geoTransSurface(90.0 - 0.25 * row, 0.25 * column)));
  writeText(folder / "egm96.grd", egm96);
  std::string egm84;
  for (int k = 0; k < 703; ++k)
    appendBigEndianFloat(egm84, 1.0f);
  writeText(folder / "egm84.grd", egm84);
  // The 30-minute EGM84 grid of the geoid grid library: 361 x 721 doubles.
  std::string wwgrid;
  for (int row = 0; row < 361; ++row)
    for (int column = 0; column < 721; ++column) {
      const double value = egm84Surface(90.0 - 0.5 * row, 0.5 * column);
      unsigned char bytes[8];
      std::memcpy(bytes, &value, 8);
      for (int k = 7; k >= 0; --k)
        wwgrid.push_back(static_cast<char>(bytes[k]));
    }
  writeText(folder / "wwgrid.bin", wwgrid);
}

// Grids of the national models; see the node definitions in each test.
const double kAgmLon0 = 10.0, kAgmLat0 = 46.0, kAgmStep = 0.25;    // 9 x 5 nodes, shuffled
const double kGcgLon0 = 6.0, kGcgLat0 = 47.0, kGcgStep = 0.5;      // 5 x 5 nodes, latitude fastest
const double kAusLon0 = 130.0, kAusLat0 = -20.0, kAusStep = 0.5;   // 3 x 3 nodes, DMS
const double kGbE0 = 300000.0, kGbN0 = 400000.0, kGbStep = 10000.0;  // 6 x 5 nodes, one flagged off

fs::path geoidDataFolder()
{
  static const TestSupport::TempFolder folder("geoframe_geoids");
  return folder.dir();
}

void writeGeoidData(const fs::path& root)
{
  fs::create_directories(root);
  fs::copy_file(fs::path(GEOFRAME_TEST_TABLES) / "epsg2aixm.dat", root / "epsg2aixm.dat",
                fs::copy_options::overwrite_existing);
  writeText(root / "vertical.dat", "$0 UNKNOWNVERTICALDATUM\n$1 ELL -1 Ellipsoidal_heights Ellipsoid\n"
                                   "$2 MSL 5714 Mean_sea_level MSL\n*$8 EGM96 5773 EGM96_5_minutes EGM96\n"
                                   "$23 OSGM02GB -1 OSGM02_GB OSGM02GB\n$27 AUS98 -1 AUSGeoid98 AUS98\n"
                                   "$29 AGM08 -1 AGM08 AGM08\n$30 GHA -1 GHA GHA\n$31 GCG05 -1 GCG2005 GCG05\n");
  writeGlobalModel(root / "geographic" / "egm96-5.pgm");
  writeGeoTransGrids(root / "geotrans");

  // AGM08 and GHA: latitude;longitude;N, in shuffled order; the first line
  // names the system (EPSG 4326) in field 3.
  std::vector<std::string> lines;
  for (int j = 0; j < 5; ++j)
    for (int i = 0; i < 9; ++i) {
      const double lon = kAgmLon0 + i * kAgmStep, lat = kAgmLat0 + j * kAgmStep;
      lines.push_back(number(lat) + ";" + number(lon) + ";" + number(nationalSurface(lon, lat)));
    }
  std::string agm = lines[17] + ";4326\n", gha = lines[17] + ";none\n";
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const std::string& line = lines[(k * 7 + 3) % lines.size()];
    if ((k * 7 + 3) % lines.size() != 17) {
      agm += line + "\n";
      gha += line + "\n";
    }
  }
  writeText(root / "agm08geo" / "GEOID_GRS80_Oesterreich.csv", agm);
  writeText(root / "agm08geo" / "GV_HoehenGrid_V1.csv", gha);

  // GCG05: "latitude longitude N", latitude varying fastest, no final line feed.
  std::string gcg;
  for (int i = 0; i < 5; ++i)
    for (int j = 0; j < 5; ++j) {
      const double lon = kGcgLon0 + i * kGcgStep, lat = kGcgLat0 + j * kGcgStep;
      gcg += (gcg.empty() ? "" : "\n") + number(lat) + "   " + number(lon) + " " + number(nationalSurface(lon, lat));
    }
  writeText(root / "gcg" / "gcg05.txt", gcg);

  // AUSGeoid98: "GEO N S20 0 0 E130 0 0", longitude fastest.
  std::string aus;
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      const double lon = kAusLon0 + i * kAusStep, lat = kAusLat0 + j * kAusStep;
      const double absLat = -lat;
      const int latDeg = static_cast<int>(absLat), latMin = static_cast<int>(std::lround((absLat - latDeg) * 60));
      const int lonDeg = static_cast<int>(lon), lonMin = static_cast<int>(std::lround((lon - lonDeg) * 60));
      aus += "GEO " + number(nationalSurface(lon, lat)) + " S" + std::to_string(latDeg) + " " + std::to_string(latMin) +
             " 0 E" + std::to_string(lonDeg) + " " + std::to_string(lonMin) + " 0\n";
    }
  writeText(root / "ausgeo" / "AUSGeoid98.dat", aus);

  // OSGM02 Great Britain: "id,E,N,x,x,N,flag", easting fastest; node (5, 4) has no value.
  std::string gb;
  int id = 0;
  for (int j = 0; j < 5; ++j)
    for (int i = 0; i < 6; ++i) {
      const double e = kGbE0 + i * kGbStep, n = kGbN0 + j * kGbStep;
      const int flag = (i == 5 && j == 4) ? 0 : 1;
      gb += std::to_string(++id) + "," + number(e) + "," + number(n) + ",0,0," + number(metricSurface(e, n)) + "," +
            std::to_string(flag) + "\n";
    }
  writeText(root / "osgm02" / "OSTN02_OSGM02_GB.txt", gb);
}

// The variables the library once set itself, as "NAME=value" (or the bare
// name when unset).
std::vector<std::string> geoFrameEnvironment()
{
  std::vector<std::string> values;
  for (const char* name : {"MSPCCS_DATA", "GEOTRANS_DATA", "GDAL_DATA", "GDAL_DRIVER_PATH", "PROJ_LIB"}) {
    const char* value = std::getenv(name);
    values.push_back(value ? std::string(name) + "=" + value : std::string(name));
  }
  return values;
}

std::vector<std::string> projSearchPaths()
{
  std::vector<std::string> list;
  char** paths = OSRGetPROJSearchPaths();
  for (char** p = paths; p && *p; ++p)
    list.emplace_back(*p);
  CSLDestroy(paths);
  return list;
}

int initErrorCode(const InitParam& param)
{
  GeoFrameTest::shutdownAtExit();
  try {
    initGeoFrame(param);
  } catch (const GeoFrameException& e) {
    return e.getCode();
  }
  return 0;
}

// GeoidEval on the generated global model, cubic as the library asks.
std::vector<double> geoidEvalHeights(const std::vector<std::pair<double, double>>& latLon)
{
  std::string input;
  for (const auto& p : latLon)
    input += number(p.first) + " " + number(p.second) + "\n";
  return GeoFrameTest::parseNumbers(GeoFrameTest::runTool(
      {"GeoidEval", "-n", "egm96-5", "-d", (geoidDataFolder() / "geographic").string()}, input));
}

class GeoidModelTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    GeoFrameTest::initGeoidLibrary();
    wgs84 = std::make_shared<SpatialReferenceSystem>(4326);
  }
  std::shared_ptr<SpatialReferenceSystem> wgs84;
};

int noDefaultErrorCode(VerticalDatum& datum, const SpatialReferenceSystem* srs, double x, double y)
{
  try {
    datum.getOndulationNoDefault(srs, x, y);
  } catch (const GeoFrameException& e) {
    return e.getCode();
  }
  return 0;
}

}  // namespace

namespace GeoFrameTest {

void initGeoidLibrary()
{
  if (isGeoFrameInitialised())
    return;
  writeGeoidData(geoidDataFolder());
  InitParam param;
  param.dataFolder = geoidDataFolder().wstring();
  // GDAL and PROJ keep the system's own data.
  param.folders[GdalData] = L"/usr/share/gdal";
  param.folders[ProjData] = L"/usr/share/proj";
  ASSERT_EQ(initErrorCode(param), 0);
}

}  // namespace GeoFrameTest


TEST(GeoFrameInitTest, FailedCallsLeaveItUninitialisedAndTheFirstSuccessHolds)
{
  EXPECT_EQ(initErrorCode(InitParam()), 6);
  InitParam strictWithoutTables;
  strictWithoutTables.dataFolder = L"/nonexistent/geoframe";
  EXPECT_EQ(initErrorCode(strictWithoutTables), 6);
  EXPECT_FALSE(isGeoFrameInitialised());

  writeGeoidData(geoidDataFolder());
  const std::wstring data = geoidDataFolder().wstring();
  InitParam param;
  param.dataFolder = data;
  param.folders[GdalData] = L"/usr/share/gdal";
  param.folders[ProjData] = L"/usr/share/proj";
  param.folders[Ngs] = L"";  // an empty override keeps the default
  param.folders[Vertcon] = L"/opt/vertcon";
  param.effectiveTime = 2010.0;
  const std::vector<std::string> environment = geoFrameEnvironment();
  ASSERT_EQ(initErrorCode(param), 0);
  EXPECT_TRUE(isGeoFrameInitialised());
  EXPECT_EQ(getDataFolder(GdalPlugins), data + L"/gdal/plugins");
  EXPECT_EQ(getDataFolder(Binaries), data);
  EXPECT_EQ(getDataFolder(Ngs), data + L"/ngs/");
  EXPECT_EQ(getDataFolder(Vertcon), L"/opt/vertcon");
  EXPECT_EQ(getEffectiveTime(), 2010.0);
  // GDAL, PROJ and the grid code get the folders as parameters; the
  // environment stays the program's.
  const std::string narrow = geoidDataFolder().string();
  EXPECT_STREQ(CPLGetConfigOption("GDAL_DATA", ""), "/usr/share/gdal");
  EXPECT_STREQ(CPLGetConfigOption("GDAL_DRIVER_PATH", ""), (narrow + "/gdal/plugins").c_str());
  EXPECT_STREQ(CPLGetConfigOption("PROJ_LIB", ""), "/usr/share/proj");
  EXPECT_EQ(projSearchPaths(), std::vector<std::string>{"/usr/share/proj"});
  bool named = false;
  EXPECT_EQ(MSP::CCS::GeoidLibrary::gridFolder("GEOTRANS_DATA", named), narrow + "/geotrans");
  EXPECT_EQ(geoFrameEnvironment(), environment);

  // Later calls change nothing.
  EXPECT_EQ(initGeoFrame(std::wstring(L"/elsewhere"), 1990.0), 0);
  EXPECT_EQ(getDataFolder(Binaries), data);
  EXPECT_EQ(getEffectiveTime(), 2010.0);
}

TEST(GeoFrameInitTest, CallsFromTwoThreadsAtOnceInitialiseOnce)
{
  // Run under ThreadSanitizer too. Each thread's successful call brings a
  // time and a folder of its own: what holds afterwards is one call's pair,
  // never a mix. The failing call either runs first and throws, or comes
  // after the success and answers 0. The library starts uninitialised, as in
  // a process of its own.
  GeoFrameTest::shutdownAtExit();
  shutdownGeoFrame();
  writeGeoidData(geoidDataFolder());
  auto param = [](double time, const wchar_t* vertcon) {
    InitParam p;
    p.dataFolder = geoidDataFolder().wstring();
    p.folders[GdalData] = L"/usr/share/gdal";
    p.folders[ProjData] = L"/usr/share/proj";
    p.folders[Vertcon] = vertcon;
    p.effectiveTime = time;
    return p;
  };
  int failing = -1, first = -1, second = -1;
  std::thread other([&] { first = initErrorCode(param(2000.0, L"/opt/vertcon-2000")); });
  failing = initErrorCode(InitParam());
  second = initErrorCode(param(2010.0, L"/opt/vertcon-2010"));
  other.join();
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 0);
  EXPECT_TRUE(failing == 0 || failing == 6) << failing;
  EXPECT_TRUE(isGeoFrameInitialised());
  const double time = getEffectiveTime();
  ASSERT_TRUE(time == 2000.0 || time == 2010.0) << time;
  EXPECT_EQ(getDataFolder(Vertcon), time == 2000.0 ? L"/opt/vertcon-2000" : L"/opt/vertcon-2010");
}

TEST(GeoFrameInitTest, ShutdownReleasesTheProcessWideSystemsAndANewStartMakesThemAgain)
{
  GeoFrameTest::initGeoidLibrary();
  const std::weak_ptr<VerticalDatum> msl = VerticalDatum::g_InitialMSLDatum;
  const std::weak_ptr<SpatialReferenceSystem> wgs84 = builtinWGS84System, nad83 = builtinNAD83System;
  const std::shared_ptr<VerticalDatum> british = VerticalDatum::FromVerticalDatumEnumerator(VD_OSGM02_GB);
  ASSERT_TRUE(british && !msl.expired() && !wgs84.expired() && !nad83.expired());
  const SpatialReferenceSystem geographic(4326);
  const double before = british->getOndulation(&geographic, -1.5, 52.0);
  const std::vector<std::wstring> codes = getVerticalDatumListW();

  shutdownGeoFrame();
  EXPECT_FALSE(isGeoFrameInitialised());
  EXPECT_TRUE(msl.expired() && wgs84.expired() && nad83.expired());
  EXPECT_EQ(GeoFrameTest::errorCodeOf([] { VerticalDatum::FromAIXM("ELL"); }), 5);
  // A model made before keeps its own grid and system.
  EXPECT_EQ(british->getOndulation(&geographic, -1.5, 52.0), before);

  GeoFrameTest::initGeoidLibrary();
  ASSERT_TRUE(isGeoFrameInitialised() && builtinWGS84System && VerticalDatum::g_InitialMSLDatum);
  EXPECT_EQ(getVerticalDatumListW(), codes);
  const auto again = VerticalDatum::FromVerticalDatumEnumerator(VD_OSGM02_GB);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->getOndulation(&geographic, -1.5, 52.0), before);
}

TEST_F(GeoidModelTest, GeographicLibModelAgreesWithGeoidEval)
{
  const auto model = VerticalDatum::FromVerticalDatumEnumerator(VD_GEOGRAPHICLIB_EGM96_5);
  ASSERT_TRUE(model);
  EXPECT_EQ(model->getDescription(), "generated test model");
  EXPECT_EQ(model->getDateTime(), "2026-01-01 00:00:00");
  const std::vector<std::pair<double, double>> points = {
      {0.0, 0.0}, {47.25, 11.4}, {-33.9, 151.2}, {89.5, -179.9}, {-89.99, 12.0}, {12.345, 359.5}, {90.0, 0.0}};
  const std::vector<double> reference = geoidEvalHeights(points);
  ASSERT_EQ(reference.size(), points.size());
  for (std::size_t k = 0; k < points.size(); ++k)
    EXPECT_NEAR(model->getOndulation(wgs84.get(), points[k].second, points[k].first), reference[k], 5.1e-5) << k;  // GeoidEval prints four decimals

  // The mean sea level chosen by vertical.dat is this model.
  EXPECT_EQ(VerticalDatum::g_MSLCode, VD_GEOGRAPHICLIB_EGM96_5);
  const auto msl = std::make_shared<GenericVerticalDatum>(VD_MSL);
  EXPECT_TRUE(model->equals(msl));
  EXPECT_TRUE(model->equals(VerticalDatum::FromVerticalDatumEnumerator(VD_GEOGRAPHICLIB_EGM96_5)));
  EXPECT_FALSE(model->equals(VerticalDatum::FromAIXM("ELL")));
  // No file of the other models.
  EXPECT_FALSE(VerticalDatum::FromVerticalDatumEnumerator(VD_GEOGRAPHICLIB_EGM96_15));
  EXPECT_EQ(GeographicLibGeoid::modelName(VD_GEOGRAPHICLIB_EGM2008_2_5), "egm2008-2_5");
  EXPECT_EQ(GeographicLibGeoid::modelName(VD_AGM08), "");
}

// Whether a mean sea level's undulations are -0 from a system is kept with
// the system: given a mean sea level on the geoid in place of one on the
// ellipsoid (or back), it moves heights as a new system would.
TEST_F(GeoidModelTest, KeptMinusZeroAnswerFollowsTheVerticalDatum)
{
  const auto onGeoid = std::make_shared<GenericVerticalDatum>(VD_MSL);
  ASSERT_TRUE(VerticalDatum::setMSL(VD_ELLIPSOIDAL));
  const auto onEllipsoid = std::make_shared<GenericVerticalDatum>(VD_MSL);
  ASSERT_TRUE(VerticalDatum::setMSL(VD_GEOGRAPHICLIB_EGM96_5));
  const SpatialReferenceSystem utm32 = SpatialReferenceSystem::FromEPSG(32632);
  const SpatialReferenceSystem geoidSystem(utm32.getOGRSpatialReference(), onGeoid);
  const SpatialReferenceSystem ellipsoidSystem(utm32.getOGRSpatialReference(), onEllipsoid);
  const std::vector<double> list{480000.0, 4600000.0, 12.5, 520000.0, 4650000.0, -0.0};
  const auto moved = [&](const SpatialReferenceSystem& from) {
    std::vector<double> points = list;
    EXPECT_EQ(from.transformPointsTo(*wgs84, points), 0);
    return points;
  };
  const std::vector<double> fromGeoid = moved(geoidSystem);
  const std::vector<double> fromEllipsoid = moved(ellipsoidSystem);
  ASSERT_NE(fromGeoid[2], fromEllipsoid[2]);

  SpatialReferenceSystem system = ellipsoidSystem;
  for (const SpatialReferenceSystem* next : {&geoidSystem, &ellipsoidSystem, &geoidSystem}) {
    moved(system);
    system = *next;
    const std::vector<double> got = moved(system);
    const std::vector<double>& expected = next == &geoidSystem ? fromGeoid : fromEllipsoid;
    for (std::size_t k = 0; k < list.size(); ++k)
      EXPECT_TRUE(got[k] == expected[k] && std::signbit(got[k]) == std::signbit(expected[k])) << k;
  }
}

TEST_F(GeoidModelTest, NationalModelsInterpolateTheirGrids)
{
  struct Case
  {
    VerticalDatumEnumerator value;
    double lon, lat;
    double x0, y0, step;
  };
  const Case cases[] = {
      {VD_AGM08, 11.1, 46.6, kAgmLon0, kAgmLat0, kAgmStep},
      {VD_AGM08, 10.0, 46.0, kAgmLon0, kAgmLat0, kAgmStep},     // the first node
      {VD_AGM08, 11.75, 46.9, kAgmLon0, kAgmLat0, kAgmStep},    // on a cell boundary
      {VD_GCG05, 7.3, 48.1, kGcgLon0, kGcgLat0, kGcgStep},
      {VD_GCG05, 7.9, 48.9, kGcgLon0, kGcgLat0, kGcgStep},      // in the last cell (last line of the file)
      {VD_AUSGEOID98, 130.7, -19.2, kAusLon0, kAusLat0, kAusStep},
  };
  for (const Case& c : cases) {
    const auto model = VerticalDatum::FromVerticalDatumEnumerator(c.value);
    ASSERT_TRUE(model) << c.value;
    const double expected = expectedBilinear(nationalSurface, c.x0, c.step, c.y0, c.step, c.lon, c.lat);
    // GDA94 and ETRS89 (zero shift) against WGS84: millimetres at most.
    EXPECT_NEAR(model->getOndulation(wgs84.get(), c.lon, c.lat), expected, 2e-3) << c.value << " " << c.lon;
    EXPECT_NEAR(model->getOndulationNoDefault(wgs84.get(), c.lon, c.lat), expected, 2e-3) << c.value;
  }

  // Outside the grid, or on its last node (no neighbour beyond): the model
  // itself fails with code 4, the public lookup answers from mean sea level.
  const auto agm = VerticalDatum::FromVerticalDatumEnumerator(VD_AGM08);
  const auto egm = VerticalDatum::FromVerticalDatumEnumerator(VD_GEOGRAPHICLIB_EGM96_5);
  for (const auto& p : std::vector<std::pair<double, double>>{{12.0, 47.0}, {20.0, 40.0}, {9.0, 46.5}}) {
    EXPECT_EQ(noDefaultErrorCode(*agm, wgs84.get(), p.first, p.second), 4) << p.first;
    EXPECT_NEAR(agm->getOndulation(wgs84.get(), p.first, p.second), egm->getOndulation(wgs84.get(), p.first, p.second),
                1e-9);
  }
  // Half a spacing before the first node: extrapolated from the first cell.
  const double before = kAgmLon0 - kAgmStep / 2;
  EXPECT_NEAR(agm->getOndulationNoDefault(wgs84.get(), before, kAgmLat0),
              1.5 * nationalSurface(kAgmLon0, kAgmLat0) - 0.5 * nationalSurface(kAgmLon0 + kAgmStep, kAgmLat0), 1e-6);

  // GHA: the correction grid subtracted from its base datum (ellipsoidal here).
  const auto gha = VerticalDatum::FromVerticalDatumEnumerator(VD_GHA);
  ASSERT_TRUE(gha);
  EXPECT_EQ(gha->getDescriptionW(), L"Gebrauchsh\u00F6hen ADRIA");
  // No system named by the file: MGI (a shift of some 100 m, well below the
  // 0.01 m the surface changes over it).
  EXPECT_NEAR(gha->getOndulation(wgs84.get(), 11.1, 46.6),
              -expectedBilinear(nationalSurface, kAgmLon0, kAgmStep, kAgmLat0, kAgmStep, 11.1, 46.6), 0.01);

  EXPECT_TRUE(agm->equals(VerticalDatum::FromVerticalDatumEnumerator(VD_AGM08)));
  EXPECT_FALSE(agm->equals(gha));
  EXPECT_EQ(agm->getDescription(), "Austrian Geoid 2008");
  // AUSGeoid09 has no grid; families not in vertical.dat are never prepared.
  for (VerticalDatumEnumerator value : {VD_AUSGEOID09, VD_AUSGEOID93, VD_OSGM02_ROI, VD_GCG11, VD_BALTIC})
    EXPECT_FALSE(VerticalDatum::FromVerticalDatumEnumerator(value)) << value;
  const auto aus = VerticalDatum::FromVerticalDatumEnumerator(VD_AUSGEOID98);
  EXPECT_TRUE(aus->equals(VerticalDatum::FromVerticalDatumEnumerator(VD_AUSGEOID98)));
  EXPECT_FALSE(aus->equals(agm));
}

TEST_F(GeoidModelTest, BritishGridInProjectedMetresAgainstCs2cs)
{
  const auto model = VerticalDatum::FromVerticalDatumEnumerator(VD_OSGM02_GB);
  ASSERT_TRUE(model);
  const std::vector<std::pair<double, double>> lonLat = {{-3.3, 53.55}, {-3.0, 53.7}, {-2.9, 53.62}};
  std::string input;
  for (const auto& p : lonLat)
    input += number(p.first) + " " + number(p.second) + "\n";
  const std::vector<double> en = GeoFrameTest::parseNumbers(GeoFrameTest::runTool(
      {"cs2cs", "-f", "%.6f", "+proj=longlat", "+datum=WGS84", "+to", "+proj=tmerc", "+lon_0=-2", "+lat_0=49",
       "+k=0.9996012717", "+x_0=400000", "+y_0=-100000", "+ellps=WGS84", "+units=m"},
      input));
  ASSERT_EQ(en.size(), 3 * lonLat.size());
  for (std::size_t k = 0; k < lonLat.size(); ++k) {
    const double e = en[3 * k], n = en[3 * k + 1];
    ASSERT_TRUE(e > kGbE0 && e < kGbE0 + 5 * kGbStep && n > kGbN0 && n < kGbN0 + 4 * kGbStep) << e << " " << n;
    const double expected = expectedBilinear(metricSurface, kGbE0, kGbStep, kGbN0, kGbStep, e, n);
    EXPECT_NEAR(model->getOndulation(wgs84.get(), lonLat[k].first, lonLat[k].second), expected, 1e-5) << k;
  }
  // The flagged-off node (5, 4) leaves its cell to mean sea level.
  const TransverseMercator british(-2.0, 49.0, 0.9996012717, 400000.0, -100000.0);
  const SpatialReferenceSystem projected(Datum(L"WGE", L"ELL"), &british);
  const double e = kGbE0 + 4.5 * kGbStep, n = kGbN0 + 3.5 * kGbStep;
  EXPECT_EQ(noDefaultErrorCode(*model, &projected, e, n), 4);
  const auto egm = VerticalDatum::FromVerticalDatumEnumerator(VD_GEOGRAPHICLIB_EGM96_5);
  EXPECT_NEAR(model->getOndulation(&projected, e, n), egm->getOndulation(&projected, e, n), 1e-9);
  EXPECT_NEAR(model->getOndulation(&projected, kGbE0 + 1.5 * kGbStep, n),
              expectedBilinear(metricSurface, kGbE0, kGbStep, kGbN0, kGbStep, kGbE0 + 1.5 * kGbStep, n), 1e-9);
}

#ifdef GEOFRAME_TEST_MERIDIAX_DIR
TEST_F(GeoidModelTest, IGMThroughMeridiaxFromTheBinariesFolder)
{
  // Meridiax's own grid: 1-degree nodes from 40N 165W, 6 rows of 11.
  std::string grid = "40 -165 1 1 6 11\n";
  for (int j = 0; j < 6; ++j)
    for (int i = 0; i < 11; ++i)
      grid += number(nationalSurface(-165.0 + i, 40.0 + j)) + (i == 10 ? "\n" : " ");
  writeText(geoidDataFolder() / "meridiax" / "meridiax.grid", grid);

  const std::wstring binaries = getDataFolder(Binaries);
  setDataFolder(Binaries, L"/nonexistent/bin");
  EXPECT_FALSE(VerticalDatum::FromVerticalDatumEnumerator(VD_IGM));  // not in data folder 12 either
  setDataFolder(Binaries, fs::path(GEOFRAME_TEST_MERIDIAX_DIR).wstring());
  const auto igm = VerticalDatum::FromVerticalDatumEnumerator(VD_IGM);
  setDataFolder(Binaries, binaries);
  ASSERT_TRUE(igm);

  const auto egm = VerticalDatum::FromVerticalDatumEnumerator(VD_GEOGRAPHICLIB_EGM96_5);
  struct Case
  {
    double lon, lat, expected;
  };
  const Case cases[] = {
      {-160.3, 43.2, expectedBilinear(nationalSurface, -165, 1, 40, 1, -160.3, 43.2)},
      {200.0, 42.5, expectedBilinear(nationalSurface, -165, 1, 40, 1, -160.0, 42.5)},  // reaches Meridiax as -160
      {10.0, 45.0, egm->getOndulation(wgs84.get(), 10.0, 45.0)},                        // no answer: mean sea level
  };
  for (const Case& c : cases)
    EXPECT_NEAR(igm->getOndulation(wgs84.get(), c.lon, c.lat), c.expected, 1e-6) << c.lon;
  EXPECT_TRUE(igm->equals(igm));
  EXPECT_FALSE(igm->equals(egm));
  EXPECT_EQ(igm->getDescription(), "NONE");
}
#endif

TEST_F(GeoidModelTest, LibraryOwnEGM96GridInterpolatesBilinearly)
{
  const auto egm96 = VerticalDatum::FromVerticalDatumEnumerator(VD_EGM96_15);
  ASSERT_TRUE(egm96);
  auto surface = [](double lon, double lat) { return geoTransSurface(lat, lon); };
  struct Case
  {
    double lon, lat, gridLon;
  };
  const Case cases[] = {{11.13, 47.26, 11.13}, {-179.9, -33.3, 180.1}, {359.9, 10.0, 359.9}, {0.0, 0.0, 0.0},
                        {-180.0, 12.4, 180.0}, {45.0, 90.0, 45.0},     {270.0, -89.9, 270.0}};
  for (const Case& c : cases) {
    // Rows at 90N and above, like the file's: the cell is the one below 90N.
    const double lat = std::min(c.lat, 89.999999);
    EXPECT_NEAR(egm96->getOndulation(wgs84.get(), c.lon, c.lat),
                expectedBilinear(surface, 0.0, 0.25, -90.0, 0.25, c.gridLon, lat), 1e-4)
        << c.lon << " " << c.lat;
  }
  EXPECT_THROW(egm96->getOndulation(wgs84.get(), 0.0, 90.0000002), GeoFrameException);
  EXPECT_TRUE(egm96->equals(VerticalDatum::FromVerticalDatumEnumerator(VD_EGM96_15)));
  EXPECT_FALSE(egm96->equals(VerticalDatum::FromVerticalDatumEnumerator(VD_GEOGRAPHICLIB_EGM96_5)));
}

TEST_F(GeoidModelTest, EGM84ThirtyMinuteGridOfTheGridLibrary)
{
  const auto egm84 = VerticalDatum::FromVerticalDatumEnumerator(VD_EGM84_30);
  ASSERT_TRUE(egm84);
  auto surface = [](double lon, double lat) { return egm84Surface(lat, lon); };
  struct Case
  {
    double lon, lat, gridLon;
  };
  const Case cases[] = {{11.13, 47.26, 11.13}, {-179.9, -33.3, 180.1}, {359.9, 10.0, 359.9},
                        {0.0, 0.0, 0.0},       {-180.0, 12.4, 180.0}, {270.0, -89.9, 270.0}};
  for (const Case& c : cases)
    EXPECT_NEAR(egm84->getOndulation(wgs84.get(), c.lon, c.lat),
                expectedBilinear(surface, 0.0, 0.5, -90.0, 0.5, c.gridLon, c.lat), 1e-9)
        << c.lon << " " << c.lat;
  EXPECT_EQ(noDefaultErrorCode(*egm84, wgs84.get(), 0.0, 90.0000002), 4);
  EXPECT_TRUE(egm84->equals(VerticalDatum::FromVerticalDatumEnumerator(VD_EGM84_30)));
  EXPECT_FALSE(egm84->equals(VerticalDatum::FromVerticalDatumEnumerator(VD_EGM96_15)));
}
