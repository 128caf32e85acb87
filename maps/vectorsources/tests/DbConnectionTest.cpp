/*
 * Checks how a database connection is described, opened, shared and stored. A description goes to
 * text and back, and a connection built from such parameters opens an OGR data source on the first
 * Connect and counts references after that, so the source closes with the last Disconnect.
 * StDbConnection ties one such reference to a scope. Most cases work on small shapefiles written
 * into a temporary folder, and the number of open descriptors shows whether the source is really
 * closed. Saving to XML and loading back must carry the settings but leave the password out.
 */
#include <FeatureBase/DbConnection.h>
#include <FeatureBase/MarkupXml.h>
#include <FeatureBase/StDbConnection.h>

#include "VectorFixtures.h"

#include <XMLNode/XMLNode.h>
#include <gdal_priv.h>
#include <gtest/gtest.h>

using vectortest::MakeVectorFile;
using vectortest::OpenDescriptors;

TEST(DbConnectionDes, TextFormRoundTripAndEquality)
{
    // Unset fields still get their line, with port -1 and format 0 as defaults, so parsing the
    // text gives an equal description.
    SDbConnectionDes empty;
    const std::string text = empty.ToString();
    EXPECT_EQ(text, "name=\nhost=\ndatabase=\nusername=\npassword=\nport=-1\nformat=0");
    EXPECT_EQ(SDbConnectionDes(text), empty);

    SDbConnectionDes des;
    des.name = "label";
    des.host = "db.example";
    des.database = "gis";
    des.username = "reader";
    des.port = 5432;
    des.format = eFormatPostGis;
    SDbConnectionDes back(des.ToString());
    EXPECT_EQ(back, des);
    // The name needs its own check, because equality ignores it, as the renamed copy below shows.
    EXPECT_EQ(back.name, "label");

    // An unknown key is skipped and an unreadable number does not stop the reading. The bad port
    // becomes 0, which differs from the default -1 of a port never given.
    SDbConnectionDes read("port=5432\nformat=2\ncolour=red\nport=x\nformat=2");
    EXPECT_EQ(read.port, 0);  // the later line wins, and reads as 0
    EXPECT_EQ(read.format, eFormatPostGis);
    EXPECT_EQ(SDbConnectionDes("port=5432\nformat=2").port, 5432);

    SDbConnectionDes renamed = des;
    renamed.name = "other";
    EXPECT_TRUE(renamed == des);
    renamed.port = 1;
    EXPECT_TRUE(renamed != des);

    // A password is read but never written.
    SDbConnectionDes secret("host=h\npassword=s3cret");
    EXPECT_EQ(secret.password, "s3cret");
    EXPECT_EQ(secret.ToString().find("s3cret"), std::string::npos);
}

TEST(DbConnection, ConnectFailures)
{
    struct Case {
        EDbFormat format;
        const char* host;
        const char* user;
        const char* password;
        const char* message;  // null: OGR's message, not empty
    };
    // Each row is refused for its own reason: three formats without support, a shapefile with no
    // host, a path that OGR cannot open, and Oracle credentials holding a character that would
    // split the connection string.
    const Case cases[] = {
        {eFormatUndefined, "x", "", "", "DB format not supported."},
        {eFormatSpatialLite, "x", "", "", "DB format not supported."},
        {eFormatMySql, "x", "", "", "DB format not supported."},
        {eFormatShapefile, "", "", "", "Connection not set!"},
        {eFormatShapefile, "/nonexistent/none.shp", "", "", nullptr},
        {eFormatOracle, "db", "scott", "ti/ger@evil", "User name or password holds \"/\" or \"@\", which the Oracle connection string cannot carry."},
        {eFormatOracle, "db", "sc@ott", "tiger", "User name or password holds \"/\" or \"@\", which the Oracle connection string cannot carry."},
    };
    for (const Case& c : cases) {
        CDbConnection connection;
        // The order is format, host, port, database, table, user, password. For file formats the
        // host carries the path.
        connection.SetConnectionParams(c.format, c.host, 0, "db", "", c.user, c.password);
        std::string error;
        EXPECT_FALSE(connection.Connect(&error)) << c.host;
        EXPECT_FALSE(connection.IsConnected());
        if (c.message)
            EXPECT_EQ(error, c.message);
        else
            EXPECT_FALSE(error.empty());
    }
    // The static form looks up a number and gives null where it has no name. The member form gives
    // the text "Undefined" instead, here for KML.
    EXPECT_STREQ(CDbConnection::GetFormat(2), "PostGis");
    EXPECT_EQ(CDbConnection::GetFormat(6), nullptr);
    CDbConnection kml;
    kml.SetConnectionParams(eFormatKml, "a.kml", 0, "", "", "", "");
    EXPECT_STREQ(kml.GetFormat(), "Undefined");
}

TEST(DbConnection, ReferencesKeepTheDataSourceOpen)
{
    TestSupport::TempFolder folder;
    ASSERT_TRUE(MakeVectorFile(folder.path(), "roads.shp", "ESRI Shapefile",
                               "WKT,kind\n\"LINESTRING(0 0,1 1)\",1\n", "EPSG:32632"));
    CDbConnection connection;
    // The table name is taken from the file name without its extension, before anything is opened.
    connection.SetShapefileParams(folder.path() + "/roads.shp");
    EXPECT_EQ(connection.GetTableName(), "roads");
    // The count covers the whole process, so the test compares against this baseline rather than a
    // fixed number.
    const int closed = OpenDescriptors();
    ASSERT_TRUE(connection.Connect());
    const int open = OpenDescriptors();
    EXPECT_GT(open, closed);
    // A second Connect only adds a reference. The first Disconnect therefore leaves the source
    // open with the same descriptors, and the second one closes it.
    ASSERT_TRUE(connection.Connect());
    EXPECT_TRUE(connection.Disconnect());
    EXPECT_TRUE(connection.IsConnected());
    EXPECT_EQ(OpenDescriptors(), open);
    // Without a name, GetLayer takes the connection's own table, here roads; a name the source
    // lacks gives null, not that default.
    EXPECT_NE(connection.GetLayer(), nullptr);
    EXPECT_EQ(connection.GetLayer("absent"), nullptr);
    EXPECT_EQ(connection.GetVersion(), "");
    EXPECT_TRUE(connection.Disconnect());
    EXPECT_FALSE(connection.IsConnected());
    EXPECT_EQ(connection.GetOgrDatasource(), nullptr);
    EXPECT_EQ(OpenDescriptors(), closed);

    {
        StDbConnection holder(&connection);
        EXPECT_TRUE(holder.IsConnected());
        // The copy holds a reference of its own. After the holder gives up its reference the
        // connection stays open, until the copy is destroyed at the closing brace.
        StDbConnection copy(holder);
        holder.Disconnect();
        EXPECT_TRUE(connection.IsConnected());
    }
    EXPECT_FALSE(connection.IsConnected());
    EXPECT_EQ(OpenDescriptors(), closed);

    // A holder whose connect failed gives back no one else's reference.
    CDbConnection broken;
    {
        // No parameters were set, so the format is undefined and the connect is refused. The
        // holder passes the reason on through IsConnected.
        StDbConnection holder(&broken);
        std::string error;
        EXPECT_FALSE(holder.IsConnected(&error));
        EXPECT_EQ(error, "DB format not supported.");
    }
}

TEST(DbConnection, RetrieveTablesListsLayersAndKeepsAReference)
{
    TestSupport::TempFolder folder;
    ASSERT_TRUE(MakeVectorFile(folder.path(), "plain.shp", "ESRI Shapefile",
                               "WKT,kind\n\"POINT(1 2)\",1\n", ""));
    CDbConnection connection;
    connection.SetShapefileParams(folder.path() + "/plain.shp");
    std::vector<std::string> names, types, references;
    // No Connect is needed first: the call opens the source itself and fills three lists that run
    // parallel by index. It leaves its reference held, so the connection is still open afterwards
    // and the caller has to give it back.
    ASSERT_TRUE(connection.RetrieveTables(names, types, references));
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0], "plain");
    EXPECT_EQ(types[0], "Point");
    EXPECT_EQ(references[0], "-1");
    EXPECT_TRUE(connection.IsConnected());
}

TEST(DbConnection, XmlSaveAndLoadLeaveThePasswordOut)
{
    CDbConnection connection;
    connection.SetConnectionParams(eFormatPostGis, "db.example", 5432, "gis", "roads", "reader", "s3cret");
    CMarkupXml markup{std::string("<Settings/>")};
    // The markup form of saving writes below the current element, so the position has to be set
    // first. The node form used next writes a DbConnectionSettings element marked with the given
    // id.
    ASSERT_TRUE(markup.FindElem("Settings"));
    connection.SaveConnectionInfo(&markup);
    XMLNode root = markup.GetRoot();
    XMLNode top = root.getChildNode(0);
    connection.SaveConnectionInfo("main", top);
    const std::string written = markup.GetDoc();
    EXPECT_EQ(written.find("s3cret"), std::string::npos) << written;
    // Even the attribute name must be missing, not just its value.
    EXPECT_EQ(written.find("password"), std::string::npos) << written;
    XMLNode settings = top.getChildNode("DbConnectionSettings");
    EXPECT_EQ(settings.getAttribute("id"), "main");
    EXPECT_EQ(settings.getAttribute("dbName"), "gis");

    // Read back into another connection (a password in the text is still read).
    CMarkupXml reader{written};
    ASSERT_TRUE(reader.FindElem("Settings"));
    CDbConnection loaded;
    loaded.LoadConnectionInfo(&reader);
    EXPECT_EQ(loaded.GetDbFormat(), eFormatPostGis);
    EXPECT_EQ(loaded.GetConnectionDes().host, "db.example");
    EXPECT_EQ(loaded.GetConnectionDes().port, 5432);
    EXPECT_EQ(loaded.GetConnectionDes().database, "gis");
    EXPECT_EQ(loaded.GetConnectionDes().username, "reader");
    EXPECT_EQ(loaded.GetTableName(), "roads");

    CMarkupXml withPassword{std::string("<S><DbConnectionInfo format='2' password='pw'/></S>")};
    ASSERT_TRUE(withPassword.FindElem("S"));
    loaded.LoadConnectionInfo(&withPassword);
    EXPECT_EQ(loaded.GetConnectionDes().password, "pw");

    CMarkupXml without{std::string("<S><Other/></S>")};
    ASSERT_TRUE(without.FindElem("S"));
    // The element is missing here, and loaded still holds format 2 and a password from the step
    // before. Loading must reset it to the defaults instead of keeping the old values.
    loaded.LoadConnectionInfo(&without);
    EXPECT_EQ(loaded.GetDbFormat(), eFormatUndefined);
    EXPECT_EQ(loaded.GetConnectionDes().port, -1);
}

TEST(DbConnection, VersionFromTheFirstVersionLayer)
{
    TestSupport::TempFolder folder;
    const std::string data = folder.path() + "/data";
    std::filesystem::create_directory(data);
    ASSERT_TRUE(MakeVectorFile(data, "roads.shp", "ESRI Shapefile", "WKT,kind\n\"POINT(1 2)\",1\n", ""));
    vectortest::WriteText(folder.path() + "/v.csv", "version,kind\n3.2,1\n");
    // ogr2ogr turns the CSV table into a DBF file beside roads.shp. Opened as a folder, the data
    // source then offers Db_Version as one more layer, and GetVersion reads 3.2 from it.
    ASSERT_EQ(TestSupport::RunTool({"ogr2ogr", "-q", "-f", "ESRI Shapefile", data + "/Db_Version.dbf", folder.path() + "/v.csv"})
                  .status,
              0);
    CDbConnection connection;
    connection.SetShapefileParams(data);
    ASSERT_TRUE(connection.Connect());
    EXPECT_EQ(connection.GetVersion(), "3.2");
    connection.Disconnect();
    // The version goes with the connection; a value kept from the closed source would fail here.
    EXPECT_EQ(connection.GetVersion(), "");
}
