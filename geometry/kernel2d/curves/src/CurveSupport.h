#pragma once
// The conversions of the curve adapters: handle arguments into the concrete
// values of one metric (conv), concrete results back into handles (wrapAs), the
// out-point bridge (OutPoint2D) and the unwrap of a partner's kind interface.

#include <ShapeKernel/Curve2D.h>
#include <ShapeKernel/CurveDefaults.h>
#include <ShapeKernel/CurveFunctions.h>
#include <ShapeKernel/Interface_Curve2D.h>

#include "HandleSupport.h"
#include "MetricTraits.h"
#include "RepeatedPoints.h"

#include <algorithm>
#include <cmath>
#include <type_traits>
#include <utility>
#include <vector>

namespace QRN {
namespace ShapeKernel {
namespace details {

// Binds the caller's Point2D out-parameter and lends the concrete method a point
// of the metric, (0, 0) until written; on every exit (exceptions included) the
// point is wrapped into a new handle and assigned to the caller's parameter.
template <class Metric>
class OutPoint2D
{
public:
  using Point = typename MetricTraits<Metric>::Point;

  explicit OutPoint2D(Point2D& target) : m_target(target), m_point(0.0, 0.0) {}
  OutPoint2D(const OutPoint2D&) = delete;
  OutPoint2D& operator=(const OutPoint2D&) = delete;
  ~OutPoint2D()
  {
    try {
      m_target = Point2D(m_point);
    } catch (...) {
      // Only the handle's allocation can fail here; the caller keeps its old point.
    }
  }

  Point& point() { return m_point; }
  operator Point&() { return m_point; }

private:
  Point2D& m_target;
  Point m_point;
};

template <class T>
struct IsKindInterface : std::false_type
{
};
template <class T>
struct IsKindHandle : std::false_type
{
};
#define SK_MARK_KIND_TYPES(K)                                \
  template <>                                                \
  struct IsKindInterface<Interface_##K##2D> : std::true_type \
  {                                                          \
  };                                                         \
  template <>                                                \
  struct IsKindHandle<K##2D> : std::true_type                \
  {                                                          \
  };
SK_CURVE_KINDS(SK_MARK_KIND_TYPES)
#undef SK_MARK_KIND_TYPES

// The concrete object behind a partner's kind interface, in the metric of the
// caller; IncompatibleGeometry for the other metric or a null object.
template <class Metric, class Interface>
const auto& unwrapPartner(const Interface& other)
{
  if constexpr (MetricTraits<Metric>::euclidean)
    return checkedConversion(other.isEuclidean());
  else
    return checkedConversion(other.isEllipsoidic());
}

template <class Metric>
const typename MetricTraits<Metric>::Point& conv(const Point2D& p)
{
  return MetricTraits<Metric>::point(p);
}
template <class Metric>
const typename MetricTraits<Metric>::Line& conv(const Line2D& l)
{
  return MetricTraits<Metric>::line(l);
}
template <class Metric>
const typename MetricTraits<Metric>::Box& conv(const Box2D& b)
{
  return MetricTraits<Metric>::box(b);
}
template <class Metric>
std::vector<typename MetricTraits<Metric>::Point> conv(const std::vector<Point2D>& points)
{
  if constexpr (MetricTraits<Metric>::euclidean)
    return toEuclideanPoints(points);
  else
    return toEllipsoidicPoints(points);
}
template <class Metric>
OutPoint2D<Metric> conv(Point2D& out)
{
  return OutPoint2D<Metric>(out);
}
template <class Metric, class T, std::enable_if_t<IsKindHandle<T>::value, int> = 0>
const auto& conv(const T& handle)
{
  if constexpr (MetricTraits<Metric>::euclidean)
    return handle.toEuclidean();
  else
    return handle.toEllipsoidic();
}
template <class Metric, class T, std::enable_if_t<IsKindInterface<T>::value, int> = 0>
const auto& conv(const T& other)
{
  return unwrapPartner<Metric>(other);
}

// Concrete results into handles: points, lines, boxes and curves by the handles'
// constructors, vectors element by element, pairs of points member by member.
// A vector the concrete call made is moved from, its curves not copied.
template <class R>
struct Wrap
{
  template <class T>
  static R from(const T& value)
  {
    return R(value);
  }
  template <class T, std::enable_if_t<!std::is_reference<T>::value, int> = 0>
  static R from(T&& value)
  {
    return R(std::move(value));
  }
};
template <class R>
struct Wrap<std::vector<R>>
{
  template <class T>
  static std::vector<R> from(const std::vector<T>& values)
  {
    std::vector<R> out;
    out.reserve(values.size());
    for (const T& v : values)
      out.push_back(Wrap<R>::from(v));
    return out;
  }
  template <class T>
  static std::vector<R> from(std::vector<T>&& values)
  {
    std::vector<R> out;
    out.reserve(values.size());
    for (T& v : values)
      out.push_back(Wrap<R>::from(std::move(v)));
    return out;
  }
};
template <>
struct Wrap<PointPair2D>
{
  template <class P>
  static PointPair2D from(const std::pair<P, P>& value)
  {
    return PointPair2D(Point2D(value.first), Point2D(value.second));
  }
};

template <class R, class T>
R wrapAs(const T& value)
{
  return Wrap<R>::from(value);
}
template <class R, class T>
R wrapAs(std::vector<T>&& values)
{
  return Wrap<R>::from(std::move(values));
}
// The result of a throwing default never arrives.
template <class R>
R wrapAs(const NeverReturned&)
{
  throw QRN::EXCEPTION::GeometricException();
}

// The curvature of a planar curve from its first and second derivatives with
// respect to any one parameter: |x' y'' - y' x''| / |D1|^3.
inline double planarCurvature(const QRNReal2D& d1, const QRNReal2D& d2)
{
  const double s = std::sqrt(d1.x * d1.x + d1.y * d1.y);
  return std::abs(d1.x * d2.y - d1.y * d2.x) / (s * s * s);
}

// Handles of plane segments, in order, whose adapters share one allocation:
// a shape's boundary held as segments comes to thousands of handles at once.
SHAPEKERNEL_EXPORT std::vector<Curve2D> segmentCurves(const std::vector<SegmentEuclidean2D>& segments);

// A polyline and another curve: ends on the curve's ends (distinct ones unless the
// curve is closed), the curve's middle on the polyline, every vertex on the curve.
SHAPEKERNEL_EXPORT bool polylineEqualsCurve(const PolyLineEuclidean2D& polyline, const Curve2D& curve);
SHAPEKERNEL_EXPORT bool polylineEqualsCurve(const PolyLineEllipsoidic2D& polyline, const Curve2D& curve);
template <class T>
constexpr bool isPolyLineClass = std::is_same<T, PolyLineEuclidean2D>::value || std::is_same<T, PolyLineEllipsoidic2D>::value;

template <class T>
constexpr bool isPlaneSegmentOrArc = std::is_same<T, SegmentEuclidean2D>::value || std::is_same<T, ArcEuclidean2D>::value;

// The middle point a plane segment's or arc's handle answers.
template <class T>
PointEuclidean2D handleMidPoint(const T& c)
{
  if constexpr (std::is_same<T, SegmentEuclidean2D>::value) {
    const QRNReal2D a = c.startPoint().coord();
    const QRNReal2D b = c.endPoint().coord();
    return PointEuclidean2D((a.x + b.x) * 0.5, (a.y + b.y) * 0.5);
  } else {
    return c.midPoint();
  }
}

// Equality of two concrete curves of one metric: the same end points, in the same
// or the opposite order, each curve containing the other's middle point. Segments
// and polylines have their own rules.
template <class A, class B>
bool curvesEqual(const A& a, const B& b)
{
  if constexpr (isPolyLineClass<A>) {
    return polylineEqualsCurve(a, Curve2D(b));
  } else if constexpr (isPolyLineClass<B>) {
    return polylineEqualsCurve(b, Curve2D(a));
  } else if constexpr (isPlaneSegmentOrArc<A> && isPlaneSegmentOrArc<B>) {
    // The handles' questions below asked of the concrete curves (their handles
    // answer with these points): no handle made for a curve or a point.
    if (b.startPoint().equals(a.startPoint()) && b.endPoint().equals(a.endPoint()) &&
        b.contains(handleMidPoint(a)) && a.contains(handleMidPoint(b)))
      return true;
    return b.startPoint().equals(a.endPoint()) && b.endPoint().equals(a.startPoint()) &&
           b.contains(handleMidPoint(a)) && a.contains(handleMidPoint(b));
  } else {
    const Curve2D first(a);
    const Curve2D second(b);
    if (second.startPoint().equals(first.startPoint()) && second.endPoint().equals(first.endPoint()) &&
        second.contains(first.midPoint()) && first.contains(second.midPoint()))
      return true;
    return second.startPoint().equals(first.endPoint()) && second.endPoint().equals(first.startPoint()) &&
           second.contains(first.midPoint()) && first.contains(second.midPoint());
  }
}
// Two polylines: ends on the other's ends, every vertex on the other polyline.
SHAPEKERNEL_EXPORT bool curvesEqual(const PolyLineEuclidean2D& a, const PolyLineEuclidean2D& b);
SHAPEKERNEL_EXPORT bool curvesEqual(const PolyLineEllipsoidic2D& a, const PolyLineEllipsoidic2D& b);
// End points coinciding in the same or the reverse order.
SHAPEKERNEL_EXPORT bool curvesEqual(const SegmentEuclidean2D& a, const SegmentEuclidean2D& b);
SHAPEKERNEL_EXPORT bool curvesEqual(const SegmentEllipsoidic2D& a, const SegmentEllipsoidic2D& b);

// Split positions sorted by parameter, a position whose point equals the next
// one's left out (the first kept, so the curve's start stays).
template <class Item>
void sortAndMergeNeighboursOf(std::vector<Item>& items)
{
  std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.t < b.t; });
  std::size_t e = 0;
  while (items.size() >= 3 && e + 1 < items.size()) {
    if (items[e].point.equals(items[e + 1].point))
      items.erase(items.begin() + static_cast<std::ptrdiff_t>(e == 0 ? 1 : e));
    else
      ++e;
  }
}

// The split positions of a curve at points, asked of a handle or of a concrete
// curve alike (Item: {t, point}): each point must lie on the curve and counts
// where its parameter lies strictly inside; both ends are added.
template <class Item, class Curve, class Point>
std::vector<Item> splitPositionsOn(const Curve& curve, const std::vector<Point>& points)
{
  std::vector<Item> items;
  // A plane point given again (the same to the bit) lies where it lay.
  RepeatedPoints<double> placed;
  for (const Point& p : points) {
    const auto place = [&] {
      if (!curve.contains(p))
        throwInvalidGeometry();
      return curve.parameterAt(p);
    };
    double t = 0.0;
    if constexpr (std::is_same_v<Point, PointEuclidean2D>)
      t = placed(p.coord(), place);
    else
      t = place();
    if (t > 0.0 && t < 1.0)
      items.push_back({t, p});
  }
  items.push_back({0.0, curve.evaluateAt(0.0)});
  items.push_back({1.0, curve.evaluateAt(1.0)});
  sortAndMergeNeighboursOf(items);
  return items;
}

}  // namespace details
}  // namespace ShapeKernel
}  // namespace QRN
