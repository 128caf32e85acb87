// The segment adapters of both metrics, the kind's null object, its handle and
// the curve handle's constructors, test and conversion for the kind.

#include "KindAdapters.h"

#include <ShapeKernel/SegmentEllipsoidic2D.h>
#include <ShapeKernel/SegmentEuclidean2D.h>

namespace QRN {
namespace ShapeKernel {

Interface_Segment2D::~Interface_Segment2D() = default;

template class Adapter_Segment2D<Euclidean>;
template class Adapter_Segment2D<Ellipsoidic>;

const Invalid_Segment2D& Invalid_Segment2D::instance()
{
  static const Invalid_Segment2D nullObject{};
  return nullObject;
}

Curve2D::Curve2D(const SegmentEuclidean2D& c) : m_impl(std::make_shared<const Adapter_Segment2D<Euclidean>>(c)) {}
Curve2D::Curve2D(const SegmentEllipsoidic2D& c) : m_impl(std::make_shared<const Adapter_Segment2D<Ellipsoidic>>(c)) {}
Curve2D::Curve2D(const Segment2D& k) : m_impl(k.implementation()) {}

bool Curve2D::isSegment() const
{
  return m_impl->isSegment() != nullptr;
}

Segment2D Curve2D::toSegment() const
{
  const Interface_Segment2D* kind = m_impl->isSegment();
  if (!kind)
    details::throwIncompatibleGeometry();
  return Segment2D(std::shared_ptr<const Interface_Segment2D>(m_impl, kind));
}

Segment2D::Segment2D()
  : CurveKindHandle(details::sharedNullObject<const Interface_Segment2D>(Invalid_Segment2D::instance()))
{
}
Segment2D::Segment2D(const SegmentEuclidean2D& c)
  : CurveKindHandle(std::make_shared<const Adapter_Segment2D<Euclidean>>(c))
{
}
Segment2D::Segment2D(const SegmentEllipsoidic2D& c)
  : CurveKindHandle(std::make_shared<const Adapter_Segment2D<Ellipsoidic>>(c))
{
}
Segment2D::Segment2D(std::shared_ptr<const Interface_Segment2D> implementation)
  : CurveKindHandle(implementation
                      ? std::move(implementation)
                      : details::sharedNullObject<const Interface_Segment2D>(Invalid_Segment2D::instance()))
{
}

#define C(x) x
#define SK_DEFINE_HANDLE_OP(R, name, concrete, params, args) \
  R Segment2D::concrete params const                         \
  {                                                          \
    return m_impl->name args;                                \
  }
SK_KIND_OPS_Segment(SK_DEFINE_HANDLE_OP, SK_DEFINE_HANDLE_OP)
#undef SK_DEFINE_HANDLE_OP
#undef C

}  // namespace ShapeKernel
}  // namespace QRN
