// The planar graph of the tessellation on small lattice drawings: crossings,
// splits at touched vertices, duplicate edges, the regions and their outside
// votes, and the exact ear clipping of faces.

#include <SurfKit/Tessellation.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace
{

// One input edge in lattice coordinates, directed from (u0, v0) to (u1, v1). The direction matters
// because left and right are named relative to it.
struct Edge
{
  int u0, v0, u1, v1;
  // The flags left and right mark that side of a boundary edge as outside.
  bool boundary = false, left = false, right = false;
};

// An interior square, counter-clockwise.
std::vector<Edge> square(int a, int b, bool boundary = false, bool left = false, bool right = false)
{
  // The corners run counter-clockwise, so the interior is on the left of every side. With right
  // set, a boundary square marks its surroundings as outside.
  return {{a, a, b, a, boundary, left, right},
          {b, a, b, b, boundary, left, right},
          {b, b, a, b, boundary, left, right},
          {a, b, a, a, boundary, left, right}};
}

std::vector<Edge> operator+(std::vector<Edge> a, const std::vector<Edge>& b)
{
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Twice the signed area, positive for a counter-clockwise triangle; doubling keeps it a whole
// number. For (0, 0), (10, 0), (0, 10) it is 10 * 10 - 0 * 0 = 100.
std::int64_t doubledArea(const PainterVertex* a, const PainterVertex* b, const PainterVertex* c)
{
  // The cast comes before the multiplication, so the product is formed in 64 bits.
  return static_cast<std::int64_t>(b->latticeU - a->latticeU) * (c->latticeV - a->latticeV) -
         static_cast<std::int64_t>(c->latticeU - a->latticeU) * (b->latticeV - a->latticeV);
}

struct Result
{
  std::size_t vertices = 0, halfEdges = 0;
  int regions = 0, outsideRegions = 0, insideTriangles = 0;
  std::int64_t insideDoubledArea = 0;
};

// Builds the graph, checks the half-edge links and triangulates the regions
// that are not outside.
Result run(const std::vector<Edge>& edges, Tessellation<PainterVertex>& t)
{
  // The tessellation belongs to the caller, who can inspect or rebuild it afterwards. It should
  // arrive empty, since the counts below cover everything it holds.
  for (const Edge& e : edges)
    t.addEdge(PainterVertex(e.u0, e.v0), PainterVertex(e.u1, e.v1), e.boundary, e.left, e.right);
  std::vector<TessellationRegion> regions;
  Result r;
  r.regions = t.extractRegions(regions);
  EXPECT_EQ(r.regions, static_cast<int>(regions.size()));
  r.vertices = t.vertices.size();
  r.halfEdges = t.halfEdges.size();
  // The loop variable must be a reference: the checks compare the addresses of the stored
  // half-edges, and a copy would have another one.
  for (const HalfEdge& h : t.halfEdges)
  {
    // Twins point at each other and run in opposite directions, next and prev undo each other, and
    // a step to next starts where this half-edge ends and stays in the same region.
    EXPECT_EQ(h.twin->twin, &h);
    EXPECT_EQ(h.next->prev, &h);
    EXPECT_EQ(h.next->from, h.to);
    EXPECT_EQ(h.twin->from, h.to);
    EXPECT_EQ(h.next->region, h.region);
  }
  PainterVertexList triangles;
  for (const TessellationRegion& region : regions)
  {
    // Outside regions are counted but not triangulated, so the triangle count and area describe
    // the rest.
    r.outsideRegions += region.outside ? 1 : 0;
    if (!region.outside)
      for (const TessellationRegion::Face& face : region.faces)
        triangulateFace(face, triangles);
  }
  EXPECT_EQ(triangles.size() % 3, 0u);
  for (auto it = triangles.begin(); it != triangles.end();)
  {
    const PainterVertex* a = *it++;
    const PainterVertex* b = *it++;
    const PainterVertex* c = *it++;
    const std::int64_t area = doubledArea(a, b, c);
    // The strict comparison also rules out triangles without area.
    EXPECT_GT(area, 0) << "every triangle runs counter-clockwise";
    r.insideDoubledArea += area;
    ++r.insideTriangles;
  }
  return r;
}

struct GraphCase
{
  std::string name;
  std::vector<Edge> edges;
  // Counts after splitting, with two half-edges for each remaining piece. In the dangling case the
  // piece touches the left side at (0, 50) and cuts it in two: 5 + 1 pieces give 12 half-edges and
  // 6 vertices.
  std::size_t vertices, halfEdges;
  // Faces on both sides of an interior edge share a region, and boundary edges separate them. A
  // plain square is thus one region together with its surroundings, while a boundary square gives
  // two. A negative insideTriangles switches off the triangle and area checks.
  int regions, outsideRegions, insideTriangles;
  std::int64_t insideDoubledArea;
};

} // namespace

TEST(TessellationGraph, CasesOfTheDrawing)
{
  // After the edges, each row lists vertices, half-edges, regions, outside regions, inside
  // triangles and doubled area. In the crossed square the diagonals meet at (5, 5): 4 sides and 4
  // half diagonals make 16 half-edges on 5 vertices, and the 4 triangles of doubled area 50 add up
  // to 200. In the joined loop, the vote on the loop's outer side reaches the ring around it,
  // leaving the loop's own 2 * 20 * 20 = 800.
  const std::vector<GraphCase> cases = {
      {"touching ends add no vertex", {{0, 0, 10, 0}, {10, 0, 10, 10}}, 3, 4, 1, 0, 0, 0},
      {"a proper crossing is inserted", {{0, 0, 10, 10}, {0, 10, 10, 0}}, 5, 8, 1, 0, 0, 0},
      {"an edge through a vertex's cell is split", {{0, 0, 10, 0}, {5, 0, 5, 10}}, 4, 6, 1, 0, 0, 0},
      {"a square gives two triangles", square(0, 10), 4, 8, 1, 0, 2, 200},
      {"a triangle gives one", {{0, 0, 10, 0}, {10, 0, 0, 10}, {0, 10, 0, 0}}, 3, 6, 1, 0, 1, 100},
      {"crossed square: four triangles", square(0, 10) + std::vector<Edge>{{0, 0, 10, 10}, {10, 0, 0, 10}}, 5, 16, 1,
       0, 4, 200},
      {"interior and boundary duplicate: one boundary pair", square(0, 10) + square(0, 10, true, false, true), 4, 8, 2,
       1, 2, 200},
      {"boundary twice, outside on both: outside", square(0, 10, true, false, true) + square(0, 10, true, false, true),
       4, 8, 2, 1, 2, 200},
      {"boundary twice, outside on one: AND keeps inside",
       square(0, 10, true, false, true) + square(0, 10, true, false, false), 4, 8, 2, 0, 2, 200},
      {"loop in a square, joined", square(0, 100) + square(40, 60, true, false, true) + std::vector<Edge>{{0, 0, 40, 40}},
       8, 18, 2, 1, 2, 800},
      // The loop's outer side is a region of its own; the square's face gets
      // no vote and is ear-clipped without its hole.
      {"loop in a square, not joined", square(0, 100) + square(40, 60, true, false, true), 8, 16, 3, 1, 4,
       800 + 20000},
      {"a dangling boundary piece casts no vote", square(0, 100) + std::vector<Edge>{{0, 50, 50, 50, true, true, true}},
       6, 12, 1, 0, -1, -1},
      {"a clockwise loop marked as drawn: inside", square(0, 10) + std::vector<Edge>{{0, 10, 10, 10, true, false, true},
                                                                                   {10, 10, 10, 0, true, false, true},
                                                                                   {10, 0, 0, 0, true, false, true},
                                                                                   {0, 0, 0, 10, true, false, true}},
       4, 8, 2, 1, 0, 0},
      {"a degenerate edge is dropped", {{3, 3, 3, 3}}, 0, 0, 0, 0, 0, 0},
  };
  for (const GraphCase& c : cases)
  {
    SCOPED_TRACE(c.name);
    // A new tessellation for each case, because edges stay in it after the regions are extracted.
    Tessellation<PainterVertex> t;
    const Result r = run(c.edges, t);
    EXPECT_EQ(r.vertices, c.vertices);
    EXPECT_EQ(r.halfEdges, c.halfEdges);
    EXPECT_EQ(r.regions, c.regions);
    EXPECT_EQ(r.outsideRegions, c.outsideRegions);
    if (c.insideTriangles >= 0)
    {
      EXPECT_EQ(r.insideTriangles, c.insideTriangles);
      EXPECT_EQ(r.insideDoubledArea, c.insideDoubledArea);
    }
  }
}

TEST(TessellationGraph, RebuildingGivesTheSameGraphAndKeepsTheEdges)
{
  Tessellation<PainterVertex> t;
  const Result first = run(square(0, 10) + std::vector<Edge>{{0, 0, 10, 10}}, t);
  std::vector<TessellationRegion> regions;
  // run has already built the graph once. Vertices or half-edges left over from that build would
  // raise the counts compared below.
  EXPECT_EQ(t.extractRegions(regions), first.regions);
  EXPECT_EQ(t.vertices.size(), first.vertices);
  EXPECT_EQ(t.halfEdges.size(), first.halfEdges);
  // The four sides and the diagonal, still stored as they were added.
  EXPECT_EQ(t.edges.size(), 5u);
}

TEST(TessellationGraph, FacesThatGiveNoTriangleLeaveTheListAsItWas)
{
  Tessellation<PainterVertex> t;
  for (const Edge& e : square(0, 10))
    t.addEdge(PainterVertex(e.u0, e.v0), PainterVertex(e.u1, e.v1), false, false, false);
  // A piece apart from the square forms a region of its own, with a single face that runs along
  // the segment and back.
  t.addEdge(PainterVertex(20, 20), PainterVertex(30, 20), false, false, false);
  std::vector<TessellationRegion> regions;
  ASSERT_EQ(t.extractRegions(regions), 2);
  PainterVertex marker;
  std::vector<std::size_t> sizes;
  for (const TessellationRegion& region : regions)
    for (const TessellationRegion::Face& face : region.faces)
    {
      // Every face gets a fresh list that already holds one entry. A size of 1 then means nothing
      // was added, and 7 means the marker and two triangles of three vertices.
      PainterVertexList list{&marker};
      triangulateFace(face, list);
      sizes.push_back(list.size());
      EXPECT_EQ(list.front(), &marker);
    }
  // Sorting makes the comparison independent of the order in which regions and faces are found.
  std::sort(sizes.begin(), sizes.end());
  // The lone segment's face (two vertices) and the square's clockwise outer
  // cycle add nothing; the square's inner face two triangles.
  EXPECT_EQ(sizes, (std::vector<std::size_t>{1, 1, 7}));
}

TEST(TessellationGraph, EarClippingOfAConcaveFaceKeepsItsArea)
{
  // A comb: ears must not swallow the notches.
  const std::vector<std::pair<int, int>> outline = {{0, 0},  {50, 0}, {50, 40}, {40, 40}, {40, 10}, {30, 10},
                                                    {30, 40}, {20, 40}, {20, 10}, {10, 10}, {10, 40}, {0, 40}};
  Tessellation<PainterVertex> t;
  for (std::size_t k = 0; k < outline.size(); ++k)
  {
    const auto& a = outline[k];
    // The modulo closes the outline by joining the last point to the first.
    const auto& b = outline[(k + 1) % outline.size()];
    t.addEdge(PainterVertex(a.first, a.second), PainterVertex(b.first, b.second), false, false, false);
  }
  std::vector<TessellationRegion> regions;
  t.extractRegions(regions);
  PainterVertexList triangles;
  for (const TessellationRegion& region : regions)
    for (const TessellationRegion::Face& face : region.faces)
      triangulateFace(face, triangles);
  // A simple polygon with n corners is cut into n - 2 triangles: 12 corners give 10 triangles, or
  // 30 entries. The clockwise outer cycle is passed in as well and must add nothing.
  ASSERT_EQ(triangles.size(), 3u * (outline.size() - 2));
  std::int64_t area = 0;
  for (auto it = triangles.begin(); it != triangles.end();)
  {
    const PainterVertex* a = *it++;
    const PainterVertex* b = *it++;
    const PainterVertex* c = *it++;
    area += doubledArea(a, b, c);
  }
  // The comb is a base of 50 by 10 with three teeth of 10 by 30, an area of 1400 and so 2800
  // doubled. An ear cut across a notch would change this sum or the count above.
  EXPECT_EQ(area, 2 * (50 * 10 + 3 * 10 * 30));
}

TEST(TessellationGraph, LatticePredicates)
{
  // The slanted side is u + v = 10, so (5, 5) lies on it and (6, 5) is just beyond.
  const PainterVertex a(0, 0), b(10, 0), c(0, 10);
  EXPECT_TRUE(latticePointInTriangle(PainterVertex(2, 2), a, b, c));
  EXPECT_TRUE(latticePointInTriangle(PainterVertex(5, 5), a, b, c)) << "on the edge counts";
  EXPECT_TRUE(latticePointInTriangle(a, a, b, c));
  EXPECT_FALSE(latticePointInTriangle(PainterVertex(6, 5), a, b, c));
  EXPECT_FALSE(latticePointInTriangle(PainterVertex(2, 2), a, c, b)) << "clockwise triangles hold nothing";
  // Near the lattice's ends the products pass 32 bits.
  const int L = TessellationLatticeSize;
  EXPECT_TRUE(latticePointInTriangle(PainterVertex(L - 1, 1), PainterVertex(0, 0), PainterVertex(L, 0),
                                     PainterVertex(L, L)));
  // One step above the diagonal u = v. The deciding difference is L * L - L * (L - 1) = L, small
  // against its two products, so they have to be exact.
  EXPECT_FALSE(latticePointInTriangle(PainterVertex(L - 1, L), PainterVertex(0, 0), PainterVertex(L, 0),
                                      PainterVertex(L, L)));

  // The second argument is where the turn starts, the third its apex and the fourth where it ends.
  // The turn runs counter-clockwise, so exchanging the two ends asks about the rest of the circle.
  const PainterVertex o(0, 0), east(10, 0), north(0, 10), west(-10, 0);
  EXPECT_TRUE(latticeBetween(PainterVertex(5, 5), east, o, north));
  EXPECT_FALSE(latticeBetween(PainterVertex(5, -5), east, o, north));
  // From north counter-clockwise to east is three quarters of a turn, and it passes through the
  // direction of (5, -5).
  EXPECT_TRUE(latticeBetween(PainterVertex(5, -5), north, o, east)) << "the long way round";
  EXPECT_FALSE(latticeBetween(PainterVertex(20, 0), east, o, north)) << "the bounding directions are excluded";
  EXPECT_TRUE(latticeBetween(PainterVertex(0, 5), east, o, west)) << "half a turn";
  EXPECT_FALSE(latticeBetween(PainterVertex(0, -5), east, o, west));
  EXPECT_TRUE(latticeBetween(PainterVertex(0, 5), east, o, east)) << "a single edge: all round";
  // Even when the turn goes all round, its single bounding direction stays excluded; (3, 0) lies
  // on it.
  EXPECT_FALSE(latticeBetween(PainterVertex(3, 0), east, o, east));
}
