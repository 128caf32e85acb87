/*
 * Checks how a server object is filled from an XML configuration and then asked for connections,
 * sources and bounds. LoadConfig registers databases first and vector sources that refer to them
 * by id; later lookups return the registered objects, with an error code beside the pointer. A
 * failing load is not undone: entries registered before or beside the faulty one stay usable, and
 * several cases rely on that. Each connection obtained counts a reference that ReleaseDbConnection
 * gives back. Total bounds are converted into the system of one source and compared with cs2cs.
 */
#include <FeatureBase/DbConnection.h>
#include <FeatureBase/GeoVectorServer.h>
#include <FeatureBase/VectorSource.h>

#include "VectorFixtures.h"

#include <XMLNode/XMLNode.h>
#include <gtest/gtest.h>

#include <sstream>

using vectortest::MakeVectorFile;

namespace {

// Gives each test a fresh server and two point files, one in metres (UTM zone 32) and one in
// degrees, so bounds that were left unconverted would be off by orders of magnitude.
class ServerFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(MakeVectorFile(folder.path(), "utm.shp", "ESRI Shapefile",
                                   "WKT,kind\n\"POINT(500000 5000000)\",1\n\"POINT(510000 5020000)\",2\n",
                                   "EPSG:32632"));
        ASSERT_TRUE(MakeVectorFile(folder.path(), "geo.shp", "ESRI Shapefile",
                                   "WKT,kind\n\"POINT(8 44)\",1\n\"POINT(10 46)\",2\n", "EPSG:4326"));
    }

    vgs::EError load(const std::string& body)
    {
        // The first child of the parsed document is the Config element itself. Keeping it in a
        // member lets the tree outlive the call.
        config = XMLNode::parseString("<Config>" + body + "</Config>").getChildNode(0);
        return server.LoadConfig(config);
    }
    std::string database(const char* id, const char* file)
    {
        // Both host and path are given on purpose: the path has to win, which a later check on the
        // host confirms.
        return std::string("<Database id='") + id + "' format='shapefile' host='x' path='" + folder.path() + "/" +
               file + "'/>";
    }

    TestSupport::TempFolder folder;
    CGeoVectorServer server;
    XMLNode config;
};

}  // namespace

TEST_F(ServerFiles, LoadConfigCases)
{
    // Sources without a DatabaseResources section are an error, even when the list of sources is
    // empty.
    EXPECT_EQ(server.LoadConfig(XMLNode::parseString("<Config><VectorDataSources/></Config>").getChildNode(0)),
              vgs::eConfigurationError);

    // The user is missing here and the load fails. The next load has a user but no password and
    // passes, with the format name in capitals, so neither a password nor a given case is
    // required.
    EXPECT_EQ(load("<DatabaseResources><Database id='pg' format='postgis' host='h' port='5432' "
                   "databaseName='d' password='p'/></DatabaseResources>"),
              vgs::eMissingParameter);
    EXPECT_EQ(load("<DatabaseResources><Database id='pg2' format='POSTGIS' host='h' port='5432' "
                   "databaseName='d' user='u'/></DatabaseResources>"),
              vgs::eNoError);
    vgs::EError error = vgs::eNoError;
    // A known id returns its connection even when connecting fails, so callers must look at the
    // error code and not only at the pointer. An unknown id gives null.
    CDbConnection* pg = server.GetDbConnection("pg2", &error);
    ASSERT_NE(pg, nullptr);
    EXPECT_EQ(pg->GetDbFormat(), eFormatPostGis);
    EXPECT_EQ(error, vgs::eConnectionFailed);  // nothing listens there
    EXPECT_EQ(server.GetDbConnection("none", &error), nullptr);
    EXPECT_EQ(error, vgs::eConnectionNotFound);
    EXPECT_EQ(server.ReleaseDbConnection("none"), vgs::eConnectionNotFound);

    const std::string body =
        "<DatabaseResources>" + database("u", "utm.shp") + database("g", "geo.shp") +
        "</DatabaseResources><VectorDataSources>"
        "<VectorSource id='b' databaseId='u' tableName='utm' filterString='kind = 9'>"
        "<UnionFilterString filterString='kind = 1'/><UnionFilterString filterString='kind = 2'/>"
        "<UnionFilterString/></VectorSource>"
        "<VectorSource id='c' databaseId='g' tableName='geo' maxBounds='1 2 3' srid='EPSG:4326'"
        " additionalFilterString='AND $$a b$$'/>"
        "<VectorSource id='d' databaseId='g' tableName='geo' maxBounds='0 40 9 50'/>"
        "<VectorSource id='b' databaseId='g' tableName='geo'/>"
        "</VectorDataSources>";
    // The error comes from the last source alone. The sources b, c and d before it are registered
    // all the same and are examined below.
    EXPECT_EQ(load(body), vgs::eConfigurationError);  // the repeated source id
    CVectorSource* b = server.GetVectorSource("b", &error);
    ASSERT_NE(b, nullptr);
    // The three UnionFilterString children replace the filterString attribute, so "kind = 9" does
    // not appear. The child without a filter still counts, as an empty string.
    EXPECT_EQ(b->GetFilterStringsCount(), 3);
    EXPECT_STREQ(b->GetFilterString(0), "kind = 1");
    EXPECT_STREQ(b->GetFilterString(2), "");
    CVectorSource* c = server.GetVectorSource("c");
    ASSERT_NE(c, nullptr);
    // Three numbers are too few for a rectangle, so the bounds are dropped while the source itself
    // is kept. Its srid is read with the "EPSG:" prefix in front.
    EXPECT_EQ(c->GetMaxBounds(), nullptr);
    EXPECT_EQ(c->GetSrid(), 4326);
    ASSERT_NE(server.GetVectorSource("d"), nullptr);
    ASSERT_NE(server.GetVectorSource("d")->GetMaxBounds(), nullptr);
    // The four numbers are x0, y0, x1, y1, so 9 is the third.
    EXPECT_EQ(server.GetVectorSource("d")->GetMaxBounds()->x1, 9);
    EXPECT_EQ(server.GetVectorSource("x", &error), nullptr);
    EXPECT_EQ(error, vgs::eSourceNotFound);

    // The path replaced the host; the connection counts references.
    CDbConnection* u = server.GetDbConnection("u", &error);
    EXPECT_EQ(error, vgs::eNoError);
    EXPECT_EQ(u->GetConnectionDes().host, folder.path() + "/utm.shp");
    // One release matches the one successful GetDbConnection, so the count falls to zero and the
    // connection closes.
    EXPECT_EQ(server.ReleaseDbConnection("u"), vgs::eNoError);
    EXPECT_FALSE(u->IsConnected());

    // A connection whose file is missing is returned with 1, holding nothing.
    ASSERT_EQ(load("<DatabaseResources>" + database("gone", "gone.shp") + "</DatabaseResources>"), vgs::eNoError);
    // The load above succeeded although the file is missing, because loading only registers. The
    // failure shows when the connection is asked for.
    CDbConnection* gone = server.GetDbConnection("gone", &error);
    ASSERT_NE(gone, nullptr);
    EXPECT_EQ(error, vgs::eConnectionFailed);
    EXPECT_FALSE(gone->IsConnected());

    // A second load keeps what the first registered: its sources use it.
    EXPECT_EQ(load("<DatabaseResources>" + database("u", "geo.shp") + "</DatabaseResources>"),
              vgs::eConfigurationError);
    EXPECT_EQ(server.GetDbConnection("u", &error), u);
    // Pairs with the GetDbConnection call inside the check just above, which took a reference.
    server.ReleaseDbConnection("u");
    GeoRect bounds;
    // b was registered by the earlier load and still reaches its data through u, without the test
    // connecting first.
    EXPECT_EQ(b->GetBounds(bounds), vgs::eNoError) << b->GetLastErrorMsg();
    EXPECT_EQ(load("<DatabaseResources/><VectorDataSources><VectorSource id='b' databaseId='g' "
                   "tableName='geo'/></VectorDataSources>"),
              vgs::eConfigurationError);
    EXPECT_EQ(server.GetVectorSource("b"), b);
}

TEST_F(ServerFiles, MalformedTemplateAndRefusedFilter)
{
    EXPECT_EQ(load("<DatabaseResources>" + database("g", "geo.shp") +
                   "</DatabaseResources><VectorDataSources>"
                   "<VectorSource id='a' databaseId='g' tableName='geo' additionalFilterString='AND kind = $$k'/>"
                   "<VectorSource id='b' databaseId='g' tableName='geo'/>"
                   "</VectorDataSources>"),
              vgs::eFilterSyntaxError);
    // The template lacks its closing "$$". The error is reported, yet both this source and the one
    // after it are registered.
    EXPECT_EQ(server.GetLastErrorMsg(), "Additional filter string error: No matching token delimiter \"$$\"");
    EXPECT_NE(server.GetVectorSource("a"), nullptr);
    EXPECT_NE(server.GetVectorSource("b"), nullptr);

    CGeoVectorServer other;
    XMLNode refused = XMLNode::parseString("<C><DatabaseResources>" + database("g", "geo.shp") +
                                           "</DatabaseResources><VectorDataSources>"
                                           "<VectorSource id='a' databaseId='g' tableName='geo'/>"
                                           "<VectorSource id='b' databaseId='g' tableName='geo' "
                                           "filterString=\"1 = 1; DROP TABLE geo\"/>"
                                           "</VectorDataSources></C>")
                          .getChildNode(0);
    // The filter of b carries a second statement after a semicolon. Unlike the template error
    // above, this keeps the source itself from being registered, while a stays.
    EXPECT_EQ(other.LoadConfig(refused), vgs::eConfigurationError);
    EXPECT_NE(other.GetVectorSource("a"), nullptr);
    EXPECT_EQ(other.GetVectorSource("b"), nullptr);
    EXPECT_EQ(load("<DatabaseResources><Database id='q' format='Shapefile'/></DatabaseResources>"),
              vgs::eMissingParameter);
}

TEST_F(ServerFiles, TotalBoundsConvertIntoTheFirstSource)
{
    // The numbers in front of the ids put the UTM source first both in the text and in sorted
    // order, so the total is expected in metres.
    ASSERT_EQ(load("<DatabaseResources>" + database("u", "utm.shp") + database("g", "geo.shp") +
                   "</DatabaseResources><VectorDataSources>"
                   "<VectorSource id='1utm' databaseId='u' tableName='utm'/>"
                   "<VectorSource id='2geo' databaseId='g' tableName='geo'/>"
                   "</VectorDataSources>"),
              vgs::eNoError);
    GeoRect total;
    ASSERT_EQ(server.GetTotalBounds(total), vgs::eNoError) << server.GetLastErrorMsg();
    // The corners (8, 44) and (10, 46) of the second source by cs2cs.
    const std::string out =
        TestSupport::RunTool({"cs2cs", "-f", "%.6f", "EPSG:4326", "EPSG:32632"}, "44 8\n46 10\n").out;
    // EPSG:4326 is given to cs2cs with latitude first, hence "44 8" for the corner (8, 44). Each
    // output line is x, y, z; z is read only to step over it.
    std::istringstream in(out);
    double x0, y0, z, x1, y1;
    in >> x0 >> y0 >> z >> x1 >> y1;
    // Longitudes 8 and 10 lie on either side of the zone's central meridian 9, which has easting
    // 500000, so the second source widens the box both west and east.
    EXPECT_NEAR(total.x0, std::min(500000.0, x0), 1e-3);
    EXPECT_NEAR(total.y0, std::min(5000000.0, y0), 1e-3);
    EXPECT_NEAR(total.x1, std::max(510000.0, x1), 1e-3);
    EXPECT_NEAR(total.y1, std::max(5020000.0, y1), 1e-3);

    GeoRect geo;
    // Naming a source makes its system the target, instead of that of the first source.
    ASSERT_EQ(server.GetTotalBounds(geo, "2geo"), vgs::eNoError);
    EXPECT_LT(geo.x1, 20);  // in degrees now
    EXPECT_EQ(server.GetTotalBounds(geo, "none"), vgs::eSourceNotFound);
    CGeoVectorServer empty;
    EXPECT_EQ(empty.GetTotalBounds(geo), vgs::eConfigurationError);
}

TEST(GeoVectorServer, InitMercatonChecksTheFolder)
{
    TestSupport::TempFolder folder;
    // Nothing was put into this folder, so the call checks that the folder exists and does not ask
    // for projection files in it.
    EXPECT_EQ(CGeoVectorServer::InitMercaton(folder.path().c_str()), vgs::eNoError);
    EXPECT_EQ(CGeoVectorServer::InitMercaton("/nonexistent/proj"), vgs::eProjectionInitError);
}
