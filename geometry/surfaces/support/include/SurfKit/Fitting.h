#pragma once
// Plane fitting, sorting, interval lists, grid normals, histograms, regular
// subdivision and triangle contact in space.

#include <SurfKit/QRNReal3D.h>

#include <vector>

// Centroid and unit normal (the eigenvector of the smallest Rayleigh quotient of
// the scatter matrix). False, outputs untouched, for fewer than 3 points or
// non-finite input; false, outputs written, when the points lie on one line.
bool fitPlane(const std::vector<QRNReal3D>& points, QRNReal3D& centroid, QRNReal3D& normal);
bool fitPlane(const QRNReal3D* points, int count, QRNReal3D& centroid, QRNReal3D& normal);
void sortValues(std::vector<double>& values);
// Sorts in place; returns, for each sorted position, the value's former index.
std::vector<int> sortWithIndex(std::vector<double>& values);
// Unit normals of a grid of count x n samples (3 or 4 values each, i fastest):
// 3 values per sample. A direction with fewer than two samples gives (0, 0, 1).
void gridNormals(int count, int n, const std::vector<float>& samples, std::vector<float>& normals);
void gridNormals(int count, int n, const std::vector<double>& samples, std::vector<double>& normals);
// Bins of [min, max]: edges and counts, two entries per bin; `bins` 0 chooses
// from the number of values. NaN values are skipped; max <= min leaves both empty.
void histogram(const std::vector<float>& values, double min, double max, std::vector<float>& edges,
               std::vector<float>& counts, int bins);
// 2^l equal pieces no longer than `length`, two points per piece; empty for a
// length that is not positive.
std::vector<QRNReal3D> subdivideSegment(const QRNReal3D& p0, const QRNReal3D& p1, double length);
// 4^i triangles of the orientation of (p0, p1, p2), three points each; empty
// above 16384 triangles or for a length that is not positive.
std::vector<QRNReal3D> subdivideTriangle(const QRNReal3D& p0, const QRNReal3D& p1, const QRNReal3D& p2,
                                         double length);
// Contact of two triangles within `tolerance`, in the general or the coplanar mode.
bool trianglesIntersect(const QRNReal3D t[3], const QRNReal3D u[3], double tolerance, bool coplanar);
