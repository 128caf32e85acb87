// Cutting entities apart: an edge at a node on it, a patch whose boundary
// holds several external loops into one patch per loop, tree-shaped holes
// outside a patch cleaned away, and a spline patch at a parameter value.

#include "SkinSplitting.h"

#include <SkinForge/QRNSkin.h>

#include <SkinForge/QRNEdge.h>
#include <SkinForge/QRNLoop.h>
#include <SkinForge/QRNNode.h>
#include <SkinForge/QRNPatch.h>
#include <SkinForge/QRNShell.h>
#include <SkinForge/QRNTract.h>
#include <SurfKit/QRNBoundaryLoop.h>
#include <SurfKit/QRNLine.h>
#include <SurfKit/QRNNUBSSurface.h>
#include <SurfKit/QRNSurface.h>

#include <SkinForge/PatchTracts.h>

#include <algorithm>
#include <vector>

#include "SewingWalk.h"


namespace {

// The tract's first node and edge now belong to `to`; `from` keeps them
// only while they still lie on its boundary.
void moveTractOver(QRNTract* t, QRNPatch* from, QRNPatch* to)
{
  // A patch's incNodes list is for nodes off its boundary, so a node of a moved loop is taken out
  // of that list on both patches, while the node's own list of patches gains `to`.
  QRNNode* n = t->firstNode();
  if (n) {
    from->elimIncNode(n);
    to->elimIncNode(n);
    n->insIncPatch(to);
    if (!n->belongsToTopologicalBoundaryOf(from))
      n->elimIncPatch(from);
  }
  if (QRNEdge* e = t->edge) {
    e->insIncPatch(to);
    if (!e->belongsToTopologicalBoundaryOf(from))
      e->elimIncPatch(from);
  }
}

// Moves the loop from one patch to the other, trimming loop rebuilt on the
// target's surface.
bool moveLoopOver(QRNLoop* loop, QRNPatch* from, QRNPatch* to)
{
  // The loop has to leave `from` before its tracts are handled: the boundary tests in
  // moveTractOver would otherwise still find its nodes and edges there and keep the old links.
  from->elimGeometricLoop(loop);
  from->loops.remove(loop);
  to->insLoop(loop);
  for (QRNTract* t : SkinSewing::loopTracts(loop))
    moveTractOver(t, from, to);
  // False means only that the trimming loop could not be built; the loop and its tracts have
  // changed patch by then.
  return to->insGeometricLoop(loop);
}

}  // namespace

SkinSplitting::SkinSplitting(QRNSkin& skin) : skin(skin) {}

int SkinSplitting::splitEdge(QRNEdge* edge, QRNEdge*& first, QRNEdge*& second, QRNNode* node)
{
  // Both outputs are null whenever the result is not 0.
  first = second = nullptr;
  if (!edge || !node || !edge->curve)
    return 2;
  if (node == edge->firstNode || node == edge->lastNode)
    return 1;
  // Here 0 means off the edge and 2 at one of its ends within tolerance, which is answered like an
  // identical end node. Other values go on to the cut.
  const int where = node->belongsTo(edge, skin.tolerance);
  if (where == 0)
    return 2;
  if (where == 2)
    return 1;
  // Opening the edge also sets its group to -1, and that is the group both halves receive below.
  if (edge->suppressed)
    skin.unsuppressEdge(edge);
  // A snapshot, used again after the halves have been inserted.
  const std::vector<QRNPatch*> patches = SkinSewing::itemsOf(edge->incPatches);
  for (QRNPatch* p : patches)
    skin.clearMesh(p, true);
  skin.clearMesh(edge);
  QRNLine* low = nullptr;
  QRNLine* high = nullptr;
  // A failed cut may leave one of the pieces behind, hence both deletes. The meshes are already
  // cleared at this point, but the edge and its patches keep their topology.
  if (!edge->curve->splitCurve(edge->curve->parameterAt(node->coord), low, high, true) || !low || !high) {
    delete low;
    delete high;
    return 2;
  }
  QRNNode* a = edge->firstNode;
  QRNNode* b = edge->lastNode;
  for (QRNNode* end : {a, b})
    if (end && end->suppressed)
      skin.unsuppressNode(end, edge);
  first = skin.insCurve(low, edge->group, a, node, nullptr);
  second = skin.insCurve(high, edge->group, node, b, nullptr);
  if (a)
    a->elimIncEdge(edge);
  // On a closed edge both ends are the same node, which must be detached once only.
  if (b && b != a)
    b->elimIncEdge(edge);
  for (QRNPatch* p : patches) {
    // The node now lies on the boundary, so it is linked to the patch from its own side and leaves
    // the patch's list of inner nodes.
    node->insIncPatch(p);
    p->elimIncNode(node);
    first->insIncPatch(p);
    second->insIncPatch(p);
    // Collected before any change, because the new tracts are linked into the ring being walked.
    // One patch can hold the edge twice, once for each direction.
    std::vector<QRNTract*> on;
    SkinTracts::eachTract(p, [&](QRNTract* t) {
      if (t->edge == edge)
        on.push_back(t);
    });
    for (QRNTract* t : on) {
      // Each piece runs with the loop exactly when the loop passes the node
      // at the piece's own end (forward run) or start.
      QRNTract* later = nullptr;
      // For an edge from A to B cut at N, the halves are A-N and N-B. A forward tract becomes A-N
      // followed by N-B; a reversed one becomes B-N followed by N-A. The senses are read from the
      // end nodes, so a half that is stored the other way round still runs with the loop.
      if (t->sense) {
        t->edge = first;
        t->sense = first->lastNode == node;
        later = new QRNTract(second, second->firstNode == node);
      } else {
        t->edge = second;
        t->sense = second->lastNode == node;
        later = new QRNTract(first, first->firstNode == node);
      }
      // The new tract takes over the successor before `t->next` is overwritten; the other order
      // would lose the rest of the loop.
      later->next = t->next;
      t->next = later;
    }
  }
  edge->delIncPatch();
  skin.elimEdge(edge);
  return 0;
}

int SkinSplitting::splitPatch(QRNPatch* patch, std::vector<QRNPatch*>* out)
{
  if (!patch)
    return 0;
  std::vector<QRNLoop*> external;
  patch->loops.forEach([&](QRNLoop* loop) {
    if (loop && loop->outer)
      external.push_back(loop);
  });
  if (external.empty()) {
    skin.extractFromSkin(patch, true);
    return 0;
  }
  // Starts at one for the patch itself. With three external loops and two successful extractions
  // it reaches 3; if the remainder then has to go, the answer is 2.
  int result = 1;
  if (external.size() >= 2)
    skin.clearMesh(patch, true);
  while (external.size() >= 2) {
    // Finds a loop that contains none of the others. If A contains B and B contains C, C is cut
    // out first. Taking A first would carry off the holes that belong to the inner regions, since
    // an extraction takes every hole inside its loop.
    std::size_t k = 0;
    for (std::size_t f = 1; f < external.size(); ++f)
      if (patch->checkLoopContainment(external[k], external[f]))
        k = f;
    if (QRNPatch* piece = extractPatchOutOf(patch, external[k])) {
      piece->chop();
      ++result;
      if (out)
        out->push_back(piece);
    }
    // The loop leaves the list even when its extraction failed, so the outer `while` is sure to
    // end.
    external.erase(external.begin() + static_cast<std::ptrdiff_t>(k));
  }
  // A tree runs back along its own edges and encloses no area, so nothing is left for the patch to
  // cover.
  if (external.front()->isTree()) {
    skin.extractFromSkin(patch, true);
    return result - 1;
  }
  collapseExternalScratches(patch);
  patch->chop();
  if (!patch->surface || !patch->surface->init(true)) {
    skin.extractFromSkin(patch, true);
    --result;
  }
  return result;
}

QRNPatch* SkinSplitting::extractPatchOutOf(QRNPatch* patch, QRNLoop* loop)
{
  if (!patch || !loop || !patch->surface)
    return nullptr;
  QRNSurface* copy = patch->surface->copy();
  if (!copy)
    return nullptr;
  // The copy starts without trimming loops and receives only those moved to the piece. It is
  // therefore initialised twice: here untrimmed, and again once the loops are in place.
  copy->boundaryLoops.clear();
  if (!copy->init(true)) {
    delete copy;
    return nullptr;
  }
  // From here the copy belongs to a patch of the skin, so a later failure extracts the piece
  // instead of deleting the copy.
  QRNPatch* piece = skin.insPatch(patch->group);
  piece->surface = copy;
  for (int side = 0; side < 2; ++side)
    if (QRNShell* shell = patch->uses[side].GetShell())
      shell->AddPatchUse(&piece->uses[side]);
  if (loop->boundaryLoop) {
    // Inner nodes whose parameters fall strictly within the loop go to the piece. One that also
    // lies on the patch's boundary keeps its link to the patch.
    for (QRNNode* n : SkinSewing::itemsOf(patch->incNodes)) {
      const QRNReal2D uv = patch->surface->parametricPointAt(n->coord);
      if (loop->boundaryLoop->contains(uv.x, uv.y, skin.tolerance) != 1)
        continue;
      patch->elimIncNode(n);
      if (!n->belongsToTopologicalBoundaryOf(patch))
        n->elimIncPatch(patch);
      n->insIncPatch(piece);
      piece->insIncNode(n);
    }
  }
  // Containment is tested while all loops are still on the patch. The holes are moved afterwards,
  // and the external loop last.
  std::vector<QRNLoop*> holes;
  patch->loops.forEach([&](QRNLoop* l) {
    if (l && l != loop && !l->outer && patch->checkLoopContainment(loop, l))
      holes.push_back(l);
  });
  for (QRNLoop* hole : holes)
    moveLoopOver(hole, patch, piece);
  if (moveLoopOver(loop, patch, piece) && copy->init(true))
    return piece;
  skin.extractFromSkin(piece, true);
  return nullptr;
}

void SkinSplitting::collapseExternalScratches(QRNPatch* patch)
{
  if (!patch || !patch->surface)
    return;
  QRNLoop* external = nullptr;
  patch->loops.forEach([&](QRNLoop* l) {
    if (!external && l && l->outer)
      external = l;
  });
  if (!external || !external->boundaryLoop)
    return;
  std::vector<QRNEdge*> remembered;
  for (QRNLoop* hole : SkinSewing::itemsOf(patch->loops)) {
    if (hole->outer || !hole->isTree())
      continue;
    const std::vector<QRNTract*> tracts = SkinSewing::loopTracts(hole);
    // One edge midpoint inside the external loop is enough to keep the whole hole; tracts without
    // a curve have no say.
    const bool inside = std::any_of(tracts.begin(), tracts.end(), [&](QRNTract* t) {
      if (!t->edge || !t->edge->curve)
        return false;
      const QRNReal2D uv = patch->surface->parametricPointAt(t->edge->curve->evaluateAt(0.5));
      return external->boundaryLoop->contains(uv.x, uv.y, skin.tolerance) == 1;
    });
    if (inside)
      continue;
    // Walking round a tree meets an edge once in each direction, so repeats are filtered out. The
    // edges are remembered because the tracts are gone once the hole is deleted.
    for (QRNTract* t : tracts)
      if (t->edge && std::find(remembered.begin(), remembered.end(), t->edge) == remembered.end())
        remembered.push_back(t->edge);
    patch->elimGeometricLoop(hole);
    patch->loops.remove(hole);
    delete hole;
  }
  for (QRNEdge* e : remembered) {
    // An edge that another loop of the patch still uses keeps its links. The others are detached,
    // and those left without a patch leave the skin.
    if (e->belongsToTopologicalBoundaryOf(patch))
      continue;
    e->elimIncPatch(patch);
    for (QRNNode* end : {e->firstNode, e->lastNode})
      if (end && !end->belongsToTopologicalBoundaryOf(patch))
        end->elimIncPatch(patch);
    if (e->incPatches.isEmpty())
      skin.extractFromSkin(e, true);
  }
}

bool SkinSplitting::splitSurface(QRNPatch* patch, char direction, double x)
{
  // Written as a negated range test, so that NaN is refused along with 0 and 1.
  if (!patch || !patch->surface || (direction != 'u' && direction != 'v') || !(x > 0.0 && x < 1.0))
    return false;
  const int kind = patch->surface->getType();
  auto* spline = dynamic_cast<QRNNUBSSurface*>(patch->surface);
  if (!spline || (kind != 100000012 && kind != 100000013))
    return false;
  QRNNUBSSurface* low = nullptr;
  QRNNUBSSurface* high = nullptr;
  const bool cut = direction == 'u' ? spline->splitSurfaceInU(x, low, high) : spline->splitSurfaceInV(x, low, high);
  if (!cut || (!low && !high)) {
    delete low;
    delete high;
    return false;
  }
  // A cut that yields a single piece replaces the surface and keeps the patch with its loops. The
  // piece is initialised before the patch is touched, and the trimming loops are taken off the old
  // surface before it is deleted, then rebuilt on the new one.
  if (!low || !high) {
    QRNNUBSSurface* piece = low ? low : high;
    piece->boundaryLoops.clear();
    if (!piece->init(true)) {
      delete piece;
      return false;
    }
    for (QRNLoop* l : SkinSewing::itemsOf(patch->loops))
      patch->elimGeometricLoop(l);
    delete patch->surface;
    patch->surface = piece;
    for (QRNLoop* l : SkinSewing::itemsOf(patch->loops))
      patch->insGeometricLoop(l);
    return true;
  }
  // Each piece either becomes a patch or stays ours; on refusal the patches
  // made here leave again and nothing is leaked.
  auto insertPiece = [&](QRNNUBSSurface*& piece, bool& made) -> QRNPatch* {
    // `made` separates a patch created by this call from an existing one that insSurface returned:
    // a new one stands at the front of the unsewn list, where another stood before. Only new ones
    // may be taken back on refusal.
    made = false;
    if (!piece->init(true)) {
      delete piece;
      // Nulled so that the deletes on the refusal path do not free it twice. When insSurface
      // refuses instead, the pointer is kept and those deletes free it.
      piece = nullptr;
      return nullptr;
    }
    QRNPatch* before = skin.tempPatchList.front();
    QRNPatch* p = skin.insSurface(piece, patch->group, true);
    if (!p)
      return nullptr;
    made = skin.tempPatchList.front() == p && p != before;
    piece = nullptr;
    return p;
  };
  bool lowMade = false;
  bool highMade = false;
  QRNPatch* pLow = insertPiece(low, lowMade);
  QRNPatch* pHigh = pLow ? insertPiece(high, highMade) : nullptr;
  // Getting the old patch back, or one patch for both pieces, counts as a refusal too.
  if (!pLow || !pHigh || pLow == patch || pHigh == patch || pLow == pHigh) {
    if (highMade && pHigh != patch)
      skin.extractFromSkin(pHigh, true);
    if (lowMade && pLow != patch && pLow != pHigh)
      skin.extractFromSkin(pLow, true);
    delete low;
    delete high;
    QRNSkin::Message("Unable to split the surface.", QRNSkin::Notice);
    return false;
  }
  // Both pieces end up in the unsewn list, even one that was an existing sewn patch.
  for (QRNPatch* p : {pLow, pHigh}) {
    if (skin.patchList.contains(p))
      skin.patchList.remove(p);
    if (!skin.tempPatchList.contains(p))
      skin.tempPatchList.pushFront(p);
    skin.clearMesh(p, true);
  }
  const bool inU = direction == 'u';
  for (QRNLoop* l : SkinSewing::itemsOf(patch->loops)) {
    QRNPatch* target = nullptr;
    // Only holes lying wholly on one side move. With a cut at u = 0.4, a hole from 0.1 to 0.3 goes
    // to the low piece and one from 0.5 to 0.8 to the high piece; one from 0.3 to 0.5 has no
    // target, nor has one lying entirely on the cut.
    if (!l->outer && l->boundaryLoop && !l->boundaryLoop->points.empty()) {
      bool allLow = true, allHigh = true, allOn = true;
      for (const QRNReal2D& uv : l->boundaryLoop->points) {
        const double c = inU ? uv.x : uv.y;
        allLow = allLow && c <= x;
        allHigh = allHigh && c >= x;
        allOn = allOn && c == x;
      }
      if (!allOn)
        target = allLow ? pLow : (allHigh ? pHigh : nullptr);
    }
    // The links to the old patch are cut for every loop, with or without a target, since that
    // patch is about to go.
    for (QRNTract* t : SkinSewing::loopTracts(l)) {
      QRNNode* n = t->firstNode();
      if (n)
        n->elimIncPatch(patch);
      if (t->edge)
        t->edge->elimIncPatch(patch);
      if (target) {
        if (n) {
          n->insIncPatch(target);
          target->elimIncNode(n);
        }
        if (t->edge)
          t->edge->insIncPatch(target);
      }
    }
    if (target) {
      patch->elimGeometricLoop(l);
      patch->loops.remove(l);
      target->insLoop(l);
      target->insGeometricLoop(l);
    }
  }
  auto squaredGap = [](QRNPatch* p, const QRNReal3D& point) {
    const QRNReal2D uv = p->surface->parametricPointAt(point);
    return (p->surface->evaluateAt(uv) - point).squaredNorm();
  };
  for (QRNNode* n : SkinSewing::itemsOf(patch->incNodes)) {
    n->elimIncPatch(patch);
    // The strict comparison sends a tie to the high piece: gaps of 0 and 0.01 choose low, 0 and 0
    // choose high.
    QRNPatch* nearer = squaredGap(pLow, n->coord) < squaredGap(pHigh, n->coord) ? pLow : pHigh;
    if (!n->belongsToTopologicalBoundaryOf(nearer)) {
      n->insIncPatch(nearer);
      nearer->insIncNode(n);
    }
  }
  skin.clearMesh(patch, true);
  // The loops that went nowhere are deleted with the patch.
  patch->delIncNode();
  skin.elimPatch(patch);
  return true;
}

int QRNSkin::splitEdge(QRNEdge* edge, QRNEdge*& first, QRNEdge*& second, QRNNode* node)
{
  // SkinSplitting holds nothing but the skin reference, so a temporary for each call is enough.
  return SkinSplitting(*this).splitEdge(edge, first, second, node);
}

int QRNSkin::splitPatch(QRNPatch* patch, std::vector<QRNPatch*>* out)
{
  return SkinSplitting(*this).splitPatch(patch, out);
}

QRNPatch* QRNSkin::extractPatchOutOf(QRNPatch* patch, QRNLoop* loop)
{
  return SkinSplitting(*this).extractPatchOutOf(patch, loop);
}

void QRNSkin::collapseExternalScratches(QRNPatch* patch)
{
  SkinSplitting(*this).collapseExternalScratches(patch);
}

bool QRNSkin::splitSurface(QRNPatch* patch, char direction, double x)
{
  return SkinSplitting(*this).splitSurface(patch, direction, x);
}
