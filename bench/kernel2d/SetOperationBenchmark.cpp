// The n-ary union of 100 overlapping squares and the difference of two
// 1,000-vertex polygons as multi-shapes, beside GEOS's GEOSUnaryUnion_r and
// GEOSDifference_r and Boost.Geometry on the same data.

#include <ShapeKernel/Point2D.h>
#include <ShapeKernel/PointEuclidean2D.h>
#include <ShapeKernel/SetOperations.h>
#include <ShapeKernel/Shape2D.h>

#include <benchmark/benchmark.h>
#include <boost/geometry.hpp>
#include <geos_c.h>

#include <cmath>
#include <vector>

using namespace QRN::ShapeKernel;
namespace bg = boost::geometry;
using BgPoint = bg::model::d2::point_xy<double>;
using BgPolygon = bg::model::polygon<BgPoint>;
using BgMulti = bg::model::multi_polygon<BgPolygon>;

namespace {

const int kSquares = 100;
const int kVertices = 1000;

// Squares of side 2 along a slow spiral, each overlapping the one before it.
std::vector<std::vector<QRNReal2D>> squares()
{
  std::vector<std::vector<QRNReal2D>> out;
  for (int i = 0; i < kSquares; ++i) {
    const double a = 0.15 * i, r = 0.08 * i;
    const double x = r * std::cos(a) + 0.7 * i, y = r * std::sin(a);
    out.push_back({{x, y}, {x + 2, y}, {x + 2, y + 2}, {x, y + 2}});
  }
  return out;
}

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

Shape2D shape(const std::vector<QRNReal2D>& corners)
{
  std::vector<Point2D> points;
  for (const QRNReal2D& p : corners)
    points.push_back(Point2D(PointEuclidean2D(p.x, p.y)));
  return Shape2D(points, true, false);
}

BgPolygon bgShape(const std::vector<QRNReal2D>& corners)
{
  BgPolygon polygon;
  for (const QRNReal2D& p : corners)
    bg::append(polygon.outer(), BgPoint(p.x, p.y));
  bg::correct(polygon);
  return polygon;
}

GEOSGeometry* geosShape(GEOSContextHandle_t h, const std::vector<QRNReal2D>& corners)
{
  const unsigned n = static_cast<unsigned>(corners.size());
  GEOSCoordSequence* s = GEOSCoordSeq_create_r(h, n + 1, 2);
  for (unsigned i = 0; i <= n; ++i)
    GEOSCoordSeq_setXY_r(h, s, i, corners[i % n].x, corners[i % n].y);
  return GEOSGeom_createPolygon_r(h, GEOSGeom_createLinearRing_r(h, s), nullptr, 0);
}

void BM_KernelUnionOfSquares(benchmark::State& state)
{
  std::vector<Shape2D> shapes;
  for (const auto& s : squares())
    shapes.push_back(shape(s));
  const IShape2DList list(shapes);
  for (auto _ : state) {
    const MultiShape2D u = makeUnion(list);
    benchmark::DoNotOptimize(u.isValid());
  }
}
BENCHMARK(BM_KernelUnionOfSquares)->Unit(benchmark::kMillisecond);

void BM_GeosUnaryUnionOfSquares(benchmark::State& state)
{
  GEOSContextHandle_t h = GEOS_init_r();
  std::vector<GEOSGeometry*> parts;
  for (const auto& s : squares())
    parts.push_back(geosShape(h, s));
  GEOSGeometry* all = GEOSGeom_createCollection_r(h, GEOS_MULTIPOLYGON, parts.data(), kSquares);
  for (auto _ : state) {
    GEOSGeometry* u = GEOSUnaryUnion_r(h, all);
    benchmark::DoNotOptimize(u);
    GEOSGeom_destroy_r(h, u);
  }
  GEOSGeom_destroy_r(h, all);
  GEOS_finish_r(h);
}
BENCHMARK(BM_GeosUnaryUnionOfSquares)->Unit(benchmark::kMillisecond);

// Boost.Geometry has no n-ary union: the squares are added one by one.
void BM_BoostUnionOfSquares(benchmark::State& state)
{
  std::vector<BgPolygon> shapes;
  for (const auto& s : squares())
    shapes.push_back(bgShape(s));
  for (auto _ : state) {
    BgMulti u;
    for (const BgPolygon& p : shapes) {
      BgMulti next;
      bg::union_(u, p, next);
      u.swap(next);
    }
    benchmark::DoNotOptimize(u.size());
  }
}
BENCHMARK(BM_BoostUnionOfSquares)->Unit(benchmark::kMillisecond);

void BM_KernelDifference(benchmark::State& state)
{
  const Shape2D a = shape(ring(0.0)), b = shape(ring(700.0));
  for (auto _ : state) {
    const MultiShape2D d = makeDifference(a, b);
    benchmark::DoNotOptimize(d.isValid());
  }
}
BENCHMARK(BM_KernelDifference)->Unit(benchmark::kMillisecond);

void BM_GeosDifference(benchmark::State& state)
{
  GEOSContextHandle_t h = GEOS_init_r();
  GEOSGeometry* a = geosShape(h, ring(0.0));
  GEOSGeometry* b = geosShape(h, ring(700.0));
  for (auto _ : state) {
    GEOSGeometry* d = GEOSDifference_r(h, a, b);
    benchmark::DoNotOptimize(d);
    GEOSGeom_destroy_r(h, d);
  }
  GEOSGeom_destroy_r(h, a);
  GEOSGeom_destroy_r(h, b);
  GEOS_finish_r(h);
}
BENCHMARK(BM_GeosDifference)->Unit(benchmark::kMillisecond);

void BM_BoostDifference(benchmark::State& state)
{
  const BgPolygon a = bgShape(ring(0.0)), b = bgShape(ring(700.0));
  for (auto _ : state) {
    BgMulti d;
    bg::difference(a, b, d);
    benchmark::DoNotOptimize(d.size());
  }
}
BENCHMARK(BM_BoostDifference)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
