#pragma once
// The concrete classes of each metric and the checked conversions of the handles
// into them, for the adapter templates.

#include <ShapeKernel/Box2D.h>
#include <ShapeKernel/BoxEllipsoidic2D.h>
#include <ShapeKernel/BoxEuclidean2D.h>
#include <ShapeKernel/Line2D.h>
#include <ShapeKernel/LineEllipsoidic2D.h>
#include <ShapeKernel/LineEuclidean2D.h>
#include <ShapeKernel/MetricType.h>
#include <ShapeKernel/Point2D.h>
#include <ShapeKernel/PointEllipsoidic2D.h>
#include <ShapeKernel/PointEuclidean2D.h>

#include "HandleSupport.h"

namespace QRN {
namespace ShapeKernel {
namespace details {

template <class Metric>
struct MetricTraits;

template <>
struct MetricTraits<Euclidean>
{
  using Point = PointEuclidean2D;
  using Line = LineEuclidean2D;
  using Box = BoxEuclidean2D;
  static constexpr bool euclidean = true;
  static const Point& point(const Point2D& p) { return p.toEuclidean(); }
  static const Line& line(const Line2D& l) { return l.toEuclidean(); }
  static const Box& box(const Box2D& b) { return b.toEuclidean(); }
  // A curve-kind handle of the other metric or invalid throws IncompatibleGeometry.
  template <class Handle>
  static void checkCurve(const Handle& c)
  {
    if (!c.isEuclidean())
      throwIncompatibleGeometry();
  }
  static const wchar_t* pointClass() { return L"PointEuclidean2D"; }
};

template <>
struct MetricTraits<Ellipsoidic>
{
  using Point = PointEllipsoidic2D;
  using Line = LineEllipsoidic2D;
  using Box = BoxEllipsoidic2D;
  static constexpr bool euclidean = false;
  static const Point& point(const Point2D& p) { return p.toEllipsoidic(); }
  static const Line& line(const Line2D& l) { return l.toEllipsoidic(); }
  static const Box& box(const Box2D& b) { return b.toEllipsoidic(); }
  template <class Handle>
  static void checkCurve(const Handle& c)
  {
    if (!c.isEllipsoidic())
      throwIncompatibleGeometry();
  }
  static const wchar_t* pointClass() { return L"PointEllipsoidic2D"; }
};

}  // namespace details
}  // namespace ShapeKernel
}  // namespace QRN
