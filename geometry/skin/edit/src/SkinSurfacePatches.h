#pragma once
// Patches as separate pieces whose shared boundaries the next sewing merges:
// over a given edge chain, fitted to a closed loop of edges, and the NURBS
// insertion forms with their trimming. What each answers is told at the
// skin's members of the same names.

#include <SkinForge/QRNSkin.h>

#include <list>
#include <vector>

class SkinSurfacePatches
{
public:
  explicit SkinSurfacePatches(QRNSkin& skin);

  QRNPatch* overEdges(QRNSurface* surface, const std::vector<QRNEdge*>& edges, const std::vector<bool>& forward,
                      int group);
  int fittingLoop(std::vector<QRNEdge*>& edges, int group, QRNPatch** out);

  QRNPatch* nurbs(const QRNNUBSSurface& surface, int group);
  QRNPatch* nurbs(const std::vector<double>& uKnots, const std::vector<double>& vKnots,
                  const QRNTensor<QRNReal3D, 2>& net, int group);
  QRNPatch* nurbs(const std::vector<double>& uKnots, const std::vector<double>& vKnots, const QRNMatrix& weights,
                  const QRNTensor<QRNReal3D, 2>& net, int group);
  QRNPatch* nurbs(const std::vector<double>& uKnots, const std::vector<double>& vKnots,
                  const QRNTensor<QRNReal3D, 2>& net, const std::vector<QRNReal2D>& loop, bool outer, int group);
  QRNPatch* nurbs(const std::vector<double>& uKnots, const std::vector<double>& vKnots, const QRNMatrix& weights,
                  const QRNTensor<QRNReal3D, 2>& net, const std::vector<QRNReal2D>& loop, bool outer, int group);
  QRNPatch* nurbs(const std::vector<double>& uKnots, const std::vector<double>& vKnots,
                  const QRNTensor<QRNReal3D, 2>& net, int loopCount, bool outerFirst, const int* sizes,
                  const double* pairs, int group);
  QRNPatch* nurbs(const std::vector<double>& uKnots, const std::vector<double>& vKnots, const QRNMatrix& weights,
                  const QRNTensor<QRNReal3D, 2>& net, int loopCount, bool outerFirst, const int* sizes,
                  const double* pairs, int group);
  QRNPatch* nurbs(const std::vector<double>& uKnots, const std::vector<double>& vKnots,
                  const QRNTensor<QRNReal3D, 2>& net, const std::list<QRNBoundaryLoop>& loops, int group);
  QRNPatch* nurbs(const std::vector<double>& uKnots, const std::vector<double>& vKnots, const QRNMatrix& weights,
                  const QRNTensor<QRNReal3D, 2>& net, const std::list<QRNBoundaryLoop>& loops, int group);

private:
  // The trimming steps of the NURBS forms; the surface is the caller's.
  QRNPatch* trimmed(QRNNUBSSurface& surface, const std::vector<QRNReal2D>& loop, bool outer, int group);
  QRNPatch* trimmed(QRNNUBSSurface& surface, int loopCount, bool outerFirst, const int* sizes, const double* pairs,
                    int group);
  QRNPatch* trimmed(QRNNUBSSurface& surface, const std::list<QRNBoundaryLoop>& loops, int group);

  QRNSkin& skin;
};
