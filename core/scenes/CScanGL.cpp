#include <CoreRT/CScanGL.h>

#include "GLState.h"

#include <Framework/OpenGL/Renderer.h>

#include <algorithm>

namespace CoreRT {

namespace {

glm::dvec3 positionOf(const Scan::Field::Cell& cell)
{
    return glm::dvec3(cell.position.x, cell.position.y, cell.position.z);
}

}  // namespace

CScanGL::CScanGL() = default;

CScanGL::~CScanGL() = default;

int CScanGL::channelCount() const { return _data ? _data->firstSize() : 0; }

Scan::Field CScanGL::subSampledData() const
{
    if (!_data)
        return Field();
    if (_subsamplingFactor <= 1)
        return *_data;
    const int P = _data->firstSize();
    const int Q = _data->secondSize();
    const int f = static_cast<int>(_subsamplingFactor);
    const int kept = Q > 0 ? (Q - 1) / f + 1 : 0;
    Field field(P, kept);
    for (int j = 0, n = 0; j < Q; j += f, ++n)
        for (int i = 0; i < P; ++i)
            field.cell(i, n) = _data->cell(i, j);
    return field;
}

void CScanGL::updateData()
{
    if (!_data)
        return;
    const int kept = _keptSweeps;
    _keptSweeps = 0;
    const int P = _data->firstSize();
    const int Q = _data->secondSize();
    const int f = static_cast<int>(std::max(1u, _subsamplingFactor));
    const double minimum = _minContrast;
    const double maximum = _maxContrast;
    // The mesh of the sweeps the grid kept from the last update stays: only
    // the sweeps after them are coloured and meshed (their cells, and the
    // quads to the column before them); the outline is made again.
    const int builtColumns = P > 0 ? static_cast<int>(_vertices.size()) / P : 0;
    int from = 0;
    if (kept > 0 && P > 1 && P == _builtChannels && f == _builtFactor && minimum == _builtMinimum &&
        maximum == _builtMaximum && _colors.size() == _vertices.size() &&
        _vertices.size() == static_cast<size_t>(builtColumns) * static_cast<size_t>(P) &&
        _indices.size() == 6 * static_cast<size_t>(P - 1) * static_cast<size_t>(std::max(0, builtColumns - 1)))
        from = std::min((kept + f - 1) / f, builtColumns);
    _builtChannels = P;
    _builtFactor = f;
    _builtMinimum = minimum;
    _builtMaximum = maximum;
    if (from == 0) {
        _boundingBox = glm::box3();
        if (_data->isEmpty())
            return;
        const Field field = subSampledData();
        const double r = contrastWidth(minimum, maximum);
        _colors.clear();
        _colors.reserve(field.elementCount());
        const Field::Cell* cells = field.elements();
        for (size_t e = 0; e < field.elementCount(); ++e) {
            const double a = clampAmplitude(amplitude(cells[e].value), minimum, maximum);
            const float g = static_cast<float>((a - minimum) / r);
            _colors.push_back(glm::vec3(g, g, g));
            _boundingBox.extend(positionOf(cells[e]));
        }
        updateBorders(field);
        updateGeometry(field);
        return;
    }
    appendColumns(from);
}

void CScanGL::appendColumns(int from)
{
    const int P = _data->firstSize();
    const int Q = _data->secondSize();
    const int f = _builtFactor;
    const int columns = Q > 0 ? (Q - 1) / f + 1 : 0;
    const size_t p = static_cast<size_t>(P);
    const double minimum = _minContrast;
    const double maximum = _maxContrast;
    const double r = contrastWidth(minimum, maximum);
    _colors.resize(static_cast<size_t>(from) * p);
    _vertices.resize(static_cast<size_t>(from) * p);
    _indices.resize(6 * (p - 1) * static_cast<size_t>(std::max(0, from - 1)));
    _colors.reserve(static_cast<size_t>(columns) * p);
    _vertices.reserve(static_cast<size_t>(columns) * p);
    for (int n = from; n < columns; ++n)
        for (int i = 0; i < P; ++i) {
            const Field::Cell& cell = _data->cell(i, n * f);
            const double a = clampAmplitude(amplitude(cell.value), minimum, maximum);
            const float g = static_cast<float>((a - minimum) / r);
            _colors.push_back(glm::vec3(g, g, g));
            _vertices.push_back(positionOf(cell));
            _boundingBox.extend(_vertices.back());
        }
    // The quads between neighbouring columns, in the order a whole build
    // makes them.
    for (int n = std::max(0, from - 1); n + 1 < columns; ++n)
        for (size_t d = 0; d + 1 < p; ++d) {
            const unsigned int a = static_cast<unsigned int>(static_cast<size_t>(n) * p + d);
            const unsigned int b = a + 1;
            const unsigned int c = static_cast<unsigned int>(a + p);
            const unsigned int e = c + 1;
            _indices.insert(_indices.end(), {a, b, c, c, b, e});
        }
    // The outline along the first channel, across the last sweep, back
    // along the last channel and across the first sweep.
    _borders.clear();
    for (int n = 0; n <= columns - 2; ++n)
        _borders.push_back(_vertices[static_cast<size_t>(n) * p]);
    for (int i = 0; i <= P - 2; ++i)
        _borders.push_back(_vertices[static_cast<size_t>(columns - 1) * p + static_cast<size_t>(i)]);
    for (int n = columns - 1; n >= 0; --n)
        _borders.push_back(_vertices[static_cast<size_t>(n) * p + p - 1]);
    for (int i = P - 1; i >= 0; --i)
        _borders.push_back(_vertices[static_cast<size_t>(i)]);
}

void CScanGL::updateBorders() { updateBorders(subSampledData()); }

void CScanGL::updateBorders(const Field& field)
{
    _borders.clear();
    const int P = field.firstSize();
    const int Q = field.secondSize();
    if (field.isEmpty() || P <= 1 || Q <= 0)
        return;
    for (int j = 0; j <= Q - 2; ++j)
        _borders.push_back(positionOf(field.cell(0, j)));
    for (int i = 0; i <= P - 2; ++i)
        _borders.push_back(positionOf(field.cell(i, Q - 1)));
    for (int j = Q - 1; j >= 0; --j)
        _borders.push_back(positionOf(field.cell(P - 1, j)));
    for (int i = P - 1; i >= 0; --i)
        _borders.push_back(positionOf(field.cell(i, 0)));
}

void CScanGL::updateGeometry() { updateGeometry(subSampledData()); }

void CScanGL::updateGeometry(const Field& field)
{
    _vertices.clear();
    _indices.clear();
    const size_t n = field.elementCount();
    const int P = field.firstSize();
    if (n == 0 || P <= 0)
        return;
    _vertices.reserve(n);
    const Field::Cell* cells = field.elements();
    for (size_t e = 0; e < n; ++e)
        _vertices.push_back(positionOf(cells[e]));
    if (P == 1) {
        _indices.reserve(n);
        for (size_t e = 0; e < n; ++e)
            _indices.push_back(static_cast<unsigned int>(e));
        return;
    }
    const size_t p = static_cast<size_t>(P);
    if (n <= p + 1)
        return;
    _indices.reserve(6 * n);
    size_t d = 0;
    for (size_t k = 0;; ++k) {
        if (d == p - 1) {
            d = 0;
        } else {
            const unsigned int a = static_cast<unsigned int>(k);
            const unsigned int b = static_cast<unsigned int>(k + 1);
            const unsigned int c = static_cast<unsigned int>(k + p);
            const unsigned int e = static_cast<unsigned int>(k + p + 1);
            _indices.insert(_indices.end(), {a, b, c, c, b, e});
            ++d;
        }
        if (k + p + 2 >= n)
            break;
    }
}

void CScanGL::draw(OpenGL::Renderer* renderer)
{
    if (!renderer || !_data || _data->isEmpty() || _data->secondSize() <= 1 || _vertices.empty())
        return;
    if (_data->firstSize() == 1) {
        drawAsLine(renderer, 3.0);
        return;
    }
    gl::AttribGuard state(GL_ENABLE_BIT | GL_LINE_BIT | GL_CURRENT_BIT);
    gl::ClientAttribGuard arrays(GL_CLIENT_VERTEX_ARRAY_BIT);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);

    // One colour per vertex, or none (the lists come from one grid, but a
    // caller may have changed them).
    const bool coloured = _colors.size() == _vertices.size();
    if (coloured) {
        glEnableClientState(GL_COLOR_ARRAY);
        glColorPointer(3, GL_FLOAT, 0, _colors.data());
    } else {
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    }
    renderer->beginRendering();
    renderer->setVertex2DArray(_vertices);
    if (!_indices.empty())
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(_indices.size()), GL_UNSIGNED_INT, _indices.data());
    glDisableClientState(GL_COLOR_ARRAY);

    if (_bordersEnabled && !_borders.empty()) {
        glEnable(GL_LINE_SMOOTH);
        glEnable(GL_BLEND);
        glLineWidth(2.0f);
        glColor4fv(_color.data());
        renderer->setVertex2DArray(_borders);
        glDrawArrays(GL_LINE_LOOP, 0, static_cast<GLsizei>(_borders.size()));
    }
    renderer->endRendering();
}

void CScanGL::drawAsLine(OpenGL::Renderer* renderer, double width)
{
    if (!renderer || _vertices.empty())
        return;
    gl::AttribGuard state(GL_ENABLE_BIT | GL_LINE_BIT | GL_CURRENT_BIT);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_LINE_SMOOTH);
    glEnable(GL_BLEND);
    renderer->beginRendering();
    renderer->setVertex2DArray(_vertices);
    glLineWidth(static_cast<float>(width + 3.0));
    glColor4f(1.0f, 1.0f, 1.0f, 0.5f);
    glDrawElements(GL_LINE_STRIP, static_cast<GLsizei>(_indices.size()), GL_UNSIGNED_INT, _indices.data());
    glLineWidth(static_cast<float>(width));
    glColor4fv(_color.data());
    glDrawElements(GL_LINE_STRIP, static_cast<GLsizei>(_indices.size()), GL_UNSIGNED_INT, _indices.data());
    renderer->endRendering();
}

void CScanGL::clear()
{
    Scan::clear();
    _keptSweeps = 0;
    _builtChannels = 0;
    _borders.clear();
    _colors.clear();
    _vertices.clear();
    _indices.clear();
}

}  // namespace CoreRT
