// The incidence steps of sewing: they attach entities that already touch
// (an edge split where a node lies on it, an edge lying on a patch put on
// its boundary, a node inside a patch recorded on it) without computing new
// geometry. Only pairs with at least one new entity are examined.

#include <SkinForge/QRNSkin.h>

#include <SkinForge/QRNEdge.h>
#include <SkinForge/QRNLoop.h>
#include <SkinForge/QRNNode.h>
#include <SkinForge/QRNPatch.h>
#include <SkinForge/QRNTract.h>
#include <Basics/QRNComputation.h>

#include "SewingIndex.h"
#include "SewingTwins.h"
#include "SewingWalk.h"

#include <limits>
#include <memory>
#include <unordered_set>
#include <utility>
#include <vector>


bool QRNSkin::computeENIncidence(QRNEdge* edge, QRNNode* node)
{
  if (!edge || !node || !edge->curve)
    return false;
  if (!boxesOverlap(edge->getBox(), node->getBox(), tolerance))
    return false;
  if (node->belongsTo(edge, tolerance) != 1)
    return false;
  QRNEdge* first = nullptr;
  QRNEdge* second = nullptr;
  return splitEdge(edge, first, second, node) == 0;
}

namespace {

using SkinSewing::BoxIndex;
using SkinSewing::boxedItems;
using SkinSewing::kAnyKey;
using SkinSewing::Pair;


// The skin's nodes of the list with their boxes, cast once.
std::vector<std::pair<QRNNode*, QRNBox>> nodesBoxed(ListImpl<QRN::CompGeom::Mesher::Node*>& list)
{
  std::vector<std::pair<QRNNode*, QRNBox>> items;
  items.reserve(list.size());
  list.forEach([&](QRN::CompGeom::Mesher::Node* n) {
    if (QRNNode* node = SkinSewing::asNode(n))
      items.emplace_back(node, node->getBox());
  });
  return items;
}

}  // namespace

// Each pairing walks its outer list live and asks an index of its inner list
// which elements can pass the pair's box test, in the inner list's order;
// the progress still counts every pair.
void QRNSkin::computeENIncidence(QRNComputation& computation)
{
  const double newNodes = tempNodeList.size();
  computation.setTotal(newNodes * tempEdgeList.size() + newNodes * edgeList.size() +
                       static_cast<double>(nodeList.size()) * tempEdgeList.size());
  computation.setProgress(0.0);
  // The split edge leaves its list; its halves come at the front of the new
  // edges, behind the walk: the new edges' index numbers them from the
  // front downwards.
  std::unique_ptr<BoxIndex<QRNEdge*>> fresh;
  // The new edges the index holds, alive: made at the first split, as most
  // runs split nothing.
  std::unordered_set<QRNEdge*> freshHeld;
  bool freshListed = false;
  const auto listFresh = [&] {
    if (freshListed)
      return;
    freshListed = true;
    freshHeld.reserve(tempEdgeList.size());
    for (int id = 0; id < fresh->size(); ++id)
      if (fresh->item(id).alive)
        freshHeld.insert(fresh->item(id).object);
  };
  long long front = 0;
  const auto pairing = [&](ListImpl<QRN::CompGeom::Mesher::Node*>& nodes, ListImpl<QRNEdge*>& edges,
                           BoxIndex<QRNEdge*>& index, bool growing) {
    return SkinSewing::walk(nodes, [&](QRN::CompGeom::Mesher::Node* n) {
      const double pairs = edges.size();
      // Nothing to pair with (the first sewing has no sewn edges): only the
      // progress.
      if (index.size() == 0)
        return !computation.addProgress(pairs);
      QRNNode* node = SkinSewing::asNode(n);
      double tested = 0.0;
      const long long start = growing ? front : 0;
      const bool going = index.visit(node ? node->getBox() : QRNBox(), start, kAnyKey, [&](int id) {
        QRNEdge* e = index.item(id).object;
        Pair answer = Pair::NoneByGeometry;
        QRNEdge* first = nullptr;
        QRNEdge* second = nullptr;
        if (node && e->curve && boxesOverlap(e->getBox(), node->getBox(), tolerance) &&
            node->belongsTo(e, tolerance) == 1) {
          answer = Pair::NoneOther;
          if (splitEdge(e, first, second, node) == 0) {
            answer = Pair::Acted;
            // The split edge is gone (its address may come back for a half).
            index.item(id).alive = false;
            if (growing) {
              listFresh();
              freshHeld.erase(e);
              // What the split put at the front of the new edges: those the
              // index does not hold yet, nearest the front last.
              std::vector<QRNEdge*> added;
              ListIteratorImpl<QRNEdge*> it;
              for (it.first(tempEdgeList); !it.isEnd() && !freshHeld.count(it.current()); it.advance())
                if (it.current())
                  added.push_back(it.current());
              for (auto half = added.rbegin(); half != added.rend(); ++half) {
                index.add(*half, (*half)->getBox(), --front);
                freshHeld.insert(*half);
              }
            }
          }
        }
        ++tested;
        return computation.addProgress(1.0) ? Pair::Stop : answer;
      });
      if (!going)
        return false;
      return !computation.addProgress(pairs - tested);
    });
  };
  BoxIndex<QRNEdge*> sewn(boxedItems(edgeList), tolerance, SkinSewing::twins);
  if (!pairing(tempNodeList, edgeList, sewn, false))
    return;
  fresh = std::make_unique<BoxIndex<QRNEdge*>>(boxedItems(tempEdgeList), tolerance, SkinSewing::twins);
  pairing(tempNodeList, tempEdgeList, *fresh, true) && pairing(nodeList, tempEdgeList, *fresh, true);
}

void QRNSkin::computePEIncidence(QRNComputation& computation,
                                 ListImpl<QRN::CompGeom::Utility::Object*>* patchesToRebuild)
{
  const double newEdges = tempEdgeList.size();
  computation.setTotal(newEdges * tempPatchList.size() + newEdges * patchList.size() +
                       static_cast<double>(edgeList.size()) * tempPatchList.size());
  computation.setProgress(0.0);
  BoxIndex<QRNEdge*> fresh(boxedItems(tempEdgeList), tolerance, SkinSewing::twins);
  BoxIndex<QRNEdge*> sewnEdges(boxedItems(edgeList), tolerance, SkinSewing::twins);
  auto pairing = [&](ListImpl<QRNPatch*>& patches, ListImpl<QRNEdge*>& edges, BoxIndex<QRNEdge*>& index, bool sewn) {
    return SkinSewing::walk(patches, [&](QRNPatch* p) {
      const double pairs = edges.size();
      double tested = 0.0;
      const bool going = index.visit(p->getBox(), 0, kAnyKey, [&](int id) {
        QRNEdge* e = index.item(id).object;
        Pair answer = Pair::NoneOther;
        if (!e || !e->belongsToTopologicalBoundaryOf(p)) {
          answer = computePEIncidence(p, e) ? Pair::Acted : Pair::NoneByGeometry;
          if (answer == Pair::Acted && sewn) {
            clearMesh(p, true);
            if (patchesToRebuild)
              patchesToRebuild->pushBack(p);
          }
        }
        ++tested;
        return computation.addProgress(1.0) ? Pair::Stop : answer;
      });
      if (!going)
        return false;
      return !computation.addProgress(pairs - tested);
    });
  };
  pairing(tempPatchList, tempEdgeList, fresh, false) && pairing(patchList, tempEdgeList, fresh, true) &&
      pairing(tempPatchList, edgeList, sewnEdges, false);
}

void QRNSkin::computePNIncidence(QRNComputation& computation)
{
  const double newPatches = tempPatchList.size();
  computation.setTotal(newPatches * nodeList.size() + static_cast<double>(tempNodeList.size()) * newPatches +
                       static_cast<double>(tempNodeList.size()) * patchList.size());
  computation.setProgress(0.0);
  BoxIndex<QRNNode*> fresh(nodesBoxed(tempNodeList), tolerance, SkinSewing::twins);
  BoxIndex<QRNNode*> sewnNodes(nodesBoxed(nodeList), tolerance, SkinSewing::twins);
  auto pairing = [&](ListImpl<QRNPatch*>& patches, ListImpl<QRN::CompGeom::Mesher::Node*>& nodes,
                     BoxIndex<QRNNode*>& index, bool sewn) {
    return SkinSewing::walk(patches, [&](QRNPatch* p) {
      const double pairs = nodes.size();
      double tested = 0.0;
      const bool going = index.visit(p->getBox(), 0, kAnyKey, [&](int id) {
        QRNNode* node = index.item(id).object;
        Pair answer = Pair::NoneOther;
        if (!(node->belongsToTopologicalBoundaryOf(p) || node->belongsToTopologicalInteriorOf(p))) {
          answer = computePNIncidence(p, node) ? Pair::Acted : Pair::NoneByGeometry;
          if (answer == Pair::Acted && sewn)
            clearMesh(p, true);
        }
        ++tested;
        return computation.addProgress(1.0) ? Pair::Stop : answer;
      });
      if (!going)
        return false;
      return !computation.addProgress(pairs - tested);
    });
  };
  pairing(tempPatchList, tempNodeList, fresh, false) && pairing(tempPatchList, nodeList, sewnNodes, false) &&
      pairing(patchList, tempNodeList, fresh, true);
}

int QRNSkin::getIncidenceRelations(QRNPatch* patch, std::vector<QRNNode*>& nodes, std::vector<QRNEdge*>& edges)
{
  if (!patch)
    return 0;
  const std::size_t before = nodes.size() + edges.size();
  patch->incNodes.forEach([&](QRNNode* n) { nodes.push_back(n); });
  patch->loops.forEach([&](QRNLoop* loop) {
    if (!loop || !loop->head)
      return;
    QRNTract* t = loop->head;
    do {
      nodes.push_back(t->firstNode());
      edges.push_back(t->edge);
      t = t->next;
    } while (t && t != loop->head);
  });
  return static_cast<int>(nodes.size() + edges.size() - before);
}
