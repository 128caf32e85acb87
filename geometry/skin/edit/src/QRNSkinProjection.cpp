// Projection and trimming: nodes moved onto curves and surfaces, edges
// imprinted on a patch as chains on its surface, a patch cut between two
// nodes. Each ends by sewing the skin again.

#include <SkinForge/QRNEdge.h>
#include <SkinForge/QRNLoop.h>
#include <SkinForge/QRNNode.h>
#include <SkinForge/QRNPatch.h>
#include <SkinForge/QRNSkin.h>
#include <SkinForge/QRNTract.h>
#include <SurfKit/QRNBoundaryLoop.h>
#include <SurfKit/QRNLine.h>
#include <SurfKit/QRNSurface.h>
#include <Basics/QRNComputation.h>

#include <algorithm>
#include <vector>

namespace {

bool loopHoldsEdge(const QRNLoop* loop, const QRNEdge* edge)
{
  const QRNTract* first = loop->head;
  if (!first)
    return false;
  const QRNTract* t = first;
  do {
    if (t->edge == edge)
      return true;
    t = t->next;
  } while (t && t != first);
  return false;
}

}  // namespace

void QRNSkin::moveToNewList(QRNNode* node)
{
  if (!node || tempNodeList.contains(node))
    return;
  nodeList.remove(node);
  tempNodeList.pushFront(node);
}

void QRNSkin::resew()
{
  QRNComputation computation;
  glueAll(computation, nullptr, nullptr, false);
}

void QRNSkin::projectNode(QRNNode* node, QRNEdge* edge)
{
  if (!node || !edge || !edge->curve)
    return;
  const QRNReal3D p = edge->curve->evaluateAt(edge->curve->parameterAt(node->coord));
  extractFromSkin(node);
  moveToNewList(insNode(p, true));
  resew();
}

void QRNSkin::projectNode(QRNNode* node, QRNPatch* patch)
{
  if (!node || !patch || !patch->surface)
    return;
  double u = 0.0, v = 0.0;
  patch->surface->parametersAt(node->coord, u, v);
  const QRNReal3D p = patch->surface->evaluateAt(u, v);
  extractFromSkin(node);
  moveToNewList(insNode(p, true));
  resew();
}

void QRNSkin::projectEdge(QRNEdge* edge, QRNPatch* patch)
{
  if (!edge || !patch || !patch->surface)
    return;
  const int group = edge->group;
  QRNLoop* loop = edge->addToTopologicalBoundaryOf(patch);
  std::vector<QRNNode*> interior;
  // The loop's removal when no chain could be built from it.
  const auto drop = [&] {
    if (!loop)
      return;
    patch->elimGeometricLoop(loop);
    patch->loops.remove(loop);
    delete loop;
    loop = nullptr;
  };
  if (loop && !loop->boundaryLoop)
    drop();
  if (loop) {
    QRNBoundaryLoop* trimming = loop->boundaryLoop;
    std::vector<QRNEdge*> projected;
    std::vector<bool> senses;
    const int n = static_cast<int>(trimming->tractSizes.size());
    for (int j = 0; j < n; ++j) {
      QRNLine* c = patch->surface->getBoundaryTract(trimming, j);
      if (!c)
        continue;
      bool reversed = false;
      if (QRNEdge* pe = insCurve(c, patch->group, nullptr, nullptr, &reversed)) {
        projected.push_back(pe);
        senses.push_back(!reversed);
      }
    }
    bool elsewhere = false;
    patch->loops.forEach([&](QRNLoop* other) {
      if (other != loop)
        for (QRNEdge* pe : projected)
          elsewhere = elsewhere || loopHoldsEdge(other, pe);
    });
    if (projected.empty() || elsewhere) {
      drop();
    } else {
      loop->delTracts(loop->head);
      QRNTract* tail = nullptr;
      std::vector<QRNNode*> ends;
      for (std::size_t i = 0; i < projected.size(); ++i) {
        QRNEdge* pe = projected[i];
        auto* tract = new QRNTract(pe, senses[i]);
        if (tail)
          tail->next = tract;
        else
          loop->head = tract;
        tail = tract;
        pe->group = -1;
        pe->insIncPatch(patch);
        for (QRNNode* end : {pe->firstNode, pe->lastNode}) {
          if (!end)
            continue;
          end->insIncPatch(patch);
          patch->elimIncNode(end);
          if (std::find(ends.begin(), ends.end(), end) == ends.end())
            ends.push_back(end);
        }
        if (!tempEdgeList.contains(pe)) {
          edgeList.remove(pe);
          tempEdgeList.pushFront(pe);
        }
      }
      tail->next = loop->head;
      patch->insGeometricLoop(loop);
      QRNReal3D tips[2];
      QRNNode* own[2] = {edge->firstNode, edge->lastNode};
      for (int k = 0; k < 2; ++k) {
        double u = 0.0, v = 0.0;
        patch->surface->parametersAt(own[k] ? own[k]->coord : QRNReal3D(), u, v);
        tips[k] = patch->surface->evaluateAt(u, v);
      }
      for (QRNNode* end : ends)
        if (!coincide(end->coord, tips[0], tolerance) && !coincide(end->coord, tips[1], tolerance))
          interior.push_back(end);
    }
  }
  if (!tempPatchList.contains(patch) && patchList.remove(patch))
    tempPatchList.pushFront(patch);
  for (QRNNode* end : {edge->firstNode, edge->lastNode})
    if (end && !end->belongsToTopologicalBoundaryOf(patch))
      end->elimIncPatch(patch);
  if (!edge->belongsToTopologicalBoundaryOf(patch))
    edge->elimIncPatch(patch);
  if (edge->getTopologicalType() == 0)
    edge->group = group;
  for (int pass = 0; pass < 20; ++pass) {
    std::vector<QRNNode*> kept = cleanUselessNodes(interior, false, 0.9);
    if (interior.empty())
      break;
    for (QRNNode* node : interior) {
      if (node->incEdges.size() != 2)
        continue;
      QRNEdge* joined = nullptr;
      join(node->incEdges.front(), node->incEdges.back(), node, joined);
    }
    interior = kept;
  }
  resew();
}

bool QRNSkin::trimSurface(QRNPatch* patch, QRNNode* from, QRNNode* to)
{
  if (!patch || !from || !to || from == to || !patch->surface)
    return false;
  clearMesh(patch, true);
  QRNSurface* surface = patch->surface;
  const QRNReal2D a = surface->parametricPointAt(from->coord);
  const QRNReal2D b = surface->parametricPointAt(to->coord);
  // A scratch trimming loop of the surface only for the curve between the two.
  QRNBoundaryLoop scratch({2}, {a, b}, surface, false);
  scratch.init();
  QRNLine* curve = surface->getBoundaryTract(&scratch, 0);
  if (!curve)
    return false;
  QRNEdge* edge = insCurve(curve, patch->group, nullptr, nullptr, nullptr);
  if (!edge)
    return false;
  edge->addToTopologicalBoundaryOf(patch);
  if (patchList.remove(patch))
    tempPatchList.pushFront(patch);
  resew();
  return true;
}
