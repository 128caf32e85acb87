// Logical orientation of patches and its spread over connected faces, the
// walk across suppressed edges and the neighbourhood queries.

#include "ShellFixture.h"

#include <SurfKit/QRNLine.h>
#include <SurfKit/QRNSurface.h>

#include <cmath>

#include <gtest/gtest.h>

namespace {

// Six faces of a unit cube, addressed by index in the tests. The framework builds a new cube for
// each test, so flips, junctions and suppressed edges do not carry over.
struct OrientedCube : ShellFixture, ::testing::Test
{
  std::vector<QRNPatch*> faces = box(QRNReal3D(0, 0, 0), QRNReal3D(1, 1, 1));
  // The walks over neighbouring faces mark each face they reach and leave the marks set. Without
  // clearing them first, a later walk would take the faces as already done.
  void clearMarks()
  {
    for (QRNPatch* p : faces)
      p->visited = false;
  }
};

} // namespace

TEST_F(OrientedCube, JunctionBlocksReversalUnlessRemoved)
{
  QRNPatch* p = faces[0];
  p->frontVolume = 1;
  p->backVolume = 2;
  QRNEdge* e = p->getBoundary()[1];
  e->attributeSet().setAttribute("JUNCTION", "1");
  EXPECT_TRUE(p->hasJunction());
  // Refusal must come before any change: the orientation and both volume numbers are still the old
  // ones. When removal is allowed, the junction attribute goes first, then the side and the
  // volumes turn together, so 1 and 2 become 2 and 1.
  EXPECT_FALSE(p->reverseLogicalOrientation(false));
  EXPECT_TRUE(p->surface->isCoOriented());
  EXPECT_EQ(p->frontVolume, 1);
  EXPECT_TRUE(p->reverseLogicalOrientation(true));
  EXPECT_FALSE(e->attributeSet().hasAttribute("JUNCTION"));
  EXPECT_FALSE(p->surface->isCoOriented());
  EXPECT_EQ(p->frontVolume, 2);
  EXPECT_EQ(p->backVolume, 1);
  EXPECT_FALSE(p->hasJunction());
}

// The faces are wound alike; flipping some logically, alignment from any
// face brings every other face back to that face's orientation.
TEST_F(OrientedCube, AlignmentSpreadsOneOrientationOverTheComponent)
{
  // Two faces are turned while the start face keeps its side, so alignment must turn exactly these
  // two back.
  faces[2]->surface->reverseLogicalOrientation();
  faces[5]->surface->reverseLogicalOrientation();
  clearMarks();
  ASSERT_TRUE(faces[0]->alignConnectedPatches(false));
  for (QRNPatch* p : faces)
    EXPECT_TRUE(p->surface->isCoOriented());
  // Now the start face alone is turned, and the other five must follow it, which shows that the
  // start face decides and not the majority.
  faces[0]->surface->reverseLogicalOrientation();
  clearMarks();
  ASSERT_TRUE(faces[0]->alignConnectedPatches(false));
  for (QRNPatch* p : faces)
    EXPECT_FALSE(p->surface->isCoOriented());
  // A junction on a face that must turn stops the walk.
  faces[3]->getBoundary()[0]->attributeSet().setAttribute("JUNCTION", "1");
  // All six faces agree at this point, so turning face 0 leaves face 3 in need of a turn that its
  // junction forbids.
  faces[0]->surface->reverseLogicalOrientation();
  clearMarks();
  EXPECT_FALSE(faces[0]->alignConnectedPatches(false));
}

TEST_F(OrientedCube, SuppressedEdgesJoinFacesAndNeighboursShareEdges)
{
  // Bottom and the face x = 0 share an edge; suppress it.
  ASSERT_TRUE(faces[0]->isAdjacentTo(faces[4]));
  EXPECT_FALSE(faces[0]->isAdjacentTo(faces[1]));
  QRNEdge* shared = nullptr;
  for (QRNEdge* e : faces[0]->getBoundary())
    for (QRNEdge* f : faces[4]->getBoundary())
      if (e == f)
        shared = e;
  ASSERT_NE(shared, nullptr);
  shared->suppressed = true;
  clearMarks();
  std::vector<QRNPatch*> out;
  faces[0]->addToPatchesConnectedThroughSuppressedEdges(out);
  // The start face belongs to the result and comes first; only face 4 lies across a suppressed
  // edge, so the ordinary edges are not crossed.
  EXPECT_EQ(out, (std::vector<QRNPatch*>{faces[0], faces[4]}));
  out.clear();
  // The marks of the first walk are still set, so even the start face is skipped.
  faces[0]->addToPatchesConnectedThroughSuppressedEdges(out);
  EXPECT_TRUE(out.empty());
  shared->suppressed = false;
}

TEST_F(OrientedCube, FacesOnOtherPlanesAreNotTheSameObject)
{
  EXPECT_TRUE(faces[0]->getPatchesOfSameObject().empty());
  EXPECT_FALSE(faces[0]->isPartOfMeshedObject());
  EXPECT_FALSE(faces[0]->isPartOfNonCompleteObject());
}

TEST(StickComplexShape, TwoSquaresGiveTheirClosedOutlineOthersNothing)
{
  struct Case
  {
    const char* name;
    std::vector<QRNReal3D> points;
    std::vector<int> a, b;
    std::size_t curves;
    double length;
  };
  // The second square is tilted so that the cosine between the two normals is exactly c = 0.99,
  // about 8 degrees; that is already too far from flat for a common outline.
  const double c = 0.99, s = std::sqrt(1 - c * c);
  // In the first row the squares share edge 1-4, and the 3 + 3 edges left over make an outline of
  // length 6. In the last row the faces share 0-1 and also 4-3, with unshared edges in between, so
  // no single outline can be formed.
  const Case cases[] = {
      {"side by side", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 1, 0}, {1, 1, 0}, {2, 1, 0}}, {0, 1, 4, 3}, {1, 2, 5, 4}, 6,
       6.0},
      {"at 0.99", {{0, 0, 0}, {1, 0, 0}, {1 + c, 0, s}, {0, 1, 0}, {1, 1, 0}, {1 + c, 1, s}}, {0, 1, 4, 3}, {1, 2, 5, 4},
       0, 0.0},
      {"two edges apart", {{0, 0, 0}, {1, 0, 0}, {1.5, 0.5, 0}, {0, 1, 0}, {1, 1, 0}, {-0.5, 0.5, 0}}, {0, 1, 4, 3},
       {0, 1, 2, 4, 3, 5}, 0, 0.0},
  };
  for (const Case& k : cases) {
    ShellFixture f;
    for (const QRNReal3D& p : k.points)
      f.vertex(p.x, p.y, p.z);
    QRNPatch* a = f.face(k.a);
    QRNPatch* b = f.face(k.b);
    std::vector<QRNLine*> out;
    QRNPatch::stickComplexShape(a, b, out);
    ASSERT_EQ(out.size(), k.curves) << k.name;
    double length = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
      length += (out[i]->evaluateAt(1.0) - out[i]->evaluateAt(0.0)).norm();
      // The index wraps round, so the last curve is also compared with the first and the ring has
      // to close.
      const QRNReal3D gap = out[(i + 1) % out.size()]->evaluateAt(0.0) - out[i]->evaluateAt(1.0);
      EXPECT_LT(gap.norm(), 1e-12) << k.name << " " << i;
    }
    EXPECT_NEAR(length, k.length, 1e-12) << k.name;
    if (!out.empty()) {
      // It starts with a's first edge that b lacks.
      EXPECT_EQ(out[0]->evaluateAt(0.0), k.points[0]);
      EXPECT_EQ(out[0]->evaluateAt(1.0), k.points[1]);
    }
    // The curves are new objects owned by the caller.
    for (QRNLine* l : out)
      delete l;
  }
}

namespace {

// A plane whose chopped form is a plain copy with the same trimming loops.
class ChoppingPlane : public TestPlane
{
public:
  using TestPlane::TestPlane;
  // The copy constructor takes the list of trimming loops along, so the new surface has its own
  // loops at the same positions.
  QRNSurface* chop() override { return new TestPlane(*this); }
};

} // namespace

TEST(PatchChop, LoopsTakeTheTrimmingLoopsAtTheirPositions)
{
  TopologyFixture f;
  QRNPatch* p = f.patch();
  p->surface = new ChoppingPlane(&f.skin, QRNGeometricalObject::Type(100000010));
  p->surface->boundaryLoops.resize(2);
  QRNEdge* e = f.edge(f.node(0), f.node(1));
  QRNLoop* first = f.loop({{e, true}}, p);
  QRNLoop* second = f.loop({{e, false}}, p, false);
  // The pairs are crossed on purpose: matching by the order of the patch's loops would give the
  // wrong trimming loops, and only the position in the surface's list gives the right ones.
  first->boundaryLoop = &p->surface->boundaryLoops.back();
  second->boundaryLoop = &p->surface->boundaryLoops.front();
  QRNSurface* before = p->surface;
  // The loops point into the list of the surface being replaced, so each pointer has to be moved
  // to the same position in the new list. The old surface's address is used below for comparison
  // only.
  p->chop();
  ASSERT_NE(p->surface, before);
  EXPECT_EQ(first->boundaryLoop, &p->surface->boundaryLoops.back());
  EXPECT_EQ(second->boundaryLoop, &p->surface->boundaryLoops.front());

  // A surface without a chopped form stays.
  QRNPatch* q = f.patch();
  q->surface = new TestPlane(&f.skin, QRNGeometricalObject::Type(100000010));
  before = q->surface;
  q->chop();
  EXPECT_EQ(q->surface, before);
}
