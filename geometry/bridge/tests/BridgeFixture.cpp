#include "BridgeFixture.h"

#include <ShapeBridge/ShapeBridgeException.h>

#include <GeoFrame/DataFolder.h>
#include <GeoFrame/GeodeticDatum.h>
#include <GeoFrame/VerticalDatum.h>
#include <TestSupport/RunTool.h>

#include <gtest/gtest.h>

#include <locale>
#include <sstream>

namespace BridgeTest {

void initTables()
{
  static bool done = false;
  if (done)
    return;
  done = true;
  const std::wstring folder(L"" BRIDGE_TEST_TABLES);
  QRN::GeoFrame::setDefaultDataFolders(folder, folder);
  QRN::GeoFrame::initEPSGCode(folder, false);
  QRN::GeoFrame::initVerticalDatum(folder, folder, false);
  QRN::GeoFrame::setEffectiveTime(1986.0);
}

std::vector<double> runNumbers(const std::vector<std::string>& arguments, const std::string& input)
{
  const TestSupport::ToolResult result = TestSupport::RunTool(arguments, input);
  EXPECT_EQ(result.status, 0) << arguments.front();
  std::istringstream in(result.out);
  in.imbue(std::locale::classic());
  std::vector<double> numbers;
  std::string word;
  while (in >> word) {
    std::istringstream one(word);
    one.imbue(std::locale::classic());
    double value = 0.0;
    if (one >> value)
      numbers.push_back(value);
  }
  return numbers;
}

std::wstring messageOf(const std::function<void()>& run)
{
  try {
    run();
  } catch (const QRN::EXCEPTION::ShapeBridgeException& e) {
    return e.getMessageW();
  }
  return L"accepted";
}

QRN::GeoFrame::SpatialReferenceSystem utm32()
{
  initTables();
  return QRN::GeoFrame::SpatialReferenceSystem::FromEPSG(32632);
}

QRN::GeoFrame::SpatialReferenceSystem geographic()
{
  initTables();
  return QRN::GeoFrame::SpatialReferenceSystem::FromEPSG(4326);
}

}  // namespace BridgeTest
