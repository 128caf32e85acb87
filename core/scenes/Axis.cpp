#include <CoreRT/Axis.h>

#include "GLState.h"
#include "application/DisplayUnits.h"

#include <Framework/OpenGL/Font.h>
#include <Framework/OpenGL/Renderer.h>
#include <GlmBox/box3.h>

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <locale>
#include <sstream>

namespace CoreRT {

namespace {

// Ticks one axis may carry at most: a range far wider than its step (only
// possible below 64 pixels, where the step is the maximum) must not stall.
const int maximumTickCount = 10000;

const double minimumTickSpacing = 64.0;

// Pixels between the axis and its labels, and between labels and title.
const double labelGap = 8.0;
const double titleGap = 2.0;


// The side the labels stand on.
glm::dvec3 labelSideOf(const Axis& axis, const glm::dvec3& normal)
{
    return axis.tickSide() == 0 ? normal : -normal;
}

// How far a label's text reaches before and after its anchor along the axis
// (world units); (0, 0) without a font or a segment.
glm::dvec2 labelSpan(const Axis& axis, const glm::dvec3& side, double scale, const std::string& text)
{
    const double length = axis.length();
    if (!axis.font() || !(length > 0.0))
        return glm::dvec2(0.0);
    const glm::dvec3 d = axis.direction();
    const glm::dvec2 alignment = Axis::labelAlignment(side);
    const double w = axis.font()->width(text, axis.textSize()) * scale;
    const double h = axis.textSize() * scale;
    // The text's box against its anchor, seen along the axis.
    double low = std::numeric_limits<double>::infinity(), high = -low;
    for (double x : {alignment.x * w, (alignment.x + 1.0) * w})
        for (double y : {alignment.y * h, (alignment.y + 1.0) * h}) {
            const double t = x * d.x + y * d.y;
            low = std::min(low, t);
            high = std::max(high, t);
        }
    return glm::dvec2(low, high);
}

double alongAxis(const Axis& axis, const glm::dvec3& position)
{
    const glm::dvec3 s = axis.start();
    return glm::dot(glm::dvec3(position.x - s.x, position.y - s.y, 0.0), axis.direction());
}

bool fitsWithin(const Axis& axis, const glm::dvec3& side, double scale, const glm::dvec3& position,
                const std::string& text)
{
    const double length = axis.length();
    if (!axis.font() || !(length > 0.0))
        return true;
    const double t = alongAxis(axis, position);
    const glm::dvec2 span = labelSpan(axis, side, scale, text);
    const double slack = 1e-9 * length;
    return t + span.x >= -slack && t + span.y <= length + slack;
}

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
    // Tick values are written with the axis's decimals; a step finer than
    // those asks for as many as it needs, so no two ticks read alike.
    const int stepDecimals =
        step > 0.0 && std::isfinite(step) ? static_cast<int>(std::ceil(std::max(0.0, -std::log10(step)) - 1e-9)) : 0;
    const int decimals = std::max(_endDecimals, stepDecimals);
    bool zeroTicked = false;
    if (step > 0.0 && std::isfinite(step) && std::isfinite(t0)) {
        // Values are taken as t0 + i * step, not summed up, and a value
        // within a millionth of a step of the maximum counts as the maximum:
        // no tick (and no second label) lands on the end.
        const double last = high - step * 1e-6;
        for (int i = 0; i < maximumTickCount; ++i) {
            double v = t0 + i * step;
            if (!(v < last))
                break;
            if (std::fabs(v) < step * 1e-9) {
                v = 0.0;
                zeroTicked = true;
            }
            const glm::dvec3 p = O + A * v;
            _tickPoints.push_back(p);
            _tickLabels.push_back({glm::dvec3(p.x, p.y, 0.0), fixedText(v, decimals)});
        }
    }
    // A range across zero labels its zero, once.
    if (maximum * minimum < 0.0 && !zeroTicked)
        _tickLabels.push_back({glm::dvec3(O.x, O.y, 0.0), fixedText(0.0, decimals)});
    // A value label that would reach past an end of the axis (out of the
    // view, where the axis borders it) is left out: moved off its tick it
    // would read as another value. End labels stay at the ends: a view that
    // shows them leaves room around the axis.
    const glm::dvec3 side = labelSideOf(*this, _normal);
    auto past = [&](const TickLabel& label) { return !fitsWithin(*this, side, _scale, label.position, label.text); };
    _tickLabels.erase(std::remove_if(_tickLabels.begin(), _tickLabels.end(), past), _tickLabels.end());
    std::size_t keptValues = _tickLabels.size();
    if (_showMinimum)
        _tickLabels.push_back({glm::dvec3(_start.x, _start.y, 0.0), fixedText(minimum, _endDecimals)});
    if (_showMaximum)
        _tickLabels.push_back({glm::dvec3(_end.x, _end.y, 0.0), fixedText(maximum, _endDecimals)});
    // The unit follows the last value along the axis: the one nearest its
    // end. With the unit a value label may no longer fit; then it goes too
    // and the unit moves to the next one.
    if (!_suffix.empty()) {
        const glm::dvec3 d = _end - _start;
        auto along = [&](const TickLabel& label) {
            return glm::dot(glm::dvec3(label.position.x - _start.x, label.position.y - _start.y, 0.0), d);
        };
        while (!_tickLabels.empty()) {
            std::size_t last = 0;
            for (std::size_t i = 0; i < _tickLabels.size(); ++i)
                if (along(_tickLabels[i]) >= along(_tickLabels[last]))
                    last = i;
            TickLabel& label = _tickLabels[last];
            const bool endLabel = last >= keptValues;
            if (endLabel || fitsWithin(*this, side, _scale, label.position, label.text + _suffix)) {
                label.text += _suffix;
                break;
            }
            _tickLabels.erase(_tickLabels.begin() + static_cast<std::ptrdiff_t>(last));
            --keptValues;
        }
    }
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

    const glm::dvec3 D = labelSideOf(*this, _normal);
    const glm::dvec3 tick = 4.0 * _scale * D;
    const glm::dvec3 offset = labelGap * _scale * D;
    const glm::dvec2 alignment = labelAlignment(D);

    std::vector<glm::dvec3> segments{_start, _end};
    for (const TickLabel& label : _tickLabels) {
        segments.push_back(label.position + tick);
        segments.push_back(label.position);
    }
    // How far the labels reach away from the axis, in pixels: their height
    // beside a horizontal axis, their widest width beside a vertical one.
    const bool sideways = std::fabs(D.x) > std::fabs(D.y);
    double reach = 0.0;
    const OpenGL::Color black(0.0f, 0.0f, 0.0f, 1.0f);
    if (_font) {
        for (const TickLabel& label : _tickLabels) {
            reach = std::max(reach, sideways ? _font->width(label.text, _textSize) : _textSize);
            renderer->addText(label.position + offset, label.text, black, true, _font, _textSize, alignment);
        }
    }

    renderer->beginRendering();
    renderer->setVertex2DArray(segments);
    glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(segments.size()));
    renderer->endRendering();

    // The title: beside a horizontal axis beyond the labels, on their side;
    // beside a vertical one (where the labels take the width there is) in
    // their column, moved along the axis into the gap between labels
    // nearest its place.
    if (_font && !_title.empty()) {
        glm::dvec3 position = _titlePosition;
        if (sideways)
            position = titleAlongLabels() + offset;
        else
            position += (labelGap + reach + (reach > 0.0 ? titleGap : 0.0)) * _scale * D;
        renderer->addText(glm::dvec3(position.x, position.y, 0.0), _title, black, true, _font, _textSize * 1.3,
                          alignment);
    }
}

glm::dvec3 Axis::titleAlongLabels() const
{
    const double length = this->length();
    if (!(length > 0.0) || !(_scale > 0.0))
        return _titlePosition;
    const glm::dvec3 d = (_end - _start) / length;
    auto along = [&](const glm::dvec3& p) { return glm::dot(glm::dvec3(p.x - _start.x, p.y - _start.y, 0.0), d); };
    // Half heights of a label and of the title, and a pixel between, in
    // world units along the axis.
    const double clearance = (0.5 * _textSize + 0.65 * _textSize + titleGap) * _scale;
    std::vector<double> taken;
    for (const TickLabel& label : _tickLabels)
        taken.push_back(along(label.position));
    std::sort(taken.begin(), taken.end());
    auto isFree = [&](double t) {
        if (t < 0.65 * _textSize * _scale || t > length - 0.65 * _textSize * _scale)
            return false;
        for (double u : taken)
            if (std::fabs(u - t) < clearance)
                return false;
        return true;
    };
    const double wanted = along(_titlePosition);
    double best = wanted;
    const bool found = isFree(wanted);
    // Candidates: the middles of the gaps between neighbouring labels and
    // between the ends and the labels next to them.
    if (!found) {
        std::vector<double> bounds{0.0};
        bounds.insert(bounds.end(), taken.begin(), taken.end());
        bounds.push_back(length);
        double bestDistance = std::numeric_limits<double>::infinity();
        for (std::size_t i = 0; i + 1 < bounds.size(); ++i) {
            const double t = 0.5 * (bounds[i] + bounds[i + 1]);
            if (isFree(t) && std::fabs(t - wanted) < bestDistance) {
                bestDistance = std::fabs(t - wanted);
                best = t;
            }
        }
    }
    return _start + d * best;
}

glm::dvec2 Axis::labelAlignment(const glm::dvec3& side)
{
    // A text's anchor is its bottom-left corner; the offset is in text
    // widths and heights. Beside a vertical axis the text starts (or ends)
    // at the anchor and is centred on it in height; beside a horizontal one
    // it is centred in width and stands above (or hangs below) it.
    if (std::fabs(side.x) > std::fabs(side.y))
        return glm::dvec2(side.x > 0.0 ? 0.0 : -1.0, -0.5);
    return glm::dvec2(-0.5, side.y > 0.0 ? 0.0 : -1.0);
}

}  // namespace CoreRT
