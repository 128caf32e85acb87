/*
 * Curve2D and CurveKindHandle pass their queries on to a shared, immutable implementation, so
 * copying a handle copies a pointer and the curve's own class decides the answer. A handle without
 * a curve refers to a single null object instead of holding a null pointer. That object answers
 * false to kind and metric queries and throws InvalidGeometry on geometric ones. The forwarding
 * methods therefore dereference m_impl without a check, and constructors and assignments have to
 * keep it non-null.
 */
#include <ShapeKernel/Curve2D.h>

#include <ShapeKernel/Arc2D.h>
#include <ShapeKernel/ArcLocus2D.h>
#include <ShapeKernel/BufferCurve2D.h>
#include <ShapeKernel/Line2D.h>
#include <ShapeKernel/MovingSpiral2D.h>
#include <ShapeKernel/Point2D.h>
#include <ShapeKernel/PolyLine2D.h>
#include <ShapeKernel/RhumbLine2D.h>
#include <ShapeKernel/SegLocus2D.h>
#include <ShapeKernel/Segment2D.h>
#include <ShapeKernel/WindSpiral2D.h>

#include "Invalid_Curve2D.h"

namespace QRN {
namespace ShapeKernel {

Interface_Curve2D::~Interface_Curve2D() = default;

// The local static is created on first use, so handles that are themselves global objects can be
// built before this source file's own statics are initialised.
Invalid_Curve2D& Invalid_Curve2D::instance()
{
  static Invalid_Curve2D invalidCurve;
  return invalidCurve;
}

// The null object has static storage, so the shared pointer made here must not delete it when the
// last handle goes away.
Curve2D::Curve2D() : m_impl(details::sharedNullObject<const Interface_Curve2D>(Invalid_Curve2D::instance())) {}

// Delegating to the default constructor first installs the null object; a null argument then
// simply leaves it in place, and the handle is invalid instead of unusable.
Curve2D::Curve2D(std::shared_ptr<const Interface_Curve2D> implementation) : Curve2D()
{
  if (implementation)
    m_impl = std::move(implementation);
}

Curve2D::Curve2D(const Curve2D& other) = default;

Curve2D& Curve2D::operator=(const Curve2D& other)
{
  // The pointer is copied before the swap, so self-assignment is harmless and the previous
  // implementation is released only when copy leaves scope, after m_impl already holds the new
  // one. Copying also leaves other with a usable pointer.
  std::shared_ptr<const Interface_Curve2D> copy = other.m_impl;
  m_impl.swap(copy);
  return *this;
}

Curve2D::~Curve2D() = default;

// Validity is not stored: a curve is valid when it belongs to one of the two metrics, and the null
// object belongs to neither. A new implementation has to answer true to one of these queries or
// its handles count as invalid.
bool Curve2D::isValid() const
{
  return isEuclidean() || isEllipsoidic();
}

bool Curve2D::isEuclidean() const
{
  return m_impl->isEuclidean();
}

bool Curve2D::isEllipsoidic() const
{
  return m_impl->isEllipsoidic();
}

bool Curve2D::isSegment() const
{
  return m_impl->isSegment();
}

bool Curve2D::isArc() const
{
  return m_impl->isArc();
}

bool Curve2D::isWindSpiral() const
{
  return m_impl->isWindSpiral();
}

bool Curve2D::isMovingSpiral() const
{
  return m_impl->isMovingSpiral();
}

bool Curve2D::isSegLocus() const
{
  return m_impl->isSegLocus();
}

bool Curve2D::isArcLocus() const
{
  return m_impl->isArcLocus();
}

bool Curve2D::isPolyLine() const
{
  return m_impl->isPolyLine();
}

bool Curve2D::isRhumbLine() const
{
  return m_impl->isRhumbLine();
}

Point2D Curve2D::startPoint() const
{
  return m_impl->startPoint();
}

Point2D Curve2D::endPoint() const
{
  return m_impl->endPoint();
}

double Curve2D::length() const
{
  return m_impl->length();
}

// The distance is returned and the closest point comes back through nearest. On an invalid curve
// the call throws and nearest is left untouched.
double Curve2D::distance(const Point2D& p, Point2D& nearest) const
{
  return m_impl->distance(p, nearest);
}

bool Curve2D::isLyingOn(const Line2D& line) const
{
  return m_impl->isLyingOn(line);
}

std::vector<Point2D> Curve2D::intersect(const Line2D& line) const
{
  return m_impl->intersect(line);
}

namespace details {

// Starts from the same null object as an empty Curve2D, so both handle types behave alike when
// they hold no curve.
CurveKindHandle::CurveKindHandle()
  : m_impl(sharedNullObject<const Interface_Curve2D>(Invalid_Curve2D::instance()))
{
}

CurveKindHandle::CurveKindHandle(const CurveKindHandle& other) = default;

CurveKindHandle& CurveKindHandle::operator=(const CurveKindHandle& other)
{
  // Same copy-then-swap order as in Curve2D, for the same reasons.
  std::shared_ptr<const Interface_Curve2D> copy = other.m_impl;
  m_impl.swap(copy);
  return *this;
}

CurveKindHandle::~CurveKindHandle() = default;

bool CurveKindHandle::isValid() const
{
  return isEuclidean() || isEllipsoidic();
}

bool CurveKindHandle::isEuclidean() const
{
  return m_impl->isEuclidean();
}

bool CurveKindHandle::isEllipsoidic() const
{
  return m_impl->isEllipsoidic();
}

Point2D CurveKindHandle::startPoint() const
{
  return m_impl->startPoint();
}

Point2D CurveKindHandle::endPoint() const
{
  return m_impl->endPoint();
}

double CurveKindHandle::length() const
{
  return m_impl->length();
}

}  // namespace details

Segment2D::Segment2D() = default;

bool Segment2D::contains(const Point2D&) const
{
  if (!isValid())
    details::throwInvalidGeometry();
  details::throwNotImplemented(L"Segment2D", L"contains");
}

std::vector<Point2D> Segment2D::intersect(const Curve2D&, bool) const
{
  if (!isValid())
    details::throwInvalidGeometry();
  details::throwNotImplemented(L"Segment2D", L"intersect");
}
WindSpiral2D::WindSpiral2D() = default;
SegLocus2D::SegLocus2D() = default;
ArcLocus2D::ArcLocus2D() = default;
MovingSpiral2D::MovingSpiral2D() = default;
PolyLine2D::PolyLine2D() = default;
RhumbLine2D::RhumbLine2D() = default;
BufferCurve2D::BufferCurve2D() = default;
Arc2D::Arc2D() = default;

Point2D Arc2D::centerPoint() const
{
  if (!isValid())
    details::throwInvalidGeometry();
  details::throwNotImplemented(L"Arc2D", L"centerPoint");
}

}  // namespace ShapeKernel
}  // namespace QRN
