/*
 * Draws text as textured quads from a prerendered glyph atlas and measures it with the same
 * metrics. A font object is a handle to a shared Impl, so copies see the same data, error and
 * textures. Loading only fills in CPU-side data; the atlas is uploaded by the first draw in a
 * context share group and reused there afterwards. Measuring therefore needs no OpenGL context,
 * while drawing does nothing without one.
 */
#include "Framework/OpenGL/FontTexture.h"

#include "FontFile.h"
#include "Utf8.h"

#include <QObject>
#include <QOpenGLContext>

#include "GLSupport.h"

#include <algorithm>
#include <map>

namespace OpenGL {

// Must be owned by a shared_ptr, because textureForCurrentContext() calls shared_from_this(); the
// FontTexture constructors see to that with make_shared.
class FontTexture::Impl : public std::enable_shared_from_this<FontTexture::Impl> {
public:
    explicit Impl(std::string n) : name(std::move(n)) {}
    ~Impl() { releaseTextures(); }

    std::string name;
    std::string error;
    bool loaded = false;
    fontfile::Data data;

    // Keyed by share group, since contexts of one group see the same texture names. The connection
    // is kept so that releaseTextures() can cut it; otherwise an old signal could later erase a
    // newer entry for the same group.
    struct Texture {
        GLuint id = 0;
        QMetaObject::Connection connection;
    };
    std::map<QOpenGLContextGroup*, Texture> textures;

    const fontfile::Glyph* glyph(uint32_t code) const
    {
        // The binary search relies on the strictly ascending code points that the file format
        // demands.
        auto it = std::lower_bound(data.glyphs.begin(), data.glyphs.end(), code,
                                   [](const fontfile::Glyph& g, uint32_t c) { return g.code < c; });
        if (it != data.glyphs.end() && it->code == code)
            return &*it;
        return nullptr;
    }

    const fontfile::Glyph* glyphOrFallback(uint32_t code) const
    {
        if (const fontfile::Glyph* g = glyph(code))
            return g;
        // Still null when the font has no question mark either, so callers need their own last
        // resort.
        return glyph('?');
    }

    // Pen advance of one code point in file pixels.
    double advance(uint32_t code) const
    {
        if (const fontfile::Glyph* g = glyphOrFallback(code))
            return g->advance;
        // With neither the glyph nor '?' available, half the pixel size stands in: 16 pixels for a
        // font rendered at 32. draw() moves the pen by the same amount, which keeps width() in
        // step with it.
        return 0.5 * data.pixelSize;
    }

    GLuint textureForCurrentContext()
    {
        QOpenGLContext* context = QOpenGLContext::currentContext();
        if (!context || !loaded)
            return 0;
        QOpenGLContextGroup* group = context->shareGroup();
        auto it = textures.find(group);
        if (it != textures.end())
            return it->second.id;

        Texture t;
        glGenTextures(1, &t.id);
        glBindTexture(GL_TEXTURE_2D, t.id);
        // Atlas rows are packed without padding. With the default alignment of 4, a 5-pixel row
        // would be read as 8 bytes, shearing the image and running past the end of the buffer.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA, GLsizei(data.width), GLsizei(data.height), 0, GL_ALPHA,
                     GL_UNSIGNED_BYTE, data.atlas.data());
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // The group goes away with its last context, and the texture with it.
        std::weak_ptr<Impl> weak = shared_from_this();
        // The lambda holds a weak pointer, so the connection does not keep the Impl alive. The
        // group pointer serves merely as a map key and is not dereferenced.
        t.connection = QObject::connect(group, &QObject::destroyed, [weak, group]() {
            if (auto self = weak.lock())
                self->textures.erase(group);
        });
        textures[group] = t;
        return t.id;
    }

    void releaseTextures()
    {
        // Nothing to release asks Qt nothing: a font may outlive Qt itself.
        if (textures.empty())
            return;
        QOpenGLContext* context = QOpenGLContext::currentContext();
        QOpenGLContextGroup* current = context ? context->shareGroup() : nullptr;
        for (auto& entry : textures) {
            QObject::disconnect(entry.second.connection);
            // Only textures of the current group can be deleted now; the
            // others die with their contexts.
            if (entry.first == current)
                glDeleteTextures(1, &entry.second.id);
        }
        textures.clear();
    }
};

FontTexture::FontTexture() : FontTexture(std::string()) {}

FontTexture::FontTexture(const std::string& name) : m_impl(std::make_shared<Impl>(name)) {}

FontTexture::FontTexture(const FontTexture&) = default;
FontTexture& FontTexture::operator=(const FontTexture&) = default;

FontTexture::FontTexture(FontTexture&& other) noexcept : m_impl(std::move(other.m_impl))
{
    // The moved-from object gets a fresh, unloaded Impl because the other methods dereference
    // m_impl without a null check.
    other.m_impl = std::make_shared<Impl>(std::string());
}

FontTexture& FontTexture::operator=(FontTexture&& other) noexcept
{
    if (this != &other) {
        m_impl = std::move(other.m_impl);
        other.m_impl = std::make_shared<Impl>(std::string());
    }
    return *this;
}

FontTexture::~FontTexture() = default;

// Reads into a local first, so a failed load leaves the previous font usable and changes nothing
// but the error text. Success replaces the font for every copy sharing this Impl.
bool FontTexture::load(const std::string& file)
{
    fontfile::Data data;
    std::string error;
    if (!fontfile::readFile(file, data, &error)) {
        m_impl->error = file + ": " + error;
        return false;
    }
    // Cached textures hold the old atlas; if they stayed, the next draw would combine them with
    // the new glyph coordinates.
    m_impl->releaseTextures();
    m_impl->data = std::move(data);
    m_impl->loaded = true;
    m_impl->error.clear();
    return true;
}

const std::string& FontTexture::lastError() const
{
    return m_impl->error;
}

const std::string& FontTexture::name() const
{
    return m_impl->name;
}

bool FontTexture::isLoaded() const
{
    return m_impl->loaded;
}

int FontTexture::pixelSize() const
{
    return m_impl->loaded ? int(m_impl->data.pixelSize) : 0;
}

bool FontTexture::hasGlyph(unsigned int codePoint) const
{
    // Asks for the glyph itself, without the '?' fallback, so false does not mean that draw()
    // shows nothing.
    return m_impl->loaded && m_impl->glyph(codePoint) != nullptr;
}

double FontTexture::width(const std::string& text, double size) const
{
    // Written as a negated comparison so that NaN is turned away too.
    if (!m_impl->loaded || !(size > 0.0))
        return 0.0;
    // The size is the height of a whole line, not of the glyphs. With a line height of 48, size 24
    // gives scale 0.5; lines with advances summing to 42 and 50 then yield a width of 25.
    const double scale = size / m_impl->data.lineHeight;
    double widest = 0.0;
    double line = 0.0;
    for (uint32_t code : utf8::decode(text)) {
        if (code == '\n') {
            widest = std::max(widest, line);
            line = 0.0;
            continue;
        }
        line += m_impl->advance(code);
    }
    // The last line has no newline to close it, so it is compared here.
    return std::max(widest, line) * scale;
}

void FontTexture::draw(const std::string& text, double x, double y, double size) const
{
    if (!m_impl->loaded || !(size > 0.0) || text.empty())
        return;
    const GLuint texture = m_impl->textureForCurrentContext();
    if (!texture)
        return;
    const fontfile::Data& d = m_impl->data;
    const double scale = size / d.lineHeight;
    const double invW = 1.0 / d.width;
    const double invH = 1.0 / d.height;

    // Saves the enables, texture state and blend function changed below; glPopAttrib() hands them
    // back to the caller.
    glPushAttrib(GL_ENABLE_BIT | GL_TEXTURE_BIT | GL_COLOR_BUFFER_BIT);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_LIGHTING);
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBindTexture(GL_TEXTURE_2D, texture);
    // The texture carries alpha alone, so modulation takes the text colour from the current GL
    // colour and scales its alpha by the glyph's coverage.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);

    double penX = x;
    // The given y is the bottom of the first line, with y pointing up. For y 100, descent 10 and
    // scale 0.5 the baseline is 105; at size 24 the next one is 81.
    double baseline = y + d.descent * scale;
    glBegin(GL_QUADS);
    for (uint32_t code : utf8::decode(text)) {
        if (code == '\n') {
            penX = x;
            baseline -= size;
            continue;
        }
        const fontfile::Glyph* g = m_impl->glyphOrFallback(code);
        if (!g) {
            penX += 0.5 * d.pixelSize * scale;
            continue;
        }
        // Blanks have an empty cell and emit no quad, but still advance the pen below.
        if (g->w > 0 && g->h > 0) {
            const double x0 = penX + g->left * scale;
            const double x1 = x0 + g->w * scale;
            const double y1 = baseline + g->top * scale;
            const double y0 = y1 - g->h * scale;
            const double s0 = g->x * invW;
            const double s1 = (g->x + g->w) * invW;
            const double t0 = g->y * invH;
            const double t1 = (g->y + g->h) * invH;
            // Atlas row 0 is the top of the image and sits at t = 0, so the lower edge y0 takes
            // the larger t1.
            glTexCoord2d(s0, t1);
            glVertex2d(x0, y0);
            glTexCoord2d(s1, t1);
            glVertex2d(x1, y0);
            glTexCoord2d(s1, t0);
            glVertex2d(x1, y1);
            glTexCoord2d(s0, t0);
            glVertex2d(x0, y1);
        }
        penX += g->advance * scale;
    }
    glEnd();
    glBindTexture(GL_TEXTURE_2D, 0);
    glPopAttrib();
}

}  // namespace OpenGL
