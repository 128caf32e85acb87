#pragma once
// What the skin model writer and its readers share: list snapshots, the group
// line's name escapes and the load tables of one load. A save or a load runs in
// the C locale (Basics' CLocaleScope).

#include <SkinForge/ListImpl.h>
#include <SkinForge/QRNPort.h>
#include <SkinForge/QRNSkinReader.h>

#include <Basics/CLocaleScope.h>

#include <map>
#include <string>
#include <vector>

class AttributeImpl;
class QRNEdge;
class QRNMeshElem;
class QRNMeshVert;
class QRNMeshWire;
class QRNNode;
class QRNPatch;
class QRNSkin;
class QRNSkinSolid;

namespace SkinModelText {

template <typename T>
std::vector<T> items(const ListImpl<T>& list)
{
  std::vector<T> out;
  out.reserve(list.size());
  list.forEach([&](T item) { out.push_back(item); });
  return out;
}

std::vector<QRNNode*> nodesOf(QRNSkin& skin);
std::vector<QRNSkinSolid*> solidsOf(QRNSkin& skin);

// A backslash in a group's material or name is written doubled, so the
// one between them stays the only single one.
std::string escapeGroupField(const std::string& text);
// The group line's last field: material, single backslash, name. A doubled
// backslash reads as one; files without doubled ones split as before
// (empty pieces skipped). `hasName` tells whether a name piece was there.
void splitGroupField(const std::string& field, std::string& material, std::string& name, bool& hasName);

// A new port of that name on nothing: a name of two pieces around "#"
// (runs of "#" count once) is a base name and a number, any other name
// its own base name with number 1.
QRNPort portNamed(const std::string& name);

// The one-line attribute form of a section's entries.
void sectionToAttributes(const std::map<std::string, std::string>& entries, AttributeImpl& out);

}  // namespace SkinModelText

// The working state of one skin model load.
struct QRNSkinReader::LoadState
{
  std::vector<QRNNode*> nodes;
  std::vector<QRNEdge*> edges;
  std::vector<QRNPatch*> patches;
  std::vector<QRNSkinSolid*> solids;
  std::vector<QRNMeshElem*> elements;
  std::vector<QRNMeshWire*> wires;
  std::vector<QRNMeshVert*> vertices;
  std::string folder;
  long long size = 0;
  int faults = 0;
  int deletedMeshes = 0;
  int current = 0;
  const SkinModelVersion* version = nullptr;
  // What a section that ends the load early answers.
  bool result = false;
  // Edges whose mesh vertex list could not be rebuilt, for the clean-up.
  std::vector<QRNEdge*> repair;
  // Versions 1.0 to 1.5: the header's wire and vertex counts (the mesh
  // section adds to those tables).
  int tableWires = 0;
  int tableVertices = 0;

  QRNNode** nodeTable() { return nodes.empty() ? nullptr : nodes.data(); }
  QRNEdge** edgeTable() { return edges.empty() ? nullptr : edges.data(); }
  QRNPatch** patchTable() { return patches.empty() ? nullptr : patches.data(); }
  int nodeCount() const { return static_cast<int>(nodes.size()); }
  int edgeCount() const { return static_cast<int>(edges.size()); }
  int patchCount() const { return static_cast<int>(patches.size()); }

  QRNMeshElem** elementTable() { return elements.empty() ? nullptr : elements.data(); }
  QRNMeshWire** wireTable() { return wires.empty() ? nullptr : wires.data(); }
  QRNMeshVert** vertexTable() { return vertices.empty() ? nullptr : vertices.data(); }
  int elementCount() const { return static_cast<int>(elements.size()); }
  int wireCount() const { return static_cast<int>(wires.size()); }
  int vertexCount() const { return static_cast<int>(vertices.size()); }
};
