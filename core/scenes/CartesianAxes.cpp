/*
 * Holds the settings of three axes and draws the X and Y ones, with a dashed grid between them if
 * it is switched on. The setters pass end points, value range and flags to an axis, and setFonts()
 * gives all three the same font and spacing. update() then recomputes the ticks of the axes in
 * view, and draw() builds the grid from those tick points, so a changed view needs update() before
 * draw().
 */
#include <CoreRT/CartesianAxes.h>

#include "GLState.h"

#include <Framework/OpenGL/Renderer.h>

namespace CoreRT {

namespace {

// The intersection test finds an axis that crosses the box with both ends outside it; the two
// contains() tests accept one that starts or ends inside.
bool seen(const Axis& axis, const glm::box3& visible)
{
    return glm::lineBoxIntersection(axis.start(), axis.end(), visible) || visible.contains(axis.start()) ||
           visible.contains(axis.end());
}

}  // namespace

CartesianAxes::CartesianAxes() = default;

CartesianAxes::~CartesianAxes() = default;

void CartesianAxes::setXAxis(const glm::dvec3& start, const glm::dvec3& end, double first, double second,
                             bool showFirst, bool showSecond)
{
    _xAxis.setPoints(start, end);
    _xAxis.setRange(first, second);
    _xAxis.setFlags(showFirst, showSecond);
}

void CartesianAxes::setYAxis(const glm::dvec3& start, const glm::dvec3& end, double first, double second,
                             bool showFirst, bool showSecond)
{
    _yAxis.setPoints(start, end);
    _yAxis.setRange(first, second);
    _yAxis.setFlags(showFirst, showSecond);
}

void CartesianAxes::setZAxis(const glm::dvec3& start, const glm::dvec3& end, double first, double second,
                             bool showFirst, bool showSecond)
{
    _zAxis.setPoints(start, end);
    _zAxis.setRange(first, second);
    _zAxis.setFlags(showFirst, showSecond);
}

void CartesianAxes::setFonts(OpenGL::Font* font, float size)
{
    for (Axis* axis : {&_xAxis, &_yAxis, &_zAxis}) {
        axis->setFont(font);
        axis->setSpacing(size);
    }
}

void CartesianAxes::update(const glm::box3& visible, double pixelSize)
{
    if (!_enabled)
        return;
    // An axis out of view is left alone, so its ticks are not recomputed until it comes back into
    // sight.
    if (seen(_xAxis, visible))
        _xAxis.computeTicks(pixelSize);
    if (seen(_yAxis, visible))
        _yAxis.computeTicks(pixelSize);
}

void CartesianAxes::draw(OpenGL::Renderer* renderer)
{
    if (!_enabled || !renderer)
        return;
    _xAxis.draw(renderer);
    _yAxis.draw(renderer);
    // With no grid to draw, leave before any GL state is touched.
    if (!_gridXY && !_gridXZ && !_gridYZ)
        return;
    // The colour buffer bit is there for the blend function, the line bit for stipple pattern and
    // width; what is set below must not leak into later drawing.
    gl::AttribGuard state(GL_ENABLE_BIT | GL_LINE_BIT | GL_CURRENT_BIT | GL_COLOR_BUFFER_BIT);
    glEnable(GL_LINE_STIPPLE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    // With factor 1 this pattern gives 8 pixels drawn, then 8 left out.
    glLineStipple(1, 0x00FF);
    glLineWidth(1.2f);
    drawXYGrid(renderer);
    drawXZGrid(renderer);
    drawYZGrid(renderer);
}

void CartesianAxes::drawXYGrid(OpenGL::Renderer* renderer)
{
    if (!_gridXY)
        return;
    std::vector<glm::dvec3> lines;
    // A grid line starts at a tick of one axis and runs as far as the other axis is long. If the X
    // label offset were (0, 1, 0) and the Y axis 50 long, the tick (10, 0, 0) would give the line
    // from (10, 50, 0) to (10, 0, 0).
    const glm::dvec3 xOffset = _yAxis.length() * _xAxis.labelOffset();
    const glm::dvec3 yOffset = _xAxis.length() * _yAxis.labelOffset();
    for (const glm::dvec3& p : _xAxis.tickPoints()) {
        // GL_LINES takes vertices in pairs, so each tick must add exactly two.
        lines.push_back(p + xOffset);
        lines.push_back(p);
    }
    for (const glm::dvec3& q : _yAxis.tickPoints()) {
        lines.push_back(q + yOffset);
        lines.push_back(q);
    }
    if (lines.empty())
        return;
    renderer->beginRendering();
    renderer->setVertex2DArray(lines);
    glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(lines.size()));
    renderer->endRendering();
}

void CartesianAxes::drawXZGrid(OpenGL::Renderer*) {}

void CartesianAxes::drawYZGrid(OpenGL::Renderer*) {}

}  // namespace CoreRT
