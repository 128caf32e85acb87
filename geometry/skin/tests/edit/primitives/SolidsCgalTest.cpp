// Skin solids mesh into closed surfaces: each solid's own patches, meshed
// patch by patch, read by CGAL as one polygon soup, are closed, free of
// self-intersections and enclose the exact solid's volume.

#include "PrimitivesFixture.h"
#include "../MeshSoup.h"

#include <SkinForge/QRNMesh2D.h>
#include <SkinForge/QRNMeshElem.h>
#include <SkinForge/QRNSkinSolid.h>
#include <SurfKit/QRNPrism.h>
#include <SurfKit/QRNPyramid.h>
#include <SurfKit/QRNSolidCylinder.h>
#include <SurfKit/QRNSolidSphere.h>

#include <CGAL/Polygon_mesh_processing/measure.h>
#include <CGAL/Polygon_mesh_processing/orientation.h>
#include <CGAL/Polygon_mesh_processing/self_intersections.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace {

using SkinMeshSoup::Mesh;
namespace PMP = CGAL::Polygon_mesh_processing;
using P = QRNReal3D;
using Primitives::kIdentity;

// The elements of the patches' meshes as one soup.
Mesh soupOf(const std::vector<QRNPatch*>& patches)
{
  // A patch without a mesh adds nothing; otherwise its elements are reached by following the next
  // pointers from the first one.
  std::vector<QRNMeshElem*> elements;
  for (QRNPatch* patch : patches)
    for (QRNMeshElem* e = patch->mesh ? patch->mesh->firstElement : nullptr; e; e = e->next)
      elements.push_back(e);
  return SkinMeshSoup::soupOf(elements, 1e6);
}

TEST(SkinSolidsMesh, ClosedWithTheSolidsVolume)
{
  // Area of a regular hexagon with side 1, about 2.598; times the height 2 it gives the prism's
  // volume of 5.196.
  const double hexagon = 1.5 * std::sqrt(3.0);
  struct Row
  {
    const char* name;
    std::function<QRNSolid*(QRNSkin&)> make;
    // The share is a relative tolerance: tiny for flat faces, which triangles fill exactly, and a
    // few percent for round ones, where they cut inside. The frustum's volume is h / 3 times the
    // sum of both bases and the root of their product: (2 + 0.5 + 1) / 3 = 1.167.
    double volume, share;
  } rows[] = {
      {"prism", [](QRNSkin& k) { return new QRNPrism(&k, 1.0, 6, 2.0, P(0, 0, 0), kIdentity, true, true); },
       hexagon * 2.0, 1e-6},
      {"pyramid frustum",
       [](QRNSkin& k) { return new QRNPyramid(&k, 1.0, 0.5, 2.0, 1.0, 1.0, P(0, 0, 0), kIdentity, true, true); },
       (2.0 + 0.5 + 1.0) / 3.0, 1e-6},
      {"cylinder",
       [](QRNSkin& k) { return new QRNSolidCylinder(&k, 0.5, 1.0, P(0, 0, 0), kIdentity, true, true); },
       M_PI * 0.25, 0.03},
      {"sphere", [](QRNSkin& k) { return new QRNSolidSphere(&k, P(0, 0, 0), 0.5); }, 4.0 / 3.0 * M_PI * 0.125,
       0.04},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    QRNSkin skin;
    QRNSkinSolid* solid = skin.insSolid(row.make(skin), 2);
    ASSERT_NE(solid, nullptr);
    // Each patch is meshed by itself, so the soup closes only if neighbours place the same points
    // along their common edge.
    for (QRNPatch* p : solid->getPatches())
      p->computeMesh("MoM", 0, 0.1, 0);
    Mesh mesh = soupOf(solid->getPatches());
    ASSERT_GT(mesh.number_of_faces(), 8u);
    EXPECT_TRUE(CGAL::is_closed(mesh));
    EXPECT_FALSE(PMP::does_self_intersect(mesh));
    // The volume is signed and turns negative when the triangles face inwards; which way they face
    // isn't tested here.
    EXPECT_NEAR(std::fabs(PMP::volume(mesh)), row.volume, row.share * row.volume);
  }
}

}  // namespace
