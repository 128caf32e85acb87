#pragma once
// Moving chosen skin elements: placed copies, the meshes of the chosen
// patches and edges carried over to them, then the chosen entities taken out
// of the skin. What each answers is told at the skin's members of the same
// names.

#include <SkinForge/QRNSkin.h>

class SkinElementMoves
{
public:
  explicit SkinElementMoves(QRNSkin& skin);

  bool moveSkinElements(const std::vector<QRNSkinSolid*>& solids, const std::vector<QRNPatch*>& patches,
                        const std::vector<QRNEdge*>& edges, const std::vector<QRNNode*>& nodes, const QRNReal3D& t,
                        const QRNMatrix3D& M, const QRNReal3D& c, double s, QRNComputation& progress);
  bool moveSkinElements(const std::vector<QRNPatch*>& patches, const std::vector<QRNEdge*>& edges,
                        const std::vector<QRNNode*>& nodes, const QRNReal3D& t, const QRNMatrix3D& M,
                        const QRNReal3D& c, double s, QRNComputation& progress);

private:
  QRNSkin& skin;
};
