#pragma once
// The paver tests' fixture: a patch on a plane (or any surface) with its
// front loaded as the meshing driver loads it (boundary vertices in an edge
// mesh with their (u, v), rings with the patch on their right, the
// rectangle, the settings and steps), the conformity check by meshio, and
// access to the paver's private steps.
#include "TopologyFixture.h"

#include <SkinForge/QRNMesh1D.h>
#include <SkinForge/QRNMesh2D.h>
#include <SkinForge/QRNMeshElem.h>
#include <SkinForge/QRNMeshLoop.h>
#include <SkinForge/QRNMeshVert.h>
#include <SkinForge/QRNPatch.h>
#include <SkinForge/QRNSkin.h>
#include <Basics/QRNComputation.h>
#include <SurfKit/QRNCylinder.h>
#include <SurfKit/QRNPolygon.h>
#include <TestSupport/RunTool.h>
#include <TestSupport/TempFolder.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <deque>
#include <functional>
#include <string>
#include <vector>

// The paver's private steps, for the tests.
class QRNPaverAccess
{
public:
  static bool equilateralTri(QRNMesh2D& m, Mesh2DPoint& P) { return m.computeThirdVertexForEquilateralTri(P); }
  static void isoTri(QRNMesh2D& m, Mesh2DPoint& P) { m.computeThirdVertexForIsoparametricTri(P); }
  static void isoQuad(QRNMesh2D& m, Mesh2DPoint& C, Mesh2DPoint& D) { m.computeVerticesForIsoparametricQuad(C, D); }
  static bool snap(QRNMesh2D& m, Mesh2DPoint& X, QRNMeshLoop*& l, QRNMeshEdge*& e, bool quad)
  {
    return m.vertexBestApproximating(X, l, e, quad);
  }
  static int intersect(QRNMesh2D& m, Mesh2DPoint& P, QRNMeshLoop*& l, QRNMeshEdge*& e)
  {
    return m.checkFrontIntersection(P, l, e);
  }
  static int stepTri(QRNMesh2D& m) { return m.advanceFrontWithTri(); }
  static int stepQuad(QRNMesh2D& m) { return m.advanceFrontWithQuad(); }
  // The front index the front tests use (null: the whole front).
  static void useIndex(QRNMesh2D& m, PaverFrontIndex* index) { m.frontIndex = index; }
  static int fuseQuad(QRNMesh2D& m, QRNMeshLoop* l, QRNMeshEdge* f) { return m.fuseLoopsWithQuad(l, f); }
};

namespace PaverTesting {

// A host that answers yes/no questions from a script (yes when it runs out)
// and records every text.
struct ScriptedHost
{
  static std::deque<bool>& answers()
  {
    static std::deque<bool> a;
    return a;
  }
  static std::vector<std::string>& texts()
  {
    static std::vector<std::string> t;
    return t;
  }
  static bool answer(const char* text, QRNSkin::MessageType)
  {
    texts().push_back(text);
    if (answers().empty())
      return true;
    const bool a = answers().front();
    answers().pop_front();
    return a;
  }
  explicit ScriptedHost(std::deque<bool> script)
  {
    answers() = std::move(script);
    texts().clear();
    QRNSkin::setMessageCB(answer);
  }
  ~ScriptedHost() { QRNSkin::setMessageCB(nullptr); }
};

struct PaverFixture : testing::Test
{
  QRNSkin skin;
  QRNPatch* patch = skin.insPatch();
  QRNMesh1D rim{nullptr, &skin};
  std::vector<std::pair<QRNReal2D, QRNReal2D>> front;
  TestSupport::TempFolder folder{"skinforge-paver"};

  QRNMesh2D& mesh() { return *patch->mesh; }

  void plane()
  {
    if (patch->surface)
      return;
    auto* p = new QRNPolygon(&skin, {QRNReal3D(0, 0, 0), QRNReal3D(4, 0, 0), QRNReal3D(4, 4, 0), QRNReal3D(0, 4, 0)});
    ASSERT_TRUE(p->init(true));
    patch->surface = p;
  }
  QRNMeshVert* vertex(const QRNReal2D& uv)
  {
    return rim.insVert(uv, patch->surface->evaluateAt(uv), true, false);
  }
  // One front loop through the corners, in the front's direction (the
  // patch on the right), each side cut into pieces of about `step`.
  QRNMeshLoop* ring(const std::vector<QRNReal2D>& corners, double step, bool single = false)
  {
    std::vector<QRNMeshVert*> chain;
    for (std::size_t k = 0; k < corners.size(); ++k) {
      const QRNReal2D& a = corners[k];
      const QRNReal2D& b = corners[(k + 1) % corners.size()];
      const double length = std::hypot(b.x - a.x, b.y - a.y);
      const int pieces = std::max(1, static_cast<int>(std::lround(length / step)));
      for (int i = 0; i < pieces; ++i) {
        const double t = static_cast<double>(i) / pieces;
        chain.push_back(vertex(QRNReal2D(a.x + t * (b.x - a.x), a.y + t * (b.y - a.y))));
      }
    }
    for (std::size_t k = 0; k < chain.size(); ++k)
      front.emplace_back(chain[k]->surfaceParameters, chain[(k + 1) % chain.size()]->surfaceParameters);
    chain.push_back(chain.front());
    return mesh().loadPolygonalLoop(patch, chain, true, single);
  }
  // What the meshing driver does before the paver runs.
  void prepare(int kind, double length, bool quads)
  {
    mesh().settings.kind = kind;
    mesh().settings.length = length;
    mesh().settings.quadrilaterals = quads;
    mesh().parameterSteps[0] = mesh().parameterSteps[1] = length;
    mesh().updateBoundingRectangle();
  }
  int pave()
  {
    QRNComputation computation;
    return mesh().meshByAdvancingFront(computation);
  }
  void writeSTL(const std::string& path, bool parameters)
  {
    std::FILE* file = std::fopen(path.c_str(), "w");
    std::fputs("solid mesh\n", file);
    for (const QRNMeshElem* e = mesh().firstElement; e; e = e->next) {
      for (int k = 1; k + 1 < e->numVerts; ++k) {
        std::fputs(" facet normal 0 0 0\n  outer loop\n", file);
        for (const QRNMeshVert* v : {e->verts[0], e->verts[k], e->verts[k + 1]}) {
          const QRNReal3D p = parameters ? QRNReal3D(v->surfaceParameters.x, v->surfaceParameters.y, 0) : v->position;
          std::fprintf(file, "   vertex %.17g %.17g %.17g\n", p.x, p.y, p.z);
        }
        std::fputs("  endloop\n endfacet\n", file);
      }
    }
    std::fputs("endsolid mesh\n", file);
    std::fclose(file);
  }
  // The meshio check of the paved patch: "ok\n" or the faults.
  std::string check(double area, int euler)
  {
    writeSTL(folder.file("xyz.stl"), false);
    writeSTL(folder.file("uv.stl"), true);
    std::FILE* file = std::fopen(folder.file("front.txt").c_str(), "w");
    for (const auto& [s, t] : front)
      std::fprintf(file, "%.17g %.17g %.17g %.17g\n", s.x, s.y, t.x, t.y);
    std::fclose(file);
    char a[64];
    std::snprintf(a, sizeof a, "%.17g", area);
    const TestSupport::ToolResult run =
        TestSupport::RunTool({GPR_PYTHON3, std::string(SKIN_TEST_DIR) + "/python/paver_check.py", folder.file("xyz.stl"),
                              folder.file("uv.stl"), folder.file("front.txt"), a, std::to_string(euler)});
    return run.status == 0 ? run.out : "checker failed: " + run.out;
  }
  bool uses(const QRNMeshVert* v) const
  {
    for (const QRNMeshElem* e = patch->mesh->firstElement; e; e = e->next)
      for (int i = 0; i < e->numVerts; ++i)
        if (e->verts[i] == v)
          return true;
    return false;
  }
};

using R2 = QRNReal2D;

}  // namespace PaverTesting
