// The side labels of boundary pieces against Boost.Geometry's covered_by of
// points just beside each piece, and the ray test's refusal to guess.

#include <ShapeKernel/BufferCurve2D.h>
#include <ShapeKernel/MovingSpiral2D.h>
#include <ShapeKernel/GeometricException.h>
#include <ShapeKernel/Shape2D.h>
#include <ShapeKernel/ShapeFunctions.h>

#include "ShapeTestSupport.h"
#include "ArrangementPieces.h"
#include "BrokenShape2D.h"
#include "SideTests.h"

#include <gtest/gtest.h>

#include <functional>

#include <cmath>

using namespace ShapeTestSupport;
namespace X = QRN::EXCEPTION;

namespace {

struct Pair
{
  const char* name;
  std::vector<XY> a;
  std::vector<XY> b;
};

// The labels the kernel gives every piece of `own` cut at `other`, against the
// containment of the points 1e-4 to the left and right of the piece's midpoint.
void expectLabels(const char* name, const std::vector<XY>& own, const std::vector<XY>& other, bool second)
{
  const Shape2D ownShape(points(own), true, true);
  const Shape2D otherShape(points(other), true, true);
  const BgPolygon otherPolygon = bgPolygon(other);
  for (const Curve2D& piece : details::splitCurvesAtShape(ownShape.getBoundary(), otherShape)) {
    const QRNReal2D s = piece.startPoint().coord(), e = piece.endPoint().coord(), m = piece.midPoint().coord();
    const double len = std::hypot(e.x - s.x, e.y - s.y);
    const double nx = (e.y - s.y) / len, ny = -(e.x - s.x) / len;  // right-hand normal
    const bool rightIn = bg::covered_by(BgPoint(m.x + 1e-4 * nx, m.y + 1e-4 * ny), otherPolygon);
    const bool leftIn = bg::covered_by(BgPoint(m.x - 1e-4 * nx, m.y - 1e-4 * ny), otherPolygon);
    const std::pair<int, int> expected = {leftIn ? 3 : (second ? 2 : 1), rightIn ? (second ? 1 : 2) : 0};
    EXPECT_EQ(details::pieceSideLabels(otherShape, piece, second), expected)
      << name << (second ? " B" : " A") << " piece (" << s.x << ", " << s.y << ") - (" << e.x << ", " << e.y << ")";
  }
}

}  // namespace

TEST(ShapeSides, LabelsOfTwoSquaresAgainstBoostGeometry)
{
  const std::vector<Pair> pairs = {
    {"disjoint", square(0, 0, 1), square(3, 0, 1)},
    {"edge shared, same side", {{0, 0}, {2, 0}, {2, 1}, {0, 1}}, square(0, 0, 2)},
    {"edge shared, opposite sides", square(0, 0, 1), square(1, 0, 1)},
    {"identical", square(0, 0, 1), square(0, 0, 1)},
    {"nested", square(1, 1, 1), square(0, 0, 3)},
    {"touching at a vertex", square(0, 0, 1), square(1, 1, 1)},
    {"overlapping", square(0, 0, 2), square(1, 1, 2)},
    // The ray from the midpoint of A's right side runs through B's left vertex.
    {"ray through a vertex", square(0, 0, 1), {{3, 0.5}, {4, -0.5}, {5, 0.5}, {4, 1.5}}},
  };
  for (const Pair& p : pairs) {
    expectLabels(p.name, p.a, p.b, false);
    expectLabels(p.name, p.b, p.a, true);
  }
}

TEST(ShapeSides, RayTestParts)
{
  const std::vector<Curve2D> loop = sides(square(0, 0, 2));
  // Origin to the first start, plus each side's box diagonal.
  const Line2D east = pt(-1, 1).lineTo(pt(0, 1));
  EXPECT_NEAR(details::testRayLength(loop, east), std::sqrt(2.0) + 2 * 2 + 2 * 2, 1e-12);
  // Through the corner (2, 2) ahead of the origin, not through one behind it.
  EXPECT_TRUE(details::rayMeetsBoundaryJoint(pt(1, 1).lineTo(pt(1.5, 1.5)), loop, 1e-6));
  EXPECT_FALSE(details::rayMeetsBoundaryJoint(pt(1, 1).lineTo(pt(1, 1.5)), loop, 1e-6));
  // A plain segment piece always lies on the curve it meets.
  EXPECT_TRUE(details::stretchLiesOnCurve(pt(1, 0), seg(0, 0, 2, 0), pt(0, 0), loop[0]));
  // The inside of the square from its bottom side: on the left, not on the right.
  const Line2D tangent = loop[0].tangent(0.5);
  EXPECT_FALSE(details::isSideInside(loop, tangent.rotate(90.0), tangent, loop[0], false, 1e-6));
  EXPECT_TRUE(details::isSideInside(loop, tangent.rotate(-90.0), tangent, loop[0], false, 1e-6));
}

TEST(ShapeSides, FailedIntersectionsAreNoAnswer)
{
  // A boundary curve that answers no intersection with a segment: every
  // attempt fails, which is no evidence of "outside".
  std::vector<Curve2D> candidates;
  const auto add = [&](const std::function<Curve2D()>& make) {
    try {
      candidates.push_back(make());
    } catch (const X::GeometricException&) {
    }
  };
  add([] { return Curve2D(makeMovingSpiral(pt(0, 0).lineTo(pt(1, 0)), 1.0, 2.0, 3.0, 4.0)); });
  add([] { return Curve2D(makeBufferCurve(seg(0, 0, 2, 0), 0.5)); });
  add([] { return Curve2D(makeArcLocus(makeArc(pt(1, 0), pt(0, 0), 180.0), 0.1, 0.2)); });
  add([] { return Curve2D(makeSegLocus(pt(0, 0), pt(2, 0), 0.1, 0.3)); });
  add([] { return Curve2D(makeRhumbLine(pt(0, 0), pt(2, 0))); });
  Curve2D refusing;
  for (const Curve2D& c : candidates) {
    try {
      c.intersect(seg(1, -5, 1, 5), false);
    } catch (const X::GeometricException&) {
      refusing = c;
      break;
    }
  }
  if (!refusing.isValid())
    GTEST_SKIP() << "every curve kind answers segment intersections now";
  const Curve2D buffer = refusing;
  const std::vector<Curve2D> loop = {buffer, Curve2D(makeSegment(buffer.endPoint(), buffer.startPoint()))};
  const Curve2D piece = seg(0.5, -3, 1.5, -3);
  const Line2D tangent = piece.tangent(0.5);
  try {
    details::isSideInside(loop, tangent.rotate(-90.0), tangent, piece, false, 1e-6);
    FAIL() << "an answer without any intersection";
  } catch (const X::InvalidIntersection& e) {
    EXPECT_EQ(e.getMessageW(), L"Geometric algorithm can't find an intersection");
  }
}

TEST(ShapeSides, PiecesOfTwoShapes)
{
  struct Case
  {
    const char* name;
    std::vector<XY> a;
    std::vector<XY> b;
    std::pair<int, int> shared;  // the labels of the shared edge, when there is one
    std::size_t pieces;
    int sharedEdges;
  };
  const std::vector<Case> cases = {
    // A is B's bottom half: the bottom edge and the lower halves of the sides come once each.
    {"same side", {{0, 0}, {2, 0}, {2, 1}, {0, 1}}, square(0, 0, 2), {3, 0}, 7, 3},
    {"opposite sides", square(0, 0, 1), square(1, 0, 1), {1, 2}, 7, 1},
    {"disjoint", square(0, 0, 1), square(3, 0, 1), {-1, -1}, 8, 0},
  };
  for (const Case& c : cases) {
    const Shape2D a(points(c.a), true, true), b(points(c.b), true, true);
    std::vector<Curve2D> pieces;
    details::PieceLabels labels;
    details::classifyBoundaryPieces(a, b, pieces, labels);
    EXPECT_EQ(pieces.size(), c.pieces) << c.name;
    EXPECT_EQ(labels.size(), pieces.size()) << c.name;
    int sharedCount = 0;
    for (const auto& entry : labels)
      if (entry.second == c.shared)
        ++sharedCount;
    if (c.shared.first >= 0)
      EXPECT_EQ(sharedCount, c.sharedEdges) << c.name;
    else
      for (std::size_t i = 0; i < pieces.size(); ++i)
        EXPECT_EQ(labels[static_cast<int>(i)], (i < 4 ? std::make_pair(1, 0) : std::make_pair(2, 0))) << c.name;
  }
  // Nested: A's pieces (3, 2), B's (2, 0).
  const Shape2D inner(points(square(1, 1, 1)), true, true), outer(points(square(0, 0, 3)), true, true);
  std::vector<Curve2D> pieces;
  details::PieceLabels labels;
  details::classifyBoundaryPieces(inner, outer, pieces, labels);
  ASSERT_EQ(pieces.size(), 8u);
  for (int i = 0; i < 8; ++i)
    EXPECT_EQ(labels[i], (i < 4 ? std::make_pair(3, 2) : std::make_pair(2, 0))) << i;

  // A circle tangent to the bottom and top sides at the square's corners: the
  // rays from those sides' middles graze it, and the sides stay outside it.
  const Shape2D square2(points(square(0, 0, 2)), true, false);
  const Shape2D tangent({Curve2D(makeCircle(pt(2, 1), 1.0, true))}, true, false);
  pieces.clear();
  labels.clear();
  details::classifyBoundaryPieces(square2, tangent, pieces, labels);
  int sides = 0;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const QRNReal2D s = pieces[i].startPoint().coord(), e = pieces[i].endPoint().coord();
    if (pieces[i].isSegment() && s.y == e.y) {
      EXPECT_EQ(labels[static_cast<int>(i)], std::make_pair(1, 0)) << "side at y = " << s.y;
      ++sides;
    }
  }
  EXPECT_EQ(sides, 2);
}

TEST(ShapeSides, UnionPiecesCountTheShapesOnTheRight)
{
  // Two overlapping squares: the pieces inside the other square have it on their right.
  const std::vector<Shape2D> shapes = {Shape2D(points(square(0, 0, 2)), true, true),
                                       Shape2D(points(square(1, 1, 2)), true, true)};
  std::vector<Curve2D> pieces;
  details::PieceLabels labels;
  details::unionPieces(shapes, pieces, labels);
  ASSERT_EQ(pieces.size(), 12u);
  const BgPolygon a = bgPolygon(square(0, 0, 2)), b = bgPolygon(square(1, 1, 2));
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const QRNReal2D s = pieces[i].startPoint().coord(), e = pieces[i].endPoint().coord();
    const QRNReal2D m = pieces[i].midPoint().coord();
    const double len = std::hypot(e.x - s.x, e.y - s.y);
    const BgPoint right(m.x + 1e-4 * (e.y - s.y) / len, m.y - 1e-4 * (e.x - s.x) / len);
    const int expected = (bg::covered_by(right, a) ? 1 : 0) + (bg::covered_by(right, b) ? 1 : 0);
    EXPECT_EQ(labels[static_cast<int>(i)], std::make_pair(-1, expected)) << i;
  }
}

TEST(ShapeSides, BrokenSquare)
{
  const BrokenShape2D broken(sides(square(0, 0, 2)), 1e-3);
  EXPECT_EQ(broken.convexVertices().size(), 4u);
  EXPECT_TRUE(broken.concaveVertices().empty());
  EXPECT_TRUE(broken.contains(pt(1, 1), pt(1, 0), 0));
  EXPECT_FALSE(broken.contains(pt(1, -1), pt(1, 0), 0));
  EXPECT_FALSE(broken.contains(pt(3, 3), pt(2, 2), 1));
  double d = 0.0;
  int segment = -1;
  EXPECT_TRUE(broken.projectPointOnBoundary(pt(2.5, 1), d, segment).equals(pt(2, 1)));
  EXPECT_NEAR(d, 0.5, 1e-12);
  EXPECT_EQ(broken.getOriginalIndex(segment), 1);
  // An arc's segments all map to the arc.
  Curve2D arc(makeArc(pt(1, 0), pt(0, 1), pt(-1, 0)));
  if (!arc.endPoint().equals(pt(-1, 0)))
    arc = Curve2D(makeArc(pt(1, 0), pt(-1, 0), pt(0, 1)));
  ASSERT_TRUE(arc.endPoint().equals(pt(-1, 0)));
  const std::vector<Point2D> approx = arc.approxByPoints(1e-3);
  ASSERT_TRUE(approx.back().equals(pt(-1, 0))) << approx.back().coord().x << " " << approx.back().coord().y;
  const std::vector<Curve2D> dome = {seg(-1, 0, 1, 0), arc};
  const BrokenShape2D round(dome, 1e-3);
  const int count = round.polyline().getPointCount() - 1;
  EXPECT_GT(count, 3);
  for (int k = 1; k < count; ++k)
    EXPECT_EQ(round.getOriginalIndex(k), 1) << k;
  EXPECT_THROW(BrokenShape2D({seg(0, 0, 1, 0)}, 1e-3), X::InvalidGeometry);
}
