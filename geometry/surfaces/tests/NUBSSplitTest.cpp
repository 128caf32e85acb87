// Splitting B-spline surfaces with their trimming loops, the repair of
// degenerate ends and chopping around the external loop.
#include "SurfaceNets.h"

#include <SurfKit/QRNBoundaryLoop.h>
#include <SurfKit/QRNNURBSSurface.h>
#include <SurfKit/QRNSkinParameters.h>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>

namespace split_tests {

using SurfaceNets::clamped;
using SurfaceNets::kNubs;
using SurfaceNets::makeSurface;

// Compares coordinate by coordinate; a tolerance of 0.0 asks for equal values, used where control
// points should be carried over without arithmetic.
void expectNear(const QRNReal3D& a, const QRNReal3D& b, double tol)
{
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

class NUBSSplitTest : public ::testing::Test
{
protected:
  // The surfaces of a test are built with this record's address; as a fixture member it outlives
  // the locals of the test body.
  QRNSkinParameters record;
};

TEST_F(NUBSSplitTest, PiecesMatchTheSurfaceAtMappedParameters)
{
  for (bool rational : {false, true})
    for (char direction : {'u', 'v'})
    {
      SCOPED_TRACE(::testing::Message() << rational << direction);
      auto s = makeSurface(&record, clamped(3, {}), 3, clamped(2, {0.3}), 2, rational);
      ASSERT_NE(s, nullptr);
      // The split inserts knots into the surface itself, as the Bezier case below shows, so the
      // pieces are compared with a copy taken beforehand.
      auto reference = std::unique_ptr<QRNNUBSSurface>(s->copy());
      ASSERT_TRUE(reference->init(true));
      const double t = 0.4;
      QRNNUBSSurface *first = nullptr, *second = nullptr;
      ASSERT_TRUE(direction == 'u' ? s->splitSurfaceInU(t, first, second) : s->splitSurfaceInV(t, first, second));
      std::unique_ptr<QRNNUBSSurface> a(first), b(second);
      ASSERT_NE(a, nullptr);
      ASSERT_NE(b, nullptr);
      EXPECT_EQ(a->getType(), rational ? QRNGeometricalObject::NURBS_SURFACE : kNubs);
      for (double x : {0.0, 0.3, 0.77, 1.0})
        for (double y : {0.0, 0.5, 1.0})
        {
          // Each piece has its own range [0, 1]. With t = 0.4, x = 0.3 is 0.12 of the surface in
          // the low piece and 0.4 + 0.3 * 0.6 = 0.58 in the high one.
          const double lowIn = x * t, highIn = t + x * (1 - t);
          expectNear(a->evaluateAt(direction == 'u' ? x : y, direction == 'u' ? y : x),
                     reference->evaluateAt(direction == 'u' ? lowIn : y, direction == 'u' ? y : lowIn), 1e-12);
          expectNear(b->evaluateAt(direction == 'u' ? x : y, direction == 'u' ? y : x),
                     reference->evaluateAt(direction == 'u' ? highIn : y, direction == 'u' ? y : highIn), 1e-12);
        }
    }

  // A cubic Bezier split at 0.5: the surface gets the knot 4 times, each piece
  // is a Bezier patch of 4 rows.
  auto bezier = makeSurface(&record, clamped(3, {}), 3, clamped(1, {}), 1, false);
  QRNNUBSSurface *first = nullptr, *second = nullptr;
  ASSERT_TRUE(bezier->splitSurfaceInU(0.5, first, second));
  std::unique_ptr<QRNNUBSSurface> a(first), b(second);
  // Multiplicity 4, one more than the degree, separates the control rows completely: 12 knots
  // carry 8 rows, 4 for each piece. The last row of one and the first row of the other are the
  // same points.
  EXPECT_EQ(bezier->getUKnots(), clamped(3, {0.5, 0.5, 0.5, 0.5}));
  EXPECT_EQ(a->getUKnots(), clamped(3, {}));
  EXPECT_EQ(b->getUKnots(), clamped(3, {}));
  expectNear(a->getControlPoints()(3, 0), b->getControlPoints()(0, 0), 0.0);
  // Again at the knot: nothing more is inserted.
  QRNNUBSSurface *again1 = nullptr, *again2 = nullptr;
  ASSERT_TRUE(bezier->splitSurfaceInU(0.5, again1, again2));
  delete again1;
  delete again2;
  EXPECT_EQ(bezier->getNumUKnots(), 12);

  // Cuts this close to an end of the range are refused. The outputs start as a non-null address,
  // never dereferenced, to show that a refusal resets them to null and doesn't just leave them
  // alone; the V knots must stay as they were.
  for (double bad : {5e-9, 1 - 5e-9})
  {
    QRNNUBSSurface* x = reinterpret_cast<QRNNUBSSurface*>(&record);
    QRNNUBSSurface* y = x;
    EXPECT_FALSE(bezier->splitSurfaceInV(bad, x, y));
    EXPECT_EQ(x, nullptr);
    EXPECT_EQ(y, nullptr);
  }
  EXPECT_EQ(bezier->getNumVKnots(), 4);
}

// Every sample classifies the same in the surface and in the piece that holds it.
void expectSameRegion(QRNNUBSSurface& s, QRNNUBSSurface* low, QRNNUBSSurface* high, char direction, double t)
{
  std::mt19937 rng(5);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  int mismatches = 0;
  for (int k = 0; k < 1000; ++k)
  {
    const double u = unit(rng), v = unit(rng);
    const double c = direction == 'u' ? u : v;
    // Next to the cut, rounding could put a sample on the other side, so these are left out.
    if (std::fabs(c - t) < 1e-6)
      continue;
    QRNNUBSSurface* piece = c < t ? low : high;
    // Inverse of the mapping in the test above: with t = 0.5, c = 0.2 becomes 0.4 in the low piece
    // and c = 0.8 becomes 0.6 in the high one.
    const double mapped = c < t ? c / t : (c - t) / (1 - t);
    // A null piece counts as outside everywhere, so dropping one is accepted only if the surface
    // has no kept region on that side.
    const bool inPiece = piece && piece->contains(direction == 'u' ? mapped : u, direction == 'u' ? v : mapped);
    mismatches += inPiece != s.contains(u, v);
  }
  EXPECT_EQ(mismatches, 0);
}

TEST_F(NUBSSplitTest, LoopsAreSharedAlongTheCut)
{
  // One loop in the unit square, cut at 0.5 along the given direction. The two flags tell which
  // pieces must exist: an external loop wholly on one side leaves nothing of the other, while a
  // hole there leaves the other piece whole.
  struct Case
  {
    const char* name;
    std::vector<QRNReal2D> loop;
    bool external;
    char direction;
    bool lowKept, highKept;
  };
  const Case cases[] = {
      {"square across u", {{0.2, 0.2}, {0.8, 0.2}, {0.8, 0.8}, {0.2, 0.8}, {0.2, 0.2}}, true, 'u', true, true},
      // Open list: the implicit closing edge crosses the line.
      {"closing edge across u", {{0.6, 0.2}, {0.6, 0.8}, {0.3, 0.8}, {0.3, 0.2}}, true, 'u', true, true},
      {"wholly below", {{0.1, 0.1}, {0.3, 0.1}, {0.3, 0.9}, {0.1, 0.9}, {0.1, 0.1}}, true, 'u', true, false},
      {"hole below, u", {{0.1, 0.1}, {0.3, 0.1}, {0.3, 0.3}, {0.1, 0.3}, {0.1, 0.1}}, false, 'u', true, true},
      {"hole below, v", {{0.1, 0.1}, {0.3, 0.1}, {0.3, 0.3}, {0.1, 0.3}, {0.1, 0.1}}, false, 'v', true, true},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.name);
    auto s = makeSurface(&record, clamped(2, {}), 2, clamped(2, {}), 2, false);
    ASSERT_NE(s->insBoundaryLoop(c.loop, c.external), nullptr);
    const double t = 0.5;
    QRNNUBSSurface *first = nullptr, *second = nullptr;
    ASSERT_TRUE(c.direction == 'u' ? s->splitSurfaceInU(t, first, second) : s->splitSurfaceInV(t, first, second));
    std::unique_ptr<QRNNUBSSurface> a(first), b(second);
    EXPECT_EQ(a != nullptr, c.lowKept);
    EXPECT_EQ(b != nullptr, c.highKept);
    expectSameRegion(*s, a.get(), b.get(), c.direction, t);
  }
}

TEST_F(NUBSSplitTest, RepairDropsSurplusKnotsAndCollapsedRows)
{
  // A doubled knot at 0 leaves row 0 unused.
  auto s = makeSurface(&record, {0, 0, 0, 0, 0, 1, 1, 1, 1}, 3, clamped(2, {}), 2, true);
  ASSERT_NE(s, nullptr);
  auto reference = std::unique_ptr<QRNNUBSSurface>(s->copy());
  ASSERT_TRUE(reference->init(true));
  // Nine knots with degree 3 carry 5 rows, and row 0 spans only knots 0 to 4, all zero. Dropping
  // one knot and that row leaves 8 knots and 4 rows without changing the shape; old row 1 becomes
  // row 0, and its weights must move with it.
  ASSERT_TRUE(s->fixKnotConsistency());
  EXPECT_EQ(s->getUKnots(), clamped(3, {}));
  ASSERT_EQ(s->getNumUControlPoints(), 4);
  expectNear(s->getControlPoints()(0, 1), reference->getControlPoints()(1, 1), 0.0);
  EXPECT_NEAR(static_cast<QRNNURBSSurface&>(*s).getWeights()(0, 1),
              static_cast<QRNNURBSSurface&>(*reference).getWeights()(1, 1), 0.0);
  for (double u : {0.0, 0.4, 1.0})
    for (double v : {0.0, 0.6, 1.0})
      expectNear(s->evaluateAt(u, v), reference->evaluateAt(u, v), 1e-12);

  // A first row collapsed to a point is cut away.
  QRNTensor<QRNReal3D, 2> net = SurfaceNets::randomNet(5, 3, 3);
  for (int j = 0; j < 3; ++j)
    net(0, j) = QRNReal3D(1, 1, 1);
  QRNNUBSSurface collapsed(&record, clamped(2, {0.5, 0.75}), clamped(2, {}), net, kNubs);
  ASSERT_TRUE(collapsed.init(true));
  QRNNUBSSurface before(collapsed);
  ASSERT_TRUE(before.init(true));
  ASSERT_TRUE(collapsed.fixKnotConsistency());
  // Row 1 starts at knot uKnots[1] = 0.
  EXPECT_EQ(collapsed.getNumUControlPoints(), 5);

  // Every row one point: nothing is left.
  QRNTensor<QRNReal3D, 2> points(4, 3);
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 3; ++j)
      points(i, j) = QRNReal3D(i, 0, 0);
  QRNNUBSSurface empty(&record, clamped(2, {0.5}), clamped(2, {}), points, kNubs);
  ASSERT_TRUE(empty.init(false));
  EXPECT_FALSE(empty.fixKnotConsistency());

  auto clean = makeSurface(&record, clamped(2, {0.5}), 2, clamped(1, {}), 1, false);
  // Held by value, so that the comparison after the call is with the state before it.
  const std::vector<double> knots = clean->getUKnots();
  ASSERT_TRUE(clean->fixKnotConsistency());
  EXPECT_EQ(clean->getUKnots(), knots);
}

TEST_F(NUBSSplitTest, ChopKeepsTheLoopsNeighbourhood)
{
  auto s = makeSurface(&record, clamped(3, {}), 3, clamped(3, {}), 3, false);
  // Without an external loop there is nothing to chop around, and the result is null.
  EXPECT_EQ(std::unique_ptr<QRNSurface>(s->chop()), nullptr);
  ASSERT_NE(s->insBoundaryLoop({{0.4, 0.4}, {0.6, 0.4}, {0.6, 0.6}, {0.4, 0.6}, {0.4, 0.4}}, true), nullptr);
  std::unique_ptr<QRNSurface> chopped(s->chop());
  ASSERT_NE(chopped, nullptr);
  // The piece covers the middle third of the range in each direction, [1/3, 2/3], which holds the
  // loop's box [0.4, 0.6] with a margin on every side.
  for (double x : {0.0, 0.5, 1.0})
    for (double y : {0.0, 0.25, 1.0})
      expectNear(chopped->evaluateAt(x, y), s->evaluateAt(1 / 3. + x / 3., 1 / 3. + y / 3.), 1e-12);
  QRNReal2D low, high;
  chopped->getExternalBoundaryBox(low, high);
  // The loop is carried into the new range: (0.4 - 1/3) * 3 = 0.2 and (0.6 - 1/3) * 3 = 0.8.
  EXPECT_NEAR(low.x, 0.2, 1e-12);
  EXPECT_NEAR(low.y, 0.2, 1e-12);
  EXPECT_NEAR(high.x, 0.8, 1e-12);
  EXPECT_NEAR(high.y, 0.8, 1e-12);
  // The chopped surface is a separate one; the source keeps its own loop.
  EXPECT_EQ(s->boundaryLoops.size(), 1u);
}

// The corners are given in order around the quad: a to b runs along u, b to c along v.
QRNTensor<QRNReal3D, 2> bilinear(const QRNReal3D& a, const QRNReal3D& b, const QRNReal3D& c, const QRNReal3D& d)
{
  QRNTensor<QRNReal3D, 2> net(2, 2);
  net(0, 0) = a;
  net(1, 0) = b;
  net(1, 1) = c;
  net(0, 1) = d;
  return net;
}

TEST_F(NUBSSplitTest, JoinsMatchCornersOrientAndRefine)
{
  const double tol = record.tolerance;
  // Side x = 1 of the first is side x = 1 of the second, given in other orders.
  QRNNUBSSurface left(&record, clamped(1, {}), clamped(1, {}), bilinear({0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}),
                      kNubs);
  // Here u runs towards smaller y and v towards smaller x, so the common side is v = 1 and is
  // traversed against the first surface's side u = 1. The join has to swap the directions and turn
  // one round.
  QRNNUBSSurface right(&record, clamped(1, {}), clamped(1, {}),
                       bilinear({2, 1, 0}, {2, 0, 0}, {1, 0, 0}, {1, 1, 0}), kNubs);
  ASSERT_TRUE(left.init(true));
  ASSERT_TRUE(right.init(true));
  std::unique_ptr<QRNNUBSSurface> joined(QRNNUBSSurface::stickSurfaces(&left, &right, tol));
  ASSERT_NE(joined, nullptr);
  ASSERT_TRUE(joined->init(true));
  // The doubled knot at 0.5 is the seam: each surface takes half of the range and brings its own
  // two rows.
  EXPECT_EQ(joined->getUKnots(), (std::vector<double>{0, 0, 0.5, 0.5, 1, 1}));
  EXPECT_EQ(joined->getNumUControlPoints(), 4);
  for (double u : {0.0, 0.25, 0.5, 0.75, 1.0})
    for (double v : {0.0, 0.5, 1.0})
      EXPECT_NE(left.contains(joined->evaluateAt(u, v), 1e-9) || right.contains(joined->evaluateAt(u, v), 1e-9), 0);
  // The joined surface follows the first one's orientation: u goes on from x = 0 to x = 2, with v
  // = 0 still at y = 0.
  expectNear(joined->evaluateAt(0.0, 0.0), {0, 0, 0}, 1e-12);
  expectNear(joined->evaluateAt(1.0, 0.0), {2, 0, 0}, 1e-12);

  // The halves of a split join back to the surface; the second turned first.
  auto s = makeSurface(&record, clamped(3, {0.3}), 3, clamped(2, {}), 2, false);
  QRNNUBSSurface *first = nullptr, *second = nullptr;
  // The cut is at 0.5, where the join above put its seam, so the joined surface can be compared
  // with the original at the same parameters.
  ASSERT_TRUE(s->splitSurfaceInU(0.5, first, second));
  std::unique_ptr<QRNNUBSSurface> a(first), b(second);
  b->rotateParametrization();
  std::unique_ptr<QRNNUBSSurface> whole(QRNNUBSSurface::stickSurfaces(a.get(), b.get(), tol));
  ASSERT_NE(whole, nullptr);
  ASSERT_TRUE(whole->init(true));
  for (double u : {0.0, 0.2, 0.5, 0.7, 1.0})
    for (double v : {0.0, 0.4, 1.0})
      expectNear(whole->evaluateAt(u, v), s->evaluateAt(u, v), 1e-9);

  // Diagonal corners, one corner and four corners share no side.
  QRNNUBSSurface diagonal(&record, clamped(1, {}), clamped(1, {}),
                          bilinear({1, 1, 0}, {2, 1, 1}, {3, 3, 0}, {0, 0, 0}), kNubs);
  // The first candidate shares two points that are neighbours in it but diagonal in the left
  // surface, this one shares only (1, 1, 0), and the copy below shares all four.
  QRNNUBSSurface corner(&record, clamped(1, {}), clamped(1, {}), bilinear({1, 1, 0}, {2, 1, 0}, {2, 2, 0}, {1, 2, 0}),
                        kNubs);
  QRNNUBSSurface same(left);
  for (QRNNUBSSurface* other : {&diagonal, &corner, &same})
  {
    ASSERT_TRUE(other->init(true));
    // A refused join must leave its input as it was, without refined or turned knots.
    const std::vector<double> before = left.getUKnots();
    EXPECT_EQ(std::unique_ptr<QRNNUBSSurface>(QRNNUBSSurface::stickSurfaces(&left, other, tol)), nullptr);
    EXPECT_EQ(left.getUKnots(), before);
  }
}

TEST_F(NUBSSplitTest, RationalHalvesJoinThroughThePlainEntryOnTheCylinder)
{
  const double radius = 2.0;
  std::unique_ptr<QRNNURBSSurface> cylinder(
      QRNNURBSSurface::createCone({0, 0, 0}, QRNMatrix3D(), 3.0, radius, radius, &record));
  ASSERT_NE(cylinder, nullptr);
  // Half the ring, cut along its height: the pieces share one half circle.
  QRNNUBSSurface *ring0 = nullptr, *ring1 = nullptr;
  ASSERT_TRUE(cylinder->splitSurfaceInU(0.5, ring0, ring1));
  std::unique_ptr<QRNNUBSSurface> halfRing(ring0), otherHalf(ring1);
  QRNNUBSSurface *first = nullptr, *second = nullptr;
  ASSERT_TRUE(halfRing->splitSurfaceInV(0.4, first, second));
  std::unique_ptr<QRNNUBSSurface> a(first), b(second);
  ASSERT_EQ(a->getType(), QRNGeometricalObject::NURBS_SURFACE);
  // Called through the base class with base pointers, the join must still yield a rational
  // surface.
  std::unique_ptr<QRNNUBSSurface> joined(QRNNUBSSurface::stickSurfaces(a.get(), b.get(), record.tolerance));
  ASSERT_NE(joined, nullptr);
  ASSERT_EQ(joined->getType(), QRNGeometricalObject::NURBS_SURFACE);
  ASSERT_TRUE(joined->init(true));
  for (double u : {0.0, 0.1, 0.3, 0.5, 0.8, 1.0})
    for (double v : {0.0, 0.15, 0.45, 0.9, 1.0})
    {
      const QRNReal3D p = joined->evaluateAt(u, v);
      // Points on the circle depend on the weights: lost or mismatched ones would move the surface
      // off the radius. The y bound shows that only the first half of the ring is covered.
      EXPECT_NEAR(std::hypot(p.x, p.y), radius, 1e-12);
      EXPECT_GE(p.y, -1e-12);
    }
  // Both halves of the ring: two sides shared, no join.
  EXPECT_EQ(std::unique_ptr<QRNNUBSSurface>(QRNNUBSSurface::stickSurfaces(halfRing.get(), otherHalf.get(),
                                                                          record.tolerance)),
            nullptr);
}

}  // namespace split_tests
