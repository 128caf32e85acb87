// Off-screen drawing read back pixel by pixel: objects, texts, zoom and fit,
// the conversions, picking, shaders and frame buffers.
#include <TestSupport/GLTest.h>

#include "Framework/Objects/VCircle.h"
#include "Framework/Objects/VMesh.h"
#include "Framework/Objects/VObjectManager.h"
#include "Framework/Objects/VPolyLine.h"
#include "Framework/Objects/VPolygon.h"
#include "Framework/Objects/VSplineStrip.h"
#include "Framework/OpenGL/Camera.h"
#include "Framework/OpenGL/FontTexture.h"
#include "Framework/OpenGL/FrameBuffer.h"
#include "Framework/OpenGL/Program.h"
#include "Framework/OpenGL/Renderer.h"

// glext.h declares functions such as glIsProgram only when this is defined before it is included.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

using glm::dvec2;
using glm::dvec3;
using TestSupport::Rgba;

namespace {

const Rgba kBlack{0, 0, 0, 255};
const Rgba kRed{255, 0, 0, 255};
const Rgba kGreen{0, 255, 0, 255};
const Rgba kBlue{0, 0, 255, 255};
const Rgba kYellow{255, 255, 0, 255};

// Fixture that gives each test a fresh renderer and camera, so zoom, projection and queued texts
// do not carry over. Tests that use planView build a Target first, then draw, and grab the picture
// before reading pixels, whose rows count from the bottom.
class Render : public TestSupport::GLTest {
protected:
    // Black background, zoom-driven plan view of the viewport looking at `target`.
    void planView(const dvec3& target, double zoom)
    {
        renderer.setClearColor(OpenGL::Color::black());
        renderer.clearBackground();
        renderer.setZoom(zoom);
        renderer.setOrthographicProjection();
        // The eye sits 4 above the target with +y up, so a world point lands at the viewport
        // centre plus its distance from the target times the zoom.
        camera.lookAt(target + dvec3(0, 0, 4), target, dvec3(0, 1, 0));
        renderer.setModelView(camera.matrix());
    }

    std::shared_ptr<VPolygon> rectangle(const dvec3& lo, const dvec3& hi, const OpenGL::Color& color)
    {
        // The two mixed corners are put at z = 0, so the corners given should lie in that plane
        // too.
        auto p = VPolygon::New({lo, {hi.x, lo.y, 0}, hi, {lo.x, hi.y, 0}});
        p->setColor(color);
        return p;
    }

    OpenGL::Renderer renderer;
    OpenGL::Camera camera;
};

}  // namespace

TEST_F(Render, QuadAndTextsLandOnTheirPixels)
{
    TestSupport::Target target(renderer, 200, 100);
    ASSERT_TRUE(target.isReady());
    OpenGL::FontTexture font("Arial small");
    ASSERT_TRUE(font.load(std::string(GPR_FONT_DIR) + "/arial_small.fnt")) << font.lastError();
    renderer.setFont(&font);

    planView(dvec3(0), 1.0);
    // World (-50, -20)..(-10, 20) is pixels 50..90 x 30..70.
    rectangle({-50, -20, 0}, {-10, 20, 0}, OpenGL::Color::red())->draw(&renderer);
    // Placed in viewport pixels. It passes no font and so relies on the one given to setFont
    // above.
    renderer.addText({120, 40, 0}, "HH", OpenGL::Color::white(), false, nullptr, 24.0, dvec2(0.0));
    // A world point, centred one line above it: world (40, -40) is pixel (140, 10).
    renderer.addText({40, -40, 0}, "W", OpenGL::Color(0.f, 1.f, 1.f), true, &font, 16.0, dvec2(-0.5, 1.0));
    // Texts are only queued by addText, so they must be drawn before the grab.
    renderer.drawText();
    target.grab();

    EXPECT_EQ(target.at(70, 50), kRed);
    EXPECT_EQ(target.at(50, 30), kRed);
    // The far edges 90 and 70 are exclusive: a pixel is covered when its centre lies inside, and
    // 89.5 does while 90.5 does not.
    EXPECT_EQ(target.at(89, 69), kRed);
    for (auto p : {std::make_pair(49, 50), std::make_pair(90, 50), std::make_pair(70, 29), std::make_pair(70, 70)})
        EXPECT_EQ(target.at(p.first, p.second), kBlack) << p.first << "," << p.second;

    // Glyph edges are blended with the background, so a threshold replaces an exact match; the red
    // bound keeps the cyan text out.
    auto white = [](const Rgba& c) { return c[0] > 200 && c[1] > 200 && c[2] > 200; };
    const int w = int(font.width("HH", 24.0) + 0.5);
    EXPECT_TRUE(target.any(120, 40, 120 + w, 64, white));
    // Nothing lit around the text's box on the right half of the picture.
    EXPECT_FALSE(target.any(100, 0, 118, 100, white));
    // Two pixels of slack beyond the box allow for soft glyph edges.
    EXPECT_FALSE(target.any(122 + w, 30, 200, 100, white));
    EXPECT_FALSE(target.any(118, 66, 200, 100, white));

    auto cyan = [](const Rgba& c) { return c[0] < 60 && c[1] > 150 && c[2] > 150; };
    const int half = int(font.width("W", 16.0) / 2.0 + 0.5);
    // The anchor shifts the text left by half its width and up by one line of 16, so the box
    // starts at 10 + 16 = 26 and ends at 42.
    EXPECT_TRUE(target.any(140 - half, 26, 140 + half, 42, cyan));
    EXPECT_FALSE(target.any(100, 0, 138 - half, 50, cyan));
    EXPECT_FALSE(target.any(142 + half, 0, 200, 50, cyan));
    EXPECT_FALSE(target.any(100, 0, 200, 25, cyan));
}

TEST_F(Render, ZoomAndFitChangeWhereTheQuadLands)
{
    TestSupport::Target target(renderer, 200, 100);
    ASSERT_TRUE(target.isReady());
    const auto quad = rectangle({-50, -20, 0}, {-10, 20, 0}, OpenGL::Color::red());

    planView(dvec3(0), 1.0);
    renderer.zoomInOut(2.0);  // pixels 0..80 x 10..90 now
    quad->draw(&renderer);
    target.grab();
    EXPECT_EQ(target.at(40, 50), kRed);
    EXPECT_EQ(target.at(1, 11), kRed);
    EXPECT_EQ(target.at(85, 50), kBlack);
    EXPECT_EQ(target.at(40, 92), kBlack);

    renderer.clearBackground();
    renderer.fitView(quad->boundingBox());
    // fitView changes the zoom; the camera is aimed at the box centre separately, and the renderer
    // needs the new matrix before the next draw.
    camera.lookAt(quad->boundingBox().center());
    renderer.setModelView(camera.matrix());
    // The box is 40 x 40: the width would allow 200 / 40 = 5, the height only 100 / 40 = 2.5, and
    // the smaller wins. The quad then spans pixels 50..150 x 0..100.
    EXPECT_DOUBLE_EQ(renderer.zoom(), 2.5);  // 40 high in 100 pixels
    quad->draw(&renderer);
    target.grab();
    EXPECT_EQ(target.at(100, 50), kRed);
    EXPECT_EQ(target.at(51, 1), kRed);
    EXPECT_EQ(target.at(148, 98), kRed);
    EXPECT_EQ(target.at(47, 50), kBlack);
    EXPECT_EQ(target.at(152, 50), kBlack);
}

TEST_F(Render, FloatingOriginKeepsCentimetresOfMapCoordinates)
{
    TestSupport::Target target(renderer, 200, 100);
    ASSERT_TRUE(target.isReady());
    // Half a metre at 100 pixels per metre, far out in UTM: pixels 75..125 x 25..75.
    renderer.enableFloatingOrigin(true);
    planView(dvec3(512000.5, 5123000.5, 0), 100.0);
    // A float near 5123000 has a spacing of 0.5, so absolute coordinates in single precision could
    // not hold 5123000.25, and an edge would slip by 25 pixels at this zoom. Relative to a nearby
    // origin the corners keep their quarters.
    auto quad = rectangle({512000.25, 5123000.25, 0}, {512000.75, 5123000.75, 0}, OpenGL::Color::red());
    quad->draw(&renderer);
    target.grab();
    EXPECT_EQ(target.at(76, 50), kRed);
    EXPECT_EQ(target.at(124, 50), kRed);
    EXPECT_EQ(target.at(100, 26), kRed);
    EXPECT_EQ(target.at(73, 50), kBlack);
    EXPECT_EQ(target.at(127, 50), kBlack);
    EXPECT_EQ(target.at(100, 77), kBlack);
}

TEST_F(Render, WindowToWorldConversionsHitTheRenderedPixels)
{
    TestSupport::Target target(renderer, 200, 100);
    ASSERT_TRUE(target.isReady());
    planView(dvec3(30, -12, 0), 3.0);
    // A turned view makes swapped axes or a missing rotation show up as a missed dot.
    camera.rotate(25.0, dvec3(0, 0, 1), camera.target());
    renderer.setModelView(camera.matrix());

    // Qt window positions (origin top left) of pixel centres.
    for (dvec2 window : {dvec2(30.5, 19.5), dvec2(170.5, 90.5), dvec2(100.5, 50.5)}) {
        renderer.clearBackground();
        const dvec2 world = renderer.convertWindowTo2D(window.x, window.y, true);
        // Dividing by the zoom fixes the dot at a radius of 1.2 pixels, small enough for the pixel
        // three to the right to stay black.
        auto dot = VCircle::New(dvec3(world, 0.0), 1.2 / renderer.zoom());
        dot->setColor(OpenGL::Color::yellow());
        dot->draw(&renderer);
        target.grab();
        const int px = int(window.x);
        // Rows are counted from the bottom in the grabbed picture: window row 19 becomes 100 - 1 -
        // 19 = 80.
        const int py = 100 - 1 - int(window.y);
        EXPECT_EQ(target.at(px, py), kYellow) << window.x << "," << window.y;
        EXPECT_EQ(target.at(px + 3, py), kBlack);
        // And back to the window.
        const dvec3 back = renderer.convertWorldToWindow(dvec3(world, 0.0));
        EXPECT_NEAR(back.x, window.x, 1e-6);
        // The way back counts y from the bottom, so 19.5 returns as 80.5.
        EXPECT_NEAR(back.y, 100.0 - window.y, 1e-6);
    }
}

TEST_F(Render, PickingReturnsTheObjectDrawnAtAPixel)
{
    TestSupport::Target target(renderer, 200, 100);
    ASSERT_TRUE(target.isReady());
    planView(dvec3(0), 2.0);
    VObjectManager manager(&renderer);
    const auto area = rectangle({-40, -20, 0}, {10, 20, 0}, OpenGL::Color::green());
    const auto disc = VCircle::New({5, 5, 0}, 8);
    disc->setColor(OpenGL::Color::blue());
    manager.addObject(area);
    manager.addObject(disc);
    manager.drawObjects();
    target.grab();

    // Counts of blue, green and black samples, so the loop cannot pass without having tested each
    // kind.
    int checked[3] = {0, 0, 0};
    // Starting at 2 and stopping before 98 keeps the 3 x 3 neighbourhood below inside the picture.
    for (int y = 2; y < 98; y += 3) {
        for (int x = 2; x < 198; x += 3) {
            // Only pixels inside a patch of one colour: edges are not the question.
            const Rgba c = target.at(x, y);
            bool uniform = true;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    uniform = uniform && target.at(x + dx, y + dy) == c;
            if (!uniform)
                continue;
            const auto picked = manager.pickAt(x + 0.5, y + 0.5, false, 0.0);
            if (c == kBlue) {
                EXPECT_EQ(picked, disc) << x << "," << y;
                ++checked[0];
            } else if (c == kGreen) {
                EXPECT_EQ(picked, area) << x << "," << y;
                ++checked[1];
            } else {
                EXPECT_EQ(c, kBlack);
                EXPECT_EQ(picked, nullptr) << x << "," << y;
                ++checked[2];
            }
        }
    }
    EXPECT_GT(checked[0], 10);
    EXPECT_GT(checked[1], 10);
    EXPECT_GT(checked[2], 10);
}

TEST_F(Render, StylesAndVertexColours)
{
    TestSupport::Target target(renderer, 200, 100);
    ASSERT_TRUE(target.isReady());
    planView(dvec3(100, 50, 0), 1.0);  // world = pixels here

    // Vertex colours win over the base colour.
    auto mesh = VMesh::New({{10, 10, 0}, {40, 10, 0}, {40, 40, 0}, {10, 40, 0}}, {0, 1, 2, 0, 2, 3});
    mesh->setColor(OpenGL::Color::red());
    mesh->setVertexColors(std::vector<glm::vec4>(4, glm::vec4(0, 0, 1, 1)));
    mesh->draw(&renderer);
    // Pen 2 in yellow over a black-bordered line 6 wide (border 2 on each side).
    auto line = VPolyLine::New({{60, 70, 0}, {190, 70, 0}});
    VStyle style;
    style.setBaseColor(OpenGL::Color::yellow());
    style.setBorderColor(OpenGL::Color::fromBytes(128, 0, 128));
    style.setBorderSize(2.0f);
    style.setPenSize(2.0f);
    line->setStyle(style);
    line->draw(&renderer);
    target.grab();

    EXPECT_EQ(target.at(25, 25), kBlue);
    // The pen covers y 69..71 and the border reaches out to 67 and 73, so row 70 is yellow, row 72
    // is border and row 75 is background.
    EXPECT_EQ(target.at(120, 70), kYellow);
    EXPECT_TRUE(TestSupport::near(target.at(120, 72), {128, 0, 128, 255}));
    EXPECT_EQ(target.at(120, 75), kBlack);

    // A band 10 wide along y = 20, green; recoloured red after it was drawn once.
    auto strip = VSplineStrip::New({{60, 20, 0}, {120, 20, 0}, {180, 20, 0}}, 10.0, 8);
    strip->setColors(std::vector<glm::vec4>(3, glm::vec4(0, 1, 0, 1)));
    strip->draw(&renderer);
    target.grab();
    EXPECT_EQ(target.at(120, 23), kGreen);
    EXPECT_EQ(target.at(120, 27), kBlack);
    // The strip has been drawn already, so colours kept from that first draw must be replaced. The
    // band covers y 15..25, and row 17 lies in it.
    strip->setColors(std::vector<glm::vec4>(3, glm::vec4(1, 0, 0, 1)));
    strip->draw(&renderer);
    target.grab();
    EXPECT_EQ(target.at(120, 17), kRed);
}

TEST_F(Render, ShaderProgramAndFrameBufferRoundTripATexture)
{
    // Two 4 x 4 inputs; the program writes their per-texel maximum into an
    // output texture through a frame buffer.
    std::vector<unsigned char> a(64), b(64);
    // Each input wins on some texels. For red, b's 100 wins up to i = 6 (96) and a wins from i = 7
    // (112); for green, b wins up to i = 5 (205 against 200).
    for (int i = 0; i < 16; ++i) {
        a[4 * i] = static_cast<unsigned char>(i * 16);
        a[4 * i + 1] = 200;
        a[4 * i + 2] = 10;
        b[4 * i] = 100;
        b[4 * i + 1] = static_cast<unsigned char>(255 - i * 10);
        b[4 * i + 2] = 30;
        a[4 * i + 3] = b[4 * i + 3] = 255;
    }
    GLuint textures[3];
    glGenTextures(3, textures);
    for (int t = 0; t < 3; ++t) {
        glBindTexture(GL_TEXTURE_2D, textures[t]);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 4, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     t == 0 ? a.data() : t == 1 ? b.data() : nullptr);
        // Without mipmaps the default minifying filter would leave the texture incomplete; nearest
        // filtering also returns stored texels unmixed.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    glBindTexture(GL_TEXTURE_2D, 0);

    OpenGL::Program program;
    // Vertices are taken as clip coordinates with no matrix applied. For the leftmost of 4 pixels
    // x is -0.75, so uv is 0.125, the centre of the first texel.
    program.attachVertexShader(
        "varying vec2 uv; void main() { gl_Position = gl_Vertex; uv = gl_Vertex.xy * 0.5 + 0.5; }");
    program.attachFragmentShader(
        "uniform sampler2D inputA; uniform sampler2D inputB; varying vec2 uv;"
        "void main() { gl_FragColor = vec4(max(texture2D(inputA, uv).rgb, texture2D(inputB, uv).rgb), 1.0); }");
    ASSERT_TRUE(program.compile("")) << program.log();
    EXPECT_TRUE(program.isLinked());

    OpenGL::FrameBuffer fbo;
    ASSERT_TRUE(fbo.create()) << fbo.log();
    fbo.attachTexture(0, textures[2]);
    ASSERT_TRUE(fbo.isComplete()) << fbo.log();
    fbo.bind(4, 4);
    // Cleared to zero so that a texel the quad misses is caught by its alpha of 0.
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, textures[0]);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, textures[1]);
    // glUniform calls act on the program in use, so it is bound first. The values set are texture
    // unit numbers, not texture names.
    program.bind();
    EXPECT_TRUE(program.setUniform("inputA", 0));
    EXPECT_TRUE(program.setUniform("inputB", 1));
    EXPECT_FALSE(program.setUniform("noSuchUniform", 1));
    glBegin(GL_QUADS);
    glVertex2f(-1, -1);
    glVertex2f(1, -1);
    glVertex2f(1, 1);
    glVertex2f(-1, 1);
    glEnd();
    program.unbind();
    // Unit 1 is still active and is released first; going back to unit 0 keeps later texture calls
    // from landing on unit 1.
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, 0);
    // Read while the frame buffer is still bound, before the unbind and detach below. The caller
    // owns the returned image.
    std::unique_ptr<OpenGL::Image> read(renderer.readBuffer(0, 0, 0, 4, 4));
    fbo.unbind();
    fbo.detach(0);

    // What the frame buffer read gives is also what the texture holds.
    std::vector<unsigned char> stored(64);
    glBindTexture(GL_TEXTURE_2D, textures[2]);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, stored.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    ASSERT_TRUE(read);
    for (int i = 0; i < 16; ++i) {
        // For texel 5: red max(80, 100) = 100, green max(200, 205) = 205, blue 30.
        const unsigned char expected[4] = {std::max(a[4 * i], b[4 * i]), std::max(a[4 * i + 1], b[4 * i + 1]),
                                           std::max(a[4 * i + 2], b[4 * i + 2]), 255};
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(read->pixels()[4 * i + k], expected[k]) << "texel " << i << " channel " << k;
            EXPECT_EQ(stored[4 * i + k], expected[k]) << "texel " << i << " channel " << k;
        }
    }
    glDeleteTextures(3, textures);
}

TEST_F(Render, ProgramAndFrameBufferReportFailures)
{
    OpenGL::Program broken;
    EXPECT_FALSE(broken.compile(""));
    broken.attachFragmentShader("void main() { gl_FragColor = undefinedThing; }");
    EXPECT_FALSE(broken.compile(""));
    EXPECT_FALSE(broken.isLinked());
    EXPECT_NE(broken.log().find("fragment shader"), std::string::npos) << broken.log();
    EXPECT_EQ(broken.uniformLocation("x"), -1);

    // A prologue goes in front of the source.
    OpenGL::Program defined;
    defined.attachFragmentShader("void main() { gl_FragColor = vec4(LEVEL); }");
    // LEVEL is defined nowhere else, so success means the prologue reached the compiler.
    EXPECT_TRUE(defined.compile("#define LEVEL 0.5")) << defined.log();
    // Copies share the one program object (a copied holder keeps working).
    {
        OpenGL::Program copy = defined;
        EXPECT_EQ(copy.id(), defined.id());
    }
    // The copy's destructor has run by now; had it deleted the program, the name would no longer
    // be valid.
    EXPECT_TRUE(glIsProgram(defined.id()));

    OpenGL::FrameBuffer empty;
    ASSERT_TRUE(empty.create());
    EXPECT_FALSE(empty.isComplete());
    EXPECT_EQ(empty.log(), "missing attachment");
    EXPECT_EQ(renderer.readBuffer(0, 0, 0, 0, 4), nullptr);
}
