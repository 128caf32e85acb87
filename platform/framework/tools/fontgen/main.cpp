// Build-time generator of the bitmap font files (".fnt") that
// OpenGL::FontTexture loads: renders the glyphs of a TrueType file at a pixel
// size into a coverage atlas.
//
// Usage: gpr_fontgen <font.ttf> <out.fnt> <pixel size>
#include "FontFile.h"

#include <QGlyphRun>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRawFont>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using OpenGL::fontfile::Data;
using OpenGL::fontfile::Glyph;

struct Rendered {
    Glyph glyph;
    QImage cell;  // coverage in the alpha channel
};

std::vector<uint32_t> codePoints()
{
    std::vector<uint32_t> codes;
    for (uint32_t c = 32; c <= 126; ++c)
        codes.push_back(c);
    for (uint32_t c = 160; c <= 255; ++c)
        codes.push_back(c);
    // Punctuation that texts of the program use beyond Latin-1.
    for (uint32_t c : {0x2013u, 0x2014u, 0x2018u, 0x2019u, 0x201Cu, 0x201Du, 0x2022u, 0x2026u, 0x20ACu, 0x2212u})
        codes.push_back(c);
    return codes;
}

bool render(const QRawFont& font, uint32_t code, Rendered& out)
{
    const QString text = QString::fromUcs4(&code, 1);
    const QVector<quint32> indexes = font.glyphIndexesForString(text);
    if (indexes.size() != 1 || (indexes[0] == 0 && code != ' '))
        return false;
    const quint32 index = indexes[0];
    const QVector<QPointF> advances = font.advancesForGlyphIndexes(indexes);
    const QRectF bounds = font.boundingRect(index);

    out.glyph = Glyph();
    out.glyph.code = code;
    out.glyph.advance = float(advances.isEmpty() ? 0.0 : advances[0].x());
    if (bounds.width() <= 0.0 || bounds.height() <= 0.0) {
        out.cell = QImage();
        return true;
    }
    // One pixel of margin around the glyph keeps linear filtering clean.
    const int x0 = int(std::floor(bounds.left())) - 1;
    const int y0 = int(std::floor(bounds.top())) - 1;
    const int x1 = int(std::ceil(bounds.right())) + 1;
    const int y1 = int(std::ceil(bounds.bottom())) + 1;
    QImage cell(x1 - x0, y1 - y0, QImage::Format_ARGB32_Premultiplied);
    cell.fill(Qt::transparent);
    {
        QPainter painter(&cell);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(Qt::white);
        QGlyphRun run;
        run.setRawFont(font);
        run.setGlyphIndexes({index});
        run.setPositions({QPointF(0.0, 0.0)});
        painter.drawGlyphRun(QPointF(-x0, -y0), run);
    }
    out.cell = cell;
    out.glyph.w = uint16_t(cell.width());
    out.glyph.h = uint16_t(cell.height());
    out.glyph.left = int16_t(x0);
    out.glyph.top = int16_t(-y0);
    return true;
}

uint32_t nextPowerOfTwo(uint32_t v)
{
    uint32_t p = 1;
    while (p < v)
        p <<= 1;
    return p;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s <font.ttf> <out.fnt> <pixel size>\n", argv[0]);
        return 2;
    }
    const int pixelSize = std::atoi(argv[3]);
    if (pixelSize < 4 || pixelSize > 256) {
        std::fprintf(stderr, "%s: pixel size must be 4..256\n", argv[0]);
        return 2;
    }
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    QRawFont font(QString::fromLocal8Bit(argv[1]), pixelSize, QFont::PreferDefaultHinting);
    if (!font.isValid()) {
        std::fprintf(stderr, "%s: cannot load %s\n", argv[0], argv[1]);
        return 1;
    }

    std::vector<Rendered> glyphs;
    for (uint32_t code : codePoints()) {
        Rendered r;
        if (render(font, code, r))
            glyphs.push_back(std::move(r));
    }
    if (std::none_of(glyphs.begin(), glyphs.end(), [](const Rendered& r) { return r.glyph.code == '?'; })) {
        std::fprintf(stderr, "%s: the font has no '?'\n", argv[0]);
        return 1;
    }

    // Shelf packing into a fixed width, rows as tall as their tallest cell.
    const uint32_t width = pixelSize > 40 ? 1024 : 512;
    uint32_t x = 0, y = 0, shelf = 0;
    for (Rendered& r : glyphs) {
        if (r.glyph.w == 0)
            continue;
        if (x + r.glyph.w > width) {
            x = 0;
            y += shelf + 1;
            shelf = 0;
        }
        r.glyph.x = uint16_t(x);
        r.glyph.y = uint16_t(y);
        x += r.glyph.w + 1;
        shelf = std::max<uint32_t>(shelf, r.glyph.h);
    }
    const uint32_t height = nextPowerOfTwo(y + shelf + 1);

    Data data;
    data.pixelSize = uint32_t(pixelSize);
    data.ascent = int32_t(std::ceil(font.ascent()));
    data.descent = int32_t(std::ceil(font.descent()));
    data.lineHeight = std::max(1, data.ascent + data.descent + int32_t(std::lround(font.leading())));
    data.width = width;
    data.height = height;
    data.atlas.assign(size_t(width) * height, 0);
    for (const Rendered& r : glyphs) {
        data.glyphs.push_back(r.glyph);
        for (int row = 0; row < int(r.glyph.h); ++row) {
            const QRgb* line = reinterpret_cast<const QRgb*>(r.cell.constScanLine(row));
            uint8_t* target = data.atlas.data() + size_t(r.glyph.y + row) * width + r.glyph.x;
            for (int col = 0; col < int(r.glyph.w); ++col)
                target[col] = uint8_t(qAlpha(line[col]));
        }
    }
    std::sort(data.glyphs.begin(), data.glyphs.end(), [](const Glyph& a, const Glyph& b) { return a.code < b.code; });

    std::string error;
    if (!OpenGL::fontfile::writeFile(argv[2], data, &error)) {
        std::fprintf(stderr, "%s: %s: %s\n", argv[0], argv[2], error.c_str());
        return 1;
    }
    return 0;
}
