#include <CoreRT/CScanGL.h>

#include "GLState.h"
#include "PlanLevels.h"

#include <Framework/OpenGL/Renderer.h>

#include <glm/common.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/mat4x4.hpp>

#include <QOpenGLContext>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>

namespace CoreRT {

using plan::appendQuads;
using plan::kPlanCoarsestLevel;
using plan::kPlanTrackStep;
using plan::planLevelOf;

namespace {

glm::dvec3 positionOf(const Scan::Field::Cell& cell)
{
    return glm::dvec3(cell.position.x, cell.position.y, cell.position.z);
}

// Sweeps (thinned columns) per block the view test keeps or leaves out. Up
// to the block's own level a block is drawn on its own; a coarser level
// draws a run of 2^(L - 8) whole blocks aligned on its step as one. Either
// way runs of any two levels meet at a shared column.
constexpr int kPlanBlockLevel = 8;
constexpr size_t kPlanBlockColumns = size_t(1) << kPlanBlockLevel;

// Blocks that one piece may join (aligned runs; a piece at level L then
// holds at most 2^14 / 2^L + 1 columns).
constexpr size_t kPlanRunBlocks = 64;

// OpenGL bytes kept for pieces the last draw did not use: a view that comes
// back finds them, and a long survey does not fill the memory with them.
constexpr size_t kPlanSpareBytes = size_t(24) << 20;

size_t blockCount(size_t columns) { return columns > 1 ? (columns - 2) / kPlanBlockColumns + 1 : 0; }

glm::dvec3 anchorOf(const glm::dvec3& v)
{
    const glm::dvec3 a = glm::round(v);
    return std::isfinite(a.x) && std::isfinite(a.y) && std::isfinite(a.z) ? a : glm::dvec3(0.0);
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

// A block (or a run of blocks) made at one level: the vertices (three
// floats each, relative to the anchor) of its columns, then their colours,
// and its quads. A piece at level L holds the columns first, first + 2^L,
// ..., up to the last multiple of 2^L, then every column to `last` (in the
// survey's last block only), and the quads between neighbouring ones in
// the order a whole build makes them.
struct CScanGL::Piece {
    GLuint buffer = 0;
    GLuint indices = 0;
    size_t first = 0;
    size_t last = 0;
    size_t vertexCount = 0;
    GLsizei indexCount = 0;
    size_t bytes = 0;
    uint64_t used = 0;  // the draw that last used it
};

struct CScanGL::MeshBuffers {
    QOpenGLContext* context = nullptr;
    // Vertices are sent relative to a whole-unit point of the mesh, so that
    // map coordinates keep their centimetres in single precision.
    glm::dvec3 anchor{0.0};
    bool anchored = false;
    // By level and first block.
    std::map<std::pair<int, size_t>, Piece> pieces;
    size_t pieceBytes = 0;
    uint64_t draws = 0;
    // The written lists, drawn whole.
    Piece lists;

    MeshBuffers() { context = QOpenGLContext::currentContext(); }
    ~MeshBuffers()
    {
        // Names belong to their context: with another one current they are
        // left to the context's own end.
        if (context && context == QOpenGLContext::currentContext()) {
            for (auto& entry : pieces)
                release(entry.second);
            release(lists);
        }
    }
    static void release(Piece& piece)
    {
        const GLuint names[2] = {piece.buffer, piece.indices};
        if (piece.buffer || piece.indices)
            glDeleteBuffers(2, names);
        piece.buffer = piece.indices = 0;
    }
    void dropPieces(size_t from)
    {
        for (auto it = pieces.begin(); it != pieces.end();) {
            if (it->second.last >= from) {
                pieceBytes -= it->second.bytes;
                release(it->second);
                it = pieces.erase(it);
            } else {
                ++it;
            }
        }
    }
    // Pieces the last draw did not use, the oldest first, until they hold
    // no more than the spare bytes.
    void trim()
    {
        size_t spare = 0;
        std::vector<std::pair<uint64_t, std::pair<int, size_t>>> unused;
        for (const auto& entry : pieces)
            if (entry.second.used != draws) {
                spare += entry.second.bytes;
                unused.emplace_back(entry.second.used, entry.first);
            }
        if (spare <= kPlanSpareBytes)
            return;
        std::sort(unused.begin(), unused.end());
        for (const auto& old : unused) {
            if (spare <= kPlanSpareBytes)
                break;
            auto it = pieces.find(old.second);
            spare -= it->second.bytes;
            pieceBytes -= it->second.bytes;
            release(it->second);
            pieces.erase(it);
        }
    }
    // Sends the vertices (then their colours, if any) and the triangles.
    static void upload(Piece& piece, const std::vector<float>& data, size_t vertexCount,
                       const std::vector<unsigned int>& triangles)
    {
        if (!piece.buffer) {
            glGenBuffers(1, &piece.buffer);
            glGenBuffers(1, &piece.indices);
        }
        glBindBuffer(GL_ARRAY_BUFFER, piece.buffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, piece.indices);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(triangles.size() * sizeof(unsigned int)),
                     triangles.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
        piece.vertexCount = vertexCount;
        piece.indexCount = static_cast<GLsizei>(triangles.size());
        piece.bytes = data.size() * sizeof(float) + triangles.size() * sizeof(unsigned int);
    }
    // Draws the piece's triangles, with its colours when `coloured` (the
    // colour array enabled by the caller).
    static void draw(const Piece& piece, bool coloured)
    {
        if (piece.indexCount == 0)
            return;
        glBindBuffer(GL_ARRAY_BUFFER, piece.buffer);
        glVertexPointer(3, GL_FLOAT, 0, nullptr);
        if (coloured)
            glColorPointer(3, GL_FLOAT, 0, reinterpret_cast<const void*>(piece.vertexCount * 3 * sizeof(float)));
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, piece.indices);
        glDrawElements(GL_TRIANGLES, piece.indexCount, GL_UNSIGNED_INT, nullptr);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    }
    // Fills the piece's buffers with the columns given, P points each, and
    // the quads between neighbouring columns.
    template <class Point, class Grey>
    void fill(Piece& piece, const std::vector<size_t>& columns, size_t P, const Point& point, const Grey& grey)
    {
        const size_t n = columns.size() * P;
        std::vector<float> data(6 * n);
        float* v = data.data();
        float* c = data.data() + 3 * n;
        for (size_t column : columns)
            for (size_t i = 0; i < P; ++i) {
                const glm::dvec3 p = point(column, i);
                *v++ = static_cast<float>(p.x - anchor.x);
                *v++ = static_cast<float>(p.y - anchor.y);
                *v++ = static_cast<float>(p.z - anchor.z);
                const float g = grey(column, i);
                *c++ = g;
                *c++ = g;
                *c++ = g;
            }
        std::vector<unsigned int> quads;
        appendQuads(quads, columns.size(), P);
        upload(piece, data, n, quads);
    }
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

float CScanGL::grey(short value) const
{
    const double r = contrastWidth(_builtMinimum, _builtMaximum);
    const double a = clampAmplitude(amplitude(value), _builtMinimum, _builtMaximum);
    return static_cast<float>((a - _builtMinimum) / r);
}

float CScanGL::cellGrey(int channel, int column) const
{
    if (_writtenLists && _colors.size() == _vertices.size()) {
        const size_t k = static_cast<size_t>(column) * static_cast<size_t>(std::max(1, channelCount())) +
                         static_cast<size_t>(channel);
        return k < _colors.size() ? _colors[k].r : 0.0f;
    }
    return grey(_data->cell(channel, column * _builtFactor).value);
}

glm::dvec3 CScanGL::point(size_t column, size_t channel) const
{
    if (_writtenLists)
        return _vertices[column * static_cast<size_t>(_data->firstSize()) + channel];
    return positionOf(_data->cell(static_cast<int>(channel), static_cast<int>(column) * _builtFactor));
}

size_t CScanGL::heldBytes() const
{
    size_t bytes = _vertices.capacity() * sizeof(glm::dvec3) + _colors.capacity() * sizeof(glm::vec3) +
                   _indices.capacity() * sizeof(unsigned int) + _borders.capacity() * sizeof(glm::dvec3) +
                   _thinnedBorders.capacity() * sizeof(glm::dvec3) + _keptColumns.capacity() * sizeof(size_t) +
                   _blockBoxes.capacity() * sizeof(glm::box3) + _trackPoints.capacity() * sizeof(glm::dvec3) +
                   _drawnLevels.capacity();
    if (const MeshBuffers* gpu = _gpu.buffers.get())
        bytes += gpu->pieceBytes + gpu->lists.bytes;
    return bytes;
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
    const size_t columns = Q > 0 ? static_cast<size_t>((Q - 1) / f + 1) : 0;
    // What the grid kept from the last update stays: the pieces before the
    // new sweeps, their blocks' boxes and the box. Lists are made again
    // when asked for; written ones are dropped.
    size_t from = 0;
    if (kept > 0 && P > 1 && P == _builtChannels && f == _builtFactor && minimum == _builtMinimum &&
        maximum == _builtMaximum && !_writtenLists && _blockBoxes.size() == blockCount(_columns))
        from = std::min(static_cast<size_t>((kept + f - 1) / f), _columns);
    _builtChannels = P;
    _builtFactor = f;
    _builtMinimum = minimum;
    _builtMaximum = maximum;
    dropLists();
    std::vector<glm::dvec3>().swap(_borders);
    _bordersStale = true;
    if (from == 0) {
        _boundingBox = glm::box3();
        _blockBoxes.clear();
        _trackPoints.clear();
        _piecesStale = true;
        _staleFrom = static_cast<size_t>(-1);
    } else {
        _staleFrom = std::min(_staleFrom, from);
    }
    _columns = _data->isEmpty() || P <= 0 ? 0 : columns;
    const size_t p = static_cast<size_t>(std::max(0, P));
    for (size_t n = from; n < _columns; ++n)
        for (size_t i = 0; i < p; ++i)
            _boundingBox.extend(point(n, i));
    updateBlockBoxes(from);
    // The middle channel every kPlanTrackStep columns, where the levels are
    // measured: read from the grid they would miss the cache at every one.
    const size_t tracked = (_columns + kPlanTrackStep - 1) / kPlanTrackStep;
    _trackPoints.resize(std::min(_trackPoints.size(), (from + kPlanTrackStep - 1) / kPlanTrackStep));
    _trackPoints.reserve(tracked);
    for (size_t k = _trackPoints.size(); k < tracked; ++k)
        _trackPoints.push_back(point(k * kPlanTrackStep, p / 2));
}

void CScanGL::updateBlockBoxes(size_t from)
{
    const size_t P = static_cast<size_t>(std::max(0, channelCount()));
    const size_t blocks = blockCount(_columns);
    const size_t firstBlock = std::min(from > 0 ? (from - 1) / kPlanBlockColumns : 0, _blockBoxes.size());
    _blockBoxes.resize(blocks);
    for (size_t b = firstBlock; b < blocks; ++b) {
        glm::box3 box;
        const size_t last = std::min(_columns - 1, (b + 1) * kPlanBlockColumns);
        for (size_t c = b * kPlanBlockColumns; c <= last; ++c)
            for (size_t i = 0; i < P; ++i)
                box.extend(point(c, i));
        _blockBoxes[b] = box;
    }
}

void CScanGL::dropLists()
{
    std::vector<glm::vec3>().swap(_colors);
    std::vector<glm::dvec3>().swap(_vertices);
    std::vector<unsigned int>().swap(_indices);
    _listsMade = false;
    _writtenLists = false;
    _listsSent = false;
}

void CScanGL::makeLists() const
{
    if (_listsMade)
        return;
    _listsMade = true;
    const size_t P = static_cast<size_t>(std::max(0, channelCount()));
    const size_t columns = P > 0 ? _columns : 0;
    _colors.clear();
    _vertices.clear();
    _indices.clear();
    if (columns == 0)
        return;
    _colors.reserve(columns * P);
    _vertices.reserve(columns * P);
    for (size_t n = 0; n < columns; ++n)
        for (size_t i = 0; i < P; ++i) {
            const Field::Cell& cell = _data->cell(static_cast<int>(i), static_cast<int>(n) * _builtFactor);
            const float g = grey(cell.value);
            _colors.push_back(glm::vec3(g, g, g));
            _vertices.push_back(positionOf(cell));
        }
    if (P == 1) {
        _indices.reserve(columns);
        for (size_t e = 0; e < columns; ++e)
            _indices.push_back(static_cast<unsigned int>(e));
        return;
    }
    appendQuads(_indices, columns, P);
}

std::vector<glm::dvec3>& CScanGL::composedBorders() const
{
    if (!_bordersStale)
        return _borders;
    // Along the first channel, across the last sweep, back along the last
    // channel and across the first sweep.
    const size_t p = _data ? static_cast<size_t>(std::max(0, _data->firstSize())) : 0;
    const size_t columns = p > 1 ? _columns : 0;
    const size_t count = columns > 0 ? 2 * columns + 2 * p - 2 : 0;
    std::vector<glm::dvec3> outline(count);
    for (size_t k = 0; k < count; ++k)
        outline[k] = borderPoint(k, p, columns);
    _borders.swap(outline);
    _bordersStale = false;
    return _borders;
}

glm::dvec3 CScanGL::borderPoint(size_t k, size_t p, size_t columns) const
{
    if (!_bordersStale)
        return _borders[k];
    if (k + 1 < columns)
        return point(k, 0);
    k -= columns - 1;
    if (k + 1 < p)
        return point(columns - 1, k);
    k -= p - 1;
    if (k < columns)
        return point(columns - 1 - k, p - 1);
    k -= columns;
    return point(0, p - 1 - k);
}

void CScanGL::updateBorders()
{
    _bordersStale = true;
    composedBorders();
}

void CScanGL::updateGeometry()
{
    dropLists();
    makeLists();
}

void CScanGL::draw(OpenGL::Renderer* renderer)
{
    if (!renderer || !_data || _data->isEmpty() || _data->secondSize() <= 1 || _columns == 0)
        return;
    if (_data->firstSize() == 1) {
        drawAsLine(renderer, 3.0);
        return;
    }
    gl::AttribGuard state(GL_ENABLE_BIT | GL_LINE_BIT | GL_CURRENT_BIT);
    gl::ClientAttribGuard arrays(GL_CLIENT_VERTEX_ARRAY_BIT);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);

    renderer->beginRendering();
    _drawnLevels.clear();
    if (_writtenLists) {
        // One colour per vertex, or none (a caller may have changed the
        // lists).
        const bool coloured = _colors.size() == _vertices.size();
        if (!coloured)
            glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        if (!_indices.empty() && !_vertices.empty())
            drawWrittenLists(renderer, coloured);
    } else if (_columns > 1) {
        drawMesh(renderer);
    }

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

bool CScanGL::prepareBuffers()
{
    std::unique_ptr<MeshBuffers>& gpu = _gpu.buffers;
    QOpenGLContext* context = QOpenGLContext::currentContext();
    if (!context)
        return false;
    if (!gpu || gpu->context != context) {
        gpu.reset(new MeshBuffers);
        _piecesStale = false;
        _staleFrom = static_cast<size_t>(-1);
        _listsSent = false;
    }
    const glm::dvec3 anchor = anchorOf(_writtenLists ? _vertices.front() : point(0, 0));
    if (_piecesStale || !gpu->anchored || anchor != gpu->anchor) {
        gpu->dropPieces(0);
        gpu->anchor = anchor;
        gpu->anchored = true;
        _listsSent = false;
    } else if (_staleFrom != static_cast<size_t>(-1)) {
        gpu->dropPieces(_staleFrom);
    }
    _piecesStale = false;
    _staleFrom = static_cast<size_t>(-1);
    return true;
}

void CScanGL::drawWrittenLists(OpenGL::Renderer* renderer, bool coloured)
{
    if (!prepareBuffers())
        return;
    MeshBuffers& gpu = *_gpu.buffers;
    Piece& lists = gpu.lists;
    if (!_listsSent) {
        const size_t n = _vertices.size();
        std::vector<float> data(3 * n);
        for (size_t k = 0; k < n; ++k) {
            data[3 * k] = static_cast<float>(_vertices[k].x - gpu.anchor.x);
            data[3 * k + 1] = static_cast<float>(_vertices[k].y - gpu.anchor.y);
            data[3 * k + 2] = static_cast<float>(_vertices[k].z - gpu.anchor.z);
        }
        if (coloured)
            for (const glm::vec3& c : _colors)
                data.insert(data.end(), {c.r, c.g, c.b});
        MeshBuffers::upload(lists, data, n, _indices);
        _listsSent = true;
    }
    // Vertices relative to the anchor; the caller's matrices back at the end.
    const gl::MatrixGuard matrices;
    glLoadMatrixd(glm::value_ptr(glm::translate(renderer->modelViewMatrix(), gpu.anchor)));
    if (coloured)
        glEnableClientState(GL_COLOR_ARRAY);
    MeshBuffers::draw(lists, coloured);
    glDisableClientState(GL_COLOR_ARRAY);
}

void CScanGL::drawMesh(OpenGL::Renderer* renderer)
{
    if (!prepareBuffers())
        return;
    MeshBuffers& gpu = *_gpu.buffers;
    ++gpu.draws;
    // Vertices relative to the anchor; the caller's matrices back at the end.
    const gl::MatrixGuard matrices;
    glLoadMatrixd(glm::value_ptr(glm::translate(renderer->modelViewMatrix(), gpu.anchor)));
    glEnableClientState(GL_COLOR_ARRAY);

    const size_t P = static_cast<size_t>(_data->firstSize());
    const size_t columns = _columns;
    auto at = [this](size_t column, size_t channel) { return point(column, channel); };
    auto track = [this](size_t column, size_t channel) {
        const size_t k = column / kPlanTrackStep;
        return column % kPlanTrackStep == 0 && k < _trackPoints.size() ? _trackPoints[k] : point(column, channel);
    };
    auto greyAt = [this](size_t column, size_t channel) {
        return cellGrey(static_cast<int>(channel), static_cast<int>(column));
    };
    std::vector<size_t> kept;
    // The piece of level L from block b over columns [first, last], made
    // when it is missing or was made for other columns.
    auto drawPiece = [&](int level, size_t b, size_t first, size_t last) {
        Piece& piece = gpu.pieces[{level, b}];
        if (!piece.buffer || piece.first != first || piece.last != last) {
            gpu.pieceBytes -= piece.bytes;
            const size_t step = size_t(1) << level;
            const size_t reach = last / step * step;
            kept.clear();
            for (size_t c = first; c < reach; c += step)
                kept.push_back(c);
            for (size_t c = reach; c <= last; ++c)
                kept.push_back(c);
            gpu.fill(piece, kept, P, at, greyAt);
            piece.first = first;
            piece.last = last;
            gpu.pieceBytes += piece.bytes;
        }
        piece.used = gpu.draws;
        MeshBuffers::draw(piece, true);
    };

    // The run of blocks of one level waiting to be drawn.
    int runLevel = -1;
    size_t runBlock = 0, runFirst = 0, runLast = 0;
    auto flush = [&] {
        if (runLevel >= 0)
            drawPiece(runLevel, runBlock, runFirst, runLast);
        runLevel = -1;
    };
    const glm::dmat4 clip = renderer->projectionMatrix() * renderer->modelViewMatrix();
    const glm::ivec4 viewport = renderer->viewport();
    const bool levels = _levelsOfDetail;
    _drawnClip = clip;
    if (levels)
        _drawnLevels.assign(_blockBoxes.size(), -1);
    for (size_t b = 0; b < _blockBoxes.size();) {
        if (planBoxOutside(clip, _blockBoxes[b])) {
            ++b;
            continue;
        }
        // The block's quads join columns [first, last]; at level L the
        // quads up to the last multiple of 2^L, the rest (in the last block
        // only) at full detail.
        const size_t first = b * kPlanBlockColumns;
        size_t last = std::min(columns - 1, first + kPlanBlockColumns);
        int level = levels ? planLevelOf(clip, viewport, track, P, first, last) : 0;
        // Coarser than a block: the run of blocks that the level's quads
        // span, when it starts here, is whole and is as coarse seen whole.
        size_t span = 1;
        for (; level > kPlanBlockLevel; --level) {
            const size_t blocks = size_t(1) << (level - kPlanBlockLevel);
            const size_t end = (b + blocks) * kPlanBlockColumns;
            if (b % blocks == 0 && end <= columns - 1 && planLevelOf(clip, viewport, track, P, first, end) >= level) {
                span = blocks;
                last = end;
                break;
            }
        }
        if (levels)
            for (size_t k = b; k < b + span; ++k)
                _drawnLevels[k] = static_cast<signed char>(level);
        // Neighbours of one level join into one piece, within a run of
        // blocks aligned on kPlanRunBlocks: a call each, and new sweeps
        // make only the last run's piece again.
        if (runLevel == level && runLast == first && b / kPlanRunBlocks == runBlock / kPlanRunBlocks) {
            runLast = last;
        } else {
            flush();
            runLevel = level;
            runBlock = b;
            runFirst = first;
            runLast = last;
        }
        b += span;
    }
    flush();
    glDisableClientState(GL_COLOR_ARRAY);
    gpu.trim();
}

const std::vector<glm::dvec3>& CScanGL::thinnedBorders()
{
    // The outline's layout: the first channel at columns 0 .. C - 2, the
    // last column's channels 0 .. P - 2, the last channel at columns C - 1
    // .. 0, the first column's channels P - 1 .. 0.
    const size_t P = static_cast<size_t>(_data->firstSize());
    const size_t columns = _columns;
    if (_drawnLevels.empty() || P < 2 || columns < 2 ||
        (!_bordersStale && _borders.size() != 2 * columns + 2 * P - 2))
        return composedBorders();
    // The columns kept: along a block drawn at level L every 2^L-th, along
    // a run of blocks out of view whose joint box is out of view too its
    // ends only (the box holds the line between them, so it stays out of
    // view): a view on a long survey's end draws a few points of the rest.
    _keptColumns.clear();
    const bool boxed = _blockBoxes.size() == _drawnLevels.size();
    for (size_t b = 0; b < _drawnLevels.size();) {
        const size_t first = b * kPlanBlockColumns;
        if (_drawnLevels[b] < 0) {
            size_t end = b + 1;
            if (boxed) {
                glm::box3 joint = _blockBoxes[b];
                for (; end < _drawnLevels.size() && _drawnLevels[end] < 0; ++end) {
                    glm::box3 wider = joint;
                    wider.extend(_blockBoxes[end]);
                    if (!planBoxOutside(_drawnClip, wider))
                        break;
                    joint = wider;
                }
            }
            _keptColumns.push_back(first);
            b = end;
            continue;
        }
        const size_t last = std::min(columns - 1, first + kPlanBlockColumns);
        const size_t step = size_t(1) << _drawnLevels[b];
        for (size_t c = first; c < last; c += step)
            _keptColumns.push_back(c);
        ++b;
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
    makeLists();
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
    _columns = 0;
    _blockBoxes.clear();
    _trackPoints.clear();
    _piecesStale = true;
    _staleFrom = static_cast<size_t>(-1);
    std::vector<glm::dvec3>().swap(_borders);
    _bordersStale = false;
    dropLists();
    _listsMade = true;
}

}  // namespace CoreRT
