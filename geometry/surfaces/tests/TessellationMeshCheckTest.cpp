// Tessellations checked independently: lattice areas and triangle centroids
// against Shapely, meshes written as OBJ and read back into CGAL (validity,
// self-intersection, cracks, boundary cycles, stitching a closed cube), the
// B-spline patch against Open CASCADE's evaluation of the same surface.

#include "AnalyticSurfaces.h"
#include "SurfaceNets.h"
#include "TessellationMeshes.h"

#include <SurfKit/QRNNUBSSurface.h>
#include <SurfKit/QRNPolygon.h>
#include <SurfKit/QRNSkinParameters.h>
#include <SurfKit/Tessellation.h>
#include <TestSupport/RunTool.h>
#include <TestSupport/TempFolder.h>

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/IO/OBJ.h>
#include <CGAL/Polygon_mesh_processing/border.h>
#include <CGAL/Polygon_mesh_processing/distance.h>
#include <CGAL/Polygon_mesh_processing/measure.h>
#include <CGAL/Polygon_mesh_processing/orientation.h>
#include <CGAL/Polygon_mesh_processing/polygon_soup_to_polygon_mesh.h>
#include <CGAL/Polygon_mesh_processing/self_intersections.h>
#include <CGAL/Polygon_mesh_processing/stitch_borders.h>
#include <CGAL/Surface_mesh.h>
#include <CGAL/boost/graph/helpers.h>

#include <Geom_BSplineSurface.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array2OfPnt.hxx>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace TessellationMeshes;

namespace
{

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using CgalMesh = CGAL::Surface_mesh<Kernel::Point_3>;
namespace PMP = CGAL::Polygon_mesh_processing;

// Writes the triangles as OBJ and reads them back as a CGAL mesh; false when
// CGAL cannot build an oriented 2-manifold from them.
bool throughObj(const Mesh& mesh, const std::string& path, CgalMesh& out)
{
  {
    // The inner scope closes the stream, and so flushes it, before read_OBJ opens the same path.
    std::ofstream obj(path);
    // Seventeen significant digits bring a double back from text unchanged, so CGAL judges the
    // very coordinates the tessellation made.
    obj.precision(17);
    for (const PainterVertex* v : mesh.vertices)
      obj << "v " << v->point.x << " " << v->point.y << " " << v->point.z << "\n";
    // OBJ counts vertices from 1: the triple {0, 1, 2} is written "f 1 2 3".
    for (const auto& t : mesh.triangles)
      obj << "f " << t[0] + 1 << " " << t[1] + 1 << " " << t[2] + 1 << "\n";
  }
  return CGAL::IO::read_OBJ(path, out) && !out.is_empty();
}

// Counts the closed chains of border half-edges: 0 for a closed surface, 1 for a disc, 2 for a
// disc with one hole.
int boundaryCycles(CgalMesh& mesh)
{
  std::vector<CgalMesh::Halfedge_index> cycles;
  PMP::extract_boundary_cycles(mesh, std::back_inserter(cycles));
  return static_cast<int>(cycles.size());
}

// Every interior edge has its two opposite half-edges (no crack, no T-joint):
// a mesh built from a consistent triangle set and one boundary cycle per loop.
void expectSound(const Mesh& mesh, const std::string& path, int loops)
{
  CgalMesh cgal;
  // A failed ASSERT leaves only this function, not the calling test, so both callers make it the
  // last step of their block.
  ASSERT_TRUE(throughObj(mesh, path, cgal));
  EXPECT_EQ(cgal.number_of_faces(), mesh.triangles.size()) << "every triangle accepted as an oriented manifold face";
  EXPECT_TRUE(CGAL::is_valid_polygon_mesh(cgal));
  EXPECT_FALSE(PMP::does_self_intersect(cgal));
  // A crack between triangles would leave border edges of its own and raise the count above the
  // number of loops.
  EXPECT_EQ(boundaryCycles(cgal), loops);
}

// Star with a square hole, corners on sixteenths of the unit box.
const std::vector<QRNReal2D> kStar = {{8 / 16., 0},         {10 / 16., 6 / 16.}, {1, 8 / 16.},         {10 / 16., 10 / 16.},
                                      {8 / 16., 1},         {6 / 16., 10 / 16.}, {0, 8 / 16.},         {6 / 16., 6 / 16.}};
// Clockwise, against the counter-clockwise star. Sixteenths are exact in binary and fall on whole
// steps of the 2^20 lattice the script scales by: 7/16 is step 458752.
const std::vector<QRNReal2D> kHole = {{7 / 16., 7 / 16.}, {7 / 16., 9 / 16.}, {9 / 16., 9 / 16.}, {9 / 16., 7 / 16.}};

// Evenly spaced knots strictly between 0 and 1: n = 2 gives 1/3 and 2/3, n = 0 gives none.
std::vector<double> uniformInterior(int n)
{
  std::vector<double> k;
  for (int i = 1; i <= n; ++i)
    k.push_back(static_cast<double>(i) / (n + 1));
  return k;
}

// A bicubic bump over 6 x 6 control points.
QRNNUBSSurface* bump(QRNSkinParameters* record)
{
  // Heights run from 0 to 1.6: at i = 2, j = 1 the sum 17 leaves 2 modulo 5, so z = 0.8. occtBump
  // repeats this formula, and the two must change together.
  QRNTensor<QRNReal3D, 2> net(6, 6);
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < 6; ++j)
      net(i, j) = QRNReal3D(i, j, ((i * 7 + j * 3) % 5) * 0.4);
  const std::vector<double> knots = SurfaceNets::clamped(3, uniformInterior(2));
  auto* s = new QRNNUBSSurface(record, knots, knots, net, SurfaceNets::kNubs);
  // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a function
  // that returns one.
  EXPECT_TRUE(s->init(true));
  // The caller owns the surface; both tests hold it in a unique_ptr.
  return s;
}

// The surface of bump() built a second time for Open CASCADE, which takes distinct knots with
// multiplicities and arrays whose inclusive bounds here start at 1.
Handle(Geom_BSplineSurface) occtBump()
{
  TColgp_Array2OfPnt poles(1, 6, 1, 6);
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < 6; ++j)
      poles.SetValue(i + 1, j + 1, gp_Pnt(i, j, ((i * 7 + j * 3) % 5) * 0.4));
  TColStd_Array1OfReal knots(1, 4);
  TColStd_Array1OfInteger mults(1, 4);
  for (int k = 0; k < 4; ++k)
  {
    knots.SetValue(k + 1, k / 3.0);
    // End knots count four times and inner ones once: 4 + 1 + 1 + 4 = 10, which is the 6 poles +
    // degree 3 + 1 that a clamped cubic needs. Another sum makes the constructor throw.
    mults.SetValue(k + 1, k == 0 || k == 3 ? 4 : 1);
  }
  return new Geom_BSplineSurface(poles, knots, knots, mults, mults, 3, 3);
}

} // namespace

// Shapely works from the two loops alone and so gives an independent answer. The area sum finds
// gaps and overlaps, while the centroids find triangles lying in the hole or beyond the star.
TEST(TessellationMeshCheck, TrimmedAreaAndCentroidsMatchShapely)
{
  QRNSkinParameters record;
  struct Case
  {
    const char* name;
    double a, b, step;
  };
  for (const Case& c : {Case{"flat", 0, 0, 0.05}, Case{"paraboloid", 2, 1, 0.01}, Case{"saddle", 1, -1, 0.003}})
  {
    SCOPED_TRACE(c.name);
    Paraboloid surface(&record, c.a, c.b);
    ASSERT_NE(surface.insBoundaryLoop(kStar, true), nullptr);
    ASSERT_NE(surface.insBoundaryLoop(kHole, false), nullptr);
    Tessellation<PainterVertex> t;
    PainterVertexList list;
    surface.tessellateSurface(t, c.step, false, list);
    // The mesh holds pointers to the vertices, not copies, so t and list stay in scope until its
    // last use.
    const Mesh mesh = indexed(list);
    ASSERT_FALSE(mesh.triangles.empty());
    // The terms are signed: a triangle turned the other way subtracts its area, so the sum also
    // checks orientation. Integers keep it free of rounding.
    long long doubled = 0;
    // The script's input: the star on the first line, the hole on the second, then one centroid
    // per line.
    std::ostringstream in;
    in.precision(17);
    for (const QRNReal2D& p : kStar)
      in << p.x << " " << p.y << " ";
    in << "\n";
    for (const QRNReal2D& p : kHole)
      in << p.x << " " << p.y << " ";
    in << "\n";
    for (const auto& tri : mesh.triangles)
    {
      const PainterVertex* v[3] = {mesh.vertices[tri[0]], mesh.vertices[tri[1]], mesh.vertices[tri[2]]};
      doubled += doubledLatticeArea(v[0], v[1], v[2]);
      in << (v[0]->params.x + v[1]->params.x + v[2]->params.x) / 3 << " "
         << (v[0]->params.y + v[1]->params.y + v[2]->params.y) / 3 << "\n";
    }
    // Prints the doubled area and the perimeter in lattice units, then the number of centroids not
    // inside. The added 1 rounds the perimeter up, so the bound below is not cut short. contains()
    // refuses points on the boundary, which the centroid of a proper triangle inside the region
    // never touches.
    static const char* kScript = R"(
import sys
from shapely.geometry import Polygon, Point
lines = sys.stdin.read().split("\n")
def ring(s):
    v = [float(x) for x in s.split()]
    return list(zip(v[0::2], v[1::2]))
region = Polygon(ring(lines[0]), [ring(lines[1])])
L = float(1 << 20)
print(int(round(2 * region.area * L * L)), int(region.length * L) + 1)
print(sum(1 for s in lines[2:] if s.strip() and not region.contains(Point(*map(float, s.split())))))
)";
    const TestSupport::ToolResult result = TestSupport::RunTool({"/usr/bin/python3", "-c", kScript}, in.str());
    ASSERT_EQ(result.status, 0) << result.out;
    std::istringstream read(result.out);
    long long shapelyDoubled = -1, perimeter = -1;
    int outside = -1;
    ASSERT_TRUE(read >> shapelyDoubled >> perimeter >> outside);
    // The region covers 120/256 when doubled, so the flat case must give exactly 15 * 2^35 =
    // 515396075520. On the others, a boundary moved by one unit along a length P changes the area
    // by at most P and the doubled area by 2 P, here about 7.7 million.
    if (c.a == 0 && c.b == 0)
      EXPECT_EQ(doubled, shapelyDoubled) << "no crossing vertex: the lattice region itself";
    else
      // Crossings with the loops are rounded to the lattice: the boundary
      // moves by less than a unit along its length.
      EXPECT_LE(std::llabs(doubled - shapelyDoubled), 2 * perimeter);
    EXPECT_EQ(outside, 0) << "centroids outside the trimmed region";
  }
}

TEST(TessellationMeshCheck, MeshesAreSoundManifoldsWithOneBoundaryCyclePerLoop)
{
  TestSupport::TempFolder folder;
  QRNSkinParameters record;
  {
    SCOPED_TRACE("trimmed paraboloid with a hole");
    Paraboloid surface(&record, 2, 1);
    ASSERT_NE(surface.insBoundaryLoop(kStar, true), nullptr);
    ASSERT_NE(surface.insBoundaryLoop(kHole, false), nullptr);
    Tessellation<PainterVertex> t;
    PainterVertexList list;
    surface.tessellateSurface(t, 0.005, false, list);
    expectSound(indexed(list), folder.path() + "/paraboloid.obj", 2);
  }
  {
    SCOPED_TRACE("B-spline patch with a round hole");
    std::unique_ptr<QRNNUBSSurface> surface(bump(&record));
    std::vector<QRNReal2D> circle;
    // Subtracting the sine makes the circle run clockwise like the other hole: i = 0 is (0.7, 0.5)
    // and i = 10 is (0.5, 0.3). The first point is not repeated at the end.
    for (int i = 0; i < 40; ++i)
      circle.emplace_back(0.5 + 0.2 * std::cos(2 * 3.141592653589793 * i / 40),
                          0.5 - 0.2 * std::sin(2 * 3.141592653589793 * i / 40));
    ASSERT_NE(surface->insBoundaryLoop({{0, 0}, {1, 0}, {1, 1}, {0, 1}}, true), nullptr);
    ASSERT_NE(surface->insBoundaryLoop(circle, false), nullptr);
    Tessellation<PainterVertex> t;
    PainterVertexList list;
    surface->tessellateSurface(t, 0.01, false, list);
    expectSound(indexed(list), folder.path() + "/bump.obj", 2);
  }
}

// Compares in two stages: each vertex must lie on Open CASCADE's surface at its own parameters,
// then the flat triangles between the vertices must stay within the step of it.
TEST(TessellationMeshCheck, BSplinePatchAgainstOpenCascade)
{
  TestSupport::TempFolder folder;
  QRNSkinParameters record;
  std::unique_ptr<QRNNUBSSurface> surface(bump(&record));
  const double step = 0.01;
  Tessellation<PainterVertex> t;
  PainterVertexList list;
  // No loop is inserted here, so the mesh ends at the patch's own border and a single boundary
  // cycle is expected below.
  surface->tessellateSurface(t, step, false, list);
  const Mesh mesh = indexed(list);
  const Handle(Geom_BSplineSurface) occt = occtBump();
  for (const PainterVertex* v : mesh.vertices)
  {
    const gp_Pnt p = occt->Value(v->params.x, v->params.y);
    EXPECT_NEAR(p.Distance(gp_Pnt(v->point.x, v->point.y, v->point.z)), 0.0, 1e-12);
  }
  // A fine grid of OCCT's points, its chords far within a tenth of the step,
  // stands in for the surface.
  const int n = 300;
  std::vector<Kernel::Point_3> finePoints;
  std::vector<std::vector<std::size_t>> fineFaces;
  for (int i = 0; i <= n; ++i)
    for (int j = 0; j <= n; ++j)
    {
      const gp_Pnt p = occt->Value(static_cast<double>(i) / n, static_cast<double>(j) / n);
      finePoints.emplace_back(p.X(), p.Y(), p.Z());
    }
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j)
    {
      // Points are stored row by row, 301 to a row. The first cell has a = 0 and b = 301 and gives
      // {0, 301, 302} and {0, 302, 1}; the shared diagonal runs in opposite directions, as an
      // oriented mesh requires.
      const std::size_t a = i * (n + 1) + j, b = a + n + 1;
      fineFaces.push_back({a, b, b + 1});
      fineFaces.push_back({a, b + 1, a + 1});
    }
  CgalMesh reference;
  PMP::polygon_soup_to_polygon_mesh(finePoints, fineFaces, reference);
  CgalMesh ours;
  ASSERT_TRUE(throughObj(mesh, folder.path() + "/patch.obj", ours));
  // This distance is one-sided: it samples the first mesh and takes the farthest sample from the
  // second. This direction finds triangles straying from the surface, the reverse one finds parts
  // of the surface left uncovered.
  const double there = PMP::approximate_Hausdorff_distance<CGAL::Sequential_tag>(
      ours, reference, PMP::parameters::number_of_points_per_area_unit(4000));
  const double back = PMP::approximate_Hausdorff_distance<CGAL::Sequential_tag>(
      reference, ours, PMP::parameters::number_of_points_per_area_unit(4000));
  // The limit is 0.01 + 0.001 = 0.011; the extra tenth leaves room for the chords of the reference
  // grid.
  EXPECT_LT(there, step + step / 10);
  EXPECT_LT(back, step + step / 10);
  EXPECT_EQ(boundaryCycles(ours), 1);
}

// Tessellates each face by itself and lets CGAL join them, which works only if neighbouring faces
// produce the same points along their common edge.
TEST(TessellationMeshCheck, SixPolygonsStitchIntoAClosedUnitCube)
{
  QRNSkinParameters record;
  // Each face counter-clockwise seen from outside.
  const std::vector<std::vector<QRNReal3D>> faces = {
      {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}}, {{0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}},
      {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}}, {{0, 1, 0}, {0, 1, 1}, {1, 1, 1}, {1, 1, 0}},
      {{0, 0, 0}, {0, 0, 1}, {0, 1, 1}, {0, 1, 0}}, {{1, 0, 0}, {1, 1, 0}, {1, 1, 1}, {1, 0, 1}}};
  std::vector<Kernel::Point_3> points;
  std::vector<std::vector<std::size_t>> soup;
  for (const auto& vertices : faces)
  {
    QRNPolygon polygon(&record, vertices);
    ASSERT_TRUE(polygon.init(true));
    Tessellation<PainterVertex> t;
    PainterVertexList list;
    polygon.tessellateSurface(t, 0.1, false, list);
    const Mesh mesh = indexed(list);
    // Indices start at 0 for each face, so they are shifted past the points already stored: with 4
    // points before it, {0, 1, 2} becomes {4, 5, 6}.
    const std::size_t base = points.size();
    for (const PainterVertex* v : mesh.vertices)
      points.emplace_back(v->point.x, v->point.y, v->point.z);
    for (const auto& tri : mesh.triangles)
      soup.push_back({base + tri[0], base + tri[1], base + tri[2]});
  }
  CgalMesh cube;
  PMP::polygon_soup_to_polygon_mesh(points, soup, cube);
  // Two triangles for each of six squares. The faces are still separate sheets here, since each
  // brought its own copy of the corners.
  ASSERT_EQ(cube.number_of_faces(), 12u);
  // Stitching pairs border edges whose end points coincide, so an extra vertex on one side of a
  // shared edge would leave the cube open.
  PMP::stitch_borders(cube);
  EXPECT_TRUE(CGAL::is_closed(cube));
  // The volume is signed: faces wound inward would give -1.
  EXPECT_NEAR(PMP::volume(cube), 1.0, 1e-9);
  EXPECT_TRUE(PMP::is_outward_oriented(cube));
}
