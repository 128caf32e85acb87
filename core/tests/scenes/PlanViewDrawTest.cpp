// The plan-view renderer and the axes drawn: mesh colours, the outline, a
// single channel's line, and grid lines running into the data.
#include <TestSupport/GLTest.h>
#include "PlanViewSupport.h"

#include <CoreRT/CScanGL.h>
#include <CoreRT/CartesianAxes.h>

#include <Framework/OpenGL/FontTexture.h>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/mat4x4.hpp>

#include <GL/gl.h>

#include <QColor>
#include <QImage>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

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

namespace {

// The plan view's mesh and outline drawn straight from the renderer's lists
// with client arrays, every triangle sent: the picture the buffered,
// view-limited draw has to give.
void drawListsWhole(OpenGL::Renderer& renderer, const CoreRT::CScanGL& scan)
{
    glPushAttrib(GL_ENABLE_BIT | GL_LINE_BIT | GL_CURRENT_BIT);
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnableClientState(GL_COLOR_ARRAY);
    glColorPointer(3, GL_FLOAT, 0, scan.colors().data());
    renderer.beginRendering();
    renderer.setVertex2DArray(scan.vertices());
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(scan.indices().size()), GL_UNSIGNED_INT, scan.indices().data());
    glDisableClientState(GL_COLOR_ARRAY);
    glEnable(GL_LINE_SMOOTH);
    glEnable(GL_BLEND);
    glLineWidth(2.0f);
    glColor4fv(scan.color().data());
    renderer.setVertex2DArray(scan.borders());
    glDrawArrays(GL_LINE_LOOP, 0, static_cast<GLsizei>(scan.borders().size()));
    renderer.endRendering();
    glPopClientAttrib();
    glPopAttrib();
}

struct PlanPicture {
    int width = 0;
    int height = 0;
    std::vector<Rgba> pixels;
};

PlanPicture grabPicture(TestSupport::Target& target, int width, int height)
{
    target.grab();
    PlanPicture picture{width, height, {}};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.pixels.push_back(target.at(x, y));
    return picture;
}

// The lists drawn whole (read only: nothing marked for sending again), then
// the renderer's own draw, on the same target.
void drawBothWays(OpenGL::Renderer& renderer, TestSupport::Target& target, CoreRT::CScanGL& scan,
                  PlanPicture& expected, PlanPicture& drawn)
{
    const glm::ivec4 viewport = renderer.viewport();
    target.clear(0, 0, 0.3f, 1);
    drawListsWhole(renderer, std::as_const(scan));
    expected = grabPicture(target, viewport[2], viewport[3]);
    target.clear(0, 0, 0.3f, 1);
    scan.draw(&renderer);
    drawn = grabPicture(target, viewport[2], viewport[3]);
}

// Pixels whose channels differ by more than the tolerance.
int differingPixels(const PlanPicture& a, const PlanPicture& b, int tolerance)
{
    int count = 0;
    for (size_t k = 0; k < a.pixels.size() && k < b.pixels.size(); ++k)
        count += !TestSupport::near(a.pixels[k], b.pixels[k], tolerance);
    return count;
}

// Saved as PNG when the environment names a folder, to look at.
void savePicture(const PlanPicture& picture, const char* name)
{
    const char* folder = std::getenv("GPR_TEST_PICTURES");
    if (!folder)
        return;
    QImage image(picture.width, picture.height, QImage::Format_RGBA8888);
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            const Rgba& c = picture.pixels[static_cast<size_t>(y) * picture.width + x];
            image.setPixelColor(x, picture.height - 1 - y, QColor(c[0], c[1], c[2], c[3]));
        }
    image.save(QString::fromLocal8Bit(folder) + "/" + name + ".png");
}

}  // namespace

TEST_F(PlanView, AGrowingMeshDrawnFromItsBuffersLooksLikeEveryTriangleSent)
{
    // 8 channels 0.5 apart, sweeps 0.25 apart (exact in single precision),
    // a pattern that changes along both; the grid grows as during an
    // acquisition, its first sweeps kept.
    auto amplitude = [](int i, int j) { return 0.4 * std::sin(0.05 * j + 0.7 * i) * std::cos(0.013 * j); };
    const int W = 240, H = 120;
    struct View {
        double left, right;
        const char* name;
    };
    // Several blocks of 256 sweeps lie wholly outside the narrow views.
    const View views[] = {{-5.0, 305.0, "whole"}, {100.0, 160.0, "middle"}, {-2.0, 40.0, "start"}};
    CoreRT::CScanGL scan;
    scan.setContrastRange(-0.4, 0.4);
    scan.setColor(OpenGL::Color(1.0f, 0.2f, 0.0f, 1.0f));
    // Every triangle, as the lists hold them (the whole view has several
    // sweeps a pixel).
    scan.enableLevelsOfDetail(false);
    TestSupport::Target target(renderer, W, H);
    ASSERT_TRUE(target.isReady());
    CoreRT::Scan::Field field;
    int kept = 0;
    for (const int Q : {300, 700, 1201, 1201}) {
        field = scenes::planGrid(8, Q, 0.0, 0.25, 0.0, 0.5, amplitude);
        scan.setKeptSweeps(kept);
        ASSERT_TRUE(scan.update(&field));
        kept = Q;
        for (const View& view : views) {
            renderer.setOrthographicProjection(view.left, view.right, -1.0, 4.5, -10.0, 10.0);
            PlanPicture expected, drawn;
            drawBothWays(renderer, target, scan, expected, drawn);
            EXPECT_EQ(differingPixels(expected, drawn, 0), 0) << Q << " sweeps, view " << view.name;
            if (Q == 1201)
                savePicture(drawn, view.name);
        }
    }
    // A contrast change builds everything anew; a list handed out for
    // writing is sent whole.
    scan.setContrastRange(-0.2, 0.3);
    ASSERT_TRUE(scan.update(&field));
    for (glm::dvec3& vertex : scan.vertices())
        vertex.y += 0.25 * std::sin(vertex.x);
    renderer.setOrthographicProjection(-5.0, 305.0, -1.0, 4.5, -10.0, 10.0);
    PlanPicture expected, drawn;
    drawBothWays(renderer, target, scan, expected, drawn);
    EXPECT_EQ(differingPixels(expected, drawn, 0), 0);
}

TEST_F(PlanView, MapCoordinatesDrawnFromBuffersKeepTheirPlaceUnderAFloatingOrigin)
{
    // UTM-sized positions 0.1 m apart, the view on the middle of the strip:
    // the buffers hold them relative to a point of the mesh, the lists are
    // sent relative to the eye.
    auto amplitude = [](int i, int j) { return 0.3 * std::sin(0.11 * j + 0.9 * i); };
    auto field = scenes::planGrid(6, 900, 512345.0, 0.1, 5412345.0, 0.2, amplitude);
    CoreRT::CScanGL scan;
    scan.setContrastRange(-0.3, 0.3);
    ASSERT_TRUE(scan.update(&field));
    const int W = 200, H = 100;
    renderer.enableFloatingOrigin(true);
    renderer.setOrthographicProjection(-10.0, 10.0, -1.0, 1.0, -10.0, 10.0);
    renderer.setModelView(glm::translate(glm::dmat4(1.0), -glm::dvec3(512389.7, 5412345.5, 0.0)));
    TestSupport::Target target(renderer, W, H);
    ASSERT_TRUE(target.isReady());
    PlanPicture expected, drawn;
    drawBothWays(renderer, target, scan, expected, drawn);
    savePicture(drawn, "map");
    // Single-precision rounding of the two ways may move an edge's pixel.
    EXPECT_LE(differingPixels(expected, drawn, 2), W * H / 200);
    EXPECT_PRED3(TestSupport::near, drawn.pixels[50 * W + 100], expected.pixels[50 * W + 100], 2);
}

namespace {

// Triangles the draw sends to the rasteriser.
GLuint trianglesDrawn(OpenGL::Renderer& renderer, CoreRT::CScanGL& scan)
{
    GLuint query = 0;
    glGenQueries(1, &query);
    glBeginQuery(GL_PRIMITIVES_GENERATED, query);
    scan.draw(&renderer);
    glEndQuery(GL_PRIMITIVES_GENERATED);
    GLuint count = 0;
    glGetQueryObjectuiv(query, GL_QUERY_RESULT, &count);
    glDeleteQueries(1, &query);
    return count;
}

}  // namespace

TEST_F(PlanView, LevelsOfDetailDrawAboutOneSweepAPixelAndLookLikeEverySweep)
{
    // 8 channels x 4097 sweeps 0.25 apart (0..1024), grey changing slowly
    // along the track and from channel to channel.
    const int P = 8, Q = 4097, W = 256, H = 64;
    auto amplitude = [](int i, int j) { return 0.35 * std::sin(0.004 * j + 0.3 * i); };
    auto field = scenes::planGrid(P, Q, 0.0, 0.25, 0.0, 0.5, amplitude);
    CoreRT::CScanGL scan;
    scan.setContrastRange(-0.4, 0.4);
    scan.enableBorders(false);
    ASSERT_TRUE(scan.update(&field));
    TestSupport::Target target(renderer, W, H);
    ASSERT_TRUE(target.isReady());
    const GLuint everyQuad = 2u * (P - 1) * (Q - 1);

    struct Case {
        double left, right;
        int tolerance;  // grey levels a pixel may differ by
        const char* name;
    };
    // Whole: 16 sweeps a pixel; one sweep a pixel; a pixel wider than a
    // sweep; a view in the last block, which ends at full detail.
    const Case cases[] = {{-4.0, 1028.0, 3, "lod-whole"},
                          {300.0, 364.0, 0, "lod-one"},
                          {500.0, 520.0, 0, "lod-zoomed"},
                          {1000.0, 1026.0, 0, "lod-end"}};
    for (const Case& c : cases) {
        renderer.setOrthographicProjection(c.left, c.right, -1.0, 4.5, -10.0, 10.0);
        scan.enableLevelsOfDetail(false);
        target.clear(0, 0, 0.3f, 1);
        const GLuint all = trianglesDrawn(renderer, scan);
        const PlanPicture expected = grabPicture(target, W, H);
        scan.enableLevelsOfDetail(true);
        target.clear(0, 0, 0.3f, 1);
        const GLuint coarse = trianglesDrawn(renderer, scan);
        const PlanPicture drawn = grabPicture(target, W, H);
        savePicture(drawn, c.name);
        EXPECT_EQ(differingPixels(expected, drawn, c.tolerance), 0) << c.name;
        // At least one sweep a pixel, at most about two.
        const double sweepsInView = (std::min(c.right, 1024.0) - std::max(c.left, 0.0)) / 0.25;
        const double pixelsOfData = W * (std::min(c.right, 1024.0) - std::max(c.left, 0.0)) / (c.right - c.left);
        EXPECT_LE(coarse, all) << c.name;
        if (sweepsInView > pixelsOfData) {
            EXPECT_GE(coarse, 2.0 * (P - 1) * (pixelsOfData - 2)) << c.name;
            EXPECT_LE(coarse, 2.0 * (P - 1) * (2 * pixelsOfData + 256)) << c.name;
        }
    }
    // Sent whole, every block of the whole view has 16 sweeps a pixel.
    renderer.setOrthographicProjection(-4.0, 1028.0, -1.0, 4.5, -10.0, 10.0);
    EXPECT_LT(trianglesDrawn(renderer, scan), everyQuad / 8);

    // Grown by kept sweeps, the coarser quads follow.
    auto grown = scenes::planGrid(P, 2 * Q, 0.0, 0.125, 0.0, 0.5, [&](int i, int j) { return amplitude(i, j / 2); });
    scan.setKeptSweeps(0);
    ASSERT_TRUE(scan.update(&grown));
    scan.enableLevelsOfDetail(false);
    target.clear(0, 0, 0.3f, 1);
    scan.draw(&renderer);
    const PlanPicture expected = grabPicture(target, W, H);
    scan.enableLevelsOfDetail(true);
    target.clear(0, 0, 0.3f, 1);
    scan.draw(&renderer);
    EXPECT_EQ(differingPixels(expected, grabPicture(target, W, H), 3), 0);

    // The outline goes over the same columns. Drawn over every sweep, its
    // smoothed segments of a twentieth of a pixel each cover a pixel only
    // partly, blended over each other, and come out faint; over about one
    // sweep a pixel it is a whole line in its colour. Away from it the two
    // pictures are alike.
    scan.enableBorders(true);
    scan.setColor(OpenGL::Color(1.0f, 0.0f, 0.0f, 1.0f));
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);  // as the scenes draw
    const int bottom = static_cast<int>(std::lround(H * 1.0 / 5.5));
    const int top = static_cast<int>(std::lround(H * 4.5 / 5.5));
    for (const Case& c : {cases[0], cases[3]}) {
        renderer.setOrthographicProjection(c.left, c.right, -1.0, 4.5, -10.0, 10.0);
        scan.enableLevelsOfDetail(false);
        target.clear(0, 0, 0.3f, 1);
        scan.draw(&renderer);
        const PlanPicture whole = grabPicture(target, W, H);
        savePicture(whole, (std::string(c.name) + "-outline-every").c_str());
        scan.enableLevelsOfDetail(true);
        target.clear(0, 0, 0.3f, 1);
        scan.draw(&renderer);
        const PlanPicture thinned = grabPicture(target, W, H);
        savePicture(thinned, (std::string(c.name) + "-outline").c_str());
        const double pixel = (c.right - c.left) / W;
        const int startX = static_cast<int>(std::lround(-c.left / pixel));
        const int endX = static_cast<int>(std::lround((1024.0 - c.left) / pixel));
        int differing = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                const bool nearOutline =
                    std::abs(y - bottom) <= 2 || std::abs(y - top) <= 2 || std::abs(x - startX) <= 2 || std::abs(x - endX) <= 2;
                const size_t k = static_cast<size_t>(y) * W + x;
                differing += !nearOutline && !TestSupport::near(whole.pixels[k], thinned.pixels[k], 3);
            }
        EXPECT_EQ(differing, 0) << c.name;
        // Along the first channel (y = 0) and the last (y = 3.5), in the
        // middle of the view: red, clear of the grey below it.
        for (const int y : {bottom, top}) {
            int red = 0;
            for (int x = W / 4; x < 3 * W / 4; ++x) {
                int strongest = 0;
                for (int dy = -1; dy <= 1; ++dy) {
                    const Rgba& v = thinned.pixels[static_cast<size_t>(y + dy) * W + x];
                    strongest = std::max(strongest, v[0] - std::max(v[1], v[2]));
                }
                red += strongest > 150;
            }
            EXPECT_EQ(red, W / 2) << c.name << " y " << y;
        }
    }
}

TEST_F(PlanView, ASurveySeenWholeJoinsRunsOfBlocksAtCoarserLevels)
{
    // 4 channels x 65537 sweeps 0.25 apart (256 blocks) on 32 pixels: a
    // thousand and more sweeps a pixel, where one quad a block would still
    // be eight a pixel.
    const int P = 4, Q = 65537, W = 32, H = 32;
    auto amplitude = [](int i, int j) { return 0.35 * std::sin(0.0001 * j + 0.5 * i); };
    auto field = scenes::planGrid(P, Q, 0.0, 0.25, 0.0, 1.0, amplitude);
    CoreRT::CScanGL scan;
    scan.setContrastRange(-0.4, 0.4);
    scan.enableBorders(false);
    ASSERT_TRUE(scan.update(&field));
    TestSupport::Target target(renderer, W, H);
    ASSERT_TRUE(target.isReady());

    struct Case {
        double left, right;
        const char* name;
    };
    // Whole (2048 sweeps a pixel); starting and ending off the runs'
    // alignment (1375 a pixel); the end of the survey (1100 a pixel).
    const Case cases[] = {{-64.0, 16448.0, "runs-whole"}, {3000.0, 14000.0, "runs-offset"}, {7584.0, 16384.0, "runs-end"}};
    for (const Case& c : cases) {
        renderer.setOrthographicProjection(c.left, c.right, -0.5, 3.5, -10.0, 10.0);
        scan.enableLevelsOfDetail(false);
        target.clear(0, 0, 0.3f, 1);
        scan.draw(&renderer);
        const PlanPicture expected = grabPicture(target, W, H);
        scan.enableLevelsOfDetail(true);
        target.clear(0, 0, 0.3f, 1);
        const GLuint coarse = trianglesDrawn(renderer, scan);
        const PlanPicture drawn = grabPicture(target, W, H);
        savePicture(drawn, c.name);
        EXPECT_EQ(differingPixels(expected, drawn, 3), 0) << c.name;
        // About one sweep of the run's level a pixel, a few lone blocks
        // where a run is not whole in view or not aligned.
        const double pixelsOfData = W * (std::min(c.right, 16384.0) - std::max(c.left, 0.0)) / (c.right - c.left);
        EXPECT_GE(coarse, 2.0 * (P - 1) * (pixelsOfData / 2 - 2)) << c.name;
        EXPECT_LE(coarse, 2.0 * (P - 1) * (2 * pixelsOfData + 16)) << c.name;
    }
}

TEST_F(PlanView, AViewZoomedInOnOneCellShowsThatCellsColour)
{
    // 4 channels x 3000 sweeps, each sweep's grey its own: the pixel on a
    // cell's position, zoomed in a quarter of a sweep each way, has that
    // cell's grey, whatever level the whole view drew at before.
    const int P = 4, Q = 3000;
    auto amplitude = [](int i, int j) { return -0.5 + ((j * 37 + i * 11) % 101) / 100.0; };
    auto field = scenes::planGrid(P, Q, 0.0, 1.0, 0.0, 1.0, amplitude);
    CoreRT::CScanGL scan;
    scan.setContrastRange(-0.5, 0.5);
    scan.enableBorders(false);
    ASSERT_TRUE(scan.update(&field));
    const int W = 65, H = 65;
    TestSupport::Target target(renderer, W, H);
    ASSERT_TRUE(target.isReady());
    renderer.setOrthographicProjection(-1.0, 3001.0, -1.0, 4.0, -10.0, 10.0);
    target.clear(0, 0, 0, 1);
    scan.draw(&renderer);
    for (const int j : {7, 1500, 2998})
        for (const int i : {1, 2}) {
            renderer.setOrthographicProjection(j - 0.25, j + 0.25, i - 0.25, i + 0.25, -10.0, 10.0);
            target.clear(0, 0, 0, 1);
            scan.draw(&renderer);
            target.grab();
            const double grey = amplitude(i, j) + 0.5;
            const int level = static_cast<int>(std::lround(255.0 * grey));
            const Rgba expected{level, level, level, 255};
            EXPECT_PRED3(TestSupport::near, target.at(W / 2, H / 2), expected, 3) << i << ", " << j;
        }
}

TEST_F(PlanView, PiecesOutOfViewAreDroppedBeyondABoundAndMadeAgainAlike)
{
    // 4 channels x 320,001 sweeps 0.25 apart drawn sweep by sweep (levels
    // of detail off) through 16 views of 20,000 sweeps each: about 3 MiB of
    // pieces a view, 50 MiB in all, more than the renderer keeps of what it
    // no longer draws. The first view, made again, looks as it did.
    const int P = 4, Q = 320001, W = 128, H = 32;
    auto amplitude = [](int i, int j) { return 0.35 * std::sin(0.001 * j + 0.5 * i); };
    auto field = scenes::planGrid(P, Q, 0.0, 0.25, 0.0, 1.0, amplitude);
    CoreRT::CScanGL scan;
    scan.setContrastRange(-0.4, 0.4);
    scan.enableBorders(false);
    scan.enableLevelsOfDetail(false);
    ASSERT_TRUE(scan.update(&field));
    TestSupport::Target target(renderer, W, H);
    ASSERT_TRUE(target.isReady());
    auto drawView = [&](int k) {
        renderer.setOrthographicProjection(k * 5000.0, (k + 1) * 5000.0, -0.5, 3.5, -10.0, 10.0);
        target.clear(0, 0, 0.3f, 1);
        scan.draw(&renderer);
        return grabPicture(target, W, H);
    };
    const PlanPicture first = drawView(0);
    size_t most = 0;
    for (int k = 1; k < 16; ++k) {
        drawView(k);
        most = std::max(most, scan.heldBytes());
    }
    EXPECT_LT(most, size_t(32) << 20);
    EXPECT_EQ(differingPixels(first, drawView(0), 0), 0);
}
