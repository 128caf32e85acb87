// The closed-form intersections of the cone and the cylinder: segments,
// lines and rays with their candidate order and height tests, plane
// sections, coaxial cones and cylinders, crossing cylinders, the dispatch.
#include "QuadricFixtures.h"

#include <SurfKit/QRNArc.h>
#include <SurfKit/QRNPolygon.h>
#include <SurfKit/QRNSegment.h>
#include <SurfKit/QRNSkinParameters.h>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using namespace QuadricFixtures;

// The curve's samples lie on the surface.
void expectOn(QRNSurface& surface, QRNLine* curve, double tol)
{
  // Seventeen samples cover the parameter range from 0 to 1 with both ends. Each goes to
  // parameters and back, so the distance measured is how far the sample is off the surface. The
  // result of parametersAt is ignored, and the distance alone decides.
  for (int k = 0; k <= 16; ++k)
  {
    const QRNReal3D p = curve->evaluateAt(k / 16.0);
    double u, v;
    surface.parametersAt(p, u, v);
    EXPECT_LT((surface.evaluateAt(u, v) - p).norm(), tol) << k;
  }
}

// The builders and the helper read the shared frame, centre and record. A test that wants another
// frame has to assign it before it builds a surface or a point, or the two will not match.
class QuadricIntersectionTest : public ::testing::Test
{
protected:
  // Maps local coordinates to space. The tests go back with the transposed frame times (p - c),
  // which is the inverse because the frame is orthonormal.
  QRNReal3D at(const QRNMatrix3D& m, const QRNReal3D& c, double x, double y, double z) const
  {
    return c + m * QRNReal3D(x, y, z);
  }
  // The centre is the middle of the base, which has the lower radius. For upper 1, lower 3 and
  // height 4 the radius shrinks by 0.5 per unit of height, so at height z it is 0.5 * (6 - z) and
  // the apex is at 6.
  std::unique_ptr<ConeProbe> cone(double upper, double lower, double height, const QRNReal3D& c)
  {
    std::unique_ptr<ConeProbe> s(new ConeProbe(&record, upper, lower, height, c, frame));
    EXPECT_TRUE(s->init(true));
    return s;
  }
  // Unlike the cone builder this takes the frame as an argument, so that two cylinders with
  // different axes can be built in one test.
  std::unique_ptr<CylinderProbe> cylinder(double radius, double height, const QRNReal3D& c, const QRNMatrix3D& m)
  {
    std::unique_ptr<CylinderProbe> s(new CylinderProbe(&record, radius, height, c, m));
    EXPECT_TRUE(s->init(true));
    return s;
  }

  QRNSkinParameters record;
  QRNMatrix3D frame = tiltedFrame();
  QRNReal3D centre{0.5, 1.0, -1.0};
  QRNComputation computation;
};

TEST_F(QuadricIntersectionTest, SegmentsAgainstTheCone)
{
  // Apex 6 above the base, base radius 3.
  auto c = cone(1.0, 3.0, 4.0, centre);
  // The second row has x = t and z = 1 + 11t, and 0.5 * |6 - z| = x gives t = 0.385 (z = 5.23) and
  // t = 0.556 (z = 7.11). Both are above the upper circle at height 4 and still count, so this
  // entry works on the endless double cone. In the third row the radius at z = 1 is 2.5, which is
  // reached exactly at the end.
  const struct
  {
    QRNReal3D from, to;
    int expected;
  } cases[] = {
      {{-4.0, 0.0, 2.0}, {4.0, 0.0, 2.0}, 2},   // across the frustum
      {{0.0, 0.0, 1.0}, {1.0, 0.0, 12.0}, 2},   // the lower nappe, then the upper one beyond the apex
      {{0.0, 0.0, 1.0}, {2.5, 0.0, 1.0}, 0},    // ends on the cone at t = 1: not counted
      {{0.0, 0.0, 1.0}, {1.0, 0.0, 1.0}, 0},    // inside
  };
  for (const auto& k : cases)
  {
    QRNSegment segment(&record, at(frame, centre, k.from.x, k.from.y, k.from.z),
                       at(frame, centre, k.to.x, k.to.y, k.to.z));
    Points points;
    points.count = c->intersects(&segment, record.tolerance, points.array, 0);
    EXPECT_EQ(points.count, k.expected) << k.to.x << " " << k.to.y;
    for (int i = 0; i < points.count; ++i)
    {
      const QRNReal3D local = frame.transposed() * (points.array[i] - centre);
      // The absolute value makes the radius formula hold on both sides of the apex.
      EXPECT_NEAR(std::hypot(local.x, local.y), std::fabs(0.5 * (6.0 - local.z)), 1e-9);
    }
  }
  QRNSegment beyond(&record, at(frame, centre, 0.0, 0.0, 1.0), at(frame, centre, 1.0, 0.0, 12.0));
  Points two;
  // The second row again, now through the overload for a general line, which must find the same
  // two points.
  two.count = c->intersects(static_cast<QRNLine*>(&beyond), record.tolerance, two.array, 0);
  ASSERT_EQ(two.count, 2);
  double aboveApex = 0;
  for (int i = 0; i < 2; ++i)
    aboveApex += (frame.transposed() * (two.array[i] - centre)).z > 6.0 ? 1 : 0;
  // One crossing lies at z = 7.11 and the other at z = 5.23, so exactly one is past the apex at 6.
  EXPECT_EQ(aboveApex, 1);
  // Start and end coincide, so there is no direction to solve along, and both the exact and the
  // coarse test must report nothing.
  QRNSegment point(&record, centre, centre);
  Points none;
  EXPECT_EQ(c->intersects(&point, record.tolerance, none.array, 0), 0);
  double u, v;
  EXPECT_TRUE(c->coarseSegmentIntersection(beyond, u, v));
  EXPECT_FALSE(c->coarseSegmentIntersection(point, u, v));
}

TEST_F(QuadricIntersectionTest, SegmentsAndArcsAgainstTheCylinder)
{
  // An axis-aligned frame keeps the tangent's double root exact.
  frame = QRNMatrix3D();
  auto c = cylinder(2.0, 5.0, centre, frame);
  // At y = 2 the line touches the wall of radius 2, and the two equal roots count as one point. A
  // line along a generatrix has no isolated crossing. At z = 6 the line passes over the height of
  // 5 and is rejected, so here the height is tested, and a crossing at t = 1 counts, both unlike
  // the cone's segments.
  const struct
  {
    QRNReal3D from, to;
    int expected;
  } cases[] = {
      {{-3.0, 0.0, 1.0}, {3.0, 0.0, 1.0}, 2},
      {{-3.0, 2.0, 1.0}, {3.0, 2.0, 1.0}, 1},   // tangent
      {{2.0, 0.0, -1.0}, {2.0, 0.0, 6.0}, 0},   // on a generatrix
      {{-3.0, 0.0, 6.0}, {3.0, 0.0, 6.0}, 0},   // above the top
      {{0.0, 0.0, 1.0}, {3.0, 0.0, 1.0}, 1},
      {{0.0, 0.0, 1.0}, {2.0, 0.0, 1.0}, 1},    // t = 1 counts
  };
  for (const auto& k : cases)
  {
    QRNSegment segment(&record, at(frame, centre, k.from.x, k.from.y, k.from.z),
                       at(frame, centre, k.to.x, k.to.y, k.to.z));
    Points points;
    points.count = c->intersects(static_cast<QRNLine*>(&segment), record.tolerance, points.array, 0);
    EXPECT_EQ(points.count, k.expected) << k.from.y << " " << k.to.x;
  }
  // The end circles are not crossings; another circle is handed to the generic search.
  for (double z : {0.0, 5.0})
  {
    QRNArc end(&record, 2.0, 2.0, 0.0, 2 * kPi, at(frame, centre, 0.0, 0.0, z), frame);
    ASSERT_TRUE(end.init(true));
    Points points;
    EXPECT_EQ(c->intersects(static_cast<QRNLine*>(&end), record.tolerance, points.array, 0), 0);
  }
}

TEST_F(QuadricIntersectionTest, StraightLinesAndRays)
{
  auto cyl = cylinder(2.0, 5.0, centre, frame);
  const QRNReal3D inside = at(frame, centre, -0.5, 0.0, 2.0);
  const QRNReal3D along = frame * QRNReal3D(1.0, 0.0, 0.0);
  double u, v, t;
  // The nearer root first: from inside the point behind is as good as the one ahead.
  ASSERT_EQ(cyl->intersectsStraightLine(inside, along * 3.0, u, v, t, record.tolerance), 1);
  // The local x goes from -0.5 back to the wall at -2, a distance of 1.5. The direction has length
  // 3, so t is a length along the unit direction; in multiples of the given vector it would be
  // -0.5. The wall ahead is 2.5 away, so the one behind is nearer.
  EXPECT_NEAR(t, -1.5, 1e-12);
  // A line parallel to the axis never meets the wall, and a zero direction on the next line
  // defines no line at all.
  EXPECT_EQ(cyl->intersectsStraightLine(inside, frame.column(2), u, v, t, record.tolerance), 0);
  EXPECT_EQ(cyl->intersectsStraightLine(inside, QRNReal3D(), u, v, t, record.tolerance), 0);
  // Above the top the nearer crossing fails the height test, the line still misses.
  EXPECT_EQ(cyl->intersectsStraightLine(at(frame, centre, 0.0, 0.0, 6.0), along, u, v, t, record.tolerance), 0);

  QRNReal3D hit, reflected;
  // From inside the smaller root is behind: the far wall is hit.
  ASSERT_EQ(cyl->computeReflectedRay(inside, along, hit, reflected, record.tolerance), 1);
  const QRNReal3D local = frame.transposed() * (hit - centre);
  EXPECT_NEAR(local.x, 2.0, 1e-12);
  // The ray strikes the wall head-on, so it returns along its own path.
  EXPECT_NEAR((reflected + along).norm(), 0.0, 1e-12);
  // Aimed at the base circle within tol of the base plane.
  const QRNReal3D low = at(frame, centre, -5.0, 0.0, record.tolerance / 2);
  // The start is half a tolerance above the base plane, so the hit falls into the edge band of the
  // base circle and gives class 2. At height 7, beyond the top at 5, the next ray misses.
  EXPECT_EQ(cyl->computeReflectedRay(low, along, hit, reflected, record.tolerance), 2);
  EXPECT_EQ(cyl->computeReflectedRay(at(frame, centre, -5.0, 0.0, 7.0), along, hit, reflected, record.tolerance), 0);

  auto con = cone(1.0, 3.0, 4.0, centre);
  const QRNReal3D start = at(frame, centre, -6.0, 0.0, 2.0);
  ASSERT_EQ(con->intersectsStraightLine(start, along, u, v, t, record.tolerance), 1);
  // At height 2 the radius is 2, so from x = -6 the near wall at -2 is 4 away and the far one 8.
  EXPECT_NEAR(t, 4.0, 1e-9);
  ASSERT_EQ(con->computeReflectedRay(start, along, hit, reflected, record.tolerance), 1);
  EXPECT_NEAR((frame.transposed() * (hit - centre)).x, -2.0, 1e-9);
  // Mirrored about the cone's normal there: the slope sends it up and back.
  const QRNReal3D n = con->normalAt(u, v);
  // Reflection reverses the part of the direction along the normal. The normal was taken at u and
  // v left by the intersectsStraightLine call above, as computeReflectedRay does not return
  // parameters; both calls must therefore use the same line.
  EXPECT_NEAR(reflected.dot(n), -along.dot(n), 1e-9);
  // Beyond the upper circle the cone gives nothing.
  EXPECT_EQ(con->computeReflectedRay(at(frame, centre, -6.0, 0.0, 5.0), along, hit, reflected, record.tolerance), 0);
}

TEST_F(QuadricIntersectionTest, PlaneSectionsOfTheCone)
{
  auto c = cone(1.0, 3.0, 4.0, centre);
  const QRNReal3D x = frame.column(0), y = frame.column(1), z = frame.column(2);
  {
    // Through the axis: two generatrices from the apex.
    Curves curves;
    // The plane is given by a point and a normal. The planar surface itself may be null where the
    // section has a closed form.
    curves.count = c->planeIntersection(centre, y, nullptr, record.tolerance, curves.array, {}, computation);
    ASSERT_EQ(curves.count, 2);
    for (int i = 0; i < 2; ++i)
    {
      ASSERT_EQ(curves.array[i]->getType(), QRNGeometricalObject::SEGMENT);
      const auto* s = static_cast<QRNSegment*>(curves.array[i]);
      // The segments run from the apex at height 6 down to the base circle of radius 3. They are
      // not cut at the upper circle, so a caller gets more than the frustum itself.
      EXPECT_NEAR((s->getStart() - (centre + 6.0 * z)).norm(), 0.0, 1e-12);
      EXPECT_NEAR((s->getEnd() - centre).norm(), 3.0, 1e-12);
    }
  }
  {
    // Perpendicular between the upper circle and the apex: still a circle; above the apex nothing.
    Curves circle;
    circle.count = c->planeIntersection(centre + 5.0 * z, z, nullptr, record.tolerance, circle.array, {},
                                        computation);
    ASSERT_EQ(circle.count, 1);
    // The radius at height 5 is 0.5 * (6 - 5) = 0.5.
    EXPECT_NEAR(static_cast<QRNArc*>(circle.array[0])->getMajorAxis(), 0.5, 1e-12);
    Curves none;
    // The mirrored half above the apex yields no section, although segment crossings there do
    // count. The reversed normal describes the same plane and must not change that.
    EXPECT_EQ(c->planeIntersection(centre + 6.5 * z, -z, nullptr, record.tolerance, none.array, {}, computation),
              0);
    // This plane is parallel to the axis at distance 4, beyond the base radius of 3, so it misses.
    EXPECT_EQ(c->planeIntersection(centre + 4.0 * y, y, nullptr, record.tolerance, none.array, {}, computation), 0);
  }
  {
    // Oblique but flatter than a generatrix: one ellipse on the cone and in the plane.
    const QRNReal3D m = (z + 0.3 * x).versor();
    const QRNReal3D Q = centre + 2.0 * z;
    Curves ellipse;
    // Along x the plane changes height by 0.3 per unit while a generatrix climbs 4 over a radius
    // change of 2, a slope of 2. The flatter plane cuts all generatrices on one side of the apex,
    // which closes the curve.
    ellipse.count = c->planeIntersection(Q, m, nullptr, record.tolerance, ellipse.array, {}, computation);
    ASSERT_EQ(ellipse.count, 1);
    expectOn(*c, ellipse.array[0], 1e-9);
    for (int k = 0; k < 8; ++k)
      EXPECT_NEAR((ellipse.array[0]->evaluateAt(k / 8.0) - Q).dot(m), 0.0, 1e-9);
  }
  {
    // Steeper than a generatrix: the generic intersection with the planar surface.
    const QRNReal3D m = (x + 0.2 * z).versor();
    const QRNReal3D e1 = m.cross(y).versor();
    const QRNReal3D Q = centre + 0.8 * x + 2.0 * z;
    // The plane's slope is 5 against the generatrix's 2, so the section is open and this branch
    // needs a real planar surface. The square has its centre at Q and sides of length 10 along y
    // and e1, both perpendicular to m, so it reaches past the cone's height of 4.
    QRNPolygon plane(&record, {Q - 5.0 * y - 5.0 * e1, Q + 5.0 * y - 5.0 * e1, Q + 5.0 * y + 5.0 * e1,
                               Q - 5.0 * y + 5.0 * e1});
    ASSERT_TRUE(plane.init(true));
    Curves curves;
    curves.count = c->planeIntersection(Q, m, &plane, record.tolerance, curves.array, {}, computation);
    // A search may deliver the section in several pieces, so their number is left open. The looser
    // 1e-2 below allows for curves that are approximated.
    ASSERT_GE(curves.count, 1);
    for (int i = 0; i < curves.count; ++i)
      for (int k = 0; k <= 8; ++k)
      {
        const QRNReal3D p = curves.array[i]->evaluateAt(k / 8.0);
        EXPECT_NEAR((p - Q).dot(m), 0.0, 1e-2);
        EXPECT_NE(c->contains(p, 1e-2), 0);
      }
  }
}

TEST_F(QuadricIntersectionTest, PlaneSectionsOfAnEqualRadiiCone)
{
  // No apex: sections keep the radius at every height.
  auto c = cone(2.0, 2.0, 4.0, centre);
  const QRNReal3D y = frame.column(1), z = frame.column(2);
  // Removes the part of p - centre along the axis and measures what remains.
  const auto axisDistance = [&](const QRNReal3D& p) { return ((p - centre) - (p - centre).dot(z) * z).norm(); };
  Curves circle;
  circle.count = c->planeIntersection(centre + 1.5 * z, z, nullptr, record.tolerance, circle.array, {}, computation);
  ASSERT_EQ(circle.count, 1);
  for (int k = 0; k < 8; ++k)
    EXPECT_NEAR(axisDistance(circle.array[0]->evaluateAt(k / 8.0)), 2.0, 1e-12);
  Curves sides;
  sides.count = c->planeIntersection(centre, y, nullptr, record.tolerance, sides.array, {}, computation);
  ASSERT_EQ(sides.count, 2);
  // With equal radii the slope is zero and no apex exists for the lines to start from, as they do
  // on a true cone. Checking both ends and the middle shows that they keep to the wall along their
  // whole length.
  for (int i = 0; i < 2; ++i)
    for (double t : {0.0, 0.5, 1.0})
      EXPECT_NEAR(axisDistance(sides.array[i]->evaluateAt(t)), 2.0, 1e-12);
}

TEST_F(QuadricIntersectionTest, PlaneSectionsOfTheCylinder)
{
  // An axis-aligned frame keeps the tangent plane's double root exact.
  frame = QRNMatrix3D();
  auto c = cylinder(2.0, 5.0, centre, frame);
  const QRNReal3D x = frame.column(0), y = frame.column(1), z = frame.column(2);
  // A plane at distance d from the axis cuts the wall at y = +-sqrt(4 - d * d). For d = 1 that is
  // +-1.73, for d = 2 the two lines fall together and one is returned, and for d = 2.5 there is
  // none.
  const struct
  {
    double offset;
    int expected;
  } parallel[] = {{0.0, 2}, {1.0, 2}, {2.0, 1}, {2.5, 0}};
  for (const auto& p : parallel)
  {
    Curves lines;
    lines.count = c->planeIntersection(centre + p.offset * x + 3.0 * z, x, nullptr, record.tolerance,
                                       lines.array, {}, computation);
    ASSERT_EQ(lines.count, p.expected) << p.offset;
    for (int i = 0; i < lines.count; ++i)
    {
      const auto* s = static_cast<QRNSegment*>(lines.array[i]);
      // The lines run upwards over the full height, whatever height the plane's point has; here it
      // is at 3.
      EXPECT_NEAR((s->getEnd() - s->getStart() - 5.0 * z).norm(), 0.0, 1e-12);
      EXPECT_NEAR((frame.transposed() * (s->getStart() - centre)).x, p.offset, 1e-12);
    }
  }
  const double tilt = 0.6;
  const QRNReal3D m = (std::cos(tilt) * z + std::sin(tilt) * y).versor();
  Curves ellipse;
  ellipse.count = c->planeIntersection(centre + 2.0 * z, m, nullptr, 0.0, ellipse.array, {}, computation);
  ASSERT_EQ(ellipse.count, 1);
  const auto* arc = static_cast<QRNArc*>(ellipse.array[0]);
  // Tilting the plane stretches the section in one direction only: 2 / cos(0.6) is about 2.42, and
  // across it the radius stays 2. The ellipse rises and falls by 2 * tan(0.6), about 1.37, around
  // height 2, so it fits between 0 and 5.
  EXPECT_NEAR(arc->getMajorAxis(), 2.0 / std::cos(tilt), 1e-12);
  EXPECT_NEAR(arc->getMinorAxis(), 2.0, 1e-12);
  expectOn(*c, ellipse.array[0], 1e-9);
}

TEST_F(QuadricIntersectionTest, CoaxialConesAndCylinders)
{
  auto a = cone(1.0, 3.0, 4.0, centre);
  const QRNReal3D z = frame.column(2);
  {
    // The same slope the same way: parallel nappes.
    auto b = cone(1.0, 3.0, 4.0, centre + 1.0 * z);
    // With b raised by 1 the radii are 0.5 * (6 - z) and 0.5 * (7 - z), which differ by 0.5 at
    // every height. The mirrored half of the first cone would meet b at z = 6.5, and that is not
    // counted.
    Curves none;
    EXPECT_EQ(a->intersectsCone(b.get(), record.tolerance, none.array, {}, computation), 0);
  }
  {
    // This cone is steeper in radius: 4 - 1.75 * (z + 1) equals 3 - 0.5z at z = -0.6, where both
    // radii are 3.3. That is below the first cone's base, so the circle is returned without a cut
    // to the frustum.
    auto b = cone(0.5, 4.0, 2.0, centre - 1.0 * z);
    Curves circle;
    circle.count = a->intersectsCone(b.get(), record.tolerance, circle.array, {}, computation);
    ASSERT_EQ(circle.count, 1);
    ASSERT_TRUE(circle.array[0]->init(true));
    expectOn(*a, circle.array[0], 1e-9);
    expectOn(*b, circle.array[0], 1e-9);
  }
  {
    // Facing the other way.
    std::unique_ptr<ConeProbe> b(new ConeProbe(&record, 1.0, 2.0, 3.0, centre + 8.0 * z,
                                               QRNMatrix3D(frame.column(0), -frame.column(1), -z)));
    // The second cone hangs down from height 8 with radius 2 - (8 - z) / 3. It equals 3 - 0.5z at
    // z = 4.4, with radius 0.8, between the two upper circles at heights 4 and 5. Two axes are
    // negated in its frame to keep it right-handed.
    ASSERT_TRUE(b->init(true));
    Curves circle;
    circle.count = a->intersectsCone(b.get(), record.tolerance, circle.array, {}, computation);
    ASSERT_EQ(circle.count, 1);
    ASSERT_TRUE(circle.array[0]->init(true));
    expectOn(*a, circle.array[0], 1e-9);
    expectOn(*b, circle.array[0], 1e-9);
  }
  {
    auto thin = cylinder(2.0, 9.0, centre - 2.0 * z, frame);
    // The mixed pair can be asked from either surface, and both must give the circle at height 2,
    // where the cone's radius is 2.
    for (bool coneFirst : {true, false})
    {
      Curves circle;
      circle.count = coneFirst ? a->intersectsCylinder(thin.get(), record.tolerance, circle.array, {}, computation)
                               : thin->intersectsCone(a.get(), record.tolerance, circle.array, {}, computation);
      ASSERT_EQ(circle.count, 1);
      ASSERT_TRUE(circle.array[0]->init(true));
      expectOn(*a, circle.array[0], 1e-9);
      expectOn(*thin, circle.array[0], 1e-9);
    }
    auto wide = cylinder(3.0, 9.0, centre, frame);
    Curves none;
    // A cylinder of radius 3 meets the cone at its base circle, and this shared end does not count
    // as an intersection curve.
    EXPECT_EQ(a->intersectsCylinder(wide.get(), record.tolerance, none.array, {}, computation), 0);
  }
}

TEST_F(QuadricIntersectionTest, CrossingCylindersGiveTwoEllipses)
{
  const double r = 1.5;
  auto a = cylinder(r, 6.0, QRNReal3D(0.0, 0.0, -3.0), QRNMatrix3D());
  {
    auto parallel = cylinder(r, 6.0, QRNReal3D(1.0, 0.0, -3.0), QRNMatrix3D());
    Curves none;
    EXPECT_EQ(a->intersectsCylinder(parallel.get(), record.tolerance, none.array, {}, computation), 0);
  }
  // The x axis as the second axis.
  auto b = cylinder(r, 6.0, QRNReal3D(-3.0, 0.0, 0.0), QRNMatrix3D(0.0, 0.0, 1.0, 0.0, 1.0, 0.0, -1.0, 0.0, 0.0));
  // The public entry has to recognise the other surface as a cylinder and reach the same closed
  // form as the direct call.
  for (bool viaDispatch : {false, true})
  {
    Curves ellipses;
    ellipses.count = viaDispatch ? a->intersects(b.get(), record.tolerance, ellipses.array, {}, computation)
                                 : a->intersectsCylinder(b.get(), record.tolerance, ellipses.array, {}, computation);
    ASSERT_EQ(ellipses.count, 2);
    for (int i = 0; i < 2; ++i)
    {
      const auto* e = static_cast<QRNArc*>(ellipses.array[i]);
      // The cylinders are x^2 + y^2 = r^2 and y^2 + z^2 = r^2, so x^2 = z^2 on the intersection.
      // It lies in the planes x = z and x = -z, which cut an ellipse of half-axis r along y and r
      // * sqrt(2) across, about 2.12 for r = 1.5.
      EXPECT_NEAR(e->getMajorAxis(), r * std::sqrt(2.0), 1e-12);
      EXPECT_NEAR(e->getMinorAxis(), r, 1e-12);
      expectOn(*a, ellipses.array[i], 1e-9);
      expectOn(*b, ellipses.array[i], 1e-9);
    }
  }
}

}  // namespace
