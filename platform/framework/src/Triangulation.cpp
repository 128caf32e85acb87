// The only source that instantiates CGAL, so its templates compile once.
#include "Framework/glm/Triangulation.h"

#include <CGAL/Delaunay_triangulation_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Projection_traits_xy_3.h>
#include <CGAL/Triangulation_vertex_base_with_info_2.h>

#include <cmath>
#include <utility>

namespace glm {

namespace {

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using Traits = CGAL::Projection_traits_xy_3<Kernel>;
using VertexBase = CGAL::Triangulation_vertex_base_with_info_2<unsigned int, Traits>;
using FaceBase = CGAL::Triangulation_face_base_2<Traits>;
using Tds = CGAL::Triangulation_data_structure_2<VertexBase, FaceBase>;
using Delaunay = CGAL::Delaunay_triangulation_2<Traits, Tds>;

}  // namespace

// Builds a Delaunay triangulation over x and y and returns three indices into points per triangle;
// z plays no part in the choice of triangles. Points with a NaN or infinite coordinate are
// skipped, yet the indices still count them because each vertex carries its original position.
// Four corners of a square give two triangles, so six indices.
std::vector<unsigned int> Triangulation::triangulate3D(const std::vector<dvec3>& points)
{
    std::vector<unsigned int> indices;
    std::vector<std::pair<Kernel::Point_3, unsigned int>> input;
    input.reserve(points.size());
    for (size_t i = 0; i < points.size(); ++i) {
        const dvec3& p = points[i];
        if (std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z))
            input.emplace_back(Kernel::Point_3(p.x, p.y, p.z), static_cast<unsigned int>(i));
    }
    if (input.size() < 3)
        return indices;

    // Range insertion sorts the points spatially first, which keeps large
    // swath sets fast.
    Delaunay dt;
    // Points sharing x and y become one vertex, so only one of their indices can appear in the
    // result.
    dt.insert(input.begin(), input.end());
    // Below dimension 2 the points all fall on one line seen from above, as on a vertical wall,
    // and span no triangle.
    if (dt.dimension() < 2)
        return indices;
    indices.reserve(dt.number_of_faces() * 3);
    for (auto f = dt.finite_faces_begin(); f != dt.finite_faces_end(); ++f)
        for (int k = 0; k < 3; ++k)
            indices.push_back(f->vertex(k)->info());
    return indices;
}

}  // namespace glm
