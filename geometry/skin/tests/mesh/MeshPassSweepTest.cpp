// Every pass over every fixture (unit square, L-shaped patch, cylinder
// strip, the 12-triangle cube as a free surface mesh) leaves a conforming
// mesh: the meshes are written as STL and checked in one meshio run.

#include "MeshPassFixture.h"

#include <SkinForge/MeshRandom.h>
#include <Basics/QRNComputation.h>
#include <SurfKit/QRNCylinder.h>

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <sstream>

namespace {

using Build = std::function<std::unique_ptr<PatchFixture>()>;

// A 4 by 4 grid with false as second argument gives two triangles per cell, so the fixture starts
// with 32 triangles.
std::unique_ptr<PatchFixture> square()
{
  auto f = std::make_unique<PatchFixture>(PatchFixture::unitSquare());
  f->grid(4, false);
  return f;
}

std::unique_ptr<PatchFixture> quads()
{
  auto f = std::make_unique<PatchFixture>(PatchFixture::unitSquare());
  f->grid(4, true);
  return f;
}

std::unique_ptr<PatchFixture> lShape()
{
  // make_unique cannot deduce a type from a braced list, so the vector of corners is named
  // outright.
  auto f = std::make_unique<PatchFixture>(
      std::vector<QRNReal3D>{{0, 0, 0}, {1, 0, 0}, {1, 0.5, 0}, {0.5, 0.5, 0}, {0.5, 1, 0}, {0, 1, 0}});
  // True for the outer frame of the grid and for the two inner sides of the L. Index 2 of 4 is
  // coordinate 0.5, where those sides run.
  f->grid(4, false, PatchFixture::flat, [](int i, int j) {
    return i == 0 || j == 0 || i == 4 || j == 4 || (i >= 2 && j == 2) || (i == 2 && j >= 2);
  });
  for (QRNMeshElem* e : f->elements()) {
    const QRNReal3D c = e->getCentroid();
    // The centroid decides, because the corners of neighbouring cells share the 0.5 lines. A
    // centroid lies strictly inside its cell, so the test picks the upper right 2 by 2 cells: 8 of
    // the 32 triangles go and 24 stay.
    if (c.x > 0.5 && c.y > 0.5)
      f->mesh->elimElem(e);
  }
  return f;
}

std::unique_ptr<PatchFixture> cylinder()
{
  auto f = std::make_unique<PatchFixture>(std::function<QRNSurface*(QRNSkinParameters*)>([](QRNSkinParameters* p) {
    return static_cast<QRNSurface*>(new QRNCylinder(p, 1.0, 1.0, QRNReal3D(0, 0, 0), QRNMatrix3D()));
  }));
  f->patch->surface->init(true);
  f->patch->surface->computeBoundingBox();
  QRNSurface* s = f->patch->surface;
  // u runs over the first surface parameter from pi/2 + 0.2 (about 1.77) to 3pi/2 - 0.2 (about
  // 4.51). The strip spans pi - 0.4 and so never closes on itself.
  f->grid(4, false, [s](double u, double v) { return s->evaluateAt(M_PI / 2 + 0.2 + u * (M_PI - 0.4), v); });
  return f;
}

std::unique_ptr<PatchFixture> cube()
{
  auto f = std::make_unique<PatchFixture>(PatchFixture::unitSquare());
  // The cube as a free surface mesh: no patch, vertices in the mesh.
  f->mesh->patches.clear();
  QRNMeshVert* v[8];
  // The bits of i are the coordinates: corner 5 is binary 101, which gives x = 1, y = 0, z = 1.
  for (int i = 0; i < 8; ++i)
    v[i] = f->mesh->insVert(QRNReal3D(i & 1, (i >> 1) & 1, (i >> 2) & 1), false);
  // Each row walks round its face so that the normal points out of the cube; 0, 2, 3, 1 gives -z.
  // Cutting along the first and third corner keeps that winding, so neighbouring triangles run
  // along their common side in opposite directions.
  const int faces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
  for (const auto& q : faces) {
    f->mesh->insTri(v[q[0]], v[q[1]], v[q[2]]);
    f->mesh->insTri(v[q[0]], v[q[2]], v[q[3]]);
  }
  return f;
}

struct Pass
{
  const char* name;
  std::function<void(PatchFixture&)> run;
};

}  // namespace

TEST(MeshPassSweepTest, EveryPassKeepsEveryFixtureConforming)
{
  const std::pair<const char*, Build> fixtures[] = {
      {"square", square}, {"quads", quads}, {"L", lShape}, {"cylinder", cylinder}, {"cube", cube}};
  // The lambdas below capture progress and centre by reference, so both must outlive the passes;
  // every run shares these two objects.
  QRNComputation progress;
  QRNReal3D centre(0.5, 0.5, 0);
  const Pass passes[] = {
      {"delaunay", [](PatchFixture& f) { f.mesh->refineMeshByDelaunayFlipping(nullptr); }},
      {"quality", [](PatchFixture& f) { f.mesh->refineMeshByBestQualityFlipping(nullptr); }},
      {"degenerate", [](PatchFixture& f) { f.mesh->refineMeshByFlippingDegenerateEdges(); }},
      {"corners", [](PatchFixture& f) { f.mesh->refineMeshByFlippingCornerTriangles(f.skin.getGlobalMesh()); }},
      {"unnecessary",
       [](PatchFixture& f) { f.mesh->refineMeshByEliminatingUnnecessaryTriangles(0.5, f.skin.getGlobalMesh()); }},
      {"long", [&](PatchFixture& f) { f.mesh->refineMeshBySplittingAllEdgesLongerThan(0.2, f.skin.getGlobalMesh(), progress); }},
      {"short",
       [&](PatchFixture& f) {
         f.mesh->refineMeshByEliminatingEdgesShorterThan(0.3, false, f.skin.getGlobalMesh(), progress, 1, 0, false);
       }},
      {"valence", [](PatchFixture& f) {
         f.mesh->refineMeshByEliminating3valentVertices(false, true, false);
         f.mesh->refineMeshByEliminating2ValentVertices();
       }},
      {"quads", [](PatchFixture& f) { f.mesh->splitAllQuadrilaterals(false); }},
      {"submesh", [](PatchFixture& f) { QRNMesh2D::submesh(f.elements(), f.skin.getGlobalMesh()); }},
      {"simplify",
       [&](PatchFixture& f) {
         f.mesh->simplifyMeshByQuadrics(0.5, false, f.mesh, progress, 2, 0.0, std::numeric_limits<double>::max(), true);
       }},
      {"smooth", [&](PatchFixture& f) {
         f.mesh->laplacianSmoothing(progress, 0.0);
         f.mesh->sideSmoothing(progress);
       }},
      {"noise", [&](PatchFixture& f) {
         f.mesh->addFractalNoise(f.skin.getGlobalMesh(), 0.1, 0.2, 0.05, 0.5, centre, -1.0, progress, false);
       }},
  };
  TestSupport::TempFolder folder("skinforge-sweep");
  std::vector<std::string> args{GPR_PYTHON3, std::string(SKIN_TEST_DIR) + "/python/mesh_conformity.py", "conformity"};
  for (const auto& [fixture, build] : fixtures)
    for (const Pass& pass : passes) {
      // The generator is put back before each build, so the noise of one pairing does not depend
      // on which passes ran before it.
      MeshRandom::restore(1);
      std::unique_ptr<PatchFixture> f = build();
      pass.run(*f);
      EXPECT_GT(f->mesh->getNumElements(), 0) << fixture << " " << pass.name;
      // Fixture and pass together make the file name unique, as in "quads-quads.stl". The folder
      // object has to live until the script has read the files.
      const std::string stl = f->writeStlTo(folder.file(std::string(fixture) + "-" + pass.name + ".stl"));
      args.push_back(stl);
    }
  const TestSupport::ToolResult r = TestSupport::RunTool(args);
  ASSERT_EQ(r.status, 0) << r.out;
  std::istringstream lines(r.out);
  std::string line;
  int checked = 0;
  while (std::getline(lines, line)) {
    ++checked;
    EXPECT_EQ(line.substr(line.size() - 4), ": ok") << line;
  }
  // The three leading arguments are the interpreter, the script and its mode. With 5 fixtures and
  // 13 passes there are 68 arguments and 65 lines to expect, so a mesh the script skipped shows up
  // here.
  EXPECT_EQ(checked, static_cast<int>(args.size()) - 3);
}
