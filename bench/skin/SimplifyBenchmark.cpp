// Quadric simplification of a sphere of about 10^5 triangles to 10^4 (and
// of a quarter and twice as many, to a tenth, to see how both grow): the
// patch mesh's simplifyMeshByQuadrics beside CGAL's edge_collapse with the
// Garland-Heckbert policies on the same mesh, in the same run. Building the
// meshes stays outside the timing.

#include "../../geometry/skin/tests/support/SphereMesh.h"

#include <SkinForge/QRNMesh2D.h>
#include <SkinForge/QRNMeshElem.h>
#include <SkinForge/QRNSkin.h>
#include <Basics/QRNComputation.h>

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Surface_mesh.h>
#include <CGAL/Surface_mesh_simplification/Edge_collapse_visitor_base.h>
#include <CGAL/Surface_mesh_simplification/Policies/Edge_collapse/Count_stop_predicate.h>
#include <CGAL/Surface_mesh_simplification/Policies/Edge_collapse/GarlandHeckbert_policies.h>
#include <CGAL/Surface_mesh_simplification/edge_collapse.h>
#include <benchmark/benchmark.h>

#include <limits>
#include <map>
#include <memory>

namespace {

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using Mesh = CGAL::Surface_mesh<Kernel::Point_3>;
namespace SMS = CGAL::Surface_mesh_simplification;

// The argument is the number of rings and of sectors: 224 gives 99 904
// triangles, simplified to 10 000; the others to as many per triangle.
constexpr int kRings = 224;
constexpr int kTarget = 10000;

int targetFor(int rings)
{
  return static_cast<int>(static_cast<long long>(kTarget) * rings * rings / (kRings * kRings));
}

Mesh cgalSphere(int rings)
{
  QRNSkin skin;
  QRNMesh2D m(nullptr, &skin);
  buildSphere(m, rings, rings);
  Mesh out;
  std::map<const QRNMeshVert*, Mesh::Vertex_index> index;
  for (QRNMeshVert* v = m.firstVertex; v; v = v->next)
    index[v] = out.add_vertex(Kernel::Point_3(v->position.x, v->position.y, v->position.z));
  for (QRNMeshElem* e = m.firstElement; e; e = e->next)
    out.add_face(index[e->verts[0]], index[e->verts[1]], index[e->verts[2]]);
  return out;
}

void BM_SimplifyMeshByQuadrics(benchmark::State& state)
{
  const int rings = static_cast<int>(state.range(0));
  const int target = targetFor(rings);
  for (auto _ : state) {
    state.PauseTiming();
    auto skin = std::make_unique<QRNSkin>();
    auto m = std::make_unique<QRNMesh2D>(nullptr, skin.get());
    buildSphere(*m, rings, rings);
    QRNComputation progress;
    state.ResumeTiming();
    const int made = m->simplifyMeshByQuadrics(target, false, m.get(), progress, 2, 0.0,
                                               std::numeric_limits<double>::max(), true);
    benchmark::DoNotOptimize(made);
    state.PauseTiming();
    state.counters["elements"] = m->getNumElements();
    m.reset();
    skin.reset();
    state.ResumeTiming();
  }
}

void BM_CgalGarlandHeckbert(benchmark::State& state)
{
  const int rings = static_cast<int>(state.range(0));
  const Mesh source = cgalSphere(rings);
  for (auto _ : state) {
    state.PauseTiming();
    Mesh mesh = source;
    state.ResumeTiming();
    using Policies = SMS::GarlandHeckbert_plane_policies<Mesh, Kernel>;
    Policies policies(mesh);
    // The predicate counts edges: a closed triangle mesh has 3/2 as many as faces.
    SMS::Count_stop_predicate<Mesh> stop(targetFor(rings) * 3 / 2);
    const int removed = SMS::edge_collapse(mesh, stop,
                                           CGAL::parameters::get_cost(policies.get_cost())
                                               .get_placement(policies.get_placement()));
    benchmark::DoNotOptimize(removed);
    state.counters["elements"] = static_cast<double>(mesh.number_of_faces());
  }
}

}  // namespace

BENCHMARK(BM_SimplifyMeshByQuadrics)->Unit(benchmark::kMillisecond)->Iterations(3)->Arg(112)->Arg(kRings)->Arg(316);
BENCHMARK(BM_CgalGarlandHeckbert)->Unit(benchmark::kMillisecond)->Iterations(3)->Arg(112)->Arg(kRings)->Arg(316);
BENCHMARK_MAIN();
