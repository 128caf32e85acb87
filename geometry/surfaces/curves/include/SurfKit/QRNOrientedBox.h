#pragma once
// The principal-axis box of a set of points: centre, orthonormal axes as the
// columns of `axes` (from the eigenvectors of the points' covariance) and the
// half-extents along them, sorted e0 >= e1 >= e2 >= 0 with column k belonging
// to ek. A plain value; the overlap tests are separating-axis tests widened by
// a tolerance and allocate nothing.

#include <SurfKit/QRNMatrix3D.h>
#include <SurfKit/QRNReal3D.h>
#include <SurfKit/SurfKitExport.h>

#include <vector>

class SURFKIT_EXPORT QRNOrientedBox
{
public:
  QRNOrientedBox() = default;
  explicit QRNOrientedBox(const std::vector<QRNReal3D>& points);
  QRNOrientedBox(const QRNReal3D* points, int count);

  // Fits the box; no points give the default box.
  void set(const std::vector<QRNReal3D>& points);
  void set(const QRNReal3D* points, int count);
  // Opposite corners a and b, identity axes before sorting.
  void setAxisAligned(const QRNReal3D& a, const QRNReal3D& b);

  // Points on the boundary, or within tol outside it, count as inside.
  bool contains(const QRNReal3D& p, double tol) const;
  bool intersectsSegment(const QRNReal3D& a, const QRNReal3D& b, double tol) const;
  bool intersects(const QRNOrientedBox& other, double tol) const;
  // The eight corners: P0+E0, P0+E0+E1, P0+E0+E1+E2, P0+E0+E2, P0+E2, P0+E1+E2,
  // P0+E1, P0, with P0 the lowest corner and Ek the full edge along axis k.
  std::vector<QRNReal3D> getExtremes() const;
  void getBestFittingLine(QRNReal3D& point, QRNReal3D& direction) const;
  void getBestFittingPlane(QRNReal3D& point, QRNReal3D& normal) const;
  bool isLinear(double tol) const { return halfExtents.y < tol; }
  bool isPlanar(double tol) const { return halfExtents.z < tol; }

  QRNReal3D center;
  QRNMatrix3D axes;
  QRNReal3D halfExtents;

private:
  void exchange(int i, int j);
  void sortAxes();
};
