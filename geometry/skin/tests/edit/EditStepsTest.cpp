// The pieces under glueAll: the steps' pair counts, edge and patch
// splitting, merging of coincident nodes, the questions of node and edge
// replacement, surface splitting refusals and glueSome's address look-up.

#include "HostRecorder.h"
#include "SkinFixture.h"
#include "EditShapes.h"

#include <SkinForge/QRNSkin.h>
#include <SurfKit/QRNArc.h>
#include <SurfKit/QRNLine.h>
#include <SurfKit/QRNNUBSSurface.h>
#include <SurfKit/QRNSegment.h>
#include <SurfKit/QRNTensor.h>
#include <Basics/QRNComputation.h>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using P = QRNReal3D;
using SkinTracts::eachTract;

// Opens the protected splitting operations.
struct EditSkin : QRNSkin
{
  using QRNSkin::splitEdge;
  using QRNSkin::splitPatch;
};

// Keeps each total a step announces, in call order, and still passes it to the base so that the
// step runs as it does with a plain QRNComputation.
struct TotalRecorder : QRNComputation
{
  void setTotal(double t) override
  {
    totals.push_back(t);
    QRNComputation::setTotal(t);
  }
  std::vector<double> totals;
};

// Leaves the end nodes to insSegment, unlike looseSegment below, which makes two of its own.
QRNEdge* segment(QRNSkin& skin, const P& a, const P& b)
{
  return skin.insSegment(a, b, 1);
}

// A segment over nodes of its own, however close others are.
QRNEdge* looseSegment(QRNSkin& skin, const P& a, const P& b)
{
  QRNNode* first = skin.insNode(a);
  QRNNode* last = skin.insNode(b);
  QRNEdge* e = skin.insEdge(first, last);
  e->curve = new QRNSegment(&skin, a, b);
  e->curve->init(true);
  // The edge is entered at both of its nodes by hand here, after its curve is set.
  first->insIncEdge(e);
  last->insIncEdge(e);
  return e;
}

TEST(SewingSteps, TotalsAreTheStatedProducts)
{
  QRNSkin skin;
  // Two sewn edges and two sewn nodes, then three new edges (six new nodes).
  segment(skin, P(0, 0, 5), P(1, 0, 5));
  skin.insertNewEntitiesWithoutComputation();
  ASSERT_EQ(skin.getEdgeList().size(), 1u);
  // The new segments lie at y = 1, 2 and 3, parallel to each other and well away from the sewn one
  // at z = 5, so the edge step finds no crossing that could add nodes and upset the counts read
  // below.
  for (int k = 0; k < 3; ++k)
    segment(skin, P(0, k + 1.0, 0), P(1, k + 1.0, 0));
  const double newEdges = skin.getTempEdgeList().size();
  const double sewnEdges = skin.getEdgeList().size();
  const double newNodes = skin.getTempNodeList().size();
  const double sewnNodes = skin.getNodeList().size();
  ASSERT_EQ(newEdges, 3.0);
  TotalRecorder ee, en, pe;
  skin.computeEEIntersections(ee);
  // Three new edges pair among themselves (1,2), (1,3), (2,3), then each with the sewn one.
  ASSERT_EQ(ee.totals.size(), 1u);
  // With one sewn edge this is 3 + 3 * 1 = 6.
  EXPECT_EQ(ee.totals[0], 3.0 + 3.0 * sewnEdges);
  skin.computeENIncidence(en);
  // Pairs of two sewn entities are left out, as they were compared when sewn. With six new nodes,
  // three new edges, two sewn nodes and one sewn edge: 6 * 3 + 6 * 1 + 2 * 3 = 30.
  EXPECT_EQ(en.totals[0], newNodes * newEdges + newNodes * sewnEdges + sewnNodes * newEdges);
  skin.computePEIncidence(pe, nullptr);
  // The skin holds no patch yet, so there is nothing to pair the edges with.
  EXPECT_EQ(pe.totals[0], 0.0);
  // Switched off, the patch-patch step still sets its total.
  skin.insPolygon(SkinEditShapes::square(P(0, 0, 0), P(1, 0, 0), P(0, 1, 0)), 1);
  skin.insPolygon(SkinEditShapes::square(P(0, 0, 1), P(1, 0, 0), P(0, 1, 0)), 1);
  skin.setPPIntersectionsMode(false);
  TotalRecorder pp;
  const unsigned edgesBefore = skin.getTempEdgeList().size();
  skin.computePPIntersections(pp, nullptr);
  // Two new patches and no sewn one make a single pair.
  EXPECT_EQ(pp.totals[0], 1.0);
  EXPECT_EQ(skin.getTempEdgeList().size(), edgesBefore);
}

TEST(SewingSteps, ArcPiercingASquareTwiceLeavesTwoNodesOnIt)
{
  QRNSkin skin;
  QRNPatch* square = skin.insPolygon(SkinEditShapes::square(P(0, 0, 0), P(1, 0, 0), P(0, 1, 0)), 1);
  // The circle through these points has its centre at z = -0.075 and radius 0.375, so it meets z =
  // 0 at x = 0.5 - 0.367 and 0.5 + 0.367, about 0.133 and 0.867. Both points are inside the
  // square, away from its sides.
  QRNEdge* arc = skin.insArc(P(0.2, 0.5, -0.3), P(0.5, 0.5, 0.3), P(0.8, 0.5, -0.3), 2);
  ASSERT_TRUE(square && arc);
  QRNComputation progress;
  ASSERT_TRUE(skin.computePEIntersections(progress, square, arc));
  EXPECT_EQ(square->incNodes.size(), 2u);
  // Sewn, the arc is cut at both nodes into three edges.
  ASSERT_TRUE(skin.glueAll(progress, nullptr, nullptr, false));
  EXPECT_TRUE(checkTopology(skin));
  int arcPieces = 0;
  // The pieces keep the arc's group 2, which tells them from the square's own edges in group 1.
  skin.getEdgeList().forEach([&](QRNEdge* e) { arcPieces += e->group == 2; });
  EXPECT_EQ(arcPieces, 3);
}

TEST(SewingSteps, SquaresMeetingAlongAnEdgeAreNotIntersected)
{
  QRNSkin skin;
  QRNPatch* floor = skin.insPolygon(SkinEditShapes::square(P(0, 0, 0), P(1, 0, 0), P(0, 1, 0)), 1);
  QRNPatch* wall = skin.insPolygon(SkinEditShapes::square(P(0, 0, 0), P(1, 0, 0), P(0, 0, 1)), 1);
  QRNComputation progress;
  // The squares share the side from (0, 0, 0) to (1, 0, 0). Touching there alone must be answered
  // with false, or sewing would cut them along an edge they already have.
  EXPECT_FALSE(skin.computePPIntersections(progress, floor, wall, true));
  const unsigned edges = skin.getTempEdgeList().size();
  ASSERT_TRUE(skin.glueAll(progress, nullptr, nullptr, false));
  // Sewing neither cuts an edge nor adds one, so the count from before it still holds.
  EXPECT_EQ(skin.getEdgeList().size(), edges);
  EXPECT_EQ(skin.getPatchList().size(), 2u);
  EXPECT_TRUE(checkTopology(skin));
}

TEST(SplitEdge, AnswersAndTheLoopsRunThroughTheNode)
{
  EditSkin skin;
  QRNPatch* square = skin.insPolygon(SkinEditShapes::square(P(0, 0, 0), P(1, 0, 0), P(0, 1, 0)), 1);
  ASSERT_TRUE(square);
  skin.insertNewEntitiesWithoutComputation();
  QRNEdge* bottom = nullptr;
  skin.getEdgeList().forEach([&](QRNEdge* e) {
    const P mid = e->curve->evaluateAt(0.5);
    // The other three sides have their midpoints at y = 0.5, 1 and 0.5, so the test picks out the
    // bottom side whichever way it runs.
    if (std::fabs(mid.y) < 1e-12)
      bottom = e;
  });
  ASSERT_TRUE(bottom);
  // Both ends are read before the split, so that the checks after it need not go through the old
  // edge.
  QRNNode* a = bottom->firstNode;
  QRNNode* b = bottom->lastNode;
  QRNNode* off = skin.insNode(P(0.5, 0.5, 0), true);
  QRNNode* mid = skin.insNode(P(0.5, 0, 0), true);
  QRNEdge* first = nullptr;
  QRNEdge* second = nullptr;
  // The answers are 1 for a node that is already an end of the edge, 2 for a node off its curve
  // and 0 for a split. The two refusals come first because they must leave the edge whole for the
  // third call.
  EXPECT_EQ(skin.splitEdge(bottom, first, second, a), 1);
  EXPECT_EQ(skin.splitEdge(bottom, first, second, off), 2);
  ASSERT_EQ(skin.splitEdge(bottom, first, second, mid), 0);
  EXPECT_EQ(first->firstNode, a);
  EXPECT_EQ(first->lastNode, mid);
  EXPECT_EQ(second->firstNode, mid);
  EXPECT_EQ(second->lastNode, b);
  // The loop passes a, mid and b in that order or in reverse, each tract
  // starting where the previous one ended.
  QRNLoop* loop = square->loops.front();
  int tracts = 0;
  QRNTract* t = loop->head;
  // The tracts form a ring, so the walk ends when it is back at the head. The condition comes
  // after the body because the walk also starts there.
  do {
    EXPECT_EQ(t->lastNode(), t->next->firstNode());
    ++tracts;
    t = t->next;
  } while (t != loop->head);
  // Three untouched sides and the two halves of the bottom one.
  EXPECT_EQ(tracts, 5);
  EXPECT_TRUE(mid->incPatches.contains(square));
  EXPECT_TRUE(checkTopology(skin));
}

// When a piece already exists running the other way, insCurve hands it
// back and the loop's tract on it runs backwards.
TEST(SplitEdge, AnExistingReversedPieceIsReused)
{
  EditSkin skin;
  QRNPatch* square = skin.insPolygon(SkinEditShapes::square(P(0, 0, 0), P(1, 0, 0), P(0, 1, 0)), 1);
  ASSERT_TRUE(square);
  QRNEdge* bottom = nullptr;
  skin.getTempEdgeList().forEach([&](QRNEdge* e) {
    if (std::fabs(e->curve->evaluateAt(0.5).y) < 1e-12)
      bottom = e;
  });
  ASSERT_TRUE(bottom);
  const P start = bottom->firstNode->coord;
  // The wire covers the half of the bottom side next to its first node but runs from the middle
  // towards that node, against the direction in which the split would make its first piece.
  QRNEdge* wire = segment(skin, P(0.5, 0, 0), start);
  skin.insertNewEntitiesWithoutComputation();
  // Splitting at the wire's own node is what lets the first piece and the wire have the same two
  // ends.
  QRNNode* mid = wire->firstNode;
  QRNEdge* first = nullptr;
  QRNEdge* second = nullptr;
  ASSERT_EQ(skin.splitEdge(bottom, first, second, mid), 0);
  EXPECT_EQ(first, wire);
  // The checks in the callback run only for a tract on the wire; without this flag the test would
  // also pass if the loop never used it.
  bool seen = false;
  eachTract(square, [&](QRNTract* t) {
    if (t->edge != wire)
      return;
    seen = true;
    EXPECT_EQ(t->lastNode(), t->next->firstNode());
    // The wire starts at mid, so a tract that starts there follows the edge and must have its
    // sense true, and one that ends there must have it false.
    EXPECT_EQ(t->firstNode() == mid, t->sense);
  });
  EXPECT_TRUE(seen);
  EXPECT_TRUE(wire->incPatches.contains(square));
  EXPECT_TRUE(checkTopology(skin));
}

TEST(SplitPatch, NoExternalLoopRemovesThePatch)
{
  EditSkin skin;
  // This patch gets no loop at all, so there is no outer boundary to split by. The answer is 0
  // with no pieces, and the patch itself is taken out of the skin, so the pointer must not be used
  // afterwards.
  QRNPatch* bare = skin.insPatch(1);
  std::vector<QRNPatch*> pieces;
  EXPECT_EQ(skin.splitPatch(bare, &pieces), 0);
  EXPECT_TRUE(pieces.empty());
  EXPECT_TRUE(skin.getTempPatchList().isEmpty());
}

TEST(MergeCoincidentNodes, TheToleranceIsStrict)
{
  struct Case
  {
    std::vector<double> xs;  // times the tolerance, along x
    unsigned left;
  };
  // In the last case the middle node is 0.6 from either neighbour, but once one of them has
  // absorbed it the two left are 1.2 apart. Merging therefore does not run on along a chain of
  // close nodes.
  const Case cases[] = {
      {{0.0, 1.0}, 2u},       // exactly the tolerance apart: kept
      {{0.0, 0.9}, 1u},       // merged
      {{0.0, 0.6, 1.2}, 2u},  // the first absorbs the second, not the third
  };
  for (const Case& c : cases) {
    QRNSkin skin;
    const double t = skin.getTolerance();
    for (double x : c.xs)
      skin.insNode(P(x * t, 0, 0));
    // The nodes become sewn ones just as they are, so that any drop in the count comes from the
    // merge under test.
    skin.insertNewEntitiesWithoutComputation();
    QRNComputation progress;
    skin.mergeCoincidentNodes(progress);
    EXPECT_EQ(skin.getNodeList().size(), c.left) << c.xs.size() << " nodes, last at " << c.xs.back();
    EXPECT_TRUE(checkTopology(skin));
  }
}

TEST(MergeCoincidentNodes, TheVectorFormSortsAndScansOnlyItsNodes)
{
  QRNSkin skin;
  const double t = skin.getTolerance();
  QRNNode* a = skin.insNode(P(0, 0, 0));
  QRNNode* b = skin.insNode(P(0.5 * t, 0, 0));
  QRNNode* c = skin.insNode(P(5, 0, 0));
  QRNNode* d = skin.insNode(P(5 + 0.5 * t, 0, 0));
  skin.insertNewEntitiesWithoutComputation();
  // The list holds d, c, b, a (each inserted at the front): only c scans.
  std::vector<QRNNode*> chosen{c, a};
  QRNComputation progress;
  EXPECT_EQ(skin.mergeCoincidentNodes(progress, chosen), 0);
  // The call sorts the caller's own vector by address, so the order in which the nodes were chosen
  // is lost.
  EXPECT_TRUE(std::is_sorted(chosen.begin(), chosen.end()));
  // A chosen node is compared with those after it in the list. Here d comes before c and b before
  // a, so both find their neighbour: two merges, and 4 - 2 = 2 nodes left. In the first call c
  // missed d, which stands before it, and a had nothing after it.
  std::vector<QRNNode*> chosen2{d, b};
  EXPECT_EQ(skin.mergeCoincidentNodes(progress, chosen2), 2);
  EXPECT_EQ(skin.getNodeList().size(), 2u);
  (void)a;
  (void)c;
}

TEST(ReplaceNode, AsksAboveTenTolerancesAndANoChangesNothing)
{
  struct Case
  {
    double apart;  // times the tolerance
    bool answer;
    std::size_t questions;
    bool replaced;
  };
  // The first case would answer no but is never asked, since 5 tolerances is below the limit of
  // ten. At 20 the one question decides: a no keeps all three nodes, a yes leaves two.
  const Case cases[] = {{5, false, 0, true}, {20, false, 1, false}, {20, true, 1, true}};
  for (const Case& c : cases) {
    // Declared before the skin, so it is destroyed after it and outlives any question the skin
    // could ask.
    SkinHost::Recorder host(c.answer);
    QRNSkin skin;
    const double t = skin.getTolerance();
    QRNEdge* e = segment(skin, P(0, 0, 0), P(1, 0, 0));
    QRNNode* other = skin.insNode(P(1 + c.apart * t, 0, 0));
    skin.insertNewEntitiesWithoutComputation();
    QRNNode* end = e->lastNode;
    EXPECT_EQ(skin.replaceNode(end, other), c.replaced) << c.apart;
    EXPECT_EQ(host.messages().size(), c.questions) << c.apart;
    EXPECT_EQ(e->lastNode, c.replaced ? other : end);
    EXPECT_EQ(skin.getNodeList().size(), c.replaced ? 2u : 3u);
    EXPECT_TRUE(checkTopology(skin));
  }
}

TEST(ReplaceEdge, AsksOnceAboveTheToleranceAndTwiceAboveAHundred)
{
  struct Case
  {
    double gap;  // times the tolerance
    bool answer;
    std::size_t questions;
    bool replaced;
  };
  // A gap of half a tolerance is replaced unasked, even with a host that would say no. At 150 a
  // yes to the first question brings the second, while a no ends the matter after one.
  const Case cases[] = {{0.5, false, 0, true}, {50, true, 1, true},   {50, false, 1, false},
                        {150, true, 2, true},  {150, false, 1, false}};
  for (const Case& c : cases) {
    SkinHost::Recorder host(c.answer);
    QRNSkin skin;
    const double t = skin.getTolerance();
    // At the smallest gap the ends are closer than the tolerance, so the edges need nodes of their
    // own to stay two separate edges before the replacement.
    QRNEdge* old = looseSegment(skin, P(0, c.gap * t, 0), P(1, c.gap * t, 0));
    QRNEdge* fresh = looseSegment(skin, P(0, 0, 0), P(1, 0, 0));
    skin.insertNewEntitiesWithoutComputation();
    const unsigned edges = skin.getEdgeList().size();
    EXPECT_EQ(skin.replaceEdge(old, fresh), c.replaced) << c.gap;
    EXPECT_EQ(host.messages().size(), c.questions) << c.gap;
    EXPECT_EQ(skin.getEdgeList().size(), c.replaced ? edges - 1 : edges) << c.gap;
    EXPECT_TRUE(checkTopology(skin));
  }
}

TEST(ReplaceEdge, OppositeRunsPairEachEndWithTheNearerOne)
{
  QRNSkin skin;
  // The old edge runs from x = 1 to x = 0 and the new one from 0 to 1. Pairing first end with
  // first end would drag nodes across the whole length; by distance each end moves only 0.0005.
  QRNEdge* old = looseSegment(skin, P(1, 0.0005, 0), P(0, 0.0005, 0));
  QRNEdge* fresh = looseSegment(skin, P(0, 0, 0), P(1, 0, 0));
  QRNNode* far = fresh->lastNode;
  skin.insertNewEntitiesWithoutComputation();
  ASSERT_EQ(skin.getNodeList().size(), 4u);
  EXPECT_TRUE(skin.replaceEdgeNoGapCheck(old, fresh));
  EXPECT_EQ(skin.getNodeList().size(), 2u);
  EXPECT_EQ(skin.getEdgeList().size(), 1u);
  // The old edge's first end (1, 0.0005) went to the new edge's last node.
  EXPECT_EQ(fresh->lastNode, far);
  EXPECT_TRUE(checkTopology(skin));
  EXPECT_EQ(skin.fixEdgeExtremes(fresh), -1);
}

TEST(CollapseSelectedEdges, ThreeCoextremalEdgesBecomeTwo)
{
  QRNSkin skin;
  QRNNode* a = skin.insNode(P(0, 0, 0));
  QRNNode* b = skin.insNode(P(1, 0, 0));
  std::vector<QRNEdge*> edges;
  // All three edges join a to b, and at the middle they bow 0, 0.0002 and 0.0004 away from the
  // straight line.
  for (double bow : {0.0, 0.0002, 0.0004}) {
    // With no bow the three points are collinear and define no circle, hence the segment. The cast
    // gives both branches of the conditional one type.
    QRNLine* arc = bow == 0.0 ? static_cast<QRNLine*>(new QRNSegment(&skin, a->coord, b->coord))
                              : QRNArc::createArcByPoints(a->coord, P(0.5, bow, 0), b->coord, &skin);
    ASSERT_TRUE(arc);
    arc->init(true);
    QRNEdge* e = skin.insEdge(a, b);
    e->curve = arc;
    a->insIncEdge(e);
    b->insIncEdge(e);
    edges.push_back(e);
  }
  skin.insertNewEntitiesWithoutComputation();
  EXPECT_TRUE(skin.collapseSelectedEdges(edges, 1.0));
  // One call takes away a single edge of the three, not every duplicate.
  EXPECT_EQ(skin.getEdgeList().size(), 2u);
  // The edges that remain must come back with word at 0.
  skin.getEdgeList().forEach([](QRNEdge* e) { EXPECT_EQ(e->word, 0); });
  EXPECT_TRUE(checkTopology(skin));
}

TEST(SplitSurface, RefusalsLeaveTheSkinAlone)
{
  QRNSkin skin;
  QRNPatch* flat = skin.insPolygon(SkinEditShapes::square(P(0, 0, 0), P(1, 0, 0), P(0, 1, 0)), 1);
  // Two control points each way over the knots 0, 0, 1, 1 make a bilinear surface, z = 2 + u * v.
  // The raised corner keeps it from being flat, and it stays clear of the square at z = 0.
  QRNTensor<QRNReal3D, 2> net(2, 2);
  net(0, 0) = P(0, 0, 2);
  net(1, 0) = P(1, 0, 2);
  net(0, 1) = P(0, 1, 2);
  net(1, 1) = P(1, 1, 3);
  auto* surface = new QRNNUBSSurface(&skin, {0, 0, 1, 1}, {0, 0, 1, 1}, net, QRNGeometricalObject::NUBS_SURFACE);
  ASSERT_TRUE(surface->init(true));
  QRNPatch* spline = skin.insSurface(surface, 1, true);
  ASSERT_TRUE(flat && spline);
  QRNComputation progress;
  ASSERT_TRUE(skin.glueAll(progress, nullptr, nullptr, false));
  const unsigned patches = skin.getPatchList().size();
  struct Case
  {
    QRNPatch* patch;
    char direction;
    double x;
  };
  // The refused inputs are the two ends of the parameter range, where one side of the cut would be
  // empty, a direction that does not exist, a patch over a polygon and a null patch.
  for (const Case& c : {Case{spline, 'u', 0.0}, Case{spline, 'u', 1.0}, Case{spline, 'w', 0.5}, Case{flat, 'u', 0.5},
                        Case{nullptr, 'u', 0.5}}) {
    EXPECT_FALSE(skin.splitSurface(c.patch, c.direction, c.x)) << c.direction << " " << c.x;
    EXPECT_EQ(skin.getPatchList().size(), patches);
  }
  // A true split gives two patches, sewn again along their common edge.
  ASSERT_TRUE(skin.splitSurface(spline, 'u', 0.5));
  ASSERT_TRUE(skin.glueAll(progress, nullptr, nullptr, false));
  // One patch is replaced by its two halves, so the count goes from 2 to 3.
  EXPECT_EQ(skin.getPatchList().size(), patches + 1);
  EXPECT_TRUE(checkTopology(skin));
}

TEST(GlueSome, ForeignAddressesAreIgnored)
{
  QRNSkin skin;
  skin.insPolygon(SkinEditShapes::square(P(0, 0, 0), P(1, 0, 0), P(0, 1, 0)), 1);
  QRNComputation progress;
  ASSERT_TRUE(skin.glueAll(progress, nullptr, nullptr, false));
  QRNSkin other;
  QRNNode* foreign = other.insNode(P(3, 3, 3));
  QRNPatch* own = skin.getPatch(0);
  // A dangling address compares only; it is never read.
  QRNObject* freed = reinterpret_cast<QRNObject*>(static_cast<std::uintptr_t>(0x10));
  // Only the middle entry belongs to this skin. The call must find it by comparing addresses, and
  // it sorts the vector in place to do so.
  std::vector<QRNObject*> objects{foreign, own, freed};
  ASSERT_TRUE(skin.glueSome(progress, objects));
  EXPECT_TRUE(std::is_sorted(objects.begin(), objects.end()));
  EXPECT_EQ(skin.getPatchList().size(), 1u);
  EXPECT_EQ(skin.getEdgeList().size(), 4u);
  EXPECT_TRUE(checkTopology(skin));
  // The node of the other skin is still where it was inserted.
  EXPECT_EQ(other.getTempNodeList().size(), 1u);
}

}  // namespace

TEST(ReplaceNode, AnEdgeCollapsedUnderAPatchLeavesItsLoop)
{
  SkinHost::Recorder host(true);
  QRNSkin skin;
  const double t = skin.getTolerance();
  // A pentagon whose fifth side is 5 tolerances long.
  QRNPatch* patch =
      skin.insPolygon({P(0, 0, 0), P(1, 0, 0), P(1, 1, 0), P(0, 1, 0), P(0, 5 * t, 0)}, 1);
  ASSERT_NE(patch, nullptr);
  skin.insertNewEntitiesWithoutComputation();
  QRNNode* corner = nullptr;
  QRNNode* near = nullptr;
  skin.getNodeList().forEach([&](QRN::CompGeom::Mesher::Node* base) {
    // The node list hands out the mesher's base type, so each entry is cast back before its
    // coordinates are read.
    auto* n = dynamic_cast<QRNNode*>(base);
    if (n->getCoord() == P(0, 0, 0))
      corner = n;
    if (n->getCoord() == P(0, 5 * t, 0))
      near = n;
  });
  ASSERT_TRUE(corner && near);
  // The two nodes are the ends of the short side, so joining them leaves that side without length.
  // It has to go from the skin and its tract from the patch's loop.
  ASSERT_TRUE(skin.replaceNode(near, corner));
  // Five tolerances is under the limit of ten, so nothing is asked although this host would agree.
  EXPECT_TRUE(host.messages().empty());
  EXPECT_EQ(skin.getNodeList().size(), 4u);
  EXPECT_EQ(skin.getEdgeList().size(), 4u);
  std::size_t tracts = 0;
  skin.getPatchList().forEach([&](QRNPatch* p) { eachTract(p, [&](QRNTract*) { ++tracts; }); });
  // The pentagon is down to four nodes, four edges and four tracts; a fifth tract would still
  // refer to the edge that was removed.
  EXPECT_EQ(tracts, 4u);
  EXPECT_TRUE(checkTopology(skin));
}
