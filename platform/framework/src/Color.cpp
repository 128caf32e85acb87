/*
 * Derives new colours from given ones; amounts are clamped to 0..1, and the source colours are not
 * changed.
 */
#include "Framework/OpenGL/Color.h"

#include <algorithm>

namespace OpenGL {

namespace {

float clamp01(float v)
{
    return std::min(1.0f, std::max(0.0f, v));
}

// Clamps before dividing: 300 gives 1.0 and -5 gives 0.0.
float byteToFloat(int v)
{
    return static_cast<float>(std::min(255, std::max(0, v))) / 255.0f;
}

}  // namespace

Color Color::fromBytes(int red, int green, int blue, int alpha)
{
    return Color(byteToFloat(red), byteToFloat(green), byteToFloat(blue), byteToFloat(alpha));
}

// Moves the channels a share of their way to white, so 0.2 at f = 0.5 becomes 0.6; alpha stays.
Color Color::lighter(float f) const
{
    const float t = clamp01(f);
    return Color(r + (1.0f - r) * t, g + (1.0f - g) * t, b + (1.0f - b) * t, a);
}

Color Color::darker(float f) const
{
    const float k = 1.0f - clamp01(f);
    return Color(r * k, g * k, b * k, a);
}

// Works relative to the present alpha: 0.8 at f = 0.25 becomes 0.6.
Color Color::transparent(float f) const
{
    return Color(r, g, b, a * (1.0f - clamp01(f)));
}

Color Color::blend(const Color& from, const Color& to, float t)
{
    const float u = clamp01(t);
    return Color(from.r + (to.r - from.r) * u, from.g + (to.g - from.g) * u, from.b + (to.b - from.b) * u,
                 from.a + (to.a - from.a) * u);
}

}  // namespace OpenGL
