#pragma once
// A topological vertex of a skin: its position, the edges ending at it and
// the patches it is incident on (lists that own nothing), its number and
// suppression mark. Created and owned by the skin.

#include <SkinForge/ListImpl.h>
#include <SkinForge/MesherInterfaces.h>
#include <SkinForge/QRNTopologicalObject.h>
#include <SkinForge/SkinForgeExport.h>

#include <cstdint>

class QRNEdge;
class QRNPainter;
class QRNPatch;

class SKINFORGE_EXPORT QRNNode : public virtual QRN::CompGeom::Mesher::Node, public QRNTopologicalObject
{
public:
  static QRNPainter* painter;

  QRNNode(QRNSkinParameters* parameters, const QRNReal3D& point);

  const QRNReal3D& getCoord() const override { return coord; }
  // 4 while suppressed; else by the number of incident edges: 0 isolated,
  // 1 an end, 2 regular, more singular.
  int getTopologicalType() const override;
  // The degenerate box at the position.
  QRNBox getBox() const override { return QRNBox(coord, coord); }
  void draw() override;
  void basicDraw() override;

  QRNReal3D coord;
  ListImpl<QRNEdge*> incEdges;
  ListImpl<QRNPatch*> incPatches;
  std::int32_t id = 0;
  bool suppressed = false;
};
