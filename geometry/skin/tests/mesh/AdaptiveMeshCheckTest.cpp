// A hemisphere meshed by the driver, written as PLY and read back by meshio
// for conformity, and measured by CGAL against a dense sampling of the
// exact sphere.

#include "AdaptivePatchFixture.h"

#include <SkinForge/QRNMesh2D.h>
#include <SkinForge/QRNMeshElem.h>
#include <SkinForge/QRNMeshVert.h>

#include <TestSupport/RunTool.h>
#include <TestSupport/TempFolder.h>

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_processing/distance.h>
#include <CGAL/Surface_mesh.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>

namespace {

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using Mesh = CGAL::Surface_mesh<Kernel::Point_3>;

}  // namespace

TEST(AdaptiveMeshCheckTest, HemisphereIsConformingAndNearTheSphere)
{
  // This deviation goes into the mesh settings and also sets the bounds of both distance checks at
  // the end.
  const double d = 0.005;
  TopologyFixture f;
  QRNPatch* patch = hemispherePatch(f, 0.1);
  QRNMesh2DSettings settings;
  settings.adaptive(0.2, d);
  QRNComputation computation;
  ASSERT_EQ(f.skin.computeMesh(patch, settings, computation), 1);

  std::map<const QRNMeshVert*, int> index;
  std::vector<const QRNMeshVert*> points;
  std::vector<std::array<int, 3>> faces;
  for (const QRNMeshElem* e = patch->mesh->firstElement; e; e = e->next) {
    // The PLY faces and the CGAL faces below are written with exactly three corners.
    ASSERT_EQ(e->numVerts, 3);
    std::array<int, 3> face;
    for (int i = 0; i < 3; ++i) {
      // Vertices are numbered in the order they are first met; emplace leaves a known one
      // untouched and returns its number. Identity goes by pointer, not by position, so two
      // vertices at the same place stay separate and a crack between triangles is not hidden.
      const auto [at, added] = index.emplace(e->verts[i], static_cast<int>(points.size()));
      if (added)
        points.push_back(e->verts[i]);
      face[i] = at->second;
    }
    faces.push_back(face);
  }

  TestSupport::TempFolder folder("adaptive-mesh");
  const std::string path = folder.path() + "/hemisphere.ply";
  {
    // The inner scope closes the stream, so the file is complete on disk before the script reads
    // it.
    std::ofstream out(path);
    out.precision(17);
    out << "ply\nformat ascii 1.0\nelement vertex " << points.size()
        << "\nproperty double x\nproperty double y\nproperty double z\nelement face " << faces.size()
        << "\nproperty list uchar int vertex_indices\nend_header\n";
    for (const QRNMeshVert* v : points)
      out << v->position.x << ' ' << v->position.y << ' ' << v->position.z << '\n';
    for (const auto& t : faces)
      out << "3 " << t[0] << ' ' << t[1] << ' ' << t[2] << '\n';
  }
  const auto read =
      TestSupport::RunTool({GPR_PYTHON3, std::string(SKIN_TEST_DIR) + "/python/ply_conformity.py", path});
  ASSERT_EQ(read.status, 0) << read.out;
  // The last count starts at -1, so output that does not parse fails the check for zero.
  int count = 0, vertices = 0, boundary = 0, shared = 0, over = -1;
  std::sscanf(read.out.c_str(), "faces %d vertices %d boundary %d shared %d over %d", &count, &vertices, &boundary,
              &shared, &over);
  EXPECT_EQ(count, static_cast<int>(faces.size()));
  EXPECT_EQ(vertices, static_cast<int>(points.size()));
  EXPECT_EQ(over, 0);
  // One closed boundary: the sampled equator.
  ListIteratorImpl<QRNLoop*> loops;
  loops.first(patch->loops);
  // The patch mesh must use the wires of its boundary edge one for one. Reading just the head of
  // the loop is enough as long as the equator is a single edge.
  EXPECT_EQ(boundary, loops.current()->head->edge->mesh->numWires);
  // Euler characteristic of a disc: V - E + F = 1.
  EXPECT_EQ(vertices - (boundary + shared) + count, 1);

  Mesh cgal;
  std::vector<Mesh::Vertex_index> handles;
  for (const QRNMeshVert* v : points)
    handles.push_back(cgal.add_vertex(Kernel::Point_3(v->position.x, v->position.y, v->position.z)));
  // CGAL returns the null face when a triangle would make the surface non-manifold or run against
  // its neighbour, so this also checks that the orientation is consistent.
  for (const auto& t : faces)
    ASSERT_NE(cgal.add_face(handles[t[0]], handles[t[1]], handles[t[2]]), Mesh::null_face());
  std::vector<Kernel::Point_3> reference;
  const double pi = std::acos(-1.0);
  for (int i = 0; i <= 120; ++i)
    for (int j = 0; j < 480; ++j) {
      // The angles cover the upper half of the unit sphere from pole to equator. Neighbouring
      // samples are pi / 240, or about 0.013, apart along a meridian and along the equator. The
      // pole is repeated 480 times, which does not affect a maximum.
      const double polar = 0.5 * pi * i / 120.0, azimuth = 2.0 * pi * j / 480.0;
      reference.emplace_back(std::sin(polar) * std::cos(azimuth), std::sin(polar) * std::sin(azimuth),
                             std::cos(polar));
    }
  // Measuring from the sphere to the mesh finds parts of the sphere that the mesh misses or cuts
  // off too deeply.
  const double toMesh = CGAL::Polygon_mesh_processing::max_distance_to_triangle_mesh<CGAL::Sequential_tag>(
      reference, cgal);
  EXPECT_LT(toMesh, 2.0 * d);
  // The opposite direction finds parts of the mesh that stray from the sphere; 0.001 is the error
  // allowed in this approximation.
  const double toReference =
      CGAL::Polygon_mesh_processing::approximate_max_distance_to_point_set(cgal, reference, 0.001);
  // The sampling's own spacing (about 0.013) bounds this direction from above.
  EXPECT_LT(toReference, 2.0 * d + 0.013);
}
