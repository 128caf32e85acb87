#pragma once
// Skins for the mesh editing tests: square patches of the plane z = h
// meshed by a triangulated grid (vertices in the patch mesh), group
// triangles and wires (vertices in the global mesh), free edges with wires,
// and the python checkers run on whitespace-separated numbers.

#include "SkinFixture.h"

#include <SkinForge/QRNGroup.h>
#include <SkinForge/QRNMesh.h>
#include <SkinForge/QRNMesh1D.h>
#include <SkinForge/QRNMesh2D.h>
#include <SkinForge/QRNMeshElem.h>
#include <SkinForge/QRNMeshVert.h>
#include <SkinForge/QRNMeshWire.h>
#include <SkinForge/QRNPatch.h>
#include <SkinForge/QRNSkin.h>

#include <TestSupport/RunTool.h>

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace MeshEdit {

struct EditSkin : SkinFixture
{
  QRNMesh* global() { return skin.getGlobalMesh(); }

  // The square [x0, x0 + side]^2 at height z, n x n cells, each cut along
  // its diagonal into two triangles.
  QRNPatch* gridPatch(int group, int n, double side = 1.0, double z = 0.0, double x0 = 0.0)
  {
    QRNPatch* p = skin.insPolygon({QRNReal3D(x0, 0, z), QRNReal3D(x0 + side, 0, z), QRNReal3D(x0 + side, side, z),
                                   QRNReal3D(x0, side, z)},
                                  group);
    std::vector<QRNMeshVert*> v;
    for (int j = 0; j <= n; ++j)
      for (int i = 0; i <= n; ++i)
        v.push_back(p->mesh->insVert(QRNReal3D(x0 + side * i / n, side * j / n, z), true));
    auto at = [&](int i, int j) { return v[j * (n + 1) + i]; };
    for (int j = 0; j < n; ++j)
      for (int i = 0; i < n; ++i) {
        p->mesh->insTri(at(i, j), at(i + 1, j), at(i + 1, j + 1));
        p->mesh->insTri(at(i, j), at(i + 1, j + 1), at(i, j + 1));
      }
    return p;
  }
  // The unit square of that group meshed by one quadrilateral.
  QRNPatch* quadPatch(int group)
  {
    QRNPatch* p = skin.insPolygon({QRNReal3D(0, 0, 0), QRNReal3D(1, 0, 0), QRNReal3D(1, 1, 0), QRNReal3D(0, 1, 0)}, group);
    QRNMeshVert* v[4];
    for (int k = 0; k < 4; ++k)
      v[k] = p->mesh->insVert(QRNReal3D(k == 1 || k == 2, k >= 2, 0), true);
    p->mesh->insQuad(v[0], v[1], v[2], v[3]);
    return p;
  }
  // `second` gives up its own mesh for the first's.
  void share(QRNPatch* first, QRNPatch* second)
  {
    second->mesh->patches.clear();
    delete second->mesh;
    second->mesh = first->mesh;
    first->mesh->patches.push_back(second);
  }
  QRNMeshElem* groupTriangle(int group, const QRNReal3D& a, const QRNReal3D& b, const QRNReal3D& c)
  {
    const QRNReal3D corners[3] = {a, b, c};
    return skin.insGroup(group)->getSurfaceMesh()->addTri(corners, global());
  }
  QRNMeshWire* groupWire(int group, const QRNReal3D& a, const QRNReal3D& b)
  {
    return skin.insGroup(group)->getWireMesh()->insWire(global()->insVert(a, true), global()->insVert(b, true));
  }
  // A free edge over the segment, sampled into `wires` equal wires in its own mesh.
  QRNEdge* wiredEdge(int group, const QRNReal3D& a, const QRNReal3D& b, int wires)
  {
    QRNEdge* e = skin.insSegment(a, b, group);
    QRNMeshVert* previous = e->mesh->insVert(0.0, a, true, false);
    QRNMeshWire* last = nullptr;
    for (int k = 1; k <= wires; ++k) {
      const double t = static_cast<double>(k) / wires;
      QRNMeshVert* next = e->mesh->insVert(t, a + (b - a) * t, true, false);
      last = e->mesh->insWireAfter(previous, next, last);
      previous = next;
    }
    return e;
  }
};

inline std::vector<double> numbers(const std::string& text)
{
  std::istringstream in(text);
  std::vector<double> out;
  for (double x; in >> x;)
    out.push_back(x);
  return out;
}

// The checker's standard output for that input.
inline std::string runChecker(const char* script, const std::string& input)
{
  const TestSupport::ToolResult r =
      TestSupport::RunTool({GPR_PYTHON3, std::string(SKIN_MESHEDIT_TEST_DIR) + "/python/" + script}, input);
  EXPECT_EQ(r.status, 0) << script;
  return r.out;
}

inline void put(std::ostream& out, const QRNReal3D& p);

// The checker's points (three numbers each) for a head line and the points, one a line.
inline std::vector<QRNReal3D> checkedPoints(const char* script, const std::string& head,
                                            const std::vector<QRNReal3D>& points)
{
  std::ostringstream in;
  in.precision(17);
  in << head << '\n';
  for (const QRNReal3D& p : points) {
    put(in, p);
    in << '\n';
  }
  const std::vector<double> out = numbers(runChecker(script, in.str()));
  std::vector<QRNReal3D> result;
  for (std::size_t i = 0; i + 2 < out.size(); i += 3)
    result.emplace_back(out[i], out[i + 1], out[i + 2]);
  return result;
}

// A point rounded to a grid of 1 / scale, for comparing point sets.
using PointKey = std::tuple<long long, long long, long long>;

inline PointKey pointKey(const QRNReal3D& p, double scale = 1e8)
{
  auto r = [scale](double x) { return std::llround(x * scale); };
  return PointKey(r(p.x), r(p.y), r(p.z));
}

inline void put(std::ostream& out, const QRNReal3D& p)
{
  out << p.x << ' ' << p.y << ' ' << p.z << ' ';
}

}  // namespace MeshEdit
