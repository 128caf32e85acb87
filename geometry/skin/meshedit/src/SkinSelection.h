#pragma once
// Selection by criteria and proximity: the elements, wires, sides, nodes,
// edges and patches a client must look at before a solver run.

#include <vector>

class QRNSkin;
class QRNComputation;
class QRNMeshElem;
class QRNMeshWire;
class QRNNode;
class QRNEdge;
class QRNPatch;

class SkinSelection
{
public:
  explicit SkinSelection(QRNSkin& skin);

  // Each as the skin's member of the same name (QRNSkin.h).
  std::vector<QRNMeshElem*> getTrianglesSatisfyingCriteria_for3D(const int* flags, double d1, double d2, double d3,
                                                                  double d4, double d5, double d6, double d7,
                                                                  double d8, double d9, double d10, double d11,
                                                                  int g);
  std::vector<int> getTrianglesSatisfyingCriteria(const int* flags, double d1, double d2, double d3, double d4,
                                                  double d5, double d6, double d7, double d8, double d9, int g);
  std::vector<QRNMeshWire*> getWiresSatisfyingCriterium_for3D(double lower, double upper, int g);
  std::vector<int> getWiresSatisfyingCriterium(double lower, double upper, int g);
  std::vector<double> getSidesSatisfyingCriterium(double lower, double upper, int g);
  std::vector<QRNNode*> getNodesNearerThan(double d, QRNComputation& progress);
  std::vector<QRNEdge*> getEdgesNearerThan(double d, QRNComputation& progress);
  std::vector<QRNEdge*> getEdgesSmallerThan(double s);
  std::vector<QRNPatch*> getPatchesSmallerThan(double s);
  std::vector<QRNEdge*> getUnmeshedWires();
  std::vector<QRNPatch*> getUnmeshedPatches();

private:
  QRNSkin& skin;
};
