#include "SkinSurfacePatches.h"

#include <SkinForge/QRNEdge.h>
#include <SkinForge/QRNLoop.h>
#include <SkinForge/QRNNode.h>
#include <SkinForge/QRNPatch.h>
#include <SkinForge/QRNSkin.h>
#include <SkinForge/QRNTract.h>
#include <SurfKit/QRNBoundaryLoop.h>
#include <SurfKit/QRNLine.h>
#include <SurfKit/QRNMath.h>
#include <SurfKit/QRNMatrix.h>
#include <SurfKit/QRNNUBSSurface.h>
#include <SurfKit/QRNNURBSSurface.h>
#include <SurfKit/QRNOrientedBox.h>
#include <SurfKit/QRNSurface.h>

#include <algorithm>
#include <cmath>
#include <list>

namespace {

QRNNode* chainExit(QRNEdge* edge, bool forward) { return forward ? edge->lastNode : edge->firstNode; }
QRNNode* chainEntry(QRNEdge* edge, bool forward) { return forward ? edge->firstNode : edge->lastNode; }

// Trimming coordinates a hair outside the unit square are snapped onto it;
// false for one further out.
bool clampUnit(double& value)
{
  if (value <= -0.01 || value >= 1.01)
    return false;
  if (value < 0.0)
    value = 0.0;
  else if (value > 1.0)
    value = 1.0;
  return true;
}

}  // namespace

SkinSurfacePatches::SkinSurfacePatches(QRNSkin& s) : skin(s) {}

QRNPatch* SkinSurfacePatches::overEdges(QRNSurface* surface, const std::vector<QRNEdge*>& edges,
                              const std::vector<bool>& forward, int group)
{
  if (!surface || edges.empty() || edges.size() != forward.size())
    return nullptr;
  const std::size_t n = edges.size();
  for (std::size_t i = 0; i < n; ++i) {
    QRNEdge* edge = edges[i];
    QRNEdge* next = edges[(i + 1) % n];
    if (!edge || !next)
      return nullptr;
    skin.unsuppressEdge(edge);
    if (chainExit(edge, forward[i]) != chainEntry(next, forward[(i + 1) % n]))
      return nullptr;
  }
  QRNPatch* patch = skin.insPatch(group);
  patch->surface = surface;
  skin.updateBoundingBoxWith(surface->getBoundingBox());
  auto* loop = new QRNLoop();
  QRNTract* tail = nullptr;
  for (std::size_t i = 0; i < n; ++i) {
    auto* tract = new QRNTract(edges[i], forward[i]);
    if (tail)
      tail->next = tract;
    else
      loop->head = tract;
    tail = tract;
    QRNEdge* edge = edges[i];
    edge->group = -1;
    edge->insIncPatch(patch);
    if (edge->firstNode)
      edge->firstNode->insIncPatch(patch);
    if (edge->lastNode)
      edge->lastNode->insIncPatch(patch);
  }
  tail->next = loop->head;
  patch->insLoop(loop);
  patch->insGeometricLoop(loop);
  return patch;
}

int SkinSurfacePatches::fittingLoop(std::vector<QRNEdge*>& edges, int group, QRNPatch** out)
{
  if (edges.empty())
    return 2;
  for (QRNEdge* e : edges)
    if (!e)
      return 1;
  if (!QRNSkin::IsClosedLoop(edges))
    return 1;
  const std::size_t n = edges.size();
  std::vector<bool> forward(n, true);
  forward[0] = n == 1 || edges[0]->lastNode == edges[1]->firstNode || edges[0]->lastNode == edges[1]->lastNode;
  QRNNode* running = chainExit(edges[0], forward[0]);
  for (std::size_t i = 1; i < n; ++i) {
    if (running == edges[i]->firstNode) {
      forward[i] = true;
      running = edges[i]->lastNode;
    } else if (running == edges[i]->lastNode) {
      forward[i] = false;
      running = edges[i]->firstNode;
    } else {
      return 1;
    }
  }
  if (running != chainEntry(edges[0], forward[0]))
    return 1;

  std::vector<QRNLine*> curves;
  std::vector<QRNReal3D> extremes;
  for (QRNEdge* e : edges) {
    if (!e->curve)
      return 2;
    curves.push_back(e->curve);
    const std::vector<QRNReal3D> corners = e->curve->getOrientedBox().getExtremes();
    extremes.insert(extremes.end(), corners.begin(), corners.end());
  }
  const QRNOrientedBox box(extremes);
  QRNSurface* surface = nullptr;
  if (box.isPlanar(skin.tolerance)) {
    QRNReal3D point, normal;
    box.getBestFittingPlane(point, normal);
    surface = QRNSurface::createComplexShapeFromLoop(curves, forward, point, normal);
  } else {
    surface = QRNSurface::createBSplineSurfaceFromLoop(curves, forward);
  }
  if (!surface)
    return 2;
  if (!surface->init(true)) {
    delete surface;
    return 2;
  }
  QRNPatch* patch = skin.insSurface(surface, edges, forward, group);
  if (out)
    *out = patch;
  if (!patch) {
    delete surface;
    return 2;
  }
  return 0;
}

// --- NURBS forms. The splitting insertion copies the surface it is given,
// so the one built here always goes at the end.

QRNPatch* SkinSurfacePatches::nurbs(const QRNNUBSSurface& surface, int group)
{
  std::vector<QRNPatch*> made;
  return skin.insNURBSSurface(surface, group, made);
}

QRNPatch* SkinSurfacePatches::nurbs(const std::vector<double>& uKnots, const std::vector<double>& vKnots,
                                   const QRNTensor<QRNReal3D, 2>& net, int group)
{
  const QRNNUBSSurface surface(&skin, uKnots, vKnots, net, QRNGeometricalObject::Type(100000012));
  return skin.insNURBSSurface(surface, group);
}

QRNPatch* SkinSurfacePatches::nurbs(const std::vector<double>& uKnots, const std::vector<double>& vKnots,
                                   const QRNMatrix& weights, const QRNTensor<QRNReal3D, 2>& net, int group)
{
  const QRNNURBSSurface surface(&skin, uKnots, vKnots, net, weights);
  return skin.insNURBSSurface(surface, group);
}

QRNPatch* SkinSurfacePatches::trimmed(QRNNUBSSurface& surface, const std::vector<QRNReal2D>& loop, bool outer, int group)
{
  if (!surface.init(true))
    return nullptr;
  surface.insBoundaryLoop(loop, outer);
  return skin.insNURBSSurface(surface, group);
}

QRNPatch* SkinSurfacePatches::nurbs(const std::vector<double>& uKnots, const std::vector<double>& vKnots,
                                   const QRNTensor<QRNReal3D, 2>& net, const std::vector<QRNReal2D>& loop, bool outer,
                                   int group)
{
  QRNNUBSSurface surface(&skin, uKnots, vKnots, net, QRNGeometricalObject::Type(100000012));
  return trimmed(surface, loop, outer, group);
}

QRNPatch* SkinSurfacePatches::nurbs(const std::vector<double>& uKnots, const std::vector<double>& vKnots,
                                   const QRNMatrix& weights, const QRNTensor<QRNReal3D, 2>& net,
                                   const std::vector<QRNReal2D>& loop, bool outer, int group)
{
  QRNNURBSSurface surface(&skin, uKnots, vKnots, net, weights);
  return trimmed(surface, loop, outer, group);
}

QRNPatch* SkinSurfacePatches::trimmed(QRNNUBSSurface& surface, int loopCount, bool outerFirst, const int* sizes,
                                   const double* pairs, int group)
{
  if (loopCount < 0 || (loopCount > 0 && (!sizes || !pairs)))
    return nullptr;
  if (!surface.init(true))
    return nullptr;
  std::size_t at = 0;
  for (int k = 0; k < loopCount; ++k) {
    const int size = sizes[k];
    if (size < 0)
      return nullptr;
    std::vector<QRNReal2D> points;
    points.reserve(static_cast<std::size_t>(size));
    for (int i = 0; i < size; ++i, at += 2) {
      QRNReal2D uv(pairs[at], pairs[at + 1]);
      if (!clampUnit(uv.x) || !clampUnit(uv.y))
        return nullptr;
      points.push_back(uv);
    }
    surface.insBoundaryLoop(std::vector<int>{size}, points, outerFirst);
  }
  if (outerFirst && !surface.boundaryLoops.empty()) {
    QRNBoundaryLoop* outer = &surface.boundaryLoops.front();
    for (QRNBoundaryLoop& loop : surface.boundaryLoops) {
      loop.external = false;
      if (&loop == outer || loop.points.empty())
        continue;
      const QRNReal2D& first = loop.points.front();
      if (outer->contains(first.x, first.y, skin.tolerance) != 1)
        outer = &loop;
    }
    outer->external = true;
  }
  for (QRNBoundaryLoop& loop : surface.boundaryLoops) {
    const double area = QRNMath::signedArea2D(loop.points);
    if ((area < 0.0 && loop.external) || (area > 0.0 && !loop.external))
      loop.reverse();
  }
  return skin.insNURBSSurface(surface, group);
}

QRNPatch* SkinSurfacePatches::nurbs(const std::vector<double>& uKnots, const std::vector<double>& vKnots,
                                   const QRNTensor<QRNReal3D, 2>& net, int loopCount, bool outerFirst, const int* sizes,
                                   const double* pairs, int group)
{
  QRNNUBSSurface surface(&skin, uKnots, vKnots, net, QRNGeometricalObject::Type(100000012));
  return trimmed(surface, loopCount, outerFirst, sizes, pairs, group);
}

QRNPatch* SkinSurfacePatches::nurbs(const std::vector<double>& uKnots, const std::vector<double>& vKnots,
                                   const QRNMatrix& weights, const QRNTensor<QRNReal3D, 2>& net, int loopCount,
                                   bool outerFirst, const int* sizes, const double* pairs, int group)
{
  QRNNURBSSurface surface(&skin, uKnots, vKnots, net, weights);
  return trimmed(surface, loopCount, outerFirst, sizes, pairs, group);
}

QRNPatch* SkinSurfacePatches::trimmed(QRNNUBSSurface& surface, const std::list<QRNBoundaryLoop>& loops, int group)
{
  if (!surface.init(true))
    return nullptr;
  surface.boundaryLoops = loops;
  for (QRNBoundaryLoop& loop : surface.boundaryLoops)
    loop.surface = &surface;
  for (auto it = surface.boundaryLoops.begin(); it != surface.boundaryLoops.end();) {
    if (it->init()) {
      ++it;
    } else if (it->external) {
      return nullptr;
    } else {
      it = surface.boundaryLoops.erase(it);
    }
  }
  return skin.insNURBSSurface(surface, group);
}

QRNPatch* SkinSurfacePatches::nurbs(const std::vector<double>& uKnots, const std::vector<double>& vKnots,
                                   const QRNTensor<QRNReal3D, 2>& net, const std::list<QRNBoundaryLoop>& loops,
                                   int group)
{
  QRNNUBSSurface surface(&skin, uKnots, vKnots, net, QRNGeometricalObject::Type(100000012));
  return trimmed(surface, loops, group);
}

QRNPatch* SkinSurfacePatches::nurbs(const std::vector<double>& uKnots, const std::vector<double>& vKnots,
                                   const QRNMatrix& weights, const QRNTensor<QRNReal3D, 2>& net,
                                   const std::list<QRNBoundaryLoop>& loops, int group)
{
  QRNNURBSSurface surface(&skin, uKnots, vKnots, net, weights);
  return trimmed(surface, loops, group);
}

QRNPatch* QRNSkin::insSurface(QRNSurface* surface, const std::vector<QRNEdge*>& edges,
                              const std::vector<bool>& forward, int group)
{
  return SkinSurfacePatches(*this).overEdges(surface, edges, forward, group);
}

int QRNSkin::insSurfaceFittingLoop(std::vector<QRNEdge*>& edges, int group, QRNPatch** out)
{
  return SkinSurfacePatches(*this).fittingLoop(edges, group, out);
}

QRNPatch* QRNSkin::insNURBSSurface(const QRNNUBSSurface& surface, int group)
{
  return SkinSurfacePatches(*this).nurbs(surface, group);
}

QRNPatch* QRNSkin::insNURBSSurface(const std::vector<double>& uKnots, const std::vector<double>& vKnots,
                                   const QRNTensor<QRNReal3D, 2>& net, int group)
{
  return SkinSurfacePatches(*this).nurbs(uKnots, vKnots, net, group);
}

QRNPatch* QRNSkin::insNURBSSurface(const std::vector<double>& uKnots, const std::vector<double>& vKnots,
                                   const QRNMatrix& weights, const QRNTensor<QRNReal3D, 2>& net, int group)
{
  return SkinSurfacePatches(*this).nurbs(uKnots, vKnots, weights, net, group);
}

QRNPatch* QRNSkin::insNURBSSurface(const std::vector<double>& uKnots, const std::vector<double>& vKnots,
                                   const QRNTensor<QRNReal3D, 2>& net, const std::vector<QRNReal2D>& loop, bool outer,
                                   int group)
{
  return SkinSurfacePatches(*this).nurbs(uKnots, vKnots, net, loop, outer, group);
}

QRNPatch* QRNSkin::insNURBSSurface(const std::vector<double>& uKnots, const std::vector<double>& vKnots,
                                   const QRNMatrix& weights, const QRNTensor<QRNReal3D, 2>& net,
                                   const std::vector<QRNReal2D>& loop, bool outer, int group)
{
  return SkinSurfacePatches(*this).nurbs(uKnots, vKnots, weights, net, loop, outer, group);
}

QRNPatch* QRNSkin::insNURBSSurface(const std::vector<double>& uKnots, const std::vector<double>& vKnots,
                                   const QRNTensor<QRNReal3D, 2>& net, int loopCount, bool outerFirst, const int* sizes,
                                   const double* pairs, int group)
{
  return SkinSurfacePatches(*this).nurbs(uKnots, vKnots, net, loopCount, outerFirst, sizes, pairs, group);
}

QRNPatch* QRNSkin::insNURBSSurface(const std::vector<double>& uKnots, const std::vector<double>& vKnots,
                                   const QRNMatrix& weights, const QRNTensor<QRNReal3D, 2>& net, int loopCount,
                                   bool outerFirst, const int* sizes, const double* pairs, int group)
{
  return SkinSurfacePatches(*this).nurbs(uKnots, vKnots, weights, net, loopCount, outerFirst, sizes, pairs, group);
}

QRNPatch* QRNSkin::insNURBSSurface(const std::vector<double>& uKnots, const std::vector<double>& vKnots,
                                   const QRNTensor<QRNReal3D, 2>& net, const std::list<QRNBoundaryLoop>& loops,
                                   int group)
{
  return SkinSurfacePatches(*this).nurbs(uKnots, vKnots, net, loops, group);
}

QRNPatch* QRNSkin::insNURBSSurface(const std::vector<double>& uKnots, const std::vector<double>& vKnots,
                                   const QRNMatrix& weights, const QRNTensor<QRNReal3D, 2>& net,
                                   const std::list<QRNBoundaryLoop>& loops, int group)
{
  return SkinSurfacePatches(*this).nurbs(uKnots, vKnots, weights, net, loops, group);
}
