/*
 * Feeds NMEA sentences through a pseudo terminal into the serial line and checks what the engine
 * makes of them. A sentence passes from the terminal to the shared serial manager, and from there
 * to the engine's last position and, while recording, to the swath as a fix. The PositioningSystem
 * object shows the operator's view of the same stream and is brought up to date by refresh().
 * Arrival is asynchronous, so the tests poll for an effect before they check values.
 */
#include "Recording.h"

#include <AppSteward/ApplicationInterface.h>
#include <AppSteward/PositioningSystem.h>

#include <SerialCommunication/SerialDeviceManager.h>

#include <TestSupport/Nmea.h>
#include <TestSupport/PseudoTerminal.h>

#include <QProcess>
#include <QString>

#include <chrono>
#include <cmath>
#include <functional>
#include <sstream>
#include <thread>

using namespace AppStewardTest;
using AppSteward::PositioningSystem;
using AppSteward::PositionTag;
using SerialCommunication::SerialDeviceManager;
using TestSupport::withChecksum;

namespace {

// GeographicLib's GeoConvert for "lat lon": zone, hemisphere, easting, northing.
bool geoConvert(double lat, double lon, int& zone, bool& north, double& e, double& n)
{
    // An outside program serves as the reference, so the engine's projection is not checked
    // against itself. The options ask for UTM with four decimals of a metre, well below the 2 mm
    // tolerance used later.
    QProcess process;
    process.start(QStringLiteral(GEOCONVERT_PROGRAM), {"-u", "-p", "4"});
    if (!process.waitForStarted()) return false;
    process.write(QString("%1 %2\n").arg(lat, 0, 'f', 10).arg(lon, 0, 'f', 10).toLatin1());
    // Closing the input tells the program that no more points follow; without it the program would
    // keep reading and the wait below would time out.
    process.closeWriteChannel();
    if (!process.waitForFinished()) return false;
    std::istringstream out(process.readAllStandardOutput().toStdString());
    std::string zoneText;
    out >> zoneText >> e >> n;
    // At least one digit and the hemisphere letter are needed for the split below: "32n" gives
    // zone 32 and north.
    if (!out || zoneText.size() < 2) return false;
    north = zoneText.back() == 'n';
    zone = std::stoi(zoneText.substr(0, zoneText.size() - 1));
    return true;
}

// Polls every 5 ms until the condition holds or the time is up. The condition may have side
// effects, such as refreshing the receiver state, and runs at least once even with a zero limit.
bool waitFor(const std::function<bool()>& condition, int ms = 3000)
{
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // One last look catches a condition that came true during the final sleep.
    return condition();
}

class Positioning : public Recording {
protected:
    void SetUp() override
    {
        // The base class goes first because the engine used below comes from it.
        Recording::SetUp();
        ASSERT_FALSE(pty.path().empty());
        SerialDeviceManager* serial = SerialDeviceManager::getInstance();
        ASSERT_TRUE(serial->connectSerialPort(pty.path(), 9600, 8, 0, 1, 0, false)) << serial->lastError();
        // The fixture keeps ownership; the engine only gets the raw pointer.
        system.reset(PositioningSystem::createByType(PositioningSystem::GPS));
        acquisition->positioning_setPositioningSystem(system.get());
        acquisition->positioning_setStringFilter("GGA");
    }
    // The serial manager is a single shared instance, so a port left open would carry over into
    // the next test.
    void TearDown() override { SerialDeviceManager::getInstance()->disconnectSerialPort(); }

    // Sends the sentence, then one that the library refuses and nobody
    // reads, and waits until the engine has seen the first.
    PositionTag sendAndRead(const std::string& sentence)
    {
        // Arrival is recognised by a changed position, so the sentence must name a place other
        // than the last one. If nothing changes within 3 s, the tag returned is simply the last
        // one read, which may be valid but old.
        PositionTag before = acquisition->positioning_getLastPosition();
        pty.writeLine(sentence);
        PositionTag now;
        waitFor([&] {
            now = acquisition->positioning_getLastPosition();
            return now.isValid() && !(now.pos() == before.pos());
        });
        return now;
    }

    TestSupport::PseudoTerminal pty;
    std::unique_ptr<PositioningSystem> system;
};

}  // namespace

TEST_F(Positioning, NmeaFromTheSerialLineGivesTheLastPositionInUtm)
{
    struct Place {
        double lat, lon;
    } places[] = {{45.5, 9.25}, {-33.9, 18.4}};
    // One place in each hemisphere and in different zones: 9.25 E lies in zone 32 and 18.4 E in
    // zone 34.
    for (const Place& p : places) {
        PositionTag tag = sendAndRead(TestSupport::ggaSentence(p.lat, p.lon));
        ASSERT_TRUE(tag.isValid());
        int zone = 0;
        bool north = false;
        double e = 0, n = 0;
        ASSERT_TRUE(geoConvert(p.lat, p.lon, zone, north, e, n));
        EXPECT_EQ(tag.utmZone(), zone);
        EXPECT_EQ(tag.northernHemisphere(), north);
        EXPECT_NEAR(tag.pos().x, e, 2e-3);
        EXPECT_NEAR(tag.pos().y, n, 2e-3);
        EXPECT_DOUBLE_EQ(tag.pos().z, 120.0);
        EXPECT_EQ(tag.quality().satellites, 9);
    }

    // Refused: a wrong checksum, a latitude of 91 degrees, a missing checksum.
    PositionTag last = acquisition->positioning_getLastPosition();
    std::string bad = TestSupport::ggaSentence(10.0, 10.0);
    // Swaps the last checksum digit for one that surely differs, whatever it was.
    bad[bad.size() - 1] = bad.back() == '0' ? '1' : '0';
    pty.writeLine(bad);
    pty.writeLine(withChecksum("GPGGA,101500.00,9100.0000,N,01000.0000,E,4,09,0.8,120.0,M,48.0,M,,"));
    pty.writeLine("$GPGGA,101500.00,1000.0000,N,01000.0000,E,4,09,0.8,120.0,M,48.0,M,,");
    // The line keeps its order, so the refused sentences are handled before this one. All three
    // lie in the north; had one been taken, the tag could show its position and fail the
    // hemisphere check below.
    PositionTag marker = sendAndRead(TestSupport::ggaSentence(-33.9, 18.5));  // the next valid one still arrives
    EXPECT_TRUE(marker.isValid());
    EXPECT_NE(marker.pos().x, last.pos().x);
    EXPECT_GT(std::fabs(marker.pos().y - 6245888.0), 100.0) << "a refused sentence was taken";
    EXPECT_FALSE(marker.northernHemisphere());
}

TEST_F(Positioning, TheOperatorsReceiverStateFollowsTheSentences)
{
    // The last three arguments are fix quality, satellites and HDOP; quality 4 is an RTK fixed
    // solution.
    pty.writeLine(TestSupport::ggaSentence(45.5, 9.25, 4, 9, 0.8));
    ASSERT_TRUE(waitFor([&] {
        system->refresh();
        return system->lastPosition().isValid();
    }));
    EXPECT_EQ(system->status(), 1);
    EXPECT_EQ(system->fixLevel, 1);
    EXPECT_EQ(system->overallLevel, 1);
    EXPECT_EQ(system->signalBars(), 4);
    EXPECT_EQ(system->fixTypeText(), "RTK fixed");
    EXPECT_FALSE(system->isDataTimeout());

    // Quality 0 with empty coordinates is a well-formed sentence that carries no position, so it
    // must mark the data invalid instead of being dropped.
    pty.writeLine(withChecksum("GPGGA,101501.00,,,,,0,00,,,M,,M,,"));
    ASSERT_TRUE(waitFor([&] {
        system->refresh();
        return system->invalidData;
    }));
    EXPECT_EQ(system->status(), 4);
    EXPECT_EQ(system->statusText(), "No position fix");

    pty.writeLine(TestSupport::ggaSentence(45.5, 9.25, 1, 3, 6.0));
    ASSERT_TRUE(waitFor([&] {
        system->refresh();
        return !system->invalidData;
    }));
    EXPECT_EQ(system->satellitesLevel, 4);
    EXPECT_EQ(system->hdopLevel, 4);
    // The position is valid again, yet three satellites and an HDOP of 6.0 are enough to keep the
    // overall status at 4.
    EXPECT_EQ(system->status(), 4);

    system->setDataTimeout(50);
    // Sleeping 80 ms with nothing sent outlasts the 50 ms limit; the state changes at the next
    // refresh.
    std::this_thread::sleep_for(std::chrono::milliseconds(80));
    system->refresh();
    EXPECT_TRUE(system->isDataTimeout());
    EXPECT_TRUE(system->isPositionTimeout());

    std::unique_ptr<PositioningSystem> internal(PositioningSystem::createByType(0));
    internal->refresh();
    EXPECT_EQ(internal->type(), 0);
    // Type 0 has received nothing at all and still reports no timeout.
    EXPECT_FALSE(internal->isDataTimeout());
    EXPECT_EQ(PositioningSystem::createByType(7), nullptr);
    system->setPPSParameters(2, 1, 4800, 0, 1, false);
    EXPECT_EQ(system->ppsBaudRate(), 4800);
    EXPECT_EQ(system->ppsType(), 2);
}

// Fixes that arrive while recording are kept with the distance the wheel had
// reached; the swath's plan positions, its trajectory and its file follow them.
TEST_F(Positioning, APositionedSwathLiesOnItsFixes)
{
    const double lat = 45.5, lon = 9.25;
    const double dLat = 1.0 / 111132.0;  // about a metre north
    Scene scene(configuration, {});
    ASSERT_TRUE(acquisition->system_startAcquisition(false, 1000));
    // Waits until channel 1 holds the given number of sweeps. updateInfo has to run before each
    // count is read, or the count would not move.
    auto consumed = [&](int count) {
        return waitFor([&] {
            AppSteward::ChannelData* c = acquisition->getChannel(1);
            c->updateInfo(DataManager::RawData);
            return c->sweepCount() == count;
        });
    };
    for (int k = 0; k < 50; ++k) driver->queue(scene.sweep(1, k));
    // A fix is tied to the distance reached when it arrives, so the sweeps must be in first. Fix a
    // then belongs to 49 * 0.02 = 0.98 m and fix b to 1.98 m.
    ASSERT_TRUE(consumed(50));
    PositionTag a = sendAndRead(TestSupport::ggaSentence(lat, lon));
    for (int k = 50; k < 100; ++k) driver->queue(scene.sweep(1, k));
    ASSERT_TRUE(consumed(100));
    PositionTag b = sendAndRead(TestSupport::ggaSentence(lat + dLat, lon));
    acquisition->system_stopAcquisition();
    ASSERT_TRUE(a.isValid());
    ASSERT_TRUE(b.isValid());

    // Measured from north towards east, hence easting first. It is not quite zero: 9.25 E lies off
    // the zone's central meridian at 9 E, so true north and grid north differ slightly.
    double heading = std::atan2(b.pos().x - a.pos().x, b.pos().y - a.pos().y);
    auto expectRadarAt = [&](AppSteward::ApplicationInterface& engine) {
        // Channel 2 sits at the radar's centre; the antenna is 0.5 m ahead.
        double e = 0, n = 0;
        // At 0.98 m the antenna stands on fix a, and the radar's centre is 0.5 m behind it along
        // the heading.
        ASSERT_TRUE(engine.processing_getUTMCoords(49 * 0.02f, 0.f, e, n));
        EXPECT_NEAR(e, a.pos().x - 0.5 * std::sin(heading), 2e-3);
        EXPECT_NEAR(n, a.pos().y - 0.5 * std::cos(heading), 2e-3);
        ASSERT_TRUE(engine.processing_loadTrajectoryData(0.3));
        const AppSteward::Trajectory& t = *engine.getTrajectory();
        // The fixes are about 1 m apart, more than the 0.3 m step, so both are kept as path
        // points.
        ASSERT_EQ(t.points().size(), 2u);
        EXPECT_NEAR(t.points()[1].y, b.pos().y, 1e-6);
        EXPECT_EQ(t.lastPosition().utmZone(), 32);
        EXPECT_NEAR(t.heading(), heading, 1e-6);
        EXPECT_DOUBLE_EQ(t.offset().x, 0.5);
        EXPECT_DOUBLE_EQ(t.offset().z, 1.5);
    };
    expectRadarAt(*acquisition);

    AppSteward::ApplicationInterface review;
    review.setRadarConfiguration(configuration);
    ASSERT_TRUE(review.processing_init(folder.wide(), L"Survey", "Data"));
    ASSERT_TRUE(review.processing_setCurrentSwath(1, false));
    // The same checks on an engine that knows the swath only from the survey folder show that the
    // fixes and the antenna offset were saved.
    expectRadarAt(review);
}
