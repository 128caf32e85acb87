// The arc's closed-form intersections with lines and planes, and its dispatch
// against other curves.
#include <SurfKit/QRNArc.h>

#include <SurfKit/QRNMath.h>
#include <SurfKit/QRNSegment.h>

#include <cmath>

// Dispatches on the type tag, which is what makes the casts valid. A segment runs its own code
// with this arc as the argument, so both call orders share one algorithm; other types go to the
// generic one in QRNLine.
int QRNArc::intersects(QRNLine* other, double tol, QRNReal3D*& points, QRNComputation& computation)
{
  if (!other)
    return 0;
  if (other->getType() == SEGMENT)
    return static_cast<QRNSegment*>(other)->intersects(this, tol, points, computation);
  if (other->getType() == ARC)
    return intersects(static_cast<QRNArc*>(other), tol, points, computation);
  return QRNLine::intersects(other, tol, points, computation);
}

int QRNArc::intersects(QRNSegment* other, double tol, QRNReal3D*& points, QRNComputation& computation)
{
  if (!other)
    return 0;
  return other->intersects(this, tol, points, computation);
}

int QRNArc::intersects(QRNArc* other, double tol, QRNReal3D*& points, QRNComputation& computation)
{
  if (!other)
    return 0;
  // Arcs of one ellipse overlap or touch along it: no crossing.
  const bool sameAxes =
      std::fabs(majorAxis - other->majorAxis) < tol && std::fabs(minorAxis - other->minorAxis) < tol;
  // The absolute value lets opposite normals count as the same plane; 1e-4 allows about 0.8
  // degrees.
  const bool samePlane =
      1.0 - std::fabs(orientation.column(2).dot(other->orientation.column(2))) < 1e-4;
  // A circle has no preferred x axis, so its direction is not compared. An ellipse maps onto
  // itself under a half turn, so its x axis may point either way.
  const bool sameTurn = std::fabs(majorAxis - minorAxis) < tol ||
                        1.0 - std::fabs(orientation.column(0).dot(other->orientation.column(0))) < 1e-4;
  if (sameAxes && center.isEqual(other->center, tol) && samePlane && sameTurn)
    return 0;
  return QRNLine::intersects(other, tol, points, computation);
}

// The params are signed distances from point along the normalised direction: for direction
// (2,0,0), a crossing 3 units away is reported as 3, not 1.5. The quadratic sees only the line's
// projection onto the arc's plane; height counts only when contains runs, that is, without
// wholeEllipse.
int QRNArc::intersectsStraightLine(const QRNReal3D& point, const QRNReal3D& direction, double tol,
                                   std::vector<double>& params, bool wholeEllipse)
{
  params.clear();
  const QRNReal3D d = direction.versor();
  if (d.isShorterThan(1e-8))
    return 0;
  const QRNReal3D offset = point - center;
  const QRNReal3D X = orientation.column(0), Y = orientation.column(1);
  const double x0 = offset.dot(X), y0 = offset.dot(Y), dx = d.dot(X), dy = d.dot(Y);
  const double a2 = majorAxis * majorAxis, b2 = minorAxis * minorAxis;
  // Comes from putting x0 + s dx and y0 + s dy into b²x² + a²y² = a²b². With a = 2, b = 1 and a
  // line along X through the centre: qa = 1, qb = 0, qc = -4, so s = ±2.
  const double qa = a2 * dy * dy + b2 * dx * dx;
  const double qb = 2.0 * (b2 * x0 * dx + a2 * y0 * dy);
  const double qc = a2 * y0 * y0 + b2 * x0 * x0 - a2 * b2;
  double s1 = 0, s2 = 0;
  const int roots = solveQuadratic(qa, qb, qc, s1, s2);
  const double found[2] = {s1, s2};
  for (int i = 0; i < roots; ++i) {
    // A line along the normal has no crossing point (the quadratic degenerates).
    if (!std::isfinite(found[i]))
      continue;
    double t = 0;
    if (wholeEllipse || contains(point + d * found[i], t, tol))
      params.push_back(found[i]);
  }
  return static_cast<int>(params.size());
}

// In the arc's frame the plane is the line kx x + ky y = f, which is cut with the ellipse. points
// is allocated with new[] for the caller, and stays untouched when the result is 0.
int QRNArc::intersectsPlane(const QRNReal3D& planePoint, const QRNReal3D& normal, double tol, QRNReal3D*& points)
{
  const QRNReal3D n = normal.versor();
  const QRNReal3D X = orientation.column(0), Y = orientation.column(1);
  const double a = majorAxis, b = minorAxis;
  const double kx = X.dot(n), ky = Y.dot(n);
  const double f = n.dot(planePoint - center);
  QRNReal3D candidates[2];
  // The ellipse hardly rises along the plane's normal, so the planes count as parallel; a coplanar
  // arc also reports no points.
  if (std::fabs(b * ky) < tol && std::fabs(a * kx) < tol)
    return 0;
  // The line runs along Y here, so x is fixed and the division by ky is avoided. kx is not 0, as
  // the test above has shown.
  if (std::fabs(b * ky) < tol) {
    const double x = f / kx;
    if (a * a - x * x < 0)
      return 0;
    const double y = std::sqrt((a * a - x * x) * b * b / (a * a));
    candidates[0] = center + X * x + Y * y;
    candidates[1] = center + X * x - Y * y;
  } else {
    double x1 = 0, x2 = 0;
    const int roots = solveQuadratic(ky * ky * b * b + kx * kx * a * a, -2.0 * f * kx * a * a,
                                     (f * f - b * b * ky * ky) * a * a, x1, x2);
    if (roots == 0)
      return 0;
    // A single root fills both candidates, which the distance test below merges into one point.
    if (roots == 1)
      x2 = x1;
    candidates[0] = center + X * x1 + Y * ((f - x1 * kx) / ky);
    candidates[1] = center + X * x2 + Y * ((f - x2 * kx) / ky);
  }
  double t = 0;
  const bool first = contains(candidates[0], t, tol);
  const bool second = contains(candidates[1], t, tol);
  if (!first && !second)
    return 0;
  if (first != second) {
    points = new QRNReal3D[1]{first ? candidates[0] : candidates[1]};
    return 1;
  }
  if ((candidates[0] - candidates[1]).isShorterThan(tol)) {
    points = new QRNReal3D[1]{(candidates[0] + candidates[1]) * 0.5};
    return 1;
  }
  points = new QRNReal3D[2]{candidates[0], candidates[1]};
  return 2;
}
