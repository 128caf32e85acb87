// The segment locus adapters of both metrics, the kind's null object, its handle and
// the curve handle's constructors, test and conversion for the kind.

#include "KindAdapters.h"

#include <ShapeKernel/SegLocusEllipsoidic2D.h>
#include <ShapeKernel/SegLocusEuclidean2D.h>

namespace QRN {
namespace ShapeKernel {

Interface_SegLocus2D::~Interface_SegLocus2D() = default;

template class Adapter_SegLocus2D<Euclidean>;
template class Adapter_SegLocus2D<Ellipsoidic>;

const Invalid_SegLocus2D& Invalid_SegLocus2D::instance()
{
  static const Invalid_SegLocus2D nullObject{};
  return nullObject;
}

Curve2D::Curve2D(const SegLocusEuclidean2D& c) : m_impl(std::make_shared<const Adapter_SegLocus2D<Euclidean>>(c)) {}
Curve2D::Curve2D(const SegLocusEllipsoidic2D& c) : m_impl(std::make_shared<const Adapter_SegLocus2D<Ellipsoidic>>(c)) {}
Curve2D::Curve2D(const SegLocus2D& k) : m_impl(k.implementation()) {}

bool Curve2D::isSegLocus() const
{
  return m_impl->isSegLocus() != nullptr;
}

SegLocus2D Curve2D::toSegLocus() const
{
  const Interface_SegLocus2D* kind = m_impl->isSegLocus();
  if (!kind)
    details::throwIncompatibleGeometry();
  return SegLocus2D(std::shared_ptr<const Interface_SegLocus2D>(m_impl, kind));
}

SegLocus2D::SegLocus2D()
  : CurveKindHandle(details::sharedNullObject<const Interface_SegLocus2D>(Invalid_SegLocus2D::instance()))
{
}
SegLocus2D::SegLocus2D(const SegLocusEuclidean2D& c)
  : CurveKindHandle(std::make_shared<const Adapter_SegLocus2D<Euclidean>>(c))
{
}
SegLocus2D::SegLocus2D(const SegLocusEllipsoidic2D& c)
  : CurveKindHandle(std::make_shared<const Adapter_SegLocus2D<Ellipsoidic>>(c))
{
}
SegLocus2D::SegLocus2D(std::shared_ptr<const Interface_SegLocus2D> implementation)
  : CurveKindHandle(implementation
                      ? std::move(implementation)
                      : details::sharedNullObject<const Interface_SegLocus2D>(Invalid_SegLocus2D::instance()))
{
}

#define C(x) x
#define SK_DEFINE_HANDLE_OP(R, name, concrete, params, args) \
  R SegLocus2D::concrete params const                        \
  {                                                          \
    return m_impl->name args;                                \
  }
SK_KIND_OPS_SegLocus(SK_DEFINE_HANDLE_OP, SK_DEFINE_HANDLE_OP)
#undef SK_DEFINE_HANDLE_OP
#undef C

}  // namespace ShapeKernel
}  // namespace QRN
