// The planar polyline: its rules, the index against brute force, and random
// polylines against GEOS through OGR.

#include <ShapeKernel/Curve2D.h>
#include <ShapeKernel/Factories.h>
#include <ShapeKernel/GeometricException.h>
#include <ShapeKernel/Line2D.h>
#include <ShapeKernel/LineEllipsoidic2D.h>
#include <ShapeKernel/LineEuclidean2D.h>
#include <ShapeKernel/PointEllipsoidic2D.h>
#include <ShapeKernel/Point2D.h>
#include <ShapeKernel/PolyLine2D.h>
#include <ShapeKernel/PolyLineEuclidean2D.h>
#include <ShapeKernel/Segment2D.h>
#include <ShapeKernel/SegmentEuclidean2D.h>
#include <ShapeKernel/Settings.h>

#include <ogr_geometry.h>

#include "PolyLineChain.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <typeinfo>
#include <utility>

using namespace QRN::ShapeKernel;
namespace X = QRN::EXCEPTION;

namespace {

using P = PointEuclidean2D;
using PL = PolyLineEuclidean2D;
using S = SegmentEuclidean2D;

PL polyOf(std::initializer_list<std::pair<double, double>> xy)
{
  std::vector<P> points;
  for (const auto& p : xy)
    points.emplace_back(p.first, p.second);
  return PL(points);
}

void expectPoint(const P& p, double x, double y, double tol = 1e-9)
{
  EXPECT_NEAR(p.x(), x, tol);
  EXPECT_NEAR(p.y(), y, tol);
}

OGRLineString ogrOf(const PL& line)
{
  OGRLineString out;
  for (const P& p : line.getPoints())
    out.addPoint(p.x(), p.y());
  return out;
}

PL randomPolyLine(std::mt19937& rng, int n, double span)
{
  std::uniform_real_distribution<double> u(0.0, span);
  std::vector<P> points;
  while (static_cast<int>(points.size()) < n) {
    const P p(u(rng), u(rng));
    if (points.empty() || !points.back().equals(p))
      points.push_back(p);
  }
  return PL(points);
}

}  // namespace

TEST(PlanarPolyLine, ParameterisationAndLookups)
{
  const PL def;
  EXPECT_DOUBLE_EQ(def.length(), 1.0);
  expectPoint(def.evaluateAt(0.5), 0.5, 0.0);
  ASSERT_EQ(def.getSegments().size(), 1u);

  const PL bend = polyOf({{0, 0}, {1, 0}, {1, 1}});
  expectPoint(bend.evaluateAt(0.5), 1.0, 0.0);
  expectPoint(bend.getSegmentFromParam(0.5).startPoint(), 1.0, 0.0);
  expectPoint(bend.tangent(0.25).origin(), 0.5, 0.0);
  EXPECT_NEAR(bend.tangent(0.5).direction().x, 1.0, 1e-12);  // the segment ending at the vertex

  const double l = bend.length();
  const P beyond = bend.evaluateAt(1 + 0.5 * tolerance / l);
  EXPECT_GT(beyond.y(), 1.0);
  EXPECT_THROW(bend.evaluateAt(1 + 2 * tolerance / l), X::InvalidGeometry);

  const PL straight = polyOf({{0, 0}, {1, 0}});
  double d = 0;
  int seg = -1;
  expectPoint(straight.nearestPointAndTract(P(0.5, 2), d, seg), 0.5, 0.0);
  EXPECT_DOUBLE_EQ(d, 2.0);
  EXPECT_EQ(seg, 0);
  double t = 0;
  expectPoint(straight.nearestPoint(P(0.5, 2), t), 0.5, 0.0);
  EXPECT_DOUBLE_EQ(t, 0.5);

  int index = -1;
  EXPECT_TRUE(bend.isVertexPoint(P(1, 1), index));
  EXPECT_EQ(index, 2);
  EXPECT_FALSE(bend.isVertexPoint(P(0.5, 0.2), index));
  EXPECT_EQ(index, 0);

  // Out-of-range indices are refused instead of read past the vertices.
  EXPECT_THROW(bend.getSegmentFromIndex(2), std::out_of_range);
  EXPECT_THROW(bend.getSegmentFromIndex(-1), std::out_of_range);
  EXPECT_THROW(bend.tractTangent(2), std::out_of_range);
  expectPoint(bend.tractTangent(1).origin(), 1.0, 0.0);

  expectPoint(bend.driftTo(P(0.5, 0), 1.0), 1.0, 0.5);
  EXPECT_THROW(bend.driftTo(P(0.5, 0.1), 0.1), X::InvalidGeometry);
  EXPECT_THROW(bend.driftTo(P(0.5, 0), 2.0), X::InvalidGeometry);
  EXPECT_EQ(bend.specialPoints().size(), 5u);
  expectPoint(bend.specialPoints()[4], 1.0, 0.5);
}

// The polyline made from vertex values is the one made from their handles:
// the same repeats dropped (each against the last kept vertex), the same refusals.
TEST(PlanarPolyLine, VertexValuesMakeTheHandlesPolyLine)
{
  const double near = tolerance * 0.4;
  const std::vector<std::vector<P>> cases = {
    {P(0, 0), P(1, 0), P(2, 0)},
    {P(0, 0), P(0, 0), P(1, 0), P(1, 0), P(1, 1), P(1, 1)},
    // Each step within the tolerance of the one before, the last beyond the first kept.
    {P(0, 0), P(near, 0), P(2 * near, 0), P(3 * near, 0), P(1, 0)},
    {P(1, 1), P(1, 1)},
    {P(1, 1), P(1 + near, 1)},
    {P(1, 1)},
  };
  for (std::size_t c = 0; c < cases.size(); ++c) {
    SCOPED_TRACE(c);
    std::vector<Point2D> handles(cases[c].begin(), cases[c].end());
    std::string handleFailure, valueFailure;
    PolyLine2D fromHandles, fromValues;
    try {
      fromHandles = makePolyLine(handles);
    } catch (const std::exception& e) {
      handleFailure = typeid(e).name();
    }
    try {
      fromValues = makePlanarPolyLine(cases[c]);
    } catch (const std::exception& e) {
      valueFailure = typeid(e).name();
    }
    EXPECT_EQ(handleFailure, valueFailure);
    if (!handleFailure.empty() || !valueFailure.empty())
      continue;
    ASSERT_EQ(fromHandles.getPointCount(), fromValues.getPointCount());
    const std::vector<Segment2D> a = fromHandles.getSegments(), b = fromValues.getSegments();
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t k = 0; k < a.size(); ++k) {
      EXPECT_EQ(a[k].startPoint().coord(0), b[k].startPoint().coord(0));
      EXPECT_EQ(a[k].startPoint().coord(1), b[k].startPoint().coord(1));
      EXPECT_EQ(a[k].endPoint().coord(0), b[k].endPoint().coord(0));
      EXPECT_EQ(a[k].endPoint().coord(1), b[k].endPoint().coord(1));
    }
  }
}

TEST(PlanarPolyLine, ConstructionRules)
{
  EXPECT_THROW(PL(std::vector<P>{P(0, 0)}), X::InvalidGeometry);
  EXPECT_THROW(PL(std::vector<S>{}, false), X::InvalidGeometry);
  // Equal consecutive vertices are refused by the class, dropped by the factory.
  EXPECT_THROW(polyOf({{0, 0}, {1, 0}, {1, 0}, {2, 0}}), X::DegenerateGeometry);
  const PolyLine2D made =
    makePolyLine(std::vector<Point2D>{Point2D(P(0, 0)), Point2D(P(1, 0)), Point2D(P(1, 0)), Point2D(P(2, 0))});
  EXPECT_EQ(made.getPointCount(), 3);
  EXPECT_EQ(made.getSegments().size(), 2u);
  EXPECT_THROW(makePolyLine(std::vector<Point2D>{Point2D(P(1, 1)), Point2D(P(1, 1))}), X::DegenerateGeometry);

  const std::vector<S> apart{S(P(0, 0), P(1, 0)), S(P(2, 0), P(3, 0))};
  EXPECT_THROW(PL(apart, false), X::InvalidGeometry);
  // Trusted segments that do not join: the length is the vertices' length.
  const PL trusted(apart, true);
  ASSERT_EQ(trusted.getPointCount(), 3);
  expectPoint(trusted.getPoints()[2], 3.0, 0.0);
  EXPECT_DOUBLE_EQ(trusted.length(), 3.0);
  expectPoint(trusted.evaluateAt(1.0), 3.0, 0.0);
  const PolyLine2D viaFactory =
    makePolyLine(std::vector<Segment2D>{Segment2D(apart[0]), Segment2D(apart[1])}, true);
  EXPECT_DOUBLE_EQ(viaFactory.length(), 3.0);

  const PL rotated = polyOf({{1, 0}, {2, 0}}).rotate(P(0, 0), 90);
  expectPoint(rotated.startPoint(), 0.0, -1.0);
  expectPoint(rotated.endPoint(), 0.0, -2.0);
  const PL inv = polyOf({{0, 0}, {1, 0}, {1, 1}}).inverse();
  expectPoint(inv.startPoint(), 1.0, 1.0);
}

TEST(PlanarPolyLine, IntersectionsSplitsAndDistances)
{
  // A crossing at a shared vertex once; an overlap by its two ends in order.
  const auto atVertex = polyOf({{0, 0}, {1, 0}, {2, 0}}).intersectSegment(S(P(1, -1), P(1, 1)), false);
  ASSERT_EQ(atVertex.size(), 1u);
  expectPoint(atVertex[0], 1.0, 0.0);
  const auto overlap = polyOf({{0, 0}, {4, 0}}).intersectSegment(S(P(3, 0), P(1, 0)), false);
  ASSERT_EQ(overlap.size(), 2u);
  expectPoint(overlap[0], 1.0, 0.0);
  expectPoint(overlap[1], 3.0, 0.0);
  // An overlap over a vertex merges into one run.
  const auto run = polyOf({{0, 0}, {2, 0}, {4, 0}, {4, 3}}).intersectPolyLine(polyOf({{1, 0}, {3, 0}}), false);
  ASSERT_EQ(run.size(), 2u);
  expectPoint(run[0], 1.0, 0.0);
  expectPoint(run[1], 3.0, 0.0);

  const PL two = polyOf({{0, 0}, {2, 0}});
  EXPECT_THROW(two.split({P(1, 0.1)}), X::InvalidGeometry);
  EXPECT_EQ(two.split({P(0, 0)}).size(), 1u);
  EXPECT_EQ(two.split({P(1, 0), P(1, 0)}).size(), 2u);
  const auto pieces = polyOf({{0, 0}, {1, 0}, {1, 1}, {2, 1}}).split({P(1, 0.5), P(0.5, 0)});
  ASSERT_EQ(pieces.size(), 3u);
  EXPECT_EQ(pieces[1].getPointCount(), 3);
  expectPoint(pieces[1].startPoint(), 0.5, 0.0);
  expectPoint(pieces[1].endPoint(), 1.0, 0.5);

  const auto eight = polyOf({{0, 0}, {2, 2}, {2, 0}, {0, 2}}).selfSplit();
  ASSERT_EQ(eight.size(), 3u);
  expectPoint(eight[0].endPoint(), 1.0, 1.0);
  expectPoint(eight[2].startPoint(), 1.0, 1.0);
  EXPECT_EQ(polyOf({{0, 0}, {1, 0}, {1, 1}}).selfSplit().size(), 1u);

  const PL chain = polyOf({{0, 0}, {1, 0}, {1, 1}, {2, 1}});
  const PL ab = chain.polylineBetweenPoints(P(0.5, -0.2), P(1.5, 1.3));
  const PL ba = chain.polylineBetweenPoints(P(1.5, 1.3), P(0.5, -0.2));
  expectPoint(ab.startPoint(), 0.5, 0.0);
  expectPoint(ba.startPoint(), 1.5, 1.0);
  EXPECT_NEAR(ab.length(), ba.length(), 1e-12);
  EXPECT_THROW(chain.polylineBetweenPoints(P(0.5, 0), P(0.5, 0)), X::InvalidGeometry);

  P p1, p2;
  EXPECT_DOUBLE_EQ(polyOf({{0, 0}, {1, 0}}).minimumDistance(polyOf({{0, 1}, {1, 1}}), p1, p2), 1.0);
  EXPECT_DOUBLE_EQ(polyOf({{0, 0}, {2, 2}}).minimumDistance(polyOf({{0, 2}, {2, 0}}), p1, p2), 0.0);
  expectPoint(p1, 1.0, 1.0);
  expectPoint(p2, 1.0, 1.0);

  // A T-junction and an overlap are superposed; meeting end to end at an angle is not.
  EXPECT_TRUE(polyOf({{0, 0}, {2, 0}}).IsSuperposeTo(polyOf({{1, 0}, {1, 1}})));
  EXPECT_TRUE(polyOf({{0, 0}, {2, 0}}).IsSuperposeTo(polyOf({{1, 0}, {3, 0}})));
  EXPECT_FALSE(polyOf({{0, 0}, {1, 0}}).IsSuperposeTo(polyOf({{1, 0}, {1, 1}})));

  // Straight horizontal and vertical polylines have a flat overall box.
  const PL flat = polyOf({{0, 0}, {1, 0}, {3, 0}});
  const auto down = flat.intersectLine(LineEuclidean2D(P(2, 5), P(2, 4)));
  ASSERT_EQ(down.size(), 1u);
  expectPoint(down[0], 2.0, 0.0);
  EXPECT_EQ(flat.intersectRay(LineEuclidean2D(P(2, 5), P(2, 4))), 1);
  EXPECT_EQ(flat.intersectRay(LineEuclidean2D(P(2, 5), P(2, 6))), 0);
  const PL upright = polyOf({{1, 0}, {1, 2}});
  EXPECT_EQ(upright.intersectLine(LineEuclidean2D(P(0, 1), P(5, 1))).size(), 1u);
  EXPECT_EQ(upright.intersectLine(LineEuclidean2D(P(0, 3), P(5, 3))).size(), 0u);

  // Offsets go to the right of the direction of travel.
  const Curve2D offset = polyOf({{0, 0}, {2, 0}}).parallel(1);
  ASSERT_TRUE(offset.isPolyLine());
  expectPoint(offset.startPoint().toEuclidean(), 0.0, -1.0);
  expectPoint(offset.endPoint().toEuclidean(), 2.0, -1.0);
  const Curve2D bent = polyOf({{0, 0}, {1, 0}, {1, 1}}).parallel(0.5);
  expectPoint(bent.endPoint().toEuclidean(), 1.5, 1.0);

  // Every projection is left unbuilt, each with its own name.
  P a, b;
  try {
    (void)flat.projectOnMovingSpiral(0, a, b);
    ADD_FAILURE();
  } catch (const X::NotImplemented& e) {
    EXPECT_STREQ(e.what(), "PolyLineEuclidean2D::projectOnMovingSpiral");
  }
}

TEST(PlanarPolyLine, IndexMatchesBruteForce)
{
  std::mt19937 rng(59);
  std::uniform_real_distribution<double> u(-10.0, 110.0);
  std::vector<PL> lines;
  for (int k = 0; k < 20; ++k)
    lines.push_back(randomPolyLine(rng, 200, 100.0));
  std::vector<P> xs;
  for (int i = 0; i < 50; ++i)
    xs.emplace_back(u(rng), 50.0);
  lines.push_back(PL(std::vector<P>{P(0, 50), P(30, 50), P(31, 50), P(100, 50)}));
  lines.push_back(PL(std::vector<P>{P(50, 0), P(50, 60), P(50, 100)}));
  for (const PL& line : lines) {
    const std::vector<S> segments = line.getSegments();
    for (int i = 0; i < 100; ++i) {
      const P q(u(rng), u(rng));
      double best = 1e300;
      for (const S& s : segments) {
        double t = 0;
        best = std::min(best, s.nearestPoint(q, t).distance(q));
      }
      double d = 0;
      int seg = 0;
      const P n = line.nearestPointAndTract(q, d, seg);
      EXPECT_NEAR(d, best, 1e-9);
      EXPECT_NEAR(n.distance(q), d, 1e-9);
    }
  }
}

// The one-search lookup answers as contains and then parameterAt, on the sides,
// around the tolerance and past twice it (where only the box search answers).
TEST(PlanarPolyLine, ContainsAtAnswersAsContainsThenParameterAt)
{
  std::mt19937 rng(156);
  std::uniform_real_distribution<double> u(0.0, 1.0);
  const double offsets[] = {0.0, 0.5, 0.999, 1.001, 1.5, 1.999, 2.001, 3.0, 4.5, 1e6};
  for (int k = 0; k < 12; ++k) {
    // The last two far from the origin, where the sides near the point are not
    // enough to say no.
    PL line = randomPolyLine(rng, 50, 100.0);
    if (k >= 10) {
      std::vector<P> moved;
      for (const P& v : line.getPoints())
        moved.emplace_back(v.x() + 1e9, v.y() - 1e9);
      line = PL(moved);
    }
    const std::vector<S> sides = line.getSegments();
    for (const S& side : sides)
      for (const double offset : offsets) {
        const double along = u(rng);
        const P foot = side.evaluateAt(along);
        // Off the side square to it (rotate takes degrees).
        const QRNReal2D n = side.tangent(along).rotate(90.0).direction();
        const P q(foot.x() + offset * tolerance * n.x, foot.y() + offset * tolerance * n.y);
        double t = -1.0;
        const bool at = line.containsAt(q, t);
        ASSERT_EQ(at, line.contains(q)) << "offset " << offset;
        if (at)
          EXPECT_EQ(t, line.parameterAt(q)) << "offset " << offset;
        else
          EXPECT_EQ(t, -1.0);
      }
  }
}

// Where one side alone comes within two tolerances of a point, the lookup takes
// that side's foot for the nearest search's answer; where two or more do, it
// asks the search. Sides a few tolerances apart (a hairpin, a short side
// between long ones, a vertex touching another side), points at and around the
// vertices and beside the sides, near the origin and far from it: every answer
// as contains and then parameterAt, bit for bit.
TEST(PlanarPolyLine, ContainsAtNearSeveralSidesAnswersAsTheNearestSearch)
{
  const double e = tolerance;
  struct Row
  {
    const char* name;
    std::vector<std::pair<double, double>> xy;
  };
  const std::vector<Row> rows = {
    {"hairpin 0.5", {{0, 0}, {1, 0}, {1.01, 0.5 * e}, {0, 0.5 * e}}},
    {"hairpin 1.5", {{0, 0}, {1, 0}, {1.01, 1.5 * e}, {0, 1.5 * e}}},
    {"hairpin 3", {{0, 0}, {1, 0}, {1.01, 3 * e}, {0.2, 3 * e}}},
    {"hairpin 5", {{0, 0}, {1, 0}, {1.01, 5 * e}, {0.3, 5 * e}}},
    {"short side", {{0, 0}, {1, 0}, {1 + 2 * e, 0.7 * e}, {2, 0.7 * e}}},
    {"steps of a tolerance and a half", {{0, 0}, {1.5 * e, 0}, {1.5 * e, 1.5 * e}, {3 * e, 1.5 * e}, {3 * e, 3 * e}, {1, 3 * e}}},
    {"vertex on a side", {{0, 0}, {2, 0}, {2, 1}, {1, 0.3 * e}, {0.5, 1}}},
    {"bend", {{0, 0}, {1, 0}, {1, 1}}},
    {"sharp spike", {{0, 0}, {1, 0}, {0, 4 * e}}},
  };
  const double offsets[] = {0.0, 0.3, 0.7, 0.999, 1.001, 1.6, 2.5, 4.2};
  for (const double shift : {0.0, 1e9}) {
    for (const Row& row : rows) {
      std::vector<P> vertices;
      for (const auto& v : row.xy)
        vertices.emplace_back(v.first + shift, v.second - shift);
      const PL line(vertices);
      std::vector<P> queries;
      const std::vector<S> sides = line.getSegments();
      for (const S& side : sides) {
        const QRNReal2D n = side.tangent(0.5).rotate(90.0).direction();
        for (const double along : {0.0, 1e-7, 0.25, 0.5, 1.0 - 1e-7, 1.0}) {
          const P foot = side.evaluateAt(along);
          for (const double o : offsets)
            for (const double sign : {1.0, -1.0})
              queries.emplace_back(foot.x() + sign * o * e * n.x, foot.y() + sign * o * e * n.y);
        }
      }
      for (const P& v : vertices)
        for (const double o : offsets)
          for (const double dx : {-1.0, 0.0, 1.0})
            for (const double dy : {-1.0, 0.0, 1.0})
              queries.emplace_back(v.x() + dx * o * e, v.y() + dy * o * e);
      for (const P& q : queries) {
        double t = -1.0;
        const bool at = line.containsAt(q, t);
        ASSERT_EQ(at, line.contains(q)) << row.name << " shift " << shift << " at " << q.x() << " " << q.y();
        if (at)
          ASSERT_EQ(t, line.parameterAt(q)) << row.name << " shift " << shift << " at " << q.x() << " " << q.y();
      }
    }
  }
}

// Rising parameters, as the buffer's area samples walk a piece: every point bit
// for bit evaluateAt's, repeated parameters, the vertices' own parameters (where
// the search's ties decide the side), the ends and the tolerance beyond them
// included; a parameter past that throws as evaluateAt does.
TEST(PlanarPolyLine, EvaluateAtRisingAnswersAsEvaluateAt)
{
  std::mt19937 rng(15612);
  std::uniform_real_distribution<double> u(0.0, 1.0);
  for (int k = 0; k < 20; ++k) {
    const PL drawn = k == 0 ? polyOf({{0, 0}, {1, 0}}) : randomPolyLine(rng, 2 + k * 3, k % 2 ? 100.0 : 1e-3);
    // Made again with its running lengths, so that the vertices' parameters are known.
    std::vector<P> vertices = drawn.getPoints();
    std::vector<double> lengths{0.0};
    for (std::size_t i = 1; i < vertices.size(); ++i)
      lengths.push_back(lengths.back() + vertices[i].distance(vertices[i - 1]));
    std::vector<double> ts = {0.0, 0.0, 0.5 * tolerance / lengths.back()};
    for (const double s : lengths)
      ts.push_back(s / lengths.back());
    const PL line(std::move(vertices), std::vector<double>(lengths));
    const double l = line.length();
    for (int j = 0; j < 40; ++j)
      ts.push_back(u(rng));
    ts.push_back(1.0);
    ts.push_back(1.0 + 0.5 * tolerance / l);
    std::sort(ts.begin(), ts.end());
    // Started where a walk over a later piece starts, and from the beginning.
    for (const std::size_t from : {std::size_t(0), ts.size() / 2}) {
      std::size_t at = 0;
      for (std::size_t j = from; j < ts.size(); ++j) {
        const P expected = line.evaluateAt(ts[j]);
        const P got = line.evaluateAtRising(ts[j], at);
        ASSERT_EQ(got.x(), expected.x()) << "polyline " << k << " t " << ts[j];
        ASSERT_EQ(got.y(), expected.y()) << "polyline " << k << " t " << ts[j];
      }
      EXPECT_THROW(line.evaluateAtRising(1.0 + 2.0 * tolerance / l, at), X::InvalidGeometry);
    }
  }
}

namespace {

// The first piece of a split from p0 to p1, as a caller picks it from the whole split.
PL pickedSplitPiece(const PL& line, const P& p0, const P& p1)
{
  for (const PL& piece : line.split({p0, p1}))
    if (piece.startPoint().equals(p0) && piece.endPoint().equals(p1))
      return piece;
  throw QRN::EXCEPTION::InvalidGeometry();
}

}  // namespace

TEST(PlanarPolyLine, SplitPartIsThePieceOfTheWholeSplit)
{
  std::mt19937 rng(1561);
  std::uniform_real_distribution<double> u(0.0, 1.0);
  for (int k = 0; k < 20; ++k) {
    const PL line = randomPolyLine(rng, 30, 100.0);
    const std::vector<P> v = line.getPoints();
    const std::vector<S> sides = line.getSegments();
    const auto inside = [&](std::size_t i) { return sides[i % sides.size()].evaluateAt(u(rng)); };
    const P nearVertex(v[5].x() + 0.5 * tolerance, v[5].y());
    // Cuts inside, at vertices and ends, within tolerance of a vertex, reversed,
    // equal, nothing cutting, and off the line.
    const std::vector<std::pair<P, P>> cases = {
      {inside(3), inside(17)}, {inside(17), inside(3)}, {v[4], v[9]},          {v.front(), inside(8)},
      {inside(8), v.back()},   {v.front(), v.back()},   {v.back(), v.front()}, {inside(11), inside(11)},
      {nearVertex, inside(20)}, {inside(2), P(v[2].x() + 10.0, v[2].y() + 10.0)},
    };
    for (const auto& [p0, p1] : cases) {
      std::optional<PL> expected;
      try {
        expected = pickedSplitPiece(line, p0, p1);
      } catch (const QRN::EXCEPTION::InvalidGeometry&) {
      }
      if (!expected) {
        EXPECT_THROW(line.splitPart(p0, p1), QRN::EXCEPTION::InvalidGeometry);
        continue;
      }
      const PL part = line.splitPart(p0, p1);
      const std::vector<P> got = part.getPoints(), want = expected->getPoints();
      ASSERT_EQ(got.size(), want.size());
      for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].x(), want[i].x());
        EXPECT_EQ(got[i].y(), want[i].y());
      }
      EXPECT_EQ(part.length(), expected->length());
    }
  }
}

TEST(PlanarPolyLine, AgainstGeos)
{
  std::mt19937 rng(5959);
  int crossings = 0;
  for (int round = 0; round < 200; ++round) {
    const PL a = randomPolyLine(rng, 12, 10.0);
    const PL b = randomPolyLine(rng, 9, 10.0);
    OGRLineString oa = ogrOf(a), ob = ogrOf(b);

    // Crossings: as many as GEOS finds, each one of GEOS's points, in order along a.
    const std::vector<P> mine = a.intersectPolyLine(b, false);
    std::unique_ptr<OGRGeometry> theirs(oa.Intersection(&ob));
    ASSERT_TRUE(theirs);
    std::vector<P> geos;
    if (!theirs->IsEmpty()) {
      if (wkbFlatten(theirs->getGeometryType()) == wkbPoint) {
        geos.emplace_back(theirs->toPoint()->getX(), theirs->toPoint()->getY());
      } else {
        for (const OGRGeometry* g : *theirs->toGeometryCollection())
          geos.emplace_back(g->toPoint()->getX(), g->toPoint()->getY());
      }
    }
    ASSERT_EQ(mine.size(), geos.size()) << "round " << round;
    crossings += static_cast<int>(mine.size());
    for (const P& p : mine) {
      double nearest = 1e300;
      for (const P& g : geos)
        nearest = std::min(nearest, p.distance(g));
      EXPECT_LT(nearest, 1e-9);
    }
    for (std::size_t i = 1; i < mine.size(); ++i)
      EXPECT_LE(a.parameterAt(mine[i - 1]), a.parameterAt(mine[i]) + 1e-12);

    P p1, p2;
    EXPECT_NEAR(a.minimumDistance(b, p1, p2), oa.Distance(&ob), 1e-9);
    EXPECT_NEAR(p1.distance(p2), oa.Distance(&ob), 1e-9);

    std::uniform_real_distribution<double> u(-2.0, 12.0);
    for (int i = 0; i < 10; ++i) {
      const P q(u(rng), u(rng));
      OGRPoint oq(q.x(), q.y());
      const double along = oa.Project(&oq);
      EXPECT_NEAR(a.parameterAt(q) * a.length(), along, 1e-9);
      EXPECT_NEAR(Curve2D(a).distance(Point2D(q)), oq.Distance(&oa), 1e-9) << "through the curve handle";
      OGRPoint at;
      oa.Value(along, &at);
      const P mineAt = a.evaluateAt(along / a.length());
      EXPECT_NEAR(mineAt.x(), at.getX(), 1e-9);
      EXPECT_NEAR(mineAt.y(), at.getY(), 1e-9);
    }
    EXPECT_NEAR(a.length(), oa.get_Length(), 1e-9);
  }
  EXPECT_GT(crossings, 200);
}

TEST(PlanarPolyLine, SelfSplitAgainstGeosNodes)
{
  std::mt19937 rng(77);
  for (int round = 0; round < 50; ++round) {
    const PL a = randomPolyLine(rng, 8, 10.0);
    OGRLineString oa = ogrOf(a);
    // This OGR has no UnaryUnion: the union with the chain's own start point nodes it the same way.
    OGRPoint first(a.startPoint().x(), a.startPoint().y());
    std::unique_ptr<OGRGeometry> noded(oa.Union(&first));
    ASSERT_TRUE(noded);
    // The union nodes the chain at every crossing; each passage through a
    // crossing ends a piece.
    const int geosPieces = wkbFlatten(noded->getGeometryType()) == wkbMultiLineString
                             ? noded->toMultiLineString()->getNumGeometries()
                             : 1;
    const auto pieces = a.selfSplit();
    EXPECT_EQ(static_cast<int>(pieces.size()), geosPieces) << "round " << round;
    double total = 0;
    for (const PL& piece : pieces)
      total += piece.length();
    EXPECT_NEAR(total, a.length(), 1e-9);
  }
}

namespace {

void expectSamePieces(const std::vector<PL>& pieces, const std::vector<PL>& reference, const char* name)
{
  ASSERT_EQ(pieces.size(), reference.size()) << name;
  for (std::size_t k = 0; k < pieces.size(); ++k) {
    ASSERT_EQ(pieces[k].getPointCount(), reference[k].getPointCount()) << name;
    for (std::size_t v = 0; v < pieces[k].vertices().size(); ++v) {
      EXPECT_EQ(pieces[k].vertices()[v].x(), reference[k].vertices()[v].x()) << name;
      EXPECT_EQ(pieces[k].vertices()[v].y(), reference[k].vertices()[v].y()) << name;
    }
  }
}

}  // namespace

// A chain that meets itself nowhere comes back whole without the index's pair
// search: the pieces are those of the search over every pair of sides, on
// chains that cross, touch, fold back, close on themselves or turn by next to
// nothing, near the origin and at map coordinates.
TEST(PlanarPolyLine, SelfSplitAsEveryPairSearch)
{
  std::mt19937 rng(156);
  std::vector<PL> chains;
  for (int round = 0; round < 40; ++round)
    chains.push_back(randomPolyLine(rng, 3 + round % 9, 10.0));
  for (const double offset : {0.0, 5.0e6})
    for (const int n : {3, 50, 2000})
      for (const double wave : {0.0, 1e-7, 1e-3}) {
        // A ring closed on its first vertex, a wavy line, and the ring past its start.
        std::vector<P> ring, line, past;
        for (int i = 0; i <= n; ++i) {
          const double a = 2.0 * M_PI * i / n;
          const double r = 100.0 + wave * std::sin(37.0 * a);
          ring.emplace_back(offset + r * std::cos(a), offset + r * std::sin(a));
          line.emplace_back(offset + i, offset + wave * std::sin(0.3 * i));
        }
        past = ring;
        past.emplace_back(ring[1].x() + 1e-3, ring[1].y());
        for (const auto* points : {&ring, &line, &past})
          chains.emplace_back(*points);
      }
  // Folds, touches and crossings at about the tolerance.
  for (const double d : {0.0, 5e-7, 1e-6, 2e-6, 1e-4}) {
    chains.push_back(polyOf({{0, 0}, {2, 0}, {1, d}}));
    chains.push_back(polyOf({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, d}}));
    chains.push_back(polyOf({{0, 0}, {1, 0}, {1, 1}, {0.5, 1}, {0.5, -d}}));
  }
  // A chain split as it is let go (moved into its piece when whole) splits the same way.
  for (const PL& chain : chains) {
    const std::vector<PL> reference = QRN::ShapeKernel::details::ChainAlgorithms<PL>::selfSplit(chain);
    expectSamePieces(chain.selfSplit(), reference, "");
    expectSamePieces(PL(chain).selfSplit(), reference, "moved");
  }
}

// A chain joined from chains that came whole out of selfSplit splits as the
// search over every pair of its sides splits it: a closed part, meeting its own
// sides where it starts and ends, a crossing of two parts, and a part whose
// vertices are not the ones joined (each on its own a chain that meets itself
// nowhere).
TEST(PlanarPolyLine, SelfSplitOfJoinedWholeChains)
{
  struct Case
  {
    const char* name;
    std::vector<PL> parts;
    // The chain joined is made of these in their place, where given.
    std::vector<PL> joined;
  };
  std::vector<P> arc1, arc2;
  for (int i = 0; i <= 600; ++i) {
    const double a = 2.0 * M_PI * i / 1000;
    (i <= 300 ? arc1 : arc2).emplace_back(100.0 * std::cos(a), 100.0 * std::sin(a));
  }
  arc2.insert(arc2.begin(), arc1.back());
  const std::vector<Case> cases = {
    {"two arcs of a circle", {PL(arc1), PL(arc2)}, {}},
    // A closed part meets itself where it starts and ends: inside the joined chain, a touch.
    {"closed part first", {polyOf({{0, 0}, {2, 0}, {2, 1}, {0, 0}}), polyOf({{0, 0}, {-1, -1}, {-2, 0}})}, {}},
    {"closed part last", {polyOf({{-2, 0}, {-1, -1}, {0, 0}}), polyOf({{0, 0}, {2, 0}, {2, 1}, {0, 0}})}, {}},
    {"parts crossing", {polyOf({{0, 0}, {2, 0}}), polyOf({{2, 0}, {2, 1}, {1, 1}, {1, -1}})}, {}},
    {"parts meeting at their joint only", {polyOf({{0, 0}, {2, 0}, {2, 1}}), polyOf({{2, 1}, {1, 1}, {1, 2}})}, {}},
    // A whole part in the list with other vertices in the chain: one crossing there.
    {"other vertices", {polyOf({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 0.5}})},
     {polyOf({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, -0.5}})}},
  };
  for (const Case& c : cases) {
    std::vector<PL> whole;
    for (const PL& part : c.parts) {
      std::vector<PL> pieces = part.selfSplit();
      ASSERT_EQ(pieces.size(), 1u) << c.name;
      whole.push_back(pieces.front());
    }
    std::vector<S> sides;
    std::vector<PL::Part> parts;
    for (std::size_t k = 0; k < whole.size(); ++k) {
      parts.push_back({sides.size(), &whole[k]});
      const std::vector<S> own = (c.joined.empty() ? whole[k] : c.joined[k]).getSegments();
      sides.insert(sides.end(), own.begin(), own.end());
    }
    const PL chain(sides, true);
    const std::vector<PL> reference = QRN::ShapeKernel::details::ChainAlgorithms<PL>::selfSplit(chain);
    expectSamePieces(chain.selfSplit(parts), reference, c.name);
    expectSamePieces(PL(chain).selfSplit(parts), reference, c.name);
  }
}

// A chain found whole is asked again under another tolerance: its end 1e-4
// from its first side touches it once the tolerance is 1e-3.
TEST(PlanarPolyLine, SelfSplitOfWholeChainUnderAnotherTolerance)
{
  const PL whole = polyOf({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 1e-4}}).selfSplit().front();
  struct Restore
  {
    double saved = QRN::ShapeKernel::tolerance;
    ~Restore() { QRN::ShapeKernel::tolerance = saved; }
  } restore;
  QRN::ShapeKernel::tolerance = 1e-3;
  const std::vector<PL> reference = QRN::ShapeKernel::details::ChainAlgorithms<PL>::selfSplit(whole);
  ASSERT_EQ(reference.size(), 2u);
  expectSamePieces(whole.selfSplit(), reference, "selfSplit");
  expectSamePieces(PL(whole.getSegments(), true).selfSplit({{0, &whole}}), reference, "joined");
}

TEST(PlanarPolyLine, CopiesQueriedOnTwoThreads)
{
  std::mt19937 rng(3);
  const PL source = randomPolyLine(rng, 2000, 100.0);
  const PL copy = source;
  const P q(50, 50);
  double t = 0;
  const P expected = source.nearestPoint(q, t);
  auto query = [&](const PL& line, bool& ok) {
    ok = true;
    for (int i = 0; i < 200; ++i) {
      double u = 0;
      ok = ok && line.nearestPoint(q, u).equals(expected);
    }
  };
  bool ok1 = false, ok2 = false;
  const PL fresh = randomPolyLine(rng, 500, 100.0);
  const PL freshCopy = fresh;
  std::thread first([&] { query(freshCopy, ok1); });
  std::thread second([&] {
    double u = 0;
    ok2 = fresh.nearestPoint(q, u).distance(q) >= 0.0;
  });
  first.join();
  second.join();
  (void)copy;
  std::thread third([&] { query(copy, ok1); });
  std::thread fourth([&] { query(source, ok2); });
  third.join();
  fourth.join();
  EXPECT_TRUE(ok1);
  EXPECT_TRUE(ok2);

  // Assigning a longer polyline to a shorter one and back keeps both right.
  PL shortOne = polyOf({{0, 0}, {1, 0}});
  const PL longOne = source;
  shortOne = longOne;
  EXPECT_EQ(shortOne.getPointCount(), 2000);
  EXPECT_TRUE(shortOne.nearestPoint(q, t).equals(expected));
  shortOne = polyOf({{0, 0}, {1, 0}});
  EXPECT_EQ(shortOne.getPointCount(), 2);
  expectPoint(shortOne.nearestPoint(q, t), 1.0, 0.0);
  EXPECT_TRUE(longOne.nearestPoint(q, t).equals(expected));

  // Moved into a handle, with its index built or not, a polyline answers as its copy.
  PL built = source;
  EXPECT_TRUE(built.nearestPoint(q, t).equals(expected));
  const PolyLine2D movedBuilt(std::move(built));
  EXPECT_TRUE(movedBuilt.toEuclidean().nearestPoint(q, t).equals(expected));
  EXPECT_EQ(movedBuilt.toEuclidean().getPointCount(), 2000);
  std::mt19937 again(3);
  const PolyLine2D movedUnbuilt(randomPolyLine(again, 2000, 100.0));
  EXPECT_TRUE(movedUnbuilt.toEuclidean().nearestPoint(q, t).equals(expected));
  EXPECT_EQ(movedUnbuilt.length(), source.length());
}

TEST(PlanarPolyLine, RunningLengthsPolylineMakesItsBoxesWhenFirstAsked)
{
  // Made from its vertices and running lengths, the polyline has no side boxes
  // until a query; a copy or a move made before then, and threads asking first
  // at once, answer as the polyline of the same points.
  std::mt19937 rng(11);
  const PL reference = randomPolyLine(rng, 1500, 100.0);
  const std::vector<P> vertices = reference.getPoints();
  std::vector<double> lengths = {0.0};
  for (std::size_t i = 1; i < vertices.size(); ++i)
    lengths.push_back(lengths.back() + vertices[i - 1].distance(vertices[i]));
  const auto make = [&] { return PL(std::vector<P>(vertices), std::vector<double>(lengths)); };
  const P q(50, 50);
  const LineEuclidean2D across(P(0, 40), P(1, 40.5));
  const S chord(P(10, 90), P(90, 10));
  const auto answers = [&](const PL& line) {
    double t = 0;
    std::ostringstream out;
    out.precision(17);
    const P n = line.nearestPoint(q, t);
    out << n.x() << ' ' << n.y() << ' ' << t << '|';
    for (const P& x : line.intersectLine(across))
      out << x.x() << ' ' << x.y() << ';';
    for (const P& x : line.intersectSegment(chord, false))
      out << x.x() << ' ' << x.y() << ';';
    const BoxEuclidean2D box = line.getBoundingBox();
    out << '|' << box.m_min.x << ' ' << box.m_min.y << ' ' << box.m_max.x << ' ' << box.m_max.y;
    return out.str();
  };
  const std::string expected = answers(reference);

  PL original = make();
  const PL copy = original;
  const PL assigned = [&] {
    PL other = polyOf({{0, 0}, {1, 0}});
    other = original;
    return other;
  }();
  EXPECT_EQ(answers(copy), expected);
  EXPECT_EQ(answers(assigned), expected);
  const PL moved = std::move(original);
  EXPECT_EQ(answers(moved), expected);

  const PL shared = make();
  std::string first, second;
  std::thread a([&] { first = answers(shared); });
  std::thread b([&] { second = answers(shared); });
  a.join();
  b.join();
  EXPECT_EQ(first, expected);
  EXPECT_EQ(second, expected);
}

TEST(PlanarPolyLine, Equality)
{
  const auto poly = [](std::initializer_list<std::pair<double, double>> xy) { return Curve2D(polyOf(xy)); };
  const Curve2D seg(S(P(0, 0), P(1, 0)));
  const double off = 2 * tolerance;
  struct Row
  {
    const char* what;
    Curve2D a;
    Curve2D b;
    bool equal;
  };
  const std::vector<Row> rows = {
    {"polyline and its inverse", poly({{0, 0}, {1, 0}, {1, 1}}), poly({{1, 1}, {1, 0}, {0, 0}}), true},
    {"segment and its inverse", seg, Curve2D(S(P(1, 0), P(0, 0))), true},
    {"segment, two-vertex polyline", seg, poly({{0, 0}, {1, 0}}), true},
    {"two-vertex polyline, segment", poly({{0, 0}, {1, 0}}), seg, true},
    {"extra vertex on the segment", poly({{0, 0}, {0.3, 0}, {1, 0}}), seg, true},
    {"reversed polyline on the segment", seg, poly({{1, 0}, {0.3, 0}, {0, 0}}), true},
    {"vertex off by more than the tolerance", poly({{0, 0}, {0.3, off}, {1, 0}}), seg, false},
    {"both ends on one end of the segment", poly({{0, 0}, {0.5, 0}, {0, 0}}), seg, false},
    {"segment, folded polyline", seg, poly({{0, 0}, {0.5, 0}, {0, 0}}), false},
    {"polylines with a vertex apart", poly({{0, 0}, {1, 0}, {1, 1}}), poly({{0, 0}, {1, off}, {1, 1}}), false},
    {"polylines with extra vertices", poly({{0, 0}, {1, 0}, {1, 1}}), poly({{0, 0}, {0.5, 0}, {1, 0}, {1, 1}}), true},
    {"different polylines", poly({{0, 0}, {1, 0}, {1, 1}}), poly({{0, 0}, {0, 1}, {1, 1}}), false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(row.a.equals(row.b), row.equal);
  }

  // Lines: the same origin is not enough, the directions must be parallel.
  const Line2D x(LineEuclidean2D(P(0, 0), P(1, 0)));
  EXPECT_FALSE(x.equals(Line2D(LineEuclidean2D(P(0, 0), P(0, 1)))));
  EXPECT_TRUE(x.equals(Line2D(LineEuclidean2D(P(2, 0), P(-1, 0)))));
  EXPECT_FALSE(x.equals(Line2D(LineEuclidean2D(P(2, 0), P(3, 1)))));
  const Line2D g(LineEllipsoidic2D(PointEllipsoidic2D(10, 45), 30.0));
  EXPECT_TRUE(g.equals(Line2D(LineEllipsoidic2D(PointEllipsoidic2D(10, 45), 210.0))));
  EXPECT_FALSE(g.equals(Line2D(LineEllipsoidic2D(PointEllipsoidic2D(10, 45), 120.0))));

  // Points: at exactly the tolerance apart they differ; != is the negation of ==.
  const P p(0, 0), q(tolerance, 0), r(0.5 * tolerance, 0);
  EXPECT_FALSE(p == q);
  EXPECT_TRUE(p != q);
  EXPECT_TRUE(p == r);
  EXPECT_FALSE(p != r);
}
