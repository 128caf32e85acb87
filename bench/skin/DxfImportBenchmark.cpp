// DXF import of a flat drawing of separate lines (each insertion asks for
// equal nodes and edges among all before it, then the sewing), of copies
// of a block in rows far apart out to 1e114 (too far out for the sewing
// index's fine grid), and of copies of a line at a few spots along it, each
// spot's copies twins that the sewing splits at the others' ends, each
// beside assimp's DXF import of the same file, in the same run.

#include <SkinForge/QRNSkin.h>
#include <SkinForge/QRNSkinReader.h>

#include "BenchFiles.h"

#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

// n lines on a square grid of points 1 apart, none touching another.
std::string linesFile(int n)
{
  std::string text = "0\nSECTION\n2\nENTITIES\n";
  int side = 1;
  while (side * side < n)
    ++side;
  char line[256];
  for (int i = 0; i < n; ++i) {
    const double x = i % side, y = i / side;
    std::snprintf(line, sizeof line, "0\nLINE\n8\n0\n10\n%.17g\n20\n%.17g\n30\n0\n11\n%.17g\n21\n%.17g\n31\n0\n", x,
                  y, x + 0.5, y + 0.25);
    text += line;
  }
  text += "0\nENDSEC\n0\nEOF\n";
  return text;
}

// A block of one line and a line across it, inserted once a row, rows
// 1e114 / n apart.
std::string farRowsFile(int n)
{
  std::string text = "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\nL\n10\n0\n20\n0\n30\n0\n"
                     "0\nLINE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n1\n21\n0\n31\n0\n"
                     "0\nLINE\n8\n0\n10\n0.5\n20\n0\n30\n-0.5\n11\n0.5\n21\n0\n31\n0.5\n"
                     "0\nENDBLK\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n";
  char insert[128];
  for (int i = 1; i <= n; ++i) {
    std::snprintf(insert, sizeof insert, "0\nINSERT\n8\n0\n2\nL\n10\n0\n20\n%.17g\n30\n0\n", 1e114 / n * i);
    text += insert;
  }
  text += "0\nENDSEC\n0\nEOF\n";
  return text;
}

// A block of one line 8 long, inserted n times as a column of 10 copies 2
// apart: the copies overlap along one line, n of them at each spot.
std::string overlapsFile(int n)
{
  std::string text = "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\nL\n10\n0\n20\n0\n30\n0\n"
                     "0\nLINE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n0\n21\n8\n31\n0\n"
                     "0\nENDBLK\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n";
  for (int i = 0; i < n; ++i)
    text += "0\nINSERT\n8\n0\n2\nL\n10\n0\n20\n0\n30\n0\n70\n1\n71\n10\n45\n2\n";
  text += "0\nENDSEC\n0\nEOF\n";
  return text;
}

// Files of each kind, made at their first use.
enum class Drawing
{
  Lines,
  FarRows,
  Overlaps,
};

const char* drawingName(Drawing drawing)
{
  return drawing == Drawing::Lines ? "dxf-lines-" : drawing == Drawing::FarRows ? "dxf-far-rows-" : "dxf-overlaps-";
}

const BenchFiles::ScratchFile& fileFor(int n, Drawing drawing = Drawing::Lines)
{
  static std::map<std::pair<int, Drawing>, BenchFiles::ScratchFile> files;
  const auto key = std::make_pair(n, drawing);
  auto found = files.find(key);
  if (found == files.end()) {
    const std::string path = BenchFiles::scratchPath(drawingName(drawing) + std::to_string(n) + ".dxf");
    found = files.emplace(std::piecewise_construct, std::forward_as_tuple(key), std::forward_as_tuple(path)).first;
    const std::string text = drawing == Drawing::Lines     ? linesFile(n)
                             : drawing == Drawing::FarRows ? farRowsFile(n)
                                                           : overlapsFile(n);
    std::FILE* out = std::fopen(path.c_str(), "wb");
    std::fwrite(text.data(), 1, text.size(), out);
    std::fclose(out);
  }
  return found->second;
}

void dxfImport(benchmark::State& state, Drawing drawing)
{
  const int n = static_cast<int>(state.range(0));
  const BenchFiles::ScratchFile& file = fileFor(n, drawing);
  std::size_t edges = 0;
  for (auto _ : state) {
    QRNSkin skin;
    QRNSkinReader reader(&skin);
    if (!reader.loadDXFModel(file.c_str(), 1)) {
      state.SkipWithError("DXF import failed");
      return;
    }
    edges = skin.getEdgeList().size();
  }
  state.counters["edges"] = static_cast<double>(edges);
  state.SetItemsProcessed(state.iterations() * n);
}

void assimpDxfImport(benchmark::State& state, Drawing drawing)
{
  const int n = static_cast<int>(state.range(0));
  const BenchFiles::ScratchFile& file = fileFor(n, drawing);
  std::size_t primitives = 0;
  for (auto _ : state) {
    Assimp::Importer importer;
    const aiScene* scene = importer.ReadFile(file.path(), 0);
    if (!scene) {
      state.SkipWithError(importer.GetErrorString());
      return;
    }
    primitives = 0;
    for (unsigned m = 0; m < scene->mNumMeshes; ++m)
      primitives += scene->mMeshes[m]->mNumFaces;
  }
  state.counters["primitives"] = static_cast<double>(primitives);
  state.SetItemsProcessed(state.iterations() * n);
}

void DxfLinesImport(benchmark::State& state)
{
  dxfImport(state, Drawing::Lines);
}
void AssimpDxfImportBaseline(benchmark::State& state)
{
  assimpDxfImport(state, Drawing::Lines);
}
void DxfFarRowsImport(benchmark::State& state)
{
  dxfImport(state, Drawing::FarRows);
}
void AssimpDxfFarRowsBaseline(benchmark::State& state)
{
  assimpDxfImport(state, Drawing::FarRows);
}

void DxfOverlapsImport(benchmark::State& state)
{
  dxfImport(state, Drawing::Overlaps);
}
void AssimpDxfOverlapsBaseline(benchmark::State& state)
{
  assimpDxfImport(state, Drawing::Overlaps);
}

}  // namespace

BENCHMARK(DxfLinesImport)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(AssimpDxfImportBaseline)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(DxfFarRowsImport)->Arg(250)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);
BENCHMARK(AssimpDxfFarRowsBaseline)->Arg(250)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);
BENCHMARK(DxfOverlapsImport)->Arg(100)->Arg(250)->Unit(benchmark::kMillisecond);
BENCHMARK(AssimpDxfOverlapsBaseline)->Arg(100)->Arg(250)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
