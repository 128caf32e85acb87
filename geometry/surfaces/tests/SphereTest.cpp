// The half-sphere: stereographic evaluation and inversion on both halves,
// containment, box, comparison, transforms with trimming loops, the mesh
// helpers and grid, the drawing record's equator trim, records, and the
// closed-form intersections with lines, rays, spheres and planes.
#include "QuadricFixtures.h"

#include <SurfKit/QRNArc.h>
#include <SurfKit/QRNSegment.h>
#include <SurfKit/QRNSkinParameters.h>
#include <SurfKit/QRNSphere.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <sstream>

namespace {

using namespace QuadricFixtures;

// The using-declarations give the two inherited functions public access here, so that a test can
// call them directly; the inherited constructors keep the probe interchangeable with a plain
// half-sphere.
struct SphereProbe : QRNSphere
{
  using QRNSphere::QRNSphere;
  using QRNSphere::intersectsSphere;
  using QRNSphere::planeIntersection;
};

class SphereTest : public ::testing::Test
{
protected:
  // EXPECT_TRUE is used because the ASSERT macros return void and do not compile in a function
  // with a result. A failed init is therefore recorded, and the sphere is still handed back.
  std::unique_ptr<SphereProbe> make(bool upper, double radius = 2.0)
  {
    std::unique_ptr<SphereProbe> s(new SphereProbe(&record, centre, radius, upper));
    EXPECT_TRUE(s->init(true));
    return s;
  }
  // A square loop around (0.5, 0.5) of side 0.6, off the pole.
  static void trim(QRNSphere& s)
  {
    // The first corner is repeated to close the loop, which runs counter-clockwise. Its farthest
    // corner, (0.8, 0.8), is 1.13 from the origin and so well inside the disc of radius 2 that
    // `make` gives by default.
    s.insBoundaryLoop({{0.2, 0.2}, {0.8, 0.2}, {0.8, 0.8}, {0.2, 0.8}, {0.2, 0.2}}, true);
  }

  QRNSkinParameters record;
  QRNReal3D centre{1.0, -2.0, 0.5};
};

TEST_F(SphereTest, PointsLieOnTheirHalfAndInvertBack)
{
  for (bool upper : {true, false}) {
    SCOPED_TRACE(upper ? "upper" : "lower");
    auto s = make(upper);
    const double sign = upper ? 1.0 : -1.0;
    // The parameter origin is the pole of the half, and the circle of parameter radius R is the
    // equator, where both halves share z = centre.z.
    expectNear(s->evaluateAt(0.0, 0.0), centre + QRNReal3D(0.0, 0.0, sign * 2.0), 1e-15);
    EXPECT_NEAR(s->evaluateAt(2.0 * std::cos(0.3), 2.0 * std::sin(0.3)).z, centre.z, 1e-15);
    std::mt19937 random(110);
    // 1.4 * sqrt(2) = 1.98 stays below the radius 2, so no sample crosses the equator and the sign
    // checks below hold for each half.
    std::uniform_real_distribution<double> in(-1.4, 1.4);
    for (int i = 0; i < 50; ++i) {
      const double u = in(random), v = in(random);
      const QRNReal3D p = s->evaluateAt(u, v);
      EXPECT_NEAR((p - centre).norm(), 2.0, 1e-14);
      EXPECT_GE(sign * (p.z - centre.z), 0.0);
      double pu = 0.0, pv = 0.0;
      EXPECT_TRUE(s->parametersAt(p, pu, pv));
      EXPECT_NEAR(pu, u, 1e-12);
      EXPECT_NEAR(pv, v, 1e-12);
      std::vector<QRNReal2D> out;
      ASSERT_EQ(s->pointInversionAt(p, out, 1e-9), 1);
      EXPECT_NEAR(out[0].x, u, 1e-12);
      // The normal has the sense of Su x Sv: outward above, inward below.
      const QRNReal3D cross = s->uDerivativeAt(u, v).cross(s->vDerivativeAt(u, v));
      expectNear(s->normalAt(u, v), cross.versor(), 1e-12);
      EXPECT_GT(sign * s->normalAt(u, v).dot(p - centre), 0.0);
    }
    // Off the sphere: false, yet the projected parameters are written.
    double u = 9.0, v = 9.0;
    // The 9.0 start values show that both outputs are overwritten. u becomes 2, the value of the
    // equator point in the same direction, and not the 3 where a line from the opposite pole
    // through this point meets the equator plane.
    EXPECT_FALSE(s->parametersAt(centre + QRNReal3D(3.0, 0.0, 0.0), u, v));
    EXPECT_NEAR(u, 2.0, 1e-15);
    EXPECT_EQ(v, 0.0);
    // The opposite pole projects to infinity and does not invert.
    std::vector<QRNReal2D> out;
    EXPECT_EQ(s->pointInversionAt(centre + QRNReal3D(0.0, 0.0, -sign * 2.0), out, 1e-3), 0);
    EXPECT_TRUE(out.empty());
  }
}

TEST_F(SphereTest, ContainmentByDiscBandAndLoops)
{
  auto s = make(true);
  // Containment answers 0 for outside, 1 for inside and 2 for on the boundary. The band applies to
  // squared parameter distance: (R + tol)^2 - R^2 is about 2 * R * tol, here 0.004. The cases at
  // 1.01 * band fall just beyond it on either side, so they must give 0 and 1 and not 2.
  const double R = 2.0, tol = 1e-3, band = 2.0 * R * tol;
  struct Case
  {
    double u, v;
    int expected;
  };
  for (const Case& c : {Case{0.0, 0.0, 1}, Case{R, 0.0, 2}, Case{0.0, -R, 2},
                        Case{std::sqrt(R * R + 1.01 * band), 0.0, 0}, Case{std::sqrt(R * R - 1.01 * band), 0.0, 1},
                        Case{5.0, 5.0, 0}}) {
    SCOPED_TRACE(testing::Message() << c.u << ',' << c.v);
    EXPECT_EQ(s->contains(c.u, c.v, tol), c.expected);
  }
  EXPECT_FALSE(s->contains(2.1, 0.0));
  EXPECT_TRUE(s->contains(0.3, 0.3));
  // The overload for a space point also tests the distance to the surface: lifting the point by
  // 0.01 moves it off by more than the tolerance of 1e-3.
  EXPECT_EQ(s->contains(s->evaluateAt(0.5, 0.1), tol), 1);
  EXPECT_EQ(s->contains(s->evaluateAt(0.5, 0.1) + QRNReal3D(0.0, 0.0, 0.01), tol), 0);

  // With a loop present the region is the loop and no longer the disc: the pole at (0, 0), inside
  // before, is now outside, and (0.2, 0.5) lies on the left edge.
  trim(*s);
  EXPECT_EQ(s->contains(0.5, 0.5, tol), 1);
  EXPECT_EQ(s->contains(0.0, 0.0, tol), 0);
  EXPECT_EQ(s->contains(0.2, 0.5, tol), 2);
  EXPECT_FALSE(s->contains(0.0, 0.0));
  QRNReal2D min, max;
  s->getExternalBoundaryBox(min, max);
  EXPECT_EQ(min.x, 0.2);
  EXPECT_EQ(max.y, 0.8);

  // Without loops the box is that of the whole disc, from -R to R.
  auto bare = make(false);
  bare->getExternalBoundaryBox(min, max);
  EXPECT_EQ(min.x, -R);
  EXPECT_EQ(max.y, R);
  std::vector<double> us;
  // The line v = 1.2 cuts the circle of radius 2 at u = +-sqrt(4 - 1.44) = +-1.6, the positive
  // value first. The line v = 2.2 misses the circle and adds nothing, and the earlier values stay
  // in the vector.
  bare->addCanonicalHorizontalBoundaryIntersections(R * 0.6, us);
  bare->addCanonicalHorizontalBoundaryIntersections(R * 1.1, us);
  ASSERT_EQ(us.size(), 2u);
  EXPECT_DOUBLE_EQ(us[0], R * 0.8);
  EXPECT_DOUBLE_EQ(us[1], -R * 0.8);
}

TEST_F(SphereTest, BoxValidityAndComparison)
{
  QRNSphere lower(&record, QRNReal3D(), 1.0, false);
  ASSERT_TRUE(lower.init(true));
  expectNear(lower.getBoundingBox().min, QRNReal3D(-1.0, -1.0, -1.0), 0.0);
  expectNear(lower.getBoundingBox().max, QRNReal3D(1.0, 1.0, 0.0), 0.0);
  // The flag decides whether init rejects a degenerate radius: 1e-5 fails with true and passes
  // with false.
  QRNSphere point(&record, centre, 1e-5, true);
  EXPECT_FALSE(point.init(true));
  EXPECT_TRUE(point.init(false));

  auto a = make(true);
  auto b = make(true);
  auto other = make(false);
  EXPECT_TRUE(a->equals(*b, 1e-6, false));
  EXPECT_FALSE(a->equals(*other, 1e-6, false));
  // The last argument lets the two halves of one sphere compare equal. It does not relax the rest:
  // a radius off by 1e-3, a surface of another type or a differing half with false still gives
  // inequality.
  EXPECT_TRUE(a->equals(*other, 1e-6, true));
  b->radius += 1e-3;
  // The cast selects the overload that takes a general surface, the same route by which the
  // cylinder below is compared.
  EXPECT_FALSE(a->equals(static_cast<QRNSurface&>(*b), 1e-6, true));
  QRNCylinder cylinder(&record, 2.0, 1.0, centre, QRNMatrix3D());
  EXPECT_FALSE(a->equals(cylinder, 1e-6, true));
  // Same geometry, different trimmed domain.
  auto trimmed = make(true);
  trim(*trimmed);
  EXPECT_FALSE(a->equals(*trimmed, 1e-6, false));
}

TEST_F(SphereTest, RotationsKeepTheTrimmedRegion)
{
  struct Case
  {
    const char* name;
    QRNMatrix3D rotation;
    bool flipsHalf;
  };
  const double c = std::cos(0.7), s = std::sin(0.7);
  // In parameters the half turn maps (u, v) to (u, -v) and the mirror in x maps it to (-u, v).
  // Both reverse the sense of a loop, so its points must be put in the opposite order. The mirror
  // in z swaps the half and leaves the parameters alone, and the turn about z only rotates them.
  const Case cases[] = {
      {"turn about z", QRNMatrix3D(c, -s, 0, s, c, 0, 0, 0, 1), false},
      {"half turn about x", QRNMatrix3D(1, 0, 0, 0, -1, 0, 0, 0, -1), true},
      {"mirror in x", QRNMatrix3D(-1, 0, 0, 0, 1, 0, 0, 0, 1), false},
      {"mirror in z", QRNMatrix3D(1, 0, 0, 0, 1, 0, 0, 0, -1), true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    auto sphere = make(true);
    trim(*sphere);
    // The untouched original is kept as the reference for the sampled points below.
    std::unique_ptr<QRNSphere> turned(sphere->copy());
    turned->rotate(k.rotation);
    // The rotation is about the world origin, so the centre moves as well as the half and the
    // loop.
    expectNear(turned->center, k.rotation * centre, 1e-15);
    EXPECT_EQ(turned->upperHalf, !k.flipsHalf);
    ASSERT_EQ(turned->boundaryLoops.size(), 1u);
    // The loop keeps its counter-clockwise sense.
    double area = 0.0;
    const auto& pts = turned->boundaryLoops.front().points;
    for (std::size_t i = 0; i + 1 < pts.size(); ++i)
      area += pts[i].x * pts[i + 1].y - pts[i + 1].x * pts[i].y;
    // The sum is twice the signed area by the shoelace rule. The source loop gives 2 * 0.6 * 0.6 =
    // 0.72, and a mirrored loop left in its old order would give -0.72.
    EXPECT_GT(area, 0.0);
    // Each sampled point is kept exactly when its image is.
    std::mt19937 random(7);
    // The loop covers 0.36 of the area 4 sampled here, so about 18 of the 200 points fall inside
    // and both answers are exercised.
    std::uniform_real_distribution<double> in(-1.0, 1.0);
    for (int i = 0; i < 200; ++i) {
      const double u = in(random), v = in(random);
      const QRNReal3D image = k.rotation * sphere->evaluateAt(u, v);
      double tu = 0.0, tv = 0.0;
      ASSERT_TRUE(turned->parametersAt(image, tu, tv));
      expectNear(turned->evaluateAt(tu, tv), image, 1e-12);
      EXPECT_EQ(turned->contains(tu, tv), sphere->contains(u, v)) << u << ',' << v;
    }
  }
  // A tilt cannot be held: the centre moves, the half and the loops stay.
  auto sphere = make(true);
  // A quarter turn about x sends (x, y, z) to (x, -z, y), which takes the centre (1, -2, 0.5) to
  // (1, -0.5, -2).
  sphere->rotate(QRNMatrix3D(1, 0, 0, 0, 0, -1, 0, 1, 0));
  expectNear(sphere->center, QRNReal3D(1.0, -0.5, -2.0), 1e-15);
  EXPECT_TRUE(sphere->upperHalf);

  sphere->move(QRNReal3D(1.0, 1.0, 1.0));
  // Scaling is about the world origin and follows the move: (1, -0.5, -2) becomes (2, 0.5, -1) and
  // then (4, 1, -2), while the radius doubles to 4.
  sphere->scale(2.0);
  expectNear(sphere->center, QRNReal3D(4.0, 1.0, -2.0), 1e-15);
  EXPECT_EQ(sphere->radius, 4.0);
}

TEST_F(SphereTest, ShadowThirdVertexAndBelongs)
{
  auto s = make(false);
  double* xy = nullptr;
  ASSERT_EQ(s->computeXYShadow(xy, false), 8);
  // The caller owns the array that computeXYShadow allocates. It holds eight x, y pairs on the
  // circle of the full radius, starting at angle 0.
  std::unique_ptr<double[]> owner(xy);
  EXPECT_DOUBLE_EQ(xy[0], centre.x + 2.0);
  EXPECT_DOUBLE_EQ(xy[1], centre.y);
  for (int k = 0; k < 8; ++k)
    EXPECT_NEAR(std::hypot(xy[2 * k] - centre.x, xy[2 * k + 1] - centre.y), 2.0, 1e-14);

  for (bool upper : {true, false}) {
    auto h = make(upper);
    const QRNReal2D uv1(0.2, 0.1), uv2(0.5, 0.1);
    const QRNReal3D p1 = h->evaluateAt(uv1.x, uv1.y), p2 = h->evaluateAt(uv2.x, uv2.y);
    QRNReal3D p3;
    QRNReal2D uv3;
    const double d = 0.4;
    ASSERT_TRUE(h->thirdVertex(p1, uv1, p2, uv2, p3, uv3, d));
    EXPECT_NEAR((p3 - centre).norm(), 2.0, 1e-12);
    // The last argument is the distance from the midpoint of the edge to the new vertex. It is met
    // only to 1e-3, whereas the vertex lies on the sphere to 1e-12.
    EXPECT_NEAR((p3 - 0.5 * (p1 + p2)).norm(), d, 1e-3);
    expectNear(h->evaluateAt(uv3.x, uv3.y), p3, 1e-12);
    // On either half the vertex goes to the same side of the edge run from
    // p2 to p1, as seen along the surface normal.
    const QRNReal3D normal = (p1 - p2).cross(p3 - p2);
    EXPECT_GT(normal.dot(h->normalAt(uv1.x, uv1.y)), 0.0);
  }
  // An edge whose midpoint is the centre has no third vertex.
  QRNReal3D p3;
  QRNReal2D uv3;
  EXPECT_FALSE(s->thirdVertex(centre + QRNReal3D(2, 0, 0), {}, centre - QRNReal3D(2, 0, 0), {}, p3, uv3, 1.0));

  QRNSphere origin(&record, QRNReal3D(), 1.0, true);
  QRNReal2D a(0.0, 0.0), b(0.5, 0.0), c(0.0, 0.5), d(0.0, -0.5);
  // The order of the arguments matters: swapping b and c turns the answer from 1 to 0. Repeating b
  // gives the separate answer 2 for a degenerate call.
  EXPECT_EQ(origin.belongs(a, b, c, d), 1);
  EXPECT_EQ(origin.belongs(a, c, b, d), 0);
  EXPECT_EQ(origin.belongs(a, b, b, d), 2);
}

TEST_F(SphereTest, GridFacesOutwardOnTheUpperHalfAndInwardOnTheLower)
{
  for (bool upper : {true, false}) {
    SCOPED_TRACE(upper ? "upper" : "lower");
    auto s = make(upper);
    ASSERT_TRUE(s->computeGridAdapt(3));
    // The count does not depend on the argument: 3 here and 0 further down each add 40 triangles.
    ASSERT_EQ(s->grid.triangles.size(), 40u);
    for (const auto& t : s->grid.triangles) {
      const QRNReal3D centroid = (1.0 / 3.0) * (t.points[0] + t.points[1] + t.points[2]);
      const QRNReal3D normal = (t.points[1] - t.points[0]).cross(t.points[2] - t.points[0]);
      // The cross product follows the order of the vertices, so this checks the winding, which
      // must be reversed on the lower half to agree with its inward normal.
      EXPECT_GT((upper ? 1.0 : -1.0) * normal.dot(centroid - centre), 0.0);
      for (int k = 0; k < 3; ++k) {
        // Grid vertices stand off the sphere at 1.05 times the radius, 2.1 for radius 2, while
        // their parameters must still be finite.
        EXPECT_NEAR((t.points[k] - centre).norm(), 2.1, 1e-12);
        EXPECT_TRUE(std::isfinite(t.params[k].x) && std::isfinite(t.params[k].y));
        EXPECT_EQ(t.containment, 0);
      }
    }
    // Appends without clearing.
    s->computeGridAdapt(0);
    EXPECT_EQ(s->grid.triangles.size(), 80u);
  }
}

TEST_F(SphereTest, DrawingRecordTrimsTheNURBSSphereAtTheEquator)
{
  for (bool upper : {true, false}) {
    SCOPED_TRACE(upper ? "upper" : "lower");
    auto s = make(upper);
    ASSERT_TRUE(s->buildNURBSRep());
    ASSERT_EQ(s->nurbsRep.trimLoops.size(), 1u);
    ASSERT_EQ(s->nurbsRep.trimLoops[0].size(), 1u);
    const QRNNURBSCurveRep& equator = s->nurbsRep.trimLoops[0][0];
    EXPECT_EQ(equator.stride, 2);
    // 82 values with stride 2 are 41 points, and 43 knots for 41 points mean order 2: a polyline
    // of 40 chords, with the end knots doubled.
    ASSERT_EQ(equator.controlPoints.size(), 82u);
    ASSERT_EQ(equator.knots.size(), 43u);
    EXPECT_EQ(equator.knots.front(), 0.0f);
    EXPECT_EQ(equator.knots[1], 0.0f);
    EXPECT_EQ(equator.knots[42], 1.0f);
    // Indices 80 and 81 hold the last point. The comparison is exact, so the loop has to close on
    // the very same floats and not on a rounded sine and cosine of a full turn.
    EXPECT_EQ(equator.controlPoints[0], equator.controlPoints[80]);
    EXPECT_EQ(equator.controlPoints[1], equator.controlPoints[81]);
    EXPECT_EQ(s->nurbsRep.controlNormals.size(), 3u * s->nurbsRep.numUControlPoints * s->nurbsRep.numVControlPoints);
  }
  // An external loop replaces the equator.
  auto s = make(true);
  trim(*s);
  ASSERT_TRUE(s->buildNURBSRep());
  // A count of one shows that the equator was dropped; had it been kept beside the inserted loop,
  // there would be two.
  EXPECT_EQ(s->nurbsRep.trimLoops.size(), 1u);
}

TEST_F(SphereTest, RecordRoundTripsAndRejectsMalformedLines)
{
  QRNSphere s(&record, QRNReal3D(1.0, 2.0, 3.0), 2.0, true);
  TextFile file;
  ASSERT_TRUE(s.saveGeometry(file.file));
  EXPECT_EQ(file.text(), "\tSPHERE\n\t2\t+\n\t(1,2,3)\n");

  // One third and 0.1 have no finite binary form and 1e-300 is extreme in size. As the values are
  // compared exactly after reading, the text must carry enough digits to restore each double.
  QRNSphere odd(&record, QRNReal3D(0.1, -1.0 / 3.0, 1e-300), 0.7, false);
  TextFile out;
  odd.saveGeometry(out.file);
  // C requires a repositioning call between writing to a stream and reading from it.
  std::rewind(out.file);
  char keyword[16];
  // The keyword is consumed here because readGeometry receives it as an argument and continues
  // from the radius. The width 15 leaves room for the terminator in 16 characters.
  ASSERT_EQ(std::fscanf(out.file, "\t%15s", keyword), 1);
  std::unique_ptr<QRNSurface> back(QRNSurface::readGeometry(out.file, keyword, &record));
  ASSERT_TRUE(back);
  auto& read = static_cast<QRNSphere&>(*back);
  EXPECT_EQ(std::memcmp(&read.center, &odd.center, sizeof odd.center), 0);
  EXPECT_EQ(read.radius, odd.radius);
  EXPECT_FALSE(read.upperHalf);
  EXPECT_TRUE(read.equals(odd, 1e-12, false));

  // In turn: no centre, a centre with two coordinates, a radius that is not a number, an unknown
  // half sign, empty input, and a well-formed record whose radius is too small. Each must yield a
  // null pointer.
  for (const char* text : {"\t2\t+\n", "\t2\t+\n\t(1,2)\n", "\tx\t+\n\t(1,2,3)\n", "\t2\t*\n\t(1,2,3)\n", "",
                           "\t1e-9\t+\n\t(1,2,3)\n"}) {
    SCOPED_TRACE(testing::Message() << '"' << text << '"');
    TextFile bad(text);
    std::unique_ptr<QRNSurface> none(QRNSurface::readGeometry(bad.file, "SPHERE", &record));
    EXPECT_FALSE(none);
  }
}

TEST_F(SphereTest, SegmentsLinesAndRays)
{
  auto upper = make(true);
  const QRNReal3D up(0.0, 0.0, 1.0);
  struct Case
  {
    const char* name;
    QRNReal3D from, to;
    int upperCount;
  };
  // Offsets are from the centre of a sphere of radius 2. The chord at height 1 meets it at x =
  // +-sqrt(3), both on the upper half; at height -1 the same crossings belong to the other half. A
  // tangent counts once, and a segment ending at height 3 does not reach the pole at height 2.
  const Case cases[] = {
      {"through both halves", centre + QRNReal3D(0.3, 0.0, 5.0), centre + QRNReal3D(0.3, 0.0, -5.0), 1},
      {"chord of the upper half", centre + QRNReal3D(-5.0, 0.0, 1.0), centre + QRNReal3D(5.0, 0.0, 1.0), 2},
      {"lower half only", centre + QRNReal3D(-5.0, 0.0, -1.0), centre + QRNReal3D(5.0, 0.0, -1.0), 0},
      {"tangent at the pole", centre + QRNReal3D(-5.0, 0.0, 2.0), centre + QRNReal3D(5.0, 0.0, 2.0), 1},
      {"stops short", centre + QRNReal3D(0.0, 0.0, 5.0), centre + QRNReal3D(0.0, 0.0, 3.0), 0},
      {"misses", centre + QRNReal3D(3.0, 0.0, 5.0), centre + QRNReal3D(3.0, 0.0, -5.0), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QRNSegment segment(&record, c.from, c.to);
    Points points;
    points.count = upper->intersects(static_cast<QRNLine*>(&segment), 1e-3, points.array, 0);
    ASSERT_EQ(points.count, c.upperCount);
    for (int i = 0; i < points.count; ++i) {
      EXPECT_NEAR((points.array[i] - centre).norm(), 2.0, 1e-9);
      // The slack equals the tolerance passed to intersects, so a hit may lie that far below the
      // equator.
      EXPECT_GE(points.array[i].z, centre.z - 1e-3);
    }
    if (points.count == 2) // from the start towards the end
      EXPECT_LT(points.array[0].x, points.array[1].x);
    double u = 0.0, v = 0.0;
    EXPECT_EQ(upper->coarseSegmentIntersection(segment, u, v), c.upperCount > 0);
  }

  double u = 1.0, v = 1.0, t = 0.0;
  ASSERT_EQ(upper->intersectsStraightLine(centre + 5.0 * up, -1.0 * up, u, v, t, 1e-3), 1);
  EXPECT_DOUBLE_EQ(t, 3.0);
  EXPECT_NEAR(u, 0.0, 1e-15);
  EXPECT_NEAR(v, 0.0, 1e-15);
  // A null direction defines no line and gives no hit.
  EXPECT_EQ(upper->intersectsStraightLine(centre, QRNReal3D(), u, v, t, 1e-3), 0);
  // The nearer root lies on the lower half.
  EXPECT_EQ(upper->intersectsStraightLine(centre - 5.0 * up, up, u, v, t, 1e-3), 0);
  trim(*upper);
  // The line still meets the sphere at the pole, but (0, 0) lies outside the loop, so the hit is
  // discarded.
  EXPECT_EQ(upper->intersectsStraightLine(centre + 5.0 * up, -1.0 * up, u, v, t, 1e-3), 0);

  auto plain = make(true);
  QRNReal3D hit, reflected;
  ASSERT_EQ(plain->computeReflectedRay(centre + 9.0 * up, -1.0 * up, hit, reflected, 1e-3), 1);
  expectNear(hit, centre + 2.0 * up, 1e-12);
  expectNear(reflected, up, 1e-12);
  // From inside, the far hit counts; from below, the lower half has none.
  ASSERT_EQ(plain->computeReflectedRay(centre, up, hit, reflected, 1e-3), 1);
  expectNear(hit, centre + 2.0 * up, 1e-12);
  expectNear(reflected, -1.0 * up, 1e-12);
  EXPECT_EQ(make(false)->computeReflectedRay(centre + 9.0 * up, QRNReal3D(1.0, 0.0, 0.0), hit, reflected, 1e-3), 0);
  EXPECT_EQ(plain->computeReflectedRay(centre, QRNReal3D(), hit, reflected, 1e-3), 0);
}

TEST_F(SphereTest, CirclesWithSpheresAndPlanes)
{
  QRNComputation progress;
  const std::vector<QRNReal3D> seeds;
  SphereProbe a(&record, QRNReal3D(), 1.0, true);
  struct Case
  {
    double distance;
    int count;
  };
  // Unit spheres at distance 1 meet in a circle of radius sqrt(1 - 0.25) = sqrt(3) / 2 around the
  // midpoint. At distance 3 they are apart, and at distance 0 they coincide and share no single
  // circle, so both give 0.
  for (const Case& c : {Case{1.0, 1}, Case{3.0, 0}, Case{0.0, 0}}) {
    SCOPED_TRACE(c.distance);
    // This sphere is a lower half and `a` an upper one, yet one circle is expected: the result is
    // that of the full spheres, not cut to the halves.
    SphereProbe b(&record, QRNReal3D(0.0, c.distance, 0.0), 1.0, false);
    Curves curves;
    curves.count = a.intersects(&b, 1e-3, curves.array, seeds, progress);
    ASSERT_EQ(curves.count, c.count);
    if (c.count) {
      auto* arc = dynamic_cast<QRNArc*>(curves.array[0]);
      ASSERT_TRUE(arc);
      EXPECT_NEAR(arc->getMajorAxis(), std::sqrt(3.0) / 2, 1e-15);
      expectNear(arc->getCenter(), QRNReal3D(0.0, 0.5, 0.0), 1e-15);
      for (double s : {0.0, 0.3, 0.77}) {
        const QRNReal3D p = arc->evaluateAt(s);
        EXPECT_NEAR(p.norm(), 1.0, 1e-12);
        EXPECT_NEAR((p - QRNReal3D(0.0, 1.0, 0.0)).norm(), 1.0, 1e-12);
      }
    }
  }

  struct PlaneCase
  {
    const char* name;
    QRNReal3D point, normal;
    int count;
    double rho;
  };
  // The circle radius is sqrt(1 - d^2) for a plane at distance d: 0.6 gives 0.8. The normal need
  // not be a unit vector; with length 2 taken unscaled, the distance would read 1.2 and the plane
  // would miss. At tangency the radius would be 0 and the tolerance 1e-3 is returned instead. A
  // normal as short as 1e-5 counts as none.
  const PlaneCase planes[] = {
      {"through the centre", QRNReal3D(), QRNReal3D(1.0, 0.0, 0.0), 1, 1.0},
      {"oblique", QRNReal3D(0.0, 0.0, 0.6), QRNReal3D(0.0, 0.0, 2.0), 1, 0.8},
      {"tangent", QRNReal3D(0.0, 1.0, 0.0), QRNReal3D(0.0, 1.0, 0.0), 1, 1e-3},
      {"away", QRNReal3D(0.0, 1.1, 0.0), QRNReal3D(0.0, 1.0, 0.0), 0, 0.0},
      {"no normal", QRNReal3D(), QRNReal3D(1e-5, 0.0, 0.0), 0, 0.0},
  };
  for (const PlaneCase& c : planes) {
    SCOPED_TRACE(c.name);
    Curves curves;
    curves.count = a.planeIntersection(c.point, c.normal, nullptr, 1e-3, curves.array, seeds, progress);
    ASSERT_EQ(curves.count, c.count);
    // The first array slot is read only when a curve was reported.
    if (c.count) {
      auto* arc = dynamic_cast<QRNArc*>(curves.array[0]);
      ASSERT_TRUE(arc);
      EXPECT_NEAR(arc->getMajorAxis(), c.rho, 1e-15);
      EXPECT_NEAR((arc->evaluateAt(0.4) - c.point).dot(c.normal), 0.0, 1e-12);
    }
  }
}

}  // namespace
