#pragma once
// The adapter template: one concrete curve of one metric held by value behind the
// curve interface. Every operation converts its handle arguments into the
// metric's concrete values (the other metric throws IncompatibleGeometry), calls
// the concrete method and wraps the result into new handles. A partner's kind
// interface is unwrapped before anything else, so a partner of the wrong metric
// (or a kind's null object) reports IncompatibleGeometry even where the pair has
// no computation. The five dispatch entries and the kind query are left to the
// kind adapters.

#include <ShapeKernel/Curve2D.h>
#include <ShapeKernel/Shape2D.h>

#include "CurveSupport.h"

#include <utility>

namespace QRN {
namespace ShapeKernel {

template <class Metric, class Impl>
class Adapter_Curve2D : public virtual Interface_Curve2D
{
public:
  using Point = typename details::MetricTraits<Metric>::Point;

  explicit Adapter_Curve2D(const Impl& impl) : m_impl(impl) {}
  explicit Adapter_Curve2D(Impl&& impl) : m_impl(std::move(impl)) {}

  const Impl& impl() const { return m_impl; }

#define C(x) details::conv<Metric>(x)
#define SK_ADAPT(R, name, concrete, params, args)    \
  R name params const override                       \
  {                                                  \
    return details::wrapAs<R>(m_impl.concrete args); \
  }
  SK_CURVE_PLAIN_OPS(SK_ADAPT, SK_ADAPT)
#undef SK_ADAPT
#undef C

#define SK_ADAPT_PER_KIND(K)                                                                         \
  Point2D nearestPoint##K(const Interface_##K##2D & other, Point2D & q) const override               \
  {                                                                                                  \
    const auto& partner = details::unwrapPartner<Metric>(other);                                     \
    details::OutPoint2D<Metric> out(q);                                                              \
    return details::wrapAs<Point2D>(m_impl.nearestPoint##K(partner, out.point()));                   \
  }                                                                                                  \
  PointPair2D project##K(const Interface_##K##2D & other, Point2D & p, Point2D & q) const override   \
  {                                                                                                  \
    const auto& partner = details::unwrapPartner<Metric>(other);                                     \
    details::OutPoint2D<Metric> outP(p);                                                             \
    details::OutPoint2D<Metric> outQ(q);                                                             \
    return details::wrapAs<PointPair2D>(m_impl.project##K(partner, outP.point(), outQ.point()));     \
  }                                                                                                  \
  PointPair2D projectOn##K(const Interface_##K##2D & other, Point2D & p, Point2D & q) const override \
  {                                                                                                  \
    const auto& partner = details::unwrapPartner<Metric>(other);                                     \
    details::OutPoint2D<Metric> outP(p);                                                             \
    details::OutPoint2D<Metric> outQ(q);                                                             \
    return details::wrapAs<PointPair2D>(m_impl.projectOn##K(partner, outP.point(), outQ.point()));   \
  }                                                                                                  \
  std::vector<Point2D> intersect##K(const Interface_##K##2D & other, bool flag) const override       \
  {                                                                                                  \
    const auto& partner = details::unwrapPartner<Metric>(other);                                     \
    return details::wrapAs<std::vector<Point2D>>(m_impl.intersect##K(partner, flag));                \
  }                                                                                                  \
  bool operator==(const Interface_##K##2D & other) const override                                    \
  {                                                                                                  \
    using details::curvesEqual;                                                                      \
    return curvesEqual(m_impl, details::unwrapPartner<Metric>(other));                               \
  }
  SK_CURVE_KINDS(SK_ADAPT_PER_KIND)
#undef SK_ADAPT_PER_KIND

  // A temporary curve over a copy of this one, handed to the shape.
  PointPair2D projectShape(const IShape2D& shape, Point2D& p, Point2D& q) const override
  {
    return shape.projectOnCurve(Curve2D(m_impl), p, q);
  }

protected:
  Impl m_impl;
};

}  // namespace ShapeKernel
}  // namespace QRN
