// The buffer zones of a polyline (at d) and of a polygon (at +d and -d), the
// multi-shape buffer of the polygon as a square's hole (at +d and -d, by the
// offset loops), the hall way of the polyline (half-width d) and its one-sided
// offset line, at 1,000 and 10,000 vertices, beside GEOS's GEOSBuffer_r,
// GEOSBufferWithStyle_r and GEOSOffsetCurve_r and Boost.Geometry's buffer on
// the same data.
//
// Round joins and ends at GEOS's default of 8 segments a quarter circle (32 points
// a circle for Boost.Geometry): the kernel keeps its arcs exact but flattens
// those that bend less than 0.1% of the distance and joins nearly straight runs
// within that, so its zone's area is as far from the exact area as GEOS's at 8
// segments on the polyline (0.5 in 100,534), and farther on the polygons, where
// GEOS's own input simplification dominates at any count.

#include <ShapeKernel/Corridors.h>
#include <ShapeKernel/Curve2D.h>
#include <ShapeKernel/Factories.h>
#include <ShapeKernel/GeometricException.h>
#include <ShapeKernel/ComplexShape2D.h>
#include <ShapeKernel/MultiShape2D.h>
#include <ShapeKernel/Point2D.h>
#include <ShapeKernel/PointEuclidean2D.h>
#include <ShapeKernel/Settings.h>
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

const double kDistance = 5.0;
const int kQuadrantSegments = 8;

// Vertex count from the benchmark's first argument.
int vertices(const benchmark::State& state)
{
  return static_cast<int>(state.range(0));
}

// An open wavy line along x, and a wavy ring of radius about the vertex count;
// more vertices make a longer line and a larger ring of the same local shape.
std::vector<QRNReal2D> line(int n)
{
  std::vector<QRNReal2D> v;
  for (int i = 0; i < n; ++i)
    v.push_back({10.0 * i, 30.0 * std::sin(0.05 * i)});
  return v;
}

std::vector<QRNReal2D> ring(int n)
{
  const double scale = n / 1000.0;
  std::vector<QRNReal2D> v;
  for (int i = 0; i < n; ++i) {
    const double a = 2.0 * M_PI * i / n;
    const double r = 1000.0 * scale + 20.0 * std::sin(37.0 * scale * a);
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

// GEOS's context and the line string or polygon of the points, released together.
struct Geos
{
  Geos(const std::vector<QRNReal2D>& v, bool polygon)
    : h(GEOS_init_r()),
      g(polygon ? GEOSGeom_createPolygon_r(h, GEOSGeom_createLinearRing_r(h, sequence(h, v, true)), nullptr, 0)
                : GEOSGeom_createLineString_r(h, sequence(h, v, false)))
  {
  }
  Geos(const Geos&) = delete;
  Geos& operator=(const Geos&) = delete;
  ~Geos()
  {
    GEOSGeom_destroy_r(h, g);
    GEOS_finish_r(h);
  }
  GEOSContextHandle_t h;
  GEOSGeometry* g;

  template <class F>
  void run(benchmark::State& state, const F& f)
  {
    for (auto _ : state) {
      GEOSGeometry* r = f();
      benchmark::DoNotOptimize(r);
      GEOSGeom_destroy_r(h, r);
    }
  }
};

// Boost.Geometry's strategies for 32 points a circle, round or flat ends.
template <class Geometry>
BgMulti boostBuffer(const Geometry& g, double d, bool flatEnds)
{
  BgMulti out;
  const int points = 4 * kQuadrantSegments;
  const bg::strategy::buffer::distance_symmetric<double> distance(d);
  const bg::strategy::buffer::join_round join(points);
  const bg::strategy::buffer::point_circle circle(points);
  const bg::strategy::buffer::side_straight side;
  if (flatEnds)
    bg::buffer(g, out, distance, side, join, bg::strategy::buffer::end_flat(), circle);
  else
    bg::buffer(g, out, distance, side, join, bg::strategy::buffer::end_round(points), circle);
  return out;
}

void sizes(benchmark::internal::Benchmark* b)
{
  b->ArgName("vertices")->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
}

void polygonSizes(benchmark::internal::Benchmark* b)
{
  b->ArgNames({"vertices", "grow"})->Args({1000, 1})->Args({1000, 0})->Args({10000, 1})->Args({10000, 0});
  b->Unit(benchmark::kMillisecond);
}

// The polyline's zone.
void BM_KernelPolyLine(benchmark::State& state)
{
  const Curve2D polyline(makePolyLine(kernelPoints(line(vertices(state)))));
  for (auto _ : state)
    benchmark::DoNotOptimize(polyline.bufferize(kDistance).getBoundary().size());
}
BENCHMARK(BM_KernelPolyLine)->Apply(sizes);

void BM_GeosPolyLine(benchmark::State& state)
{
  Geos geos(line(vertices(state)), false);
  geos.run(state, [&] { return GEOSBuffer_r(geos.h, geos.g, kDistance, kQuadrantSegments); });
}
BENCHMARK(BM_GeosPolyLine)->Apply(sizes);

void BM_BoostPolyLine(benchmark::State& state)
{
  BgLine g;
  append(g, line(vertices(state)));
  for (auto _ : state)
    benchmark::DoNotOptimize(boostBuffer(g, kDistance, false).size());
}
BENCHMARK(BM_BoostPolyLine)->Apply(sizes);

// The polygon grown by d (second argument 1) or shrunk by d (0).
double signedDistance(const benchmark::State& state)
{
  return state.range(1) == 1 ? kDistance : -kDistance;
}

void BM_KernelPolygon(benchmark::State& state)
{
  const Shape2D polygon(kernelPoints(ring(vertices(state))), true, false);
  const double d = signedDistance(state);
  for (auto _ : state)
    benchmark::DoNotOptimize(polygon.bufferize(d).getBoundary().size());
}
BENCHMARK(BM_KernelPolygon)->Apply(polygonSizes);

void BM_GeosPolygon(benchmark::State& state)
{
  Geos geos(ring(vertices(state)), true);
  const double d = signedDistance(state);
  geos.run(state, [&] { return GEOSBuffer_r(geos.h, geos.g, d, kQuadrantSegments); });
}
BENCHMARK(BM_GeosPolygon)->Apply(polygonSizes);

void BM_BoostPolygon(benchmark::State& state)
{
  BgPolygon g;
  append(g.outer(), ring(vertices(state)));
  bg::correct(g);
  const double d = signedDistance(state);
  for (auto _ : state)
    benchmark::DoNotOptimize(boostBuffer(g, d, false).size());
}
BENCHMARK(BM_BoostPolygon)->Apply(polygonSizes);

// The ring as the hole of a square 2.4 times its radius wide, grown by d (second
// argument 1: the hole shrinks) or shrunk by d (0: the hole grows): the offset
// loops nest without crossing.
std::vector<QRNReal2D> square(int n)
{
  const double h = 1.2 * n;
  return {{-h, -h}, {h, -h}, {h, h}, {-h, h}};
}

void BM_KernelHoledPolygon(benchmark::State& state)
{
  const int n = vertices(state);
  const MultiShape2D region(ComplexShape2D(Shape2D(kernelPoints(square(n)), true, false),
                                           {Shape2D(kernelPoints(ring(n)), true, false)}));
  const double d = signedDistance(state);
  const Config::MultiBufferizeAlgorithm before = Config::getMultiBufferizeAlgorithm();
  Config::setMultiBufferizeAlgorithm(Config::MULTI_BUFFER_OFFSET);
  for (auto _ : state)
    benchmark::DoNotOptimize(region.bufferize(d).getComponents().size());
  Config::setMultiBufferizeAlgorithm(before);
}
BENCHMARK(BM_KernelHoledPolygon)->Apply(polygonSizes);

void BM_GeosHoledPolygon(benchmark::State& state)
{
  const int n = vertices(state);
  Geos geos(square(n), true);
  GEOSGeometry* hole = GEOSGeom_createLinearRing_r(geos.h, sequence(geos.h, ring(n), true));
  GEOSGeometry* shell = GEOSGeom_clone_r(geos.h, GEOSGetExteriorRing_r(geos.h, geos.g));
  GEOSGeom_destroy_r(geos.h, geos.g);
  geos.g = GEOSGeom_createPolygon_r(geos.h, shell, &hole, 1);
  const double d = signedDistance(state);
  geos.run(state, [&] { return GEOSBuffer_r(geos.h, geos.g, d, kQuadrantSegments); });
}
BENCHMARK(BM_GeosHoledPolygon)->Apply(polygonSizes);

// The hall way of the polyline: flat ends, round joins.
void BM_KernelHallWay(benchmark::State& state)
{
  const std::vector<Curve2D> chain = {Curve2D(makePolyLine(kernelPoints(line(vertices(state)))))};
  for (auto _ : state) {
    try {
      benchmark::DoNotOptimize(makeHallWay(chain, kDistance).getComponents().size());
    } catch (const QRN::EXCEPTION::GeometricException& e) {
      // The union of the bands may fail in the Booleans.
      state.SkipWithError(e.what());
      break;
    }
  }
}
BENCHMARK(BM_KernelHallWay)->Apply(sizes);

void BM_GeosHallWay(benchmark::State& state)
{
  Geos geos(line(vertices(state)), false);
  geos.run(state, [&] {
    return GEOSBufferWithStyle_r(geos.h, geos.g, kDistance, kQuadrantSegments, GEOSBUF_CAP_FLAT, GEOSBUF_JOIN_ROUND,
                                 5.0);
  });
}
BENCHMARK(BM_GeosHallWay)->Apply(sizes);

void BM_BoostHallWay(benchmark::State& state)
{
  BgLine g;
  append(g, line(vertices(state)));
  for (auto _ : state)
    benchmark::DoNotOptimize(boostBuffer(g, kDistance, true).size());
}
BENCHMARK(BM_BoostHallWay)->Apply(sizes);

// The offset line at d to the right (GEOS's positive side is the left).
// Boost.Geometry has no offset line.
void BM_KernelOffsetLine(benchmark::State& state)
{
  const std::vector<Curve2D> chain = {Curve2D(makePolyLine(kernelPoints(line(vertices(state)))))};
  for (auto _ : state)
    benchmark::DoNotOptimize(bufferizeCurves(chain, kDistance).size());
}
BENCHMARK(BM_KernelOffsetLine)->Apply(sizes);

void BM_GeosOffsetLine(benchmark::State& state)
{
  Geos geos(line(vertices(state)), false);
  geos.run(state,
           [&] { return GEOSOffsetCurve_r(geos.h, geos.g, -kDistance, kQuadrantSegments, GEOSBUF_JOIN_ROUND, 5.0); });
}
BENCHMARK(BM_GeosOffsetLine)->Apply(sizes);

}  // namespace

BENCHMARK_MAIN();
