// The spirals on the ellipsoid: building each (its cached polyline included), one
// across the antimeridian, and one search of the tangents through a point, beside
// GeographicLib's direct problem, the unit every spiral point costs two of.

#include <ShapeKernel/LineEllipsoidic2D.h>
#include <ShapeKernel/MovingSpiralEllipsoidic2D.h>
#include <ShapeKernel/PointEllipsoidic2D.h>
#include <ShapeKernel/WindSpiralEllipsoidic2D.h>

#include <GeographicLib/Geodesic.hpp>
#include <benchmark/benchmark.h>

using namespace QRN::ShapeKernel;

namespace {

// Points here take longitude first, while GeographicLib's Direct takes latitude first: (2.0, 48.0)
// here and (48.0, 2.0) in the Direct call below are the same place.
const LineEllipsoidic2D kLine(PointEllipsoidic2D(2.0, 48.0), 0.0);
// The start lies 0.01 degree west of the 180th meridian, about 1.1 km at latitude 10, so a spiral
// of kilometre size around it reaches longitudes on both sides.
const LineEllipsoidic2D kAntimeridian(PointEllipsoidic2D(179.99, 10.0), 90.0);
const PointEllipsoidic2D kFar = LineEllipsoidic2D(PointEllipsoidic2D(2.0, 48.0), 250.0).pointFromOrigin(5000.0);

void BM_GeographicLibDirect(benchmark::State& state)
{
  const GeographicLib::Geodesic& g = GeographicLib::Geodesic::WGS84();
  double lat = 0.0;
  double lon = 0.0;
  double azimuth = 0.0;
  for (auto _ : state) {
    g.Direct(48.0, 2.0, azimuth, 1000.0, lat, lon);
    // Consecutive calls get different azimuths, one degree apart, so that no two neighbouring
    // iterations solve the same problem; the directions repeat after 360 iterations.
    azimuth += 1.0;
    benchmark::DoNotOptimize(lat);
    benchmark::DoNotOptimize(lon);
  }
}
BENCHMARK(BM_GeographicLibDirect);

void BM_MovingSpiralBuild(benchmark::State& state)
{
  // Argument 0 takes the ordinary line and 1 the one beside the antimeridian; the other inputs are
  // equal, so a difference in time comes from the place alone.
  const LineEllipsoidic2D& line = state.range(0) ? kAntimeridian : kLine;
  for (auto _ : state)
    benchmark::DoNotOptimize(MovingSpiralEllipsoidic2D(line, 1000.0, 5.0, 0.0, 300.0));
}
BENCHMARK(BM_MovingSpiralBuild)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_WindSpiralBuild(benchmark::State& state)
{
  const LineEllipsoidic2D& line = state.range(0) ? kAntimeridian : kLine;
  for (auto _ : state)
    benchmark::DoNotOptimize(WindSpiralEllipsoidic2D(line, 0.0, 300.0, 1000.0, 15.0));
}
BENCHMARK(BM_WindSpiralBuild)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_MovingSpiralTangentTowardsPoint(benchmark::State& state)
{
  // Built once before the loop, so the time covers the search and not the construction, which has
  // its own benchmark above.
  const MovingSpiralEllipsoidic2D s(kLine, 1000.0, 5.0, 0.0, 300.0);
  for (auto _ : state)
    benchmark::DoNotOptimize(s.tangentTowardsPoint(kFar));
}
BENCHMARK(BM_MovingSpiralTangentTowardsPoint)->Unit(benchmark::kMicrosecond);

void BM_WindSpiralTangentTowardsPoint(benchmark::State& state)
{
  const WindSpiralEllipsoidic2D s(kLine, 0.0, 300.0, 1000.0, 15.0);
  for (auto _ : state)
    benchmark::DoNotOptimize(s.tangentTowardsPoint(kFar));
}
BENCHMARK(BM_WindSpiralTangentTowardsPoint)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
