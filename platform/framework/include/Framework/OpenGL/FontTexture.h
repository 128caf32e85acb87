// Bitmap font held in a texture, loaded from a ".fnt" file.
//
// The file (made at build time by the font generator, see gpr_make_font) is
// little-endian: magic "GFNT", uint32 version 1, uint32 pixel size, int32
// ascent, descent and line height, uint32 atlas width W and height H, uint32
// glyph count N, then N records of 20 bytes (uint32 code point ascending;
// uint16 cell x, y, w, h in the atlas; int16 left and top bearings; float32
// advance), then W*H bytes of 8-bit coverage, rows from the top. A file of any
// other length, or with a cell outside the atlas, is rejected.
//
// load() only reads the file; the texture is made on first draw in the
// current OpenGL context (one per group of sharing contexts), so a font can be
// loaded before any view exists. Copies share the loaded glyphs and textures.
// Text units and anchoring: see Font.
#pragma once

#include "Framework/FrameworkExport.h"
#include "Framework/OpenGL/Font.h"

#include <memory>
#include <string>

namespace OpenGL {

class FRAMEWORK_EXPORT FontTexture : public Font {
public:
    // An unloaded font with an empty name.
    FontTexture();
    // An unloaded font with that name.
    explicit FontTexture(const std::string& name);
    FontTexture(const FontTexture&);
    FontTexture& operator=(const FontTexture&);
    FontTexture(FontTexture&&) noexcept;
    FontTexture& operator=(FontTexture&&) noexcept;
    ~FontTexture() override;

    // Reads a ".fnt" file. On failure returns false, keeps what was loaded
    // before and lastError() says why.
    bool load(const std::string& file);
    const std::string& lastError() const;

    const std::string& name() const override;
    bool isLoaded() const override;
    double width(const std::string& text, double size) const override;
    void draw(const std::string& text, double x, double y, double size) const override;

    // The pixel size the glyphs were rendered at (0 when not loaded).
    int pixelSize() const;
    // Whether the font has its own glyph for the code point (others are drawn
    // as '?').
    bool hasGlyph(unsigned int codePoint) const;

    class Impl;

private:
    std::shared_ptr<Impl> m_impl;
};

}  // namespace OpenGL
