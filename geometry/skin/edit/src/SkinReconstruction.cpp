// The last step of sewing: the boundary of every changed patch rebuilt from
// its topological loops, and a patch whose boundary fell apart split into
// one patch per outer loop. Beside it, the merging of coincident sewn nodes
// and edges that precedes a full re-sewing.

#include "SkinReconstruction.h"

#include <SkinForge/QRNSkin.h>

#include <SkinForge/QRNEdge.h>
#include <SkinForge/QRNNode.h>
#include <SkinForge/QRNPatch.h>
#include <SurfKit/QRNLine.h>
#include <SurfKit/QRNSurface.h>
#include <Basics/QRNComputation.h>

#include "SewingWalk.h"

#include <algorithm>

namespace {

// Pairs of the list whose outer member passes `chosen`, the later member
// replaced by the earlier when `same` holds; the number of merges.
template <typename T, typename Same, typename Replace, typename Chosen>
int mergeLater(ListImpl<T>& list, QRNComputation& computation, Same same, Replace replace, Chosen chosen)
{
  computation.setTotal(list.size());
  computation.setProgress(0.0);
  int merged = 0;
  ListIteratorImpl<T> outer;
  for (outer.first(list); !outer.isEnd(); outer.advance()) {
    if (computation.addProgress(1.0))
      return merged;
    const T a = outer.current();
    if (!chosen(a))
      continue;
    ListIteratorImpl<T> inner;
    for (inner.firstAfter(outer); !inner.isEnd(); inner.advance()) {
      const T b = inner.current();
      if (!b || b == a || !same(a, b))
        continue;
      if (replace(b, a)) {
        ++merged;
        if (outer.isEnd() || outer.current() != a)
          break;
      }
    }
    if (outer.isEnd())
      break;
  }
  return merged;
}

template <typename T>
bool sortedHolds(const std::vector<T*>& sorted, const void* item)
{
  return std::binary_search(sorted.begin(), sorted.end(), item,
                            [](const void* x, const void* y) { return std::less<const void*>()(x, y); });
}

}  // namespace

SkinReconstruction::SkinReconstruction(QRNSkin& s) : skin(s) {}

bool SkinReconstruction::reconstructTopology(QRNComputation& computation, bool markOldPatch)
{
  ListImpl<QRNPatch*>& tempPatchList = skin.getTempPatchList();
  if (tempPatchList.isEmpty())
    return true;
  computation.setTotal(2.0 * tempPatchList.size());
  computation.setProgress(0.0);
  const bool done = SkinSewing::walk(tempPatchList, [&](QRNPatch* p) {
    p->reconstructBoundary();
    return !computation.addProgress(1.0);
  });
  if (!done)
    return false;
  const bool split = SkinSewing::walk(tempPatchList, [&](QRNPatch* p) {
    if (p->surface)
      p->surface->grid.computed = false;
    if (QRNDisplayData* display = p->getDisplayData())
      display->refresh();
    const std::string identity = SkinSewing::patchIdentity(p);
    std::vector<QRNPatch*> pieces;
    const int remaining = skin.splitPatch(p, &pieces);
    // The patch itself is gone when only the pieces remain.
    const bool kept = remaining > static_cast<int>(pieces.size());
    if (markOldPatch) {
      if (kept)
        p->attributeSet().setAttribute("oldPatch", identity.c_str());
      for (QRNPatch* piece : pieces)
        piece->attributeSet().setAttribute("oldPatch", identity.c_str());
    }
    return !computation.addProgress(1.0);
  });
  if (!split)
    return false;
  skin.getPatchList().appendFrom(tempPatchList);
  return true;
}

int SkinReconstruction::mergeCoincidentNodes(QRNComputation& computation)
{
  return mergeCoincidentNodesFrom(computation, nullptr);
}

int SkinReconstruction::mergeCoincidentNodes(QRNComputation& computation, std::vector<QRNNode*>& nodes)
{
  std::sort(nodes.begin(), nodes.end(), std::less<QRNNode*>());
  return mergeCoincidentNodesFrom(computation, &nodes);
}

int SkinReconstruction::mergeCoincidentNodesFrom(QRNComputation& computation, const std::vector<QRNNode*>* sorted)
{
  using QRN::CompGeom::Mesher::Node;
  return mergeLater(
      skin.getNodeList(), computation,
      [&](Node* a, Node* b) {
        QRNNode* na = SkinSewing::asNode(a);
        QRNNode* nb = SkinSewing::asNode(b);
        return na && nb && QRNSkin::coincide(na->coord, nb->coord, skin.getTolerance());
      },
      [&](Node* b, Node* a) { return skin.replaceNode(SkinSewing::asNode(b), SkinSewing::asNode(a)); },
      [&](Node* a) { return a && (!sorted || sortedHolds(*sorted, SkinSewing::asNode(a))); });
}

namespace {

bool equalCurves(QRNEdge* a, QRNEdge* b, double tolerance)
{
  return a->curve && b->curve && a->curve->equals(*b->curve, tolerance) != 0;
}

}  // namespace

int SkinReconstruction::mergeCoincidentEdges(QRNComputation& computation)
{
  const double tolerance = skin.getTolerance();
  return mergeLater(
      skin.getEdgeList(), computation, [&](QRNEdge* a, QRNEdge* b) { return equalCurves(a, b, tolerance); },
      [&](QRNEdge* b, QRNEdge* a) { return skin.replaceEdge(b, a); }, [](QRNEdge* a) { return a != nullptr; });
}

int SkinReconstruction::mergeCoincidentEdges(QRNComputation& computation, std::vector<QRNEdge*>& edges)
{
  std::sort(edges.begin(), edges.end(), std::less<QRNEdge*>());
  const double tolerance = skin.getTolerance();
  return mergeLater(
      skin.getEdgeList(), computation, [&](QRNEdge* a, QRNEdge* b) { return equalCurves(a, b, tolerance); },
      [&](QRNEdge* b, QRNEdge* a) { return skin.replaceEdge(b, a); },
      [&](QRNEdge* a) { return sortedHolds(edges, a); });
}

bool QRNSkin::reconstructTopology(QRNComputation& computation, bool markOldPatch)
{
  return SkinReconstruction(*this).reconstructTopology(computation, markOldPatch);
}

int QRNSkin::mergeCoincidentNodes(QRNComputation& computation)
{
  return SkinReconstruction(*this).mergeCoincidentNodes(computation);
}

int QRNSkin::mergeCoincidentNodes(QRNComputation& computation, std::vector<QRNNode*>& nodes)
{
  return SkinReconstruction(*this).mergeCoincidentNodes(computation, nodes);
}

int QRNSkin::mergeCoincidentEdges(QRNComputation& computation)
{
  return SkinReconstruction(*this).mergeCoincidentEdges(computation);
}

int QRNSkin::mergeCoincidentEdges(QRNComputation& computation, std::vector<QRNEdge*>& edges)
{
  return SkinReconstruction(*this).mergeCoincidentEdges(computation, edges);
}
