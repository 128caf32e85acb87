// QRNBoundaryLoop::contains(u, v, tol) on a 10^4-point star loop over the plane
// patch, beside Boost.Geometry's within plus distance on the same ring.
#include "AnalyticSurfaces.h"

#include <SurfKit/QRNSkinParameters.h>

#include <benchmark/benchmark.h>
#include <boost/geometry.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>

#include <cmath>
#include <random>
#include <vector>

namespace {

namespace bg = boost::geometry;
using BoostPoint = bg::model::d2::point_xy<double>;
using BoostPolygon = bg::model::polygon<BoostPoint, false, false>; // counter-clockwise, open

constexpr int kLoopPoints = 10000;
constexpr double kTol = 1e-3;

std::vector<QRNReal2D> starLoop()
{
  std::mt19937 random(7);
  std::uniform_real_distribution<double> radius(0.3, 0.45);
  std::vector<QRNReal2D> points;
  for (int i = 0; i < kLoopPoints; ++i)
  {
    const double a = 2 * M_PI * i / kLoopPoints, r = radius(random);
    points.emplace_back(0.5 + r * std::cos(a), 0.5 + r * std::sin(a));
  }
  return points;
}

std::vector<QRNReal2D> queries()
{
  std::mt19937 random(11);
  std::uniform_real_distribution<double> unit(0, 1);
  std::vector<QRNReal2D> points(256);
  for (QRNReal2D& p : points)
    p = QRNReal2D(unit(random), unit(random));
  return points;
}

void BM_LoopContainsWithTolerance(benchmark::State& state)
{
  QRNSkinParameters record;
  Paraboloid plane(&record, 0, 0);
  const QRNBoundaryLoop loop({kLoopPoints}, starLoop(), &plane, true);
  const std::vector<QRNReal2D> points = queries();
  std::size_t i = 0;
  for (auto _ : state)
  {
    const QRNReal2D& p = points[i++ % points.size()];
    benchmark::DoNotOptimize(loop.contains(p.x, p.y, kTol));
  }
}
BENCHMARK(BM_LoopContainsWithTolerance);

void BM_BoostWithinAndDistance(benchmark::State& state)
{
  BoostPolygon polygon;
  for (const QRNReal2D& p : starLoop())
    polygon.outer().emplace_back(p.x, p.y);
  const std::vector<QRNReal2D> points = queries();
  std::size_t i = 0;
  for (auto _ : state)
  {
    const QRNReal2D& p = points[i++ % points.size()];
    const BoostPoint q(p.x, p.y);
    const double d = bg::distance(q, polygon.outer());
    const int code = d < kTol ? 2 : (bg::within(q, polygon) ? 1 : 0);
    benchmark::DoNotOptimize(code);
  }
}
BENCHMARK(BM_BoostWithinAndDistance);

} // namespace

BENCHMARK_MAIN();
