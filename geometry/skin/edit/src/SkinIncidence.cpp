// The incidence steps of sewing: they attach entities that already touch
// (an edge split where a node lies on it, an edge lying on a patch put on
// its boundary, a node inside a patch recorded on it) without computing new
// geometry. Only pairs with at least one new entity are examined.

#include "SkinIncidence.h"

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
#include "SkinSplitting.h"

#include <limits>
#include <memory>
#include <unordered_set>
#include <utility>
#include <vector>

SkinIncidence::SkinIncidence(QRNSkin& skin) : skin(skin) {}

bool SkinIncidence::computeENIncidence(QRNEdge* edge, QRNNode* node)
{
  if (!edge || !node || !edge->curve)
    return false;
  if (!QRNSkin::boxesOverlap(edge->getBox(), node->getBox(), skin.getTolerance()))
    return false;
  if (node->belongsTo(edge, skin.getTolerance()) != 1)
    return false;
  QRNEdge* first = nullptr;
  QRNEdge* second = nullptr;
  return SkinSplitting(skin).splitEdge(edge, first, second, node) == 0;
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
void SkinIncidence::computeENIncidence(QRNComputation& computation)
{
  const double newNodes = skin.getTempNodeList().size();
  computation.setTotal(newNodes * skin.getTempEdgeList().size() + newNodes * skin.getEdgeList().size() +
                       static_cast<double>(skin.getNodeList().size()) * skin.getTempEdgeList().size());
  computation.setProgress(0.0);
  // The split edge leaves its list; its halves come at the front of the new
  // edges, behind the walk: the new edges' index numbers them from the
  // front downwards.
  BoxIndex<QRNEdge*>* fresh = nullptr;
  // The new edges the index holds, alive: made at the first split, as most
  // runs split nothing.
  std::unordered_set<QRNEdge*> freshHeld;
  bool freshListed = false;
  const auto listFresh = [&] {
    if (freshListed)
      return;
    freshListed = true;
    freshHeld.reserve(skin.getTempEdgeList().size());
    for (int id = 0; id < fresh->size(); ++id)
      if (fresh->item(id).alive)
        freshHeld.insert(fresh->item(id).object);
  };
  long long front = 0;
  const auto pairing = [&](ListImpl<QRN::CompGeom::Mesher::Node*>& nodes, ListImpl<QRNEdge*>& edges,
                           BoxIndex<QRNEdge*>& index, bool growing) {
    // Nothing to pair with (the first sewing has no sewn edges), and nothing
    // comes while no pair is made: only the progress of each node the walk
    // would visit, without the walk (it waited on every list node).
    if (index.size() == 0) {
      const unsigned visited = nodes.size() - nodes.nullCount();
      for (unsigned k = 0; k < visited; ++k)
        if (computation.addProgress(edges.size()))
          return false;
      return true;
    }
    return SkinSewing::walk(nodes, [&](QRN::CompGeom::Mesher::Node* n) {
      const double pairs = edges.size();
      QRNNode* node = SkinSewing::asNode(n);
      double tested = 0.0;
      const long long start = growing ? front : 0;
      const bool going = index.visit(node ? node->getBox() : QRNBox(), start, kAnyKey, [&](int id) {
        QRNEdge* e = index.item(id).object;
        Pair answer = Pair::NoneByGeometry;
        QRNEdge* first = nullptr;
        QRNEdge* second = nullptr;
        if (node && e->curve && QRNSkin::boxesOverlap(e->getBox(), node->getBox(), skin.getTolerance()) &&
            node->belongsTo(e, skin.getTolerance()) == 1) {
          answer = Pair::NoneOther;
          if (SkinSplitting(skin).splitEdge(e, first, second, node) == 0) {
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
              for (it.first(skin.getTempEdgeList()); !it.isEnd() && !freshHeld.count(it.current()); it.advance())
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
  BoxIndex<QRNEdge*> sewn(boxedItems(skin.getEdgeList()), skin.getTolerance(), SkinSewing::twins);
  if (!pairing(skin.getTempNodeList(), skin.getEdgeList(), sewn, false))
    return;
  fresh = &SkinSewing::KeptIndexes::of(skin.keptIndexes)
               .freshEdges.over(skin.getTempEdgeList(), skin.getTolerance(), SkinSewing::twins);
  pairing(skin.getTempNodeList(), skin.getTempEdgeList(), *fresh, true) &&
      pairing(skin.getNodeList(), skin.getTempEdgeList(), *fresh, true);
}

void SkinIncidence::computePEIncidence(QRNComputation& computation,
                                 ListImpl<QRN::CompGeom::Utility::Object*>* patchesToRebuild)
{
  const double newEdges = skin.getTempEdgeList().size();
  computation.setTotal(newEdges * skin.getTempPatchList().size() + newEdges * skin.getPatchList().size() +
                       static_cast<double>(skin.getEdgeList().size()) * skin.getTempPatchList().size());
  computation.setProgress(0.0);
  // Every pairing walks patches: with none, no pair is visited and the
  // indexes would go unused.
  if (skin.getTempPatchList().size() == 0 && skin.getPatchList().size() == 0)
    return;
  BoxIndex<QRNEdge*>& fresh = SkinSewing::KeptIndexes::of(skin.keptIndexes)
                                  .freshEdges.over(skin.getTempEdgeList(), skin.getTolerance(), SkinSewing::twins);
  BoxIndex<QRNEdge*> sewnEdges(boxedItems(skin.getEdgeList()), skin.getTolerance(), SkinSewing::twins);
  auto pairing = [&](ListImpl<QRNPatch*>& patches, ListImpl<QRNEdge*>& edges, BoxIndex<QRNEdge*>& index, bool sewn) {
    return SkinSewing::walk(patches, [&](QRNPatch* p) {
      const double pairs = edges.size();
      double tested = 0.0;
      const bool going = index.visit(p->getBox(), 0, kAnyKey, [&](int id) {
        QRNEdge* e = index.item(id).object;
        Pair answer = Pair::NoneOther;
        if (!e || !e->belongsToTopologicalBoundaryOf(p)) {
          answer = skin.computePEIncidence(p, e) ? Pair::Acted : Pair::NoneByGeometry;
          if (answer == Pair::Acted && sewn) {
            skin.clearMesh(p, true);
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
  pairing(skin.getTempPatchList(), skin.getTempEdgeList(), fresh, false) &&
      pairing(skin.getPatchList(), skin.getTempEdgeList(), fresh, true) &&
      pairing(skin.getTempPatchList(), skin.getEdgeList(), sewnEdges, false);
}

void SkinIncidence::computePNIncidence(QRNComputation& computation)
{
  const double newPatches = skin.getTempPatchList().size();
  computation.setTotal(newPatches * skin.getNodeList().size() +
                       static_cast<double>(skin.getTempNodeList().size()) * newPatches +
                       static_cast<double>(skin.getTempNodeList().size()) * skin.getPatchList().size());
  computation.setProgress(0.0);
  // Every pairing walks patches: with none, no pair is visited.
  if (skin.getTempPatchList().size() == 0 && skin.getPatchList().size() == 0)
    return;
  BoxIndex<QRNNode*> fresh(nodesBoxed(skin.getTempNodeList()), skin.getTolerance(), SkinSewing::twins);
  BoxIndex<QRNNode*> sewnNodes(nodesBoxed(skin.getNodeList()), skin.getTolerance(), SkinSewing::twins);
  auto pairing = [&](ListImpl<QRNPatch*>& patches, ListImpl<QRN::CompGeom::Mesher::Node*>& nodes,
                     BoxIndex<QRNNode*>& index, bool sewn) {
    return SkinSewing::walk(patches, [&](QRNPatch* p) {
      const double pairs = nodes.size();
      double tested = 0.0;
      const bool going = index.visit(p->getBox(), 0, kAnyKey, [&](int id) {
        QRNNode* node = index.item(id).object;
        Pair answer = Pair::NoneOther;
        if (!(node->belongsToTopologicalBoundaryOf(p) || node->belongsToTopologicalInteriorOf(p))) {
          answer = skin.computePNIncidence(p, node) ? Pair::Acted : Pair::NoneByGeometry;
          if (answer == Pair::Acted && sewn)
            skin.clearMesh(p, true);
        }
        ++tested;
        return computation.addProgress(1.0) ? Pair::Stop : answer;
      });
      if (!going)
        return false;
      return !computation.addProgress(pairs - tested);
    });
  };
  pairing(skin.getTempPatchList(), skin.getTempNodeList(), fresh, false) &&
      pairing(skin.getTempPatchList(), skin.getNodeList(), sewnNodes, false) &&
      pairing(skin.getPatchList(), skin.getTempNodeList(), fresh, true);
}

int SkinIncidence::getIncidenceRelations(QRNPatch* patch, std::vector<QRNNode*>& nodes, std::vector<QRNEdge*>& edges)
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

bool QRNSkin::computeENIncidence(QRNEdge* edge, QRNNode* node)
{
  return SkinIncidence(*this).computeENIncidence(edge, node);
}

void QRNSkin::computeENIncidence(QRNComputation& computation)
{
  SkinIncidence(*this).computeENIncidence(computation);
}

void QRNSkin::computePEIncidence(QRNComputation& computation,
                                 ListImpl<QRN::CompGeom::Utility::Object*>* patchesToRebuild)
{
  SkinIncidence(*this).computePEIncidence(computation, patchesToRebuild);
}

void QRNSkin::computePNIncidence(QRNComputation& computation)
{
  SkinIncidence(*this).computePNIncidence(computation);
}

int QRNSkin::getIncidenceRelations(QRNPatch* patch, std::vector<QRNNode*>& nodes, std::vector<QRNEdge*>& edges)
{
  return SkinIncidence(*this).getIncidenceRelations(patch, nodes, edges);
}
