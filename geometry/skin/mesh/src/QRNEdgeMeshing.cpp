// Edge meshing: the public request, sampling into wires, the copy of a
// translated edge's mesh and the mesh-vertex list. Members of the edge
// (model/) kept in the mesh area, the one they work in.

#include <SkinForge/QRNEdge.h>

#include <SkinForge/QRNLink.h>
#include <SkinForge/QRNLinkManager.h>
#include <SkinForge/QRNMesh1D.h>
#include <SkinForge/QRNMesh2D.h>
#include <SkinForge/QRNMeshSettings.h>
#include <SkinForge/QRNMeshVert.h>
#include <SkinForge/QRNMeshWire.h>
#include <SkinForge/QRNNode.h>
#include <SkinForge/QRNPatch.h>
#include <SkinForge/SkinContext.h>
#include <Basics/QRNComputation.h>
#include <SurfKit/QRNLine.h>
#include <SurfKit/QRNMath.h>
#include <SurfKit/QRNSurface.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

// Null when the attribute is missing or the stored object is not an edge, so callers need only one
// test.
QRNEdge* edgeParentOf(const QRNEdge* edge)
{
  QRNObject* object = nullptr;
  if (!edge->attributeSet().getPointer("PARENT_EDGE", object))
    return nullptr;
  return dynamic_cast<QRNEdge*>(object);
}

// The front incident patch: the first of the list.
QRNPatch* edgeFrontPatch(const QRNEdge* edge)
{
  return edge->incPatches.front();
}

// The second incident patch, counted off because the walk has no early exit. An edge with a single
// patch gets its front patch again.
QRNPatch* edgeBackPatch(const QRNEdge* edge)
{
  QRNPatch* second = nullptr;
  int index = 0;
  edge->incPatches.forEach([&](QRNPatch* p) {
    if (index++ == 1)
      second = p;
  });
  return second ? second : edge->incPatches.front();
}

// Each component and the squared length must pass: (0.8e-8, 0.8e-8, 0) passes by component but
// fails on 1.28e-16 against 1e-16. `inclusive` only decides whether a value exactly on the bound
// counts.
bool edgeNearZero(const QRNReal3D& v, bool inclusive)
{
  const double bound = 1e-8;
  if (inclusive)
    return std::fabs(v.x) <= bound && std::fabs(v.y) <= bound && std::fabs(v.z) <= bound &&
           v.squaredNorm() <= bound * bound;
  return std::fabs(v.x) < bound && std::fabs(v.y) < bound && std::fabs(v.z) < bound && v.squaredNorm() < bound * bound;
}

// The same two tests against a given tolerance, bound included.
bool edgeWithin(const QRNReal3D& d, double tol)
{
  return std::fabs(d.x) <= tol && std::fabs(d.y) <= tol && std::fabs(d.z) <= tol && d.squaredNorm() <= tol * tol;
}

}  // namespace

// Turns the request into settings and hands them to the skin. Each rejected argument has its own
// negative code, and 0 means the edge belongs to no skin.
int QRNEdge::computeMesh(int algorithm, double a, double b)
{
  auto* skin = SkinContext::of(parameters);
  QRNMesh1DSettings settings;
  settings.kind = QRNMesh1DSettings::UNMESHED;
  settings.length = 0.0;
  const double meshTolerance = parameters ? parameters->meshTolerance : 1e-5;
  static const char* const tooShort =
      "The wire length must be larger than the mesh tolerance.\nPlease, increase the wire length or decrease the mesh "
      "tolerance in Options -> Mesher Settings.";
  switch (algorithm) {
  case 0:
    if (a <= 0) {
      SkinContext::Message("Please, insert a positive value for the wire length.", SkinContext::MESSAGE_ERROR);
      return -2;
    }
    // A length equal to the tolerance is accepted; only a smaller one is refused.
    if (meshTolerance > a) {
      SkinContext::Message(tooShort, SkinContext::MESSAGE_ERROR);
      return -3;
    }
    settings.kind = QRNMesh1DSettings::WIRE_LENGTH;
    settings.length = a;
    break;
  case 1:
    if (a <= 0 || b <= 0) {
      SkinContext::Message("Please, insert positive values for the length and approximation.", SkinContext::MESSAGE_ERROR);
      return -4;
    }
    if (meshTolerance > a) {
      SkinContext::Message(tooShort, SkinContext::MESSAGE_ERROR);
      return -5;
    }
    settings.kind = QRNMesh1DSettings::MINIMAL;
    settings.length = a;
    settings.approximation = b;
    break;
  case 2:
    settings.kind = QRNMesh1DSettings::WIRE_LENGTH;
    // The diagonal of the skin's box is at least as long as any chord within it. Without a skin
    // the length stays 0, but the return below comes before it is used.
    if (skin)
      settings.length = (skin->getBox().max - skin->getBox().min).norm();
    break;
  default:
    SkinContext::Message("Please, select a valid mesh algorithm.", SkinContext::MESSAGE_ERROR);
    return -6;
  }
  // Tested after the arguments, so bad input is reported even for an edge without a skin.
  if (!skin)
    return 0;
  QRNComputation computation;
  return skin->computeMesh(this, settings, computation);
}

// Meshes the edge from its curve according to the mesh settings, or through its root when it has a
// parent edge. Returns a wire count, 0 when there is nothing to sample or the kind is UNMESHED.
int QRNEdge::sample(QRNMesh* target, bool clear)
{
  if (!curve || !mesh)
    return 0;
  auto* skin = SkinContext::of(parameters);
  // An emptied edge mesh keeps no vertex of its own either.
  if (clear) {
    mesh->clear();
    mesh->delVert(mesh->firstVertex);
  }
  if (QRNDisplayData* data = mesh->getDisplayData())
    data->refresh();

  if (QRNEdge* parent = edgeParentOf(this)) {
    // Chains rebuilt from file numbers may loop: a walk longer than the
    // skin's edge count has met a cycle, and then this edge has no root.
    const unsigned int bound = skin ? skin->getEdgeList().size() + skin->getTempEdgeList().size() : 0u;
    // Climbs to the topmost ancestor, since that is the edge that gets sampled.
    QRNEdge* root = parent;
    unsigned int steps = 1;
    while (QRNEdge* up = edgeParentOf(root)) {
      // Meeting this edge again closes a cycle through it. A cycle further up (A to B to C to B)
      // never returns to A, so only the step count ends that walk. Without a skin the bound is 0,
      // and any grandparent already ends it.
      if (up == this || steps > bound) {
        root = nullptr;
        break;
      }
      root = up;
      ++steps;
    }
    // With no root the edge falls through and is sampled from its own curve.
    if (root && root != this) {
      // An unmeshed root takes over this edge's settings. It has no parent itself, so this call
      // goes no deeper.
      if (!root->isMeshed() && root->mesh) {
        root->mesh->settings = mesh->settings;
        root->sample(target, false);
      }
      if (skin) {
        if (auto* link = skin->getLinkManager()->getEdgeLink(root))
          link->updateMesh();
      }
      // This edge's own wires, read after the link's update.
      return mesh->numWires;
    }
  }

  // Two null nodes do not make a closed edge.
  const bool closed = firstNode && firstNode == lastNode;
  // Held by reference: the limits applied below stay in the mesh's settings after the call.
  QRNMesh1DSettings& s = mesh->settings;
  std::vector<QRNReal3D> samples;
  switch (s.kind) {
  case QRNMesh1DSettings::WIRE_LENGTH:
    // Keeps a closed edge from collapsing to a few wires: on a curve 12 long, a length of 5
    // becomes 2.
    if (closed)
      s.length = std::min(s.length, curve->getLength() / 6.0);
    samples = curve->sample(s.length, s.length);
    break;
  case QRNMesh1DSettings::WIRE_NUMBER:
    if (closed && s.steps < 6)
      s.steps = 6;
    samples = curve->sample(static_cast<int>(s.steps));
    break;
  case QRNMesh1DSettings::MINIMAL:
    if (suppressed) {
      QRNPatch* front = edgeFrontPatch(this);
      QRNPatch* back = edgeBackPatch(this);
      samples = curve->suppressedMinSample(s.approximation, s.length, front ? front->surface : nullptr,
                                           back ? back->surface : nullptr);
    } else {
      if (closed)
        s.length = std::min(s.length, curve->getLength() / 6.0);
      samples = curve->minSample(s.approximation, s.length);
    }
    break;
  case QRNMesh1DSettings::ISOPARAM: {
    // At least one step, which also keeps the division below from being by zero. Four steps give
    // five samples, at 0, 0.25, 0.5, 0.75 and 1.
    if (s.steps < 1)
      s.steps = 1;
    const int n = s.steps;
    for (int i = 0; i <= n; ++i)
      samples.push_back(curve->evaluateAt(static_cast<double>(i) / n));
    break;
  }
  default:
    return 0;
  }
  // Too few samples fall back to the curve's two ends, which gives one wire.
  if (samples.size() < 2)
    samples = {curve->evaluateAt(0.0), curve->evaluateAt(1.0)};
  const int n = static_cast<int>(samples.size());

  QRNPatch* front = edgeFrontPatch(this);
  QRNMesh* interior = mesh;
  if (suppressed && front && front->mesh)
    interior = front->mesh;
  // Picks the mesh that owns an end vertex. For a suppressed edge the first unsuppressed edge at
  // the node decides, by the same rule that edge applies when it is sampled itself, so both look
  // for the vertex in one mesh. If there is none, the front patch's mesh is used, or else the
  // target.
  auto targetAt = [&](QRNNode* x) -> QRNMesh* {
    if (!suppressed)
      return (x && x->suppressed) ? static_cast<QRNMesh*>(mesh) : target;
    QRNMesh* chosen = (front && front->mesh) ? static_cast<QRNMesh*>(front->mesh) : target;
    if (x) {
      bool found = false;
      x->incEdges.forEach([&](QRNEdge* e) {
        if (found || !e || e->suppressed)
          return;
        found = true;
        chosen = x->suppressed ? static_cast<QRNMesh*>(e->mesh) : target;
      });
    }
    return chosen;
  };
  const bool merge = !(skin && skin->isCADskin());
  // Adds at the front because the walk below runs backwards. If both ends of a closed edge yield
  // one vertex, it is listed once.
  auto front_ = [&](QRNMeshVert* v) {
    if (v && !meshVertices.contains(v))
      meshVertices.pushFront(v);
  };

  // The walk starts at the last node and ends at the first, hence the names.
  QRNMesh* endTarget = targetAt(firstNode);
  QRNMesh* startTarget = targetAt(lastNode);
  QRNMeshVert* previous = nullptr;
  if (startTarget && lastNode)
    previous = startTarget->insVert(lastNode->getCoord(), merge, false);
  front_(previous);
  // The first and last samples are skipped, as the nodes' own coordinates stand in for them. With
  // n = 5, k runs 3, 2, 1; with n = 2 the loop is empty and a single wire joins the ends. Passing
  // `w` before `previous` makes each wire point from the first node towards the last.
  for (int k = n - 2; k >= 1; --k) {
    QRNMeshVert* w = interior->insVert(samples[static_cast<std::size_t>(k)], false, false);
    front_(w);
    mesh->insWire(w, previous);
    previous = w;
  }
  QRNMeshVert* first = nullptr;
  if (endTarget && firstNode)
    first = endTarget->insVert(firstNode->getCoord(), merge, false);
  front_(first);
  mesh->insWire(first, previous);

  if (skin) {
    const double tol = skin->toleranceRecord().tolerance;
    // A cell node lying on the curve within the tolerance splits the wire nearest to it. The wires
    // are walked afresh for each node, so those changed by an earlier split are taken into
    // account.
    skin->getCellNodeList().forEach([&](QRN::CompGeom::Mesher::Node* n_) {
      if (!n_)
        return;
      const QRNReal3D p = n_->getCoord();
      const QRNReal3D q = curve->evaluateAt(curve->parameterAt(p));
      if (!edgeWithin(q - p, tol))
        return;
      QRNMeshWire* nearest = nullptr;
      double best = std::numeric_limits<double>::infinity();
      for (QRNMeshWire* w = mesh->firstWire; w; w = w->next) {
        if (!w->verts[0] || !w->verts[1])
          continue;
        const double d = pointSegmentDistance(q, w->verts[0]->coord(), w->verts[1]->coord(), nullptr);
        if (d < best) {
          best = d;
          nearest = w;
        }
      }
      if (nearest)
        mesh->splitWire(nearest, target, nullptr, nullptr);
    });
    // Comes after the splits, so the link is updated from the final wires.
    if (auto* link = skin->getLinkManager()->getEdgeLink(this))
      link->updateMesh();
  }
  // Derived from the samples; splits at cell nodes are not counted.
  return n - 1;
}

// Copies the source's vertices, moved by the offset between the curves' midpoints. Returns 0 when
// an edge lacks its curve or mesh, or the curves do not match under that offset.
int QRNEdge::getMeshFromEdge(QRNEdge* source, QRNMesh* target)
{
  if (!source || source == this || !curve || !source->curve || !mesh || !source->mesh || !firstNode || !lastNode)
    return 0;
  const QRNReal3D d = curve->evaluateAt(0.5) - source->curve->evaluateAt(0.5);
  const QRNReal3D a0 = curve->evaluateAt(0.0), a1 = curve->evaluateAt(1.0);
  const QRNReal3D b0 = source->curve->evaluateAt(0.0), b1 = source->curve->evaluateAt(1.0);
  bool opposite = false;
  // The midpoint offset serves either direction. Source from (0,0,0) to (10,0,0), this edge from
  // (10,5,0) to (0,5,0): d is (0,5,0), the direct comparison leaves (10,0,0), the crossed one
  // leaves zero, so the edge runs opposite.
  if (edgeNearZero(a0 - b0 - d, false) && edgeNearZero(a1 - b1 - d, false))
    opposite = false;
  else if (edgeNearZero(a0 - b1 - d, true) && edgeNearZero(a1 - b0 - d, true))
    opposite = true;
  else
    return 0;

  if (!source->isMeshed()) {
    source->mesh->settings = mesh->settings;
    source->sample(target, false);
  }
  // The copy reads the vertex list, not the wires, so the list must be filled first.
  source->fillMeshVertList();
  std::vector<QRNMeshVert*> sourceVertices;
  source->meshVertices.forEach([&](QRNMeshVert* v) { sourceVertices.push_back(v); });

  const double tol = parameters ? parameters->meshTolerance : 1e-5;
  std::vector<QRNMeshVert*> chain;
  // Interior vertices only. Writing i + 1 < size, not i < size - 1, keeps an empty list from
  // wrapping round.
  for (std::size_t i = 1; i + 1 < sourceVertices.size(); ++i) {
    if (!sourceVertices[i])
      continue;
    const QRNReal3D p = sourceVertices[i]->coord() + d;
    const QRNReal3D q = curve->evaluateAt(curve->parameterAt(p));
    // Matching ends and middle do not prove equal shapes, so each moved vertex must also lie on
    // this curve. The projection only checks; the vertex is placed at p.
    if (!edgeWithin(q - p, tol))
      return 0;
    chain.push_back(mesh->insVert(p, false, false));
  }
  // The chain must run from this edge's first node to its last before the ends are added.
  if (opposite)
    std::reverse(chain.begin(), chain.end());
  QRNMesh* ends = target ? target : mesh;
  chain.insert(chain.begin(), ends->insVert(firstNode->getCoord(), true, false));
  chain.push_back(ends->insVert(lastNode->getCoord(), true, false));
  for (std::size_t i = 0; i < chain.size(); ++i) {
    meshVertices.pushBack(chain[i]);
    if (i + 1 < chain.size())
      mesh->insWire(chain[i], chain[i + 1]);
  }
  // Counts vertices, not wires as sample() does: three interior vertices give 5.
  return static_cast<int>(chain.size());
}

// Rebuilds the list from the wires, and leaves a list that already has entries alone. It takes
// each wire's first vertex and then the last wire's second, so wires a-b, b-c, c-d give a, b, c,
// d; this relies on the wires being chained head to tail in list order.
void QRNEdge::fillMeshVertList()
{
  if (!mesh || mesh->numWires < 1 || !meshVertices.isEmpty())
    return;
  QRNMeshWire* last = nullptr;
  for (QRNMeshWire* w = mesh->firstWire; w; w = w->next) {
    meshVertices.pushBack(w->verts[0]);
    last = w;
  }
  if (last)
    meshVertices.pushBack(last->verts[1]);
}

// An edge without wires still counts as meshed when every incident patch has a canonicalObj; a
// null patch counts against it.
bool QRNEdge::isMeshed() const
{
  if (mesh && mesh->numWires > 0)
    return true;
  // Without this test an edge with no patches would pass, as the loop would find nothing to object
  // to.
  if (incPatches.isEmpty())
    return false;
  bool all = true;
  incPatches.forEach([&](QRNPatch* p) {
    if (!p || !p->canonicalObj)
      all = false;
  });
  return all;
}
