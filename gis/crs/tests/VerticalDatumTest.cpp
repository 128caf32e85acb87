// The vertical datum table, its factory and the WKT reading.
#include "ToolRunner.h"

#include <GeoFrame/GeoFrameException.h>
#include <GeoFrame/SpatialReferenceSystem.h>
#include <GeoFrame/VerticalDatum.h>

#include <gtest/gtest.h>

using namespace QRN::GeoFrame;
using QRN::EXCEPTION::GeoFrameException;

namespace {
// The mean sea level model is a static setting of VerticalDatum, so a change made in one test is
// still there for the next in the same process.
class VerticalDatumTest : public ::testing::Test
{
protected:
  void SetUp() override { GeoFrameTest::initTables(); }
};
}  // namespace

TEST_F(VerticalDatumTest, TableCodesAndFactory)
{
  // Order counts in this comparison. MSL is not in the list, although the factory makes it by name
  // and by EPSG code.
  EXPECT_EQ(getVerticalDatumList(), (std::vector<std::string>{"ELL", "EGM84", "EGM96", "EGM2008"}));
  const auto ell = VerticalDatum::FromAIXM("ELL");
  ASSERT_TRUE(ell);
  EXPECT_TRUE(ell->isEllipsoidal());
  EXPECT_EQ(ell->code(), "ELL");
  // The ellipsoid is no vertical system of its own in EPSG, hence -1 for the code and an empty
  // WKT.
  EXPECT_EQ(ell->getEPSG(), -1);
  EXPECT_EQ(ell->getWKT(), "");
  EXPECT_EQ(ell->getDescription(), "NONE");
  EXPECT_EQ(ell->getDateTime(), "UNKNOWN");

  const auto msl = VerticalDatum::FromEPSG(5714);
  ASSERT_TRUE(msl);
  EXPECT_TRUE(msl->isMeanSeaLevel());
  EXPECT_EQ(msl->code(), "MSL");
  EXPECT_EQ(msl->getWKT().rfind("VERT_CS[\"MSL height\"", 0), 0u);

  // Numbers without a datum give a null pointer here, while an unknown name throws with code 5;
  // callers have to handle both.
  for (int value : {28, 33, 36, -1})
    EXPECT_FALSE(VerticalDatum::FromVerticalDatumEnumerator(static_cast<VerticalDatumEnumerator>(value))) << value;
  try {
    VerticalDatum::FromAIXM("NOPE");
    // Reached when nothing was thrown, which would otherwise pass unnoticed.
    ADD_FAILURE();
  } catch (const GeoFrameException& e) {
    EXPECT_EQ(e.getCode(), 5);
  }
  // Compares two separately made objects, so equality has to rest on the datum and not on the
  // address.
  EXPECT_TRUE(VerticalDatum::FromAIXM("ELL")->equals(VerticalDatum::FromAIXM("ELL")));
  EXPECT_FALSE(VerticalDatum::FromAIXM("ELL")->equals(VerticalDatum::FromAIXM("MSL")));
  EXPECT_TRUE(VerticalDatum::FromAIXM("MSL")->equals(VerticalDatum::FromAIXM("MSL")));
  // Between equal datums the difference is 0, even without a system.
  EXPECT_EQ(ell->getVerticalDeltaOnDatum(nullptr, 0, 0, VerticalDatum::FromAIXM("ELL")), 0.0);
}

TEST_F(VerticalDatumTest, MeanSeaLevelCannotBeItsOwnModel)
{
  // With itself as its model, mean sea level would ask itself for the undulation without end. The
  // refusal comes back as false, not as an exception.
  EXPECT_FALSE(VerticalDatum::setMSL(VD_MSL));
  EXPECT_FALSE(VerticalDatum::setMSL(static_cast<VerticalDatumEnumerator>(33)));
  EXPECT_TRUE(VerticalDatum::setMSL(VD_ELLIPSOIDAL));
  const auto msl = VerticalDatum::FromAIXM("MSL");
  ASSERT_TRUE(msl);
  // getMSL is reached through GenericVerticalDatum, so this counts on the factory making that type
  // for "MSL".
  const auto model = std::dynamic_pointer_cast<GenericVerticalDatum>(msl)->getMSL();
  ASSERT_TRUE(model);
  EXPECT_TRUE(model->isEllipsoidal());
}

TEST_F(VerticalDatumTest, FromWKTReadsTheVerticalPart)
{
  // The authority code outweighs the name: "whatever" with 5714 is MSL. The factor comes from
  // UNIT, here 0.3048006 for the survey foot. Text that is no WKT reads as MSL, a geocentric
  // system as ELL.
  struct Case
  {
    const char* name;
    const char* wkt;
    const char* code;
    double factor;
  } cases[] = {
    {"authority", "VERT_CS[\"whatever\",VERT_DATUM[\"x\",2005],UNIT[\"metre\",1],AUTHORITY[\"EPSG\",\"5714\"]]", "MSL",
     1.0},
    {"us survey foot",
     "VERT_CS[\"MSL height (ftUS)\",VERT_DATUM[\"Mean Sea Level\",2005],UNIT[\"US survey foot\",0.304800609601219],"
     "AXIS[\"Gravity-related height\",UP],AUTHORITY[\"EPSG\",\"5714\"]]",
     "MSL", 0.304800609601219},
    {"name", "VERT_CS[\"EGM2008 height\",VERT_DATUM[\"EGM2008 geoid\",2005],UNIT[\"metre\",1]]", "EGM2008", 1.0},
    {"not wkt", "hello", "MSL", 1.0},
    {"geocentric",
     "GEOCCS[\"WGS 84\",DATUM[\"WGS_1984\",SPHEROID[\"WGS 84\",6378137,298.257223563]],PRIMEM[\"Greenwich\",0],"
     "UNIT[\"metre\",1],AXIS[\"Geocentric X\",OTHER],AXIS[\"Geocentric Y\",OTHER],AXIS[\"Geocentric Z\",NORTH]]",
     "ELL", 1.0},
  };
  for (const auto& c : cases) {
    const auto datum = VerticalDatum::FromWKT(std::string(c.wkt));
    if (std::string(c.code) == "EGM2008") {
      EXPECT_FALSE(datum) << c.name;  // no geoid model in this build
      continue;
    }
    ASSERT_TRUE(datum) << c.name;
    EXPECT_EQ(datum->code(), c.code) << c.name;
    EXPECT_DOUBLE_EQ(datum->getFactorToMeters(), c.factor) << c.name;
  }
}

TEST_F(VerticalDatumTest, DefaultChainTellsWhoAnswered)
{
  // The unknown datum can be made, unlike the numbers refused above, but asking it for an
  // undulation throws with code 4.
  const auto unknown = VerticalDatum::FromVerticalDatumEnumerator(VD_UNKNOWN);
  ASSERT_TRUE(unknown);
  try {
    unknown->getOndulation(builtinWGS84System.get(), 0, 0);
    ADD_FAILURE();
  } catch (const GeoFrameException& e) {
    EXPECT_EQ(e.getCode(), 4);
  }
  const auto ell = VerticalDatum::FromAIXM("ELL");
  // Starts at a value that is not expected, so the check shows that the call wrote the source.
  VerticalDatum::OndulationSource source = VerticalDatum::FromEGM96;
  EXPECT_EQ(VerticalDatum::getDefaultOndulation(ell.get(), builtinWGS84System.get(), 9, 45, &source), 0.0);
  EXPECT_EQ(source, VerticalDatum::FromDatumItself);
  // The unknown datum has none; the initial mean sea level stands in and says so.
  ASSERT_TRUE(VerticalDatum::g_InitialMSLDatum);
  VerticalDatum::getDefaultOndulation(unknown.get(), builtinWGS84System.get(), 9, 45, &source);
  EXPECT_EQ(source, VerticalDatum::FromInitialMSL);
}
