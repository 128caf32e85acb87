#pragma once
// A point of three coordinates, in the unit of its user (metres here).

namespace DataManager {

template <class T>
struct Position {
    T x = T();
    T y = T();
    T z = T();

    Position() = default;
    Position(T px, T py, T pz) : x(px), y(py), z(pz) {}

    bool operator==(const Position& other) const
    {
        return x == other.x && y == other.y && z == other.z;
    }
    bool operator!=(const Position& other) const { return !(*this == other); }
};

}  // namespace DataManager
