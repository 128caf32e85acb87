/*
 * Exercises one skin object at a time through its plain settings and its geometric services:
 * default values, switches, the element limit, the bounding box, the sets of validation
 * categories, incidence between a patch and nodes or edges, edge copies, and the static clean-up
 * calls on curves and surfaces. The clean-up calls work on caller-owned arrays: a query writes one
 * int flag per entry, and the matching simplify call swaps entries in place. Incidence tests build
 * on a fixture holding a 4 by 4 patch, and later checks in a test depend on what earlier ones
 * recorded. The category word is compared step by step with an ordinary ordered set.
 */
#include <GeometryTestSupport/HostRecorder.h>
#include <GeometryTestSupport/SkinFixture.h>

#include <SkinForge/CheckCategories.h>
#include <SkinForge/QRNEdge.h>
#include <SkinForge/QRNNode.h>
#include <SkinForge/QRNPatch.h>
#include <SkinForge/QRNSkin.h>
#include <SurfKit/QRNMatrix3D.h>
#include <SurfKit/QRNNUBSCurve.h>
#include <SurfKit/QRNPolygon.h>
#include <SurfKit/QRNSegment.h>

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

TEST(SettingsTest, NewSkinDefaults)
{
  // Declared const, so what is read here comes from construction alone. The exact comparisons hold
  // because nothing has been computed from these values yet.
  const QRNSkin skin;
  EXPECT_EQ(skin.getTolerance(), 0.001);
  EXPECT_EQ(skin.getMeshTolerance(), 1e-5);
  EXPECT_EQ(skin.maxNumTriPerPatch, 100000);
  EXPECT_FALSE(skin.autosmoothing);
  EXPECT_FALSE(skin.isCADskin());
  EXPECT_TRUE(skin.getPPIntersectionsMode() && skin.getPEIntersectionsMode() && skin.getEEIntersectionsMode());
  EXPECT_EQ(skin.getShortEdgeFactor(), 0.2);
  EXPECT_EQ(skin.getLongEdgeFactor(), 1.08);
  EXPECT_EQ(skin.getCleanUpFactor(), 1.1);
  EXPECT_FALSE(skin.getSideSmoothing());
  EXPECT_TRUE(skin.getBox().isEmpty());
  EXPECT_TRUE(skin.getChecksPassed().empty() && skin.getChecksToRun().empty());
}

TEST(SettingsTest, IntersectionSwitchesAreIndependent)
{
  // Switching one mode must leave the other two as they were, so the modes are flipped in two
  // rounds. The end state is PP off, PE on, EE off, a mix that a single shared flag could not
  // produce.
  QRNSkin skin;
  skin.setPEIntersectionsMode(false);
  EXPECT_TRUE(skin.getPPIntersectionsMode());
  EXPECT_FALSE(skin.getPEIntersectionsMode());
  EXPECT_TRUE(skin.getEEIntersectionsMode());
  skin.setPPIntersectionsMode(false);
  skin.setEEIntersectionsMode(false);
  skin.setPEIntersectionsMode(true);
  EXPECT_FALSE(skin.getPPIntersectionsMode());
  EXPECT_TRUE(skin.getPEIntersectionsMode());
  EXPECT_FALSE(skin.getEEIntersectionsMode());
  // A copy keeps them.
  const QRNSkin copy(skin);
  EXPECT_FALSE(copy.getPPIntersectionsMode());
  EXPECT_TRUE(copy.getPEIntersectionsMode());
}

// Accepted limits run from 1 to 10000000, both ends included. A refused value returns false, sends
// one message to the host and leaves the default 100000 in place; an accepted one is stored and
// sends nothing.
TEST(SettingsTest, ElementLimitPerPatch)
{
  const std::string positive = "2:The maximum number of mesh triangles per surface has to be positive";
  const std::string below = "2:The maximum number of mesh triangles per surface has to be less than 10,000,000";
  struct Case
  {
    int n;
    bool accepted;
    std::string message;
  };
  const Case cases[] = {
      {0, false, positive},         {-5, false, positive}, {10000001, false, below},
      {10000000, true, ""},         {1, true, ""},
  };
  for (const Case& c : cases) {
    // A new recorder and skin for each case keep an earlier refusal's message, or an earlier
    // accepted limit, from showing up in the next comparison.
    SkinHost::Recorder host;
    QRNSkin skin;
    EXPECT_EQ(skin.setMaxNumTriPerPatch(c.n), c.accepted) << c.n;
    EXPECT_EQ(skin.maxNumTriPerPatch, c.accepted ? c.n : 100000) << c.n;
    EXPECT_EQ(host.messages(), c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message})
        << c.n;
  }
}

TEST(SettingsTest, BoxGrowthAndItsMargin)
{
  // One point: inflated by 10 (t + m) = 0.0101 on each side, 0.0202 wide.
  QRNSkin skin;
  skin.updateBoundingBoxWith(QRNReal3D(1, 2, 3));
  const double g = 10.0 * (0.001 + 1e-5);
  for (int axis = 0; axis < 3; ++axis) {
    EXPECT_NEAR(skin.getBox().max[axis] - skin.getBox().min[axis], 0.0202, 1e-12);
    // With g = 0.0101 the x side starts at 1 - 0.0101 = 0.9899. The margin lies evenly on both
    // sides, so the point stays in the middle of its box.
    EXPECT_DOUBLE_EQ(skin.getBox().min[axis], (axis + 1.0) - g);
  }

  // Wide on every axis: left as it is.
  QRNSkin wide;
  wide.updateBoundingBoxWith(QRNBox(QRNReal3D(0, 0, 0), QRNReal3D(1, 1, 1)));
  EXPECT_EQ(wide.getBox().min, QRNReal3D(0, 0, 0));
  EXPECT_EQ(wide.getBox().max, QRNReal3D(1, 1, 1));

  // Flat along z: all six sides move out, once.
  QRNSkin flat;
  // One flat axis is enough to inflate the whole box: z has no extent, yet x and y also go from
  // 0..1 to -0.0101..1.0101.
  flat.updateBoundingBoxWith(QRNBox(QRNReal3D(0, 0, 0), QRNReal3D(1, 1, 0)));
  EXPECT_EQ(flat.getBox().min, QRNReal3D(-g, -g, -g));
  EXPECT_EQ(flat.getBox().max, QRNReal3D(1 + g, 1 + g, g));
  // A point inside changes nothing; one outside grows the box.
  flat.updateBoundingBoxWith(QRNReal3D(0.5, 0.5, 0));
  EXPECT_EQ(flat.getBox().max, QRNReal3D(1 + g, 1 + g, g));
  // The box now has extent on each axis, so growth is exact: max.z becomes 2.0 and not 2.0101, and
  // min.x keeps the single margin it got before. Adding the margin on every update would make the
  // box creep outwards.
  flat.updateBoundingBoxWith(QRNReal3D(0.5, 0.5, 2));
  EXPECT_EQ(flat.getBox().max.z, 2.0);
  EXPECT_EQ(flat.getBox().min.x, -g);
}

TEST(SettingsTest, BoxesOverlapWithinTwiceTheTolerance)
{
  const double t = 0.01;
  const QRNBox a(QRNReal3D(0, 0, 0), QRNReal3D(1, 1, 1));
  struct Case
  {
    double gap;
    int axis;
    bool overlap;
  };
  // With t = 0.01 two boxes count as overlapping up to a gap of 0.02: 0.015 passes on x and on z,
  // 0.025 fails on x and on y. The gap of -0.5 makes the second box start at 0.5, inside the
  // first.
  const Case cases[] = {{1.5 * t, 0, true}, {2.5 * t, 0, false}, {1.5 * t, 2, true},
                        {2.5 * t, 1, false}, {-0.5, 1, true}};
  for (const Case& c : cases) {
    QRNBox b(QRNReal3D(0, 0, 0), QRNReal3D(1, 1, 1));
    // Only the axis under test is shifted; on the other two the boxes coincide, so the result
    // depends on this gap alone. Both argument orders are tried because the answer has to be
    // symmetric.
    b.min[c.axis] = 1.0 + c.gap;
    b.max[c.axis] = 2.0 + c.gap;
    EXPECT_EQ(QRNSkin::boxesOverlap(a, b, t), c.overlap) << c.gap << " on " << c.axis;
    EXPECT_EQ(QRNSkin::boxesOverlap(b, a, t), c.overlap) << c.gap << " on " << c.axis << " reversed";
  }
}

TEST(SettingsTest, ValidationCategoriesMoveFromPassedToInvalidated)
{
  QRNSkin skin;
  // Names exist for categories 1 to 18. The numbers just outside that range, 0 and 19, give a null
  // pointer, so a caller has to test the result before using it as text.
  EXPECT_STREQ(QRNSkin::getCheckName(1), "Group Types");
  EXPECT_STREQ(QRNSkin::getCheckName(7), "Edges and Wedges material type");
  EXPECT_STREQ(QRNSkin::getCheckName(13), "Antenna Connections");
  EXPECT_STREQ(QRNSkin::getCheckName(18), "Placement");
  EXPECT_EQ(QRNSkin::getCheckName(0), nullptr);
  EXPECT_EQ(QRNSkin::getCheckName(19), nullptr);

  skin.markCheckPassed(3);
  skin.markCheckPassed(4);
  // Invalidating takes 3 out of the passed set and puts it into the set to run, while 4 stays
  // passed: a category is not left in both sets.
  skin.invalidateCheck(3);
  EXPECT_EQ(skin.getChecksPassed(), std::set<int>{4});
  EXPECT_EQ(skin.getChecksToRun(), std::set<int>{3});
  // Fills the set to run with 1 to 18, including categories that were never marked in this test,
  // and empties the passed set.
  skin.invalidateAllChecks();
  EXPECT_TRUE(skin.getChecksPassed().empty());
  EXPECT_EQ(skin.getChecksToRun().size(), 18u);
  EXPECT_EQ(*skin.getChecksToRun().begin(), 1);
  EXPECT_EQ(*skin.getChecksToRun().rbegin(), 18);
}

// The categories are one word of bits: seeded inserts and erases, the ends
// of the word and categories outside it, against an ordered set of the
// categories the word can hold; a list invalidated at once as one by one.
TEST(SettingsTest, CategoryWordActsAsAnOrderedSet)
{
  // The fixed seed makes the sequence repeatable, so a failing step number can be reproduced. The
  // category range -3..70 reaches past both ends of the 64 values the word can hold.
  std::mt19937 random(158);
  std::uniform_int_distribution<int> category(-3, 70), action(0, 2);
  CheckCategories word;
  std::set<int> reference;
  for (int step = 0; step < 2000; ++step) {
    // The first eight steps visit the edges on purpose: 0 and 63 are the ends of the word, 31, 32
    // and their neighbours the middle, 64 and -1 the nearest values outside. Random categories
    // take over from step 8.
    const int c = step < 8 ? std::vector<int>{0, 31, 32, 63, 64, -1, 30, 33}[step] : category(random);
    // The reference set would accept a number such as 64, but the word ignores it. Filtering the
    // insert here gives both the same contents.
    const bool held = c >= 0 && c < 64;
    switch (action(random)) {
    case 0:
      word.insert(c);
      if (held)
        reference.insert(c);
      break;
    case 1:
      // Erase needs no such filter: a category outside 0..63 was never put into the reference, so
      // both sides report 0 erased.
      ASSERT_EQ(word.erase(c), reference.erase(c)) << c;
      break;
    default:
      // Clearing is kept rare, only on steps divisible by 97 that also draw this action. Clearing
      // on each such draw would keep both sets nearly empty and leave the word's higher fill
      // levels untested.
      if (step % 97 == 0) {
        word.clear();
        reference.clear();
      }
      break;
    }
    ASSERT_EQ(word, reference) << "step " << step;
    ASSERT_EQ(word.size(), reference.size());
    ASSERT_EQ(word.count(c), reference.count(c)) << c;
    // Walking backwards has to find the highest bit first and stop after the lowest, which the
    // equality check above need not exercise.
    ASSERT_EQ(std::vector<int>(word.rbegin(), word.rend()), std::vector<int>(reference.rbegin(), reference.rend()));
  }

  // 64 and -5 cannot be held and are dropped, so five of the seven listed categories end up in the
  // set to run. Of the passed 2, 5, 32 and 40, the listed 2 and 32 leave, and 5 and 40 remain.
  const std::initializer_list<int> listed{0, 2, 31, 32, 63, 64, -5};
  QRNSkin atOnce, oneByOne;
  for (QRNSkin* s : {&atOnce, &oneByOne})
    for (int c : {2, 5, 32, 40})
      s->markCheckPassed(c);
  atOnce.invalidateChecks(listed);
  for (int c : listed)
    oneByOne.invalidateCheck(c);
  EXPECT_EQ(atOnce.getChecksToRun(), (std::set<int>{0, 2, 31, 32, 63}));
  EXPECT_EQ(atOnce.getChecksPassed(), (std::set<int>{5, 40}));
  EXPECT_EQ(atOnce.getChecksToRun(), oneByOne.getChecksToRun());
  EXPECT_EQ(atOnce.getChecksPassed(), oneByOne.getChecksPassed());
}

// A patch over the square 0..4 of the plane z = 0.
struct SquareFixture : SkinFixture
{
  // The initializer runs after the SkinFixture base is built, so square() already has a working
  // skin to put the patch into.
  QRNPatch* patch4 = square(1, 4.0);
};

// computePNIncidence returns true only when it records something new, and the record is kept on
// both sides: the patch lists the node and the node lists the patch. A false result therefore
// means either that the node is not on the patch or that it was already known.
TEST(SettingsTest, PatchNodeIncidence)
{
  SquareFixture f;
  QRNNode* on = f.node(2, 2, 0);
  QRNNode* near = f.node(2, 2, 0.0005);  // within the tolerance 0.001
  QRNNode* above = f.node(2, 2, 0.5);
  QRNNode* outside = f.node(6, 2, 0);
  EXPECT_TRUE(f.skin.computePNIncidence(f.patch4, on));
  EXPECT_TRUE(f.patch4->incNodes.contains(on));
  EXPECT_TRUE(on->incPatches.contains(f.patch4));
  // Already in the patch's interior: nothing more.
  EXPECT_FALSE(f.skin.computePNIncidence(f.patch4, on));
  EXPECT_FALSE(f.skin.join(on, f.patch4));
  EXPECT_TRUE(f.skin.computePNIncidence(f.patch4, near));
  // At height 0.5 the node lies over the square but far beyond the tolerance; the next one is in
  // the plane, but its x = 6 is past the side at 4. Each fails for a different reason.
  EXPECT_FALSE(f.skin.computePNIncidence(f.patch4, above));
  EXPECT_FALSE(f.skin.computePNIncidence(f.patch4, outside));
  EXPECT_FALSE(outside->incPatches.contains(f.patch4));
  // join records without looking at the geometry.
  EXPECT_TRUE(f.skin.join(outside, f.patch4));
  EXPECT_TRUE(f.patch4->incNodes.contains(outside));
  EXPECT_TRUE(outside->incPatches.contains(f.patch4));
}

// An edge counts as incident only if it lies in the patch. The rising edge starts on the square at
// (1, 1, 0) but climbs to z = 2, so one end on the patch is not enough, and nothing is recorded
// for it.
TEST(SettingsTest, PatchEdgeIncidence)
{
  SquareFixture f;
  QRNEdge* lying = f.edge(f.node(1, 1, 0), f.node(3, 1, 0));
  QRNEdge* rising = f.edge(f.node(1, 1, 0), f.node(1, 1, 2));
  QRNEdge* far = f.edge(f.node(10, 10, 0), f.node(11, 10, 0));
  EXPECT_TRUE(f.skin.computePEIncidence(f.patch4, lying));
  EXPECT_TRUE(lying->belongsToTopologicalBoundaryOf(f.patch4));
  EXPECT_FALSE(f.skin.computePEIncidence(f.patch4, lying));  // already there
  EXPECT_FALSE(f.skin.computePEIncidence(f.patch4, rising));
  EXPECT_FALSE(f.skin.computePEIncidence(f.patch4, far));
  EXPECT_FALSE(rising->belongsToTopologicalBoundaryOf(f.patch4));
}

TEST(SettingsTest, EdgeCopies)
{
  SkinFixture f;
  QRNEdge* source = f.edge(f.node(0, 0, 0), f.node(1, 0, 0));
  source->group = 6;
  source->suppressed = true;
  const QRNMatrix3D identity(QRNReal3D(1, 0, 0), QRNReal3D(0, 1, 0), QRNReal3D(0, 0, 1));
  // The copy belongs to the caller, hence the unique_ptr: it is entered neither in the skin's edge
  // list nor in the temporary one. It carries the group and the suppressed flag but has a curve of
  // its own.
  std::unique_ptr<QRNEdge> copy(f.skin.copyEdge(source, QRNReal3D(0, 5, 0), identity, QRNReal3D(), 2.0));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->group, 6);
  EXPECT_TRUE(copy->suppressed);
  ASSERT_NE(copy->curve, nullptr);
  EXPECT_NE(copy->curve, source->curve);
  EXPECT_NEAR(copy->curve->getLength(), 2.0, 1e-12);
  // The source ends at (1, 0, 0). Scaling by 2 takes that to (2, 0, 0) and the shift by (0, 5, 0)
  // to (2, 5, 0), so the length doubles and the shift itself is not scaled.
  EXPECT_NEAR(copy->curve->evaluateAt(1.0).x, 2.0, 1e-12);
  EXPECT_NEAR(copy->curve->evaluateAt(1.0).y, 5.0, 1e-12);
  EXPECT_FALSE(f.skin.getEdgeList().contains(copy.get()));
  EXPECT_FALSE(f.skin.getTempEdgeList().contains(copy.get()));
  // Scaled to nothing: no valid curve, no edge.
  EXPECT_EQ(f.skin.copyEdge(source, QRNReal3D(), identity, QRNReal3D(), 0.0), nullptr);
  EXPECT_EQ(f.skin.copyEdge(nullptr, QRNReal3D(), identity, QRNReal3D(), 1.0), nullptr);
}

TEST(SettingsTest, CurveCleanUpFlags)
{
  QRNSkin skin;
  // Owns the segments, since the curve array holds plain pointers and the flag queries do not take
  // them over. It is declared after the skin, so the segments are freed before the skin they were
  // created with.
  std::vector<std::unique_ptr<QRNLine>> owned;
  const auto segment = [&](QRNReal3D a, QRNReal3D b) {
    auto* s = new QRNSegment(&skin, a, b);
    s->init(false);
    owned.emplace_back(s);
    return s;
  };
  QRNLine* curves[] = {
      segment(QRNReal3D(0, 0, 0), QRNReal3D(1, 0, 0)),
      segment(QRNReal3D(0, 0, 0), QRNReal3D(1, 0, 0)),     // equal to the first
      segment(QRNReal3D(1, 0, 0), QRNReal3D(0, 0, 0)),     // the first reversed
      segment(QRNReal3D(0, 0, 0), QRNReal3D(5e-9, 0, 0)),  // shorter than 1e-8
      segment(QRNReal3D(0, 2, 0), QRNReal3D(1, 2, 0)),
  };
  // The start value 9 is neither 0 nor 1, so an entry the call failed to write would show.
  int flags[5] = {9, 9, 9, 9, 9};
  EXPECT_TRUE(QRNSkin::nullLengthCurves(curves, 5, flags));
  EXPECT_EQ(std::vector<int>(flags, flags + 5), (std::vector<int>{0, 0, 0, 1, 0}));
  // The first of several equal curves keeps 0 and the later ones get 1, so removing the flagged
  // curves leaves one of each. Direction does not matter. The short curve's flag goes back from 1
  // to 0, which shows that the flags are rewritten and not accumulated.
  EXPECT_TRUE(QRNSkin::duplicateCurves(curves, 5, flags));
  EXPECT_EQ(std::vector<int>(flags, flags + 5), (std::vector<int>{0, 1, 1, 0, 0}));
  // Segments are not NUBS curves: their flags stay as they were.
  std::fill(flags, flags + 5, 7);
  EXPECT_TRUE(QRNSkin::simplifiableCurves(curves, 5, flags));
  EXPECT_EQ(flags[0], 7);
}

TEST(SettingsTest, StraightSplinesBecomeSegments)
{
  QRNSkin skin;
  // Four knots for two control points make a curve of degree 1, a straight line. The second curve
  // has six knots for three points, degree 2, and its middle point at y = 1 bends it away from the
  // chord.
  auto* straight = new QRNNUBSCurve(&skin, {0, 0, 1, 1}, {QRNReal3D(0, 0, 0), QRNReal3D(2, 0, 0)},
                                    QRNGeometricalObject::NUBS_CURVE);
  auto* bent = new QRNNUBSCurve(&skin, {0, 0, 0, 1, 1, 1},
                                {QRNReal3D(0, 0, 0), QRNReal3D(1, 1, 0), QRNReal3D(2, 0, 0)},
                                QRNGeometricalObject::NUBS_CURVE);
  ASSERT_TRUE(straight->init(true));
  ASSERT_TRUE(bent->init(true));
  QRNLine* curves[] = {straight, bent};
  int flags[2] = {5, 5};
  EXPECT_TRUE(QRNSkin::simplifiableCurves(curves, 2, flags));
  EXPECT_EQ(flags[0], 1);
  EXPECT_EQ(flags[1], 0);
  // The straight curve's slot receives a new segment and the bent one keeps its pointer. From here
  // on only the array says which objects are valid, so the loop at the end deletes its entries and
  // not the variables above.
  EXPECT_TRUE(QRNSkin::simplifyCurves(curves, 2));
  EXPECT_EQ(curves[0]->getType(), QRNGeometricalObject::SEGMENT);
  EXPECT_NEAR(curves[0]->getLength(), 2.0, 1e-9);
  EXPECT_EQ(curves[1], bent);
  for (QRNLine* c : curves)
    delete c;
}

TEST(SettingsTest, SurfaceCleanUp)
{
  QRNSkin skin;
  const std::vector<QRNReal3D> square = {QRNReal3D(0, 0, 0), QRNReal3D(1, 0, 0), QRNReal3D(1, 1, 0),
                                         QRNReal3D(0, 1, 0)};
  // A square with an extra vertex in the middle of one side.
  const std::vector<QRNReal3D> fivePoints = {QRNReal3D(0, 0, 0), QRNReal3D(0.5, 0, 0), QRNReal3D(1, 0, 0),
                                             QRNReal3D(1, 1, 0), QRNReal3D(0, 1, 0)};
  auto* a = new QRNPolygon(&skin, square);
  auto* b = new QRNPolygon(&skin, square);
  auto* c = new QRNPolygon(&skin, fivePoints);
  for (QRNPolygon* p : {a, b, c})
    ASSERT_TRUE(p->init(true));
  QRNSurface* surfaces[] = {a, b, c};
  int flags[3] = {9, 9, 9};
  // Duplicates are found by vertices: the five-point polygon covers the same square as the others
  // but is not flagged. As with curves, the first of two equal surfaces keeps 0.
  EXPECT_TRUE(QRNSkin::duplicateSurfaces(surfaces, 3, flags));
  EXPECT_EQ(std::vector<int>(flags, flags + 3), (std::vector<int>{0, 1, 0}));
  EXPECT_TRUE(QRNSkin::simplifiableSurfaces(surfaces, 3, flags));
  EXPECT_EQ(flags[0], 0);
  EXPECT_EQ(flags[2], 1);
  // Replaces the five-point polygon in its slot by one with 4 vertices, without the point (0.5, 0,
  // 0) in the middle of a side. The plain square keeps its object, so clean-up must again go
  // through the array.
  EXPECT_TRUE(QRNSkin::simplifySurfaces(surfaces, 3));
  EXPECT_EQ(surfaces[0], a);
  ASSERT_NE(surfaces[2], c);
  EXPECT_EQ(dynamic_cast<QRNPolygon*>(surfaces[2])->getVertices().size(), 4u);
  for (QRNSurface* s : surfaces)
    delete s;
}

}  // namespace
