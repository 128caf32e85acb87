#pragma once
// A rectangle of the raster library: two 32-bit header words, then the
// corners x0, y0, x1, y1.
//
// The first header word is the orientation flag: when it is set, y grows
// upward and the height is y0 - y1; otherwise the height is y1 - y0. The
// second word travels with the flag wherever a rectangle is copied. For
// pixel rectangles x1 and y1 are exclusive: width = x1 - x0.

#include <algorithm>
#include <cstdint>

template <class T>
struct TmplRect {
    std::int32_t yUp = 0;    // orientation flag
    std::int32_t extra = 0;  // second header word, copied with the flag
    T x0 = T();
    T y0 = T();
    T x1 = T();
    T y1 = T();

    TmplRect() = default;
    TmplRect(T ax0, T ay0, T ax1, T ay1) : x0(ax0), y0(ay0), x1(ax1), y1(ay1) {}

    T GetWidth() const { return x1 - x0; }
    T GetHeight() const { return yUp ? y0 - y1 : y1 - y0; }

    // The overlap, from the corners only: the larger lower corner and the
    // smaller upper corner. An empty overlap has all four corners 0; the
    // header words stay this rectangle's.
    TmplRect Intersect(const TmplRect& other) const
    {
        TmplRect r = *this;
        r.x0 = std::max(x0, other.x0);
        r.y0 = std::max(y0, other.y0);
        r.x1 = std::min(x1, other.x1);
        r.y1 = std::min(y1, other.y1);
        if (!(r.x0 < r.x1) || !(r.y0 < r.y1))
            r.x0 = r.y0 = r.x1 = r.y1 = T();
        return r;
    }

    bool IsEmpty() const { return !(x0 < x1) || !(y0 < y1); }

    bool operator==(const TmplRect& o) const
    {
        return yUp == o.yUp && extra == o.extra && x0 == o.x0 && y0 == o.y0 && x1 == o.x1 && y1 == o.y1;
    }
    bool operator!=(const TmplRect& o) const { return !(*this == o); }
};
