#pragma once
// Free-standing surface meshes for the volume tests: vertices and
// triangles or quadrilaterals owned by the fixture, elements linked across
// the sides they share (either direction, through their vertices), and the
// generalised winding number of a closed triangle set as the reference
// answer to point containment.

#include <SkinForge/QRNMesh2D.h>
#include <SkinForge/QRNMeshElem.h>
#include <SkinForge/QRNMeshVert.h>
#include <SkinForge/QRNPatch.h>
#include <SkinForge/QRNSkin.h>
#include <SurfKit/QRNSkinParameters.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <utility>
#include <vector>

struct FaceMesh
{
  QRNSkinParameters parameters;
  std::vector<std::unique_ptr<QRNMeshVert>> verts;
  std::vector<std::unique_ptr<QRNMeshElem>> elems;

  QRNMeshVert* vertex(double x, double y, double z)
  {
    verts.push_back(std::make_unique<QRNMeshVert>(&parameters, QRNReal3D(x, y, z)));
    return verts.back().get();
  }
  QRNMeshElem* element(std::initializer_list<int> ids, int front = 0, int back = 0)
  {
    auto e = std::make_unique<QRNMeshElem>(&parameters);
    e->numVerts = static_cast<int>(ids.size());
    int k = 0;
    for (int id : ids) {
      e->verts[k++] = verts[id].get();
      verts[id]->insIncElem(e.get());
    }
    e->frontVolume = front;
    e->backVolume = back;
    elems.push_back(std::move(e));
    return elems.back().get();
  }
  // Every pair of elements sharing a side's two vertices, both ways.
  void link()
  {
    for (auto& e : elems)
      e->reconstructAdjacencyRelations();
  }
  // The axis box as 12 triangles wound outward; the first vertex index.
  int box(QRNReal3D lo, QRNReal3D hi, int front = 0, int back = 0)
  {
    const int first = static_cast<int>(verts.size());
    for (int i = 0; i < 8; ++i)
      vertex(i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z);
    const int quads[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    for (const auto& q : quads) {
      element({first + q[0], first + q[1], first + q[2]}, front, back);
      element({first + q[0], first + q[2], first + q[3]}, front, back);
    }
    return first;
  }
  // A UV sphere of triangles wound outward.
  void sphere(QRNReal3D c, double radius, int rings, int sectors, int front = 0, int back = 0)
  {
    const int first = static_cast<int>(verts.size());
    vertex(c.x, c.y, c.z + radius);
    for (int i = 1; i < rings; ++i)
      for (int j = 0; j < sectors; ++j) {
        const double t = M_PI * i / rings, p = 2 * M_PI * j / sectors;
        vertex(c.x + radius * std::sin(t) * std::cos(p), c.y + radius * std::sin(t) * std::sin(p),
               c.z + radius * std::cos(t));
      }
    vertex(c.x, c.y, c.z - radius);
    const int south = static_cast<int>(verts.size()) - 1;
    auto ring = [&](int i, int j) { return first + 1 + (i - 1) * sectors + (j % sectors); };
    for (int j = 0; j < sectors; ++j) {
      element({first, ring(1, j), ring(1, j + 1)}, front, back);
      element({south, ring(rings - 1, j + 1), ring(rings - 1, j)}, front, back);
    }
    for (int i = 1; i + 1 < rings; ++i)
      for (int j = 0; j < sectors; ++j) {
        element({ring(i, j), ring(i + 1, j), ring(i + 1, j + 1)}, front, back);
        element({ring(i, j), ring(i + 1, j + 1), ring(i, j + 1)}, front, back);
      }
  }
};

// The fixture's triangles as the mesh of one new patch of the skin, with
// their volume identifiers unless told otherwise, sides linked through a map
// of vertex pairs (fast for large meshes); the elements in the fixture's order.
inline std::vector<QRNMeshElem*> meshIntoPatch(QRNSkin& skin, const FaceMesh& source, QRNPatch** made = nullptr,
                                               bool volumes = true)
{
  QRNPatch* patch = skin.insPatch();
  skin.insertNewEntitiesWithoutComputation();
  skin.clearTempList();
  auto* mesh = new QRNMesh2D(patch);
  patch->mesh = mesh;
  if (made)
    *made = patch;
  std::map<const QRNMeshVert*, QRNMeshVert*> mine;
  for (const auto& v : source.verts)
    mine[v.get()] = mesh->insVert(v->coord(), false);
  std::vector<QRNMeshElem*> elems;
  std::map<std::pair<QRNMeshVert*, QRNMeshVert*>, std::vector<std::pair<QRNMeshElem*, int>>> sides;
  for (const auto& e : source.elems) {
    QRNMeshElem* t = mesh->insTri(mine[e->verts[0]], mine[e->verts[1]], mine[e->verts[2]]);
    if (volumes) {
      t->frontVolume = e->frontVolume;
      t->backVolume = e->backVolume;
    }
    elems.push_back(t);
    for (int i = 0; i < 3; ++i) {
      QRNMeshVert *r = t->verts[i], *q = t->verts[(i + 1) % 3];
      sides[{std::min(r, q), std::max(r, q)}].emplace_back(t, i);
    }
  }
  for (const auto& [key, list] : sides)
    for (const auto& [a, i] : list)
      for (const auto& [b, j] : list)
        if (a != b)
          a->insAdjElem(static_cast<char>(i), b);
  return elems;
}

// Van Oosterom-Strackee solid angles summed over the triangles, over 4 pi.
inline double windingNumber(const std::vector<QRNMeshElem*>& triangles, const QRNReal3D& p)
{
  double sum = 0.0;
  for (const QRNMeshElem* e : triangles) {
    const QRNReal3D a = e->verts[0]->coord() - p, b = e->verts[1]->coord() - p, c = e->verts[2]->coord() - p;
    const double la = a.norm(), lb = b.norm(), lc = c.norm();
    const double num = a.dot(b.cross(c));
    const double den = la * lb * lc + a.dot(b) * lc + b.dot(c) * la + c.dot(a) * lb;
    sum += 2.0 * std::atan2(num, den);
  }
  return sum / (4.0 * M_PI);
}
