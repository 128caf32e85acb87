/*
 * Keeps the viewport, zoom and matrices in its own members and loads them into fixed-function
 * OpenGL, so coordinate conversions work from the stored values even without a context. m_mode
 * remembers which projection is in force and so what a new viewport or zoom has to rebuild.
 * Geometry is sent between beginRendering() and endRendering(), relative to a floating origin that
 * the model view adds back. Labels are queued by addText() and drawn together by drawText().
 */
#include "Framework/OpenGL/Renderer.h"

#include "Framework/OpenGL/Font.h"
#include "Framework/OpenGL/Image.h"
#include "GLSupport.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/matrix.hpp>

#include <algorithm>
#include <cmath>

namespace OpenGL {

Renderer::Renderer() = default;
Renderer::~Renderer() = default;

void Renderer::setViewport(int x, int y, int width, int height)
{
    // At least one pixel each way keeps the projections from dividing by a zero extent.
    m_viewport = glm::ivec4(x, y, std::max(1, width), std::max(1, height));
    if (gl::hasContext())
        glViewport(m_viewport.x, m_viewport.y, m_viewport.z, m_viewport.w);
    if (m_mode == OrthographicProjection)
        setOrthographicProjection();
    else if (m_mode == ScreenSpaceProjection)
        setScreenSpaceProjection();
}

void Renderer::setClearColor(const Color& top, const Color& bottom)
{
    m_clearTop = top;
    m_clearBottom = bottom;
}

void Renderer::setClearColor(const Color& color)
{
    setClearColor(color, color);
}

void Renderer::clearBackground()
{
    if (!gl::hasContext())
        return;
    glClearColor(m_clearTop.r, m_clearTop.g, m_clearTop.b, m_clearTop.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (m_clearTop == m_clearBottom)
        return;

    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_DEPTH_BUFFER_BIT | GL_POLYGON_BIT);
    gl::MatrixGuard matrices;
    // The quad is only a backdrop: with depth testing and writes off, the cleared depth values
    // stay and later geometry is not hidden by it.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_LIGHTING);
    glDepthMask(GL_FALSE);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glBegin(GL_QUADS);
    glColor4fv(m_clearBottom.data());
    glVertex2d(-1.0, -1.0);
    glVertex2d(1.0, -1.0);
    glColor4fv(m_clearTop.data());
    glVertex2d(1.0, 1.0);
    glVertex2d(-1.0, 1.0);
    glEnd();
    glPopAttrib();
}

void Renderer::setOrthographicProjection()
{
    // m_zoom is pixels per world unit: 800 pixels at zoom 4 show 200 units, from -100 to 100.
    const double hw = m_viewport.z / (2.0 * m_zoom);
    const double hh = m_viewport.w / (2.0 * m_zoom);
    m_projection = glm::ortho(-hw, hw, -hh, hh, m_near, m_far);
    m_mode = OrthographicProjection;
    applyProjection();
}

void Renderer::setOrthographicProjection(double left, double right, double bottom, double top, double nearPlane,
                                         double farPlane)
{
    if (left == right || bottom == top || nearPlane == farPlane)
        return;
    // The depth range outlives this projection, since setOrthographicProjection() without
    // arguments uses it as well.
    m_near = nearPlane;
    m_far = farPlane;
    m_projection = glm::ortho(left, right, bottom, top, nearPlane, farPlane);
    m_mode = CustomProjection;
    applyProjection();
}

void Renderer::setScreenSpaceProjection()
{
    m_projection = glm::ortho(0.0, double(m_viewport.z), 0.0, double(m_viewport.w), -1.0, 1.0);
    m_mode = ScreenSpaceProjection;
    applyProjection();
}

void Renderer::setProjection(const glm::dmat4& projection)
{
    m_projection = projection;
    m_mode = CustomProjection;
    applyProjection();
}

void Renderer::setModelView(const glm::dmat4& modelView)
{
    m_modelView = modelView;
    updateOrigin();
    applyModelView();
}

void Renderer::setZoom(double zoom)
{
    // The negated test also turns away NaN, for which zoom > 0.0 is false.
    if (!(zoom > 0.0) || !std::isfinite(zoom))
        return;
    m_zoom = zoom;
    if (m_mode == OrthographicProjection)
        setOrthographicProjection();
}

void Renderer::zoomInOut(double factor)
{
    setZoom(m_zoom * factor);
}

// Picks the largest zoom at which the box fits in both x and y: 200 x 50 units in 800 x 600 pixels
// give 4 and 12, so 4 is taken. A side of zero sets no limit. The model view is not moved to the
// box.
void Renderer::fitView(const glm::box3& box)
{
    if (box.isEmpty())
        return;
    const glm::dvec3 size = box.size();
    double zoom = 0.0;
    if (size.x > 0.0)
        zoom = m_viewport.z / size.x;
    if (size.y > 0.0) {
        const double zy = m_viewport.w / size.y;
        zoom = zoom > 0.0 ? std::min(zoom, zy) : zy;
    }
    if (!(zoom > 0.0) || !std::isfinite(zoom))
        return;
    m_zoom = zoom;
    if (m_mode != ScreenSpaceProjection)
        setOrthographicProjection();
}

glm::dvec3 Renderer::unproject(double x, double y, double depth) const
{
    const glm::dvec4 vp(m_viewport);
    return glm::unProject(glm::dvec3(x, y, depth), m_modelView, m_projection, vp);
}

// Finds where the line of sight through a window point crosses the world plane z = 0. x and y are
// relative to the viewport's corner, and yFromTop flips a y counted downwards: 100 in a height of
// 600 becomes 500.
glm::dvec3 Renderer::windowToPlane(double x, double y, bool yFromTop) const
{
    const double wx = m_viewport.x + x;
    const double wy = m_viewport.y + (yFromTop ? m_viewport.w - y : y);
    const glm::dvec3 a = unproject(wx, wy, 0.0);
    const glm::dvec3 b = unproject(wx, wy, 1.0);
    const double dz = b.z - a.z;
    if (std::abs(dz) > 1e-12 * (1.0 + glm::length(b - a))) {
        // Solves a.z + t * dz = 0. With a.z = 10 and b.z = -30, t is -10 / -40 = 0.25, a quarter
        // of the way from a to b.
        const double t = -a.z / dz;
        return a + (b - a) * t;
    }
    // A line parallel to the plane has no single crossing, so the middle of the depth range is
    // used.
    return unproject(wx, wy, 0.5);
}

glm::dvec2 Renderer::convertWindowTo2D(double x, double y, bool yFromTop) const
{
    const glm::dvec3 p = windowToPlane(x, y, yFromTop);
    return glm::dvec2(p.x, p.y);
}

glm::dvec3 Renderer::convertWindowTo3D(double x, double y, bool yFromTop) const
{
    return windowToPlane(x, y, yFromTop);
}

// Counts from the viewport's lower left corner, like windowToPlane() with yFromTop false. z
// remains the window depth, 0 at the near plane and 1 at the far plane, which addText() checks.
glm::dvec3 Renderer::convertWorldToWindow(const glm::dvec3& world) const
{
    const glm::dvec4 vp(m_viewport);
    glm::dvec3 w = glm::project(world, m_modelView, m_projection, vp);
    w.x -= m_viewport.x;
    w.y -= m_viewport.y;
    return w;
}

// Measured on z = 0 at the viewport's lower left corner; under a perspective projection the size
// can differ elsewhere.
double Renderer::pixelToWorldSize(double pixels) const
{
    const glm::dvec3 a = windowToPlane(0.0, 0.0, false);
    const glm::dvec3 b = windowToPlane(pixels, 0.0, false);
    return glm::length(b - a);
}

// Queues a label for drawText(). A world position is turned into window pixels now, so the
// projection and model view must already be set. The font pointer is stored as it is and has to
// stay valid until the label is drawn.
void Renderer::addText(const glm::dvec3& position, const std::string& text, const Color& color,
                       bool worldPosition, Font* font, double size, const glm::dvec2& offset)
{
    if (text.empty() || !(size > 0.0))
        return;
    Text t;
    if (worldPosition) {
        const glm::dvec3 w = convertWorldToWindow(position);
        // Points behind the eye or outside the depth range are not shown.
        if (!(w.z >= 0.0 && w.z <= 1.0) || !std::isfinite(w.x) || !std::isfinite(w.y))
            return;
        t.anchor = glm::dvec2(w.x, w.y);
    } else {
        t.anchor = glm::dvec2(position.x, position.y);
    }
    t.text = text;
    t.color = color;
    t.font = font;
    t.size = size;
    t.offset = offset;
    m_texts.push_back(std::move(t));
}

void Renderer::drawText()
{
    if (m_texts.empty())
        return;
    if (!gl::hasContext()) {
        // Dropping the queue keeps it from growing while nothing can be drawn.
        m_texts.clear();
        return;
    }
    glPushAttrib(GL_CURRENT_BIT | GL_ENABLE_BIT | GL_POLYGON_BIT);
    gl::MatrixGuard matrices;
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0.0, m_viewport.z, 0.0, m_viewport.w, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    for (const Text& t : m_texts) {
        Font* font = t.font ? t.font : m_font;
        if (!font || !font->isLoaded())
            continue;
        const double w = font->width(t.text, t.size);
        // The offset counts in text widths and font sizes: an x of -0.5 centres a label, moving
        // one 80 pixels wide 40 to the left.
        const double x = t.anchor.x + t.offset.x * w;
        const double y = t.anchor.y + t.offset.y * t.size;
        glColor4fv(t.color.data());
        font->draw(t.text, x, y, t.size);
    }
    glPopAttrib();
    m_texts.clear();
}

void Renderer::enableFloatingOrigin(bool enable)
{
    m_floatingOrigin = enable;
    updateOrigin();
}

void Renderer::updateOrigin()
{
    if (!m_floatingOrigin) {
        m_origin = glm::dvec3(0.0);
        return;
    }
    // The eye position in world coordinates, in whole units so that the
    // origin does not creep with every small camera move.
    const glm::dmat4 inv = glm::inverse(m_modelView);
    // The eye sits at (0, 0, 0) in eye space; the inverse carries it to the world, where 500000.4
    // is rounded to 500000.
    const glm::dvec4 eye = inv * glm::dvec4(0.0, 0.0, 0.0, 1.0);
    if (std::isfinite(eye.x) && std::isfinite(eye.y) && std::isfinite(eye.z) && eye.w != 0.0)
        m_origin = glm::dvec3(std::round(eye.x / eye.w), std::round(eye.y / eye.w), std::round(eye.z / eye.w));
    else
        m_origin = glm::dvec3(0.0);
}

// Calls may nest and only the outermost pair touches GL. The depth is counted even without a
// context so that the pairs still match.
void Renderer::beginRendering()
{
    if (m_renderingDepth++ > 0 || !gl::hasContext())
        return;
    glEnableClientState(GL_VERTEX_ARRAY);
    GLint mode = GL_MODELVIEW;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    // Vertices arrive with the origin subtracted, so the matrix adds it back first. Both sides
    // must use the same origin or the geometry shifts.
    const glm::dmat4 local = glm::translate(m_modelView, origin());
    glLoadMatrixd(glm::value_ptr(local));
    glMatrixMode(GLenum(mode));
}

// Subtracts the origin in double precision before narrowing to float. Near 500000 floats step by
// about 0.03, while 500000.26 less an origin of 500000 keeps its 0.26. GL retains only a pointer
// into m_vertexBuffer, so draw before the next call to either overload overwrites it.
void Renderer::setVertex2DArray(const glm::dvec3* points, size_t count)
{
    const glm::dvec3 o = origin();
    m_vertexBuffer.resize(count * 3);
    for (size_t i = 0; i < count; ++i) {
        m_vertexBuffer[3 * i] = float(points[i].x - o.x);
        m_vertexBuffer[3 * i + 1] = float(points[i].y - o.y);
        m_vertexBuffer[3 * i + 2] = float(points[i].z - o.z);
    }
    if (gl::hasContext())
        glVertexPointer(3, GL_FLOAT, 0, m_vertexBuffer.empty() ? nullptr : m_vertexBuffer.data());
}

void Renderer::setVertex2DArray(const glm::dvec2* points, size_t count)
{
    const glm::dvec3 o = origin();
    m_vertexBuffer.resize(count * 3);
    for (size_t i = 0; i < count; ++i) {
        m_vertexBuffer[3 * i] = float(points[i].x - o.x);
        m_vertexBuffer[3 * i + 1] = float(points[i].y - o.y);
        // Points without z lie at z = 0, which is -o.z relative to the origin.
        m_vertexBuffer[3 * i + 2] = float(-o.z);
    }
    if (gl::hasContext())
        glVertexPointer(3, GL_FLOAT, 0, m_vertexBuffer.empty() ? nullptr : m_vertexBuffer.data());
}

void Renderer::endRendering()
{
    if (m_renderingDepth == 0)
        return;
    if (--m_renderingDepth > 0 || !gl::hasContext())
        return;
    GLint mode = GL_MODELVIEW;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glMatrixMode(GLenum(mode));
    glDisableClientState(GL_VERTEX_ARRAY);
}

void Renderer::applyProjection() const
{
    if (!gl::hasContext())
        return;
    GLint mode = GL_MODELVIEW;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixd(glm::value_ptr(m_projection));
    glMatrixMode(GLenum(mode));
}

void Renderer::applyModelView() const
{
    if (!gl::hasContext())
        return;
    GLint mode = GL_MODELVIEW;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    glMatrixMode(GL_MODELVIEW);
    if (m_renderingDepth > 0) {
        const glm::dmat4 local = glm::translate(m_modelView, origin());
        glLoadMatrixd(glm::value_ptr(local));
    } else {
        glLoadMatrixd(glm::value_ptr(m_modelView));
    }
    glMatrixMode(GLenum(mode));
}

// Returns a new image that the caller must delete, or null on an empty size, no context or a GL
// error. Rows come bottom first, as glReadPixels delivers them. buffer picks a colour attachment
// and matters only while a framebuffer object is bound.
Image* Renderer::readBuffer(int buffer, int x, int y, int width, int height) const
{
    if (width <= 0 || height <= 0 || !gl::hasContext())
        return nullptr;
    // Errors left from earlier calls would otherwise make the check at the end reject a good read.
    gl::clearErrors();
    GLint framebuffer = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &framebuffer);
    GLint previousReadBuffer = 0;
    glGetIntegerv(GL_READ_BUFFER, &previousReadBuffer);
    if (framebuffer != 0)
        glReadBuffer(GLenum(GL_COLOR_ATTACHMENT0 + std::max(0, buffer)));

    Image* image = new Image();
    image->create(width, height, Image::RGBA8888);
    GLint packAlignment = 4;
    glGetIntegerv(GL_PACK_ALIGNMENT, &packAlignment);
    // Image rows have no padding. An alignment of 8 would stretch a 3 pixel row from 12 to 16
    // bytes and no longer match the buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image->pixels());
    glPixelStorei(GL_PACK_ALIGNMENT, packAlignment);
    if (framebuffer != 0)
        glReadBuffer(GLenum(previousReadBuffer));
    if (glGetError() != GL_NO_ERROR) {
        delete image;
        return nullptr;
    }
    return image;
}

}  // namespace OpenGL
