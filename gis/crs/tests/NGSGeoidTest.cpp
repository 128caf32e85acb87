// NGS geoid grids generated here in both byte orders: node, bilinear and
// spline windows against an independent spline computation, the choice of the
// grid for a point, and NGVD29 through the Vertcon stand-in.
#include "ErrorCode.h"
#include "GeoidFixture.h"
#include "SplineReference.h"
#include "ToolRunner.h"

#include <GeoFrame/DataFolder.h>
#include <GeoFrame/NGSGeoid.h>
#include <GeoFrame/SpatialReferenceSystem.h>
#include <GeoFrame/VerticalDatum.h>

#include <gdal_priv.h>
#include <gtest/gtest.h>

#include <TestSupport/TempFolder.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <unistd.h>

using namespace QRN::GeoFrame;
namespace fs = std::filesystem;

namespace {

struct NgsGrid
{
  double south, west, dLat, dLon;
  int nla, nlo;
  double offset;  // added to the surface, so that the answering file shows
};

// Undulation surface of the generated grids (degrees in, metres out).
double ngsSurface(const NgsGrid& g, double lat, double lon)
{
  return g.offset + 10.0 + 3.0 * std::sin(2.0 * lat) + 2.0 * std::cos(3.0 * lon) + 0.5 * (lat - g.south) * (lon - g.west);
}

float ngsNode(const NgsGrid& g, int row, int column)
{
  return static_cast<float>(ngsSurface(g, g.south + row * g.dLat, g.west + column * g.dLon));
}

template <class T>
void appendNumber(std::string& out, T value, bool bigEndian)
{
  unsigned char bytes[sizeof(T)];
  std::memcpy(bytes, &value, sizeof value);
  if (bigEndian)
    std::reverse(bytes, bytes + sizeof bytes);
  out.append(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

void writeNgsGrid(const fs::path& path, const NgsGrid& g, bool bigEndian)
{
  std::string data;
  for (double v : {g.south, g.west, g.dLat, g.dLon})
    appendNumber(data, v, bigEndian);
  appendNumber<std::int32_t>(data, g.nla, bigEndian);
  appendNumber<std::int32_t>(data, g.nlo, bigEndian);
  appendNumber<std::int32_t>(data, 1, bigEndian);  // the marker, as the writer's machine stores 1
  for (int r = 0; r < g.nla; ++r)
    for (int c = 0; c < g.nlo; ++c)
      appendNumber(data, ngsNode(g, r, c), bigEndian);
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << data;
}

// What the grid should answer at a point: the node, the 6 x 6 or 4 x 4
// spline window, or the bilinear cell, from the stored float values.
double expectedNgs(const NgsGrid& g, double lat, double lon)
{
  const double qy = (lat - g.south) / g.dLat, qx = (lon - g.west) / g.dLon;
  const int r = static_cast<int>(std::floor(qy)), c = static_cast<int>(std::floor(qx));
  if (std::fabs(qy - r) * g.dLat <= 1e-4 && std::fabs(qx - c) * g.dLon <= 1e-4)
    return ngsNode(g, r, c);
  for (int half : {3, 2})
    if (r >= half && r <= g.nla - 1 - half && c >= half && c <= g.nlo - 1 - half) {
      std::vector<std::vector<double>> window;
      for (int k = r - half + 1; k <= r + half; ++k) {
        window.emplace_back();
        for (int m = c - half + 1; m <= c + half; ++m)
          window.back().push_back(ngsNode(g, k, m));
      }
      return GeoFrameTest::referenceBicubic(window, static_cast<float>(qy - r + half - 1),
                                             static_cast<float>(qx - c + half - 1));
    }
  const int cc = std::min(c, g.nlo - 2);
  const double fx = static_cast<float>(qx - cc);
  if ((g.south + (g.nla - 1) * g.dLat) - lat < 1e-4)
    return (1 - fx) * ngsNode(g, g.nla - 1, cc) + fx * ngsNode(g, g.nla - 1, cc + 1);
  const int rr = std::min(r, g.nla - 2);
  const double fy = static_cast<float>(qy - rr);
  return (1 - fy) * ((1 - fx) * ngsNode(g, rr, cc) + fx * ngsNode(g, rr, cc + 1)) +
         fy * ((1 - fx) * ngsNode(g, rr + 1, cc) + fx * ngsNode(g, rr + 1, cc + 1));
}

fs::path ngsRoot()
{
  static const TestSupport::TempFolder root("geoframe_ngs");
  return root.dir();
}

// Points the NGS folder at `folder` while a model is made.
std::shared_ptr<VerticalDatum> makeFrom(const fs::path& folder, VerticalDatumEnumerator value)
{
  const std::wstring saved = getDataFolder(Ngs);
  setDataFolder(Ngs, folder.wstring() + L"/");
  auto datum = VerticalDatum::FromVerticalDatumEnumerator(value);
  setDataFolder(Ngs, saved);
  return datum;
}

const NgsGrid kHawaii = {18.0, 199.0, 0.1, 0.1, 12, 15, 0.0};

double noDefault(VerticalDatum& datum, double lon, double lat)
{
  return datum.getOndulationNoDefault(builtinNAD83System.get(), lon, lat);
}

class NGSGeoidTest : public ::testing::Test
{
protected:
  void SetUp() override { GeoFrameTest::initGeoidLibrary(); }
};

}  // namespace

TEST_F(NGSGeoidTest, WindowsAndByteOrders)
{
  writeNgsGrid(ngsRoot() / "little" / "g2012ah0.bin", kHawaii, false);
  writeNgsGrid(ngsRoot() / "big" / "g2012ah0.bin", kHawaii, true);
  const auto little = makeFrom(ngsRoot() / "little", VD_NGS_FIRST);
  const auto big = makeFrom(ngsRoot() / "big", VD_NGS_FIRST);
  ASSERT_TRUE(little && big);
  EXPECT_EQ(std::dynamic_pointer_cast<NGSGeoid>(little)->getOpenCount(), 1);

  struct Case
  {
    const char* name;
    double lon, lat;  // east longitudes may be given negative
  };
  const Case cases[] = {
      {"on a node", 199.5, 18.3},
      {"within 0.0001 of a node", 199.50005, 18.30005},
      {"r = 2: 4 x 4 window", 199.73, 18.25},
      {"r = 3: 6 x 6 window", 199.73, 18.35},
      {"6 x 6 window, west longitude", -160.27, 18.57},
      {"r = 1: bilinear", 199.73, 18.15},
      {"c = 1: bilinear", 199.13, 18.55},
      {"northern edge row", 199.73, 19.1},
      {"eastern edge column", 200.4, 18.55},
      {"north-east corner", 200.4, 19.1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const double lon360 = c.lon < 0 ? c.lon + 360.0 : c.lon;
    const double expected = expectedNgs(kHawaii, c.lat, lon360);
    EXPECT_NEAR(noDefault(*little, c.lon, c.lat), expected, 1e-6) << c.name;
    EXPECT_EQ(noDefault(*little, c.lon, c.lat), noDefault(*big, c.lon, c.lat)) << c.name;
  }
  // The windows are not the bilinear cell: the spline follows the surface.
  EXPECT_NEAR(noDefault(*little, 199.73, 18.35), ngsSurface(kHawaii, 18.35, 199.73), 2e-3);

  // Outside every grid: code 4 of its own, the default chain publicly.
  EXPECT_EQ(GeoFrameTest::errorCodeOf([&] { noDefault(*little, 199.5, 25.0); }), 4);
  EXPECT_EQ(GeoFrameTest::errorCodeOf([&] { noDefault(*little, 0.0, 90.0000002); }), 4);
  const auto msl = VerticalDatum::FromVerticalDatumEnumerator(VD_MSL);
  EXPECT_DOUBLE_EQ(little->getOndulation(builtinNAD83System.get(), -160.5, 25.0),
                   msl->getOndulation(builtinNAD83System.get(), -160.5, 25.0));
}

TEST_F(NGSGeoidTest, GridChoiceAndFileSets)
{
  // Model 12: one conterminous file, one Alaska file and a small region that
  // overlaps the conterminous grid's north-east corner.
  const NgsGrid conus = {40.0, 250.0, 0.5, 0.5, 21, 21, 100.0};
  // The Alaska file only just holds the overlap point; a later grid holds it
  // well inside.
  const NgsGrid alaska = {54.8, 231.9, 0.5, 0.5, 9, 9, 200.0};
  const NgsGrid guam = {50.0, 228.0, 0.5, 0.5, 21, 17, 400.0};
  const NgsGrid hawaii = {48.0, 258.0, 0.5, 0.5, 17, 17, 300.0};
  const fs::path folder = ngsRoot() / "choice";
  writeNgsGrid(folder / "g2012au0.bin", conus, false);
  writeNgsGrid(folder / "g2012aa0.bin", alaska, true);
  writeNgsGrid(folder / "g2012ah0.bin", hawaii, false);
  writeNgsGrid(folder / "g2012ag0.bin", guam, false);
  const auto model = makeFrom(folder, VD_NGS_FIRST);
  ASSERT_TRUE(model);
  const auto& ngs = dynamic_cast<const NGSGeoid&>(*model);
  EXPECT_EQ(ngs.getFileCount(), 6);
  EXPECT_EQ(ngs.getOpenCount(), 4);
  EXPECT_EQ(ngs.getFileName(0), "g2012au0.bin");
  EXPECT_EQ(ngs.getFileName(5), "g2012ap0.bin");

  struct Case
  {
    const char* name;
    double lon, lat;
    const NgsGrid* answers;
  };
  const Case cases[] = {
      {"deep inside the conterminous grid", 255.2, 45.2, &conus},
      {"conterminous corner, well inside the overlapping grid", 259.8, 49.8, &hawaii},
      {"Alaska overlap: its one file, whatever the ranking", 232.0, 55.0, &alaska},
      {"only the overlapping grid", 262.3, 53.1, &hawaii},
      {"beside the overlap: the best-ranked grid", 229.0, 52.0, &guam},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(noDefault(*model, c.lon, c.lat), expectedNgs(*c.answers, c.lat, c.lon), 1e-6) << c.name;

  // Model 7 without any conterminous file still answers in its other regions.
  const fs::path only = ngsRoot() / "only2009";
  writeNgsGrid(only / "g2009h01.bin", kHawaii, false);
  const auto geoid09 = makeFrom(only, static_cast<VerticalDatumEnumerator>(17));
  ASSERT_TRUE(geoid09);
  const auto& ngs09 = dynamic_cast<const NGSGeoid&>(*geoid09);
  EXPECT_EQ(ngs09.getFileCount(), 16);
  EXPECT_EQ(ngs09.getOpenCount(), 1);
  EXPECT_EQ(ngs09.getFileName(0), "g2009u01.bin");
  EXPECT_NEAR(noDefault(*geoid09, 199.73, 18.35), expectedNgs(kHawaii, 18.35, 199.73), 1e-6);
  EXPECT_EQ(GeoFrameTest::errorCodeOf([&] { noDefault(*geoid09, -100.0, 40.0); }), 4);
  // In the Alaska overlap without its south-east tile: no file answers.
  EXPECT_EQ(GeoFrameTest::errorCodeOf([&] { noDefault(*geoid09, 232.0, 55.0); }), 4);

  // Equality by model number.
  const auto twelve = makeFrom(folder, VD_NGS_FIRST), eighteen = makeFrom(folder, static_cast<VerticalDatumEnumerator>(18));
  const auto wgs = makeFrom(folder, static_cast<VerticalDatumEnumerator>(22));
  EXPECT_TRUE(twelve->equals(eighteen));
  EXPECT_FALSE(twelve->equals(wgs));
  EXPECT_FALSE(twelve->equals(geoid09));
  EXPECT_EQ(twelve->getDescription(), "NONE");
  EXPECT_EQ(twelve->getDateTime(), "UNKNOWN");
}

TEST_F(NGSGeoidTest, HeadersThatCannotBeAGridAreRefused)
{
  // Small files of the fuzz corpus: NaN or infinite bounds and spacings, a
  // far edge beyond the doubles, and node counts the file cannot hold.
  const fs::path corpus = fs::path(GPR_TEST_SOURCE_DIR) / "fuzz" / "ngs";
  for (const char* name : {"hostile-nan-south.bin", "hostile-nan-spacing.bin", "hostile-inf-spacing.bin",
                           "hostile-far-edge.bin", "hostile-counts.bin", "hostile-short.bin", "grid-3x3.bin"}) {
    SCOPED_TRACE(name);
    const fs::path folder = ngsRoot() / "hostile" / name;
    fs::create_directories(folder);
    fs::copy_file(corpus / name, folder / "g2012ah0.bin", fs::copy_options::overwrite_existing);
    const auto model = makeFrom(folder, VD_NGS_FIRST);
    ASSERT_TRUE(model);
    const bool good = std::string(name) == "grid-3x3.bin";
    EXPECT_EQ(std::dynamic_pointer_cast<NGSGeoid>(model)->getOpenCount(), good ? 1 : 0);
    EXPECT_EQ(GeoFrameTest::errorCodeOf([&] { noDefault(*model, 199.15, 18.15); }), good ? 0 : 4);
  }

  // Longitudes no grid holds end at once, whatever their size.
  writeNgsGrid(ngsRoot() / "little" / "g2012ah0.bin", kHawaii, false);
  const auto hawaii = makeFrom(ngsRoot() / "little", VD_NGS_FIRST);
  for (const double lon : {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                           std::numeric_limits<double>::quiet_NaN(), 1e300, -3e17})
    EXPECT_EQ(GeoFrameTest::errorCodeOf([&] { noDefault(*hawaii, lon, 18.5); }), 4) << lon;
  // Whole turns away still find the grid.
  EXPECT_NEAR(noDefault(*hawaii, 199.73 + 3600.0, 18.35), noDefault(*hawaii, 199.73, 18.35), 1e-9);
}

TEST_F(NGSGeoidTest, NGVD29AddsTheVertconShift)
{
  // The Vertcon stand-in's grid: shift = 0.1 + 0.02 (lon - 199) - 0.01 (lat - 18).
  const fs::path vertcon = ngsRoot() / "vertcon";
  fs::create_directories(vertcon);
  {
    std::ofstream out(vertcon / "vertcon.grid");
    out << "18 199 0.5 0.5 3 3\n";
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c)
        out << 0.1 + 0.02 * (0.5 * c) - 0.01 * (0.5 * r) << (c == 2 ? "\n" : " ");
  }
  writeNgsGrid(ngsRoot() / "ngvd" / "g2012ah0.bin", kHawaii, false);
  setDataFolder(Vertcon, vertcon.wstring() + L"/");
  const auto ngvd = makeFrom(ngsRoot() / "ngvd", VD_NGS_VERTCON);
  ASSERT_TRUE(ngvd);
  const auto navd = makeFrom(ngsRoot() / "ngvd", VD_NGS_FIRST);
  for (auto p : {std::make_pair(199.73, 18.35), std::make_pair(-160.9, 18.9)}) {
    const double lon360 = p.first < 0 ? p.first + 360.0 : p.first;
    const double shift = 0.1 + 0.02 * (lon360 - 199.0) - 0.01 * (p.second - 18.0);
    EXPECT_NEAR(noDefault(*ngvd, p.first, p.second), noDefault(*navd, p.first, p.second) + shift, 1e-9);
  }
  // Inside the geoid but outside the shift grid: no height of its own.
  EXPECT_EQ(GeoFrameTest::errorCodeOf([&] { noDefault(*ngvd, 200.3, 19.05); }), 4);
  EXPECT_TRUE(ngvd->equals(makeFrom(ngsRoot() / "ngvd", VD_NGS_VERTCON)));
  EXPECT_FALSE(ngvd->equals(navd));
  EXPECT_FALSE(navd->equals(ngvd));
  EXPECT_EQ(ngvd->getDescription(), "NGVD29");
  EXPECT_EQ(ngvd->getDateTime(), "1929");
}

// A tile cut from PROJ's EGM96 grid answers at nodes and in its bilinear edge
// cells what PROJ itself interpolates there.
TEST_F(NGSGeoidTest, TileOfProjsEGM96GridAgainstCct)
{
  const char* source = "/usr/share/proj/egm96_15.gtx";
  if (!fs::exists(source))
    GTEST_SKIP() << "no " << source;
  GDALAllRegister();
  std::unique_ptr<GDALDataset> gtx(static_cast<GDALDataset*>(GDALOpen(source, GA_ReadOnly)));
  ASSERT_TRUE(gtx);
  // 10 x 10 nodes from 18N, 161W; the data set runs north-down from 90N, 180W.
  const NgsGrid tile = {18.0, 199.0, 0.25, 0.25, 10, 10, 0.0};
  std::string data;
  for (double v : {tile.south, tile.west, tile.dLat, tile.dLon})
    appendNumber(data, v, false);
  for (std::int32_t v : {tile.nla, tile.nlo, 1})
    appendNumber(data, v, false);
  for (int r = 0; r < tile.nla; ++r) {
    float row[10];
    const int line = static_cast<int>(std::lround((90.0 - (tile.south + r * tile.dLat)) / 0.25));
    const int pixel = static_cast<int>(std::lround((tile.west - 360.0 + 180.0) / 0.25));
    ASSERT_EQ(gtx->GetRasterBand(1)->RasterIO(GF_Read, pixel, line, 10, 1, row, 10, 1, GDT_Float32, 0, 0), CE_None);
    for (float v : row)
      appendNumber(data, v, false);
  }
  const fs::path folder = ngsRoot() / "proj";
  fs::create_directories(folder);
  std::ofstream(folder / "g2012ah0.bin", std::ios::binary) << data;
  const auto model = makeFrom(folder, VD_NGS_FIRST);
  ASSERT_TRUE(model);

  const std::vector<std::pair<double, double>> points = {
      {-160.5, 18.5},     // a node
      {-160.37, 18.1},    // southern cell row
      {-160.93, 19.13},   // western cell column
      {-160.37, 20.25},   // northern edge row
      {-158.9, 19.77},    // north-east corner cell
  };
  std::string input;
  for (const auto& p : points)
    input += std::to_string(p.first) + " " + std::to_string(p.second) + " 0 0\n";
  const std::vector<double> out = GeoFrameTest::parseNumbers(GeoFrameTest::runTool(
      {"cct", "-d", "8", "+proj=vgridshift", "+grids=egm96_15.gtx", "+multiplier=1"}, input));
  ASSERT_EQ(out.size(), 4 * points.size());
  // cct adds or subtracts the undulation; the node tells which.
  const double node = noDefault(*model, points[0].first, points[0].second);
  const double sign = out[2] / node > 0 ? 1.0 : -1.0;
  for (std::size_t k = 0; k < points.size(); ++k)
    EXPECT_NEAR(noDefault(*model, points[k].first, points[k].second), sign * out[4 * k + 2], 2e-6)
        << points[k].first << " " << points[k].second;
}
