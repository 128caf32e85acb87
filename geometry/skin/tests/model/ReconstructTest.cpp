// Rebuilding a patch's loops from its tracts, with the messages it sends.

#include "MessageRecorder.h"
#include "TopologyFixture.h"

#include <SkinForge/QRNTract.h>
#include <SurfKit/QRNArc.h>
#include <SurfKit/QRNBoundaryLoop.h>
#include <TestSupport/RunTool.h>

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {


// The full texts are compared, so any change of wording in the messages has to be repeated here.
// This string is defined first because the next two are built from it.
const std::string kCorrupt =
    "This skin contains a patch whose boundary is not correct; this probably means the .skin file is corrupted.\n";
const std::string kCorrected = kCorrupt + "The system has tried to correct the error, but more inconsistencies may follow.";
const std::string kAborted = kCorrupt + "As a consequence, a loop reconstruction operation was aborted.";

// The unit square n0 (0,0), n1 (1,0), n2 (1,1), n3 (0,1) with edges e[k]
// from n[k] to n[k + 1], on the plane patch p.
struct FaceFixture : TopologyFixture
{
  QRNPatch* p;
  std::vector<QRNNode*> n;
  std::vector<QRNEdge*> e;

  FaceFixture()
  {
    p = patch();
    p->surface = new TestPlane(&skin, QRNGeometricalObject::Type(100000010));
    n = {node(0, 0), node(1, 0), node(1, 1), node(0, 1)};
    for (int k = 0; k < 4; ++k)
      e.push_back(edge(n[k], n[(k + 1) % 4]));
  }
  QRNLoop* square()
  {
    QRNLoop* l = loop({{e[0], true}, {e[1], true}, {e[2], true}, {e[3], true}}, p);
    // EXPECT and not ASSERT, since a failing ASSERT returns without a value and cannot stand in a
    // function that returns one.
    EXPECT_TRUE(p->insGeometricLoop(l));
    return l;
  }
  std::vector<QRNLoop*> loops() const { return listItems(p->loops); }
};

// Shapely's area has no sign, so this measures the size of a ring and says nothing about its
// direction.
double shapelyArea(const std::vector<QRNReal2D>& ring)
{
  std::ostringstream script;
  script.precision(17);
  script << "from shapely.geometry import Polygon\nprint('%.12f' % Polygon([";
  for (const QRNReal2D& q : ring)
    script << "(" << q.x << "," << q.y << "),";
  script << "]).area)\n";
  return std::stod(TestSupport::RunTool({GPR_PYTHON3, "-c", script.str()}).out);
}

}  // namespace

TEST(ReconstructTest, ConsistentLoopsStayAsTheyAre)
{
  FaceFixture f;
  QRNLoop* outer = f.square();
  QRNBoundaryLoop* trim = outer->boundaryLoop;
  // The recorder starts after the loop is built, so only messages from the reconstruction count.
  SkinMessages::Recorder capture;
  f.p->reconstructBoundary();
  EXPECT_TRUE(SkinMessages::recorded().empty());
  ASSERT_EQ(f.loops(), std::vector<QRNLoop*>{outer});
  // The same pointer as before: a consistent loop is left alone, and its trimming loop is not even
  // rebuilt.
  EXPECT_EQ(outer->boundaryLoop, trim);
  EXPECT_EQ(TopologyFixture::ring(outer).size(), 4u);
}

TEST(ReconstructTest, ContinuityRepairedOrAborted)
{
  {
    FaceFixture f;
    // The second tract is stored running backwards.
    QRNLoop* l = f.loop({{f.e[0], true}, {f.e[1], false}, {f.e[2], true}, {f.e[3], true}}, f.p);
    SkinMessages::Recorder capture;
    f.p->reconstructBoundary();
    // The first tract ends at n1 (1, 0), but the second, used backwards, starts at n2. The message
    // names the node where the chain breaks, and turning the sense of that one tract restores it.
    EXPECT_EQ(capture.texts(), (std::vector<std::string>{"5:Node coordinates: (1.000000,0.000000,0.000000)\nSurf type: 100000010\n",
                                                 "2:" + kCorrected}));
    EXPECT_TRUE(l->head->next->sense);
  }
  {
    FaceFixture f;
    // The closing tract ends away from the head.
    QRNEdge* stray = f.edge(f.n[3], f.node(-1, 1));
    QRNLoop* l = f.loop({{f.e[0], true}, {f.e[1], true}, {f.e[2], true}, {stray, true}}, f.p);
    SkinMessages::Recorder capture;
    f.p->reconstructBoundary();
    // The last tract ends at (-1, 1) while the head starts at (0, 0). Turning it would not help,
    // as it would then no longer join the third tract, so the work is given up and the loop stays
    // in the patch.
    EXPECT_EQ(capture.texts(), (std::vector<std::string>{"5:Node coordinates: (-1.000000,1.000000,0.000000)\nSurf type: 100000010\n",
                                                 "2:" + kAborted}));
    EXPECT_EQ(f.loops(), std::vector<QRNLoop*>{l});
  }
}

TEST(ReconstructTest, ChordSplitsTheFaceIntoTwoOuterLoops)
{
  FaceFixture f;
  f.square();
  QRNEdge* chord = f.edge(f.n[0], f.n[2]);
  // The chord is stored as a loop of its own, there and back, which encloses nothing. Together
  // with the square that makes 6 tracts, and the rebuilding deals them out as two rings of 3, each
  // using the chord in one direction.
  f.loop({{chord, true}, {chord, false}}, f.p, false);
  SkinMessages::Recorder capture;
  f.p->reconstructBoundary();
  EXPECT_TRUE(SkinMessages::recorded().empty());
  const std::vector<QRNLoop*> loops = f.loops();
  ASSERT_EQ(loops.size(), 2u);
  double total = 0.0;
  for (QRNLoop* l : loops) {
    EXPECT_EQ(l->outer, 1);
    ASSERT_NE(l->boundaryLoop, nullptr);
    EXPECT_TRUE(l->boundaryLoop->external);
    EXPECT_EQ(TopologyFixture::ring(l).size(), 3u);
    const double area = shapelyArea(l->boundaryLoop->points);
    EXPECT_NEAR(area, 0.5, 1e-9);
    total += area;
  }
  // Each triangle has half of the unit square, and the sum shows that no part of the face was
  // lost.
  EXPECT_NEAR(total, 1.0, 1e-9);
}

TEST(ReconstructTest, SlitStaysInItsLoop)
{
  FaceFixture f;
  QRNNode* inside = f.node(0.5, 0.5);
  QRNEdge* slit = f.edge(f.n[0], inside);
  // The slit is walked from n0 to its free end and back to n0. It touches the boundary at one end
  // only, so unlike a chord it cannot divide the face, and all 6 tracts stay in one ring.
  QRNLoop* l = f.loop({{f.e[0], true}, {f.e[1], true}, {f.e[2], true}, {f.e[3], true}, {slit, true}, {slit, false}}, f.p);
  ASSERT_TRUE(f.p->insGeometricLoop(l));
  SkinMessages::Recorder capture;
  f.p->reconstructBoundary();
  EXPECT_TRUE(SkinMessages::recorded().empty());
  ASSERT_EQ(f.loops(), std::vector<QRNLoop*>{l});
  EXPECT_EQ(TopologyFixture::ring(l).size(), 6u);
}

TEST(ReconstructTest, ClockwiseNewRingBecomesAHole)
{
  FaceFixture f;
  QRNLoop* outer = f.square();
  // A clockwise hole with a slit from its corner h0 out into the face,
  // stored as a loop of its own.
  std::vector<QRNNode*> h = {f.node(0.25, 0.25), f.node(0.25, 0.75), f.node(0.75, 0.75), f.node(0.75, 0.25)};
  std::vector<QRNEdge*> he;
  for (int k = 0; k < 4; ++k)
    he.push_back(f.edge(h[k], h[(k + 1) % 4]));
  QRNLoop* hole = f.loop({{he[0], true}, {he[1], true}, {he[2], true}, {he[3], true}}, f.p, false);
  ASSERT_TRUE(f.p->insGeometricLoop(hole));
  // The slit leaves the hole at h0 towards (0.1, 0.1), which lies between the hole and the outer
  // square. Its two tracts have to join the four of the hole, giving the ring of 6 checked below.
  QRNEdge* slit = f.edge(h[0], f.node(0.1, 0.1));
  f.loop({{slit, true}, {slit, false}}, f.p);
  f.p->reconstructBoundary();
  const std::vector<QRNLoop*> loops = f.loops();
  ASSERT_EQ(loops.size(), 2u);
  EXPECT_EQ(loops[0], outer);
  // The loop's own mark and that of its trimming loop must agree. The outer square is not affected
  // and keeps its place at the front.
  EXPECT_EQ(loops[1]->outer, 0);
  ASSERT_NE(loops[1]->boundaryLoop, nullptr);
  EXPECT_FALSE(loops[1]->boundaryLoop->external);
  EXPECT_EQ(TopologyFixture::ring(loops[1]).size(), 6u);
}

TEST(ReconstructTest, SuperfluousTractsRemoved)
{
  {
    // Three consecutive tracts on one edge: the second and third go.
    FaceFixture f;
    // Going forwards, backwards and forwards along e[0] ends at n1, just as the first tract alone
    // does. Dropping the second and third therefore keeps the ring connected, with 4 tracts of the
    // 6.
    QRNLoop* l = f.loop({{f.e[0], true}, {f.e[0], false}, {f.e[0], true}, {f.e[1], true}, {f.e[2], true}, {f.e[3], true}},
                        f.p);
    f.p->reconstructBoundary();
    ASSERT_EQ(f.loops().size(), 1u);
    EXPECT_EQ(TopologyFixture::ring(f.loops()[0]).size(), 4u);
    (void)l;
  }
  {
    // Two tracts the same way along a closed edge: the second goes.
    FaceFixture f;
    QRNNode* c = f.node(0.5, 0.5);
    QRNEdge* round = f.skin.insEdge(c, c);
    // The circle has radius 0.2 about (0.3, 0.5), so it starts and ends at (0.5, 0.5), exactly on
    // node c.
    round->curve = new QRNArc(&f.skin, 0.2, 0.2, 0.0, 2 * M_PI, QRNReal3D(0.3, 0.5, 0), QRNMatrix3D());
    round->curve->init(true);
    c->incEdges.pushFront(round);
    f.square();
    QRNLoop* l = f.loop({{round, true}, {round, true}}, f.p);
    f.p->reconstructBoundary();
    // One turn along a closed edge is a complete ring by itself, so a single remaining tract is
    // still a valid loop.
    EXPECT_EQ(TopologyFixture::ring(l).size(), 1u);
  }
}
