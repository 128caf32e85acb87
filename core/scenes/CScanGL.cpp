#include <CoreRT/CScanGL.h>

#include "GLState.h"

#include <Framework/OpenGL/Renderer.h>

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
    _boundingBox = glm::box3();
    if (_data->isEmpty())
        return;
    const double minimum = _minContrast;
    const double maximum = _maxContrast;
    const double r = contrastWidth(minimum, maximum);
    const Field field = subSampledData();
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
    _borders.clear();
    _colors.clear();
    _vertices.clear();
    _indices.clear();
}

}  // namespace CoreRT
