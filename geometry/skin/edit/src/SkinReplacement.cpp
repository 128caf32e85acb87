// Replacing a node or an edge by another: every use of the old entity moves
// to the new one and the old one leaves the skin. Geometry is not changed,
// so the host is asked first when the two are far apart.

#include "SkinReplacement.h"

#include <SkinForge/QRNSkin.h>

#include <SkinForge/QRNEdge.h>
#include <SkinForge/QRNLoop.h>
#include <SkinForge/QRNNode.h>
#include <SkinForge/QRNPatch.h>
#include <SkinForge/QRNTract.h>
#include <SurfKit/QRNLine.h>
#include <Basics/QRNComputation.h>

#include <SkinForge/PatchTracts.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "SewingWalk.h"


namespace {

// The pattern must hold exactly one conversion for a double; snprintf cuts the text at 255
// characters instead of running past the buffer.
std::string formattedQuestion(const char* pattern, double value)
{
  char text[256];
  std::snprintf(text, sizeof text, pattern, value);
  return text;
}

// A missing node counts as distance zero, so it adds nothing when end distances are summed to
// choose a direction.
double nodeDistance(const QRNNode* a, const QRNNode* b)
{
  return (a && b) ? (a->coord - b->coord).norm() : 0.0;
}

// Closed is a matter of node identity, not of coordinates: two distinct nodes at the same point do
// not make an edge closed, while two null ends do.
bool isClosedEdge(const QRNEdge* e)
{
  return e->firstNode == e->lastNode;
}

}  // namespace

// Every patch of the main list incident to the edge waits for reconstruction.
namespace {

// Only patches found in the main list are moved; one already waiting in the new list stays where
// it is, and the second test keeps it from being listed twice. The next reconstructTopology takes
// its work from that new list.
void queuePatchesOf(QRNEdge* e, ListImpl<QRNPatch*>& sewn, ListImpl<QRNPatch*>& fresh)
{
  e->incPatches.forEach([&](QRNPatch* p) {
    if (sewn.contains(p)) {
      sewn.remove(p);
      if (!fresh.contains(p))
        fresh.pushFront(p);
    }
  });
}

}  // namespace

SkinReplacement::SkinReplacement(QRNSkin& skin) : skin(skin) {}

// Moves every incidence of the old node to the fresh one without rebuilding any patch; that is
// left to the caller, who gets the affected edges appended to touched. The vector is not cleared
// first, so two calls can gather into one, and an edge met by both calls then appears twice.
void SkinReplacement::replaceNodePreserveEdges(QRNNode* old, QRNNode* fresh, std::vector<QRNEdge*>& touched)
{
  if (!old || !fresh)
    return;
  // Nothing has to move, but the edges are still reported, so a caller treats an end that already
  // matched like any other.
  if (old == fresh) {
    old->incEdges.forEach([&](QRNEdge* e) { touched.push_back(e); });
    return;
  }
  for (QRNEdge* e : SkinSewing::itemsOf(old->incEdges)) {
    // Both ends are tested independently, since an edge closed at the old node has to move both:
    // (old, old) becomes (fresh, fresh).
    if (e->firstNode == old)
      e->firstNode = fresh;
    if (e->lastNode == old)
      e->lastNode = fresh;
    fresh->insIncEdge(e);
    touched.push_back(e);
  }
  for (QRNPatch* p : SkinSewing::itemsOf(old->incPatches)) {
    p->elimIncNode(old);
    // A node on the topological boundary of a patch is not also kept among its incident nodes, so
    // the fresh node is taken out there and put in elsewhere. The node itself records the patch in
    // both cases.
    if (fresh->belongsToTopologicalBoundaryOf(p))
      p->elimIncNode(fresh);
    else
      p->insIncNode(fresh);
    fresh->insIncPatch(p);
  }
  // The old node gives up its own lists before it leaves the skin, because those edges and patches
  // now belong to the fresh node.
  old->delIncEdge();
  old->delIncPatch();
  skin.elimNode(old);
}

// Edges that collapsed onto one node: without patches they leave the skin;
// otherwise the loops through them are simplified and their trims extracted.
void SkinReplacement::dropCollapsedEdges(const std::vector<QRNEdge*>& collapsed)
{
  // Membership is tested by address in both lists before an edge is read, because the rebuild or
  // the handling of an earlier edge may have taken it out.
  const auto inSkin = [&](QRNEdge* e) { return skin.edgeList.contains(e) || skin.tempEdgeList.contains(e); };
  for (QRNEdge* e : collapsed) {
    if (!inSkin(e))
      continue;
    if (e->incPatches.isEmpty()) {
      skin.extractFromSkin(e, true);
      continue;
    }
    skin.simplifyBoundaryLoopContaining(e);
    // Simplifying the loop can itself remove the edge, so membership is tested again before its
    // trims are extracted.
    if (inSkin(e))
      skin.extractTrimsContaining(e, false);
  }
}

// Answers false for null or identical nodes and when the host declines. The question comes only
// beyond ten tolerances: with a tolerance of 0.001, nodes up to 0.01 apart are joined silently.
bool SkinReplacement::replaceNode(QRNNode* old, QRNNode* fresh)
{
  if (!old || !fresh || old == fresh)
    return false;
  const double d = nodeDistance(old, fresh);
  if (d > 10.0 * skin.tolerance &&
      !QRNSkin::Message(formattedQuestion("The distance between the two nodes is %f.\n\nProceed anyway?", d).c_str(),
                        QRNSkin::QuestionYesNo))
    return false;
  std::vector<QRNEdge*> touched;
  replaceNodePreserveEdges(old, fresh, touched);
  std::vector<QRNEdge*> collapsed;
  for (QRNEdge* e : touched) {
    // The same edge may be listed twice, and the first visit may have extracted it.
    if (!skin.edgeList.contains(e) && !skin.tempEdgeList.contains(e))
      continue;
    queuePatchesOf(e, skin.patchList, skin.tempPatchList);
    // An edge that ran from the old node to the fresh one now starts and ends at the fresh one.
    // Without patches it can go at once; with patches it waits until they have been rebuilt.
    if (e->firstNode == fresh && e->lastNode == fresh) {
      if (!e->incPatches.isEmpty()) {
        if (std::find(collapsed.begin(), collapsed.end(), e) == collapsed.end())
          collapsed.push_back(e);
      } else {
        skin.extractFromSkin(e, true);
      }
    }
  }
  if (!skin.cadSkin) {
    QRNComputation computation;
    skin.reconstructTopology(computation, false);
  }
  dropCollapsedEdges(collapsed);
  return true;
}

// A closed old edge is refused, as is a pair lacking a curve. With a tolerance of 0.01, a gap of
// 0.005 passes unasked, 0.5 asks once and 2 asks twice; one refusal leaves the skin untouched.
bool SkinReplacement::replaceEdge(QRNEdge* old, QRNEdge* fresh)
{
  if (!old || !fresh || old == fresh || isClosedEdge(old) || !old->curve || !fresh->curve)
    return false;
  const double gap = QRNLine::computeGap(*old->curve, *fresh->curve);
  if (gap > skin.tolerance) {
    if (!QRNSkin::Message(
            formattedQuestion("The gap between the two curves is %f.\nDo you want to proceed anyway?", gap).c_str(),
            QRNSkin::QuestionYesNo))
      return false;
    if (gap > 100.0 * skin.tolerance &&
        !QRNSkin::Message(formattedQuestion("The gap between the two curves is %f, more than 100 times the selected "
                           "skin.tolerance.\nAre you really sure?",
                           gap)
                     .c_str(),
                 QRNSkin::QuestionYesNo))
      return false;
  }
  return replaceEdgeNoGapCheck(old, fresh);
}

bool SkinReplacement::replaceEdgeNoGapCheck(QRNEdge* old, QRNEdge* fresh)
{
  if (!old || !fresh || old == fresh || isClosedEdge(old))
    return false;
  QRNNode* oF = old->firstNode;
  QRNNode* oL = old->lastNode;
  QRNNode* nF = fresh->firstNode;
  QRNNode* nL = fresh->lastNode;
  // The ends are paired in whichever direction gives the smaller total distance. For an old edge
  // from 0 to 10 and a fresh one from 10 to 0, straight is 20 and crossed is 0, so the old first
  // node goes to the fresh last node. A tie also takes the crossed pairing.
  const double straight = nodeDistance(oF, nF) + nodeDistance(oL, nL);
  const double crossed = nodeDistance(oF, nL) + nodeDistance(oL, nF);
  std::vector<QRNEdge*> touched;
  if (crossed <= straight) {
    replaceNodePreserveEdges(oF, nL, touched);
    replaceNodePreserveEdges(oL, nF, touched);
  } else {
    replaceNodePreserveEdges(oF, nF, touched);
    replaceNodePreserveEdges(oL, nL, touched);
  }
  // Only the edges still in the skin: the old one leaves below.
  std::vector<QRNEdge*> others;
  // An edge that joined both old end nodes was reported by both node moves, so it is kept once
  // here.
  for (QRNEdge* e : touched)
    if (e != old && std::find(others.begin(), others.end(), e) == others.end())
      others.push_back(e);
  // The node moves have to come first, because replaceCoextremalEdge refuses edges whose end nodes
  // differ. Its answer is what the method returns; the outcome of the rebuild does not enter into
  // it.
  const bool result = replaceCoextremalEdge(old, fresh);
  std::vector<QRNEdge*> collapsed;
  for (QRNEdge* e : others) {
    if (!skin.edgeList.contains(e) && !skin.tempEdgeList.contains(e))
      continue;
    queuePatchesOf(e, skin.patchList, skin.tempPatchList);
    if (!skin.tempEdgeList.contains(e) && isClosedEdge(e))
      collapsed.push_back(e);
  }
  QRNComputation computation;
  skin.reconstructTopology(computation, false);
  dropCollapsedEdges(collapsed);
  return result;
}

// Requires both edges to have the same two end nodes, in either order, and changes nothing
// otherwise. It re-points the trims but does not rebuild the patches.
bool SkinReplacement::replaceCoextremalEdge(QRNEdge* old, QRNEdge* fresh)
{
  if (!old || !fresh || old == fresh)
    return false;
  const bool same = old->firstNode == fresh->firstNode && old->lastNode == fresh->lastNode;
  const bool reversed = old->firstNode == fresh->lastNode && old->lastNode == fresh->firstNode;
  if (!same && !reversed)
    return false;
  // A closed pair counts as running the same way.
  const bool invert = reversed && !same;
  if (old->group == -1)
    fresh->group = -1;
  for (QRNPatch* p : SkinSewing::itemsOf(old->incPatches)) {
    skin.clearMesh(p, true);
    SkinTracts::eachTract(p, [&](QRNTract* t) {
      if (t->edge != old)
        return;
      // The sense is flipped for an opposed edge so that the trim keeps its direction: a trim
      // using A to B forwards uses B to A backwards.
      t->edge = fresh;
      if (invert)
        t->sense = !t->sense;
    });
    fresh->insIncPatch(p);
  }
  old->delIncPatch();
  for (QRNNode* end : {old->firstNode, old->lastNode})
    if (end)
      end->elimIncEdge(old);
  skin.clearMesh(old);
  skin.elimEdge(old);
  return true;
}

// Pairs are chosen first and replaced afterwards, with word as the mark of a taken edge. Each edge
// joins at most one pair: of three edges with the same ends, the first two are paired and the
// third stays. The answer is true even when nothing was replaced.
bool SkinReplacement::collapseSelectedEdges(std::vector<QRNEdge*>& edges, double maxGap)
{
  constexpr int kPaired = 11111;
  std::vector<std::pair<QRNEdge*, QRNEdge*>> pairs;
  for (std::size_t i = 0; i < edges.size(); ++i) {
    QRNEdge* e = edges[i];
    if (!e || e->word == kPaired)
      continue;
    for (std::size_t j = i + 1; j < edges.size(); ++j) {
      QRNEdge* f = edges[j];
      if (!f || f == e || f->word == kPaired)
        continue;
      const bool sameEnds = (e->firstNode == f->firstNode && e->lastNode == f->lastNode) ||
                            (e->firstNode == f->lastNode && e->lastNode == f->firstNode);
      if (!sameEnds)
        continue;
      e->word = f->word = kPaired;
      pairs.emplace_back(e, f);
      break;
    }
  }
  for (auto [e, f] : pairs) {
    e->word = f->word = 0;
    // Written as a negated comparison, the test also turns away a gap that is not a number; a gap
    // equal to maxGap is too large.
    if (!e->curve || !f->curve || !(QRNLine::computeGap(*e->curve, *f->curve) < maxGap))
      continue;
    const double le = e->curve->getLength();
    const double lf = f->curve->getLength();
    // The longer edge survives. With equal lengths e counts as the shorter and f stays.
    QRNEdge* shorter = le < lf ? e : (lf < le ? f : e);
    QRNEdge* longer = shorter == e ? f : e;
    if (!replaceEdgeNoGapCheck(shorter, longer))
      continue;
    // A survivor shorter than the tolerance is collapsed as well, by joining its two end nodes.
    if (longer->curve && longer->curve->getLength() < skin.tolerance)
      replaceNode(longer->firstNode, longer->lastNode);
  }
  return true;
}

int SkinReplacement::fixEdgeExtremes(QRNEdge*)
{
  return -1;
}

// The members of QRNSkin from here on build a helper for the one call; it holds nothing but a
// reference to the skin, so no state passes between calls.
void QRNSkin::replaceNodePreserveEdges(QRNNode* old, QRNNode* fresh, std::vector<QRNEdge*>& touched)
{
  SkinReplacement(*this).replaceNodePreserveEdges(old, fresh, touched);
}

bool QRNSkin::replaceNode(QRNNode* old, QRNNode* fresh)
{
  return SkinReplacement(*this).replaceNode(old, fresh);
}

bool QRNSkin::replaceEdge(QRNEdge* old, QRNEdge* fresh)
{
  return SkinReplacement(*this).replaceEdge(old, fresh);
}

bool QRNSkin::replaceEdgeNoGapCheck(QRNEdge* old, QRNEdge* fresh)
{
  return SkinReplacement(*this).replaceEdgeNoGapCheck(old, fresh);
}

bool QRNSkin::replaceCoextremalEdge(QRNEdge* old, QRNEdge* fresh)
{
  return SkinReplacement(*this).replaceCoextremalEdge(old, fresh);
}

bool QRNSkin::collapseSelectedEdges(std::vector<QRNEdge*>& edges, double maxGap)
{
  return SkinReplacement(*this).collapseSelectedEdges(edges, maxGap);
}

int QRNSkin::fixEdgeExtremes(QRNEdge* edge)
{
  return SkinReplacement(*this).fixEdgeExtremes(edge);
}
