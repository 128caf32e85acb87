// glueAll of a grid of unit squares inserted unsewn (each by insPolygon,
// which already reuses the nodes and edges of its neighbours), beside Open
// CASCADE's BRepBuilderAPI_Sewing of the same planar faces, each built apart
// from the others, in the same run: 20 x 20 squares and a large model of
// 50 x 50. Building the inputs is outside the timing. The counters give the
// pairs each sewing step sees.

#include <SkinForge/QRNPatch.h>
#include <SkinForge/QRNSkin.h>
#include <Basics/QRNComputation.h>

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <TopoDS_Face.hxx>
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

std::vector<QRNReal3D> cell(int i, int j)
{
  return {QRNReal3D(i, j, 0), QRNReal3D(i + 1, j, 0), QRNReal3D(i + 1, j + 1, 0), QRNReal3D(i, j + 1, 0)};
}

std::unique_ptr<QRNSkin> unsewnGrid(int side)
{
  auto skin = std::make_unique<QRNSkin>();
  for (int i = 0; i < side; ++i)
    for (int j = 0; j < side; ++j)
      skin->insPolygon(cell(i, j), 1);
  return skin;
}

void BM_SkinGlueAll(benchmark::State& state)
{
  double nodes = 0, edges = 0, patches = 0, sewnPatches = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::unique_ptr<QRNSkin> skin = unsewnGrid(static_cast<int>(state.range(0)));
    nodes = skin->getTempNodeList().size();
    edges = skin->getTempEdgeList().size();
    patches = skin->getTempPatchList().size();
    QRNComputation progress;
    state.ResumeTiming();
    const bool sewn = skin->glueAll(progress, nullptr, nullptr, false);
    benchmark::DoNotOptimize(sewn);
    state.PauseTiming();
    sewnPatches = skin->getPatchList().size();
    skin.reset();
    state.ResumeTiming();
  }
  // Every pair has a new entity: n(n - 1)/2 patch pairs, edges times patches
  // for the patch-edge steps, nodes times edges for the edge-node steps.
  state.counters["patches"] = sewnPatches;
  state.counters["pp_pairs"] = patches * (patches - 1) / 2;
  state.counters["pe_pairs"] = edges * patches;
  state.counters["ee_pairs"] = edges * (edges - 1) / 2;
  state.counters["en_pairs"] = nodes * edges;
}

void BM_OcctSewing(benchmark::State& state)
{
  std::vector<TopoDS_Face> faces;
  const int side = static_cast<int>(state.range(0));
  for (int i = 0; i < side; ++i)
    for (int j = 0; j < side; ++j) {
      BRepBuilderAPI_MakePolygon ring;
      for (const QRNReal3D& p : cell(i, j))
        ring.Add(gp_Pnt(p.x, p.y, p.z));
      ring.Close();
      faces.push_back(BRepBuilderAPI_MakeFace(ring.Wire(), true).Face());
    }
  int free = 0;
  for (auto _ : state) {
    BRepBuilderAPI_Sewing sewing(1e-3);
    for (const TopoDS_Face& f : faces)
      sewing.Add(f);
    sewing.Perform();
    free = sewing.NbFreeEdges();
    benchmark::DoNotOptimize(sewing.SewedShape());
  }
  state.counters["free_edges"] = free;
}

BENCHMARK(BM_SkinGlueAll)->Arg(20)->Arg(50)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OcctSewing)->Arg(20)->Arg(50)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
