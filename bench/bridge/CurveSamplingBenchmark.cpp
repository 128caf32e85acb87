// The price of the adaptive refinement: a 10^4-vertex UTM 32N polyline sampled
// into EPSG:4326 at step 0.01 m, beside PROJ transforming the same vertices
// once each.
#include <ShapeBridge/ShapeBridge.h>

#include <GeoFrame/DataFolder.h>
#include <GeoFrame/GeodeticDatum.h>
#include <GeoFrame/VerticalDatum.h>
#include <ShapeKernel/Factories.h>
#include <ShapeKernel/PointEuclidean2D.h>
#include <ShapeKernel/PolyLine2D.h>

#include <benchmark/benchmark.h>
#include <proj.h>

#include <cmath>
#include <vector>

namespace {

using namespace QRN;

constexpr int kVertices = 10000;

// A meandering line over about 30 km: 3 m steps turning slowly.
std::vector<ShapeKernel::Point2D> vertices()
{
  std::vector<ShapeKernel::Point2D> points;
  double e = 480000.0;
  double n = 5000000.0;
  for (int i = 0; i < kVertices; ++i) {
    // The heading swings by 0.3 rad either way and repeats after about 628 steps, or 1.9 km. It
    // changes by at most 0.003 rad per vertex, so the line has no sharp corners.
    const double heading = 0.3 * std::sin(i * 0.01);
    e += 3.0 * std::cos(heading);
    n += 3.0 * std::sin(heading);
    points.push_back(ShapeKernel::Point2D(ShapeKernel::PointEuclidean2D(e, n)));
  }
  return points;
}

// The library may enter a benchmark function several times while it settles the iteration count,
// so the tables are loaded on the first entry only. This has to come before the FromEPSG calls.
void initTables()
{
  static bool done = false;
  if (done)
    return;
  done = true;
  const std::wstring folder(L"" BRIDGE_BENCH_TABLES);
  GeoFrame::setDefaultDataFolders(folder, folder);
  GeoFrame::initEPSGCode(folder, false);
  GeoFrame::initVerticalDatum(folder, folder, false);
}

void BM_GetCurvePoints(benchmark::State& state)
{
  initTables();
  // Bridge and curve are built outside the loop, so only the sampling is timed.
  const ShapeBridge::ShapeBridge bridge(GeoFrame::SpatialReferenceSystem::FromEPSG(4326),
                                        GeoFrame::SpatialReferenceSystem::FromEPSG(32632), 0.01);
  const ShapeKernel::Curve2D line(ShapeKernel::makePolyLine(vertices()));
  std::size_t kept = 0;
  for (auto _ : state) {
    const std::vector<QRNReal3D> points = bridge.getCurvePoints(line, 0.0);
    // Reported as a counter, to set the time against the number of points produced.
    kept = points.size();
    benchmark::DoNotOptimize(points.data());
  }
  state.counters["kept"] = static_cast<double>(kept);
}
BENCHMARK(BM_GetCurvePoints)->Unit(benchmark::kMillisecond);

void BM_ProjTransGeneric(benchmark::State& state)
{
  PJ_CONTEXT* context = proj_context_create();
  PJ* raw = proj_create_crs_to_crs(context, "EPSG:32632", "EPSG:4326", nullptr);
  // EPSG:4326 puts latitude first; the normalized operation gives longitude first instead.
  PJ* transform = raw ? proj_normalize_for_visualization(context, raw) : nullptr;
  if (!transform) {
    state.SkipWithError("PROJ cannot relate the two systems");
  } else {
    const std::vector<ShapeKernel::Point2D> points = vertices();
    std::vector<double> x(points.size()), y(points.size()), z(points.size(), 0.0);
    for (auto _ : state) {
      // proj_trans_generic overwrites its arrays, so each pass must load the metres again, or the
      // next one would transform degrees. This copying is part of the measured time.
      for (std::size_t i = 0; i < points.size(); ++i) {
        x[i] = points[i][0];
        y[i] = points[i][1];
      }
      proj_trans_generic(transform, PJ_FWD, x.data(), sizeof(double), x.size(), y.data(), sizeof(double), y.size(),
                         z.data(), sizeof(double), z.size(), nullptr, 0, 0);
      benchmark::DoNotOptimize(x.data());
    }
  }
  // The normalized operation is an object of its own beside raw, so both are destroyed, and the
  // context they were made in goes last. proj_destroy accepts null, which covers the failed case.
  proj_destroy(transform);
  proj_destroy(raw);
  proj_context_destroy(context);
}
BENCHMARK(BM_ProjTransGeneric)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
