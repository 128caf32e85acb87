// A complex shape with an arc side, tessellated through its trimming loop:
// CGAL takes the triangles as a sound manifold with one boundary cycle, and
// the area stays within the chord bound of the half disc's.
#include "TessellationMeshes.h"

#include <SurfKit/QRNArc.h>
#include <SurfKit/QRNComplexShape.h>
#include <SurfKit/QRNMatrix3D.h>
#include <SurfKit/QRNSegment.h>
#include <SurfKit/QRNSkinParameters.h>
#include <SurfKit/Tessellation.h>

#include <TestSupport/TempFolder.h>

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/IO/OBJ.h>
#include <CGAL/Polygon_mesh_processing/border.h>
#include <CGAL/Polygon_mesh_processing/measure.h>
#include <CGAL/Polygon_mesh_processing/self_intersections.h>
#include <CGAL/Surface_mesh.h>
#include <CGAL/boost/graph/helpers.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <vector>

namespace {

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using CgalMesh = CGAL::Surface_mesh<Kernel::Point_3>;
namespace PMP = CGAL::Polygon_mesh_processing;

TEST(ComplexShapeTessellationCheck, HalfDiscMeshIsSoundAndItsAreaWithinTheChordBound)
{
  QRNSkinParameters record;
  QRNArc arc(&record, 1, 1, 0.0, M_PI, QRNReal3D(0, 0, 0), QRNMatrix3D());
  QRNSegment diameter(&record, QRNReal3D(-1, 0, 0), QRNReal3D(1, 0, 0));
  QRNComplexShape shape(&record, {&arc, &diameter});
  ASSERT_TRUE(shape.init(true));
  // The outline as the shape's external loop, one tract per curve.
  std::vector<QRNReal2D> loop;
  const int n = 200;
  for (int k = 0; k <= n; ++k)
    loop.push_back(shape.parametricPointAt(arc.evaluateAt(static_cast<double>(k) / n)));
  loop.push_back(shape.parametricPointAt(diameter.evaluateAt(0)));
  loop.push_back(shape.parametricPointAt(diameter.evaluateAt(1)));
  ASSERT_NE(shape.insBoundaryLoop({n + 1, 2}, loop, true), nullptr);

  Tessellation<PainterVertex> t;
  PainterVertexList list;
  const double step = 0.02;
  shape.tessellateSurface(t, step, false, list);
  const TessellationMeshes::Mesh mesh = TessellationMeshes::indexed(list);
  ASSERT_FALSE(mesh.triangles.empty());

  TestSupport::TempFolder folder;
  const std::string path = folder.path() + "/halfdisc.obj";
  {
    std::ofstream obj(path);
    obj.precision(17);
    for (const PainterVertex* v : mesh.vertices)
      obj << "v " << v->point.x << " " << v->point.y << " " << v->point.z << "\n";
    for (const auto& tri : mesh.triangles)
      obj << "f " << tri[0] + 1 << " " << tri[1] + 1 << " " << tri[2] + 1 << "\n";
  }
  CgalMesh cgal;
  ASSERT_TRUE(CGAL::IO::read_OBJ(path, cgal));
  EXPECT_EQ(cgal.number_of_faces(), mesh.triangles.size());
  EXPECT_TRUE(CGAL::is_valid_polygon_mesh(cgal));
  EXPECT_FALSE(PMP::does_self_intersect(cgal));
  std::vector<CgalMesh::Halfedge_index> cycles;
  PMP::extract_boundary_cycles(cgal, std::back_inserter(cycles));
  EXPECT_EQ(cycles.size(), 1u);

  // Vertices sit on the tessellation's lattice: within `snap` of the outline.
  double snap = 0;
  for (const PainterVertex* v : mesh.vertices) {
    EXPECT_NEAR(v->point.z, 0, 1e-12);
    snap = std::max(snap, std::hypot(v->point.x, v->point.y) - 1);
    snap = std::max(snap, -v->point.y);
  }
  EXPECT_LT(snap, 1e-6);
  // Every chord of the arc cuts off at most its circular segment,
  // (θ - sin θ) / 2 for a chord c = 2 sin(θ / 2) of the unit circle.
  double bound = 0;
  for (CgalMesh::Halfedge_index h : cgal.halfedges()) {
    if (!cgal.is_border(h))
      continue;
    const auto& a = cgal.point(cgal.source(h));
    const auto& b = cgal.point(cgal.target(h));
    if (std::fabs(a.y()) < 1e-6 && std::fabs(b.y()) < 1e-6)
      continue;  // along the diameter
    const double c = std::sqrt(CGAL::squared_distance(a, b));
    const double theta = 2 * std::asin(std::min(1.0, c / 2));
    bound += 0.5 * (theta - std::sin(theta));
  }
  const double perimeter = M_PI + 2;
  const double area = PMP::area(cgal);
  EXPECT_LE(area, M_PI / 2 + perimeter * snap + 1e-9);
  EXPECT_GE(area, M_PI / 2 - bound - perimeter * 1e-6) << "bound " << bound;
  // The arc's chords stay within the step of it: each segment is at most
  // two thirds of chord times step.
  EXPECT_LE(bound, 2.0 / 3.0 * M_PI * step);
}

}  // namespace
