// Patch geometry against Open CASCADE: a loop's parameter-plane image over a
// cylinder's seam, and patch/patch intersection pieces around a hole.

#include "TopologyFixture.h"

#include <Basics/QRNComputation.h>
#include <SkinForge/QRNTract.h>
#include <SurfKit/QRNArc.h>
#include <SurfKit/QRNBoundaryLoop.h>
#include <SurfKit/QRNLine.h>
#include <SurfKit/QRNPolygon.h>

#include <GeomAPI_IntSS.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_Plane.hxx>
#include <gp_Ax3.hxx>
#include <gp_Pln.hxx>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// The unit cylinder about the z axis: S(u, v) = (cos u, sin u, v), u in
// [0, 2 pi]; a point on the seam has the two pre-images u = 0 and u = 2 pi.
class TestCylinder : public TestPlane
{
public:
  explicit TestCylinder(QRNSkinParameters* parameters) : TestPlane(parameters, QRNGeometricalObject::Type(100000011))
  {
    boundingBox = QRNBox(QRNReal3D(-1, -1, 0), QRNReal3D(1, 1, 1));
  }
  TestCylinder* copy() const override { return new TestCylinder(*this); }
  void computeBoundingBox() override {}
  bool isPlanar(double) override { return false; }
  QRNReal3D evaluateAt(double u, double v) override { return QRNReal3D(std::cos(u), std::sin(u), v); }
  using TestPlane::evaluateAt;
  QRNReal3D uDerivativeAt(double u, double) override { return QRNReal3D(-std::sin(u), std::cos(u), 0); }
  QRNReal3D vDerivativeAt(double, double) override { return QRNReal3D(0, 0, 1); }
  bool firstDerivativesAt(double u, double v, QRNReal3D& p, QRNReal3D& su, QRNReal3D& sv) override
  {
    p = evaluateAt(u, v);
    su = uDerivativeAt(u, v);
    sv = vDerivativeAt(u, v);
    return true;
  }
  bool derivativesAt(double u, double v, QRNReal3D& p, QRNReal3D& su, QRNReal3D& sv, QRNReal3D& suu, QRNReal3D& svv,
                     QRNReal3D& suv) override
  {
    suu = QRNReal3D(-std::cos(u), -std::sin(u), 0);
    svv = suv = QRNReal3D();
    return firstDerivativesAt(u, v, p, su, sv);
  }
  bool parametersAt(const QRNReal3D& p, double& u, double& v) override
  {
    u = std::atan2(p.y, p.x);
    if (u < 0)
      u += 2 * M_PI;
    v = p.z;
    return true;
  }
  int pointInversionAt(const QRNReal3D& p, std::vector<QRNReal2D>& out, double tol) override
  {
    double u = 0, v = 0;
    parametersAt(p, u, v);
    std::vector<QRNReal2D> all = {QRNReal2D(u, v)};
    if (u < tol)
      all.push_back(QRNReal2D(u + 2 * M_PI, v));
    else if (u > 2 * M_PI - tol)
      all.push_back(QRNReal2D(u - 2 * M_PI, v));
    if (!out.empty()) {
      // A list handed in: only its first entry is refined, to the nearest image.
      const QRNReal2D c = out.front();
      QRNReal2D best = all.front();
      for (const QRNReal2D& q : all)
        if (std::fabs(q.x - c.x) < std::fabs(best.x - c.x))
          best = q;
      out.assign(1, best);
      return 1;
    }
    out = all;
    return static_cast<int>(all.size());
  }
};

// The surface kit's marching does not know the test cylinder: its section
// with the plane x = 0 is given here as the exact vertical line at u = pi/2
// (overshooting the patch), and the patch's own cutting and filtering are
// what is checked.
class SectionedCylinder : public TestCylinder
{
public:
  using TestCylinder::TestCylinder;
  using TestCylinder::intersects;
  int intersects(QRNSurface*, double, QRNLine**& curves, const std::vector<QRNReal3D>&, QRNComputation&) override
  {
    auto* line = new QRNSegment(parameters, QRNReal3D(0, 1, -0.5), QRNReal3D(0, 1, 1.5));
    line->init(true);
    curves = new QRNLine*[1]{line};
    return 1;
  }
};

gp_Pnt occt(const QRNReal3D& p) { return gp_Pnt(p.x, p.y, p.z); }

double distanceTo(const Handle(Geom_Surface) & s, const QRNReal3D& p)
{
  GeomAPI_ProjectPointOnSurf projection(occt(p), s);
  return projection.NbPoints() > 0 ? projection.LowerDistance() : 1e9;
}

}  // namespace

TEST(OcctCheck, LoopOverTheSeamKeepsBothImages)
{
  TopologyFixture f;
  QRNPatch* p = f.patch();
  p->surface = new TestCylinder(&f.skin);
  // The boundary of u in [-0.3, 0.3], v in [0.2, 0.8], on the cylinder.
  std::vector<QRNReal3D> points;
  std::vector<double> us;
  auto at = [&](double u, double v) { points.push_back(QRNReal3D(std::cos(u), std::sin(u), v)); };
  for (int i = 0; i <= 6; ++i)
    at(-0.3 + 0.1 * i, 0.2);
  for (int i = 1; i <= 5; ++i)
    at(0.3, 0.2 + 0.1 * i);
  for (int i = 0; i <= 6; ++i)
    at(0.3 - 0.1 * i, 0.8);
  for (int i = 1; i <= 5; ++i)
    at(-0.3, 0.8 - 0.1 * i);
  std::vector<QRNReal2D> uv;
  p->loopCounterImage(points, uv);
  // The two seam points come out twice.
  EXPECT_EQ(uv.size(), points.size() + 2);

  const Handle(Geom_CylindricalSurface) occtCylinder =
      new Geom_CylindricalSurface(gp_Ax3(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1), gp_Dir(1, 0, 0)), 1.0);
  int seamImages = 0;
  std::size_t i = 0;
  for (const QRNReal2D& q : uv) {
    gp_Pnt s;
    occtCylinder->D0(q.x, q.y, s);
    // Each image lies over a loop point, in loop order.
    while (i < points.size() && (QRNReal3D(s.X(), s.Y(), s.Z()) - points[i]).norm() > f.skin.tolerance)
      ++i;
    ASSERT_LT(i, points.size()) << q.x << " " << q.y;
    if (std::fabs(q.x) < 1e-9 || std::fabs(q.x - 2 * M_PI) < 1e-9)
      ++seamImages;
  }
  EXPECT_EQ(seamImages, 4);
}

TEST(OcctCheck, PlanePlaneIntersectionAroundAHole)
{
  TopologyFixture f;
  const double tol = f.skin.tolerance;
  // A: the floor z = 0, [0, 2]^2 with the hole [0.8, 1.2]^2.
  QRNPatch* a = f.patch();
  a->surface = new QRNPolygon(&f.skin, std::vector<QRNReal3D>{{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}});
  ASSERT_TRUE(a->surface->init(true));
  auto ring = [&](QRNPatch* patch, const std::vector<QRNReal3D>& corners, bool outer) {
    std::vector<QRNNode*> n;
    for (const QRNReal3D& c : corners)
      n.push_back(f.node(c.x, c.y, c.z));
    std::vector<QRNEdge*> e;
    for (std::size_t k = 0; k < n.size(); ++k)
      e.push_back(f.edge(n[k], n[(k + 1) % n.size()]));
    QRNLoop* l = f.loop({{e[0], true}, {e[1], true}, {e[2], true}, {e[3], true}}, patch, outer);
    EXPECT_TRUE(patch->insGeometricLoop(l));
  };
  ring(a, {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}}, true);
  ring(a, {{0.8, 0.8, 0}, {0.8, 1.2, 0}, {1.2, 1.2, 0}, {1.2, 0.8, 0}}, false);
  // B: the wall x = 1, y in [0.5, 3], z in [-1, 1].
  QRNPatch* b = f.patch();
  const std::vector<QRNReal3D> wall = {{1, 0.5, -1}, {1, 3, -1}, {1, 3, 1}, {1, 0.5, 1}};
  b->surface = new QRNPolygon(&f.skin, wall);
  ASSERT_TRUE(b->surface->init(true));
  ring(b, wall, true);

  QRNComputation computation;
  std::vector<QRNLine*> pieces = a->intersects(b, tol, computation);

  // Open CASCADE's line of the two planes; every kept piece lies on it.
  const Handle(Geom_Plane) floor = new Geom_Plane(gp_Pln(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)));
  const Handle(Geom_Plane) wallPlane = new Geom_Plane(gp_Pln(gp_Pnt(1, 0, 0), gp_Dir(1, 0, 0)));
  GeomAPI_IntSS reference(floor, wallPlane, 1e-9);
  ASSERT_TRUE(reference.IsDone());
  ASSERT_EQ(reference.NbLines(), 1);

  ASSERT_EQ(pieces.size(), 2u);
  double covered = 0.0;
  for (QRNLine* piece : pieces) {
    for (double t : {0.0, 0.5, 1.0}) {
      const QRNReal3D q = piece->evaluateAt(t);
      EXPECT_LE(distanceTo(floor, q), tol) << t;
      EXPECT_LE(distanceTo(wallPlane, q), tol) << t;
    }
    const QRNReal3D mid = piece->evaluateAt(0.5);
    EXPECT_FALSE(mid.y > 0.8 && mid.y < 1.2) << "a piece over the hole";
    covered += (piece->evaluateAt(1.0) - piece->evaluateAt(0.0)).norm();
    delete piece;
  }
  // y from 0.5 to 0.8 and from 1.2 to 2.
  EXPECT_NEAR(covered, 0.3 + 0.8, 1e-6);
}

TEST(OcctCheck, PlaneCylinderIntersectionAroundAHole)
{
  TopologyFixture f;
  const double tol = f.skin.tolerance;
  // A: the cylinder over u in [0.5, 2.5], v in [0, 1], with the hole
  // u in [1.4, 1.74], v in [0.4, 0.6]; arcs along u, segments along v.
  QRNPatch* a = f.patch();
  a->surface = new SectionedCylinder(&f.skin);
  auto S = [](double u, double v) { return QRNReal3D(std::cos(u), std::sin(u), v); };
  auto arcEdge = [&](QRNNode* from, QRNNode* to, double u0, double u1, double v) {
    QRNEdge* e = f.skin.insEdge(from, to);
    const double lo = std::min(u0, u1);
    auto* arc = new QRNArc(&f.skin, 1, 1, lo, std::fabs(u1 - u0), QRNReal3D(0, 0, v), QRNMatrix3D());
    arc->init(true);
    e->curve = arc;
    from->incEdges.pushFront(e);
    to->incEdges.pushFront(e);
    return std::make_pair(e, u1 > u0);
  };
  auto rect = [&](double u0, double u1, double v0, double v1, bool outer) {
    QRNNode* n0 = f.node(S(u0, v0).x, S(u0, v0).y, v0);
    QRNNode* n1 = f.node(S(u1, v0).x, S(u1, v0).y, v0);
    QRNNode* n2 = f.node(S(u1, v1).x, S(u1, v1).y, v1);
    QRNNode* n3 = f.node(S(u0, v1).x, S(u0, v1).y, v1);
    QRNLoop* l = nullptr;
    if (outer) {
      auto bottom = arcEdge(n0, n1, u0, u1, v0);
      auto top = arcEdge(n2, n3, u1, u0, v1);
      // An arc runs with increasing angle: the top one is used backwards.
      QRNEdge* topEdge = f.skin.insEdge(n3, n2);
      topEdge->curve = top.first->curve;
      top.first->curve = nullptr;
      n3->incEdges.pushFront(topEdge);
      n2->incEdges.pushFront(topEdge);
      l = f.loop({{bottom.first, true}, {f.edge(n1, n2), true}, {topEdge, false}, {f.edge(n3, n0), true}}, a, true);
    } else {
      QRNEdge* left = f.edge(n0, n3);
      QRNEdge* topEdge = arcEdge(n3, n2, u0, u1, v1).first;
      QRNEdge* right = f.edge(n2, n1);
      QRNEdge* bottomEdge = arcEdge(n0, n1, u0, u1, v0).first;
      l = f.loop({{left, true}, {topEdge, true}, {right, true}, {bottomEdge, false}}, a, false);
    }
    EXPECT_TRUE(a->insGeometricLoop(l));
  };
  rect(0.5, 2.5, 0.0, 1.0, true);
  rect(1.4, 1.74, 0.4, 0.6, false);
  // B: the plane x = 0, y in [-2, 2], z in [-1, 2].
  QRNPatch* b = f.patch();
  const std::vector<QRNReal3D> wall = {{0, -2, -1}, {0, 2, -1}, {0, 2, 2}, {0, -2, 2}};
  b->surface = new QRNPolygon(&f.skin, wall);
  ASSERT_TRUE(b->surface->init(true));

  QRNComputation computation;
  std::vector<QRNLine*> pieces = a->intersects(b, tol, computation);
  const Handle(Geom_Plane) plane = new Geom_Plane(gp_Pln(gp_Pnt(0, 0, 0), gp_Dir(1, 0, 0)));
  const Handle(Geom_CylindricalSurface) cylinder =
      new Geom_CylindricalSurface(gp_Ax3(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1), gp_Dir(1, 0, 0)), 1.0);
  GeomAPI_IntSS reference(plane, cylinder, 1e-9);
  ASSERT_TRUE(reference.IsDone());
  EXPECT_EQ(reference.NbLines(), 2);

  ASSERT_EQ(pieces.size(), 2u);
  double covered = 0.0;
  for (QRNLine* piece : pieces) {
    for (double t : {0.0, 0.5, 1.0}) {
      const QRNReal3D q = piece->evaluateAt(t);
      EXPECT_LE(distanceTo(plane, q), tol) << t;
      EXPECT_LE(distanceTo(cylinder, q), tol) << t;
      EXPECT_GT(q.y, 0.0);  // the line at u = pi / 2, not the one behind
    }
    const QRNReal3D mid = piece->evaluateAt(0.5);
    EXPECT_FALSE(mid.z > 0.4 && mid.z < 0.6) << "a piece over the hole";
    covered += (piece->evaluateAt(1.0) - piece->evaluateAt(0.0)).norm();
    delete piece;
  }
  EXPECT_NEAR(covered, 0.8, 1e-3);
}
