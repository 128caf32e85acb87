/*
 * Runs outside tools for reference numbers and prepares GeoFrame's process-wide state for the
 * tests. Test fixtures call initTables before each test; its first call also registers the
 * shutdown that googletest runs after the last test.
 */
#include "ToolRunner.h"

#include <GeoFrame/DataFolder.h>
#include <GeoFrame/GeodeticDatum.h>
#include <GeoFrame/InitGeoFrame.h>
#include <GeoFrame/VerticalDatum.h>

#include <TestSupport/RunTool.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <locale>
#include <sstream>
#include <stdexcept>

namespace GeoFrameTest {

std::string runTool(const std::vector<std::string>& arguments, const std::string& input)
{
  const TestSupport::ToolResult result = TestSupport::RunTool(arguments, input);
  if (result.status != 0)
    throw std::runtime_error((arguments.empty() ? std::string("tool") : arguments[0]) + " failed");
  return result.out;
}

// A token that does not begin with a number makes std::stod throw, so unexpected words in a tool's
// output stop the test.
std::vector<double> parseNumbers(const std::string& text)
{
  std::istringstream stream(text);
  stream.imbue(std::locale::classic());
  std::vector<double> numbers;
  std::string token;
  while (stream >> token) {
    if (token == "inf" || token == "-inf")  // cct's time column
      numbers.push_back(token[0] == '-' ? -HUGE_VAL : HUGE_VAL);
    else
      numbers.push_back(std::stod(token));
  }
  return numbers;
}

namespace {

class ShutdownAtExit : public ::testing::Environment
{
public:
  void TearDown() override { QRN::GeoFrame::shutdownGeoFrame(); }
};

}  // namespace

// googletest takes ownership of the environment, so it is not deleted here.
void shutdownAtExit()
{
  // Once, whichever thread asks first (the initialisation tests call it from two).
  static const bool added = (::testing::AddGlobalTestEnvironment(new ShutdownAtExit), true);
  (void)added;
}

// The first call decides for the whole process: a later one returns at once, whatever its
// `withTables` says.
void initTables(bool withTables)
{
  static bool done = false;
  if (done)
    return;
  done = true;
  shutdownAtExit();
  const std::wstring folder = withTables ? std::wstring(L"" GEOFRAME_TEST_TABLES) : std::wstring(L"/nonexistent");
  QRN::GeoFrame::setDefaultDataFolders(folder, folder);
  QRN::GeoFrame::initEPSGCode(folder, false);
  QRN::GeoFrame::initVerticalDatum(folder, folder, false);
  QRN::GeoFrame::setEffectiveTime(1986.0);
}

}  // namespace GeoFrameTest
