// Suppression hides a node or an edge so that meshing treats what it
// separates as one piece: a suppressed node joins its two edges under one
// edge mesh, a suppressed edge its two patches under one patch mesh.

#include "SkinSuppression.h"

#include <SkinForge/QRNSkin.h>

#include <SkinForge/QRNEdge.h>
#include <SkinForge/QRNMesh1D.h>
#include <SkinForge/QRNMesh2D.h>
#include <SkinForge/QRNNode.h>
#include <SkinForge/QRNPatch.h>
#include <SurfKit/QRNLine.h>
#include <SurfKit/QRNReal2D.h>
#include <SurfKit/QRNSurface.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Joins or separates meshes by flagging nodes and edges, without removing any topology. Two pieces
// of state must agree: the suppressed flag, and the mesh pointer shared by the entities listed in
// that mesh. Suppressing tests its conditions, clears the meshes around, merges the two and then
// sets the flag. Unsuppressing drops the flag, walks what is still connected and splits off a new
// mesh only if the two sides have come apart. Edge operations first open suppressed end nodes
// through the node operation.
const double piValue = 3.14159265358979323846;

QRNReal3D unitOrZero(const QRNReal3D& v)
{
  const double length = v.norm();
  // A vector too short to have a direction becomes zero. Its dot product with anything is 0, so a
  // degenerate tangent or normal fails the angle tests instead of causing a division by zero.
  return length > 1e-16 ? v * (1.0 / length) : QRNReal3D(0, 0, 0);
}

bool sameSpot(const QRNReal3D& a, const QRNReal3D& b, double t)
{
  const QRNReal3D d = a - b;
  // The last comparison is strict, so with a tolerance of 0 even identical points do not match.
  return std::fabs(d.x) <= t && std::fabs(d.y) <= t && std::fabs(d.z) <= t && d.squaredNorm() < t * t;
}

// The first two unsuppressed incident edges other than `ignored`, and their count.
int openEdgesAt(QRNNode* node, QRNEdge* ignored, QRNEdge*& e1, QRNEdge*& e2)
{
  // Counting goes on past two, which lets callers that need exactly two tell a plain pass-through
  // from a junction: three open edges give 3, with only the first two returned.
  int count = 0;
  e1 = e2 = nullptr;
  node->incEdges.forEach([&](QRNEdge* e) {
    if (!e || e->suppressed || (ignored && e == ignored))
      return;
    if (count == 0)
      e1 = e;
    else if (count == 1)
      e2 = e;
    ++count;
  });
  return count;
}

// A kind-0 port or load at the node: its edge's end node lies there.
template <typename Item>
bool placedAt(const Item& item, const QRNNode* node, double t)
{
  if (item.kind != 0 || !item.defined)
    return false;
  auto* edge = dynamic_cast<QRNEdge*>(item.topologicalObject);
  if (!edge)
    return false;
  const QRNNode* end = item.endSelector > 0 ? edge->lastNode : edge->firstNode;
  // Compared by position, not identity, so a different node at the same place also counts.
  return end && sameSpot(end->coord, node->coord, t);
}

QRNReal3D tangentAt(QRNEdge* edge, const QRNReal3D& point)
{
  if (!edge->curve)
    return QRNReal3D(0, 0, 0);
  // The sign depends on which way the curve runs; callers compare absolute values.
  return unitOrZero(edge->curve->derivativeAt(edge->curve->parameterAt(point)));
}

QRNReal3D normalAt(QRNPatch* patch, const QRNReal3D& point)
{
  if (!patch->surface)
    return QRNReal3D(0, 0, 0);
  const QRNReal2D uv = patch->surface->parametricPointAt(point);
  return unitOrZero(patch->surface->normalAt(uv.x, uv.y));
}

// Overwrite with the last entry: the order is not kept.
template <typename T>
void dropOverwritingWithLast(std::vector<T*>& list, T* item)
{
  // An absent item leaves the list alone. Dropping b from a, b, c, d gives a, d, c.
  const auto found = std::find(list.begin(), list.end(), item);
  if (found == list.end())
    return;
  *found = list.back();
  list.pop_back();
}

// The second entity's mesh and all it covers go over to the first's; the
// emptied mesh is destroyed.
template <typename Entity, typename Mesh>
void joinMeshes(Entity* keeper, Entity* other, std::vector<Entity*> Mesh::*listed)
{
  Mesh* kept = keeper->mesh;
  Mesh* former = other->mesh;
  // The two may already share a mesh through another suppressed entity. Going on would then delete
  // the mesh that both still use.
  if (kept == former)
    return;
  // The list is copied and emptied first, so the mesh being deleted no longer names entities that
  // live on under the other one.
  const std::vector<Entity*> moved = former->*listed;
  (former->*listed).clear();
  for (Entity* x : moved) {
    if (!x)
      continue;
    (kept->*listed).push_back(x);
    x->mesh = kept;
  }
  delete former;
}

// The first entity's part (`part`, which holds it) leaves the mesh it shares
// with the second for a new one with the same settings.
template <typename Entity, typename Mesh>
void splitMesh(Entity* first, Entity* second, const std::vector<Entity*>& part, std::vector<Entity*> Mesh::*listed)
{
  // Callers make sure that both entities share this mesh. If it covers a, b, c and the part is a,
  // b, the shared mesh keeps c and the new one covers a and b. `first` is not pushed in the loop,
  // as the new mesh is constructed with it.
  Mesh* shared = second->mesh;
  auto* split = new Mesh(first);
  split->settings = shared->settings;
  first->mesh = split;
  for (Entity* x : part) {
    dropOverwritingWithLast(shared->*listed, x);
    if (x != first) {
      x->mesh = split;
      (split->*listed).push_back(x);
    }
  }
}

bool refuseWith(const char* text)
{
  QRNSkin::Message(text, QRNSkin::Error);
  return false;
}

}  // namespace

SkinSuppression::SkinSuppression(QRNSkin& s) : skin(s) {}

void SkinSuppression::clearMeshesAround(QRNNode* node)
{
  // The pointers are copied out before anything is cleared, so the walk does not depend on what
  // clearMesh does to the lists.
  std::vector<QRNPatch*> patches;
  node->incPatches.forEach([&](QRNPatch* p) {
    if (p)
      patches.push_back(p);
  });
  for (QRNPatch* p : patches)
    skin.clearMesh(p, true);
  std::vector<QRNEdge*> edges;
  node->incEdges.forEach([&](QRNEdge* e) {
    if (e)
      edges.push_back(e);
  });
  for (QRNEdge* e : edges)
    skin.clearMesh(e);
}

bool SkinSuppression::suppressNode(QRNNode* node)
{
  if (!node || node->suppressed)
    return false;
  QRNEdge *e1 = nullptr, *e2 = nullptr;
  // Exactly two open edges are needed: a loose end has nothing to join, and at a junction the pair
  // would be ambiguous.
  if (openEdgesAt(node, nullptr, e1, e2) != 2)
    return false;
  if (e1->group != e2->group)
    return refuseWith("Node is shared between two different groups, it can not be suppressed.");
  if (e1->getTopologicalType() == 0 && e2->getTopologicalType() == 0)
    return refuseWith("It can not be suppressed. Delete it.");
  if (e1->getAttributes().hasAttribute("JUNCTION") || e2->getAttributes().hasAttribute("JUNCTION"))
    return refuseWith("Node is shared between edges which have a junction defined, it can not be suppressed.");
  for (const QRNPort& port : skin.getPortList())
    if (placedAt(port, node, skin.getTolerance()))
      return refuseWith("On this node there is defined a port, it can not be suppressed.");
  for (const QRNLoad& load : skin.getLoadList())
    if (placedAt(load, node, skin.getTolerance()))
      return refuseWith("On this node there is defined a load, it can not be suppressed.");
  // The edges must continue each other within 15 degrees, a cosine of about 0.966. A bend of 10
  // degrees gives 0.985 and passes; one of 20 degrees gives 0.940 and is refused without a
  // message.
  const double straight = std::cos(15.0 * piValue / 180.0);
  if (std::fabs(tangentAt(e1, node->coord).dot(tangentAt(e2, node->coord))) < straight)
    return false;

  // Nothing refuses after this point. Clearing comes before joining, while each edge still has its
  // former mesh.
  clearMeshesAround(node);
  joinMeshes(e1, e2, &QRNMesh1D::edges);
  node->suppressed = true;
  node->attributeSet().setAttribute("suppressed", "1");
  node->setUpdateMustDraw();
  return true;
}

bool SkinSuppression::unsuppressNode(QRNNode* node, QRNEdge* ignored)
{
  if (!node || !node->suppressed)
    return false;
  QRNEdge *e1 = nullptr, *e2 = nullptr;
  if (openEdgesAt(node, ignored, e1, e2) != 2)
    return false;
  clearMeshesAround(node);
  // Dropped before the chain is collected; otherwise the walk would pass through this node and
  // find both edges still connected.
  node->suppressed = false;
  node->attributeSet().setAttribute("suppressed", "0");
  node->setUpdateMustDraw();
  const std::vector<QRNEdge*> chain1 = skin.getEdgesConnectedThroughSuppressedNodes(e1);
  // Still joined through another suppressed node (a closed ring): one mesh.
  if (std::find(chain1.begin(), chain1.end(), e2) != chain1.end() || e1->mesh != e2->mesh)
    return true;
  // The chain on the side of e1 gets the new mesh, and e2's side keeps the old one.
  splitMesh(e1, e2, chain1, &QRNMesh1D::edges);
  return true;
}

bool SkinSuppression::toggleNode(QRNNode* node)
{
  if (!node)
    return false;
  return node->suppressed ? unsuppressNode(node, nullptr) : suppressNode(node);
}

bool SkinSuppression::suppressEdge(QRNEdge* edge)
{
  if (!edge || edge->suppressed || edge->incPatches.size() != 2 || edge->getAttributes().hasAttribute("JUNCTION"))
    return false;
  // Set before the tests below: a refusal keeps it.
  edge->group = -1;
  QRNPatch* p1 = edge->incPatches.front();
  QRNPatch* p2 = edge->incPatches.back();
  if (!p1 || !p2 || p1->group != p2->group)
    return false;
  // The best sample decides: a single point where the normals agree within 5 degrees, a cosine of
  // about 0.9962, is enough. Opposite normals count as parallel, and an edge without a curve stays
  // at 0 and is refused.
  double best = 0.0;
  if (edge->curve)
    for (const QRNReal3D& s : edge->curve->sample(5))
      best = std::max(best, std::fabs(normalAt(p1, s).dot(normalAt(p2, s))));
  if (best < std::cos(5.0 * piValue / 180.0))
    return false;

  // Must precede setting the flag: openEdgesAt skips suppressed edges, so this edge would no
  // longer count as one of the two that meet at the node.
  for (QRNNode* end : {edge->firstNode, edge->lastNode})
    if (end && end->suppressed)
      unsuppressNode(end, nullptr);
  skin.clearMesh(p1, true);
  skin.clearMesh(p2, true);
  skin.clearMesh(edge);
  joinMeshes(p1, p2, &QRNMesh2D::patches);
  edge->suppressed = true;
  edge->setUpdateMustDraw();
  return true;
}

bool SkinSuppression::unsuppressEdge(QRNEdge* edge)
{
  if (!edge || !edge->suppressed)
    return false;
  QRNPatch* p1 = edge->incPatches.front();
  QRNPatch* p2 = edge->incPatches.back();
  // While the edge is suppressed its two patches share one mesh, so clearing through p1 is enough.
  if (p1)
    skin.clearMesh(p1, true);
  // Done while the edge is still suppressed. A node hidden between two other edges has two open
  // ones now, but would have three once this edge is back, and unsuppressNode would then refuse.
  for (QRNNode* end : {edge->firstNode, edge->lastNode})
    if (end && end->suppressed)
      unsuppressNode(end, edge);
  edge->suppressed = false;
  edge->group = -1;
  edge->setUpdateMustDraw();
  if (!p1 || !p2 || p1 == p2)
    return true;
  const std::vector<QRNPatch*> region1 = patchesThroughSuppressedEdges(p1);
  // p2 may still be reached over another suppressed edge. If two patches share two such edges,
  // opening the first leaves one mesh and only opening the second splits it.
  if (std::find(region1.begin(), region1.end(), p2) != region1.end() || p1->mesh != p2->mesh)
    return true;
  splitMesh(p1, p2, region1, &QRNMesh2D::patches);
  return true;
}

bool SkinSuppression::toggleEdge(QRNEdge* edge)
{
  if (!edge)
    return false;
  return edge->suppressed ? unsuppressEdge(edge) : suppressEdge(edge);
}

std::vector<QRNPatch*> SkinSuppression::patchesThroughSuppressedEdges(QRNPatch* patch)
{
  std::vector<QRNPatch*> region;
  if (!patch)
    return region;
  // Marks left by an earlier walk would cut the region short, so both patch lists are reset first.
  for (auto* list : {&skin.getPatchList(), &skin.getTempPatchList()})
    list->forEach([](QRNPatch* p) {
      if (p)
        p->visited = false;
    });
  patch->addToPatchesConnectedThroughSuppressedEdges(region);
  return region;
}

bool QRNSkin::suppressNode(QRNNode* node)
{
  return SkinSuppression(*this).suppressNode(node);
}

bool QRNSkin::unsuppressNode(QRNNode* node, QRNEdge* ignored)
{
  // `ignored` names an edge to leave out of the count of open edges at the node; null counts them
  // all.
  return SkinSuppression(*this).unsuppressNode(node, ignored);
}

bool QRNSkin::toggleSuppressNode(QRNNode* node)
{
  return SkinSuppression(*this).toggleNode(node);
}

bool QRNSkin::suppressEdge(QRNEdge* edge)
{
  return SkinSuppression(*this).suppressEdge(edge);
}

bool QRNSkin::unsuppressEdge(QRNEdge* edge)
{
  return SkinSuppression(*this).unsuppressEdge(edge);
}

bool QRNSkin::toggleSuppressEdge(QRNEdge* edge)
{
  return SkinSuppression(*this).toggleEdge(edge);
}

std::vector<QRNPatch*> QRNSkin::getPatchesConnectedThroughSuppressedEdges(QRNPatch* patch)
{
  return SkinSuppression(*this).patchesThroughSuppressedEdges(patch);
}
