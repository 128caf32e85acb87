// The canonical tilted cone: containment and overlaps, the exact tilted
// sections beside a NumPy fit of the plane sections of the lateral surface,
// its records' neighbours (box, validity, mirror) and its kit geometry.

#include <SkinForge/QRNMesh2D.h>
#include <SkinForge/QRNMeshCanonicalCone.h>
#include <SkinForge/QRNMeshElem.h>
#include <SkinForge/QRNMeshVert.h>
#include <SkinForge/QRNMeshWire.h>
#include <SurfKit/QRNArc.h>
#include <SurfKit/QRNCone.h>
#include <SurfKit/QRNCylinder.h>
#include <SurfKit/QRNDisk.h>
#include <SurfKit/QRNLine.h>
#include <SurfKit/QRNNURBSSurface.h>
#include <SurfKit/QRNSegment.h>
#include <SurfKit/QRNSkinParameters.h>
#include <TestSupport/RunTool.h>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace canonical_cone_test {

using Loops = std::vector<std::vector<QRNMeshCanonicalCone::LoopEntry>>;

// The surfaces and curves of getGeometry, deleted with it.
struct Geometry
{
  // Two base disks come first, then the four lateral pieces. Because the destructor does the
  // freeing, a failed ASSERT, which returns from the test body at once, does not leak them.
  std::vector<QRNSurface*> surfaces;
  // Eight arcs come first, then the four segments.
  std::vector<QRNLine*> curves;
  Loops loops;
  ~Geometry()
  {
    for (QRNSurface* s : surfaces)
      delete s;
    for (QRNLine* c : curves)
      delete c;
  }
};

class CanonicalConeTest : public testing::Test
{
protected:
  // Puts the lower centre at the origin with an identity frame, so the untilted bases lie in z = 0
  // and z = h and expected coordinates can be read off directly.
  QRNMeshCanonicalCone cone(double a1, double b1, double a2, double b2, double h, double t1 = 0, double t2 = 0)
  {
    return QRNMeshCanonicalCone(&record, a1, b1, a2, b2, QRNReal3D(), h, QRNMatrix3D(), t1, t2, 1);
  }

  // The fixture owns the vertex and the elements and wires get a plain pointer. It stays valid
  // while the vector grows, because only the unique_ptr moves, not the vertex.
  QRNMeshVert* vert(const QRNReal3D& p)
  {
    verts.push_back(std::make_unique<QRNMeshVert>(&record, p));
    return verts.back().get();
  }

  // Sends the input text to the Python script and turns each line of its output into one row of
  // numbers. Parsing a line stops at the first word that is no number, so a message from the
  // script shows up as a short or empty row; callers check the row counts first.
  std::vector<std::vector<double>> numpy(const std::string& input) const
  {
    const std::string out =
        TestSupport::RunTool({GPR_PYTHON3, std::string(SKIN_TEST_DIR) + "/python/cone_sections.py"}, input).out;
    std::vector<std::vector<double>> rows;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
      std::istringstream values(line);
      rows.emplace_back();
      for (double v; values >> v;)
        rows.back().push_back(v);
    }
    return rows;
  }

  // Declared before the vertices, so it is destroyed after them; they were constructed with its
  // address.
  QRNSkinParameters record;
  std::vector<std::unique_ptr<QRNMeshVert>> verts;
};

TEST_F(CanonicalConeTest, CylinderContainment)
{
  const QRNMeshCanonicalCone cylinder = cone(1, 1, 1, 1, 2);
  struct Case
  {
    QRNReal3D p;
    double tol;
    bool inside;
  };
  // The same point at radius 1.05 is inside with tolerance 0.1 and outside with 0. At z = -0.1 the
  // distance equals the tolerance and the point is outside, so that limit is exclusive. The point
  // (0.72, 0.72) would pass a box test but lies at radius 1.018.
  const Case cases[] = {
      {{0.5, 0, 1}, 0.1, true},   {{0, 0, 2.5}, 0.1, false},   {{1.05, 0, 1}, 0.1, true},
      {{1.05, 0, 1}, 0.0, false}, {{0, 0, -0.05}, 0.1, true},   {{0, 0, -0.1}, 0.1, false},
      {{0, 0.9, 1.9}, 0.0, true}, {{0.72, 0.72, 1}, 0.0, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(cylinder.contains(c.p, c.tol), c.inside) << c.p.x << " " << c.p.y << " " << c.p.z << " tol " << c.tol;
}

TEST_F(CanonicalConeTest, TiltedSectionsAndTheirFailures)
{
  // -7 is a marker no correct result has, so an output left untouched can be told from one that
  // was written.
  double A1 = -7, B1 = -7, A2 = -7, B2 = -7;
  QRNReal3D c1(-7, -7, -7), c2(-7, -7, -7);
  ASSERT_TRUE(cone(1, 1, 1, 1, 2, 0.3).getPhysicalProperties(A1, B1, c1, A2, B2, c2, false));
  // A plane tilted by 0.3 cuts a unit cylinder in an ellipse with semi-axis 1 / cos(0.3) = 1.04675
  // along the tilt; the other semi-axis stays 1 and the centre stays on the axis.
  EXPECT_NEAR(A1, 1.0467516015380862, 1e-15);
  EXPECT_NEAR(B1, 1.0, 1e-15);
  EXPECT_NEAR(c1.norm(), 0.0, 1e-15);
  EXPECT_NEAR(A2, 1.0, 1e-15);
  EXPECT_NEAR((c2 - QRNReal3D(0, 0, 2)).norm(), 0.0, 1e-15);

  struct Failure
  {
    const char* name;
    QRNMeshCanonicalCone c;
    // Passed as the last argument, which waives the similarity check. Rows with true therefore
    // show failures that the waiver does not lift.
    bool anyBases;
  };
  // The second row narrows from 2 to 1 over height 1, so its generatrix stands at 45 degrees to
  // the base. A plane tilted by the same angle runs parallel to a generatrix and cuts no ellipse.
  const Failure failures[] = {
      {"tilt of a right angle", cone(1, 1, 1, 1, 2, M_PI / 2), false},
      {"tilt at the generatrix angle", cone(2, 2, 1, 1, 1, 0, M_PI / 4), false},
      {"not similar", cone(2, 1, 1, 1, 1), false},
      {"no height", cone(1, 1, 1, 1, 0), true},
      {"negative semi-axis", cone(1, -1, 1, -1, 1), true},
      {"one zero semi-axis", cone(1, 0, 1, 1, 1), true},
      {"both bases points", cone(0, 0, 0, 0, 1), true},
  };
  for (const Failure& f : failures) {
    double a = -7, b = -7, ua = -7, ub = -7;
    QRNReal3D p(-7, -7, -7), q(-7, -7, -7);
    EXPECT_FALSE(f.c.getPhysicalProperties(a, b, p, ua, ub, q, f.anyBases)) << f.name;
    // The early failures leave the outputs as they were.
    EXPECT_EQ(a, -7) << f.name;
    EXPECT_EQ(q, QRNReal3D(-7, -7, -7)) << f.name;
  }
  // The bases refused above as not similar are accepted once the flag is true.
  EXPECT_TRUE(cone(2, 1, 1, 1, 1).getPhysicalProperties(A1, B1, c1, A2, B2, c2, true));
  // A cone to its apex: the upper base is a point.
  EXPECT_TRUE(cone(1, 1, 0, 0, 1).getPhysicalProperties(A1, B1, c1, A2, B2, c2, false));
  EXPECT_EQ(A2, 0.0);
  EXPECT_EQ(B2, 0.0);

  // Bases tilted towards each other until they cross: refused, but written.
  A1 = -7;
  // At distance 1 from the axis each plane has moved by tan(0.7) = 0.84 towards the other, more
  // than the height of 1 allows. Resetting A1 first proves that the failing call wrote it.
  EXPECT_FALSE(cone(1, 1, 1, 1, 1, 0.7, -0.7).getPhysicalProperties(A1, B1, c1, A2, B2, c2, false));
  EXPECT_NEAR(A1, 1 / std::cos(0.7), 1e-15);
  double a = 0, b = 0;
  QRNReal3D centre;
  // Asking for a single base applies the same refusal to crossing bases.
  EXPECT_FALSE(cone(1, 1, 1, 1, 1, 0.7, -0.7).getUpperTiltedBase(a, b, centre));
  EXPECT_TRUE(cone(1, 1, 1, 1, 2, 0.3).getLowerTiltedBase(a, b, centre));
  EXPECT_NEAR(a, 1 / std::cos(0.3), 1e-15);
}

TEST_F(CanonicalConeTest, TiltedSectionsMatchTheLateralSurface)
{
  // Random similar cones, both ways of narrowing, tilts within the generatrix angle.
  std::mt19937 random(112);
  // One ratio is drawn per cone and used for both bases, which keeps them similar. The generator
  // has a fixed seed, so a failure can be repeated.
  std::uniform_real_distribution<double> size(0.3, 3.0), ratio(0.3, 1.5), unit(-1.0, 1.0);
  std::vector<QRNMeshCanonicalCone> cones;
  std::ostringstream input;
  // Seventeen significant digits carry a double through text unchanged; fewer would have the
  // script work on slightly different cones.
  input.precision(17);
  // Draws until twelve cones are accepted. Some draws are refused, for instance when the tilted
  // bases cross, and are simply replaced.
  while (cones.size() < 12) {
    const double a1 = size(random), a2 = size(random), h = size(random), rho = ratio(random);
    // The angle between generatrix and base plane: semi-axes 2 and 1 over height 1 give 90 - 45 =
    // 45 degrees, and equal ones give 90. The factor 0.8 below keeps the tilts clear of that
    // limit.
    const double beta = M_PI / 2 - std::atan2(std::fabs(a1 - a2), h);
    const double t1 = 0.8 * beta * unit(random), t2 = 0.8 * beta * unit(random);
    QRNMeshCanonicalCone c = cone(a1, rho * a1, a2, rho * a2, h, t1, t2);
    double A[2], B[2];
    QRNReal3D m[2];
    if (!c.getPhysicalProperties(A[0], B[0], m[0], A[1], B[1], m[1], false))
      continue;
    cones.push_back(c);
    input << "C " << a1 << " " << rho * a1 << " " << a2 << " " << rho * a2 << " " << h << " " << t1 << " " << t2
          << "\n";
  }
  const auto fits = numpy(input.str());
  ASSERT_EQ(fits.size(), cones.size());
  for (std::size_t i = 0; i < cones.size(); ++i) {
    double A[2], B[2];
    QRNReal3D m[2];
    ASSERT_TRUE(cones[i].getPhysicalProperties(A[0], B[0], m[0], A[1], B[1], m[1], false));
    // Five numbers per base, lower base first: the two semi-axes, the centre's x and z, and how
    // far the fitted points are from an ellipse.
    ASSERT_EQ(fits[i].size(), 10u);
    for (int base = 0; base < 2; ++base) {
      const double* f = &fits[i][5 * base];
      EXPECT_LT(f[4], 1e-9) << "case " << i << " base " << base << ": not an ellipse";
      // The tolerance scales with the semi-axis here, while the centre, which may lie near 0, is
      // compared with a fixed one.
      EXPECT_NEAR(A[base], f[0], 1e-9 * f[0]) << "case " << i << " base " << base;
      EXPECT_NEAR(B[base], f[1], 1e-9 * f[1]) << "case " << i << " base " << base;
      EXPECT_NEAR(m[base].x, f[2], 1e-9) << "case " << i << " base " << base;
      // The tilt moves the centre in the xz plane, so y must stay 0.
      EXPECT_NEAR(m[base].y, 0.0, 1e-15);
      EXPECT_NEAR(m[base].z, f[3], 1e-9) << "case " << i << " base " << base;
    }
  }

  // The polar radius of the containment test, beside a bisection along the ray.
  std::ostringstream rays;
  rays.precision(17);
  // The set includes a circle and a very flat ellipse, where the radius changes fastest with the
  // angle.
  const double axes[][2] = {{2, 1}, {1, 2}, {0.5, 0.5}, {3, 0.1}};
  std::vector<double> expected;
  for (const auto& ab : axes)
    for (const double theta : {0.0, 0.3, M_PI / 2, 2.5, 4.0, 5.9}) {
      rays << "R " << ab[0] << " " << ab[1] << " " << theta << "\n";
      QRNArc arc(&record);
      // With equal bases the section at half height is the nominal ellipse. Its radius is found in
      // three ways: from the arc, from polarRadius and from the script.
      cone(ab[0], ab[1], ab[0], ab[1], 1).ellipseAtHeight(0.5, false, arc);
      double x = 0, y = 0;
      // The angle is the direction seen from the centre, not the ellipse parameter. For semi-axes
      // 2 and 1 the radius is 2 at angle 0 and 1 at a right angle.
      arc.ellipseXY(theta, &x, &y);
      expected.push_back(std::hypot(x, y));
      EXPECT_NEAR(QRNMeshCanonicalCone::polarRadius(ab[0], ab[1], theta), expected.back(), 1e-14);
    }
  const auto radii = numpy(rays.str());
  ASSERT_EQ(radii.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i)
    EXPECT_NEAR(expected[i], radii[i][0], 1e-12) << i;
  // With both semi-axes zero the result must be 0, not the NaN of a division by zero.
  EXPECT_EQ(QRNMeshCanonicalCone::polarRadius(0, 0, 1.0), 0.0);
}

TEST_F(CanonicalConeTest, OverlapsWithWiresAndElements)
{
  const QRNMeshCanonicalCone c = cone(2, 2, 1, 1, 1);
  // A triangle in the upper plane at 1.5 from the axis: outside the upper
  // ellipse although inside the lower one.
  QRNMeshElem upper(&record), lower(&record);
  // Between the upper radius 1 and the lower radius 2, so the same triangle gives different
  // answers in the two planes.
  const double r = 1.5;
  for (int i = 0; i < 3; ++i) {
    const double angle = 2 * M_PI * i / 3;
    upper.verts[i] = vert(QRNReal3D(r * std::cos(angle), r * std::sin(angle), 1));
    lower.verts[i] = vert(QRNReal3D(r * std::cos(angle), r * std::sin(angle), 0));
  }
  EXPECT_FALSE(c.overlaps(&upper, 1e-6));
  EXPECT_TRUE(c.overlaps(&lower, 1e-6));
  QRNMeshElem small(&record);
  // Angles 0, 2 and 4 radians at radius 0.5, well inside the upper circle of radius 1.
  for (int i = 0; i < 3; ++i)
    small.verts[i] = vert(QRNReal3D(0.5 * std::cos(i * 2.0), 0.5 * std::sin(i * 2.0), 1));
  EXPECT_TRUE(c.overlaps(&small, 1e-6));
  QRNMeshElem empty(&record);
  // An element without vertices counts as overlapping; callers must not take true as proof that a
  // vertex lies inside.
  empty.numVerts = 0;
  EXPECT_TRUE(c.overlaps(&empty, 1e-6));

  // A wire on a base plane overlaps however far from the axis it lies.
  QRNMeshWire far(&record), across(&record), top(&record);
  // One end lies exactly on z = 0 and the other 1e-7 above it, within the tolerance of 1e-6.
  far.verts[0] = vert(QRNReal3D(50, 0, 0));
  far.verts[1] = vert(QRNReal3D(0, -80, 1e-7));
  // Runs along the axis from one base to the other. Each end is on a base plane, but not on the
  // same one, so the wire does not count.
  across.verts[0] = vert(QRNReal3D(0, 0, 0));
  across.verts[1] = vert(QRNReal3D(0, 0, 1));
  top.verts[0] = vert(QRNReal3D(9, 9, 1));
  top.verts[1] = vert(QRNReal3D(-9, 9, 1));
  EXPECT_TRUE(c.overlaps(&far, 1e-6));
  EXPECT_FALSE(c.overlaps(&across, 1e-6));
  EXPECT_TRUE(c.overlaps(&top, 1e-6));
}

TEST_F(CanonicalConeTest, ValidityMirrorAndBox)
{
  struct Case
  {
    QRNMeshCanonicalCone c;
    char letter;
    bool valid;
  };
  // The limit for equal radii is 1e-8: a difference of 2e-8 fails, while 2^-27, about 7.5e-9,
  // passes. For 'S' a tilt of 2e-8 is already too much, whereas 'G' accepts an elliptic, tilted
  // cone.
  const Case cases[] = {
      {cone(1, 1, 1, 1, 2), 'P', true},          {cone(1, 1, 1, 1, 2), 'S', true},
      {cone(1, 1, 1 + 2e-8, 1 + 2e-8, 2), 'P', false}, {cone(1, 1, 1 + 0x1p-27, 1 + 0x1p-27, 2), 'P', true},
      {cone(1, 1, 1, 1, 2, 2e-8), 'S', false},   {cone(2, 1, 1, 0.5, 2, 0.3), 'G', true},
      {cone(1, 1, 1, 1, 2), 'F', false},
      // |a1 - b1| exactly 1e-8 still counts as circular.
      {cone(1e-8, 0, 1e-8, 0, 2), 'P', true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.c.isValid(c.letter), c.valid) << c.letter << " " << c.c.getUpperA();

  // A rotation with determinant 1: a turn of 0.5 about z followed by one about x with cosine 0.6
  // and sine 0.8.
  const QRNMatrix3D frame(std::cos(0.5), -std::sin(0.5), 0, std::sin(0.5) * 0.6, std::cos(0.5) * 0.6, -0.8,
                          std::sin(0.5) * 0.8, std::cos(0.5) * 0.8, 0.6);
  QRNMeshCanonicalCone mirrored(&record, 2, 1, 1, 0.5, QRNReal3D(1, 2, 3), 2, frame, 0.2, 0.1, 1);
  ASSERT_NEAR(frame.determinant(), 1.0, 1e-12);
  // Mirrors in the plane x = 0. A plain reflection would turn the determinant to -1, so the
  // expected +1 shows that the frame is kept right-handed.
  mirrored.symmetrize(QRNReal3D(), QRNReal3D(1, 0, 0));
  EXPECT_NEAR(mirrored.getOrientation().determinant(), 1.0, 1e-12);
  EXPECT_EQ(mirrored.getCenter(), QRNReal3D(-1, 2, 3));

  // Untilted: the box of the nominal bases.
  const QRNBox straight = cone(2, 1, 1, 0.5, 3).box();
  // The wider lower base sets the extent in x and y, the height that in z.
  EXPECT_EQ(straight.min, QRNReal3D(-2, -1, 0));
  EXPECT_EQ(straight.max, QRNReal3D(2, 1, 3));
  // Tilted: the exact sections are longer than the nominal semi-axes, and
  // the upper one rises above the axis point; the box holds both.
  const QRNMeshCanonicalCone tilted = cone(1, 1, 1, 1, 2, 0.3, 0.5);
  const QRNBox b = tilted.box();
  // The radius is 1, so the upper rim rises tan(0.5) = 0.546 above z = 2 and the lower rim drops
  // tan(0.3) = 0.309 below z = 0. The sections are longer, but seen along the axis they remain
  // unit circles, hence x from -1 to 1.
  EXPECT_NEAR(b.max.z, 2 + std::tan(0.5), 1e-12);
  EXPECT_NEAR(b.min.z, -std::tan(0.3), 1e-12);
  EXPECT_NEAR(b.max.x, 1.0, 1e-12);
  EXPECT_NEAR(b.min.x, -1.0, 1e-12);
  // The upper plane stands at 2 + 0.9 * 0.546 = 2.49 for x = 0.9, so z = 2.3 is inside. At x =
  // -0.9 it is down to 1.51, so z = 1.7 in the last check is outside although it is below the axis
  // point.
  EXPECT_TRUE(tilted.contains(QRNReal3D(0.9, 0, 2.3), 0.0));
  EXPECT_TRUE(tilted.contains(QRNReal3D(-0.99, 0, 1.0), 0.0));
  EXPECT_FALSE(tilted.contains(QRNReal3D(-0.9, 0, 1.7), 0.0));
}

TEST_F(CanonicalConeTest, GeometryPiecesByKind)
{
  enum Kind { CYLINDER, CONE, NURBS };
  struct Case
  {
    const char* name;
    QRNMeshCanonicalCone c;
    Kind kind;
  };
  const Case cases[] = {
      {"cylinder", cone(1, 1, 1, 1, 2), CYLINDER},
      {"cone 2 to 1", cone(2, 2, 1, 1, 2), CONE},
      {"cone 1 to 2", cone(1, 1, 2, 2, 2), CONE},
      {"elliptic", cone(2, 1, 1, 0.5, 2), NURBS},
  };
  for (const Case& c : cases) {
    Geometry g;
    c.c.getGeometry(g.surfaces, g.curves, g.loops, false);
    // Two bases and four lateral pieces make six surfaces, with one loop for each of them.
    ASSERT_EQ(g.surfaces.size(), 6u) << c.name;
    ASSERT_EQ(g.curves.size(), 12u) << c.name;
    ASSERT_EQ(g.loops.size(), 6u) << c.name;
    for (int i = 0; i < 12; ++i)
      EXPECT_TRUE(g.curves[i]) << c.name << " curve " << i;
    for (int k = 0; k < 8; ++k)
      EXPECT_TRUE(dynamic_cast<QRNArc*>(g.curves[k])) << c.name;
    for (int k = 8; k < 12; ++k)
      EXPECT_TRUE(dynamic_cast<QRNSegment*>(g.curves[k])) << c.name;
    for (const auto& loop : g.loops)
      EXPECT_EQ(loop.size(), 4u) << c.name;
    auto* lower = dynamic_cast<QRNDisk*>(g.surfaces[0]);
    auto* upper = dynamic_cast<QRNDisk*>(g.surfaces[1]);
    ASSERT_TRUE(lower && upper) << c.name;
    // Both normals point out of the solid, so the lower one is the reverse of the axis.
    EXPECT_NEAR((lower->normal - QRNReal3D(0, 0, -1)).norm(), 0.0, 1e-12) << c.name;
    EXPECT_NEAR((upper->normal - QRNReal3D(0, 0, 1)).norm(), 0.0, 1e-12) << c.name;
    for (int s = 2; s < 6; ++s) {
      ASSERT_TRUE(g.surfaces[s]) << c.name << " surface " << s;
      if (c.kind == CYLINDER) {
        auto* piece = dynamic_cast<QRNCylinder*>(g.surfaces[s]);
        ASSERT_TRUE(piece) << c.name;
        EXPECT_EQ(piece->radius, 1.0);
        EXPECT_EQ(piece->height, 2.0);
      } else if (c.kind == CONE) {
        auto* piece = dynamic_cast<QRNCone*>(g.surfaces[s]);
        ASSERT_TRUE(piece) << c.name;
        // The larger radius at the base: the lower centre for 2 -> 1, the upper (axis reversed) for 1 -> 2.
        EXPECT_EQ(piece->lowerBaseRadius, 2.0) << c.name;
        EXPECT_EQ(piece->upperBaseRadius, 1.0) << c.name;
        // A widening cone is described from its larger end: for 1 to 2 the base centre is at z = 2
        // and the axis points down.
        const bool reversed = c.c.getUpperA() > c.c.getLowerA();
        EXPECT_EQ(piece->baseCenter.z, reversed ? 2.0 : 0.0) << c.name;
        EXPECT_NEAR(piece->axis().z, reversed ? -1.0 : 1.0, 1e-15) << c.name;
      } else {
        auto* piece = dynamic_cast<QRNNURBSSurface*>(g.surfaces[s]);
        ASSERT_TRUE(piece) << c.name;
        // Four knots and two control points mean degree 1 in V, so the piece is made of straight
        // lines between the two base curves.
        EXPECT_EQ(piece->getVKnots(), (std::vector<double>{0, 0, 1, 1}));
        EXPECT_EQ(piece->getNumVControlPoints(), 2);
      }
    }
  }

  // Bases that are not similar give nothing unless the flag lets them through.
  Geometry refused, relaxed;
  // Ratio 2 to 1 below and 1 to 1 above. A refusal must leave the three containers untouched.
  cone(2, 1, 1, 1, 2).getGeometry(refused.surfaces, refused.curves, refused.loops, false);
  EXPECT_TRUE(refused.surfaces.empty() && refused.curves.empty() && refused.loops.empty());
  cone(2, 1, 1, 1, 2).getGeometry(relaxed.surfaces, relaxed.curves, relaxed.loops, true);
  EXPECT_EQ(relaxed.surfaces.size(), 6u);

  // Tilted at its lower base, a cylinder's pieces start at the section's lowest point.
  Geometry tilted;
  // The lowest point of the section is at -tan(0.3) = -0.309. The cylinder starts there and still
  // ends at z = 2, hence a height of 2.309.
  cone(1, 1, 1, 1, 2, 0.3).getGeometry(tilted.surfaces, tilted.curves, tilted.loops, false);
  auto* piece = dynamic_cast<QRNCylinder*>(tilted.surfaces[2]);
  ASSERT_TRUE(piece);
  EXPECT_NEAR(piece->baseCenter.z, -std::tan(0.3), 1e-12);
  EXPECT_NEAR(piece->height, 2 + std::tan(0.3), 1e-12);
}

TEST_F(CanonicalConeTest, JoiningFromTheAxisFails)
{
  const QRNMeshCanonicalCone c = cone(2, 2, 1, 1, 2);
  // Q lies on the cone's axis, so it gives no sideways direction in which a join could start.
  QRNReal3D P, Q(0, 0, 5), D;
  double axes[2] = {0, 0}, tilt[2] = {0, 0};
  EXPECT_FALSE(c.joinToCone(P, Q, D, axes, tilt));
  // Degenerate sections: nothing to join to.
  Q = QRNReal3D(3, 0, 3);
  // Q is off the axis this time. Zero height is the reason for the failure, as it is for
  // getPhysicalProperties.
  EXPECT_FALSE(cone(1, 1, 1, 1, 0).joinToCone(P, Q, D, axes, tilt));
}

TEST_F(CanonicalConeTest, HtmlDescription)
{
  std::ostringstream out;
  // The upper centre in the text is derived: lower centre z = 1 plus height 3 along the axis gives
  // 4. The string is compared whole, so a change in order, spacing or number format fails the
  // test.
  QRNMeshCanonicalCone(&record, 2, 1, 1, 0.5, QRNReal3D(0, 0, 1), 3, QRNMatrix3D(), 0.25, 0, 6).getHTMLInfo(out);
  EXPECT_EQ(out.str(), "<h2>Canonical Cone</h2>Group: 6<br /><b>Lower Base:</b><br />Center: 0 0 1<br />"
                       "Axes: 2,1<br />Tilt: 0.25 rad<br /><b>Upper Base:</b><br />Center: 0 0 4<br />"
                       "Axes: 1,0.5<br />Tilt: 0 rad<br /><b>Height: </b>3<br /><b>Orientation:</b><br />"
                       "<table border=\"1\"><tr><td>1</td><td>0</td><td>0</td></tr><tr><td>0</td><td>1</td>"
                       "<td>0</td></tr><tr><td>0</td><td>0</td><td>1</td></tr></table><br />");
}

}  // namespace canonical_cone_test
