// The prism and frustum faces written as ASCII STL, read back by meshio and
// checked by CGAL: a closed surface whose volume is the solid's, outward once
// the bases (which the builders turn into the solid) are turned over.
#include <SurfKit/QRNFastModeler.h>
#include <SurfKit/QRNPolygon.h>
#include <SurfKit/QRNSkinParameters.h>
#include <SurfKit/Rotations.h>

#include <TestSupport/RunTool.h>
#include <TestSupport/TempFolder.h>

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_processing/measure.h>
#include <CGAL/Polygon_mesh_processing/orientation.h>
#include <CGAL/Polygon_mesh_processing/polygon_soup_to_polygon_mesh.h>
#include <CGAL/Polygon_mesh_processing/repair_polygon_soup.h>
#include <CGAL/Surface_mesh.h>
#include <CGAL/boost/graph/helpers.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>

namespace {

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using Mesh = CGAL::Surface_mesh<Kernel::Point_3>;
namespace PMP = CGAL::Polygon_mesh_processing;

const double kPi = 3.141592653589793;

// Fans of the convex faces, each triangle with its face's normal; the last
// `inwardFaces` faces are written turned over.
void writeStl(const std::string& path, const std::vector<QRNSurface*>& faces, std::size_t inwardFaces)
{
  std::ofstream out(path);
  out.precision(17);
  out << "solid faces\n";
  for (std::size_t f = 0; f < faces.size(); ++f) {
    QRNSurface* face = faces[f];
    std::vector<QRNReal3D> v = static_cast<QRNPolygon*>(face)->getVertices();
    QRNReal3D n = face->normalAt(0, 0);
    if (f + inwardFaces >= faces.size()) {
      std::reverse(v.begin(), v.end());
      n = QRNReal3D(-n.x, -n.y, -n.z);
    }
    for (std::size_t i = 1; i + 1 < v.size(); ++i) {
      out << "facet normal " << n.x << " " << n.y << " " << n.z << "\n outer loop\n";
      for (const QRNReal3D& p : {v[0], v[i], v[i + 1]})
        out << "  vertex " << p.x << " " << p.y << " " << p.z << "\n";
      out << " endloop\nendfacet\n";
    }
  }
  out << "endsolid faces\n";
}

// What meshio reads back: the points, then the triangles.
void readWithMeshio(const std::string& path, std::vector<Kernel::Point_3>& points,
                    std::vector<std::vector<std::size_t>>& triangles)
{
  const char* script = R"(
import sys, meshio
m = meshio.read(sys.argv[1], file_format='stl')
print(len(m.points))
for p in m.points:
    print(repr(float(p[0])), repr(float(p[1])), repr(float(p[2])))
t = m.cells_dict['triangle']
print(len(t))
for c in t:
    print(int(c[0]), int(c[1]), int(c[2]))
)";
  const TestSupport::ToolResult result = TestSupport::RunTool({"/usr/bin/python3", "-c", script, path}, "");
  ASSERT_EQ(result.status, 0) << result.out;
  std::istringstream in(result.out);
  std::size_t n = 0;
  ASSERT_TRUE(in >> n);
  for (std::size_t i = 0; i < n; ++i) {
    double x, y, z;
    ASSERT_TRUE(in >> x >> y >> z);
    points.emplace_back(x, y, z);
  }
  ASSERT_TRUE(in >> n);
  for (std::size_t i = 0; i < n; ++i) {
    std::size_t a, b, c;
    ASSERT_TRUE(in >> a >> b >> c);
    triangles.push_back({a, b, c});
  }
}

void checkClosedSolid(const std::vector<QRNSurface*>& faces, std::size_t inwardFaces, double volume,
                      const std::string& name)
{
  TestSupport::TempFolder folder("fastmodeler");
  const std::string path = folder.path() + "/faces.stl";
  writeStl(path, faces, inwardFaces);
  std::vector<Kernel::Point_3> points;
  std::vector<std::vector<std::size_t>> triangles;
  readWithMeshio(path, points, triangles);
  ASSERT_FALSE(triangles.empty()) << name;
  // The closing corner of the last side comes from the angle 2 pi: equal to
  // the first corner only to the last bits, so merge what is that close.
  for (Kernel::Point_3& p : points)
    p = Kernel::Point_3(std::round(p.x() * 1e9) / 1e9, std::round(p.y() * 1e9) / 1e9, std::round(p.z() * 1e9) / 1e9);
  PMP::merge_duplicate_points_in_polygon_soup(points, triangles);
  ASSERT_TRUE(PMP::is_polygon_soup_a_polygon_mesh(triangles)) << name;
  Mesh mesh;
  PMP::polygon_soup_to_polygon_mesh(points, triangles, mesh);
  EXPECT_TRUE(CGAL::is_closed(mesh)) << name;
  EXPECT_TRUE(PMP::is_outward_oriented(mesh)) << name;
  EXPECT_NEAR(PMP::volume(mesh), volume, 1e-6 * volume) << name;
}

TEST(FastModelerMeshCheck, PrismsAreClosedOutwardAndOfTheirVolume)
{
  QRNSkinParameters record;
  const QRNMatrix3D frame = rotationMatrix(0.4, -0.8, 1.3);
  const QRNReal3D centre(2, -1, 0.5);
  for (int n : {3, 4, 7, 12}) {
    const double s = 1.3, h = 2.5;
    std::vector<QRNSurface*> faces = QRNFastModeler::createPrism(s, n, h, 1, 1, centre, frame, &record);
    ASSERT_EQ(faces.size(), static_cast<std::size_t>(n + 2));
    // The lower base points into the prism.
    checkClosedSolid(faces, 1, n * s * s * h / (4 * std::tan(kPi / n)), std::to_string(n) + " sides");
    for (QRNSurface* face : faces)
      delete face;
  }
}

TEST(FastModelerMeshCheck, FrustaAreClosedOutwardAndOfTheirVolume)
{
  QRNSkinParameters record;
  const QRNMatrix3D frame = rotationMatrix(-0.3, 0.6, 0.2);
  const QRNReal3D centre(0, 4, -2);
  struct Case
  {
    double ux, uy, lx, ly, h;
  } cases[] = {{1, 2, 3, 4, 2}, {3, 1, 1, 3, 1.5}, {2, 2, 2, 2, 1}};
  for (const Case& c : cases) {
    std::vector<QRNSurface*> faces =
        QRNFastModeler::createPyramidFrustum(c.ux, c.uy, c.lx, c.ly, c.h, 1, 1, centre, frame, &record);
    ASSERT_EQ(faces.size(), 6u);
    // The prismatoid rule: h / 6 (A_lower + A_upper + 4 A_middle).
    const double middle = (c.ux + c.lx) / 2 * (c.uy + c.ly) / 2;
    // Both bases point into the frustum.
    checkClosedSolid(faces, 2, c.h / 6 * (c.lx * c.ly + c.ux * c.uy + 4 * middle), "frustum");
    for (QRNSurface* face : faces)
      delete face;
  }
}

}  // namespace
