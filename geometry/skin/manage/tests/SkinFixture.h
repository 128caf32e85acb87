#pragma once
// A skin that builds nodes, edges over segments and patches over square
// polygons of the plane z = 0, all owned by the skin (newly inserted until
// `commit` moves them to the main lists).

#include <SkinForge/ListImpl.h>
#include <SkinForge/QRNEdge.h>
#include <SkinForge/QRNNode.h>
#include <SkinForge/QRNPatch.h>
#include <SkinForge/QRNSkin.h>
#include <SurfKit/QRNPolygon.h>
#include <SurfKit/QRNSegment.h>

#include <vector>

template <typename T>
std::vector<T> listItems(const ListImpl<T>& list)
{
  std::vector<T> out;
  list.forEach([&](T item) { out.push_back(item); });
  return out;
}

struct SkinFixture
{
  QRNSkin skin;

  QRNNode* node(double x, double y = 0.0, double z = 0.0) { return skin.insNode(QRNReal3D(x, y, z)); }
  // Listed at both nodes.
  QRNEdge* edge(QRNNode* a, QRNNode* b)
  {
    QRNEdge* e = skin.insEdge(a, b);
    e->curve = new QRNSegment(&skin, a->coord, b->coord);
    e->curve->init(true);
    a->insIncEdge(e);
    if (b != a)
      b->insIncEdge(e);
    return e;
  }
  QRNPatch* patch(int group = 0)
  {
    QRNPatch* p = skin.insPatch();
    p->group = group;
    return p;
  }
  // A patch over the square [0, side]^2 at z = 0.
  QRNPatch* square(int group, double side)
  {
    QRNPatch* p = patch(group);
    auto* polygon = new QRNPolygon(&skin, {QRNReal3D(0, 0, 0), QRNReal3D(side, 0, 0), QRNReal3D(side, side, 0),
                                           QRNReal3D(0, side, 0)});
    polygon->init(true);
    p->surface = polygon;
    return p;
  }
  void commit() { skin.insertNewEntitiesWithoutComputation(); }
};
