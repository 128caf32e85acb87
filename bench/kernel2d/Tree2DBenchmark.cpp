// Tree2D over 100,000 boxes, planar and ellipsoidal:
//   Build*          - the lazy build (first query after construction or clear);
//   Nearest*        - nearest-candidate search of a random point on a built tree;
//   LinearNearest*  - the baseline: every box measured, the nearest kept.
// items_per_second is queries (or builds) per second.

#include <ShapeKernel/BoxEllipsoidic2D.h>
#include <ShapeKernel/BoxEuclidean2D.h>
#include <ShapeKernel/Tree2D.h>

#include <benchmark/benchmark.h>

#include <limits>
#include <random>
#include <vector>

using namespace QRN::ShapeKernel;

namespace {

// Number of boxes in both sets; the linear baselines also use it as their loop bound, so it must
// match the size of the vectors.
const int kBoxes = 100000;

// The tree and the linear baseline read this one set, so both search the same boxes.
const std::vector<BoxEuclidean2D>& planarBoxes()
{
  static const std::vector<BoxEuclidean2D> boxes = [] {
    std::mt19937 random(1);
    // The boxes are sparse: with sides of 25 on average they cover about 0.6 % of the square, so a
    // random point usually lies outside all of them.
    std::uniform_real_distribution<double> pos(0.0, 100000.0), ext(0.0, 50.0);
    std::vector<BoxEuclidean2D> b;
    for (int i = 0; i < kBoxes; ++i) {
      const double x = pos(random), y = pos(random);
      b.push_back(BoxEuclidean2D(QRNReal2D(x, y), QRNReal2D(x + ext(random), y + ext(random))));
    }
    return b;
  }();
  return boxes;
}

const std::vector<BoxEllipsoidic2D>& ellipsoidicBoxes()
{
  static const std::vector<BoxEllipsoidic2D> boxes = [] {
    std::mt19937 random(2);
    // Latitude stops at 80 degrees, which keeps the boxes away from the poles, while longitude
    // covers the full circle.
    std::uniform_real_distribution<double> lon(-180.0, 180.0), lat(-80.0, 80.0), half(0.0, 0.05);
    std::vector<BoxEllipsoidic2D> b;
    for (int i = 0; i < kBoxes; ++i) {
      BoxEllipsoidic2D box;
      box.setParameters(QRNReal2D(lon(random), lat(random)), QRNReal2D(half(random), half(random)));
      b.push_back(box);
    }
    return b;
  }();
  return boxes;
}

void BuildPlanar(benchmark::State& state)
{
  Tree2D<BoxEuclidean2D, PointEuclidean2D> tree(planarBoxes());
  for (auto _ : state) {
    // clear() drops the built tree, so the search that follows has to build it again. Without it
    // the first iteration alone would build and the rest would time a plain search. One search is
    // included in each measured build.
    tree.clear();
    benchmark::DoNotOptimize(tree.search(PointEuclidean2D(0.0, 0.0)));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BuildPlanar)->Unit(benchmark::kMillisecond);

void BuildEllipsoidic(benchmark::State& state)
{
  Tree2D<BoxEllipsoidic2D, PointEllipsoidic2D> tree(ellipsoidicBoxes());
  for (auto _ : state) {
    tree.clear();
    benchmark::DoNotOptimize(tree.search(PointEllipsoidic2D(0.0, 0.0)));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BuildEllipsoidic)->Unit(benchmark::kMillisecond);

void NearestPlanar(benchmark::State& state)
{
  Tree2D<BoxEuclidean2D, PointEuclidean2D> tree(planarBoxes());
  // Triggers the lazy build before the loop, so that the first timed query does not carry it.
  tree.search(PointEuclidean2D(0.0, 0.0));
  // LinearNearestPlanar uses the same seed and range, so both go through the same sequence of
  // query points. Drawing the point is timed in both.
  std::mt19937 random(3);
  std::uniform_real_distribution<double> pos(0.0, 100000.0);
  for (auto _ : state)
    benchmark::DoNotOptimize(tree.nearestSearch(PointEuclidean2D(pos(random), pos(random)), true));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(NearestPlanar);

void LinearNearestPlanar(benchmark::State& state)
{
  const std::vector<BoxEuclidean2D>& boxes = planarBoxes();
  std::mt19937 random(3);
  std::uniform_real_distribution<double> pos(0.0, 100000.0);
  for (auto _ : state) {
    const PointEuclidean2D p(pos(random), pos(random));
    // Starting from the largest double lets the first measured box replace it. The strict
    // comparison below keeps the lower index when two boxes are equally near.
    double best = std::numeric_limits<double>::max();
    int index = -1;
    for (int i = 0; i < kBoxes; ++i) {
      const double d = boxes[i].approximatedDistance(p);
      if (d < best) {
        best = d;
        index = i;
      }
    }
    benchmark::DoNotOptimize(index);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(LinearNearestPlanar);

void NearestEllipsoidic(benchmark::State& state)
{
  Tree2D<BoxEllipsoidic2D, PointEllipsoidic2D> tree(ellipsoidicBoxes());
  // Builds the tree ahead of the timing, as in NearestPlanar.
  tree.search(PointEllipsoidic2D(0.0, 0.0));
  std::mt19937 random(4);
  std::uniform_real_distribution<double> lon(-180.0, 180.0), lat(-80.0, 80.0);
  for (auto _ : state)
    benchmark::DoNotOptimize(tree.nearestSearch(PointEllipsoidic2D(lon(random), lat(random)), false));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(NearestEllipsoidic);

// The baseline measures every box with the same haversine-free planar test on
// (longitude, latitude): cheaper per box than the tree's spherical bounds.
void LinearNearestEllipsoidic(benchmark::State& state)
{
  const std::vector<BoxEllipsoidic2D>& boxes = ellipsoidicBoxes();
  // Same seed and ranges as NearestEllipsoidic, hence the same query points in the same order.
  std::mt19937 random(4);
  std::uniform_real_distribution<double> lon(-180.0, 180.0), lat(-80.0, 80.0);
  for (auto _ : state) {
    const QRNReal2D p(lon(random), lat(random));
    double best = std::numeric_limits<double>::max();
    int index = -1;
    for (int i = 0; i < kBoxes; ++i) {
      const QRNReal2D& c = boxes[i].m_center;
      // The squared distance is enough for finding the smallest, since a square root would not
      // change the order. A difference of 3 in x and 4 in y gives 25.
      const double d = (c.x - p.x) * (c.x - p.x) + (c.y - p.y) * (c.y - p.y);
      if (d < best) {
        best = d;
        index = i;
      }
    }
    benchmark::DoNotOptimize(index);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(LinearNearestEllipsoidic);

}  // namespace

BENCHMARK_MAIN();
