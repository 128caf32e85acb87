// Primitives: cylinders and cones in halves with their caps and side lines
// (areas beside Open CASCADE's solids), the degenerate rows, tilted cones,
// patches over edge chains and fitted to loops, and the NURBS trimming forms.

#include "PrimitivesFixture.h"

#include <SkinForge/QRNMeshCanonicalCone.h>
#include <SurfKit/QRNBoundaryLoop.h>
#include <SurfKit/QRNMatrix.h>
#include <SurfKit/QRNSegment.h>
#include <SurfKit/QRNTensor.h>
#include <Basics/QRNComputation.h>

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>
#include <Geom_ConicalSurface.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Ax3.hxx>
#include <gp_Circ.hxx>
#include <gp_Pln.hxx>
#include <gtest/gtest.h>

#include <cmath>
#include <list>
#include <vector>

namespace {

using P = QRNReal3D;
using namespace Primitives;

double occtArea(const TopoDS_Shape& shape)
{
  GProp_GProps props;
  BRepGProp::SurfaceProperties(shape, props);
  // No density is set, so the mass of the surface properties is the area itself.
  return props.Mass();
}

// Open CASCADE's faces of the closed frustum (a cylinder for equal radii)
// about the z axis: the side and the two caps.
double occtFrustumArea(double a, double b, double h)
{
  const gp_Ax3 frame(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1));
  double side = 0.0;
  // Equal radii need their own branch, because Open CASCADE refuses a conical surface whose
  // half-angle is zero.
  if (a == b) {
    side = occtArea(BRepBuilderAPI_MakeFace(new Geom_CylindricalSurface(frame, a), 0, 2 * M_PI, 0, h, 1e-9).Face());
  } else {
    // The cone's second parameter runs along the slanted side, not along the axis, so the face is
    // bounded by the slant length. For a = 1, b = 0.5, h = 1 the half-angle is atan2(-0.5, 1), the
    // slant is 1.118, and the radius at that end comes to 1 - 0.5 = 0.5.
    const double slant = std::hypot(a - b, h);
    side = occtArea(BRepBuilderAPI_MakeFace(new Geom_ConicalSurface(frame, std::atan2(b - a, h), a), 0, 2 * M_PI, 0,
                                            slant, 1e-9)
                        .Face());
  }
  double caps = 0.0;
  for (const double z : {0.0, h}) {
    // The bottom is told by an exact comparison with the literal 0.0, so h must not be zero: both
    // caps would then take radius a.
    const double r = z == 0.0 ? a : b;
    const gp_Ax2 at(gp_Pnt(0, 0, z), gp_Dir(0, 0, 1));
    // A full circle is an edge closed on itself, so this one edge already makes a closed wire.
    const TopoDS_Wire rim = BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(gp_Circ(at, r)).Edge()).Wire();
    caps += occtArea(BRepBuilderAPI_MakeFace(gp_Pln(at), rim).Face());
  }
  return side + caps;
}

TEST(Primitives, CylinderIsTwoHalvesTwoSideLinesAndTwoCapsWithOcctArea)
{
  QRNSkin skin;
  const double r = 1.0, h = 2.0;
  // A turned frame: the halves still meet along its first axis.
  const QRNMatrix3D m(0, 0, 1, 1, 0, 0, 0, 1, 0);
  ASSERT_TRUE(skin.insCylinder(r, h, P(1, 2, 3), m, 4));
  const std::vector<QRNPatch*> patches = newPatches(skin);
  int halves = 0, disks = 0;
  for (QRNPatch* p : patches) {
    halves += p->surface->getType() == 100000011;
    disks += p->surface->getType() == 100000009;
  }
  EXPECT_EQ(halves, 2);
  EXPECT_EQ(disks, 2);
  // Before sewing, everything inserted waits in the temporary lists, which is where the side lines
  // are counted.
  EXPECT_EQ(freeEdges(skin), 2);
  // The side lines run at +-r along the frame's second column.
  for (QRNEdge* e : listItems(skin.getTempEdgeList()))
    if (e->incPatches.isEmpty()) {
      // The offset is taken from the centre of the base, and fabs accepts a line on either side of
      // the axis.
      const P off = e->firstNode->coord - P(1, 2, 3);
      EXPECT_NEAR(std::fabs(off.dot(m.column(1))), r, 1e-9);
      EXPECT_NEAR((e->lastNode->coord - e->firstNode->coord).norm(), h, 1e-9);
    }
  const double occt = occtFrustumArea(r, r, h);
  // The reference is itself checked against the closed formula first: 4 pi for the side plus 2 pi
  // for the caps, about 18.85.
  EXPECT_NEAR(occt, 2 * M_PI * r * h + 2 * M_PI * r * r, 1e-6);
  // One percent is allowed because flat triangles only approximate the curved side and the round
  // rims.
  EXPECT_NEAR(area(patches), occt, 0.01 * occt);

  // The seams of the halves and the caps' rims sew into one closed shell.
  QRNComputation computation;
  ASSERT_TRUE(skin.glueAll(computation, nullptr, nullptr, false));
  EXPECT_TRUE(checkTopology(skin));
  // Edges that bound no patch are passed over. Any other edge with a single patch would be an open
  // seam, and one with three would be a wrong merge.
  for (QRNEdge* e : listItems(skin.getEdgeList()))
    if (!e->incPatches.isEmpty())
      EXPECT_EQ(e->incPatches.size(), 2u);
}

TEST(Primitives, ConeHalvesGiveTheFrustumAreaOfOcct)
{
  QRNSkin skin;
  const double a = 1.0, b = 0.5, h = 1.0;
  ASSERT_TRUE(skin.insCone(a, b, h, P(0, 0, 0), kIdentity, 1));
  const std::vector<QRNPatch*> patches = newPatches(skin);
  double lateral = 0.0;
  int halves = 0;
  for (QRNPatch* p : patches)
    if (p->surface->getType() == 100000010) {
      ++halves;
      lateral += tessellatedArea(*p->surface);
    }
  EXPECT_EQ(halves, 2);
  // Two halves and two caps; the side lines are edges and add no patch.
  EXPECT_EQ(patches.size(), 4u);
  EXPECT_EQ(freeEdges(skin), 2);
  const double slant = std::hypot(a - b, h);
  // The side alone is compared with pi (a + b) times the slant, here pi * 1.5 * 1.118 = 5.27, so
  // an error in the caps can't hide one in the side.
  EXPECT_NEAR(lateral, M_PI * (a + b) * slant, 0.01 * lateral);
  const double occt = occtFrustumArea(a, b, h);
  EXPECT_NEAR(area(patches), occt, 0.01 * occt);
}

// Degenerate dimensions against the tolerance 0.001.
TEST(Primitives, DegenerateCylindersAndCones)
{
  // Each row puts one dimension, or the difference of the two radii, below the tolerance. In the
  // third row the radii 1.0 and 1.0005 differ by 0.0005, so the cone is expected to come out with
  // the patches and side lines of a cylinder.
  struct Row
  {
    const char* name;
    bool cone;
    // For cylinders b isn't passed on; it stays 0 so that the wider of the two radii below is
    // still a.
    double a, b, h;
    // The result tells whether a surface was made, not whether the skin changed: the rows that
    // expect false still expect one free edge.
    bool result;
    unsigned patches;
    int freeEdges;
  } rows[] = {
      {"thin cylinder: the axis segment", false, 0.0005, 0.0, 1.0, false, 0, 1},
      {"flat cylinder: one disk", false, 1.0, 0.0, 0.0005, true, 1, 0},
      {"cone of equal radii: a cylinder", true, 1.0, 1.0005, 2.0, true, 4, 2},
      {"needle cone: the axis segment", true, 0.0005, 0.0002, 1.0, false, 0, 1},
      {"flat cone: one disk", true, 1.0, 0.5, 0.0005, true, 1, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    QRNSkin skin;
    const bool result = row.cone ? skin.insCone(row.a, row.b, row.h, P(0, 0, 0), kIdentity, 1)
                                 : skin.insCylinder(row.a, row.h, P(0, 0, 0), kIdentity, 1);
    EXPECT_EQ(result, row.result);
    EXPECT_EQ(skin.getTempPatchList().size(), row.patches);
    EXPECT_EQ(freeEdges(skin), row.freeEdges);
    if (row.patches == 1) {
      // The disk sits at half height, as wide as the wider base.
      QRNPatch* disk = skin.getTempPatchList().front();
      // A disk left on the base would have its middle at z = 0 instead of 0.00025, far outside the
      // 1e-9 allowed here.
      const QRNBox& box = disk->surface->getBoundingBox();
      EXPECT_NEAR(0.5 * (box.min.z + box.max.z), row.h / 2, 1e-9);
      EXPECT_NEAR(box.max.x, std::max(row.a, row.b), 1e-6);
    }
  }
}

TEST(Primitives, TiltedConeCapsFollowTheirFlags)
{
  // Each call builds a skin of its own, so the patch counts of the cases don't add up. With
  // oneFlag set, the overload with a single cap flag is called and the value of lower is ignored.
  const auto count = [](bool upper, bool lower, bool oneFlag) {
    QRNSkin skin;
    const bool ok = oneFlag ? skin.insTiltedCone(1.0, 0.6, 0.5, 0.3, P(0, 0, 0), 2.0, kIdentity, 0.0, 0.2, upper, 3,
                                                 false)
                            : skin.insTiltedCone(1.0, 0.6, 0.5, 0.3, P(0, 0, 0), 2.0, kIdentity, 0.0, 0.2, upper,
                                                 lower, 3, false);
    EXPECT_TRUE(ok);
    if (ok)
      EXPECT_TRUE(checkTopology(skin));
    return skin.getTempPatchList().size();
  };
  const unsigned both = count(true, true, false);
  const unsigned none = count(false, false, false);
  // The side has to be there without caps too; otherwise the differences below could hold for a
  // cone that has no side at all.
  ASSERT_GT(none, 0u);
  EXPECT_EQ(both, none + 2);
  EXPECT_EQ(count(true, false, false), none + 1);
  EXPECT_EQ(count(false, true, false), none + 1);
  // The single flag stands for both caps at once.
  EXPECT_EQ(count(true, true, true), both);

  QRNSkin skin;
  // A null cone is refused before anything is inserted, so both temporary lists stay empty.
  EXPECT_FALSE(skin.insTiltedCone(nullptr, true, true, 1, false));
  EXPECT_EQ(skin.getTempPatchList().size(), 0u);
  EXPECT_EQ(skin.getTempEdgeList().size(), 0u);
}

TEST(Primitives, TiltedConeFacesShareTheirEdgesAndCloseAfterSewing)
{
  QRNSkin skin;
  ASSERT_TRUE(skin.insTiltedCone(1.0, 1.0, 0.5, 0.5, P(0, 0, 0), 1.0, kIdentity, 0.0, 0.0, true, 1, false));
  QRNComputation computation;
  ASSERT_TRUE(skin.glueAll(computation, nullptr, nullptr, false));
  EXPECT_TRUE(checkTopology(skin));
  // No edge is excepted here, unlike in the cylinder test: a free side line left by the tilted
  // cone would fail this check.
  for (QRNEdge* e : listItems(skin.getEdgeList()))
    EXPECT_EQ(e->incPatches.size(), 2u);
}

struct SquareChain : SkinFixture
{
  QRNNode* n[5];
  QRNEdge* e[4];
  // A lift other than zero raises the third corner out of the plane of the other three, so no flat
  // surface can pass through the ring.
  SquareChain(double lift = 0.0)
  {
    const P corners[4] = {P(0, 0, 0), P(1, 0, 0), P(1, 1, lift), P(0, 1, 0)};
    for (int i = 0; i < 4; ++i)
      n[i] = skin.insNode(corners[i]);
    // A fifth node far from the square, on none of its edges, from which a test can start an edge
    // that doesn't touch the ring.
    n[4] = skin.insNode(P(5, 5, 0));
    // The modulo closes the ring: the last edge runs from n[3] back to n[0].
    for (int i = 0; i < 4; ++i)
      e[i] = edge(n[i], n[(i + 1) % 4]);
  }
};

TEST(Primitives, EdgeChainPatchNeedsAClosedChain)
{
  SquareChain c;
  auto* polygon =
      new QRNPolygon(&c.skin, {P(0, 0, 0), P(1, 0, 0), P(1, 1, 0), P(0, 1, 0)});
  // One polygon serves all the calls below. A refused call must leave it alive and unchanged,
  // since the last call still takes it.
  ASSERT_TRUE(polygon->init(true));
  // The third edge runs backwards: the chain breaks there.
  EXPECT_EQ(c.skin.insSurface(polygon, {c.e[0], c.e[1], c.e[2], c.e[3]}, {true, true, false, true}, 1), nullptr);
  // Two sides of the square don't close, and there is one direction flag more than there are
  // edges.
  EXPECT_EQ(c.skin.insSurface(polygon, {c.e[0], c.e[1]}, {true, true, true}, 1), nullptr);
  EXPECT_EQ(c.skin.insSurface(polygon, {}, {}, 1), nullptr);
  // Reversed edges backwards all round make a ring too.
  QRNPatch* p =
      c.skin.insSurface(polygon, {c.e[3], c.e[2], c.e[1], c.e[0]}, {false, false, false, false}, 2);
  ASSERT_NE(p, nullptr);
  // The patch takes the given surface itself, not a copy.
  EXPECT_EQ(p->surface, polygon);
  EXPECT_EQ(p->loops.size(), 1u);
  for (QRNEdge* x : c.e) {
    // The group passed in belongs to the patch; the edges keep the -1 they had before.
    EXPECT_EQ(x->group, -1);
    // The links must be entered on the edges and on their nodes alike, as later topology steps
    // reach patches from both.
    EXPECT_TRUE(x->incPatches.contains(p));
    EXPECT_TRUE(x->firstNode->incPatches.contains(p));
  }
  EXPECT_TRUE(checkTopology(c.skin));
}

TEST(Primitives, FittingLoopCodes)
{
  {
    SquareChain c;
    std::vector<QRNEdge*> none;
    // The codes seen here are 2 for an empty list, 1 for edges that don't form one closed ring and
    // 0 for success. A null output pointer is accepted.
    EXPECT_EQ(c.skin.insSurfaceFittingLoop(none, 1, nullptr), 2);
    std::vector<QRNEdge*> open{c.e[0], c.e[1], c.e[2]};
    EXPECT_EQ(c.skin.insSurfaceFittingLoop(open, 1, nullptr), 1);
    // The second edge runs from (5, 5, 0) to (6, 6, 0) and shares no node with the first.
    std::vector<QRNEdge*> apart{c.e[0], c.edge(c.n[4], c.skin.insNode(P(6, 6, 0)))};
    EXPECT_EQ(c.skin.insSurfaceFittingLoop(apart, 1, nullptr), 1);
  }
  // The same ring once flat and once with a raised corner; the type of the fitted surface depends
  // on whether the corners lie in one plane.
  struct Row
  {
    double lift;
    int type;
  } rows[] = {{0.0, 100000016}, {0.3, 100000012}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.lift);
    SquareChain c(row.lift);
    // Shuffled: the operation puts them into a chain itself.
    std::vector<QRNEdge*> edges{c.e[2], c.e[0], c.e[3], c.e[1]};
    QRNPatch* patch = nullptr;
    ASSERT_EQ(c.skin.insSurfaceFittingLoop(edges, 1, &patch), 0);
    ASSERT_NE(patch, nullptr);
    // Two type codes are accepted for the raised ring, so the second is mapped onto the first
    // before comparing.
    EXPECT_EQ(patch->surface->getType() == 100000013 ? 100000012 : patch->surface->getType(), row.type);
    // Only the flat ring has an obvious exact area, that of the unit square.
    if (row.lift == 0.0)
      EXPECT_NEAR(tessellatedArea(*patch->surface), 1.0, 0.01);
    EXPECT_TRUE(checkTopology(c.skin));
  }
}

// A flat bilinear sheet [0, 2] x [0, 1] in z = 0.
struct Sheet
{
  // Two poles with the knots 0, 0, 1, 1 give degree one, and the same vector serves both
  // directions.
  std::vector<double> knots{0, 0, 1, 1};
  QRNTensor<QRNReal3D, 2> net{2, 2};
  Sheet()
  {
    // The first index runs along x and the second along y, so (u, v) maps to (2u, v, 0). Areas on
    // the sheet are therefore twice those in the parameter square, the factor 2.0 in the checks
    // below.
    net(0, 0) = P(0, 0, 0);
    net(0, 1) = P(0, 1, 0);
    net(1, 0) = P(2, 0, 0);
    net(1, 1) = P(2, 1, 0);
  }
};

TEST(Primitives, FlatArrayTrimmingClampsNearTheSquareAndRefusesBeyond)
{
  struct Row
  {
    // The lower left corner of the trimming square in both parameters. A value of -0.005 is pulled
    // onto the border, while -0.01 and 1.01 already lie too far out.
    double low;
    int size;
    bool made;
  } rows[] = {{-0.005, 4, true}, {-0.01, 4, false}, {0.2, -1, false}, {1.01, 4, false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.low);
    QRNSkin skin;
    Sheet s;
    const double hi = 0.8;
    // Parameters alternate u, v, so eight numbers make four corners, and the size counts points,
    // not numbers.
    const double pairs[] = {row.low, row.low, hi, row.low, hi, hi, row.low, hi};
    const int sizes[] = {row.size};
    QRNPatch* p = skin.insNURBSSurface(s.knots, s.knots, s.net, 1, true, sizes, pairs, 1);
    EXPECT_EQ(p != nullptr, row.made);
    if (p) {
      double least = 1.0;
      for (const QRNBoundaryLoop& b : p->surface->boundaryLoops)
        for (const QRNReal2D& uv : b.points)
          least = std::min({least, uv.x, uv.y});
      // The comparison is exact on purpose: a clamped point lies on the border itself, with
      // nothing left of the -0.005.
      EXPECT_EQ(least, 0.0);
      // The tolerance is tight enough to notice missing clamping, which would give 2 * 0.805 *
      // 0.805 = 1.296 instead of 1.28.
      EXPECT_NEAR(tessellatedArea(*p->surface), 2.0 * 0.8 * 0.8, 0.01);
    }
  }
}

TEST(Primitives, FlatArrayOuterLoopIsPickedAndLoopsOriented)
{
  for (const bool rational : {false, true}) {
    SCOPED_TRACE(rational);
    QRNSkin skin;
    Sheet s;
    // The hole first, run counter-clockwise; the outer loop clockwise.
    const double pairs[] = {0.4, 0.4, 0.6, 0.4, 0.6, 0.6, 0.4, 0.6,  //
                            0.1, 0.1, 0.1, 0.9, 0.9, 0.9, 0.9, 0.1};
    // The loops lie one after the other in the flat array: the first four pairs belong to the
    // hole, the next four to the outer loop.
    const int sizes[] = {4, 4};
    // Weights that are all one leave the rational surface equal to the plain one, so both forms
    // must give the same area.
    QRNMatrix weights(2, 2);
    for (int i = 0; i < 2; ++i)
      for (int j = 0; j < 2; ++j)
        weights(i, j) = 1.0;
    QRNPatch* p = rational ? skin.insNURBSSurface(s.knots, s.knots, weights, s.net, 2, true, sizes, pairs, 1)
                           : skin.insNURBSSurface(s.knots, s.knots, s.net, 2, true, sizes, pairs, 1);
    ASSERT_NE(p, nullptr);
    // The outer loop covers 0.8 * 0.8 and the hole 0.2 * 0.2, which leaves 1.2 on the sheet. An
    // ignored hole would give 1.28.
    EXPECT_NEAR(tessellatedArea(*p->surface), 2.0 * (0.64 - 0.04), 0.01);
    EXPECT_EQ(p->loops.size(), 2u);
    EXPECT_TRUE(checkTopology(skin));
  }
}

TEST(Primitives, OneLoopAndReadyLoopForms)
{
  QRNSkin skin;
  Sheet s;
  // The loop runs clockwise and has sides of 0.5, so it leaves 0.25 of the parameter square.
  const std::vector<QRNReal2D> square{QRNReal2D(0.2, 0.2), QRNReal2D(0.2, 0.7), QRNReal2D(0.7, 0.7),
                                      QRNReal2D(0.7, 0.2)};
  QRNPatch* trimmed = skin.insNURBSSurface(s.knots, s.knots, s.net, square, true, 1);
  ASSERT_NE(trimmed, nullptr);
  EXPECT_NEAR(tessellatedArea(*trimmed->surface), 2.0 * 0.25, 0.01);

  QRNSkin other;
  std::list<QRNBoundaryLoop> loops;
  // The braces matter: this is a vector with the single entry 4, where parentheses would make four
  // zeros.
  loops.emplace_back(std::vector<int>{4}, square, nullptr, true);
  QRNPatch* ready = other.insNURBSSurface(s.knots, s.knots, s.net, loops, 1);
  ASSERT_NE(ready, nullptr);
  EXPECT_NEAR(tessellatedArea(*ready->surface), 2.0 * 0.25, 0.01);

  QRNSkin plain;
  // Without loops the patch covers the whole parameter square.
  QRNPatch* whole = plain.insNURBSSurface(s.knots, s.knots, s.net, 1);
  ASSERT_NE(whole, nullptr);
  EXPECT_NEAR(tessellatedArea(*whole->surface), 2.0, 0.01);
}

}  // namespace
