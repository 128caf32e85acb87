/*
 * Fills a caller's empty skin in place with fixed geometry, meshes, ports, loads and networks, and
 * offers small helpers for reading text and walking the skin's lists. The steps build on one
 * another: groups first, then patches and wires, then suppression, then mesh elements, then the
 * objects that point at those elements. Pointers taken early, such as the half edge, the
 * quadrilateral and the two wire edges, are used again much further down, so moving a block can
 * leave a later one without its target. Ports, loads and networks refer to each other by name
 * instead.
 */
#pragma once
// A skin that holds one of everything the skin model file carries: two
// coplanar patches sharing a suppressed edge (so one shared patch mesh), a
// free wire split by a suppressed node (one shared edge mesh), a solid,
// a canonical sphere on a patch, groups with a backslash and an empty
// material, ports on an edge, on patch edges and in networks, loads of
// every value kind, a black box and a transmission line, boundary edges,
// wedges, the mesh-vertex table, a named section with escapes and volumes.

#include <SkinForge/QRNEdge.h>
#include <SkinForge/QRNGroup.h>
#include <SkinForge/QRNMesh.h>
#include <SkinForge/QRNMesh1D.h>
#include <SkinForge/QRNMesh2D.h>
#include <SkinForge/QRNMeshCanonicalSphere.h>
#include <SkinForge/QRNMeshElem.h>
#include <SkinForge/QRNMeshRef.h>
#include <SkinForge/QRNMeshVert.h>
#include <SkinForge/QRNMeshVertex.h>
#include <SkinForge/QRNMeshWire.h>
#include <SkinForge/QRNNetwork.h>
#include <SkinForge/QRNNode.h>
#include <SkinForge/QRNPatch.h>
#include <SkinForge/QRNSkin.h>
#include <SkinForge/QRNSkinSolid.h>
#include <TestSupport/TempFolder.h>

#include <sstream>
#include <string>
#include <vector>

namespace RichSkin {

inline std::string slurp(const std::string& path)
{
  return TestSupport::readAll(path);
}

// A final newline adds no empty entry, so "a\n" and "a" both give one line, while a blank line in
// the middle is kept as an empty string.
inline std::vector<std::string> lines(const std::string& text)
{
  std::vector<std::string> out;
  std::string line;
  std::istringstream in(text);
  while (std::getline(in, line))
    out.push_back(line);
  return out;
}

// Supplies MESH_REF to the base constructor, so a caller passes only the skin.
class TestMeshRef : public QRNMeshRef
{
public:
  explicit TestMeshRef(QRNSkinParameters* p) : QRNMeshRef(p, MESH_REF) {}
};

// Copies the list's items into a vector, so a caller can return from the middle of a loop, or
// change the skin's list without disturbing the walk.
template <typename T>
std::vector<T> all(const ListImpl<T>& list)
{
  std::vector<T> out;
  list.forEach([&](T x) { out.push_back(x); });
  return out;
}

// Matches the end nodes in either direction within 1e-9 and returns the first hit, or null when
// there is none. Edges lacking an end node are passed over.
inline QRNEdge* edgeBetween(QRNSkin& skin, const QRNReal3D& a, const QRNReal3D& b)
{
  for (QRNEdge* e : all(skin.getEdgeList())) {
    if (!e->firstNode || !e->lastNode)
      continue;
    const QRNReal3D& p = e->firstNode->coord;
    const QRNReal3D& q = e->lastNode->coord;
    if ((QRNSkin::coincide(p, a, 1e-9) && QRNSkin::coincide(q, b, 1e-9)) ||
        (QRNSkin::coincide(p, b, 1e-9) && QRNSkin::coincide(q, a, 1e-9)))
      return e;
  }
  return nullptr;
}

// Expects a skin without content of its own, since groups 1 to 3 and fixed coordinates are assumed
// throughout.
inline void build(QRNSkin& skin)
{
  QRNGroup* hull = skin.insGroup(1);
  hull->name = "hull plate";
  // The stored text holds a single backslash: Metal\back.
  hull->material = "Metal\\back";
  QRNGroup* wires = skin.insGroup(2);
  wires->name = "wire set";
  wires->material = "";
  wires->elementType = 'P';
  wires->wireRadius = 0.002;
  QRNGroup* blank = skin.insGroup(3);
  blank->elementType = ' ';
  blank->name = "free";

  QRNPatch* a = skin.insPolygon({{0, 0, 0}, {0.5, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, 1);
  QRNPatch* b = skin.insPolygon({{1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}}, 1);
  QRNEdge* w1 = skin.insSegment({0, 0, 1}, {1, 0, 1}, 2);
  QRNEdge* w2 = skin.insSegment({1, 0, 1}, {2, 0, 1}, 2);
  skin.insertNewEntitiesWithoutComputation();
  QRNPatch* c = skin.insPolygon({{0, 0, 3}, {1, 0, 3}, {1, 1, 3}}, 1);
  skin.insComplexSolid({c}, 1);
  skin.insertNewEntitiesWithoutComputation();

  // The side x = 1 is common to both squares, a spanning x from 0 to 1 and b from 1 to 2.
  skin.suppressEdge(edgeBetween(skin, {1, 0, 0}, {1, 1, 0}));
  // Looked up while (0.5, 0, 0) is still an ordinary end node, because the search goes by end
  // coordinates; the loop below suppresses that node.
  QRNEdge* half = edgeBetween(skin, {0, 0, 0}, {0.5, 0, 0});
  for (QRN::CompGeom::Mesher::Node* n : RichSkin::all(skin.getNodeList()))
    if (auto* node = dynamic_cast<QRNNode*>(n); node && QRNSkin::coincide(node->coord, {0.5, 0, 0}, 1e-9))
      skin.suppressNode(node);

  // Triangles on the global mesh, one quadrilateral on patch b's own vertices.
  const QRNReal3D t1[3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
  // With t1 this covers the unit square of a, the two triangles meeting along the diagonal from
  // (0, 0, 0) to (1, 1, 0).
  const QRNReal3D t2[3] = {{0, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  skin.addMeshTriangle(a, t1);
  skin.addMeshTriangle(a, t2);
  QRNMesh2D* bm = b->mesh;
  std::vector<QRNMeshVert*> corners;
  for (const QRNReal3D& p : {QRNReal3D(1.25, 0.25, 0), QRNReal3D(1.75, 0.25, 0), QRNReal3D(1.75, 0.75, 0),
                             QRNReal3D(1.25, 0.75, 0)})
    corners.push_back(bm->insVert(p, false));
  QRNMeshElem* quad = bm->insElemAsGiven(corners);
  quad->setDoubleFace(true);
  // The quadrilateral's volumes 3 and 5 differ from each other and from patch a's 1 and 2, so a
  // swapped side or a value taken from the patch shows up.
  quad->frontVolume = 3;
  quad->backVolume = 5;
  a->frontVolume = 1;
  a->backVolume = 2;
  skin.addMeshWire(w1, {0, 0, 1}, {0.5, 0, 1});
  skin.addMeshWire(w1, {0.5, 0, 1}, {1, 0, 1});
  skin.addMeshWire(w2, {1, 0, 1}, {2, 0, 1});
  skin.addMeshWire(half, {0, 0, 0}, {0.5, 0, 0});
  // Both wires go in through half, though this one runs from x = 0.5 to 1, past the suppressed
  // node.
  skin.addMeshWire(half, {0.5, 0, 0}, {1, 0, 0});
  // Runs once all edge wires are in; edges without a mesh or without wires are left alone.
  for (QRNEdge* e : all(skin.getEdgeList()))
    if (e->mesh && e->mesh->numWires > 0)
      e->fillMeshVertList();
  w1->mesh->firstWire->volume = 4;
  w1->mesh->settings.wireLength(0.5);
  a->mesh->settings.paver(0.25);
  // A group's own meshes use common vertices.
  QRNMesh* global = skin.getGlobalMesh();
  // The wire of group 2 and the triangle of group 3 both use g1 and g2.
  QRNMeshVert* g1 = global->insVert(QRNReal3D(5, 5, 5), false);
  QRNMeshVert* g2 = global->insVert(QRNReal3D(6, 5, 5), false);
  QRNMeshVert* g3 = global->insVert(QRNReal3D(6, 6, 5), false);
  wires->getWireMesh()->insWire(g1, g2);
  blank->getSurfaceMesh()->insElemAsGiven({g1, g2, g3});


  auto* sphere = new QRNMeshCanonicalSphere(&skin, 0.5, QRNReal3D(0.5, 0.5, 0), 1, true, 0.25);
  skin.addMeshCanonicalObject(sphere);
  a->canonicalObj = sphere;

  // The value contains a double quote, one backslash and a real line break, none of which can be
  // written raw between quotes on one line.
  a->attributeSet().setAttribute("NOTE", "quote \" back \\ line\nend");

  // The free wire's first triangle side is a boundary edge; a wedge joins a and b.
  QRNMeshElem* first = a->mesh->firstElement;
  // Both sides name the same triangle and group, with opposite normals.
  QRNMeshWedge border(&skin);
  border.first = {0, 0, 0};
  border.second = {1, 0, 0};
  border.normal = {0, 0, 1};
  border.adjacentNormal = {0, 0, -1};
  border.group = border.adjacentGroup = 1;
  border.element = border.adjacentElement = first;
  skin.getBoundaryEdges().push_back(border);
  // Keeps the segment, first normal and first element of the border, and changes only the adjacent
  // side: group 2, the quadrilateral, and a normal at right angles to the first.
  QRNMeshWedge fold = border;
  fold.adjacentGroup = 2;
  fold.adjacentNormal = {0, 1, 0};
  fold.adjacentElement = quad;
  skin.getWedges().push_back(fold);

  auto* vertex = new QRNMeshVertex(&skin, first->verts[0], 0);
  vertex->values = {1, 2};
  skin.getMeshVertexes().push_back(vertex);
  skin.addAttribute("PARAMETERS", "NAME", "rich \\ \"model\"");

  auto* ref = new TestMeshRef(&skin);
  ref->setOrigin(QRNReal3D(1, 2, 3));
  ref->setRotationMatrix(10, 20, 30);
  // Pairs 1 with 5 and 2 with 6; group 3 has no entry.
  ref->groupMap = {{1, 5}, {2, 6}};
  ref->attributeSet().setAttribute("EQUIPMENT", "1");
  ref->attributeSet().setAttribute("EQUIPMENT_MODEL_PATH", "/nonexistent/antenna");
  skin.insMeshRef(ref);

  // The kind goes with how a port is attached: 0 sets a topological object, 1 a surface
  // definition, 2 a network name. The loads below follow the same scheme.
  QRNPort feed;
  feed.name = "feed#2";
  feed.label = "feed";
  feed.value = 2;
  feed.kind = 0;
  feed.defined = true;
  feed.topologicalObject = w1;
  feed.endSelector = 1;
  feed.endValue = -1;
  feed.connected = true;
  skin.getPortList().push_back(feed);
  QRNPort slot;
  slot.name = "slot";
  slot.label = "slot";
  slot.value = 1;
  slot.kind = 1;
  slot.defined = true;
  slot.connected = true;
  QRNEdge* bottom = half;
  slot.surfaceDefinitions = {{a, 1, bottom, 0}};
  skin.getPortList().push_back(slot);
  QRNPort inNet;
  inNet.name = "np";
  inNet.label = "np";
  inNet.value = 1;
  inNet.kind = 2;
  inNet.networkName = "box";
  skin.getPortList().push_back(inNet);

  // The counter k gives each load its own numbers and parts from the kind only at the end: kind
  // 101 has k = 7, hence values[0] = 57 and values[1] = 8e-8. Odd kinds, 101 included, set
  // endSelector.
  const int kinds[] = {0, 1, 2, 3, 4, 5, 6, 101};
  int k = 0;
  for (int kind : kinds) {
    QRNLoad load;
    load.name = "load" + std::to_string(kind);
    load.kind = 0;
    load.defined = true;
    load.topologicalObject = w2;
    load.endSelector = kind % 2 == 1;
    load.valueType = kind;
    load.values[0] = 50 + k;
    load.values[1] = 1e-8 * (k + 1);
    load.values[2] = 2.5e-12;
    load.values[3] = 0.1 * k;
    load.values[4] = -3.25;
    if (kind == 101)
      load.label = "lib_part";
    skin.getLoadList().push_back(load);
    ++k;
  }
  QRNLoad onPatch;
  onPatch.name = "patchload";
  onPatch.kind = 1;
  onPatch.defined = true;
  onPatch.surfaceDefinitions = {{b, 0, bottom, 0}};
  onPatch.valueType = 2;
  onPatch.values[3] = 75;
  onPatch.values[4] = 1e-8;
  skin.getLoadList().push_back(onPatch);
  QRNLoad netLoad;
  netLoad.name = "nl";
  netLoad.kind = 2;
  netLoad.networkName = "box";
  netLoad.valueType = 4;
  netLoad.values[0] = 1e-8;
  skin.getLoadList().push_back(netLoad);

  QRNNetwork box("box", 3, false, true);
  box.setSkin(&skin);
  box.ports[2].floating = true;
  // These names must equal those of the port and load above whose networkName is "box".
  box.ports[0].portName = "np";
  box.ports[1].loadName = "nl";
  // Two rows by three columns: the floating third port has a column but no row. Cell {1, 2} holds
  // 1, 2, 1e-8 and -0.5.
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 3; ++j)
      box.matrix[{i, j}] = {1.0 * i, 1.0 * j, 1e-8, -0.5};
  skin.getNetworkList().push_back(box);
  QRNNetwork line("tl", 2, true, false);
  line.setSkin(&skin);
  line.lineAdmittance[0] = 50;
  line.lineAdmittance[1] = 1e-9;
  line.lineFactor = 0.66;
  // Needs the mesh wire added to w2 earlier; the second port gets only a length.
  line.ports[0].wire = w2->mesh->firstWire;
  line.ports[0].node = 1;
  line.ports[0].lenght = 0.125;
  line.ports[1].lenght = 1e-8;
  skin.getNetworkList().push_back(line);
}

}  // namespace RichSkin
