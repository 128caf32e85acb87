// Paved patches through CGAL's mesh checks: a valid surface mesh with no
// self-intersection and one border cycle per loaded loop.

#include "PaverFixture.h"

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_processing/border.h>
#include <CGAL/Polygon_mesh_processing/self_intersections.h>
#include <CGAL/Surface_mesh.h>
#include <CGAL/boost/graph/helpers.h>

#include <gtest/gtest.h>

#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace PaverTesting;
using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using CgalMesh = CGAL::Surface_mesh<Kernel::Point_3>;
namespace PMP = CGAL::Polygon_mesh_processing;

// The elements (quadrilaterals as two triangles) in (u, v, 0) or in space.
CgalMesh toCgal(const QRNMesh2D& mesh, bool parameters)
{
  CgalMesh out;
  // Gives each mesh vertex one CGAL vertex. Without it, every triangle would have corners of its
  // own and form a border cycle of its own.
  std::map<const QRNMeshVert*, CgalMesh::Vertex_index> index;
  auto at = [&](const QRNMeshVert* v) {
    auto found = index.find(v);
    if (found != index.end())
      return found->second;
    const QRNReal3D p = parameters ? QRNReal3D(v->surfaceParameters.x, v->surfaceParameters.y, 0) : v->position;
    return index[v] = out.add_vertex(Kernel::Point_3(p.x, p.y, p.z));
  };
  for (const QRNMeshElem* e = mesh.firstElement; e; e = e->next)
    for (int k = 1; k + 1 < e->numVerts; ++k)
      out.add_face(at(e->verts[0]), at(e->verts[k]), at(e->verts[k + 1]));
  return out;
}

// Paves each outline with triangles and with quadrilaterals, then checks the result both in (u, v)
// and in space, since a fold can show in one and not in the other.
TEST_F(PaverFixture, PavedPatchesPassCgalChecks)
{
  struct Case
  {
    const char* name;
    // Outer outlines run clockwise in (u, v) and the hole runs counterclockwise, so the material
    // lies on the same side of every ring.
    std::vector<std::vector<R2>> rings;
  };
  const Case cases[] = {
      {"square", {{R2(0, 0), R2(0, 1), R2(1, 1), R2(1, 0)}}},
      {"annulus",
       {{R2(0.25, 0.25), R2(0.75, 0.25), R2(0.75, 0.75), R2(0.25, 0.75)}, {R2(0, 0), R2(0, 1), R2(1, 1), R2(1, 0)}}},
      {"neck",
       {{R2(0, 0), R2(0, 1), R2(1, 1), R2(1, 0.625), R2(1.25, 0.625), R2(1.25, 1), R2(2.25, 1), R2(2.25, 0),
         R2(1.25, 0), R2(1.25, 0.375), R2(1, 0.375), R2(1, 0)}}},
  };
  for (const Case& c : cases) {
    for (bool quads : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (quads ? " quads" : " triangles"));
      // One fixture serves all cases, so the previous mesh and front are cleared before new rings
      // are loaded.
      mesh().clear();
      front.clear();
      plane();
      for (const auto& r : c.rings)
        ring(r, 0.125);
      prepare(0, 0.125, quads);
      // Stops here if paving failed, as the checks below need elements.
      ASSERT_GT(pave(), 0);
      for (bool parameters : {false, true}) {
        const CgalMesh m = toCgal(mesh(), parameters);
        EXPECT_TRUE(CGAL::is_valid_polygon_mesh(m));
        EXPECT_FALSE(PMP::does_self_intersect(m));
        std::vector<CgalMesh::Halfedge_index> cycles;
        PMP::extract_boundary_cycles(m, std::back_inserter(cycles));
        // Each ring must survive as one border: two for the annulus, one for the others. A gap
        // left in the paving would add a cycle.
        EXPECT_EQ(cycles.size(), c.rings.size());
      }
    }
  }
}

}  // namespace
