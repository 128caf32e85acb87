#pragma once
// A topological edge of a skin: its first and last node (the same for a
// closed edge), the patches it bounds, its group number (-1 on a patch
// boundary, else a free edge), its own edge mesh (owned) and number.

#include <SkinForge/ListImpl.h>
#include <SkinForge/MesherInterfaces.h>
#include <SkinForge/QRNTopologicalObject.h>
#include <SkinForge/SkinForgeExport.h>

#include <cstdint>

class QRNMesh1D;
class QRNNode;
class QRNPainter;
class QRNPatch;

class SKINFORGE_EXPORT QRNEdge : public virtual QRN::CompGeom::Mesher::Edge, public QRNTopologicalObject
{
public:
  static QRNPainter* painter;

  QRNEdge(QRNSkinParameters* parameters, QRNNode* first, QRNNode* last);
  QRNEdge(const QRNEdge&) = delete;
  QRNEdge& operator=(const QRNEdge&) = delete;
  ~QRNEdge() override;

  // The skin's group of this number (null without a skin or group).
  QRN::CompGeom::Mesher::Group* getGroup() override;
  int getGroupId() const override { return group; }
  // 4 while suppressed; else by the number of patches: 0 free, 1 boundary, 2 regular, more singular.
  int getTopologicalType() const override;
  QRN::CompGeom::Mesher::Node* getFirstNode() override;
  QRN::CompGeom::Mesher::Node* getLastNode() override;
  QRN::CompGeom::Mesher::Mesh1D* getMesh() override;
  // The box of the two nodes while the edge has no curve.
  QRNBox getBox() const override;
  void draw() override;
  void basicDraw() override;

  QRNNode* firstNode;
  QRNNode* lastNode;
  ListImpl<QRNPatch*> incPatches;
  std::int32_t group = 0;
  bool suppressed = false;
  QRNMesh1D* mesh;
  std::int32_t id = 0;
  bool visited = false;
};
