// Side and element splits, vertex elimination, the split and merge drivers,
// projection on the patch surfaces, smoothing and the fractal noise.

#include "MeshPassFixture.h"

#include <SkinForge/MeshRandom.h>
#include <SkinForge/QRNEdge.h>
#include <SkinForge/QRNMesh1D.h>
#include <SkinForge/QRNMeshWire.h>
#include <SkinForge/QRNNode.h>
#include <Basics/QRNComputation.h>
#include <SurfKit/QRNSegment.h>
#include <SurfKit/QRNSphere.h>

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace {

// Triangles and quadrilaterals together, taken from the mesh's own counters. The tests compare it
// before and after an operation to see how many elements were really made or removed.
int splitCount(QRNMesh2D* m)
{
  return m->numTriangles + m->numQuadrilaterals;
}

// The side index of a-b in e, or -1.
int sideOf(const QRNMeshElem* e, const QRNMeshVert* a, const QRNMeshVert* b)
{
  for (int s = 0; s < e->numVerts; ++s) {
    const QRNMeshVert* x = e->verts[s];
    // Side s runs from vertex s to the next one, and the modulo closes the ring: side 2 of a
    // triangle joins vertices 2 and 0.
    const QRNMeshVert* y = e->verts[(s + 1) % e->numVerts];
    // Both directions count, since two neighbours run along a common side in opposite senses.
    if ((x == a && y == b) || (x == b && y == a))
      return s;
  }
  return -1;
}

// Gives the first element in list order that has the side a-b, with the side's index in it. An
// inner side belongs to two elements and either may be returned. With no match the result is null
// and side is -1, provided the mesh has elements.
QRNMeshElem* holder(PatchFixture& f, const QRNMeshVert* a, const QRNMeshVert* b, int& side)
{
  for (QRNMeshElem* e : f.elements())
    if ((side = sideOf(e, a, b)) >= 0)
      return e;
  return nullptr;
}

// An edge from (0, 0, 0) to (2, 0, 0) whose curve runs 0.1 below its nodes.
struct EdgeBelow
{
  explicit EdgeBelow(QRNSkin& skin)
      : start(&skin, QRNReal3D(0, 0, 0)), end(&skin, QRNReal3D(2, 0, 0)), edge(&skin, &start, &end)
  {
    auto* curve = new QRNSegment(&skin, QRNReal3D(0, -0.1, 0), QRNReal3D(2, -0.1, 0));
    curve->init(true);
    // The edge was made from its two nodes; giving it this curve is what sets the 0.1 gap between
    // nodes and geometry that the tests measure.
    edge.curve = curve;
    // The edge's mesh has to list the edge, so it is added when the list is still empty.
    if (edge.mesh->edges.empty())
      edge.mesh->edges.push_back(&edge);
  }
  // Both nodes come before the edge, which is constructed from their addresses.
  QRNNode start;
  QRNNode end;
  QRNEdge edge;
};

// Where two vertices would merge (not lenient).
struct Place
{
  Place(const QRNMeshVert* a, const QRNMeshVert* b)
      : dimension(QRNMesh::computeMidPoint(a, b, p, uv, t, patch, edge, false))
  {
  }
  QRNReal3D p;
  QRNReal2D uv;
  double t = -1;
  QRNPatch* patch = nullptr;
  QRNEdge* edge = nullptr;
  // Has to stay the last member. computeMidPoint writes into the others while this one is
  // initialised, and members are initialised in order of declaration; placed earlier, the defaults
  // of t, patch and edge would overwrite the results. The value is 1 for a place on an edge's
  // curve and 2 for one on a patch's surface.
  int dimension;
};

}  // namespace

TEST(SplitTest, SideSplitsReplaceEveryElementOnTheSide)
{
  struct Row
  {
    bool quadBeside;
    // A triangle is cut in two and a quadrilateral on the side in three triangles: 2 + 2 = 4, or 2
    // + 3 = 5 with no quadrilateral left.
    int elements;
  } rows[] = {{false, 4}, {true, 5}};
  for (const Row& r : rows) {
    PatchFixture f({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}});
    QRNMeshVert* A = f.inner({1, 0.5, 0});
    QRNMeshVert* B = f.inner({1, 1.5, 0});
    QRNMeshVert* C = f.inner({1.6, 1, 0});
    QRNMeshVert* D = f.inner({0.4, 0.5, 0});
    QRNMeshVert* E = f.inner({0.4, 1.5, 0});
    // With the corners in the order A, C, B, side 2 runs from B to A. That is the side shared with
    // the second element, and its middle is (1, 1, 0).
    QRNMeshElem* e = f.mesh->insTri(A, C, B);
    if (r.quadBeside)
      f.mesh->insQuad(B, E, D, A);
    else
      f.mesh->insTri(B, E, A);
    QRNMeshVert* made = nullptr;
    ASSERT_EQ(f.mesh->splitEdge(e, 2, f.skin.getGlobalMesh(), &made, false), 0);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->mesh, f.mesh);  // projected on the plane: an inner vertex
    EXPECT_NEAR(made->position.y, 1.0, 1e-12);
    EXPECT_EQ(splitCount(f.mesh), r.elements);
    EXPECT_EQ(f.mesh->numQuadrilaterals, 0);
    EXPECT_EQ(f.check(), "ok");
  }
}

TEST(SplitTest, SplitPointAndRefusals)
{
  PatchFixture f({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}});
  QRNMeshVert* A = f.inner({1, 0.5, 0});
  QRNMeshVert* B = f.inner({1, 1.5, 0});
  QRNMeshVert* C = f.inner({1.6, 1, 0});
  QRNMeshElem* e = f.mesh->insTri(A, C, B);
  // A triangle has sides 0 to 2, so 3 and -1 lie just outside the range; both are refused with 1,
  // and the same element is still usable for the split below.
  EXPECT_EQ(f.mesh->splitEdge(e, 3, f.skin.getGlobalMesh(), nullptr, false), 1);
  EXPECT_EQ(f.mesh->splitEdge(e, -1, f.skin.getGlobalMesh(), nullptr, false), 1);
  // A split point off the side by more than the mesh tolerance: the midpoint.
  const QRNReal3D off(1.1, 0.7, 0);
  QRNMeshVert* made = nullptr;
  ASSERT_EQ(f.mesh->splitEdgeWithFractalZ(e, 2, f.skin.getGlobalMesh(), &made, 0, false, false, &off, true), 0);
  EXPECT_NEAR(made->position.y, 1.0, 1e-12);
  EXPECT_NEAR(made->position.x, 1.0, 1e-12);
  for (QRNMeshElem* x : f.elements())
    EXPECT_EQ(x->getLongTag(), 5555);
  // On the side within the tolerance: that point.
  QRNMeshElem* g = nullptr;
  int side = -1;
  // The first split replaced the elements on the side, so the one holding the half from A to the
  // new vertex is looked up again. That half runs from y = 0.5 to 1, and the next split point at
  // 0.6 lies on it.
  g = holder(f, A, made, side);
  ASSERT_NE(g, nullptr);
  const QRNReal3D on(1, 0.6, 0);
  ASSERT_EQ(f.mesh->splitEdgeWithFractalZ(g, side, f.skin.getGlobalMesh(), &made, 0, false, false, &on, false), 0);
  EXPECT_NEAR(made->position.y, 0.6, 1e-12);
}

TEST(SplitTest, SplitTargetFollowsTheWireAlongTheSide)
{
  struct Row
  {
    bool wire, suppressed;
    const char* target;
  } rows[] = {{true, false, "edge"}, {true, true, "patch"}, {false, false, "patch"}};
  for (const Row& r : rows) {
    PatchFixture f({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}});
    // A curve below the side: the new vertex lands on it.
    EdgeBelow below(f.skin);
    QRNEdge& edge = below.edge;
    // A suppressed edge no longer attracts the new vertex, even though a wire runs along the side;
    // the split then behaves as if there were no wire.
    edge.suppressed = r.suppressed;
    // A and B belong to the edge's mesh and C to the patch's, so the side A-B is one that the edge
    // could claim.
    QRNMeshVert* A = edge.mesh->insVert(QRNReal3D(0, 0, 0), false);
    QRNMeshVert* B = edge.mesh->insVert(QRNReal3D(2, 0, 0), false);
    QRNMeshVert* C = f.inner({1, 1, 0});
    QRNMeshElem* e = f.mesh->insTri(A, B, C);
    if (r.wire)
      edge.mesh->insWireAfter(A, B, nullptr);
    // The edge keeps its vertices in order along the curve. The list is filled by hand here so
    // that the check below can see the new vertex go between A and B and not to the end.
    edge.meshVertices.pushBack(A);
    edge.meshVertices.pushBack(B);
    QRNMeshVert* made = nullptr;
    ASSERT_EQ(f.mesh->splitEdge(e, 0, f.skin.getGlobalMesh(), &made, false), 0) << r.target;
    // "store" stands for a vertex that landed in neither mesh; no row expects it, so it would fail
    // with a readable word.
    const std::string where = made->mesh == edge.mesh ? "edge" : made->mesh == f.mesh ? "patch" : "store";
    EXPECT_EQ(where, r.target);
    if (where == "edge") {
      EXPECT_NEAR(made->position.y, -0.1, 1e-9);
      EXPECT_EQ(edge.mesh->numWires, 2);
      std::vector<QRNMeshVert*> listed;
      edge.meshVertices.forEach([&](QRNMeshVert* v) { listed.push_back(v); });
      EXPECT_EQ(listed, (std::vector<QRNMeshVert*>{A, made, B}));
    } else {
      EXPECT_NEAR(made->position.y, 0.0, 1e-12);
    }
    EXPECT_EQ(splitCount(f.mesh), 2);
    // The triangle uses A and B, which belong to the edge's mesh, so the patch's mesh is emptied
    // first. The edge also goes out of scope before the fixture does.
    f.mesh->clear();
    edge.mesh->clear();
  }
}

TEST(MidPointTest, JoinedVerticesMeetOnTheCurveOrTheSurface)
{
  // Makes the unit sphere about the origin, so that the distance of a point from the origin tells
  // whether it lies on the surface.
  auto cap = [](QRNSkinParameters* p) {
    auto* sphere = new QRNSphere(p, QRNReal3D(0, 0, 0), 1.0, true);
    sphere->init(true);
    return static_cast<QRNSurface*>(sphere);
  };
  {
    // Two ends of a wire of an edge whose curve runs 0.1 below them.
    PatchFixture f(PatchFixture::unitSquare());
    EdgeBelow below(f.skin);
    QRNEdge& edge = below.edge;
    QRNLine* curve = edge.curve;
    const QRNMeshVert* a = edge.mesh->insVert(QRNReal3D(0, 0, 0), false);
    const QRNMeshVert* b = edge.mesh->insVert(QRNReal3D(2, 0, 0), false);
    edge.mesh->insWireAfter(const_cast<QRNMeshVert*>(a), const_cast<QRNMeshVert*>(b), nullptr);
    // The middle of the chord is (1, 0, 0). With a wire between the ends the place moves to the
    // curve, at (1, -0.1, 0), and the parameter t must evaluate to the same point.
    const Place place(a, b);
    EXPECT_EQ(place.dimension, 1);
    EXPECT_EQ(place.edge, &edge);
    EXPECT_NEAR((place.p - QRNReal3D(1, -0.1, 0)).norm(), 0.0, 1e-9);
    EXPECT_NEAR((curve->evaluateAt(place.t) - place.p).norm(), 0.0, 1e-9);
    // Works out the same place as above and also makes the vertex, in the mesh of the edge and
    // with its curve parameter set.
    QRNMeshVert* m = QRNMesh::insMidPointVert(a, b, f.skin.getGlobalMesh());
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->mesh, edge.mesh);
    EXPECT_NEAR((m->position - QRNReal3D(1, -0.1, 0)).norm(), 0.0, 1e-9);
    EXPECT_NEAR(m->curveParameter, place.t, 1e-12);
    edge.mesh->clear();
  }
  {
    // Two inner vertices of a triangle on a unit sphere: their chord's
    // middle lies inside; the meeting place is on the sphere.
    PatchFixture f{std::function<QRNSurface*(QRNSkinParameters*)>(cap)};
    // The height that puts (0.5, 0, z) on the unit sphere: the root of 0.75, about 0.866. The
    // chord's middle is then (0, 0, 0.866), and by symmetry the surface point above it has x = 0.
    const double z = std::sqrt(1.0 - 0.5 * 0.5);
    const QRNMeshVert* a = f.inner({0.5, 0, z});
    const QRNMeshVert* b = f.inner({-0.5, 0, z});
    f.mesh->insTri(const_cast<QRNMeshVert*>(a), const_cast<QRNMeshVert*>(b), f.inner({0, 0.5, z}));
    const Place place(a, b);
    EXPECT_EQ(place.dimension, 2);
    EXPECT_EQ(place.patch, f.patch);
    EXPECT_NEAR(place.p.norm(), 1.0, 1e-9);
    EXPECT_NEAR(place.p.x, 0.0, 1e-9);
    QRNMeshVert* m = QRNMesh::insMidPointVert(a, b, f.skin.getGlobalMesh());
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->mesh, f.mesh);
    EXPECT_NEAR(m->position.norm(), 1.0, 1e-9);
    // Position and surface parameters must describe the same point, otherwise later work that
    // starts from the parameters would move the vertex.
    EXPECT_NEAR((f.patch->surface->evaluateAt(m->surfaceParameters.x, m->surfaceParameters.y) - m->position).norm(),
                0.0, 1e-9);
  }
}

TEST(SplitTest, AnIsolatedElementIsCutAroundItsCentre)
{
  PatchFixture f(PatchFixture::unitSquare());
  QRNMeshElem* e = f.mesh->insTri(f.inner({0.1, 0.1, 0}), f.inner({0.9, 0.1, 0}), f.inner({0.5, 0.8, 0}));
  // Starts as true so that the false expected below must have been written by the call.
  bool failed = true;
  // With true as first argument the question also acts: the triangle is cut into three around a
  // new inner vertex. Each piece then has neighbours, which is why the later calls, made with
  // false, find none isolated.
  EXPECT_TRUE(e->isIsolated(true, &failed));
  EXPECT_FALSE(failed);
  EXPECT_EQ(f.mesh->numTriangles, 3);
  for (QRNMeshElem* piece : f.elements())
    EXPECT_FALSE(piece->isIsolated(false, nullptr));
}

TEST(SplitTest, CrossSplitsAndVertexInsertion)
{
  PatchFixture f(PatchFixture::unitSquare());
  f.grid(1, true);
  QRNMeshElem* quad = f.mesh->firstElement;
  const QRNReal3D corner(0, 0, 0);
  // A centre on a corner is refused; without a point the centroid serves.
  EXPECT_EQ(f.mesh->splitWithCross(quad, f.skin.getGlobalMesh(), &corner, 0), 1);
  EXPECT_EQ(splitCount(f.mesh), 1);
  EXPECT_EQ(f.mesh->splitWithCross(quad, f.skin.getGlobalMesh(), nullptr, 1), 0);
  EXPECT_EQ(splitCount(f.mesh), 4);
  EXPECT_EQ(f.mesh->firstElement->getLongTag(), 5555);
  EXPECT_EQ(f.check(), "ok");
  QRNReal3D p(0.5, 0.25, 0);  // on the side between the centre and a corner
  f.mesh->insMeshVert(p, f.skin.getGlobalMesh(), true);
  // The inserted vertex brings two more elements, 4 + 2 = 6, and the check after it shows that no
  // neighbour was left with a hanging vertex.
  EXPECT_EQ(splitCount(f.mesh), 6);
  EXPECT_EQ(f.check(), "ok");
}

TEST(SplitTest, QuadrilateralCuts)
{
  PatchFixture f(PatchFixture::unitSquare());
  auto v = f.grid(2, true);
  QRNMeshElem* first = f.mesh->firstElement;
  // The corners are noted before the cut, since the element itself may not survive it.
  QRNMeshVert* w0 = first->verts[0];
  QRNMeshVert* w2 = first->verts[2];
  EXPECT_TRUE(f.mesh->splitQuadrilateral(first, false));
  EXPECT_TRUE(w0->isConnectedTo(w2));  // equal scores: diagonal 0-2
  // One of the four quadrilaterals is already cut, so three remain. The second call finds none and
  // returns 0, and 4 * 2 = 8 triangles are left.
  EXPECT_EQ(f.mesh->splitAllQuadrilaterals(false), 3);
  EXPECT_EQ(f.mesh->splitAllQuadrilaterals(false), 0);
  EXPECT_EQ(f.mesh->numTriangles, 8);
  // Only triangles are left by now, so the first element is one: splitQuadrilateral answers false
  // and splitAtVertex answers 1, both without changing the mesh.
  EXPECT_FALSE(f.mesh->splitQuadrilateral(f.mesh->firstElement, false));
  EXPECT_EQ(f.mesh->splitAtVertex(f.mesh->firstElement, 0, false), 1);
  EXPECT_EQ(f.mesh->refineMeshBySplittingNonConvexNonPlanarElements(false), 0);
  EXPECT_EQ(f.check(), "ok");
}

TEST(SplitTest, ThreeAndTwoValentVertices)
{
  PatchFixture f(PatchFixture::unitSquare());
  // The outer corners are made with rim and the middle vertex with inner. Elimination is meant for
  // inner vertices, so the difference decides what may be removed.
  QRNMeshVert* a = f.rim({0, 0, 0});
  QRNMeshVert* b = f.rim({1, 0, 0});
  QRNMeshVert* c = f.rim({0.5, 1, 0});
  QRNMeshVert* v = f.inner({0.5, 0.4, 0});
  f.mesh->insTri(a, b, v);
  f.mesh->insTri(b, c, v);
  f.mesh->insTri(c, a, v);
  EXPECT_FALSE(f.mesh->elimTriValentVertex(a, false, false, false));  // not inner
  // The three triangles around v become the one triangle a, b, c. Its normal must still point to
  // +z, which shows that the winding of the old triangles was kept.
  EXPECT_EQ(f.mesh->refineMeshByEliminating3valentVertices(false, false, false), 1);
  ASSERT_EQ(splitCount(f.mesh), 1);
  EXPECT_GT(f.mesh->firstElement->getNormal().z, 0.99);
  EXPECT_EQ(f.check(), "ok");

  // A lone triangle with an inner corner of valence 2 goes.
  QRNMeshVert* p = f.inner({0.2, 0.2, 0});
  QRNMeshVert* q = f.inner({0.3, 0.2, 0});
  QRNMeshVert* r = f.inner({0.25, 0.3, 0});
  f.mesh->insTri(p, q, r);
  // All three corners have valence 2, but the triangle goes with the first of them, so the count
  // is 1 and not 3. The large triangle's corners have valence 2 as well; they lie on the rim and
  // it stays.
  EXPECT_EQ(f.mesh->refineMeshByEliminating2ValentVertices(), 1);
  EXPECT_EQ(splitCount(f.mesh), 1);
}

TEST(SplitTest, LengthDrivers)
{
  QRNComputation progress;
  {
    PatchFixture f(PatchFixture::unitSquare());
    f.grid(2, false);
    const int before = splitCount(f.mesh);
    // Three limits that must split nothing: one too small to be accepted, one that is not a
    // number, and one longer than the longest side, which is 0.707 in this grid.
    EXPECT_EQ(f.mesh->refineMeshBySplittingAllEdgesLongerThan(1e-9, f.skin.getGlobalMesh(), progress), 0);
    EXPECT_EQ(f.mesh->refineMeshBySplittingAllEdgesLongerThan(std::nan(""), f.skin.getGlobalMesh(), progress), 0);
    EXPECT_EQ(f.mesh->refineMeshBySplittingAllEdgesLongerThan(5.0, f.skin.getGlobalMesh(), progress), 0);
    EXPECT_EQ(splitCount(f.mesh), before);
    // The patch is flat, so the elements lie on it already and none is too distant.
    EXPECT_EQ(f.mesh->refineMeshBySplittingDistantElems(0.01, f.skin.getGlobalMesh(), progress), 0);
    EXPECT_GT(f.mesh->refineMeshBySplittingAllEdgesLongerThan(0.3, f.skin.getGlobalMesh(), progress), 0);
    EXPECT_EQ(f.check(), "ok");
  }
  {
    // The L-shaped patch: sides longer than 0.3 split once each.
    PatchFixture f({{0, 0, 0}, {1, 0, 0}, {1, 0.5, 0}, {0.5, 0.5, 0}, {0.5, 1, 0}, {0, 1, 0}});
    auto v = f.grid(2, false);
    // Drop the cell outside the L.
    for (QRNMeshElem* e : f.elements()) {
      const QRNReal3D c = e->getCentroid();
      if (c.x > 0.5 && c.y > 0.5)
        f.mesh->elimElem(e);
    }
    // The 2 by 2 grid has 8 triangles, and the cell outside the L takes two of them away.
    ASSERT_EQ(splitCount(f.mesh), 6);
    // The sides along the axes are 0.5 long and the diagonals 0.707, so at a limit of 0.6 the
    // diagonals alone qualify.
    EXPECT_GT(f.mesh->refineMeshBySplittingEdgesLongerThan(0.6, false, f.skin.getGlobalMesh(), progress, false), 0);
    EXPECT_EQ(f.check(), "ok");
  }
  {
    // Short sides: the shortest merges first, each vertex once a pass.
    PatchFixture f(PatchFixture::unitSquare());
    // The middle column moves from 0.5 to 0.27, only 0.02 from the column at 0.25. These short
    // sides fall under the limit of 0.05, while the sides along the other direction remain 0.25
    // long.
    auto v = f.grid(4, false, [](double u, double w) { return QRNReal3D(u == 0.5 ? 0.27 : u, w, 0.0); });
    const int before = splitCount(f.mesh);
    const int merged = f.mesh->refineMeshByEliminatingEdgesShorterThan(0.05, true, f.skin.getGlobalMesh(), progress,
                                                                      1, 0, false);
    EXPECT_GT(merged, 0);
    EXPECT_LT(splitCount(f.mesh), before);
    EXPECT_EQ(f.check(), "ok");
  }
}

TEST(ProjectionTest, NearestBoxFirstAndTheContainmentFilter)
{
  PatchFixture f(PatchFixture::unitSquare());
  // A second patch: the square 2..3 on z = 1.
  QRNPatch second(&f.skin);
  auto* other = new QRNPolygon(&f.skin, {{2, 0, 1}, {3, 0, 1}, {3, 1, 1}, {2, 1, 1}});
  other->init(true);
  other->computeBoundingBox();
  second.surface = other;
  f.mesh->patches.push_back(&second);
  QRNReal2D uv;
  QRNReal3D q;
  QRNPatch* found = nullptr;
  // Distances to the boxes decide. For this point they are 0.4 and about 1.62. For the one at z =
  // 3 they are 3 and 2.5, the root of 1.5 squared plus 2 squared, so the second patch comes first
  // although the point is right above the first.
  ASSERT_TRUE(f.mesh->projectPointOnSurface(QRNReal3D(0.5, 0.5, 0.4), uv, q, found, 1e-5));
  EXPECT_EQ(found, f.patch);
  EXPECT_NEAR(q.z, 0.0, 1e-12);
  // Above the first square the second's box is nearer: only it is tried,
  // and its projection lies off its square.
  EXPECT_FALSE(f.mesh->projectPointOnSurface(QRNReal3D(0.5, 0.5, 3), uv, q, found, 1e-5));
  // Inside the second's box: it is tried after the nearest and wins.
  ASSERT_TRUE(f.mesh->projectPointOnSurface(QRNReal3D(2.5, 0.5, 1), uv, q, found, 1e-5));
  EXPECT_EQ(found, &second);
  // Beside both squares: no projection lies on a trimmed surface.
  EXPECT_FALSE(f.mesh->projectPointOnSurface(QRNReal3D(1.5, 5, 0), uv, q, found, 1e-5));
  // The second patch is a local made after the fixture and is destroyed before it, so the mesh
  // must drop the pointer first.
  f.mesh->patches.pop_back();
  QRNSkin skin;
  // A mesh without patches has nothing to project on and answers false.
  QRNMesh2D free(nullptr, &skin);
  EXPECT_FALSE(free.projectPointOnSurface(QRNReal3D(), uv, q, found, 1e-5));
}

TEST(SmoothTest, SphereCapVerticesStayOnTheSurface)
{
  QRNSkin skin;
  auto* cap = new QRNSphere(&skin, QRNReal3D(0, 0, 0), 1.0, true);
  cap->init(true);
  PatchFixture f(cap);
  // The length sets how far a vertex may be off the sphere below: 0.05 * 0.1 = 0.005.
  f.mesh->settings.length = 0.1;
  // A grid on the upper half, its inner vertices pulled towards one side.
  auto place = [](double u, double v) {
    const double x = 1.2 * (u - 0.5), y = 1.2 * (v - 0.5);
    // Border vertices keep their place and inner ones shift by 0.05 in x, so smoothing has
    // something to even out. The height is computed after the shift, which keeps the start on the
    // sphere; at the corners r2 is 0.72, so the root is real.
    const double inner = (u > 0 && u < 1 && v > 0 && v < 1) ? 0.05 : 0.0;
    const double px = x + inner, r2 = px * px + y * y;
    return QRNReal3D(px, y, std::sqrt(1.0 - r2));
  };
  f.grid(6, false, place);
  // Positions are stored in list order and compared by index afterwards. That works as long as
  // smoothing neither adds, removes nor reorders vertices.
  std::vector<QRNReal3D> before;
  for (QRNMeshVert* v = f.mesh->firstVertex; v; v = v->next)
    before.push_back(v->position);
  QRNComputation progress;
  f.mesh->laplacianSmoothing(progress, 0.0);
  f.mesh->sideSmoothing(progress);
  int moved = 0, i = 0;
  const double tol = std::max(0.05 * f.mesh->settings.length, 1e-8);
  for (QRNMeshVert* v = f.mesh->firstVertex; v; v = v->next, ++i) {
    if ((v->position - before[i]).norm() > 1e-12)
      ++moved;
    EXPECT_NEAR(v->position.norm(), 1.0, tol);
  }
  EXPECT_GT(moved, 0);
  // The sphere's centre is the origin, so the centroid points outwards, and a positive product
  // means that no triangle was turned over.
  for (QRNMeshElem* e : f.elements())
    EXPECT_GT(e->getNormal().dot(e->getCentroid()), 0.0);
  EXPECT_EQ(f.check(), "ok");
}

TEST(SplitTest, DistantElementsOfACurvedPatchAreSplitUntilClose)
{
  PatchFixture f(std::function<QRNSurface*(QRNSkinParameters*)>([](QRNSkinParameters* p) {
    auto* cap = new QRNSphere(p, QRNReal3D(0, 0, 0), 1.0, true);
    cap->init(true);
    return static_cast<QRNSurface*>(cap);
  }));
  auto place = [](double u, double v) {
    const double x = 1.2 * (u - 0.5), y = 1.2 * (v - 0.5);
    return QRNReal3D(x, y, std::sqrt(1.0 - x * x - y * y));
  };
  f.grid(2, false, place);
  // The largest gap between an element's centroid and the sphere. The lambda reads the mesh at
  // each call, so the same expression serves before and after. Corners (0, 0, 1), (0.6, 0, 0.8)
  // and (0.6, 0.6, 0.529) would give a centroid about 0.896 from the origin, a gap of 0.104.
  auto farthest = [&] {
    double worst = 0.0;
    for (QRNMeshElem* e : f.elements())
      worst = std::max(worst, 1.0 - e->getCentroid().norm());
    return worst;
  };
  const double before = farthest();
  QRNComputation progress;
  const double limit = 0.02;
  // The coarse mesh has to be beyond the limit to begin with, or the checks after the split would
  // hold without any work done.
  ASSERT_GT(before, limit);
  EXPECT_GT(f.mesh->refineMeshBySplittingDistantElems(limit, f.skin.getGlobalMesh(), progress), 0);
  EXPECT_LT(farthest(), before);
  EXPECT_LE(farthest(), limit + 1e-9);
  // New vertices must land on the sphere itself and not on the chords that were split.
  for (QRNMeshVert* v = f.mesh->firstVertex; v; v = v->next)
    EXPECT_NEAR(v->position.norm(), 1.0, 1e-6);
  EXPECT_EQ(f.check(), "ok");
}

TEST(SmoothTest, LowValenceVerticesStay)
{
  PatchFixture f(PatchFixture::unitSquare());
  // Inner vertices are used so that it is the valence of 2, and not a place on the rim, that holds
  // them.
  QRNMeshVert* a = f.inner({0.1, 0.1, 0});
  QRNMeshVert* b = f.inner({0.9, 0.1, 0});
  QRNMeshVert* c = f.inner({0.3, 0.9, 0});
  f.mesh->insTri(a, b, c);
  QRNComputation progress;
  f.mesh->laplacianSmoothing(progress, 0.0);
  // The forms that take a single element must respect the same rule as the ones that run over the
  // whole mesh.
  f.mesh->laplacianSmoothing(f.mesh->firstElement);
  f.mesh->sideSmoothing(f.mesh->firstElement);
  EXPECT_NEAR(c->position.x, 0.3, 1e-15);
}

TEST(NoiseTest, GeneratorAndLevels)
{
  // The C runtime's sequence from its initial state.
  MeshRandom::restore(1);
  EXPECT_EQ(MeshRandom::next(), 41);
  EXPECT_EQ(MeshRandom::next(), 18467);
  EXPECT_EQ(MeshRandom::next(), 6334);
  // The generator yields 15-bit numbers, 0 to 32767; code that scales its values depends on that
  // range.
  for (int i = 0; i < 1000; ++i) {
    const int r = MeshRandom::next();
    ASSERT_GE(r, 0);
    ASSERT_LE(r, 32767);
  }

  QRNComputation progress;
  QRNReal3D centre(0, 0, 0);
  struct Row
  {
    // A negative radius means no limit around the centre; 0.3 confines the noise to the
    // neighbourhood of the origin.
    double amplitude, radius;
    bool flat;
  } rows[] = {{0.0, -1.0, true}, {0.5, -1.0, false}, {0.5, 0.3, false}};
  for (const Row& r : rows) {
    PatchFixture f(PatchFixture::unitSquare());
    f.grid(2, false);
    // A length of 0 is refused with 0 splits, so the mesh enters the next call unchanged.
    EXPECT_EQ(f.mesh->addFractalNoise(f.skin.getGlobalMesh(), 0.0, 1.0, r.amplitude, 0.5, centre, r.radius, progress,
                                      false),
              0);
    const int splits =
        f.mesh->addFractalNoise(f.skin.getGlobalMesh(), 0.3, 1.0, r.amplitude, 0.5, centre, r.radius, progress, false);
    EXPECT_GT(splits, 0);
    double zmax = 0.0;
    for (QRNMeshElem* e : f.elements())
      for (int s = 0; s < 3; ++s)
        zmax = std::max(zmax, std::fabs(e->verts[s]->position.z));
    // With zero amplitude the mesh is still refined, but each height must stay exactly 0.
    // Otherwise at least one vertex has to leave the plane.
    if (r.flat)
      EXPECT_EQ(zmax, 0.0);
    else
      EXPECT_GT(zmax, 0.0);
    if (r.radius >= 0) {
      // Far from the centre nothing was split: the far corner keeps its two triangles.
      int atFar = 0;
      for (QRNMeshElem* e : f.elements())
        for (int s = 0; s < 3; ++s)
          atFar += (e->verts[s]->position - QRNReal3D(1, 1, 0)).norm() < 1e-12;
      // A triangle has a given corner once at most, so the count of matching vertices is the
      // number of triangles that meet at (1, 1, 0).
      EXPECT_EQ(atFar, 2);
    }
    EXPECT_EQ(f.check(), "ok");
  }
}

TEST(SubmeshTest, PatternsKeepTheMeshConforming)
{
  struct Row
  {
    const char* name;
    bool quads;
    int mask;  // -1: the first form
    int elements, quadrilaterals;
  } rows[] = {
      // Mask 5 flags sides 0 and 2 of the first quadrilateral: it becomes two
      // quadrilaterals, the neighbours across those sides take the midpoints.
      {"mask 5", true, 5, 4 + 1 + 2, 4},
      // Every side of a square is above its mean / 1.2: four quadrilaterals;
      // the two neighbours across become three triangles each.
      {"square", true, -1, 4 + 1 + 2 * 3, 4 + 1},
      // A right triangle has all three sides flagged: four triangles, and
      // its two neighbours two each.
      {"mask 0", false, 0, 8 - 3 + 4 + 2 * 2, 0},
  };
  for (const Row& r : rows) {
    PatchFixture f(PatchFixture::unitSquare());
    f.grid(2, r.quads);
    // One element alone is listed; its neighbours change only because they must take up the new
    // midpoints. With mask 5 that leaves 2 halves, 2 untouched quadrilaterals and 3 triangles from
    // the one neighbour: 7 elements, 4 of them quadrilaterals.
    std::vector<QRNMeshElem*> listed{f.mesh->firstElement};
    // Without a usable mask the side lengths decide. For a right triangle with sides 0.5, 0.5 and
    // 0.707 the mean over 1.2 is about 0.474, below all three, so each side is divided.
    if (r.mask < 0)
      EXPECT_EQ(QRNMesh2D::submesh(listed, f.skin.getGlobalMesh()), 0);
    else
      EXPECT_EQ(QRNMesh2D::submesh(listed, std::vector<char>{static_cast<char>(r.mask)}, f.skin.getGlobalMesh()), 0);
    EXPECT_EQ(f.check(), "ok") << r.name;
    EXPECT_EQ(f.mesh->numQuadrilaterals, r.quadrilaterals) << r.name;
    EXPECT_EQ(splitCount(f.mesh), r.elements) << r.name;
  }
  PatchFixture f(PatchFixture::unitSquare());
  f.grid(1, false);
  // One element but no mask for it: the lists must match in length, and the call is refused with
  // 1.
  EXPECT_EQ(QRNMesh2D::submesh({f.mesh->firstElement}, std::vector<char>{}, f.skin.getGlobalMesh()), 1);
}

TEST(SubmeshTest, EquilateralTriangleBecomesFour)
{
  PatchFixture f({{0, 0, 0}, {1, 0, 0}, {0.5, 1, 0}});
  QRNMeshVert* a = f.rim({0, 0, 0});
  QRNMeshVert* b = f.rim({1, 0, 0});
  // The root of 0.75, about 0.866, makes all sides 1 long; the point lies inside the patch, whose
  // tip is at 1. The mean over 1.2 is 0.833, so all three sides are divided, and with no
  // neighbours to adapt just four triangles result.
  QRNMeshVert* c = f.rim({0.5, std::sqrt(0.75), 0});
  f.mesh->insTri(a, b, c);
  EXPECT_EQ(QRNMesh2D::submesh({f.mesh->firstElement}, f.skin.getGlobalMesh()), 0);
  EXPECT_EQ(splitCount(f.mesh), 4);
  EXPECT_EQ(f.check(), "ok");
}
