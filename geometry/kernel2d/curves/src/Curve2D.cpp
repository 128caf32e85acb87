/*
 * Implements the curve handle: operations go to a shared const implementation object, and copying
 * a handle shares that object instead of duplicating the geometry. A handle made without an
 * implementation points at one null object, so the pointer can be dereferenced here without a
 * check. The metric of a curve is found by asking the implementation for its kind and then asking
 * that kind. Operations between two curves unwrap both handles and leave the pairing to the
 * implementation.
 */
#include <ShapeKernel/Curve2D.h>

#include <ShapeKernel/Shape2D.h>

#include <Basics/FileUtility.h>

#include "ExchangeHooks.h"
#include "KindAdapters.h"

namespace QRN {
namespace ShapeKernel {

Interface_Curve2D::~Interface_Curve2D() = default;

const Invalid_Curve2D& Invalid_Curve2D::instance()
{
  // Built on first use, so static objects of other files can create default curves during their
  // own initialization.
  static const Invalid_Curve2D nullCurve{};
  return nullCurve;
}

namespace {

// Every default curve shares one count block on the null object (no
// allocation per handle). The pointer holding it is never destroyed: handles
// in other static objects may be released after this one would be.
std::shared_ptr<const Interface_Curve2D> sharedNullCurve()
{
  static const auto* const shared = new std::shared_ptr<const Interface_Curve2D>(
    details::sharedNullObject<const Interface_Curve2D>(Invalid_Curve2D::instance()));
  return *shared;
}

}  // namespace

Curve2D::Curve2D() : m_impl(sharedNullCurve()) {}

// A null pointer is replaced by the null object, which keeps m_impl non-null for the dereferences
// below.
Curve2D::Curve2D(std::shared_ptr<const Interface_Curve2D> implementation)
  : m_impl(implementation ? std::move(implementation) : sharedNullCurve())
{
}

Curve2D::Curve2D(const Curve2D& other) = default;

Curve2D& Curve2D::operator=(const Curve2D& other)
{
  // The new object is held before the old one is let go: self-assignment is harmless, and so is an
  // `other` that lives inside the object being released.
  std::shared_ptr<const Interface_Curve2D> copy = other.m_impl;
  m_impl.swap(copy);
  return *this;
}

Curve2D::~Curve2D() = default;

namespace {

// The metric of the first kind that answers, in the probing order of the handle.
template <class Query>
bool curveMetricByKind(const Interface_Curve2D& c, Query query)
{
// The first kind that answers non-null decides the result; later kinds are not asked, even if its
// metric test gives false.
#define SK_PROBE_KIND(K)         \
  if (const auto* k = c.is##K()) \
    return query(*k);
  SK_PROBE_KIND(Arc)
  SK_PROBE_KIND(WindSpiral)
  SK_PROBE_KIND(Segment)
  SK_PROBE_KIND(SegLocus)
  SK_PROBE_KIND(ArcLocus)
  SK_PROBE_KIND(MovingSpiral)
  SK_PROBE_KIND(PolyLine)
  SK_PROBE_KIND(RhumbLine)
  SK_PROBE_KIND(BufferCurve)
#undef SK_PROBE_KIND
  return false;
}

}  // namespace

bool Curve2D::isEuclidean() const
{
  return curveMetricByKind(*m_impl, [](const auto& k) { return k.isEuclidean() != nullptr; });
}

bool Curve2D::isEllipsoidic() const
{
  return curveMetricByKind(*m_impl, [](const auto& k) { return k.isEllipsoidic() != nullptr; });
}

bool Curve2D::isValid() const
{
  return isEuclidean() || isEllipsoidic();
}

#define C(x) x
#define SK_FORWARD_CURVE_OP(R, name, concrete, params, args) \
  R Curve2D::name params const                               \
  {                                                          \
    return m_impl->name args;                                \
  }
SK_CURVE_PLAIN_OPS(SK_FORWARD_CURVE_OP, SK_FORWARD_CURVE_OP)
#undef SK_FORWARD_CURVE_OP
#undef C

Point2D Curve2D::projectPoint(const Point2D& a) const
{
  // The implementation also reports the parameter of the point; this overload drops it.
  double t = 0.0;
  return m_impl->projectPoint(a, t);
}

Point2D Curve2D::nearestPoint(const Point2D& a) const
{
  double t = 0.0;
  return m_impl->nearestPoint(a, t);
}

Point2D Curve2D::nearestPoint(const Curve2D& other, Point2D& q) const
{
  return m_impl->nearestPoint(*other.m_impl, q);
}

std::pair<Point2D, Point2D> Curve2D::projectCurve(const Curve2D& other, Point2D& p, Point2D& q) const
{
  return m_impl->projectCurve(*other.m_impl, p, q);
}

std::pair<Point2D, Point2D> Curve2D::projectOnCurve(const Curve2D& other, Point2D& p, Point2D& q) const
{
  return m_impl->projectOnCurve(*other.m_impl, p, q);
}

std::pair<Point2D, Point2D> Curve2D::projectShape(const IShape2D& shape, Point2D& p, Point2D& q) const
{
  return shape.projectOnCurve(*this, p, q);
}

std::vector<Point2D> Curve2D::intersect(const Curve2D& other, bool flag) const
{
  return m_impl->intersect(*other.m_impl, flag);
}

bool Curve2D::equals(const Curve2D& other) const
{
  // Handles sharing one object are equal without a geometric test. The null object is excepted, so
  // two default curves get the answer of its own equals.
  if (m_impl == other.m_impl && m_impl.get() != &Invalid_Curve2D::instance())
    return true;
  return m_impl->equals(*other.m_impl);
}

void Curve2D::printOnFile(const wchar_t* path) const
{
  details::exportCurveOnFile(path ? path : L"", *this);
}

// The converted string is a temporary that lives until the wide overload returns, so the pointer
// stays valid for the call.
void Curve2D::printOnFile(const char* path) const
{
  // Narrow paths are UTF-8.
  printOnFile(QRN::FileUtility::utf8_decode(path ? path : "").c_str());
}

}  // namespace ShapeKernel
}  // namespace QRN
