// The quadric simplification of a dense sphere checked by CGAL: the
// approximate Hausdorff distance to the dense mesh and no self-intersection.

#include "SphereMesh.h"

#include <SkinForge/QRNMeshElem.h>
#include <SkinForge/QRNSkin.h>
#include <Basics/QRNComputation.h>

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_processing/distance.h>
#include <CGAL/Polygon_mesh_processing/self_intersections.h>
#include <CGAL/Surface_mesh.h>
#include <gtest/gtest.h>

#include <limits>
#include <map>

namespace {

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using Mesh = CGAL::Surface_mesh<Kernel::Point_3>;
namespace PMP = CGAL::Polygon_mesh_processing;

Mesh toCgal(QRNMesh2D& m)
{
  Mesh out;
  // Vertices are looked up by address, so a vertex shared by several elements is added once.
  // Adding it per element would leave loose triangles instead of a connected surface.
  std::map<const QRNMeshVert*, Mesh::Vertex_index> index;
  for (QRNMeshElem* e = m.firstElement; e; e = e->next) {
    std::vector<Mesh::Vertex_index> face;
    for (int i = 0; i < e->numVerts; ++i) {
      const QRNMeshVert* v = e->verts[i];
      auto found = index.find(v);
      if (found == index.end())
        found = index.emplace(v, out.add_vertex(Kernel::Point_3(v->position.x, v->position.y, v->position.z))).first;
      face.push_back(found->second);
    }
    // CGAL refuses a face that would make the mesh non-manifold and adds nothing; the face counts
    // compared in the test would reveal that.
    out.add_face(face);
  }
  return out;
}

}  // namespace

TEST(SimplifyCgalTest, DenseSphereToATenth)
{
  QRNSkin skin;
  QRNMesh2D dense(nullptr, &skin);
  buildSphere(dense, 100, 100);
  const Mesh reference = toCgal(dense);
  // The number fits 98 bands of 200 triangles between two caps of 100 each.
  ASSERT_EQ(reference.number_of_faces(), 19800u);

  QRNMesh2D m(nullptr, &skin);
  buildSphere(m, 100, 100);
  QRNComputation progress;
  const int made = m.simplifyMeshByQuadrics(2000, false, &m, progress, 2, 0.0, std::numeric_limits<double>::max(), true);
  EXPECT_GT(made, 0);
  // The simplification stops just below its target of 2000; the lower bound keeps it from
  // collapsing much further than asked.
  EXPECT_LT(m.getNumElements(), 2000);
  EXPECT_GE(m.getNumElements(), 1990);
  const Mesh simplified = toCgal(m);
  EXPECT_EQ(simplified.number_of_faces(), static_cast<std::size_t>(m.getNumElements()));
  EXPECT_FALSE(PMP::does_self_intersect(simplified));
  // This distance runs one way, from samples on the first mesh to the second, so it is taken in
  // both directions and the larger one counts. At 400 samples per unit area, a unit sphere of area
  // 12.57 gets about 5000.
  const double there = PMP::approximate_Hausdorff_distance<CGAL::Sequential_tag>(
      simplified, reference, PMP::parameters::number_of_points_per_area_unit(400));
  const double back = PMP::approximate_Hausdorff_distance<CGAL::Sequential_tag>(
      reference, simplified, PMP::parameters::number_of_points_per_area_unit(400));
  // The tenth keeps about 1000 vertices on the unit sphere: sides near 0.1.
  EXPECT_LT(std::max(there, back), 0.03);
}
