#include <CoreRT/Axis.h>

#include "GLState.h"
#include "application/DisplayUnits.h"

#include <Framework/OpenGL/Font.h>
#include <Framework/OpenGL/Renderer.h>
#include <Framework/glm/box3.h>

#include <glm/geometric.hpp>

#include <cmath>
#include <locale>
#include <sstream>

namespace CoreRT {

namespace {

// Ticks one axis may carry at most: a range far wider than its step (only
// possible below 64 pixels, where the step is the maximum) must not stall.
const int maximumTickCount = 10000;

const double minimumTickSpacing = 64.0;


}  // namespace

Axis::Axis() { layoutLabel("", 0.5); }

Axis::~Axis() = default;

void Axis::setPoints(const glm::dvec3& start, const glm::dvec3& end)
{
    if (start == _start && end == _end)
        return;
    _start = start;
    _end = end;
    if (!_title.empty())
        layoutLabel(_title, 0.5);
    _rebuild = true;
}

void Axis::setRange(double minimum, double maximum)
{
    if (minimum == _minimum && maximum == _maximum)
        return;
    _minimum = minimum;
    _maximum = maximum;
    _rebuild = true;
}

void Axis::setFlags(bool showMinimum, bool showMaximum)
{
    _showMinimum = showMinimum;
    _showMaximum = showMaximum;
    _rebuild = true;
}

void Axis::setLabelText(const std::string& suffix)
{
    _suffix = suffix;
    _rebuild = true;
}

void Axis::layoutLabel(const std::string& title, double t)
{
    _titlePosition = _start + (_end - _start) * t;
    _title = title;
}

double Axis::length() const { return glm::length(_start - _end); }

glm::dvec3 Axis::direction() const
{
    const double l = length();
    return l > 0.0 ? (_end - _start) / l : glm::dvec3(0.0);
}

glm::dvec3 Axis::labelOffset() const { return _tickSide != 0 ? _normal : -_normal; }

void Axis::updateNormal()
{
    const glm::dvec3 d = _end - _start;
    const double l = glm::length(d);
    _normal = l > 0.0 ? glm::dvec3(-d.y, d.x, d.z) / l : glm::dvec3(0.0);
}

void Axis::computeTicks(double scale)
{
    if (!_font)
        return;
    // A pixel size that is not a positive number leaves the ticks alone.
    if (!(scale > 0.0) || !std::isfinite(scale))
        return;
    _scale = scale;
    const double L = length() / scale;
    const double R = std::fabs(_maximum - _minimum);
    if (L < minimumTickSpacing) {
        _step = _maximum;
        _rebuild = false;
        updateNormal();
        buildTicks(_maximum);
        return;
    }
    if (!(R > 0.0) || !std::isfinite(R)) {
        _tickLabels.clear();
        _tickPoints.clear();
        return;
    }
    const double n = std::floor(std::max(L / minimumTickSpacing, 1.0));
    const double raw = R / n;
    const double k = std::floor(std::log10(raw));
    const double power = std::pow(10.0, k);
    const double d = std::floor(raw / power + 0.5);
    double step = power * (d >= 7.5 ? 10.0 : d >= 5.0 ? 5.0 : d >= 2.0 ? 2.0 : 1.0);
    if (L / std::floor(R / step) < minimumTickSpacing) {
        for (double c : {1.0, 2.0, 5.0, 10.0}) {
            if (L / std::floor(R / (c * power)) >= minimumTickSpacing) {
                step = c * power;
                break;
            }
        }
    }
    if (step != _step || _rebuild) {
        _step = step;
        _rebuild = false;
        updateNormal();
        buildTicks(step);
    }
}

void Axis::buildTicks(double step)
{
    const double minimum = _minimum;
    const double maximum = _maximum;
    // A range that falls along the axis (a larger value at the start) is
    // graduated like the rising one between the same two values.
    const double low = std::min(minimum, maximum);
    const double high = std::max(minimum, maximum);
    double t0;
    if (low > 0.0)
        t0 = low - std::fmod(low, step) + step;
    else if (low == 0.0)
        t0 = step;
    else
        t0 = low + std::fmod(std::fabs(low), step);
    if (t0 - low < step / 4.0)
        t0 += step;

    const glm::dvec3 A = (_end - _start) / (maximum - minimum);
    const glm::dvec3 O = _start - A * minimum;

    _tickLabels.clear();
    _tickPoints.clear();
    if (step > 0.0 && std::isfinite(step) && std::isfinite(t0)) {
        const double decimals = std::ceil(std::max(0.0, -std::log10(step)) - 1e-9);
        // Values are taken as t0 + i * step, not summed up, and a value
        // within a millionth of a step of the maximum counts as the maximum:
        // no tick (and no second label) lands on the end.
        const double last = high - step * 1e-6;
        for (int i = 0; i < maximumTickCount; ++i) {
            double v = t0 + i * step;
            if (!(v < last))
                break;
            if (std::fabs(v) < step * 1e-9)
                v = 0.0;
            const glm::dvec3 p = O + A * v;
            _tickPoints.push_back(p);
            _tickLabels.push_back({glm::dvec3(p.x, p.y, 0.0), fixedText(v, static_cast<int>(decimals))});
        }
    }
    if (maximum * minimum < 0.0)
        _tickLabels.push_back({O, "0"});
    if (_showMinimum)
        _tickLabels.push_back({glm::dvec3(_start.x, _start.y, 0.0), fixedText(minimum, _endDecimals)});
    if (_showMaximum)
        _tickLabels.push_back({glm::dvec3(_end.x, _end.y, 0.0), fixedText(maximum, _endDecimals) + _suffix});
}

void Axis::draw(OpenGL::Renderer* renderer) const
{
    if (!renderer)
        return;
    gl::AttribGuard state(GL_ENABLE_BIT | GL_LINE_BIT | GL_CURRENT_BIT);
    glEnable(GL_LINE_SMOOTH);
    glEnable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
    glLineWidth(0.5f);
    glColor3f(_color.r, _color.g, _color.b);

    const glm::dvec3 D = _tickSide == 0 ? _normal : -_normal;
    const glm::dvec3 tick = 4.0 * _scale * D;
    const glm::dvec3 offset = 8.0 * _scale * D;
    const glm::dvec2 alignment = std::fabs(tick.x) > std::fabs(tick.y) ? glm::dvec2(0.0, 0.5) : glm::dvec2(0.0, 1.0);

    std::vector<glm::dvec3> segments{_start, _end};
    for (const TickLabel& label : _tickLabels) {
        segments.push_back(label.position + tick);
        segments.push_back(label.position);
    }
    glm::box3 extent;
    const OpenGL::Color black(0.0f, 0.0f, 0.0f, 1.0f);
    if (_font) {
        for (const TickLabel& label : _tickLabels) {
            const double w = _font->width(label.text, _textSize);
            const glm::dvec3 q = label.position + offset;
            extent.extend(glm::box3(q, glm::dvec3(q.x + w, q.y + _textSize, q.z)));
            renderer->addText(q, label.text, black, true, _font, _textSize, alignment);
        }
    }

    renderer->beginRendering();
    renderer->setVertex2DArray(segments);
    glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(segments.size()));
    renderer->endRendering();

    if (_font && !_title.empty()) {
        const glm::dvec3 s = extent.size();
        glm::dvec3 position = _titlePosition;
        if (s.y < s.x)
            position.y = extent.min.y + s.y * D.y * 1.3;
        if (s.y > s.x)
            position.x = extent.min.x + s.x * D.x * 1.3;
        renderer->addText(position, _title, black, true, _font, _textSize * 1.3, alignment);
    }
}

}  // namespace CoreRT
