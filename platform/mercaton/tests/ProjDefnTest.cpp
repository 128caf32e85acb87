/*
 * Checks the projection definition record against other tools and against itself. The first test
 * lets gdal_translate tag a tiny grid with a definition, reads the GeoKeys back through listgeo
 * and compares them with the record made from the same definition. The second turns definitions
 * into records and back into WKT, then requires the resulting projections to convert a point
 * alike. It ends with records that hold nothing and with the record derived on first use. The
 * first test needs both command line tools.
 */
#include <Mercaton/ProjectionImpl.h>

#include <TestSupport/RunTool.h>
#include <TestSupport/TempFolder.h>

#include <gtest/gtest.h>

#include <geo_normalize.h>
#include <geotiff.h>
#include <geovalues.h>
#include <ogr_spatialref.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

using mrc::CProjectionImpl;
using mrc::SProjDefn;

namespace {

// Integer codes are kept as double too, which holds them exactly; isDouble lets the test pick out
// the real-valued parameters.
struct ListedKey {
    bool isDouble = false;
    double value = 0;
};

// The GeoKeys that listgeo reads from a file: key number to value (codes
// given by name or as "Code-n" are turned into numbers).
std::map<int, ListedKey> listgeoKeys(const std::string& tif)
{
    const auto run = TestSupport::RunTool({"listgeo", "-no_norm", tif});
    std::map<int, ListedKey> keys;
    std::istringstream lines(run.out);
    std::string line;
    while (std::getline(lines, line)) {
        // A line such as "GTModelTypeGeoKey (Short,1): ModelTypeProjected" splits into the name
        // before " (", the type "Short,1" and the value after "): ". Lines without both marks are
        // headings or other output.
        const auto open = line.find(" (");
        const auto colon = line.find("): ");
        if (open == std::string::npos || colon == std::string::npos)
            continue;
        std::string name = line.substr(0, open);
        // The indentation has to go, because GTIFKeyCode compares whole names; a name it does not
        // know gives a negative code and the line is skipped.
        name.erase(0, name.find_first_not_of(' '));
        const int key = GTIFKeyCode(name.c_str());
        if (key < 0)
            continue;
        const std::string type = line.substr(open + 2, colon - open - 2);
        std::string value = line.substr(colon + 3);
        ListedKey k;
        if (type.rfind("Double", 0) == 0) {
            k.isDouble = true;
            k.value = std::atof(value.c_str());
        } else if (type.rfind("Short", 0) == 0) {
            if (value.rfind("Code-", 0) == 0) {
                // Skips the five characters of "Code-"; atoi stops at the first character that is
                // no digit, so "Code-32632 (...)" gives 32632.
                k.value = std::atoi(value.c_str() + 5);
            } else if (std::isdigit(static_cast<unsigned char>(value[0]))) {
                k.value = std::atoi(value.c_str());
            } else {
                // Only the symbolic name up to the first space is looked up; a description printed
                // after it would spoil the match. Without a space the whole value is used.
                value = value.substr(0, value.find(' '));
                k.value = GTIFValueCode(static_cast<geokey_t>(key), value.c_str());
            }
        } else {
            // Text keys, such as citations, have no number to compare.
            continue;
        }
        keys[key] = k;
    }
    return keys;
}

// Exports in OGR's default WKT form. The exported text is allocated by the library, so it is
// copied into a string and then freed.
std::string wktOf(const std::string& definition)
{
    OGRSpatialReference srs;
    srs.SetFromUserInput(definition.c_str());
    char* text = nullptr;
    srs.exportToWkt(&text);
    std::string wkt = text ? text : "";
    CPLFree(text);
    return wkt;
}

// The six projection parameters all differ, so a value stored under the wrong key shows up as a
// mismatch.
const char* kLcc =
    "+proj=lcc +lat_0=45.5 +lon_0=10.25 +lat_1=47 +lat_2=43.75 +x_0=500000 +y_0=250000 +datum=WGS84 +units=m "
    "+no_defs +type=crs";

}  // namespace

TEST(ProjDefn, AgreesWithListgeoKeysOfGdalTranslate)
{
    TestSupport::TempFolder temp;
    const std::string grid = temp.path() + "/in.asc";
    // The temporary stream closes at the end of this statement, so the grid is complete on disk
    // before gdal_translate opens it.
    std::ofstream(grid) << "ncols 2\nnrows 2\nxllcorner 0\nyllcorner 0\ncellsize 1\n0 1\n2 3\n";
    // One projected system with a code, one without, and one geographic system take different sets
    // of keys.
    for (const std::string& definition : {std::string("EPSG:32632"), std::string(kLcc), std::string("EPSG:4326")}) {
        const std::string tif = temp.path() + "/out.tif";
        const auto translated =
            TestSupport::RunTool({"gdal_translate", "-q", "-a_srs", definition, grid, tif});
        ASSERT_EQ(translated.status, 0) << definition;
        const auto keys = listgeoKeys(tif);
        ASSERT_TRUE(keys.count(GTModelTypeGeoKey)) << definition;

        SProjDefn defn;
        ASSERT_TRUE(defn.SetFromWkt(wktOf(definition).c_str())) << definition;
        EXPECT_EQ(defn.DefnSet, 1);
        EXPECT_EQ(defn.Model, keys.at(GTModelTypeGeoKey).value) << definition;
        const struct {
            int key;
            int field;
        } shorts[] = {
            {ProjectedCSTypeGeoKey, defn.PCS},       {GeographicTypeGeoKey, defn.GCS},
            {ProjCoordTransGeoKey, defn.CTProjection}, {ProjLinearUnitsGeoKey, defn.UOMLength},
            {ProjectionGeoKey, defn.ProjCode},
        };
        for (const auto& s : shorts) {
            const auto it = keys.find(s.key);
            // A file that names its system by code need not list the parts, so keys that listgeo
            // does not show are passed over.
            if (it != keys.end()) {
                EXPECT_EQ(s.field, it->second.value) << definition << " key " << s.key;
            }
        }
        int doubles = 0;
        for (const auto& [key, listed] : keys) {
            // The bounds are key numbers: between them lie the projection parameters, while
            // real-valued keys outside, such as the ellipsoid axes, are left out.
            if (!listed.isDouble || key < ProjStdParallel1GeoKey || key > ProjRectifiedGridAngleGeoKey)
                continue;
            // libgeotiff's record holds the false origin of a two-parallel
            // Lambert projection as its false easting and northing.
            double value = 0;
            const int alias = key == ProjFalseOriginEastingGeoKey    ? ProjFalseEastingGeoKey
                              : key == ProjFalseOriginNorthingGeoKey ? ProjFalseNorthingGeoKey
                                                                     : key;
            // The key itself is tried first, then its alias. For keys without an alias both calls
            // are the same, so a missing parameter still fails.
            ASSERT_TRUE(defn.GetParm(key, value) || defn.GetParm(alias, value)) << definition << " key " << key;
            EXPECT_NEAR(value, listed.value, 1e-9) << definition << " key " << key;
            ++doubles;
        }
        if (definition == kLcc) {
            EXPECT_EQ(defn.PCS, KvUserDefined);
            EXPECT_EQ(defn.CTProjection, CT_LambertConfConic_2SP);
            // Two parallels, the origin's latitude and longitude, easting and northing make six.
            // The minimum keeps the loop from passing because it compared nothing.
            EXPECT_GE(doubles, 6);
            EXPECT_DOUBLE_EQ(defn.SemiMajor, 6378137.0);
        }
        if (definition == "EPSG:32632") {
            // EPSG 32632 is UTM zone 32 north on WGS 84, whose geographic system is 4326.
            EXPECT_EQ(defn.PCS, 32632);
            EXPECT_EQ(defn.GCS, 4326);
            EXPECT_EQ(defn.Zone, 32);
        }
        // The next definition writes to the same name, so the old file must not be there to be
        // read by mistake.
        std::remove(tif.c_str());
    }
}

TEST(ProjDefn, RoundTripsThroughGeoKeys)
{
    // Besides the EPSG codes, the cases bring in a user-defined Lambert, a datum shift, a sphere
    // and a foot-based system. In the last, x_0 is given in metres although the unit is feet:
    // 152400.3048 m is 500000 US survey feet.
    const std::string cases[] = {
        "EPSG:32632",
        "EPSG:4326",
        "EPSG:3857",
        kLcc,
        "+proj=tmerc +lat_0=0 +lon_0=9 +k=0.9996 +x_0=1500000 +y_0=0 +ellps=intl "
        "+towgs84=-104.1,-49.1,-9.9,0.971,-2.917,0.714,-11.68 +units=m +no_defs +type=crs",
        "+proj=merc +lon_0=0 +lat_ts=0 +x_0=0 +y_0=0 +R=6356752.3142 +units=m +no_defs +type=crs",
        "+proj=tmerc +lat_0=0 +lon_0=-120 +k=0.9999 +x_0=152400.3048 +y_0=0 +datum=NAD83 +units=us-ft +no_defs "
        "+type=crs",
    };
    for (const std::string& definition : cases) {
        SProjDefn defn;
        // Despite its name the method is given EPSG codes and PROJ strings here, and must accept
        // them.
        ASSERT_TRUE(defn.SetFromWkt(definition.c_str())) << definition;
        char* wkt = nullptr;
        ASSERT_TRUE(defn.WktFromGtifDefn(&wkt)) << definition;
        ASSERT_NE(wkt, nullptr);
        OGRSpatialReference back, original;
        EXPECT_EQ(back.importFromWkt(wkt), OGRERR_NONE);
        SProjDefn::Release(wkt);
        original.SetFromUserInput(definition.c_str());
        // EPSG systems come back as themselves; the others convert alike (below).
        const char* options[] = {"IGNORE_DATA_AXIS_TO_SRS_AXIS_MAPPING=YES", "CRITERION=EQUIVALENT_EXCEPT_AXIS_ORDER_GEOGCRS", nullptr};
        if (definition.rfind("EPSG:", 0) == 0) {
            EXPECT_TRUE(back.IsSame(&original, options)) << definition;
        }
        double shift[7] = {};
        // Compares only whether both sides carry a shift, not its values; those take effect in the
        // conversion below.
        EXPECT_EQ(back.GetTOWGS84(shift, 7) == OGRERR_NONE, original.GetTOWGS84(shift, 7) == OGRERR_NONE)
            << definition;

        // The projection made from the record converts like the original.
        CProjectionImpl fromDefn(defn);
        ASSERT_TRUE(fromDefn.IsValid()) << definition;
        std::unique_ptr<mrc::CProjection> direct(mrc::CProjection::CreateFromString(definition.c_str()));
        std::unique_ptr<mrc::CProjection> wgs84(mrc::CProjection::CreateFromEpsgCode(4326));
        // The same longitude and latitude go through both projections, so any difference comes
        // from the trip through the record. The tolerance is in the target's own unit.
        double a[2] = {9.5, 44.5}, b[2] = {9.5, 44.5};
        ASSERT_TRUE(wgs84->ProjToProj(fromDefn, a, 1, 2)) << definition;
        ASSERT_TRUE(wgs84->ProjToProj(*direct, b, 1, 2)) << definition;
        EXPECT_NEAR(a[0], b[0], 1e-6) << definition;
        EXPECT_NEAR(a[1], b[1], 1e-6) << definition;
    }

    // A record without keys makes no reference.
    SProjDefn empty;
    // A non-null start value proves that the failing call itself sets the pointer to null; it is
    // never dereferenced.
    char* wkt = reinterpret_cast<char*>(1);
    EXPECT_FALSE(empty.WktFromGtifDefn(&wkt));
    EXPECT_EQ(wkt, nullptr);
    EXPECT_FALSE(empty.SetFromWkt("nonsense"));
    EXPECT_FALSE(empty.SetFromWkt(nullptr));
    EXPECT_EQ(empty.Model, 0);
    // No WKT comes out of an empty record, so nothing is imported and the core keeps its initial
    // invalid state.
    CProjectionImpl invalid(empty);
    EXPECT_FALSE(invalid.IsValid());

    // The record of an EPSG projection, filled on first use.
    CProjectionImpl utm(32632, nullptr);
    // The first call derives the record from the projection's WKT; the second reads the cached
    // one.
    EXPECT_EQ(utm.GetProjDefn().PCS, 32632);
    EXPECT_EQ(utm.GetProjDefn().Model, ModelTypeProjected);
}
