// The T-scan's marker manager over a live project with a radar of the
// test's own: which markers it draws and how, picking a point as a marker on
// the nearest channel of the array, and comparing markers.
#include <TestSupport/GLTest.h>
#include <CoreTesting/ProjectSupport.h>

#include <CoreRT/RadarProgrammingDialog.h>
#include <CoreRT/CoordinateConverter.h>
#include <CoreRT/MarkerManagerTScan.h>
#include <CoreRT/ProjectAcquisition.h>
#include <CoreRT/ProjectData.h>
#include <CoreRT/TScanGL.h>

#include <glm/mat4x4.hpp>

#include <memory>

using namespace CoreRT;
using Field = Scan::Field;

namespace {

// A survey of one array of three channels (ids 1 to 3).
class Survey {
public:
    Survey()
    {
        project.reset(new ProjectAcquisition);
        project->setName(L"Survey");
        project->setFolder(folder.wide());
        project->setRadarConfiguration(ProjectTest::makeConfiguration(folder.path() + "/config", {{500, 3, 2}}));
    }
    // Starts swath 1, so that positions have map coordinates.
    bool start()
    {
        return project->initRadarAcquisition(&CoreRT::radarProgressCallback, &CoreRT::radarMessageCallback, &CoreRT::radarStatusCallback) &&
               project->startRadarAcquisition(ProjectAcquisition::DefaultMode, ProjectAcquisition::Push, false, 1000);
    }
    ~Survey()
    {
        if (project->isAcquisitionRunning())
            project->stopRadarAcquisition();
    }

    ProjectTest::FakeRadarScope radars;
    ProjectTest::TempFolder folder;
    std::unique_ptr<ProjectAcquisition> project;
};

// A section of the array at 12.5 m: three columns at the channels' offsets,
// depths 0 to 0.3 m.
class Section {
public:
    explicit Section(const ProjectData& data) : field(4, 3)
    {
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 4; ++i) {
                Field::Cell& cell = field.cell(i, j);
                cell.position.x = 12.5;
                cell.position.y = data.getChannelYPosition(j + 1);
                cell.position.z = 0.1 * i;
            }
        scan.update(&field);
        scan.setCurrentPosition(12.5f);
        scan.setArray(1);
    }
    Field field;
    TScanGL scan;
};

Marker marker(int swath, int channel, double t, double l, double depth, double velocity = 1e8)
{
    Marker m{PropagationVelocity(velocity)};
    m.setSwath(swath);
    m.setChannel(channel);
    m.setCoords(t, l, depth);
    return m;
}

class MarkersTScan : public ::testing::Test {
protected:
    void SetUp() override { MarkerManager::clearMarkers(); }
    void TearDown() override { MarkerManager::clearMarkers(); }
};

class MarkersTScanDraw : public TestSupport::GLTest {
protected:
    void SetUp() override
    {
        TestSupport::GLTest::SetUp();
        MarkerManager::clearMarkers();
    }
    void TearDown() override { MarkerManager::clearMarkers(); }
};

}  // namespace

TEST_F(MarkersTScan, APickBecomesAMarkerOnTheNearestChannel)
{
    Survey survey;
    ASSERT_TRUE(survey.start()) << survey.project->getAcquisitionError();
    ProjectData& data = *survey.project->data();
    const double y1 = data.getChannelYPosition(1);
    const double y2 = data.getChannelYPosition(2);
    const double y3 = data.getChannelYPosition(3);
    ASSERT_LT(y1, y2);
    ASSERT_LT(y2, y3);
    Section section(data);
    MarkerManagerTScan manager(survey.project.get());
    const int swath = survey.project->currentTrackID();
    ASSERT_GT(swath, 0);

    const struct {
        double x, y;
        int channel;
        double l;
    } picks[] = {
        {-(y2 + 0.3 * (y3 - y2)), -0.15, 2, y2},
        {-(y3 - 0.01), -0.3, 3, y3},
        {-y1, 0.0, 1, y1},
        // Halfway between two channels the first of them wins.
        {-(y1 + y2) / 2.0, -0.2, 1, y1},
    };
    for (const auto& pick : picks) {
        MarkerManager::clearMarkers();
        ASSERT_TRUE(manager.collectMarker(7, glm::dvec3(pick.x, pick.y, 0.0), &section.scan)) << pick.x;
        ASSERT_EQ(MarkerManager::markers().size(), 1u);
        const Marker& m = MarkerManager::markers().front();
        EXPECT_EQ(m.channel(), pick.channel) << pick.x;
        EXPECT_EQ(m.lCoord(), pick.l);
        EXPECT_DOUBLE_EQ(m.depth(), -pick.y);
        EXPECT_EQ(m.tCoord(), 12.5);
        EXPECT_EQ(m.swath(), swath);
        EXPECT_EQ(m.propagationVelocity().asM_S(), data.propagationVelocity().asM_S());
        double easting = 0, northing = 0;
        ASSERT_TRUE(survey.project->coordinateConverter()->getUTMCoords(12.5, pick.l, easting, northing));
        EXPECT_EQ(m.x(), easting);
        EXPECT_EQ(m.y(), northing);
    }
}

TEST_F(MarkersTScan, NothingIsCollectedWhereThePickHasNoPlace)
{
    Survey survey;
    ASSERT_TRUE(survey.start());
    Section section(*survey.project->data());
    MarkerManagerTScan manager(survey.project.get());
    MarkerManagerTScan detached(nullptr);
    const glm::dvec3 inside(-section.field.cell(0, 1).position.y, -0.1, 0.0);
    ASSERT_TRUE(manager.collectMarker(0, inside, &section.scan));
    MarkerManager::clearMarkers();

    // Outside the section's box, by x, y or z.
    const glm::box3 box = section.scan.getBoundingBox();
    for (const glm::dvec3& p : {glm::dvec3(box.max.x + 0.01, -0.1, 0.0), glm::dvec3(inside.x, 0.01, 0.0),
                                glm::dvec3(inside.x, box.min.y - 0.01, 0.0), glm::dvec3(inside.x, -0.1, 0.5)})
        EXPECT_FALSE(manager.collectMarker(0, p, &section.scan)) << p.x << "," << p.y << "," << p.z;
    // No scan, a scan that is not a section, no project.
    EXPECT_FALSE(manager.collectMarker(0, inside, nullptr));
    EXPECT_FALSE(detached.collectMarker(0, inside, &section.scan));
    // An array without channels.
    section.scan.setArray(9);
    EXPECT_FALSE(manager.collectMarker(0, inside, &section.scan));
    EXPECT_TRUE(MarkerManager::markers().empty());
}

TEST_F(MarkersTScan, APositionWithoutMapCoordinatesCollectsNothing)
{
    // No swath has been started: the engine knows no map position.
    Survey survey;
    Section section(*survey.project->data());
    MarkerManagerTScan manager(survey.project.get());
    EXPECT_FALSE(manager.collectMarker(0, glm::dvec3(-section.field.cell(0, 0).position.y, -0.1, 0.0), &section.scan));
    EXPECT_TRUE(MarkerManager::markers().empty());
}

TEST_F(MarkersTScan, MarkersAreEqualOnOneChannelOfTheCurrentSwathWithinAnEighthOfACentimetre)
{
    Survey survey;
    ASSERT_TRUE(survey.start());
    MarkerManagerTScan manager(survey.project.get());
    const int s = survey.project->currentTrackID();
    const double v = survey.project->data()->propagationVelocity().asM_S();
    const Marker a = marker(s, 2, 12.5, 0.2, 0.5, v);
    const struct {
        const char* name;
        Marker b;
        bool equal;
    } cases[] = {
        {"the same point", marker(s, 2, 12.5, 0.2, 0.5, v), true},
        {"0.012 apart in depth", marker(s, 2, 12.5, 0.2, 0.512, v), true},
        {"0.013 apart across", marker(s, 2, 12.5, 0.213, 0.5, v), false},
        {"0.009 apart in both", marker(s, 2, 12.5, 0.209, 0.509, v), false},
        // T is not compared.
        {"at another T", marker(s, 2, 14.0, 0.2, 0.5, v), true},
        // The same travel time at twice the velocity is the same depth.
        {"stored at another velocity", marker(s, 2, 12.5, 0.2, 1.0, 2 * v), true},
        {"on another channel", marker(s, 3, 12.5, 0.2, 0.5, v), false},
        {"on another swath", marker(s + 1, 2, 12.5, 0.2, 0.5, v), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(manager.checkEqualMarkers(a, c.b, nullptr), c.equal) << c.name;
        EXPECT_EQ(manager.checkEqualMarkers(c.b, a, nullptr), c.equal) << c.name;
    }
    const Marker old = marker(s + 1, 2, 12.5, 0.2, 0.5, v);
    EXPECT_FALSE(manager.checkEqualMarkers(old, old, nullptr)) << "both off the current swath";
    EXPECT_FALSE(MarkerManagerTScan(nullptr).checkEqualMarkers(a, a, nullptr));
}

TEST_F(MarkersTScanDraw, DrawsTheMarkersOfTheSectionOnly)
{
    // Without a started swath the current swath is 0.
    Survey survey;
    ASSERT_EQ(survey.project->currentTrackID(), 0);
    const double v = survey.project->data()->propagationVelocity().asM_S();
    Section section(*survey.project->data());
    const glm::box3 box = section.scan.getBoundingBox();
    ASSERT_LT(box.min.x, -0.2);
    ASSERT_GT(box.max.x, -0.2);

    // x from -1 to 0 and y from -1 to 0 on 100 x 100 pixels.
    OpenGL::Renderer renderer;
    TestSupport::Target target(renderer, 100, 100);
    ASSERT_TRUE(target.isReady());
    renderer.setOrthographicProjection(-1.0, 0.0, -1.0, 0.0, -1.0, 1.0);
    renderer.setModelView(glm::dmat4(1.0));
    // Colour only: the alpha written depends on the blending.
    auto at = [&](double wx, double wy) {
        TestSupport::Rgba c = target.at(static_cast<int>((wx + 1.0) * 100.0), static_cast<int>((wy + 1.0) * 100.0));
        c[3] = 255;
        return c;
    };

    MarkerManagerTScan manager(survey.project.get());
    MarkerManager::setMarkersColor(200, 100, 40);

    // On the section, its depth stored at twice the velocity: drawn at 0.1.
    MarkerManager::collect(marker(0, 2, 12.500004, 0.2, 0.2, 2 * v));
    MarkerManager::collect(marker(0, 1, 12.5001, 0.5, 0.5, v));  // another T
    MarkerManager::collect(marker(5, 1, 12.5, 0.7, 0.3, v));     // another swath
    MarkerManager::collect(marker(0, 3, 12.5, 0.8, 0.8, v));     // outside the box
    target.clear(0, 0, 0, 1);
    manager.draw(&renderer, 0, &section.scan);
    target.grab();

    // A quarter of the colour inside the section, half outside it.
    EXPECT_PRED3(TestSupport::near, at(-0.2, -0.1), (TestSupport::Rgba{50, 25, 10, 255}), 2);
    EXPECT_PRED3(TestSupport::near, at(-0.2 + 0.04, -0.1), (TestSupport::Rgba{50, 25, 10, 255}), 2) << "radius 0.05";
    EXPECT_EQ(at(-0.2 + 0.06, -0.1), (TestSupport::Rgba{0, 0, 0, 255}));
    EXPECT_PRED3(TestSupport::near, at(-0.8, -0.8), (TestSupport::Rgba{100, 50, 20, 255}), 2);
    EXPECT_EQ(at(-0.5, -0.5), (TestSupport::Rgba{0, 0, 0, 255}));
    EXPECT_EQ(at(-0.7, -0.3), (TestSupport::Rgba{0, 0, 0, 255}));

    // With a section that is not a T-scan, or none, nothing is drawn.
    target.clear(0, 0, 0, 1);
    manager.draw(&renderer, 0, nullptr);
    MarkerManagerTScan(nullptr).draw(&renderer, 0, &section.scan);
    target.grab();
    EXPECT_EQ(at(-0.2, -0.1), (TestSupport::Rgba{0, 0, 0, 255}));
    MarkerManager::setMarkersColor(255, 160, 0);
}
