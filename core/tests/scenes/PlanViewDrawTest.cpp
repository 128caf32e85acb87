// The plan-view renderer and the axes drawn: mesh colours, the outline, a
// single channel's line, and grid lines running into the data.
#include <TestSupport/GLTest.h>
#include "PlanViewSupport.h"

#include <CoreRT/CScanGL.h>
#include <CoreRT/CartesianAxes.h>

#include <Framework/OpenGL/FontTexture.h>

#include <glm/mat4x4.hpp>

using TestSupport::Rgba;

namespace {

class PlanView : public TestSupport::GLTest {
protected:
    void SetUp() override
    {
        TestSupport::GLTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // World 0..100 x 0..100 on 100 x 100 pixels.
        renderer.setOrthographicProjection(0.0, 100.0, 0.0, 100.0, -10.0, 10.0);
        renderer.setModelView(glm::dmat4(1.0));
    }
    OpenGL::Renderer renderer;
};

}  // namespace

TEST_F(PlanView, MeshIsGreyPerVertexWithItsOutline)
{
    // 3 channels x 3 sweeps over 20..80, amplitude 0.25 in (0, 0.5).
    auto field = scenes::planGrid(3, 3, 20, 30, 20, 30, [](int, int) { return 0.25; });
    CoreRT::CScanGL scan;
    scan.setContrastRange(0.0, 0.5);
    scan.setColor(OpenGL::Color(1.0f, 0.0f, 0.0f, 1.0f));
    ASSERT_TRUE(scan.update(&field));

    TestSupport::Target target(renderer, 100, 100);
    ASSERT_TRUE(target.isReady());
    target.clear(0, 0, 1, 1);
    scan.draw(&renderer);
    target.grab();
    EXPECT_PRED3(TestSupport::near, target.at(50, 50), (Rgba{128, 128, 128, 255}), 2);
    EXPECT_PRED3(TestSupport::near, target.at(40, 65), (Rgba{128, 128, 128, 255}), 2);
    EXPECT_EQ(target.at(10, 10), (Rgba{0, 0, 255, 255}));
    // The outline runs along x = 20 in red.
    EXPECT_GT(target.at(20, 50)[0], 150);
    EXPECT_LT(target.at(20, 50)[1], 100);

    scan.enableBorders(false);
    target.clear(0, 0, 1, 1);
    scan.draw(&renderer);
    target.grab();
    EXPECT_LT(target.at(20, 50)[0], 150);
}

TEST_F(PlanView, OneChannelIsALineAndOneSweepNothing)
{
    auto line = scenes::planGrid(1, 3, 10, 40, 50, 0, [](int, int) { return 0.25; });
    CoreRT::CScanGL scan;
    scan.setColor(OpenGL::Color(0.0f, 1.0f, 0.0f, 1.0f));
    scan.update(&line);
    TestSupport::Target target(renderer, 100, 100);
    ASSERT_TRUE(target.isReady());
    target.clear(0, 0, 0, 1);
    scan.draw(&renderer);
    target.grab();
    EXPECT_GT(target.at(50, 50)[1], 200);
    EXPECT_EQ(target.at(50, 80), (Rgba{0, 0, 0, 255}));

    auto sweep = scenes::planGrid(3, 1, 10, 40, 20, 30, [](int, int) { return 0.25; });
    scan.update(&sweep);
    target.clear(0, 0, 0, 1);
    scan.draw(&renderer);
    target.grab();
    EXPECT_EQ(target.at(10, 50), (Rgba{0, 0, 0, 255}));
}

TEST_F(PlanView, GridLinesRunFromTheTicksIntoTheData)
{
    OpenGL::FontTexture font("Arial small");
    ASSERT_TRUE(font.load(std::string(GPR_FONT_DIR) + "arial_small.fnt")) << font.lastError();
    renderer.setOrthographicProjection(0.0, 300.0, 0.0, 300.0, -10.0, 10.0);
    CoreRT::CartesianAxes axes;
    axes.setFonts(&font, 10.0f);
    // x along the bottom, y up the left edge, each 0..4 over 280 pixels:
    // ticks 70 pixels apart.
    axes.setXAxis({10, 10, 0}, {290, 10, 0}, 0, 4, false, false);
    axes.setYAxis({10, 10, 0}, {10, 290, 0}, 0, 4, false, false);
    axes.yAxis().setTickSide(0);
    axes.update(glm::box3({0, 0, -1}, {300, 300, 1}), 1.0);
    ASSERT_EQ(axes.xAxis().tickPoints().size(), 3u);
    const int tickX = static_cast<int>(axes.xAxis().tickPoints()[0].x);
    const int tickY = static_cast<int>(axes.yAxis().tickPoints()[0].y);
    EXPECT_EQ(tickX, 80);

    auto litAlong = [](const TestSupport::Target& target, bool vertical, int at) {
        int lit = 0;
        for (int n = 20; n < 280; ++n) {
            const int x = vertical ? at : n, y = vertical ? n : at;
            const int x2 = vertical ? at - 1 : n, y2 = vertical ? n : at - 1;
            if (target.at(x, y)[0] > 100 || target.at(x2, y2)[0] > 100)
                ++lit;
        }
        return lit;
    };

    TestSupport::Target target(renderer, 300, 300);
    ASSERT_TRUE(target.isReady());
    target.clear(0, 0, 0, 1);
    axes.draw(&renderer);
    renderer.clearTexts();
    target.grab();
    EXPECT_EQ(litAlong(target, true, tickX), 0);  // no grid without the flag
    EXPECT_GT(target.at(tickX, 9)[0] + target.at(tickX, 10)[0], 100);  // the axis itself

    axes.enableGridXY(true);
    target.clear(0, 0, 0, 1);
    axes.draw(&renderer);
    renderer.clearTexts();
    target.grab();
    // Dotted lines from the ticks across the data: about half their pixels lit.
    EXPECT_GT(litAlong(target, true, tickX), 60);
    EXPECT_LT(litAlong(target, true, tickX), 220);
    EXPECT_GT(litAlong(target, false, tickY), 60);
    EXPECT_LT(litAlong(target, false, tickY), 220);
    EXPECT_EQ(target.at(tickX, 2)[0], 0);  // nothing beyond the axis

    axes.enable(false);
    target.clear(0, 0, 0, 1);
    axes.draw(&renderer);
    target.grab();
    EXPECT_EQ(target.at(tickX, 10), (Rgba{0, 0, 0, 255}));
    EXPECT_EQ(renderer.pendingTextCount(), 0u);
}
