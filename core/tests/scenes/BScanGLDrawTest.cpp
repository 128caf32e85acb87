// The B-scan renderer on a real context: texels of a small known page, the
// picture drawn on the unit square, extents, read-back and clearing.
#include <TestSupport/GLTest.h>

#include <CoreRT/BScanGL.h>

#include <glm/mat4x4.hpp>

#include <QColor>
#include <QImage>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

using CoreRT::BScanGL;
using Field = CoreRT::Scan::Field;

namespace {

class BScanDraw : public TestSupport::GLTest {
protected:
    // The unit square fills the viewport.
    void unitSquareView()
    {
        renderer.setOrthographicProjection(0.0, 1.0, 0.0, 1.0, -1.0, 1.0);
        renderer.setModelView(glm::dmat4(1.0));
    }
    OpenGL::Renderer renderer;
};

template <class F>
Field page(int P, int Q, F value)
{
    Field field(P, Q);
    for (int j = 0; j < Q; ++j)
        for (int i = 0; i < P; ++i)
            field.cell(i, j).value = static_cast<short>(value(i, j));
    return field;
}

// The grey byte the conventions give a sample in a contrast range.
int greyOf(int v, double minimum, double maximum)
{
    double a = static_cast<float>(v) * static_cast<float>(1.5259021893143654e-05);
    a = std::max(std::min(a, maximum), minimum);
    const int index = static_cast<int>((a - minimum) * (1.0f / static_cast<float>(maximum - minimum)) * 255.0);
    return static_cast<int>(static_cast<float>(index / 255.0) * 255.0f);
}

}  // namespace

TEST_F(BScanDraw, TexelsAndPictureOfASmallPage)
{
    // 4 samples x 8 sweeps, every sample its own level across (-0.5, 0.5).
    auto value = [](int i, int j) {
        return static_cast<int>(std::lround((-0.5 + (i * 8 + j + 0.5) / 32.0) / 1.5259021893143654e-05));
    };
    Field field = page(4, 8, value);
    BScanGL scan;
    scan.setContrastRange(-0.5, 0.5);
    ASSERT_TRUE(scan.update(&field));
    EXPECT_EQ(scan.texture(), nullptr);  // made by the first draw

    TestSupport::Target target(renderer, 8, 4);
    ASSERT_TRUE(target.isReady());
    target.clear(0, 0, 1, 1);
    unitSquareView();
    scan.draw(&renderer);
    target.grab();

    ASSERT_NE(scan.texture(), nullptr);
    EXPECT_EQ(scan.texture()->width(), 8);
    EXPECT_EQ(scan.texture()->height(), 4);
    const auto texels = TestSupport::readTexture(scan.texture()->id(), 8, 4);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 8; ++j) {
            const int g = greyOf(value(i, j), -0.5, 0.5);
            // The first sample is the top row, the first sweep the left column.
            const unsigned char* t = &texels[(size_t(3 - i) * 8 + j) * 4];
            EXPECT_EQ((TestSupport::Rgba{t[0], t[1], t[2], t[3]}), (TestSupport::Rgba{g, g, g, 255})) << i << "," << j;
            EXPECT_PRED3(TestSupport::near, target.at(j, 3 - i), (TestSupport::Rgba{g, g, g, 255}), 1) << i << "," << j;
        }

    // A new contrast reaches the texture at the next draw, in place.
    const OpenGL::Texture2D* before = scan.texture();
    scan.setContrastRange(0.0, 0.5);
    scan.draw(&renderer);
    EXPECT_EQ(scan.texture(), before);
    const auto again = TestSupport::readTexture(scan.texture()->id(), 8, 4);
    EXPECT_EQ(again[0], greyOf(value(3, 0), 0.0, 0.5));
}

TEST_F(BScanDraw, ExtentsWidthAndReadBack)
{
    const struct {
        int P, Q, subsampling, width, height;
        float s, t;
    } table[] = {
        {512, 1000, 1, 1000, 512, 1000.0f / 1024.0f, 1.0f},
        {512, 1000, 3, 333, 170, 333.0f / 512.0f, 170.0f / 256.0f},
        {300, 64, 1, 64, 300, 1.0f, 300.0f / 512.0f},
    };
    for (const auto& row : table) {
        Field field = page(row.P, row.Q, [](int i, int j) { return (i * 37 + j * 11) % 30000; });
        BScanGL scan;
        scan.setSubsampling(row.subsampling);
        ASSERT_TRUE(scan.update(&field));
        scan.draw(&renderer);
        ASSERT_NE(scan.texture(), nullptr);
        EXPECT_FLOAT_EQ(scan.texture()->sRatio(), row.s) << row.Q << "/" << row.subsampling;
        EXPECT_FLOAT_EQ(scan.texture()->tRatio(), row.t) << row.Q << "/" << row.subsampling;
        EXPECT_EQ(scan.width(), row.width);
        EXPECT_EQ(scan.height(), row.height);

        std::unique_ptr<unsigned char[]> copy(scan.rgbData(0, 0));
        ASSERT_NE(copy, nullptr);
        // Row r of the copy is buffer row (texture height - height + r).
        const int H = scan.textureHeight(), W = scan.textureWidth();
        for (int r : {0, row.height - 1})
            for (int c : {0, row.width - 1})
                for (int n = 0; n < 4; ++n)
                    EXPECT_EQ(copy[(size_t(r) * row.width + c) * 4 + n],
                              scan.pixels()[(size_t(H - row.height + r) * W + c) * 4 + n]);
    }

    // Sizes beyond the buffer are cut to it.
    Field small = page(2, 2, [](int, int) { return 100; });
    BScanGL scan;
    scan.update(&small);
    scan.draw(&renderer);
    std::unique_ptr<unsigned char[]> copy(scan.rgbData(50, 50));
    EXPECT_NE(copy, nullptr);
}

TEST_F(BScanDraw, TheTextureIsRemadeOnlyForANewSizeAndClearedOnClear)
{
    Field a = page(16, 16, [](int, int) { return 15000; });
    Field b = page(16, 16, [](int, int) { return -15000; });
    Field c = page(16, 40, [](int, int) { return 0; });
    BScanGL scan;
    scan.update(&a);
    scan.draw(&renderer);
    const OpenGL::Texture2D* first = scan.texture();
    scan.update(&b);
    scan.draw(&renderer);
    EXPECT_EQ(scan.texture(), first);
    scan.update(&c);
    scan.draw(&renderer);
    EXPECT_EQ(scan.texture()->width(), 64);

    scan.clear();
    EXPECT_TRUE(scan.isEmpty());
    EXPECT_EQ(scan.texture()->sRatio(), 1.0f);
    const auto texels = TestSupport::readTexture(scan.texture()->id(), 64, 16);
    EXPECT_EQ(texels, std::vector<unsigned char>(texels.size(), 0));

    // Without data nothing is drawn.
    TestSupport::Target target(renderer, 4, 4);
    ASSERT_TRUE(target.isReady());
    target.clear(0, 0, 1, 1);
    unitSquareView();
    scan.draw(&renderer);
    target.grab();
    EXPECT_EQ(target.at(2, 2), (TestSupport::Rgba{0, 0, 255, 255}));
}

namespace {

// Every pixel of a grab, bottom row first.
std::vector<TestSupport::Rgba> grabbedPixels(TestSupport::Target& target, int width, int height)
{
    target.grab();
    std::vector<TestSupport::Rgba> pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels.push_back(target.at(x, y));
    return pixels;
}

}  // namespace

TEST_F(BScanDraw, APageMovedOnIsWrittenAsARingAndLooksLikeAWholeUpload)
{
    // The newest page of a survey: 16 samples x Q sweeps starting at sweep
    // `start`, moved on by a few sweeps each time and drawn stretched (linear
    // filtering reads neighbours) beside a renderer given the page whole.
    auto page = [](int Q, int start) {
        Field field(16, Q);
        for (int j = 0; j < Q; ++j)
            for (int i = 0; i < 16; ++i)
                field.cell(i, j).value =
                    static_cast<short>(std::lround(20000.0 * std::sin(0.3 * (j + start) + 0.5 * i)));
        return field;
    };
    const int W = 400, H = 48;
    const struct {
        int Q, subsampling;
        std::vector<int> shifts;
        bool ring;
    } table[] = {
        {100, 1, {1, 7, 7, 30, 60, 99}, true},  // 128 texture columns, 28 unused
        {100, 1, {100, 3}, true},               // a shift of the whole page uploads whole
        {90, 3, {3, 9, 27}, true},              // thinned: 30 of 32 texture columns
        {127, 1, {5, 5}, false},                // one unused column: no room for the ring
        {128, 1, {5}, false},
    };
    for (const auto& row : table) {
        BScanGL moving;
        moving.setContrastRange(-0.5, 0.5);
        moving.setSubsampling(row.subsampling);
        int start = 0;
        Field field = page(row.Q, start);
        ASSERT_TRUE(moving.update(&field));
        TestSupport::Target target(renderer, W, H);
        ASSERT_TRUE(target.isReady());
        unitSquareView();
        target.clear(0, 0, 1, 1);
        moving.draw(&renderer);
        bool ringUsed = false;
        for (const int shift : row.shifts) {
            start += shift;
            field = page(row.Q, start);
            moving.setPageShift(shift);
            ASSERT_TRUE(moving.update(&field));
            target.clear(0, 0, 1, 1);
            moving.draw(&renderer);
            const auto drawn = grabbedPixels(target, W, H);
            ringUsed = ringUsed || moving.ringOffset() != 0;

            BScanGL whole;
            whole.setContrastRange(-0.5, 0.5);
            whole.setSubsampling(row.subsampling);
            Field copy = field;
            ASSERT_TRUE(whole.update(&copy));
            target.clear(0, 0, 1, 1);
            whole.draw(&renderer);
            const auto expected = grabbedPixels(target, W, H);
            ASSERT_EQ(moving.pixels(), whole.pixels());

            int differing = 0;
            for (size_t k = 0; k < drawn.size(); ++k)
                differing += !TestSupport::near(drawn[k], expected[k], 1);
            EXPECT_EQ(differing, 0) << row.Q << " sweeps, shift " << shift << " to " << start;
            // Saved to look at when the environment names a folder.
            if (const char* folder = std::getenv("GPR_TEST_PICTURES")) {
                QImage image(W, H, QImage::Format_RGBA8888);
                for (int y = 0; y < H; ++y)
                    for (int x = 0; x < W; ++x) {
                        const TestSupport::Rgba& c = drawn[size_t(y) * W + x];
                        image.setPixelColor(x, H - 1 - y, QColor(c[0], c[1], c[2], c[3]));
                    }
                image.save(QString("%1/bscan_ring_%2_%3.png").arg(folder).arg(row.Q).arg(start));
            }

            // The texture read back from the ring's start is the whole upload's.
            const int tw = moving.texture()->width();
            const int th = moving.texture()->height();
            const auto ring = TestSupport::readTexture(moving.texture()->id(), tw, th);
            const auto plain = TestSupport::readTexture(whole.texture()->id(), tw, th);
            const int used = moving.width();
            int wrong = 0;
            for (int y = 0; y < th; ++y)
                for (int m = 0; m < used; ++m) {
                    const size_t a = (size_t(y) * tw + size_t((moving.ringOffset() + m) % tw)) * 4;
                    const size_t b = (size_t(y) * tw + size_t(m)) * 4;
                    wrong += !std::equal(&ring[a], &ring[a] + 4, &plain[b]);
                }
            EXPECT_EQ(wrong, 0) << row.Q << " sweeps, shift " << shift;
        }
        EXPECT_EQ(ringUsed, row.ring) << row.Q << " sweeps";
    }
}
