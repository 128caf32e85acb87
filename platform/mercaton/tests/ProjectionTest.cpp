/*
 * Compares projections with independent programs: cs2cs for converted points, gdalsrsinfo for .prj
 * files and GeodSolve for distances. The helpers create projections from a definition string and
 * reorder what cs2cs reads and prints, so that the tests can keep longitude or easting first
 * throughout. The remaining tests cover failed points, rectangles, unusable units, EPSG
 * identification and datum shifts. The three programs must be available to run.
 */
#include <Mercaton/MercatorVariants.h>
#include <Mercaton/ProjectionImpl.h>

#include <TestSupport/RunTool.h>
#include <TestSupport/TempFolder.h>

#include <gtest/gtest.h>

#include <cpl_conv.h>
#include <ogr_spatialref.h>

#include <cmath>
#include <memory>
#include <sstream>

using mrc::CProjection;
using mrc::CProjectionImpl;

namespace {

using ProjectionPtr = std::unique_ptr<CProjection>;

// Codes and texts go through different factories: "EPSG:32632" skips five characters and calls the
// first with 32632, while a PROJ string goes to the second. The caller owns the result, which is
// null if the factory gives none.
ProjectionPtr projectionOf(const std::string& definition)
{
    if (definition.rfind("EPSG:", 0) == 0)
        return ProjectionPtr(CProjection::CreateFromEpsgCode(std::atoi(definition.c_str() + 5)));
    return ProjectionPtr(CProjection::CreateFromString(definition.c_str()));
}

// cs2cs reads an argument beginning with "+" as the old option syntax: a
// PROJ string goes to it as WKT.
std::string cs2csArgument(const std::string& definition)
{
    if (definition.empty() || definition[0] != '+')
        return definition;
    OGRSpatialReference srs;
    srs.SetFromUserInput(definition.c_str());
    char* text = nullptr;
    // This WKT form can carry a +towgs84 shift as a bound system, which the Bursa-Wolf test
    // depends on.
    const char* options[] = {"FORMAT=WKT2_2019", nullptr};
    srs.exportToWkt(&text, options);
    std::string wkt = text ? text : "";
    CPLFree(text);
    return wkt;
}

// cs2cs takes and gives EPSG:4326 as latitude, longitude.
bool latFirst(const std::string& definition) { return definition == "EPSG:4326"; }

// Points go in and come out with x first. From EPSG:4326 the pair (9, 45) is written as "45 9",
// and output in EPSG:4326 is swapped back.
std::vector<std::pair<double, double>> cs2cs(const std::string& from, const std::string& to,
                                             const std::vector<std::pair<double, double>>& points)
{
    std::ostringstream input;
    // Seventeen significant digits are enough to restore a double exactly, so the tool starts from
    // the same values as the code under test.
    input.precision(17);
    for (const auto& p : points)
        input << (latFirst(from) ? p.second : p.first) << ' ' << (latFirst(from) ? p.first : p.second) << '\n';
    // Ten decimals leave a rounding error far below the tolerances used, 1e-8 for degrees and 1e-3
    // for metres.
    const auto run = TestSupport::RunTool({"cs2cs", "-f", "%.10f", cs2csArgument(from), cs2csArgument(to)}, input.str());
    std::vector<std::pair<double, double>> out;
    std::istringstream lines(run.out);
    std::string line;
    // One line stands for one point, and the height that follows the first two numbers is ignored.
    // Callers compare the number of points before indexing.
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        double a = 0, b = 0;
        fields >> a >> b;
        out.emplace_back(latFirst(to) ? b : a, latFirst(to) ? a : b);
    }
    return out;
}

// Central meridian 12 with a false easting of 1500000 matches no UTM zone, so the parameters
// themselves have to be right.
const char* kTransverseMercator =
    "+proj=tmerc +lat_0=0 +lon_0=12 +k=0.9996 +x_0=1500000 +y_0=0 +datum=WGS84 +units=m +no_defs +type=crs";

}  // namespace

TEST(Projection, PointsAgreeWithCs2cs)
{
    struct Case {
        std::string projected;
        std::vector<std::pair<double, double>> geographic;  // longitude, latitude
    };
    // The points reach beyond the comfortable area: longitude 3 is six degrees from zone 32's
    // meridian at 9, and the Web Mercator case has western, southern and high-latitude points.
    const Case cases[] = {
        {"EPSG:32632", {{9.0, 45.0}, {7.5, 47.2}, {12.1, 40.3}, {3.0, 0.5}}},
        {kTransverseMercator, {{12.0, 41.9}, {10.3, 44.0}, {14.8, 37.5}}},
        {"EPSG:2154", {{2.35, 48.85}, {-1.5, 43.4}, {7.7, 48.6}}},
        {"EPSG:3857", {{0.0, 0.0}, {-122.4, 37.8}, {151.2, -33.9}, {179.9, 84.0}}},
    };
    const ProjectionPtr wgs84 = projectionOf("EPSG:4326");
    ASSERT_TRUE(wgs84 && wgs84->IsValid() && wgs84->IsLatLong());
    for (const Case& c : cases) {
        const ProjectionPtr projected = projectionOf(c.projected);
        ASSERT_TRUE(projected && projected->IsValid()) << c.projected;
        const auto expected = cs2cs("EPSG:4326", c.projected, c.geographic);
        // Ends the test when the tool did not run or dropped a line; the loops below index
        // expected by point.
        ASSERT_EQ(expected.size(), c.geographic.size()) << c.projected;

        // Interleaved with step 2, through the (x, y, step) form.
        std::vector<double> xy;
        for (const auto& p : c.geographic) {
            xy.push_back(p.first);
            xy.push_back(p.second);
        }
        // The count is of points, not of doubles: four points fill eight values. With step 2,
        // point i has its x at 2 * i and its y one further on.
        const int n = static_cast<int>(c.geographic.size());
        ASSERT_TRUE(wgs84->ProjToProj(*projected, xy.data(), xy.data() + 1, n, 2)) << c.projected;
        for (int i = 0; i < n; ++i) {
            // A thousandth of a metre here and 1e-8 degree on the way back are of like size, since
            // a degree of latitude is about 111 km.
            EXPECT_NEAR(xy[2 * i], expected[i].first, 1e-3) << c.projected << " point " << i;
            EXPECT_NEAR(xy[2 * i + 1], expected[i].second, 1e-3) << c.projected << " point " << i;
        }

        // And back, against cs2cs's inverse, with three coordinates a point.
        const std::vector<std::pair<double, double>> planar(expected.begin(), expected.end());
        const auto back = cs2cs(c.projected, "EPSG:4326", planar);
        std::vector<double> xyz;
        for (const auto& p : planar) {
            xyz.push_back(p.first);
            xyz.push_back(p.second);
            // A third value that belongs to no coordinate of the (xy, n, step) form; the exact
            // comparison below shows that the stride skips it.
            xyz.push_back(123.5);
        }
        ASSERT_TRUE(projected->ProjToProj(*wgs84, xyz.data(), n, 3)) << c.projected;
        for (int i = 0; i < n; ++i) {
            EXPECT_NEAR(xyz[3 * i], back[i].first, 1e-8) << c.projected << " point " << i;
            EXPECT_NEAR(xyz[3 * i + 1], back[i].second, 1e-8) << c.projected << " point " << i;
            EXPECT_EQ(xyz[3 * i + 2], 123.5);
        }

        // The projection's own lat/long is WGS 84 for these systems.
        std::vector<double> x, y;
        for (const auto& p : planar) {
            x.push_back(p.first);
            y.push_back(p.second);
        }
        // Despite the order in the name, longitude comes back in x and latitude in y. Here the
        // coordinates lie in separate arrays, hence step 1.
        ASSERT_TRUE(projected->ProjToLatLong(x.data(), y.data(), n, 1));
        for (int i = 0; i < n; ++i) {
            EXPECT_NEAR(x[i], back[i].first, 1e-8);
            EXPECT_NEAR(y[i], back[i].second, 1e-8);
        }
        // Runs on the output of the previous call, so the planar start values must return.
        ASSERT_TRUE(projected->LatLongToProj(x.data(), y.data(), n, 1));
        for (int i = 0; i < n; ++i) {
            EXPECT_NEAR(x[i], planar[i].first, 1e-3);
            EXPECT_NEAR(y[i], planar[i].second, 1e-3);
        }
    }
}

TEST(Projection, FailedPointsAreMarkedAndTheOthersConverted)
{
    const ProjectionPtr wgs84 = projectionOf("EPSG:4326");
    const ProjectionPtr mercator = projectionOf("EPSG:3857");
    // The middle point lies beyond the pole.
    std::vector<double> xy = {9.0, 45.0, 0.0, 95.0, 10.0, 46.0};
    // One failed point makes the whole call answer false, though the first and third points are
    // converted in place.
    EXPECT_FALSE(wgs84->ProjToProj(*mercator, xy.data(), 3, 2));
    // Only the two good points are sent to the tool, so expected[1] belongs to the third point, at
    // xy[4] and xy[5].
    const auto expected = cs2cs("EPSG:4326", "EPSG:3857", {{9.0, 45.0}, {10.0, 46.0}});
    ASSERT_EQ(expected.size(), 2u);
    EXPECT_NEAR(xy[0], expected[0].first, 1e-3);
    EXPECT_NEAR(xy[1], expected[0].second, 1e-3);
    EXPECT_EQ(xy[2], HUGE_VAL);
    EXPECT_EQ(xy[3], HUGE_VAL);
    EXPECT_NEAR(xy[4], expected[1].first, 1e-3);
    EXPECT_NEAR(xy[5], expected[1].second, 1e-3);

    // A target that is not a projection: every point is marked.
    const ProjectionPtr broken(CProjection::CreateFromString("not a projection"));
    // A text that cannot be read gives no object at all, while the empty record below gives an
    // object that is invalid.
    EXPECT_EQ(broken, nullptr);
    mrc::CProjectionImpl empty{mrc::SProjDefn()};
    EXPECT_FALSE(empty.IsValid());
    std::vector<double> p = {9.0, 45.0};
    EXPECT_FALSE(wgs84->ProjToProj(empty, p.data(), 1, 2));
    EXPECT_EQ(p[0], HUGE_VAL);
    EXPECT_EQ(p[1], HUGE_VAL);

    // The same system converts nothing and keeps the bits.
    std::vector<double> same = {0.1, 0.2};
    const ProjectionPtr copy(wgs84->CreateCopy());
    EXPECT_TRUE(wgs84->IsTheSame(copy.get()));
    EXPECT_TRUE(wgs84->ProjToProj(*copy, same.data(), 1, 2));
    EXPECT_EQ(same[0], 0.1);
    EXPECT_EQ(same[1], 0.2);
    EXPECT_FALSE(wgs84->IsTheSame(mercator.get()));
    EXPECT_FALSE(wgs84->IsTheSame(nullptr));
}

TEST(Projection, Rectangles)
{
    const ProjectionPtr utm = projectionOf("EPSG:32632");
    const ProjectionPtr wgs84 = projectionOf("EPSG:4326");
    // The rectangle is given as x0, y0, x1, y1: 200 km each way, centred on easting 500000, which
    // is the zone's central meridian.
    GeoRect rect(400000, 5000000, 600000, 5200000);
    ASSERT_TRUE(utm->ProjToProj(wgs84.get(), rect));
    EXPECT_LT(rect.x0, rect.x1);
    EXPECT_LT(rect.y0, rect.y1);
    // Every corner lies inside the converted bounds.
    const auto corners = cs2cs("EPSG:32632", "EPSG:4326",
                               {{400000, 5000000}, {600000, 5000000}, {600000, 5200000}, {400000, 5200000}});
    // Straight UTM edges become curves in longitude and latitude, so the result has to enclose the
    // corners rather than match two of them. The slack of 1e-9 absorbs the tool's rounding to ten
    // decimals.
    for (const auto& c : corners) {
        EXPECT_LE(rect.x0, c.first + 1e-9);
        EXPECT_GE(rect.x1, c.first - 1e-9);
        EXPECT_LE(rect.y0, c.second + 1e-9);
        EXPECT_GE(rect.y1, c.second - 1e-9);
    }
    // Here x0 is 1 and x1 is 0. Such a reversed rectangle is refused, not put in order.
    GeoRect bad(1, 1, 0, 2);
    EXPECT_FALSE(CProjection::IsValidRect(bad));
    EXPECT_FALSE(utm->ProjToProj(wgs84.get(), bad));
    EXPECT_TRUE(CProjection::IsValidRect(GeoRect(0, 0, 1, 1)));
    // HUGE_VAL is also the mark of a failed point, so a rectangle with a failed corner counts as
    // invalid.
    EXPECT_FALSE(CProjection::IsValidRect(GeoRect(0, 0, HUGE_VAL, 1)));
}

TEST(Projection, PrjFilesReadByGdalsrsinfo)
{
    TestSupport::TempFolder temp;
    struct Case {
        std::string definition;
        std::string reference;  // what gdalsrsinfo is asked to compare with
    };
    const Case cases[] = {
        {"EPSG:32632", "EPSG:32632"},
        {"EPSG:2154", "EPSG:2154"},
        {kTransverseMercator, kTransverseMercator},
        {"EPSG:4326", "EPSG:4326"},
    };
    int i = 0;
    for (const Case& c : cases) {
        const ProjectionPtr projection = projectionOf(c.definition);
        // The counter gives every definition its own file, so no case can read what another one
        // wrote.
        const std::string prj = temp.path() + "/p" + std::to_string(i++) + ".prj";
        ASSERT_TRUE(projection->WriteOnPrj(prj.c_str())) << c.definition;
        // The file and the reference pass through the same program in the same output form, so
        // names and layout of the WKT do not matter and the two texts can be compared directly.
        const auto written = TestSupport::RunTool({"gdalsrsinfo", "-o", "proj4", prj});
        const auto reference = TestSupport::RunTool({"gdalsrsinfo", "-o", "proj4", c.reference});
        ASSERT_EQ(written.status, 0) << c.definition;
        // Two empty outputs would also be equal, so the reference must have said something.
        EXPECT_FALSE(reference.out.empty());
        EXPECT_EQ(written.out, reference.out) << c.definition;
        const ProjectionPtr back(CProjection::CreateFromPrjFile(prj.c_str()));
        ASSERT_TRUE(back && back->IsValid()) << c.definition;
    }
    const mrc::CMercatorLowrance lowrance;
    const std::string prj = temp.path() + "/lowrance.prj";
    ASSERT_TRUE(lowrance.WriteOnPrj(prj.c_str()));
    const auto info = TestSupport::RunTool({"gdalsrsinfo", "-o", "proj4", prj});
    // This projection has no EPSG reference to compare with, so the test looks for its method and
    // its sphere radius, which is the length of WGS 84's semi-minor axis in metres.
    EXPECT_NE(info.out.find("+proj=merc"), std::string::npos) << info.out;
    EXPECT_NE(info.out.find("6356752.3142"), std::string::npos) << info.out;
    // A missing file gives null, and a path in a folder that does not exist gives false; neither
    // throws.
    EXPECT_EQ(CProjection::CreateFromPrjFile((temp.path() + "/missing.prj").c_str()), nullptr);
    EXPECT_FALSE(lowrance.WriteOnPrj((temp.path() + "/no/such/folder.prj").c_str()));
}

// A unit of zero or below makes no usable projection: every point would
// convert to an infinity.
TEST(Projection, DefinitionsWithoutAUsableUnitAreRefused)
{
    const std::string geographic =
        "GEOGCS[\"WGS 84\",DATUM[\"WGS_1984\",SPHEROID[\"WGS 84\",6378137,298.257223563]],PRIMEM[\"Greenwich\",0],"
        "UNIT[\"degree\",ANGLE]]";
    const std::string projected =
        "PROJCS[\"UTM 32N\"," + geographic + ",PROJECTION[\"Transverse_Mercator\"],"
        "PARAMETER[\"central_meridian\",9],PARAMETER[\"scale_factor\",0.9996],"
        "PARAMETER[\"false_easting\",500000],UNIT[\"metre\",LINEAR]]";
    // Fills the two placeholders of the templates. The geographic text has no LINEAR, so its third
    // argument is not used.
    const auto with = [](std::string text, const std::string& angle, const std::string& linear) {
        text.replace(text.find("ANGLE"), 5, angle);
        const std::size_t at = text.find("LINEAR");
        if (at != std::string::npos)
            text.replace(at, 6, linear);
        return text;
    };
    struct Case {
        std::string definition;
        bool usable;
    };
    // Each refused case changes a single unit of a definition that is otherwise accepted, so the
    // unit alone explains the refusal. 0.0174532925199433 is one degree in radians.
    const Case cases[] = {
        {with(projected, "0.0174532925199433", "1"), true},
        {with(projected, "0.0174532925199433", "0"), false},
        {with(projected, "0.0174532925199433", "-1"), false},
        {with(projected, "0", "1"), false},
        {with(geographic, "0.0174532925199433", ""), true},
        {with(geographic, "0", ""), false},
    };
    TestSupport::TempFolder temp;
    for (const Case& c : cases) {
        const ProjectionPtr fromText(CProjection::CreateFromString(c.definition.c_str()));
        // Null and an invalid object both count as refused, so this holds whichever way the
        // factory reports it.
        EXPECT_EQ(fromText && fromText->IsValid(), c.usable) << c.definition;
        const std::string prj = temp.file("unit.prj");
        // The same text is read again from a file, overwritten on each pass, to show that the file
        // route applies the same check.
        temp.write("unit.prj", c.definition);
        const ProjectionPtr fromFile(CProjection::CreateFromPrjFile(prj.c_str()));
        EXPECT_EQ(fromFile && fromFile->IsValid(), c.usable) << c.definition;
    }
}

TEST(Projection, EpsgCodesByIdentification)
{
    struct Case {
        std::string definition;
        int code;
    };
    // The EPSG definitions can answer with the code they carry, while the PROJ strings have to be
    // identified by their parameters. The fifth has the parameters of 2154 but names no datum; the
    // last has an arbitrary false origin of 123 and 456, matches nothing and must give 0.
    const Case cases[] = {
        {"EPSG:32632", 32632},
        {"EPSG:4326", 4326},
        {"+proj=utm +zone=32 +datum=WGS84 +units=m +no_defs +type=crs", 32632},
        {"+proj=longlat +datum=WGS84 +no_defs +type=crs", 4326},
        {"+proj=lcc +lat_0=46.5 +lon_0=3 +lat_1=49 +lat_2=44 +x_0=700000 +y_0=6600000 +ellps=GRS80 "
         "+towgs84=0,0,0,0,0,0,0 +units=m +no_defs +type=crs",
         2154},
        {"+proj=lcc +lat_0=45 +lon_0=10 +lat_1=47 +lat_2=43 +x_0=123 +y_0=456 +datum=WGS84 +units=m +no_defs "
         "+type=crs",
         0},
    };
    for (const Case& c : cases) {
        const ProjectionPtr projection = projectionOf(c.definition);
        ASSERT_TRUE(projection) << c.definition;
        // The method is called through CProjectionImpl, so the test also requires that the
        // factories create that class.
        const auto* impl = dynamic_cast<const CProjectionImpl*>(projection.get());
        ASSERT_NE(impl, nullptr);
        EXPECT_EQ(impl->GetEpsgCrsCode(), c.code) << c.definition;
    }
}

TEST(Projection, BursaWolfDistanceAndKinds)
{
    // In the usual TOWGS84 order: three translations in metres, three rotations in arc seconds and
    // a scale difference in parts per million.
    const double shift[7] = {-104.1, -49.1, -9.9, 0.971, -2.917, 0.714, -11.68};
    CProjectionImpl italy(3003, shift);
    ASSERT_TRUE(italy.IsValid());
    double read[7] = {};
    ASSERT_TRUE(italy.GetBursaWolf(read));
    for (int i = 0; i < 7; ++i)
        EXPECT_DOUBLE_EQ(read[i], shift[i]);
    std::string wkt;
    ASSERT_TRUE(italy.WriteToString(wkt));
    // The numbers must be written as they were given; a form such as 0.97099999 would not be
    // found.
    EXPECT_NE(wkt.find("TOWGS84[-104.1,-49.1,-9.9,0.971,-2.917,0.714,-11.68]"), std::string::npos) << wkt;

    // The shift takes part in the conversion, as cs2cs applies it.
    const ProjectionPtr wgs84 = projectionOf("EPSG:4326");
    // The same system as 3003 written out with its ellipsoid and shift, because the bare code
    // would not tell cs2cs which shift to use.
    const std::string proj =
        "+proj=tmerc +lat_0=0 +lon_0=9 +k=0.9996 +x_0=1500000 +y_0=0 +ellps=intl "
        "+towgs84=-104.1,-49.1,-9.9,0.971,-2.917,0.714,-11.68 +units=m +no_defs +type=crs";
    const auto expected = cs2cs("EPSG:4326", proj, {{9.19, 45.46}});
    ASSERT_EQ(expected.size(), 1u);
    double x = 9.19, y = 45.46;
    // A single point held in two plain variables; x and y are replaced by easting and northing.
    ASSERT_TRUE(wgs84->ProjToProj(italy, &x, &y, 1, 1));
    EXPECT_NEAR(x, expected[0].first, 1e-3);
    EXPECT_NEAR(y, expected[0].second, 1e-3);

    // Geodesic distance against GeographicLib's GeodSolve.
    const ProjectionPtr utm = projectionOf("EPSG:32632");
    double ux[2] = {9.0, 10.0}, uy[2] = {45.0, 46.0};
    ASSERT_TRUE(wgs84->ProjToProj(*utm, ux, uy, 2, 1));
    // GeodSolve reads latitude before longitude, so "45 9 46 10" is the line from (9, 45) to (10,
    // 46). With -i it solves the inverse problem and prints both azimuths, then the distance.
    const auto solved = TestSupport::RunTool({"GeodSolve", "-i", "-p", "9"}, "45 9 46 10\n");
    std::istringstream fields(solved.out);
    double azi1 = 0, azi2 = 0, s12 = 0;
    fields >> azi1 >> azi2 >> s12;
    ASSERT_GT(s12, 0);
    // The arguments are UTM metres, yet the answer must be the length on the ellipsoid; a plain
    // planar distance would include the projection's scale error. The geographic projection must
    // give the same length from degrees.
    EXPECT_NEAR(utm->CalcOrthodromicDistance(ux[0], uy[0], ux[1], uy[1]), s12, 1e-6);
    EXPECT_NEAR(wgs84->CalcOrthodromicDistance(9, 45, 10, 46), s12, 1e-6);

    const mrc::CMercatorNavionics navionics;
    const mrc::CMercatorLowrance lowrance;
    EXPECT_TRUE(navionics.IsValid());
    EXPECT_TRUE(lowrance.IsValid());
    EXPECT_FALSE(navionics.IsTheSame(&lowrance));
    const ProjectionPtr copy(lowrance.CreateCopy());
    // The copy keeps its own class although it is handed out as a CProjection.
    EXPECT_NE(dynamic_cast<mrc::CMercatorLowrance*>(copy.get()), nullptr);
    EXPECT_TRUE(copy->IsTheSame(&lowrance));
    // Lowrance: x = R * longitude in radians.
    double lx = 1.0, ly = 0.0;
    ASSERT_TRUE(lowrance.LatLongToProj(&lx, &ly, 1, 1));
    // For one degree the expected value is 6356752.3142 * pi / 180, about 110946.26 m.
    EXPECT_NEAR(lx, 6356752.3142 * M_PI / 180.0, 1e-6);

    TestSupport::TempFolder temp;
    // An existing readable folder is accepted; a missing one fails in stat, and null is turned
    // away before stat is called.
    EXPECT_TRUE(CProjectionImpl::Init(temp.path().c_str()));
    EXPECT_FALSE(CProjectionImpl::Init((temp.path() + "/missing").c_str()));
    EXPECT_FALSE(CProjectionImpl::Init(nullptr));
}
