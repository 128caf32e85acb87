// The fixed-angle tangent search on a geodesic line: a secant search along the
// line on the angle between the line and the tangent to the boundary.

#include <ShapeKernel/BoundaryEllipsoidic.h>

#include <ShapeKernel/EllipsoidicEngine.h>
#include <ShapeKernel/GeometricException.h>
#include <ShapeKernel/Settings.h>

#include <cmath>

namespace QRN {
namespace ShapeKernel {

namespace {

const double fixedAngleDegree = M_PI / 180.0;

// The engine works in radians while PointEllipsoidic2D holds degrees; this and fixedAngleDeg are
// the crossing points between the two.
EllipsoidicEngine::LLPoint fixedAngleRad(const PointEllipsoidic2D& p)
{
  return EllipsoidicEngine::LLPoint(p.coord());
}

PointEllipsoidic2D fixedAngleDeg(const EllipsoidicEngine::LLPoint& p)
{
  // The latitude is checked and the longitude wrapped after the division, as both helpers work on
  // degrees.
  const double latitude = EllipsoidicEngine::checkLatitude(p.lat / fixedAngleDegree);
  return PointEllipsoidic2D(EllipsoidicEngine::wrapTo180(p.lon / fixedAngleDegree), latitude);
}

double fixedAngleAzimuth(const PointEllipsoidic2D& from, const PointEllipsoidic2D& to)
{
  double s = 0.0, a1 = 0.0, a2 = 0.0;
  EllipsoidicEngine::Inverse(fixedAngleRad(from), fixedAngleRad(to), s, a1, a2);
  // Only the azimuth at the starting point is returned, in radians; the length and the azimuth at
  // the far end are dropped.
  return a1;
}

}  // namespace

BoundaryEllipsoidic::~BoundaryEllipsoidic() = default;

std::vector<std::pair<PointEllipsoidic2D, PointEllipsoidic2D>> BoundaryEllipsoidic::fixedAngleTangencies(
  const LineEllipsoidic2D& line, double angle) const
{
  // The line's origin is moved to the foot of the boundary's centre, so distances along the line
  // are measured from near the boundary and the rotations below turn about that foot.
  const LineEllipsoidic2D moved = line.moveTo(line.projectPoint(BoundaryEllipsoidic_centerPoint()));
  std::vector<EllipsoidicEngine::TangencyRecord> records;
  const double azimuth = moved.azimuth() * fixedAngleDegree;
  // A tangent can meet the line at the angle on either side, so the starts come from the line
  // turned by +angle here and by -angle below. Both passes append to the same list.
  EllipsoidicEngine::boundaryGeodesicIntersections(
    *this, moved, BoundaryEllipsoidic_tangencyPointsOfParallel(moved.rotate(angle)), records, azimuth, angle);
  EllipsoidicEngine::boundaryGeodesicIntersections(
    *this, moved, BoundaryEllipsoidic_tangencyPointsOfParallel(moved.rotate(-angle)), records, azimuth, angle);
  return records;
}

namespace EllipsoidicEngine {

// Evaluates the search at one distance along the line: finds the point there, picks a tangency for
// it, and gives the wanted angle minus the angle found. Angles are in radians here, including the
// wanted one. A false result means no tangency could be picked, and residual is then left unset.
bool boundaryTangentResidual(const BoundaryEllipsoidic& boundary, const LineEllipsoidic2D& line, double distance,
                             double lineAzimuth, double startBearing, double angle, TangencyRecord& record,
                             BoundaryIntersectionCache& cache, double& residual)
{
  LLPoint q;
  double alpha = 0.0;
  Direct(fixedAngleRad(line.origin()), distance, lineAzimuth, q, alpha);
  record.first = fixedAngleDeg(q);
  std::vector<PointEllipsoidic2D> candidates = boundary.BoundaryEllipsoidic_tangentTowardsPoint(record.first);
  if (candidates.empty()) {
    // No tangent passes through the point, so the line's own crossings with the boundary stand in
    // as candidates. They don't depend on the distance, hence one computation per start.
    if (!cache.computed) {
      cache.points = boundary.BoundaryEllipsoidic_intersectLine(LineEllipsoidic2D(line.origin(), line.azimuth()));
      cache.computed = true;
    }
    candidates = cache.points;
  }
  const PointEllipsoidic2D centre = boundary.BoundaryEllipsoidic_centerPoint();
  const PointEllipsoidic2D* chosen = nullptr;
  double closest = 0.0;
  for (const PointEllipsoidic2D& c : candidates) {
    const double difference = angleDifference(fixedAngleAzimuth(centre, c), startBearing);
    // Staying with the candidate whose bearing from the centre is nearest the start's keeps the
    // search on one tangent; otherwise it could jump between the two sides from round to round.
    if (!chosen || difference < closest) {
      chosen = &c;
      closest = difference;
    }
  }
  if (!chosen)
    return false;
  const double gamma = fixedAngleAzimuth(record.first, *chosen);
  residual = angle - angleDifference(alpha, gamma);
  // A line has two directions, so the reverse azimuth is tried as well. With 30 degrees wanted and
  // 150 found, the residual is -120; the reverse direction finds 30 and leaves 0, which is kept.
  const double opposite = angle - angleDifference(wrapTo2Pi(alpha + M_PI), gamma);
  if (std::fabs(opposite) < std::fabs(residual))
    residual = opposite;
  record.second = *chosen;
  return true;
}

// Runs one secant search per start and appends a record for each that converges. Mind the units:
// lineAzimuth is in radians, angle in degrees.
void boundaryGeodesicIntersections(const BoundaryEllipsoidic& boundary, const LineEllipsoidic2D& line,
                                   const std::vector<PointEllipsoidic2D>& starts, std::vector<TangencyRecord>& out,
                                   double lineAzimuth, double angle)
{
  const double tol = ellipsoid.tol;
  const double angleRad = angle * fixedAngleDegree;
  for (const PointEllipsoidic2D& s : starts) {
    const LineEllipsoidic2D tangent = boundary.BoundaryEllipsoidic_tangent(s);
    LLPoint x;
    double azToLine = 0.0, d0 = 0.0, azToTangent = 0.0, dTangent = 0.0;
    try {
      if (!GeodesicIntersectionPoint(fixedAngleRad(line.origin()), lineAzimuth, fixedAngleRad(tangent.origin()),
                                     tangent.azimuth() * fixedAngleDegree, x, azToLine, d0, azToTangent, dTangent))
        continue;
    } catch (const QRN::EXCEPTION::ConvergenceError&) {
      continue;  // a start without an intersection gives no record
    }
    TangencyRecord record(fixedAngleDeg(x), s);
    double f = angleRad - angleDifference(azToLine, azToTangent);
    double d1 = 1.01 * d0;
    // For an intersection at or near the line's origin the 1% step vanishes: d0 = 0 gives d1 = 0.
    // The secant needs two distinct distances, so a fixed step replaces it.
    if (std::fabs(d1 - d0) < tol)
      d1 = d0 + 0.001;
    const double startBearing = fixedAngleAzimuth(boundary.BoundaryEllipsoidic_centerPoint(), s);
    BoundaryIntersectionCache cache;
    double dPrev = d0, dCur = d1, fPrev = f;
    for (int rounds = 0;;) {
      // The angular error times the radius is a length, which is what the tolerance measures.
      if (std::fabs(f) * boundary.BoundaryEllipsoidic_radius() <= tol) {
        if (rounds < 100)
          out.push_back(record);
        break;
      }
      // Written as a negation so that NaN also ends the search, as can happen when two equal
      // non-zero residuals make the secant divide by zero.
      if (!(std::fabs(dCur) <= DIST_MAX()))
        break;
      double fCur = 0.0;
      if (!boundaryTangentResidual(boundary, line, dCur, lineAzimuth, startBearing, angleRad, record, cache, fCur))
        break;
      // Secant step to the zero of the residual: distances 100 and 101 with residuals 0.02 and
      // 0.01 give 100 - 1*0.02/(-0.01) = 102.
      const double dNew =
        (fCur == fPrev && fPrev == 0.0) ? dPrev : dPrev - (dCur - dPrev) * fPrev / (fCur - fPrev);
      dPrev = dCur;
      dCur = dNew;
      fPrev = f = fCur;
      if (++rounds >= 100)
        break;
    }
  }
}

}  // namespace EllipsoidicEngine
}  // namespace ShapeKernel
}  // namespace QRN
