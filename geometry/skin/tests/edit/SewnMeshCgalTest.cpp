// A sewn skin must mesh into a closed surface: the six squares of the unit
// cube, sewn and meshed patch by patch, read by CGAL as a polygon soup,
// oriented and made a Surface_mesh, are closed, free of self-intersections
// and enclose volume 1.

#include "SkinFixture.h"
#include "EditShapes.h"
#include "MeshSoup.h"

#include <SkinForge/QRNSkin.h>
#include <Basics/QRNComputation.h>

#include <CGAL/Polygon_mesh_processing/measure.h>
#include <CGAL/Polygon_mesh_processing/orientation.h>
#include <CGAL/Polygon_mesh_processing/self_intersections.h>
#include <gtest/gtest.h>

#include <cmath>

namespace {

using SkinMeshSoup::Mesh;
using SkinMeshSoup::soupOf;
namespace PMP = CGAL::Polygon_mesh_processing;
using P = QRNReal3D;

TEST(SewnMesh, TheCubeMeshesClosedWithVolumeOne)
{
  QRNSkin skin;
  SkinEditShapes::insertCube(skin, 1);
  QRNComputation progress;
  ASSERT_TRUE(skin.glueAll(progress, nullptr, nullptr, false));
  ASSERT_TRUE(checkTopology(skin));
  skin.getPatchList().forEach([](QRNPatch* p) { EXPECT_EQ(p->computeMesh("MoM", 0, 0.25, 0), 1); });
  Mesh mesh = soupOf(skin);
  ASSERT_GT(mesh.number_of_faces(), 12u);
  EXPECT_TRUE(CGAL::is_closed(mesh));
  EXPECT_FALSE(PMP::does_self_intersect(mesh));
  EXPECT_NEAR(std::fabs(PMP::volume(mesh)), 1.0, 1e-6);
}

}  // namespace
