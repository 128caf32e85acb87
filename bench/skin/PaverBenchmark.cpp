// The paver on the unit square at the step that gives about 10^5 triangles,
// beside gmsh's frontal 2D mesher on the same square and target size, in the
// same run. The counters hold the element counts.

#include <SkinForge/QRNMesh1D.h>
#include <SkinForge/QRNMesh2D.h>
#include <SkinForge/QRNMeshLoop.h>
#include <SkinForge/QRNMeshVert.h>
#include <SkinForge/QRNPatch.h>
#include <SkinForge/QRNSkin.h>
#include <SkinForge/QRNUSSGrid.h>
#include <Basics/QRNComputation.h>
#include <SurfKit/QRNPolygon.h>

#include <benchmark/benchmark.h>
#include <gmsh.h>

#include <cmath>
#include <vector>

namespace {

// An equilateral triangle of side L has area L^2 sqrt(3) / 4.
double stepFor(double triangles) { return std::sqrt(4.0 / (std::sqrt(3.0) * triangles)); }

void BM_PaverSquare(benchmark::State& state)
{
  const double L = stepFor(static_cast<double>(state.range(0)));
  const int pieces = static_cast<int>(std::lround(1.0 / L));
  int made = 0;
  for (auto _ : state) {
    state.PauseTiming();
    QRNSkin skin;
    skin.maxNumTriPerPatch = 10000000;
    // The vertex grid the meshing driver sets up: new vertices are looked up there.
    const std::int32_t counts[3] = {100, 100, 1};
    const double sizes[3] = {0.01, 0.01, 1.0};
    skin.getCellGrid().allocate(QRNReal3D(), counts, sizes);
    skin.getCellGrid().wrapCount = 100;
    skin.getCellGrid().wrapStep = 0.01;
    QRNPatch* patch = skin.insPatch();
    auto* plane = new QRNPolygon(&skin, {QRNReal3D(0, 0, 0), QRNReal3D(1, 0, 0), QRNReal3D(1, 1, 0), QRNReal3D(0, 1, 0)});
    plane->init(true);
    patch->surface = plane;
    QRNMesh1D rim(nullptr, &skin);
    const QRNReal2D corners[4] = {QRNReal2D(0, 0), QRNReal2D(0, 1), QRNReal2D(1, 1), QRNReal2D(1, 0)};
    std::vector<QRNMeshVert*> ring;
    for (int k = 0; k < 4; ++k) {
      const QRNReal2D& a = corners[k];
      const QRNReal2D& b = corners[(k + 1) % 4];
      for (int i = 0; i < pieces; ++i) {
        const double t = static_cast<double>(i) / pieces;
        const QRNReal2D uv(a.x + t * (b.x - a.x), a.y + t * (b.y - a.y));
        ring.push_back(rim.insVert(uv, QRNReal3D(uv.x, uv.y, 0), false, false));
      }
    }
    ring.push_back(ring.front());
    QRNMesh2D& mesh = *patch->mesh;
    mesh.loadPolygonalLoop(patch, ring, true, false);
    mesh.settings.kind = QRNMesh2DSettings::PAVER;
    mesh.settings.length = 1.0 / pieces;
    mesh.updateBoundingRectangle();
    QRNComputation computation;
    state.ResumeTiming();
    made = mesh.meshByAdvancingFront(computation);
    state.PauseTiming();
    patch->mesh->clear();
    state.ResumeTiming();
  }
  state.counters["elements"] = made;
}

void BM_GmshFrontalSquare(benchmark::State& state)
{
  const double L = stepFor(static_cast<double>(state.range(0)));
  std::size_t made = 0;
  gmsh::initialize();
  gmsh::option::setNumber("General.Terminal", 0);
  for (auto _ : state) {
    state.PauseTiming();
    gmsh::clear();
    gmsh::model::add("square");
    const int p1 = gmsh::model::geo::addPoint(0, 0, 0, L);
    const int p2 = gmsh::model::geo::addPoint(1, 0, 0, L);
    const int p3 = gmsh::model::geo::addPoint(1, 1, 0, L);
    const int p4 = gmsh::model::geo::addPoint(0, 1, 0, L);
    const int l1 = gmsh::model::geo::addLine(p1, p2);
    const int l2 = gmsh::model::geo::addLine(p2, p3);
    const int l3 = gmsh::model::geo::addLine(p3, p4);
    const int l4 = gmsh::model::geo::addLine(p4, p1);
    const int loop = gmsh::model::geo::addCurveLoop({l1, l2, l3, l4});
    gmsh::model::geo::addPlaneSurface({loop});
    gmsh::model::geo::synchronize();
    gmsh::option::setNumber("Mesh.Algorithm", 6);  // frontal-Delaunay ("front2d")
    state.ResumeTiming();
    gmsh::model::mesh::generate(2);
    state.PauseTiming();
    std::vector<int> types;
    std::vector<std::vector<std::size_t>> tags, nodes;
    gmsh::model::mesh::getElements(types, tags, nodes, 2);
    made = 0;
    for (const auto& t : tags)
      made += t.size();
    state.ResumeTiming();
  }
  gmsh::finalize();
  state.counters["elements"] = static_cast<double>(made);
}

}  // namespace

BENCHMARK(BM_PaverSquare)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_GmshFrontalSquare)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_MAIN();
