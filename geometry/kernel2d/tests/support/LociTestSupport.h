#pragma once
// Arc and geodesic locus records filled as the locus classes fill them, and the
// offset law checked against GeodSolve's distances from the nominal curves.

#include <ShapeKernel/EllipsoidicEngine.h>

#include "GeodesyToolRun.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

namespace lociTests {

namespace engine = QRN::ShapeKernel::EllipsoidicEngine;
using engine::LLPoint;


const double kLociRad = M_PI / 180.0;

inline std::string lociNumber(double v)
{
  std::ostringstream s;
  s.precision(15);
  s << std::fixed << v;
  return s.str();
}

inline LLPoint lociDeg(double lon, double lat)
{
  return LLPoint(lon * kLociRad, lat * kLociRad);
}

inline LLPoint lociWalk(const LLPoint& p, double s, double azimuth, double* forward = nullptr)
{
  LLPoint q;
  double az = 0.0;
  engine::Direct(p, s, azimuth, q, az);
  if (forward)
    *forward = az;
  return q;
}

struct LociInverse
{
  double distance;
  double azimuth1;
};

// GeodSolve -i between two points: distance and azimuth at the first (rad).
inline LociInverse lociTool(const LLPoint& a, const LLPoint& b)
{
  const std::string input = lociNumber(a.lat / kLociRad) + " " + lociNumber(a.lon / kLociRad) + " " +
                            lociNumber(b.lat / kLociRad) + " " + lociNumber(b.lon / kLociRad) + "\n";
  const std::vector<std::string> lines = geodesyTools::runTool(GEODSOLVE_PROGRAM, {"-i", "-p", "12"}, input);
  EXPECT_EQ(lines.size(), 1u);
  LociInverse out{NAN, NAN};
  if (lines.size() == 1) {
    std::istringstream in(lines[0]);
    double a1 = 0.0, a2 = 0.0, s = 0.0;
    in >> a1 >> a2 >> s;
    out = {s, engine::wrapTo2Pi(a1 * kLociRad)};
  }
  return out;
}

// GeodSolve direct: the point and forward azimuth (rad).
inline LLPoint lociToolDirect(const LLPoint& p, double azimuth, double s, double& forward)
{
  const std::string input = lociNumber(p.lat / kLociRad) + " " + lociNumber(p.lon / kLociRad) + " " +
                            lociNumber(azimuth / kLociRad) + " " + lociNumber(s) + "\n";
  const std::vector<std::string> lines = geodesyTools::runTool(GEODSOLVE_PROGRAM, {"-p", "12"}, input);
  EXPECT_EQ(lines.size(), 1u);
  double lat = NAN, lon = NAN, az = NAN;
  if (lines.size() == 1) {
    std::istringstream in(lines[0]);
    in >> lat >> lon >> az;
  }
  forward = az * kLociRad;
  return lociDeg(lon, lat);
}

inline engine::ArcLocus makeArcLocus(const LLPoint& c, double R, double start, double sweep, double d0, double d1)
{
  engine::ArcLocus L;
  L.center = c;
  L.radius = R;
  L.startAngle = start;
  L.sweepAngle = sweep;
  L.distStart = d0;
  L.distEnd = d1;
  L.extent = 0;
  L.startPoint = engine::evaluateAtAngle(L, 0.0);
  L.endPoint = engine::evaluateAtAngle(L, sweep);
  return L;
}

inline engine::GeoLocus makeGeoLocus(const LLPoint& a, double azimuth, double length, double d0, double d1, int extent = 0)
{
  engine::GeoLocus G;
  G.start = a;
  G.azimuth = azimuth;
  G.length = length;
  double fa = 0.0;
  G.end = lociWalk(a, length, azimuth, &fa);
  G.backAzimuth = engine::wrapTo2Pi(fa + M_PI);
  G.distStart = d0;
  G.distEnd = d1;
  G.extent = extent;
  // At s = 0 the evaluation returns startPoint itself: that one comes from the law.
  G.startPoint = lociWalk(a, d0, azimuth + M_PI / 2.0);
  G.endPoint = engine::evaluateAtLength(G, length);
  return G;
}

// Offset law minus the tool's signed distance from the nominal circle.
inline double arcLocusToolResidual(const engine::ArcLocus& L, const LLPoint& X)
{
  const LociInverse c = lociTool(L.center, X);
  const double s = L.sweepAngle > 0.0 ? 1.0 : -1.0;
  const double a = engine::wrapTo2Pi(s * (c.azimuth1 - L.startAngle));
  const double d = L.distStart + (a * s / L.sweepAngle) * (L.distEnd - L.distStart);
  const double signedOffset = L.sweepAngle > 0.0 ? L.radius - c.distance : c.distance - L.radius;
  return d - signedOffset;
}

// Offset law minus the tool's signed distance from the nominal geodesic (the
// foot from the engine, its position and distance from GeodSolve).
inline double geoLocusToolResidual(const engine::GeoLocus& G, const LLPoint& X)
{
  LLPoint F;
  double az = 0.0, e = 0.0;
  EXPECT_TRUE(engine::ProjPointOnGeodesic(G.start, G.azimuth, X, F, az, e));
  const LociInverse along = lociTool(G.start, F);
  const double s = engine::angleDifference(along.azimuth1, G.azimuth) > M_PI / 2.0 ? -along.distance : along.distance;
  const LociInverse off = lociTool(F, X);
  double forward = 0.0;
  lociToolDirect(G.start, G.azimuth, s, forward);
  const double right = engine::wrapToPi(off.azimuth1 - forward) > 0.0 ? off.distance : -off.distance;
  return G.distStart + s / G.length * (G.distEnd - G.distStart) - right;
}

}  // namespace lociTests
