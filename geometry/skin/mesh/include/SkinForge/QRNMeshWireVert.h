#pragma once
// One end of a mesh wire, named by the wire (not owned) and the end's index.

#include <SkinForge/QRNMeshObject.h>
#include <SkinForge/SkinForgeExport.h>

class QRNMeshWire;

class SKINFORGE_EXPORT QRNMeshWireVert : public QRNMeshObject
{
public:
  // No wire, index -1.
  explicit QRNMeshWireVert(QRNSkinParameters* parameters);
  // With the tolerance record of the wire's mesh.
  QRNMeshWireVert(QRNMeshWire* wire, int index);
  QRNMeshWireVert(const QRNMeshWireVert& other) = default;
  QRNMeshWireVert& operator=(const QRNMeshWireVert& other);

  QRNMeshWire* wire;
  int index;
};
