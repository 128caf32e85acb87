// Arcs on the ellipsoid: construction (length and box) and the crossing of two
// arcs, beside GeographicLib's inverse problem on the same centres, the unit the
// per-call times are counted in.

#include <ShapeKernel/ArcEllipsoidic2D.h>
#include <ShapeKernel/LineEllipsoidic2D.h>
#include <ShapeKernel/PointEllipsoidic2D.h>

#include <GeographicLib/Geodesic.hpp>

#include <benchmark/benchmark.h>

#include <vector>

using namespace QRN::ShapeKernel;

namespace {

// One centre, a second one, and the azimuth in degrees that leads from the first to the second.
struct ArcBenchCase
{
  PointEllipsoidic2D c1, c2;
  double azimuth;
};

// Centres spread between 70S and 70N, a second centre 40 km off.
const std::vector<ArcBenchCase>& arcBenchCases()
{
  static const std::vector<ArcBenchCase> cases = [] {
    std::vector<ArcBenchCase> v;
    unsigned seed = 977;
    auto next = [&seed] {
      // Wraps as unsigned arithmetic does; the middle 16 bits become a value from 0 to 1. The
      // fixed seed repeats the sequence in every run.
      seed = seed * 1103515245u + 12345u;
      return static_cast<double>((seed >> 8) & 0xFFFF) / 65535.0;
    };
    for (int i = 0; i < 64; ++i) {
      const PointEllipsoidic2D c1(-180.0 + 360.0 * next(), -70.0 + 140.0 * next());
      const double azimuth = 360.0 * next();
      // 40 km suits the radii of 30 km and 25 km used below: it lies between their difference, 5
      // km, and their sum, 55 km, so the circles meet in two points.
      v.push_back({c1, LineEllipsoidic2D(c1, azimuth).pointFromOrigin(40000.0), azimuth});
    }
    return v;
  }();
  return cases;
}

void BM_GeographicLibInverse(benchmark::State& state)
{
  const GeographicLib::Geodesic& g = GeographicLib::Geodesic::WGS84();
  std::size_t i = 0;
  for (auto _ : state) {
    // The modulus follows the size of the table, so the number of cases can change without
    // touching the loops.
    const ArcBenchCase& k = arcBenchCases()[i++ % arcBenchCases().size()];
    double s12 = 0.0, a1 = 0.0, a2 = 0.0;
    // y is the latitude and x the longitude, both in degrees, hence y first for GeographicLib.
    g.Inverse(k.c1.coord().y, k.c1.coord().x, k.c2.coord().y, k.c2.coord().x, s12, a1, a2);
    benchmark::DoNotOptimize(s12);
  }
}
BENCHMARK(BM_GeographicLibInverse);

void BM_ArcConstruction(benchmark::State& state)
{
  std::size_t i = 0;
  for (auto _ : state) {
    const ArcBenchCase& k = arcBenchCases()[i++ % arcBenchCases().size()];
    // The arc is built inside the loop because construction is what is measured; building the line
    // is timed with it.
    const ArcEllipsoidic2D arc(LineEllipsoidic2D(k.c1, k.azimuth), 30000.0, 200.0);
    benchmark::DoNotOptimize(arc.length());
  }
}
BENCHMARK(BM_ArcConstruction);

void BM_ArcIntersectArc(benchmark::State& state)
{
  // Both circles of each pair are built before the loop, which leaves only the crossing in the
  // measured time.
  std::vector<std::pair<ArcEllipsoidic2D, ArcEllipsoidic2D>> arcs;
  for (const ArcBenchCase& k : arcBenchCases())
    arcs.emplace_back(ArcEllipsoidic2D(k.c1, 30000.0, true), ArcEllipsoidic2D(k.c2, 25000.0, false));
  std::size_t i = 0;
  for (auto _ : state) {
    // A reference, so that copying two arcs is not timed.
    const auto& pair = arcs[i++ % arcs.size()];
    benchmark::DoNotOptimize(pair.first.intersectArc(pair.second, false));
  }
}
BENCHMARK(BM_ArcIntersectArc);

}  // namespace

// Supplies main, so this file is linked as a program of its own.
BENCHMARK_MAIN();
