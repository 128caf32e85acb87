// Reference systems: construction, comparison, names and WKT (COMPD_CS round
// trip), transformations against cs2cs and gdaltransform, local systems,
// bounding boxes and the approximate grid.
#include "ErrorCode.h"
#include "ToolRunner.h"

#include <GeoFrame/Datum.h>
#include <GeoFrame/GeoFrameException.h>
#include <GeoFrame/InitGeoFrame.h>
#include <GeoFrame/ProjectionKinds.h>
#include <GeoFrame/SpatialReferenceSystem.h>
#include <GeoFrame/VerticalDatum.h>

#include <gtest/gtest.h>
#include <cpl_conv.h>
#include <ogr_spatialref.h>
#include <sqlite3.h>

#include <atomic>
#include <cmath>
#include <memory>
#include <thread>
#include <cstdio>

using namespace QRN::GeoFrame;
using QRN::EXCEPTION::GeoFrameException;

namespace {

// Tables and datum settings belong to the process, not to the fixture: what one test sets, such as
// the mean sea level model, is not put back here before the next one.
class SpatialReferenceSystemTest : public ::testing::Test
{
protected:
  void SetUp() override { GeoFrameTest::initTables(); }
};

}  // namespace

TEST_F(SpatialReferenceSystemTest, ConstructionComparisonAndNames)
{
  // A default system is a usable value: it compares equal to another default one and gives empty
  // texts. Questions that need a real system, such as its axis or an undulation, end with code 5.
  const SpatialReferenceSystem unknown;
  EXPECT_TRUE(unknown == SpatialReferenceSystem());
  EXPECT_EQ(unknown.getName(), "");
  EXPECT_EQ(unknown.getWKT(), "");
  EXPECT_EQ(unknown.getHorizontalWKT(), "");
  EXPECT_EQ(GeoFrameTest::errorCodeOf([&] { unknown.getSemiMajorAxis(); }), 5);
  EXPECT_EQ(GeoFrameTest::errorCodeOf([&] { unknown.getOndulation(0, 0); }), 5);

  const SpatialReferenceSystem wgs84 = SpatialReferenceSystem::FromEPSG(4326);
  EXPECT_TRUE(wgs84.isGeographic());
  EXPECT_FALSE(wgs84.isProjected());
  EXPECT_FALSE(wgs84.isLocal());
  EXPECT_EQ(wgs84.getVerticalDatum()->code(), "ELL");
  EXPECT_EQ(wgs84.getName(), "WGS 84 / ELL");
  EXPECT_DOUBLE_EQ(wgs84.getHorizontalUnit(), 1.0);
  EXPECT_TRUE(wgs84 == *builtinWGS84System);

  const SpatialReferenceSystem utm = SpatialReferenceSystem::FromEPSG(32632);
  EXPECT_TRUE(utm == SpatialReferenceSystem::FromEPSG(32632));
  // The name joins the geographic system, the projected system and the vertical code with " / ".
  // EPSG's own projected name already starts with "WGS 84", hence the doubling.
  EXPECT_EQ(utm.getName(), "WGS 84 / WGS 84 / UTM zone 32N / ELL");
  // 5714 puts mean sea level in place of the ellipsoid. Full comparison takes the vertical datum
  // into account, horizontalEquals leaves it out.
  const SpatialReferenceSystem utmMsl = SpatialReferenceSystem::FromEPSG(32632, 5714);
  EXPECT_TRUE(utmMsl != utm);
  EXPECT_TRUE(utmMsl.horizontalEquals(utm));
  // A zone built from a datum need not compare equal to the EPSG entry, so being projected is
  // accepted instead.
  EXPECT_TRUE(SpatialReferenceSystem::SetUTM(Datum("WGE"), 32, true).horizontalEquals(utm) ||
              SpatialReferenceSystem::SetUTM(Datum("WGE"), 32, true).getOGRSpatialReference()->IsProjected());
  // UTM zones run from 1 to 60, so 61 is the first one past the range.
  EXPECT_EQ(GeoFrameTest::errorCodeOf([] { SpatialReferenceSystem::SetUTM(Datum("WGE"), 61, true); }), 5);
  EXPECT_EQ(GeoFrameTest::errorCodeOf([] { SpatialReferenceSystem::FromEPSG(12345678); }), 5);
  EXPECT_EQ(GeoFrameTest::errorCodeOf([] { SpatialReferenceSystem::FromWKT(std::string()); }), 5);
  EXPECT_EQ(GeoFrameTest::errorCodeOf([] { SpatialReferenceSystem::FromWKT(std::string("PROJCS[broken")); }), 5);
  EXPECT_EQ(GeoFrameTest::errorCodeOf([] { SpatialReferenceSystem::FromURN(std::string()); }), 5);
  EXPECT_TRUE(SpatialReferenceSystem::FromURN(std::string("urn:ogc:def:crs:EPSG::32633")).isProjected());

  SpatialReferenceSystem assigned = utm;
  // Self-assignment has to keep the contents; an assignment that drops the old state before
  // copying would leave an empty system here.
  assigned = assigned;
  EXPECT_TRUE(assigned == utm);
  assigned = wgs84;
  EXPECT_TRUE(assigned == wgs84);

  // The short name "GEOS" has to arrive in OGR under its full WKT name, which the attribute check
  // reads back.
  const SpatialReferenceSystem geos = SpatialReferenceSystem::SetProjection(
    Datum("WGE"), "GEOS", {{SRS_PP_CENTRAL_MERIDIAN, 0.0}, {SRS_PP_SATELLITE_HEIGHT, 35785831.0}});
  EXPECT_STREQ(geos.getOGRSpatialReference()->GetAttrValue("PROJECTION"), "Geostationary_Satellite");
  EXPECT_EQ(GeoFrameTest::errorCodeOf([] { SpatialReferenceSystem::SetProjection(Datum("WGE"), "", {}); }), 5);
  // A default Datum gives nothing to build the geographic part on, so it is refused with the same
  // code as the empty projection name.
  EXPECT_EQ(GeoFrameTest::errorCodeOf([] { SpatialReferenceSystem::SetProjection(Datum(), "Mercator_1SP", {}); }), 5);
}

TEST_F(SpatialReferenceSystemTest, CompoundWktRoundTrip)
{
  const SpatialReferenceSystem compound = SpatialReferenceSystem::FromEPSG(32632, 5714);
  const std::wstring wkt = compound.getWKTW();
  // rfind with position 0 can match at the start alone, which makes it a prefix test. The text
  // must open with the compound name and then the projected part.
  ASSERT_EQ(wkt.rfind(L"COMPD_CS[\"WGS 84 / WGS 84 / UTM zone 32N / MSL\",PROJCS[", 0), 0u) << wkt;
  const SpatialReferenceSystem back = SpatialReferenceSystem::FromWKT(wkt);
  EXPECT_TRUE(back == compound);
  EXPECT_EQ(back.getVerticalDatum()->code(), "MSL");
  // Writing the system read back gives the same text, so repeated saving and loading does not let
  // the WKT drift.
  EXPECT_EQ(back.getWKTW(), wkt);

  // A compound name holding a comma.
  const std::wstring named = L"COMPD_CS[\"A, B\"," + SpatialReferenceSystem::FromEPSG(4326).getHorizontalWKTW() +
                             L"," + compound.getVerticalDatum()->getWKTW() + L"]";
  // The comma inside the quoted name is no separator. A reader cutting at the first comma would
  // take the rest of the name for the horizontal part.
  const SpatialReferenceSystem fromNamed = SpatialReferenceSystem::FromWKT(named);
  EXPECT_TRUE(fromNamed.isGeographic());
  EXPECT_TRUE(fromNamed.horizontalEquals(SpatialReferenceSystem::FromEPSG(4326)));
  EXPECT_EQ(fromNamed.getVerticalDatum()->code(), "MSL");
}

TEST_F(SpatialReferenceSystemTest, Wgs84ToUtm32MatchesCs2csAndGdaltransform)
{
  // Longitude, latitude, height. Zone 32 spans 6 to 12 degrees east around its central meridian 9,
  // so the list has both zone edges, a point on the meridian at the equator and, at 3.5, one
  // outside the zone.
  const double points[][3] = {{9.19, 45.46, 120}, {6.0, 47.0, 0}, {12.0, 36.0, 1000}, {9.0, 0.0, -50}, {3.5, 71.0, 5}};
  std::string input;
  std::vector<double> list;
  for (const auto& p : points) {
    char line[96];
    // Ten decimals of a degree are about 0.01 mm on the ground, far below the 1 mm tolerance used
    // below, so rounding the tools' input does not show.
    std::snprintf(line, sizeof line, "%.10f %.10f %.3f\n", p[0], p[1], p[2]);
    input += line;
    list.insert(list.end(), {p[0], p[1], p[2]});
  }
  const auto cs2cs = GeoFrameTest::parseNumbers(
    GeoFrameTest::runTool({"cs2cs", "-f", "%.6f", "+proj=longlat", "+datum=WGS84", "+to", "+proj=utm", "+zone=32",
                           "+datum=WGS84"},
                          input));
  const auto gdal = GeoFrameTest::parseNumbers(
    GeoFrameTest::runTool({"gdaltransform", "-s_srs", "EPSG:4326", "-t_srs", "EPSG:32632", "-output_xy"}, input));
  // cs2cs prints three numbers a point and gdaltransform with -output_xy two: 15 and 10 for the
  // five points. The strides 3 and 2 in the loop rest on these sizes.
  ASSERT_EQ(cs2cs.size(), list.size());
  ASSERT_EQ(gdal.size(), list.size() / 3 * 2);
  // The transformation overwrites its argument, so it works on a copy and the input list stays for
  // the way back.
  std::vector<double> transformed = list;
  ASSERT_EQ(SRSTransformation(SpatialReferenceSystem::FromEPSG(4326), SpatialReferenceSystem::FromEPSG(32632),
                              transformed),
            0);
  for (std::size_t i = 0; i < std::size(points); ++i) {
    EXPECT_NEAR(transformed[3 * i], cs2cs[3 * i], 1e-3) << i;
    EXPECT_NEAR(transformed[3 * i + 1], cs2cs[3 * i + 1], 1e-3) << i;
    // Both systems have ellipsoidal heights on the same datum, so the height must come through
    // unchanged.
    EXPECT_NEAR(transformed[3 * i + 2], points[i][2], 1e-6) << i;
    EXPECT_NEAR(transformed[3 * i], gdal[2 * i], 1e-3) << i;
    EXPECT_NEAR(transformed[3 * i + 1], gdal[2 * i + 1], 1e-3) << i;
  }
  // The 2D form takes pairs, not triples, and its first result is held against the first cs2cs
  // point.
  std::vector<double> pairs{9.19, 45.46};
  SpatialReferenceSystem::FromEPSG(4326).transform2DPointsTo(SpatialReferenceSystem::FromEPSG(32632), pairs);
  EXPECT_NEAR(pairs[0], cs2cs[0], 1e-3);
  // Back again.
  ASSERT_EQ(SRSTransformation(SpatialReferenceSystem::FromEPSG(32632), SpatialReferenceSystem::FromEPSG(4326),
                              transformed),
            0);
  // One bound serves both units: 1e-7 degrees is about 1 cm on the ground, while for heights it is
  // metres.
  for (std::size_t i = 0; i < list.size(); ++i)
    EXPECT_NEAR(transformed[i], list[i], 1e-7);
}

TEST_F(SpatialReferenceSystemTest, TransformationRefusals)
{
  const SpatialReferenceSystem wgs84 = SpatialReferenceSystem::FromEPSG(4326);
  // Points are triples, so four values are no whole number of points and are refused with code 1.
  // A default target gets the same code.
  std::vector<double> four{1, 2, 3, 4};
  EXPECT_EQ(GeoFrameTest::errorCodeOf([&] { wgs84.transformPointsTo(wgs84, four); }), 1);
  std::vector<double> one{1, 2, 3};
  EXPECT_EQ(GeoFrameTest::errorCodeOf([&] { wgs84.transformPointsTo(SpatialReferenceSystem(), one); }), 1);
  // Moving between equal systems returns 0 and leaves the values bit for bit, hence the exact
  // comparison.
  EXPECT_EQ(wgs84.transformPointsTo(wgs84, one), 0);
  EXPECT_EQ(one, (std::vector<double>{1, 2, 3}));
  const SpatialReferenceSystem nad27 = SpatialReferenceSystem::FromEPSG(4267);
  std::vector<double> point{-100, 40, 0};
  // The refusal holds in both directions. The list is changed in place, so a refused move must
  // also leave it as it was, which the comparison after the two calls checks.
  EXPECT_EQ(GeoFrameTest::errorCodeOf([&] { nad27.transformPointsTo(wgs84, point); }), 4);
  EXPECT_EQ(GeoFrameTest::errorCodeOf([&] { wgs84.transformPointsTo(nad27, point); }), 4);
  EXPECT_EQ(point, (std::vector<double>{-100, 40, 0}));
  // Mean-sea-level heights on both sides stay as they are.
  std::vector<double> msl{500000, 5000000, 123.0};
  ASSERT_EQ(SpatialReferenceSystem::FromEPSG(32632, 5714).transformPointsTo(SpatialReferenceSystem::FromEPSG(4326, 5714),
                                                                          msl),
            0);
  EXPECT_EQ(msl[2], 123.0);
}

TEST_F(SpatialReferenceSystemTest, LocalSystems)
{
  // Origin longitude, latitude and height, then an angle: 90 points x to the east and y to the
  // north, 0 points x to the north and y to the west.
  const SpatialReferenceSystem eastUp = SpatialReferenceSystem::SetLocalSystem(9.0, 45.0, 100.0, 90.0);
  EXPECT_TRUE(eastUp.isLocal());
  EXPECT_FALSE(eastUp.isGeographic());
  EXPECT_EQ(eastUp.getName(), "Local System");
  // A local system has no WKT form, and asking for one ends with code 7, not with an empty text.
  EXPECT_EQ(GeoFrameTest::errorCodeOf([&] { eastUp.getWKTW(); }), 7);
  const SpatialReferenceSystem copy = eastUp;
  EXPECT_TRUE(copy.isLocal());
  EXPECT_TRUE(copy == eastUp);
  // The local flag belongs to the system as a whole; the ellipsoid it hands out is an ordinary
  // one.
  EXPECT_FALSE(copy.getEllipsoid().isLocal());
  double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
  eastUp.getDomain(xMin, yMin, xMax, yMax);
  EXPECT_EQ(xMax, 180.0);

  const SpatialReferenceSystem wgs84 = SpatialReferenceSystem::FromEPSG(4326);
  // 100 m east and 50 m north of the origin, 10 m up, against CartConvert -l.
  std::vector<double> local{100.0, 50.0, 10.0};
  ASSERT_EQ(eastUp.transformPointsTo(wgs84, local), 0);
  // CartConvert takes its origin and prints its answer as latitude, longitude, height. The library
  // puts longitude first, so indices 0 and 1 cross in the checks below.
  const auto expected = GeoFrameTest::parseNumbers(
    GeoFrameTest::runTool({"CartConvert", "-r", "-p", "12", "-l", "45", "9", "100"}, "100 50 10\n"));
  ASSERT_EQ(expected.size(), 3u);
  EXPECT_NEAR(local[0], expected[1], 1e-11);
  EXPECT_NEAR(local[1], expected[0], 1e-11);
  EXPECT_NEAR(local[2], expected[2], 1e-6);

  const SpatialReferenceSystem northUp = SpatialReferenceSystem::SetLocalSystem(9.0, 45.0, 100.0, 0.0);
  // `local` by now holds the geographic position found above. Taken into axes turned to angle 0 at
  // the same origin, 100 m east and 50 m north become x = 50 and y = -100.
  std::vector<double> p = local;
  ASSERT_EQ(wgs84.transformPointsTo(northUp, p), 0);
  EXPECT_NEAR(p[0], 50.0, 1e-6);    // x grows northwards
  EXPECT_NEAR(p[1], -100.0, 1e-6);  // y grows westwards
  EXPECT_NEAR(p[2], 10.0, 1e-6);

  // The origin may also be given in a projected system: easting 500000 and northing 4982950.4 lie
  // on the central meridian at about 45 degrees north.
  const SpatialReferenceSystem fromUtm =
    SpatialReferenceSystem::SetLocalSystem(SpatialReferenceSystem::FromEPSG(32632), 500000, 4982950.4, 0, 90);
  EXPECT_TRUE(fromUtm.isLocal());
  // An origin that cannot be moved gives a default system, not an exception, so callers have to
  // compare the result before using it.
  const SpatialReferenceSystem failed =
    SpatialReferenceSystem::SetLocalSystem(SpatialReferenceSystem::SetUTM(Datum("NAS"), 14, true), 500000, 4400000, 0, 90);
  EXPECT_TRUE(failed == SpatialReferenceSystem());
}

TEST_F(SpatialReferenceSystemTest, BoxesAndGrids)
{
  const SpatialReferenceSystem wgs84 = SpatialReferenceSystem::FromEPSG(4326);
  // Box order is the three minima, then the three maxima, and the results overwrite them. Between
  // equal systems the box comes back exactly.
  double box[6] = {8, 44, 0, 10, 46, 100};
  ASSERT_EQ(SRSTransformationBBox(wgs84, wgs84, box[0], box[1], box[2], box[3], box[4], box[5],
                                  INTERPOLATION_SAMPLED),
            0);
  EXPECT_EQ(box[0], 8.0);
  EXPECT_EQ(box[5], 100.0);
  std::vector<double> sample;
  ASSERT_EQ(SRSTransformationApproxBBox(wgs84, wgs84, 0, 0, 0, 10, 10, 10, sample), 0);
  // 8 corners and 9 inner points on each of the 12 edges make 8 + 108 = 116 points of three
  // values.
  ASSERT_EQ(sample.size(), 116u * 3);
  EXPECT_EQ(sample[3 * 7], 10.0);       // corner 7 is (max, max, max)
  // Edge points follow the eight corners, so point 8 is the first. Edge (0, 1) runs along z from 0
  // to 10, and nine inner points divide it into steps of 1.
  EXPECT_EQ(sample[3 * 8 + 2], 1.0);    // first point of edge (0, 1)
  const SpatialReferenceSystem utm = SpatialReferenceSystem::FromEPSG(32632);
  double utmBox[6] = {8, 44, 0, 10, 46, 0};
  ASSERT_EQ(SRSTransformationBBox(wgs84, utm, utmBox[0], utmBox[1], utmBox[2], utmBox[3], utmBox[4], utmBox[5],
                                  INTERPOLATION_SAMPLED),
            0);
  // The edge at 8 degrees east lies one degree west of the central meridian, at about 419800 m for
  // latitude 44 and 422600 m for latitude 46. The minimum must come from the southern end, so the
  // limit sits between the two.
  EXPECT_LT(utmBox[0], 421000.0);  // the widest latitude of the box's west edge
  EXPECT_EQ(GeoFrameTest::errorCodeOf([&] {
              SRSTransformationBBox(SpatialReferenceSystem(), utm, utmBox[0], utmBox[1], utmBox[2], utmBox[3],
                                    utmBox[4], utmBox[5], INTERPOLATION_SAMPLED_CHECKED);
            }),
            5);

  Grid2D grid;
  // Equal systems leave no error to reduce, so 5 by 5 nodes suffice even at a tolerance of 0.001.
  // The curved UTM mapping further down needs more columns.
  ASSERT_EQ(SRSTransformationApproxGrid(wgs84, wgs84, 0, 0, 8, 4, 0.001, grid), 0);
  EXPECT_EQ(grid.columns, 5);
  EXPECT_EQ(grid.rows, 5);
  EXPECT_EQ(grid.targetX.size(), 25u);
  ASSERT_EQ(SRSTransformationApproxGrid(wgs84, utm, 8, 44, 10, 46, 1.0, grid), 0);
  EXPECT_GT(grid.columns, 5);
  // Each node stores an x and a y, so the vector holds twice as many values as there are nodes.
  EXPECT_EQ(grid.sourcePoints.size(), static_cast<std::size_t>(grid.columns * grid.rows * 2));
  // A tolerance that cannot be met is refused; a tiny one and a box without
  // height end with a bounded grid.
  EXPECT_EQ(GeoFrameTest::errorCodeOf([&] { SRSTransformationApproxGrid(wgs84, utm, 8, 44, 10, 46, 0.0, grid); }), 1);
  // Doubles near a northing of 5000000 are about 1e-9 apart, so 1e-12 cannot be reached by
  // refining; the limit on columns is what ends the work.
  ASSERT_EQ(SRSTransformationApproxGrid(wgs84, utm, 8, 44, 10, 46, 1e-12, grid), 0);
  EXPECT_LE(grid.columns, 1025);
  // South and north are both 44 here, which leaves a single row.
  ASSERT_EQ(SRSTransformationApproxGrid(wgs84, utm, 8, 44, 10, 44, 1.0, grid), 0);
  EXPECT_EQ(grid.rows, 1);

  std::vector<double> datumPoints{-100, 40, 0};
  ASSERT_EQ(datumTransformation(Datum("WGE"), Datum("WGE"), datumPoints), 0);
}

TEST_F(SpatialReferenceSystemTest, CopiesTransformOnSeveralThreads)
{
  const SpatialReferenceSystem source = SpatialReferenceSystem::FromEPSG(4326);
  const SpatialReferenceSystem target = SpatialReferenceSystem::FromEPSG(32632);
  // Reference result, worked out on the main thread before the others start.
  std::vector<double> expected{9.19, 45.46, 10.0};
  source.transformPointsTo(target, expected);
  std::vector<std::thread> threads;
  std::atomic<int> mismatches{0};
  const SpatialReferenceSystem shared = SpatialReferenceSystem::FromEPSG(4326);
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&, t] {
      // The copies are made inside the threads, so several of them read `source` and `target` at
      // the same time. Odd threads then transform with their own copies, even ones all go through
      // `shared`.
      const SpatialReferenceSystem mine = t % 2 ? source : target;  // copies made here
      const SpatialReferenceSystem other = t % 2 ? target : source;
      for (int i = 0; i < 200; ++i) {
        std::vector<double> point{9.19, 45.46, 10.0};
        if (t % 2) {
          mine.transformPointsTo(other, point);
        } else {
          shared.transformPointsTo(SpatialReferenceSystem(target), point);  // one system, several threads
        }
        // Threads add to an atomic counter and the check runs once after the joins, so 800
        // transformations give one verdict instead of a flood of messages.
        if (std::fabs(point[0] - expected[0]) > 1e-6 || std::fabs(point[1] - expected[1]) > 1e-6)
          ++mismatches;
      }
    });
  for (auto& thread : threads)
    thread.join();
  EXPECT_EQ(mismatches.load(), 0);
}

// Between surveys PROJ's database connection goes, page cache and parsed
// schema (SQLite's own count of its memory falls to almost nothing: no
// database is open again until a system is looked up); what was made before
// keeps working with the same numbers, on this thread and on another, and new
// systems are made.
TEST_F(SpatialReferenceSystemTest, TheProjDatabaseGoesAndEarlierSystemsKeepWorking)
{
  const SpatialReferenceSystem wgs84 = SpatialReferenceSystem::FromEPSG(4326);
  const SpatialReferenceSystem utm = SpatialReferenceSystem::FromEPSG(32632);
  const SpatialReferenceSystem nad27 = SpatialReferenceSystem::FromEPSG(26715);
  // Takes its point afresh on each call, so results from different moments can be compared. EXPECT
  // is needed here: ASSERT returns without a value, which a lambda returning a vector cannot do.
  const auto transformed = [&](const SpatialReferenceSystem& target) {
    std::vector<double> point{9.19, 45.46, 120.0};
    EXPECT_EQ(wgs84.transformPointsTo(target, point), 0);
    return point;
  };
  // Taken while the database is still open. The later comparisons with these are exact, so a
  // system that fell back to another operation after the release would show.
  const std::vector<double> toUtm = transformed(utm);
  const std::vector<double> toNad27 = transformed(nad27);
  // Held by pointer so that it can be destroyed at a chosen moment, after the database has gone.
  auto doomed = std::make_unique<SpatialReferenceSystem>(SpatialReferenceSystem::FromEPSG(32634));
  const sqlite3_int64 used = sqlite3_memory_used();

  // Without this the drop below 128 KiB would prove nothing: the database has to be open and
  // filled before it is released.
  ASSERT_GT(used, 1024 * 1024);
  releaseProjDatabase();
  EXPECT_LT(sqlite3_memory_used(), 128 * 1024);
  // Released again (after a survey and then after its review), the next
  // touch of this thread's context, destroying a system, opens nothing.
  releaseProjDatabase();
  doomed.reset();
  EXPECT_LT(sqlite3_memory_used(), 128 * 1024);
  EXPECT_EQ(transformed(utm), toUtm);
  EXPECT_EQ(transformed(nad27), toNad27);
  // Joined at once, so the two threads never work at the same time; what counts is that a thread
  // without earlier use of these systems gets the same numbers.
  std::thread([&] { EXPECT_EQ(transformed(utm), toUtm); }).join();
  // Looking up a new code needs the database again, so it is opened here, and the release that
  // follows has something to close.
  EXPECT_EQ(SpatialReferenceSystem::FromEPSG(32633).getName(), "WGS 84 / WGS 84 / UTM zone 33N / ELL");
  releaseProjDatabase();
  EXPECT_EQ(transformed(utm), toUtm);
}

namespace {

// A geoid of constant undulation, to follow heights through a transformation.
class ConstantGeoid : public VerticalDatum
{
public:
  explicit ConstantGeoid(double n) : undulation(n) {}
  // Equality by identity: two geoids with the same number still count as different, so a
  // transformation between them cannot skip the heights as if the datums were one.
  bool equals(std::shared_ptr<VerticalDatum> other) const override { return other.get() == this; }
  // The same answer for any system and position, which lets the tests work out expected heights by
  // hand.
  double getOndulation(const SpatialReferenceSystem*, double, double) override { return undulation; }
  std::string getDescription() const override { return "constant"; }
  std::wstring getDescriptionW() const override { return L"constant"; }
  std::string getDateTime() const override { return "now"; }

private:
  double undulation;
};

}  // namespace

TEST_F(SpatialReferenceSystemTest, HeightsMoveThroughTheUndulations)
{
  const SpatialReferenceSystem wgs84 = SpatialReferenceSystem::FromEPSG(4326);
  // Shares the horizontal reference of WGS 84, so a move between the two changes the height alone.
  const SpatialReferenceSystem geoid(wgs84.getOGRSpatialReference(), std::make_shared<ConstantGeoid>(47.5));
  std::vector<double> point{9.19, 45.46, 100.0};
  ASSERT_EQ(wgs84.transformPointsTo(geoid, point), 0);
  // Height above the geoid is ellipsoidal height minus undulation: 100 - 47.5 = 52.5. The way back
  // adds it again.
  EXPECT_NEAR(point[2], 100.0 - 47.5, 1e-9);
  EXPECT_NEAR(point[0], 9.19, 1e-12);
  ASSERT_EQ(geoid.transformPointsTo(wgs84, point), 0);
  EXPECT_NEAR(point[2], 100.0, 1e-9);
  const SpatialReferenceSystem utmGeoid(SpatialReferenceSystem::FromEPSG(32632).getOGRSpatialReference(),
                                        std::make_shared<ConstantGeoid>(-3.0));
  std::vector<double> projected{500000, 5000000, 10.0};
  ASSERT_EQ(utmGeoid.transformPointsTo(geoid, projected), 0);
  // Up from one geoid to the ellipsoid, then down to the other: 10 + (-3) = 7, and 7 - 47.5 =
  // -40.5.
  EXPECT_NEAR(projected[2], 10.0 - 3.0 - 47.5, 1e-6);
  EXPECT_EQ(GeoFrameTest::errorCodeOf([] { SpatialReferenceSystem::FromEPSG(4326, 5773); }), 5);  // no EGM96 grid here

  // Start values that no check below accepts, so a field the export left alone would be noticed.
  long system = -1, zone = -1, datum = -1;
  double* parameters = nullptr;
  ASSERT_TRUE(SpatialReferenceSystem::FromEPSG(32632).exportToUSGS(&system, &zone, &parameters, &datum));
  EXPECT_EQ(system, 1);  // UTM
  EXPECT_EQ(zone, 32);
  // The export hands over an array from GDAL's allocator, which the caller has to give back with
  // CPLFree.
  CPLFree(parameters);
  EXPECT_FALSE(SpatialReferenceSystem::SetLocalSystem(9, 45, 0, 0).exportToUSGS(&system, &zone, &parameters, &datum));
}

// A list moves as its points one at a time: heights through undulations that
// are taken together (a mean sea level with no geoid here: the height change
// of each point moved into WGS 84), each undulation that of the vertical
// datum's own per-point form, and a point off the projection fails the list
// with the undulation's code, as it fails alone.
TEST_F(SpatialReferenceSystemTest, ListsMoveAsTheirPointsOneByOne)
{
  // Gives mean sea level the ellipsoid as its model, so no geoid grid is needed for its
  // undulations. This is a static setting, not one of the `msl` object below.
  ASSERT_TRUE(VerticalDatum::setMSL(VD_ELLIPSOIDAL));
  const auto msl = std::make_shared<GenericVerticalDatum>(VD_MSL);
  const SpatialReferenceSystem ed50(SpatialReferenceSystem::FromEPSG(23031).getOGRSpatialReference(), msl);
  const SpatialReferenceSystem wgs84 = SpatialReferenceSystem::FromEPSG(4326);
  const SpatialReferenceSystem utm32(SpatialReferenceSystem::FromEPSG(32632).getOGRSpatialReference(), msl);
  // 25 points as flat triples, about 8 km and 6 km apart, with heights from -12 to 40, so both
  // signs occur.
  std::vector<double> list;
  for (int i = 0; i < 5; ++i)
    for (int j = 0; j < 5; ++j)
      list.insert(list.end(), {480000.0 + 7919.0 * i, 4600000.0 + 6007.0 * j, 10.0 * i - 3.0 * j});
  list[2] = -0.0;  // both zeros, which -0 undulations keep apart
  list[5] = 0.0;
  for (const SpatialReferenceSystem* target : {&wgs84, &utm32}) {
    std::vector<double> moved = list;
    ASSERT_EQ(ed50.transformPointsTo(*target, moved), 0);
    for (std::size_t k = 0; k < list.size(); k += 3) {
      std::vector<double> one{list[k], list[k + 1], list[k + 2]};
      ASSERT_EQ(ed50.transformPointsTo(*target, one), 0);
      // Exact comparison, not a tolerance: moving many points together has to give the very
      // doubles of the single moves.
      EXPECT_EQ(moved[k], one[0]);
      EXPECT_EQ(moved[k + 1], one[1]);
      EXPECT_EQ(moved[k + 2], one[2]);
    }
  }
  // `each` collects the undulations asked one at a time, `together` those of one call over
  // separate x and y arrays; the latter is sized beforehand because the call writes through a
  // plain pointer.
  std::vector<double> xs, ys, each, together(list.size() / 3);
  for (std::size_t k = 0; k < list.size(); k += 3) {
    xs.push_back(list[k]);
    ys.push_back(list[k + 1]);
    each.push_back(msl->getOndulation(&ed50, list[k], list[k + 1]));
  }
  msl->getOndulations(&ed50, xs.data(), ys.data(), together.data(), xs.size());
  EXPECT_EQ(together, each);

  // On WGS 84 itself the undulations are -0, left out of a move into a
  // geographic system: the heights as the undulations leave them, and a
  // point off the projection still fails with the undulation's code.
  const SpatialReferenceSystem onWgs84(SpatialReferenceSystem::FromEPSG(32632).getOGRSpatialReference(), msl);
  std::vector<double> moved = list;
  ASSERT_EQ(onWgs84.transformPointsTo(wgs84, moved), 0);
  for (std::size_t k = 0; k < list.size(); k += 3) {
    const double n = msl->getOndulation(&onWgs84, list[k], list[k + 1]);
    // 0.0 and -0.0 compare equal, so the sign bit has to be looked at separately.
    EXPECT_TRUE(n == 0.0 && std::signbit(n));
    // Adding -0 keeps a height and its sign: -0 + -0 is -0 and 0 + -0 is 0, whereas adding +0
    // would turn -0 into 0. The first two points of the list hold these cases.
    const double z = list[k + 2] + n;
    EXPECT_TRUE(moved[k + 2] == z && std::signbit(moved[k + 2]) == std::signbit(z));
  }
  for (const SpatialReferenceSystem* from : {&ed50, &onWgs84}) {
    std::vector<double> off = list;
    // Offset 30 is the start of the eleventh triple, so the stray point goes in between whole
    // points and the others stay aligned.
    off.insert(off.begin() + 30, {5e7, 4600000.0, 0.0});
    std::vector<double> alone{5e7, 4600000.0, 0.0};
    // The lone point sets the code that the list must then repeat, for a datum with real
    // undulations and for one where they are -0.
    EXPECT_EQ(GeoFrameTest::errorCodeOf([&] { from->transformPointsTo(wgs84, alone); }), 4);
    EXPECT_EQ(GeoFrameTest::errorCodeOf([&] { from->transformPointsTo(wgs84, off); }), 4);
  }
}
