#pragma once
// One volume of the mesh: its material, the faces that bound it (its outer
// boundary and those of what is nested in it) and the bulk around it; the
// unbounded volume has none and is everything outside its faces.

#include <SurfKit/PainterHook.h>
#include <SkinForge/QRNMaterialInfo.h>
#include <SkinForge/QRNMeshFaces.h>
#include <SkinForge/QRNMeshObject.h>
#include <SkinForge/SkinForgeExport.h>
#include <SkinForge/VolumeInterfaces.h>

#include <cstdint>
#include <ostream>

class QRNPainter;

class SKINFORGE_EXPORT QRNMeshBulk : public QRN::CompGeom::Mesher::Volume, public QRNMeshObject
{
public:
  static PainterHook painter;

  explicit QRNMeshBulk(QRNSkinParameters* parameters);
  QRNMeshBulk(const QRNMeshBulk& other);
  QRNMeshBulk& operator=(const QRNMeshBulk& other);

  int containsPoint(const QRNReal3D& point) const override;
  int containsFaces(const QRNFaceList& list) const;
  int containsWire(const QRNMeshWire* wire) const;
  void getBoundingBox(QRNReal3D& min, QRNReal3D& max) const override;
  QRNReal3D getCenter() const override { return faces.getCenter(); }
  std::ostream& getHTMLInfo(std::ostream& out) const override;
  void draw() override;
  void basicDraw() override;

  QRNMaterialInfo material;
  QRNFaceList faces;
  QRNMeshBulk* container = nullptr;
  std::int32_t id = 0;

private:
  // 1 - r for the unbounded volume; -1 stays.
  int outsideRule(int r) const { return container || r == -1 ? r : 1 - r; }
};
