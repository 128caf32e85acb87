// The abstract curve's own algorithms on curves of the general type: the
// length cache, curvature, comparison with the closed-curve rule,
// superposition, the gap, the smoothing points and the three intersections.
#include <SurfKit/QRNLine.h>
#include <SurfKit/QRNSegment.h>
#include <SurfKit/QRNSkinParameters.h>

#include <Basics/QRNComputation.h>

#include "FunctionCurve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using Points = std::vector<QRNReal3D>;
using Curve = std::unique_ptr<QRNLine>;

// O doubles as the zero vector: a vanishing coefficient in quadratic, or a direction without
// length.
const QRNReal3D O(0, 0, 0), X(1, 0, 0), Y(0, 1, 0), Z(0, 0, 1);

// Copies count points out of an array the intersection calls allocate, then frees it; with a count
// of zero or less the pointer is left alone and the list is empty. array is a reference, so
// passing the call and its output pointer as arguments of one taken() works: the pointer is read
// only after the call has filled it.
Points taken(int count, QRNReal3D*& array)
{
  Points out(array, array + std::max(count, 0));
  if (count > 0)
    delete[] array;
  return out;
}

// Curves receive the address of record. As a fixture member it outlives the curves that are local
// to a test body.
struct LineTest : ::testing::Test
{
  QRNSkinParameters record;
  QRNComputation computation;
  // The arc starts at the angle from and sweeps phi radians about c: arc(X, 1, M_PI, M_PI) runs
  // from (0, 0, 0) to (2, 0, 0).
  Curve arc(const QRNReal3D& c, double r, double phi, double from = 0)
  {
    Curve curve(FunctionCurve::arc(&record, c, r, phi, from));
    curve->init(false);
    return curve;
  }
  Curve quadratic(const QRNReal3D& a, const QRNReal3D& b, const QRNReal3D& c, int steps = 10)
  {
    Curve curve(FunctionCurve::quadratic(&record, a, b, c, steps));
    curve->init(false);
    return curve;
  }
  // With a as the start, b - a as the linear coefficient and no quadratic one, C(t) = a + t (b -
  // a), so t is proportional to the distance from a.
  Curve straight(const QRNReal3D& a, const QRNReal3D& b) { return quadratic(a, b - a, O); }
};

TEST_F(LineTest, LengthIsComputedOnceAndZeroStays)
{
  // The owner sees the curve only as a QRNLine, so the raw pointer is kept to read the counter
  // lengthComputations.
  auto* curve = FunctionCurve::arc(&record, O, 2, M_PI);
  Curve owner(curve);
  EXPECT_NEAR(curve->getLength(), 2 * M_PI, 1e-5);
  curve->getLength();
  EXPECT_EQ(curve->lengthComputations, 1);
  curve->init(false);  // a change of geometry resets the cache
  curve->getLength();
  EXPECT_EQ(curve->lengthComputations, 2);

  // A curve that stays at the point X. Its length 0 has to count as a cached value: if 0 meant
  // "not yet computed", the second getLength would raise the counter to 2.
  auto* still = FunctionCurve::quadratic(&record, X, O, O);
  Curve stillOwner(still);
  EXPECT_EQ(still->getLength(), 0.0);
  EXPECT_EQ(still->getLength(), 0.0);
  EXPECT_EQ(still->lengthComputations, 1);
  EXPECT_FALSE(still->init(true));
}

TEST_F(LineTest, CurvatureIsTheReciprocalRadius)
{
  struct Case
  {
    double r, phi;
  };
  // The curvature depends on neither the sweep nor t: radius 0.5 gives 2 everywhere on the full
  // turn, radius 10 gives 0.1 even on a short arc.
  for (const Case& c : std::vector<Case>{{1, 1}, {2, M_PI}, {0.5, 2 * M_PI}, {10, 0.1}}) {
    Curve circle = arc(QRNReal3D(3, -1, 2), c.r, c.phi);
    for (const double t : {0.0, 0.3, 1.0})
      EXPECT_NEAR(circle->curvatureAt(t), 1 / c.r, 1e-12) << "r " << c.r << " phi " << c.phi << " t " << t;
  }
  // The linear coefficient is zero, so C'(0) vanishes and the usual quotient by |C'| cubed has no
  // value; the answer is 0 instead.
  EXPECT_EQ(quadratic(X, O, Y)->curvatureAt(0), 0.0);  // |C'| < 1e-8 there
  QRNSegment s(&record, O, X);
  EXPECT_EQ(s.curvatureAt(0.5), 0.0);
}

// equals answers 0 for different curves, 1 for the same curve run the same way and 2 for the same
// curve run backwards.
TEST_F(LineTest, EqualsWithTheClosedCurveRule)
{
  const double tol = 0.001;
  Curve bow = arc(O, 1, M_PI / 2);
  Curve loop = arc(O, 1, 2 * M_PI);
  struct Case
  {
    const char* name;
    QRNLine* a;
    Curve b;
    int expected;
  };
  // Filled with push_back because a Case owns a unique_ptr and can only be moved; an initializer
  // list would have to copy it. The pointer a does not own its curve, so bow and loop must outlive
  // the table.
  std::vector<Case> cases;
  cases.push_back({"copy", bow.get(), Curve(bow->copy()), 1});
  cases.push_back({"inverse", bow.get(), Curve(bow->inverse()), 2});
  // The same ends, bulging the other way.
  cases.push_back({"same ends, other bulge", bow.get(), quadratic(X, QRNReal3D(-1, 1, 0), O), 0});
  cases.push_back({"the chord", bow.get(), straight(X, Y), 0});
  cases.push_back({"other ends", bow.get(), arc(O, 1, M_PI / 3), 0});
  // On a closed curve both ends are one point, so comparing ends cannot tell the orientation; 1
  // and 2 must still come out right.
  cases.push_back({"closed, same orientation", loop.get(), Curve(loop->copy()), 1});
  cases.push_back({"closed, opposite orientation", loop.get(), Curve(loop->inverse()), 2});
  // This circle starts at (0, 0, 0) and touches the loop only at (1, 0, 0), where the loop starts
  // and ends. A common point is not enough.
  cases.push_back({"closed, other radius", loop.get(), arc(QRNReal3D(0.5, 0, 0), 0.5, 2 * M_PI, M_PI) , 0});
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The results of copy() and inverse() did not pass through the fixture's helpers, so they are
    // initialised here; for the others it is a repeat.
    c.b->init(false);
    EXPECT_EQ(c.a->equals(*c.b, tol), c.expected);
    // The operator ignores orientation: both 1 and 2 count as equal.
    EXPECT_EQ(*c.a == *c.b, c.expected != 0);
  }
}

TEST_F(LineTest, Superposition)
{
  const double tol = 0.001;
  Curve ab = straight(O, QRNReal3D(2, 0, 0));
  struct Case
  {
    const char* name;
    Curve other;
    bool superposed;
    QRNReal3D from, to;
  };
  std::vector<Case> cases;
  cases.push_back({"overlapping partly", straight(X, QRNReal3D(3, 0, 0)), true, X, QRNReal3D(2, 0, 0)});
  // The common stretch is reported in the direction of ab, so reversing the other curve leaves
  // from and to unchanged.
  cases.push_back({"overlapping partly, reversed", straight(QRNReal3D(3, 0, 0), X), true, X, QRNReal3D(2, 0, 0)});
  cases.push_back({"inside", straight(QRNReal3D(0.5, 0, 0), QRNReal3D(1.5, 0, 0)), true, QRNReal3D(0.5, 0, 0),
                   QRNReal3D(1.5, 0, 0)});
  cases.push_back({"meeting at an angle at one end", straight(QRNReal3D(2, 0, 0), QRNReal3D(3, 1, 0)), false, {}, {}});
  cases.push_back({"crossing", straight(QRNReal3D(1, -1, 0), QRNReal3D(1, 1, 0)), false, {}, {}});
  // Ends on the line, but arriving across it.
  cases.push_back({"an arc from end to end", arc(X, 1, M_PI, M_PI), false, {}, {}});
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Values no case can produce, to show that a refusal leaves from as it was.
    QRNReal3D from(9, 9, 9), to(9, 9, 9);
    EXPECT_EQ(ab->isSuperposedTo(*c.other, tol, from, to), c.superposed);
    if (c.superposed) {
      EXPECT_LE((from - c.from).norm(), 1e-9);
      EXPECT_LE((to - c.to).norm(), 1e-9);
      QRNReal3D* out = nullptr;
      // Curves that share a stretch have no isolated intersection points, so the count is 0 and
      // there is no array to free.
      EXPECT_EQ(ab->intersects(c.other.get(), tol, out, computation), 0);
    } else {
      EXPECT_EQ(from, QRNReal3D(9, 9, 9));
    }
  }
}

TEST_F(LineTest, GapsBetweenCurves)
{
  Curve bow = arc(O, 1, M_PI);
  Curve same(bow->copy());
  EXPECT_EQ(QRNLine::computeGap(*bow, *same), 0.0);
  for (const double d : {0.0, 0.001, 0.5, 3.0}) {
    QRNSegment a(&record, O, QRNReal3D(2, 0, 0)), b(&record, QRNReal3D(0, 0, d), QRNReal3D(2, 0, d));
    EXPECT_DOUBLE_EQ(QRNLine::computeGap(a, b), d);
  }
  // The larger of the two directions: the short segment is near the long one, not the reverse.
  QRNSegment longer(&record, O, QRNReal3D(4, 0, 0)), shorter(&record, QRNReal3D(0, 1, 0), QRNReal3D(1, 1, 0));
  // The end (4, 0, 0) of the long segment is farthest from the short one, whose nearest point is
  // (1, 1, 0): sqrt(3 * 3 + 1 * 1). Measured from the short segment alone the gap would be 1. The
  // order of the arguments must not matter.
  EXPECT_DOUBLE_EQ(QRNLine::computeGap(shorter, longer), std::sqrt(9.0 + 1));
  EXPECT_DOUBLE_EQ(QRNLine::computeGap(longer, shorter), std::sqrt(9.0 + 1));
}

TEST_F(LineTest, SmoothingPoints)
{
  Curve line = straight(O, QRNReal3D(4, 0, 0));
  const Points points = {QRNReal3D(1, 1, 0), QRNReal3D(3, 1, 0), QRNReal3D(2, -5, 0)};
  QRNReal3D result(9, 9, 9);
  double t = -1;
  struct Case
  {
    const char* name;
    std::vector<double> weights;
    bool ok;
    QRNReal3D point;
  };
  // Weights 1, 1, 2 give x = (1 + 3 + 4) / 4 = 2 and y = (1 + 1 - 10) / 4 = -2. Refused input
  // leaves result at its preset (9, 9, 9), which is why the loop sets it again on each pass.
  const std::vector<Case> cases = {
      {"weighted", {1, 1, 2}, true, QRNReal3D(2, -2, 0)},
      {"extra weights ignored", {1, 1, 0, 7}, true, QRNReal3D(2, 1, 0)},
      {"fewer weights than points", {1, 1}, false, QRNReal3D(9, 9, 9)},
      {"weights summing to zero", {1, 1, -2}, false, QRNReal3D(9, 9, 9)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    result = QRNReal3D(9, 9, 9);
    EXPECT_EQ(line->ponderatePoint(points, c.weights, result, t, 0, false), c.ok);
    EXPECT_LE((result - c.point).norm(), 1e-12);
  }
  EXPECT_FALSE(line->ponderatePoint({}, {}, result, t, 0, false));
  // With the last argument true the mean (2, -2, 0) is projected onto the line: (2, 0, 0), halfway
  // along, hence t = 0.5.
  ASSERT_TRUE(line->ponderatePoint(points, {1, 1, 2}, result, t, 0, true));
  EXPECT_NEAR(t, 0.5, 1e-9);
  EXPECT_LE((result - QRNReal3D(2, 0, 0)).norm(), 1e-9);

  t = -1;
  ASSERT_TRUE(line->equidistantPoint(points, result, t, 0, false));
  // The unweighted mean: y = (1 + 1 - 5) / 3 = -1.
  EXPECT_LE((result - QRNReal3D(2, -1, 0)).norm(), 1e-12);
  EXPECT_EQ(t, -1);  // written only when projecting
  ASSERT_TRUE(line->equidistantPoint(points, result, t, 0, true));
  EXPECT_LE((result - QRNReal3D(2, 0, 0)).norm(), 1e-9);
  EXPECT_FALSE(line->equidistantPoint({}, result, t, 0, true));

  Points out = {Z};
  // Distance 0 moves nothing, and the results are appended: the Z already in out stays in front.
  ASSERT_TRUE(line->hopePoint(points, QRNReal3D(2, 1, 0), 0, out, false));
  EXPECT_EQ(out, (Points{Z, points[0], points[1], points[2]}));
  out.clear();
  // The direction from (0, 2) to (3, 6) is (3, 4) / 5, so one unit along it leads to (0.6, 2.8).
  ASSERT_TRUE(line->hopePoint({QRNReal3D(0, 2, 0), QRNReal3D(3, 6, 0)}, QRNReal3D(3, 6, 0), 1, out, false));
  EXPECT_LE((out[0] - QRNReal3D(0.6, 2.8, 0)).norm(), 1e-12);
  EXPECT_EQ(out[1], QRNReal3D(3, 6, 0));  // no direction towards itself
  // An empty input succeeds here, while ponderatePoint and equidistantPoint refuse it.
  EXPECT_TRUE(line->hopePoint({}, O, 1, out, true));

  const Points two = line->suppressedMinSample(0.001, 1, nullptr, nullptr);
  EXPECT_EQ(two, (Points{O, QRNReal3D(4, 0, 0)}));
}

// The sampling behind suppressedMinSample, with surfaces given by their normals.
struct SurfaceSampled : FunctionCurve
{
  explicit SurfaceSampled(const FunctionCurve& c) : FunctionCurve(c) {}
  using QRNLine::sampleAlongSurfaces;
};

TEST_F(LineTest, SamplingAlongTwoSurfacesFollowsTheirBending)
{
  const double tol = 0.001;
  // A constant normal stands for a plane, the radial one below for a cylinder about the z axis.
  // Only a turning normal asks for extra points, so between two planes even a half circle keeps
  // just its two ends.
  const auto flat = [](const QRNReal3D&) { return QRNReal3D(0, 0, 1); };
  const auto radial = [](const QRNReal3D& p) { return QRNReal3D(p.x, p.y, 0).versor(); };
  struct Case
  {
    const char* name;
    FunctionCurve* curve;
    double maxStep;
    bool bent;  // the cylinder bends across the curve
    // Bounds on the number of points, not chords. A length of 4 in steps of at most 1 gives 4
    // chords and 5 points; the half circle of length 6.28 in chords of at most 0.05 needs at least
    // 126 chords. A maxStep of 1e300 sets no practical limit.
    std::size_t fewest, most;
  };
  // A half circle of radius 2 on a cylinder: breakpoints every sqrt(8 tol) / sqrt(r) radians,
  // about pi sqrt(2) / sqrt(0.008) = 50 chords, each within about tol of the circle.
  const std::vector<Case> cases = {
      {"half circle on a cylinder", FunctionCurve::arc(&record, O, 2, M_PI), 1e300, true, 45, 56},
      {"half circle between two planes", FunctionCurve::arc(&record, O, 2, M_PI), 1e300, false, 2, 2},
      {"straight, chords of a quarter", FunctionCurve::quadratic(&record, O, QRNReal3D(4, 0, 0), O), 1.0, false, 5, 5},
      {"half circle on a cylinder, short chords", FunctionCurve::arc(&record, O, 2, M_PI), 0.05, true, 126, 160},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Takes over the raw pointer of the table, so a case's curve is gone after its pass.
    std::unique_ptr<FunctionCurve> source(c.curve);
    SurfaceSampled curve(*source);
    curve.init(false);
    const Points points = c.bent ? curve.sampleAlongSurfaces(tol, c.maxStep, flat, radial)
                                 : curve.sampleAlongSurfaces(tol, c.maxStep, flat, flat);
    EXPECT_GE(points.size(), c.fewest);
    EXPECT_LE(points.size(), c.most);
    EXPECT_EQ(points.front(), curve.evaluateAt(0));
    EXPECT_EQ(points.back(), curve.evaluateAt(1));
    for (std::size_t i = 1; i < points.size(); ++i) {
      EXPECT_LE((points[i] - points[i - 1]).norm(), c.maxStep * (1 + 1e-9));
      if (c.bent) {
        // The sagitta of the chord on the circle of radius 2 (the end chords are
        // longer: the first step of each scan already takes a breakpoint).
        const double half = (points[i] - points[i - 1]).norm() / 2;
        // For 50 equal chords half is about 0.063 and the sagitta about 0.001, that is tol; the
        // factor 2 leaves room for the longer end chords.
        EXPECT_LE(2 - std::sqrt(4 - half * half), 2 * tol) << "chord " << i;
      }
    }
  }
}

TEST_F(LineTest, CurveWithCurve)
{
  const double tol = 0.001;
  Curve bow = arc(O, 1, M_PI);  // (1, 0) over (0, 1) to (-1, 0)
  struct Case
  {
    const char* name;
    Curve other;
    Points expected;
  };
  std::vector<Case> cases;
  // Runs down from (0, 2) to (0, -1) and meets the top at t = 1/3. The hit must not be listed
  // twice.
  cases.push_back({"a line through the top, once", quadratic(QRNReal3D(0, 2, 0), QRNReal3D(0, -3, 0), QRNReal3D(0, 0, 0), 40),
                   {Y}});
  cases.push_back({"a parabola crossing twice", quadratic(QRNReal3D(-2, 0.5, 0), QRNReal3D(4, 0, 0), O),
                   {QRNReal3D(std::sqrt(0.75), 0.5, 0), QRNReal3D(-std::sqrt(0.75), 0.5, 0)}});
  // Neither a shared end nor a shared stretch is reported as an intersection.
  cases.push_back({"touching at a shared end", quadratic(X, QRNReal3D(1, -1, 0), O), {}});
  cases.push_back({"overlapping along a stretch", arc(O, 1, M_PI / 2, M_PI / 2), {}});
  cases.push_back({"passing above", quadratic(QRNReal3D(0, 2, 1), QRNReal3D(0, -3, 0), O), {}});
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    QRNReal3D* out = nullptr;
    Points found = taken(bow->intersects(c.other.get(), tol, out, computation), out);
    // The order of the hits is not part of the check; both lists run by falling x. The size is
    // asserted first because the loop indexes both.
    std::sort(found.begin(), found.end(), [](const QRNReal3D& a, const QRNReal3D& b) { return a.x > b.x; });
    ASSERT_EQ(found.size(), c.expected.size());
    for (std::size_t i = 0; i < found.size(); ++i)
      EXPECT_LE((found[i] - c.expected[i]).norm(), tol);
  }
  QRNReal3D* untouched = nullptr;
  EXPECT_EQ(bow->intersects(nullptr, tol, untouched, computation), 0);

  // With a segment the segment decides, in either order.
  QRNSegment chord(&record, QRNReal3D(-2, 0.5, 0), QRNReal3D(2, 0.5, 0));
  chord.init(false);
  QRNReal3D* a = nullptr;
  QRNReal3D* b = nullptr;
  const Points viaCurve = taken(bow->intersects(&chord, tol, a, computation), a);
  const Points viaSegment = taken(chord.intersects(bow.get(), tol, b, computation), b);
  // Compared unsorted and without a tolerance: both calls must give the same points in the same
  // order.
  EXPECT_EQ(viaCurve, viaSegment);
  EXPECT_EQ(viaCurve.size(), 2u);
}

TEST_F(LineTest, CurveWithStraightLine)
{
  const double tol = 0.001;
  Curve bow = arc(O, 1, M_PI);
  struct Case
  {
    const char* name;
    QRNReal3D origin, direction;
    std::vector<double> expected;
  };
  // The results are distances from the origin, not multiples of the direction: from x = 3 along
  // (-2, 0, 0) the arc's ends lie at 2 and 4, not at 1 and 2. Unlike in the curve with curve test,
  // hits at the ends count.
  const std::vector<Case> cases = {
      {"through the start, once", QRNReal3D(3, 0, 0), QRNReal3D(-2, 0, 0), {2, 4}},
      {"crossing twice", QRNReal3D(-3, 0.5, 0), X, {3 - std::sqrt(0.75), 3 + std::sqrt(0.75)}},
      // Away from a span boundary: a refinement stays in its own span.
      {"parallel to the z axis through C(0.33)", QRNReal3D(std::cos(0.33 * M_PI), std::sin(0.33 * M_PI), 5),
       QRNReal3D(0, 0, -1), {5}},
      {"missing", QRNReal3D(0, 3, 0), X, {}},
      {"zero direction", O, O, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The 42 must disappear: the call replaces the contents of found, otherwise its size would
    // exceed the count.
    std::vector<double> found{42};
    const int count = bow->intersectsStraightLine(c.origin, c.direction, tol, found);
    EXPECT_EQ(count, static_cast<int>(found.size()));
    std::sort(found.begin(), found.end());
    ASSERT_EQ(found.size(), c.expected.size());
    for (std::size_t i = 0; i < found.size(); ++i)
      EXPECT_NEAR(found[i], c.expected[i], tol);
  }
  // A straight curve and a parallel line at a distance.
  Curve line = straight(O, QRNReal3D(2, 0, 0));
  std::vector<double> found;
  EXPECT_EQ(line->intersectsStraightLine(QRNReal3D(0, 1, 0), X, tol, found), 0);
}

TEST_F(LineTest, CurveWithPlane)
{
  const double tol = 0.001;
  Curve bow = arc(O, 1, M_PI);
  struct Case
  {
    const char* name;
    QRNReal3D point, normal;
    Points expected;
  };
  // Only crossings inside the curve count: planes through an end, touching the top or containing
  // the curve give nothing. The normal need not have unit length, as (0, 2, 0) shows; y = 0.5 cuts
  // the unit circle at x = +-sqrt(1 - 0.25).
  const std::vector<Case> cases = {
      {"crossing once", O, X, {Y}},
      {"crossing twice", QRNReal3D(0, 0.5, 0), QRNReal3D(0, 2, 0),
       {QRNReal3D(std::sqrt(0.75), 0.5, 0), QRNReal3D(-std::sqrt(0.75), 0.5, 0)}},
      {"through the end, crossing it", QRNReal3D(-1, 0, 0), QRNReal3D(1, 1, 0), {}},
      {"through both ends", O, Y, {}},
      {"touching the top", Y, Y, {}},
      {"containing the whole curve", O, Z, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QRNReal3D* out = nullptr;
    Points found = taken(bow->intersectsPlane(c.point, c.normal, tol, out), out);
    std::sort(found.begin(), found.end(), [](const QRNReal3D& a, const QRNReal3D& b) { return a.x > b.x; });
    ASSERT_EQ(found.size(), c.expected.size());
    for (std::size_t i = 0; i < found.size(); ++i)
      EXPECT_LE((found[i] - c.expected[i]).norm(), tol);
  }
}

}  // namespace
