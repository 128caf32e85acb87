// What a skin model load leaves of the topology before its clean-up: the
// incidence lists made to agree with the ends and loops (a file may name an
// edge twice, or list incidences its loops do not have), and the removal of
// edges and patches that could not be built, in time linear in the file.

#include "SkinReaderDetail.h"
#include "SkinModelText.h"

#include <SkinForge/QRNEdge.h>
#include <SkinForge/QRNNode.h>
#include <SkinForge/QRNPatch.h>
#include <SkinForge/QRNSkin.h>
#include <SkinForge/QRNSkinSolid.h>
#include <SkinForge/QRNTract.h>
#include <SurfKit/QRNSegment.h>

#include "PatchTracts.h"

#include <functional>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace {

struct PairHash
{
  std::size_t operator()(const std::pair<const void*, const void*>& p) const
  {
    return std::hash<const void*>()(p.first) * 31u ^ std::hash<const void*>()(p.second);
  }
};
using PairSet = std::unordered_set<std::pair<const void*, const void*>, PairHash>;

// The list with only the items the test keeps, in their order.
template <typename T, typename Keep>
void keepOnly(ListImpl<T>& list, Keep keep)
{
  std::vector<T> kept;
  bool dropped = false;
  list.forEach([&](T item) {
    if (keep(item))
      kept.push_back(item);
    else
      dropped = true;
  });
  if (!dropped)
    return;
  list.clear();
  for (T item : kept)
    list.pushBack(item);
}

template <typename T>
void addMissing(ListImpl<T>& list, T item)
{
  if (!list.contains(item))
    list.pushBack(item);
}

std::vector<QRNNode*> loadedNodes(QRNSkin& skin)
{
  std::vector<QRNNode*> nodes;
  for (auto* list : {&skin.getNodeList(), &skin.getTempNodeList()})
    list->forEach([&](QRN::CompGeom::Mesher::Node* n) {
      if (auto* node = dynamic_cast<QRNNode*>(n))
        nodes.push_back(node);
    });
  return nodes;
}

template <typename T>
std::vector<T*> loaded(ListImpl<T*>& sewn, ListImpl<T*>& fresh)
{
  std::vector<T*> items = SkinModelText::items(sewn);
  const std::vector<T*> more = SkinModelText::items(fresh);
  items.insert(items.end(), more.begin(), more.end());
  return items;
}

// While it lives, the skin's list holds only the items that may go, in the
// order they go, so each removal finds its item at the front; afterwards the
// list holds its survivors in their first order.
template <typename T>
class FrontStash
{
public:
  FrontStash(ListImpl<T>& list, const std::vector<T>& leaving) : list(list), order(SkinModelText::items(list))
  {
    std::unordered_set<T> going(leaving.begin(), leaving.end());
    for (T item : order)
      if (!going.count(item))
        kept.insert(item);
    list.clear();
    for (T item : leaving)
      list.pushBack(item);
  }
  ~FrontStash()
  {
    std::unordered_set<T> stayed;
    list.forEach([&](T item) { stayed.insert(item); });
    list.clear();
    for (T item : order)
      if (kept.count(item) || stayed.count(item))
        list.pushBack(item);
  }
  FrontStash(const FrontStash&) = delete;
  FrontStash& operator=(const FrontStash&) = delete;

private:
  ListImpl<T>& list;
  std::vector<T> order;
  std::unordered_set<T> kept;
};

std::vector<QRNPatch*> patchesGoing(const std::vector<QRNPatch*>& bounded, const std::vector<QRNPatch*>& bare)
{
  std::vector<QRNPatch*> all = bounded;
  all.insert(all.end(), bare.begin(), bare.end());
  return all;
}

}  // namespace

namespace SkinReaderDetail {

void reconcileIncidences(QRNSkin& skin)
{
  const std::vector<QRNNode*> nodes = loadedNodes(skin);
  const std::vector<QRNEdge*> edges = loaded(skin.getEdgeList(), skin.getTempEdgeList());
  std::vector<QRNPatch*> patches = loaded(skin.getPatchList(), skin.getTempPatchList());
  for (QRNSkinSolid* solid : SkinModelText::solidsOf(skin))
    patches.insert(patches.end(), solid->getPatches().begin(), solid->getPatches().end());
  // An end lists its edge; a tract's edge lists its patch; a node a patch
  // lists inside it lists the patch.
  for (QRNEdge* e : edges)
    for (QRNNode* end : {e->firstNode, e->lastNode})
      if (end)
        addMissing(end->incEdges, e);
  PairSet edgeOfPatch, nodeOfPatch;
  for (QRNPatch* p : patches) {
    SkinTracts::eachTract(p, [&](QRNTract* t) {
      QRNEdge* e = t->edge;
      if (!e)
        return;
      if (edgeOfPatch.emplace(e, p).second)
        addMissing(e->incPatches, p);
      for (QRNNode* end : {e->firstNode, e->lastNode})
        if (end)
          nodeOfPatch.emplace(end, p);
    });
    p->incNodes.forEach([&](QRNNode* n) {
      if (n && nodeOfPatch.emplace(n, p).second)
        addMissing(n->incPatches, p);
    });
  }
  // What the ends and loops do not back goes.
  for (QRNEdge* e : edges)
    keepOnly(e->incPatches, [&](QRNPatch* p) { return edgeOfPatch.count({e, p}) > 0; });
  for (QRNNode* n : nodes) {
    keepOnly(n->incEdges, [&](QRNEdge* e) { return e && (e->firstNode == n || e->lastNode == n); });
    keepOnly(n->incPatches, [&](QRNPatch* p) { return nodeOfPatch.count({n, p}) > 0; });
  }
}

int dropUnbuilt(QRNSkin& skin, bool patchesWithoutSurface)
{
  reconcileIncidences(skin);
  // An edge without a curve gets a segment between its ends; one without
  // both ends is dropped with the patches it bounds (their other edges stay
  // as free wires).
  std::vector<QRNEdge*> broken;
  for (QRNEdge* e : SkinModelText::items(skin.getEdgeList())) {
    if (e->curve)
      continue;
    if (e->firstNode && e->lastNode) {
      e->curve = new QRNSegment(&skin, e->firstNode->coord, e->lastNode->coord);
      e->curve->computeBoundingBox();
    } else {
      broken.push_back(e);
    }
  }
  std::vector<QRNPatch*> bounded;
  std::unordered_set<QRNPatch*> doomed;
  for (QRNEdge* e : broken)
    for (QRNPatch* p : SkinModelText::items(e->incPatches))
      if (doomed.insert(p).second)
        bounded.push_back(p);
  std::vector<QRNPatch*> bare;
  if (patchesWithoutSurface)
    for (QRNPatch* p : SkinModelText::items(skin.getPatchList()))
      if (!p->surface && !doomed.count(p)) {
        bare.push_back(p);
        doomed.insert(p);
      }
  // The order the extractions below take edges and nodes out in: broken
  // edges as met, then each bare patch's edges that only bare patches hold,
  // when the last of those goes; the bare patches' other edges may go too.
  const std::unordered_set<QRNPatch*> bareSet(bare.begin(), bare.end());
  std::vector<QRNEdge*> edgesGoing = broken, edgesStaying;
  std::unordered_map<QRNEdge*, int> patchesLeft;
  bool suppression = false;
  for (QRNPatch* p : patchesGoing(bounded, bare))
    SkinTracts::eachTract(p, [&](QRNTract* t) { suppression = suppression || (t->edge && t->edge->suppressed); });
  for (QRNPatch* p : bare)
    SkinTracts::eachTract(p, [&](QRNTract* t) {
      QRNEdge* e = t->edge;
      if (!e || patchesLeft.count(e))
        return;
      int held = 0;
      bool survives = false;
      e->incPatches.forEach([&](QRNPatch* q) {
        held += bareSet.count(q) ? 1 : 0;
        survives = survives || !doomed.count(q);
      });
      patchesLeft[e] = survives ? -1 : held;
      if (survives)
        edgesStaying.push_back(e);
    });
  for (QRNPatch* p : bare) {
    std::unordered_set<QRNEdge*> seen;
    SkinTracts::eachTract(p, [&](QRNTract* t) {
      auto left = t->edge ? patchesLeft.find(t->edge) : patchesLeft.end();
      if (left != patchesLeft.end() && left->second > 0 && seen.insert(t->edge).second && --left->second == 0)
        edgesGoing.push_back(t->edge);
    });
  }
  std::vector<QRN::CompGeom::Mesher::Node*> nodesGoing;
  std::unordered_set<QRNNode*> nodeSeen;
  const auto mayGo = [&](QRNNode* n) {
    if (n && nodeSeen.insert(n).second)
      nodesGoing.push_back(n);
    suppression = suppression || (n && n->suppressed);
  };
  for (QRNEdge* e : edgesGoing) {
    mayGo(e->firstNode);
    mayGo(e->lastNode);
  }
  for (QRNPatch* p : bare)
    p->incNodes.forEach(mayGo);
  for (QRNEdge* e : edgesStaying) {
    mayGo(e->firstNode);
    mayGo(e->lastNode);
  }
  edgesGoing.insert(edgesGoing.end(), edgesStaying.begin(), edgesStaying.end());
  // Unsuppressing walks whole lists: that rare load keeps them whole.
  std::optional<FrontStash<QRNPatch*>> patchOrder;
  std::optional<FrontStash<QRNEdge*>> edgeOrder;
  std::optional<FrontStash<QRN::CompGeom::Mesher::Node*>> nodeOrder;
  if (!suppression) {
    patchOrder.emplace(skin.getPatchList(), patchesGoing(bounded, bare));
    edgeOrder.emplace(skin.getEdgeList(), edgesGoing);
    nodeOrder.emplace(skin.getNodeList(), nodesGoing);
  }
  {
    for (QRNPatch* p : bounded)
      skin.extractFromSkin(p, false);
    for (QRNEdge* e : broken)
      skin.extractFromSkin(e, true);
    for (QRNPatch* p : bare)
      skin.extractFromSkin(p, true);
  }
  nodeOrder.reset();
  edgeOrder.reset();
  patchOrder.reset();
  return static_cast<int>(broken.size());
}

}  // namespace SkinReaderDetail
