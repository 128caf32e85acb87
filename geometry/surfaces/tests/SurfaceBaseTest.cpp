// The surface base over analytic surfaces: copies, records, orientation,
// normals and curvatures, transforms, 3D containment, sampling equality and
// the mesh-front helpers.
#include "AnalyticSurfaces.h"
#include "FunctionCurve.h"

#include <SurfKit/QRNPainter.h>
#include <SurfKit/QRNSkinParameters.h>

#include <TestSupport/TempFolder.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>

namespace {

// Rows are listed one after another, so this maps (x, y, z) to (-y, x, z).
const QRNMatrix3D kQuarterTurnZ(0, -1, 0, 1, 0, 0, 0, 0, 1);

// Returns what saveBoundary writes as a string. The file is closed before it is read back, since
// buffered output may not have reached the disk until then.
std::string saved(const QRNSurface& surface)
{
  TestSupport::TempFolder folder;
  const std::string path = folder.path() + "/boundary.txt";
  std::FILE* file = std::fopen(path.c_str(), "w");
  surface.saveBoundary(file);
  std::fclose(file);
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Each loop keeps a pointer to the surface it trims. A copy that kept the source's pointer would
// trim against the wrong surface, and would dangle once the source is gone, so both construction
// and assignment must repoint it.
TEST(SurfaceBaseTest, CopiesRepointTheirLoops)
{
  QRNSkinParameters record;
  Paraboloid source(&record, 1, 0);
  ASSERT_NE(source.insBoundaryLoop({{0, 0}, {1, 0}, {1, 1}, {0, 1}}), nullptr);
  source.setCoOriented(false);
  Paraboloid copy(source);
  ASSERT_EQ(copy.boundaryLoops.size(), 1u);
  EXPECT_EQ(copy.boundaryLoops.front().surface, &copy);
  EXPECT_FALSE(copy.isCoOriented());
  Paraboloid assigned(&record, 0, 0);
  assigned = source;
  EXPECT_EQ(assigned.boundaryLoops.front().surface, &assigned);
  // Self-assignment must keep the loop: clearing the target's list before reading the source's
  // would empty both.
  assigned = assigned;
  EXPECT_EQ(assigned.boundaryLoops.size(), 1u);
  EXPECT_EQ(assigned.boundaryLoops.front().surface, &assigned);
}

TEST(SurfaceBaseTest, SaveBoundaryWritesLoopsInListOrder)
{
  QRNSkinParameters record;
  Paraboloid plane(&record, 0, 0);
  // A surface without loops writes nothing at all, not even a header.
  EXPECT_EQ(saved(plane), "");
  ASSERT_NE(plane.insBoundaryLoop({{0.4, 0.4}, {0.4, 0.6}, {0.6, 0.6}}, false), nullptr);
  ASSERT_NE(plane.insBoundaryLoop({{0, 0}, {1, 0}, {1, 1}, {0, 0}}, true), nullptr);
  // The header gives the loop kind, the number of pieces and then the point count of each piece.
  // Three points make two pieces of two points ("2 2 2"), four make three ("3 2 2 2"). Inner
  // points appear twice, as the end of one piece and the start of the next. The internal loop
  // comes first because it was inserted first, and the long decimals are the exact doubles nearest
  // 0.4 and 0.6.
  EXPECT_EQ(saved(plane), "B:\tint\t2\t2\t2\n"
                          "\t(0.400000000000000022204460492503,0.400000000000000022204460492503)\n"
                          "\t(0.400000000000000022204460492503,0.599999999999999977795539507497)\n"
                          "\t(0.400000000000000022204460492503,0.599999999999999977795539507497)\n"
                          "\t(0.599999999999999977795539507497,0.599999999999999977795539507497)\n"
                          "B:\text\t3\t2\t2\t2\n"
                          "\t(0,0)\n\t(1,0)\n\t(1,0)\n\t(1,1)\n\t(1,1)\n\t(0,0)\n");
}

TEST(SurfaceBaseTest, ReadGeometryWithoutAReaderReadsNothing)
{
  QRNSkinParameters record;
  TestSupport::TempFolder folder;
  const std::string path = folder.path() + "/record.txt";
  {
    std::ofstream out(path);
    out << "1 2 3\n";
  }
  std::FILE* file = std::fopen(path.c_str(), "r");
  // Wrong case, an empty word, a longer word and a curve keyword are all refused. The file
  // position must stay at 0, so that a caller can still hand the same record to another reader.
  for (const char* keyword : {"cone", "Nubs", "", "SOLID_CONE", "NUBS_CURVE", "SPHERES"})
  {
    EXPECT_EQ(QRNSurface::readGeometry(file, keyword, &record), nullptr) << keyword;
    EXPECT_EQ(std::ftell(file), 0) << keyword;
  }
  // A null keyword is refused in the same way as an unknown one.
  EXPECT_EQ(QRNSurface::readGeometry(file, nullptr, &record), nullptr);
  std::fclose(file);
}

TEST(SurfaceBaseTest, OrientationAndDisplayNormal)
{
  QRNSkinParameters record;
  Paraboloid plane(&record, 0, 0);
  EXPECT_TRUE(plane.isCoOriented());
  plane.reverseLogicalOrientation();
  plane.reverseLogicalOrientation();
  EXPECT_TRUE(plane.isCoOriented());
  QRNReal3D point, up, down;
  // The display normal starts at the middle of the patch, and its length follows the size of the
  // box, so it is not a unit vector. Only its sign depends on the orientation flag.
  plane.getNormal(point, up);
  EXPECT_NEAR(point.x, 0.5, 1e-15);
  EXPECT_NEAR(up.z, 0.15, 1e-15) << "0.15 of the largest box side (1)";
  plane.setCoOriented(false);
  plane.getNormal(point, down);
  EXPECT_EQ(down.z, -up.z);
  // normalAt stays the parametric normal whatever the orientation.
  EXPECT_EQ(plane.normalAt(0.3, 0.3).z, 1.0);
}

TEST(SurfaceBaseTest, NormalsAndCurvaturesAtRegularAndSingularPoints)
{
  QRNSkinParameters record;
  // z = u^2 + v^2 at the origin: both principal curvatures 2, an umbilic.
  Paraboloid bowl(&record, 1, 1);
  double mean = 0, gauss = 0, k1 = 0, k2 = 0;
  // At the origin Su and Sv are the unit x and y axes and Suu and Svv have height 2, with no mixed
  // term. The mean is then (2 + 2) / 2 = 2 and the Gauss curvature 2 * 2 = 4.
  ASSERT_TRUE(bowl.curvaturesAt(0, 0, mean, gauss));
  EXPECT_DOUBLE_EQ(mean, 2);
  EXPECT_DOUBLE_EQ(gauss, 4);
  ASSERT_TRUE(bowl.principalCurvaturesAt(0, 0, k1, k2));
  EXPECT_DOUBLE_EQ(k1, 2);
  EXPECT_DOUBLE_EQ(k2, 2);
  // The umbilic off the origin: rounding may make mean^2 - gauss slightly negative.
  for (double t : {0.1, 0.3, 0.7, 1.3})
  {
    ASSERT_TRUE(bowl.principalCurvaturesAt(t, t, k1, k2)) << t;
    EXPECT_TRUE(std::isfinite(k1) && std::isfinite(k2)) << t;
    // The principal curvatures come back in ascending order.
    EXPECT_LE(k1, k2);
  }
  // Cylinder of radius 2: k = -1/2 toward the axis for the outward normal Su x Sv.
  CylinderPatch cylinder(&record, 2.0);
  ASSERT_TRUE(cylinder.principalCurvaturesAt(0.3, 0.2, k1, k2));
  // One curvature is 0 and the other has size 1 / 2, so the sum has size 0.5 and the product is 0.
  // The absolute value leaves the sign, which depends on the normal's direction, out of the check.
  EXPECT_NEAR(std::fabs(k1 + k2), 0.5, 1e-14);
  EXPECT_NEAR(k1 * k2, 0.0, 1e-14);

  // A surface scaled to nothing: Su = Sv = 0, a singular point.
  Paraboloid flat(&record, 1, 1);
  flat.scale(0.0);
  // With no tangent plane the normal is the zero vector rather than NaN, while the curvature calls
  // report failure through their result. Callers have to check for both forms.
  EXPECT_EQ(flat.normalAt(0.2, 0.2).norm(), 0.0);
  EXPECT_FALSE(flat.curvaturesAt(0.2, 0.2, mean, gauss));
  EXPECT_FALSE(flat.principalCurvaturesAt(0.2, 0.2, k1, k2));
}

TEST(SurfaceBaseTest, TransformMatchesCopyTransform)
{
  QRNSkinParameters record;
  Paraboloid bowl(&record, 1, 0.5);
  const QRNReal3D center(1, 2, 3), offset(-1, 0.5, 4);
  // The two calls take the same data in a different order: offset, rotation, center, scale here,
  // but center, scale, rotation, offset below. The copy belongs to the caller, hence the
  // unique_ptr.
  std::unique_ptr<QRNSurface> moved(bowl.copy_transform(offset, kQuarterTurnZ, center, 2.0));
  Paraboloid other(bowl);
  EXPECT_TRUE(other.transform(center, 2.0, kQuarterTurnZ, offset, true));
  for (double u : {0.0, 0.3, 1.0})
    for (double v : {0.0, 0.6})
    {
      const QRNReal3D p = bowl.evaluateAt(u, v);
      // p -> 2 R (p - c) + c + o
      const QRNReal3D d = p - center;
      // At (0.3, 0.6) the point is (0.3, 0.6, 0.27) and d is (-0.7, -1.4, -2.73). Turned and
      // doubled it is (2.8, -1.4, -5.46), and adding center and offset gives (2.8, 1.1, 1.54).
      const QRNReal3D expected = 2.0 * QRNReal3D(-d.y, d.x, d.z) + center + offset;
      EXPECT_LT((moved->evaluateAt(u, v) - expected).norm(), 1e-14);
      EXPECT_LT((other.evaluateAt(u, v) - expected).norm(), 1e-14);
    }
  Paraboloid same(bowl);
  // The default matrix acts as the identity. The result must equal the original exactly, with no
  // rounding left behind by moving to the center and back.
  same.transform(QRNReal3D(), 1.0, QRNMatrix3D(), QRNReal3D(), false);
  EXPECT_EQ((same.evaluateAt(0.4, 0.7) - bowl.evaluateAt(0.4, 0.7)).norm(), 0.0);
}

TEST(SurfaceBaseTest, PointContainmentAndSamplingEquality)
{
  QRNSkinParameters record;
  Paraboloid plane(&record, 0, 0);
  // Exactly tol off along one axis passes the distance tests.
  EXPECT_EQ(plane.contains(QRNReal3D(0.5, 0.5, 0.25), 0.25), 1);
  EXPECT_EQ(plane.contains(QRNReal3D(0.5, 0.5, 0.2500001), 0.25), 0);
  EXPECT_EQ(plane.contains(0.5, 0.5, 0.0, 1e-9), 1);
  EXPECT_EQ(plane.contains(1.5, 0.5, 0.0, 1e-9), 0) << "off the unit square";

  Paraboloid planeToo(&record, 0, 0);
  Paraboloid bowl(&record, 1, 0);
  EXPECT_TRUE(plane.equalsEvaluate(planeToo, 1e-9));
  EXPECT_FALSE(plane.equalsEvaluate(bowl, 1e-9));
  EXPECT_FALSE(bowl.equalsEvaluate(plane, 1e-9));
  // A small patch of the plane lies on the plane, but not the other way round.
  Paraboloid patch(&record, 0, 0);
  // Both surfaces lie in the same plane, so only the trimmed extent can tell them apart. The
  // answer is false whichever of the two is asked.
  ASSERT_NE(patch.insBoundaryLoop({{0.2, 0.2}, {0.6, 0.2}, {0.6, 0.6}, {0.2, 0.6}}), nullptr);
  EXPECT_FALSE(plane.equalsEvaluate(patch, 1e-9));
  EXPECT_FALSE(patch.equalsEvaluate(plane, 1e-9));
}

TEST(SurfaceBaseTest, MeshFrontHelpers)
{
  QRNSkinParameters record;
  Paraboloid plane(&record, 0, 0);
  QRNReal3D C, D;
  QRNReal2D c, d;
  // The new vertex stands 0.5 away from the middle of the edge: (0.5, 0, 0) + 0.5 * (0, -1, 0).
  // Its parameter may leave the unit square, as c.y = -0.5 shows.
  ASSERT_TRUE(plane.thirdVertex(QRNReal3D(0, 0, 0), {0, 0}, QRNReal3D(1, 0, 0), {1, 0}, C, c, 0.5));
  // (B - A) x n points to -y for the normal +z.
  EXPECT_NEAR((C - QRNReal3D(0.5, -0.5, 0)).norm(), 0, 1e-15);
  EXPECT_NEAR(c.y, -0.5, 1e-15);

  // The quad grows to the other side of the edge, towards +y. C stands over the edge's second end
  // and D over its first, so A, B, C, D run round the quad in order.
  ASSERT_TRUE(plane.verticesForQuad({0, 0}, {2, 0}, {}, {}, false, 0.5, C, D, c, d));
  EXPECT_NEAR((C - QRNReal3D(2, 0.5, 0)).norm(), 0, 1e-15);
  EXPECT_NEAR((D - QRNReal3D(0, 0.5, 0)).norm(), 0, 1e-15);
  ASSERT_TRUE(plane.verticesForQuad({0, 0}, {0.2, 0}, {}, {}, true, 0.5, C, D, c, d));
  EXPECT_NEAR(c.y, 0.2, 1e-15) << "capped at the edge length";
  // An edge of length 0 has no direction. With the cap its height is also 0, so the call succeeds
  // with the vertices on the edge point; without the cap it must fail.
  EXPECT_TRUE(plane.verticesForQuad({0.3, 0.3}, {0.3, 0.3}, {}, {}, true, 0.5, C, D, c, d));
  EXPECT_EQ(c.x, 0.3);
  EXPECT_FALSE(plane.verticesForQuad({0.3, 0.3}, {0.3, 0.3}, {}, {}, false, 0.5, C, D, c, d));

  const QRNReal2D apex(0, 0), first(1, 0), second(0, 1);
  // The sector runs counterclockwise from the first ray to the second. The result is 1 inside, 0
  // outside and 2 on a bounding ray; (2, 0) lies past the point (1, 0), so the rays do not end at
  // the points that define them.
  EXPECT_EQ(plane.belongs({0.5, 0.5}, apex, first, second), 1);
  EXPECT_EQ(plane.belongs({-0.5, 0.5}, apex, first, second), 0);
  EXPECT_EQ(plane.belongs({2, 0}, apex, first, second), 2);
  EXPECT_EQ(plane.belongs({-0.5, 0.5}, apex, second, first), 1) << "reflex sector";
  // Two equal rays stand for the full turn, not for an empty sector: everything off the ray is
  // inside, and the ray itself still gives 2.
  EXPECT_EQ(plane.belongs({-0.5, 0.5}, apex, first, first), 1);
  EXPECT_EQ(plane.belongs({3, 0}, apex, first, first), 2);
}

// Keeps the last object passed to each of the two calls, so a test can tell which route was taken
// and for which surface.
class CountingPainter : public QRNPainter
{
public:
  void draw(QRNPaintSetting* object) override { drawn = object; }
  void basicDraw(QRNPaintSetting* object) override { basic = object; }
  QRNPaintSetting* drawn = nullptr;
  QRNPaintSetting* basic = nullptr;
};

TEST(SurfaceBaseTest, DrawingGoesThroughTheClassPainter)
{
  QRNSkinParameters record;
  Paraboloid plane(&record, 0, 0);
  // Drawing without a painter must simply return.
  plane.draw();
  CountingPainter painter;
  QRNSurface::painter = &painter;
  plane.draw();
  plane.basicDraw();
  // The painter pointer is static and shared by all surfaces. It has to be cleared before the
  // local painter goes out of scope, or later drawing would use a dead object.
  QRNSurface::painter = nullptr;
  EXPECT_EQ(painter.drawn, &plane);
  EXPECT_EQ(painter.basic, &plane);
}

} // namespace

namespace {

TEST(SurfaceBaseTest, SharedEdgeSamplingReadsBothSurfacesNormals)
{
  QRNSkinParameters record;
  // A half circle of radius 2 about the origin in z = 0: the edge of the plane and
  // of a cylinder about z (the patch's y axis turned onto z).
  std::unique_ptr<FunctionCurve> edge(FunctionCurve::arc(&record, QRNReal3D(), 2, M_PI));
  edge->init(false);
  Paraboloid plane(&record, 0, 0);
  CylinderPatch cylinder(&record, 2.0);
  cylinder.rotate(QRNMatrix3D(1, 0, 0, 0, 0, -1, 0, 1, 0));
  const std::vector<QRNReal3D> bent = edge->suppressedMinSample(0.001, 1e300, &plane, &cylinder);
  // Breakpoints every sqrt(8 tol / r) radians across the cylinder: about 50 chords.
  EXPECT_GE(bent.size(), 45u);
  EXPECT_LE(bent.size(), 56u);
  // Only the two ends remain although the edge itself is a half circle: the sampling follows the
  // turning of the surface normals, not the bend of the curve.
  EXPECT_EQ(edge->suppressedMinSample(0.001, 1e300, &plane, &plane).size(), 2u);
  EXPECT_EQ(edge->suppressedMinSample(0.001, 1e300, &plane, nullptr).size(), 2u);
  Paraboloid other(&record, 0, 0);
  EXPECT_EQ(edge->suppressedMinSample(0.001, 1e300, &plane, &other).size(), 2u) << "two flat surfaces";
}

} // namespace
