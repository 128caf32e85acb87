// The skin model file on a patch meshed by 10^6 triangles (a 1000 x 500
// grid of quads split in two, on about 5 x 10^5 patch vertices): save and
// load, beside an ASCII PLY of the same vertex and triangle arrays written
// by assimp's exporter and read by its importer, in the same run.

#include <SkinForge/QRNMesh2D.h>
#include <SkinForge/QRNMeshVert.h>
#include <SkinForge/QRNPatch.h>
#include <SkinForge/QRNSkin.h>
#include <SkinForge/QRNSkinReader.h>

#include "BenchFiles.h"

#include <assimp/Exporter.hpp>
#include <assimp/Importer.hpp>
#include <assimp/scene.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kColumns = 1000;
constexpr int kRows = 500;
constexpr long kTriangles = 2L * kColumns * kRows;

struct Grid
{
  std::vector<QRNReal3D> points;
  std::vector<unsigned> triangles;
};

// A gently curved sheet, so the coordinates need their digits.
const Grid& grid()
{
  static const Grid g = [] {
    Grid out;
    for (int i = 0; i <= kColumns; ++i)
      for (int j = 0; j <= kRows; ++j) {
        const double x = i * 0.01, y = j * 0.01;
        out.points.emplace_back(x, y, 0.1 * std::sin(x) * std::cos(y));
      }
    const auto at = [](int i, int j) { return static_cast<unsigned>(i * (kRows + 1) + j); };
    for (int i = 0; i < kColumns; ++i)
      for (int j = 0; j < kRows; ++j)
        out.triangles.insert(out.triangles.end(),
                             {at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i + 1, j + 1), at(i, j + 1), at(i, j)});
    return out;
  }();
  return g;
}

std::string scratch(const char* suffix)
{
  return BenchFiles::scratchPath(std::string("skin-model") + suffix);
}

std::unique_ptr<QRNSkin> meshedSkin()
{
  auto skin = std::make_unique<QRNSkin>();
  const double w = kColumns * 0.01, h = kRows * 0.01;
  QRNPatch* patch = skin->insPolygon({{0, 0, 0}, {w, 0, 0}, {w, h, 0}, {0, h, 0}}, 1);
  skin->insertNewEntitiesWithoutComputation();
  const Grid& g = grid();
  std::vector<QRNMeshVert*> vertices;
  vertices.reserve(g.points.size());
  for (const QRNReal3D& p : g.points)
    vertices.push_back(patch->mesh->insVert(p, false));
  for (std::size_t t = 0; t < g.triangles.size(); t += 3)
    patch->mesh->insElemAsGiven(
        {vertices[g.triangles[t]], vertices[g.triangles[t + 1]], vertices[g.triangles[t + 2]]});
  return skin;
}

const std::string& savedModel()
{
  static const BenchFiles::ScratchFile file([] {
    const std::string p = scratch(".skin");
    auto skin = meshedSkin();
    QRNSkinReader(skin.get()).saveSkinModel(p.c_str());
    return p;
  }());
  return file.path();
}

std::unique_ptr<aiScene> plyScene()
{
  const Grid& g = grid();
  std::vector<aiVector3D> vertices;
  vertices.reserve(g.points.size());
  for (const QRNReal3D& p : g.points)
    vertices.emplace_back(static_cast<ai_real>(p.x), static_cast<ai_real>(p.y), static_cast<ai_real>(p.z));
  return BenchFiles::triangleScene(vertices, g.triangles);
}

void BM_SkinModelSave(benchmark::State& state)
{
  auto skin = meshedSkin();
  const BenchFiles::ScratchFile path(scratch("-save.skin"));
  for (auto _ : state)
    if (!QRNSkinReader(skin.get()).saveSkinModel(path.c_str()))
      state.SkipWithError("save failed");
  state.SetItemsProcessed(state.iterations() * kTriangles);
}
BENCHMARK(BM_SkinModelSave)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SkinModelLoad(benchmark::State& state)
{
  const std::string& path = savedModel();
  for (auto _ : state) {
    auto skin = std::make_unique<QRNSkin>();
    if (!QRNSkinReader(skin.get()).loadSkinModel(path.c_str()))
      state.SkipWithError("load failed");
    // Tearing the skin down is not the load's work.
    state.PauseTiming();
    skin.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kTriangles);
}
BENCHMARK(BM_SkinModelLoad)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_AssimpPlyAsciiExport(benchmark::State& state)
{
  const std::unique_ptr<aiScene> scene = plyScene();
  const BenchFiles::ScratchFile path(scratch("-export.ply"));
  for (auto _ : state) {
    Assimp::Exporter exporter;
    if (exporter.Export(scene.get(), "ply", path.path()) != AI_SUCCESS)
      state.SkipWithError(exporter.GetErrorString());
  }
  state.SetItemsProcessed(state.iterations() * kTriangles);
}
BENCHMARK(BM_AssimpPlyAsciiExport)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_AssimpPlyAsciiImport(benchmark::State& state)
{
  const BenchFiles::ScratchFile path(scratch("-import.ply"));
  {
    const std::unique_ptr<aiScene> scene = plyScene();
    Assimp::Exporter exporter;
    if (exporter.Export(scene.get(), "ply", path.path()) != AI_SUCCESS) {
      state.SkipWithError(exporter.GetErrorString());
      return;
    }
  }
  for (auto _ : state) {
    Assimp::Importer importer;
    const aiScene* read = importer.ReadFile(path.path(), 0);
    if (!read || read->mNumMeshes == 0)
      state.SkipWithError(importer.GetErrorString());
    else
      state.counters["faces"] = read->mMeshes[0]->mNumFaces;
  }
  state.SetItemsProcessed(state.iterations() * kTriangles);
}
BENCHMARK(BM_AssimpPlyAsciiImport)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
