// glueAll end to end: unsewn squares become one topology, crossing squares
// are cut along their meeting line, a cancelled sewing answers false and
// still leaves every entity sewn.

#include "SkinFixture.h"
#include "EditShapes.h"

#include <SkinForge/QRNSkin.h>
#include <SurfKit/QRNLine.h>
#include <SurfKit/QRNCylinder.h>
#include <SurfKit/QRNDisk.h>
#include <SurfKit/QRNPolygon.h>
#include <SurfKit/QRNSubComputation.h>
#include <Basics/QRNComputation.h>

#include <BRepAlgoAPI_Section.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>
#include <TopoDS_Face.hxx>
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using P = QRNReal3D;

using SkinEditShapes::insertCube;
using SkinEditShapes::square;

struct Counts
{
  unsigned nodes, edges, patches;
};

Counts sewn(QRNSkin& skin)
{
  return {skin.getNodeList().size(), skin.getEdgeList().size(), skin.getPatchList().size()};
}

bool nothingNew(QRNSkin& skin)
{
  return skin.getTempNodeList().isEmpty() && skin.getTempEdgeList().isEmpty() && skin.getTempPatchList().isEmpty();
}

// Cancels once the sewing's progress reaches the mark (the end of a row
// when the mark is the sum of the weights so far).
struct CancelAt : QRNComputation
{
  explicit CancelAt(double mark) : mark(mark) {}
  bool setProgress(double p) override
  {
    if (p >= mark - 1e-9)
      cancel();
    return QRNComputation::setProgress(p);
  }
  double mark;
};

TEST(GlueAll, SixSquaresSewIntoTheUnitCube)
{
  QRNSkin skin;
  insertCube(skin, 1);
  QRNComputation progress;
  ASSERT_TRUE(skin.glueAll(progress, nullptr, nullptr, false));
  const Counts c = sewn(skin);
  EXPECT_EQ(c.nodes, 8u);
  EXPECT_EQ(c.edges, 12u);
  EXPECT_EQ(c.patches, 6u);
  EXPECT_EQ(static_cast<int>(c.nodes) - static_cast<int>(c.edges) + static_cast<int>(c.patches), 2);
  EXPECT_TRUE(nothingNew(skin));
  EXPECT_TRUE(checkTopology(skin));
  // Every edge bounds exactly two faces.
  skin.getEdgeList().forEach([](QRNEdge* e) { EXPECT_EQ(e->incPatches.size(), 2u); });
}

TopoDS_Face occtFace(const std::vector<P>& corners)
{
  BRepBuilderAPI_MakePolygon ring;
  for (const P& c : corners)
    ring.Add(gp_Pnt(c.x, c.y, c.z));
  ring.Close();
  return BRepBuilderAPI_MakeFace(ring.Wire(), true).Face();
}

double occtSectionLength(const std::vector<P>& a, const std::vector<P>& b)
{
  BRepAlgoAPI_Section section(occtFace(a), occtFace(b));
  section.Build();
  GProp_GProps props;
  BRepGProp::LinearProperties(section.Shape(), props);
  return props.Mass();
}

TEST(GlueAll, CrossingSquaresShareOneIntersectionEdge)
{
  QRNSkin skin;
  const std::vector<P> flat = square(P(0, 0, 0), P(1, 0, 0), P(0, 1, 0));
  const std::vector<P> upright = square(P(0.5, -0.25, -0.5), P(0, 1.5, 0), P(0, 0, 1));
  skin.insPolygon(flat, 1);
  skin.insPolygon(upright, 2);
  QRNComputation progress;
  ASSERT_TRUE(skin.glueAll(progress, nullptr, nullptr, false));
  EXPECT_TRUE(checkTopology(skin));
  EXPECT_TRUE(nothingNew(skin));
  // The edge that bounds patches of both squares is the cut.
  std::vector<QRNEdge*> shared;
  skin.getEdgeList().forEach([&](QRNEdge* e) {
    std::set<int> groups;
    e->incPatches.forEach([&](QRNPatch* p) { groups.insert(p->group); });
    if (groups.size() == 2)
      shared.push_back(e);
  });
  ASSERT_EQ(shared.size(), 1u);
  EXPECT_NEAR(shared[0]->curve->getLength(), occtSectionLength(flat, upright), 1e-6);
  // The flat square is cut in two; the cut is a slit inside the upright one.
  EXPECT_EQ(skin.getPatchList().size(), 3u);
}

TEST(GlueAll, EmptySkinAndCadSkin)
{
  QRNSkin skin;
  QRNComputation progress;
  EXPECT_TRUE(skin.glueAll(progress, nullptr, nullptr, false));
  QRNSkin cad;
  cad.setCADskin(true);
  cad.insPolygon(square(P(0, 0, 0), P(1, 0, 0), P(0, 1, 0)), 1);
  EXPECT_TRUE(cad.glueAll(progress, nullptr, nullptr, false));
  EXPECT_EQ(cad.getPatchList().size(), 1u);
  EXPECT_TRUE(nothingNew(cad));
}

TEST(GlueAll, CancelledSewingAnswersFalseAndLeavesEverythingSewn)
{
  // After row 1, after row 5 (the patch-patch intersections), after row 10.
  for (double after : {1.0, 18.0, 30.0}) {
    QRNSkin skin;
    insertCube(skin, 1);
    skin.insPolygon(square(P(0.5, -0.5, -0.5), P(0, 2, 0), P(0, 0, 2)), 2);
    CancelAt progress(after);
    EXPECT_FALSE(skin.glueAll(progress, nullptr, nullptr, false)) << after;
    EXPECT_TRUE(nothingNew(skin)) << after;
    EXPECT_TRUE(checkTopology(skin)) << after;
  }
}

// The surface-to-shape converter's use: a default skin, a finer tolerance,
// six polygons and one surface, one sewing, the patches read with their
// groups, the skin deleted.
TEST(GlueAll, ConverterRoad)
{
  auto skin = std::make_unique<QRNSkin>();
  ASSERT_TRUE(skin->setTolerance(1e-4));
  insertCube(*skin, 2);
  auto* plane = new QRNPolygon(skin.get(), square(P(-1, -1, 0.5), P(3, 0, 0), P(0, 3, 0)));
  ASSERT_TRUE(plane->init(false));
  ASSERT_TRUE(skin->insSurface(plane, 1, true));
  QRNComputation progress;
  ASSERT_TRUE(skin->glueAll(progress, nullptr, nullptr, false));
  EXPECT_TRUE(checkTopology(*skin));
  EXPECT_TRUE(nothingNew(*skin));
  std::map<int, int> perGroup;
  skin->getPatchList().forEach([&](QRNPatch* p) {
    ++perGroup[p->getGroup()];
    EXPECT_TRUE(p->surface);
  });
  // The plane: the square inside the cube and the frame around it; the
  // cube: four side faces cut in two, top and bottom whole.
  EXPECT_EQ(perGroup[1], 2);
  EXPECT_EQ(perGroup[2], 10);
  skin.reset();
}

TEST(GlueAll, RebuildArgumentsAndFullSewing)
{
  QRNSkin skin;
  insertCube(skin, 1);
  QRNComputation progress;
  ASSERT_TRUE(skin.glueAll(progress, nullptr, nullptr, false));
  // A sewn patch given twice is rebuilt once and stays one patch.
  QRNPatch* face = skin.getPatch(0);
  ASSERT_TRUE(skin.glueAll(progress, face, face, false));
  EXPECT_EQ(skin.getPatchList().size(), 6u);
  EXPECT_TRUE(skin.getPatchList().contains(face));
  // Sewing everything again from scratch gives the same cube.
  ASSERT_TRUE(skin.fullGlueAll(progress));
  const Counts c = sewn(skin);
  EXPECT_EQ(c.nodes, 8u);
  EXPECT_EQ(c.edges, 12u);
  EXPECT_EQ(c.patches, 6u);
  EXPECT_TRUE(checkTopology(skin));
}

TEST(ComputePatchPatchIntersections, FarPatchesGiveFalseAndCrossingOnesAreCut)
{
  QRNSkin skin;
  QRNPatch* a = skin.insPolygon(square(P(0, 0, 0), P(1, 0, 0), P(0, 1, 0)), 1);
  QRNPatch* far = skin.insPolygon(square(P(5, 5, 5), P(1, 0, 0), P(0, 1, 0)), 1);
  QRNPatch* b = skin.insPolygon(square(P(0.5, -0.5, -0.5), P(0, 2, 0), P(0, 0, 1)), 2);
  skin.insertNewEntitiesWithoutComputation();
  QRNComputation progress;
  EXPECT_FALSE(skin.computePatchPatchIntersections(a, far, progress));
  EXPECT_FALSE(skin.computePatchPatchIntersections(a, nullptr, progress));
  EXPECT_EQ(skin.getPatchList().size(), 3u);
  // The upright square cuts the flat one fully across; in the upright one
  // the cut is a slit.
  QRNComputation second;
  EXPECT_TRUE(skin.computePatchPatchIntersections(a, b, second));
  EXPECT_EQ(skin.getPatchList().size(), 4u);
  EXPECT_TRUE(nothingNew(skin));
  EXPECT_TRUE(checkTopology(skin));
}

// Two upright squares cut a 3 x 1 strip fully across: its rebuilt boundary
// holds three outer loops, and the strip ends as three patches that carry
// one "oldPatch" value.
TEST(GlueAll, AStripCutTwiceBecomesThreeMarkedPatches)
{
  QRNSkin skin;
  skin.insPolygon(square(P(0, 0, 0), P(3, 0, 0), P(0, 1, 0)), 1);
  for (double x : {1.0, 2.0})
    skin.insPolygon(square(P(x, -0.5, -0.5), P(0, 2, 0), P(0, 0, 1)), 2);
  QRNComputation progress;
  ASSERT_TRUE(skin.glueAll(progress, nullptr, nullptr, true));
  EXPECT_TRUE(checkTopology(skin));
  std::vector<std::string> marks;
  skin.getPatchList().forEach([&](QRNPatch* p) {
    if (p->getGroup() != 1)
      return;
    char text[64] = "";
    EXPECT_TRUE(p->attributeSet().getAttribute("oldPatch", text, sizeof text));
    marks.push_back(text);
  });
  ASSERT_EQ(marks.size(), 3u);
  EXPECT_EQ(marks[0], marks[1]);
  EXPECT_EQ(marks[1], marks[2]);
  EXPECT_EQ(marks[0].substr(0, 2), "0x");
}

// Two half cylinders and the two disks that close them sew into a closed
// skin: the disks' circles are cut at the halves' seams.
TEST(GlueAll, HalfCylindersAndDisksCloseUp)
{
  const double r = 1.0, h = 2.0, pi = std::acos(-1.0);
  QRNSkin skin;
  for (double turn : {1.0, -1.0}) {
    auto* half =
        new QRNCylinder(&skin, r, h, P(0, 0, 0), QRNMatrix3D(P(turn, 0, 0), P(0, turn, 0), P(0, 0, 1)));
    ASSERT_TRUE(half->init(true));
    half->insBoundaryLoop({QRNReal2D(0, 0), QRNReal2D(pi * r, 0), QRNReal2D(pi * r, h), QRNReal2D(0, h)}, true);
    ASSERT_TRUE(half->init(true));
    ASSERT_TRUE(skin.insSurface(half, 1, true));
  }
  for (double z : {0.0, h}) {
    auto* disk = new QRNDisk(&skin, r, r, P(0, 0, z), QRNMatrix3D());
    ASSERT_TRUE(disk->init(true));
    ASSERT_TRUE(skin.insSurface(disk, 1, true));
  }
  QRNComputation progress;
  ASSERT_TRUE(skin.glueAll(progress, nullptr, nullptr, false));
  EXPECT_TRUE(checkTopology(skin));
  const Counts c = sewn(skin);
  EXPECT_EQ(c.nodes, 4u);
  EXPECT_EQ(c.edges, 6u);
  EXPECT_EQ(c.patches, 4u);
  skin.getEdgeList().forEach([](QRNEdge* e) { EXPECT_EQ(e->incPatches.size(), 2u); });
}

// A polygon that records every surface it is intersected with.
struct CountingPolygon : QRNPolygon
{
  CountingPolygon(QRNSkinParameters* record, const std::vector<P>& corners, std::vector<std::pair<void*, void*>>& log)
      : QRNPolygon(record, corners), calls(&log)
  {
  }
  int intersects(QRNSurface* other, double tol, QRNLine**& curves, const std::vector<QRNReal3D>& seeds,
                 QRNComputation& computation) override
  {
    calls->emplace_back(this, other);
    return QRNPolygon::intersects(other, tol, curves, seeds, computation);
  }
  using QRNPolygon::intersects;
  std::vector<std::pair<void*, void*>>* calls;
};

TEST(GlueAll, ASmallInsertionIntoALargeSkinIntersectsOnlyNewPairs)
{
  QRNSkin skin;
  std::vector<std::pair<void*, void*>> calls;
  for (int i = 0; i < 20; ++i)
    for (int j = 0; j < 20; ++j) {
      auto* cell = new CountingPolygon(&skin, square(P(i, j, 0), P(1, 0, 0), P(0, 1, 0)), calls);
      ASSERT_TRUE(cell->init(true));
      ASSERT_TRUE(skin.insSurface(cell, 1, true));
    }
  QRNComputation progress;
  ASSERT_TRUE(skin.glueAll(progress, nullptr, nullptr, false));
  ASSERT_EQ(skin.getPatchList().size(), 400u);
  calls.clear();
  // An upright square across two cells of the middle.
  auto* fin = new CountingPolygon(&skin, square(P(9.5, 9.25, -0.5), P(0, 1.5, 0), P(0, 0, 1)), calls);
  ASSERT_TRUE(fin->init(true));
  ASSERT_TRUE(skin.insSurface(fin, 2, true));
  ASSERT_TRUE(skin.glueAll(progress, nullptr, nullptr, false));
  EXPECT_TRUE(checkTopology(skin));
  ASSERT_FALSE(calls.empty());
  for (const auto& c : calls)
    EXPECT_TRUE(c.first == fin || c.second == fin);
  // Only the cells whose boxes the fin reaches: at most the 3 x 3 around it.
  EXPECT_LE(calls.size(), 9u);
  EXPECT_GE(skin.getPatchList().size(), 402u);
}

}  // namespace
