/*
 * Pins at compile time which argument lists may build a colour, and at run time compares byte
 * conversion, lightening, darkening, transparency and blending with hand-worked channel values.
 */
#include "Framework/OpenGL/Color.h"

#include <gtest/gtest.h>

#include <type_traits>

using OpenGL::Color;

// Four or three integers are ambiguous between bytes and floats.
static_assert(!std::is_constructible<Color, int, int, int, int>::value, "integers must not build a colour");
static_assert(!std::is_constructible<Color, int, int, int>::value, "integers must not build a colour");
static_assert(std::is_constructible<Color, double, double, double, int>::value, "mixed numbers are floats");

namespace {

// The tolerance absorbs float rounding in the divisions and products.
void expectColor(const Color& c, float r, float g, float b, float a)
{
    EXPECT_NEAR(c.r, r, 1e-6f);
    EXPECT_NEAR(c.g, g, 1e-6f);
    EXPECT_NEAR(c.b, b, 1e-6f);
    EXPECT_NEAR(c.a, a, 1e-6f);
}

}  // namespace

TEST(Color, BytesAreDividedBy255AndClamped)
{
    expectColor(Color::fromBytes(195, 205, 239), 195 / 255.f, 205 / 255.f, 239 / 255.f, 1.f);
    expectColor(Color::fromBytes(0, 0, 0, 77), 0, 0, 0, 77 / 255.f);
    expectColor(Color::fromBytes(-4, 300, 255, 0), 0, 1, 1, 0);
}

TEST(Color, LighterDarkerTransparentAndBlend)
{
    // Lightening moves each channel towards 1: 0 + (1 - 0) * 0.5 = 0.5, and a full channel stays
    // put.
    expectColor(Color::green().lighter(0.5f), 0.5f, 1.f, 0.5f, 1.f);
    expectColor(Color::blue().darker(0.5f), 0.f, 0.f, 0.5f, 1.f);
    // Darkening multiplies each colour channel by one minus the factor: 0.4 * 0.375 = 0.15, with
    // alpha kept at 1.
    expectColor(Color(0.4f, 0.2f, 1.f).darker(0.625f), 0.15f, 0.075f, 0.375f, 1.f);
    expectColor(Color::white().transparent(0.5f), 1, 1, 1, 0.5f);
    // Factors outside 0..1 are clamped, so colours stay in range.
    expectColor(Color::red().lighter(2.f), 1, 1, 1, 1);
    expectColor(Color::red().darker(-1.f), 1, 0, 0, 1);

    const Color a(0.f, 0.f, 0.f, 1.f), b(1.f, 0.5f, 0.f, 0.f);
    // Alpha is blended like the colours: 1 + (0 - 1) * 0.25 = 0.75.
    expectColor(Color::blend(a, b, 0.25f), 0.25f, 0.125f, 0.f, 0.75f);
    expectColor(Color::blend(a, b, 1.5f), 1.f, 0.5f, 0.f, 0.f);
}
