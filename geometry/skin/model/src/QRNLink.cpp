/*
 * Keeps a chain of edges and a chain of patches whose members are shifted copies of one another,
 * so that the mesh of one can be copied to the others. addEdge and addPatch accept a member only
 * if it matches the last one after a shift, and they record the neighbours in PARENT and CHILD
 * attributes. The copy methods then spread a master's mesh over the remaining members. The manager
 * may be null; otherwise it is asked whether an item is already linked and is notified after each
 * addition.
 */
#include <SkinForge/QRNLink.h>

#include <SkinForge/QRNEdge.h>
#include <SkinForge/QRNLinkManager.h>
#include <SkinForge/QRNNode.h>
#include <SkinForge/QRNPatch.h>
#include <SkinForge/SkinContext.h>
#include <Basics/QRNComputation.h>
#include <SurfKit/QRNLine.h>
#include <SurfKit/QRNSurface.h>

#include <algorithm>
#include <stdexcept>

namespace QRN {
namespace CompGeom {
namespace Mesher {

namespace {

// Without parameters the comparison falls back to a tolerance of 0.001.
bool linkCoincide(const QRNReal3D& a, const QRNReal3D& b, const QRNSkinParameters* parameters)
{
  return a.isEqual(b, parameters ? parameters->tolerance : 0.001);
}

QRNReal3D linkInternalPoint(QRNPatch* patch)
{
  QRNReal2D uv;
  QRNReal3D point;
  if (patch->surface)
    patch->surface->getInternalPoint(uv, point);
  return point;
}

}  // namespace

QRNLink::QRNLink(QRNLinkManager* owner) : manager(owner) {}

// The attributes can hold pointers to neighbours in the chain, so they must not outlast it. The
// members have to be alive at this point.
QRNLink::~QRNLink()
{
  for (Edge* e : edges) {
    if (auto* edge = dynamic_cast<QRNEdge*>(e)) {
      edge->attributeSet().remove("PARENT_EDGE");
      edge->attributeSet().remove("CHILD_EDGE");
    }
  }
  for (Patch* p : patches) {
    if (auto* patch = dynamic_cast<QRNPatch*>(p)) {
      patch->attributeSet().remove("PARENT_PATCH");
      patch->attributeSet().remove("CHILD_PATCH");
    }
  }
}

bool QRNLink::holds(const Edge* edge) const
{
  return std::find(edges.begin(), edges.end(), edge) != edges.end();
}

bool QRNLink::holds(const Patch* patch) const
{
  return std::find(patches.begin(), patches.end(), patch) != patches.end();
}

// Returns 0 when the edge was added, 1 when it is no QRNEdge or does not fit, and 2 when the
// manager already has a link for it.
int QRNLink::addEdge(Edge* e)
{
  auto* edge = dynamic_cast<QRNEdge*>(e);
  if (!edge)
    return 1;
  if (manager && manager->getEdgeLink(edge))
    return 2;
  // The first member has nothing to match, so its geometry is not tested; 0 in both attributes
  // stands for no neighbour.
  if (edges.empty()) {
    edge->attributeSet().setAttribute("CHILD_EDGE", 0);
    edge->attributeSet().setAttribute("PARENT_EDGE", 0);
  } else {
    auto* last = dynamic_cast<QRNEdge*>(edges.back());
    if (!last || !last->curve || !edge->curve || !edge->firstNode || !edge->lastNode || !last->firstNode ||
        !last->lastNode)
      return 1;
    // The shift is taken between the curve points at 0.5, and both end nodes must land on end
    // nodes of the last edge when shifted back. For straight edges with parameters 0 to 1,
    // (0,0,0)-(1,0,0) and (0,2,0)-(1,2,0) differ by (0,2,0) and match. The ends may match in
    // either order, but a rotated edge fails.
    const QRNReal3D offset = edge->curve->evaluateAt(0.5) - last->curve->evaluateAt(0.5);
    for (const QRNNode* node : {edge->firstNode, edge->lastNode}) {
      const QRNReal3D back = node->getCoord() - offset;
      if (!linkCoincide(back, last->firstNode->getCoord(), edge->getParameters()) &&
          !linkCoincide(back, last->lastNode->getCoord(), edge->getParameters()))
        return 1;
    }
    // Attributes are set only after every test has passed, so a refused edge leaves the chain as
    // it was.
    edge->attributeSet().setAttribute("CHILD_EDGE", 0);
    edge->attributeSet().setPointer("PARENT_EDGE", last);
    last->attributeSet().setPointer("CHILD_EDGE", edge);
  }
  edges.push_back(edge);
  if (manager)
    manager->notify(0);
  return 0;
}

// Follows addEdge and its return codes, but measures the shift between internal points of the two
// surfaces and compares all boundary nodes.
int QRNLink::addPatch(Patch* p)
{
  auto* patch = dynamic_cast<QRNPatch*>(p);
  if (!patch)
    return 1;
  if (manager && manager->getPatchLink(patch))
    return 2;
  if (patches.empty()) {
    patch->attributeSet().setAttribute("CHILD_PATCH", 0);
    patch->attributeSet().setAttribute("PARENT_PATCH", 0);
  } else {
    auto* last = dynamic_cast<QRNPatch*>(patches.back());
    if (!last || !last->surface || !patch->surface)
      return 1;
    const QRNReal3D offset = linkInternalPoint(patch) - linkInternalPoint(last);
    const std::vector<QRNNode*> mine = patch->getBoundaryNodes();
    const std::vector<QRNNode*> theirs = last->getBoundaryNodes();
    // With unequal node counts the boundaries cannot correspond, and testing only the new patch's
    // nodes would not notice extra nodes on the last one.
    if (mine.size() != theirs.size())
      return 1;
    for (const QRNNode* node : mine) {
      const QRNReal3D back = node->getCoord() - offset;
      const bool found = std::any_of(theirs.begin(), theirs.end(), [&](const QRNNode* other) {
        return linkCoincide(back, other->getCoord(), patch->getParameters());
      });
      if (!found)
        return 1;
    }
    patch->attributeSet().setAttribute("CHILD_PATCH", 0);
    patch->attributeSet().setPointer("PARENT_PATCH", last);
    last->attributeSet().setPointer("CHILD_PATCH", patch);
  }
  patches.push_back(patch);
  if (manager)
    manager->notify(0);
  return 0;
}

// A single member has nothing to exchange a mesh with, so a link needs two edges or two patches.
bool QRNLink::isValid() const
{
  return edges.size() > 1 || patches.size() > 1;
}

// Indexes start at 0, and one out of range throws instead of returning null.
Edge* QRNLink::getEdge(int index)
{
  if (index < 0 || static_cast<std::size_t>(index) >= edges.size())
    throw std::out_of_range("invalid vector<T> subscript");
  return edges[static_cast<std::size_t>(index)];
}

Patch* QRNLink::getPatch(int index)
{
  if (index < 0 || static_cast<std::size_t>(index) >= patches.size())
    throw std::out_of_range("invalid vector<T> subscript");
  return patches[static_cast<std::size_t>(index)];
}

void QRNLink::copyEdgeMesh(Edge* m)
{
  auto* master = dynamic_cast<QRNEdge*>(m);
  if (edges.empty() || !master)
    return;
  auto* skin = SkinContext::of(master->getParameters());
  if (!skin)
    return;
  // A copy of the list: meshing may not change it, but a listener might.
  const std::vector<Edge*> members = edges;
  for (Edge* e : members) {
    auto* edge = dynamic_cast<QRNEdge*>(e);
    if (!edge || edge == master)
      continue;
    // The old mesh has to go first; an edge that is still meshed after clearing is left as it is.
    skin->clearMesh(edge);
    if (!edge->isMeshed())
      edge->getMeshFromEdge(master, skin->getGlobalMesh());
  }
}

void QRNLink::copyPatchMesh(Patch* m)
{
  auto* master = dynamic_cast<QRNPatch*>(m);
  if (patches.empty() || !master)
    return;
  auto* skin = SkinContext::of(master->getParameters());
  if (!skin)
    return;
  const QRNReal3D origin = linkInternalPoint(master);
  const std::vector<QRNEdge*> masterEdges = master->getBoundary();
  const std::vector<Patch*> members = patches;
  for (Patch* p : members) {
    auto* patch = dynamic_cast<QRNPatch*>(p);
    if (!patch || patch == master)
      continue;
    // The patch is cleared first, then its boundary edges are meshed, and only then its interior
    // is copied from the master.
    skin->clearMesh(patch, true);
    const QRNReal3D offset = linkInternalPoint(patch) - origin;
    for (QRNEdge* edge : patch->getBoundary()) {
      // An edge that already has a mesh, for example from a neighbouring patch handled earlier,
      // keeps it.
      if (!edge->curve || edge->isMeshed())
        continue;
      // Finds the matching master edge by shifting the point at 0.5 back: with an offset of
      // (0,0,5), a point at (1,0,5) looks for a master edge whose point is at (1,0,0). An edge
      // without a match gets no mesh here.
      const QRNReal3D back = edge->curve->evaluateAt(0.5) - offset;
      for (QRNEdge* source : masterEdges) {
        if (source->curve && linkCoincide(source->curve->evaluateAt(0.5), back, &skin->toleranceRecord())) {
          edge->getMeshFromEdge(source, skin->getGlobalMesh());
          break;
        }
      }
    }
    patch->getMeshFromPatch(master);
  }
}

// The first member of each chain serves as master, so a mesh changed on a later member is
// replaced, not spread.
void QRNLink::updateMesh()
{
  if (!patches.empty())
    copyPatchMesh(patches.front());
  if (!edges.empty())
    copyEdgeMesh(edges.front());
}

}  // namespace Mesher
}  // namespace CompGeom
}  // namespace QRN
