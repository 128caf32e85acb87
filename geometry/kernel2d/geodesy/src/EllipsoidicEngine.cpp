/*
 * Solves the direct and inverse geodesic problems on one process-wide ellipsoid and builds the
 * point equality and point-on-geodesic tests from them. Points and azimuths are held in radians,
 * while the solver works in degrees, so conversion happens at each solver call and results are
 * converted back and wrapped. The parameters and the solver are shared state that must change
 * together, which is why SetEllipsoidParameters replaces both. Nothing here locks that state, so a
 * parameter change must not overlap other engine calls. One distance routine bypasses the solver
 * and evaluates a closed series from the same parameters.
 */
#include <ShapeKernel/EllipsoidicEngine.h>

#include "GeodesicSolver.h"

#include <ShapeKernel/GeometricException.h>
#include <ShapeKernel/PointEllipsoidic2D.h>

#include <GeographicLib/Constants.hpp>

#include <cmath>
#include <limits>
#include <memory>

namespace QRN {
namespace ShapeKernel {
namespace EllipsoidicEngine {

// Must stay above engineLoad: objects in one source file are initialised in order of definition,
// and the load-time set-up reads these values.
EllipsoidParameters engineEllipsoid = {
  6378137.0, 6356752.314245, 0.00335281066474748, 6367435.679716, 1e-6, 5e-14, 1e-9};

namespace {

const double engineDegree = M_PI / 180.0;

std::unique_ptr<GeographicLib::Geodesic>& solverHolder()
{
  // A function-local static is constructed on first use, so the holder is valid even when another
  // file's static initialiser calls the engine early.
  static std::unique_ptr<GeographicLib::Geodesic> holder;
  return holder;
}

// The load-time set-up: the solver exists before the first engine call.
struct EngineLoad
{
  EngineLoad() { SetEllipsoidParameters(engineEllipsoid); }
} engineLoad;

}  // namespace

const GeographicLib::Geodesic& geodesicSolver()
{
  std::unique_ptr<GeographicLib::Geodesic>& holder = solverHolder();
  // Covers a call that arrives before engineLoad has run. The returned reference dies with the
  // next successful SetEllipsoidParameters, so callers must fetch it anew rather than keep it.
  if (!holder)
    holder.reset(new GeographicLib::Geodesic(engineEllipsoid.a, engineEllipsoid.f));
  return *holder;
}

void SetEllipsoidParameters(const EllipsoidParameters& p)
{
  std::unique_ptr<GeographicLib::Geodesic> solver;
  try {
    // The constructor rejects unusable axes by throwing. Building into a local first means a
    // rejected set leaves both the old parameters and the old solver in force.
    solver.reset(new GeographicLib::Geodesic(p.a, p.f));
  } catch (const GeographicLib::GeographicErr&) {
    throw QRN::EXCEPTION::InvalidGeometry();
  }
  engineEllipsoid = p;
  solverHolder() = std::move(solver);
}

double DIST_MAX()
{
  // Stays just below pi * r, half a great circle on a sphere of radius r, near which the shortest
  // geodesic stops being unique. With r = 1000 the limit is 3100 against 3141.6.
  return 3.1 * engineEllipsoid.r;
}

LLPoint::LLPoint(const QRNReal2D& degrees) : lon(degrees.x * engineDegree), lat(degrees.y * engineDegree) {}

// Equality is a distance test, so it is not transitive and cannot serve as a key comparison. A
// point with a NaN coordinate equals nothing, itself included, because NaN < tol is false.
bool LLPoint::operator==(const LLPoint& other) const
{
  double s = 0.0, a1 = 0.0, a2 = 0.0;
  Inverse(*this, other, s, a1, a2);
  return s < engineEllipsoid.tol;
}

PointEllipsoidic2D LLPoint::toPointEllipsoidic2D() const
{
  const double latitude = checkLatitude(lat / engineDegree);
  return PointEllipsoidic2D(wrapTo180(lon / engineDegree), latitude);
}

int Direct(const LLPoint& start, const double& distance, const double& azimuth, LLPoint& end,
           double& azimuthAtEnd)
{
  double lat2 = 0.0, lon2 = 0.0, azi2 = 0.0, s12 = 0.0, m12 = 0.0, M12 = 0.0, M21 = 0.0, S12 = 0.0;
  // The false argument selects distance mode: the value passed is a length, not an arc in degrees.
  geodesicSolver().GenDirect(start.lat / engineDegree, start.lon / engineDegree, azimuth / engineDegree, false, distance,
                             GeographicLib::Geodesic::LATITUDE | GeographicLib::Geodesic::LONGITUDE
                               | GeographicLib::Geodesic::AZIMUTH | GeographicLib::Geodesic::REDUCEDLENGTH,
                             lat2, lon2, azi2, s12, m12, M12, M21, S12);
  end.lon = wrapToRange(lon2 * engineDegree, -M_PI, M_PI);
  end.lat = lat2 * engineDegree;
  // The azimuth is the direction of onward travel at the end point, not the way back. The solver
  // reports it between -180 and 180 degrees, so -90 becomes 3 * pi / 2 here.
  azimuthAtEnd = wrapTo2Pi(azi2 * engineDegree);
  return 0;
}

namespace {

// The solver's general inverse problem in degrees; returns the spherical arc (degrees).
double engineGenInverse(const LLPoint& p1, const LLPoint& p2, double& s12, double& azi1, double& azi2)
{
  double m12 = 0.0, M12 = 0.0, M21 = 0.0, S12 = 0.0;
  return geodesicSolver().GenInverse(
    p1.lat / engineDegree, p1.lon / engineDegree, p2.lat / engineDegree, p2.lon / engineDegree,
    GeographicLib::Geodesic::DISTANCE | GeographicLib::Geodesic::AZIMUTH | GeographicLib::Geodesic::REDUCEDLENGTH,
    s12, azi1, azi2, m12, M12, M21, S12);
}

}  // namespace

// Both azimuths point along the travel from p1 to p2, so the direction from p2 back to p1 is
// azimuth2 + pi. The return value is 0 even for NaN input; callers have to look at the distance.
int Inverse(const LLPoint& p1, const LLPoint& p2, double& distance, double& azimuth1, double& azimuth2)
{
  double s12 = 0.0, azi1 = 0.0, azi2 = 0.0;
  engineGenInverse(p1, p2, s12, azi1, azi2);
  if (std::isnan(s12) || std::isnan(azi1) || std::isnan(azi2)) {
    // A point that is not a number is passed on as such: a distance of 0 would
    // make it equal to every point and pass every tolerance test.
    distance = azimuth1 = azimuth2 = std::numeric_limits<double>::quiet_NaN();
    return 0;
  }
  distance = s12;
  azimuth1 = wrapTo2Pi(azi1 * engineDegree);
  azimuth2 = wrapTo2Pi(azi2 * engineDegree);
  return 0;
}

double Spherical_Distance(const LLPoint& p1, const LLPoint& p2)
{
  double s12 = 0.0, azi1 = 0.0, azi2 = 0.0;
  const double arc = engineGenInverse(p1, p2, s12, azi1, azi2);
  // The arc is in degrees on the auxiliary sphere, so it becomes radians before scaling by r. An
  // arc of 90 degrees gives 1.5708 * r.
  return arc * engineDegree * engineEllipsoid.r;
}

double getDistanceOnSphereWithoutGeoLib(const LLPoint& p1, const LLPoint& p2)
{
  const EllipsoidParameters& e = engineEllipsoid;
  // Coincident points leave here because sinSigma would be 0 and the division for sinAlpha would
  // yield NaN.
  if (e.r * std::fabs(p1.lat - p2.lat) < e.tol && e.r * std::fabs(p1.lon - p2.lon) < e.tol)
    return 0.0;
  const double L = p2.lon - p1.lon;
  // Reduced latitudes carry the flattening into the spherical formulas. With f = 0.00335281, a
  // latitude of 45 degrees becomes about 44.904.
  const double U1 = std::atan((1.0 - e.f) * std::tan(p1.lat));
  const double U2 = std::atan((1.0 - e.f) * std::tan(p2.lat));
  const double sinU1 = std::sin(U1), cosU1 = std::cos(U1), sinU2 = std::sin(U2), cosU2 = std::cos(U2);
  const double sinL = std::sin(L), cosL = std::cos(L);
  const double t1 = cosU2 * sinL;
  const double t2 = cosU1 * sinU2 - sinU1 * cosU2 * cosL;
  const double sinSqSigma = t1 * t1 + t2 * t2;
  const double cosSigma = sinU1 * sinU2 + cosU1 * cosU2 * cosL;
  const double sigma = safeAcos(cosSigma);
  const double sinSigma = std::sqrt(sinSqSigma);
  const double sinAlpha = cosU1 * cosU2 * sinL / sinSigma;
  const double alpha = safeAsin(sinAlpha);
  const double cosSqAlpha = std::cos(alpha) * std::cos(alpha);
  const double cos2SigmaM = cosSigma - 2.0 * sinU1 * sinU2 / cosSqAlpha;
  const double C = e.f / 16.0 * cosSqAlpha * (4.0 + e.f * (4.0 - 3.0 * cosSqAlpha));
  const double lambda =
    L + (1.0 - C) * e.f * sinAlpha
          * (sigma + C * sinSigma * (cos2SigmaM + C * cosSigma * (2.0 * cos2SigmaM * cos2SigmaM - 1.0)));
  // Measures how far the path departs from a sphere. With a == b it is 0, so A = 1, B = 0 and the
  // distance reduces to b * sigma.
  const double uSq = cosSqAlpha * (e.a * e.a - e.b * e.b) / (e.b * e.b);
  const double A = 1.0 + uSq / 16384.0 * (4096.0 + uSq * (-768.0 + uSq * (320.0 - 175.0 * uSq)));
  const double B = uSq / 1024.0 * (256.0 + uSq * (-128.0 + uSq * (74.0 - 47.0 * uSq)));
  const double deltaSigma =
    B * sinSigma
    * (cos2SigmaM
       + B / 4.0
           * (cosSigma * (2.0 * cos2SigmaM * cos2SigmaM - 1.0)
              - B / 6.0 * cos2SigmaM * (4.0 * sinSqSigma - 3.0) * (4.0 * cos2SigmaM * cos2SigmaM - 3.0)));
  const double s = e.b * A * (sigma - deltaSigma);
  // The two end azimuths serve only as finiteness checks. NaN input ends in the exception below,
  // whereas Inverse hands NaN back to its caller.
  const double check1 = std::atan2(std::sin(lambda) * cosU2, cosU1 * sinU2 - sinU1 * cosU2 * std::cos(lambda));
  const double check2 = std::atan2(std::sin(lambda) * cosU1, cosU1 * sinU2 * std::cos(lambda) - sinU1 * cosU2);
  if (std::isfinite(s) && std::isfinite(check1) && std::isfinite(check2))
    return s;
  throw QRN::EXCEPTION::GeometricException();
}

namespace {

// Steps 1-4 of the point-on-geodesic test; `length` < 0 means no length check.
bool pointOnGeodesicTest(const LLPoint& start, double length, bool checkLength, double azimuth,
                         const LLPoint& point, int mode, double tol)
{
  double d = 0.0, a1 = 0.0, a2 = 0.0;
  Inverse(start, point, d, a1, a2);
  // A point this close to the start counts as on the geodesic whatever the azimuth, since the
  // direction to it carries no information.
  if (tol >= d)
    return true;
  LLPoint reached;
  double az = 0.0;
  // Walks the point's own distance along the given azimuth and measures the gap to the point, so e
  // is the sideways miss at that range.
  Direct(start, d, azimuth, reached, az);
  double e = 0.0;
  Inverse(point, reached, e, a1, a2);
  if (tol >= e) {
    // The checkLength flag decides whether length matters, not the value of length. With it set,
    // mode 0 stops at the end plus tol: for length 100 and tol 0.5, a point at 100.4 passes and
    // one at 101 fails. A positive mode drops that limit.
    if (!checkLength || mode > 0)
      return true;
    return d <= length + tol;
  }
  // Only mode 2 also accepts points behind the start, found by walking the same distance the
  // opposite way.
  if (mode == 2) {
    Direct(start, d, azimuth + M_PI, reached, az);
    Inverse(point, reached, e, a1, a2);
    return tol >= e;
  }
  return false;
}

}  // namespace

bool PtIsOnGeodesic(const LLPoint& start, const double& length, const double& azimuth, const LLPoint& point,
                    int mode, double tolerance)
{
  return pointOnGeodesicTest(start, length, true, azimuth, point, mode, tolerance);
}

bool PtIsOnGeodesic(const LLPoint& start, const LLPoint& end, const LLPoint& point, int mode, double tolerance)
{
  double length = 0.0, azimuth = 0.0, a2 = 0.0;
  // Reduces the two-point form to start, length and azimuth; the end point itself is not used
  // again.
  Inverse(start, end, length, azimuth, a2);
  return pointOnGeodesicTest(start, length, true, azimuth, point, mode, tolerance);
}

bool PtIsOnGeodesic(const LLPoint& start, double azimuth, const LLPoint& point, int mode, double tolerance)
{
  return pointOnGeodesicTest(start, 0.0, false, azimuth, point, mode, tolerance);
}

}  // namespace EllipsoidicEngine
}  // namespace ShapeKernel
}  // namespace QRN
