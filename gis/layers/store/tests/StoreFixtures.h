#pragma once
// What the layer library's tests share: GeoFrame started once on its tables,
// vector files made by ogr2ogr from GeoJSON text, and ogrinfo's report.

#include <GeoFrame/InitGeoFrame.h>

#include <TestSupport/RunTool.h>
#include <TestSupport/TempFolder.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace StoreTest {

inline void startGeoFrame()
{
  static const bool started = [] {
    QRN::GeoFrame::InitParam param;
    // The tables' built-in defaults; GDAL and PROJ keep Debian's data, which
    // the tools the tests run (ogr2ogr, cs2cs) inherit.
    param.tablesFolder = L"/tmp";
    param.folders = {{1, L"/usr/share/gdal"}, {3, L"/usr/share/proj"}};
    param.strict = false;
    return QRN::GeoFrame::initGeoFrame(param) == 0;
  }();
  ASSERT_TRUE(started);
}

inline std::wstring wide(const std::string& text) { return std::wstring(text.begin(), text.end()); }

// `geojson` turned by ogr2ogr into `folder`/`name` (driver by extension, or
// `options` such as -f, -a_srs, -t_srs, -dim).
inline std::string makeFile(const TestSupport::TempFolder& folder, const std::string& name,
                            const std::string& geojson, const std::vector<std::string>& options = {},
                            const std::string& sourceExtension = "geojson")
{
  const std::string source = folder.path() + "/" + name + ".source." + sourceExtension;
  std::ofstream(source) << geojson;
  const std::string file = folder.path() + "/" + name;
  std::vector<std::string> args = {"ogr2ogr"};
  args.insert(args.end(), options.begin(), options.end());
  args.push_back(file);
  args.push_back(source);
  EXPECT_EQ(TestSupport::RunTool(args).status, 0) << name;
  return file;
}

// ogrinfo's text for the file: -so -al for the summary, -al for everything.
inline std::string ogrinfo(const std::string& file, bool summary)
{
  std::vector<std::string> args = {"ogrinfo", "-ro", "-al"};
  if (summary)
    args.push_back("-so");
  args.push_back(file);
  const TestSupport::ToolResult result = TestSupport::RunTool(args);
  EXPECT_EQ(result.status, 0) << file;
  return result.out;
}

// One GeoJSON feature collection of (properties, geometry) texts.
inline std::string collection(const std::vector<std::pair<std::string, std::string>>& features)
{
  std::string text = "{\"type\":\"FeatureCollection\",\"features\":[";
  for (std::size_t i = 0; i < features.size(); ++i) {
    if (i)
      text += ",";
    text += "{\"type\":\"Feature\",\"properties\":{" + features[i].first + "},\"geometry\":" +
            features[i].second + "}";
  }
  return text + "]}";
}

}  // namespace StoreTest

namespace StoreTest {

// The vector files the reading and saving tests share.
struct Fixture
{
  std::string name;  // file name made in the folder
  std::string text;  // GeoJSON (or CSV with a WKT column)
  std::vector<std::string> options;
  int epsg;           // 0: no system
  bool roundTrips;    // a re-saved read equals it in ogrinfo
  std::string sourceExtension = "geojson";
};

inline std::vector<Fixture> fixtures()
{
  const std::vector<std::string> wgs84 = {"-a_srs", "EPSG:4326"};
  return {
      {"multipoint.shp",
       collection({{"\"name\":\"five\",\"count\":5,\"value\":2.5",
                    "{\"type\":\"MultiPoint\",\"coordinates\":[[9,45],[9.5,45],[10,45.5],[9,46],[8.5,45.25]]}"}}),
       wgs84, 4326, true},
      {"multiline.shp",
       collection({{"\"name\":\"three\"",
                    "{\"type\":\"MultiLineString\",\"coordinates\":[[[0,0],[1,1]],[[2,2],[3,2],[3,3]],[[5,5],[6,4]]]}"}}),
       wgs84, 4326, true},
      {"hole.shp",
       collection({{"\"name\":\"holed\"",
                    "{\"type\":\"Polygon\",\"coordinates\":[[[0,0],[10,0],[10,10],[0,10],[0,0]],"
                    "[[2,2],[2,4],[4,4],[4,2],[2,2]]]}"}}),
       wgs84, 4326, false},
      {"line3d.shp",
       collection({{"\"name\":\"rising\"",
                    "{\"type\":\"LineString\",\"coordinates\":[[500000,5000000,1],[500100,5000000,2],"
                    "[500100,5000100,4]]}"}}),
       {"-a_srs", "EPSG:32632"}, 32632, true},
      {"utm.shp",
       collection({{"\"name\":\"p1\",\"count\":1", "{\"type\":\"Point\",\"coordinates\":[500000,5000000]}"},
                   {"\"name\":\"p2\",\"count\":2", "{\"type\":\"Point\",\"coordinates\":[501000,5001000]}"}}),
       {"-a_srs", "EPSG:32632"}, 32632, true},
      // The .prj is removed once made.
      {"noprj.shp",
       collection({{"\"name\":\"square\"",
                    "{\"type\":\"Polygon\",\"coordinates\":[[[0,0],[0,10],[10,10],[10,0],[0,0]]]}"}}),
       {}, 0, true},
      {"bigint.shp", collection({{"\"big\":9876543210", "{\"type\":\"Point\",\"coordinates\":[1,2]}"}}), wgs84,
       4326, true},
      {"mline.shp", "id,WKT\n1,\"LINESTRING M (0 0 5,1 1 6,2 0 7)\"\n", wgs84, 4326, false, "csv"},
      {"nogeom.geojson",
       collection({{"\"name\":\"here\"", "{\"type\":\"Point\",\"coordinates\":[1,2]}"},
                   {"\"name\":\"nowhere\"", "null"}}),
       {}, 4326, false},
  };
}

inline std::string make(const TestSupport::TempFolder& folder, const Fixture& f)
{
  const std::string file = makeFile(folder, f.name, f.text, f.options, f.sourceExtension);
  if (f.epsg == 0 && file.size() > 4 && file.substr(file.size() - 4) == ".shp")
    std::remove((file.substr(0, file.size() - 4) + ".prj").c_str());
  return file;
}

}  // namespace StoreTest
