// The seven palettes against a computation of their own: the control points
// written out again here and sampled in double precision.
#include <CoreRT/ColorMap.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <stdexcept>
#include <vector>

using CoreRT::ColorMap;

namespace {

// One control point: a position from 0 to 1, its colour, and whether the stretch up to the next
// point fades into that point's colour (blend) or holds this one unchanged.
struct Point {
    double position;
    bool blend;
    std::array<double, 4> rgba;
};

// The points must stand in ascending order of position, because expected() counts those below x
// and turns the count into an index. A number outside 0 to 6 gives an empty list.
std::vector<Point> pointsOf(int palette)
{
    // Mind the names: g is the middle grey, gr the green.
    const std::array<double, 4> k{0, 0, 0, 1}, w{1, 1, 1, 1}, g{0.5, 0.5, 0.5, 1}, r{1, 0, 0, 1}, gr{0, 1, 0, 1},
        b{0, 0, 1, 1}, y{1, 1, 0, 1};
    switch (palette) {
    case 0: return {{0, true, k}, {1, true, w}};
    case 1: return {{0, true, k}, {0.5, true, w}, {1, true, k}};
    case 2: return {{0, true, w}, {0.5, true, k}, {1, true, w}};
    case 3:
        return {{0, true, {0, 0, 0.375, 1}},         {0.1875, true, {40 / 255., 80 / 255., 240 / 255., 1}},
                {0.25, true, g},                     {0.5, true, w},
                {0.75, true, g},                     {0.8282, true, {240 / 255., 0, 240 / 255., 1}},
                {1, true, {130 / 255., 0, 130 / 255., 1}}};
    case 4: return {{0, true, b}, {0.5, true, w}, {1, true, r}};
    // The unblended blue holds from index 128 (0.502) to 131 (0.514); index 132 (0.5176) is the
    // first past 0.5156, so blue jumps to red with no mixture between.
    case 5: return {{0, true, w}, {0.5, false, b}, {0.5156, true, r}, {1, true, w}};
    case 6:
        // An unblended point ends a fade and holds its colour: the red pales until 0.4219, then
        // indices 108 to 111 keep (1, 0.72, 0.72) until green starts at 0.4375.
        return {{0, false, k},      {0.0468, false, k},
                {0.0625, true, r},  {0.4219, false, {1, 0.72, 0.72, 1}},
                {0.4375, false, gr}, {0.4844, false, gr},
                {0.5, false, y},    {0.5469, false, y},
                {0.5625, true, {0.72, 0.72, 1, 1}}, {0.9219, false, b},
                {0.9375, false, w}, {1, false, w}};
    }
    return {};
}

// Colour i: the segment starts at the last point lying below x (the first
// point when none does).
std::array<double, 4> expected(const std::vector<Point>& points, int i)
{
    const double x = static_cast<float>(i / 255.0);
    int below = 0;
    for (const Point& p : points)
        if (static_cast<float>(p.position) < x)
            ++below;
    // For i = 0 no point lies below x = 0, so the index is held at 0. For i = 255 the last point,
    // at 1, is not below x = 1, so the last segment is taken with t = 1.
    const size_t s = static_cast<size_t>(std::max(below - 1, 0));
    if (s + 1 >= points.size())
        return points.back().rgba;
    const Point& a = points[s];
    const Point& b = points[s + 1];
    if (!a.blend)
        return a.rgba;
    // The choice of segment already puts x between a and b, so the clamp only guards the ends. Two
    // points at one position would make the divisor zero.
    const double t = std::clamp((x - static_cast<float>(a.position)) /
                                    (static_cast<float>(b.position) - static_cast<float>(a.position)),
                                0.0, 1.0);
    std::array<double, 4> c;
    for (int n = 0; n < 4; ++n)
        c[n] = a.rgba[n] + (b.rgba[n] - a.rgba[n]) * t;
    return c;
}

}  // namespace

TEST(ColorMap, EveryPaletteMatchesItsControlPointsEntryByEntry)
{
    for (int palette = 0; palette <= 6; ++palette) {
        const ColorMap map = ColorMap::build(static_cast<ColorMap::ColorMapName>(palette));
        // Stops here on a wrong count, since reading an index past the table throws.
        ASSERT_EQ(map.colorCount(), 256) << "palette " << palette;
        EXPECT_EQ(map.name(), palette);
        const std::vector<Point> points = pointsOf(palette);
        for (int i = 0; i < 256; ++i) {
            const std::array<double, 4> want = expected(points, i);
            const OpenGL::Color got = map.color(i);
            EXPECT_NEAR(got.r, want[0], 1e-5) << "palette " << palette << " colour " << i;
            EXPECT_NEAR(got.g, want[1], 1e-5) << "palette " << palette << " colour " << i;
            EXPECT_NEAR(got.b, want[2], 1e-5) << "palette " << palette << " colour " << i;
            EXPECT_NEAR(got.a, want[3], 1e-5) << "palette " << palette << " colour " << i;
        }
    }
}

TEST(ColorMap, BandsAndStepsLandOnTheirIndices)
{
    const ColorMap grey = ColorMap::build(ColorMap::GrayScale);
    EXPECT_EQ(grey.color(0), OpenGL::Color(0.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(grey.color(255), OpenGL::Color(1.0f, 1.0f, 1.0f, 1.0f));
    EXPECT_NEAR(grey.color(128).r, 128.0 / 255.0, 1e-6);

    // Brightest just below and just above the middle.
    const ColorMap bwb = ColorMap::build(ColorMap::BWB);
    EXPECT_EQ(bwb.color(0).r, 0.0f);
    EXPECT_EQ(bwb.color(255).r, 0.0f);
    for (int i = 0; i < 256; ++i) {
        // No index falls on 0.5: 127 and 128 lie equally far from it, at about 0.498 and 0.502,
        // and both reach about 0.996. They are left out because neither has to be darker than the
        // other.
        if (i != 127 && i != 128) {
            EXPECT_LT(bwb.color(i).r, bwb.color(127).r) << i;
        }
    }

    // The hard step from blue to red just above 0.5156.
    const ColorMap phe = ColorMap::build(ColorMap::PHE);
    for (int i = 128; i <= 131; ++i)
        EXPECT_EQ(phe.color(i), OpenGL::Color(0.0f, 0.0f, 1.0f, 1.0f)) << i;
    // Red fades to white from 0.5156 to 1, so green equals the fraction covered: 0.00205 / 0.4844,
    // about 0.004 at index 132.
    const float t = (132.0f / 255.0f - 0.5156f) / (1.0f - 0.5156f);
    EXPECT_NEAR(phe.color(132).r, 1.0f, 1e-6);
    EXPECT_NEAR(phe.color(132).g, t, 1e-5);

    const ColorMap russian = ColorMap::build(ColorMap::Russian);
    for (int i = 0; i <= 15; ++i)
        EXPECT_EQ(russian.color(i), OpenGL::Color(0.0f, 0.0f, 0.0f, 1.0f)) << i;
    // Index 15 (0.0588) is still below the red point at 0.0625 and 16 (0.0627) just above it.
    // Green is already slightly over zero there because the red has begun to pale.
    EXPECT_GT(russian.color(16).r, 0.9f);
    EXPECT_GT(russian.color(16).g, 0.0f);
}

TEST(ColorMap, IndicesOutsideTheTableThrowAndUnknownNumbersGiveTheGreyScale)
{
    const ColorMap empty;
    EXPECT_EQ(empty.colorCount(), 0);
    EXPECT_THROW(empty.color(0), std::out_of_range);

    const ColorMap grey = ColorMap::build(ColorMap::GrayScale);
    for (int index : {-1, 256, 100000}) {
        // Caught by hand rather than with EXPECT_THROW so that the message can be compared too; a
        // missing throw is recorded and the loop goes on to the next index.
        try {
            grey.color(index);
            ADD_FAILURE() << index << " did not throw";
        } catch (const std::out_of_range& e) {
            EXPECT_STREQ(e.what(), "invalid vector<T> subscript");
        }
    }

    // The map must also report GrayScale as its name, not the number it was asked for.
    for (int number : {7, -1, 1000}) {
        const ColorMap fallback = ColorMap::build(static_cast<ColorMap::ColorMapName>(number));
        EXPECT_EQ(fallback.colorCount(), 256);
        EXPECT_EQ(fallback.name(), ColorMap::GrayScale);
        EXPECT_EQ(fallback.colors(), grey.colors());
    }
}
