// Result codes, EPSG lookups, workspaces and their conversions; UTM zones
// against GeographicLib's GeoConvert, heights against PROJ's cs2cs.
#include <LayerPort/Reader.h>
#include <LayerPort/Workspace.h>

#include <TestSupport/RunTool.h>
#include <TestSupport/TempFolder.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

namespace {

using LayerPort::Entity;
using LayerPort::ErrorCode;
using LayerPort::Point3d;
using LayerPort::Workspace;

class LayerPortInterface : public ::testing::Test {
protected:
    // Runs once before the first test of the suite; the lookups and conversions in the tests count
    // on it.
    static void SetUpTestSuite() { ASSERT_EQ(LayerPort::initialize(L"/tmp", L"/tmp", L"/tmp", L""), 0); }

    // What `run` printed on the standard output.
    template <typename F>
    static std::string printed(F run)
    {
        // The capture takes in all standard output until it is fetched, and GoogleTest allows only
        // one at a time, so run must not start another.
        testing::internal::CaptureStdout();
        run();
        return testing::internal::GetCapturedStdout();
    }
};

// The end of the run shuts down as the program does before it exits.
class ShutdownAtExit : public ::testing::Environment {
public:
    void TearDown() override { LayerPort::shutdown(); }
};
::testing::Environment* const shutdownAtExit = ::testing::AddGlobalTestEnvironment(new ShutdownAtExit);

// The returned pointer belongs to the workspace and is valid until the entity is removed. An empty
// name adds no attribute.
Entity* addPoints(Workspace& w, Entity::Type type, std::vector<Point3d> points, const std::wstring& name = L"")
{
    Entity* e = w.addEntity(type);
    e->points = std::move(points);
    if (!name.empty())
        e->attributes["name"] = name;
    return e;
}

TEST_F(LayerPortInterface, CodesHaveTheirTextsAndEveryOtherValueIsUnknown)
{
    // The rows fix the numbers as well as the texts, since callers may hold the codes as plain
    // integers. The values 8, 9, 10 and -1 probe both ends beyond the known range.
    const struct {
        int code;
        const char* text;
    } rows[] = {{0, "Operation completed successfully"},
                {1, "LayerPort is not initialized"},
                {2, "LayerPort initialization failed"},
                {3, "Invalid parameter value"},
                {4, "Out of memory"},
                {5, "I/O operation failed"},
                {6, "Input file is not georeferenced"},
                {7, "Invalid EPSG code"},
                {8, "Unknown error"},
                {9, "Unknown error"},
                {-1, "Unknown error"},
                {10, "Unknown error"}};
    for (const auto& row : rows)
        EXPECT_EQ(LayerPort::getErrorMessage(static_cast<ErrorCode>(row.code)), row.text) << row.code;
}

TEST_F(LayerPortInterface, EpsgLookupsPrintTheirRefusals)
{
    // The valid rows cover three kinds of system: geographic (4326), projected (32632) and
    // geocentric (4978). They must print nothing.
    const struct {
        int code;
        bool valid;
        const char* printed;
    } rows[] = {{0, false, "LayerPort: Invalid EPSG code 0\n"},
                {-5, false, "LayerPort: Invalid EPSG code -5\n"},
                {999999, false, "LayerPort: Invalid EPSG code 999999\n"},
                {4326, true, ""},
                {32632, true, ""},
                {4978, true, ""}};
    for (const auto& row : rows) {
        // Starts as the opposite of the expected answer, so the check below cannot pass unless the
        // lookup really assigns it.
        bool valid = !row.valid;
        EXPECT_EQ(printed([&] { valid = LayerPort::isEpsgValid(row.code); }), row.printed) << row.code;
        EXPECT_EQ(valid, row.valid) << row.code;
    }
    // A second initialisation changes nothing.
    EXPECT_EQ(LayerPort::initialize(u"", u"", u"", u""), LayerPort::Success);
}

TEST_F(LayerPortInterface, TheCodeOfAWorkspaceChangesOnlyWhileItHoldsNothingInAnother)
{
    Workspace w;
    EXPECT_EQ(w.getEpsg(), -1);
    EXPECT_EQ(w.setEpsg(32632), LayerPort::Success);
    addPoints(w, Entity::Point, {{500000, 5000000, 1}});
    // Setting the code it already has is allowed even with entities present.
    EXPECT_EQ(w.setEpsg(32632), LayerPort::Success);
    ErrorCode refused = LayerPort::Success;
    EXPECT_EQ(printed([&] { refused = w.setEpsg(4326); }),
              "LayerPort: Invalid operation: use Workspace::convertTo to convert entities to a different "
              "reference system\n");
    EXPECT_EQ(refused, LayerPort::InvalidParameter);
    EXPECT_EQ(w.getEpsg(), 32632);
    // The workspace still holds a point in 32632, yet the result is InvalidEpsg and not
    // InvalidParameter, because the code is looked up before the conflict is considered.
    EXPECT_EQ(printed([&] { refused = w.setEpsg(0); }), "LayerPort: Invalid EPSG code 0\n");
    EXPECT_EQ(refused, LayerPort::InvalidEpsg);
    EXPECT_EQ(w.getEpsg(), 32632);

    // Without a code the entities simply receive the label.
    Workspace unlabelled;
    addPoints(unlabelled, Entity::Line, {{9, 45, 0}, {9.1, 45, 0}});
    EXPECT_EQ(unlabelled.setEpsg(4326), LayerPort::Success);
    // The coordinate is still 9.1 degrees: labelling does not convert.
    EXPECT_EQ(unlabelled.getEntities()[0]->points[1].x, 9.1);

    // clear keeps the code; then another code is accepted.
    w.clear();
    EXPECT_TRUE(w.getEntities().empty());
    EXPECT_EQ(w.getEpsg(), 32632);
    EXPECT_EQ(w.setEpsg(4326), LayerPort::Success);
}

TEST_F(LayerPortInterface, RemovalMovesTheLastEntityIntoTheGap)
{
    Workspace w;
    Entity* a = addPoints(w, Entity::Point, {{1, 0, 0}});
    Entity* b = addPoints(w, Entity::Line, {{2, 0, 0}, {3, 0, 0}});
    Entity* c = addPoints(w, Entity::Point, {{4, 0, 0}});
    EXPECT_EQ(w.getEntities(Entity::Point), (std::vector<Entity*>{a, c}));
    EXPECT_EQ(w.removeEntity(a), LayerPort::Success);
    // The last entity, c, has taken the place of a. The pointers of b and c are the same as
    // before, since only the owners in the list were moved.
    EXPECT_EQ(w.getEntities(), (std::vector<Entity*>{c, b}));
    Entity outsider;
    Workspace other;
    // The entity lives in another workspace, so its address is real but not found in w.
    Entity* foreign = other.addEntity(outsider);
    EXPECT_EQ(w.removeEntity(foreign), LayerPort::InvalidParameter);
    EXPECT_EQ(w.removeEntity(nullptr), LayerPort::InvalidParameter);
    EXPECT_EQ(w.removeEntity(b), LayerPort::Success);
    EXPECT_EQ(w.removeEntity(c), LayerPort::Success);
    EXPECT_EQ(w.removeEntity(c), LayerPort::InvalidParameter) << "empty";
}

TEST_F(LayerPortInterface, CopiesAreDeepAndMovesLeaveAnEmptyWorkspace)
{
    Workspace w;
    ASSERT_EQ(w.setEpsg(4326), LayerPort::Success);
    // The name has a letter outside ASCII, so the comparison below also covers wide text.
    addPoints(w, Entity::Area, {{9, 45, 1}, {9.1, 45, 1}, {9.1, 45.1, 1}}, L"caf\u00e9");

    Workspace copy(w);
    ASSERT_EQ(copy.getEntities().size(), 1u);
    // Different addresses show that the entities were duplicated and not shared; the edits that
    // follow confirm it for points and attributes.
    EXPECT_NE(copy.getEntities()[0], w.getEntities()[0]);
    copy.getEntities()[0]->points[0].x = 0;
    copy.getEntities()[0]->attributes["name"] = L"other";
    EXPECT_EQ(w.getEntities()[0]->points[0].x, 9);
    EXPECT_EQ(w.getEntities()[0]->attributes["name"], L"caf\u00e9");
    EXPECT_EQ(copy.getEpsg(), 4326);

    Workspace assigned;
    addPoints(assigned, Entity::Point, {{1, 2, 3}});
    assigned = w;
    ASSERT_EQ(assigned.getEntities().size(), 1u);
    // The point that was there before is gone: assignment replaces the contents and does not
    // append to them.
    EXPECT_EQ(assigned.getEntities()[0]->type, Entity::Area);
    Workspace& self = assigned;
    // The reference leads to a true self-assignment, which must leave the single entity in place.
    assigned = self;
    EXPECT_EQ(assigned.getEntities().size(), 1u);

    Workspace moved(std::move(copy));
    // The zero written into the copy earlier shows that the entity itself came over.
    EXPECT_EQ(moved.getEntities()[0]->points[0].x, 0);
    EXPECT_TRUE(copy.getEntities().empty());
    // The state has moved away, and a workspace without a state reports -1 and no entities.
    EXPECT_EQ(copy.getEpsg(), -1);
    // The moved-from workspace is still usable.
    EXPECT_EQ(copy.setEpsg(32632), LayerPort::Success);
    addPoints(copy, Entity::Point, {{1, 1, 1}});
    EXPECT_EQ(copy.getEntities().size(), 1u);

    Workspace target;
    target = std::move(moved);
    EXPECT_EQ(target.getEpsg(), 4326);
    // Move assignment swaps, so moved now has the fresh state that target started with, whose code
    // is -1.
    EXPECT_EQ(moved.getEpsg(), -1) << "the two states exchanged";
}

// cs2cs from EPSG:4979 (longitude, latitude, ellipsoidal height) to
// EPSG:4978 (Earth-centred metres).
Point3d cs2csGeocentric(const Point3d& p)
{
    std::ostringstream in;
    // Fifteen significant digits keep the rounding of the input far below the millimetre allowed
    // in the comparisons.
    in.precision(15);
    in << p.x << " " << p.y << " " << p.z << "\n";
    // The output has six decimals, a thousandth of the millimetre allowed in the comparisons.
    const TestSupport::ToolResult r =
        TestSupport::RunTool({"cs2cs", "-f", "%.6f", "+proj=longlat +datum=WGS84 +no_defs", "+to",
                              "+proj=geocent +datum=WGS84 +units=m +no_defs"},
                             in.str());
    std::istringstream out(r.out);
    Point3d q;
    out >> q.x >> q.y >> q.z;
    return q;
}

TEST_F(LayerPortInterface, WorkspacesConvertInTwoOrThreeDimensions)
{
    Workspace w;
    ASSERT_EQ(w.setEpsg(4979), LayerPort::Success);
    // The two ends lie in opposite hemispheres, east and west as well as north and south, so a
    // lost sign would show.
    const Point3d a{9.2, 45.5, 150.0}, b{-70.0, -33.0, 800.0};
    addPoints(w, Entity::Line, {a, b}, L"route");
    // A latitude past the pole cannot be converted: counted, left out.
    addPoints(w, Entity::Point, {{9.0, 100.0, 0.0}});
    addPoints(w, Entity::Point, {a});

    Workspace geocentric;
    // Starts at -1 so that the value 1 proves that the conversion reset the counter and then
    // counted.
    int discarded = -1;
    ASSERT_EQ(w.convert3DTo(4978, geocentric, &discarded), LayerPort::Success);
    EXPECT_EQ(discarded, 1);
    ASSERT_EQ(geocentric.getEntities().size(), 2u);
    EXPECT_EQ(geocentric.getEpsg(), 4978);
    // The order of the source is kept, so the line is still first; the discarded point leaves no
    // gap.
    const Entity& line = *geocentric.getEntities()[0];
    EXPECT_EQ(line.type, Entity::Line);
    EXPECT_EQ(line.attributes.at("name"), L"route");
    for (std::size_t i = 0; i < 2; ++i) {
        const Point3d expected = cs2csGeocentric(i == 0 ? a : b);
        EXPECT_NEAR(line.points[i].x, expected.x, 1e-3) << i;
        EXPECT_NEAR(line.points[i].y, expected.y, 1e-3) << i;
        EXPECT_NEAR(line.points[i].z, expected.z, 1e-3) << i;
    }
    Point3d single;
    // The conversion of a single point must agree with the same reference as the workspace.
    ASSERT_EQ(a.convert3D(4979, 4978, &single), LayerPort::Success);
    EXPECT_NEAR(single.z, cs2csGeocentric(a).z, 1e-3);

    // In 2D heights stay; onto itself the workspace takes the new code.
    Workspace utm(w);
    // The source is also the target, which takes the path through a temporary workspace. The
    // counter starts again at zero, so it ends at 1 and not at 2.
    ASSERT_EQ(utm.convert2DTo(32632, utm, &discarded), LayerPort::Success);
    EXPECT_EQ(discarded, 1);
    EXPECT_EQ(utm.getEpsg(), 32632);
    ASSERT_EQ(utm.getEntities().size(), 2u);
    EXPECT_EQ(utm.getEntities()[0]->points[0].z, 150.0);
    // Longitude 9.2 lies just east of the zone's central meridian of 9 degrees, whose easting is
    // 500000, so x comes out near 515600. The loose bound is enough to tell metres from degrees.
    EXPECT_GT(utm.getEntities()[0]->points[0].x, 400000.0);

    // Onto itself a failure leaves it as it was.
    Workspace kept(w);
    EXPECT_EQ(kept.convert2DTo(0, kept, nullptr), LayerPort::InvalidEpsg);
    EXPECT_EQ(kept.getEpsg(), 4979);
    // All three entities remain, with them the point that cannot be converted, as the temporary
    // result was never taken over.
    EXPECT_EQ(kept.getEntities().size(), 3u);
}

TEST_F(LayerPortInterface, ConversionRefusals)
{
    Workspace unlabelled;
    addPoints(unlabelled, Entity::Point, {{9, 45, 0}});
    Workspace target;
    ErrorCode code = LayerPort::Success;
    // The target accepts 4326, so the refusal comes from the source, whose missing code is looked
    // up as -1.
    EXPECT_EQ(printed([&] { code = unlabelled.convert2DTo(4326, target, nullptr); }),
              "LayerPort: Invalid EPSG code -1\n");
    EXPECT_EQ(code, LayerPort::InvalidEpsg);

    // An empty workspace only gives the target its code.
    Workspace empty, labelled;
    EXPECT_EQ(empty.convert2DTo(32633, labelled, nullptr), LayerPort::Success);
    EXPECT_EQ(labelled.getEpsg(), 32633);

    // A target holding entities in another system refuses.
    Workspace source, busy;
    ASSERT_EQ(source.setEpsg(4326), LayerPort::Success);
    addPoints(source, Entity::Point, {{9, 45, 0}});
    ASSERT_EQ(busy.setEpsg(32632), LayerPort::Success);
    addPoints(busy, Entity::Point, {{1, 1, 1}});
    int discarded = -1;
    // The capture only keeps the expected message out of the test's output; its text is checked in
    // another test.
    testing::internal::CaptureStdout();
    EXPECT_EQ(source.convert2DTo(4326, busy, &discarded), LayerPort::InvalidParameter);
    testing::internal::GetCapturedStdout();
    // The count is cleared before the target is checked, so even a refused call does not leave the
    // old -1.
    EXPECT_EQ(discarded, 0);
    // The same system appends.
    EXPECT_EQ(source.convert2DTo(32632, busy, nullptr), LayerPort::Success);
    // One point was there and one was converted into the same system, so the target holds both.
    EXPECT_EQ(busy.getEntities().size(), 2u);
}

// A shutdown and a new initialize: the library starts afresh, and the same
// point converts to the same place.
TEST_F(LayerPortInterface, ANewInitializeAfterShutdownStartsAfresh)
{
    const Point3d point{9.5, 45.25, 0};
    Point3d before, after;
    ASSERT_EQ(point.convert2D(4326, 32632, &before), LayerPort::Success);
    LayerPort::shutdown();
    // Besides being the subject of the test, this call restores the library for the tests that run
    // after it.
    ASSERT_EQ(LayerPort::initialize(L"/tmp", L"/tmp", L"/tmp", L""), LayerPort::Success);
    ASSERT_EQ(point.convert2D(4326, 32632, &after), LayerPort::Success);
    // The comparison is exact on purpose: the same input in the same systems must give the same
    // bits, with no tolerance to hide a different setup.
    EXPECT_EQ(after.x, before.x);
    EXPECT_EQ(after.y, before.y);
}

// A host that ends without a shutdown, as one that never heard of it: the
// systems that initialize (with a PROJ folder holding no proj.db), a
// conversion and a read made are left to the exit, which releases none of
// them after PROJ's own state (one was, reading freed memory).
[[noreturn]] void exitAfterUse(const std::string& file)
{
    Point3d out;
    LayerPort::FileInfo info;
    // The path is widened one character at a time, which holds for ASCII names only.
    const bool used = Point3d{9.5, 45.25, 0}.convert2D(4326, 32632, &out) == LayerPort::Success
                      && LayerPort::Reader::getInfo(std::wstring(file.begin(), file.end()), &info) == 0;
    // std::exit runs the destructors of static objects and the registered exit handlers, which is
    // the very phase under test. Code 3 separates a failed conversion or read from a crash during
    // the exit.
    std::exit(used ? 0 : 3);
}

TEST_F(LayerPortInterface, AnExitWithoutShutdownReleasesNothingAfterProj)
{
    // In this style the child process starts the test program anew and runs this test up to the
    // exit statement, so it does its own initialize and writes its own file.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    TestSupport::TempFolder folder;
    const std::string file = folder.path() + "/point.geojson";
    // The stream is a temporary and closes at the end of the statement, so the file is complete
    // before it is read.
    std::ofstream(file) << R"({"type":"FeatureCollection","features":[{"type":"Feature","properties":{},)"
                        << R"("geometry":{"type":"Point","coordinates":[9.5,45.25]}}]})";
    // A crash during the exit would end the child by a signal, which does not match an exit with
    // code 0.
    EXPECT_EXIT(exitAfterUse(file), ::testing::ExitedWithCode(0), "");
}

// A GeoJSON file of two points about a centre, summarised; its UTM code
// against GeoConvert's zone of the centre.
TEST_F(LayerPortInterface, UtmCodesOfRandomCentresAgreeWithGeoConvert)
{
    TestSupport::TempFolder folder;
    // The seed is fixed, so repeated runs with the same library draw the same centres.
    std::mt19937 random(117);
    // The ranges stay inside the latitudes UTM covers, 80 south to 84 north, and short of the 180
    // degree meridian, so that the points set 0.01 degrees about a centre do not cross a limit.
    std::uniform_real_distribution<double> lonOf(-179.9, 179.9), latOf(-79.5, 83.5);
    std::vector<std::pair<double, double>> centres;
    while (centres.size() < 40) {
        const double lon = lonOf(random), lat = latOf(random);
        // GeoConvert widens zones about Norway and Svalbard.
        const bool norway = lat >= 55 && lat < 65 && lon >= 2 && lon < 13;
        const bool svalbard = lat >= 71 && lon >= -1 && lon < 43;
        // Centres close to the equator are dropped as well: within 0.01 degrees of it the two
        // points could fall in different hemispheres.
        if (!norway && !svalbard && std::fabs(lat) > 0.1)
            centres.emplace_back(lon, lat);
    }
    std::ostringstream in;
    in.precision(15);
    // GeoConvert reads latitude first, while the GeoJSON below has longitude first.
    for (const auto& [lon, lat] : centres)
        in << lat << " " << lon << "\n";
    std::istringstream zones(TestSupport::RunTool({"GeoConvert", "-u"}, in.str()).out);
    for (std::size_t i = 0; i < centres.size(); ++i) {
        const auto [lon, lat] = centres[i];
        std::string line;
        ASSERT_TRUE(std::getline(zones, line));
        // A line starts with the zone and a hemisphere letter, as in "32n"; stoi stops at the
        // letter, which the next statement picks out.
        const int zone = std::stoi(line);
        const char hemisphere = line[line.find_first_not_of("0123456789")];
        const std::string file = folder.path() + "/c" + std::to_string(i) + ".geojson";
        std::ofstream out(file);
        out.precision(15);
        // The points lie 0.01 degrees to the south-west and north-east, so the middle of their
        // extent is the centre that GeoConvert was given.
        out << R"({"type":"FeatureCollection","features":[{"type":"Feature","properties":{},"geometry":)"
            << R"({"type":"Point","coordinates":[)" << lon - 0.01 << "," << lat - 0.01 << R"(]}},)"
            << R"({"type":"Feature","properties":{},"geometry":{"type":"Point","coordinates":[)" << lon + 0.01 << ","
            << lat + 0.01 << "]}}]}";
        // Closing flushes the text; without it getInfo could read a file that is still incomplete.
        out.close();
        LayerPort::FileInfo info;
        ASSERT_EQ(LayerPort::Reader::getInfo(std::wstring(file.begin(), file.end()), &info), 0);
        // WGS 84 UTM codes are 32600 plus the zone in the north and 32700 plus the zone in the
        // south: "32n" gives 32632 and "19s" gives 32719.
        EXPECT_EQ(info.utmEpsg, (hemisphere == 'n' ? 32600 : 32700) + zone) << lon << " " << lat << " " << line;
    }
}

}  // namespace
