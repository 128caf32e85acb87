// Data sets saved through OGR drivers and read back by ogrinfo and ezdxf:
// geometries, fields and values, systems; the extension table; failures,
// which close the output and leave no file behind.
#include <LayerStore/GeoParameters.h>
#include <LayerStore/LayerStoreException.h>
#include <LayerStore/VecCurve.h>
#include <LayerStore/VecPoint.h>
#include <LayerStore/VecShape.h>
#include <LayerStore/VectorInterface.h>

#include "StoreFixtures.h"
#include "StoreHelpers.h"

#include <GeoFrame/SpatialReferenceSystem.h>
#include <ShapeKernel/Factories.h>
#include <ShapeKernel/PointEuclidean2D.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <regex>
#include <sstream>

namespace {

using namespace QRN::LayerStore;
using QRN::EXCEPTION::LayerStoreException;
using StoreTest::codeOf;
using StoreTest::pointers;
using QRN::GeoFrame::SpatialReferenceSystem;
using QRN::ShapeKernel::PointEuclidean2D;

std::shared_ptr<Attribute> record(const std::map<std::string, std::string>& values)
{
  auto a = std::make_shared<Attribute>();
  a->values.insert(values.begin(), values.end());
  return a;
}

void declare(Layer& layer)
{
  layer.setAttributeType("name", FieldString);
  layer.setAttributeType("count", FieldInteger);
  layer.setAttributeType("value", FieldReal);
  layer.setAttributeType("list", FieldIntegerList);
}

// Points, lines and areas in WGS 84, with string, integer and real fields
// (an integer list declared too), in one layer or in three.
VectorInterface sample(bool oneLayer)
{
  VectorInterface data;
  data.setSRS(std::make_shared<SpatialReferenceSystem>(SpatialReferenceSystem::FromEPSG(4326)));
  const std::vector<std::string> names =
      oneLayer ? std::vector<std::string>{"all"} : std::vector<std::string>{"points", "lines", "areas"};
  for (const std::string& n : names) {
    data.addLayer(n);
    declare(*data.getLayer(n));
  }
  Layer* points = data.getLayer(names.front());
  Layer* lines = data.getLayer(oneLayer ? "all" : "lines");
  Layer* areas = data.getLayer(oneLayer ? "all" : "areas");
  points->featureManager.push_back(std::make_shared<Feature>(
      std::make_shared<VecPoint>(PointEuclidean2D(9, 45)),
      record({{"name", "alpha"}, {"count", "42x"}, {"value", "1234567"}, {"list", "1 2 3 \n"}, {"loose", "x"}})));
  const std::vector<VecPoint> vertices{VecPoint(QRNReal3D(9, 45, 1)), VecPoint(QRNReal3D(9.5, 45, 2)),
                                       VecPoint(QRNReal3D(9.5, 45.5, 3))};
  lines->featureManager.push_back(std::make_shared<Feature>(std::make_shared<VecCurve3D>(pointers(vertices)),
                                                            record({{"name", "beta"}, {"value", "0.1"}})));
  const std::vector<VecPoint> corners{VecPoint(PointEuclidean2D(10, 45)), VecPoint(PointEuclidean2D(11, 45)),
                                      VecPoint(PointEuclidean2D(11, 46))};
  areas->featureManager.push_back(std::make_shared<Feature>(std::make_shared<VecSurface>(pointers(corners)),
                                                            record({{"name", "gamma"}, {"count", "-7"}})));
  return data;
}

class LayerStoreSave : public ::testing::Test {
protected:
  void SetUp() override { StoreTest::startGeoFrame(); }
  std::string path(const std::string& name) const { return folder.path() + "/" + name; }
  TestSupport::TempFolder folder{"layerstore"};
};

struct FormatCase
{
  const char* driver;
  const char* file;
  bool oneLayer;
  std::vector<std::string> expected;  // regular expressions on ogrinfo -al
};

TEST_F(LayerStoreSave, SavedFilesReadBackByOgrinfo)
{
  // Drivers print numbers their own way ("0.1" or "0.100000000000000"), KML
  // names the name field "Name", and a shapefile turns outer rings clockwise.
  const std::vector<std::string> values = {"[Nn]ame \\(String\\) = alpha", "count \\(Integer\\) = 42\n",
                                           "value \\(Real\\) = 1234567(\\.0+)?\n", "value \\(Real\\) = 0\\.10*\n",
                                           "count \\(Integer\\) = -7\n"};
  const std::vector<std::string> geometries = {"POINT \\(9 45\\)",
                                               "LINESTRING Z \\(9 45 1,9\\.5 45(\\.0)? 2,9\\.5 45\\.5 3\\)",
                                               "POLYGON \\(\\(10 45,11 4[56],11 4[56],10 45\\)\\)"};
  const std::vector<FormatCase> cases = {
      {"ESRI Shapefile", "shapes", false, {"name: String", "count: Integer \\(", "value: Real", "GEOGCRS\\[\"WGS 84\""}},
      {"GML", "data.gml", false, {"name: String", "count: Integer \\(", "value: Real", "WGS 84"}},
      {"GeoJSON", "data.geojson", true, {"name: String", "count: Integer \\(", "value: Real", "WGS 84"}},
      {"KML", "data.kml", false, {"count: Integer \\(", "value: Real", "WGS 84"}},
  };
  for (const FormatCase& c : cases) {
    SCOPED_TRACE(c.driver);
    ASSERT_EQ(sample(c.oneLayer).saveOnFile(c.driver, path(c.file), 0.01), 0);
    const std::string text = StoreTest::ogrinfo(path(c.file), false);
    std::vector<std::string> expected = c.expected;
    expected.insert(expected.end(), values.begin(), values.end());
    expected.insert(expected.end(), geometries.begin(), geometries.end());
    for (const std::string& e : expected)
      EXPECT_TRUE(std::regex_search(text, std::regex(e))) << e << " in\n" << text;
    // Only integer, real and string values are written.
    EXPECT_EQ(text.find("loose"), std::string::npos);
    EXPECT_EQ(text.find("list (IntegerList) = (3:1,2,3)"), std::string::npos);
  }
}

TEST_F(LayerStoreSave, DxfPassesEzdxfAudit)
{
  ASSERT_EQ(sample(true).saveOnFile("DXF", path("data.dxf"), 0.01), 0);
  const auto audit = TestSupport::RunTool(
      {"/usr/bin/python3", "-c",
       "import sys, ezdxf\n"
       "doc = ezdxf.readfile(sys.argv[1])\n"
       "auditor = doc.audit()\n"
       "print(len(auditor.errors), sorted(e.dxftype() for e in doc.modelspace()))\n",
       path("data.dxf")});
  ASSERT_EQ(audit.status, 0);
  // No errors; the point, the 3D line, the area as a hatch.
  EXPECT_EQ(audit.out, "0 ['HATCH', 'POINT', 'POLYLINE']\n");
  const std::string text = StoreTest::ogrinfo(path("data.dxf"), false);
  EXPECT_NE(text.find("POINT (9 45)"), std::string::npos) << text;
  EXPECT_NE(text.find("LINESTRING Z (9 45 1,9.5 45.0 2,9.5 45.5 3)"), std::string::npos) << text;
  EXPECT_NE(text.find("POLYGON ((10 45,11 45,11 46,10 45))"), std::string::npos) << text;
}

// ogrinfo's text with the file's name left out and the fields of a layer,
// and the values of a feature, in name order: a saved layer declares its
// fields in name order.
std::string comparable(const std::string& text)
{
  const std::regex field("^[A-Za-z0-9_]+: [A-Za-z0-9]+ \\(.*|^  [A-Za-z0-9_]+ \\([A-Za-z0-9]+\\) = .*");
  std::istringstream in(text);
  std::vector<std::string> lines, run;
  std::string line;
  const auto flush = [&] {
    std::sort(run.begin(), run.end());
    lines.insert(lines.end(), run.begin(), run.end());
    run.clear();
  };
  while (std::getline(in, line)) {
    if (line.rfind("INFO: Open of", 0) == 0)
      continue;
    if (std::regex_match(line, field)) {
      run.push_back(line);
      continue;
    }
    flush();
    lines.push_back(line);
  }
  flush();
  std::string result;
  for (const std::string& l : lines)
    result += l + "\n";
  return result;
}

// Each fixture read and saved again through its own driver reads as the
// fixture did (the files that carry what reading leaves out excepted).
TEST_F(LayerStoreSave, ResavedFixturesEqualTheFixtures)
{
  // Without a default system: the file without one is saved without one.
  const auto saved = g_geoParameters.srs;
  g_geoParameters.srs.reset();
  const std::string again = path("again");
  std::filesystem::create_directory(again);
  for (const StoreTest::Fixture& f : StoreTest::fixtures()) {
    if (!f.roundTrips)
      continue;
    SCOPED_TRACE(f.name);
    const std::string original = StoreTest::make(folder, f);
    const VectorFileInfo info = VectorInterface::getFileInfo(StoreTest::wide(original), true);
    const std::unique_ptr<VectorInterface> data(VectorInterface::openFile(original));
    const std::string copy = again + "/" + f.name;
    ASSERT_EQ(data->saveOnFile(info.driverName, copy, 0.01), 0);
    EXPECT_EQ(comparable(StoreTest::ogrinfo(copy, false)), comparable(StoreTest::ogrinfo(original, false)));
  }
  g_geoParameters.srs = saved;
}

struct ExtensionCase
{
  const char* file;
  int code;
  const char* driver;  // the driver that opens the result, or the one reported missing
};

TEST_F(LayerStoreSave, DriverOfEachExtension)
{
  const std::vector<ExtensionCase> cases = {
      {"a.shp", 0, "ESRI Shapefile"}, {"b.SHP", 4, ""},           {"c.kmz", 0, "LIBKML"},
      {"d.json", 0, "GeoJSON"},       {"e.geojson", 0, "GeoJSON"}, {"f.gml", 0, "GML"},
      {"g.bna", 4, "BNA"},            {"h.gtm", 4, "GPSTrackMaker"}, {"i.gdb", 4, "FileGDB"},
      {"j.gmt", 4, "GMT"},            {"noextension", 4, ""},
  };
  for (const ExtensionCase& c : cases) {
    SCOPED_TRACE(c.file);
    VectorInterface data;
    data.setSRS(std::make_shared<SpatialReferenceSystem>(SpatialReferenceSystem::FromEPSG(4326)));
    data.addLayer("points");
    data.addPoint("points", PointEuclidean2D(9, 45));
    testing::internal::CaptureStdout();
    const int code = codeOf([&] { EXPECT_EQ(data.exportToFile(StoreTest::wide(path(c.file)), 0.01), 0); });
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(code, c.code);
    if (c.code != 0) {
      EXPECT_EQ(out, std::string(c.driver) + " driver not available.\n");
      EXPECT_FALSE(std::filesystem::exists(path(c.file)));
    } else {
      EXPECT_EQ(codeOf([&] {
                  EXPECT_EQ(VectorInterface::getFileInfo(StoreTest::wide(path(c.file)), true).driverName, c.driver);
                }),
                0);
    }
  }
}

TEST_F(LayerStoreSave, KmlExportAndThoseNotAvailable)
{
  const VectorInterface data = sample(false);
  ASSERT_EQ(data.exportToKML(path("nodot"), 0.01), 0);
  EXPECT_EQ(VectorInterface::getFileInfo(StoreTest::wide(path("nodot.kml")), true).driverName, "LIBKML");
  ASSERT_EQ(data.exportToKML(path("other.gml"), 0.01), 0);
  EXPECT_TRUE(std::filesystem::exists(path("other.kml")));
  EXPECT_FALSE(std::filesystem::exists(path("other.gml")));
  EXPECT_EQ(codeOf([&] { data.exportToWKB(path("x.wkb"), 0.01); }), 2);
  EXPECT_EQ(codeOf([&] { data.exportToWKB(StoreTest::wide(path("x.wkb")), 0.01); }), 2);
  EXPECT_EQ(codeOf([&] { data.exportToESRIShapefile(path("x.shp"), 0.01); }), 2);
  EXPECT_EQ(codeOf([&] { data.exportToESRIShapefile(StoreTest::wide(path("x.shp")), 0.01); }), 2);
  EXPECT_FALSE(std::filesystem::exists(path("x.wkb")));
  EXPECT_FALSE(std::filesystem::exists(path("x.shp")));
}

struct FailureCase
{
  const char* name;
  std::function<VectorInterface()> make;
  const char* driver;
  std::string file;
  int code;
  const char* printed;
};

TEST_F(LayerStoreSave, FailuresCloseAndRemoveTheOutput)
{
  const auto withoutGeometry = [] {
    VectorInterface data = sample(true);
    data.getLayer(0)->featureManager.push_back(std::make_shared<Feature>());
    return data;
  };
  const auto lineInPointFile = [] {
    VectorInterface data;
    data.addLayer("points");
    data.addPoint("points", PointEuclidean2D(1, 2));
    data.addCurve("points", QRN::ShapeKernel::makeSegment(PointEuclidean2D(0, 0), PointEuclidean2D(1, 1)));
    return data;
  };
  const std::vector<FailureCase> cases = {
      {"unknown driver", [] { return sample(true); }, "Nope", path("a.geojson"), 4, "Nope driver not available.\n"},
      {"raster-only driver", [] { return sample(true); }, "GTiff", path("a.tif"), 4, "GTiff driver not available.\n"},
      {"missing folder", [] { return sample(true); }, "GeoJSON", path("missing/a.geojson"), 4,
       "Creation of output file failed.\n"},
      {"second layer in GeoJSON", [] { return sample(false); }, "GeoJSON", path("b.geojson"), 4,
       "Layer creation failed.\n"},
      {"feature without geometry", withoutGeometry, "GeoJSON", path("c.geojson"), 1, ""},
      {"line into a point shapefile", lineInPointFile, "ESRI Shapefile", path("d.shp"), 1,
       "Failed to create feature in shapefile.\n"},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.name);
    const VectorInterface data = c.make();
    testing::internal::CaptureStdout();
    EXPECT_EQ(codeOf([&] { data.saveOnFile(c.driver, c.file, 0.01); }), c.code);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.printed);
    const std::string stem = c.file.substr(0, c.file.rfind('.'));
    for (const char* ext : {"", ".shp", ".shx", ".dbf", ".prj"})
      EXPECT_FALSE(std::filesystem::exists(ext[0] ? stem + ext : c.file)) << ext;
  }
  // A file that was there before is the caller's: not removed after a failure.
  StoreTest::makeFile(folder, "kept.geojson", StoreTest::fixtures()[0].text);
  testing::internal::CaptureStdout();
  EXPECT_EQ(codeOf([&] { withoutGeometry().saveOnFile("GeoJSON", path("kept.geojson"), 0.01); }), 1);
  testing::internal::GetCapturedStdout();
  EXPECT_TRUE(std::filesystem::exists(path("kept.geojson")));
}

TEST_F(LayerStoreSave, EmptyLayerAndWideIntegers)
{
  VectorInterface data;
  data.addLayer("empty");
  declare(*data.getLayer(0));
  data.getLayer(0)->setAttributeType("big", FieldInteger);
  ASSERT_EQ(data.saveOnFile("GeoJSON", path("empty.geojson"), 0.01), 0);
  EXPECT_EQ(VectorInterface::getFileInfo(StoreTest::wide(path("empty.geojson")), true).featureCount, 0);
  data.getLayer(0)->featureManager.push_back(
      std::make_shared<Feature>(std::make_shared<VecPoint>(PointEuclidean2D(1, 2)),
                                record({{"big", "9876543210"}, {"count", "2147483647"}})));
  ASSERT_EQ(data.saveOnFile("ESRI Shapefile", path("wide.shp"), 0.01), 0);
  const std::string text = StoreTest::ogrinfo(path("wide.shp"), false);
  EXPECT_NE(text.find("big (Integer64) = 9876543210"), std::string::npos) << text;
  // The shapefile driver widens the 32-bit field itself to hold ten digits.
  EXPECT_TRUE(std::regex_search(text, std::regex("count \\(Integer(64)?\\) = 2147483647\n"))) << text;
}

// Read and saved again and again: the shared geometries, records and systems
// outlive each data set correctly (run under ASan).
TEST_F(LayerStoreSave, RepeatedReadAndSaveCycles)
{
  std::string file = StoreTest::make(folder, StoreTest::fixtures()[0]);
  for (int i = 0; i < 4; ++i) {
    const std::unique_ptr<VectorInterface> data(VectorInterface::openFile(file));
    VectorInterface copy = *data;
    file = path("cycle" + std::to_string(i) + ".shp");
    ASSERT_EQ(copy.saveOnFile("ESRI Shapefile", file, 0.01), 0);
  }
  const std::unique_ptr<VectorInterface> last(VectorInterface::openFile(file));
  ASSERT_EQ(last->getCollections(0).size(), 1u);
  EXPECT_EQ(last->getCollections(0)[0]->members.size(), 5u);
}

}  // namespace
