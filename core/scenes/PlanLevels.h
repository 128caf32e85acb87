#pragma once
// Levels of detail of a plan-view mesh: columns of P points (column by
// column), of which level L draws every 2^L-th. Shared by the live slice's
// renderer and the swaths of finished passes.

#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace CoreRT {
namespace plan {

// The coarsest level: every 4096th column (a survey seen whole, a thousand
// sweeps a pixel).
constexpr int kPlanCoarsestLevel = 12;

// The columns between the points where the levels are measured.
constexpr size_t kPlanTrackStep = 16;

// The level for the columns [first, last]: the largest L with at least one
// column of 2^L a pixel along the track (measured on the middle channel
// every 16 columns); 0 where a point lies behind the eye.
template <class Point>
int planLevelOf(const glm::dmat4& clip, const glm::ivec4& viewport, const Point& point, size_t channels, size_t first,
                size_t last)
{
    if (last <= first)
        return 0;
    const size_t middle = channels / 2;
    double length = 0.0;
    glm::dvec2 previous(0.0);
    for (size_t c = first;; c = std::min(last, c + kPlanTrackStep)) {
        const glm::dvec4 p = clip * glm::dvec4(point(c, middle), 1.0);
        if (!(p.w > 1e-12))
            return 0;
        const glm::dvec2 pixel(0.5 * p.x / p.w * viewport[2], 0.5 * p.y / p.w * viewport[3]);
        if (c != first)
            length += glm::length(pixel - previous);
        previous = pixel;
        if (c == last)
            break;
    }
    const double perPixel = static_cast<double>(last - first) / std::max(length, 1e-9);
    if (!std::isfinite(perPixel))
        return 0;
    int level = 0;
    while (level < kPlanCoarsestLevel && static_cast<double>(size_t(2) << level) <= perPixel)
        ++level;
    return level;
}

// The two triangles of each quad between neighbouring kept columns of P
// points, column by column: columns 0, step, 2 step, ... and the last.
inline void appendQuads(std::vector<unsigned int>& indices, size_t columns, size_t P, size_t step = 1)
{
    if (columns < 2 || P < 2)
        return;
    step = std::max<size_t>(1, step);
    indices.reserve(indices.size() + 6 * (P - 1) * ((columns - 2) / step + 1));
    for (size_t n = 0; n + 1 < columns;) {
        const size_t next = std::min(columns - 1, n + step);
        for (size_t d = 0; d + 1 < P; ++d) {
            const unsigned int a = static_cast<unsigned int>(n * P + d);
            const unsigned int b = a + 1;
            const unsigned int c = static_cast<unsigned int>(next * P + d);
            const unsigned int e = c + 1;
            indices.insert(indices.end(), {a, b, c, c, b, e});
        }
        n = next;
    }
}

}  // namespace plan
}  // namespace CoreRT
