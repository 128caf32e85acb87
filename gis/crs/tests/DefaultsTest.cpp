// Without definition tables (and not strict) the built-in defaults hold.
#include "ToolRunner.h"

#include <GeoFrame/GeoFrameException.h>
#include <GeoFrame/GeodeticDatum.h>
#include <GeoFrame/VerticalDatum.h>

#include <gtest/gtest.h>

using namespace QRN::GeoFrame;

// Strict loading from a folder that does not exist returns 6 as a value and does not throw. The
// lenient initTables(false) then leaves the built-in tables, which the remaining checks read.
TEST(Defaults, BuiltInTables)
{
  EXPECT_EQ(initEPSGCode(L"/nonexistent", true), 6);
  GeoFrameTest::initTables(false);
  EXPECT_EQ(getGeodeticDatumList(), (std::vector<std::string>{"NAS", "NAW", "WGC", "WGE"}));
  EXPECT_EQ(GeodeticDatum("WGE").getEPSG(), 4326);
  EXPECT_EQ(GeodeticDatum::FromEPSG(4269).code(), "NAW");
  EXPECT_EQ(GeodeticDatum::FromEPSG(4258).code(), "UNKNOWNDATUM");
  // A datum outside the four built-in codes can still be made from EPSG; it only lacks an AIXM
  // code.
  EXPECT_EQ(GeodeticDatum::FromEPSG(4258).getEPSG(), 4258);

  EXPECT_EQ(getVerticalDatumListW(), std::vector<std::wstring>{L"ELL"});
  const auto msl = VerticalDatum::FromAIXM("MSL");
  ASSERT_TRUE(msl);
  // MSL is a generic datum that refers to another one, which by default is the ellipsoid.
  EXPECT_TRUE(std::dynamic_pointer_cast<GenericVerticalDatum>(msl)->getMSL()->isEllipsoidal());
  EXPECT_EQ(VerticalDatum::g_MSLCode, VD_ELLIPSOIDAL);
  EXPECT_THROW(VerticalDatum::FromAIXM("EGM96"), QRN::EXCEPTION::GeoFrameException);
  EXPECT_EQ(initVerticalDatum(L"/nonexistent", L"/nonexistent", true), 6);
}

TEST(Defaults, FileRecordsAreReadByTheirDollarSign)
{
  GeoFrameTest::initTables(false);
  const std::string folder = ::testing::TempDir() + "geoframe_records";
  ASSERT_EQ(system(("mkdir -p '" + folder + "'").c_str()), 0);
  {
    FILE* file = std::fopen((folder + "/epsg2aixm.dat").c_str(), "wb");
    // Only two records count: 4230, whose extra word is ignored, and 4283, despite the space after
    // its dollar sign. The others have no leading dollar sign, no number, or no code.
    std::fputs("$4230 EUR extra\r\n# $4277 OGB\n4301 TOY\n$abc XYZ\n  \n$ 4283 GDA\n$9999\n", file);
    std::fclose(file);
  }
  std::vector<std::wstring> files{std::wstring(folder.begin(), folder.end())};
  ASSERT_EQ(initEPSGCode(files[0], true), 0);
  EXPECT_EQ(GeodeticDatum("EUR").getEPSG(), 4230);
  EXPECT_EQ(GeodeticDatum("GDA").getEPSG(), 4283);
  EXPECT_THROW(GeodeticDatum("OGB"), QRN::EXCEPTION::GeoFrameException);
  EXPECT_THROW(GeodeticDatum("TOY"), QRN::EXCEPTION::GeoFrameException);
  EXPECT_THROW(GeodeticDatum("XYZ"), QRN::EXCEPTION::GeoFrameException);
  // Records read from the file join the four defaults and do not replace them.
  EXPECT_EQ(getGeodeticDatumList(), (std::vector<std::string>{"EUR", "NAS", "NAW", "GDA", "WGC", "WGE"}));
}
