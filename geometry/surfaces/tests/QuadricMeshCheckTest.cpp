// Trimmed cone and cylinder tessellations checked independently: written as
// OBJ and read back into CGAL (a valid oriented manifold, no
// self-intersection, one boundary cycle per loop), every vertex on Open
// CASCADE's surface, and the two-sided Hausdorff distance to a fine grid of
// OCCT's points over the same region within the step.
#include "QuadricFixtures.h"
#include "TessellationMeshes.h"

#include <SurfKit/PainterVertexList.h>
#include <SurfKit/QRNMath.h>
#include <SurfKit/QRNSkinParameters.h>
#include <SurfKit/Tessellation.h>
#include <TestSupport/TempFolder.h>

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/IO/OBJ.h>
#include <CGAL/Polygon_mesh_processing/border.h>
#include <CGAL/Polygon_mesh_processing/distance.h>
#include <CGAL/Polygon_mesh_processing/polygon_soup_to_polygon_mesh.h>
#include <CGAL/Polygon_mesh_processing/self_intersections.h>
#include <CGAL/Surface_mesh.h>
#include <CGAL/boost/graph/helpers.h>

#include <ElSLib.hxx>
#include <gp_Ax3.hxx>
#include <gp_Cone.hxx>
#include <gp_Cylinder.hxx>

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace QuadricFixtures;
using namespace TessellationMeshes;
using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using CgalMesh = CGAL::Surface_mesh<Kernel::Point_3>;
namespace PMP = CGAL::Polygon_mesh_processing;

// Column 2 of the matrix becomes OCCT's axis and column 0 its U = 0 direction. Column 1 is not
// passed: gp_Ax3 derives Y as Z cross X, so the two placements agree only while m is right-handed.
gp_Ax3 placement(const QRNReal3D& c, const QRNMatrix3D& m)
{
  const QRNReal3D z = m.column(2), x = m.column(0);
  return gp_Ax3(gp_Pnt(c.x, c.y, c.z), gp_Dir(z.x, z.y, z.z), gp_Dir(x.x, x.y, x.z));
}

// A patch bounded by two parameter curves a(t), b(t) over t in [0, 1]: the
// loop runs along a and back along b.
struct Band
{
  // Takes t and w in [0, 1] and returns a point in the surface's own parameters. check uses w = 0
  // and w = 1 for the trimming loop and the whole square for the reference grid, so both describe
  // one region.
  std::function<QRNReal2D(double, double)> at;  // (t, w): w = 0 on a, 1 on b
};

// The surface must already be initialised and untrimmed. occt maps the surface's parameters to
// OCCT's point and is used both for the vertices and for the reference grid. A failed ASSERT
// leaves only this function, not the calling test.
void check(QRNSurface& surface, const Band& band, const std::function<gp_Pnt(const QRNReal2D&)>& occt, double step,
           const std::string& path)
{
  // Each side gives 33 points, the second in reverse so that the outline does not cross itself.
  // Repeating the first point closes the loop, 67 entries in all.
  std::vector<QRNReal2D> loop;
  for (int i = 0; i <= 32; ++i)
    loop.push_back(band.at(i / 32.0, 0.0));
  for (int i = 32; i >= 0; --i)
    loop.push_back(band.at(i / 32.0, 1.0));
  loop.push_back(loop.front());
  ASSERT_TRUE(surface.insBoundaryLoop(loop, true));

  Tessellation<PainterVertex> t;
  PainterVertexList list;
  surface.tessellateSurface(t, step, false, list);
  const Mesh mesh = indexed(list);
  ASSERT_FALSE(mesh.triangles.empty());
  // Running the stored parameters through OCCT tests position and parameters together: a point on
  // the surface with the wrong parameters fails too.
  for (const PainterVertex* v : mesh.vertices)
    EXPECT_LT(occt(v->params).Distance(gp_Pnt(v->point.x, v->point.y, v->point.z)), 1e-12);

  {
    // The inner block destroys the stream, and so flushes the file, before read_OBJ opens the same
    // path.
    std::ofstream obj(path);
    // Seventeen significant digits bring every double back exactly, so CGAL judges the same
    // vertices and not rounded ones.
    obj.precision(17);
    for (const PainterVertex* v : mesh.vertices)
      obj << "v " << v->point.x << " " << v->point.y << " " << v->point.z << "\n";
    // OBJ counts vertices from 1, the index triples from 0.
    for (const auto& f : mesh.triangles)
      obj << "f " << f[0] + 1 << " " << f[1] + 1 << " " << f[2] + 1 << "\n";
  }
  CgalMesh ours;
  ASSERT_TRUE(CGAL::IO::read_OBJ(path, ours));
  EXPECT_EQ(ours.number_of_faces(), mesh.triangles.size());
  EXPECT_TRUE(CGAL::is_valid_polygon_mesh(ours));
  EXPECT_FALSE(PMP::does_self_intersect(ours));
  std::vector<CgalMesh::Halfedge_index> cycles;
  PMP::extract_boundary_cycles(ours, std::back_inserter(cycles));
  // A hole or an open seam inside the patch would add a boundary cycle to that of the outline.
  EXPECT_EQ(cycles.size(), 1u);

  // The reference has 201 x 201 = 40401 points and 80000 triangles.
  const int n = 200;
  std::vector<Kernel::Point_3> points;
  std::vector<std::vector<std::size_t>> faces;
  for (int i = 0; i <= n; ++i)
    for (int j = 0; j <= n; ++j)
    {
      const gp_Pnt p = occt(band.at(static_cast<double>(i) / n, static_cast<double>(j) / n));
      points.emplace_back(p.X(), p.Y(), p.Z());
    }
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j)
    {
      // Points are stored row by row, j fastest. For i = 1, j = 0 this gives a = 201 and b = 402,
      // the same j in the next row. Both triangles share the diagonal a to b + 1 and turn the same
      // way, as the conversion to a mesh needs.
      const std::size_t a = i * (n + 1) + j, b = a + n + 1;
      faces.push_back({a, b, b + 1});
      faces.push_back({a, b + 1, a + 1});
    }
  CgalMesh reference;
  PMP::polygon_soup_to_polygon_mesh(points, faces, reference);
  // Each call samples its first mesh and measures to the second, so one direction is not enough:
  // this one finds triangles straying from the region, the next one finds parts of the region left
  // uncovered.
  const double there = PMP::approximate_Hausdorff_distance<CGAL::Sequential_tag>(
      ours, reference, PMP::parameters::number_of_points_per_area_unit(4000));
  const double back = PMP::approximate_Hausdorff_distance<CGAL::Sequential_tag>(
      reference, ours, PMP::parameters::number_of_points_per_area_unit(4000));
  EXPECT_LT(there, step + step / 10);
  EXPECT_LT(back, step + step / 10);
}

TEST(QuadricMeshCheck, TrimmedConeSectorAndCylinderBand)
{
  TestSupport::TempFolder folder;
  QRNSkinParameters record;
  const QRNMatrix3D frame = tiltedFrame();
  const QRNReal3D centre(0.2, -0.4, 1.0);
  const double step = 0.01;
  {
    SCOPED_TRACE("cone sector");
    QRNCone cone(&record, 0.5, 2.0, 2.0, centre, frame);
    ASSERT_TRUE(cone.init(true));
    // Here the slope is (2.0 - 0.5) / 2.0 = 0.75, so s = 0.6, and L, the slant length from base to
    // apex, is 2.0 / 0.6 = 3.333.
    const double s = cone.sinAlpha, L = cone.apexHeight / cone.cosAlpha;
    // OCCT's radius grows with V by the sine of the angle, so the angle is negative for a cone
    // that narrows upwards from base radius 2.0.
    const gp_Cone occt(placement(centre, frame), -std::asin(s), 2.0);
    // The developed cone spans 2 pi s = 3.770 radians; the band keeps 0.2 clear of the seam at
    // both ends.
    const double a0 = 0.2, a1 = 2.0 * kPi * s - 0.4;
    Band band{[=](double t, double w)
              {
                // Dividing a radius by s gives its distance from the apex. The radii run from 0.7
                // to 1.8, inside the cone's 0.5 to 2.0.
                const double a = a0 + (a1 - a0) * t, g = (0.7 + 1.1 * w) / s;
                return QRNReal2D(g * std::cos(a), g * std::sin(a));
              }};
    check(cone, band,
          [&](const QRNReal2D& p)
          {
            // Undoes the development: the plane angle divided by s is OCCT's U, and V is measured
            // from the base towards the apex. For radius 1.8, g = 3 and V = 0.333, and OCCT's
            // radius is 2 - 0.333 * 0.6 = 1.8.
            const double g = std::hypot(p.x, p.y);
            return ElSLib::Value(polarAngle(p.x, p.y) / s, L - g, occt);
          },
          step, folder.path() + "/cone.obj");
  }
  {
    SCOPED_TRACE("cylinder band");
    QRNCylinder cylinder(&record, 1.5, 3.0, centre, frame);
    ASSERT_TRUE(cylinder.init(true));
    const gp_Cylinder occt(placement(centre, frame), 1.5);
    const double C = cylinder.circumference;
    // The lower edge is a sine arch from 0.3 up to 0.7 and the upper edge is the same arch 2.0
    // higher, so the patch stays within the height of 3.0. In u it covers 0.28 to 0.72 of the
    // turn, away from the seam.
    Band band{[=](double t, double w)
              { return QRNReal2D(C * (0.28 + 0.44 * t), 0.3 + 0.4 * std::sin(kPi * t) + 2.0 * w); }};
    check(cylinder, band, [&](const QRNReal2D& p) { return ElSLib::Value(p.x / 1.5, p.y, occt); }, step,
          folder.path() + "/cylinder.obj");
  }
}

}  // namespace
