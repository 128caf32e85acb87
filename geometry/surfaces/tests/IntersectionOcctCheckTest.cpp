// Surface/surface and curve/surface intersections against Open CASCADE on the
// same surfaces: a polygon's plane and two cylinders (GeomAPI_IntSS), two
// polygons (BRepAlgoAPI_Section of the same faces), a circle against the
// paraboloid and the plane (GeomAPI_IntCS); closed loops, seeds, and a
// computation cancelled at every one of its progress calls.
#include "GriddedSurfaces.h"

#include <SurfKit/QRNArc.h>
#include <SurfKit/QRNPolygon.h>
#include <SurfKit/QRNSkinParameters.h>

#include <Basics/QRNComputation.h>

#include <BRepAlgoAPI_Section.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepAdaptor_Curve.hxx>
#include <GeomAPI_IntCS.hxx>
#include <GeomAPI_IntSS.hxx>
#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_Circle.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_Plane.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Ax3.hxx>
#include <gp_Pln.hxx>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

gp_Pnt occt(const QRNReal3D& p) { return gp_Pnt(p.x, p.y, p.z); }
QRNReal3D ours(const gp_Pnt& p) { return QRNReal3D(p.X(), p.Y(), p.Z()); }

// The curves of one result, deleted with their array.
struct Curves
{
  // Null with a count of 0 is a valid empty result. The array and its curves belong to this
  // struct, so it must not be copied: both copies would delete them.
  QRNLine** array = nullptr;
  int count = 0;
  ~Curves()
  {
    for (int i = 0; i < count; ++i)
      delete array[i];
    delete[] array;
  }
  std::vector<QRNReal3D> samples(int perCurve = 20) const
  {
    // Both ends of each curve are included, giving perCurve + 1 points per curve.
    std::vector<QRNReal3D> points;
    for (int i = 0; i < count; ++i)
      for (int k = 0; k <= perCurve; ++k)
        points.push_back(array[i]->evaluateAt(double(k) / perCurve));
    return points;
  }
  double length() const
  {
    double sum = 0;
    for (int i = 0; i < count; ++i)
      sum += array[i]->getLength();
    return sum;
  }
};

double distanceToCurves(const QRNReal3D& p, const GeomAPI_IntSS& section)
{
  // Open CASCADE numbers its lines from 1. A line on which p has no projection is skipped; if that
  // happens for all of them, the huge starting value remains and fails the caller's bound.
  double best = 1e300;
  for (int i = 1; i <= section.NbLines(); ++i)
  {
    GeomAPI_ProjectPointOnCurve projection(occt(p), section.Line(i));
    if (projection.NbPoints() > 0)
      best = std::min(best, projection.LowerDistance());
  }
  return best;
}

// Distance to a cylinder of radius r about the y axis; p.y plays no part.
double cylinderGap(const QRNReal3D& p, double r) { return std::fabs(std::hypot(p.x, p.z) - r); }

// x = r sin u, y = v, z = r cos u, as CylinderPatch.
Handle(Geom_CylindricalSurface) occtCylinder(double r, const gp_Dir& axis, const gp_Dir& x)
{
  // gp_Ax3 takes the main direction first and the x direction second. With axis (0, 1, 0) and x =
  // (0, 0, 1), the angle 0 lies at z = r and a quarter turn leads to x = r.
  return new Geom_CylindricalSurface(gp_Ax3(gp_Pnt(0, 0, 0), axis, x), r);
}

// The plane z + 0.5 y = 0.8 as a polygon well beyond the cylinder patch.
std::vector<QRNReal3D> tiltedSquare()
{
  // Solves the plane equation for z, so the corners lie in it exactly: z = 1.8 at y = -2 and -0.2
  // at y = 2.
  const auto z = [](double y) { return 0.8 - 0.5 * y; };
  return {{-2, -2, z(-2)}, {2, -2, z(-2)}, {2, 2, z(2)}, {-2, 2, z(2)}};
}

TEST(IntersectionOcctCheck, PolygonPlaneAndCylinderMatchIntSS)
{
  QRNSkinParameters record;
  const double tol = record.tolerance;
  QRNPolygon plane(&record, tiltedSquare());
  ASSERT_TRUE(plane.init(true));
  GridCylinder cylinder(&record, -1.2, 1.2, -1, 1, 24, 16, 1.0);
  // The same plane as a point and a normal: (0, 0, 0.8) satisfies z + 0.5 y = 0.8, whose
  // coefficients are (0, 0.5, 1).
  GeomAPI_IntSS section(new Geom_Plane(gp_Pln(gp_Pnt(0, 0, 0.8), gp_Dir(0, 0.5, 1))),
                        occtCylinder(1.0, gp_Dir(0, 1, 0), gp_Dir(0, 0, 1)), 1e-9);
  ASSERT_TRUE(section.IsDone());
  ASSERT_GE(section.NbLines(), 1);

  // The exact curve: v = 1.6 - 2 cos u, leaving the patch at u = +-1.2.
  const double vEnd = 1.6 - 2 * std::cos(1.2);
  // From z = cos u and z = 0.8 - 0.5 v follows v = 1.6 - 2 cos u. At u = 1.2 that is about 0.875,
  // still within the patch's v range, so the curve leaves through the sides u = -1.2 and u = 1.2.
  const std::vector<QRNReal3D> seeds = {cylinder.evaluateAt(-1.2, vEnd), cylinder.evaluateAt(1.2, vEnd)};
  for (bool withSeeds : {false, true})
  {
    SCOPED_TRACE(withSeeds ? "with seeds" : "without seeds");
    // Declared inside the loop, so the curves of one pass are freed before the next.
    Curves result;
    QRNComputation computation;
    result.count = plane.intersects(&cylinder, tol, result.array, withSeeds ? seeds : std::vector<QRNReal3D>{},
                                    computation);
    ASSERT_GE(result.count, 1);
    for (const QRNReal3D& p : result.samples())
    {
      // Three independent checks per sample: on the cylinder, on the plane, and near Open
      // CASCADE's curve.
      EXPECT_LT(cylinderGap(p, 1.0), tol) << p.x << " " << p.y << " " << p.z;
      EXPECT_LT(std::fabs(plane.getNormalVersor().dot(p - plane.getOrigin())), tol);
      // Within tol of two surfaces meeting at an angle is within tol / sin(angle) of their curve.
      EXPECT_LT(distanceToCurves(p, section), 2 * tol);
    }
    // The curve's length inside the patch, from the exact parametrisation.
    double exact = 0;
    // Chords over 2000 steps of 0.0012 in u; their error is far below the one percent allowed
    // further down.
    for (int i = 0; i < 2000; ++i)
    {
      const auto at = [](double u) { return QRNReal3D(std::sin(u), 1.6 - 2 * std::cos(u), std::cos(u)); };
      const double u0 = -1.2 + 2.4 * i / 2000, u1 = -1.2 + 2.4 * (i + 1) / 2000;
      exact += (at(u1) - at(u0)).norm();
    }
    // Seeds pin the ends to the patch border, so the length must agree within 1 percent; without
    // them 5 percent is accepted.
    EXPECT_NEAR(result.length(), exact, withSeeds ? 0.01 * exact : 0.05 * exact);
    if (withSeeds)
    {
      // Both seeds end up as ends of the result.
      for (const QRNReal3D& s : seeds)
      {
        // The result may consist of several curves running in either direction, so both ends of
        // each are tried.
        bool found = false;
        for (int i = 0; i < result.count; ++i)
          found = found || (result.array[i]->evaluateAt(0) - s).norm() < 1e-9 ||
                  (result.array[i]->evaluateAt(1) - s).norm() < 1e-9;
        EXPECT_TRUE(found) << s.x << " " << s.y << " " << s.z;
      }
    }
  }
}

TEST(IntersectionOcctCheck, TwoCylindersMatchIntSS)
{
  QRNSkinParameters record;
  const double tol = record.tolerance;
  GridCylinder a(&record, -1.2, 1.2, -1.5, 1.5, 20, 20, 1.0);
  GridCylinder b(&record, -1.2, 1.2, -1.5, 1.5, 20, 20, 0.8);
  // b's axis along x: local (x, y, z) -> (y, -x, z).
  b.rotate(QRNMatrix3D(0, 1, 0, -1, 0, 0, 0, 0, 1));
  // Runs after the rotation, so whatever init computes belongs to the turned cylinder.
  b.init(true);
  // The second axis is (1, 0, 0), which is where the rotation above sends b's local y direction.
  GeomAPI_IntSS section(occtCylinder(1.0, gp_Dir(0, 1, 0), gp_Dir(0, 0, 1)),
                        occtCylinder(0.8, gp_Dir(1, 0, 0), gp_Dir(0, 0, 1)), 1e-9);
  ASSERT_TRUE(section.IsDone());
  Curves result;
  QRNComputation computation;
  result.count = a.intersects(&b, tol, result.array, {}, computation);
  // The patches cover only positive z, where the curve has one branch on each side of x = 0, so at
  // least two curves are expected.
  ASSERT_GE(result.count, 2);
  // Each starts at the far side of the range, so a missing branch can't satisfy the bounds below.
  double xMin = 1, xMax = -1;
  for (const QRNReal3D& p : result.samples())
  {
    EXPECT_LT(cylinderGap(p, 1.0), tol);
    EXPECT_LT(std::fabs(std::hypot(p.y, p.z) - 0.8), tol);
    EXPECT_LT(distanceToCurves(p, section), 2 * tol);
    xMin = std::min(xMin, p.x);
    xMax = std::max(xMax, p.x);
  }
  // Both branches, x = +-sqrt(y^2 + 0.36).
  EXPECT_LT(xMin, -0.59);
  EXPECT_GT(xMax, 0.59);
}

TEST(IntersectionOcctCheck, ClosedLoopIsNotExtendedTowardSeeds)
{
  QRNSkinParameters record;
  const double tol = record.tolerance;
  // z = u^2 + v^2 cut by z = 0.25: the circle of radius 0.5, a closed chain.
  GridParaboloid bowl(&record, -1, 1, -1, 1, 24, 24, 1.0, 1.0);
  QRNPolygon plane(&record, std::vector<QRNReal3D>{{-2, -2, 0.25}, {2, -2, 0.25}, {2, 2, 0.25}, {-2, 2, 0.25}});
  ASSERT_TRUE(plane.init(true));
  // A seed on the circle itself, at angle 2, tempts the algorithm to prolong a chain that is
  // already complete.
  const QRNReal3D onCircle(0.5 * std::cos(2.0), 0.5 * std::sin(2.0), 0.25);
  Curves result;
  QRNComputation computation;
  result.count = plane.intersects(&bowl, tol, result.array, {onCircle}, computation);
  ASSERT_EQ(result.count, 1);
  for (const QRNReal3D& p : result.samples(50))
    EXPECT_LT(std::fabs(std::hypot(p.x, p.y) - 0.5), tol);
  // Closed, and not wrapped further around itself toward the seed.
  EXPECT_LT((result.array[0]->evaluateAt(0) - result.array[0]->evaluateAt(1)).norm(), 1e-9);
  // The circumference is 2 pi * 0.5 = pi; a curve running on past its start would be longer.
  EXPECT_NEAR(result.length(), M_PI, 0.01);
}

TEST(IntersectionOcctCheck, TwoPolygonsMatchBRepSection)
{
  QRNSkinParameters record;
  const std::vector<QRNReal3D> floor = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}};
  // The wall stands at x = 1 and spans y from 0.5 to 3, while the floor ends at y = 2. Their
  // common part runs from (1, 0.5, 0) to (1, 2, 0), with one end set by each polygon.
  const std::vector<QRNReal3D> wall = {{1, 0.5, -1}, {1, 3, -1}, {1, 3, 1}, {1, 0.5, 1}};
  QRNPolygon a(&record, floor), b(&record, wall);
  ASSERT_TRUE(a.init(true) && b.init(true));
  const auto face = [](const std::vector<QRNReal3D>& points)
  {
    BRepBuilderAPI_MakePolygon wire;
    for (const QRNReal3D& p : points)
      wire.Add(occt(p));
    // Closing adds the edge from the last point back to the first, without which the wire would
    // not bound a face.
    wire.Close();
    return BRepBuilderAPI_MakeFace(wire.Wire(), true).Face();
  };
  BRepAlgoAPI_Section cut(face(floor), face(wall));
  ASSERT_TRUE(cut.IsDone());
  std::vector<QRNReal3D> ends;
  for (TopExp_Explorer e(cut.Shape(), TopAbs_EDGE); e.More(); e.Next())
  {
    const BRepAdaptor_Curve edge(TopoDS::Edge(e.Current()));
    ends.push_back(ours(edge.Value(edge.FirstParameter())));
    ends.push_back(ours(edge.Value(edge.LastParameter())));
  }
  // Two end points mean exactly one edge, so ends[0] and ends[1] describe the whole section.
  ASSERT_EQ(ends.size(), 2u);

  Curves result;
  QRNComputation computation;
  result.count = a.intersects(&b, record.tolerance, result.array, {}, computation);
  ASSERT_EQ(result.count, 1);
  // Two planes must yield a true segment, not a general curve that happens to be straight.
  EXPECT_EQ(result.array[0]->getType(), QRNGeometricalObject::SEGMENT);
  const QRNReal3D s = result.array[0]->evaluateAt(0), t = result.array[0]->evaluateAt(1);
  // The direction of the segment is left open, so both orders of the ends are accepted.
  const bool same = (s - ends[0]).norm() < 1e-12 && (t - ends[1]).norm() < 1e-12;
  const bool swapped = (s - ends[1]).norm() < 1e-12 && (t - ends[0]).norm() < 1e-12;
  EXPECT_TRUE(same || swapped);

  // Parallel planes, and planes whose outlines' intervals on the line miss each other.
  QRNPolygon lifted(&record, std::vector<QRNReal3D>{{0, 0, 1}, {2, 0, 1}, {2, 2, 1}, {0, 2, 1}});
  QRNPolygon away(&record, std::vector<QRNReal3D>{{1, 5, -1}, {1, 6, -1}, {1, 6, 1}, {1, 5, 1}});
  ASSERT_TRUE(lifted.init(true) && away.init(true));
  // A non-null starting pointer tells an output that was left alone from one that was cleared.
  QRNLine* sentinel[1] = {nullptr};
  QRNLine** untouched = sentinel;
  QRNLine** curves = untouched;
  // Parallel planes leave the output pointer as it was, whereas the next call, where a common line
  // exists but the outlines miss each other on it, sets it to null. A caller must go by the count
  // in both cases.
  EXPECT_EQ(a.intersects(&lifted, 0.001, curves, {}, computation), 0);
  EXPECT_EQ(curves, untouched);
  EXPECT_EQ(a.intersects(&away, 0.001, curves, {}, computation), 0);
  EXPECT_EQ(curves, nullptr);
  // The cast picks the surface overload, which has to answer a null surface with 0.
  EXPECT_EQ(a.intersects(static_cast<QRNSurface*>(nullptr), 0.001, curves, {}, computation), 0);
}

// z = u^2 + v^2 on [-1, 1]^2 as a biquadratic patch with our parameters.
Handle(Geom_BSplineSurface) occtBowl()
{
  // Control values that reproduce u and u^2 exactly on [-1, 1]. At u = 0 the weights are 1/4, 1/2
  // and 1/4, so the squares give 1/4 - 1/2 + 1/4 = 0.
  const double x[3] = {-1, 0, 1}, square[3] = {1, -1, 1};
  TColgp_Array2OfPnt poles(1, 3, 1, 3);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      poles.SetValue(i + 1, j + 1, gp_Pnt(x[i], x[j], square[i] + square[j]));
  TColStd_Array1OfReal knots(1, 2);
  knots(1) = -1;
  knots(2) = 1;
  TColStd_Array1OfInteger mults(1, 2);
  // Multiplicity 3 is the degree plus one, which makes the patch a single span that starts and
  // ends on its outer poles.
  mults.Init(3);
  return new Geom_BSplineSurface(poles, knots, knots, mults, mults, 2, 2);
}

TEST(IntersectionOcctCheck, CircleCrossingsMatchIntCS)
{
  QRNSkinParameters record;
  const double tol = record.tolerance;
  // A vertical circle in the plane y = 0.2 about (0.1, 0.2, 0.3), radius 0.5.
  const QRNReal3D centre(0.1, 0.2, 0.3);
  const QRNMatrix3D frame(QRNReal3D(1, 0, 0), QRNReal3D(0, 0, 1), QRNReal3D(0, -1, 0));
  QRNArc circle(&record, 0.5, 0.5, 0, 2 * M_PI, centre, frame);
  ASSERT_TRUE(circle.init(true));
  // The axes match the frame above: normal (0, -1, 0) and x direction (1, 0, 0) give (0, 0, 1) as
  // the second direction, so the circle starts at (0.6, 0.2, 0.3) and rises first.
  Handle(Geom_Circle) occtCircle = new Geom_Circle(gp_Ax2(occt(centre), gp_Dir(0, -1, 0), gp_Dir(1, 0, 0)), 0.5);

  GridParaboloid bowl(&record, -1, 1, -1, 1, 20, 20, 1.0, 1.0);
  // The circle's height is 0.3 + 0.5 sin, which reaches 0.5 where the sine is 0.4. That happens
  // twice, near x = 0.558 and x = -0.358, both inside this square.
  QRNPolygon plane(&record, std::vector<QRNReal3D>{{-1, -1, 0.5}, {1, -1, 0.5}, {1, 1, 0.5}, {-1, 1, 0.5}});
  ASSERT_TRUE(plane.init(true));
  const struct
  {
    const char* name;
    QRNSurface* surface;
    Handle(Geom_Surface) occtSurface;
  } cases[] = {
      {"paraboloid", &bowl, occtBowl()},
      {"polygon", &plane, new Geom_Plane(gp_Pln(gp_Pnt(0, 0, 0.5), gp_Dir(0, 0, 1)))},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.name);
    GeomAPI_IntCS expected(occtCircle, c.occtSurface);
    ASSERT_TRUE(expected.IsDone());
    ASSERT_GE(expected.NbPoints(), 2);
    QRNReal3D* points = nullptr;
    const int n = c.surface->intersects(static_cast<QRNLine*>(&circle), tol, points, 3);
    // Takes the array over before the assertion below, which returns from the test on failure and
    // would otherwise leak it.
    const std::unique_ptr<QRNReal3D[]> owned(points);
    ASSERT_EQ(n, expected.NbPoints());
    for (int i = 0; i < n; ++i)
    {
      // The two results may be ordered differently, so each point is matched with its nearest
      // counterpart.
      double best = 1e300;
      for (int k = 1; k <= expected.NbPoints(); ++k)
        best = std::min(best, (points[i] - ours(expected.Point(k))).norm());
      EXPECT_LT(best, tol);
    }
    // In curve order.
    for (int i = 1; i < n; ++i)
      EXPECT_LT(circle.parameterAt(points[i - 1]), circle.parameterAt(points[i]));
  }
  // The mask: a crossing inside the polygon is not on its boundary.
  QRNReal3D* points = nullptr;
  // With mask 3 the same circle gave two points on this polygon; mask 2 must reject both because
  // they lie in its interior.
  EXPECT_EQ(plane.intersects(static_cast<QRNLine*>(&circle), tol, points, 2), 0);
}

// Cancels at its k-th progress call.
class CancelAt : public QRNComputation
{
public:
  // Calls are counted from 1, so k = -1 never matches and the computation runs to its end.
  explicit CancelAt(int k) : k(k) {}
  bool setProgress(double p) override
  {
    // The base records the progress first; its return value is dropped in favour of the cancelled
    // state found after counting.
    QRNComputation::setProgress(p);
    return count();
  }
  bool addProgress(double p) override
  {
    QRNComputation::addProgress(p);
    return count();
  }
  int calls = 0;

private:
  bool count()
  {
    // Both kinds of progress call share this counter, so k refers to their combined order.
    if (++calls == k)
      cancel();
    return isCancelled();
  }
  int k;
};

TEST(IntersectionOcctCheck, CancelledAtEveryProgressCallEndsEmpty)
{
  QRNSkinParameters record;
  QRNPolygon plane(&record, tiltedSquare());
  ASSERT_TRUE(plane.init(true));
  GridCylinder cylinder(&record, -1.2, 1.2, -1, 1, 8, 6, 1.0);
  const double vEnd = 1.6 - 2 * std::cos(1.2);
  const std::vector<QRNReal3D> seeds = {cylinder.evaluateAt(-1.2, vEnd), cylinder.evaluateAt(1.2, vEnd)};
  // An uncancelled run measures how many progress calls there are. The later runs use the same
  // surfaces, tolerance and seeds, so every k up to that number is a real point of interruption.
  CancelAt full(-1);
  {
    Curves result;
    result.count = cylinder.computeGenericIntersection(&plane, 0.001, result.array, seeds, full);
    ASSERT_GE(result.count, 1);
  }
  // Guards the loop below against passing with hardly any iterations.
  ASSERT_GT(full.calls, 10);
  for (int k = 1; k <= full.calls; ++k)
  {
    // A new object for each k, since both the call count and the cancelled state would otherwise
    // carry over.
    CancelAt computation(k);
    QRNLine** curves = nullptr;
    EXPECT_EQ(cylinder.computeGenericIntersection(&plane, 0.001, curves, seeds, computation), 0) << k;
    // Nothing is freed here: a cancelled run has to dispose of its partial curves itself and hand
    // back null.
    EXPECT_EQ(curves, nullptr) << k;
  }
}

}  // namespace
