// The intersection steps of sewing: where new geometry crosses other
// geometry they create nodes (edge through patch, edge across edge) and
// edges (patch across patch). Splitting and attaching is left to the
// incidence steps that follow.

#include "SkinSewingIntersections.h"

#include <SkinForge/QRNSkin.h>

#include <SkinForge/QRNEdge.h>
#include <SkinForge/QRNNode.h>
#include <SkinForge/QRNPatch.h>
#include <SurfKit/QRNLine.h>
#include <SurfKit/QRNSubComputation.h>

#include "SewingIndex.h"
#include "SewingTwins.h"
#include "SewingWalk.h"

#include <limits>
#include <utility>
#include <vector>

#include <algorithm>
#include <memory>


namespace {

// The point array a curve or surface intersection hands over.
struct PointArray
{
  // The array belongs to this holder once the intersection has filled the pointer, so it is freed
  // on early returns too; the null default makes an unfilled holder harmless.
  QRNReal3D* points = nullptr;
  ~PointArray() { delete[] points; }
};

bool holdsEdge(const std::vector<QRNEdge*>& edges, const QRNEdge* e)
{
  return std::find(edges.begin(), edges.end(), e) != edges.end();
}

// Whether two adjacent patches meet at a node that no common boundary edge explains.
bool meetOffSharedEdges(QRNPatch* first, QRNPatch* second)
{
  // A common node is explained when some edge at it lies in both boundaries. Patches sharing edge
  // A-B have A and B explained; if they also touch at C with no common edge there, the answer is
  // true and their surfaces still need intersecting.
  const std::vector<QRNEdge*> edges1 = first->getBoundary();
  const std::vector<QRNEdge*> edges2 = second->getBoundary();
  auto nodesOf = [](QRNPatch* p) {
    // Nodes lying inside a patch count as well as those on its boundary.
    std::vector<QRNNode*> nodes = p->getBoundaryNodes();
    p->incNodes.forEach([&](QRNNode* n) { nodes.push_back(n); });
    return nodes;
  };
  const std::vector<QRNNode*> nodes1 = nodesOf(first);
  const std::vector<QRNNode*> nodes2 = nodesOf(second);
  for (QRNNode* n : nodes1) {
    if (std::find(nodes2.begin(), nodes2.end(), n) == nodes2.end())
      continue;
    bool explained = false;
    // The walk over the edges is not broken off, so the flag spares the remaining searches.
    n->incEdges.forEach([&](QRNEdge* e) {
      if (!explained && holdsEdge(edges1, e) && holdsEdge(edges2, e))
        explained = true;
    });
    if (!explained)
      return true;
  }
  return false;
}

}  // namespace

SkinSewingIntersections::SkinSewingIntersections(QRNSkin& skin) : skin(skin) {}

// Answers true only when at least one node was made. An edge already on the patch's topological
// boundary is not crossed with it, since it would meet the patch along its whole length.
bool SkinSewingIntersections::computePEIntersections(QRNComputation& computation, QRNPatch* patch, QRNEdge* edge)
{
  if (!patch || !edge || !patch->surface || !edge->curve)
    return false;
  if (!QRNSkin::boxesOverlap(patch->getBox(), edge->getBox(), skin.getTolerance()) ||
      edge->belongsToTopologicalBoundaryOf(patch))
    return false;
  PointArray found;
  const int n = patch->intersects(edge, skin.getTolerance(), found.points, computation);
  if (n <= 0 || !found.points)
    return false;
  for (int i = n - 1; i >= 0; --i) {
    // Node and patch record each other. The edge is not told of the node here, so it stays whole
    // until an incidence step takes it up.
    QRNNode* node = skin.insNode(found.points[i], true);
    patch->insIncNode(node);
    node->insIncPatch(patch);
  }
  return true;
}

// Neither edge learns of the nodes made here; they only join the new nodes of the skin.
bool SkinSewingIntersections::computeEEIntersections(QRNComputation& computation, QRNEdge* first, QRNEdge* second)
{
  if (!first || !second || !first->curve || !second->curve)
    return false;
  if (!QRNSkin::boxesOverlap(first->getBox(), second->getBox(), skin.getTolerance()))
    return false;
  PointArray found;
  const int n = first->curve->intersects(second->curve, skin.getTolerance(), found.points, computation);
  if (n <= 0 || !found.points)
    return false;
  for (int i = n - 1; i >= 0; --i)
    skin.insNode(found.points[i], true);
  return true;
}

// Turns each intersection curve of two patches into a new edge bound to both of them. The cheap
// refusals come before the surface intersection: missing or identical patches, boxes apart, then
// adjacency.
bool SkinSewingIntersections::computePPIntersections(QRNComputation& computation, QRNPatch* first, QRNPatch* second,
                                                     bool adjacencyCheck)
{
  if (!first || !second || first == second || !first->surface || !second->surface)
    return false;
  if (!QRNSkin::boxesOverlap(first->getBox(), second->getBox(), skin.getTolerance()))
    return false;
  // Neighbours that meet only along common edges are skipped, as their crossing is already in the
  // skin. One further common node is enough to have them intersected.
  if (adjacencyCheck && first->isAdjacentTo(second) && !meetOffSharedEdges(first, second))
    return false;
  const std::vector<QRNLine*> curves = first->intersects(second, skin.getTolerance(), computation);
  for (QRNLine* curve : curves) {
    QRNEdge* edge = skin.insCurve(curve, -1, nullptr, nullptr, nullptr);
    // insCurve may yield no edge for a curve, which is then passed over.
    if (!edge)
      continue;
    for (QRNPatch* p : {first, second}) {
      if (edge->belongsToTopologicalBoundaryOf(p))
        continue;
      // Edge and end nodes are made incident to the patch before the edge enters its topological
      // boundary. A patch that already has the edge on its boundary is left alone.
      edge->insIncPatch(p);
      for (QRNNode* end : {edge->firstNode, edge->lastNode}) {
        if (!end)
          continue;
        p->insIncNode(end);
        end->insIncPatch(p);
      }
      edge->addToTopologicalBoundaryOf(p);
    }
  }
  // The answer tells whether curves were found, even if none of them became an edge.
  return !curves.empty();
}

using SkinSewing::BoxIndex;
using SkinSewing::boxedItems;
using SkinSewing::kAnyKey;
using SkinSewing::Pair;


// Each pairing walks its outer list live and asks an index of its inner list
// which elements can pass the pair's box test, in the inner list's order
// (a pair failing it changes nothing); the progress still counts every pair.
void SkinSewingIntersections::computePEIntersections(QRNComputation& computation)
{
  // The count is kept in double so that the products of large lists do not overflow. With 3 new
  // edges, 2 new patches, 4 sewn patches and 5 sewn edges it is 6 + 12 + 10 = 28.
  const double newEdges = skin.getTempEdgeList().size();
  computation.setTotal(newEdges * skin.getTempPatchList().size() + newEdges * skin.getPatchList().size() +
                       static_cast<double>(skin.getEdgeList().size()) * skin.getTempPatchList().size());
  computation.setProgress(0.0);
  // Every pairing walks patches: with none, no pair is visited.
  if (!skin.getPEIntersectionsMode() || (skin.getTempPatchList().size() == 0 && skin.getPatchList().size() == 0))
    return;
  // Only nodes come of this step: the edge lists stand still.
  BoxIndex<QRNEdge*>& fresh = SkinSewing::KeptIndexes::of(skin.keptIndexes)
                                  .freshEdges.over(skin.getTempEdgeList(), skin.getTolerance(), SkinSewing::twins);
  // This index is built for the one call, whereas the one over the new edges comes from the
  // indexes kept with the skin.
  BoxIndex<QRNEdge*> sewnEdges(boxedItems(skin.getEdgeList()), skin.getTolerance(), SkinSewing::twins);
  // Returns false once cancelled. The sewn flag tells that the patches come from the main list; a
  // crossed one then loses its mesh, which no longer fits its incidences.
  auto pairing = [&](ListImpl<QRNPatch*>& patches, ListImpl<QRNEdge*>& edges, BoxIndex<QRNEdge*>& index, bool sewn) {
    return SkinSewing::walk(patches, [&](QRNPatch* p) {
      const double pairs = edges.size();
      double tested = 0.0;
      const bool going = index.visit(p->getBox(), 0, kAnyKey, [&](int id) {
        QRNEdge* e = index.item(id).object;
        // An edge on the patch's own boundary gives NoneOther: the miss comes from topology, not
        // from shape, so it must not stand as the answer for an edge of the same shape elsewhere.
        Pair answer = Pair::NoneOther;
        if (!e || !e->belongsToTopologicalBoundaryOf(p)) {
          {
            QRNSubComputation pair(computation, 1.0);
            answer = computePEIntersections(pair, p, e) ? Pair::Acted : Pair::NoneByGeometry;
          }
          if (answer == Pair::Acted && sewn)
            skin.clearMesh(p, true);
        }
        ++tested;
        return computation.isCancelled() ? Pair::Stop : answer;
      });
      if (!going)
        return false;
      return !computation.addProgress(pairs - tested);
    });
  };
  // The chain stops at the first cancelled pairing. Sewn patches are never paired with sewn edges,
  // as neither side is new.
  pairing(skin.getTempPatchList(), skin.getTempEdgeList(), fresh, false) &&
      pairing(skin.getTempPatchList(), skin.getEdgeList(), sewnEdges, false) &&
      pairing(skin.getPatchList(), skin.getTempEdgeList(), fresh, true);
}

void SkinSewingIntersections::computeEEIntersections(QRNComputation& computation)
{
  const unsigned n = skin.getTempEdgeList().size();
  // Four new edges make 3 + 2 + 1 = 6 pairs among themselves, plus four for each sewn edge.
  computation.setTotal(SkinSewing::halfSquare(n) + static_cast<double>(n) * skin.getEdgeList().size());
  computation.setProgress(0.0);
  if (!skin.getEEIntersectionsMode())
    return;
  auto pair = [&](QRNEdge* a, QRNEdge* b) {
    bool made = false;
    {
      QRNSubComputation slice(computation, 1.0);
      made = computeEEIntersections(slice, a, b);
    }
    // Cancellation outranks the result, so the visit ends even if the last pair made nodes.
    return computation.isCancelled() ? Pair::Stop : made ? Pair::Acted : Pair::NoneByGeometry;
  };
  // Only nodes come of this step: the edge lists stand still.
  BoxIndex<QRNEdge*>& fresh = SkinSewing::KeptIndexes::of(skin.keptIndexes)
                                  .freshEdges.over(skin.getTempEdgeList(), skin.getTolerance(), SkinSewing::twins);
  BoxIndex<QRNEdge*> sewnEdges(boxedItems(skin.getEdgeList()), skin.getTolerance(), SkinSewing::twins);
  // Each unordered pair of new edges once, the second after the first.
  long long place = 0;
  const bool going = SkinSewing::walk(skin.getTempEdgeList(), [&](QRNEdge* a) {
    const long long at = place++;
    // Only elements after a are its partners. With n = 4 and at = 1, two pairs remain and the
    // visit starts at id 2, which relies on the ids of the index following the order of the list.
    const double pairs = static_cast<double>(n) - 1.0 - static_cast<double>(at);
    double tested = 0.0;
    const bool going = fresh.visit(a->getBox(), at + 1, kAnyKey, [&](int id) {
      ++tested;
      return pair(a, fresh.item(id).object);
    });
    // Pairs the index never offered are added in one go: if 100 were due and 7 were tested, 93
    // follow here.
    return going && !computation.addProgress(pairs - tested);
  });
  // Without this test a cancelled first walk would go on to the sewn edges.
  if (!going)
    return;
  const double sewn = skin.getEdgeList().size();
  SkinSewing::walk(skin.getTempEdgeList(), [&](QRNEdge* a) {
    double tested = 0.0;
    const bool going = sewnEdges.visit(a->getBox(), 0, kAnyKey, [&](int id) {
      ++tested;
      return pair(a, sewnEdges.item(id).object);
    });
    return going && !computation.addProgress(sewn - tested);
  });
}

// Crosses new patches with each other and then with the sewn ones. The list to rebuild may be
// null; it receives sewn patches only, since new ones are rebuilt anyway.
void SkinSewingIntersections::computePPIntersections(QRNComputation& computation,
                                                     ListImpl<QRN::CompGeom::Utility::Object*>* patchesToRebuild)
{
  const unsigned n = skin.getTempPatchList().size();
  computation.setTotal(SkinSewing::halfSquare(n) + static_cast<double>(n) * skin.getPatchList().size());
  computation.setProgress(0.0);
  // Both walks are over the new patches.
  if (!skin.getPPIntersectionsMode() || skin.getTempPatchList().size() == 0)
    return;
  // The adjacency check is on here, unlike in the imprint of two chosen patches, so neighbours
  // explained by their common edges cost no surface intersection.
  auto pair = [&](QRNPatch* a, QRNPatch* b) {
    QRNSubComputation slice(computation, 1.0);
    return computePPIntersections(slice, a, b, true);
  };
  // Only edges come of this step: the patch lists stand still. A patch's
  // crossing with another reads the nodes and edges they share besides
  // their surfaces: twins answer alike only where they share none with it.
  BoxIndex<QRNPatch*> fresh(boxedItems(skin.getTempPatchList()), skin.getTolerance(), SkinSewing::twins);
  BoxIndex<QRNPatch*> sewnPatches(boxedItems(skin.getPatchList()), skin.getTolerance(), SkinSewing::twins);
  // Collects the ids of the patches in the index that share a boundary node, an inner node or an
  // edge with a. The patch itself and patches outside the index are left out.
  const auto boundTo = [](QRNPatch* a, BoxIndex<QRNPatch*>& index) {
    std::vector<int> ids;
    const auto note = [&](QRNPatch* b) {
      const int id = b && b != a ? index.idOf(b) : -1;
      if (id >= 0)
        ids.push_back(id);
    };
    for (QRNNode* n : a->getBoundaryNodes())
      if (n)
        n->incPatches.forEach(note);
    a->incNodes.forEach([&](QRNNode* n) {
      if (n)
        n->incPatches.forEach(note);
    });
    for (QRNEdge* e : a->getBoundary())
      if (e)
        e->incPatches.forEach(note);
    // Several shared nodes or edges report the same patch repeatedly. The ids are sorted and made
    // unique because the answer below looks them up by binary search.
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
  };
  // A miss between patches with common nodes or edges may be due to the adjacency check, so it is
  // marked NoneOther and not taken as a fact about the two shapes.
  const auto answer = [](bool made, const std::vector<int>& bound, int id) {
    if (made)
      return Pair::Acted;
    return std::binary_search(bound.begin(), bound.end(), id) ? Pair::NoneOther : Pair::NoneByGeometry;
  };
  long long place = 0;
  const bool going = SkinSewing::walk(skin.getTempPatchList(), [&](QRNPatch* a) {
    const long long at = place++;
    const double pairs = static_cast<double>(n) - 1.0 - static_cast<double>(at);
    double tested = 0.0;
    // Gathered when the walk reaches a, so that incidences recorded by the crossings of earlier
    // patches are included.
    const std::vector<int> bound = boundTo(a, fresh);
    const bool going = fresh.visit(a->getBox(), at + 1, kAnyKey, [&](int id) {
      const bool made = pair(a, fresh.item(id).object);
      ++tested;
      return computation.isCancelled() ? Pair::Stop : answer(made, bound, id);
    }, bound);
    return going && !computation.addProgress(pairs - tested);
  });
  if (!going)
    return;
  const double sewn = skin.getPatchList().size();
  SkinSewing::walk(skin.getTempPatchList(), [&](QRNPatch* a) {
    double tested = 0.0;
    const std::vector<int> bound = boundTo(a, sewnPatches);
    const bool going = sewnPatches.visit(a->getBox(), 0, kAnyKey, [&](int id) {
      QRNPatch* b = sewnPatches.item(id).object;
      const bool made = pair(a, b);
      // A crossed sewn patch has a new edge, so its mesh is stale and its boundary must be
      // rebuilt. It is appended once for each new patch that crosses it; the reader of the list
      // has to allow for repeats.
      if (made) {
        skin.clearMesh(b, true);
        if (patchesToRebuild)
          patchesToRebuild->pushBack(b);
      }
      ++tested;
      return computation.isCancelled() ? Pair::Stop : answer(made, bound, id);
    }, bound);
    // As among the new patches, the untested remainder is added at once, and cancellation at
    // either point ends the walk.
    return going && !computation.addProgress(sewn - tested);
  });
}

// The remaining members only pass the call on; the forms taking two entities treat a single pair,
// without index or list walk.
void QRNSkin::computePEIntersections(QRNComputation& computation)
{
  SkinSewingIntersections(*this).computePEIntersections(computation);
}

bool QRNSkin::computePEIntersections(QRNComputation& computation, QRNPatch* patch, QRNEdge* edge)
{
  return SkinSewingIntersections(*this).computePEIntersections(computation, patch, edge);
}

void QRNSkin::computeEEIntersections(QRNComputation& computation)
{
  SkinSewingIntersections(*this).computeEEIntersections(computation);
}

bool QRNSkin::computeEEIntersections(QRNComputation& computation, QRNEdge* first, QRNEdge* second)
{
  return SkinSewingIntersections(*this).computeEEIntersections(computation, first, second);
}

void QRNSkin::computePPIntersections(QRNComputation& computation,
                                     ListImpl<QRN::CompGeom::Utility::Object*>* patchesToRebuild)
{
  SkinSewingIntersections(*this).computePPIntersections(computation, patchesToRebuild);
}

bool QRNSkin::computePPIntersections(QRNComputation& computation, QRNPatch* first, QRNPatch* second,
                                     bool adjacencyCheck)
{
  return SkinSewingIntersections(*this).computePPIntersections(computation, first, second, adjacencyCheck);
}
