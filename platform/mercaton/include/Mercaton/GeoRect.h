#pragma once
// GeoRect: a map rectangle in the units of a projection, laid out like the
// raster library's TmplRect<double>: an orientation flag, a second word
// carried along, then minimum x, first y, maximum x, second y. The map stack
// builds it with the flag 0, so y0 is the smaller y (y grows northwards).

#include <algorithm>
#include <cstdint>

struct GeoRect {
    std::int32_t yUp = 0;
    std::int32_t extra = 0;
    double x0 = 0;
    double y0 = 0;
    double x1 = 0;
    double y1 = 0;

    GeoRect() = default;
    GeoRect(double ax0, double ay0, double ax1, double ay1) : x0(ax0), y0(ay0), x1(ax1), y1(ay1) {}

    double GetWidth() const { return x1 - x0; }
    double GetHeight() const { return yUp ? y0 - y1 : y1 - y0; }

    // In place: the larger minima and the smaller maxima. An empty result
    // (minimum above maximum; equal bounds are not empty) becomes all 0 and
    // answers false.
    bool Intersect(const GeoRect& other)
    {
        x0 = std::max(x0, other.x0);
        y0 = std::max(y0, other.y0);
        x1 = std::min(x1, other.x1);
        y1 = std::min(y1, other.y1);
        if (x0 > x1 || y0 > y1) {
            x0 = y0 = x1 = y1 = 0;
            return false;
        }
        return true;
    }

    bool operator==(const GeoRect& o) const
    {
        return yUp == o.yUp && extra == o.extra && x0 == o.x0 && y0 == o.y0 && x1 == o.x1 && y1 == o.y1;
    }
    bool operator!=(const GeoRect& o) const { return !(*this == o); }
};
