#pragma once
// What the shape code needs of a loop of the ellipsoid beyond its curves: the
// pole it holds. A loop round a pole holds it on one side, and no box of its
// curves reaches it; longitudes are read as they run along the loop, across
// the 180th meridian and round the poles.

#include <ShapeKernel/ShapeKernelExport.h>

#include <ShapeKernel/Box2D.h>
#include <ShapeKernel/Curve2D.h>
#include <ShapeKernel/PointEllipsoidic2D.h>

#include <memory>
#include <vector>

namespace QRN {
namespace ShapeKernel {
namespace details {

// The pole on the left of a closed loop of the ellipsoid (its inside when it
// runs counter-clockwise): +1 the north pole, -1 the south pole, 0 neither (or
// both, for a loop holding all but a cap). The loop's longitude turns, each
// step wrapped into [-180, 180]; a pole the loop passes through (within
// ellipsoid.tol) lies on the loop and is taken as outside: its step turns the
// way that leaves it on the right, GeographicLib's limit at a pole seen from
// the loop's outer side. 0 for a plane loop.
SHAPEKERNEL_EXPORT int poleOnLeft(const std::vector<Curve2D>& loop);

// Two geodesic segments of a loop, the first ending where the second starts,
// that can meet nowhere but at that joint: shortest geodesics from one point
// meet again only past half the earth's girth, or along a stretch where the
// second turns back on the first. False when unsure (not two ellipsoidic
// segments, a long one, a joint near a pole, a turn back within a milliradian).
SHAPEKERNEL_EXPORT bool meetOnlyAtJoint(const Curve2D& first, const Curve2D& second);

// The length across a box: the distance between its lower and upper corners,
// and for a box over half the longitudes or more (round a pole) also the
// distance over the pole between its edge meridians, which the corners, on
// one meridian, miss.
SHAPEKERNEL_EXPORT double boxDiagonal(const Box2D& box);

// The box widened to every longitude and to the pole (+1 north, -1 south);
// unchanged for 0 or a plane box.
SHAPEKERNEL_EXPORT Box2D boxReachingPole(const Box2D& box, int pole);

// A loop of geodesic sides prepared for many point questions on the
// auxiliary sphere, where each side lies within its longitude lag of the great
// arc between its ends. A point well off every side (and off every side's
// antipodal image) is placed by the turn the loop makes round it: a whole turn
// to the left holds it on the loop's left, one to the right on its right. What
// lies near a side, or cannot be told this way, is left to the exact test.
// Built once and read-only afterwards; any number of threads may ask.
class SHAPEKERNEL_EXPORT PreparedGeodesicLoop
{
public:
  enum class Place
  {
    Left,
    Right,
    Unknown
  };

  // Null unless every curve is a geodesic segment or polyline of the ellipsoid
  // with sides below two radians of arc. box: the loop's box, in which its
  // left side lies when it is the smaller side.
  static std::unique_ptr<const PreparedGeodesicLoop> prepare(const std::vector<Curve2D>& loop, const Box2D& box);

  // near: metres within which a point counts as near a side (at least the
  // tolerance the exact test applies).
  Place locate(const PointEllipsoidic2D& p, double near) const;
  // The side the loop encloses, the smaller one (what a side ray finds inside):
  // Left or Right, Unknown for a loop near half the sphere.
  Place enclosed() const { return m_enclosed; }

  // A unit vector of the auxiliary sphere.
  struct Vector
  {
    double x, y, z;
  };

private:
  struct Side
  {
    Vector a, b, normal;           // ends, unit normal of their great circle
    double length;                 // |a x b|
    double ab;                     // a . b
    double margin;                 // radians: the side's lag from its arc, and more
    double sinMargin;
  };

  PreparedGeodesicLoop() = default;
  // The side's turn round v (radians, left positive), or false when v or its
  // antipode lies within margin + near of it.
  bool turnRound(const Side& s, const Vector& v, double near, double& turn) const;

  std::vector<Side> m_sides;
  Box2D m_box;
  bool m_leftSmaller = false;  // the left side is under half the sphere
  Place m_enclosed = Place::Unknown;
};

}  // namespace details
}  // namespace ShapeKernel
}  // namespace QRN
