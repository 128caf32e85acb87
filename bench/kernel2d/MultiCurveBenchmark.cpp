// A path of 10,000 planar segments, located by MultiCurve2D::parameterAt (its
// nearest member search through the box index), beside GEOS's GEOSProject_r on
// the line string of the same vertices in the same run. Each iteration takes the
// next of 256 prepared query points near the path.

#include <ShapeKernel/Curve2D.h>
#include <ShapeKernel/GeometricException.h>
#include <ShapeKernel/MultiCurve2D.h>
#include <ShapeKernel/Point2D.h>
#include <ShapeKernel/PointEuclidean2D.h>
#include <ShapeKernel/SegmentEuclidean2D.h>

#include <benchmark/benchmark.h>
#include <geos_c.h>

#include <cmath>
#include <random>
#include <vector>

using namespace QRN::ShapeKernel;

namespace {

const int kMembers = 10000;
const int kQueries = 256;

// A road-like line: forward steps with jitter, meandering about y = 0.
const std::vector<PointEuclidean2D>& pathVertices()
{
  // Made once and shared by the kernel's path, the GEOS line and the range of the queries, so all
  // of them see the same vertices.
  static const std::vector<PointEuclidean2D> v = [] {
    std::mt19937 random(7);
    std::uniform_real_distribution<double> d(-1.0, 1.0);
    std::vector<PointEuclidean2D> points;
    double x = 0.0;
    // The bound is inclusive because 10,000 segments need 10,001 vertices.
    for (int i = 0; i <= kMembers; ++i) {
      // Each step is between 0.2 and 1.2, so x strictly grows: no segment has zero length and the
      // path cannot cross itself. The mean step of 0.7 makes the path about 7,000 long.
      x += 0.2 + std::fabs(d(random));
      points.emplace_back(x, 20.0 * std::sin(x / 50.0) + d(random));
    }
    return points;
  }();
  return v;
}

const std::vector<PointEuclidean2D>& queryPoints()
{
  static const std::vector<PointEuclidean2D> q = [] {
    std::mt19937 random(8);
    // The queries cover the whole length of the path. Its y stays within 21 of zero, so the range
    // of 30 puts points on either side of it.
    std::uniform_real_distribution<double> x(0.0, pathVertices().back().x()), y(-30.0, 30.0);
    std::vector<PointEuclidean2D> v;
    for (int i = 0; i < kQueries; ++i)
      v.emplace_back(x(random), y(random));
    return v;
  }();
  return q;
}

MultiCurve2D segmentPath()
{
  const std::vector<PointEuclidean2D>& v = pathVertices();
  std::vector<Curve2D> members;
  for (std::size_t i = 0; i + 1 < v.size(); ++i)
    members.emplace_back(SegmentEuclidean2D(v[i], v[i + 1]));
  return MultiCurve2D(members);
}

void MultiCurveParameterAt(benchmark::State& state)
{
  const MultiCurve2D path = segmentPath();
  std::vector<Point2D> queries;
  for (const PointEuclidean2D& p : queryPoints())
    queries.emplace_back(p);
  // One query before the loop, so that the box index is already built when timing starts;
  // MultiCurveBuild measures that cost by itself.
  path.parameterAt(queries[0]);
  std::size_t i = 0;
  std::size_t ambiguous = 0;
  for (auto _ : state) {
    try {
      benchmark::DoNotOptimize(path.parameterAt(queries[i++ % kQueries]));
    } catch (const QRN::EXCEPTION::MultiCurveNearestPointException&) {
      // A query that fails for want of a single nearest point is counted and the run goes on. Its
      // time, with the throw and catch, remains in the measurement.
      ++ambiguous;
    }
  }
  // This is a total over the run and not a rate: the queries repeat after 256 iterations, so one
  // such point is counted again in every round.
  state.counters["ambiguous"] = static_cast<double>(ambiguous);
  state.SetItemsProcessed(state.iterations());
}

void GeosProject(benchmark::State& state)
{
  GEOSContextHandle_t h = GEOS_init_r();
  const std::vector<PointEuclidean2D>& v = pathVertices();
  GEOSCoordSequence* s = GEOSCoordSeq_create_r(h, static_cast<unsigned>(v.size()), 2);
  for (std::size_t i = 0; i < v.size(); ++i)
    GEOSCoordSeq_setXY_r(h, s, static_cast<unsigned>(i), v[i].x(), v[i].y());
  // The line string takes over the coordinate sequence, so only the line is destroyed later;
  // freeing s as well would release it twice.
  GEOSGeometry* line = GEOSGeom_createLineString_r(h, s);
  std::vector<GEOSGeometry*> queries;
  for (const PointEuclidean2D& p : queryPoints())
    queries.push_back(GEOSGeom_createPointFromXY_r(h, p.x(), p.y()));
  std::size_t i = 0;
  for (auto _ : state)
    benchmark::DoNotOptimize(GEOSProject_r(h, line, queries[i++ % kQueries]));
  state.SetItemsProcessed(state.iterations());
  // The geometries must be destroyed while their context still exists, so GEOS_finish_r comes
  // last.
  for (GEOSGeometry* q : queries)
    GEOSGeom_destroy_r(h, q);
  GEOSGeom_destroy_r(h, line);
  GEOS_finish_r(h);
}

// The path's construction with its box index: what a first query pays.
void MultiCurveBuild(benchmark::State& state)
{
  for (auto _ : state)
    benchmark::DoNotOptimize(segmentPath().length());
}

}  // namespace

BENCHMARK(MultiCurveBuild)->Unit(benchmark::kMillisecond);
BENCHMARK(MultiCurveParameterAt)->Unit(benchmark::kMicrosecond);
BENCHMARK(GeosProject)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
