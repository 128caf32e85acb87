#pragma once
// Placed copies of a chosen set of skin solids, patches, edges and nodes,
// sewn in. What each answers is told at the skin's members of the same
// names.

#include <SkinForge/QRNSkin.h>

class SkinElementCopies
{
public:
  explicit SkinElementCopies(QRNSkin& skin);

  bool copySkinElements(const std::vector<QRNSkinSolid*>& solids, const std::vector<QRNPatch*>& patches,
                        const std::vector<QRNEdge*>& edges, const std::vector<QRNNode*>& nodes, const QRNReal3D& t,
                        const QRNMatrix3D& M, const QRNReal3D& c, double s, QRNComputation& progress);
  bool copySkinElements(const std::vector<QRNPatch*>& patches, const std::vector<QRNEdge*>& edges,
                        const std::vector<QRNNode*>& nodes, const QRNReal3D& t, const QRNMatrix3D& M,
                        const QRNReal3D& c, double s, QRNComputation& progress);

private:
  QRNSkin& skin;
};
