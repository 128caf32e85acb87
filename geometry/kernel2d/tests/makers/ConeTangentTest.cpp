// Minimal cones and bands over curves, the shadow of a box on a line, and the
// fixed-angle tangent search on a geodesic circle.

#include <ShapeKernel/BoundaryEllipsoidic.h>
#include <ShapeKernel/Box2D.h>
#include <ShapeKernel/BoxEuclidean2D.h>
#include <ShapeKernel/Curve2D.h>
#include <ShapeKernel/EllipsoidicEngine.h>
#include <ShapeKernel/GeometricException.h>
#include <ShapeKernel/Interface_Curve2D.h>
#include <ShapeKernel/Line2D.h>
#include <ShapeKernel/LineEuclidean2D.h>
#include <ShapeKernel/MinimalCone.h>
#include <ShapeKernel/Point2D.h>
#include <ShapeKernel/PointEuclidean2D.h>
#include <ShapeKernel/Segment2D.h>

#include "StraightTestCurves.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace QRN::ShapeKernel;
namespace engine = QRN::ShapeKernel::EllipsoidicEngine;

namespace {

Curve2D segment(double x0, double y0, double x1, double y1)
{
  return StraightTestCurves::straight(x0, y0, x1, y1);
}

// A geodesic circle: centre and radius (m); tangents and tangency points from the
// spherical construction placed on the ellipsoid.
class GeodesicCircle final : public BoundaryEllipsoidic
{
public:
  GeodesicCircle(PointEllipsoidic2D centre, double radius) : m_centre(centre), m_radius(radius) {}

  PointEllipsoidic2D BoundaryEllipsoidic_centerPoint() const override { return m_centre; }
  double BoundaryEllipsoidic_radius() const override { return m_radius; }
  std::vector<PointEllipsoidic2D> BoundaryEllipsoidic_tangencyPointsOfParallel(
    const LineEllipsoidic2D& line) const override
  {
    const double az = line.moveTo(m_centre).azimuth();
    return {at(az + 90.0), at(az - 90.0)};
  }
  std::vector<PointEllipsoidic2D> BoundaryEllipsoidic_tangentTowardsPoint(const PointEllipsoidic2D& p) const override
  {
    const double d = m_centre.distance(p);
    if (d <= m_radius)
      return {};
    const double r = engine::engineEllipsoid.r;
    const double theta = std::acos(std::tan(m_radius / r) / std::tan(d / r)) * 180.0 / M_PI;
    const double az = m_centre.lineTo(p).azimuth();
    return {at(az + theta), at(az - theta)};
  }
  std::vector<PointEllipsoidic2D> BoundaryEllipsoidic_intersectLine(const LineEllipsoidic2D&) const override
  {
    return {};
  }
  LineEllipsoidic2D BoundaryEllipsoidic_tangent(const PointEllipsoidic2D& p) const override
  {
    return LineEllipsoidic2D(p, m_centre.lineTo(p).moveTo(p).azimuth() + 90.0);
  }

private:
  PointEllipsoidic2D at(double azimuth) const
  {
    return LineEllipsoidic2D(m_centre, azimuth).pointFromOrigin(m_radius);
  }

  PointEllipsoidic2D m_centre;
  double m_radius;
};

}  // namespace

TEST(MinimalCone, BandAcrossALine)
{
  const Line2D north(LineEuclidean2D(PointEuclidean2D(0, 0), 0.0));
  EXPECT_TRUE(minimalCone(std::vector<Curve2D>(), north).empty());
  // Offsets across a northward line grow westward (the line turned counter-clockwise).
  const std::vector<Point2D> band =
    minimalCone({segment(1, 0, 2, 5), segment(-3, 1, 4, 2), segment(0, 0, -2, 9)}, north);
  ASSERT_EQ(band.size(), 2u);
  EXPECT_EQ(band[0].coord().x, 4.0);
  EXPECT_EQ(band[1].coord().x, -3.0);
  // Two points with the same offset: the later one is kept.
  const std::vector<Point2D> tie = minimalCone({segment(5, 0, 1, 0), segment(5, 7, 1, 1)}, north);
  EXPECT_EQ(tie[0].coord().y, 7.0);
  EXPECT_THROW(minimalCone({Curve2D()}, north), QRN::EXCEPTION::InvalidGeometry);
}

TEST(MinimalCone, SectorFromAnApex)
{
  const Point2D apex(PointEuclidean2D(0, 0));
  EXPECT_TRUE(minimalCone(std::vector<Curve2D>(), apex).empty());
  // Gathering the points of an invalid curve fails: no sector.
  EXPECT_TRUE(minimalCone({Curve2D()}, apex).empty());
  // One segment seen from the apex: the sector between its two ends.
  const std::vector<Point2D> sector = minimalCone({segment(1, 1, 1, 2)}, apex);
  ASSERT_EQ(sector.size(), 2u);
  EXPECT_EQ(sector[0].coord().x + sector[1].coord().x, 2.0);
  EXPECT_EQ(sector[0].coord().y + sector[1].coord().y, 3.0);
}

TEST(Shadow, OfABoxOnALine)
{
  const Line2D east(LineEuclidean2D(PointEuclidean2D(0, 0), 90.0));
  const Segment2D shadow = east.getShadow(Box2D(BoxEuclidean2D(QRNReal2D(1, 1), QRNReal2D(2, 3))));
  EXPECT_NEAR(shadow.startPoint().coord().x, 1.0, 1e-12);
  EXPECT_NEAR(shadow.endPoint().coord().x, 2.0, 1e-12);
  EXPECT_NEAR(shadow.endPoint().coord().y, 0.0, 1e-12);
  EXPECT_THROW(east.getShadow(Box2D()), QRN::EXCEPTION::InvalidGeometry);
}

TEST(FixedAngleTangents, OnAGeodesicCircle)
{
  const GeodesicCircle circle(PointEllipsoidic2D(10.0, 45.0), 5000.0);
  // A meridian 0.2 degree east of the centre, northward.
  const LineEllipsoidic2D line(PointEllipsoidic2D(10.2, 44.9), 0.0);
  for (double angle : {30.0, 60.0, 90.0}) {
    const auto records = circle.fixedAngleTangencies(line, angle);
    ASSERT_FALSE(records.empty()) << angle;
    for (const auto& record : records) {
      const PointEllipsoidic2D& onLine = record.first;
      const PointEllipsoidic2D& touching = record.second;
      EXPECT_TRUE(line.contains(onLine)) << angle;
      EXPECT_NEAR(circle.BoundaryEllipsoidic_centerPoint().distance(touching), 5000.0, 1e-6) << angle;
      // The geodesic towards the point of tangency meets the line under the angle.
      const double between = std::fabs(line.moveTo(onLine).angleBetween(onLine.lineTo(touching)));
      EXPECT_NEAR(std::min(between, 180.0 - between), std::min(angle, 180.0 - angle), 1e-6) << angle;
    }
  }
  // An angle of 0: tangents never meet the line at that angle... unless parallel; the
  // search gives no record.
  EXPECT_TRUE(circle.fixedAngleTangencies(line, 0.0).empty());
}
