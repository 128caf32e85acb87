// The Coons patch through a loop of four cubic B-spline curves (eight control
// points each, interior knots at different places on opposite sides, so knot
// merging and insertion run) beside Open CASCADE's GeomFill_BSplineCurves in
// the Coons style on the same curves.
#include <SurfKit/QRNNUBSCurve.h>
#include <SurfKit/QRNSkinParameters.h>
#include <SurfKit/QRNSurface.h>

#include <GeomFill_BSplineCurves.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

struct Side {
  std::vector<double> knots;
  std::vector<QRNReal3D> points;
};

// Side k from corner k to corner k + 1 of a warped square, bulging sideways.
std::vector<Side> sides()
{
  const QRNReal3D corners[5] = {{0, 0, 0}, {4, 0, 1}, {4, 4, 0}, {0, 4, 1}, {0, 0, 0}};
  const double interior[4][4] = {{0.2, 0.4, 0.6, 0.8}, {0.1, 0.3, 0.5, 0.7},
                                 {0.25, 0.45, 0.65, 0.85}, {0.15, 0.35, 0.55, 0.9}};
  std::vector<Side> out;
  for (int k = 0; k < 4; ++k) {
    Side s;
    s.knots = {0, 0, 0, 0};
    for (double t : interior[k])
      s.knots.push_back(t);
    for (int i = 0; i < 4; ++i)
      s.knots.push_back(1);
    const QRNReal3D a = corners[k], b = corners[k + 1];
    const QRNReal3D side = QRNReal3D(-(b - a).y, (b - a).x, 0) * 0.05;
    for (int i = 0; i < 8; ++i) {
      const double t = i / 7.0;
      // The ends exactly on the corners: OCCT refuses a contour with gaps.
      const double bulge = i > 0 && i < 7 ? 1.0 : 0.0;
      s.points.push_back(a + (b - a) * t + (side * std::sin(3.14159 * t) + QRNReal3D(0, 0, 0.3 * std::sin(6 * t))) * bulge);
    }
    out.push_back(s);
  }
  return out;
}

Handle(Geom_BSplineCurve) toOcct(const Side& s)
{
  std::vector<double> values;
  std::vector<int> mults;
  for (double x : s.knots) {
    if (!values.empty() && x == values.back())
      ++mults.back();
    else {
      values.push_back(x);
      mults.push_back(1);
    }
  }
  TColgp_Array1OfPnt poles(1, static_cast<int>(s.points.size()));
  for (size_t i = 0; i < s.points.size(); ++i)
    poles.SetValue(static_cast<int>(i) + 1, gp_Pnt(s.points[i].x, s.points[i].y, s.points[i].z));
  TColStd_Array1OfReal kv(1, static_cast<int>(values.size()));
  TColStd_Array1OfInteger km(1, static_cast<int>(values.size()));
  for (size_t i = 0; i < values.size(); ++i) {
    kv.SetValue(static_cast<int>(i) + 1, values[i]);
    km.SetValue(static_cast<int>(i) + 1, mults[i]);
  }
  return new Geom_BSplineCurve(poles, kv, km, 3);
}

void BM_CreateBSplineSurfaceFromLoop(benchmark::State& state)
{
  QRNSkinParameters record;
  std::vector<std::unique_ptr<QRNNUBSCurve>> curves;
  std::vector<QRNLine*> loop;
  for (const Side& s : sides()) {
    curves.emplace_back(new QRNNUBSCurve(&record, s.knots, s.points, QRNGeometricalObject::NUBS_CURVE));
    curves.back()->init(true);
    loop.push_back(curves.back().get());
  }
  const std::vector<bool> directions(4, true);
  for (auto _ : state) {
    std::unique_ptr<QRNSurface> surface(QRNSurface::createBSplineSurfaceFromLoop(loop, directions));
    benchmark::DoNotOptimize(surface.get());
  }
}

void BM_OcctGeomFillCoons(benchmark::State& state)
{
  std::vector<Handle(Geom_BSplineCurve)> c;
  for (const Side& s : sides())
    c.push_back(toOcct(s));
  for (auto _ : state) {
    GeomFill_BSplineCurves fill(c[0], c[1], c[2], c[3], GeomFill_CoonsStyle);
    Handle(Geom_BSplineSurface) surface = fill.Surface();
    benchmark::DoNotOptimize(surface.get());
  }
}

}  // namespace

BENCHMARK(BM_CreateBSplineSurfaceFromLoop)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OcctGeomFillCoons)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
