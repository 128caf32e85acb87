// Carrying the placement of ports and loads between the topology (edge ends,
// edges between patches) and the mesh (wires, element sides).

#include "SkinPortTransfer.h"

#include <SkinForge/QRNSkin.h>

#include <SkinForge/QRNEdge.h>
#include <SkinForge/QRNMesh1D.h>
#include <SkinForge/QRNMesh2D.h>
#include <SkinForge/QRNMeshElem.h>
#include <SkinForge/QRNMeshVert.h>
#include <SkinForge/QRNMeshWire.h>
#include <SkinForge/QRNNode.h>
#include <SkinForge/QRNPatch.h>
#include <SurfKit/QRNSurface.h>

#include "IncidentElements.h"

#include <map>
#include <optional>
#include <set>
#include <type_traits>
#include <vector>

namespace {

// Translates port and load placements between the skin's topology and its meshes, in both
// directions. A kind-0 item sits at an edge end and corresponds to one end of a mesh wire; a
// kind-1 item runs along edges of patches and corresponds to sides of mesh elements. The mesh form
// is kept in parallel lists, where position m of meshObjects, indices and, for ports, polarities
// describes one attachment. Going to the mesh, edges are walked through their mesh vertices; going
// back, wires and vertex pairs are searched for on the edges. The QRNSkin methods at the end each
// build a SkinPortTransfer for a single call and change the skin's own lists in place.
std::vector<QRNMeshVert*> vertexList(const QRNEdge* edge)
{
  std::vector<QRNMeshVert*> out;
  edge->meshVertices.forEach([&](QRNMeshVert* v) { out.push_back(v); });
  return out;
}

std::vector<QRNMeshWire*> wiresOf(const QRNEdge* edge)
{
  std::vector<QRNMeshWire*> out;
  for (QRNMeshWire* w = edge->mesh ? edge->mesh->firstWire : nullptr; w; w = w->next)
    out.push_back(w);
  return out;
}

// The point is taken to surface parameters first and the normal evaluated there. The patch must
// have a surface; callers check that beforehand.
QRNReal3D surfaceNormal(QRNPatch* patch, const QRNReal3D& p)
{
  const QRNReal2D uv = patch->surface->parametricPointAt(p);
  return patch->surface->normalAt(uv.x, uv.y);
}

// Edge index k of the element running between v and w in either direction,
// with the element's third vertex beyond them.
struct Side
{
  int index;
  QRNMeshVert* third;
};

// Side k runs from vertex k to vertex k + 1, wrapping at the end. In a triangle (a, b, c), the
// pair a, b gives index 0 with third c, and the pair a, c gives index 2 with third b.
std::optional<Side> sideBetween(const QRNMeshElem* e, const QRNMeshVert* v, const QRNMeshVert* w)
{
  const int n = e->numVerts;
  for (int k = 0; k < n; ++k) {
    if (e->verts[k] != v)
      continue;
    if (e->verts[(k + 1) % n] == w)
      return Side{k, e->verts[(k - 1 + n) % n]};
    if (e->verts[(k - 1 + n) % n] == w)
      return Side{(k - 1 + n) % n, e->verts[(k + 1) % n]};
    // v is in the element but w is not next to it, as across the diagonal of a quadrilateral.
    return std::nullopt;
  }
  return std::nullopt;
}

// The segments (v, w) along the edge's mesh vertices; a closed edge also
// closes from the last back to the first.
template <typename F>
void eachSegment(const QRNEdge* edge, bool closed, F f)
{
  const std::vector<QRNMeshVert*> list = vertexList(edge);
  for (std::size_t i = 0; i < list.size(); ++i) {
    // Four vertices give three segments on an open edge and four on a closed one, the last running
    // from the fourth vertex back to the first.
    QRNMeshVert* w = i + 1 < list.size() ? list[i + 1] : (closed ? list.front() : nullptr);
    if (list[i] && w)
      f(list[i], w);
  }
}

}  // namespace

SkinPortTransfer::SkinPortTransfer(QRNSkin& s) : skin(s) {}

// One shared node or two nodes within the skin's tolerance both count as closed; an edge lacking
// an end node counts as open.
bool SkinPortTransfer::edgeIsClosed(const QRNEdge* edge) const
{
  return edge->firstNode && edge->lastNode &&
         QRNSkin::coincide(edge->firstNode->coord, edge->lastNode->coord, skin.getTolerance());
}

// Follows the selected edge end to the first wire of the edge's mesh with an end at that node, and
// records the wire and which of its ends it is. Count becomes 1, or 0 when there is no such node
// or wire; hasMeshData is set only on success.
template <typename Item>
void SkinPortTransfer::layOnWire(Item& item, int sign, bool withSign)
{
  auto* edge = dynamic_cast<QRNEdge*>(item.topologicalObject);
  const QRNNode* node = edge ? (item.endSelector > 0 ? edge->lastNode : edge->firstNode) : nullptr;
  if (!node) {
    item.count = 0;
    return;
  }
  bool taken = false;
  for (QRNMeshWire* wire : wiresOf(edge)) {
    for (int end = 0; end < 2 && !taken; ++end) {
      const QRNMeshVert* v = wire->verts[end];
      if (!v || !QRNSkin::coincide(v->coord(), node->coord, skin.getMeshTolerance()))
        continue;
      item.meshObjects.push_back(wire);
      item.indices.push_back(end);
      // Decided at compile time, so the polarity code is not instantiated for loads.
      if constexpr (std::is_same_v<Item, QRNPort>) {
        if (withSign)
          item.polarities.push_back(sign);
      }
      item.hasMeshData = true;
      taken = true;
    }
    if (taken)
      break;
  }
  item.count = taken ? 1 : 0;
}

void SkinPortTransfer::portsToMesh()
{
  for (QRNPort& port : skin.getPortList()) {
    // Ports that already have mesh data are passed over, so a second call does not append their
    // attachments again.
    if (!port.connected || port.hasMeshData)
      continue;
    if (port.kind == 0) {
      // A port without its edge (or not placed on it) has nothing to follow.
      if (!port.defined || !dynamic_cast<QRNEdge*>(port.topologicalObject))
        continue;
      layOnWire(port, port.endValue, true);
    } else if (port.kind == 1) {
      for (const QRNSurfaceDefinition& ref : port.surfaceDefinitions) {
        auto* patch = dynamic_cast<QRNPatch*>(ref.object);
        auto* edge = dynamic_cast<QRNEdge*>(ref.edge);
        if (!patch || !edge || !patch->surface || !patch->mesh || patch->mesh->getNumElements() == 0)
          continue;
        eachSegment(edge, edgeIsClosed(edge), [&](QRNMeshVert* v, QRNMeshVert* w) {
          QRNReal3D normal = surfaceNormal(patch, v->coord());
          // Flipping the normal reverses the direction computed next, and with it which side of
          // the edge the element is sought on.
          if (ref.side != 0)
            normal = normal * -1.0;
          // Lies in the surface, square to the segment. With normal (0, 0, 1) and the segment
          // along (1, 0, 0) it is (0, 1, 0), so an element whose third vertex lies at positive y
          // scores above zero.
          const QRNReal3D towards = normal.cross((w->coord() - v->coord()).versor()).versor();
          QRNMeshElem* best = nullptr;
          int bestIndex = 0;
          double bestScore = 0.0;
          for (QRNMeshElem* e : SkinMeshEdit::incidentElements(v)) {
            // Elements of neighbouring patches also meet at v; only those in this patch's mesh may
            // carry the port.
            if (e->mesh != patch->mesh)
              continue;
            const std::optional<Side> side = sideBetween(e, v, w);
            if (!side || !side->third)
              continue;
            const double score = (side->third->coord() - v->coord()).versor().dot(towards);
            // The first candidate is accepted whatever its score, and a later one must beat it by
            // more than 1e-8, so rounding noise does not decide between near equals.
            if (!best || score > bestScore + 1e-8) {
              best = e;
              bestIndex = side->index;
              bestScore = score;
            }
          }
          if (!best)
            return;
          port.meshObjects.push_back(best);
          port.indices.push_back(bestIndex);
          // Pushed once per segment, in step with meshObjects and indices, so that position m
          // stays the same attachment in all three.
          port.polarities.push_back(ref.value);
          port.hasMeshData = true;
        });
      }
      port.count = static_cast<int>(port.meshObjects.size());
    }
  }
}

void SkinPortTransfer::loadsToMesh()
{
  for (QRNLoad& load : skin.getLoadList()) {
    if (load.hasMeshData)
      continue;
    if (load.kind == 0) {
      if (!load.defined || !dynamic_cast<QRNEdge*>(load.topologicalObject))
        continue;
      layOnWire(load, 0, false);
    } else if (load.kind == 1) {
      for (const QRNSurfaceDefinition& ref : load.surfaceDefinitions) {
        auto* patch = dynamic_cast<QRNPatch*>(ref.object);
        auto* edge = dynamic_cast<QRNEdge*>(ref.edge);
        if (!patch || !edge || !patch->mesh || patch->mesh->getNumElements() == 0)
          continue;
        eachSegment(edge, edgeIsClosed(edge), [&](QRNMeshVert* v, QRNMeshVert* w) {
          for (QRNMeshElem* e : SkinMeshEdit::incidentElements(v)) {
            if (const std::optional<Side> side = sideBetween(e, v, w)) {
              load.meshObjects.push_back(e);
              load.indices.push_back(side->index);
              load.hasMeshData = true;
              // Leaves the lambda for this segment only. An inner side is shared by two elements,
              // and the load must be recorded on it once.
              return;
            }
          }
        });
      }
      load.count = static_cast<int>(load.meshObjects.size());
    }
  }
}

// Goes from the wire end to the nodes at its position, then to their edges, and accepts the edge
// whose mesh holds this very wire. Position alone would not do, since several edges can meet at
// one node.
template <typename Item>
void SkinPortTransfer::placeOnEdgeEnd(Item& item, bool withSign)
{
  for (std::size_t m = 0; m < item.meshObjects.size(); ++m) {
    auto* wire = dynamic_cast<QRNMeshWire*>(item.meshObjects[m]);
    // A missing index becomes -1 and is rejected by the range test below.
    const int end = m < item.indices.size() ? item.indices[m] : -1;
    if (!wire || end < 0 || end > 1 || !wire->verts[end])
      continue;
    const QRNReal3D at = wire->verts[end]->coord();
    bool found = false;
    skin.getNodeList().forEach([&](QRN::CompGeom::Mesher::Node* n) {
      auto* node = dynamic_cast<QRNNode*>(n);
      // forEach runs through the whole list, so `found` turns the remaining visits into no-ops.
      if (found || !node || node->suppressed || !QRNSkin::coincide(node->coord, at, skin.getTolerance()))
        return;
      node->incEdges.forEach([&](QRNEdge* edge) {
        if (found || !edge || edge->suppressed)
          return;
        for (QRNMeshWire* w : wiresOf(edge)) {
          if (w != wire)
            continue;
          item.topologicalObject = edge;
          // On a closed edge both ends coincide with the node, and the first end, 0, is chosen.
          item.endSelector =
              edge->firstNode && QRNSkin::coincide(edge->firstNode->coord, node->coord, skin.getTolerance()) ? 0 : 1;
          if constexpr (std::is_same_v<Item, QRNPort>) {
            // The reverse of layOnWire, which stored endValue as the polarity.
            if (withSign && m < item.polarities.size())
              item.endValue = item.polarities[m];
          }
          item.defined = true;
          found = true;
          return;
        }
      });
    });
  }
}

// Works all or nothing: element sides are first matched to edges, then the match is tested for
// completeness, and only after that is the item changed. The early returns therefore leave it as
// it was.
template <typename Item>
void SkinPortTransfer::placeAlongEdges(Item& item, bool withSign)
{
  struct Found
  {
    QRNEdge* edge;
    QRNPatch* patch;
    int side;
    int sign;
  };
  std::vector<Found> found;
  for (std::size_t m = 0; m < item.meshObjects.size(); ++m) {
    auto* element = dynamic_cast<QRNMeshElem*>(item.meshObjects[m]);
    const int j = m < item.indices.size() ? item.indices[m] : -1;
    if (!element || j < 0 || j >= element->numVerts)
      continue;
    const int n = element->numVerts;
    QRNMeshVert* v1 = element->verts[j];
    QRNMeshVert* v2 = element->verts[(j + 1) % n];
    // In a triangle this is the vertex opposite the side: j = 2 gives v1, v2, v3 as vertices 2, 0
    // and 1.
    QRNMeshVert* v3 = element->verts[(j + 2) % n];
    if (!v1 || !v2 || !v3)
      continue;
    const QRNReal3D d3 = (v3->coord() - v1->coord()).versor();
    bool orphan = false;
    skin.getEdgeList().forEach([&](QRNEdge* edge) {
      if (orphan || !edge)
        return;
      const std::vector<QRNMeshVert*> list = vertexList(edge);
      const bool closed = edgeIsClosed(edge);
      std::optional<QRNReal3D> along;
      for (std::size_t i = 0; i < list.size() && !along; ++i) {
        // list.size() stands for no next vertex. With four vertices, i = 3 leads to 0 on a closed
        // edge and to 4, which ends the search, on an open one.
        const std::size_t next = i + 1 < list.size() ? i + 1 : (closed && list.size() > 1 ? 0 : list.size());
        if (next == list.size())
          break;
        // The side may run against the edge, but `along` keeps the edge's own direction, the one
        // portsToMesh walks in.
        if ((list[i] == v1 && list[next] == v2) || (list[i] == v2 && list[next] == v1))
          along = (list[next]->coord() - list[i]->coord()).versor();
      }
      if (!along)
        return;
      QRNPatch* patch = element->mesh ? element->mesh->getPatchPointer(0) : nullptr;
      if (!patch || !patch->surface) {
        // Without a patch and its surface there is no normal to tell the sides apart, so the whole
        // item is given up.
        orphan = true;
        return;
      }
      int sign = 0;
      if constexpr (std::is_same_v<Item, QRNPort>) {
        // A polarity of 0 or -1 gives -1; 1 or more, or a missing entry, gives 1.
        if (withSign)
          sign = m < item.polarities.size() && item.polarities[m] < 1 ? -1 : 1;
      }
      const QRNReal3D normal = surfaceNormal(patch, v1->coord());
      // The counterpart of the direction test in portsToMesh. With normal z and the edge along x,
      // a third vertex at positive y gives side 0 and one at negative y gives side 1. Loads get 0.
      const int side = withSign && normal.cross(*along).dot(d3) <= 0.0 ? 1 : 0;
      found.push_back({edge, patch, side, sign});
    });
    if (orphan)
      return;
  }
  // A side lying on no edge adds nothing to `found`, so the counts normally differ and the item is
  // left alone.
  if (found.size() != item.meshObjects.size())
    return;
  // Every mesh vertex of a found edge must be an end of one of the sides.
  std::set<const QRNMeshVert*> ends;
  for (std::size_t m = 0; m < item.meshObjects.size(); ++m) {
    auto* element = dynamic_cast<QRNMeshElem*>(item.meshObjects[m]);
    const int j = item.indices[m];
    ends.insert(element->verts[j]);
    ends.insert(element->verts[(j + 1) % element->numVerts]);
  }
  // Partial cover is refused: if an edge has mesh vertices a, b, c, d and the sides are ab and bc,
  // d is not an end of either and the item stays unplaced.
  for (const Found& f : found)
    for (const QRNMeshVert* v : vertexList(f.edge))
      if (!ends.count(v))
        return;
  // The visited marks are shared through the skin, so leftovers are cleared before use, and the
  // marks set here are cleared again at the end.
  skin.clearEdgeMarks();
  for (const Found& f : found) {
    // Several sides along one edge make one definition, with the side and sign of the first of
    // them.
    if (f.edge->visited)
      continue;
    f.edge->visited = true;
    QRNSurfaceDefinition ref;
    ref.object = f.patch;
    ref.edge = f.edge;
    ref.side = f.side;
    ref.value = f.sign;
    item.surfaceDefinitions.push_back(ref);
    item.defined = true;
  }
  skin.clearEdgeMarks();
}

void SkinPortTransfer::portsToTopology()
{
  for (QRNPort& port : skin.getPortList()) {
    if (port.kind == 0 && !port.defined)
      placeOnEdgeEnd(port, true);
    else if (port.kind == 1)
      placeAlongEdges(port, true);
  }
}

void SkinPortTransfer::loadsToTopology()
{
  for (QRNLoad& load : skin.getLoadList()) {
    // Passing false leaves side and sign at 0, as a load has no polarity to carry over.
    if (load.kind == 0 && !load.defined)
      placeOnEdgeEnd(load, false);
    else if (load.kind == 1)
      placeAlongEdges(load, false);
  }
}

// The edges need their meshes by now. A kind-0 port that finds no wire gets count 0 but no mesh
// data, so a later call tries it again.
void QRNSkin::fromTopologyToMesh_portList()
{
  SkinPortTransfer(*this).portsToMesh();
}

void QRNSkin::fromTopologyToMesh_loadList()
{
  SkinPortTransfer(*this).loadsToMesh();
}

void QRNSkin::fromMeshToTopology_portList()
{
  SkinPortTransfer(*this).portsToTopology();
}

void QRNSkin::fromMeshToTopology_loadList()
{
  SkinPortTransfer(*this).loadsToTopology();
}
