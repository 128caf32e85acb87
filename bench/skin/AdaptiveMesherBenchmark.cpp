// The adaptive mesher on a hemisphere patch of about 10^5 triangles beside
// gmsh's MeshAdapt 2D algorithm on the same hemisphere (OpenCASCADE kernel)
// at a size that gives about as many triangles, in the same run. The
// counters report the triangles made by each.

#include "../../geometry/skin/tests/support/AdaptivePatchFixture.h"

#include <SkinForge/AdaptiveMesher.h>
#include <SkinForge/QRNMesh1D.h>
#include <SkinForge/QRNMesh2D.h>
#include <SkinForge/QRNMeshSettings.h>

#include <Basics/QRNComputation.h>

#include <benchmark/benchmark.h>
#include <gmsh.h>

#include <cmath>

namespace {

const double kPi = std::acos(-1.0);

void BM_AdaptiveMesherHemisphere(benchmark::State& state)
{
  TopologyFixture f;
  QRNPatch* patch = hemispherePatch(f, 0.01);
  QRNMesh2DSettings settings;
  settings.adaptive(0.02, 3.2e-5);
  double triangles = 0;
  for (auto _ : state) {
    AdaptiveMesher mesher;
    mesher.set_patch(*patch);
    mesher.copy_settings(settings);
    QRNComputation computation;
    benchmark::DoNotOptimize(mesher.mesh(computation));
    triangles = patch->mesh->numTriangles;
    state.PauseTiming();
    patch->mesh->clear();
    state.ResumeTiming();
  }
  state.counters["triangles"] = triangles;
}
BENCHMARK(BM_AdaptiveMesherHemisphere)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_GmshMeshAdaptHemisphere(benchmark::State& state)
{
  gmsh::initialize();
  gmsh::option::setNumber("General.Terminal", 0);
  gmsh::model::add("hemisphere");
  const int volume = gmsh::model::occ::addSphere(0, 0, 0, 1, -1, 0, kPi / 2);
  gmsh::model::occ::synchronize();
  // Keep only the curved face: the solid and its flat equator disc go.
  std::vector<std::pair<int, int>> faces;
  gmsh::model::getBoundary({{3, volume}}, faces, false, false, false);
  gmsh::model::occ::remove({{3, volume}}, false);
  for (const auto& face : faces) {
    std::string type;
    gmsh::model::getType(face.first, std::abs(face.second), type);
    if (type == "Plane")
      gmsh::model::occ::remove({{2, std::abs(face.second)}}, false);
  }
  gmsh::model::occ::synchronize();
  gmsh::option::setNumber("Mesh.Algorithm", 1);  // MeshAdapt
  gmsh::option::setNumber("Mesh.MeshSizeMin", 0.0118);
  gmsh::option::setNumber("Mesh.MeshSizeMax", 0.0118);
  double triangles = 0;
  for (auto _ : state) {
    gmsh::model::mesh::clear();
    gmsh::model::mesh::generate(2);
    state.PauseTiming();
    std::vector<int> types;
    std::vector<std::vector<std::size_t>> tags, nodes;
    triangles = 0;
    gmsh::model::mesh::getElements(types, tags, nodes, 2, -1);
    for (std::size_t k = 0; k < types.size(); ++k)
      if (types[k] == 2)
        triangles += static_cast<double>(tags[k].size());
    state.ResumeTiming();
  }
  state.counters["triangles"] = triangles;
  gmsh::finalize();
}
BENCHMARK(BM_GmshMeshAdaptHemisphere)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
