// The cartography manager over the map workspace and the build's raster
// plug-ins: GeoTIFFs made by gdal_translate opened, refused and removed,
// UTM bounds of files against GeoConvert, the zone rule and the texts of
// the map stack's codes.
#include "MapRasterSupport.h"

#include <CoreRT/CartographyManager.h>

#include <BurnKit/Workspace.h>

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <vector>

using CoreRT::CartographyManager;

namespace {

// Gives a test a started manager with no layer and no projection, so that it decides itself
// whether setProjection() comes before or after the first layer.
class MapFiles : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(maptest::startManager(manager, dir.filePath("cache").toStdString())); }

    // Only builds the path and creates nothing; a name no test has written, such as missing.tif,
    // serves as the absent file.
    std::string file(const char* name) const { return dir.filePath(name).toStdString(); }

    // Must stay ahead of the manager: members are destroyed in reverse order, so the manager goes
    // before its cache folder is deleted.
    QTemporaryDir dir;
    CartographyManager manager;
};

// GeoConvert's UTM easting and northing of a point in a zone ("32n").
std::pair<double, double> geoConvertUtm(double lon, double lat, const std::string& zone)
{
    // GeoConvert reads latitude first, while this function takes longitude first. The zone is
    // forced with -z because a corner may lie past the zone's edge: longitude 0.2 is still
    // expressed in zone 30 for the Greenwich file.
    const std::string out = ProjectTest::runProgram("GeoConvert", {"-u", "-z", zone, "-p", "3"},
                                                    maptest::number(lat) + " " + maptest::number(lon) + "\n");
    std::istringstream in(out);
    std::string z;
    double e = 0, n = 0;
    in >> z >> e >> n;
    return {e, n};
}

TEST_F(MapFiles, RastersWithAProjectionOpenOthersAreRefusedAndLeaveNothing)
{
    ASSERT_TRUE(maptest::makeGeoTiff(file("ortho.tif"), 40, 20, Qt::red, 500000, 5000200, 500400, 5000000,
                                      "EPSG:32632"));
    ASSERT_TRUE(maptest::makeGeoTiff(file("plain.tif"), 40, 20, Qt::red, 0, 200, 400, 0, ""));
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // manager opens the file.
    std::ofstream(file("notes.tif")) << "not a raster";
    // The good file has to come first: the loop expects exactly one layer after every case, which
    // shows that the refusals neither add a layer nor disturb the one present.
    const struct {
        const char* name;
        bool opens;
        const char* error;
    } cases[] = {
        {"ortho.tif", true, ""},
        // The raster stack opens no raster without a system.
        {"plain.tif", false, "CantCreateLayer"},
        {"notes.tif", false, "CantCreateLayer"},
        {"missing.tif", false, "CantCreateLayer"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int id = -1;
        testing::internal::CaptureStdout();
        EXPECT_EQ(manager.openLayer(file(c.name), "Ortho", false, &id), c.opens);
        const std::string console = testing::internal::GetCapturedStdout();
        EXPECT_EQ(manager.lastError(), c.error);
        EXPECT_EQ(manager.layersCount(), 1) << "a refused file never stays";
        if (c.opens) {
            // The whole console text is compared, so any further output from a successful open
            // would fail here.
            EXPECT_EQ(console, "Added layer Ortho [EPSG: 32632]\n");
            ASSERT_EQ(manager.layers().size(), 1u);
            EXPECT_EQ(manager.layers()[0].id, id);
            EXPECT_EQ(manager.layers()[0].file, file(c.name));
            EXPECT_FALSE(manager.layers()[0].wms);
            // The one layer gave the workspace its projection and bounds.
            int code = 0;
            EXPECT_EQ(manager.workspace()->GetProjectionCode(code), 0);
            EXPECT_EQ(code, 32632);
        } else {
            // A refused open must leave the caller's id as it was.
            EXPECT_EQ(id, -1);
        }
    }
    const int id = manager.layers()[0].id;
    // A picture was published when the layer came.
    std::vector<unsigned char> picture(2048 * 1024 * 4, 7);
    // copyData() takes no length, so the buffer must have room for the whole picture at four bytes
    // a pixel; 2048 x 1024 pixels need 8388608 bytes.
    ASSERT_TRUE(manager.copyData(picture.data()));
    // A published picture is handed out once; false means nothing new has come since.
    EXPECT_FALSE(manager.copyData(picture.data())) << "taken once";
    const CartographyManager::Size size = manager.currentSize();
    ASSERT_GT(size.width * size.height, 0);
    EXPECT_TRUE(std::any_of(picture.begin(), picture.begin() + size.width * size.height * 4,
                            [](unsigned char v) { return v != 0; }));

    manager.setLayerOpacity(CartographyManager::makeID(id), 0.4);
    EXPECT_DOUBLE_EQ(manager.layerOpacity(CartographyManager::makeID(id)), 0.4);
    // Opacities above 1 are cut to 1, so 1.5 reads back as 1.0. An unknown id gives -1, which no
    // real opacity can be.
    manager.setLayerOpacity(CartographyManager::makeID(id), 1.5);
    EXPECT_DOUBLE_EQ(manager.layerOpacity(CartographyManager::makeID(id)), 1.0);
    EXPECT_EQ(manager.layerOpacity("77"), -1.0);

    // Sets a known error first, so that the failed removal after it can be seen to leave
    // lastError() alone. The call also shows that the id pointer may be null.
    manager.openLayer(file("missing.tif"), "x", false, nullptr);
    EXPECT_FALSE(manager.removeLayer("77"));
    EXPECT_EQ(manager.lastError(), "CantCreateLayer") << "untouched";
    EXPECT_TRUE(manager.removeLayer(CartographyManager::makeID(id)));
    EXPECT_TRUE(manager.layers().empty());
    EXPECT_EQ(manager.layersCount(), 0);
    EXPECT_TRUE(manager.isEmpty());
    // The last layer gone, a blank picture of the old size.
    ASSERT_TRUE(manager.copyData(picture.data()));
    EXPECT_EQ(manager.currentSize().width, size.width);
    // The buffer still holds the layer's picture from the first copy, so all zeros here prove that
    // the blank one was really written over it.
    EXPECT_TRUE(std::all_of(picture.begin(), picture.begin() + size.width * size.height * 4,
                            [](unsigned char v) { return v == 0; }));
}

TEST_F(MapFiles, APendingProjectionIsAppliedAfterTheFirstLayer)
{
    ASSERT_TRUE(maptest::makeGeoTiff(file("ortho.tif"), 40, 20, Qt::red, 500000, 5000200, 500400, 5000000,
                                      "EPSG:32632"));
    // With no layer yet the code is only remembered. The first layer brings its own 32632, and the
    // remembered 32633 then has to replace it.
    manager.setProjection(32633);
    testing::internal::CaptureStdout();
    ASSERT_TRUE(manager.openLayer(file("ortho.tif"), "Ortho", false, nullptr));
    // The same file may be opened twice and counts as two layers. The second one must not bring
    // the file's own projection back.
    ASSERT_TRUE(manager.openLayer(file("ortho.tif"), "Again", false, nullptr));
    testing::internal::GetCapturedStdout();
    int code = 0;
    manager.workspace()->GetProjectionCode(code);
    EXPECT_EQ(code, 32633);
    EXPECT_EQ(manager.layersCount(), 2);
    // With layers a code applies at once.
    manager.setProjection(32632);
    manager.workspace()->GetProjectionCode(code);
    EXPECT_EQ(code, 32632);
}

TEST_F(MapFiles, UtmBoundsOfAFileAreItsExtentInTheZoneOfItsCentre)
{
    // The corners are in the order makeGeoTiff() takes them: west, north, east, south, in the
    // units of srs. A null zone marks a file without UTM bounds and ends its checks early.
    struct Case {
        const char* name;
        double west, north, east, south;
        const char* srs;
        int epsg;
        const char* zone;  // GeoConvert's
        const char* error;
    };
    // The zone follows from the centre: Milan's 9.2 lies in 6 to 12 degrees, zone 32, and Lima's
    // -77 in zone 18, with 327 in place of 326 for the southern half.
    const Case cases[] = {
        {"milan.tif", 9.1, 45.6, 9.3, 45.4, "EPSG:4326", 32632, "32n", ""},
        {"lima.tif", -77.1, -12.0, -76.9, -12.2, "EPSG:4326", 32718, "18s", ""},
        // A file in another zone's metres: the zone of its centre counts.
        {"zone33.tif", 160000, 5050000, 170000, 5040000, "EPSG:32633", 32632, "32n", ""},
        // Zone 30 reaches to the meridian itself; past 84 degrees no zone.
        {"greenwich.tif", -0.2, 10.2, 0.2, 9.8, "EPSG:4326", 32630, "30n", ""},
        {"arctic.tif", 19.9, 85.1, 20.1, 84.9, "EPSG:4326", 0, nullptr, ""},
        {"plain.tif", 9.1, 45.6, 9.3, 45.4, "", 0, nullptr, "CantCreateLayer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(maptest::makeGeoTiff(file(c.name), 20, 20, Qt::blue, c.west, c.north, c.east, c.south, c.srs));
        const CartographyManager::Bounds b = manager.computeUTMBoundsFromFile(file(c.name));
        EXPECT_EQ(b.epsg, c.epsg);
        EXPECT_EQ(manager.lastError(), c.error);
        EXPECT_EQ(manager.layersCount(), 0) << "the file was only looked at";
        // Without a zone there is nothing for GeoConvert to compute, and the bounds are expected
        // to be zero.
        if (!c.zone) {
            EXPECT_EQ(b.top, 0.0);
            EXPECT_EQ(b.right, 0.0);
            continue;
        }
        // The corners in geographic degrees (for a metric file by cs2cs's
        // sibling GeoConvert in reverse), then the box of their UTM images.
        std::vector<std::pair<double, double>> corners;
        if (std::string(c.srs) == "EPSG:4326") {
            corners = {{c.west, c.north}, {c.east, c.north}, {c.west, c.south}, {c.east, c.south}};
        } else {
            // The prefix 33n in the call below belongs to the one metric row, EPSG:32633. A metric
            // row in another zone would need its own prefix.
            for (double x : {c.west, c.east})
                for (double y : {c.south, c.north}) {
                    std::istringstream in(ProjectTest::runProgram(
                        "GeoConvert", {"-p", "9"}, "33n " + maptest::number(x) + " " + maptest::number(y) + "\n"));
                    double lat = 0, lon = 0;
                    in >> lat >> lon;
                    // GeoConvert prints latitude first; the pair is stored longitude first, like
                    // the geographic corners above.
                    corners.push_back({lon, lat});
                }
        }
        // The minima start far above and the maxima far below any coordinate, so the first point
        // replaces them all.
        double w = 1e300, e = -1e300, s = 1e300, n = -1e300;
        double lonMin = 1e300, lonMax = -1e300, latMin = 1e300, latMax = -1e300;
        for (const auto& p : corners) {
            lonMin = std::min(lonMin, p.first);
            lonMax = std::max(lonMax, p.first);
            latMin = std::min(latMin, p.second);
            latMax = std::max(latMax, p.second);
        }
        // The corners of the geographic box are projected, not those of the file. For the metric
        // file the two differ: its sides do not follow the meridians, so the box in degrees is
        // larger than the file and so are its UTM bounds.
        for (double lon : {lonMin, lonMax})
            for (double lat : {latMin, latMax}) {
                const auto u = geoConvertUtm(lon, lat, c.zone);
                w = std::min(w, u.first);
                e = std::max(e, u.first);
                s = std::min(s, u.second);
                n = std::max(n, u.second);
            }
        EXPECT_NEAR(b.left, w, 0.5);
        EXPECT_NEAR(b.right, e, 0.5);
        EXPECT_NEAR(b.bottom, s, 0.5);
        EXPECT_NEAR(b.top, n, 0.5);
    }
    const CartographyManager::Bounds none = manager.computeUTMBoundsFromFile(file("missing.tif"));
    // An epsg of 0 alone does not tell a failed open from a file outside the zones: the arctic
    // file gives 0 as well, but with an empty error.
    EXPECT_EQ(none.epsg, 0);
    EXPECT_EQ(manager.lastError(), "CantCreateLayer");
}

TEST(CartographyTexts, ZoneRuleAndCodeTexts)
{
    // A longitude on a zone's edge belongs to the zone west of it: 0 gives 30 and -6 gives 29,
    // while 0.001 is already 31. Latitudes run from -80 inclusive to 84 exclusive; outside them
    // the code is -1, where computeUTMBoundsFromFile() reports 0.
    const struct {
        double lon, lat;
        int code;
    } zones[] = {{9, 45, 32632},  {-3, -10, 32730}, {0, 0, 32630},    {-6, 10, 32629},  {0.001, 1, 32631},
                 {180, 1, 32661}, {9, 84, -1},      {9, 83.99, 32632}, {9, -80, 32732}, {9, -80.01, -1}};
    for (const auto& z : zones)
        EXPECT_EQ(CoreRT::utmEpsgCode(z.lon, z.lat), z.code) << z.lon << " " << z.lat;

    // Codes in the 1000s and 2000s are shown less their base, so 1005 becomes 5 and 2040 becomes
    // 40. The neighbours 3000 and 3001 show that the projection warning is matched by its exact
    // code, with the generic text for unknown ones, negative codes included.
    const struct {
        int code;
        const char* text;
    } texts[] = {{0, "No error"},
                 {37, "Generic warning"},
                 {38, "Generic warning"},
                 {3000, "Generic warning"},
                 {-1, "Generic warning"},
                 {43, "Initialization error:  The dimension of the cache is not enough"},
                 {1005, "vgs::Error : 5"},
                 {2040, "pxs::Error : 40"},
                 {3001, "Warning: Projection missing"}};
    for (const auto& t : texts)
        EXPECT_EQ(CoreRT::cartographyErrorText(t.code), t.text) << t.code;
}

}  // namespace
