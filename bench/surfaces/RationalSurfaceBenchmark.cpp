// A 20 x 20 bicubic rational B-spline surface: the point and the second
// derivatives from QRNNURBSSurface's evaluateAt and derivativesAt and from the
// surface kernel beneath them, beside Open CASCADE's Geom_BSplineSurface D0
// and D2, at the same 10^5 parameter pairs, in the same run.
#include <SurfKit/QRNNURBSSurface.h>
#include <SurfKit/QRNSkinParameters.h>
#include <SurfKit/SurfaceBasis.h>

#include <Geom_BSplineSurface.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColStd_Array2OfReal.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <utility>
#include <vector>

namespace {

// Times point and second-derivative evaluation of one rational bicubic surface at three levels:
// the kit's surface class, the SurfaceBasis kernel called directly, and Open CASCADE. The free
// functions knots, pole and weight define the surface; Ours and OurSurface use all three, while
// theirs takes poles and weights from them and recomputes the same knots as distinct values. Each
// benchmark builds its surface and the list from parameters before its timed loop, so the class
// and kernel times differ only in the path taken to the result.
constexpr int kPoints = 20;
constexpr int kDegree = 3;
constexpr int kParameters = 100000;

std::vector<double> knots()
{
  // Four zeros, 16 interior knots i / 17 and four ones: 24 = 20 + 3 + 1.
  std::vector<double> k(kDegree + 1, 0.0);
  const int interior = kPoints - kDegree - 1;
  for (int i = 1; i <= interior; ++i)
    k.push_back(static_cast<double>(i) / (interior + 1));
  k.insert(k.end(), kDegree + 1, 1.0);
  return k;
}

QRNReal3D pole(int i, int j)
{
  // Unit spacing in x and y, with heights within [-1, 1].
  return QRNReal3D(i, j, std::sin(0.7 * i) * std::cos(0.4 * j));
}

double weight(int i, int j)
{
  // Stays within [0.5, 1.5]. Positive weights keep the rational denominator away from zero, and
  // their variation keeps the surface truly rational.
  return 1.0 + 0.5 * std::sin(1.3 * i + 0.9 * j);
}

std::vector<std::pair<double, double>> parameters()
{
  // The fixed seed makes each call return the same pairs, so all six benchmarks visit the same
  // parameters in the same order.
  std::mt19937 rng(20);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  std::vector<std::pair<double, double>> p(kParameters);
  for (auto& uv : p)
    uv = {unit(rng), unit(rng)};
  return p;
}

// The kernel's surface: knots, net, weights and tables sized once.
struct Ours
{
  // Declaration order matters from here on: the tables below are sized from these knots, and the
  // two Direction members at the end are built from all of it.
  std::vector<double> uk = knots(), vk = knots();
  QRNTensor<QRNReal3D, 2> net{kPoints, kPoints};
  QRNMatrix weights{kPoints, kPoints};
  // One row per knot interval and one column per basis function that is nonzero there: 24 - 1 = 23
  // rows of 4.
  QRNTensor<double, 2> ub{static_cast<int>(uk.size()) - 1, kDegree + 1}, vb{static_cast<int>(vk.size()) - 1, kDegree + 1};
  // The other three vectors are copies of the first, so each has its own 23 entries.
  std::vector<double> up = std::vector<double>(uk.size() - 1), us = up, vp = up, vs = up;
  SurfaceBasis::Direction u{uk, kPoints, kDegree, ub, up, us};
  SurfaceBasis::Direction v{vk, kPoints, kDegree, vb, vp, vs};

  Ours()
  {
    for (int i = 0; i < kPoints; ++i)
      for (int j = 0; j < kPoints; ++j) {
        net(i, j) = pole(i, j);
        weights(i, j) = weight(i, j);
      }
  }
};

// The same net as the rational surface class, initialised.
struct OurSurface
{
  QRNSkinParameters record;
  Ours kernel;
  // Reads the record and the kernel's data while it is constructed, so both have to be declared
  // before it.
  QRNNURBSSurface surface{&record, kernel.uk, kernel.vk, kernel.net, kernel.weights};

  OurSurface()
  {
    // Stops the whole run, since timings of a surface that failed to initialise would mean
    // nothing.
    if (!surface.init(true))
      std::abort();
  }
};

Handle(Geom_BSplineSurface) theirs()
{
  // 18 distinct knots, 0 to 17 over 17. With ends counted 4 times the multiplicities sum to 8 + 16
  // = 24, as in the flat vector.
  const int distinct = kPoints - kDegree + 1;
  TColStd_Array1OfReal k(1, distinct);
  TColStd_Array1OfInteger m(1, distinct);
  for (int i = 0; i < distinct; ++i) {
    k.SetValue(i + 1, static_cast<double>(i) / (distinct - 1));
    m.SetValue(i + 1, i == 0 || i == distinct - 1 ? kDegree + 1 : 1);
  }
  TColgp_Array2OfPnt poles(1, kPoints, 1, kPoints);
  TColStd_Array2OfReal w(1, kPoints, 1, kPoints);
  for (int i = 0; i < kPoints; ++i)
    for (int j = 0; j < kPoints; ++j) {
      const QRNReal3D p = pole(i, j);
      poles.SetValue(i + 1, j + 1, gp_Pnt(p.x, p.y, p.z));
      w.SetValue(i + 1, j + 1, weight(i, j));
    }
  // Both directions share one knot and one multiplicity array because the net is square.
  return new Geom_BSplineSurface(poles, w, k, k, m, m, kDegree, kDegree);
}

void BM_KernelPoint(benchmark::State& state)
{
  Ours s;
  const auto params = parameters();
  for (auto _ : state)
    for (const auto& [a, b] : params)
      benchmark::DoNotOptimize(SurfaceBasis::rationalPoint(s.net, s.weights, s.u, s.v, a, b));
  state.SetItemsProcessed(state.iterations() * kParameters);
}

void BM_SurfaceEvaluateAt(benchmark::State& state)
{
  OurSurface s;
  const auto params = parameters();
  for (auto _ : state)
    for (const auto& [a, b] : params)
      benchmark::DoNotOptimize(s.surface.evaluateAt(a, b));
  state.SetItemsProcessed(state.iterations() * kParameters);
}

void BM_OcctD0(benchmark::State& state)
{
  const Handle(Geom_BSplineSurface) s = theirs();
  const auto params = parameters();
  // Outside the loops, so constructing the result object is not part of the timed work.
  gp_Pnt p;
  for (auto _ : state)
    for (const auto& [a, b] : params) {
      s->D0(a, b, p);
      benchmark::DoNotOptimize(p);
    }
  state.SetItemsProcessed(state.iterations() * kParameters);
}

void BM_KernelDerivatives(benchmark::State& state)
{
  Ours s;
  const auto params = parameters();
  QRNReal3D S, Su, Sv, Suu, Svv, Suv;
  for (auto _ : state)
    for (const auto& [a, b] : params) {
      SurfaceBasis::rationalDerivatives(s.net, s.weights, s.u, s.v, a, b, S, Su, Sv, Suu, Svv, Suv);
      benchmark::DoNotOptimize(Suv);
    }
  state.SetItemsProcessed(state.iterations() * kParameters);
}

void BM_SurfaceDerivativesAt(benchmark::State& state)
{
  OurSurface s;
  const auto params = parameters();
  QRNReal3D S, Su, Sv, Suu, Svv, Suv;
  for (auto _ : state)
    for (const auto& [a, b] : params) {
      s.surface.derivativesAt(a, b, S, Su, Sv, Suu, Svv, Suv);
      benchmark::DoNotOptimize(Suv);
    }
  state.SetItemsProcessed(state.iterations() * kParameters);
}

void BM_OcctD2(benchmark::State& state)
{
  const Handle(Geom_BSplineSurface) s = theirs();
  const auto params = parameters();
  gp_Pnt p;
  gp_Vec u, v, uu, vv, uv;
  for (auto _ : state)
    for (const auto& [a, b] : params) {
      // D2 returns the mixed derivative last, the same place Suv has in the kit's calls.
      s->D2(a, b, p, u, v, uu, vv, uv);
      benchmark::DoNotOptimize(uv);
    }
  state.SetItemsProcessed(state.iterations() * kParameters);
}

BENCHMARK(BM_SurfaceEvaluateAt)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KernelPoint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OcctD0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SurfaceDerivativesAt)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KernelDerivatives)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OcctD2)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
