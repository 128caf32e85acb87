// The scan base and the B-scan renderer's pixel buffer (no OpenGL needed:
// the buffer is built on update, the texture only on draw).
#include <CoreRT/BScanGL.h>
#include <CoreRT/RoundToInt.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

using CoreRT::BScanGL;
using Field = CoreRT::Scan::Field;

namespace {

// P samples x Q sweeps; sample i of sweep j has the value value(i, j).
template <class F>
Field grid(int P, int Q, F value)
{
    Field field(P, Q);
    for (int j = 0; j < Q; ++j)
        for (int i = 0; i < P; ++i) {
            field.cell(i, j).position = DataManager::Position<double>(j * 0.1, 0.0, i * 0.01);
            field.cell(i, j).value = static_cast<short>(value(i, j));
        }
    return field;
}

// The grey-scale index of a sample: amplitude in single precision, clamped,
// scaled into 0..255 and truncated.
int greyIndex(int v, double minimum, double maximum)
{
    double a = static_cast<float>(v) * static_cast<float>(1.5259021893143654e-05);
    a = std::min(a, maximum);
    a = std::max(a, minimum);
    const float r = minimum >= maximum ? 1e-6f : static_cast<float>(std::fabs(maximum - minimum));
    return static_cast<int>((a - minimum) * (1.0f / r) * 255.0);
}

// Byte of grey-scale colour i.
int greyByte(int i) { return static_cast<int>(static_cast<float>(i / 255.0) * 255.0f); }

std::array<int, 4> texel(const BScanGL& scan, int x, int y)
{
    const unsigned char* p = scan.pixels().data() + (static_cast<size_t>(y) * scan.textureWidth() + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

}  // namespace

TEST(RoundToInt, HalvesGoAwayFromZero)
{
    const struct {
        double in, out;
    } table[] = {{2.5, 3}, {-2.5, -3}, {1.49, 1}, {-1.5, -2}, {0.0, 0}, {123.6, 124}, {-123.4, -123}};
    for (const auto& row : table)
        EXPECT_EQ(CoreRT::roundToInt(row.in), row.out) << row.in;
}

TEST(Scan, ContrastSweepSizeAndDataState)
{
    BScanGL scan;
    EXPECT_TRUE(scan.isEmpty());
    EXPECT_EQ(scan.minContrast(), -10.0f);
    EXPECT_EQ(scan.maxContrast(), 10.0f);
    EXPECT_TRUE(scan.getBoundingBox().isEmpty());

    scan.setContrast(0.5f);
    EXPECT_EQ(scan.minContrast(), -5.0f);
    EXPECT_EQ(scan.maxContrast(), 5.0f);

    for (auto row : {std::make_pair(1.236, 1.24), std::make_pair(-1.234, -1.23), std::make_pair(0.125, 0.13)}) {
        scan.setSweepSize(2.0, row.first);
        EXPECT_DOUBLE_EQ(scan.sweepZSize(), row.second) << row.first;
    }
    EXPECT_EQ(scan.sweepXSize(), 2.0);

    Field empty;
    EXPECT_FALSE(scan.update(nullptr));
    EXPECT_FALSE(scan.update(&empty));
    EXPECT_EQ(scan.data(), &empty);
    EXPECT_TRUE(scan.isEmpty());

    double a = 1, b = 2, c = 3;
    EXPECT_FALSE(scan.convertWorldToTLCoord(1, 2, a, b, c));
    EXPECT_EQ(a, 1);
}

TEST(BScanGL, BufferHoldsThePaletteColourOfEverySampleFirstSampleOnTop)
{
    // 3 samples x 5 sweeps: texture 8 x 4, the picture in the top 3 rows.
    const int values[3][5] = {{-32768, -16384, 0, 16384, 32767}, {100, 200, 300, -300, -200}, {5000, -5000, 7, 8, 9}};
    Field field = grid(3, 5, [&](int i, int j) { return values[i][j]; });
    BScanGL scan;
    scan.setContrastRange(-0.25, 0.5);
    ASSERT_TRUE(scan.update(&field));
    ASSERT_EQ(scan.textureWidth(), 8);
    ASSERT_EQ(scan.textureHeight(), 4);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 5; ++j) {
            const int g = greyByte(greyIndex(values[i][j], -0.25, 0.5));
            EXPECT_EQ(texel(scan, j, 3 - i), (std::array<int, 4>{g, g, g, 255})) << i << "," << j;
        }
    // What the data does not cover stays zero.
    for (int x = 0; x < 8; ++x)
        EXPECT_EQ(texel(scan, x, 0), (std::array<int, 4>{0, 0, 0, 0})) << x;
    for (int y = 1; y < 4; ++y)
        for (int x = 5; x < 8; ++x)
            EXPECT_EQ(texel(scan, x, y)[3], 0) << x << "," << y;

    // Another palette re-renders at once.
    scan.setColorMap(CoreRT::ColorMap::build(CoreRT::ColorMap::ZCE));
    const OpenGL::Color colour = CoreRT::ColorMap::build(CoreRT::ColorMap::ZCE).color(greyIndex(0, -0.25, 0.5));
    EXPECT_EQ(texel(scan, 2, 3)[2], static_cast<int>(colour.b * 255.0f));
    EXPECT_EQ(texel(scan, 2, 3)[0], static_cast<int>(colour.r * 255.0f));
}

TEST(BScanGL, ContrastEdges)
{
    Field field = grid(1, 1, [](int, int) { return 32767; });
    BScanGL scan;
    ASSERT_TRUE(scan.update(&field));
    // 0.499992 in (-10, 10): index 133.
    EXPECT_EQ(texel(scan, 0, 0)[0], greyByte(133));
    EXPECT_EQ(greyIndex(32767, -10, 10), 133);

    // An empty or inverted range maps everything to index 0.
    for (auto range : {std::make_pair(2.0, 2.0), std::make_pair(5.0, -5.0)}) {
        scan.setContrastRange(range.first, range.second);
        EXPECT_EQ(texel(scan, 0, 0), (std::array<int, 4>{0, 0, 0, 255})) << range.first;
    }
}

// One step of the colours in sample units (257 r, r the contrast width:
// the index is (v / 65535 - minimum) / r x 255): values that far apart keep
// their colour or take the next one; an empty range still gives 1.
TEST(BScanGL, AColourStepSpansTheValuesOfOneIndex)
{
    const struct {
        double minimum, maximum;
        int step;
    } table[] = {{-0.25, 0.5, 192}, {-0.01, 0.01, 5}, {-10.0, 10.0, -1}, {2.0, 2.0, 1}};
    for (const auto& row : table) {
        BScanGL scan;
        scan.setContrastRange(row.minimum, row.maximum);
        const int step = scan.colourStep();
        if (row.step > 0)
            EXPECT_EQ(step, row.step) << row.minimum << ", " << row.maximum;
        for (int v = -32768; v + step <= 32767; v += 7)
            EXPECT_LE(greyIndex(v + step, row.minimum, row.maximum) - greyIndex(v, row.minimum, row.maximum), 1)
                << v << " in " << row.minimum << ", " << row.maximum;
    }
}

TEST(BScanGL, TextureSizeFollowsTheSubsampledPage)
{
    const struct {
        int P, Q, subsampling, width, height, lastColumn;
    } table[] = {
        {512, 1000, 1, 1024, 512, 999},
        // Sweeps 0, 3, ..., 999: 334 columns in a texture 512 wide.
        {512, 1000, 3, 512, 256, 333},
        {5, 3, 0, 4, 8, 2},  // a factor below 1 counts as 1
    };
    for (const auto& row : table) {
        Field field = grid(row.P, row.Q, [](int, int) { return 1000; });
        BScanGL scan;
        scan.setSubsampling(row.subsampling);
        ASSERT_TRUE(scan.update(&field));
        EXPECT_EQ(scan.textureWidth(), row.width) << row.Q << "/" << row.subsampling;
        EXPECT_EQ(scan.textureHeight(), row.height) << row.Q << "/" << row.subsampling;
        const int top = scan.textureHeight() - 1;
        EXPECT_EQ(texel(scan, row.lastColumn, top)[3], 255) << row.Q;
        if (row.lastColumn + 1 < scan.textureWidth()) {
            EXPECT_EQ(texel(scan, row.lastColumn + 1, top)[3], 0) << row.Q;
        }
    }
}

TEST(BScanGL, APageWiderThanTheTextureLimitIsThinnedAlongTheTrackOnly)
{
    const int limit = BScanGL::maxTextureSize();
    const int Q = limit * 6 + limit / 2;  // 6 would leave more than the limit, 7 fits
    Field field = grid(4, Q, [](int, int j) { return (j % 2 == 0) ? 20000 : -20000; });
    BScanGL scan;
    ASSERT_TRUE(scan.update(&field));
    EXPECT_EQ(scan.textureWidth(), limit);
    EXPECT_EQ(scan.textureHeight(), 4);
    EXPECT_EQ(scan.rowStep(), 1);
    EXPECT_EQ(scan.columnStep(), 7);
    EXPECT_EQ(scan.pixels().size(), static_cast<size_t>(scan.textureWidth()) * 4 * 4);
    // Column m shows sweep 7m: odd sweeps are low, even ones high.
    const int low = greyByte(greyIndex(-20000, -10, 10));
    const int high = greyByte(greyIndex(20000, -10, 10));
    EXPECT_EQ(texel(scan, 1, 3)[0], low);
    EXPECT_EQ(texel(scan, 2, 3)[0], high);
    EXPECT_EQ(texel(scan, 3, 3)[0], low);
}

TEST(BScanGL, AnEmptyPageKeepsThePreviousPicture)
{
    Field field = grid(2, 2, [](int, int) { return 20000; });
    BScanGL scan;
    ASSERT_TRUE(scan.update(&field));
    const std::vector<unsigned char> before = scan.pixels();
    Field empty;
    EXPECT_FALSE(scan.update(&empty));
    EXPECT_TRUE(scan.isEmpty());
    EXPECT_EQ(scan.pixels(), before);
}

// A page announced as moved on keeps the columns it still shows and colours
// only the new ones: the same buffer as a page coloured whole. A palette or
// contrast change in between, or a page of another size, colours it whole.
TEST(BScanGL, APageMovedOnGivesTheBufferOfAWholeColouring)
{
    auto value = [](int i, int j) { return ((i * 131 + j * 977) % 60001) - 30000; };
    const int P = 40, Q = 100;
    // Sweep j of the survey; a page is Q sweeps from `first`.
    auto page = [&](int first) { return grid(P, Q, [&](int i, int j) { return value(i, first + j); }); };
    const struct {
        int shift;
        bool contrastChanged;
    } table[] = {{7, false}, {1, false}, {99, false}, {7, true}, {100, false}};
    for (const auto& row : table) {
        Field before = page(0);
        Field after = page(row.shift);
        BScanGL moving;
        moving.update(&before);
        if (row.contrastChanged)
            moving.setContrastRange(-0.25, 0.25);
        moving.setPageShift(row.shift);
        moving.update(&after);

        BScanGL whole;
        if (row.contrastChanged)
            whole.setContrastRange(-0.25, 0.25);
        whole.update(&after);
        EXPECT_EQ(moving.pixels(), whole.pixels()) << "shift " << row.shift;
    }
}
