// Spiral crossings: a geodesic across the turns of a wind spiral and a circle
// cutting a moving spiral, each seeded from a 400-chord approximation and refined
// on the exact spiral, beside GeographicLib's inverse problem, the unit the
// per-call times are counted in.

#include <ShapeKernel/EllipsoidicEngine.h>
#include <ShapeKernel/EllipsoidicSpirals.h>
#include <ShapeKernel/PointEllipsoidic2D.h>
#include <ShapeKernel/PolyLineEllipsoidic2D.h>

#include <GeographicLib/Geodesic.hpp>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace sk = QRN::ShapeKernel;
namespace engine = QRN::ShapeKernel::EllipsoidicEngine;

namespace {

const double kSpiralBenchRad = M_PI / 180.0;
// Shared by both spirals: 400 chords need 401 points, which is why the loops below run to and
// including this value.
const int kSpiralBenchChords = 400;
// Longitude first: 8 degrees east, 47 degrees north. It uses kSpiralBenchRad, so it has to stay
// below it.
const engine::LLPoint kSpiralBenchCentre(8.0 * kSpiralBenchRad, 47.0 * kSpiralBenchRad);

engine::LLPoint spiralBenchWalk(const engine::LLPoint& p, double s, double azimuth)
{
  engine::LLPoint q;
  double az = 0.0;
  engine::Direct(p, s, azimuth, q, az);
  return q;
}

// Converts the engine's points, in order, to the kernel's vertex type; vertex i of the result is
// point i of the input.
sk::PolyLineEllipsoidic2D spiralBenchPolyline(const std::vector<engine::LLPoint>& points)
{
  std::vector<sk::PointEllipsoidic2D> vertices;
  for (const engine::LLPoint& p : points)
    vertices.push_back(p.toPointEllipsoidic2D());
  return sk::PolyLineEllipsoidic2D(vertices);
}

// Three quarters of a clockwise turn, radius 2 km, delay 20 degrees.
engine::WindSpiral spiralBenchWind()
{
  engine::WindSpiral W{};
  W.theta0 = 0.0;
  W.theta1 = 270.0 * kSpiralBenchRad;
  W.center = kSpiralBenchCentre;
  W.centerDir = 30.0 * kSpiralBenchRad;
  W.radius = 2000.0;
  W.delayAngle = -20.0 * kSpiralBenchRad;
  // 2000 * sin(20 degrees) = 684 m. It is tied to the radius and the delay angle, so change it
  // along with them.
  W.windEffectRatio = W.radius * std::sin(20.0 * kSpiralBenchRad);
  W.extent = 0;
  std::vector<engine::LLPoint> points;
  // Steps of 270 / 400 = 0.675 degrees. On a 2 km circle such a chord strays from the arc by about
  // 3.5 cm, close enough to seed a refinement. The points come from W, so its parameters must be
  // set before this loop.
  for (int i = 0; i <= kSpiralBenchChords; ++i)
    points.push_back(engine::windSpiralPointAt(W, W.theta0 + (W.theta1 - W.theta0) * i / kSpiralBenchChords));
  W.approximation = sk::PolyLine2D(spiralBenchPolyline(points));
  // Set once the approximation has been stored, so the flag and the polyline agree.
  W.hasApproximation = true;
  return W;
}

// 300 degrees clockwise, radius 1.5 km drifting 300 m per radian; the record
// points at the polyline and angles kept here.
struct SpiralBenchMoving
{
  // Holds plain pointers to the two members below and owns neither. The fixture must outlive every
  // use of M and stay where it was built: after a move, M would still point at the angles of the
  // old object.
  engine::MovingSpiral M{};
  std::unique_ptr<sk::PolyLineEllipsoidic2D> polyline;
  std::vector<double> angles;

  SpiralBenchMoving()
  {
    M.theta0 = 0.0;
    M.theta1 = 300.0 * kSpiralBenchRad;
    M.center = kSpiralBenchCentre;
    M.centerDir = 60.0 * kSpiralBenchRad;
    M.radius = 1500.0;
    M.windEffectRatio = 300.0;
    M.extent = 0;
    M.touchPoint = spiralBenchWalk(M.center, M.radius, M.centerDir);
    // The polyline is made from points evaluated on M itself, so it cannot exist yet; the pointer
    // is filled in at the end of the constructor.
    M.polyline = nullptr;
    std::vector<engine::LLPoint> points;
    for (int i = 0; i <= kSpiralBenchChords; ++i) {
      // One angle is stored for each vertex, at the same index and in steps of 0.75 degrees.
      // Adding to one list without the other breaks that pairing.
      angles.push_back(M.theta0 + (M.theta1 - M.theta0) * i / kSpiralBenchChords);
      points.push_back(engine::movingSpiralPointAt(M, angles.back()));
    }
    polyline = std::make_unique<sk::PolyLineEllipsoidic2D>(spiralBenchPolyline(points));
    M.polyline = polyline.get();
    M.polylineAngles = &angles;
  }
};

void BM_GeographicLibInverse(benchmark::State& state)
{
  const GeographicLib::Geodesic g(engine::engineEllipsoid.a, engine::engineEllipsoid.f);
  const engine::LLPoint far = spiralBenchWalk(kSpiralBenchCentre, 6000.0, 260.0 * kSpiralBenchRad);
  for (auto _ : state) {
    double s = 0.0, a1 = 0.0, a2 = 0.0, m = 0.0, M1 = 0.0, M2 = 0.0, S = 0.0;
    benchmark::DoNotOptimize(g.GenInverse(kSpiralBenchCentre.lat / kSpiralBenchRad,
                                          kSpiralBenchCentre.lon / kSpiralBenchRad, far.lat / kSpiralBenchRad,
                                          far.lon / kSpiralBenchRad,
                                          GeographicLib::Geodesic::DISTANCE | GeographicLib::Geodesic::AZIMUTH, s, a1,
                                          a2, m, M1, M2, S));
  }
}

void BM_WindSpiralIntersectGeodesic(benchmark::State& state)
{
  const engine::WindSpiral W = spiralBenchWind();
  // 80 degrees is the reverse of 260, so the geodesic heads from 6 km out back towards the centre
  // and across the spiral. The inverse problem above is solved between the same two places.
  const engine::LLPoint P = spiralBenchWalk(W.center, 6000.0, 260.0 * kSpiralBenchRad);
  std::size_t found = 0;
  for (auto _ : state) {
    // The vector is created and released in every iteration, so its allocation is part of the
    // measured time.
    const std::vector<engine::LLPoint> points = engine::windSpiralIntersectGeodesic(P, 80.0 * kSpiralBenchRad, W);
    found = points.size();
    benchmark::DoNotOptimize(points.data());
  }
  // Reports how many crossings the last iteration found. The input never changes, so a different
  // count after an edit to the engine means that the result changed and not only the speed.
  state.counters["crossings"] = static_cast<double>(found);
}

void BM_MovingSpiralIntersectArc(benchmark::State& state)
{
  // Built before the loop, so neither the 401 evaluations nor the polyline is timed.
  const SpiralBenchMoving fixture;
  // The circle's centre lies 2 km east of the spiral's; its 1 km radius keeps the spiral's own
  // centre outside it.
  const engine::LLPoint C = spiralBenchWalk(fixture.M.center, 2000.0, M_PI / 2.0);
  std::size_t found = 0;
  for (auto _ : state) {
    const std::vector<engine::LLPoint> points = engine::movingSpiralIntersectArc(fixture.M, C, 1000.0);
    found = points.size();
    benchmark::DoNotOptimize(points.data());
  }
  state.counters["crossings"] = static_cast<double>(found);
}

}  // namespace

BENCHMARK(BM_GeographicLibInverse);
BENCHMARK(BM_WindSpiralIntersectGeodesic);
BENCHMARK(BM_MovingSpiralIntersectArc);
BENCHMARK_MAIN();
