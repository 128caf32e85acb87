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

  // Flags: 0 sides (d6 lower, d7 upper), 1 area (d4, d5), 2 quality (d1,
  // d2), 3 smallest angle <= d3, 4 largest angle >= d3, 5 distance from the
  // surface (d8, d9), 6 every vertex height (d10, d11). An element passes
  // every flag that is on; no flag on selects nothing.
  std::vector<QRNMeshElem*> getTrianglesSatisfyingCriteria_for3D(const int* flags, double d1, double d2, double d3,
                                                                  double d4, double d5, double d6, double d7,
                                                                  double d8, double d9, double d10, double d11,
                                                                  int g);
  // Six flags, height off; 0-based numbers of getMeshElement.
  std::vector<int> getTrianglesSatisfyingCriteria(const int* flags, double d1, double d2, double d3, double d4,
                                                  double d5, double d6, double d7, double d8, double d9, int g);
  // Wires of length in [lower, upper]; the numbered form answers the
  // numbers of getMeshWire.
  std::vector<QRNMeshWire*> getWiresSatisfyingCriterium_for3D(double lower, double upper, int g);
  std::vector<int> getWiresSatisfyingCriterium(double lower, double upper, int g);
  // Sides A-B, B-C, C-A of the first three vertices of each element, six
  // coordinates per side of length in [lower, upper].
  std::vector<double> getSidesSatisfyingCriterium(double lower, double upper, int g);
  // Through the topology grid (initUSS kind 2 first): every node (edge)
  // closer than d to another one, each once. A cancel answers the pairs so far.
  std::vector<QRNNode*> getNodesNearerThan(double d, QRNComputation& progress);
  std::vector<QRNEdge*> getEdgesNearerThan(double d, QRNComputation& progress);
  // Box extents and diagonal below s, or (edges) the curve shorter than s.
  std::vector<QRNEdge*> getEdgesSmallerThan(double s);
  std::vector<QRNPatch*> getPatchesSmallerThan(double s);
  // Free edges without wires; patches without elements.
  std::vector<QRNEdge*> getUnmeshedWires();
  std::vector<QRNPatch*> getUnmeshedPatches();

private:
  QRNSkin& skin;
};
