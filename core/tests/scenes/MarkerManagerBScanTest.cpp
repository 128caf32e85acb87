// The B-scan marker manager: markers drawn where the view's placement puts
// them, more opaque off the data, only the channel's and the current
// swath's; equal on one pixel; and, left to a renderer's conversions,
// nothing where the renderer cannot place a marker.
#include <TestSupport/GLTest.h>

#include <CoreRT/BScanGL.h>
#include <CoreRT/MarkerManagerBScan.h>

#include <glm/mat4x4.hpp>

#include <cmath>

using CoreRT::Marker;
using CoreRT::MarkerManager;
using CoreRT::MarkerManagerBScan;
using TestSupport::Rgba;

namespace {

// A view of 100 x 100 pixels, one pixel per centimetre along the swath and
// of depth, depth 0 at the top, whole pixels; the data covers x 0 to 60.
class GridPlacement : public MarkerManagerBScan::Placement {
public:
    bool toView(double t, double depth, glm::dvec3& point) const override
    {
        point = glm::dvec3(std::round(t * 100.0), std::round(100.0 - depth * 100.0), 0.0);
        return true;
    }
    bool fromView(const glm::dvec3& point, double& t, double& depth) const override
    {
        t = point.x / 100.0;
        depth = (100.0 - point.y) / 100.0;
        return true;
    }
    glm::box3 viewBox() const override { return glm::box3(glm::dvec3(0, 0, 0), glm::dvec3(60, 100, 0)); }
    double markerRadius() const override { return 5.0; }
};

// A renderer that converts (t, depth) to the world point (t, 1 - depth) up
// to t = 0.9 and refuses beyond; its data covers x 0 to 0.6.
class ConvertingScan : public CoreRT::BScanGL {
public:
    ConvertingScan() { _boundingBox = glm::box3(glm::dvec3(0, 0, 0), glm::dvec3(0.6, 1, 0)); }
    bool convertTLCoordToWorld(double t, double, double depth, double& wx, double& wy) override
    {
        if (t > 0.9)
            return false;
        wx = t;
        wy = 1.0 - depth;
        return true;
    }
};

// The colour of a pixel; the frame buffer's alpha is blended too.
Rgba rgb(const Rgba& c) { return {c[0], c[1], c[2], 0}; }

Marker marker(int channel, int swath, double t, double depth)
{
    Marker m{CoreRT::PropagationVelocity(1e8)};
    m.setChannel(channel);
    m.setSwath(swath);
    m.setCoords(t, 0.0, depth);
    return m;
}

class MarkerManagerBScanDraw : public TestSupport::GLTest {
protected:
    void SetUp() override
    {
        TestSupport::GLTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        MarkerManager::clearMarkers();
    }
    void TearDown() override { MarkerManager::clearMarkers(); }

    // Viewport pixels, as the B-scan scene draws.
    void pixelView()
    {
        renderer.setScreenSpaceProjection();
        renderer.setModelView(glm::dmat4(1.0));
    }
    OpenGL::Renderer renderer;
    GridPlacement placement;
    CoreRT::BScanGL scan;
};

}  // namespace

TEST_F(MarkerManagerBScanDraw, DrawsTheChannelsMarkersOfTheSwathWhereTheViewPlacesThem)
{
    MarkerManagerBScan manager(nullptr, &placement);  // no project: swath 0 is current
    MarkerManager::setMarkersColor(255, 160, 0);
    MarkerManager::collect(marker(1, 0, 0.30, 0.50));  // (30, 50), on the data
    MarkerManager::collect(marker(1, 0, 0.80, 0.20));  // (80, 80), off it
    MarkerManager::collect(marker(2, 0, 0.30, 0.80));  // (30, 20), another channel
    MarkerManager::collect(marker(1, 7, 0.80, 0.80));  // (80, 20), another swath

    TestSupport::Target target(renderer, 100, 100);
    ASSERT_TRUE(target.isReady());
    pixelView();
    target.clear(0, 0, 0, 1);
    manager.draw(&renderer, 1, &scan);
    target.grab();
    EXPECT_PRED3(TestSupport::near, rgb(target.at(30, 50)), (Rgba{64, 40, 0, 0}), 2) << "alpha 0.25 over the data";
    EXPECT_PRED3(TestSupport::near, rgb(target.at(80, 80)), (Rgba{128, 80, 0, 0}), 2) << "alpha 0.5 off it";
    EXPECT_EQ(target.at(33, 53), target.at(30, 50)) << "a disc of radius 5";
    EXPECT_EQ(target.at(30, 57), (Rgba{0, 0, 0, 255}));
    EXPECT_EQ(target.at(30, 20), (Rgba{0, 0, 0, 255})) << "another channel";
    EXPECT_EQ(target.at(80, 20), (Rgba{0, 0, 0, 255})) << "another swath";

    // Without a scan renderer nothing is drawn.
    target.clear(0, 0, 0, 1);
    manager.draw(&renderer, 1, nullptr);
    target.grab();
    EXPECT_EQ(target.at(30, 50), (Rgba{0, 0, 0, 255}));
}

TEST_F(MarkerManagerBScanDraw, MarkersAreEqualOnOnePixelOfTheirChannelAndSwath)
{
    MarkerManagerBScan manager(nullptr, &placement);
    struct Case {
        Marker a, b;
        bool equal;
        const char* what;
    };
    const Case cases[] = {
        {marker(1, 0, 0.300, 0.5), marker(1, 0, 0.302, 0.5), true, "the same pixel"},
        {marker(1, 0, 0.30, 0.50), marker(1, 0, 0.31, 0.50), false, "neighbouring pixels"},
        {marker(1, 0, 0.30, 0.50), marker(1, 0, 0.30, 0.49), false, "one pixel deeper"},
        {marker(1, 0, 0.30, 0.50), marker(2, 0, 0.30, 0.50), false, "other channels"},
        {marker(1, 3, 0.30, 0.50), marker(1, 3, 0.30, 0.50), false, "off the current swath"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(manager.checkEqualMarkers(c.a, c.b, &scan), c.equal) << c.what;
    EXPECT_FALSE(manager.checkEqualMarkers(cases[0].a, cases[0].b, nullptr));
}

TEST_F(MarkerManagerBScanDraw, LeftToTheRenderersConversionsWhatTheyCannotPlaceIsLeftOut)
{
    // The B-scan renderer converts nothing: no marker is placed or collected.
    MarkerManagerBScan manager(nullptr);
    MarkerManager::collect(marker(1, 0, 0.30, 0.50));
    const Marker& collected = MarkerManager::markers().front();
    EXPECT_FALSE(manager.checkEqualMarkers(collected, collected, &scan));
    EXPECT_FALSE(manager.collectMarker(1, glm::dvec3(0, 0, 0), &scan));

    // A renderer that converts: the world unit square on 100 x 100 pixels.
    ConvertingScan converting;
    MarkerManager::collect(marker(1, 0, 0.95, 0.50));  // refused by the renderer
    TestSupport::Target target(renderer, 100, 100);
    ASSERT_TRUE(target.isReady());
    renderer.setOrthographicProjection(0.0, 1.0, 0.0, 1.0, -1.0, 1.0);
    renderer.setModelView(glm::dmat4(1.0));
    target.clear(0, 0, 0, 1);
    manager.draw(&renderer, 1, &converting);
    target.grab();
    EXPECT_GT(target.at(30, 50)[0], 40) << "placed by the renderer";
    EXPECT_EQ(target.at(0, 0), (Rgba{0, 0, 0, 255})) << "nothing piles up at the origin";
    EXPECT_TRUE(manager.checkEqualMarkers(collected, collected, &converting));
}
