#pragma once
// Ear-clipping triangulation, convex hull and segment clipping in the plane.

#include <SurfKit/QRNReal2D.h>

#include <vector>

// Three points per triangle, each counter-clockwise; empty for an outline of
// near-zero area or fewer than three distinct vertices.
std::vector<QRNReal2D> triangulatePolygon2D(const std::vector<QRNReal2D>& outline);
// The hull counter-clockwise from the lowest (then rightmost) point: `hull` gets
// a new array (array delete), `sizeEstimate` the mean of the vertical and
// horizontal extents. No points: 0, a null array and an estimate of 0.
int convexHull2D(int n, const QRNReal2D* points, QRNReal2D*& hull, double& sizeEstimate);
// The part of the segment inside the triangle: 0, 1 or 2 points written to `out`.
int clipSegmentToTriangle2D(const QRNReal2D triangle[3], const QRNReal2D segment[2], QRNReal2D out[2]);
