#pragma once
// A 2D texture: size in texels, the internal format given at creation, and
// the part in use as texture-coordinate extents (s and t, 1.0 at
// construction) for pictures smaller than their power-of-two texture.
//
// Uploads never read or write outside what they are given: rows are taken
// tightly packed (no row alignment), update() clips its rectangle to the
// texture, and clear() sizes its zero buffer from the pixel format and type.
// Needs the OpenGL context current (GUI thread).

#include <CoreRT/Texture.h>
#include <CoreRT/CoreExport.h>

#include <memory>

namespace OpenGL {

class CORE_EXPORT Texture2D : public Texture {
public:
    Texture2D() = default;

    // A new shared texture on which create() has run with these values
    // (note: the border comes before the mipmaps flag here).
    static std::shared_ptr<Texture2D> New(int internalFormat, GLenum pixelFormat, GLenum pixelType, int border,
                                          bool mipmaps, int width, int height, const void* pixels);

    using Texture::create;
    // release(); a new object of width x height texels; level 0 from
    // `pixels` (tightly packed rows, bottom row first; null leaves the
    // contents undefined) or, with mipmaps, every level built from them;
    // then nearest filtering and clamp-to-edge.
    void create(int internalFormat, GLenum pixelFormat, GLenum pixelType, bool mipmaps, int border, int width,
                int height, const void* pixels);
    // Nearest filters, clamp-to-edge wrap (when created).
    void setNearestClamp();
    // Uploads the w x h rectangle at (x, y) of level 0 from `pixels` (packed
    // rows of w texels in the stored pixel format and type). The part
    // outside the texture is left out; nothing happens for an empty
    // rectangle or null pixels.
    void update(int x, int y, int w, int h, const void* pixels);
    // All texels zero; both extents back to 1.
    void clear();

    // Reads level 0 back as RGBA bytes and writes an uncompressed 32-bit TGA
    // (rows bottom-up, bytes blue, green, red, alpha). Nothing is written,
    // and nothing reported, when the file cannot be opened or the texture
    // does not exist or has a side outside 1..65535.
    void save(const std::string& file) override;

    int width() const override { return _width; }
    int height() const override { return _height; }
    GLenum target() const override { return GL_TEXTURE_2D; }
    int internalFormat() const { return _internalFormat; }

    float sRatio() const { return _sRatio; }
    float tRatio() const { return _tRatio; }
    // s = texels / width, t = texels / height.
    void setUsedWidth(int texels);
    void setUsedHeight(int texels);

    // Bytes of one texel in a pixel format and type (0 when unknown).
    static int bytesPerTexel(GLenum pixelFormat, GLenum pixelType);

private:
    int _width = 0;
    int _height = 0;
    int _internalFormat = 0;
    float _sRatio = 1.0f;
    float _tRatio = 1.0f;
};

}  // namespace OpenGL
