// Projections, zoom, fitting and conversions of the renderer, which work on
// its stored matrices without an OpenGL context.
#include "Framework/OpenGL/Camera.h"
#include "Framework/OpenGL/Renderer.h"

#include <gtest/gtest.h>

#include <limits>

using glm::dvec2;
using glm::dvec3;

namespace {

// A 200 x 100 view of the plan, zoom-driven, looking down at `target`.
void planView(OpenGL::Renderer& r, OpenGL::Camera& c, const dvec3& target, double zoom)
{
    r.setViewport(0, 0, 200, 100);
    r.setZoom(zoom);
    r.setOrthographicProjection();
    c.lookAt(target + dvec3(0, 0, 4), target, dvec3(0, 1, 0));
    r.setModelView(c.matrix());
}

}  // namespace

TEST(RendererMath, WindowPositionsMapToThePlanAroundTheCentre)
{
    OpenGL::Renderer r;
    OpenGL::Camera c;
    planView(r, c, dvec3(10, 20, 0), 2.0);
    // The world point is the target plus the distance from the viewport centre divided by the
    // zoom. In the last row y = 30 from the top is 70 from the bottom, giving 20 + (70 - 50) / 2 =
    // 30.
    struct Case {
        double x, y;
        bool fromTop;
        dvec2 world;
    } cases[] = {
        {100, 50, false, {10, 20}},   // the centre
        {0, 0, false, {-40, -5}},     // bottom left, viewport pixels
        {0, 0, true, {-40, 45}},      // top left, Qt window position
        {200, 100, false, {60, 45}},  // top right
        {150, 30, true, {35, 30}},
    };
    for (const Case& k : cases) {
        const dvec2 w = r.convertWindowTo2D(k.x, k.y, k.fromTop);
        EXPECT_NEAR(w.x, k.world.x, 1e-9) << k.x << "," << k.y << " " << k.fromTop;
        EXPECT_NEAR(w.y, k.world.y, 1e-9) << k.x << "," << k.y << " " << k.fromTop;
        const dvec3 w3 = r.convertWindowTo3D(k.x, k.y, k.fromTop);
        EXPECT_NEAR(w3.z, 0.0, 1e-9);
    }
    EXPECT_DOUBLE_EQ(r.pixelToWorldSize(10.0), 5.0);
}

TEST(RendererMath, WindowWorldWindowRoundTripUnderRotationAndLargeCoordinates)
{
    OpenGL::Renderer r;
    OpenGL::Camera c;
    planView(r, c, dvec3(512345.67, 5123456.78, 0), 37.5);
    // Turning about the vertical axis through the target leaves the eye where it is, which is why
    // the origin checked at the end is the rounded target, 512345.67 to 512346, plus 4 in z.
    c.rotate(-30.0, dvec3(0, 0, 1), c.target());
    r.setModelView(c.matrix());
    r.enableFloatingOrigin(true);
    for (const dvec2 p : {dvec2(0, 0), dvec2(199, 99), dvec2(17.25, 80.5), dvec2(100, 50)}) {
        const dvec2 world = r.convertWindowTo2D(p.x, p.y, false);
        const dvec3 back = r.convertWorldToWindow(dvec3(world, 0.0));
        // Doubles near 5123456 step by about 1e-9, and the zoom of 37.5 magnifies that, hence a
        // looser tolerance than for small coordinates.
        EXPECT_NEAR(back.x, p.x, 1e-5);
        EXPECT_NEAR(back.y, p.y, 1e-5);
    }
    // The floating origin is a whole-unit point at the eye.
    EXPECT_EQ(r.origin(), dvec3(512346, 5123457, 4));
    EXPECT_NEAR(r.pixelToWorldSize(75.0), 2.0, 1e-9);
}

TEST(RendererMath, ScreenSpaceIsViewportPixels)
{
    OpenGL::Renderer r;
    r.setViewport(0, 0, 320, 240);
    // From here one world unit is one pixel with the origin at the bottom left, so y = 20 from the
    // top of 240 becomes 220.
    r.setScreenSpaceProjection();
    r.setModelView(glm::dmat4(1.0));
    const dvec2 a = r.convertWindowTo2D(10, 20, true);
    EXPECT_NEAR(a.x, 10.0, 1e-9);
    EXPECT_NEAR(a.y, 220.0, 1e-9);
    EXPECT_NEAR(r.pixelToWorldSize(7.0), 7.0, 1e-9);
    const dvec3 w = r.convertWorldToWindow(dvec3(30, 40, 0));
    EXPECT_NEAR(w.x, 30.0, 1e-9);
    EXPECT_NEAR(w.y, 40.0, 1e-9);
}

TEST(RendererMath, ZoomIgnoresValuesThatAreNotPositive)
{
    OpenGL::Renderer r;
    r.setZoom(2.0);
    r.zoomInOut(1.25);
    EXPECT_DOUBLE_EQ(r.zoom(), 2.5);
    // Infinity is refused although it is greater than zero, and NaN must not slip through a
    // comparison; the 2.5 reached before has to survive.
    for (double bad : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()})
        r.setZoom(bad);
    r.zoomInOut(0.0);
    EXPECT_DOUBLE_EQ(r.zoom(), 2.5);
}

TEST(RendererMath, FitViewFitsTheLargerExtent)
{
    OpenGL::Renderer r;
    OpenGL::Camera c;
    planView(r, c, dvec3(0), 1.0);

    // Zoom is the smaller of 200 / width and 100 / height: the first box gives min(5, 10) = 5, the
    // second min(20, 2.5) = 2.5. A zero height takes no part, which avoids a division by zero.
    struct Case {
        glm::box3 box;
        double zoom;
    } cases[] = {
        {glm::box3(dvec3(0, 0, 0), dvec3(40, 10, 0)), 5.0},   // width limits
        {glm::box3(dvec3(0, 0, 0), dvec3(10, 40, 0)), 2.5},   // height limits
        {glm::box3(dvec3(0, 0, 0), dvec3(50, 0, 0)), 4.0},    // no height: width alone
    };
    for (const Case& k : cases) {
        // Reset so that an ignored box cannot pass on the zoom of the one before.
        r.setZoom(1.0);
        r.fitView(k.box);
        EXPECT_DOUBLE_EQ(r.zoom(), k.zoom);
    }
    // An empty box or a point leaves the zoom alone.
    r.setZoom(3.0);
    r.fitView(glm::box3());
    r.fitView(glm::box3(dvec3(1, 1, 0), dvec3(1, 1, 0)));
    EXPECT_DOUBLE_EQ(r.zoom(), 3.0);
}

TEST(RendererMath, FitViewAfterExplicitPlanesShowsTheBox)
{
    OpenGL::Renderer r;
    r.setViewport(0, 0, 100, 100);
    // These planes show 2 x 2 units whatever the zoom, so fitView has to replace them.
    r.setOrthographicProjection(-1, 1, -1, 1, -50, 50);
    const glm::box3 box(dvec3(100, 200, 0), dvec3(140, 220, 0));
    OpenGL::Camera c;
    c.lookAt(box.center());
    r.setModelView(c.matrix());
    r.fitView(box);
    EXPECT_EQ(r.projectionMode(), OpenGL::Renderer::OrthographicProjection);
    // The 40 x 20 box gets a zoom of 100 / 40 = 2.5, and the view then shows 40 x 40 units around
    // (120, 210), hence y 190..230.
    const dvec2 lo = r.convertWindowTo2D(0, 0, false);
    const dvec2 hi = r.convertWindowTo2D(100, 100, false);
    EXPECT_NEAR(lo.x, 100.0, 1e-9);
    EXPECT_NEAR(hi.x, 140.0, 1e-9);
    EXPECT_NEAR(lo.y, 190.0, 1e-9);
    EXPECT_NEAR(hi.y, 230.0, 1e-9);

    // In screen space only the factor changes.
    r.setScreenSpaceProjection();
    r.fitView(glm::box3(dvec3(0), dvec3(10, 10, 0)));
    EXPECT_DOUBLE_EQ(r.zoom(), 10.0);
    EXPECT_EQ(r.projectionMode(), OpenGL::Renderer::ScreenSpaceProjection);
}

TEST(RendererMath, TextsAreQueuedUntilDrawn)
{
    OpenGL::Renderer r;
    r.setViewport(0, 0, 100, 100);
    r.setScreenSpaceProjection();
    r.addText(dvec3(10, 10, 0), "a", OpenGL::Color::white(), false, nullptr, 12.0, dvec2(0.0));
    r.addText(dvec3(10, 10, 0), "b", OpenGL::Color::white(), true, nullptr, 12.0, dvec2(0.0));
    // Neither this nor the next text is queued: one is empty, the other lies at z = 5, outside the
    // depth the view shows.
    r.addText(dvec3(10, 10, 0), "", OpenGL::Color::white(), true, nullptr, 12.0, dvec2(0.0));
    r.addText(dvec3(10, 10, 5), "behind", OpenGL::Color::white(), true, nullptr, 12.0, dvec2(0.0));
    EXPECT_EQ(r.pendingTextCount(), 2u);
    // The queue is emptied even though no font was given.
    r.drawText();
    EXPECT_EQ(r.pendingTextCount(), 0u);
}
