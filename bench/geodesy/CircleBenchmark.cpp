// Geodesic circles: ArcLength below and above 129640 m, circle crossings and the
// circle touching two geodesics, beside GeographicLib's inverse problem on the
// same points, the unit the per-call times are counted in.

#include <ShapeKernel/EllipsoidicEngine.h>

#include <GeographicLib/Geodesic.hpp>

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace engine = QRN::ShapeKernel::EllipsoidicEngine;

namespace {

// Turns degrees into the radians the engine takes; dividing by it gives back the degrees
// GeographicLib takes.
const double kCircleBenchRad = M_PI / 180.0;

struct CircleBenchCase
{
  engine::LLPoint c1, c2;
  double start, end;
};

// A fixed spread of centres between 70S and 70N, a second centre 60 km off.
const std::vector<CircleBenchCase>& circleBenchCases()
{
  // Built on the first call and shared afterwards, so a benchmark that fetches the table before
  // its loop keeps this work out of the timing.
  static const std::vector<CircleBenchCase> cases = [] {
    std::vector<CircleBenchCase> v;
    unsigned seed = 4321;
    auto next = [&seed] {
      // Unsigned overflow wraps, as the generator needs. Bits 8 to 23 are taken because the lowest
      // bits of such a generator repeat after short periods; dividing by 65535 gives 0 to 1, both
      // ends included.
      seed = seed * 1103515245u + 12345u;
      return static_cast<double>((seed >> 8) & 0xFFFF) / 65535.0;
    };
    for (int i = 0; i < 64; ++i) {
      CircleBenchCase k{};
      k.c1 = engine::LLPoint((-180.0 + 360.0 * next()) * kCircleBenchRad, (-70.0 + 140.0 * next()) * kCircleBenchRad);
      double az = 0.0;
      // At 60 km apart, the 50 km and 40 km circles crossed below meet in two points, since 60
      // lies between 50 - 40 = 10 and 50 + 40 = 90.
      engine::Direct(k.c1, 60000.0, 2 * M_PI * next(), k.c2, az);
      k.start = 2 * M_PI * next();
      k.end = 2 * M_PI * next();
      v.push_back(k);
    }
    return v;
  }();
  return cases;
}

void CircleGeographicLibInverse(benchmark::State& state)
{
  const std::vector<CircleBenchCase>& cases = circleBenchCases();
  const GeographicLib::Geodesic g(engine::engineEllipsoid.a, engine::engineEllipsoid.f);
  std::size_t i = 0;
  for (auto _ : state) {
    // The mask wraps the index only because the table holds 64 cases, a power of two: 64 & 63 is
    // 0. Change the count and the mask together.
    const CircleBenchCase& k = cases[i++ & 63];
    double s12, azi1, azi2, m12, M12, M21, S12;
    // Latitude comes first here, longitude first in LLPoint. M12, M21 and S12 are not in the mask,
    // so they stay unset and must not be read.
    g.GenInverse(k.c1.lat / kCircleBenchRad, k.c1.lon / kCircleBenchRad, k.c2.lat / kCircleBenchRad,
                 k.c2.lon / kCircleBenchRad,
                 GeographicLib::Geodesic::DISTANCE | GeographicLib::Geodesic::AZIMUTH
                   | GeographicLib::Geodesic::REDUCEDLENGTH,
                 s12, azi1, azi2, m12, M12, M21, S12);
    benchmark::DoNotOptimize(s12);
  }
}
BENCHMARK(CircleGeographicLibInverse);

void CircleArcLength(benchmark::State& state)
{
  const std::vector<CircleBenchCase>& cases = circleBenchCases();
  const double radius = static_cast<double>(state.range(0));
  std::size_t i = 0;
  for (auto _ : state) {
    const CircleBenchCase& k = cases[i++ & 63];
    benchmark::DoNotOptimize(engine::ArcLength(k.c1, radius, k.start, k.end, -1));
  }
}
BENCHMARK(CircleArcLength)->Arg(50000)->Arg(500000);

void CircleCircleIntersection(benchmark::State& state)
{
  const std::vector<CircleBenchCase>& cases = circleBenchCases();
  std::size_t i = 0;
  for (auto _ : state) {
    const CircleBenchCase& k = cases[i++ & 63];
    benchmark::DoNotOptimize(engine::ArcsIntersectionPoint(k.c1, 50000.0, k.c2, 40000.0));
  }
}
BENCHMARK(CircleCircleIntersection);

// Line 1 from c1 and line 2 from c2 crossing at 1.2 rad about 150 km on.
void CircleTangentArcToTwoGeodesics(benchmark::State& state)
{
  struct Lines
  {
    engine::LLPoint p1, p2;
    double az1, az2;
  };
  std::vector<Lines> lines;
  for (const CircleBenchCase& k : circleBenchCases()) {
    Lines l{k.c1, k.c1, k.start, 0.0};
    engine::LLPoint x;
    double azX = 0.0;
    engine::Direct(l.p1, 150000.0, l.az1, x, azX);
    engine::Direct(x, -120000.0, azX + 1.2, l.p2, l.az2);
    lines.push_back(l);
  }
  std::size_t i = 0;
  for (auto _ : state) {
    const Lines& l = lines[i++ & 63];
    engine::LLPoint centre, t1, t2;
    // In the plane a 20 km circle touches lines crossing at 1.2 rad either 20 * tan(0.6) = 13.7 km
    // or 20 / tan(0.6) = 29.2 km from the crossing, well inside the 120 km and 150 km legs.
    benchmark::DoNotOptimize(engine::TangentArcToTwoGeodesics(l.p1, l.az1, l.p2, l.az2, 20000.0, 1, centre, t1, t2));
    benchmark::DoNotOptimize(centre);
  }
}
BENCHMARK(CircleTangentArcToTwoGeodesics);

}  // namespace

BENCHMARK_MAIN();
