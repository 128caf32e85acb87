#include <SkinForge/QRNMesh1D.h>
#include <SkinForge/QRNMeshVert.h>
#include <SkinForge/QRNMeshWire.h>

QRNMeshWire::QRNMeshWire(QRNSkinParameters* record) : QRNMeshObject(record, MESH_WIRE) {}

QRNMeshWire::~QRNMeshWire() = default;

QRN::CompGeom::Mesher::MeshVert* QRNMeshWire::getVert(int index)
{
  return index == 0 || index == 1 ? verts[index] : nullptr;
}

QRN::CompGeom::Mesher::Mesh* QRNMeshWire::getMesh()
{
  return mesh;
}

QRN::CompGeom::Mesher::Mesh1D* QRNMeshWire::getMesh1D()
{
  return mesh;
}

double QRNMeshWire::getLength() const
{
  if (!verts[0] || !verts[1])
    return 0.0;
  QRNReal3D d = verts[1]->position;
  d -= verts[0]->position;
  return d.norm();
}
