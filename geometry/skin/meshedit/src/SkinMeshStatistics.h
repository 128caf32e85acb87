#pragma once
// The mesh figures of a group or of the whole skin, and the histogram of the
// elements' distances from their patch surfaces. Read-only.

#include <vector>

class QRNComputation;
class QRNSkin;

class SkinMeshStatistics
{
public:
  explicit SkinMeshStatistics(QRNSkin& skin);

  // The nineteen figures of the mesh of group g (0: all): element quality,
  // angles, areas and sides from the patch and group surface meshes, wire
  // lengths from the group wire meshes and the edge meshes, the distances
  // of the patch elements from their surfaces. A cancel leaves the partial
  // minima, maxima and sums undivided.
  void figures(double& minQuality, double& maxQuality, double& meanQuality, double& minAngle, double& maxAngle,
               double& minArea, double& maxArea, double& meanArea, double& minSide, double& maxSide, double& meanSide,
               double& minWireLength, double& maxWireLength, double& meanWireLength, double& minDistance,
               double& maxDistance, double& rmsDistance, int& elementCount, int& wireCount, int g,
               QRNComputation& progress);
  // Histogram of the distances of the patch-mesh elements from their surfaces.
  void distanceHistogram(int g, std::vector<float>& bounds, std::vector<float>& counts, int bins);

private:
  QRNSkin& skin;
};
