#pragma once
// A patch over a planar polygon (or another surface) with its patch mesh:
// inner vertices in the patch mesh, rim vertices in the skin's global mesh,
// regular grids of triangles or quadrilaterals, and the independent
// conformity check (the mesh written as STL, read back by meshio, sides
// counted with NumPy).

#include <SkinForge/QRNMesh.h>
#include <SkinForge/QRNMesh2D.h>
#include <SkinForge/QRNMeshElem.h>
#include <SkinForge/QRNMeshVert.h>
#include <SkinForge/QRNPatch.h>
#include <SkinForge/QRNSkin.h>
#include <SurfKit/QRNPolygon.h>
#include <SurfKit/QRNReal2D.h>
#include <TestSupport/RunTool.h>
#include <TestSupport/TempFolder.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

class PatchFixture
{
public:
  // A patch over the polygon through the outline (z = 0 plane by default).
  explicit PatchFixture(const std::vector<QRNReal3D>& outline)
  {
    auto* polygon = new QRNPolygon(&skin, outline);
    polygon->init(true);
    polygon->computeBoundingBox();
    adopt(polygon);
  }
  explicit PatchFixture(QRNSurface* surface) { adopt(surface); }
  // A surface made on the fixture's skin.
  explicit PatchFixture(const std::function<QRNSurface*(QRNSkinParameters*)>& make) { adopt(make(&skin)); }
  PatchFixture(const PatchFixture&) = delete;
  PatchFixture& operator=(const PatchFixture&) = delete;
  ~PatchFixture() { delete patch; }

  static std::vector<QRNReal3D> unitSquare() { return {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}; }

  QRNMeshVert* inner(const QRNReal3D& p)
  {
    QRNReal2D uv;
    patch->surface->parametersAt(p, uv.x, uv.y);
    return mesh->insVert(uv, p, false, false);
  }
  QRNMeshVert* rim(const QRNReal3D& p) { return skin.getGlobalMesh()->insVert(p, false); }

  // (n + 1)^2 vertices over [0, 1]^2 through `place` (rim vertices where
  // `onRim` says so), cells cut into two triangles or kept as quadrilaterals.
  std::vector<QRNMeshVert*> grid(int n, bool quads, const std::function<QRNReal3D(double, double)>& place = flat,
                                 const std::function<bool(int, int)>& onRim = {})
  {
    std::vector<QRNMeshVert*> v;
    for (int j = 0; j <= n; ++j)
      for (int i = 0; i <= n; ++i) {
        const QRNReal3D p = place(double(i) / n, double(j) / n);
        const bool edge = onRim ? onRim(i, j) : (i == 0 || j == 0 || i == n || j == n);
        v.push_back(edge ? rim(p) : inner(p));
      }
    auto at = [&](int i, int j) { return v[j * (n + 1) + i]; };
    for (int j = 0; j < n; ++j)
      for (int i = 0; i < n; ++i) {
        if (quads) {
          mesh->insQuad(at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1));
        } else {
          mesh->insTri(at(i, j), at(i + 1, j), at(i + 1, j + 1));
          mesh->insTri(at(i, j), at(i + 1, j + 1), at(i, j + 1));
        }
      }
    return v;
  }
  static QRNReal3D flat(double u, double v) { return QRNReal3D(u, v, 0.0); }

  std::vector<QRNMeshElem*> elements() const
  {
    std::vector<QRNMeshElem*> out;
    for (QRNMeshElem* e = mesh->firstElement; e; e = e->next)
      out.push_back(e);
    return out;
  }

  // The mesh as ASCII STL (quadrilaterals cut at vertex 0); the file's path.
  std::string writeStl(const std::string& name) const { return writeStlTo(folder.file(name)); }
  std::string writeStlTo(const std::string& path) const
  {
    std::FILE* f = std::fopen(path.c_str(), "w");
    std::fprintf(f, "solid mesh\n");
    for (QRNMeshElem* e = mesh->firstElement; e; e = e->next)
      for (int k = 1; k + 1 < e->numVerts; ++k) {
        std::fprintf(f, " facet normal 0 0 0\n  outer loop\n");
        for (int i : {0, k, k + 1}) {
          const QRNReal3D& p = e->verts[i]->position;
          std::fprintf(f, "   vertex %.12g %.12g %.12g\n", p.x, p.y, p.z);
        }
        std::fprintf(f, "  endloop\n endfacet\n");
      }
    std::fprintf(f, "endsolid mesh\n");
    std::fclose(f);
    return path;
  }
  // "ok", or the first fault the independent script found.
  std::string check(const std::string& mode = "conformity") const
  {
    const std::string path = writeStl(mode + ".stl");
    const TestSupport::ToolResult r =
        TestSupport::RunTool({GPR_PYTHON3, std::string(SKIN_TEST_DIR) + "/python/mesh_conformity.py", mode, path});
    std::string out = r.out;
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r'))
      out.pop_back();
    return r.status == 0 ? out : "script failed: " + out;
  }

  QRNSkin skin;
  QRNPatch* patch = nullptr;
  QRNMesh2D* mesh = nullptr;
  TestSupport::TempFolder folder{"skinforge-meshpass"};

private:
  void adopt(QRNSurface* surface)
  {
    patch = new QRNPatch(&skin);
    patch->surface = surface;
    mesh = patch->mesh;
    mesh->settings.length = 0.25;
  }
};
