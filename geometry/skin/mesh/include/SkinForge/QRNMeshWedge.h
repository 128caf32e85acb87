#pragma once
// A wedge of the surface mesh: a mesh side where two elements meet at a
// fold, or a free border (the same element twice, opposite normals), with
// its two points, the two normals and the two groups. The skin's lists of
// wedges and boundary edges own them.

#include <SkinForge/QRNMeshObject.h>
#include <SkinForge/SkinForgeExport.h>
#include <SurfKit/QRNMatrix3D.h>
#include <SurfKit/QRNReal3D.h>

#include <cstdint>
#include <ostream>

class QRNMeshElem;

class SKINFORGE_EXPORT QRNMeshWedge : public QRNMeshObject
{
public:
  explicit QRNMeshWedge(QRNSkinParameters* parameters) : QRNMeshObject(parameters, MESH_WEDGE) {}

  // A free border: normal + adjacent normal is zero within 1e-8.
  bool isEdge() const;
  // Points X become t + P + s M (X - P); normals n become M n.
  void transform(const QRNReal3D& P, double s, const QRNMatrix3D& M, const QRNReal3D& t);
  std::ostream& getHTMLInfo(std::ostream& out) const override;

  QRNReal3D first;
  QRNReal3D second;
  QRNReal3D normal;
  QRNReal3D adjacentNormal;
  std::int32_t group = 0;
  std::int32_t adjacentGroup = 0;
  void* link = nullptr;
  QRNMeshElem* element = nullptr;
  QRNMeshElem* adjacentElement = nullptr;
};
