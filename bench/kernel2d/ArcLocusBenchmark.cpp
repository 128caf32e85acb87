// Arc loci in both metrics: the crossing with a segment and the projection of a
// point, beside GeographicLib's inverse problem on the same centres, the unit the
// per-call times are counted in.

#include <ShapeKernel/ArcLocusEllipsoidic2D.h>
#include <ShapeKernel/ArcLocusEuclidean2D.h>
#include <ShapeKernel/LineEllipsoidic2D.h>
#include <ShapeKernel/LineEuclidean2D.h>
#include <ShapeKernel/PointEllipsoidic2D.h>
#include <ShapeKernel/PointEuclidean2D.h>
#include <ShapeKernel/SegmentEllipsoidic2D.h>
#include <ShapeKernel/SegmentEuclidean2D.h>

#include <GeographicLib/Geodesic.hpp>

#include <benchmark/benchmark.h>

#include <vector>

using namespace QRN::ShapeKernel;

namespace {

struct LocusBenchCase
{
  // a and b are the ends of the segment and off is the point to project. a equals the centre, so
  // each segment starts inside the locus.
  PointEllipsoidic2D centre, a, b, off;
  double azimuth;
};

// Centres spread between 70S and 70N; a segment through the locus's band and a
// point beside it, 40 km out in random directions.
const std::vector<LocusBenchCase>& locusBenchCases()
{
  static const std::vector<LocusBenchCase> cases = [] {
    std::vector<LocusBenchCase> v;
    unsigned seed = 631;
    auto next = [&seed] {
      seed = seed * 1103515245u + 12345u;
      return static_cast<double>((seed >> 8) & 0xFFFF) / 65535.0;
    };
    for (int i = 0; i < 64; ++i) {
      const PointEllipsoidic2D c(-180.0 + 360.0 * next(), -70.0 + 140.0 * next());
      const double azimuth = 360.0 * next();
      // Directions run from 60 to 120 degrees beyond the locus's azimuth, and the sum is passed on
      // unreduced: 350 + 60 + 30 gives 440.
      const LineEllipsoidic2D out(c, azimuth + 60.0 + 60.0 * next());
      // The 60 km end lies beyond the locus, whose 30 km radius and offsets of at most 3 km keep
      // it between 27 and 33 km from the centre. The point to project, 40 km out, is therefore at
      // least about 7 km away from it.
      v.push_back({c, c, out.pointFromOrigin(60000.0), LineEllipsoidic2D(c, azimuth + 90.0).pointFromOrigin(40000.0),
                   azimuth});
    }
    return v;
  }();
  return cases;
}

// Shifts a point so that the origin becomes (0, 0), where the planar loci are centred, and turns
// degrees into metres.
PointEuclidean2D planarOf(const PointEllipsoidic2D& p, const PointEllipsoidic2D& origin)
{
  // Metres east and north of the origin, near enough for a planar stand-in.
  const double m = 111195.0;
  // A point 0.1 degrees north of the origin gets y = 11,119.5 m. x comes from the longitudes and y
  // from the latitudes.
  return PointEuclidean2D((p.coord().x - origin.coord().x) * m, (p.coord().y - origin.coord().y) * m);
}

void BM_GeographicLibInverse(benchmark::State& state)
{
  const GeographicLib::Geodesic& g = GeographicLib::Geodesic::WGS84();
  std::size_t i = 0;
  for (auto _ : state) {
    const LocusBenchCase& k = locusBenchCases()[i++ % locusBenchCases().size()];
    double s12 = 0.0, a1 = 0.0, a2 = 0.0;
    // Solves from the centre to the point to project, 40 km away, with latitude before longitude.
    g.Inverse(k.centre.coord().y, k.centre.coord().x, k.off.coord().y, k.off.coord().x, s12, a1, a2);
    benchmark::DoNotOptimize(s12);
  }
}
BENCHMARK(BM_GeographicLibInverse);

void BM_EllipsoidicLocusIntersectSegment(benchmark::State& state)
{
  // Loci and segments are built ahead of the loop, so the time per call covers the crossing alone.
  std::vector<std::pair<ArcLocusEllipsoidic2D, SegmentEllipsoidic2D>> pairs;
  for (const LocusBenchCase& k : locusBenchCases())
    pairs.emplace_back(ArcLocusEllipsoidic2D(LineEllipsoidic2D(k.centre, k.azimuth), 30000.0, 200.0, 500.0, 3000.0),
                       SegmentEllipsoidic2D(k.a, k.b));
  std::size_t i = 0;
  for (auto _ : state) {
    const auto& pair = pairs[i++ % pairs.size()];
    // The whole result is handed to DoNotOptimize, so the call cannot be removed as unused.
    benchmark::DoNotOptimize(pair.first.intersectSegment(pair.second, false));
  }
}
BENCHMARK(BM_EllipsoidicLocusIntersectSegment);

void BM_EllipsoidicLocusProjectPoint(benchmark::State& state)
{
  // The same loci as in the segment benchmark, this time each paired with the point beside it.
  std::vector<std::pair<ArcLocusEllipsoidic2D, PointEllipsoidic2D>> pairs;
  for (const LocusBenchCase& k : locusBenchCases())
    pairs.emplace_back(ArcLocusEllipsoidic2D(LineEllipsoidic2D(k.centre, k.azimuth), 30000.0, 200.0, 500.0, 3000.0),
                       k.off);
  std::size_t i = 0;
  for (auto _ : state) {
    const auto& pair = pairs[i++ % pairs.size()];
    // projectPoint takes t as a second argument next to its return value; a fresh one per
    // iteration carries nothing over from the previous case.
    double t = 0.0;
    benchmark::DoNotOptimize(pair.first.projectPoint(pair.second, t));
  }
}
BENCHMARK(BM_EllipsoidicLocusProjectPoint);

void BM_PlanarLocusIntersectSegment(benchmark::State& state)
{
  // Repeats the ellipsoidic loci with the same radius, offsets and azimuths in the plane. Keep the
  // numbers equal in both, or the times compare different shapes as well as different metrics.
  std::vector<std::pair<ArcLocusEuclidean2D, SegmentEuclidean2D>> pairs;
  for (const LocusBenchCase& k : locusBenchCases())
    pairs.emplace_back(ArcLocusEuclidean2D(LineEuclidean2D(PointEuclidean2D(0, 0), k.azimuth), 30000.0, 200.0, 500.0,
                                           3000.0),
                       SegmentEuclidean2D(planarOf(k.a, k.centre), planarOf(k.b, k.centre)));
  std::size_t i = 0;
  for (auto _ : state) {
    const auto& pair = pairs[i++ % pairs.size()];
    benchmark::DoNotOptimize(pair.first.intersectSegment(pair.second, false));
  }
}
BENCHMARK(BM_PlanarLocusIntersectSegment);

void BM_PlanarLocusProjectPoint(benchmark::State& state)
{
  // The planar twin of the ellipsoidic projection: each locus sits at (0, 0), so its point has to
  // be taken relative to the same case's centre.
  std::vector<std::pair<ArcLocusEuclidean2D, PointEuclidean2D>> pairs;
  for (const LocusBenchCase& k : locusBenchCases())
    pairs.emplace_back(ArcLocusEuclidean2D(LineEuclidean2D(PointEuclidean2D(0, 0), k.azimuth), 30000.0, 200.0, 500.0,
                                           3000.0),
                       planarOf(k.off, k.centre));
  std::size_t i = 0;
  for (auto _ : state) {
    const auto& pair = pairs[i++ % pairs.size()];
    double t = 0.0;
    // Only the returned value is kept alive here; t is not passed to DoNotOptimize separately.
    benchmark::DoNotOptimize(pair.first.projectPoint(pair.second, t));
  }
}
BENCHMARK(BM_PlanarLocusProjectPoint);

}  // namespace

// Expands to a main that runs the benchmarks registered above. A second one in the same program
// would clash at link time.
BENCHMARK_MAIN();
