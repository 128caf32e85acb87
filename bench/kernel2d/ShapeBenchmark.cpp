// A Shape2D made of a ring of 200, 1,000 and 10,000 vertices (validation with
// its intersection test, orientation, corner sets, repairs), beside the
// validity tests of Boost.Geometry and GEOS's C API on the same ring.

#include <ShapeKernel/Point2D.h>
#include <ShapeKernel/PointEuclidean2D.h>
#include <ShapeKernel/Shape2D.h>

#include <benchmark/benchmark.h>
#include <boost/geometry.hpp>
#include <geos_c.h>

#include <cmath>
#include <vector>

using namespace QRN::ShapeKernel;
namespace bg = boost::geometry;

namespace {

// A wavy ring about the origin, counter-clockwise.
std::vector<QRNReal2D> ring(int n)
{
  // Holds n distinct vertices without repeating the first at the end; a consumer that needs a
  // closed ring closes it itself.
  std::vector<QRNReal2D> v;
  for (int i = 0; i < n; ++i) {
    const double a = 2.0 * M_PI * i / n;
    // The radius swings between 980 and 1020. At n = 200 a wave has only about 5.4 vertices, at n
    // = 10000 about 270.
    const double r = 1000.0 + 20.0 * std::sin(37.0 * a);
    v.push_back({r * std::cos(a), r * std::sin(a)});
  }
  return v;
}

void BM_Shape2DOfRing(benchmark::State& state)
{
  std::vector<Point2D> points;
  for (const QRNReal2D& p : ring(static_cast<int>(state.range(1))))
    points.push_back(Point2D(PointEuclidean2D(p.x, p.y)));
  for (auto _ : state) {
    // The shape is constructed anew in each iteration, because the constructor is what is
    // measured; the points are prepared outside.
    const Shape2D shape(points, true, state.range(0) != 0);
    benchmark::DoNotOptimize(shape.isValid());
  }
}
// The product gives six runs: three sizes, each without and with repair.
BENCHMARK(BM_Shape2DOfRing)
  ->ArgsProduct({{0, 1}, {200, 1000, 10000}})
  ->ArgNames({"repair", "n"})
  ->Unit(benchmark::kMillisecond);

void BM_BoostIsValid(benchmark::State& state)
{
  using P = bg::model::d2::point_xy<double>;
  bg::model::polygon<P> polygon;
  for (const QRNReal2D& p : ring(static_cast<int>(state.range(0))))
    bg::append(polygon.outer(), P(p.x, p.y));
  // Closes the ring and reverses it, since this polygon type expects clockwise order and ring()
  // runs the other way. Without this step is_valid would reject the input.
  bg::correct(polygon);
  for (auto _ : state)
    benchmark::DoNotOptimize(bg::is_valid(polygon));
}
BENCHMARK(BM_BoostIsValid)->Arg(200)->Arg(1000)->Arg(10000)->ArgName("n")->Unit(benchmark::kMillisecond);

void BM_GeosIsValid(benchmark::State& state)
{
  GEOSContextHandle_t h = GEOS_init_r();
  const std::vector<QRNReal2D> v = ring(static_cast<int>(state.range(0)));
  GEOSCoordSequence* s = GEOSCoordSeq_create_r(h, static_cast<unsigned>(v.size() + 1), 2);
  for (std::size_t i = 0; i <= v.size(); ++i) {
    // GEOS wants the first point again at the end: for i = n the modulo gives index 0.
    const QRNReal2D& p = v[i % v.size()];
    GEOSCoordSeq_setX_r(h, s, static_cast<unsigned>(i), p.x);
    GEOSCoordSeq_setY_r(h, s, static_cast<unsigned>(i), p.y);
  }
  // The ring takes over s and the polygon takes over the ring, so destroying the polygon later
  // frees all three.
  GEOSGeometry* polygon = GEOSGeom_createPolygon_r(h, GEOSGeom_createLinearRing_r(h, s), nullptr, 0);
  for (auto _ : state)
    benchmark::DoNotOptimize(GEOSisValid_r(h, polygon));
  GEOSGeom_destroy_r(h, polygon);
  GEOS_finish_r(h);
}
BENCHMARK(BM_GeosIsValid)->Arg(200)->Arg(1000)->Arg(10000)->ArgName("n")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
