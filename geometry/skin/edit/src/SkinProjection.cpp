// Projection and trimming: nodes moved onto curves and surfaces, edges
// imprinted on a patch as chains on its surface, a patch cut between two
// nodes. Each ends by sewing the skin again.

#include "SkinProjection.h"

#include "SkinJoins.h"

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

SkinProjection::SkinProjection(QRNSkin& s) : skin(s) {}

void SkinProjection::moveToNewList(QRNNode* node)
{
  if (!node || skin.getTempNodeList().contains(node))
    return;
  skin.getNodeList().remove(node);
  skin.getTempNodeList().pushFront(node);
}

void SkinProjection::resew()
{
  QRNComputation computation;
  skin.glueAll(computation, nullptr, nullptr, false);
}

void SkinProjection::projectNode(QRNNode* node, QRNEdge* edge)
{
  if (!node || !edge || !edge->curve)
    return;
  const QRNReal3D p = edge->curve->evaluateAt(edge->curve->parameterAt(node->coord));
  skin.extractFromSkin(node);
  moveToNewList(skin.insNode(p, true));
  resew();
}

void SkinProjection::projectNode(QRNNode* node, QRNPatch* patch)
{
  if (!node || !patch || !patch->surface)
    return;
  double u = 0.0, v = 0.0;
  patch->surface->parametersAt(node->coord, u, v);
  const QRNReal3D p = patch->surface->evaluateAt(u, v);
  skin.extractFromSkin(node);
  moveToNewList(skin.insNode(p, true));
  resew();
}

void SkinProjection::projectEdge(QRNEdge* edge, QRNPatch* patch)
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
      if (QRNEdge* pe = skin.insCurve(c, patch->group, nullptr, nullptr, &reversed)) {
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
        if (!skin.getTempEdgeList().contains(pe)) {
          skin.getEdgeList().remove(pe);
          skin.getTempEdgeList().pushFront(pe);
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
        if (!QRNSkin::coincide(end->coord, tips[0], skin.getTolerance()) &&
            !QRNSkin::coincide(end->coord, tips[1], skin.getTolerance()))
          interior.push_back(end);
    }
  }
  if (!skin.getTempPatchList().contains(patch) && skin.getPatchList().remove(patch))
    skin.getTempPatchList().pushFront(patch);
  for (QRNNode* end : {edge->firstNode, edge->lastNode})
    if (end && !end->belongsToTopologicalBoundaryOf(patch))
      end->elimIncPatch(patch);
  if (!edge->belongsToTopologicalBoundaryOf(patch))
    edge->elimIncPatch(patch);
  if (edge->getTopologicalType() == 0)
    edge->group = group;
  for (int pass = 0; pass < 20; ++pass) {
    std::vector<QRNNode*> kept = skin.cleanUselessNodes(interior, false, 0.9);
    if (interior.empty())
      break;
    for (QRNNode* node : interior) {
      if (node->incEdges.size() != 2)
        continue;
      QRNEdge* joined = nullptr;
      SkinJoins(skin).join(node->incEdges.front(), node->incEdges.back(), node, joined);
    }
    interior = kept;
  }
  resew();
}

bool SkinProjection::trimSurface(QRNPatch* patch, QRNNode* from, QRNNode* to)
{
  if (!patch || !from || !to || from == to || !patch->surface)
    return false;
  skin.clearMesh(patch, true);
  QRNSurface* surface = patch->surface;
  const QRNReal2D a = surface->parametricPointAt(from->coord);
  const QRNReal2D b = surface->parametricPointAt(to->coord);
  // A scratch trimming loop of the surface only for the curve between the two.
  QRNBoundaryLoop scratch({2}, {a, b}, surface, false);
  scratch.init();
  QRNLine* curve = surface->getBoundaryTract(&scratch, 0);
  if (!curve)
    return false;
  QRNEdge* edge = skin.insCurve(curve, patch->group, nullptr, nullptr, nullptr);
  if (!edge)
    return false;
  edge->addToTopologicalBoundaryOf(patch);
  if (skin.getPatchList().remove(patch))
    skin.getTempPatchList().pushFront(patch);
  resew();
  return true;
}

void QRNSkin::projectNode(QRNNode* node, QRNEdge* edge)
{
  SkinProjection(*this).projectNode(node, edge);
}

void QRNSkin::projectNode(QRNNode* node, QRNPatch* patch)
{
  SkinProjection(*this).projectNode(node, patch);
}

void QRNSkin::projectEdge(QRNEdge* edge, QRNPatch* patch)
{
  SkinProjection(*this).projectEdge(edge, patch);
}

bool QRNSkin::trimSurface(QRNPatch* patch, QRNNode* from, QRNNode* to)
{
  return SkinProjection(*this).trimSurface(patch, from, to);
}
