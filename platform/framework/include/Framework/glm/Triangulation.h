// Triangulation of point sets for drawing meshes.
#pragma once

#include "Framework/FrameworkExport.h"

#include <glm/vec3.hpp>

#include <vector>

namespace glm {

class FRAMEWORK_EXPORT Triangulation {
public:
    // Delaunay triangulation of the points projected on the x-y plane (z is
    // carried along, as for swaths lying at layer depths). Returns three
    // indices into `points` per triangle, counter-clockwise seen from +z.
    // Of points that share x and y only one is used; points with a NaN or infinite coordinate are ignored.
    // Fewer than three usable points, or all of them on one line, give no
    // triangle.
    static std::vector<unsigned int> triangulate3D(const std::vector<dvec3>& points);
};

}  // namespace glm
