#pragma once
// Bounds on the sampler's kernel measures from positions in space: where a
// bound settles a comparison with the step, the kernel's geodesics (or its
// planar segments) need not be asked; where it does not, they are.
//
// A geographic working system: each point's Earth-centred position on the
// kernel's ellipsoid (height 0). A geodesic of length s and its chord c
// differ by at most s^3 / (24 rho^2), rho the least radius of curvature of
// the ellipsoid, and the geodesic strays at most s^2 / (8 rho) from its
// chord; so straight distances in space bound the geodesic ones, and the
// distance from a point to the chord segment bounds its distance to the
// geodesic segment. The kernel's own searches stop within a tenth of its
// distance tolerance; the slack below is ten times that.
//
// A projected working system: the plane, and the kernel's planar tolerance,
// which its segments' nearest points round to.

#include <ShapeKernel/EllipsoidicEngine.h>
#include <ShapeKernel/PointEllipsoidic2D.h>
#include <ShapeKernel/Settings.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace QRN {
namespace ShapeBridge {

// A converted sample: the working system's x, y and height as the
// transformation gave them, the kernel's coordinates of the point
// (longitude wrapped) and its position for the bounds.
struct WorkingSample
{
  double x = 0.0;
  double y = 0.0;
  double h = 0.0;
  double coord0 = 0.0;
  double coord1 = 0.0;
  double space[3] = {0.0, 0.0, 0.0};
};

// The answer of a bound: below the step, not below it, or not settled.
enum class Settled { Below, NotBelow, Open };

class QuickMeasures
{
public:
  explicit QuickMeasures(bool geographic) : geographic(geographic)
  {
    // The bounds hold on the ellipsoid the kernel measures on: its records at
    // WGS 84, the ellipsoid its solver is built from at load.
    const ShapeKernel::EllipsoidParameters& w = ShapeKernel::kWgs84Parameters;
    const ShapeKernel::EllipsoidicEngine::EllipsoidParameters& e = ShapeKernel::EllipsoidicEngine::engineEllipsoid;
    usable = !geographic || (e.a == w.a && e.f == w.f && ShapeKernel::ellipsoid.a == w.a &&
                             ShapeKernel::ellipsoid.f == w.f && e.tol <= kKernelTolerance &&
                             e.tol2 <= kKernelFineTolerance);
    if (geographic) {
      a = w.a;
      e2 = w.f * (2.0 - w.f);
      // The meridian's radius at the equator, less a little.
      const double rho = a * (1.0 - e2) * 0.999;
      inverseRho = 1.0 / rho;
    }
  }

  void place(WorkingSample& s) const
  {
    if (!geographic) {
      s.space[0] = s.coord0;
      s.space[1] = s.coord1;
      s.space[2] = 0.0;
      return;
    }
    double sinLat = 0.0;
    double cosLat = 0.0;
    double sinLon = 0.0;
    double cosLon = 0.0;
    if (!near(s.coord1, reference.lat, sinLat, cosLat, reference.sinLat, reference.cosLat) ||
        !near(s.coord0, reference.lon, sinLon, cosLon, reference.sinLon, reference.cosLon)) {
      sinLat = std::sin(s.coord1 * kDegree);
      cosLat = std::cos(s.coord1 * kDegree);
      sinLon = std::sin(s.coord0 * kDegree);
      cosLon = std::cos(s.coord0 * kDegree);
      if (!reference.set && std::isfinite(s.coord0) && std::isfinite(s.coord1))
        reference = Reference{true, s.coord0, s.coord1, sinLat, cosLat, sinLon, cosLon};
    }
    const double n = a / std::sqrt(1.0 - e2 * sinLat * sinLat);
    s.space[0] = n * cosLat * cosLon;
    s.space[1] = n * cosLat * sinLon;
    s.space[2] = n * (1.0 - e2) * sinLat;
  }

  // The sampler's deviation of the midpoint m from the interval p0-p1
  // against the step: when distance(p0, p1) is above the step, the distance
  // from m to the segment p0-p1, else the larger distance from m to an end.
  Settled deviation(const WorkingSample& p0, const WorkingSample& p1, const WorkingSample& m, double step) const
  {
    if (!usable || !inRange(p0) || !inRange(p1) || !inRange(m))
      return Settled::Open;
    const double c = straight(p0, p1);
    // The planar roundings scale with the coordinates; the geographic slack is fixed.
    const double scale = geographic ? 1.0 : slackScale(p0, p1, m);
    // The kernel's distance of p0 and p1 lies in [c - below, c + above].
    const double below = geographic ? kSpaceSlack : planarSlack(scale);
    const double above = geographic ? longer(c) + kSpaceSlack : planarSlack(scale);
    if (!(c < kLongest))
      return Settled::Open;
    double reach = 0.0;
    double bound = 0.0;
    if (c - below > step) {
      // A segment the kernel builds without refusing it (its ends far from equal).
      if (!(c > kShortest * tolerance()))
        return Settled::Open;
      reach = toSegment(p0, p1, m);
      if (!(reach < kLongest))
        return Settled::Open;
      bound = geographic ? c * c * 1.01 * inverseRho / 8.0 + longer(reach) + kKernelSlack
                         : 2.0 * tolerance() + planarSlack(scale);
    } else if (c + above <= step) {
      reach = std::max(straight(p1, m), straight(p0, m));
      if (!(reach < kLongest))
        return Settled::Open;
      bound = geographic ? longer(reach) + kSpaceSlack : planarSlack(scale);
    } else {
      return Settled::Open;
    }
    if (reach + bound < step)
      return Settled::Below;
    if (reach - bound >= step)
      return Settled::NotBelow;
    return Settled::Open;
  }

  // True when the kernel surely finds the two points apart (not equal).
  bool apart(const WorkingSample& p, const WorkingSample& q) const
  {
    if (!usable || !inRange(p) || !inRange(q))
      return false;
    const double d = straight(p, q);
    return geographic ? d > 2.0 * tolerance() + kSpaceSlack : d > 2.0 * tolerance() + planarSlack(slackScale(p, q, q));
  }

private:
  static constexpr double kDegree = 3.14159265358979323846 / 180.0;

  // The first placed sample's angles: the samples of one curve lie close to
  // it, and the sine and cosine of an angle a little off it follow from its
  // own by the sum formulas, with the short series of the small difference
  // (the terms left out are below 1e-24 within kNearAngle). Positions so
  // made differ from those of the library functions by a few units of the
  // last place, far inside kSpaceSlack.
  struct Reference
  {
    bool set = false;
    double lon = 0.0;
    double lat = 0.0;
    double sinLat = 0.0;
    double cosLat = 0.0;
    double sinLon = 0.0;
    double cosLon = 0.0;
  };

  static constexpr double kNearAngle = 1e-3;  // radians

  bool near(double angle, double base, double& sine, double& cosine, double sinBase, double cosBase) const
  {
    if (!reference.set)
      return false;
    const double d = (angle - base) * kDegree;
    if (!(std::fabs(d) < kNearAngle))
      return false;
    const double d2 = d * d;
    const double sd = d * (1.0 - d2 * (1.0 / 6.0) * (1.0 - d2 * (1.0 / 20.0)));
    const double cd = 1.0 - d2 * 0.5 * (1.0 - d2 * (1.0 / 12.0) * (1.0 - d2 * (1.0 / 30.0)));
    sine = sinBase * cd + cosBase * sd;
    cosine = cosBase * cd - sinBase * sd;
    return true;
  }

  // Distances within which the bounds are used, metres or planar units.
  static constexpr double kLongest = 1000.0;
  // A chord this many tolerances long or more makes a segment of the kernel.
  static constexpr double kShortest = 100.0;
  // Rounding of the Earth-centred positions (about 1e-9 m) and of the
  // kernel's geodesics, generously.
  static constexpr double kSpaceSlack = 1e-7;
  // The kernel's foot searches end within a tenth of its distance tolerance.
  static constexpr double kKernelSlack = 2e-6;
  // The distance tolerance of the kernel's engine that the slack above allows,
  // and the fine tolerance within which its nearest points snap to an end.
  static constexpr double kKernelTolerance = 1e-6;
  static constexpr double kKernelFineTolerance = 1e-9;

  bool inRange(const WorkingSample& s) const
  {
    if (!geographic)
      return std::isfinite(s.coord0) && std::isfinite(s.coord1);
    // Away from the poles, where the kernel's segments take other ways.
    return std::fabs(s.coord1) < 89.5 && std::isfinite(s.coord0);
  }

  double tolerance() const
  {
    return geographic ? ShapeKernel::EllipsoidicEngine::engineEllipsoid.tol : ShapeKernel::tolerance;
  }

  // The most a geodesic of chord c exceeds it.
  double longer(double c) const
  {
    const double s = c * 1.01;
    return s * s * s * inverseRho * inverseRho / 24.0;
  }

  static double slackScale(const WorkingSample& p, const WorkingSample& q, const WorkingSample& r)
  {
    return std::max({std::fabs(p.coord0), std::fabs(p.coord1), std::fabs(q.coord0), std::fabs(q.coord1),
                     std::fabs(r.coord0), std::fabs(r.coord1), 1.0});
  }

  // The planar kernel's roundings against these: a few units of the last place.
  static double planarSlack(double scale) { return 64.0 * DBL_EPSILON * scale; }

  static double straight(const WorkingSample& p, const WorkingSample& q)
  {
    const double dx = p.space[0] - q.space[0];
    const double dy = p.space[1] - q.space[1];
    const double dz = p.space[2] - q.space[2];
    return std::sqrt(dx * dx + dy * dy + dz * dz);
  }

  // From m to the straight segment p0-p1.
  static double toSegment(const WorkingSample& p0, const WorkingSample& p1, const WorkingSample& m)
  {
    double d[3];
    double w[3];
    double dd = 0.0;
    double wd = 0.0;
    for (int k = 0; k < 3; ++k) {
      d[k] = p1.space[k] - p0.space[k];
      w[k] = m.space[k] - p0.space[k];
      dd += d[k] * d[k];
      wd += w[k] * d[k];
    }
    const double t = dd > 0.0 ? std::min(1.0, std::max(0.0, wd / dd)) : 0.0;
    double r = 0.0;
    for (int k = 0; k < 3; ++k) {
      const double e = w[k] - t * d[k];
      r += e * e;
    }
    return std::sqrt(r);
  }

  bool geographic;
  bool usable = true;
  mutable Reference reference;  // set by the first sample placed
  double a = 0.0;
  double e2 = 0.0;
  double inverseRho = 0.0;
};

}  // namespace ShapeBridge
}  // namespace QRN
