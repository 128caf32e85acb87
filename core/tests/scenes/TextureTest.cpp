// Textures: TGA files read back by a reader of the test's own, uploads that
// reach past the texture, clearing and extents.
#include <TestSupport/GLTest.h>

#include <CoreRT/Texture2D.h>

#include <Framework/QtFwk/GLGraphicsView.h>

#include <QApplication>
#include <QGLWidget>
#include <QOpenGLContext>
#include <QTemporaryDir>

#include <GL/gl.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

using OpenGL::Texture2D;

namespace {

class Texture : public TestSupport::GLTest {};

std::vector<unsigned char> bytesOf(const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A minimal reader of uncompressed true-colour TGA files: RGBA pixels with
// the bottom row first, whatever the file's row order.
struct TgaImage {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;
};

bool readTga(const std::vector<unsigned char>& file, TgaImage& image)
{
    if (file.size() < 18)
        return false;
    const int idLength = file[0];
    const int colourMapType = file[1];
    const int imageType = file[2];
    const int width = file[12] | (file[13] << 8);
    const int height = file[14] | (file[15] << 8);
    const int bits = file[16];
    const bool topFirst = (file[17] & 0x20) != 0;
    if (colourMapType != 0 || imageType != 2 || (bits != 32 && bits != 24))
        return false;
    const size_t bpp = bits / 8;
    const size_t start = 18 + idLength;
    if (file.size() < start + bpp * width * height)
        return false;
    image.width = width;
    image.height = height;
    image.rgba.assign(size_t(width) * height * 4, 255);
    for (int row = 0; row < height; ++row) {
        const int target = topFirst ? height - 1 - row : row;
        for (int x = 0; x < width; ++x) {
            const unsigned char* p = &file[start + (size_t(row) * width + x) * bpp];
            unsigned char* q = &image.rgba[(size_t(target) * width + x) * 4];
            q[0] = p[2];
            q[1] = p[1];
            q[2] = p[0];
            if (bpp == 4)
                q[3] = p[3];
        }
    }
    return true;
}

}  // namespace

TEST_F(Texture, SavedTgaHasTheHeaderAndSwappedBytes)
{
    QTemporaryDir folder;
    const unsigned char pixels[] = {1, 2, 3, 4, 5, 6, 7, 8};
    auto texture = Texture2D::New(4, GL_RGBA, GL_UNSIGNED_BYTE, 0, false, 2, 1, pixels);
    const std::string file = folder.path().toStdString() + "/two.tga";
    texture->save(file);
    const std::vector<unsigned char> expected = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 1, 0, 32, 0,
                                                 3, 2, 1, 4, 7, 6, 5, 8};
    EXPECT_EQ(bytesOf(file), expected);
}

TEST_F(Texture, SavedTgaReadsBackAsTheTexture)
{
    QTemporaryDir folder;
    // An odd size, so that any row padding would show.
    const int w = 5, h = 3;
    std::vector<unsigned char> pixels;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            pixels.insert(pixels.end(), {uint8_t(10 * x), uint8_t(50 * y), uint8_t(x + y), uint8_t(200 + x)});
    auto texture = Texture2D::New(4, GL_RGBA, GL_UNSIGNED_BYTE, 0, false, w, h, pixels.data());
    const std::string file = folder.path().toStdString() + "/picture.tga";
    texture->save(file);
    TgaImage image;
    ASSERT_TRUE(readTga(bytesOf(file), image));
    EXPECT_EQ(image.width, w);
    EXPECT_EQ(image.height, h);
    EXPECT_EQ(image.rgba, pixels);

    // A file that cannot be made is left alone.
    texture->save(folder.path().toStdString() + "/missing/folder/x.tga");
    Texture2D never;
    never.save(folder.path().toStdString() + "/never.tga");
    EXPECT_FALSE(std::ifstream(folder.path().toStdString() + "/never.tga").good());
}

TEST_F(Texture, UploadsReachingPastTheTextureAreCut)
{
    std::vector<unsigned char> zeros(4 * 4 * 4, 0);
    auto texture = Texture2D::New(4, GL_RGBA, GL_UNSIGNED_BYTE, 0, false, 4, 4, zeros.data());
    // A 3 x 3 block of texels (value 10 * column + row + 1) placed at
    // (2, -1): only its columns 0..1 and rows 1..2 land, at (2..3, 0..1).
    std::vector<unsigned char> block;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            block.insert(block.end(), {uint8_t(10 * c + r + 1), 0, 0, 255});
    texture->update(2, -1, 3, 3, block.data());
    texture->update(10, 10, 3, 3, block.data());  // wholly outside: nothing
    texture->update(0, 0, -1, 2, block.data());

    const auto texels = TestSupport::readTexture(texture->id(), 4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            const unsigned char* p = &texels[(size_t(y) * 4 + x) * 4];
            const int want = (x >= 2 && y <= 1) ? 10 * (x - 2) + (y + 1) + 1 : 0;
            EXPECT_EQ(p[0], want) << x << "," << y;
        }

    texture->setUsedWidth(3);
    EXPECT_FLOAT_EQ(texture->sRatio(), 0.75f);
    texture->clear();
    EXPECT_EQ(texture->sRatio(), 1.0f);
    const auto cleared = TestSupport::readTexture(texture->id(), 4, 4);
    EXPECT_EQ(cleared, std::vector<unsigned char>(64, 0));

    auto wide = Texture2D::New(4, GL_RGBA, GL_UNSIGNED_BYTE, 0, false, 512, 8, nullptr);
    wide->setUsedWidth(333);
    EXPECT_FLOAT_EQ(wide->sRatio(), 333.0f / 512.0f);
    EXPECT_EQ(wide->width(), 512);
    EXPECT_TRUE(wide->isCreated());

    // A float texture clears with a buffer of its own texel size.
    auto floats = Texture2D::New(GL_RGBA32F, GL_RGBA, GL_FLOAT, 0, false, 16, 16, nullptr);
    floats->clear();
    EXPECT_EQ(Texture2D::bytesPerTexel(GL_RGBA, GL_FLOAT), 16);
    EXPECT_EQ(Texture2D::bytesPerTexel(GL_RGB, GL_UNSIGNED_BYTE), 3);
}

TEST_F(Texture, BindingRemembersTheUnit)
{
    auto texture = Texture2D::New(4, GL_RGBA, GL_UNSIGNED_BYTE, 0, false, 2, 2, nullptr);
    EXPECT_FALSE(texture->isBound());
    texture->bind(1);
    EXPECT_TRUE(texture->isBound());
    EXPECT_EQ(texture->unit(), 1);
    GLint active = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    EXPECT_EQ(active, GL_TEXTURE0);
    texture->unbind();
    EXPECT_EQ(texture->unit(), -1);
    texture->release();
    EXPECT_FALSE(texture->isCreated());
    EXPECT_EQ(texture->id(), 0u);
}

// A texture of the views that outlives them (the project's, say) goes back
// to their shared context when no context is current: its name is free
// again there, not kept by a context that stays for good.
TEST_F(Texture, ATextureDeletedWithoutAContextGoesBackToTheViewsContext)
{
    QGLWidget* shared = QtFwk::GLGraphicsView::getSharedGLWidget();
    ASSERT_NE(shared, nullptr);
    auto texture = Texture2D::New(4, GL_RGBA, GL_UNSIGNED_BYTE, 0, false, 8, 8, nullptr);
    const GLuint name = texture->id();
    ASSERT_TRUE(glIsTexture(name));
    shared->doneCurrent();
    ASSERT_EQ(QOpenGLContext::currentContext(), nullptr);
    texture.reset();
    shared->makeCurrent();
    EXPECT_FALSE(glIsTexture(name));
}

// Once the views' shared context is given back, a texture of its share group
// (the objects died with it) is only forgotten: deleting it makes no new
// context for it and touches no object of a later group.
TEST_F(Texture, ATextureOfAShareGroupThatWentIsForgottenWithoutMakingAContext)
{
    const auto sharedWidgets = [] {
        int count = 0;
        for (QWidget* widget : QApplication::allWidgets())
            count += widget->objectName() == QLatin1String("FrameworkSharedGLWidget");
        return count;
    };
    auto texture = Texture2D::New(4, GL_RGBA, GL_UNSIGNED_BYTE, 0, false, 8, 8, nullptr);
    ASSERT_NE(texture->id(), 0u);
    QtFwk::GLGraphicsView::getSharedGLWidget()->doneCurrent();
    ASSERT_TRUE(QtFwk::GLGraphicsView::releaseSharedGLWidget());
    ASSERT_EQ(sharedWidgets(), 0);
    texture.reset();
    EXPECT_EQ(sharedWidgets(), 0);
    EXPECT_EQ(QOpenGLContext::currentContext(), nullptr);
}
