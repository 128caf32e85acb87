// RGBA colour of four floats, each 0..1.
//
// Built from floats: Color(0.5f, 0.5f, 0.5f) or Color(1.0, 0.0, 0.0, 0.5).
// Built from bytes: Color::fromBytes(195, 205, 239) (each divided by 255).
// A call with four (or three) integers, Color(0, 0, 0, 77), does not compile:
// it is ambiguous between bytes and floats, so say which with fromBytes or
// float literals.
#pragma once

#include "Framework/FrameworkExport.h"

#include <type_traits>

namespace OpenGL {

class FRAMEWORK_EXPORT Color {
public:
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    // Opaque black.
    Color() = default;
    Color(float red, float green, float blue, float alpha = 1.0f) : r(red), g(green), b(blue), a(alpha) {}

    template <class R, class G, class B, class A,
              class = std::enable_if_t<std::is_integral<R>::value && std::is_integral<G>::value &&
                                       std::is_integral<B>::value && std::is_integral<A>::value>>
    Color(R, G, B, A) = delete;
    template <class R, class G, class B,
              class = std::enable_if_t<std::is_integral<R>::value && std::is_integral<G>::value &&
                                       std::is_integral<B>::value>>
    Color(R, G, B) = delete;

    // Bytes 0..255, divided by 255; values outside are clamped.
    static Color fromBytes(int red, int green, int blue, int alpha = 255);

    static Color black() { return Color(0.0f, 0.0f, 0.0f, 1.0f); }
    static Color white() { return Color(1.0f, 1.0f, 1.0f, 1.0f); }
    static Color red() { return Color(1.0f, 0.0f, 0.0f, 1.0f); }
    static Color green() { return Color(0.0f, 1.0f, 0.0f, 1.0f); }
    static Color blue() { return Color(0.0f, 0.0f, 1.0f, 1.0f); }
    static Color yellow() { return Color(1.0f, 1.0f, 0.0f, 1.0f); }

    // Moves red, green and blue towards white by the fraction f (clamped to
    // 0..1): c + (1 - c) * f. lighter(0.5) of pure green is (0.5, 1, 0.5).
    Color lighter(float f) const;
    // Moves red, green and blue towards black by the fraction f (clamped to
    // 0..1): c * (1 - f). darker(0.5) of pure blue is (0, 0, 0.5).
    Color darker(float f) const;
    // Makes the colour more transparent by the fraction f (clamped to 0..1):
    // alpha * (1 - f). transparent(0.5) of an opaque colour has alpha 0.5.
    Color transparent(float f) const;
    // Same colour with the alpha replaced.
    Color withAlpha(float alpha) const { return Color(r, g, b, alpha); }

    // Linear interpolation of all four components, t clamped to 0..1:
    // from + (to - from) * t.
    static Color blend(const Color& from, const Color& to, float t);

    // The four components in memory order r, g, b, a (for glColor4fv).
    const float* data() const { return &r; }

    bool operator==(const Color& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    bool operator!=(const Color& o) const { return !(*this == o); }
};

}  // namespace OpenGL
