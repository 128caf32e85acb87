// Vertex reuse through the skin's vertex grid: 10^6 random points in the
// unit cube, every one inserted with reuse (a quarter of them repeat an
// earlier point within half the mesh tolerance), beside CGAL building a
// Kd_tree of the same points and asking it a fixed-radius question per
// point, in the same run.

#include "KdTreeBaseline.h"

#include <SkinForge/QRNMesh.h>
#include <SkinForge/QRNMeshVert.h>
#include <SkinForge/QRNSkin.h>
#include <SkinForge/QRNUSSCell.h>

#include <benchmark/benchmark.h>

#include <iterator>
#include <random>
#include <vector>

namespace {

constexpr int kPoints = 1000000;
constexpr double kTolerance = 1e-5;

const std::vector<QRNReal3D>& points()
{
  static const std::vector<QRNReal3D> all = [] {
    std::mt19937 random(120);
    std::uniform_real_distribution<double> c(0.0, 1.0), jitter(-0.25 * kTolerance, 0.25 * kTolerance);
    std::vector<QRNReal3D> out;
    out.reserve(kPoints);
    while (out.size() < static_cast<std::size_t>(kPoints)) {
      if (out.size() % 4 == 3) {
        const QRNReal3D& p = out[random() % out.size()];
        out.emplace_back(p.x + jitter(random), p.y + jitter(random), p.z + jitter(random));
      } else {
        out.emplace_back(c(random), c(random), c(random));
      }
    }
    return out;
  }();
  return all;
}

void InsVertThroughTheVertexGrid(benchmark::State& state)
{
  const std::vector<QRNReal3D>& p = points();
  QRNSkin skin;
  skin.meshTolerance = kTolerance;
  // About eight points a cell.
  const std::int32_t counts[3] = {50, 50, 50};
  const double sizes[3] = {0.02, 0.02, 0.02};
  skin.getCellGrid().allocate(QRNReal3D(), counts, sizes);
  skin.getCellGrid().wrapCount = 50;
  skin.getCellGrid().wrapStep = 0.02;
  QRNMesh& mesh = *skin.getGlobalMesh();
  for (auto _ : state) {
    state.PauseTiming();
    mesh.clearNoXLink();
    skin.getCellGrid().clearMeshVerts();
    state.ResumeTiming();
    for (const QRNReal3D& q : p)
      benchmark::DoNotOptimize(mesh.insVert(q, true, true));
  }
  state.counters["vertices"] = mesh.getNumVertices();
  state.SetItemsProcessed(state.iterations() * kPoints);
}

void CgalKdTreeFixedRadius(benchmark::State& state)
{
  const auto cgal = KdTreeBaseline::toCgal(points());
  std::size_t found = 0;
  for (auto _ : state) {
    found = KdTreeBaseline::fixedRadiusMatches(cgal, kTolerance);
    benchmark::DoNotOptimize(found);
  }
  state.counters["matches"] = static_cast<double>(found);
  state.SetItemsProcessed(state.iterations() * kPoints);
}

}  // namespace

BENCHMARK(InsVertThroughTheVertexGrid)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(CgalKdTreeFixedRadius)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_MAIN();
