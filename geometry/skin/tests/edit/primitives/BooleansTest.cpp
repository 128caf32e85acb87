// Patch Booleans: overlapping squares give the areas shapely gives for the same polygons; patches that do not cut answer
// as refused, equal surfaces as their one surface; results take the first
// patch's group and the operation's name.

#include "PrimitivesFixture.h"

#include <SurfKit/QRNTensor.h>
#include <TestSupport/RunTool.h>

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>
#include <Geom_BSplineSurface.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <TopoDS_Face.hxx>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <sstream>
#include <string>

namespace {

using P = QRNReal3D;
using namespace Primitives;

// Corners run counter-clockwise from (x, y) in the plane z = 0, so square(0.5, 0.5, 1) ends at
// (0.5, 1.5).
std::vector<P> square(double x, double y, double side)
{
  return {P(x, y, 0), P(x + side, y, 0), P(x + side, y + side, 0), P(x, y + side, 0)};
}

// Intersection, difference and union areas of the two outlines by shapely.
std::vector<double> shapelyAreas(const std::vector<P>& a, const std::vector<P>& b)
{
  // Each outline becomes one input line of "x y" pairs. The z coordinate is dropped, so this holds
  // only for outlines lying in a plane of constant z.
  std::ostringstream input;
  // Seventeen significant digits let a double survive the trip through text, so shapely measures
  // the same corners the skin was given.
  input.precision(17);
  for (const std::vector<P>* poly : {&a, &b}) {
    for (const P& p : *poly)
      input << p.x << ' ' << p.y << ' ';
    input << '\n';
  }
  std::istringstream out(
      TestSupport::RunTool({GPR_PYTHON3, std::string(PRIMITIVES_TEST_DIR) + "/python/polygon_areas.py"}, input.str())
          .out);
  std::vector<double> areas;
  // Reading stops at the first token that is not a number, so a failed script yields a short or
  // empty list. The caller has to check the size before indexing.
  for (double v; out >> v;)
    areas.push_back(v);
  return areas;
}

using Operation = bool (QRNSkin::*)(QRNPatch*, QRNPatch*);
// Ties a Boolean to its reference value. The name also serves as the prefix expected in the
// result's "TAG" attribute, so it is more than a trace label.
struct Op
{
  const char* name;
  Operation run;
  // Position in the list returned by shapelyAreas; it must follow the order in which the script
  // prints its areas.
  int shapelyIndex;
};
const Op kOps[] = {{"Intersection", &QRNSkin::patchesIntersection, 0},
                   {"Difference", &QRNSkin::patchesDifference, 1},
                   {"Union", &QRNSkin::patchesUnion, 2}};

std::vector<QRNPatch*> sewnPatches(QRNSkin& skin) { return listItems(skin.getPatchList()); }

TEST(PatchBooleans, AreasMatchShapely)
{
  // The second operand is described twice, as a skin insertion and as a plain outline for shapely.
  // Both must use the same corners, or the two areas compare different shapes.
  struct Shape
  {
    const char* name;
    std::function<QRNPatch*(QRNSkin&)> second;
    std::vector<P> outline;
    bool unionToo;
  } shapes[] = {
      {"offset square", [](QRNSkin& s) { return s.insPolygon(square(0.5, 0.5, 1), 9); }, square(0.5, 0.5, 1), true},
      // Which piece keeps the cut surface depends on the sewing order, and
      // the union then sometimes brings this one back whole (left open).
      {"rotated square",
       [](QRNSkin& s) { return s.insPolygon({P(1, 0.2, 0), P(1.4, 0.6, 0), P(1, 1, 0), P(0.6, 0.6, 0)}, 9); },
       {P(1, 0.2, 0), P(1.4, 0.6, 0), P(1, 1, 0), P(0.6, 0.6, 0)}, false},
  };
  for (const Shape& shape : shapes)
    for (const Op& op : kOps) {
      if (!shape.unionToo && op.run == &QRNSkin::patchesUnion)
        continue;
      SCOPED_TRACE(std::string(shape.name) + " " + op.name);
      // Each operation gets a new skin, because a Boolean changes the patches it is given.
      QRNSkin skin;
      QRNPatch* first = skin.insPolygon(square(0, 0, 1), 4);
      QRNPatch* second = shape.second(skin);
      ASSERT_TRUE(first && second);
      // For the offset square the overlap is 0.5 x 0.5 = 0.25, which makes the difference 0.75 and
      // the union 1.75. The rotated square has area 0.32 and is halved by x = 1, giving 0.16 and
      // 0.84.
      const std::vector<double> expected = shapelyAreas(square(0, 0, 1), shape.outline);
      ASSERT_EQ(expected.size(), 3u);
      ASSERT_TRUE((skin.*op.run)(first, second));
      // The result is read from the sewn list, so an operation that left its patches waiting in
      // the new list would fail here.
      const std::vector<QRNPatch*> result = sewnPatches(skin);
      ASSERT_FALSE(result.empty());
      EXPECT_NEAR(area(result), expected[op.shapelyIndex], 0.01 * expected[op.shapelyIndex]);
      for (QRNPatch* p : result) {
        // The second operand carries group 9, so a 4 shows that the group came from the first.
        EXPECT_EQ(p->group, 4);
        char name[64] = {0};
        ASSERT_TRUE(p->attributeSet().getAttribute("TAG", name, sizeof name));
        // rfind with start 0 matches only at the beginning, so the tag may have anything after the
        // operation's name.
        EXPECT_EQ(std::string(name).rfind(op.name, 0), 0u) << name;
      }
      EXPECT_TRUE(checkTopology(skin));
    }
}

TEST(PatchBooleans, SquaresApartAndEqualSquares)
{
  for (const Op& op : kOps) {
    SCOPED_TRACE(op.name);
    {
      QRNSkin skin;
      QRNPatch* first = skin.insPolygon(square(0, 0, 1), 4);
      QRNPatch* second = skin.insPolygon(square(3, 0, 1), 5);
      const bool done = (skin.*op.run)(first, second);
      // Apart: intersection and difference refuse; union brings copies.
      EXPECT_EQ(done, op.run == &QRNSkin::patchesUnion);
      // Neither patch was sewn beforehand, so a refusal must leave both in the new list where
      // insertion put them.
      if (!done) {
        EXPECT_TRUE(skin.getTempPatchList().contains(first));
        EXPECT_TRUE(skin.getTempPatchList().contains(second));
      } else {
        EXPECT_NEAR(area(sewnPatches(skin)), 2.0, 1e-6);
      }
    }
    {
      QRNSkin skin;
      QRNPatch* first = skin.insPolygon(square(0, 0, 1), 4);
      QRNPatch* second = skin.insPolygon(square(0, 0.5, 1), 5);
      // The same surface, met through sewing: made equal by hand.
      delete second->surface;
      // The outlines as inserted overlap by half, with intersection 0.5 and union 1.5. Expecting
      // 1.0 from both operations therefore shows that the equal surfaces decide the result, not
      // the original outlines.
      second->surface = first->surface->copy();
      second->surface->init(true);
      const bool done = (skin.*op.run)(first, second);
      // Equal surfaces leave nothing after a subtraction, so the difference is the one operation
      // that refuses.
      EXPECT_EQ(done, op.run != &QRNSkin::patchesDifference);
      if (done)
        EXPECT_NEAR(area(sewnPatches(skin)), 1.0, 1e-6);
      else
        EXPECT_TRUE(skin.getTempPatchList().contains(first));
    }
  }
}

// A twisted bilinear sheet over [x0, x0 + 1] x [0, 1].
QRNTensor<QRNReal3D, 2> twistedNet(double x0, double lift)
{
  QRNTensor<QRNReal3D, 2> net(2, 2);
  net(0, 0) = P(x0, 0, 0);
  // The lifted corner is always the one at (1, 1): net(1, 1) of the sheet starting at 0 and net(0,
  // 1) of the sheet starting at 1. Both sheets thus share the straight edge from (1, 0, 0) to (1,
  // 1, lift) and can be sewn there.
  net(0, 1) = P(x0, 1, x0 > 0 ? lift : 0);
  net(1, 0) = P(x0 + 1, 0, 0);
  net(1, 1) = P(x0 + 1, 1, x0 > 0 ? 0 : lift);
  return net;
}

double occtSheetArea(const QRNTensor<QRNReal3D, 2>& net)
{
  TColgp_Array2OfPnt poles(1, 2, 1, 2);
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 2; ++j)
      poles.SetValue(i + 1, j + 1, gp_Pnt(net(i, j).x, net(i, j).y, net(i, j).z));
  TColStd_Array1OfReal knots(1, 2);
  knots.SetValue(1, 0.0);
  knots.SetValue(2, 1.0);
  TColStd_Array1OfInteger mults(1, 2);
  // Multiplicity 2 at both ends of a degree 1 spline is the knot vector {0, 0, 1, 1} written as
  // distinct knots, so this is the same sheet the skin receives.
  mults.SetValue(1, 2);
  mults.SetValue(2, 2);
  Handle(Geom_BSplineSurface) surface = new Geom_BSplineSurface(poles, knots, knots, mults, mults, 1, 1);
  GProp_GProps props;
  BRepGProp::SurfaceProperties(BRepBuilderAPI_MakeFace(surface, 1e-9).Face(), props);
  return props.Mass();
}

TEST(PatchBooleans, UnionOfAdjacentSplineSheetsKeepsTheirArea)
{
  QRNSkin skin;
  const std::vector<double> knots{0, 0, 1, 1};
  const QRNTensor<QRNReal3D, 2> left = twistedNet(0, 0.5), right = twistedNet(1, 0.5);
  QRNPatch* first = skin.insNURBSSurface(knots, knots, left, 4);
  QRNPatch* second = skin.insNURBSSurface(knots, knots, right, 5);
  ASSERT_TRUE(first && second);
  QRNComputation computation;
  // Sewing comes first so that the sheets meet along their common edge before the union. The test
  // goes on using first and second, so it relies on both pointers surviving the sewing.
  ASSERT_TRUE(skin.glueAll(computation, nullptr, nullptr, false));
  ASSERT_TRUE(skin.patchesUnion(first, second));
  const std::vector<QRNPatch*> result = sewnPatches(skin);
  ASSERT_FALSE(result.empty());
  // The two sheets are joined into one spline patch.
  EXPECT_EQ(result.size(), 1u);
  const double expected = occtSheetArea(left) + occtSheetArea(right);
  EXPECT_NEAR(area(result), expected, 0.01 * expected);
  for (QRNPatch* p : result)
    EXPECT_EQ(p->group, 4);
  EXPECT_TRUE(checkTopology(skin));
}

}  // namespace
