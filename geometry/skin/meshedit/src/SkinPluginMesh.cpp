// The plug-in mesh record: the whole mesh, its groups, macro groups and wire
// ports as flat arrays, and back.

#include <SkinForge/QRNPluginMesh.h>
#include "SkinPluginMesh.h"

#include <SkinForge/QRNSkin.h>

#include <SkinForge/QRNGroup.h>
#include <SkinForge/QRNMesh.h>
#include <SkinForge/QRNMesh1D.h>
#include <SkinForge/QRNMesh2D.h>
#include <SkinForge/QRNMeshElem.h>
#include <SkinForge/QRNMeshVert.h>
#include <SkinForge/QRNMeshWire.h>
#include <SurfKit/AttributeImpl.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <unordered_map>

namespace {

constexpr std::size_t kTextSize = 1024;

// Cut to 1023 characters and zero-terminated; the length stored.
std::int32_t putText(char (&field)[kTextSize], const std::string& text)
{
  const std::size_t n = std::min(text.size(), kTextSize - 1);
  std::memcpy(field, text.data(), n);
  field[n] = '\0';
  return static_cast<std::int32_t>(n);
}

// At most 1024 characters, whether or not the field holds a zero.
std::string getText(const char (&field)[kTextSize])
{
  const void* zero = std::memchr(field, '\0', kTextSize);
  const std::size_t n = zero ? static_cast<const char*>(zero) - field : kTextSize;
  return std::string(field, n);
}

template <typename T>
T* newArray(std::size_t n)
{
  return n ? new T[n]() : nullptr;
}

int groupOf(const QRNMesh* mesh)
{
  return mesh ? mesh->getGroup() : 0;
}

std::int32_t count(std::int32_t n)
{
  return n < 0 ? 0 : n;
}

// Every index below `limit`; true for no entries.
bool indicesBelow(const std::int32_t* values, std::size_t n, std::int32_t limit)
{
  for (std::size_t i = 0; i < n; ++i)
    if (values[i] < 0 || values[i] >= limit)
      return false;
  return true;
}

// The record holds together: arrays for every count, vertex, wire and
// group indices inside their arrays.
bool recordHolds(const QRNPluginMesh& r)
{
  const std::int32_t nV = count(r.nVertices), nW = count(r.nWires), nT = count(r.nTriangles),
                     nQ = count(r.nQuads), nG = count(r.nGroups), nM = count(r.nMacroGroups),
                     nP = count(r.nPorts);
  if ((nV && !r.vertices) || (nW && (!r.wires || !r.wireGroups)) || (nT && (!r.triangles || !r.triangleGroups)) ||
      (nQ && (!r.quads || !r.quadGroups)) || (nG && !r.groups) || (nM && !r.macroGroups) || (nP && !r.ports))
    return false;
  if (!indicesBelow(r.wires, 2 * static_cast<std::size_t>(nW), nV) ||
      !indicesBelow(r.triangles, 3 * static_cast<std::size_t>(nT), nV) ||
      !indicesBelow(r.quads, 4 * static_cast<std::size_t>(nQ), nV))
    return false;
  for (std::int32_t m = 0; m < nM; ++m) {
    const QRNPluginMeshMacroGroup& macro = r.macroGroups[m];
    const std::int32_t n = count(macro.nGroupIndices);
    if (n && !macro.groupIndices)
      return false;
    if (!indicesBelow(macro.groupIndices, static_cast<std::size_t>(n), nG))
      return false;
  }
  // A port may name no wire (-1), never one that is not there.
  for (std::int32_t p = 0; p < nP; ++p)
    if (r.ports[p].wire < -1 || r.ports[p].wire >= nW)
      return false;
  return true;
}

}  // namespace

void freePluginMesh(QRNPluginMesh* record)
{
  if (!record)
    return;
  delete[] record->vertices;
  delete[] record->wires;
  delete[] record->triangles;
  delete[] record->quads;
  delete[] record->wireGroups;
  delete[] record->triangleGroups;
  delete[] record->quadGroups;
  delete[] record->groups;
  if (record->macroGroups)
    for (std::int32_t m = 0; m < record->nMacroGroups; ++m)
      delete[] record->macroGroups[m].groupIndices;
  delete[] record->macroGroups;
  delete[] record->ports;
  *record = QRNPluginMesh();
}

SkinPluginMesh::SkinPluginMesh(QRNSkin& s) : skin(s) {}

bool SkinPluginMesh::savePluginMesh(QRNPluginMesh* record)
{
  if (!record)
    return true;
  const std::vector<QRNMeshElem*> elements = skin.getMeshElements(0);
  const std::vector<QRNMeshWire*> wires = skin.getMeshWires(0);

  // Vertices numbered as the triangles, then the quadrilaterals, then the
  // wires first use them: the order a loaded record keeps.
  std::unordered_map<const QRNMeshVert*, std::int32_t> numbers;
  std::vector<const QRNMeshVert*> vertices;
  auto number = [&](const QRNMeshVert* v) {
    auto inserted = numbers.emplace(v, static_cast<std::int32_t>(vertices.size()));
    if (inserted.second)
      vertices.push_back(v);
    return inserted.first->second;
  };
  std::size_t nT = 0, nQ = 0;
  for (const QRNMeshElem* e : elements)
    (e->numVerts == 3 ? nT : nQ) += 1;
  std::int32_t* triangles = newArray<std::int32_t>(3 * nT);
  std::int32_t* triangleGroups = newArray<std::int32_t>(nT);
  std::int32_t* quads = newArray<std::int32_t>(4 * nQ);
  std::int32_t* quadGroups = newArray<std::int32_t>(nQ);
  std::size_t t = 0, q = 0;
  for (const QRNMeshElem* e : elements)
    if (e->numVerts == 3) {
      for (int i = 0; i < 3; ++i)
        triangles[3 * t + i] = number(e->verts[i]);
      triangleGroups[t++] = groupOf(e->mesh);
    }
  for (const QRNMeshElem* e : elements)
    if (e->numVerts != 3) {
      for (int i = 0; i < 4; ++i)
        quads[4 * q + i] = number(e->verts[i]);
      quadGroups[q++] = groupOf(e->mesh);
    }
  std::int32_t* wireEnds = newArray<std::int32_t>(2 * wires.size());
  std::int32_t* wireGroups = newArray<std::int32_t>(wires.size());
  std::unordered_map<const QRNObject*, std::int32_t> wireNumbers;
  for (std::size_t i = 0; i < wires.size(); ++i) {
    wireEnds[2 * i] = number(wires[i]->verts[0]);
    wireEnds[2 * i + 1] = number(wires[i]->verts[1]);
    wireGroups[i] = groupOf(wires[i]->mesh);
    wireNumbers.emplace(wires[i], static_cast<std::int32_t>(i));
  }
  float* positions = newArray<float>(3 * vertices.size());
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    const QRNReal3D p = vertices[i] ? vertices[i]->coord() : QRNReal3D();
    positions[3 * i] = static_cast<float>(p.x);
    positions[3 * i + 1] = static_cast<float>(p.y);
    positions[3 * i + 2] = static_cast<float>(p.z);
  }
  record->nVertices = static_cast<std::int32_t>(vertices.size());
  record->nWires = static_cast<std::int32_t>(wires.size());
  record->nTriangles = static_cast<std::int32_t>(nT);
  record->nQuads = static_cast<std::int32_t>(nQ);
  record->vertices = positions;
  record->wires = wireEnds;
  record->triangles = triangles;
  record->quads = quads;
  record->wireGroups = wireGroups;
  record->triangleGroups = triangleGroups;
  record->quadGroups = quadGroups;

  if (!skin.getGroupList().isEmpty()) {
    record->nGroups = static_cast<std::int32_t>(skin.getGroupList().size());
    record->groups = newArray<QRNPluginMeshGroup>(skin.getGroupList().size());
    std::map<std::string, std::vector<std::int32_t>> macros;
    std::int32_t k = 0;
    skin.getGroupList().forEach([&](QRNGroup* g) {
      QRNPluginMeshGroup& out = record->groups[k];
      if (g) {
        out.id = g->id;
        out.nameLength = putText(out.name, g->name);
        out.materialLength = putText(out.material, g->material);
        if (g->attributeSet().hasAttribute("MacroGroup")) {
          auto entry = g->attributeSet().find("MacroGroup");
          macros[AttributeImpl::getString(entry->second)].push_back(k);
        }
      }
      ++k;
    });
    if (!macros.empty()) {
      record->nMacroGroups = static_cast<std::int32_t>(macros.size());
      record->macroGroups = newArray<QRNPluginMeshMacroGroup>(macros.size());
      std::int32_t m = 0;
      for (const auto& macro : macros) {
        QRNPluginMeshMacroGroup& out = record->macroGroups[m++];
        putText(out.name, macro.first);
        out.nGroupIndices = static_cast<std::int32_t>(macro.second.size());
        out.groupIndices = newArray<std::int32_t>(macro.second.size());
        std::copy(macro.second.begin(), macro.second.end(), out.groupIndices);
      }
    }
  }

  record->ports = newArray<QRNPluginMeshPort>(skin.getPortList().size());
  std::int32_t written = 0;
  for (const QRNPort& port : skin.getPortList()) {
    if (!port.hasMeshData)
      continue;
    if (port.kind != 0) {
      QRNSkin::Message("Error: Port of unsupported type defined!", QRNSkin::Notice);
      continue;
    }
    QRNPluginMeshPort& out = record->ports[written++];
    putText(out.name, port.name);
    out.type = 2;
    auto wire = port.meshObjects.empty() ? wireNumbers.end() : wireNumbers.find(port.meshObjects.front());
    out.wire = wire == wireNumbers.end() ? -1 : wire->second;
    out.position = port.indices.empty() ? 0 : port.indices.front();
  }
  record->nPorts = written;
  return true;
}

bool SkinPluginMesh::loadPluginMesh(QRNPluginMesh* record)
{
  if (!record || !recordHolds(*record))
    return false;
  const QRNPluginMesh& r = *record;
  const std::int32_t nV = count(r.nVertices), nW = count(r.nWires), nT = count(r.nTriangles),
                     nQ = count(r.nQuads), nG = count(r.nGroups), nM = count(r.nMacroGroups),
                     nP = count(r.nPorts);
  for (std::int32_t k = 0; k < nG; ++k) {
    const QRNPluginMeshGroup& g = r.groups[k];
    skin.insGroup(g.id);
    skin.setGroupName(g.id, getText(g.name).c_str());
    skin.setGroupMaterial(g.id, getText(g.material).c_str(), "");
  }
  for (std::int32_t m = 0; m < nM; ++m) {
    const QRNPluginMeshMacroGroup& macro = r.macroGroups[m];
    const std::string name = getText(macro.name);
    for (std::int32_t i = 0; i < count(macro.nGroupIndices); ++i)
      if (QRNGroup* g = skin.getGroup(r.groups[macro.groupIndices[i]].id))
        g->attributeSet().setAttribute("MacroGroup", name.c_str());
  }
  std::vector<QRNMeshVert*> vertices(static_cast<std::size_t>(nV));
  for (std::int32_t i = 0; i < nV; ++i)
    vertices[i] = skin.getGlobalMesh()->insVert(
        QRNReal3D(r.vertices[3 * i], r.vertices[3 * i + 1], r.vertices[3 * i + 2]), false, false);
  // Each mesh's wires in record order, so that saving again numbers them alike.
  std::vector<QRNMeshWire*> wires(static_cast<std::size_t>(nW), nullptr);
  std::map<QRNMesh1D*, QRNMeshWire*> lastOf;
  for (std::int32_t i = 0; i < nW; ++i)
    if (QRNGroup* g = skin.getGroup(r.wireGroups[i])) {
      QRNMesh1D* mesh = g->getWireMesh();
      QRNMeshWire*& last = lastOf[mesh];
      wires[i] = mesh->insWireAfter(vertices[r.wires[2 * i]], vertices[r.wires[2 * i + 1]], last);
      if (wires[i])
        last = wires[i];
    }
  // Elements go to the head of their mesh: backwards, each mesh lists its
  // quadrilaterals, then its triangles, in record order.
  for (std::int32_t i = nT - 1; i >= 0; --i)
    if (QRNGroup* g = skin.getGroup(r.triangleGroups[i])) {
      const std::int32_t* v = r.triangles + 3 * i;
      g->getSurfaceMesh()->insTri(vertices[v[0]], vertices[v[1]], vertices[v[2]], false, false);
    }
  for (std::int32_t i = nQ - 1; i >= 0; --i)
    if (QRNGroup* g = skin.getGroup(r.quadGroups[i])) {
      const std::int32_t* v = r.quads + 4 * i;
      g->getSurfaceMesh()->insQuad(vertices[v[0]], vertices[v[1]], vertices[v[2]], vertices[v[3]], false, false);
    }
  for (std::int32_t p = 0; p < nP; ++p) {
    const QRNPluginMeshPort& in = r.ports[p];
    if (in.type != 2)
      continue;
    QRNPort port;
    port.name = getText(in.name);
    port.kind = 0;
    port.hasMeshData = true;
    port.connected = true;
    if (in.wire >= 0 && wires[in.wire])
      port.meshObjects.push_back(wires[in.wire]);
    port.indices.push_back(in.position);
    port.polarities.push_back(1);
    skin.insPort(port, true);
  }
  return true;
}

bool QRNSkin::savePluginMesh(QRNPluginMesh* record)
{
  return SkinPluginMesh(*this).savePluginMesh(record);
}

bool QRNSkin::loadPluginMesh(QRNPluginMesh* record)
{
  return SkinPluginMesh(*this).loadPluginMesh(record);
}
