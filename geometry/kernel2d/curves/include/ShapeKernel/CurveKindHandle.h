#pragma once
// The common form of the nine kind handles (Segment2D, Arc2D, ...): a shared
// pointer (atomic counts) to the kind's interface. The default handle refers to
// the kind's process-wide null object: not valid, of neither metric, and every
// operation on it throws InvalidGeometry "Invalid geometric object". toEuclidean
// and toEllipsoidic give the concrete object behind the handle or throw
// IncompatibleGeometry "Incompatible geometry" (also for the null object).

#include <ShapeKernel/ShapeKernelExport.h>

#include <ShapeKernel/Box2D.h>
#include <ShapeKernel/Curve2D.h>
#include <ShapeKernel/Forward.h>
#include <ShapeKernel/GeometricException.h>
#include <ShapeKernel/Line2D.h>
#include <ShapeKernel/Point2D.h>
#include <ShapeKernel/QRNReal2D.h>
#include <ShapeKernel/Shape2D.h>

#include <memory>
#include <utility>
#include <vector>

namespace QRN {
namespace ShapeKernel {
namespace details {

template <class Interface, class EuclideanClass, class EllipsoidicClass>
class CurveKindHandle
{
public:
  bool isValid() const { return isEuclidean() || isEllipsoidic(); }
  bool isEuclidean() const { return m_impl->isEuclidean() != nullptr; }
  bool isEllipsoidic() const { return m_impl->isEllipsoidic() != nullptr; }
  const EuclideanClass& toEuclidean() const { return checked(m_impl->isEuclidean()); }
  const EllipsoidicClass& toEllipsoidic() const { return checked(m_impl->isEllipsoidic()); }

  Point2D startPoint() const { return m_impl->startPoint(); }
  Point2D midPoint() const { return m_impl->midPoint(); }
  Point2D endPoint() const { return m_impl->endPoint(); }
  Point2D evaluateAt(double t) const { return m_impl->evaluateAt(t); }
  double parameterAt(const Point2D& a) const { return m_impl->parameterAt(a); }
  double curvatureAt(double t) const { return m_impl->curvatureAt(t); }
  double length() const { return m_impl->length(); }
  bool contains(const Point2D& a) const { return m_impl->contains(a); }
  bool isLyingOn(const Line2D& line) const { return m_impl->isLyingOn(line); }
  Line2D tangent(const double& t) const { return m_impl->tangent(t); }
  Line2D tangent(const Point2D& a) const { return m_impl->tangent(a); }
  Point2D projectPoint(const Point2D& a, double& t) const { return m_impl->projectPoint(a, t); }
  Point2D nearestPoint(const Point2D& a, double& t) const { return m_impl->nearestPoint(a, t); }
  Point2D driftTo(const Point2D& a, double d) const { return m_impl->driftTo(a, d); }
  Curve2D parallel(double d) const;
  std::vector<Segment2D> segmentize(double chordError) const;
  std::vector<Point2D> intersect(const Line2D& line) const { return m_impl->intersect(line); }
  Box2D getBoundingBox() const { return m_impl->getBoundingBox(); }
  std::vector<QRNReal2D> approxBySegment(double chordError) const { return m_impl->approxBySegment(chordError); }
  double getChordApproximationError(int chords) const { return m_impl->getChordApproximationError(chords); }
  std::pair<Point2D, Point2D> projectShape(const IShape2D& shape, Point2D& p, Point2D& q) const
  {
    return m_impl->projectShape(shape, p, q);
  }
  Shape2D bufferize(double d) const { return m_impl->bufferize(d); }
  std::vector<Point2D> specialPoints() const { return m_impl->specialPoints(); }
  std::vector<Point2D> specialPointsOnCurve() const { return m_impl->specialPointsOnCurve(); }

  // The shared implementation, for Curve2D and the kernel.
  const std::shared_ptr<const Interface>& implementation() const { return m_impl; }

protected:
  explicit CurveKindHandle(std::shared_ptr<const Interface> implementation) : m_impl(std::move(implementation)) {}

  template <class T>
  static const T& checked(const T* object)
  {
    if (!object)
      throw QRN::EXCEPTION::IncompatibleGeometry();
    return *object;
  }

  std::shared_ptr<const Interface> m_impl;
};

template <class Interface, class EuclideanClass, class EllipsoidicClass>
Curve2D CurveKindHandle<Interface, EuclideanClass, EllipsoidicClass>::parallel(double d) const
{
  return m_impl->parallel(d);
}

template <class Interface, class EuclideanClass, class EllipsoidicClass>
std::vector<Segment2D> CurveKindHandle<Interface, EuclideanClass, EllipsoidicClass>::segmentize(double chordError) const
{
  return m_impl->segmentize(chordError);
}

}  // namespace details
}  // namespace ShapeKernel
}  // namespace QRN
