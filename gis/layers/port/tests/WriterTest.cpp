// Workspaces written in each format and read back by GDAL's own tools
// (ogrinfo, ogr2ogr), PROJ's cs2cs and ezdxf's audit.
#include <LayerPort/Workspace.h>
#include <LayerPort/Writer.h>

#include <TestSupport/RunTool.h>
#include <TestSupport/TempFolder.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

namespace {

using LayerPort::Entity;
using LayerPort::ErrorCode;
using LayerPort::Point3d;
using LayerPort::Workspace;
using LayerPort::Writer;

// Writes small workspaces through Writer::writeFile and judges the results with outside tools, so
// the writer is not checked against the library's own reader. The fixture initializes the library
// once for the whole suite, while gtest builds a new fixture, and so a new _folder, for each test;
// tests can reuse file names without meeting. write() returns the result code together with all
// that was printed, because the tests treat the messages as part of the behaviour.
// layerGeometries() turns ogrinfo's summary into a map that the format tests compare.
class LayerPortWriter : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_EQ(LayerPort::initialize(L"/tmp", L"/tmp", L"/tmp", L""), 0); }

    std::string path(const std::string& name) const { return _folder.path() + "/" + name; }
    // Widens byte by byte, which is right only for ASCII; a UTF-8 name would come out as one wrong
    // character per byte.
    static std::wstring wide(const std::string& p) { return std::wstring(p.begin(), p.end()); }

    // What writing printed, and its result.
    static std::pair<ErrorCode, std::string> write(const std::string& file, const Workspace& w,
                                                   const std::string& format, bool overwrite = false)
    {
        // The capture must start before writeFile and be fetched after it, and gtest allows only
        // one stdout capture at a time. Several tests compare the whole text, so one more line
        // printed on the way makes them fail.
        testing::internal::CaptureStdout();
        const ErrorCode code = Writer::writeFile(wide(file), w, format, overwrite);
        return {code, testing::internal::GetCapturedStdout()};
    }

    // ogrinfo's summary of every layer: name to its geometry line.
    static std::map<std::string, std::string> layerGeometries(const std::string& file)
    {
        // "Layer name: " is 12 characters and "Geometry: " is 10, hence the two substr offsets. A
        // geometry line belongs to the last layer name seen. Layers of the same name fall into one
        // entry, so the map's size counts distinct names.
        std::map<std::string, std::string> layers;
        std::istringstream out(TestSupport::RunTool({"ogrinfo", "-ro", "-al", "-so", file}).out);
        std::string line, current;
        while (std::getline(out, line)) {
            if (line.rfind("Layer name: ", 0) == 0)
                current = line.substr(12);
            else if (line.rfind("Geometry: ", 0) == 0)
                layers[current] = line.substr(10);
        }
        return layers;
    }

    TestSupport::TempFolder _folder;
};

Entity* add(Workspace& w, Entity::Type type, std::vector<Point3d> points,
            std::map<std::string, std::wstring> attributes = {})
{
    // Nothing is checked about the points here, which lets sample() build entities that the writer
    // has to leave out.
    Entity* e = w.addEntity(type);
    e->points = std::move(points);
    e->attributes = std::move(attributes);
    return e;
}

// One of each kind in WGS 84, with what must be left out: a one-point line
// and an area whose corners lie on one line.
Workspace sample(bool withMultiPoint)
{
    Workspace w;
    // EXPECT rather than ASSERT, because gtest's ASSERT macros need a function returning void.
    EXPECT_EQ(w.setEpsg(4326), LayerPort::Success);
    // The name mixes characters of two and three bytes in UTF-8. Only this entity has "kind", so
    // the layer's fields must be gathered from all its entities, not just from one that lacks it.
    add(w, Entity::Point, {{9.2, 45.5, 120.5}}, {{"name", L"Caf\u00e9 \u6771"}, {"kind", L"valve"}});
    if (withMultiPoint)
        add(w, Entity::Point, {{9.21, 45.5, 1}, {9.22, 45.5, 2}, {9.23, 45.5, 3}}, {{"name", L"three"}});
    add(w, Entity::Line, {{9.2, 45.5, 10}, {9.3, 45.6, 20}, {9.4, 45.6, 30}}, {{"name", L"pipe"}});
    add(w, Entity::Line, {{9.2, 45.5, 10}});
    // The last corner repeats the first: a triangle.
    add(w, Entity::Area, {{9.0, 45.0, 5}, {9.1, 45.0, 6}, {9.1, 45.1, 7}, {9.0, 45.0, 5}}, {{"name", L"plot"}});
    // All three corners have latitude 45.0, so the ring encloses no area.
    add(w, Entity::Area, {{9.0, 45.0, 5}, {9.1, 45.0, 5}, {9.2, 45.0, 5}});
    return w;
}

TEST_F(LayerPortWriter, EachFormatHoldsTheThreeLayersIn3D)
{
    const struct {
        const char* name;
        std::string format;
        bool multiPoint;
        std::map<std::string, std::string> layers;
    } rows[] = {
        {"single", Writer::FmtShapefile, false,
         {{"points", "3D Point"}, {"lines", "3D Line String"}, {"areas", "3D Polygon"}}},
        // The shapefile driver takes one kind per layer: all points become multi-points.
        {"mixed", Writer::FmtShapefile, true,
         {{"points", "3D Multi Point"}, {"lines", "3D Line String"}, {"areas", "3D Polygon"}}},
        {"mixed.gml", Writer::FmtGML, true,
         {{"points", "Unknown (any)"}, {"lines", "Unknown (any)"}, {"areas", "Unknown (any)"}}},
        {"mixed.kml", Writer::FmtKML, true, {{"points", "Unknown (any)"}, {"lines", "Unknown (any)"},
                                             {"areas", "Unknown (any)"}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto [code, printed] = write(path(row.name), sample(row.multiPoint), row.format);
        EXPECT_EQ(code, LayerPort::Success);
        // Compared whole: the flat area is reported once, and the one-point line is dropped
        // without a message.
        EXPECT_EQ(printed, "LayerPort: Area skipped: its points do not make a polygon\n");
        const auto layers = layerGeometries(path(row.name));
        for (const auto& [layer, geometry] : row.layers) {
            // ASSERT stops here if the layer is missing, since at() below would throw.
            ASSERT_EQ(layers.count(layer), 1u) << layer;
            // Geometry kinds are compared for shapefiles only; for GML and KML the rows check just
            // the layer names.
            if (row.format == Writer::FmtShapefile)
                EXPECT_EQ(layers.at(layer), geometry) << layer;
        }
        EXPECT_EQ(layers.size(), 3u);
    }

    // Text fields, the system, and each feature with its own values.
    const std::string info =
        TestSupport::RunTool({"ogrinfo", "-ro", "-al", path("mixed") + "/points.shp"}).out;
    EXPECT_NE(info.find("name: String"), std::string::npos) << info;
    EXPECT_NE(info.find("kind: String"), std::string::npos);
    EXPECT_NE(info.find("GEOGCRS[\"WGS 84\""), std::string::npos);
    EXPECT_NE(info.find("name (String) = Caf\xc3\xa9 \xe6\x9d\xb1"), std::string::npos) << "UTF-8";
    // This point was added alone, yet comes back as a multi-point of one member because it shares
    // its layer with the three-point entity.
    EXPECT_NE(info.find("MULTIPOINT Z ((9.2 45.5 120.5))"), std::string::npos);
    EXPECT_NE(info.find("MULTIPOINT Z ((9.21 45.5 1),(9.22 45.5 2),(9.23 45.5 3))"), std::string::npos);
    const std::string areas = TestSupport::RunTool({"ogrinfo", "-ro", "-al", path("mixed") + "/areas.shp"}).out;
    EXPECT_NE(areas.find("Feature Count: 1"), std::string::npos);
    // Shapefile outer rings run clockwise. The corners were given counterclockwise with heights 5,
    // 6, 7, so they return as 5, 7, 6, 5, each height still with its own corner.
    EXPECT_NE(areas.find("POLYGON Z ((9 45 5,9.1 45.1 7,9.1 45.0 6,9 45 5))"), std::string::npos) << areas;
    const std::string gml = TestSupport::RunTool({"ogrinfo", "-ro", "-al", path("mixed.gml")}).out;
    EXPECT_NE(gml.find("name (String) = pipe"), std::string::npos) << gml;
    EXPECT_NE(gml.find("LINESTRING Z (9.2 45.5 10,9.3 45.6 20,9.4 45.6 30)"), std::string::npos) << gml;
}

TEST_F(LayerPortWriter, KmlIsReprojectedToLongitudeAndLatitude)
{
    Workspace utm;
    ASSERT_EQ(utm.setEpsg(32632), LayerPort::Success);
    // Zone 32 has its central meridian at 9 degrees east and a false easting of 500000, so this
    // point lies 15 km east of it, near 9.19 east and 45.51 north.
    add(utm, Entity::Point, {{515000.0, 5040000.0, 42.0}}, {{"name", L"valve"}});
    ASSERT_EQ(write(path("utm.kml"), utm, Writer::FmtKML).first, LayerPort::Success);
    const std::string json =
        TestSupport::RunTool({"ogr2ogr", "-f", "GeoJSON", "/vsistdout/", path("utm.kml"), "points"}).out;
    std::smatch m;
    ASSERT_TRUE(std::regex_search(json, m, std::regex(R"("coordinates": \[ ([-0-9.e]+), ([-0-9.e]+), ([-0-9.e]+) \])")))
        << json;
    // The "%.9f" format makes cs2cs print decimal degrees, with digits to spare for the 1e-7
    // tolerance below.
    std::istringstream expected(
        TestSupport::RunTool({"cs2cs", "-f", "%.9f", "EPSG:32632", "EPSG:4326"}, "515000 5040000\n").out);
    double lat = 0, lon = 0;
    // EPSG:4326 puts latitude first, while GeoJSON puts longitude first; so m[1] is compared with
    // lon and m[2] with lat.
    expected >> lat >> lon;
    EXPECT_NEAR(std::stod(m[1]), lon, 1e-7);
    EXPECT_NEAR(std::stod(m[2]), lat, 1e-7);
    EXPECT_NEAR(std::stod(m[3]), 42.0, 1e-9);

    // Without a code KML is refused; the other formats go without a system.
    Workspace plain;
    add(plain, Entity::Line, {{0, 0, 0}, {10, 10, 1}});
    EXPECT_EQ(write(path("plain.kml"), plain, Writer::FmtKML),
              std::make_pair(LayerPort::InvalidParameter,
                             std::string("LayerPort: Missing EPSG code (required for KML export)\n")));
    // The refusal must come without leaving a file behind.
    EXPECT_FALSE(std::filesystem::exists(path("plain.kml")));
    for (const std::string& format : {Writer::FmtGML, Writer::FmtDXF, Writer::FmtShapefile})
        EXPECT_EQ(write(path("plain " + format), plain, format).first, LayerPort::Success) << format;
}

TEST_F(LayerPortWriter, DxfHoldsEveryEntityInOneLayerAndPassesAnAudit)
{
    const std::string file = path("targets.dxf");
    ASSERT_EQ(write(file, sample(true), Writer::FmtDXF).first, LayerPort::Success);
    const auto layers = layerGeometries(file);
    ASSERT_EQ(layers.size(), 1u);
    // One single point, three from the multi-point, one line and one area make 6; the two unusable
    // entities add nothing.
    const std::string info = TestSupport::RunTool({"ogrinfo", "-ro", "-al", "-so", file}).out;
    // The multi-point's three points are three features.
    EXPECT_NE(info.find("Feature Count: 6"), std::string::npos) << info;
    const TestSupport::ToolResult audit = TestSupport::RunTool(
        {"/usr/bin/python3", "-c",
         "import ezdxf, sys\ndoc = ezdxf.readfile(sys.argv[1])\n"
         "print(len(doc.audit().errors), sorted(e.dxftype() for e in doc.modelspace()))",
         file});
    EXPECT_EQ(audit.status, 0);
    // The types are sorted in the script, so the order of entities in the file does not matter.
    // The area arrives as a HATCH and the line as a POLYLINE.
    EXPECT_EQ(audit.out, "0 ['HATCH', 'POINT', 'POINT', 'POINT', 'POINT', 'POLYLINE']\n");
}

TEST_F(LayerPortWriter, ExistingTargetsAreReplacedOnlyWhenSafe)
{
    Workspace one;
    ASSERT_EQ(one.setEpsg(4326), LayerPort::Success);
    add(one, Entity::Point, {{9, 45, 1}});
    // The copy must be independent: adding to two may not change one, which is later expected to
    // write a single feature.
    Workspace two(one);
    add(two, Entity::Point, {{9.1, 45, 1}});

    // A file: refused without overwrite, replaced with it.
    const std::string file = path("old.gml");
    std::ofstream(file) << "old";
    EXPECT_EQ(write(file, one, Writer::FmtGML),
              std::make_pair(LayerPort::IOFailed, "LayerPort: writeFile: " + file + " already esists\n"));
    // The refused write must not have touched the content.
    EXPECT_EQ(TestSupport::RunTool({"cat", file}).out, "old");
    EXPECT_EQ(write(file, one, Writer::FmtGML, true).first, LayerPort::Success);
    EXPECT_NE(TestSupport::RunTool({"cat", file}).out.find("<gml:"), std::string::npos);

    // A failed save keeps the old file, and leaves nothing beside it.
    const auto [failed, printed] = write(file, two, "No Such Driver", true);
    EXPECT_EQ(failed, LayerPort::IOFailed);
    // Searched for rather than compared whole, so other output may stand around the message.
    EXPECT_NE(printed.find("LayerPort: Error writing to " + file + "\n"), std::string::npos) << printed;
    EXPECT_NE(TestSupport::RunTool({"cat", file}).out.find("<gml:"), std::string::npos);

    // A shapefile folder of an earlier export is replaced.
    const std::string folder = path("export");
    ASSERT_EQ(write(folder, two, Writer::FmtShapefile).first, LayerPort::Success);
    ASSERT_EQ(write(folder + "/", one, Writer::FmtShapefile, true).first, LayerPort::Success);
    // The folder first held two points. A count of 1 shows that the second export replaced them
    // instead of adding to them, and that a trailing slash on the target is accepted.
    EXPECT_NE(TestSupport::RunTool({"ogrinfo", "-ro", "-so", "-al", folder}).out.find("Feature Count: 1"),
              std::string::npos);

    // A folder holding anything else is not emptied.
    const std::string foreign = path("documents");
    std::filesystem::create_directory(foreign);
    std::ofstream(foreign + "/notes.txt") << "keep";
    // Overwrite is on here, and the refusal still has to come, with notes.txt left in place.
    EXPECT_EQ(write(foreign, one, Writer::FmtShapefile, true),
              std::make_pair(LayerPort::IOFailed, "LayerPort: writeFile: error trying to delete " + foreign + "\n"));
    EXPECT_TRUE(std::filesystem::exists(foreign + "/notes.txt"));

    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(_folder.path()))
        names.push_back(entry.path().filename().string());
    // directory_iterator gives no fixed order, so the names are sorted before comparing.
    std::sort(names.begin(), names.end());
    // The exact list catches any temporary file left by the writes above, including the failed
    // one. old.xsd is the schema GDAL puts beside the GML file.
    EXPECT_EQ(names, (std::vector<std::string>{"documents", "export", "old.gml", "old.xsd"}));
}

TEST_F(LayerPortWriter, SixteenBitPathsJoinSurrogatePairs)
{
    Workspace w;
    add(w, Entity::Point, {{1, 2, 3}});
    // U+1F6A7 is the pair D83D DEA7 in UTF-16 and the four bytes F0 9F 9A A7 in UTF-8. Converting
    // each half by itself would give other bytes, and the file would not be found under the
    // expected name.
    const std::u16string name = u"/pipes-\U0001F6A7.gml";
    std::u16string full(_folder.path().begin(), _folder.path().end());
    full += name;
    EXPECT_EQ(Writer::writeFile(full, w, Writer::FmtGML, false), LayerPort::Success);
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::u8path(_folder.path() + "/pipes-\xF0\x9F\x9A\xA7.gml")));
}

}  // namespace
