#pragma once
// Polyhedral skins for the shell tests: each face a polygon patch whose
// loop runs in the vertex order given (so its normal follows the right-hand
// rule), edges shared between faces by their end vertices.

#include "TopologyFixture.h"

#include <SkinForge/QRNShell.h>
#include <SurfKit/QRNPolygon.h>

#include <map>

struct ShellFixture : TopologyFixture
{
  std::vector<QRNNode*> nodes;
  std::map<std::pair<int, int>, QRNEdge*> edges;
  int faceCount = 0;

  int vertex(double x, double y, double z)
  {
    nodes.push_back(node(x, y, z));
    return static_cast<int>(nodes.size()) - 1;
  }
  QRNPatch* face(const std::vector<int>& ring)
  {
    std::vector<QRNReal3D> points;
    for (int i : ring)
      points.push_back(nodes[i]->coord);
    QRNPatch* p = patch();
    p->surface = new QRNPolygon(&skin, points);
    p->surface->init(false);
    p->surface->computeBoundingBox();
    p->fileIndex = ++faceCount;
    auto* l = new QRNLoop();
    QRNTract* last = nullptr;
    for (std::size_t k = 0; k < ring.size(); ++k) {
      const int a = ring[k], b = ring[(k + 1) % ring.size()];
      const auto key = std::make_pair(std::min(a, b), std::max(a, b));
      QRNEdge*& e = edges[key];
      if (!e)
        e = edge(nodes[key.first], nodes[key.second]);
      if (!e->incPatches.contains(p))
        e->incPatches.pushBack(p);
      auto* t = new QRNTract(e, a == key.first);
      (last ? last->next : l->head) = t;
      last = t;
    }
    last->next = l->head;
    p->insLoop(l);
    return p;
  }
  // The unit cube [0,1]^3 scaled and moved, faces wound outward.
  std::vector<QRNPatch*> box(QRNReal3D lo, QRNReal3D hi)
  {
    int v[8];
    for (int i = 0; i < 8; ++i)
      v[i] = vertex(i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z);
    const int faces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    std::vector<QRNPatch*> out;
    for (const auto& f : faces)
      out.push_back(face({v[f[0]], v[f[1]], v[f[2]], v[f[3]]}));
    return out;
  }
};
