#pragma once
// Coincident mesh vertices of the whole skin or of chosen elements: the
// vertex-list search and merge of the skin, with results as flat midpoint
// lists and the gathering of the element form under the caller's progress.

#include <vector>

class QRNSkin;
class QRNComputation;
struct QRNReal3D;

class SkinCoincidentVertices
{
public:
  explicit SkinCoincidentVertices(QRNSkin& skin);

  // As QRNSkin's members of the same names.
  std::vector<double> getMeshVerticesToBeCollapsed(double tol, QRNComputation& progress);
  void getMeshVerticesToBeCollapsed(double tol, std::vector<QRNReal3D>& points, QRNComputation& progress);
  std::vector<double> getMeshVerticesToBeCollapsed(const std::vector<int>& elements, double tol,
                                                   QRNComputation& progress);
  int collapseMeshVertices(double tol, QRNComputation& progress, bool flag);
  int collapseMeshVertices(const std::vector<int>& elements, double tol, QRNComputation& progress, bool flag);

private:
  QRNSkin& skin;
};
