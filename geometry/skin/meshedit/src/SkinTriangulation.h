#pragma once
// Filling one patch mesh, patch by patch: paver, adaptive mesher or
// isoparametric placement, with the paver's fallback to the adaptive mesher.

class QRNSkin;
class QRNComputation;
class QRNMesh2D;
class QRNPatch;

class SkinTriangulation
{
public:
  explicit SkinTriangulation(QRNSkin& skin);

  // As QRNSkin's members of the same names; the skin's loadMeshFrontOf
  // (virtual) forwards to the one here.
  int triangulate(QRNMesh2D* mesh, QRNComputation& computation);
  bool loadMeshFrontOf(QRNPatch* patch);

private:
  QRNPatch* parentChainRoot(QRNPatch* patch);
  void refreshPatchLink(QRNPatch* patch);
  void addNodeConstraints(QRNMesh2D* mesh, QRNPatch* patch);
  void addCellNodeConstraints(QRNMesh2D* mesh, QRNPatch* patch);

  QRNSkin& skin;
};
