// The patch Booleans of a skin (overlap, union and difference of two
// planar patches, each a regular polygon of n sides, the second turned and
// shifted so that their outlines cross) beside Open CASCADE's
// BRepAlgoAPI_Common, BRepAlgoAPI_Fuse and BRepAlgoAPI_Cut of the same two
// planar faces, in the same run, for n = 4 and 8 (from 9 sides on, sewing
// the two copies does not cut them, and the overlap and the difference
// refuse). Building the inputs is outside the timing; the counters give
// the faces made.

#include <SkinForge/QRNPatch.h>
#include <SkinForge/QRNSkin.h>

#include <BRepAlgoAPI_Common.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

std::vector<QRNReal3D> polygon(int n, double turn, double dx)
{
  std::vector<QRNReal3D> out;
  for (int k = 0; k < n; ++k) {
    const double a = turn + 2.0 * M_PI * k / n;
    out.emplace_back(dx + std::cos(a), std::sin(a), 0.0);
  }
  return out;
}

std::vector<QRNReal3D> first(int n) { return polygon(n, 0.0, 0.0); }
std::vector<QRNReal3D> second(int n) { return polygon(n, M_PI / n, 0.6); }

enum class Operation { Intersection, Union, Difference };

void skinBoolean(benchmark::State& state, Operation op)
{
  const int n = static_cast<int>(state.range(0));
  double patches = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto skin = std::make_unique<QRNSkin>();
    QRNPatch* a = skin->insPolygon(first(n), 1);
    QRNPatch* b = skin->insPolygon(second(n), 1);
    state.ResumeTiming();
    bool done = false;
    switch (op) {
    case Operation::Intersection: done = skin->patchesIntersection(a, b); break;
    case Operation::Union: done = skin->patchesUnion(a, b); break;
    case Operation::Difference: done = skin->patchesDifference(a, b); break;
    }
    benchmark::DoNotOptimize(done);
    state.PauseTiming();
    patches = skin->getPatchList().size();
    skin.reset();
    if (!done) {
      state.SkipWithError("the patches were not combined");
      break;
    }
    state.ResumeTiming();
  }
  state.counters["patches"] = patches;
}

TopoDS_Face occtFace(const std::vector<QRNReal3D>& points)
{
  BRepBuilderAPI_MakePolygon ring;
  for (const QRNReal3D& p : points)
    ring.Add(gp_Pnt(p.x, p.y, p.z));
  ring.Close();
  return BRepBuilderAPI_MakeFace(ring.Wire(), true).Face();
}

template <class Algorithm>
void occtBoolean(benchmark::State& state)
{
  const int n = static_cast<int>(state.range(0));
  const TopoDS_Face a = occtFace(first(n)), b = occtFace(second(n));
  int faces = 0;
  for (auto _ : state) {
    Algorithm algorithm(a, b);
    faces = 0;
    for (TopExp_Explorer x(algorithm.Shape(), TopAbs_FACE); x.More(); x.Next())
      ++faces;
    benchmark::DoNotOptimize(faces);
  }
  state.counters["faces"] = faces;
}

void BM_SkinPatchesIntersection(benchmark::State& state) { skinBoolean(state, Operation::Intersection); }
void BM_SkinPatchesUnion(benchmark::State& state) { skinBoolean(state, Operation::Union); }
void BM_SkinPatchesDifference(benchmark::State& state) { skinBoolean(state, Operation::Difference); }
void BM_OcctCommon(benchmark::State& state) { occtBoolean<BRepAlgoAPI_Common>(state); }
void BM_OcctFuse(benchmark::State& state) { occtBoolean<BRepAlgoAPI_Fuse>(state); }
void BM_OcctCut(benchmark::State& state) { occtBoolean<BRepAlgoAPI_Cut>(state); }

}  // namespace

BENCHMARK(BM_SkinPatchesIntersection)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OcctCommon)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SkinPatchesUnion)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OcctFuse)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SkinPatchesDifference)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OcctCut)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
