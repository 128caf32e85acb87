// The straight segment: evaluation and sampling, containment, the closed-form
// intersections, comparisons, splits, transformations, its painter and HTML.
#include <SurfKit/QRNNUBSCurve.h>
#include <SurfKit/QRNPainter.h>
#include <SurfKit/QRNSegment.h>
#include <SurfKit/QRNSkinParameters.h>

#include <Basics/QRNComputation.h>

#include "FunctionCurve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <sstream>
#include <vector>

namespace {

using Points = std::vector<QRNReal3D>;

// Used both as points and as directions below; O also serves as the zero vector in the degenerate
// cases.
const QRNReal3D O(0, 0, 0), X(1, 0, 0), Y(0, 1, 0), Z(0, 0, 1);

// The difference is compared by its length, not per coordinate. A NaN in either point fails too,
// because no comparison with NaN holds.
void expectNear(const QRNReal3D& a, const QRNReal3D& b, double tol = 1e-12)
{
  EXPECT_LE((a - b).norm(), tol) << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", " << b.y
                                 << ", " << b.z << ")";
}

// The points handed out, released here (by reference: read after the call).
Points taken(int count, QRNReal3D*& array)
{
  // A count below 0 is read as an empty list. The points are copied before the array is released,
  // and an array is taken to exist only when the count is positive.
  Points out(array, array + std::max(count, 0));
  if (count > 0)
    delete[] array;
  return out;
}

// Each test gets a fresh fixture, so a tolerance changed in the record doesn't reach the next
// test. The segments are made with the record's address and are local to the test bodies, so they
// are gone before it is.
struct SegmentTest : ::testing::Test
{
  QRNSkinParameters record;
  QRNComputation computation;
  QRNSegment seg(const QRNReal3D& a, const QRNReal3D& b)
  {
    QRNSegment s(&record, a, b);
    // Constructors leave the bounding box unset, so it is filled here. With false the size check
    // is off, which lets tests build segments of length 0 such as seg(X, X).
    s.init(false);
    return s;
  }
};

TEST_F(SegmentTest, EvaluationSnapsToTheEndsAndDerivativesDoNot)
{
  QRNSegment s = seg(QRNReal3D(1, 2, 3), QRNReal3D(4, -2, 3));
  // Within 1e-8 of an end the exact end point comes back, hence the exact comparisons. Without the
  // snap, 1e-9 would give a point 5e-9 away from the start on this segment of length 5.
  EXPECT_EQ(s.evaluateAt(1e-9), QRNReal3D(1, 2, 3));
  EXPECT_EQ(s.evaluateAt(0.999999995), QRNReal3D(4, -2, 3));
  EXPECT_EQ(s.evaluateAt(0.5), QRNReal3D(2.5, 0, 3));
  // d2 starts with a value that is not zero, so the test sees that the second derivative is really
  // written.
  QRNReal3D p, d1, d2(7, 7, 7);
  ASSERT_TRUE(s.derivativesAt(1e-9, p, d1, d2));
  // No snapping here: p lies 5e-9 from the start, which is unequal to it but within the 1e-8
  // allowed on the next line.
  EXPECT_NE(p, QRNReal3D(1, 2, 3));
  expectNear(p, QRNReal3D(1, 2, 3), 1e-8);
  EXPECT_EQ(d1, QRNReal3D(3, -4, 0));
  EXPECT_EQ(d2, QRNReal3D());
  EXPECT_EQ(s.derivativeAt(0.3), QRNReal3D(3, -4, 0));
  EXPECT_EQ(s.curvatureAt(0.3), 0.0);
  EXPECT_EQ(s.getLength(), 5.0);
  EXPECT_TRUE(s.isLinear());
  EXPECT_EQ(s.computeOptimalNumSteps(), 5);
  // The projection is clamped to the segment. (-10, 0, 0) projects to -25 / 25 = -1 and gives 0;
  // (40, 0, 0) projects to 125 / 25 = 5 and gives 1.
  EXPECT_EQ(s.parameterAt(QRNReal3D(-10, 0, 0)), 0.0);
  EXPECT_EQ(s.parameterAt(QRNReal3D(40, 0, 0)), 1.0);
  QRNReal3D q;
  // The point lies straight above the midpoint (2.5, 0, 3) by 2, so the squared distance below is
  // 4.
  EXPECT_DOUBLE_EQ(s.nearestPoint(QRNReal3D(2.5, 0, 5), &q), 2.0);
  EXPECT_EQ(q, QRNReal3D(2.5, 0, 3));
  EXPECT_DOUBLE_EQ(s.distanceFrom(QRNReal3D(2.5, 0, 5)), 2.0);
  EXPECT_DOUBLE_EQ(s.squaredDistanceFrom(QRNReal3D(2.5, 0, 5)), 4.0);
  // A segment of length 0 has parameter 0 everywhere.
  QRNSegment point = seg(X, X);
  EXPECT_EQ(point.parameterAt(QRNReal3D(5, 5, 5)), 0.0);
  EXPECT_DOUBLE_EQ(point.distanceFrom(QRNReal3D(1, 0, 2)), 2.0);
}

TEST_F(SegmentTest, SamplingCounts)
{
  QRNSegment unit = seg(O, X);
  struct Case
  {
    const char* name;
    Points points;
    // Points, not steps: sample(4) makes 4 steps and 5 points, and a step count below 1 is taken
    // as 1. With two lengths the second is a limit on the chord: sample(10, 0.3) on length 1 needs
    // 4 steps, since 3 of 0.3 reach only 0.9.
    int count;
  };
  const double big = std::numeric_limits<double>::max();
  QRNSegment huge = seg(QRNReal3D(-big, 0, 0), QRNReal3D(big, 0, 0));  // its length overflows
  const std::vector<Case> cases = {
      {"sample(4)", unit.sample(4), 5},
      {"sample(0)", unit.sample(0), 2},
      {"sample(-3)", unit.sample(-3), 2},
      {"sample(0.3, 10): n = 3", unit.sample(0.3, 10), 4},
      {"sample(10, 0.3): 1 > 0.3 * 3, n = 4", unit.sample(10, 0.3), 5},
      {"minSample(tol): the two ends", unit.minSample(0.001), 2},
      {"minSample(tol, 0.25)", unit.minSample(1e-9, 0.25), 5},
      {"no positive chord limit", unit.sample(0.5, 0), 3},
      {"infinite length", huge.minSample(0.001), 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(static_cast<int>(c.points.size()), c.count);
    // The huge segment is recognised by its own first x; the lists of the unit segment must start
    // at O.
    EXPECT_EQ(c.points.front(), c.points.front().x == -big ? QRNReal3D(-big, 0, 0) : O);
  }
  // Quarters are exact in binary, so the samples can be compared without a tolerance.
  EXPECT_EQ(cases[0].points, (Points{O, QRNReal3D(0.25, 0, 0), QRNReal3D(0.5, 0, 0), QRNReal3D(0.75, 0, 0), X}));
  EXPECT_EQ(cases[1].points, (Points{O, X}));
}

TEST_F(SegmentTest, Containment)
{
  const double tol = 0.001;
  QRNSegment s = seg(O, QRNReal3D(2, 0, 0));
  struct Case
  {
    const char* name;
    QRNReal3D p;
    bool inside;
    // Expected parameter, x / 2 on this segment of length 2, so x = 0.5 gives 0.25. Within tol of
    // an end it is exactly 0 or 1: (2 - tol / 2, tol / 2, 0) is about 0.0007 from the end and
    // gives 1, not 0.99975.
    double t;
  };
  const std::vector<Case> cases = {
      {"half a tolerance beyond the end", QRNReal3D(2 + tol / 2, 0, 0), true, 1},
      {"near the start, off the line", QRNReal3D(0, tol / 2, 0), true, 0},
      {"middle", QRNReal3D(0.5, 0, 0), true, 0.25},
      {"just off the line", QRNReal3D(1, 2 * tol, 0), false, -1},
      {"on the line beyond the end", QRNReal3D(2.1, 0, 0), false, -1},
      {"on the line before the start", QRNReal3D(-0.1, 0, 0), false, -1},
      {"within tol of the end through the projection", QRNReal3D(2 - tol / 2, tol / 2, 0), true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    double t = -1;
    EXPECT_EQ(s.contains(c.p, t, tol), c.inside);
    // Outside the segment the value of t is not part of what is tested.
    if (c.inside) {
      EXPECT_DOUBLE_EQ(t, c.t);
    }
  }
  // A segment of length 0 contains only what is within tol of its point; (2, 0, 0) is 1 away.
  QRNSegment point = seg(X, X);
  double t = -1;
  EXPECT_FALSE(point.contains(QRNReal3D(2, 0, 0), t, tol));
  EXPECT_TRUE(point.contains(X, t, tol));
}

TEST_F(SegmentTest, SegmentWithSegment)
{
  const double tol = 0.001;
  struct Case
  {
    const char* name;
    QRNReal3D a0, a1, b0, b1;
    // Empty where nothing is to be reported. That includes touching at an end point of either
    // segment and overlapping along a line: only crossings inside both count. For skew segments
    // the gap decides: at 2 * tol there is no point, at tol / 2 the point lies halfway across, at
    // z = tol / 4.
    Points expected;
  };
  const std::vector<Case> cases = {
      {"crossing at their midpoints", O, QRNReal3D(2, 2, 0), QRNReal3D(0, 2, 0), QRNReal3D(2, 0, 0), {QRNReal3D(1, 1, 0)}},
      {"sharing an end point", O, X, X, QRNReal3D(1, 1, 0), {}},
      {"one ending on the other's interior", O, QRNReal3D(2, 0, 0), QRNReal3D(1, 1, 0), X, {}},
      {"collinear overlapping", O, QRNReal3D(2, 0, 0), X, QRNReal3D(3, 0, 0), {}},
      {"parallel", O, X, Y, QRNReal3D(1, 1, 0), {}},
      {"skew, farther apart than tol", O, QRNReal3D(2, 0, 0), QRNReal3D(1, -1, 2 * tol), QRNReal3D(1, 1, 2 * tol), {}},
      {"skew within tol: the midpoint of the closest pair", O, QRNReal3D(2, 0, 0), QRNReal3D(1, -1, tol / 2),
       QRNReal3D(1, 1, tol / 2), {QRNReal3D(1, 0, tol / 4)}},
      {"lines crossing outside both", O, X, QRNReal3D(3, -1, 0), QRNReal3D(3, 1, 0), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QRNSegment a = seg(c.a0, c.a1), b = seg(c.b0, c.b1);
    QRNReal3D* out = nullptr;
    const Points found = taken(a.intersects(&b, tol, out, computation), out);
    ASSERT_EQ(found.size(), c.expected.size());
    for (std::size_t i = 0; i < found.size(); ++i)
      expectNear(found[i], c.expected[i]);
    // Through the curve slot, in either order.
    QRNLine& other = b;
    // The earlier array has been released by taken, so the pointer is cleared before it is used
    // again.
    out = nullptr;
    EXPECT_EQ(taken(a.intersects(&other, tol, out, computation), out).size(), c.expected.size());
    // The same pair with the roles exchanged, also through the base class; the number of points
    // must not depend on the order.
    QRNLine& self = a;
    out = nullptr;
    EXPECT_EQ(taken(b.intersects(&self, tol, out, computation), out).size(), c.expected.size());
  }
  QRNSegment a = seg(O, X);
  QRNReal3D* untouched = nullptr;
  // The casts pick the overload, as a bare nullptr would fit both. A null partner gives 0 points
  // and leaves the output pointer alone.
  EXPECT_EQ(a.intersects(static_cast<QRNSegment*>(nullptr), tol, untouched, computation), 0);
  EXPECT_EQ(a.intersects(static_cast<QRNLine*>(nullptr), tol, untouched, computation), 0);
  EXPECT_EQ(untouched, nullptr);
}

TEST_F(SegmentTest, SegmentWithACurveListsEachPointOnce)
{
  const double tol = 0.001;
  QRNSegment s = seg(QRNReal3D(-2, 0, 0), QRNReal3D(2, 0, 0));
  struct Case
  {
    const char* name;
    FunctionCurve* curve;
    // The three vectors are the coefficients of 1, t and t squared. The parabola is (-1 + 2t, 0.75
    // - 4t + 4t²): y is 0 at t = 0.25 and 0.75, which gives x = -0.5 and 0.5. As with two
    // segments, touching at the segment's end or lying along it yields nothing.
    Points expected;
  };
  // Two spans: both span midpoints lead to the one crossing at t = 0.5.
  const std::vector<Case> cases = {
      {"one crossing reached from two samples",
       FunctionCurve::quadratic(&record, QRNReal3D(0.5, -1, 0), QRNReal3D(-1, 2, 0), QRNReal3D(), 2),
       {QRNReal3D(0, 0, 0)}},
      {"a parabola crossing twice",
       FunctionCurve::quadratic(&record, QRNReal3D(-1, 0.75, 0), QRNReal3D(2, -4, 0), QRNReal3D(0, 4, 0), 8),
       {QRNReal3D(-0.5, 0, 0), QRNReal3D(0.5, 0, 0)}},
      {"touching only at the segment's end",
       FunctionCurve::quadratic(&record, QRNReal3D(2, 0, 0), QRNReal3D(0, 1, 0), QRNReal3D(1, 0, 0)), {}},
      {"lying along the segment", FunctionCurve::quadratic(&record, QRNReal3D(-1, 0, 0), QRNReal3D(2, 0, 0), QRNReal3D()),
       {}},
      {"passing above", FunctionCurve::quadratic(&record, QRNReal3D(-1, 1, 0), QRNReal3D(2, 0, 0), QRNReal3D(0, 0, 1)),
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Takes over the curve allocated in the table, so it is deleted at the end of this pass.
    std::unique_ptr<FunctionCurve> curve(c.curve);
    curve->init(false);
    QRNReal3D* out = nullptr;
    Points found = taken(s.intersects(curve.get(), tol, out, computation), out);
    // The order in which the points are reported isn't tested, so they are sorted by x before
    // being compared one by one.
    std::sort(found.begin(), found.end(), [](const QRNReal3D& a, const QRNReal3D& b) { return a.x < b.x; });
    ASSERT_EQ(found.size(), c.expected.size());
    // Compared within tol, not the default 1e-12: a crossing with a general curve is held to the
    // caller's tolerance only.
    for (std::size_t i = 0; i < found.size(); ++i)
      expectNear(found[i], c.expected[i], tol);
    // The general curve hands a segment partner to the segment.
    out = nullptr;
    EXPECT_EQ(taken(curve->intersects(&s, tol, out, computation), out).size(), c.expected.size());
  }
}

TEST_F(SegmentTest, StraightLinesPlanesAndTriangles)
{
  const double tol = 0.001;
  QRNSegment s = seg(O, QRNReal3D(2, 0, 0));
  struct LineCase
  {
    const char* name;
    QRNReal3D origin, direction;
    // Signed distances from the origin along the direction, whatever its length: from (1, -3, 0)
    // along (0, 2, 0) the segment is met at 3, not 1.5, and a crossing behind the origin is
    // negative. Unlike the crossing of two segments, a hit at the end counts, even tol / 2 past
    // it.
    std::vector<double> expected;
  };
  const std::vector<LineCase> lines = {
      {"crossing the middle", QRNReal3D(1, -3, 0), QRNReal3D(0, 2, 0), {3}},
      {"crossing behind the origin", QRNReal3D(1, 3, 0), QRNReal3D(0, 1, 0), {-3}},
      {"through the end", QRNReal3D(2, 1, 0), QRNReal3D(0, -1, 0), {1}},
      {"half a tolerance past the end", QRNReal3D(2 + tol / 2, 1, 0), QRNReal3D(0, -1, 0), {1}},
      {"two tolerances past the end", QRNReal3D(2 + 2 * tol, 1, 0), QRNReal3D(0, -1, 0), {}},
      {"parallel", QRNReal3D(0, 1, 0), X, {}},
      {"skew, passing above", QRNReal3D(1, -1, 0.1), Y, {}},
      {"zero direction", QRNReal3D(1, 0, 0), O, {}},
  };
  for (const LineCase& c : lines) {
    SCOPED_TRACE(c.name);
    // Starts with a leftover entry, so the size check also shows that the list is emptied when
    // nothing is found.
    std::vector<double> found{42};
    EXPECT_EQ(s.intersectsStraightLine(c.origin, c.direction, tol, found), static_cast<int>(c.expected.size()));
    ASSERT_EQ(found.size(), c.expected.size());
    for (std::size_t i = 0; i < found.size(); ++i)
      EXPECT_NEAR(found[i], c.expected[i], 1e-12);
  }

  struct PlaneCase
  {
    const char* name;
    QRNReal3D point, normal;
    // An end on the plane is reported, but a segment in the plane is not. Being in the plane is
    // judged with tol: with the normal (tol / 4, 0, 1) the far end at x = 2 is only tol / 2 away,
    // so there is no point. The normal needn't have length 1.
    Points expected;
  };
  const std::vector<PlaneCase> planes = {
      {"crossing", QRNReal3D(0.5, 7, 7), QRNReal3D(3, 0, 0), {QRNReal3D(0.5, 0, 0)}},
      {"ending exactly on the plane", QRNReal3D(2, 0, 0), QRNReal3D(1, 1, 0), {QRNReal3D(2, 0, 0)}},
      {"starting on the plane", O, QRNReal3D(-1, 0, 0), {O}},
      {"lying in the plane", O, Z, {}},
      {"rising less than tol", O, QRNReal3D(tol / 4, 0, 1), {}},
      {"plane beyond the end", QRNReal3D(3, 0, 0), X, {}},
      {"zero normal", O, QRNReal3D(), {}},
  };
  for (const PlaneCase& c : planes) {
    SCOPED_TRACE(c.name);
    QRNReal3D* out = nullptr;
    const Points found = taken(s.intersectsPlane(c.point, c.normal, tol, out), out);
    ASSERT_EQ(found.size(), c.expected.size());
    for (std::size_t i = 0; i < found.size(); ++i)
      expectNear(found[i], c.expected[i]);
  }

  // Stands upright at x = y = 0.2 and passes z = 0 at its middle. It meets the triangle O, X, Y
  // inside, as 0.2 + 0.2 is less than 1.
  QRNSegment up = seg(QRNReal3D(0.2, 0.2, -1), QRNReal3D(0.2, 0.2, 1));
  struct TriangleCase
  {
    const char* name;
    QRNReal3D a, b, c;
    // Edges and corners count as hits. A triangle whose corners lie on one line has no area and is
    // never hit.
    bool expected;
  };
  const std::vector<TriangleCase> triangles = {
      {"through the interior", O, X, Y, true},
      {"through an edge", QRNReal3D(0.2, 0, 0), QRNReal3D(0.2, 1, 0), QRNReal3D(-1, 0, 0), true},
      {"through a corner", QRNReal3D(0.2, 0.2, 0), X, Y, true},
      {"beside the triangle", QRNReal3D(1, 1, 0), QRNReal3D(2, 1, 0), QRNReal3D(1, 2, 0), false},
      {"plane beyond the segment", QRNReal3D(0, 0, 2), QRNReal3D(1, 0, 2), QRNReal3D(0, 1, 2), false},
      {"parallel to the segment", QRNReal3D(0, 0, -1), QRNReal3D(1, 0, -1), QRNReal3D(0, 0, 1), false},
      {"degenerate triangle", O, X, QRNReal3D(2, 0, 0), false},
  };
  for (const TriangleCase& c : triangles)
    EXPECT_EQ(up.intersectsTriangle(c.a, c.b, c.c), c.expected) << c.name;
}

TEST_F(SegmentTest, RaysCrossingTheSegment)
{
  const double tol = 0.001;
  QRNSegment s = seg(O, QRNReal3D(2, 0, 0));
  struct Case
  {
    const char* name;
    QRNReal3D p, direction;
    // 0 for no crossing, 1 for a crossing inside the segment, 2 for one at an end. Along the
    // segment's own line the side matters: from (-1, 0, 0) towards it the answer is 2, from (3, 0,
    // 0) back towards it 0.
    int expected;
  };
  const std::vector<Case> cases = {
      {"towards the interior", QRNReal3D(1, 1, 0), QRNReal3D(0, -1, 0), 1},
      {"slanted towards the interior", QRNReal3D(0, 1, 0), QRNReal3D(1, -1, 0), 1},
      {"towards the end", QRNReal3D(2, 1, 0), QRNReal3D(0, -3, 0), 2},
      {"away from the line", QRNReal3D(1, 1, 0), QRNReal3D(0, 1, 0), 0},
      {"past the end", QRNReal3D(3, 1, 0), QRNReal3D(0, -1, 0), 0},
      {"passing out of the plane", QRNReal3D(1, 1, 0), QRNReal3D(0, -1, 0.1), 0},
      {"from the line before start, along it", QRNReal3D(-1, 0, 0), X, 2},
      {"from the line before start, away", QRNReal3D(-1, 0, 0), QRNReal3D(-1, 0, 0), 0},
      {"from the line beyond the end, back along it", QRNReal3D(3, 0, 0), QRNReal3D(-1, 0, 0), 0},
      {"zero direction", QRNReal3D(1, 1, 0), O, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(s.isCrossedBy(c.p, c.direction, tol), c.expected) << c.name;
  // A segment of length 0 isn't crossed even by a ray aimed straight at its point.
  QRNSegment point = seg(X, X);
  EXPECT_EQ(point.isCrossedBy(QRNReal3D(1, 1, 0), QRNReal3D(0, -1, 0), tol), 0);
}

TEST_F(SegmentTest, ComparisonsAndSuperposition)
{
  const double tol = 0.001;
  QRNSegment ab = seg(O, QRNReal3D(2, 0, 0));
  struct Case
  {
    const char* name;
    QRNReal3D b0, b1;
    // 0 for different, 1 for the same ends in the same order, 2 for the ends exchanged. It uses
    // the caller's tol, while operator== has a far tighter limit of its own: an offset of 5e-9 is
    // still equal, one of 0.0005 is not.
    int equals;
    bool same;  // operator==
  };
  const std::vector<Case> cases = {
      {"identical", O, QRNReal3D(2, 0, 0), 1, true},
      {"reversed", QRNReal3D(2, 0, 0), O, 2, true},
      {"ends within tol", QRNReal3D(0, tol / 2, 0), QRNReal3D(2, 0, tol / 2), 1, false},
      {"ends within 1e-8", QRNReal3D(0, 5e-9, 0), QRNReal3D(2, 0, 0), 1, true},
      {"one end apart", O, QRNReal3D(2, 1, 0), 0, false},
      {"sharing only the start", O, QRNReal3D(-2, 0, 0), 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QRNSegment other = seg(c.b0, c.b1);
    EXPECT_EQ(ab.equals(other, tol), c.equals);
    // Through the base class the other overload is chosen; it must give the same answer for a
    // segment.
    QRNLine& asLine = other;
    EXPECT_EQ(ab.equals(asLine, tol), c.equals);
    EXPECT_EQ(ab == other, c.same);
    EXPECT_EQ(ab != other, !c.same);
  }
  // A general curve of the same shape answers through its own rule.
  std::unique_ptr<FunctionCurve> line(FunctionCurve::quadratic(&record, QRNReal3D(2, 0, 0), QRNReal3D(-2, 0, 0), O));
  // The curve runs from (2, 0, 0) to O, against ab, hence 2.
  EXPECT_EQ(ab.equals(*line, tol), 2);
  EXPECT_TRUE(ab == static_cast<QRNLine&>(*line));

  struct SuperCase
  {
    const char* name;
    QRNReal3D b0, b1;
    bool superposed;
    // The shared stretch; its order doesn't always follow the other segment. When just one of the
    // other's ends lies inside ab, that end comes first: for -1 to 1 over 0 to 2 the result runs
    // from 1 to 0. When both lie inside, the other's own order is kept.
    QRNReal3D from, to;
  };
  const std::vector<SuperCase> supers = {
      {"overlapping partly", QRNReal3D(1, 0, 0), QRNReal3D(3, 0, 0), true, QRNReal3D(1, 0, 0), QRNReal3D(2, 0, 0)},
      {"inside, reversed", QRNReal3D(1.5, 0, 0), QRNReal3D(0.5, 0, 0), true, QRNReal3D(1.5, 0, 0),
       QRNReal3D(0.5, 0, 0)},
      {"containing this one", QRNReal3D(-1, 0, 0), QRNReal3D(3, 0, 0), true, O, QRNReal3D(2, 0, 0)},
      {"overlapping before the start", QRNReal3D(-1, 0, 0), QRNReal3D(1, 0, 0), true, QRNReal3D(1, 0, 0), O},
      {"meeting at an angle at the end", QRNReal3D(2, 0, 0), QRNReal3D(3, 1, 0), false, {}, {}},
      {"parallel, offset", QRNReal3D(0, 0.1, 0), QRNReal3D(2, 0.1, 0), false, {}, {}},
      {"crossing", QRNReal3D(1, -1, 0), QRNReal3D(1, 1, 0), false, {}, {}},
  };
  for (const SuperCase& c : supers) {
    SCOPED_TRACE(c.name);
    QRNSegment other = seg(c.b0, c.b1);
    // Values no case expects, so a refusal can be seen to leave the output as it was.
    QRNReal3D from(9, 9, 9), to(9, 9, 9);
    EXPECT_EQ(ab.isSuperposedTo(other, tol, from, to), c.superposed);
    if (c.superposed) {
      EXPECT_EQ(from, c.from);
      EXPECT_EQ(to, c.to);
      QRNReal3D* out = nullptr;
      // An overlap has no single crossing point, so intersects reports none; isSuperposedTo is the
      // call that finds it.
      EXPECT_EQ(ab.intersects(static_cast<QRNLine*>(&other), tol, out, computation), 0);
    } else {
      EXPECT_EQ(from, QRNReal3D(9, 9, 9));
    }
  }
}

TEST_F(SegmentTest, SplitsStretchesAndProjections)
{
  // The length below which a checked split or a stretch is refused.
  record.tolerance = 0.001;
  QRNSegment s = seg(O, QRNReal3D(4, 0, 0));
  struct SplitCase
  {
    const char* name;
    double t;
    // With the check on, a piece shorter than the record's tolerance refuses the split: t = 1e-5
    // on length 4 leaves 0.00004, under 0.001. With it off the same split goes through. A
    // parameter at an end, or within 1e-8 of one, gives no split in the checked cases.
    bool check;
    bool split;
  };
  const std::vector<SplitCase> splits = {
      {"middle", 0.5, true, true},       {"start", 0, true, false},
      {"end", 1, true, false},           {"within 1e-8 of the end", 1 - 5e-9, true, false},
      {"short piece checked", 1e-5, true, false}, {"short piece unchecked", 1e-5, false, true},
  };
  for (const SplitCase& c : splits) {
    SCOPED_TRACE(c.name);
    QRNLine* first = nullptr;
    QRNLine* second = nullptr;
    EXPECT_EQ(s.splitCurve(c.t, first, second, c.check), c.split);
    if (!c.split) {
      EXPECT_EQ(first, nullptr);
      EXPECT_EQ(second, nullptr);
      continue;
    }
    ASSERT_NE(first, nullptr);
    // Both pieces must meet exactly at the split point, without a gap from rounding.
    EXPECT_EQ(first->evaluateAt(1), s.evaluateAt(c.t));
    EXPECT_EQ(second->evaluateAt(0), s.evaluateAt(c.t));
    EXPECT_EQ(second->evaluateAt(1), QRNReal3D(4, 0, 0));
    // The pieces belong to the caller.
    delete first;
    delete second;
  }

  struct ListCase
  {
    const char* name;
    std::vector<double> parameters;
    bool split;
    // Two points for each piece. The parameters are used in the order given, not sorted: {0.5,
    // 0.25} on length 4 gives 0 to 2, back from 2 to 1, then 1 to 4. Parameters at the ends are
    // skipped, and a repeated one makes a piece of length 0, which is dropped.
    Points ends;  // the pieces' ends in order
  };
  const std::vector<ListCase> lists = {
      {"given order kept", {0.5, 0.25}, true, {O, QRNReal3D(2, 0, 0), QRNReal3D(2, 0, 0), X, X, QRNReal3D(4, 0, 0)}},
      {"ends skipped", {0, 0.5, 1}, true, {O, QRNReal3D(2, 0, 0), QRNReal3D(2, 0, 0), QRNReal3D(4, 0, 0)}},
      {"nothing left", {0, 1}, false, {}},
      {"a short piece dropped", {0.5, 0.5}, true, {O, QRNReal3D(2, 0, 0), QRNReal3D(2, 0, 0), QRNReal3D(4, 0, 0)}},
  };
  for (const ListCase& c : lists) {
    SCOPED_TRACE(c.name);
    // New pieces are added behind what the list already holds. This entry lives on the stack, so
    // the deleting loop below starts at 1.
    QRNSegment keep = seg(QRNReal3D(9, 9, 9), QRNReal3D(10, 9, 9));
    std::vector<QRNLine*> pieces{&keep};
    EXPECT_EQ(s.splitCurve(c.parameters, pieces), c.split);
    ASSERT_EQ(pieces.size(), 1 + c.ends.size() / 2);
    EXPECT_EQ(pieces[0], &keep);
    for (std::size_t i = 1; i < pieces.size(); ++i) {
      EXPECT_EQ(pieces[i]->evaluateAt(0), c.ends[2 * (i - 1)]);
      EXPECT_EQ(pieces[i]->evaluateAt(1), c.ends[2 * (i - 1) + 1]);
      delete pieces[i];
    }
  }

  // The flag picks the end that moves: true the start, false the end. The result is a new curve
  // owned by the caller, and s stays as it was, since the second stretch still starts at O.
  std::unique_ptr<QRNLine> stretched(s.stretchTo(QRNReal3D(-1, 0, 0), true));
  ASSERT_NE(stretched, nullptr);
  EXPECT_EQ(stretched->evaluateAt(0), QRNReal3D(-1, 0, 0));
  EXPECT_EQ(stretched->evaluateAt(1), QRNReal3D(4, 0, 0));
  stretched.reset(s.stretchTo(QRNReal3D(5, 1, 0), false));
  ASSERT_NE(stretched, nullptr);
  EXPECT_EQ(stretched->evaluateAt(0), O);
  EXPECT_EQ(stretched->evaluateAt(1), QRNReal3D(5, 1, 0));
  EXPECT_EQ(s.stretchTo(QRNReal3D(4, 0, 0), true), nullptr);  // shorter than the tolerance

  QRNSegment tilted = seg(QRNReal3D(0, 0, 1), QRNReal3D(1, 0, 3));
  // Changes the segment itself: the heights 1 and 3 both become 2, while x and y stay.
  EXPECT_TRUE(tilted.projectOnPlane(QRNReal3D(0, 0, 2), Z));
  EXPECT_EQ(tilted.getStart(), QRNReal3D(0, 0, 2));
  EXPECT_EQ(tilted.getEnd(), QRNReal3D(1, 0, 2));
  QRNSegment vertical = seg(QRNReal3D(0, 0, 1), QRNReal3D(0, 0, 3));
  EXPECT_FALSE(vertical.projectOnPlane(O, Z));  // collapses to a point

  EXPECT_TRUE(s.liesOnPlaneOrthogonalTo(Y, 0.001));
  // Over the length of 4 this normal lets the segment drift by about 0.004, more than the
  // tolerance; the one on the next line by about 0.001, which is still accepted.
  EXPECT_FALSE(s.liesOnPlaneOrthogonalTo(QRNReal3D(0.001, 1, 0), 0.001));
  EXPECT_TRUE(s.liesOnPlaneOrthogonalTo(QRNReal3D(0.00025, 1, 0), 0.001));
}

TEST_F(SegmentTest, InitTransformsAndCopies)
{
  record.tolerance = 0.01;
  const double big = std::numeric_limits<double>::max();
  struct InitCase
  {
    const char* name;
    QRNReal3D a, b;
    // Result of init(true), which goes by the diagonal of the box, not by its single extents. With
    // a tolerance of 0.01, extents of 0.0072 twice give about 0.0102 and pass; 0.005 three times
    // gives about 0.0087 and fails.
    bool checked;
  };
  const std::vector<InitCase> inits = {
      {"long", O, X, true},
      {"one extent at tol", O, QRNReal3D(0.01, 0, 0), true},
      {"diagonal over tol, each extent under it", O, QRNReal3D(0.0072, 0.0072, 0), true},
      {"diagonal under tol", O, QRNReal3D(0.005, 0.005, 0.005), false},
      {"a point", X, X, false},
  };
  for (const InitCase& c : inits) {
    SCOPED_TRACE(c.name);
    QRNSegment s(&record, c.a, c.b);
    EXPECT_EQ(s.getBoundingBox().min, QRNReal3D(big, big, big));  // constructors don't init
    EXPECT_EQ(s.init(true), c.checked);
    // With the check off, even a single point is accepted.
    EXPECT_TRUE(s.init(false));
  }

  QRNSegment s = seg(QRNReal3D(3, -1, 2), QRNReal3D(1, 4, 0));
  EXPECT_EQ(s.getBoundingBox().min, QRNReal3D(1, -1, 0));
  EXPECT_EQ(s.getBoundingBox().max, QRNReal3D(3, 4, 2));
  double* xy = nullptr;
  // The result counts points, each an x, y pair, so 2 means four doubles. The caller releases the
  // array.
  ASSERT_EQ(s.computeXYShadow(xy), 2);
  EXPECT_EQ(std::vector<double>(xy, xy + 4), (std::vector<double>{3, -1, 1, 4}));
  delete[] xy;
  const QRNOrientedBox box = s.getOrientedBox();
  // The first axis runs along the segment: the ends differ by (-2, 5, -2), so the half length is
  // the root of 33 over 2. The axis may point either way, which is why the dot product below is
  // taken without its sign.
  EXPECT_NEAR(box.halfExtents.x, std::sqrt(4.0 + 25 + 4) / 2, 1e-12);
  EXPECT_NEAR(box.halfExtents.y, 0, 1e-12);
  EXPECT_NEAR(std::fabs(box.axes.column(0).dot((s.getEnd() - s.getStart()).versor())), 1, 1e-12);
  std::unique_ptr<QRNNUBSCurve> spline(s.toNURBS());
  ASSERT_NE(spline, nullptr);
  // A straight spline of degree 1: the two ends are its control points, and each end knot appears
  // twice.
  EXPECT_EQ(spline->getControlPoints(), (Points{s.getStart(), s.getEnd()}));
  EXPECT_EQ(spline->getKnots(), (std::vector<double>{0, 0, 1, 1}));

  std::unique_ptr<QRNLine> reversed(s.inverse());
  EXPECT_EQ(reversed->getType(), QRNGeometricalObject::SEGMENT);
  EXPECT_EQ(reversed->evaluateAt(0), s.getEnd());
  EXPECT_EQ(reversed->getBoundingBox().min.x, big);  // not yet initialised

  // X -> 2 M (X - P) + P + T with M a quarter turn about z.
  const QRNMatrix3D quarter(0, -1, 0, 1, 0, 0, 0, 0, 1);
  const QRNReal3D t(10, 0, 0), p(1, 1, 0);
  std::unique_ptr<QRNLine> moved(s.copy(t, quarter, p, 2.0));
  // The order matters: take off the pivot, turn, scale, put the pivot back, then shift. The start
  // (3, -1, 2) becomes (2, -2, 2), then (2, 2, 2), (4, 4, 4), (5, 5, 4) and finally (15, 5, 4).
  const auto expected = [&](const QRNReal3D& x) { return quarter * (x - p) * 2.0 + p + t; };
  expectNear(moved->evaluateAt(0), expected(s.getStart()));
  expectNear(moved->evaluateAt(1), expected(s.getEnd()));
  // Unlike the result of inverse, this copy has its box filled. The minimum is taken per
  // coordinate, as neither end need be lower in all three.
  expectNear(moved->getBoundingBox().min, QRNReal3D(std::min(expected(s.getStart()).x, expected(s.getEnd()).x),
                                                    std::min(expected(s.getStart()).y, expected(s.getEnd()).y),
                                                    std::min(expected(s.getStart()).z, expected(s.getEnd()).z)));
  EXPECT_EQ(s.getStart(), QRNReal3D(3, -1, 2));  // the source stays

  QRNSegment assigned(&record);
  // Gives the target a tag of its own, which must not survive the assignment below.
  assigned.setLongTag(3);
  s.getLength();
  assigned = s;
  EXPECT_EQ(assigned.getStart(), s.getStart());
  EXPECT_EQ(assigned.getEnd(), s.getEnd());
  EXPECT_EQ(assigned.getLongTag(), 0);
  EXPECT_EQ(assigned.getBoundingBox().max, s.getBoundingBox().max);
  std::unique_ptr<QRNSegment> copied(s.copy());
  EXPECT_EQ(copied->getEnd(), s.getEnd());
  EXPECT_EQ(copied->getLength(), s.getLength());

  QRNSegment m = seg(X, Y);
  // These three change the segment in place, the turn and the scaling about the origin. X goes to
  // (1, 0, 1), (0, 1, 1) and (0, 3, 3); Y goes to (0, 1, 1), (-1, 0, 1) and (-3, 0, 3).
  EXPECT_EQ(m.move(Z), 0);
  EXPECT_EQ(m.rotate(quarter), 0);
  EXPECT_EQ(m.scale(3), 0);
  EXPECT_EQ(m.getStart(), QRNReal3D(0, 3, 3));
  EXPECT_EQ(m.getEnd(), QRNReal3D(-3, 0, 3));
}

// Keeps the kind of each call and the object passed with it, in order, so a test can check who was
// drawn and not just how often.
struct RecordingPainter : QRNPainter
{
  std::vector<std::pair<char, QRNPaintSetting*>> calls;
  void draw(QRNPaintSetting* o) override { calls.emplace_back('d', o); }
  void basicDraw(QRNPaintSetting* o) override { calls.emplace_back('b', o); }
};

// Restores both painters whatever happens in the test.
struct PainterScope
{
  // The hooks are static and outlive the test; left set, they would point to painters that no
  // longer exist.
  ~PainterScope()
  {
    QRNLine::painter = nullptr;
    QRNSegment::painter = nullptr;
  }
};

TEST_F(SegmentTest, EachClassDrawsThroughItsOwnPainterOnly)
{
  const PainterScope scope;
  QRNSegment s = seg(O, X);
  std::unique_ptr<FunctionCurve> curve(FunctionCurve::arc(&record, O, 1, 1));
  // Drawing through the base class shows that the hook is chosen by the object's real class.
  QRNGeometricalObject& asBase = s;
  RecordingPainter lines, segments;

  struct Case
  {
    const char* name;
    QRNPainter* line;
    QRNPainter* segment;
    // Each object gets one draw and one basicDraw per case, so a painter that is reached has 2
    // calls.
    std::size_t lineCalls, segmentCalls;
  };
  const std::vector<Case> cases = {
      {"no painter", nullptr, nullptr, 0, 0},
      {"the segment painter alone", nullptr, &segments, 0, 2},
      {"the curve painter alone", &lines, nullptr, 2, 0},  // the general curve only
      {"both", &lines, &segments, 2, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The two painters are shared by all cases, so the calls of the previous case must go first.
    lines.calls.clear();
    segments.calls.clear();
    QRNLine::painter = c.line;
    QRNSegment::painter = c.segment;
    asBase.draw();
    asBase.basicDraw();
    curve->draw();
    curve->basicDraw();
    EXPECT_EQ(lines.calls.size(), c.lineCalls);
    EXPECT_EQ(segments.calls.size(), c.segmentCalls);
    if (c.segmentCalls) {
      // The cast turns the segment's address into the base pointer type the painter records, so
      // that the two can be compared.
      EXPECT_EQ(segments.calls[0], std::make_pair('d', static_cast<QRNPaintSetting*>(&s)));
      EXPECT_EQ(segments.calls[1], std::make_pair('b', static_cast<QRNPaintSetting*>(&s)));
    }
    if (c.lineCalls) {
      EXPECT_EQ(lines.calls[0], std::make_pair('d', static_cast<QRNPaintSetting*>(curve.get())));
      EXPECT_EQ(lines.calls[1], std::make_pair('b', static_cast<QRNPaintSetting*>(curve.get())));
    }
  }
}

TEST_F(SegmentTest, BasesAnswerAlikeAndTheHtmlIsFixed)
{
  auto* s = new QRNSegment(&record, QRNReal3D(1, 2, 3), QRNReal3D(1.0 / 3, -4, 5e-7));
  QRN::CompGeom::Utility::Object* object = s;
  QRNObject* base = s;
  QRNGeometricalObject* geometry = s;
  QRNLine* line = s;
  // The tag is set through one base and the attribute through another, then both are read through
  // all four. Any base holding state of its own would answer differently.
  object->setLongTag(-5);
  line->getAttributes().setAttribute("layer", 4);
  for (QRN::CompGeom::Utility::Object* o :
       {object, static_cast<QRN::CompGeom::Utility::Object*>(base), static_cast<QRN::CompGeom::Utility::Object*>(geometry),
        static_cast<QRN::CompGeom::Utility::Object*>(line)}) {
    EXPECT_EQ(o->getType(), 100000001);
    EXPECT_EQ(o->getLongTag(), -5);
    // Reset on each pass, so a value left from the previous pointer can't stand in for a lookup
    // that writes nothing.
    int layer = 0;
    EXPECT_TRUE(o->getAttributes().getAttribute("layer", layer));
    EXPECT_EQ(layer, 4);
  }
  std::ostringstream out;
  // The stream's 15 digits must not show in the result: one third is still written as 0.333333, so
  // the HTML doesn't depend on the caller's stream settings.
  out.precision(15);
  base->getHTMLInfo(out);
  EXPECT_EQ(out.str(), "<h3>SEGMENT</h3><b>Start: </b>1 2 3<br /><b>End: </b>0.333333 -4 5e-07<br />");
  // Deletes the segment through a base pointer, which relies on that base having a virtual
  // destructor.
  delete object;
}

}  // namespace
