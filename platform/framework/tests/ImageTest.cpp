/*
 * Checks the image buffer through its life: creation from rows, flipping, and compression into a
 * picture that QImage decodes again. Failing calls return false, and a failed create also leaves
 * the image empty, which the later calls then refuse to flip or compress. Once compressed, an
 * image keeps its width but takes neither another compression nor a flip.
 */
#include "Framework/OpenGL/Image.h"

#include <QImage>

#include <gtest/gtest.h>

using OpenGL::Image;

TEST(Image, CreateFlipAndChannels)
{
    const unsigned char rows[] = {1, 2, 3, 4, 5, 6, 7, 8,  // row 0: two RGBA pixels
                                  9, 10, 11, 12, 13, 14, 15, 16};
    Image image;
    ASSERT_TRUE(image.create(2, 2, Image::RGBA8888, rows));
    EXPECT_EQ(image.numChannels(), 4);
    EXPECT_EQ(image.byteCount(), 16u);
    ASSERT_TRUE(image.flip());
    EXPECT_EQ(image.pixels()[0], 9);
    EXPECT_EQ(image.pixels()[8], 1);

    // A plain channel count picks the format. Without source pixels the buffer is still made, 3 *
    // 1 * 3 = 9 bytes with no row padding.
    EXPECT_TRUE(image.create(3, 1, 3, nullptr));
    EXPECT_EQ(image.format(), Image::RGB888);
    EXPECT_EQ(image.byteCount(), 9u);
    EXPECT_TRUE(image.create(1, 1, 4, rows));
    EXPECT_EQ(image.format(), Image::ARGB32);

    for (int channels : {0, 2, 5}) {
        EXPECT_FALSE(image.create(2, 2, channels, rows));
        EXPECT_TRUE(image.isEmpty());
    }
    EXPECT_FALSE(image.create(0, 5, Image::Gray8));
    EXPECT_FALSE(image.create(5, -1, Image::Gray8));
    EXPECT_FALSE(image.flip());
    EXPECT_FALSE(image.compress(95));
}

TEST(Image, CompressGivesAPictureQtCanRead)
{
    // Left half red, right half fully transparent (shown on white).
    std::vector<unsigned char> pixels;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x) {
            const bool left = x < 8;
            // The transparent half is black underneath, so dropping alpha instead of blending on
            // white would fail the checks on the right.
            pixels.insert(pixels.end(), {(unsigned char)(left ? 255 : 0), 0, 0, (unsigned char)(left ? 255 : 0)});
        }
    Image image;
    ASSERT_TRUE(image.create(16, 8, Image::RGBA8888, pixels.data()));
    ASSERT_TRUE(image.compress(95));
    EXPECT_TRUE(image.isCompressed());
    EXPECT_EQ(image.width(), 16);
    EXPECT_FALSE(image.compress(95));
    EXPECT_FALSE(image.flip());

    QImage decoded;
    ASSERT_TRUE(decoded.loadFromData(image.pixels(), int(image.byteCount())));
    EXPECT_EQ(decoded.size(), QSize(16, 8));
    const QColor left = decoded.pixelColor(2, 4);
    const QColor right = decoded.pixelColor(13, 4);
    EXPECT_GT(left.red(), 200);
    EXPECT_LT(left.green(), 60);
    EXPECT_GT(right.green(), 200);
    EXPECT_GT(right.blue(), 200);
}
