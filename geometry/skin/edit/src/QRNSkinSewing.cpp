// The sewing driver: the incidence and intersection steps in their fixed
// order and weights, then the reconstruction of every changed patch. A
// cancelled sewing still leaves a consistent skin (the new entities moved
// unsewn into the main lists) but answers false, so that callers can tell
// it from a finished one.

#include <SkinForge/QRNSkin.h>

#include <SkinForge/QRNEdge.h>
#include <SkinForge/QRNLoop.h>
#include <SkinForge/QRNNode.h>
#include <SkinForge/QRNPatch.h>
#include <SurfKit/QRNSubComputation.h>
#include <SurfKit/QRNSurface.h>

#include "SewingWalk.h"

#include <algorithm>
#include <functional>
#include <iterator>


namespace {

using ObjectList = ListImpl<QRN::CompGeom::Utility::Object*>;

// Moves the listed members of `sewn` to the front of `fresh`.
template <typename T, typename Each>
void declareNew(ListImpl<T>& sewn, ListImpl<T>& fresh, const std::vector<const void*>& sorted, Each each)
{
  // The iterator stays on `sewn` while matches are taken out of it, so the element is copied to
  // `item` first and only that copy is used after eraseAt.
  ListIteratorImpl<T> it;
  for (it.first(sewn); !it.isEnd(); it.advance()) {
    const T item = it.current();
    // The search must use the same std::less ordering the addresses were sorted with, and `item`
    // must convert to the same address that was stored.
    if (!std::binary_search(sorted.begin(), sorted.end(), static_cast<const void*>(item),
                            std::less<const void*>()))
      continue;
    sewn.eraseAt(it);
    // Pushing to the front reverses the matches: A, B, C met in that order end up as C, B, A,
    // ahead of whatever `fresh` already held.
    fresh.pushFront(item);
    each(item);
  }
}

}  // namespace

// Works on what the temp lists hold. `first` and `second` may be null; when given, they seed the
// list of patches to rebuild, so they are reconstructed even if no step adds them.
bool QRNSkin::glueAll(QRNComputation& computation, QRNPatch* first, QRNPatch* second, bool markOldPatch)
{
  if (cadSkin)
    return insertNewEntitiesWithoutComputation();
  ObjectList rebuild;
  if (first)
    rebuild.pushBack(first);
  if (second)
    rebuild.pushBack(second);
  // The ten row weights add up to 30 and the reconstruction slice takes 4, which makes 34. A
  // changed weight has to be matched here.
  computation.setTotal(34.0);
  computation.setProgress(0.0);
  const std::function<void(QRNComputation&)> rows[] = {
      [&](QRNComputation& c) { computeENIncidence(c); },
      [&](QRNComputation& c) { computePEIncidence(c, &rebuild); },
      [&](QRNComputation& c) { computePEIntersections(c); },
      [&](QRNComputation& c) { computeENIncidence(c); },
      [&](QRNComputation& c) { computePPIntersections(c, &rebuild); },
      [&](QRNComputation& c) { computePEIntersections(c); },
      [&](QRNComputation& c) { computeEEIntersections(c); },
      [&](QRNComputation& c) { computePNIncidence(c); },
      [&](QRNComputation& c) { computeENIncidence(c); },
      [&](QRNComputation& c) { computePEIncidence(c, &rebuild); },
  };
  // Runs parallel to `rows`: entry n is the progress share of step n, so a step added to one array
  // needs an entry in the other.
  const double weights[] = {1, 2, 4, 1, 10, 4, 4, 1, 1, 2};
  {
    QRNSubComputation slice(computation, weights[0]);
    for (std::size_t row = 0; row < std::size(rows); ++row) {
      // The first weight was already given to the slice's constructor, so nextStep starts with the
      // second row.
      if (row > 0)
        slice.nextStep(weights[row]);
      rows[row](slice);
      // Checked after each row, so a cancelled step is followed by no further step and the temp
      // entities still reach the main lists.
      if (computation.isCancelled()) {
        insertNewEntitiesWithoutComputation();
        return false;
      }
    }
  }
  nodeList.appendFrom(tempNodeList);
  edgeList.appendFrom(tempEdgeList);
  rebuild.forEach([&](QRN::CompGeom::Utility::Object* o) {
    // The list holds base objects; anything that is not a patch casts to null and is skipped.
    auto* p = dynamic_cast<QRNPatch*>(o);
    if (p && patchList.contains(p)) {
      // A changed patch leaves the main list as it joins the temp one, and the contains test keeps
      // a patch that is already there from being listed twice.
      patchList.remove(p);
      if (!tempPatchList.contains(p))
        tempPatchList.pushBack(p);
    }
  });
  tempPatchList.forEach([](QRNPatch* p) {
    if (QRNDisplayData* display = p->getDisplayData())
      display->refresh();
  });
  bool result = false;
  {
    QRNSubComputation slice(computation, 4.0);
    result = reconstructTopology(slice, markOldPatch);
  }
  // A cancel during reconstruction overrides `result`, even if that was true.
  if (computation.isCancelled()) {
    insertNewEntitiesWithoutComputation();
    return false;
  }
  return result;
}

bool QRNSkin::fullGlueAll(QRNComputation& computation)
{
  if (cadSkin)
    return insertNewEntitiesWithoutComputation();
  // The two merges take 1 each and the nested glueAll takes 8; glueAll then divides its 8 into its
  // own 34 units.
  computation.setTotal(10.0);
  computation.setProgress(0.0);
  {
    QRNSubComputation slice(computation, 1.0);
    mergeCoincidentNodes(slice);
  }
  // The main lists have not yet been handed to the temp lists here, so this exit, unlike those in
  // glueAll, has nothing to put back.
  if (computation.isCancelled())
    return false;
  {
    QRNSubComputation slice(computation, 1.0);
    mergeCoincidentEdges(slice);
  }
  if (computation.isCancelled())
    return false;
  // Handing over the whole skin as if it were new makes glueAll work on old entities as well as
  // fresh ones.
  tempNodeList.appendFrom(nodeList);
  tempEdgeList.appendFrom(edgeList);
  tempPatchList.appendFrom(patchList);
  QRNSubComputation slice(computation, 8.0);
  return glueAll(slice, nullptr, nullptr, false);
}

bool QRNSkin::glueSome(QRNComputation& computation, std::vector<QRNObject*>& objects)
{
  // Sorts the caller's vector in place, so its order is changed on return.
  std::sort(objects.begin(), objects.end(), std::less<QRNObject*>());
  // Addresses only (in the order just sorted): the vector may name entities
  // of another skin or freed ones, which are never touched.
  const std::vector<const void*> sorted(objects.begin(), objects.end());
  // A list element's address as the vector holds it: the QRNObject base.
  std::vector<const void*> nodes, edges, patches;
  // The match is made on the QRNObject address, but the list's own pointer `n` is what gets
  // stored, because declareNew compares list elements and the two addresses can differ.
  nodeList.forEach([&](QRN::CompGeom::Mesher::Node* n) {
    if (QRNNode* node = SkinSewing::asNode(n))
      if (std::binary_search(sorted.begin(), sorted.end(), static_cast<const void*>(static_cast<QRNObject*>(node))))
        nodes.push_back(n);
  });
  edgeList.forEach([&](QRNEdge* e) {
    if (std::binary_search(sorted.begin(), sorted.end(), static_cast<const void*>(static_cast<QRNObject*>(e))))
      edges.push_back(e);
  });
  patchList.forEach([&](QRNPatch* p) {
    if (std::binary_search(sorted.begin(), sorted.end(), static_cast<const void*>(static_cast<QRNObject*>(p))))
      patches.push_back(p);
  });
  // The addresses were collected in list order, so they need sorting before declareNew can search
  // them.
  for (auto* v : {&nodes, &edges, &patches})
    std::sort(v->begin(), v->end(), std::less<const void*>());
  declareNew(nodeList, tempNodeList, nodes, [](QRN::CompGeom::Mesher::Node*) {});
  declareNew(edgeList, tempEdgeList, edges, [](QRNEdge*) {});
  // Both ends of the link are dropped together, the surface's boundaryLoops and each loop's
  // boundaryLoop, before the loop's travelling order is adjusted. A patch without a surface still
  // has its loops reset.
  declareNew(patchList, tempPatchList, patches, [](QRNPatch* p) {
    if (p->surface)
      p->surface->boundaryLoops.clear();
    p->loops.forEach([&](QRNLoop* loop) {
      if (!loop)
        return;
      loop->boundaryLoop = nullptr;
      p->adjustLoopTravellingOrder(loop);
    });
  });
  return glueAll(computation, nullptr, nullptr, false);
}

// Intersects the edges of both patches with both patches, splits edges at the nodes found,
// intersects the two patches themselves, then sews the outcome through glueAll. False can mean a
// null patch, a cancel, nothing found, or glueAll's own answer.
bool QRNSkin::computePatchPatchIntersections(QRNPatch* first, QRNPatch* second, QRNComputation& computation)
{
  if (!first || !second)
    return false;
  clearMesh(first, true);
  clearMesh(second, true);
  std::vector<QRNNode*> nodes;
  std::vector<QRNEdge*> edges;
  getIncidenceRelations(first, nodes, edges);
  getIncidenceRelations(second, nodes, edges);
  // An edge shared by both patches would be listed twice, and its second entry would survive after
  // the edge was split. The last entry fills the gap, so j stays put to compare it: A, B, A, C
  // becomes A, B, C with C examined next.
  for (std::size_t i = 0; i < edges.size(); ++i) {
    for (std::size_t j = i + 1; j < edges.size();) {
      if (edges[j] == edges[i]) {
        edges[j] = edges.back();
        edges.pop_back();
      } else {
        ++j;
      }
    }
  }
  computation.setTotal(3.0);
  computation.setProgress(0.0);
  {
    QRNSubComputation slice(computation, 1.0);
    // Each edge is paired with two patches at one unit a pair, so 5 edges make 10 units.
    slice.setTotal(2.0 * edges.size());
    for (QRNEdge* e : edges) {
      for (QRNPatch* p : {first, second}) {
        {
          QRNSubComputation pair(slice, 1.0);
          computePEIntersections(pair, p, e);
        }
        if (computation.isCancelled()) {
          insertNewEntitiesWithoutComputation();
          return false;
        }
      }
    }
  }
  // True only when the edge really was split: the cheap box test comes first, then belongsTo must
  // answer exactly 1 and splitEdge must return 0. Callers drop an edge from `edges` on true.
  auto splitAt = [&](QRNNode* node, QRNEdge* e) {
    if (!boxesOverlap(node->getBox(), e->getBox(), tolerance) || node->belongsTo(e, tolerance) != 1)
      return false;
    QRNEdge* a = nullptr;
    QRNEdge* b = nullptr;
    return splitEdge(e, a, b, node) == 0;
  };
  SkinSewing::walk(tempNodeList, [&](QRN::CompGeom::Mesher::Node* n) {
    QRNNode* node = SkinSewing::asNode(n);
    if (!node)
      return true;
    for (std::size_t i = 0; i < edges.size();) {
      if (splitAt(node, edges[i])) {
        // The last edge takes the place of the split one and has not been tested against this node
        // yet, so i is not advanced.
        edges[i] = edges.back();
        edges.pop_back();
      } else {
        ++i;
      }
    }
    SkinSewing::walk(tempEdgeList, [&](QRNEdge* e) {
      // An edge of the temp list may also stand in `edges`; once split it must leave there too, or
      // the next node would be tried on it. splitAt does not alter `edges`, so `at` stays valid
      // across the call.
      const auto at = std::find(edges.begin(), edges.end(), e);
      if (splitAt(node, e) && at != edges.end()) {
        *at = edges.back();
        edges.pop_back();
      }
      return true;
    });
    return true;
  });
  bool met = false;
  {
    QRNSubComputation slice(computation, 1.0);
    met = computePPIntersections(slice, first, second, false);
  }
  // Even when the patches themselves did not meet, nodes or edges left in the temp lists by the
  // earlier steps still have to be sewn.
  if (!met && tempNodeList.isEmpty() && tempEdgeList.isEmpty())
    return false;
  QRNSubComputation slice(computation, 1.0);
  // Passing both patches puts them on the rebuild list from the start.
  return glueAll(slice, first, second, false);
}
