/*
 * Inserts points, curves and surfaces into a skin and checks when a new entity is made and when an
 * existing one is given back. A surface insertion uses the other two: its boundary tracts become
 * curves on edges, the edges end on nodes matched within the tolerance, and tracts over the edges
 * form the loops of a patch. New entities wait in temporary lists until
 * insertNewEntitiesWithoutComputation moves them to the main lists, which the lookups by index
 * read. The last test compares insertion inside a batch with plain insertion.
 */
#include <GeometryTestSupport/SkinFixture.h>

#include <SkinForge/QRNEdge.h>
#include <SkinForge/QRNGroup.h>
#include <SkinForge/QRNLoop.h>
#include <SkinForge/QRNNode.h>
#include <SkinForge/QRNPatch.h>
#include <SkinForge/QRNSkin.h>
#include <SkinForge/QRNTract.h>
#include <SurfKit/QRNArc.h>
#include <SurfKit/QRNNUBSCurve.h>
#include <SurfKit/QRNNUBSSurface.h>
#include <SurfKit/QRNNURBSSurface.h>
#include <SurfKit/QRNPolygon.h>
#include <SurfKit/QRNSegment.h>

#include <GC_MakeCircle.hxx>
#include <Geom_Circle.hxx>
#include <gp_Ax2.hxx>

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <vector>

namespace {

// Corners in the plane z = 0, counterclockwise seen from +z, starting at (x0, y0). The tests on
// open chains and closing tracts rely on this order.
std::vector<QRNReal3D> square(double x0, double y0, double side)
{
  return {QRNReal3D(x0, y0, 0), QRNReal3D(x0 + side, y0, 0), QRNReal3D(x0 + side, y0 + side, 0),
          QRNReal3D(x0, y0 + side, 0)};
}

// The polygon is allocated here and handed over by insSurface when that succeeds. EXPECT is used
// because ASSERT cannot appear in a function that returns a value.
QRNPolygon* polygon(QRNSkin& skin, const std::vector<QRNReal3D>& points)
{
  auto* p = new QRNPolygon(&skin, points);
  EXPECT_TRUE(p->init(true));
  return p;
}

// A polygon whose last boundary tract yields no curve: its edge chain stays open.
class GappyPolygon : public QRNPolygon
{
public:
  using QRNPolygon::QRNPolygon;
  // For a square, index 3 gives null and 0 to 2 give their curves, so the side from the last
  // corner back to the first is missing.
  QRNLine* getExternalBoundaryTract(int index) override
  {
    return index == getNumExternalBoundaryTracts() - 1 ? nullptr : QRNPolygon::getExternalBoundaryTract(index);
  }
};

// A polygon none of whose boundary tracts yields a curve.
class TractlessPolygon : public QRNPolygon
{
public:
  using QRNPolygon::QRNPolygon;
  QRNLine* getExternalBoundaryTract(int) override { return nullptr; }
};

// Collects the tracts from the head on, once around. The walk stops at a null next for an open
// chain, at the head for a closed ring, and at 100 tracts for a ring that never comes back to its
// head. The loop must have a head, because the first tract is taken before any test.
std::vector<QRNTract*> tracts(const QRNLoop* loop)
{
  std::vector<QRNTract*> out;
  QRNTract* t = loop->head;
  do {
    out.push_back(t);
    t = t->next;
  } while (t && t != loop->head && out.size() < 100);
  return out;
}

TEST(InsertionTest, GroupsFoldIntoOneToOneHundredTwentySeven)
{
  // The pairs fit this rule: a number g below 1 first becomes 2 - g, then (g - 1) mod 127 + 1 is
  // taken. So 0 gives 2, -126 gives 128 and then 1, and 255 gives 254 mod 127 + 1 = 1.
  const int cases[][2] = {{1, 1}, {127, 127}, {0, 2}, {-1, 3}, {128, 1}, {255, 1}, {-126, 1}};
  for (const auto& c : cases)
    EXPECT_EQ(QRNSkin::foldGroup(c[0]), c[1]) << c[0];
}

TEST(InsertionTest, NodeSearchIsInclusivePerAxisAndStrictInDistance)
{
  QRNSkin skin;
  const double t = skin.getTolerance();
  QRNNode* a = skin.insNode(QRNReal3D(0, 2, 3), true);
  EXPECT_EQ(skin.insNode(QRNReal3D(0.9 * t, 2, 3), true), a);
  // At exactly t the point passes the test on each axis, but its distance is not less than t, so a
  // second node is made.
  EXPECT_NE(skin.insNode(QRNReal3D(t, 2, 3), true), a);
  // The main list is searched too, and first.
  skin.insertNewEntitiesWithoutComputation();
  // Only a is near enough: it is 0.5 t away, the node at t is 1.5 t away.
  EXPECT_EQ(skin.insNode(-0.5 * t, 2, 3), a);
}

TEST(InsertionTest, CadSkinSkipsSearchesUnlessAsked)
{
  QRNSkin skin;
  skin.setCADskin(true);
  QRNNode* a = skin.insNode(QRNReal3D(0, 0, 0), true);
  // The form with three coordinates searches without being asked, even in a CAD skin; with false
  // the next call puts a second node on the same spot.
  EXPECT_EQ(skin.insNode(0, 0, 0), a);
  EXPECT_NE(skin.insNode(QRNReal3D(0, 0, 0), false), a);
  // Curves are not matched, but their end nodes are.
  QRNEdge* e1 = skin.insSegment(QRNReal3D(0, 0, 0), QRNReal3D(1, 0, 0), 1);
  // The same segment run backwards. Outside CAD mode this would give e1 back; here it becomes an
  // edge of its own.
  QRNEdge* e2 = skin.insSegment(QRNReal3D(1, 0, 0), QRNReal3D(0, 0, 0), 1);
  ASSERT_TRUE(e1 && e2);
  EXPECT_NE(e1, e2);
  EXPECT_EQ(e1->firstNode, e2->lastNode);
}

TEST(InsertionTest, CellNodesHaveTheirOwnListAndMark)
{
  QRNSkin skin;
  skin.setCADskin(true);
  QRNNode* plain = skin.insNode(QRNReal3D(0, 0, 0), true);
  // The plain node at the same place is not considered, since cell nodes are matched only among
  // themselves. That search runs in a CAD skin too, as the node 0.0005 away shows.
  QRNNode* cell = skin.insCellNode(0, 0, 0);
  EXPECT_NE(cell, plain);
  EXPECT_EQ(cell->mark, 3);
  EXPECT_EQ(skin.insCellNode(QRNReal3D(0.0005, 0, 0)), cell);
  EXPECT_EQ(skin.getCellNodeList().size(), 1u);
}

TEST(InsertionTest, ReversedSegmentsShareOneEdge)
{
  QRNSkin skin;
  QRNEdge* e1 = skin.insSegment(QRNReal3D(0, 0, 0), QRNReal3D(1, 0, 0), 4);
  QRNEdge* e2 = skin.insSegment(QRNReal3D(1, 0, 0), QRNReal3D(0, 0, 0), 4);
  ASSERT_NE(e1, nullptr);
  EXPECT_EQ(e1, e2);
  EXPECT_EQ(skin.getTempEdgeList().size(), 1u);
  EXPECT_EQ(skin.getTempNodeList().size(), 2u);
  // Inserting a curve with a group number also creates the group.
  ASSERT_NE(skin.getGroup(4), nullptr);

  // The opposite run is reported, and the given end nodes must match.
  bool reversed = false;
  auto* back = new QRNSegment(&skin, QRNReal3D(1, 0, 0), QRNReal3D(0, 0, 0));
  back->init(true);
  // back starts at (1, 0, 0), where e1 ends, so the given first node agrees with the reversed run.
  EXPECT_EQ(skin.insCurve(back, 4, e1->lastNode, nullptr, &reversed), e1);
  EXPECT_TRUE(reversed);
  auto* wrongEnd = new QRNSegment(&skin, QRNReal3D(1, 0, 0), QRNReal3D(0, 0, 0));
  wrongEnd->init(true);
  // Here the given node lies at (0, 0, 0) while the curve starts at (1, 0, 0), so e1 is no match.
  // The flag still holds true from the call before and must be written even when nothing is found.
  QRNEdge* other = skin.insCurve(wrongEnd, 4, e1->firstNode, nullptr, &reversed);
  EXPECT_NE(other, e1);
  EXPECT_FALSE(reversed);
}

TEST(InsertionTest, CurveWithGivenEndsFindsTheEdgeOnThem)
{
  QRNSkin skin;
  QRNNode* a = skin.insNode(QRNReal3D(0, 0, 0), true);
  QRNNode* b = skin.insNode(QRNReal3D(1, 0, 0), true);
  // a holds more edges than b, so either end's list may be searched.
  for (int i = 1; i <= 5; ++i)
    skin.insSegment(QRNReal3D(0, 0, 0), QRNReal3D(0, i, 0), 4);
  QRNEdge* edge = skin.insSegment(QRNReal3D(0, 0, 0), QRNReal3D(1, 0, 0), 4);
  ASSERT_EQ(edge->firstNode, a);
  ASSERT_EQ(edge->lastNode, b);
  // Five edges from the loop and the one under test; a found edge must leave this count as it is.
  const unsigned edges = skin.getTempEdgeList().size();

  struct Case
  {
    QRNNode* first;
    QRNNode* last;
    bool backwards;
    bool found;
  };
  // The last row gives the ends in the order of the edge but a curve that runs the other way, so
  // nothing matches. It stands last because it may add an edge, which would upset the count the
  // found rows compare with.
  for (const Case c : {Case{a, b, false, true}, Case{b, a, true, true}, Case{a, nullptr, false, true},
                       Case{nullptr, b, false, true}, Case{b, nullptr, true, true}, Case{a, b, true, false}}) {
    auto* curve = c.backwards ? new QRNSegment(&skin, QRNReal3D(1, 0, 0), QRNReal3D(0, 0, 0))
                              : new QRNSegment(&skin, QRNReal3D(0, 0, 0), QRNReal3D(1, 0, 0));
    curve->init(true);
    // Starts with the wrong answer, so the test fails if insCurve leaves the flag unwritten.
    bool reversed = !c.backwards;
    QRNEdge* got = skin.insCurve(curve, 4, c.first, c.last, &reversed);
    // Names the row by its given ends, first in the tens and last in the units: 1 for a, 2 for b,
    // 0 for null. So a with null prints 10.
    const int row = (c.first == a ? 1 : c.first == b ? 2 : 0) * 10 + (c.last == a ? 1 : c.last == b ? 2 : 0);
    if (c.found) {
      EXPECT_EQ(got, edge) << row;
      EXPECT_EQ(reversed, c.backwards) << row;
      EXPECT_EQ(skin.getTempEdgeList().size(), edges) << row;
    } else {
      EXPECT_NE(got, edge) << row;
    }
  }
}

TEST(InsertionTest, EqualEdgesOnTheSameEndsAnswerAsTheListsWalk)
{
  QRNSkin skin;
  skin.setCADskin(true);
  QRNNode* a = skin.insNode(QRNReal3D(0, 0, 0), true);
  QRNNode* b = skin.insNode(QRNReal3D(1, 0, 0), true);
  // A curve passed to insCurve can become the curve of an edge, so each call gets a new one.
  auto segment = [&] {
    auto* s = new QRNSegment(&skin, QRNReal3D(0, 0, 0), QRNReal3D(1, 0, 0));
    s->init(true);
    return s;
  };
  // In CAD mode curves are not matched, which is the way to get two equal edges between the same
  // nodes.
  QRNEdge* older = skin.insCurve(segment(), 4, a, b, nullptr);
  QRNEdge* newer = skin.insCurve(segment(), 4, a, b, nullptr);
  ASSERT_NE(older, newer);
  // The ends list the older edge first, the skin's list the newer one.
  for (QRNNode* end : {a, b}) {
    // Taking the edge out and putting it back moves it to the front of the node's list, so that
    // list and the skin's now disagree about which edge comes first.
    end->elimIncEdge(older);
    end->insIncEdge(older);
    ASSERT_EQ(end->incEdges.front(), older);
  }
  ASSERT_EQ(skin.getTempEdgeList().front(), newer);
  // Matching works again from here on. The search may go through the edges of an end node, but the
  // answer has to be the one the skin's own list meets first, whether one end is given or both.
  skin.setCADskin(false);
  EXPECT_EQ(skin.insCurve(segment(), 4, a, b, nullptr), newer);
  EXPECT_EQ(skin.insCurve(segment(), 4, a, nullptr, nullptr), newer);
}

TEST(InsertionTest, FoundEdgeTakesOnlyANegativeGroup)
{
  struct Case
  {
    int given;
    int expected;
  };
  // A negative number takes a found edge out of its group, as for the edges of a polygon's
  // boundary, which carry -1. A positive one is ignored: 7 leaves the edge in group 5.
  for (const Case c : {Case{-1, -1}, Case{7, 5}}) {
    QRNSkin skin;
    QRNEdge* edge = skin.insSegment(QRNReal3D(0, 0, 0), QRNReal3D(0, 1, 0), 5);
    ASSERT_EQ(edge->group, 5);
    auto* again = new QRNSegment(&skin, QRNReal3D(0, 0, 0), QRNReal3D(0, 1, 0));
    again->init(true);
    EXPECT_EQ(skin.insCurve(again, c.given, nullptr, nullptr, nullptr), edge);
    EXPECT_EQ(edge->group, c.expected) << c.given;
  }
}

TEST(InsertionTest, BadCurvesGiveNull)
{
  QRNSkin skin;
  EXPECT_EQ(skin.insCurve(nullptr, 1, nullptr, nullptr, nullptr), nullptr);
  // Too few knots for its points: init refuses and the curve is deleted.
  EXPECT_EQ(skin.insNURBSCurve({0, 1}, {QRNReal3D(0, 0, 0), QRNReal3D(1, 0, 0), QRNReal3D(2, 1, 0)}, 1), nullptr);
  // Coincident ends: a node, no edge.
  EXPECT_EQ(skin.insSegment(QRNReal3D(0, 0, 0), QRNReal3D(0.0001, 0, 0), 1), nullptr);
  // Both ends fell on one node, and it stays although no edge was made. The count also shows that
  // the refused NURBS curve left no nodes behind.
  EXPECT_EQ(skin.getTempNodeList().size(), 1u);
  EXPECT_TRUE(skin.getTempEdgeList().isEmpty());
  // Collinear points give the segment from the first to the last.
  QRNEdge* line = skin.insArc(QRNReal3D(0, 0, 0), QRNReal3D(1, 0, 0), QRNReal3D(2, 0, 0), 1);
  ASSERT_NE(line, nullptr);
  EXPECT_NE(dynamic_cast<QRNSegment*>(line->curve), nullptr);
  EXPECT_EQ(skin.insSurface(nullptr, 1, true), nullptr);
}

TEST(InsertionTest, PolygonGroupsFoldAndLoopsShareNodes)
{
  QRNSkin skin;
  QRNPatch* p0 = skin.insPolygon(square(0, 0, 1), 0);
  QRNPatch* p128 = skin.insPolygon(square(5, 0, 1), 128);
  ASSERT_TRUE(p0 && p128);
  EXPECT_EQ(p0->group, 2);
  EXPECT_EQ(p128->group, 1);
  ASSERT_EQ(p0->loops.size(), 1u);
  const QRNLoop* loop = p0->loops.front();
  EXPECT_EQ(loop->outer, 1);
  // The tracts must follow each other by the same node objects, not just by equal coordinates. The
  // index wraps, so the last tract, 3, is checked against tract 0.
  const std::vector<QRNTract*> ring = tracts(loop);
  ASSERT_EQ(ring.size(), 4u);
  for (std::size_t i = 0; i < ring.size(); ++i) {
    EXPECT_EQ(ring[i]->lastNode(), ring[(i + 1) % ring.size()]->firstNode()) << i;
    EXPECT_EQ(ring[i]->edge->group, -1);
    EXPECT_TRUE(ring[i]->edge->incPatches.contains(p0));
  }
  // The squares span x from 0 to 1 and from 5 to 6, so they share nothing: four nodes and four
  // edges each.
  EXPECT_EQ(skin.getTempNodeList().size(), 8u);
  EXPECT_EQ(skin.getTempEdgeList().size(), 8u);
}

TEST(InsertionTest, EqualSurfacesShareAPatch)
{
  QRNSkin skin;
  QRNPatch* first = skin.insSurface(polygon(skin, square(0, 0, 1)), 1, true);
  QRNPatch* second = skin.insSurface(polygon(skin, square(0, 0, 1)), 6, true);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(second, first);
  // Unlike a found edge, a found patch takes the new number, and the group is created for it.
  EXPECT_EQ(first->group, 6);
  EXPECT_NE(skin.getGroup(6), nullptr);
  EXPECT_EQ(skin.getTempPatchList().size(), 1u);
  // Without the check a second patch is made over the same edges.
  QRNPatch* third = skin.insSurface(polygon(skin, square(0, 0, 1)), 1, false);
  EXPECT_NE(third, first);
  // The flag concerns the patch alone; the edges of the third square are still matched with the
  // existing four.
  EXPECT_EQ(skin.getTempEdgeList().size(), 4u);
}

TEST(InsertionTest, HolesBecomeInnerLoops)
{
  QRNSkin skin;
  QRNPolygon* plate = polygon(skin, square(0, 0, 4));
  // A square hole in parameter space, as the polygon maps it.
  std::vector<QRNReal2D> hole;
  // The loop is given in the surface's parameters, so each corner is mapped by the polygon itself.
  for (const QRNReal3D& p : square(1, 1, 2))
    hole.push_back(plate->parametricPointAt(p));
  // Added before the insertion, which reads the boundary loops of the surface and turns each into
  // a loop of the patch.
  ASSERT_NE(plate->insBoundaryLoop(hole, false), nullptr);
  QRNPatch* patch = skin.insSurface(plate, 1, true);
  ASSERT_NE(patch, nullptr);
  ASSERT_EQ(patch->loops.size(), 2u);
  const std::vector<QRNLoop*> loops = listItems(patch->loops);
  EXPECT_EQ(loops[0]->outer, 1);
  EXPECT_EQ(loops[1]->outer, 0);
  const std::vector<QRNTract*> ring = tracts(loops[1]);
  ASSERT_EQ(ring.size(), 4u);
  for (std::size_t i = 0; i < ring.size(); ++i) {
    EXPECT_EQ(ring[i]->lastNode(), ring[(i + 1) % ring.size()]->firstNode()) << i;
    const QRNReal3D& p = ring[i]->firstNode()->coord;
    // Hole corners have coordinates 1 or 3 and plate corners 0 or 4, so these bounds tell the two
    // loops apart without fixing where the ring starts.
    EXPECT_TRUE(p.x > 0.5 && p.x < 3.5 && p.y > 0.5 && p.y < 3.5);
  }
  EXPECT_EQ(skin.getTempEdgeList().size(), 8u);
}

TEST(InsertionTest, SurfaceWithoutTractStaysWithTheCaller)
{
  QRNSkin skin;
  auto* bare = new TractlessPolygon(&skin, square(0, 0, 1));
  ASSERT_TRUE(bare->init(true));
  // A null result leaves the surface with the caller, who has to delete it.
  EXPECT_EQ(skin.insSurface(bare, 1, true), nullptr);
  EXPECT_TRUE(skin.getTempPatchList().isEmpty());
  delete bare;  // still ours
}

TEST(InsertionTest, OpenChainGetsAClosingSegment)
{
  QRNSkin skin;
  auto* gappy = new GappyPolygon(&skin, square(0, 0, 1));
  ASSERT_TRUE(gappy->init(true));
  QRNPatch* patch = skin.insSurface(gappy, 1, true);
  ASSERT_NE(patch, nullptr);
  const std::vector<QRNTract*> ring = tracts(patch->loops.front());
  // Three curves come from the polygon, and the fourth tract is the one added to close the chain.
  ASSERT_EQ(ring.size(), 4u);
  // The closing tract runs from the last corner back to the first.
  const QRNTract* closing = ring.back();
  EXPECT_NE(dynamic_cast<QRNSegment*>(closing->edge->curve), nullptr);
  EXPECT_EQ(closing->lastNode(), ring.front()->firstNode());
  // The missing side goes from (0, 1) to (0, 0), so y falls from 1 to 0.
  EXPECT_NEAR(closing->firstNode()->coord.y, 1.0, 1e-12);
  EXPECT_NEAR(closing->lastNode()->coord.y, 0.0, 1e-12);
}

TEST(InsertionTest, SphereMakesTwoHemispheresOnOneEquatorAndIsIdempotent)
{
  QRNSkin skin;
  const QRNReal3D c(1, 2, 3);
  const double r = 2.0;
  // Without loops and with false, both halves are built and the later one is returned.
  QRNPatch* last = skin.insSphere(c, r, 3, nullptr, false);
  ASSERT_NE(last, nullptr);
  ASSERT_EQ(skin.getTempPatchList().size(), 2u);
  // Eight quarter circles and the equator make nine edges. They meet at the six points where the
  // coordinate axes through the centre cut the sphere.
  EXPECT_EQ(skin.getTempEdgeList().size(), 9u);
  EXPECT_EQ(skin.getTempNodeList().size(), 6u);
  const std::vector<QRNPatch*> patches = listItems(skin.getTempPatchList());
  QRNEdge* equator = patches[0]->loops.front()->head->edge;
  EXPECT_EQ(patches[1]->loops.front()->head->edge, equator);
  EXPECT_EQ(equator->incPatches.size(), 2u);

  // The quarter circles' end nodes where Open CASCADE puts the two circles.
  const QRNMatrix3D yz(0, 0, 1, 1, 0, 0, 0, 1, 0);
  const QRNMatrix3D zx(0, 1, 0, 0, 0, 1, 1, 0, 0);
  int quarters = 0;
  for (QRNEdge* e : listItems(skin.getTempEdgeList())) {
    auto* arc = dynamic_cast<QRNArc*>(e->curve);
    ASSERT_NE(arc, nullptr);
    // Leaves out the equator, whose sweep is not a quarter turn.
    if (std::fabs(arc->getSweepAngle() - M_PI / 2) > 1e-12)
      continue;
    ++quarters;
    const QRNMatrix3D& m = arc->getOrientation();
    ASSERT_TRUE(m == yz || m == zx);
    const QRNReal3D e1 = m.column(0), e2 = m.column(1);
    // The normal is e1 x e2. gp_Ax2 takes it as main direction with e1 as X direction and derives
    // Y as normal x X, which gives e2 again, so angles run the same way on both circles.
    const QRNReal3D n(e1.y * e2.z - e1.z * e2.y, e1.z * e2.x - e1.x * e2.z, e1.x * e2.y - e1.y * e2.x);
    const gp_Ax2 axes(gp_Pnt(c.x, c.y, c.z), gp_Dir(n.x, n.y, n.z), gp_Dir(e1.x, e1.y, e1.z));
    Handle(Geom_Circle) circle = GC_MakeCircle(axes, r).Value();
    const double a0 = arc->getStartAngle();
    // The edge has to run with growing angle: first node at the start angle, last node a quarter
    // turn further.
    for (const auto& [node, angle] : {std::pair{e->firstNode, a0}, std::pair{e->lastNode, a0 + M_PI / 2}}) {
      const gp_Pnt expected = circle->Value(angle);
      EXPECT_NEAR(node->coord.x, expected.X(), 1e-9);
      EXPECT_NEAR(node->coord.y, expected.Y(), 1e-9);
      EXPECT_NEAR(node->coord.z, expected.Z(), 1e-9);
    }
  }
  // Without this count the loop would also pass if the filter had skipped every edge.
  EXPECT_EQ(quarters, 8);

  // Again: both hemispheres exist and every circle finds its edge.
  EXPECT_EQ(skin.insSphere(c, r, 3, nullptr, false), nullptr);
  // Null alone could also mean a failure; the unchanged counts show that everything was found.
  EXPECT_EQ(skin.getTempPatchList().size(), 2u);
  EXPECT_EQ(skin.getTempEdgeList().size(), 9u);
}

TEST(InsertionTest, EllipsoidWithoutLoopsBuildsNothing)
{
  QRNSkin skin;
  QRNReal3D pole(0, 0, -1);
  // A null loop list builds nothing, not even the group, whereas insSphere makes both halves from
  // it. An empty list, further down, is different: it gives a patch without loops.
  EXPECT_EQ(skin.insEllipsoid(QRNReal3D(0, 0, 0), 1.0, 1, pole, nullptr), nullptr);
  EXPECT_TRUE(skin.getTempPatchList().isEmpty());
  EXPECT_TRUE(skin.getGroupList().isEmpty());
  const std::vector<std::vector<QRNLine*>> none;
  QRNPatch* bare = skin.insEllipsoid(QRNReal3D(0, 0, 0), 1.0, 1, pole, &none);
  ASSERT_NE(bare, nullptr);
  EXPECT_TRUE(bare->loops.isEmpty());
}

// The surface-to-shape converter's road up to the sewing step.
TEST(InsertionTest, ConverterRoadKeepsGroupsThroughTheLookups)
{
  QRNSkin skin;
  ASSERT_TRUE(skin.setTolerance(0.0001));
  QRNPatch* surface = skin.insSurface(polygon(skin, square(0, 0, 4)), 1, true);
  QRNPatch* cutter = skin.insPolygon(square(1, 1, 1), 2);
  ASSERT_TRUE(surface && cutter);
  // The lookups by index read the main list, and both patches are still in the temporary one.
  EXPECT_EQ(skin.getPatch(0), nullptr);
  skin.insertNewEntitiesWithoutComputation();
  ASSERT_EQ(skin.getNPatches(), 2);
  // Which patch comes first is left open, so the groups are compared as a multiset.
  std::multiset<int> groups;
  for (int i = 0; i < 2; ++i)
    groups.insert(skin.getPatch(i)->getGroup());
  EXPECT_EQ(groups, (std::multiset<int>{1, 2}));
  EXPECT_EQ(skin.getPatch(-1), nullptr);
  EXPECT_EQ(skin.getPatch(2), nullptr);
  // The squares have no corner in common, so there are 4 + 4 edges and 7 is the last index.
  EXPECT_NE(skin.getEdge(7), nullptr);
  EXPECT_EQ(skin.getEdge(8), nullptr);
  EXPECT_NE(skin.getNode(0), nullptr);
  EXPECT_EQ(skin.getNode(-1), nullptr);
  EXPECT_EQ(skin.getCanonicalObj(0), nullptr);
  const std::vector<QRNReal3D> normals = skin.getNormals();
  // Two entries for each patch. The surfaces lie in z = 0, so the second entry shows the length in
  // z: 0.15 * 4 = 0.6 for the large square and 0.15 for the small one. The sign is left open.
  ASSERT_EQ(normals.size(), 4u);
  // 0.15 of each surface's largest extent.
  for (int i = 0; i < 2; ++i)
    EXPECT_NEAR(std::fabs(normals[2 * i + 1].z), 0.15 * (skin.getPatch(i)->getGroup() == 1 ? 4 : 1), 1e-9) << i;
}

TEST(InsertionTest, NurbsSurfacesSplitUntilOpen)
{
  QRNSkin skin;
  // An open bilinear sheet goes in whole.
  QRNTensor<QRNReal3D, 2> net(2, 2);
  net(0, 0) = QRNReal3D(0, 0, 0);
  net(1, 0) = QRNReal3D(1, 0, 0);
  net(0, 1) = QRNReal3D(0, 1, 0);
  net(1, 1) = QRNReal3D(1, 1, 0);
  // Degree 1 both ways: two points and four knots in each direction.
  QRNNUBSSurface sheet(&skin, {0, 0, 1, 1}, {0, 0, 1, 1}, net, QRNGeometricalObject::NUBS_SURFACE);
  std::vector<QRNPatch*> made;
  QRNPatch* whole = skin.insNURBSSurface(sheet, 4, made);
  ASSERT_NE(whole, nullptr);
  EXPECT_EQ(made, std::vector<QRNPatch*>{whole});
  EXPECT_EQ(whole->group, 4);
  // The source is copied, not taken.
  EXPECT_EQ(sheet.getControlPoints()(1, 1).x, 1.0);

  // A torus, closed both ways, is split into open pieces.
  std::unique_ptr<QRNNURBSSurface> torus(
      QRNNURBSSurface::createWholeTorus(QRNReal3D(5, 0, 0), 1.0, 0.5, QRNMatrix3D(), &skin));
  ASSERT_NE(torus, nullptr);
  // Emptied so that the size below counts pieces of the torus and not the sheet's patch as well.
  made.clear();
  QRNPatch* last = skin.insNURBSSurface(*torus, 1, made);
  ASSERT_GE(made.size(), 2u);
  EXPECT_EQ(made.back(), last);
  for (QRNPatch* p : made) {
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(p->loops.isEmpty());
    auto* piece = dynamic_cast<QRNNUBSSurface*>(p->surface);
    ASSERT_NE(piece, nullptr);
    // Each piece has to be open in both directions, which 0 stands for; the exact number of pieces
    // is left open.
    EXPECT_EQ(QRNNUBSSurface::checkIfClosed(piece->getControlPoints(), skin.getTolerance()), 0);
  }
}

TEST(InsertionTest, SphereWithLoopsTakesTheCallersCurves)
{
  QRNSkin skin;
  const QRNReal3D c(0, 0, 0);
  // A latitude circle on the upper half.
  const double z = 0.5, rho = std::sqrt(1 - z * z);
  std::vector<std::vector<QRNLine*>> loops(1);
  // The radius is sqrt(0.75), about 0.866, so that the circle at height 0.5 lies on the unit
  // sphere.
  auto* circle = new QRNArc(&skin, rho, rho, 0.0, 2 * M_PI, QRNReal3D(0, 0, z), QRNMatrix3D());
  ASSERT_TRUE(circle->init(true));
  loops[0].push_back(circle);
  QRNPatch* cap = skin.insSphere(c, 1.0, 9, &loops, true);
  ASSERT_NE(cap, nullptr);
  EXPECT_EQ(cap->group, 9);
  ASSERT_EQ(cap->loops.size(), 1u);
  QRNEdge* edge = cap->loops.front()->head->edge;
  // The edge holds the very curve that was passed in, not a copy, so the test must not delete it.
  EXPECT_EQ(edge->curve, circle);
  // This edge takes the number of its patch, unlike the boundary edges of a polygon, which get -1.
  EXPECT_EQ(edge->group, 9);
  EXPECT_TRUE(edge->incPatches.contains(cap));
  // An empty loop list leaves the half without loops; the same half
  // again finds it.
  QRNSkin other;
  std::vector<std::vector<QRNLine*>> none;
  QRNPatch* bare = other.insSphere(c, 1.0, 9, &none, true);
  ASSERT_NE(bare, nullptr);
  EXPECT_TRUE(bare->loops.isEmpty());
  // Null here means that the half exists already, as the count of one patch confirms.
  EXPECT_EQ(other.insSphere(c, 1.0, 9, &none, true), nullptr);
  EXPECT_EQ(other.getTempPatchList().size(), 1u);
}

TEST(InsertionTest, TorusGivesItsPatchAndSixCircles)
{
  QRNSkin skin;
  QRNReal3D c(0, 0, 0);
  QRNBox box;
  ASSERT_TRUE(skin.insTorus(c, 1.0, 0.5, QRNMatrix3D(), 1, &box));
  // The closed surface stays in one piece here, whereas insNURBSSurface splits a torus.
  EXPECT_EQ(skin.getTempPatchList().size(), 1u);
  EXPECT_NEAR(box.max.x, 2.0, 1e-6);
  int circles = 0;
  // Only arcs with a full turn are counted, so other kinds of edges would not disturb the result.
  for (QRNEdge* e : listItems(skin.getTempEdgeList()))
    if (auto* arc = dynamic_cast<QRNArc*>(e->curve); arc && std::fabs(arc->getSweepAngle() - 2 * M_PI) < 1e-12)
      ++circles;
  EXPECT_EQ(circles, 6);
}

}  // namespace

// The batch's grid against the walk: the same seeded insertions into two
// skins, one inside a batch, must return the same entities (by order of
// first appearance) and leave the same lists. Points are jittered around a
// lattice at the tolerance so that several nodes or edges often match one
// insertion; curves come forwards, reversed, as straight NUBS curves over
// segments and as arcs; copies of another skin come in; some points are not
// finite or lie far out; halfway the tolerance changes.
TEST(InsertionTest, BatchFindsWhatTheWalkFinds)
{
  struct Case
  {
    const char* name;
    double spacing;  // lattice step in tolerances
    bool cad;
  };
  for (const Case c : {Case{"crowded", 1.5, false}, Case{"sparse", 40.0, false}, Case{"cell borders", 2.0, false},
                      Case{"cad", 1.5, true}}) {
    QRNSkin walked, batched;
    walked.setCADskin(c.cad);
    batched.setCADskin(c.cad);
    QRNSkin source;
    source.insPolygon(square(0, 0, 1), 2);
    source.insertNewEntitiesWithoutComputation();

    // Pointers from two skins cannot be compared, so each skin numbers its entities as they first
    // turn up. Answers A, B, A become 0, 1, 0, and equal sequences mean that both skins reused the
    // same entities at the same steps. Null becomes -1.
    std::map<const void*, int> walkedIds, batchedIds;
    const auto id = [](std::map<const void*, int>& ids, const void* p) {
      return p ? ids.emplace(p, static_cast<int>(ids.size())).first->second : -1;
    };
    std::vector<int> walkedAnswers, batchedAnswers;
    const auto run = [&](QRNSkin& skin, std::map<const void*, int>& ids, std::vector<int>& answers) {
      // Both runs start from the same seed, and the draws never depend on what the skin answers;
      // otherwise the two sequences of insertions would drift apart.
      std::mt19937 random(157);
      // Read once, so the lattice keeps its step when the tolerance doubles halfway.
      const double t = skin.getTolerance();
      std::uniform_int_distribution<int> lattice(0, 5), op(0, 9);
      std::uniform_real_distribution<double> jitter(-1.2, 1.2);
      const auto point = [&] {
        // The jitter reaches 1.2 tolerances to either side, so points of one lattice place land
        // both inside and outside each other's tolerance. With spacing 1.5 they also reach their
        // neighbours.
        return QRNReal3D(lattice(random) * c.spacing * t + jitter(random) * t,
                         lattice(random) * c.spacing * t + jitter(random) * t, jitter(random) * t);
      };
      for (int i = 0; i < 600; ++i) {
        if (i == 300)
          skin.setTolerance(2 * t);
        // Kinds 0 to 2 insert nodes and only 0 asks for a search. For segments the kind, 3 to 5,
        // serves as the group number too.
        const int kind = op(random);
        if (kind <= 2) {
          answers.push_back(id(ids, skin.insNode(point(), kind == 0)));
        } else if (kind <= 5) {
          const QRNReal3D p = point(), q = point();
          answers.push_back(id(ids, skin.insSegment(p, q, kind)));
        } else if (kind == 6) {
          const QRNReal3D p = point(), q = point();
          // Degree 2 with its middle control point halfway between the ends, so the curve is
          // straight and can coincide with a segment inserted earlier.
          answers.push_back(id(ids, skin.insNURBSCurve({0, 0, 0, 1, 1, 1}, {p, (p + q) * 0.5, q}, 3)));
        } else if (kind == 7) {
          const QRNReal3D p = point(), q = point(), r = point();
          answers.push_back(id(ids, skin.insArc(p, q, r, 3)));
        } else if (kind == 8) {
          const double odd[] = {std::nan(""), HUGE_VAL, -1e300, 1e300, 1e17};
          // The lattice gives 0 to 5, and 5 wraps to the first value. Coordinates such as NaN or
          // 1e300 have no usable cell number, and the batch must still answer as the walk does.
          const double v = odd[lattice(random) % 5];
          answers.push_back(id(ids, skin.insNode(QRNReal3D(v, 0, v), true)));
          answers.push_back(id(ids, skin.insSegment(QRNReal3D(v, 0, 0), QRNReal3D(v, 1, 0), 1)));
        } else if (i % 50 == 9) {
          // Reached only when kind is 9 and i is 9, 59, 109 and so on, so at most 12 times.
          for (QRNPatch* patch : skin.copySkinInThis(&source))
            answers.push_back(id(ids, patch));
        }
      }
      // The lists are added in their own order, so a difference in order shows up as well as a
      // missing entity. For edges the end nodes follow.
      for (const auto* list : {&skin.getNodeList(), &skin.getTempNodeList()})
        list->forEach([&](QRN::CompGeom::Mesher::Node* n) { answers.push_back(id(ids, n)); });
      for (const auto* list : {&skin.getEdgeList(), &skin.getTempEdgeList()})
        list->forEach([&](QRNEdge* e) {
          answers.push_back(id(ids, e));
          answers.push_back(id(ids, e->firstNode));
          answers.push_back(id(ids, e->lastNode));
        });
    };
    run(walked, walkedIds, walkedAnswers);
    {
      // Two batches on one skin check that they can be nested. Both end with this block, before
      // the lists are compared.
      QRNSkin::InsertionBatch batch(batched);
      QRNSkin::InsertionBatch inner(batched);
      run(batched, batchedIds, batchedAnswers);
    }
    EXPECT_EQ(batchedAnswers, walkedAnswers) << c.name;
    EXPECT_EQ(batched.getTempNodeList().size(), walked.getTempNodeList().size()) << c.name;
    EXPECT_EQ(batched.getTempEdgeList().size(), walked.getTempEdgeList().size()) << c.name;
    // The crowded lattice reuses entities a lot: the batch met those cases,
    // not only new ones.
    if (!c.cad && c.spacing < 2)
      EXPECT_LT(walked.getTempNodeList().size(), 300u) << c.name;
  }
}
