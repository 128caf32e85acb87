// Union, intersection and difference of two 1,000-vertex polygons and the inside
// test of 100,000 points, beside Boost.Geometry and GEOS's C API on the same data.

#include <ShapeKernel/Point2D.h>
#include <ShapeKernel/PointEuclidean2D.h>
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

const int kVertices = 1000;
const int kPoints = 100000;

// A wavy ring, counter-clockwise, centred at (cx, 0).
std::vector<QRNReal2D> ring(double cx)
{
  std::vector<QRNReal2D> v;
  for (int i = 0; i < kVertices; ++i) {
    const double a = 2.0 * M_PI * i / kVertices;
    const double r = 1000.0 + 20.0 * std::sin(37.0 * a);
    v.push_back({cx + r * std::cos(a), r * std::sin(a)});
  }
  return v;
}

Shape2D shape(double cx)
{
  std::vector<Point2D> points;
  for (const QRNReal2D& p : ring(cx))
    points.push_back(Point2D(PointEuclidean2D(p.x, p.y)));
  return Shape2D(points, true, false);
}

BgPolygon bgShape(double cx)
{
  BgPolygon polygon;
  for (const QRNReal2D& p : ring(cx))
    bg::append(polygon.outer(), BgPoint(p.x, p.y));
  bg::correct(polygon);
  return polygon;
}

GEOSGeometry* geosShape(GEOSContextHandle_t h, double cx)
{
  const std::vector<QRNReal2D> v = ring(cx);
  GEOSCoordSequence* s = GEOSCoordSeq_create_r(h, kVertices + 1, 2);
  for (int i = 0; i <= kVertices; ++i)
    GEOSCoordSeq_setXY_r(h, s, static_cast<unsigned>(i), v[i % kVertices].x, v[i % kVertices].y);
  return GEOSGeom_createPolygon_r(h, GEOSGeom_createLinearRing_r(h, s), nullptr, 0);
}

std::vector<QRNReal2D> queries()
{
  std::mt19937 random(3);
  std::uniform_real_distribution<double> c(-1100.0, 1100.0);
  std::vector<QRNReal2D> q;
  for (int i = 0; i < kPoints; ++i)
    q.push_back({c(random), c(random)});
  return q;
}

// 0 union, 1 intersection, 2 difference.
void BM_KernelBoolean(benchmark::State& state)
{
  const Shape2D a = shape(0.0), b = shape(700.0);
  for (auto _ : state) {
    std::vector<Shape2D> r;
    if (state.range(0) == 0)
      r = unionShapeNoEx(a, b);
    else if (state.range(0) == 1)
      r = intersectNoEx(a, b);
    else
      r = differenceNoEx(a, b);
    benchmark::DoNotOptimize(r.size());
  }
}
BENCHMARK(BM_KernelBoolean)->DenseRange(0, 2)->ArgName("op")->Unit(benchmark::kMillisecond);

void BM_BoostBoolean(benchmark::State& state)
{
  const BgPolygon a = bgShape(0.0), b = bgShape(700.0);
  for (auto _ : state) {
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
BENCHMARK(BM_BoostBoolean)->DenseRange(0, 2)->ArgName("op")->Unit(benchmark::kMillisecond);

void BM_GeosBoolean(benchmark::State& state)
{
  GEOSContextHandle_t h = GEOS_init_r();
  GEOSGeometry* a = geosShape(h, 0.0);
  GEOSGeometry* b = geosShape(h, 700.0);
  for (auto _ : state) {
    GEOSGeometry* r = state.range(0) == 0   ? GEOSUnion_r(h, a, b)
                      : state.range(0) == 1 ? GEOSIntersection_r(h, a, b)
                                            : GEOSDifference_r(h, a, b);
    benchmark::DoNotOptimize(r);
    GEOSGeom_destroy_r(h, r);
  }
  GEOSGeom_destroy_r(h, a);
  GEOSGeom_destroy_r(h, b);
  GEOS_finish_r(h);
}
BENCHMARK(BM_GeosBoolean)->DenseRange(0, 2)->ArgName("op")->Unit(benchmark::kMillisecond);

void BM_KernelContains(benchmark::State& state)
{
  const Shape2D a = shape(0.0);
  std::vector<Point2D> points;
  for (const QRNReal2D& p : queries())
    points.push_back(Point2D(PointEuclidean2D(p.x, p.y)));
  for (auto _ : state) {
    int inside = 0;
    for (const Point2D& p : points)
      inside += a.contains(p) ? 1 : 0;
    benchmark::DoNotOptimize(inside);
  }
}
BENCHMARK(BM_KernelContains)->Unit(benchmark::kMillisecond);

void BM_BoostCoveredBy(benchmark::State& state)
{
  const BgPolygon a = bgShape(0.0);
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
BENCHMARK(BM_BoostCoveredBy)->Unit(benchmark::kMillisecond);

void BM_GeosPreparedContains(benchmark::State& state)
{
  GEOSContextHandle_t h = GEOS_init_r();
  GEOSGeometry* a = geosShape(h, 0.0);
  const GEOSPreparedGeometry* prepared = GEOSPrepare_r(h, a);
  std::vector<GEOSGeometry*> points;
  for (const QRNReal2D& p : queries())
    points.push_back(GEOSGeom_createPointFromXY_r(h, p.x, p.y));
  for (auto _ : state) {
    int inside = 0;
    for (GEOSGeometry* p : points)
      inside += GEOSPreparedContains_r(h, prepared, p) == 1 ? 1 : 0;
    benchmark::DoNotOptimize(inside);
  }
  for (GEOSGeometry* p : points)
    GEOSGeom_destroy_r(h, p);
  GEOSPreparedGeom_destroy_r(h, prepared);
  GEOSGeom_destroy_r(h, a);
  GEOS_finish_r(h);
}
BENCHMARK(BM_GeosPreparedContains)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
