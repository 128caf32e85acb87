// thirdVertex and verticesForQuad per front edge on a 20 x 20 bicubic B-spline
// surface beside Open CASCADE's GeomAPI_ProjectPointOnSurf of the same
// geometric guesses (one per apex, two per quadrilateral), which is what a
// mesher would otherwise do per new vertex, in the same run.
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

// Four benchmarks walk the same edges, prepared once in a shared Setup before any timed loop
// starts, so surface evaluation and guess construction stay out of the measurements. Two call the
// surface's own placement methods, and two project the stored guesses through Open CASCADE.
// Throughput counts edges, not vertices, which keeps each pair comparable.
constexpr int kEdges = 1000;

struct Edge
{
  QRNReal2D w1, w2;
  QRNReal3D P1, P2;
  double h;
  QRNReal3D apexGuess, cornerGuess3, cornerGuess4;
};

struct Setup
{
  // Must stay declared before surface, whose initializer takes its address; members initialize in
  // declaration order.
  QRNSkinParameters record;
  std::unique_ptr<QRNNUBSSurface> surface = InversionNets::wavyBicubic(&record, 20);
  std::vector<Edge> edges;
  Handle(Geom_BSplineSurface) occt;

  Setup()
  {
    std::mt19937 rng(11);
    // Steps of at most 0.02 keep w2 within 0.18 to 0.82, inside the 0 to 1 range the projections
    // search.
    std::uniform_real_distribution<double> unit(0.2, 0.8), step(-0.02, 0.02);
    for (int k = 0; k < kEdges; ++k) {
      Edge e;
      e.w1 = QRNReal2D(unit(rng), unit(rng));
      e.w2 = QRNReal2D(e.w1.x + step(rng), e.w1.y + step(rng));
      e.P1 = surface->evaluateAt(e.w1.x, e.w1.y);
      e.P2 = surface->evaluateAt(e.w2.x, e.w2.y);
      e.h = 0.8 * (e.P2 - e.P1).norm();
      const QRNReal3D n = surface->normalAt(0.5 * (e.w1.x + e.w2.x), 0.5 * (e.w1.y + e.w2.y));
      // q is perpendicular to the edge and the mid-edge normal. With n = (0,0,1), P1 = (0,0,0), P2
      // = (1,0,0), q is (0,-1,0) and h is 0.8: the apex guess is (0.5,-0.8,0), the corners
      // (1,0.8,0) and (0,0.8,0), across the edge.
      const QRNReal3D q = n.cross(e.P1 - e.P2).versor();
      e.apexGuess = 0.5 * (e.P1 + e.P2) + e.h * q;
      e.cornerGuess3 = e.P2 - e.h * q;
      e.cornerGuess4 = e.P1 - e.h * q;
      edges.push_back(e);
    }
    occt = OcctArrays::uniformBicubic(surface->getControlPoints());
  }
};

Setup& setup()
{
  // Built on the first call, so each benchmark fetches it before its timing loop.
  static Setup s;
  return s;
}

void BM_ThirdVertex(benchmark::State& state)
{
  Setup& s = setup();
  for (auto _ : state)
    for (const Edge& e : s.edges) {
      QRNReal3D P3;
      QRNReal2D w3;
      benchmark::DoNotOptimize(s.surface->thirdVertex(e.P1, e.w1, e.P2, e.w2, P3, w3, e.h));
      benchmark::DoNotOptimize(P3);
    }
  state.SetItemsProcessed(state.iterations() * kEdges);
}
BENCHMARK(BM_ThirdVertex)->Unit(benchmark::kMillisecond);

void BM_VerticesForQuad(benchmark::State& state)
{
  Setup& s = setup();
  for (auto _ : state)
    for (const Edge& e : s.edges) {
      QRNReal3D P3, P4;
      QRNReal2D w3, w4;
      benchmark::DoNotOptimize(s.surface->verticesForQuad(e.w1, e.w2, e.P1, e.P2, false, e.h, P3, P4, w3, w4));
      benchmark::DoNotOptimize(P3);
    }
  state.SetItemsProcessed(state.iterations() * kEdges);
}
BENCHMARK(BM_VerticesForQuad)->Unit(benchmark::kMillisecond);

void project(GeomAPI_ProjectPointOnSurf& projection, const QRNReal3D& p)
{
  projection.Perform(gp_Pnt(p.x, p.y, p.z));
  double u = 0.0, v = 0.0;
  // LowerDistanceParameters raises an exception when no projection was found; u and v then stay
  // zero.
  if (projection.NbPoints() > 0)
    projection.LowerDistanceParameters(u, v);
  benchmark::DoNotOptimize(u + v);
}

void BM_OcctProjectApexGuess(benchmark::State& state)
{
  Setup& s = setup();
  GeomAPI_ProjectPointOnSurf projection;
  // Init loads the surface once, leaving only Perform and the result lookup inside the loop.
  projection.Init(s.occt, 0.0, 1.0, 0.0, 1.0);
  for (auto _ : state)
    for (const Edge& e : s.edges)
      project(projection, e.apexGuess);
  state.SetItemsProcessed(state.iterations() * kEdges);
}
BENCHMARK(BM_OcctProjectApexGuess)->Unit(benchmark::kMillisecond);

void BM_OcctProjectCornerGuesses(benchmark::State& state)
{
  Setup& s = setup();
  GeomAPI_ProjectPointOnSurf projection;
  projection.Init(s.occt, 0.0, 1.0, 0.0, 1.0);
  for (auto _ : state)
    for (const Edge& e : s.edges) {
      project(projection, e.cornerGuess3);
      project(projection, e.cornerGuess4);
    }
  // One item covers both corner projections, matching one verticesForQuad call.
  state.SetItemsProcessed(state.iterations() * kEdges);
}
BENCHMARK(BM_OcctProjectCornerGuesses)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
