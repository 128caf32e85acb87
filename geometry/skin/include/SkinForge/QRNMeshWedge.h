#pragma once
// A wedge of the mesh: a side shared by two differently oriented element
// planes, with its two points, the two normals and the two groups.

#include <SkinForge/QRNMeshObject.h>
#include <SkinForge/SkinForgeExport.h>
#include <SurfKit/QRNReal3D.h>

#include <cstdint>

class QRNMeshElem;

class SKINFORGE_EXPORT QRNMeshWedge : public QRNMeshObject
{
public:
  explicit QRNMeshWedge(QRNSkinParameters* parameters) : QRNMeshObject(parameters, MESH_WEDGE) {}

  QRNReal3D first;
  QRNReal3D second;
  QRNReal3D normal;
  QRNReal3D adjacentNormal;
  std::int32_t group = 0;
  std::int32_t adjacentGroup = 0;
  void* link = nullptr;
  QRNMeshElem* element = nullptr;
};
