// The skin self-test and the element crossing search on one patch meshed by
// about 10^6 triangles (a gently waved grid over the unit square), beside
// CGAL's does_self_intersect on a Surface_mesh of the same triangles, in the
// same run. The skin, its vertex grid (filled by hand, about four triangles
// per cell, as the mesher leaves it) and the CGAL mesh are built once,
// outside the timing. The same self-test on a large model meshed by the
// skin's own mesher: 10 x 10 unit squares sharing their edges, paved at
// L = 0.02 (about 6 x 10^5 triangles), beside CGAL on its triangles.

#include "../../geometry/skin/tests/meshedit/MeshingFixture.h"

#include <SkinForge/QRNMesh.h>
#include <SkinForge/QRNMesh2D.h>
#include <SkinForge/QRNMeshElem.h>
#include <SkinForge/QRNMeshVert.h>
#include <SkinForge/QRNPatch.h>
#include <SkinForge/QRNSkin.h>
#include <SkinForge/QRNUSSCell.h>
#include <SkinForge/QRNUSSGrid.h>
#include <Basics/QRNComputation.h>

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_processing/self_intersections.h>
#include <CGAL/Polygon_mesh_processing/triangulate_faces.h>
#include <CGAL/Surface_mesh.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <unordered_map>
#include <vector>

namespace {

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using Mesh = CGAL::Surface_mesh<Kernel::Point_3>;

constexpr int kSide = 707;        // 2 * 707^2 = 999 698 triangles
constexpr int kCellsPerAxis = 500;

struct GridSkin
{
  QRNSkin skin;
  QRNPatch* patch = nullptr;

  GridSkin()
  {
    patch = skin.insPolygon({QRNReal3D(0, 0, 0), QRNReal3D(1, 0, 0), QRNReal3D(1, 1, 0), QRNReal3D(0, 1, 0)}, 1);
    skin.insertNewEntitiesWithoutComputation();
    QRNMesh* global = skin.getGlobalMesh();
    std::vector<QRNMeshVert*> v;
    v.reserve((kSide + 1) * (kSide + 1));
    for (int i = 0; i <= kSide; ++i)
      for (int j = 0; j <= kSide; ++j) {
        const double x = double(i) / kSide, y = double(j) / kSide;
        const double z = 0.01 * std::sin(8 * M_PI * x) * std::sin(8 * M_PI * y);
        v.push_back(global->insVert(QRNReal3D(x, y, z), false));
      }
    auto at = [&v](int i, int j) { return v[i * (kSide + 1) + j]; };
    for (int i = 0; i < kSide; ++i)
      for (int j = 0; j < kSide; ++j) {
        patch->mesh->insTri(at(i, j), at(i + 1, j), at(i + 1, j + 1));
        patch->mesh->insTri(at(i, j), at(i + 1, j + 1), at(i, j + 1));
      }
    fillVertexGrid();
  }

  // The grid over the skin's box (which the vertices have grown), one cell
  // thick, with each element in every cell of its range.
  void fillVertexGrid()
  {
    const QRNBox& box = skin.getBox();
    const std::int32_t counts[3] = {kCellsPerAxis, kCellsPerAxis, 1};
    const double sizes[3] = {(box.max.x - box.min.x) / kCellsPerAxis, (box.max.y - box.min.y) / kCellsPerAxis,
                             std::max(box.max.z - box.min.z, 1e-3)};
    QRNUSSGrid& grid = skin.getCellGrid();
    grid.allocate(box.min, counts, sizes);
    grid.wrapCount = kCellsPerAxis;
    grid.wrapStep = std::max(sizes[0], sizes[1]);
    for (QRNMeshElem* e : skin.getMeshElements(0)) {
      const std::vector<int> r = e->getCelles();
      for (int i = r[0]; i <= r[3]; ++i)
        for (int j = r[1]; j <= r[4]; ++j)
          for (int k = r[2]; k <= r[5]; ++k)
            if (QRNUSSCell* cell = grid.cellAt(i, j, k))
              cell->insMeshElem(e);
    }
  }
};

GridSkin& gridSkin()
{
  static const std::unique_ptr<GridSkin> s = std::make_unique<GridSkin>();
  return *s;
}

Mesh cgalCopy(GridSkin& s)
{
  Mesh out;
  std::unordered_map<const QRNMeshVert*, Mesh::Vertex_index> index;
  auto vertex = [&](const QRNMeshVert* v) {
    auto [it, added] = index.try_emplace(v);
    if (added)
      it->second = out.add_vertex(Kernel::Point_3(v->position.x, v->position.y, v->position.z));
    return it->second;
  };
  for (QRNMeshElem* e = s.patch->mesh->firstElement; e; e = e->next)
    out.add_face(vertex(e->verts[0]), vertex(e->verts[1]), vertex(e->verts[2]));
  return out;
}

void BM_SkinCheck(benchmark::State& state)
{
  GridSkin& s = gridSkin();
  bool passed = false;
  const char* message = "";
  for (auto _ : state) {
    QRNObject* object = nullptr;
    passed = s.skin.check(&message, &object);
    benchmark::DoNotOptimize(object);
  }
  if (!passed)
    std::fprintf(stderr, "check failed: %s\n", message);
  state.counters["elements"] = static_cast<double>(s.patch->mesh->numTriangles);
  state.counters["passed"] = passed;
}

void BM_SkinTriangleIntersections(benchmark::State& state)
{
  GridSkin& s = gridSkin();
  std::size_t found = 0;
  for (auto _ : state) {
    QRNComputation progress;
    const std::vector<double> segments = s.skin.getMeshTriangleIntersections(0, progress, nullptr, nullptr);
    found = segments.size() / 6;
  }
  state.counters["elements"] = static_cast<double>(s.patch->mesh->numTriangles);
  state.counters["crossings"] = static_cast<double>(found);
}

void BM_CgalDoesSelfIntersect(benchmark::State& state)
{
  const Mesh mesh = cgalCopy(gridSkin());
  bool crossing = true;
  for (auto _ : state)
    crossing = CGAL::Polygon_mesh_processing::does_self_intersect(mesh);
  state.counters["elements"] = static_cast<double>(mesh.number_of_faces());
  state.counters["crossings"] = crossing;
}

// The 10 x 10 squares meshed once by the whole-skin mesher.
QRNSkin& meshedGrid()
{
  static const std::unique_ptr<QRNSkin> skin = [] {
    auto s = std::make_unique<QRNSkin>();
    MeshingFixture::squareGrid(*s, 10, 10);
    int meshed = 0, failed = 0;
    if (s->mesh()->mesh(0, "MoM", 0, 0.02, 0.0, 0.001, meshed, failed) != 0 || failed != 0)
      std::fprintf(stderr, "the grid was not meshed\n");
    return s;
  }();
  return *skin;
}

void BM_SkinCheckMeshedModel(benchmark::State& state)
{
  QRNSkin& skin = meshedGrid();
  bool passed = false;
  const char* message = "";
  for (auto _ : state) {
    QRNObject* object = nullptr;
    passed = skin.check(&message, &object);
    benchmark::DoNotOptimize(object);
  }
  if (!passed)
    std::fprintf(stderr, "check failed: %s\n", message);
  state.counters["elements"] = static_cast<double>(skin.getMeshElements(0).size());
  state.counters["passed"] = passed;
}

void BM_CgalDoesSelfIntersectMeshedModel(benchmark::State& state)
{
  Mesh mesh;
  std::unordered_map<const QRNMeshVert*, Mesh::Vertex_index> index;
  auto vertex = [&](const QRNMeshVert* v) {
    auto [it, added] = index.try_emplace(v);
    if (added)
      it->second = mesh.add_vertex(Kernel::Point_3(v->position.x, v->position.y, v->position.z));
    return it->second;
  };
  for (QRNMeshElem* e : meshedGrid().getMeshElements(0)) {
    if (e->numVerts == 3)
      mesh.add_face(vertex(e->verts[0]), vertex(e->verts[1]), vertex(e->verts[2]));
    else
      mesh.add_face(vertex(e->verts[0]), vertex(e->verts[1]), vertex(e->verts[2]), vertex(e->verts[3]));
  }
  CGAL::Polygon_mesh_processing::triangulate_faces(mesh);
  bool crossing = true;
  for (auto _ : state)
    crossing = CGAL::Polygon_mesh_processing::does_self_intersect(mesh);
  state.counters["elements"] = static_cast<double>(mesh.number_of_faces());
  state.counters["crossings"] = crossing;
}

}  // namespace

BENCHMARK(BM_SkinCheckMeshedModel)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CgalDoesSelfIntersectMeshedModel)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SkinCheck)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SkinTriangleIntersections)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CgalDoesSelfIntersect)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_MAIN();
