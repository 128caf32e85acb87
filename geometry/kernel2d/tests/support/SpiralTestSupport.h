#pragma once
// Spiral records for the engine's tests, filled as the spiral classes fill them,
// with polylines whose vertices are spiral points; and the spiral points and
// circle and line checks recomputed outside the kernel with GeodSolve and
// RhumbSolve (many queries per run of the tool).

#include <ShapeKernel/EllipsoidicSpirals.h>
#include <ShapeKernel/PointEllipsoidic2D.h>
#include <ShapeKernel/PolyLineEllipsoidic2D.h>

#include "GeodesyToolRun.h"
#include "LociTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace spiralTests {

namespace engine = QRN::ShapeKernel::EllipsoidicEngine;
using engine::LLPoint;

const double kRad = M_PI / 180.0;

using lociTests::lociDeg;
using lociTests::lociWalk;

inline double gap(const LLPoint& a, const LLPoint& b)
{
  double s = 0.0, a1 = 0.0, a2 = 0.0;
  engine::Inverse(a, b, s, a1, a2);
  return s;
}

inline double bearing(const LLPoint& a, const LLPoint& b)
{
  double s = 0.0, a1 = 0.0, a2 = 0.0;
  engine::Inverse(a, b, s, a1, a2);
  return a1;
}

inline QRN::ShapeKernel::PolyLineEllipsoidic2D polylineThrough(const std::vector<LLPoint>& points)
{
  std::vector<QRN::ShapeKernel::PointEllipsoidic2D> vertices;
  for (const LLPoint& p : points)
    vertices.push_back(p.toPointEllipsoidic2D());
  return QRN::ShapeKernel::PolyLineEllipsoidic2D(vertices);
}

// A wind spiral as the class keeps it: drift ratio R sin|delay|, delay angle
// against the sense of the turn, and an approximation of `samples` chords.
inline engine::WindSpiral windSpiral(const LLPoint& centre, double centerDir, double R, double theta0, double theta1,
                                     double delay, int samples = 400)
{
  engine::WindSpiral W;
  W.theta0 = theta0;
  W.theta1 = theta1;
  W.center = centre;
  W.centerDir = centerDir;
  W.radius = R;
  const double s = (theta0 != 0.0 ? theta0 : theta1) >= 0.0 ? 1.0 : -1.0;
  W.delayAngle = -s * std::fabs(delay);
  W.windEffectRatio = R * std::sin(std::fabs(delay));
  W.extent = 0;
  std::vector<LLPoint> points;
  for (int i = 0; i <= samples; ++i)
    points.push_back(engine::windSpiralPointAt(W, theta0 + (theta1 - theta0) * i / samples));
  W.approximation = QRN::ShapeKernel::PolyLine2D(polylineThrough(points));
  W.hasApproximation = true;
  return W;
}

// A moving spiral with its polyline and vertex angles, which the record points to.
struct MovingFixture
{
  engine::MovingSpiral M;
  std::shared_ptr<QRN::ShapeKernel::PolyLineEllipsoidic2D> polyline;
  std::shared_ptr<std::vector<double>> angles;
};

inline MovingFixture movingSpiral(const LLPoint& centre, double centerDir, double R, double k, double theta0,
                                  double theta1, int samples = 400)
{
  MovingFixture f;
  engine::MovingSpiral& M = f.M;
  M.theta0 = theta0;
  M.theta1 = theta1;
  M.center = centre;
  M.centerDir = centerDir;
  M.radius = R;
  M.windEffectRatio = k;
  M.extent = 0;
  M.touchPoint = lociWalk(centre, R, centerDir);
  f.angles = std::make_shared<std::vector<double>>();
  std::vector<LLPoint> points;
  for (int i = 0; i <= samples; ++i) {
    const double t = theta0 + (theta1 - theta0) * i / samples;
    f.angles->push_back(t);
    M.polyline = nullptr;
    points.push_back(engine::movingSpiralPointAt(M, t));
  }
  f.polyline = std::make_shared<QRN::ShapeKernel::PolyLineEllipsoidic2D>(polylineThrough(points));
  M.polyline = f.polyline.get();
  M.polylineAngles = f.angles.get();
  return f;
}

inline std::string toolLatLon(const LLPoint& p)
{
  return geodesyTools::toolNumber(p.lat / kRad) + " " + geodesyTools::toolNumber(p.lon / kRad);
}

// Batches of GeodSolve queries, answered in one run each.
struct DirectQuery
{
  LLPoint from;
  double azimuth;  // rad
  double distance;
};
struct DirectAnswer
{
  LLPoint point;
  double forward;  // rad
};

inline std::vector<DirectAnswer> toolDirect(const std::vector<DirectQuery>& queries)
{
  std::string input;
  for (const DirectQuery& q : queries)
    input += toolLatLon(q.from) + " " + geodesyTools::toolNumber(q.azimuth / kRad) + " " +
             geodesyTools::toolNumber(q.distance) + "\n";
  const std::vector<std::string> lines = geodesyTools::runTool(GEODSOLVE_PROGRAM, {"-p", "12"}, input);
  EXPECT_EQ(lines.size(), queries.size());
  std::vector<DirectAnswer> out;
  for (const std::string& line : lines) {
    const std::vector<double> v = geodesyTools::toolNumbers(line);
    out.push_back({lociDeg(v.at(1), v.at(0)), v.at(2) * kRad});
  }
  out.resize(queries.size(), {LLPoint(NAN, NAN), NAN});
  return out;
}

struct InverseAnswer
{
  double distance;
  double azimuth1;  // rad, [0, 2 pi)
};

// tool is GEODSOLVE_PROGRAM or RHUMBSOLVE_PROGRAM.
inline std::vector<InverseAnswer> toolInverse(const std::string& tool,
                                              const std::vector<std::pair<LLPoint, LLPoint>>& pairs)
{
  std::string input;
  for (const auto& p : pairs)
    input += toolLatLon(p.first) + " " + toolLatLon(p.second) + "\n";
  const std::vector<std::string> lines = geodesyTools::runTool(tool, {"-i", "-p", "12"}, input);
  EXPECT_EQ(lines.size(), pairs.size());
  std::vector<InverseAnswer> out;
  for (const std::string& line : lines) {
    const std::vector<double> v = geodesyTools::toolNumbers(line);
    // GeodSolve: azi1 azi2 s12; RhumbSolve: azi12 s12 S12.
    const std::size_t s12 = tool == GEODSOLVE_PROGRAM ? 2 : 1;
    out.push_back({v.at(s12), engine::wrapTo2Pi(v.at(0) * kRad)});
  }
  out.resize(pairs.size(), {NAN, NAN});
  return out;
}

// The wind spiral's points at the angles, by GeodSolve: base-circle point, then
// the push along the forward azimuth turned by the delay angle.
inline std::vector<LLPoint> toolWindPoints(const engine::WindSpiral& W, const std::vector<double>& angles)
{
  std::vector<DirectQuery> first;
  for (double t : angles)
    first.push_back({W.center, engine::wrapTo2Pi(W.centerDir + t), W.radius});
  const std::vector<DirectAnswer> base = toolDirect(first);
  std::vector<DirectQuery> second;
  for (std::size_t i = 0; i < angles.size(); ++i)
    second.push_back({base[i].point, engine::wrapTo2Pi(W.delayAngle + base[i].forward),
                      W.windEffectRatio * std::fabs(angles[i])});
  std::vector<LLPoint> out;
  for (const DirectAnswer& a : toolDirect(second))
    out.push_back(a.point);
  return out;
}

// The moving spiral's points: the drifted centre backwards along the initial
// direction, then the grown radius turned by the turned amount.
inline std::vector<LLPoint> toolMovingPoints(const engine::MovingSpiral& M, const std::vector<double>& angles)
{
  const double sg = M.theta0 != 0.0 ? (M.theta0 > 0.0 ? 1.0 : -1.0) : (M.theta1 < 0.0 ? -1.0 : 1.0);
  std::vector<DirectQuery> first;
  std::vector<double> turned;
  for (double t : angles) {
    const double c = engine::wrapTo2Pi(sg * t);
    turned.push_back(c);
    first.push_back({M.center, engine::wrapTo2Pi(M.centerDir + M_PI), M.windEffectRatio * c});
  }
  const std::vector<DirectAnswer> centres = toolDirect(first);
  std::vector<DirectQuery> second;
  for (std::size_t i = 0; i < angles.size(); ++i)
    second.push_back({centres[i].point, engine::wrapTo2Pi(centres[i].forward + M_PI + sg * turned[i]),
                      M.radius + M.windEffectRatio * turned[i]});
  std::vector<LLPoint> out;
  for (const DirectAnswer& a : toolDirect(second))
    out.push_back(a.point);
  return out;
}

// The largest distance between each point and the tool's spiral point at the
// angle the engine gives it.
template <class AngleOf, class ToolPoints>
double chainResidual(const std::vector<LLPoint>& points, const AngleOf& angleOf, const ToolPoints& toolPoints)
{
  std::vector<double> angles;
  for (const LLPoint& p : points)
    angles.push_back(angleOf(p));
  const std::vector<LLPoint> chain = toolPoints(angles);
  double worst = 0.0;
  for (std::size_t i = 0; i < points.size(); ++i)
    worst = std::fmax(worst, gap(points[i], chain[i]));
  return worst;
}

inline double windChainResidual(const engine::WindSpiral& W, const std::vector<LLPoint>& points)
{
  return chainResidual(
    points, [&](const LLPoint& p) { return engine::windSpiralAngleOfPoint(W, p); },
    [&](const std::vector<double>& a) { return toolWindPoints(W, a); });
}

inline double movingChainResidual(const engine::MovingSpiral& M, const std::vector<LLPoint>& points)
{
  return chainResidual(
    points, [&](const LLPoint& p) { return engine::movingSpiralParameterAt(M, p); },
    [&](const std::vector<double>& a) { return toolMovingPoints(M, a); });
}

// The least distance between two of the points.
inline double closestPair(const std::vector<LLPoint>& points)
{
  double best = INFINITY;
  for (std::size_t i = 0; i < points.size(); ++i)
    for (std::size_t j = i + 1; j < points.size(); ++j)
      best = std::fmin(best, gap(points[i], points[j]));
  return best;
}

}  // namespace spiralTests
