#pragma once
// A point of the raster library: x then y. Tile positions are
// TmplPoint<long> (column, row).

template <class T>
struct TmplPoint {
    T x = T();
    T y = T();

    TmplPoint() = default;
    TmplPoint(T px, T py) : x(px), y(py) {}

    bool operator==(const TmplPoint& other) const { return x == other.x && y == other.y; }
    bool operator!=(const TmplPoint& other) const { return !(*this == other); }
};
