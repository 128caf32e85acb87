#pragma once
// Helpers of the surface class: the surface class names them as its nested
// `details` (using details = QRNSurfaceDetails), so callers write
// QRNSurface::details::pointBelongs.

#include <SurfKit/QRNReal2D.h>
#include <SurfKit/QRNReal3D.h>

#include <vector>

struct QRNSurfaceDetails
{
  // 2 along u or w, 1 inside the sector from u to w, 0 outside.
  static int pointBelongs(const QRNReal2D& d, const QRNReal2D& u, const QRNReal2D& w);
  // The overlaps (longer than 1e-8) of every interval of `a` with every
  // interval of `b`; empty when either list has odd length.
  static std::vector<double> planeIntersectionPoints(const std::vector<double>& a, const std::vector<double>& b);
  // Chains the n pieces: `points` gets the points of all chains one after the
  // other, `counts` the points of each (both new arrays, array delete). Returns
  // the chain count.
  static int genericIntersectionSamples(int n, const QRNReal3D* segments, QRNReal3D*& points, int*& counts,
                                        double tolerance);
};
