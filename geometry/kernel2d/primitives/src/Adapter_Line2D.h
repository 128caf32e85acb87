/*
 * Carries the calls of a Line2D handle to a line of one metric, converting arguments on the way in
 * and wrapping points and lines on the way out. The operations are const: moving, rotating or
 * translating yields a new line and leaves the held one as it was. Equality is the one operation
 * worked out here instead of being forwarded, with a separate direction test for each metric. A
 * handle without a line meets an object that throws on geometric calls but still answers the two
 * metric queries.
 */
#pragma once
// The line implementations (Adapter_Line2D<Euclidean>, Adapter_Line2D<Ellipsoidic>,
// each holding one concrete line) and the null object Invalid_Line2D.

#include <ShapeKernel/Interface_Line2D.h>

#include "MetricTraits.h"

#include <ShapeKernel/Settings.h>

#include <cmath>

#include <type_traits>

namespace QRN {
namespace ShapeKernel {

template <class Metric>
class Adapter_Line2D final : public Interface_Line2D
{
public:
  using Traits = details::MetricTraits<Metric>;
  using Line = typename Traits::Line;

  explicit Adapter_Line2D(const Line& line) : m_line(line) {}

  Point2D origin() const override { return Point2D(m_line.origin()); }
  double azimuth() const override { return m_line.azimuth(); }
  double parameterAt(const Point2D& p) const override { return m_line.parameterAt(Traits::point(p)); }
  // Unlike extend on a box, this does not touch the held line; the caller must use the returned
  // handle to see the move.
  Line2D move(double s) const override { return Line2D(m_line.move(s)); }
  Line2D moveTo(const Point2D& p) const override { return Line2D(m_line.moveTo(Traits::point(p))); }
  Point2D pointFromOrigin(double s) const override { return Point2D(m_line.pointFromOrigin(s)); }
  Line2D rotate(const Point2D& centre, double angle) const override
  {
    return Line2D(m_line.rotate(Traits::point(centre), angle));
  }
  Line2D rotate(double angle) const override { return Line2D(m_line.rotate(angle)); }
  bool contains(const Point2D& p) const override { return m_line.contains(Traits::point(p)); }
  int getPointSide(const Point2D& p) const override { return m_line.getPointSide(Traits::point(p)); }
  bool intersect(const Box2D& box) const override { return m_line.intersect(Traits::box(box)); }
  std::vector<Point2D> intersect(const Line2D& other) const override
  {
    // Stays empty when the concrete lines yield no intersection, so callers test the size and need
    // no special value. The points keep the order in which the concrete line delivers them.
    std::vector<Point2D> points;
    for (const auto& p : m_line.intersect(Traits::line(other)))
      points.push_back(Point2D(p));
    return points;
  }
  Point2D projectPoint(const Point2D& p) const override { return Point2D(m_line.projectPoint(Traits::point(p))); }
  double angleBetween(const Line2D& other) const override { return m_line.angleBetween(Traits::line(other)); }
  // Each contains the other's origin and the directions are parallel, in
  // either sense (lines crossing at their origins are not equal).
  bool equals(const Line2D& other) const override
  {
    // Converted before any comparison, so a line of the other metric is refused by the conversion
    // and never reported as merely different.
    const Line& o = Traits::line(other);
    // Both directions are needed. With origins (0,0) and (5,0) and directions (1,0) and (0,1), the
    // first line contains (5,0) but the second does not contain (0,0), so the lines differ.
    if (!m_line.contains(o.origin()) || !o.contains(m_line.origin()))
      return false;
    // The origin test alone passes for two lines that share an origin, whatever their directions,
    // so the directions decide here.
    if constexpr (std::is_same<Metric, Euclidean>::value) {
      const QRNReal2D& a = m_line.direction();
      const QRNReal2D& b = o.direction();
      // The cross product vanishes for parallel directions in either sense: (1,0) and (-1,0) give
      // 1*0 - 0*(-1) = 0, while (1,0) and (0,1) give 1 and fail. It scales with the lengths of
      // both vectors, as nothing is normalised here.
      return std::fabs(a.x * b.y - a.y * b.x) <= tolerance;
    } else {
      // The angle is in degrees, hence the factor. Taking the sine lets 0 and 180 degrees both
      // pass, which keeps opposite directions equal, while 90 degrees gives 1 and fails.
      return std::fabs(std::sin(m_line.angleBetween(o) * M_PI / 180.0)) <= ellipsoid.tol3;
    }
  }
  Line2D translate(const Line2D& along, double distance) const override
  {
    return Line2D(m_line.translate(Traits::line(along), distance));
  }
  bool isForward(const Point2D& p) const override { return m_line.isForward(Traits::point(p)); }
  bool isBackward(const Point2D& p) const override { return m_line.isBackward(Traits::point(p)); }
  const LineEuclidean2D* isEuclidean() const override
  {
    // Only the matching branch is compiled for each metric, since the address of m_line converts
    // to just one of the two pointer types. The caller gets a view of the member, not a copy.
    if constexpr (std::is_same<Metric, Euclidean>::value)
      return &m_line;
    else
      return nullptr;
  }
  const LineEllipsoidic2D* isEllipsoidic() const override
  {
    if constexpr (std::is_same<Metric, Ellipsoidic>::value)
      return &m_line;
    else
      return nullptr;
  }

private:
  Line m_line;
};

class Invalid_Line2D final : public Interface_Line2D
{
public:
  static Invalid_Line2D& instance();

  Point2D origin() const override { details::throwInvalidGeometry(); }
  double azimuth() const override { details::throwInvalidGeometry(); }
  double parameterAt(const Point2D&) const override { details::throwInvalidGeometry(); }
  Line2D move(double) const override { details::throwInvalidGeometry(); }
  Line2D moveTo(const Point2D&) const override { details::throwInvalidGeometry(); }
  Point2D pointFromOrigin(double) const override { details::throwInvalidGeometry(); }
  Line2D rotate(const Point2D&, double) const override { details::throwInvalidGeometry(); }
  Line2D rotate(double) const override { details::throwInvalidGeometry(); }
  bool contains(const Point2D&) const override { details::throwInvalidGeometry(); }
  int getPointSide(const Point2D&) const override { details::throwInvalidGeometry(); }
  bool intersect(const Box2D&) const override { details::throwInvalidGeometry(); }
  std::vector<Point2D> intersect(const Line2D&) const override { details::throwInvalidGeometry(); }
  Point2D projectPoint(const Point2D&) const override { details::throwInvalidGeometry(); }
  double angleBetween(const Line2D&) const override { details::throwInvalidGeometry(); }
  bool equals(const Line2D&) const override { details::throwInvalidGeometry(); }
  Line2D translate(const Line2D&, double) const override { details::throwInvalidGeometry(); }
  bool isForward(const Point2D&) const override { details::throwInvalidGeometry(); }
  bool isBackward(const Point2D&) const override { details::throwInvalidGeometry(); }
  // The two queries return null without throwing, so a caller can test the metric of an invalid
  // line before using it.
  const LineEuclidean2D* isEuclidean() const override { return nullptr; }
  const LineEllipsoidic2D* isEllipsoidic() const override { return nullptr; }

private:
  Invalid_Line2D() = default;
};

}  // namespace ShapeKernel
}  // namespace QRN
