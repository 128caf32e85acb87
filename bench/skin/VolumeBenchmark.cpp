// On a sphere of about 10^5 triangles inside a box: volume reconstruction
// beside CGAL building its AABB tree and classifying 1000 points, and the
// face list's vertical-ray point test beside CGAL's Side_of_triangle_mesh
// (tree built outside the timing) on the same points, in the same run.

#include "../../geometry/skin/tests/support/FaceMeshFixture.h"

#include <SkinForge/QRNMesh2D.h>
#include <SkinForge/QRNMeshFaces.h>
#include <SkinForge/QRNPatch.h>
#include <SkinForge/QRNSkin.h>

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Side_of_triangle_mesh.h>
#include <CGAL/Surface_mesh.h>
#include <benchmark/benchmark.h>

#include <random>

namespace {

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using Mesh = CGAL::Surface_mesh<Kernel::Point_3>;

struct Scene
{
  FaceMesh mesh;
  QRNFaceList faces;
  Mesh cgal;
  std::vector<QRNReal3D> points;

  Scene()
  {
    mesh.sphere(QRNReal3D(0, 0, 0), 1.0, 224, 224);
    mesh.box(QRNReal3D(-2, -2, -2), QRNReal3D(2, 2, 2));
    std::vector<Mesh::Vertex_index> index;
    for (const auto& v : mesh.verts)
      index.push_back(cgal.add_vertex(Kernel::Point_3(v->coord().x, v->coord().y, v->coord().z)));
    std::map<const QRNMeshVert*, int> at;
    for (std::size_t k = 0; k < mesh.verts.size(); ++k)
      at[mesh.verts[k].get()] = static_cast<int>(k);
    for (const auto& e : mesh.elems) {
      faces.addFace(QRNMeshElemFace(e.get(), true));
      cgal.add_face(index[at[e->verts[0]]], index[at[e->verts[1]]], index[at[e->verts[2]]]);
    }
    std::mt19937 random(11);
    std::uniform_real_distribution<double> c(-1.9, 1.9);
    while (points.size() < 1000) {
      const QRNReal3D p(c(random), c(random), c(random));
      if (std::fabs(p.norm() - 1.0) > 0.01)
        points.push_back(p);
    }
  }
};

Scene& scene()
{
  static Scene s;
  return s;
}

void FaceListContainsPoint(benchmark::State& state)
{
  Scene& s = scene();
  for (auto _ : state) {
    int inside = 0;
    for (const QRNReal3D& p : s.points)
      inside += s.faces.containsPoint(p, 1e-5) == 1;
    benchmark::DoNotOptimize(inside);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<long>(s.points.size()));
}

void CgalSideOfTriangleMesh(benchmark::State& state)
{
  Scene& s = scene();
  CGAL::Side_of_triangle_mesh<Mesh, Kernel> side(s.cgal);
  for (auto _ : state) {
    int inside = 0;
    for (const QRNReal3D& p : s.points)
      inside += side(Kernel::Point_3(p.x, p.y, p.z)) == CGAL::ON_BOUNDED_SIDE;
    benchmark::DoNotOptimize(inside);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<long>(s.points.size()));
}

// The same triangles as one patch mesh of a skin, with no volumes yet.
struct MeshedScene
{
  QRNSkin skin;
  MeshedScene()
  {
    skin.setGroundFlag(false);
    meshIntoPatch(skin, scene().mesh, nullptr, false);
  }
};

void ReconstructVolumes(benchmark::State& state)
{
  static MeshedScene s;
  for (auto _ : state) {
    if (!s.skin.getVolumeTable().reconstructVolumes(&s.skin, true) ||
        s.skin.getVolumeTable().getBulkList().size() != 3) {
      state.SkipWithError("reconstruction did not find the sphere and the box");
      break;
    }
  }
}

// Baseline for the reconstruction: CGAL's tree built and the same points classified.
void CgalBuildAndClassify(benchmark::State& state)
{
  Scene& s = scene();
  for (auto _ : state) {
    CGAL::Side_of_triangle_mesh<Mesh, Kernel> side(s.cgal);
    int inside = 0;
    for (const QRNReal3D& p : s.points)
      inside += side(Kernel::Point_3(p.x, p.y, p.z)) == CGAL::ON_BOUNDED_SIDE;
    benchmark::DoNotOptimize(inside);
  }
}

} // namespace

BENCHMARK(ReconstructVolumes)->Unit(benchmark::kMillisecond);
BENCHMARK(CgalBuildAndClassify)->Unit(benchmark::kMillisecond);
BENCHMARK(FaceListContainsPoint)->Unit(benchmark::kMillisecond);
BENCHMARK(CgalSideOfTriangleMesh)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
