// Sampling grids, containment, line, segment and ray crossings, reflection
// and shadows of the B-spline surface.
#include <SurfKit/Fitting.h>
#include <SurfKit/QRNBoundaryLoop.h>
#include <SurfKit/QRNMath.h>
#include <SurfKit/QRNNUBSSurface.h>
#include <SurfKit/QRNSegment.h>
#include <SurfKit/QRNSkinParameters.h>
#include <SurfKit/Rotations.h>

#include <algorithm>
#include <cmath>
#include <limits>

// Builds a triangle grid over the unit parameter square and uses it to answer containment,
// crossing, reflection and shadow queries. The coarse searches call computeGrid first, then test
// the flat triangles one by one, so their parameters are approximate. The line, ray and reflection
// queries take those hits as starting values, refine each candidate on the true surface and drop
// points that the containment test rejects. The grid is shared state of the surface, and t values
// are measured along the direction passed in.
bool QRNNUBSSurface::computeGridFixed(int nu, int nv)
{
  if (nu < 1 || nv < 1)
    return false;
  // The new triangles are added behind those already in the grid, two per cell: 3 by 2 cells add
  // 12.
  grid.triangles.reserve(grid.triangles.size() + 2 * static_cast<std::size_t>(nu) * static_cast<std::size_t>(nv));
  for (int i = 0; i < nu; ++i)
  {
    // Neighbouring cells compute their common border from the same quotient, so their corners
    // agree exactly, and the last border is exactly 1.
    const double u0 = static_cast<double>(i) / nu, u1 = static_cast<double>(i + 1) / nu;
    for (int j = 0; j < nv; ++j)
    {
      const double w0 = static_cast<double>(j) / nv, w1 = static_cast<double>(j + 1) / nv;
      // The cell is cut along the diagonal from (u1, w0) to (u0, w1), and both halves run
      // counterclockwise in the parameter plane.
      const QRNReal2D corners[2][3] = {{{u0, w0}, {u1, w0}, {u0, w1}}, {{u1, w1}, {u0, w1}, {u1, w0}}};
      for (const auto& corner : corners)
      {
        QRNSurfaceGrid::Triangle triangle;
        for (int k = 0; k < 3; ++k)
        {
          triangle.params[k] = corner[k];
          triangle.points[k] = evaluateAt(corner[k].x, corner[k].y);
        }
        triangle.containment = 0;
        grid.triangles.push_back(triangle);
      }
    }
  }
  return true;
}

bool QRNNUBSSurface::computeGridAdapt(int n)
{
  // With knots = points + degree + 1 the formula gives points - degree spans. Ten or fewer are
  // multiplied by degree + 1, then n caps the result: 4 points and 8 knots of degree 3 give 1 span
  // and 4 cells. A result below 1 makes computeGridFixed refuse.
  auto cells = [n](int points, int knots, int degree)
  {
    int spans = 2 * points - knots + 1;
    if (spans <= 10)
      spans *= degree + 1;
    return std::min(n, spans);
  };
  return computeGridFixed(cells(numUControlPoints, numUKnots, uDegree), cells(numVControlPoints, numVKnots, vDegree));
}

bool QRNNUBSSurface::contains(double u, double v)
{
  if (u < 0.0 || u > 1.0 || v < 0.0 || v > 1.0)
    return false;
  return QRNSurface::contains(u, v);
}

int QRNNUBSSurface::containsTriangle(const QRNReal2D triangle[3])
{
  // Any base result but 1 passes through unchanged. A 1 becomes 2 when a corner lies within 1e-8
  // of the domain's border, so in a 3 by 3 grid just the middle cell's triangles can keep it.
  const int r = QRNSurface::containsTriangle(triangle);
  if (r != 1)
    return r;
  for (int k = 0; k < 3; ++k)
    if (triangle[k].x < 1e-8 || triangle[k].x > 1.0 - 1e-8 || triangle[k].y < 1e-8 || triangle[k].y > 1.0 - 1e-8)
      return 2;
  return 1;
}

void QRNNUBSSurface::addCanonicalHorizontalBoundaryIntersections(double v, std::vector<double>& us)
{
  // A line of constant v enters the square at u = 0 and leaves it at u = 1. The values are
  // appended unsorted, and a v outside the range adds none.
  if (v >= 0.0 && v <= 1.0)
  {
    us.push_back(0.0);
    us.push_back(1.0);
  }
}

bool QRNNUBSSurface::coarseSegmentIntersection(QRNSegment& segment, double& u, double& v)
{
  computeGrid();
  const QRNReal3D ends[2] = {segment.getStart(), segment.getEnd()};
  const double tol = 0.1 * parameters->tolerance;
  // The first triangle hit in grid order wins, which need not be the one nearest the segment's
  // start. Without a hit u and v stay untouched.
  for (const QRNSurfaceGrid::Triangle& triangle : grid.triangles)
  {
    QRNReal3D x;
    if (QRNMath::segmentIntersection(triangle.points, ends, x, tol))
    {
      const QRNReal2D uv = triangle.parametersAt(x);
      u = uv.x;
      v = uv.y;
      return true;
    }
  }
  return false;
}

int QRNNUBSSurface::coarseStraightLineIntersection(const QRNReal3D& point, const QRNReal3D& direction,
                                                   std::vector<double>& us, std::vector<double>& vs,
                                                   std::vector<double>& ts)
{
  computeGrid();
  us.clear();
  vs.clear();
  ts.clear();
  for (const QRNSurfaceGrid::Triangle& triangle : grid.triangles)
  {
    QRNReal3D x;
    if (!QRNMath::lineIntersection(triangle.points, point, direction, x))
      continue;
    const QRNReal2D uv = triangle.parametersAt(x);
    us.push_back(uv.x);
    vs.push_back(uv.y);
    // This equals the distance from point for a unit direction; with a direction of length 2, a
    // crossing 3 ahead gives 6. Hits of neighbouring triangles are not merged, so one crossing can
    // be listed twice.
    ts.push_back(direction.dot(x - point));
  }
  return static_cast<int>(ts.size());
}

int QRNNUBSSurface::intersectsStraightLine(const QRNReal3D& point, const QRNReal3D& direction, double& u, double& v,
                                           double& t, double tol)
{
  // The largest double lets the first accepted hit through. Without one, t keeps this value and u
  // and v are left alone.
  t = std::numeric_limits<double>::max();
  std::vector<double> us, vs, ts;
  const int n = coarseStraightLineIntersection(point, direction, us, vs, ts);
  int result = 0;
  for (int k = 0; k < n; ++k)
  {
    if (!refineSearchForStraightLineIntersection(point, direction, us[k], vs[k], ts[k], tol, 20))
      continue;
    // The line runs both ways, so the smallest magnitude wins: refined values of -2 and 3 give t =
    // -2.
    if (std::fabs(ts[k]) <= std::fabs(t) && contains(us[k], vs[k], tol) != 0)
    {
      u = us[k];
      v = vs[k];
      t = ts[k];
      result = 1;
    }
  }
  return result;
}

int QRNNUBSSurface::intersectsRay(const QRNReal3D& point, const QRNReal3D& direction, double& u, double& v, double& t,
                                  double tol)
{
  t = std::numeric_limits<double>::max();
  std::vector<double> us, vs, ts;
  const int n = coarseStraightLineIntersection(point, direction, us, vs, ts);
  int result = 0;
  for (int k = 0; k < n; ++k)
  {
    // Refinement can move a coarse hit forward, so one slightly behind the start is still tried.
    // With tol = 0.001 a hit at -0.005 is refined and one at -0.02 is skipped.
    if (ts[k] < -10.0 * tol)
      continue;
    if (!refineSearchForStraightLineIntersection(point, direction, us[k], vs[k], ts[k], tol, 20))
      continue;
    // After refinement a hit has to lie at least tol ahead, which keeps a ray that starts on the
    // surface from reporting its own start.
    if (ts[k] >= tol && ts[k] <= t && contains(us[k], vs[k], tol) != 0)
    {
      u = us[k];
      v = vs[k];
      t = ts[k];
      result = 1;
    }
  }
  return result;
}

int QRNNUBSSurface::computeReflectedRay(const QRNReal3D& origin, const QRNReal3D& direction, QRNReal3D& point,
                                        QRNReal3D& reflected, double tol)
{
  if (std::fabs(direction.x) < 1e-8 && std::fabs(direction.y) < 1e-8 && std::fabs(direction.z) < 1e-8 &&
      direction.squaredNorm() < 1e-16)
    return 0;
  const QRNReal3D d = (1.0 / direction.norm()) * direction;
  std::vector<double> us, vs, ts;
  const int n = coarseStraightLineIntersection(origin, d, us, vs, ts);
  if (n == 0)
    return 0;
  // The loop reads ts directly but us and vs through order, so ts has to come back ascending, with
  // order naming each value's former place.
  const std::vector<int> order = sortWithIndex(ts);
  // The ray reflects at its first crossing in front of the origin.
  for (int k = 0; k < n; ++k)
  {
    const double t = ts[static_cast<std::size_t>(k)];
    if (t < 0.0)
      continue;
    double u = us[static_cast<std::size_t>(order[static_cast<std::size_t>(k)])];
    double v = vs[static_cast<std::size_t>(order[static_cast<std::size_t>(k)])];
    double s = 0.5;
    // The segment is twice as long as the coarse distance, which puts the starting value at s =
    // 0.5. For t = 4 a refined s of 0.51 means a distance of 4.08.
    QRNSegment segment(parameters, origin, origin + (2.0 * t) * d);
    if (!refineSearchForCurveIntersection(&segment, u, v, s, 0.0, 1.0, tol, 20))
      continue;
    const QRNReal3D x = origin + (2.0 * t * s) * d;
    const int c = QRNSurface::contains(x, tol);
    // A crossing in a trimmed-away part does not reflect; the next one along the ray is tried.
    if (c == 0)
      continue;
    point = x;
    reflected = reflectAcrossPlane(d, QRNReal3D(), normalAt(u, v));
    return c;
  }
  return 0;
}

int QRNNUBSSurface::computeXYShadow(double*& coordinates, bool flag)
{
  if (flag)
    if (const QRNBoundaryLoop* loop = getExternalBoundaryLoop())
      return loop->computeXYShadow(coordinates);
  // Without an external loop the net's shadow stands for the boundary's.
  const int n = numUControlPoints, m = numVControlPoints;
  // The caller owns this array. The return value counts points, so the array holds twice as many
  // doubles.
  coordinates = new double[2 * static_cast<std::size_t>(std::max(0, n * m))];
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < m; ++j)
    {
      // Points are stored row by row as x, y pairs: with m = 4, control point (1, 2) fills entries
      // 12 and 13.
      coordinates[2 * (i * m + j)] = controlPoints(i, j).x;
      coordinates[2 * (i * m + j) + 1] = controlPoints(i, j).y;
    }
  return n * m;
}
