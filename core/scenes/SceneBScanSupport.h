#pragma once
// Small helpers shared by the B-scan scene's sources: pixel boxes, the
// centimetre rounding and whole-pixel results.

#include <CoreRT/RoundToInt.h>

#include <GlmBox/box3.h>

#include <glm/vec2.hpp>

#include <cmath>

namespace CoreRT {
namespace bscan {

// A box of pixels from its corners as given (left, bottom, right, top),
// z = 0; not reordered, so a strip squeezed to nothing stays so.
inline glm::box3 pixelBox(double left, double bottom, double right, double top)
{
    glm::box3 box;
    box.min = glm::dvec3(left, bottom, 0.0);
    box.max = glm::dvec3(right, top, 0.0);
    return box;
}

inline double boxWidth(const glm::box3& box) { return box.isEmpty() ? 0.0 : box.max.x - box.min.x; }
inline double boxHeight(const glm::box3& box) { return box.isEmpty() ? 0.0 : box.max.y - box.min.y; }

// Bounds included; never for an empty box.
inline bool contains(const glm::box3& box, const glm::dvec2& p) { return box.contains(glm::dvec3(p, 0.0)); }

// Metres rounded to centimetres, halves away from zero.
inline double roundCentimetres(double metres) { return roundToInt(metres * 100.0) / 100.0; }
// The same for an engine position: the product taken in single precision.
inline double roundCentimetres(float metres) { return roundToInt(static_cast<float>(metres * 100.0f)) / 100.0; }

// A pixel count rounded half away from zero; far-off values (and NaN, which
// gives 0) are held within what an int holds.
inline int toPixel(double value)
{
    if (!(value == value))
        return 0;
    const double limit = 1e9;
    const double r = roundToInt(value);
    return static_cast<int>(r > limit ? limit : (r < -limit ? -limit : r));
}

}  // namespace bscan
}  // namespace CoreRT
