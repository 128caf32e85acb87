#pragma once
// A skin that builds nodes, edges over segments and patches over square
// polygons of the plane z = 0, all owned by the skin (newly inserted until
// `commit` moves them to the main lists).

#include <SkinForge/ListImpl.h>
#include <SkinForge/QRNEdge.h>
#include <SkinForge/QRNLoop.h>
#include <SkinForge/QRNMesh1D.h>
#include <SkinForge/QRNMesh2D.h>
#include <SkinForge/QRNNode.h>
#include <SkinForge/QRNPatch.h>
#include <SkinForge/QRNSkin.h>
#include <SurfKit/QRNPolygon.h>
#include <SurfKit/QRNSegment.h>

#include "PatchTracts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>
#include <vector>

template <typename T>
std::vector<T> listItems(const ListImpl<T>& list)
{
  std::vector<T> out;
  list.forEach([&](T item) { out.push_back(item); });
  return out;
}

namespace SkinTopology {

template <typename T>
bool holds(const ListImpl<T>& list, T item)
{
  return list.contains(item);
}

using SkinTracts::eachTract;

// Each entity's mesh lists it, and each mesh lists exactly the entities pointing to it.
template <typename Entity, typename Mesh>
void checkShared(const std::vector<Entity*>& entities, Mesh* Entity::*meshOf,
                 std::vector<Entity*> Mesh::*listed, const char* kind, std::ostringstream& out)
{
  std::map<Mesh*, std::multiset<Entity*>> pointing;
  for (Entity* e : entities)
    if (e->*meshOf)
      pointing[e->*meshOf].insert(e);
  for (const auto& m : pointing) {
    const std::vector<Entity*>& l = m.first->*listed;
    const std::multiset<Entity*> inList(l.begin(), l.end());
    if (inList != m.second)
      out << kind << " mesh " << m.first << " lists " << l.size() << " entities, " << m.second.size()
          << " point to it\n";
  }
}

}  // namespace SkinTopology

// Incidences are symmetric, every tract's edge lists its patch, no entity
// sits in both a sewn and a new list, and every shared mesh lists exactly
// the entities that point to it.
inline testing::AssertionResult checkTopology(QRNSkin& skin)
{
  using namespace SkinTopology;
  std::ostringstream out;
  std::vector<QRNNode*> nodes;
  for (auto* list : {&skin.getNodeList(), &skin.getTempNodeList()})
    list->forEach([&](QRN::CompGeom::Mesher::Node* n) {
      if (auto* node = dynamic_cast<QRNNode*>(n))
        nodes.push_back(node);
    });
  std::vector<QRNEdge*> edges = listItems(skin.getEdgeList());
  for (QRNEdge* e : listItems(skin.getTempEdgeList()))
    edges.push_back(e);
  std::vector<QRNPatch*> patches = listItems(skin.getPatchList());
  for (QRNPatch* p : listItems(skin.getTempPatchList()))
    patches.push_back(p);
  skin.getNodeList().forEach([&](QRN::CompGeom::Mesher::Node* n) {
    if (skin.getTempNodeList().contains(n))
      out << "node " << n << " is sewn and new\n";
  });
  skin.getEdgeList().forEach([&](QRNEdge* e) {
    if (skin.getTempEdgeList().contains(e))
      out << "edge " << e << " is sewn and new\n";
  });
  skin.getPatchList().forEach([&](QRNPatch* p) {
    if (skin.getTempPatchList().contains(p))
      out << "patch " << p << " is sewn and new\n";
  });
  for (QRNNode* n : nodes)
    n->incEdges.forEach([&](QRNEdge* e) {
      if (e && e->firstNode != n && e->lastNode != n)
        out << "node " << n << " lists edge " << e << " that does not end there\n";
    });
  for (QRNEdge* e : edges) {
    for (QRNNode* n : {e->firstNode, e->lastNode})
      if (n && !holds(n->incEdges, e))
        out << "edge " << e << " ends at node " << n << " that does not list it\n";
    e->incPatches.forEach([&](QRNPatch* p) {
      bool used = false;
      eachTract(p, [&](QRNTract* t) { used = used || t->edge == e; });
      if (!used)
        out << "edge " << e << " lists patch " << p << " whose loops do not use it\n";
    });
  }
  for (QRNPatch* p : patches)
    eachTract(p, [&](QRNTract* t) {
      if (t->edge && !holds(t->edge->incPatches, p))
        out << "tract edge " << t->edge << " does not list patch " << p << "\n";
    });
  checkShared(edges, &QRNEdge::mesh, &QRNMesh1D::edges, "edge", out);
  checkShared(patches, &QRNPatch::mesh, &QRNMesh2D::patches, "patch", out);
  const std::string problems = out.str();
  if (problems.empty())
    return testing::AssertionSuccess();
  return testing::AssertionFailure() << problems;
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
  // One loop over the edges in order, each run forward; the edges list the patch.
  void bound(QRNPatch* patch, const std::vector<QRNEdge*>& edges)
  {
    auto* loop = new QRNLoop();
    QRNTract* last = nullptr;
    for (QRNEdge* x : edges) {
      auto* t = new QRNTract(x, true);
      (last ? last->next : loop->head) = t;
      last = t;
      x->insIncPatch(patch);
    }
    if (last)
      last->next = loop->head;
    patch->insLoop(loop);
  }
  void commit() { skin.insertNewEntitiesWithoutComputation(); }
};
