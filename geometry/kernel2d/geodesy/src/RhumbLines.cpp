// Rhumb lines: the meridian arc series, the isometric latitude and the direct and
// inverse problems built on them, and the point-on-rhumb-line tests.

#include <ShapeKernel/EllipsoidicEngine.h>

#include "RhumbPrimitives.h"

#include <ShapeKernel/GeometricException.h>

#include <cmath>

namespace QRN {
namespace ShapeKernel {
namespace EllipsoidicEngine {

namespace {

double rhumbEccentricitySquared()
{
  const double f = engineEllipsoid.f;
  return f * (2.0 - f);
}

// Prime-vertical radius of curvature.
double rhumbPrimeVertical(double latitude)
{
  const double s = std::sin(latitude);
  return engineEllipsoid.a / std::sqrt(1.0 - rhumbEccentricitySquared() * s * s);
}

// Below this latitude difference (rad) the rhumb problems take dM / dpsi from
// quadrature: there the quotients of the general forms lose their digits to
// cancellation, and the two forms agree to about 1e-12.
const double kRhumbNearParallel = 1e-4;

// dM / dpsi over a short latitude interval: both integrands by two-point Gauss
// quadrature (their quotient at one latitude is N cos(phi)).
double rhumbParallelScale(double lat1, double lat2)
{
  const double e2 = rhumbEccentricitySquared();
  const double mid = 0.5 * (lat1 + lat2);
  const double half = 0.5 * (lat2 - lat1) / std::sqrt(3.0);
  double dM = 0.0, dPsi = 0.0;
  for (double phi : {mid - half, mid + half}) {
    const double s = std::sin(phi);
    const double w = 1.0 - e2 * s * s;
    dM += engineEllipsoid.a * (1.0 - e2) / (w * std::sqrt(w));
    dPsi += (1.0 - e2) / (w * std::cos(phi));
  }
  return dM / dPsi;
}

}  // namespace

double meridianArcLength(double latitude)
{
  checkLatitudeRad(latitude);
  const double e2 = rhumbEccentricitySquared();
  const double e4 = e2 * e2, e6 = e4 * e2, e8 = e6 * e2, e10 = e8 * e2;
  const double A0 = 1.0 - e2 / 4.0 - 3.0 * e4 / 64.0 - 5.0 * e6 / 256.0 - 175.0 * e8 / 16384.0 - 441.0 * e10 / 65536.0;
  const double A2 = 3.0 / 8.0 * (e2 + e4 / 4.0 + 15.0 * e6 / 128.0 + 35.0 * e8 / 512.0 + 735.0 * e10 / 16384.0);
  const double A4 = 15.0 / 256.0 * (e4 + 3.0 * e6 / 4.0 + 35.0 * e8 / 64.0 + 105.0 * e10 / 256.0);
  const double A6 = 35.0 / 3072.0 * (e6 + 5.0 * e8 / 4.0 + 315.0 * e10 / 256.0);
  const double A8 = 315.0 / 131072.0 * (e8 + 7.0 * e10 / 4.0);
  const double A10 = 693.0 / 1310720.0 * e10;
  const double p = latitude;
  return engineEllipsoid.a
         * (A0 * p - A2 * std::sin(2.0 * p) + A4 * std::sin(4.0 * p) - A6 * std::sin(6.0 * p)
            + A8 * std::sin(8.0 * p) - A10 * std::sin(10.0 * p));
}

double isometricLatitude(double latitude)
{
  const double e = std::sqrt(rhumbEccentricitySquared());
  const double es = e * std::sin(latitude);
  return std::log(std::tan(M_PI / 4.0 + latitude / 2.0) * std::pow((1.0 - es) / (1.0 + es), e / 2.0));
}

double latitudeFromMeridianArc(double startLatitude, double arc)
{
  const EllipsoidParameters& ep = engineEllipsoid;
  // An arc longer than the quarter meridian belongs to no latitude: the line
  // would pass the pole. A shorter one has its latitude, and the secant steps
  // are kept off the far side of the poles that their extrapolation can reach.
  if (std::fabs(arc) > meridianArcLength(M_PI / 2.0))
    throw QRN::EXCEPTION::OutofRange();
  // The pair of each secant step, first-named first.
  double xFirst = startLatitude;
  double rFirst = meridianArcLength(xFirst) - arc;
  double xSecond = startLatitude > 0.0 ? startLatitude - 0.01 : startLatitude + 0.01;
  double rSecond = meridianArcLength(xSecond) - arc;
  double best = std::fabs(rFirst) <= std::fabs(rSecond) ? xFirst : xSecond;
  double bestResidual = std::fmin(std::fabs(rFirst), std::fabs(rSecond));
  // Rounding can keep consecutive residuals apart for ever: the steps are bounded.
  for (int step = 0; step < 100; ++step) {
    const double x = std::fmax(
      -M_PI / 2.0,
      std::fmin(M_PI / 2.0, (rFirst == 0.0 && rSecond == 0.0) ? xSecond
                                                                : xFirst - rFirst * (xSecond - xFirst) / (rSecond - rFirst)));
    const double r = meridianArcLength(x) - arc;
    if (std::fabs(r) < bestResidual) {
      best = x;
      bestResidual = std::fabs(r);
    }
    if (std::fabs(r) <= ep.tol2 || std::fabs(r - rFirst) <= 0.1 * ep.tol2)
      return x;
    xSecond = xFirst;
    rSecond = rFirst;
    xFirst = x;
    rFirst = r;
  }
  if (bestResidual <= ep.tol)
    return best;
  throw QRN::EXCEPTION::ConvergenceError();
}

int DirectRhumbLine(const LLPoint& start, const double& distance, const double& azimuth, LLPoint& end)
{
  const EllipsoidParameters& ep = engineEllipsoid;
  if (std::fabs(distance) < ep.tol) {
    end = start;
    return 1;
  }
  const double lat1 = start.lat;
  double lat2 = lat1;
  double dLon = 0.0;
  if (std::fabs(std::cos(azimuth)) < ep.tol3) {
    const double along = distance / (std::cos(lat1) * rhumbPrimeVertical(lat1));
    dLon = std::sin(azimuth) > 0.0 ? along : -along;
  } else {
    lat2 = latitudeFromMeridianArc(lat1, meridianArcLength(lat1) + distance * std::cos(azimuth));
    if (std::fabs(lat2 - lat1) < kRhumbNearParallel) {
      // Nearly along a parallel: tan(az) x dpsi loses the digits of a tiny dpsi;
      // s sin(az) / (dM / dpsi) keeps them and meets the east-west branch.
      dLon = distance * std::sin(azimuth) / rhumbParallelScale(lat1, lat2);
    } else {
      dLon = std::tan(azimuth) * (isometricLatitude(lat2) - isometricLatitude(lat1));
    }
  }
  end = LLPoint(start.lon + dLon, lat2);
  return 0;
}

int InverseRhumbLine(const LLPoint& p1, const LLPoint& p2, double& distance, double& azimuth)
{
  const EllipsoidParameters& ep = engineEllipsoid;
  double azimuthAtP2 = 0.0;
  Inverse(p1, p2, distance, azimuth, azimuthAtP2);
  if (distance < ep.tol)
    return -1;
  const double nearPole = M_PI / 2.0 - ep.tol / ep.b;
  if (std::fabs(p1.lat) > nearPole || std::fabs(p2.lat) > nearPole)
    return 0;
  double dLon = p2.lon - p1.lon;
  const double east = p2.lon + 2.0 * M_PI - p1.lon;
  const double west = p2.lon - 2.0 * M_PI - p1.lon;
  if (std::fabs(east) < std::fabs(dLon))
    dLon = east;
  else if (std::fabs(west) < std::fabs(dLon))
    dLon = west;
  const double dPsi = isometricLatitude(p2.lat) - isometricLatitude(p1.lat);
  azimuth = std::atan2(dLon, dPsi);
  double s;
  if (std::fabs(p2.lat - p1.lat) < kRhumbNearParallel) {
    // Latitudes a hair apart: dM / cos(az) divides two vanishing numbers.
    s = rhumbParallelScale(p1.lat, p2.lat) * std::hypot(dLon, dPsi);
  } else {
    s = (meridianArcLength(p2.lat) - meridianArcLength(p1.lat)) / std::cos(azimuth);
  }
  distance = std::fabs(s);
  return 0;
}

namespace {

bool pointOnRhumbLineTest(const LLPoint& start, double length, bool checkLength, double azimuth,
                          const LLPoint& point, int mode, double tol)
{
  double d = 0.0, az = 0.0;
  InverseRhumbLine(start, point, d, az);
  if (tol >= d)
    return true;
  LLPoint reached;
  DirectRhumbLine(start, d, azimuth, reached);
  double e = 0.0;
  InverseRhumbLine(point, reached, e, az);
  if (tol >= e) {
    if (!checkLength || mode > 0)
      return true;
    return d <= length + tol;
  }
  if (mode == 2) {
    DirectRhumbLine(start, d, azimuth + M_PI, reached);
    InverseRhumbLine(point, reached, e, az);
    return tol >= e;
  }
  return false;
}

}  // namespace

bool PtIsOnRhumbLine(const LLPoint& start, const double& length, const double& azimuth, const LLPoint& point,
                     int mode, double tolerance)
{
  return pointOnRhumbLineTest(start, length, true, azimuth, point, mode, tolerance);
}

bool PtIsOnRhumbLine(const LLPoint& start, const LLPoint& end, const LLPoint& point, int mode, double tolerance)
{
  double length = 0.0, azimuth = 0.0;
  InverseRhumbLine(start, end, length, azimuth);
  return pointOnRhumbLineTest(start, length, true, azimuth, point, mode, tolerance);
}

bool PtIsOnRhumbLine(const LLPoint& start, double azimuth, const LLPoint& point, int mode, double tolerance)
{
  return pointOnRhumbLineTest(start, 0.0, false, azimuth, point, mode, tolerance);
}

}  // namespace EllipsoidicEngine
}  // namespace ShapeKernel
}  // namespace QRN
