// The meshed unit cube moved with scale 2 still meshes a closed surface,
// as CGAL sees it, of volume 8.

#include "TransformFixture.h"

#include "../MeshSoup.h"

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_processing/measure.h>
#include <CGAL/Polygon_mesh_processing/orient_polygon_soup.h>
#include <CGAL/Polygon_mesh_processing/polygon_soup_to_polygon_mesh.h>
#include <CGAL/Surface_mesh.h>
#include <SurfKit/Rotations.h>
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <tuple>

using namespace SkinTransformTest;

namespace {

using SkinMeshSoup::Mesh;
using SkinMeshSoup::soupOf;
namespace PMP = CGAL::Polygon_mesh_processing;

// Moves the meshed cube with a turn, a shift and scale 2, then turns its mesh into a CGAL surface
// mesh to test that it is closed and to measure its volume.
TEST(MovedCube, StaysClosedWithEightTimesTheVolume)
{
  QRNSkin skin;
  buildCube(skin, true);
  skin.moveSkin(P(2, -1, 0.5), rotationMatrix(0.4, 0.2, -0.9), P(0.5, 0.5, 0.5), 2.0);
  ASSERT_TRUE(checkTopology(skin));
  Mesh mesh = soupOf(skin);
  // Two triangles for each of six faces make 12, so a larger count means a mesh finer than the
  // bare cube.
  ASSERT_GT(mesh.number_of_faces(), 12u);
  EXPECT_TRUE(CGAL::is_closed(mesh));
  // The sign of the volume depends on the face orientation. Only the scale changes its size, by 2
  // * 2 * 2 = 8.
  EXPECT_NEAR(std::fabs(PMP::volume(mesh)), 8.0, 1e-6);
}

}  // namespace
