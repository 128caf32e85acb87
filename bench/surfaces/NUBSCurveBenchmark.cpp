// A cubic B-spline curve of 100 control points: point and second-derivative
// evaluation beside Open CASCADE's Geom_BSplineCurve D0 and D2, and the
// minimal sampling at 1e-3 beside GCPnts_TangentialDeflection, in the same run.
#include <SurfKit/QRNNUBSCurve.h>
#include <SurfKit/QRNSkinParameters.h>

#include <GCPnts_TangentialDeflection.hxx>
#include <GeomAdaptor_Curve.hxx>
#include <Geom_BSplineCurve.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// Compares the kit with Open CASCADE on one cubic curve of 100 control points, in three pairs:
// points, second derivatives and sampling to a chord deviation of 1e-3. The functions ours and
// theirs build the two curves from the same controlPoints and knots, so a change to either helper
// reaches both sides. Construction happens before the timed loops. The evaluation pairs walk the
// same 1000 parameters, and the sampling pair also reports its point counts.
constexpr int kPoints = 100;
constexpr int kDegree = 3;

QRNSkinParameters record;

// A winding curve: a spiral of control points with uniform interior knots.
std::vector<QRNReal3D> controlPoints()
{
  std::vector<QRNReal3D> points;
  for (int i = 0; i < kPoints; ++i) {
    const double a = 0.4 * i;
    // The radius grows from 10 to 19.9 and the height from 0 to 19.8 while the angle runs to 39.6
    // rad, about 6.3 turns.
    points.emplace_back((10 + 0.1 * i) * std::cos(a), (10 + 0.1 * i) * std::sin(a), 0.2 * i);
  }
  return points;
}

std::vector<double> knots()
{
  // Clamped ends: 4 zeros, 96 interior knots i / 97 and 4 ones make 104 = 100 + 3 + 1, the count a
  // cubic with 100 poles needs.
  std::vector<double> k(kDegree + 1, 0.0);
  const int interior = kPoints - kDegree - 1;
  for (int i = 1; i <= interior; ++i)
    k.push_back(static_cast<double>(i) / (interior + 1));
  k.insert(k.end(), kDegree + 1, 1.0);
  return k;
}

std::unique_ptr<QRNNUBSCurve> ours()
{
  auto c = std::make_unique<QRNNUBSCurve>(&record, knots(), controlPoints(), QRNGeometricalObject::NUBS_CURVE);
  c->init(true);
  return c;
}

Handle(Geom_BSplineCurve) theirs()
{
  const std::vector<double> flat = knots();
  // The 96 interior knots plus the two ends, 98 values in all.
  const int distinct = kPoints - kDegree + 1;
  TColStd_Array1OfReal k(1, distinct);
  TColStd_Array1OfInteger m(1, distinct);
  for (int i = 0; i < distinct; ++i) {
    // Starts at the last of the leading zeros, flat[3], and ends at the first of the closing ones,
    // flat[100], so each distinct value is read once. This relies on interior knots being simple.
    k(i + 1) = flat[kDegree + i];
    // End knots count 4 times and the others once: 2 * 4 + 96 = 104, matching the flat vector.
    m(i + 1) = (i == 0 || i == distinct - 1) ? kDegree + 1 : 1;
  }
  const std::vector<QRNReal3D> p = controlPoints();
  TColgp_Array1OfPnt poles(1, kPoints);
  for (int i = 0; i < kPoints; ++i)
    poles(i + 1) = gp_Pnt(p[i].x, p[i].y, p[i].z);
  return new Geom_BSplineCurve(poles, k, m, kDegree);
}

constexpr int kEvaluations = 1000;

void EvaluateAt(benchmark::State& state)
{
  auto c = ours();
  for (auto _ : state) {
    // Midpoints of 1000 equal cells, from 0.0005 to 0.9995. They avoid the curve's ends, and none
    // coincides with an interior knot i / 97.
    for (int i = 0; i < kEvaluations; ++i)
      benchmark::DoNotOptimize(c->evaluateAt((i + 0.5) / kEvaluations));
  }
  state.SetItemsProcessed(state.iterations() * kEvaluations);
}

void OcctD0(benchmark::State& state)
{
  Handle(Geom_BSplineCurve) c = theirs();
  for (auto _ : state) {
    for (int i = 0; i < kEvaluations; ++i) {
      gp_Pnt p;
      c->D0((i + 0.5) / kEvaluations, p);
      benchmark::DoNotOptimize(p);
    }
  }
  state.SetItemsProcessed(state.iterations() * kEvaluations);
}

void DerivativesAt(benchmark::State& state)
{
  auto c = ours();
  for (auto _ : state) {
    for (int i = 0; i < kEvaluations; ++i) {
      QRNReal3D p, d1, d2;
      c->derivativesAt((i + 0.5) / kEvaluations, p, d1, d2);
      benchmark::DoNotOptimize(d2);
    }
  }
  state.SetItemsProcessed(state.iterations() * kEvaluations);
}

void OcctD2(benchmark::State& state)
{
  Handle(Geom_BSplineCurve) c = theirs();
  for (auto _ : state) {
    for (int i = 0; i < kEvaluations; ++i) {
      gp_Pnt p;
      gp_Vec d1, d2;
      c->D2((i + 0.5) / kEvaluations, p, d1, d2);
      benchmark::DoNotOptimize(d2);
    }
  }
  state.SetItemsProcessed(state.iterations() * kEvaluations);
}

void MinSample(benchmark::State& state)
{
  auto c = ours();
  std::size_t points = 0;
  for (auto _ : state) {
    // The result is built and freed within each iteration, so its allocation is part of the time.
    const std::vector<QRNReal3D> p = c->minSample(1e-3);
    points = p.size();
    benchmark::DoNotOptimize(p.data());
  }
  state.counters["points"] = static_cast<double>(points);
}

void OcctTangentialDeflection(benchmark::State& state)
{
  Handle(Geom_BSplineCurve) c = theirs();
  GeomAdaptor_Curve adaptor(c);
  int points = 0;
  for (auto _ : state) {
    // Steps are limited by a turn of 1 rad as well as by the deviation, so this point count may be
    // driven by either limit.
    GCPnts_TangentialDeflection sampling(adaptor, 1.0, 1e-3);
    points = sampling.NbPoints();
    benchmark::DoNotOptimize(points);
  }
  state.counters["points"] = points;
}

BENCHMARK(EvaluateAt);
BENCHMARK(OcctD0);
BENCHMARK(DerivativesAt);
BENCHMARK(OcctD2);
BENCHMARK(MinSample)->Unit(benchmark::kMillisecond);
BENCHMARK(OcctTangentialDeflection)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
