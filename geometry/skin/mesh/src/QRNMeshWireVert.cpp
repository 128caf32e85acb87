/*
 * Names one end of a mesh wire by the wire and an end index, and takes its parameter record from
 * that wire.
 */
#include <SkinForge/QRNMesh1D.h>
#include <SkinForge/QRNMeshWire.h>
#include <SkinForge/QRNMeshWireVert.h>

namespace {

template <typename Item>
QRNSkinParameters* recordOf(Item* item)
{
  if (!item)
    return nullptr;
  // The mesh's parameters come first, and an item in no mesh gives its own.
  return item->mesh ? item->mesh->getParameters() : item->getParameters();
}

}  // namespace

QRNMeshWireVert::QRNMeshWireVert(QRNSkinParameters* record)
    : QRNMeshObject(record, MESH_WIRE_VERT), wire(nullptr), index(-1)
{
}

QRNMeshWireVert::QRNMeshWireVert(QRNMeshWire* owner, int end)
    : QRNMeshObject(recordOf(owner), MESH_WIRE_VERT), wire(owner), index(end)
{
}

QRNMeshWireVert& QRNMeshWireVert::operator=(const QRNMeshWireVert& other)
{
  wire = other.wire;
  index = other.index;
  return *this;
}
