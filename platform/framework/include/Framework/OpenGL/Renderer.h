// The drawing state of one view: viewport, projection, model-view, zoom,
// background colours, the text queue and the vertex arrays.
//
// Coordinates and units:
// - World: metres or map units, as the caller's data; the camera's matrix is
//   the usual model-view.
// - Viewport pixels: origin at the BOTTOM LEFT of the viewport, y up; this is
//   what setScreenSpaceProjection() draws in and what convertWorldToWindow()
//   returns.
// - Window (Qt) positions: origin at the TOP LEFT of the viewport, y down, as
//   Qt mouse events give them. The conversions take a flag saying which of
//   the two a position is in; the mapping is y_viewport = height - y_window.
// - Zoom: pixels per world unit of the zoom-driven orthographic projection
//   (setOrthographicProjection() without arguments). 1 at construction. It is
//   a plain stored factor for views that draw in screen space.
//
// The matrices are kept in double precision here and loaded into OpenGL when
// they are set (when a context is current). All conversions use the stored
// matrices and viewport, so they work between paints and without a context.
//
// Floating origin: with it enabled, geometry handed to setVertex2DArray()
// between beginRendering() and endRendering() is sent to OpenGL relative to
// origin() (a whole-unit point near the eye), and the model-view loaded for
// that span is moved by the same amount. Large map coordinates (UTM) then keep
// their centimetres in single precision. Vertices given to OpenGL directly
// between beginRendering() and endRendering() must be made relative with
// toLocal(); outside that span OpenGL holds the plain model-view.
#pragma once

#include "Framework/FrameworkExport.h"
#include "Framework/OpenGL/Color.h"
#include <GlmBox/box3.h>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <string>
#include <vector>

namespace OpenGL {

class Font;
class Image;

class FRAMEWORK_EXPORT Renderer {
public:
    enum ProjectionMode {
        CustomProjection,        // set with setProjection() or explicit planes
        OrthographicProjection,  // driven by zoom and viewport, centred on the eye
        ScreenSpaceProjection    // viewport pixels, origin bottom left
    };

    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // --- viewport -----------------------------------------------------------
    // Pixels; also glViewport when a context is current. A width or height
    // below 1 is stored as 1.
    void setViewport(int x, int y, int width, int height);
    // (x, y, width, height).
    glm::ivec4 viewport() const { return m_viewport; }

    // --- background ---------------------------------------------------------
    // Two colours make a vertical gradient, `top` at the top of the viewport.
    void setClearColor(const Color& top, const Color& bottom);
    void setClearColor(const Color& color);
    Color clearColorTop() const { return m_clearTop; }
    Color clearColorBottom() const { return m_clearBottom; }
    // Clears colour and depth of the viewport and paints the gradient.
    // Matrices and OpenGL state are left as they were.
    void clearBackground();

    // --- projection and model-view -------------------------------------------
    // Orthographic, centred on the eye: half the viewport's width and height
    // divided by the zoom, near and far planes those of the last explicit
    // call (-10000 and 10000 at construction).
    void setOrthographicProjection();
    // Orthographic with explicit planes in eye coordinates (mode Custom).
    void setOrthographicProjection(double left, double right, double bottom, double top, double nearPlane,
                                   double farPlane);
    // x from 0 to the viewport width, y from 0 to its height (pixels, origin
    // bottom left), depth -1..1. Pair it with an identity model-view.
    void setScreenSpaceProjection();
    void setProjection(const glm::dmat4& projection);
    const glm::dmat4& projectionMatrix() const { return m_projection; }
    ProjectionMode projectionMode() const { return m_mode; }

    void setModelView(const glm::dmat4& modelView);
    const glm::dmat4& modelViewMatrix() const { return m_modelView; }

    // --- zoom ---------------------------------------------------------------
    double zoom() const { return m_zoom; }
    // Values that are not positive and finite are ignored. The orthographic
    // projection follows at once when it is the current one.
    void setZoom(double zoom);
    // zoom = zoom * factor.
    void zoomInOut(double factor);
    // Zoom so that the box's x and y extents just fit the viewport (a zero
    // extent is left out; an empty or point box changes nothing). Unless the
    // view draws in screen space, the zoom-driven orthographic projection is
    // then made current. The caller points the camera at the box's centre.
    void fitView(const glm::box3& box);

    // --- conversions ----------------------------------------------------------
    // World point on the plane z = 0 under a window position; `yFromTop`
    // says whether y is a Qt window position (true) or viewport pixels (false).
    // When the view looks along the plane, the point at mid depth is taken.
    glm::dvec2 convertWindowTo2D(double x, double y, bool yFromTop) const;
    glm::dvec3 convertWindowTo3D(double x, double y, bool yFromTop) const;
    // Viewport pixels (origin bottom left) of a world point; z is the depth 0..1.
    glm::dvec3 convertWorldToWindow(const glm::dvec3& world) const;
    // The world length that `pixels` pixels cover horizontally at the plane z = 0.
    double pixelToWorldSize(double pixels) const;

    // --- texts ---------------------------------------------------------------
    // The font of texts queued without one. Not owned.
    void setFont(Font* font) { m_font = font; }
    Font* font() const { return m_font; }
    // Queues a text. `worldPosition` true: `position` is a world point, taken
    // through the matrices current now; false: it is viewport pixels (origin
    // bottom left, z unused). `size` is the line height in pixels. `offset`
    // moves the text by fractions of its own box: the first line's
    // bottom-left corner lands at anchor + (offset.x * width, offset.y * size),
    // so (0, 0) puts the text right of and above the anchor, (-0.5, 1) centres
    // it one line above, (-1, 0) ends it at the anchor. A null font means the
    // renderer's; a text with neither is dropped when drawn.
    void addText(const glm::dvec3& position, const std::string& text, const Color& color, bool worldPosition,
                 Font* font, double size, const glm::dvec2& offset);
    // Draws every queued text in viewport pixels and empties the queue.
    // OpenGL state and matrices are left as they were.
    void drawText();
    size_t pendingTextCount() const { return m_texts.size(); }
    void clearTexts() { m_texts.clear(); }

    // --- vertex arrays ------------------------------------------------------
    void enableFloatingOrigin(bool enable);
    bool isFloatingOriginEnabled() const { return m_floatingOrigin; }
    // The point subtracted from geometry while floating origin is on; (0, 0, 0) when off.
    glm::dvec3 origin() const { return m_floatingOrigin ? m_origin : glm::dvec3(0.0); }
    glm::dvec3 toLocal(const glm::dvec3& world) const { return world - origin(); }

    // Opens a span of array drawing: enables the vertex array and loads the
    // model-view for the floating origin. Spans nest; only the outermost one
    // acts. Other client arrays (colours, texture coordinates) are the
    // caller's to enable and disable.
    void beginRendering();
    // Sets the vertex array (3 floats per vertex, relative to origin()). The
    // data is copied: the caller's vector may go; the copy stays valid until
    // the next call or the end of the span. Draw with glDrawArrays or
    // glDrawElements afterwards.
    void setVertex2DArray(const glm::dvec3* points, size_t count);
    void setVertex2DArray(const std::vector<glm::dvec3>& points) { setVertex2DArray(points.data(), points.size()); }
    void setVertex2DArray(const glm::dvec2* points, size_t count);
    // Closes the span: puts back the plain model-view and disables the vertex array.
    void endRendering();

    // --- read back ------------------------------------------------------------
    // Pixels of the rectangle (framebuffer pixels, origin bottom left; the
    // viewport's own pixels when it starts at (0, 0)) of the framebuffer bound
    // for reading: colour attachment `buffer` of a bound
    // frame buffer object, else the read buffer the caller selected (e.g. the
    // back buffer). A new RGBA image, bottom row first; the caller owns it.
    // Null when the size is not positive or no context is current.
    Image* readBuffer(int buffer, int x, int y, int width, int height) const;

private:
    struct Text {
        glm::dvec2 anchor;  // viewport pixels
        std::string text;
        Color color;
        Font* font;
        double size;
        glm::dvec2 offset;
    };

    void applyProjection() const;
    void applyModelView() const;
    void updateOrigin();
    glm::dvec3 unproject(double x, double y, double depth) const;
    glm::dvec3 windowToPlane(double x, double y, bool yFromTop) const;

    glm::ivec4 m_viewport{0, 0, 1, 1};
    Color m_clearTop{0.0f, 0.0f, 0.0f, 1.0f};
    Color m_clearBottom{0.0f, 0.0f, 0.0f, 1.0f};
    glm::dmat4 m_projection{1.0};
    glm::dmat4 m_modelView{1.0};
    ProjectionMode m_mode = CustomProjection;
    double m_near = -10000.0;
    double m_far = 10000.0;
    double m_zoom = 1.0;
    Font* m_font = nullptr;
    std::vector<Text> m_texts;
    bool m_floatingOrigin = false;
    glm::dvec3 m_origin{0.0};
    int m_renderingDepth = 0;
    std::vector<float> m_vertexBuffer;
};

}  // namespace OpenGL
