// The built queries against a real PostGIS: a throw-away cluster on a free
// 127.0.0.1 port, started as the postgres user when the test runs as root,
// a table loaded by ogr2ogr. Skipped when PostgreSQL or PostGIS is missing.

#include <FeatureBase/DbConnection.h>
#include <FeatureBase/VectorSource.h>

#include "VectorFixtures.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <filesystem>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Tool names are appended directly, so the trailing slash matters. The major version 15 also
// stands in the extension path that SetUpTestSuite checks; the two change together.
const std::string kBin = "/usr/lib/postgresql/15/bin/";

// Binding to port 0 lets the kernel choose an unused port, and getsockname reads the choice back.
// The socket is closed again so that the server can bind the number. The result is 0 when either
// call fails.
int freePort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(fd);
    return port;
}

// One cluster serves the whole suite, so its state is static, while the connection is a member and
// starts fresh for each test. s_started tells the teardown that a server runs; s_ready tells SetUp
// that the table is loaded too.
class PostGis : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (!std::filesystem::exists(kBin + "initdb") ||
            !std::filesystem::exists("/usr/share/postgresql/15/extension/postgis.control"))
            return;
        char name[] = "/tmp/pgclusterXXXXXX";
        if (!::mkdtemp(name))
            return;
        s_dir = name;
        const passwd* postgres = ::getpwnam("postgres");
        // initdb and the server refuse to run as root. The prefix hands them to the postgres user,
        // who must also own the folder, because mkdtemp opens it to its creator alone.
        if (::getuid() == 0) {
            if (!postgres)
                return;
            s_prefix = {"runuser", "-u", "postgres", "--"};
            if (::chown(s_dir.c_str(), postgres->pw_uid, postgres->pw_gid) != 0)
                return;
        }
        s_port = freePort();
        if (run({kBin + "initdb", "-D", s_dir + "/data", "-A", "trust", "-U", "postgres"}) != 0)
            return;
        // -w waits until the server accepts connections, so the psql calls below can follow at
        // once. -k puts the Unix socket into the temporary folder.
        if (run({kBin + "pg_ctl", "-D", s_dir + "/data", "-w", "-l", s_dir + "/log", "-o",
                 "-p " + std::to_string(s_port) + " -k " + s_dir + " -c listen_addresses=127.0.0.1", "start"}) != 0)
            return;
        // Set before the database is made, so that a failure further down still gets the server
        // stopped.
        s_started = true;
        if (psql("postgres", "CREATE DATABASE gis") != 0 || psql("gis", "CREATE EXTENSION postgis") != 0 ||
            psql("gis", "CREATE SEQUENCE counter") != 0)
            return;
        std::string csv = "WKT,kind\n";
        for (int i = 0; i < 30; ++i) {
            // Six columns and five rows, 10 apart: x runs from 500000 to 500050, y from 5000000 to
            // 5000040. As 6 is a multiple of 3, kind depends on the column alone: kind 2 sits at x
            // = 500020 and 500050.
            const double x = 500000 + (i % 6) * 10, y = 5000000 + (i / 6) * 10;
            csv += "\"POINT(" + std::to_string(x) + " " + std::to_string(y) + ")\"," + std::to_string(i % 3) + "\n";
        }
        vectortest::WriteText(s_dir + "/pts.csv", csv);
        // Without the type line OGR would read kind as text, and the integer comparisons in the
        // tests would fail.
        vectortest::WriteText(s_dir + "/pts.csvt", "String,Integer\n");
        s_ready = TestSupport::RunTool({"ogr2ogr", "-q", "-f", "PostgreSQL", pgString(), s_dir + "/pts.csv", "-nln",
                                    "pts", "-a_srs", "EPSG:32632", "-lco", "GEOMETRY_NAME=geom", "-oo",
                                    "GEOM_POSSIBLE_NAMES=WKT", "-oo", "KEEP_GEOM_COLUMNS=NO"})
                      .status == 0;
    }

    static void TearDownTestSuite()
    {
        if (s_started)
            run({kBin + "pg_ctl", "-D", s_dir + "/data", "-m", "immediate", "stop"});
        if (!s_dir.empty()) {
            std::error_code ec;
            std::filesystem::remove_all(s_dir, ec);
        }
    }

    // Only the server tools go through this prefix. psql and ogr2ogr connect over TCP as role
    // postgres, which trust authentication admits from any system user.
    static int run(std::vector<std::string> args)
    {
        args.insert(args.begin(), s_prefix.begin(), s_prefix.end());
        return TestSupport::RunTool(args).status;
    }
    static int psql(const std::string& db, const std::string& sql)
    {
        return TestSupport::RunTool({"psql", "-X", "-q", "-v", "ON_ERROR_STOP=1", "-h", "127.0.0.1", "-p",
                                 std::to_string(s_port), "-U", "postgres", "-d", db, "-c", sql})
            .status;
    }
    // -At prints bare values without header or padding, so one value comes back as itself plus a
    // newline, such as "1\n".
    static std::string scalar(const std::string& sql)
    {
        return TestSupport::RunTool({"psql", "-X", "-At", "-h", "127.0.0.1", "-p", std::to_string(s_port), "-U",
                                 "postgres", "-d", "gis", "-c", sql})
            .out;
    }
    static std::string pgString()
    {
        return "PG:host=127.0.0.1 port=" + std::to_string(s_port) + " user=postgres dbname=gis";
    }

    void SetUp() override
    {
        if (!s_ready)
            GTEST_SKIP() << "no PostgreSQL with PostGIS to start";
        connection.SetConnectionParams(eFormatPostGis, "127.0.0.1", s_port, "gis", "", "postgres", "");
    }

    static inline std::string s_dir;
    static inline std::vector<std::string> s_prefix;
    static inline int s_port = 0;
    static inline bool s_started = false;
    static inline bool s_ready = false;
    CDbConnection connection;
};

}  // namespace

TEST_F(PostGis, UnionQueryRunsInTheDatabase)
{
    CVectorSource source(&connection, "pts");
    ASSERT_EQ(source.GetInitError(), vgs::eNoError) << source.GetLastErrorMsg();
    source.SetProjection("EPSG:32632");
    source.SetFilterStrings({"kind = 0", "kind = 1"});
    ASSERT_EQ(source.SetAdditionalFilterString("AND kind < $$top$$"), vgs::eNoError);
    // The value is put in as a quoted literal, '2'; PostgreSQL reads an untyped literal as the
    // type of the other operand, here integer.
    const std::map<std::string, std::string> binding = {{"top", "2"}};
    ASSERT_EQ(source.SetAdditionalFilterBinding(&binding), vgs::eNoError);

    // Holds the columns 500000, 500010 and 500020 and the rows 5000000, 5000010 and 5000020: nine
    // points, three of each kind. The two filters therefore yield six, three of them with index 1.
    const GeoRect rect(499999.5, 4999999.5, 500025.25, 5000025);
    std::string query;
    // No polygon comes back, because the rectangle is already part of the SQL text as the box
    // condition.
    EXPECT_EQ(source.BuildQuery(&rect, query), nullptr);
    const std::string box = "(\"geom\" && ST_SetSRID('BOX3D(499999.500 4999999.500,500025.250 5000025.000)'::box3d,32632))";
    EXPECT_EQ(query, "(SELECT \"geom\", 0 AS filterIdx FROM \"pts\" WHERE " + box + " AND (kind = 0 AND kind < '2'))"
                     " UNION ALL (SELECT \"geom\", 1 AS filterIdx FROM \"pts\" WHERE " + box +
                     " AND (kind = 1 AND kind < '2'))");

    vgs::CGeometryArray out;
    ASSERT_EQ(source.GetGeometries(rect, out), vgs::eNoError) << source.GetLastErrorMsg();
    int second = 0;
    for (unsigned i = 0; i < out.size(); ++i)
        second += out[i]->GetFilterIdx() == 1;
    const std::string where = "geom && ST_MakeEnvelope(499999.5, 4999999.5, 500025.25, 5000025, 32632)";
    EXPECT_EQ(std::to_string(out.size()) + "\n", scalar("SELECT count(*) FROM pts WHERE kind < 2 AND " + where));
    EXPECT_EQ(std::to_string(second) + "\n", scalar("SELECT count(*) FROM pts WHERE kind = 1 AND " + where));
    EXPECT_GT(second, 0);
    EXPECT_FALSE(connection.IsConnected());

    GeoRect bounds;
    source.SetAdditionalFilterString(nullptr);
    source.SetFilterString("kind = 2");
    ASSERT_EQ(source.GetBounds(bounds), vgs::eNoError) << source.GetLastErrorMsg();
    EXPECT_EQ(bounds.x0, 500020);
    EXPECT_EQ(bounds.x1, 500050);
}

TEST_F(PostGis, SmuggledWriteFailsReadOnly)
{
    CVectorSource source(&connection, "pts");
    ASSERT_EQ(source.GetInitError(), vgs::eNoError);
    // One condition, yet it writes: the read-only session refuses it.
    source.SetFilterString("kind = 1 AND nextval('counter') > 0");
    vgs::CGeometryArray out;
    EXPECT_EQ(source.GetGeometries(GeoRect(499000, 4999000, 501000, 5001000), out), vgs::eQueryError);
    EXPECT_NE(source.GetLastErrorMsg().find("read-only"), std::string::npos) << source.GetLastErrorMsg();
    GeoRect bounds;
    EXPECT_EQ(source.GetBounds(bounds), vgs::eQueryError);
    EXPECT_NE(source.GetLastErrorMsg().find("read-only"), std::string::npos) << source.GetLastErrorMsg();
    EXPECT_EQ(bounds, GeoRect());
    // A new sequence holds last_value 1 with is_called false. The first nextval leaves last_value
    // at 1 and only turns is_called to true, so the second check is the one that would reveal a
    // single write.
    EXPECT_EQ(scalar("SELECT last_value FROM counter"), "1\n");
    EXPECT_EQ(scalar("SELECT is_called FROM counter"), "f\n");
}

TEST_F(PostGis, QuotedValuesStayValues)
{
    // A user name that tries to add keywords reaches the server as one name.
    CDbConnection sneaky;
    // Put between quotes unescaped, this name would end at its own quote and dbname would count as
    // a further keyword. The server's message must name the whole text as the role.
    sneaky.SetConnectionParams(eFormatPostGis, "127.0.0.1", s_port, "gis", "", "nobody' dbname='postgres", "");
    std::string error;
    EXPECT_FALSE(sneaky.Connect(&error));
    EXPECT_NE(error.find("\"nobody' dbname='postgres\""), std::string::npos) << error;
}
