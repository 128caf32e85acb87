/*
 * Hands the segment's curve operations to the partner curve's implementation, which knows its own
 * kind, and decides when two segments count as equal. For projections the results come back from
 * the partner's side and are swapped before they reach the caller.
 */
#include <ShapeKernel/Segment2D.h>

#include <ShapeKernel/Curve2D.h>
#include <ShapeKernel/SegmentEllipsoidic2D.h>
#include <ShapeKernel/SegmentEuclidean2D.h>

#include "CurveSupport.h"

namespace QRN {
namespace ShapeKernel {

std::vector<Point2D> Segment2D::intersect(const Curve2D& c, bool flag) const
{
  return c.implementation()->intersectSegment(*m_impl, flag);
}

Point2D Segment2D::nearestPoint(const Curve2D& c, Point2D& out) const
{
  return c.implementation()->nearestPointSegment(*m_impl, out);
}

std::pair<Point2D, Point2D> Segment2D::projectCurve(const Curve2D& c, Point2D& p, Point2D& q) const
{
  Point2D r;
  Point2D s;
  // The partner returns the points on itself and writes the segment's points into r and s, so the
  // pairs trade places below.
  const std::pair<Point2D, Point2D> ab = c.implementation()->projectOnSegment(*m_impl, r, s);
  p = ab.first;
  q = ab.second;
  return {r, s};
}

std::pair<Point2D, Point2D> Segment2D::projectOnCurve(const Curve2D& c, Point2D& p, Point2D& q) const
{
  Point2D r;
  Point2D s;
  const std::pair<Point2D, Point2D> ab = c.implementation()->projectSegment(*m_impl, r, s);
  p = ab.first;
  q = ab.second;
  return {r, s};
}

namespace details {

namespace {

template <class S>
bool segmentEndsCoincide(const S& a, const S& b)
{
  const auto& a0 = a.startPoint();
  const auto& a1 = a.endPoint();
  const auto& b0 = b.startPoint();
  const auto& b1 = b.endPoint();
  // Direction is ignored: A to B equals B to A, but one shared end is not enough.
  return (a0.equals(b0) && a1.equals(b1)) || (a0.equals(b1) && a1.equals(b0));
}

}  // namespace

bool curvesEqual(const SegmentEuclidean2D& a, const SegmentEuclidean2D& b)
{
  return segmentEndsCoincide(a, b);
}

bool curvesEqual(const SegmentEllipsoidic2D& a, const SegmentEllipsoidic2D& b)
{
  return segmentEndsCoincide(a, b);
}

}  // namespace details

}  // namespace ShapeKernel
}  // namespace QRN
