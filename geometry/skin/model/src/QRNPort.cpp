// Ports and loads as values: their definition and the clearing of their
// data. What walks the mesh objects they sit on is in the mesh area
// (mesh/src/QRNPortMeshPaths.cpp).

#include <SkinForge/QRNPort.h>

#include <algorithm>

bool QRNPort::deleteOnClearMesh = true;
bool QRNLoad::deleteOnClearMesh = true;

namespace {

// Shared by ports and loads, and answers 0 for no match. For kind 0, 2 means that the object is
// only the first mesh object while a topological definition also exists; other matches give 1.
template <typename Item>
int definedOn(const Item& item, const QRNObject* object)
{
  // A null object would otherwise equal an unset topologicalObject or edge and be reported as a
  // match.
  if (!object)
    return 0;
  if (item.kind == 0) {
    if (item.defined && item.topologicalObject == object)
      return 1;
    // Kind 0 looks at the first mesh object alone, whereas kind 1 searches the whole list.
    if (item.hasMeshData && !item.meshObjects.empty() && item.meshObjects.front() == object)
      return item.defined ? 2 : 1;
    return 0;
  }
  if (item.kind == 1) {
    for (const QRNSurfaceDefinition& d : item.surfaceDefinitions)
      if (d.object == object || d.edge == object)
        return 1;
    return std::find(item.meshObjects.begin(), item.meshObjects.end(), object) != item.meshObjects.end() ? 1 : 0;
  }
  return 0;
}

}  // namespace

int QRNPort::isDefinedOn(const QRNObject* object) const
{
  return definedOn(*this, object);
}

// Leaves defined, topologicalObject and surfaceDefinitions in place, so isDefinedOn still answers
// for the geometry after the mesh is gone.
void QRNPort::removeMeshData()
{
  hasMeshData = false;
  count = 0;
  meshObjects.clear();
  indices.clear();
  polarities.clear();
}

// Drops the definition along with the mesh data; afterwards isDefinedOn gives 0 for any object.
void QRNPort::removeData()
{
  connected = false;
  removeMeshData();
  defined = false;
  surfaceDefinitions.clear();
  topologicalObject = nullptr;
}

int QRNLoad::isDefinedOn(const QRNObject* object) const
{
  return definedOn(*this, object);
}

// Unlike a port, a load has no polarities to empty here.
void QRNLoad::removeMeshData()
{
  hasMeshData = false;
  count = 0;
  meshObjects.clear();
  indices.clear();
}

void QRNLoad::removeData()
{
  removeMeshData();
  defined = false;
  surfaceDefinitions.clear();
  topologicalObject = nullptr;
}
