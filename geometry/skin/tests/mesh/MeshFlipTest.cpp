// Edge flips with their status codes, the flipping passes and the removal
// of unnecessary valence-4 vertices.

#include "MeshPassFixture.h"

#include <SkinForge/QRNEdge.h>
#include <SkinForge/QRNMesh1D.h>
#include <SkinForge/QRNMeshWire.h>
#include <SkinForge/QRNNode.h>
#include <SurfKit/QRNSegment.h>

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>
#include <string>

namespace {

class FlipTest : public testing::Test
{
protected:
  QRNMeshVert* at(char name, double x, double y, double z = 0.0)
  {
    QRNMeshVert* v = mesh.insVert(QRNReal3D(x, y, z), false);
    names[v] = name;
    return v;
  }
  std::string corners(const QRNMeshElem* e)
  {
    std::string out;
    for (int i = 0; i < e->numVerts; ++i)
      out += names[e->verts[i]];
    return out;
  }

  QRNSkin skin;
  QRNMesh2D mesh{nullptr, &skin};
  std::map<const QRNMeshVert*, char> names;
};

}  // namespace

TEST_F(FlipTest, TwoTrianglesTakeTheOtherDiagonalWithTheFirstOrientation)
{
  QRNMeshVert* A = at('A', 0, 0);
  QRNMeshVert* B = at('B', 1, 0);
  QRNMeshVert* C = at('C', 0.5, 1);
  QRNMeshVert* D = at('D', 0.5, -1);
  QRNMeshElem* first = mesh.insTri(A, B, C);
  QRNMeshElem* second = mesh.insTri(B, A, D);
  first->frontVolume = 1;
  first->backVolume = 2;
  second->frontVolume = 1;
  second->backVolume = 2;
  second->setLongTag(77);
  ASSERT_EQ(mesh.flip(first, 0, nullptr, nullptr, false), 0);
  EXPECT_EQ(corners(first), "DBC");
  EXPECT_EQ(corners(second), "CAD");
  EXPECT_EQ(second->getLongTag(), 77);
  EXPECT_TRUE(C->isConnectedTo(D));
  EXPECT_FALSE(A->isConnectedTo(B));
  EXPECT_EQ(second->frontVolume, 1);  // the neighbour ran B, A: no exchange
  EXPECT_GT(first->getNormal().z, 0.99);
  EXPECT_GT(second->getNormal().z, 0.99);
  ASSERT_NE(first->adjacent[2], nullptr);
  EXPECT_EQ(first->adjacent[2]->elem, second);
}

TEST_F(FlipTest, StatusCodes)
{
  QRNMeshVert* A = at('A', 0, 0);
  QRNMeshVert* B = at('B', 1, 0);
  QRNMeshVert* C = at('C', 0.5, 1);
  QRNMeshVert* D = at('D', 0.5, -1);
  QRNMeshElem* first = mesh.insTri(A, B, C);
  mesh.insTri(B, A, D);
  EXPECT_EQ(mesh.flip(nullptr, 0, nullptr, nullptr, false), 1);
  EXPECT_EQ(mesh.flip(first, 3, nullptr, nullptr, false), 1);
  EXPECT_EQ(mesh.flip(first, 1, nullptr, nullptr, false), 2);  // boundary side

  // A neighbour in another patch mesh.
  QRNMesh2D other(nullptr, &skin);
  QRNMeshVert* E = at('E', 1, 1.2);
  QRNMeshElem* foreign = other.insTri(C, B, E);
  first->insAdjElem(static_cast<char>(1), foreign);
  EXPECT_EQ(mesh.flip(first, 1, nullptr, nullptr, false), 3);
}

TEST_F(FlipTest, WiresLockTheirSideUnlessTheEdgeIsSuppressed)
{
  QRNNode start(&skin, QRNReal3D(0, 0, 0));
  QRNNode end(&skin, QRNReal3D(1, 0, 0));
  QRNEdge edge(&skin, &start, &end);
  ASSERT_NE(edge.mesh, nullptr);
  if (edge.mesh->edges.empty())
    edge.mesh->edges.push_back(&edge);
  for (bool suppressed : {false, true}) {
    QRNMesh2D m(nullptr, &skin);
    QRNMeshVert* A = m.insVert(QRNReal3D(0, 0, 0), false);
    QRNMeshVert* B = m.insVert(QRNReal3D(1, 0, 0), false);
    QRNMeshVert* C = m.insVert(QRNReal3D(0.5, 1, 0), false);
    QRNMeshVert* D = m.insVert(QRNReal3D(0.5, -1, 0), false);
    QRNMeshElem* first = m.insTri(A, B, C);
    m.insTri(B, A, D);
    QRNMeshWire* w = edge.mesh->insWireAfter(A, B, nullptr);
    edge.suppressed = suppressed;
    EXPECT_EQ(m.flip(first, 0, nullptr, nullptr, false), suppressed ? 0 : 3) << suppressed;
    edge.mesh->elimWire(w);
  }
}

TEST_F(FlipTest, QuadrilateralCandidatesAndForce)
{
  // A square (A, B, C, E) beside a triangle (B, A, D): a quadrilateral and
  // a triangle come out; a pentagon choice is passed over.
  QRNMeshVert* A = at('A', 0, 0);
  QRNMeshVert* B = at('B', 1, 0);
  QRNMeshVert* C = at('C', 1, 1);
  QRNMeshVert* E = at('E', 0, 1);
  QRNMeshVert* D = at('D', 0.5, -0.5);
  QRNMeshElem* quad = mesh.insQuad(A, B, C, E);
  QRNMeshElem* tri = mesh.insTri(B, A, D);
  ASSERT_EQ(mesh.flip(quad, 0, nullptr, nullptr, false), 0);
  EXPECT_EQ(quad->numVerts + tri->numVerts, 7);
  EXPECT_EQ(mesh.numQuadrilaterals, 1);
  EXPECT_EQ(mesh.numTriangles, 1);

  // Two quadrilaterals of a convex hexagon give two quadrilaterals again
  // (the pentagon choice first is passed over).
  QRNMesh2D pair(nullptr, &skin);
  QRNMeshVert* p[6];
  for (int i = 0; i < 3; ++i) {
    const double bulge = i == 1 ? 0.3 : 0.0;
    p[i] = pair.insVert(QRNReal3D(i, -bulge, 0), false);
    p[i + 3] = pair.insVert(QRNReal3D(i, 1 + bulge, 0), false);
  }
  QRNMeshElem* left = pair.insQuad(p[0], p[1], p[4], p[3]);
  QRNMeshElem* right = pair.insQuad(p[1], p[2], p[5], p[4]);
  ASSERT_EQ(pair.flip(left, 1, nullptr, nullptr, false), 0);
  EXPECT_EQ(left->numVerts, 4);
  EXPECT_EQ(right->numVerts, 4);
  EXPECT_FALSE(p[1]->isConnectedTo(p[4]));
  EXPECT_GT(left->getNormal().z, 0.99);
  EXPECT_GT(right->getNormal().z, 0.99);

  // A folded result is refused (4 or 5), made with the force flag.
  QRNMesh2D folded(nullptr, &skin);
  QRNMeshVert* a = folded.insVert(QRNReal3D(0, 0, 0), false);
  QRNMeshVert* b = folded.insVert(QRNReal3D(1, 0, 0), false);
  QRNMeshVert* c = folded.insVert(QRNReal3D(0.2, 1, 0), false);
  QRNMeshVert* d = folded.insVert(QRNReal3D(-0.4, -0.1, 0), false);
  QRNMeshElem* t1 = folded.insTri(a, b, c);
  folded.insTri(b, a, d);
  const int refused = folded.flip(t1, 0, nullptr, nullptr, false);
  EXPECT_TRUE(refused == 4 || refused == 5) << refused;
  EXPECT_TRUE(a->isConnectedTo(b));
  EXPECT_EQ(folded.flip(t1, 0, nullptr, nullptr, true), 0);
  EXPECT_TRUE(c->isConnectedTo(d));
}

TEST_F(FlipTest, SlightlyBentQuadrilateralIsRefused)
{
  // A flip whose quadrilateral has a corner lifted by 1 degree is refused
  // with 5; lifted by 0.05 degrees it is made.
  for (double degrees : {1.0, 0.05}) {
    QRNMesh2D m(nullptr, &skin);
    const double z = std::tan(degrees * M_PI / 180.0);
    QRNMeshVert* A = m.insVert(QRNReal3D(0, 0, 0), false);
    QRNMeshVert* B = m.insVert(QRNReal3D(1, 0, 0), false);
    QRNMeshVert* C = m.insVert(QRNReal3D(1, 1, z), false);
    QRNMeshVert* E = m.insVert(QRNReal3D(0, 1, 0), false);
    QRNMeshVert* D = m.insVert(QRNReal3D(0.5, -0.5, 0), false);
    QRNMeshElem* quad = m.insQuad(A, B, C, E);
    m.insTri(B, A, D);
    const int status = m.flip(quad, 0, nullptr, D, false);
    EXPECT_EQ(status, degrees > 0.5 ? 5 : 0) << degrees << " gave " << status;
  }
}

TEST(FlipPassTest, EmptyMeshesAndFixedPoints)
{
  QRNSkin skin;
  QRNMesh2D empty(nullptr, &skin);
  EXPECT_EQ(empty.refineMeshByDelaunayFlipping(nullptr), 0);
  EXPECT_EQ(empty.refineMeshByBestQualityFlipping(nullptr), 0);
  EXPECT_EQ(empty.refineMeshByFlippingDegenerateEdges(), 0);
  EXPECT_EQ(empty.refineMeshByFlippingCornerTriangles(skin.getGlobalMesh()), 0);
  EXPECT_EQ(empty.refineMeshByEliminatingUnnecessaryTriangles(0.0, skin.getGlobalMesh()), 0);
  EXPECT_EQ(empty.refineMeshByBestFitFlipping(), 0);

  // A square grid cut along the short diagonals is a fixed point.
  PatchFixture f(PatchFixture::unitSquare());
  f.grid(4, false);
  EXPECT_EQ(f.mesh->refineMeshByDelaunayFlipping(nullptr), 0);
}

TEST(FlipPassTest, ShortestDiagonalFlippingOfARandomPointSetReachesAFixedPoint)
{
  PatchFixture f(PatchFixture::unitSquare());
  std::mt19937 random(7);
  std::uniform_real_distribution<double> jitter(-0.3, 0.3);
  const int n = 8;
  // Jittered grid points; rim points slide along the rim only.
  f.grid(n, false, [&](double u, double v) {
    const bool uRim = u == 0.0 || u == 1.0, vRim = v == 0.0 || v == 1.0;
    return QRNReal3D(uRim ? u : u + jitter(random) / n, vRim ? v : v + jitter(random) / n, 0.0);
  });
  ASSERT_EQ(f.check(), "ok");
  int passes = 0;
  while (f.mesh->refineMeshByDelaunayFlipping(nullptr) > 0 && passes < 100)
    ++passes;
  EXPECT_LT(passes, 100);
  EXPECT_EQ(f.check(), "ok");
  // Every triangulation of the points has scipy's triangle count; the
  // shortest-diagonal fixed point need not be Delaunay's own.
  EXPECT_EQ(f.check("count"), "ok");
  for (QRNMeshElem* e : f.elements())
    for (int s = 0; s < 3; ++s)
      EXPECT_FALSE(f.mesh->isEdgeToDelaunayFlip(e, s, nullptr, nullptr));
}

TEST(FlipPassTest, UnnecessaryTrianglesAroundAValence4Vertex)
{
  // A square of four triangles around an inner centre, and the same around
  // a centre that belongs to the rim.
  for (bool innerCentre : {true, false}) {
    PatchFixture g(PatchFixture::unitSquare());
    g.mesh->settings.length = 2.0;  // opposite corners within 1.1 x 2
    QRNMeshVert* c[4] = {g.rim({0, 0, 0}), g.rim({1, 0, 0}), g.rim({1, 1, 0}), g.rim({0, 1, 0})};
    QRNMeshVert* centre = innerCentre ? g.inner({0.5, 0.4, 0}) : g.rim({0.5, 0.4, 0});
    for (int k = 0; k < 4; ++k)
      g.mesh->insTri(c[k], c[(k + 1) % 4], centre);
    ASSERT_EQ(centre->numNearVertices, 4);
    EXPECT_EQ(g.mesh->refineMeshByEliminatingUnnecessaryTriangles(0.0, g.skin.getGlobalMesh()), innerCentre ? 1 : 0);
    EXPECT_EQ(g.mesh->numTriangles, innerCentre ? 2 : 4);
    EXPECT_EQ(g.check(), "ok");
  }
}
