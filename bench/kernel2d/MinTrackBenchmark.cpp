// The minimal track manager on a 200-vertex comb corridor: one Init and 10^4
// distance queries, beside the tests' visibility-graph reference (Boost.Geometry
// and Boost.Graph's Dijkstra) on the same points.
#include <ShapeKernel/MinTrackManager.h>
#include <ShapeKernel/PointEuclidean2D.h>

#include "../../geometry/kernel2d/tests/tracks/ShortestPathReference.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>

namespace {

using namespace QRN::ShapeKernel;
using XY = std::vector<std::pair<double, double>>;

// The track on the top of the left arm; teeth of width 2 rise from a bottom strip.
XY comb(int teeth)
{
  // Each tooth takes 2 of width and the gap on its left 1, and the left arm takes the last 2. With
  // 49 teeth w is 149, and the ring has 3 + 4 * 49 + 1 = 200 vertices.
  const double w = 3.0 * teeth + 2.0;
  XY ring{{0, 12}, {0, 0}, {w, 0}};
  double x = w;
  // The teeth are laid from right to left to keep the ring counterclockwise. With 49 teeth the
  // last one starts at x = 5 and its gap ends at (2, 2), the foot of the left arm's inner side.
  for (int k = 0; k < teeth; ++k)
  {
    ring.emplace_back(x, 10);
    ring.emplace_back(x - 2, 10);
    ring.emplace_back(x - 2, 2);
    ring.emplace_back(x - 3, 2);
    x -= 3;
  }
  ring.back() = {2, 2};
  ring.emplace_back(2, 12);
  return ring;
}

// Draws points in the bounding box and keeps those inside the ring until there are enough. It
// relies on comb's layout: ring[2] holds the right edge, and 12 is the greatest height.
XY interior(const XY& ring, int count)
{
  trackref::BPolygon poly;
  for (const auto& p : ring)
    poly.outer().emplace_back(p.first, p.second);
  poly.outer().push_back(poly.outer().front());
  trackref::bg::correct(poly);
  std::mt19937 rng(17);
  std::uniform_real_distribution<double> ux(0.0, ring[2].first), uy(0.0, 12.0);
  XY out;
  while (static_cast<int>(out.size()) < count)
  {
    const trackref::BPoint p(ux(rng), uy(rng));
    if (trackref::bg::within(p, poly))
      out.emplace_back(p.x(), p.y());
  }
  return out;
}

const XY& corridor()
{
  static const XY ring = comb(49);  // 200 vertices
  return ring;
}

const XY& queries()
{
  static const XY pts = interior(corridor(), 10000);
  return pts;
}

void BM_MinTrackInitAndQueries(benchmark::State& state)
{
  std::vector<Point2D> ring;
  for (const auto& p : corridor())
    ring.emplace_back(PointEuclidean2D(p.first, p.second));
  for (auto _ : state)
  {
    // The manager that Init returns is owned here and freed at the end of the pass, so its
    // destruction is timed too.
    std::unique_ptr<MinTrackManager> m(MinTrackManager::Init(ring, 1, true));
    double sum = 0.0;
    for (const auto& q : queries())
      sum += m->ComputeMinDist(QRNReal2D(q.first, q.second), false);
    benchmark::DoNotOptimize(sum);
  }
  state.counters["vertices"] = static_cast<double>(corridor().size());
}

void BM_ReferenceVisibilityGraph(benchmark::State& state)
{
  // The ring's first and last vertices, (0, 12) and (2, 12), bound its closing edge, which is the
  // track.
  const XY track{corridor().front(), corridor().back()};
  for (auto _ : state)
  {
    // Built inside the loop, as the manager is above, so both times include the preparation as
    // well as the queries.
    const trackref::Reference ref(corridor(), track);
    double sum = 0.0;
    for (const auto& q : queries())
      sum += ref.distance(q.first, q.second);
    benchmark::DoNotOptimize(sum);
  }
}

BENCHMARK(BM_MinTrackInitAndQueries)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ReferenceVisibilityGraph)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
