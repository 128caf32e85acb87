#pragma once
// An antenna port and a lumped load of the model, as plain values: where
// they are defined (kind 0 a wire end of a node or edge, kind 1 a chain of
// element sides of surface objects, kind 2 a network port, -1 undefined),
// on which topological object, and the mesh objects they sit on. The
// pointers are not owned.

#include <SkinForge/SkinForgeExport.h>

#include <cstdint>
#include <string>
#include <vector>

class QRNObject;

// A surface object a kind-1 item is defined on.
// For ports and loads along an edge: the patch (object), the edge it runs
// along, the side flag (other than 0: the patch normal reversed) and the sign.
struct SKINFORGE_EXPORT QRNSurfaceDefinition
{
  QRNObject* object = nullptr;
  std::int32_t value = 0;
  QRNObject* edge = nullptr;
  std::int32_t side = 0;
};

class SKINFORGE_EXPORT QRNPort
{
public:
  // Whether the skin's erasure of ports deletes them with a cleared mesh (true at start).
  static bool deleteOnClearMesh;

  bool isConnected() const { return connected; }
  void setConnected(bool value) { connected = value; }
  // Kind 0: 1 on its topological object (when defined), on its first mesh
  // object 2 when also defined, else 1. Kind 1: 1 on a surface definition or
  // a mesh object. 0 otherwise.
  int isDefinedOn(const QRNObject* object) const;
  void removeMeshData();
  // Not connected, no mesh data, no definition.
  void removeData();
  // Kind 1: the element sides form one open or closed chain. Other kinds: true.
  bool checkPath() const;

  std::string name;
  std::string label;
  std::int32_t value = 0;
  std::int32_t kind = -1;
  bool defined = false;
  bool hasMeshData = false;
  std::int32_t count = 0;
  // Wires (kind 0) or elements (kind 1), with the wire end or element side
  // and the polarity (+1 or -1) of each.
  std::vector<QRNObject*> meshObjects;
  std::vector<int> indices;
  std::vector<int> polarities;
  QRNObject* topologicalObject = nullptr;
  // 1: the last node of the edge, else the first; -1 none.
  std::int32_t endSelector = -1;
  std::int32_t endValue = 0;
  std::vector<QRNSurfaceDefinition> surfaceDefinitions;
  std::vector<int> extra;
  std::string networkName;
  bool connected = false;
};

class SKINFORGE_EXPORT QRNLoad
{
public:
  static bool deleteOnClearMesh;

  bool isConnected() const { return connected; }
  void setConnected(bool value) { connected = value; }
  int isDefinedOn(const QRNObject* object) const;
  // Kind 0 with mesh data: onto the next wire at the same vertex. False
  // when there is none.
  bool moveToAdjMeshObject();
  void removeMeshData();
  // No mesh data, no definition; the connected flag stays.
  void removeData();
  bool checkPath() const;

  std::string name;
  std::string label;
  std::int32_t kind = -1;
  bool defined = false;
  QRNObject* topologicalObject = nullptr;
  // Set: the last node of the edge; clear: the first.
  bool endSelector = false;
  std::vector<QRNSurfaceDefinition> surfaceDefinitions;
  bool hasMeshData = false;
  std::int32_t count = 0;
  std::vector<QRNObject*> meshObjects;
  std::vector<int> indices;
  std::int32_t valueType = -1;
  std::int32_t value = 0;
  double values[5] = {0, 0, 0, 0, 0};
  std::vector<int> extra;
  std::string networkName;
  bool connected = false;
};
