/*
 * A two-dimensional texture with its size and pixel format, which create() records for later
 * uploads. update() and clear() write texels in that recorded format, so callers must supply
 * pixels of the same layout. Transfers are made while a PackedPixels object is in scope, as the
 * rows in memory have no padding. create() and clear() leave the texture bound, whereas update()
 * and save() unbind it.
 */
#include <CoreRT/Texture2D.h>

#include "GLState.h"

#include <GL/glu.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <vector>

namespace OpenGL {

std::shared_ptr<Texture2D> Texture2D::New(int internalFormat, GLenum pixelFormat, GLenum pixelType, int border,
                                          bool mipmaps, int width, int height, const void* pixels)
{
    auto texture = std::make_shared<Texture2D>();
    texture->create(internalFormat, pixelFormat, pixelType, mipmaps, border, width, height, pixels);
    return texture;
}

void Texture2D::create(int internalFormat, GLenum pixelFormat, GLenum pixelType, bool mipmaps, int border, int width,
                       int height, const void* pixels)
{
    release();
    generateName();
    glBindTexture(GL_TEXTURE_2D, _name);
    _pixelFormat = pixelFormat;
    _pixelType = pixelType;
    _width = width;
    _height = height;
    _internalFormat = internalFormat;
    {
        CoreRT::gl::PackedPixels packed;
        // Mipmaps need pixels to be built from; with a null pointer glTexImage2D just reserves the
        // storage, its contents undefined until update() or clear() writes them.
        if (mipmaps && pixels)
            gluBuild2DMipmaps(GL_TEXTURE_2D, internalFormat, width, height, pixelFormat, pixelType, pixels);
        else
            glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, width, height, border, pixelFormat, pixelType, pixels);
    }
    // Has to be set before setNearestClamp(), which returns early for a texture not yet created.
    _created = true;
    setNearestClamp();
}

void Texture2D::setNearestClamp()
{
    if (!_created)
        return;
    glBindTexture(GL_TEXTURE_2D, _name);
    // OpenGL's default minifying filter reads mipmaps, and a texture without them would count as
    // incomplete and not be sampled properly.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

void Texture2D::update(int x, int y, int w, int h, const void* pixels)
{
    if (!pixels || w <= 0 || h <= 0 || _name == 0)
        return;
    // The part of the rectangle inside the texture, read from its place in
    // the caller's packed rows.
    const int x0 = std::max(x, 0);
    const int y0 = std::max(y, 0);
    // Added as 64-bit numbers, so that a large x plus w cannot overflow before being cut to the
    // width.
    const int x1 = std::min<long long>(static_cast<long long>(x) + w, _width);
    const int y1 = std::min<long long>(static_cast<long long>(y) + h, _height);
    if (x1 <= x0 || y1 <= y0)
        return;
    bind(0);
    {
        CoreRT::gl::PackedPixels packed;
        // The row length stays the caller's w even when the rectangle is cut. With x = -2, w = 10
        // and a width of 100, x0 is 0 and x1 is 8: each row skips 2 texels, uploads 8 and still
        // steps by 10.
        glPixelStorei(GL_UNPACK_ROW_LENGTH, w);
        glPixelStorei(GL_UNPACK_SKIP_PIXELS, x0 - x);
        glPixelStorei(GL_UNPACK_SKIP_ROWS, y0 - y);
        glTexSubImage2D(GL_TEXTURE_2D, 0, x0, y0, x1 - x0, y1 - y0, _pixelFormat, _pixelType, pixels);
    }
    _created = true;
    unbind();
}

// Overwrites the whole texture with zero bytes and resets the used ratios to 1. Does nothing to
// the texels if there is no name or no size.
void Texture2D::clear()
{
    if (_name != 0 && _width > 0 && _height > 0) {
        int texel = bytesPerTexel(_pixelFormat, _pixelType);
        if (texel == 0)
            texel = 16;  // the widest texel there is: four floats
        // For a format whose size is unknown the buffer is made large enough, since
        // glTexSubImage2D would read past the end of a short one.
        const std::vector<unsigned char> zeros(static_cast<size_t>(texel) * _width * _height, 0);
        glBindTexture(GL_TEXTURE_2D, _name);
        CoreRT::gl::PackedPixels packed;
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, _width, _height, _pixelFormat, _pixelType, zeros.data());
    }
    _sRatio = 1.0f;
    _tRatio = 1.0f;
    _created = true;
}

// Stores the used share of the width: 256 texels of 1024 give 0.25. A texture without a width
// keeps its ratio.
void Texture2D::setUsedWidth(int texels)
{
    if (_width > 0)
        _sRatio = static_cast<float>(texels) / static_cast<float>(_width);
}

void Texture2D::setUsedHeight(int texels)
{
    if (_height > 0)
        _tRatio = static_cast<float>(texels) / static_cast<float>(_height);
}

// Returns 0 for a format or type it does not know, which callers have to handle. GL_RGB with
// GL_HALF_FLOAT gives 3 * 2 = 6.
int Texture2D::bytesPerTexel(GLenum pixelFormat, GLenum pixelType)
{
    int components = 0;
    switch (pixelFormat) {
    case GL_RED:
    case GL_GREEN:
    case GL_BLUE:
    case GL_ALPHA:
    case GL_LUMINANCE:
    case GL_DEPTH_COMPONENT:
        components = 1;
        break;
    case GL_LUMINANCE_ALPHA:
    case GL_RG:
        components = 2;
        break;
    case GL_RGB:
    case GL_BGR:
        components = 3;
        break;
    case GL_RGBA:
    case GL_BGRA:
        components = 4;
        break;
    default:
        return 0;
    }
    switch (pixelType) {
    case GL_UNSIGNED_BYTE:
    case GL_BYTE:
        return components;
    case GL_UNSIGNED_SHORT:
    case GL_SHORT:
    case GL_HALF_FLOAT:
        return components * 2;
    case GL_UNSIGNED_INT:
    case GL_INT:
    case GL_FLOAT:
        return components * 4;
    // Packed types hold the whole texel in one 32-bit word, so the component count does not
    // multiply.
    case GL_UNSIGNED_INT_8_8_8_8:
    case GL_UNSIGNED_INT_8_8_8_8_REV:
    case GL_UNSIGNED_INT_2_10_10_10_REV:
        return 4;
    default:
        return 0;
    }
}

void Texture2D::save(const std::string& file)
{
    // The TGA header stores each dimension in 16 bits, hence the upper limit.
    if (_name == 0 || _width < 1 || _height < 1 || _width > 65535 || _height > 65535)
        return;
    std::vector<unsigned char> pixels(static_cast<size_t>(_width) * _height * 4);
    bind(0);
    {
        CoreRT::gl::PackedPixels packed;
        glActiveTexture(GL_TEXTURE0);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    }
    unbind();

    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out)
        return;
    // An uncompressed true-colour TGA header. Dimensions are stored low byte first: a width of 300
    // becomes 44, 1. The zero in the last byte puts the origin at the bottom left, which matches
    // the row order of glGetTexImage, so no rows need flipping.
    unsigned char header[18] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    header[12] = static_cast<unsigned char>(_width & 0xFF);
    header[13] = static_cast<unsigned char>((_width >> 8) & 0xFF);
    header[14] = static_cast<unsigned char>(_height & 0xFF);
    header[15] = static_cast<unsigned char>((_height >> 8) & 0xFF);
    header[16] = 32;
    header[17] = 0;
    // TGA stores blue first, so red and blue change places.
    for (size_t i = 0; i < pixels.size(); i += 4)
        std::swap(pixels[i], pixels[i + 2]);
    out.write(reinterpret_cast<const char*>(header), sizeof header);
    out.write(reinterpret_cast<const char*>(pixels.data()), static_cast<std::streamsize>(pixels.size()));
}

}  // namespace OpenGL
