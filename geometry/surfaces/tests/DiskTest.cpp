// The disk: axis ordering, planar evaluation and inversion, containment of
// points, segments and arcs, boundary helpers, tracts and nodes, transforms,
// the fan grid over the ellipse, comparison, the drawing record's rational
// trim circle, records, and the intersections that hand other surfaces the
// disk's plane.
#include "QuadricFixtures.h"

#include <SurfKit/QRNArc.h>
#include <SurfKit/QRNDisk.h>
#include <SurfKit/QRNSegment.h>
#include <SurfKit/QRNSkinParameters.h>
#include <SurfKit/QRNSphere.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

namespace DiskTests {

using namespace QuadricFixtures;

// Inherits the constructors and makes `rayBoundaryIntersections` public, so that a test can call
// it directly.
struct DiskProbe : QRNDisk
{
  using QRNDisk::QRNDisk;
  using QRNDisk::rayBoundaryIntersections;
};

// Supplies initialised disks on one tilted, off-origin frame. Tests that need the state before
// `init`, a rejected size or another placement construct their disks themselves.
class DiskTest : public ::testing::Test
{
protected:
  // Returns the disk after `init(true)`, which may exchange its axes. `a` and `b` therefore need
  // not match `majorAxis` and `minorAxis` in that order.
  std::unique_ptr<DiskProbe> make(double a, double b, const QRNMatrix3D& f)
  {
    std::unique_ptr<DiskProbe> d(new DiskProbe(&record, a, b, centre, f));
    EXPECT_TRUE(d->init(true));
    return d;
  }
  std::unique_ptr<DiskProbe> make(double a, double b) { return make(a, b, frame); }

  QRNSkinParameters record;
  QRNReal3D centre{1.0, -0.5, 2.0};
  QRNMatrix3D frame = tiltedFrame();
};

TEST_F(DiskTest, InitPutsTheLongerAxisFirstWithoutMovingThePoints)
{
  // Left without `init` on purpose, so its axes keep the order given: 1 along column 0 and 2 along
  // column 1.
  QRNDisk before(&record, 1.0, 2.0, centre, frame);
  const QRNReal3D old = before.evaluateAt(0.0, -2.0);
  auto d = make(1.0, 2.0);
  EXPECT_EQ(d->majorAxis, 2.0);
  EXPECT_EQ(d->minorAxis, 1.0);
  // The old point (0, -2) becomes (2, 0) because the new first column is the old second one
  // negated. This quarter turn keeps the frame right-handed and the normal unchanged, where a
  // plain exchange of columns would reverse the handedness.
  expectNear(d->evaluateAt(2.0, 0.0), old, 1e-15);
  expectNear(d->orientation.column(0), -1.0 * frame.column(1), 0.0);
  expectNear(d->normal, frame.column(2), 0.0);
  EXPECT_GT(d->orientation.determinant(), 0.0);

  // Built directly because `make` expects `init` to succeed, and axes this small must be refused.
  QRNDisk flat(&record, 1e-5, 1e-5, centre, QRNMatrix3D());
  EXPECT_FALSE(flat.init(true));
}

TEST_F(DiskTest, EvaluationInversionAndPointContainment)
{
  auto d = make(3.0, 2.0);
  const double tol = 1e-3;
  const QRNReal3D p = d->evaluateAt(0.7, -1.1);
  double u = 0.0, v = 0.0;
  EXPECT_TRUE(d->parametersAt(p, u, v));
  EXPECT_NEAR(u, 0.7, 1e-14);
  EXPECT_NEAR(v, -1.1, 1e-14);
  // A point off the plane is reported as a failure, yet u and v are still filled with the foot of
  // its perpendicular.
  EXPECT_FALSE(d->parametersAt(p + 0.1 * d->normal, u, v));
  EXPECT_NEAR(u, 0.7, 1e-14);
  std::vector<QRNReal2D> out;
  // Unlike `parametersAt`, this inversion does not reject a point for its distance from the plane:
  // 5 away still gives one pair.
  EXPECT_EQ(d->pointInversionAt(p + 5.0 * d->normal, out, tol), 1);
  ASSERT_EQ(out.size(), 1u);
  expectNear(d->normalAt(9, 9), d->uDerivativeAt(0, 0).cross(d->vDerivativeAt(0, 0)), 1e-15);

  struct Case
  {
    double u, v;
    int expected;
  };
  // The case (2.5, 1.5) fits the 3 by 2 bounding box but not the ellipse, since 6.25/9 + 2.25/4 is
  // about 1.26. The points near the minor axis end fall on either side of the tolerance band.
  for (const Case& c : {Case{0.0, 0.0, 1}, Case{3.0, 0.0, 2}, Case{0.0, 2.0 + 0.5 * tol, 2},
                        Case{0.0, 2.0 + 2 * tol, 0}, Case{2.9, 0.0, 1}, Case{2.5, 1.5, 0}}) {
    SCOPED_TRACE(testing::Message() << c.u << ',' << c.v);
    EXPECT_EQ(d->contains(c.u, c.v, tol), c.expected);
    EXPECT_EQ(d->contains(d->evaluateAt(c.u, c.v), tol), c.expected);
    // The overload without a tolerance accepts the exact rim point (3, 0) but not the one tol/2
    // beyond the rim, although both have code 2.
    EXPECT_EQ(d->contains(c.u, c.v), c.expected == 1 || (c.expected == 2 && c.u == 3.0));
  }
  EXPECT_EQ(d->contains(d->evaluateAt(0.5, 0.5) + 2 * tol * d->normal, tol), 0);
  // Any loop's boundary answer wins.
  d->insBoundaryLoop({{-1.0, -1.0}, {1.0, -1.0}, {1.0, 1.0}, {-1.0, 1.0}, {-1.0, -1.0}}, true);
  EXPECT_EQ(d->contains(1.0, 0.0, tol), 2);
  // The point is well within the ellipse, but once an outer loop exists the loop bounds the
  // region.
  EXPECT_EQ(d->contains(1.5, 0.0, tol), 0);
  EXPECT_EQ(d->contains(0.0, 0.0, tol), 1);
}

TEST_F(DiskTest, SegmentAndArcContainment)
{
  auto d = make(3.0, 2.0);
  const double tol = 1e-3;
  QRNSegment inside(&record, d->evaluateAt(-1, 0), d->evaluateAt(1, 1));
  QRNSegment leaving(&record, d->evaluateAt(0, 0), d->evaluateAt(4, 0));
  // The cast to the base type selects the general curve overload, which has to recognise the
  // segment behind the pointer.
  EXPECT_EQ(d->contains(static_cast<QRNLine*>(&inside), tol), 1);
  EXPECT_EQ(d->contains(static_cast<QRNLine*>(&leaving), tol), 0);
  // A null segment counts as not contained.
  EXPECT_EQ(d->contains(static_cast<QRNSegment*>(nullptr), tol), 0);

  struct Case
  {
    const char* name;
    double radius;
    QRNReal3D offset;  // in (u, v, n)
    QRNMatrix3D turn;
    int expected;
  };
  // Each failing case breaks one condition: a circle centred at 2.5 reaches u = 3.5, the lifted
  // one is 0.01 off the plane against a tolerance of 0.001, and the tilted one stands
  // perpendicular to the disk. The radius 4 circle lies in the plane without touching the rim, so
  // a search for rim crossings alone would not exclude it.
  const Case cases[] = {
      {"small circle inside", 1.0, QRNReal3D(0.5, 0.0, 0.0), QRNMatrix3D(), 1},
      {"circle crossing the rim", 1.0, QRNReal3D(2.5, 0.0, 0.0), QRNMatrix3D(), 0},
      {"lifted off the plane", 1.0, QRNReal3D(0.0, 0.0, 0.01), QRNMatrix3D(), 0},
      {"tilted plane", 1.0, QRNReal3D(), QRNMatrix3D(1, 0, 0, 0, 0, -1, 0, 1, 0), 0},
      {"encloses the disk", 4.0, QRNReal3D(), QRNMatrix3D(), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The offset and the turn are given in the disk's axes, so both pass through its orientation
    // before they describe a place in space.
    QRNArc arc(&record, c.radius, c.radius, 0.0, 2 * kPi,
               d->center + d->orientation * c.offset, d->orientation * c.turn);
    ASSERT_TRUE(arc.init(true));
    EXPECT_EQ(d->contains(static_cast<QRNLine*>(&arc), tol), c.expected);
  }
}

TEST_F(DiskTest, BoundaryHelpersTractsAndNodes)
{
  auto circle = make(2.0, 2.0);
  for (double a : {0.0, 0.7, 2.0})
    EXPECT_EQ(circle->ellipseR(a), 2.0);
  // The second argument is a sweep and not an end angle: 2 * 1.5 = 3, whereas an arc from 0.3 to
  // 1.5 would measure 2.4. On a circle a single step is already exact.
  EXPECT_EQ(circle->arcLength(0.3, 1.5, 1), 3.0);
  auto d = make(3.0, 2.0);
  EXPECT_DOUBLE_EQ(d->ellipseR(0.0), 3.0);
  EXPECT_DOUBLE_EQ(d->ellipseR(kPi / 2), 2.0);
  EXPECT_DOUBLE_EQ(d->ellipseR(0.0, -5.0), 2.0);
  EXPECT_NEAR(d->arcLength(0.0, 2 * kPi, 2000), 15.865439589290595, 1e-4);  // the ellipse's perimeter
  // Zero steps give length 0 instead of a division by zero.
  EXPECT_EQ(d->arcLength(0.0, 1.0, 0), 0.0);

  std::vector<double> us;
  d->addCanonicalHorizontalBoundaryIntersections(1.0, us);
  // Height 2.5 is above the minor axis and adds nothing, so the two values come from height 1: u =
  // 3 sqrt(1 - 1/4), about 2.598, followed by its negative.
  d->addCanonicalHorizontalBoundaryIntersections(2.5, us);
  ASSERT_EQ(us.size(), 2u);
  EXPECT_DOUBLE_EQ(us[0], 3.0 * std::sqrt(0.75));
  EXPECT_EQ(us[1], -us[0]);

  QRNReal2D min, max;
  d->getExternalBoundaryBox(min, max);
  EXPECT_EQ(min.x, -3.0);
  EXPECT_EQ(max.y, 2.0);
  EXPECT_EQ(d->getNumExternalBoundaryTracts(), 1);
  // Without loops the rim is one closed tract, so even index 5 comes down to its single node at
  // (3, 0).
  expectNear(d->getExternalBoundaryNode(5), d->evaluateAt(3.0, 0.0), 0.0);
  std::unique_ptr<QRNLine> rim(d->getExternalBoundaryTract(0));
  ASSERT_TRUE(rim);
  for (double t : {0.1, 0.45, 0.8}) {
    double u = 0.0, v = 0.0;
    d->parametersAt(rim->evaluateAt(t), u, v);
    EXPECT_NEAR(u * u / 9 + v * v / 4, 1.0, 1e-12);
  }

  d->insBoundaryLoop({{-1.0, -1.0}, {1.0, -1.0}, {1.0, 1.0}, {-1.0, 1.0}, {-1.0, -1.0}}, true);
  const int tracts = d->getNumExternalBoundaryTracts();
  ASSERT_GE(tracts, 1);
  // A negative index is taken as unsigned: -1 is 2^32 - 1.
  const int expected = static_cast<int>(4294967295u % static_cast<unsigned>(tracts));
  // With four tracts 4294967295 % 4 is 3, the last node, but with three it would be 0. Index -1
  // therefore means the last node just for counts that divide 2^32.
  expectNear(d->getExternalBoundaryNode(-1), d->getExternalBoundaryNode(expected), 0.0);
  std::unique_ptr<QRNLine> tract(d->getExternalBoundaryTract(0));
  ASSERT_TRUE(tract);
  expectNear(tract->evaluateAt(0.0), d->getExternalBoundaryNode(0), 1e-12);
  // The box now follows the loop instead of the ellipse, which reached -3 and 2.
  d->getExternalBoundaryBox(min, max);
  EXPECT_EQ(min.x, -1.0);
  EXPECT_EQ(max.y, 1.0);
}

TEST_F(DiskTest, TransformsGridAndShadow)
{
  auto d = make(3.0, 2.0);
  std::unique_ptr<QRNDisk> mirrored(d->copy());
  const QRNMatrix3D mirror(-1, 0, 0, 0, 1, 0, 0, 0, 1);
  // A reflection is accepted here. The two in-plane columns are mirrored, so the same (u, v) still
  // gives the mirrored point, and the normal is then taken to suit a right-handed frame.
  mirrored->rotate(mirror);
  EXPECT_GT(mirrored->orientation.determinant(), 0.0);
  expectNear(mirrored->normal, mirrored->orientation.column(2), 1e-15);
  expectNear(mirrored->evaluateAt(0.4, -0.3), mirror * d->evaluateAt(0.4, -0.3), 1e-14);
  mirrored->scale(2.0);
  mirrored->move(QRNReal3D(1, 1, 1));
  EXPECT_EQ(mirrored->majorAxis, 6.0);
  // Rotating and scaling both act about the origin and so carry the centre along. The shift comes
  // last and is not doubled.
  expectNear(mirrored->center, 2.0 * (mirror * centre) + QRNReal3D(1, 1, 1), 1e-15);

  ASSERT_TRUE(d->computeGridFixed(4, 0));
  ASSERT_EQ(d->grid.triangles.size(), 4u);
  // The fan reaches the ellipse, not the circle of the major axis.
  expectNear(QRNReal3D(d->grid.triangles[0].params[2].x, d->grid.triangles[0].params[2].y, 0), QRNReal3D(0, 2, 0),
             1e-15);
  for (const auto& t : d->grid.triangles)
    for (int k = 1; k < 3; ++k)
      EXPECT_NEAR(t.params[k].x * t.params[k].x / 9 + t.params[k].y * t.params[k].y / 4, 1.0, 1e-14);
  // Zero segments cannot form a fan, so the call has to fail.
  EXPECT_FALSE(d->computeGridFixed(0, 0));
  d->computeGridAdapt(100);
  EXPECT_EQ(d->grid.triangles.size(), 28u);

  double* xy = nullptr;
  ASSERT_EQ(d->computeXYShadow(xy, true), 8);
  std::unique_ptr<double[]> owner(xy);
  EXPECT_DOUBLE_EQ(xy[0], d->evaluateAt(3.0, 0.0).x);
  // Points are stored as x, y pairs at 45 degree steps, so entry 5 is the y of point 2, a quarter
  // turn on at (0, 2).
  EXPECT_DOUBLE_EQ(xy[5], d->evaluateAt(0.0, 2.0).y);
}

TEST_F(DiskTest, Comparison)
{
  auto d = make(3.0, 2.0);
  const double c = std::cos(0.4), s = std::sin(0.4);
  const QRNMatrix3D spin(c, -s, 0, s, c, 0, 0, 0, 1), flip(1, 0, 0, 0, -1, 0, 0, 0, -1),
      quarter(0, -1, 0, 1, 0, 0, 0, 0, 1);
  struct Case
  {
    const char* name;
    double a, b;
    QRNMatrix3D turn;
    bool expected;
  };
  // A disk has no preferred side, so a reversed normal is still equal. The quarter turn leaves the
  // lengths 3 and 2 alone but lays the major axis along the old minor one, which is a different
  // ellipse.
  const Case cases[] = {{"same", 3, 2, QRNMatrix3D(), true},       {"reversed normal", 3, 2, flip, true},
                        {"ellipse turned", 3, 2, spin, false},    {"ellipse quarter turn", 3, 2, quarter, false},
                        {"other axes", 3, 2.1, QRNMatrix3D(), false}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    QRNDisk other(&record, k.a, k.b, centre, frame * k.turn);
    ASSERT_TRUE(other.init(true));
    EXPECT_EQ(d->equals(other, 1e-6, false), k.expected);
  }
  auto circle = make(2.0, 2.0);
  // The turn that made the ellipses differ has no effect on a circle, so the frames must not be
  // compared column by column.
  QRNDisk spun(&record, 2.0, 2.0, centre, frame * spin);
  spun.init(true);
  EXPECT_TRUE(circle->equals(spun, 1e-6, false));
  QRNSphere sphere(&record, centre, 2.0, true);
  EXPECT_FALSE(d->equals(sphere, 1e-6, true));
}

TEST_F(DiskTest, TrimCircleOnThePatchIsTheEllipse)
{
  auto d = make(3.0, 2.0);
  ASSERT_TRUE(d->buildNURBSRep());
  const QRNNURBSSurfRep& rep = d->nurbsRep;
  ASSERT_EQ(rep.trimLoops.size(), 1u);
  ASSERT_EQ(rep.trimLoops[0].size(), 1u);
  const QRNNURBSCurveRep& circle = rep.trimLoops[0][0];
  // Nine control points of three floats each form four quadratic quarter arcs that share their
  // ends. The 12 knots are 9 points plus the degree 2 plus 1.
  ASSERT_EQ(circle.controlPoints.size(), 27u);
  ASSERT_EQ(circle.knots.size(), 12u);
  EXPECT_EQ(circle.stride, 3);
  ASSERT_EQ(rep.controlPoints.size(), 12u);
  // Each control point (x w, y w, w) through the bilinear patch: points of
  // the rational circle at the knots lie on the ellipse.
  const auto patch = [&](double s, double t)
  {
    QRNReal3D p;
    const double w[4] = {(1 - s) * (1 - t), s * (1 - t), (1 - s) * t, s * t};
    for (int k = 0; k < 4; ++k)
      p += w[k] * QRNReal3D(rep.controlPoints[3 * k], rep.controlPoints[3 * k + 1], rep.controlPoints[3 * k + 2]);
    return p;
  };
  // Even control points join the arcs and lie on the curve; the odd ones are corners off it.
  // Dividing by the weight gives the position in the patch, and the 1e-6 bound allows for single
  // precision.
  for (int k = 0; k < 9; k += 2) {  // the points the curve passes through
    const float* c = &circle.controlPoints[3 * k];
    double u = 0.0, v = 0.0;
    d->parametersAt(patch(c[0] / c[2], c[1] / c[2]), u, v);
    EXPECT_NEAR(u * u / 9 + v * v / 4, 1.0, 1e-6) << k;
  }
  // The mid-quadrant point of the rational quadratic arc, at its weight.
  const float* c = &circle.controlPoints[0];
  const float* m = &circle.controlPoints[3];
  const float* e = &circle.controlPoints[6];
  // At the middle of a quadratic the Bernstein weights are 1/4, 1/2 and 1/4. The stored
  // coordinates already include their weights, so they are summed as they are and divided once by
  // W. A wrong middle weight would pass the check at the knots and fail here.
  const double W = c[2] / 4 + m[2] / 2 + e[2] / 4;
  const double x = (c[0] / 4 + m[0] / 2 + e[0] / 4) / W, y = (c[1] / 4 + m[1] / 2 + e[1] / 4) / W;
  double u = 0.0, v = 0.0;
  d->parametersAt(patch(x, y), u, v);
  EXPECT_NEAR(u * u / 9 + v * v / 4, 1.0, 1e-6);

  d->insBoundaryLoop({{-1.0, -1.0}, {1.0, -1.0}, {1.0, 1.0}, {-1.0, 1.0}, {-1.0, -1.0}}, true);
  ASSERT_TRUE(d->buildNURBSRep());
  // Building again replaces the old trim data: there is still one loop, and its first curve is no
  // longer the rational circle with stride 3.
  EXPECT_EQ(d->nurbsRep.trimLoops.size(), 1u);
  EXPECT_NE(d->nurbsRep.trimLoops[0][0].stride, 3);
}

TEST_F(DiskTest, RecordRoundTripsAndRejectsMalformedLines)
{
  // One third has no finite decimal form, so exact equality after reading requires enough written
  // digits.
  auto d = make(3.0, 1.0 / 3.0);
  TextFile file;
  ASSERT_TRUE(d->saveGeometry(file.file));
  // The same stream is read after being written, which in C requires repositioning in between.
  std::rewind(file.file);
  char keyword[16];
  ASSERT_EQ(std::fscanf(file.file, "\t%15s", keyword), 1);
  EXPECT_STREQ(keyword, "DISK");
  std::unique_ptr<QRNSurface> back(QRNSurface::readGeometry(file.file, keyword, &record));
  ASSERT_TRUE(back);
  auto& read = static_cast<QRNDisk&>(*back);
  EXPECT_EQ(read.majorAxis, d->majorAxis);
  EXPECT_EQ(read.minorAxis, d->minorAxis);
  EXPECT_EQ(std::memcmp(&read.center, &d->center, sizeof d->center), 0);
  EXPECT_TRUE(read.equals(*d, 1e-12, false));

  // The last text is complete, but its axes are zero, so a well-formed record can be refused for
  // its values too.
  for (const char* text : {"\t3,1\n\t(1,2,3)\n\t1,0,0\n\t0,1,0\n", "\t3\n", "\t3,1\n\t(1,2\n",
                           "\t0,0\n\t(1,2,3)\n\t1,0,0\n\t0,1,0\n\t0,0,1\n"}) {
    SCOPED_TRACE(testing::Message() << '"' << text << '"');
    TextFile bad(text);
    std::unique_ptr<QRNSurface> none(QRNSurface::readGeometry(bad.file, "DISK", &record));
    EXPECT_FALSE(none);
  }
}

TEST_F(DiskTest, LinesRaysAndSegments)
{
  auto d = make(3.0, 2.0);
  const double tol = 1e-3;
  const QRNReal3D n = d->normal;
  const std::vector<double> ts = d->rayBoundaryIntersections(d->evaluateAt(0, 0), d->uDerivativeAt(0, 0), tol);
  ASSERT_EQ(ts.size(), 2u);
  // The whole line is searched in both directions, so the crossing behind the start appears as -3,
  // ahead of the one at 3.
  EXPECT_DOUBLE_EQ(ts[0], -3.0);
  EXPECT_DOUBLE_EQ(ts[1], 3.0);
  EXPECT_TRUE(d->rayBoundaryIntersections(d->evaluateAt(0, 5), d->uDerivativeAt(0, 0), tol).empty());

  double u = 0.0, v = 0.0, t = 0.0;
  ASSERT_EQ(d->intersectsStraightLine(d->evaluateAt(1.0, 0.5) + 4.0 * n, -2.0 * n, u, v, t, tol), 1);
  // The value t counts multiples of the direction as given: a distance of 4 along a vector of
  // length 2 gives 2.
  EXPECT_DOUBLE_EQ(t, 2.0);
  EXPECT_NEAR(u, 1.0, 1e-14);
  EXPECT_EQ(d->intersectsStraightLine(d->evaluateAt(5.0, 0.0) + n, -1.0 * n, u, v, t, tol), 0);
  // A line parallel to the plane has no single crossing and reports 0.
  EXPECT_EQ(d->intersectsStraightLine(d->evaluateAt(0.0, 0.0) + n, d->uDerivativeAt(0, 0), u, v, t, tol), 0);

  // The containment code of the hit comes back: 1 inside, 2 on the rim.
  QRNReal3D hit, reflected;
  const QRNReal3D eu = d->uDerivativeAt(0, 0);
  // From height 2 the direction eu - n meets the plane 2 further along u, at u = 3, exactly on the
  // rim. Starting from u = 0 instead, the hit is at 2 and the code is 1.
  EXPECT_EQ(d->computeReflectedRay(d->evaluateAt(1.0, 0.0) + 2.0 * n, eu - n, hit, reflected, tol), 2);
  expectNear(hit, d->evaluateAt(3.0, 0.0), 1e-12);
  expectNear(reflected, std::sqrt(0.5) * (eu + n), 1e-12);
  EXPECT_EQ(d->computeReflectedRay(d->evaluateAt(0.0, 0.0) + 2.0 * n, eu - n, hit, reflected, tol), 1);
  // The start is below the plane and the ray heads further down, so the plane lies behind it. A
  // ray does not count such a crossing.
  EXPECT_EQ(d->computeReflectedRay(d->evaluateAt(0.0, 0.0) - 2.0 * n, eu - n, hit, reflected, tol), 0);
  EXPECT_EQ(d->computeReflectedRay(d->evaluateAt(0.0, 0.0) + 2.0 * n, eu, hit, reflected, tol), 0);

  QRNSegment through(&record, d->evaluateAt(0.5, 0.5) + n, d->evaluateAt(0.5, 0.5) - n);
  QRNSegment outsideBox(&record, d->evaluateAt(5.0, 0.0) + n, d->evaluateAt(5.0, 0.0) - n);
  EXPECT_TRUE(d->coarseSegmentIntersection(through, u, v));
  EXPECT_NEAR(v, 0.5, 1e-14);
  // Only the box is tested: the corner of the bounding rectangle counts.
  QRNSegment corner(&record, d->evaluateAt(2.9, 1.9) + n, d->evaluateAt(2.9, 1.9) - n);
  EXPECT_TRUE(d->coarseSegmentIntersection(corner, u, v));
  EXPECT_FALSE(d->coarseSegmentIntersection(outsideBox, u, v));

  struct Case
  {
    int mask, expected;
  };
  QRNSegment chord(&record, d->evaluateAt(-5.0, 0.0) + n, d->evaluateAt(-5.0, 0.0) - n);
  QRNSegment centreLine(&record, d->evaluateAt(0.0, 0.0) + n, d->evaluateAt(0.0, 0.0) - n);
  QRNSegment rimLine(&record, d->evaluateAt(3.0, 0.0) + n, d->evaluateAt(3.0, 0.0) - n);
  // The mask chooses which hits count: 1 for the interior, 2 for the rim and 3 for both. The
  // centre line and the rim line each check one bit alone and then the two together.
  for (const Case& c : {Case{1, 1}, Case{2, 0}, Case{3, 1}}) {
    Points points;
    points.count = d->intersects(static_cast<QRNLine*>(&centreLine), tol, points.array, c.mask);
    EXPECT_EQ(points.count, c.expected) << c.mask;
  }
  for (const Case& c : {Case{1, 0}, Case{2, 1}, Case{3, 1}}) {
    Points points;
    points.count = d->intersects(static_cast<QRNLine*>(&rimLine), tol, points.array, c.mask);
    EXPECT_EQ(points.count, c.expected) << c.mask;
  }
  Points none;
  // This line runs along the normal at u = -5, so it crosses the plane outside the disk and even
  // the full mask finds nothing.
  EXPECT_EQ(d->intersects(static_cast<QRNLine*>(&chord), tol, none.array, 3), 0);
}

TEST_F(DiskTest, SurfacesMeetThePlaneOfTheDisk)
{
  QRNComputation progress;
  const std::vector<QRNReal3D> seeds;
  const QRNMatrix3D identity;
  // Sphere cut by the plane through its centre: the equator circle.
  DiskProbe disk(&record, 3.0, 3.0, QRNReal3D(), identity);
  ASSERT_TRUE(disk.init(true));
  // The centre is 0.5 away from the disk's plane, so the section has radius sqrt(1 - 0.25), about
  // 0.866, which fits inside the disk of radius 3.
  QRNSphere sphere(&record, QRNReal3D(0.0, 0.0, 0.5), 1.0, true);
  {
    Curves curves;
    curves.count = disk.intersects(&sphere, 1e-3, curves.array, seeds, progress);
    ASSERT_EQ(curves.count, 1);
    auto* arc = dynamic_cast<QRNArc*>(curves.array[0]);
    ASSERT_TRUE(arc);
    EXPECT_NEAR(arc->getMajorAxis(), std::sqrt(0.75), 1e-15);
  }
  // Cylinder across the disk's plane: its closed-form section, a circle.
  QRNCylinder cylinder(&record, 1.0, 4.0, QRNReal3D(0.0, 0.0, -2.0), identity);
  // The axis runs from z = -2 to 2, so the plane cuts it halfway, clear of both ends.
  ASSERT_TRUE(cylinder.init(true));
  {
    Curves curves;
    curves.count = disk.intersects(&cylinder, 1e-3, curves.array, seeds, progress);
    ASSERT_GE(curves.count, 1);
    for (double s : {0.1, 0.6})
      EXPECT_NEAR(std::hypot(curves.array[0]->evaluateAt(s).x, curves.array[0]->evaluateAt(s).y), 1.0, 1e-9);
  }
  // A cone frustum across the plane: a circle of the radius at that height.
  QRNCone cone(&record, 1.0, 2.0, 2.0, QRNReal3D(0.0, 0.0, -1.0), identity);
  // The radius grows from 1 at z = -1 to 2 at z = 1, which makes it 1.5 where the plane z = 0
  // cuts.
  ASSERT_TRUE(cone.init(true));
  {
    Curves curves;
    curves.count = disk.intersects(&cone, 1e-3, curves.array, seeds, progress);
    ASSERT_GE(curves.count, 1);
    const QRNReal3D p = curves.array[0]->evaluateAt(0.3);
    EXPECT_NEAR(p.z, 0.0, 1e-9);
    EXPECT_NEAR(std::hypot(p.x, p.y), 1.5, 1e-9);
  }
  // Two disks in crossing planes share one segment with ends on both rims.
  DiskProbe upright(&record, 2.0, 1.0, QRNReal3D(1.0, 0.0, 0.0), QRNMatrix3D(0, 0, 1, 1, 0, 0, 0, 1, 0));
  // This disk stands in the plane x = 1 with its axis of 2 along y. The shared segment runs from
  // (1, -2, 0) to (1, 2, 0), because the large disk reaches y = sqrt(8), about 2.83, at x = 1.
  ASSERT_TRUE(upright.init(true));
  {
    Curves curves;
    curves.count = disk.intersects(&upright, 1e-3, curves.array, seeds, progress);
    ASSERT_EQ(curves.count, 1);
    auto* segment = dynamic_cast<QRNSegment*>(curves.array[0]);
    ASSERT_TRUE(segment);
    for (const QRNReal3D& end : {segment->getStart(), segment->getEnd()}) {
      EXPECT_NE(disk.contains(end, 1e-6), 0);
      EXPECT_NE(upright.contains(end, 1e-6), 0);
      // Each end must lie on at least one rim; otherwise the segment would have stopped short of
      // the common part.
      EXPECT_TRUE(disk.contains(end, 1e-6) == 2 || upright.contains(end, 1e-6) == 2);
    }
  }
}

}  // namespace DiskTests
