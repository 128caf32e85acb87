// Union, intersection and difference of two wavy rings of 200, 1,000 and 10,000
// vertices (union and difference also up to 50,000), as the two-shape forms
// (simple shapes) and as multi-shapes, and the inside test of 100,000 points
// against a prepared ring, beside Boost.Geometry and GEOS's C API (GEOSUnion_r
// and the others, GEOSPreparedContains_r) on the same data in the same run.

#include <ShapeKernel/Point2D.h>
#include <ShapeKernel/PointEuclidean2D.h>
#include <ShapeKernel/SetOperations.h>
#include <ShapeKernel/Shape2D.h>
#include <ShapeKernel/ShapeFunctions.h>

#include <benchmark/benchmark.h>
#include <boost/geometry.hpp>
#include <geos_c.h>

#include <cmath>
#include <random>
#include <vector>

using namespace QRN::ShapeKernel;
namespace bg = boost::geometry;
using BgPoint = bg::model::d2::point_xy<double>;
using BgPolygon = bg::model::polygon<BgPoint>;
using BgMulti = bg::model::multi_polygon<BgPolygon>;

namespace {

// Number of points tested per iteration by the three contains benchmarks.
const int kPoints = 100000;

// A wavy ring of n vertices, counter-clockwise, centred at (cx, 0): 37 waves
// of 2 % of its radius, so two rings 700 apart cross some 80 times.
std::vector<QRNReal2D> ring(int n, double cx)
{
  std::vector<QRNReal2D> v;
  for (int i = 0; i < n; ++i) {
    const double a = 2.0 * M_PI * i / n;
    // The sine has 37 full periods, so the radius joins up smoothly where the ring closes, at the
    // vertex (cx + 1000, 0).
    const double r = 1000.0 + 20.0 * std::sin(37.0 * a);
    v.push_back({cx + r * std::cos(a), r * std::sin(a)});
  }
  return v;
}

// Both flags are fixed here; the last one is the repair flag that ShapeBenchmark varies, and it
// stays off.
Shape2D shape(int n, double cx)
{
  std::vector<Point2D> points;
  for (const QRNReal2D& p : ring(n, cx))
    points.push_back(Point2D(PointEuclidean2D(p.x, p.y)));
  return Shape2D(points, true, false);
}

BgPolygon bgShape(int n, double cx)
{
  BgPolygon polygon;
  for (const QRNReal2D& p : ring(n, cx))
    bg::append(polygon.outer(), BgPoint(p.x, p.y));
  // Appends the closing point and turns the ring clockwise, the order this polygon type expects.
  // The set operations and covered_by rely on both.
  bg::correct(polygon);
  return polygon;
}

// Writes n + 1 coordinates, the last being vertex 0 again through i % n, as GEOS needs a closed
// ring. The caller owns the polygon, which in turn owns its ring and coordinates.
GEOSGeometry* geosShape(GEOSContextHandle_t h, int n, double cx)
{
  const std::vector<QRNReal2D> v = ring(n, cx);
  GEOSCoordSequence* s = GEOSCoordSeq_create_r(h, static_cast<unsigned>(n + 1), 2);
  for (int i = 0; i <= n; ++i)
    GEOSCoordSeq_setXY_r(h, s, static_cast<unsigned>(i), v[i % n].x, v[i % n].y);
  return GEOSGeom_createPolygon_r(h, GEOSGeom_createLinearRing_r(h, s), nullptr, 0);
}

std::vector<QRNReal2D> queries()
{
  std::mt19937 random(3);
  // The square reaches beyond the largest radius of 1020, so both answers occur. The ring covers
  // about 3.14 million of 4.84 million square units, so roughly 65,000 of the 100,000 points fall
  // inside.
  std::uniform_real_distribution<double> c(-1100.0, 1100.0);
  std::vector<QRNReal2D> q;
  for (int i = 0; i < kPoints; ++i)
    q.push_back({c(random), c(random)});
  return q;
}

// Arguments: operation (0 union, 1 intersection, 2 difference), vertices.
void sizes(benchmark::internal::Benchmark* b)
{
  // Three operations by three sizes make nine runs. range(0) is the operation and range(1) the
  // vertex count, the order in which the benchmarks below read them.
  b->ArgsProduct({{0, 1, 2}, {200, 1000, 10000}})->ArgNames({"op", "n"})->Unit(benchmark::kMillisecond);
}

// Union and difference from 2,000 to 50,000 vertices: how the cost a vertex
// grows with n, beside GEOS's.
void growth(benchmark::internal::Benchmark* b)
{
  // Leaves out operation 1, which gives eight runs.
  b->ArgsProduct({{0, 2}, {2000, 5000, 20000, 50000}})->ArgNames({"op", "n"})->Unit(benchmark::kMillisecond);
}

void BM_KernelBoolean(benchmark::State& state)
{
  const int n = static_cast<int>(state.range(1));
  // The centres are 700 apart and the radii about 1000, so the rings overlap and none of the three
  // results is empty. Building the shapes is not timed.
  const Shape2D a = shape(n, 0.0), b = shape(n, 700.0);
  for (auto _ : state) {
    // Declared inside the loop, so the cost of releasing the result is part of the time, as it is
    // for Boost and GEOS below.
    std::vector<Shape2D> r;
    // The operation is picked again in each iteration; the branch is negligible beside work on
    // hundreds of vertices.
    if (state.range(0) == 0)
      r = unionShapeNoEx(a, b);
    else if (state.range(0) == 1)
      r = intersectNoEx(a, b);
    else
      r = differenceNoEx(a, b);
    benchmark::DoNotOptimize(r.size());
  }
}
// Both argument sets apply, 9 + 8 = 17 runs. BM_GeosBoolean gets the same ones, so each size has
// its counterpart.
BENCHMARK(BM_KernelBoolean)->Apply(sizes)->Apply(growth);

// Takes the inputs of BM_KernelBoolean through the functions that return a MultiShape2D, so the
// two show the difference between the two forms.
void BM_KernelSetOperation(benchmark::State& state)
{
  const int n = static_cast<int>(state.range(1));
  const Shape2D a = shape(n, 0.0), b = shape(n, 700.0);
  for (auto _ : state) {
    const MultiShape2D r = state.range(0) == 0   ? makeUnion(a, b)
                           : state.range(0) == 1 ? makeIntersection(a, b)
                                                 : makeDifference(a, b);
    benchmark::DoNotOptimize(r.isValid());
  }
}
BENCHMARK(BM_KernelSetOperation)->Apply(sizes);

void BM_BoostBoolean(benchmark::State& state)
{
  const int n = static_cast<int>(state.range(1));
  const BgPolygon a = bgShape(n, 0.0), b = bgShape(n, 700.0);
  for (auto _ : state) {
    // Must start empty in each iteration, because the Boost operations add their polygons to the
    // output and do not clear it.
    BgMulti r;
    if (state.range(0) == 0)
      bg::union_(a, b, r);
    else if (state.range(0) == 1)
      bg::intersection(a, b, r);
    else
      bg::difference(a, b, r);
    benchmark::DoNotOptimize(r.size());
  }
}
BENCHMARK(BM_BoostBoolean)->Apply(sizes);

void BM_GeosBoolean(benchmark::State& state)
{
  const int n = static_cast<int>(state.range(1));
  GEOSContextHandle_t h = GEOS_init_r();
  GEOSGeometry* a = geosShape(h, n, 0.0);
  GEOSGeometry* b = geosShape(h, n, 700.0);
  for (auto _ : state) {
    GEOSGeometry* r = state.range(0) == 0   ? GEOSUnion_r(h, a, b)
                      : state.range(0) == 1 ? GEOSIntersection_r(h, a, b)
                                            : GEOSDifference_r(h, a, b);
    benchmark::DoNotOptimize(r);
    // The result belongs to the caller and is released in each iteration; a and b are only read
    // and serve the whole loop.
    GEOSGeom_destroy_r(h, r);
  }
  GEOSGeom_destroy_r(h, a);
  GEOSGeom_destroy_r(h, b);
  GEOS_finish_r(h);
}
BENCHMARK(BM_GeosBoolean)->Apply(sizes)->Apply(growth);

void containsSizes(benchmark::internal::Benchmark* b)
{
  b->Arg(200)->Arg(1000)->Arg(10000)->ArgName("n")->Unit(benchmark::kMillisecond);
}

// The shape is prepared by its first question (outside the timing).
void BM_KernelContains(benchmark::State& state)
{
  const Shape2D a = shape(static_cast<int>(state.range(0)), 0.0);
  std::vector<Point2D> points;
  for (const QRNReal2D& p : queries())
    points.push_back(Point2D(PointEuclidean2D(p.x, p.y)));
  benchmark::DoNotOptimize(a.contains(points.front()));
  // One iteration asks about all the points, so the reported time is for 100,000 tests: 10 ms
  // means 100 ns a point.
  for (auto _ : state) {
    int inside = 0;
    for (const Point2D& p : points)
      inside += a.contains(p) ? 1 : 0;
    benchmark::DoNotOptimize(inside);
  }
}
BENCHMARK(BM_KernelContains)->Apply(containsSizes);

// covered_by counts a point on the boundary as inside. It works on the plain polygon without an
// index, so the cost of a point grows with the number of vertices.
void BM_BoostCoveredBy(benchmark::State& state)
{
  const BgPolygon a = bgShape(static_cast<int>(state.range(0)), 0.0);
  std::vector<BgPoint> points;
  for (const QRNReal2D& p : queries())
    points.emplace_back(p.x, p.y);
  for (auto _ : state) {
    int inside = 0;
    for (const BgPoint& p : points)
      inside += bg::covered_by(p, a) ? 1 : 0;
    benchmark::DoNotOptimize(inside);
  }
}
BENCHMARK(BM_BoostCoveredBy)->Apply(containsSizes);

void BM_GeosPreparedContains(benchmark::State& state)
{
  GEOSContextHandle_t h = GEOS_init_r();
  GEOSGeometry* a = geosShape(h, static_cast<int>(state.range(0)), 0.0);
  // The prepared geometry refers to a without owning it, so a has to live until the prepared one
  // is destroyed.
  const GEOSPreparedGeometry* prepared = GEOSPrepare_r(h, a);
  std::vector<GEOSGeometry*> points;
  for (const QRNReal2D& p : queries())
    points.push_back(GEOSGeom_createPointFromXY_r(h, p.x, p.y));
  // GEOS builds its index at the first query. Asking once here keeps that work out of the loop, as
  // BM_KernelContains does for its shape.
  GEOSPreparedContains_r(h, prepared, points.front());
  for (auto _ : state) {
    // The count takes in answers equal to 1 alone, since GEOS returns 2 for an error, which a
    // plain truth test would count as inside.
    int inside = 0;
    for (GEOSGeometry* p : points)
      inside += GEOSPreparedContains_r(h, prepared, p) == 1 ? 1 : 0;
    benchmark::DoNotOptimize(inside);
  }
  for (GEOSGeometry* p : points)
    GEOSGeom_destroy_r(h, p);
  // Releases the prepared geometry before the polygon it refers to, and the context last.
  GEOSPreparedGeom_destroy_r(h, prepared);
  GEOSGeom_destroy_r(h, a);
  GEOS_finish_r(h);
}
BENCHMARK(BM_GeosPreparedContains)->Apply(containsSizes);

}  // namespace

BENCHMARK_MAIN();
