// SRF export and build-mode import of a triangle grid beside assimp's binary
// STL export and import of the same triangles, in the same run.

#include <SkinForge/QRNGroup.h>
#include <SkinForge/QRNMesh2D.h>
#include <SkinForge/QRNSkin.h>
#include <SkinForge/QRNSkinReader.h>

#include "BenchFiles.h"

#include <assimp/Exporter.hpp>
#include <assimp/Importer.hpp>
#include <assimp/scene.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// side x side squares, two triangles each.
struct Grid
{
  int side;
  std::vector<float> points;  // 9 floats a triangle
  explicit Grid(int n) : side(n)
  {
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j) {
        const float x = float(i), y = float(j);
        points.insert(points.end(), {x, y, 0, x + 1, y, 0, x, y + 1, 0});
        points.insert(points.end(), {x + 1, y, 0, x + 1, y + 1, 0, x, y + 1, 0});
      }
  }
  std::size_t triangles() const { return points.size() / 9; }
};

int sideFor(int64_t triangles)
{
  int side = 1;
  while (2LL * side * side < triangles)
    ++side;
  return side;
}

BenchFiles::ScratchFile benchFile(const char* name)
{
  return BenchFiles::ScratchFile(BenchFiles::scratchPath(name));
}

std::unique_ptr<QRNSkin> skinOf(const Grid& grid)
{
  auto skin = std::make_unique<QRNSkin>();
  QRNMesh2D* mesh = skin->insGroup(1)->getSurfaceMesh();
  std::vector<QRNMeshVert*> verts(static_cast<std::size_t>((grid.side + 1) * (grid.side + 1)));
  auto at = [&](int i, int j) -> QRNMeshVert* {
    QRNMeshVert*& v = verts[static_cast<std::size_t>(i * (grid.side + 1) + j)];
    if (!v)
      v = mesh->insVert(QRNReal3D(i, j, 0), false);
    return v;
  };
  for (int i = 0; i < grid.side; ++i)
    for (int j = 0; j < grid.side; ++j) {
      mesh->insTri(at(i, j), at(i + 1, j), at(i, j + 1));
      mesh->insTri(at(i + 1, j), at(i + 1, j + 1), at(i, j + 1));
    }
  return skin;
}

std::unique_ptr<aiScene> sceneOf(const Grid& grid)
{
  // Three vertices of its own a triangle, as in the grid.
  std::vector<aiVector3D> vertices;
  std::vector<unsigned> corners;
  for (std::size_t k = 0; k < grid.points.size(); k += 3) {
    corners.push_back(static_cast<unsigned>(vertices.size()));
    vertices.emplace_back(grid.points[k], grid.points[k + 1], grid.points[k + 2]);
  }
  return BenchFiles::triangleScene(vertices, corners);
}

void SrfExport(benchmark::State& state)
{
  const Grid grid(sideFor(state.range(0)));
  const std::unique_ptr<QRNSkin> skin = skinOf(grid);
  const BenchFiles::ScratchFile path = benchFile("bench-export.srf");
  for (auto _ : state)
    if (!QRNSkinReader(skin.get()).saveMeshSRF(path.c_str(), 'M', "", true, false))
      state.SkipWithError("export failed");
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(grid.triangles()));
}

void StlExportBaseline(benchmark::State& state)
{
  const Grid grid(sideFor(state.range(0)));
  const std::unique_ptr<aiScene> scene = sceneOf(grid);
  const BenchFiles::ScratchFile path = benchFile("bench-export.stl");
  Assimp::Exporter exporter;
  for (auto _ : state)
    if (exporter.Export(scene.get(), "stlb", path.path()) != AI_SUCCESS)
      state.SkipWithError("assimp export failed");
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(grid.triangles()));
}

void SrfImport(benchmark::State& state)
{
  const Grid grid(sideFor(state.range(0)));
  const BenchFiles::ScratchFile path = benchFile("bench-import.srf");
  QRNSkinReader(skinOf(grid).get()).saveMeshSRF(path.c_str(), 'M', "", true, false);
  for (auto _ : state) {
    QRNSkin skin;
    if (!QRNSkinReader(&skin).loadMeshSRF(path.c_str(), 'M', false, false))
      state.SkipWithError("import failed");
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(grid.triangles()));
}

void StlImportBaseline(benchmark::State& state)
{
  const Grid grid(sideFor(state.range(0)));
  const BenchFiles::ScratchFile path = benchFile("bench-import.stl");
  Assimp::Exporter().Export(sceneOf(grid).get(), "stlb", path.path());
  for (auto _ : state) {
    Assimp::Importer importer;
    if (!importer.ReadFile(path.path(), 0))
      state.SkipWithError("assimp import failed");
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(grid.triangles()));
}

}  // namespace

BENCHMARK(SrfExport)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(StlExportBaseline)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(SrfImport)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(StlImportBaseline)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
