#pragma once
// The graduated x and y axes around a view's data, with an optional dotted
// grid between them (a z axis is held but never updated or drawn). A scene
// (or a report figure) places the axes along its data's box, gives them the
// small font, calls update() with the visible world box and the world size
// of one pixel, and draw() after the data. See Axis for one axis.
//
// Copies copy the axes by value. GUI thread only.

#include <CoreRT/Axis.h>
#include <CoreRT/CoreExport.h>

#include <GlmBox/box3.h>

namespace CoreRT {

class CORE_EXPORT CartesianAxes {
public:
    CartesianAxes();
    CartesianAxes(const CartesianAxes&) = default;
    CartesianAxes& operator=(const CartesianAxes&) = default;
    ~CartesianAxes();

    // Points, value range (first at the start point) and end-label flags of
    // one axis.
    void setXAxis(const glm::dvec3& start, const glm::dvec3& end, double first, double second, bool showFirst,
                  bool showSecond);
    void setYAxis(const glm::dvec3& start, const glm::dvec3& end, double first, double second, bool showFirst,
                  bool showSecond);
    void setZAxis(const glm::dvec3& start, const glm::dvec3& end, double first, double second, bool showFirst,
                  bool showSecond);
    // Font and label text size of all three axes.
    void setFonts(OpenGL::Font* font, float size);

    void enable(bool enable) { _enabled = enable; }
    bool isEnabled() const { return _enabled; }
    void enableGridXY(bool enable) { _gridXY = enable; }
    void enableGridXZ(bool enable) { _gridXZ = enable; }
    void enableGridYZ(bool enable) { _gridYZ = enable; }
    bool isGridXYEnabled() const { return _gridXY; }
    bool isGridXZEnabled() const { return _gridXZ; }
    bool isGridYZEnabled() const { return _gridYZ; }

    Axis& xAxis() { return _xAxis; }
    Axis& yAxis() { return _yAxis; }
    Axis& zAxis() { return _zAxis; }
    const Axis& xAxis() const { return _xAxis; }
    const Axis& yAxis() const { return _yAxis; }
    const Axis& zAxis() const { return _zAxis; }

    // When enabled: recomputes the ticks of the x and of the y axis when its
    // segment meets the visible box (an end inside counts). pixelSize is the
    // world size of one pixel.
    void update(const glm::box3& visible, double pixelSize);
    // When enabled: the x and y axes, then (with any grid flag set) the
    // dotted white grid lines of the x-y grid when its flag is set.
    void draw(OpenGL::Renderer* renderer);

private:
    void drawXYGrid(OpenGL::Renderer* renderer);
    void drawXZGrid(OpenGL::Renderer* renderer);
    void drawYZGrid(OpenGL::Renderer* renderer);

    glm::box3 _boundingBox;
    Axis _xAxis;
    Axis _yAxis;
    Axis _zAxis;
    bool _enabled = true;
    bool _gridXY = false;
    bool _gridXZ = false;
    bool _gridYZ = false;
};

}  // namespace CoreRT
