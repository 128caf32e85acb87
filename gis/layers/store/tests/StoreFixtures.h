#pragma once
// What the layer library's tests share: GeoFrame started once on its tables,
// vector files made by ogr2ogr from GeoJSON text, and ogrinfo's report.

#include <GeoFrame/InitGeoFrame.h>

#include <TestSupport/RunTool.h>
#include <TestSupport/TempFolder.h>

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace StoreTest {

inline void startGeoFrame()
{
  static const bool started = [] {
    QRN::GeoFrame::InitParam param;
    param.tablesFolder = L"/tmp";
    param.strict = false;
    return QRN::GeoFrame::initGeoFrame(param) == 0;
  }();
  ASSERT_TRUE(started);
}

inline std::wstring wide(const std::string& text) { return std::wstring(text.begin(), text.end()); }

// `geojson` turned by ogr2ogr into `folder`/`name` (driver by extension, or
// `options` such as -f, -a_srs, -t_srs, -dim).
inline std::string makeFile(const TestSupport::TempFolder& folder, const std::string& name,
                            const std::string& geojson, const std::vector<std::string>& options = {})
{
  const std::string source = folder.path() + "/" + name + ".source.geojson";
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
