// Joins: two edges meeting at a node become one, two patches come to share
// an edge, an edge is imprinted on a patch, a node is merged into another.

#include "SkinJoins.h"

#include <SkinForge/QRNEdge.h>
#include <SkinForge/QRNLoop.h>
#include <SkinForge/QRNNode.h>
#include <SkinForge/QRNPatch.h>
#include <SkinForge/QRNSkin.h>
#include <SkinForge/QRNTract.h>
#include <SurfKit/QRNLine.h>
#include <Basics/QRNComputation.h>

#include "SewingWalk.h"

#include <algorithm>
#include <vector>

namespace {

using SkinSewing::itemsOf;
using SkinSewing::loopTracts;

// Replaces the pairs (e1, e2) running through the node by one tract on the
// joined edge; true when one was re-routed.
bool rerouteLoop(QRNLoop* loop, QRNEdge* e1, bool fwd1, QRNEdge* e2, bool fwd2, QRNEdge* joined, bool reversed)
{
  // fwd1 means that e1 runs towards the node, fwd2 that e2 runs away from it. A loop may pass e1
  // then e2 with these senses, or e2 then e1 with both senses inverted.
  bool any = false;
  bool changed = true;
  // The ring is scanned again from its head after each merge, since the merge deletes a tract the
  // scan relied on. A loop down to one tract has no pair left.
  while (changed && loop->head && loop->head->next != loop->head) {
    changed = false;
    QRNTract* first = loop->head;
    QRNTract* t = first;
    do {
      QRNTract* next = t->next;
      const bool forwardPair = t->edge == e1 && t->sense == fwd1 && next->edge == e2 && next->sense == fwd2;
      const bool backwardPair = t->edge == e2 && t->sense == !fwd2 && next->edge == e1 && next->sense == !fwd1;
      if (next != t && (forwardPair || backwardPair)) {
        t->edge = joined;
        // The forward pair travels from e1's far end to e2's, which is the joined edge's own
        // direction unless reversed is set; the backward pair travels the other way.
        t->sense = forwardPair ? !reversed : reversed;
        t->next = next->next;
        delete next;
        // The deleted tract may have been the head, when the pair closes the ring, so the head
        // moves to the surviving tract.
        loop->head = t;
        changed = any = true;
        break;
      }
      t = next;
    } while (t != first);
  }
  return any;
}

// Removes every tract on the edge unless it is the loop's only one.
void dropTractsOn(QRNLoop* loop, QRNEdge* edge)
{
  for (;;) {
    // Read anew on each round, because the previous one unlinked and deleted a tract.
    const std::vector<QRNTract*> ring = loopTracts(loop);
    if (ring.size() < 2)
      return;
    const auto on = std::find_if(ring.begin(), ring.end(), [&](const QRNTract* t) { return t->edge == edge; });
    if (on == ring.end())
      return;
    const std::size_t i = static_cast<std::size_t>(on - ring.begin());
    QRNTract* gone = ring[i];
    // The predecessor is found by wrapping: in a ring of 4, tract 0 is preceded by (0 + 3) % 4 =
    // 3.
    ring[(i + ring.size() - 1) % ring.size()]->next = gone->next;
    if (loop->head == gone)
      loop->head = gone->next;
    delete gone;
  }
}

bool singleTractOn(const QRNLoop* loop, const QRNEdge* a, const QRNEdge* b)
{
  return loop->head && loop->head->next == loop->head && (loop->head->edge == a || loop->head->edge == b);
}

}  // namespace

SkinJoins::SkinJoins(QRNSkin& skin) : skin(skin) {}

// Refuses on topology first, then inserts the joined curve, re-routes the loops around the node,
// and only after that detaches and eliminates the two old edges and the node. The loops must let
// go of the old edges before these are eliminated.
bool SkinJoins::join(QRNEdge* e1, QRNEdge* e2, QRNNode* node, QRNEdge*& joined)
{
  joined = nullptr;
  if (!e1 || !e2 || !node || e1 == e2 || !e1->curve || !e2->curve)
    return false;
  // A closed edge has the node at both ends, so it would have no distinct far end and no clear
  // direction through the node.
  if (e1->firstNode == e1->lastNode || e2->firstNode == e2->lastNode)
    return false;
  if ((e1->firstNode != node && e1->lastNode != node) || (e2->firstNode != node && e2->lastNode != node))
    return false;
  const bool fwd1 = e1->lastNode == node;
  const bool fwd2 = e2->firstNode == node;
  QRNNode* far1 = fwd1 ? e1->firstNode : e1->lastNode;
  QRNNode* far2 = fwd2 ? e2->lastNode : e2->firstNode;
  bool foreign = false;
  // The node is eliminated at the end, so another edge that still uses it forbids the join.
  node->incEdges.forEach([&](QRNEdge* e) { foreign = foreign || (e != e1 && e != e2); });
  if (foreign)
    return false;
  // Collected up front, since the steps below change the incidence lists while these patches are
  // still needed.
  const std::vector<QRNPatch*> around = itemsOf(node->incPatches);
  for (QRNPatch* p : around)
    if (node->belongsToTopologicalInteriorOf(p))
      return false;

  skin.unsuppressEdge(e1);
  skin.unsuppressEdge(e2);
  // -1 counts as no group: e1's group is preferred, then e2's, then that of e1's first patch.
  int group = e1->group;
  if (group == -1)
    group = e2->group;
  if (group == -1 && !e1->incPatches.isEmpty())
    group = e1->incPatches.front()->group;
  QRNLine* curve = nullptr;
  if (!QRNLine::join(e1->curve, fwd1, e2->curve, fwd2, curve) || !curve)
    return false;
  bool reversed = false;
  joined = skin.insCurve(curve, group, far1, far2, &reversed);
  if (!joined)
    return false;

  for (QRNPatch* p : around) {
    bool rerouted = false;
    for (QRNLoop* loop : itemsOf(p->loops))
      rerouted = rerouteLoop(loop, e1, fwd1, e2, fwd2, joined, reversed) || rerouted;
    if (rerouted)
      joined->insIncPatch(p);
  }
  // Tracts still on the old edges were not part of a pair through the node. They are dropped, and
  // a loop left with a single such tract is deleted whole; if it was an outer loop, its patch is
  // taken out of the skin.
  std::vector<QRNPatch*> opened;
  for (QRNPatch* p : around) {
    for (QRNLoop* loop : itemsOf(p->loops)) {
      dropTractsOn(loop, e1);
      dropTractsOn(loop, e2);
      if (!singleTractOn(loop, e1, e2))
        continue;
      const bool external = loop->outer != 0;
      p->elimGeometricLoop(loop);
      p->loops.remove(loop);
      delete loop;
      if (external && std::find(opened.begin(), opened.end(), p) == opened.end())
        opened.push_back(p);
    }
  }
  // The patch is first unhooked from both edges and their end nodes, then extracted.
  for (QRNPatch* p : opened) {
    for (QRNEdge* e : {e1, e2}) {
      e->elimIncPatch(p);
      e->firstNode->elimIncPatch(p);
      e->lastNode->elimIncPatch(p);
    }
    skin.extractFromSkin(p, true);
  }
  node->elimIncEdge(e1);
  node->elimIncEdge(e2);
  far1->elimIncEdge(e1);
  far2->elimIncEdge(e2);
  // The patch meshes are cleared while the old edges still list their patches, before elimEdge.
  for (QRNEdge* e : {e1, e2})
    for (QRNPatch* p : itemsOf(e->incPatches))
      skin.clearMesh(p, true);
  skin.clearMesh(e1);
  skin.clearMesh(e2);
  skin.elimEdge(e1);
  skin.elimEdge(e2);
  skin.elimNode(node);
  // An edge bounding patches carries no group of its own.
  if (!joined->incPatches.isEmpty())
    joined->group = -1;
  // The far nodes drop patches that they now neither bound nor lie in.
  for (QRNNode* end : {far1, far2})
    for (QRNPatch* p : itemsOf(end->incPatches))
      if (!p->incNodes.contains(end) && !end->belongsToTopologicalBoundaryOf(p))
        end->elimIncPatch(p);
  for (QRNNode* end : {joined->firstNode, joined->lastNode}) {
    if (!end)
      continue;
    // The end nodes and the joined edge go from the new lists to the sewn ones; the contains test
    // prevents a second entry.
    skin.tempNodeList.remove(end);
    if (!skin.nodeList.contains(end))
      skin.nodeList.pushBack(end);
  }
  skin.tempEdgeList.remove(joined);
  if (!skin.edgeList.contains(joined))
    skin.edgeList.pushBack(joined);
  return true;
}

bool SkinJoins::joinEdgesAt(QRNNode* node)
{
  if (!node || node->incEdges.size() != 2)
    return false;
  QRNEdge* joined = nullptr;
  return join(node->incEdges.front(), node->incEdges.back(), node, joined);
}

// Makes p1 use edge b in place of a. Returns 0 when done and 1 when refused; p2 plays no part.
int SkinJoins::join(QRNPatch* p1, QRNPatch* /*p2*/, QRNEdge* a, QRNEdge* b)
{
  if (!p1 || !a || !b || a == b)
    return 1;
  bool same = false;
  if (a->firstNode == b->firstNode && a->lastNode == b->lastNode)
    same = true;
  else if (a->firstNode == b->lastNode && a->lastNode == b->firstNode)
    same = false;
  else
    return 1;
  // Equal ends are not enough: a chord must not replace an arc.
  if (!a->curve || !b->curve ||
      (a->curve->equals(*b->curve, skin.tolerance) == 0 && QRNLine::computeGap(*a->curve, *b->curve) > skin.tolerance))
    return 1;
  // Only the first tract on a, in loop and ring order, is re-routed.
  QRNTract* found = nullptr;
  for (QRNLoop* loop : itemsOf(p1->loops))
    for (QRNTract* t : loopTracts(loop))
      if (!found && t->edge == a)
        found = t;
  if (!found)
    return 1;
  found->edge = b;
  found->sense = same;
  a->elimIncPatch(p1);
  b->insIncPatch(p1);
  // Without a patch left on it, the replaced edge leaves the skin.
  if (a->incPatches.isEmpty())
    skin.extractFromSkin(a, true);
  return 0;
}

// Tries the edge pairs of both patches and stops at the first that joins, so one call shares at
// most one edge.
bool SkinJoins::join(QRNPatch* p1, QRNPatch* p2)
{
  if (!p1 || !p2)
    return false;
  for (QRNLoop* l1 : itemsOf(p1->loops))
    for (QRNLoop* l2 : itemsOf(p2->loops)) {
      // Ring order from each head gives the pair order head/head,
      // head/others, others/head, others/others.
      for (QRNTract* x : loopTracts(l1))
        for (QRNTract* y : loopTracts(l2))
          if (join(p1, p2, x->edge, y->edge) == 0)
            return true;
    }
  return false;
}

bool SkinJoins::join(QRNEdge* edge, QRNPatch* patch)
{
  if (!edge || !patch || edge->belongsToTopologicalBoundaryOf(patch))
    return false;
  // Ends already inside or on the boundary of the patch are skipped; the others are recorded on
  // both sides, node and patch.
  for (QRNNode* end : {edge->firstNode, edge->lastNode}) {
    if (!end || end->belongsToTopologicalInteriorOf(patch) || end->belongsToTopologicalBoundaryOf(patch))
      continue;
    end->insIncPatch(patch);
    patch->insIncNode(end);
  }
  edge->addToTopologicalBoundaryOf(patch);
  // A sewn patch goes back among the new ones before the topology is reconstructed; a patch that
  // was not sewn is not added.
  if (skin.patchList.remove(patch))
    skin.tempPatchList.pushFront(patch);
  QRNComputation computation;
  skin.reconstructTopology(computation, false);
  return true;
}

void SkinJoins::join(QRNNode* kept, QRNNode*& other)
{
  // The caller's pointer is nulled only when the replacement succeeded, so a pointer left set
  // means that nothing was merged.
  if (kept && other && skin.replaceNode(other, kept))
    other = nullptr;
}

bool QRNSkin::join(QRNEdge* e1, QRNEdge* e2, QRNNode* node, QRNEdge*& joined)
{
  return SkinJoins(*this).join(e1, e2, node, joined);
}

bool QRNSkin::joinEdgesAt(QRNNode* node)
{
  return SkinJoins(*this).joinEdgesAt(node);
}

int QRNSkin::join(QRNPatch* p1, QRNPatch* p2, QRNEdge* a, QRNEdge* b)
{
  return SkinJoins(*this).join(p1, p2, a, b);
}

bool QRNSkin::join(QRNPatch* p1, QRNPatch* p2)
{
  return SkinJoins(*this).join(p1, p2);
}

bool QRNSkin::join(QRNEdge* edge, QRNPatch* patch)
{
  return SkinJoins(*this).join(edge, patch);
}

void QRNSkin::join(QRNNode* kept, QRNNode*& other)
{
  SkinJoins(*this).join(kept, other);
}
