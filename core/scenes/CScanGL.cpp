#include <CoreRT/CScanGL.h>

#include "GLState.h"

#include <Framework/OpenGL/Renderer.h>

#include <glm/common.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/mat4x4.hpp>

#include <QOpenGLContext>

#include <algorithm>
#include <cmath>

namespace CoreRT {

namespace {

glm::dvec3 positionOf(const Scan::Field::Cell& cell)
{
    return glm::dvec3(cell.position.x, cell.position.y, cell.position.z);
}

// Sweeps (thinned columns) per block the view test keeps or leaves out.
constexpr int kPlanBlockLevel = 8;
constexpr size_t kPlanBlockColumns = size_t(1) << kPlanBlockLevel;

// Coarser levels: level L joins every 2^L-th column. Up to the block's own
// level a block is drawn on its own; a coarser level draws a run of 2^(L -
// 8) whole blocks aligned on its step as one (a survey seen whole, a
// thousand sweeps a pixel). Either way runs of any two levels meet at a
// shared column.
constexpr int kPlanCoarsestLevel = 12;

// The level for the columns [first, last] of a block: the largest L with at
// least one column of 2^L a pixel along the track (measured on the middle
// channel every 16 columns); 0 where a point lies behind the eye.
int planLevelOf(const glm::dmat4& clip, const glm::ivec4& viewport, const std::vector<glm::dvec3>& vertices,
                size_t channels, size_t first, size_t last)
{
    if (last <= first)
        return 0;
    const size_t middle = channels / 2;
    double length = 0.0;
    glm::dvec2 previous(0.0);
    for (size_t c = first;; c = std::min(last, c + 16)) {
        const glm::dvec4 p = clip * glm::dvec4(vertices[c * channels + middle], 1.0);
        if (!(p.w > 1e-12))
            return 0;
        const glm::dvec2 pixel(0.5 * p.x / p.w * viewport[2], 0.5 * p.y / p.w * viewport[3]);
        if (c != first)
            length += glm::length(pixel - previous);
        previous = pixel;
        if (c == last)
            break;
    }
    const double perPixel = static_cast<double>(last - first) / std::max(length, 1e-9);
    if (!std::isfinite(perPixel))
        return 0;
    int level = 0;
    while (level < kPlanCoarsestLevel && static_cast<double>(size_t(2) << level) <= perPixel)
        ++level;
    return level;
}

// Whether the box lies wholly beyond one plane of the view's clip volume.
bool planBoxOutside(const glm::dmat4& clip, const glm::box3& box)
{
    if (box.isEmpty())
        return true;
    const glm::dvec3 lo = box.min;
    const glm::dvec3 hi = box.max;
    int below[3] = {0, 0, 0};
    int above[3] = {0, 0, 0};
    for (int c = 0; c < 8; ++c) {
        const glm::dvec4 p = clip * glm::dvec4((c & 1) ? hi.x : lo.x, (c & 2) ? hi.y : lo.y, (c & 4) ? hi.z : lo.z, 1.0);
        for (int a = 0; a < 3; ++a) {
            below[a] += p[a] < -p.w;
            above[a] += p[a] > p.w;
        }
    }
    for (int a = 0; a < 3; ++a)
        if (below[a] == 8 || above[a] == 8)
            return true;
    return false;
}

}  // namespace

struct CScanGL::MeshBuffers {
    QOpenGLContext* context = nullptr;
    GLuint vertices = 0;
    GLuint colours = 0;
    GLuint indices = 0;
    size_t vertexCapacity = 0;
    size_t indexCapacity = 0;
    // Vertices are sent relative to a whole-unit point of the mesh, so that
    // map coordinates keep their centimetres in single precision.
    glm::dvec3 anchor{0.0};
    // The box of every block of columns (with the column after it, which
    // its quads reach).
    std::vector<glm::box3> blocks;
    // The quads of levels 1 to the coarsest, for meshes of `levelChannels`
    // channels: how many each buffer holds and has room for.
    GLuint levels[kPlanCoarsestLevel] = {};
    size_t levelQuads[kPlanCoarsestLevel] = {};
    size_t levelCapacity[kPlanCoarsestLevel] = {};
    size_t levelChannels = 0;

    MeshBuffers()
    {
        context = QOpenGLContext::currentContext();
        glGenBuffers(1, &vertices);
        glGenBuffers(1, &colours);
        glGenBuffers(1, &indices);
        glGenBuffers(kPlanCoarsestLevel, levels);
    }
    ~MeshBuffers()
    {
        // Names belong to their context: with another one current they are
        // left to the context's own end.
        if (context && context == QOpenGLContext::currentContext()) {
            const GLuint names[3] = {vertices, colours, indices};
            glDeleteBuffers(3, names);
            glDeleteBuffers(kPlanCoarsestLevel, levels);
        }
    }
    // The buffer of the quads of level L (0: every column).
    GLuint levelBuffer(int level) const { return level == 0 ? indices : levels[level - 1]; }
    MeshBuffers(const MeshBuffers&) = delete;
    MeshBuffers& operator=(const MeshBuffers&) = delete;
};

CScanGL::MeshBuffersHolder::MeshBuffersHolder() = default;
CScanGL::MeshBuffersHolder::~MeshBuffersHolder() = default;
CScanGL::MeshBuffersHolder::MeshBuffersHolder(const MeshBuffersHolder&) {}
CScanGL::MeshBuffersHolder& CScanGL::MeshBuffersHolder::operator=(const MeshBuffersHolder&)
{
    buffers.reset();
    return *this;
}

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
        _sentVertices = 0;
        _sentIndices = 0;
        _standardMesh = P > 1;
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
    _sentVertices = std::min(_sentVertices, _vertices.size());
    _sentIndices = std::min(_sentIndices, _indices.size());
    // Room grows by half again: a reserve of the exact size would move the
    // whole mesh every tick.
    const size_t needed = static_cast<size_t>(columns) * p;
    if (_vertices.capacity() < needed) {
        _vertices.reserve(std::max(needed, _vertices.capacity() + _vertices.capacity() / 2));
        _colors.reserve(_vertices.capacity());
    }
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
    // The outline is laid out when asked for.
    _bordersStale = true;
}

std::vector<glm::dvec3>& CScanGL::composedBorders() const
{
    if (!_bordersStale)
        return _borders;
    // Along the first channel, across the last sweep, back along the last
    // channel and across the first sweep.
    const size_t p = _data ? static_cast<size_t>(std::max(0, _data->firstSize())) : 0;
    const size_t columns = p > 0 ? _vertices.size() / p : 0;
    const size_t count = columns > 0 ? 2 * columns + 2 * p - 2 : 0;
    std::vector<glm::dvec3> outline(count);
    for (size_t k = 0; k < count; ++k)
        outline[k] = borderPoint(k, p, columns);
    _borders.swap(outline);
    _bordersStale = false;
    return _borders;
}

const glm::dvec3& CScanGL::borderPoint(size_t k, size_t p, size_t columns) const
{
    if (!_bordersStale)
        return _borders[k];
    if (k + 1 < columns)
        return _vertices[k * p];
    k -= columns - 1;
    if (k + 1 < p)
        return _vertices[(columns - 1) * p + k];
    k -= p - 1;
    if (k < columns)
        return _vertices[(columns - 1 - k) * p + p - 1];
    k -= columns;
    return _vertices[p - 1 - k];
}

void CScanGL::updateBorders() { updateBorders(subSampledData()); }

void CScanGL::updateBorders(const Field& field)
{
    _borders.clear();
    _bordersStale = false;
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
    if (!coloured)
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    renderer->beginRendering();
    _drawnLevels.clear();
    if (!_indices.empty())
        drawMesh(renderer, coloured);

    if (_bordersEnabled && (_bordersStale || !_borders.empty())) {
        glEnable(GL_LINE_SMOOTH);
        glEnable(GL_BLEND);
        glLineWidth(2.0f);
        glColor4fv(_color.data());
        const std::vector<glm::dvec3>& outline = thinnedBorders();
        renderer->setVertex2DArray(outline);
        glDrawArrays(GL_LINE_LOOP, 0, static_cast<GLsizei>(outline.size()));
    }
    renderer->endRendering();
}

bool CScanGL::sendMesh()
{
    std::unique_ptr<MeshBuffers>& gpu = _gpu.buffers;
    QOpenGLContext* context = QOpenGLContext::currentContext();
    if (!context)
        return false;
    if (!gpu || gpu->context != context) {
        gpu.reset(new MeshBuffers);
        _sentVertices = 0;
        _sentIndices = 0;
    }
    const size_t n = _vertices.size();
    const size_t m = _indices.size();
    size_t firstVertex = std::min(_sentVertices, n);
    size_t firstIndex = std::min(_sentIndices, m);
    auto anchorOf = [](const glm::dvec3& v) {
        const glm::dvec3 a = glm::round(v);
        return std::isfinite(a.x) && std::isfinite(a.y) && std::isfinite(a.z) ? a : glm::dvec3(0.0);
    };
    if (firstVertex == 0 && n > 0)
        gpu->anchor = anchorOf(_vertices.front());
    // Buffers too small for the lists are made again with room to grow and
    // filled whole.
    if (n > gpu->vertexCapacity) {
        gpu->vertexCapacity = std::max<size_t>(n + n / 2, 4096);
        glBindBuffer(GL_ARRAY_BUFFER, gpu->vertices);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(gpu->vertexCapacity * 3 * sizeof(float)), nullptr,
                     GL_DYNAMIC_DRAW);
        glBindBuffer(GL_ARRAY_BUFFER, gpu->colours);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(gpu->vertexCapacity * 3 * sizeof(float)), nullptr,
                     GL_DYNAMIC_DRAW);
        firstVertex = 0;
        gpu->anchor = anchorOf(_vertices.front());
    }
    if (m > gpu->indexCapacity) {
        gpu->indexCapacity = std::max<size_t>(m + m / 2, 4096);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu->indices);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(gpu->indexCapacity * sizeof(unsigned int)),
                     nullptr, GL_DYNAMIC_DRAW);
        firstIndex = 0;
    }
    if (firstVertex < n) {
        std::vector<float> local(3 * (n - firstVertex));
        const glm::dvec3 a = gpu->anchor;
        for (size_t k = firstVertex; k < n; ++k) {
            float* v = &local[3 * (k - firstVertex)];
            v[0] = static_cast<float>(_vertices[k].x - a.x);
            v[1] = static_cast<float>(_vertices[k].y - a.y);
            v[2] = static_cast<float>(_vertices[k].z - a.z);
        }
        glBindBuffer(GL_ARRAY_BUFFER, gpu->vertices);
        glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(firstVertex * 3 * sizeof(float)),
                        static_cast<GLsizeiptr>(local.size() * sizeof(float)), local.data());
        if (_colors.size() == n) {
            glBindBuffer(GL_ARRAY_BUFFER, gpu->colours);
            glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(firstVertex * sizeof(glm::vec3)),
                            static_cast<GLsizeiptr>((n - firstVertex) * sizeof(glm::vec3)), _colors.data() + firstVertex);
        }
    }
    if (firstIndex < m) {
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu->indices);
        glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLintptr>(firstIndex * sizeof(unsigned int)),
                        static_cast<GLsizeiptr>((m - firstIndex) * sizeof(unsigned int)), _indices.data() + firstIndex);
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);

    // The boxes of the blocks the new columns fall in (a block's box takes
    // the column after it).
    const size_t P = static_cast<size_t>(_data->firstSize());
    const size_t columns = P > 0 ? n / P : 0;
    const size_t blocks = columns > 1 ? (columns - 2) / kPlanBlockColumns + 1 : 0;
    size_t firstBlock = firstVertex / P;
    firstBlock = firstBlock > 0 ? (firstBlock - 1) / kPlanBlockColumns : 0;
    firstBlock = std::min(firstBlock, gpu->blocks.size());
    gpu->blocks.resize(blocks);
    for (size_t b = firstBlock; b < blocks; ++b) {
        glm::box3 box;
        const size_t last = std::min(columns - 1, (b + 1) * kPlanBlockColumns);
        for (size_t k = b * kPlanBlockColumns * P; k < (last + 1) * P; ++k)
            box.extend(_vertices[k]);
        gpu->blocks[b] = box;
    }
    _sentVertices = n;
    _sentIndices = m;
    if (_standardMesh && P > 1 && columns > 1)
        sendLevels(columns);
    return true;
}

void CScanGL::sendLevels(size_t columns)
{
    MeshBuffers& gpu = *_gpu.buffers;
    const size_t P = static_cast<size_t>(_data->firstSize());
    if (gpu.levelChannels != P) {
        std::fill(std::begin(gpu.levelQuads), std::end(gpu.levelQuads), size_t(0));
        gpu.levelChannels = P;
    }
    const size_t perQuad = 6 * (P - 1);
    std::vector<unsigned int> quads;
    for (int level = 1; level <= kPlanCoarsestLevel; ++level) {
        const size_t step = size_t(1) << level;
        const size_t count = (columns - 1) / step;
        size_t& sent = gpu.levelQuads[level - 1];
        size_t& capacity = gpu.levelCapacity[level - 1];
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.levels[level - 1]);
        if (count > capacity) {
            capacity = std::max<size_t>(count + count / 2, 64);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity * perQuad * sizeof(unsigned int)),
                         nullptr, GL_DYNAMIC_DRAW);
            sent = 0;
        }
        // The quads are those of the columns alone: kept ones stay right.
        sent = std::min(sent, count);
        if (sent == count)
            continue;
        quads.clear();
        quads.reserve((count - sent) * perQuad);
        for (size_t q = sent; q < count; ++q)
            for (size_t d = 0; d + 1 < P; ++d) {
                const unsigned int a = static_cast<unsigned int>(q * step * P + d);
                const unsigned int b = a + 1;
                const unsigned int c = static_cast<unsigned int>(a + step * P);
                const unsigned int e = c + 1;
                quads.insert(quads.end(), {a, b, c, c, b, e});
            }
        glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLintptr>(sent * perQuad * sizeof(unsigned int)),
                        static_cast<GLsizeiptr>(quads.size() * sizeof(unsigned int)), quads.data());
        sent = count;
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

void CScanGL::drawMesh(OpenGL::Renderer* renderer, bool coloured)
{
    if (!sendMesh())
        return;
    const MeshBuffers& gpu = *_gpu.buffers;
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertices);
    glVertexPointer(3, GL_FLOAT, 0, nullptr);
    if (coloured) {
        glEnableClientState(GL_COLOR_ARRAY);
        glBindBuffer(GL_ARRAY_BUFFER, gpu.colours);
        glColorPointer(3, GL_FLOAT, 0, nullptr);
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indices);
    GLint mode = GL_MODELVIEW;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    const glm::dmat4 local = glm::translate(renderer->modelViewMatrix(), gpu.anchor);
    glLoadMatrixd(glm::value_ptr(local));

    // The quads of column n are indices [6 (P - 1) n, 6 (P - 1) (n + 1)):
    // runs of blocks in view are drawn with one call each.
    const size_t P = static_cast<size_t>(_data->firstSize());
    const size_t perColumn = 6 * (P - 1);
    const size_t columns = _vertices.size() / P;
    const bool blocked = _standardMesh && P > 1 && columns > 1 && _indices.size() == perColumn * (columns - 1) &&
                         gpu.blocks.size() == (columns - 2) / kPlanBlockColumns + 1;
    // Runs of quads of one level, contiguous in its buffer, go out in one
    // call each.
    int runLevel = 0;
    size_t runStart = 0;
    size_t runEnd = 0;
    auto flush = [&] {
        if (runEnd > runStart) {
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.levelBuffer(runLevel));
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(runEnd - runStart), GL_UNSIGNED_INT,
                           reinterpret_cast<const void*>(runStart * sizeof(unsigned int)));
        }
        runStart = runEnd = 0;
    };
    auto addRun = [&](int level, size_t first, size_t end) {
        if (end <= first)
            return;
        if (level != runLevel || first != runEnd) {
            flush();
            runLevel = level;
            runStart = first;
        }
        runEnd = end;
    };
    if (!blocked) {
        addRun(0, 0, _indices.size());
    } else {
        const glm::dmat4 clip = renderer->projectionMatrix() * renderer->modelViewMatrix();
        const glm::ivec4 viewport = renderer->viewport();
        const bool levels = _levelsOfDetail && gpu.levelChannels == P;
        if (levels)
            _drawnLevels.assign(gpu.blocks.size(), -1);
        for (size_t b = 0; b < gpu.blocks.size();) {
            if (planBoxOutside(clip, gpu.blocks[b])) {
                ++b;
                continue;
            }
            // The block's quads join columns [first, last]; at level L the
            // quads up to the last multiple of 2^L, the rest (in the last
            // block only) at full detail.
            const size_t first = b * kPlanBlockColumns;
            size_t last = std::min(columns - 1, first + kPlanBlockColumns);
            int level = levels ? planLevelOf(clip, viewport, _vertices, P, first, last) : 0;
            // Coarser than a block: the run of blocks that the level's
            // quads span, when it starts here, is whole and is as coarse
            // seen whole.
            size_t span = 1;
            for (; level > kPlanBlockLevel; --level) {
                const size_t blocks = size_t(1) << (level - kPlanBlockLevel);
                const size_t end = (b + blocks) * kPlanBlockColumns;
                if (b % blocks == 0 && end <= columns - 1 &&
                    planLevelOf(clip, viewport, _vertices, P, first, end) >= level) {
                    span = blocks;
                    last = end;
                    break;
                }
            }
            if (levels)
                for (size_t k = b; k < b + span; ++k)
                    _drawnLevels[k] = static_cast<signed char>(level);
            const size_t step = size_t(1) << level;
            const size_t reach = last / step * step;
            addRun(level, first / step * perColumn, reach / step * perColumn);
            addRun(0, reach * perColumn, last * perColumn);
            b += span;
        }
    }
    flush();
    glPopMatrix();
    glMatrixMode(GLenum(mode));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glDisableClientState(GL_COLOR_ARRAY);
}

const std::vector<glm::dvec3>& CScanGL::thinnedBorders()
{
    // The outline's layout: the first channel at columns 0 .. C - 2, the
    // last column's channels 0 .. P - 2, the last channel at columns C - 1
    // .. 0, the first column's channels P - 1 .. 0.
    const size_t P = static_cast<size_t>(_data->firstSize());
    const size_t columns = P > 0 ? _vertices.size() / P : 0;
    if (_drawnLevels.empty() || P < 2 || columns < 2 ||
        (!_bordersStale && _borders.size() != 2 * columns + 2 * P - 2))
        return composedBorders();
    // The columns kept: along a block drawn at level L every 2^L-th, along
    // a block out of view its ends only (the block's box holds the line
    // between them, so it stays out of view too).
    _keptColumns.clear();
    for (size_t b = 0; b < _drawnLevels.size(); ++b) {
        const size_t first = b * kPlanBlockColumns;
        const size_t last = std::min(columns - 1, first + kPlanBlockColumns);
        const size_t step = size_t(1) << (_drawnLevels[b] < 0 ? kPlanCoarsestLevel : _drawnLevels[b]);
        for (size_t c = first; c < last; c += step)
            _keptColumns.push_back(c);
    }
    _keptColumns.push_back(columns - 1);
    _thinnedBorders.clear();
    for (size_t c : _keptColumns)
        if (c + 1 < columns)
            _thinnedBorders.push_back(borderPoint(c, P, columns));
    for (size_t k = columns - 1; k < columns + P - 2; ++k)
        _thinnedBorders.push_back(borderPoint(k, P, columns));
    for (auto c = _keptColumns.rbegin(); c != _keptColumns.rend(); ++c)
        _thinnedBorders.push_back(borderPoint(columns + P - 2 + (columns - 1 - *c), P, columns));
    for (size_t k = 2 * columns + P - 2; k < 2 * columns + 2 * P - 2; ++k)
        _thinnedBorders.push_back(borderPoint(k, P, columns));
    return _thinnedBorders;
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
    _sentVertices = 0;
    _sentIndices = 0;
    _standardMesh = false;
    _borders.clear();
    _bordersStale = false;
    _colors.clear();
    _vertices.clear();
    _indices.clear();
}

}  // namespace CoreRT
