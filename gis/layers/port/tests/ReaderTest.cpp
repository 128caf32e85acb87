// Vector files made by ogr2ogr at test time, summarised and read back; the
// converted coordinates checked against GeographicLib's GeoConvert, the
// fixtures' own values against ogrinfo and gdalsrsinfo.
#include <Basics/FileUtility.h>
#include <LayerPort/Reader.h>
#include <LayerPort/Workspace.h>

#include <TestSupport/RunTool.h>
#include <TestSupport/TempFolder.h>

#include <cpl_conv.h>
#include <cpl_string.h>
#include <gtest/gtest.h>
#include <ogr_srs_api.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

namespace {

// The folders PROJ is looking in, as GDAL hands them to its contexts.
std::vector<std::string> projSearchPaths()
{
    std::vector<std::string> list;
    // The returned list belongs to the caller and ends with a null entry; the loop and CSLDestroy
    // both accept a null list as well.
    char** paths = OSRGetPROJSearchPaths();
    for (char** p = paths; p && *p; ++p)
        list.emplace_back(*p);
    CSLDestroy(paths);
    return list;
}

using LayerPort::BBox2d;
using LayerPort::Entity;
using LayerPort::FileInfo;
using LayerPort::Point3d;
using LayerPort::Reader;
using LayerPort::Workspace;

// Runs before every other case of this program, while the library is not
// yet started.
TEST(LayerPortStart, OnlyMissingTablesFailAndTheFirstSuccessHolds)
{
    Point3d p{9, 45, 0};
    testing::internal::CaptureStdout();
    // The same call gives InvalidEpsg at the end of this test: before a successful start an
    // unknown code is put down to the missing tables. The input point is also the output.
    EXPECT_EQ(p.convert2D(4326, 999999, &p), LayerPort::NotInitialized);
    // Neither a tables folder nor one to fall back on.
    EXPECT_EQ(LayerPort::initialize(L"", L"", L"", L""), LayerPort::InitFailed);
    // The capture spans both calls above, so this also checks that the failed start prints nothing
    // to stdout.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "LayerPort: Invalid EPSG code 999999\n");
    // Known codes convert before initialisation too.
    Point3d utm;
    EXPECT_EQ(p.convert2D(4326, 32632, &utm), LayerPort::Success);
    // 9 degrees east is the central meridian of zone 32, where the easting is 500000 by
    // definition.
    EXPECT_NEAR(utm.x, 500000.0, 0.001);
    // The fourth folder is not read; folders without tables give GeoFrame's own.
    // A folder holding GDAL's "header.dxf" becomes GDAL's; one without
    // "proj.db" leaves PROJ's folder as it was.
    TestSupport::TempFolder gdal;
    std::string datadir = TestSupport::RunTool({"gdal-config", "--datadir"}).out;
    // The tool ends its line with a newline, which would otherwise become part of the file names
    // built from it.
    datadir.erase(datadir.find_last_not_of("\n") + 1);
    // The two templates are copied into an otherwise empty folder, so it holds GDAL's marker file
    // but no "proj.db".
    for (const char* name : {"header.dxf", "trailer.dxf"})
        std::filesystem::copy_file(datadir + "/" + name, gdal.path() + "/" + name);
    // Taken before the start so that the comparison afterwards shows whether PROJ's folders were
    // changed.
    const std::vector<std::string> projBefore = projSearchPaths();
    const std::wstring here = L"/tmp", missing = L"/tmp/no such folder";
    EXPECT_EQ(LayerPort::initialize(std::wstring(gdal.path().begin(), gdal.path().end()), here, here, missing),
              LayerPort::Success);
    // The default "" gives the comparison a string even when the option was not set.
    EXPECT_STREQ(CPLGetConfigOption("GDAL_DATA", ""), gdal.path().c_str());
    EXPECT_EQ(projSearchPaths(), projBefore);
    // The arguments that failed at the top now succeed, because an earlier start already did.
    EXPECT_EQ(LayerPort::initialize(L"", L"", L"", L""), LayerPort::Success);
    testing::internal::CaptureStdout();
    EXPECT_EQ(p.convert2D(4326, 999999, &p), LayerPort::InvalidEpsg);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "LayerPort: Invalid EPSG code 999999\n");
}

// Each case gets a folder of its own, and its input files are produced by the external ogr2ogr, so
// the reader is tested on files that this library did not write.
class LayerPortFiles : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        const std::wstring here = L"/tmp";
        ASSERT_EQ(LayerPort::initialize(here, here, here, L""), LayerPort::Success);
    }

    // A GeoJSON text turned by ogr2ogr into `name` (driver by its
    // extension), with `options` such as -a_srs or -t_srs.
    std::string make(const std::string& name, const std::string& geojson,
                     const std::vector<std::string>& options = {}) const
    {
        // The source keeps the full target name, as in "milan.shp.geojson", so it cannot collide
        // with the file made from it.
        const std::string source = _folder.path() + "/" + name + ".geojson";
        // Written through an unnamed stream that closes with the statement; ogr2ogr would
        // otherwise start on a file not yet flushed.
        std::ofstream(source) << geojson;
        const std::string file = _folder.path() + "/" + name;
        // ogr2ogr takes the destination first and the source second; the options may follow them.
        std::vector<std::string> args = {"ogr2ogr", file, source};
        args.insert(args.end(), options.begin(), options.end());
        EXPECT_EQ(TestSupport::RunTool(args).status, 0) << name;
        return file;
    }

    // Byte by byte, which is right for the ASCII paths used here.
    static std::wstring wide(const std::string& path) { return std::wstring(path.begin(), path.end()); }

    TestSupport::TempFolder _folder;
};

// Two points: the extent's corners, so its centre is their midpoint.
std::string twoPoints(double lon0, double lat0, double lon1, double lat1, bool withCrs = true)
{
    std::ostringstream text;
    // The stream's default of six significant digits could round coordinates; twelve keep the
    // values of the cases as written.
    text.precision(12);
    text << "{\"type\":\"FeatureCollection\",";
    if (!withCrs)
        text << "\"crs\":{\"type\":\"name\",\"properties\":{\"name\":\"urn:ogc:def:crs:OGC:1.3:CRS84\"}},";
    text << "\"features\":[{\"type\":\"Feature\",\"properties\":{\"n\":1},\"geometry\":{\"type\":\"Point\","
         << "\"coordinates\":[" << lon0 << "," << lat0 << "]}},{\"type\":\"Feature\",\"properties\":{\"n\":2},"
         << "\"geometry\":{\"type\":\"Point\",\"coordinates\":[" << lon1 << "," << lat1 << "]}}]}";
    return text.str();
}

// GeoConvert's UTM easting and northing of a point in a given zone.
std::pair<double, double> geoConvertUtm(double lon, double lat, const std::string& zone)
{
    std::ostringstream in;
    in.precision(12);
    in << lat << " " << lon << "\n";
    // The zone is forced, so the result lies in the system the caller compares with, whichever
    // zone the longitude would choose. Input is latitude first, and -p 3 asks for millimetres.
    const TestSupport::ToolResult r = TestSupport::RunTool({"GeoConvert", "-u", "-z", zone, "-p", "3"}, in.str());
    std::istringstream out(r.out);
    std::string z;
    double e = 0, n = 0;
    // The output starts with the zone and hemisphere, which are read past. If the tool gave
    // nothing, both numbers stay 0 and the caller's comparison fails.
    out >> z >> e >> n;
    return {e, n};
}

// GDAL's own reading of a file, by its command-line tools.
struct OgrSummary {
    int featureCount = 0;  // over all layers
    BBox2d extent;         // of the first layer that reports one
    bool hasExtent = false;
};

// Asks for the summary of every layer and picks two kinds of line out of the text; the others
// match neither pattern and are passed over.
OgrSummary ogrinfoSummary(const std::string& file)
{
    const TestSupport::ToolResult r = TestSupport::RunTool({"ogrinfo", "-ro", "-so", "-al", file});
    EXPECT_EQ(r.status, 0) << file;
    OgrSummary summary;
    std::istringstream lines(r.out);
    std::string line;
    while (std::getline(lines, line)) {
        int count = 0;
        double x0, y0, x1, y1;
        // One such line per layer, so the counts are added up.
        if (std::sscanf(line.c_str(), "Feature Count: %d", &count) == 1)
            summary.featureCount += count;
        else if (!summary.hasExtent
                 && std::sscanf(line.c_str(), "Extent: (%lf, %lf) - (%lf, %lf)", &x0, &y0, &x1, &y1) == 4) {
            // ogrinfo prints corner by corner while BBox2d goes axis by axis: "(9.1, 45.4) - (9.3,
            // 45.6)" becomes {9.1, 9.3, 45.4, 45.6}.
            summary.extent = BBox2d{x0, x1, y0, y1};
            summary.hasExtent = true;
        }
    }
    return summary;
}

// gdalsrsinfo's EPSG code of the file's system; -1 when it names none.
int gdalsrsinfoEpsg(const std::string& file)
{
    const std::string out = TestSupport::RunTool({"gdalsrsinfo", "-o", "epsg", file}).out;
    const std::size_t at = out.find("EPSG:");
    // Skips the five characters of "EPSG:" and reads the number after them; a printed "EPSG:-1"
    // gives -1 as well.
    return at == std::string::npos ? -1 : std::atoi(out.c_str() + at + 5);
}

// One feature as `ogrinfo -al` prints it: its fields and its geometry's
// coordinate lists (the points of a multi-point, the parts of a multi-line,
// the rings of a polygon).
struct OgrFeature {
    std::map<std::string, std::string> fields;
    std::string geometry;  // the WKT keyword; empty without a geometry
    std::vector<std::vector<Point3d>> parts;
};

// Collects the innermost bracketed lists, whatever the nesting: "MULTILINESTRING ((9 45,9.1 45),(9
// 45.1,9.1 45.1))" gives two parts of two points, "POINT (9 45)" one part of one.
std::vector<std::vector<Point3d>> wktParts(const std::string& wkt)
{
    std::vector<std::vector<Point3d>> parts;
    for (std::size_t open = wkt.find('('); open != std::string::npos; open = wkt.find('(', open + 1)) {
        // The next bracket of either sort decides: another opening one means this bracket is a
        // mere wrapper and is skipped, a closing one ends a coordinate list.
        const std::size_t close = wkt.find_first_of("()", open + 1);
        if (close == std::string::npos || wkt[close] != ')')
            continue;
        std::vector<Point3d> part;
        std::istringstream coordinates(wkt.substr(open + 1, close - open - 1));
        std::string vertex;
        while (std::getline(coordinates, vertex, ',')) {
            // A vertex without a third number keeps z = 0.
            Point3d p{0, 0, 0};
            std::istringstream(vertex) >> p.x >> p.y >> p.z;
            part.push_back(p);
        }
        parts.push_back(part);
    }
    return parts;
}

// Reads the listing line by line with the last feature as the current one: a heading opens it, and
// the indented lines after it fill its fields and geometry.
std::vector<OgrFeature> ogrinfoFeatures(const std::string& file)
{
    const TestSupport::ToolResult r = TestSupport::RunTool({"ogrinfo", "-ro", "-al", "-q", file});
    EXPECT_EQ(r.status, 0) << file;
    std::vector<OgrFeature> features;
    std::istringstream lines(r.out);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind("OGRFeature(", 0) == 0) {
            features.emplace_back();
            continue;
        }
        // Drops what comes before the first feature and lines without the two-space indent, and
        // guarantees that body below has at least one character.
        if (features.empty() || line.size() < 3 || line.compare(0, 2, "  ") != 0)
            continue;
        const std::string body = line.substr(2);
        const std::size_t type = body.find(" ("), equals = body.find(") = ");
        // "Name (String) = lines" splits into the key "Name" and the value "lines". This test
        // comes before the geometry's, since a field name may begin with a capital too.
        if (type != std::string::npos && equals != std::string::npos && type < equals) {
            features.back().fields[body.substr(0, type)] = body.substr(equals + 4);
        } else if (std::isupper(static_cast<unsigned char>(body[0]))) {
            // Cuts at the first space or bracket, so "LINESTRING Z (...)" leaves "LINESTRING".
            features.back().geometry = body.substr(0, body.find_first_of(" ("));
            // Members may be printed with brackets of their own or in one list. Both end up as one
            // part, matching the single entity the reader makes of a multi-point.
            if (features.back().geometry.find("MULTIPOINT") == 0) {
                // One list of every member.
                std::vector<Point3d> all;
                for (const auto& member : wktParts(body))
                    all.insert(all.end(), member.begin(), member.end());
                features.back().parts = {all};
            } else {
                features.back().parts = wktParts(body);
            }
        }
    }
    return features;
}

TEST_F(LayerPortFiles, SummaryGivesExtentSystemAndTheUtmZoneOfTheCentre)
{
    struct Case {
        const char* name;
        double lon0, lat0, lon1, lat1;
        std::vector<std::string> options;
        // The UTM system expected for the centre of the extent, as an EPSG code.
        int utm;
        bool hasSrs;
        // -1 for the projected file: it has a system, but its summary is expected to report no
        // code for it.
        int epsg;
    };
    // The milan centre at 9.2 east lies in zone 32, as (9.2 + 180) / 6 is 31.5 and zones count
    // from 1; being north it gives 32632. The santiago centre at -70 gives 18.3, zone 19, and
    // being south 32719.
    const Case cases[] = {
        {"milan.shp", 9.1, 45.4, 9.3, 45.6, {"-a_srs", "EPSG:4326"}, 32632, true, 4326},
        {"santiago.shp", -70.1, -33.1, -69.9, -32.9, {"-a_srs", "EPSG:4326"}, 32719, true, 4326},
        // On the equator counts as south; 180 degrees east wraps to zone 1.
        {"equator.kml", 9.9, -0.1, 10.1, 0.1, {}, 32732, true, 4326},
        {"dateline.shp", 180, 9.9, 180, 10.1, {"-a_srs", "EPSG:4326"}, 32601, true, 4326},
        // Past 84 degrees the polar systems.
        {"arctic.shp", 19.9, 84.9, 20.1, 85.1, {"-a_srs", "EPSG:4326"}, 32661, true, 4326},
        {"antarctic.shp", -10.1, -86.1, -9.9, -85.9, {"-a_srs", "EPSG:4326"}, 32761, true, 4326},
        // A projected file: its own extent in metres, the WGS 84 one by conversion.
        {"utm.shp", 9.1, 45.4, 9.3, 45.6, {"-s_srs", "EPSG:4326", "-t_srs", "EPSG:32632"}, 32632, true, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = make(c.name, twoPoints(c.lon0, c.lat0, c.lon1, c.lat1), c.options);
        FileInfo info;
        ASSERT_EQ(Reader::getInfo(wide(file), &info), LayerPort::Success);
        EXPECT_TRUE(info.valid);
        EXPECT_EQ(info.hasSrs, c.hasSrs);
        EXPECT_EQ(info.epsg, c.epsg);
        EXPECT_FALSE(info.wkt.empty());
        EXPECT_EQ(info.featureCount, 2);
        EXPECT_EQ(info.utmEpsg, c.utm);
        // A thousandth of a degree leaves room for the projected file, whose geographic box is
        // converted back from metres.
        EXPECT_NEAR(info.geoExtent.xMin, c.lon0, 1e-3);
        EXPECT_NEAR(info.geoExtent.xMax, c.lon1, 1e-3);
        EXPECT_NEAR(info.geoExtent.yMin, c.lat0, 1e-3);
        EXPECT_NEAR(info.geoExtent.yMax, c.lat1, 1e-3);
        // The fixed values as GDAL's own tools read the file: the system's
        // code (a projected file's is its UTM zone), the count and extent.
        EXPECT_EQ(gdalsrsinfoEpsg(file), c.epsg == -1 ? c.utm : c.epsg);
        const OgrSummary ogr = ogrinfoSummary(file);
        EXPECT_EQ(ogr.featureCount, info.featureCount);
        // Fatal, because the extent below means nothing unless a line with four numbers was found.
        ASSERT_TRUE(ogr.hasExtent);
        EXPECT_NEAR(info.extent.xMin, ogr.extent.xMin, 1e-6);
        EXPECT_NEAR(info.extent.xMax, ogr.extent.xMax, 1e-6);
        EXPECT_NEAR(info.extent.yMin, ogr.extent.yMin, 1e-6);
        EXPECT_NEAR(info.extent.yMax, ogr.extent.yMax, 1e-6);
        // Marks the projected case. The first point is both the western and the southern one, so
        // its easting and northing are the two minima.
        if (c.epsg == -1) {
            const auto sw = geoConvertUtm(c.lon0, c.lat0, "32n");
            EXPECT_NEAR(info.extent.xMin, sw.first, 0.01);
            EXPECT_NEAR(info.extent.yMin, sw.second, 0.01);
        } else {
            // A geographic file is not converted, so its extent has to equal the input values.
            EXPECT_DOUBLE_EQ(info.extent.xMin, c.lon0);
            EXPECT_DOUBLE_EQ(info.extent.yMax, c.lat1);
        }
    }
    const std::string shapefile = make("drivers.shp", twoPoints(1, 2, 3, 4), {"-a_srs", "EPSG:4326"});
    FileInfo info;
    ASSERT_EQ(Reader::getInfo(wide(shapefile), &info), LayerPort::Success);
    EXPECT_EQ(info.driver, "ESRI Shapefile");
}

TEST_F(LayerPortFiles, SummaryOfFilesWithoutSystemOrExtentAndRefusals)
{
    // ogr2ogr gives a shapefile without a ".prj" when the source has no system.
    const std::string plain = make("plain.shp", twoPoints(100, 200, 300, 400, false), {"-a_srs", "None"});
    // Cuts ".shp" off the name and removes the companion that holds the system, so the file has
    // none whatever ogr2ogr wrote.
    std::remove((plain.substr(0, plain.size() - 4) + ".prj").c_str());
    EXPECT_EQ(gdalsrsinfoEpsg(plain), -1);
    FileInfo info;
    ASSERT_EQ(Reader::getInfo(wide(plain), &info), LayerPort::Success);
    EXPECT_FALSE(info.hasSrs);
    EXPECT_TRUE(info.wkt.empty());
    EXPECT_EQ(info.epsg, -1);
    // The extent in the file's own numbers is still given. Without a system it cannot be placed on
    // the globe, so the geographic box stays at zero and no UTM zone is chosen.
    EXPECT_DOUBLE_EQ(info.extent.xMin, 100);
    EXPECT_DOUBLE_EQ(info.extent.yMax, 400);
    EXPECT_EQ(info.geoExtent.xMin, 0);
    EXPECT_EQ(info.geoExtent.yMax, 0);
    EXPECT_EQ(info.utmEpsg, -1);

    // With no features to derive it from, the geometry type is given on the command line.
    const std::string empty = make("empty.shp", "{\"type\":\"FeatureCollection\",\"features\":[]}",
                                   {"-a_srs", "EPSG:4326", "-nlt", "POINT"});
    ASSERT_EQ(Reader::getInfo(wide(empty), &info), LayerPort::Success);
    EXPECT_EQ(info.featureCount, 0);
    // An empty layer reports a zero extent, and with no centre there is no zone either, although
    // the system is known.
    EXPECT_EQ(info.extent.xMax, 0);
    EXPECT_EQ(info.utmEpsg, -1);

    // The file itself is readable, so the refusal is due to the null result pointer.
    EXPECT_EQ(Reader::getInfo(wide(plain), nullptr), LayerPort::InvalidParameter);
    EXPECT_EQ(Reader::getInfo(wide(_folder.path() + "/missing.shp"), &info), LayerPort::IOFailed);
    // info was last filled by a successful call, so the failing one has to clear the flag.
    EXPECT_FALSE(info.valid);
    const std::string text = _folder.path() + "/notes.txt";
    // The file exists but no driver recognises it, which gives the same code as a missing file.
    std::ofstream(text) << "not a vector file";
    EXPECT_EQ(Reader::getInfo(wide(text), &info), LayerPort::IOFailed);
    EXPECT_FALSE(info.valid);
}

TEST_F(LayerPortFiles, ConversionsBetweenSystems)
{
    // Against GeoConvert in zone 32 north.
    const auto milan = geoConvertUtm(9.2, 45.5, "32n");
    Point3d p{9.2, 45.5, 7.0};
    // Input and output are the same point, so the conversion has to work in place. Just x and y
    // change; the height 7 must come through exactly.
    ASSERT_EQ(p.convert2D(4326, 32632, &p), LayerPort::Success);
    EXPECT_NEAR(p.x, milan.first, 0.001);
    EXPECT_NEAR(p.y, milan.second, 0.001);
    EXPECT_EQ(p.z, 7.0);

    // Values go west, east, south, north.
    const BBox2d geo{9.0, 9.4, 45.3, 45.7};
    BBox2d utm;
    ASSERT_EQ(geo.convert(4326, 32632, &utm), LayerPort::Success);
    // The smallest box of the four converted corners.
    double xMin = 1e300, xMax = -1e300, yMin = 1e300, yMax = -1e300;
    // The extremes come from different corners. Meridians converge northwards, so the largest
    // easting belongs to the south-east corner, while northing grows away from the central
    // meridian at 9 degrees, so the largest belongs to the north-east one.
    for (double lon : {9.0, 9.4})
        for (double lat : {45.3, 45.7}) {
            const auto c = geoConvertUtm(lon, lat, "32n");
            xMin = std::min(xMin, c.first);
            xMax = std::max(xMax, c.first);
            yMin = std::min(yMin, c.second);
            yMax = std::max(yMax, c.second);
        }
    EXPECT_NEAR(utm.xMin, xMin, 0.001);
    EXPECT_NEAR(utm.xMax, xMax, 0.001);
    EXPECT_NEAR(utm.yMin, yMin, 0.001);
    EXPECT_NEAR(utm.yMax, yMax, 0.001);
    // Converts into itself between equal systems, where the numbers have to survive.
    BBox2d same = geo;
    ASSERT_EQ(same.convert(4326, 4326, &same), LayerPort::Success);
    EXPECT_NEAR(same.xMax, 9.4, 1e-12);

    // Refusals leave the output as it was.
    const struct {
        int from, to;
        LayerPort::ErrorCode code;
    } refusals[] = {{0, 4326, LayerPort::InvalidEpsg}, {4326, -5, LayerPort::InvalidEpsg},
                    {4326, 999999, LayerPort::InvalidEpsg}};
    for (const auto& r : refusals) {
        // Recognisable starting values: had a refused call written its output, the 1 and the 5
        // checked below would be gone.
        BBox2d out{1, 2, 3, 4};
        EXPECT_EQ(geo.convert(r.from, r.to, &out), r.code) << r.from << " " << r.to;
        EXPECT_EQ(out.xMin, 1);
        Point3d q{5, 6, 7};
        EXPECT_EQ((Point3d{9, 45, 0}.convert2D(r.from, r.to, &q)), r.code);
        EXPECT_EQ(q.x, 5);
    }
    // Both codes are valid here, so the null output alone causes the refusal.
    EXPECT_EQ(geo.convert(4326, 32632, nullptr), LayerPort::InvalidParameter);
    EXPECT_EQ(p.convert2D(4326, 32632, nullptr), LayerPort::InvalidParameter);
}

TEST_F(LayerPortFiles, ReadingGivesEntitiesInTheWorkspaceSystem)
{
    // Four features: a multi-point of five, a multi-line of three parts, a polygon with a hole,
    // and one with a null geometry. The literal is split before the "e" of the first name, since a
    // hexadecimal escape would otherwise swallow that letter.
    const std::string geojson =
        "{\"type\":\"FeatureCollection\",\"features\":["
        "{\"type\":\"Feature\",\"properties\":{\"Name\":\"Stra\xc3\x9f" "e\",\"Color\":\"FF8000\"},"
        "\"geometry\":{\"type\":\"MultiPoint\",\"coordinates\":[[9.1,45.1],[9.2,45.2],[9.3,45.3],[9.4,45.4],"
        "[9.5,45.5]]}},"
        "{\"type\":\"Feature\",\"properties\":{\"Name\":\"lines\"},\"geometry\":{\"type\":\"MultiLineString\","
        "\"coordinates\":[[[9,45],[9.1,45]],[[9,45.1],[9.1,45.1],[9.2,45.1]],[[9,45.2],[9.1,45.2]]]}},"
        "{\"type\":\"Feature\",\"properties\":{},\"geometry\":{\"type\":\"Polygon\",\"coordinates\":["
        "[[9,45],[9.5,45],[9.5,45.5],[9,45.5],[9,45]],[[9.1,45.1],[9.2,45.1],[9.2,45.2],[9.1,45.1]]]}},"
        "{\"type\":\"Feature\",\"properties\":{\"Name\":\"none\"},\"geometry\":null}]}";
    const std::string file = make("mixed.gml", geojson, {"-a_srs", "EPSG:4326"});

    Workspace ws;
    int discarded = -1;
    // The 0 names no system for the file, which carries its own; 32632 is the one the entities are
    // converted to.
    ASSERT_EQ(Reader::readFile(wide(file), ws, 32632, 0, &discarded), LayerPort::Success);
    EXPECT_EQ(discarded, 0);
    // The workspace had no system and takes on the one of its first read.
    EXPECT_EQ(ws.getEpsg(), 32632);
    const std::vector<Entity*> points = ws.getEntities(Entity::Point);
    ASSERT_EQ(points.size(), 1u);
    ASSERT_EQ(points[0]->points.size(), 5u);
    // The third member, far from both ends of the list, shows that the order was kept.
    const auto third = geoConvertUtm(9.3, 45.3, "32n");
    EXPECT_NEAR(points[0]->points[2].x, third.first, 0.001);
    EXPECT_NEAR(points[0]->points[2].y, third.second, 0.001);
    EXPECT_EQ(points[0]->attributes.at("Name"), L"Stra\u00dfe");
    EXPECT_EQ(points[0]->attributes.at("Color"), L"FF8000");

    const std::vector<Entity*> lines = ws.getEntities(Entity::Line);
    // Each part becomes a line of its own, and the loop below checks that each has the feature's
    // fields.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1]->points.size(), 3u);
    for (const Entity* line : lines)
        EXPECT_EQ(line->attributes.at("Name"), L"lines");
    // The outer ring alone; the hole is dropped.
    const std::vector<Entity*> areas = ws.getEntities(Entity::Area);
    ASSERT_EQ(areas.size(), 1u);
    // Its edges sampled in UTM: the four corners are there, nothing of the hole.
    const auto near = [&](double lon, double lat) {
        const auto c = geoConvertUtm(lon, lat, "32n");
        for (const Point3d& q : areas[0]->points)
            if (std::hypot(q.x - c.first, q.y - c.second) < 0.01)
                return true;
        return false;
    };
    for (const auto& corner : {std::make_pair(9.0, 45.0), {9.5, 45.0}, {9.5, 45.5}, {9.0, 45.5}})
        EXPECT_TRUE(near(corner.first, corner.second)) << corner.first << " " << corner.second;
    // Both are corners of the hole and lie on no edge of the outer ring, so a match could come
    // from the hole alone.
    EXPECT_FALSE(near(9.1, 45.1));
    EXPECT_FALSE(near(9.2, 45.2));
    // 1 multi-point + 3 lines + 1 area. The feature with null geometry adds no entity and was not
    // counted as discarded either.
    EXPECT_EQ(ws.getEntities().size(), 5u);

    // A second read appends; a workspace in another system refuses.
    ASSERT_EQ(Reader::readFile(wide(file), ws, 32632, 0, &discarded), LayerPort::Success);
    EXPECT_EQ(ws.getEntities().size(), 10u);
    // The workspace is in 32632 by now, and mixing systems in one workspace is refused before
    // anything is added.
    EXPECT_EQ(Reader::readFile(wide(file), ws, 4326, 0, &discarded), LayerPort::InvalidParameter);
    EXPECT_EQ(ws.getEntities().size(), 10u);
}

// Plane comparison in degrees; heights are not looked at.
bool holds(const std::vector<Point3d>& points, const Point3d& p)
{
    for (const Point3d& q : points)
        if (std::fabs(q.x - p.x) < 1e-9 && std::fabs(q.y - p.y) < 1e-9)
            return true;
    return false;
}

// Files read in their own system (WGS 84) give what ogrinfo reads in them:
// a multi-point as one entity of its members in order, a line per part with
// every vertex of the part (ShapeBridge may add samples) and the same ends,
// a polygon's outer ring with no vertex of its holes, the fields' texts.
TEST_F(LayerPortFiles, ReadingAgreesWithOgrinfo)
{
    const std::string multiPoint =
        "{\"type\":\"Feature\",\"properties\":{\"Name\":\"Stra\xc3\x9f" "e\",\"Color\":\"FF8000\"},"
        "\"geometry\":{\"type\":\"MultiPoint\",\"coordinates\":[[9.1,45.1],[9.2,45.2],[9.3,45.3],[9.4,45.4],"
        "[9.5,45.5]]}}";
    const std::string multiLine =
        "{\"type\":\"Feature\",\"properties\":{\"Name\":\"lines\"},\"geometry\":{\"type\":\"MultiLineString\","
        "\"coordinates\":[[[9,45],[9.1,45]],[[9,45.1],[9.1,45.1],[9.2,45.1]],[[9,45.2],[9.1,45.2]]]}}";
    const std::string holed =
        "{\"type\":\"Feature\",\"properties\":{\"Name\":\"plot\"},\"geometry\":{\"type\":\"Polygon\",\"coordinates\":["
        "[[9,45],[9.5,45],[9.5,45.5],[9,45.5],[9,45]],[[9.1,45.1],[9.2,45.1],[9.2,45.2],[9.1,45.1]]]}}";
    // Joins features into one collection text, with a comma before each but the first.
    const auto collection = [](const std::vector<std::string>& features) {
        std::string text = "{\"type\":\"FeatureCollection\",\"features\":[";
        for (std::size_t i = 0; i < features.size(); ++i)
            text += (i ? "," : "") + features[i];
        return text + "]}";
    };
    // GML and KML take all kinds in one file; a shapefile holds a single geometry type, so each
    // kind gets its own.
    const struct {
        const char* name;
        std::vector<std::string> features;
    } cases[] = {
        {"all.gml", {multiPoint, multiLine, holed}},
        {"all.kml", {multiPoint, multiLine, holed}},
        {"points.shp", {multiPoint}},
        {"lines.shp", {multiLine}},
        {"areas.shp", {holed}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = make(c.name, collection(c.features), {"-a_srs", "EPSG:4326"});
        // Expectations come from the converted file and not from the GeoJSON, so whatever a format
        // changes on writing is already in them.
        const std::vector<OgrFeature> features = ogrinfoFeatures(file);
        ASSERT_EQ(features.size(), c.features.size());
        Workspace ws;
        int discarded = -1;
        ASSERT_EQ(Reader::readFile(wide(file), ws, 4326, &discarded), LayerPort::Success);
        EXPECT_EQ(discarded, 0);
        const std::vector<Entity*> entities = ws.getEntities();
        // Runs through the entities across all features, so entities have to follow the order of
        // features and of the parts within them.
        std::size_t next = 0;
        for (const OgrFeature& f : features) {
            SCOPED_TRACE(f.geometry);
            // A search and not a comparison, so that MULTIPOINT and MULTIPOLYGON count as well.
            const bool point = f.geometry.find("POINT") != std::string::npos;
            const bool area = f.geometry.find("POLYGON") != std::string::npos;
            const std::size_t count = point || area ? 1 : f.parts.size();
            for (std::size_t part = 0; part < count; ++part) {
                // Fatal, since the next line would read past the end if the reader returned too
                // few entities.
                ASSERT_LT(next, entities.size());
                const Entity& e = *entities[next++];
                const std::vector<Point3d>& expected = f.parts[part];
                EXPECT_EQ(e.type, point ? Entity::Point : area ? Entity::Area : Entity::Line);
                // Points are not sampled, so their number has to match; lines and areas may have
                // more points than vertices.
                if (point) {
                    ASSERT_EQ(e.points.size(), expected.size());
                }
                for (const Point3d& p : expected)
                    EXPECT_TRUE(holds(e.points, p)) << p.x << " " << p.y;
                if (!point && !area) {
                    // Checking the ends in place also catches a line returned in reverse, which
                    // the search above would accept.
                    EXPECT_TRUE(holds({e.points.front()}, expected.front()));
                    EXPECT_TRUE(holds({e.points.back()}, expected.back()));
                }
                // Part 0 is the outer ring and the rest are holes. The area test sits in the loop
                // condition because the further parts of a multi-line are lines in their own
                // right.
                for (std::size_t hole = 1; area && hole < f.parts.size(); ++hole)
                    for (const Point3d& p : f.parts[hole])
                        EXPECT_FALSE(holds(e.points, p)) << p.x << " " << p.y;
                for (const auto& field : f.fields) {
                    // ogrinfo's mark for a field without a value; the reader need not report such
                    // a field.
                    if (field.second == "(null)")
                        continue;
                    const auto found = e.attributes.find(field.first);
                    ASSERT_NE(found, e.attributes.end()) << field.first;
                    // Encoded back to UTF-8, since the tool's output is kept as raw bytes.
                    EXPECT_EQ(QRN::FileUtility::utf8_encode(found->second), field.second) << field.first;
                }
            }
        }
        // Catches entities beyond those the features account for.
        EXPECT_EQ(next, entities.size());
    }
}

TEST_F(LayerPortFiles, ReadingFilesWithoutSystemAndRefusals)
{
    const std::string plain = make("plain.shp", twoPoints(9.1, 45.4, 9.3, 45.6, false), {"-a_srs", "None"});
    std::remove((plain.substr(0, plain.size() - 4) + ".prj").c_str());
    Workspace ws;
    int discarded = -1;
    // The file has no system and the caller names none, so the read is refused and must leave the
    // workspace empty.
    EXPECT_EQ(Reader::readFile(wide(plain), ws, 32632, -1, &discarded), LayerPort::NotGeoreferenced);
    EXPECT_TRUE(ws.empty());
    // The file's own system given by the caller.
    ASSERT_EQ(Reader::readFile(wide(plain), ws, 32632, 4326, &discarded), LayerPort::Success);
    // Two separate point features stay two entities; only the members of one feature are joined.
    ASSERT_EQ(ws.getEntities(Entity::Point).size(), 2u);
    const auto first = geoConvertUtm(9.1, 45.4, "32n");
    EXPECT_NEAR(ws.getEntities()[0]->points[0].x, first.first, 0.001);

    Workspace untouched;
    discarded = -1;
    EXPECT_EQ(Reader::readFile(wide(plain), untouched, 0, 0, &discarded), LayerPort::InvalidEpsg);
    // Even a refusal sets the count, from -1 to 0.
    EXPECT_EQ(discarded, 0);
    // The refused read must not give the workspace a system; -1 is the state of a new one.
    EXPECT_EQ(untouched.getEpsg(), -1);
    // The workspace code is valid here, so the unknown system named for the file causes the
    // refusal. The null count pointer is accepted.
    EXPECT_EQ(Reader::readFile(wide(plain), untouched, 32632, 999999, nullptr), LayerPort::InvalidEpsg);
    EXPECT_EQ(Reader::readFile(wide(_folder.path() + "/missing.shp"), untouched, 32632, 0, nullptr),
              LayerPort::IOFailed);
    EXPECT_EQ(LayerPort::getErrorMessage(LayerPort::NotGeoreferenced), "Input file is not georeferenced");
    // This code has no text of its own and gets the general one.
    EXPECT_EQ(LayerPort::getErrorMessage(LayerPort::TransformFailed), "Unknown error");
}

}  // namespace
