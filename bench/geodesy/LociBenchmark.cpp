// Loci: the crossing of two geodesic loci and of a geodesic with an arc locus,
// beside GeographicLib's inverse problem on the same points, the unit the
// per-call times are counted in.

#include <ShapeKernel/EllipsoidicEngine.h>

#include <GeographicLib/Geodesic.hpp>

#include <benchmark/benchmark.h>

#include <cmath>

namespace engine = QRN::ShapeKernel::EllipsoidicEngine;

namespace {

// Loci are set up in radians; the GeographicLib call below has its coordinates written directly in
// degrees.
const double kLociBenchRad = M_PI / 180.0;

// Returns the end point by value so that walks can be nested in expressions. The azimuth on
// arrival is passed back only if a pointer is given.
engine::LLPoint lociBenchWalk(const engine::LLPoint& p, double s, double azimuth, double* forward = nullptr)
{
  engine::LLPoint q;
  double az = 0.0;
  engine::Direct(p, s, azimuth, q, az);
  if (forward)
    *forward = az;
  return q;
}

engine::GeoLocus lociBenchGeoLocus(const engine::LLPoint& a, double azimuth, double length, double d0, double d1)
{
  engine::GeoLocus G{};
  G.start = a;
  G.azimuth = azimuth;
  G.length = length;
  double fa = 0.0;
  G.end = lociBenchWalk(a, length, azimuth, &fa);
  // The arrival azimuth turned by half a circle looks back along the base geodesic; the wrap is
  // needed because the sum can exceed 2 pi.
  G.backAzimuth = engine::wrapTo2Pi(fa + M_PI);
  G.distStart = d0;
  G.distEnd = d1;
  // A positive offset starts to the right of the course: the base line heading east at azimuth
  // pi/2 puts it south, at azimuth pi. A negative one starts on the left.
  G.startPoint = lociBenchWalk(a, d0, azimuth + M_PI / 2.0);
  // Comes last because it is given G itself, which by now holds the base geodesic and both
  // offsets.
  G.endPoint = engine::evaluateAtLength(G, length);
  return G;
}

engine::ArcLocus lociBenchArcLocus(const engine::LLPoint& c)
{
  engine::ArcLocus L{};
  L.center = c;
  L.radius = 30000.0;
  L.startAngle = 0.0;
  L.sweepAngle = 3.0;
  L.distStart = 500.0;
  L.distEnd = 4000.0;
  L.startPoint = engine::evaluateAtAngle(L, 0.0);
  // The angle repeats sweepAngle and must change with it.
  L.endPoint = engine::evaluateAtAngle(L, 3.0);
  return L;
}

void BM_GeographicLibInverse(benchmark::State& state)
{
  const GeographicLib::Geodesic g(6378137.0, 1 / 298.257223563);
  for (auto _ : state) {
    double s = 0.0, a1 = 0.0, a2 = 0.0, m = 0.0, M1 = 0.0, M2 = 0.0, S = 0.0;
    // These are the starts of the two loci crossed below, latitude first. DoNotOptimize holds the
    // returned arc length in degrees, not the distance s.
    benchmark::DoNotOptimize(g.GenInverse(0.0, 0.0, -1.0, 1.3, GeographicLib::Geodesic::DISTANCE |
                                                                   GeographicLib::Geodesic::AZIMUTH,
                                          s, a1, a2, m, M1, M2, S));
  }
}

void BM_GeoLociCrossing(benchmark::State& state)
{
  const engine::GeoLocus G1 = lociBenchGeoLocus(engine::LLPoint(0.0, 0.0), M_PI / 2.0, 300000.0, 1000.0, 5000.0);
  // G1's base runs about 2.7 degrees east along the equator. G2's starts 1 degree south of it and
  // heads almost north, so the bases cross near 1.4 degrees east, well inside both.
  const engine::GeoLocus G2 =
      lociBenchGeoLocus(engine::LLPoint(1.3 * kLociBenchRad, -1.0 * kLociBenchRad), 0.1, 300000.0, -2000.0, 800.0);
  for (auto _ : state) {
    engine::LLPoint X;
    benchmark::DoNotOptimize(engine::LociIntersectionPoint(G1, G2, X));
  }
}

void BM_GeodesicArcLocusCrossing(benchmark::State& state)
{
  const engine::LLPoint c(8.0 * kLociBenchRad, 47.0 * kLociBenchRad);
  const engine::ArcLocus L = lociBenchArcLocus(c);
  // Starts 60 km behind the centre, so the geodesic at azimuth 1.0 passes close to the centre. It
  // leaves the circle nearly pi from where it enters, more than the 3.0 rad sweep, so the locus
  // spans only one of the two sides.
  const engine::LLPoint P = lociBenchWalk(c, -60000.0, 1.0);
  for (auto _ : state)
    benchmark::DoNotOptimize(engine::GeoLocusIntersectionPoint(P, 1.0, L));
}

}  // namespace

BENCHMARK(BM_GeographicLibInverse);
BENCHMARK(BM_GeoLociCrossing);
BENCHMARK(BM_GeodesicArcLocusCrossing);
BENCHMARK_MAIN();
