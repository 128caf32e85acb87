/*
 * Draws into an off-screen frame buffer and reads the pixels back for comparison. SetUp makes the
 * shared widget's context current first, which the GL calls in Target and readTexture rely on. A
 * Target is then cleared, drawn into and grabbed; at() looks only at the copy from the last grab,
 * so later drawing stays unseen until the next one.
 */
#include <TestSupport/GLTest.h>

#include <Framework/QtFwk/GLGraphicsView.h>

#include <GL/gl.h>

#include <QGLWidget>
#include <QGuiApplication>
#include <QOpenGLContext>

#include <cstdlib>

namespace TestSupport {

void GLTest::SetUp()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "drawing tests need an X display (run under xvfb-run)";
    QGLWidget* shared = QtFwk::GLGraphicsView::getSharedGLWidget();
    ASSERT_NE(shared, nullptr);
    shared->makeCurrent();
    ASSERT_NE(QOpenGLContext::currentContext(), nullptr);
}

Target::Target(OpenGL::Renderer& renderer, int width, int height)
    : m_renderer(renderer), m_width(width), m_height(height)
{
    m_ready = m_fbo.create() && m_fbo.attachRenderBuffers(width, height, true);
    if (!m_ready)
        return;
    m_fbo.bind(width, height);
    m_renderer.setViewport(0, 0, width, height);
}

Target::~Target() { m_fbo.unbind(); }

void Target::clear(float r, float g, float b, float a)
{
    glClearColor(r, g, b, a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void Target::grab() { m_image.reset(m_renderer.readBuffer(0, 0, 0, m_width, m_height)); }

Rgba Target::at(int x, int y) const
{
    // Before the first grab, or outside the target, the result is a value no byte pixel can equal.
    if (!m_image || x < 0 || y < 0 || x >= m_width || y >= m_height)
        return {-1, -1, -1, -1};
    // Four bytes a pixel without row padding: in a target 10 pixels wide, (3, 2) starts at byte (2
    // * 10 + 3) * 4 = 92.
    const unsigned char* p = m_image->pixels() + (static_cast<std::size_t>(y) * m_width + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

std::vector<unsigned char> readTexture(unsigned int texture, int width, int height)
{
    std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * height * 4);
    // The pop below restores the caller's pack alignment; the texture binding is left at 0.
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glBindTexture(GL_TEXTURE_2D, texture);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    glPopClientAttrib();
    return pixels;
}

bool near(const Rgba& a, const Rgba& b, int tolerance)
{
    for (int i = 0; i < 4; ++i)
        if (std::abs(a[i] - b[i]) > tolerance)
            return false;
    return true;
}

}  // namespace TestSupport
