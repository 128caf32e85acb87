// Targets drawn by the registry into an off-screen frame buffer: what lands
// on the pixels, the labels queued, and the OpenGL state left behind.
// Needs an X display (xvfb-run); skipped otherwise.

#include <CoreRT/Scan.h>
#include <CoreRT/TargetManHole.h>
#include <CoreRT/TargetManager.h>
#include <CoreRT/TargetPipe.h>

#include <Framework/OpenGL/Camera.h>
#include <Framework/OpenGL/FrameBuffer.h>
#include <Framework/OpenGL/Image.h>
#include <Framework/OpenGL/Renderer.h>
#include <Framework/QtFwk/GLGraphicsView.h>
#include <TestSupport/GLTest.h>

#include <QApplication>
#include <QGLWidget>

#include <GL/gl.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>

using namespace CoreRT;

namespace {

// Only its address is used, cast to a project or a scan pointer where the code under test needs
// something non-null. Looking through such a pointer would be undefined behaviour.
int projectStandIn = 0;

// x and y are plan coordinates, t and l the position along and across the swath. setCoords takes t
// and l before the depth, unlike the parameters here.
Marker marker(double x, double y, double depth, int swath = 1, double t = 0.0, double l = 0.0)
{
    Marker m(PropagationVelocity(1e8));
    m.setCoords(t, l, depth);
    m.setUTMCoords(x, y);
    m.setSwath(swath);
    return m;
}

class TargetDrawing : public TestSupport::GLTest {
protected:
    void SetUp() override
    {
        TestSupport::GLTest::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function. Without this
        // check the code below would go on to make OpenGL calls with no context.
        if (IsSkipped() || HasFatalFailure())
            return;
        target = std::make_unique<TestSupport::Target>(renderer, kSize, kSize);
        ASSERT_TRUE(target->isReady());
        renderer.setClearColor(OpenGL::Color::black());
        renderer.clearBackground();
        // 100 pixels per metre around (10, 20).
        renderer.setZoom(100.0);
        // At 100 pixels per metre the 64-pixel view spans 0.64 m: x from 9.68 to 10.32 and y from
        // 19.68 to 20.32. Test markers must lie in that range to be seen.
        renderer.setOrthographicProjection();
        OpenGL::Camera camera;
        // The camera stands 4 m above (10, 20) and looks straight down with +y upwards, so that
        // point falls on the middle of the view.
        camera.lookAt(glm::dvec3(10.0, 20.0, 4.0), glm::dvec3(10.0, 20.0, 0.0), glm::dvec3(0.0, 1.0, 0.0));
        renderer.setModelView(camera.matrix());

        // The registry is static and shared by the whole process; targets left by another test
        // would add labels to the counts here.
        TargetManager::reset();
        TargetManager::ProjectQueries queries;
        // The section tests count on swath 2 being the current one.
        queries.currentSwath = [] { return 2; };
        TargetManager::setProject(reinterpret_cast<Project*>(&projectStandIn), queries);
    }
    void TearDown() override
    {
        target.reset();
        TargetManager::reset();
        TargetManager::setProject(nullptr);
    }

    // Red, green, blue at viewport pixel (x, y).
    std::array<int, 3> pixel(int x, int y)
    {
        // Reads the frame buffer back on every call, so the result includes whatever has been
        // drawn up to now.
        target->grab();
        const TestSupport::Rgba c = target->at(x, y);
        return {c[0], c[1], c[2]};
    }

    static constexpr int kSize = 64;
    OpenGL::Renderer renderer;
    std::unique_ptr<TestSupport::Target> target;
};

}  // namespace

TEST_F(TargetDrawing, PlanViewDrawsEveryMarkerAndRestoresTheState)
{
    TargetManager::drawByDepth(0.0, 10.0, &renderer);
    EXPECT_EQ(renderer.pendingTextCount(), 0u) << "no targets, nothing drawn";

    // The cover's marker at the view's centre; the pipe off to the side.
    TargetManHole* cover = new TargetManHole;
    cover->setColor(255, 0, 0);
    cover->setName(L"MH");
    cover->addMarkers({marker(10.0, 20.0, 1.0)});
    // With a project set, the registry takes ownership, so neither cover nor pipe is deleted in
    // the test.
    TargetManager::addTarget(cover);
    TargetPipe* pipe = new TargetPipe;
    pipe->setColor(0, 0, 255);
    pipe->setName(L"Water1");
    pipe->addMarkers({marker(10.2, 20.2, 1.0), marker(10.25, 20.2, 1.0)});
    TargetManager::addTarget(pipe);

    // A known state is set so that a change can be noticed. Half-transparent circles need
    // blending, which is off here and must be off again after the drawing.
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    TargetManager::drawByDepth(0.0, 10.0, &renderer);
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    // Starts as false, so a query that wrote nothing would fail the check below.
    GLboolean depthMask = GL_FALSE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
    EXPECT_TRUE(depthMask);
    // One circle for the cover and two for the pipe make three labels.
    EXPECT_EQ(renderer.pendingTextCount(), 3u) << "one label per circle";
    // Labels stay queued until cleared, and would be added to any later count.
    renderer.clearTexts();

    // Half-transparent red over black at the centre of the cover's circle.
    const auto centre = pixel(kSize / 2, kSize / 2);
    // Half of 255 over black is 127.5; the margin of 3 leaves room for rounding in the blending.
    EXPECT_NEAR(centre[0], 128, 3);
    EXPECT_EQ(centre[1], 0);
    EXPECT_EQ(centre[2], 0);
}

TEST_F(TargetDrawing, SectionAndChannelViews)
{
    TargetPipe* pipe = new TargetPipe;
    pipe->setColor(0, 255, 0);
    pipe->setName(L"Gas1");
    // Only the first marker fits t = 5 on swath 2: the second lies at t = 6 and the third on swath
    // 3.
    pipe->addMarkers({marker(0, 0, 1.0, 2, 5.0, 0.5), marker(1, 0, 1.0, 2, 6.0, 0.5), marker(2, 0, 1.0, 3, 5.0, 0.5)});
    TargetManager::addTarget(pipe);

    TargetModelTransversal::Section section;
    section.toWorld = [](double, double l, double depth, double& wx, double& wy) {
        wx = -l;
        wy = -depth;
        return true;
    };
    TargetManager::drawSection(5.0, section, &renderer);
    EXPECT_EQ(renderer.pendingTextCount(), 1u) << "the marker at t on the current swath";
    renderer.clearTexts();

    TargetManager::drawByChannel(1, &renderer, nullptr);
    // The scan pointer is not a real scan. The call works only because nothing looks through it
    // when there are no shapes to draw.
    TargetManager::drawByChannel(1, &renderer, reinterpret_cast<Scan*>(&projectStandIn));
    EXPECT_EQ(renderer.pendingTextCount(), 0u) << "a B-scan model holds no shapes";
}

namespace {

// Places the section as a T-scan renderer does: x = -L, y = -depth.
class SectionScan : public Scan {
public:
    bool convertTLCoordToWorld(double, double l, double depth, double& wx, double& wy) override
    {
        wx = -l;
        wy = -depth;
        return true;
    }
    void draw(OpenGL::Renderer*) override {}

protected:
    void updateData() override {}
};

}  // namespace

TEST_F(TargetDrawing, TScanDrawsTheSectionAtTheProjectsPosition)
{
    TargetPipe* pipe = new TargetPipe;
    pipe->setName(L"Gas1");
    // One marker at t = 5 and two at t = 6, so the label count tells which position was used.
    pipe->addMarkers({marker(0, 0, 1.0, 2, 5.0, 0.5), marker(1, 0, 1.0, 2, 6.0, 0.5), marker(1, 0, 1.0, 2, 6.0, 0.7)});
    TargetManager::addTarget(pipe);
    SectionScan scan;

    TargetManager::drawByT(5.0, &renderer, nullptr);
    EXPECT_EQ(renderer.pendingTextCount(), 0u) << "no scan, nothing drawn";

    // Without the project's section position the argument stands in.
    TargetManager::drawByT(5.0, &renderer, &scan);
    EXPECT_EQ(renderer.pendingTextCount(), 1u);
    renderer.clearTexts();

    TargetManager::ProjectQueries queries;
    queries.currentSwath = [] { return 2; };
    // The argument of the next call is 0, where no marker lies. Two labels can therefore come only
    // from the project's position of 6. The swath query is passed along again because the new set
    // is given as a whole.
    queries.sectionPosition = [] { return 6.0; };
    TargetManager::setProject(reinterpret_cast<Project*>(&projectStandIn), queries);
    TargetManager::drawByT(0.0, &renderer, &scan);
    EXPECT_EQ(renderer.pendingTextCount(), 2u) << "the two markers at t = 6";
    renderer.clearTexts();
}
