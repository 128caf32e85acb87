#pragma once
// The palette through which radar amplitudes become colours: exactly Size
// (256) colours sampled from a short list of control points, and the number
// of the palette they were built from.
//
// The seven built-in palettes, by number (the settings dialog's labels):
//   0 "GrayScale", 1 "B-W-B", 2 "W-B-W", 3 "BGP", 4 "ZCE", 5 "PHE",
//   6 "Russian".
// Colour i is sampled at x = i / 255: the segment is the one that ends at
// the first control point at or above x; a point with the blend flag is
// interpolated towards the next point, one without holds its colour up to
// it. A number outside 0..6 builds the grey-scale palette (and names it 0),
// so every built map has 256 colours.
//
// A plain value; a default-constructed map has no colours (name 0).

#include <CoreRT/CoreExport.h>

#include <Framework/OpenGL/Color.h>

#include <vector>

namespace CoreRT {

class CORE_EXPORT ColorMap {
public:
    static constexpr int Size = 256;

    enum ColorMapName : int { GrayScale = 0, BWB = 1, WBW = 2, BGP = 3, ZCE = 4, PHE = 5, Russian = 6 };

    // A control point: position 0..1, colour, and whether the colour blends
    // towards the next point.
    struct CORE_EXPORT ColorEntry {
        ColorEntry(float position, const OpenGL::Color& color, bool blend)
            : position(position), blend(blend), color(color)
        {
        }
        float position;
        bool blend;
        OpenGL::Color color;
    };

    ColorMap() = default;

    // The palette of that number (see above).
    static ColorMap build(ColorMapName name);

    // The colour at index 0..colorCount() - 1; std::out_of_range
    // ("invalid vector<T> subscript") for any other index.
    OpenGL::Color color(int index) const;
    int colorCount() const { return static_cast<int>(_colors.size()); }
    std::vector<OpenGL::Color> colors() const { return _colors; }
    ColorMapName name() const { return _name; }

private:
    static ColorMap build(const std::vector<ColorEntry>& points);

    std::vector<OpenGL::Color> _colors;
    ColorMapName _name = GrayScale;
};

}  // namespace CoreRT
