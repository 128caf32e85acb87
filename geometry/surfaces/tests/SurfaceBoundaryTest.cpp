// The surface's loops: insertion and orientation, removal, the external
// queries, tracts as curves, the containment tests and the trim records.
#include "AnalyticSurfaces.h"

#include <SurfKit/QRNLine.h>
#include <SurfKit/QRNMath.h>
#include <SurfKit/QRNSegment.h>
#include <SurfKit/QRNSkinParameters.h>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using Points = std::vector<QRNReal2D>;

// Open and clockwise, so its signed area is -1; kSquare and kHole repeat their first point at the
// end, and kHole runs clockwise, the sense expected of an internal loop.
const Points kClockwise = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
const Points kSquare = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}};
const Points kHole = {{0.4, 0.4}, {0.4, 0.6}, {0.6, 0.6}, {0.6, 0.4}, {0.4, 0.4}};

TEST(SurfaceBoundaryTest, InsertionOrientsOnlyThroughThePointsAndFlagForm)
{
  QRNSkinParameters record;
  struct Case
  {
    const char* name;
    int form; // 0 sizes, 1 points and flag, 2 points only
    bool external;
    bool counterClockwise;
  };
  // The input runs clockwise every time, so a positive area means the insertion reversed it. The
  // points-and-flag form does this for an external loop; the forms with sizes and with points
  // alone keep the given order, and points alone yield an external loop.
  const Case cases[] = {
      {"external, points and flag", 1, true, true},
      {"internal, points and flag", 1, false, false},
      {"external, sizes", 0, true, false},
      {"internal, sizes", 0, false, false},
      {"points only", 2, true, false},
  };
  for (const Case& item : cases)
  {
    Paraboloid plane(&record, 0, 0);
    QRNBoundaryLoop* loop = item.form == 0   ? plane.insBoundaryLoop({4}, kClockwise, item.external)
                            : item.form == 1 ? plane.insBoundaryLoop(kClockwise, item.external)
                                             : plane.insBoundaryLoop(kClockwise);
    ASSERT_NE(loop, nullptr) << item.name;
    EXPECT_EQ(loop->external, item.external) << item.name;
    EXPECT_EQ(loop->surface, &plane) << item.name;
    EXPECT_EQ(QRNMath::signedArea2D(loop->points) > 0, item.counterClockwise) << item.name;
  }
  Paraboloid plane(&record, 0, 0);
  // Only two of the points differ, so they enclose nothing: the result is null and the loop list
  // stays empty.
  EXPECT_EQ(plane.insBoundaryLoop({{0, 0}, {0, 0}, {1, 0}}), nullptr);
  EXPECT_TRUE(plane.boundaryLoops.empty());
}

TEST(SurfaceBoundaryTest, RemovalAndExternalQueries)
{
  QRNSkinParameters record;
  Paraboloid plane(&record, 0, 0);
  QRNReal2D min, max;
  // Without an external loop the queries fall back to fixed answers: the unit square as box, its
  // middle as centre, no tracts, the zero vector and a null tract.
  plane.getExternalBoundaryBox(min, max);
  EXPECT_EQ(min.x, 0);
  EXPECT_EQ(max.y, 1);
  EXPECT_EQ(plane.getNumExternalBoundaryTracts(), 0);
  EXPECT_EQ(plane.getExternalBoundaryNode(3).norm(), 0);
  EXPECT_EQ(plane.getExternalBoundaryTract(0), nullptr);
  EXPECT_EQ(plane.getCenter().x, 0.5);

  // The hole goes in first, so the external loop must be found by its flag and not by its place in
  // the list.
  QRNBoundaryLoop* hole = plane.insBoundaryLoop(kHole, false);
  const Points shifted = {{0.5, 0.25}, {2.5, 0.25}, {2.5, 1.25}, {0.5, 1.25}, {0.5, 0.25}};
  QRNBoundaryLoop* outer = plane.insBoundaryLoop(shifted, true);
  ASSERT_TRUE(hole && outer);
  EXPECT_EQ(plane.getExternalBoundaryLoop(), outer);
  plane.getExternalBoundaryBox(min, max);
  EXPECT_EQ(min.x, 0.5);
  EXPECT_EQ(min.y, 0.25);
  EXPECT_EQ(max.x, 2.5);
  EXPECT_EQ(max.y, 1.25);
  EXPECT_EQ(plane.getNumExternalBoundaryTracts(), 4);
  // -1 is 4294967295 unsigned: tract 3, which starts at (0.5, 1.25).
  const QRNReal3D node = plane.getExternalBoundaryNode(-1);
  EXPECT_EQ(node.x, 0.5);
  EXPECT_EQ(node.y, 1.25);
  // Indices wrap around the 4 tracts: 5 means tract 1, which starts at (2.5, 0.25).
  EXPECT_EQ(plane.getExternalBoundaryNode(5).x, 2.5);
  const QRNReal2D centre = plane.getCenter();
  EXPECT_NEAR(centre.x, 1.5, 1e-15);
  EXPECT_NEAR(centre.y, 0.75, 1e-15);
  QRNBoundaryLoop empty;
  EXPECT_EQ(plane.getBoundaryNode(&empty, 2).norm(), 0) << "no tracts";

  QRNBoundaryLoop stranger;
  QRNBoundaryLoop* alien = &stranger;
  // A loop that is not on the surface is left alone together with the caller's pointer; a removed
  // one has its pointer set to null, and a null pointer is accepted without effect.
  plane.elimBoundary(alien);
  EXPECT_EQ(alien, &stranger);
  EXPECT_EQ(plane.boundaryLoops.size(), 2u);
  plane.elimBoundary(outer);
  EXPECT_EQ(outer, nullptr);
  EXPECT_EQ(plane.getExternalBoundaryLoop(), nullptr);
  QRNBoundaryLoop* none = nullptr;
  plane.elimBoundary(none);
  EXPECT_EQ(plane.boundaryLoops.size(), 1u);
}

TEST(SurfaceBoundaryTest, ContainmentWithAHole)
{
  QRNSkinParameters record;
  Paraboloid plane(&record, 0, 0);
  ASSERT_NE(plane.insBoundaryLoop(kSquare, true), nullptr);
  ASSERT_NE(plane.insBoundaryLoop(kHole, false), nullptr);
  EXPECT_FALSE(plane.contains(0.5, 0.5));
  EXPECT_FALSE(plane.contains(1.5, 0.5));
  EXPECT_TRUE(plane.contains(0.2, 0.5));

  const QRNReal2D inside[3] = {{0.1, 0.1}, {0.3, 0.1}, {0.2, 0.3}};
  const QRNReal2D inHole[3] = {{0.45, 0.45}, {0.55, 0.45}, {0.5, 0.55}};
  const QRNReal2D overHoleEdge[3] = {{0.3, 0.5}, {0.5, 0.5}, {0.4, 0.55}};
  const QRNReal2D outside[3] = {{2, 2}, {3, 2}, {2, 3}};
  // For triangles 1 means wholly in the trimmed region, 0 wholly outside it or in a hole, and 2 a
  // mix. overHoleEdge has one corner in the region at (0.3, 0.5) and one in the hole at (0.5,
  // 0.5).
  EXPECT_EQ(plane.containsTriangle(inside), 1);
  EXPECT_EQ(plane.containsTriangle(inHole), 0);
  EXPECT_EQ(plane.containsTriangle(overHoleEdge), 2);
  EXPECT_EQ(plane.containsTriangle(outside), 0);

  // Curves: samples inside, through the hole, and along the border.
  QRNSegment across(&record, QRNReal3D(0.1, 0.2, 0), QRNReal3D(0.9, 0.2, 0));
  QRNSegment throughHole(&record, QRNReal3D(0.1, 0.5, 0), QRNReal3D(0.9, 0.5, 0));
  QRNSegment border(&record, QRNReal3D(0, 0, 0), QRNReal3D(1, 0, 0));
  for (QRNSegment* s : {&across, &throughHole, &border})
    s->init(true);
  // For curves 2 has another meaning, a run along the border. throughHole starts and ends inside
  // the region but crosses the hole, and that alone makes it 0.
  EXPECT_EQ(plane.contains(&across, 1e-6), 1);
  EXPECT_EQ(plane.contains(&throughHole, 1e-6), 0);
  EXPECT_EQ(plane.contains(&border, 1e-6), 2);
  EXPECT_EQ(plane.contains(static_cast<QRNLine*>(nullptr), 1e-6), 0);
}

TEST(SurfaceBoundaryTest, ResamplingFollowsTheSurfaceWithinTol)
{
  QRNSkinParameters record;
  Paraboloid plane(&record, 0, 0);
  const Points line = {{0, 0}, {0.5, 0.1}, {1, 1}};
  const std::vector<QRNReal3D> flat = plane.resampleParametricCurve(line, 1e-6);
  ASSERT_EQ(flat.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i)
    EXPECT_EQ((flat[i] - plane.evaluateAt(line[i])).norm(), 0);

  Paraboloid bowl(&record, 4, 4);
  const double tol = 1e-3;
  const Points chord = {{-1, -1}, {1, 1}, {0.5, 1}};
  const std::vector<QRNReal3D> dense = bowl.resampleParametricCurve(chord, tol);
  // The input points stay, in order; at most 31 points between two of them.
  std::vector<std::size_t> at;
  // Finds the input points in the output by exact equality. Three hits for three points also mean
  // that (1, 1), shared by both spans, is not emitted twice.
  for (std::size_t i = 0; i < dense.size(); ++i)
    for (const QRNReal2D& p : chord)
      if ((dense[i] - bowl.evaluateAt(p)).norm() == 0)
        at.push_back(i);
  ASSERT_EQ(at.size(), 3u);
  EXPECT_EQ(at.front(), 0u);
  EXPECT_EQ(at.back(), dense.size() - 1);
  EXPECT_EQ(at[1] - at[0] - 1, 31u) << "depth 5 caps the strongly curved span";
  EXPECT_LE(at[2] - at[1] - 1, 31u);
  // On the gentler span the depth does not stop it: every chord stays within
  // tol of the surface along the straight parameter line between its ends.
  EXPECT_GT(at[2] - at[1], 1u);
  for (std::size_t i = at[1]; i < at[2]; ++i)
  {
    for (int k = 1; k < 8; ++k)
    {
      const QRNReal3D a = dense[i], b = dense[i + 1];
      // x and y of a point on this surface are its parameters, so mid.x and mid.y walk the
      // straight parameter line, and evaluating there gives the true surface point to hold against
      // the chord.
      const QRNReal3D mid = a + (k / 8.0) * (b - a);
      const QRNReal3D onSurface = bowl.evaluateAt(mid.x, mid.y);
      EXPECT_LE(pointSegmentDistance(onSurface, a, b, nullptr), tol);
    }
  }

  // A tract becomes a degree-1 curve through the resampled points.
  ASSERT_NE(plane.insBoundaryLoop(kSquare, true), nullptr);
  // The caller owns the returned curve and initialises it before evaluating. Tract 1 of kSquare
  // runs from (1, 0) to (1, 1).
  std::unique_ptr<QRNLine> tract(plane.getExternalBoundaryTract(1));
  ASSERT_NE(tract, nullptr);
  ASSERT_TRUE(tract->init(true));
  EXPECT_LT((tract->evaluateAt(0) - QRNReal3D(1, 0, 0)).norm(), 1e-12);
  EXPECT_LT((tract->evaluateAt(1) - QRNReal3D(1, 1, 0)).norm(), 1e-12);
}

TEST(SurfaceBoundaryTest, TrimRecordsCloseAndListExternalLoopsFirst)
{
  QRNSkinParameters record;
  Paraboloid plane(&record, 0, 0);
  EXPECT_TRUE(plane.buildTrimNURBSRep(nullptr));
  EXPECT_TRUE(plane.nurbsRep.trimLoops.empty());

  // Inserted before the outer loop so that the order of the records cannot come from the order of
  // insertion.
  ASSERT_NE(plane.insBoundaryLoop(kHole, false), nullptr);
  ASSERT_NE(plane.insBoundaryLoop({{0, 0}, {1, 0}, {1, 1}, {0, 1}}, true), nullptr);
  ASSERT_TRUE(plane.buildTrimNURBSRep(nullptr));
  ASSERT_EQ(plane.nurbsRep.trimLoops.size(), 2u);
  const QRNNURBSCurveRep& outer = plane.nurbsRep.trimLoops[0].at(0);
  const QRNNURBSCurveRep& inner = plane.nurbsRep.trimLoops[1].at(0);
  // Pairs lie flat in one array with stride 2: five points make 10 values, and index 8 is the u of
  // the last point.
  EXPECT_EQ(outer.controlPoints.size(), 2u * 5) << "the open loop is closed";
  EXPECT_EQ(outer.controlPoints[0], outer.controlPoints[8]);
  EXPECT_FLOAT_EQ(inner.controlPoints[0], 0.4f) << "the hole comes second";
  EXPECT_EQ(inner.controlPoints.size(), 2u * 5) << "the closed hole repeats its first pair once";
  EXPECT_EQ(outer.stride, 2);
  const std::vector<float> knots = {0, 0, 0.25f, 0.5f, 0.75f, 1, 1};
  EXPECT_EQ(outer.knots, knots);

  // Clamping onto the unit square, and a loop that maps to one pair.
  QRNBoundaryLoop far({3}, {{2, 2}, {3, 2}, {3, 3}}, &plane, true);
  std::vector<QRNNURBSCurveRep> out;
  // All three points clamp to (1, 1), a single pair from which no curve can be made, so out stays
  // empty.
  plane.buildTractsFromBoundaryLoop(&far, out, nullptr);
  EXPECT_TRUE(out.empty());
  plane.buildTractsFromBoundaryLoop(nullptr, out, nullptr);
  EXPECT_TRUE(out.empty());

  // Into a target's parameter space: the same plane moved by (0.5, 0, 0).
  Paraboloid target(&record, 0, 0);
  target.move(QRNReal3D(0.5, 0, 0));
  QRNBoundaryLoop inside({4}, {{0.6, 0.1}, {0.9, 0.1}, {0.9, 0.4}, {0.6, 0.4}}, &plane, true);
  // The point at u = 0.6 has x = 0.6, which is parameter 0.1 on a target shifted by 0.5. The
  // tolerance allows for float storage.
  plane.buildTractsFromBoundaryLoop(&inside, out, &target);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_NEAR(out[0].controlPoints[0], 0.1f, 1e-7);
}

TEST(SurfaceBoundaryTest, InternalPointIsAlwaysTheSurfacePointOfItsParameters)
{
  QRNSkinParameters record;
  Paraboloid bowl(&record, 1, 2);
  // An L of two strips 0.2 wide, so the middle of its box, (1, 1), lies outside the region.
  ASSERT_NE(bowl.insBoundaryLoop({{0, 0}, {2, 0}, {2, 2}, {1.8, 2}, {1.8, 0.2}, {0, 0.2}}, true), nullptr);
  QRNReal2D uv;
  QRNReal3D point;
  bowl.getInternalPoint(uv, point);
  // No tolerance: the point must equal the surface evaluated at the returned uv, not a separate
  // estimate near it.
  EXPECT_EQ((point - bowl.evaluateAt(uv)).norm(), 0);
}

} // namespace
