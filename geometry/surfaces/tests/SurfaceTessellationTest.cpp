// Surfaces turned into triangles: the generic refinement, the trimming
// loops, the polygon and B-spline interiors, the vertex evaluation with its
// normal repair, the grid's tessellation mode and bad input.

#include "AnalyticSurfaces.h"
#include "SurfaceNets.h"
#include "TessellationMeshes.h"

#include <SurfKit/QRNNUBSSurface.h>
#include <SurfKit/QRNPolygon.h>
#include <SurfKit/QRNSkinParameters.h>
#include <SurfKit/Tessellation.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <thread>
#include <utility>
#include <vector>

using namespace TessellationMeshes;

namespace
{

constexpr double kPi = 3.141592653589793;

// Every listed vertex: parameters from its lattice point, point on the surface.
void expectEvaluated(QRNSurface& surface, const PainterVertexList& list)
{
  // The lattice runs from 0 to TessellationLatticeSize in both directions and is stretched
  // linearly over the surface's box. The parameters may differ by a few rounding steps, but the
  // point must equal exactly what evaluateAt gives for the stored parameters.
  QRNReal2D min, max;
  surface.getExternalBoundaryBox(min, max);
  for (const PainterVertex* v : list)
  {
    EXPECT_DOUBLE_EQ(v->params.x, min.x + v->latticeU * (max.x - min.x) / TessellationLatticeSize);
    EXPECT_DOUBLE_EQ(v->params.y, min.y + v->latticeV * (max.y - min.y) / TessellationLatticeSize);
    const QRNReal3D p = surface.evaluateAt(v->params.x, v->params.y);
    EXPECT_EQ(v->point.x, p.x);
    EXPECT_EQ(v->point.y, p.y);
    EXPECT_EQ(v->point.z, p.z);
  }
}

// Sums twice the lattice area of the triangles, in integers, so the result can be compared with
// ==. The list is flat, three consecutive vertices to a triangle, and its length must be a
// multiple of three. Each triangle must be positive, so a flipped or degenerate one fails here
// instead of cancelling against another; a gap or an overlap changes the sum.
long long doubledArea(const PainterVertexList& list)
{
  long long sum = 0;
  for (auto it = list.begin(); it != list.end();)
  {
    const PainterVertex* a = *it++;
    const PainterVertex* b = *it++;
    const PainterVertex* c = *it++;
    const long long area = doubledLatticeArea(a, b, c);
    EXPECT_GT(area, 0);
    sum += area;
  }
  return sum;
}

// The largest distance of a triangle's centre and edge midpoints from the surface at their parameters.
double largestDeviation(QRNSurface& surface, const PainterVertexList& list)
{
  double worst = 0;
  for (auto it = list.begin(); it != list.end();)
  {
    // The elements of a braced list are evaluated from left to right, so the three increments take
    // the vertices in list order.
    const PainterVertex* t[3] = {*it++, *it++, *it++};
    for (int k = 0; k < 3; ++k)
    {
      const PainterVertex* a = t[k];
      const PainterVertex* b = t[(k + 1) % 3];
      // The middle of the straight edge is compared with the surface at the middle of its
      // parameters. For z = u * u and an edge from u = 0 to 1 that is 0.5 against 0.25, a
      // deviation of 0.25.
      const QRNReal3D chord = 0.5 * (a->point + b->point);
      const QRNReal3D on = surface.evaluateAt(0.5 * (a->params.x + b->params.x), 0.5 * (a->params.y + b->params.y));
      worst = std::max(worst, (chord - on).norm());
    }
  }
  return worst;
}

// Twice the area of the whole lattice square, the value doubledArea gives when the triangles cover
// the box exactly once. The LL suffix makes the product 64 bits wide.
const long long kSquare = 2LL * TessellationLatticeSize * TessellationLatticeSize;

} // namespace

TEST(SurfaceTessellation, UntrimmedSurfacesCoverTheirBox)
{
  QRNSkinParameters record;
  struct Case
  {
    const char* name;
    double a, b, step;
    std::size_t fewest, most;
  };
  // Equal bounds, as in the first two cases, pin the count to exactly two triangles. For the
  // curved cases the lower bound proves that refinement happened and the upper one catches
  // refinement that runs away.
  const Case cases[] = {
      {"flat: the two triangles of the lattice square", 0, 0, 0.01, 2, 2},
      {"within a quarter step of the corners stays whole", 0.05, 0.05, 0.05, 2, 2},
      {"curved: refined", 1, 1, 0.01, 16, 100000},
      {"curved along u only", 1, 0, 0.01, 4, 100000},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.name);
    Paraboloid surface(&record, c.a, c.b);
    Tessellation<PainterVertex> t;
    PainterVertexList list;
    surface.tessellateSurface(t, c.step, false, list);
    // Asserted before doubledArea and largestDeviation, which step through the list three vertices
    // at a time without looking for the end in between.
    ASSERT_EQ(list.size() % 3, 0u);
    EXPECT_GE(list.size() / 3, c.fewest);
    EXPECT_LE(list.size() / 3, c.most);
    EXPECT_EQ(doubledArea(list), kSquare);
    expectEvaluated(surface, list);
    EXPECT_LE(largestDeviation(surface, list), 2 * c.step);
    for (const PainterVertex* v : list)
      EXPECT_EQ(v->normal.norm(), 0.0) << "no normals asked for";
  }
}

TEST(SurfaceTessellation, TrimmingLoopsCutTheDomain)
{
  QRNSkinParameters record;
  Paraboloid surface(&record, 0.3, 0.2);
  // Corners on sixteenths map exactly onto the lattice of the loop's box.
  ASSERT_NE(surface.insBoundaryLoop({{0, 0}, {1, 0}, {1, 1}, {0, 1}}, true), nullptr);
  ASSERT_NE(surface.insBoundaryLoop({{0.25, 0.25}, {0.5, 0.25}, {0.5, 0.5}, {0.25, 0.5}}, false), nullptr);
  Tessellation<PainterVertex> t;
  PainterVertexList list;
  surface.tessellateSurface(t, 0.02, true, list);
  ASSERT_FALSE(list.empty());
  // The hole is 0.25 by 0.25 in a unit box, a sixteenth of it. The equality can be exact because
  // the hole's corners fall on lattice points.
  EXPECT_EQ(doubledArea(list), kSquare - kSquare / 16) << "the hole is left out";
  expectEvaluated(surface, list);
  for (auto it = list.begin(); it != list.end();)
  {
    const PainterVertex* a = *it++;
    const PainterVertex* b = *it++;
    const PainterVertex* c = *it++;
    // The centroid decides whether a triangle lies in the hole. Vertices alone would not do, since
    // triangles bordering the hole have vertices on its outline; their centroids are still outside
    // it.
    const double cu = (a->params.x + b->params.x + c->params.x) / 3, cv = (a->params.y + b->params.y + c->params.y) / 3;
    EXPECT_FALSE(cu > 0.25 && cu < 0.5 && cv > 0.25 && cv < 0.5) << "no triangle in the hole";
  }
  for (const PainterVertex* v : list)
  {
    EXPECT_NEAR(v->normal.norm(), 1.0, 1e-12);
    const QRNReal3D n = surface.normalAt(v->params.x, v->params.y);
    EXPECT_NEAR((v->normal - n).norm(), 0.0, 1e-12);
  }
}

TEST(SurfaceTessellation, LoopsAgainstTheConventionFallBackToTheOutsideRegions)
{
  QRNSkinParameters record;
  Paraboloid surface(&record, 0, 0);
  // Clockwise, declared external: the region inside votes outside.
  std::vector<QRNReal2D> points = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  ASSERT_NE(surface.insBoundaryLoop({1, 1, 1, 1}, points, true), nullptr);
  // Replaces the four tracts of one point each by a single tract of four. The sizes still add up
  // to the number of points in the loop.
  surface.boundaryLoops.front().tractSizes = {4};
  Tessellation<PainterVertex> t;
  PainterVertexList list;
  surface.tessellateSurface(t, 0.1, false, list);
  // The whole box is covered rather than nothing, and doubledArea also requires the triangles to
  // be counter-clockwise although the loop runs clockwise.
  EXPECT_EQ(doubledArea(list), kSquare);
}

TEST(SurfaceTessellation, BoundaryIsThinnedToHalfTheStepAndSnapsToTheLattice)
{
  QRNSkinParameters record;
  struct Case
  {
    const char* name;
    double a, step;
    bool oneEdgePerSide;
  };
  // Only the sides along u can bulge, since z = a * u * u does not depend on v. From u = 0.1 to
  // 0.7 the chord's middle is a * 0.6 * 0.6 / 4 = 0.09 a off the surface. For a = 0.01 that is
  // 0.0009, below half of 0.05; for a = 1 it is 0.09, far beyond half of 0.01.
  const Case cases[] = {
      {"flat sides: one edge each", 0.0, 0.01, true},
      {"bulging sides within half a step: one edge each", 0.01, 0.05, true},
      {"bulging sides beyond half a step: more", 1.0, 0.01, false},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.name);
    Paraboloid surface(&record, c.a, 0);
    // A square loop 0.1 .. 0.7 of one tract per side, 31 points a side.
    std::vector<QRNReal2D> points;
    std::vector<int> sizes;
    const QRNReal2D corners[] = {{0.1, 0.1}, {0.7, 0.1}, {0.7, 0.7}, {0.1, 0.7}};
    for (int side = 0; side < 4; ++side)
    {
      const QRNReal2D a = corners[side], b = corners[(side + 1) % 4];
      // Both ends are included, so each side has 31 points and each corner occurs twice: as the
      // last point of one tract and the first of the next. The loop holds 124 points.
      for (int i = 0; i <= 30; ++i)
        points.emplace_back(a.x + i / 30.0 * (b.x - a.x), a.y + i / 30.0 * (b.y - a.y));
      sizes.push_back(31);
    }
    ASSERT_NE(surface.insBoundaryLoop(sizes, points, true), nullptr);
    Tessellation<PainterVertex> t;
    PainterVertexList list;
    surface.tessellateSurface(t, c.step, false, list);
    ASSERT_FALSE(list.empty());
    int boundaryEdges = 0;
    // The edges stay in the tessellation after the call, so the thinned outline can be counted
    // there instead of being deduced from the triangles.
    for (const TessellationEdge& e : t.edges)
      boundaryEdges += e.boundary ? 1 : 0;
    if (c.oneEdgePerSide)
      EXPECT_EQ(boundaryEdges, 4);
    else
      EXPECT_GT(boundaryEdges, 4);
    // Every corner of the loop is a vertex within one lattice unit of the box.
    QRNReal2D min, max;
    surface.getExternalBoundaryBox(min, max);
    // Snapping may shift a corner to a neighbouring lattice point, so the search below accepts one
    // lattice unit in each direction.
    const double unitU = (max.x - min.x) / TessellationLatticeSize, unitV = (max.y - min.y) / TessellationLatticeSize;
    for (const QRNReal2D& corner : corners)
    {
      bool found = false;
      for (const PainterVertex* v : list)
        found = found || (std::fabs(v->params.x - corner.x) <= unitU && std::fabs(v->params.y - corner.y) <= unitV);
      EXPECT_TRUE(found) << corner.x << " " << corner.y;
    }
  }
}

TEST(SurfaceTessellation, APolygonGivesItsOutlineTrianglesOnly)
{
  QRNSkinParameters record;
  // An L in a tilted plane.
  std::vector<QRNReal3D> vertices;
  for (const auto& p : std::vector<std::pair<double, double>>{{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}})
    vertices.emplace_back(p.first, p.second, 0.5 * p.first + 0.25 * p.second);
  QRNPolygon polygon(&record, vertices);
  ASSERT_TRUE(polygon.init(true));
  // The outcome must not depend on the step: a planar polygon needs no interior vertices, so six
  // corners give 6 - 2 = 4 triangles for the coarse step and the tiny one alike.
  for (double step : {1.0, 1e-4})
  {
    Tessellation<PainterVertex> t;
    PainterVertexList list;
    polygon.tessellateSurface(t, step, true, list);
    const Mesh mesh = indexed(list);
    EXPECT_EQ(mesh.triangles.size(), vertices.size() - 2);
    EXPECT_EQ(mesh.vertices.size(), vertices.size());
    double area = 0;
    for (const auto& tri : mesh.triangles)
    {
      const QRNReal3D& a = mesh.vertices[tri[0]]->point;
      const QRNReal3D e1 = mesh.vertices[tri[1]]->point - a, e2 = mesh.vertices[tri[2]]->point - a;
      area += 0.5 * QRNReal3D(e1.y * e2.z - e1.z * e2.y, e1.z * e2.x - e1.x * e2.z, e1.x * e2.y - e1.y * e2.x).norm();
    }
    // The L covers 2 * 1 + 1 * 1 = 3 in the xy plane. The slopes 0.5 and 0.25 stretch that by
    // sqrt(1 + 0.25 + 0.0625), about 1.146, to roughly 3.437. The tolerance leaves room for
    // corners rounded to the lattice.
    EXPECT_NEAR(area, 3 * std::sqrt(1 + 0.25 + 0.0625), 1e-5);
    for (const PainterVertex* v : mesh.vertices)
    {
      double nearest = 1e9;
      for (const QRNReal3D& p : vertices)
        nearest = std::min(nearest, (p - v->point).norm());
      EXPECT_LT(nearest, 1e-5) << "every vertex is a polygon vertex";
    }
  }
}

TEST(SurfaceTessellation, AnUndefinedNormalIsRepairedFromItsNeighbourhood)
{
  QRNSkinParameters record;
  PinchedPlane surface(&record);
  Tessellation<PainterVertex> t;
  PainterVertexList list;
  surface.tessellateSurface(t, 0.1, true, list);
  int pinched = 0;
  for (const PainterVertex* v : list)
  {
    EXPECT_NEAR(v->normal.z, 1.0, 1e-12);
    // Counts the vertices on the row latticeV = 0. Without at least one of them the normal check
    // above would pass without having met a repaired normal.
    pinched += v->latticeV == 0 ? 1 : 0;
  }
  EXPECT_GT(pinched, 0);
}

TEST(SurfaceTessellation, BSplineSurfacesFollowTheirKnotLines)
{
  QRNSkinParameters record;
  struct Case
  {
    const char* name;
    int interior;   // uniform interior knots per direction
    double step;
    // Distinct lattice lines expected in u and likewise in v, the two box sides included. Three
    // interior knots give 3 + 2 = 5 lines and 2 * 4 * 4 = 32 triangles; 100 would give 102 lines
    // but are held to 64; the huge step leaves only the sides.
    int linesPerDirection;
  };
  // Degree 1 planar nets: no cell needs refining, so the lines are all there is.
  const Case cases[] = {
      {"a few knot lines", 3, 1e-3, 5},
      {"100 knot lines and a tiny step: 64 x 64", 100, 1e-9, 64},
      {"a step as large as the surface: two lines", 10, 100.0, 2},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.name);
    std::vector<double> interior;
    for (int i = 1; i <= c.interior; ++i)
      interior.push_back(static_cast<double>(i) / (c.interior + 1));
    const std::vector<double> knots = SurfaceNets::clamped(1, interior);
    const int n = c.interior + 2;
    // With degree 1 the interior + 4 knots need interior + 2 points. Point i sits at i / (n - 1),
    // the same value as its knot, so the surface maps (u, v) to (u, v, 0) and has no curvature to
    // refine.
    QRNTensor<QRNReal3D, 2> net(n, n);
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j)
        net(i, j) = QRNReal3D(static_cast<double>(i) / (n - 1), static_cast<double>(j) / (n - 1), 0);
    QRNNUBSSurface surface(&record, knots, knots, net, SurfaceNets::kNubs);
    ASSERT_TRUE(surface.init(true));
    Tessellation<PainterVertex> t;
    PainterVertexList list;
    surface.tessellateSurface(t, c.step, false, list);
    std::set<int> us, vs;
    for (const TessellationEdge& e : t.edges)
    {
      // An edge whose ends share latticeU runs along a line of constant u, and likewise for v.
      // Diagonals share neither and are skipped; the sets merge the many edges of one line.
      if (e.from.latticeU == e.to.latticeU)
        us.insert(e.from.latticeU);
      if (e.from.latticeV == e.to.latticeV)
        vs.insert(e.from.latticeV);
    }
    EXPECT_EQ(static_cast<int>(us.size()), c.linesPerDirection);
    EXPECT_EQ(static_cast<int>(vs.size()), c.linesPerDirection);
    EXPECT_EQ(static_cast<int>(list.size() / 3), 2 * (c.linesPerDirection - 1) * (c.linesPerDirection - 1));
    EXPECT_EQ(doubledArea(list), kSquare);
  }
}

TEST(SurfaceTessellation, ACurvedBSplinePatchStaysWithinTheStep)
{
  QRNSkinParameters record;
  QRNTensor<QRNReal3D, 2> net(4, 4);
  // The four inner points are lifted to height 2 and the outer ring stays at 0, which makes a dome
  // with flat borders.
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      net(i, j) = QRNReal3D(i, j, (i == 1 || i == 2) && (j == 1 || j == 2) ? 2.0 : 0.0);
  // Seven knots of degree 2 give 7 - 2 - 1 = 4 points per direction, matching the 4 by 4 net.
  const std::vector<double> knots = SurfaceNets::clamped(2, {0.5});
  QRNNUBSSurface surface(&record, knots, knots, net, SurfaceNets::kNubs);
  ASSERT_TRUE(surface.init(true));
  Tessellation<PainterVertex> t;
  PainterVertexList list;
  surface.tessellateSurface(t, 0.01, true, list);
  EXPECT_GT(list.size() / 3, 50u);
  EXPECT_EQ(doubledArea(list), kSquare);
  expectEvaluated(surface, list);
  EXPECT_LE(largestDeviation(surface, list), 0.02);
}

TEST(SurfaceTessellation, TheHemisphereAreaWithinTheChordBound)
{
  QRNSkinParameters record;
  const double radius = 2.0, step = 0.005;
  Hemisphere surface(&record, radius);
  Tessellation<PainterVertex> t;
  PainterVertexList list;
  surface.tessellateSurface(t, step, false, list);
  const Mesh mesh = indexed(list);
  double area = 0;
  for (const auto& tri : mesh.triangles)
  {
    const QRNReal3D& a = mesh.vertices[tri[0]]->point;
    const QRNReal3D e1 = mesh.vertices[tri[1]]->point - a, e2 = mesh.vertices[tri[2]]->point - a;
    area += 0.5 * QRNReal3D(e1.y * e2.z - e1.z * e2.y, e1.z * e2.x - e1.x * e2.z, e1.x * e2.y - e1.y * e2.x).norm();
  }
  // A chord within `step` of a sphere loses at most a share 2 step / R of the area.
  const double exact = 2 * kPi * radius * radius;
  // Triangles with their corners on the sphere cut inside it, so their area stays below the exact
  // 8 pi, about 25.133. The allowed loss is 2 * 0.005 / 2 = 0.5 percent, which puts the lower
  // limit at about 25.007.
  EXPECT_LT(area, exact);
  EXPECT_GT(area, exact * (1 - 2 * step / radius));
}

TEST(SurfaceTessellation, BadStepsAndBoxesGiveNoTriangles)
{
  QRNSkinParameters record;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // NaN needs its own case because every ordered comparison with it is false: a test such as step
  // <= 0 lets it through. Each step is tried on both routes, the direct tessellation and the grid.
  for (double step : {0.0, -1.0, nan})
  {
    Paraboloid surface(&record, 1, 1);
    Tessellation<PainterVertex> t;
    PainterVertexList list;
    surface.tessellateSurface(t, step, false, list);
    EXPECT_TRUE(list.empty()) << step;
    surface.setGridTess(step, 7);
    surface.computeGrid();
    EXPECT_TRUE(surface.grid.triangles.empty()) << step;
  }
  // Boxes the lattice cannot map: empty, inverted, not finite.
  struct Boxed : Paraboloid
  {
    // In min(min) the outer name is the member and the inner one the parameter, which hides the
    // member inside the parentheses.
    Boxed(QRNSkinParameters* record, QRNReal2D min, QRNReal2D max) : Paraboloid(record, 1, 1), min(min), max(max) {}
    void getExternalBoundaryBox(QRNReal2D& lo, QRNReal2D& hi) override
    {
      lo = min;
      hi = max;
    }
    QRNReal2D min, max;
  };
  const double inf = std::numeric_limits<double>::infinity();
  // The last box has finite corners, but its width 2e308 exceeds the largest double and becomes
  // infinite, so checking the corners alone would not catch it.
  const std::vector<std::pair<QRNReal2D, QRNReal2D>> boxes = {
      {{0.5, 0}, {0.5, 1}}, {{1, 0}, {0, 1}}, {{0, 0}, {nan, 1}}, {{0, -inf}, {1, 1}}, {{-1e308, 0}, {1e308, 1}}};
  for (const auto& box : boxes)
  {
    Boxed surface(&record, box.first, box.second);
    Tessellation<PainterVertex> t;
    PainterVertexList list;
    surface.tessellateSurface(t, 0.1, false, list);
    EXPECT_TRUE(list.empty());
    // Not even boundary edges may be left behind when the box is refused.
    EXPECT_TRUE(t.edges.empty());
    surface.setGridTess(0.1, 7);
    surface.computeGrid();
    EXPECT_TRUE(surface.grid.triangles.empty());
  }
}

TEST(SurfaceTessellation, RefinementOfACellThatNeverFlattensEnds)
{
  // A crease at u = 1/3, which no halving reaches: the cell holding it never
  // gets within the step, so only the depth bound ends its splitting.
  struct Creased : Paraboloid
  {
    // The base is the flat paraboloid, so the crease in evaluateAt is the only thing that can
    // cause splitting.
    explicit Creased(QRNSkinParameters* record) : Paraboloid(record, 0, 0) {}
    using QRNSurface::evaluateAt;
    QRNReal3D evaluateAt(double u, double v) override { return QRNReal3D(u, v, std::fabs(u - 1.0 / 3.0)); }
  };
  QRNSkinParameters record;
  Creased surface(&record);
  Tessellation<PainterVertex> t;
  PainterVertexList list;
  surface.tessellateSurface(t, 1e-12, false, list);
  std::set<int> us;
  for (const TessellationEdge& e : t.edges)
    if (e.from.latticeU == e.to.latticeU)
      us.insert(e.from.latticeU);
  // Each level halves just the cell that holds the crease and adds one line of constant u. On a
  // box from 0 to 1 they would fall at 1/2, 1/4, 3/8, 5/16 and so on, closing in on 1/3 without
  // reaching it. Twenty levels and the two sides make 22; a change to the depth bound changes that
  // number.
  EXPECT_EQ(us.size(), 2u + 20u) << "the box's sides and one line a level";
  EXPECT_EQ(doubledArea(list), kSquare);
}

TEST(SurfaceTessellation, TheGridsTessellationMode)
{
  QRNSkinParameters record;
  Paraboloid surface(&record, 1, 0.5);
  ASSERT_NE(surface.insBoundaryLoop({{0, 0}, {2, 0}, {2, 1}, {0, 1}}, true), nullptr);
  // The grid ignores the loops: the hole is covered too.
  ASSERT_NE(surface.insBoundaryLoop({{0.5, 0.25}, {1, 0.25}, {1, 0.75}, {0.5, 0.75}}, false), nullptr);
  surface.setGridTess(0.02, 7);
  surface.computeGrid();
  ASSERT_GT(surface.grid.triangles.size(), 2u);
  double area = 0;
  for (const QRNSurfaceGrid::Triangle& tri : surface.grid.triangles)
  {
    EXPECT_EQ(tri.containment, 0);
    const QRNReal2D& a = tri.params[0];
    const QRNReal2D& b = tri.params[1];
    const QRNReal2D& c = tri.params[2];
    // Twice the signed area in the parameter plane, positive when the corners run
    // counter-clockwise.
    const double w = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
    EXPECT_GT(w, 0) << "counter-clockwise in (u, v)";
    area += 0.5 * w;
    for (int k = 0; k < 3; ++k)
    {
      const QRNReal3D p = surface.evaluateAt(tri.params[k].x, tri.params[k].y);
      // Compared with zero exactly: the stored point must be the evaluation at the stored
      // parameters, not an interpolated one.
      EXPECT_EQ((p - tri.points[k]).norm(), 0.0);
    }
  }
  // The full box is 2 * 1 = 2. Leaving out the 0.5 by 0.5 hole would give 1.75.
  EXPECT_NEAR(area, 2.0, 1e-9);
  // The corners of the box are grid corners.
  for (const QRNReal2D corner : {QRNReal2D(0, 0), QRNReal2D(2, 0), QRNReal2D(2, 1), QRNReal2D(0, 1)})
  {
    bool found = false;
    for (const QRNSurfaceGrid::Triangle& tri : surface.grid.triangles)
      for (const QRNReal2D& p : tri.params)
        found = found || (p.x == corner.x && p.y == corner.y);
    EXPECT_TRUE(found);
  }
}

TEST(SurfaceTessellation, TwoThreadsTessellateTwoSurfaces)
{
  // Run under ThreadSanitizer too: the node pools are shared between threads.
  QRNSkinParameters record;
  // Each call builds its own surface and tessellations, so the calls share only the record and
  // whatever the library shares internally. Every round overwrites count and area, so the values
  // of the last of the five rounds are returned. The rounds make nodes be released and taken again
  // while the other thread is working.
  auto run = [&record](double a, std::size_t& count, long long& area)
  {
    Paraboloid surface(&record, a, 1);
    for (int round = 0; round < 5; ++round)
    {
      Tessellation<PainterVertex> t;
      PainterVertexList list;
      surface.tessellateSurface(t, 0.005, false, list);
      count = list.size();
      area = 0;
      for (auto it = list.begin(); it != list.end();)
      {
        const PainterVertex* p = *it++;
        const PainterVertex* q = *it++;
        const PainterVertex* r = *it++;
        area += doubledLatticeArea(p, q, r);
      }
    }
  };
  std::size_t alone = 0, first = 0, second = 0;
  long long aloneArea = 0, firstArea = 0, secondArea = 0;
  // The run without a second thread sets the reference: the same surface must later give the same
  // number of vertices beside a concurrent run.
  run(2, alone, aloneArea);
  std::thread other([&] { run(2, first, firstArea); });
  run(-1, second, secondArea);
  // Joined before the checks, because first and firstArea are written by the other thread and may
  // be read only once it has finished.
  other.join();
  EXPECT_EQ(first, alone);
  EXPECT_GT(second, 0u);
  EXPECT_EQ(firstArea, kSquare);
  EXPECT_EQ(secondArea, kSquare);
}
