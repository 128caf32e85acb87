#pragma once
// The point value handle: a shared pointer (atomic counts) to an immutable point
// implementation of one metric. Copies share the implementation; the last handle
// deletes it. The default handle refers to the process-wide invalid point, whose
// every operation throws InvalidGeometry "Invalid geometric object" (the metric
// queries answer false). Operations taking another handle convert it to this
// point's metric first: a handle of the other metric, or an invalid one, throws
// IncompatibleGeometry "Incompatible geometry". Results are new handles of this
// point's metric. Handles may be copied, read and released on several threads.

#include <ShapeKernel/ShapeKernelExport.h>

#include <ShapeKernel/Forward.h>
#include <ShapeKernel/QRNReal2D.h>

#include <memory>

namespace QRN {
namespace ShapeKernel {

class SHAPEKERNEL_EXPORT Point2D
{
public:
  Point2D();
  Point2D(const PointEuclidean2D& p);
  Point2D(const PointEllipsoidic2D& p);
  explicit Point2D(std::shared_ptr<const Interface_Point2D> implementation);
  Point2D(const Point2D& other);
  Point2D& operator=(const Point2D& other);
  ~Point2D();

  bool isEuclidean() const;
  bool isEllipsoidic() const;
  bool isValid() const;
  // IncompatibleGeometry when the handle holds the other metric or is invalid.
  const PointEuclidean2D& toEuclidean() const;
  const PointEllipsoidic2D& toEllipsoidic() const;

  bool equals(const Point2D& other) const;
  // Planar distance, or on the ellipsoid the distance without the geodesic solver.
  double speedDistance(const Point2D& other) const;
  // Squared coordinate distance (squared degrees on the ellipsoid).
  double approximatedDistance(const Point2D& other) const;
  // Planar, or geodesic in metres.
  double distance(const Point2D& other) const;
  double distance(const Curve2D& curve, Point2D& nearest) const;
  double distance(const IShape2D& shape, Point2D& nearest) const;
  Line2D lineTo(const Point2D& other) const;
  // (x, y) or (longitude, latitude) in degrees.
  QRNReal2D coord() const;
  // 0 x or longitude, 1 y or latitude; any other index throws InvalidGeometry.
  double coord(int i) const;
  double operator()(int i) const;
  double operator[](int i) const;
  // Turned about `centre` by `angle` degrees, clockwise for positive angles.
  Point2D rotate(const Point2D& centre, double angle) const;
  Point2D translate(const Line2D& line, double d) const;
  Point2D incidentPointAtFixedAngle(const Line2D& line, double angle) const;
  Shape2D bufferize(double d) const;
  // Writes the exchange format's file of this one object.
  void printOnFile(const char* path) const;
  void printOnFile(const wchar_t* path) const;

  // The implementation, for the kernel's factories.
  const Interface_Point2D& implementation() const { return *m_impl; }

private:
  std::shared_ptr<const Interface_Point2D> m_impl;
};

SHAPEKERNEL_EXPORT bool operator==(const Point2D& a, const Point2D& b);
SHAPEKERNEL_EXPORT bool operator!=(const Point2D& a, const Point2D& b);

}  // namespace ShapeKernel
}  // namespace QRN
