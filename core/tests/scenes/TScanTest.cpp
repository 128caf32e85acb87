// The T-scan renderer: grey texels of a known section, texture coordinates
// at the texels' centres, the upload on draw, the picture laid on the
// samples' own positions, sections larger than the texture, and the
// conversions between world and section coordinates.
#include <TestSupport/GLTest.h>

#include <CoreRT/TScanGL.h>

#include <glm/mat4x4.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

using CoreRT::TScanGL;
using Field = CoreRT::Scan::Field;

namespace {

// P rows (depth) by Q columns (channels): column j at the lateral offset
// lateral(j), row i at depth(i), 12.5 m along the track.
Field section(int P, int Q, const std::function<double(int)>& lateral, const std::function<double(int)>& depth,
              const std::function<int(int, int)>& value)
{
    Field field(P, Q);
    for (int j = 0; j < Q; ++j)
        for (int i = 0; i < P; ++i) {
            Field::Cell& cell = field.cell(i, j);
            cell.position.x = 12.5;
            cell.position.y = lateral(j);
            cell.position.z = depth(i);
            cell.value = static_cast<short>(value(i, j));
        }
    return field;
}

// The grey of a sample in a contrast range, computed in double.
int greyOf(int v, double minimum, double maximum)
{
    double a = static_cast<double>(static_cast<float>(v) * static_cast<float>(1.5259021893143654e-05));
    a = std::max(std::min(a, maximum), minimum);
    return static_cast<int>((a - minimum) / (maximum - minimum) * 255.0);
}

// The sample value whose grey is about g in (-0.5, 0.5).
int valueOfGrey(int g) { return static_cast<int>(std::lround(((g + 0.5) / 255.0 - 0.5) / 1.5259021893143654e-05)); }

TestSupport::Rgba texel(const std::vector<unsigned char>& pixels, int x, int y)
{
    const unsigned char* p = &pixels[(static_cast<size_t>(y) * TScanGL::TextureSize + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

class TScanDraw : public TestSupport::GLTest {
protected:
    // World (left..right) x (bottom..top) onto the whole target.
    void view(double left, double right, double bottom, double top)
    {
        renderer.setOrthographicProjection(left, right, bottom, top, -1.0, 1.0);
        renderer.setModelView(glm::dmat4(1.0));
    }
    OpenGL::Renderer renderer;
};

}  // namespace

TEST(TScan, TexelsTextureCoordinatesAndBoxOfASection)
{
    // 200 samples x 8 channels, every element its own value.
    auto value = [](int i, int j) { return (i * 8 + j) * 37 - 29000; };
    Field field = section(200, 8, [](int j) { return 0.1 * j; }, [](int i) { return 0.01 * i; }, value);
    TScanGL scan;
    scan.setContrastRange(-0.5, 0.5);
    ASSERT_TRUE(scan.update(&field));
    EXPECT_TRUE(scan.isChanged());
    EXPECT_EQ(scan.usedRows(), 200);
    EXPECT_EQ(scan.usedColumns(), 8);

    // Rows 1023 down to 824, columns 0 to 7; the rest keeps its white.
    const std::vector<unsigned char>& pixels = scan.pixels();
    ASSERT_EQ(pixels.size(), size_t(1024) * 1024 * 4);
    for (int i : {0, 1, 100, 199})
        for (int j : {0, 3, 7}) {
            const int g = greyOf(value(i, j), -0.5, 0.5);
            const TestSupport::Rgba t = texel(pixels, j, 1023 - i);
            EXPECT_NEAR(t[0], g, 1) << i << "," << j;
            EXPECT_EQ(t[0], t[1]);
            EXPECT_EQ(t[0], t[2]);
            EXPECT_EQ(t[3], 255);
        }
    EXPECT_EQ(texel(pixels, 8, 1023), (TestSupport::Rgba{255, 255, 255, 255}));
    EXPECT_EQ(texel(pixels, 0, 823), (TestSupport::Rgba{255, 255, 255, 255}));

    // One coordinate per element, row by row, at the centre of its texel.
    const std::vector<glm::vec2>& st = scan.texCoordinates();
    ASSERT_EQ(st.size(), 1600u);
    EXPECT_FLOAT_EQ(st.front().x, 0.5f / 1024);
    EXPECT_FLOAT_EQ(st.front().y, 1.0f - 0.5f / 1024);
    EXPECT_FLOAT_EQ(st[1].x, 1.5f / 1024);
    EXPECT_FLOAT_EQ(st[8].y, 1.0f - 1.5f / 1024);
    EXPECT_FLOAT_EQ(st.back().x, 7.5f / 1024);
    EXPECT_FLOAT_EQ(st.back().y, 1.0f - 199.5f / 1024);

    // World box: x = -lateral, y = -depth, in the plane z = 0.
    const glm::box3 box = scan.getBoundingBox();
    EXPECT_NEAR(box.min.x, -0.7, 1e-12);
    EXPECT_NEAR(box.max.x, 0.0, 1e-12);
    EXPECT_NEAR(box.min.y, -1.99, 1e-12);
    EXPECT_NEAR(box.max.y, 0.0, 1e-12);
    EXPECT_EQ(box.min.z, 0.0);
    EXPECT_EQ(box.max.z, 0.0);
}

TEST(TScan, ConversionsBetweenWorldAndSection)
{
    TScanGL scan;
    double wx = 0, wy = 0;
    EXPECT_TRUE(scan.convertTLCoordToWorld(5.0, 1.5, 2.0, wx, wy));
    EXPECT_EQ(wx, -1.5);
    EXPECT_EQ(wy, -2.0);

    Field field = section(2, 2, [](int j) { return 0.5 * j; }, [](int i) { return 1.0 * i; }, [](int, int) { return 0; });
    scan.update(&field);
    double t = 7, l = 7, depth = 7;
    EXPECT_TRUE(scan.convertWorldToTLCoord(-0.6, -1.2, t, l, depth));
    EXPECT_EQ(t, 0.0);  // the box's z: the section has no T of its own
    EXPECT_DOUBLE_EQ(l, 0.6);
    EXPECT_DOUBLE_EQ(depth, 1.2);

    scan.setCurrentPosition(12.5f);
    scan.setArray(3);
    EXPECT_EQ(scan.getCurrentPosition(), 12.5f);
    EXPECT_EQ(scan.array(), 3u);
}

TEST(TScan, SectionsBeyondTheTextureAreCutToIt)
{
    // 1100 samples x 1030 channels: the part beyond 1024 is left out of
    // buffer, coordinates, geometry and box.
    Field field = section(1100, 1030, [](int j) { return 0.001 * j; }, [](int i) { return 0.001 * i; },
                          [](int i, int j) { return (i + j) % 20000; });
    TScanGL scan;
    ASSERT_TRUE(scan.update(&field));
    EXPECT_EQ(scan.usedRows(), 1024);
    EXPECT_EQ(scan.usedColumns(), 1024);
    EXPECT_EQ(scan.texCoordinates().size(), size_t(1024) * 1024);
    EXPECT_EQ(scan.pixels().size(), size_t(1024) * 1024 * 4);
    const glm::box3 box = scan.getBoundingBox();
    EXPECT_NEAR(box.min.x, -1.023, 1e-12);
    EXPECT_NEAR(box.min.y, -1.023, 1e-12);
    EXPECT_FLOAT_EQ(scan.texCoordinates().back().x, 1023.5f / 1024);
    EXPECT_FLOAT_EQ(scan.texCoordinates().back().y, 0.5f / 1024);
}

TEST_F(TScanDraw, TheBufferReachesTheTextureOnDraw)
{
    TScanGL scan;
    ASSERT_NE(scan.texture(), nullptr) << "made with the context";
    const OpenGL::Texture2D* texture = scan.texture();
    EXPECT_EQ(texture->width(), 1024);
    EXPECT_EQ(texture->height(), 1024);

    Field field = section(200, 8, [](int j) { return 0.1 * j; }, [](int i) { return 0.01 * i; },
                          [](int i, int j) { return (i * 8 + j) * 37 - 29000; });
    scan.setContrastRange(-0.5, 0.5);
    ASSERT_TRUE(scan.update(&field));
    TestSupport::Target target(renderer, 16, 16);
    ASSERT_TRUE(target.isReady());
    view(-0.7, 0.0, -1.99, 0.0);

    // First the update, then a new contrast: each reaches the same texture
    // at the next draw.
    for (int round = 0; round < 2; ++round) {
        if (round == 1)
            scan.setContrastRange(-0.2, 0.8);
        EXPECT_TRUE(scan.isChanged());
        scan.draw(&renderer);
        EXPECT_FALSE(scan.isChanged());
        EXPECT_EQ(scan.texture(), texture);
        const std::vector<unsigned char> uploaded = TestSupport::readTexture(texture->id(), 1024, 1024);
        for (int y = 824; y < 1024; ++y)
            for (int x = 0; x < 8; ++x)
                ASSERT_EQ(texel(uploaded, x, y), texel(scan.pixels(), x, y)) << round << ": " << x << "," << y;
    }
}

TEST_F(TScanDraw, ThePictureLiesOnTheSamplesPositions)
{
    // Three channels at uneven offsets 0, 0.1 and 0.4 m, each one grey all
    // down; four samples 0.1 m apart.
    const double lateral[] = {0.0, 0.1, 0.4};
    const int grey[] = {40, 140, 240};
    Field field = section(4, 3, [&](int j) { return lateral[j]; }, [](int i) { return 0.1 * i; },
                          [&](int, int j) { return valueOfGrey(grey[j]); });
    TScanGL scan;
    scan.setContrastRange(-0.5, 0.5);
    ASSERT_TRUE(scan.update(&field));

    // x from -0.45 to 0.05 on 100 pixels (200 per metre), y from -0.35 to 0.05 on 80.
    TestSupport::Target target(renderer, 100, 80);
    ASSERT_TRUE(target.isReady());
    target.clear(0, 0, 1, 1);
    view(-0.45, 0.05, -0.35, 0.05);
    scan.draw(&renderer);
    target.grab();

    const int y = 40;  // depth 0.15
    auto pixelOf = [](double wx) { return static_cast<int>(std::lround((wx + 0.45) * 200.0)); };
    // Each channel shows its own grey at its own place, unmixed.
    EXPECT_PRED3(TestSupport::near, target.at(pixelOf(-0.4), y), (TestSupport::Rgba{240, 240, 240, 255}), 3);
    EXPECT_PRED3(TestSupport::near, target.at(pixelOf(-0.1), y), (TestSupport::Rgba{140, 140, 140, 255}), 4);
    EXPECT_PRED3(TestSupport::near, target.at(pixelOf(0.0) - 1, y), (TestSupport::Rgba{40, 40, 40, 255}), 4);
    // Between two channels the picture blends them.
    EXPECT_PRED3(TestSupport::near, target.at(pixelOf(-0.25), y), (TestSupport::Rgba{190, 190, 190, 255}), 3);
    // Beside the section and below its last sample nothing is drawn.
    EXPECT_EQ(target.at(pixelOf(0.02), y), (TestSupport::Rgba{0, 0, 255, 255}));
    EXPECT_EQ(target.at(pixelOf(-0.2), 5), (TestSupport::Rgba{0, 0, 255, 255}));
}

TEST_F(TScanDraw, NothingIsDrawnWithoutTwoColumnsOfData)
{
    Field single = section(10, 1, [](int) { return 0.2; }, [](int i) { return 0.1 * i; }, [](int, int) { return 0; });
    Field two = section(10, 2, [](int j) { return 0.1 * j; }, [](int i) { return 0.1 * i; }, [](int, int) { return 0; });
    Field empty;

    TestSupport::Target target(renderer, 20, 20);
    ASSERT_TRUE(target.isReady());
    view(-1.0, 0.0, -1.0, 0.0);
    const struct {
        const char* name;
        std::vector<Field*> updates;
    } cases[] = {
        {"no data", {}},
        {"one column", {&single}},
        {"an empty grid after a section", {&two, &empty}},
        {"a null grid after a section", {&two, nullptr}},
    };
    for (const auto& c : cases) {
        TScanGL scan;
        for (Field* grid : c.updates)
            scan.update(grid);
        target.clear(0, 0, 1, 1);
        scan.draw(&renderer);
        target.grab();
        for (int y = 0; y < 20; y += 3)
            for (int x = 0; x < 20; x += 3)
                ASSERT_EQ(target.at(x, y), (TestSupport::Rgba{0, 0, 255, 255})) << c.name << " at " << x << "," << y;
    }
    // The single column still has its texture coordinate per element.
    TScanGL scan;
    scan.update(&single);
    EXPECT_EQ(scan.texCoordinates().size(), 10u);
}
