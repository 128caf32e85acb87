// The engine's Direct, Inverse, DirectRhumbLine and GeodesicIntersectionPoint
// beside GeographicLib's Geodesic and Rhumb called directly on the same
// inputs: the engine's cost is the library's plus unit conversion and
// wrapping; an intersection is counted in library inverse problems.

#include <ShapeKernel/EllipsoidicEngine.h>

#include <GeographicLib/Geodesic.hpp>
#include <GeographicLib/Gnomonic.hpp>
#include <GeographicLib/Rhumb.hpp>

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace engine = QRN::ShapeKernel::EllipsoidicEngine;

namespace {

// Cases are stored in degrees, so GeographicLib takes them as they are, while the engine
// benchmarks multiply by this inside the timed loop and thus pay for the conversion.
const double kBenchRad = M_PI / 180.0;

struct BenchCase
{
  // Angles are in degrees and the distance in metres. The second point is the end of the geodesic
  // given by the first four values, so the direct and inverse benchmarks work on the same lines.
  double lat, lon, azimuth, distance, lat2, lon2;
};

// A fixed spread of starts, azimuths and distances up to 15,000 km.
const std::vector<BenchCase>& benchCases()
{
  static const std::vector<BenchCase> cases = [] {
    std::vector<BenchCase> v;
    const GeographicLib::Geodesic& g = GeographicLib::Geodesic::WGS84();
    unsigned seed = 12345;
    auto next = [&seed] {
      seed = seed * 1103515245u + 12345u;
      return static_cast<double>((seed >> 8) & 0xFFFF) / 65535.0;
    };
    for (int i = 0; i < 256; ++i) {
      BenchCase c{};
      // One draw per statement fixes their order: latitude, longitude, azimuth, then two for the
      // distance. An added or moved draw changes every case after it.
      c.lat = -80.0 + 160.0 * next();
      c.lon = -180.0 + 360.0 * next();
      c.azimuth = 360.0 * next();
      // The product of two draws favours short lines: its mean is a quarter, so the average
      // distance is about 3,750 km. The longest, 15,001 km, stays clear of the nearly antipodal
      // pairs, some 20,000 km apart, where the inverse problem is much harder to solve.
      c.distance = 1000.0 + 1.5e7 * next() * next();
      g.Direct(c.lat, c.lon, c.azimuth, c.distance, c.lat2, c.lon2);
      v.push_back(c);
    }
    return v;
  }();
  return cases;
}

const GeographicLib::Geodesic& benchGeodesic()
{
  // Takes the engine's own radius and flattening, so both sides of the comparison solve on the
  // same ellipsoid. It is static so that its series coefficients are computed once, outside the
  // timed loops.
  static const GeographicLib::Geodesic g(engine::engineEllipsoid.a, engine::engineEllipsoid.f);
  return g;
}

const GeographicLib::Rhumb& benchRhumb()
{
  static const GeographicLib::Rhumb r(engine::engineEllipsoid.a, engine::engineEllipsoid.f);
  return r;
}

void EngineDirect(benchmark::State& state)
{
  const std::vector<BenchCase>& cases = benchCases();
  std::size_t i = 0;
  for (auto _ : state) {
    // The mask stands in for a modulus and relies on exactly 256 cases, a power of two: iteration
    // 256 reads case 0 again.
    const BenchCase& c = cases[i++ & 255];
    engine::LLPoint end;
    double az = 0;
    // LLPoint takes longitude before latitude, the reverse of the order in the GeographicLib
    // calls.
    engine::Direct(engine::LLPoint(c.lon * kBenchRad, c.lat * kBenchRad), c.distance, c.azimuth * kBenchRad, end, az);
    benchmark::DoNotOptimize(end);
    benchmark::DoNotOptimize(az);
  }
}
BENCHMARK(EngineDirect);

void GeographicLibDirect(benchmark::State& state)
{
  const std::vector<BenchCase>& cases = benchCases();
  const GeographicLib::Geodesic& g = benchGeodesic();
  std::size_t i = 0;
  for (auto _ : state) {
    const BenchCase& c = cases[i++ & 255];
    double lat2, lon2, azi2, s12, m12, M12, M21, S12;
    // The false says that the next argument but none is a length in metres; true would make it an
    // arc in degrees. s12, M12, M21 and S12 are outside the mask and stay unset, so only the other
    // outputs may be used.
    g.GenDirect(c.lat, c.lon, c.azimuth, false, c.distance,
                GeographicLib::Geodesic::LATITUDE | GeographicLib::Geodesic::LONGITUDE
                  | GeographicLib::Geodesic::AZIMUTH | GeographicLib::Geodesic::REDUCEDLENGTH,
                lat2, lon2, azi2, s12, m12, M12, M21, S12);
    benchmark::DoNotOptimize(lat2);
    benchmark::DoNotOptimize(lon2);
    benchmark::DoNotOptimize(azi2);
  }
}
BENCHMARK(GeographicLibDirect);

void EngineInverse(benchmark::State& state)
{
  const std::vector<BenchCase>& cases = benchCases();
  std::size_t i = 0;
  for (auto _ : state) {
    const BenchCase& c = cases[i++ & 255];
    double s = 0, a1 = 0, a2 = 0;
    engine::Inverse(engine::LLPoint(c.lon * kBenchRad, c.lat * kBenchRad),
                    engine::LLPoint(c.lon2 * kBenchRad, c.lat2 * kBenchRad), s, a1, a2);
    // Each output is handed to DoNotOptimize so that the compiler must produce it and cannot drop
    // the work behind it.
    benchmark::DoNotOptimize(s);
    benchmark::DoNotOptimize(a1);
    benchmark::DoNotOptimize(a2);
  }
}
BENCHMARK(EngineInverse);

void GeographicLibInverse(benchmark::State& state)
{
  const std::vector<BenchCase>& cases = benchCases();
  const GeographicLib::Geodesic& g = benchGeodesic();
  std::size_t i = 0;
  for (auto _ : state) {
    const BenchCase& c = cases[i++ & 255];
    double s12, azi1, azi2, m12, M12, M21, S12;
    // Asks for the reduced length as well, although nothing reads m12. This is the same extra
    // quantity as in the direct benchmark, and it is part of the measured time.
    g.GenInverse(c.lat, c.lon, c.lat2, c.lon2,
                 GeographicLib::Geodesic::DISTANCE | GeographicLib::Geodesic::AZIMUTH
                   | GeographicLib::Geodesic::REDUCEDLENGTH,
                 s12, azi1, azi2, m12, M12, M21, S12);
    benchmark::DoNotOptimize(s12);
    benchmark::DoNotOptimize(azi1);
    benchmark::DoNotOptimize(azi2);
  }
}
BENCHMARK(GeographicLibInverse);

// Rhumb lines short of the poles: 1,000 km at most.
void EngineDirectRhumbLine(benchmark::State& state)
{
  const std::vector<BenchCase>& cases = benchCases();
  std::size_t i = 0;
  for (auto _ : state) {
    const BenchCase& c = cases[i++ & 255];
    engine::LLPoint end;
    // Scaling the latitude by 0.8 keeps starts within 64 degrees, and fmod keeps the length under
    // 1,000 km, about 9 degrees of latitude, so no end passes about 73 degrees. A distance of
    // 3,400 km becomes 400 km.
    engine::DirectRhumbLine(engine::LLPoint(c.lon * kBenchRad, 0.8 * c.lat * kBenchRad), std::fmod(c.distance, 1.0e6),
                            c.azimuth * kBenchRad, end);
    benchmark::DoNotOptimize(end);
  }
}
BENCHMARK(EngineDirectRhumbLine);

void GeographicLibRhumbDirect(benchmark::State& state)
{
  const std::vector<BenchCase>& cases = benchCases();
  const GeographicLib::Rhumb& r = benchRhumb();
  std::size_t i = 0;
  for (auto _ : state) {
    const BenchCase& c = cases[i++ & 255];
    double lat2, lon2;
    // The same 0.8 and fmod as in the engine's rhumb benchmark; if one side changes alone, the two
    // times no longer describe the same lines.
    r.Direct(0.8 * c.lat, c.lon, c.azimuth, std::fmod(c.distance, 1.0e6), lat2, lon2);
    benchmark::DoNotOptimize(lat2);
    benchmark::DoNotOptimize(lon2);
  }
}
BENCHMARK(GeographicLibRhumbDirect);

// Two geodesics crossing some hundreds of kilometres from their starts.
struct BenchLines
{
  // Starts and azimuths are in radians for the engine. The eight coordinates below are in degrees
  // and give two points on each line for the gnomonic construction.
  engine::LLPoint a, b;
  double azA, azB;
  double latA1, lonA1, latA2, lonA2, latB1, lonB1, latB2, lonB2;
};

const std::vector<BenchLines>& benchLines()
{
  static const std::vector<BenchLines> lines = [] {
    std::vector<BenchLines> v;
    for (const BenchCase& c : benchCases()) {
      BenchLines l{};
      l.a = engine::LLPoint(c.lon * kBenchRad, 0.8 * c.lat * kBenchRad);
      l.azA = c.azimuth * kBenchRad;
      engine::LLPoint x, b2, a2;
      double azX = 0, az = 0;
      // Between 100 km and just under 1,000 km from A's start to the crossing.
      const double along = 100000.0 + std::fmod(c.distance, 900000.0);
      engine::Direct(l.a, along, l.azA, x, azX);
      // Builds line B backwards from the crossing x, on a course 0.9 rad off A's, so that a
      // solution is known to exist. With along = 500 km, B starts 350 km before x. The call needs
      // azX from the one above and sets the azB used below.
      engine::Direct(x, -0.7 * along, azX + 0.9, l.b, l.azB);
      // Second points at twice each line's distance to x, so the crossing lies midway between the
      // two points of its line: 500 of 1,000 km on A and 350 of 700 km on B.
      engine::Direct(l.a, 2 * along, l.azA, a2, az);
      engine::Direct(l.b, 1.4 * along, l.azB, b2, az);
      l.latA1 = l.a.lat / kBenchRad;
      l.lonA1 = l.a.lon / kBenchRad;
      l.latA2 = a2.lat / kBenchRad;
      l.lonA2 = a2.lon / kBenchRad;
      l.latB1 = l.b.lat / kBenchRad;
      l.lonB1 = l.b.lon / kBenchRad;
      l.latB2 = b2.lat / kBenchRad;
      l.lonB2 = b2.lon / kBenchRad;
      v.push_back(l);
    }
    return v;
  }();
  return lines;
}

void EngineGeodesicIntersectionPoint(benchmark::State& state)
{
  const std::vector<BenchLines>& lines = benchLines();
  std::size_t i = 0;
  for (auto _ : state) {
    const BenchLines& l = lines[i++ & 255];
    engine::LLPoint x;
    double azA = 0, dA = 0, azB = 0, dB = 0;
    benchmark::DoNotOptimize(engine::GeodesicIntersectionPoint(l.a, l.azA, l.b, l.azB, x, azA, dA, azB, dB));
    benchmark::DoNotOptimize(x);
  }
}
BENCHMARK(EngineGeodesicIntersectionPoint);

// Karney's gnomonic construction on GeographicLib alone, ten rounds, for scale.
void GeographicLibGnomonicIntersection(benchmark::State& state)
{
  const std::vector<BenchLines>& lines = benchLines();
  const GeographicLib::Gnomonic gnomonic(benchGeodesic());
  std::size_t i = 0;
  for (auto _ : state) {
    const BenchLines& l = lines[i++ & 255];
    // First guess for the projection centre. Only the latitudes are averaged; averaging longitudes
    // would fail across the 180 degree meridian, where 179 and -179 give 0.
    double lat0 = 0.5 * (l.latA1 + l.latB1), lon0 = l.lonA1;
    // In this projection geodesics through the centre are straight and others nearly so near it.
    // Each round intersects the lines as straight ones and moves the centre to the result, which
    // shrinks the error. The ten rounds are fixed, with no test for convergence.
    for (int k = 0; k < 10; ++k) {
      double xa1, ya1, xa2, ya2, xb1, yb1, xb2, yb2;
      gnomonic.Forward(lat0, lon0, l.latA1, l.lonA1, xa1, ya1);
      gnomonic.Forward(lat0, lon0, l.latA2, l.lonA2, xa2, ya2);
      gnomonic.Forward(lat0, lon0, l.latB1, l.lonB1, xb1, yb1);
      gnomonic.Forward(lat0, lon0, l.latB2, l.lonB2, xb2, yb2);
      // Each line is the cross product of its two points written as (x, y, 1). Points (0, 0) and
      // (2, 0) give (0, 2, 0), the line y = 0; points (1, -1) and (1, 1) give (-2, 0, 2), the line
      // x = 1.
      const double la0 = ya1 - ya2, la1 = xa2 - xa1, la2 = xa1 * ya2 - xa2 * ya1;
      const double lb0 = yb1 - yb2, lb1 = xb2 - xb1, lb2 = xb1 * yb2 - xb2 * yb1;
      // The crossing is the cross product of the two lines. The two lines above give (4, 0, 4),
      // that is x = 4 / 4 = 1 and y = 0. Parallel lines would make pz zero; these cross at 0.9
      // rad.
      const double px = la1 * lb2 - la2 * lb1, py = la2 * lb0 - la0 * lb2, pz = la0 * lb1 - la1 * lb0;
      // Reverse takes the old centre by value, so writing the new one over lat0 and lon0 is
      // allowed.
      gnomonic.Reverse(lat0, lon0, px / pz, py / pz, lat0, lon0);
    }
    benchmark::DoNotOptimize(lat0);
    benchmark::DoNotOptimize(lon0);
  }
}
BENCHMARK(GeographicLibGnomonicIntersection);

}  // namespace

BENCHMARK_MAIN();
