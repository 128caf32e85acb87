// The buffer zone of a 1,000-vertex polyline (at d) and of a 1,000-vertex polygon
// (at +d and -d), beside GEOS's GEOSBuffer_r and Boost.Geometry's buffer on the
// same data, with round joins and ends of 360 points a circle.

#include <ShapeKernel/Curve2D.h>
#include <ShapeKernel/Factories.h>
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
using BgPoint = bg::model::d2::point_xy<double>;
using BgLine = bg::model::linestring<BgPoint>;
using BgPolygon = bg::model::polygon<BgPoint>;
using BgMulti = bg::model::multi_polygon<BgPolygon>;

namespace {

const int kVertices = 1000;
const double kDistance = 5.0;

// An open wavy line along x, and a wavy ring of radius about 1000.
std::vector<QRNReal2D> line()
{
  std::vector<QRNReal2D> v;
  for (int i = 0; i < kVertices; ++i)
    v.push_back({10.0 * i, 30.0 * std::sin(0.05 * i)});
  return v;
}

std::vector<QRNReal2D> ring()
{
  std::vector<QRNReal2D> v;
  for (int i = 0; i < kVertices; ++i) {
    const double a = 2.0 * M_PI * i / kVertices;
    const double r = 1000.0 + 20.0 * std::sin(37.0 * a);
    v.push_back({r * std::cos(a), r * std::sin(a)});
  }
  return v;
}

std::vector<Point2D> kernelPoints(const std::vector<QRNReal2D>& v)
{
  std::vector<Point2D> points;
  for (const QRNReal2D& p : v)
    points.push_back(Point2D(PointEuclidean2D(p.x, p.y)));
  return points;
}

template <class Geometry>
void append(Geometry& g, const std::vector<QRNReal2D>& v)
{
  for (const QRNReal2D& p : v)
    bg::append(g, BgPoint(p.x, p.y));
}

GEOSCoordSequence* sequence(GEOSContextHandle_t h, const std::vector<QRNReal2D>& v, bool close)
{
  const unsigned n = static_cast<unsigned>(v.size() + (close ? 1 : 0));
  GEOSCoordSequence* s = GEOSCoordSeq_create_r(h, n, 2);
  for (unsigned i = 0; i < n; ++i)
    GEOSCoordSeq_setXY_r(h, s, i, v[i % v.size()].x, v[i % v.size()].y);
  return s;
}

// Boost.Geometry's strategies for 360 points a circle.
template <class Geometry>
BgMulti boostBuffer(const Geometry& g, double d)
{
  BgMulti out;
  bg::buffer(g, out, bg::strategy::buffer::distance_symmetric<double>(d), bg::strategy::buffer::side_straight(),
             bg::strategy::buffer::join_round(360), bg::strategy::buffer::end_round(360),
             bg::strategy::buffer::point_circle(360));
  return out;
}

void BM_KernelPolyLine(benchmark::State& state)
{
  const Curve2D polyline(makePolyLine(kernelPoints(line())));
  for (auto _ : state)
    benchmark::DoNotOptimize(polyline.bufferize(kDistance).getBoundary().size());
}
BENCHMARK(BM_KernelPolyLine)->Unit(benchmark::kMillisecond);

void BM_GeosPolyLine(benchmark::State& state)
{
  GEOSContextHandle_t h = GEOS_init_r();
  GEOSGeometry* g = GEOSGeom_createLineString_r(h, sequence(h, line(), false));
  for (auto _ : state) {
    GEOSGeometry* r = GEOSBuffer_r(h, g, kDistance, 90);
    benchmark::DoNotOptimize(r);
    GEOSGeom_destroy_r(h, r);
  }
  GEOSGeom_destroy_r(h, g);
  GEOS_finish_r(h);
}
BENCHMARK(BM_GeosPolyLine)->Unit(benchmark::kMillisecond);

void BM_BoostPolyLine(benchmark::State& state)
{
  BgLine g;
  append(g, line());
  for (auto _ : state)
    benchmark::DoNotOptimize(boostBuffer(g, kDistance).size());
}
BENCHMARK(BM_BoostPolyLine)->Unit(benchmark::kMillisecond);

// Argument 1 grows the polygon by d, 0 shrinks it.
double signedDistance(const benchmark::State& state)
{
  return state.range(0) == 1 ? kDistance : -kDistance;
}

void BM_KernelPolygon(benchmark::State& state)
{
  const Shape2D polygon(kernelPoints(ring()), true, false);
  const double d = signedDistance(state);
  for (auto _ : state)
    benchmark::DoNotOptimize(polygon.bufferize(d).getBoundary().size());
}
BENCHMARK(BM_KernelPolygon)->Arg(1)->Arg(0)->ArgName("grow")->Unit(benchmark::kMillisecond);

void BM_GeosPolygon(benchmark::State& state)
{
  GEOSContextHandle_t h = GEOS_init_r();
  GEOSGeometry* g = GEOSGeom_createPolygon_r(h, GEOSGeom_createLinearRing_r(h, sequence(h, ring(), true)), nullptr, 0);
  const double d = signedDistance(state);
  for (auto _ : state) {
    GEOSGeometry* r = GEOSBuffer_r(h, g, d, 90);
    benchmark::DoNotOptimize(r);
    GEOSGeom_destroy_r(h, r);
  }
  GEOSGeom_destroy_r(h, g);
  GEOS_finish_r(h);
}
BENCHMARK(BM_GeosPolygon)->Arg(1)->Arg(0)->ArgName("grow")->Unit(benchmark::kMillisecond);

void BM_BoostPolygon(benchmark::State& state)
{
  BgPolygon g;
  append(g.outer(), ring());
  bg::correct(g);
  const double d = signedDistance(state);
  for (auto _ : state)
    benchmark::DoNotOptimize(boostBuffer(g, d).size());
}
BENCHMARK(BM_BoostPolygon)->Arg(1)->Arg(0)->ArgName("grow")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
