#pragma once
// TmplPoint: the map stack's point of two coordinates, x then y. Here
// beside TmplPoint3d so that the vector sources and the raster libraries
// share one type; the raster library's tile positions are TmplPoint<long>
// (column, row).

template <class T>
struct TmplPoint {
    T x = T();
    T y = T();

    TmplPoint() = default;
    TmplPoint(T px, T py) : x(px), y(py) {}

    bool operator==(const TmplPoint& other) const { return x == other.x && y == other.y; }
    bool operator!=(const TmplPoint& other) const { return !(*this == other); }
};
