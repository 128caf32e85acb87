#pragma once
// The line value handle (an infinite directed line: planar, or a full geodesic).
// Handle rules as for Point2D: copies share one immutable implementation; the
// default handle is the invalid line, every operation of which throws
// InvalidGeometry; mixing metrics throws IncompatibleGeometry. Azimuths are
// degrees clockwise from north; distances plane units or metres.

#include <ShapeKernel/ShapeKernelExport.h>

#include <ShapeKernel/Forward.h>

#include <memory>
#include <vector>

namespace QRN {
namespace ShapeKernel {

class SHAPEKERNEL_EXPORT Line2D
{
public:
  Line2D();
  Line2D(const LineEuclidean2D& line);
  Line2D(const LineEllipsoidic2D& line);
  Line2D(const Line2D& other);
  Line2D& operator=(const Line2D& other);
  ~Line2D();

  bool isValid() const;
  bool isEuclidean() const;
  bool isEllipsoidic() const;
  const LineEuclidean2D& toEuclidean() const;
  const LineEllipsoidic2D& toEllipsoidic() const;

  Point2D origin() const;
  double azimuth() const;
  double parameterAt(const Point2D& p) const;
  Line2D move(double s) const;
  Line2D moveTo(const Point2D& p) const;
  Point2D pointFromOrigin(double s) const;
  Line2D rotate(const Point2D& centre, double angle) const;
  Line2D rotate(double angle) const;
  bool contains(const Point2D& p) const;
  // True when the whole curve lies on the line.
  bool contains(const Curve2D& curve) const;
  int getPointSide(const Point2D& p) const;
  bool intersect(const Box2D& box) const;
  std::vector<Point2D> intersect(const Line2D& other) const;
  std::vector<Point2D> intersect(const Curve2D& curve) const;
  Point2D projectPoint(const Point2D& p) const;
  double angleBetween(const Line2D& other) const;
  // Each line contains the other's origin (senses are not compared).
  bool equals(const Line2D& other) const;
  Line2D translate(const Line2D& along, double distance) const;
  bool isForward(const Point2D& p) const;
  bool isBackward(const Point2D& p) const;
  // The part of the line covered by the box's orthogonal shadow.
  Segment2D getShadow(const Box2D& box) const;
  // Writes the exchange format's file of this one object.
  void printOnFile(const wchar_t* path) const;
  void printOnFile(const char* path) const;

  const Interface_Line2D& implementation() const { return *m_impl; }

private:
  std::shared_ptr<const Interface_Line2D> m_impl;
};

// a.lineTo(b): the line from a towards b in a's metric.
SHAPEKERNEL_EXPORT Line2D makeLine(const Point2D& a, const Point2D& b);
// The line through p with the azimuth (degrees) in p's metric.
SHAPEKERNEL_EXPORT Line2D makeLine(const Point2D& p, double azimuth);
// The tangent of the arc parallel to the line and pointing the same way.
SHAPEKERNEL_EXPORT Line2D makeLine(const Arc2D& arc, const Line2D& line);

}  // namespace ShapeKernel
}  // namespace QRN
