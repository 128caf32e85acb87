#pragma once
// TmplPoint3d: the map stack's point of three coordinates (x, y, z), beside
// GeoRect so that the vector sources and the raster images share one type.

template <class T>
struct TmplPoint3d {
    T x = T();
    T y = T();
    T z = T();

    TmplPoint3d() = default;
    TmplPoint3d(T px, T py, T pz = T()) : x(px), y(py), z(pz) {}

    bool operator==(const TmplPoint3d& o) const { return x == o.x && y == o.y && z == o.z; }
    bool operator!=(const TmplPoint3d& o) const { return !(*this == o); }
};
