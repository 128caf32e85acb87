#pragma once
// Curved patches for the adaptive mesher's tests and benchmark: a patch on a
// surface bounded by one outer loop of curves, each an edge sampled by a
// step, and the unit hemisphere bounded by its equator.

#include "TopologyFixture.h"

#include <SkinForge/QRNMesh1D.h>
#include <SkinForge/QRNMeshSettings.h>

#include <Basics/QRNComputation.h>
#include <SurfKit/QRNArc.h>
#include <SurfKit/QRNSphere.h>

#include <cmath>
#include <vector>

// One tract: a curve from node `from` to node `to`, used forwards or backwards.
struct PatchSide
{
  QRNLine* curve;
  int from, to;
  bool forward;
};

// A loop of the tracts in ring order, outer or a hole, given to the patch.
inline void attachLoop(QRNPatch* patch, const std::vector<std::pair<QRNEdge*, bool>>& tracts, bool outer)
{
  auto* loop = new QRNLoop();
  loop->outer = outer ? 1 : 0;
  QRNTract* last = nullptr;
  for (const auto& [e, sense] : tracts) {
    auto* t = new QRNTract(e, sense);
    (last ? last->next : loop->head) = t;
    last = t;
    e->incPatches.pushFront(patch);
    e->group = -1;
  }
  last->next = loop->head;
  patch->insLoop(loop);
}

inline QRNPatch* curvedPatch(TopologyFixture& f, QRNSurface* surface, const std::vector<QRNReal3D>& points,
                             const std::vector<PatchSide>& sides, double step)
{
  QRNPatch* patch = f.patch();
  patch->surface = surface;
  std::vector<QRNNode*> nodes;
  for (const QRNReal3D& p : points)
    nodes.push_back(f.node(p.x, p.y, p.z));
  QRNComputation computation;
  std::vector<std::pair<QRNEdge*, bool>> tracts;
  for (const PatchSide& s : sides) {
    QRNEdge* e = f.skin.insEdge(nodes[s.from], nodes[s.to]);
    e->curve = s.curve;
    e->curve->init(true);
    nodes[s.from]->incEdges.pushFront(e);
    if (s.to != s.from)
      nodes[s.to]->incEdges.pushFront(e);
    f.skin.computeMesh(e, QRNMesh1DSettings().wireLength(step), computation);
    tracts.emplace_back(e, s.forward);
  }
  attachLoop(patch, tracts, true);
  return patch;
}

inline QRNPatch* hemispherePatch(TopologyFixture& f, double step)
{
  auto* sphere = new QRNSphere(&f.skin, QRNReal3D(0, 0, 0), 1.0, true);
  sphere->init(true);
  auto* equator = new QRNArc(&f.skin, 1.0, 1.0, 0.0, 2.0 * std::acos(-1.0), QRNReal3D(0, 0, 0), QRNMatrix3D());
  return curvedPatch(f, sphere, {{1, 0, 0}}, {{equator, 0, 0, true}}, step);
}
