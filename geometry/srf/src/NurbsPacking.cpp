// Packing the NURBS arrays into an 'N' record's float values and unpacking a
// record read from a file. The file's sizes are untrusted: a record whose
// sizes are negative, not numbers, or need more values than it holds is
// malformed and leaves the arrays as they were.
#include "FileContext.h"

#include <cmath>
#include <utility>

namespace FacetFile {

namespace {

// A size read from a float cell, truncated towards zero; false when it is not
// a 32-bit integer.
bool sizeFrom(float value, std::int32_t& out)
{
    if (!std::isfinite(value) || value <= -2147483649.0f || value >= 2147483648.0f)
        return false;
    out = static_cast<std::int32_t>(value);
    return true;
}

// Takes `count` cells from `cursor`, if the record still holds them.
bool take(const Record& r, std::size_t& cursor, std::size_t count, std::size_t& first)
{
    if (count > r.size() - cursor)
        return false;
    first = cursor;
    cursor += count;
    return true;
}

}  // namespace

bool unpackNurbs(SRF_File& f)
{
    const Record& r = f.record;
    const std::size_t n = r.size();
    if (n < 7 || !(r.real(0) == static_cast<float>(n - 1)))
        return false;
    std::int32_t size[6];
    for (int i = 0; i < 6; ++i)
        if (!sizeFrom(r.real(1 + i), size[i]))
            return false;
    NurbsArrays a;
    a.nu = size[0];
    a.nv = size[1];
    a.cu = size[2];
    a.cv = size[3];
    a.nb = size[4];
    a.holeOrigin = size[5];
    if (a.nu < 0 || a.nv < 0 || a.cu < 0 || a.cv < 0 || a.nb < 0)
        return false;
    std::size_t cursor = 7, at = 0;
    if (!take(r, cursor, std::size_t(a.nu), at))
        return false;
    a.uKnots.resize(std::size_t(a.nu));
    copyOut(r, at, a.uKnots.size(), a.uKnots.data());
    if (!take(r, cursor, std::size_t(a.nv), at))
        return false;
    a.vKnots.resize(std::size_t(a.nv));
    copyOut(r, at, a.vKnots.size(), a.vKnots.data());
    const std::size_t grid = std::size_t(a.cu) * std::size_t(a.cv);  // below 2^62
    if (grid > (n - cursor) / 4 || !take(r, cursor, 4 * grid, at))
        return false;
    a.points.resize(3 * grid);
    a.weights.resize(grid);
    for (std::size_t p = 0; p < grid; ++p) {
        a.points[3 * p] = r.real(at + 4 * p);
        a.points[3 * p + 1] = r.real(at + 4 * p + 1);
        a.points[3 * p + 2] = r.real(at + 4 * p + 2);
        a.weights[p] = r.real(at + 4 * p + 3);
    }
    if (!take(r, cursor, std::size_t(a.nb), at))
        return false;
    a.dimensions.resize(std::size_t(a.nb));
    std::int64_t points = 0;
    for (std::size_t b = 0; b < a.dimensions.size(); ++b) {
        if (!sizeFrom(r.real(at + b), a.dimensions[b]) || a.dimensions[b] < 0)
            return false;
        points += a.dimensions[b];
    }
    if (points > std::int64_t(INT32_MAX) || std::size_t(points) > (n - cursor) / 2 ||
        !take(r, cursor, 2 * std::size_t(points), at))
        return false;
    a.np = static_cast<std::int32_t>(points);
    a.boundaryPoints.resize(2 * std::size_t(points));
    copyOut(r, at, a.boundaryPoints.size(), a.boundaryPoints.data());
    f.nurbs = std::move(a);
    return true;
}

bool packNurbs(SRF_File& f)
{
    const NurbsArrays& a = f.nurbs;
    const std::size_t grid = std::size_t(a.cu) * std::size_t(a.cv);
    const std::size_t follow = 6 + std::size_t(a.nu) + std::size_t(a.nv) + 4 * grid + std::size_t(a.nb) +
                               2 * std::size_t(a.np);
    Record& r = f.record;
    if (follow + 1 > kMaxValues || !r.resize(follow + 1))
        return false;
    std::size_t at = 0;
    r.setReal(at++, static_cast<float>(follow));
    for (const std::int32_t size : {a.nu, a.nv, a.cu, a.cv, a.nb, a.holeOrigin})
        r.setReal(at++, static_cast<float>(size));
    // The arrays are kept at their sizes; pad with zero should one fall short.
    auto put = [&](const auto& array, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i)
            r.setReal(at++, i < array.size() ? static_cast<float>(array[i]) : 0.0f);
    };
    put(a.uKnots, std::size_t(a.nu));
    put(a.vKnots, std::size_t(a.nv));
    for (std::size_t p = 0; p < grid; ++p) {
        for (std::size_t c = 0; c < 3; ++c)
            r.setReal(at++, 3 * p + c < a.points.size() ? static_cast<float>(a.points[3 * p + c]) : 0.0f);
        r.setReal(at++, p < a.weights.size() ? a.weights[p] : 0.0f);
    }
    put(a.dimensions, std::size_t(a.nb));
    put(a.boundaryPoints, 2 * std::size_t(a.np));
    return true;
}

}  // namespace FacetFile
