/*
 * Turns a few control points into a palette of Size evenly spaced colours. A named map gets its
 * points from a fixed table and passes them to the general build, which finds the segment around
 * each sample and either blends or holds its starting colour. Colours are then read by index.
 */
#include <CoreRT/ColorMap.h>

#include <stdexcept>

namespace CoreRT {

namespace {

using OpenGL::Color;

float byte(int value) { return static_cast<float>(value) / 255.0f; }

// Positions rise from 0 to 1, and build relies on that order. The last value of an entry says
// whether its colour blends towards the next point (true) or is held until there (false).
std::vector<ColorMap::ColorEntry> controlPoints(ColorMap::ColorMapName name)
{
    typedef ColorMap::ColorEntry E;
    const Color black(0.0f, 0.0f, 0.0f, 1.0f);
    const Color white(1.0f, 1.0f, 1.0f, 1.0f);
    const Color grey(0.5f, 0.5f, 0.5f, 1.0f);
    const Color red(1.0f, 0.0f, 0.0f, 1.0f);
    const Color green(0.0f, 1.0f, 0.0f, 1.0f);
    const Color blue(0.0f, 0.0f, 1.0f, 1.0f);
    const Color yellow(1.0f, 1.0f, 0.0f, 1.0f);
    switch (name) {
    case ColorMap::GrayScale:
        return {E(0.0f, black, true), E(1.0f, white, true)};
    case ColorMap::BWB:
        return {E(0.0f, black, true), E(0.5f, white, true), E(1.0f, black, true)};
    case ColorMap::WBW:
        return {E(0.0f, white, true), E(0.5f, black, true), E(1.0f, white, true)};
    case ColorMap::BGP:
        return {E(0.0f, blue.darker(0.625f), true),
                E(0.1875f, Color(byte(40), byte(80), byte(240), 1.0f), true),
                E(0.25f, grey, true),
                E(0.5f, white, true),
                E(0.75f, grey, true),
                E(0.8282f, Color(byte(240), 0.0f, byte(240), 1.0f), true),
                E(1.0f, Color(byte(130), 0.0f, byte(130), 1.0f), true)};
    case ColorMap::ZCE:
        return {E(0.0f, blue, true), E(0.5f, white, true), E(1.0f, red, true)};
    case ColorMap::PHE:
        // Blue is held from 0.5 to 0.5156, so the change to red is a sharp step rather than a
        // purple blend.
        return {E(0.0f, white, true), E(0.5f, blue, false), E(0.5156f, red, true), E(1.0f, white, true)};
    case ColorMap::Russian:
        return {E(0.0f, black, false),         E(0.0468f, black, false),
                E(0.0625f, red, true),         E(0.4219f, red.lighter(0.72f), false),
                E(0.4375f, green, false),      E(0.4844f, green, false),
                E(0.5f, yellow, false),        E(0.5469f, yellow, false),
                E(0.5625f, blue.lighter(0.72f), true), E(0.9219f, blue, false),
                E(0.9375f, white, false),      E(1.0f, white, false)};
    }
    return {};
}

}  // namespace

ColorMap ColorMap::build(ColorMapName name)
{
    std::vector<ColorEntry> points = controlPoints(name);
    if (points.empty()) {
        // A number the program does not know (a damaged setting): the grey
        // scale rather than a palette without colours.
        name = GrayScale;
        points = controlPoints(name);
    }
    ColorMap map = build(points);
    // The general build knows only points, so the name is stored here; after the fallback it is
    // GrayScale, not the number requested.
    map._name = name;
    return map;
}

ColorMap ColorMap::build(const std::vector<ColorEntry>& points)
{
    ColorMap map;
    if (points.empty())
        return map;
    const size_t n = points.size();
    map._colors.reserve(Size);
    for (int i = 0; i < Size; ++i) {
        // Dividing by Size - 1 makes the first sample exactly 0 and the last exactly 1.
        const float x = static_cast<float>(static_cast<double>(i) / (Size - 1));
        size_t k = n;
        for (size_t p = 0; p < n; ++p) {
            if (!(points[p].position < x)) {
                k = p;
                break;
            }
        }
        // k is the first point at or after x, so the segment starts one before it; at x = 0, k is
        // 0 and the first segment is used. In BWB, x = 0.6 gives k = 2 and b = 1, hence t = 0.1 /
        // 0.5 = 0.2 from white to black.
        const size_t b = (k < n && k > 1) ? k - 1 : 0;
        if (b + 1 < n) {
            const ColorEntry& from = points[b];
            const ColorEntry& to = points[b + 1];
            if (from.blend) {
                const float span = to.position - from.position;
                // Two points at the same position would divide by zero; the first one's colour is
                // taken instead.
                const float t = span != 0.0f ? (x - from.position) / span : 0.0f;
                map._colors.push_back(Color::blend(from.color, to.color, t));
            } else {
                map._colors.push_back(from.color);
            }
        } else {
            // Reached only with a single control point, which fills the palette with its colour.
            map._colors.push_back(points.back().color);
        }
    }
    return map;
}

OpenGL::Color ColorMap::color(int index) const
{
    if (index < 0 || index >= colorCount())
        throw std::out_of_range("invalid vector<T> subscript");
    return _colors[static_cast<size_t>(index)];
}

}  // namespace CoreRT
