#include <CoreRT/BScanGL.h>

#include "GLState.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace CoreRT {

namespace {

// The smallest power of two not below n; 0 for 0.
int nextPowerOfTwo(int n)
{
    if (n <= 0)
        return 0;
    int p = 1;
    while (p < n && p < (1 << 30))
        p <<= 1;
    return p;
}

// The smallest step from `step` up that keeps the texture side of
// count / step within the limit.
int stepWithin(int count, int step, int limit)
{
    while (nextPowerOfTwo(count / step) > limit)
        ++step;
    return step;
}

std::atomic<int>& textureLimit()
{
    static std::atomic<int> limit(16384);
    return limit;
}

}  // namespace

int BScanGL::maxTextureSize()
{
    if (gl::hasContext()) {
        GLint value = 0;
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &value);
        if (value > 0)
            textureLimit() = value;
    }
    return textureLimit();
}

BScanGL::BScanGL() = default;

BScanGL::~BScanGL() = default;

void BScanGL::updateData()
{
    if (!_data)
        return;
    const int P = _data->firstSize();
    const int Q = _data->secondSize();
    if (_subsampling < 1)
        _subsampling = 1;
    const int c = _subsampling;
    const int limit = maxTextureSize();
    _columnStep = stepWithin(Q, c, limit);
    _rowStep = stepWithin(P, c, limit);
    _usedColumns = Q / _columnStep;
    _usedRows = P / _rowStep;

    const int W = nextPowerOfTwo(_usedColumns);
    const int H = nextPowerOfTwo(_usedRows);
    const int shift = _pageShift;
    _pageShift = 0;
    const bool sameLayout = W == _width && H == _height && P == _builtRows && Q == _builtColumns &&
                            _columnStep == _builtColumnStep && _rowStep == _builtRowStep;
    _builtRows = P;
    _builtColumns = Q;
    _builtColumnStep = _columnStep;
    _builtRowStep = _rowStep;
    const bool tableKept = !refreshColourTable();
    if (W != _width || H != _height) {
        std::vector<unsigned char>().swap(_buffer);
        _buffer.assign(static_cast<size_t>(W) * static_cast<size_t>(H) * 4, 0);
        _width = W;
        _height = H;
    } else if (!(shift > 0 && sameLayout && tableKept)) {
        std::fill(_buffer.begin(), _buffer.end(), 0);
    }
    if (W == 0 || H == 0 || _data->isEmpty())
        return;

    // Sweeps are contiguous in the grid and rows in the buffer: the page is
    // turned in tiles of a few sweeps, so that reads run along the sweeps
    // and writes along the rows.
    const int columns = std::min(W, (Q + _columnStep - 1) / _columnStep);
    const int rows = std::min(H, (P + _rowStep - 1) / _rowStep);
    const Field::Cell* cells = _data->elements();
    uint32_t* texels = reinterpret_cast<uint32_t*>(_buffer.data());
    const uint32_t* table = _table.data();
    // A page that moved on by whole columns since the last update (the
    // newest page during an acquisition) keeps the columns it still shows:
    // they move left in the buffer and only the new ones are coloured.
    int m0First = 0;
    if (shift > 0 && shift % _columnStep == 0 && shift / _columnStep < columns && sameLayout && tableKept) {
        const int moved = shift / _columnStep;
        for (int k = 0; k < rows; ++k) {
            uint32_t* row = texels + static_cast<size_t>(H - 1 - k) * static_cast<size_t>(W);
            std::memmove(row, row + moved, static_cast<size_t>(columns - moved) * sizeof(uint32_t));
        }
        m0First = columns - moved;
        _ringMoved += moved;
    } else {
        _wholeUpload = true;
    }
    const int tile = 16;
    const Field::Cell* sweeps[tile];
    for (int m0 = m0First; m0 < columns; m0 += tile) {
        const int count = std::min(tile, columns - m0);
        for (int n = 0; n < count; ++n)
            sweeps[n] = cells + static_cast<size_t>(m0 + n) * static_cast<size_t>(_columnStep) * static_cast<size_t>(P);
        for (int k = 0; k < rows; ++k) {
            const size_t i = static_cast<size_t>(k) * static_cast<size_t>(_rowStep);
            uint32_t* row = texels + static_cast<size_t>(H - 1 - k) * static_cast<size_t>(W) + static_cast<size_t>(m0);
            for (int n = 0; n < count; ++n) {
                const size_t slot = static_cast<size_t>(static_cast<int>(sweeps[n][i].value) + 32768);
                const uint32_t texel = table[slot];
                if (texel == 0)
                    _colorMap.color(_tableIndex[slot]);  // beyond the palette: throws
                row[n] = texel;
            }
        }
    }
    if (columns > 0 && rows > 0)
        _changed = true;
}

bool BScanGL::refreshColourTable()
{
    // Every sample value maps to one texel colour: a table over the 65536
    // values, made again only when the palette or the contrast changed;
    // then one look-up per texel. An entry of 0 (alpha 0) marks an index
    // beyond a short palette.
    const double minimum = _minContrast;
    const double maximum = _maxContrast;
    const int colours = _colorMap.colorCount();
    std::vector<uint32_t> palette(static_cast<size_t>(colours));
    for (int i = 0; i < colours; ++i) {
        const OpenGL::Color colour = _colorMap.color(i);
        const unsigned char rgba[4] = {static_cast<unsigned char>(colour.r * 255.0f),
                                       static_cast<unsigned char>(colour.g * 255.0f),
                                       static_cast<unsigned char>(colour.b * 255.0f), 255};
        std::memcpy(&palette[static_cast<size_t>(i)], rgba, 4);
    }
    if (!_table.empty() && minimum == _tableMinimum && maximum == _tableMaximum && palette == _tablePalette)
        return false;
    const float f = 1.0f / contrastWidth(minimum, maximum);
    _table.assign(65536, 0);
    _tableIndex.assign(65536, 0);
    for (int v = -32768; v <= 32767; ++v) {
        const double a = clampAmplitude(amplitude(static_cast<short int>(v)), minimum, maximum);
        double scaled = (a - minimum) * f * 255.0;
        if (!(scaled >= 0.0))
            scaled = 0.0;
        const int index = static_cast<int>(std::min(scaled, static_cast<double>(ColorMap::Size - 1)));
        const size_t slot = static_cast<size_t>(v + 32768);
        _tableIndex[slot] = index;
        if (index < colours)
            _table[slot] = palette[static_cast<size_t>(index)];
    }
    _tableMinimum = minimum;
    _tableMaximum = maximum;
    _tablePalette = std::move(palette);
    return true;
}

void BScanGL::createTexture()
{
    _texture.reset(new OpenGL::Texture2D);
    _texture->create(4, GL_RGBA, GL_UNSIGNED_BYTE, false, 0, _width, _height, _buffer.data());
    _texture->setParameter(GL_TEXTURE_MIN_FILTER, static_cast<int>(GL_LINEAR));
    _texture->setParameter(GL_TEXTURE_MAG_FILTER, static_cast<int>(GL_LINEAR));
    _texture->setParameter(GL_TEXTURE_WRAP_S, static_cast<int>(GL_CLAMP_TO_EDGE));
    _texture->setParameter(GL_TEXTURE_WRAP_T, static_cast<int>(GL_CLAMP_TO_EDGE));
}

void BScanGL::refreshTexture()
{
    if (!_data || !_changed)
        return;
    // Planned without a context, the picture may be larger than this one
    // takes: plan again with its limit.
    const int limit = maxTextureSize();
    if (_width > limit || _height > limit)
        updateData();
    if (_width == 0 || _height == 0)
        return;
    const bool sameTexture = _texture && _texture->width() == _width && _texture->height() == _height;
    const int columns = std::min(_width, (_builtColumns + _columnStep - 1) / _columnStep);
    // The ring needs the column after the last shown and the one before
    // the first to be texture columns of their own.
    if (sameTexture && !_wholeUpload && _ringMoved > 0 && _ringMoved < columns && _usedColumns <= _width - 2) {
        const int offset = (_ringOffset + _ringMoved) % _width;
        _ringOffset = offset;
        // The new columns and the empty one after the last shown, then a
        // copy of the first before it.
        const int first = columns - _ringMoved;
        const int last = std::max(columns, _usedColumns + 1);
        uploadRingColumns(first, last - first, (offset + first) % _width);
        uploadRingColumns(0, 1, (offset + _width - 1) % _width);
    } else {
        if (sameTexture)
            _texture->update(0, 0, _width, _height, _buffer.data());
        else
            createTexture();
        _ringOffset = 0;
    }
    // Parameters go to the bound texture.
    _texture->bind(0);
    _texture->setParameter(GL_TEXTURE_WRAP_S, static_cast<int>(_ringOffset ? GL_REPEAT : GL_CLAMP_TO_EDGE));
    _texture->unbind();
    _ringMoved = 0;
    _wholeUpload = false;
    _texture->setUsedWidth(_usedColumns);
    _texture->setUsedHeight(_usedRows);
    _changed = false;
}

void BScanGL::uploadRingColumns(int first, int count, int target)
{
    // Split where the ring wraps to the texture's first column.
    while (count > 0) {
        const int span = std::min(count, _width - target);
        _texture->bind(0);
        {
            gl::PackedPixels packed;
            glPixelStorei(GL_UNPACK_ROW_LENGTH, _width);
            glPixelStorei(GL_UNPACK_SKIP_PIXELS, first);
            glTexSubImage2D(GL_TEXTURE_2D, 0, target, 0, span, _height, GL_RGBA, GL_UNSIGNED_BYTE, _buffer.data());
        }
        _texture->unbind();
        first += span;
        count -= span;
        target = (target + span) % _width;
    }
}

void BScanGL::draw(OpenGL::Renderer*)
{
    if (!_data)
        return;
    refreshTexture();
    if (!_texture)
        return;
    gl::AttribGuard state(GL_ENABLE_BIT | GL_CURRENT_BIT);
    glEnable(GL_BLEND);
    glEnable(GL_TEXTURE_2D);
    _texture->bind(0);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    // The ring's first column at s0; beyond 1 the texture repeats.
    const float s0 = static_cast<float>(_ringOffset) / static_cast<float>(std::max(1, _texture->width()));
    const float s = s0 + _texture->sRatio();
    const float t = _texture->tRatio();
    glBegin(GL_TRIANGLE_STRIP);
    glTexCoord2f(s0, 1.0f);
    glVertex2f(0.0f, 1.0f);
    glTexCoord2f(s0, 1.0f - t);
    glVertex2f(0.0f, 0.0f);
    glTexCoord2f(s, 1.0f);
    glVertex2f(1.0f, 1.0f);
    glTexCoord2f(s, 1.0f - t);
    glVertex2f(1.0f, 0.0f);
    glEnd();
    _texture->unbind();
}

void BScanGL::clear()
{
    Scan::clear();
    _builtRows = -1;
    _pageShift = 0;
    _wholeUpload = true;
    if (_texture) {
        _texture->clear();
        std::fill(_buffer.begin(), _buffer.end(), 0);
        _changed = true;
    }
}

int BScanGL::width() const
{
    return _texture ? static_cast<int>(_texture->sRatio() * static_cast<float>(_texture->width())) : 0;
}

int BScanGL::height() const
{
    return _texture ? static_cast<int>(_texture->tRatio() * static_cast<float>(_texture->height())) : 0;
}

unsigned char* BScanGL::rgbData(int w, int h) const
{
    if (w <= 0)
        w = width();
    if (h <= 0)
        h = height();
    w = std::min(w, _width);
    h = std::min(h, _height);
    if (w <= 0 || h <= 0)
        return nullptr;
    unsigned char* result = new unsigned char[static_cast<size_t>(w) * static_cast<size_t>(h) * 4];
    for (int r = 0; r < h; ++r) {
        const unsigned char* from = _buffer.data() + (static_cast<size_t>(_height - h + r) * _width) * 4;
        std::memcpy(result + static_cast<size_t>(r) * w * 4, from, static_cast<size_t>(w) * 4);
    }
    return result;
}

}  // namespace CoreRT
