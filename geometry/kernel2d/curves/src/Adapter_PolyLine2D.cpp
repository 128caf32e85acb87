// The polyline adapters of both metrics, the kind's null object, its handle and
// the curve handle's constructors, test and conversion for the kind.

#include "KindAdapters.h"

#include <ShapeKernel/PolyLineEllipsoidic2D.h>
#include <ShapeKernel/PolyLineEuclidean2D.h>

namespace QRN {
namespace ShapeKernel {

Interface_PolyLine2D::~Interface_PolyLine2D() = default;

template class Adapter_PolyLine2D<Euclidean>;
template class Adapter_PolyLine2D<Ellipsoidic>;

const Invalid_PolyLine2D& Invalid_PolyLine2D::instance()
{
  static const Invalid_PolyLine2D nullObject{};
  return nullObject;
}

Curve2D::Curve2D(const PolyLineEuclidean2D& c) : m_impl(std::make_shared<const Adapter_PolyLine2D<Euclidean>>(c)) {}
Curve2D::Curve2D(const PolyLineEllipsoidic2D& c) : m_impl(std::make_shared<const Adapter_PolyLine2D<Ellipsoidic>>(c)) {}
Curve2D::Curve2D(const PolyLine2D& k) : m_impl(k.implementation()) {}

bool Curve2D::isPolyLine() const
{
  return m_impl->isPolyLine() != nullptr;
}

PolyLine2D Curve2D::toPolyLine() const
{
  const Interface_PolyLine2D* kind = m_impl->isPolyLine();
  if (!kind)
    details::throwIncompatibleGeometry();
  return PolyLine2D(std::shared_ptr<const Interface_PolyLine2D>(m_impl, kind));
}

PolyLine2D::PolyLine2D()
  : CurveKindHandle(details::sharedNullObject<const Interface_PolyLine2D>(Invalid_PolyLine2D::instance()))
{
}
PolyLine2D::PolyLine2D(const PolyLineEuclidean2D& c)
  : CurveKindHandle(std::make_shared<const Adapter_PolyLine2D<Euclidean>>(c))
{
}
PolyLine2D::PolyLine2D(const PolyLineEllipsoidic2D& c)
  : CurveKindHandle(std::make_shared<const Adapter_PolyLine2D<Ellipsoidic>>(c))
{
}
PolyLine2D::PolyLine2D(std::shared_ptr<const Interface_PolyLine2D> implementation)
  : CurveKindHandle(implementation
                      ? std::move(implementation)
                      : details::sharedNullObject<const Interface_PolyLine2D>(Invalid_PolyLine2D::instance()))
{
}

#define C(x) x
#define SK_DEFINE_HANDLE_OP(R, name, concrete, params, args) \
  R PolyLine2D::concrete params const                        \
  {                                                          \
    return m_impl->name args;                                \
  }
SK_KIND_OPS_PolyLine(SK_DEFINE_HANDLE_OP, SK_DEFINE_HANDLE_OP)
#undef SK_DEFINE_HANDLE_OP
#undef C

}  // namespace ShapeKernel
}  // namespace QRN
