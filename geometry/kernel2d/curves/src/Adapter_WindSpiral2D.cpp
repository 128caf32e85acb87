// The wind spiral adapters of both metrics, the kind's null object, its handle and
// the curve handle's constructors, test and conversion for the kind.

#include "KindAdapters.h"

#include <ShapeKernel/WindSpiralEllipsoidic2D.h>
#include <ShapeKernel/WindSpiralEuclidean2D.h>

namespace QRN {
namespace ShapeKernel {

Interface_WindSpiral2D::~Interface_WindSpiral2D() = default;

template class Adapter_WindSpiral2D<Euclidean>;
template class Adapter_WindSpiral2D<Ellipsoidic>;

const Invalid_WindSpiral2D& Invalid_WindSpiral2D::instance()
{
  static const Invalid_WindSpiral2D nullObject{};
  return nullObject;
}

Curve2D::Curve2D(const WindSpiralEuclidean2D& c) : m_impl(std::make_shared<const Adapter_WindSpiral2D<Euclidean>>(c)) {}
Curve2D::Curve2D(const WindSpiralEllipsoidic2D& c)
  : m_impl(std::make_shared<const Adapter_WindSpiral2D<Ellipsoidic>>(c))
{
}
Curve2D::Curve2D(const WindSpiral2D& k) : m_impl(k.implementation()) {}

bool Curve2D::isWindSpiral() const
{
  return m_impl->isWindSpiral() != nullptr;
}

WindSpiral2D Curve2D::toWindSpiral() const
{
  const Interface_WindSpiral2D* kind = m_impl->isWindSpiral();
  if (!kind)
    details::throwIncompatibleGeometry();
  return WindSpiral2D(std::shared_ptr<const Interface_WindSpiral2D>(m_impl, kind));
}

WindSpiral2D::WindSpiral2D()
  : CurveKindHandle(details::sharedNullObject<const Interface_WindSpiral2D>(Invalid_WindSpiral2D::instance()))
{
}
WindSpiral2D::WindSpiral2D(const WindSpiralEuclidean2D& c)
  : CurveKindHandle(std::make_shared<const Adapter_WindSpiral2D<Euclidean>>(c))
{
}
WindSpiral2D::WindSpiral2D(const WindSpiralEllipsoidic2D& c)
  : CurveKindHandle(std::make_shared<const Adapter_WindSpiral2D<Ellipsoidic>>(c))
{
}
WindSpiral2D::WindSpiral2D(std::shared_ptr<const Interface_WindSpiral2D> implementation)
  : CurveKindHandle(implementation
                      ? std::move(implementation)
                      : details::sharedNullObject<const Interface_WindSpiral2D>(Invalid_WindSpiral2D::instance()))
{
}

#define C(x) x
#define SK_DEFINE_HANDLE_OP(R, name, concrete, params, args) \
  R WindSpiral2D::concrete params const                      \
  {                                                          \
    return m_impl->name args;                                \
  }
SK_KIND_OPS_WindSpiral(SK_DEFINE_HANDLE_OP, SK_DEFINE_HANDLE_OP)
#undef SK_DEFINE_HANDLE_OP
#undef C

}  // namespace ShapeKernel
}  // namespace QRN
