// The whole-skin mesher of the mesh interface (paver, L = 0.05) on a grid of
// 10 x 10 unit squares sharing their edges, beside CGAL's Delaunay_mesher_2
// refining the same 100 squares with the same size bound, in the same run.
// The counters hold the element counts.

#include "../../geometry/skin/tests/meshedit/MeshingFixture.h"

#include <SkinForge/QRNSkin.h>

#include <CGAL/Constrained_Delaunay_triangulation_2.h>
#include <CGAL/Delaunay_mesh_face_base_2.h>
#include <CGAL/Delaunay_mesh_size_criteria_2.h>
#include <CGAL/Delaunay_mesh_vertex_base_2.h>
#include <CGAL/Delaunay_mesher_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kSide = 10;
constexpr double kStep = 0.05;

void BM_SkinMeshGrid(benchmark::State& state)
{
  int meshed = 0, failed = 0, elements = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto skin = std::make_unique<QRNSkin>();
    MeshingFixture::squareGrid(*skin, kSide, kSide);
    state.ResumeTiming();
    const int code = skin->mesh()->mesh(0, "MoM", 0, kStep, 0.0, 0.001, meshed, failed);
    state.PauseTiming();
    if (code != 0 || failed != 0)
      state.SkipWithError("the grid was not meshed");
    elements = skin->getNumMeshTriangles(0) + skin->getNumMeshQuads(0);
    skin.reset();
    state.ResumeTiming();
  }
  state.counters["patches"] = meshed;
  state.counters["elements"] = elements;
}

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using Vb = CGAL::Delaunay_mesh_vertex_base_2<Kernel>;
using Fb = CGAL::Delaunay_mesh_face_base_2<Kernel>;
using Tds = CGAL::Triangulation_data_structure_2<Vb, Fb>;
using CDT = CGAL::Constrained_Delaunay_triangulation_2<Kernel, Tds, CGAL::Exact_predicates_tag>;
using Criteria = CGAL::Delaunay_mesh_size_criteria_2<CDT>;

void BM_CgalDelaunayMesherGrid(benchmark::State& state)
{
  std::size_t elements = 0;
  for (auto _ : state) {
    elements = 0;
    for (int j = 0; j < kSide; ++j)
      for (int i = 0; i < kSide; ++i) {
        CDT cdt;
        const CDT::Point p[4] = {{1.0 * i, 1.0 * j}, {i + 1.0, 1.0 * j}, {i + 1.0, j + 1.0}, {1.0 * i, j + 1.0}};
        for (int k = 0; k < 4; ++k)
          cdt.insert_constraint(p[k], p[(k + 1) % 4]);
        // 0.125 is CGAL's default shape bound (about 20.6 degrees).
        CGAL::refine_Delaunay_mesh_2(cdt, Criteria(0.125, kStep));
        for (auto f = cdt.finite_faces_begin(); f != cdt.finite_faces_end(); ++f)
          if (f->is_in_domain())
            ++elements;
      }
    benchmark::DoNotOptimize(elements);
  }
  state.counters["elements"] = static_cast<double>(elements);
}

}  // namespace

BENCHMARK(BM_SkinMeshGrid)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CgalDelaunayMesherGrid)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
