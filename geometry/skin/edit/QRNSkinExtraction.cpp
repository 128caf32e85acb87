// Taking out of the skin what nothing uses any more: a node without edges,
// an edge without patches, a patch with or without its boundary.

#include <SkinForge/QRNSkin.h>

#include <SkinForge/QRNEdge.h>
#include <SkinForge/QRNLoop.h>
#include <SkinForge/QRNNode.h>
#include <SkinForge/QRNPatch.h>
#include <SkinForge/QRNTract.h>

#include "../model/PatchTracts.h"

#include <algorithm>
#include <vector>

namespace {

// The tracts of the patch's loops, each loop from its head around the ring.
std::vector<QRNTract*> tractsOf(QRNPatch* patch)
{
  std::vector<QRNTract*> tracts;
  SkinTracts::eachTract(patch, [&](QRNTract* t) { tracts.push_back(t); });
  return tracts;
}

template <typename T>
std::vector<T*> itemsOf(const ListImpl<T*>& list)
{
  std::vector<T*> out;
  list.forEach([&](T* item) {
    if (item)
      out.push_back(item);
  });
  return out;
}

}  // namespace

bool QRNSkin::extractFromSkin(QRNNode* node)
{
  if (!node || !node->incEdges.isEmpty())
    return false;
  for (QRNPatch* p : itemsOf(node->incPatches))
    p->elimIncNode(node);
  elimNode(node);
  return true;
}

bool QRNSkin::extractFromSkin(QRNEdge* edge, bool withNodes)
{
  if (!edge || !edge->incPatches.isEmpty())
    return false;
  for (QRNNode* end : {edge->firstNode, edge->lastNode})
    if (end && end->suppressed)
      unsuppressNode(end, nullptr);
  QRNNode* first = edge->firstNode;
  QRNNode* last = edge->lastNode;
  if (first && first != last) {
    first->elimIncEdge(edge);
    if (withNodes)
      extractFromSkin(first);
  }
  if (last) {
    last->elimIncEdge(edge);
    if (withNodes)
      extractFromSkin(last);
  }
  clearMesh(edge);
  elimEdge(edge);
  return true;
}

bool QRNSkin::extractFromSkin(QRNPatch* patch, bool withBoundary)
{
  if (!patch)
    return true;
  clearMesh(patch, true);
  for (QRNTract* t : tractsOf(patch))
    if (t->edge && t->edge->suppressed)
      unsuppressEdge(t->edge);
  std::vector<QRNEdge*> edges;
  for (QRNTract* t : tractsOf(patch)) {
    QRNEdge* e = t->edge;
    if (!e)
      continue;
    if (std::find(edges.begin(), edges.end(), e) == edges.end())
      edges.push_back(e);
    e->elimIncPatch(patch);
    for (QRNNode* end : {e->firstNode, e->lastNode})
      if (end)
        end->elimIncPatch(patch);
    // Now a free wire of the patch's group.
    if (e->incPatches.isEmpty())
      e->group = patch->group;
  }
  const std::vector<QRNNode*> nodes = itemsOf(patch->incNodes);
  for (QRNNode* n : nodes)
    n->elimIncPatch(patch);
  if (withBoundary) {
    for (QRNEdge* e : edges)
      if (e->incPatches.isEmpty())
        extractFromSkin(e, true);
    for (QRNNode* n : nodes)
      if (nodeList.contains(n) || tempNodeList.contains(n))
        extractFromSkin(n);
  }
  elimPatch(patch);
  return true;
}
