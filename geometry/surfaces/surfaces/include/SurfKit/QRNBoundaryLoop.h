#pragma once
// One trimming loop of a surface: an open list of parameter points (the
// closing edge is implied) split into tracts at sharp corners, the corner
// stored twice. init, contains(u, v, tol) and computeXYShadow evaluate the
// borrowed surface, which must be set first.

#include <SurfKit/QRNReal2D.h>
#include <SurfKit/SurfKitExport.h>

#include <vector>

class QRNSurface;

class SURFKIT_EXPORT QRNBoundaryLoop
{
public:
  QRNBoundaryLoop() = default;
  QRNBoundaryLoop(const std::vector<int>& sizes, const std::vector<QRNReal2D>& loopPoints, QRNSurface* owner,
                  bool isExternal);

  // Drops repeats, doubles the corners and re-derives the tracts; false when degenerate.
  bool init();
  void reverse();
  // Even-odd test, no tolerance.
  bool contains(double u, double v) const;
  // 0 outside, 1 inside (winding), 2 within tol in space of the nearest loop point.
  int contains(double u, double v, double tol) const;
  // 0 outside, 1 inside, 2 touching or cutting the loop (or holding it). 0 for an empty loop.
  int containsTriangle(const QRNReal2D triangle[3]) const;
  // A new array of 2N doubles (x, y of each surface point); returns N.
  int computeXYShadow(double*& xy) const;

  bool external = false;
  std::vector<int> tractSizes;
  std::vector<QRNReal2D> points;
  QRNSurface* surface = nullptr;
};
