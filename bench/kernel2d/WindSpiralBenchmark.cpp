// The planar wind spiral: building a quarter turn (its cached polyline included)
// and crossing 1,000 segments, beside GEOS's GEOSIntersection_r of the same
// segments with the spiral's cached polyline (the polyline's crossings only,
// where the spiral refines each on the true curve).

#include <ShapeKernel/LineEuclidean2D.h>
#include <ShapeKernel/PointEuclidean2D.h>
#include <ShapeKernel/SegmentEuclidean2D.h>
#include <ShapeKernel/WindSpiralEuclidean2D.h>

#include <benchmark/benchmark.h>
#include <geos_c.h>

#include <cmath>
#include <random>
#include <vector>

using namespace QRN::ShapeKernel;

namespace {

constexpr int kSegments = 1000;
const PointEuclidean2D kCentre(0.0, 0.0);

WindSpiralEuclidean2D quarterTurn()
{
  return WindSpiralEuclidean2D(kCentre, PointEuclidean2D(0.0, 100.0), LineEuclidean2D(kCentre, 180.0), 10.0, true);
}

// Chords across the turn's annulus, most of them crossing the spiral once.
std::vector<SegmentEuclidean2D> segments()
{
  std::mt19937 rng(78);
  std::uniform_real_distribution<double> angle(0.0, 1.6);
  std::uniform_real_distribution<double> inner(40.0, 90.0);
  std::uniform_real_distribution<double> outer(130.0, 180.0);
  std::vector<SegmentEuclidean2D> out;
  for (int i = 0; i < kSegments; ++i) {
    const double a = angle(rng);
    const double b = a + 0.1 * (angle(rng) - 0.8);
    const double r0 = inner(rng);
    const double r1 = outer(rng);
    out.emplace_back(PointEuclidean2D(r0 * std::sin(a), r0 * std::cos(a)), PointEuclidean2D(r1 * std::sin(b), r1 * std::cos(b)));
  }
  return out;
}

void BM_QuarterTurnConstruction(benchmark::State& state)
{
  for (auto _ : state)
    benchmark::DoNotOptimize(quarterTurn());
}
BENCHMARK(BM_QuarterTurnConstruction);

// Baseline of the construction: GEOS building a line string of the same vertices.
void BM_GeosLineStringOfTheVertices(benchmark::State& state)
{
  const std::vector<PointEuclidean2D> vertices = quarterTurn().getApproximation().getPoints();
  GEOSContextHandle_t h = GEOS_init_r();
  for (auto _ : state) {
    GEOSCoordSequence* seq = GEOSCoordSeq_create_r(h, static_cast<unsigned>(vertices.size()), 2);
    for (std::size_t i = 0; i < vertices.size(); ++i)
      GEOSCoordSeq_setXY_r(h, seq, static_cast<unsigned>(i), vertices[i].x(), vertices[i].y());
    GEOSGeometry* line = GEOSGeom_createLineString_r(h, seq);
    double length = 0.0;
    GEOSLength_r(h, line, &length);
    benchmark::DoNotOptimize(length);
    GEOSGeom_destroy_r(h, line);
  }
  GEOS_finish_r(h);
}
BENCHMARK(BM_GeosLineStringOfTheVertices);

void BM_SpiralIntersectSegments(benchmark::State& state)
{
  const WindSpiralEuclidean2D spiral = quarterTurn();
  const std::vector<SegmentEuclidean2D> segs = segments();
  std::size_t found = 0;
  for (auto _ : state) {
    found = 0;
    for (const SegmentEuclidean2D& s : segs)
      found += spiral.intersectSegment(s, false).size();
    benchmark::DoNotOptimize(found);
  }
  state.counters["crossings"] = static_cast<double>(found);
}
BENCHMARK(BM_SpiralIntersectSegments)->Unit(benchmark::kMillisecond);

// Baseline: GEOS on the cached polyline and the same segments.
void BM_GeosIntersectionOnCachedPolyline(benchmark::State& state)
{
  const WindSpiralEuclidean2D spiral = quarterTurn();
  const std::vector<PointEuclidean2D> vertices = spiral.getApproximation().getPoints();
  GEOSContextHandle_t h = GEOS_init_r();
  GEOSCoordSequence* seq = GEOSCoordSeq_create_r(h, static_cast<unsigned>(vertices.size()), 2);
  for (std::size_t i = 0; i < vertices.size(); ++i)
    GEOSCoordSeq_setXY_r(h, seq, static_cast<unsigned>(i), vertices[i].x(), vertices[i].y());
  GEOSGeometry* line = GEOSGeom_createLineString_r(h, seq);
  std::vector<GEOSGeometry*> queries;
  for (const SegmentEuclidean2D& s : segments()) {
    GEOSCoordSequence* q = GEOSCoordSeq_create_r(h, 2, 2);
    GEOSCoordSeq_setXY_r(h, q, 0, s.startPoint().x(), s.startPoint().y());
    GEOSCoordSeq_setXY_r(h, q, 1, s.endPoint().x(), s.endPoint().y());
    queries.push_back(GEOSGeom_createLineString_r(h, q));
  }
  int found = 0;
  for (auto _ : state) {
    found = 0;
    for (GEOSGeometry* q : queries) {
      GEOSGeometry* x = GEOSIntersection_r(h, line, q);
      found += GEOSGetNumGeometries_r(h, x) > 0 && !GEOSisEmpty_r(h, x) ? GEOSGetNumGeometries_r(h, x) : 0;
      GEOSGeom_destroy_r(h, x);
    }
    benchmark::DoNotOptimize(found);
  }
  state.counters["crossings"] = found;
  for (GEOSGeometry* q : queries)
    GEOSGeom_destroy_r(h, q);
  GEOSGeom_destroy_r(h, line);
  GEOS_finish_r(h);
}
BENCHMARK(BM_GeosIntersectionOnCachedPolyline)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
