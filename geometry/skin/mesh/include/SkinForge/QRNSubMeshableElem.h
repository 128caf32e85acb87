#pragma once
// A snapshot of one element or wire taken before the sub-meshing replaces
// it: its flagged sides and, for each vertex, the owning mesh and position.

#include <SkinForge/SkinForgeExport.h>
#include <SurfKit/QRNReal3D.h>

#include <vector>

class QRNMesh;
class QRNMeshElem;
class QRNMeshWire;

class SKINFORGE_EXPORT QRNSubMeshableElem
{
public:
  // New snapshots, owned by the caller.
  static QRNSubMeshableElem* setElem(QRNMeshElem* element, QRNMesh* vertexMesh);
  static QRNSubMeshableElem* setWire(QRNMeshWire* wire, QRNMesh* vertexMesh);

  // Re-meshes the item by the pattern of its flagged sides; false when no
  // side is flagged or the item could not be re-meshed.
  bool subMesh();
  // The patterns over the flagged sides in increasing order.
  bool subMeshTri(const std::vector<int>& sides);
  bool subMeshQuad(const std::vector<int>& sides);

  QRNMeshElem* elem = nullptr;
  QRNMeshWire* wire = nullptr;
  int numVerts = 0;
  QRNMesh* mesh = nullptr;
  QRNMesh* vertexMesh = nullptr;
  bool flags[4] = {false, false, false, false};
  QRNMesh* owners[4] = {nullptr, nullptr, nullptr, nullptr};
  QRNReal3D positions[4];
};
