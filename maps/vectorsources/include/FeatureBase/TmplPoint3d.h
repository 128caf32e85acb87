#pragma once
// TmplPoint3d: the map stack's point of three coordinates. The raster
// library carries the same definition; where both are in reach its header
// is the one used, so that one definition exists.

#if __has_include(<MapImage/TmplPoint3d.h>)
#include <MapImage/TmplPoint3d.h>
#else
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
#endif
