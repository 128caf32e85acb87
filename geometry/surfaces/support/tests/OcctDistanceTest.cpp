// Point-triangle and segment-segment distances against Open CASCADE's extrema.
#include <SurfKit/QRNMath.h>

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <gp_Pnt.hxx>
#include <gtest/gtest.h>

#include <random>

namespace {

// Random points, triangles and segments are measured both by SurfKit and by Open CASCADE on shapes
// built from the same coordinates. The distance is compared first, and then the returned nearest
// points are checked on their own: they must lie on their shapes and be exactly that distance
// apart within a small tolerance. Comparisons that involve Open CASCADE allow 1e-7, and those
// within SurfKit are tighter.
gp_Pnt toOcct(const QRNReal3D& p)
{
  return gp_Pnt(p.x, p.y, p.z);
}

double occtDistance(const TopoDS_Shape& a, const TopoDS_Shape& b)
{
  BRepExtrema_DistShapeShape extrema(a, b);
  // A fatal assertion cannot be used in a function that returns a value, so a failure is recorded
  // and the function goes on.
  EXPECT_TRUE(extrema.IsDone());
  return extrema.Value();
}

TEST(OcctDistanceTest, PointTriangle)
{
  std::mt19937 random(41);
  std::uniform_real_distribution<double> coordinate(-2, 2);
  const auto point = [&] { return QRNReal3D(coordinate(random), coordinate(random), coordinate(random)); };
  for (int trial = 0; trial < 200; ++trial) {
    const QRNReal3D t[3] = {point(), point(), point()};
    // The norm is twice the area, so triangles below 0.005 are skipped; their plane is poorly
    // defined.
    if ((t[1] - t[0]).cross(t[2] - t[0]).norm() < 1e-2)
      continue;
    const QRNReal3D p = point();
    // The last argument closes the wire back to the first corner, which the face needs as its
    // boundary.
    const TopoDS_Face face =
        BRepBuilderAPI_MakeFace(BRepBuilderAPI_MakePolygon(toOcct(t[0]), toOcct(t[1]), toOcct(t[2]), true).Wire());
    const double expected = occtDistance(BRepBuilderAPI_MakeVertex(toOcct(p)).Vertex(), face);
    QRNReal3D nearest;
    const double got = QRNMath::pointTriangleDistance(p, t, &nearest);
    EXPECT_NEAR(got, expected, 1e-7) << trial;
    EXPECT_NEAR((nearest - p).norm(), got, 1e-12) << trial;
    // Together with the check above this proves a true nearest point: the right distance from p,
    // and on the triangle.
    const double onFace = occtDistance(BRepBuilderAPI_MakeVertex(toOcct(nearest)).Vertex(), face);
    EXPECT_LT(onFace, 1e-7) << trial;
  }
}

TEST(OcctDistanceTest, SegmentSegment)
{
  std::mt19937 random(43);
  std::uniform_real_distribution<double> coordinate(-2, 2);
  const auto point = [&] { return QRNReal3D(coordinate(random), coordinate(random), coordinate(random)); };
  for (int trial = 0; trial < 300; ++trial) {
    const QRNReal3D a0 = point(), a1 = point(), b0 = point();
    // Every fifth pair parallel, where the end-point distances decide.
    const QRNReal3D b1 = trial % 5 == 0 ? b0 + (a1 - a0) * 0.7 : point();
    const double expected = occtDistance(BRepBuilderAPI_MakeEdge(toOcct(a0), toOcct(a1)).Edge(),
                                         BRepBuilderAPI_MakeEdge(toOcct(b0), toOcct(b1)).Edge());
    QRNReal3D na, nb;
    const double got = QRNMath::segmentSegmentDistance(a0, a1, b0, b1, &na, &nb);
    EXPECT_NEAR(got, expected, 1e-7) << trial;
    // The points are not compared with those of Open CASCADE, because parallel segments can have
    // many nearest pairs. It is enough that the pair has the right distance and that each point
    // lies on its own segment.
    EXPECT_NEAR((na - nb).norm(), got, 1e-9) << trial;
    EXPECT_NEAR(pointSegmentDistance(na, a0, a1, nullptr), 0.0, 1e-9);
    EXPECT_NEAR(pointSegmentDistance(nb, b0, b1, nullptr), 0.0, 1e-9);
  }
}

}  // namespace
