/*
 * Computes bearings, directions and end points along geodesics, and the longitude and latitude
 * extent in which a projected system is usable. getBearing and getDirectionAtPoint take their
 * points to the geographic counterpart of the system and use the shared geodesic functions, while
 * getBearingOnSphere and throwPointOnSphere evaluate Vincenty's formulas directly on longitudes
 * and latitudes in degrees. The two domain methods walk four probes outwards from the projected
 * origin in steps of 2 degrees and keep the positions that survive the trip into the system and
 * back.
 */
#include <GeoFrame/Conversions.h>
#include <GeoFrame/GeoFrameException.h>
#include <GeoFrame/GeodesicHelpers.h>
#include <GeoFrame/SpatialReferenceSystem.h>

#include <ogr_spatialref.h>

#include <algorithm>
#include <cmath>

namespace QRN {
namespace GeoFrame {

using EXCEPTION::GeoFrameException;

namespace {

constexpr double bearingDegToRad = 0.017453292519943295;
constexpr double bearingRadToDeg = 57.29577951308232;

[[noreturn]] void throwBearingError(int code) { throw GeoFrameException(code); }

double inverseFlatteningOf(const OGRSpatialReference* definition) { return definition->GetInvFlattening(); }

// Vincenty's A, B and delta-sigma of one pass.
struct VincentyTerms
{
  double a, b;
};

// On a sphere a equals b, so u2 is 0, A is 1 and B is 0; the correction then vanishes and a
// distance is just b times sigma.
VincentyTerms vincentyAB(double cos2Alpha, double a, double b)
{
  const double u2 = cos2Alpha * (a * a - b * b) / (b * b);
  return {1.0 + u2 / 16384.0 * (4096.0 + u2 * (-768.0 + u2 * (320.0 - 175.0 * u2))),
          u2 / 1024.0 * (256.0 + u2 * (-128.0 + u2 * (74.0 - 47.0 * u2)))};
}

double vincentyDeltaSigma(double bigB, double sinSigma, double cosSigma, double cos2SigmaM)
{
  return bigB * sinSigma *
         (cos2SigmaM + bigB / 4.0 *
                         (cosSigma * (2.0 * cos2SigmaM * cos2SigmaM - 1.0) -
                          bigB / 6.0 * cos2SigmaM * (4.0 * sinSigma * sinSigma - 3.0) *
                            (4.0 * cos2SigmaM * cos2SigmaM - 3.0)));
}

// Rounding can push a ratio slightly past 1, where asin gives NaN. A NaN argument fails both
// comparisons and stays NaN, so the callers' finiteness checks still see it.
double clampedAsin(double value)
{
  if (value >= 1.0)
    return M_PI / 2.0;
  if (value <= -1.0)
    return -M_PI / 2.0;
  return std::asin(value);
}

}  // namespace

int SpatialReferenceSystem::getBearing(double x, double y, double dx, double dy, double& bearing) const
{
  const SpatialReferenceSystem g = copyGeogCS();
  // Both ends go through at height 0. Afterwards indices 0 and 1 hold the start's longitude and
  // latitude, and 3 and 4 those of the end; geodesicInverse takes latitude first.
  std::vector<double> points{x, y, 0.0, x + dx, y + dy, 0.0};
  if (transformPointsTo(g, points) != 0)
    throwBearingError(GeoFrameException::DirectionFailed);
  if (!definition)
    throwBearingError(GeoFrameException::BadDefinition);
  double distance = 0.0, azimuth1 = 0.0, azimuth2 = 0.0;
  if (geodesicInverse(definition->GetSemiMajor(), inverseFlatteningOf(definition), points[1], points[0], points[4],
                      points[3], distance, azimuth1, azimuth2) != 0)
    throwBearingError(GeoFrameException::DirectionFailed);
  bearing = normalizeAzimuth(azimuth1);
  return 0;
}

int SpatialReferenceSystem::getDirectionAtPoint(double x, double y, double azimuth, double& ux, double& uy) const
{
  const SpatialReferenceSystem g = copyGeogCS();
  std::vector<double> point{x, y, 0.0};
  if (transformPointsTo(g, point) != 0)
    throwBearingError(GeoFrameException::DirectionFailed);
  if (!definition)
    throwBearingError(GeoFrameException::BadDefinition);
  double lat2 = 0.0, lon2 = 0.0, azimuth2 = 0.0;
  // Goes one unit along the geodesic at the azimuth; the way back into this system then shows
  // where that step points on the map.
  if (geodesicDirect(definition->GetSemiMajor(), inverseFlatteningOf(definition), point[1], point[0], azimuth, 1.0,
                     lat2, lon2, azimuth2) != 0)
    throwBearingError(GeoFrameException::DirectionFailed);
  // Carries the height from the first transformation, so the end is mapped back from the height at
  // which the start arrived.
  std::vector<double> end{lon2, lat2, point[2]};
  if (g.transformPointsTo(*this, end) != 0)
    throwBearingError(GeoFrameException::DirectionFailed);
  const double vx = end[0] - x;
  const double vy = end[1] - y;
  const double length = std::hypot(vx, vy);
  // The negated comparison also catches NaN; a zero length would make the division below
  // meaningless.
  if (!(length > 0.0) || !std::isfinite(length))
    throwBearingError(GeoFrameException::DirectionFailed);
  ux = vx / length;
  uy = vy / length;
  return 0;
}

// Vincenty's inverse formulas in a single pass: the angular distance comes from the plain
// longitude difference, and the corrected difference lambda is computed once, for the azimuths
// only. The distance is in the unit of the semi-axes.
int SpatialReferenceSystem::getBearingOnSphere(double lon1, double lat1, double lon2, double lat2, double& azimuth,
                                               double& distance) const
{
  if (!definition)
    throwBearingError(GeoFrameException::BadDefinition);
  const double a = definition->GetSemiMajor();
  const double b = definition->GetSemiMinor();
  const double inverse = inverseFlatteningOf(definition);
  // An inverse flattening of 0 stands for a sphere, so f is set to 0 and the division is avoided.
  const double f = inverse == 0.0 ? 0.0 : 1.0 / inverse;
  const double phi1 = lat1 * bearingDegToRad, phi2 = lat2 * bearingDegToRad;
  const double lambda1 = lon1 * bearingDegToRad, lambda2 = lon2 * bearingDegToRad;
  const double r = (a + b) / 2.0;
  // Coincident points are answered here because sinSigma would be 0, and 0 / 0 would end as an
  // exception further down. The longitude difference is scaled by the cosine of the latitude, so
  // it counts as a length along the parallel.
  if (r * std::fabs(phi1 - phi2) < 1e-6 && std::cos(phi1) * r * std::fabs(lambda1 - lambda2) < 1e-6) {
    azimuth = 0.0;
    distance = 0.0;
    return 0;
  }
  const double u1 = std::atan((1.0 - f) * std::tan(phi1));
  const double u2 = std::atan((1.0 - f) * std::tan(phi2));
  const double sinU1 = std::sin(u1), cosU1 = std::cos(u1), sinU2 = std::sin(u2), cosU2 = std::cos(u2);
  const double bigL = lambda2 - lambda1;
  const double sinSigma = std::sqrt(std::pow(cosU2 * std::sin(bigL), 2) +
                                    std::pow(cosU1 * sinU2 - sinU1 * cosU2 * std::cos(bigL), 2));
  const double cosSigma = sinU1 * sinU2 + cosU1 * cosU2 * std::cos(bigL);
  const double sigma = cosSigma >= 1.0 ? 0.0 : (cosSigma <= -1.0 ? M_PI : std::acos(cosSigma));
  const double alpha = clampedAsin(cosU1 * cosU2 * std::sin(bigL) / sinSigma);
  const double cos2Alpha = std::cos(alpha) * std::cos(alpha);
  // For two points on the equator sinU1 and sinU2 are 0 and alpha is about 90 degrees. The cosine
  // of the double nearest to that is tiny but not 0, so the quotient is 0 and not NaN.
  const double cos2SigmaM = cosSigma - 2.0 * sinU1 * sinU2 / cos2Alpha;
  const double c = f / 16.0 * cos2Alpha * (4.0 + f * (4.0 - 3.0 * cos2Alpha));
  const double lambda =
    bigL + (1.0 - c) * f * std::sin(alpha) *
             (sigma + c * sinSigma * (cos2SigmaM + c * cosSigma * (2.0 * cos2SigmaM * cos2SigmaM - 1.0)));
  const VincentyTerms terms = vincentyAB(cos2Alpha, a, b);
  const double s = b * terms.a * (sigma - vincentyDeltaSigma(terms.b, sinSigma, cosSigma, cos2SigmaM));
  const double alpha1 =
    std::atan2(cosU2 * std::sin(lambda), cosU1 * sinU2 - sinU1 * cosU2 * std::cos(lambda));
  const double alpha2 =
    std::atan2(cosU1 * std::sin(lambda), cosU1 * sinU2 * std::cos(lambda) - sinU1 * cosU2);
  if (!std::isfinite(s) || !std::isfinite(alpha1) || !std::isfinite(alpha2))
    throwBearingError(GeoFrameException::DirectionFailed);
  azimuth = normalizeAzimuth(alpha1 * bearingRadToDeg);
  distance = s;
  return 0;
}

int SpatialReferenceSystem::throwPointOnSphere(double lon1, double lat1, double distance, double azimuth,
                                               double& lon2, double& lat2) const
{
  // The only failure reported by return value; lon2 and lat2 stay as they were. Callers have to
  // look at the result as well as expect exceptions.
  if (std::fabs(distance) < 1e-7)
    return GeoFrameException::DirectionFailed;
  double s = distance;
  // A negative distance goes the opposite way: -100 at azimuth 30 becomes 100 at azimuth 210.
  if (s < 0.0) {
    azimuth += 180.0;
    s = -s;
  }
  if (!definition)
    throwBearingError(GeoFrameException::BadDefinition);
  const double a = definition->GetSemiMajor();
  const double b = definition->GetSemiMinor();
  const double inverse = inverseFlatteningOf(definition);
  const double f = inverse == 0.0 ? 0.0 : 1.0 / inverse;
  const double alpha1 = azimuth * bearingDegToRad;
  const double phi1 = lat1 * bearingDegToRad;
  const double tanU1 = (1.0 - f) * std::tan(phi1);
  const double u1 = std::atan(tanU1);
  const double sinU1 = std::sin(u1), cosU1 = std::cos(u1);
  const double sigma1 = std::atan2(tanU1, std::cos(alpha1));
  const double sinAlpha = std::sin(clampedAsin(cosU1 * std::sin(alpha1)));
  const double cos2Alpha = 1.0 - sinAlpha * sinAlpha;
  const VincentyTerms terms = vincentyAB(cos2Alpha, a, b);
  // First estimate of the angular distance. It is corrected once in sigmaP, and cos2SigmaM keeps
  // the value of this estimate in the longitude correction too.
  const double sigma = s / (b * terms.a);
  const double cos2SigmaM = std::cos(2.0 * sigma1 + sigma);
  const double sigmaP = sigma + vincentyDeltaSigma(terms.b, std::sin(sigma), std::cos(sigma), cos2SigmaM);
  const double sinSigmaP = std::sin(sigmaP), cosSigmaP = std::cos(sigmaP);
  const double phi2 =
    std::atan2(sinU1 * cosSigmaP + cosU1 * sinSigmaP * std::cos(alpha1),
               (1.0 - f) * std::sqrt(sinAlpha * sinAlpha +
                                     std::pow(sinU1 * sinSigmaP - cosU1 * cosSigmaP * std::cos(alpha1), 2)));
  const double lambda =
    std::atan2(sinSigmaP * std::sin(alpha1), cosU1 * cosSigmaP - sinU1 * sinSigmaP * std::cos(alpha1));
  const double c = f / 16.0 * cos2Alpha * (4.0 + f * (4.0 - 3.0 * cos2Alpha));
  const double bigL =
    lambda - (1.0 - c) * f * sinAlpha *
               (sigmaP + c * sinSigmaP * (cos2SigmaM + c * cosSigmaP * (2.0 * cos2SigmaM * cos2SigmaM - 1.0)));
  const double lambda2 = lon1 * bearingDegToRad + bigL;
  const double endAzimuth = std::atan2(sinAlpha, cosU1 * cosSigmaP * std::cos(alpha1) - sinU1 * sinSigmaP);
  if (!std::isfinite(lambda2) || !std::isfinite(phi2) || !std::isfinite(endAzimuth))
    throwBearingError(GeoFrameException::DirectionFailed);
  const double latitude = phi2 * bearingRadToDeg;
  // The small margin lets a pole through when rounding puts it just past 90 degrees.
  if (!(latitude > -90.0000001 && latitude < 90.0000001))
    throwBearingError(GeoFrameException::DirectionFailed);
  lon2 = normalizeLongitude(lambda2 * bearingRadToDeg);
  lat2 = latitude;
  return 0;
}

namespace {

// The values index the counters and the errors, and probe d starts at 3 * d in the flat vector, so
// they must match the order in probes().
enum DomainDirection
{
  DomainEast = 0,
  DomainWest = 1,
  DomainNorth = 2,
  DomainSouth = 3
};

// Position of the walk: a start point and the number of 2-degree steps taken in each direction.
// From latitude 0, step 45 would be 90 and is held at 89.999999 to stay off the pole; longitudes
// are neither clamped nor wrapped.
struct DomainProbeState
{
  double lon0 = 0.0;
  double lat0 = 0.0;
  int counters[4] = {0, 0, 0, 0};

  // The four probes as x, y, z triples in the order east, west, north, south.
  std::vector<double> probes() const
  {
    const double north = std::min(lat0 + 2.0 * counters[DomainNorth], 89.999999);
    const double south = std::max(lat0 - 2.0 * counters[DomainSouth], -89.999999);
    return {lon0 + 2.0 * counters[DomainEast], lat0, 0.0, lon0 - 2.0 * counters[DomainWest], lat0, 0.0,
            lon0, north, 0.0, lon0, south, 0.0};
  }
};

}  // namespace

int SpatialReferenceSystem::getDomain(double& xMin, double& yMin, double& xMax, double& yMax) const
{
  if (isGeographic() || local) {
    xMin = -180.0;
    yMin = -90.0;
    xMax = 180.0;
    yMax = 90.0;
    return 0;
  }
  if (!definition)
    throwBearingError(GeoFrameException::BadDefinition);
  const SpatialReferenceSystem g = copyGeogCS();
  std::vector<double> origin{0.0, 0.0, 0.0};
  if (transformPointsTo(g, origin) != 0)
    throwBearingError(GeoFrameException::DirectionFailed);
  DomainProbeState state;
  state.lon0 = origin[0];
  // A start at or near a pole is moved to 80 degrees, which leaves room for probes both ways.
  state.lat0 = std::max(-80.0, std::min(80.0, origin[1]));
  const double a = definition->GetSemiMajor();
  const double inverse = inverseFlatteningOf(definition);
  // The edges are the last probes that held the round trip, not the first
  // that failed.
  std::vector<double> last = state.probes();
  for (;;) {
    const std::vector<double> start = state.probes();
    std::vector<double> moved = start;
    try {
      g.transformPointsTo(*this, moved);
    } catch (const GeoFrameException&) {
    }
    try {
      transformPointsTo(g, moved);
    } catch (const GeoFrameException&) {
    }
    double errors[4];
    for (int d = 0; d < 4; ++d) {
      double distance = 0.0, az1 = 0.0, az2 = 0.0;
      errors[d] = HUGE_VAL;
      if (geodesicInverse(a, inverse, start[3 * d + 1], start[3 * d], moved[3 * d + 1], moved[3 * d], distance, az1,
                          az2) == 0 &&
          std::isfinite(distance))
        errors[d] = distance;
      if (errors[d] < 100.0)
        std::copy(start.begin() + 3 * d, start.begin() + 3 * d + 3, last.begin() + 3 * d);
    }
    // Indices 0 and 3 are the east and west longitudes, 7 and 10 the north and south latitudes.
    // These limits are wider than those for alive, so each direction that keeps the loop alive has
    // also moved on, and the loop ends.
    const bool inWorld[4] = {start[0] <= 179.9999, start[3] >= -179.9999, start[7] <= 89.9999,
                             start[10] >= -89.9999};
    for (int d = 0; d < 4; ++d)
      if (errors[d] < 100.0 && inWorld[d])
        ++state.counters[d];
    const bool alive = (start[0] < 179.9 && errors[DomainEast] < 100.0) ||
                       (start[7] < 89.9 && errors[DomainNorth] < 100.0) ||
                       (start[3] > -179.9 && errors[DomainWest] < 100.0) ||
                       (start[10] > -89.9 && errors[DomainSouth] < 100.0);
    if (!alive)
      break;
  }
  xMin = last[3];
  yMin = last[10];
  xMax = last[0];
  yMax = last[7];
  return 0;
}

int SpatialReferenceSystem::getCenterDomain(double& lonCentre, double& latCentre, double& halfWidth,
                                            double& halfHeight) const
{
  if (isGeographic() || local) {
    lonCentre = 0.0;
    latCentre = 0.0;
    halfWidth = 180.0;
    halfHeight = 90.0;
    return 0;
  }
  if (!definition)
    throwBearingError(GeoFrameException::BadDefinition);
  const SpatialReferenceSystem g = copyGeogCS();
  std::vector<double> origin{0.0, 0.0, 0.0};
  if (transformPointsTo(g, origin) != 0)
    throwBearingError(GeoFrameException::DirectionFailed);
  DomainProbeState state;
  state.lon0 = origin[0];
  state.lat0 = std::max(-80.0, std::min(80.0, origin[1]));
  // A direction goes from Clear to Failed when its probe throws and to Closed once it has stepped
  // back. Only a Clear one can advance or move its edge.
  enum Mark
  {
    Clear,
    Failed,
    Closed
  };
  Mark marks[4] = {Clear, Clear, Clear, Clear};
  const double a = definition->GetSemiMajor();
  const double inverse = inverseFlatteningOf(definition);
  std::vector<double> last = state.probes();
  for (;;) {
    const std::vector<double> start = state.probes();
    std::vector<double> moved = start;
    try {
      g.transformPointsTo(*this, moved);
      transformPointsTo(g, moved);
    } catch (...) {
      // One bad probe makes the whole batch throw, so each is tried alone. A probe that fails
      // keeps its start position and so an error near 0; its mark is what stops it from counting.
      moved = start;
      for (int d = 0; d < 4; ++d) {
        std::vector<double> one(start.begin() + 3 * d, start.begin() + 3 * d + 3);
        try {
          g.transformPointsTo(*this, one);
          transformPointsTo(g, one);
          std::copy(one.begin(), one.end(), moved.begin() + 3 * d);
        } catch (...) {
          if (marks[d] == Clear)
            marks[d] = Failed;
        }
      }
    }
    double errors[4];
    for (int d = 0; d < 4; ++d) {
      double distance = 0.0, az1 = 0.0, az2 = 0.0;
      errors[d] = HUGE_VAL;
      if (geodesicInverse(a, inverse, start[3 * d + 1], start[3 * d], moved[3 * d + 1], moved[3 * d], distance, az1,
                          az2) == 0 &&
          std::isfinite(distance))
        errors[d] = distance;
      if (marks[d] == Clear && errors[d] < 100.0)
        std::copy(start.begin() + 3 * d, start.begin() + 3 * d + 3, last.begin() + 3 * d);
    }
    for (int d = 0; d < 4; ++d) {
      if (marks[d] == Clear && errors[d] < 100.0) {
        ++state.counters[d];
      } else if (marks[d] == Failed) {
        // Steps back by one, from 20 to 19 say, so the next batch no longer contains the position
        // that threw. Closed keeps this from happening twice.
        --state.counters[d];
        marks[d] = Closed;
      }
    }
    const bool shortOfLimit[4] = {start[0] < 179.9, start[3] > -179.9, start[7] < 89.9, start[10] > -89.9};
    bool alive = false;
    for (int d = 0; d < 4; ++d)
      alive = alive || (marks[d] == Clear && errors[d] < 100.0 && shortOfLimit[d]);
    if (!alive)
      break;
  }
  const double east = last[0], west = last[3], north = last[7], south = last[10];
  lonCentre = (west + east) / 2.0;
  latCentre = (south + north) / 2.0;
  // The distances to both edges agree but for rounding; the smaller is used and capped at half the
  // world.
  halfWidth = std::min(180.0, std::min(std::fabs(lonCentre - east), std::fabs(lonCentre - west)));
  halfHeight = std::min(90.0, std::min(std::fabs(latCentre - north), std::fabs(latCentre - south)));
  return 0;
}

}  // namespace GeoFrame
}  // namespace QRN
