// How a drawing object looks. Sizes are pixels on screen (line widths,
// point sizes); colours are RGBA floats.
//
// drawStyle flags: Outline (1) draws the border (when borderSize > 0), Fill
// (2) fills circles and polygons; lines and points always draw their pen.
// The default is Fill | Outline (3), base colour opaque white, border colour
// opaque black, border size 0 and pen size 1.
#pragma once

#include "Framework/FrameworkExport.h"
#include "Framework/OpenGL/Color.h"

class FRAMEWORK_EXPORT VStyle {
public:
    enum DrawStyle { Outline = 1, Fill = 2 };

    VStyle();
    explicit VStyle(int drawStyle);

    int drawStyle() const { return m_drawStyle; }
    void setDrawStyle(int flags) { m_drawStyle = flags; }
    bool fills() const { return (m_drawStyle & Fill) != 0; }
    bool outlines() const { return (m_drawStyle & Outline) != 0 && m_borderSize > 0.0f; }

    const OpenGL::Color& baseColor() const { return m_baseColor; }
    void setBaseColor(const OpenGL::Color& c) { m_baseColor = c; }
    const OpenGL::Color& borderColor() const { return m_borderColor; }
    void setBorderColor(const OpenGL::Color& c) { m_borderColor = c; }
    // Width of the border line (polygons, circles) or of the outline drawn on
    // both sides of a polyline; values below 0 are stored as 0.
    float borderSize() const { return m_borderSize; }
    void setBorderSize(float pixels) { m_borderSize = pixels > 0.0f ? pixels : 0.0f; }
    // Line width of polylines, point size of points; drawn at least 1 wide.
    float penSize() const { return m_penSize; }
    void setPenSize(float pixels) { m_penSize = pixels > 0.0f ? pixels : 0.0f; }

private:
    int m_drawStyle = Fill | Outline;
    OpenGL::Color m_baseColor{1.0f, 1.0f, 1.0f, 1.0f};
    OpenGL::Color m_borderColor{0.0f, 0.0f, 0.0f, 1.0f};
    float m_borderSize = 0.0f;
    float m_penSize = 1.0f;
};
