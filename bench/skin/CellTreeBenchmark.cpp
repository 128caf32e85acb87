// Patch-mesh element insertion and removal of 10^5 random triangles through
// the cell tree, beside the same edits on the plain element list, in one run.
// Each triangle has vertices of its own; the removals run in a shuffled order.
#include <SkinForge/QRNMesh2D.h>
#include <SkinForge/QRNMesh2DCell.h>
#include <SkinForge/QRNMeshElem.h>
#include <SkinForge/QRNMeshVert.h>
#include <SkinForge/QRNSkin.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

constexpr int kCount = 100000;

struct Triangle
{
  QRNReal3D corner[3];
};

const std::vector<Triangle>& triangles()
{
  static const std::vector<Triangle> all = [] {
    std::mt19937 random(121);
    std::uniform_real_distribution<double> place(0.0, 100.0);
    std::uniform_real_distribution<double> offset(-0.5, 0.5);
    std::vector<Triangle> out(kCount);
    for (Triangle& t : out) {
      const QRNReal3D c(place(random), place(random), place(random));
      for (QRNReal3D& p : t.corner)
        p = c + QRNReal3D(offset(random), offset(random), offset(random));
    }
    return out;
  }();
  return all;
}

const std::vector<int>& removalOrder()
{
  static const std::vector<int> order = [] {
    std::vector<int> out(kCount);
    for (int k = 0; k < kCount; ++k)
      out[k] = k;
    std::shuffle(out.begin(), out.end(), std::mt19937(7));
    return out;
  }();
  return order;
}

void run(benchmark::State& state, bool withTree)
{
  QRNSkin skin;
  std::vector<QRNMeshElem*> made(kCount);
  for (auto _ : state) {
    QRNMesh2D mesh(nullptr, &skin);
    for (int k = 0; k < kCount; ++k) {
      const Triangle& t = triangles()[k];
      made[k] = mesh.insTri(mesh.insVert(t.corner[0], false), mesh.insVert(t.corner[1], false),
                            mesh.insVert(t.corner[2], false));
      if (withTree && k == 0)
        mesh.createCells();
    }
    for (int k : removalOrder())
      mesh.elimElem(made[k]);
    benchmark::DoNotOptimize(mesh.firstElement);
  }
  state.SetItemsProcessed(state.iterations() * 2 * kCount);
}

void BM_CellTreeInsertRemove(benchmark::State& state)
{
  run(state, true);
}

void BM_PlainListInsertRemove(benchmark::State& state)
{
  run(state, false);
}

}  // namespace

BENCHMARK(BM_CellTreeInsertRemove)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainListInsertRemove)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
