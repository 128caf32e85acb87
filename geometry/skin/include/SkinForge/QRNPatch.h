#pragma once
// A topological face of a skin: its group number and its patch mesh, which
// may be shared by several patches and goes with the last of them.

#include <SkinForge/MesherInterfaces.h>
#include <SkinForge/QRNTopologicalObject.h>
#include <SkinForge/SkinForgeExport.h>

#include <cstdint>

class QRNMesh2D;
class QRNPainter;

class SKINFORGE_EXPORT QRNPatch : public virtual QRN::CompGeom::Mesher::Patch, public QRNTopologicalObject
{
public:
  static QRNPainter* painter;

  explicit QRNPatch(QRNSkinParameters* parameters);
  QRNPatch(const QRNPatch&) = delete;
  QRNPatch& operator=(const QRNPatch&) = delete;
  // Leaves its mesh's patch list; the last patch deletes the mesh.
  ~QRNPatch() override;

  int getGroup() const { return group; }
  // Another number drops the mesh's frequency-selective data.
  void setGroup(int number);
  int getGroupId() const override { return group; }
  QRN::CompGeom::Mesher::Group* getGroupPointer() override;
  QRN::CompGeom::Mesher::Mesh2D* getMesh() override;
  // Empty while the patch has no surface.
  QRNBox getBox() const override { return QRNBox(); }
  void draw() override;
  void basicDraw() override;

  std::int32_t group = 0;
  QRNMesh2D* mesh;
  bool visited = false;
};
