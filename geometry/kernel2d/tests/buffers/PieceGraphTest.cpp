// The piece graph: vertices, splits, the most clockwise walk and the tracing of
// outlines through their self-intersections.
#include <ShapeKernel/ComplexShape2D.h>
#include <ShapeKernel/PieceGraph.h>
#include <ShapeKernel/GeometricException.h>
#include <ShapeKernel/PointEllipsoidic2D.h>
#include <ShapeKernel/SegmentEuclidean2D.h>
#include <ShapeKernel/Settings.h>

#include <GeometryTestSupport/Tolerance.h>

#include "RegionTestSupport.h"
#include "PieceGraphSteps.h"
#include "SegmentCarrier.h"
#include "SharedSegmentEnd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <random>
#include <string>

using namespace RegionTestSupport;
namespace D = QRN::ShapeKernel::details;
using Graph = D::PieceGraph;

namespace {

::testing::AssertionResult near(const Point2D& p, double x, double y)
{
  return GeometryTestSupport::nearerThan(p.toEuclidean(), PointEuclidean2D(x, y), 1e-9);
}

bool isClosedChain(const std::vector<Curve2D>& c)
{
  for (std::size_t i = 0; i < c.size(); ++i)
    if (!c[i].endPoint().equals(c[(i + 1) % c.size()].startPoint()))
      return false;
  return !c.empty();
}

}  // namespace

TEST(PieceGraph, VerticesAndSplits)
{
  Graph g;
  Graph::Edge* e = D::addEdge(g, seg(0, 0, 2, 0), nullptr, nullptr);
  ASSERT_EQ(e->pieces.size(), 1u);
  // A new vertex on the edge splits it; the halves are linked through it.
  Graph::Vertex* mid = D::getVertex(g, pt(1, 0), nullptr, true);
  ASSERT_EQ(e->pieces.size(), 2u);
  EXPECT_EQ(e->pieces[0]->end, mid);
  EXPECT_EQ(e->pieces[1]->start, mid);
  EXPECT_DOUBLE_EQ(e->pieces[0]->t1, 0.5);
  EXPECT_DOUBLE_EQ(e->pieces[1]->t0, 0.5);
  ASSERT_EQ(mid->incoming.size(), 1u);
  ASSERT_EQ(mid->outgoing.size(), 1u);
  EXPECT_EQ(e->pieces.back()->end->incoming.front(), e->pieces[1]);
  // An equal point finds the vertex again; a piece is not split at its own ends.
  EXPECT_EQ(D::getVertex(g, pt(1, 0), nullptr, true), mid);
  EXPECT_EQ(D::splitPiece(g, e->pieces[0], mid, 0.5), nullptr);
  EXPECT_EQ(g.vertices.size(), 3u);

  // A matching neighbour comes first, even where an earlier vertex is equal.
  Graph::Vertex* twin = g.newVertex(pt(1, 0));
  EXPECT_EQ(D::getVertex(g, pt(1, 0), twin, true), twin);
  // A neighbour that does not match is bridged, from it when fromNeighbour.
  const std::size_t edges = g.edges.size();
  Graph::Vertex* far = D::getVertex(g, pt(5, 5), mid, true);
  EXPECT_TRUE(near(far->point, 5, 5));
  ASSERT_EQ(g.edges.size(), edges + 1);
  EXPECT_TRUE(near(g.edges.back()->curve.startPoint(), 1, 0));
  EXPECT_EQ(g.edges.back()->pieces.front()->start, mid);
  D::getVertex(g, pt(7, 5), far, false);
  EXPECT_TRUE(near(g.edges.back()->curve.startPoint(), 7, 5));
  EXPECT_TRUE(near(g.edges.back()->curve.endPoint(), 5, 5));
}

// An edge's pieces stay in order when a split inserts past the ones held in
// place: every insertion point at every length, against a vector.
TEST(PieceGraph, PieceListInsertsAfterTheGivenEntry)
{
  int values[8] = {};
  for (std::size_t length = 1; length <= 6; ++length)
    for (std::size_t after = 0; after < length; ++after) {
      D::PieceList<int*, 4> list;
      std::vector<int*> expected;
      for (std::size_t i = 0; i < length; ++i) {
        list.push_back(&values[i]);
        expected.push_back(&values[i]);
      }
      list.insertAfter(&values[after], &values[7]);
      expected.insert(expected.begin() + static_cast<std::ptrdiff_t>(after) + 1, &values[7]);
      EXPECT_EQ(std::vector<int*>(list.begin(), list.end()), expected) << length << " " << after;
      EXPECT_EQ(list.back(), expected.back()) << length << " " << after;
    }
}

TEST(PieceGraph, EllipsoidalBoxesKeepTheCrossings)
{
  // Geodesic segments are tried for a crossing only where their boxes meet; the
  // boxes straddle the 180th meridian where the segments do, and a crossing there,
  // or at a vertex reached across it, is still found.
  const auto geo = [](double lon, double lat) { return Point2D(PointEllipsoidic2D(QRNReal2D(lon, lat))); };
  const auto geoSeg = [&](double a, double b, double c, double d) { return Curve2D(makeSegment(geo(a, b), geo(c, d))); };
  struct Row
  {
    std::string name;
    std::vector<Curve2D> curves;
    std::size_t vertices;
  };
  const std::vector<Row> rows = {
    {"a cross", {geoSeg(10.0, 45.0, 10.2, 45.2), geoSeg(10.0, 45.2, 10.2, 45.0)}, 5},
    {"a cross on the 180th meridian", {geoSeg(179.9, 1.0, -179.9, 1.2), geoSeg(179.9, 1.2, -179.9, 1.0)}, 5},
    {"apart", {geoSeg(10.0, 45.0, 10.2, 45.2), geoSeg(11.0, 45.2, 11.2, 45.0)}, 4},
    {"a touch at a vertex across the meridian", {geoSeg(179.9, 1.0, -179.9, 1.0), geoSeg(180.0, 0.5, 180.0, 1.5)}, 5},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    Graph g;
    for (const Curve2D& c : r.curves)
      D::addEdge(g, c, nullptr, nullptr);
    EXPECT_EQ(g.vertices.size(), r.vertices);
  }
}

TEST(PieceGraph, MostClockwiseContinuation)
{
  Graph g;
  Graph::Edge* in = D::addEdge(g, seg(0, -1, 0, 0), nullptr, nullptr);
  const std::vector<Curve2D> out = {seg(0, 0, -1, 0), seg(0, 0, 0, 1), seg(0, 0, 1, 0), seg(0, 0, -1, -1)};
  std::vector<Graph::Edge*> edges;
  for (const Curve2D& c : out)
    edges.push_back(D::addEdge(g, c, nullptr, nullptr));
  const Graph::Piece* arriving = in->pieces.front();
  EXPECT_NEAR(D::arrivalAzimuth(arriving), 0.0, 1e-9);
  D::PieceSet visited;
  // East turns 90 degrees right, north 0, west and south-west to the left.
  EXPECT_EQ(D::chooseNextPiece(arriving, visited), edges[2]->pieces.front());
  visited.insert(edges[2]->pieces.front());
  EXPECT_EQ(D::chooseNextPiece(arriving, visited), edges[1]->pieces.front());
  visited.insert(edges[1]->pieces.front());
  EXPECT_EQ(D::chooseNextPiece(arriving, visited), edges[0]->pieces.front());
  for (Graph::Edge* e : edges)
    visited.insert(e->pieces.front());
  EXPECT_EQ(D::chooseNextPiece(arriving, visited), nullptr);

  // On equal turns the earlier candidate stays.
  Graph h;
  Graph::Edge* a = D::addEdge(h, seg(0, -1, 0, 0), nullptr, nullptr);
  Graph::Edge* first = D::addEdge(h, Curve2D(makeArc(pt(0, 0), pt(1, 1), pt(2, 0))), nullptr, nullptr);
  D::addEdge(h, Curve2D(makeArc(pt(0, 0), pt(2, 2), pt(4, 0))), nullptr, nullptr);
  EXPECT_EQ(D::chooseNextPiece(a->pieces.front(), {}), first->pieces.front());
}

TEST(PieceGraph, SureClockwiseChoiceIsTheAzimuthsChoice)
{
  // Where the directions alone tell the most clockwise way on, it is the one the
  // azimuths' turns pick; near ties and turns nearly straight back are left to
  // the azimuths.
  struct Row
  {
    double arrival;
    std::vector<double> ways;  // azimuths, degrees
    bool sure;
  };
  std::vector<Row> rows = {
    {0.0, {90.0, 0.0, -90.0}, true},
    {0.0, {-90.0, 0.0, 90.0}, true},
    {37.0, {37.0 + 179.9, 37.0 - 179.9}, true},
    {350.0, {10.0, 340.0}, true},
    {0.0, {45.0, 45.0 + 1e-6}, true},
    {0.0, {45.0, 45.0 + 1e-9}, false},
    {0.0, {45.0, 45.0}, false},
    {0.0, {180.0, 90.0}, false},
    {0.0, {180.0 - 1e-8, 10.0}, false},
    {123.0, {10.0, 20.0, 30.0, 40.0, 50.0, 60.0, 70.0, 80.0}, true},
  };
  std::mt19937 random(110);
  std::uniform_real_distribution<double> azimuth(0.0, 360.0), spread(-1e-6, 1e-6);
  for (int k = 0; k < 3000; ++k) {
    Row row{azimuth(random), {}, false};
    const int n = 2 + k % 7;
    for (int i = 0; i < n; ++i)
      row.ways.push_back(i > 0 && k % 3 == 0 ? row.ways[0] + spread(random) : azimuth(random));
    rows.push_back(row);
  }
  std::size_t sureSeeded = 0;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const Row& row = rows[r];
    SCOPED_TRACE(r);
    const LineEuclidean2D arrival(PointEuclidean2D(1e4, -3e3), row.arrival);
    std::array<LineEuclidean2D, 8> ways;
    std::array<const double*, 8> candidates{};
    std::size_t best = 0;
    for (std::size_t i = 0; i < row.ways.size(); ++i) {
      ways[i] = LineEuclidean2D(PointEuclidean2D(1e4, -3e3), row.ways[i]);
      candidates[i] = &row.ways[i];
      const double turn = D::steps::clockwiseTurn(ways[i].azimuth(), arrival.azimuth());
      if (i > 0 && turn > D::steps::clockwiseTurn(ways[best].azimuth(), arrival.azimuth()))
        best = i;
    }
    const double* sure = D::steps::surelyMostClockwise(arrival.direction(), ways, candidates, row.ways.size());
    if (r < 10) {
      EXPECT_EQ(sure != nullptr, row.sure);
    } else {
      sureSeeded += sure != nullptr;
    }
    if (sure) {
      EXPECT_EQ(sure, candidates[best]);
    }
  }
  // Most seeded rows are told by the directions.
  EXPECT_GT(sureSeeded, 1500u);
}

TEST(PieceGraph, Tracing)
{
  const std::vector<Curve2D> unit = sides(square(0, 0, 1));
  // The bow tie crosses itself at (1, 1): a left and a right lobe.
  const std::vector<Curve2D> bowTie = sides({{0, 0}, {2, 2}, {2, 0}, {0, 2}});
  // Open: east, north, west, then south through the first side at (2, 0).
  const std::vector<Curve2D> hook = {seg(0, 0, 4, 0), seg(4, 0, 4, 2), seg(4, 2, 2, 2), seg(2, 2, 2, -2)};
  // Three corners left open: the bridges cut them off.
  const std::vector<Curve2D> gaps = {seg(0, 0, 1.9, 0), seg(2, 0.1, 2, 1.9), seg(1.9, 2, 0.1, 2), seg(0, 1.9, 0, 0)};
  struct Row
  {
    std::string name;
    std::vector<Curve2D> pieces;
    bool closed;
    unsigned index;
    double t;
    std::size_t curves;
    XY start, end;
    double area;  // of the closed result, 0 for an open one
  };
  const std::vector<Row> rows = {
    {"simple outline whole, from the piece holding t", unit, true, 2, 0.5, 4, {1, 1}, {1, 1}, 1.0},
    {"index past the end: edge 0 at 0", unit, true, 9, 0.7, 4, {0, 0}, {0, 0}, 1.0},
    {"figure eight from the left lobe", bowTie, true, 0, 0.25, 3, {0, 0}, {0, 0}, 1.0},
    {"figure eight from the right lobe", bowTie, true, 0, 0.75, 3, {1, 1}, {1, 1}, 1.0},
    {"t above 1 is clamped to 1", bowTie, true, 0, 5.0, 3, {1, 1}, {1, 1}, 1.0},
    {"t below 0 is clamped to 0", bowTie, true, 0, -5.0, 3, {0, 0}, {0, 0}, 1.0},
    {"open list stuck at its end, its loop cut off", hook, false, 0, 0.0, 2, {0, 0}, {2, -2}, 0.0},
    {"gaps bridged", gaps, true, 0, 0.0, 7, {0, 0}, {0, 0}, 4.0 - 3 * 0.005},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const std::vector<Curve2D> c = D::traceOuterChain(r.index, r.pieces, r.closed, r.t);
    ASSERT_EQ(c.size(), r.curves);
    EXPECT_TRUE(near(c.front().startPoint(), r.start.first, r.start.second));
    EXPECT_TRUE(near(c.back().endPoint(), r.end.first, r.end.second));
    for (std::size_t i = 0; i + 1 < c.size(); ++i)
      EXPECT_TRUE(c[i].endPoint().equals(c[i + 1].startPoint())) << i;
    if (r.area > 0.0) {
      EXPECT_TRUE(isClosedChain(c));
      EXPECT_NEAR(loopArea(c), r.area, 1e-9);
    }
  }
  EXPECT_TRUE(D::traceOuterChain(0, {}, true, 0.0).empty());

  // The hook's loop is a chain of its own; the open path comes first.
  Graph g;
  D::buildEdges(g, hook, false);
  const std::vector<D::PieceChain> chains = D::extractChains(g, nullptr);
  ASSERT_EQ(chains.size(), 2u);
  EXPECT_EQ(chains[0].size(), 2u);
  EXPECT_EQ(chains[1].size(), 4u);
  EXPECT_NEAR(loopArea(D::chainCurves(chains[1])), 4.0, 1e-9);

  // A simple boundary is one chain of the same curves; a bow tie two lobes.
  const std::vector<std::vector<Curve2D>> one = D::simplifyBoundary(unit);
  ASSERT_EQ(one.size(), 1u);
  ASSERT_EQ(one[0].size(), 4u);
  for (std::size_t i = 0; i < 4; ++i)
    EXPECT_TRUE(one[0][i].equals(unit[i])) << i;
  EXPECT_EQ(D::simplifyBoundary(bowTie).size(), 2u);
  EXPECT_TRUE(D::simplifyBoundary({}).empty());
}

namespace {

// The walk as it was with a list a chain: the reference of the chains kept in
// one list of pieces.
void referenceWalk(Graph::Piece* start, std::vector<D::PieceChain>& chains, D::PieceSet& visited)
{
  if (visited.count(start))
    return;
  D::PieceChain path{start};
  visited.insert(start);
  const auto onPath = [&](const Graph::Vertex* v) {
    return std::any_of(path.begin(), path.end(), [&](const Graph::Piece* p) { return p->start == v; });
  };
  while (!path.empty()) {
    Graph::Piece* g = path.back();
    if (!onPath(g->end)) {
      Graph::Piece* h = D::chooseNextPiece(g, visited);
      if (!h) {
        chains.push_back(path);
        return;
      }
      path.push_back(h);
      visited.insert(h);
      continue;
    }
    std::size_t k = path.size();
    while (k > 0 && path[--k]->start != g->end) {
    }
    chains.emplace_back(path.begin() + static_cast<std::ptrdiff_t>(k), path.end());
    path.resize(k);
  }
}

}  // namespace

// Seeded self-crossing loops and open runs with gaps: every chain, piece for
// piece and in order, as the reference walk closes them.
TEST(PieceGraph, ChainsInOneListMatchTheReferenceWalk)
{
  std::mt19937 rng(1561);
  std::uniform_real_distribution<double> u(-10.0, 10.0);
  for (int k = 0; k < 40; ++k) {
    SCOPED_TRACE(k);
    std::vector<XY> corners;
    for (int i = 0, n = 4 + k % 9; i < n; ++i)
      corners.push_back({u(rng), u(rng)});
    std::vector<Curve2D> curves = sides(corners);
    const bool closed = k % 3 != 0;
    if (!closed)
      curves.pop_back();
    Graph g;
    D::buildEdges(g, curves, closed);
    Graph::Piece* start = k % 2 ? g.pieces[g.pieces.size() / 2] : nullptr;
    std::vector<D::PieceChain> expected;
    D::PieceSet visited(g.pieces.size());
    if (start)
      referenceWalk(start, expected, visited);
    for (std::size_t p = 0; p < g.pieces.size(); ++p)
      referenceWalk(g.pieces[p], expected, visited);
    EXPECT_EQ(D::extractChains(g, start), expected);
    // The chain through each piece: the first of the walks from it that holds it.
    for (std::size_t q = 0; q < g.pieces.size(); ++q) {
      Graph::Piece* from = g.pieces[q];
      std::vector<D::PieceChain> walks;
      D::PieceSet seen(g.pieces.size());
      referenceWalk(from, walks, seen);
      for (std::size_t p = 0; p < g.pieces.size(); ++p)
        referenceWalk(g.pieces[p], walks, seen);
      const auto holding = std::find_if(walks.begin(), walks.end(), [&](const D::PieceChain& c) {
        return std::find(c.begin(), c.end(), from) != c.end();
      });
      ASSERT_NE(holding, walks.end());
      EXPECT_EQ(D::chainThrough(g, from), *holding) << "from piece " << from->id;
    }
  }
}

// The searches' answers come as runs a grid cell: each is left ascending with
// every id once, whether already so, in runs, or repeated apart or in a row.
TEST(PieceGraph, SearchAnswersSortedOnce)
{
  struct Case
  {
    const char* name;
    std::vector<std::uint32_t> ids, sorted;
  };
  const Case cases[] = {
    {"none", {}, {}},
    {"one", {4}, {4}},
    {"rising", {1, 2, 5}, {1, 2, 5}},
    {"repeat in a row", {1, 1, 2}, {1, 2}},
    {"rising then a repeat", {1, 2, 2, 3}, {1, 2, 3}},
    {"two runs", {5, 7, 1, 2}, {1, 2, 5, 7}},
    {"two runs sharing ids", {2, 3, 1, 2, 3}, {1, 2, 3}},
    {"falling", {9, 4, 3}, {3, 4, 9}},
  };
  for (const Case& c : cases) {
    std::vector<std::uint32_t> ids = c.ids;
    D::steps::sortOnce(ids);
    EXPECT_EQ(ids, c.sorted) << c.name;
  }
}

// buildEdges sets up grids that spare the vertex and crossing searches the far
// records; addEdge on its own scans everything. Both must build the same graph,
// vertex for vertex and piece for piece, in the same order. The graph over
// planar values (which looks a curve's end and its crossings up among what the
// searches about the curve's boxes give) must give the scanned graph's chains,
// bit for bit.
TEST(PieceGraph, GridsFindWhatTheFullSearchFinds)
{
  const auto star = [](int n, int step, double r) {
    std::vector<XY> p;
    for (int i = 0; i < n; ++i) {
      const double a = 2.0 * M_PI * (i * step % n) / n;
      p.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return p;
  };
  std::vector<XY> wave;
  for (int i = 0; i <= 60; ++i)
    wave.push_back({0.5 * i, (i % 2 ? 1.0 : -1.0) * (1.0 + 0.02 * i)});
  std::vector<Curve2D> waveBack = sides(wave);
  waveBack.pop_back();
  for (std::size_t i = waveBack.size(); i-- > 0;)
    waveBack.push_back(waveBack[i].inverse().parallel(0.3));
  struct Row
  {
    std::string name;
    std::vector<Curve2D> curves;
    bool closed;
  };
  std::vector<Row> rows = {
    {"star of many crossings", sides(star(31, 12, 10.0)), true},
    // Every curve on one line: a grid one cell high, touching and overlapping ends.
    {"flat there and back", {seg(0, 0, 5, 0), seg(5, 0, 2, 0), seg(2, 0, 9, 0), seg(9, 0, 0, 0)}, true},
    // Gaps bridged far from every cell's own curves, and arcs crossing segments.
    {"wave and its offset, open", waveBack, false},
    {"arcs over a square",
     {Curve2D(makeArc(pt(-1, 0.5), pt(3, 0.5), 2.5, false)), seg(3, 0.5, 3, -2), seg(3.2, -2, -1, -2),
      Curve2D(makeArc(pt(-1, -2), pt(-1, 0.6), -1.4, true))},
     true},
    // The grids keep each side of a polyline apart: crossings with one arm, a
    // side's inner point and a point half a tolerance off a side must be found
    // where the polyline's box holds far more than its sides.
    {"polylines near other curves at one side",
     {Curve2D(makePolyLine({pt(0, 0), pt(1, 0), pt(1, 5), pt(6, 5), pt(6, 0), pt(7, 0)})), seg(7, 0, 7, 2),
      seg(7, 2, 1, 2.5), seg(1, 2.5, 0.5, 3),
      Curve2D(makePolyLine({pt(0.5, 3), pt(3, 6), pt(4, 4.99), pt(5.5, 6), pt(6.0000005, 1)})),
      seg(6.0000005, 1, 0, 0)},
     true},
  };
  // Seeded wavy runs there and back at a random offset, in polylines of a few
  // sides and single segments, as the zones' outlines come.
  std::mt19937 rng(156);
  std::uniform_real_distribution<double> u(0.0, 1.0);
  for (int k = 0; k < 12; ++k) {
    std::vector<Point2D> there;
    double x = 0.0, y = 0.0, a = 0.0;
    for (int i = 0; i < 80; ++i) {
      there.push_back(pt(x, y));
      a += 1.2 * (u(rng) - 0.5);
      x += 0.5 + u(rng);
      y += std::sin(a);
    }
    std::vector<Curve2D> curves;
    const auto addRun = [&](const std::vector<Point2D>& points) {
      for (std::size_t i = 0; i + 1 < points.size();) {
        const std::size_t n = std::min<std::size_t>(1 + static_cast<std::size_t>(u(rng) * 6), points.size() - 1 - i);
        if (n == 1)
          curves.emplace_back(makeSegment(points[i], points[i + 1]));
        else
          curves.emplace_back(makePolyLine(std::vector<Point2D>(points.begin() + static_cast<std::ptrdiff_t>(i),
                                                                points.begin() + static_cast<std::ptrdiff_t>(i + n + 1))));
        i += n;
      }
    };
    addRun(there);
    const double d = 0.2 + 2.0 * u(rng);
    std::vector<Point2D> back;
    for (std::size_t i = there.size(); i-- > 0;)
      back.push_back(pt(there[i].coord().x + 0.3 * (u(rng) - 0.5), there[i].coord().y + d));
    curves.emplace_back(makeSegment(there.back(), back.front()));
    addRun(back);
    rows.push_back({"seeded run " + std::to_string(k), curves, true});
  }
  // Seeded loops through the points of a small lattice: ends on other curves'
  // insides, three or more curves through one point, crossings at vertices made
  // before, sides along each other; as segments, and as polylines of two or
  // three sides.
  for (int k = 0; k < 16; ++k) {
    std::vector<Point2D> corners;
    for (int i = 0; i < 14; ++i)
      corners.push_back(pt(static_cast<double>(rng() % 5), 0.5 * static_cast<double>(rng() % 7)));
    std::vector<Curve2D> curves;
    for (std::size_t i = 0; i < corners.size();) {
      const std::size_t n = k % 2 ? std::min<std::size_t>(2 + rng() % 2, corners.size() - i) : 1;
      std::vector<Point2D> run;
      for (std::size_t j = 0; j <= n; ++j)
        run.push_back(corners[(i + j) % corners.size()]);
      i += n;
      // A lattice point twice in a row makes no curve: the next one starts there.
      try {
        if (run.size() == 2)
          curves.emplace_back(makeSegment(run[0], run[1]));
        else
          curves.emplace_back(makePolyLine(run));
      } catch (const QRN::EXCEPTION::GeometricException&) {
      }
    }
    rows.push_back({"lattice loop " + std::to_string(k), curves, k % 4 != 3});
  }
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    Graph gridded;
    const std::vector<Graph::Edge*> a = D::buildEdges(gridded, r.curves, r.closed);
    ASSERT_TRUE(gridded.index);
    Graph scanned;
    std::vector<Graph::Edge*> b;
    for (std::size_t i = 0; i < r.curves.size(); ++i)
      b.push_back(D::addEdge(scanned, r.curves[i], i > 0 ? b.back() : nullptr,
                             r.closed && i + 1 == r.curves.size() && i > 0 ? b.front() : nullptr));
    ASSERT_FALSE(scanned.index);
    EXPECT_GT(scanned.pieces.size(), r.curves.size());
    ASSERT_EQ(gridded.vertices.size(), scanned.vertices.size());
    ASSERT_EQ(gridded.edges.size(), scanned.edges.size());
    ASSERT_EQ(gridded.pieces.size(), scanned.pieces.size());
    for (std::size_t v = 0; v < scanned.vertices.size(); ++v) {
      EXPECT_TRUE(gridded.vertices[v]->point.equals(scanned.vertices[v]->point)) << v;
      EXPECT_EQ(gridded.vertices[v]->outgoing.size(), scanned.vertices[v]->outgoing.size()) << v;
    }
    for (std::size_t e = 0; e < scanned.edges.size(); ++e) {
      const auto& pa = gridded.edges[e]->pieces;
      const auto& pb = scanned.edges[e]->pieces;
      ASSERT_EQ(pa.size(), pb.size()) << e;
      for (std::size_t k = 0; k < pa.size(); ++k) {
        EXPECT_EQ(pa[k]->t0, pb[k]->t0) << e << " " << k;
        EXPECT_EQ(pa[k]->start->id, pb[k]->start->id) << e << " " << k;
        EXPECT_EQ(pa[k]->end->id, pb[k]->end->id) << e << " " << k;
      }
    }
    if (!r.closed)
      continue;
    const std::vector<std::vector<Curve2D>> planar = D::simplifyBoundary(r.curves);
    const std::vector<D::PieceChain> chains = D::extractChains(scanned, nullptr);
    ASSERT_EQ(planar.size(), chains.size());
    for (std::size_t c = 0; c < chains.size(); ++c) {
      const std::vector<Curve2D> curves = D::chainCurves(chains[c]);
      ASSERT_EQ(planar[c].size(), curves.size()) << c;
      for (std::size_t i = 0; i < curves.size(); ++i) {
        const QRNReal2D p = planar[c][i].startPoint().coord(), q = curves[i].startPoint().coord();
        const QRNReal2D w = planar[c][i].endPoint().coord(), z = curves[i].endPoint().coord();
        EXPECT_TRUE(planar[c][i].isSegment() == curves[i].isSegment() && p.x == q.x && p.y == q.y && w.x == z.x &&
                    w.y == z.y)
          << c << " " << i;
      }
    }
  }
}

TEST(PieceGraph, PieceCurves)
{
  Graph g;
  Graph::Edge* e = D::addEdge(g, Curve2D(makeCircle(pt(0, 0), 1, false)), nullptr, nullptr);
  D::getVertex(g, e->curve.evaluateAt(0.25), nullptr, true);
  ASSERT_EQ(e->pieces.size(), 2u);
  const Curve2D quarter = D::pieceCurve(e->pieces[0]);
  EXPECT_NEAR(quarter.length(), M_PI / 2, 1e-9);
  EXPECT_NEAR(D::pieceCurve(e->pieces[1]).length(), 1.5 * M_PI, 1e-9);
  // A piece its edge cannot give back is left out of the chain's curves.
  Graph::Edge* line = D::addEdge(g, seg(5, 0, 6, 0), nullptr, nullptr);
  Graph::Piece* bogus = g.newPiece(line, line->pieces[0]->start, line->pieces[0]->end, 0.6, 0.4);
  EXPECT_THROW(D::pieceCurve(bogus), QRN::EXCEPTION::InvalidGeometry);
  EXPECT_EQ(D::chainCurves({e->pieces[0], bogus, e->pieces[1]}).size(), 2u);
}

// The planar segments' shortcut cuts a piece as the split over handles does: the
// same end coordinates, or InvalidGeometry alike. Cuts at the ends, within the
// tolerance of them or of each other, reversed, and of no length.
TEST(PieceGraph, PlanarSegmentPartsMatchTheSplit)
{
  const double t = QRN::ShapeKernel::tolerance;
  const Curve2D s = seg(1.5, -2.0, 1001.5, 37.0);
  const double len = s.length();
  const struct
  {
    double t0, t1;
  } cuts[] = {{0.0, 0.3},        {0.3, 1.0},           {0.25, 0.75},          {0.0, 0.5 * t / len},
              {0.2 * t / len, 0.5}, {0.5, 1.0 - 0.3 * t / len}, {0.4, 0.4 + 0.5 * t / len}, {0.4, 0.4 + 3.0 * t / len},
              {0.7, 0.2},        {0.6, 0.6},           {0.0, 1.0 - 0.5 * t / len}, {1e-17, 1.0}};
  Graph g;
  Graph::Edge* e = D::addEdge(g, s, nullptr, nullptr);
  for (const auto& c : cuts) {
    SCOPED_TRACE(std::to_string(c.t0) + " .. " + std::to_string(c.t1));
    Graph::Piece* p = g.newPiece(e, e->pieces[0]->start, e->pieces[0]->end, c.t0, c.t1);
    bool referenceThrows = false, planarThrows = false;
    Curve2D reference, planar;
    try {
      reference = D::pieceCurve(p);
    } catch (const QRN::EXCEPTION::InvalidGeometry&) {
      referenceThrows = true;
    }
    try {
      planar = D::planarSegmentPart(s, c.t0, c.t1);
    } catch (const QRN::EXCEPTION::InvalidGeometry&) {
      planarThrows = true;
    }
    ASSERT_EQ(planarThrows, referenceThrows);
    if (referenceThrows)
      continue;
    EXPECT_EQ(planar.startPoint().coord(0), reference.startPoint().coord(0));
    EXPECT_EQ(planar.startPoint().coord(1), reference.startPoint().coord(1));
    EXPECT_EQ(planar.endPoint().coord(0), reference.endPoint().coord(0));
    EXPECT_EQ(planar.endPoint().coord(1), reference.endPoint().coord(1));
  }
}

// Two sides leaving one vertex, their ends on its point bit for bit or each a
// gap off it in its own direction (the rounding of a join's first point, up to
// a tenth of a tolerance): where the short cut passes them over, their
// crossing test finds no point or one within half a tolerance of a vertex of
// a, at every angle down to nearly straight or folded back, at lengths down to
// two tolerances and coordinates far from the origin; vertices two tolerances
// off a's ends are never passed over. Short sides at a small angle far from
// the origin (the chords of a flattened arc) are passed over too.
TEST(PieceGraph, SidesLeavingOneVertexMeetOnlyThere)
{
  const double t = QRN::ShapeKernel::tolerance;
  std::mt19937 rng(156);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  const double turns[] = {1e-12, 1e-9, 1e-7, 1e-5, 1e-4, 1e-3, 0.01, 0.3, 1.5, M_PI - 1e-3, M_PI - 1e-8};
  const double lengths[] = {2e-6, 3e-5, 1e-3, 1e-2, 1.0, 250.0};
  const double scales[] = {1.0, 1e3, 1e5, 1e7};
  const double gaps[] = {0.0, 1e-12, 1e-9, 1e-8, 1e-7};
  bool passedOver = false, passedOverAGap = false, passedOverChords = false;
  const auto offBy = [&](const QRNReal2D& q, double gap) {
    const double angle = 2.0 * M_PI * unit(rng);
    return QRNReal2D(q.x + gap * std::cos(angle), q.y + gap * std::sin(angle));
  };
  for (const double gap : gaps)
    for (const double scale : scales)
      for (const double turn : turns)
        for (int k = 0; k < 12; ++k) {
          const QRNReal2D p(scale * (2.0 * unit(rng) - 1.0), scale * (2.0 * unit(rng) - 1.0));
          const double heading = 2.0 * M_PI * unit(rng);
          const double la = lengths[rng() % 6], lb = lengths[rng() % 6];
          const double bend = (k % 2 ? turn : -turn);
          const QRNReal2D before(p.x - la * std::cos(heading), p.y - la * std::sin(heading));
          const QRNReal2D after(p.x + lb * std::cos(heading + bend), p.y + lb * std::sin(heading + bend));
          // The vertex at p; a's end and b's end each a gap off it (rows 8 to 11:
          // b's end on it).
          const QRNReal2D v = offBy(p, gap);
          const PointEuclidean2D P(p), A(before), B(after), Q(k >= 8 ? v : offBy(p, gap));
          // Which ends meet: a's end or start, b's start or end.
          const bool aEnds = (k / 2) % 2 == 0, bStarts = (k / 4) % 2 == 0;
          const SegmentEuclidean2D a = aEnds ? SegmentEuclidean2D(A, P) : SegmentEuclidean2D(P, A);
          const SegmentEuclidean2D b = bStarts ? SegmentEuclidean2D(Q, B) : SegmentEuclidean2D(B, Q);
          SCOPED_TRACE("gap " + std::to_string(gap) + " scale " + std::to_string(scale) + " turn " +
                       std::to_string(turn) + " row " + std::to_string(k));
          const QRNReal2D vFar = offBy(p, 2.0 * t), aFar = offBy(before, 2.0 * t);
          EXPECT_FALSE(aEnds ? D::leaveOneVertex(a, b, aFar, vFar) : D::leaveOneVertex(a, b, vFar, aFar));
          if (!(aEnds ? D::leaveOneVertex(a, b, before, v) : D::leaveOneVertex(a, b, v, before)))
            continue;
          passedOver = true;
          passedOverAGap = passedOverAGap || gap > 0.0;
          passedOverChords = passedOverChords || (std::max(std::fabs(p.x), std::fabs(p.y)) >= 1e5 && turn <= 1e-3 &&
                                                  la <= 1e-2 && lb <= 1e-2);
          bool overlapping = false;
          PointEuclidean2D x;
          try {
            if (b.crossingOrOverlap(a, overlapping, x) == 1)
              EXPECT_LT(std::min(x.distance(PointEuclidean2D(v)), x.distance(A)), 0.5 * t);
          } catch (const QRN::EXCEPTION::GeometricException&) {
            // No point either.
          }
        }
  EXPECT_TRUE(passedOver);
  EXPECT_TRUE(passedOverAGap);
  EXPECT_TRUE(passedOverChords);
}

// A side wholly to one side of the other's line: where the short cut passes a
// pair over, neither order of their crossing test finds a point. Both ends off
// the line from a fraction of a tolerance (a side that starts where the other
// ends, beside it) to far, nearly parallel to steep, beside the other side and
// past its ends, at lengths down to a few tolerances and coordinates far from
// the origin.
TEST(PieceGraph, SidesApartMeetNowhere)
{
  const double t = QRN::ShapeKernel::tolerance;
  std::mt19937 rng(15607);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  const double offsets[] = {0.3, 0.9, 1.4, 2.0, 3.0, 3.99, 4.01, 4.5, 6.0, 50.0, 1e4};
  const double lengths[] = {5e-6, 3e-5, 1e-3, 1.0, 250.0};
  const double scales[] = {1.0, 1e3, 1e5, 1e7};
  int passedOver = 0;
  for (const double scale : scales)
    for (int k = 0; k < 400; ++k) {
      const QRNReal2D p(scale * (2.0 * unit(rng) - 1.0), scale * (2.0 * unit(rng) - 1.0));
      const double heading = 2.0 * M_PI * unit(rng);
      const QRNReal2D u(std::cos(heading), std::sin(heading)), n(-u.y, u.x);
      const double la = lengths[rng() % 5];
      const QRNReal2D a1(p.x + la * u.x, p.y + la * u.y);
      // b's ends: along a's line from before its start to past its end (its
      // start at a's end one row in four), off it on one side.
      const double side = k % 2 ? 1.0 : -1.0;
      const double d0 = side * offsets[rng() % 11] * t, d1 = side * offsets[rng() % 11] * t;
      const double s0 = k % 4 == 0 ? la : la * (3.0 * unit(rng) - 1.0);
      const double s1 = s0 + (rng() % 3 == 0 ? 1e-3 * t : lengths[rng() % 5]) * (2.0 * unit(rng) - 1.0);
      const QRNReal2D b0(p.x + s0 * u.x + d0 * n.x, p.y + s0 * u.y + d0 * n.y);
      const QRNReal2D b1(p.x + s1 * u.x + d1 * n.x, p.y + s1 * u.y + d1 * n.y);
      if (QRN::ShapeKernel::PointEuclidean2D(b0).equals(QRN::ShapeKernel::PointEuclidean2D(b1)))
        continue;
      const SegmentEuclidean2D a{PointEuclidean2D(p), PointEuclidean2D(a1)};
      const SegmentEuclidean2D b{PointEuclidean2D(b0), PointEuclidean2D(b1)};
      SCOPED_TRACE("scale " + std::to_string(scale) + " row " + std::to_string(k) + " offsets " +
                   std::to_string(d0 / t) + " " + std::to_string(d1 / t));
      const bool apart = D::lieApart(a, b);
      ASSERT_EQ(apart, D::lieApart(b, a));
      if (!apart)
        continue;
      ++passedOver;
      for (const bool turned : {false, true}) {
        bool overlapping = false;
        PointEuclidean2D x;
        try {
          EXPECT_NE((turned ? a.crossingOrOverlap(b, overlapping, x) : b.crossingOrOverlap(a, overlapping, x)), 1);
        } catch (const QRN::EXCEPTION::GeometricException&) {
          // No point either.
        }
      }
    }
  EXPECT_GT(passedOver, 400);
}

// A point a short cut tells off a side's line is one the measure it stands for
// refuses, and a point off the line by half as much again is told: points off
// the line from well inside the distance to far outside, just either side of
// it, before the side's start, along it and past its end, at lengths down to a
// few tolerances and coordinates far from the origin.
TEST(PieceGraph, PointsOffASidesLineAreToldAsTheSidesMeasuresTellThem)
{
  const double t = QRN::ShapeKernel::tolerance;
  struct Row
  {
    std::string name;
    unsigned seed;
    std::vector<double> offsets;  // off the line, in distances
    std::vector<double> distances;
    std::function<bool(const SegmentEuclidean2D&, const QRNReal2D&, double)> told;
    // Whether the side's own measure takes the point within the distance.
    std::function<bool(const SegmentEuclidean2D&, const PointEuclidean2D&, double)> within;
  };
  const std::vector<Row> rows = {
    {"off the carrier, as contains refuses a point",
     15611,
     {0.0, 0.5, 1.0 - 1e-9, 1.0 - 1e-13, 1.0, 1.0 + 1e-13, 1.0 + 1e-9, 1.5, 4.0, 1e3, 1e9},
     {t},
     [](const SegmentEuclidean2D& s, const QRNReal2D& q, double) { return D::surelyOffCarrier(s, q); },
     [](const SegmentEuclidean2D& s, const PointEuclidean2D& q, double) { return s.contains(q); }},
    {"farther than a distance, as the nearest point's distance (the planar curves') tells",
     15612,
     {0.0, 0.5, 1.0 - 1e-9, 1.0 - 1e-13, 1.0, 1.0 + 1e-13, 1.0 + 1e-9, 1.5, 4.0, 1e3},
     {1e-5, 1e-3, 1.0},
     [](const SegmentEuclidean2D& s, const QRNReal2D& q, double d) { return D::surelyFartherThan(s, q, d); },
     [](const SegmentEuclidean2D& s, const PointEuclidean2D& q, double d) {
       double u = 0.0;
       return s.nearestPoint(q, u).distance(q) < d;
     }},
  };
  const double lengths[] = {5e-6, 1e-3, 1.0, 250.0, 1e5};
  const double scales[] = {1.0, 1e3, 1e5, 1e7};
  for (const Row& row : rows) {
    std::mt19937 rng(row.seed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (const double scale : scales)
      for (int k = 0; k < 600; ++k) {
        const QRNReal2D p(scale * (2.0 * unit(rng) - 1.0), scale * (2.0 * unit(rng) - 1.0));
        const double heading = 2.0 * M_PI * unit(rng);
        const QRNReal2D u(std::cos(heading), std::sin(heading)), n(-u.y, u.x);
        const double len = lengths[rng() % 5];
        const SegmentEuclidean2D s{PointEuclidean2D(p), PointEuclidean2D(QRNReal2D(p.x + len * u.x, p.y + len * u.y))};
        const double d = row.distances.size() == 1 ? row.distances[0] : row.distances[rng() % row.distances.size()];
        const double off = row.offsets[rng() % row.offsets.size()];
        const double along = rng() % 4 == 0 ? (rng() % 2 ? -d : len + d) : len * (1.4 * unit(rng) - 0.2);
        const double side = (k % 2 ? 1.0 : -1.0) * off * d;
        const QRNReal2D q(p.x + along * u.x + side * n.x, p.y + along * u.y + side * n.y);
        SCOPED_TRACE(row.name + ": scale " + std::to_string(scale) + " row " + std::to_string(k) + " offset " +
                     std::to_string(off));
        const bool told = row.told(s, q, d);
        if (told)
          EXPECT_FALSE(row.within(s, PointEuclidean2D(q), d));
        if (off >= 1.5)
          EXPECT_TRUE(told);
      }
  }
}

// The record of a shape with holes shares the outer shape's handles and copies
// the holes one by one.
TEST(PieceGraph, ComplexShapeRecordSharesTheOuterShape)
{
  const Shape2D outer = polygon(square(0, 0, 10));
  const std::vector<Shape2D> holes = {polygon(square(1, 1, 2)), polygon(square(5, 5, 2))};
  const ComplexShape2DImpl record(outer, holes);
  EXPECT_EQ(record.outer.implementation(), outer.implementation());
  ASSERT_EQ(record.holes.size(), 2u);
  for (std::size_t i = 0; i < holes.size(); ++i)
    EXPECT_EQ(record.holes[i].implementation(), holes[i].implementation());
  EXPECT_NE(&record.holes, &holes);
}
