// The project base: registration with the target registry, bounds, settings,
// coordinate system from the positioning receiver, radar configuration and
// arrays, positioning system hand-over, assisted mode.
#include <CoreTesting/ProjectSupport.h>

#include <CoreRT/Application.h>
#include <CoreRT/Array.h>
#include <CoreRT/AssistedTrajectory.h>
#include <CoreRT/CartographyManager.h>
#include <CoreRT/OverrideIPAddressFlag.h>
#include <CoreRT/ProjectData.h>
#include <CoreRT/ProjectReview.h>
#include <CoreRT/ProjectSettings.h>
#include <CoreRT/TargetManager.h>
#include <CoreRT/TargetPipe.h>
#include <CoreRT/TrackManager.h>
#include <CoreRT/UtmProjection.h>

#include <AppSteward/ApplicationInterface.h>
#include <AppSteward/PositioningSystem.h>

#include <SerialCommunication/SerialDeviceManager.h>

#include <QProcess>

#include <gtest/gtest.h>

using namespace CoreRT;
using namespace ProjectTest;
using SerialCommunication::SerialDeviceManager;

namespace {

// A positioning system that says when it is deleted.
class ProbePositioning : public AppSteward::PositioningSystem {
public:
    ProbePositioning(int type, bool* deleted) : PositioningSystem(type), _deleted(deleted) {}
    ~ProbePositioning() override
    {
        if (_deleted)
            *_deleted = true;
    }

private:
    bool* _deleted;
};

// The "ipaddr" flag, which a test can switch off again (the application
// keeps every flag it activated).
class AddressFlag : public OverrideIPAddressFlag {
public:
    void deactivate() { _active = false; }
};

// PROJ's easting and northing of a WGS 84 point in the given system.
bool projected(double lat, double lon, int epsg, double& easting, double& northing)
{
    QProcess process;
    process.start(QStringLiteral(GPR_CS2CS),
                  {"-f", "%.4f", "EPSG:4326", QStringLiteral("EPSG:%1").arg(epsg)});
    if (!process.waitForStarted())
        return false;
    process.write(QString("%1 %2\n").arg(lat, 0, 'f', 10).arg(lon, 0, 'f', 10).toLatin1());
    process.closeWriteChannel();
    if (!process.waitForFinished())
        return false;
    std::istringstream out(process.readAllStandardOutput().toStdString());
    out >> easting >> northing;
    return static_cast<bool>(out);
}

}  // namespace

TEST(Project, TheNewestProjectAnswersTheTargetRegistryUntilItGoes)
{
    TargetManager::reset();
    auto first = std::make_unique<ProjectReview>();
    EXPECT_EQ(TargetManager::project(), first.get());
    auto second = std::make_unique<ProjectReview>();
    EXPECT_EQ(TargetManager::project(), second.get());
    first.reset();
    EXPECT_EQ(TargetManager::project(), second.get()) << "an older project leaving does not unregister the newest";

    // The registry compares depths at the project's velocity: a marker taken
    // 1 m deep at 1e8 m/s lies 2 m deep at 2e8 m/s.
    second->data()->setPropagationVelocity(PropagationVelocity(2e8));
    auto* pipe = new TargetPipe;
    Marker marker(PropagationVelocity(1e8));
    marker.setCoords(5.0, 0.0, 1.0);
    marker.setSwath(0);
    pipe->addMarkers({marker});
    TargetManager::addTarget(pipe);
    EXPECT_EQ(TargetManager::findTarget(0, 0, 5.0, 2.0, 0.01, 0.01), pipe);
    EXPECT_EQ(TargetManager::findTarget(0, 0, 5.0, 1.0, 0.01, 0.01), nullptr);

    second.reset();
    EXPECT_EQ(TargetManager::project(), nullptr);
    TargetManager::reset();
}

TEST(Project, BoundsGoToTheCartographyInTheirOrder)
{
    ProjectReview project;
    const Project::Bounds initial = project.bounds();
    EXPECT_EQ(initial.top, 10.0);
    EXPECT_EQ(initial.bottom, -10.0);
    EXPECT_EQ(initial.left, -10.0);
    EXPECT_EQ(initial.right, 10.0);

    project.setBounds(1, 2, 3, 4);  // top, right, bottom, left
    const Project::Bounds b = project.bounds();
    EXPECT_EQ(b.top, 1.0);
    EXPECT_EQ(b.bottom, 3.0);
    EXPECT_EQ(b.left, 4.0);
    EXPECT_EQ(b.right, 2.0);
    const CartographyManager::Bounds map = project.cartographyManager()->workspaceBounds();
    EXPECT_EQ(map.top, 1.0);
    EXPECT_EQ(map.right, 2.0);
    EXPECT_EQ(map.bottom, 3.0);
    EXPECT_EQ(map.left, 4.0);
}

TEST(Project, SettingsStartEmptyAndNullInstallsTheDefaults)
{
    ProjectReview project;
    EXPECT_EQ(project.settings()->serialPort(), "");
    EXPECT_EQ(project.settings()->serialBaudRate(), 0);

    project.setProjectSettings(nullptr);
    const ProjectSettings& s = *project.settings();
    EXPECT_EQ(s.serialPort(), "COM1");
    EXPECT_EQ(s.serialBaudRate(), 9600);
    EXPECT_EQ(s.serialByteSize(), 8);
    EXPECT_EQ(s.serialBitStop(), 1);
    EXPECT_EQ(s.serialParity(), 0);
    EXPECT_EQ(s.serialFlowControl(), 0);
    EXPECT_FALSE(s.serialLogEnabled());
}

TEST(Project, UtmZonesAreAnnouncedAndReachTheMap)
{
    const struct {
        uint32_t code;
        const char* announced;
    } table[] = {{32632, "\nUTM Zone: 32North\n\n"}, {32733, "\nUTM Zone: 33South\n\n"},
                 {32700, "\nUTM Zone: 100South\n\n"}};
    for (const auto& row : table) {
        ProjectReview project;
        EXPECT_FALSE(project.updateCartographyProjection()) << "no projection yet";
        testing::internal::CaptureStdout();
        project.setUTMZone(new UtmProjection(row.code));
        EXPECT_EQ(testing::internal::GetCapturedStdout(), row.announced);
        ASSERT_TRUE(project.getSRS().hasProjection());
        EXPECT_EQ(project.getSRS().projection()->EPSGCode(), row.code);
        EXPECT_TRUE(project.updateCartographyProjection());
        EXPECT_EQ(project.cartographyManager()->projection(), static_cast<int>(row.code));

        testing::internal::CaptureStdout();
        project.setUTMZone(nullptr);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        EXPECT_FALSE(project.getSRS().hasProjection());
    }
}

TEST(Project, ANewConfigurationLeavesOnlyItsOwnArraysAndNoTrack)
{
    TempFolder folder;
    ProjectReview project;
    project.setRadarConfiguration(makeConfiguration(folder.path() + "/a", {{500, 2, 1}, {200, 1, 1}}));
    project.trackManager()->addTrack(Track::New(1, Track::Transversal, Track::Push, -1));
    ASSERT_EQ(project.trackManager()->arrayCount(), 2);

    project.setRadarConfiguration(makeConfiguration(folder.path() + "/b", {{800, 1, 2, true}}));
    EXPECT_EQ(project.trackManager()->trackCount(), 0);
    ASSERT_EQ(project.trackManager()->arrayCount(), 1);
    const std::shared_ptr<Array> array = project.trackManager()->array(1);
    ASSERT_TRUE(array);
    EXPECT_EQ(array->id(), 1);
    EXPECT_EQ(array->name(), "800 VV");
    EXPECT_EQ(array->polarization(), Array::VV);
    EXPECT_EQ(array->frequency(), 800);
    EXPECT_EQ(project.engine()->getChannelCount(), 1) << "the engine has the new configuration too";

    project.setRadarConfiguration(nullptr);
    EXPECT_EQ(project.trackManager()->arrayCount(), 0);
    EXPECT_FALSE(project.getRadarConfiguration());
}

TEST(Project, AnActiveAddressFlagRewritesTheUnitsOfTheConfiguration)
{
    TempFolder folder;
    auto* flag = new AddressFlag;
    flag->setOptions({"192.168.7.40"});
    ASSERT_TRUE(Application::_sharedThis->activateFlag(flag));

    ProjectReview project;
    const auto configuration = makeConfiguration(folder.path(), {{500, 1, 1}});
    project.setRadarConfiguration(configuration);
    EXPECT_EQ(configuration->acu(1).ip(), "192.168.7.40") << "changed in place, shared with the caller";

    flag->deactivate();
    const auto untouched = makeConfiguration(folder.path() + "/b", {{500, 1, 1}});
    project.setRadarConfiguration(untouched);
    EXPECT_EQ(untouched->acu(1).ip(), "127.0.0.1");
}

TEST(Project, APositioningSystemReplacesTheOldOneInTheEngineWithTheFilter)
{
    ProjectReview project;
    ProjectSettings* settings = ProjectSettings::defaultSettings();
    settings->setSerialStringFilter("GGA");
    project.setProjectSettings(settings);

    bool firstDeleted = false;
    bool secondDeleted = false;
    auto* first = new ProbePositioning(AppSteward::PositioningSystem::GPS, &firstDeleted);
    project.setPositioningSystem(first);
    EXPECT_EQ(project.engine()->positioning_getPositioningSystem(), first);
    EXPECT_EQ(SerialDeviceManager::getInstance()->filter(), "GGA");

    project.setPositioningSystem(first);
    EXPECT_FALSE(firstDeleted) << "the system already held is kept";

    auto* second = new ProbePositioning(AppSteward::PositioningSystem::PPS, &secondDeleted);
    project.setPositioningSystem(second);
    EXPECT_TRUE(firstDeleted);
    EXPECT_EQ(project.getPositioningSystem(), second);

    SerialDeviceManager::getInstance()->setFilter("");
    project.setPositioningSystem(nullptr);
    EXPECT_TRUE(secondDeleted);
    EXPECT_EQ(project.engine()->positioning_getPositioningSystem(), nullptr);
    EXPECT_EQ(SerialDeviceManager::getInstance()->filter(), "GGA") << "the filter is sent again";
    SerialDeviceManager::getInstance()->setFilter("");
}

TEST(Project, AssistedModeLastsFromEnableToDisable)
{
    ProjectReview project;
    EXPECT_FALSE(project.isAssisted());
    AssistedTrajectory* trajectory = project.enableAssistedTrajectoryManager();
    ASSERT_NE(trajectory, nullptr);
    EXPECT_TRUE(project.isAssisted());
    EXPECT_EQ(project.enableAssistedTrajectoryManager(), trajectory) << "the existing one";
    project.disableAssistedTrajectoryManager();
    EXPECT_FALSE(project.isAssisted());
    EXPECT_EQ(project.assistedTrajectory(), nullptr);
}

// The coordinate system from the receiver's first position, played over a
// pseudo-terminal; the engine reads it through the serial manager.
class ProjectPositioning : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(pty.path().empty());
        ASSERT_TRUE(SerialDeviceManager::getInstance()->connectSerialPort(pty.path(), 9600, 8, 0, 1, 0, false))
            << SerialDeviceManager::getInstance()->lastError();
    }
    void TearDown() override { SerialDeviceManager::getInstance()->disconnectSerialPort(); }

    // Plays the position until the engine has it.
    bool feed(ProjectReview& project, double lat, double lon)
    {
        return waitFor([&] {
            pty.writeLine(gga(lat, lon));
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            return project.engine()->positioning_getLastPosition().isValid();
        });
    }

    Pty pty;
};

TEST_F(ProjectPositioning, TheFirstPositionGivesTheUtmZoneThatProjPlacesItIn)
{
    const struct {
        double lat, lon;
        int type;
        uint32_t code;
    } table[] = {{45.0, 9.0, AppSteward::PositioningSystem::PPS, 32632},
                 {-10.0, -3.0, AppSteward::PositioningSystem::GPS, 32730},
                 {0.5, 0.5, AppSteward::PositioningSystem::GPS, 32631}};
    for (const auto& row : table) {
        ProjectReview project;
        project.setPositioningSystem(AppSteward::PositioningSystem::createByType(row.type));
        ASSERT_TRUE(feed(project, row.lat, row.lon));
        testing::internal::CaptureStdout();
        project.updateSRS();
        testing::internal::GetCapturedStdout();

        ASSERT_TRUE(project.getSRS().hasProjection()) << row.lat << " " << row.lon;
        const uint32_t code = project.getSRS().projection()->EPSGCode();
        EXPECT_EQ(code, row.code);
        EXPECT_EQ(project.cartographyManager()->projection(), static_cast<int>(code));
        // PROJ puts the point where the engine's position is, in that zone.
        const AppSteward::PositionTag position = project.engine()->positioning_getLastPosition();
        double easting = 0.0;
        double northing = 0.0;
        ASSERT_TRUE(projected(row.lat, row.lon, static_cast<int>(code), easting, northing));
        EXPECT_NEAR(position.pos().x, easting, 1e-3);
        EXPECT_NEAR(position.pos().y, northing, 1e-3);
        const Project::Bounds b = project.bounds();
        EXPECT_DOUBLE_EQ(b.top, position.pos().y + 100.0);
        EXPECT_DOUBLE_EQ(b.bottom, position.pos().y - 100.0);
        EXPECT_DOUBLE_EQ(b.left, position.pos().x - 100.0);
        EXPECT_DOUBLE_EQ(b.right, position.pos().x + 100.0);

        // Once there is a projection, later positions change nothing.
        ASSERT_TRUE(feed(project, row.lat + 20.0, row.lon + 20.0));
        project.updateSRS();
        EXPECT_EQ(project.getSRS().projection()->EPSGCode(), code);
        EXPECT_DOUBLE_EQ(project.bounds().top, b.top);
    }
}

TEST_F(ProjectPositioning, PolarPositionsAndOtherReceiversLeaveTheSystemAlone)
{
    {
        // North of 84 degrees the engine answers zone 0 (polar).
        ProjectReview project;
        project.setPositioningSystem(AppSteward::PositioningSystem::createByType(AppSteward::PositioningSystem::GPS));
        ASSERT_TRUE(feed(project, 86.0, 10.0));
        testing::internal::CaptureStdout();
        project.updateSRS();
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "\nUTM Zone not valid: 0North\n\n");
        EXPECT_FALSE(project.getSRS().hasProjection());
        EXPECT_EQ(project.bounds().top, 10.0);
    }
    for (int type : {AppSteward::PositioningSystem::Internal, AppSteward::PositioningSystem::TS}) {
        ProjectReview project;
        project.setPositioningSystem(AppSteward::PositioningSystem::createByType(type));
        pty.writeLine(gga(45.0, 9.0));
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        project.updateSRS();
        EXPECT_FALSE(project.getSRS().hasProjection()) << "type " << type;
    }
    ProjectReview none;
    none.updateSRS();
    EXPECT_FALSE(none.getSRS().hasProjection());
}
