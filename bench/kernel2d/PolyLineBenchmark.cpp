// Planar polylines of 100,000 vertices, beside GEOS's C API on the same data in
// the same run:
//   PolyLineBuild                         - construction and the first query (the
//     index is built lazily);
//   PolyLineNearest / GeosDistance        - nearest point of a random point;
//   PolyLineParameterAt / GeosProject     - length position of a random point;
//   PolyLineIntersect / GeosIntersection  - crossings with a 100-vertex polyline.
// Each iteration takes the next of 256 prepared query points (or short lines).

#include <ShapeKernel/PointEuclidean2D.h>
#include <ShapeKernel/PolyLineEuclidean2D.h>

#include <benchmark/benchmark.h>
#include <geos_c.h>

#include <cmath>
#include <random>
#include <vector>

using namespace QRN::ShapeKernel;

namespace {

const int kVertices = 100000;
const int kQueries = 256;

// A road-like line: forward steps with jitter, meandering about y = 0.
std::vector<PointEuclidean2D> walk(unsigned seed, int n, double step)
{
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> d(-step, step);
  std::vector<PointEuclidean2D> v;
  double x = 0.0;
  for (int i = 0; i < n; ++i) {
    // Steps lie between 0.2 and 1.2 times the given step, so x strictly grows and the line never
    // crosses itself. With step 1 the mean is 0.7.
    x += step * 0.2 + std::fabs(d(random));
    v.emplace_back(x, 20.0 * std::sin(x / 50.0) + d(random));
  }
  return v;
}

const std::vector<PointEuclidean2D>& longVertices()
{
  static const std::vector<PointEuclidean2D> v = walk(7, kVertices, 1.0);
  return v;
}

const std::vector<PointEuclidean2D>& queryPoints()
{
  static const std::vector<PointEuclidean2D> q = [] {
    std::mt19937 random(8);
    // The factor 0.7 is the mean step of the long line, so the queries spread over its expected
    // length, 100,000 * 0.7 = 70,000, without reading its last vertex.
    std::uniform_real_distribution<double> x(0.0, kVertices * 0.7), y(-30.0, 30.0);
    std::vector<PointEuclidean2D> v;
    for (int i = 0; i < kQueries; ++i)
      v.emplace_back(x(random), y(random));
    return v;
  }();
  return q;
}

// Short polylines across the long one.
const std::vector<std::vector<PointEuclidean2D>>& crossingLines()
{
  // Each line is a walk of 100 vertices, about 70 long, turned upright and moved to the x of the
  // query point with the same index.
  static const std::vector<std::vector<PointEuclidean2D>> lines = [] {
    std::vector<std::vector<PointEuclidean2D>> v;
    for (int i = 0; i < kQueries; ++i) {
      // The seeds run from 100 to 355, apart from the 7 and 8 used above, so each short line has
      // its own shape.
      std::vector<PointEuclidean2D> line = walk(100 + i, 100, 1.0);
      const double dx = queryPoints()[static_cast<std::size_t>(i)].x();
      // Swapping x and y turns the forward walk into an upward one. It starts between y = -39.8
      // and -38.8, below the long line, whose y stays within 21 of zero, and ends near 30 on
      // average, above it; that is what produces the crossings.
      for (PointEuclidean2D& p : line)
        p = PointEuclidean2D(p.y() + dx, p.x() - 40.0);
      v.push_back(line);
    }
    return v;
  }();
  return lines;
}

// The returned geometry belongs to the caller, who must destroy it with the same context. The
// coordinate sequence passes to the line string and must not be freed separately.
GEOSGeometry* geosLine(GEOSContextHandle_t h, const std::vector<PointEuclidean2D>& points)
{
  GEOSCoordSequence* s = GEOSCoordSeq_create_r(h, static_cast<unsigned>(points.size()), 2);
  for (std::size_t i = 0; i < points.size(); ++i)
    GEOSCoordSeq_setXY_r(h, s, static_cast<unsigned>(i), points[i].x(), points[i].y());
  return GEOSGeom_createLineString_r(h, s);
}

void PolyLineBuild(benchmark::State& state)
{
  for (auto _ : state) {
    // A new line in every pass, because a line that has answered a query already holds its index
    // and would no longer show the cost of building it.
    const PolyLineEuclidean2D line(longVertices());
    double t = 0.0;
    benchmark::DoNotOptimize(line.nearestPoint(queryPoints()[0], t));
  }
}

void PolyLineNearest(benchmark::State& state)
{
  const PolyLineEuclidean2D line(longVertices());
  std::size_t i = 0;
  for (auto _ : state) {
    // nearestPoint also writes to t, which is not used here; only the returned point is kept from
    // being optimised away.
    double t = 0.0;
    benchmark::DoNotOptimize(line.nearestPoint(queryPoints()[i++ % kQueries], t));
  }
  state.SetItemsProcessed(state.iterations());
}

void PolyLineParameterAt(benchmark::State& state)
{
  const PolyLineEuclidean2D line(longVertices());
  std::size_t i = 0;
  for (auto _ : state)
    benchmark::DoNotOptimize(line.parameterAt(queryPoints()[i++ % kQueries]));
  state.SetItemsProcessed(state.iterations());
}

void PolyLineIntersect(benchmark::State& state)
{
  const PolyLineEuclidean2D line(longVertices());
  // The short lines are constructed before the loop, so that the time covers the intersection and
  // not the copying of their vertices.
  std::vector<PolyLineEuclidean2D> others;
  for (const auto& points : crossingLines())
    others.emplace_back(points);
  std::size_t i = 0;
  std::size_t found = 0;
  for (auto _ : state)
    found += line.intersectPolyLine(others[i++ % kQueries], false).size();
  // The sum is divided by the iterations to give the mean number of crossings per query, which
  // does not depend on how long the run lasts: 3,000 crossings found in 1,000 iterations are
  // reported as 3.
  state.counters["crossings"] = static_cast<double>(found) / static_cast<double>(state.iterations());
  state.SetItemsProcessed(state.iterations());
}

// kind: 0 distance, 1 project, 2 intersection.
void geosRun(benchmark::State& state, int kind)
{
  // All three GEOS benchmarks share this set-up and clean-up, and kind decides both the geometries
  // prepared and the call timed, so the two choices must agree.
  GEOSContextHandle_t h = GEOS_init_r();
  GEOSGeometry* line = geosLine(h, longVertices());
  std::vector<GEOSGeometry*> queries;
  for (int i = 0; i < kQueries; ++i) {
    // Only the intersection needs lines as its second operand; distance and projection take the
    // points that the kernel's queries use.
    if (kind == 2) {
      queries.push_back(geosLine(h, crossingLines()[static_cast<std::size_t>(i)]));
    } else {
      const PointEuclidean2D& p = queryPoints()[static_cast<std::size_t>(i)];
      queries.push_back(GEOSGeom_createPointFromXY_r(h, p.x(), p.y()));
    }
  }
  std::size_t i = 0;
  for (auto _ : state) {
    GEOSGeometry* q = queries[i++ % kQueries];
    if (kind == 0) {
      double d = 0.0;
      // The distance comes back through the pointer, while the return value is only a status, so d
      // is what has to be kept alive.
      GEOSDistance_r(h, line, q, &d);
      benchmark::DoNotOptimize(d);
    } else if (kind == 1) {
      benchmark::DoNotOptimize(GEOSProject_r(h, line, q));
    } else {
      // Every intersection allocates a new geometry owned by the caller. It is destroyed within
      // the pass, as memory would otherwise grow with the iterations, and so its release is part
      // of the time.
      GEOSGeometry* x = GEOSIntersection_r(h, line, q);
      GEOSGeom_destroy_r(h, x);
    }
  }
  state.SetItemsProcessed(state.iterations());
  // Queries and line go before the context they were made with.
  for (GEOSGeometry* q : queries)
    GEOSGeom_destroy_r(h, q);
  GEOSGeom_destroy_r(h, line);
  GEOS_finish_r(h);
}

// The registration macro takes a function of the state alone, so each kind gets a wrapper, which
// also gives the benchmark its reported name.
void GeosDistance(benchmark::State& state) { geosRun(state, 0); }
void GeosProject(benchmark::State& state) { geosRun(state, 1); }
void GeosIntersection(benchmark::State& state) { geosRun(state, 2); }

}  // namespace

BENCHMARK(PolyLineBuild)->Unit(benchmark::kMillisecond);
BENCHMARK(PolyLineNearest)->Unit(benchmark::kMicrosecond);
BENCHMARK(GeosDistance)->Unit(benchmark::kMicrosecond);
BENCHMARK(PolyLineParameterAt)->Unit(benchmark::kMicrosecond);
BENCHMARK(GeosProject)->Unit(benchmark::kMicrosecond);
BENCHMARK(PolyLineIntersect)->Unit(benchmark::kMicrosecond);
BENCHMARK(GeosIntersection)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
