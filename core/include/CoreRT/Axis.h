#pragma once
// One graduated axis: a segment in drawing coordinates (world units) with a
// value range (`minimum` at the start point, `maximum` at the end point,
// linear in between), ticks at 1, 2 or 5 times a power of ten, value labels,
// optional labels at both ends, a title and a unit text after the last value
// (the label nearest the end point).
//
// Ticks are rebuilt lazily: the setters of points, range, flags and unit
// text mark the axis; computeTicks(scale) (scale = world units per pixel)
// picks a step that keeps neighbouring ticks at least 64 pixels apart and
// rebuilds when the step changed or the axis is marked. Below 64 pixels the
// step is the maximum (only the end labels, and the ticks a range below zero
// gives). Without a font nothing is rebuilt. A falling range (a larger
// value at the start) is graduated like the rising one.
//
// Sides: the normal is the direction turned a quarter turn counter-clockwise
// in the x-y plane. Tick side 0 puts ticks and labels on the normal's side
// (above a left-to-right axis, right of a top-to-bottom one); any other
// value (1, the default) on the opposite side. labelOffset() points to the
// side opposite the ticks, into the data (grid lines run that way).
//
// Labels stand at their ticks: centred on them, 8 pixels out on the label
// side; the title stands at its place along the axis beyond the labels.
// Texts are queued on the renderer (Renderer::addText, world positions) in
// black; they appear when the caller lets it draw its texts. Numbers are
// written in fixed notation in the C locale with the style's decimals (more
// only where the step is finer). GUI thread only.

#include <CoreRT/CoreExport.h>

#include <Framework/OpenGL/Color.h>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <string>
#include <vector>

namespace OpenGL {
class Font;
class Renderer;
}  // namespace OpenGL

namespace CoreRT {

class CORE_EXPORT Axis {
public:
    struct TickLabel {
        glm::dvec3 position;
        std::string text;
    };

    // Points (0, 0, 0), range (0, 0), tick side 1, white, no font.
    Axis();
    Axis(const Axis&) = default;
    Axis& operator=(const Axis&) = default;
    ~Axis();

    // Nothing happens when both equal the stored ones; otherwise stores them,
    // re-lays out a title at the middle and marks the axis.
    void setPoints(const glm::dvec3& start, const glm::dvec3& end);
    // Marks the axis only when a value changed.
    void setRange(double minimum, double maximum);
    // The end labels at the start and at the end; marks the axis.
    void setFlags(bool showMinimum, bool showMaximum);
    void setTickSide(int side) { _tickSide = side; }
    // Decimals of the tick values (2 by default).
    void setStyle(int endDecimals) { _endDecimals = endDecimals; }
    // Text size of the labels (the title is 1.3 times as large).
    void setSpacing(double textSize) { _textSize = textSize; }
    // The font of every text; not owned.
    void setFont(OpenGL::Font* font) { _font = font; }
    void setColor(const OpenGL::Color& color) { _color = color; }
    // The unit text written right after the last value; marks the axis.
    void setLabelText(const std::string& suffix);
    // The title, placed at start + (end - start) * t.
    void layoutLabel(const std::string& title, double t);

    double length() const;
    glm::dvec3 direction() const;
    glm::dvec3 labelOffset() const;
    std::vector<glm::dvec3> tickPoints() const { return _tickPoints; }

    void computeTicks(double scale);
    void buildTicks(double step);
    // Segment, tick marks, labels and title. Needs the OpenGL context; the
    // texts need the font (without one only the lines are drawn).
    void draw(OpenGL::Renderer* renderer) const;

    const glm::dvec3& start() const { return _start; }
    const glm::dvec3& end() const { return _end; }
    double minimum() const { return _minimum; }
    double maximum() const { return _maximum; }
    // The step of the last rebuild (1 before any).
    double step() const { return _step; }
    const std::vector<TickLabel>& tickLabels() const { return _tickLabels; }
    const std::string& title() const { return _title; }
    const glm::dvec3& titlePosition() const { return _titlePosition; }
    int tickSide() const { return _tickSide; }
    OpenGL::Color color() const { return _color; }
    OpenGL::Font* font() const { return _font; }
    double textSize() const { return _textSize; }
    bool needsRebuild() const { return _rebuild; }

    // Where a label stands against its anchor (the tick moved out along
    // `side`), as the renderer's text offset: centred on the tick.
    static glm::dvec2 labelAlignment(const glm::dvec3& side);

private:
    void updateNormal();
    // A title's place on a vertical axis: its own place along the axis when
    // no label is near it, else the middle of the gap between labels nearest
    // it (its own place when there is no such gap).
    glm::dvec3 titleAlongLabels() const;

    glm::dvec3 _start{0.0};
    glm::dvec3 _end{0.0};
    glm::dvec3 _normal{0.0};
    double _minimum = 0.0;
    double _maximum = 0.0;
    double _scale = 1.0;
    bool _rebuild = false;
    glm::dvec3 _titlePosition{0.0};
    std::string _title;
    std::vector<TickLabel> _tickLabels;
    std::vector<glm::dvec3> _tickPoints;
    std::string _suffix;
    OpenGL::Color _color{1.0f, 1.0f, 1.0f, 1.0f};
    OpenGL::Font* _font = nullptr;
    double _step = 1.0;
    double _textSize = 1.0;
    bool _showMinimum = false;
    bool _showMaximum = false;
    int _tickSide = 1;
    int _endDecimals = 2;
};

}  // namespace CoreRT
