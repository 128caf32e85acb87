/*
 * Gives a Box2D handle its behaviour. A call on the handle reaches one of these classes, which
 * converts the argument handles to its own metric, runs the concrete box and wraps the result in a
 * handle again. A handle without a box is served by an object that throws, so callers need no null
 * test. The isEuclidean and isEllipsoidic pointers are how a handle learns which metric it holds.
 */
#pragma once
// The box implementations (Adapter_Box2D<Euclidean>, Adapter_Box2D<Ellipsoidic>,
// each holding one concrete box, changed in place by extend and fatten) and the
// null object Invalid_Box2D.

#include <ShapeKernel/Interface_Box2D.h>

#include "MetricTraits.h"

#include <type_traits>

namespace QRN {
namespace ShapeKernel {

template <class Metric>
class Adapter_Box2D final : public Interface_Box2D
{
public:
  using Traits = details::MetricTraits<Metric>;
  using Box = typename Traits::Box;

  explicit Adapter_Box2D(const Box& box) : m_box(box) {}

  Point2D center() const override { return Point2D(m_box.center()); }
  Point2D corner(int i) const override { return Point2D(m_box.corner(i)); }
  QRNReal2D size() const override { return m_box.size(); }
  bool empty() const override { return m_box.empty(); }
  bool finite() const override { return m_box.finite(); }
  // The held box is changed first and the result then wrapped, so the returned handle gets an
  // adapter of its own. Extending that result later leaves this box alone, whereas handles that
  // share this adapter do see the change made here.
  Box2D extend(const Box2D& other) override { return Box2D(m_box.extend(Traits::box(other))); }
  Box2D extend(const Point2D& p) override { return Box2D(m_box.extend(Traits::point(p).coord())); }
  Box2D fatten(double d) override { return Box2D(m_box.fatten(d)); }
  // The tolerance goes through untouched; in the ellipsoidic box a negative t selects the
  // ellipsoid's own tolerance.
  bool contains(const QRNReal2D& p, double t) const override { return m_box.contains(p, t); }
  bool contains(const Point2D& p, double t) const override { return m_box.contains(Traits::point(p), t); }
  bool overlaps(const Box2D& other, double t) const override { return m_box.overlaps(Traits::box(other), t); }
  double approximatedDistance(const Point2D& p) const override
  {
    return m_box.approximatedDistance(Traits::point(p));
  }
  Point2D pointFromOrigin(double a, double b) const override { return Point2D(m_box.pointFromOrigin(a, b)); }
  Point2D minCoord() const override { return Point2D(m_box.minCoord()); }
  Point2D maxCoord() const override { return Point2D(m_box.maxCoord()); }
  const BoxEuclidean2D* isEuclidean() const override
  {
    // Decided at compile time because &m_box has the wrong pointer type in the other
    // instantiation, where a plain if would not compile. The pointer refers to the member and is
    // valid only while this adapter lives.
    if constexpr (std::is_same<Metric, Euclidean>::value)
      return &m_box;
    else
      return nullptr;
  }
  const BoxEllipsoidic2D* isEllipsoidic() const override
  {
    if constexpr (std::is_same<Metric, Ellipsoidic>::value)
      return &m_box;
    else
      return nullptr;
  }

private:
  Box m_box;
};

class Invalid_Box2D final : public Interface_Box2D
{
public:
  static Invalid_Box2D& instance();

  Point2D center() const override { details::throwInvalidGeometry(); }
  Point2D corner(int) const override { details::throwInvalidGeometry(); }
  QRNReal2D size() const override { details::throwInvalidGeometry(); }
  bool empty() const override { details::throwInvalidGeometry(); }
  bool finite() const override { details::throwInvalidGeometry(); }
  Box2D extend(const Box2D&) override { details::throwInvalidGeometry(); }
  Box2D extend(const Point2D&) override { details::throwInvalidGeometry(); }
  Box2D fatten(double) override { details::throwInvalidGeometry(); }
  bool contains(const QRNReal2D&, double) const override { details::throwInvalidGeometry(); }
  bool contains(const Point2D&, double) const override { details::throwInvalidGeometry(); }
  bool overlaps(const Box2D&, double) const override { details::throwInvalidGeometry(); }
  double approximatedDistance(const Point2D&) const override { details::throwInvalidGeometry(); }
  Point2D pointFromOrigin(double, double) const override { details::throwInvalidGeometry(); }
  Point2D minCoord() const override { details::throwInvalidGeometry(); }
  Point2D maxCoord() const override { details::throwInvalidGeometry(); }
  // Null instead of an exception: Box2D::isValid asks both questions and must get an answer of
  // false here, not a throw.
  const BoxEuclidean2D* isEuclidean() const override { return nullptr; }
  const BoxEllipsoidic2D* isEllipsoidic() const override { return nullptr; }

private:
  // Private, so that instance() is the one way to reach an invalid box.
  Invalid_Box2D() = default;
};

}  // namespace ShapeKernel
}  // namespace QRN
