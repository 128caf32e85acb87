/*
 * Draws a scan as a textured grid: grey levels go into a texture, sample positions into vertices.
 * updateData() fills the CPU side (_buffer, _vertices, _texCoords, _strips) and sets _changed,
 * without needing a GL context. draw() calls refreshTexture(), which uploads the part of the
 * buffer in use when _changed is set, and then draws one quad strip per pair of neighbouring
 * columns. _rows and _columns tie the steps together, since the buffer, the indices and the upload
 * have to agree on them.
 */
#include <CoreRT/TScanGL.h>

#include "GLState.h"

#include <algorithm>
#include <cstring>

namespace CoreRT {

TScanGL::TScanGL() : _buffer(static_cast<size_t>(TextureSize) * TextureSize * 4, 255)
{
    // Without a context the texture is left for refreshTexture() to create at a later draw.
    if (gl::hasContext())
        createTexture();
}

TScanGL::~TScanGL() = default;

void TScanGL::createTexture()
{
    _texture.reset(new OpenGL::Texture2D);
    _texture->create(4, GL_RGBA, GL_UNSIGNED_BYTE, false, 0, _width, _height, nullptr);
    // Texture2D::create() leaves the new texture bound and set to nearest filtering, so these
    // calls reach it and have to come after create().
    _texture->setParameter(GL_TEXTURE_MIN_FILTER, static_cast<int>(GL_LINEAR));
    _texture->setParameter(GL_TEXTURE_MAG_FILTER, static_cast<int>(GL_LINEAR));
    _texture->setParameter(GL_TEXTURE_WRAP_S, static_cast<int>(GL_CLAMP_TO_EDGE));
    _texture->setParameter(GL_TEXTURE_WRAP_T, static_cast<int>(GL_CLAMP_TO_EDGE));
}

void TScanGL::updateData()
{
    if (!_data)
        return;
    // Cleared before the test for empty data, so that an emptied scan leaves no old geometry to
    // draw.
    _boundingBox = glm::box3();
    _texCoords.clear();
    _vertices.clear();
    _strips.clear();
    _rows = 0;
    _columns = 0;
    if (_data->isEmpty())
        return;

    const int W = _width;
    const int H = _height;
    // What does not fit the texture is cut off.
    const int rows = std::min(_data->firstSize(), H);
    const int columns = std::min(_data->secondSize(), W);

    // One grey level per sample value.
    const double minimum = _minContrast;
    const double maximum = _maxContrast;
    const float f = 1.0f / contrastWidth(minimum, maximum);
    // The table spans the whole 16-bit range, with value v at index v + 32768: -32768 is entry 0
    // and 32767 is entry 65535. The contrast is thus worked out once per possible value instead of
    // once per cell.
    std::vector<unsigned char> grey(65536);
    for (int v = -32768; v <= 32767; ++v) {
        const double a = clampAmplitude(amplitude(static_cast<short int>(v)), minimum, maximum);
        // With minimum 0 and a contrast width of 100, amplitude 50 gives about 127.5, stored as
        // 127.
        const double g = (a - minimum) * f * 255.0;
        // Converting a double outside 0 to 255 to unsigned char would be undefined, hence the
        // limits. The comparison also turns NaN into 0.
        grey[static_cast<size_t>(v + 32768)] = static_cast<unsigned char>(g > 0.0 ? std::min(g, 255.0) : 0.0);
    }

    _texCoords.reserve(static_cast<size_t>(rows) * columns);
    _vertices.reserve(static_cast<size_t>(rows) * columns);
    glm::box3 extent;
    for (int i = 0; i < rows; ++i) {
        // Scan row 0 goes into the last buffer row, and t points at the centre of that same row.
        // With H = 4, row 0 lands in buffer row 3 and t is 1 - 0.5 / 4 = 0.875, which is (3 + 0.5)
        // / 4.
        unsigned char* row = _buffer.data() + static_cast<size_t>(H - 1 - i) * W * 4;
        const float t = 1.0f - (static_cast<float>(i) + 0.5f) / static_cast<float>(H);
        for (int j = 0; j < columns; ++j) {
            const Field::Cell& cell = _data->cell(i, j);
            const unsigned char g = grey[static_cast<size_t>(static_cast<int>(cell.value) + 32768)];
            unsigned char* texel = row + static_cast<size_t>(j) * 4;
            texel[0] = g;
            texel[1] = g;
            texel[2] = g;
            texel[3] = 255;
            _texCoords.emplace_back((static_cast<float>(j) + 0.5f) / static_cast<float>(W), t);
            const glm::dvec3 p(cell.position.x, cell.position.y, cell.position.z);
            // The picture shows the plane of y and z with both axes negated; the coordinate
            // conversions at the end of the file negate in the same way.
            _vertices.emplace_back(static_cast<float>(-p.y), static_cast<float>(-p.z));
            extent.extend(p);
        }
    }
    _rows = rows;
    _columns = columns;
    if (!extent.isEmpty())
        _boundingBox = glm::box3(glm::dvec3(-extent.min.y, -extent.min.z, 0.0),
                                 glm::dvec3(-extent.max.y, -extent.max.z, 0.0));

    // Strip c runs down the rows between columns c + 1 and c.
    if (columns > 1) {
        _strips.reserve(static_cast<size_t>(columns - 1) * rows * 2);
        for (int c = 0; c + 1 < columns; ++c)
            for (int r = 0; r < rows; ++r) {
                // With 3 columns and 3 rows, strip 0 is 1, 0, 4, 3, 7, 6. Each strip takes 2 *
                // rows indices, the step draw() uses to find strip c. A single column yields no
                // strips, and draw() then shows nothing.
                _strips.push_back(static_cast<unsigned int>(r * columns + c + 1));
                _strips.push_back(static_cast<unsigned int>(r * columns + c));
            }
    }
    _changed = true;
}

void TScanGL::refreshTexture()
{
    // Without a context _changed stays set, so the upload is made up for at a later draw.
    if (!_changed || !gl::hasContext())
        return;
    if (!_texture)
        createTexture();
    if (_rows > 0 && _columns > 0) {
        // Only the rows and columns in use: the top `rows` rows of the
        // buffer, columns 0 to columns - 1.
        const int y = _height - _rows;
        const unsigned char* from = _buffer.data() + static_cast<size_t>(y) * _width * 4;
        if (_columns == _width) {
            _texture->update(0, y, _width, _rows, from);
        } else {
            const size_t rowBytes = static_cast<size_t>(_columns) * 4;
            _upload.resize(rowBytes * _rows);
            // Texture2D::update() expects rows packed to the width it is given, so a narrower
            // block is first copied together row by row.
            for (int r = 0; r < _rows; ++r)
                std::memcpy(_upload.data() + r * rowBytes, from + static_cast<size_t>(r) * _width * 4, rowBytes);
            _texture->update(0, y, _columns, _rows, _upload.data());
        }
    }
    _changed = false;
}

void TScanGL::draw(OpenGL::Renderer*)
{
    if (!_data || _data->isEmpty() || _texCoords.empty())
        return;
    refreshTexture();
    if (!_texture || _strips.empty())
        return;
    gl::AttribGuard state(GL_ENABLE_BIT | GL_CURRENT_BIT);
    gl::ClientAttribGuard arrays(GL_CLIENT_VERTEX_ARRAY_BIT);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    _texture->bind(0);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    // The pointers refer to the vectors' own memory, which glDrawElements reads during the call,
    // so the vectors must stay unchanged until the loop is done.
    glVertexPointer(2, GL_FLOAT, 0, _vertices.data());
    glTexCoordPointer(2, GL_FLOAT, 0, _texCoords.data());
    const size_t perStrip = static_cast<size_t>(_rows) * 2;
    for (int c = 0; c + 1 < _columns; ++c)
        glDrawElements(GL_QUAD_STRIP, static_cast<GLsizei>(perStrip), GL_UNSIGNED_INT,
                       _strips.data() + static_cast<size_t>(c) * perStrip);
    _texture->unbind();
}

bool TScanGL::convertWorldToTLCoord(double wx, double wy, double& a, double& b, double& c)
{
    a = _boundingBox.min.z;
    b = -wx;
    c = -wy;
    return true;
}

// Undoes the negation of convertWorldToTLCoord(): l = 3 and depth = 5 become (-3, -5), and
// converting back gives 3 and 5 again. The first coordinate has no influence.
bool TScanGL::convertTLCoordToWorld(double, double l, double depth, double& wx, double& wy)
{
    wx = -l;
    wy = -depth;
    return true;
}

}  // namespace CoreRT
