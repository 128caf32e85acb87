// parametersAt of 10^4 points near a 20 x 20 bicubic B-spline surface beside
// Open CASCADE's GeomAPI_ProjectPointOnSurf (initialised once on the same
// surface, then Perform per point) on the same points, in the same run.
#include "InversionNets.h"
#include "OcctArrays.h"

#include <SurfKit/QRNSkinParameters.h>

#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <Geom_BSplineSurface.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

namespace {

// Measures how fast 10000 nearby points are mapped back to surface parameters, by the kit and by
// Open CASCADE. Both benchmarks read one lazily built Setup, which holds the surface, its Open
// CASCADE copy and the query points, so they answer identical queries.
constexpr int kPoints = 10000;

struct Setup
{
  // Must stay ahead of the surface: members initialise in declaration order and the surface takes
  // this address. Reverse destruction also keeps the record alive until the surface is gone.
  QRNSkinParameters record;
  std::unique_ptr<QRNNUBSSurface> surface = InversionNets::wavyBicubic(&record, 20);
  std::vector<QRNReal3D> points;
  Handle(Geom_BSplineSurface) occt;

  Setup()
  {
    // The fixed seed repeats the same points on each run of a given build.
    std::mt19937 rng(10);
    std::uniform_real_distribution<double> unit(0.0, 1.0), off(-0.05, 0.05);
    for (int k = 0; k < kPoints; ++k) {
      QRNReal3D S, Su, Sv;
      surface->firstDerivativesAt(unit(rng), unit(rng), S, Su, Sv);
      // Shifts the surface point along the normal direction Su x Sv by a factor between -0.05 and
      // 0.05, so queries lie on both sides of the surface.
      points.push_back(S + off(rng) * Su.cross(Sv).versor());
    }
    occt = OcctArrays::uniformBicubic(surface->getControlPoints());
  }
};

Setup& setup()
{
  // Built on the first call, which both benchmarks make before their timed loop.
  static Setup s;
  return s;
}

void BM_ParametersAt(benchmark::State& state)
{
  Setup& s = setup();
  for (auto _ : state)
    for (const QRNReal3D& p : s.points) {
      double u = 0.0, v = 0.0;
      s.surface->parametersAt(p, u, v);
      benchmark::DoNotOptimize(u + v);
    }
  state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_ParametersAt)->Unit(benchmark::kMillisecond);

void BM_OcctProjectPointOnSurf(benchmark::State& state)
{
  Setup& s = setup();
  GeomAPI_ProjectPointOnSurf projection;
  projection.Init(s.occt, 0.0, 1.0, 0.0, 1.0);
  for (auto _ : state)
    for (const QRNReal3D& p : s.points) {
      projection.Perform(gp_Pnt(p.x, p.y, p.z));
      double u = 0.0, v = 0.0;
      // With no orthogonal projection found, LowerDistanceParameters would throw; u and v then
      // stay 0.
      if (projection.NbPoints() > 0)
        projection.LowerDistanceParameters(u, v);
      benchmark::DoNotOptimize(u + v);
    }
  state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_OcctProjectPointOnSurf)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
