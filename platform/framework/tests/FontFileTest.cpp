/*
 * Exercises font files from both ends: fonts from the font directory are loaded and measured, and
 * a hand-made two-glyph font is serialized, written to a temporary directory and loaded back.
 * tinyFont supplies the data for the round trip and for the damaged variants, so its numbers
 * decide the exact widths and byte offsets used later. A refused load must leave an error text and
 * the font that was loaded before.
 */
#include "FontFile.h"
#include "Framework/OpenGL/FontTexture.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>

using OpenGL::FontTexture;
namespace fontfile = OpenGL::fontfile;

namespace {

const std::string kSmallFont = std::string(GPR_FONT_DIR) + "/arial_small.fnt";

// Two glyphs in a 4 x 2 atlas.
fontfile::Data tinyFont()
{
    fontfile::Data d;
    d.pixelSize = 8;
    d.ascent = 6;
    d.descent = 2;
    d.lineHeight = 10;
    d.width = 4;
    d.height = 2;
    d.atlas = {0, 255, 255, 0, 0, 128, 128, 0};
    fontfile::Glyph q;
    q.code = '?';
    // Both glyphs are 2 x 2 and sit side by side, so together they fill the atlas. Code points
    // must ascend, and '?' (63) comes before 'A' (65).
    q.x = 0, q.y = 0, q.w = 2, q.h = 2, q.left = 0, q.top = 2, q.advance = 5.0f;
    fontfile::Glyph a = q;
    a.code = 'A';
    a.x = 2;
    a.advance = 4.0f;
    d.glyphs = {q, a};
    return d;
}

void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    // Binary mode keeps bytes equal to a line feed from being translated on platforms such as
    // Windows.
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

}  // namespace

TEST(FontFile, GeneratedFontsLoad)
{
    for (const char* name : {"/arial_small.fnt", "/sans.fnt"}) {
        FontTexture font("test");
        ASSERT_TRUE(font.load(std::string(GPR_FONT_DIR) + name)) << font.lastError();
        EXPECT_TRUE(font.isLoaded());
        EXPECT_GT(font.pixelSize(), 0);
        for (unsigned c : {unsigned('A'), unsigned('z'), unsigned('0'), 0xB0u /* degree */, 0xB5u /* micro */})
            EXPECT_TRUE(font.hasGlyph(c)) << name << " " << c;
    }
}

TEST(FontFile, WidthScalesWithSizeAndCountsTheWidestLine)
{
    FontTexture font;
    ASSERT_TRUE(font.load(kSmallFont)) << font.lastError();
    const double w12 = font.width("Hello", 12.0);
    EXPECT_GT(w12, 0.0);
    EXPECT_NEAR(font.width("Hello", 24.0), 2.0 * w12, 1e-9);
    // The trailing newline adds no line, and the shorter first line does not count.
    EXPECT_DOUBLE_EQ(font.width("Hi\nHello\n", 12.0), w12);
    EXPECT_EQ(OpenGL::Font::lineCount("PropVel: 10.0 cm/ns\n"), 1);
    EXPECT_EQ(OpenGL::Font::lineCount("a\n\nb"), 3);
    EXPECT_DOUBLE_EQ(font.height("a\nb", 16.0), 32.0);
    // Latin-1 bytes that are not UTF-8 still measure like their characters.
    EXPECT_DOUBLE_EQ(font.width("\xB5", 12.0), font.width("\xC2\xB5", 12.0));
    EXPECT_EQ(font.width("x", 0.0), 0.0);
}

TEST(FontFile, RoundTripAndExactWidths)
{
    QTemporaryDir dir;
    const std::string path = dir.filePath("tiny.fnt").toStdString();
    std::string error;
    ASSERT_TRUE(fontfile::writeFile(path, tinyFont(), &error)) << error;
    FontTexture font;
    ASSERT_TRUE(font.load(path)) << font.lastError();
    // size / line height scales the advances: 'A' 4, unknown -> '?' 5.
    EXPECT_DOUBLE_EQ(font.width("AA", 10.0), 8.0);
    // The three bytes after 'A' are one UTF-8 character missing from the font, so the width is 20
    // / 10 * (4 + 5) = 18.
    EXPECT_DOUBLE_EQ(font.width("A\xE2\x82\xAC", 20.0), 18.0);
}

TEST(FontFile, DamagedFilesAreRefusedAndTheOldFontStays)
{
    QTemporaryDir dir;
    FontTexture font;
    ASSERT_TRUE(font.load(kSmallFont));
    // Measured first so that the end of the test can tell whether a refused file disturbed the
    // loaded font.
    const double before = font.width("Hello", 12.0);

    const std::vector<uint8_t> good = fontfile::serialize(tinyFont());
    std::vector<std::vector<uint8_t>> bad;
    bad.push_back(std::vector<uint8_t>(good.begin(), good.end() - 1));  // truncated
    bad.push_back(good);
    bad.back().push_back(0);  // trailing byte
    bad.push_back(good);
    bad.back()[0] = 'X';  // magic
    bad.push_back(good);
    bad.back()[4] = 2;  // version
    bad.push_back(good);
    // Glyph records start at byte 36 and take 20 bytes, so the second one begins at 56.
    bad.back()[36 + 8] = 9;  // first glyph 9 wide in a 4-wide atlas
    bad.push_back(good);
    bad.back()[56] = '!';  // second code point below the first
    bad.push_back(good);
    bad.back()[32] = 0;  // no glyphs
    bad.push_back({});

    for (size_t i = 0; i < bad.size(); ++i) {
        const std::string path = dir.filePath(QString("bad%1.fnt").arg(i)).toStdString();
        writeBytes(path, bad[i]);
        EXPECT_FALSE(font.load(path)) << "case " << i;
        EXPECT_FALSE(font.lastError().empty()) << "case " << i;
    }
    EXPECT_FALSE(font.load(dir.filePath("missing.fnt").toStdString()));
    EXPECT_TRUE(font.isLoaded());
    EXPECT_DOUBLE_EQ(font.width("Hello", 12.0), before);
}

TEST(FontFile, CopiesShareAndMovesLeaveAnEmptyFont)
{
    FontTexture loaded("Arial small");
    ASSERT_TRUE(loaded.load(kSmallFont));
    FontTexture copy = loaded;
    EXPECT_TRUE(copy.isLoaded());
    EXPECT_EQ(copy.name(), "Arial small");

    FontTexture slot;
    // Moving in an unloaded temporary carries its name over without making the slot loaded.
    slot = FontTexture("Black fonts");
    EXPECT_EQ(slot.name(), "Black fonts");
    EXPECT_FALSE(slot.isLoaded());
    FontTexture moved(std::move(copy));
    EXPECT_TRUE(moved.isLoaded());
    EXPECT_FALSE(copy.isLoaded());  // NOLINT(bugprone-use-after-move): moved-from state is defined
}
