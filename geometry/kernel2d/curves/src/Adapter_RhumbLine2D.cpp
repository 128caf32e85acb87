// The rhumb line adapters of both metrics, the kind's null object, its handle and
// the curve handle's constructors, test and conversion for the kind.

#include "KindAdapters.h"

#include <ShapeKernel/RhumbLineEllipsoidic2D.h>
#include <ShapeKernel/RhumbLineEuclidean2D.h>

namespace QRN {
namespace ShapeKernel {

Interface_RhumbLine2D::~Interface_RhumbLine2D() = default;

template class Adapter_RhumbLine2D<Euclidean>;
template class Adapter_RhumbLine2D<Ellipsoidic>;

const Invalid_RhumbLine2D& Invalid_RhumbLine2D::instance()
{
  static const Invalid_RhumbLine2D nullObject{};
  return nullObject;
}

Curve2D::Curve2D(const RhumbLineEuclidean2D& c) : m_impl(std::make_shared<const Adapter_RhumbLine2D<Euclidean>>(c)) {}
Curve2D::Curve2D(const RhumbLineEllipsoidic2D& c) : m_impl(std::make_shared<const Adapter_RhumbLine2D<Ellipsoidic>>(c))
{
}
Curve2D::Curve2D(const RhumbLine2D& k) : m_impl(k.implementation()) {}

bool Curve2D::isRhumbLine() const
{
  return m_impl->isRhumbLine() != nullptr;
}

RhumbLine2D Curve2D::toRhumbLine() const
{
  const Interface_RhumbLine2D* kind = m_impl->isRhumbLine();
  if (!kind)
    details::throwIncompatibleGeometry();
  return RhumbLine2D(std::shared_ptr<const Interface_RhumbLine2D>(m_impl, kind));
}

RhumbLine2D::RhumbLine2D()
  : CurveKindHandle(details::sharedNullObject<const Interface_RhumbLine2D>(Invalid_RhumbLine2D::instance()))
{
}
RhumbLine2D::RhumbLine2D(const RhumbLineEuclidean2D& c)
  : CurveKindHandle(std::make_shared<const Adapter_RhumbLine2D<Euclidean>>(c))
{
}
RhumbLine2D::RhumbLine2D(const RhumbLineEllipsoidic2D& c)
  : CurveKindHandle(std::make_shared<const Adapter_RhumbLine2D<Ellipsoidic>>(c))
{
}
RhumbLine2D::RhumbLine2D(std::shared_ptr<const Interface_RhumbLine2D> implementation)
  : CurveKindHandle(implementation
                      ? std::move(implementation)
                      : details::sharedNullObject<const Interface_RhumbLine2D>(Invalid_RhumbLine2D::instance()))
{
}

#define C(x) x
#define SK_DEFINE_HANDLE_OP(R, name, concrete, params, args) \
  R RhumbLine2D::concrete params const                       \
  {                                                          \
    return m_impl->name args;                                \
  }
SK_KIND_OPS_RhumbLine(SK_DEFINE_HANDLE_OP, SK_DEFINE_HANDLE_OP)
#undef SK_DEFINE_HANDLE_OP
#undef C

}  // namespace ShapeKernel
}  // namespace QRN
