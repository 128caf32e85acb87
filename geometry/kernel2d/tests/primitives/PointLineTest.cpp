// Points and lines in both metrics, their handles and null objects, and the
// failures of the kernel as exception kinds with their fixed messages.

#include <ShapeKernel/BoxEllipsoidic2D.h>
#include <ShapeKernel/BoxEuclidean2D.h>
#include <ShapeKernel/Factories.h>
#include <ShapeKernel/GeometricException.h>
#include <ShapeKernel/LineEllipsoidic2D.h>
#include <ShapeKernel/LineEuclidean2D.h>
#include <ShapeKernel/PointEllipsoidic2D.h>
#include <ShapeKernel/PointEuclidean2D.h>
#include <ShapeKernel/Settings.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <thread>
#include <vector>

using namespace QRN::ShapeKernel;
namespace ex = QRN::EXCEPTION;

namespace {

// Checks points, lines and handles against values worked out by hand. Failures run through a
// table: thrown turns the exception leaving a call into a kind name and message, and kindName
// gives the name that a Kind must match, so an enumerator, its case label and its handler have to
// change together. The metric tests then pin results and limits, such as wrapped angles and
// inclusive ends. The last test shows copied handles sharing an implementation while assignment
// and threads leave the other handles' values alone.
enum class Kind
{
  InvalidGeometry,
  IncompatibleGeometry,
  DegenerateGeometry,
  OutofRange,
  GreaterThanDistMax,
  NotImplemented
};

// The strings must equal those returned by thrown letter for letter, since the two are compared as
// text.
const char* kindName(Kind k)
{
  // Without a default label, a compiler that checks enum switches can point out a Kind with no
  // case. The fallback "?" matches nothing thrown returns, so such a row fails instead of passing.
  switch (k) {
  case Kind::InvalidGeometry: return "InvalidGeometry";
  case Kind::IncompatibleGeometry: return "IncompatibleGeometry";
  case Kind::DegenerateGeometry: return "DegenerateGeometry";
  case Kind::OutofRange: return "OutofRange";
  case Kind::GreaterThanDistMax: return "GreaterThanDistMax";
  case Kind::NotImplemented: return "NotImplemented";
  }
  return "?";
}

// The kind and the message of what `call` throws ("none" when it returns).
std::pair<std::string, std::string> thrown(const std::function<void()>& call)
{
  // Handlers are tried from top to bottom, so the general GeometricException stays last; placed
  // earlier, it would take any exception derived from it and hide the kind. An exception that none
  // of them matches leaves this function and fails the test that called it.
  try {
    call();
  } catch (const ex::InvalidGeometry& e) {
    return {"InvalidGeometry", e.getMessage()};
  } catch (const ex::IncompatibleGeometry& e) {
    return {"IncompatibleGeometry", e.getMessage()};
  } catch (const ex::DegenerateGeometry& e) {
    return {"DegenerateGeometry", e.getMessage()};
  } catch (const ex::OutofRange& e) {
    return {"OutofRange", e.getMessage()};
  } catch (const ex::GreaterThanDistMax& e) {
    return {"GreaterThanDistMax", e.getMessage()};
  } catch (const ex::NotImplemented& e) {
    return {"NotImplemented", e.getMessage()};
  } catch (const ex::GeometricException& e) {
    return {"GeometricException", e.getMessage()};
  }
  // No Kind is named "none" and no row expects an empty message, so a call that returns normally
  // fails both comparisons.
  return {"none", ""};
}

// One row of the failure table. The call is stored, not run, so building the table throws nothing
// from the kernel. Lambdas that capture by reference need the test's local objects to outlive the
// row.
struct FailureCase
{
  const char* name;
  std::function<void()> call;
  Kind kind;
  const char* message;
};

const char* kInvalid = "Invalid geometric object";
const char* kIncompatible = "Incompatible geometry";
const char* kDegenerate = "Geometric object is degenerate";
const char* kLatitude = "Latitude is out of range";

// These have static storage duration, so the table's lambdas can use them without capturing them.
// They are built before the tests run.
const Point2D planarA(PointEuclidean2D(1.0, 2.0));
const Point2D planarB(PointEuclidean2D(4.0, 6.0));
const Point2D ellA(PointEllipsoidic2D(10.0, 20.0));
const Point2D ellB(PointEllipsoidic2D(11.0, 21.0));

}  // namespace

// The kind depends on which operand is at fault. An invalid receiver gives InvalidGeometry, except
// in the conversions toEuclidean and toEllipsoidic, which give IncompatibleGeometry. An invalid
// argument to a valid planar point counts as a metric mismatch: planarA.lineTo(invalid) is
// IncompatibleGeometry, and makeSegment likewise answers differently for an invalid first and an
// invalid second point.
TEST(KernelFailures, EachKindAndMessage)
{
  // Default construction gives an invalid handle; it does not throw until the handle is used.
  const Point2D invalid;
  const Line2D invalidLine;
  const Line2D planarLine(LineEuclidean2D(PointEuclidean2D(0, 0), 45.0));
  const Line2D ellLine(LineEllipsoidic2D(PointEllipsoidic2D(0, 0), 45.0));
  // Several rows sit right at a limit: coordinate indices -1 and 2 enclose the valid 0 and 1, and
  // latitudes of 90.000001 either side lie just past the poles. Incident angles 0 and 180 would
  // need a sight line parallel to the given line, which gives no single meeting point.
  const std::vector<FailureCase> cases = {
    {"invalid point equals", [&] { invalid.equals(planarA); }, Kind::InvalidGeometry, kInvalid},
    {"invalid point distance", [&] { invalid.distance(planarA); }, Kind::InvalidGeometry, kInvalid},
    {"invalid point coord", [&] { invalid.coord(); }, Kind::InvalidGeometry, kInvalid},
    {"invalid point factory", [&] { makeLine(invalid, 10.0); }, Kind::InvalidGeometry, kInvalid},
    {"invalid point toEuclidean", [&] { invalid.toEuclidean(); }, Kind::IncompatibleGeometry, kIncompatible},
    {"invalid line azimuth", [&] { invalidLine.azimuth(); }, Kind::InvalidGeometry, kInvalid},
    {"invalid line contains curve", [&] { invalidLine.contains(Curve2D()); }, Kind::InvalidGeometry, kInvalid},
    {"invalid line toEllipsoidic", [&] { invalidLine.toEllipsoidic(); }, Kind::IncompatibleGeometry,
     kIncompatible},
    {"invalid box center", [] { Box2D().center(); }, Kind::InvalidGeometry, kInvalid},
    {"invalid box toEuclidean", [] { Box2D().toEuclidean(); }, Kind::IncompatibleGeometry, kIncompatible},
    {"invalid curve start", [] { Curve2D().startPoint(); }, Kind::InvalidGeometry, kInvalid},
    {"planar equals ellipsoidic", [] { planarA.equals(ellA); }, Kind::IncompatibleGeometry, kIncompatible},
    {"planar distance ellipsoidic", [] { planarA.distance(ellA); }, Kind::IncompatibleGeometry, kIncompatible},
    {"planar lineTo ellipsoidic", [] { planarA.lineTo(ellA); }, Kind::IncompatibleGeometry, kIncompatible},
    {"planar lineTo invalid", [&] { planarA.lineTo(invalid); }, Kind::IncompatibleGeometry, kIncompatible},
    {"ellipsoidic toEuclidean", [] { ellA.toEuclidean(); }, Kind::IncompatibleGeometry, kIncompatible},
    {"planar line with ellipsoidic point", [&] { planarLine.contains(ellA); }, Kind::IncompatibleGeometry,
     kIncompatible},
    {"lines of both metrics", [&] { planarLine.intersect(ellLine); }, Kind::IncompatibleGeometry, kIncompatible},
    {"coord 2", [] { planarA.coord(2); }, Kind::InvalidGeometry, kInvalid},
    {"coord -1", [] { planarA.coord(-1); }, Kind::InvalidGeometry, kInvalid},
    {"coord 2 ellipsoidic", [] { ellA[2]; }, Kind::InvalidGeometry, kInvalid},
    {"coord -1 ellipsoidic", [] { ellA(-1); }, Kind::InvalidGeometry, kInvalid},
    {"latitude above 90", [] { PointEllipsoidic2D(0.0, 90.000001); }, Kind::OutofRange, kLatitude},
    {"latitude below -90", [] { PointEllipsoidic2D(0.0, -90.000001); }, Kind::OutofRange, kLatitude},
    {"planar line of one point", [] { LineEuclidean2D(PointEuclidean2D(1, 1), PointEuclidean2D(1, 1)); },
     Kind::DegenerateGeometry, kDegenerate},
    {"ellipsoidic lineTo itself", [] { ellA.lineTo(ellA); }, Kind::DegenerateGeometry, kDegenerate},
    {"geodesic line of one point",
     [] { LineEllipsoidic2D(PointEllipsoidic2D(5, 5), PointEllipsoidic2D(5, 5)); }, Kind::DegenerateGeometry,
     kDegenerate},
    {"planar incident angle 0", [&] { planarA.incidentPointAtFixedAngle(planarLine, 0.0); },
     Kind::InvalidGeometry, kInvalid},
    {"planar incident angle 180", [&] { planarA.incidentPointAtFixedAngle(planarLine, 180.0); },
     Kind::InvalidGeometry, kInvalid},
    {"box latitude 91", [] { BoxEllipsoidic2D(QRNReal2D(0, 91)); }, Kind::OutofRange, kLatitude},
    {"metric 2 without line", [] { makePoint(QRNReal2D(1, 2), METRIC_OF_LINE); }, Kind::InvalidGeometry,
     kInvalid},
    {"metric 5", [] { makePoint(QRNReal2D(1, 2), static_cast<MetricType>(5)); }, Kind::InvalidGeometry,
     kInvalid},
    {"rhumb line with metric 2", [] { makeRhumbLine(QRNReal2D(0, 0), QRNReal2D(1, 1), METRIC_OF_LINE); },
     Kind::InvalidGeometry, kInvalid},
    {"segment latitude 91", [] { makeSegment(QRNReal2D(0, 0), QRNReal2D(1, 91), METRIC_ELLIPSOIDIC); },
     Kind::OutofRange, kLatitude},
    {"bounding box of both metrics", [] { makeBoundingBox(planarA, ellA); }, Kind::IncompatibleGeometry,
     kIncompatible},
    {"segment of both metrics", [] { makeSegment(planarA, ellA); }, Kind::IncompatibleGeometry, kIncompatible},
    {"segment from invalid", [&] { makeSegment(invalid, planarA); }, Kind::InvalidGeometry, kInvalid},
    {"segment to invalid", [&] { makeSegment(planarA, invalid); }, Kind::IncompatibleGeometry, kIncompatible},
    {"empty polyline", [] { makePolyLine(std::vector<Point2D>()); }, Kind::InvalidGeometry, kInvalid},
    {"polyline ending ellipsoidic", [] { makePolyLine(std::vector<Point2D>{planarA, planarB, ellA}); },
     Kind::IncompatibleGeometry, kIncompatible},
    {"arc on an invalid line, metric 2", [] { makeArc(Line2D(), QRNReal2D(0, 0), METRIC_OF_LINE); },
     Kind::InvalidGeometry, kInvalid},
    {"arc on an ellipsoidic line, metric 0", [&] { makeArc(ellLine, QRNReal2D(0, 0), METRIC_EUCLIDEAN); },
     Kind::IncompatibleGeometry, kIncompatible},
    {"buffer curve of an invalid curve", [] { makeBufferCurve(Curve2D(), 1.0); }, Kind::InvalidGeometry,
     kInvalid},
    {"planar moving spiral", [] { makeMovingSpiral(planarA, planarB, 1.0, 2.0, 3.0); }, Kind::NotImplemented,
     "Not implemented: makeMovingSpiral Euclidean"},
    {"planar arc locus from points", [&] { makeArcLocus(planarLine, 1.0, 2.0, planarA, planarB); },
     Kind::NotImplemented, "ArcLocusEuclidean2D makeArcLocus"},
    {"ellipsoidic wind spiral with direction", [&] { makeWindSpiral(ellA, ellB, ellLine, 1.0, true); },
     Kind::NotImplemented, "WindSpiralEllipsoidic2D::WindSpiralEllipsoidic2D outDir"},
    {"segment of equal points", [] { makeSegment(planarA, planarA); }, Kind::DegenerateGeometry,
     "Geometric object is degenerate"},
    {"arc tangent to one line at its own origin", [&] { makeArcFromFirstOrigin(ellLine, ellLine); },
     Kind::InvalidGeometry, "Invalid geometric object"},
  };
  // EXPECT rather than ASSERT lets the loop go on after a mismatch, so one run reports every
  // failing row by name.
  for (const FailureCase& c : cases) {
    const auto [kind, message] = thrown(c.call);
    EXPECT_EQ(kind, kindName(c.kind)) << c.name;
    EXPECT_EQ(message, c.message) << c.name;
  }
}

TEST(KernelFailures, FamilyAndNarrowNotImplemented)
{
  const ex::NotImplemented narrow(std::string("ArcEllipsoidic2D::nearestPointRhumbLine"));
  EXPECT_EQ(narrow.getMessage(), "ArcEllipsoidic2D::nearestPointRhumbLine");
  EXPECT_EQ(narrow.getMessageW(), L"ArcEllipsoidic2D::nearestPointRhumbLine");
  // Catching through the base Exception checks that a kernel failure can be handled without naming
  // its kind. FAIL() returns from the test instead of throwing, so the handler cannot swallow it.
  try {
    Point2D().distance(planarA);
    FAIL();
  } catch (const QRN::EXCEPTION::Exception& e) {
    EXPECT_STREQ(e.what(), "Invalid geometric object");
  }
  const ex::MultiCurveNearestPointException empty;
  EXPECT_EQ(empty.getMessage(), "");
  ex::MultiCurveNearestPointException withIndices;
  // The indices are kept in a std::set, so {3, 1} reads back as {1, 3}, and a copy of the
  // exception must carry them along.
  withIndices.m_indices = {3, 1};
  const ex::MultiCurveNearestPointException copy(withIndices);
  EXPECT_EQ(copy.m_indices, (std::set<int>{1, 3}));
}

TEST(PlanarPoints, Cases)
{
  const PointEuclidean2D origin(0, 0);
  // The approximated distance is the squared one, 9 + 16 = 25, while distance takes the root, 5.
  // Comparing a result of one with a limit meant for the other would be wrong.
  EXPECT_EQ(origin.approximatedDistance(PointEuclidean2D(3, 4)), 25.0);
  EXPECT_EQ(origin.distance(PointEuclidean2D(3, 4)), 5.0);
  // One tolerance apart along x: the coordinate test passes, dx^2 < t^2 fails.
  EXPECT_FALSE(origin.equals(PointEuclidean2D(tolerance, 0)));
  // Half a tolerance on both axes gives 0.25 t^2 + 0.25 t^2 = 0.5 t^2, which is below t^2.
  EXPECT_TRUE(origin.equals(PointEuclidean2D(0.5 * tolerance, 0.5 * tolerance)));
  // Positive angles turn clockwise, so (1, 0) goes to (0, -1) and not to (0, 1).
  const PointEuclidean2D turned = PointEuclidean2D(1, 0).rotate(origin, 90.0);
  EXPECT_NEAR(turned.x(), 0.0, 1e-15);
  EXPECT_NEAR(turned.y(), -1.0, 1e-15);
  EXPECT_EQ(origin.rotate(origin, 33.0).coord().x, 0.0);
  // The point of the x axis seen from (0, 1) 45 degrees off the axis direction.
  const PointEuclidean2D seen =
    PointEuclidean2D(0, 1).incidentPointAtFixedAngle(LineEuclidean2D(origin, 90.0), 45.0);
  // The foot of (0, 1) is the origin, and at 45 degrees the offset along the line equals the
  // height, 1. It is counted in the line's direction, here east.
  EXPECT_NEAR(seen.x(), 1.0, 1e-12);
  EXPECT_NEAR(seen.y(), 0.0, 1e-12);
  // Only the line's direction and the distance matter: azimuth 90 is east, so 2.5 is added to x.
  const PointEuclidean2D moved = origin.translate(LineEuclidean2D(origin, 90.0), 2.5);
  EXPECT_NEAR(moved.x(), 2.5, 1e-15);
}

TEST(PlanarLines, Cases)
{
  const PointEuclidean2D o(0, 0);
  struct AzimuthCase
  {
    const char* name;
    LineEuclidean2D line;
    double azimuth;
  };
  // Azimuths run clockwise from the y axis, so west is 270 and not -90. The default line serves as
  // the north row.
  const AzimuthCase azimuths[] = {
    {"east", LineEuclidean2D(o, 90.0), 90.0},
    {"south", LineEuclidean2D(o, PointEuclidean2D(0, -1)), 180.0},
    {"west", LineEuclidean2D(o, PointEuclidean2D(-1, 0)), 270.0},
    {"north", LineEuclidean2D(), 0.0},
  };
  for (const AzimuthCase& c : azimuths)
    EXPECT_NEAR(c.line.azimuth(), c.azimuth, 1e-12) << c.name;
  EXPECT_NEAR(LineEuclidean2D(o, 90.0).direction().x, 1.0, 1e-15);

  const LineEuclidean2D up;
  // The default line starts at (0, 0) and points along +y, so moving it by 5 puts its origin at y
  // = 5.
  EXPECT_EQ(up.move(5).origin().y(), 5.0);
  EXPECT_NEAR(up.rotate(90).direction().x, 1.0, 1e-15);
  EXPECT_NEAR(up.rotate(-90).direction().x, -1.0, 1e-15);
  // Turning about a point moves the origin as well as the direction. Seen from (10, 0) the origin
  // lies at (-10, 0); a clockwise quarter turn makes that (0, 10), hence (10, 10).
  const LineEuclidean2D around = up.rotate(PointEuclidean2D(10, 0), 90);
  EXPECT_NEAR(around.origin().x(), 10.0, 1e-12);
  EXPECT_NEAR(around.origin().y(), 10.0, 1e-12);
  EXPECT_NEAR(around.direction().x, 1.0, 1e-15);
  // The side is 1 to the left of the direction, -1 to the right and 0 on the line.
  EXPECT_EQ(up.getPointSide(PointEuclidean2D(-1, 0)), 1);
  EXPECT_EQ(up.getPointSide(PointEuclidean2D(1, 0)), -1);
  EXPECT_EQ(up.getPointSide(PointEuclidean2D(0, 7)), 0);
  const LineEuclidean2D az10(o, 10.0);
  // The angle is signed and takes the shorter way: 350 - 10 = 340 becomes -20.
  EXPECT_NEAR(az10.angleBetween(LineEuclidean2D(o, 350.0)), -20.0, 1e-12);
  // For opposite directions the sign is fixed as +180, not -180.
  EXPECT_EQ(LineEuclidean2D(o, 90.0).angleBetween(LineEuclidean2D(o, 270.0)), 180.0);
  // Parallel, opposite and even identical lines give an empty result, so an empty answer does not
  // mean that the lines have no common point.
  EXPECT_TRUE(up.intersect(LineEuclidean2D(PointEuclidean2D(1, 0), 0.0)).empty());
  EXPECT_TRUE(up.intersect(LineEuclidean2D(PointEuclidean2D(1, 0), 180.0)).empty());
  EXPECT_TRUE(up.intersect(up).empty());
  const std::vector<PointEuclidean2D> x = up.intersect(LineEuclidean2D(PointEuclidean2D(3, 2), 270.0));
  // ASSERT stops the test here if the size is wrong, since x[0] is read next.
  ASSERT_EQ(x.size(), 1u);
  EXPECT_NEAR(x[0].x(), 0.0, 1e-15);
  EXPECT_NEAR(x[0].y(), 2.0, 1e-15);
  const Line2D forward(LineEuclidean2D(o, PointEuclidean2D(1, 1)));
  const Line2D backward(LineEuclidean2D(PointEuclidean2D(1, 1), o));
  // The two lines run at 45 and 225 degrees, so equality looks at the points covered and ignores
  // the direction.
  EXPECT_TRUE(forward.equals(backward));
  // The origin counts as both forward and backward, so the two answers do not exclude each other.
  EXPECT_TRUE(up.isForward(o));
  EXPECT_TRUE(up.isBackward(o));
  EXPECT_NEAR(up.projectPoint(PointEuclidean2D(3, 4)).y(), 4.0, 1e-15);
  // The parameter is the signed distance from the origin to the foot of the point; y = -4 lies
  // behind an upward line.
  EXPECT_EQ(up.parameterAt(PointEuclidean2D(3, -4)), -4.0);
  // The corner test against a box.
  const BoxEuclidean2D box(PointEuclidean2D(1, 1), PointEuclidean2D(2, 2));
  // The line x = 1 only runs along the box's left edge, and touching counts as meeting. The
  // diagonal passes through two corners, while x = 0 leaves all four corners on its right.
  EXPECT_TRUE(LineEuclidean2D(PointEuclidean2D(1, 0), 0.0).intersect(box));
  EXPECT_TRUE(LineEuclidean2D(PointEuclidean2D(0, 0), 45.0).intersect(box));
  EXPECT_FALSE(up.intersect(box));
}

TEST(EllipsoidicPoints, Cases)
{
  // Longitudes wrap by 360: 190 becomes -170 and 540 becomes 180. Both 180 and -180 stay as given,
  // so one meridian has two spellings and comparing raw longitudes is not enough.
  EXPECT_EQ(PointEllipsoidic2D(190, 10).longitude(), -170.0);
  EXPECT_EQ(PointEllipsoidic2D(180, 0).longitude(), 180.0);
  EXPECT_EQ(PointEllipsoidic2D(-180, 0).longitude(), -180.0);
  EXPECT_EQ(PointEllipsoidic2D(540, 0).longitude(), 180.0);
  // The poles themselves are accepted.
  EXPECT_EQ(PointEllipsoidic2D(0, 90).latitude(), 90.0);
  EXPECT_EQ(PointEllipsoidic2D(0, -90).latitude(), -90.0);
  // The longitude difference of 358 degrees is wrapped to 2 before squaring, giving 4 in squared
  // degrees.
  EXPECT_EQ(PointEllipsoidic2D(179, 0).approximatedDistance(PointEllipsoidic2D(-179, 0)), 4.0);
  // The same point across the antimeridian.
  EXPECT_TRUE(PointEllipsoidic2D(180, 10).equals(PointEllipsoidic2D(-180, 10)));
  const PointEllipsoidic2D p(10, 20);
  const LineEllipsoidic2D l = p.lineTo(PointEllipsoidic2D(10, 30));
  EXPECT_NEAR(l.azimuth(), 0.0, 1e-9);
  // Rotating clockwise by 90 about a centre moves a point north of it to its east.
  const PointEllipsoidic2D north = PointEllipsoidic2D(0, 0).rotate(PointEllipsoidic2D(0, -1), 90.0);
  // The point starts one degree north of the centre (0, -1), so it ends about one degree east of
  // it, near (1, -1).
  EXPECT_GT(north.longitude(), 0.9);
  EXPECT_NEAR(north.latitude(), -1.0, 0.01);
  EXPECT_TRUE(p.rotate(p, 45.0).equals(p));
  // The point of the equator from which (0, 1) is seen at 90 degrees: its foot.
  const PointEllipsoidic2D seen = PointEllipsoidic2D(0, 1).incidentPointAtFixedAngle(
    LineEllipsoidic2D(PointEllipsoidic2D(-5, 0), 90.0), 90.0);
  EXPECT_NEAR(seen.longitude(), 0.0, 1e-7);
  EXPECT_NEAR(seen.latitude(), 0.0, 1e-9);
  // The line gives only the heading, due north, although it starts at (10, 0). From latitude 20,
  // 111 km is about one degree, so the point ends near 21 on the same meridian.
  const PointEllipsoidic2D moved = p.translate(LineEllipsoidic2D(PointEllipsoidic2D(10, 0), 0.0), 111000.0);
  EXPECT_NEAR(moved.longitude(), 10.0, 1e-9);
  EXPECT_GT(moved.latitude(), 20.9);
}

TEST(EllipsoidicLines, Cases)
{
  const PointEllipsoidic2D o(0, 0);
  // Angles outside the circle are brought back into it: -10 becomes 350 and 370 becomes 10.
  EXPECT_EQ(LineEllipsoidic2D(o, -10).azimuth(), 350.0);
  EXPECT_EQ(LineEllipsoidic2D(o, 0).rotate(370).azimuth(), 10.0);
  const Line2D ell370 = makeLine(Point2D(o), 370.0);
  EXPECT_EQ(ell370.azimuth(), 10.0);
  EXPECT_EQ(makeLine(Point2D(o), -90.0).azimuth(), 270.0);
  // 360 is kept and not reduced to 0, so north can appear as either value.
  EXPECT_EQ(makeLine(Point2D(o), 360.0).azimuth(), 360.0);
  const Line2D planar90 = makeLine(Point2D(PointEuclidean2D(0, 0)), 90.0);
  EXPECT_NEAR(planar90.toEuclidean().direction().x, 1.0, 1e-15);
  // moveTo a point within tol keeps the line itself.
  const LineEllipsoidic2D l(PointEllipsoidic2D(5, 5), 33.0);
  const LineEllipsoidic2D same = l.moveTo(PointEllipsoidic2D(5.0 + 1e-12, 5.0));
  // The result still has longitude exactly 5.0, not 5.0 + 1e-12, which shows that the original
  // line came back.
  EXPECT_EQ(same.origin().longitude(), 5.0);
  EXPECT_EQ(same.azimuth(), 33.0);
  // moveTo along its own geodesic keeps the geodesic.
  const LineEllipsoidic2D along = l.moveTo(l.pointFromOrigin(500000.0));
  // This point is 500 km + 300 km = 800 km along the original line.
  EXPECT_TRUE(l.contains(along.pointFromOrigin(300000.0)));
  // The heading of a geodesic changes along its way, so both results are compared with each other
  // and not with the starting 33 degrees.
  EXPECT_NEAR(l.move(500000.0).azimuth(), along.azimuth(), 1e-9);
  EXPECT_NEAR(l.angleBetween(l.rotate(25.0)), 25.0, 1e-9);
  EXPECT_TRUE(l.isForward(l.pointFromOrigin(1000.0)));
  EXPECT_FALSE(l.isForward(l.pointFromOrigin(-1000.0)));
  EXPECT_TRUE(l.isForward(l.origin()) && l.isBackward(l.origin()));
}

TEST(Handles, ValueSemantics)
{
  const Point2D none;
  // An empty handle is neither Euclidean nor ellipsoidic, so "not Euclidean" does not imply the
  // other metric. These queries answer false where others, such as coord, throw.
  EXPECT_FALSE(none.isValid());
  EXPECT_FALSE(none.isEuclidean());
  EXPECT_FALSE(none.isEllipsoidic());
  EXPECT_FALSE(Line2D().isValid());
  EXPECT_FALSE(Box2D().isValid());
  EXPECT_FALSE(Curve2D().isValid());
  EXPECT_FALSE(Curve2D().isSegment());
  EXPECT_FALSE(Segment2D().isValid());

  Point2D a(PointEuclidean2D(1, 2));
  Point2D b = a;
  EXPECT_EQ(&a.toEuclidean(), &b.toEuclidean());  // copies share one implementation
  b = Point2D(PointEllipsoidic2D(3, 4));
  EXPECT_TRUE(a.isEuclidean());  // replacing the copy leaves the original
  EXPECT_EQ(a.coord().x, 1.0);
  EXPECT_TRUE(b.isEllipsoidic());
  // Self-assignment must keep the value; letting go of the old implementation before taking the
  // new one could destroy it here.
  a = a;
  EXPECT_EQ(a.coord().y, 2.0);
  Point2D c;
  c = a;
  EXPECT_TRUE(c == a);
  EXPECT_TRUE(c != Point2D(PointEuclidean2D(1, 3)));
  // Assigning an empty handle makes c invalid, while a, which shared its implementation, keeps its
  // value.
  c = Point2D();
  EXPECT_THROW(c.coord(), ex::InvalidGeometry);
  EXPECT_EQ(a.coord(1), 2.0);

  Line2D l1(LineEuclidean2D(PointEuclidean2D(0, 0), 30.0));
  Line2D l2 = l1;
  // rotate returns a new line and does not alter the shared implementation, so l1 stays at 30
  // while l2 becomes 40.
  l2 = l2.rotate(10.0);
  EXPECT_NEAR(l1.azimuth(), 30.0, 1e-12);
  EXPECT_NEAR(l2.azimuth(), 40.0, 1e-12);

  // Handles copied and released on several threads share one implementation.
  const Point2D shared(PointEllipsoidic2D(1, 1));
  std::vector<std::thread> threads;
  // Each lambda captures its own handle by value, and each pass copies, assigns and releases
  // handles to the same implementation. With 4 x 10000 passes overlapping, the sharing must be
  // kept correctly between threads.
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([shared] {
      for (int i = 0; i < 10000; ++i) {
        Point2D copy = shared;
        Point2D other;
        other = copy;
        (void)other.isValid();
      }
    });
  // The threads must be joined before the vector goes, because destroying a joinable std::thread
  // ends the program.
  for (std::thread& t : threads)
    t.join();
  // After all copies are released, the implementation must still be alive for the remaining
  // handle.
  EXPECT_EQ(shared.coord().x, 1.0);
}
