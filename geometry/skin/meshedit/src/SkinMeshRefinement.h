#pragma once
// Group-wide drivers of the mesh refinement and simplification routines over
// the groups' own element meshes and each patch mesh once, each mesh in a
// progress slice of weight 1. What each answers is told at the skin's
// members of the same names.

#include <SkinForge/QRNSkin.h>

class SkinMeshRefinement
{
public:
  explicit SkinMeshRefinement(QRNSkin& skin);

  void refineMeshByDelaunayFlipping(int group);
  void refineMeshByFitSurfaceFlipping(int group);
  void refineMeshByFlippingCornerTriangles(int group);
  void refineMeshByEliminating3valentVertices(int group, bool flag);
  int refineMeshByEliminatingEdgesShorterThan(double length, int group, QRNComputation& progress, bool flag);
  void refineMeshByEliminatingDegenerateEdges(int group, bool flag);
  int refineMeshBySplittingEdgesLongerThan(double length, int group, QRNComputation& progress, bool flag);
  int refineMeshBySplittingAllEdgesLongerThan(double length, int group, QRNComputation& progress);
  int refineMeshBySplittingDistantElements(double distance, int group, QRNComputation& progress);
  int refineMeshBySplittingNonConvexNonPlanarElements(int group, bool flag);
  int addFractalNoise(double step, double limit, double amplitude, double exponent, QRNReal3D& centre, double radius,
                      int group, QRNComputation& progress);
  int simplifyMeshByQuadrics(double ratio, int group, QRNComputation& progress, int mode, double lower, double upper,
                             bool reset);
  int simplifyMeshByQuadrics(int target, int group, QRNComputation& progress, int mode, double lower, double upper,
                             bool reset);
  int splitQuadsIntoTriangles(char letter);

private:
  QRNSkin& skin;
};
