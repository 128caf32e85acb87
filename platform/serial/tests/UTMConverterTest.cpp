/*
 * Compares UTMConverter with the GeoConvert program, run as a child process for each point, then
 * checks polar and invalid input without it. The program has to be present at GEOCONVERT_PROGRAM,
 * or the comparison fails.
 */
#include <SerialCommunication/UTMConverter.h>

#include <QProcess>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>

using SerialCommunication::UTMConverter;

namespace {

// Asks GeographicLib's own GeoConvert for "lat lon" in UTM: "32n 519532.123 5038527.456".
bool geoConvert(double lat, double lon, int& zone, bool& north, double& e, double& n)
{
    QProcess process;
    process.start(QStringLiteral(GEOCONVERT_PROGRAM), {"-u", "-p", "3"});
    if (!process.waitForStarted()) return false;
    // Fixed notation keeps a tiny value such as -0.000001 from being written with an exponent.
    process.write(QString("%1 %2\n").arg(lat, 0, 'f', 9).arg(lon, 0, 'f', 9).toLatin1());
    // End of input lets GeoConvert finish; without it the wait below would run into its timeout.
    process.closeWriteChannel();
    if (!process.waitForFinished()) return false;
    std::istringstream out(process.readAllStandardOutput().toStdString());
    std::string zoneText;
    out >> zoneText >> e >> n;
    // A zone needs a digit and a letter, or stoi below would get an empty string and throw.
    if (!out || zoneText.size() < 2) return false;
    north = zoneText.back() == 'n';
    zone = std::stoi(zoneText.substr(0, zoneText.size() - 1));
    return true;
}

}  // namespace

TEST(UTMConverter, AgreesWithGeoConvert)
{
    // By longitude alone 4.5 E would be zone 31. The fourth point lies just west of the border
    // between zones 30 and 31.
    const double points[][2] = {{45.5, 9.25}, {-33.9, 18.4}, {60.5, 4.5} /* Norway exception zone 32 */,
                                {0.0, -0.000001}, {83.9, -170.0}};
    for (const auto& p : points) {
        int zone = 0, refZone = 0;
        bool north = false, refNorth = false;
        double e = 0, n = 0, refE = 0, refN = 0;
        ASSERT_TRUE(geoConvert(p[0], p[1], refZone, refNorth, refE, refN)) << "GeoConvert";
        ASSERT_TRUE(UTMConverter::fromLonLatWGS84(p[1], p[0], 100.0, zone, north, e, n));
        EXPECT_EQ(zone, refZone) << p[0] << " " << p[1];
        EXPECT_EQ(north, refNorth);
        EXPECT_NEAR(e, refE, 1e-3);
        EXPECT_NEAR(n, refN, 1e-3);
    }
}

TEST(UTMConverter, PolarGivesZoneZeroAndBadInputFails)
{
    int zone = -1;
    bool north = false;
    double e = 0, n = 0;
    ASSERT_TRUE(UTMConverter::fromLonLatWGS84(10.0, 88.0, 0.0, zone, north, e, n));
    EXPECT_EQ(zone, 0);
    EXPECT_TRUE(north);

    // Recognisable values show that a failed call leaves its outputs untouched.
    zone = 7;
    e = n = 1.0;
    EXPECT_FALSE(UTMConverter::fromLonLatWGS84(10.0, 90.5, 0.0, zone, north, e, n));
    EXPECT_FALSE(UTMConverter::fromLonLatWGS84(std::numeric_limits<double>::quiet_NaN(), 10.0, 0.0, zone, north, e, n));
    EXPECT_EQ(zone, 7);
    EXPECT_EQ(e, 1.0);
}
