/*
 * Gives one point type over a Euclidean, an ellipsoidic or an invalid implementation, held as a
 * shared pointer to const. Measuring, moving and comparing go straight to m_impl without a null
 * test, so the constructors and the assignment have to leave it non-null. Copies share the
 * implementation, and as it is const, the operations that move a point return a new Point2D
 * instead of changing this one.
 */
#include <ShapeKernel/Point2D.h>

#include <ShapeKernel/Line2D.h>

#include <Basics/FileUtility.h>

#include "ExchangeHooks.h"
#include "Adapter_Point2D.h"
#include "Invalid_Point2D.h"

namespace QRN {
namespace ShapeKernel {

Interface_Point2D::~Interface_Point2D() = default;

// A default point holds the invalid implementation rather than a null pointer, so calls on it can
// still be forwarded.
Point2D::Point2D()
  : m_impl(details::sharedNullObject<const Interface_Point2D>(Invalid_Point2D::instance()))
{
}

Point2D::Point2D(const PointEuclidean2D& p) : m_impl(std::make_shared<const Adapter_Point2D<Euclidean>>(p)) {}

Point2D::Point2D(const PointEllipsoidic2D& p) : m_impl(std::make_shared<const Adapter_Point2D<Ellipsoidic>>(p)) {}

Point2D::Point2D(std::shared_ptr<const Interface_Point2D> implementation) : m_impl(std::move(implementation))
{
  // A null argument becomes the default, invalid point, which keeps m_impl non-null for the
  // forwarding methods.
  if (!m_impl)
    *this = Point2D();
}

Point2D::Point2D(const Point2D& other) = default;

Point2D& Point2D::operator=(const Point2D& other)
{
  // The copy is taken before the swap, so self-assignment does no harm, and the old implementation
  // is let go only after m_impl holds the new one.
  std::shared_ptr<const Interface_Point2D> copy = other.m_impl;
  m_impl.swap(copy);
  return *this;
}

Point2D::~Point2D() = default;

bool Point2D::isEuclidean() const
{
  return m_impl->isEuclidean() != nullptr;
}

bool Point2D::isEllipsoidic() const
{
  return m_impl->isEllipsoidic() != nullptr;
}

// Both queries are null for the invalid implementation, so validity needs no flag of its own.
bool Point2D::isValid() const
{
  return isEuclidean() || isEllipsoidic();
}

const PointEuclidean2D& Point2D::toEuclidean() const
{
  return details::checkedConversion(m_impl->isEuclidean());
}

const PointEllipsoidic2D& Point2D::toEllipsoidic() const
{
  return details::checkedConversion(m_impl->isEllipsoidic());
}

bool Point2D::equals(const Point2D& other) const
{
  return m_impl->equals(other);
}

double Point2D::speedDistance(const Point2D& other) const
{
  return m_impl->speedDistance(other);
}

double Point2D::approximatedDistance(const Point2D& other) const
{
  return m_impl->approximatedDistance(other);
}

double Point2D::distance(const Point2D& other) const
{
  return m_impl->distance(other);
}

double Point2D::distance(const Curve2D& curve, Point2D& nearest) const
{
  return m_impl->distance(curve, nearest);
}

double Point2D::distance(const IShape2D& shape, Point2D& nearest) const
{
  return m_impl->distance(shape, nearest);
}

Line2D Point2D::lineTo(const Point2D& other) const
{
  return m_impl->lineTo(other);
}

QRNReal2D Point2D::coord() const
{
  return m_impl->coord();
}

double Point2D::coord(int i) const
{
  return m_impl->coord(i);
}

double Point2D::operator()(int i) const
{
  return (*m_impl)(i);
}

double Point2D::operator[](int i) const
{
  return (*m_impl)[i];
}

Point2D Point2D::rotate(const Point2D& centre, double angle) const
{
  return m_impl->rotate(centre, angle);
}

Point2D Point2D::translate(const Line2D& line, double d) const
{
  return m_impl->translate(line, d);
}

Point2D Point2D::incidentPointAtFixedAngle(const Line2D& line, double angle) const
{
  return m_impl->incidentPointAtFixedAngle(line, angle);
}

// A null path is replaced before decoding. The decoded temporary lives to the end of the full
// expression, so its c_str() stays valid throughout the call of the wide overload.
void Point2D::printOnFile(const char* path) const
{
  // Narrow paths are UTF-8.
  printOnFile(QRN::FileUtility::utf8_decode(path ? path : "").c_str());
}

void Point2D::printOnFile(const wchar_t* path) const
{
  details::exportPointOnFile(path ? path : L"", *this);
}

bool operator==(const Point2D& a, const Point2D& b)
{
  return a.equals(b);
}

bool operator!=(const Point2D& a, const Point2D& b)
{
  return !a.equals(b);
}

}  // namespace ShapeKernel
}  // namespace QRN
