/*
 * Tests how a skin derives wedges, boundary edges, triangle normals and boundary nodes from its
 * meshes. Most cases put hand-made triangles into the mesh of one patch, run a computation and
 * then read the list it left in the skin. The order of a triangle's corners sets its normal, so it
 * decides which sides count as wedges and whether two neighbours agree. Running a computation
 * again on the same skin replaces its earlier result.
 */
#include <SkinForge/QRNEdge.h>
#include <SkinForge/QRNMesh.h>
#include <SkinForge/QRNMesh1D.h>
#include <SkinForge/QRNMesh2D.h>
#include <SkinForge/QRNMeshElem.h>
#include <SkinForge/QRNMeshVert.h>
#include <SkinForge/QRNMeshWedge.h>
#include <SkinForge/QRNPatch.h>
#include <SkinForge/QRNSkin.h>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

namespace {

// A patch of group 1 whose mesh holds the given triangles over the global mesh.
struct TriangleSkin
{
  QRNSkin skin;
  QRNPatch* patch = nullptr;

  explicit TriangleSkin(const std::vector<std::array<QRNReal3D, 3>>& triangles)
  {
    // The square merely provides a patch to carry the mesh; the triangles need not lie on it.
    patch = skin.insPolygon({QRNReal3D(0, 0, 0), QRNReal3D(1, 0, 0), QRNReal3D(1, 1, 0), QRNReal3D(0, 1, 0)}, 1);
    for (const auto& t : triangles)
      patch->mesh->addTri(t.data(), skin.getGlobalMesh());
    skin.insertNewEntitiesWithoutComputation();
  }
};

// The unit cube as 12 triangles, normals outward (or inward).
std::vector<std::array<QRNReal3D, 3>> cube(bool outward)
{
  // The three lowest bits of i are x, y and z, so corner 5 (binary 101) is (1, 0, 1).
  auto p = [](int i) { return QRNReal3D(i & 1, (i >> 1) & 1, (i >> 2) & 1); };
  // Each face as a corner loop seen from outside (counter-clockwise).
  const int faces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
  std::vector<std::array<QRNReal3D, 3>> out;
  for (const auto& f : faces) {
    // Each face is cut along the diagonal from its first corner: {0, 2, 3, 1} gives 0-2-3 and
    // 0-3-1. Swapping the last two corners of a triangle turns its normal inward.
    for (const auto& t : {std::array<int, 3>{f[0], f[1], f[2]}, std::array<int, 3>{f[0], f[2], f[3]}}) {
      if (outward)
        out.push_back({p(t[0]), p(t[1]), p(t[2])});
      else
        out.push_back({p(t[0]), p(t[2]), p(t[1])});
    }
  }
  return out;
}

// The mesh has 18 sides: 12 cube edges and 6 face diagonals. The diagonals join coplanar triangles
// and must not count. With inward normals the cube edges are found when both sides are asked for,
// and not otherwise.
TEST(WedgeTest, CubeEdgesAreWedgesOnlyOutwards)
{
  struct Case
  {
    bool outward;
    bool bothSides;
    std::size_t wedges;
  };
  for (const Case c : {Case{true, false, 12}, Case{false, false, 0}, Case{false, true, 12}, Case{true, true, 12}}) {
    TriangleSkin s(cube(c.outward));
    SCOPED_TRACE(c.outward ? "outward" : "inward");
    s.skin.computeMeshWedges(45.0, c.bothSides, false);
    ASSERT_EQ(s.skin.getMeshWedges().size(), c.wedges) << c.bothSides;
    for (const QRNMeshWedge& w : s.skin.getMeshWedges()) {
      // Every cube edge is one axis-parallel unit side, normals at right angles.
      EXPECT_NEAR((w.first - w.second).norm(), 1.0, 1e-12);
      EXPECT_NEAR(w.normal.dot(w.adjacentNormal), 0.0, 1e-12);
      EXPECT_NE(w.element, w.adjacentElement);
    }
    // A closed surface has no free side, and its neighbours agree in direction, so even the search
    // that includes conflicts finds nothing.
    s.skin.computeMeshBoundaryEdges(true, false);
    EXPECT_TRUE(s.skin.getMeshBoundaryEdges().empty());
  }
}

TEST(WedgeTest, FlatSidesAreNoWedgeAboveZeroDegrees)
{
  const QRNReal3D a(0, 0, 0), b(1, 0, 0), c(1, 1, 0), d(0, 1, 0);
  TriangleSkin s({{a, b, c}, {a, c, d}});
  s.skin.computeMeshWedges(1.0, true, false);
  EXPECT_TRUE(s.skin.getMeshWedges().empty());
  // The two triangles lie at an angle of zero across a-c. A limit of zero includes that side, so
  // the comparison with the limit is not strict.
  s.skin.computeMeshWedges(0.0, true, false);
  EXPECT_EQ(s.skin.getMeshWedges().size(), 1u);
}

TEST(WedgeTest, BoundaryEdgesOfOneTriangleAndOfAConflict)
{
  TriangleSkin one({{QRNReal3D(0, 0, 0), QRNReal3D(1, 0, 0), QRNReal3D(0, 1, 0)}});
  one.skin.computeMeshBoundaryEdges(false, false);
  const auto& edges = one.skin.getMeshBoundaryEdges();
  ASSERT_EQ(edges.size(), 3u);
  for (const QRNMeshWedge& w : edges) {
    EXPECT_NEAR(w.normal.z, 1.0, 1e-12);
    EXPECT_NEAR(w.adjacentNormal.z, -1.0, 1e-12);
    // A free side has no neighbour, so the one triangle stands on both sides of the entry, with
    // its normal reversed as the adjacent one.
    EXPECT_EQ(w.element, w.adjacentElement);
    EXPECT_EQ(w.group, w.adjacentGroup);
  }

  // Consistent neighbours: four free sides; then both run a -> c on the
  // shared side, found from each of them.
  const QRNReal3D a(0, 0, 0), b(1, 0, 0), c(1, 1, 0), d(0, 1, 0);
  TriangleSkin conflict({{a, b, c}, {a, c, d}});
  conflict.skin.computeMeshBoundaryEdges(false, false);
  EXPECT_EQ(conflict.skin.getMeshBoundaryEdges().size(), 4u);
  TriangleSkin flipped({{a, b, c}, {a, d, c}});
  // Swapping two corners makes both triangles run along the shared side in the same direction.
  // With conflicts included it is entered once from each triangle, 4 + 2 = 6; without them the
  // four free sides remain.
  flipped.skin.computeMeshBoundaryEdges(true, false);
  EXPECT_EQ(flipped.skin.getMeshBoundaryEdges().size(), 6u);
  flipped.skin.computeMeshBoundaryEdges(false, false);
  EXPECT_EQ(flipped.skin.getMeshBoundaryEdges().size(), 4u);
}

TEST(WedgeTest, NormalsByElementNumber)
{
  TriangleSkin s(cube(true));
  // Each known number yields six values, a point and then a normal. The repeated 4 is answered
  // twice and 99 is skipped, hence 12 values.
  const std::vector<double> v = s.skin.getMeshTriangleNormals({4, 4, 99});
  ASSERT_EQ(v.size(), 12u);
  for (int k = 0; k < 6; ++k)
    EXPECT_EQ(v[k], v[k + 6]);
  QRNReal3D c, n;
  EXPECT_FALSE(s.skin.getMeshTriangleNormal(4, c, n));
  EXPECT_NEAR(c.x, v[0], 1e-15);
  EXPECT_NEAR(n.norm(), 1.0, 1e-12);
  QRNReal3D keep(7, 7, 7);
  // The return value is false for element 4 as well, so it does not tell a hit from a miss. What
  // shows the miss is that the output keeps its 7.
  EXPECT_FALSE(s.skin.getMeshTriangleNormal(12, keep, keep));
  EXPECT_EQ(keep.x, 7);
}

TEST(WedgeTest, BoundaryNodesTwoPerWire)
{
  QRNSkin skin;
  QRNEdge* edge = skin.insSegment(QRNReal3D(0, 0, 0), QRNReal3D(3, 0, 0), 2);
  skin.insertNewEntitiesWithoutComputation();
  QRNMeshVert* v[4];
  for (int i = 0; i < 4; ++i)
    v[i] = skin.getGlobalMesh()->insVert(QRNReal3D(i, 0, 0), true);
  for (int i = 0; i < 3; ++i)
    edge->mesh->insWire(v[i], v[i + 1]);
  // Three wires give two nodes each, so the inner vertices are listed twice: 6 entries from 4
  // vertices. Group 0 gives as many as the edge's own group 2, while the unused group 5 gives
  // none.
  EXPECT_EQ(skin.getMeshBoundaryNodes(0).size(), 6u);
  EXPECT_EQ(skin.getMeshBoundaryNodes(2).size(), 6u);
  EXPECT_TRUE(skin.getMeshBoundaryNodes(5).empty());
}

}  // namespace
