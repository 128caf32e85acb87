// Axis-aligned box of double 3-vectors, shared by the drawing framework, the
// survey model, the display and the reports: a header-only value below both
// the framework and the core library (target GlmBox).
//
// Units are those of the points put in (metres, map units or pixels); the box
// never converts. The empty box (default construction) has the minimum corner
// (1, 1, 1) and the maximum corner (-1, -1, -1). A box counts as empty when any
// coordinate of either corner is NaN or infinite, or when the maximum lies
// below the minimum on all three axes at once; a box inverted on only one or
// two axes is not empty (it is what extending per axis can never produce, but
// a caller may build one from raw corners).
#pragma once

#include <glm/vec3.hpp>

#include <algorithm>
#include <cmath>

namespace glm {

class box3 {
public:
    dvec3 min{1.0, 1.0, 1.0};
    dvec3 max{-1.0, -1.0, -1.0};

    // The empty box.
    box3() = default;

    // The smallest box holding both points (minimum and maximum per axis).
    box3(const dvec3& a, const dvec3& b)
        : min(std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)),
          max(std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z))
    {
    }

    // Copies order the corners of a non-empty box per axis, so a box inverted
    // on one or two axes comes out ordered. An empty box is copied as it is:
    // ordering the empty corners would make a 2 x 2 x 2 box out of nothing.
    box3(const box3& other) { assign(other); }
    box3& operator=(const box3& other)
    {
        assign(other);
        return *this;
    }

    // The emptiness rule above. The tolerance is accepted for the callers'
    // sake and not used.
    bool isEmpty(double /*tolerance*/ = 1e-8) const
    {
        if (!finite(min) || !finite(max))
            return true;
        return max.x < min.x && max.y < min.y && max.z < min.z;
    }

    // An empty box becomes the point; otherwise each axis widens to hold it.
    // A point with a NaN or infinite coordinate changes nothing.
    void extend(const dvec3& p)
    {
        if (!finite(p))
            return;
        if (isEmpty()) {
            min = max = p;
            return;
        }
        min = dvec3(std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z));
        max = dvec3(std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z));
    }

    // An empty other box changes nothing; an empty own box takes the other's
    // corners; otherwise minimum and maximum widen per axis.
    void extend(const box3& other)
    {
        if (other.isEmpty())
            return;
        if (isEmpty()) {
            min = other.min;
            max = other.max;
            return;
        }
        min = dvec3(std::min(min.x, other.min.x), std::min(min.y, other.min.y), std::min(min.z, other.min.z));
        max = dvec3(std::max(max.x, other.max.x), std::max(max.y, other.max.y), std::max(max.z, other.max.z));
    }

    // Maximum minus minimum per axis; the zero vector for an empty box.
    dvec3 size() const { return isEmpty() ? dvec3(0.0) : max - min; }

    // The midpoint of the corners; the zero vector for an empty box.
    dvec3 center() const { return isEmpty() ? dvec3(0.0) : (min + max) * 0.5; }

    // Every coordinate becomes c + (coordinate - c) * f, c being the centre.
    // An empty box stays as it is (scaling its corners by 0 or a negative
    // factor would otherwise make a real box of it).
    box3 scaled(double f) const
    {
        box3 b(*this);
        b.scale(f);
        return b;
    }
    void scale(double f)
    {
        if (isEmpty())
            return;
        const dvec3 c = center();
        min = c + (min - c) * f;
        max = c + (max - c) * f;
    }

    // The point lies in the box, bounds included. Never true for an empty box.
    bool contains(const dvec3& p) const
    {
        if (isEmpty())
            return false;
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y && p.z >= min.z &&
               p.z <= max.z;
    }

    // The two boxes overlap on x and y (z is ignored, as for map extents),
    // allowing a gap of up to `tolerance`. Empty boxes overlap nothing.
    bool overlaps2D(const box3& other, double tolerance = 0.0) const
    {
        if (isEmpty() || other.isEmpty())
            return false;
        return min.x - tolerance <= other.max.x && max.x + tolerance >= other.min.x &&
               min.y - tolerance <= other.max.y && max.y + tolerance >= other.min.y;
    }

    bool operator==(const box3& o) const { return min == o.min && max == o.max; }
    bool operator!=(const box3& o) const { return !(*this == o); }

private:
    void assign(const box3& other)
    {
        if (other.isEmpty()) {
            min = other.min;
            max = other.max;
        } else {
            const dvec3 a = other.min;
            const dvec3 b = other.max;
            min = dvec3(std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z));
            max = dvec3(std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z));
        }
    }

    static bool finite(const dvec3& v)
    {
        return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
    }
};

// Whether the segment from a to b meets the box (touching counts). A segment
// with an end inside the box meets it; an empty box meets nothing. Slab test
// per axis, so degenerate segments (a == b) reduce to a containment test.
inline bool lineBoxIntersection(const dvec3& a, const dvec3& b, const box3& box)
{
    if (box.isEmpty())
        return false;
    double t0 = 0.0;
    double t1 = 1.0;
    const dvec3 d = b - a;
    for (int axis = 0; axis < 3; ++axis) {
        const double lo = box.min[axis];
        const double hi = box.max[axis];
        if (d[axis] == 0.0) {
            if (a[axis] < lo || a[axis] > hi)
                return false;
            continue;
        }
        double ta = (lo - a[axis]) / d[axis];
        double tb = (hi - a[axis]) / d[axis];
        if (ta > tb)
            std::swap(ta, tb);
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
        if (t0 > t1)
            return false;
    }
    return true;
}

}  // namespace glm
