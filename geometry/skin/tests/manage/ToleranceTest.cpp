/*
 * Checks which tolerances and mesh tolerances a skin accepts, what it reports when it refuses, and
 * how its bounding box is rebuilt. The tolerance cases run on a small set of curves and a patch
 * whose sizes are known, with the curve lengths first confirmed by Open Cascade. Entities must be
 * moved from the temporary lists to the main lists before the size tests or the box refresh take
 * notice of them. A recorder captures the messages, which are compared word for word, and a
 * refused value must leave the previous one in force.
 */
#include "HostRecorder.h"
#include "SkinFixture.h"

#include <SkinForge/QRNGroup.h>
#include <SkinForge/QRNMesh.h>
#include <SkinForge/QRNMesh1D.h>
#include <SkinForge/QRNMesh2D.h>
#include <SkinForge/QRNSkin.h>
#include <SurfKit/QRNArc.h>
#include <SurfKit/QRNMatrix3D.h>

#include <GCPnts_AbscissaPoint.hxx>
#include <GC_MakeArcOfCircle.hxx>
#include <GC_MakeSegment.hxx>
#include <GeomAdaptor_Curve.hxx>
#include <gp_Ax2.hxx>
#include <gp_Circ.hxx>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

const char* const kTooSmall =
    "2:The tolerance you are attempting to set is too small!\nYou cannot set a tolerance smaller than 1e-08 m";
const char* const kMeshTooSmall =
    "2:The mesh tolerance you are attempting to set is too small!\nYou cannot set a tolerance smaller than 1e-08 m";

// The argument is the tolerance as the message prints it, with six decimals: 0.0041 becomes
// "0.004100".
std::string curvesText(const char* t)
{
  return std::string("2:The tolerance you are attempting to set is too large: the skin contains curves shorter than ") +
         t + " m.\nDelete these curves before setting such a tolerance.";
}

std::string surfacesText(const char* t)
{
  return std::string(
             "2:The tolerance you are attempting to set is too large: the skin contains surfaces smaller than ") +
         t + " m.\nDelete these surfaces before setting such a tolerance.";
}

// A segment 4 mm along x, a quarter circle of radius 3 mm (length 4.71 mm,
// box 3 x 3 mm) and, optionally, a square patch 2 mm wide; all in the main
// lists.
struct ToleranceFixture : SkinFixture
{
  explicit ToleranceFixture(bool withSurface, bool withSegment = true)
  {
    if (withSegment)
      edge(node(0, 0, 0), node(0.004, 0, 0));
    QRNEdge* arc = skin.insEdge(node(0.003, 0, 1), node(0, 0.003, 1));
    // The arc runs from angle 0 to a quarter turn about (0, 0, 1), so its ends fall on the two
    // nodes given to the edge: (0.003, 0, 1) and (0, 0.003, 1).
    arc->curve = new QRNArc(&skin, 0.003, 0.003, 0.0, M_PI / 2, QRNReal3D(0, 0, 1), QRNMatrix3D());
    arc->curve->init(true);
    if (withSurface)
      square(1, 0.002);
    // Without this step the entities would stay in the temporary lists, and the tolerance would be
    // accepted however small they are.
    skin.insertNewEntitiesWithoutComputation();
  }
};

// Measures the whole parameter range of the trimmed curve, giving a length that does not depend on
// the skin's own geometry code.
double occtLength(const Handle(Geom_TrimmedCurve) & curve)
{
  GeomAdaptor_Curve adaptor(curve);
  return GCPnts_AbscissaPoint::Length(adaptor);
}

TEST(ToleranceTest, FixtureCurveLengthsAgreeWithOpenCascade)
{
  ToleranceFixture f(false);
  std::vector<QRNEdge*> edges = listItems(f.skin.getEdgeList());
  ASSERT_EQ(edges.size(), 2u);
  const double segment = occtLength(GC_MakeSegment(gp_Pnt(0, 0, 0), gp_Pnt(0.004, 0, 0)).Value());
  const gp_Circ circle(gp_Ax2(gp_Pnt(0, 0, 1), gp_Dir(0, 0, 1), gp_Dir(1, 0, 0)), 0.003);
  const double arc = occtLength(GC_MakeArcOfCircle(circle, 0.0, M_PI / 2, true).Value());
  // The edge list holds the arc first (newest first in the temporary list).
  for (QRNEdge* e : edges) {
    // The curve's type picks the reference value, so the comparison does not depend on the order
    // of the list.
    const double expected = e->curve->getType() == QRNGeometricalObject::ARC ? arc : segment;
    EXPECT_NEAR(e->curve->getLength(), expected, 1e-9) << e->curve->getType();
  }
  // A quarter circle of radius 0.003 is 0.003 * pi / 2 = 0.0047124 long. This guards the reference
  // itself.
  EXPECT_NEAR(arc, 0.0047124, 1e-7);
}

// The sizes are 4 mm for the segment, 4.24 mm for the diagonal of the arc's box and 2 mm for the
// patch. The larger tolerances are placed just above or below these, so each case shows which size
// decides and which message wins.
TEST(ToleranceTest, SettingTheTolerance)
{
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case
  {
    const char* name;
    bool surface;
    bool segment;
    double t;
    bool accepted;
    std::string message;
  };
  // NaN makes every ordered comparison false, so a bare "t < limit" would let it through; its case
  // pins the refusal. Infinity gets the same "too small" text although no segment or surface is
  // there.
  const Case cases[] = {
      {"the lower limit", true, true, 1e-8, true, ""},
      {"below the limit", true, true, 9.9e-9, false, kTooSmall},
      {"not a number", true, true, nan, false, kTooSmall},
      {"infinite", false, false, inf, false, kTooSmall},
      {"negative", false, false, -1.0, false, kTooSmall},
      {"lowering is not tested", true, true, 0.0005, true, ""},
      // The segment's box is shorter than t: refused over the curves
      // although the surface is too small as well.
      {"curves before surfaces", true, true, 0.0041, false, curvesText("0.004100")},
      // The curves pass (the segment is not shorter, the arc's box diagonal
      // 4.24 mm is not below t); the 2 mm patch does not.
      {"a small surface", true, true, 0.0039, false, surfacesText("0.003900")},
      {"nothing too small", false, true, 0.0039, true, ""},
      // The arc alone: its box diagonal is below 4.3 mm, not below 4.2 mm.
      {"the arc's box", false, false, 0.0043, false, curvesText("0.004300")},
      {"the arc passes", false, false, 0.0042, true, ""},
  };
  for (const Case& c : cases) {
    // The recorder exists before the fixture, so a message raised while the entities are being
    // built would also break the comparison.
    SkinHost::Recorder host;
    ToleranceFixture f(c.surface, c.segment);
    EXPECT_EQ(f.skin.setTolerance(c.t), c.accepted) << c.name;
    // A refusal must keep 0.001, the tolerance a new skin starts with. Exact equality is right
    // because the value is stored, not computed.
    EXPECT_EQ(f.skin.getTolerance(), c.accepted ? c.t : 0.001) << c.name;
    EXPECT_EQ(host.messages(), c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message})
        << c.name;
  }
}

TEST(ToleranceTest, NewlyInsertedEntitiesAreNotTested)
{
  SkinHost::Recorder host;
  SkinFixture f;
  // At 2 mm this edge is far shorter than the tolerance of 10 mm set next, and it would block the
  // change if it were in the main list.
  f.edge(f.node(0, 0, 0), f.node(0.002, 0, 0));  // still in the temporary list
  EXPECT_TRUE(f.skin.setTolerance(0.01));
  EXPECT_TRUE(host.messages().empty());
}

// The lower limit matches that of the ordinary tolerance, but a value as large as 1e3 is accepted
// here on a skin without entities.
TEST(ToleranceTest, SettingTheMeshTolerance)
{
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case
  {
    double m;
    bool accepted;
  };
  const Case cases[] = {{1e-8, true}, {1e-5, true}, {1e3, true}, {9.9e-9, false}, {nan, false}, {0.0, false}};
  for (const Case& c : cases) {
    SkinHost::Recorder host;
    QRNSkin skin;
    // Five categories start as passed. An accepted mesh tolerance moves 3, 4, 5 and 12 back to the
    // checks to run and leaves 2 passed; a refused one must not queue any.
    for (int category : {2, 3, 4, 5, 12})
      skin.markCheckPassed(category);
    EXPECT_EQ(skin.setMeshTolerance(c.m), c.accepted) << c.m;
    if (c.accepted) {
      EXPECT_EQ(skin.getMeshTolerance(), c.m);
      EXPECT_EQ(skin.getChecksToRun(), (std::set<int>{3, 4, 5, 12})) << c.m;
      EXPECT_EQ(skin.getChecksPassed(), std::set<int>{2}) << c.m;
      EXPECT_TRUE(host.messages().empty());
    } else {
      EXPECT_EQ(skin.getMeshTolerance(), 1e-5);
      EXPECT_TRUE(skin.getChecksToRun().empty());
      EXPECT_EQ(host.messages(), std::vector<std::string>{kMeshTooSmall}) << c.m;
    }
  }
}

TEST(ToleranceTest, RefreshingAnEmptySkin)
{
  QRNSkin skin;
  skin.updateBoundingBoxWith(QRNReal3D(100, 100, 100));  // forgotten by the refresh
  skin.refreshBoundingBox();
  // The margin is built from the default tolerance plus the default mesh tolerance: 0.00101. An
  // empty skin ends up with a box of 11 times that on each side of the origin, about 0.0111.
  const double s = 0.001 + 1e-5;
  for (int axis = 0; axis < 3; ++axis) {
    EXPECT_DOUBLE_EQ(skin.getBox().min[axis], -11 * s);
    EXPECT_DOUBLE_EQ(skin.getBox().max[axis], 11 * s);
  }
}

TEST(ToleranceTest, RefreshingFromNodesCurvesAndMeshes)
{
  SkinFixture f;
  f.node(0, 0, 0);
  // Together with the node at the origin these ends span x from 0 to 2, y from -1 to 1 and z from
  // 0 to 1.
  f.edge(f.node(1, 1, 1), f.node(2, -1, 1));
  f.skin.insertNewEntitiesWithoutComputation();
  f.node(50, 50, 50);  // newly inserted: not visited
  QRNSkin& skin = f.skin;
  skin.refreshBoundingBox();
  EXPECT_EQ(skin.getBox().min, QRNReal3D(0, -1, 0));
  // The z extent 1 is wider than the margin: no inflation.
  EXPECT_EQ(skin.getBox().max, QRNReal3D(2, 1, 1));

  // Each of the three meshes pushes out a different side of the box: the global mesh the lower x,
  // the wire mesh the upper y, the surface mesh the upper z. A mesh that is skipped therefore
  // shows up on its own axis.
  skin.getGlobalMesh()->insVert(QRNReal3D(-3, 0, 0), false);
  QRNGroup* group = skin.insGroup(2);
  group->getWireMesh()->insVert(QRNReal3D(0, 7, 0), false);
  group->getSurfaceMesh()->insVert(QRNReal3D(0, 0, 9), false);
  skin.refreshBoundingBox();
  EXPECT_EQ(skin.getBox().min, QRNReal3D(-3, -1, 0));
  EXPECT_EQ(skin.getBox().max, QRNReal3D(2, 7, 9));
}

TEST(ToleranceTest, RefreshingAFlatSkinInflatesOnce)
{
  SkinFixture f;
  f.node(0, 0, 0);
  f.node(1, 1, 0);
  f.skin.insertNewEntitiesWithoutComputation();
  f.skin.refreshBoundingBox();
  // The margin is 0.0101. The z extent of zero triggers the growth, yet x and y grow by the same
  // amount; a second round would give twice the margin.
  const double g = 10 * (0.001 + 1e-5);
  EXPECT_EQ(f.skin.getBox().min, QRNReal3D(-g, -g, -g));
  EXPECT_EQ(f.skin.getBox().max, QRNReal3D(1 + g, 1 + g, g));
}

}  // namespace
