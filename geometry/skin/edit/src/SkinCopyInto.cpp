// Copying the sewn topology of a skin (possibly this one) into this skin's
// new lists: every entity first, then incidences relinked through the
// old-to-new tables. An entity a sewn one refers to but that is missing from
// the sewn lists is copied when first met, so no tract or end is left dangling.

#include <SkinForge/QRNEdge.h>
#include <SkinForge/QRNLoop.h>
#include <SkinForge/QRNMesh2D.h>
#include <SkinForge/QRNNode.h>
#include <SkinForge/QRNPatch.h>
#include <SkinForge/QRNSkin.h>
#include <SkinForge/QRNTract.h>
#include <SurfKit/QRNLine.h>
#include <SurfKit/QRNSurface.h>

#include "InsertionIndex.h"
#include "SewingWalk.h"
#include "SkinCopyInto.h"
#include "SkinPlacement.h"

#include <map>

namespace {

template <typename T>
T* copyOf(const std::map<T*, T*>& table, T* source)
{
  const auto found = table.find(source);
  return found == table.end() ? nullptr : found->second;
}

}  // namespace

SkinCopyInto::SkinCopyInto(QRNSkin& s) : skin(s) {}

std::vector<QRNPatch*> SkinCopyInto::copySkinInThis(QRNSkin* other)
{
  std::vector<QRNPatch*> result;
  if (!other)
    return result;
  std::map<QRNNode*, QRNNode*> nodes;
  std::map<QRNEdge*, QRNEdge*> edges;
  std::map<QRNPatch*, QRNPatch*> patches;
  // Sources in copy order, the ones copied on demand included.
  std::vector<QRNNode*> nodeOrder;
  std::vector<QRNEdge*> edgeOrder;
  std::vector<QRNPatch*> patchOrder;

  auto nodeFor = [&](QRNNode* source) -> QRNNode* {
    if (!source)
      return nullptr;
    if (QRNNode* copy = copyOf(nodes, source))
      return copy;
    auto* copy = new QRNNode(&skin, source->coord);
    skin.tempNodeList.pushBack(copy);
    if (skin.insertionIndex)
      skin.insertionIndex->addNode(copy);
    nodes[source] = copy;
    nodeOrder.push_back(source);
    return copy;
  };
  auto edgeFor = [&](QRNEdge* source) -> QRNEdge* {
    if (!source)
      return nullptr;
    if (QRNEdge* copy = copyOf(edges, source))
      return copy;
    auto* copy = new QRNEdge(&skin);
    if (source->curve) {
      copy->curve = source->curve->copy();
      if (copy->curve)
        copy->curve->setParameters(&skin);
    }
    copy->group = source->group;
    copy->suppressed = source->suppressed;
    skin.tempEdgeList.pushBack(copy);
    if (skin.insertionIndex)
      skin.insertionIndex->addEdge(copy);
    edges[source] = copy;
    edgeOrder.push_back(source);
    return copy;
  };

  // Snapshots first: copying a skin into itself grows only its new lists,
  // but the walks must not depend on that.
  std::vector<QRNNode*> sourceNodes;
  other->nodeList.forEach([&](QRN::CompGeom::Mesher::Node* n) {
    if (auto* node = dynamic_cast<QRNNode*>(n))
      sourceNodes.push_back(node);
  });
  const std::vector<QRNEdge*> sourceEdges = SkinSewing::itemsOf(other->edgeList);
  const std::vector<QRNPatch*> sourcePatches = SkinSewing::itemsOf(other->patchList);

  for (QRNNode* n : sourceNodes)
    nodeFor(n);
  for (QRNEdge* e : sourceEdges)
    edgeFor(e);
  for (QRNPatch* source : sourcePatches) {
    if (!source || patches.count(source))
      continue;
    auto* copy = new QRNPatch(&skin);
    skin.tempPatchList.pushBack(copy);
    patches[source] = copy;
    patchOrder.push_back(source);
    copy->group = source->group;
    if (source->surface) {
      copy->surface = source->surface->copy();
      if (copy->surface) {
        copy->surface->setParameters(&skin);
        copy->surface->init(true);
      }
    }
    source->loops.forEach([&](QRNLoop* loop) {
      auto* fresh = new QRNLoop();
      fresh->setParameters(&skin);
      fresh->outer = loop->outer;
      if (source->surface && copy->surface)
        fresh->boundaryLoop = SkinPlacement::pairedTrimLoop(*source->surface, loop->boundaryLoop, *copy->surface);
      QRNTract* tail = nullptr;
      if (QRNTract* first = loop->head) {
        const QRNTract* t = first;
        do {
          auto* tract = new QRNTract(edgeFor(t->edge), t->sense);
          if (tail)
            tail->next = tract;
          else
            fresh->head = tract;
          tail = tract;
          t = t->next;
        } while (t && t != first);
      }
      if (tail)
        tail->next = fresh->head;
      copy->loops.pushBack(fresh);
    });
    result.push_back(copy);
  }

  // Relinking. Edges' ends may still bring nodes in; patches' interior nodes too.
  for (std::size_t i = 0; i < edgeOrder.size(); ++i) {
    QRNEdge* source = edgeOrder[i];
    QRNEdge* copy = edges[source];
    copy->firstNode = nodeFor(source->firstNode);
    copy->lastNode = nodeFor(source->lastNode);
    source->incPatches.forEach([&](QRNPatch* p) {
      if (QRNPatch* c = copyOf(patches, p))
        copy->incPatches.pushBack(c);
    });
  }
  for (QRNPatch* source : patchOrder) {
    QRNPatch* copy = patches[source];
    source->incNodes.forEach([&](QRNNode* n) { copy->incNodes.pushBack(nodeFor(n)); });
    // A patch sharing another's mesh shares the copy of that patch's mesh.
    QRNMesh2D* mesh = source->mesh;
    QRNPatch* owner = mesh && !mesh->patches.empty() ? mesh->patches.front() : nullptr;
    if (!owner || owner == source)
      continue;
    if (QRNPatch* ownerCopy = copyOf(patches, owner))
      SkinPlacement::joinMesh(*copy, ownerCopy->mesh);
  }
  for (QRNNode* source : nodeOrder) {
    QRNNode* copy = nodes[source];
    source->incEdges.forEach([&](QRNEdge* e) {
      if (QRNEdge* c = copyOf(edges, e))
        copy->incEdges.pushBack(c);
    });
    source->incPatches.forEach([&](QRNPatch* p) {
      if (QRNPatch* c = copyOf(patches, p))
        copy->incPatches.pushBack(c);
    });
  }
  return result;
}

std::vector<QRNPatch*> QRNSkin::copySkinInThis(QRNSkin* other)
{
  return SkinCopyInto(*this).copySkinInThis(other);
}
