/*
 * On the plane a curve of constant azimuth is a straight segment, so this class holds one
 * SegmentEuclidean2D and lets it do the geometry. Methods that yield another rhumb line wrap the
 * resulting segment again, while parallel and bufferize return the segment's own result. For
 * operations between two rhumb lines, mostly the inner segments are paired.
 */
#include <ShapeKernel/RhumbLineEuclidean2D.h>

#include <ShapeKernel/Curve2D.h>
#include <ShapeKernel/GeometricException.h>
#include <ShapeKernel/Settings.h>
#include <ShapeKernel/Shape2D.h>

namespace QRN {
namespace ShapeKernel {

RhumbLineEuclidean2D::RhumbLineEuclidean2D(const PointEuclidean2D& a, const PointEuclidean2D& b) : m_segment(a, b) {}

// The end point is not given but follows from the line through start at this azimuth and the
// length along it.
RhumbLineEuclidean2D::RhumbLineEuclidean2D(const PointEuclidean2D& start, double azimuth, double length)
  : m_segment(LineEuclidean2D(start, azimuth), length)
{
}

RhumbLineEuclidean2D::RhumbLineEuclidean2D(const SegmentEuclidean2D& segment) : m_segment(segment) {}

// The direction is that of the whole segment, carried to the foot by adding end minus start. For
// ends (0,0) and (3,4) and a foot at (1.5,2), the second point is (4.5,6).
LineEuclidean2D RhumbLineEuclidean2D::tangent(const PointEuclidean2D& p) const
{
  double t = 0.0;
  const PointEuclidean2D foot = m_segment.projectPoint(p, t);
  return LineEuclidean2D(foot, PointEuclidean2D(foot.coord() + (endPoint().coord() - startPoint().coord())));
}

std::vector<PointEuclidean2D> RhumbLineEuclidean2D::specialPoints() const
{
  return {startPoint(), midPoint(), endPoint()};
}

RhumbLineEuclidean2D RhumbLineEuclidean2D::inverse() const
{
  return RhumbLineEuclidean2D(SegmentEuclidean2D(endPoint(), startPoint()));
}

// Cutting is left to the segment; its pieces keep their order and are wrapped one by one.
std::vector<RhumbLineEuclidean2D> RhumbLineEuclidean2D::split(const std::vector<PointEuclidean2D>& points) const
{
  std::vector<RhumbLineEuclidean2D> pieces;
  for (const SegmentEuclidean2D& piece : m_segment.split(points))
    pieces.emplace_back(piece);
  return pieces;
}

RhumbLineEuclidean2D RhumbLineEuclidean2D::rotate(const PointEuclidean2D& centre, double angle) const
{
  return RhumbLineEuclidean2D(m_segment.rotate(centre, angle));
}

RhumbLineEuclidean2D RhumbLineEuclidean2D::translate(const LineEuclidean2D& line, double distance) const
{
  return RhumbLineEuclidean2D(m_segment.translate(line, distance));
}

Curve2D RhumbLineEuclidean2D::parallel(double d) const
{
  return m_segment.parallel(d);
}

Shape2D RhumbLineEuclidean2D::bufferize(double d) const
{
  return m_segment.bufferize(d);
}

std::vector<PointEuclidean2D> RhumbLineEuclidean2D::intersectRhumbLine(const RhumbLineEuclidean2D& other,
                                                                       bool flag) const
{
  // Here the other curve is passed whole, not as its segment, since the segment has its own
  // operation for a rhumb line.
  return m_segment.intersectRhumbLine(other, flag);
}

PointEuclidean2D RhumbLineEuclidean2D::nearestPointRhumbLine(const RhumbLineEuclidean2D& other,
                                                             PointEuclidean2D& out) const
{
  return m_segment.nearestPointSegment(other.m_segment, out);
}

RhumbLineEuclidean2D::PointPair RhumbLineEuclidean2D::projectRhumbLine(const RhumbLineEuclidean2D& other,
                                                                      PointEuclidean2D& a, PointEuclidean2D& b) const
{
  return m_segment.projectSegment(other.m_segment, a, b);
}

RhumbLineEuclidean2D::PointPair RhumbLineEuclidean2D::projectOnRhumbLine(const RhumbLineEuclidean2D& other,
                                                                        PointEuclidean2D& a,
                                                                        PointEuclidean2D& b) const
{
  // The segment's result is converted to PointPair, whereas projectRhumbLine can return its pair
  // directly.
  return details::resultAs<PointPair>(m_segment.projectOnSegment(other.m_segment, a, b));
}

RhumbLineEuclidean2D makeRhumbLine(const PointEuclidean2D& a, const PointEuclidean2D& b)
{
  return RhumbLineEuclidean2D(a, b);
}

RhumbLineEuclidean2D makeRhumbLine(const PointEuclidean2D& start, double azimuth, double length)
{
  // Refuses negative lengths as well as those too short; a length equal to the tolerance is
  // accepted.
  if (length < tolerance)
    throw QRN::EXCEPTION::DegenerateGeometry();
  return RhumbLineEuclidean2D(start, azimuth, length);
}

}  // namespace ShapeKernel
}  // namespace QRN
