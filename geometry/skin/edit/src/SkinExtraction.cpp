// Taking out of the skin what nothing uses any more: a node without edges,
// an edge without patches, a patch with or without its boundary; and the
// loop edits beside them (trims, single tracts, a new edge next to an old one).

#include "SkinExtraction.h"

#include <SkinForge/QRNSkin.h>

#include <SkinForge/QRNEdge.h>
#include <SkinForge/QRNLoop.h>
#include <SkinForge/QRNNode.h>
#include <SkinForge/QRNPatch.h>
#include <SkinForge/QRNTract.h>

#include <SkinForge/PatchTracts.h>
#include "SewingWalk.h"

#include <algorithm>
#include <vector>

namespace {

// The tracts of the patch's loops, each loop from its head around the ring.
std::vector<QRNTract*> tractsOf(QRNPatch* patch)
{
  // Callers get a list of their own, so they can change edges and links without disturbing a walk
  // around the ring.
  std::vector<QRNTract*> tracts;
  SkinTracts::eachTract(patch, [&](QRNTract* t) { tracts.push_back(t); });
  return tracts;
}

using SkinSewing::itemsOf;

}  // namespace

SkinExtraction::SkinExtraction(QRNSkin& s) : skin(s) {}

// Patches may still list the node as an interior one; those links are cut before the node goes.
// The walk uses a copy of the list, because the list may shrink with each cut.
bool SkinExtraction::extractNode(QRNNode* node)
{
  if (!node || !node->incEdges.isEmpty())
    return false;
  for (QRNPatch* p : itemsOf(node->incPatches))
    p->elimIncNode(node);
  skin.elimNode(node);
  return true;
}

bool SkinExtraction::extractEdge(QRNEdge* edge, bool withNodes)
{
  if (!edge || !edge->incPatches.isEmpty())
    return false;
  for (QRNNode* end : {edge->firstNode, edge->lastNode})
    if (end && end->suppressed)
      skin.unsuppressNode(end, nullptr);
  // Read only after suppressed ends have been restored, so that a change of ends made by that is
  // taken into account.
  QRNNode* first = edge->firstNode;
  QRNNode* last = edge->lastNode;
  // A closed edge has the same node at both ends; it is skipped here and unlinked once, as the
  // last node. extractNode refuses a node that other edges still use, so only ends left bare go.
  if (first && first != last) {
    first->elimIncEdge(edge);
    if (withNodes)
      extractNode(first);
  }
  if (last) {
    last->elimIncEdge(edge);
    if (withNodes)
      extractNode(last);
  }
  skin.clearMesh(edge);
  skin.elimEdge(edge);
  return true;
}

// Links are cut in both directions before anything is removed, because extractEdge refuses an edge
// that still lists a patch. A null patch counts as already out and gives true.
bool SkinExtraction::extractPatch(QRNPatch* patch, bool withBoundary)
{
  if (!patch)
    return true;
  skin.clearMesh(patch, true);
  for (QRNTract* t : tractsOf(patch))
    if (t->edge && t->edge->suppressed)
      skin.unsuppressEdge(t->edge);
  std::vector<QRNEdge*> edges;
  // The tracts are gathered a second time, since restoring suppressed edges may have changed the
  // loops.
  for (QRNTract* t : tractsOf(patch)) {
    QRNEdge* e = t->edge;
    if (!e)
      continue;
    // An edge the patch uses twice, such as a seam, is kept once, so it is not extracted a second
    // time below.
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
        extractEdge(e, true);
    // A node of this list may have gone already as the end of an extracted edge. Looking it up in
    // the skin's lists compares pointers only, so a removed node is never dereferenced.
    for (QRNNode* n : nodes)
      if (skin.getNodeList().contains(n) || skin.getTempNodeList().contains(n))
        extractNode(n);
  }
  skin.elimPatch(patch);
  return true;
}

namespace {

// The patch's loops that hold a tract on the edge.
std::vector<QRNLoop*> loopsHolding(QRNEdge* edge, QRNPatch* patch)
{
  std::vector<QRNLoop*> loops;
  edge->belongsToTopologicalBoundaryOf(patch, loops);
  return loops;
}

template <typename F>
void eachTractOf(QRNLoop* loop, F f)
{
  QRNTract* t = loop ? loop->head : nullptr;
  if (!t)
    return;
  // The successor is read before the call, so a tract that f links in behind t is not visited. A
  // ring that is not closed ends at null.
  do {
    QRNTract* next = t->next;
    f(t);
    t = next;
  } while (t && t != loop->head);
}

// A tract of one of the patch's loops starts at the node.
bool startsATract(QRNPatch* patch, QRNNode* node)
{
  bool found = false;
  SkinTracts::eachTract(patch, [&](QRNTract* t) { found = found || t->firstNode() == node; });
  return found;
}

}  // namespace

// Outer loops are never removed. Take an edge that forms a hole in patch P and the outer loop of
// patch Q filling it: the hole goes and P is unlinked, Q's loop is skipped, so the edge stays with
// Q and the result is true.
bool SkinExtraction::extractTrimsContaining(QRNEdge* edge, bool withOtherEdges)
{
  if (!edge)
    return false;
  bool removedAny = false;
  std::vector<QRNEdge*> others;
  // A copy of the list is walked, because unlinking the edge from a patch below shortens the
  // original.
  for (QRNPatch* patch : itemsOf(edge->incPatches)) {
    skin.clearMesh(patch, true);
    const std::vector<QRNLoop*> loops = loopsHolding(edge, patch);
    std::size_t removed = 0;
    std::vector<QRNNode*> starts;
    for (QRNLoop* loop : loops) {
      if (loop->outer)
        continue;
      bool onlyThisEdge = true;
      eachTractOf(loop, [&](QRNTract* t) {
        onlyThisEdge = onlyThisEdge && t->edge == edge;
        if (QRNNode* n = t->firstNode(); n && std::find(starts.begin(), starts.end(), n) == starts.end())
          starts.push_back(n);
      });
      if (!onlyThisEdge && !withOtherEdges)
        continue;
      // The other edges are noted while the loop still has its tracts; after elimLoop they could
      // not be reached from it.
      eachTractOf(loop, [&](QRNTract* t) {
        if (t->edge && t->edge != edge && std::find(others.begin(), others.end(), t->edge) == others.end())
          others.push_back(t->edge);
      });
      patch->elimGeometricLoop(loop);
      patch->elimLoop(loop);
      ++removed;
      removedAny = true;
    }
    // The edge leaves the patch only if every loop holding it went. With one hole removed and an
    // outer loop kept, removed is 1 of 2 and the link stays.
    if (!loops.empty() && removed == loops.size())
      edge->elimIncPatch(patch);
    // A start node keeps its link to the patch if it is an interior node or if a remaining loop
    // still passes through it.
    for (QRNNode* n : starts)
      if (!patch->incNodes.contains(n) && !startsATract(patch, n))
        n->elimIncPatch(patch);
  }
  // Done after all patches, when every hole that goes is gone. An edge still on another loop of
  // the same patch keeps its link and is not extracted.
  for (QRNEdge* other : others) {
    for (QRNPatch* patch : itemsOf(other->incPatches))
      if (!other->belongsToTopologicalBoundaryOf(patch))
        other->elimIncPatch(patch);
    if (other->incPatches.isEmpty())
      extractEdge(other, true);
  }
  if (edge->incPatches.isEmpty()) {
    extractEdge(edge, true);
    return true;
  }
  return removedAny;
}

bool SkinExtraction::simplifyBoundaryLoopContaining(QRNEdge* edge)
{
  if (!edge)
    return false;
  const std::vector<QRNPatch*> patches = itemsOf(edge->incPatches);
  bool anyRemoved = false;
  bool allRemoved = true;
  for (QRNPatch* patch : patches)
    for (QRNLoop* loop : loopsHolding(edge, patch)) {
      // The two flags part when some loops refuse. If one of two loops gives up its tract, the
      // answer is true but the edge is kept.
      const bool removed = loop->elimTract(edge);
      anyRemoved = anyRemoved || removed;
      allRemoved = allRemoved && removed;
    }
  if (!anyRemoved)
    return false;
  if (allRemoved) {
    for (QRNPatch* patch : patches)
      if (QRNDisplayData* shown = patch->getDisplayData())
        shown->refresh();
    if (edge->incPatches.isEmpty())
      extractEdge(edge, true);
  }
  return true;
}

// The node is the far end of the new edge. Take edge A-X, new edge X-B, node B and direction
// false: a tract A to X is followed by a new one with sense true, X to B, and a tract X to A is
// preceded by one with sense false, B to X.
bool SkinExtraction::insertEdgeIntoLoops(QRNEdge* edge, bool direction, QRNNode* node, QRNEdge* newEdge)
{
  if (!edge || !newEdge)
    return true;
  for (QRNPatch* patch : itemsOf(edge->incPatches)) {
    for (QRNLoop* loop : itemsOf(patch->loops)) {
      bool changed = false;
      bool inserted = false;
      eachTractOf(loop, [&](QRNTract* t) {
        QRNTract* next = t->next;
        // Two tracts on the edge in a row get nothing between them; the loop only has its geometry
        // made again.
        if (t->edge == edge && next && next->edge == edge) {
          changed = true;
        } else if (t->edge == edge && t->sense != direction) {
          auto* added = new QRNTract(newEdge, node == newEdge->lastNode);
          added->next = next;
          t->next = added;
          changed = inserted = true;
        } else if (next && next->edge == edge && next->sense == direction) {
          auto* added = new QRNTract(newEdge, node == newEdge->firstNode);
          added->next = next;
          t->next = added;
          changed = inserted = true;
        }
      });
      if (inserted) {
        // Every tract's edge and its ends list the patch.
        newEdge->insIncPatch(patch);
        for (QRNNode* end : {newEdge->firstNode, newEdge->lastNode})
          if (end)
            end->insIncPatch(patch);
      }
      if (changed)
        patch->insGeometricLoop(loop);
    }
    // A patch already waiting is left where it is. Any other leaves the sewn list before it is
    // queued, so it is never in both.
    if (!skin.getTempPatchList().contains(patch)) {
      skin.getPatchList().remove(patch);
      skin.getTempPatchList().pushFront(patch);
    }
  }
  return true;
}

bool QRNSkin::extractFromSkin(QRNNode* node)
{
  return SkinExtraction(*this).extractNode(node);
}

bool QRNSkin::extractFromSkin(QRNEdge* edge, bool withNodes)
{
  return SkinExtraction(*this).extractEdge(edge, withNodes);
}

bool QRNSkin::extractFromSkin(QRNPatch* patch, bool withBoundary)
{
  return SkinExtraction(*this).extractPatch(patch, withBoundary);
}

bool QRNSkin::extractTrimsContaining(QRNEdge* edge, bool withOtherEdges)
{
  return SkinExtraction(*this).extractTrimsContaining(edge, withOtherEdges);
}

bool QRNSkin::simplifyBoundaryLoopContaining(QRNEdge* edge)
{
  return SkinExtraction(*this).simplifyBoundaryLoopContaining(edge);
}

bool QRNSkin::insertEdgeIntoLoops(QRNEdge* edge, bool direction, QRNNode* node, QRNEdge* newEdge)
{
  return SkinExtraction(*this).insertEdgeIntoLoops(edge, direction, node, newEdge);
}
