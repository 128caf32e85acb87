/*
 * Opens small files written by ogr2ogr through CreateFromFile and checks the query text,
 * geometries, bounds and error codes that their sources give. Expected values come either from
 * ogrinfo, run with the same query on the same file, or from counts worked out from the generated
 * rows. Tests on the field of 60 shapes share a fixture; the others write their own files into a
 * temporary folder. Sources arrive as raw pointers in an array and are released through
 * DestroyVectorSource, which the descriptor count in the file-kind test depends on.
 */
#include <FeatureBase/DbConnection.h>
#include <FeatureBase/VectorSource.h>

#include "VectorFixtures.h"

#include <Mercaton/Projection.h>
#include <ogr_geometry.h>

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <regex>
#include <sstream>

using vectortest::MakeVectorFile;
using vectortest::OpenDescriptors;

namespace {

// 60 small squares over a 100 x 100 field, kind 1, 2 or 3, in UTM 32N.
std::string squaresCsv()
{
    std::string csv = "WKT,kind,name\n";
    // The fixed seed gives the same field in every run of one build. Corners start at 95 at most
    // and extend by 4, so no shape leaves the 100 x 100 field.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> at(0, 95);
    for (int i = 0; i < 60; ++i) {
        const double x = 500000 + at(random), y = 5000000 + at(random);
        // Three corners make up the ring, (x, y), (x + 4, y) and (x + 4, y + 4), and the first is
        // repeated to close it. Kinds cycle through 1, 2, 3, giving 20 rows of each; the row with
        // O'Brien, i = 3, has kind 1.
        csv += "\"POLYGON((" + std::to_string(x) + " " + std::to_string(y) + "," + std::to_string(x + 4) + " " +
               std::to_string(y) + "," + std::to_string(x + 4) + " " + std::to_string(y + 4) + "," +
               std::to_string(x) + " " + std::to_string(y) + "))\"," + std::to_string(i % 3 + 1) + (i == 3 ? ",O'Brien\n" : ",plain\n");
    }
    return csv;
}

// Stays at zero and the default rectangle when the tool's output has no matching line.
struct OgrInfo {
    int count = 0;
    GeoRect extent;
};

// ogrinfo's own reading of a query on the file.
OgrInfo ogrinfoOf(const std::string& file, const std::string& query, const GeoRect* spat)
{
    std::vector<std::string> args = {"ogrinfo", "-ro", "-al", "-sql", query};
    if (spat) {
        args.push_back("-spat");
        for (double v : {spat->x0, spat->y0, spat->x1, spat->y1}) {
            std::ostringstream number;
            // 17 digits carry a double over unchanged; the default 6 would turn 500012.3 into
            // 500012.
            number.precision(17);
            number << v;
            args.push_back(number.str());
        }
    }
    args.push_back(file);
    const std::string out = TestSupport::RunTool(args).out;
    OgrInfo info;
    std::smatch m;
    if (std::regex_search(out, m, std::regex("Feature Count: (\\d+)")))
        info.count = std::stoi(m[1]);
    if (std::regex_search(out, m, std::regex("Extent: \\(([-0-9.e]+), ([-0-9.e]+)\\) - \\(([-0-9.e]+), ([-0-9.e]+)\\)")))
        info.extent = GeoRect(std::stod(m[1]), std::stod(m[2]), std::stod(m[3]), std::stod(m[4]));
    return info;
}

// Writes and opens the file anew for each test, so filters and bounds set by one never reach
// another. sources holds the pointers that must be destroyed; source is a shorthand for its first.
class SquaresFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        path = folder.path() + "/squares.shp";
        ASSERT_TRUE(MakeVectorFile(folder.path(), "squares.shp", "ESRI Shapefile", squaresCsv(), "EPSG:32632",
                                   {"-nlt", "POLYGON"}));
        ASSERT_EQ(UCreateUtils::CreateFromFile(path.c_str(), sources), vgs::eNoError);
        ASSERT_EQ(sources.size(), 1u);
        source = sources[0];
    }
    // Also runs when an assertion in SetUp fails, where sources may still be empty and the loop
    // does nothing.
    void TearDown() override
    {
        for (std::size_t i = 0; i < sources.size(); ++i)
            UCreateUtils::DestroyVectorSource(sources[i]);
    }

    TestSupport::TempFolder folder;
    std::string path;
    CVectorSourceArray sources;
    CVectorSource* source = nullptr;
};

}  // namespace

TEST_F(SquaresFile, GeometriesAndBoundsAgreeWithOgrinfo)
{
    EXPECT_EQ(source->GetTableName(), "squares");
    ASSERT_NE(source->GetProjection(), nullptr);
    // No filter, one empty, one real and two that complement each other: the last pair again
    // covers every row, yet as a union of two selects.
    const std::vector<std::vector<const char*>> filterSets = {{}, {""}, {"kind = 1"}, {"kind = 1", "kind <> 1"}};
    std::mt19937 random(11);
    // Reaches 10 past the field on each side, so rectangles may cut its edge.
    std::uniform_real_distribution<double> at(-10, 110);
    for (const auto& filters : filterSets) {
        source->SetFilterStrings(filters);
        for (int round = 0; round < 8; ++round) {
            double xa = 500000 + at(random), xb = 500000 + at(random);
            double ya = 5000000 + at(random), yb = 5000000 + at(random);
            const GeoRect rect(std::min(xa, xb), std::min(ya, yb), std::max(xa, xb), std::max(ya, yb));
            vgs::CGeometryArray out;
            ASSERT_EQ(source->GetGeometries(rect, out), vgs::eNoError) << source->GetLastErrorMsg();
            std::string query;
            // The caller owns the returned polygon. A file source gives one for a rectangle, where
            // a PostGIS source returns null and writes the box into the SQL; ogrinfo gets the same
            // rectangle through -spat.
            std::unique_ptr<OGRPolygon> polygon(source->BuildQuery(&rect, query));
            ASSERT_NE(polygon, nullptr);
            const OgrInfo info = ogrinfoOf(path, query, &rect);
            EXPECT_EQ(static_cast<int>(out.size()), info.count) << query;
            for (unsigned i = 0; i < out.size(); ++i) {
                EXPECT_EQ(out[i]->GetType(), vgs::eGeomPolygon);
                if (filters.size() > 1 && out[i]->GetFilterIdx() != 0) {
                    EXPECT_EQ(out[i]->GetFilterIdx(), 1);
                }
            }
        }
        GeoRect bounds;
        ASSERT_EQ(source->GetBounds(bounds), vgs::eNoError) << source->GetLastErrorMsg();
        std::string query;
        source->BuildQuery(nullptr, query);
        const OgrInfo info = ogrinfoOf(path, query, nullptr);
        // ogrinfo prints extents with six decimals, hence a tolerance rather than equality.
        EXPECT_NEAR(bounds.x0, info.extent.x0, 1e-6) << query;
        EXPECT_NEAR(bounds.y0, info.extent.y0, 1e-6);
        EXPECT_NEAR(bounds.x1, info.extent.x1, 1e-6);
        EXPECT_NEAR(bounds.y1, info.extent.y1, 1e-6);
    }
}

TEST_F(SquaresFile, FilterIndexAndMaxBounds)
{
    const GeoRect all(499000, 4999000, 501000, 5001000);
    source->SetFilterStrings({"kind = 1", "kind = 2"});
    vgs::CGeometryArray out;
    ASSERT_EQ(source->GetGeometries(all, out), vgs::eNoError) << source->GetLastErrorMsg();
    int ones = 0;
    // The indexes are 0 or 1, so their sum counts the geometries of the second filter: 20 of kind
    // 1 add 0 and 20 of kind 2 add 1 each.
    for (unsigned i = 0; i < out.size(); ++i)
        ones += out[i]->GetFilterIdx();
    EXPECT_EQ(out.size(), 40u);
    EXPECT_EQ(ones, 20);

    // A rectangle outside the maximum bounds: nothing, no query.
    const GeoRect limits(0, 0, 10, 10);
    source->SetMaxBounds(&limits);
    // out still holds the 40 geometries from above, so the size of 0 also shows that the call
    // empties the array.
    EXPECT_EQ(source->GetGeometries(all, out), vgs::eNoError);
    EXPECT_EQ(out.size(), 0u);
    source->SetMaxBounds(nullptr);
}

TEST_F(SquaresFile, RefusedFiltersRunNoQuery)
{
    // In turn: a second statement, a line comment, a block comment, an unclosed quote, an unclosed
    // bracket and a closing bracket with no partner. An unmatched bracket would otherwise break
    // the pair that the built query puts round a filter.
    const char* refused[] = {"kind = 1; DROP TABLE squares", "kind = 1 -- rest", "kind = 1 /* x */",
                             "kind = 'open", "(kind = 1", "kind = 1)"};
    for (const char* filter : refused) {
        source->SetFilterString(filter);
        vgs::CGeometryArray out;
        EXPECT_EQ(source->GetGeometries(GeoRect(499000, 4999000, 501000, 5001000), out), vgs::eFilterSyntaxError)
            << filter;
        EXPECT_NE(source->GetLastErrorMsg().find("not a single condition"), std::string::npos);
        GeoRect bounds;
        EXPECT_EQ(source->GetBounds(bounds), vgs::eFilterSyntaxError);
    }
    // Quoted text is not looked into.
    source->SetFilterString("kind = 1 OR 'a;--/*(' = 'b'");
    vgs::CGeometryArray out;
    EXPECT_EQ(source->GetGeometries(GeoRect(499000, 4999000, 501000, 5001000), out), vgs::eNoError)
        << source->GetLastErrorMsg();
    // The comparison of the two quoted texts is false, so just the 20 rows of kind 1 remain.
    EXPECT_EQ(out.size(), 20u);
}

TEST_F(SquaresFile, QueryTexts)
{
    // templ and binding feed the additional filter; templateResult and bindResult are the results
    // of setting each. message is the last error text after both calls, empty when neither
    // complains.
    struct Case {
        const char* name;
        std::vector<const char*> filters;
        const char* templ;
        std::map<std::string, std::string> binding;
        vgs::EError templateResult;
        vgs::EError bindResult;
        const char* query;
        const char* message;
    };
    // A template takes part only when it parses and its identifiers have values; otherwise the
    // query text shows the filters alone. The O'Brien case shows a bound value becoming a quoted
    // literal with its quote doubled: 'O''Brien'.
    const Case cases[] = {
        {"no filter", {}, nullptr, {}, vgs::eNoError, vgs::eNoError, "SELECT \"_ogr_geometry_\" FROM \"squares\"", ""},
        {"one empty filter", {""}, nullptr, {}, vgs::eNoError, vgs::eNoError,
         "SELECT \"_ogr_geometry_\" FROM \"squares\"", ""},
        {"two filters", {"kind = 1", "kind = 2"}, nullptr, {}, vgs::eNoError, vgs::eNoError,
         "(SELECT \"_ogr_geometry_\", 0 AS filterIdx FROM \"squares\" WHERE (kind = 1)) UNION ALL "
         "(SELECT \"_ogr_geometry_\", 1 AS filterIdx FROM \"squares\" WHERE (kind = 2))",
         ""},
        {"template without delimiter", {"kind = 1"}, "AND kind < 3", {}, vgs::eNoError, vgs::eNoError,
         "SELECT \"_ogr_geometry_\" FROM \"squares\" WHERE (kind = 1 AND kind < 3)", ""},
        {"bound value with a quote", {"kind = 1"}, "AND name = $$n$$", {{"n", "O'Brien"}}, vgs::eNoError,
         vgs::eNoError, "SELECT \"_ogr_geometry_\" FROM \"squares\" WHERE (kind = 1 AND name = 'O''Brien')", ""},
        {"missing binding", {"kind = 1"}, "AND name = $$n$$", {{"m", "x"}}, vgs::eNoError, vgs::eMissingParameter,
         "SELECT \"_ogr_geometry_\" FROM \"squares\" WHERE (kind = 1)",
         "Additional filter string warning: value for identifier \"n\" not specified"},
        {"one delimiter", {}, "AND name = $$n", {}, vgs::eFilterSyntaxError, vgs::eFilterSyntaxError,
         "SELECT \"_ogr_geometry_\" FROM \"squares\"",
         "Additional filter string error: No matching token delimiter \"$$\""},
        {"blank in identifier", {}, "AND name = $$a b$$", {}, vgs::eFilterSyntaxError, vgs::eFilterSyntaxError,
         "SELECT \"_ogr_geometry_\" FROM \"squares\"",
         "Additional filter string error: white spaces not allowed inside identifier \"a b\""},
        {"empty identifier", {}, "AND name = $$$$", {}, vgs::eFilterSyntaxError, vgs::eFilterSyntaxError,
         "SELECT \"_ogr_geometry_\" FROM \"squares\"", "Additional filter string error: empty identifier not allowed"},
        {"template literal with a statement", {}, "AND 1 = 1; DELETE FROM x", {}, vgs::eFilterSyntaxError,
         vgs::eFilterSyntaxError, "SELECT \"_ogr_geometry_\" FROM \"squares\"",
         "Additional filter string error: not a single condition (\";\" outside quotes)"},
    };
    for (const Case& c : cases) {
        CVectorSourceArray fresh;
        ASSERT_EQ(UCreateUtils::CreateFromFile(path.c_str(), fresh), vgs::eNoError);
        // A fresh source per case keeps filters and messages from carrying over; the deleter
        // releases it even when an assertion leaves the test.
        std::unique_ptr<CVectorSource, void (*)(CVectorSource*)> s(fresh[0], &UCreateUtils::DestroyVectorSource);
        s->SetFilterStrings(c.filters);
        EXPECT_EQ(s->SetAdditionalFilterString(c.templ), c.templateResult) << c.name;
        // Binding after a refused template reports the same syntax error again, so the last
        // message still concerns the template.
        EXPECT_EQ(s->SetAdditionalFilterBinding(&c.binding), c.bindResult) << c.name;
        EXPECT_EQ(s->GetLastErrorMsg(), c.message) << c.name;
        std::string query;
        s->BuildQuery(nullptr, query);
        EXPECT_EQ(query, c.query) << c.name;
        vgs::CGeometryArray out;
        // A refused template blocks the read, but a missing binding is just a warning: the read
        // goes ahead with kind = 1 alone.
        const vgs::EError expected = c.templateResult == vgs::eFilterSyntaxError ? vgs::eFilterSyntaxError
                                                                                 : vgs::eNoError;
        EXPECT_EQ(s->GetGeometries(GeoRect(499000, 4999000, 501000, 5001000), out), expected)
            << c.name << ": " << s->GetLastErrorMsg();
    }
}

TEST(VectorSource, QuotedTableNameAndProjectionText)
{
    TestSupport::TempFolder folder;
    // The quote in the file name becomes part of the layer name, which has to be escaped inside
    // the quoted SQL identifier. OGR SQL takes a backslash for that, unlike the doubled quote in a
    // text literal.
    ASSERT_TRUE(MakeVectorFile(folder.path(), "a\"b.shp", "ESRI Shapefile", "WKT,kind\n\"POINT(1 2)\",1\n", ""));
    CVectorSourceArray sources;
    ASSERT_EQ(UCreateUtils::CreateFromFile((folder.path() + "/a\"b.shp").c_str(), sources), vgs::eNoError);
    CVectorSource* s = sources[0];
    std::string query;
    s->BuildQuery(nullptr, query);
    EXPECT_EQ(query, "SELECT \"_ogr_geometry_\" FROM \"a\\\"b\"");
    vgs::CGeometryArray out;
    EXPECT_EQ(s->GetGeometries(GeoRect(0, 0, 10, 10), out), vgs::eNoError) << s->GetLastErrorMsg();
    ASSERT_EQ(out.size(), 1u);
    ASSERT_EQ(out[0]->GetType(), vgs::eGeomPoint);
    EXPECT_EQ(static_cast<vgs::CPoint*>(out[0])->GetPoint().y, 2);
    EXPECT_EQ(s->GetProjection(), nullptr);

    // The authority prefix may be missing or in small letters; all three forms give the same SRID.
    for (const char* text : {"EPSG:32632", "32632", "epsg:32632"}) {
        s->SetProjection(text);
        EXPECT_EQ(s->GetSrid(), 32632) << text;
        EXPECT_NE(s->GetProjection(), nullptr);
    }
    // An unknown code does not keep the former projection: the SRID falls back to -1 and the
    // projection to null.
    s->SetProjection("epsg:999999");
    EXPECT_EQ(s->GetSrid(), -1);
    EXPECT_EQ(s->GetProjection(), nullptr);
    s->SetProjection(static_cast<const char*>(nullptr));
    EXPECT_EQ(s->GetProjection(), nullptr);
    // An index outside the filters gives null; with none set, 0 is outside as well.
    EXPECT_EQ(s->GetFilterString(-1), nullptr);
    EXPECT_EQ(s->GetFilterString(0), nullptr);
    UCreateUtils::DestroyVectorSource(s);
}

TEST(VectorSource, CreateFromFileKinds)
{
    TestSupport::TempFolder folder;
    const std::string f = folder.path();
    // ogr2ogr writes the extension in small letters: renamed to capitals after.
    ASSERT_TRUE(MakeVectorFile(f, "roads.shp", "ESRI Shapefile", "WKT,kind\n\"LINESTRING(0 0,1 1)\",1\n", ""));
    std::filesystem::rename(f + "/roads.shp", f + "/roads.SHP");
    ASSERT_TRUE(MakeVectorFile(f, "lines.dxf", "DXF", "WKT,kind\n\"LINESTRING(0 0,10 10)\",1\n", ""));
    ASSERT_TRUE(MakeVectorFile(f, "roads.dat", "ESRI Shapefile", "WKT,kind\n\"POINT(0 0)\",1\n", ""));
    vectortest::WriteText(f + "/a.csv", "WKT,name\n\"POINT(9 45)\",a\n");
    vectortest::WriteText(f + "/b.csv", "WKT,name\n\"LINESTRING(9 45,10 46)\",b\n");
    std::filesystem::create_directory(f + "/two");
    std::filesystem::copy_file(f + "/a.csv", f + "/two/a.csv");
    std::filesystem::copy_file(f + "/b.csv", f + "/two/b.csv");
    // OGR opens a folder of CSV files as one dataset with a layer per file, so the KML gets the
    // layers a and b, both in EPSG:4326.
    ASSERT_EQ(TestSupport::RunTool({"ogr2ogr", "-q", "-f", "KML", f + "/two.kml", f + "/two", "-oo",
                                "GEOM_POSSIBLE_NAMES=WKT", "-a_srs", "EPSG:4326"})
                  .status,
              0);
    // Two layers in two systems (a VRT that OGR opens whatever its name).
    vectortest::WriteText(f + "/mixed.kml",
                          "<OGRVRTDataSource>"
                          "<OGRVRTLayer name='a'><SrcDataSource>" + f + "/a.csv</SrcDataSource>"
                          "<GeometryField encoding='WKT' field='WKT'/><LayerSRS>EPSG:4326</LayerSRS></OGRVRTLayer>"
                          "<OGRVRTLayer name='b'><SrcDataSource>" + f + "/b.csv</SrcDataSource>"
                          "<GeometryField encoding='WKT' field='WKT'/><LayerSRS>EPSG:32632</LayerSRS></OGRVRTLayer>"
                          "</OGRVRTDataSource>");
    // Well-formed but without a layer, which gives a different error than a file that can't be
    // opened.
    vectortest::WriteText(f + "/empty.kml", "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n"
                                            "<kml xmlns=\"http://www.opengis.net/kml/2.2\"><Document></Document></kml>\n");

    // tables lists the expected table names in order, one per source; it is empty where opening
    // fails.
    struct Case {
        const char* file;
        vgs::EError result;
        std::vector<std::string> tables;
    };
    const Case cases[] = {
        {"roads.SHP", vgs::eNoError, {"roads"}},
        {"lines.dxf", vgs::eNoError, {"entities"}},
        {"roads.dat", vgs::eLayerNotFound, {}},  // opened as a shapefile: its layer is "roads.dat"'s own
        {"two.kml", vgs::eNoError, {"a", "b"}},
        {"mixed.kml", vgs::eIncompatibleLayers, {}},
        {"empty.kml", vgs::eSourceNotFound, {}},
        {"missing.shp", vgs::eConnectionFailed, {}},
    };
    // Two passes: the first also opens what OGR and PROJ keep for the
    // process; the second must leave no more open than the first.
    int descriptors = 0;
    for (int pass = 0; pass < 2; ++pass) {
    if (pass == 1)
        descriptors = OpenDescriptors();
    for (const Case& c : cases) {
        CVectorSourceArray array;
        CVectorSource* earlier = nullptr;
        // For a failing case the array already holds a source, so the checks show that a failure
        // adds nothing and leaves the earlier entry in place.
        if (c.result != vgs::eNoError) {
            ASSERT_EQ(UCreateUtils::CreateFromFile((f + "/roads.SHP").c_str(), array), vgs::eNoError);
            earlier = array[0];
        }
        EXPECT_EQ(UCreateUtils::CreateFromFile((f + "/" + c.file).c_str(), array), c.result) << c.file;
        const std::size_t first = earlier ? 1 : 0;
        ASSERT_EQ(array.size(), first + c.tables.size()) << c.file;
        if (earlier)
            EXPECT_EQ(array[0], earlier);
        for (std::size_t i = 0; i < c.tables.size(); ++i)
            EXPECT_EQ(array[first + i]->GetTableName(), c.tables[i]) << c.file;
        for (std::size_t i = 0; i < array.size(); ++i)
            UCreateUtils::DestroyVectorSource(array[i]);
    }
    }
    // Every connection went with its last source: nothing stays open.
    EXPECT_EQ(OpenDescriptors(), descriptors);
}

TEST(VectorSource, OnlyGeometriesOfTheModelAreKept)
{
    // A CSV, opened the Shapefile way by its extension; OGR reads its WKT column.
    TestSupport::TempFolder folder;
    const std::string path = folder.path() + "/items.csv";
    // Five rows go in and three come out: the collection and the row without geometry are dropped,
    // and the others keep their order.
    vectortest::WriteText(path, "WKT,kind\n"
                                "\"POINT(1 2 3)\",1\n"
                                "\"GEOMETRYCOLLECTION(POINT(1 1))\",1\n"
                                ",1\n"
                                "\"MULTILINESTRING((0 0,1 1),(2 2,3 5))\",1\n"
                                "\"POLYGON((0 0,4 0,4 4,0 0),(1 1,2 1,2 2,1 1))\",1\n");
    CVectorSourceArray sources;
    ASSERT_EQ(UCreateUtils::CreateFromFile(path.c_str(), sources), vgs::eNoError);
    vgs::CGeometryArray out;
    ASSERT_EQ(sources[0]->GetGeometries(GeoRect(-10, -10, 10, 10), out), vgs::eNoError)
        << sources[0]->GetLastErrorMsg();
    ASSERT_EQ(out.size(), 3u);
    auto* point = dynamic_cast<vgs::CPoint*>(out[0]);
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(point->GetPoint().z, 3);
    auto* lines = dynamic_cast<vgs::CMultiLine*>(out[1]);
    ASSERT_NE(lines, nullptr);
    EXPECT_EQ(lines->GetLineCount(), 2);
    // Joined bounds of both lines: (0 0, 1 1) and (2 2, 3 5) together span 0, 0 to 3, 5.
    EXPECT_EQ(lines->GetBounds(), GeoRect(0, 0, 3, 5));
    auto* polygon = dynamic_cast<vgs::CPolygon*>(out[2]);
    ASSERT_NE(polygon, nullptr);
    // The second ring counts as a hole and the first as the outline.
    EXPECT_EQ(polygon->GetHoles().size(), 1u);
    EXPECT_EQ(polygon->GetBounds(), GeoRect(0, 0, 4, 4));
    // A geometry points back to the source it was read from, so this is checked before that source
    // is destroyed.
    EXPECT_EQ(polygon->GetSource(), sources[0]);
    UCreateUtils::DestroyVectorSource(sources[0]);
}
